#pragma once
// Everything the print engine keeps from one call to the next, in one structure per process:
// the current printer and its page, the current job and its flags, the installed hooks. It lives on
// the current process owner (core::Processus) like every subsystem's state; a test starts from a
// fresh engine with etatNeuf.

#include "print/defauts.h"
#include "print/deroulement.h"
#include "print/exportedition.h"
#include "print/fax.h"
#include "print/impression.h"
#include "print/fichierpages.h"
#include "print/modele.h"
#include "print/rendu.h"
#include "print/peripherique.h"
#include "print/script.h"
#include "print/services.h"
#include "print/textebrut.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace print {

class SourceRequete;
constexpr std::size_t RequetesSerieMax = 8; // the queries a run of jobs keeps
// The model a run of jobs read (ChargeModele), with its rubrics and script, and where from.
struct ModeleSerie
{
    dao::Database base;
    QString type;
    int numero = 0;
    ModeleEdition modele;
    QList<RubriqueEdition> rubriques;
    QString script;
    quint64 generationBlocs = 0; // of the model as the run installs it
};

// The page of the current device, in its pixels; the ratios turn them into model units.
struct FormatPage
{
    float RapportX = 1;
    float RapportY = 1;
    qint32 LargeurPhysique = 1020;
    qint32 HauteurPhysique = 1728;
    qint32 LargeurImprimable = 960;
    qint32 HauteurImprimable = 1602;
    qint32 DecalageGauche = 30;
    qint32 DecalageHaut = 30;
    qint32 BordDroit = 30;
    qint32 BordBas = 30;
    qint32 MargeGauchePage = 0;
    qint32 MargeHautPage = 0;
    qint32 MargeDroitePage = 0;
    qint32 MargeBasPage = 0;
    qint32 LargeurEcran = 0;
    // The left and top margins in the units blocks are laid out in (the model's pixels, or the
    // raw printer's characters and lines), which are not the device's: FixeMarges keeps them.
    qint32 MargeGaucheBlocs = 0;
    qint32 MargeHautBlocs = 0;
};

struct Imprimante
{
    QString Nom;
    QString Pilote;
    QString Port;
    bool vide() const { return Nom.isEmpty() || Pilote.isEmpty() || Port.isEmpty(); }
};

struct EntreeFonte
{
    QString nom;
    bool imprimante = false; // offered by the printer, not the screen
    bool operator==(const EntreeFonte&) const = default;
};

// The engine's font list looked up by name: made again whenever the list is not the one it was
// made from (it keeps that list shared, so that any change to the engine's gives it a new buffer).
struct IndexFontes
{
    QList<EntreeFonte> liste;
    QHash<QString, int> parCle; // the face's key (see ChercheFonte) -> its first index
    // A control's font name as stored -> its index (-1 when none) and its decoded name.
    QHash<QByteArray, QPair<int, QString>> parPolice;
    // The font each control of the loaded model was last given, with what it was made from
    // (SelectionneFonteControle): a control prints with the same font record after record.
    struct CleFonte
    {
        QByteArray police;
        int taille = 0, gras = 0, italique = 0, souligne = 0;
        int pointsParPouceY = 0;
        bool surImprimante = false, echelle = false, imprimantePresente = false;
        float echelleY = 0;
        bool operator==(const CleFonte&) const = default;
    };
    struct FonteRetenue
    {
        CleFonte cle;
        DescriptionFonte fonte;
        bool faite = false;
    };
    QList<FonteRetenue> parControle;
};

// The text-mode sequences of the current printer (kind R).
struct SequencesTexte
{
    QString DEdit, FEdit, Eject, DGras, FGras, DItal, FItal, Font1, Font2, Font3;
    bool SemiGr = false;
    int Lpi = 0;
    int LPage = 0;
    double Tempo = 0;
    double Cpi1 = 0, Cpi2 = 0, Cpi3 = 0;
};

struct Etat
{
    // Hooks: the installed ones, else the defaults beside them.
    MoteurImpression* Moteur = nullptr;
    MoteurImpression MoteurParDefaut;
    RappelsImpression* Rappels = nullptr;
    RappelsImpression RappelsParDefaut;
    ServicesImpression* Services = nullptr;
    ServicesImpression ServicesParDefaut;
    FabriquePeripheriques* Fabrique = nullptr;
    FabriquePeripheriques FabriqueParDefaut;

    bool ListeEnCours = false;
    QString MotsMontant; // the words of the amount being written
    // The folder the user last chose a PDF file in, where the next file box opens (Linux path);
    // "" until then.
    QString DernierDossierPdf;

