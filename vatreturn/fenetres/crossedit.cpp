/*
 * Implements an edit cell that filters keys while the user types and rewrites its text in its
 * kind's form afterwards. keyDown and keyPress set m_typing, so change leaves half-typed text
 * alone; sortie clears it, runs OnExit and calls FormatValue. FormatValue checks the text, reads
 * it with GetFloat or GetInteger and writes it back through the matching setter, whose text change
 * can enter FormatValue again. The table of accepted characters, shared by keyPress and
 * NoValidValue, is empty until EditType fills it, so the kind must be set before keys or values
 * are handled.
 */
#include "vatreturn/fenetres/crossedit.h"

#include "platform/forms/clavier.h"
#include "platform/forms/fenetre.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"

#include <QEvent>
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <limits>

namespace vatreturn {

namespace {

    // The mouse entering a cell gives it the focus (AutoFocus).
    class EntreeSouris : public QObject
    {
    public:
        EntreeSouris(TCrossEdit* cellule, QObject* parent)
            : QObject(parent)
            , m_cellule(cellule)
        {
        }
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Enter && m_cellule->AutoFocus()) {
                auto* w = static_cast<QWidget*>(o);
                if (w->isVisible() && w->isEnabled() && !w->hasFocus()) m_cellule->SetFocus();
            }
            // The event is only observed: false lets the widget handle it as usual.
            return false;
        }

    private:
        TCrossEdit* m_cellule;
    };

    bool estMajusculable(int code)
    {
        return code >= 'a' && code <= 'z';
    }

    [[noreturn]] void erreurConversion(const QString& texte, const char* quoi)
    {
        throw vb::Erreur(vb::ErrTypeIncompatible,
            QStringLiteral("'%1' n'est pas une valeur %2 correcte").arg(texte, QString::fromUtf8(quoi)));
    }

} // namespace

TCrossEdit::TCrossEdit(forms::Form* form, const QString& name)
    : forms::TextBox(form, name)
{
    KeyPress = [this](int& k) { keyPress(k); };
    KeyDown = [this](int& k, int s) { keyDown(k, s); };
    GotFocus = [this] { entree(); };
    LostFocus = [this] { sortie(); };
    Change = [this] { change(); };
}

QWidget* TCrossEdit::creeWidget(QWidget* parent)
{
    QWidget* w = forms::TextBox::creeWidget(parent);
    if (auto* l = qobject_cast<QLineEdit*>(w)) l->setFrame(false);
    return w;
}

void TCrossEdit::connecte()
{
    forms::TextBox::connecte();
    QWidget* w = widgetCree();
    // The widget is the filter's parent, so the filter is destroyed with it and needs no other
    // owner.
    w->installEventFilter(new EntreeSouris(this, w));
}

bool TCrossEdit::Modified() const
{
    // A widget that is missing or not a QLineEdit counts as unmodified. Qt clears the flag when
    // the text is set by program and raises it on the user's edits.
    auto* l = qobject_cast<QLineEdit*>(widget());
    return l && l->isModified();
}

void TCrossEdit::NoFocusAlignment(TAlignment a)
{
    if (a == m_noFocusAlignment) return;
    m_noFocusAlignment = a;
    SetAlignment(a);
}

bool TCrossEdit::CaractereValide(TEditType t, TStringCharSet s, int code)
{
    const auto chiffre = [code] { return code >= '0' && code <= '9'; };
    switch (t) {
    case etBinary:
        return code == '0' || code == '1';
    case etFloat:
        // Only the capital E is accepted, as for the hexadecimal letters: keyPress turns lower
        // case into capitals before it consults the table.
        return chiffre() || code == '-' || code == 'E' || code == kSeparateurDecimal;
    case etHex:
        return chiffre() || (code >= 'A' && code <= 'F');
    case etInteger:
        return chiffre() || code == '-';
    case etString:
        switch (s) {
        case scFull:
            return code >= 0 && code < 256;
        case scAlpha:
            return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
        case scDigit:
            return chiffre();
        case scTime:
            return chiffre() || code == ':';
        case scDate:
            return chiffre() || code == '/';
        }
    }
    return false;
}

