// The copy of data between companies on two small companies of the data folder: which kinds are
// offered and in which mode, the code read from the company list up to its tab, "Ajouter" and
// "Remplacer" on the chart and the journals (totals never taken, the analytic split on the posts
// the company has, journal accounts it lacks left empty), the login to the source, the rights
// kept for that company's master, the preferences, and a source left as it was.

#include "fixture.h"

#include "company/copiedonnees.h"
#include "company/preferences.h"
#include "core/modbase.h"
#include "platform/vb/variant.h"
#include "tests/support/noms.h"

#include <QCryptographicHash>

using namespace company;

namespace {

// The tables the copy reads and writes, as the companies declare them (the fields the copy cares
// about).
const char* const kTables[] = {
    "CREATE TABLE PosteAna (Code TEXT(10), Nom TEXT(30), CodeFam TEXT(10))",
    "CREATE TABLE PlanCP (Compte TEXT(9), Nom TEXT(30), DebitN DOUBLE, CreditN DOUBLE, DateCreation DATETIME)",
    "CREATE TABLE PlanAna (Compte TEXT(9), Code TEXT(10), Pourcent DOUBLE)",
    "CREATE TABLE Journaux (Code TEXT(5), Nom TEXT(30), cmpt1 TEXT(9), CmptAtt TEXT(9), TotDebN DOUBLE, NumPiece LONG)",
    "CREATE TABLE Ecritures (Numero LONG, Compte TEXT(9))",
    "CREATE TABLE SysUtil (Nom TEXT(20), Codeutil TEXT(100), DROITS MEMO)",
    "CREATE TABLE PieceE (Code TEXT(10), Nom TEXT(30), Journal TEXT(5), DateDerModif DATETIME)",
    "CREATE TABLE PieceL (Code TEXT(10), Lig LONG, Compte TEXT(9), Poste TEXT(10))",
    "CREATE INDEX CodeLig ON PieceL (Code, Lig)",
};

// ABC is the current company, which receives the copy, and SRC is the source. Both get the same
// tables, then rows that partly overlap: ATELIER and 401000 are in both, while BUREAU, 607000 and
// the journal AC are in SRC only. A test can so tell what was kept, added, replaced or left empty.
class CopieEntreSocietes : public CompanyTest
{
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        ASSERT_TRUE(registre().InitTache());
        for (const char* code : { "ABC", "SRC" }) {
            const QString dossier = donnees() + u'/' + QString::fromLatin1(code);
            QDir().mkpath(dossier);
            ecrit(dossier + QStringLiteral("/Ste.Dat"), QByteArray(code) + " SARL\r\n");
            dao::Database db = dao::DBEngine().CreateDatabase(dossier + QStringLiteral("/Vurezo.mdb"));
            for (const char* sql : kTables)
                db.Execute(QString::fromLatin1(sql));
            db.Close();
        }
        // The totals (500, 20, 900, 1200) and the number 57 are not zero, so that one copied by
        // mistake would show. 607000 is split 60/40 over two posts of which ABC has only the
        // first, and account 471000 of the journal is in neither chart.
        sql(QStringLiteral("SRC"), {
            "INSERT INTO PosteAna (Code, Nom, CodeFam) VALUES ('ATELIER', 'Atelier', '')",
            "INSERT INTO PosteAna (Code, Nom, CodeFam) VALUES ('BUREAU', 'Bureau', '')",
            "INSERT INTO PlanCP (Compte, Nom, DebitN, CreditN) VALUES ('401000', 'Fournisseurs source', 500, 20)",
            "INSERT INTO PlanCP (Compte, Nom, DebitN, CreditN) VALUES ('607000', 'Achats', 900, 0)",
            "INSERT INTO PlanAna (Compte, Code, Pourcent) VALUES ('607000', 'ATELIER', 60)",
            "INSERT INTO PlanAna (Compte, Code, Pourcent) VALUES ('607000', 'BUREAU', 40)",
            "INSERT INTO Journaux (Code, Nom, cmpt1, CmptAtt, TotDebN, NumPiece) VALUES ('AC', 'Achats source', '607000', '471000', 1200, 57)",
            "INSERT INTO SysUtil (Nom, Codeutil, DROITS) VALUES ('MARIE', 'empreinte', '')",
        });
        // 401000 has another name and other totals than in SRC, which lets a test see whose
        // account remains after the copy.
        sql(QStringLiteral("ABC"), {
            "INSERT INTO PosteAna (Code, Nom, CodeFam) VALUES ('ATELIER', 'Atelier ABC', '')",
            "INSERT INTO PlanCP (Compte, Nom, DebitN, CreditN) VALUES ('401000', 'Fournisseurs ABC', 7, 3)",
        });
        // Only SRC gets a preference file here. ABC has none, so one found there later with this
        // content came from the copy.
        ecrit(donnees() + QStringLiteral("/SRC/StePref.Dat"), "[COPDON|;]A\r\n");
        core::dossier().CodeDossier = QStringLiteral("ABC");
        core::dossier().RepDossier = donneesWin() + QStringLiteral("ABC\\");
        // Opened after the rows are in, because sql() works through a handle of its own that it
        // closes. This one stays open for the whole test and serves lignes().
        core::base().DbDossier = dao::DBEngine().OpenDatabase(donnees() + QStringLiteral("/ABC/Vurezo.mdb"));
        // Taken once the source is filled and closed. A row added to SRC after this line, as one
        // test does, makes the hash useless for comparison in that test.
        empreinteSource = empreinte();
        // Plays the user in the login window. The two answers are read from the fixture each time
        // the window opens, so a test can change them between two copies. The cast to a reference
        // throws if the window's logic is of another type.
        ecran->quandOuverture(QStringLiteral("frmPassBaseAux"), [this](core::LogiqueFenetre& l, core::ModeOuverture) {
            auto& d = dynamic_cast<DemandeConnexionSource&>(l);
            ++connexions;
            EXPECT_FALSE(d.base.Updatable()) << "the source is opened read-only";
            d.accepte = loginAccepte;
            d.maitre = maitre;
            return true;
        });
    }
    void TearDown() override
    {
        core::base().DbDossier.Close();
        CompanyTest::TearDown();
    }
    void sql(const QString& code, std::initializer_list<const char*> lignes)
    {
        dao::Database db = dao::DBEngine().OpenDatabase(donnees() + u'/' + code + QStringLiteral("/Vurezo.mdb"));
        // With dbFailOnError a refused statement raises an error, so a test cannot go on with rows
        // missing.
        for (const char* l : lignes)
            db.Execute(QString::fromUtf8(l), dao::dbFailOnError);
        db.Close();
    }
    // Gives one string per record with the fields joined by a bar, for example
    // "401000|Fournisseurs ABC|7|3". It reads the current company only; the source is checked by
    // its hash.
    QStringList lignes(const QString& requete)
    {
        QStringList r;
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(requete, dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList champs;
            // Each value goes through ValeurNonNulle first, since the CStr of VB does not accept
            // Null. An emptied account shows as nothing between two bars.
            for (int i = 0; i < rs.fields().Count(); ++i)
                champs << vb::CStr(core::ValeurNonNulle(rs, i));
            r << champs.join(u'|');
        }
        rs.Close();
        return r;
    }
    // Hashes the bytes of the whole file, so a change in a table that no test reads is seen as
    // well.
    QByteArray empreinte() const
    {
        return QCryptographicHash::hash(contenu(donnees() + QStringLiteral("/SRC/Vurezo.mdb")), QCryptographicHash::Sha256);
    }
    // Only the kinds named are selected, each in the mode given.
    void choisit(CopieDonnees& c, const QList<std::pair<GenreCopie, bool>>& genres)
    {
        // Goes through the whole list, so that a kind selected by Charge but not named by the test
        // is taken out. With an empty list of kinds nothing stays selected.
        for (ElementCopie& e : c.elements()) {
            e.selectionne = false;
            for (const auto& [g, remplacer] : genres)
                if (e.genre == g) {
                    e.selectionne = true;
                    // bascule switches from one mode to the other, so it is called only when the
                    // mode is not yet the wanted one. A call in the other case would undo it.
                    if (e.remplacer != remplacer) {
                        // bascule takes an index, which is worked out from the address of the
                        // element; this holds because e is a reference into the list itself. A
                        // locked kind makes the assertion fail, which leaves choisit but not the
                        // test that called it.
                        ASSERT_TRUE(c.bascule(int(&e - c.elements().data())));
                    }
                }
        }
    }
    // Runs a copy that is expected to go to its end. The answers are queued before Valide, which
    // opens the boxes. A test where one more box appears must queue an answer for it too, or call
    // Valide itself.
    CopieDonnees::Issue copie(CopieDonnees& c, const QString& entree = QStringLiteral("SRC\tSRC SARL"))
    {
        ProgressionCopie progression;
        ecran->reponds(1); // the confirmation
        ecran->reponds(1); // "Procédure terminée."
        return c.Valide(entree, false, progression);
    }

