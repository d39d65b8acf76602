// "Statistiques de la base de données" on a company with the declared structure: the described
// tables with their counts, the fields and indexes of one, the messages that keep the windows
// closed, and the structure printed as the edition "INTERNE" from the workstation's work table.

#include "core/sortiesedition.h"
#include "core/environnement.h"
#include "core/modbase.h"
#include "maintenance/fenetres/frmstattable.h"
#include "maintenance/statistiques.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "print/etat.h"
#include "print/fenetres/frmedtparam.h"
#include "print/impression.h"
#include "session/commandes.h"
#include "tests/accounts/fenetres/societe_fenetres.h"
#include "tests/print/impression_support.h"

namespace {

using maintenance::FrmStatTable;
using maintenance::StatField;
using maintenance::StatIndex;

// Keeps the job the window asks for, then prints it to the recording device.
class MoteurEnregistreur : public print::MoteurImpression
{
public:
    // The job is recorded before its output mode is overwritten, so a test that reads ModeSortie
    // in travaux sees what the window and the dialog chose, and not the "I" forced just after for
    // the base engine.
    bool ImprimeEdition(print::TravailImpression& travail) override
    {
        travaux << travail;
        travail.ModeSortie = QStringLiteral("I");
        return print::MoteurImpression::ImprimeEdition(travail);
    }
    // Copies in the order of the requests: an empty list proves that the engine was never called,
    // and one entry that a single print went through.
    QList<print::TravailImpression> travaux;
};

// Each test starts from an open company with three civilities and one table, Fantome, that must
// not appear. The helpers open the window the way the program does, by its registered name, and
// read its grid by column name.
class FenetresStatistiques : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        // The base comes first: execute() and core::base().DbDossier below need the company it
        // opens.
        SocieteFenetres::SetUp();
        maintenance::enregistreFenetresStatistiques();
        // These three rows are the 3 expected in NbEnreg for Civilite, which supposes that the
        // table is empty when the company is created.
        for (const char* c : { "Madame", "Monsieur", "Docteur" })
            execute(
                QStringLiteral("INSERT INTO Civilite (Libelle) VALUES ('%1')").arg(QString::fromLatin1(c)));
        // A table whose display name is blanks is not described.
        execute(QStringLiteral("CREATE TABLE Fantome (Code TEXT(5))"));
        // The name is set as a property of the table, present but made of three spaces, to tell a
        // blank name from a missing one.
        const dao::TableDef t = core::base().DbDossier.tableDefs()(QStringLiteral("Fantome"));
        t.properties().Append(
            t.CreateProperty(QStringLiteral("NomClair"), dao::dbText, vb::Variant(QStringLiteral("   "))));
    }
    void TearDown() override
    {
        // The installed engine is a local variable of the test body, already destroyed when
        // TearDown runs, so the pointer is cleared before anything else may print.
        print::installeMoteurImpression(nullptr);
        session::RetireOuvreur(QStringLiteral("FrmStatTable"));
        SocieteFenetres::TearDown();
    }
    FrmStatTable& ouvre()
    {
        // Checks here are EXPECT and not ASSERT because a function that returns a value cannot use
        // the ASSERT macros. The argument gives the table name roots to leave out, separated by
        // "//".
        EXPECT_TRUE(
            session::OuvreFenetreParNom(QStringLiteral("FrmStatTable"), { QStringLiteral("TMP//SYS") }));
        auto* f = dynamic_cast<FrmStatTable*>(forms::Pilote::fenetre(QStringLiteral("FrmStatTable")));
        EXPECT_NE(f, nullptr);
        return *f;
    }
    static QString cellule(grid::Scroll& g, int ligne, const char* colonne)
    {
        const vb::Variant v = g.DonneeL(ligne, QString::fromLatin1(colonne));
        // A cell without a value, Null or Empty, reads as an empty string, so callers can compare
        // and join cells without testing them first.
        return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v);
    }
    // The grid's line of that table, 0 when absent.
    static int ligneDe(grid::Scroll& g, const QString& table)
    {
        // Grid lines count from 1, which leaves 0 free to mean "absent". The comparison respects
        // case.
        for (int i = 1; i <= g.CurMaxLigne(); ++i)
            if (cellule(g, i, "Table") == table) return i;
        return 0;
    }
};

