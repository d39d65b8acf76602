/*
 * Turns the ledger criteria into Jet SQL and answers the edition's requests by verb while a ledger
 * prints. One builder of conditions serves both the line queries and the opening balances, so that
 * they count the same states, accounts and filter. Imprime has Prepare run first: it builds the
 * queries, clears the totals and memories of an earlier run, loads the opening balances by account
 * and stops when the query gives no row. From then on the running state (current account, current
 * month, four sets of totals) changes through Proprietaire, in the order the edition sends its
 * verbs.
 */
#include "statements/grandlivre.h"

#include "accounts/racines.h"
#include "core/modbase.h"
#include "core/montantsigne.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "editions/criteres.h"
#include "entry/ecritures.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/operations.h"
#include "print/impression.h"
#include "statements/requetes.h"

#include <array>

namespace statements {

namespace {

    // The rows are found by typeEdition and the same number is cast to VarianteGrandLivre, so
    // their order must follow that enumeration. The closing flag, true for the history ledger
    // alone, moves the queries to the history tables and lifts the default account range.
    const std::array<DescriptionGrandLivre, 7> Variantes { {
        { QStringLiteral("Edition du Grand-Livre Clients"), QStringLiteral("GDLIVRE"), 70, QStringLiteral("Grand Livre Clients"), false },
        { QStringLiteral("Edition du Grand-Livre Fournisseurs"), QStringLiteral("GDLIVRE"), 71, QStringLiteral("Grand Livre Fournisseurs"), false },
        { QStringLiteral("Edition du Grand-Livre Tiers"), QStringLiteral("GDLIVRE"), 72, QStringLiteral("Grand Livre Tiers"), false },
        { QStringLiteral("Edition du Grand-Livre Général"), QStringLiteral("GDLIVREGEN"), 73, QStringLiteral("Grand Livre Général"), false },
        { QStringLiteral("Edition du Grand-Livre Global"), QStringLiteral("GDLIVRE"), 74, QStringLiteral("Grand Livre Global"), false },
        { QStringLiteral("Edition du Livre de Banque"), QStringLiteral("GDLIVRE"), 52, QStringLiteral("Livre de Banque"), false },
        { QStringLiteral("Edition du Grand Livre historique"), QStringLiteral("GDLIVREHIS"), 75, QStringLiteral("Grand Livre Historique"), true },
    } };

    int variante(int typeEdition)
    {
        // A type outside the table falls back to row 0, the clients' ledger, so the array is not
        // read past its ends: 6 stays 6, while 7 and -1 give 0.
        return typeEdition >= 0 && typeEdition < int(Variantes.size()) ? typeEdition : 0;
    }

    bool banque(const CriteresGrandLivre& c)
    {
        // Compared after the fallback of variante, so an unknown type counts as the clients'
        // ledger and not as the bank book.
        return variante(c.typeEdition) == int(VarianteGrandLivre::Banque);
    }

    // The two days of the period after the fields are put in order (a period typed backwards is
    // swapped, as the condition on the date swaps it).
    void ordonne(CriteresGrandLivre& c)
    {
        (void)core::FiltreDate(&c.du, &c.au, QStringLiteral("x"), QStringLiteral("x"));
    }

    vb::Variant jour(const core::ChampPeriode& champ)
    {
        // A blank field, or a text that does not read as a date, gives an empty Variant. Callers
        // test it with EstVide and leave that bound out of their conditions.
        if (champ.texte.trimmed().isEmpty()) return {};
        const vb::Variant d = core::DateSiecle(vb::Variant(champ.texte));
        if (core::EstVide(d) || !vb::IsDate(d)) return {};
        return vb::Variant(vb::CDate(d));
    }

