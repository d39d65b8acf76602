// A list printed on a printer through the real print engine: the generated model's script walks
// the list's rows ("Liste Courante") and the blocks are drawn on Qt's printer, here Qt's own PDF
// printer writing a file, whose text is read back.

#include "lists/impression.h"
#include "print/etat.h"
#include "print/fenetres/peripheriques.h"
#include "platform/forms/pilote.h"
#include "tests/lists/impression_listes.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace lists;

namespace {

QString texteDuPdf(const QString& fichier)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), fichier, QStringLiteral("-") });
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Printers whose pages go into one PDF file.
class FabriqueImprimantePdf : public print::FabriquePeripheriques
{
public:
    std::unique_ptr<print::Peripherique> cree(const print::DemandePeripherique& d) override
    {
        ++demandes;
        if (d.genre != print::GenreSortie::Imprimante) return nullptr;
        return print::creePeripheriqueImprimante(d.imprimante, d.paysage, fichier);
    }
    QString fichier;
    int demandes = 0;
};

class ImpressionListeImprimante : public BaseImpressionListesTest
{
protected:
    void SetUp() override
    {
        BaseImpressionListesTest::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is missing: scripts/install-deps installs it";
        // The company's name heads every page.
        execute(QStringLiteral("CREATE TABLE DefSte (Nom TEXT(50))"));
        execute(QStringLiteral("INSERT INTO DefSte (Nom) VALUES ('Boulangerie Martin')"));
        prepareImpression(QStringLiteral("Comptes"), QStringList { "90", "250", "100" });
        fabrique.fichier = dossier() + QStringLiteral("/liste.pdf");
        moteur.Fabrique = &fabrique;
        moteur.Services = &services;
        moteur.Courante = { QStringLiteral("Bureau"), QStringLiteral("Laser"), QStringLiteral("LPT1:") };
    }
    void TearDown() override
    {
        print::etatNeuf();
        BaseImpressionListesTest::TearDown();
    }
    print::Etat& moteur = print::etatNeuf();
    FabriqueImprimantePdf fabrique;
    print::ServicesImpressionFenetres services;
};

TEST_F(ImpressionListeImprimante, ChaqueLigneDeLaListeSImprimeAvecLeNombreDePages)
{
    auto l = ouvre();
    ImprimeListeCourante(*l);
    EXPECT_TRUE(ecran->boites().isEmpty()) << ecran->boites().value(0).texte.toStdString();
    EXPECT_GE(fabrique.demandes, 1) << "the printer device was asked for";
    const QString texte = texteDuPdf(fabrique.fichier);
    QStringList lignes;
    for (const QString& ligne : texte.split(u'\n'))
        if (!ligne.simplified().isEmpty()) lignes << ligne.simplified();
    // Every row of the list, in the list's order, with its columns.
    qsizetype avant = -1;
    for (const char* compte : { "401000 Fournisseurs", "411000 Clients", "411DUP Dupont", "512000 Banque", "607000 Achats" }) {
        const qsizetype i = lignes.indexOf(QRegularExpression(QStringLiteral("^") + QString::fromUtf8(compte) + QStringLiteral("\\b.*")));
        EXPECT_GT(i, avant) << compte << "\n" << texte.toStdString();
        avant = i;
    }
    EXPECT_TRUE(texte.contains(QStringLiteral("Boulangerie Martin"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("Page 1 sur 1"))) << texte.toStdString();
    EXPECT_FALSE(texte.contains(QStringLiteral("NbPages")));
    EXPECT_EQ(texte.count(QChar(u'\f')), 1) << "one page";
}

// An owner's print button shows the print dialog first; cancelled there, nothing is printed.
TEST_F(ImpressionListeImprimante, LeBoutonDuProprietaireMontreLeDialogueEtLAnnulationNImprimeRien)
{
    forms::Pilote pilote;
    auto l = ouvre();
    bool montre = false;
    pilote.pendantModal([&](forms::Form& f) {
        montre = f.Name().compare(QLatin1String("frmEdtParam"), Qt::CaseInsensitive) == 0;
        pilote.clique(pilote.controle(f, QStringLiteral("Bouton"), 1));
    });
    print::TravailImpression travail;
    travail.TypeEdition = QStringLiteral("LPC");
    ImprimeListe(*l, travail);
    EXPECT_TRUE(montre) << "the print dialog";
    EXPECT_EQ(fabrique.demandes, 0) << "nothing printed";
    EXPECT_FALSE(print::impressionListeEnCours());
}

} // namespace