TEST_F(FenetresStatistiques, LesTablesDecritesAvecLeurNombreDElements)
{
    // Shows that the registration made in SetUp took effect: the option is no longer among those
    // without a window.
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("FrmStatTable")));
    FrmStatTable& f = ouvre();
    EXPECT_EQ(f.Caption(), QStringLiteral("Statistiques de la base de données"));
    EXPECT_EQ(f.TitreEdition(), f.Caption());
    // The roots given at opening come back with a closing separator, so that "TMP//SYS" is kept as
    // "TMP//SYS//" and each root ends the same way.
    EXPECT_EQ(f.RacineInterdite(), QStringLiteral("TMP//SYS//"));
    grid::Scroll& g = *f.Grille();
    // The expected count comes from the function that lists the described tables, not from a fixed
    // number, so a table added to the structure does not break this test.
    EXPECT_EQ(g.CurMaxLigne(),
        maintenance::TablesDecrites(core::base().DbDossier, QStringLiteral("TMP//SYS")).size());
    const int ecritures = ligneDe(g, QStringLiteral("Ecritures"));
    ASSERT_GT(ecritures, 0);
    EXPECT_EQ(cellule(g, ecritures, "Nom"), QStringLiteral("Écritures"));
    const int civilites = ligneDe(g, QStringLiteral("Civilite"));
    ASSERT_GT(civilites, 0);
    EXPECT_EQ(vb::CLng(g.DonneeL(civilites, QStringLiteral("NbEnreg"))), 3);
    // Fantome is left out for its blank name. The two names in Sys begin with one of the forbidden
    // roots, although the root is written in capitals.
    for (const char* absente : { "Fantome", "Utilisateur", "SysStructureTmp", "SysScroll" })
        EXPECT_EQ(ligneDe(g, QString::fromLatin1(absente)), 0) << absente;
    // Starts at a value that no case expects, so the first call must really write its answer. A
    // forbidden root gives 0, whatever its case ("tmpX" against TMP); an allowed name gives -1,
    // the True of VB.
    int resultat = 1;
    for (const auto& [nom, attendu] :
        { std::pair { "SysArchiveL", 0 }, std::pair { "tmpX", 0 }, std::pair { "Ecritures", -1 } }) {
        f.VerifRacine(QString::fromLatin1(nom), resultat);
        EXPECT_EQ(resultat, attendu) << nom;
    }
    pilote->touche(forms::vbKeyEscape);
    EXPECT_TRUE(pilote->attendFermeture(QStringLiteral("FrmStatTable")));
}

TEST_F(FenetresStatistiques, SansSocieteOuverteNiTableLesFenetresLeDisentEtNeSOuvrentPas)
{
    // The open database is set aside while an empty one plays "no company open". It is put back
    // right after the attempt, before any check, because the rest of the test and the TearDown
    // work on it.
    dao::Database societe = core::base().DbDossier;
    core::base().DbDossier = dao::Database();
    session::OuvreFenetreParNom(QStringLiteral("FrmStatTable"), { QStringLiteral("TMP//SYS") });
    core::base().DbDossier = societe;
    EXPECT_EQ(forms::Pilote::fenetre(QStringLiteral("FrmStatTable")), nullptr);
    // The fields window is called directly with empty strings, without the statistics window, to
    // reach its own refusal when no table is named.
    forms::Nouvelle<StatField>().ActiveForm(nullptr, QString(), QString());
    EXPECT_EQ(forms::Pilote::fenetre(QStringLiteral("StatField")), nullptr);
    // One box for each refused window, in the order of the two attempts above.
    ASSERT_EQ(pilote->messages().boites().size(), 2);
    EXPECT_EQ(textesBoites(),
        QStringList({ QStringLiteral("Aucune base de données pour génération de statistiques"),
            QStringLiteral(
                "Veuillez indiquer un nom de table\nsur laquelle vous voulez avoir les détails\ndes "
                "champs la composant !") }));
    for (const forms::BoiteMessage& b : pilote->messages().boites())
        EXPECT_EQ(b.titre, QStringLiteral("Attention"));
}

