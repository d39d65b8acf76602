#pragma once
// What the account card (FrmPlanCp, "Plan comptable") decides, apart from its controls: which
// options, tabs and fields the kind of account allows (its attribute set, from its number), the
// account number applied to the card (ChangeCompte: the default options of a new account), the
// reservation of a newly typed number for this workstation, and the RIB key check of the single
// set of bank-details fields. The card window holds one CarteCompte over the accounts'
// controller (ClsAffCompte) and hands it every value.
//
//     CarteCompte carte(controleur);
//     if (!carte.ReserveNumero(saisi)) ...             // "Compte déjà réservé" shown; field restored
//     const CarteCompte::Droits d = carte.ChangeCompte(saisi, ModeCreation);
//     // d.coche[CarteCompte::CocheRapprochement], d.ongletAnalytique ...
//     if (!CarteCompte::ControleCleRib(banque, guichet, compte, cle)) ...  // restore the key

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "accounts/comptegrilles.h"
#include "accounts/journalcarte.h"
#include "platform/vb/variant.h"

#include <optional>
#include <utility>

namespace server {
class ClsCompte;
}

namespace accounts {

class ClsAffCompte;

// The card's input fields (Saisie) and option boxes (Coche), by index.
namespace champscarte {
    constexpr int kCompte = 0;
    constexpr int kNom = 1;
    constexpr int kCreditP1 = 2;
    constexpr int kCreditP2 = 3;
    constexpr int kDebitP1 = 14;
    constexpr int kDebitP2 = 15;
    constexpr int kUnite = 43;
    constexpr int kCivilite = 50;
    constexpr int kCodePostal = 54;
    constexpr int kVille = 55;
    constexpr int kTel = 57;
    constexpr int kFax = 58;
    constexpr int kMail = 59;
    constexpr int kMobile = 61;
    constexpr int kSite = 62;
    constexpr int kReglement = 80;
    constexpr int kDomi = 81; // 82 to 85: bank, branch, account, key
    constexpr int kCleRib = 85;
    constexpr int kHorsPlace = 86;
    constexpr int kPlafond = 87;
    constexpr int kTauxTva = 91;
    constexpr int kTypeTva = 92;
    constexpr int kTypeTaux = 93;

    constexpr int kEncaissement = 12;
    constexpr int kEcheancier = 30;
    constexpr int kLettrage = 31;
    constexpr int kAnalytique = 32;
    constexpr int kCumulable = 34;
    constexpr int kEcheancierSaisie = 35;
    constexpr int kLettrageSaisie = 36;
    constexpr int kAnalytiqueSaisie = 37;
    constexpr int kQuantite = 40;
    constexpr int kReportLettrage = 41;
    constexpr int kReportPointage = 42;
    constexpr int kSommeil = 43;
} // namespace champscarte

class CarteCompte
{
public:
    explicit CarteCompte(ClsAffCompte& controleur);

    // The analytic lines the card shows and writes.
    static constexpr int LignesAnalytiques = 10;

    server::ClsCompte& compte() const;
    ClsAffCompte& controleur() const { return m_controleur; }

    // What the card enables for an account (the label of a box or field follows it).
    struct Droits
    {
        bool rapprochement = false; // box 42: unreconciled entries carried forward in detail
        bool analytique = false; // boxes 32 and 37: analytic split and its automatic opening
        bool echeancier = false; // boxes 30 and 35: due dates and their automatic opening
        bool tauxTva = false; // field 91: VAT rate
        bool tvaEncaissement = false; // box 12: VAT on encashment (on the third-party tab)
        bool ongletTiers = false; // a customer or supplier: fields 92, 93 and the VAT roots grid enabled
        bool ongletBanque = false; // tab 1 shown: bank details
        bool ongletAnalytique = false; // tab 2 shown and its grid enabled
        bool ribEnGrille = false; // the bank details as a grid of lines (P20 "O"), else fields
        bool ongletTva = false; // tab 4 ("&TVA") shown: a VAT account's rate, or a third party's VAT
        bool operator==(const Droits&) const = default;
    };
    // The rights of an account of attribute set `attribut` (core::NatureCompte): `cocheAnalytique`
    // the analytic box as it stands, `sansFinancier` the separate financial module absent,
    // `encaissement` the company's VAT on encashment. P20 is read.
    static Droits DroitsNature(int attribut, bool cocheAnalytique, bool sansFinancier, bool encaissement);

    // Whether the open company keeps VAT on encashment ("TVA/encaissements:" of its general
    // information, read when the company opens): with the VAT accounts, it enables box 12.
    static bool TvaEncaissementSociete();

    // Applies `numero` to the card in mode `mode`: the record takes the number, and in creation
    // (modes 1 and 3) the default options of its root; the rights follow. The same number twice
    // in a row changes nothing (`applique` false); Recommence forgets the last one.
    Droits ChangeCompte(const QString& numero, int mode, bool* applique = nullptr);
    void Recommence() { m_dernier.reset(); }
    // The rights of the record's number and options as they stand (box 32 clicked, for instance).
    Droits DroitsCourants() const;