    // The conditions every part of a ledger query shares: states, carry-forward, period, accounts,
    // further filter. `lettrage` adds the lettering (or pointing) test of the boxes.
    std::optional<QStringList> conditionsCommunes(
        CriteresGrandLivre& c, bool lettrage, bool nouvelle, QString* erreur)
    {
        const QString L = TableLignes(c.typeEdition), H = TableEntetes(c.typeEdition);
        QStringList conditions;
        // c is a reference, so a period typed backwards is also put in order in the caller's
        // criteria. The callers in this unit pass their own copy, which leaves the user's criteria
        // as typed.
        const QString periode = core::FiltreDate(&c.du, &c.au, L, QStringLiteral("Date"));
        const vb::Variant premier = PremierJour(c), dernier = DernierJour(c);
        // The test is needed when exactly one of the two boxes is ticked. With both ticked or both
        // clear, lettered and unlettered lines are taken together.
        if (lettrage && c.lettrees != c.nonLettrees) {
            const QString car = banque(c) ? QStringLiteral("CarRap") : QStringLiteral("CarLett");
            const QString date = banque(c) ? QStringLiteral("DateRap") : QStringLiteral("DateLett");
            // The older query of the bank book looks at the pointing mark alone, without its date.
            // The current query sends the bank book through the dated tests below, with CarRap and
            // DateRap in place of the lettering fields.
            if (!nouvelle && banque(c)) {
                conditions << L + u'.' + car + (c.lettrees ? QStringLiteral(" <> \"\" ") : QStringLiteral(" = \"\" "));
            } else if (c.lettrees) {
                // Lettered means lettered by the end of the period. With a last day of 31/12/2023,
                // a line lettered on 15/01/2024 is left out, and so is a marked line whose
                // lettering date is Null, since a comparison with Null does not hold.
                QString t = L + u'.' + car + QStringLiteral(" <> \"\"");
                if (!core::EstVide(dernier)) t += QStringLiteral(" AND ") + L + u'.' + date + QStringLiteral(" <= ") + DateJet(dernier);
                conditions << t;
            } else if (nouvelle) {
                // A line lettered outside the period counts as not lettered.
                QStringList hors;
                // For a period from 01/01/2024 to 31/12/2024, a line lettered on 10/01/2025 or on
                // 20/12/2023 is still listed as open. A missing bound drops its half of the test;
                // with neither bound, just the lines without a mark remain.
                if (!core::EstVide(dernier)) hors << L + u'.' + date + QStringLiteral(" > ") + DateJet(dernier);
                if (!core::EstVide(premier)) hors << L + u'.' + date + QStringLiteral(" < ") + DateJet(premier);
                QString t = QStringLiteral("(") + L + u'.' + car + QStringLiteral(" = \"\"");
                if (!hors.isEmpty())
                    t += QStringLiteral(" OR ( ") + L + u'.' + car + QStringLiteral(" <> '' AND ( ")
                        + hors.join(QStringLiteral(" OR ")) + QStringLiteral(" ))");
                conditions << t + QStringLiteral(") ");
            } else {
                // The older query reopens a line lettered after the last day, but not one lettered
                // before the first. The parentheses keep the OR from spilling over the conditions
                // joined to it by AND.
                QString t = QStringLiteral("(") + L + u'.' + car + QStringLiteral(" = \"\"");
                if (!core::EstVide(dernier)) t += QStringLiteral(" OR ") + L + u'.' + date + QStringLiteral(" > ") + DateJet(dernier);
                conditions << t + QStringLiteral(")");
            }
        }
        conditions << ConditionEtats(L, H, c.valides, c.brouillards, c.simulations);
        if (!c.reports) conditions << L + QStringLiteral(".flReport <= 0 ");
        conditions << periode;
        // A criterion that gives no condition ends the whole build with nullopt. Going on without
        // it would widen the ledger to accounts the user did not ask for.
        const std::optional<QString> comptes = ConditionCritere(c.comptes, L, QStringLiteral("Compte"), 9, erreur);
        if (!comptes) return std::nullopt;
        // Accounts asked for by the user replace the variant's own range instead of narrowing it,
        // so a clients' ledger asked for account 512000 looks for that account. The range serves
        // when the field yields no condition, and the history ledger takes none.
        if (!comptes->isEmpty())
            conditions << *comptes;
        else if (!DescriptionVariante(c.typeEdition).historique)
            conditions << PlageComptes(c.typeEdition, L);
        const std::optional<QString> filtre = ConditionFiltre(c.filtre, erreur);
        if (!filtre) return std::nullopt;
        conditions << *filtre;
        return conditions;
    }

    QString avecWhere(const QString& conditions)
    {
        // An empty condition must give no WHERE at all, as a bare keyword would be a syntax error.
        return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions;
    }

    // The source of the current queries, completed with the tables the further filter names. A
    // line whose account is missing from the chart (deleted, or not created yet by an import)
    // still prints, so that the ledger's total is the journals' total; only the detail with the
    // voucher states keeps the lines of the chart's accounts.
    QString source(const CriteresGrandLivre& c, bool etats = false)
    {
        // Jet wants chained joins nested in parentheses, hence the opening ones before the first
        // table. The form with states does not join Journaux, so a condition naming that table
        // depends on SqlEdition adding it.
        const QString L = TableLignes(c.typeEdition), H = TableEntetes(c.typeEdition);
        QString from;
        if (etats)
            from = QStringLiteral("(") + L + QStringLiteral(" INNER JOIN PlanCp ON PlanCp.Compte = ") + L
                + QStringLiteral(".Compte) INNER JOIN ") + H + QStringLiteral(" ON ") + L
                + QStringLiteral(".Piece = ") + H + QStringLiteral(".Piece");
        else
            from = QStringLiteral("((") + L + QStringLiteral(" INNER JOIN ") + H + QStringLiteral(" ON ") + L
                + QStringLiteral(".Piece = ") + H + QStringLiteral(".Piece ) LEFT JOIN PlanCp ON ") + L
                + QStringLiteral(".Compte = PlanCp.Compte ) LEFT JOIN Journaux ON Journaux.Code = ") + L
                + QStringLiteral(".Journal");
        if (!c.filtre.trimmed().isEmpty()) editions::SqlEdition(c.filtre, from);
        return from;
    }

