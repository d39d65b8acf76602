/*
 * Shows a VAT return as drawn pages with entry cells laid over them, and keeps those cells in step
 * with the rubrics held by the calculation object. The constructor creates the cells, Construit
 * places them, and Init then loads the rubrics and opens page 1. A cell's text goes into its
 * rubric on exit, and a rubric that changes comes back to its control through OnRubriqueChange.
 * Page changes, closing and printing first flush the control that has the focus. Event handlers
 * stop a failure at their own level, while the inner methods let it reach their caller.
 */
#include "vatreturn/fenetres/interfacetva.h"

#include "core/servicesecran.h"
#include "platform/desktop/desktop.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/boitemessage.h"
#include "vatreturn/calcultva.h"
#include "vatreturn/edition.h"
#include "vatreturn/fenetres/controleimpression.h"
#include "vatreturn/fenetres/impressiontva.h"
#include "vatreturn/itemrubrique.h"
#include "vatreturn/rapport.h"
#include "vatreturn/valeurs.h"

#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QWidget>

namespace vatreturn {

namespace {

    // Twips per pixel at 96 dots per inch: 1440 / 96 = 15. The form's coordinates are in twips,
    // while the page drawings and cell places are in pixels, so each crossing multiplies by this.
    constexpr int kTwips = 15;
    // Common start of the names of the eighteen one-character boxes that hold a single rubric. The
    // box number follows it, from 1 to 18, and several methods read that number back from the
    // name.
    constexpr const char* kPrefixeNumTVA = "SaiCA3AAINTRACOMMUNAUTAIRE";
    constexpr long kFondPages = 0xDFFFFF; // RGB (255, 255, 223)
    constexpr long kFondCellule = 0xC6FFFF; // RGB (255, 255, 198)
    constexpr long kFondListe = 0xD9FFFF; // RGB (255, 255, 217)
    // Colours are written with blue in the high byte and red in the low one: 0x800000 is a blue of
    // 128, and 0x000080 below is a red of 128.
    constexpr long kMarine = 0x800000;
    constexpr long kMarron = 0x000080;
    constexpr long kBleu = 0xFF0000;
    constexpr int kHauteurBarre = 34;

    // The header rubrics the annex copies from the return, in this order.
    const QStringList& codesEntete()
    {
        // Codes without their form prefix. InitEnteteAnnexe puts CA3 before each one to read the
        // return and CA3A to write the annex, so both rubrics must exist for every code listed.
        static const QStringList codes { QStringLiteral("AAPERIODEDECL"), QStringLiteral("AADEPOTJOUR"),
            QStringLiteral("AADEPOTMOIS"), QStringLiteral("AATRESORNOM"), QStringLiteral("AATRESORADRESSE"),
            QStringLiteral("AATRESORADRESSESUITE"), QStringLiteral("AATRESORCPVILLE"),
            QStringLiteral("AATIERSNOM"), QStringLiteral("AATIERSADRESSE"),
            QStringLiteral("AATIERSADRESSESUITE"), QStringLiteral("AATIERSCPVILLE"),
            QStringLiteral("AARECETTE"), QStringLiteral("AANUMDOSSIER"), QStringLiteral("AACLE"),
            QStringLiteral("AAPERIODE"), QStringLiteral("AACDI"), QStringLiteral("AACODESERVICE"),
            QStringLiteral("AAREGIME") };
        return codes;
    }

    // An event of the window: its failure is reported under the operation's name and goes no
    // further (the window stays open with its values).
    template <class F> void evenement(const char* operation, F&& corps, int ligne = __builtin_LINE())
    {
        // Only exceptions derived from std::exception are stopped here. The default argument
        // __builtin_LINE() is evaluated at the call, so the report carries the handler's line and
        // not this one.
        try {
            rapport::Operation(rapport::UniteInterface, operation, ligne, std::forward<F>(corps));
        } catch (const std::exception&) {
        }
    }

    template <class F> decltype(auto) operation(const char* nom, F&& corps, int ligne = __builtin_LINE())
    {
        // The same reporting as evenement but with no catch, so a failure still stops the calling
        // method. decltype(auto) hands back whatever the body returns, which lets methods such as
        // Tabule return their result through it.
        return rapport::Operation(rapport::UniteInterface, nom, ligne, std::forward<F>(corps));
    }

    void place(forms::Control& c, int gauche, int haut, int largeur, int hauteur)
    {
        // Takes pixels and gives twips to Move.
        c.Move(gauche * kTwips, haut * kTwips, largeur * kTwips, hauteur * kTwips);
    }

    QPixmap dessinePage(int page)
    {
        // The bitmap has the exact size the edition gives for the page, so cell places in pixels
        // fall on the drawn boxes.
        const QSize taille = taillePage(EditionCourante(), page);
        QPixmap image(taille);
        // A new QPixmap has undefined content, so it is filled before drawing. It also means that
        // a drawing which cannot be read gives a blank white page on which the cells can still be
        // used.
        image.fill(Qt::white);
        QSvgRenderer rendu(imagePage(EditionCourante(), page));
        if (rendu.isValid()) {
            QPainter p(&image);
            rendu.render(&p, QRectF(QPointF(0, 0), QSizeF(taille)));
        }
        return image;
    }

    void boutonPlat(forms::CommandButton& b)
    {
        // The tool bar's buttons never take the focus from the cell being edited.
        b.TabStop(false);
        // Because a click on these buttons leaves the focus in the cell, that cell gets no exit
        // event. Its text reaches the rubric only through FlushActiveControl, which is why page
        // changes, saving and printing call it.
        b.widget()->setFocusPolicy(Qt::NoFocus);
    }

    // "dd/mm/yyyy" read by the characters' positions.
    TValeur dateDuTexte(const QString& texte)
    {
        const QString t = texte.trimmed();
        // An empty cell is a legal date and is stored as 0, the same number as the origin day used
        // below.
        if (t.isEmpty()) return TValeur::Date(0);
        // Reads exactly n digits from a position. The size test catches a text that is too short,
        // and the limit at 128 refuses digits of other scripts, which isDigit alone would accept.
        const auto entier = [&t](int debut, int n) {
            const QString s = t.mid(debut, n);
            bool ok = s.size() == n;
            for (const QChar c : s)
                ok = ok && c.isDigit() && c.unicode() < 128;
            if (!ok) throw Exception(QStringLiteral("'%1' n'est pas une date correcte").arg(t));
            return s.toInt();
        };
        // The length is tested before any part is read: "1/2/2007" has 8 characters and is
        // refused.
        if (t.size() != 10) throw Exception(QStringLiteral("'%1' n'est pas une date correcte").arg(t));
        // For "31/12/2007" this reads 2007 at position 6, 12 at position 3 and 31 at position 0.
        // isValid then refuses days that do not exist, such as 31/02.
        const QDate d(entier(6, 4), entier(3, 2), entier(0, 2));
        if (!d.isValid()) throw Exception(QStringLiteral("'%1' n'est pas une date correcte").arg(t));
        // Dates are counted in days from 30 December 1899: 31/12/1899 gives 1 and 01/01/1900 gives
        // 2.
        return TValeur::Date(static_cast<TDateTime>(QDate(1899, 12, 30).daysTo(d)));
    }

