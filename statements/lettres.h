#pragma once
// The payment letters (FrmLettre, FrmLettre2): cheque letters ("LETCHEQU") and bill-of-exchange
// letters ("LETTRAIT") that accompany the payment of supplier invoices.
//
// The search lists the unlettered entries of the supplier accounts in the purchase journals (and
// the miscellaneous ones when the preference JALOD says so); the user picks the entries to pay; the
// run prints one letter per supplier and, once a job that was not stopped is over, books the
// payments (LettresPaiement::Genere): in one workstation-wide transaction, one voucher per
// supplier in the treasury journal, the paid entries and the payment line lettered under one code
// when asked, FlGenere set on the printed entries and the journal's last cheque number moved on.
// The treasury journal is reserved under option 50 from the search to the end of the writes, so
// that no second letter run nor a reconciliation works on it meanwhile.
//
// The model's letter is printed by the run: for each supplier "EnteteLettre", one "Detail" per
// entry paid, "Reglement" (the cheque or the due date) and "PiedLettre", with the sources "TIERS" (Compte, Nom, Adresse, Suite, CodeP,
// Ville, Montant, NumCheque, DateEdition, Echeance, Banque) and "ECR" (Reference, Date, LibManu,
// Montant) of the letter and the line printed.

#include "platform/vb/variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace statements {

inline const QString EditionLettresCheques = QStringLiteral("LETCHEQU");
inline const QString EditionLettresTraites = QStringLiteral("LETTRAIT");
inline constexpr int OptionJournalLettres = 50;
// The width of an entry line's label (`Ecritures.LibManu`): a payment's label holds in it.
inline constexpr int LongueurLibelleLigne = 50;

inline const QString MessageCompteFournisseur = QStringLiteral("!#sélectionnez au moins un compte Fournisseur . ");
inline const QString MessageDateEdition = QStringLiteral("!#Veuillez saisir une date d'édition . ");
inline const QString MessageLettrageSansEcritures
    = QStringLiteral("!#Vous ne pouvez pas lettrer les écritures@sans générer d'écritures de trésorerie .");
inline const QString MessageJournalTresorerie = QStringLiteral("!#Le journal de trésorerie doit être renseigné . ");
inline const QString MessageNumeroCheque = QStringLiteral("!#Le numéro de chèque doit être renseigné . ");

// One entry listed for payment.
struct LigneLettre
{
    QString compte;
    QString reference;
    vb::Variant date;
    QString libelle;
    double montant = 0; // Montant for a credit, minus Montant for a debit
    long numero = 0;
    bool genere = false; // FlGenere: its letter was produced
    bool selectionnee = false;
};

struct CriteresLettres
{
    int typeEdition = 0; // 0 cheques, 1 bills of exchange
    QString du, au;
    QString comptes = QStringLiteral("Tout");
    bool validees = true, brouillard = true, simulation = false;
    bool journauxOD = false; // JALOD: the miscellaneous journals too
    QString filtre;
};

// The checks before the search, in order; the message of the first that fails.
struct SaisieLettres
{
    int typeEdition = 0;
    bool validees = true, brouillard = true, simulation = false;
    QString comptes, dateEdition, journal, numeroCheque;
    bool generation = false, lettrage = false;
};
std::optional<QString> ControleLettres(const SaisieLettres& s);

QString CodeLettres(int typeEdition);
QString TitreLettres(int typeEdition);

// The query of the search; the journal codes and every criterion go in quoted.
QString RequeteLettres(const CriteresLettres& c);
// The entries found, in list order, the voucher states applied and the amounts rounded to the
// company's decimals; selected unless their letter was produced.
QList<LigneLettre> ChercheEcritures(const CriteresLettres& c);
// The text of a line of FrmLettre2 (fields separated by tabs).
QString TexteLigne(const LigneLettre& l);

// The sum of the selected lines of the account; 0 when none.
double GetTotal(const QList<LigneLettre>& lignes, const QString& compte);
// The cheque of an account's letter: `premier` for the first selected account, one more for each
// later change of account among the selected lines; `premier` for an account not selected.
long GetNumCheque(const QList<LigneLettre>& lignes, const QString& compte, long premier);
// The selected accounts, in list order.
QStringList ComptesSelectionnes(const QList<LigneLettre>& lignes);
// The validation's rule: no line selected, or an account whose selected total is negative,
// prints nothing.
bool SelectionImprimable(const QList<LigneLettre>& lignes);

// The cheque after the treasury journal's last (Journaux.Cheque), ReferenceSuivante of it; "" when
// the journal is unknown or the number would not fit.
QString ChequeSuivant(const QString& journal);
// The number typed in "Numéro Chèque:": digits only, at most 8; nothing otherwise.
std::optional<long> NumeroCheque(const QString& texte);

// The treasury entries and the lettering of the paid entries.
struct ParametresLettrage
{
    int typeEdition = 0;
    QString journal;
    long premierCheque = 0;
    bool generation = true;
    bool lettrage = false;
    vb::Variant dateEdition; // the cheques' vouchers' date
    vb::Variant dateEcheance; // the bills' vouchers' date (the edition date when empty)
};
struct IssueLettrage
{
    bool fait = false;
    QString refus; // shown already; "" when done
    QList<long> pieces; // the vouchers written
};
// All or nothing, in one workstation-wide transaction.
IssueLettrage Lettrage(const QList<LigneLettre>& lignes, const ParametresLettrage& p);

// The reservation of the treasury journal under option 50: "" when reserved by this workstation,
// else the message naming the holder.
QString ReserveJournalLettres(const QString& journal);
void LibereJournalLettres(const QString& journal);

// The owner's side of the job: prints one letter per selected account at the start of the copy.
class ImpressionLettres
{
public:
    QList<LigneLettre> lignes;
    int typeEdition = 0;
    long premierCheque = 0;
    QString journal;
    QString dateEdition, dateEcheance;
    // True when at least one letter was printed.
    bool Imprime();
    // The verbs the letters' script may ask: "ESTOK" (Numero), "GETBANQUE", "LIRE", "FLAGIMPR",
    // "FLAGNONIMPR"; Empty for another.
    vb::Variant Verbe(const QString& verbe, QList<vb::Variant>& args) const;
};

} // namespace statements
