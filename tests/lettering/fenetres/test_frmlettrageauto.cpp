// The automatic lettering window opened from the menu: its panels by method, its preferences,
// the checks of "&Valider;F2" and a run over the customer accounts with its end message.

#include "company/fenetres/frmpreference.h"
#include "core/fenetres/chainefenetre.h"
#include "dialogs/fenetres/frmprogression.h"
#include "lettering/fenetres/frmlettrageauto.h"
#include "tests/lettering/fenetres/societe_lettrage_fenetres.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

using lettering::frmLettrageAuto;

// Company with one lettrable customer account and one lettrable supplier account, so a run limited
// to customers can be told from a run over everything.
class FenetreLettrageAuto : public SocieteLettrageFenetres
{
protected:
    void SetUp() override
    {
        SocieteLettrageFenetres::SetUp();
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, FlCLet) VALUES ('411000001', 'Dupont', True)"));
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, FlCLet) VALUES ('401000001', 'Durand', True)"));
        // No last lettering code is given, so the first lettering of a run takes AAA.
        societe(QString());
    }
    // Opens the window from the menu with the method; `pendant` drives it while shown.
    void ouvre(const QString& methode, const std::function<void(frmLettrageAuto&)>& pendant)
    {
        // The callback refers to `pendant` without copying it, so the window has to be shown
        // before ouvre returns. The cast throws if another type of window opens under this name.
        pilote->quandAffichee(QStringLiteral("frmLettrageAuto"), [&](forms::Form& f) { pendant(dynamic_cast<frmLettrageAuto&>(f)); });
        EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmLettrageAuto"), { 2, methode }));
        forms::DoEvents();
    }
};

// One lettering method and what the window must show for it: the end of its title, then whether
// each of four groups of fields is visible.
struct CasPanneaux
{
    // Plain ASCII, used both as the opening argument and as the test's name; legende holds accents
    // and is read as UTF-8.
    const char* methode;
    const char* legende;
    bool sequence, combinaison, approche, duree;
};

// Joins the window's fixture to gtest's parameters, so each method gets its own freshly prepared
// company.
class PanneauxParMethode : public FenetreLettrageAuto, public ::testing::WithParamInterface<CasPanneaux>
{
};

TEST_P(PanneauxParMethode, SelonLaMethode)
{
    const CasPanneaux& c = GetParam();
    ouvre(QString::fromLatin1(c.methode), [&](frmLettrageAuto& f) {
        EXPECT_EQ(f.Caption(), QStringLiteral("Lettrage automatique ") + QString::fromUtf8(c.legende));
        // One field is looked at per group, as a sample of the whole panel.
        EXPECT_EQ(f.Saisie(frmLettrageAuto::ChampSequence).Visible(), c.sequence);
        EXPECT_EQ(f.Saisie(frmLettrageAuto::ChampCote).Visible(), c.combinaison);
        EXPECT_EQ(f.Saisie(frmLettrageAuto::ChampApproche).Visible(), c.approche);
        EXPECT_EQ(f.Saisie(frmLettrageAuto::ChampDuree).Visible(), c.duree);
        EXPECT_TRUE(f.Saisie(frmLettrageAuto::ChampType).Visible()) << "from the menu";
        // Hidden for all five methods, so it has no column in the table.
        EXPECT_FALSE(f.Saisie(frmLettrageAuto::ChampProfondeur).Visible());
        if (QLatin1String(c.methode) == QLatin1String("Q")) {
            // The picture shows a succession as a user sets one: reference, amount, combinations.
            const char* sequence[] = { "R", "M", "C" };
            // The succession's fields have consecutive indices starting at ChampSequence, so the
            // position is simply added.
            for (int i = 0; i < 3; ++i)
                f.Saisie(frmLettrageAuto::ChampSequence + i).Valeur(vb::Variant(QString::fromLatin1(sequence[i])));
            image(f, QStringLiteral("automatique.png"));
        }
        pilote->clique(f.Bouton(0));
    });
    EXPECT_FALSE(core::FenetreOuverte(QStringLiteral("frmLettrageAuto")));
}

