/*
 * Edits a rich text in a modal window with a formatting toolbar and hands it back as RTF. Buttons,
 * shortcuts and the two combos end in AppliqueFormat, which reads the selection's state, changes
 * the Qt document and then has MajBoutonsFormat bring the toolbar back in line; moving the
 * selection calls MajBoutonsFormat too. m_maj marks updates made by the code, so that the combos'
 * events do not format the text again, and m_saisie marks a combo text typed but not yet applied.
 * The window is only hidden at the end; SaisieMemoRTF then reads, closes and unloads it.
 */
#include "dialogs/fenetres/frmmemortf.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <cmath>
#include <optional>

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/infobulle.h"
#include "core/fenetres/touches.h"
#include "core/valeurs.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"

namespace dialogs {

namespace {
    const QString kVrai = QStringLiteral("True");
    const QString kFaux = QStringLiteral("False");
    constexpr double kTwipsParPixel = forms::Screen::TwipsPerPixelX;

    long fondCombo()
    {
        return qorctl::Eclaircir(forms::couleurs::vbButtonFace);
    }

    struct BoutonFormat
    {
        const char* legende;
        const char* infobulle;
    };
    // The position here is the button's index, which is also passed to AppliqueFormat as the
    // action, so the order must follow the Format constants.
    constexpr BoutonFormat kBoutons[] = {
        { "&Couleur", "Couleur de police" },
        { "&Gras", "Gras" },
        { "&Italique", "Italique" },
        { "&Souligné", "Souligné" },
        { "A&ligner à gauche", "Aligner à gauche" },
        { "C&entrer", "Centrer" },
        { "Aligner à d&roite", "Aligner à droite" },
        { "&Puces", "Puces" },
        { "", "Diminuer le retrait" },
        { "", "Augmenter le retrait" },
    };
    const char* const kTailles[]
        = { "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72" };

    // What a selection holds: each format on only when on all over it; the font and the size
    // only when one.
    struct EtatSelection
    {
        // These start true and are and-ed with each run or paragraph; one without the format turns
        // them off for good.
        bool gras = true, italique = true, souligne = true, puce = true;
        // Somewhere in the selection: a toggle on a mixed selection sets the format off.
        bool unGras = false, unItalique = false, unSouligne = false;
        Qt::Alignment alignement = Qt::AlignLeft;
        bool alignementUnique = true;
        std::optional<QString> police;
        std::optional<double> taille;
        bool policeMelangee = false, tailleMelangee = false;
        std::optional<QColor> couleur;
        bool couleurMelangee = false;

        // Folds one run of text into the state. Comparing with the previous run's value is enough
        // to detect a mixture, since the mixed flags are never reset: sizes 10, 12, 12 set
        // tailleMelangee at the second run and it stays set.
        void ajoute(const QTextCharFormat& f)
        {
            gras = gras && f.fontWeight() >= QFont::Bold;
            italique = italique && f.fontItalic();
            souligne = souligne && f.fontUnderline();
            unGras = unGras || f.fontWeight() >= QFont::Bold;
            unItalique = unItalique || f.fontItalic();
            unSouligne = unSouligne || f.fontUnderline();
            const QStringList familles = f.fontFamilies().toStringList();
            const QString p = familles.isEmpty() ? QString() : familles.first();
            if (police && *police != p) policeMelangee = true;
            police = p;
            const double t = f.fontPointSize();
            if (taille && *taille != t) tailleMelangee = true;
            taille = t;
            // Text with no brush set is taken as black, so it does not clash with text explicitly
            // black.
            const QColor c = f.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : f.foreground().color();
            if (couleur && *couleur != c) couleurMelangee = true;
            couleur = c;
        }
    };

    // The blocks a cursor's selection touches (its block when nothing is selected).
    QList<QTextBlock> blocsSelection(const QTextCursor& c)
    {
        QList<QTextBlock> blocs;
        const QTextDocument* d = c.document();
        // A selection that ends at a paragraph's first position still takes that paragraph in, as
        // findBlock places the end inside it.
        QTextBlock b = d->findBlock(c.selectionStart());
        const QTextBlock fin = d->findBlock(c.selectionEnd());
        for (; b.isValid(); b = b.next()) {
            blocs.append(b);
            if (b == fin) break;
        }
        return blocs;
    }

