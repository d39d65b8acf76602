// The journal object: loading and defaults, the type and its advised roots, the roots check, the
// checks before writing, the update, the dates open for entry and the entry-field check.

#include "tests/server/societe_serveur.h"

#include "server/clsana.h"
#include "server/clsjournal.h"
#include "tests/support/noms.h"

namespace {

using server::ClsJournal;
using vb::Variant;

// Two contrasting journals: AC has totals and a piece number but no closing date, while BQ has a
// treasury account, a closing at 31 March 2007 and a bank card. Many expected values below come
// straight from these rows.
class Journal : public SocieteServeur
{
protected:
    void SetUp() override
    {
        SocieteServeur::SetUp();
        journal(QStringLiteral("AC"), QStringLiteral("A"), QStringLiteral("TotDebN, TotCredN1, NumPiece"),
            QStringLiteral("120, 30, 'A0012'"));
        // Dates between # signs are read month first, whatever the computer's regional settings.
        journal(QStringLiteral("BQ"), QStringLiteral("T"), QStringLiteral("cmptsold, DernMoisClot"),
            QStringLiteral("'512000', #03/31/2007#"));
        execute(QStringLiteral(
            "INSERT INTO JournauxEtebac (Code, Mouvement, Carte) VALUES ('BQ', 'REL', 'R   0120X')"));
    }
};

TEST_F(Journal, ChargeAvecSesTotauxEtSaCarteEtebac)
{
    ClsJournal j;
    ASSERT_TRUE(j.Init(QStringLiteral("AC")));
    EXPECT_EQ(j.vDebit(0), vb::Currency::fromDouble(120));
    // Index 0 reads the N column and index 2 the N1 column: the fixture stored 120 in TotDebN and
    // 30 in TotCredN1.
    EXPECT_EQ(j.vCredit(2), vb::Currency::fromDouble(30));
    EXPECT_EQ(j.vNumPiece(), QStringLiteral("A0012"));
    ASSERT_TRUE(j.Init(QStringLiteral("BQ")));
    EXPECT_EQ(j.vCmpts(), QStringLiteral("512000"));
    EXPECT_EQ(j.vEteMvt(1), QStringLiteral("REL"));
    EXPECT_EQ(j.vEteCarte(1), QStringLiteral("R   0120X"));
}

// An unreadable field leaves the rest of the journal to load: its totals and its bank card are
// not those of the journal loaded before.
TEST_F(Journal, UnChampIllisibleLaisseLaSuiteDuJournalSeCharger)
{
    execute(QStringLiteral("UPDATE Journaux SET Flcaisse = 'illisible' WHERE Code = 'BQ'"));
    ClsJournal j;
    // AC is loaded first on purpose: if the load of BQ stopped at the bad field, AC's 120 and
    // A0012 would still show in the object.
    ASSERT_TRUE(j.Init(QStringLiteral("AC")));
    // False here does not mean that nothing was loaded: the error is reported, yet the fields
    // checked below are those of BQ.
    EXPECT_FALSE(j.Init(QStringLiteral("BQ")));
    EXPECT_TRUE(j.VErreur().startsWith(QStringLiteral("ClsJou (Init)"))) << j.VErreur().toStdString();
    EXPECT_EQ(j.vCmpts(), QStringLiteral("512000"));
    EXPECT_EQ(j.vDebit(0), vb::Currency());
    EXPECT_EQ(j.vNumPiece(), QString());
    EXPECT_EQ(j.vEteCarte(1), QStringLiteral("R   0120X"));
}

// The company closed and opened again, as a backup does: a journal loads from the new connection.
// The shared cursors stayed on the closed one and every record object then failed with 3420.
TEST_F(Journal, SeChargeApresLaFermetureEtLaReouvertureDeLaSociete)
{
    // This object is loaded before the closing and used again at the end, so the test covers an
    // object that lived through the change of connection as well as a new one.
    ClsJournal avant;
    ASSERT_TRUE(avant.Init(QStringLiteral("BQ")));
    core::FermeBase(core::base().DbDossier);
    // The new connection must take the place of the closed one in core::base(), where the shared
    // code looks for the company's database.
    core::base().DbDossier = dao::DBEngine().OpenDatabase(base());
    ClsJournal apres;
    ASSERT_TRUE(apres.Init(QStringLiteral("AC"))) << ecran->boites().size();
    EXPECT_EQ(apres.vType(), QStringLiteral("A"));
    EXPECT_TRUE(avant.Init(QStringLiteral("BQ")));
}

TEST_F(Journal, NouveauJournalPrendSesPreferences)
{
    // The preferences are stored before Init, which copies them into the new journal: J10 comes
    // back through vCmptAtt and JD1 through vNumauto.
    company::PutPref(QStringLiteral("J10"), QStringLiteral("471000"));
    company::PutPref(QStringLiteral("JD1"), QStringLiteral("S"));
    ClsJournal j;
    QString code;
    // The code is passed by reference and empty. The journals AC and BQ already stored do not move
    // the numbering, which starts at 00001.
    ASSERT_TRUE(j.Init(code, server::ModeCodeLibre));
    EXPECT_EQ(code, QStringLiteral("00001")) << "the next free code is written back";
    EXPECT_EQ(j.vType(), QStringLiteral("D"));
    EXPECT_EQ(j.vCmptAtt(), QStringLiteral("471000"));
    EXPECT_EQ(j.vNumauto(), QStringLiteral("S"));
    EXPECT_EQ(j.vModeRapp(), QStringLiteral("C"));
}

TEST_F(Journal, TypeInconnuDevientDiversEtNouveauTypeSesRacines)
{
    ClsJournal j;
    j.Init(QStringLiteral("NV"), server::ModeCreation);
    QString type = QStringLiteral("X");
    // setType takes its argument by reference and corrects it: the unknown X comes back as D, so
    // the caller's variable agrees with the object.
    j.setType(type);
    EXPECT_EQ(type, QStringLiteral("D"));
    type = QStringLiteral("V");
    j.setType(type);
    EXPECT_EQ(j.vRacines(), QStringLiteral("41,4457,471,7")) << "a new journal takes them without a question";
    EXPECT_EQ(ecran->boites().size(), 0);
}

TEST_F(Journal, ChangerLeTypeDUnJournalExistantDemande)
{
    ClsJournal j;
    j.Init(QStringLiteral("AC"));
    // The answer is queued before setType, which opens the question itself and needs the reply at
    // once.
    ecran->reponds(QStringLiteral("Non"));
    QString type = QStringLiteral("V");
    j.setType(type);
    // The answer decides only about the roots: the type changes to V even after "Non". The roots
    // stay empty because the fixture gave AC none.
    EXPECT_EQ(j.vType(), QStringLiteral("V"));
    EXPECT_EQ(j.vRacines(), QString()) << "'Non' keeps the old roots";
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Définition des racines pour le type 'V'"));
}

// One roots check: the list typed in, the account already held by the journal (empty for none),
// the expected verdict and the exact error text, empty when the list is accepted.
struct CasRacines
{
    const char* nom;
    const char* racines;
    const char* compte;
    bool valide;
    const char* erreur;
};

void PrintTo(const CasRacines& c, std::ostream* os)
{
    *os << c.nom;
}

// SocieteServeur already brings the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring that base a second time.
class Racines : public SocieteServeur, public ::testing::WithParamInterface<CasRacines>
{
};

TEST_P(Racines, Controle)
{
    const CasRacines& cas = GetParam();
    ClsJournal j;
    j.Init(QStringLiteral("NV"), server::ModeCreation);
    j.SetMessage(false);
    // The account is set before the roots, because setRacines compares the two: 512000 begins with
    // neither 401 nor 4457 and is refused.
    j.setCmpt(1, QString::fromUtf8(cas.compte));
    QString racines = QString::fromUtf8(cas.racines);
    EXPECT_EQ(j.setRacines(racines), cas.valide);
    EXPECT_EQ(j.VErreur(), QString::fromUtf8(cas.erreur));
}

// The limits of a root: its first two characters must be digits, so "4a" fails; nine characters at
// most, so the ten of 4110000000 fail; a final "c" is allowed and does not stop 411000 from
// matching 411. A line break separates roots as a comma does.
const CasRacines kRacines[] = {
    { "CompteHorsRacines", "401,4457", "512000", false,
        "Le compte 512000 ne correspond pas aux racines autorisées :@401,4457" },
    { "SecondCaractereNonNumerique", "4a", "", false,
        "Racine incorrecte 4a.@Caractère non autorisé : 'a'@Les 2 premiers caractères de la@ racine doivent "
        "être numériques." },
    { "SensCreditEnFin", "411c", "411000", true, "" },
    { "DixCaracteres", "4110000000", "", false,
        "Racine incorrecte 4110000000.@Vous devez saisir la racine du compte@ sur 9 caractères maximum." },
    { "DeuxLignes", "401\r\n411", "", true, "" },
};
INSTANTIATE_TEST_SUITE_P(Journal, Racines, ::testing::ValuesIn(kRacines), vztest::NomLisible());

TEST_F(Journal, RacinesSurDeuxLignesDeviennentUneListe)
{
    ClsJournal j;
    j.Init(QStringLiteral("NV"), server::ModeCreation);
    QString racines = QStringLiteral("401\r\n411");
    ASSERT_TRUE(j.setRacines(racines));
    EXPECT_EQ(j.vRacines(), QStringLiteral("401,411"));
    // The caller's string is rewritten too, with the line break turned into a comma, so a field
    // showing it can display what the object holds.
    EXPECT_EQ(racines, QStringLiteral("401,411"));
}

TEST_F(Journal, TresorerieSansCompteRefusee)
{
    ClsJournal j;
    j.Init(QStringLiteral("B2"), server::ModeCreation);
    j.SetMessage(false);
    j.setNom(QStringLiteral("Banque 2"));
    QString type = QStringLiteral("T");
    j.setType(type);
    // The name is filled in, so the missing treasury account is the only reason left for refusing
    // a journal of type T.
    EXPECT_EQ(j.Maj(), server::MajRefusee);
    EXPECT_EQ(
        j.VErreur(), QStringLiteral("Veuillez renseigner le compte de trésorerie associé à ce journal."));
}

TEST_F(Journal, CreationPuisCodeExistant)
{
    ClsJournal j;
    j.Init(QStringLiteral("VT"), server::ModeCreation);
    j.setNom(QStringLiteral("Ventes"));
    QString type = QStringLiteral("V");
    j.setType(type);
    EXPECT_EQ(j.Maj(), server::MajEcriteListe) << qPrintable(j.VErreur());
    EXPECT_EQ(
        valeur(QStringLiteral("SELECT Racines FROM Journaux WHERE Code = 'VT'")), Variant("41,4457,471,7"));
    ClsJournal autre;
    autre.Init(QStringLiteral("VT"), server::ModeCreation);
    autre.SetMessage(false);
    autre.setNom(QStringLiteral("Doublon"));
    // An existing code is refused by Maj when the journal is written, even though the second
    // object was also opened in creation mode.
    EXPECT_EQ(autre.Maj(), server::MajRefusee);
    EXPECT_EQ(autre.VErreur(), QStringLiteral("Le journal VT existe déjà."));
}

TEST_F(Journal, SuppressionDUnJournalMouvemente)
{
    // Date is a reserved word of the SQL engine, hence the brackets. The entry falls on 1 June
    // 2007, inside the first fiscal year, which is the one the refusal names.
    execute(QStringLiteral("INSERT INTO Ecritures (Piece, Journal, [Date], Compte, Montant, Sens) VALUES (1, "
                           "'AC', #06/01/2007#, '601', 10, 1)"));
    ClsJournal j;
    j.SetMessage(false);
    EXPECT_FALSE(j.Supprime(QStringLiteral("AC")));
    EXPECT_EQ(j.VErreur(),
        QStringLiteral("Vous ne pouvez pas supprimer ce journal car@il est mouvementé sur l'exercice N."));
    EXPECT_TRUE(j.Supprime(QStringLiteral("BQ")));
    // Deleting BQ, which has no entries, takes its bank-card row along. That was the table's only
    // row, so none must be left.
    EXPECT_EQ(nombre(QStringLiteral("JournauxEtebac")), 0);
}

// ---------------------------------------------------------------------------------------------
// Dates open for entry: fiscal years 01/01/2007 to 31/12/2008, BQ closed at 31/03/2007.

struct CasDate
{
    const char* nom;
    int jour, mois, annee;
    int jourAttendu, moisAttendu, anneeAttendue; // 0: Empty
};

void PrintTo(const CasDate& c, std::ostream* os)
{
    *os << c.nom;
}

// Built on Journal and not on the bare company, because each case needs BQ with its closing date.
class DatesSaisissables : public Journal, public ::testing::WithParamInterface<CasDate>
{
};

TEST_P(DatesSaisissables, PremiereDateOuverte)
{
    const CasDate& cas = GetParam();
    ClsJournal j;
    ASSERT_TRUE(j.Init(QStringLiteral("BQ")));
    Variant d = Variant(vb::DateSerial(cas.annee, cas.mois, cas.jour));
    const Variant r = j.DateSaisissable(d);
    // Both dates are compared as serial numbers, which leaves display formats out of the test.
    EXPECT_EQ(vb::CDbl(r), vb::DateSerial(cas.anneeAttendue, cas.moisAttendu, cas.jourAttendu).serie);
}

// BQ is closed at 31/03/2007, so its first open day is 01/04/2007. Dates before it, even before
// the fiscal years (01/05/2006), move up to that day and not to 01/01/2007. An open date stays as
// it is, and one past the years (15/02/2009) falls back to their last day, 31/12/2008.
const CasDate kDates[] = {
    { "AvantLaCloture", 15, 2, 2007, 1, 4, 2007 },
    { "ApresLaCloture", 15, 6, 2007, 15, 6, 2007 },
    { "AvantLesExercices", 1, 5, 2006, 1, 4, 2007 },
    { "ApresLesExercices", 15, 2, 2009, 31, 12, 2008 },
};
INSTANTIATE_TEST_SUITE_P(Journal, DatesSaisissables, ::testing::ValuesIn(kDates), vztest::NomLisible());

TEST_F(Journal, JournalClotureEnFinDExercicesNOffreAucuneDate)
{
    // Closed on the last day of the fiscal years, the journal has its next open day on 01/01/2009,
    // outside them: both the date and the period come back Empty.
    execute(QStringLiteral("UPDATE Journaux SET DernMoisClot = #12/31/2008# WHERE Code = 'BQ'"));
    ClsJournal j;
    ASSERT_TRUE(j.Init(QStringLiteral("BQ")));
    Variant d = Variant(vb::DateSerial(2008, 6, 1));
    EXPECT_TRUE(j.DateSaisissable(d).isEmpty());
    Variant d1, d2;
    j.PerSaisissable(d1, d2);
    EXPECT_TRUE(d1.isEmpty() && d2.isEmpty());
    QString code = QStringLiteral("BQ");
    EXPECT_FALSE(j.InitIdSaisi(code)) << "without a date: the end of the fiscal years";
}

TEST_F(Journal, PeriodeDUnJournalJamaisClotureEstToutLExercice)
{
    ClsJournal j;
    ASSERT_TRUE(j.Init(QStringLiteral("AC")));
    Variant d1, d2;
    // AC has no closing date, so nothing shortens the period: it runs over both fiscal years, from
    // the first day of 2007 to the last of 2008.
    j.PerSaisissable(d1, d2);
    EXPECT_EQ(vb::CDbl(d1), vb::DateSerial(2007, 1, 1).serie);
    EXPECT_EQ(vb::CDbl(d2), vb::DateSerial(2008, 12, 31).serie);
}

TEST_F(Journal, SaisieRefuseeLeJourDeLaCloture)
{
    ClsJournal j;
    QString code = QStringLiteral("BQ");
    // The closing day itself counts as closed: 31/03/2007 is refused and 01/04/2007, tried next,
    // is accepted.
    Variant jour = Variant(vb::DateSerial(2007, 3, 31));
    EXPECT_FALSE(j.InitIdSaisi(code, &jour));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).texte,
        QStringLiteral("Le journal est clôturé au 31/03/07\nVeuillez saisir un autre journal."));
    EXPECT_EQ(j.vNom(), QString());
    jour = Variant(vb::DateSerial(2007, 4, 1));
    EXPECT_TRUE(j.InitIdSaisi(code, &jour));
    // The third argument demands a journal type. The date is open, so only the difference between
    // A and T causes this refusal.
    EXPECT_FALSE(j.InitIdSaisi(code, &jour, QStringLiteral("A")));
    EXPECT_EQ(ecran->boites().last().texte,
        QStringLiteral("Le journal doit être de type A\nVous avez saisi un journal de type T"));
}

