#pragma once
// The fax of this system (fax mode 1): each page of a fax job is drawn into a 1-bit picture, ten
// pages are stacked into one picture, which is saved as a PCX file in the data folder's "FIC/"
// and queued as a row of `ListeFax` in `Fax.MDB`, where the fax manager finds it. The Windows
// fax service (mode 2) does not exist here.

#include "core/schema.h"
#include "platform/dao/dao.h"
#include "print/pcx.h"

#include <QList>
#include <functional>
#include <QString>

namespace print {

struct TravailImpression;

// The fax modes of QOR.ini "[QORFAX] FAXMODE": 0 none, 1 pictures in the queue, 2 the Windows fax service.
inline constexpr int FaxAucun = 0;
inline constexpr int FaxImages = 1;
inline constexpr int FaxWindows = 2;
int ModeFax();

inline const QString BaseFaxNom = QStringLiteral("Fax.MDB");
inline const QString DossierFax = QStringLiteral("FIC/");
inline constexpr int PagesParImageFax = 10;
// The virtual fax device: an A4 page at the fax's fine resolution.
inline constexpr int FaxPointsParPouceX = 204;
inline constexpr int FaxPointsParPouceY = 196;
inline constexpr int FaxLargeurA4 = 1687; // 210 mm
inline constexpr int FaxHauteurA4 = 2291; // 297 mm

// The six tables of Fax.MDB: the directory, the sent faxes' archive, the failed faxes, the
// journal, the queue and the mailing results.
void declareStructureFax(core::schema::Registre& r);
// Fax.MDB of the data folder, opened shared: made whole (aside, then renamed) when it is missing;
// one holding the queue alone gets the five other tables; any other is opened unchanged.
dao::Database OuvreBaseFax();

// What the queue row of a fax says besides its picture.
struct ParametresFax
{
    QString numero;
    QString envoi; // requested sending date and time, "dd/mm/yyyy hh:nn:ss"; empty: now
    QString nomTiers, titre, idTiers;
    QString concepteur; // this computer's identifier
    bool mailing = false;
};

// The job's fax as its pages end: pictures of PagesParImageFax pages queued one by one.
class FileFax
{
public:
    explicit FileFax(ParametresFax parametres);
    // A finished page; the picture under construction is queued first when it is full.
    void ajoutePage(const ImageMono& page);
    // Queues the last picture; true when every page was queued.
    bool termine();
    // The pages (from 1) that could not be queued.
    const QList<int>& pagesPerdues() const { return m_perdues; }
    // The queue rows added.
    int images() const { return m_images; }

private:
    void finImage();
    bool ajouteFaxListe();

    ParametresFax m_parametres;
    ImageMono m_image;
    int m_pagesDansImage = 0;
    int m_pages = 0;
    int m_images = 0;
    QList<int> m_perdues;
};

// The fax of the current job (kind "T"): DebutFax refuses the fax modes this system has not, with
// a message, before anything is drawn; AjoutePageFax takes each finished page; FinFax queues the
// last picture and, when pages could not be queued, names them to the user and marks the job
// failed for its owner (false).
bool DebutFax();
// The refusal of a fax job in that mode, said to the user.
void RefuseFax(int mode);

// What the fax module gives the print engine (print/ does not include it): the recipient of a
// fax job outside a batch (the sending parameters' window; false when cancelled), the recipient
// of a job of a batch recorded from the job itself (a mailing lists its faxes from there), and
// this computer's identifier, written with the faxes it queues.
struct CrochetsFax
{
    std::function<bool(TravailImpression&)> saisie;
    std::function<void(TravailImpression&)> lot;
    std::function<QString()> identifiant;
};
CrochetsFax& crochetsFax();
void AjoutePageFax(const ImageMono& page);
bool FinFax(bool abandonne);

// The number to dial: its digits only, whoever gave it.
QString ChiffresFax(const QString& numero);

// "1-3, 7": the pages as the message names them.
QString ListePages(const QList<int>& pages);

} // namespace print
