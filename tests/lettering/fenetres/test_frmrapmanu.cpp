// The manual pointing window, driven as a user drives it: a treasury journal chosen, the boxes
// and the character, the grid entered, a line pointed with the space bar, the whole selection
// pointed and unpointed with its confirmation and result, the criteria changed under a loaded
// selection, the sort on a column, and the journal held against the reconciliation window.

#include "company/fenetres/frmpreference.h"
#include "company/preferences.h"
#include "company/taches.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/periodes.h"
#include "lettering/fenetres/enregistrement.h"
#include "lettering/fenetres/frmrapmanu.h"
#include "platform/vb/format.h"
#include "tests/entry/fenetres/societe_fenetres_saisie.h"
#include "tests/lettering/fenetres/popupperiode.h"

#include <gtest/gtest.h>

namespace {

// Shared set-up for the tests of the window: treasury journal RB on account 512000. The usual
// course is to write vouchers with `mouvement`, mark some with `pointe`, open with `ouvreSur`,
// load the grid with `entre` and close with `quitte`. Vouchers must be written before `entre`,
// which is what fills the grid. `marques` reads the table Ecritures and `numerosGrille` the grid,
// so a test can hold what is stored against what is shown.
class FenetrePointageManuel : public SocieteSaisieFenetres
{
protected:
    void SetUp() override
    {
        SocieteSaisieFenetres::SetUp();
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto, CmptSold, CompteBqe, ModeRapp) "
                               "VALUES ('RB', 'Banque Rapprochée', 'T', 'M', '512000', '00012345678', 'C')"));
        // The two accounts `mouvement` posts to: the bank account that RB names in CmptSold, and
        // the supplier counterpart.
        for (const char* c : { "512000", "401000" })
            execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('%1', 'Compte %1')").arg(QString::fromLatin1(c)));
        lettering::enregistreFenetres();
    }
    void TearDown() override
    {
        // Withdraws the opener under the same name that `ouvreSur` passes to `OuvreFenetreParNom`,
        // so that it does not outlive the test.
        session::RetireOuvreur(QStringLiteral("frmRapManu"));
        SocieteSaisieFenetres::TearDown();
    }
    // A voucher of RB on `jour` of March 2008: `montant` out of the bank (negative: in); the
    // number of its bank line.
    long mouvement(double montant, int jour = 10, const QString& reference = QStringLiteral("CH1"))
    {
        entry::EntetePiece e;
        entry::InitEntetePiece(e);
        e.Journal = QStringLiteral("RB");
        e.Date = vb::Variant(vb::DateSerial(2008, 3, jour));
        QList<entry::LigneEcriture> l;
        // The bank line comes first, and the return value relies on that order. An amount of 100
        // gives 512000 the sense -1 (credit) and 401000 the sense 1; an amount of -50 swaps the
        // senses, and both lines still hold 50 as a positive Montant.
        for (const auto& [compte, sens] : { std::pair { "512000", -1 }, std::pair { "401000", 1 } }) {
            entry::LigneEcriture x;
            entry::InitLigneEcriture(x);
            x.Compte = QString::fromLatin1(compte);
            x.Sens = montant < 0 ? -sens : sens;
            x.Montant = vb::Currency::fromDouble(std::abs(montant));
            x.Reference = reference;
            x.LibManu = QStringLiteral("Fournisseur");
            l << x;
        }
        EXPECT_TRUE(entry::EcritPiece(e, l));
        // Read after `EcritPiece`, because nothing here sets Numero: the value is the one found in
        // the list once the voucher is written.
        return l.at(0).Numero;
    }
    // The three marks of a line as stored, joined as CarRap|DateRap|TypeRap, with null and empty
    // both read as an empty text. A line never pointed gives "||", a line pointed by the window
    // "8C3|20/03/08|C", and a line it has unpointed "||D".
    QString marques(long numero)
    {
        const auto champ = [&](const char* c) {
            const vb::Variant v = valeur(QStringLiteral("SELECT %1 FROM Ecritures WHERE Numero = %2").arg(QString::fromLatin1(c)).arg(numero));
            return v.isNull() || v.isEmpty() ? QString() : vb::Format(v, QString::fromLatin1(c) == QLatin1String("DateRap") ? QStringLiteral("dd/mm/yy") : QString());
        };
        return champ("CarRap") + u'|' + champ("DateRap") + u'|' + champ("TypeRap");
    }
    // Marks a line directly in the table, without the window. The date is 15 March whereas the
    // window is given 20 March, so the date in `marques` tells which of the two marked the line.
    void pointe(long numero, const QString& car)
    {
        execute(QStringLiteral("UPDATE Ecritures SET CarRap = '%1', TypeRap = 'C', DateRap = #03/15/2008# WHERE Numero = %2").arg(car).arg(numero));
    }
    // Opens the window, types the journal and limits the dates to March, without loading the grid:
    // a test calls `entre` for that. The preferences are written before the opening because the
    // window takes its character and date from them, 8C3 and 20/03/08. The reference returned must
    // not be used after `quitte`, which closes the window.
    lettering::frmRapManu& ouvreSur(const QString& journal)
    {
        company::PutPref(QStringLiteral("RAPCAR"), QStringLiteral("8C3"));
        company::PutPref(QStringLiteral("RAPDTE"), QStringLiteral("20/03/08"));
        company::PutPref(QStringLiteral("RAP04"), QStringLiteral("D"));
        EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmRapManu"), { true }));
        forms::DoEvents();
        auto* f = dynamic_cast<lettering::frmRapManu*>(forms::Pilote::fenetre(QStringLiteral("frmRapManu")));
        // An exception is used because the fatal assertions of GoogleTest need a function
        // returning void, and this one returns a reference. GoogleTest reports the exception as a
        // failure of the test.
        if (!f) throw std::runtime_error("window not open");
        pilote->focus(f->Saisie(0));
        pilote->saisit(f->Saisie(0), journal);
        // The journal is checked when its field is left, so any refusal is already among the
        // message boxes when `ouvreSur` returns.
        pilote->touche(forms::vbKeyTab);
        forms::DoEvents();
        // March only.
        f->Saisie(2).Text(QStringLiteral("01/03/08"));
        f->Saisie(3).Text(QStringLiteral("31/03/08"));
        return *f;
    }
    // Giving the focus to the grid's input is what loads the lines. If the criteria have changed
    // since the last loading, this same step raises the confirmation, so its answer has to be
    // prepared beforehand.
    void entre(lettering::frmRapManu& f)
    {
        pilote->focus(f.Saisie1);
        forms::DoEvents();
    }
    // The Numero of each row in the order displayed, so a comparison checks the sort as well as
    // the content. Rows count from 1 and `CurMaxLigne` is the last one, included.
    QList<long> numerosGrille(lettering::frmRapManu& f)
    {
        QList<long> n;
        for (int i = 1; i <= f.grille().CurMaxLigne(); ++i)
            n << vb::CLng(f.grille().DonneeL(i, QStringLiteral("NUMERO")));
        return n;
    }
    void quitte(lettering::frmRapManu& f)
    {
        pilote->clique(f.Bouton(lettering::frmRapManu::BoutonQuitter));
        forms::DoEvents();
    }
};