    TValeur valeurDuTexte(const TItemRubrique& r, const QString& texte)
    {
        // The rubric's type, not the look of the text, decides the conversion. A text that cannot
        // be converted throws before the caller reaches SetValeur, so the rubric keeps its former
        // value.
        switch (r.Type()) {
        case 'D':
            return dateDuTexte(texte);
        case 'N':
            return TValeur::Nombre(XMLISONombreToDouble(texte));
        default:
            return TValeur::Texte(texte);
        }
    }

} // namespace

TfrmInterfaceTVA::TfrmInterfaceTVA()
    : Form(QStringLiteral("frmInterfaceTVA"))
    , m_CalculTVA(std::make_unique<TCalculTVA>())
{
    // One edit is created for each cell that is not a list, in the edition's order. Construit
    // walks the same list and pairs cells with edits by position, so both loops must skip the same
    // entries and see the same edition. The two lists are members and are not created here.
    for (const CelluleTVA& c : cellulesEdition(EditionCourante())) {
        if (c.a(CelluleTVA::Liste)) continue;
        m_Cellules.push_back(std::make_unique<TCrossEdit>(this, c.nom));
    }
}

TfrmInterfaceTVA::~TfrmInterfaceTVA()
{
    // Each release runs in its own Nettoyage call, under the member's name.
    rapport::Nettoyage(rapport::UniteInterface, "m_CalculTVA", __LINE__, [this] { m_CalculTVA.reset(); });
    rapport::Nettoyage(rapport::UniteInterface, "m_ControleTVA", __LINE__, [this] { m_ControleTVA.reset(); });
}

void TfrmInterfaceTVA::Construit()
{
    Caption(QStringLiteral("Déclaration de TVA"));
    BackColor(0xFFFFFF);
    // The form sees keys before its controls do, which FormKeyDown needs to catch Escape while a
    // cell has the focus.
    KeyPreview(true);
    FontName(QStringLiteral("MS Sans Serif"));
    FontSize(8);
    Move(0, 0, 1024 * kTwips, 768 * kTwips);
    widget()->setMinimumSize(740, 130);
    WindowState(forms::vbMaximized);

    // Top bar.
    PanTop.Align(1);
    PanTop.BevelOuter(0);
    PanTop.Height(kHauteurBarre * kTwips);
    // Puts a control in the bar at a fixed height: 5 pixels above, 24 for the control and 5 below
    // make the 34 of kHauteurBarre.
    const auto dansBarre = [](forms::Control& c, forms::Control& conteneur, int gauche, int largeur) {
        c.Container(conteneur);
        place(c, gauche, 5, largeur, 24);
    };
    dansBarre(BtQuitter, PanTop, 5, 75);
    BtQuitter.Caption(QStringLiteral("&Quitter"));
    BtQuitter.FontName(QStringLiteral("Verdana"));
    dansBarre(LabImprimer, PanTop, 120, 57);
    LabImprimer.Caption(QStringLiteral("Imprimer"));
    LabImprimer.FontName(QStringLiteral("Verdana"));
    LabImprimer.ForeColor(kMarine);
    dansBarre(BtEdtPage, PanTop, 180, 24);
    BtEdtPage.ToolTipText(QStringLiteral("Imprimer page"));
    BtEdtPage.Caption(QStringLiteral("P"));
    dansBarre(BtEdtDoc, PanTop, 209, 24);
    BtEdtDoc.ToolTipText(QStringLiteral("Imprimer document"));
    BtEdtDoc.Caption(QStringLiteral("D"));
    const Edition::Fenetre& disposition = EditionCourante().fenetre;
    dansBarre(Bevel2, PanTop, 238, 2);
    dansBarre(BtNoticeTVA, PanTop, 244, 81);
    BtNoticeTVA.Caption(QStringLiteral("Notice TVA"));
    BtNoticeTVA.ToolTipText(QStringLiteral("Notice de TVA"));
    dansBarre(LabArchiver, PanTop, 245, 57);
    LabArchiver.Caption(QStringLiteral("Archiver"));
    LabArchiver.FontName(QStringLiteral("Verdana"));
    LabArchiver.ForeColor(kMarine);
    // With a notice button, Bevel3 takes the edition's separator position and is shown. Without
    // one, Bevel1 takes it, but both separators end up hidden by the Visible calls below.
    Separateur& separateur = disposition.boutonNotice ? Bevel3 : Bevel1;
    dansBarre(separateur, PanTop, disposition.gaucheSeparateur, 2);
    BtNoticeTVA.Visible(disposition.boutonNotice);
    BtNoticeTVA.Enabled(disposition.boutonNotice);
    Bevel3.Visible(disposition.boutonNotice);
    LabArchiver.Visible(false);
    Bevel1.Visible(false);
    PanPageNav.Container(PanTop);
    PanPageNav.BevelOuter(0);
    place(PanPageNav, disposition.gauchePageNav, 0, disposition.largeurPageNav, kHauteurBarre);
    // The edition's offset is added to each navigation control, so the whole group shifts together
    // inside its panel.
    const int d = disposition.decalagePageNav;
    dansBarre(BtPremier, PanPageNav, d, 24);
    BtPremier.ToolTipText(QStringLiteral("Début document"));
    BtPremier.Caption(QStringLiteral("|<"));
    dansBarre(BtPrecedent, PanPageNav, 29 + d, 24);
    BtPrecedent.ToolTipText(QStringLiteral("Page précédente"));
    BtPrecedent.Caption(QStringLiteral("<"));
    dansBarre(LabPageActive, PanPageNav, 55 + d, 70);
    LabPageActive.Alignment(forms::vbCenter);
    LabPageActive.FontName(QStringLiteral("Verdana"));
    LabPageActive.ForeColor(kMarine);
    dansBarre(BtSuivant, PanPageNav, 128 + d, 24);
    BtSuivant.ToolTipText(QStringLiteral("Page suivante"));
    BtSuivant.Caption(QStringLiteral(">"));
    dansBarre(BtDernier, PanPageNav, 158 + d, 24);
    BtDernier.ToolTipText(QStringLiteral("Fin document"));
    BtDernier.Caption(QStringLiteral(">|"));
    dansBarre(LabDefinitive, PanTop, disposition.gaucheDefinitive, disposition.largeurDefinitive);
    LabDefinitive.Caption(QStringLiteral("TVA définitive non modifiable"));
    LabDefinitive.Alignment(forms::vbCenter);
    LabDefinitive.FontName(QStringLiteral("Verdana"));
    LabDefinitive.FontBold(!disposition.definitiveItalique);
    LabDefinitive.FontItalic(disposition.definitiveItalique);
    LabDefinitive.ForeColor(kMarron);
    LabDefinitive.Visible(false);
    dansBarre(BtEdtPDF, PanTop, disposition.gaucheArchiverPdf, 24);
    BtEdtPDF.ToolTipText(QStringLiteral("Archiver en PDF"));
    BtEdtPDF.Visible(false);
    BtEdtPDF.Enabled(false);
    for (forms::CommandButton* b : { &BtQuitter, &BtEdtPage, &BtEdtDoc, &BtNoticeTVA, &BtPremier,
             &BtPrecedent, &BtSuivant, &BtDernier, &BtEdtPDF })
        boutonPlat(*b);
    BtQuitter.Click = [this] { BtQuitterClick(); };
    BtEdtPage.Click = [this] { BtEdtPageClick(); };
    BtEdtDoc.Click = [this] { BtEdtDocClick(); };
    BtNoticeTVA.Click = [this] { BtNoticeTVAClick(); };
    BtEdtPDF.Click = [this] { BtEdtPDFClick(); };
    BtPremier.Click = [this] { BtPremierClick(); };
    BtPrecedent.Click = [this] { BtPrecedentClick(); };
    BtSuivant.Click = [this] { BtSuivantClick(); };
    BtDernier.Click = [this] { BtDernierClick(); };

    // Page area: the scroll box and its four pages.
    SbFond.BackColor(kFondPages);
    // Scroll range in pixels. HCenterPanelActif later changes only the width, so the height of
    // 1274 stays for all pages and has to hold the tallest one with its margins.
    SbFond.Plage(931, 1274);
    SbFond.TabStop(false);
    SbFond.widget()->setFocusPolicy(Qt::NoFocus);
    SbFond.Resize = [this] { SbFondResize(); };
    SbFond.MouseWheel = [this](int delta) { SbFondMouseWheel(delta); };
    // GetPanelByPage and GetImageByPage know pages 1 to 4 and return null beyond, and both results
    // are dereferenced here, so m_NbPanels must not exceed 4.
    for (int n = 1; n <= m_NbPanels; ++n) {
        forms::Panel& panneau = *GetPanelByPage(n);
        panneau.Container(SbFond);
        panneau.BevelOuter(0);
        panneau.BackColor(0xFFFFFF);
        const QSize taille = taillePage(EditionCourante(), n);
        // The panel is 20 pixels larger than the drawing in each direction and the drawing starts
        // at 10, 10, which leaves a margin of 10 on every side.
        place(panneau, 0, 10, taille.width() + 20, taille.height() + 20);
        forms::Image& image = *GetImageByPage(n);
        image.Container(panneau);
        // Its picture is drawn when the page is first shown.
        image.Picture(QPixmap());
        place(image, 10, 10, taille.width(), taille.height());
    }
    Liseret.Container(SbFond);
    PanMargeBottom.Container(SbFond);
    PanMargeBottom.BevelOuter(0);
    PanMargeBottom.BackColor(kFondPages);
    PanMargeBottom.Enabled(false);
    place(PanMargeBottom, 0, 0, 10, 10);

    LabActivite.Container(Imprime1Pan);
    LabActivite.Caption(QStringLiteral("Code activité"));
    LabActivite.BackStyle(0);
    place(LabActivite, 538, 427, 66, 13);

    // The cells, page by page in tab order.
    m_ParNom.clear();
    for (auto& l : m_OrdrePage)
        l.clear();
    // The first list cell met in the edition becomes the day list and the second the month list.
    // The edition must give them in that order; further list cells are skipped.
    forms::Panel* panneauxListes[] = { &PanDepotJour, &PanDepotMois };
    forms::ComboBox* listes[] = { &SaiCA3AADEPOTJOUR, &SaiCA3AADEPOTMOIS };
    // Position in m_Cellules. It advances only for cells that are not lists, as in the
    // constructor, and at() throws if the two walks disagree.
    size_t k = 0;
    int l = 0;
    for (const CelluleTVA& c : cellulesEdition(EditionCourante())) {
        forms::Panel& page = *GetPanelByPage(c.page);
        if (c.a(CelluleTVA::Liste)) {
            if (l >= 2) continue;
            forms::Panel& clip = *panneauxListes[l];
            forms::ComboBox& liste = *listes[l++];
            clip.Container(page);
            clip.BevelOuter(0);
            clip.BackColor(0xFFFFFF);
            // The panel has the size of the cell and crops the list inside it, which starts at -2,
            // -3 so that its border falls outside the visible part.
            place(clip, c.place.x(), c.place.y(), c.place.width(), c.place.height());
            liste.Container(clip);
            liste.Style(2);
            liste.TabStop(false);
            liste.BackColor(kFondListe);
            liste.FontName(QStringLiteral("Courier New"));
            liste.FontSize(12);
            place(liste, -2, -3, 78, 26);
            // Capturing the local reference captures the control it names, a member of the form,
            // so the handler stays valid after the loop.
            liste.LostFocus = [this, &liste] { EditExit(liste); };
            liste.KeyDown = [this, &liste](int& key, int shift) { EditKeyDown(liste, key, shift); };
            // Names are stored in upper case, so every lookup in m_ParNom must convert its key
            // first, as Cellule and GetControlOfRubrique do.
            m_ParNom.insert(liste.Name().toUpper(), &liste);
            m_OrdrePage[c.page].append(&liste);
            continue;
        }
        TCrossEdit& e = *m_Cellules.at(k++);
        e.Container(page);
        place(e, c.place.x(), c.place.y(), c.place.width(), c.place.height());
        // The design values common to the cells.
        e.Text(QStringLiteral("0"));
        e.FontName(QStringLiteral("Courier New"));
        e.FontSize(12);
        e.FocusAlignment(taCenter);
        e.NoFocusAlignment(taCenter);
        e.Precision(15);
        e.Decimals(2);
        e.NextDialogOnEnter(true);
        e.DialogOnCursorKeys(true);
        e.NextPriorStep(1);
        e.AutoFocus(true);
        e.AutoSelect(false);
        e.LimitCheck(false);
        e.FocusColor(couleurs::clWhite);
        e.NoFocusColor(kFondCellule);
        e.ErrorColor(couleurs::clRed);
        e.StringCharSet(scFull);
        e.EditType(etInteger);
        if (c.a(CelluleTVA::UnCaractere)) e.MaxLength(1);
        if (c.a(CelluleTVA::Majuscules)) e.CharCase(ecUpperCase);
        // Cells marked for letters or digits hold text rather than an amount, so the "0" set above
        // is removed and the type changed. Typing in one of them moves the focus on through
        // EditNumTVAChange.
        if (c.a(CelluleTVA::Lettres) || c.a(CelluleTVA::Chiffres)) {
            e.Text(QString());
            e.EditType(etString);
            e.StringCharSet(c.a(CelluleTVA::Lettres) ? scAlpha : scDigit);
            e.AutoFocus(false);
            if (c.a(CelluleTVA::Chiffres)) {
                // A digit cell accepts at most 9, one figure.
                e.LimitCheck(true);
                e.Max(9);
            }
            e.OnChange = [this, &e] { EditNumTVAChange(e); };
            e.OnKeyDown = [this, &e](int& key, int shift) { EditKeyDownNumTVA(e, key, shift); };
        }
        if (c.a(CelluleTVA::LectureSeule)) e.ReadOnly(true);
        if (c.a(CelluleTVA::Inactive)) e.Enabled(false);
        if (c.a(CelluleTVA::Cachee)) e.Visible(false);
        if (c.a(CelluleTVA::SansTabulation)) e.TabStop(false);
        e.Loaded();
        m_ParNom.insert(e.Name().toUpper(), &e);
        m_OrdrePage[c.page].append(&e);
    }
    // Every cell gets the same index, so the order between cells does not come from TabIndex.
    // Tabule follows m_OrdrePage, which was filled in the edition's order.
    for (int n = 1; n <= m_NbPanels; ++n)
        for (forms::Control* c : m_OrdrePage[n])
            c->TabIndex(999);
    // A rubric's value is matched with these texts character by character, so a day that is not
    // listed leaves the selection as it was.
    SaiCA3AADEPOTJOUR.Clear();
    for (const char* jour : { "5", "15", "16", "17", "19", "20", "21", "23", "24" })
        SaiCA3AADEPOTJOUR.AddItem(QString::fromLatin1(jour));
    SaiCA3AADEPOTMOIS.Clear();
    // Raises the drop-down's limit above the twelve months, so that they can all be seen without
    // scrolling.
    if (auto* mois = qobject_cast<QComboBox*>(SaiCA3AADEPOTMOIS.widget())) mois->setMaxVisibleItems(20);

    // Page 2: the annex button over the cells FD and GD, and the nil-return box.
    BtEditAnnexe.Container(Imprime2Pan);
    // The button lies over two cells, so SetAccesAnnexe must show either the button or the cells,
    // not both.
    place(BtEditAnnexe, 520, 484, 202, 22);
    BtEditAnnexe.Caption(QStringLiteral("Saisir l'annexe 3310 A"));
    BtEditAnnexe.ForeColor(kBleu);
    BtEditAnnexe.FontUnderline(true);
    boutonPlat(BtEditAnnexe);
    BtEditAnnexe.Click = [this] { BtEditAnnexeClick(); };
    ChkNeant.Container(Imprime2Pan);
    place(ChkNeant, 702, 35, 12, 12);
    ChkNeant.Caption(QStringLiteral("-"));
    ChkNeant.TabStop(false);
    ChkNeant.Click = [this] { ChkNeantClick(); };

    // Page 0 means that no page is open. Without it, SetPageActive(1) in Init could take page 1
    // for the current one and return without showing anything.
    m_PageActive = 0;
    m_PanelActif = nullptr;
    placeFond();
    HidePanels();
}

void TfrmInterfaceTVA::Form_Resize()
{
    placeFond();
}

void TfrmInterfaceTVA::placeFond()
{
    const double haut = kHauteurBarre * kTwips;
    // The page area takes what is left under the bar. The lower limit of 0 covers a window shorter
    // than the bar, where ScaleHeight() - haut would be negative.
    SbFond.Move(0, haut, std::max(0.0, ScaleWidth()), std::max(0.0, ScaleHeight() - haut));
}

void TfrmInterfaceTVA::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    (void)UnloadMode;
    bool peutFermer = true;
    FormCloseQuery(peutFermer);
    // Turns the yes or no of FormCloseQuery into the form's convention, where a non-zero Cancel
    // keeps the window open.
    Cancel = peutFermer ? 0 : 1;
}