    QByteArray empreinteSource;
    // By default the login succeeds as master; a test lowers one of the two before it copies.
    bool loginAccepte = true;
    bool maitre = true;
    int connexions = 0;
};

TEST_F(CopieEntreSocietes, LesGenresEtLeursModesParMode)
{
    CopieDonnees standard(CopieStandard);
    ASSERT_TRUE(standard.Charge());
    QStringList textes;
    // The text of an element is the label padded with spaces, a tab, then the mode. Splitting at
    // the tab and trimming gives "Plan comptable=Remplacer".
    for (int i = 0; i < standard.elements().size(); ++i)
        textes << standard.texteElement(i).section(u'\t', 0, 0).trimmed() + u'=' + standard.texteElement(i).section(u'\t', 1);
    EXPECT_EQ(textes,
        (QStringList { "Plan comptable=Remplacer", "Pièces automatiques=Remplacer", "Paramétrage des éditions=Remplacer",
            "Export de données=Remplacer", "Préférences=Remplacer" }));
    EXPECT_EQ(standard.legende(), QStringLiteral("Copie de données (standard)"));
    standard.Decharge();
    // "COPDON" = "A" and a company with entries: the posts, chart and journals stay in "Ajouter".
    PutPref(QStringLiteral("COPDON"), QStringLiteral("A"));
    // One entry is enough to lock the first three kinds in "Ajouter".
    core::base().DbDossier.Execute(QStringLiteral("INSERT INTO Ecritures (Numero, Compte) VALUES (1, '401000')"));
    CopieDonnees dossier(CopieDossier);
    ASSERT_TRUE(dossier.Charge());
    QStringList modes;
    // A star marks a locked kind. The six kinds that follow the first three are also in "Ajouter",
    // from the preference, but without the lock, and the last one stays in "Remplacer".
    for (int i = 0; i < dossier.elements().size(); ++i)
        modes << dossier.texteElement(i).section(u'\t', 1) + (dossier.elements().at(i).verrouille ? "*" : "");
    EXPECT_EQ(modes,
        (QStringList { "Ajouter*", "Ajouter*", "Ajouter*", "Ajouter", "Ajouter", "Ajouter", "Ajouter", "Ajouter", "Ajouter",
            "Remplacer" }));
    // Index 1 is among the three locked kinds, so bascule returns false. Index 3 is in the same
    // mode without the lock and does switch.
    EXPECT_FALSE(dossier.bascule(1)) << "the chart cannot be switched";
    EXPECT_TRUE(dossier.bascule(3));
    EXPECT_TRUE(dossier.texteElement(3).endsWith(QStringLiteral("\tRemplacer")));
    // The first and the last label differ in length, so the tab is at the same position only if
    // both were padded to one width.
    EXPECT_EQ(dossier.texteElement(0).indexOf(u'\t'), dossier.texteElement(9).indexOf(u'\t')) << "labels padded alike";
    dossier.Decharge();
    EXPECT_EQ(nombre(QStringLiteral("123")), 0) << "the option is released";
}

