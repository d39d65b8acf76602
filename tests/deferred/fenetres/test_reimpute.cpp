// The re-imputation window, driven as a user drives it.

#include "core/fenetres/periodes.h"
#include "deferred/fenetres/frmreimpute.h"
#include "lists/fenetres/frmfiltre.h"
#include "lists/fenetres/frmlistechamps.h"
#include "lists/requete.h"
#include "tests/deferred/fenetres/societe_fenetres_differees.h"

#include <gtest/gtest.h>

namespace {

class FenetreReimputation : public SocieteFenetresDifferees
{
protected:
    // Adds a second sales journal to serve as the target, and one VT voucher dated inside the
    // period that saisitCodes types.
    void SetUp() override
    {
        SocieteFenetresDifferees::SetUp();
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto) VALUES ('VX', 'Ventes export', 'V', 'M')"));
        pieceVT(vb::DateSerial(2008, 2, 10), QStringLiteral("FA0100"));
    }
    void saisitCodes(deferred::FrmReimpute& f, const QString& errone, const QString& correct)
    {
        // The two dates span February 2008, a leap year, and so take in the vouchers of 10 and 12
        // February used by these tests.
        pilote->saisit(f.Saisie(deferred::FrmReimpute::ChampDu), QStringLiteral("01/02/08"));
        pilote->saisit(f.Saisie(deferred::FrmReimpute::ChampAu), QStringLiteral("29/02/08"));
        pilote->saisit(f.Saisie(deferred::FrmReimpute::ChampErrone), errone);
        pilote->saisit(f.Saisie(deferred::FrmReimpute::ChampCorrect), correct);
        // Leaves the last field, so that its code is checked and its name shown before the caller
        // looks at the window or clicks.
        pilote->touche(forms::vbKeyTab);
    }
};

TEST_F(FenetreReimputation, UnJournalReimputeDeplaceSesPieces)
{
    // The two arguments are the origin and the kind of operation, in the order of typeProv and
    // typeOpe in the table of faces below.
    auto& f = ouvre<deferred::FrmReimpute>(QStringLiteral("FrmReimpute"), { 0, 0 });
    EXPECT_EQ(f.Caption(), QStringLiteral("Réimputations comptables d'un Journal"));
    EXPECT_EQ(f.Texte(deferred::FrmReimpute::ChampErrone).Caption(), QStringLiteral("Journal erroné:"));
    EXPECT_TRUE(f.Frame(0).Visible());
    EXPECT_FALSE(f.Frame(1).Visible());
    saisitCodes(f, QStringLiteral("VT"), QStringLiteral("VX"));
    EXPECT_EQ(f.info(deferred::FrmReimpute::ChampCorrect).Caption(), QStringLiteral("Ventes export"));
    image(f, QStringLiteral("reimputation.png"));
    // Both answers are queued before the click, because the click runs the whole operation,
    // questions included, before it returns.
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->messages().reponds(1);
    pilote->clique(f.Bouton(1));
    // No WHERE is needed: the fixture created a single voucher, so the one header read here is the
    // one that had to move.
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Journal FROM EcrEnt"))), QStringLiteral("VX"));
    ASSERT_FALSE(pilote->messages().boites().isEmpty());
    EXPECT_EQ(pilote->messages().boites().last().texte, QStringLiteral("Une pièce a été modifiée."));
    pilote->clique(f.Bouton(0));
}

TEST_F(FenetreReimputation, LeMemeCodeEstRefuseAvantTouteQuestion)
{
    auto& f = ouvre<deferred::FrmReimpute>(QStringLiteral("FrmReimpute"), { 0, 0 });
    saisitCodes(f, QStringLiteral("VT"), QStringLiteral("VT"));
    pilote->messages().reponds(1);
    pilote->clique(f.Bouton(1));
    // Exactly one box proves that the refusal came before the confirmation, and the journal read
    // afterwards proves that nothing was written.
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).texte,
        QStringLiteral("Vous devez saisir un journal différent du journal à réimputer."));
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Journal FROM EcrEnt"))), QStringLiteral("VT"));
    pilote->clique(f.Bouton(0));
}

