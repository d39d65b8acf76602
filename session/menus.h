#pragma once
// The main window's menus and icon bar as data: every menu control in the order of the window's
// control collection (each title of `Main`, then its item array, each sub-menu array right after
// the item that opens it), each with its parent's position (1-based, 0 for the titles of `Main`);
// the icon-bar buttons with their saved state. The window draws these on Qt menus and keeps them
// in step through the two change hooks; the menu-state rules (which options a window blocks,
// which titles follow their items) work on this data and are tested without a window.

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace session {

struct ElementMenu
{
    QString tableau; // control array ("Main", "Dossiers", "QuotD"...)
    int index = 0;
    QString legende; // "-" for a separator
    bool visible = true;
    bool actif = true;
    bool coche = false;
    QString raccourci; // "Ctrl+Q"
    int parent = 0; // position of the item that opens this one's menu; 0 for a title
    QString tag; // a title's computed state: "-1" when an item of its menu can be used, else "0"
    bool estSeparateur() const { return legende == QLatin1String("-"); }
};

struct BoutonIcone
{
    bool actif = true;
    bool visible = true;
    int etatSauve = -1; // -1 enabled, 0 disabled, while the bar is frozen or recomputed
    bool separateur = false; // a separator button is never enabled
};

constexpr int NombreIcones = 23;
constexpr int PremierTitre = 1000;
constexpr int DernierTitre = 1008;

class ModeleMenus
{
public:
    // The main window's menus as declared, before the load's staging.
    static ModeleMenus principal();

    QList<ElementMenu> elements; // position p is elements[p - 1]
    QList<BoutonIcone> icones;

    // 1-based position of an item (array name compared without regard to case), 0 when none.
    int position(const QString& tableau, int index) const;
    ElementMenu& element(int position) { return elements[position - 1]; }
    const ElementMenu& element(int position) const { return elements[position - 1]; }
    ElementMenu* trouve(const QString& tableau, int index);
    // The items of an array, in order.
    QList<int> positionsTableau(const QString& tableau) const;
    // The position of the item whose menu holds this one's array (0 for titles).
    bool ouvreSousMenu(int position) const;

    void actif(int position, bool v);
    void visible(int position, bool v);
    void coche(int position, bool v);
    void iconeActive(int icone, bool v);
    void iconeVisible(int icone, bool v);

    // Told after each change, so that the window shows it.
    std::function<void(int position)> elementChange;
    std::function<void(int icone)> iconeChange;
};

// The keystroke path that drops the menu of an item again: its array's prefix, then
// "{DOWN n}" with n its rank among the visible items of its menu that are not separators.
QString CheminMenuElement(const ModeleMenus& m, const QString& tableau, int index);
// The prefix of an array's path ("%(QD)" for `QuotD`); "" for an array without one.
QString PrefixeCheminMenu(const QString& tableau);

// What the menus and the icon bar follow: the options an open window blocks, the freezing
// while a modal window is open, the disabling after a failed opening.
class EtatMenus
{
public:
    explicit EtatMenus(ModeleMenus& modele)
        : m_modele(modele)
    {
    }

    struct EnAttente
    {
        QString menu;
        int index = 0;
        int icone = -1;
        bool etat = false;
    };

    // A window of the chain opens (true) or closes: a child of the main window blocks options
    // (its type's, and the exclusive ones; an exclusive window blocks them all), a modal window
    // freezes the bar. `type` is the window's name, or the list code of a list window.
    void MajMenusFenetre(const QString& type, bool enfant, bool ouverture);
    void AppliqueEtatsMenus();
    // Recomputes the item at p from its sub-menu: 0 when p is a title (its Tag set), -1 when
    // nothing changed, else the parent to walk next.
    int MajEtatMenuParent(int p);
    // Walks the items of the array at p in order, recomputing each item that opens a sub-menu
    // from that sub-menu (walked first; an item whose Tag holds a state keeps its own). True when
    // an item of the array can be used (not a separator, visible and enabled); p is left at the
    // first position past the array, 0 at the end of the menus.
    bool RecalculeMenus(int& p);
    void FigeMenus(bool fige);
    // Disables the icon bar (but the buttons whose code is in `garder`) and, without it, the titles.
    void DesactiveMenus(const std::optional<QString>& garder = std::nullopt);
    void MajBarreIcones();

    int ProfondeurGel = 0;
    int InterfaceVerrouillee = 0;
    QList<EnAttente> EtatsMenusEnAttente;

private:
    void traite(int option, bool ouverture);
    ModeleMenus& m_modele;
};

} // namespace session
