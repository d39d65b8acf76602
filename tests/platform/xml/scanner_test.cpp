#include "platform/xml/scanner.h"

#include "outils.h"

#include <QStringList>

using qorxml::Scanner;

namespace {

// An exchange file in the single-byte character set of the workstations, with the escapes its
// writer uses (&amp;, &quot; and a character reference).
const QByteArray kEcx
    = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n"
      "<ECX>\r\n"
      "<INFORMATION EMETTEUR=\"Vurezo\" CODEDOSSIER=\"D\xC9MO\"/>\r\n"
      "<JOURNAL CODE=\"AC\" NOM=\"Achats &amp; frais\">\r\n"
      "<PIECE DATEECR=\"2008-01-15\" LIBPIECE=\"Facture &quot;A&quot; \x80\">\r\n"
      "<LIGNE COMPTE=\"401000\" LIBMANU=\"R&#233;gl\xE9\" SENS=\"1\" MONTANTREF=\" 12.5\"></LIGNE>\r\n"
      "<LIGNE COMPTE=\"607000\" SENS=\"-1\" MONTANTREF=\" 12.5\"/>\r\n"
      "</PIECE>\r\n"
      "</JOURNAL>\r\n"
      "<NOTE>texte <![CDATA[<brut>]]></NOTE>\r\n"
      "</ECX>\r\n";

// Notes each event, with the attributes the handler asks the scanner for while it runs.
class Journal : public qorxml::ScannerEvents
{
public:
    explicit Journal(const Scanner& s)
        : m_scanner(s)
    {
    }
    QStringList evenements;

    void StartTag(const QString& nom) override
    {
        evenements.append(QStringLiteral("S ") + nom + attributs(nom));
    }
    void EmptyTag(const QString& nom) override
    {
        evenements.append(QStringLiteral("E ") + nom + attributs(nom));
    }
    void EndTag(const QString& nom) override
    {
        evenements.append(
            QStringLiteral("F ") + nom + (m_scanner.AttributeCount() ? QStringLiteral(" ?") : QString()));
    }
    void Content(const QString& texte) override { evenements.append(QStringLiteral("T ") + texte); }

private:
    QString attributs(const QString& nom) const
    {
        if (nom == QLatin1String("INFORMATION"))
            return QLatin1Char(' ') + m_scanner.GetAttribute(QStringLiteral("CODEDOSSIER"));
        if (nom == QLatin1String("JOURNAL"))
            return QLatin1Char(' ') + m_scanner.GetAttribute(QStringLiteral("NOM"));
        if (nom == QLatin1String("PIECE"))
            return QLatin1Char(' ') + m_scanner.GetAttribute(QStringLiteral("LIBPIECE"));
        if (nom == QLatin1String("LIGNE")) {
            return QLatin1Char(' ') + m_scanner.GetAttribute(QStringLiteral("COMPTE")) + QLatin1Char(' ')
                + m_scanner.GetAttribute(QStringLiteral("LIBMANU"), QStringLiteral("(aucun)"))
                + QLatin1Char(' ') + vb::CStr(m_scanner.GetAttributeValue(QStringLiteral("SENS")));
        }
        return {};
    }
    const Scanner& m_scanner;
};

class ScannerXml : public DossierXml
{
};

TEST_F(ScannerXml, RaisesEveryElementInDocumentOrderWithItsAttributes)
{
    Scanner scanner;
    Journal journal(scanner);
    scanner.SetHost(&journal);
    scanner.SetFilename(ecrit(QStringLiteral("export.ecx"), kEcx));
    scanner.Execute();
    EXPECT_EQ(journal.evenements,
        (QStringList { QStringLiteral("S ECX"), QStringLiteral("E INFORMATION DÉMO"),
            QStringLiteral("S JOURNAL Achats & frais"), QStringLiteral("S PIECE Facture \"A\" €"),
            QStringLiteral("S LIGNE 401000 Réglé 1"), QStringLiteral("F LIGNE"),
            QStringLiteral("E LIGNE 607000 (aucun) -1"), QStringLiteral("F PIECE"),
            QStringLiteral("F JOURNAL"), QStringLiteral("S NOTE"), QStringLiteral("T texte "),
            QStringLiteral("T <brut>"), QStringLiteral("F NOTE"), QStringLiteral("F ECX") }));
}

TEST_F(ScannerXml, MissingAttributesAreEmptyAndNoneOutsideAHandler)
{
    struct Hote : qorxml::ScannerEvents
    {
        Scanner* s = nullptr;
        bool vuVide = false;
        void EmptyTag(const QString& nom) override
        {
            if (nom != QLatin1String("INFORMATION")) return;
            vuVide = s->GetAttributeValue(QStringLiteral("ABSENT")).isEmpty()
                && !s->HasAttribute(QStringLiteral("ABSENT"))
                && s->GetAttributeValue(QStringLiteral("EMETTEUR")).isString();
        }
    } hote;
    Scanner scanner(&hote);
    hote.s = &scanner;
    scanner.SetFilename(ecrit(QStringLiteral("export.ecx"), kEcx));
    scanner.Execute();
    EXPECT_TRUE(hote.vuVide);
    EXPECT_EQ(scanner.AttributeCount(), 0);
    EXPECT_EQ(scanner.GetAttribute(QStringLiteral("CODE"), QStringLiteral("x")), QStringLiteral("x"));
}

TEST_F(ScannerXml, AFileCutShortRaisesAfterTheElementsReadBeforeTheFault)
{
    Scanner scanner;
    Journal journal(scanner);
    scanner.SetHost(&journal);
    QByteArray coupe = "<ECX><JOURNAL CODE=\"AC\" NOM=\"Achats\"><PIECE>";
    for (int i = 0; i < 1000; ++i)
        coupe += "<LIGNE COMPTE=\"401000\" SENS=\"1\"/>";
    scanner.SetFilename(ecrit(QStringLiteral("coupe.ecx"), coupe + "</JOURNAL>"));
    EXPECT_EQ(numeroErreur([&] { scanner.Execute(); }), qorxml::ErreurXML);
    ASSERT_GE(journal.evenements.size(), 100);
    EXPECT_EQ(journal.evenements.at(1), QStringLiteral("S JOURNAL Achats"));

    scanner.SetFilename(chemin(QStringLiteral("absent.ecx")));
    EXPECT_EQ(numeroErreur([&] { scanner.Execute(); }), 53);
}

TEST_F(ScannerXml, AttributesWhoseEntitiesExpandToGigabytesAreRefused)
{
    QByteArray bombe = "<!DOCTYPE r [<!ENTITY e \"" + QByteArray(50 * 1024, 'x') + "\">]><r>";
    for (int i = 0; i < 1000; ++i) {
        bombe += "<i a=\"";
        for (int j = 0; j < 50; ++j)
            bombe += "&e;";
        bombe += "\"/>";
    }
    Scanner scanner;
    scanner.SetFilename(ecrit(QStringLiteral("bombe.ecx"), bombe + "</r>"));
    EXPECT_EQ(numeroErreur([&] { scanner.Execute(); }), qorxml::ErreurXML);
}

TEST_F(ScannerXml, ScansWithoutAHost)
{
    Scanner scanner;
    scanner.SetFilename(ecrit(QStringLiteral("export.ecx"), kEcx));
    EXPECT_EQ(numeroErreur([&] { scanner.Execute(); }), 0);
}

} // namespace
