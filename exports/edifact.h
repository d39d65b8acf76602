#pragma once
// The EDIFACT variant of the EDIFICAS file: the same records in a richer form that names three
// parties (the company file, the sender, the receiver) with their contacts, carries the
// interchange settings (routing addresses, reference, acknowledgement and test flags), a message
// reference and free texts, amounts in euros, and for entries the voucher state, lettering,
// reconciliation and VAT details. The settings live in the section "EDIFACT" of the company's
// Ste.ini. docs/edifact-variante.md gives every record's layout.

#include "exports/edificas.h"

#include <QHash>
#include <QString>

namespace exports {

// The section of Ste.ini and its keys, in the order the wizard's pages show them.
inline const QString SectionEdifact = QStringLiteral("EDIFACT");
const QStringList& ClesEdifact();
// The keys of one party: "Dossier", "Emetteur" or "Recepteur" followed by each of these.
const QStringList& ClesPartie();

// The settings as the wizard holds them: each key's text ("0"/"1" for Accuse and Essai).
struct ParametresEdifact
{
    QHash<QString, QString> valeurs;
    QString valeur(const QString& cle) const { return valeurs.value(cle); }
};

// The settings of Ste.ini; each empty contact function becomes "A".
ParametresEdifact LitParametresEdifact();
void EcritParametresEdifact(const ParametresEdifact& p);
// The company file's party completed from the company record where still empty: the Siret, the
// name, the address and its continuation, the postcode (first 6 characters of CPVille) and the town
// (from the 7th), the country "FR", the telephone.
void CompleteDossier(ParametresEdifact& p);

// The record layouts of the variant, by record code ("00030B" stands for "01030").
QHash<QString, Disposition> DispositionsEdifact();

// The amount of the VAT record: eight integer digits, three decimals ("00000120,000",
// "-00000012,500", "0,000").
QString MontantTva(double montant);
// The VAT rate: two integer digits, four decimals ("20,0000", "05,5000"); zero gives "".
QString TauxTva(double taux);

// The entries between the dates of the selection; `reference` is the message reference.
ResultatExport ExporteEcrituresEdifact(const QString& chemin, const SelectionEcritures& selection,
    const ParametresEdifact& parametres, const QString& reference, SuiviExport* suivi = nullptr);

// The balance computed from the entry lines: the accounts of the selection, each with its
// movements from `du` to `au` and its balances to `au` and before `du`.
struct SelectionBalanceEdifact
{
    SelectionComptes comptes;
    QString du, au;
};
ResultatExport ExporteBalanceEdifact(const QString& chemin, const SelectionBalanceEdifact& selection,
    const ParametresEdifact& parametres, const QString& reference, SuiviExport* suivi = nullptr);

} // namespace exports
