#pragma once
// The single-line cell of the return form: an edit box with a kind of value (binary, float,
// hexadecimal, integer, text), the characters each kind accepts, its text rewritten in the
// kind's form when it is left, limits shown by an error colour, alignments and colours of its
// own with and without the focus, Enter, Up and Down moving between the window's controls, and
// Page Up / Page Down stepping a number.
//
// The window assigns OnKeyDown, OnKeyPress, OnEnter, OnExit and OnChange: the cell runs them
// at their place in its own handling (a key the cell refuses reaches OnKeyPress as 0; OnExit
// sees the text as the user left it, before it is rewritten).

#include "platform/forms/controles.h"

#include <QString>
#include <bitset>

namespace vatreturn {

enum TEditType { etBinary, etFloat, etHex, etInteger, etString };
enum TStringCharSet { scFull, scAlpha, scDigit, scTime, scDate };
// The order of the forms run time's Alignment values.
enum TAlignment {
    taLeftJustify = forms::vbLeftJustify,
    taRightJustify = forms::vbRightJustify,
    taCenter = forms::vbCenter
};
enum TEditCharCase { ecNormal, ecUpperCase };

// Colours as the forms run time gives them (&HBBGGRR).
namespace couleurs {
    constexpr long clWhite = 0xFFFFFF;
    constexpr long clSilver = 0xC0C0C0;
    constexpr long clRed = 0x0000FF;
} // namespace couleurs

// The decimal separator of the float cells: the French one, whatever the machine's locale.
constexpr char kSeparateurDecimal = ',';

class TCrossEdit : public forms::TextBox
{
public:
    TCrossEdit(forms::Form* form, const QString& name);
    QString TypeName() const override { return QStringLiteral("TCrossEdit"); }

    TAlignment FocusAlignment() const { return m_focusAlignment; }
    void FocusAlignment(TAlignment a) { m_focusAlignment = a; }
    TAlignment NoFocusAlignment() const { return m_noFocusAlignment; }
    // Applied at once, even while the cell has the focus.
    void NoFocusAlignment(TAlignment a);
    int Precision() const { return m_precision; }
    void Precision(int v) { m_precision = v; }
    int Decimals() const { return m_decimals; }
    void Decimals(int v) { m_decimals = v; }
    int FocusWidthInc() const { return m_focusWidthInc; }
    void FocusWidthInc(int pixels) { m_focusWidthInc = pixels; }
    TEditType EditType() const { return m_editType; }
    void EditType(TEditType t);
    bool NextDialogOnEnter() const { return m_nextDialogOnEnter; }
    void NextDialogOnEnter(bool v) { m_nextDialogOnEnter = v; }
    bool DialogOnCursorKeys() const { return m_dialogOnCursorKeys; }
    void DialogOnCursorKeys(bool v) { m_dialogOnCursorKeys = v; }
    int NextPriorStep() const { return m_nextPriorStep; }
    void NextPriorStep(int v) { m_nextPriorStep = v; }
    bool AutoFocus() const { return m_autoFocus; }
    void AutoFocus(bool v) { m_autoFocus = v; }
    bool AutoSelect() const { return m_autoSelect; }
    void AutoSelect(bool v) { m_autoSelect = v; }
    bool LimitCheck() const { return m_limitCheck; }
    void LimitCheck(bool v) { m_limitCheck = v; }
    double Min() const { return m_min; }
    void Min(double v) { m_min = v; }
    double Max() const { return m_max; }
    void Max(double v) { m_max = v; }
    long FocusColor() const { return m_couleurs[0]; }
    void FocusColor(long c) { SetColor(0, c); }
    long NoFocusColor() const { return m_couleurs[1]; }
    void NoFocusColor(long c) { SetColor(1, c); }
    long ErrorColor() const { return m_couleurs[2]; }
    void ErrorColor(long c) { SetColor(2, c); }
    TStringCharSet StringCharSet() const { return m_stringCharSet; }
    void StringCharSet(TStringCharSet s);
    TEditCharCase CharCase() const { return m_charCase; }
    void CharCase(TEditCharCase c) { m_charCase = c; }
    bool ReadOnly() const { return Locked(); }
    void ReadOnly(bool v) { Locked(v); }
    // The user changed the text since the program last set it.
    bool Modified() const;

    forms::Evenement<> OnInvalidValue;
    forms::Evenement<> OnLimitMin;
    forms::Evenement<> OnLimitMax;
    forms::Evenement<> OnEnter;
    forms::Evenement<> OnExit;
    forms::Evenement<> OnChange;
    forms::Evenement<int&, int> OnKeyDown;
    forms::Evenement<int&> OnKeyPress;

    // The end of the design: the text in its kind's form, the unfocused alignment; from here on
    // a text set by the program is rewritten at once.
    void Loaded();
    void FormatValue();
    bool CheckError();
    bool NoValidValue();
    // Whole numbers are 64-bit: 15 digits fit.
    qint64 GetInteger();
    void SetInteger(qint64 v);
    double GetFloat();
    void SetFloat(double x);
    void SetAlignment(TAlignment a);
    void SetColor(int index, long couleur);

    bool Error() const { return m_error; }
    bool Typing() const { return m_typing; }
    // The colour painted now: focused, in error or not.
    long CouleurPeinte() const;

    static QString IntToBin(qint64 value, int digits);
    static qint64 BinToInt(const QString& text);
    // The text of a value in the fixed notation of the float cells.
    static QString TexteFixe(double x, int precision, int decimals);
    // Whether the character (Windows-1252 code) is allowed for that kind and set.
    static bool CaractereValide(TEditType t, TStringCharSet s, int code);

protected:
    QWidget* creeWidget(QWidget* parent) override;
    void connecte() override;

private:
    void keyPress(int& key);
    void keyDown(int& key, int shift);
    void entree();
    void sortie();
    void change();
    void peint();
    void texte(const QString& t);
    // Moves the focus to the next (or previous) control of the window, as the dialog keys do.
    void dialogueSuivant(bool precedent);

    TAlignment m_focusAlignment = taLeftJustify;
    TAlignment m_noFocusAlignment = taRightJustify;
    int m_precision = 15;
    int m_decimals = 2;
    int m_focusWidthInc = 0;
    TEditType m_editType = etInteger;
    bool m_nextDialogOnEnter = true;
    bool m_dialogOnCursorKeys = true;
    int m_nextPriorStep = 1;
    bool m_autoFocus = true;
    bool m_autoSelect = true;
    bool m_limitCheck = false;
    double m_min = 0;
    double m_max = 2147483647;
    long m_couleurs[3] = { couleurs::clWhite, couleurs::clSilver, couleurs::clRed };
    TStringCharSet m_stringCharSet = scFull;
    TEditCharCase m_charCase = ecNormal;

    TAlignment m_alignment = taLeftJustify;
    std::bitset<256> m_validChars;
    bool m_error = false;
    bool m_typing = false;
    bool m_loaded = false;
    int m_formatage = 0;
};

// Moves the focus from a control to the next (or previous) one of its window that can take it
// by the keyboard, in tab order, wrapping around; false when there is none.
bool focusSuivant(forms::Control& depuis, bool precedent);

} // namespace vatreturn
