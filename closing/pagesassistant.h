#pragma once
// The page order of a closing wizard (on the wizards' shared dialogs::OrdrePages): its pages 0 to
// the last, then the run page after the last while its work runs. The window asks which buttons each page
// allows and what "Annuler" does, moves through this object and shows the page it is given; what the pages
// check and run stays with their own logic (cloturemensuelle.h, archivage.h). Below it, what the monthly
// closing wizard decides between its steps.

#include "closing/archivage.h"
#include "dialogs/ordrepages.h"

#include <QString>
#include <optional>

namespace closing {

class PagesAssistant
{
public:
    explicit PagesAssistant(int derniere);

    int courante() const { return m_ordre.courante(); }
    // The page shown before the current one (the one the slide starts from).
    int precedente() const { return m_ordre.precedente(); }
    int derniere() const { return m_derniere; }
    bool pageDeTraitement() const { return courante() > m_derniere; }

    // The buttons the current page allows: back and finish on the last page, next before it.
    bool precedentPermis() const { return courante() == m_derniere; }
    bool suivantPermis() const { return courante() < m_derniere; }
    bool terminerPermis() const { return courante() == m_derniere; }

    // What "Annuler" does: while the work runs, ask it to stop at its next step; on the run page
    // left by a finished run, close; elsewhere, close once the user confirms.
    enum class Annulation { Interruption, Fermeture, Confirmation };
    Annulation annule(bool enTraitement) const;

    // Back to the first page, as the window opens.
    void recommence();
    // One page back; false (nothing done) on the first page.
    bool recule();
    // One page on; false (nothing done) from the last page.
    bool avance();
    // From the last page to the run page; back to the last page when the run did not end it.
    void lanceTraitement();
    void rendTraitement();

private:
    int m_derniere;
    dialogs::OrdrePages m_ordre; // the run page after the last
};

// "Suivant" on the monthly closing's page, the month accepted: whether the journals' grid is
// loaded again before the run (a grid left empty by a run with anomalies, or loaded for another
// month than the one typed).
bool RechargeAvantCloture(const QString& mois, bool grilleActive, const QString& moisCharge);

// After a closing that closed something, with the archive prepared: the wizard ends (no month is
// left to archive: MessageAucunArchivage), or it goes on to the archive page, the period field
// given the first month to archive when it is empty (`periode`; nothing to change otherwise).
struct SuiteCloture
{
    bool fin = false;
    std::optional<QString> periode;
};
SuiteCloture SuiteApresCloture(const PreparationArchivage& archivage, const QString& periodeSaisie);

} // namespace closing