void TCrossEdit::EditType(TEditType t)
{
    m_editType = t;
    if (t == etString) {
        // The kind is stored first because StringCharSet leaves the table alone for any kind but
        // etString.
        StringCharSet(m_stringCharSet);
    } else {
        m_validChars.reset();
        for (int c = 0; c < 256; ++c)
            if (CaractereValide(t, m_stringCharSet, c)) m_validChars.set(c);
        // A text left over from another kind may not be readable in the new one, so it becomes 0
        // before formatting. With the default two decimals, a float cell holding "abc" ends up
        // showing 0,00.
        if (NoValidValue()) texte(QStringLiteral("0"));
        FormatValue();
    }
    SetAlignment(m_noFocusAlignment);
}

void TCrossEdit::StringCharSet(TStringCharSet s)
{
    m_stringCharSet = s;
    // The set is remembered even for a numeric kind, and serves when EditType later switches to
    // text.
    if (m_editType != etString) return;
    m_validChars.reset();
    for (int c = 0; c < 256; ++c)
        if (CaractereValide(etString, s, c)) m_validChars.set(c);
}

void TCrossEdit::keyPress(int& key)
{
    // Numeric kinds are always capitalised, text only under ecUpperCase. This comes before the
    // table lookup, so a typed "e" or "a" can pass as E or A.
    if (m_editType != etString || m_charCase == ecUpperCase) {
        if (estMajusculable(key)) key -= 'a' - 'A';
    }
    if (key == 13 && m_nextDialogOnEnter) dialogueSuivant(false);
    const bool nombre = m_editType == etFloat || m_editType == etInteger;
    if (nombre && key == '-') {
        if (Text().contains(QLatin1Char('-'))) {
            if (SelLength() > 0) {
                // Marked as typing before the text is emptied; otherwise change would format the
                // empty text to zero at once and the sign would land beside it.
                m_typing = true;
                texte(QString());
            } else {
                key = 0;
            }
        }
        // A minus is accepted only at the very start: with the caret after "12" it is dropped.
        // After the clearing above the caret is at 0, so the sign passes.
        if (key != 0 && SelLength() == 0 && SelStart() > 0) key = 0;
    }
    // A second decimal comma follows the same rule as a second minus: with a selection the whole
    // text is started afresh, without one the key is refused.
    if (nombre && key == kSeparateurDecimal && Text().contains(QLatin1Char(kSeparateurDecimal))) {
        if (SelLength() > 0) {
            m_typing = true;
            texte(QString());
        } else {
            key = 0;
        }
    }
    // Backspace (8) passes whatever the kind. The range is tested before the lookup because
    // bitset::test throws on an index outside the table.
    if (key != 8 && key != 0 && (key < 0 || key > 255 || !m_validChars.test(static_cast<size_t>(key))))
        key = 0;
    declenche(OnKeyPress, key);
    m_typing = true;
}

void TCrossEdit::keyDown(int& key, int shift)
{
    // Up and Down used for moving the focus do not reach OnKeyDown; they reach it only when
    // DialogOnCursorKeys is off.
    if (m_dialogOnCursorKeys && (key == forms::vbKeyUp || key == forms::vbKeyDown)) {
        dialogueSuivant(key == forms::vbKeyUp);
        key = 0;
    } else {
        declenche(OnKeyDown, key, shift);
    }
    // OnKeyDown has already run, so a handler that sets the key to 0 prevents the step. A float
    // cell steps from its whole part: Page Up on 12,50 gives 13,00.
    if (m_editType != etString && (key == forms::vbKeyPageUp || key == forms::vbKeyPageDown)) {
        const qint64 v = GetInteger();
        if (key == forms::vbKeyPageUp && static_cast<double>(v) < m_max)
            SetInteger(v + m_nextPriorStep);
        else if (key == forms::vbKeyPageDown && static_cast<double>(v) > m_min)
            SetInteger(v - m_nextPriorStep);
    }
    m_typing = true;
}