    // Without a selection, the cursor's character format is read, which is what newly typed text
    // would take. Otherwise the characters are read fragment by fragment. Alignment and bullets
    // belong to the block, so they are read paragraph by paragraph in both cases.
    EtatSelection etat(const QTextEdit& e)
    {
        EtatSelection s;
        const QTextCursor c = e.textCursor();
        if (!c.hasSelection()) {
            s.ajoute(c.charFormat());
        } else {
            const int debut = c.selectionStart(), fin = c.selectionEnd();
            for (const QTextBlock& b : blocsSelection(c)) {
                for (auto it = b.begin(); !it.atEnd(); ++it) {
                    const QTextFragment f = it.fragment();
                    // Positions count from the document's start and the end is exclusive. With 9
                    // to 12 selected, a fragment at 5 of length 4 ends at 9 and is skipped; one at
                    // 8 of length 3 reaches 11 and counts.
                    if (f.position() + f.length() <= debut || f.position() >= fin) continue;
                    s.ajoute(f.charFormat());
                }
            }
            // Empty paragraphs have no fragments; a selection of nothing else falls back to the
            // cursor's format, so the all-over flags do not stay true for want of text.
            if (!s.police) s.ajoute(c.charFormat());
        }
        bool premier = true;
        for (const QTextBlock& b : blocsSelection(c)) {
            const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
            if (!premier && a != s.alignement) s.alignementUnique = false;
            s.alignement = a;
            premier = false;
            s.puce = s.puce && b.textList() != nullptr;
        }
        return s;
    }
} // namespace

frmMemoRTF::frmMemoRTF()
    : Form(QStringLiteral("frmMemoRTF"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    BoutonIco.lie(&forms::CommandButton::Click, [this](int Index) {
        // Only from this window, on a button the user can reach.
        if (forms::Screen::ActiveForm() != this || !BoutonIco(Index).Enabled() || !BoutonIco(Index).Visible()) return;
        AppliqueFormat(Index);
    });
    // The buttons' tips (their tags) show through the program's tooltip window, which the
    // preference of the tooltips may silence.
    BoutonIco.lie(&forms::Control::MouseMove, [this](int Index, int, int, double, double) {
        if (core::InfoBulle* bulle = core::infoBulle()) bulle->Affiche(BoutonIco(Index));
    });
}

void frmMemoRTF::Form_Activate()
{
    if (core::InfoBulle* bulle = core::infoBulle()) bulle->MenuFenetre(this);
}

void frmMemoRTF::Form_Deactivate()
{
    if (core::InfoBulle* bulle = core::infoBulle()) bulle->MenuFenetre(nullptr);
}

void frmMemoRTF::Form_Unload(int& Cancel)
{
    (void)Cancel;
    if (core::InfoBulle* bulle = core::infoBulle()) bulle->MenuFenetre(nullptr);
}

void frmMemoRTF::Construit()
{
    Caption(QStringLiteral("Commentaires"));
    KeyPreview(true);
    Width(7800);
    Height(5100);
    PanBoutonsIcon.Move(0, 0, 7800, 450);
    ComboPolice.Container(PanBoutonsIcon);
    ComboPolice.Move(60, 60, 2100, 315);
    ComboTaillePolice.Container(PanBoutonsIcon);
    ComboTaillePolice.Move(2220, 60, 600, 315);
    // Each button takes 390 twips, and a separator 90 more before buttons 1, 4 and 7: button 0
    // stands at 2900, the first separator at 3290, button 1 at 3380.
    double x = 2900;
    for (int i = 0; i < 10; ++i) {
        if (i == 1 || i == 4 || i == 7) {
            qorctl::StdCarre& s = StdCarre1.cree(i == 1 ? 0 : i == 4 ? 1 : 2);
            s.Container(PanBoutonsIcon);
            s.Move(x, 60, 30, 330);
            x += 90;
        }
        qorctl::StdCarre& r = RectEnfonce.cree(i);
        r.Container(PanBoutonsIcon);
        r.Move(x - 15, 45, 390, 360);
        r.Visible(false);
        qorctl::StdBout& b = BoutonIco.cree(i);
        b.Container(PanBoutonsIcon);
        b.Move(x, 60, 360, 330);
        x += 390;
    }
    PanBoutons.Move(0, 4200, 7800, 510);
    qorctl::StdBout& annuler = Bouton.cree(0);
    annuler.Container(PanBoutons);
    annuler.Move(6180, 60, 1440, 390);
    annuler.Caption(QStringLiteral("&Annuler;Echap"));
    qorctl::StdBout& valider = Bouton.cree(1);
    valider.Container(PanBoutons);
    valider.Move(4620, 60, 1440, 390);
    valider.Caption(QStringLiteral("&Valider;F2"));
    TxtMemo.Move(60, 480, 7680, 3690);
    // The window opens in the text.
    TxtMemo.TabIndex(0);

    ComboPolice.Click = [this] {
        if (!m_maj) AppliqueFormat(FormatPolice);
    };
    ComboTaillePolice.Click = [this] {
        if (!m_maj) AppliqueFormat(FormatTaille);
    };
    // Typing only marks the text as pending; formatting at each keystroke would apply size 1 on
    // the way to 12.
    ComboPolice.Change = [this] {
        if (!m_maj) m_saisie = true;
    };
    ComboTaillePolice.Change = [this] {
        if (!m_maj) m_saisie = true;
    };
    for (forms::ComboBox* c : { &ComboPolice, &ComboTaillePolice }) {
        c->KeyDown = [this](int& KeyCode, int) {
            if (KeyCode != forms::vbKeyReturn) return;
            KeyCode = 0;
            // Moving to the text makes the size combo lose the focus, and its LostFocus applies a
            // typed size.
            TxtMemo.SetFocus();
        };
        c->GotFocus = [c] { c->BackColor(forms::couleurs::vbWhite); };
    }
    ComboPolice.LostFocus = [this] { ComboPolice.BackColor(fondCombo()); };
    ComboTaillePolice.LostFocus = [this] {
        ComboTaillePolice.BackColor(fondCombo());
        // A size typed, then left: applied.
        if (m_saisie && !m_maj) AppliqueFormat(FormatTaille);
    };
    TxtMemo.SelChange = [this] { MajBoutonsFormat(); };
}

void frmMemoRTF::Form_Load()
{
    // Filling the combos may raise their events; the flag keeps these from formatting the text
    // while the window is being set up.
    m_maj = true;
    Tag(kFaux);
    // One indent step: six blanks of the text's font on this screen.
    const QFontMetrics mesure(TxtMemo.editeur()->font());
    // Qt measures in pixels, the control in twips. A blank of 4 pixels at 15 twips each gives 60,
    // hence an indent of 360; a zero width falls back to 1 so that the step stays positive.
    const int blanc = static_cast<int>(mesure.horizontalAdvance(QLatin1Char(' ')) * kTwipsParPixel);
    TxtMemo.BulletIndent(blanc > 0 ? 6 * blanc : 1);
    TxtMemo.RightMargin(static_cast<int>(TxtMemo.Width()) - 25);
    ComboPolice.BackColor(fondCombo());
    ComboTaillePolice.BackColor(fondCombo());
    for (const char* t : kTailles)
        ComboTaillePolice.AddItem(QString::fromLatin1(t));
    InitBoutonsIco();
    ChargePolices();
    m_maj = false;
}

void frmMemoRTF::InitBoutonsIco()
{
    for (int i = 0; i < 10; ++i) {
        BoutonIco(i).Caption(QString::fromUtf8(kBoutons[i].legende));
        BoutonIco(i).Tag(QString::fromUtf8(kBoutons[i].infobulle));
    }
}

void frmMemoRTF::ChargePolices()
{
    QStringList vues;
    for (const QString& famille : QFontDatabase::families()) {
        if (vues.contains(famille)) continue;
        vues.append(famille);
        ComboPolice.AddItem(famille);
    }
    const QFont police = TxtMemo.editeur()->font();
    // vues holds the names in the order they were added to the combo, so an index in it serves as
    // a ListIndex. A family not listed gives -1 and leaves the combo's selection alone.
    const int i = static_cast<int>(vues.indexOf(police.family()));
    if (i >= 0) ComboPolice.ListIndex(i);
    ComboTaillePolice.Text(QString::number(static_cast<int>(police.pointSizeF())));
}

void frmMemoRTF::MajBoutonsFormat()
{
    if (!Loaded()) return;
    // The earlier value is put back rather than false, so that a call made while the flag is
    // already up does not lower it for the caller.
    const bool avant = m_maj;
    m_maj = true;
    const EtatSelection s = etat(*TxtMemo.editeur());
    RectEnfonce(FormatGras).Visible(s.gras);
    RectEnfonce(FormatItalique).Visible(s.italique);
    RectEnfonce(FormatSouligne).Visible(s.souligne);
    // Justified text has no button of its own and shows as left; paragraphs with differing
    // alignments light none of the three.
    RectEnfonce(FormatGauche).Visible(s.alignementUnique && (s.alignement & (Qt::AlignLeft | Qt::AlignJustify)) != 0);
    RectEnfonce(FormatCentre).Visible(s.alignementUnique && (s.alignement & Qt::AlignHCenter) != 0);
    RectEnfonce(FormatDroite).Visible(s.alignementUnique && (s.alignement & Qt::AlignRight) != 0);
    RectEnfonce(FormatPuces).Visible(s.puce);
    if (s.police && !s.policeMelangee && !s.police->isEmpty()) ComboPolice.Text(*s.police);
    // A mixed or unset size empties the box. A size of 10.5 shows as 11; m_maj keeps that display
    // from being taken as typed and applied to the text.
    ComboTaillePolice.Text(s.taille && !s.tailleMelangee && *s.taille > 0 ? QString::number(std::lround(*s.taille)) : QString());
    m_maj = avant;
}

void frmMemoRTF::AppliqueFormat(int action)
{
    m_saisie = false;
    QTextEdit* e = TxtMemo.editeur();
    const EtatSelection s = etat(*e);
    QTextCharFormat f;
    switch (action) {
    case FormatCouleur: {
        CommonDialog.CancelError = true;
        // The dialog's colour number holds red in the low byte, then green, then blue: (255, 128,
        // 0) becomes 255 plus 256 times 128, or 33023, and the masks below split it back. A mixed
        // selection starts from black.
        CommonDialog.Color = s.couleur && !s.couleurMelangee
            ? s.couleur->red() + 256L * s.couleur->green() + 65536L * s.couleur->blue()
            : 0;
        try {
            CommonDialog.ShowColor();
        } catch (const vb::Erreur&) {
            return; // cancelled or failed: nothing changes
        }
        const long c = CommonDialog.Color;
        f.setForeground(QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)));
        e->mergeCurrentCharFormat(f);
        break;
    }
    case FormatGras:
        // On a mixed selection the format goes off.
        f.setFontWeight(s.unGras ? QFont::Normal : QFont::Bold);
        e->mergeCurrentCharFormat(f);
        break;
    case FormatItalique:
        f.setFontItalic(!s.unItalique);
        e->mergeCurrentCharFormat(f);
        break;
    case FormatSouligne:
        f.setFontUnderline(!s.unSouligne);
        e->mergeCurrentCharFormat(f);
        break;
    case FormatGauche:
        e->setAlignment(Qt::AlignLeft);
        break;
    case FormatCentre:
        e->setAlignment(Qt::AlignHCenter);
        break;
    case FormatDroite:
        e->setAlignment(Qt::AlignRight);
        break;
    case FormatPuces: {
        QTextCursor c = e->textCursor();
        // The edit block makes the whole change a single undo step. The paragraphs are collected
        // beforehand, since the loops change lists as they go.
        c.beginEditBlock();
        const QList<QTextBlock> blocs = blocsSelection(c);
        if (s.puce) {
            for (const QTextBlock& b : blocs)
                if (QTextList* l = b.textList()) l->remove(b);
        } else {
            QTextList* liste = nullptr;
            for (const QTextBlock& b : blocs) {
                // Each paragraph leaves its old list before joining the new one, so a partly
                // bulleted selection ends as one list, started at its first paragraph.
                if (b.textList()) b.textList()->remove(b);
                if (liste) {
                    liste->add(b);
                    continue;
                }
                QTextCursor cb(b);
                QTextListFormat lf;
                lf.setStyle(QTextListFormat::ListDisc);
                liste = cb.createList(lf); // the paragraph keeps its margins
            }
        }
        c.endEditBlock();
        break;
    }
    case FormatRetraitMoins:
    case FormatRetraitPlus: {
        QTextCursor c = e->textCursor();
        c.beginEditBlock();
        // The step is kept in twips, while Qt margins are in pixels.
        const double pas = pasRetrait() / kTwipsParPixel;
        for (const QTextBlock& b : blocsSelection(c)) {
            QTextBlockFormat bf = b.blockFormat();
            const double marge = bf.leftMargin();
            // The left margin stops at 0: with a step of 24, a margin of 30 goes to 6 and then to
            // 0, not to -18.
            bf.setLeftMargin(action == FormatRetraitPlus ? marge + pas : marge > pas ? marge - pas : 0);
            QTextCursor(b).setBlockFormat(bf);
        }
        c.endEditBlock();
        break;
    }
    case FormatPolice: {
        const QString police = ComboPolice.Text().trimmed();
        if (police.isEmpty()) return;
        f.setFontFamilies(QStringList { police });
        e->mergeCurrentCharFormat(f);
        break;
    }
    case FormatTaille: {
        const double taille = core::ValNum(vb::Variant(ComboTaillePolice.Text().trimmed()));
        if (!(taille > 0)) return;
        f.setFontPointSize(taille);
        e->mergeCurrentCharFormat(f);
        break;
    }
    default:
        return;
    }
    MajBoutonsFormat();
    // A combo keeps the focus, so the user can go on choosing in it. When the size is applied from
    // LostFocus, the focus is already on its way elsewhere and must not be pulled to the text.
    if (action != FormatPolice && action != FormatTaille) TxtMemo.SetFocus();
}