// A succession can run any of the methods, so "Q" shows all four groups, while "V" shows the
// duration alone. gtest needs a distinct name per case, made of letters, digits or underscores,
// and the method's letter provides it.
INSTANTIATE_TEST_SUITE_P(Methodes, PanneauxParMethode,
    ::testing::Values(CasPanneaux { "V", "sur montant identique", false, false, false, true },
        CasPanneaux { "R", "sur référence identique", false, false, true, true },
        CasPanneaux { "S", "sur solde nul", false, false, true, true },
        CasPanneaux { "C", "par recherche de combinaisons lettrables", false, true, true, false },
        CasPanneaux { "Q", "par succession de méthodes", true, true, true, true }),
    [](const ::testing::TestParamInfo<CasPanneaux>& i) { return std::string(i.param.methode); });

TEST_F(FenetreLettrageAuto, LesPreferencesRemplissentLesChamps)
{
    // The preferences are written before the window opens, because it fills its fields from them
    // at that moment. L16 gives the year, L13 the duration and L19 the rule for the lettering
    // date.
    company::PutPref(QStringLiteral("L16"), QStringLiteral("N"));
    company::PutPref(QStringLiteral("L13"), QStringLiteral("3"));
    company::PutPref(QStringLiteral("L19"), QStringLiteral("O"));
    ouvre(QStringLiteral("S"), [&](frmLettrageAuto& f) {
        // Year N chosen although today lies in N+1: the last entry's date is the end of N.
        EXPECT_EQ(vb::CStr(f.Saisie(frmLettrageAuto::ChampExercice).Valeur()), QStringLiteral("1"));
        EXPECT_EQ(f.Saisie(frmLettrageAuto::ChampDerniereEcriture).Text(), QStringLiteral("31/12/07"));
        EXPECT_EQ(f.Saisie(frmLettrageAuto::ChampDuree).Text(), QStringLiteral("3"));
        EXPECT_EQ(f.Saisie(frmLettrageAuto::ChampJournal).Text(), QStringLiteral("OD"));
        // Under this rule the date comes from the entries, so the field shows the rule's name
        // instead of a date and cannot be edited.
        EXPECT_EQ(f.Saisie(frmLettrageAuto::ChampDateLettrage).Text(), QStringLiteral("Dernier règlement saisi"));
        EXPECT_FALSE(f.Saisie(frmLettrageAuto::ChampDateLettrage).Enabled());
        // No approach amount: the compensating entry's fields are off.
        EXPECT_FALSE(f.Saisie(frmLettrageAuto::ChampJournal).Enabled());
        // The confirmation goes with the compensating entry, so it is off for the same reason as
        // the journal, which still shows its "OD".
        EXPECT_FALSE(f.Coche(frmLettrageAuto::CocheConfirmation).Enabled());
        pilote->clique(f.Bouton(0));
    });
}

TEST_F(FenetreLettrageAuto, PreferencesOuvreLEditeurSurLettrageEnFenetreFille)
{
    QString groupe;
    bool enfant = false;
    // Registered before the lettering window opens, since the click on Bouton(8) inside the other
    // callback is what displays the editor. Section and parentage are copied out because the
    // editor is unloaded here.
    pilote->quandAffichee(QStringLiteral("FrmPreference"), [&](forms::Form& p) {
        groupe = dynamic_cast<company::FrmPreference&>(p).editeur().Section;
        // Checks that the editor belongs to the window chain, which is what makes it a child of
        // the lettering window and not an independent one.
        enfant = core::EstDansChaine(p);
        forms::Unload(p);
    });
    ouvre(QStringLiteral("S"), [&](frmLettrageAuto& f) {
        pilote->clique(f.Bouton(8));
        forms::DoEvents();
        pilote->clique(f.Bouton(0));
    });
    EXPECT_EQ(groupe, QStringLiteral("LETTRAGE"));
    EXPECT_TRUE(enfant);
}

// The boxes act as one maximum and not as separate choices: box 0 stands for two items, box 1 for
// three, box 2 for four, and the search takes the highest one ticked.
TEST_F(FenetreLettrageAuto, LesCasesDeCombinaisonTiennentUnMaximum)
{
    ouvre(QStringLiteral("C"), [&](frmLettrageAuto& f) {
        EXPECT_EQ(f.Coche(0).Caption(), QStringLiteral("Deux règlements"));
        pilote->clique(f.Coche(2));
        EXPECT_EQ(f.Coche(1).Valeur(), 1) << "Quatre ticks Trois";
        EXPECT_EQ(f.Criteres().maxi, 4);
        // Clicking a lower box brings the maximum down: boxes 1 and 2 are cleared and box 0 ends
        // ticked, so maxi goes from 4 to 2.
        pilote->clique(f.Coche(0));
        EXPECT_EQ(f.Coche(0).Valeur(), 1);
        EXPECT_EQ(f.Coche(1).Valeur(), 0);
        EXPECT_EQ(f.Coche(2).Valeur(), 0);
        EXPECT_EQ(f.Criteres().maxi, 2);
        // The side chosen decides what is combined, so the captions change from payments to
        // invoices.
        f.Saisie(frmLettrageAuto::ChampCote).Valeur(vb::Variant(QStringLiteral("R")));
        EXPECT_EQ(f.Coche(1).Caption(), QStringLiteral("Trois factures"));
        pilote->clique(f.Bouton(0));
    });
}