    // The number field left with `numero`: a number the card does not hold yet is reserved for
    // this workstation (option 14, against creations and deletions on the others). False with
    // the holder's description and "@Le compte <n> est en instance de création@ sur le poste
    // indiqué ci-dessus." shown ("Compte déjà réservé"): the card keeps the number it held, and
    // its reservation, while it shows it again. An empty number releases the reservation.
    bool ReserveNumero(const QString& numero);
    // Releases the number reserved by the card (saved, left or unloaded).
    void LibereNumero();
    QString numeroReserve() const { return m_reserve; }

    // The RIB key field left: the four parts normalised in place (emptied when bank, branch and
    // account are all zeros); "00" accepted unchecked; otherwise the key checked under P19 ("N":
    // a wrong key or an empty RIB told under "Attention"; "O": a wrong key kept silently; any
    // other value: refused silently). False when the caller must restore the key.
    static bool ControleCleRib(QString& banque, QString& guichet, QString& compte, QString& cle);

    // The number field left with `numero` (`avant` its text on entering) in mode `mode`: in
    // modification nothing happens; a number the record does not hold yet must be reserved
    // (`refuse`: the card shows its former number again); the record takes the number, and under
    // P16 (`designationPcg`) a changed number gives the record its standard-chart designation
    // (`nom`); the rights are applied again (`appliquer`) unless the number is unchanged or the
    // account is a copy.
    struct NumeroQuitte
    {
        bool refuse = false;
        std::optional<QString> nom;
        bool appliquer = false;
    };
    NumeroQuitte QuitteNumero(const QString& numero, const QString& avant, int mode, bool designationPcg);

    // A field left: its value into the record's member (the number, the payment terms and the
    // civility have their own steps). `texte` is the field's text (the letter of a choice field),
    // `nombre` its numeric value: the amounts are kept in the company's currency, rounded to its
    // decimals; the VAT rate is read from the text. A field the record does not keep does nothing.
    void PrendChamp(int champ, const QString& texte, double nombre = 0);
    // The record's text shown in a text or choice field ("" for a field of no text member).
    QString TexteChamp(int champ) const;
    // The record's value shown in an option box (false for a box of no option).
    bool ValeurCoche(int coche) const;
    // An option box left with `cochee`: the record's option takes it. The account option may
    // change its entry-time option: the box that shows it and its new value, for the card to show.
    std::optional<std::pair<int, bool>> PrendCoche(int coche, bool cochee);
    // The box or field whose use follows a box when it is clicked (the entry-time option of an
    // account option, the unit of the quantity), -1 for none; and whether it is enabled with the
    // box `cochee`, under the rights `d` and without the financial module (`sansFinancier`).
    static int Dependante(int coche);
    static bool DependanteActive(int coche, bool cochee, const Droits& d, bool sansFinancier);

    // What the save writes beside the record, as the card's grids hold it: the analytic lines
    // when they were loaded, the bank-details lines when held as a grid and changed, the VAT roots
    // when the tab "&TVA" is shown for a third party.
    struct Sauvegarde
    {
        std::optional<QList<QPair<QString, double>>> analytique;
        std::optional<QList<LigneRib>> rib;
        QList<CarteJournal::Supplement> supplements;
        std::optional<QStringList> racinesTva;
    };
    // The save steps shared by "&Valider;F2" and previous/next, in order: the analytic lines into
    // the record, the bank details written (a refusal stops here; once written `rib` is emptied),
    // the mandatory supplementary fields ("Mise à jour"), the controller's save, then the VAT
    // roots. False when refused or not written.
    bool Enregistre(Sauvegarde& s);

    // Previous/next and the chart are offered only in modification of a card opened without a
    // parent window.
    static bool NavigationPermise(int mode, const QString& formeParent);

    // The window's caption in a mode: "Plan comptable" and " [Créer]", " [Copier]" or " [Modifier]".
    static QString Titre(int mode);
    // The help text of an option box (Coche index) on the status line; "" for boxes 12 and 43.
    static QString AideOption(int coche);
    // The tab that holds an option box: 4 for box 12, 0 for the others.
    static int OngletOption(int coche) { return coche == 12 ? 4 : 0; }

    // The card's preferences read at loading: the default payment terms of new customers and
    // suppliers (P13, P14) are made, when missing, as "Règlement à définir" (100 %, "C").
    static void AssureReglementsParDefaut();
    // The designation of a number in the standard chart ("" for none).
    static QString LibellePcg(const QString& numero);

    // The payment-terms field left with `code` (changed): true for an empty code or known
    // terms, whose name goes into `nom`; false for unknown terms (the card restores the field
    // and opens the list of payment terms positioned on the code).
    static bool ControleReglement(QString& code, QString& nom);
    // The name of the payment terms of `code`, "" for none.
    static QString NomReglement(const QString& code);

    // The balance over the current and following years (credit minus debit), rounded to the
    // company's decimals and formatted with its amount format.
    QString Encours() const;
    // A date of the record as "dd/mm/yy", "" when it has none.
    static QString DateCourte(const vb::Variant& date);

private:
    ClsAffCompte& m_controleur;
    std::optional<QString> m_dernier;
    QString m_reserve;
};

} // namespace accounts
