/*
 * Composes and runs the SQL that counts and deletes history vouchers with their lines, and answers
 * the two questions to be put before that. RefusPeriodePurge and PeriodeArchivee just read, the
 * first the dates of the open company, the second its table SysArchiveL. PurgeHistorique calls
 * neither, so its caller has to ask them first. The purge builds its filters from one pair of
 * dates, counts what they select, then deletes with the same texts inside a transaction.
 */
#include "consult/purge.h"

#include "company/transaction.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/periodes.h"
#include "core/valeurs.h"
#include "platform/dao/constantes.h"
#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/numeroserreur.h"

namespace consult {

namespace {

    QString jour(const vb::Variant& d)
    {
        return core::EstVide(d) ? QString() : vb::Format(d, QStringLiteral("dd/mm/yyyy"));
    }

    // The period condition on `table`.Date, as the period fields write it.
    QString condition(const vb::Variant& debut, const vb::Variant& fin, const QString& table)
    {
        core::ChampPeriode d { jour(debut), QString() };
        core::ChampPeriode f { jour(fin), QString() };
        return core::FiltreDate(&d, &f, table, QStringLiteral("Date"));
    }

    long compte(const QString& sql)
    {
        return vb::CLng(core::ValeurRequete(sql));
    }

} // namespace

QString RefusPeriodePurge(const vb::Variant& debut, const vb::Variant& fin)
{
    const core::DossierOuvert& d = core::dossier();
    const vb::Variant debutN = core::DateSiecle(d.DateDebutN);
    const auto apres = [&](const vb::Variant& v) {
        const vb::Variant date = core::DateSiecle(v);
        return !core::EstVide(date) && vb::CDate(date).serie > vb::CDate(debutN).serie;
    };
    if (!apres(debut) && !apres(fin)) return {};
    return QStringLiteral("!#Veuillez saisir une période antérieure@ à l'exercice en cours (")
        + jour(core::DateSiecle(d.DateDebutExercices)) + QStringLiteral(" - ")
        + jour(core::DateSiecle(d.DateFinExercices)) + QStringLiteral(")");
}

bool PeriodeArchivee(const vb::Variant& fin)
{
    const vb::Variant date = core::DateSiecle(fin);
    // Tested before the table is looked for, so an empty end raises the error even where
    // SysArchiveL does not exist.
    if (core::EstVide(date)) vb::leveErreur(vb::ErrTypeIncompatible);
    if (!core::TableExiste(QStringLiteral("SysArchiveL"))) return false;
    // The end of the latest period a made archive of the fiscal year holds (not the day it was
    // made: an archive of an older year made later covers nothing of the years after it).
    const vb::Variant dernier = core::ValeurRequete(QStringLiteral(
        "SELECT Max(SysArchiveL.FinPer) From SysArchiveL WHERE SysArchiveL.Type='E' AND Realise <> 0"));
    if (dernier.isNull() || dernier.isEmpty()) return false;
    // With a latest FinPer of 31/12/2022, an end of 31/12/2022 or earlier is covered and
    // 01/01/2023 is not.
    return vb::CDate(date).serie <= vb::CDate(dernier).serie;
}

ResultatPurge PurgeHistorique(const vb::Variant& debut, const vb::Variant& fin)
{
    ResultatPurge r;
    const QString entetes = condition(debut, fin, QStringLiteral("HEcrEnt"));
    const QString lignes = condition(debut, fin, QStringLiteral("HEcritures"));
    if (entetes.isEmpty()) return r; // no period: nothing is purged
    dao::Database& base = core::base().DbDossier;
    company::TransactionPoste transaction;
    if (!transaction.debutee()) return r;
    // Lines are chosen by the date of their voucher, not their own: a line dated 02/01 whose
    // voucher is dated 31/12 goes with a period ending on 31/12.
    const QString desEntetes = QStringLiteral("HEcritures.Piece IN (SELECT HEcrEnt.Piece FROM HEcrEnt WHERE ")
        + entetes + QStringLiteral(")");
    // These lines have no voucher at all in HEcrEnt, so their own date decides. No line can meet
    // this filter and the previous one together, which lets the two counts be added.
    const QString orphelines
        = QStringLiteral("NOT EXISTS (SELECT HEcrEnt.Piece FROM HEcrEnt WHERE HEcrEnt.Piece = "
                         "HEcritures.Piece) AND ")
        + lignes;
    // Counted before the deletions, since the same filters select nothing afterwards.
    r.pieces = compte(QStringLiteral("SELECT Count(*) FROM HEcrEnt WHERE ") + entetes);
    r.lignes = compte(QStringLiteral("SELECT Count(*) FROM HEcritures WHERE ") + desEntetes)
        + compte(QStringLiteral("SELECT Count(*) FROM HEcritures WHERE ") + orphelines);
    // The lines of the period left without header, then those of the vouchers, then the vouchers.
    base.Execute(QStringLiteral("DELETE * FROM HEcritures WHERE ") + orphelines, dao::dbFailOnError);
    // Has to run while HEcrEnt still holds the vouchers: its subquery reads them, and after the
    // next statement it would find no line.
    base.Execute(QStringLiteral("DELETE * FROM HEcritures WHERE ") + desEntetes, dao::dbFailOnError);
    base.Execute(QStringLiteral("DELETE * FROM HEcrEnt WHERE ") + entetes, dao::dbFailOnError);
    // A fresh result, because r already carries the counts of rows that were not deleted in the
    // end.
    if (!transaction.valide()) return ResultatPurge {};
    r.fait = true;
    return r;
}

} // namespace consult
