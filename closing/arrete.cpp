/*
 * Closes the journals of the open company from the first day of its fiscal year to the end of a
 * chosen month, journal by journal, and tells a report how each one went. ControleMoisArrete vets
 * the typed month; ExecuteArrete does not check it again, so it has to come first.
 * ImpressionArrete runs the same closing with itself as the report. The last two functions stand
 * apart from that loop: one words a warning about the age of the backup, the other converts the
 * company to the euro under an exclusive reservation.
 */
#include "closing/arrete.h"

#include "company/conversioneuro.h"
#include "company/reservations.h"
#include "company/sauvegarde.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/valeurs.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"
#include "platform/vb/erreur.h"
#include "platform/vb/operations.h"
#include "platform/vb/horloge.h"

#include <cmath>

namespace closing {

namespace {

    // The option of the intermediate closing, taken while the conversion runs.
    constexpr int OptionArrete = 136;

    // Whether the journal's vouchers of the period balance in total.
    bool journalEquilibre(const QString& code, const vb::DateVB& debut, const vb::DateVB& fin)
    {
        // Without GROUP BY the whole selection is one group, and HAVING keeps its row only when
        // the two totals differ: no row means balanced. A journal without vouchers has Null
        // totals, the comparison is not true, and it counts as balanced too.
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT Count(*) as Nombre FROM EcrEnt WHERE EcrEnt.Journal = ") + jetsql::sqlTexte(code)
                + QStringLiteral(" AND EcrEnt.[Date] Between ") + jetsql::sqlDate(debut) + QStringLiteral(" AND ")
                + jetsql::sqlDate(fin) + QStringLiteral(" HAVING SUM(EcrEnt.Debit) <> SUM(EcrEnt.Credit)"),
            dao::dbOpenSnapshot);
        const bool equilibre = rs.Eof();
        rs.Close();
        return equilibre;
    }

} // namespace

// Returns "" when the month is accepted, else the message to show.
QString ControleMoisArrete(const QString& texteMois)
{
    if (texteMois.trimmed().isEmpty()) return MessageMoisVide;
    const core::DossierOuvert& d = core::dossier();
    const vb::Variant debut = core::DateSiecle(QString(QStringLiteral("01/") + texteMois.trimmed()));
    // The month is judged by its last day. For a year from 01/01/24 to 31/12/24, "12/24" becomes
    // 31/12/24 and passes, while "01/25" becomes 31/01/25 and is refused. The floors drop any time
    // of day from the bounds.
    const bool valide = !core::EstVide(debut)
        && vb::CDate(core::FinDeMois(debut)).serie >= std::floor(vb::CDate(d.DateDebutN).serie)
        && vb::CDate(core::FinDeMois(debut)).serie <= std::floor(vb::CDate(d.DateFinN).serie);
    if (valide) return {};
    return QStringLiteral("!#Le mois de clôture doit être compris entre le ") + vb::Format(d.DateDebutN, QStringLiteral("mm/yy"))
        + QStringLiteral(" et le ") + vb::Format(d.DateFinN, QStringLiteral("mm/yy")) + QStringLiteral(" .");
}

