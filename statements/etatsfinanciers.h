#pragma once
// The year-end statements of frmEditBil: the balance sheet ("BILAN"), the income statement
// ("RESCOMPT"), the analytic income statement ("RESANA"), the intermediate management balances
// ("SIG"), the self-financing capacity ("CAF"), the ratios ("RATIO") and the notes ("ANNEXE").
//
// A statement's model holds its lines; each asks the run, through the verb "CALCUL", the amount
// of a calculation line: account roots joined by "+" and "-" ("70+71-709"), a root followed by
// "D" taking only its accounts with a debit balance, by "C" only those with a credit balance
// ("401C"). The run reads the totals per account of the statement period and of the reference
// period once (one grouped query each, the result voucher left out, carry-forward lines kept) and
// sums them per root in memory.
//
// Which accounts the lines took, and how often, is kept for the check table VerifCompte of the
// company file: its rows are written at the end of the job, which holds the table under a task
// reservation of its own from its emptying to the end, so that two workstations printing a
// statement at once never mix their rows (the second one waits).

#include "session/editionecran.h"
#include "statements/criteresedition.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace statements {

// ---------------------------------------------------------------- variants

struct VarianteEtat
{
    int typeEdition = 0;
    QString code; // the edition code
    QString caption; // the window's caption
    int aide = 0; // the help context
    QString titre; // the statement's title printed by the model
    bool general = true; // false: the analytic layout ("Postes:" instead of the reference period)
};
// The variant of a TypeEdition (1 to 7); the balance sheet for any other.
const VarianteEtat& VarianteEtats(int typeEdition);
// The help context of the dynamic edition ("D" in "Sortie sur :").
inline constexpr int AideEditionDynamique = 6220;
inline const QString CodeContexteAnaBil = QStringLiteral("ANABIL");
inline const QString CodeSortieDynamique = QStringLiteral("D");
inline const QString LibelleEditionDynamique = QStringLiteral("E&dition dynamique");

inline const QString MessageChevauchement = QStringLiteral(
    "!#Les deux périodes ne peuvent pas se chevaucher!@Vous pouvez, en appuyant sur F4,@utiliser la référence automatique.");
inline const QString MessageHorsExercices
    = QStringLiteral("!#Les dates de sélection doivent être comprises@ dans l'intervalle des exercices N et N+1. ");
inline const QString MessageTropDArguments
    = QStringLiteral("Attention, cette ligne de calcul comporte trop d'argument, seul le premier@est compté.");
inline const QString TitreAttention = QStringLiteral("Attention");
inline const QString StatutCreationRequete
    = QStringLiteral("Préparation édition en cours...Création de la requête");
inline const QString LibelleResultat = QStringLiteral("Bénéfice ou perte");
inline const QString CompteResultat = QStringLiteral("RESULTEXE");
inline const QString BorneDebutVerif = QStringLiteral("000000000");
inline const QString BorneFinVerif = QStringLiteral("999999999");
// The task that holds VerifCompte during a run.
inline const QString TacheVerifCompte = QStringLiteral("VERIFCOMPTE");

// ---------------------------------------------------------------- calculation lines

struct TermeCalcul
{
    QString racine; // upper case, without its D or C
    int signe = 1; // 1 after "+" (or first), -1 after "-"
    int flagDebitCredit = 0; // 1 "D" (debit balances), -1 "C" (credit balances), 0 all
};
struct LigneCalcul
{
    QList<TermeCalcul> termes;
    // The line had more than one argument (a ","): only the first is read.
    bool tropDArguments = false;
};
LigneCalcul AnalyseLigneCalcul(const QString& texte);
// A line of several arguments as its warning shows it: the first one followed by ",..."
// ("706+602,603" gives "706+602,...").
QString LigneCoupee(const QString& texte);

// ---------------------------------------------------------------- periods

// The automatic reference period of a statement from its first and last months (dates) and fiscal
// year N: the same months a year of N's length earlier, ending before the statement starts.
void PeriodeReferenceAuto(const vb::Variant& debutN, const vb::Variant& finN, const vb::Variant& premierMois,
    const vb::Variant& dernierMois, vb::Variant& debut, vb::Variant& fin);

