// The purge window: the period refused, the archiving offered, the purge.

#include "closing/archivage.h"
#include "consult/fenetres/frmcontrole.h"
#include "consult/fenetres/frmpurge.h"
#include "core/valeurs.h"
#include "platform/forms/execution.h"
#include "session/commandes.h"
#include "tests/accounts/fenetres/societe_fenetres.h"
#include "tests/core/fenetres/place.h"
#include "tests/dialogs/fenetres/choix_periode.h"

namespace {

// Fixture of a company with 2007 and 2008 as its open years and two history vouchers of June 2006,
// one line each. The tests set a period, press Valider and count what is left in the history
// tables; the boxes shown tell why a purge was refused or what it asked first.
class FenetrePurge : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        consult::enregistreFenetresControle();
        core::DossierOuvert& d = core::dossier();
        // The span of the open years starts with N and, below, ends with N+1, so 2006 lies wholly
        // before it.
        d.DateDebutN = d.DateDebutExercices = vb::Variant(vb::DateSerial(2007, 1, 1));
        d.DateFinN = vb::Variant(vb::DateSerial(2007, 12, 31));
        d.DateDebutN1 = vb::Variant(vb::DateSerial(2008, 1, 1));
        d.DateFinN1 = d.DateFinExercices = vb::Variant(vb::DateSerial(2008, 12, 31));
        // Two consecutive days, so that a purge of 15 June alone can be told from one that goes a
        // day too far.
        for (const auto& [piece, date] : { std::pair { 1, "6/15/2006" }, { 2, "6/16/2006" } }) {
            execute(QStringLiteral(
                "INSERT INTO HEcrEnt (Piece, Journal, [Date], Etat) VALUES (%1, 'VE', #%2#, 2)")
                        .arg(piece)
                        .arg(QString::fromLatin1(date)));
            // The line carries its voucher's number and date, so a one-day purge should leave one
            // row in each of the two tables.
            execute(QStringLiteral(
                "INSERT INTO HEcritures (Piece, Ligne, [Date], Journal, Compte, Montant, Sens) VALUES "
                "(%1, '001', #%2#, 'VE', '411000', 10, 1)")
                        .arg(piece)
                        .arg(QString::fromLatin1(date)));
        }
    }
    long historiques() { return vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM HEcrEnt"))); }
    // Records an archive of the whole of 2006, which covers the dates of both vouchers. The table
    // has to be created before the insert.
    void archive()
    {
        closing::CreeTablesArchive();
        execute(QStringLiteral(
            "INSERT INTO SysArchiveL (Dossier, Session, Type, Realise, DebPer, FinPer, DateArchive) VALUES "
            "('SOC1', 'E200612', 'E', True, #1/1/2006#, #12/31/2006#, #3/1/2007#)"));
    }
    // Types the period and presses Valider.
    void valide(
        const QString& debut, const QString& fin, const std::function<void(consult::FrmPurge&)>& apres = {})
    {
        // Registered before the opening, as the window is handled while it is being displayed. The
        // order matters: the period, Valider, the caller's checks, then Quitter, so that apres
        // sees what Valider left on the window.
        pilote->quandAffichee(QStringLiteral("FrmPurge"), [&](forms::Form& f) {
            auto& w = dynamic_cast<consult::FrmPurge&>(f);
            w.Saisie(consult::FrmPurge::ChampDebut).Text(debut);
            w.Saisie(consult::FrmPurge::ChampFin).Text(fin);
            pilote->clique(w.Bouton(consult::FrmPurge::BoutonValider));
            // The default apres is empty, and calling an empty std::function throws.
            if (apres) apres(w);
            pilote->clique(w.Bouton(consult::FrmPurge::BoutonQuitter));
        });
        EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmPurge")));
        forms::DoEvents();
    }
    // The texts of the boxes shown since the start of the test, oldest first, and not just those
    // of the last opening.
    QStringList textes() const
    {
        QStringList t;
        for (const auto& b : pilote->messages().boites())
            t << b.texte;
        return t;
    }
};

// The period-code box follows the pair: the name of a period chosen in the pop-up, emptied by a
// date typed.
TEST_F(FenetrePurge, LaPeriodeChoisieSAfficheEtUneDateTapeeLEfface)
{
    // Handled without valide, because the checks come between the entries and Valider is not
    // pressed.
    pilote->quandAffichee(QStringLiteral("FrmPurge"), [&](forms::Form& f) {
        auto& w = dynamic_cast<consult::FrmPurge&>(f);
        // The name shown before anything is entered.
        EXPECT_EQ(w.Saisie(consult::FrmPurge::ChampPeriode).Text(), QStringLiteral("Exercice N-1"));
        // A fatal failure inside the helper would only leave the helper; the macro also stops this
        // handler.
        ASSERT_NO_FATAL_FAILURE(choisitMoisEnCours(w.Saisie(consult::FrmPurge::ChampDebut)));
        EXPECT_EQ(w.Saisie(consult::FrmPurge::ChampPeriode).Text(), MoisEnCours);
        // Entered through the pilot as a user's typing, since it is the typing of a date that must
        // empty the period's name.
        pilote->saisit(w.Saisie(consult::FrmPurge::ChampFin), QStringLiteral("31/12/06"));
        // Qt compares a null and an empty string as equal, so either one passes.
        EXPECT_EQ(w.Saisie(consult::FrmPurge::ChampPeriode).Text(), QString());
        pilote->clique(w.Bouton(consult::FrmPurge::BoutonQuitter));
    });
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmPurge")));
    forms::DoEvents();
}