// `Coche(0)` stands for the unpointed lines and is ticked at opening; `Coche(1)` stands for the
// pointed ones. The character narrows the pointed lines only: with 8C3, `p9` (9A1) is left out
// while `libre`, which has no character, stays.
TEST_F(FenetrePointageManuel, LesDeuxCasesAvecUnCaractereMontrentLesNonPointeesEtCeCaractere)
{
    const long libre = mouvement(100, 5);
    const long p8 = mouvement(200, 6);
    const long p9 = mouvement(300, 7);
    pointe(p8, QStringLiteral("8C3"));
    pointe(p9, QStringLiteral("9A1"));
    lettering::frmRapManu& f = ouvreSur(QStringLiteral("RB"));
    EXPECT_EQ(f.Caption(), QStringLiteral("Rapprochement d'un journal bancaire : Pointages/dépointages manuels"));
    EXPECT_EQ(f.lblInfosCompte.Caption(), QStringLiteral("Compte 512000 - Rapprochement sur compte"));
    EXPECT_EQ(f.Coche(0).Valeur(), 1);
    EXPECT_EQ(f.Coche(1).Valeur(), 0);
    EXPECT_FALSE(f.Saisie(4).Enabled());
    // The character field accepts input only while this box is ticked, hence the click before the
    // text is set.
    pilote->clique(f.Coche(1));
    forms::DoEvents();
    EXPECT_TRUE(f.Saisie(4).Enabled());
    f.Saisie(4).Text(QStringLiteral("8C3"));
    entre(f);
    EXPECT_EQ(numerosGrille(f), (QList<long> { libre, p8 }));
    EXPECT_TRUE(f.Bouton(lettering::frmRapManu::BoutonToutPointer).Enabled());
    image(f, QStringLiteral("pointage_manuel.png"));
    // Unchecking "Pointées" checks "Non Pointées" back and closes the character.
    pilote->clique(f.Coche(1));
    forms::DoEvents();
    EXPECT_EQ(f.Coche(0).Valeur(), 1);
    EXPECT_FALSE(f.Saisie(4).Enabled());
    quitte(f);
    EXPECT_FALSE(core::FenetreOuverte(QStringLiteral("frmRapManu")));
}

