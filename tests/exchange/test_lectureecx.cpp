// Recognising an ECX file and checking it against the schema shipped with the program, and the
// plug-in folder rule.

#include "exchange/greffons.h"
#include "exchange/lectureecx.h"
#include "tests/support/fichiers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class LectureECX : public ::testing::Test
{
protected:
    QString fichier(const char* nom, const QByteArray& contenu)
    {
        const QString chemin = tmp.filePath(QString::fromLatin1(nom));
        vztest::ecrit(chemin, contenu);
        return chemin;
    }
    QTemporaryDir tmp;
    const QString schema = QStringLiteral(VZ_SCHEMA_ECX);
};

TEST_F(LectureECX, SchemaAccepteLArbreComplet)
{
    const QString f = fichier("complet.ecx",
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
        "<ECX><INFORMATION VERSIONECX=\"V3.00\" DOSSIER=\"Caf\xE9\"/>"
        "<DOSSIER><DEVISE CODE=\"E\" VALEURO=\" 1\"><LIGNEDEVISE DATEVALEUR=\"2008-01-01\" VALEURO=\" 1\"/></DEVISE>"
        "<AXEANALYTIQUE LIBELLE=\"STANDARD\"><POSTEANA CODE=\"P1\" LIBELLE=\"\" DIVERS=\"1\"/></AXEANALYTIQUE></DOSSIER>"
        "<PC><COMPTE COMPTE=\"411\" OPTIONS=\"3\"><COMPTEADRESSE ADR=\"1 rue\"/><COMPTERIB RIB1=\"1\"/>"
        "<COMPTETVA COMPTEAV=\"4457\"/></COMPTE></PC>"
        "<JOURNAL CODE=\"VT\"><PIECE ETAT=\"0\"><LIGNE COMPTE=\"411\" SENS=\"1\"><ECHEANCE MONTANT=\" 10\"/>"
        "<VENTILANA POSTE=\"P1\"/><REGLEMENT LIBELLE=\"x\"/><ENCAISSEMENT COMPTE=\"411\"/></LIGNE></PIECE></JOURNAL></ECX>\n");
    QString message;
    EXPECT_TRUE(exchange::VerifieSchemaECX(f, schema, message)) << message.toStdString();
    EXPECT_TRUE(exchange::EstFichierECX(f));
}

TEST_F(LectureECX, SchemaRefuseAvecLaRaison)
{
    const struct {
        const char* nom;
        QByteArray contenu;
        const char* raison;
    } cas[] = {
        { "inconnu.ecx", "<ECX><JOURNAL><INCONNU/></JOURNAL></ECX>", "INCONNU" },
        { "attribut.ecx", "<ECX><PC><COMPTE COULEUR=\"1\"/></PC></ECX>", "COULEUR" },
        { "ordre.ecx", "<ECX><PC/><DOSSIER/></ECX>", "DOSSIER" },
        { "texte.ecx", "<ECX><PC>texte</PC></ECX>", "PC" },
        { "tronque.ecx", "<ECX><PC>", "Ligne" },
        { "entites.ecx", "<!DOCTYPE ECX [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
                         "<ECX><PC><COMPTE NOM=\"&d;&d;&d;&d;\"/><X/></PC></ECX>",
            "entity" },
    };
    for (const auto& c : cas) {
        QString message;
        EXPECT_FALSE(exchange::VerifieSchemaECX(fichier(c.nom, c.contenu), schema, message)) << c.nom;
        EXPECT_TRUE(message.contains(QLatin1String(c.raison))) << c.nom << ": " << message.toStdString();
    }
}

TEST_F(LectureECX, SchemaAbsentDitPourquoi)
{
    QString message;
    EXPECT_FALSE(exchange::VerifieSchemaECX(fichier("a.ecx", "<ECX/>"), tmp.filePath(QStringLiteral("ecx.xsd")), message));
    EXPECT_TRUE(message.contains(QStringLiteral("Schéma ECX"))) << message.toStdString();
}

TEST_F(LectureECX, GreffonAccepteSeulementDansSonDossier)
{
    ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("greffons/sous")));
    const QString dossier = tmp.filePath(QStringLiteral("greffons"));
    fichier("greffons/QorSage.so", "x");
    fichier("greffons/sous/autre.so", "x");
    fichier("greffons/lisezmoi.txt", "x");
    fichier("dehors.so", "x");
    EXPECT_TRUE(exchange::Greffon::accepte(dossier + QStringLiteral("/QorSage.so"), dossier));
    EXPECT_TRUE(exchange::Greffon::accepte(dossier + QStringLiteral("/sous/../QorSage.so"), dossier));
    EXPECT_FALSE(exchange::Greffon::accepte(dossier + QStringLiteral("/sous/autre.so"), dossier));
    EXPECT_FALSE(exchange::Greffon::accepte(dossier + QStringLiteral("/lisezmoi.txt"), dossier));
    EXPECT_FALSE(exchange::Greffon::accepte(dossier + QStringLiteral("/../dehors.so"), dossier));
    EXPECT_FALSE(exchange::Greffon::accepte(dossier + QStringLiteral("/absent.so"), dossier));
    EXPECT_FALSE(exchange::Greffon::accepte(QStringLiteral("QorSage.so"), QString()));
    // A file that is no library is accepted by place but never loads.
    const exchange::Greffon g(dossier + QStringLiteral("/QorSage.so"), dossier);
    EXPECT_FALSE(g.charge());
    EXPECT_EQ(g.symbole("IsImportQOR"), nullptr);
}

} // namespace