// Construction and initialisation ---------------------------------------------------------------

void TfrmInterfaceTVA::Init(
    const QString& fichierDonnees, const QString& fichierRubriques, const QString& fichierResultat)
{
    operation("TfrmInterfaceTVA::Init", [&] {
        // The order matters: the paths are needed before the rubrics are created, the rubrics
        // before the cells are set up, and the cells must have their type and length before they
        // are filled.
        m_CalculTVA->m_FichierDonnees = fichierDonnees;
        m_CalculTVA->m_FichierRubriques = fichierRubriques;
        m_CalculTVA->m_FichierResultat = fichierResultat;
        m_CalculTVA->CreateRubriques();
        // The rubrics the window itself needs: without them it cannot show the return.
        for (const char* id : { "CA3AAINTRACOMMUNAUTAIRE", "CA3AADEFINITIVE", "CA3KF" })
            rubriqueRequise(QString::fromLatin1(id));
        m_CalculTVA->FillRubriques();
        ParamEditsFromRubriques();
        FillEditsFromRubriques();
        // Fixes m_NbPages at 2 or 4 before a page is opened, since SetPageActive refuses a number
        // above it.
        SetAccesAnnexe(IsAnnexeUsed());
        SetPageActive(1);
        // Connected after the first filling, so loading the file does not call back for each
        // rubric. From here on, a calculated rubric refreshes its own control.
        m_CalculTVA->OnRubriqueChange = [this](TItemRubrique& r) { CalculTVAOnRubriqueChange(r); };
        // Set last: if a step above throws, it stays unset and FormCloseQuery lets the window
        // close without saving.
        m_Initialisee = true;
    });
}

