#pragma once
// The standard controls of the forms run time, with the properties and events the windows use.
// The 3-D panels, frames, option and check boxes of the maker's controls map onto these.

#include "platform/forms/controle.h"

#include <QPixmap>
#include <QString>
#include <memory>

class QListWidget;
class QComboBox;

namespace forms {

class Surface;

// Alignment of labels and text boxes.
constexpr int vbLeftJustify = 0;
constexpr int vbRightJustify = 1;
constexpr int vbCenter = 2;

// CheckBox values.
constexpr int vbUnchecked = 0;
constexpr int vbChecked = 1;
constexpr int vbGrayed = 2;

class Label : public Control
{
public:
    using Control::Control;
    QString TypeName() const override { return QStringLiteral("Label"); }
    QString Caption() const;
    void Caption(const QString& v);
    int Alignment() const;
    void Alignment(int v);
    bool AutoSize() const { return m_autoSize; }
    void AutoSize(bool v);
    bool WordWrap() const;
    void WordWrap(bool v);
    // 0 transparent, 1 opaque.
    void BackStyle(int v);
    void BorderStyle(int v);
    bool UseMnemonic() const { return m_mnemonic; }
    void UseMnemonic(bool v);
    QString texteVisible() const override { return Caption(); }

protected:
    QWidget* creeWidget(QWidget* parent) override;
    void copieDe(const Control& m) override;
    void reinitialise() override;

private:
    void ajuste();
    // A label of a fixed size breaks its text at words within its width, as WordWrap asks only
    // of a label that sizes itself; a label that sizes itself without WordWrap keeps one line.
    bool retourALaLigne() const { return m_wordWrap || !m_autoSize; }
    QString m_caption;
    bool m_autoSize = false;
    bool m_wordWrap = false;
    bool m_mnemonic = true;
};

class TextBox : public Control
{
public:
    using Control::Control;
    QString TypeName() const override { return QStringLiteral("TextBox"); }
    QString Text() const;
    // Fires Change when the text changes.
    void Text(const QString& v);
    int SelStart() const;
    void SelStart(int v);
    int SelLength() const;
    void SelLength(int v);
    QString SelText() const;
    void SelText(const QString& v);
    bool Locked() const { return m_locked; }
    void Locked(bool v);
    int MaxLength() const { return m_maxLength; }
    void MaxLength(int v);
    void PasswordChar(const QString& v);
    int Alignment() const { return m_alignment; }
    void Alignment(int v);
    // Design time: a multi-line box (with its scroll bars: 0 none, 1 horizontal, 2 vertical, 3 both).
    bool MultiLine() const { return m_multiLine; }
    void MultiLine(bool v);
    void ScrollBars(int v);
    // A field that holds a path: the code writes and reads it in the program's form
    // ("C:\Données\..."), the user reads and types its Linux path.
    bool Chemin() const { return m_chemin; }
    void Chemin(bool v);
    QString texteVisible() const override { return Text(); }

