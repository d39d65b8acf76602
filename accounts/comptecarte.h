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

#include <QString>

#include "platform/vb/variant.h"

#include <optional>

namespace server {
class ClsCompte;
}

namespace accounts {

class ClsAffCompte;

class CarteCompte
{
public:
    explicit CarteCompte(ClsAffCompte& controleur);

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