struct CasEntree
{
    const char* nom;
    const char* entree;
    const char* code;
};
// googletest finds this function by the type of its argument and prints the name of the case in a
// failure, in place of the raw bytes of the struct.
void PrintTo(const CasEntree& c, std::ostream* os) { *os << c.nom; }
class CodeDeLaListe : public ::testing::TestWithParam<CasEntree>
{ };
TEST_P(CodeDeLaListe, JusquALaTabulation)
{
    // The code is what stands before the tab, without its padding: "XYZ     \tNom" gives "XYZ". An
    // entry with no tab is taken whole, and an empty one gives an empty code.
    EXPECT_EQ(CopieDonnees::CodeDeLEntree(QString::fromUtf8(GetParam().entree)), QString::fromUtf8(GetParam().code));
}
INSTANTIATE_TEST_SUITE_P(Entrees, CodeDeLaListe,
    ::testing::Values(CasEntree { "HuitCaracteres", "ABCDEFGH\tSociété", "ABCDEFGH" },
        CasEntree { "DeuxCaracteres", "AB\tBoulangerie Martin", "AB" }, CasEntree { "CodeAligne", "XYZ     \tNom", "XYZ" },
        CasEntree { "SansNom", "AB", "AB" }, CasEntree { "Vide", "", "" }),
    vztest::NomLisible());

