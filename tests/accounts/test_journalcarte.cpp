// What the journal card decides over the journals' controller: the type rules (treasury tab,
// treasury account and numbering from the preferences), the cash-journal rule and its search,
// the first free code, the checks of Valider, and the reservation of a new code across two
// workstations.

#include "accounts/affichage.h"
#include "accounts/journalcarte.h"
#include "company/preferences.h"
#include "server/clsjournal.h"
#include "server/serveur.h"
#include "tests/accounts/societe_comptes.h"

#include <gtest/gtest.h>

using namespace accounts;

namespace {

// The fixture puts a journal card over a controller opened in creation, with no window involved.
// Tests change the record through j(), let the card apply its rules with ChangeType or
// ReserveCode, then call Valide and look at the refusal returned, the messages, the Journaux table
// and the reservations seen from the other workstation.
class CarteJournalTest : public SocieteComptes
{
protected:
    void SetUp() override
    {
        SocieteComptes::SetUp();
        // J11 supplies the default treasury account; JA1 and JT1 supply the numbering of new
        // journals of types A and T. The tests below rely on these three values.
        company::PutPref(QStringLiteral("J11"), QStringLiteral("512000"));
        company::PutPref(QStringLiteral("JA1"), QStringLiteral("S"));
        company::PutPref(QStringLiteral("JT1"), QStringLiteral("A"));
        // The card is built on this controller, so a failed opening stops the set-up before the
        // card exists.
        ASSERT_TRUE(controleur.InitAff(QString(), ModeCreation));
        carte = std::make_unique<CarteJournal>(controleur);
    }
    void TearDown() override
    {
        // The card is destroyed while the controller and the company set up by the base are still
        // there.
        carte.reset();
        SocieteComptes::TearDown();
    }
    // Writes the row straight into the table, so neither the card's checks nor its reservations
    // come into play.
    void journal(const QString& code, const QString& type = QStringLiteral("D"))
    {
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type) VALUES ('%1', 'Journal %1', '%2')").arg(code, type));
    }
    // This is the card's own record: what a test sets here is what Valide checks and writes.
    server::ClsJournal& j() { return carte->journal(); }

    // Declared before carte, so that it is built first and destroyed last.
    ClsAffJournal controleur;
    std::unique_ptr<CarteJournal> carte;
};

TEST_F(CarteJournalTest, UnNouveauJournalPrendLaNumerotationDeSonTypeEtLeCompteDeTresorerieJ11)
{
    CarteJournal::Type t = carte->ChangeType(QStringLiteral("A"), ModeCreation);
    EXPECT_FALSE(t.tresorerie);
    EXPECT_EQ(t.numerotation, QStringLiteral("S"));
    EXPECT_TRUE(t.compteTresorerie.isEmpty());

    t = carte->ChangeType(QStringLiteral("T"), ModeCreation);
    EXPECT_TRUE(t.tresorerie);
    EXPECT_EQ(t.compteTresorerie, QStringLiteral("512000"));
    // The default goes into the record itself and not only into the returned description.
    EXPECT_EQ(j().vCmpts(), QStringLiteral("512000"));
    EXPECT_EQ(j().vNumauto(), QStringLiteral("A"));

    // A treasury account already given stays; another type drops it.
    j().setCmpts(QStringLiteral("514000"));
    // J11 only fills an empty account: 514000 is kept although the preference says 512000.
    EXPECT_EQ(carte->ChangeType(QStringLiteral("T"), ModeCreation).compteTresorerie, QStringLiteral("514000"));
    // Leaving the treasury type empties the account even on an existing journal.
    t = carte->ChangeType(QStringLiteral("V"), ModeModification);
    EXPECT_TRUE(t.compteTresorerie.isEmpty());
    EXPECT_TRUE(j().vCmpts().isEmpty());
    EXPECT_TRUE(t.numerotation.isEmpty()) << "an existing journal keeps its numbering";
}

TEST_F(CarteJournalTest, LesPreferencesNeSAppliquentQuAUnCodeDonne)
{
    company::PutPref(QStringLiteral("J10"), QStringLiteral("471000"));
    CarteJournal::Preferences p;
    // Without a code the call answers false and the waiting account stays empty, although J10 is
    // set.
    EXPECT_FALSE(CarteJournal::InitPreferences(QString(), QStringLiteral("A"), p));
    EXPECT_TRUE(p.compteAttente.isEmpty());
    ASSERT_TRUE(CarteJournal::InitPreferences(QStringLiteral("AC"), QStringLiteral("A"), p));
    // The numbering follows the type passed as second argument: type A reads JA1, hence S.
    EXPECT_EQ(p.numerotation, QStringLiteral("S"));
    EXPECT_EQ(p.compteAttente, QStringLiteral("471000"));
}