// Use this where the window cannot go on without the rubric. It throws with the identifier in the
// message, so callers use the reference with no null test; optional rubrics go through
// GetRubriqueByIdLong instead.
TItemRubrique& TfrmInterfaceTVA::rubriqueRequise(const QString& idLong) const
{
    TItemRubrique* r = m_CalculTVA->GetRubriqueByIdLong(idLong);
    if (!r) throw Exception(QStringLiteral("La rubrique %1 est absente des définitions").arg(idLong));
    return *r;
}

// Any non-zero value marks the return as final. SetPageActive then disables the page,
// InitEnteteAnnexe stops copying, and ImpressionTVA skips its check.
bool TfrmInterfaceTVA::estDefinitive() const
{
    return rubriqueRequise(QStringLiteral("CA3AADEFINITIVE")).GetAsDouble() != 0;
}

void TfrmInterfaceTVA::ParamEditsFromRubriques()
{
    operation("TfrmInterfaceTVA::ParamEditsFromRubriques", [&] {
        // A null rubric is passed on purpose for cells that have none of their own, such as the
        // one-character boxes: they still get the common look and handlers.
        for (auto& e : m_Cellules)
            if (e->Name().startsWith(QLatin1String("Sai"))) ParamEditFromRubrique(*e, GetRubriqueOfEdit(*e));
        // The months are put in as short names, and the rubric's text must equal one of them to be
        // selected. Clearing first keeps a second call from doubling the list.
        SaiCA3AADEPOTMOIS.Clear();
        for (std::uint16_t m = 1; m <= 12; ++m)
            SaiCA3AADEPOTMOIS.AddItem(GetShortMonthName(m, false));
    });
}

void TfrmInterfaceTVA::ParamEditFromRubrique(TCrossEdit& e, const TItemRubrique* r)
{
    operation("TfrmInterfaceTVA::ParamEditFromRubrique", [&] {
        e.NextDialogOnEnter(true);
        e.AutoFocus(false);
        e.AutoSelect(true);
        e.FontName(QStringLiteral("Courier New"));
        e.FontSize(12);
        e.FocusAlignment(taCenter);
        e.NoFocusAlignment(taCenter);
        e.NoFocusColor(kFondPages);
        e.FocusColor(couleurs::clWhite);
        // These replace the handlers set in Construit, so after Init the one-character boxes also
        // use EditKeyDown. Their OnChange is not touched and still moves the focus forward.
        e.OnExit = [this, &e] { EditExit(e); };
        e.OnKeyDown = [this, &e](int& key, int shift) { EditKeyDown(e, key, shift); };
        e.OnKeyPress = [this, &e](int& key) { EditKeyPress(e, key); };
        // Without a rubric, the type, character set and length given in Construit stay, among them
        // the one-character limit of the number boxes.
        if (!r) return;
        switch (r->Type()) {
        case 'D':
            e.EditType(etString);
            e.StringCharSet(scDate);
            e.MaxLength(r->Longueur());
            break;
        case 'N':
            e.EditType(etInteger);
            e.StringCharSet(scDigit);
            e.MaxLength(r->Longueur());
            // Amounts are aligned right, with or without the focus; dates and texts keep the
            // centring set above.
            e.FocusAlignment(taRightJustify);
            e.NoFocusAlignment(taRightJustify);
            break;
        default:
            e.EditType(etString);
            e.StringCharSet(scFull);
            e.MaxLength(r->Longueur());
            break;
        }
    });
}

