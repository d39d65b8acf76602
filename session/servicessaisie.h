#pragma once
// What the entry windows ask of the shell: a time-stamped name for the files a workstation writes,
// the due dates of a generated entry line by its account's payment terms, their creation in the
// separate financial module, and the choice of one of that module's files. The financial module's
// objects lie outside this system: they are reached through ServicesFinancier, whose default has
// no link.

#include "platform/vb/variant.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace session {

// An automatic-voucher model as the entry windows test its lines (`ClsPiece`).
class ModelePiece
{
public:
    virtual ~ModelePiece() = default;
    // The analytic post of a line's split (`vAposte`), "" when none.
    virtual QString PosteAnalytique(int ligne, int repartition) const = 0;
};
// Whether the model is given and its line carries an analytic post (first split).
bool LigneAvecPosteAna(const ModelePiece* modele, int ligne);

// "yyyymmdd_hhnnss_NN": the moment and the workstation number (2 characters).
QString HorodatageNom(const QDateTime& moment, const QString& poste);
// Now, on this workstation.
QString HorodatageNom();

// One line of a payment term (`ClsRgl`).
struct LigneReglement
{
    double pour = 0; // percentage; 0: the line is not used
    int nj = 0;
    QString typeP;
    int jour = 0;
    bool moisEntier = false;
    QString modeP;
};

struct EcheanceCalculee
{
    vb::Variant date;
    double montant = 0;
    QString mode;
};

// The due dates of an amount: one per line of the terms whose percentage is not 0, each amount
// rounded to the company's decimals on its own; with `unique`, or without terms, one due date at
// the base date for the whole amount (with the first used line's mode, or the payment code).
QList<EcheanceCalculee> RepartitionEcheances(const vb::Variant& dateBase, double montant,
    const std::optional<QList<LigneReglement>>& lignes, bool unique, const QString& codeReglement, int decimales);

// The account of an entry line as the financial module needs it.
struct CompteFinancier
{
    int attribut = 0; // bit 4 customer, bit 8 supplier
    QString codeReglement; // vTCodeRgl
    bool gereEcheances = false; // vCEch
    QString domiciliation;
    std::array<QString, 4> rib;
};

// A due date or a payment written in the financial module.
struct PieceFinanciere
{
    QString genre; // "C" customer, "F" supplier, "D" other
    long ligne = 0;
    bool avoir = false;
    vb::Variant dateEcheance; // due date (vDateE)
    vb::Variant dateBase; // vDateA
    vb::Variant datePiece; // vDateP, vDateR
    QString libelle, reference, compte, devise, mode, domiciliation;
    std::array<QString, 4> rib;
    double montant = 0;
};

// The entry line as CreeEcheancesFinancier reads it.
struct LigneFinanciere
{
    long numero = 0;
    QString compte;
    QString reference;
    QString libelle;
    vb::Variant date;
    int sens = 1; // 1 debit, -1 credit
    double montant = 0;
    bool echeancesCreees = false;
};

class ServicesFinancier
{
public:
    virtual ~ServicesFinancier() = default;
    // The link to the financial module can be used.
    virtual bool LienUtilisable() { return false; }
    virtual std::optional<CompteFinancier> Compte(const QString& code)
    {
        (void)code;
        return std::nullopt;
    }
    // The lines of a payment code (`ClsRgl`); nothing when the code is unknown.
    virtual std::optional<QList<LigneReglement>> Reglement(const QString& code)
    {
        (void)code;
        return std::nullopt;
    }
    // Writes a due date or, for a credit note, a payment; false when it was not written.
    virtual bool Ecrit(const PieceFinanciere& piece)
    {
        (void)piece;
        return false;
    }
    // The current file of the module and its files, each "code name", separated by the character
    // of code 255 as the module gives them.
    virtual QString Dossier() { return {}; }
    virtual QString DossierListe() { return {}; }
    // Shows the simple choice list (common dialogs) under the title with the item preselected; the
    // index chosen, nothing when the list is left. The default chooses nothing.
    virtual std::optional<int> ChoixListe(const QString& titre, const QStringList& elements, int preselection)
    {
        (void)titre;
        (void)elements;
        (void)preselection;
        return std::nullopt;
    }
};
ServicesFinancier& servicesFinancier();
void installeServicesFinancier(ServicesFinancier* services);

// Lets the user choose a file of the financial module: its code (the item up to its first blank),
// the current file when the choice is left, "" without a link (after a beep).
QString ChoixDossierFinancier();

// Creates the due dates (or, for a credit note, the payment) of one line of a generated voucher.
// False when nothing could be done (no reference, no base date, no link, a nil amount).
bool CreeEcheancesFinancier(LigneFinanciere& ligne, const QString& devise, const vb::Variant& datePiece,
    const vb::Variant& dateBase, double montant, bool echeanceUnique);

} // namespace session
