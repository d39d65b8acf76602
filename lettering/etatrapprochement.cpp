/*
 * Builds the bank reconciliation statement in two stages. Prepare computes the book balance and
 * the carry-forward already pointed, then opens one recordset of unpointed lines and one of
 * statement amounts. Imprime walks both, printing a block per row and adding up totals, then
 * prints the recapitulation. Valeur answers the numbered values from the current row of those
 * recordsets and from the running totals, so what it returns depends on how far Imprime has gone.
 * Ferme releases the recordsets, and Prepare calls it first so that it can be run again.
 */
#include "lettering/etatrapprochement.h"

#include "core/divers.h"
#include "core/etat.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "core/montantsigne.h"
#include "core/periodes.h"
#include "core/valeurs.h"
#include "deferred/requete.h"
#include "entry/ecritures.h"
#include "platform/vb/horloge.h"
#include "platform/vb/operations.h"
#include "print/deroulement.h"
#include "print/impression.h"
#include "print/moteurscript.h"
#include "print/pagesedition.h"
#include "print/script.h"
#include "session/listes.h"

#include <memory>

namespace lettering {

namespace {

    // A Null or Empty field counts as 0, so blank amounts do not disturb the totals.
    double nombre(const dao::Recordset& rs, const QString& champ)
    {
        const vb::Variant v = core::ValeurChamp(rs, champ);
        return v.isNull() || v.isEmpty() ? 0.0 : core::ValNum(v);
    }

    bool ouvert(const dao::Recordset& rs) { return !rs.isNothing() && !rs.Eof(); }

