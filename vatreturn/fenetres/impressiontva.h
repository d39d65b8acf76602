#pragma once
// The print of the VAT return on a device of the print engine (a queue, a PDF file): each page is
// the form's picture stretched to the printable height with every cell's text at its place, the
// mark "EDITION NON AGRÉÉE" on every page that is not part of a definitive, approved print, the
// approval cartouche and the optical number; the stop letter and form 3516 as pictures; the
// check print of the rubric codes (Ctrl+Shift+F8).
//
//     TravailImpression travail(*peripherique);
//     travail.debut(QStringLiteral("Déclaration de TVA"), fichier);
//     PrintTVA(fenetre, travail, true, definitive);
//     travail.fin();   // false: the job failed, the return stays as it was

#include "print/peripherique.h"
#include "vatreturn/rapport.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace print {
class SurfaceBloc;
}

namespace vatreturn {

class TfrmInterfaceTVA;
struct Edition;

// The PDF file of a print that could not be written (its folder missing or read-only, a folder of
// that name, a full disk), as the user chose it: the print failed, and is said once, naming it.
class FichierPdfNonEcrit : public Exception
{
public:
    explicit FichierPdfNonEcrit(const QString& fichier);
    const QString& fichier() const noexcept { return m_fichier; }

private:
    QString m_fichier;
};

// One print job on a device: its pages begun as the drawing asks, ended once.
class TravailImpression
{
public:
    explicit TravailImpression(print::Peripherique& peripherique);
    ~TravailImpression();
    TravailImpression(const TravailImpression&) = delete;
    TravailImpression& operator=(const TravailImpression&) = delete;

    // The file the job writes (empty for a printer's queue) may be given in the Windows form the
    // file box answers: the device writes at the same place on this machine. Fails
    // (vatreturn::Exception, FichierPdfNonEcrit for a file) when the device cannot open the document.
    void debut(const QString& nomDocument, const QString& fichierSortie);
    // fin() that names the file when a job writing one could not complete it (FichierPdfNonEcrit),
    // else fails with `message`.
    void termine(const QString& message);
    // The next page: the page drawn on so far is ended; an open page not drawn on yet is used.
    void nouvellePage();
    // Ends the job; false when the device could not complete it. A job left without fin() is
    // dropped by the destructor (a queue's job cancelled, a partial file deleted).
    bool fin();

    print::Peripherique& peripherique() { return m_peripherique; }
    // The surface of the open page (a page is begun when none is).
    print::SurfaceBloc& surface();
    int pages() const { return m_pages; }

private:
    print::Peripherique& m_peripherique;
    QString m_fichier;
    bool m_ouvert = false;
    bool m_pageOuverte = false;
    bool m_pageUtilisee = false;
    int m_pages = 0;
};

// The edition the library prints (year folder, approval numbers).
const Edition& EditionImprimee();

// The folder the print's pictures are resolved against: the library's own, or the one a test
// gives (an empty text goes back to the library's).
QString DossierBibliotheque();
void FixeDossierBibliotheque(const QString& dossier);
// A picture of a folder of the edition (".\TVA\Lettre\" and the year) as a path on this machine.
QString CheminImageTVA(const QString& dossier, const QString& fichier);

// The pages of the return: the whole document (2 pages, 4 with the annex) or the page shown.
// True when the print asks the return to become final (definitive whole document of a return not
// final yet); the caller makes it so once the job ended cleanly (RendDefinitive).
bool PrintTVA(TfrmInterfaceTVA& fenetre, TravailImpression& travail, bool document, bool definitive);
// One page on the open page of the job; codes: each bound cell shows its rubric's code.
void PrintPageTVA(
    TfrmInterfaceTVA& fenetre, TravailImpression& travail, int page, bool definitive, bool codes = false);
// The return made final: the rubric set to 1, the page shown locked, the label shown.
void RendDefinitive(TfrmInterfaceTVA& fenetre);
// The page shown with the rubric codes, on the default printer, without dialog.
void DebugPrintWithCode(TfrmInterfaceTVA& fenetre);

// What a page printed definitively carries at its top, in Courier New 12: the form's approval mark
// at the left (none ships: approval numbers are given by the tax office to a publisher, so it
// stays empty) and the declarant's identifier, characters 5 to 18 of its VAT number, at the right.
struct MarqueDefinitive
{
    QString agrement;
    QString identifiant;
};
// The marking of the return shown in that window: its edition's approval mark, its declarant.
MarqueDefinitive MarqueDefinitiveDe(TfrmInterfaceTVA& fenetre);

// A new page with a picture file stretched to the printable height from the top-left corner,
// or "FICHIER MANQUANT : " and its path in the specimen's letters. Definitive: the picture
// carries `marque` at its top (the approval mark from the width of "XX", the identifier ending
// at the picture's right edge less that width).
void PrintJPG(TravailImpression& travail, const QString& chemin, bool definitive = false,
    const MarqueDefinitive& marque = {});
// The warning of a PDF file that could not be written, shown once under that title.
void SignaleFichierPdfNonEcrit(const FichierPdfNonEcrit& e, const QString& titre);
// The company's address lines on the page (the stop letter): Arial 10, from 4 × "X" across and
// down, each trimmed line that is not empty under the one before.
void ImprimeAdresse(TravailImpression& travail, const QStringList& lignes);
// What the dialog prints after the return, each picture on a page of its own: the edition's
// notice pages (with the definitive marking when the print is definitive), the stop letter with
// the address lines, the two pages of form 3516 (never marked).
void PrintDocumentsJoints(TravailImpression& travail, bool notice, bool lettre, bool imputation,
    const QStringList& adresse, bool definitive = false, const MarqueDefinitive& marque = {});
// The specimen's letters on the open page.
void ImprimeSpecimen(TravailImpression& travail, const QString& texte);

// The device for a printer of the program's list (its name; empty: the default printer), and the
// file the job writes when it is the program's PDF printer (asked of the user, the proposal in
// the Windows form the file box shows, the answer as the box gave it; empty when cancelled).
// Null when there is no device.
std::unique_ptr<print::Peripherique> PeripheriqueImprimante(
    const QString& nom, QString& fichierSortie, bool& annule);

} // namespace vatreturn