void TfrmInterfaceTVA::FillEditsFromRubriques()
{
    operation("TfrmInterfaceTVA::FillEditsFromRubriques", [&] {
        for (int n = 1; n <= m_NbPanels; ++n) {
            for (forms::Control* c : m_OrdrePage[n]) {
                if (!c->Name().startsWith(QLatin1String("Sai"))) continue;
                // The one-character boxes share one rubric. Each of them refills all eighteen,
                // which repeats the work but gives the same texts.
                if (TItemRubrique* r = GetRubriqueOfEdit(*c))
                    SetValeurRubriqueToControl(r);
                else if (c->Name().startsWith(QLatin1String(kPrefixeNumTVA)))
                    SetValeurRubriqueToControl(
                        m_CalculTVA->GetRubriqueByIdLong(QStringLiteral("CA3AAINTRACOMMUNAUTAIRE")));
            }
        }
        if (TItemRubrique* r = GetRubriqueOfCombo(SaiCA3AADEPOTJOUR)) SetValeurRubriqueToControl(r);
        if (TItemRubrique* r = GetRubriqueOfCombo(SaiCA3AADEPOTMOIS)) SetValeurRubriqueToControl(r);
        // The box is only ever ticked here, as it starts unticked and this runs once, from Init.
        if (rubriqueRequise(QStringLiteral("CA3KF")).GetAsDouble() != 0) ChkNeant.Value(forms::vbChecked);
        // Raised at the end. Until then the exit, key and change handlers return at once, so texts
        // set by the program are not taken for typing and do not move the focus.
        m_EditsRemplis = true;
    });
}

forms::ComboBox* TfrmInterfaceTVA::liste(const forms::Control& c) const
{
    return dynamic_cast<forms::ComboBox*>(const_cast<forms::Control*>(&c));
}

TCrossEdit* TfrmInterfaceTVA::Cellule(const QString& nom) const
{
    // An unknown name gives a null pointer from value(), and the cast gives null for a list, so
    // callers test the result in both cases.
    return dynamic_cast<TCrossEdit*>(m_ParNom.value(nom.toUpper()));
}

QList<forms::Control*> TfrmInterfaceTVA::CellulesDePage(int page) const
{
    // Any page number outside 1 to m_NbPanels gives an empty list instead of an index out of
    // bounds.
    if (page < 1 || page > m_NbPanels) return {};
    return m_OrdrePage[page];
}

forms::Control* TfrmInterfaceTVA::GetControlOfRubrique(const TItemRubrique& r) const
{
    const QString prefixe = QStringLiteral("Sai") + r.CodeImprime();
    // The control's name is Sai, then the form code, then the rubric code: CA3 and KF give
    // SaiCA3KF. Upper case is needed to match the keys of m_ParNom.
    if (forms::Control* c = m_ParNom.value((prefixe + r.CodeRubrique()).toUpper())) return c;
    // A rubric under the code that replaces one of the edition's own boxes (JF for 2007's X1).
    for (const auto& [ancien, nouveau] : EditionCourante().codesRemplacants)
        if (r.CodeImprime() == QLatin1String("CA3A") && nouveau == r.CodeRubrique())
            if (forms::Control* c = m_ParNom.value((prefixe + ancien).toUpper())) return c;
    return nullptr;
}

TItemRubrique* TfrmInterfaceTVA::GetRubriqueOfEdit(const forms::Control& c) const
{
    // Drops the three letters of Sai, so the rest is the rubric's long identifier. The cell's own
    // code is tried first, and only annex cells go on to the edition's replacement code.
    const QString id = c.Name().mid(3);
    if (TItemRubrique* r = m_CalculTVA->GetRubriqueByIdLong(id)) return r;
    static const QString annexe = QStringLiteral("CA3A");
    if (!id.startsWith(annexe)) return nullptr;
    return m_CalculTVA->GetRubriqueByIdLong(
        annexe + CodeAnnexeDeclare(EditionCourante(), *m_CalculTVA, id.mid(annexe.size())));
}

void TfrmInterfaceTVA::SetValeurRubriqueToControl(TItemRubrique* r)
{
    // A missing rubric is ignored, which lets callers pass the result of a lookup directly.
    if (!r) return;
    operation("TfrmInterfaceTVA::SetValeurRubriqueToControl", [&] {
        forms::Control* c = GetControlOfRubrique(*r);
        if (c) {
            QString texte = r->GetAsString();
            // A negative amount whose condition is POSITIF is shown as 0. Only the text changes:
            // the rubric keeps its negative value, which the calculation can still use.
            if (r->Type() == 'N' && r->Condition().compare(QLatin1String("POSITIF"), Qt::CaseInsensitive) == 0
                && r->GetAsDouble() < 0)
                texte = QStringLiteral("0");
            if (auto* e = dynamic_cast<TCrossEdit*>(c)) {
                // Writing only a different text leaves alone a cell that already shows the value.
                if (e->Text() != texte) e->Text(texte);
            } else if (forms::ComboBox* l = liste(*c)) {
                if (l->Text() != texte) {
                    // The list is selected by exact text. If no entry matches, the loop ends
                    // without a change.
                    for (int i = 0; i < l->ListCount(); ++i) {
                        if (l->List(i) == texte) {
                            l->ListIndex(i);
                            break;
                        }
                    }
                }
            }
            // A forced value is shown in bold. Nothing here removes the bold again.
            if (r->Force()) c->FontBold(true);
            return;
        }
        if (r->LongId().compare(QLatin1String("CA3AAINTRACOMMUNAUTAIRE"), Qt::CaseInsensitive) == 0) {
            // Eighteen spaces are added so that every box finds a character. With "AB123", boxes 1
            // to 5 take A, B, 1, 2, 3 and boxes 6 to 18 take a space; anything past 18 characters
            // is cut.
            const QString s = r->GetAsString().left(18) + QString(18, QLatin1Char(' '));
            for (int k = 1; k <= 18; ++k)
                if (TCrossEdit* e = Cellule(QLatin1String(kPrefixeNumTVA) + QString::number(k)))
                    e->Text(s.mid(k - 1, 1));
        }
    });
}

void TfrmInterfaceTVA::FlushEditIntoRubrique(TCrossEdit& e)
{
    operation("TfrmInterfaceTVA::FlushEditIntoRubrique", [&] {
        // A disabled or read-only cell does not write back, so what it shows cannot replace its
        // rubric's value. This matters where the display differs from the value, as with a
        // negative shown as 0.
        if (!e.Enabled() || e.ReadOnly()) return;
        if (TItemRubrique* r = GetRubriqueOfEdit(e)) {
            r->SetValeur(valeurDuTexte(*r, e.Text()));
            return;
        }
        if (!e.Name().startsWith(QLatin1String(kPrefixeNumTVA))) return;
        TItemRubrique* numero = m_CalculTVA->GetRubriqueByIdLong(QStringLiteral("CA3AAINTRACOMMUNAUTAIRE"));
        if (!numero) return;
        QString valeur;
        // Rebuilds the whole number from all the boxes, whichever one changed. An empty or absent
        // box counts as a space, so the characters after it keep their position: A, empty, 3 gives
        // "A 3" and not "A3".
        for (int k = 1; k <= 18; ++k) {
            TCrossEdit* boite = Cellule(QLatin1String(kPrefixeNumTVA) + QString::number(k));
            const QString texte = boite ? boite->Text() : QString();
            valeur += texte.isEmpty() ? QLatin1Char(' ') : texte.at(0);
        }
        numero->SetValeur(TValeur::Texte(valeur));
    });
}

