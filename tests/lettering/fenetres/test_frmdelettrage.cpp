/*
 * Runs the unlettering window against a small company database and checks both the rows left
 * lettered and the message boxes raised. Four of the five tests register a callback with the
 * pilot, open the window by name, let events run, then read the results. Inside the callback they
 * set fields, queue box answers, send keys or clicks, and finish with Bouton(0), which closes the
 * window. An answer has to be queued before the key or click that raises its box. The last test
 * loads the window itself and feeds it a list with marked accounts.
 */
#include "core/etat.h"
#include "core/fenetres/periodes.h"
#include "core/statut.h"
#include "lettering/fenetres/enregistrement.h"
#include "lettering/fenetres/frmdelettrage.h"
#include "lists/liste.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "session/commandes.h"
#include "session/listes.h"
#include "tests/accounts/fenetres/societe_fenetres.h"

namespace {

// The unlettering window from the menu, over two customer accounts sharing a code.
class FenetreDelettrage : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        core::DossierOuvert& d = core::dossier();
        // Two fiscal years, 2007 and 2008, are what the window builds its opening period from: the
        // tests expect 01/01/07 as the first date and "Exercices N et N+1" as the period's name.
        d.DateDebutExercices = vb::Variant(vb::DateSerial(2007, 1, 1));
        d.DateFinExercices = vb::Variant(vb::DateSerial(2008, 12, 31));
        lettering::enregistreFenetres();
        int numero = 0;
        // Entries 1 and 2 go to the first account, 3 and 4 to the second, all under 'AAA'. Odd
        // numbers get Sens 1 and even ones -1, so each account balances at 10 against 10. With the
        // code shared, a removal that looked at the code alone would also hit the other account.
        for (const char* compte : { "411000001", "411000001", "411000002", "411000002" }) {
            ++numero;
            execute(QStringLiteral("INSERT INTO Ecritures (Numero, Piece, Compte, [Date], Montant, Sens, CarLett, TypeLett) "
                                   "VALUES (%1, %1, '%2', #05/15/2007#, 10, %3, 'AAA', 'M')")
                        .arg(numero)
                        .arg(QString::fromLatin1(compte))
                        .arg(numero % 2 ? 1 : -1));
        }
    }
    // A Null CarLett does not satisfy <> '' in SQL, so a row counts as unlettered whether its code
    // is Null or an empty string.
    long lettrees(const QString& compte)
    {
        return vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM Ecritures WHERE CarLett <> '' AND Compte = '") + compte + u'\''));
    }
};

TEST_F(FenetreDelettrage, ValiderDelettreLeCompteEtDitCombien)
{
    // The menu can open the window by name only if enregistreFenetres() in SetUp has connected it,
    // so this is checked before anything is opened.
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("FrmDelettrage")));
    // The callback has to be registered before the window is opened, since it runs when the window
    // is displayed.
    pilote->quandAffichee(QStringLiteral("FrmDelettrage"), [&](forms::Form& f) {
        auto& w = dynamic_cast<lettering::FrmDelettrage&>(f);
        EXPECT_EQ(w.Saisie(lettering::FrmDelettrage::ChampDebut).Text(), QStringLiteral("01/01/07"));
        w.Saisie(lettering::FrmDelettrage::ChampCompte).Text(QStringLiteral("411000001"));
        image(w, QStringLiteral("delettrage.png"));
        // Two answers for two boxes, in the order they come up: "Oui" for the confirmation, then 1
        // for the end report.
        pilote->messages().reponds(QStringLiteral("Oui"));
        pilote->messages().reponds(1);
        pilote->clique(w.Bouton(1));
        pilote->clique(w.Bouton(0));
    });
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmDelettrage")));
    forms::DoEvents();
    EXPECT_EQ(lettrees(QStringLiteral("411000001")), 0);
    EXPECT_EQ(lettrees(QStringLiteral("411000002")), 2);
    // An ASSERT, because at(1) below needs a second box. Box 0 is the question and box 1 the
    // report, which counts codes and not lines: two lines under one code make "1 délettrage".
    ASSERT_EQ(pilote->messages().boites().size(), 2);
    EXPECT_EQ(pilote->messages().boites().at(1).texte, QStringLiteral("Traitement terminé\n1 délettrage effectué"));
}

