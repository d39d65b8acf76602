// The due-date split window: shown on a customer line with its payment terms' due dates, validated
// with "&Valider;F2"; closed at once while the company is not linked to the financial module; its
// converter (F8), the keys of its grid, and the read-only split of another program's document.

#include "core/fenetres/ecranfenetres.h"
#include "entry/ecrituresmaj.h"
#include "entry/fenetres/frmrepech.h"
#include "grid/scroll.h"
#include "platform/forms/pilote.h"
#include "tests/entry/fenetres/societe_fenetres_saisie.h"
#include "tests/entry/financier_memoire.h"

#include <gtest/gtest.h>

namespace {

// Drives the due-date split window on a freshly written invoice of 1000, whose terms cut it into
// 300 and 700. Each test gets its own in-memory financial module, installed globally during setup
// and removed during teardown. The window writes its due dates there, so a test can compare the
// grid with what the module recorded. Tests either open the window themselves or start from
// ouvreSur, which also puts the cursor on a cell, then send keys or clicks and unload the window.
class RepartitionFenetre : public SocieteSaisieFenetres
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because the inserts below go through the company it
        // prepares.
        SocieteSaisieFenetres::SetUp();
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, FlCech) VALUES ('411DUPONT', 'Dupont', True)"));
        execute(QStringLiteral("INSERT INTO Modereglement (Code, Nom) VALUES ('3070', '30 % et 70 %')"));
        // On an invoice of 1000 this line gives 300 and the next one 700. The modes differ, C then
        // V, so that a test can tell from MODEP which due date a grid line holds.
        execute(QStringLiteral("INSERT INTO ModereglementL (Code, Lig, Pour, Nj, Typep, ModeP) VALUES ('3070', 1, 30, 0, 'C', 'C')"));
        execute(QStringLiteral("INSERT INTO ModereglementL (Code, Lig, Pour, Nj, Typep, ModeP) VALUES ('3070', 2, 70, 30, 'N', 'V')"));
        execute(QStringLiteral("INSERT INTO PlanTiers (Compte, CodeRgl) VALUES ('411DUPONT', '3070')"));
        entry::installeModuleFinancier(&module);
    }
    void TearDown() override
    {
        // The installed pointer targets a member of this fixture, so it is withdrawn before the
        // fixture is destroyed.
        entry::installeModuleFinancier(nullptr);
        SocieteSaisieFenetres::TearDown();
    }
    // Writes a balanced voucher, 1000 on the customer with Sens 1 against 1000 on sales with Sens
    // -1, and returns the entry number of the customer line, which is what the split window is
    // opened on.
    long facture()
    {
        entry::EntetePiece e;
        entry::InitEntetePiece(e);
        e.Journal = QStringLiteral("VT");
        e.Date = vb::Variant(vb::DateSerial(2008, 3, 5));
        QList<entry::LigneEcriture> l(2);
        const char* comptes[] = { "411DUPONT", "706000" };
        for (int i = 0; i < 2; ++i) {
            entry::InitLigneEcriture(l[i]);
            l[i].Compte = QString::fromLatin1(comptes[i]);
            l[i].Sens = i == 0 ? 1 : -1;
            l[i].Montant = vb::Currency::fromDouble(1000);
            l[i].Reference = QStringLiteral("FA12");
            l[i].LibManu = QStringLiteral("Facture Dupont");
        }
        // EXPECT is used because a gtest ASSERT cannot stand in a function that returns a value.
        // The number below is read after this call, as the entry gets it when it is written.
        EXPECT_TRUE(entry::EcritPiece(e, l));
        return l.at(0).Numero;
    }

    // The split of a new invoice, shown, the cursor in column `colonne` of grid line `ligne`.
    entry::FrmRepEch& ouvreSur(int ligne, const QString& colonne)
    {
        auto& f = forms::Nouvelle<entry::FrmRepEch>();
        EXPECT_TRUE(f.Ouvre(nullptr, facture()));
        forms::DoEvents();
        // The driver sends keys to the control that has the focus, so the grid's entry field must
        // hold it before the cursor can be moved.
        pilote->focus(f.Saisie1);
        // The loop ends when the cursor reaches the line, so ligne must exist in the split: 1 or 2
        // with the terms of this fixture.
        while (f.grille().CurLig() < ligne)
            pilote->touche(forms::vbKeyDown);
        // Eight tabs at most, so a column that cannot be reached ends in the failed expectation
        // below and not in an endless loop.
        for (int i = 0; i < 8 && f.grille().Curcol() != colonne; ++i)
            pilote->touche(forms::vbKeyTab);
        EXPECT_EQ(f.grille().Curcol(), colonne);
        return f;
    }
    // Removes the plain, no-break and narrow no-break spaces that may separate thousands, so that
    // "1 000,00" compares equal to "1000,00". The text is taken by value because remove() changes
    // it in place.
    static QString sansBlancs(QString t) { return t.remove(u' ').remove(QChar(0xA0)).remove(QChar(0x202F)); }

    ModuleFinancierMemoire module;
};

