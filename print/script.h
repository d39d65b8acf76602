#pragma once
// The edition script language: a small VB-like language in which edition models say what to
// print. A script is prepared (PrepareScript), compiled once into a tree (Compile) that keeps each
// statement's original line, then run (Execute) against the engine's verbs and the job's owner.
// The grammar is in docs/edition-script.md.
//
// The interpreter's process state (variables, open sources, the running script) lives in
// EtatScript, kept by the print engine's state (print::etat().Script).

#include "platform/script/lexique.h"
#include "platform/vb/erreur.h"
#include "platform/vb/variant.h"

#include <QHash>
#include <QList>
#include <functional>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace print {

class ProprietaireImpression;
struct TravailImpression;

namespace script {

// Sizes a script may not exceed (its text comes from model files).
inline constexpr int TailleMaxScript = 1 << 20;
inline constexpr int LongueurMaxLigne = 8192;
inline constexpr int ProfondeurMax = 64; // nested blocks and parentheses
inline constexpr int VariablesMaxParPortee = 256;
inline constexpr int SourcesMaxOuvertes = 51;
// The text a script's values may hold, in characters: each value, and all the values of the script
// together. The program's INI can set both, in units of 1,048,576 characters ([Editions] TexteMaxValeurScript
// and TexteMaxScript); past them a value is refused before it is made, with VB's error 7.
inline constexpr qint64 TexteMaxValeurDefaut = 64LL * 1024 * 1024;
inline constexpr qint64 TexteMaxTotalDefaut = 256LL * 1024 * 1024;

// The interpreter's own error numbers, beside VB's.
enum ErreurScript : int {
    InstructionInconnue = 1001,
    BlocNonFerme = 1002,
    BlocInconnu = 1003,
    SourceNonOuverte = 1004,
    TropDeVariables = 1005,
    RequeteRefusee = 1006,
    VerbeRefuse = 1007,
};

// A data source a script walks: a query, a table, the current list or the owner's recordset.
class Source
{
public:
    virtual ~Source() = default;
    virtual void LitPremier() = 0;
    virtual void LitSuivant() = 0;
    virtual void LitPrecedent() = 0;
    virtual void LitDernier() = 0;
    virtual bool FinSource() const = 0;
    virtual bool DebutSource() const = 0;
    virtual int NbEnregistrements() const = 0;
    // The field's value on the current row; false when the source has no such field. Without a
    // current row the source gives the empty value of the field's type.
    virtual bool Champ(const QString& nom, vb::Variant& valeur) const = 0;
    // A field's position among the source's, for a reader that reads the same field row after
    // row (ChampA); -1 when the source has no such field or reads by name only.
    virtual int PositionChamp(const QString& nom) const
    {
        (void)nom;
        return -1;
    }
    // The field at a position PositionChamp gave, read as Champ reads it; false when none.
    virtual bool ChampA(int position, vb::Variant& valeur) const
    {
        (void)position;
        (void)valeur;
        return false;
    }
    // The position of the field whose table field has that display name ("NomClair"), compared
    // without regard to case, for a model that names a field as the user sees it; -1 when none.
    virtual int PositionNomClair(const QString& nom) const
    {
        (void)nom;
        return -1;
    }
    // The bookmark of the current row (empty when none, or when the source keeps none), and the
    // move back to one; false when the source cannot go there.
    virtual QByteArray Signet() const { return {}; }
    virtual bool VaAuSignet(const QByteArray& signet)
    {
        (void)signet;
        return false;
    }
    // What tells the current row from the others, to count it once; unlike Signet it keeps
    // nothing to come back to. Empty without a current row.
    virtual QByteArray Position() const { return Signet(); }
    // The bookmark that brings the source back to its current row after it has only gone to other
    // bookmarks (the delayed blocks printed on their own rows): a read that has not moved on
    // needs nothing kept of its row. Empty without a current row.
    virtual QByteArray SignetRetour() const { return Signet(); }
    // Goes past the last record when the source can without reading its rows again (a forward
    // read that has reached its end); false when it cannot, and nothing moved.
    virtual bool RevientApresDernier() { return false; }
};

// What a script asks of the print engine. Statements and engine functions arrive by their
// upper-case names ("IMPRIMEBLOCS", "ENREGISTREDEFINITIONPAGE", "SAUTPAGE", "MODIFBLOC",
// "ESPACEINSUFFISANT"...); the default does nothing and answers Empty.
class MoteurScript
{
public:
    virtual ~MoteurScript() = default;
    virtual vb::Variant Verbe(const QString& nom, QList<vb::Variant>& args)
    {
        (void)nom;
        (void)args;
        return {};
    }
    // Sources: nullptr when the engine cannot open one.
    virtual std::shared_ptr<Source> OuvreRequete(const QString& sql)
    {
        (void)sql;
        return {};
    }
    virtual std::shared_ptr<Source> OuvreTable(const QString& nom)
    {
        (void)nom;
        return {};
    }
    virtual std::shared_ptr<Source> ListeCourante() { return {}; }
    // A stop asked by the user or the engine: the script ends, without error.
    virtual bool Interrompu() { return false; }
};

// An engine verb as the print engine answers it; the page and block verbs are registered by the
// parts of the engine that draw them (EnregistreVerbe).
using VerbeMoteur = std::function<vb::Variant(QList<vb::Variant>&)>;

// The marker that stands for the number of pages of the edition until its pages are drawn from
// the page file, where it is replaced (RemplaceNbPages).
QString MarqueurNbPages();

// A variable's value: a VB value, or an open source.
struct Valeur
{
    vb::Variant v;
    std::shared_ptr<Source> source;
};

struct Portee
{
    QHash<QString, int> index; // upper-case name -> position
    QStringList noms;
    QList<Valeur> valeurs;
};

struct Programme; // a compiled script

// A FORMULE of the loaded model, compiled once.
struct FormuleCompilee
{
    std::shared_ptr<const Programme> programme;
    int erreur = 0; // the compile error, when it failed
    QString description;
    bool signalee = false; // its message was shown in this job
};

// The interpreter's state for the process.
struct EtatScript
{
    EtatScript();
    ~EtatScript();
    EtatScript(const EtatScript&) = delete;
    EtatScript& operator=(const EtatScript&) = delete;