TEST_F(CopieEntreSocietes, AjouterGardeLesComptesEtRemplacerPrendCeuxDeLaSource)
{
    CopieDonnees c(CopieDossier);
    ASSERT_TRUE(c.Charge());
    // Both kinds run in "Ajouter", and the journals rely on the chart: account 607000 of journal
    // AC reaches ABC only with the chart of this same copy.
    choisit(c, { { GenreCopie::PlanComptable, false }, { GenreCopie::Journaux, false } });
    EXPECT_EQ(copie(c), CopieDonnees::Issue::Terminee) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(connexions, 1);
    // 401000 keeps its name and its totals 7 and 3. 607000 is new to ABC and arrives with 0 where
    // the source has 900.
    EXPECT_EQ(lignes(QStringLiteral("SELECT Compte, Nom, DebitN, CreditN FROM PlanCP ORDER BY Compte")),
        (QStringList { "401000|Fournisseurs ABC|7|3", "607000|Achats|0|0" }))
        << "an account of the company is kept; the source's totals are never taken";
    // The 40 on BUREAU is dropped and the 60 on ATELIER is taken as it is: the share that remains
    // is not raised to 100.
    EXPECT_EQ(lignes(QStringLiteral("SELECT Compte, Code, Pourcent FROM PlanAna")), QStringList { "607000|ATELIER|60" })
        << "the split on the posts the company has";
    // cmpt1 is kept because 607000 is now in the chart of ABC. CmptAtt is emptied because 471000
    // is not. The total 1200 and the number 57 both become 0 in the new journal.
    EXPECT_EQ(lignes(QStringLiteral("SELECT Code, Nom, cmpt1, CmptAtt, TotDebN, NumPiece FROM Journaux")),
        QStringList { "AC|Achats source|607000||0|0" })
        << "an account the company lacks is left empty; totals and numbering stay the company's";
    // "Remplacer": the company's account takes the source's name, not its totals.
    CopieDonnees r(CopieDossier);
    ASSERT_TRUE(r.Charge());
    choisit(r, { { GenreCopie::PlanComptable, true } });
    EXPECT_EQ(copie(r), CopieDonnees::Issue::Terminee) << textesBoites().join(u'|').toStdString();
    // The name now comes from the source while the debit is still 7, not 500: replacing an account
    // changes its description and leaves its amounts.
    EXPECT_EQ(lignes(QStringLiteral("SELECT Compte, Nom, DebitN FROM PlanCP WHERE Compte = '401000'")),
        QStringList { "401000|Fournisseurs source|7" });
    // Checked after both copies, so it covers "Ajouter" and "Remplacer" alike.
    EXPECT_EQ(empreinte(), empreinteSource) << "nothing of the source is written";
    EXPECT_TRUE(ecran->inattendues() == 0);
}

TEST_F(CopieEntreSocietes, SansConnexionRienNEstCopie)
{
    loginAccepte = false;
    CopieDonnees c(CopieDossier);
    ASSERT_TRUE(c.Charge());
    // No call to choisit here, so the selection is the one Charge made. The refused login ends the
    // whole copy, and the two checks below find the chart and the users of ABC as SetUp left them.
    EXPECT_EQ(copie(c), CopieDonnees::Issue::Refusee);
    EXPECT_EQ(lignes(QStringLiteral("SELECT Compte FROM PlanCP")), QStringList { "401000" });
    EXPECT_TRUE(lignes(QStringLiteral("SELECT Nom FROM SysUtil")).isEmpty());
}

