/*
 * Shows the pages of a print job on screen while they are produced, and lets the user browse,
 * zoom, copy, print or export them. The engine's codes enter by ApercuImpression: the starting one
 * opens a new page file and loads the window, the later ones reach FROMQORIMPR of the open window.
 * AffichePage replays one page of the file into a picture, which placeImage sets between the
 * scroll bars. A replay borrows the engine's shared state from etat() and must put it back. The
 * page file is deleted once the job has ended, which may be after the window has gone.
 */
#include "print/fenetres/frmvisu.h"

#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/touches.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/surface.h"
#include "platform/qorcmn/qorpopupmenu.h"
#include "print/apercu.h"
#include "print/documentxml.h"
#include "print/etat.h"
#include "print/exportedition.h"
#include "print/fenetres/frmimprimante.h"
#include "print/fenetres/infobull.h"
#include "print/fenetres/peripheriques.h"
#include "print/fenetres/surfacepeintre.h"
#include "print/fichierpages.h"
#include "print/imprimante.h"
#include "print/pagesedition.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QRubberBand>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

namespace print {

namespace {
    // Sizes in pixels. LargeurBarre is the width of the vertical bar and also the height of the
    // horizontal one.
    constexpr int HauteurPanneau = 44;
    constexpr int TailleBouton = 30;
    constexpr int LargeurBarre = 17;
    // A page picture never grows beyond this, whatever a page file claims its box to be.
    constexpr int CoteMaximal = 16000;
    constexpr long Gris = 8421504;
    constexpr int AttenteFinJob = 50; // ms between two looks at a job still running

    const QString TitreImpression = QStringLiteral("Impression");

    // One button of the panel. An image of 0 means none, and the caption is then what shows; the
    // rank in Boutons is the Index that Bouton_Click receives.
    struct DescriptionBouton
    {
        int image;
        const char* legende;
        const char* bulle;
    };
    // Pictures of the button library where one fits, else a short caption.
    const DescriptionBouton Boutons[14] = {
        { 24, "", "Première page" },
        { 11, "", "Page précédente" },
        { 12, "", "Page suivante" },
        { 25, "", "Dernière page" },
        { 0, "-", "Réduire" },
        { 0, "+", "Agrandir" },
        { 2, "", "Fermer l'aperçu" },
        { 3, "", "Imprimer la page courante" },
        { 16, "", "Copier dans le presse-papiers" },
        { 0, "[ ]", "Page entière" },
        { 3, "", "Imprimer le document" },
        { 20, "", "Sauvegarder le document" },
        { 0, "Exp.", "Exporter (PDF, texte, tableur)" },
        { 0, "Impr.", "Choix de l'imprimante" },
    };

    // Runs the action once the running job has really ended (its FinImpression done); at once
    // when none runs. The engine's producer may be below us on the stack: nothing it uses goes
    // before it has returned.
    void apresFinImpression(std::function<void()> action)
    {
        if (!etat().ImpressionEnCours) {
            action();
            return;
        }
        // Each wait is a single shot that calls this function again with the same action. The
        // timer hangs on the application and not on the window, so the action still runs after the
        // preview is unloaded.
        QTimer::singleShot(AttenteFinJob, qApp,
            [action = std::move(action)]() mutable { apresFinImpression(std::move(action)); });
    }