    MoteurScript* Moteur = nullptr;
    ProprietaireImpression* Forme = nullptr; // the owner window of the edition being printed
    std::shared_ptr<Source> SourcePrincipale;
    Portee Globales;
    std::vector<Portee> Locales; // one per running procedure call
    QString TexteEcrit; // what ECRIRE wrote
    QStringList MotsReserves;
    // The engine verbs registered by the engine's parts; an edition engine answers the others
    // as an edition without model does.
    QHash<QString, VerbeMoteur> Verbes;
    std::unique_ptr<MoteurScript> MoteurEdition; // made on first use
    // The script of the model being printed (given by the model's loader), and the script the
    // job compiled, kept for its next copies.
    QString ScriptModele;
    QString TexteCompile;
    std::shared_ptr<const Programme> ScriptCompile;
    // The model's FORMULE expressions, compiled once per model (OublieFormules when another loads).
    QHash<QString, FormuleCompilee> Formules;
    // The last error of a run, for the message the engine shows.
    int ErreurNumero = 0;
    int ErreurLigne = 0;
    // The limits on the text of the values (InitScript reads them from the program's INI, once
    // per job or, in a run of jobs, once per run).
    qint64 TexteMaxValeur = TexteMaxValeurDefaut;
    qint64 TexteMaxTotal = TexteMaxTotalDefaut;
    bool LimitesLues = false;
    // The company record "DefSte" as the first job of a run of jobs opened it, for the next ones.
    std::shared_ptr<Source> DefSteSerie;
    QString ErreurTexte;
    QString ErreurLigneTexte;

