// The library flow of the engine: a printed edition archived by a job of kind "V" (library chosen,
// model checked, name asked, pages produced without a window) and restored by the archived
// editions request, replayed page for page on the printer as it was printed.

#include "core/ini.h"
#include "core/modbase.h"
#include "dialogs/saisie.h"
#include "platform/win/chemins.h"
#include "print/archivage.h"
#include "print/bibliotheque.h"
#include "print/deroulement.h"
#include "print/impression.h"
#include "print/pagesedition.h"
#include "print/script.h"
#include "tests/print/impression_support.h"

#include <QFile>

namespace print::test {
namespace {

// The neighbours with a library dialog answering the file given (nothing: cancelled).
class ServicesArchivage : public ServicesScript
{
public:
    // The title is recorded before the answer is looked at, so a cancelled request is listed too.
    // An answer is used up by the call that gets it: a test refills reponses before each job, and
    // a request too many counts as a cancel instead of repeating the last file.
    bool DemandeBibliotheque(QString& f, const QString& titre) override
    {
        titresBibliotheque << titre;
        if (reponses.isEmpty()) return false;
        f = reponses.takeFirst();
        return true;
    }
    QStringList reponses;
    QStringList titresBibliotheque;
};

// Sets up what both directions need: a folder for the library, a model database, a script that
// prints, and prepared answers for the windows. A test then runs jobs through moteurImpression()
// or opens the restore request, and compares the printer's journal, the message boxes and the rows
// of the library.
class ArchivageTest : public ImpressionTest
{
protected:
    void SetUp() override
    {
        ImpressionTest::SetUp();
        moteur.Services = &archivage;
        core::dossier().FichierIniSte = core::programme().RepDonnees + QStringLiteral("Ste.ini");
        dossierArchives = vztest::dossierWindows(temp.filePath(QStringLiteral("archives")));
        QDir().mkpath(temp.filePath(QStringLiteral("archives")));
        EcritReglageBibliotheque(QStringLiteral("CheminSvgDefaut"), dossierArchives);
        // Joined without a separator, so dossierArchives has to end with one.
        bibliotheque = dossierArchives + NomBibliotheque;
        db = creeBaseEditions(temp.filePath(QStringLiteral("PrmEdt.mdb")));
        core::base().DbParam = db;
        ModeleEdition m;
        ControleModele libelle = controleModele(ControleLibelle, 10, 0, 400, 19);
        // [N] is replaced by the script's variable N when the block prints, so N = 2 gives "Ligne
        // 2".
        libelle.libelle = "Ligne [N]";
        m.controles = { libelle };
        BlocModele detail;
        // E9 is é in Latin-1, and the same value is é in the UTF-16 literal passed to ImprimeBlocs
        // below. The two spellings must stay alike, since the script finds the block by this name.
        detail.nom = "D\xE9tail";
        detail.hauteur = 20;
        detail.controles = { 0 };
        m.blocs = { detail };
        // LJOURN and 1 are the pair that journal() puts in TypeEdition and NumEdition and that the
        // tests give to SupprimeModele. Change them together.
        ASSERT_EQ(EnregistreModele(db, QStringLiteral("LJOURN"), 1, QStringLiteral("Journal"), m), 1);
        // Each copy prints three lines whose text comes from the run: a replay that ran the
        // script again would not find N.
        archivage.script = [](int) {
            for (int n = 1; n <= 3; ++n) {
                script::AffecteVariable(QStringLiteral("N"), vb::Variant(n));
                ImprimeBlocs(QStringLiteral("D\xE9tail"));
            }
            return 0;
        };
        // The lambda holds this and reads nomArchive when the window opens, not now. A test can
        // therefore change the name after SetUp, as the NomVide case does.
        ecran.quandOuverture(QStringLiteral("frmInput"), [this](core::LogiqueFenetre& l, core::ModeOuverture) {
            auto& d = dynamic_cast<dialogs::DemandeSaisie&>(l);
            libellesSaisie << d.libelle;
            d.valide = true;
            d.texte = nomArchive;
            return true;
        });
    }
    void TearDown() override
    {
        // The shared reference is replaced before the database is closed, so that DbParam is not
        // left pointing at a closed one.
        core::base().DbParam = dao::Database();
        db.Close();
        ImpressionTest::TearDown();
    }
    TravailImpression journal(const QString& sortie)
    {
        TravailImpression t = travail(sortie);
        t.TypeEdition = QStringLiteral("LJOURN");
        t.NumEdition = 1;
        t.Titre = QStringLiteral("Journal de mars");
        t.Proprietaire = nullptr;
        return t;
    }
    // The screen's boxes add up over a whole test, so a test with two refusals finds two texts
    // here, in the order they were shown.
    QStringList boites() const
    {
        QStringList l;
        for (const vb::BoiteMessage& b : ecran.boites()) l << b.texte;
        return l;
    }
    // Opens the library on its own connection and closes it again before returning, so the count
    // reflects what the job left in the file and no handle stays open for the next step. The table
    // name goes into the SQL as it is: pass constants.
    long lignes(const QString& table)
    {
        dao::Database b = core::OuvreBase(bibliotheque);
        dao::Recordset rs = b.OpenRecordset(QStringLiteral("SELECT Count(*) AS N FROM ") + table);
        const long n = static_cast<long>(vb::CDbl(rs(QStringLiteral("N")).Value()));
        rs.Close();
        b.Close();
        return n;
    }
    // The restore request answered: edition `numero` on the output given.
    void choisit(int numero, const QString& sortie, int exemplaires = 1, int pageDebut = 1)
    {
        // The parameters are captured by copy because the lambda runs later, when
        // OuvreEditionsArchivees opens the window and this call has already returned. Call choisit
        // before opening the request.
        ecran.quandOuverture(QStringLiteral("frmEdtRest"), [=, this](core::LogiqueFenetre& l, core::ModeOuverture) {
            auto& d = dynamic_cast<DemandeEditionArchivee&>(l);
            bibliothequesProposees << d.bibliotheque;
            d.numero = numero;
            d.typeSortie = sortie;
            d.exemplaires = exemplaires;
            d.pageDebut = pageDebut;
            d.valide = true;
            return true;
        });
    }

public:
    // Public because the prepare functions of CasRefus change these members from outside the
    // class.
    ServicesArchivage archivage;
    dao::Database db;
    QString dossierArchives, bibliotheque;
    QString nomArchive = QStringLiteral("Journal de mars");
    QStringList libellesSaisie, bibliothequesProposees;
};

TEST_F(ArchivageTest, UneEditionArchiveeSeRestaureSurLImprimanteTelleQuImprimee)
{
    // The direct printing comes first and serves as the reference: the replay is compared with
    // these texts, not with a list of its own.
    TravailImpression direct = journal(QStringLiteral("I"));
    ASSERT_TRUE(moteurImpression().ImprimeEdition(direct));
    const QStringList imprime = fabrique.journal.textes();
    ASSERT_EQ(imprime, QStringList({ "Ligne 1", "Ligne 2", "Ligne 3" }));

    archivage.reponses = { bibliotheque };
    TravailImpression archive = journal(QStringLiteral("V"));
    ASSERT_TRUE(moteurImpression().ImprimeEdition(archive));
    EXPECT_EQ(archivage.titresBibliotheque, QStringList({ "Bibliothèque d'archivage" }));
    EXPECT_EQ(libellesSaisie, QStringList({ "Nom de l'archive" }));
    ASSERT_EQ(EditionsArchivees(bibliotheque).size(), 1);
    EXPECT_EQ(EditionsArchivees(bibliotheque).at(0).titre, nomArchive);
    EXPECT_EQ(EditionsArchivees(bibliotheque).at(0).imprNom, QStringLiteral("Bureau"));
    EXPECT_TRUE(boites().isEmpty()) << boites().join(u'|').toStdString();

    // The model changes and the data are gone: the archive keeps what was printed.
    ASSERT_TRUE(SupprimeModele(db, QStringLiteral("LJOURN"), 1));
    const int copies = archivage.copies;
    // Emptied so that the texts and page counts below come from the replay alone, not from the
    // direct printing.
    fabrique.journal.evenements.clear();
    archivage.reponses = { bibliotheque };
    choisit(1, QStringLiteral("I"));
    OuvreEditionsArchivees();
    EXPECT_EQ(archivage.titresBibliotheque.last(), QStringLiteral("Bibliothèque de restauration"));
    EXPECT_EQ(fabrique.journal.textes(), imprime);
    // The three lines share one page, since the script never asks for a new one.
    EXPECT_EQ(fabrique.journal.nombre(QStringLiteral("page")), 1);
    EXPECT_EQ(fabrique.journal.nombre(QStringLiteral("fin document")), 1);
    EXPECT_EQ(archivage.copies, copies) << "the archived script is never run";
    EXPECT_EQ(LitReglageBibliotheque(QStringLiteral("DernBaseSauvee")), bibliotheque);
    EXPECT_TRUE(boites().isEmpty()) << boites().join(u'|').toStdString();
    EXPECT_FALSE(moteur.ImpressionEnCours);
}

TEST_F(ArchivageTest, DeuxArchivesDuMemeJournalAjoutentUnParametrageEtDeuxEditions)
{
    // The parameter set is the same in both jobs, so the second archive reuses the row of the
    // first in ParamEdt and adds a row to Editions only.
    for (int n = 0; n < 2; ++n) {
        archivage.reponses = { bibliotheque };
        TravailImpression t = journal(QStringLiteral("V"));
        ASSERT_TRUE(moteurImpression().ImprimeEdition(t));
    }
    EXPECT_EQ(lignes(QStringLiteral("ParamEdt")), 1);
    EXPECT_EQ(lignes(QStringLiteral("Editions")), 2);
    EXPECT_EQ(fabrique.journal.nombre(QStringLiteral("page")), 0) << "archiving prints nothing";
}

TEST_F(ArchivageTest, LesCopiesEtLaPremierePageDeLaRestauration)
{
    // Replaces the script of SetUp: FinPage after each line puts "Ligne 1", "Ligne 2" and "Ligne
    // 3" on pages of their own, which gives the first page setting something to skip.
    archivage.script = [](int) {
        for (int n = 1; n <= 3; ++n) {
            script::AffecteVariable(QStringLiteral("N"), vb::Variant(n));
            ImprimeBlocs(QStringLiteral("D\xE9tail"));
            FinPage();
        }
        return 0;
    };
    archivage.reponses = { bibliotheque };
    TravailImpression t = journal(QStringLiteral("V"));
    ASSERT_TRUE(moteurImpression().ImprimeEdition(t));
    archivage.reponses = { bibliotheque };
    // Two copies starting at page 2. The pages come out copy by copy, 2, 3, 2, 3, and the first
    // page is left out of the second copy as well.
    choisit(1, QStringLiteral("I"), 2, 2);
    OuvreEditionsArchivees();
    EXPECT_EQ(fabrique.journal.textes(), QStringList({ "Ligne 2", "Ligne 3", "Ligne 2", "Ligne 3" })) << fabrique.journal.evenements.join(u',').toStdString();
}

struct CasRefus
{
    const char* nom;
    // Runs on the complete fixture, just before the job starts, and breaks the one condition that
    // the case is about.
    std::function<void(ArchivageTest&)> prepare;
    const char* message;
};

// WithParamInterface adds the parameter alone: the Test base already comes through ArchivageTest
// and must not be inherited twice.
class ArchivageRefuse : public ArchivageTest, public ::testing::WithParamInterface<CasRefus>
{
};

TEST_P(ArchivageRefuse, RienNEstArchive)
{
    archivage.reponses = { bibliotheque };
    // Comes after the valid answer is set, so that a case can replace it, as ExtensionMdbRefusee
    // does.
    GetParam().prepare(*this);
    TravailImpression t = journal(QStringLiteral("V"));
    EXPECT_FALSE(moteurImpression().ImprimeEdition(t));
    // An assertion that stops the test, since boites().at(0) below needs an element. It also
    // requires that a refusal is told once, not followed by a second message.
    ASSERT_EQ(boites().size(), 1) << boites().join(u'|').toStdString();
    EXPECT_TRUE(boites().at(0).contains(QString::fromUtf8(GetParam().message))) << boites().at(0).toStdString();
    // A refusal may come before or after the library file is created. Both are accepted, as long
    // as no edition is in it.
    EXPECT_TRUE(!QFile::exists(win::cheminLinux(bibliotheque)) || EditionsArchivees(bibliotheque).isEmpty());
    EXPECT_EQ(fabrique.journal.nombre(QStringLiteral("page")), 0);
}

// The cases stop the job at different points: the default folder, the model, the archive's name,
// the pages produced and the file's extension. A name of two spaces counts as empty, and a script
// that returns without printing a block makes an empty edition.
INSTANTIATE_TEST_SUITE_P(Archivage, ArchivageRefuse,
    ::testing::Values(
        CasRefus { "DossierInexistant",
            [](ArchivageTest&) {
                // Overwrites the folder written by SetUp. The library answered is still in a
                // folder that exists, so the refusal comes from the setting.
                EcritReglageBibliotheque(QStringLiteral("CheminSvgDefaut"), QStringLiteral("C:\\Nulle\\Part\\"));
            },
            "Le chemin de la bibliothèque spécifiée est invalide" },
        CasRefus { "ModeleSupprime",
            [](ArchivageTest& t) { ASSERT_TRUE(SupprimeModele(t.db, QStringLiteral("LJOURN"), 1)); },
            "Le paramétrage courant de l'édition a été supprimé" },
        CasRefus { "NomVide", [](ArchivageTest& t) { t.nomArchive = QStringLiteral("  "); },
            "Un nom d'archivage est nécessaire" },
        CasRefus { "EditionVide", [](ArchivageTest& t) { t.archivage.script = [](int) { return 0; }; },
            "L'édition est vide" },
        CasRefus { "ExtensionMdbRefusee",
            [](ArchivageTest& t) { t.archivage.reponses = { t.dossierArchives + QStringLiteral("Autre.mdb") }; },
            "doit être de type Fae" }),
    [](const ::testing::TestParamInfo<CasRefus>& i) { return std::string(i.param.nom); });

TEST_F(ArchivageTest, UneBibliothequeDUnAutreLogicielEstRefuseeDansLesDeuxSens)
{
    archivage.reponses = { bibliotheque };
    TravailImpression t = journal(QStringLiteral("V"));
    ASSERT_TRUE(moteurImpression().ImprimeEdition(t));
    {
        // The inner block closes this connection before the library is used again. The first
        // archive had to succeed for InitEdt to hold a row to update.
        dao::Database b = core::OuvreBase(bibliotheque);
        b.Execute(QStringLiteral("UPDATE InitEdt SET Logiciel = 'Autre'"));
        b.Close();
    }
    archivage.reponses = { bibliotheque };
    TravailImpression encore = journal(QStringLiteral("V"));
    EXPECT_FALSE(moteurImpression().ImprimeEdition(encore));
    archivage.reponses = { bibliotheque };
    // The window's answer is prepared even though the request must stop earlier: if the window did
    // open, bibliothequesProposees would show it.
    choisit(1, QStringLiteral("I"));
    OuvreEditionsArchivees();
    // The first box comes from the archiving and the second from the restore, with a different
    // text for the same cause.
    ASSERT_EQ(boites().size(), 2) << boites().join(u'|').toStdString();
    EXPECT_TRUE(boites().at(0).contains(QStringLiteral("archives d'un autre logiciel")));
    EXPECT_TRUE(boites().at(1).contains(QStringLiteral("n'ont pas été archivées par ce logiciel")));
    EXPECT_TRUE(bibliothequesProposees.isEmpty()) << "the window never opens";
    // The edition archived before the change is still there, and the refused job added none.
    EXPECT_EQ(lignes(QStringLiteral("Editions")), 1);
}

} // namespace
} // namespace print::test