void TCrossEdit::entree()
{
    SetAlignment(m_focusAlignment);
    if (auto* l = qobject_cast<QLineEdit*>(widgetCree())) {
        if (m_autoSelect)
            l->selectAll();
        else
            l->deselect();
    }
    declenche(OnEnter);
    // The error mark is dropped on entry; FormatValue decides it again when the cell is left.
    m_error = false;
    if (m_focusWidthInc != 0 && widgetCree()) {
        QWidget* w = widgetCree();
        // sortie takes the same increment off again, so FocusWidthInc must not change while the
        // cell has the focus.
        w->resize(w->width() + m_focusWidthInc, w->height());
    }
    peint();
}

void TCrossEdit::sortie()
{
    SetAlignment(m_noFocusAlignment);
    // Cleared before OnExit, so that a text set by the handler is formatted at once by change.
    m_typing = false;
    declenche(OnExit);
    // The handler may have closed the window, in which case there is no widget left to resize or
    // format.
    if (!existe()) return;
    if (m_focusWidthInc != 0) {
        QWidget* w = widgetCree();
        w->resize(w->width() - m_focusWidthInc, w->height());
    }
    FormatValue();
}

void TCrossEdit::change()
{
    declenche(OnChange);
    if (m_loaded && !m_typing) FormatValue();
}

void TCrossEdit::Loaded()
{
    FormatValue();
    SetAlignment(m_noFocusAlignment);
    // Set last, so the Change raised by the formatting above runs OnChange without starting
    // another rewrite.
    m_loaded = true;
}

void TCrossEdit::FormatValue()
{
    // Rewriting the text formats it once more, which finds it in its form and stops; the bound
    // only guards against a form that would not settle.
    if (m_formatage > 3) return;
    ++m_formatage;
    // Gives the depth back on each way out, including the exception GetInteger or GetFloat throws
    // on a text it cannot convert.
    struct Fin
    {
        int& n;
        ~Fin() { --n; }
    } fin { m_formatage };
    // Checked before the rewrite, so the error events run while the refused text is still in the
    // cell.
    m_error = CheckError();
    switch (m_editType) {
    case etFloat:
        SetFloat(GetFloat());
        break;
    case etString:
        // Text is only cut to MaxLength, where 0 or less means no limit.
        if (MaxLength() > 0 && Text().size() > MaxLength()) texte(Text().left(MaxLength()));
        break;
    default:
        SetInteger(GetInteger());
        break;
    }
    peint();
}

// Runs at most one event, the first that applies: unreadable text, then below the minimum, then
// above the maximum. The limits themselves are allowed values, and they are compared only when
// LimitCheck is on.
bool TCrossEdit::CheckError()
{
    if (m_editType == etString) return false;
    if (NoValidValue()) {
        declenche(OnInvalidValue);
        return true;
    }
    if (!m_limitCheck) return false;
    const double v = m_editType == etFloat ? GetFloat() : static_cast<double>(GetInteger());
    if (v < m_min) {
        declenche(OnLimitMin);
        return true;
    }
    if (v > m_max) {
        declenche(OnLimitMax);
        return true;
    }
    return false;
}

bool TCrossEdit::NoValidValue()
{
    if (m_editType == etString) return false;
    const QString t = Text().trimmed();
    // Surrounding blanks are removed from the cell itself, not only from the copy tested here, so
    // this query can raise Change.
    if (t != Text()) texte(t);
    if (t.isEmpty()) return true;
    for (const QChar c : t) {
        const int code = c.unicode();
        if (code > 255 || !m_validChars.test(static_cast<size_t>(code))) return true;
    }
    // The table allows a minus anywhere, so its place is checked here: "1-2" and a lone "-" are
    // invalid, "-12" passes.
    if (m_editType == etInteger || m_editType == etFloat) {
        const qsizetype moins = t.indexOf(QLatin1Char('-'));
        if (moins > 0) return true;
        if (t == QLatin1String("-")) return true;
    }
    return false;
}