// The four month fields of the window ("mm/yy"): the statement's, then the reference's.
struct PeriodesEtat
{
    QString du, au, refDu, refAu;
};
// Checks the reference period against the statement: an empty bound empties both (true); months
// in the wrong order are exchanged; a reference ending in or after the statement's first month
// is cut to the month before and the answer is false (the caller shows MessageChevauchement).
bool ControlePeriodeReference(PeriodesEtat& p);
// The first day of the month of a "mm/yy" (or date) text; Empty when it is not one.
vb::Variant PremierJourMois(const QString& texte);
vb::Variant DernierJourMois(const QString& texte);

// ---------------------------------------------------------------- collective accounts

struct Collectif
{
    QString code;
    QString racines;
};
// The table Collectifs of the open company.
QList<Collectif> ChargeCollectifs();
// The collective an account is reported under: the whole roots text of the last collective one of
// whose roots (taken) matches, the account itself when the matching root is excluded ("-") or
// none matches.
QString RacineCollectif(const QList<Collectif>& collectifs, const QString& compte);

// ---------------------------------------------------------------- queries

struct CriteresEtats
{
    int typeEdition = 1;
    QString du, au; // the statement's months ("mm/yy")
    QString refDu, refAu; // the reference period's months, empty without one
    QString postes = editions::Tout; // "Postes:" (analytic variant)
    QString familles = editions::Tout; // "Familles"
    bool validees = true, brouillard = true, simulation = false;
    QString filtre; // the filter window's condition
};

// The totals per account (Compte, Debit, Credit) of a period over the entry lines: the vouchers
// of the period and the states checked, the result voucher left out (FlReport <> -1). A period
// before fiscal year N reads the history tables; one straddling N's start reads both (UNION ALL).
// An empty or unreadable period gives "".
QString RequeteTotaux(const CriteresEtats& c, bool reference);
// The entries of one account behind a line, its amount reversed for a liabilities account.
QString RequeteEcrituresCompte(const CriteresEtats& c, const QString& compte, bool passif, bool reference = false);
// The analytic lines of the statement (EcrAna.* with Debit and Credit), sorted by account; with
// `table`, written INTO that table.
QString RequeteAnalytique(const CriteresEtats& c, const QString& table = QString());
// The temporary table of the dynamic edition for this workstation ("TempoAnaBil" + letter).
QString TableTempoAnaBil();

// ---------------------------------------------------------------- the calculation

// The totals of one account over a period.
struct TotalCompte
{
    QString compte;
    double debit = 0;
    double credit = 0;
    double solde() const { return debit - credit; }
};

// One row of the check table.
struct LigneVerif
{
    QString compte;
    QString libelle;
    int nombre = 0;
    int flagDebitCredit = 0;
    int ordreImpression = 0;
    int ordre = 1; // 0 heading, 1 account, 2 result, 3 closing bound
    double montant = 0;
    double montantN = 0;
    bool passif = false;
};

class CalculEtats
{
public:
    // A new run over these criteria: nothing read yet, the check emptied (in memory).
    void Debut(const CriteresEtats& c);
    // Sets the totals directly (tests, bench); they must be sorted by account.
    void DonneTotaux(QList<TotalCompte> periode, QList<TotalCompte> reference);

    // The amount of a calculation line: the sum of its roots' balances (debit - credit), reversed
    // for the liabilities and products side ("P"). The statement period records its accounts in
    // the check (side "P": liabilities); the reference period does not.
    double Calcul(const QString& ligne, bool passif, bool reference);
    // The same over the analytic lines (roots of class 7 shown positive).
    double CalculAna(const QString& ligne);
    // The balance of one root over a period, its accounts marked used.
    double SommeIsa(const TermeCalcul& t, bool passif, bool reference, bool cumule);
    double SommeAna(const QString& racine);
    // The accounts of a line with their statement balance ("" past the last).
    QStringList ComptesLigne(const QString& ligne, bool reference = false);

    // Records that a calculation line took the accounts (the root itself when none).
    void Cumul(const QString& racine, const QStringList& comptes, int flagDebitCredit, bool passif);
    // A heading of the statement: a bound row under which the next accounts are listed.
    void AddEnteteVerif(const QString& libelle);
    // The rows of the check: the headings and accounts in their order, the year's result
    // ("RESULTEXE", classes 7 less 6 of both periods) and the closing bound.
    QList<LigneVerif> LignesVerif() const;
    // Whether the line warned already of its extra arguments (once per run).
    bool avertiTropDArguments() const { return m_averti; }
    bool AvertitTropDArguments(); // true the first time

