/*
 * Fills a hidden form with three pop-up menus built from constant tables and remembers the last
 * item clicked. Clicks pass through choisi, which overwrites one pair of fields: the menu's key
 * and the item's index. MnuTitre and Mnuindex hand that pair to the caller and clear just their
 * own half, so both must be read after a click. PopupSaisie supplies the shared instance.
 */
#include "entry/fenetres/frmpopupsaisie.h"

#include "platform/forms/execution.h"

#include <utility>

namespace entry {

namespace {
    struct Element
    {
        int index;
        const char* legende;
    };
    const Element kFiltre[] = {
        { 1, "&Date" }, { 2, "L&ibellé Pièce" }, { 3, "&Référence" }, { 4, "&Compte" }, { 5, "&Libellé" },
        { 6, "&Montant" }, { 7, "-" }, { 8, "&Pièce Déséquilibrée" }, { 9, "&Avancée" }, { 10, "-" },
        { 11, "&Supprimer filtre" }, { 12, "&Quitter" },
    };
    // The indexes are written out because Mnuindex reports them: there is no 3 here, so "&Quitter"
    // is 5 although it comes fourth.
    const Element kPreferences[] = { { 1, "&Couleur" }, { 2, "P&olice" }, { 4, "-" }, { 5, "&Quitter" } };
    const Element kPiece[] = { { 0, "Pièce" }, { 1, "Référence" } };
} // namespace

frmPopupSaisie::frmPopupSaisie()
    : Form(QStringLiteral("frmPopupSaisie"))
{
}

void frmPopupSaisie::Construit()
{
    Visible(false);
    const auto menu = [this](forms::Menu& titre, const QString& legende, forms::ControlArray<forms::Menu>& items,
                          const auto& elements, const QString& nom) {
        titre.Caption(legende);
        titre.Visible(false);
        for (const Element& e : elements) {
            forms::Menu& m = items.cree(e.index);
            m.Sous(titre);
            m.Caption(QString::fromUtf8(e.legende));
        }
        items.lie(&forms::Menu::Click, [this, nom](int Index) { choisi(nom, Index); });
    };
    menu(PopupEcr, QStringLiteral("PopupEcriture"), MnuEcr, kFiltre, QStringLiteral("OPTRECH"));
    menu(PopupPref, QStringLiteral("PopupPref"), MnuPref, kPreferences, QStringLiteral("OPTPREF"));
    menu(PopupPiece, QStringLiteral("PopupPiece"), MnuPiece, kPiece, QStringLiteral("ALLERPIECE"));
    // A click on the title itself reads back as POPUPECR with index 0, which kFiltre does not use.
    PopupEcr.Click = [this] { choisi(QStringLiteral("PopupEcr"), 0); };
}

void frmPopupSaisie::choisi(const QString& menu, int index)
{
    m_titre = menu;
    m_index = index;
}

QString frmPopupSaisie::MnuTitre()
{
    return std::exchange(m_titre, QString()).toUpper();
}

int frmPopupSaisie::Mnuindex()
{
    return std::exchange(m_index, -1);
}

frmPopupSaisie& PopupSaisie()
{
    frmPopupSaisie& f = forms::Instance<frmPopupSaisie>();
    if (!f.Loaded()) forms::Load(f);
    return f;
}

} // namespace entry
