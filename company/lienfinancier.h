#pragma once
// The program's link to the separate financial module, a program of the range that keeps the due
// dates and payments of customer and supplier entries. It is reached through its own automation
// project object ("<APPLICATIF/EXEFIN>.ClsProjet", else "<APPLICATIF/OLEFIN>.ClsProjet") and, to
// show it, by starting its program. The module is not part of this delivery: without its object
// every question answers at once (changes allowed, file operations refused) and starting it
// says that it is not installed.
//
// At the opening of a company: OuvreLienFinancier(); at its closing: FermeDossierFinancier();
// at the end of the program: LibereFinancier().

#include "platform/automation/automation.h"

#include <QString>
#include <optional>

namespace dao {
class Recordset;
}

namespace company {

struct EtatFinancier
{
    automation::Objet LienFinancier; // Nothing while the link is not made
    bool LienFinancierDefini = false; // the open company is linked to a financial file
    QString DossierF; // the code of that file (DefSte.DossierF)
    QString MessageLienFinancier; // the last message or refusal reason of the link
    // The logged user, passed to the module (set by the login).
    QString UtilisateurCourant;
    QString MotDePasseCourant;
};
EtatFinancier& etatFinancier();
void reinitialiseFinancier();

// What the link needs of the shell: the company preferences read when the master passes the
// multi-currency setting, and the entry line's flag "FlEch" (voucher entry). The defaults read
// the preference store and write the flag in Ecritures.
class ServicesFinancierLien
{
public:
    virtual ~ServicesFinancierLien() = default;
    virtual void MajFlagEcheance(dao::Recordset* lignes, long numeroLigne);
};
ServicesFinancierLien& servicesFinancierLien();
void installeServicesFinancierLien(ServicesFinancierLien* services); // nullptr: the defaults

// Creates and initialises the module's project object; `messageAffiche` tells (in and out)
// whether a message was already shown.
void EtablitLienFinancier(bool* messageAffiche = nullptr);
bool TesteInitFinancier();
bool OuvreDossierFinancier(const QString& code, bool drapeau = false);
void FermeDossierFinancier();
bool RenommeDossierFinancier(const QString& nom);
bool DelieDossierFinancier(bool supprime);
void LibereFinancier();
// True when the link is made and a financial file is open; otherwise the reason stays in
// MessageLienFinancier and is shown with `afficher`.
bool ErreurLienFinancier(bool afficher = false);
// 0 starts the module in the background; any other value brings it forward or starts it.
void LanceFinancier(int mode);
void TransmetRaisonSociale();
void TransmetMultiDevise();
bool EstMaitreFinancier();
bool ChangeMaitreFinancier();

// The questions of the voucher entry: `client` the client program's code, `vide` "", `genre`
// "C", "F" or "D", `ligne` the entry line's number, `autre` the optional fifth value.
bool EcheancesModifiables(const QString& client, const QString& vide, const QString& genre, long ligne,
    const std::optional<vb::Variant>& autre = std::nullopt);
bool SupprimeEcheances(dao::Recordset* lignes, const QString& client, const QString& vide, const QString& genre,
    long ligne, const std::optional<vb::Variant>& autre = std::nullopt,
    const std::optional<vb::Variant>& suite = std::nullopt);
bool ReglementModifiable(const QString& client, const QString& vide, const QString& genre, long ligne);
bool SupprimeReglement(const QString& client, const QString& vide, const QString& genre, long ligne,
    dao::Recordset* lignes = nullptr);
// Copies a treasury journal (an automation journal object of the server) into the module.
bool MajJournalFinancier(const QString& code, const automation::Objet& journal);

// The company opening: with a defined link the object is made and the file opened, otherwise
// (or when that fails) the link is released.
void OuvreLienFinancier();

// The module's command line: "/Uti:<id> /DerSoc:<file>/UTIMOT:<user>:<password>".
QString ArgumentsFinancier(const QString& identifiant, const QString& dossier, const QString& utilisateur,
    const QString& motDePasse);

} // namespace company