    // The condition of a collective's roots: per group, the roots taken or'ed, the roots
    // excluded and'ed; the groups or'ed. "" when the collective has no root.
    QString conditionRacines(const QString& racines, const QString& L)
    {
        // A group taking 411 and 416 but excluding 4119 gives ((Compte LIKE 411* OR Compte LIKE
        // 416*) AND Compte NOT LIKE 4119*), with the table name before the field. A group made of
        // exclusions alone takes the accounts outside them.
        QStringList groupes;
        for (const QString& groupe : accounts::DecoupeRacines(racines)) {
            QStringList prises, exclues;
            int position = 0;
            for (;;) {
                bool exclue = false;
                // LitRacine moves position forward and sets exclue for the root it returns. A
                // blank root marks the end of the group and is what ends this endless loop.
                const QString r = accounts::LitRacine(groupe, position, exclue);
                if (r.trimmed().isEmpty()) break;
                // The star is added after motifLitteral has treated the root, so it stays a Jet
                // wildcard and matches whatever follows the root.
                const QString motif = jetsql::sqlTexte(jetsql::motifLitteral(r.trimmed()) + u'*');
                if (exclue)
                    exclues << L + QStringLiteral(".Compte NOT LIKE ") + motif;
                else
                    prises << L + QStringLiteral(".Compte LIKE ") + motif;
            }
            QStringList g;
            if (!prises.isEmpty()) g << QStringLiteral("(") + prises.join(QStringLiteral(" OR ")) + QStringLiteral(")");
            g << exclues;
            if (!g.isEmpty()) groupes << QStringLiteral("(") + g.join(QStringLiteral(" AND ")) + QStringLiteral(")");
        }
        return groupes.isEmpty() ? QString() : QStringLiteral("(") + groupes.join(QStringLiteral(" OR ")) + QStringLiteral(")");
    }

    // Name and roots of a collective account, as needed to print its block and to choose its
    // lines.
    struct Collectif
    {
        QString libelle;
        QString racines;
    };
    Collectif litCollectif(const QString& code)
    {
        // These defaults stand when the code is not in Collectifs; a blank name also keeps the
        // default label. Empty roots then add no condition, so the block sums the lines that the
        // ledger's common conditions select.
        Collectif c { QStringLiteral("Collectif par défaut"), QString() };
        dao::QueryDef q = core::base().DbDossier.CreateQueryDef(
            QString(), QStringLiteral("PARAMETERS pCode Text; SELECT Nom, Racines FROM Collectifs WHERE Code = pCode"));
        q.setParameter(QStringLiteral("pCode"), vb::Variant(code));
        dao::Recordset rs = q.OpenRecordset(dao::dbOpenSnapshot);
        if (!rs.Eof()) {
            const QString nom = vb::CStr(rs(QStringLiteral("Nom")).Value());
            if (!nom.trimmed().isEmpty()) c.libelle = nom;
            c.racines = core::EstVide(rs(QStringLiteral("Racines")).Value()) ? QString() : vb::CStr(rs(QStringLiteral("Racines")).Value());
        }
        rs.Close();
        return c;
    }