// One state of the cash box with the treasury account typed so far, then what must follow: the
// account kept or emptied, the roots offered for the search, and the filter built from those
// roots.
struct CasCaisse
{
    const char* nom;
    bool caisse;
    const char* compte;
    const char* garde;
    const char* racines;
    const char* filtre;
};

class CaisseTest : public ::testing::TestWithParam<CasCaisse>
{
};

TEST_P(CaisseTest, LeJournalDeCaisseNeGardeQuUnCompteDeCaisse)
{
    const CasCaisse& c = GetParam();
    const CarteJournal::Caisse r = CarteJournal::BasculeCaisse(c.caisse, QString::fromLatin1(c.compte));
    EXPECT_EQ(r.compteTresorerie, QString::fromLatin1(c.garde));
    EXPECT_EQ(r.racinesCompte, QString::fromLatin1(c.racines));
    // The bank fields and the cash box exclude each other: ticking it closes these fields and asks
    // for them to be emptied.
    EXPECT_EQ(r.champsBanque, !c.caisse);
    EXPECT_EQ(r.videBanque, c.caisse);
    // The filter is built from the roots just returned: the single root 53 gives 53*, while the
    // list of the other roots is widened to 5*.
    EXPECT_EQ(CarteJournal::FiltreCompteTresorerie(r.racinesCompte), QString::fromLatin1(c.filtre));
}

// 512000 does not start with 53, so ticking the box empties it. 530000 is emptied the other way
// round, because 53 is the one root missing from 50 to 59 once the box is unticked.
INSTANTIATE_TEST_SUITE_P(Cas, CaisseTest,
    ::testing::Values(CasCaisse { "CocheeSurUnCompteDeBanque", true, "512000", "", "53;R;F", "Plancp.Compte like '53*'" },
        CasCaisse { "CocheeSurUnCompteDeCaisse", true, "530000", "530000", "53;R;F", "Plancp.Compte like '53*'" },
        CasCaisse { "DecocheeSurUnCompteDeCaisse", false, "530000", "", "50;51;52;54;55;56;57;58;59;R;F",
            "Plancp.Compte like '5*'" },
        CasCaisse { "DecocheeSurUnCompteDeBanque", false, "512000", "512000", "50;51;52;54;55;56;57;58;59;R;F",
            "Plancp.Compte like '5*'" }),
    [](const ::testing::TestParamInfo<CasCaisse>& i) { return std::string(i.param.nom); });

TEST_F(CarteJournalTest, F11DonneLePremierCodeLibreEtF5LesRacinesDuType)
{
    journal(QStringLiteral("J01"));
    journal(QStringLiteral("J02"));
    // The exact code is left open; the test only requires one that is not empty and that no
    // journal uses.
    const QString code = carte->PremierCodeLibre();
    EXPECT_FALSE(code.isEmpty());
    EXPECT_NE(code, QStringLiteral("J01"));
    EXPECT_NE(code, QStringLiteral("J02"));
    // The helper takes the text that follows FROM, so a condition can be added to the table name.
    EXPECT_EQ(nombre(QStringLiteral("Journaux WHERE Code = '") + code + u'\''), 0);

    // The default roots depend on the journal's type, so it is set before they are asked for.
    carte->ChangeType(QStringLiteral("V"), ModeCreation);
    EXPECT_EQ(carte->RacinesParDefaut(), QStringLiteral("41,4457,471,7"));
}

TEST_F(CarteJournalTest, UnJournalDeTresorerieSansCompteNEstPasEcrit)
{
    j().setCode(QStringLiteral("BQ"));
    j().setNom(QStringLiteral("Banque"));
    carte->ChangeType(QStringLiteral("T"), ModeCreation);
    // Emptied after ChangeType on purpose: the change to type T has just filled the account from
    // J11, and the check would otherwise pass.
    j().setCmpts(QString());
    EXPECT_EQ(carte->Valide({}, QStringLiteral("BQ")), CarteJournal::Refus::CompteTresorerie);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites()[0].texte, QStringLiteral("Vous devez renseigner le compte trésorerie"));
    EXPECT_EQ(nombre(QStringLiteral("Journaux")), 0);
    // A refusal must not leave the controller believing that the card was validated.
    EXPECT_NE(controleur.bouton(), BoutonValide);

    j().setCmpts(QStringLiteral("512000"));
    // The same card can be validated again once the account is given; no new opening is needed.
    EXPECT_EQ(carte->Valide({}, QStringLiteral("BQ")), CarteJournal::Refus::Aucun);
    // The treasury account of the record is stored in the CmptSold column.
    EXPECT_EQ(textes(QStringLiteral("SELECT CmptSold FROM Journaux WHERE Code = 'BQ'")), QStringList({ "512000" }));
    EXPECT_EQ(controleur.bouton(), BoutonValide);
}