// Answering "Non" must leave all four rows lettered, 2 + 2, and must raise no end report, hence a
// single box.
TEST_F(FenetreDelettrage, NonALaQuestionNeDelettreRien)
{
    pilote->quandAffichee(QStringLiteral("FrmDelettrage"), [&](forms::Form& f) {
        auto& w = dynamic_cast<lettering::FrmDelettrage&>(f);
        pilote->messages().reponds(QStringLiteral("Non"));
        pilote->clique(w.Bouton(1));
        pilote->clique(w.Bouton(0));
    });
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmDelettrage")));
    forms::DoEvents();
    EXPECT_EQ(lettrees(QStringLiteral("411000001")) + lettrees(QStringLiteral("411000002")), 4);
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Validation"));
}

// The period opens as "Exercices N et N+1" in its code box, which a date typed empties; a date
// refused by its field gets its previous value back; the confirmation box says what it is for.
TEST_F(FenetreDelettrage, LaPeriodeSeNommeEtUneDateRefuseeRetrouveSaValeur)
{
    using lettering::FrmDelettrage;
    // Filled inside the callback and checked after the window has closed, so they live outside the
    // lambda.
    QString codeAOuverture, codeApresFrappe, dateApresErreur, statutCoche;
    int boitesErreur = 0;
    // Keeps the last status text in memory so that the test can read it through
    // core::TexteStatut().
    struct Statut : core::PanneauStatut
    {
        QString texte() const override { return t; }
        void montre(const QString& texte) override { t = texte; }
        QString t;
    } statut;
    core::installePanneauStatut(&statut);
    pilote->quandAffichee(QStringLiteral("FrmDelettrage"), [&](forms::Form& f) {
        auto& w = dynamic_cast<FrmDelettrage&>(f);
        codeAOuverture = w.Saisie(FrmDelettrage::ChampCodePeriode).Text();
        // Giving the check box the focus is what puts its help text in the status panel; it is
        // read at once, before the next focus change can replace it.
        pilote->focus(w.Coche(FrmDelettrage::CocheConfirmer));
        statutCoche = core::TexteStatut();
        pilote->focus(w.Saisie(FrmDelettrage::ChampFin));
        pilote->tape(QStringLiteral("3"));
        codeApresFrappe = w.Saisie(FrmDelettrage::ChampCodePeriode).Text();
        // The lone "3" is replaced by a full date before the field is left, so that the single
        // error box counted below can come only from the first date.
        w.Saisie(FrmDelettrage::ChampFin).Text(QStringLiteral("31/12/08"));
        pilote->focus(w.Saisie(FrmDelettrage::ChampDebut));
        // Neither the day nor the month 45 exists. The text is checked when Tab leaves the field,
        // so the answer to the error box is queued before that key.
        w.Saisie(FrmDelettrage::ChampDebut).Text(QStringLiteral("45/45/07"));
        pilote->messages().reponds(1);
        pilote->touche(forms::vbKeyTab);
        forms::DoEvents();
        boitesErreur = int(pilote->messages().boites().size());
        dateApresErreur = w.Saisie(FrmDelettrage::ChampDebut).Text();
        pilote->clique(w.Bouton(0));
    });
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmDelettrage")));
    forms::DoEvents();
    // The panel is a local object, so it is removed from the core before it goes out of scope.
    core::installePanneauStatut(nullptr);
    EXPECT_EQ(codeAOuverture, QStringLiteral("Exercices N et N+1"));
    EXPECT_EQ(codeApresFrappe, QString());
    EXPECT_EQ(boitesErreur, 1);
    EXPECT_EQ(dateApresErreur, QStringLiteral("01/01/07"));
    EXPECT_EQ(statutCoche, QStringLiteral("Cocher cette case pour confirmer toute opération de délettrage."));
}

// Enter leaving a date, or on the confirmation box, validates as F2: the question is asked.
TEST_F(FenetreDelettrage, EntreeSurUneDateOuLaCaseValideCommeF2)
{
    using lettering::FrmDelettrage;
    QStringList titres;
    pilote->quandAffichee(QStringLiteral("FrmDelettrage"), [&](forms::Form& f) {
        auto& w = dynamic_cast<FrmDelettrage&>(f);
        // The casts give both controls the same pointer type, which the braced list needs.
        for (forms::Control* c : { static_cast<forms::Control*>(&w.Saisie(FrmDelettrage::ChampFin)),
                 static_cast<forms::Control*>(&w.Coche(FrmDelettrage::CocheConfirmer)) }) {
            pilote->focus(*c);
            // One "Non" per round: the question is asked once for each control, and refusing it
            // keeps the window open for the next one.
            pilote->messages().reponds(QStringLiteral("Non"));
            pilote->touche(forms::vbKeyReturn);
            forms::DoEvents();
        }
        for (const auto& b : pilote->messages().boites())
            titres << b.titre + u'|' + b.texte;
        pilote->clique(w.Bouton(0));
    });
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmDelettrage")));
    forms::DoEvents();
    // Two identical entries, one per control. The trailing space belongs to the text compared.
    EXPECT_EQ(
        titres, QStringList(2, QStringLiteral("Validation|Confirmez-vous le délettrage des écritures ")));
    EXPECT_EQ(lettrees(QStringLiteral("411000001")) + lettrees(QStringLiteral("411000002")), 4);
}