void TfrmInterfaceTVA::FlushComboIntoRubrique(forms::ComboBox& l)
{
    operation("TfrmInterfaceTVA::FlushComboIntoRubrique", [&] {
        // As for the cells, a disabled list does not write its text back.
        if (!l.Enabled()) return;
        if (TItemRubrique* r = GetRubriqueOfCombo(l)) r->SetValeur(valeurDuTexte(*r, l.Text()));
    });
}

void TfrmInterfaceTVA::CalculTVAOnRubriqueChange(TItemRubrique& r)
{
    // The return path of a calculation: when one entry changes other rubrics, each of them passes
    // here and updates its control. A rubric with no control on the pages is simply not shown.
    operation("TfrmInterfaceTVA::CalculTVAOnRubriqueChange", [&] { SetValeurRubriqueToControl(&r); });
}

// Pages -------------------------------------------------------------------------------------------

forms::Panel* TfrmInterfaceTVA::GetPanelByPage(int n) const
{
    switch (n) {
    case 1:
        return const_cast<forms::Panel*>(&Imprime1Pan);
    case 2:
        return const_cast<forms::Panel*>(&Imprime2Pan);
    case 3:
        return const_cast<forms::Panel*>(&Imprime3Pan);
    case 4:
        return const_cast<forms::Panel*>(&Imprime4Pan);
    default:
        return nullptr;
    }
}

forms::Image* TfrmInterfaceTVA::GetImageByPage(int n) const
{
    forms::Image* const images[]
        = { const_cast<forms::Image*>(&Imprime1Img), const_cast<forms::Image*>(&Imprime2Img),
              const_cast<forms::Image*>(&Imprime3Img), const_cast<forms::Image*>(&Imprime4Img) };
    // Page numbers start at 1 and the array at 0, hence n - 1; outside 1 to 4 the result is null.
    return n >= 1 && n <= 4 ? images[n - 1] : nullptr;
}

void TfrmInterfaceTVA::HidePanels()
{
    operation("TfrmInterfaceTVA::HidePanels", [&] {
        for (int n = 1; n <= m_NbPanels; ++n) {
            if (forms::Panel* p = GetPanelByPage(n)) {
                p->Enabled(false);
                p->Visible(false);
                // Besides being hidden, the panel is moved 2000 pixels to the left, out of the
                // view. HCenterPanelActif brings the chosen one back, so showing a panel needs
                // both steps.
                p->Left(-2000 * kTwips);
            }
        }
        PanMargeBottom.Visible(false);
        Liseret.Visible(false);
        SbFond.PositionVerticale(0);
        SbFond.PositionHorizontale(0);
    });
}

void TfrmInterfaceTVA::HCenterPanelActif()
{
    operation("TfrmInterfaceTVA::HCenterPanelActif", [&] {
        // Nothing to centre before the first page is opened.
        if (!m_PanelActif) return;
        const int largeur = m_PanelActif->widget()->width();
        // The scrolled area is as wide as the view, or as the page where the view is narrower:
        // the page is centred in a wide window, and scrolled across in a narrow one, never cut.
        const int plage = std::max(SbFond.LargeurClient(), largeur);
        if (SbFond.TaillePlage().width() != plage) SbFond.Plage(plage, SbFond.TaillePlage().height());
        // With a view of 1000 and a page of 814, the range is 1000 and the page starts at 93. With
        // a view of 700, the range is 814 and the page starts at 0. The frame starts one pixel
        // further left.
        const int gauche = (plage - largeur) / 2;
        m_PanelActif->Left(gauche * kTwips);
        Liseret.Left((gauche - 1) * kTwips);
    });
}

void TfrmInterfaceTVA::RefreshPageNav()
{
    operation("TfrmInterfaceTVA::RefreshPageNav", [&] {
        // The buttons at both ends go grey with the page number, so this must run after each
        // change of m_PageActive or m_NbPages.
        LabPageActive.Caption(QStringLiteral("%1 / %2").arg(m_PageActive).arg(m_NbPages));
        BtPremier.Enabled(m_PageActive > 1);
        BtPrecedent.Enabled(m_PageActive > 1);
        BtSuivant.Enabled(m_PageActive < m_NbPages);
        BtDernier.Enabled(m_PageActive < m_NbPages);
    });
}

void TfrmInterfaceTVA::SetPageActive(int n)
{
    operation("TfrmInterfaceTVA::SetPageActive", [&] {
        // Asking for the current page or one that does not exist does nothing, so the next and
        // previous keys need no test at either end.
        if (n == m_PageActive || n < 1 || n > m_NbPages) return;
        // Done before anything else moves, because the value being typed may decide whether the
        // annex is used on the next line. A text that cannot be converted throws, and the page
        // stays where it is.
        FlushActiveControl();
        // Leaving the annex with no amount in it closes it again and brings m_NbPages back to 2.
        // The target is then 1 or 2, so it remains valid.
        if (m_PageActive > 2 && n <= 2 && !IsAnnexeUsed()) SetAccesAnnexe(false);
        m_PageActive = n;
        // The annex takes its header from the return just before it is shown, so changes made on
        // the first pages appear in it.
        if (n == 3) InitEnteteAnnexe();
        HidePanels();
        m_PanelActif = GetPanelByPage(n);
        // Each page is drawn once, at its first display, and the picture is then kept in the image
        // control.
        if (forms::Image* image = GetImageByPage(n); image && image->Picture().isNull())
            image->Picture(dessinePage(n));
        if (m_PanelActif) {
            forms::Panel& p = *m_PanelActif;
            QWidget* w = p.widget();
            w->move(w->x(), 10);
            PanMargeBottom.Top((10 + w->height()) * kTwips);
            // The frame goes one pixel beyond the panel on each side: one less for x and for the
            // top of 10, two more for width and height.
            place(Liseret, w->x() - 1, 9, w->width() + 2, w->height() + 2);
            p.Visible(true);
            // A final return is shown on a disabled panel, which blocks entry in all its cells at
            // once. The label is visible in exactly that case.
            p.Enabled(!estDefinitive());
            LabDefinitive.Visible(!p.Enabled());
            PanMargeBottom.Visible(true);
            Liseret.Visible(true);
            Liseret.ZOrder(0);
            HCenterPanelActif();
            // During Init the window may not be visible yet, and then no cell is given the focus.
            // Otherwise it goes to the first cell of the page's order that can take it.
            if (widgetCree() && widgetCree()->isVisible()) {
                for (forms::Control* c : m_OrdrePage[n]) {
                    QWidget* cw = c->widgetCree();
                    if (cw && c->TabStop() && cw->isVisible() && cw->isEnabled()
                        && (cw->focusPolicy() & Qt::TabFocus)) {
                        c->SetFocus();
                        break;
                    }
                }
            }
            // A page opens at its top-left corner, whatever its first cell brought into view.
            SbFond.PositionVerticale(0);
            SbFond.PositionHorizontale(0);
        }
        RefreshPageNav();
    });
}

// Entry ---------------------------------------------------------------------------------------------

