/*
 * Builds the semicolon-separated choice of print outputs from the company preferences, and checks
 * the parameter set picked before an edition runs. Both functions write to state held by the core
 * services: one refreshes the shared output list and the EDIT05 flag, the other leaves its refusal
 * in the last-message field.
 */
#include "session/sortieedition.h"

#include "company/preferences.h"
#include "core/etat.h"
#include "core/msgboite.h"
#include "session/editions.h"

#include <QStringList>

namespace session {

namespace {
    bool offert(const char* preference)
    {
        return company::GetPref(QString::fromLatin1(preference)) == QLatin1String("O");
    }
} // namespace

EtatSortiesEdition& etatSortiesEdition()
{
    return core::sortiesEdition();
}

QString MenuSortieEdition(bool avecEcran, bool second, bool avecDynamique)
{
    (void)second;
    EtatSortiesEdition& e = etatSortiesEdition();
    // An output that is not offered stays as an empty entry, so the positions never shift. With
    // the default arguments and only EDIT01 and EDIT03 at "O", the result is ";&Ecran;&Imprimante
    // soignée;;Archi&ve;;;#F".
    const QStringList legendes {
        avecDynamique ? QStringLiteral("Edition &dynamique") : QString(),
        avecEcran ? QStringLiteral("&Ecran") : QString(),
        offert("EDIT01") ? QStringLiteral("&Imprimante soignée") : QString(),
        offert("EDIT02") ? QStringLiteral("Imprimante &rapide") : QString(),
        offert("EDIT03") ? QStringLiteral("Archi&ve") : QString(),
        offert("EDIT04") && e.FaxActif ? QStringLiteral("Envoi &télécopie") : QString(),
        offert("EDIT08") ? QStringLiteral("Envoi d'e-&mail") : QString(),
    };
    e.Edit05 = offert("EDIT05");
    e.ListeSorties = legendes.join(u';');
    return e.ListeSorties + QStringLiteral(";#F");
}

bool VerifParametrageEdition(const QString& code, const QList<ElementParametrage>& liste, int selection,
    std::optional<bool> autreDemande, const QString& autreCode)
{
    QString& message = core::messages().DernierMessage;
    // Cleared first, because the test at the end takes an empty message as acceptance.
    message.clear();
    if (liste.isEmpty()) {
        message = QStringLiteral("!#Veuillez créer un paramétrage pour cette édition,@(Option utilitaire/paramètrage).");
    } else if (selection < 0 || selection >= liste.size()) {
        message = QStringLiteral("!Veuillez sélectionner un paramètrage,@dans la liste des paramètrages.");
    } else if (!autreDemande || *autreDemande) {
        const ElementParametrage& e = liste.at(selection);
        const QString cle = autreDemande ? autreCode : code;
        // The new-context entry is accepted by its text, whatever its case, even when no set is
        // stored under its number.
        if (!ExisteParametrageEdition(cle, e.numero) && e.texte.compare(NouveauContexte, Qt::CaseInsensitive) != 0)
            message = QStringLiteral("!#Le numéro de paramétrage n'existe pas.");
    }
    if (message.isEmpty()) return true;
    core::MsgBoite(message, QStringLiteral("Validation"));
    return false;
}

} // namespace session