TEST_F(FenetreDelettrage, F4SurLaPeriodeOuvreLePopupDesPeriodes)
{
    forms::Form popup(QStringLiteral("FrmPeriode"));
    QList<int> champs; // the index of each field the pop-up was opened on (the field goes with its window)
    // Replaces the core's period window with a plain form, so the test sees which field asked for
    // it and controls when the form is shown.
    core::installeFenetrePeriode([&](core::EnregistrementPeriode& e) {
        champs << e.champ->Index();
        popup.Show();
        return &popup;
    });
    pilote->quandAffichee(QStringLiteral("FrmDelettrage"), [&](forms::Form& f) {
        auto& w = dynamic_cast<lettering::FrmDelettrage&>(f);
        pilote->focus(w.Saisie(lettering::FrmDelettrage::ChampFin));
        pilote->touche(forms::vbKeyF4);
        forms::DoEvents();
        // Checked while both windows are open; the click that follows closes the unlettering
        // window and has to take the pop-up with it.
        EXPECT_TRUE(core::PeriodeOuverte(w));
        pilote->clique(w.Bouton(0));
    });
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmDelettrage")));
    forms::DoEvents();
    // The installed function captures local variables, so it is removed before they go out of
    // scope.
    core::installeFenetrePeriode(nullptr);
    EXPECT_FALSE(popup.Loaded()) << "the pop-up goes with its window";
    ASSERT_EQ(champs.size(), 1);
    EXPECT_EQ(champs.at(0), lettering::FrmDelettrage::ChampFin);
}

// F4 on the account field opens the lettrable accounts' list; the accounts marked there come back
// joined with commas, and the unlettering then takes every code of each of them off.
TEST_F(FenetreDelettrage, LesComptesMarquesDansLaListeSontTousDelettres)
{
    // The third account is lettrable too but is left unmarked, which shows that the list hands
    // back the marks and not all its rows.
    for (const char* compte : { "411000001", "411000002", "411000003" })
        execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom, FlCLet) VALUES ('%1', 'Client', True)").arg(QString::fromLatin1(compte)));
    // Loaded without being shown: the list's result is handed to the window by a direct call, so
    // no callback is needed, and the test unloads the window itself at the end.
    auto& w = forms::Nouvelle<lettering::FrmDelettrage>();
    forms::Load(w);
    lists::Liste l;
    lists::InitListe i;
    i.TypeVue = QStringLiteral("LPC");
    i.Table = QStringLiteral("PlanCp");
    // Access stores True as -1, so this condition keeps the accounts inserted above with True.
    i.SqlDefaut = QStringLiteral("SELECT PlanCp.Compte, PlanCp.Nom FROM PlanCp WHERE PlanCp.FlcLet = -1 ORDER BY PlanCp.Compte");
    i.Feuille = &w;
    i.MultiSelect = true;
    l.Init(i);
    ASSERT_TRUE(l.Charge());
    // Row by row: once a row is marked, the list's walk visits the marks only.
    l.Positionne(0, 0);
    do {
        const QString id = vb::CStr(l.GetID());
        if (id == QLatin1String("411000001") || id == QLatin1String("411000002")) l.Selectionne();
    } while (l.Positionne(1));
    int action = session::ActionChoixListe;
    w.FromQorListe(l, QStringLiteral("LPC"), action);
    EXPECT_EQ(w.Saisie(lettering::FrmDelettrage::ChampCompte).Text(), QStringLiteral("411000001,411000002"));
    // The code 'AAA' counts once per account, so two accounts sharing it give 2. The call bypasses
    // the validation button, and no answer to a question is queued.
    EXPECT_EQ(w.Delettre(), 2);
    EXPECT_EQ(lettrees(QStringLiteral("411000001")) + lettrees(QStringLiteral("411000002")), 0);
    forms::Unload(w);
}

} // namespace