    MoteurScript& moteur();
    Portee& courante() { return Locales.empty() ? Globales : Locales.back(); }
};

// A line of a prepared script with its number in the original text.
using LigneSource = vbscript::LigneSource;

// CR LF and LF to CR, tabs to five blanks, lines ending in " _" joined with the next (the
// joined lines leave empty lines, so numbers stay), comments removed.
QString PrepareScript(const QString& texte);
QList<LigneSource> LignesPreparees(const QString& texte);

// Compiles a script (or, with expression, one expression); raises vb::Erreur with the line in
// its source ("Ligne <n> : <texte>") on a syntax error.
std::shared_ptr<const Programme> Compile(const QString& texte, bool expression = false);
int LigneErreur(const vb::Erreur& e); // the line a compile or run error names, 0 when none

// Runs a compiled script, or evaluates a compiled expression; raises vb::Erreur.
vb::Variant Execute(const Programme& programme, EtatScript& etat);

// The entry points the engine and the windows use, on print::etat().Script.
EtatScript& etatScript();
void InitScript(bool garder = false);
// Compiles and runs; answers the value, or records the error and answers the error value
// (an Erreur kind is not in VB's Variant: the number as a Long, with ErreurNumero set).
vb::Variant EvalueScript(const QString& texte, bool expression = false);
// The system variables of a copy: "Titre Edition", "Page" 0, "Classement" and "Filtre" empty,
// "Date Edition" (dd/mm/yy), "Heure Edition" (hh:nn), "Nombre exemplaires", "Exemplaire courant",
// "Cours Euro/Franc", then the variables the caller gave with the job.
void InitVariablesSysteme(const TravailImpression& travail, int exemplaire);
// The message the engine shows once, titled "Script d'édition", for the last error of a run.
QString MessageErreur(const EtatScript& etat, const QString& edition);
void AffecteVariable(const QString& nom, const vb::Variant& valeur);
void AffecteSource(const QString& nom, std::shared_ptr<Source> source);
bool ChercheVariable(const QString& nom, Valeur& valeur);

// A field of a source named by a variable, read again and again (a control's, record after
// record): the variable is looked up once while no scope changes, and the field's position once
// per source.
class LecteurChamp
{
public:
    // The field `champ` of the source held by the variable `cle` (trimmed, upper case): 0 read,
    // 1 no such source, 2 no such field, 3 the source has no current record; `source` is set
    // whenever there is one. An empty field only finds the source.
    int lit(const QString& cle, const QString& champ, vb::Variant& valeur, std::shared_ptr<Source>& source);
    // The variable `cle` (trimmed, upper case) itself; nullptr when there is none.
    const Valeur* variable(const QString& cle);
    // The same on the interpreter's state in hand (the engine's own, print::etat().Script);
    // without `source` (nullptr), the source is not told.
    int lit(EtatScript& etat, const QString& cle, const QString& champ, vb::Variant& valeur,
        std::shared_ptr<Source>* source = nullptr);
    const Valeur* variable(EtatScript& etat, const QString& cle);

private:
    quint64 m_generation = 0;
    const EtatScript* m_etat = nullptr;
    Valeur* m_variable = nullptr;
    QString m_cle;
    QString m_champ;
    std::weak_ptr<Source> m_source;
    int m_position = -1;
};
int LitVariable(int position, QString& nom, Valeur& valeur);
int LitVariableLocale(int position, QString& nom, Valeur& valeur);
void LibereVariablesGlobales();
// The field of a source named in the variables: 1 when no such source, 2 when the field cannot
// be read (tried again on the source "_" + name).
vb::Variant ValeurChampSource(const QString& source, const QString& champ);
void FixeFormeEdition(ProprietaireImpression* forme);
void FixeSourcePrincipale(std::shared_ptr<Source> source);
void DefinitVariableEdition(const QString& nom, const vb::Variant& valeur);
// The same for the windows of the other pieces that give a script its values.
void DefinitVariableScript(const QString& nom, const vb::Variant& valeur);

// The script of a copy as the engine runs it: compiled once per job, or once per run of jobs
// (print::SerieEditions), and kept while the text does not change; run against the engine; 0, or the number of the error, whose message
// (MessageErreur) is then shown once under "Script d'édition".
int LanceScriptEdition(const QString& texte, const QString& edition);
// Forgets the compiled script and formulas and what a run of jobs read once (a new job, another model).
void OublieScriptCompile();
// A new job that keeps the compiled script: each failing formula is said again once.
void OublieSignalements();
void OublieFormules();
// A FORMULE of the loaded model: compiled on its first use, then evaluated. A failing formula
// shows, once per job, its error naming the control, and gives Empty.
vb::Variant EvalueFormule(const QString& formule, const QString& controle, const QString& edition);
// The model's script, set by the model's loader; empty until a model is loaded.
void FixeScriptModele(const QString& texte);

// Registers (or, with an empty function, removes) the engine's answer to a verb.
void EnregistreVerbe(const QString& nom, VerbeMoteur verbe);

// NbPages: the marker replaced by the number of pages; whether a text names the variable; and
// whether a job of that kind records its pages to replay them with the number known (kinds I, T,
// P, M and R whose model names it; X prints it empty, the preview replaces it itself).
QString RemplaceNbPages(const QString& texte, int nombrePages);
bool NommeNbPages(const QString& texte);
bool RejouePourNbPages(QChar sortie, bool modeleNommeNbPages);

// Keywords compare blind to case and accents ("Différé" is "DIFFERE").
QString CleMotCle(const QString& mot);

} // namespace script
} // namespace print
