#pragma once
// The deletion of analytic lines by criteria (FrmSupprAna): a date range, journals and posts in
// the criteria syntax ("Tout" for no restriction) and the provenance (free lines, lines tied to
// entry lines, or both; only free lines when "ANA100" is "O"). The statement is built from the
// criteria service's conditions, joined by " AND " after one " WHERE " whatever criteria are
// empty. Every line selected goes, of a closed month or a validated voucher too, but the lines of
// a voucher another workstation holds open (edited or deleted). The deletion and the clearing of
// `FlAna` on the entry lines left without analytic lines run in one workstation-wide transaction:
// all or nothing.
//
//     CriteresSuppressionAna c;
//     c.du = "01/05/07"; c.au = "31/05/07"; c.provenance = ProvenanceAna::Comptable;
//     BilanSuppressionAna bilan;
//     SupprimeEcrituresAna(c, &bilan);

#include <QString>

namespace analytic {

// E, C and T of the window's choice.
enum class ProvenanceAna { ExtraComptable, Comptable, Toutes };

struct CriteresSuppressionAna
{
    QString du, au; // dd/mm/yy, either may be empty
    QString journaux = QStringLiteral("Tout");
    QString postes = QStringLiteral("Tout");
    ProvenanceAna provenance = ProvenanceAna::Toutes;
    bool ana100 = false;

    // The provenance in force: only free lines with "ANA100" "O".
    ProvenanceAna effective() const { return ana100 ? ProvenanceAna::ExtraComptable : provenance; }
};

// Puts the two dates in order (exchanged when the first is after the second).
void OrdonneDatesSuppression(CriteresSuppressionAna& c);

// " WHERE " and the conditions of the criteria on EcrAna (dates, journals, posts, then the
// provenance when `avecProvenance`), joined by " AND "; "" when nothing restricts.
QString ConditionSuppressionAna(const CriteresSuppressionAna& c, bool avecProvenance);
// The statement of the deletion: the criteria, the provenance, and the protection of the vouchers
// held elsewhere.
QString RequeteSuppressionAna(const CriteresSuppressionAna& c);

struct BilanSuppressionAna
{
    long supprimees = 0; // analytic lines deleted
    long tenues = 0; // selected lines kept: their voucher is held open on another workstation
    long demarquees = 0; // entry lines whose FlAna went False
};

// Runs the deletion in one workstation-wide transaction; false (nothing deleted, the user told)
// on a failure.
bool SupprimeEcrituresAna(const CriteresSuppressionAna& c, BilanSuppressionAna* bilan = nullptr);

} // namespace analytic