TEST_F(FenetreReimputation, LesSixFacesOntLeurLegendeEtLeursCadres)
{
    struct Cas
    {
        int typeProv, typeOpe;
        const char* legende;
        // Expected visibility of frame 0, of frame 1 and of the field for the right code, in that
        // order.
        bool options, provenance, correct;
    };
    const Cas cas[] = {
        { 0, 0, "Réimputations comptables d'un Journal", true, false, true },
        { 0, 1, "Réimputations comptables d'un Compte", true, false, true },
        { 1, 0, "Réimputations analytiques d'un Journal", false, true, true },
        { 1, 1, "Réimputations analytiques d'un Compte", false, true, true },
        { 1, 2, "Réimputations analytiques d'un Poste", false, false, true },
        { 1, 3, "Réimputations analytiques d'un compte par répartition", false, false, false },
    };
    for (const Cas& c : cas) {
        auto& f = ouvre<deferred::FrmReimpute>(QStringLiteral("FrmReimpute"), { c.typeProv, c.typeOpe });
        EXPECT_EQ(f.Caption(), QString::fromUtf8(c.legende));
        EXPECT_EQ(f.Frame(0).Visible(), c.options) << c.legende;
        EXPECT_EQ(f.Frame(1).Visible(), c.provenance) << c.legende;
        EXPECT_EQ(f.Saisie(deferred::FrmReimpute::ChampCorrect).Visible(), c.correct) << c.legende;
        // Button 2 takes the place of the right code: it shows just on the face by distribution,
        // which has no single code to enter.
        EXPECT_EQ(f.Bouton(2).Visible(), !c.correct) << c.legende;
        // Each face is closed before the next opens, since the window is looked up by a name that
        // all six share.
        pilote->clique(f.Bouton(0));
    }
}

// "&Filtres;F6" opens the selection window of the window's criteria; its condition restricts the
// run: only the entry the filter names leaves the wrong account.
TEST_F(FenetreReimputation, LeFiltreRestreintLaReimputation)
{
    execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('411100', 'Clients export')"));
    // Both vouchers have a line on 411000 within the period, so without the filter both would
    // move; that is what gives the counts at the end their meaning.
    pieceVT(vb::DateSerial(2008, 2, 12), QStringLiteral("FA0101"));
    const QString numero
        = vb::CStr(valeur(QStringLiteral("SELECT Numero FROM Ecritures WHERE Compte = '411000' AND Reference = 'FA0101'")));
    auto& f = ouvre<deferred::FrmReimpute>(QStringLiteral("FrmReimpute"), { 0, 1 });
    // An empty number would make the filter's condition meaningless, so the test stops before
    // using it.
    ASSERT_FALSE(numero.isEmpty());
    EXPECT_EQ(f.Bouton(4).ToolTipText(), QStringLiteral("Autres Filtres "));
    saisitCodes(f, QStringLiteral("411000"), QStringLiteral("411100"));
    bool filtreOuvert = false;
    // The handler is registered before F6 is pressed, because it has to act while the selection
    // window is on screen. For the same reason the handler for the field list is set inside it,
    // ahead of the call that opens that list.
    pilote->quandAffichee(QStringLiteral("FrmFiltre"), [&](forms::Form& w) {
        filtreOuvert = true;
        auto& filtre = dynamic_cast<lists::FrmFiltre&>(w);
        pilote->quandAffichee(QStringLiteral("frmListeChamps"), [this](forms::Form& choix) {
            auto& c = dynamic_cast<lists::frmListeChamps&>(choix);
            // The field is recognised by its ending, so the test does not depend on the prefix in
            // front of the name. If several entries matched, the last would be kept.
            for (int i = 0; i < c.lstChamps.ListCount(); ++i)
                if (c.lstChamps.List(i).endsWith(QStringLiteral(".Numero"))) c.lstChamps.ListIndex(i);
            pilote->touche(forms::vbKeyReturn);
        });
        filtre.ChoisitChampLigne(0);
        // The operator's position is looked up in the program's own list, so reordering that list
        // does not break the test.
        filtre.Combo(0).ListIndex(lists::OperateursFiltre().indexOf(QStringLiteral("=")));
        pilote->saisit(filtre.txtFiltre(4), numero);
        pilote->touche(forms::vbKeyTab);
        pilote->clique(filtre.Bouton(1));
    });
    pilote->touche(forms::vbKeyF6);
    forms::DoEvents();
    // Without this check, a filter window that never opened would show up later as a puzzling
    // wrong count.
    ASSERT_TRUE(filtreOuvert);
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->messages().reponds(1);
    pilote->clique(f.Bouton(1));
    // Of the two lines on 411000, one must have moved and, as the last count confirms, one must
    // have stayed; checking only the first would miss a line lost on the way.
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM Ecritures WHERE Compte = '411100'"))), 1)
        << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Reference FROM Ecritures WHERE Compte = '411100'"))), QStringLiteral("FA0101"));
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM Ecritures WHERE Compte = '411000'"))), 1);
    pilote->clique(f.Bouton(0));
}