    // The current job.
    TravailImpression Travail;
    bool ImpressionEnCours = false;
    bool InterruptionImpression = false;
    bool ArretUtilisateur = false;
    int ExemplaireCourant = 0;
    bool SortieMail = false;
    bool SortiePDF = false;
    bool ModeAnalyse = false;
    bool EditionVide = true;
    bool EditionRejouable = false;
    bool FaxParAppelant = false; // the fax parameters came with the job (a fax batch)
    bool LotFaxPret = true; // the batch's fax printer was made ready
    // A run of jobs (print/impression.h, SerieEditions): how many runs are open, and whether a job
    // of the run left the status window up for the next one.
    int SeriesOuvertes = 0;
    bool StatutGarde = false;
    // The orientation of the run's edition, read for its first job (empty code: not read yet).
    QString OrientationSerieEdition;
    int OrientationSerie = 0;
    // The default printer, and the margins of the printer last measured ("Nom,Port"), read for the
    // run's first job.
    std::optional<Imprimante> ImprimanteSerie;
    QString MargesSerieImprimante;
    std::optional<QList<double>> MargesSerie;
    // The queries the run's jobs opened (MoteurScriptEdition::OuvreRequete), run again for the next
    // job that asks for the same text once their job has let them go (held here alone).
    std::vector<std::shared_ptr<SourceRequete>> RequetesSerie;
    std::optional<ModeleSerie> ModeleLuSerie;
    // The print dialog's progress panel and the fax service of a batch (print/defauts.h).
    PanneauProgression* Progression = nullptr;
    bool ProgressionOuverte = false;
    ServicesLotFax* LotFax = nullptr;
    int Orientation = 0;
    QStringList Marqueurs; // NUL, code, NUL for "CORR", "IMGF", "RTF", "RTFD", "RTFP"
    Imprimante ImprimanteGardee;
    QString FichierPages; // the page file of a preview or archive job
    QString SortieAvantPageDebut; // the job's kind while the pages before PageDebut run as "A"

    // The run's page state, as far as this engine keeps it.
    int Page = 0;
    // The edition's number of pages while its pages are drawn again with it known (the preview
    // once produced, a direct output replaying its recorded copy); 0 while it is not known, where
    // "[NbPages]" prints empty.
    int NombrePages = 0;
    // A direct output (printer, PDF, mail, fax, raw text) whose model names "NbPages": each copy
    // is first recorded into a page file of its own, measured on the device as it will be drawn
    // (EnregistrementPages), then its pages are drawn from that file with their number known
    // (RejeuPages; the owner was told of each page as it was produced).
    bool EnregistrementPages = false;
    bool RejeuPages = false;
    // The printers the script chose while its copy was recorded: each from the page of that
    // index on (the pages recorded before the choice), so that the replay sends every page to
    // the printer it was produced for.
    QList<QPair<int, QString>> ImprimantesEnregistrees;
    // What was asked while the job ran and may only happen once it has ended (a company close
    // from inside the job's event loop): run from the event loop after FinImpression.
    QList<std::function<void()>> ApresFin;
    EtatExport Export; // the export document of an "X" job, its mode and file
    bool PageOuverte = false;
    int PositionY = 0;

    // The current printer and its device.
    Imprimante Courante;
    std::unique_ptr<Peripherique> DCImpression; // the device of the current job, when any
    FormatPage Format;
    bool DocumentOuvert = false;
    QString FichierSortiePDF;
    QString DernierFichierPDF;
    // The PDF document of a run of jobs (SerieEditions), between two of its jobs: opened by the
    // run's first job writing a PDF file, each later job writing the same file adds its pages to
    // it, and the run's end closes it (FermeDocumentSerie), or drops it when no job of the run
    // ended whole. Its file, as the jobs name it.
    std::unique_ptr<Peripherique> DocumentSerie;
    QString FichierDocumentSerie;
    bool DocumentSerieGarde = false; // a job of the run ended whole: the document is kept
    float EchelleSortieX = 1;
    float EchelleSortieY = 1;
    int FacteurX = 1;
    int FacteurY = 1;
    int LargeurSortie = 0;
    int HauteurSortie = 0;
    QList<EntreeFonte> ListeFontes;
    IndexFontes IndexListeFontes;
    SequencesTexte Sequences;
    ModeTexte Texte; // the grid and raw printer of a kind "R" job
    std::unique_ptr<FileFax> Fax; // the pictures of a kind "T" job
    bool EchecSortie = false; // the output could not be completed: the job is reported failed

    // The loaded edition model, the page being filled and the page file of a recorded job.
    ModeleCharge Modele;
    EtatPage PageCourante;
    EtatDeroulement Deroulement; // queues, page definitions, statistics of the run
    std::unique_ptr<print::FichierPages> Pages;

    // The edition script interpreter: its variables, sources and last error.
    script::EtatScript Script;

    MoteurImpression& moteur() { return Moteur ? *Moteur : MoteurParDefaut; }
    RappelsImpression& rappels() { return Rappels ? *Rappels : RappelsParDefaut; }
    ServicesImpression& services() { return Services ? *Services : ServicesParDefaut; }
    FabriquePeripheriques& fabrique() { return Fabrique ? *Fabrique : FabriqueParDefaut; }
};

// The engine's state, the current owner's.
Etat& etat();
// The model loaded for printing (its `Modele`).
inline ModeleCharge& modeleCharge()
{
    return etat().Modele;
}
// The current owner's engine state back to a new process's (no printer, job, hook or device
// factory); gives it.
Etat& etatNeuf();

} // namespace print
