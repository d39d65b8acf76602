/*
 * Prints the VAT return and its attached documents by drawing on a print engine device. A job
 * object owns the document and page state: debut opens it, nouvellePage and surface begin pages as
 * the drawing needs them, and termine or fin closes it; a job left open by an exception is dropped
 * on destruction. Return pages are drawn from the live window, whose control positions are scaled
 * from screen pixels to device units and whose print-only cells are filled in just before being
 * drawn. Attached documents are picture files found under the library's folder. Printing never
 * makes the return final: PrintTVA only answers whether it should be, and RendDefinitive does it
 * as a separate call after the job has ended.
 */
#include "vatreturn/fenetres/impressiontva.h"

#include "core/msgboite.h"
#include "platform/win/chemins.h"
#include "print/etat.h"
#include "print/imprimante.h"
#include "print/rendu.h"
#include "vatreturn/calcultva.h"
#include "vatreturn/edition.h"
#include "vatreturn/fenetres/cellules.h"
#include "vatreturn/fenetres/interfacetva.h"
#include "vatreturn/itemrubrique.h"
#include "vatreturn/rapport.h"
#include "vatreturn/valeurs.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <cmath>
#include <dlfcn.h>

namespace vatreturn {

namespace {
    // Twips in one screen pixel at 96 dots per inch: 1440 / 96.
    constexpr int kTwips = 15;
    constexpr int kBord = 10; // the page panel's border around its picture
    // The page pictures go to the device at twice their screen size: sharp enough on paper, and
    // a few megabytes rather than the hundred a picture at the device's resolution would take.
    constexpr int kFinesseImage = 2;
    // Largest picture file read for the letter and form 3516.
    constexpr qint64 kTailleMaxImage = 64LL * 1024 * 1024;

    // Holds the folder given to FixeDossierBibliotheque; while it is empty, DossierBibliotheque
    // works the folder out itself. It returns a reference because the setter assigns through it.
    QString& dossierFixe()
    {
        static QString dossier;
        return dossier;
    }

    // Returns its own address, so that dladdr finds the module this code was linked into, which
    // need not be the main executable.
    void* adresseDeLaBibliotheque()
    {
        return reinterpret_cast<void*>(&adresseDeLaBibliotheque);
    }

    // The default argument takes the line of the caller, not of this template, so each report
    // points at the function that opened the operation. What the body returns is passed through,
    // which PrintTVA relies on for its answer.
    template <class F> decltype(auto) operation(const char* nom, F&& corps, int ligne = __builtin_LINE())
    {
        return rapport::Operation(rapport::UniteInterface, nom, ligne, std::forward<F>(corps));
    }

    // Drops the fraction: 100 twips give 6 pixels, not 7.
    int pixels(double twips)
    {
        return static_cast<int>(twips / kTwips);
    }

    // Turns points into device units: 12 points at 600 per inch give 12 * 600 / 72 = 100, stored
    // as -100. A negative height follows the Windows font convention, where it measures the
    // characters without the extra leading of the line.
    print::DescriptionFonte fonte(const QString& nom, double points, int pointsParPouceY, bool gras = false)
    {
        print::DescriptionFonte f;
        f.nom = print::FaceConnue(nom);
        f.hauteur = -static_cast<int>(std::lround(points * pointsParPouceY / 72.0));
        f.graisse = gras ? 700 : 400;
        return f;
    }

    // The page picture as the device receives it, made once for each edition and page: the same
    // bytes for every print of the process.
    QByteArray imagePng(int page)
    {
        // The key holds the edition's address, not its content, so an edition must stay at the
        // same place and unchanged for as long as the process prints. The table has no lock: calls
        // must not overlap between threads.
        static QHash<QPair<const Edition*, int>, QByteArray> faites;
        const QPair<const Edition*, int> cle(&EditionImprimee(), page);
        if (const auto trouvee = faites.constFind(cle); trouvee != faites.constEnd()) return *trouvee;
        const QSize taille = taillePage(EditionImprimee(), page) * kFinesseImage;
        QImage image(taille, QImage::Format_RGB32);
        image.fill(Qt::white);
        QSvgRenderer rendu(imagePage(EditionImprimee(), page));
        // A form drawing that cannot be read leaves the page white, and that white page is then
        // kept for later prints too.
        if (rendu.isValid()) {
            // The painter lives only in this block: it must be finished with the image before the
            // image is saved.
            QPainter p(&image);
            rendu.render(&p, QRectF(QPointF(0, 0), QSizeF(taille)));
        }
        QByteArray octets;
        QBuffer tampon(&octets);
        tampon.open(QIODevice::WriteOnly);
        image.save(&tampon, "PNG");
        faites.insert(cle, octets);
        return octets;
    }