// With both boxes ticked and no character, all three lines are loaded. The count announced is 2
// and not 3, because `b` is already pointed: it keeps its own character 9A1 and its date of 15
// March.
TEST_F(FenetrePointageManuel, ToutPointerConfirmeEcritEtDitCombien)
{
    const long a = mouvement(100, 5);
    const long b = mouvement(200, 6);
    const long c = mouvement(300, 7);
    pointe(b, QStringLiteral("9A1"));
    lettering::frmRapManu& f = ouvreSur(QStringLiteral("RB"));
    pilote->clique(f.Coche(1));
    entre(f);
    ASSERT_EQ(f.grille().CurMaxLigne(), 3);
    // The answer is prepared before the key is pressed, since the question comes up while the key
    // is being handled. Two boxes are then expected in this order: the question, then the result.
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->touche(forms::vbKeyF9);
    forms::DoEvents();
    const auto boites = pilote->messages().boites();
    ASSERT_EQ(boites.size(), 2);
    EXPECT_EQ(boites.at(0).titre, QStringLiteral("Rapprochement bancaire"));
    EXPECT_EQ(boites.at(1).texte, QStringLiteral(" 2 écritures ont été pointées."));
    EXPECT_EQ(boites.at(1).titre, QStringLiteral("Rapprochement"));
    EXPECT_EQ(marques(a), QStringLiteral("8C3|20/03/08|C"));
    EXPECT_EQ(marques(b), QStringLiteral("9A1|15/03/08|C"));
    EXPECT_EQ(marques(c), QStringLiteral("8C3|20/03/08|C"));
    // The row in the grid must carry the new character too, without the lines being loaded again.
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(1, QStringLiteral("CARRAP"))), QStringLiteral("8C3"));
    // Unpointing asks, and "&Non" changes nothing.
    pilote->messages().reponds(QStringLiteral("Non"));
    pilote->clique(f.Bouton(lettering::frmRapManu::BoutonToutDepointer));
    forms::DoEvents();
    EXPECT_EQ(marques(a), QStringLiteral("8C3|20/03/08|C"));
    quitte(f);
}

// Space on a pointed line takes its marks off at once. Unpointing everything afterwards still
// asks, but finds no pointed line left, and the result box says so.
TEST_F(FenetrePointageManuel, LEspaceDepointeSansQuestionEtToutDepointerSurDesLibresNeFaitRien)
{
    const long n = mouvement(100, 5);
    pointe(n, QStringLiteral("8C3"));
    lettering::frmRapManu& f = ouvreSur(QStringLiteral("RB"));
    pilote->clique(f.Coche(1));
    entre(f);
    ASSERT_EQ(f.grille().CurMaxLigne(), 1);
    pilote->touche(forms::vbKeySpace);
    forms::DoEvents();
    EXPECT_TRUE(pilote->messages().boites().isEmpty());
    // Unpointing empties the character and the date but leaves D in TypeRap, so the line does not
    // return to the "||" of one never pointed.
    EXPECT_EQ(marques(n), QStringLiteral("||D"));
    EXPECT_EQ(vb::CLng(f.grille().DonneeL(1, QStringLiteral("POINTAGE"))), 0);
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->touche(forms::vbKeyF10);
    forms::DoEvents();
    ASSERT_FALSE(pilote->messages().boites().isEmpty());
    EXPECT_EQ(pilote->messages().boites().last().texte, QStringLiteral("Aucune écriture n'a été dépointée."));
    quitte(f);
}

