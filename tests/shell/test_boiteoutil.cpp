// The toolbox: its password, the sets listed with their descriptions, the run checks, and the
// libraries: an export read back, and an import that shows what it brings before writing,
// all the sets or none.

#include "tests/session/societe_complete.h"

#include "dialogs/saisie.h"
#include "shell/boiteoutil.h"
#include "session/editions.h"
#include "tests/support/fichiers.h"

using namespace shell;
using namespace session;

namespace {

class Outils : public SocieteComplete
{
protected:
    void SetUp() override
    {
        SocieteComplete::SetUp();
        core::programme().NomApplication = QStringLiteral("Vurezo");
        installeServicesBoiteOutil(&impressions);
    }
    void TearDown() override
    {
        // Withdrawn before the fixture ends, because the installed pointer leads to one of its
        // members.
        installeServicesBoiteOutil(nullptr);
        SocieteComplete::TearDown();
    }
    QString bibliotheque() const { return donneesWin() + QStringLiteral("outils.tbx"); }
    QStringList textes() const
    {
        QStringList t;
        for (const auto& b : ecran->boites()) t << b.texte;
        return t;
    }
    QStringList noms()
    {
        QStringList t;
        for (const ProcedureOutil& p : boite.Liste())
            t << p.libelle;
        return t;
    }

