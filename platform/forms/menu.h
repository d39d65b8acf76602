#pragma once
// Menus: each item is a control (menu control arrays included) with its caption ("&" marks the
// accelerator, "-" makes a separator), Checked, Enabled, Visible and a shortcut; items nest
// under a parent item up to any depth. A top-level item used only as a pop-up is hidden.
//
// A pop-up menu (PopupMenu) goes through a presenter, as message boxes do: the screen's runs the
// menu's own loop; the tests' (PresentateurMenusScript, installed by forms::Pilote) records the
// menu as it was shown and chooses the item its script names, without any loop.

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/forms/controle.h"

class QAction;
class QMenu;
class QPoint;

namespace forms {

class Menu : public Control
{
public:
    using Control::Control;
    ~Menu() override;
    QString TypeName() const override { return QStringLiteral("Menu"); }

    QString Caption() const { return m_caption; }
    void Caption(const QString& v);
    bool Checked() const;
    void Checked(bool v);
    bool Enabled() const override;
    void Enabled(bool v) override;
    bool Visible() const override;
    void Visible(bool v) override;
    // "Ctrl+Q", "F5", "Shift+F10": VB's Shortcut property.
    QString Shortcut() const;
    void Shortcut(const QString& v);
    // Design: places the item under another (by default it sits on the menu bar).
    void Sous(Menu& parent);
    Menu* MenuParent() const { return m_parent; }

    QAction* action() const;
    QMenu* sousMenu() const;
    // Opens the item's sub-menu at a point of the screen (PopupMenu) and waits for the choice.
    void montreEn(const QPoint& global);
    // Chooses the item as the user would (fires Click when enabled and visible).
    void choisit();
    bool clicParSouris() const override { return false; }
    QString texteVisible() const override { return m_caption; }

protected:
    QWidget* creeWidget(QWidget* parent) override;
    void connecte() override;
    void copieDe(const Control& m) override;
    void reinitialise() override;

private:
    void attache();
    QString m_caption;
    Menu* m_parent = nullptr;
    QAction* m_action = nullptr;
};

// A pop-up menu as it was shown: its items one level down, separators and hidden items left out.
struct MenuMontre
{
    struct Element
    {
        QString legende; // without "&"
        bool actif = true;
        bool coche = false;
    };
    QString nom; // the name of the menu control ("PopupEcr")
    QList<Element> elements;

    QStringList legendes() const;
    QStringList actifs() const;
    QStringList coches() const;
};

class PresentateurMenus
{
public:
    virtual ~PresentateurMenus() = default;
    // Shows the item's sub-menu at a point of the screen; returns once it is closed, the item
    // chosen (if any) having run its Click.
    virtual void presente(Menu& menu, const QPoint& global) = 0;
};

std::unique_ptr<PresentateurMenus> installePresentateurMenus(std::unique_ptr<PresentateurMenus> p);
PresentateurMenus& presentateurMenus();

// The menu on the screen, with its own loop.
class PresentateurMenusEcran : public PresentateurMenus
{
public:
    void presente(Menu& menu, const QPoint& global) override;
};

// Tests: each menu shown is recorded and answered by the next entry of the script, a path of
// captions under the menu shown (without "&", without regard to case) or nothing chosen. A menu
// that finds the script empty, or whose answer names no enabled and visible item, is closed
// without a choice and counted as unexpected.
class PresentateurMenusScript : public PresentateurMenus
{
public:
    void choisis(const QStringList& chemin) { m_script.append(chemin); }
    void choisis(const QString& legende) { m_script.append(QStringList { legende }); }
    // The menu is left as Escape or a click outside it leaves it.
    void rienChoisi() { m_script.append(QStringList {}); }
    void presente(Menu& menu, const QPoint& global) override;

    const QList<MenuMontre>& montres() const { return m_montres; }
    int inattendus() const { return m_inattendus; }
    int reponsesRestantes() const { return static_cast<int>(m_script.size()); }

private:
    QList<MenuMontre> m_montres;
    QList<QStringList> m_script;
    int m_inattendus = 0;
};

} // namespace forms
