/*
 * Prepares and runs the monthly closing: it lists the journals still open for a month, checks or
 * proposes that month, words the confirmation and closes the journals one by one. The lines from
 * ChargeJournauxACloturer feed ExecuteCloture, which reads each line's own month again, so a line
 * may be blanked or changed in between. For each journal the run checks all vouchers first and
 * validates only if none was reported. The fiscal year limits and the number of decimals come from
 * the open company file.
 */
#include "closing/cloturemensuelle.h"

#include "core/divers.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/valeurs.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/operations.h"
#include "session/societe.h"

#include <cmath>

namespace closing {

namespace {

    QString moisAn(const vb::Variant& d)
    {
        return vb::Format(d, QStringLiteral("mm/yy"));
    }

    // Takes "mm/yy" to the first of that month; ControleMoisCloture treats an empty result as a
    // text that is no month.
    vb::Variant debutDuMois(const QString& texte)
    {
        return core::DateSiecle(QString(QStringLiteral("01/") + texte.trimmed()));
    }

} // namespace

QList<LigneJournal> ChargeJournauxACloturer(const vb::Variant& mois)
{
    vb::Variant m = mois;
    if (m.isString()) m = debutDuMois(m.texteBrut());
    const vb::DateVB fin = vb::CDate(core::FinDeMois(m));
    QList<LigneJournal> lignes;
    // The comparison is strict: a journal closed to 31/03 is left out for March and listed for
    // April. Null needs its own test, since comparing it with a date is never true.
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(
        QStringLiteral("SELECT Code, Nom, DernMoisClot FROM Journaux WHERE Journaux.DernMoisClot < ")
            + jetsql::sqlDate(fin) + QStringLiteral(" OR Journaux.DernMoisClot IS NULL ORDER BY Journaux.Code"),
        dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        LigneJournal l;
        l.code = core::TexteOuVide(rs(QStringLiteral("Code")).Value());
        l.nom = core::TexteOuVide(rs(QStringLiteral("Nom")).Value());
        const vb::Variant d = rs(QStringLiteral("DernMoisClot")).Value();
        // Any empty form of the date becomes Null, the one value LigneJournal uses for "never
        // closed".
        l.dernMoisClot = core::EstVide(d) ? vb::Variant(vb::Null) : d;
        l.moisClot = moisAn(vb::Variant(fin));
        lignes << l;
        rs.MoveNext();
    }
    rs.Close();
    return lignes;
}

QString ControleMoisCloture(const QString& texteMois)
{
    if (texteMois.trimmed().isEmpty()) return MessageMoisVide;
    const core::DossierOuvert& d = core::dossier();
    const vb::Variant debut = debutDuMois(texteMois);
    const vb::DateVB aujourdhui = vb::Date();
    // The upper limit is the later of the end of the current month and the end of year N. On
    // 10/02/2025, a year ended 31/12/2024 gives 28/02/2025; one ending 31/12/2025 gives
    // 31/12/2025.
    vb::DateVB limite = vb::CDate(core::FinDeMois(vb::Variant(aujourdhui)));
    if (!core::EstVide(d.DateFinN) && vb::CDate(d.DateFinN) > limite) limite = vb::CDate(d.DateFinN);
    // The empty test must stay first, as the others convert the date. The month's end is what is
    // compared with the start of year N, so the month containing that start is accepted.
    const bool horsPlage = core::EstVide(debut) || vb::CDate(core::FinDeMois(debut)) > limite
        || vb::CDate(core::FinDeMois(debut)).serie < std::floor(vb::CDate(d.DateDebutN).serie);
    if (!horsPlage) return {};
    return QStringLiteral("!#Le mois de clôture doit être compris entre le ") + moisAn(d.DateDebutN)
        + QStringLiteral(" et le ") + moisAn(vb::Variant(limite)) + QStringLiteral(" .");
}

QString MoisParDefaut()
{
    const core::DossierOuvert& d = core::dossier();
    vb::Variant mois(vb::Date());
    // An empty bound is skipped; a date outside the fiscal years is replaced by the nearer bound.
    if (!core::EstVide(d.DateDebutExercices) && vb::CDate(mois) < vb::CDate(d.DateDebutExercices))
        mois = d.DateDebutExercices;
    else if (!core::EstVide(d.DateFinExercices) && vb::CDate(mois) > vb::CDate(d.DateFinExercices))
        mois = d.DateFinExercices;
    return moisAn(mois);
}

QString QuestionCloture(bool exclureSimulation)
{
    QString q = QStringLiteral("?#Avant de réaliser la clôture mensuelle, nous vous conseillons : ")
        + QStringLiteral("@_ de vérifier que tous les mouvements comptables des journaux")
        + QStringLiteral("@  objets de la clôture sont enregistrés, ");
    // Asked only when simulations are let through: AnomaliePiece then does not stop them, and the
    // validation turns them into validated vouchers.
    if (!exclureSimulation)
        q += QStringLiteral("@_ de vérifier que tous les mouvements de type simulation encore")
            + QStringLiteral("@  en cours sur ces journaux doivent bien devenir des mouvements ");
    q += QStringLiteral("@_ de réaliser une sauvegarde")
        + QStringLiteral("@@Note : Nous vous rappelons qu'une fois validées les écritures@ne sont plus modifiables.")
        + QStringLiteral("@@Souhaitez-vous clôturer ?");
    return q;
}

Bilan ExecuteCloture(
    const QList<LigneJournal>& lignes, bool exclureSimulation, RapportCloture& rapport, SuiviValidation* suivi)
{
    Bilan bilan;
    const int decimales = core::dossier().NbDecimalesDossier;
    // Each journal is closed in its own transaction: a run killed midway leaves some closed and
    // others not, which the next start tells from this mark.
    QList<session::JournalACloturer> marque;
    // The same test as in the loop below, so that the mark names just the journals the run will
    // take.
    for (const LigneJournal& ligne : lignes)
        if (!ligne.moisClot.trimmed().isEmpty()) marque.append({ ligne.code, ligne.moisClot.trimmed() });
    session::DebuteClotureMensuelle(marque);
    for (const LigneJournal& ligne : lignes) {
        if (ligne.moisClot.trimmed().isEmpty()) continue;
        const Periode p = PeriodeCloturable(ligne.dernMoisClot, ligne.moisClot);
        bool ok = true;
        {
            // Read to the end even after a first anomaly, so that the report names every faulty
            // voucher of the journal.
            dao::Recordset rs = core::base().DbDossier.OpenRecordset(
                SelectionPieces(ligne.code, p.debut, p.fin,
                    QStringLiteral("EcrEnt.Piece, EcrEnt.Etat, EcrEnt.Debit, EcrEnt.Credit, EcrEnt.Note")),
                dao::dbOpenSnapshot);
            while (!rs.Eof()) {
                const Anomalie a
                    = AnomaliePiece(static_cast<int>(core::ValNum(rs(QStringLiteral("Etat")).Value())),
                        core::ValNum(rs(QStringLiteral("Debit")).Value()),
                        core::ValNum(rs(QStringLiteral("Credit")).Value()),
                        core::TexteOuVide(rs(QStringLiteral("Note")).Value()), exclureSimulation, decimales);
                if (a != AucuneAnomalie) {
                    // `ok` is still true only at the first anomaly, so the journal's block is
                    // opened once.
                    if (ok) rapport.debutJournal(ligne);
                    ok = false;
                    ++bilan.anomalies;
                    rapport.anomalie(ligne, static_cast<long>(core::ValNum(rs(QStringLiteral("Piece")).Value())), a);
                }
                rs.MoveNext();
            }
            rs.Close();
        }
        // A refused journal does not stop the run: the following ones are still checked and
        // closed.
        if (!ok) {
            bilan.refuses << ligne.code;
            rapport.finJournal(ligne, false);
            continue;
        }
        const ResultatValidation r = ValideJournal(ligne.code, p.debut, p.fin, suivi);
        if (r.issue == IssueValidation::Validee)
            bilan.valides << ligne.code;
        else if (r.issue == IssueValidation::PieceTenue)
            bilan.tenus << ligne.code;
        else
            bilan.echecs << ligne.code;
        // Also called for a journal without anomalies, for which debutJournal was not called; a
        // report must not count on the pair.
        rapport.finJournal(ligne, r.issue == IssueValidation::Validee);
    }
    // Reached only once all lines are done, refused journals included; a run cut short before this
    // keeps its mark.
    session::TermineClotureMensuelle();
    return bilan;
}

} // namespace closing