// Leaving a code field checks it: an empty field, a journal closed for the whole fiscal years.
TEST_F(FenetreReimputation, LaSortieDUnCodeLeControle)
{
    // The closing date is a month-first literal, 31 December 2008, the end of the later fiscal
    // year, so no month remains open in VC.
    execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto, DernMoisClot) VALUES ('VC', 'Ventes closes', 'V', 'M', #12/31/2008#)"));
    auto& f = ouvre<deferred::FrmReimpute>(QStringLiteral("FrmReimpute"), { 0, 0 });
    pilote->focus(f.Saisie(deferred::FrmReimpute::ChampErrone));
    pilote->touche(forms::vbKeyTab);
    forms::DoEvents();
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).texte, QStringLiteral("Vous devez renseigner cette zone."));
    // The refused field takes the focus back, which is why the next code can be typed into it at
    // once.
    EXPECT_EQ(forms::Screen::ActiveControl(), &f.Saisie(deferred::FrmReimpute::ChampErrone));
    pilote->saisit(f.Saisie(deferred::FrmReimpute::ChampErrone), QStringLiteral("VC"));
    pilote->touche(forms::vbKeyTab);
    forms::DoEvents();
    // The boxes accumulate over the test, so the second message is at index 1 and the count goes
    // from 1 to 2.
    ASSERT_EQ(pilote->messages().boites().size(), 2);
    EXPECT_EQ(pilote->messages().boites().at(1).texte, QStringLiteral("Ce journal est clôturé. Vous ne pouvez pas modifier ses écritures."));
    pilote->clique(f.Bouton(0));
}

// F4 on a date opens the period pop-up of the two dates, which goes with the window.
TEST_F(FenetreReimputation, F4SurUneDateOuvreLesPeriodes)
{
    // Stands in for the real period window: it counts the openings and shows a bare form under the
    // expected name.
    struct PopupPeriode
    {
        PopupPeriode()
        {
            core::installeFenetrePeriode([this](core::EnregistrementPeriode&) {
                ++ouvertures;
                fenetre.Show();
                // The form is a member of this object, so the address stays valid after the call
                // and can still be examined once the main window has closed.
                return &fenetre;
            });
        }
        // The installed function captures this object, so it must be withdrawn before the object
        // goes, even when the test ends early on an exception.
        ~PopupPeriode() { core::installeFenetrePeriode(nullptr); }
        forms::Form fenetre { QStringLiteral("FrmPeriode") };
        int ouvertures = 0;
    } popup;
    auto& f = ouvre<deferred::FrmReimpute>(QStringLiteral("FrmReimpute"), { 0, 0 });
    pilote->focus(f.Saisie(deferred::FrmReimpute::ChampDu));
    pilote->touche(forms::vbKeyF4);
    forms::DoEvents();
    EXPECT_TRUE(core::PeriodeOuverte(f));
    EXPECT_EQ(popup.ouvertures, 1);
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    pilote->clique(f.Bouton(0));
    EXPECT_FALSE(popup.fenetre.Loaded()) << "the pop-up goes with its window";
}

} // namespace

namespace {

// F4 on the right journal, then Insert in the journals' list: the list goes, an empty journal
// card opens, and the journal saved there becomes the field's code with its name.
TEST_F(FenetreReimputation, F4PuisInserCreeLeJournalQuiVaDansLeChamp)
{
    auto& f = ouvre<deferred::FrmReimpute>(QStringLiteral("FrmReimpute"), { 0, 0 });
    pilote->focus(f.Saisie(deferred::FrmReimpute::ChampCorrect));
    lists::frmQORListe* liste = ouvreListe(forms::vbKeyF4);
    // ouvreListe returns null when no list appeared, and the next line dereferences the result.
    ASSERT_NE(liste, nullptr);
    EXPECT_TRUE(liste->BtnIco(3).Visible()) << "the list offers its create icon";
    const QStringList demandes = creeDepuisListe(QStringLiteral("LJOURN"),
        QStringLiteral(
            "INSERT INTO Journaux (Code, Nom, Type, NumAuto) VALUES ('VZ', 'Ventes Zone', 'V', 'M')"),
        QStringLiteral("VZ"));
    EXPECT_EQ(demandes, QStringList { QStringLiteral("/3") }) << "an empty card, for a new journal";
    EXPECT_EQ(f.Saisie(deferred::FrmReimpute::ChampCorrect).Text(), QStringLiteral("VZ"));
    // The name was never typed: it has to be read from the record just inserted, which shows that
    // the field was checked again after the code arrived.
    EXPECT_EQ(f.info(deferred::FrmReimpute::ChampCorrect).Caption(), QStringLiteral("Ventes Zone"));
    pilote->clique(f.Bouton(0));
}

} // namespace