TEST_F(CarteJournalTest, UnChampSupplementaireObligatoireVideArreteLaValidation)
{
    j().setCode(QStringLiteral("OD"));
    j().setNom(QStringLiteral("Divers"));
    carte->ChangeType(QStringLiteral("D"), ModeCreation);
    // All five values are empty, yet only two fields stop the save: Service and Responsable, which
    // are visible and have a format starting with O;. The second field lacks that prefix, the
    // fourth is hidden and the last is a choice.
    const QList<CarteJournal::Supplement> supplements {
        { QStringLiteral("Service :"), QStringLiteral("O;10"), QString(), true },
        { QStringLiteral("Rubrique supplém. 2:"), QStringLiteral("10"), QString(), true },
        { QStringLiteral("Responsable:"), QStringLiteral("O;20"), QString(), true },
        { QStringLiteral("Caché:"), QStringLiteral("O;20"), QString(), false },
        // A choice's captions ("&Oui") never make it mandatory.
        { QStringLiteral("Actif:"), QStringLiteral("&Oui;&Non;#F"), QString(), true, 3 },
    };
    EXPECT_EQ(carte->Valide(supplements, QStringLiteral("OD")), CarteJournal::Refus::Supplements);
    ASSERT_EQ(ecran->boites().size(), 1);
    // Captions lose their final colon and the blank before it, then the missing fields are joined
    // by a comma in one message.
    EXPECT_EQ(ecran->boites()[0].texte, QStringLiteral("Veuillez renseigner le champ Service,le champ Responsable."));
    EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("Mise à jour"));
    EXPECT_EQ(nombre(QStringLiteral("Journaux")), 0);
}

TEST_F(CarteJournalTest, UnCodeEnCreationSurUnAutrePosteEstRefuseEtLeCodeTenuReste)
{
    // The other workstation takes BQ first; the empty answer shows that it got it.
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("18=BQ"), QStringLiteral("18=BQ")).isEmpty());
    ASSERT_TRUE(carte->ReserveCode(QStringLiteral("CA")));
    // The refusal must leave CA reserved: a card that gave up its old code before getting the new
    // one would end up holding neither.
    EXPECT_FALSE(carte->ReserveCode(QStringLiteral("BQ")));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("Journal déjà réservé"));
    EXPECT_TRUE(ecran->boites()[0].texte.contains(QStringLiteral("Le journal BQ est en instance de création")));
    EXPECT_TRUE(ecran->boites()[0].texte.endsWith(QStringLiteral(" sur le poste indiqué ci-dessus.")));
    EXPECT_EQ(carte->codeReserve(), QStringLiteral("CA"));
    // Here a text in return is the expected result, since it means the request was refused.
    EXPECT_FALSE(autre.ReserveTache(QStringLiteral("18=CA"), QStringLiteral("18=CA")).isEmpty())
        << "the other workstation cannot take the code this card holds";

    // Emptying the code releases it.
    ASSERT_TRUE(carte->ReserveCode(QString()));
    // The other workstation really takes CA this time, which proves the release beyond the card's
    // own state.
    EXPECT_TRUE(autre.ReserveTache(QStringLiteral("18=CA"), QStringLiteral("18=CA")).isEmpty());
}