// The start date moves from 1 to 10 March, which would exclude the line of 5 March. Its presence
// after "Non" therefore proves that the rows were kept and not read again.
TEST_F(FenetrePointageManuel, DesCriteresChangesDemandentConfirmationEtNonGardeLesLignes)
{
    const long mars = mouvement(100, 5);
    lettering::frmRapManu& f = ouvreSur(QStringLiteral("RB"));
    entre(f);
    EXPECT_EQ(numerosGrille(f), QList<long> { mars });
    // The focus leaves the grid first, so that `entre` is a real entry into it and the criteria
    // are compared again.
    pilote->focus(f.Saisie(2));
    f.Saisie(2).Text(QStringLiteral("10/03/08"));
    pilote->messages().reponds(QStringLiteral("Non"));
    entre(f);
    ASSERT_FALSE(pilote->messages().boites().isEmpty());
    EXPECT_EQ(pilote->messages().boites().last().texte,
        QStringLiteral("Vous avez modifié les critères d'affichage\nla sélection en cours va être annulée.\nConfirmez-vous votre demande ?"));
    EXPECT_EQ(numerosGrille(f), QList<long> { mars });
    quitte(f);
}

// `sortie` has only a credit (100) and `entree` only a debit (50). Descending on the debit puts
// `entree` first, as `sortie` has none; ascending on the credit gives the same order for the
// opposite reason, `entree` having no credit.
TEST_F(FenetrePointageManuel, LeTriSurLeDebitDescendantMetLesCreditsALaFin)
{
    const long sortie = mouvement(100, 5); // a credit of the bank account
    const long entree = mouvement(-50, 6); // a debit
    lettering::frmRapManu& f = ouvreSur(QStringLiteral("RB"));
    entre(f);
    EXPECT_EQ(numerosGrille(f), (QList<long> { sortie, entree }));
    bool croissant = false;
    f.TriScroll(QStringLiteral("RAPPJN"), QStringLiteral("DEBIT"), QStringLiteral("Debit"), croissant);
    EXPECT_EQ(numerosGrille(f), (QList<long> { entree, sortie }));
    croissant = true;
    f.TriScroll(QStringLiteral("RAPPJN"), QStringLiteral("CREDIT"), QStringLiteral("Credit"), croissant);
    EXPECT_EQ(numerosGrille(f), (QList<long> { entree, sortie }));
    // The selection is unchanged: entering again asks nothing.
    pilote->focus(f.Saisie(3));
    entre(f);
    EXPECT_TRUE(pilote->messages().boites().isEmpty());
    quitte(f);
}

TEST_F(FenetrePointageManuel, UnJournalInconnuEstRefuseEtLePosteNommeLaDisposition)
{
    // Set before the window opens, because the name of the grid's layout includes the workstation:
    // number 07 gives RAPPJN followed by 007.
    core::programme().NumPoste = QStringLiteral("07");
    lettering::frmRapManu& f = ouvreSur(QStringLiteral("XX"));
    ASSERT_FALSE(pilote->messages().boites().isEmpty());
    EXPECT_EQ(pilote->messages().boites().at(0).texte, QStringLiteral("Le Journal XX n'existe pas."));
    EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Accès impossible"));
    EXPECT_FALSE(f.Picture1.Enabled());
    EXPECT_EQ(f.grille().TypeParametrage(), QStringLiteral("RAPPJN007"));
    quitte(f);
}