    // The place of a control of a page on paper: from the picture's top-left corner, scaled.
    struct Place
    {
        // Device units; droite is the last column inside the control, not the one after it.
        int gauche, droite, haut;
    };
    // Removes the panel border before scaling. With r = 5, a control at Left 1500 and Width 3000
    // twips is 100 and 200 pixels, so gauche = (100 - 10) * 5 = 450 and droite = (100 + 200 - 10 -
    // 1) * 5 = 1445. decalageHaut is in screen pixels and raises the result, since it is
    // subtracted before scaling.
    Place place(const forms::Control& c, double r, int decalageHaut = 0)
    {
        const int left = pixels(c.Left());
        const int width = pixels(c.Width());
        const int top = pixels(c.Top());
        return { static_cast<int>((left - kBord) * r), static_cast<int>((left + width - kBord - 1) * r),
            static_cast<int>((top - kBord - decalageHaut) * r) };
    }
    // Between 450 and 1445, a text 95 wide starts at 450 + (995 - 95) / 2 = 900. A text wider than
    // its place starts left of it and overhangs on both sides.
    int centre(const Place& p, int largeur)
    {
        return p.gauche + (p.droite - p.gauche - largeur) / 2;
    }
} // namespace

// The job -----------------------------------------------------------------------------------------

TravailImpression::TravailImpression(print::Peripherique& peripherique)
    : m_peripherique(peripherique)
{
}

// The device is held by reference and must outlive the job, because it may still be called here.
TravailImpression::~TravailImpression()
{
    if (m_ouvert) m_peripherique.abandonne();
}

FichierPdfNonEcrit::FichierPdfNonEcrit(const QString& fichier)
    : Exception(QStringLiteral("Le document PDF n'a pu être écrit dans le fichier \"%1\"").arg(fichier))
    , m_fichier(fichier)
{
}

// The text is built again from the file name the exception carries; the exception's own message is
// not shown.
void SignaleFichierPdfNonEcrit(const FichierPdfNonEcrit& e, const QString& titre)
{
    core::MsgBoite(print::MessageFichierPdfNonEcrit(e.fichier()), titre);
}

void TravailImpression::debut(const QString& nomDocument, const QString& fichierSortie)
{
    // Kept as the user gave it, because error messages name this form and not the converted path.
    // It is set before the document opens so that a failure to open can already name it.
    m_fichier = fichierSortie;
    // The file box answers in the Windows form: written as it is, it would be a file of that
    // literal name in the current folder.
    const QString chemin = fichierSortie.isEmpty() ? QString() : win::cheminLinux(fichierSortie);
    if (!m_peripherique.debutDocument(nomDocument, chemin)) {
        if (!m_fichier.isEmpty()) throw FichierPdfNonEcrit(m_fichier);
        throw Exception(QStringLiteral("Impossible de commencer l'impression"));
    }
    // Set only once the device has accepted the document, so a failed start leaves nothing for the
    // destructor to drop.
    m_ouvert = true;
}

// Also fails when no job is open, since fin() then answers false: call it once per job.
void TravailImpression::termine(const QString& message)
{
    if (fin()) return;
    if (!m_fichier.isEmpty()) throw FichierPdfNonEcrit(m_fichier);
    throw Exception(message);
}

void TravailImpression::nouvellePage()
{
    if (m_pageOuverte && !m_pageUtilisee) {
        m_pageUtilisee = true;
        return;
    }
    if (m_pageOuverte) m_peripherique.finPage();
    // Cleared before the next page is tried: if debutPage fails, fin() must not end a page that
    // was never begun.
    m_pageOuverte = false;
    if (!m_peripherique.debutPage())
        throw Exception(QStringLiteral("Impossible de commencer une nouvelle page"));
    m_pageOuverte = true;
    m_pageUtilisee = true;
    ++m_pages;
}

// Begins a page by itself when none is open, which is how DebugPrintWithCode prints without
// calling nouvellePage. Asking for the surface counts as drawing, so the next nouvellePage moves
// to a new sheet.
print::SurfaceBloc& TravailImpression::surface()
{
    if (!m_pageOuverte) nouvellePage();
    m_pageUtilisee = true;
    print::SurfaceBloc* s = m_peripherique.surface();
    if (!s) throw Exception(QStringLiteral("Le périphérique d'impression ne dessine pas"));
    return *s;
}

bool TravailImpression::fin()
{
    if (!m_ouvert) return false;
    if (m_pageOuverte) m_peripherique.finPage();
    m_pageOuverte = false;
    // Cleared before the device ends the document, so a job that fails at this point is not also
    // abandoned by the destructor.
    m_ouvert = false;
    return m_peripherique.finDocument();
}

// Pictures ----------------------------------------------------------------------------------------

const Edition& EditionImprimee()
{
    return EditionCourante();
}

// Tries the folder set by hand, then the folder of the module holding this code, then the current
// folder if the module cannot be found.
QString DossierBibliotheque()
{
    if (!dossierFixe().isEmpty()) return dossierFixe();
    Dl_info info {};
    if (dladdr(adresseDeLaBibliotheque(), &info) != 0 && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QDir::currentPath();
}

void FixeDossierBibliotheque(const QString& dossier)
{
    dossierFixe() = dossier;
}

// The file name is appended directly, so the year folder has to end with a separator. A result
// such as .\A\B.jpg becomes A/B.jpg and is then placed under the library's folder; an absolute
// path would be kept and that folder ignored.
QString CheminImageTVA(const QString& dossier, const QString& fichier)
{
    QString relatif = EditionImprimee().dossierAnnee(dossier) + fichier;
    relatif.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (relatif.startsWith(QLatin1String("./"))) relatif.remove(0, 2);
    return QDir(DossierBibliotheque()).absoluteFilePath(relatif);
}

// The letters are laid out for the whole printable area, whatever the picture's width. Their
// curves are flattened into polygons because the surface takes outlines as lists of points.
void ImprimeSpecimen(TravailImpression& travail, const QString& texte)
{
    print::SurfaceBloc& surface = travail.surface();
    const print::MesuresPeripherique m = travail.peripherique().mesures();
    const QPainterPath chemin = CheminSpecimen(texte, m.largeurImprimable, m.hauteurImprimable);
    QList<QList<QPointF>> traces;
    for (const QPolygonF& p : chemin.toSubpathPolygons())
        traces << QList<QPointF>(p.begin(), p.end());
    surface.contour(traces, CouleurSpecimen, EpaisseurSpecimen);
}

MarqueDefinitive MarqueDefinitiveDe(TfrmInterfaceTVA& fenetre)
{
    MarqueDefinitive m;
    m.agrement = EditionImprimee().agrementFormulaire;
    // Skips four characters and takes up to fourteen: "FR00123456789" gives "123456789". A shorter
    // value gives what is left, possibly nothing, and PrintJPG then draws no identifier.
    if (TItemRubrique* tva = fenetre.CalculTVA().GetRubriqueByIdLong(QStringLiteral("CA3AAINTRACOMMUNAUTAIRE")))
        m.identifiant = tva->GetAsString().mid(4, 14);
    return m;
}

void PrintJPG(TravailImpression& travail, const QString& chemin, bool definitive, const MarqueDefinitive& marque)
{
    rapport::Operation(rapport::UniteImpression, "TfrmImpression::PrintJPG", __LINE__, [&] {
        // The page is begun before the file is looked at, so a missing picture still takes its own
        // sheet and the following documents keep their order.
        travail.nouvellePage();
        QFile fichier(chemin);
        // A missing or unopenable file does not stop the job; the page says so in its place. A
        // file that is too large or cannot be decoded does raise an exception.
        if (!QFileInfo(chemin).isFile() || !fichier.open(QIODevice::ReadOnly)) {
            ImprimeSpecimen(
                travail, QStringLiteral("FICHIER MANQUANT : ") + QDir::toNativeSeparators(chemin));
            return;
        }
        // Checked before reading, so that an oversized file is never loaded into memory.
        if (fichier.size() > kTailleMaxImage)
            throw Exception(QStringLiteral("L'image '%1' est trop grande pour être imprimée").arg(chemin));
        const QByteArray octets = fichier.readAll();
        // Decoded here only for its size; the surface receives the original bytes. Data that
        // cannot be decoded gives an empty size, and the test below also protects the division by
        // the height.
        const QSize taille = QImage::fromData(octets).size();
        if (taille.isEmpty()) throw Exception(QStringLiteral("L'image '%1' est illisible").arg(chemin));
        const int h = travail.peripherique().mesures().hauteurImprimable;
        // Keeps the proportions: a picture of 1240 x 1754 on a height of 3508 becomes 2480 wide.
        // The width is not limited to the printable width.
        const int w = static_cast<int>(taille.width() * (double(h) / taille.height()));
        print::SurfaceBloc& surface = travail.surface();
        surface.rectangle(QRect(0, 0, w, h), 0, 1, 0xFFFFFF, 0);
        surface.image(octets, QRect(0, 0, w, h));
        if (!definitive) return;
        surface.selectionne(
            fonte(QStringLiteral("Courier New"), 12, travail.peripherique().mesures().pointsParPouceY));
        surface.couleurTexte(0);
        const int xx = surface.mesure(QStringLiteral("XX")).width();
        const QRect page(0, 0, travail.peripherique().mesures().largeurImprimable, h);
        if (!marque.agrement.isEmpty()) surface.dessine(xx, 0, marque.agrement, 0, page);
        if (!marque.identifiant.isEmpty())
            surface.dessine(w - xx - surface.mesure(marque.identifiant).width(), 0, marque.identifiant, 0, page);
    });
}

// Draws on the page already open, over whatever is there, and begins one only if none is.
void ImprimeAdresse(TravailImpression& travail, const QStringList& lignes)
{
    print::SurfaceBloc& surface = travail.surface();
    surface.selectionne(fonte(QStringLiteral("Arial"), 10, travail.peripherique().mesures().pointsParPouceY));
    surface.couleurTexte(0);
    const QSize x = surface.mesure(QStringLiteral("X"));
    const int gauche = 4 * x.width();
    int y = 4 * x.height();
    const print::MesuresPeripherique m = travail.peripherique().mesures();
    const QRect page(0, 0, m.largeurImprimable, m.hauteurImprimable);
    for (const QString& ligne : lignes) {
        const QString texte = ligne.trimmed();
        // A blank line is skipped without moving down, so a missing address continuation leaves no
        // gap.
        if (texte.isEmpty()) continue;
        surface.dessine(gauche, y, texte, 0, page);
        y += surface.mesure(texte).height();
    }
}

// The order of the blocks is the order of the sheets: notice, letter, then form 3516. An edition
// with zero notice pages prints none, even when the notice is asked for.
void PrintDocumentsJoints(TravailImpression& travail, bool notice, bool lettre, bool imputation,
    const QStringList& adresse, bool definitive, const MarqueDefinitive& marque)
{
    const Edition& edition = EditionImprimee();
    if (notice)
        for (int i = 1; i <= edition.pagesNotice; ++i)
            PrintJPG(travail, CheminImageTVA(edition.dossierNotice, QStringLiteral("NOTCA3_%1.jpg").arg(i)),
                definitive, marque);
    if (lettre) {
        PrintJPG(travail, CheminImageTVA(edition.dossierLettre, QStringLiteral("ArretCA3.jpg")));
        // PrintJPG leaves its page open, so the address lands on the letter itself. Nothing may
        // begin a page between these two calls.
        ImprimeAdresse(travail, adresse);
    }
    if (imputation) {
        PrintJPG(travail, CheminImageTVA(edition.dossier3516, QStringLiteral("3516_1.jpg")));
        PrintJPG(travail, CheminImageTVA(edition.dossier3516, QStringLiteral("3516_2.jpg")));
    }
}

// The return's pages --------------------------------------------------------------------------------

bool PrintTVA(TfrmInterfaceTVA& fenetre, TravailImpression& travail, bool document, bool definitive)
{
    return operation("TfrmInterfaceTVA::PrintTVA", [&] {
        // A single page is always printed as not definitive, whatever the caller asked, and never
        // makes the return final.
        if (!document) {
            travail.nouvellePage();
            PrintPageTVA(fenetre, travail, fenetre.PageActive(), false);
            return false;
        }
        for (int i = 1; i <= fenetre.NbPages(); ++i) {
            travail.nouvellePage();
            PrintPageTVA(fenetre, travail, i, definitive);
        }
        // Zero means the return is not final yet. Reprinting one that is already final answers
        // false, so the caller does not finalise it a second time.
        return definitive
            && fenetre.CalculTVA().GetRubriqueByIdLong(QStringLiteral("CA3AADEFINITIVE"))->GetAsDouble() == 0;
    });
}

// To be called only after the job has ended without failure. The missing rubric is checked first,
// so that failure leaves both the return and the window unchanged.
void RendDefinitive(TfrmInterfaceTVA& fenetre)
{
    operation("TfrmInterfaceTVA::PrintTVA", [&] {
        TItemRubrique* r = fenetre.CalculTVA().GetRubriqueByIdLong(QStringLiteral("CA3AADEFINITIVE"));
        if (!r) throw Exception(QStringLiteral("La rubrique CA3AADEFINITIVE est absente des définitions"));
        r->SetValeur(1.0);
        if (forms::Panel* p = fenetre.GetPanelByPage(fenetre.PageActive())) p->Enabled(false);
        fenetre.LabDefinitive.Visible(true);
    });
}

// Works in layers: form picture, specimen mark, then cell texts on top. It also writes into the
// window's own print-only cells, so these keep the texts of the last print. With codes, bound
// cells show their rubric's code instead of their value.
void PrintPageTVA(TfrmInterfaceTVA& fenetre, TravailImpression& travail, int n, bool definitive, bool codes)
{
    operation("TfrmInterfaceTVA::PrintPageTVA", [&] {
        forms::Image* image = fenetre.GetImageByPage(n);
        forms::Panel* panneau = fenetre.GetPanelByPage(n);
        // Draws nothing when the window lacks this page; a sheet already begun by PrintTVA then
        // stays blank.
        if (!image || !panneau) return;
        const Edition& edition = EditionImprimee();
        // Without approval numbers no page is an approved one, definitive or not.
        const bool agree = definitive && !edition.agrementFormulaire.isEmpty();
        const print::MesuresPeripherique m = travail.peripherique().mesures();
        const int H = m.hauteurImprimable;
        const QSize taille = taillePage(edition, n);
        // Device units per screen pixel: a picture 1100 high on a printable height of 6600 gives
        // 6. It uses the unscaled picture size because control positions are in screen pixels;
        // kFinesseImage only affects the sharpness of the picture.
        const double r = double(H) / taille.height();
        print::SurfaceBloc& surface = travail.surface();
        surface.image(imagePng(n), QRect(0, 0, static_cast<int>(taille.width() * r), H));
        if (!agree) ImprimeSpecimen(travail, QStringLiteral("EDITION NON AGRÉÉE"));

        // The print-only cells hold texts, whatever kind the window gave them.
        const auto celluleImprimee = [&](const QString& nom) {
            TCrossEdit* c = fenetre.Cellule(nom);
            if (c && c->EditType() != etString) c->EditType(etString);
            return c;
        };
        // Pages 1 and 2 carry the form's approval, later pages the annex's. On a page that is not
        // approved the cell is emptied, which removes the text an earlier definitive print may
        // have left. These cells must be filled before the loop over the controls, which reads
        // them.
        if (TCrossEdit* c = celluleImprimee(QStringLiteral("EdtCartoucheAgrement%1").arg(n)))
            c->Text(agree ? (n <= 2 ? edition.agrementFormulaire : edition.agrementAnnexe) : QString());
        // Uses the same fourteen characters as MarqueDefinitiveDe, and is likewise emptied when
        // the page is not approved.
        if (TCrossEdit* c = celluleImprimee(QStringLiteral("EdtCartoucheSIRET%1").arg(n))) {
            QString siret;
            if (agree)
                if (TItemRubrique* tva
                    = fenetre.CalculTVA().GetRubriqueByIdLong(QStringLiteral("CA3AAINTRACOMMUNAUTAIRE")))
                    siret = tva->GetAsString().mid(4, 14);
            c->Text(siret);
        }
        const auto texteDe = [&](const char* nom) {
            TCrossEdit* c = fenetre.Cellule(QString::fromLatin1(nom));
            return c ? c->Text() : QString();
        };
        // The optical number is the three texts joined without separator, so "123", "45" and "678"
        // give "12345678". A cell the window lacks adds nothing.
        if (n == 1)
            if (TCrossEdit* c = celluleImprimee(QStringLiteral("EdtNumOptique")))
                c->Text(codes ? QStringLiteral("AANUMDOSSIER AACLE AAPERIODE")
                              : texteDe("SaiCA3AANUMDOSSIER") + texteDe("SaiCA3AACLE")
                            + texteDe("SaiCA3AAPERIODE"));

        const print::DescriptionFonte courier = fonte(QStringLiteral("Courier New"), 12, m.pointsParPouceY);
        surface.selectionne(courier);
        surface.couleurTexte(0);
        const QRect page(0, 0, m.largeurImprimable, H);
        for (forms::Control* c : fenetre.Controls()) {
            // Only controls placed directly on this page's panel are drawn; those inside a nested
            // container are passed over.
            if (c->Container() != panneau) continue;
            if (auto* e = dynamic_cast<TCrossEdit*>(c)) {
                // An integer cell holding exactly "0" stays blank on paper. The code print keeps
                // it, since it must show every bound cell.
                if (!codes && e->EditType() == etInteger && e->Text() == QLatin1String("0")) continue;
                QString texte = e->Text();
                // A cell bound to no rubric keeps its ordinary text in the code print.
                if (codes)
                    if (TItemRubrique* rub = fenetre.GetRubriqueOfEdit(*e)) texte = rub->CodeRubrique();
                const Place p = place(*e, r);
                const int largeur = surface.mesure(texte).width();
                int x = p.gauche;
                // Ends the text at the control's right edge. A text wider than the cell therefore
                // runs out to the left.
                if (e->FocusAlignment() == taRightJustify)
                    x = p.droite - largeur;
                else if (e->FocusAlignment() == taCenter)
                    x = centre(p, largeur);
                surface.dessine(x, p.haut, texte, 0, page);
            } else if (auto* b = dynamic_cast<forms::CheckBox*>(c)) {
                // Unticked boxes print nothing, even in the code print.
                if (b->Value() != 1) continue;
                QString texte = QStringLiteral("X");
                if (codes) {
                    TItemRubrique* rub = fenetre.GetRubriqueOfEdit(*b);
                    // The nil-return box is bound by the window to KF.
                    if (!rub && b == &fenetre.ChkNeant)
                        rub = fenetre.CalculTVA().GetRubriqueByIdLong(QStringLiteral("CA3KF"));
                    if (rub) texte = rub->CodeRubrique();
                }
                // Raised by two screen pixels before scaling, so by 12 device units when r is 6.
                const Place p = place(*b, r, 2);
                surface.dessine(centre(p, surface.mesure(texte).width()), p.haut, texte, 0, page);
            } else if (auto* l = dynamic_cast<forms::Label*>(c)) {
                // Labels keep the font they have on screen, always drawn from their left edge.
                surface.selectionne(fonte(l->FontName(), l->FontSize(), m.pointsParPouceY, l->FontBold()));
                const Place p = place(*l, r);
                surface.dessine(p.gauche, p.haut, l->Caption(), 0, page);
                // The selected font stays in force, so Courier must come back before the next cell
                // is measured and drawn.
                surface.selectionne(courier);
            }
        }
        if (n != 1) return;
        // The text comes from the list but its place comes from the panel given with it, since the
        // list is not drawn by the loop above.
        const auto depot = [&](forms::ComboBox& liste, forms::Panel& cadre) {
            QString texte = liste.Text();
            if (codes)
                if (TItemRubrique* rub = fenetre.GetRubriqueOfCombo(liste)) texte = rub->CodeRubrique();
            const Place p = place(cadre, r);
            surface.dessine(centre(p, surface.mesure(texte).width()), p.haut, texte, 0, page);
        };
        depot(fenetre.SaiCA3AADEPOTJOUR, fenetre.PanDepotJour);
        depot(fenetre.SaiCA3AADEPOTMOIS, fenetre.PanDepotMois);
    });
}

// The printers ------------------------------------------------------------------------------------

std::unique_ptr<print::Peripherique> PeripheriqueImprimante(
    const QString& nom, QString& fichierSortie, bool& annule)
{
    // Both results are reset first, so values left from an earlier call cannot be mistaken for
    // this one's.
    annule = false;
    fichierSortie.clear();
    const QString choisi = nom.isEmpty() ? print::ImprimanteParDefaut().Nom : nom;
    print::DemandePeripherique demande;
    // The name is compared without regard to case. This one printer needs a file from the user;
    // another is passed on by name and leaves fichierSortie empty.
    if (choisi.compare(print::ImprimantePdfDuProgramme().Nom, Qt::CaseInsensitive) == 0) {
        demande.genre = print::GenreSortie::Pdf;
        // The file box opens on the folder the user chose last, else the documents.
        QString propose
            = print::FichierPdfPropose(QStringLiteral("Déclaration de TVA"), QDate::currentDate());
        const QString dernier = print::etat().DernierDossierPdf;
        // The remembered folder is used only while it still exists, and replaces just the folder
        // part: the proposed file name is kept.
        if (!dernier.isEmpty() && QFileInfo(dernier).isDir())
            propose = QDir(dernier).filePath(QFileInfo(propose).fileName());
        // Goes in as the proposal and comes back as the user's answer.
        fichierSortie = win::cheminWindows(propose);
        if (!print::etat().services().DemandeFichierPDF(
                fichierSortie, QStringLiteral("Déclaration de TVA"))) {
            annule = true;
            return nullptr;
        }
        // Remembered only after the user has accepted, and converted first because the folder test
        // above needs a path of this machine.
        print::etat().DernierDossierPdf = QFileInfo(win::cheminLinux(fichierSortie)).absolutePath();
    } else {
        demande.imprimante = choisi;
    }
    return print::etat().fabrique().cree(demande);
}

// Prints with definitive false, so the page carries the specimen mark and the return's status is
// not touched.
void DebugPrintWithCode(TfrmInterfaceTVA& fenetre)
{
    operation("TfrmInterfaceTVA::DebugPrintWithCode", [&] {
        QString fichier;
        bool annule = false;
        std::unique_ptr<print::Peripherique> peripherique
            = PeripheriqueImprimante(QString(), fichier, annule);
        // Must be tested before the device: both a cancelled file box and a missing device give a
        // null pointer, and only the second is an error.
        if (annule) return;
        if (!peripherique)
            throw Exception(QStringLiteral("Veuillez sélectionner l'imprimante de destination."));
        try {
            // Declared inside the try so that a failed job is dropped before the warning is shown,
            // and after the device, which it refers to. Failures other than the PDF file's leave
            // this block.
            TravailImpression travail(*peripherique);
            travail.debut(QStringLiteral("Déclaration de TVA"), fichier);
            PrintPageTVA(fenetre, travail, fenetre.PageActive(), false, true);
            travail.termine(QStringLiteral("L'impression n'a pu être terminée"));
        } catch (const FichierPdfNonEcrit& e) {
            SignaleFichierPdfNonEcrit(e, QStringLiteral("Déclaration de TVA"));
        }
    });
}

} // namespace vatreturn