// The screen of the windows, its beeps counted.
class EcranBips : public core::EcranFenetres
{
public:
    void Bip() override { ++bips; }
    int bips = 0;
};

TEST_F(RepartitionFenetre, LesEcheancesDesConditionsSAffichentEtSeValident)
{
    const long numero = facture();
    auto& f = forms::Nouvelle<entry::FrmRepEch>();
    ASSERT_TRUE(f.Ouvre(nullptr, numero));
    forms::DoEvents();
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(1, QStringLiteral("MODEP"))), QStringLiteral("C"));
    // 70 percent of 1000, from the second line of the terms.
    EXPECT_EQ(vb::CDbl(f.grille().DonneeL(2, QStringLiteral("MT"))), 700);
    // The due dates are already in the module before the button is pressed: opening the window is
    // enough to create them.
    EXPECT_EQ(module.echeances.size(), 2);
    image(f, QStringLiteral("repartition-echeances.png"));
    f.Bouton_Click(entry::FrmRepEch::BoutonValider);
    EXPECT_FALSE(f.Visible());
    // The flag is a boolean column, and true converts to -1 as in Visual Basic.
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT FlEch FROM Ecritures WHERE Numero = %1").arg(numero))), -1);
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    forms::Unload(f);
}

TEST_F(RepartitionFenetre, SansModuleFinancierLaFenetreSeFermeAussitot)
{
    const long numero = facture();
    // Removed after the invoice is written, so the missing module affects the opening of the
    // window alone.
    entry::installeModuleFinancier(nullptr);
    auto& f = forms::Nouvelle<entry::FrmRepEch>();
    EXPECT_FALSE(f.Ouvre(nullptr, numero, entry::RepartitionEcheances::Automatique));
    EXPECT_FALSE(f.Visible());
    EXPECT_TRUE(textesBoites().isEmpty());
    // A refused opening leaves the form object in place, so it still has to be unloaded.
    forms::Unload(f);
}

TEST_F(RepartitionFenetre, LeConvertisseurMontreLesMontantsEnFrancsSansLesChanger)
{
    auto& f = ouvreSur(1, QStringLiteral("DATE"));
    image(f, QStringLiteral("repartition-euros.png"));
    EXPECT_EQ(sansBlancs(f.Saisie(7).Text()), QStringLiteral("1000,00"));
    // The tooltip names the conversion the next press will make, so it changes with each toggle.
    EXPECT_EQ(f.Bouton(entry::FrmRepEch::BoutonEuro).ToolTipText(), QStringLiteral("Convertir en Franc"));
    pilote->touche(forms::vbKeyF8);
    // 1000 euros at the fixed rate of 6.55957 francs make 6559.57.
    EXPECT_EQ(sansBlancs(f.Saisie(7).Text()), QStringLiteral("6559,57")) << "F8 shows the amounts in francs";
    EXPECT_EQ(sansBlancs(f.Saisie(8).Text()), QStringLiteral("0,00"));
    EXPECT_FALSE(f.grille().Saisie()) << "converted amounts are not typed";
    EXPECT_EQ(f.Bouton(entry::FrmRepEch::BoutonEuro).ToolTipText(), QStringLiteral("Convertir en Euro"));
    image(f, QStringLiteral("repartition-francs.png"));
    // The button toggles the same state as F8: this second action brings back the euros and lets
    // the grid be typed in again.
    pilote->clique(f.Bouton(entry::FrmRepEch::BoutonEuro));
    EXPECT_EQ(sansBlancs(f.Saisie(7).Text()), QStringLiteral("1000,00"));
    EXPECT_TRUE(f.grille().Saisie());
    // The split itself stays in the voucher's currency.
    EXPECT_EQ(vb::CDbl(f.grille().DonneeL(2, QStringLiteral("MT"))), 700);
    f.Bouton_Click(entry::FrmRepEch::BoutonValider);
    ASSERT_EQ(module.echeances.size(), 2);
    EXPECT_EQ(module.echeances.at(1).mtDev, 700);
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    forms::Unload(f);
}

