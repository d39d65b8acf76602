// The arrangement of the deferred entry windows' grids: the columns each window gives its grid
// before a stored layout applies, Ctrl+Alt+O bringing them back, the reset of stored layouts
// that no longer fit, and the keys of the preset-accounts pop-up.

#include "company/preferences.h"
#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/fenetres/ecranfenetres.h"
#include "core/modbase.h"
#include "core/schema.h"
#include "deferred/fenetres/frmsaisiesimple.h"
#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"
#include "tests/deferred/fenetres/societe_fenetres_differees.h"

#include <gtest/gtest.h>

namespace {

// One face of the deferred entry as the tests drive it: what opens it, the journal to type, and
// the columns it must show. The tests below pick faces by index, 0 for purchases, 1 for sales and
// 2 for the treasury, so the order of kFaces counts.
struct Face
{
    const char* nom;
    const char* fenetre;
    // Passed as the opening argument for FrmSaisieSimple alone, where it tells purchases (0) from
    // sales (1); the treasury's 0 is not used.
    int type;
    const char* journal;
    // The workstation comes last for purchases and sales and first for the treasury: on
    // workstation 01 the keys are ECRSA01, ECRSV01 and 01ECRST.
    const char* cle; // the stored layouts' key, "%1" the workstation
    // Each column is written NAME@width and closed by "//", the last one too. The text is compared
    // whole with ListeGrille, so a change of order or width fails the test.
    const char* colonnes;
    // Names without a width, closed by "//" in the same way; the first test splits them to look at
    // each one.
    const char* complement;
};

// Adjacent literals are joined by the compiler, so the treasury's "SOLDEDEP@70/" followed by "/"
// reads as one closing "//".
const Face kFaces[] = {
    { "Achats", "FrmSaisieSimple", 0, "AC", "ECRSA%1",
        "REF@56//DATE@56//TYPE@45//LIBMANU@160//COMPTE@70//SOLDE@70//CMPTTVA@70//SOLDETVA@70//CMPTAV@70//"
        "SOLDEAV@70//",
        "DESCOMPTE//DESCMPTTVA//DESCMPTAV//DEVISE//COMMENT//" },
    { "Ventes", "FrmSaisieSimple", 1, "VT", "ECRSV%1",
        "REF@56//DATE@56//TYPE@45//LIBMANU@160//COMPTE@70//SOLDE@70//CMPTTVA@70//SOLDETVA@70//CMPTAV@70//"
        "SOLDEAV@70//",
        "DESCOMPTE//DESCMPTTVA//DESCMPTAV//DEVISE//COMMENT//" },
    { "Tresorerie", "FrmSaisieSimpleTres", 0, "BQ", "%1ECRST",
        "REF@56//DATE@56//LIBMANU@200//CMPTREC@70//MTREC@70//CMPTDEP@70//MTDEP@70//SOLDEREC@70//SOLDEDEP@70/"
        "/",
        "DESCMPTREC//DESCMPTDEP//DEVISE//COMMENT//" },
};

class DispositionSaisieDifferee : public SocieteFenetresDifferees
{
protected:
    // The treasury journal BQ and its account 512000 are added once the base company is set up;
    // the treasury face has no other journal here to type.
    void SetUp() override
    {
        SocieteFenetresDifferees::SetUp();
        execute(QStringLiteral(
            "INSERT INTO Journaux (Code, Nom, Type, cmptsold) VALUES ('BQ', 'Banque', 'T', '512000')"));
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('512000', 'Banque')"));
    }
    // The last two characters of the workstation number, padded on the left with a zero: "7" gives
    // "07" and "112" gives "12".
    static QString poste() { return core::programme().NumPoste.right(2).rightJustified(2, u'0'); }
    static QString cle(const Face& f) { return QString::fromLatin1(f.cle).arg(poste()); }
    // Opens the face, types its journal and leaves the field by Tab, then puts the focus in
    // Saisie1, the grid's entry field. The pending events are run after each move, so the caller
    // gets a window ready for typing. The tests close it through Bouton(0) before opening the next
    // face.
    deferred::FrmSaisieSimple& ouvreSur(const Face& face)
    {
        const QString nom = QString::fromLatin1(face.fenetre);
        // The treasury has a form of its own and is opened with no argument; the other two faces
        // share one form and need their type.
        auto& f = ouvre<deferred::FrmSaisieSimple>(
            nom, nom == QLatin1String("FrmSaisieSimple") ? QVariantList { face.type } : QVariantList {});
        pilote->focus(f.Saisie(0));
        pilote->saisit(f.Saisie(0), QString::fromLatin1(face.journal));
        pilote->touche(forms::vbKeyTab);
        forms::DoEvents();
        pilote->focus(f.Saisie1);
        forms::DoEvents();
        return f;
    }
    // Reads one field of the layout flagged as the default under that key. The field name goes
    // into the SQL as it is, so it must be a column of SysScroll. Trimming turns a complement
    // stored as a single space into an empty string.
    QString champStocke(const QString& champ, const QString& cleVue)
    {
        return vb::CStr(
            valeur(QStringLiteral("SELECT %1 FROM SysScroll WHERE TypeVue = '%2' AND Défaut = True")
                       .arg(champ, cleVue)))
            .trimmed();
    }
    // A layout stored by the user under that key, applied by default.
    void stocke(const QString& cleVue, const QString& colonnes, const QString& environnement = QString())
    {
        // The table has to exist before it can be opened as one below, and a test stores its
        // layout before it opens the window.
        core::schema::CreeSysScroll();
        dao::Recordset rs
            = core::base().DbDossier.OpenRecordset(QStringLiteral("SysScroll"), dao::dbOpenTable);
        // From here the values sit in the edit buffer; the row reaches the table only with Update,
        // and closing before that would lose it.
        rs.AddNew();
        rs(QStringLiteral("TypeVue")) = cleVue;
        rs(QStringLiteral("Nom")) = QString();
        // This flag is what champStocke filters on when it reads the layout back.
        rs(QStringLiteral("Défaut")) = true;
        rs(QStringLiteral("Modifiable")) = true;
        rs(QStringLiteral("ChampsScroll")) = colonnes;
        rs(QStringLiteral("ChampsCompl")) = QStringLiteral(" ");
        rs(QStringLiteral("Environnement")) = environnement;
        rs.Update();
        rs.Close();
    }
};

// No layout is stored beforehand, so the grid can only show the window's own columns, and opening
// the window is enough for them to be written to SysScroll as the default layout.
TEST_F(DispositionSaisieDifferee, ChaqueFaceDonneSesColonnesEtSonComplementAvantToutParametrage)
{
    for (const Face& face : kFaces) {
        auto& f = ouvreSur(face);
        EXPECT_EQ(f.grille().ListeGrille(), QString::fromLatin1(face.colonnes)) << face.nom;
        EXPECT_EQ(champStocke(QStringLiteral("ChampsScroll"), cle(face)), QString::fromLatin1(face.colonnes))
            << face.nom;
        EXPECT_EQ(champStocke(QStringLiteral("ChampsCompl"), cle(face)), QString::fromLatin1(face.complement))
            << face.nom;
        // Every field of the complement shows there, with a width of its own.
        for (const QString& id :
            QString::fromLatin1(face.complement).split(QStringLiteral("//"), Qt::SkipEmptyParts)) {
            const grid::ColonnePtr c = f.grille().GetCol(id);
            // A null column must stop the test here, since the next check reads its width through
            // the pointer.
            ASSERT_TRUE(c) << face.nom << ' ' << id.toStdString();
            EXPECT_GT(c->Largeur, 0) << face.nom << ' ' << id.toStdString();
            EXPECT_TRUE(f.grille().Localisation(id, grid::localisation::Complement))
                << face.nom << ' ' << id.toStdString();
        }
        // Purchases and sales share a form name, so the window is closed before the loop opens
        // that name again.
        pilote->clique(f.Bouton(0));
    }
}

// A layout of two columns, in another order and with other widths, is stored first, so that the
// columns seen after Ctrl+Alt+O cannot be those the window opened with.
TEST_F(DispositionSaisieDifferee, CtrlAltORameneLesColonnesDeLaFenetre)
{
    for (const Face& face : kFaces) {
        stocke(cle(face), QStringLiteral("LIBMANU@120//REF@40//"));
        auto& f = ouvreSur(face);
        // The stored layout must really be in place before the keys are pressed, or the check
        // after them would prove nothing.
        EXPECT_EQ(f.grille().ListeGrille(), QStringLiteral("LIBMANU@120//REF@40//")) << face.nom;
        pilote->touche('O', forms::vbCtrlMask | forms::vbAltMask);
        EXPECT_EQ(f.grille().ListeGrille(), QString::fromLatin1(face.colonnes)) << face.nom;
        // DEVISE is named nowhere in the stored layout, yet the line must hold a value for it once
        // the window's columns are back.
        EXPECT_FALSE(vb::CStr(f.grille().Donnee(QStringLiteral("DEVISE"))).trimmed().isEmpty()) << face.nom;
        pilote->clique(f.Bouton(0));
    }
}

// A stored layout that leaves no column to type in is reset, and the window starts on its own
// columns: the purchase and sales layouts of every workstation go; the treasury's are reset
// under the key the window uses, its workstation first, and another workstation's stay.
TEST_F(DispositionSaisieDifferee, UneDispositionSansColonneSaisissableEstEffaceeEtLaFenetreRepartSurLaSienne)
{
    // Has to differ from the workstation the tests run on: "02" as a rule, "03" when that one is
    // itself "02".
    const QString autrePoste = poste() == QLatin1String("02") ? QStringLiteral("03") : QStringLiteral("02");
    // For each face, the layouts stored beside the faulty one and what must become of them.
    // Opening purchases on workstation 01 removes ECRSV02 and leaves 01ECRST; opening the treasury
    // there leaves both 02ECRST and ECRSA01.
    const struct
    {
        const Face& face;
        // Keys whose layout must still read "REF@40//" after the window has opened.
        QStringList restent;
        // Keys that must have no row left at all, whether flagged as default or not.
        QStringList partent;
    } cas[] = {
        { kFaces[0], { poste() + QStringLiteral("ECRST") }, { QStringLiteral("ECRSV") + autrePoste } },
        { kFaces[1], { poste() + QStringLiteral("ECRST") }, { QStringLiteral("ECRSA") + autrePoste } },
        { kFaces[2], { autrePoste + QStringLiteral("ECRST"), QStringLiteral("ECRSA") + poste() }, {} },
    };
    for (const auto& c : cas) {
        // The previous case left its own layouts behind, among them keys this one stores again.
        execute(QStringLiteral("DELETE FROM SysScroll"));
        // INCONNUE is not a column of the grid, so once it is set aside nothing remains to type
        // in.
        stocke(cle(c.face), QStringLiteral("INCONNUE@60//"));
        for (const QString& autre : c.restent + c.partent)
            stocke(autre, QStringLiteral("REF@40//"));
        auto& f = ouvreSur(c.face);
        EXPECT_EQ(f.grille().ListeGrille(), QString::fromLatin1(c.face.colonnes)) << c.face.nom;
        // The stored row has changed as well as the screen: the key now holds the window's columns
        // in place of INCONNUE.
        EXPECT_EQ(
            champStocke(QStringLiteral("ChampsScroll"), cle(c.face)), QString::fromLatin1(c.face.colonnes))
            << c.face.nom;
        for (const QString& autre : c.restent)
            EXPECT_EQ(champStocke(QStringLiteral("ChampsScroll"), autre), QStringLiteral("REF@40//"))
                << c.face.nom << ' ' << autre.toStdString();
        for (const QString& autre : c.partent)
            EXPECT_EQ(vb::CLng(valeur(
                          QStringLiteral("SELECT Count(*) FROM SysScroll WHERE TypeVue = '%1'").arg(autre))),
                0)
                << c.face.nom << ' ' << autre.toStdString();
        pilote->clique(f.Bouton(0));
    }
}

// Follows one purchase line up to its CMPTAV cell, where the pop-up Grid1 opens, then tries Down,
// Enter and a double click in turn. Each step starts from the state the one before left, so their
// order matters.
TEST_F(DispositionSaisieDifferee, LePopupDesComptesPredefinisRepondABasAEntreeEtAuDoubleClic)
{
    // The account needs a name, since choosing it must also fill DESCMPTAV with "Compte 601000".
    execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('601000', 'Compte 601000')"));
    // Three preset accounts, of which 401000 is not of class 6: in the CMPTAV column of a purchase
    // the pop-up must therefore list two.
    execute(QStringLiteral(
        "UPDATE Journaux SET cmpt1 = '601000', cmpt2 = '401000', cmpt3 = '607000' WHERE Code = 'AC'"));
    company::PutPref(QStringLiteral("SIMP01"), QStringLiteral("O"));
    EcranBips ecran;
    // The services in place are kept for the end of the test; until then the beeps are counted in
    // ecran.
    core::ServicesEcran* avant = core::installeEcran(&ecran);
    auto& f = ouvreSur(kFaces[0]);
    // Presses Enter until the grid's current column is the one asked for. The limit of 20 keeps a
    // column that is never reached from looping for ever. The ASSERT leaves the lambda only, and
    // the test body goes on after it.
    const auto va = [&](const QString& id) {
        for (int i = 0; i < 20 && f.grille().Curcol() != id; ++i)
            pilote->touche(forms::vbKeyReturn);
        ASSERT_EQ(f.grille().Curcol(), id);
    };
    va(QStringLiteral("REF"));
    pilote->saisit(f.Saisie1, QStringLiteral("FA1"));
    va(QStringLiteral("COMPTE"));
    pilote->saisit(f.Saisie1, QStringLiteral("401000"));
    va(QStringLiteral("SOLDE"));
    pilote->saisit(f.Saisie1, QStringLiteral("120"));
    va(QStringLiteral("CMPTAV"));
    ASSERT_TRUE(f.Grid1.Visible());
    ASSERT_EQ(f.Grid1.ListCount(), 2) << "the two accounts of class 6";
    // On the grid's surface, under the cell.
    EXPECT_GE(f.Grid1.Left(), f.picture1.Left());
    EXPECT_LE(f.Grid1.Left() + f.Grid1.Width(), f.picture1.Left() + f.picture1.Width());
    // Saisie1 is placed within picture1, so the two tops are added to get the cell's top in the
    // coordinates Grid1 uses.
    EXPECT_GT(f.Grid1.Top(), f.picture1.Top() + f.Saisie1.Top());
    EXPECT_LE(f.Grid1.Top() + f.Grid1.Height(), f.picture1.Top() + f.picture1.Height());

    // The user goes into the pop-up: Down moves to the next row, and beeps on the last.
    pilote->focus(f.Grid1);
    // The pop-up opens on its first row, so a single Down reaches the last of the two.
    ASSERT_EQ(f.Grid1.ListIndex(), 0);
    pilote->touche(forms::vbKeyDown);
    EXPECT_EQ(f.Grid1.ListIndex(), 1);
    EXPECT_EQ(ecran.bips, 0);
    pilote->touche(forms::vbKeyDown);
    EXPECT_EQ(f.Grid1.ListIndex(), 1);
    EXPECT_EQ(ecran.bips, 1);
    EXPECT_EQ(forms::Screen::ActiveControl(), &f.Grid1) << "Down stays in the pop-up";
    EXPECT_EQ(f.grille().Curcol(), QStringLiteral("CMPTAV"));

    // Enter puts its account in the cell and gives the focus back to the grid.
    pilote->touche(forms::vbKeyReturn);
    // Row 1 of the pop-up, where Down had stopped, gives 607000; the cell and its description are
    // filled together.
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(1, QStringLiteral("CMPTAV"))), QStringLiteral("607000"));
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(1, QStringLiteral("DESCMPTAV"))), QStringLiteral("Compte 607000"));
    EXPECT_EQ(forms::Screen::ActiveControl(), &f.Saisie1);
    EXPECT_EQ(f.grille().Curcol(), QStringLiteral("CMPTAV"))
        << "Enter is taken by the pop-up, not by the grid";
    EXPECT_EQ(f.grille().CurLig(), 1);

    // A double click on a row puts that row's account in the cell.
    ASSERT_TRUE(f.Grid1.Visible());
    pilote->doubleClique(f.Grid1);
    // The cell held 607000 since Enter, so 601000 can only come from the double click.
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(1, QStringLiteral("CMPTAV"))), QStringLiteral("601000"));
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(1, QStringLiteral("DESCMPTAV"))), QStringLiteral("Compte 601000"));
    EXPECT_EQ(f.grille().CurLig(), 1);
    // Still the single beep of the second Down: neither Enter nor the double click added one.
    EXPECT_EQ(ecran.bips, 1);
    core::installeEcran(avant);
    pilote->clique(f.Bouton(0));
}