    QString montants(const QString& L)
    {
        // Jet lets a column use the aliases of its neighbours, so Solde is taken from the two
        // sums: 150 debit and 40 credit give 110. The constant Numero fills the place that the
        // detail rows give to their line number, as the parts of a UNION must have the same
        // columns.
        return QStringLiteral("Sum(%1) as Débit, Sum(%2) as Crédit, ([Débit] - [Crédit]) as Solde, 0 as Numero")
            .arg(core::SqlDebitSigne(L), core::SqlCreditSigne(L));
    }

} // namespace

const DescriptionGrandLivre& DescriptionVariante(int typeEdition)
{
    return Variantes[std::size_t(variante(typeEdition))];
}

QString PlageComptes(int typeEdition, const QString& table, bool planComptable)
{
    // The chart of accounts can be tested in place of the lines, for a caller that lists accounts
    // and has no entries table in its query.
    const QString t = planComptable ? QStringLiteral("PlanCp") : table;
    // The bounds are texts, so '41ZZZZZZZ' takes in nine-character accounts beginning with 41,
    // letters included. Third parties run from 40 to the end of 41, the two ranges being
    // neighbours. The general, global and history ledgers reach the default and get no range.
    switch (VarianteGrandLivre(variante(typeEdition))) {
    case VarianteGrandLivre::Clients:
        return QStringLiteral("(") + t + QStringLiteral(".compte BetWeen '41' AND '41ZZZZZZZ')");
    case VarianteGrandLivre::Fournisseurs:
        return QStringLiteral(" (") + t + QStringLiteral(".compte BetWeen '40' AND '40ZZZZZZZ') ");
    case VarianteGrandLivre::Tiers:
        return QStringLiteral("(") + t + QStringLiteral(".compte BetWeen '40' AND '41ZZZZZZZ')");
    case VarianteGrandLivre::Banque:
        return QStringLiteral("(") + t + QStringLiteral(".compte Like '5*' )");
    default:
        return {};
    }
}

QString TableLignes(int typeEdition)
{
    // Must pick the same side as TableEntetes: lines and headers are joined on Piece, and current
    // lines would not belong with history headers.
    return DescriptionVariante(typeEdition).historique ? QStringLiteral("HEcritures") : QStringLiteral("Ecritures");
}

QString TableEntetes(int typeEdition)
{
    return DescriptionVariante(typeEdition).historique ? QStringLiteral("HEcrEnt") : QStringLiteral("EcrEnt");
}

vb::Variant PremierJour(const CriteresGrandLivre& c)
{
    // The ordering is done on a copy because it rewrites the period fields. A period typed from
    // 31/12/2024 to 01/01/2024 thus gives 01/01/2024 here and 31/12/2024 in DernierJour.
    CriteresGrandLivre o = c;
    ordonne(o);
    return jour(o.du);
}

vb::Variant DernierJour(const CriteresGrandLivre& c)
{
    CriteresGrandLivre o = c;
    ordonne(o);
    return jour(o.au);
}

std::optional<QString> CreeRequete(CriteresGrandLivre c, QString* erreur)
{
    const QString L = TableLignes(c.typeEdition);
    // The older form of the query: it tests lettering its own way and, through its INNER JOIN on
    // PlanCp, drops lines whose account is missing from the chart, which the current query without
    // states keeps.
    const std::optional<QStringList> conditions = conditionsCommunes(c, true, false, erreur);
    if (!conditions) return std::nullopt;
    QString from = L + QStringLiteral(" INNER JOIN PlanCp ON ") + L + QStringLiteral(".Compte = PlanCP.Compte ");
    if (!c.filtre.trimmed().isEmpty()) editions::SqlEdition(c.filtre, from);
    // Classement D sorts by account name, any other value by account number. Sens is negated so
    // that its higher values come first within a day and journal.
    const QString ordre = (c.classement == QLatin1String("D") ? QStringLiteral(" ORDER BY PlanCP.Nom ,  ")
                                                                : QStringLiteral(" ORDER BY PlanCP.Compte, "))
        + L + QStringLiteral(".Date ,") + L + QStringLiteral(".journal,-(") + L + QStringLiteral(".Sens) ; ");
    const QString select = DescriptionVariante(c.typeEdition).historique ? QStringLiteral("Select HEcritures.* From ")
                                                                           : QStringLiteral("Select Ecritures.* , PlanCp.Nom From  ");
    return select + u' ' + from + u' ' + avecWhere(Conjonction(*conditions)) + ordre;
}

std::optional<QString> GetNewRequete(CriteresGrandLivre c, const OptionsNouvelleRequete& o, QString* erreur)
{
    const QString L = TableLignes(c.typeEdition), H = TableEntetes(c.typeEdition);
    // Assembles up to three SELECTs: the collective's total, the lines one by one, and the
    // cumulated accounts. UNION ALL matches columns by position, so a column added to one part
    // must be added to the others at the same place.
    const std::optional<QStringList> communes = conditionsCommunes(c, true, true, erreur);
    if (!communes) return std::nullopt;
    const QString where = Conjonction(*communes);
    const QString from = QStringLiteral(" FROM ") + source(c, o.etats) + u' ';
    // Turns the header's numeric state into the letter to print: S, B or V, and an empty text for
    // another value. The header table is joined by both forms of source, so %1 can be resolved.
    const QString etat = o.etats
        ? QStringLiteral(
            ", IIF(%1.Etat = %2 , 'S',IIF(%1.Etat = %3 , 'B',IIF(%1.Etat = %4 , 'V', ''))) AS Etat")
              .arg(H)
              .arg(entry::EtatSimulation)
              .arg(entry::EtatBrouillard)
              .arg(entry::EtatValide)
        : QString();
    // The collective and cumulated rows mix lines of several states, so they carry an empty Etat
    // that keeps their columns level with the detail's.
    const QString etatVide = o.etats ? QStringLiteral(", '' AS Etat") : QString();
    QStringList parties;

    // The collective's block comes first (Ordre 0).
    if (!c.collectif.trimmed().isEmpty()) {
        const Collectif col = litCollectif(c.collectif.trimmed());
        const QString racines = conditionRacines(col.racines, L);
        // Summed without a GROUP BY, the collective makes a single row. Its code takes the place
        // of the account and Ordre 0 puts it ahead of the other rows, which have 1.
        parties << QStringLiteral("SELECT 0 as Ordre, Null as DateTri, ")
                + jetsql::sqlTexte(c.collectif.trimmed())
                + QStringLiteral(
                    " as Compte, '' as Nom, Null as DateEcriture, '' as Reference, '' as Journal, ")
                + jetsql::sqlTexte(col.libelle) + QStringLiteral(" as Libellé, ") + montants(L) + etatVide
                + from + avecWhere(Conjonction({ where, racines }));
    }

    // DateTri serves the sort and DateEcriture the printing. They hold the same day here, but in
    // the cumulated part the first is a real date and the second a month text or Null.
    const QString detail = QStringLiteral("SELECT 1 as Ordre, ") + L + QStringLiteral(".Date as DateTri, ")
        + L + QStringLiteral(".Compte as Compte, PlanCp.Nom as Nom, CDate(") + L
        + QStringLiteral(".Date) as DateEcriture, ") + L + QStringLiteral(".Reference as Reference, ") + L
        + QStringLiteral(".Journal as Journal, ") + L + QStringLiteral(".LibManu as Libellé, ")
        + core::SqlDebitSigne(L) + QStringLiteral(" as Débit, ") + core::SqlCreditSigne(L)
        + QStringLiteral(" as Crédit, ([Débit] - [Crédit]) as Solde, ") + L
        + QStringLiteral(".Numero as Numero") + etat;
    if (!c.cumules) {
        // Without the cumulation box, the chart's FLCCum flag is ignored and the lines print one
        // by one for accounts of either kind.
        parties << detail + from + avecWhere(where);
    } else {
        // An account missing from the chart is not cumulated: its lines print one by one.
        parties << detail + from
                + avecWhere(Conjonction({ where, QStringLiteral("Nz(PlanCp.FLCCum, 0) = 0 ") }));
        const QString mois = QStringLiteral("Format(") + L + QStringLiteral(".Date, 'MM/YYYY')");
        QString libelle, journal, groupe, date;
        // For account 411000 in journal VE and March 2024, the labels are 'Cumul 411000 Mois :
        // 03/2024' by month, 'Cumul 411000 J. VE Mois : 03/2024' by journal, and 'Cumul 411000'
        // for the period. The grouping follows: account and month; account, journal and month;
        // account alone.
        switch (o.cumul) {
        case CumulComptes::Mensuel:
            libelle = QStringLiteral("'Cumul ' & ") + L + QStringLiteral(".Compte & ' Mois : ' & ") + mois;
            journal = QStringLiteral("''");
            groupe = QStringLiteral(", ") + mois;
            date = mois;
            break;
        case CumulComptes::Journal:
            libelle = QStringLiteral("'Cumul ' & ") + L + QStringLiteral(".Compte & ' J. ' & ") + L
                + QStringLiteral(".Journal & ' Mois : ' & ") + mois;
            journal = L + QStringLiteral(".Journal");
            groupe = QStringLiteral(", ") + L + QStringLiteral(".Journal, ") + mois;
            date = mois;
            break;
        case CumulComptes::Periode:
            libelle = QStringLiteral("'Cumul ' & ") + L + QStringLiteral(".Compte");
            journal = QStringLiteral("''");
            date = QStringLiteral("Null");
            break;
        }
        // The month ("MM/YYYY") is printed; the rows keep their months in date order across years.
        const QString tri = o.cumul == CumulComptes::Periode
            ? QStringLiteral("Null")
            : QStringLiteral("Min(") + L + QStringLiteral(".Date)");
        // Columns that are neither sums nor constants must be repeated in the GROUP BY, or Jet
        // refuses the query; a change to libelle, journal or date may therefore call for one in
        // groupe. As text, 03/2024 would sort before 12/2023, hence the smallest date of the group
        // as sort key.
        parties << QStringLiteral("SELECT 1 as Ordre, ") + tri + QStringLiteral(" as DateTri, ") + L
                + QStringLiteral(".Compte as Compte, PlanCp.Nom as Nom, ") + date
                + QStringLiteral(" as DateEcriture, '' as Reference, ") + journal
                + QStringLiteral(" as Journal, ") + libelle + QStringLiteral(" as Libellé, ") + montants(L)
                + etatVide + from
                + avecWhere(Conjonction({ where, QStringLiteral("Nz(PlanCp.FLCCum, 0) <> 0 ") }))
                + QStringLiteral(" GROUP BY ") + L + QStringLiteral(".Compte, PlanCp.Nom") + groupe;
    }
    // The parts are ordered together, by the names of the rows they give.
    const QString ordre = (c.classement == QLatin1String("D")
                                  ? QStringLiteral(" ORDER BY G.Ordre, G.Nom, G.Compte, G.DateTri, G.Journal")
                                  : QStringLiteral(" ORDER BY G.Ordre, G.Compte, G.DateTri, G.Journal"))
        + (o.triReference ? QStringLiteral(", G.Reference, G.Numero ") : QStringLiteral(", G.Numero "));
    // UNION ALL keeps identical rows, where a plain UNION would merge two equal entries and
    // falsify the totals. The order is left off when the caller has no use for it.
    return QStringLiteral("SELECT G.* FROM (") + parties.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") AS G")
        + (o.sansTri ? QString() : ordre);
}