// Keys of the grid's input on the second due date (mode "V", the first's "C").
struct CasTouche
{
    // Used as the suffix of the generated test name, so it may hold nothing but letters, digits
    // and underscores.
    const char* nom;
    // The line the cursor is put on before the key, and on which it must still be afterwards.
    int ligne;
    int touche;
    int shift;
    const char* modeLigne2; // MODEP of line 2 after the key
    // The exact number of beeps since the counting screen was installed, which includes opening
    // the window and moving to the cell.
    int bips;
};

class TouchesRepartition : public RepartitionFenetre, public ::testing::WithParamInterface<CasTouche>
{
};

TEST_P(TouchesRepartition, LaToucheCopieOuBipe)
{
    const CasTouche& c = GetParam();
    EcranBips ecran;
    // Installed before the window opens; the previous screen is kept so that it can be put back.
    core::ServicesEcran* avant = core::installeEcran(&ecran);
    auto& f = ouvreSur(c.ligne, QStringLiteral("MODEP"));
    pilote->touche(c.touche, c.shift);
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(2, QStringLiteral("MODEP"))), QString::fromLatin1(c.modeLigne2));
    EXPECT_EQ(ecran.bips, c.bips);
    EXPECT_EQ(f.grille().CurLig(), c.ligne);
    // The counting screen is a local object, so it must be uninstalled before the test returns.
    // The checks above are EXPECTs, which do not return early and skip this line.
    core::installeEcran(avant);
    forms::Unload(f);
}

INSTANTIATE_TEST_SUITE_P(Grille, TouchesRepartition,
    ::testing::Values(CasTouche { "CtrlLCopieLaLigneDuDessus", 2, 'L', forms::vbCtrlMask, "C", 0 },
        CasTouche { "CtrlLSurLaPremiereLigneBipe", 1, 'L', forms::vbCtrlMask, "V", 1 },
        CasTouche { "F7Bipe", 2, forms::vbKeyF7, 0, "V", 1 },
        CasTouche { "F11Bipe", 2, forms::vbKeyF11, 0, "V", 1 }),
    [](const ::testing::TestParamInfo<CasTouche>& i) { return std::string(i.param.nom); });

TEST_F(RepartitionFenetre, LaCopieDeCtrlLEstEcriteQuandLaLigneEstQuittee)
{
    auto& f = ouvreSur(2, QStringLiteral("MODEP"));
    pilote->touche('L', forms::vbCtrlMask);
    pilote->touche(forms::vbKeyUp);
    ASSERT_EQ(module.echeances.size(), 2);
    EXPECT_EQ(module.echeances.at(1).modeP, QStringLiteral("C"));
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    forms::Unload(f);
}

TEST_F(RepartitionFenetre, CtrlSupprSupprimeLEcheanceCommeF10)
{
    auto& f = ouvreSur(2, QStringLiteral("MODEP"));
    pilote->touche(forms::vbKeyDelete, forms::vbCtrlMask);
    ASSERT_EQ(module.echeances.size(), 1);
    // The 300 that remains shows that the second due date was the one deleted and that its 700 was
    // not moved onto the first.
    EXPECT_EQ(module.echeances.at(0).mtDev, 300);
    // The grid and the split behind it must shrink together, since grid line n shows element n - 1
    // of the list.
    EXPECT_EQ(f.grille().CurMaxLigne(), 1);
    EXPECT_EQ(f.repartition().lignes.size(), 1);
    forms::Unload(f);
}

