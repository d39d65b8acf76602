/*
 * Sends a fax picture by running the external program efax on page files cut from it. The caller
 * sets number, picture and port as properties, opens the port, then gives commands through action,
 * which returns only when the command is done and leaves its outcome in FaxError. The send command
 * chains the steps: check the number, find the program, write the pages to a temporary folder, run
 * efax and translate its exit status. One control is kept in the process state and shared by its
 * callers until another is installed.
 */
#include "fax/pilote.h"

#include "core/processus.h"
#include "core/servicesecran.h"
#include "fax/fax.h"
#include "platform/win/chemins.h"
#include "platform/win/processus.h"
#include "print/fax.h"
#include "print/pcx.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

namespace fax {

namespace {
    const QString ProgrammeEfax = QStringLiteral("efax");
    const QString CleModem = QStringLiteral("MODEM");

    // One page of the picture as a raw PBM file (1 for black, rows padded to a whole byte).
    QByteArray pagePbm(const print::ImageMono& image, int premiereLigne, int lignes)
    {
        // Rounds the width up to whole bytes: 1728 dots take 216 bytes, 10 dots take 2. In the
        // second case the last byte is masked with 0xC0, which keeps its two leftmost dots.
        const int octets = (image.largeur + 7) / 8;
        QByteArray pbm = QByteArrayLiteral("P4\n") + QByteArray::number(image.largeur) + ' '
            + QByteArray::number(lignes) + '\n';
        const qsizetype entete = pbm.size();
        pbm.resize(entete + qsizetype(octets) * lignes);
        for (int y = 0; y < lignes; ++y) {
            // Rows are found by the picture's own stride, which may be longer than the packed PBM
            // row; it must be at least that long, since the copy reads a full PBM row from it.
            const char* source = image.bits.constData() + qsizetype(premiereLigne + y) * image.octetsParLigne;
            char* cible = pbm.data() + entete + qsizetype(y) * octets;
            // PBM uses 1 for black and the picture the opposite, so each byte is inverted. This
            // also flips the padding bits, hence the mask that follows.
            for (int i = 0; i < octets; ++i) cible[i] = static_cast<char>(~source[i]);
            // The bits past the width stay white.
            if (image.largeur % 8) cible[octets - 1] &= static_cast<char>(0xFF << (8 - image.largeur % 8));
        }
        return pbm;
    }
} // namespace

PiloteFax& piloteFax()
{
    auto& pilote = core::processus().etat<std::unique_ptr<PiloteFax>>();
    if (!pilote) {
        auto efax = std::make_unique<PiloteEfax>();
        // The send lets events run and stops when the user cancels it.
        efax->pendantEmission = [] {
            // Events run before the flag is read, so a cancellation handled during this very call
            // stops the send at once.
            core::ecran().DoEvents();
            return etatFax().AnnulationFax;
        };
        pilote = std::move(efax);
    }
    return *pilote;
}

void installePiloteFax(std::unique_ptr<PiloteFax> pilote)
{
    // The previous control is destroyed here, so a reference obtained earlier from piloteFax()
    // must not be used afterwards. With nullptr, the next call to piloteFax() builds a new
    // PiloteEfax.
    core::processus().etat<std::unique_ptr<PiloteFax>>() = std::move(pilote);
}

QStringList PagesPbm(const QString& imagePcx, const QString& dossier, QString* raison)
{
    QFile f(win::cheminLinux(imagePcx));
    if (!f.open(QIODevice::ReadOnly)) {
        if (raison) *raison = QStringLiteral("Fichier introuvable");
        return {};
    }
    if (f.size() > print::TailleMaxPcx) {
        if (raison) *raison = QStringLiteral("Le fichier est trop grand pour une télécopie");
        return {};
    }
    print::ImageMono image;
    if (!print::LitPcx(f.read(print::TailleMaxPcx), image, raison)) return {};
    QStringList pages;
    // Each pass takes one A4 height and the last takes what remains, without padding: a picture of
    // two heights plus 100 lines gives three pages, the third 100 lines high.
    for (int debut = 0, n = 1; debut < image.hauteur; debut += print::FaxHauteurA4, ++n) {
        const int lignes = std::min(print::FaxHauteurA4, image.hauteur - debut);
        const QString nom = dossier + QStringLiteral("/page%1.pbm").arg(n, 3, 10, QLatin1Char('0'));
        QSaveFile page(nom);
        const QByteArray octets = pagePbm(image, debut, lignes);
        // QSaveFile gives the page its final name only on commit, so a full disk leaves no
        // truncated page under that name. One failure returns an empty list, so that a fax missing
        // pages is not sent; pages already written are left to the owner of the folder.
        if (!page.open(QIODevice::WriteOnly) || page.write(octets) != octets.size() || !page.commit()) {
            if (raison) *raison = QStringLiteral("Impossible de créer le fichier : Disque plein");
            return {};
        }
        pages << nom;
    }
    return pages;
}

PiloteEfax::PiloteEfax() = default;
PiloteEfax::~PiloteEfax() = default;

bool PiloteEfax::disponible() const
{
    return !win::TrouveProgramme(ProgrammeEfax).isEmpty();
}

QString PiloteEfax::raisonIndisponible() const
{
    return QStringLiteral("i#Le programme d'envoi des télécopies (efax) n'est pas installé sur ce poste.@La "
                          "télécopie reste en attente.");
}

QString PiloteEfax::peripherique() const
{
    const QString modem = LitParamFax(SectionFax, CleModem).trimmed();
    if (!modem.isEmpty()) return modem;
    // Ports count from 1 and devices from 0: port 1 gives /dev/ttyS0 and port 3 gives /dev/ttyS2.
    // Port 0, the value before CommPort is called, also gives /dev/ttyS0.
    return QStringLiteral("/dev/ttyS%1").arg(std::max(0, m_port - 1));
}

void PiloteEfax::PortOpen(bool ouvert)
{
    if (!ouvert) {
        m_ouvert = false;
        return;
    }
    // The port opens when the device can be read and written (without waiting for a carrier);
    // efax itself locks it while it sends.
    const int fd = ::open(QFile::encodeName(peripherique()).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    // Opening is only a test. The descriptor is closed straight away so that efax can take the
    // device itself, which is why closing the port has nothing to release but the flag.
    m_ouvert = fd >= 0;
    if (fd >= 0) ::close(fd);
}

QStringList PiloteEfax::arguments(const QStringList& pages) const
{
    // The order matters to efax: options first, then -t with the number, then the page files.
    // Number "01 02 03" on port 1 without headers gives -d /dev/ttyS0 -t 010203 followed by the
    // pages.
    QStringList a { QStringLiteral("-d"), peripherique() };
    if (m_entetes) a << QStringLiteral("-h") << QStringLiteral("Page %d/%d");
    a << QStringLiteral("-t") << print::ChiffresFax(m_numero);
    a << pages;
    return a;
}

int PiloteEfax::codeSortie(int statut)
{
    // Statuses not listed, such as 3 or the -1 of a program that did not start, end as a general
    // send failure.
    switch (statut) {
    case 0: return 0;
    case 1: return FaxOccupe; // the number is busy, or the device in use
    case 2: return FaxAccesPort; // the device could not be opened or locked
    case 4: return FaxSansReponse; // the modem does not answer
    case win::ProgrammeArrete: return FaxAnnule;
    default: return FaxEmissionImpossible;
    }
}

void PiloteEfax::action(int commande)
{
    // Commands without a case, such as closing or page headers, do nothing and leave the last
    // error code as it was.
    switch (commande) {
    case ActionInitialise:
        m_erreur = m_ouvert ? 0 : FaxConnexionPort;
        m_pagesEnvoyees = 0;
        break;
    case ActionPrepare:
        m_erreur = QFileInfo::exists(win::cheminLinux(m_image)) ? 0 : FaxFichierInvalide;
        break;
    case ActionEmet:
        emet();
        break;
    default:
        break;
    }
}

void PiloteEfax::emet()
{
    // Reset first, so that each early return below reports no page sent.
    m_pagesEnvoyees = 0;
    if (print::ChiffresFax(m_numero).isEmpty()) {
        m_erreur = FaxNumeroManquant;
        return;
    }
    const QString programme = win::TrouveProgramme(ProgrammeEfax);
    if (programme.isEmpty()) {
        m_erreur = FaxEmissionImpossible;
        return;
    }
    // The pages live in a folder of this send only, readable by this user alone.
    QTemporaryDir dossier;
    // The folder and its pages are deleted when this object goes out of scope, so it must live
    // until efax has ended.
    if (!dossier.isValid()) {
        m_erreur = FaxEmissionImpossible;
        return;
    }
    const QStringList pages = PagesPbm(m_image, dossier.path());
    if (pages.isEmpty()) {
        m_erreur = FaxFichierInvalide;
        return;
    }
    // Waits for efax to end, with the limit in milliseconds: 900 seconds become 900,000. The
    // callback is what keeps events running meanwhile and lets the user cancel.
    const int statut = win::ExecuteProgrammeEtAttend(programme, arguments(pages), limiteSecondes * 1000, pendantEmission);
    m_erreur = codeSortie(statut);
    // The exit status does not tell how many pages went through before a failure, so pages are
    // counted only when the whole send succeeded.
    if (m_erreur == 0) m_pagesEnvoyees = static_cast<int>(pages.size());
}

} // namespace fax
