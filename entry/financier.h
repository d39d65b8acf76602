#pragma once
// The separate financial module of the range, which keeps the due dates and the payments of
// customer and supplier entry lines, as the voucher writers and the due-date split use it. The
// module is not part of this delivery: the program installs nothing and the default answers as
// a company that is not linked (nothing to follow, nothing to delete, changes allowed). Tests
// install an in-memory module (tests/entry/financier_memoire.h).

#include "platform/vb/variant.h"

#include <QList>
#include <QString>
#include <optional>

namespace entry {

// Kinds of third party of a line, from its account's nature.
inline const QString GenreFournisseur = QStringLiteral("F");
inline const QString GenreClient = QStringLiteral("C");
inline const QString GenreAutre = QStringLiteral("D");

// A due date of an entry line (`Cls_Ech`).
struct EcheanceFinanciere
{
    long numEch = 0; // the module's identifier (vNumEch); 0 for a new one
    long numero = 0; // its line number in the module (vNumero)
    long numEcr = 0; // the entry line's Numero
    QString genre;
    // The program of the range that recorded it with its own document (its key in the company's
    // settings); "" for a due date of this program's entry lines.
    QString origine;
    vb::Variant dateE, dateP; // due date, document date
    QString libelle, modeP, codeDev, compte, code, refDoc;
    double mtDev = 0, mtRglDev = 0;
};

// A payment, or a credit note recorded as one (`cls_reg`).
struct ReglementFinancier
{
    long numEcr = 0;
    QString genre;
    bool avoir = false;
    QString code, modeP, codeDev, libelle, refDoc, compte;
    vb::Variant dateR, dateE, dateA;
    double mtDev = 0;
};

class ModuleFinancier
{
public:
    virtual ~ModuleFinancier() = default;
    // The company is linked to a file of the module and the link can be used.
    virtual bool Lie() { return false; }
    // The payment of entry `numEcr` (`Existe`), nothing when there is none.
    virtual std::optional<ReglementFinancier> Reglement(const QString& genre, long numEcr)
    {
        (void)genre, (void)numEcr;
        return std::nullopt;
    }
    virtual bool EcritReglement(const ReglementFinancier& r)
    {
        (void)r;
        return false;
    }
    virtual bool SupprimeReglement(const QString& genre, long numEcr)
    {
        (void)genre, (void)numEcr;
        return true;
    }
    // The due dates of entry `numEcr`, in order (`litfirst`, `litsuivante`).
    virtual QList<EcheanceFinanciere> Echeances(const QString& genre, long numEcr)
    {
        (void)genre, (void)numEcr;
        return {};
    }
    // The due dates that another program of the range (`cleOrigine`) recorded for its document
    // `reference`, in order; the split shows them read-only.
    virtual QList<EcheanceFinanciere> EcheancesOrigine(const QString& cleOrigine, const QString& genre,
        const QString& reference)
    {
        (void)cleOrigine, (void)genre, (void)reference;
        return {};
    }
    // Writes a due date (a new one when numEch is 0: its identifiers are given back).
    virtual bool EcritEcheance(EcheanceFinanciere& e)
    {
        (void)e;
        return false;
    }
    virtual bool SupprimeEcheance(long numEch, long numEcr, long numero)
    {
        (void)numEch, (void)numEcr, (void)numero;
        return true;
    }
    // Every due date of the entry (`EcheancesSuppr`).
    virtual bool SupprimeEcheances(const QString& genre, long numEcr)
    {
        (void)genre, (void)numEcr;
        return true;
    }
    // Whether the due dates (the payment) of the line may still change (`isEcheancesModifiables`,
    // `CauseNonModifOk`).
    virtual bool EcheancesModifiables(const QString& genre, long numEcr, long numEch = 0)
    {
        (void)genre, (void)numEcr, (void)numEch;
        return true;
    }
    virtual bool ReglementModifiable(const QString& genre, long numEcr)
    {
        (void)genre, (void)numEcr;
        return true;
    }
    // Reserves a due date for this workstation (`ajoutetacheechrgl`): "" when reserved, else the
    // module's message ("@" breaks lines); `LibereEcheance` releases it.
    virtual QString ReserveEcheance(long numEch)
    {
        (void)numEch;
        return {};
    }
    virtual void LibereEcheance(long numEch) { (void)numEch; }
    // The module's message after a refusal, "" when it has none.
    virtual QString Meserreur() { return {}; }
};

ModuleFinancier& moduleFinancier();
// nullptr goes back to the default (not linked); the caller keeps ownership.
void installeModuleFinancier(ModuleFinancier* module);

// The kind of third party of an account by its nature: "F" supplier, else "C" customer, else "D".
QString GenreTiers(const QString& compte);
// Whether a line of that kind and signed side (Sens x Signe) is a credit note: a supplier debit or
// a customer credit.
bool EstAvoir(const QString& genre, int sensSigne);

} // namespace entry