    const CriteresEtats& criteres() const { return m_criteres; }
    bool passifCompte(const QString& compte) const;
    int nombreLignes() const { return m_nombreLignes; }
    void nombreLignes(int n) { m_nombreLignes = n; }
    int lignesCalculees() const { return m_lignesCalculees; }

private:
    void chargeTotaux();
    void chargeAnalytique();
    const QList<TotalCompte>& totaux(bool reference);
    double resultat(bool reference);

    CriteresEtats m_criteres;
    bool m_charges = false;
    bool m_chargeAna = false;
    QList<TotalCompte> m_periode;
    QList<TotalCompte> m_reference;
    struct LigneAna
    {
        QString compte;
        double montant = 0; // the signed amount
    };
    QList<LigneAna> m_ana;
    QList<LigneVerif> m_verif;
    QHash<QString, qsizetype> m_indexVerif;
    int m_ordre = 0;
    bool m_averti = false;
    int m_nombreLignes = 0;
    int m_lignesCalculees = 0;
};

// Empties VerifCompte and writes the rows of the run, in one transaction of this workstation.
void EcritVerifCompte(const QList<LigneVerif>& lignes);
// Adds the field Passif to VerifCompte when it lacks it.
void AjoutePassifVerifCompte();
// Holds VerifCompte for this workstation's run, waiting in the wait window while another
// workstation's run holds it; false when the user gave up.
bool ReserveVerifCompte();
void LibereVerifCompte();

// The verbs the statements' models ask ("CALCUL" to "ERREURCOLLECTIF").
// The progress of a statement's run ("Elaboration des éditions"), as the model's script drives it:
// the number of calculation lines ("NBRCALCUL"), each line computed, the end ("FINPROGRESS").
// The default shows nothing; a window shows the progress window.
class SuiviEtats
{
public:
    virtual ~SuiviEtats() = default;
    virtual void Debut(int lignes) { (void)lignes; }
    // A line computed (the rank among the lines, the text of the root being read); false when the
    // user chose to stop.
    virtual bool Avance(int rang, const QString& texte)
    {
        (void)rang;
        (void)texte;
        return true;
    }
    virtual void Fin() { }
};
inline const QString TitreProgressionEtats = QStringLiteral("Elaboration des éditions");

class VerbesEtats
{
public:
    CalculEtats& calcul() { return m_calcul; }
    // Where the run's progress shows; nullptr: nowhere.
    void suivi(SuiviEtats* s) { m_suivi = s; }
    SuiviEtats* suivi() const { return m_suivi; }
    // Stops the job when the user stopped the progress.
    void avance(const QString& ligne);
    // A run starts over these criteria.
    void Debut(const CriteresEtats& c);
    // The answer to the verb (upper case); Empty for a verb it does not know.
    vb::Variant Verbe(const QString& verbe, QList<vb::Variant>& args);

private:
    CalculEtats m_calcul;
    QList<Collectif> m_collectifs;
    SuiviEtats* m_suivi = nullptr;
};

// The job's variables of a statement: "Date Debut", "Date Fin", "Ref Debut", "Ref Fin" ("mm/yy",
// the reference's empty without one) and "Regul Gestion" (the end of the year whose result was
// booked, "dd/mm/yyyy").
QList<QPair<QString, QString>> VariablesEtats(const CriteresEtats& c);
// The query whose rows the statement needs: the totals of the statement period, or the analytic
// lines of the analytic statement.
QString RequeteEtat(const CriteresEtats& c);

// A statement's run around the engine's job: VerifCompte is held for this workstation, the verbs
// start afresh, the job runs (`imprime`), and once printed the check table is written; the hold
// ends whatever happened. The dynamic edition ("D", analytic statement) writes the analytic lines
// into this workstation's table TempoAnaBil and opens the screen edition on it instead.
class ExecutionEtats
{
public:
    VerbesEtats& verbes() { return m_verbes; }
    bool Lance(const CriteresEtats& c, const QString& sortie, const std::function<bool()>& imprime);
    // The screen edition's request of the dynamic edition (after EditionDynamique).
    const session::ParamEdEcran& demandeEcran() const { return m_demande; }
    bool EditionDynamique(const CriteresEtats& c);

private:
    VerbesEtats m_verbes;
    session::ParamEdEcran m_demande;
};

} // namespace statements