// A refused or failed journal does not stop the ones after it; it only turns tousClotures to false
// for good. With no journal at all the result stays true.
BilanArrete ExecuteArrete(const vb::Variant& mois, bool controleEquilibre, RapportCloture& rapport)
{
    BilanArrete resultat;
    resultat.tousClotures = true;
    // The period starts with the fiscal year, not with the month: closing 03/24 in a year begun on
    // 01/01/24 takes the vouchers from 01/01/24 to 31/03/24.
    const vb::DateVB debut = vb::CDate(core::dossier().DateDebutN);
    const vb::DateVB fin = vb::CDate(core::FinDeMois(mois));
    const int decimales = core::dossier().NbDecimalesDossier;
    QList<LigneJournal> journaux;
    {
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT Code, Nom, DernMoisClot FROM Journaux ORDER BY Code"), dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            LigneJournal l;
            l.code = core::TexteOuVide(rs(QStringLiteral("Code")).Value());
            l.nom = core::TexteOuVide(rs(QStringLiteral("Nom")).Value());
            l.dernMoisClot = rs(QStringLiteral("DernMoisClot")).Value();
            l.moisClot = vb::Format(vb::Variant(fin), QStringLiteral("mm/yy"));
            journaux << l;
            rs.MoveNext();
        }
        rs.Close();
    }
    for (const LigneJournal& j : journaux) {
        const bool equilibre = journalEquilibre(j.code, debut, fin);
        bool ok = true;
        dao::Recordset rs
            = core::base().DbDossier.OpenRecordset(SelectionPieces(j.code, debut, fin), dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            const int etat = static_cast<int>(core::ValNum(rs(QStringLiteral("Etat")).Value()));
            // Simulation vouchers are closed with the others.
            Anomalie a = AucuneAnomalie;
            // Vouchers are examined one by one only to find the culprits of an unbalanced journal,
            // and only when the control is asked for.
            if (!equilibre && controleEquilibre) {
                a = AnomaliePiece(etat, core::ValNum(rs(QStringLiteral("Debit")).Value()),
                    core::ValNum(rs(QStringLiteral("Credit")).Value()),
                    core::TexteOuVide(rs(QStringLiteral("Note")).Value()), false, decimales);
            }
            if (a != AucuneAnomalie) {
                // The journal's heading is opened at its first anomaly only, while ok is still
                // true.
                if (ok) rapport.debutJournal(j);
                ok = false;
                ++resultat.bilan.anomalies;
                rapport.anomalie(j, static_cast<long>(core::ValNum(rs(QStringLiteral("Piece")).Value())), a);
            }
            rs.MoveNext();
        }
        rs.Close();
        if (!ok) {
            resultat.bilan.refuses << j.code;
            resultat.tousClotures = false;
            rapport.finJournal(j, false);
            continue;
        }
        const ResultatValidation r = ValideJournalArrete(j.code, debut, fin);
        // Any outcome other than Validee is filed under echecs, apart from the refuses, which were
        // never submitted to validation.
        const bool valide = r.issue == IssueValidation::Validee;
        (valide ? resultat.bilan.valides : resultat.bilan.echecs) << j.code;
        resultat.tousClotures = resultat.tousClotures && valide;
        rapport.finJournal(j, valide);
    }
    return resultat;
}

ImpressionArrete::ImpressionArrete(const vb::Variant& mois, bool controleEquilibre, SortieRapport* sortie)
    : ImpressionCloture({}, false, sortie)
    , m_mois(mois)
    , m_controleEquilibre(controleEquilibre)
{
}

Bilan ImpressionArrete::ExecuteCorps()
{
    // The count of journals does not carry tousClotures, so it is kept in the object before the
    // rest is returned.
    const BilanArrete b = ExecuteArrete(m_mois, m_controleEquilibre, *this);
    m_tousClotures = b.tousClotures;
    return b.bilan;
}

// Returns "" when the last backup is from today, whatever its hour, since whole days are compared;
// a backup of yesterday evening already gives the message.
QString TexteDerniereSauvegarde()
{
    const QString texteDate = company::LitDateSauvegarde().trimmed();
    const vb::Variant date = texteDate.isEmpty() ? vb::Variant() : core::DateSiecle(texteDate.left(10));
    if (core::EstVide(date)) return QStringLiteral("!#La sauvegarde n'a pas été réalisée.");
    const vb::DateVB jour(std::floor(vb::CDate(date).serie));
    if (jour.serie >= std::floor(vb::Date().serie)) return {};
    return QStringLiteral("!#La dernière sauvegarde date du ") + vb::Format(vb::Variant(jour), QStringLiteral("dd/mm/yy"))
        + QStringLiteral(".");
}

// False means either that the reservation was not obtained or that the conversion reported no
// success; in both cases MonnaieDossier is unchanged.
bool ConvertitEnEuro()
{
    if (!company::VerifSocieteLibre(OptionArrete, true)) return false;
    bool converti = false;
    try {
        converti = company::ConvertitDossierEuro();
        if (converti) {
            core::dossier().MonnaieDossier = QStringLiteral("E");
            core::base().DbDossier.Execute(QStringLiteral("UPDATE DefSte SET Monnaie = 'E'"), dao::dbFailOnError);
        }
    } catch (const vb::Erreur&) {
        // The reservation is released before the error goes on to the caller, otherwise the option
        // would stay taken after a failed conversion.
        company::LibereOptionExclusive(OptionArrete);
        throw;
    }
    company::LibereOptionExclusive(OptionArrete);
    return converti;
}

} // namespace closing
