/*
 * Carries the engine's pages to a PDF file or a printer through Qt, behind the Peripherique
 * interface. A device is used in order: debutDocument, debutPage before each page's drawing, then
 * finDocument to keep the result or abandonne to drop it. PeripheriquePeintre does the painting
 * for the Qt devices, which differ in the paint device they supply and in how a job opens and
 * ends. FabriquePeripheriquesQt picks the device for a request, and installeImpression places that
 * factory and the dialogs in etat(). The paper chosen for a printer is kept in the profile and
 * applied again each time that printer is created.
 */
#include "print/fenetres/peripheriques.h"
#include "print/fenetres/infobull.h"

#include "print/fenetres/surfacepdf.h"
#include "print/fenetres/surfacepeintre.h"

#include "core/fenetres/fichiers.h"
#include "core/msgboite.h"
#include "platform/win/profil.h"
#include "print/etat.h"
#include "platform/forms/dialogue.h"
#include "print/bibliotheque.h"
#include "print/fenetres/frmedtrest.h"
#include "print/fenetres/frmsaisemail.h"
#include "print/fenetres/polices.h"
#include "print/fenetres/telecopie.h"
#include "print/impression.h"
#include "print/imprimante.h"

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <malloc.h>
#include <mutex>

namespace print {

namespace {
    // Profile section where each printer's name is a key and its paper the value; under another
    // section name, the papers already stored would no longer be found.
    const QString SectionPapier = QStringLiteral("Mise en page");


    // Qt's PDF engine, behind both QPdfWriter and the printer, compresses every page through two
    // 10 MB buffers. With the C library's defaults these are mapped and unmapped for each page and
    // faulted in again, which took half of a long edition's time: keep them on the heap.
    void gardeTamponsPdfSurLeTas()
    {
        static std::once_flag une;
        std::call_once(une, [] {
            // Requests below 32 MB now come from the heap, so a 10 MB buffer does too. Free space
            // at the top of the heap returns to the system only beyond 64 MB, so two freed
            // buffers, 20 MB, stay ready for the next page. The setting holds for the whole
            // process, hence the single call.
            mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
            mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        });
    }

    // What the two devices share: a painter opened with the first page.
    class PeripheriquePeintre : public Peripherique
    {
    public:
        bool debutPage() override
        {
            QPagedPaintDevice* d = support();
            if (!d) return false;
            gardeTamponsPdfSurLeTas();
            // Opening the painter already starts page one, so newPage serves from the second page
            // on: three pages make one begin and two newPage. Calling newPage at once would leave
            // a blank first page.
            if (!m_peintre.isActive()) return m_peintre.begin(d);
            return d->newPage();
        }
        // Nothing to close here: a page ends when the next newPage or the painter's end comes.
        void finPage() override { }
        void texte(int x, int y, const QString& t, const Fonte& fonte) override
        {
            if (!m_peintre.isActive()) return;
            const QFont p = PoliceFonte(fonte);
            m_peintre.setFont(p);
            // The engine gives the top of the text, Qt draws from the baseline. With y = 100 and
            // an ascent of 40 device points, the text is drawn at 140. The metrics are taken on
            // the device itself, as the ascent depends on its resolution.
            m_peintre.drawText(x, y + QFontMetrics(p, support()).ascent(), t);
        }
        int largeurTexte(const QString& t, const Fonte& fonte) const override
        {
            QPagedPaintDevice* d = support();
            return d ? QFontMetrics(PoliceFonte(fonte), d).horizontalAdvance(t) : 0;
        }
        SurfaceBloc* surface() override
        {
            QPagedPaintDevice* d = support();
            if (!m_peintre.isActive() || !d) return nullptr;
            // Made on first use and kept for the following pages. It is built on the painter and
            // the device, so it must be released before either of them goes.
            if (!m_surface) m_surface = std::make_unique<SurfacePeintre>(m_peintre, *d);
            return m_surface.get();
        }
        SurfaceBloc* surfaceMesure() override
        {
            // While a page is open, measuring and drawing share one surface. Before the first page
            // the second one answers, which lets a layout be measured without starting a page.
            if (SurfaceBloc* s = surface()) return s;
            QPagedPaintDevice* d = support();
            if (!d) return nullptr;
            // Measures only: its painter is never opened.
            if (!m_mesure) m_mesure = std::make_unique<SurfacePeintre>(m_mesureur, *d);
            return m_mesure.get();
        }