qint64 TCrossEdit::GetInteger()
{
    const QString t = Text();
    if (t.isEmpty()) return 0;
    switch (m_editType) {
    case etBinary:
        return BinToInt(t);
    case etHex: {
        bool ok = false;
        const quint64 v = t.toULongLong(&ok, 16);
        // toULongLong would tolerate a leading sign, which the hexadecimal form does not have.
        if (!ok || t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')))
            erreurConversion(t, "entière");
        return static_cast<qint64>(v);
    }
    case etFloat:
    case etInteger: {
        // A text that is not a whole number gives the digits read before the first other
        // character, without the sign.
        qsizetype i = t.startsWith(QLatin1Char('-')) ? 1 : 0;
        const bool negatif = i == 1;
        qint64 v = 0;
        bool entier = i < t.size();
        for (; i < t.size(); ++i) {
            const QChar c = t.at(i);
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                entier = false;
                break;
            }
            const int chiffre = c.unicode() - '0';
            // Tested before multiplying, so the sum cannot overflow; a longer number stops at the
            // digits that still fit.
            if (v > (std::numeric_limits<qint64>::max() - chiffre) / 10) {
                entier = false;
                break;
            }
            v = v * 10 + chiffre;
        }
        return entier && negatif ? -v : v;
    }
    case etString:
        break;
    }
    return 0;
}

double TCrossEdit::GetFloat()
{
    if (m_editType != etFloat || NoValidValue()) return 0;
    QString t = Text();
    t.replace(QLatin1Char(kSeparateurDecimal), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) erreurConversion(Text(), "en virgule flottante");
    return v;
}

QString TCrossEdit::TexteFixe(double x, int precision, int decimals)
{
    if (!std::isfinite(x)) return QStringLiteral("0");
    if (precision < 1) precision = 1;
    const double ax = std::fabs(x);
    // Counts the digits before the comma: 1234,5 has 4, and anything below 1 counts as 1. That
    // count decides between fixed and exponent notation.
    const int chiffres = ax < 1 ? 1 : static_cast<int>(std::floor(std::log10(ax))) + 1;
    QString s;
    if (chiffres > precision) {
        // Too many whole digits for the precision: 12345 with precision 3 gives 1,23E+04.
        s = QString::number(x, 'E', precision - 1);
    } else {
        // Rounded to the significant digits first, then to the decimals, so digits beyond the
        // precision never show.
        const double arrondi = QString::number(x, 'g', precision).toDouble();
        s = QString::number(arrondi, 'f', std::max(0, decimals));
        // A small negative value can round to zero: -0.004 with two decimals gives "-0.00", which
        // loses its sign and shows 0,00.
        if (s.startsWith(QLatin1Char('-')) && s.toDouble() == 0) s.remove(0, 1);
    }
    return s.replace(QLatin1Char('.'), QLatin1Char(kSeparateurDecimal));
}

void TCrossEdit::SetInteger(qint64 v)
{
    switch (m_editType) {
    case etBinary:
        // Without a MaxLength the binary form has 8 digits, so 5 is written 00000101.
        texte(IntToBin(v, MaxLength() < 1 ? 8 : MaxLength()));
        break;
    case etFloat:
        texte(TexteFixe(static_cast<double>(v), m_precision, m_decimals));
        break;
    case etHex: {
        const int n = MaxLength() < 1 ? 4 : MaxLength();
        // Read as unsigned, a negative value gives its two's complement, and the last n digits are
        // kept: with the default width of 4, 255 gives 00FF and -1 gives FFFF.
        QString h = QString::number(static_cast<quint64>(v), 16).toUpper();
        if (h.size() < n) h = QString(n - h.size(), QLatin1Char('0')) + h;
        if (h.size() > n) h = h.right(n);
        texte(h);
        break;
    }
    case etInteger:
        texte(QString::number(v));
        break;
    case etString:
        break;
    }
}

