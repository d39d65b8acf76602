#include "analytic/suppressionana.h"

#include "company/transaction.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/periodes.h"
#include "editions/criteres.h"
#include "entry/ecritures.h"
#include "entry/ecrituresmaj.h"
#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"
#include "platform/vb/operations.h"

#include <QStringList>

namespace analytic {

namespace {

    // Entry lines per statement of the FlAna clean-up.
    constexpr int kParPaquet = 500;

    QString conditionProvenance(const CriteresSuppressionAna& c)
    {
        switch (c.effective()) {
        case ProvenanceAna::Comptable: return QStringLiteral("EcrAna.NumEcr <> 0");
        case ProvenanceAna::ExtraComptable: return QStringLiteral("EcrAna.NumEcr = 0");
        case ProvenanceAna::Toutes: break;
        }
        return {};
    }

    // The rows no deletion may touch: a month closed in their journal, a validated voucher.
    QString conditionProtegees()
    {
        return QStringLiteral("(EXISTS (SELECT * FROM Journaux WHERE Journaux.Code = EcrAna.Journal "
                              "AND Journaux.DernMoisClot >= EcrAna.[Date]) OR (EcrAna.NumEcr <> 0 AND EXISTS "
                              "(SELECT * FROM Ecritures INNER JOIN EcrEnt ON EcrEnt.Piece = Ecritures.Piece "
                              "WHERE Ecritures.Numero = EcrAna.NumEcr AND EcrEnt.Etat = %1)))")
            .arg(entry::EtatValide);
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
    return QStringLiteral("DELETE FROM EcrAna")
        + joint(conditions(c, true) << QStringLiteral("NOT ") + conditionProtegees());
}

bool SupprimeEcrituresAna(const CriteresSuppressionAna& c, BilanSuppressionAna* bilan)
{
    BilanSuppressionAna b;
    const QStringList criteres = conditions(c, true);
    dao::Database& db = core::base().DbDossier;
    company::TransactionPoste transaction;
    if (!transaction.debutee()) return false;
    try {
        b.conservees = compte(joint(QStringList(criteres) << conditionProtegees()));
        // The entry lines that may lose their last analytic line, read before the deletion.
        QList<long> lignes;
        if (c.effective() != ProvenanceAna::ExtraComptable) {
            dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT DISTINCT EcrAna.NumEcr FROM EcrAna")
                    + joint(QStringList(criteres) << QStringLiteral("EcrAna.NumEcr <> 0")
                                                  << QStringLiteral("NOT ") + conditionProtegees()),
                dao::dbOpenSnapshot);
            while (!rs.Eof()) {
                lignes.append(vb::CLng(rs(0).Value()));
                rs.MoveNext();
            }
            rs.Close();
        }
        db.Execute(RequeteSuppressionAna(c), dao::dbFailOnError);
        b.supprimees = db.RecordsAffected();
        for (qsizetype i = 0; i < lignes.size(); i += kParPaquet) {
            QStringList numeros;
            for (qsizetype j = i; j < std::min(lignes.size(), i + kParPaquet); ++j)
                numeros << QString::number(lignes.at(j));
            db.Execute(QStringLiteral("UPDATE Ecritures SET FlAna = False WHERE FlAna <> 0 AND Numero IN (")
                    + numeros.join(u',')
                    + QStringLiteral(") AND NOT EXISTS (SELECT * FROM EcrAna WHERE EcrAna.NumEcr = Ecritures.Numero)"),
                dao::dbFailOnError);
            b.demarquees += db.RecordsAffected();
        }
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