// The two "R" are separated by an "M", so the check has to compare all the positions and not just
// neighbours. The message gives the method's name, not its letter.
TEST_F(FenetreLettrageAuto, UneMethodeDeuxFoisDansLaSuccessionEstRefusee)
{
    ouvre(QStringLiteral("Q"), [&](frmLettrageAuto& f) {
        f.Saisie(frmLettrageAuto::ChampSequence).Valeur(vb::Variant(QStringLiteral("R")));
        f.Saisie(frmLettrageAuto::ChampSequence + 1).Valeur(vb::Variant(QStringLiteral("M")));
        f.Saisie(frmLettrageAuto::ChampSequence + 2).Valeur(vb::Variant(QStringLiteral("R")));
        pilote->clique(f.Bouton(1));
        EXPECT_TRUE(f.Visible()) << "the window stays open";
        pilote->clique(f.Bouton(0));
    });
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).texte,
        QStringLiteral("La méthode de lettrage Référence se trouve plusieurs fois dans la sélection."));
    EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Validation"));
}

TEST_F(FenetreLettrageAuto, UnCompteDEcartAbsentEstRefuseAvecUneApproche)
{
    ouvre(QStringLiteral("S"), [&](frmLettrageAuto& f) {
        // The approach amount comes first: without one the compensating entry's fields are off and
        // its accounts are not needed. With 2 entered, the debit account must exist in the chart.
        f.Saisie(frmLettrageAuto::ChampApproche).ValeurNum(2);
        // The fixture adds no such account, and the refusal has to quote the number as typed.
        f.Saisie(frmLettrageAuto::ChampCompteDebit).Text(QStringLiteral("658999999"));
        pilote->clique(f.Bouton(1));
        pilote->clique(f.Bouton(0));
    });
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).texte,
        QStringLiteral("Le compte '658999999' n'existe pas.\nVous devez le créer avant le traitement."));
    EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Compte comptable"));
}

// Two pairs balance, 100 on a customer and 50 on a supplier, but the menu's run is on customers,
// so the count is 1 and the supplier's lines keep an empty code.
TEST_F(FenetreLettrageAuto, MontantIdentiqueSurLesClientsLettreEtDitCombien)
{
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("frmLettrageAuto")));
    const long d = ligne(QStringLiteral("411000001"), 100);
    const long c = ligne(QStringLiteral("411000001"), -100);
    const long f1 = ligne(QStringLiteral("401000001"), 50);
    ligne(QStringLiteral("401000001"), -50);
    ouvre(QStringLiteral("V"), [&](frmLettrageAuto& f) {
        // Year choice 3 with a last date of 31/12/08 makes the period wide enough to take in the
        // entries just added.
        f.Saisie(frmLettrageAuto::ChampExercice).Valeur(vb::Variant(QStringLiteral("3")));
        f.Saisie(frmLettrageAuto::ChampDerniereEcriture).Text(QStringLiteral("31/12/08"));
        pilote->clique(f.Bouton(1));
    });
    EXPECT_FALSE(core::FenetreOuverte(QStringLiteral("frmLettrageAuto"))) << "the run closes the window";
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).texte, QStringLiteral("Lettrage terminé.\n1 lettrage réalisé"));
    const auto code = [&](long n) {
        return vb::CStr(valeur(QStringLiteral("SELECT CarLett FROM Ecritures WHERE Numero = ") + QString::number(n)));
    };
    EXPECT_EQ(code(d), QStringLiteral("AAA"));
    EXPECT_EQ(code(c), QStringLiteral("AAA"));
    // The type stored is the letter of the method that did the lettering.
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT TypeLett FROM Ecritures WHERE Numero = ") + QString::number(d))), QStringLiteral("V"));
    EXPECT_EQ(code(f1), QString()) << "suppliers are not customers";
    // A depth of 0 means that no transaction is left open once the window has gone.
    EXPECT_EQ(dao::DBEngine().Workspaces(0).transactionDepth(), 0) << "the run is committed";
}

