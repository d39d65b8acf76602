// The list window's own commands without the window: the menu prepared for a list, Excel's
// version, the list font kept per workstation, the lines per record, marking every row.

#include "core/ini.h"
#include "lists/liste.h"
#include "lists/menuliste.h"
#include "tests/lists/base_listes.h"

#include <gtest/gtest.h>

using namespace lists;

namespace {

// An id that is not in the menu records a failure naming it before false is returned, so
// EXPECT_FALSE on a mistyped id cannot pass unnoticed.
bool visible(const QList<ElementMenuListe>& elements, const QString& id)
{
    for (const ElementMenuListe& e : elements)
        if (e.id == id) return e.visible;
    ADD_FAILURE() << id.toStdString();
    return false;
}

TEST(MenuListe, CeQuiNeSAppliquePasEstCache)
{
    QList<ElementMenuListe> m = ElementsMenuListe();
    // The caption is compared whole, with its run of spaces and the Ctrl suffix, so changing the
    // padding or the place of the second entry breaks this check.
    EXPECT_EQ(m.at(1).legende, QStringLiteral("Gestion des vues         Ctrl"));
    ContexteMenuListe c;
    c.versionExcel = 0;
    c.colonne = 1;
    c.formatColonne = QStringLiteral("{RTF}");
    PrepareMenuListe(m, c);
    EXPECT_FALSE(visible(m, QStringLiteral("PM_SEL_ALL")));
    EXPECT_FALSE(visible(m, QStringLiteral("PM_FORMAT")));
    EXPECT_FALSE(visible(m, QStringLiteral("PM_TOTALISABLE")));
    EXPECT_FALSE(visible(m, QStringLiteral("PM_EXP_EXCEL97")));
    EXPECT_FALSE(visible(m, QStringLiteral("PM_EXP_EXTERNE")));
    EXPECT_TRUE(visible(m, QStringLiteral("PM_EXP_ACCESS97")));

    // PrepareMenuListe works on the list it is given, so the second context starts from a fresh
    // menu; reusing m could mix what the first call hid into this result.
    m = ElementsMenuListe();
    c = ContexteMenuListe {};
    c.multiSelect = true;
    c.versionExcel = VersionExcel(); // without Excel, the workbook the list writes itself
    c.colonne = 0;
    c.colonneNumerique = true;
    c.surCellule = true;
    c.titreColonne = QStringLiteral("Compte");
    c.valeurCellule = QStringLiteral("411000");
    PrepareMenuListe(m, c);
    EXPECT_TRUE(visible(m, QStringLiteral("PM_SEL_INVERT")));
    EXPECT_TRUE(visible(m, QStringLiteral("PM_EXP_EXCEL5")));
    EXPECT_TRUE(visible(m, QStringLiteral("PM_TOTALISABLE")));
    // The filter entry must come after the fixed ones, and its caption joins the column title to
    // the quoted cell value.
    EXPECT_EQ(m.constLast().id, QStringLiteral("filter"));
    EXPECT_EQ(m.constLast().legende, QStringLiteral("Filtrer sur Compte = '411000'"));
    // A long value is shortened in the caption: of 40 characters the first 30 are kept, followed
    // by three dots before the closing quote.
    EXPECT_EQ(LegendeFiltreSur(QStringLiteral("Nom"), QString(40, u'a')),
        QStringLiteral("Filtrer sur Nom = '") + QString(30, u'a') + QStringLiteral("...'"));
}

TEST(MenuListe, LaVersionDExcelSeLitApresSonPrefixe)
{
    // The prefix is recognised in either case. An empty text and a suffix that is not a number
    // both give 0, the value for which the Excel export is hidden above.
    EXPECT_EQ(VersionExcelDe(QStringLiteral("Excel.Application.12")), 12);
    EXPECT_EQ(VersionExcelDe(QStringLiteral("EXCEL.APPLICATION.8")), 8);
    EXPECT_EQ(VersionExcelDe(QString()), 0);
    EXPECT_EQ(VersionExcelDe(QStringLiteral("Excel.Application.x")), 0);
    EXPECT_GT(VersionExcel(), 0);
}

TEST(MenuListe, LaHauteurDeLigneVaDeUnAVingt)
{
    // Accepted values run from 1 to 20, surrounding spaces ignored. Anything else gives 0, so 0
    // means refused and not a height.
    EXPECT_EQ(LignesParEnregistrementSaisies(QStringLiteral("3")), 3);
    EXPECT_EQ(LignesParEnregistrementSaisies(QStringLiteral(" 20 ")), 20);
    EXPECT_EQ(LignesParEnregistrementSaisies(QStringLiteral("0")), 0);
    EXPECT_EQ(LignesParEnregistrementSaisies(QStringLiteral("21")), 0);
    EXPECT_EQ(LignesParEnregistrementSaisies(QStringLiteral("deux")), 0);
}

class CommandesSansFenetre : public BaseListesTest
{
};

TEST_F(CommandesSansFenetre, LaPoliceSeGardeDansLesReglagesDuPosteEtSeRelitPareil)
{
    EXPECT_EQ(LitPoliceListe().nom, QStringLiteral("Arial")); // never chosen
    PoliceListe p;
    p.nom = QStringLiteral("DejaVu Sans");
    p.taille = 10.5;
    p.gras = true;
    EcritPoliceListe(p);
    // Flags are stored as -1 and 0, the Visual Basic form of True and False, not as 1 or words.
    EXPECT_EQ(core::LitIni(core::SectionPoste(), QStringLiteral("FontBold")), QStringLiteral("-1"));
    EXPECT_EQ(core::LitIni(core::SectionPoste(), QStringLiteral("FontItalic")), QStringLiteral("0"));
    const PoliceListe lue = LitPoliceListe();
    EXPECT_EQ(lue.nom, p.nom);
    EXPECT_DOUBLE_EQ(lue.taille, 10.5);
    EXPECT_TRUE(lue.gras);
    EXPECT_FALSE(lue.italique);
}

TEST_F(CommandesSansFenetre, ToutSelectionnerPuisInverserPuisAnnuler)
{
    Liste l;
    InitListe i;
    i.TypeVue = QStringLiteral("LPC");
    i.Table = QStringLiteral("PlanCp");
    i.SqlDefaut = vueComptes().sql;
    i.MultiSelect = true;
    l.Init(i);
    ASSERT_TRUE(l.Charge());
    l.SelectionneTout();
    EXPECT_EQ(l.NbrSelect(), 5);
    l.Positionne(1);
    l.Selectionne(); // one exception
    EXPECT_EQ(l.NbrSelect(), 4);
    // Five rows selected less one exception makes four; inverting leaves just the row toggled at
    // position 1, which MoveFirst then reaches.
    l.InverseSelection();
    EXPECT_EQ(l.NbrSelect(), 1);
    EXPECT_EQ(vb::CStr(l.MoveFirst()), QStringLiteral("411000"));
    l.DeselectionGlobale();
    EXPECT_EQ(l.NbrSelect(), 0);
    // Here an excessive height is brought down to 20, where LignesParEnregistrementSaisies would
    // answer 0; the change also marks the view as modified.
    l.SetLignesParEnreg(25);
    EXPECT_EQ(l.vue().lignesParEnreg, 20);
    EXPECT_TRUE(l.vueModifiee());
}

} // namespace