    // These two split a signed figure over two unsigned columns: -30 gives 0 in the first and 30
    // in the second, and zero gives 0 in both.
    vb::Variant positif(double v) { return vb::Variant(v >= 0 ? v : 0.0); }
    vb::Variant negatif(double v) { return vb::Variant(v < 0 ? -v : 0.0); }

} // namespace

DispositionEtat LitDispositionEtat()
{
    const QString v = core::LitIni(QStringLiteral("DIVERS"), QStringLiteral("RAPBJ")).trimmed().toUpper();
    if (v == QLatin1String("O")) return DispositionEtat::Reports;
    if (v == QLatin1String("S")) return DispositionEtat::Journal;
    // Writing the default back leaves an explicit value in the INI file. The result is the simple
    // layout either way.
    if (v != QLatin1String("N"))
        core::EcritIni(QStringLiteral("DIVERS"), QStringLiteral("RAPBJ"), vb::Variant(QStringLiteral("N")));
    return DispositionEtat::Simple;
}

void SortieEtat::definitionPage(const QString& blocs) { print::EnregistreDefinitionPage(blocs); }
void SortieEtat::bloc(const QString& nom) { print::ImprimeBlocs(nom, print::BlocsSimples); }
void SortieEtat::finPage() { print::SautPage(false); }
void SortieEtat::source(const QString& nom, dao::Recordset& rs)
{
    print::script::AffecteSource(nom, std::make_shared<print::SourceRecordset>(rs));
}
bool SortieEtat::arretee() { return print::ImpressionArretee(); }

EtatRapprochement::EtatRapprochement(CriteresEtat c)
    : m_c(std::move(c))
{
}

// The fragment begins with " AND " and its values are registered in `r`, so it must be appended to
// a WHERE clause run by that same request.
QString EtatRapprochement::condition(deferred::Requete& r) const
{
    QString c;
    if (m_c.mode == Mode::Compte) {
        c = QStringLiteral(" AND Ecritures.Compte = ") + r.texte(m_c.compte) + QLatin1Char(' ');
    } else {
        const QString contreparties = QStringLiteral(" ( Ecritures.Journal = ") + r.texte(m_c.journal)
            + QStringLiteral(" AND Ecritures.Compte <> ") + r.texte(m_c.compte) + QStringLiteral(" ) ");
        // The journal layout keeps the counterparts alone. The other two add the bank account's
        // lines booked in other journals, and the outer parentheses stop that OR from escaping the
        // date and pointing conditions.
        if (m_c.disposition == DispositionEtat::Journal)
            c = QStringLiteral(" AND ") + contreparties;
        else
            c = QStringLiteral(" AND (") + contreparties + QStringLiteral(" OR ( Ecritures.Compte = ") + r.texte(m_c.compte)
                + QStringLiteral(" AND Ecritures.Journal <> ") + r.texte(m_c.journal) + QStringLiteral(") )");
    }
    // This filter names EcrEnt, so the query using it needs the join that Prepare adds whenever
    // the filter is not empty.
    const QString etat = entry::FiltreEtat(QStringLiteral("EcrEnt"), m_c.validees, m_c.brouillard, m_c.simulation);
    if (!etat.isEmpty()) c += QStringLiteral(" AND ") + etat;
    return c;
}

void EtatRapprochement::Prepare()
{
    Ferme();
    m_totalLignes = 0;
    m_totalMontants = 0;
    m_finMontants = false;
    const QString etat = entry::FiltreEtat(QStringLiteral("EcrEnt"), m_c.validees, m_c.brouillard, m_c.simulation);
    const QString source = etat.isEmpty() ? QStringLiteral(" FROM Ecritures ")
                                          : QStringLiteral(" FROM Ecritures LEFT JOIN EcrEnt ON EcrEnt.Piece = Ecritures.Piece ");

    // The book balance, from the start of the year to the statement's date, on the lines of the
    // same states as those listed.
    {
        deferred::Requete r;
        QString w = QStringLiteral(" WHERE (Ecritures.Date BETWEEN ") + r.valeur(core::DateSiecle(m_c.debutExercice))
            + QStringLiteral(" AND ") + r.valeur(core::DateSiecle(vb::Variant(m_c.au))) + QStringLiteral(") ");
        // In account mode condition() selects the bank account itself. In counterpart mode it
        // would bring in the counterparts, so the account and the state filter are written out
        // here to get the bank balance.
        if (m_c.mode == Mode::Compte) {
            w += condition(r);
        } else {
            w += QStringLiteral(" AND Ecritures.Compte = ") + r.texte(m_c.compte);
            if (!etat.isEmpty()) w += QStringLiteral(" AND ") + etat;
        }
        const vb::Variant s = r.premiereValeur(
            QStringLiteral("SELECT Sum(%1) AS Solde").arg(core::SqlMontantSigne(QStringLiteral("Ecritures"))) + source + w);
        // Sum over no rows gives Null, taken as a zero balance.
        m_solde = s.isNull() || s.isEmpty() ? 0.0 : core::ValNum(s);
    }

    // The carry-forward already pointed through the counterparts of carry-forward vouchers.
    m_report = 0;
    // Must run before the lines are queried, since m_report becomes a parameter of their amount.
    // Its sum is signed and covers pointed lines on other accounts, in vouchers where the bank
    // account has a carry-forward line from another journal.
    if (m_c.mode != Mode::Compte && m_c.disposition == DispositionEtat::Reports) {
        deferred::Requete r;
        const vb::Variant v = r.premiereValeur(QStringLiteral("SELECT SUM(%1) AS MontantReportRapp FROM Ecritures ").arg(core::SqlMontantSigne())
            + QStringLiteral(" WHERE CarRap <> '' AND CarRap <> '***' AND Compte <> ") + r.texte(m_c.compte)
            + QStringLiteral(" AND Piece IN (SELECT DISTINCT Piece FROM Ecritures WHERE FlReport <> 0 AND Compte = ")
            + r.texte(m_c.compte) + QStringLiteral(" AND Journal <> ") + r.texte(m_c.journal) + QStringLiteral(")"));
        m_report = v.isNull() || v.isEmpty() ? 0.0 : core::ValNum(v);
    }

    // The lines not pointed of the period.
    {
        deferred::Requete r;
        // An unpointed line may hold an empty string or Null, and testing only one would lose
        // lines.
        QString w = QStringLiteral(" WHERE (Ecritures.CarRap = '' OR Ecritures.CarRap IS NULL) ") + condition(r);
        core::ChampPeriode du { m_c.du, QStringLiteral("JMA") };
        core::ChampPeriode au { m_c.au, QStringLiteral("JMA") };
        const QString periode = core::FiltreDate(&du, &au, QStringLiteral("Ecritures"), QStringLiteral("Date"));
        if (!periode.isEmpty()) w += QStringLiteral(" AND ") + periode + QLatin1Char(' ');
        // The amounts on their side, as older rows hold them too.
        QString montant = core::SqlMontantDeSonCote(QStringLiteral("Ecritures"));
        // Lines of other journals are reversed, and a carry-forward line of the bank account also
        // has m_report subtracted. For Montant 500 and m_report -120, the result is -500 + 120 =
        // -380. In the journal layout the factor is always 1, as only the journal's own lines are
        // selected.
        if (m_c.mode != Mode::Compte && m_c.disposition != DispositionEtat::Simple) {
            montant = QStringLiteral("(IIF(Ecritures.Journal <> ") + r.texte(m_c.journal) + QStringLiteral(", -1, 1) * ") + montant;
            if (m_c.disposition == DispositionEtat::Reports)
                montant += QStringLiteral(" - IIF(Ecritures.FlReport <> 0 AND Ecritures.Compte = ") + r.texte(m_c.compte)
                    + QStringLiteral(", ") + r.valeur(vb::Variant(m_report)) + QStringLiteral(", 0)");
            montant += QLatin1Char(')');
        }
        // Only Montant is reversed or reduced; DevMontant keeps the booked amount on its side.
        // Numero settles the order of lines with the same date.
        m_lignes = r.ouvre(QStringLiteral("SELECT Ecritures.Numero, Ecritures.Piece, Ecritures.Journal, Ecritures.Compte, ")
                + QStringLiteral("Ecritures.Date, Ecritures.Reference, Ecritures.LibManu, Ecritures.Sens, ")
                + core::SqlMontantDeSonCote(QStringLiteral("Ecritures"), QStringLiteral("DevMontant")) + QStringLiteral(" AS DevMontant, ")
                + QStringLiteral("Ecritures.CarRap, Ecritures.FlReport, ") + montant + QStringLiteral(" AS Montant") + source + w
                + QStringLiteral(" ORDER BY Ecritures.Date, Ecritures.Numero"),
            dao::dbOpenSnapshot);
    }

    // The statement amounts kept for the account, in the order of the index "Compte".
    {
        // No period applies here: the amounts kept for the account are listed whatever their date.
        deferred::Requete r;
        m_montants = r.ouvre(QStringLiteral("SELECT * FROM MontantRap WHERE Compte = ") + r.texte(m_c.compte)
                + QStringLiteral(" ORDER BY Compte, Compteur"),
            dao::dbOpenSnapshot);
    }
}

// The current statement amount in the bookkeeping currency, 0 when there is no current row. A
// foreign amount is converted at its value date, or at today's date when that is blank.
double EtatRapprochement::montantCourant() const
{
    if (m_finMontants || !ouvert(m_montants)) return 0;
    const double montant = nombre(m_montants, QStringLiteral("Montant"));
    const vb::Variant d = core::ValeurChamp(m_montants, QStringLiteral("Devise"));
    const QString devise = d.isNull() || d.isEmpty() ? QString() : vb::CStr(d).trimmed();
    const QString tenue = core::dossier().MonnaieDossier;
    if (devise.isEmpty() || devise == tenue) return montant;
    const vb::Variant date = core::ValeurChamp(m_montants, QStringLiteral("DateValeur"));
    return core::ConvertitMontantSaisie(montant, core::EstVide(date) ? vb::Variant(vb::Date()) : date, devise, tenue).toDouble();
}

// Needs Prepare first. A stop request returns at once, leaving the totals partial and the
// recapitulation unprinted.
void EtatRapprochement::Imprime(SortieEtat& sortie)
{
    m_totalLignes = 0;
    m_totalMontants = 0;
    m_finMontants = false;
    sortie.source(QStringLiteral("Ecr"), m_lignes);
    sortie.source(QStringLiteral("MtNR"), m_montants);
    // An empty list prints no page of its own, but the recapitulation still follows.
    if (ouvert(m_lignes)) {
        sortie.definitionPage(QStringLiteral("HautPage,Ecritures Début Corps...Ecritures Fin Corps"));
        while (ouvert(m_lignes)) {
            if (sortie.arretee()) return;
            // The block is printed before the total is updated and the cursor moves, so Valeur
            // sees the row being printed and a total that does not yet include it.
            sortie.bloc(QStringLiteral("Ecritures Corps"));
            // The query's Montant is already the amount on its side (Signe applied).
            m_totalLignes += core::MontantSigne(core::ValeurChamp(m_lignes, QStringLiteral("Sens")),
                vb::Variant(1), core::ValeurChamp(m_lignes, QStringLiteral("Montant")))
                                 .toDouble();
            m_lignes.MoveNext();
        }
        sortie.finPage();
    }
    if (sortie.arretee()) return;
    if (ouvert(m_montants)) {
        sortie.definitionPage(QStringLiteral("HautPage,Montants Début Corps...Montants Fin Corps"));
        while (ouvert(m_montants)) {
            if (sortie.arretee()) return;
            sortie.bloc(QStringLiteral("Montants Corps"));
            // Has to be added before MoveNext, because montantCourant reads the current row.
            m_totalMontants += montantCourant();
            m_montants.MoveNext();
        }
        // From here montantCourant gives 0, so the closing blocks show no leftover row amount.
        m_finMontants = true;
        sortie.finPage();
    }
    if (sortie.arretee()) return;
    sortie.definitionPage(QStringLiteral("HautPage"));
    sortie.bloc(QStringLiteral("Récapitulatif"));
}

// With no current line, the line values 20 to 25 are 0 instead of failing on a finished recordset.
vb::Variant EtatRapprochement::Valeur(int n) const
{
    const bool ligne = ouvert(m_lignes);
    const double sens = ligne ? nombre(m_lignes, QStringLiteral("Sens")) : 0;
    const double montant = ligne ? nombre(m_lignes, QStringLiteral("Montant")) : 0;
    const double devMontant = ligne ? nombre(m_lignes, QStringLiteral("DevMontant")) : 0;
    switch (n) {
    case 1:
        return vb::Variant(m_c.codePeriode);
    case 2:
        return core::DateSiecle(vb::Variant(m_c.du));
    case 3:
        return core::DateSiecle(vb::Variant(m_c.au));
    case 5:
        return vb::Variant(m_c.compte);
    case 6:
        return vb::Variant(session::LibelleListe(QStringLiteral("LPC"), m_c.compte));
    // Sens picks the column and Montant goes in unchanged: Sens -1 with 80 gives 0 in 20, 80 in 21
    // and -80 in 22. A reversed line can therefore show a negative figure in its column.
    case 20:
        return vb::Variant(sens > 0 ? montant : 0.0);
    case 21:
        return vb::Variant(sens < 0 ? montant : 0.0);
    case 22:
        return vb::Variant(montant * sens);
    case 23:
        return vb::Variant(sens > 0 ? devMontant : 0.0);
    case 24:
        return vb::Variant(sens < 0 ? devMontant : 0.0);
    case 25:
        return vb::Variant(devMontant * sens);
    case 30:
        return positif(m_totalLignes);
    case 31:
        return negatif(m_totalLignes);
    case 32:
        // The sign is flipped in account mode only; 30 and 31 keep the unflipped total in both
        // modes.
        return vb::Variant(m_c.mode == Mode::Compte ? -m_totalLignes : m_totalLignes);
    case 50:
        return positif(montantCourant());
    case 51:
        return negatif(montantCourant());
    case 60:
        return positif(m_totalMontants);
    case 61:
        return negatif(m_totalMontants);
    case 62:
        return vb::Variant(m_totalMontants);
    case 70:
        // The bank balance is kept as typed text and turned into a number only here.
        return vb::Variant(core::ValNum(vb::Variant(m_c.soldeBancaire)));
    case 71:
        return vb::Variant(m_solde);
    default:
        return {};
    }
}

void EtatRapprochement::Ferme()
{
    // Each closed recordset is replaced by a fresh one, so a second call finds nothing to close
    // and ouvert() answers false.
    for (dao::Recordset* rs : { &m_lignes, &m_montants }) {
        if (rs->isNothing()) continue;
        rs->Close();
        *rs = dao::Recordset();
    }
}

} // namespace lettering
