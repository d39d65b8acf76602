/*
 * Turns the deletion criteria into a list of SQL conditions on EcrAna, and the list into one WHERE
 * clause. The text-only functions return that clause or the whole statement; the deletion itself
 * reuses the same clause to count the protected lines, clear FlAna on the entry lines and delete.
 * Because these steps share one selection, a new criterion belongs in the common condition list
 * and not in a single statement.
 */
#include "analytic/suppressionana.h"

#include "company/transaction.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/periodes.h"
#include "core/valeurs.h"
#include "editions/criteres.h"
#include "entry/ecritures.h"
#include "entry/ecrituresmaj.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/operations.h"

#include <QStringList>

namespace analytic {

namespace {

    QString conditionProvenance(const CriteresSuppressionAna& c)
    {
        // The choice in force is read through effective(), so that ana100 restricts the deletion
        // to free lines whatever provenance says.
        switch (c.effective()) {
        case ProvenanceAna::Comptable: return QStringLiteral("EcrAna.NumEcr <> 0");
        case ProvenanceAna::ExtraComptable: return QStringLiteral("EcrAna.NumEcr = 0");
        case ProvenanceAna::Toutes: break;
        }
        // An empty condition means no restriction; joint drops it.
        return {};
    }

    // The lines tied to a voucher another workstation holds open (edited or deleted) stay: they are
    // that workstation's to change. None when nothing is held elsewhere.
    QStringList piecesTenues()
    {
        QStringList pieces;
        for (long piece : entry::PiecesTenuesAilleurs())
            pieces << QString::number(piece);
        // Without this return the condition would end in "IN ()", which is not valid SQL.
        if (pieces.isEmpty()) return {};
        // EcrAna knows entry numbers, not vouchers, hence the subquery: vouchers 12 and 15 give
        // "Piece IN (12,15)", which yields the numbers of their entry lines.
        return { QStringLiteral("EcrAna.NumEcr NOT IN (SELECT Ecritures.Numero FROM Ecritures WHERE Ecritures.Piece IN (%1))")
                     .arg(pieces.join(QLatin1Char(','))) };
    }

    QString joint(const QStringList& conditions)
    {
        // Blank conditions are left out so that no " AND " is left dangling: "", "A", "B" give "
        // WHERE A AND B", and a list of blanks gives "".
        QStringList c;
        for (const QString& s : conditions)
            if (!s.trimmed().isEmpty()) c << s.trimmed();
        return c.isEmpty() ? QString() : QStringLiteral(" WHERE ") + c.join(QStringLiteral(" AND "));
    }

    QStringList conditions(const CriteresSuppressionAna& c, bool avecProvenance)
    {
        core::ChampPeriode du { c.du, QStringLiteral("JMA") };
        core::ChampPeriode au { c.au, QStringLiteral("JMA") };
        editions::CritereSQLOptions options;
        options.longueur = 8;
        QStringList l { core::FiltreDate(&du, &au, QStringLiteral("EcrAna"), QStringLiteral("Date")),
            editions::CritereSQL(c.journaux, QStringLiteral("EcrAna"), QStringLiteral("Journal"), options),
            editions::CritereSQL(c.postes, QStringLiteral("EcrAna"), QStringLiteral("Code"), options) };
        if (avecProvenance) l << conditionProvenance(c);
        return l;
    }

    long compte(const QString& condition)
    {
        // The condition is appended as it stands, so it must be empty or start with a space, as
        // joint returns it.
        return vb::CLng(core::ValeurRequete(QStringLiteral("SELECT Count(*) FROM EcrAna") + condition));
    }

} // namespace

void OrdonneDatesSuppression(CriteresSuppressionAna& c)
{
    core::OrdonneDates(QStringLiteral("JMA"), c.du, c.au);
}

QString ConditionSuppressionAna(const CriteresSuppressionAna& c, bool avecProvenance)
{
    return joint(conditions(c, avecProvenance));
}

QString RequeteSuppressionAna(const CriteresSuppressionAna& c)
{
    return QStringLiteral("DELETE FROM EcrAna") + joint(conditions(c, true) + piecesTenues());
}

bool SupprimeEcrituresAna(const CriteresSuppressionAna& c, BilanSuppressionAna* bilan)
{
    BilanSuppressionAna b;
    dao::Database& db = core::base().DbDossier;
    company::TransactionPoste transaction;
    if (!transaction.debutee()) return false;
    try {
        // Every line the criteria select goes, closed month or validated voucher alike (analytic
        // lines are no part of the books), but those of a voucher held open elsewhere.
        const QStringList criteres = conditions(c, true);
        // Free lines have NumEcr = 0 and belong to no voucher, so nothing can hold them.
        const QStringList tenues = c.effective() == ProvenanceAna::ExtraComptable ? QStringList() : piecesTenues();
        const QString selection = joint(criteres + tenues);
        // The lines kept are the difference of two counts: 10 lines matching the criteria and 7
        // left once held vouchers are excluded make 3.
        if (!tenues.isEmpty()) b.tenues = compte(joint(criteres)) - compte(selection);
        // The entry lines whose every analytic line goes lose FlAna: marked before the deletion,
        // while the lines selected can still be told from the others.
        if (c.effective() != ProvenanceAna::ExtraComptable) {
            const QString numeros = QStringLiteral("SELECT EcrAna.Numero FROM EcrAna") + selection;
            db.Execute(QStringLiteral("UPDATE Ecritures SET FlAna = False WHERE FlAna <> 0 AND Numero IN "
                                      "(SELECT EcrAna.NumEcr FROM EcrAna")
                    + joint(QStringList(criteres + tenues) << QStringLiteral("EcrAna.NumEcr <> 0"))
                    + QStringLiteral(") AND NOT EXISTS (SELECT * FROM EcrAna AS Reste WHERE Reste.NumEcr = "
                                     "Ecritures.Numero AND Reste.Numero NOT IN (")
                    + numeros + QStringLiteral("))"),
                dao::dbFailOnError);
            // Read before the DELETE runs, as the next Execute replaces this count.
            b.demarquees = db.RecordsAffected();
        }
        db.Execute(QStringLiteral("DELETE FROM EcrAna") + selection, dao::dbFailOnError);
        b.supprimees = db.RecordsAffected();
    } catch (const vb::Erreur& e) {
        transaction.annule();
        core::MsgBoite(
            QStringLiteral("!#Les écritures analytiques n'ont pas été supprimées :@") + e.description(),
            QStringLiteral("Annulation saisie"));
        return false;
    }
    // The caller's report is filled only past this point, so it stays untouched on a failure.
    if (!transaction.valide()) return false;
    if (b.demarquees > 0) entry::PieceCourante();
    if (bilan) *bilan = b;
    return true;
}

} // namespace analytic
