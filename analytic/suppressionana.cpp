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
        switch (c.effective()) {
        case ProvenanceAna::Comptable: return QStringLiteral("EcrAna.NumEcr <> 0");
        case ProvenanceAna::ExtraComptable: return QStringLiteral("EcrAna.NumEcr = 0");
        case ProvenanceAna::Toutes: break;
        }
        return {};
    }

    // What keeps a row out of any deletion, as conditions a deletable row meets: not in a month
    // closed in its journal (one condition per closed journal, its closing date read here), not tied
    // to a line of a validated voucher (when the company has one). None when nothing is protected.
    QStringList protections()
    {
        QStringList p;
        dao::Database& db = core::base().DbDossier;
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT Code, DernMoisClot FROM Journaux WHERE DernMoisClot IS NOT NULL"), dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            const vb::Variant d = rs(QStringLiteral("DernMoisClot")).Value();
            const QString code = core::EstVide(rs(QStringLiteral("Code")).Value())
                ? QString()
                : vb::CStr(rs(QStringLiteral("Code")).Value());
            p << QStringLiteral("(EcrAna.Journal <> %1 OR EcrAna.Journal IS NULL OR EcrAna.[Date] > %2 OR EcrAna.[Date] IS NULL)")
                     .arg(jetsql::sqlTexte(code), jetsql::sqlDate(vb::DateSerial(vb::Year(d), vb::Month(d), vb::Day(d))));
            rs.MoveNext();
        }
        rs.Close();
        if (!core::EstVide(core::ValeurRequete(
                QStringLiteral("SELECT TOP 1 Piece FROM EcrEnt WHERE Etat = %1").arg(entry::EtatValide))))
            p << QStringLiteral("EcrAna.NumEcr NOT IN (SELECT Ecritures.Numero FROM Ecritures INNER JOIN EcrEnt ON "
                                "EcrEnt.Piece = Ecritures.Piece WHERE EcrEnt.Etat = %1)")
                     .arg(entry::EtatValide);
        return p;
    }

    // The lines tied to a voucher another workstation holds open (edited or deleted) stay: they are
    // that workstation's to change. None when nothing is held elsewhere.
    QStringList piecesTenues()
    {
        QStringList pieces;
        for (long piece : entry::PiecesTenuesAilleurs())
            pieces << QString::number(piece);
        if (pieces.isEmpty()) return {};
        return { QStringLiteral("EcrAna.NumEcr NOT IN (SELECT Ecritures.Numero FROM Ecritures WHERE Ecritures.Piece IN (%1))")
                     .arg(pieces.join(QLatin1Char(','))) };
    }

    QString joint(const QStringList& conditions)
    {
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
    return QStringLiteral("DELETE FROM EcrAna") + joint(conditions(c, true) + protections() + piecesTenues());
}

bool SupprimeEcrituresAna(const CriteresSuppressionAna& c, BilanSuppressionAna* bilan)
{
    BilanSuppressionAna b;
    dao::Database& db = core::base().DbDossier;
    company::TransactionPoste transaction;
    if (!transaction.debutee()) return false;
    try {
        const QStringList criteres = conditions(c, true);
        const QStringList proteges = protections();
        const QStringList tenues = c.effective() == ProvenanceAna::ExtraComptable ? QStringList() : piecesTenues();
        const QString selection = joint(criteres + proteges + tenues);
        if (!proteges.isEmpty()) b.conservees = compte(joint(criteres)) - compte(joint(criteres + proteges));
        if (!tenues.isEmpty()) b.tenues = compte(joint(criteres + proteges)) - compte(selection);
        // The entry lines whose every analytic line goes lose FlAna: marked before the deletion,
        // while the lines selected can still be told from the others.
        if (c.effective() != ProvenanceAna::ExtraComptable) {
            const QString numeros = QStringLiteral("SELECT EcrAna.Numero FROM EcrAna") + selection;
            db.Execute(QStringLiteral("UPDATE Ecritures SET FlAna = False WHERE FlAna <> 0 AND Numero IN "
                                      "(SELECT EcrAna.NumEcr FROM EcrAna")
                    + joint(QStringList(criteres + proteges + tenues) << QStringLiteral("EcrAna.NumEcr <> 0"))
                    + QStringLiteral(") AND NOT EXISTS (SELECT * FROM EcrAna AS Reste WHERE Reste.NumEcr = "
                                     "Ecritures.Numero AND Reste.Numero NOT IN (")
                    + numeros + QStringLiteral("))"),
                dao::dbFailOnError);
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
    if (!transaction.valide()) return false;
    if (b.demarquees > 0) entry::PieceCourante();
    if (bilan) *bilan = b;
    return true;
}

} // namespace analytic
