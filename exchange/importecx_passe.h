#pragma once
// The parts of an ECX import run, one per job; importecx.cpp walks the file and hands each element
// to them. Private to the ECX import.
//
//   - reading (importecx_lecture.cpp): the file's elements in their places, and a value of the
//     file (number, date) or an element's attributes as the run's records;
//   - checking (importecx_controle.cpp): what makes a line rejected, and the codes a file may use;
//   - reference data (importecx_references.cpp, `ReferencesECX`): the journals, posts, accounts
//     and currencies the company has, and those the import run creates;
//   - writing (importecx_ecriture.cpp, `EcritureECX`): a completed voucher, its analytic lines,
//     lettering, due dates and VAT-on-encashment rows.

#include "entry/ecritures.h"
#include "exchange/importecx.h"
#include "exchange/requetes.h"
#include "exchange/ventilations.h"
#include "server/clscompte.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

namespace exchange {

inline constexpr int kEnfantsMaxECX = 999; // analytic lines or due dates a line may carry
inline constexpr int kCodesLettrageMaxECX = 1000000; // lettering codes of the file a run pairs
inline constexpr int kComptesConnusMaxECX = 100000; // accounts a run keeps known

// The line of the file under way and the run's failure: the first one stops the run.
struct SuiviECX
{
    int ligneFichier = 0;
    QString erreur;
    // Notes the failure with its line; always false, for the caller to return.
    bool echec(const QString& quoi)
    {
        erreur = QStringLiteral("ligne %1 : %2").arg(ligneFichier).arg(quoi);
        return false;
    }
};

// The preferences an import run follows, read once at its start: the run is one transaction.
struct PreferencesECX
{
    QString modeLettrage; // IMPLET02 when IMPLET01 is "O"
    bool completion = false; // E20
    QString attenteDefaut; // J10
    bool ana100 = false; // ANA100
    QString posteReste; // ANAP, or the file's default post the run created
    static PreferencesECX Lues();
};

// ---- Reading --------------------------------------------------------------------------------

struct Encaissement
{
    QString reference, compte, libelle, typeDoc;
    QDate dateTva, dateDoc;
    double montant = 0;
};
struct EcheanceLue
{
    double montant = 0;
    QString mode, libelle;
    QDate date;
    bool avoir = false;
};
struct LigneLue
{
    entry::LigneEcriture l;
    QList<Ventilation> ventilations;
    std::optional<Encaissement> encaissement;
    QList<EcheanceLue> echeances;
};
struct PieceLue
{
    QString date, libelle, devise, cours, typeOrigine, dgiOrigine, infoOrigine;
};
// What a LIGNE element gives before its checks; the rest is read once it passed them.
struct LigneFichierECX
{
    QString reference, libelle, carLett, texteDate;
    QDate date; // its own, else its piece's, else today; invalid when the text is no date
    double montant = 0, montantDevise = 0, debit = 0, credit = 0;
};

// A number of the file: "." as the separator; "," too for a rate.
double NombreECX(QString t, bool virgule = false);
// "YYYY-MM-DD" (a time after it ignored) as a date; invalid otherwise.
QDate DateECX(const QString& t);

PieceLue LitPieceECX(const AttributImportECX& a);
Ventilation LitVentilationECX(const AttributImportECX& a);
EcheanceLue LitEcheanceECX(const AttributImportECX& a);
Encaissement LitEncaissementECX(const AttributImportECX& a);
LigneFichierECX LitLigneECX(const AttributImportECX& a, const PieceLue& piece);

// ---- Checking -------------------------------------------------------------------------------

// A code of the file usable as a journal (5), post (8) or currency (3) code: letters, digits, "_"
// and "-".
bool CodeValideECX(const QString& code, int longueur);

struct JournalConnu
{
    bool existe = false; // in the company, or (check run) to be created from the file
    QDate moisClos; // the last day of its last closed month
    QString attente; // its suspense account
};

// Why a line of `journal` (`connu` null when its code is not valid) dated `date` is rejected, in
// the order a user reads the causes: the journal, its closed months, the open fiscal years
// [debutEx, finEx], a nil amount. Empty when it passes.
QString CauseRejetLigneECX(const QString& journal, const JournalConnu* connu, const QDate& date,
    const QDate& debutEx, const QDate& finEx, double debit, double credit);
// The line's account in the company's form; otherwise the cause of its rejection.
QString CauseRejetCompteECX(QString& compte);

// ---- Reference data -------------------------------------------------------------------------

struct CompteConnu
{
    quint32 options = 0; // bit n: server::ClsCompte::Option n
    double tva = 0; // its VAT rate, to 4 decimals
};

class ReferencesECX
{
public:
    // The import run knows the chart's accounts and their options at once (up to the cache's
    // size); the check run notes what the import run would create, and creates nothing.
    ReferencesECX(bool import, Requetes& q, SuiviECX& suivi, PreferencesECX& preferences);