// On the treasury face the pop-up lists every preset account, and a single click takes a row.
TEST_F(DispositionSaisieDifferee, SurLaTresorerieUnClicDansLePopupPrendLeCompte)
{
    // One account of class 4 and one of class 6: the count of 2 further down shows that the
    // treasury does not sort them by root as a purchase column does.
    execute(QStringLiteral("UPDATE Journaux SET cmpt1 = '411000', cmpt2 = '607000' WHERE Code = 'BQ'"));
    company::PutPref(QStringLiteral("SIMP01"), QStringLiteral("O"));
    auto& f = ouvreSur(kFaces[2]);
    for (int i = 0; i < 20 && f.grille().Curcol() != QLatin1String("CMPTREC"); ++i)
        pilote->touche(forms::vbKeyReturn);
    ASSERT_EQ(f.grille().Curcol(), QStringLiteral("CMPTREC"));
    ASSERT_TRUE(f.Grid1.Visible());
    ASSERT_EQ(f.Grid1.ListCount(), 2);
    pilote->focus(f.Grid1);
    // Moves to 607000 on purpose, so that the click on the first row has to change the selection
    // and not merely confirm it.
    pilote->touche(forms::vbKeyDown);
    ASSERT_EQ(f.Grid1.ListIndex(), 1);
    EXPECT_TRUE(vb::CStr(f.grille().DonneeL(1, QStringLiteral("CMPTREC"))).trimmed().isEmpty()) << "Down only moves";
    pilote->cliqueEn(f.Grid1, 20, 4); // the first row
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(1, QStringLiteral("CMPTREC"))), QStringLiteral("411000"));
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(1, QStringLiteral("DESCMPTREC"))), QStringLiteral("Clients"));
    pilote->clique(f.Bouton(0));
}

} // namespace