    Evenement<> Change;

protected:
    QWidget* creeWidget(QWidget* parent) override;
    void connecte() override;
    void copieDe(const Control& m) override;
    void reinitialise() override;

private:
    QWidget* creeEditeur(QWidget* parent, bool multi);
    bool m_locked = false;
    bool m_chemin = false;
    int m_maxLength = 0;
    int m_alignment = vbLeftJustify;
    bool m_multiLine = false;
    int m_scrollBars = 0;
};

class CommandButton : public Control
{
public:
    using Control::Control;
    QString TypeName() const override { return QStringLiteral("CommandButton"); }
    QString Caption() const { return m_caption; }
    void Caption(const QString& v);
    // Enter presses the default button, Escape the cancel button.
    bool Default() const { return m_default; }
    void Default(bool v) { m_default = v; }
    bool Cancel() const { return m_cancel; }
    void Cancel(bool v) { m_cancel = v; }
    void Picture(const QPixmap& p);
    // Setting Value to True clicks the button.
    void Value(bool v);
    // A press as the user makes it: the focus moves onto the button, then Click.
    void appuie();
    bool clicParSouris() const override { return false; }
    QString texteVisible() const override { return m_caption; }

protected:
    QWidget* creeWidget(QWidget* parent) override;
    void connecte() override;
    void copieDe(const Control& m) override;
    void reinitialise() override;
    // The text the button shows for its caption (the maker's buttons hide a key name).
    virtual QString texteAffiche(const QString& caption) const { return caption; }

private:
    QString m_caption;
    bool m_default = false;
    bool m_cancel = false;
};

class CheckBox : public Control
{
public:
    using Control::Control;
    QString TypeName() const override { return QStringLiteral("CheckBox"); }
    QString Caption() const;
    void Caption(const QString& v);
    // 0 unchecked, 1 checked, 2 grayed; a change fires Click.
    int Value() const;
    void Value(int v);
    bool clicParSouris() const override { return false; }
    QString texteVisible() const override { return Caption(); }

protected:
    QWidget* creeWidget(QWidget* parent) override;
    void connecte() override;
    void copieDe(const Control& m) override;
};

class OptionButton : public Control
{
public:
    using Control::Control;
    QString TypeName() const override { return QStringLiteral("OptionButton"); }
    QString Caption() const;
    void Caption(const QString& v);
    // Setting True clears the other options of the same container and fires Click.
    bool Value() const;
    void Value(bool v);
    bool clicParSouris() const override { return false; }
    QString texteVisible() const override { return Caption(); }

protected:
    QWidget* creeWidget(QWidget* parent) override;
    void connecte() override;
    void copieDe(const Control& m) override;
    void conteneurChange() override;
};

class Frame : public Control
{
public:
    using Control::Control;
    QString TypeName() const override { return QStringLiteral("Frame"); }
    QString Caption() const;
    void Caption(const QString& v);
    void BorderStyle(int v);
    QString texteVisible() const override { return Caption(); }

protected:
    QWidget* creeWidget(QWidget* parent) override;
};

// What list boxes and combo boxes share: texts, each with a Long of data, a selected index
// whose every change fires Click, sorted insertion.
class ControleListe : public Control
{
public:
    using Control::Control;
    // At index, or at the end (in order when Sorted).
    void AddItem(const QString& item, int index = -1);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return nombre(); }
    // "" outside the list, as VB gives.
    QString List(int index) const;
    void List(int index, const QString& v);
    // -1 when nothing is selected; setting it fires Click.
    int ListIndex() const { return courant(); }
    void ListIndex(int v);
    long ItemData(int index) const;
    void ItemData(int index, long v);
    // Index of the item added last.
    int NewIndex() const { return m_newIndex; }
    bool Sorted() const { return m_sorted; }
    void Sorted(bool v) { m_sorted = v; }
    bool clicParSouris() const override { return false; }

protected:
    virtual int nombre() const = 0;
    virtual QString texte(int i) const = 0;
    virtual void changeTexte(int i, const QString& v) = 0;
    virtual void insere(int position, const QString& v) = 0;
    virtual void retire(int i) = 0;
    virtual void vide() = 0;
    virtual qlonglong donnee(int i) const = 0;
    virtual void changeDonnee(int i, qlonglong v) = 0;
    virtual int courant() const = 0;
    virtual bool estCourant(int i) const { return courant() == i; }
    virtual void changeCourant(int i) = 0;
    void reinitialise() override;
    // Error 381 outside the list.
    int verifieIndex(int index) const;
    // Changes the widget without the events its signals would give.
    template <class F> void enSilence(F f)
    {
        const bool avant = m_silence;
        m_silence = true;
        f();
        m_silence = avant;
    }

    bool m_silence = false;

private:
    int m_newIndex = -1;
    bool m_sorted = false;
};

class ListBox : public ControleListe
{
public:
    using ControleListe::ControleListe;
    QString TypeName() const override { return QStringLiteral("ListBox"); }
    QString Text() const;
    bool Selected(int index) const;
    void Selected(int index, bool v);
    int SelCount() const;
    // 0 none, 1 simple, 2 extended.
    int MultiSelect() const { return m_multiSelect; }
    void MultiSelect(int v);
    int TopIndex() const;
    void TopIndex(int v);
    // Tab stops in dialog units (LB_SETTABSTOPS); one stop repeats at each multiple.
    void TabStops(const QList<int>& unitesDialogue);

    QListWidget* liste() const;

protected:
    QWidget* creeWidget(QWidget* parent) override;
    void connecte() override;
    void reinitialise() override;
    int nombre() const override;
    QString texte(int i) const override;
    void changeTexte(int i, const QString& v) override;
    void insere(int position, const QString& v) override;
    void retire(int i) override;
    void vide() override;
    qlonglong donnee(int i) const override;
    void changeDonnee(int i, qlonglong v) override;
    int courant() const override;
    bool estCourant(int i) const override;
    void changeCourant(int i) override;

private:
    int m_multiSelect = 0;
};

class ComboBox : public ControleListe
{
public:
    using ControleListe::ControleListe;
    QString TypeName() const override { return QStringLiteral("ComboBox"); }
    // 0 drop-down combo (editable), 2 drop-down list.
    int Style() const { return m_style; }
    void Style(int v);
    QString Text() const;
    // A list-only combo takes the item of that text (383 when none).
    void Text(const QString& v);
    QString texteVisible() const override { return Text(); }

    Evenement<> Change;