vb::Variant DebutExercice(const vb::Variant& jourPeriode)
{
    // Looks up the fiscal year that contains the day: with a year from 01/01/2024 to 31/12/2024,
    // 15/03/2024 gives 01/01/2024. No day, or no year around it, gives an empty Variant, which
    // callers take as nothing to bring forward.
    if (core::EstVide(jourPeriode)) return {};
    const vb::Variant d = core::ValeurRequete(QStringLiteral("SELECT DateDeb From Exercices Where ") + DateJet(jourPeriode)
        + QStringLiteral(" Between DateDeb and DateFin"));
    return core::EstVide(d) ? vb::Variant() : vb::Variant(vb::CDate(d));
}

std::optional<QString> RequeteSoldesOuverture(CriteresGrandLivre c, QString* erreur)
{
    const vb::Variant premier = PremierJour(c);
    const vb::Variant debut = DebutExercice(premier);
    // An empty string means that there is no opening balance to read, unlike nullopt, which means
    // that a criterion failed. A period starting on the year's first day falls here too, having no
    // earlier days in its year.
    if (core::EstVide(debut) || vb::CDate(premier) <= vb::CDate(debut)) return QString();
    // The lines of the fiscal year before the period, with the lines' account, state and filter
    // conditions; the carry-forward lines always count, being the opening itself.
    CriteresGrandLivre o = c;
    // The period is shifted by rewriting the text fields, since the conditions are built from
    // them.
    o.reports = true;
    o.du.texte = vb::Format(debut, QStringLiteral("dd/mm/yyyy"));
    // The day before the period closes the range: for a ledger from 01/04/2024, in a year begun on
    // 01/01/2024, the lines from 01/01 to 31/03 are summed.
    o.au.texte = vb::Format(vb::Variant(vb::DateVB(vb::CDate(premier).serie - 1)), QStringLiteral("dd/mm/yyyy"));
    // Lettering is left out of the test, so an opening balance counts lettered and unlettered
    // lines whichever box is ticked.
    const std::optional<QStringList> conditions = conditionsCommunes(o, false, true, erreur);
    if (!conditions) return std::nullopt;
    const QString L = TableLignes(c.typeEdition);
    QString sql = QStringLiteral("SELECT ") + L + QStringLiteral(".Compte as Compte, Sum(") + core::SqlMontantSigne(L)
        + QStringLiteral(") as Solde FROM ") + source(o) + avecWhere(Conjonction(*conditions)) + QStringLiteral(" GROUP BY ")
        + L + QStringLiteral(".Compte");
    if (!c.collectif.trimmed().isEmpty()) {
        const QString racines = conditionRacines(litCollectif(c.collectif.trimmed()).racines, L);
        // Grouping on a constant gives one row for the collective, but none when no line matches;
        // a sum without GROUP BY would give a row holding Null. The collective's code stands as
        // the account, so its balance is later found like an account's.
        sql += QStringLiteral(" UNION ALL SELECT ") + jetsql::sqlTexte(c.collectif.trimmed()) + QStringLiteral(" as Compte, Sum(")
            + core::SqlMontantSigne(L) + QStringLiteral(") as Solde FROM ") + source(o)
            + avecWhere(Conjonction({ Conjonction(*conditions), racines })) + QStringLiteral(" GROUP BY 'DepartCollect'");
    }
    // The outer SELECT sorts both parts together. Prepare reads these columns by position, the
    // account first and the balance second, so their order must stay.
    return QStringLiteral("SELECT S.Compte, S.Solde FROM (") + sql + QStringLiteral(") AS S ORDER BY S.Compte");
}

