#pragma once
// The common controls the windows use: image list, tree view, progress bar, status bar with
// panels, tab strip, and the 3-D panel. Collections are 1-based, as in VB.

#include <QList>
#include <QPixmap>
#include <QString>

#include "platform/forms/controle.h"

class QTreeWidget;
class QTreeWidgetItem;
class QTabBar;

namespace forms {

class ImageList : public Control
{
public:
    using Control::Control;
    QString TypeName() const override { return QStringLiteral("ImageList"); }
    bool Visible() const override { return false; }
    void Visible(bool) override { }
    // ListImages.Add: returns the 1-based index.
    int Add(const QPixmap& image, const QString& key = {});
    int Count() const { return static_cast<int>(m_images.size()); }
    // By 1-based index or key; a null picture when missing.
    QPixmap image(int index) const;
    QPixmap image(const QString& key) const;
    void Clear();
    int ImageWidth = 16;
    int ImageHeight = 16;

protected:
    QWidget* creeWidget(QWidget* parent) override;
    void reinitialise() override;

private:
    QList<QPixmap> m_images;
    QList<QString> m_cles;
};

// tvwChild and the other relations of Nodes.Add.
constexpr int tvwFirst = 0;
constexpr int tvwLast = 1;
constexpr int tvwNext = 2;
constexpr int tvwPrevious = 3;
constexpr int tvwChild = 4;

class TreeView;

// A node of a tree view; a light handle, valid while its node exists.
class Node
{
public:
    Node() = default;
    Node(TreeView* arbre, QTreeWidgetItem* item)
        : m_arbre(arbre)
        , m_item(item)
    {
    }
    bool existe() const { return m_item != nullptr; }
    QString Key() const;
    QString Text() const;
    void Text(const QString& v);
    QString Tag() const;
    void Tag(const QString& v);
    bool Expanded() const;
    void Expanded(bool v);
    bool Selected() const;
    void Selected(bool v);
    int Children() const;
    Node Parent() const;
    Node Child() const;
    Node Next() const;
    void Image(int index);
    // The picture of the tree's image list under that key; ImageKey gives it back.
    void Image(const QString& key);
    QString ImageKey() const;
    QTreeWidgetItem* item() const { return m_item; }
    bool operator==(const Node& o) const { return m_item == o.m_item; }

private:
    TreeView* m_arbre = nullptr;
    QTreeWidgetItem* m_item = nullptr;
};

class TreeView : public Control
{
public:
    using Control::Control;
    QString TypeName() const override { return QStringLiteral("TreeView"); }
    // Nodes.Add(relative, relationship, key, text, image); a duplicate key raises 35602.
    Node Add(const QString& relative, int relation, const QString& key, const QString& text, int image = 0);
    Node Add(const QString& key, const QString& text, int image = 0)
    {
        return Add({}, tvwLast, key, text, image);
    }
    Node node(const QString& key) const;
    int Count() const;
    void Remove(const QString& key);
    void Clear();
    Node SelectedItem() const;
    void SelectedItem(const Node& n);
    // The node at a point of the control, in twips (MouseDown's coordinates); none when empty.
    Node HitTest(double x, double y) const;
    // The node whose picture is at that point (the Outline's PictureClick); none elsewhere.
    Node HitTestImage(double x, double y) const;
    void setImageList(ImageList* images) { m_images = images; }
    ImageList* imageList() const { return m_images; }
    bool clicParSouris() const override { return false; }

    Evenement<Node> NodeClick;
    Evenement<Node> Expand;
    Evenement<Node> Collapse;

