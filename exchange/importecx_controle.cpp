/*
 * Decides whether a code, an entry line or an account number read from an ECX file is acceptable.
 * The two cause functions return the French text of the reject, or an empty string when the line
 * or account passes.
 */
#include "exchange/importecx_passe.h"

#include "core/divers.h"

namespace exchange {

// An empty code fails, and accented letters fail too, since only ASCII letters and digits, '_' and
// '-' pass.
bool CodeValideECX(const QString& code, int longueur)
{
    if (code.isEmpty() || code.size() > longueur) return false;
    for (const QChar c : code)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_' && c != u'-') return false;
    return true;
}

// The first cause found wins. The closing day itself counts as closed.
QString CauseRejetLigneECX(const QString& journal, const JournalConnu* connu, const QDate& date,
    const QDate& debutEx, const QDate& finEx, double debit, double credit)
{
    if (!connu || !connu->existe) return QStringLiteral("Le journal '%1' n'existe pas").arg(journal);
    if (date.isValid() && connu->moisClos.isValid() && date <= connu->moisClos)
        return QStringLiteral("La date de l'écriture est antérieure à la date de clôture mensuelle du "
                              "journal %1.")
            .arg(journal);
    if (!date.isValid() || (debutEx.isValid() && date < debutEx) || (finEx.isValid() && date > finEx))
        return QStringLiteral("La date de l'écriture n 'est pas comprise dans l'intervalle de l'exercice "
                              "en cours.");
    if (debit + credit == 0) return QStringLiteral("Le total de la pièce est nul.");
    return {};
}

QString CauseRejetCompteECX(QString& compte)
{
    // Copied before the check so the message quotes the text as received.
    const QString lu = compte;
    if (compte.trimmed().size() > 9 || !core::ControleNumeroCompte(compte))
        return QStringLiteral("Compte %1 non valide").arg(lu.trimmed());
    return {};
}

} // namespace exchange