TEST_F(FenetresStatistiques, LesChampsDecritsPuisTousLesIndexDeLaTableCourante)
{
    // Every field of the journals has a display name; the note's is taken away here.
    const dao::TableDef td = core::base().DbDossier.tableDefs()(QStringLiteral("Journaux"));
    // The count of fields minus one, further down, holds only if this removal succeeded, so the
    // test stops here otherwise.
    ASSERT_TRUE(core::SupprimePropriete(td.fields()(QStringLiteral("Note")), QStringLiteral("NomClair")));
    FrmStatTable& f = ouvre();
    grid::Scroll& g = *f.Grille();
    const int journaux = ligneDe(g, QStringLiteral("Journaux"));
    ASSERT_GT(journaux, 0);
    // The current line of the grid chooses the table that both detail windows describe; it stays
    // on the journals for the fields and then for the indexes.
    g.CurLig(journaux);
    QStringList champs, index;
    // Set before the click, because the detail window opens and closes within that click. The grid
    // must be read from inside this callback, which then quits the window; afterwards there is
    // nothing left to read.
    pilote->quandAffichee(QStringLiteral("StatField"), [&](forms::Form& w) {
        auto& s = dynamic_cast<StatField&>(w);
        EXPECT_EQ(s.Caption(), QStringLiteral("Champs de la table [Journaux]"));
        // Each grid line becomes one string, such as "Nom|Intitulé|Texte", so that a single
        // comparison checks the three cells together.
        for (int i = 1; i <= s.Grille()->CurMaxLigne(); ++i)
            champs << cellule(*s.Grille(), i, "Nom") + u'|' + cellule(*s.Grille(), i, "NomClair") + u'|'
                    + cellule(*s.Grille(), i, "Type");
        forms::Pilote::clique(s.Bouton(StatField::BoutonQuitter));
    });
    forms::Pilote::clique(f.Bouton(FrmStatTable::BoutonChamps));
    EXPECT_EQ(forms::Pilote::fenetre(QStringLiteral("StatField")), nullptr);
    // Only the described fields: all but the note.
    EXPECT_EQ(champs.size(), td.fields().Count() - 1) << champs.join(u' ').toStdString();
    EXPECT_TRUE(champs.contains(QStringLiteral("ModeRapp|Mode rapprochement|Texte"))) << champs.join(u' ').toStdString();
    EXPECT_TRUE(champs.contains(QStringLiteral("Nom|Intitulé|Texte"))) << champs.join(u' ').toStdString();
    // The bar after the name keeps the comparison to the whole name: a field whose name merely
    // begins with Note would not be caught.
    for (const QString& c : champs)
        EXPECT_FALSE(c.startsWith(QLatin1String("Note|"))) << c.toStdString();

    // With no index at all, the loop at the end would check nothing and still pass.
    ASSERT_GT(td.indexes().Count(), 0);
    pilote->quandAffichee(QStringLiteral("StatIndex"), [&](forms::Form& w) {
        auto& s = dynamic_cast<StatIndex&>(w);
        EXPECT_EQ(s.Caption(), QStringLiteral("Index de la table [Journaux]"));
        for (int i = 1; i <= s.Grille()->CurMaxLigne(); ++i)
            index << cellule(*s.Grille(), i, "Nom") + u'|' + cellule(*s.Grille(), i, "Primaire") + u'|'
                    + cellule(*s.Grille(), i, "Unique");
        forms::Pilote::clique(s.Bouton(StatIndex::BoutonQuitter));
    });
    forms::Pilote::clique(f.Bouton(FrmStatTable::BoutonIndex));
    // Unlike the fields, indexes need no display name to be listed: the count is the full one.
    EXPECT_EQ(index.size(), td.indexes().Count());
    for (int i = 0; i < td.indexes().Count(); ++i) {
        // Primary is looked at first because a primary index must show "Oui" in both columns. An
        // index X that is neither primary nor unique must read "X|Non|Non".
        const dao::Index x = td.indexes()(i);
        EXPECT_TRUE(index.contains(x.Name()
            + (x.Primary()       ? QStringLiteral("|Oui|Oui")
                    : x.Unique() ? QStringLiteral("|Non|Oui")
                                 : QStringLiteral("|Non|Non"))))
            << x.Name().toStdString();
    }
}

