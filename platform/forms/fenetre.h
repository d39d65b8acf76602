#pragma once
// A window of the program, written as its VB form: a class derived from Form whose members are
// its controls (in design order) and whose virtual Form_* methods are its event procedures.
//
//   class frmExemple : public forms::Form {
//   public:
//       frmExemple() : Form("frmExemple") {}
//       forms::ListBox LstSoc{this, "LstSoc"};
//       forms::ControlArray<forms::CommandButton> Bouton{this, "Bouton"};
//   protected:
//       void Construit() override;   // the design: sizes, captions, array elements
//       void Form_Load() override;
//   };
//
// Construit runs at each load, before Form_Load, so that a window loaded again starts from its
// design. A constructor touches no property: that would load the window before its controls
// exist. Sizes are in twips (15 twips per pixel on the 96 dpi reference screen).

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <memory>

#include "platform/forms/controle.h"

class QWidget;

namespace forms {

class ControlArrayBase;
class Menu;
class Surface;
class FenetreWidget;
class MDIForm;

// Show's first argument.
constexpr int vbModeless = 0;
constexpr int vbModal = 1;

// QueryUnload's UnloadMode.
constexpr int vbFormControlMenu = 0;
constexpr int vbFormCode = 1;
constexpr int vbAppWindows = 2;
constexpr int vbAppTaskManager = 3;
constexpr int vbFormMDIForm = 4;

// WindowState.
constexpr int vbNormal = 0;
constexpr int vbMinimized = 1;
constexpr int vbMaximized = 2;

// ScaleMode.
constexpr int vbUser = 0;
constexpr int vbTwips = 1;
constexpr int vbPoints = 2;
constexpr int vbPixels = 3;
constexpr int vbCharacters = 4;
constexpr int vbInches = 5;
constexpr int vbMillimeters = 6;
constexpr int vbCentimeters = 7;

// BorderStyle.
constexpr int vbBSNone = 0;
constexpr int vbFixedSingle = 1;
constexpr int vbSizable = 2;
constexpr int vbFixedDialog = 3;
constexpr int vbFixedToolWindow = 4;
constexpr int vbSizableToolWindow = 5;

class Form
{
public:
    // name: the window's class name ("frmChoixSoc"), its Name property.
    explicit Form(const QString& name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    QString Name() const { return m_name; }

    // Life cycle. Show loads the window when needed; a modal Show returns once the window is
    // hidden or unloaded. Errors: 364 when the window unloads itself while loading, 401 when a
    // modeless window is shown while a modal one is displayed, 400 when a shown window is shown
    // modal.
    void Show(int modal = vbModeless);
    void Hide();
    // Until the window unloads, a modeless Show leaves the activation, and the focus, where they
    // are (a pop-up beside a field, a splash screen). `jamais`: a tool-tip kind of window, which neither the
    // window system nor a click ever activates, and which never takes the focus.
    void SansActivation(bool jamais = false);
    // Kept above all other windows, without being moved, sized or activated.
    void PremierPlan();
    bool Loaded() const { return m_etat != Etat::Decharge; }
    // The window's handle; loads the window. A new load gives a new handle.
    long hWnd();

    QString Caption() const;
    void Caption(const QString& v);
    QString Tag() const { return m_tag; }
    void Tag(const QString& v) { m_tag = v; }
    int HelpContextID() const { return m_helpContextId; }
    void HelpContextID(int v) { m_helpContextId = v; }
    bool Enabled() const;
    void Enabled(bool v);
    bool Visible() const;
    void Visible(bool v);

    // Outer size and position, in twips, caption and borders included.
    double Left() const;
    void Left(double v);
    double Top() const;
    void Top(double v);
    double Width() const;
    void Width(double v);
    double Height() const;
    void Height(double v);
    void Move(double left, double top = kAbsent, double width = kAbsent, double height = kAbsent);
    // Sizes the window around a client area of that size, in twips: the borders and the caption
    // its border style draws come in addition (for a layout drawn on the client area).
    void TailleClient(double largeur, double hauteur);

    // The inner area, in the window's own scale.
    int ScaleMode() const { return m_scaleMode; }
    void ScaleMode(int v);
    double ScaleWidth() const;
    void ScaleWidth(double v);
    double ScaleHeight() const;
    void ScaleHeight(double v);
    double ScaleLeft() const { return m_scaleLeft; }
    double ScaleTop() const { return m_scaleTop; }
    // Twips per unit of the window's scale, horizontally and vertically.
    double echelleX() const;
    double echelleY() const;
    double ScaleX(double v, int from, int to) const;
    double ScaleY(double v, int from, int to) const;

    int BorderStyle() const { return m_borderStyle; }
    void BorderStyle(int v);
    bool ControlBox() const { return m_controlBox; }
    void ControlBox(bool v);
    bool MinButton() const { return m_minButton; }
    void MinButton(bool v);
    bool MaxButton() const { return m_maxButton; }
    void MaxButton(bool v);
    int WindowState() const;
    void WindowState(int v);
    bool KeyPreview() const { return m_keyPreview; }
    // How long, in milliseconds, the window still lets the keys go by (a box lets those typed ahead
    // of it go by for its first moments); 0 once it takes them.
    virtual int DelaiAvantTouchesMs() const { return 0; }
    void KeyPreview(bool v) { m_keyPreview = v; }
    bool AutoRedraw() const { return m_autoRedraw; }
    void AutoRedraw(bool v);
    QIcon Icon() const { return m_icon; }
    void Icon(const QIcon& v);
    QPixmap Picture() const { return m_picture; }
    void Picture(const QPixmap& v);
    long BackColor() const;
    void BackColor(long v);
    long ForeColor() const { return m_foreColor; }
    void ForeColor(long v) { m_foreColor = v; }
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

    // An MDI child lives inside the program's MDI frame (set in the design).
    bool MDIChild() const { return m_mdiChild; }
    void MDIChild(bool v) { m_mdiChild = v; }

    // The control that has the focus in this window.
    Control* ActiveControl() const;
    // The controls in design order, array elements where their array was designed.
    QList<Control*> Controls() const;
    // A control by name (without regard to case) and index (-1 outside arrays).
    Control* controle(const QString& name, int index = -1) const;
    QList<Menu*> menus() const;

    void SetFocus();
    void Refresh();
    void ZOrder(int position = 0);
    void PopupMenu(Menu& menu, double x = kAbsent, double y = kAbsent);

    // Text measured with the window's font, in its scale.
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;
    // The drawing surface of the window (persistent image when AutoRedraw is on).
    Surface& Dessin();

    // The widget of the window (loads it); its inner area, where controls live.
    QWidget* widget();
    QWidget* widgetCree() const;
    QWidget* zoneClient() const;

    // The run time's bookkeeping.
    bool enChargement() const { return m_etat == Etat::Chargement; }
    bool occupe() const { return m_occupation > 0; }
    void assureCharge() const;

    // The run time's own calls.
    bool decharge(int mode, bool demandeFaite = false);
    bool demandeDechargement(int mode);
    void termineDechargement();
    void evtActivate();
    void evtDeactivate();
    void evtResize();
    void evtPaint();
    void evtKeyDown(int& k, int s);
    void evtKeyUp(int& k, int s);
    void evtKeyPress(int& k);
    void evtClick();
    void evtDblClick();
    void evtMouse(int quoi, int b, int s, double x, double y);
    bool evtQueryUnload(int mode);
    void ordonneTabulation();
    void noteGeometrie();
    // Lays the aligned controls along the edges, and the MDI area in what is left.
    void placeAlignes();

protected:
    // The design: properties of the window and of its controls, elements of control arrays.
    virtual void Construit() { }

    // Event procedures.
    virtual void Form_Load() { }
    virtual void Form_Activate() { }
    virtual void Form_Deactivate() { }
    virtual void Form_Resize() { }
    virtual void Form_Paint() { }
    virtual void Form_QueryUnload(int& Cancel, int UnloadMode)
    {
        (void)Cancel;
        (void)UnloadMode;
    }
    virtual void Form_Unload(int& Cancel) { (void)Cancel; }
    virtual void Form_KeyDown(int& KeyCode, int Shift)
    {
        (void)KeyCode;
        (void)Shift;
    }
    virtual void Form_KeyUp(int& KeyCode, int Shift)
    {
        (void)KeyCode;
        (void)Shift;
    }
    virtual void Form_KeyPress(int& KeyAscii) { (void)KeyAscii; }
    virtual void Form_Click() { }
    virtual void Form_DblClick() { }
    virtual void Form_MouseDown(int Button, int Shift, double X, double Y);
    virtual void Form_MouseMove(int Button, int Shift, double X, double Y);
    virtual void Form_MouseUp(int Button, int Shift, double X, double Y);

private:
    friend class Control;
    friend class ControlArrayBase;
    friend class Menu;
    friend class FenetreWidget;
    friend class MDIForm;
    friend struct Execution;
    friend void Load(Form&);
    friend bool Unload(Form&, int);
    friend class Clavier;

    enum class Etat { Decharge, Chargement, Charge };
    struct Design
    {
        Control* controle = nullptr;
        ControlArrayBase* tableau = nullptr;
    };

    void inscrit(Control* c);
    void inscrit(ControlArrayBase* t);
    // A member control or array goes before its window: it leaves the design.
    void desinscrit(const void* membre);
    void charge();
    void appliqueGeometrie();
    void appliqueBordure();
    void nouvelleTabulation(Control* c, int position);
    int positionTabulation(const Control* c) const;
    void retireTabulation(Control* c);
    void ajouteTabulation(Control* c);

    QString m_name;
    Etat m_etat = Etat::Decharge;
    int m_occupation = 0;
    long m_hwnd = 0;
    QList<Design> m_design;
    QList<Control*> m_tabulation;
    // TabIndex given in the design, applied once the design order is known.
    QList<QPair<Control*, int>> m_tabulationsDessin;
    bool m_dansDessin = false;
    bool m_placement = false;
    bool m_dechargement = false;
    std::unique_ptr<FenetreWidget> m_widget;
    std::unique_ptr<Surface> m_surface;

    QString m_caption;
    QString m_tag;
    int m_helpContextId = 0;
    double m_left = 0, m_top = 0, m_width = 4800, m_height = 3600;
    int m_scaleMode = vbTwips;
    double m_scaleLeft = 0, m_scaleTop = 0;
    double m_scaleW = 0, m_scaleH = 0; // vbUser only
    int m_borderStyle = vbSizable;
    bool m_controlBox = true, m_minButton = true, m_maxButton = true;
    int m_windowState = vbNormal;
    bool m_keyPreview = false;
    bool m_autoRedraw = false;
    bool m_mdiChild = false;
    QIcon m_icon;
    QPixmap m_picture;
    long m_backColor = couleurs::vbButtonFace;
    long m_foreColor = couleurs::vbButtonText;
    int m_mousePointer = 0;
    bool m_modal = false;
    // The control that had the focus when the window was disabled: it gets it back once the
    // window is enabled again, as on Windows (the window chain disables a caller meanwhile).
    QPointer<QWidget> m_focusAvantInactif;
    bool m_affichee = false; // shown at least once since its load
    bool m_sansActivation = false;
};

// VB's Load and Unload statements. Unload asks QueryUnload (mode vbFormCode) then Unload;
// it returns false when the window refused.
void Load(Form& f);
bool Unload(Form& f, int mode = vbFormCode);

} // namespace forms
