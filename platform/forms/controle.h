#pragma once
// The base of every control placed on a window. A control object lives as long as its
// window object; its widget exists only while the window is loaded. Touching a property of
// a control whose window is not loaded loads the window first, as VB does.

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QFont;
class QColor;

namespace forms {

// An argument left out (VB's missing optional argument) in Move and the drawing calls.
constexpr double kAbsent = -1e300;

class Form;
class ControlArrayBase;

// One event of a control: the window's code assigns its handler (VB's Sub Name_Event).
template <class... A> using Evenement = std::function<void(A...)>;

// VB colours are &HBBGGRR; the system colours are &H800000nn.
namespace couleurs {
    constexpr long vbBlack = 0x000000;
    constexpr long vbWhite = 0xFFFFFF;
    constexpr long vbButtonFace = 0x8000000F;
    constexpr long vbButtonText = 0x80000012;
    constexpr long vbWindowBackground = 0x80000005;
    constexpr long vbWindowText = 0x80000008;
    constexpr long vbHighlight = 0x8000000D;
    constexpr long vbHighlightText = 0x8000000E;
    constexpr long vbGrayText = 0x80000011;
    constexpr long vb3DHighlight = 0x80000014;
    constexpr long vb3DLight = 0x80000016;
    constexpr long vbButtonShadow = 0x80000010;
    constexpr long vb3DDKShadow = 0x80000015;
    constexpr long vbApplicationWorkspace = 0x8000000C;
} // namespace couleurs

// Where a control is created: as a member of its window (design time), or as an element of a
// control array (design or run time).
struct Emplacement
{
    Form* form = nullptr;
    QString name;
    int index = -1;
    ControlArrayBase* tableau = nullptr;
};

class Control
{
public:
    // A control designed on the window: it takes its place in the window's design order.
    Control(Form* form, const QString& name);
    explicit Control(const Emplacement& e);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // What VB's TypeOf tests: "CommandButton", "TextBox", ...
    virtual QString TypeName() const = 0;

    QString Name() const { return m_name; }
    // -1 for a control outside an array.
    int Index() const { return m_index; }
    Form& Parent() const { return *m_form; }
    ControlArrayBase* Tableau() const { return m_tableau; }

    // Position and size, in the scale of the container (twips unless its ScaleMode says otherwise).
    double Left() const;
    void Left(double v);
    double Top() const;
    void Top(double v);
    double Width() const;
    void Width(double v);
    double Height() const;
    void Height(double v);
    void Move(double left, double top = kAbsent, double width = kAbsent, double height = kAbsent);

    virtual bool Visible() const;
    virtual void Visible(bool v);
    virtual bool Enabled() const;
    virtual void Enabled(bool v);
    QString Tag() const { return m_tag; }
    void Tag(const QString& v) { m_tag = v; }
    int TabIndex() const;
    void TabIndex(int v);
    bool TabStop() const { return m_tabStop; }
    void TabStop(bool v);
    bool CausesValidation() const { return m_causesValidation; }
    void CausesValidation(bool v) { m_causesValidation = v; }
    QString ToolTipText() const;
    void ToolTipText(const QString& v);
    int HelpContextID() const { return m_helpContextId; }
    void HelpContextID(int v) { m_helpContextId = v; }
    long ForeColor() const;
    void ForeColor(long v);
    long BackColor() const;
    void BackColor(long v);
    int MousePointer() const { return m_mousePointer; }
    void MousePointer(int v);

    QString FontName() const;
    void FontName(const QString& v);
    double FontSize() const;
    void FontSize(double v);
    bool FontBold() const;
    void FontBold(bool v);
    bool FontItalic() const;
    void FontItalic(bool v);
    bool FontUnderline() const;
    void FontUnderline(bool v);

    // Along an edge of its window (0 none, 1 top, 2 bottom, 3 left, 4 right): the control spans
    // that edge and the window's other aligned controls and MDI area share what is left.
    int Align() const { return m_align < 0 ? alignementInitial() : m_align; }
    void Align(int v);

