#pragma once
// The intermediate closing before the euro change-over: every journal is closed from the start of
// fiscal year N up to the passage month, printing the closing report as it goes; when every journal
// could be closed, the company's books are converted to the euro.
//
// Each journal is validated in one workstation-wide transaction: every voucher of the period, those
// of earlier closings and simulations included, gets Etat 2 and Edit 0 (no legal number, no
// validation date, no closing log), and its last closed month only moves forward. A journal whose
// total does not balance has as anomalies its vouchers that do not balance by themselves (unless
// the balance test is off or the note carries the conversion marker).
//
//     closing::BilanArrete b = closing::ExecuteArrete(fin, true, rapport);
//     if (b.tousClotures && closing::ConvertitEnEuro()) ... // "Arrêté intermédiaire réalisé."

#include "closing/cloturemensuelle.h"
#include "closing/rapportcloture.h"

namespace closing {

inline const QString TitreArrete = QStringLiteral("Arrêté intermédiaire");
inline const QString MessageDejaEuro = QStringLiteral("!#La société est déjà convertie en Euro.");
inline const QString MessageArreteRefuse = QStringLiteral("!#Veuillez équilibrer vos journaux avant de convertir...");
inline const QString MessageArreteTermine
    = QStringLiteral("!La clôture mensuelle est terminée.@Les journaux sélectionnés ont été clôturés.");
inline const QString SuiteSauvegarde
    = QStringLiteral("@Veuillez réaliser et archiver une sauvegarde, @ avant de poursuivre la procédure de l'arrêté !");
inline const QString MessageSansDroitSauvegarde = QStringLiteral(
    "!#La procédure de clôture ne peut être effectuée.@Vous n'avez pas le droit d'accéder@à l'option sauvegarde.");
inline const QString MessageArreteRealise
    = QStringLiteral("!#Arrêté intermédiaire réalisé.@ Votre société est désormais en Euro.");

// The passage month field: "" when accepted, else the message (within year N).
QString ControleMoisArrete(const QString& texte);

struct BilanArrete
{
    Bilan bilan;
    bool tousClotures = false;
};

// Closes every journal of Journaux, by code, from the start of year N to the end of the month of
// `mois`.
BilanArrete ExecuteArrete(const vb::Variant& mois, bool controleEquilibre, RapportCloture& rapport);

// The closing report's job of the intermediate closing: the run of ExecuteArrete inside the copy.
class ImpressionArrete : public ImpressionCloture
{
public:
    ImpressionArrete(const vb::Variant& mois, bool controleEquilibre, SortieRapport* sortie = nullptr);
    // Every journal was closed (false when the run did not start).
    bool tousClotures() const { return m_tousClotures; }

protected:
    Bilan ExecuteCorps() override;

private:
    vb::Variant m_mois;
    bool m_controleEquilibre;
    bool m_tousClotures = false;
};

// What to say of the last backup before an intermediate closing: "" when one was made today.
QString TexteDerniereSauvegarde();

// The conversion of the company to the euro, once every journal is closed: refused while another
// workstation holds the company (told); then the euro recorded as the currency of the books
// (DefSte.Monnaie and MonnaieDossier). False when nothing was converted; a stop asked from the
// progress window raises company::ConversionInterrompue once the company is back in francs.
bool ConvertitEnEuro();

} // namespace closing
