#pragma once
// The send of faxes through the modem fax control (fax/pilote.h) and their results: a success
// moves the waiting fax to the journal, a failure to the error list, from where it can be
// corrected and sent again. Also the removal of waiting and failed faxes with their pictures, and
// the question asked before the program stops while a fax mailing is pending.

#include "fax/pilote.h"

#include <QString>
#include <optional>

namespace fax {

inline const QString ResultatEmis = QStringLiteral("Emission du document réalisée");
inline const QString ResultatAnnule = QStringLiteral("Emission annulée");
inline const QString ResultatConnexionModem = QStringLiteral("Erreur lors de la connexion au modem");
inline const QString ResultatSansTemporaire = QStringLiteral("Impossible de créer un fichier temporaire");

// The French text of an error code of the control ("Erreur inconnue" for a code it does not know).
QString TexteResultatFax(int code);
// The speed in bits per second of a speed code read after a send; nothing for an unknown code.
std::optional<int> DebitFax(int codeVitesse);

// Opens the port of that number and initialises the modem; false when either fails.
bool OuvrePortFax(PiloteFax& pilote, int port);
// One attempt: the number dialled, the picture (relative to the data folder) sent. The port and
// the temporary fax file are closed and removed on every way out, the cancel included.
QString EnvoieFax(PiloteFax& pilote, const QString& numero, const QString& image);

// What a send or a resend came to.
struct BilanEnvoi
{
    bool tente = false; // false: nothing was attempted (refused, or the row is gone)
    QString resultat;
    int tentatives = 0;
};
// Sends the waiting fax of ListeFax with that IdFax, with the attempts of the settings, and
// writes its result (Journal or Erreur, and ResultatMailing for a fax of a mailing). Refused with
// a message while another send runs, or when this workstation cannot send.
BilanEnvoi EnvoieFaxEnAttente(int idFax);
// Sends the failed fax of Erreur with that IdFax again: a success moves it to the journal, a
// failure updates its row.
BilanEnvoi RenvoieFaxEnErreur(int idFax);
// True while a send or resend runs.
bool EnvoiFaxEnCours();

// Deletes the row of ListeFax or Erreur with its picture. A waiting fax of a mailing ends the
// mailing of this computer. False when the row is gone.
bool SupprimeFaxEnAttente(int idFax);
bool SupprimeFaxEnErreur(int idFax);
// Removes the pictures of the data folder's "FIC\" that no waiting or failed fax names and that
// are older than seven days.
void NettoieImagesFax();

// True when the program may stop: with a pending mailing, the user confirms its interruption;
// then this workstation stops sending (the fax being sent is marked interrupted) and the fax
// database is closed.
bool ConfirmeArretMailing();
// The same question when the company changes: on confirmation the mailing stops (the fax being
// sent is cancelled) and the fax module stays in service.
bool ConfirmeInterruptionMailing();

} // namespace fax
