/*
 * Gives the VB-style controls their behaviour on top of Qt widgets: each class builds its widget
 * in creeWidget, links the widget's signals in connecte, and turns VB properties into widget
 * calls. Most state is read back from the widget; what Qt has no place for is kept in fields,
 * which reinitialise puts back to the design defaults. Property access goes through widget(),
 * which may load the window, so a setter's order of steps matters. User actions arrive as Qt
 * signals and fire VB events through protege and declenche, while changes made by code are muted
 * at the Qt level and fire the event themselves. List box and combo box share the rules of
 * ControleListe and supply only the primitive operations on items.
 */
#include "platform/forms/controles.h"

#include <QAbstractTextDocumentLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTimer>

#include "platform/forms/fenetre.h"
#include "platform/forms/interne.h"
#include "platform/forms/message.h"
#include "platform/forms/surface.h"
#include "platform/vb/numeroserreur.h"
#include "platform/win/chemins.h"

namespace forms {

namespace {
    // Gives only the horizontal part; callers add the vertical flag they need. A value other than
    // right or centre counts as left.
    Qt::Alignment alignement(int a)
    {
        switch (a) {
        case vbRightJustify:
            return Qt::AlignRight;
        case vbCenter:
            return Qt::AlignHCenter;
        default:
            return Qt::AlignLeft;
        }
    }