    // The journal as the company has it (or the check run will have it), cached per run.
    JournalConnu& journal(const QString& code);
    // A JOURNAL element of a valid code the company lacks: created (import run) from its name,
    // type and associated account, or noted (check run).
    bool creeJournal(const QString& code, const QString& type, const AttributImportECX& a);
    // A POSTEANA element; `divers`: the source company's default post (the rest of a
    // distribution under 100 %).
    bool poste(QString code, const QString& libelle, bool divers);
    // True when the post was created here.
    bool creePoste(const QString& code, const QString& libelle);
    // A COMPTE element, created with its settings when the company lacks it (import run).
    bool compteDuPlan(const AttributImportECX& a);
    // The address of the account of the COMPTE element above (import run).
    bool adresseDuCompte(const AttributImportECX& a);
    // True when the account exists or was created (with what its COMPTE element gives).
    bool creeCompte(const QString& numero, const QString& nom, const AttributImportECX* element = nullptr);
    // The voucher's currency, created with the piece's rate `cours` at `date` when it has none.
    bool creeDevise(const QString& code, const QDate& date, const QString& cours);

    // The account's options and VAT rate, read once per run.
    const CompteConnu& compte(const QString& numero);
    bool option(const QString& numero, server::ClsCompte::Option option)
    {
        return (compte(numero).options & (1u << option)) != 0;
    }

    long comptesCrees() const { return m_comptesCrees; }
    // The default post the file named and the run created, for a company without one.
    const QString& posteDivers() const { return m_posteDivers; }

private:
    bool m_import;
    Requetes& m_q;
    SuiviECX& m_suivi;
    PreferencesECX& m_preferences;
    QString m_compteCourant; // of the COMPTE element under way
    QHash<QString, CompteConnu> m_comptesConnus;
    std::unique_ptr<server::ClsCompte> m_lecteurCompte, m_createurCompte;
    QHash<QString, JournalConnu> m_journaux;
    QSet<QString> m_postes, m_devises, m_comptes;
    QString m_posteDivers;
    long m_comptesCrees = 0;
};

// ---- Writing --------------------------------------------------------------------------------

struct VoucherECX
{
    QString journal, typeJournal, devise, libelle;
    QDate date;
    PieceLue piece;
    QList<LigneLue> lignes;
    double debit = 0, credit = 0;
};

class EcritureECX
{
public:
    EcritureECX(ImportECX& appelant, Requetes& q, SuiviECX& suivi, ReferencesECX& references,
        const PreferencesECX& preferences);

    // Completes (balance, rounding) and writes a voucher with what its lines carry.
    bool ecrit(VoucherECX v, const QString& emetteur, const QString& codeDossier);
    // The company's lettering code paired with the file's code for that account: the lettering's
    // next code for each code of the file met first; empty when none is left.
    QString codeLettrage(const QString& compte, const QString& code);

    long importees() const { return m_importees; }

private:
    bool arrondi(VoucherECX& v);
    void lettreALImport(const QString& typeJournal, const entry::LigneEcriture& l);
    QList<Ventilation> ventilationsDe(const LigneLue& lue);
    void ecritVentilations(const LigneLue& lue, long numero, const QString& journal);
    bool echeances(const LigneLue& lue, const entry::LigneEcriture& ecrite, const QString& devise);
    void ecritEncaissement(const Encaissement& en, long numero);

    ImportECX& m_appelant;
    Requetes& m_q;
    SuiviECX& m_suivi;
    ReferencesECX& m_references;
    const PreferencesECX& m_preferences;
    QHash<QString, QString> m_lettrages; // account and file code -> the company's code
    QSet<QString> m_codesDonnes; // account and company code, for the codes paired in the run
    long m_importees = 0;
    int m_lig = 0;
    bool m_lienSignale = false;
};

} // namespace exchange
