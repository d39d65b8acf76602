/*
 * Stops a second entry window from opening while one of its kind is on screen. The specific
 * openers build a positional list of values and pass it to OuvertureGardee with the window's name
 * in capitals, the refusal text and the opener's name; FenetreVisible then decides whether the
 * opener runs.
 */
#include "session/fenetres/ouverturessaisie.h"

#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "platform/forms/execution.h"
#include "session/commandes.h"

namespace session {

bool FenetreVisible(const QString& nomCapitales)
{
    // Only the form's own name is put in capitals, so the argument must already be. A form that is
    // loaded but hidden does not block the opening.
    for (forms::Form* f : forms::Forms())
        if (f->Loaded() && f->Name().toUpper() == nomCapitales && f->Visible()) return true;
    return false;
}

bool OuvertureGardee(const QString& nomCapitales, const QString& message, const QString& titre,
    const QString& nomOuvreur, const QVariantList& valeurs)
{
    if (FenetreVisible(nomCapitales)) {
        core::MsgBoite(message, titre);
        return false;
    }
    return OuvreFenetreParNom(nomOuvreur, valeurs);
}

bool OuvreLettrageDepuisSaisie(const QVariantList& valeurs)
{
    // At most four values go through; a shorter list passes whole.
    return OuvertureGardee(QStringLiteral("FRMLETTRAGEMANUEL"), QStringLiteral("!#Veuillez quitter le lettrage en cours."),
        QStringLiteral("Lettrage"), QStringLiteral("frmLettrageManuel"), valeurs.mid(0, 4));
}

bool OuvreRepartitionEcheancier(
    const QVariant& parent, long numeroLigne, const QVariant& valeur, const QVariant& mode, const QVariant& extra)
{
    QVariantList valeurs { parent, QVariant::fromValue(numeroLigne), valeur };
    // Mode 2 sends four values, mode 1 or no mode sends three.
    if (mode.isValid() && mode.toInt() != 1) valeurs.append(extra);
    return OuvertureGardee(QStringLiteral("FRMREPECH"),
        QStringLiteral("!#Veuillez quitter la répartition de l'échéancier en cours."), QStringLiteral("Echéancier"),
        QStringLiteral("FrmRepEch"), valeurs);
}

bool OuvreRepartitionAnalytique(const QVariant& parent, long numeroLigne, const QVariant& ligne, const QVariantList& valeurs)
{
    if (numeroLigne == 0) {
        core::ecran().Bip();
        return false;
    }
    QVariantList tout { parent, QVariant::fromValue(numeroLigne), ligne };
    // At most three extra values follow the fixed three, six in all.
    tout.append(valeurs.mid(0, 3));
    return OuvertureGardee(QStringLiteral("FRMREPANA"),
        QStringLiteral("!#Veuillez quitter la répartition analytique en cours."), QStringLiteral("Analytique"),
        QStringLiteral("FrmRepAna"), tout);
}

bool OuvreContrepassation(const QVariant& a, const QVariant& b)
{
    return OuvertureGardee(QStringLiteral("FRMCONTREPASSE"), QStringLiteral("!#Veuillez quitter la réimputation en cours."),
        QStringLiteral("Contrepassation"), QStringLiteral("FrmContrepasse"), { a, b });
}

} // namespace session