    protected:
        // Null for the PDF device until debutDocument has made its writer, so callers test it; the
        // printer's is there from construction.
        virtual QPagedPaintDevice* support() const = 0;
        bool termine()
        {
            m_surface.reset();
            m_mesure.reset();
            // A painter that was never opened counts as success; otherwise the result is that of
            // end(), which completes the last page.
            return !m_peintre.isActive() || m_peintre.end();
        }
        QPainter m_peintre;
        std::unique_ptr<SurfacePeintre> m_surface;
        QPainter m_mesureur;
        std::unique_ptr<SurfacePeintre> m_mesure;
    };

    // The file of Qt's PDF writer, which says nothing of a write that fails (a full disk): the
    // file remembers it, where a later write that succeeds would clear the file's error.
    class FichierPdfQt : public QFile
    {
    public:
        bool ouvre(const QString& fichier)
        {
            // Forgets the failure of an earlier document, as the same object may be opened again.
            m_echec = false;
            setFileName(fichier);
            return open(QIODevice::WriteOnly | QIODevice::Truncate);
        }
        // Every byte written, the last ones too: the file closed.
        bool termine()
        {
            // Flushed before closing so that a failure on the last buffered bytes is counted. The
            // error is read after close(), which can fail in its turn.
            const bool ok = flush() && !m_echec;
            close();
            return ok && error() == QFileDevice::NoError;
        }

    protected:
        qint64 writeData(const char* octets, qint64 n) override
        {
            const qint64 ecrits = QFile::writeData(octets, n);
            // A short write is a failure as much as a refused one, and the flag stays set whatever
            // the later writes return.
            if (ecrits != n) m_echec = true;
            return ecrits;
        }

    private:
        bool m_echec = false;
    };

    class PeripheriquePdf : public PeripheriquePeintre
    {
    public:
        explicit PeripheriquePdf(bool paysage)
            : m_mise(MisePagePdf(paysage))
        {
        }
        MesuresPeripherique mesures() const override { return MesuresPdf(m_mise); }
        bool debutDocument(const QString& nomDocument, const QString& fichierSortie) override
        {
            if (fichierSortie.isEmpty()) return false;
            // The file is ours, opened here as the engine's own writer opens its file: Qt's writer
            // would open it only with the first page.
            if (!m_sortie.ouvre(fichierSortie)) return false;
            m_ecrivain = std::make_unique<QPdfWriter>(&m_sortie);
            // Must stay the resolution MesuresPdf calculates with: the engine places its text in
            // those points.
            m_ecrivain->setResolution(ResolutionPdf);
            m_ecrivain->setPageLayout(m_mise);
            m_ecrivain->setTitle(nomDocument);
            // The creator is the part of the name before the first " - ": "Facture - 12" gives
            // "Facture", and a name without the separator is taken whole.
            m_ecrivain->setCreator(nomDocument.section(QStringLiteral(" - "), 0, 0));
            return true;
        }
        bool finDocument() override
        {
            m_mesure.reset();
            if (!m_ecrivain) return false;
            if (!m_peintre.isActive()) {
                // A document without a page is still a valid file of one blank page.
                m_peintre.begin(m_ecrivain.get());
            }
            // The order matters: the painter ends and writes through the writer, the writer goes,
            // and only then is the file closed.
            bool ok = termine();
            m_ecrivain.reset();
            // The file's own termine() stands first in the condition, so the file is closed even
            // when the painter has failed.
            ok = m_sortie.termine() && ok;
            // A file written in part is no document.
            if (!ok) m_sortie.remove();
            return ok;
        }
        void abandonne() override
        {
            m_surface.reset();
            m_mesure.reset();
            if (m_peintre.isActive()) m_peintre.end();
            m_ecrivain.reset();
            // After finDocument the file is closed, so a late abandonne leaves a finished document
            // on the disk.
            if (m_sortie.isOpen()) {
                m_sortie.close();
                m_sortie.remove();
            }
        }

