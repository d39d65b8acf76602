// A converter plug-in converting through the engine's services as the converters do: the plug-in
// is loaded by the engine from its folder and calls libQORECX.so (its readers, their writer and
// output, the progress counter); a conversion error leaves no file.

#include "core/processus.h"
#include "exchange/moteurlocal.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

class ServicesGreffons : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // The engine stays loaded, as the program keeps it, while plug-ins come and go.
        moteurCharge = ::dlopen(VZ_QORECX, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(moteurCharge, nullptr) << ::dlerror();
    }
    void TearDown() override
    {
        if (moteurCharge) ::dlclose(moteurCharge);
    }
    QString fichier(const char* nom, const QByteArray& contenu = {}) const
    {
        const QString f = tmp.filePath(QString::fromLatin1(nom));
        if (!contenu.isNull()) {
            QFile sortie(f);
            EXPECT_TRUE(sortie.open(QIODevice::WriteOnly));
            sortie.write(contenu);
        }
        return f;
    }
    static QByteArray contenu(const QString& f)
    {
        QFile entree(f);
        return entree.open(QIODevice::ReadOnly) ? entree.readAll() : QByteArray();
    }

    core::Processus processus { core::Processus::Plateforme::Neuve };
    QTemporaryDir tmp;
    const QString greffon = QStringLiteral(VZ_GREFFON_SERVICES);
    exchange::MoteurLocal moteur { QFileInfo(greffon).absolutePath() };
    void* moteurCharge = nullptr;
};

// A Sage value list of 18 values: journal, date, account (value 6), label (10), sense (16), amount (17).
QByteArray ligneSage(const char* compte, const char* libelle, const char* sens, const char* montant)
{
    QList<QByteArray> v(18);
    v[0] = "VT";
    v[6] = compte;
    v[10] = libelle;
    v[16] = sens;
    v[17] = montant;
    return "#MECG\r\n" + v.join("\r\n") + "\r\n";
}

TEST_F(ServicesGreffons, FichierSageEnECXParEnregistrementsFiltres)
{
    const QString source = fichier("ecritures.sage",
        "#FLG 000\r\n#VER 7\r\n" + ligneSage("411", "Facture \xE9t\xE9 <1>", "0", "120.00")
            + "#MCJR\r\nVT\r\nVentes\r\n411\r\n1\r\n" + ligneSage("706", "Vente", "1", "120.00")
            + "#FIN\r\n");
    const QString cible = fichier("ecritures.ecx");
    ASSERT_TRUE(moteur.ConvertFile2Ecx(greffon, source, cible));
    EXPECT_EQ(contenu(cible),
        QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<ECX>\n"
                   "\t<INFORMATION EMETTEUR=\"SAGE\"/>\n"
                   "\t<JOURNAL CODE=\"VT\" NOM=\"Ventes\"/>\n"
                   "\t<PIECE>\n"
                   "\t\t<LIGNE COMPTE=\"411000000\" SENS=\"1\" MONTANTREF=\"120.00\" LIBMANU=\"Facture "
                   "\xE9t\xE9 &lt;1&gt;\" NUMERO=\"1\"/>\n"
                   "\t\t<LIGNE COMPTE=\"706000000\" SENS=\"-1\" MONTANTREF=\"120.00\" LIBMANU=\"Vente\" "
                   "NUMERO=\"2\"/>\n"
                   "\t</PIECE>\n</ECX>\n"));
}

// A callback's conversion error, in a line callback or a record callback: no file, even over an
// older one.
TEST_F(ServicesGreffons, UneErreurDeConversionNeLaissePasDeFichier)
{
    const struct
    {
        const char* nom;
        QByteArray source;
    } cas[] = {
        { "plan.txt", "411;Clients\nERREUR\n401;Fournisseurs\n" },
        { "courte.sage", "#MECG\r\nVT\r\n" },
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString cible = fichier("sortie.ecx", "ancien");
        EXPECT_FALSE(moteur.ConvertFile2Ecx(greffon, fichier(c.nom, c.source), cible));
        EXPECT_FALSE(QFileInfo::exists(cible));
    }
    const QString cible = fichier("plan.ecx");
    ASSERT_TRUE(
        moteur.ConvertFile2Ecx(greffon, fichier("plan.txt", "411;Clients\r\n401;Fournisseurs"), cible));
    EXPECT_EQ(contenu(cible),
        QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<ECX>\n\t<PC>\n"
                   "\t\t<COMPTE COMPTE=\"411000000\" NOM=\"Clients\"/>\n"
                   "\t\t<COMPTE COMPTE=\"401000000\" NOM=\"Fournisseurs\"/>\n\t</PC>\n</ECX>\n"));
}

TEST_F(ServicesGreffons, ECXEnTexteElementParElementAvecLesLibellesEnOEM)
{
    const QString source = fichier("export.ecx",
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<ECX><INFORMATION/><JOURNAL CODE=\"AC\"><PIECE>"
        "<LIGNE COMPTE=\"401\" LIBMANU=\"\xC9t\xE9 &amp; co\"/><LIGNE "
        "COMPTE=\"6061\"/></PIECE></JOURNAL></ECX>\n");
    const QString cible = fichier("export.txt");
    ASSERT_TRUE(moteur.ConvertEcx2File(greffon, source, cible));
    EXPECT_EQ(contenu(cible), QByteArray("AC;401;;\x90t\x82 & co\r\nAC;6061;;\r\n"));
    // A file that stops being XML: no text file.
    EXPECT_FALSE(
        moteur.ConvertEcx2File(greffon, fichier("coupe.ecx", "<ECX><JOURNAL CODE=\"AC\"><LIGNE"), cible));
    EXPECT_FALSE(QFileInfo::exists(cible));
}

} // namespace