void TCrossEdit::SetFloat(double x)
{
    if (m_editType == etFloat) {
        texte(TexteFixe(x, m_precision, m_decimals));
        return;
    }
    const double r = std::nearbyint(x);
    // Just under the largest qint64 (about 9.22e18), so the cast of a huge value stays defined.
    // The rounding before it follows the current mode, by default to the even neighbour: 2.5 gives
    // 2.
    const double borne = 9.2e18;
    SetInteger(static_cast<qint64>(std::clamp(r, -borne, borne)));
}

QString TCrossEdit::IntToBin(qint64 value, int digits)
{
    if (digits < 1 || digits > 32) return {};
    QString s(digits, QLatin1Char('0'));
    // Bit i goes to the i-th place from the right, so bits beyond the width are left out.
    for (int i = 0; i < digits; ++i)
        if ((value >> i) & 1) s[digits - 1 - i] = QLatin1Char('1');
    return s;
}

qint64 TCrossEdit::BinToInt(const QString& text)
{
    if (text.isEmpty() || text.size() > 32) return 0;
    qint64 somme = 0;
    qint64 poids = 1;
    // Read from the right, doubling the weight, up to the first character that is neither 0 nor 1:
    // "101" gives 1 + 4 = 5.
    for (qsizetype i = text.size() - 1; i >= 0; --i, poids <<= 1) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('1'))
            somme += poids;
        else if (c != QLatin1Char('0'))
            break;
    }
    return somme;
}

void TCrossEdit::SetAlignment(TAlignment a)
{
    // Before the widget exists the value is passed on even when equal, because m_alignment's
    // initial value was never given to the text box.
    if (a == m_alignment && existe()) return;
    m_alignment = a;
    Alignment(static_cast<int>(a));
}

void TCrossEdit::SetColor(int index, long couleur)
{
    if (index < 0 || index > 2) return;
    m_couleurs[index] = couleur;
    if (existe()) peint();
}

long TCrossEdit::CouleurPeinte() const
{
    QWidget* w = widgetCree();
    // The focus colour wins over the error colour, so an error shows only once the cell is left.
    if (w && w->hasFocus()) return m_couleurs[0];
    return m_error ? m_couleurs[2] : m_couleurs[1];
}

void TCrossEdit::peint()
{
    if (!existe()) return;
    const long c = CouleurPeinte();
    if (BackColor() != c) BackColor(c);
}

void TCrossEdit::texte(const QString& t)
{
    Text(t);
}

void TCrossEdit::dialogueSuivant(bool precedent)
{
    focusSuivant(*this, precedent);
}

bool focusSuivant(forms::Control& depuis, bool precedent)
{
    QList<forms::Control*> ordre = depuis.Parent().Controls();
    // Sorts a copy of the list; the stable sort keeps controls of equal TabIndex in their original
    // order.
    std::stable_sort(ordre.begin(), ordre.end(),
        [](forms::Control* a, forms::Control* b) { return a->TabIndex() < b->TabIndex(); });
    const qsizetype n = ordre.size();
    const qsizetype ici = ordre.indexOf(&depuis);
    if (ici < 0 || n < 2) return false;
    // Stops before n steps, so the search never comes back to the starting control.
    for (qsizetype pas = 1; pas < n; ++pas) {
        // The remainder of a negative number is negative in C++, hence the second + n: from place
        // 0 of 5, one step back gives -1, then 4.
        forms::Control* c = ordre.at(((ici + (precedent ? -pas : pas)) % n + n) % n);
        QWidget* w = c->widgetCree();
        if (!w || !c->TabStop() || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        c->SetFocus();
        return true;
    }
    return false;
}

} // namespace vatreturn