TEST_F(CopieEntreSocietes, LesDroitsDemandentLeMaitreDeLaSourceEtLaCopieContinue)
{
    maitre = false;
    CopieDonnees c(CopieDossier);
    ASSERT_TRUE(c.Charge());
    // The rights come with a second kind on purpose: the preferences show whether the copy goes on
    // after the refusal.
    choisit(c, { { GenreCopie::Droits, false }, { GenreCopie::Preferences, true } });
    ecran->reponds(1); // "Copie refusée"
    // The issue is still Terminee: refused rights cost that kind alone, unlike a refused login,
    // which gives Refusee.
    EXPECT_EQ(copie(c), CopieDonnees::Issue::Terminee) << textesBoites().join(u'|').toStdString();
    EXPECT_TRUE(textesBoites().contains(QStringLiteral("Vous n'avez pas les droits nécessaires\n pour copier la gestion des droits.")))
        << textesBoites().join(u'|').toStdString();
    EXPECT_TRUE(lignes(QStringLiteral("SELECT Nom FROM SysUtil")).isEmpty());
    EXPECT_EQ(contenu(donnees() + QStringLiteral("/ABC/StePref.Dat")), QByteArray("[COPDON|;]A\r\n")) << "the next kind ran";
    // The master copies them.
    maitre = true;
    // The login answers as master from here on, and the user MARIE of the source, left out before,
    // is now copied.
    CopieDonnees m(CopieDossier);
    ASSERT_TRUE(m.Charge());
    choisit(m, { { GenreCopie::Droits, false } });
    EXPECT_EQ(copie(m), CopieDonnees::Issue::Terminee) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(lignes(QStringLiteral("SELECT Nom FROM SysUtil")), QStringList { "MARIE" });
}

TEST_F(CopieEntreSocietes, LesControlesAvantLaCopie)
{
    ProgressionCopie progression;
    CopieDonnees c(CopieDossier);
    ASSERT_TRUE(c.Charge());
    // With an empty entry, the second argument decides the message: true gives "Aucun dossier à
    // copier n'a été trouvé". The next call passes false with an entry that begins with the tab,
    // so its code is empty and a company has to be chosen.
    EXPECT_EQ(c.Valide(QString(), true, progression), CopieDonnees::Issue::Refusee);
    EXPECT_EQ(c.Valide(QStringLiteral("\tsans code"), false, progression), CopieDonnees::Issue::Refusee);
    choisit(c, {});
    // The entry is valid this time, and the empty selection stops the copy before the
    // confirmation.
    EXPECT_EQ(c.Valide(QStringLiteral("SRC\tSRC SARL"), false, progression), CopieDonnees::Issue::SansSelection);
    choisit(c, { { GenreCopie::PlanComptable, false } });
    // The confirmation comes before the check that the company still exists, so it needs an answer
    // even for DISPARU, which has no folder.
    ecran->reponds(1);
    EXPECT_EQ(c.Valide(QStringLiteral("DISPARU\tParti"), false, progression), CopieDonnees::Issue::Refusee);
    ecran->reponds(2); // "Non" to the confirmation
    EXPECT_EQ(c.Valide(QStringLiteral("SRC\tSRC SARL"), false, progression), CopieDonnees::Issue::Refusee);
    // The texts pile up over the whole test, so this one comparison checks each message and also
    // the order of the controls.
    EXPECT_EQ(textesBoites(),
        (QStringList { "Aucun dossier à copier n'a été trouvé", "Sélectionnez un dossier émetteur",
            "Vous devez sélectionner au moins une table !",
            "Confirmez-vous la copie des données du dossier DISPARU\n sur le dossier courant ABC ?",
            "Le dossier DISPARU a été supprimé !",
            "Confirmez-vous la copie des données du dossier SRC\n sur le dossier courant ABC ?" }));
    // None of the five attempts reached the login, including the two that got as far as the
    // confirmation.
    EXPECT_EQ(connexions, 0);
}

TEST_F(CopieEntreSocietes, LesPreferencesStandardRamenentLesValeursParDefaut)
{
    ecrit(donnees() + QStringLiteral("/ABC/StePref.Dat"), "[COPDON|;]R\r\n");
    // An empty database is enough, since the preferences are the only kind selected below.
    dao::DBEngine().CreateDatabase(donnees() + QStringLiteral("/STANDARD.MDB")).Close();
    CopieDonnees c(CopieStandard);
    ASSERT_TRUE(c.Charge());
    choisit(c, { { GenreCopie::Preferences, true } });
    // The standard copy runs with an empty entry, which the copy from a company refuses.
    EXPECT_EQ(copie(c, QString()), CopieDonnees::Issue::Terminee);
    // The defaults are brought back by removing the file: the "R" written above is gone with it
    // and nothing is put in its place.
    EXPECT_FALSE(QFileInfo::exists(donnees() + QStringLiteral("/ABC/StePref.Dat")));
}