TEST_F(RepartitionFenetre, UneLigneInsereeNeRecouvrePasLEcheanceQuiDescend)
{
    auto& f = ouvreSur(1, QStringLiteral("DATE"));
    pilote->touche(forms::vbKeyF9);
    ASSERT_EQ(f.grille().CurMaxLigne(), 3);
    ASSERT_EQ(f.repartition().lignes.size(), 3);
    // The new line takes index 0, and the two stored due dates move to 1 and 2 with their
    // identifiers. A line that lost its identifier would no longer match its record in the module.
    EXPECT_TRUE(f.repartition().lignes.at(0).vide());
    EXPECT_EQ(f.repartition().lignes.at(1).id, module.echeances.at(0).numEch);
    EXPECT_EQ(f.repartition().lignes.at(2).id, module.echeances.at(1).numEch);
    pilote->focus(f.Saisie1);
    pilote->saisit(f.Saisie1, QStringLiteral("10/04/08"));
    pilote->touche(forms::vbKeyTab);
    EXPECT_EQ(f.repartition().lignes.at(0).date, QStringLiteral("10/04/08"));
    EXPECT_EQ(f.repartition().lignes.at(1).date, QStringLiteral("05/03/08")) << "the first due date keeps its date";
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(2, QStringLiteral("MODEP"))), QStringLiteral("C"));
    forms::Unload(f);
}

TEST_F(RepartitionFenetre, LesBoutonsDesLignesRestentContreLeBordDroit)
{
    auto& f = ouvreSur(1, QStringLiteral("DATE"));
    EXPECT_DOUBLE_EQ(f.PanelBtImage.Left() + f.PanelBtImage.Width(), f.ScaleWidth());
    f.Width(f.Width() + 1500);
    // Lets the resize be handled before the panel's position is measured again.
    forms::DoEvents();
    EXPECT_DOUBLE_EQ(f.PanelBtImage.Left() + f.PanelBtImage.Width(), f.ScaleWidth());
    // The button is inside the panel, so it follows when the panel moves.
    EXPECT_EQ(f.Bouton(entry::FrmRepEch::BoutonEuro).Container(), &f.PanelBtImage);
    forms::Unload(f);
}

TEST_F(RepartitionFenetre, F4DansLaDateOuvreLeCalendrierSurLaCellule)
{
    QList<QVariantList> ouvertures;
    // The opener records the arguments and opens nothing. It refers to a local list, so it is
    // removed before the assertion that could end the test early.
    session::EnregistreOuvreur(QStringLiteral("frmCalendrier"), [&](const QVariantList& a) { ouvertures << a; });
    auto& f = ouvreSur(1, QStringLiteral("DATE"));
    pilote->touche(forms::vbKeyF4);
    session::RetireOuvreur(QStringLiteral("frmCalendrier"));
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    ASSERT_EQ(ouvertures.size(), 1);
    // The arguments name the window first and then its entry field, which tells the calendar where
    // it was called from.
    EXPECT_EQ(ouvertures.at(0).at(0).toString(), f.Name());
    EXPECT_EQ(ouvertures.at(0).at(1).toString(), f.Saisie1.Name());
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("frmCalendrier")));
    forms::Unload(f);
}

TEST_F(RepartitionFenetre, LeDocumentDUnAutreProgrammeSeMontreEnLectureSeule)
{
    const long numero = facture();
    // Puts a due date under reference BL12 in the module, so the window finds an existing split
    // and does not build one from the customer's terms.
    module.ajouteEcheanceGescom(QStringLiteral("BL12"), vb::DateSerial(2008, 4, 30));
    auto& f = forms::Nouvelle<entry::FrmRepEch>();
    ASSERT_TRUE(f.Ouvre(nullptr, numero, entry::RepartitionEcheances::Demande, QStringLiteral("BL12")));
    forms::DoEvents();
    EXPECT_EQ(f.Caption(), QStringLiteral("Répartition échéancier (Provenance : Gestion commerciale)"));
    EXPECT_FALSE(f.grille().Saisie());
    for (int b : { entry::FrmRepEch::BoutonValider, entry::FrmRepEch::BoutonSolder, entry::FrmRepEch::BoutonSupprimer,
             entry::FrmRepEch::BoutonInserer })
        EXPECT_FALSE(f.Bouton(b).Enabled()) << b;
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(1, QStringLiteral("MODEP"))), QStringLiteral("T"));
    // Quitting hides the window without destroying it, so the same object is opened again below
    // and must drop its read-only state and its caption.
    f.Bouton_Click(entry::FrmRepEch::BoutonQuitter);
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(module.echeances.size(), 1) << "nothing created for the line";
    // The next opening, without a reference, is the line's own split again.
    ASSERT_TRUE(f.Ouvre(nullptr, numero));
    EXPECT_EQ(f.Caption(), QStringLiteral("Répartition échéancier"));
    EXPECT_TRUE(f.grille().Saisie());
    f.Bouton_Click(entry::FrmRepEch::BoutonQuitter);
    forms::Unload(f);
}

} // namespace
