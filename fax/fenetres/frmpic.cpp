/*
 * Loads a PCX fax picture from the data folder and shows it page by page. AffPicture filters the
 * name, has LitImageFax read the whole file into m_image and works out m_pages. montrePage then
 * cuts one page out of it into m_montree and displays that copy. The page keys only call
 * montrePage again, so the file is read once per AffPicture. A refused file is reported and the
 * viewer unloads itself.
 */
#include "fax/fenetres/frmpic.h"

#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "print/fax.h"
#include "print/fenetres/telecopie.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>

namespace fax {

namespace {
    constexpr qsizetype TailleMaxImage = 10 * 1024 * 1024;
    constexpr int LargeurMaxPage = 1728;
    constexpr int HauteurMaxPage = 2339;
} // namespace

bool LitImageFax(const QString& cheminLinux, print::ImageMono& image, QString& raison)
{
    const QFileInfo info(cheminLinux);
    const QString dossier = QFileInfo(win::cheminLinux(core::programme().RepDonnees + print::DossierFax)).canonicalFilePath();
    // Canonical paths have links and ".." resolved, and the parent must equal the folder exactly,
    // so a file in a subfolder is refused. A missing folder gives an empty path, hence the isEmpty
    // test. Links are tested apart because isFile follows them.
    if (info.isSymLink() || !info.isFile() || dossier.isEmpty() || info.canonicalPath() != dossier) {
        raison = QStringLiteral("!#Cette image de télécopie n'existe pas dans le dossier \"FIC\".");
        return false;
    }
    QFile f(info.canonicalFilePath());
    if (info.size() > TailleMaxImage || !f.open(QIODevice::ReadOnly)) {
        raison = QStringLiteral("!#Cette image de télécopie ne peut pas être lue (plus de 10 Mo ?).");
        return false;
    }
    // Reading one byte past the limit reveals a file that grew after its size was taken, while
    // keeping the memory used bounded.
    const QByteArray octets = f.read(TailleMaxImage + 1);
    QString pourquoi;
    if (octets.size() > TailleMaxImage || !print::LitPcx(octets, image, &pourquoi)) {
        raison = QStringLiteral("!#Cette image de télécopie ne peut pas être lue.@") + pourquoi;
        return false;
    }
    if (image.largeur > LargeurMaxPage || image.hauteur > HauteurMaxPage * print::PagesParImageFax) {
        raison = QStringLiteral("!#Cette image est plus grande que dix pages de télécopie.");
        // LitPcx has already filled the picture, so it is emptied to keep the caller from using
        // one that was refused.
        image = {};
        return false;
    }
    return true;
}

frmPic::frmPic()
    : Form(QStringLiteral("frmPic"))
{
}

void frmPic::Construit()
{
    Caption(QStringLiteral("Visionneuse"));
    KeyPreview(true);
    Move(0, 0, 6600, 8400);
    Mess.Caption(QStringLiteral("Veuillez patienter pendant le chargement du fax......"));
    Mess.Alignment(2);
    Mess.Move(0, 0, 4800, 300);
    PicImage.Stretch(true);
    PicImage.Visible(false);
}

void frmPic::Form_Load()
{
    core::RestaurePositionFiche(*this);
    Mess.Visible(false);
}

void frmPic::Form_Resize()
{
    // Held at zero so that a tiny window never gives a negative size: a ScaleHeight of 3 gives 0,
    // not -2.
    const double largeur = std::max(0.0, ScaleWidth() - 5);
    const double hauteur = std::max(0.0, ScaleHeight() - 5);
    PicImage.Move(0, 0, largeur, hauteur);
    Mess.Move(std::max(0.0, (ScaleWidth() - Mess.Width()) / 2), std::max(0.0, (ScaleHeight() - Mess.Height()) / 2),
        Mess.Width(), Mess.Height());
}

void frmPic::AffPicture(const QString& PicPath)
{
    const QString chemin = PicPath.trimmed();
    if (chemin.isEmpty() || !chemin.endsWith(QStringLiteral(".PCX"), Qt::CaseInsensitive)) return;
    Mess.Visible(true);
    PicImage.Visible(false);
    // Lets the waiting message be painted before the read, which blocks the window.
    forms::DoEvents();
    forms::Screen::MousePointer(forms::vbHourglass);
    QString raison;
    const bool lue = LitImageFax(win::cheminLinux(chemin), m_image, raison);
    forms::Screen::MousePointer(forms::vbDefault);
    Mess.Visible(false);
    if (!lue) {
        core::MsgBoite(raison, Caption());
        forms::Unload(*this);
        return;
    }
    // Rounds up, so a partial last page counts: with H lines per page, 2H + 1 lines make 3 pages.
    // It must be set before montrePage, which uses it as its bound.
    m_pages = std::max(1, (m_image.hauteur + print::FaxHauteurA4 - 1) / print::FaxHauteurA4);
    montrePage(0);
    PicImage.Visible(true);
}

void frmPic::montrePage(int page)
{
    // Before a picture is loaded m_pages is 0, and the clamp below would get an upper bound of -1,
    // under its lower one.
    if (m_image.estVide()) return;
    // Page Down on the last page and Page Up on the first therefore show the same page again.
    m_page = std::clamp(page, 0, m_pages - 1);
    const int haut = m_page * print::FaxHauteurA4;
    // The last page may be short: an image of two and a half pages leaves half a page of lines for
    // the third.
    const int lignes = std::min(print::FaxHauteurA4, m_image.hauteur - haut);
    m_montree.largeur = m_image.largeur;
    m_montree.hauteur = lignes;
    m_montree.octetsParLigne = m_image.octetsParLigne;
    // Rows follow one another, octetsParLigne bytes each, so a page is one contiguous slice. The
    // widening to qsizetype comes before the product, which keeps it from overflowing an int.
    m_montree.bits = m_image.bits.mid(qsizetype(haut) * m_image.octetsParLigne, qsizetype(lignes) * m_image.octetsParLigne);
    PicImage.Picture(QPixmap::fromImage(print::ImageAffichable(m_montree)));
    Caption(m_pages > 1 ? QStringLiteral("Visionneuse - page %1 / %2").arg(m_page + 1).arg(m_pages)
                        : QStringLiteral("Visionneuse"));
}

void frmPic::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        if (Shift == 0 && (KeyCode == forms::vbKeyPageDown || KeyCode == forms::vbKeyPageUp)) {
            montrePage(m_page + (KeyCode == forms::vbKeyPageDown ? 1 : -1));
            KeyCode = 0;
            return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        // The error stops here instead of leaving the key handler; the viewer closes only if
        // GereErreur returns true.
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void frmPic::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyEscape) {
        KeyAscii = 0;
        forms::Unload(*this);
    }
}

void frmPic::Form_Unload(int& Cancel)
{
    (void)Cancel;
    core::MemorisePositionFiche(*this);
    core::FermeFenetre(*this);
}

} // namespace fax