    // The print engine as a test sees it.
    struct Impressions : ServicesBoiteOutil
    {
        // Notes type, set number and output as one text, such as "BOITEOUTIL/9/E". Returning true
        // lets Execute report a success.
        bool ImprimeEdition(const QString& type, const QString&, int numero, const QString& sortie) override
        {
            faites << type + u'/' + QString::number(numero) + u'/' + sortie;
            return true;
        }
        QStringList faites;
    } impressions;
    BoiteOutil boite;
};

// The comparison respects case. With no password set, even an empty entry is refused, so clearing
// the setting closes the toolbox instead of opening it.
TEST_F(Outils, LeMotDePasseEstExactEtObligatoire)
{
    core::programme().MotPasseOutils.clear();
    EXPECT_FALSE(MotPasseOutilsDefini());
    EXPECT_FALSE(MotPasseOutilsCorrect(QString())) << "an empty password no longer opens the toolbox";
    core::programme().MotPasseOutils = QStringLiteral("Outils2008");
    EXPECT_TRUE(MotPasseOutilsCorrect(QStringLiteral("Outils2008")));
    EXPECT_FALSE(MotPasseOutilsCorrect(QStringLiteral("OUTILS2008")));
    EXPECT_FALSE(MotPasseOutilsCorrect(QStringLiteral("outils2008")));
}

// The empty list is caught before the print engine is called, and its message differs from the one
// for a list with nothing selected.
TEST_F(Outils, SansParametrageRienNeSExecute)
{
    EXPECT_TRUE(boite.Liste().isEmpty());
    EXPECT_FALSE(boite.Execute({}, -1));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Validation"));
    EXPECT_TRUE(ecran->boites().at(0).texte.startsWith(QStringLiteral("Veuillez paramètrer un paramétrage")));
    EXPECT_TRUE(impressions.faites.isEmpty());
}

// The labels are numbered by position, 1 and 2, whereas descriptions are looked up by the set's
// own number, 4 and 9.
TEST_F(Outils, ListeDescriptifsEtExecution)
{
    ensemble(4, "Recalcul des soldes", "Recalcule les soldes des comptes.");
    ensemble(9, "Purge des vues");
    EXPECT_EQ(noms(), (QStringList { QStringLiteral(" 1. Recalcul des soldes"), QStringLiteral(" 2. Purge des vues") }));
    EXPECT_EQ(boite.Descriptif(4), QStringLiteral("Recalcule les soldes des comptes."));
    EXPECT_EQ(boite.Descriptif(9), QStringLiteral("Aucun descriptif de disponible."));
    const QList<ProcedureOutil> liste = boite.Liste();
    // -1 stands for no selection: the user is asked to choose and nothing runs.
    EXPECT_FALSE(boite.Execute(liste, -1));
    EXPECT_TRUE(ecran->boites().last().texte.startsWith(QStringLiteral("Veuillez sélectionner")));
    EXPECT_TRUE(boite.Execute(liste, 1));
    // Position 1 of the list is the second set, whose own number, 9, is what reaches the print
    // engine.
    EXPECT_EQ(impressions.faites, QStringList { QStringLiteral("BOITEOUTIL/9/E") });
}

TEST_F(Outils, SuppressionConfirmee)
{
    ensemble(4, "Recalcul des soldes", "Recalcule.");
    const ProcedureOutil p = boite.Liste().at(0);
    // The answer is prepared before the call because the question is asked inside it; "Non" must
    // leave the set in place.
    ecran->reponds(QStringLiteral("Non"));
    EXPECT_FALSE(boite.Supprime(p));
    EXPECT_EQ(boite.Liste().size(), 1);
    ecran->reponds(QStringLiteral("Oui"));
    EXPECT_TRUE(boite.Supprime(p));
    EXPECT_TRUE(boite.Liste().isEmpty());
    // Checks the table itself, so that no row of the deleted set stays behind, its description
    // included.
    EXPECT_EQ(nombreLignes(QStringLiteral("sysTools")), 0);
    EXPECT_EQ(ecran->boites().at(0).texte, QStringLiteral("Confirmez la suppression du\nparamétrage \"Recalcul des soldes\"."));
}

TEST_F(Outils, ExportPuisImportMontreLeContenuAvantDEcrire)
{
    ensemble(4, "Recalcul des soldes", "Recalcule les soldes.");
    ASSERT_TRUE(boite.Exporte(4, bibliotheque()));
    EXPECT_EQ(ecran->boites().last().texte, QStringLiteral("Paramétrage exporté avec succès."));

    // The first import is declined, to show that the box naming the writing program and the sets
    // comes before any change.
    ecran->reponds(QStringLiteral("Non"));
    EXPECT_FALSE(boite.Importe(bibliotheque()));
    const core::BoiteMessage question = ecran->boites().last();
    EXPECT_TRUE(question.texte.contains(QStringLiteral("a été écrite par Vurezo"))) << question.texte.toStdString();
    EXPECT_TRUE(question.texte.contains(QStringLiteral(" - Recalcul des soldes")));
    EXPECT_EQ(boite.Liste().size(), 1) << "nothing written before the user agrees";

    // The company has a set of that name: the import asks for another one, refuses a name
    // taken (whatever its case), and takes the name typed without its quotes.
    ecran->reponds(QStringLiteral("Oui"));
    QStringList proposes;
    // Plays the user in the name window. The proposed text is noted before it is replaced, so the
    // size is 1 on the first opening, which types a taken name in another case, and 2 on the
    // second, which types a free name in quotes.
    ecran->quandOuverture(QStringLiteral("frmInput"), [&](core::LogiqueFenetre& l, core::ModeOuverture) {
        auto& d = dynamic_cast<dialogs::DemandeSaisie&>(l);
        proposes << d.texte;
        d.texte = proposes.size() == 1 ? QStringLiteral("recalcul des SOLDES") : QStringLiteral("\"Soldes recalculés\"");
        d.valide = true;
        return true;
    });
    EXPECT_TRUE(boite.Importe(bibliotheque()));
    // Both openings propose the same default, quotes included: the refused name is not offered
    // again.
    EXPECT_EQ(proposes, QStringList(2, QStringLiteral("\"Nouveau Paramétrage\"")));
    EXPECT_TRUE(textes().contains(QStringLiteral("Impossible d'utiliser ce nom...")));
    EXPECT_EQ(noms(), (QStringList { QStringLiteral(" 1. Recalcul des soldes"), QStringLiteral(" 2. Soldes recalculés") }));
    // Set 4 already exists, so the imported copy is stored as 5 and its description comes with it.
    EXPECT_EQ(boite.Descriptif(5), QStringLiteral("Recalcule les soldes."));
}

TEST_F(Outils, UnNomAbandonneNImporteRien)
{
    ensemble(4, "Recalcul des soldes", "Recalcule les soldes.");
    ASSERT_TRUE(boite.Exporte(4, bibliotheque()));
    ecran->reponds(QStringLiteral("Oui"));
    // The window closes without valide being set, as when the user cancels. The agreement given
    // before does not count then: the import returns false and the list keeps its single set.
    ecran->quandOuverture(QStringLiteral("frmInput"), [](core::LogiqueFenetre&, core::ModeOuverture) { return true; });
    EXPECT_FALSE(boite.Importe(bibliotheque()));
    EXPECT_EQ(boite.Liste().size(), 1);
}

// The library is a database that records the program which wrote it. Changing that name is enough
// for the import to be refused.
TEST_F(Outils, UneBibliothequeDUnAutreLogicielNEstPasImportee)
{
    ensemble(4, "Recalcul des soldes");
    ASSERT_TRUE(boite.Exporte(4, bibliotheque()));
    dao::Database bib = dao::DBEngine().OpenDatabase(bibliotheque());
    bib.Execute(QStringLiteral("UPDATE Init SET Logiciel = 'Autre'"), dao::dbFailOnError);
    // Closed before the import, which opens the same file itself.
    bib.Close();
    EXPECT_FALSE(boite.Importe(bibliotheque()));
    EXPECT_EQ(ecran->boites().last().texte,
        QStringLiteral("Ces paramétrages ne sont pas exportés par ce logiciel !\nImpossible d'effectuer l'import."));
    EXPECT_EQ(boite.Liste().size(), 1);
}

// Both sets go into one library, the second export adding to the first. Emptying the data of set 6
// makes it invalid, and the sound set 4 is not imported either: the company keeps its two sets.
TEST_F(Outils, UnEnsembleInvalideEmpecheTouteImportation)
{
    ensemble(4, "Recalcul des soldes");
    ensemble(6, "Autre");
    ASSERT_TRUE(boite.Exporte(4, bibliotheque()));
    ASSERT_TRUE(boite.Exporte(6, bibliotheque()));
    dao::Database bib = dao::DBEngine().OpenDatabase(bibliotheque());
    // dbFailOnError makes a failed update raise an error; otherwise the test could go on with an
    // intact library.
    bib.Execute(QStringLiteral("UPDATE Param SET Data = Null WHERE NumParam = 6"), dao::dbFailOnError);
    bib.Close();
    EXPECT_FALSE(boite.Importe(bibliotheque()));
    EXPECT_EQ(ecran->boites().last().texte,
        QStringLiteral("Ce paramétrage n'est pas un fichier valide !\nImpossible d'effectuer l'import."));
    EXPECT_EQ(boite.Liste().size(), 2);
}

// A file with the right extension but no database inside ends in a message and a false result, not
// in an error reaching the caller.
TEST_F(Outils, UnFichierQuiNEstPasUneBibliotheque)
{
    vztest::ecrit(donnees() + QStringLiteral("/faux.tbx"), "pas une base");
    EXPECT_FALSE(boite.Importe(donneesWin() + QStringLiteral("faux.tbx")));
    EXPECT_EQ(ecran->boites().last().titre, QStringLiteral("Import de paramétrage(s)"));
    // Starts as true so that the false found afterwards can only come from the "Non" given to the
    // question.
    bool recommencer = true;
    ecran->reponds(QStringLiteral("Non"));
    EXPECT_TRUE(BoiteOutil::RefuseExtension(QStringLiteral("C:\\outils.mdb"), recommencer));
    EXPECT_FALSE(recommencer);
    // The extension is compared without regard to case, so ".TBX" is accepted.
    EXPECT_FALSE(BoiteOutil::RefuseExtension(QStringLiteral("C:\\outils.TBX"), recommencer));
}

} // namespace