    // Callers carry on with the value right after this check, so they count on leveErreur not
    // returning.
    void verifiePlage(bool ok, const QString& source)
    {
        if (!ok) vb::leveErreur(vb::ErrValeurPropriete, {}, source);
    }
} // namespace

// Label ------------------------------------------------------------------------------------------

QWidget* Label::creeWidget(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The wrap setting is worked out by retourALaLigne, so it has to be applied again whenever
    // AutoSize or WordWrap changes, as their setters and copieDe do.
    l->setWordWrap(retourALaLigne());
    l->setFocusPolicy(Qt::NoFocus);
    return l;
}

// Touching the widget first lets a pending load of the window finish before m_caption is read;
// otherwise the value from before the load would be returned.
QString Label::Caption() const
{
    widget();
    return m_caption;
}

// The widget is fetched before m_caption is stored, so a load set off by this call cannot
// overwrite the new caption. m_caption keeps the text as given, accelerator marks included, while
// the label may show it without them.
void Label::Caption(const QString& v)
{
    auto* l = static_cast<QLabel*>(widget());
    m_caption = v;
    l->setText(m_mnemonic ? sansAccelerateur(v) : v);
    ajuste();
}

void Label::UseMnemonic(bool v)
{
    m_mnemonic = v;
    // Sets the same caption again so that the shown text is rebuilt under the new rule and the
    // label is resized if needed.
    Caption(m_caption);
}

int Label::Alignment() const
{
    const Qt::Alignment a = static_cast<QLabel*>(widget())->alignment();
    // Tests single flags because the widget's alignment also carries the vertical AlignTop.
    return a & Qt::AlignRight ? vbRightJustify : a & Qt::AlignHCenter ? vbCenter : vbLeftJustify;
}

void Label::Alignment(int v)
{
    static_cast<QLabel*>(widget())->setAlignment(alignement(v) | Qt::AlignTop);
}

void Label::AutoSize(bool v)
{
    m_autoSize = v;
    static_cast<QLabel*>(widget())->setWordWrap(retourALaLigne());
    ajuste();
}

bool Label::WordWrap() const
{
    return m_wordWrap;
}

void Label::WordWrap(bool v)
{
    m_wordWrap = v;
    static_cast<QLabel*>(widget())->setWordWrap(retourALaLigne());
    ajuste();
}

// Fits the label to its text when AutoSize is on. With word wrap the width stays and only the
// height follows the text; without it both dimensions come from the size hint. It must run after
// the text and the wrap mode are in place, since both feed the measurement.
void Label::ajuste()
{
    if (!m_autoSize) return;
    auto* l = static_cast<QLabel*>(widget());
    if (m_wordWrap) {
        l->setFixedHeight(l->heightForWidth(l->width()));
        // setFixedHeight pins both the minimum and the maximum height; these two lines lift the
        // limits again so the label can still be resized later.
        l->setMinimumHeight(0);
        l->setMaximumHeight(QWIDGETSIZE_MAX);
        l->resize(l->width(), l->heightForWidth(l->width()));
    } else {
        l->resize(l->sizeHint());
    }
}

void Label::BackStyle(int v)
{
    widget()->setAutoFillBackground(v != 0);
}

void Label::BorderStyle(int v)
{
    static_cast<QLabel*>(widget())->setFrameStyle(v ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
}

// The caption goes last: setting it applies m_mnemonic and then measures the label with
// m_autoSize, m_wordWrap and the wrap mode, which must already be those of the model. The cast
// relies on the model being a Label too.
void Label::copieDe(const Control& m)
{
    Control::copieDe(m);
    const auto& l = static_cast<const Label&>(m);
    m_mnemonic = l.m_mnemonic;
    m_autoSize = l.m_autoSize;
    m_wordWrap = l.m_wordWrap;
    static_cast<QLabel*>(widget())->setWordWrap(retourALaLigne());
    static_cast<QLabel*>(widget())->setAlignment(static_cast<QLabel*>(l.widget())->alignment());
    Caption(l.m_caption);
}

// Only fields are reset here. Alignment, border and background live in the widget, and the next
// load builds a new one.
void Label::reinitialise()
{
    Control::reinitialise();
    m_caption.clear();
    m_autoSize = false;
    m_wordWrap = false;
    m_mnemonic = true;
}

// TextBox ----------------------------------------------------------------------------------------

QWidget* TextBox::creeEditeur(QWidget* parent, bool multi)
{
    if (multi) {
        auto* e = new QPlainTextEdit(parent);
        // Tab moves to the next control instead of being typed into the text.
        e->setTabChangesFocus(true);
        e->setLineWrapMode(m_scrollBars & 1 ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        e->setVerticalScrollBarPolicy(m_scrollBars & 2 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
        e->setHorizontalScrollBarPolicy(m_scrollBars & 1 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        return e;
    }
    auto* e = new QLineEdit(parent);
    return e;
}

QWidget* TextBox::creeWidget(QWidget* parent)
{
    return creeEditeur(parent, m_multiLine);
}

// The two editors need different signals. QLineEdit's textEdited stays quiet on setText, so the
// Text setter cannot cause a second Change. QPlainTextEdit has only textChanged, which fires for
// code as well, so the setter raises the vz_muet property while it writes.
void TextBox::connecte()
{
    QWidget* w = widgetCree();
    auto change = [this] { protege([this] { declenche(Change); }); };
    if (auto* l = qobject_cast<QLineEdit*>(w))
        QObject::connect(l, &QLineEdit::textEdited, l, change);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        QObject::connect(p, &QPlainTextEdit::textChanged, p, [p, change] {
            if (!p->property("vz_muet").toBool()) change();
        });
    }
}

// Swaps the editor for one of the other kind. The text must be read before the swap, while the old
// editor still holds it, and the read-only state and the text are then put into the new editor.
// Nothing happens when the mode is already the wanted one.
void TextBox::MultiLine(bool v)
{
    if (v == m_multiLine && widget()) return;
    const QString texte = Text();
    m_multiLine = v;
    remplaceWidget(creeEditeur(widget()->parentWidget(), v));
    Locked(m_locked);
    Text(texte);
}

// The value is kept even when the editor is single-line, because creeEditeur reads it when
// MultiLine later builds the multi-line one.
void TextBox::ScrollBars(int v)
{
    m_scrollBars = v;
    if (auto* p = qobject_cast<QPlainTextEdit*>(widget())) {
        p->setLineWrapMode(v & 1 ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        p->setVerticalScrollBarPolicy(v & 2 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
        p->setHorizontalScrollBarPolicy(v & 1 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    }
}

QString TextBox::Text() const
{
    QWidget* w = widget();
    // In path mode the box shows the user's form of the path, while code reads back the program's
    // form.
    if (auto* l = qobject_cast<QLineEdit*>(w))
        return m_chemin ? win::cheminDuProgramme(l->text()) : l->text();
    QString t = static_cast<QPlainTextEdit*>(w)->toPlainText();
    // VB's multi-line boxes hold vbCrLf line ends.
    return t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// Setting the text already present does nothing and fires no Change. Otherwise Change fires
// exactly once, from the last line, since the editor's own signal is silent or muted during the
// write.
void TextBox::Text(const QString& v)
{
    QWidget* w = widget();
    if (Text() == v) return;
    if (auto* l = qobject_cast<QLineEdit*>(w)) {
        const QString montre = m_chemin ? win::cheminPourUtilisateur(v) : v;
        l->setText(m_maxLength > 0 ? montre.left(m_maxLength) : montre);
    } else {
        auto* p = static_cast<QPlainTextEdit*>(w);
        p->setProperty("vz_muet", true);
        // The pair is replaced before the lone carriage return: in the other order "a\r\nb" would
        // become "a\n\nb", with an extra empty line.
        p->setPlainText(QString(v)
                            .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                            .replace(QLatin1Char('\r'), QLatin1Char('\n')));
        p->setProperty("vz_muet", false);
    }
    declenche(Change);
}

int TextBox::SelStart() const
{
    QWidget* w = widget();
    // With a selection the cursor may stand at either end of it, so the start of the selection is
    // taken rather than the cursor position.
    if (auto* l = qobject_cast<QLineEdit*>(w))
        return l->hasSelectedText() ? l->selectionStart() : l->cursorPosition();
    const QTextCursor c = static_cast<QPlainTextEdit*>(w)->textCursor();
    return c.selectionStart();
}

// Moves the insertion point and drops any selection, so code that wants to select text sets
// SelStart first and SelLength after it.
void TextBox::SelStart(int v)
{
    QWidget* w = widget();
    v = std::clamp(v, 0, static_cast<int>(Text().size()));
    if (auto* l = qobject_cast<QLineEdit*>(w)) {
        l->deselect();
        l->setCursorPosition(v);
        return;
    }
    auto* p = static_cast<QPlainTextEdit*>(w);
    QTextCursor c = p->textCursor();
    c.setPosition(v);
    p->setTextCursor(c);
}

int TextBox::SelLength() const
{
    QWidget* w = widget();
    if (auto* l = qobject_cast<QLineEdit*>(w)) return static_cast<int>(l->selectedText().size());
    const QTextCursor c = static_cast<QPlainTextEdit*>(w)->textCursor();
    return c.selectionEnd() - c.selectionStart();
}

// Selects from the current SelStart and trims the length to what is left of the text: with 10
// characters in a line and a start of 7, asking for 5 selects 3. A negative length counts as 0.
void TextBox::SelLength(int v)
{
    QWidget* w = widget();
    const int debut = SelStart();
    v = std::clamp(v, 0, static_cast<int>(Text().size()) - debut);
    if (auto* l = qobject_cast<QLineEdit*>(w)) {
        l->setSelection(debut, v);
        return;
    }
    auto* p = static_cast<QPlainTextEdit*>(w);
    QTextCursor c = p->textCursor();
    c.setPosition(debut);
    c.setPosition(debut + v, QTextCursor::KeepAnchor);
    p->setTextCursor(c);
}

QString TextBox::SelText() const
{
    QWidget* w = widget();
    if (auto* l = qobject_cast<QLineEdit*>(w)) return l->selectedText();
    return static_cast<QPlainTextEdit*>(w)->textCursor().selectedText();
}

void TextBox::SelText(const QString& v)
{
    QWidget* w = widget();
    if (auto* l = qobject_cast<QLineEdit*>(w))
        l->insert(v);
    else
        static_cast<QPlainTextEdit*>(w)->textCursor().insertText(v);
    declenche(Change);
}

void TextBox::Locked(bool v)
{
    m_locked = v;
    QWidget* w = widget();
    if (auto* l = qobject_cast<QLineEdit*>(w))
        l->setReadOnly(v);
    else
        static_cast<QPlainTextEdit*>(w)->setReadOnly(v);
}

void TextBox::MaxLength(int v)
{
    m_maxLength = v;
    // 0 means no limit of the program's own; 32767 is QLineEdit's default maximum.
    if (auto* l = qobject_cast<QLineEdit*>(widget())) l->setMaxLength(v > 0 ? v : 32767);
}

void TextBox::PasswordChar(const QString& v)
{
    // Only whether the string is empty counts: the character that hides the text is chosen by the
    // widget's style, not taken from v.
    if (auto* l = qobject_cast<QLineEdit*>(widget()))
        l->setEchoMode(v.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
}

void TextBox::Alignment(int v)
{
    m_alignment = v;
    if (auto* l = qobject_cast<QLineEdit*>(widget())) l->setAlignment(alignement(v) | Qt::AlignVCenter);
}

// The text is read before the flag changes, because Text() converts according to m_chemin. Only
// the display is rewritten, and no Change fires.
void TextBox::Chemin(bool v)
{
    const QString t = Text();
    m_chemin = v;
    if (auto* l = qobject_cast<QLineEdit*>(widget())) l->setText(v ? win::cheminPourUtilisateur(t) : t);
}

// The order matters. m_scrollBars is set before MultiLine because the new editor is built from it,
// and the editor is swapped before the remaining properties so that they land on the widget that
// stays. m_chemin precedes Text so that the copied path is shown in the right form.
void TextBox::copieDe(const Control& m)
{
    const auto& t = static_cast<const TextBox&>(m);
    m_chemin = t.m_chemin;
    m_scrollBars = t.m_scrollBars;
    if (t.m_multiLine) MultiLine(true);
    Control::copieDe(m);
    Locked(t.m_locked);
    MaxLength(t.m_maxLength);
    Alignment(t.m_alignment);
    Text(t.Text());
}

void TextBox::reinitialise()
{
    Control::reinitialise();
    m_locked = false;
    m_chemin = false;
    m_maxLength = 0;
    m_alignment = vbLeftJustify;
    m_multiLine = false;
    m_scrollBars = 0;
}

// CommandButton ----------------------------------------------------------------------------------

QWidget* CommandButton::creeWidget(QWidget* parent)
{
    auto* b = new QPushButton(parent);
    // In a dialog Qt would otherwise let a focused button become the default one and answer the
    // Enter key by itself.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

void CommandButton::connecte()
{
    auto* b = static_cast<QPushButton*>(widgetCree());
    QObject::connect(b, &QPushButton::clicked, b, [this] { protege([this] { declenche(Click); }); });
}

void CommandButton::Caption(const QString& v)
{
    auto* b = static_cast<QPushButton*>(widget());
    m_caption = v;
    b->setText(texteAffiche(v));
}

void CommandButton::Picture(const QPixmap& p)
{
    static_cast<QPushButton*>(widget())->setIcon(QIcon(p));
}

// Setting True acts as a press and fires Click; setting False has no effect.
void CommandButton::Value(bool v)
{
    if (v) declenche(Click);
}

// Presses the button from code as a user would: a hidden or disabled button ignores it, and the
// button takes the focus before Click fires.
void CommandButton::appuie()
{
    QWidget* w = widget();
    if (!w->isVisible() || !w->isEnabled()) return;
    w->setFocus(Qt::OtherFocusReason);
    // Moving the focus can run handlers of the control being left, and these may unload the
    // window, so the widget is checked again before Click.
    if (existe()) declenche(Click);
}

void CommandButton::copieDe(const Control& m)
{
    Control::copieDe(m);
    const auto& b = static_cast<const CommandButton&>(m);
    Caption(b.m_caption);
}

void CommandButton::reinitialise()
{
    Control::reinitialise();
    m_caption.clear();
    m_default = m_cancel = false;
}

// CheckBox ---------------------------------------------------------------------------------------

QWidget* CheckBox::creeWidget(QWidget* parent)
{
    auto* c = new QCheckBox(parent);
    c->setTristate(false);
    return c;
}

void CheckBox::connecte()
{
    auto* c = static_cast<QCheckBox*>(widgetCree());
    // clicked comes from the user's action and not from setCheckState, so the Value setter can
    // fire Click itself without a double event.
    QObject::connect(c, &QCheckBox::clicked, c, [this, c] {
        // A click by the user never leads to grey: it goes between checked and unchecked.
        if (c->checkState() == Qt::PartiallyChecked) c->setCheckState(Qt::Checked);
        // Value switches three states on to show grey, and they stay on if code then unchecks the
        // box. The next user click would go from unchecked to grey; it is turned into checked
        // above, and this line returns the box to two states.
        c->setTristate(false);
        protege([this] { declenche(Click); });
    });
}

QString CheckBox::Caption() const
{
    return static_cast<QCheckBox*>(widget())->text();
}
void CheckBox::Caption(const QString& v)
{
    static_cast<QCheckBox*>(widget())->setText(v);
}

int CheckBox::Value() const
{
    switch (static_cast<QCheckBox*>(widget())->checkState()) {
    case Qt::Checked:
        return vbChecked;
    case Qt::PartiallyChecked:
        return vbGrayed;
    default:
        return vbUnchecked;
    }
}

// The range is tested before anything else, and a value equal to the current one fires nothing. A
// real change fires Click, as in VB, even though no one clicked.
void CheckBox::Value(int v)
{
    verifiePlage(v >= 0 && v <= 2, Name());
    auto* c = static_cast<QCheckBox*>(widget());
    if (Value() == v) return;
    if (v == vbGrayed) c->setTristate(true);
    c->setCheckState(v == vbChecked ? Qt::Checked : v == vbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
    declenche(Click);
}

void CheckBox::copieDe(const Control& m)
{
    Control::copieDe(m);
    Caption(static_cast<const CheckBox&>(m).Caption());
}

// OptionButton -----------------------------------------------------------------------------------

namespace {
    // VB groups options by container; Qt's automatic exclusivity would also reach the options
    // of the frames inside the container.
    void regroupe(QRadioButton* r)
    {
        QWidget* parent = r->parentWidget();
        if (!parent) return;
        auto* groupe
            = parent->findChild<QButtonGroup*>(QStringLiteral("vz_options"), Qt::FindDirectChildrenOnly);
        if (!groupe) {
            groupe = new QButtonGroup(parent);
            groupe->setObjectName(QStringLiteral("vz_options"));
        }
        if (r->group()) r->group()->removeButton(r);
        groupe->addButton(r);
    }
} // namespace

QWidget* OptionButton::creeWidget(QWidget* parent)
{
    return new QRadioButton(parent);
}

void OptionButton::conteneurChange()
{
    // The option leaves its old container's group for that of the new one; otherwise checking it
    // would still clear options it no longer sits beside.
    regroupe(static_cast<QRadioButton*>(widget()));
}

void OptionButton::connecte()
{
    auto* r = static_cast<QRadioButton*>(widgetCree());
    regroupe(r);
    QObject::connect(r, &QRadioButton::clicked, r, [this] { protege([this] { declenche(Click); }); });
}

QString OptionButton::Caption() const
{
    return static_cast<QRadioButton*>(widget())->text();
}
void OptionButton::Caption(const QString& v)
{
    static_cast<QRadioButton*>(widget())->setText(v);
}
bool OptionButton::Value() const
{
    return static_cast<QRadioButton*>(widget())->isChecked();
}

// Click fires only for an option being set. Setting one makes the group clear the previous option,
// and that one gets no Click, because setChecked does not emit clicked.
void OptionButton::Value(bool v)
{
    auto* r = static_cast<QRadioButton*>(widget());
    if (r->isChecked() == v) return;
    // VB lets code clear every option of a group; an exclusive group would refuse.
    QButtonGroup* groupe = r->group();
    if (!v && groupe) groupe->setExclusive(false);
    r->setChecked(v);
    // Exclusivity is restored at once, so the next option set or clicked clears the others again.
    if (!v && groupe) groupe->setExclusive(true);
    if (v) declenche(Click);
}

void OptionButton::copieDe(const Control& m)
{
    Control::copieDe(m);
    Caption(static_cast<const OptionButton&>(m).Caption());
}

// Frame ------------------------------------------------------------------------------------------

QWidget* Frame::creeWidget(QWidget* parent)
{
    auto* g = new QGroupBox(parent);
    g->setFocusPolicy(Qt::NoFocus);
    return g;
}

QString Frame::Caption() const
{
    return static_cast<QGroupBox*>(widget())->title();
}
void Frame::Caption(const QString& v)
{
    static_cast<QGroupBox*>(widget())->setTitle(v);
}
void Frame::BorderStyle(int v)
{
    static_cast<QGroupBox*>(widget())->setFlat(v == 0);
}

// ListBox ----------------------------------------------------------------------------------------

namespace {
    // ItemData is stored on the item itself, so it moves with the item when others are inserted or
    // removed.
    constexpr int kRoleDonnee = Qt::UserRole + 1;
    constexpr int kRoleTabulations = Qt::UserRole + 2;

    // Items are drawn with the list's tab stops, as the Windows list box does.
    class DelegueTabulations : public QStyledItemDelegate
    {
    public:
        using QStyledItemDelegate::QStyledItemDelegate;
        QList<qreal> positions;

        void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
        {
            QStyleOptionViewItem o = option;
            initStyleOption(&o, index);
            const QString texte = o.text;
            o.text.clear();
            const QWidget* w = option.widget;
            QStyle* style = w ? w->style() : nullptr;
            if (style) style->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
            QTextOption to;
            to.setWrapMode(QTextOption::NoWrap);
            QList<QTextOption::Tab> tabs;
            for (qreal x : positions)
                tabs.append(QTextOption::Tab(x, QTextOption::LeftTab));
            to.setTabs(tabs);
            if (!positions.isEmpty()) to.setTabStopDistance(positions.size() == 1 ? positions.first() : 80);
            // The painter is shared with the rest of the view, so its pen and font are put back
            // after the row.
            p->save();
            p->setPen(o.state & QStyle::State_Selected ? o.palette.color(QPalette::HighlightedText)
                                                       : o.palette.color(QPalette::Text));
            p->setFont(o.font);
            QRectF r = o.rect.adjusted(2, 0, -2, 0);
            QTextLayout layout(texte, o.font);
            layout.setTextOption(to);
            layout.beginLayout();
            QTextLine ligne = layout.createLine();
            // The line is given far more width than any row so that long text stays on one line
            // and runs past the edge.
            ligne.setLineWidth(1e6);
            layout.endLayout();
            layout.draw(p, QPointF(r.left(), r.top() + (r.height() - ligne.height()) / 2));
            p->restore();
        }
    };
} // namespace

// Lists ------------------------------------------------------------------------------------------

int ControleListe::verifieIndex(int index) const
{
    if (index < 0 || index >= nombre()) vb::leveErreur(vb::ErrIndicePropriete, {}, Name());
    return index;
}

// An index from 0 to the count places the item exactly there, even in a sorted list. With -1 the
// item goes to the end or, when sorted, before the first item that compares greater, ignoring
// case. With "Alpha", "beta", "Delta", adding "Beta" passes the equal "beta" and stops at "Delta",
// so it lands at 2: equal items keep their order of arrival.
void ControleListe::AddItem(const QString& item, int index)
{
    const int n = nombre();
    if (index > n || index < -1) vb::leveErreur(vb::ErrAppelIncorrect, {}, Name());
    int position = index;
    if (position < 0) {
        position = n;
        if (m_sorted) {
            position = 0;
            while (position < n && QString::compare(texte(position), item, Qt::CaseInsensitive) <= 0)
                ++position;
        }
    }
    // Inserting can shift the current row, which must not be taken for a user's click.
    enSilence([&] { insere(position, item); });
    m_newIndex = position;
}

void ControleListe::RemoveItem(int index)
{
    verifieIndex(index);
    // Removing the selected item leaves nothing selected.
    const bool etaitCourant = estCourant(index);
    enSilence([&] {
        retire(index);
        if (etaitCourant) changeCourant(-1);
    });
}

void ControleListe::Clear()
{
    enSilence([&] { vide(); });
    m_newIndex = -1;
}

// Reading outside the list gives an empty string, while writing outside it raises an error.
QString ControleListe::List(int index) const
{
    if (index < 0 || index >= nombre()) return {};
    return texte(index);
}

void ControleListe::List(int index, const QString& v)
{
    changeTexte(verifieIndex(index), v);
}

// -1 means no current item, so a list of three accepts -1 to 2. A row that is current but not
// selected still counts as a change. The move is made in silence and Click is then fired once,
// also when the selection is cleared.
void ControleListe::ListIndex(int v)
{
    if (v < -1 || v >= nombre()) vb::leveErreur(vb::ErrValeurPropriete, {}, Name());
    if (v == courant() && (v < 0 || estCourant(v))) return;
    enSilence([&] { changeCourant(v); });
    declenche(Click);
}

long ControleListe::ItemData(int index) const
{
    return static_cast<long>(donnee(verifieIndex(index)));
}
void ControleListe::ItemData(int index, long v)
{
    changeDonnee(verifieIndex(index), v);
}

// Derived lists call this first and then reset their own fields.
void ControleListe::reinitialise()
{
    Control::reinitialise();
    m_newIndex = -1;
    m_sorted = false;
}

// ListBox ----------------------------------------------------------------------------------------

QWidget* ListBox::creeWidget(QWidget* parent)
{
    auto* l = new QListWidget(parent);
    l->setItemDelegate(new DelegueTabulations(l));
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setUniformItemSizes(true);
    return l;
}

QListWidget* ListBox::liste() const
{
    return static_cast<QListWidget*>(widget());
}

void ListBox::connecte()
{
    auto* l = static_cast<QListWidget*>(widgetCree());
    // Click follows a change of current row, whether by mouse or by keyboard; changes made by the
    // list's own methods are held back by m_silence.
    QObject::connect(l, &QListWidget::currentRowChanged, l, [this] {
        if (!m_silence) protege([this] { declenche(Click); });
    });
}

int ListBox::nombre() const
{
    return liste()->count();
}
QString ListBox::texte(int i) const
{
    return liste()->item(i)->text();
}
void ListBox::changeTexte(int i, const QString& v)
{
    liste()->item(i)->setText(v);
}

void ListBox::insere(int position, const QString& v)
{
    auto* it = new QListWidgetItem(v);
    it->setData(kRoleDonnee, QVariant::fromValue<qlonglong>(0));
    // The list widget takes ownership of the item here; retire gets it back from takeItem and must
    // delete it.
    liste()->insertItem(position, it);
}

void ListBox::retire(int i)
{
    delete liste()->takeItem(i);
}
void ListBox::vide()
{
    liste()->clear();
}
qlonglong ListBox::donnee(int i) const
{
    return liste()->item(i)->data(kRoleDonnee).toLongLong();
}
void ListBox::changeDonnee(int i, qlonglong v)
{
    liste()->item(i)->setData(kRoleDonnee, QVariant::fromValue(v));
}
int ListBox::courant() const
{
    return liste()->currentRow();
}

// Qt keeps the current row and the selection apart. In single selection an item counts only when
// it is both; in multiple selection being the current row is enough.
bool ListBox::estCourant(int i) const
{
    QListWidget* l = liste();
    return l->currentRow() == i && (m_multiSelect || l->item(i)->isSelected());
}

void ListBox::changeCourant(int i)
{
    QListWidget* l = liste();
    if (i < 0) {
        l->setCurrentRow(-1);
        l->clearSelection();
        return;
    }
    // In multiple selection only the current row moves and the items already selected stay so; in
    // single selection the row also becomes the one selected.
    l->setCurrentRow(i, m_multiSelect ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
}

QString ListBox::Text() const
{
    const int i = ListIndex();
    return i < 0 ? QString() : List(i);
}

bool ListBox::Selected(int index) const
{
    return liste()->item(verifieIndex(index))->isSelected();
}

// In single selection this is the same as setting ListIndex, Click included, and clearing an item
// that is not current does nothing. In multiple selection only that item's state changes.
void ListBox::Selected(int index, bool v)
{
    verifieIndex(index);
    if (!m_multiSelect) {
        if (v)
            ListIndex(index);
        else if (courant() == index)
            ListIndex(-1);
        return;
    }
    liste()->item(index)->setSelected(v);
}

int ListBox::SelCount() const
{
    return static_cast<int>(liste()->selectedItems().size());
}

void ListBox::MultiSelect(int v)
{
    m_multiSelect = v;
    liste()->setSelectionMode(v == 0 ? QAbstractItemView::SingleSelection
            : v == 1                 ? QAbstractItemView::MultiSelection
                                     : QAbstractItemView::ExtendedSelection);
}

int ListBox::TopIndex() const
{
    QListWidget* l = liste();
    // Finds the first visible row by looking just inside the top left corner; an empty list has
    // nothing there and gives 0.
    QListWidgetItem* it = l->itemAt(2, 2);
    return it ? l->row(it) : 0;
}

void ListBox::TopIndex(int v)
{
    QListWidget* l = liste();
    l->scrollToItem(l->item(verifieIndex(v)), QAbstractItemView::PositionAtTop);
}

// Turns stops given in dialog units into pixels for the delegate. With an average character 8
// pixels wide a unit is 2 pixels, so a stop at 20 falls at 40. A single stop is repeated at its
// multiples, here 40, 80 and so on up to 800, twenty stops in all.
void ListBox::TabStops(const QList<int>& unites)
{
    QListWidget* l = liste();
    // A dialog unit is a quarter of the average character width of the list's font.
    const QFontMetricsF fm(l->font());
    const qreal du = fm.averageCharWidth() / 4.0;
    auto* d = static_cast<DelegueTabulations*>(l->itemDelegate());
    d->positions.clear();
    for (int u : unites)
        d->positions.append(u * du);
    if (d->positions.size() == 1) {
        const qreal pas = d->positions.first();
        for (int i = 2; i <= 20; ++i)
            d->positions.append(pas * i);
    }
    // The delegate's positions are unknown to the view, so it has to be told to draw again.
    l->viewport()->update();
}

void ListBox::reinitialise()
{
    ControleListe::reinitialise();
    m_multiSelect = 0;
}

// ComboBox ---------------------------------------------------------------------------------------

QWidget* ComboBox::creeWidget(QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setEditable(m_style == 0);
    // Text typed by the user and confirmed with Enter is not added to the list.
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QComboBox* ComboBox::combo() const
{
    return static_cast<QComboBox*>(widget());
}

void ComboBox::connecte()
{
    auto* c = static_cast<QComboBox*>(widgetCree());
    // activated is emitted for a choice by the user, not for setCurrentIndex. editTextChanged also
    // comes from code, so the Text setter has to mute it.
    QObject::connect(c, &QComboBox::activated, c, [this] {
        if (!m_silence) protege([this] { declenche(Click); });
    });
    QObject::connect(c, &QComboBox::editTextChanged, c, [this] {
        if (!m_silence) protege([this] { declenche(Change); });
    });
}

void ComboBox::Style(int v)
{
    m_style = v;
    combo()->setEditable(v == 0);
}

int ComboBox::nombre() const
{
    return combo()->count();
}
QString ComboBox::texte(int i) const
{
    return combo()->itemText(i);
}
void ComboBox::changeTexte(int i, const QString& v)
{
    combo()->setItemText(i, v);
}

void ComboBox::insere(int position, const QString& v)
{
    QComboBox* c = combo();
    // Adding an item leaves the typed text alone.
    const QString saisi = c->currentText();
    // The number 0 goes in under the combo's default data role, the one donnee and changeDonnee
    // use.
    c->insertItem(position, v, QVariant::fromValue<qlonglong>(0));
    if (c->isEditable() && c->currentIndex() < 0) c->setEditText(saisi);
}

void ComboBox::retire(int i)
{
    combo()->removeItem(i);
}
void ComboBox::vide()
{
    combo()->clear();
}
qlonglong ComboBox::donnee(int i) const
{
    return combo()->itemData(i).toLongLong();
}
void ComboBox::changeDonnee(int i, qlonglong v)
{
    combo()->setItemData(i, QVariant::fromValue(v));
}
int ComboBox::courant() const
{
    return combo()->currentIndex();
}
void ComboBox::changeCourant(int i)
{
    combo()->setCurrentIndex(i);
}

QString ComboBox::Text() const
{
    return combo()->currentText();
}

// An editable combo takes any text and fires Change each time, even when the text is the same.
// Otherwise the text must match an item in full, ignoring case: "paris" selects "Paris" through
// ListIndex, which fires Click if the item was not already current, and no match raises an error.
void ComboBox::Text(const QString& v)
{
    QComboBox* c = combo();
    if (c->isEditable()) {
        enSilence([&] { c->setEditText(v); });
        declenche(Change);
        return;
    }
    const int i = c->findText(v, Qt::MatchFixedString);
    if (i < 0) vb::leveErreur(vb::ErrLectureSeule, {}, Name());
    ListIndex(i);
}

void ComboBox::reinitialise()
{
    ControleListe::reinitialise();
    m_style = 0;
}

// PictureBox -------------------------------------------------------------------------------------

class ZonePicture : public QWidget
{
public:
    ZonePicture(PictureBox* p, QWidget* parent)
        : QWidget(parent)
        , m_p(p)
    {
        setAutoFillBackground(true);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The control may be gone while Qt has yet to free this widget.
        if (controleDe(this) != m_p) return;
        if (!m_p->m_autoRedraw && m_p->Paint && m_p->m_surface) {
            // Without AutoRedraw the picture box draws again what a screen would have lost.
            m_p->m_surface->Cls();
            protege([this] { m_p->declenche(m_p->Paint); });
        }
        QPainter p(this);
        if (!m_p->m_picture.isNull()) p.drawPixmap(0, 0, m_p->m_picture);
        if (m_p->m_surface && (m_p->m_autoRedraw || m_p->Paint)) p.drawImage(0, 0, m_p->m_surface->image());
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        if (controleDe(this) != m_p) return;
        // The surface takes the new size before the Resize handler runs, so that what the handler
        // draws fits the new area.
        if (m_p->m_surface) m_p->m_surface->redimensionne(size());
        if (m_p->Resize) protege([this] { m_p->declenche(m_p->Resize); });
    }

private:
    PictureBox* m_p;
};

PictureBox::PictureBox(Form* form, const QString& name)
    : Control(form, name)
{
}

PictureBox::PictureBox(const Emplacement& e)
    : Control(e)
{
}

PictureBox::~PictureBox() = default;

// The surface is created together with the widget, so each load starts with a blank one. The
// scales are passed as functions, since ScaleMode can change after the surface is made.
QWidget* PictureBox::creeWidget(QWidget* parent)
{
    auto* z = new ZonePicture(this, parent);
    m_surface = std::make_unique<Surface>(nullptr, z);
    m_surface->echelles([this] { return echelleInterieureX(); }, [this] { return echelleInterieureY(); });
    m_surface->persistante(m_autoRedraw);
    return z;
}

void PictureBox::Picture(const QPixmap& p)
{
    m_picture = p;
    widget()->update();
}

void PictureBox::AutoRedraw(bool v)
{
    m_autoRedraw = v;
    Dessin().persistante(v);
}

void PictureBox::BorderStyle(int v)
{
    (void)v;
    widget()->update();
}

double PictureBox::echelleInterieureX() const
{
    return twipsParUnite(m_scaleMode, true);
}
double PictureBox::echelleInterieureY() const
{
    return twipsParUnite(m_scaleMode, false);
}

double PictureBox::ScaleWidth() const
{
    // Pixels times kTwips gives twips, and dividing by the twips per unit gives the box's own
    // units; the text measurements below work the same way.
    return widget()->width() * double(kTwips) / echelleInterieureX();
}
double PictureBox::ScaleHeight() const
{
    return widget()->height() * double(kTwips) / echelleInterieureY();
}

double PictureBox::TextWidth(const QString& t) const
{
    return QFontMetrics(widget()->font()).horizontalAdvance(t) * double(kTwips) / echelleInterieureX();
}

// Lines are counted by their carriage returns, so "a\r\nb" is two lines and an empty string still
// has the height of one.
double PictureBox::TextHeight(const QString& t) const
{
    const int lignes = std::max<qsizetype>(1, t.count(QLatin1Char('\r')) + 1);
    return lignes * QFontMetrics(widget()->font()).height() * double(kTwips) / echelleInterieureY();
}

// The surface exists only once creeWidget has run, so the window is loaded before it is
// dereferenced.
Surface& PictureBox::Dessin()
{
    widget();
    return *m_surface;
}

void PictureBox::reinitialise()
{
    Control::reinitialise();
    m_picture = QPixmap();
    m_autoRedraw = false;
    m_scaleMode = 1;
    // The surface was tied to the old widget; the paint and resize code tests for its absence
    // until a new load makes another.
    m_surface.reset();
}

// Image ------------------------------------------------------------------------------------------

QWidget* Image::creeWidget(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setFocusPolicy(Qt::NoFocus);
    return l;
}

// With Stretch the picture is scaled to the control; without it the control takes the picture's
// size. An empty picture leaves the size as it was.
void Image::montre()
{
    auto* l = static_cast<QLabel*>(widget());
    l->setScaledContents(m_stretch);
    l->setPixmap(m_picture);
    if (!m_stretch && !m_picture.isNull()) l->resize(m_picture.size());
}

void Image::Picture(const QPixmap& p)
{
    m_picture = p;
    montre();
}

void Image::Stretch(bool v)
{
    m_stretch = v;
    montre();
}

void Image::reinitialise()
{
    Control::reinitialise();
    m_picture = QPixmap();
    m_stretch = false;
}

// Scroll bars ------------------------------------------------------------------------------------

QWidget* ScrollBar::creeBarre(QWidget* parent, bool horizontale)
{
    auto* s = new QScrollBar(horizontale ? Qt::Horizontal : Qt::Vertical, parent);
    // The bounds are set back here, at each creation of the widget, so reinitialise has no need to
    // do it.
    m_min = 0;
    m_max = 32767;
    s->setRange(m_min, m_max);
    s->setFocusPolicy(Qt::StrongFocus);
    s->setSingleStep(1);
    s->setPageStep(1);
    return s;
}

void ScrollBar::connecte()
{
    auto* s = static_cast<QScrollBar*>(widgetCree());
    QObject::connect(s, &QScrollBar::valueChanged, s, [this, s] {
        if (m_silence) return;
        // While the user drags the thumb the moves fire Scroll, and Change comes once on release,
        // from the connection below. Arrow, page and key moves fire Change directly.
        protege([this, s] { declenche(s->isSliderDown() ? Scroll : Change); });
    });
    QObject::connect(s, &QScrollBar::sliderReleased, s, [this] { protege([this] { declenche(Change); }); });
}

// The bounds are copied before the value, because appliquePlage clamps and mirrors the value with
// them. The copy fires no Change.
void ScrollBar::copieDe(const Control& modele)
{
    Control::copieDe(modele);
    const auto& m = static_cast<const ScrollBar&>(modele);
    m_min = m.m_min;
    m_max = m.m_max;
    appliquePlage(m.Value());
    SmallChange(m.SmallChange());
    LargeChange(m.LargeChange());
}

namespace {
    // Bounds must fit a signed 16-bit integer, as in VB.
    bool seize(int v)
    {
        return v >= -32768 && v <= 32767;
    }
} // namespace

// Puts the bounds and a VB value into the Qt bar, which needs its minimum below its maximum. The
// value is clamped first: with a value of 8, lowering Max from 10 to 5 leaves 5. Both calls are
// muted, since narrowing the range can itself change the bar's value.
void ScrollBar::appliquePlage(int valeur)
{
    auto* s = static_cast<QScrollBar*>(widget());
    const int bas = std::min(m_min, m_max);
    const int haut = std::max(m_min, m_max);
    m_silence = true;
    s->setRange(bas, haut);
    s->setValue(miroir(std::clamp(valeur, bas, haut)));
    m_silence = false;
}

// VB allows Min above Max, with Min still at the top or left. With Min 100 and Max 0 the Qt bar
// runs from 0 to 100, so a VB value of 100 sits at Qt position 0 and 30 at 70.
int ScrollBar::miroir(int v) const
{
    // Reflecting across the middle of the range is its own inverse: it serves both ways.
    return m_min > m_max ? m_min + m_max - v : v;
}

// The widget is touched first because creating it resets the bounds.
int ScrollBar::Min() const
{
    widget();
    return m_min;
}

void ScrollBar::Min(int v)
{
    verifiePlage(seize(v), Name());
    // The value must be read while the old bounds hold, as miroir uses them to translate the Qt
    // position.
    const int valeur = Value();
    m_min = v;
    appliquePlage(valeur);
}

int ScrollBar::Max() const
{
    widget();
    return m_max;
}

void ScrollBar::Max(int v)
{
    verifiePlage(seize(v), Name());
    const int valeur = Value();
    m_max = v;
    appliquePlage(valeur);
}

int ScrollBar::Value() const
{
    return miroir(static_cast<QScrollBar*>(widget())->value());
}

void ScrollBar::Value(int v)
{
    auto* s = static_cast<QScrollBar*>(widget());
    // The Qt limits are already in ascending order, so the test also holds when Min is above Max.
    verifiePlage(v >= s->minimum() && v <= s->maximum(), Name());
    if (Value() == v) return;
    m_silence = true;
    s->setValue(miroir(v));
    m_silence = false;
    declenche(Change);
}

// Same checks and move as the Value setter, but without firing Change.
void ScrollBar::ValeurMuette(int v)
{
    auto* s = static_cast<QScrollBar*>(widget());
    verifiePlage(v >= s->minimum() && v <= s->maximum(), Name());
    m_silence = true;
    s->setValue(miroir(v));
    m_silence = false;
}

int ScrollBar::SmallChange() const
{
    return static_cast<QScrollBar*>(widget())->singleStep();
}
void ScrollBar::SmallChange(int v)
{
    static_cast<QScrollBar*>(widget())->setSingleStep(v);
}
int ScrollBar::LargeChange() const
{
    return static_cast<QScrollBar*>(widget())->pageStep();
}
void ScrollBar::LargeChange(int v)
{
    static_cast<QScrollBar*>(widget())->setPageStep(v);
}

// Timer ------------------------------------------------------------------------------------------

QWidget* Timer::creeWidget(QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setFocusPolicy(Qt::NoFocus);
    w->setFixedSize(0, 0);
    auto* t = new QTimer(w);
    t->setObjectName(QStringLiteral("minuterie"));
    QObject::connect(t, &QTimer::timeout, w, [this] { protege([this] { declenche(Tick); }); });
    return w;
}

// Runs the timer only when it is enabled and has an interval above 0. Starting a running QTimer
// begins its wait again, so setting either property restarts the current interval.
void Timer::arme()
{
    auto* t = widget()->findChild<QTimer*>(QStringLiteral("minuterie"));
    if (m_enabled && m_interval > 0)
        t->start(m_interval);
    else
        t->stop();
}

void Timer::Interval(int v)
{
    verifiePlage(v >= 0 && v <= 65535, Name());
    m_interval = v;
    arme();
}

void Timer::Enabled(bool v)
{
    m_enabled = v;
    arme();
}

// The timer comes back enabled but with interval 0, so it stays idle until an interval is set.
void Timer::reinitialise()
{
    Control::reinitialise();
    m_interval = 0;
    m_enabled = true;
}

} // namespace forms