    protected:
        QPagedPaintDevice* support() const override { return m_ecrivain.get(); }

    private:
        QPageLayout m_mise;
        FichierPdfQt m_sortie;
        // Declared after m_sortie and therefore destroyed before it, while the file it writes to
        // still exists.
        std::unique_ptr<QPdfWriter> m_ecrivain;
    };

    // A PDF file: written by our own writer when the standard faces stand for every face of the
    // edition's model, which keeps no page in memory and is several times faster; through Qt's
    // engine otherwise. Chosen when the document opens, once the model is loaded.
    class PeripheriquePdfChoisi : public Peripherique
    {
    public:
        explicit PeripheriquePdfChoisi(bool paysage)
            : m_paysage(paysage)
            , m_qt(paysage)
        {
        }
        // Taken from the Qt device whichever writer is chosen, and available before any document
        // is open. The standard writer therefore has to work in the same points and page size.
        MesuresPeripherique mesures() const override { return m_qt.mesures(); }
        bool debutDocument(const QString& nomDocument, const QString& fichierSortie) override
        {
            // The choice is made anew for each document and holds until the next one opens; before
            // the first, calls go to the Qt device.
            m_standard.reset();
            if (FacesStandardSuffisent(etat().Modele.controles)) m_standard = creePeripheriquePdfStandard(m_paysage);
            return choisi().debutDocument(nomDocument, fichierSortie);
        }
        bool debutPage() override { return choisi().debutPage(); }
        void finPage() override { choisi().finPage(); }
        bool finDocument() override { return choisi().finDocument(); }
        void abandonne() override { choisi().abandonne(); }
        void texte(int x, int y, const QString& t, const Fonte& fonte) override { choisi().texte(x, y, t, fonte); }
        int largeurTexte(const QString& t, const Fonte& fonte) const override { return choisi().largeurTexte(t, fonte); }
        SurfaceBloc* surface() override { return choisi().surface(); }
        SurfaceBloc* surfaceMesure() override { return choisi().surfaceMesure(); }

    private:
        Peripherique& choisi() const { return m_standard ? *m_standard : const_cast<PeripheriquePdf&>(m_qt); }

        bool m_paysage;
        PeripheriquePdf m_qt;
        std::unique_ptr<Peripherique> m_standard;
    };

    class PeripheriqueImprimante : public PeripheriquePeintre
    {
    public:
        PeripheriqueImprimante(const QString& file, bool paysage, const QString& fichierPdf)
            : m_imprimante(QPrinter::HighResolution)
        {
            m_imprimante.setPrinterName(file);
            // Qt's own PDF printer: the same device, its pages written into a file.
            if (!fichierPdf.isEmpty()) m_imprimante.setOutputFileName(fichierPdf);
            // Set after the printer name and the output file, since these decide which print
            // engine Qt uses. Without a stored paper the printer keeps its default.
            if (const QPageSize papier = PapierImprimante(file); papier.isValid()) m_imprimante.setPageSize(papier);
            m_imprimante.setPageOrientation(paysage ? QPageLayout::Landscape : QPageLayout::Portrait);
        }
        MesuresPeripherique mesures() const override
        {
            // The full rectangle is the sheet and the paint rectangle its printable part, whose
            // left and top are the offsets. At 600 dots per inch, a 5 mm margin gives an offset of
            // about 118 dots.
            const QPageLayout mise = m_imprimante.pageLayout();
            const int ppp = m_imprimante.resolution();
            const QRect page = mise.fullRectPixels(ppp);
            const QRect imprimable = mise.paintRectPixels(ppp);
            MesuresPeripherique m;
            m.pointsParPouceX = m.pointsParPouceY = ppp;
            m.largeurPhysique = page.width();
            m.hauteurPhysique = page.height();
            m.largeurImprimable = imprimable.width();
            m.hauteurImprimable = imprimable.height();
            m.decalageGauche = imprimable.left();
            m.decalageHaut = imprimable.top();
            return m;
        }
        bool debutDocument(const QString& nomDocument, const QString& fichierSortie) override
        {
            (void)fichierSortie;
            // The file name given here is not used: a printer writing to a file received it in the
            // constructor.
            m_imprimante.setDocName(nomDocument);
            return m_imprimante.isValid();
        }
        bool finDocument() override { return termine(); }
        void abandonne() override
        {
            m_surface.reset();
            // Aborted before the painter ends, because ending it first would complete the job and
            // let its pages print.
            m_imprimante.abort();
            if (m_peintre.isActive()) m_peintre.end();
        }