vb::Currency SoldeOuvertureCompte(const CriteresGrandLivre& c, const QString& compte)
{
    const vb::Variant premier = PremierJour(c);
    const vb::Variant debut = DebutExercice(premier);
    // Zero is returned both when nothing is to be brought forward and when a criterion fails, as
    // no message is asked for here. The period and conditions repeat those of
    // RequeteSoldesOuverture; a change in one must be made in the other, or the two balances would
    // differ.
    if (core::EstVide(debut) || vb::CDate(premier) <= vb::CDate(debut)) return {};
    // The conditions of the balances brought forward (states, accounts, filter), the account as
    // a parameter.
    CriteresGrandLivre o = c;
    o.reports = true;
    o.du.texte = vb::Format(debut, QStringLiteral("dd/mm/yyyy"));
    o.au.texte = vb::Format(vb::Variant(vb::DateVB(vb::CDate(premier).serie - 1)), QStringLiteral("dd/mm/yyyy"));
    std::optional<QStringList> conditions = conditionsCommunes(o, false, true, nullptr);
    if (!conditions) return {};
    const QString L = TableLignes(c.typeEdition);
    // Added to the user's account conditions and not in their place: an account outside them gets
    // a zero balance.
    conditions->append(L + QStringLiteral(".Compte = pCompte"));
    dao::QueryDef q = core::base().DbDossier.CreateQueryDef(QString(),
        QStringLiteral("PARAMETERS pCompte Text; SELECT SUM(") + core::SqlMontantSigne(L) + QStringLiteral(") as Solde FROM ")
            + source(o) + QStringLiteral(" WHERE ") + Conjonction(*conditions));
    q.setParameter(QStringLiteral("pCompte"), vb::Variant(compte));
    dao::Recordset rs = q.OpenRecordset(dao::dbOpenSnapshot);
    // A SUM without GROUP BY gives a row even when no line matches, and its value is then Null, so
    // testing for the end of the recordset is not enough.
    const vb::Variant s = rs.Eof() ? vb::Variant() : rs(QStringLiteral("Solde")).Value();
    rs.Close();
    return core::EstVide(s) || vb::IsNull(s) ? vb::Currency() : vb::CCur(s);
}

// ---------------------------------------------------------------- the owner of the job

void GrandLivre::Totaux::ajoute(vb::Currency d, vb::Currency c)
{
    // Sums the raw values, which share one scale, so no rounding or passage through floating point
    // comes in.
    debit = vb::Currency::fromRaw(debit.raw() + d.raw());
    credit = vb::Currency::fromRaw(credit.raw() + c.raw());
}

void GrandLivre::Totaux::retire(vb::Currency d, vb::Currency c)
{
    // The reverse of ajoute: given the amounts that were added, it brings the totals back to where
    // they were.
    debit = vb::Currency::fromRaw(debit.raw() - d.raw());
    credit = vb::Currency::fromRaw(credit.raw() - c.raw());
}

GrandLivre::GrandLivre(CriteresGrandLivre criteres)
    : m_criteres(std::move(criteres))
{
}

vb::Currency GrandLivre::GetReport(const QString& compte) const
{
    // The balances were loaded by Prepare; an account without one reads as zero. The collective's
    // balance is found under its own code.
    if (!m_reportsApplicables || m_soldes.isEmpty()) return {};
    return m_soldes.value(compte);
}

bool GrandLivre::compteCumule(const QString& compte)
{
    if (!m_criteres.cumules) return false;
    // The answer is kept by account until the next Prepare, so the chart is queried once per
    // account and not once per line.
    auto it = m_cumules.constFind(compte);
    if (it != m_cumules.constEnd()) return *it;
    dao::QueryDef q = core::base().DbDossier.CreateQueryDef(
        QString(), QStringLiteral("PARAMETERS pCompte Text; SELECT FlCCum FROM PlanCp WHERE Compte = pCompte"));
    q.setParameter(QStringLiteral("pCompte"), vb::Variant(compte));
    dao::Recordset rs = q.OpenRecordset(dao::dbOpenSnapshot);
    // An account missing from the chart is not cumulated, in keeping with the current query, whose
    // Nz treats its flag as 0.
    const bool cumule = !rs.Eof() && vb::CBool(rs(0).Value());
    rs.Close();
    m_cumules.insert(compte, cumule);
    return cumule;
}

