// Company folders: the provisional codes, a creation with its three master files, a failed
// creation that removes its folder and releases its option, the checks of a typed code, a
// renaming that moves the folder or fails and reopens the company, and deletions refused while
// another workstation uses the company.

#include "tests/shell/societe_complete.h"

#include "company/taches.h"
#include "installation/installation.h"
#include "shell/dossiers.h"
#include "tests/support/noms.h"

#include <QFile>

using namespace shell;

namespace {

// Starts each test with a company still current by its code but with its database closed, which
// lets a test tell whether an operation opened it again.
class Dossiers : public SocieteComplete
{
protected:
    void SetUp() override
    {
        SocieteComplete::SetUp();
        installation::EcritFichierVersion(donnees());
        core::base().DbDossier.Close();
        // Closing is not enough: the empty object makes isNothing() true, so a later false means
        // that the company was really reopened.
        core::base().DbDossier = dao::Database();
    }
    bool dossier(const QString& code) const { return QDir(donnees() + u'/' + code).exists(); }
    // Sorted by name, so the result can be compared with a fixed list; subfolders are left out.
    QStringList fichiers(const QString& code) const
    {
        return QDir(donnees() + u'/' + code).entryList(QDir::Files, QDir::Name);
    }
    // How many entries of this workstation's registry hold that key, whatever the company.
    static int entrees(const QString& cle)
    {
        // The key is read after the first eight characters, which hold the company code, over at
        // most 31 characters and without its padding. "SOC1" padded to eight, then "X 4" and
        // spaces, counts for "X 4".
        int n = 0;
        for (const QString& e : company::registre().entrees())
            if (e.mid(8, 31).trimmed() == cle) ++n;
        return n;
    }
};

struct CasCode
{
    int n;
    const char* code;
};
void PrintTo(const CasCode& c, std::ostream* os) { *os << c.code; }
class CodesProvisoires : public ::testing::TestWithParam<CasCode>
{
};
TEST_P(CodesProvisoires, Code)
{
    EXPECT_EQ(CodeProvisoire(GetParam().n), QString::fromLatin1(GetParam().code));
}
// Two digits are a minimum width, not a limit: 1 is padded to "01" while 100 keeps its three
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, CodesProvisoires,
    ::testing::Values(CasCode { 1, "SOC01" }, CasCode { 99, "SOC99" }, CasCode { 100, "SOC100" }), vztest::NomLisible());

TEST_F(Dossiers, UnNouveauDossierPrendLePremierCodeLibreAvecSesTroisFichiers)
{
    // With 01 to 03 taken, the search must pass over three folders and stop at SOC04.
    for (const char* c : { "SOC01", "SOC02", "SOC03" })
        QDir(donnees()).mkpath(QString::fromLatin1(c));
    // A creation is refused while a company code is current, so it is cleared first.
    core::dossier().CodeDossier.clear();
    ASSERT_TRUE(DossierNouveau());
    EXPECT_EQ(core::dossier().CodeDossier, QStringLiteral("SOC04"));
    EXPECT_EQ(fichiers(QStringLiteral("SOC04")),
        (QStringList { QStringLiteral("PrmEdt.mdb"), QStringLiteral("Ste.Dat"), QStringLiteral("Vurezo.mdb") }));
    EXPECT_EQ(core::dossier().RaisonSocialeDossier, QStringLiteral("Votre raison sociale"));
    // The option taken for the creation must be released after a success too.
    EXPECT_EQ(entrees(QStringLiteral("X 4")), 0);
    EXPECT_TRUE(ecran->boites().isEmpty());
}

TEST_F(Dossiers, RienNEstCreeTantQUneSocieteEstOuverte)
{
    // The database was closed in SetUp, so the refusal rests on the company code, which is left in
    // place here.
    EXPECT_FALSE(DossierNouveau());
    EXPECT_FALSE(dossier(QStringLiteral("SOC01")));
}

TEST_F(Dossiers, UneCopieManqueeRetireLeDossierEtLibereLOption)
{
    // Without this master the copy cannot be completed, which forces the failure after the checks
    // on the code.
    QFile::remove(donnees() + QStringLiteral("/PrmEdt.mdb"));
    core::dossier().CodeDossier.clear();
    EXPECT_FALSE(DossierCreer(QStringLiteral("NOUVEAU")));
    EXPECT_FALSE(dossier(QStringLiteral("NOUVEAU")));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).texte, QStringLiteral("La copie des fichiers maîtres ne peut s'effectuer."));
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Création dossier NOUVEAU"));
    EXPECT_EQ(entrees(QStringLiteral("X 4")), 0);
    // Silent, nothing is shown; the same code can be created once the master is back.
    EXPECT_FALSE(DossierCreer(QStringLiteral("NOUVEAU"), true));
    // Still the one box of the first attempt, so the silent one added none.
    EXPECT_EQ(ecran->boites().size(), 1);
}

TEST_F(Dossiers, UnDossierExistantNEstPasRecree)
{
    EXPECT_FALSE(DossierCreer(QStringLiteral("SOC1")));
    EXPECT_EQ(ecran->boites().at(0).texte,
        QStringLiteral("Le nom SOC1 est incorrect ou existe déjà.\nVeuillez resaisir le nom du dossier."));
    // The existing company keeps its files.
    EXPECT_TRUE(QFile::exists(donnees() + QStringLiteral("/SOC1/Vurezo.mdb")));
}