// Switches the toolbar, the validate button and the text together. Form_KeyDown tests the panel as
// well, since the shortcuts do not pass through the buttons.
void frmMemoRTF::Saisissable(bool editable)
{
    PanBoutonsIcon.Enabled(editable);
    Bouton(1).Enabled(editable);
    TxtMemo.Locked(!editable);
}

void frmMemoRTF::Form_KeyDown(int& KeyCode, int Shift)
{
    // In the font combo, letters are a font's name.
    if (ActiveControl() == &ComboPolice) return;
    if (Shift & forms::vbCtrlMask) {
        int bouton = -1;
        switch (KeyCode) {
        case 'B':
        case 'G':
            bouton = FormatGras;
            break;
        case 'I':
            bouton = FormatItalique;
            break;
        case 'S':
        case 'U':
            bouton = FormatSouligne;
            break;
        case 'P':
            bouton = FormatPuces;
            break;
        case 'T':
            bouton = Shift & forms::vbShiftMask ? FormatRetraitMoins : FormatRetraitPlus;
            break;
        default:
            break;
        }
        if (bouton >= 0) {
            KeyCode = 0;
            if (BoutonIco(bouton).Enabled() && PanBoutonsIcon.Enabled()) AppliqueFormat(bouton);
            return;
        }
    }
    core::GereTouches(*this, KeyCode, Shift);
}

