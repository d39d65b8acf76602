// Pointing booked lines against a statement amount: the marks written on the lines, single-line
// and multi-line pointing, the validation that links or undoes, the inversion, the totals and
// what remains to reconcile.

#include "lettering/montants.h"
#include "tests/lettering/societe_rapprochement.h"

#include <gtest/gtest.h>

namespace {

// Adds to the reconciliation fixture a Pointage ready on an unreconciled amount in E, and a
// one-string view of the marks on a line, so that a single comparison covers all three fields.
class Pointage : public SocieteRapprochement
{
protected:
    lettering::Pointage pointage(Mode mode, double montant)
    {
        // This marques() without argument is the base fixture's, the marks to be written on
        // pointed lines. The overload below would hide it without the using declaration that
        // follows.
        lettering::Pointage p(mode, marques(), QStringLiteral("E"));
        p.montant(cur(montant), QStringLiteral("E"), QString(), lettering::EtatNonRapproche);
        return p;
    }
    // The marks of a line as "CarRap|DateRap|TypeRap".
    QString marques(long numero)
    {
        return marque(numero, QStringLiteral("CarRap")) + u'|' + marque(numero, QStringLiteral("DateRap")) + u'|'
            + marque(numero, QStringLiteral("TypeRap"));
    }
    using SocieteRapprochement::marques;
};

// The same key points and unpoints: the first press writes the marks and links the amount to the
// line number, the second takes both back.
TEST_F(Pointage, LEspaceEcritLesMarquesEtRapprocheLeMontant)
{
    const long n = mouvement(150);
    lettering::LignesMemoire lignes = cherche(Mode::Compte, 150);
    lettering::Pointage p = pointage(Mode::Compte, 150);
    ASSERT_TRUE(p.espace(lignes, 1));
    EXPECT_EQ(marques(n), QStringLiteral("8C3|20/03/08|C"));
    EXPECT_TRUE(lignes.ligne(1).pointee());
    EXPECT_EQ(p.etat(), lettering::EtatRapprochePointage);
    EXPECT_EQ(p.lien(), QString::number(n));
    EXPECT_EQ(p.N(), 1);
    // Again: unpointed, the trace of the mode kept.
    p.espace(lignes, 1);
    // Unpointing empties the code and the date but leaves D in TypeRap, so the line differs from
    // one that was never pointed, which reads "||".
    EXPECT_EQ(marques(n), QStringLiteral("||D"));
    EXPECT_EQ(p.etat(), lettering::EtatNonRapproche);
    EXPECT_TRUE(p.lien().isEmpty());
    // mouvement books the bank line and its counterpart. Both must hold an empty string in CarRap,
    // as a Null would not match this condition.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE CarRap = ''")), 2);
}

TEST_F(Pointage, EnModeContrepartieLeTypeEstJPuisO)
{
    // In this mode the line to point is the counterpart, not the bank line that mouvement returns.
    const long n = contrepartieDe(mouvement(150));
    lettering::LignesMemoire lignes = cherche(Mode::Contrepartie, 150);
    lettering::Pointage p = pointage(Mode::Contrepartie, 150);
    p.espace(lignes, 1);
    EXPECT_EQ(marques(n), QStringLiteral("8C3|20/03/08|J"));
    p.espace(lignes, 1);
    EXPECT_EQ(marques(n), QStringLiteral("||O"));
}

// In simple pointing an amount is linked to one line at a time, so pointing b first undoes a. N
// stays at 1 and the amount remains reconciled, now through b.
TEST_F(Pointage, UneSecondeLigneDepointeLaPremiereEnPointageSimple)
{
    const long a = mouvement(150);
    const long b = mouvement(150);
    lettering::LignesMemoire lignes = cherche(Mode::Compte, 150);
    lettering::Pointage p = pointage(Mode::Compte, 150);
    p.espace(lignes, 1);
    p.espace(lignes, 2);
    EXPECT_EQ(marques(a), QStringLiteral("||D"));
    EXPECT_EQ(marques(b), QStringLiteral("8C3|20/03/08|C"));
    EXPECT_EQ(p.N(), 1);
    EXPECT_EQ(p.etat(), lettering::EtatRapprochePointage);
}

TEST_F(Pointage, UneLigneSansNumeroBipeDeuxFois)
{
    lettering::LignesMemoire lignes;
    lignes.lignes << lettering::LigneRap();
    lettering::Pointage p = pointage(Mode::Compte, 150);
    // A line without a number has no entry to write to, so the key is refused instead of marking
    // anything.
    EXPECT_FALSE(p.espace(lignes, 1));
    EXPECT_EQ(ecran->bips(), 2);
}

// Both amounts are pointed against a statement amount of 100, and rapproche says whether their
// total settles it.
struct CasMulti
{
    const char* nom;
    double premiere, seconde;
    bool rapproche;
};

class PointageMulti : public Pointage, public ::testing::WithParamInterface<CasMulti>
{
};

TEST_P(PointageMulti, LaValidationLieOuDepointe)
{
    const CasMulti& c = GetParam();
    const long a = mouvement(c.premiere);
    const long b = mouvement(c.seconde, QStringLiteral("627000"));
    // The search amount is 0 and the last argument lifts the match on the amount; both lines are
    // needed although neither equals 100.
    lettering::LignesMemoire lignes = cherche(Mode::Compte, 0, QStringLiteral("E"), QString(), true);
    ASSERT_EQ(lignes.nombre(), 2);
    lettering::Pointage p = pointage(Mode::Compte, 100);
    // Must come before the first press: in simple pointing the second line would unpoint the
    // first.
    p.multiLignes(true);
    p.espace(lignes, 1);
    p.espace(lignes, 2);
    EXPECT_EQ(p.N(), 2);
    EXPECT_EQ(p.T(), cur(c.premiere + c.seconde));
    // The presses only build up N and T; validation decides. 60 + 40 reaches 100 and links the
    // amount to both lines, their numbers joined by @. 60 + 39 stops at 99, so both lines are
    // unpointed and the total returns to zero.
    p.SetPointage(lignes);
    if (c.rapproche) {
        EXPECT_EQ(p.lien(), QString::number(a) + u'@' + QString::number(b));
        EXPECT_EQ(p.etat(), lettering::EtatRapprochePointage);
        EXPECT_EQ(marque(a, QStringLiteral("CarRap")), QStringLiteral("8C3"));
    } else {
        EXPECT_TRUE(p.lien().isEmpty());
        EXPECT_EQ(p.etat(), lettering::EtatNonRapproche);
        EXPECT_EQ(marques(a), QStringLiteral("||D"));
        EXPECT_EQ(marques(b), QStringLiteral("||D"));
        EXPECT_EQ(p.T(), vb::Currency());
    }
}

INSTANTIATE_TEST_SUITE_P(Totaux, PointageMulti,
    ::testing::Values(CasMulti { "CentPourCent", 60, 40, true }, CasMulti { "QuatreVingtDixNeufPourCent", 60, 39, false }),
    [](const auto& i) { return std::string(i.param.nom); });

// The link "4@5" names two lines, so coming back to this amount must turn multi-line pointing on
// by itself and restore the total of 120. No entry is booked: the state is rebuilt from the amount
// and its link, with avantRecherche called before apresRecherche.
TEST_F(Pointage, UnLienDePlusieursLignesOuvreLePointageMultiple)
{
    lettering::Pointage p(Mode::Compte, marques(), QStringLiteral("E"));
    p.montant(cur(120), QStringLiteral("E"), QStringLiteral("4@5"), lettering::EtatRapprochePointage);
    p.avantRecherche();
    p.apresRecherche(2);
    EXPECT_TRUE(p.M());
    EXPECT_EQ(p.T(), cur(120));
    EXPECT_EQ(p.N(), 2);
}

TEST_F(Pointage, LInversionPointeLesUnesEtDepointeLesAutres)
{
    const long a = mouvement(60);
    const long b = mouvement(40, QStringLiteral("627000"));
    // The line gets a mark other than the one this Pointage writes, which shows that the inversion
    // clears a code set elsewhere too.
    execute(QStringLiteral("UPDATE Ecritures SET CarRap = 'ZZ1', TypeRap = 'C' WHERE Numero = %1").arg(b));
    lettering::Recherche r;
    r.compte = QStringLiteral("512000");
    // Lines already pointed must be in the list for the inversion to undo them, and b at 40 would
    // not match a search on 60.
    r.dejaPointees = true;
    r.toutesLignes = true;
    lettering::LignesMemoire lignes = lettering::LitLignes(lettering::RequeteRecherche(r) + lettering::OrdreRecherche(false));
    lettering::Pointage p = pointage(Mode::Compte, 60);
    // The answers are queued before the call, in the order they are used: "Oui" accepts the
    // inversion, and 1 serves the box that comes after it. A refusal needs the first answer only.
    ecran->reponds(QStringLiteral("Oui"));
    ecran->reponds(1);
    const auto bilan = p.TraitementInversion(lignes);
    ASSERT_TRUE(bilan.has_value());
    EXPECT_EQ(bilan->pointees, 1);
    EXPECT_EQ(bilan->depointees, 1);
    EXPECT_EQ(marques(a), QStringLiteral("8C3|20/03/08|C"));
    EXPECT_EQ(marques(b), QStringLiteral("||D"));
    // Only a is pointed afterwards, and its 60 equals the statement amount, so the amount ends up
    // reconciled.
    EXPECT_EQ(p.etat(), lettering::EtatRapprochePointage);
    EXPECT_EQ(ecran->boites().last().texte, QStringLiteral("1 écriture a été pointée.\n1 écriture a été dépointée.\n"));
    EXPECT_EQ(ecran->boites().last().titre, QStringLiteral("Traitement terminé"));
}

TEST_F(Pointage, LInversionSansLigneNeTraiteRien)
{
    lettering::LignesMemoire vide;
    lettering::Pointage p = pointage(Mode::Compte, 60);
    ecran->reponds(QStringLiteral("Oui"));
    ecran->reponds(1);
    // An empty list still gives a result, with nothing treated; an optional without a value means
    // that the user refused.
    ASSERT_TRUE(p.TraitementInversion(vide).has_value());
    EXPECT_EQ(ecran->boites().last().texte, QStringLiteral("Aucune écriture n'a subi de traitement."));
}

TEST_F(Pointage, LInversionRefuseeNeChangeRien)
{
    const long a = mouvement(60);
    lettering::LignesMemoire lignes = cherche(Mode::Compte, 60);
    lettering::Pointage p = pointage(Mode::Compte, 60);
    ecran->reponds(QStringLiteral("Non"));
    EXPECT_FALSE(p.TraitementInversion(lignes).has_value());
    EXPECT_EQ(marque(a, QStringLiteral("CarRap")), QString());
}

// A second workstation holds the voucher (its entry window is open on it): the wait window is
// asked for, and when it is given up the line keeps its marks and is not counted.
class PointageDeuxPostes : public Pointage
{
protected:
    // The base SetUp comes first because it prepares the company in which the second registry then
    // registers. TearDown goes the other way and resets that registry before the base is taken
    // down.
    void SetUp() override
    {
        Pointage::SetUp();
        ASSERT_TRUE(autre.InitTache());
    }
    void TearDown() override
    {
        autre.reinitialise();
        Pointage::TearDown();
    }
    // A second task registry in the same process plays the other workstation: what it reserves is
    // refused to the first.
    company::RegistreTaches autre;
};

TEST_F(PointageDeuxPostes, UnePieceTenueAilleursGardeSesMarques)
{
    const long n = mouvement(150);
    lettering::LignesMemoire lignes = cherche(Mode::Compte, 150);
    // This has to be the very key that espace reserves for the voucher of the line; with another
    // key the two workstations would not meet.
    const QString cle = QStringLiteral("25=") + QString::number(lignes.ligne(1).piece);
    ASSERT_TRUE(autre.ReserveTache(cle, cle).isEmpty());
    lettering::Pointage p = pointage(Mode::Compte, 150);
    p.espace(lignes, 1);
    EXPECT_EQ(ecran->fenetresDemandees(), QStringList { QStringLiteral("FrmWait") });
    // Not "||D": the line was left untouched, neither pointed nor unpointed.
    EXPECT_EQ(marques(n), QStringLiteral("||"));
    EXPECT_FALSE(lignes.ligne(1).pointee());
    EXPECT_EQ(p.N(), 0);
    EXPECT_EQ(p.etat(), lettering::EtatNonRapproche);
    // Released there: pointed here, and the reservation is not kept.
    autre.EnleveTache(cle);
    p.espace(lignes, 1);
    EXPECT_EQ(marque(n, QStringLiteral("CarRap")), QStringLiteral("8C3"));
    // An empty answer means that the reservation was granted, so espace gave the voucher back once
    // the marks were written.
    EXPECT_TRUE(autre.ReserveTache(cle, cle).isEmpty());
}

// A count of zero drops its sentence altogether, and a count above one takes the plural.
TEST(BilanInversion, LesPhrasesSuiventLesNombres)
{
    EXPECT_EQ(lettering::Pointage::TexteBilan({ 3, 0 }), QStringLiteral("!#3 écritures ont été pointées.@"));
    EXPECT_EQ(lettering::Pointage::TexteBilan({ 0, 2 }), QStringLiteral("!#2 écritures ont été dépointées.@"));
}

TEST_F(Pointage, LesTotauxSuiventLePointage)
{
    mouvement(150);
    mouvement(-80);
    lettering::LignesMemoire lignes = cherche(Mode::Compte, 150);
    lettering::Pointage p = pointage(Mode::Compte, 150);
    lettering::Panneaux panneaux;
    const auto [rapp, nonRapp] = lettering::TotauxLignes(Mode::Compte, QStringLiteral("512000"), QStringLiteral("BQ"));
    panneaux.ecrituresRapprochees = rapp;
    panneaux.ecrituresNonRapprochees = nonRapp;
    // Totals of booked lines carry the opposite sign of the bank line: 150 - 80 gives -70.
    EXPECT_EQ(nonRapp, cur(-70));
    p.espace(lignes, 1);
    // The panels are adjusted in memory: pointing the 150 moves -150 to the reconciled side and
    // leaves 80 on the other, still -70 together. The totals read again from the entries must
    // agree, or the screen would drift from the data.
    p.MajTotauxEcritures(panneaux, false);
    EXPECT_EQ(panneaux.ecrituresRapprochees, cur(-150));
    EXPECT_EQ(panneaux.ecrituresNonRapprochees, cur(80));
    const auto [rapp2, nonRapp2] = lettering::TotauxLignes(Mode::Compte, QStringLiteral("512000"), QStringLiteral("BQ"));
    EXPECT_EQ(rapp2, panneaux.ecrituresRapprochees);
    EXPECT_EQ(nonRapp2, panneaux.ecrituresNonRapprochees);
}

// The two totals have opposite signs and are added: -150 + 200 leaves 50 to reconcile, and -150 +
// 150 leaves nothing.
TEST(Ecart, ResteOuRapproche)
{
    const auto e = lettering::AfficheEcart(Mode::Compte, vb::Currency::fromDouble(-150), vb::Currency::fromDouble(200));
    EXPECT_EQ(e.texte, QStringLiteral("Reste 50,00 à rapprocher."));
    EXPECT_FALSE(e.rapproche);
    const auto r = lettering::AfficheEcart(Mode::Compte, vb::Currency::fromDouble(-150), vb::Currency::fromDouble(150));
    EXPECT_EQ(r.texte, QStringLiteral("Relevé rapproché."));
    EXPECT_TRUE(r.rapproche);
}

} // namespace
