#pragma once
// The current printer and the device of the current job: set-up, page measure and margins, the
// font list, the output document, a printer change during a job, and the printer list that the
// program keeps in its own WIN.INI ("[windows] device", "[Devices]"), filled from the system's
// print queues at start.

#include "print/etat.h"

#include <QList>
#include <QString>

class QDate;

namespace print {

// The printer named by WIN.INI's "[windows] device" ("name,driver,port"); empty parts when none.
Imprimante ImprimanteParDefaut();
// Rewrites the printer list of WIN.INI from the system's queues: each queue is a device whose
// driver is its make and model and whose port is the queue's name and ":". The program's own PDF
// printer follows them (a queue of its name gives way to it); it is the default printer when the
// computer has no queue.
void EnregistreImprimantes(const QList<InfoImprimante>& files, const QString& parDefaut);
// The program's own PDF printer: "PDF", its driver and its port. Printing on it writes a PDF file
// the user names.
Imprimante ImprimantePdfDuProgramme();
// Whether that printer is the current one.
bool ImprimanteCouranteEstPdfDuProgramme();
// The file an edition printed on it is proposed under: its title and the day's date, ".pdf", in
// the user's documents folder (a Linux path); characters a file name cannot hold become "-".
QString FichierPdfPropose(const QString& titre, const QDate& jour);
// The warning, in the message-box language, that a PDF file could not be written: the file as the
// user reads paths (Linux form), what to check. Said once per failed job or run.
QString MessageFichierPdfNonEcrit(const QString& fichier);
// "name,port" as the printer choice gives it, found in WIN.INI's "[Devices]".
Imprimante ImprimanteNommee(const QString& nomEtPort);

bool InitImprimante();
void MesurePage();
void FixeMarges(qint32 gauche, qint32 haut, qint32 droite, qint32 bas);
void ChargeListeFontes();
// The spooler's job number (above 0), 0 when nothing was started, negative on failure. A PDF file
// that cannot be opened (its folder missing or read-only, a folder of that name) is said to the
// user, fails the job (Etat::EchecSortie) and stops a run of jobs.
int DebutDocument();
// The end-of-document result, 0 when none. A PDF file that could not be written whole (a full
// disk) is said to the user and fails the job; the writer leaves no file.
int FermeDocument();
// The end of a run of jobs: the PDF document its jobs wrote is closed (dropped when none of them
// ended whole); nothing when there is none. False when that document could not be written, which
// the user was told.
bool FermeDocumentSerie();
// Whether a run's PDF document is open, holding the pages of the run's jobs until the run's end
// writes it (FermeDocumentSerie).
bool DocumentSerieOuvert();
void LibereImprimante();
void ChangeImprimante(const QString& imprimante, bool effaceArret = false);
void SelectionneImprimante(const QString& imprimante);
bool ImprimantePDF();
// A new empty PDF file of the user's private temporary folder; its full name (Linux), "" on failure.
QString NomFichierPDF();
// A new empty file "<prefix>XXXXXX.<ext>" of that folder.
QString NouveauFichierTemporaire(const QString& prefixe, const QString& extension);

// "Marges QOR" of the printer in millimetres (left, top, right, bottom), a missing one 0.
QList<double> MargesImprimante(const Imprimante& imprimante);
// Millimetres to device pixels at the given resolution, to the nearest pixel.
qint32 MillimetresEnPoints(double millimetres, int pointsParPouce);
// "27 69" gives ESC E.
QString ConvertitSequence(const QString& codes);
// The face a model's font name is drawn with: the fixed table of the common faces, else the name.
QString FaceConnue(const QString& nom);
// The faces of that table, as the screen offers them.
QStringList FacesEcran();

} // namespace print