struct CasTest
{
    const char* nom;
    const char* code;
    const char* refus; // "" when accepted
};
void PrintTo(const CasTest& c, std::ostream* os) { *os << c.nom; }
class CodesSaisis : public Dossiers, public ::testing::WithParamInterface<CasTest>
{
};
TEST_P(CodesSaisis, Refus)
{
    const CasTest& c = GetParam();
    // Makes "soc2" collide with a folder. SOC1 exists as well but is accepted, being the current
    // company's own code.
    QDir(donnees()).mkpath(QStringLiteral("SOC2"));
    const bool ok = DossierTestOk(QString::fromUtf8(c.code));
    // An empty refusal text has the terminator as its first character, so acceptance is expected
    // exactly then.
    EXPECT_EQ(ok, *c.refus == 0);
    if (*c.refus) {
        ASSERT_EQ(ecran->boites().size(), 1);
        EXPECT_EQ(ecran->boites().at(0).texte, QString::fromUtf8(c.refus));
        EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Dossier"));
    }
}
// Codes are put in capitals before the check, hence SOC2 in the message for "soc2", and two spaces
// count as no code at all.
INSTANTIATE_TEST_SUITE_P(Cases, CodesSaisis,
    ::testing::Values(CasTest { "LeSien", "soc1", "" }, CasTest { "Libre", "BRASS2", "" },
        CasTest { "Vide", "  ", "Vous devez renseigner le nom du dossier" },
        CasTest { "Tiret", "AB-1", "Caractère invalide '-'" },
        CasTest { "Existant", "soc2", "Le répertoire SOC2 existe déjà." }),
    vztest::NomLisible());

TEST_F(Dossiers, RenommerDeplaceLeDossierEtRouvreLaSociete)
{
    // RenommeDossier receives only the new code; the folder to move is that of the current
    // company.
    core::dossier().CodeDossier = QStringLiteral("SOC1");
    ASSERT_TRUE(RenommeDossier(QStringLiteral("brass")));
    EXPECT_EQ(core::dossier().CodeDossier, QStringLiteral("BRASS"));
    EXPECT_FALSE(dossier(QStringLiteral("SOC1")));
    EXPECT_TRUE(QFile::exists(donnees() + QStringLiteral("/BRASS/Vurezo.mdb")));
    EXPECT_FALSE(core::base().DbDossier.isNothing());
    // Nothing stays registered under the old code.
    for (const QString& e : company::registre().entrees())
        EXPECT_FALSE(e.startsWith(QStringLiteral("SOC1 "))) << e.toStdString();
}

TEST_F(Dossiers, RenommerVersUnDossierExistantEchoueEtRouvreSousLAncienCode)
{
    // The target folder already exists, so the move cannot take place and everything must return
    // to SOC1.
    QDir(donnees()).mkpath(QStringLiteral("PRIS"));
    core::dossier().CodeDossier = QStringLiteral("SOC1");
    EXPECT_FALSE(RenommeDossier(QStringLiteral("PRIS")));
    EXPECT_EQ(core::dossier().CodeDossier, QStringLiteral("SOC1"));
    EXPECT_TRUE(QFile::exists(donnees() + QStringLiteral("/SOC1/Vurezo.mdb")));
    EXPECT_FALSE(core::base().DbDossier.isNothing());
    // The refused code must leave no registration behind either.
    for (const QString& e : company::registre().entrees())
        EXPECT_FALSE(e.startsWith(QStringLiteral("PRIS "))) << e.toStdString();
}

TEST_F(Dossiers, SupprimerUneSocieteEnleveSesFichiers)
{
    QDir(donnees()).mkpath(QStringLiteral("VIEILLE"));
    vztest::ecrit(donnees() + QStringLiteral("/VIEILLE/Ste.Dat"), QByteArray("Vieille\r\n"));
    vztest::ecrit(donnees() + QStringLiteral("/VIEILLE/Vurezo.mdb"), QByteArray("x"));
    EXPECT_TRUE(DossierEffacer(QStringLiteral("VIEILLE")));
    EXPECT_FALSE(dossier(QStringLiteral("VIEILLE")));
    EXPECT_EQ(entrees(QStringLiteral("X 5")), 0);
    // Deleting another company leaves the current one as it was.
    EXPECT_EQ(core::dossier().CodeDossier, QStringLiteral("SOC1"));
}

TEST_F(Dossiers, UneSocieteUtiliseeParUnAutrePosteNEstPasSupprimee)
{
    auto autre = autrePoste();
    // These are assertions because, without the other workstation's reservation, the deletion
    // would have no reason to be refused.
    ASSERT_NE(autre->commande(QStringLiteral("init")), QStringLiteral("ECHEC"));
    ASSERT_EQ(autre->commande(QStringLiteral("cle SOC1")), QStringLiteral("OK"));
    ASSERT_EQ(autre->commande(QStringLiteral("reserve -1")), QStringLiteral("OK"));
    // With no current company here, only the other workstation's use stands in the way.
    core::dossier().CodeDossier.clear();
    EXPECT_FALSE(DossierEffacer(QStringLiteral("SOC1")));
    EXPECT_TRUE(QFile::exists(donnees() + QStringLiteral("/SOC1/Vurezo.mdb")));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Accès refusé"));
    // The option asked for the deletion is given back even when it is refused.
    EXPECT_EQ(entrees(QStringLiteral("X 5")), 0);
}

} // namespace