TEST_F(Journal, FermetureVideStockeNull)
{
    ClsJournal j;
    j.Init(QStringLiteral("BQ"));
    ASSERT_FALSE(j.modifie());
    j.setMoisClot(Variant(vb::DateSerial(2007, 3, 31)));
    EXPECT_FALSE(j.modifie()) << "the same date changes nothing";
    // An empty string clears the closing date. It is kept as Null, not as empty text, and counts
    // as a change, unlike the identical date above.
    j.setMoisClot(Variant(QString()));
    EXPECT_TRUE(j.vMoisClot().isNull());
    EXPECT_TRUE(j.modifie());
}

// ---------------------------------------------------------------------------------------------
// Analytic posts

TEST_F(Journal, PosteAnalytique)
{
    execute(QStringLiteral("INSERT INTO PosteAna (Code, Nom) VALUES ('P0001', 'Atelier')"));
    server::ClsAna p;
    QString code;
    // An empty code asks for the next free number, ten digits long, written back into the
    // variable. The existing P0001 does not affect it.
    EXPECT_TRUE(p.Lit(code));
    EXPECT_EQ(code, QStringLiteral("0000000001"));
    QString absent = QStringLiteral("ZZ");
    EXPECT_TRUE(p.Lit(absent)) << "true whether or not the post exists";
    EXPECT_EQ(p.vNom(), QString());
    p.SetMessage(false);
    // The absent ZZ was accepted by Lit but has no name, so the write is refused until setNom
    // fills it in. The table then holds P0001 and ZZ; the number 0000000001 was proposed but never
    // written.
    EXPECT_EQ(p.Maj(), server::MajRefusee);
    EXPECT_EQ(p.VErreur(), QStringLiteral("Veuillez renseigner la désignation."));
    p.setNom(QStringLiteral("Magasin"));
    EXPECT_EQ(p.Maj(), server::MajEcriteListe);
    EXPECT_EQ(nombre(QStringLiteral("PosteAna")), 2);
    server::ClsAna q;
    q.SetMessage(false);
    QString inconnu = QStringLiteral("P9");
    EXPECT_FALSE(q.InitIdSaisi(inconnu, true));
    EXPECT_EQ(ecran->boites().last().texte, QStringLiteral("Le poste 'P9' n'existe pas."))
        << "shown even when silent";
}

// The analytic post's class initialisation traps its errors, except in debug mode where they
// reach the caller.
TEST_F(Journal, LesErreursDInitialisationDUnPosteRemontentEnModeDebug)
{
    // The shared recordsets are closed first, as the engine does not drop a table that is still
    // open.
    server::FermeTablesGlobales();
    execute(QStringLiteral("DROP TABLE PosteAna"));
    {
        server::ClsAna p;
        p.SetMessage(false);
        EXPECT_FALSE(p.ClasseInit());
        EXPECT_TRUE(p.VErreur().startsWith(QStringLiteral("ClsAna (ClasseInit)")))
            << p.VErreur().toStdString();
    }
    // Closed again so that the second attempt, in debug mode, does not start from anything the
    // first one left open.
    server::FermeTablesGlobales();
    core::programme().ModeDebug = true;
    server::ClsAna p;
    // The same failure as above now reaches the caller, and the class must not count as
    // initialised afterwards.
    EXPECT_THROW(p.ClasseInit(), vb::Erreur);
    EXPECT_FALSE(p.IsClasseInitialisee());
    // The flag is shared by the whole process. The checks above are EXPECT and not ASSERT, so a
    // failure still lets this line put it back.
    core::programme().ModeDebug = false;
}

} // namespace