bool TfrmInterfaceTVA::Tabule(forms::Control& cellule, bool arriere)
{
    return operation("TfrmInterfaceTVA::Tabule", [&] {
        // The page is found from the cell itself. A control that belongs to no page gives false
        // and moves nothing.
        int page = 0;
        for (int n = 1; n <= m_NbPanels && page == 0; ++n)
            if (m_OrdrePage[n].contains(&cellule)) page = n;
        if (page == 0) return false;
        const QList<forms::Control*>& ordre = m_OrdrePage[page];
        const qsizetype nombre = ordre.size();
        const qsizetype ici = ordre.indexOf(&cellule);
        for (qsizetype pas = 1; pas < nombre; ++pas) {
            // The remainder of a negative number is negative in C++, hence the addition before the
            // second one. Going back from position 0 of 5: -1 % 5 is -1, plus 5 is 4, so the walk
            // continues from the last cell.
            forms::Control* c = ordre.at(((ici + (arriere ? -pas : pas)) % nombre + nombre) % nombre);
            QWidget* w = c->widgetCree();
            if (!w || !c->TabStop() || !w->isEnabled() || !w->isVisible()
                || !(w->focusPolicy() & Qt::TabFocus))
                continue;
            c->SetFocus();
            return true;
        }
        // The loop stops before coming back to the starting cell. False tells EditKeyDown to leave
        // the key as it is.
        return false;
    });
}

void TfrmInterfaceTVA::EditExit(forms::Control& c)
{
    evenement("TfrmInterfaceTVA::EditExit", [&] {
        if (!m_EditsRemplis || !c.Name().startsWith(QLatin1String("Sai"))) return;
        if (auto* e = dynamic_cast<TCrossEdit*>(&c)) {
            // Only a cell changed by the user is written, so merely passing through one does not
            // set its rubric. A list is written each time it loses the focus.
            if (e->Modified()) FlushEditIntoRubrique(*e);
        } else if (forms::ComboBox* l = liste(c)) {
            FlushComboIntoRubrique(*l);
        }
    });
}

void TfrmInterfaceTVA::EditKeyDown(forms::Control& c, int& key, int shift)
{
    (void)shift;
    evenement("TfrmInterfaceTVA::EditKeyDown", [&] {
        if (!m_EditsRemplis || !c.Name().startsWith(QLatin1String("Sai"))) return;
        auto* e = dynamic_cast<TCrossEdit*>(&c);
        // Setting key to 0 marks it as used, so the control does not act on it again. Tab and the
        // arrows are handled for edits only; the page keys also work from a list.
        switch (key) {
        case forms::vbKeyTab:
            if (e && Tabule(*e, (shift & forms::vbShiftMask) != 0)) key = 0;
            break;
        case forms::vbKeyRight:
            // The right arrow leaves the cell only with nothing selected and the caret after the
            // last character; the left arrow needs it at position 0. Elsewhere they move inside
            // the text, and in an empty cell either one leaves at once.
            if (e && e->SelLength() == 0 && e->SelStart() >= e->Text().size() && Tabule(*e, false)) key = 0;
            break;
        case forms::vbKeyLeft:
            if (e && e->SelLength() == 0 && e->SelStart() == 0 && Tabule(*e, true)) key = 0;
            break;
        case forms::vbKeyPageDown:
            BtSuivantClick();
            key = 0;
            break;
        case forms::vbKeyPageUp:
            BtPrecedentClick();
            key = 0;
            break;
        default:
            break;
        }
    });
}

void TfrmInterfaceTVA::EditNumTVAChange(TCrossEdit& e)
{
    evenement("TfrmInterfaceTVA::EditNumTVAChange", [&] {
        // Erasing a box raises a change too, and must not send the focus forward.
        if (!m_EditsRemplis || e.Text().isEmpty()) return;
        // The box number is what follows the prefix in the name. Boxes 1 to 17 pass the focus on
        // once filled, while box 18 keeps it.
        const int n = e.Name().mid(static_cast<int>(qstrlen(kPrefixeNumTVA))).toInt();
        if (n < 18) Tabule(e, false);
    });
}

void TfrmInterfaceTVA::EditKeyPress(forms::Control& c, int& key)
{
    evenement("TfrmInterfaceTVA::EditKeyPress", [&] {
        if (!m_EditsRemplis) return;
        auto* e = dynamic_cast<TCrossEdit*>(&c);
        if (!e) return;
        char genre = 'T';
        if (TItemRubrique* r = GetRubriqueOfEdit(*e)) {
            genre = r->Type();
        } else if (e->Name().startsWith(QLatin1String(kPrefixeNumTVA))) {
            const int n = e->Name().mid(static_cast<int>(qstrlen(kPrefixeNumTVA))).toInt();
            // Boxes 1 and 2 count as text and the sixteen others as numbers, so a minus sign is
            // accepted in the first two and refused after them.
            genre = n == 1 || n == 2 ? 'T' : 'N';
        }
        // Amounts are typed without a sign. A negative can still come from the calculation.
        if (genre == 'N' && key == '-') key = 0;
    });
}

void TfrmInterfaceTVA::ChkNeantClick()
{
    evenement("TfrmInterfaceTVA::ChkNeantClick", [&] {
        // The tick is stored as 1 or 0, the form in which FillEditsFromRubriques reads it back.
        // Init has already checked that the rubric exists.
        rubriqueRequise(QStringLiteral("CA3KF"))
            .SetValeur(TValeur::Nombre(ChkNeant.Value() == forms::vbChecked ? 1 : 0));
    });
}

bool TfrmInterfaceTVA::IsAnnexeUsed()
{
    return operation("TfrmInterfaceTVA::IsAnnexeUsed", [&] {
        // One of these three amounts above zero is enough. A missing rubric, a zero or a negative
        // does not count, and the annex is then treated as empty.
        for (const char* id : { "CA3ABN", "CA3ACN", "CA3AHB" }) {
            TItemRubrique* r = m_CalculTVA->GetRubriqueByIdLong(QString::fromLatin1(id));
            if (r && r->GetAsDouble() > 0) return true;
        }
        return false;
    });
}

void TfrmInterfaceTVA::SetAccesAnnexe(bool ouverte)
{
    operation("TfrmInterfaceTVA::SetAccesAnnexe", [&] {
        BtEditAnnexe.Enabled(!ouverte);
        BtEditAnnexe.Visible(!ouverte);
        // The cells take the opposite state to the button that lies over them. This also overrides
        // the enabled and visible states given to them in Construit.
        for (const char* nom : { "SaiCA3FD", "SaiCA3GD" }) {
            if (TCrossEdit* e = Cellule(QString::fromLatin1(nom))) {
                e->Enabled(ouverte);
                e->Visible(ouverte);
            }
        }
        // The page count is what really opens or closes the annex, since SetPageActive and the
        // navigation buttons rely on it.
        m_NbPages = ouverte ? 4 : 2;
        RefreshPageNav();
    });
}

void TfrmInterfaceTVA::BtEditAnnexeClick()
{
    evenement("TfrmInterfaceTVA::BtEditAnnexeClick", [&] {
        // Must come first: with m_NbPages still at 2, SetPageActive(3) would return without doing
        // anything.
        SetAccesAnnexe(true);
        SetPageActive(3);
    });
}

void TfrmInterfaceTVA::InitEnteteAnnexe()
{
    operation("TfrmInterfaceTVA::InitEnteteAnnexe", [&] {
        // A final return keeps the annex header it was loaded with.
        if (estDefinitive()) return;
        for (const QString& code : codesEntete()) {
            // For AACLE the value goes from CA3AACLE to CA3AAACLE. The copy runs one way and
            // overwrites the annex, and a missing rubric on either side stops it with an
            // exception.
            TItemRubrique& source = rubriqueRequise(QStringLiteral("CA3") + code);
            rubriqueRequise(QStringLiteral("CA3A") + code).SetValeur(source.GetValeur());
        }
    });
}