TEST_F(FenetresStatistiques, LaStructureSImprimeDepuisLaTableDuPosteAvecSesChampsEtSesIndex)
{
    // The edition models must be in PrmEdt.mdb before anything prints. This object also holds the
    // recording device, whose journal of printed texts is read at the end.
    print::test::ModelesDuContenu modeles;
    ASSERT_TRUE(
        modeles.installe(donnees() + QStringLiteral("/PrmEdt.mdb"), QStringLiteral(VZ_CONTENU_EDITIONS)))
        << modeles.erreurs.join(u'\n').toStdString();
    MoteurEnregistreur moteur;
    print::installeMoteurImpression(&moteur);
    // The outputs the dialog offers, as the program's start sets them.
    const QString sorties = core::sortiesEdition().ListeSorties;
    core::sortiesEdition().ListeSorties
        = QStringLiteral("Edition &Dynamique;Ap&erçu avant impression;&Imprimante Soignée;"
                         "Imprimante &Rapide;Archi&ve;&Télécopie;E-&mail#F");
    FrmStatTable& f = ouvre();

    // Cancelled in the print dialog: the rows are written, nothing is printed.
    pilote->pendantModal(
        [](forms::Form& d) { forms::Pilote::clique(dynamic_cast<print::frmEdtParam&>(d).Bouton(1)); });
    // A double click on the picture asks for the print as the button does. The dialog is modal, so
    // the answer had to be prepared before this line; its button 1 cancels.
    forms::Pilote::doubleClique(f.Picture1);
    EXPECT_TRUE(moteur.travaux.isEmpty());

    // Same path through the printer button, this time confirmed by button 2 of the dialog.
    pilote->pendantModal(
        [](forms::Form& d) { forms::Pilote::clique(dynamic_cast<print::frmEdtParam&>(d).Bouton(2)); });
    forms::Pilote::clique(f.Bouton(FrmStatTable::BoutonImprimante));
    // The list of outputs is shared with the other tests. It is restored before the ASSERT below,
    // which could leave the test early.
    core::sortiesEdition().ListeSorties = sorties;
    ASSERT_EQ(moteur.travaux.size(), 1);
    const print::TravailImpression& t = moteur.travaux.first();
    EXPECT_EQ(t.TypeEdition, QStringLiteral("INTERNE"));
    EXPECT_EQ(t.Titre, QStringLiteral("Statistiques de la base de données"));
    EXPECT_EQ(t.NumEdition, 1);
    EXPECT_EQ(t.ModeSortie, QStringLiteral("I"));
    EXPECT_EQ(t.Exemplaires, 1);
    const QString table = maintenance::TableStructurePoste();
    // The edition gets its rows through the INITSQL variable, so this proves that the query reads
    // the workstation's table.
    EXPECT_TRUE(t.Variables.contains(
        { QStringLiteral("INITSQL"), QStringLiteral("SELECT * FROM [") + table + u']' }));
    // The shared table of the master stays empty: the rows are this workstation's.
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT COUNT(*) FROM SysStructureTmp"))), 0);
    // The rows are still there after the print: the work table is not emptied when the job ends.
    EXPECT_GT(vb::CLng(valeur(QStringLiteral("SELECT COUNT(*) FROM [") + table + u']')), 0);

    // The texts are kept in the order they were printed. The searches below each start where the
    // previous one ended, so they check the order of the sections as well as their presence.
    const QStringList textes = modeles.fabrique.journal.textes();
    const std::string tout = textes.join(u'|').toStdString();
    EXPECT_TRUE(textes.contains(QStringLiteral("Statistiques de la base de données"))) << tout;
    // The journals: their table, their described field with its printed type, then their primary
    // index with its fields.
    const qsizetype journaux = textes.indexOf(QStringLiteral("Journaux"));
    // A failed search gives -1, and indexOf would take that as "start from the last text"; hence
    // an ASSERT before the position is used again.
    ASSERT_GE(journaux, 0) << tout;
    const qsizetype champ = textes.indexOf(QStringLiteral("ModeRapp"), journaux);
    ASSERT_GT(champ, journaux) << tout;
    // The printed type carries the size, "Texte de 1", where the window's grid shows only "Texte".
    EXPECT_EQ(textes.mid(champ, 3),
        QStringList({ QStringLiteral("ModeRapp"), QStringLiteral("Mode rapprochement"),
            QStringLiteral("Texte de 1") }));
    const qsizetype primaire = textes.indexOf(QStringLiteral("Primaire et Unique"), champ);
    ASSERT_GT(primaire, champ) << tout;
    // The label comes third, after the index name and its fields. Found at position 12, for
    // example, it makes mid(10, 3) return texts 10, 11 and 12. The plus sign marks an ascending
    // field.
    EXPECT_EQ(textes.mid(primaire - 2, 3),
        QStringList(
            { QStringLiteral("Code"), QStringLiteral("+Code"), QStringLiteral("Primaire et Unique") }));
    EXPECT_FALSE(textes.contains(QStringLiteral("Fantome"))) << tout;
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
}

} // namespace

// F5 asks the print dialog; Escape there cancels it as its "&Annuler;Ech" does: no error, nothing
// printed, the statistics window still open.
TEST_F(FenetresStatistiques, EchapDansLeDialogueDImpressionAnnuleSansErreur)
{
    MoteurEnregistreur moteur;
    print::installeMoteurImpression(&moteur);
    FrmStatTable& f = ouvre();
    // Without this flag, an F5 that opened no dialog would pass the test, since nothing would be
    // printed either.
    bool vu = false;
    bool restee = false;
    pilote->pendantModal([&](forms::Form& d) {
        vu = true;
        forms::Pilote::touche(forms::vbKeyEscape);
        // Left open, the dialog would hold the test: closed by its button.
        restee = d.Loaded() && d.Visible();
        if (restee) dynamic_cast<print::frmEdtParam&>(d).Bouton_Click(1);
    });
    // F5 is sent without naming a target, so the statistics window must have the focus first.
    f.SetFocus();
    forms::Pilote::touche(forms::vbKeyF5);
    EXPECT_TRUE(vu);
    EXPECT_FALSE(restee);
    EXPECT_EQ(pilote->modalesBloquees(), 0);
    EXPECT_TRUE(pilote->messages().boites().isEmpty())
        << pilote->messages().boites().value(0).texte.toStdString();
    EXPECT_TRUE(moteur.travaux.isEmpty());
    EXPECT_TRUE(f.Loaded());
}