    QComboBox* combo() const;

protected:
    QWidget* creeWidget(QWidget* parent) override;
    void connecte() override;
    void reinitialise() override;
    int nombre() const override;
    QString texte(int i) const override;
    void changeTexte(int i, const QString& v) override;
    void insere(int position, const QString& v) override;
    void retire(int i) override;
    void vide() override;
    qlonglong donnee(int i) const override;
    void changeDonnee(int i, qlonglong v) override;
    int courant() const override;
    void changeCourant(int i) override;

private:
    int m_style = 0;
};

// A drawing surface and container, with its own scale.
class PictureBox : public Control
{
public:
    PictureBox(Form* form, const QString& name);
    explicit PictureBox(const Emplacement& e);
    ~PictureBox() override;
    QString TypeName() const override { return QStringLiteral("PictureBox"); }
    QPixmap Picture() const { return m_picture; }
    void Picture(const QPixmap& p);
    bool AutoRedraw() const { return m_autoRedraw; }
    void AutoRedraw(bool v);
    void BorderStyle(int v);
    int ScaleMode() const { return m_scaleMode; }
    void ScaleMode(int v) { m_scaleMode = v; }
    double ScaleWidth() const;
    double ScaleHeight() const;
    double TextWidth(const QString& t) const;
    double TextHeight(const QString& t) const;
    Surface& Dessin();
    double echelleInterieureX() const override;
    double echelleInterieureY() const override;
    double echelleSourisX() const override { return echelleInterieureX(); }
    double echelleSourisY() const override { return echelleInterieureY(); }

    Evenement<> Paint;
    Evenement<> Resize;

protected:
    QWidget* creeWidget(QWidget* parent) override;
    void reinitialise() override;

private:
    friend class ZonePicture;
    QPixmap m_picture;
    bool m_autoRedraw = false;
    int m_scaleMode = 1;
    std::unique_ptr<Surface> m_surface;
};

class Image : public Control
{
public:
    using Control::Control;
    QString TypeName() const override { return QStringLiteral("Image"); }
    QPixmap Picture() const { return m_picture; }
    void Picture(const QPixmap& p);
    bool Stretch() const { return m_stretch; }
    void Stretch(bool v);

protected:
    QWidget* creeWidget(QWidget* parent) override;
    void reinitialise() override;

private:
    void montre();
    QPixmap m_picture;
    bool m_stretch = false;
};

// Scroll bars hold a 16-bit range. Change fires for every change of Value, by code too;
// ValeurMuette sets the value without it.
class ScrollBar : public Control
{
public:
    using Control::Control;
    int Min() const;
    void Min(int v);
    int Max() const;
    void Max(int v);
    int Value() const;
    void Value(int v);
    void ValeurMuette(int v);
    int SmallChange() const;
    void SmallChange(int v);
    int LargeChange() const;
    void LargeChange(int v);
    bool clicParSouris() const override { return false; }

    Evenement<> Change;
    Evenement<> Scroll;

protected:
    void connecte() override;
    void copieDe(const Control& modele) override;
    QWidget* creeBarre(QWidget* parent, bool horizontale);

private:
    // Min may exceed Max (Min then stands at the top or left), which a Qt scroll bar cannot
    // hold: the two values are kept here, the widget gets them in order and its value mirrored.
    // The new range, with the value kept when it still fits and brought to the nearest end
    // otherwise, silently.
    void appliquePlage(int valeur);
    int miroir(int v) const;
    bool m_silence = false;
    int m_min = 0;
    int m_max = 32767;
};

class HScrollBar : public ScrollBar
{
public:
    using ScrollBar::ScrollBar;
    QString TypeName() const override { return QStringLiteral("HScrollBar"); }

protected:
    QWidget* creeWidget(QWidget* parent) override { return creeBarre(parent, true); }
};

class VScrollBar : public ScrollBar
{
public:
    using ScrollBar::ScrollBar;
    QString TypeName() const override { return QStringLiteral("VScrollBar"); }

protected:
    QWidget* creeWidget(QWidget* parent) override { return creeBarre(parent, false); }
};

// An invisible control that fires Tick (VB's Timer event) every Interval milliseconds while
// Enabled and Interval > 0.
class Timer : public Control
{
public:
    using Control::Control;
    QString TypeName() const override { return QStringLiteral("Timer"); }
    int Interval() const { return m_interval; }
    void Interval(int v);
    bool Enabled() const override { return m_enabled; }
    void Enabled(bool v) override;
    bool Visible() const override { return false; }
    void Visible(bool) override { }

    Evenement<> Tick;

protected:
    QWidget* creeWidget(QWidget* parent) override;
    void reinitialise() override;

private:
    void arme();
    int m_interval = 0;
    bool m_enabled = true;
};

} // namespace forms