TEST_F(CarteJournalTest, UneSauvegardeRefuseeGardeLeCodeReserve)
{
    journal(QStringLiteral("AC"), QStringLiteral("A"));
    // The reservation comes before the record is filled, as when a user types the code first.
    ASSERT_TRUE(carte->ReserveCode(QStringLiteral("VT")));
    j().setCode(QStringLiteral("VT"));
    carte->ChangeType(QStringLiteral("V"), ModeCreation);
    // No designation: the record refuses it.
    EXPECT_EQ(carte->Valide({}, QStringLiteral("VT")), CarteJournal::Refus::Enregistrement);
    // After a refused save the user goes on with the same card, so the code must stay protected
    // until the record is written.
    EXPECT_EQ(carte->codeReserve(), QStringLiteral("VT"));
    j().setNom(QStringLiteral("Ventes"));
    EXPECT_EQ(carte->Valide({}, QStringLiteral("VT")), CarteJournal::Refus::Aucun);
    // Once the journal is in the table the reservation has no further use, and the other
    // workstation can take the key.
    EXPECT_TRUE(carte->codeReserve().isEmpty());
    EXPECT_TRUE(autre.ReserveTache(QStringLiteral("18=VT"), QStringLiteral("18=VT")).isEmpty());
}

TEST_F(CarteJournalTest, LesEcrituresDUnJournalSontTrouveesParSonCode)
{
    // Date is a reserved word in SQL, hence the brackets.
    execute(QStringLiteral("INSERT INTO EcrEnt (Journal, [Date], Piece) VALUES ('BQ', #03/01/2008#, 'P1')"));
    EXPECT_TRUE(CarteJournal::ADesEcritures(QStringLiteral("BQ")));
    // The code is compared whole: B finds nothing although BQ has an entry.
    EXPECT_FALSE(CarteJournal::ADesEcritures(QStringLiteral("B")));
    EXPECT_FALSE(CarteJournal::ADesEcritures(QStringLiteral("CA")));
}

// The three flags tell which tabs are visible, in the order complement, treasury, supplement. The
// last argument is true to go forward and false to go back, and hidden tabs are passed over.
TEST(CarteJournalOnglets, PageDownTourneSurLesOngletsVisibles)
{
    using C = CarteJournal;
    // A non-treasury journal without supplementary fields: PageDown comes back to the first tab.
    EXPECT_EQ(C::OngletVoisin(C::PageComplement, { true, false, false }, true), C::PageComplement);
    // A sales journal with supplementary fields: the treasury tab is skipped both ways.
    EXPECT_EQ(C::OngletVoisin(C::PageComplement, { true, false, true }, true), C::PageSupplement);
    // Going forward from the last visible tab wraps round to the first.
    EXPECT_EQ(C::OngletVoisin(C::PageSupplement, { true, false, true }, true), C::PageComplement);
    // Going back from the first tab wraps round to the last visible one.
    EXPECT_EQ(C::OngletVoisin(C::PageComplement, { true, false, true }, false), C::PageSupplement);
    // A treasury journal: all three in a ring.
    EXPECT_EQ(C::OngletVoisin(C::PageComplement, { true, true, true }, false), C::PageSupplement);
    EXPECT_EQ(C::OngletVoisin(C::PageTresorerie, { true, true, true }, true), C::PageSupplement);
}

TEST(CarteJournalOnglets, ChaqueChampDitSaToucheEtAmeneSonOnglet)
{
    using C = CarteJournal;
    EXPECT_EQ(C::FocusChamp(0).statut, QStringLiteral("F11 : Premier libre"));
    EXPECT_EQ(C::FocusChamp(0).aide, 17);
    EXPECT_EQ(C::FocusChamp(11).statut, QStringLiteral("F5 : Racines par défaut"));
    EXPECT_EQ(C::FocusChamp(11).aide, 181);
    EXPECT_EQ(C::FocusChamp(12).statut, QStringLiteral("F4 : Recherche Compte; F7 : Accès Fiche"));
    EXPECT_EQ(C::FocusChamp(21).onglet, C::PageComplement);
    // Same keys as field 12, but this field sits on the treasury tab, so the tab has to be checked
    // as well.
    EXPECT_EQ(C::FocusChamp(38).statut, QStringLiteral("F4 : Recherche Compte; F7 : Accès Fiche"));
    EXPECT_EQ(C::FocusChamp(38).onglet, C::PageTresorerie);
    EXPECT_EQ(C::FocusChamp(30).onglet, C::PageTresorerie);
    // A field without a special key has an empty status text and still brings its own tab forward.
    EXPECT_TRUE(C::FocusChamp(23).statut.isEmpty());
    EXPECT_EQ(C::FocusChamp(23).onglet, C::PageComplement);
    // -1 means that the field asks for no change of tab.
    EXPECT_EQ(C::FocusChamp(1).onglet, -1);
    // Supplementary fields are numbered from ChampSupplement upwards, so any offset within them
    // leads to the same tab.
    EXPECT_EQ(C::FocusChamp(C::ChampSupplement + 4).onglet, C::PageSupplement);
}

} // namespace
