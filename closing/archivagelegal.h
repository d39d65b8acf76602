#pragma once
// The legal archive of a closed period: the files of the company folder, the legal editions of
// the period as PDF and the descriptor Archive.xml, packed into one zip ARCH_<code>.zip whose
// entries are encrypted with AES-256 under the archive password, in a folder of its own on the
// archive unit; the session is recorded in SysArchiveL, and the history of the sessions is shown
// as an HTML report.
//
// The archive password is the company's (session::MotDePasseArchive), kept scrambled: the
// descriptor and the session row carry it scrambled in PASSWD. The zip and the editions are written beside
// the folder's earlier content and put in place whole: a run stopped at any point leaves an earlier archive
// of the session as it was and the company untouched.
//
//     closing::installeMoteurArchivage();              // at program start
//     closing::archivageLegal().CreeArchivePeriode(demande, hote);

#include "closing/archivage.h"
#include "platform/dao/dao.h"

#include <QDateTime>
#include <QString>

namespace closing {

inline const QString TitreArchivageImpossible = QStringLiteral("Archivage impossible");
inline const QString MessageSansMotDePasse = QStringLiteral("i#Veuillez saisir un mot de passe pour vos archives.");
// Files of the archive held elsewhere, another workstation in the company among them.
inline const QString MessageFichiersVerrouilles = QStringLiteral(
    "iUn ou plusieurs des fichiers de l'archivage sont verrouillés. L'archivage est annulé.@@Essayez de fermer tous "
    "les logiciels de votre poste, puis de relancer l'archivage.@@Si d'autres utilisateurs sont connectés au "
    "logiciel, vous devez attendre leur déconnexion avant de lancer l'archivage.");
inline const QString MessageAucunHistorique = QStringLiteral("iAucun archivage de vos données n'a été réalisé.");
inline const QString TitreHistorique = QStringLiteral("Historique des archives");

// A recorded unit that can no longer be reached.
inline QString MessageUniteAbsente(const QString& unite)
{
    return QStringLiteral("!#L'unité ") + unite
        + QStringLiteral(" sur laquelle vous allez archiver vos données n'existe plus.@@Nous vous conseillons "
                         "d'interrompre cet archivage, de rétablir cette unité, puis de relancer l'archivage.@@"
                         "Toutefois, vous avez également la possibilité de sélectionner une autre unité afin de "
                         "réaliser votre archive.");
}

// The unit as the folder is built from it: blanks trimmed, "/" read as "\", one trailing "\"
// dropped from a drive ("D:\" is "D:"). "" when blank.
QString NormaliseUnite(const QString& unite);
// Why the unit cannot take archives ("" when it can): it must be an existing folder, or "\\" and
// this computer's name (in capitals), taken as it is. "Archives Vurezo" of the user's documents is
// made first when it is the unit and is missing.
QString RefusUnite(const QString& unite);

// The archive folder of a session, ending with "\": the unit, the name of the data folder's
// parent folder, "ARCHIVES", the archive name, the session, the data folder's name in capitals,
// the company code. "" when the archive name or the session could leave its level ("..", "\",
// "/", ":" or a control character).
QString RepertoireArchiveSession(const QString& unite, const QString& dossier, const QString& session);
// The unit recorded + the data folder's parent folder name + "\ARCHIVES".
QString RacineArchives();
// The name of the last folder of a path ending with "\" ("" for a blank path).
QString DernierRepertoire(const QString& chemin);

bool SessionArchiveConnue(const QString& dossier, const QString& session);
bool SessionArchiveRealisee(const QString& dossier, const QString& session);
// The session of the last realised row ("" when none), its date (empty when none).
QString DerniereSessionArchivee();
vb::Variant DateDernierArchivage();
// The last day of the latest realised yearly session (empty when none).
vb::Variant FinDernierArchivage();

// The message of a compression result ("" for 0).
QString MessageErreurArchivage(int code);

// The descriptor's text: ARCHIVE with its eight children, PASSWD empty.
struct FichierArchive
{
    QString nom;
    double tailleKo = 0;
    QDateTime modification;
};
QString TexteDescripteurArchive(const QDateTime& date, const QString& libelle, const vb::Variant& debut,
    const vb::Variant& fin, const QList<FichierArchive>& fichiers, const QString& motDePasse);

// The engine of the program.
class MoteurArchivage : public ArchivageLegal
{
public:
    bool CreeArchivePeriode(const DemandeArchive& demande, HoteProgression& hote) override;
};
// Installs the program's engine on the current process.
void installeMoteurArchivage();

// The history report: "" with the message when no session is recorded, else the path (Linux)
// of HistoArchi.html written into `dossier` (Linux) with its style sheet, transform and pictures.
QString EcritHistoriqueArchives(const QString& dossier);

// At the program's start: what runs of the legal archive killed on the way left on their archive
// units (a staging folder, a zip being written, an empty session folder) goes; each run holds the
// mark "<code>.archivage.encours" of the data folder, which names its folder, while it works. The
// number of runs cleaned after.
int RepriseArchivages(const QString& dossierDonnees);

// The linked mode: a company file linked to an accounting company archives the sessions that the
// accounting company archived. `compta` is the accounting company's database.
// The realised sessions of the accounting not known here, ";"-separated ("" when none or when its
// table cannot be read).
QString SessionsEnAttente(dao::Database& compta);
// Records each of them here as refused, with the question the user declined.
void EnregistreRefusArchivage(dao::Database& compta, const QString& question);
// Asks whether to archive now: 1 an archive was made, 2 refused (recorded when `compta` is given),
// 3 later.
int ProposeArchivage(const QString& cheminCompta, const QString& question = QString(), dao::Database* compta = nullptr);
// Opens the accounting database at that path: 0 nothing pending, else 1 when an archive was made
// and 2 otherwise.
int VerifieSessionsComptabilite(const QString& cheminCompta);

} // namespace closing
