#pragma once
// The print job (TravailImpression) and the print engine as its callers see it. One job runs at a
// time: the engine copies the caller's record when the job starts and every part of it reads
// that copy (the current job, etat().Travail).

#include "print/proprietaire.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <functional>
#include <QString>

namespace print {

// Output kinds (Sortie).
namespace sortie {
    inline constexpr QChar Apercu = u'E';
    inline constexpr QChar Imprimante = u'I';
    inline constexpr QChar Rapide = u'R';
    inline constexpr QChar Telecopie = u'T';
    inline constexpr QChar Mail = u'M';
    inline constexpr QChar Pdf = u'P';
    inline constexpr QChar Archive = u'V';
    inline constexpr QChar Export = u'X';
    inline constexpr QChar Analyse = u'A';
    inline constexpr QChar Bibliotheque = u'O';
} // namespace sortie

struct TravailImpression
{
    QString TypeEdition; // the edition model's code ("LPIECES", "SYS_MODELE"...)
    int NumEdition = 0; // its parameter set
    QString ModeSortie; // the output kind, one letter of print::sortie; blank is the preview
    ProprietaireImpression* Proprietaire = nullptr; // the window called back, when any
    SourceEdition* Source = nullptr; // the list window that is the main data source, when any
    int Exemplaires = 1; // below 1 prints one copy
    int PremierePage = 1; // the first page's number; below 1 is 1
    QString Titre;
    QString CodeListe;
    bool ParMoteur = true; // false: the screen edition
    bool DepuisListe = false; // the list printer asked for it
    int Parametrage = 0; // the saved parameter set chosen (0: none)
    // Edition variables given by the caller: "Date Edition", the initial statement "INITSQL"...
    QList<QPair<QString, QString>> Variables;
    // Values of the parameters the script's queries name ("[Compte Relance]"), by name in any case:
    // a query that only differs by them from one job to the next is prepared once.
    QHash<QString, vb::Variant> Parametres;

    bool Essai = false; // the layout designer's test print
    QString Script; // the script of each copy; empty: the model's
    bool SansScript = false;
    bool FermeParDoubleClic = false;
    int PageDebut = 0; // pages numbered below it are run without drawing
    QString NumeroFax, DateEnvoi, HeureEnvoi, IdTiers, NomTiers;
    double Cours = 0; // conversion rate of the converted controls; 0: none
    bool CoursDiviseur = false; // amounts divided by Cours, else multiplied
    QString DestinatairesMail; // separated by ";"
    QString TypeModele;
    QString SourceAutre; // not empty: the current job drops Source
    QString FichierPDF; // kind P: the file to write; empty: the last one, else asked
    // A restored archive: its page file is replayed by each copy instead of any script.
    QString FichierRestaure;
};

class MoteurImpression
{
public:
    virtual ~MoteurImpression() = default;
    // Runs one prepared job to its output; false when it was refused or stopped before printing.
    virtual bool ImprimeEdition(TravailImpression& travail);
    // The program's current output kind.
    virtual QString ModeSortieCourant() { return QStringLiteral("I"); }
};

MoteurImpression& moteurImpression();
// nullptr goes back to the engine itself; returns the one replaced.
MoteurImpression* installeMoteurImpression(MoteurImpression* moteur);

// A list print under way (the preview reads it; the end of a job clears it).
bool& impressionListeEnCours();

// The job's life. DebutImpression answers 0 (started), -1 (refused or cancelled) or the number of
// the error that stopped it; FinImpression follows every DebutImpression but a refused second job.
void ImprimeEdition(TravailImpression& travail);
// The job from DebutImpression to FinImpression, without the hooks around ImprimeEdition (the
// library procedure produces its archive with it); true when its copies all ran.
bool ProduitEdition(TravailImpression& travail);
int DebutImpression(TravailImpression& travail);
void ImprimeExemplaire();
void FinImpression();
// A stop request: the running loops end the job when they next look.
void ArreteImpression();
bool ImpressionArretee();
// The central error handler stops the running job through the core services' hook: installed
// once by the program, with the engine's devices.
void installeArretSurErreur();
// An action that may not run under a job (closing the company, quitting): a close asked from
// inside the job's event loop cannot wait for the job below it on the stack. While a job runs,
// the job is asked to stop and the action is kept, to run from the event loop once the job has
// ended and its callers have returned: true. With no job, false: the caller acts at once.
bool DiffereApresImpression(std::function<void()> action);
// The script editor's analysis run: pages counted, nothing drawn.
void ArchiveEdition(const QString& edition, const QString& script);
void OuvreEditionsArchivees();
// FROMQORIMPR of the current job's owner; Empty when it has none.
vb::Variant SignaleProprietaire(int code, QList<vb::Variant> args = {});

// A run of jobs that a caller prints one after the other (a letter per account): while a run is
// open the jobs writing one PDF file write one document, every job's pages after the one
// before's, the file asked once (a cancelled file box or a file that cannot be written stops the
// run), and the document closed at the run's end; the status window stays up from one job to the
// next, closed at the run's end, the script compiled for one job serves the next ones of the same
// text, and the company record "DefSte", the default printer and its margins are read by the
// first job only. Runs nest; the outermost one's end closes the window and the document.
class SerieEditions
{
public:
    SerieEditions();
    ~SerieEditions();
    SerieEditions(const SerieEditions&) = delete;
    SerieEditions& operator=(const SerieEditions&) = delete;
    // The run's end, before the object's: false when the run's PDF document could not be
    // written, which the user was told (its jobs' pages are then in no file). True otherwise,
    // and for an inner run, whose document the outer run's end writes.
    bool Termine();

private:
    bool m_ouverte = true;
};
bool SerieEditionsEnCours();
// The end of a job's status: the window closes, or stays up for the next job of an open run.
void FermeStatutTravail();

// The printer mode of the current printer ("[Modes Imprimantes]" of VUREZO.ini; a missing one is
// written "Auto"): "I..." or "R..." makes a careful or raw printing job of one.
void AppliqueModeImprimante(TravailImpression& travail);
// The kind a job runs as: upper case, and a letter the engine does not know is the preview.
QChar NormaliseSortie(const QString& sortie);

} // namespace print
