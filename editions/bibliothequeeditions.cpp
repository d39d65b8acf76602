/*
 * Decides whether a parameter set may come in from an edition library: after the base class's own
 * check, the size of its data, the reading of its model and the check of its scripts can each
 * refuse it.
 */
#include "editions/bibliothequeeditions.h"

#include "platform/vb/variant.h"
#include "print/modele.h"
#include "print/modelesource.h"

namespace editions {

BibliothequeEditions::BibliothequeEditions(const QString& code)
    : BibliothequeParametrages(code.trimmed().toUpper(), ExtensionBibliothequeEditions)
{
}

bool BibliothequeEditions::EnsembleValide(const session::EnsembleBibliotheque& e) const
{
    if (!BibliothequeParametrages::EnsembleValide(e)) return false;
    const vb::Variant version = e.valeur(QStringLiteral("Version"));
    const QByteArray donnees = e.valeur(QStringLiteral("Data")).octetsBrut();
    // Tested before the reading, so an oversized block is not parsed.
    if (donnees.size() > print::TailleMaxModele) return false;
    print::ModeleEdition modele;
    // A null, empty or non-numeric version counts as 0.
    if (!print::LitDonneesModele(
            donnees, version.isNull() || version.isEmpty() ? 0 : vb::CStr(version).trimmed().toInt(), modele))
        return false;
    QString erreur;
    return print::VerifieScriptsModele(modele, erreur);
}

} // namespace editions