TEST_F(CopieEntreSocietes, UnePieceAutomatiqueVientAvecSonJournalEtSesLignes)
{
    // LOYER goes to journal AC, which SRC has. PAIE goes to PA, which is in neither company. The
    // second line of LOYER names account 613200 and post BUREAU, both unknown to ABC.
    sql(QStringLiteral("SRC"), {
        "INSERT INTO PieceE (Code, Nom, Journal) VALUES ('LOYER', 'Loyer mensuel', 'AC')",
        "INSERT INTO PieceE (Code, Nom, Journal) VALUES ('PAIE', 'Paie', 'PA')",
        "INSERT INTO PieceL (Code, Lig, Compte, Poste) VALUES ('LOYER', 1, '607000', 'ATELIER')",
        "INSERT INTO PieceL (Code, Lig, Compte, Poste) VALUES ('LOYER', 2, '613200', 'BUREAU')",
        "INSERT INTO PieceL (Code, Lig, Compte, Poste) VALUES ('PAIE', 1, '641000', '')",
    });
    CopieDonnees c(CopieDossier);
    ASSERT_TRUE(c.Charge());
    // The chart and the journals are copied in the same run because the voucher depends on them:
    // without AC in ABC, LOYER would stay out like PAIE.
    choisit(c, { { GenreCopie::PlanComptable, false }, { GenreCopie::Journaux, false }, { GenreCopie::PiecesAutomatiques, false } });
    EXPECT_EQ(copie(c), CopieDonnees::Issue::Terminee) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(lignes(QStringLiteral("SELECT Code, Journal FROM PieceE")), QStringList { "LOYER|AC" })
        << "a voucher whose journal the company lacks stays out";
    EXPECT_EQ(lignes(QStringLiteral("SELECT Code, Lig, Compte, Poste FROM PieceL ORDER BY Lig")),
        (QStringList { "LOYER|1|607000|ATELIER", "LOYER|2||" }))
        << "an account or a post the company lacks is left empty";
}

TEST_F(CopieEntreSocietes, RemplacerLePlanApresDesEcrituresDevientAjouterSurOui)
{
    // Entries typed on another window after the copy window was loaded.
    core::base().DbDossier.Execute(QStringLiteral("INSERT INTO Ecritures (Numero, Compte) VALUES (1, '401000')"));
    // The entry is already there when this object loads, so the chart comes locked in "Ajouter".
    CopieDonnees apres(CopieDossier);
    ASSERT_TRUE(apres.Charge());
    // Lifting the lock lets choisit put the chart in "Remplacer", the state of a window that was
    // loaded before the entry was typed.
    apres.elements()[1].verrouille = false; // as loaded before the entries
    choisit(apres, { { GenreCopie::PlanComptable, true } });
    ecran->reponds(1); // the confirmation
    ecran->reponds(1); // "Oui": add instead
    ecran->reponds(1); // "Procédure terminée."
    ProgressionCopie progression;
    // Valide is called directly because copie() queues only two answers and this path opens three
    // boxes. Valide looks for entries again at this point and does not rely on the lock set by
    // Charge.
    EXPECT_EQ(apres.Valide(QStringLiteral("SRC\tSRC SARL"), false, progression), CopieDonnees::Issue::Terminee);
    EXPECT_TRUE(textesBoites().contains(QStringLiteral("Vous ne pouvez pas réaliser un remplacement\ndes comptes lorsque des "
                                                       "écritures ont été saisies.\n\nSouhaitez-vous rajouter ces informations ?")))
        << textesBoites().join(u'|').toStdString();
    // 401000 still has the name given by ABC, which shows that the kind really ran in "Ajouter"
    // after the "Oui".
    EXPECT_EQ(lignes(QStringLiteral("SELECT Compte, Nom FROM PlanCP ORDER BY Compte")),
        (QStringList { "401000|Fournisseurs ABC", "607000|Achats" }))
        << "added, the company's account kept";
}

} // namespace