// The pointing gestures other than Space on the grid's input: a double click below the title
// row, Space in a zone of the grid's complement; a double click on the title row points nothing.
TEST_F(FenetrePointageManuel, LeDoubleClicEtLEspaceDuComplementPointentCommeLEspace)
{
    const long a = mouvement(100, 5);
    const long b = mouvement(200, 6);
    lettering::frmRapManu& f = ouvreSur(QStringLiteral("RB"));
    entre(f);
    ASSERT_EQ(numerosGrille(f), (QList<long> { a, b }));
    // A press on the second line (the rows are as high as the title row, in pixels), then the
    // double click's second press.
    const int h = f.grille().HauteurTitre();
    pilote->cliqueEn(f.Picture1, 20, h * 2 + h / 2);
    ASSERT_EQ(f.grille().CurLig(), 2);
    f.Picture1.DblClick();
    forms::DoEvents();
    EXPECT_EQ(marques(a), QStringLiteral("||"));
    EXPECT_EQ(marques(b), QStringLiteral("8C3|20/03/08|C"));
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(2, QStringLiteral("POINTAGE"))), QStringLiteral("1"));
    // On the title row: nothing is pointed.
    pilote->cliqueEn(f.Picture1, 20, 3);
    f.Picture1.DblClick();
    forms::DoEvents();
    EXPECT_EQ(marques(a), QStringLiteral("||"));
    // Space typed in the complement comes back as a key of the grid, on its current line.
    f.grille().Deplacement(std::nullopt, 1, vb::Variant(QStringLiteral("COMPTE")));
    // Kind 4 carries a key. The current line has just been set back to 1, so it is `a` that gets
    // pointed. The call with kind 2 further down passes the same Space value, so only the kind can
    // make the difference.
    f.EvenementDansComplement(QStringLiteral("RAPPJN"), 4, vb::Variant(forms::vbKeySpace), vb::Variant(0));
    forms::DoEvents();
    EXPECT_EQ(marques(a), QStringLiteral("8C3|20/03/08|C"));
    // Another kind of event of the complement (a value changed) does nothing.
    f.EvenementDansComplement(QStringLiteral("RAPPJN"), 2, vb::Variant(forms::vbKeySpace), vb::Variant(0));
    forms::DoEvents();
    // Had kind 2 been handled as a key, this second Space would have unpointed `a`, as it does on
    // any line already pointed.
    EXPECT_EQ(marques(a), QStringLiteral("8C3|20/03/08|C"));
    quitte(f);
}

TEST_F(FenetrePointageManuel, F4SurUneDateOuvreLePopupDesPeriodes)
{
    // Created before the window opens, so that it is in place when F4 asks for the pop-up. Its
    // list must end as just { 2 }: one request, for the start date field.
    PopupPeriodeEspion espion;
    lettering::frmRapManu& f = ouvreSur(QStringLiteral("RB"));
    pilote->focus(f.Saisie(2));
    pilote->touche(forms::vbKeyF4);
    forms::DoEvents();
    EXPECT_TRUE(core::PeriodeOuverte(f));
    quitte(f);
    EXPECT_FALSE(espion.popup.Loaded()) << "the pop-up goes with its window";
    EXPECT_EQ(espion.champs, QList<int> { 2 });
}

// "&Euro;F8": the grid's amounts shown in francs, then back in the company's currency; the
// amounts stored are not touched.
TEST_F(FenetrePointageManuel, LeConvertisseurMontreLesMontantsDansLAutreMonnaiePuisRevient)
{
    mouvement(100, 5);
    lettering::frmRapManu& f = ouvreSur(QStringLiteral("RB"));
    entre(f);
    // The button's Tag holds the text of the conversion on offer, which depends on the company's
    // currency. Only the beginning is therefore required, and the rate of 6.55957 francs to the
    // euro is checked only when francs are offered.
    const QString offre = f.Bouton(lettering::frmRapManu::BoutonEuro).Tag();
    EXPECT_TRUE(offre.startsWith(QStringLiteral("Convertir en "))) << offre.toStdString();
    pilote->clique(f.Bouton(lettering::frmRapManu::BoutonEuro));
    forms::DoEvents();
    EXPECT_NE(f.etatConvertisseur(), 0);
    if (offre == QLatin1String("Convertir en Franc")) {
        EXPECT_DOUBLE_EQ(f.grille().Cours(), 6.55957);
    }
    EXPECT_NE(f.grille().Cours(), 0);
    // Each click moves to the next state, and 0 is the unconverted one. The limit of three clicks
    // makes a cycle that never returns to 0 fail on the next check instead of looping for ever.
    for (int i = 0; i < 3 && f.etatConvertisseur() != 0; ++i)
        pilote->clique(f.Bouton(lettering::frmRapManu::BoutonEuro));
    forms::DoEvents();
    EXPECT_EQ(f.etatConvertisseur(), 0);
    EXPECT_EQ(f.grille().Cours(), 0);
    // 200 is the bank line of 100 plus its counterpart of 100, both stored as positive amounts.
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT Sum(Montant) FROM Ecritures"))), 200) << "nothing stored changes";
    quitte(f);
}