    QTreeWidget* arbre() const;

protected:
    QWidget* creeWidget(QWidget* parent) override;
    void connecte() override;
    void reinitialise() override;

private:
    ImageList* m_images = nullptr;
    bool m_silence = false;
};

class ProgressBar : public Control
{
public:
    using Control::Control;
    QString TypeName() const override { return QStringLiteral("ProgressBar"); }
    double Min() const { return m_min; }
    void Min(double v);
    double Max() const { return m_max; }
    void Max(double v);
    double Value() const { return m_value; }
    // Outside Min..Max raises 380.
    void Value(double v);

protected:
    QWidget* creeWidget(QWidget* parent) override;
    void reinitialise() override;

private:
    void montre();
    double m_min = 0, m_max = 100, m_value = 0;
};

// A status bar with its panels, aligned along the bottom of its window unless told otherwise.
class StatusBar : public Control
{
public:
    using Control::Control;
    QString TypeName() const override { return QStringLiteral("StatusBar"); }
    // Panels.Add: the 1-based index.
    int AddPanel(const QString& text = {}, const QString& key = {}, double largeur = 1440);
    int PanelCount() const;
    QString PanelText(int index) const;
    void PanelText(int index, const QString& v);
    void PanelText(const QString& key, const QString& v);
    void PanelWidth(int index, double twips);
    // The last panel takes the space left.
    // Style 1 shows SimpleText across the whole bar.
    int Style() const { return m_style; }
    void Style(int v);
    QString SimpleText() const { return m_simple; }
    void SimpleText(const QString& v);
    QString texteVisible() const override;

protected:
    QWidget* creeWidget(QWidget* parent) override;
    void reinitialise() override;
    int alignementInitial() const override { return 2; }

private:
    void place();
    QList<QString> m_cles;
    int m_style = 0;
    QString m_simple;
};

// Tabs chosen by click or by the accelerator of their caption; Click fires on a change.
class TabStrip : public Control
{
public:
    using Control::Control;
    QString TypeName() const override { return QStringLiteral("TabStrip"); }
    int AddTab(const QString& caption, const QString& key = {});
    int TabCount() const;
    QString TabCaption(int index) const;
    // 1-based; setting it fires Click.
    int SelectedItem() const;
    void SelectedItem(int index);
    bool clicParSouris() const override { return false; }

    QTabBar* barre() const;

protected:
    QWidget* creeWidget(QWidget* parent) override;
    void connecte() override;

private:
    bool m_silence = false;
};

// The tabbed dialog: tabs over one client area that holds the controls of every tab. As in the
// original control, the controls of the tabs not shown lie 75000 twips to the left (code that
// reads Left tells them apart that way). Tabs are numbered from 0; Click receives the tab left.
// A tab chosen by the user (mouse, accelerator) gives the control the focus (GotFocus), after
// Click; one set by Tab() does not.
class SSTab : public Control
{
public:
    using Control::Control;
    static constexpr double DecalageOngletCache = 75000;

    QString TypeName() const override { return QStringLiteral("SSTab"); }
    int Tabs() const { return static_cast<int>(m_onglets.size()); }
    void Tabs(int nombre);
    // The tab shown; setting another fires Click with the previous one (380 outside the tabs).
    int Tab() const { return m_courant; }
    void Tab(int onglet);
    QString TabCaption(int onglet) const;
    void TabCaption(int onglet, const QString& legende);
    bool TabVisible(int onglet) const;
    void TabVisible(int onglet, bool visible);
    bool TabEnabled(int onglet) const;
    void TabEnabled(int onglet, bool actif);
    // Places a control of the window on a tab: it moves into this control, and aside while the
    // tab is not the one shown.
    void placeDansOnglet(Control& controle, int onglet);
    // The tab a control was placed on, -1 when none.
    int ongletDe(const Control& controle) const;

    Evenement<int> Click;

    QTabBar* barre() const;
    QWidget* zoneClient() const override;

protected:
    QWidget* creeWidget(QWidget* parent) override;
    void connecte() override;

private:
    struct Onglet
    {
        QString legende;
        bool visible = true;
        bool actif = true;
        QList<Control*> controles;
    };
    void verifie(int onglet) const;
    void montre(int onglet, bool visible);
    void synchroniseBarre();
    QList<Onglet> m_onglets;
    int m_courant = 0;
    bool m_silence = false;
};

// The 3-D panel: a container with a caption and bevels.
class Panel : public Control
{
public:
    using Control::Control;
    QString TypeName() const override { return QStringLiteral("SSPanel"); }
    QString Caption() const { return m_caption; }
    void Caption(const QString& v);
    // 0 none, 1 lowered, 2 raised.
    void BevelOuter(int v);
    int Alignment() const { return m_alignment; }
    void Alignment(int v);
    QString texteVisible() const override { return m_caption; }

protected:
    QWidget* creeWidget(QWidget* parent) override;
    void reinitialise() override;

private:
    QString m_caption;
    int m_alignment = 7; // centre middle
};

} // namespace forms