    // The page file and the printer of a preview, released once its job has ended.
    void liberePreview(const QString& fichier, bool essai)
    {
        apresFinImpression([fichier, essai] {
            print::Etat& e = etat();
            // By the time this runs a new preview may have opened its own page file. The path
            // tells them apart: with another file in e.Pages, the old file is deleted but the
            // engine's pages and printer are left alone. The file is closed before it is removed.
            if (e.Pages && e.Pages->chemin() == fichier) {
                e.Pages->ferme();
                e.Pages.reset();
                e.FichierPages.clear();
                if (!essai) LibereImprimante();
            }
            if (!fichier.isEmpty()) QFile::remove(fichier);
        });
    }
} // namespace

frmVisu::frmVisu()
    : Form(QStringLiteral("frmVisu"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Bouton.lie(&forms::Control::MouseMove,
        [this](int Index, int, int, double, double) { infoBull().Affiche(&Bouton(Index)); });
    // The bars do no drawing of their own: a change of value has placeImage read both bars again
    // and move the picture.
    VScroll.Change = [this] { placeImage(); };
    HScroll.Change = [this] { placeImage(); };
    PicVisu.MouseDown = [this](int bouton, int, double x, double y) {
        if (bouton == forms::vbLeftButton) debutSelection(x, y);
    };
    PicVisu.MouseMove = [this](int bouton, int, double x, double y) {
        if (bouton == forms::vbLeftButton && m_selectionEnCours) suiteSelection(x, y);
    };
    PicVisu.MouseUp = [this](int, int, double x, double y) { finSelection(x, y); };
    QorMsg.Message = [this](int message, long wParam, long lParam, long&) {
        if (message == qorctl::WM_MOUSEWHEEL) core::Molette(VScroll, wParam, lParam);
    };
    PicVisu.DblClick = [this] { Form_DblClick(); };
}

frmVisu::~frmVisu() = default;

void frmVisu::Construit()
{
    Caption(TitreImpression);
    ScaleMode(forms::vbPixels);
    KeyPreview(true);
    Move(0, 0, 900 * 15, 680 * 15);
    panHaut.Move(0, 0, 900, HauteurPanneau);
    panHaut.BevelOuter(2);
    // Inside the panel, positions are in twips.
    constexpr int T = forms::Screen::TwipsPerPixelX;
    // x runs in pixels and is turned into twips when a button is placed. Buttons advance by 32:
    // number 3 is at 102, which leaves x at 134; number 4 adds 24 and 60 and stands at 218, the
    // page label filling 136 to 196 between them.
    int x = 6;
    for (int i = 0; i < 14; ++i) {
        qorctl::StdBout& b = Bouton.cree(i);
        b.Container(panHaut);
        if (Boutons[i].image) b.Image(Boutons[i].image);
        b.Caption(QString::fromUtf8(Boutons[i].legende));
        b.Tag(QString::fromUtf8(Boutons[i].bulle));
        b.ToolTipText(QString::fromUtf8(Boutons[i].bulle));
        b.TabStop(false);
        // The groups: navigation, zoom, close, print and clipboard, document.
        if (i == 4 || i == 6 || i == 7 || i == 10) x += 24;
        if (i == 4) x += 60; // room for the page label
        b.Move(x * T, 7 * T, TailleBouton * T, TailleBouton * T);
        x += TailleBouton + 2;
        if (i == 5) x += 50; // room for the zoom label
    }
    forms::Label& zoom = label.cree(0);
    zoom.Container(panHaut);
    zoom.Caption(QStringLiteral("100%"));
    zoom.Move(Bouton(5).Left() + (TailleBouton + 4) * T, 14 * T, 46 * T, 18 * T);
    forms::Label& pages = label.cree(1);
    pages.Container(panHaut);
    pages.Caption(QStringLiteral("1/1"));
    pages.Move(Bouton(3).Left() + (TailleBouton + 4) * T, 14 * T, 60 * T, 18 * T);
    forms::Label& imprimer = label.cree(2);
    imprimer.Container(panHaut);
    imprimer.Caption(QStringLiteral("Imprimer"));
    imprimer.Move(Bouton(7).Left(), 0, 70 * T, 8 * T);
    imprimer.Visible(false);
    forms::Label& presse = label.cree(3);
    presse.Container(panHaut);
    presse.Caption(QStringLiteral("Presse-papiers"));
    presse.Move(Bouton(8).Left(), 0, 90 * T, 8 * T);
    presse.Visible(false);
    PicVisu.ScaleMode(forms::vbPixels);
    PicVisu.Move(0, HauteurPanneau + 3, 10, 10);
    PicVisu.BorderStyle(0);
    VScroll.Visible(false);
    HScroll.Visible(false);
    panBasDroite.Visible(false);
}

void frmVisu::Form_Load()
{
    const print::Etat& e = etat();
    // The document buttons need a way to produce the edition again, either by the engine or by the
    // owner of the job; produitAutreSortie uses the same two conditions. A trial job gets none of
    // them.
    const bool rejouer = (e.Travail.Proprietaire || e.EditionRejouable) && !e.Travail.Essai;
    for (int i : { 10, 11, 12 })
        Bouton(i).Visible(rejouer);
    // True until a job announces itself: code 1 in FROMQORIMPR sets it to false, code 4 back to
    // true.
    GenerationTerminee = true;
    BackColor(forms::couleurs::vbWhite);
    QorMsg.Surveille(PicVisu);
    QorMsg.AjouteMessage(qorctl::WM_MOUSEWHEEL);
}

void frmVisu::Form_Activate()
{
    infoBull().MenuhWnd(hWnd());
}

void frmVisu::Form_Deactivate()
{
    infoBull().MenuhWnd(0);
}

void frmVisu::Form_Resize()
{
    panHaut.Width(std::max(1.0, ScaleWidth()));
    // The zoom levels depend on the room in the window, so they are computed again. A resize that
    // comes while a page is being drawn is dropped, as a second AffichePage would start from the
    // borrowed engine state.
    if (PageCourante > 0 && !m_dansAffichage) AffichePage(true);
}

// Reads the line style from the engine's shared page state, not from the window: during a replay
// it is that of the block being drawn, afterwards that of the producer again.
void frmVisu::GetParamsBlocConfig(bool& style, long& fond, long& texte) const
{
    const EtatPage& p = etat().PageCourante;
    style = p.styleApplique;
    fond = p.couleurFondLigne;
    texte = p.couleurTexteLigne;
}

void frmVisu::FROMQORIMPR(int code)
{
    // A negative PageCourante marks a closed preview. Codes still sent by the job that is ending
    // are ignored, and code 1 alone starts the window again.
    if (PageCourante < 0 && code != 1) return;
    forms::Control::Occupation occupation(this);
    const print::Etat& e = etat();
    switch (code) {
    case 1:
        NbPages = 0;
        PageCourante = 0;
        PositionPage = 1;
        Caption(e.Travail.Titre.isEmpty() ? TitreImpression : e.Travail.Titre);
        GenerationTerminee = false;
        ActualiseBoutons();
        break;
    case 6:
        ++NbPages;
        // 0 means that the job has begun but no page is on show. The first page makes the window
        // visible; the following ones just raise the count and leave the user on the page being
        // read.
        if (PageCourante == 0) {
            // The print dialog that stood for the preview until its first page goes.
            etat().services().FermeStatut();
            PositionPage = 1;
            PageCourante = 1;
            // The scale remembered for this type of edition, as FinForm stored it. AffichePage
            // then passes it through ZoomAffiche with the levels of this page.
            Zoom = EchelleApercu(e.Travail.TypeEdition);
            Show();
            AffichePage(true);
        }
        // Refreshed before the events are handled, so that "Page suivante" already takes account
        // of the page just counted, and because the user may close the window during DoEvents.
        ActualiseBoutons();
        // One thread: the user browses, zooms or stops while the pages are produced.
        forms::DoEvents();
        break;
    case 4:
        GenerationTerminee = true;
        ActualiseBoutons();
        break;
    default:
        break;
    }
}

void frmVisu::ActualiseBoutons()
{
    if (!Loaded()) return;
    const BoutonsApercu b = EtatBoutonsApercu(PageCourante, NbPages, GenerationTerminee, Zoom, NiveauxZoom);
    // The computed states cover buttons 0 to 9. Numbers 10 to 12 are shown or hidden by Form_Load,
    // and 13 stays as it was built.
    for (int i = 0; i < 10; ++i)
        Bouton(i).Enabled(b.actif[i]);
    label(0).Caption(b.zoom);
    label(1).Caption(b.pages);
}

// Draws the page found at PositionPage into m_image and puts it on screen. `nouveauxNiveaux` is
// for a change of zoom or window size; turning a page keeps the levels. The early returns come
// before m_dansAffichage is set and before the engine's state is touched, so a page that cannot be
// read leaves the former picture in place.
void frmVisu::AffichePage(bool nouveauxNiveaux)
{
    print::Etat& e = etat();
    Selection = QRect();
    if (m_bande) m_bande->hide();
    if (!e.Pages) return;
    QFile f(e.Pages->chemin());
    if (!f.open(QIODevice::ReadOnly)) return;
    qint64 suivante = 0;
    QRect boite;
    QList<BlocPage> blocs;
    if (!FichierPages::lisPage(f, PositionPage, suivante, boite, blocs)) return;
    m_dansAffichage = true;
    const FormatPage format = e.Format;
    // The extent is counted from the origin of the page to the far edge of the box: a box starting
    // at 200 and 1000 wide gives 1200. The clamp keeps it between 1 and CoteMaximal.
    const double gx = std::clamp<double>(boite.left() + boite.width(), 1, CoteMaximal);
    const double gy = std::clamp<double>(boite.top() + boite.height(), 1, CoteMaximal);
    // Without a printer, or with one that gives no physical width, the extent of the blocks stands
    // for the paper, with ratios of 1 and no margins.
    const bool sansImprimante = !e.DCImpression || format.LargeurPhysique <= 0;
    const double rx = sansImprimante || format.RapportX <= 0 ? 1 : format.RapportX;
    const double ry = sansImprimante || format.RapportY <= 0 ? 1 : format.RapportY;
    const double pw = sansImprimante ? gx : format.LargeurPhysique;
    const double ph = sansImprimante ? gy : format.HauteurPhysique;
    if (nouveauxNiveaux || NiveauxZoom.isEmpty()) {
        MesuresApercu m;
        m.largeurDispo = ScaleWidth() - LargeurBarre - 6;
        m.hauteurDispo = ScaleHeight() - HauteurPanneau - 6;
        m.largeurPhysique = pw;
        m.hauteurPhysique = ph;
        m.rapportX = rx;
        m.plusGrandX = gx;
        m.plusGrandY = gy;
        m.margeGauche = sansImprimante ? 0 : format.MargeGaucheBlocs;
        m.margeHaut = sansImprimante ? 0 : format.MargeHautBlocs;
        NiveauxZoom = print::NiveauxZoom(m);
    }
    Zoom = ZoomAffiche(Zoom, NiveauxZoom);
    // The first level is the view of the whole page, which is drawn as a sheet with its shadow;
    // the other levels show the blocks alone.
    m_pleinePage = !NiveauxZoom.isEmpty() && Zoom == NiveauxZoom.first();
    // In the whole page view the horizontal scale is corrected by the two ratios: with Zoom 0.5,
    // rx 1 and ry 2, ZoomX is 0.25. Elsewhere both directions use the same scale.
    ZoomX = m_pleinePage ? Zoom * rx / ry : Zoom;

    // Picture sides are rounded and kept from 1 to CoteMaximal, so a tiny page still gives a valid
    // image: 0.3 becomes 1, 20000 becomes 16000.
    const auto cote = [](double v) { return std::clamp(static_cast<int>(std::lround(v)), 1, CoteMaximal); };
    QImage image;
    QPoint origine;
    if (m_pleinePage) {
        const int largeur = cote(pw * rx * ZoomX);
        const int hauteur = cote(ph * rx * Zoom);
        // Two pixels more each way hold the shadow. For a sheet of 400 by 600 the picture is 402
        // by 602: the black rectangle starts at 2,2, the white one at 0,0 covers it except for a
        // strip at the right and the bottom.
        image = QImage(largeur + 2, hauteur + 2, QImage::Format_RGB32);
        image.fill(forms::couleurQt(Gris));
        QPainter fond(&image);
        fond.fillRect(2, 2, largeur, hauteur, Qt::black); // the shadow
        fond.fillRect(0, 0, largeur, hauteur, Qt::white);
        fond.setPen(Qt::black);
        fond.drawRect(0, 0, largeur - 1, hauteur - 1);
        // The blocks are shifted on the sheet by the printer's offsets, scaled like the sheet
        // itself.
        if (!sansImprimante)
            origine = QPoint(static_cast<int>(format.DecalageGauche * rx * ZoomX),
                static_cast<int>(format.DecalageHaut * rx * Zoom));
    } else {
        const double mg = sansImprimante ? 0 : format.MargeGaucheBlocs;
        const double mh = sansImprimante ? 0 : format.MargeHautBlocs;
        // The margins are cut off the picture: an extent of 1200 with a margin of 200 at zoom 0.5
        // is 500 pixels wide. FixeMarges below sets the margins to zero for the replay, to agree
        // with this origin.
        image = QImage(cote((gx - mg) * ZoomX), cote((gy - mh) * Zoom), QImage::Format_RGB32);
        image.fill(Qt::white);
    }
    {
        // Qt allows one active painter on an image. `fond` has ended with its branch, and this one
        // ends with the block, before the image is handed to m_image.
        QPainter peintre(&image);
        peintre.translate(origine);
        SurfacePeintre surface(peintre, image);
        // The engine's page state and output scales are the producer's: kept and put back.
        const EtatPage page = e.PageCourante;
        const float ex = e.EchelleSortieX;
        const float ey = e.EchelleSortieY;
        const int fx = e.FacteurX;
        const int fy = e.FacteurY;
        const QString sortie = e.Travail.ModeSortie;
        EtatPage& p = e.PageCourante;
        // The replay starts as on a fresh page, at the top left and with its own surface, whatever
        // point the producer has reached in its page.
        p.surface = &surface;
        p.positionY = 0;
        p.colonneX = 0;
        p.rejeu = false;
        p.styleEnregistre = false;
        p.basDifferes = false;
        e.EchelleSortieX = static_cast<float>(ZoomX);
        e.EchelleSortieY = static_cast<float>(Zoom);
        e.FacteurX = e.FacteurY = 1;
        // The blocks are replayed as a screen output; the output of the job is put back below.
        e.Travail.ModeSortie = QStringLiteral("E");
        if (!m_pleinePage) FixeMarges(0, 0, 0, 0);
        // Once the edition is produced its number of pages is known.
        e.NombrePages = GenerationTerminee ? NbPages : 0;
        RejouePage(f, PositionPage, suivante);
        // 0 stands for a number of pages not known yet, the state in which the producer goes on.
        e.NombrePages = 0;
        // FixeMarges may have altered the format, so the copy taken at the start of the method is
        // put back whole.
        e.Format = format;
        e.Travail.ModeSortie = sortie;
        e.FacteurX = fx;
        e.FacteurY = fy;
        e.EchelleSortieX = ex;
        e.EchelleSortieY = ey;
        // This must come before the end of the block: p.surface points to the local surface, which
        // is destroyed there, and the engine would go on with a dangling pointer.
        e.PageCourante = page;
    }
    m_image = image;
    // Hidden while its content, size and place change, so that no half-placed picture is seen.
    PicVisu.Visible(false);
    PicVisu.Picture(QPixmap::fromImage(m_image));
    PicVisu.Width(m_image.width());
    PicVisu.Height(m_image.height());
    // A new picture is shown from its top left corner. The guard stops placeImage from running on
    // each of the two resets; it is called once afterwards.
    m_guardeBarres = true;
    VScroll.Value(0);
    HScroll.Value(0);
    m_guardeBarres = false;
    placeImage();
    PicVisu.Visible(true);
    BackColor(m_pleinePage ? Gris : forms::couleurs::vbWhite);
    m_dansAffichage = false;
}

// Decides which bars the picture needs, sets their ranges, then places the picture from their
// values. It is also the bars' Change handler, so m_guardeBarres drops the calls that its own
// settings raise.
void frmVisu::placeImage()
{
    if (m_guardeBarres || m_image.isNull()) return;
    const int largeur = static_cast<int>(ScaleWidth());
    const int hauteur = static_cast<int>(ScaleHeight()) - HauteurPanneau;
    bool h = m_image.width() > largeur;
    bool v = m_image.height() > hauteur;
    // Each bar shown takes its room from the other direction.
    if (h && !v) v = m_image.height() > hauteur - LargeurBarre;
    // In an area of 900 by 636, a picture 890 wide and 700 high needs the vertical bar; 883 pixels
    // are then left across, so the horizontal bar is needed too.
    if (v && !h) h = m_image.width() > largeur - LargeurBarre;
    const int visibleL = largeur - (v ? LargeurBarre : 0);
    const int visibleH = hauteur - (h ? LargeurBarre : 0);
    m_guardeBarres = true;
    HScroll.Visible(h);
    VScroll.Visible(v);
    panBasDroite.Visible(h && v);
    if (h) {
        HScroll.Move(0, HauteurPanneau + visibleH, visibleL, LargeurBarre);
        HScroll.Max(std::min(32767, m_image.width() - visibleL + 3));
        HScroll.LargeChange(std::max(1, visibleL / 2));
        HScroll.SmallChange(20);
    } else
        HScroll.ValeurMuette(0);
    if (v) {
        VScroll.Move(visibleL, HauteurPanneau, LargeurBarre, visibleH);
        // The 3 makes up for the gap under the panel. A picture 1000 high in 636 visible pixels
        // gives a maximum of 367: its top goes to 44 + 3 - 367 = -320, its bottom to 680, which is
        // the lower edge of the area. The range stops at 32767.
        VScroll.Max(std::min(32767, m_image.height() - visibleH + 3));
        VScroll.LargeChange(std::max(1, visibleH / 2));
        VScroll.SmallChange(20);
    } else
        VScroll.ValeurMuette(0);
    if (h && v) panBasDroite.Move(visibleL, HauteurPanneau + visibleH, LargeurBarre, LargeurBarre);
    m_guardeBarres = false;
    // Without a horizontal bar the picture is centred across. Downwards only the whole page view
    // is centred; the other levels start just under the panel.
    const int gauche = h ? -HScroll.Value() : std::max(0, (visibleL - m_image.width()) / 2);
    const int haut = HauteurPanneau + 3
        + (v ? -VScroll.Value() : (m_pleinePage ? std::max(0, (visibleH - 3 - m_image.height()) / 2) : 0));
    PicVisu.Move(gauche, haut);
    // A picture scrolled up has its top above the lower edge of the panel, so the panel is brought
    // back over it.
    panHaut.ZOrder(0);
}

// A page is identified by its position in the page file, where the first page is at 1; the number
// serves the label and the buttons. The two must be given together and agree. Asking for the page
// already on show does nothing.
void frmVisu::changePage(qint64 position, int page)
{
    if (position == PositionPage) return;
    PositionPage = position;
    PageCourante = page;
    AffichePage(false);
}

// Cases that leave by `break` end with a refresh of the buttons. Those that close the preview, or
// may do so, return at once instead.
void frmVisu::Bouton_Click(int Index)
{
    print::Etat& e = etat();
    switch (Index) {
    case 0:
        changePage(1, 1);
        break;
    case 1: {
        if (PageCourante <= 1 || !e.Pages) {
            core::ecran().Bip();
            return;
        }
        QFile f(e.Pages->chemin());
        qint64 precedente = 0, suivante = 0;
        // A page header holds the positions of its two neighbours, so going back needs no search.
        // A position of 0 means there is none, and the page on show stays.
        if (f.open(QIODevice::ReadOnly) && LisEntetePage(f, PositionPage, precedente, suivante)
            && precedente > 0)
            changePage(precedente, PageCourante - 1);
        break;
    }
    case 2: {
        if (PageCourante >= NbPages || !e.Pages) {
            core::ecran().Bip();
            return;
        }
        QFile f(e.Pages->chemin());
        qint64 precedente = 0, suivante = 0;
        if (f.open(QIODevice::ReadOnly) && LisEntetePage(f, PositionPage, precedente, suivante)
            && suivante > 0)
            changePage(suivante, PageCourante + 1);
        break;
    }
    case 3: {
        // The last page is known once the generation is over. It is reached by following the
        // headers from page 1, two steps for three pages; if the chain stops early, the page
        // reached is shown under its own number.
        if (!GenerationTerminee || !e.Pages) return;
        QFile f(e.Pages->chemin());
        if (!f.open(QIODevice::ReadOnly)) return;
        qint64 position = 1;
        int page = 1;
        qint64 precedente = 0, suivante = 0;
        while (page < NbPages && LisEntetePage(f, position, precedente, suivante) && suivante > 0) {
            position = suivante;
            ++page;
        }
        changePage(position, page);
        break;
    }
    case 4:
    case 5: {
        const double z = Index == 4 ? NiveauInferieur(Zoom, NiveauxZoom) : NiveauSuperieur(Zoom, NiveauxZoom);
        // The level functions give back the same zoom at either end of the list, and there is then
        // nothing to redraw.
        if (z == Zoom) return;
        // ZoomMemorise keeps the last zoom chosen with these two buttons, which ZoomPleinePage
        // receives when button 9 is pressed.
        Zoom = ZoomMemorise = z;
        AffichePage(true);
        break;
    }
    case 6:
        FinForm();
        return;
    case 7:
        imprimePageCourante();
        break;
    case 8:
        copiePressePapiers();
        break;
    case 9:
        Zoom = ZoomPleinePage(Zoom, ZoomMemorise, NiveauxZoom);
        AffichePage(true);
        break;
    case 10:
    case 11:
        documentEntier(Index);
        return;
    case 12:
        menuExport();
        return;
    case 13:
        core::OuvreFenetre(this, forms::Instance<frmImprimante>(), nullptr, core::ModeModal);
        break;
    default:
        return;
    }
    ActualiseBoutons();
}

// Prints the page on show by replaying it from the page file on the printer's surface, without
// producing the edition again. The output settings of the job are changed for this one page, and
// remetSortie puts them back on success as on failure.
void frmVisu::imprimePageCourante()
{
    if (!GenerationTerminee) {
        core::MsgBoite(
            QStringLiteral(
                "!#Impression de la page impossible@tant que toutes les pages n'ont pas été générées."),
            TitreImpression);
        return;
    }
    if (core::MsgBoite(QStringLiteral("?#Confirmez l'impression de la page courante."), TitreImpression,
            QStringLiteral("&Oui;+-&Non"))
        != 1)
        return;
    print::Etat& e = etat();
    const auto echec = [&] {
        core::MsgBoite(QStringLiteral("!#L'imprimante n'a pu être initialisée..."), TitreImpression);
    };
    if (!e.DCImpression || !e.Pages) {
        echec();
        return;
    }
    // On the program's own PDF printer the page goes into a file the user names.
    QString fichierPdf;
    if (ImprimanteCouranteEstPdfDuProgramme()) {
        fichierPdf = FichierPdfPropose(e.Travail.Titre, QDate::currentDate());
        // Asked before any setting is changed, so giving up here needs nothing put back.
        if (!e.services().DemandeFichierPDF(fichierPdf, QStringLiteral("Enregistrer l'édition sous"))) return;
    }
    const QString sortie = e.Travail.ModeSortie;
    const QString fichierAvant = e.Travail.FichierPDF;
    const bool pdfAvant = e.SortiePDF;
    // A PDF file that cannot be written is said by the engine, which marks the output failed.
    const bool echecAvant = std::exchange(e.EchecSortie, false);
    const auto remetSortie = [&] {
        e.Travail.ModeSortie = sortie;
        e.Travail.FichierPDF = fichierAvant;
        e.SortiePDF = pdfAvant;
        e.EchecSortie = echecAvant;
    };
    e.Travail.ModeSortie = QStringLiteral("I");
    if (!fichierPdf.isEmpty()) {
        e.Travail.FichierPDF = fichierPdf;
        e.SortiePDF = true;
    }
    // The page is begun only if the document could be opened. On a failure DocumentOuvert tells
    // which of the two went wrong, and an open document is closed.
    if (DebutDocument() < 0 || !e.DCImpression->debutPage()) {
        if (e.DocumentOuvert) FermeDocument();
        // Read before remetSortie, which overwrites the mark with its earlier value. A failure
        // that the engine has already reported is not announced a second time.
        const bool dit = e.EchecSortie;
        remetSortie();
        if (!dit) echec();
        return;
    }
    QFile f(e.Pages->chemin());
    if (SurfaceBloc* s = e.DCImpression->surface(); s && f.open(QIODevice::ReadOnly)) {
        const EtatPage page = e.PageCourante;
        const float ex = e.EchelleSortieX;
        const float ey = e.EchelleSortieY;
        EtatPage& p = e.PageCourante;
        p.surface = s;
        p.positionY = 0;
        p.colonneX = 0;
        p.rejeu = false;
        p.styleEnregistre = false;
        p.basDifferes = false;
        // The output scale is the inverse of the printer's ratio: a RapportX of 0.5 gives 2. A
        // ratio that is missing or not positive gives 1.
        e.EchelleSortieX = e.Format.RapportX > 0 ? 1 / e.Format.RapportX : 1;
        e.EchelleSortieY = e.Format.RapportY > 0 ? 1 / e.Format.RapportY : 1;
        qint64 suivante = 0;
        // Once the edition is produced its number of pages is known.
        e.NombrePages = GenerationTerminee ? NbPages : 0;
        RejouePage(f, PositionPage, suivante);
        e.NombrePages = 0;
        e.EchelleSortieX = ex;
        e.EchelleSortieY = ey;
        // The saved state comes back before the page is finished, so the engine no longer refers
        // to the printer's surface.
        e.PageCourante = page;
    }
    // Outside the test above, so the page and the document begun earlier are ended even when there
    // was nothing to replay.
    e.DCImpression->finPage();
    FermeDocument();
    remetSortie();
}

void frmVisu::documentEntier(int Index)
{
    const QString quoi = Index == 10 ? QStringLiteral("l'impression") : QStringLiteral("la sauvegarde");
    if (core::MsgBoite(QStringLiteral("?#Confirmez-vous ") + quoi
                + QStringLiteral(" du document actuel ?@(Ceci nécessite de fermer l'aperçu écran.)"),
            TitreImpression, QStringLiteral("&Oui;+-&Non"))
        != 1)
        return;
    produitAutreSortie(Index == 10 ? QStringLiteral("I") : QStringLiteral("V"));
}

void frmVisu::menuExport()
{
    qorcmn::QorPopupMenu menu;
    menu.AddItem(QStringLiteral("Fichier PDF"), QStringLiteral("ID_PDF"), {}, false, true, QStringLiteral("IMG_PDF"));
    menu.AddItem(QStringLiteral("Fichier Texte"), QStringLiteral("ID_TEXT"), {}, false, true, QStringLiteral("IMG_TEXT"));
    // The spreadsheet is the desktop's program for workbooks, offered when there is one.
    menu.AddItem(QStringLiteral("Tableur"), QStringLiteral("ID_EXCEL"), {}, false, ApplicationInstallee(1));
    if (core::programme().ModeDebug) {
        menu.AddItem(QStringLiteral("-"));
        menu.AddItem(QStringLiteral("Fichier XML"), QStringLiteral("ID_XML"));
    }
    QWidget* bouton = Bouton(12).widget();
    // The menu opens under the lower left corner of its button.
    const QPoint p = bouton ? bouton->mapToGlobal(QPoint(0, bouton->height())) : QPoint();
    Exporte(menu.Execute(p.x(), p.y(), widget()));
}

// Takes the key chosen in the menu; one that it does not know, such as an empty one, gives mode -1
// and does nothing. The PDF branch comes before the test on the end of the generation, so a PDF
// can be asked for while pages are still being produced.
void frmVisu::Exporte(const QString& cle)
{
    print::Etat& e = etat();
    if (cle == QLatin1String("ID_PDF")) {
        QString fichier;
        // The file name is asked while the preview is still open, so a cancelled dialog leaves the
        // user where he was.
        if (!e.services().DemandeFichierPDF(fichier, QStringLiteral("Enregistrer l'édition sous"))) return;
        e.DernierFichierPDF = fichier;
        e.Travail.FichierPDF = fichier;
        produitAutreSortie(QStringLiteral("P"));
        return;
    }
    const int mode = cle == QLatin1String("ID_TEXT") ? ExportTexte
        : cle == QLatin1String("ID_EXCEL")            ? ExportTableur
        : cle == QLatin1String("ID_XML")              ? ExportXml
                                                      : -1;
    if (mode < 0) return;
    if (!GenerationTerminee) {
        const bool texte = mode == ExportTexte;
        core::MsgBoite(QStringLiteral("!#La génération de l'édition n'est pas terminée.@Veuillez patienter jusqu'à ce que "
                                      "l'édition arrive à son terme avant de procéder à l'export au format ")
                + (texte ? QStringLiteral("Texte.") : QStringLiteral("Excel®.")),
            texte ? QStringLiteral("Export Texte") : QStringLiteral("Export Excel®"));
        return;
    }
    // Called before the preview closes: if the export cannot begin, the window and its pages
    // remain.
    if (!DebutExportEdition(mode)) return;
    produitAutreSortie(QStringLiteral("X"));
}

// Closes the preview and has the edition produced again for another output: "I" for printing, "V"
// for saving, "P" for PDF, "X" for an export. The job is copied first, and the delayed action
// holds this copy and no pointer to the window, which is unloaded by the time it runs.
void frmVisu::produitAutreSortie(const QString& genre)
{
    print::Etat& e = etat();
    TravailImpression travail = e.Travail;
    const bool rejouable = e.EditionRejouable;
    FinForm();
    PageCourante = -1;
    // With no job running, FinForm has already released the page file and the printer through
    // liberePreview, and the new output starts at once. Otherwise it waits until the stopped job
    // has left the engine.
    apresFinImpression([travail, rejouable, genre]() mutable {
        // A replayable edition is run again by the engine itself with the new output mode.
        // Otherwise the owner of the job is told the output wanted and must produce it.
        if (rejouable) {
            travail.ModeSortie = genre;
            moteurImpression().ImprimeEdition(travail);
        } else if (travail.Proprietaire) {
            int code = ProduitAutreSortie;
            QList<vb::Variant> args { vb::Variant(genre) };
            travail.Proprietaire->FROMQORIMPR(code, args);
        }
        ArreteImpression();
    });
}

void frmVisu::copiePressePapiers()
{
    if (m_image.isNull()) return;
    // The outline is left out of the copy. A plain click gives a selection of one pixel, which
    // becomes empty once trimmed, so the visible part is copied as if nothing were selected.
    QRect zone = Selection.normalized().adjusted(1, 1, -1, -1);
    if (Selection.isNull() || zone.isEmpty()) {
        // The visible part of the picture.
        const QPoint haut = PicVisu.widget()->mapFrom(widget(), QPoint(0, HauteurPanneau));
        // `haut` is the point of the picture under the lower edge of the panel: scrolled down by
        // 200, the picture has its top at -153 and y is 197. A negative value means that the
        // picture starts further in, hence the 0.
        zone = QRect(std::max(0, haut.x()), std::max(0, haut.y()), static_cast<int>(ScaleWidth()),
            static_cast<int>(ScaleHeight()) - HauteurPanneau);
    }
    // The rectangle above has the size of the window and may go past the picture, so it is cut to
    // it before the copy.
    zone = zone.intersected(m_image.rect());
    if (!zone.isEmpty()) QGuiApplication::clipboard()->setImage(m_image.copy(zone));
    Selection = QRect();
    if (m_bande) m_bande->hide();
}

void frmVisu::debutSelection(double x, double y)
{
    if (m_image.isNull() || !PicVisu.widget()) return;
    const QPoint point(std::clamp(static_cast<int>(x), 0, m_image.width() - 1),
        std::clamp(static_cast<int>(y), 0, m_image.height() - 1));
    // The band is created at the first selection as a child of the picture, used again for the
    // next ones and deleted by Form_Unload.
    if (!m_bande) m_bande = new QRubberBand(QRubberBand::Rectangle, PicVisu.widget());
    m_origine = point;
    Selection = QRect(point, point);
    m_bande->setGeometry(Selection);
    m_bande->show();
    m_selectionEnCours = true;
    // The cursor stays on the picture while the button is down.
    forms::ConfineSouris(
        PicVisu.widget(), QRect(QPoint(0, 0), m_image.size()).intersected(PicVisu.widget()->rect()));
}

void frmVisu::suiteSelection(double x, double y)
{
    // The rectangle stays on the picture, as the cursor is kept on it while the button is down.
    const QPoint point(std::clamp(static_cast<int>(x), 0, m_image.width() - 1),
        std::clamp(static_cast<int>(y), 0, m_image.height() - 1));
    // The origin stays where the button was pressed. Dragging up or to the left would give a
    // negative size, which normalized() turns round.
    Selection = QRect(m_origine, point).normalized();
    if (m_bande) m_bande->setGeometry(Selection);
}

void frmVisu::finSelection(double x, double y)
{
    // The picture and the window both call this when a button comes up; without a selection in
    // progress there is nothing to finish or release.
    if (!m_selectionEnCours) return;
    suiteSelection(x, y);
    m_selectionEnCours = false;
    forms::LibereSouris();
}

// Around the page, the press starts the selection from the nearest point of the picture, the
// cursor brought onto it; the window keeps the mouse until the button is up.
void frmVisu::Form_MouseDown(int Button, int, double X, double Y)
{
    if (Button != forms::vbLeftButton || m_image.isNull() || !PicVisu.Visible() || Y < HauteurPanneau) return;
    // Window coordinates are brought to the nearest pixel of the picture: with its left edge at
    // 200, a press at 150 gives -50, hence 0. The inner maximum keeps the upper bound from falling
    // below the lower one, which std::clamp requires.
    const double x = std::clamp(
        X - PicVisu.Left(), 0.0, std::max(0.0, std::min(PicVisu.Width(), 1.0 * m_image.width()) - 1));
    const double y = std::clamp(
        Y - PicVisu.Top(), 0.0, std::max(0.0, std::min(PicVisu.Height(), 1.0 * m_image.height()) - 1));
    if (QWidget* w = PicVisu.widget()) {
        const QPoint ecran = w->mapToGlobal(QPoint(static_cast<int>(x), static_cast<int>(y)));
        forms::SetCursorPos(ecran.x(), ecran.y());
    }
    debutSelection(x, y);
}

void frmVisu::Form_MouseMove(int Button, int, double X, double Y)
{
    // The selection works in the picture's coordinates, so its position is taken off those of the
    // window.
    if (Button == forms::vbLeftButton && m_selectionEnCours)
        suiteSelection(X - PicVisu.Left(), Y - PicVisu.Top());
}

void frmVisu::Form_MouseUp(int, int, double X, double Y)
{
    finSelection(X - PicVisu.Left(), Y - PicVisu.Top());
}

void frmVisu::Form_KeyDown(int& KeyCode, int Shift)
{
    // Does what a click on the button would do, so a key obeys the same hidden and disabled
    // states. The key is consumed even when the button cannot act.
    const auto presse = [&](int i) {
        if (Bouton(i).Visible() && Bouton(i).Enabled()) Bouton_Click(i);
        KeyCode = 0;
    };
    // Moves a bar by its LargeChange, half the visible length, within its range. False means that
    // the bar is hidden and the key untouched, which lets the caller use it otherwise.
    const auto defile = [&](forms::ScrollBar& b, int sens) {
        if (!b.Visible()) return false;
        b.Value(std::clamp(b.Value() + sens * b.LargeChange(), b.Min(), b.Max()));
        KeyCode = 0;
        return true;
    };
    switch (KeyCode) {
    case forms::vbKeyHome:
        presse(0);
        break;
    case forms::vbKeyPageUp:
        presse(1);
        break;
    case forms::vbKeyPageDown:
        presse(2);
        break;
    case forms::vbKeyEnd:
        presse(3);
        break;
    case forms::vbKeyUp:
        // Up and Down scroll while there is a vertical bar, even at its end; they turn the pages
        // when the picture fits in height.
        if (!defile(VScroll, -1)) presse(1);
        break;
    case forms::vbKeyDown:
        if (!defile(VScroll, 1)) presse(2);
        break;
    case forms::vbKeyLeft:
        // The answer is ignored: Left and Right do not turn pages, and without a horizontal bar
        // the key goes on unconsumed.
        defile(HScroll, -1);
        break;
    case forms::vbKeyRight:
        defile(HScroll, 1);
        break;
    case forms::vbKeySubtract:
    case 189: // "-" of the main keyboard
        presse(4);
        break;
    case forms::vbKeyAdd:
    case 187: // "+" of the main keyboard
        presse(5);
        break;
    case forms::vbKeyEscape:
        if (Shift == 0) {
            KeyCode = 0;
            FinForm();
        }
        break;
    default:
        break;
    }
}

void frmVisu::Form_DblClick()
{
    if (etat().Travail.FermeParDoubleClic) FinForm();
}

// The order counts: the job is stopped first, then the zoom is remembered while PageCourante still
// tells that a page was shown, as unloading sets it to -1. A preview closed before its first page
// leaves the remembered scale alone.
void frmVisu::FinForm()
{
    print::Etat& e = etat();
    if (e.ImpressionEnCours) ArreteImpression();
    if (PageCourante > 0) MemoriseEchelleApercu(e.Travail.TypeEdition, Zoom);
    forms::Unload(*this);
}

void frmVisu::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    (void)Cancel;
    (void)UnloadMode;
    // Closed from the title bar or by the company's close: the job stops as by Escape.
    if (etat().ImpressionEnCours && etat().Travail.ModeSortie == QLatin1String("E")) ArreteImpression();
}

void frmVisu::Form_Unload(int& Cancel)
{
    (void)Cancel;
    print::Etat& e = etat();
    QorMsg.VideMessages();
    QorMsg.hWnd(0);
    forms::LibereSouris();
    infoBull().MenuhWnd(0);
    if (!GenerationTerminee && e.ImpressionEnCours) ArreteImpression();
    // From here FROMQORIMPR ignores the codes of a job that is still ending.
    PageCourante = -1;
    NiveauxZoom.clear();
    m_image = QImage();
    delete m_bande;
    // The path is passed on and not the page file object, because the release may be put off until
    // the job has ended and another file may be in e.Pages by then.
    liberePreview(e.Pages ? e.Pages->chemin() : QString(), e.Travail.Essai);
}

// Searches the forms already loaded and creates none, so a late code from the engine does not
// bring back a closed preview. Null when there is none.
frmVisu* ApercuOuvert()
{
    for (forms::Form* f : forms::Forms())
        if (auto* v = dynamic_cast<frmVisu*>(f)) return v;
    return nullptr;
}

void ApercuImpression(int code)
{
    print::Etat& e = etat();
    if (code == ExemplaireDebute) {
        // A new page file for the job's pages.
        const QString chemin = NouveauFichierTemporaire(QStringLiteral("ED"), QStringLiteral("tmp"));
        // The former page file is let go before the new one is opened. If no temporary name could
        // be had, e.Pages stays null and AffichePage returns without drawing.
        e.Pages.reset();
        if (!chemin.isEmpty()) {
            e.Pages = std::make_unique<FichierPages>(chemin);
            e.FichierPages = chemin;
        }
        frmVisu& visu = forms::Instance<frmVisu>();
        // Loaded here but not shown: the window appears with the first page, in FROMQORIMPR.
        forms::Load(visu);
        visu.FROMQORIMPR(code);
        return;
    }
    if (frmVisu* visu = ApercuOuvert()) visu->FROMQORIMPR(code);
}

void ServicesImpressionFenetres::Apercu(int code)
{
    ApercuImpression(code);
}

} // namespace print