// Adds a second task registry that plays another workstation, so that its reservations compete
// with those of the window under test.
class PointageManuelDeuxPostes : public FenetrePointageManuel
{
protected:
    void SetUp() override
    {
        FenetrePointageManuel::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // the second registry.
        ASSERT_TRUE(autre.InitTache());
    }
    void TearDown() override
    {
        // Reset before the base class is torn down, the reverse of the order in SetUp.
        autre.reinitialise();
        FenetrePointageManuel::TearDown();
    }
    company::RegistreTaches autre;
};

// `ReserveTache` returns an empty text when the reservation is granted and a non-empty one when it
// is refused. The journal goes through three states: held by the other workstation, so the window
// refuses it; held by the window, so the other is refused; free again once the window has closed.
TEST_F(PointageManuelDeuxPostes, UnJournalEnRapprochementAilleursEstRefuseEtLeSienEstTenu)
{
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("50=RB"), QStringLiteral("50=RB")).isEmpty());
    lettering::frmRapManu& f = ouvreSur(QStringLiteral("RB"));
    ASSERT_FALSE(pilote->messages().boites().isEmpty());
    EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Accès impossible"));
    EXPECT_FALSE(f.journal());
    autre.EnleveTache(QStringLiteral("50=RB"));
    // The refusal left the window without a journal, so RB is typed again in the same window once
    // the other workstation has let it go.
    pilote->focus(f.Saisie(0));
    pilote->saisit(f.Saisie(0), QStringLiteral("RB"));
    pilote->touche(forms::vbKeyTab);
    forms::DoEvents();
    ASSERT_TRUE(f.journal());
    EXPECT_FALSE(autre.ReserveTache(QStringLiteral("50=RB"), QStringLiteral("50=RB\t51=RB")).isEmpty());
    quitte(f);
    EXPECT_TRUE(autre.ReserveTache(QStringLiteral("50=RB"), QStringLiteral("50=RB\t51=RB")).isEmpty());
}

} // namespace

namespace {

TEST_F(FenetrePointageManuel, PreferencesSurRapbqeRelitLeCaractereUneFoisLEditeurFerme)
{
    mouvement(100, 5);
    lettering::frmRapManu& f = ouvreSur(QStringLiteral("RB"));
    ASSERT_EQ(f.marques().caractere, QStringLiteral("8C3"));
    // The user changes the character in the editor, then closes it.
    QString groupe;
    bool enfant = false;
    // Registered before the click that brings the editor up. The section and the link to the chain
    // are read while the form still exists, and kept in locals because it is unloaded at the end
    // of the handler. The preference is written directly in place of typing in the editor.
    pilote->quandAffichee(QStringLiteral("FrmPreference"), [&](forms::Form& fenetre) {
        auto* p = &dynamic_cast<company::FrmPreference&>(fenetre);
        groupe = p->editeur().Section;
        enfant = core::EstDansChaine(*p);
        company::PutPref(QStringLiteral("RAPCAR"), QStringLiteral("9D1"));
        forms::Unload(*p);
    });
    pilote->clique(f.Bouton(lettering::frmRapManu::BoutonPreferences));
    EXPECT_EQ(groupe, QStringLiteral("RAPBQE"));
    EXPECT_TRUE(enfant);
    // The window opened with 8C3, so finding 9D1 shows that it read the preference again after the
    // editor closed.
    EXPECT_EQ(f.marques().caractere, QStringLiteral("9D1"));
    quitte(f);
}

} // namespace