TEST_F(FenetrePurge, UnePeriodeDeLExerciceEnCoursEstRefusee)
{
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("FrmPurge")));
    pilote->messages().reponds(1);
    // The period starts in 2006 but ends on 15 January 2007, after year N began on 1 January. An
    // end inside the open year is enough for the refusal.
    valide(QStringLiteral("01/06/2006"), QStringLiteral("15/01/2007"), [&](consult::FrmPurge& w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Suppression des écritures historiques"));
        image(w, QStringLiteral("purge-periode-refusee.png"));
    });
    ASSERT_EQ(textes().size(), 1);
    EXPECT_TRUE(textes().first().startsWith(QStringLiteral("Veuillez saisir une période antérieure")))
        << textes().first().toStdString();
    // Both vouchers lie inside the period asked for, so a purge that went ahead would have brought
    // the count to 0.
    EXPECT_EQ(historiques(), 2);
}

TEST_F(FenetrePurge, SansArchiveLArchivageEstProposeEtRienNEstSupprime)
{
    // The archive helper is not called here, so Valider leads to the offer of archiving, which
    // this answer declines.
    pilote->messages().reponds(QStringLiteral("Non"));
    valide(QStringLiteral("01/01/2006"), QStringLiteral("31/12/2006"));
    ASSERT_EQ(textes().size(), 1);
    EXPECT_TRUE(textes().first().contains(QStringLiteral("vous devez d'abord archiver l'exercice concerné")));
    EXPECT_EQ(historiques(), 2);
}

TEST_F(FenetrePurge, UneArchiveCouvrantLaPeriodePermetLaPurgeDUnJour)
{
    archive();
    pilote->messages().reponds(QStringLiteral("Non"));
    // The same day at both ends: the period includes its bounds, as the second pass shows by
    // deleting the voucher of that day.
    valide(QStringLiteral("15/06/2006"), QStringLiteral("15/06/2006"));
    EXPECT_EQ(historiques(), 2); // "Non" deletes nothing
    // The list of boxes keeps growing through the test, so the second pass is measured from its
    // present size.
    const auto avant = pilote->messages().boites().size();
    pilote->messages().reponds(QStringLiteral("Oui"));
    valide(QStringLiteral("15/06/2006"), QStringLiteral("15/06/2006"),
        [&](consult::FrmPurge& w) { EXPECT_EQ(w.Info.Caption(), QStringLiteral("Traitement terminé")); });
    // One more box, the confirmation. The end of the work is told by the window's label and not by
    // a second box.
    ASSERT_EQ(pilote->messages().boites().size(), avant + 1);
    EXPECT_EQ(pilote->messages().boites().last().titre, QStringLiteral("Annulation saisie"));
    // Voucher 1 of 15 June is gone and voucher 2 of 16 June stays; the count of lines below must
    // follow.
    EXPECT_EQ(historiques(), 1);
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM HEcritures"))), 1);
}

// "Oui" to the archiving: it runs with the purge window hidden, which then comes back holding its
// option again; nothing is purged until Valider is pressed once more.
TEST_F(FenetrePurge, LArchivageAccepteSeFaitFenetreCacheePuisLaFenetreRevient)
{
    int archivages = 0;
    bool cachee = false;
    // Stands in for the archiving and notes the purge window's state at the moment it is called.
    // It writes no archive.
    session::EnregistreOuvreur(QStringLiteral("LanceArchivage"), [&](const QVariantList&) {
        ++archivages;
        const forms::Form* p = pilote->fenetre(QStringLiteral("FrmPurge"));
        // A purge window that no longer exists gives false, so the test tells hidden from
        // unloaded.
        cachee = p && !p->Visible();
    });
    pilote->messages().reponds(QStringLiteral("Oui"));
    valide(QStringLiteral("01/01/2006"), QStringLiteral("31/12/2006"), [&](consult::FrmPurge& w) {
        EXPECT_TRUE(w.Loaded());
        EXPECT_TRUE(w.Visible());
    });
    // The opener refers to locals of this test, so it must not outlive them.
    session::RetireOuvreur(QStringLiteral("LanceArchivage"));
    EXPECT_EQ(archivages, 1);
    EXPECT_TRUE(cachee);
    EXPECT_EQ(pilote->fenetre(QStringLiteral("FrmPurge")), nullptr); // Quitter released it
    EXPECT_EQ(historiques(), 2);
}

TEST_F(FenetrePurge, LaFenetreReprendSaPlace)
{
    vztest::verifieQueLaFenetreReprendSaPlace([&](const std::function<void(forms::Form&)>& regard) {
        // Looks at the window and leaves it. Going through valide would also enter a period and
        // press Valider, which has no part in this check.
        pilote->quandAffichee(QStringLiteral("FrmPurge"), [&](forms::Form& f) {
            regard(f);
            pilote->clique(dynamic_cast<consult::FrmPurge&>(f).Bouton(consult::FrmPurge::BoutonQuitter));
        });
        EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmPurge")));
        forms::DoEvents();
    });
}

} // namespace
