#pragma once
// Menus: each item is a control (menu control arrays included) with its caption ("&" marks the
// accelerator, "-" makes a separator), Checked, Enabled, Visible and a shortcut; items nest
// under a parent item up to any depth. A top-level item used only as a pop-up is hidden.

#include <QString>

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

} // namespace forms