// The run reports in the status window of three lines; "Annuler" stops it before the next account.
TEST_F(FenetreLettrageAuto, LaFenetreDeTraitementSuitLeLettrageEtLAnnulerLArrete)
{
    // The same balanced pair as in the previous test, which would be lettered if the run went on;
    // an empty code at the end is therefore due to the cancellation.
    const long d = ligne(QStringLiteral("411000001"), 100);
    ligne(QStringLiteral("411000001"), -100);
    QString titre;
    QStringList textes;
    // Runs when the status window appears, before any account is handled. The captions are read
    // first, as the click then stops the run.
    pilote->quandAffichee(QStringLiteral("frmTraitement"), [&](forms::Form& f) {
        auto& t = dynamic_cast<dialogs::frmTraitement&>(f);
        titre = t.Caption();
        for (int i = 0; i < 3; ++i)
            textes << t.Texte(i).Caption();
        pilote->clique(t.Bouton(0));
    });
    ouvre(QStringLiteral("V"), [&](frmLettrageAuto& f) {
        f.Saisie(frmLettrageAuto::ChampExercice).Valeur(vb::Variant(QStringLiteral("3")));
        f.Saisie(frmLettrageAuto::ChampDerniereEcriture).Text(QStringLiteral("31/12/08"));
        pilote->clique(f.Bouton(1));
    });
    EXPECT_EQ(titre, QStringLiteral("Lettrage"));
    EXPECT_EQ(textes,
        QStringList({ QStringLiteral("Compte en Cours :"), QStringLiteral("Ref en cours :"),
            QStringLiteral("Lettrage :") }));
    EXPECT_FALSE(core::FenetreOuverte(QStringLiteral("frmTraitement")));
    // A cancelled run still ends with its report, here with a count of 0.
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(
        pilote->messages().boites().at(0).texte, QStringLiteral("Lettrage terminé.\n0 lettrage réalisé"));
    EXPECT_EQ(vb::CStr(valeur(
                  QStringLiteral("SELECT CarLett FROM Ecritures WHERE Numero = ") + QString::number(d))),
        QString())
        << "cancelled before the first account";
}

// The reference the reference method works on shows on the status window's second line while the
// run lets the screen follow (read each time events run).
TEST_F(FenetreLettrageAuto, LaFenetreDeTraitementMontreLaReferenceEnCours)
{
    ligne(QStringLiteral("411000001"), 100);
    ligne(QStringLiteral("411000001"), -100);
    // Both lines get the same reference, which is what the method "R" groups them by, and they
    // balance within it.
    execute(QStringLiteral("UPDATE Ecritures SET Reference = 'FA7' WHERE Compte = '411000001'"));
    QStringList vues;
    QTimer sonde;
    // A zero-interval Qt timer fires whenever the event loop gets a turn, so the probe reads the
    // window each time the run lets events through.
    sonde.setInterval(0);
    QObject::connect(&sonde, &QTimer::timeout, [&] {
        forms::Form* f = forms::Pilote::fenetre(QStringLiteral("frmTraitement"));
        // The timer also fires before the status window exists and after it has gone, so both
        // cases are passed over.
        if (!f || !f->Loaded()) return;
        const QString valeur = dynamic_cast<dialogs::frmTraitement&>(*f).Affiche(1).Caption();
        // A reference is noted once however many times the probe sees it, and the blank line
        // before the first reference is ignored.
        if (!valeur.isEmpty() && !vues.contains(valeur)) vues << valeur;
    });
    // Started before ouvre, since the whole run takes place inside that call.
    sonde.start();
    ouvre(QStringLiteral("R"), [&](frmLettrageAuto& f) {
        f.Saisie(frmLettrageAuto::ChampExercice).Valeur(vb::Variant(QStringLiteral("3")));
        f.Saisie(frmLettrageAuto::ChampDerniereEcriture).Text(QStringLiteral("31/12/08"));
        pilote->clique(f.Bouton(1));
    });
    // The probe writes to a local list, so it is stopped before the results are compared.
    sonde.stop();
    EXPECT_EQ(vues, QStringList { QStringLiteral("FA7") });
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral(
                  "SELECT Count(*) FROM Ecritures WHERE Compte = '411000001' AND CarLett <> ''"))),
        QStringLiteral("2"));
}

} // namespace