QString GrandLivre::requeteNouvelle(const QList<vb::Variant>& args)
{
    OptionsNouvelleRequete o;
    // The words may come in any order and case, with or without their accents. Unknown ones are
    // passed over, and when several kinds of cumulation are given, the last one wins.
    for (const vb::Variant& a : args) {
        const QString mot = vb::CStr(a).trimmed().toUpper();
        if (mot == QLatin1String("JOURNAL"))
            o.cumul = CumulComptes::Journal;
        else if (mot == QLatin1String("PERIODE") || mot == QLatin1String("PÉRIODE"))
            o.cumul = CumulComptes::Periode;
        else if (mot == QLatin1String("ETAT") || mot == QLatin1String("ÉTAT"))
            o.etats = true;
        else if (mot == QLatin1String("REFERENCE") || mot == QLatin1String("RÉFÉRENCE"))
            o.triReference = true;
    }
    // Remembered because the edition can ask later, with TRIPARREFERENCE, which order the query
    // was given.
    m_triReference = o.triReference;
    return GetNewRequete(m_criteres, o).value_or(QString());
}

vb::Variant GrandLivre::Proprietaire(const QString& verbe, QList<vb::Variant>& args)
{
    // The single entry point for the edition: the verb, in any case, chooses the answer and args
    // are read by position. Verbs that just change the state return an empty Variant.
    const QString v = verbe.trimmed().toUpper();
    // An argument that is absent or empty reads as an empty text here and as zero in montant, so a
    // verb can be sent with fewer arguments.
    auto texte = [&args](int i) { return i < args.size() && !core::EstVide(args.at(i)) ? vb::CStr(args.at(i)) : QString(); };
    auto montant = [&args](int i) {
        return i < args.size() && !core::EstVide(args.at(i)) && !vb::IsNull(args.at(i)) ? vb::CCur(args.at(i)) : vb::Currency();
    };
    // The three query verbs have no way to report a failed criterion and return an empty text in
    // that case; the message itself comes from Prepare.
    if (v == QLatin1String("INITSQL")) return vb::Variant(requeteNouvelle(args));
    if (v == QLatin1String("MYSQL")) return vb::Variant(CreeRequete(m_criteres).value_or(QString()));
    if (v == QLatin1String("INITSQL2")) return vb::Variant(RequeteSoldesOuverture(m_criteres).value_or(QString()));
    if (v == QLatin1String("GETREPORT")) return vb::Variant(GetReport(texte(0)));
    if (v == QLatin1String("ESTOK")) {
        // The current queries select the lines printed; the older ones give every line, and the
        // lines of an account printed as cumulated are then left to the totals.
        const QString compte = texte(1);
        // A line is held back when the first argument is not zero and its account is cumulated. A
        // zero flag or a blank account lets it print.
        return vb::Variant(compte.isEmpty() || vb::CLng(args.value(0)) == 0 || !compteCumule(compte));
    }
    if (v == QLatin1String("FLAGCUMUL")) return vb::Variant(compteCumule(texte(0)));
    // One line feeds the account, month and general totals at once. The collective has its own
    // verb, as its block sums lines that the detail also counts, and adding both to the general
    // total would count them twice.
    if (v == QLatin1String("CUMULTOTAUX")) {
        m_totCompte.ajoute(montant(0), montant(1));
        m_totMois.ajoute(montant(0), montant(1));
        m_totGeneral.ajoute(montant(0), montant(1));
        return {};
    }
    if (v == QLatin1String("CUMULCOLLECTIF")) {
        m_totCollectif.ajoute(montant(0), montant(1));
        return {};
    }
    // Undoes CUMULTOTAUX for one line, on the same three totals; the collective's stays as it is.
    if (v == QLatin1String("SOUSTRAITLIGNE")) {
        m_totCompte.retire(montant(0), montant(1));
        m_totMois.retire(montant(0), montant(1));
        m_totGeneral.retire(montant(0), montant(1));
        return {};
    }
    if (v == QLatin1String("DATEENCOURS")) return vb::Variant(m_mois);
    if (v == QLatin1String("CHANGEDATE")) {
        const QString mois = core::EstVide(args.value(0)) || vb::IsNull(args.value(0)) ? QString()
                                                                                        : vb::Format(args.value(0), QStringLiteral("mm/yyyy"));
        // Compared before the new month is stored, so asking also moves the state: 31/01/2024
        // followed by 01/02/2024 answers true, and a second question for the same month answers
        // false. After Prepare the stored month is empty, so the first dated line is a change.
        const bool change = mois != m_mois;
        m_mois = mois;
        return vb::Variant(change);
    }
    if (v == QLatin1String("COMPTEENCOURS")) return vb::Variant(m_compte);
    if (v == QLatin1String("CHANGECOMPTE")) {
        // Works as CHANGEDATE does: the new account replaces the old one, and a repeated question
        // answers false. COMPTEENCOURS reads the stored account without changing it, so it must be
        // asked before this verb to get the previous one.
        const bool change = texte(0) != m_compte;
        m_compte = texte(0);
        return vb::Variant(change);
    }
    // Without DEBIT or CREDIT as its argument, the answer is the balance, debit less credit: 500
    // and 620 give -120.
    auto total = [&](const Totaux& t) {
        const QString quoi = texte(0).trimmed().toUpper();
        if (quoi == QLatin1String("DEBIT") || quoi == QLatin1String("DÉBIT")) return vb::Variant(t.debit);
        if (quoi == QLatin1String("CREDIT") || quoi == QLatin1String("CRÉDIT")) return vb::Variant(t.credit);
        return vb::Variant(vb::Currency::fromRaw(t.debit.raw() - t.credit.raw()));
    };
    if (v == QLatin1String("TOTALCPT")) return total(m_totCompte);
    if (v == QLatin1String("TOTALMOIS")) return total(m_totMois);
    if (v == QLatin1String("TOTALCOLLECTIF")) return total(m_totCollectif);
    if (v == QLatin1String("TOTALGENERAL")) return total(m_totGeneral);
    // Clears the account's totals and leaves the others running. The account's total must be read
    // before this verb is sent.
    if (v == QLatin1String("RAZCPT")) {
        m_totCompte = {};
        return vb::Variant(QStringLiteral("FinCmpt"));
    }
    if (v == QLatin1String("RAZMOIS")) {
        m_totMois = {};
        return vb::Variant(QStringLiteral("FinMois"));
    }
    if (v == QLatin1String("RAZCOLLECTIF")) {
        m_totCollectif = {};
        return {};
    }
    // The code alone does not settle it: the second argument must also be 0, the Ordre that the
    // query gives the collective's row, while account rows have 1.
    if (v == QLatin1String("ESTCOLLECTIF"))
        return vb::Variant(!m_criteres.collectif.trimmed().isEmpty() && texte(0) == m_criteres.collectif.trimmed()
            && vb::CLng(args.value(1)) == 0);
    if (v == QLatin1String("IMPRCOLLECTIF")) return vb::Variant(!m_criteres.collectif.trimmed().isEmpty());
    if (v == QLatin1String("FINCOLLECTIF")) {
        // Read before the reset on the next line, so this verb gives the collective's total once
        // and a second call finds zero.
        const vb::Variant t = total(m_totCollectif);
        m_totCollectif = {};
        return t;
    }
    if (v == QLatin1String("TRIPARREFERENCE")) return vb::Variant(m_triReference);
    // An unknown verb is no error: it answers with an empty Variant.
    return {};
}