void frmMemoRTF::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    if (UnloadMode != forms::vbFormControlMenu) return;
    // The close box leaves the text as given, and the caller still has a window to read.
    Cancel = 1;
    Hide();
}

void frmMemoRTF::Form_Resize()
{
    if (WindowState() == forms::vbMinimized) return;
    if (Width() < 2790) Width(2790);
    if (Height() < 1710) Height(1710);
    const double largeur = ScaleWidth(), hauteur = ScaleHeight();
    PanBoutonsIcon.Width(largeur);
    PanBoutons.Move(0, hauteur - PanBoutons.Height(), largeur, PanBoutons.Height());
    // The buttons are set from the right edge: at a width of 7800, button 0 goes to 7800 - 1440 -
    // 120 = 6240 and button 1 to 4680.
    Bouton(0).Left(largeur - Bouton(0).Width() - 120);
    Bouton(1).Left(Bouton(0).Left() - Bouton(1).Width() - 120);
    TxtMemo.Move(TxtMemo.Left(), TxtMemo.Top(), std::max(0.0, largeur - 10), std::max(0.0, PanBoutons.Top() - TxtMemo.Top() - 2));
    TxtMemo.RightMargin(static_cast<int>(TxtMemo.Width()) - 25);
}

void frmMemoRTF::Bouton_Click(int Index)
{
    if (Index == 1) Tag(kVrai);
    Hide();
}

QString SaisieMemoRTF(const QString& texte, const QString& titre, int aide)
{
    frmMemoRTF& f = forms::Nouvelle<frmMemoRTF>();
    forms::Load(f);
    f.TxtMemo.TextRTF(texte);
    if (!titre.isEmpty()) f.Caption(titre);
    core::CentreFenetre(f);
    if (aide != 0) f.HelpContextID(aide);
    core::OuvreFenetre(forms::Screen::ActiveForm(), f, nullptr, core::ModeModal);
    // Unless validated, the caller's string goes back as it was, not re-encoded by the control, so
    // an abandoned edit compares equal to the original.
    const QString resultat = f.Tag() == kVrai ? f.TxtMemo.TextRTF() : texte;
    core::FermeFenetre(f);
    forms::Unload(f);
    return resultat;
}

} // namespace dialogs