    protected:
        QPagedPaintDevice* support() const override { return const_cast<QPrinter*>(&m_imprimante); }

    private:
        QPrinter m_imprimante;
    };
} // namespace

QFont PoliceFonte(const Fonte& f)
{
    // Drawing and measuring both take their font from here, so that a measured width matches the
    // drawn text. A size of zero or less becomes 10 points.
    QFont p(FamillePolice(f.nom));
    p.setPointSizeF(f.taille > 0 ? f.taille : 10);
    p.setBold(f.gras);
    p.setItalic(f.italique);
    p.setHintingPreference(PreferenceLissage);
    return p;
}

QPageLayout MisePagePdf(bool paysage)
{
    return QPageLayout(QPageSize(QPageSize::A4), paysage ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

MesuresPeripherique MesuresPdf(const QPageLayout& mise)
{
    const QRect page = mise.fullRectPixels(ResolutionPdf);
    MesuresPeripherique m;
    m.pointsParPouceX = m.pointsParPouceY = ResolutionPdf;
    // MisePagePdf sets no margins, so the printable area is the whole sheet and the offsets are
    // left as constructed.
    m.largeurPhysique = m.largeurImprimable = page.width();
    m.hauteurPhysique = m.hauteurImprimable = page.height();
    return m;
}

std::unique_ptr<Peripherique> creePeripheriquePdf(bool paysage)
{
    return std::make_unique<PeripheriquePdfChoisi>(paysage);
}

std::unique_ptr<Peripherique> creePeripheriquePdfQt(bool paysage)
{
    // Goes straight to Qt's engine, without the choice creePeripheriquePdf makes from the model's
    // faces.
    return std::make_unique<PeripheriquePdf>(paysage);
}

std::unique_ptr<Peripherique> creePeripheriqueImprimante(const QString& file, bool paysage, const QString& fichierPdf)
{
    return std::make_unique<PeripheriqueImprimante>(file, paysage, fichierPdf);
}

QList<InfoImprimante> FabriquePeripheriquesQt::imprimantes()
{
    QList<InfoImprimante> files;
    for (const QPrinterInfo& i : QPrinterInfo::availablePrinters()) files.append({ i.printerName(), i.makeAndModel() });
    return files;
}

QString FabriquePeripheriquesQt::imprimanteParDefaut()
{
    return QPrinterInfo::defaultPrinterName();
}

std::unique_ptr<Peripherique> FabriquePeripheriquesQt::cree(const DemandePeripherique& demande)
{
    // PDF and fax are settled first, as they need no installed printer. Otherwise a name the
    // system does not know gives null, which the caller must expect.
    if (demande.genre == GenreSortie::Pdf) return creePeripheriquePdf(demande.paysage);
    if (demande.genre == GenreSortie::Telecopie) return creePeripheriqueFax(demande.paysage);
    if (QPrinterInfo::printerInfo(demande.imprimante).isNull()) return nullptr;
    return creePeripheriqueImprimante(demande.imprimante, demande.paysage);
}

QPageSize PapierImprimante(const QString& file)
{
    QString valeur;
    const int n = win::GetProfileString(SectionPapier, file, QString(), valeur, 256);
    // "<width>x<height>" in millimetres, then the name shown.
    const QStringList parties = valeur.left(n).split(u';');
    // value() gives an empty string for a part that is absent, so a missing or garbled entry fails
    // the conversions below instead of reading past the list.
    const QStringList dimensions = parties.value(0).split(u'x');
    bool okL = false, okH = false;
    const double largeur = dimensions.value(0).toDouble(&okL);
    const double hauteur = dimensions.value(1).toDouble(&okH);
    // Sides from 10 mm to 5 m are accepted; anything else gives an invalid size, which callers
    // take as no paper chosen.
    if (!okL || !okH || largeur < 10 || hauteur < 10 || largeur > 5000 || hauteur > 5000) return {};
    // "210.0x297.0;A4" gives 210 by 297 mm under the name A4. The fuzzy match lets sizes rounded
    // to a tenth of a millimetre still find their standard format.
    return QPageSize(QSizeF(largeur, hauteur), QPageSize::Millimeter, parties.value(1), QPageSize::FuzzyMatch);
}

void GardePapierImprimante(const QString& file, const QPageSize& papier)
{
    // An invalid size is never written as dimensions: the key is passed with no value instead.
    if (!papier.isValid()) {
        win::WriteProfileString(SectionPapier, file, std::nullopt);
        return;
    }
    const QSizeF mm = papier.size(QPageSize::Millimeter);
    win::WriteProfileString(SectionPapier, file,
        QStringLiteral("%1x%2;%3").arg(mm.width(), 0, 'f', 1).arg(mm.height(), 0, 'f', 1).arg(papier.name()));
}

bool ReglagePilote(const QString& file, QWidget* parent)
{
    // Compared by name, ignoring case, before the system is asked: the program's own PDF printer
    // is answered here and opens no dialog.
    if (file.compare(ImprimantePdfDuProgramme().Nom, Qt::CaseInsensitive) == 0) {
        core::MsgBoite(QStringLiteral("i#L'imprimante \"%1\" écrit des documents PDF en pages A4 :@elle n'a pas d'autre réglage.")
                           .arg(file),
            QStringLiteral("Impression"));
        return false;
    }
    if (file.isEmpty() || QPrinterInfo::printerInfo(file).isNull()) {
        core::MsgBoite(QStringLiteral("!#L'imprimante \"%1\" n'est pas disponible.").arg(file), QStringLiteral("Impression"));
        return false;
    }
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setPrinterName(file);
    // The dialog opens on the paper stored earlier, so accepting it unchanged keeps that choice.
    if (const QPageSize papier = PapierImprimante(file); papier.isValid()) imprimante.setPageSize(papier);
    QPageSetupDialog boite(&imprimante, parent);
    boite.setWindowTitle(QStringLiteral("Mise en page - %1").arg(file));
    if (boite.exec() != QDialog::Accepted) return false;
    // Only the paper size is kept from the dialog; the orientation comes with each request,
    // through cree.
    GardePapierImprimante(file, imprimante.pageLayout().pageSize());
    return true;
}

bool ServicesImpressionFenetres::DemandeFichierPDF(QString& fichier, const QString& titre)
{
    return core::DialogueEnregistrerSous(fichier, QStringLiteral("pdf"), titre);
}

bool ServicesImpressionFenetres::SaisieAdresseMail(QString& adresses)
{
    return frmSaisEmail::SaisieAdresse(adresses);
}

bool ServicesImpressionFenetres::DemandeFichierExport(QString& fichier, const QString& extension, const QString& titre)
{
    return core::DialogueEnregistrerSous(fichier, extension, titre);
}

bool ServicesImpressionFenetres::DemandeBibliotheque(QString& fichier, const QString& titre)
{
    return core::DialogueFichier(false, fichier, ExtensionBibliotheque, titre,
        QStringLiteral("Fichiers Fae|*.Fae"), forms::cdlOFNHideReadOnly | forms::cdlOFNPathMustExist | forms::cdlOFNExplorer);
}

void installeImpression()
{
    // Static because etat() keeps their addresses for as long as the program prints.
    static FabriquePeripheriquesQt fabrique;
    static ServicesImpressionFenetres services;
    Etat& e = etat();
    e.Fabrique = &fabrique;
    e.Services = &services;
    enregistreFrmEdtRest();
    installeArretSurErreur();
    installeInfoBull();
    // Records the printers as they stand at this call; cree asks the system again about the one it
    // is about to use.
    EnregistreImprimantes(fabrique.imprimantes(), fabrique.imprimanteParDefaut());
    // A preview keeps its printer after its job; the devices go before Qt does.
    if (QCoreApplication* application = QCoreApplication::instance())
        QObject::connect(application, &QCoreApplication::aboutToQuit, [] { LibereImprimante(); });
}

} // namespace print