bool GrandLivre::Prepare(QString* message)
{
    QString erreur;
    const std::optional<QString> requete = GetNewRequete(m_criteres, {}, &erreur);
    // The balances are not attempted once the main query has failed, so the message kept is that
    // of the first failure.
    std::optional<QString> soldes = requete ? RequeteSoldesOuverture(m_criteres, &erreur) : std::nullopt;
    if (!requete || !soldes) {
        if (message) *message = erreur;
        return false;
    }
    m_requete = *requete;
    const vb::Variant premier = PremierJour(m_criteres);
    const vb::Variant debutExercice = DebutExercice(premier);
    // Balances are brought forward when the ledger starts after its year's first day.
    m_reportsApplicables = !core::EstVide(debutExercice) && !core::EstVide(premier)
        && vb::CDate(premier) > vb::CDate(debutExercice);
    // Cleared before each run, so that printing twice from one object does not add the second
    // ledger to the totals of the first, nor reuse flags since changed in the chart.
    m_soldes.clear();
    m_cumules.clear();
    m_compte.clear();
    m_mois.clear();
    m_totCompte = m_totMois = m_totCollectif = m_totGeneral = {};
    dao::Database& db = core::base().DbDossier;
    if (!soldes->isEmpty()) {
        dao::Recordset rs = db.OpenRecordset(*soldes, dao::dbOpenSnapshot, dao::dbReadOnly);
        for (; !rs.Eof(); rs.MoveNext()) {
            const vb::Variant s = rs(1).Value();
            // A Null sum is not stored; GetReport then gives zero for that account, as for one
            // without any earlier line.
            if (!vb::IsNull(s)) m_soldes.insert(vb::CStr(rs(0).Value()), vb::CCur(s));
        }
        rs.Close();
    }
    // Whether there is any line, asked without the order: the sort of every line is the edition's.
    OptionsNouvelleRequete sansTri;
    sansTri.sansTri = true;
    // Should this second build fail, the full query already accepted above is used; it finds the
    // same rows, at the cost of the sort.
    dao::Recordset rs = db.OpenRecordset(GetNewRequete(m_criteres, sansTri).value_or(m_requete), dao::dbOpenSnapshot, dao::dbReadOnly);
    const bool vide = rs.Eof();
    rs.Close();
    if (vide) {
        if (message) *message = AucuneDonnee;
        return false;
    }
    return true;
}

bool GrandLivre::Imprime(int parametrage, const QString& sortie, const QString& code, const QString& fichierPdf)
{
    const DescriptionGrandLivre& d = DescriptionVariante(m_criteres.typeEdition);
    // Prepare is handed over as a callback, and a refusal ends the job before anything is sent to
    // the printing engine.
    if (!PrepareEdition([this](QString* m) { return Prepare(m); }, d.caption)) return false;
    // A code given by the caller replaces the variant's default layout code. The object passes
    // itself as the job's owner, so it must stay alive while the engine prints and sends its verbs
    // to Proprietaire.
    print::TravailImpression travail = TravailEdition({ code.isEmpty() ? d.code : code, d.titre, parametrage, sortie, fichierPdf,
                                                          m_criteres.dateEdition, { { QStringLiteral("Collectif"), m_criteres.collectif.trimmed() } } },
        this);
    return print::moteurImpression().ImprimeEdition(travail);
}

} // namespace statements
