/*
 * Removes lettering codes in bulk. RefusDelettrage checks the request, PairesADelettrer reads the
 * distinct account and code pairs from Ecritures, and Delettre hands them one by one to
 * mtDLettreEcritures. The check has to come first, because PairesADelettrer ignores what
 * VerifieCritere answers. The pair list is complete and its recordset closed before the first
 * removal, so no query stays open on rows being changed.
 */
#include "lettering/delettrage.h"

#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "editions/criteres.h"
#include "lettering/lettrage.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/operations.h"

namespace lettering {

namespace {

    // Starts with " AND ", so it can only follow an existing WHERE term. Both bounds are
    // inclusive, and an empty one adds nothing.
    QString conditionPeriode(const DemandeDelettrage& d)
    {
        QString c;
        if (!core::EstVide(d.debut)) c += QStringLiteral(" AND Ecritures.[Date] >= ") + jetsql::sqlDate(vb::CDate(d.debut));
        if (!core::EstVide(d.fin)) c += QStringLiteral(" AND Ecritures.[Date] <= ") + jetsql::sqlDate(vb::CDate(d.fin));
        return c;
    }

} // namespace

QString RefusDelettrage(const DemandeDelettrage& d)
{
    const QString code = d.code.trimmed();
    if (!code.isEmpty() && !CodeValide(code))
        return QStringLiteral("!#Le caractère de lettrage doit être composé de trois lettres de A à Z.");
    QString critere = d.comptes;
    return editions::VerifieCritere(critere);
}

QList<QPair<QString, QString>> PairesADelettrer(const DemandeDelettrage& d)
{
    QString critere = d.comptes;
    editions::VerifieCritere(critere);
    editions::CritereSQLOptions options;
    options.completion = true;
    const QString comptes = editions::CritereSQL(critere, QStringLiteral("Ecritures"), QStringLiteral("Compte"), options);
    const QString code = d.code.trimmed();
    // DISTINCT yields a pair once however many lines carry its code. Without a code, <> '' also
    // drops Null codes, as a comparison with Null is not true.
    const QString sql = QStringLiteral("SELECT DISTINCT Ecritures.Compte, Ecritures.Carlett FROM Ecritures WHERE ")
        + (code.isEmpty() ? QStringLiteral("Ecritures.Carlett <> ''") : QStringLiteral("Ecritures.Carlett = ") + jetsql::sqlTexte(code))
        + conditionPeriode(d) + (comptes.isEmpty() ? QString() : QStringLiteral(" AND ") + comptes)
        + QStringLiteral(" ORDER BY Ecritures.Compte, Ecritures.Carlett");
    QList<QPair<QString, QString>> paires;
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(sql, dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
        paires.append({ vb::CStr(core::ValeurChamp(rs, 0)), vb::CStr(core::ValeurChamp(rs, 1)).trimmed() });
    core::FermeRecordset(rs);
    return paires;
}

int Delettre(const DemandeDelettrage& d)
{
    int n = 0;
    for (const auto& [compte, code] : PairesADelettrer(d)) {
        // Answer 1 is the first button, "&Oui"; another answer skips this pair only and the loop
        // goes on.
        if (d.confirmer
            && core::MsgBoite(QStringLiteral("?#Confirmez vous le délettrage de caractère ") + code + QStringLiteral(" ?"),
                   QStringLiteral("Délettrage du compte ") + compte, QStringLiteral("&Oui;&Non"))
                != 1)
            continue;
        // Counts only removals the engine confirms, so the result may be below the number of
        // pairs.
        if (mtDLettreEcritures(compte, code)) ++n;
    }
    return n;
}

QString MessageFinDelettrage(int nombre)
{
    // 0 gives "Aucun délettrage effectué", 3 gives "3 délettrages effectués".
    const QString s = nombre > 1 ? QStringLiteral("s") : QString();
    return QStringLiteral("!#Traitement terminé@") + (nombre == 0 ? QStringLiteral("Aucun") : QString::number(nombre))
        + QStringLiteral(" délettrage") + s + QStringLiteral(" effectué") + s;
}

} // namespace lettering