    // The control inside which this one is placed (a Frame, a PictureBox); none for the window.
    Control* Container() const { return m_container; }
    void Container(Control& c);
    // Children are placed in this widget of a container control, in its scale (twips per unit).
    virtual QWidget* zoneClient() const { return widget(); }
    virtual double echelleInterieureX() const { return 1; }
    virtual double echelleInterieureY() const { return 1; }
    // Scale of the positions the mouse events give.
    virtual double echelleSourisX() const { return echelleX(); }
    virtual double echelleSourisY() const { return echelleY(); }

    void SetFocus();
    // Gives the focus to `via` and straight back to this control, as code does so that the
    // window's leave and got-focus handlers run: while the focus passes, focusEnPassage() is
    // true, for the controls that take such a round trip as no leave of theirs.
    void SetFocusPar(Control& via);
    void Refresh();
    // 0 brings the control to the front, 1 sends it to the back.
    void ZOrder(int position = 0);

    // Events shared by most controls.
    Evenement<> Click;
    Evenement<> DblClick;
    Evenement<> GotFocus;
    Evenement<> LostFocus;
    Evenement<bool&> Validate;
    Evenement<int&, int> KeyDown;
    Evenement<int&, int> KeyUp;
    Evenement<int&> KeyPress;
    Evenement<int, int, double, double> MouseDown;
    Evenement<int, int, double, double> MouseMove;
    Evenement<int, int, double, double> MouseUp;

    // The control's handle; a new load gives a new one.
    long hWnd() const;

    // The widget (loads the window when needed); null while the window cannot be loaded.
    QWidget* widget() const;
    // The widget without loading anything.
    QWidget* widgetCree() const { return m_widget.data(); }
    bool existe() const { return !m_widget.isNull(); }

    // What the run time fires: handlers run with the window marked busy, so that an unload
    // inside them does not free the window under their feet.
    template <class... A, class... B> void declenche(const Evenement<A...>& e, B&&... args)
    {
        if (!e) return;
        Occupation o(m_form);
        e(std::forward<B>(args)...);
    }

    // Whether a mouse click on the widget makes the Click event (buttons and lists make
    // their own from the widget's signals).
    virtual bool clicParSouris() const { return true; }
    // A caption or text the test driver can look for.
    virtual QString texteVisible() const { return {}; }

    // Scale of this control's coordinates: twips per unit of its container.
    double echelleX() const;
    double echelleY() const;

    // Marks a window busy while its code runs.
    struct Occupation
    {
        explicit Occupation(Form* f);
        ~Occupation();
        Form* form;
    };

protected:
    friend class Form;
    friend class ControlArrayBase;

    virtual QWidget* creeWidget(QWidget* parent) = 0;
    // Run-time elements of an array start as a copy of the array's first element.
    virtual void copieDe(const Control& modele);
    // The design values come back at the next load.
    virtual void reinitialise();
    // Out of its container; quitteConteneur also lets its contents go.
    void sortDuConteneur();
    void quitteConteneur();
    virtual int alignementInitial() const { return 0; }
    // Qt signals of the widget are connected here.
    virtual void connecte() { }
    // After the control moved into another container.
    virtual void conteneurChange() { }

    void creeDans(QWidget* parent);
    // Design properties such as MultiLine change the kind of widget: the new one takes the
    // place of the old.
    void remplaceWidget(QWidget* nouveau);
    void detruit();
    QFont police() const;
    void police(const QFont& f);

    Form* m_form;
    QString m_name;
    int m_index = -1;
    ControlArrayBase* m_tableau = nullptr;
    QPointer<QWidget> m_widget;
    Control* m_container = nullptr;
    // The controls placed in this one: each forgets it when it goes, so none keeps a dangling container.
    QList<Control*> m_contenus;
    QString m_tag;
    bool m_tabStop = true;
    bool m_causesValidation = true;
    int m_helpContextId = 0;
    int m_mousePointer = 0;
    long m_foreColor = -1;
    long m_backColor = -1;
    int m_align = -1;
};

// The Qt colour of a VB colour, system colours included.
QColor couleurQt(long vbCouleur);
long couleurVb(const QColor& c);

// True while Control::SetFocusPar passes the focus through a control and back.
bool focusEnPassage();

} // namespace forms