void TfrmInterfaceTVA::SbFondMouseWheel(int delta)
{
    // The amount is subtracted: a positive delta moves the view towards the top of the page.
    evenement("TfrmInterfaceTVA::SbFondMouseWheel",
        [&] { SbFond.PositionVerticale(SbFond.PositionVerticale() - delta); });
}

QString TfrmInterfaceTVA::CheminNotice()
{
    return CheminImageTVA(EditionCourante().dossierNotice, QStringLiteral("noticeTVA.pdf"));
}

void TfrmInterfaceTVA::BtNoticeTVAClick()
{
    evenement("TfrmInterfaceTVA::BtNoticeTVAClick", [&] {
        const QString chemin = CheminNotice();
        // Tested first so that the user gets a message naming the file. Both exceptions here end
        // in evenement, which reports them and leaves the window open.
        if (!QFileInfo(chemin).isFile())
            throw Exception(QStringLiteral("Le fichier '") + chemin + QStringLiteral("' est introuvable"));
        const int r = desktop::ShellExecute(QStringLiteral("open"), chemin, {}, {}, 3);
        // ShellExecute signals success by a value above 32; the values up to 32 are errors.
        if (r <= 32)
            throw Exception(QStringLiteral("Impossible d'ouvrir le fichier '") + chemin + QLatin1Char('\''));
    });
}

void TfrmInterfaceTVA::FormKeyDown(int& key, int shift)
{
    evenement("TfrmInterfaceTVA::FormKeyDown", [&] {
        if (key == forms::vbKeyEscape) {
            BtQuitterClick();
        } else if (key == forms::vbKeyF8 && (shift & forms::vbCtrlMask) && (shift & forms::vbShiftMask)) {
            m_ImprimeCodes = true;
            // The destructor clears the flag when the block ends, even if the printing throws, so
            // later prints do not carry the codes.
            struct Fin
            {
                bool& codes;
                ~Fin() { codes = false; }
            } fin { m_ImprimeCodes };
            DebugPrintWithCode(*this);
        }
    });
}

void TfrmInterfaceTVA::BtQuitterClick()
{
    // Unloading raises Form_QueryUnload, so this button saves and asks the same questions as the
    // window's own close box.
    forms::Unload(*this);
}

// Closing ---------------------------------------------------------------------------------------------

bool TfrmInterfaceTVA::FlushActiveControl()
{
    return operation("TfrmInterfaceTVA::FlushActiveControl", [&] {
        // Needed because a tool bar click or a key can start an action with no exit event. Unlike
        // EditExit it does not look at Modified. It returns true or throws, for instance on an
        // incorrect date, which stops the page change, the saving or the printing that called it.
        forms::Control* c = ActiveControl();
        if (auto* e = dynamic_cast<TCrossEdit*>(c))
            FlushEditIntoRubrique(*e);
        else if (c && liste(*c))
            FlushComboIntoRubrique(*liste(*c));
        return true;
    });
}

bool TfrmInterfaceTVA::Valider()
{
    return operation("TfrmInterfaceTVA::Valider", [&] {
        FlushActiveControl();
        // The annex is saved with the return's current header, even if its page was not opened
        // since the last change.
        if (IsAnnexeUsed()) InitEnteteAnnexe();
        // A result that cannot be written (no such drive, a full disk) has been reported by
        // Archive; the user then chooses to stay or to leave without it.
        bool enregistre = false;
        try {
            enregistre = m_CalculTVA->Archive();
        } catch (const std::exception&) {
        }
        if (enregistre) return true;
        vb::BoiteMessage boite;
        boite.titre = Caption();
        boite.texte = QStringLiteral("Une erreur s'est produite à la sauvegarde de la TVA.\rLes "
                                     "modifications faites sur la TVA vont être "
                                     "perdues.\r\rVoulez-vous quitter la déclaration de TVA ?");
        boite.boutons = { QStringLiteral("OK"), QStringLiteral("Annuler") };
        // The default and escape choices are positions in the list of buttons counted from 0,
        // while the answer tested below is 1 for OK. Escape therefore counts as Annuler and keeps
        // the window open.
        boite.defaut = 0;
        boite.echap = 1;
        return core::ecran().MontreMessage(boite) == 1;
    });
}

void TfrmInterfaceTVA::FormCloseQuery(bool& peutFermer)
{
    // A window whose initialisation failed closes without writing anything.
    peutFermer = !m_Initialisee;
    if (peutFermer) return;
    // peutFermer is false at this point. If Valider throws, evenement stops the exception and the
    // value stays false, so an entry that cannot be read keeps the window open.
    evenement("TfrmInterfaceTVA::FormCloseQuery", [&] { peutFermer = Valider(); });
}

void TfrmInterfaceTVA::ImpressionTVA(bool document)
{
    evenement("TfrmInterfaceTVA::ImpressionTVA", [&] {
        // Brings the rubrics up to date before they are checked and printed, in the same order as
        // Valider.
        FlushActiveControl();
        if (IsAnnexeUsed()) InitEnteteAnnexe();
        // Created at the first print and kept for the next ones. It works on this window's
        // calculation object.
        if (!m_ControleTVA) m_ControleTVA = std::make_unique<ControleImpression>(*m_CalculTVA);
        // Tells OuvreImpression whether the official approval may appear. A single page does not
        // get it, a final document gets it without a check, and any other document must pass
        // ControleTVA.
        bool agree = document;
        if (!document) {
            vb::BoiteMessage boite;
            boite.titre = Caption();
            // The button by the caption the user sees on it, its tip beside.
            boite.texte
                = QStringLiteral(
                      "La page imprimée ne sera pas utilisable dans un cadre déclaratif officiel.\n\nPour "
                      "imprimer une déclaration comportant l'agrément officiel,\nutilisez le bouton '")
                + QString(BtEdtDoc.Caption()).remove(u'&') + QStringLiteral("' (") + BtEdtDoc.ToolTipText()
                + QStringLiteral(").");
            boite.icone = vb::IconeMessage::Information;
            boite.boutons = { QStringLiteral("OK") };
            boite.defaut = 0;
            boite.echap = 0;
            core::ecran().MontreMessage(boite);
        } else if (!estDefinitive()) {
            QString message;
            // The second argument is true when the annex is open, that is with 4 pages.
            if (!m_ControleTVA->ControleTVA(message, m_NbPages > 2)) {
                agree = false;
                vb::BoiteMessage boite;
                boite.titre = Caption();
                boite.texte
                    = QStringLiteral("Une anomalie a été détectée sur la déclaration de TVA:\n        ")
                    + message
                    + QStringLiteral(
                        "\n\nLe document imprimé ne pourra être utilisé dans un cadre déclaratif "
                        "officiel.\n\nConfirmez-vous l'édition de la déclaration ?");
                boite.icone = vb::IconeMessage::Question;
                boite.boutons = { QStringLiteral("OK"), QStringLiteral("Annuler") };
                boite.defaut = 0;
                boite.echap = 1;
                // Any answer but OK leaves before the print window opens. With OK the document is
                // printed, but agree stays false.
                if (core::ecran().MontreMessage(boite) != 1) return;
            }
        }
        OuvreImpression(*this, document, agree);
    });
}

} // namespace vatreturn
