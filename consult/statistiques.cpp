/*
 * Writes the SQL of the account statistics, of the accounts without recent movement and of the
 * margins by account root, with the small rules their editions need. RequeteStat turns the letter
 * of an account type into a class, compares the period with the start of the open years, and has
 * partie write one SELECT over the current tables, the archived ones or both. RequeteDernOpe reads
 * both sets of tables too, while RequeteMarges reads the current lines only, with a condition
 * prepared by ConditionMarges. The family totals are added up from rows already read. No state is
 * kept between calls, and running the queries is left to the caller.
 */
#include "consult/statistiques.h"

#include "accounts/pcg.h"
#include "core/montantsigne.h"
#include "core/periodes.h"
#include "core/valeurs.h"
#include "editions/criteres.h"
#include "entry/ecritures.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"

#include <algorithm>

namespace consult {

namespace {

    // What sets one edition apart from the others. `choix` separates its entries with ";" and
    // `sections` with "@"; titre and choix are read as UTF-8, code and sections as Latin-1.
    struct Genre
    {
        const char* code;
        const char* titre;
        int aide;
        const char* choix;
        const char* sections;
    };
    // The place of a row in the table is its edition type, so rows cannot be moved or inserted
    // without changing the types. Outside 0 to 3 the answer is null, and each caller supplies its
    // own default.
    const Genre* genre(int typeEdition)
    {
        static const Genre genres[] = {
            { "STATCA", "Statistiques Chiffre d'affaires par compte ", 119, "&Clients;&Fournisseurs;C&harges;&Produits", "STATS/GEN" },
            { "STATFAM", "Statistiques Chiffre d'affaires par famille ", 120, "&Clients;&Fournisseurs", "STATS/COMPFAM@STATS/GEN" },
            { "STATCOMP", "Statistiques Comparatives par compte ", 123, "&Clients;&Fournisseurs;C&harges;&Produits",
                "STATS/COMP@STATS/GEN" },
            { "STATCOMPF", "Statistiques Comparatives par famille ", 124, "&Clients;&Fournisseurs",
                "STATS/COMP@STATS/COMPFAM@STATS/GEN" },
        };
        return typeEdition >= 0 && typeEdition < 4 ? &genres[typeEdition] : nullptr;
    }

    // The date condition of a pair of dates on `colonne`, as the period fields would give it.
    QString conditionDates(const vb::Variant& debut, const vb::Variant& fin, const QString& table)
    {
        // An empty or null date gives a blank field, that is no bound on that side.
        const auto texte = [](const vb::Variant& d) {
            return d.isEmpty() || d.isNull() ? QString() : vb::Format(d, QStringLiteral("dd/mm/yyyy"));
        };
        core::ChampPeriode du { texte(debut), QStringLiteral("JMA") };
        core::ChampPeriode au { texte(fin), QStringLiteral("JMA") };
        return core::FiltreDate(&du, &au, table, QStringLiteral("Date"));
    }

    // A blank criterion is passed on as "Tout". The result may be empty, and callers test for that
    // before joining it with AND.
    QString critere(const QString& texte, const QString& champ)
    {
        editions::CritereSQLOptions o;
        o.longueur = 9;
        return editions::CritereSQL(texte.trimmed().isEmpty() ? QStringLiteral("Tout") : texte, QStringLiteral("PlanCp"), champ, o);
    }

    // False when either date is empty, so RequeteStat treats a period without end as reaching into
    // the open years.
    bool avant(const vb::Variant& a, const vb::Variant& b)
    {
        return !a.isEmpty() && !b.isEmpty() && vb::CDate(a).serie < vb::CDate(b).serie;
    }

    // One part of the statistic over the line table E and the header table H.
    QString partie(const CriteresStat& c, const ClasseComptes& k, const QString& E, const QString& H, const vb::Variant& du,
        const vb::Variant& au, const std::optional<QString>& famille, std::optional<int> periode)
    {
        // `famille` is an SQL expression placed in the text as it stands. It needs a class with a
        // family table, which means customers or suppliers; for the others tableFamille is empty
        // and the join could not be written.
        const QString S = QString::number(k.signe);
        const QString T = k.tableFamille;
        // The sign of the class is applied inside the sum. The HAVING clause below uses the same
        // expression, so the minimum is compared with the figure shown.
        const QString somme
            = QStringLiteral(" Sum(") + core::SqlMontantSigne(E) + QStringLiteral(" * ") + S + u')';
        QString t = famille ? QStringLiteral("SELECT ") + *famille + QStringLiteral(" As Famille, PlanCp.Compte, PlanCp.Nom, ")
                            : QStringLiteral("SELECT PlanCp.Compte, PlanCp.Nom, ");
        // The period number becomes a constant column, which tells the rows of the two compared
        // periods apart once they are put together.
        t += somme + (periode ? QStringLiteral(" as Solde, ") + QString::number(*periode) + QStringLiteral(" as Période")
                              : QStringLiteral(" as Solde"));
        t += QStringLiteral(" FROM ");
        // Inner joins: in a family statistic, an account whose CodeFam is not in the family table
        // is left out.
        if (famille)
            t += QStringLiteral(" ( ") + E + QStringLiteral(" INNER JOIN ( PlanCp INNER JOIN ") + T + QStringLiteral(" ON PlanCp.CodeFam = ")
                + T + QStringLiteral(".Code )  ON ") + E + QStringLiteral(".Compte = PlanCp.Compte ) ");
        else
            t += QStringLiteral(" ( ") + E + QStringLiteral(" INNER JOIN PlanCp ON ") + E + QStringLiteral(".Compte = PlanCp.Compte ) ");
        const QString etats = entry::FiltreEtat(H, c.validees, c.brouillard, c.simulation);
        // The header table is joined only when a condition on the voucher's state needs it;
        // `etats` names its columns and would fail without the join.
        if (!etats.isEmpty())
            t += QStringLiteral(" INNER JOIN ") + H + QStringLiteral(" ON ") + H + QStringLiteral(".Piece = ") + E + QStringLiteral(".Piece ");

        QStringList conditions;
        const QString dates = conditionDates(du, au, E);
        if (!dates.isEmpty()) conditions << dates;
        // Level 0 stands for no limit; any other level keeps the families of that level and above.
        if (famille && c.niveauFamille != 0) conditions << T + QStringLiteral(".Niveau >= ") + QString::number(c.niveauFamille);
        if (famille) {
            const QString f = critere(c.familles, QStringLiteral("CodeFam"));
            if (!f.isEmpty()) conditions << f;
        }
        conditions << E + QStringLiteral(".FlReport = 0 ");
        conditions << E + QStringLiteral(".Compte LIKE ") + jetsql::sqlTexte(k.motif);
        QString journaux = E + QStringLiteral(".Journal IN (SELECT Journaux.Code FROM Journaux");
        // "O" keeps the journals of type T alone, and prefTypeD is then not looked at. Otherwise
        // type T is left out, and type D as well when prefTypeD is "N". A line whose journal is
        // not in Journaux is dropped in all three cases.
        if (c.prefJournaux.trimmed().toUpper() == QLatin1String("O"))
            journaux += QStringLiteral(" WHERE Journaux.Type = 'T')");
        else if (c.prefTypeD.trimmed().toUpper() == QLatin1String("N"))
            journaux += QStringLiteral(" WHERE Journaux.Type <> 'T' AND Journaux.Type <> 'D')");
        else
            journaux += QStringLiteral(" WHERE Journaux.Type <> 'T')");
        conditions << journaux;
        if (!etats.isEmpty()) conditions << etats;
        const QString a = critere(c.comptes, QStringLiteral("Compte"));
        if (!a.isEmpty()) conditions << a;
        t += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));

        // The family expression is repeated because a selected column that is not an aggregate
        // must be in GROUP BY, and its alias does not serve there.
        t += famille ? QStringLiteral(" GROUP BY ") + *famille + QStringLiteral(", PlanCp.Compte, PlanCp.Nom ")
                     : QStringLiteral(" GROUP BY PlanCp.Compte, PlanCp.Nom ");
        const double minimum = core::ValDecimale(vb::Variant(c.montantMinimum));
        // Strictly greater: with a minimum of 100, a balance of exactly 100 is left out. A blank
        // or zero minimum writes no HAVING.
        if (minimum != 0) t += QStringLiteral(" HAVING") + somme + QStringLiteral(" > ") + core::NumTexte(vb::Variant(minimum));
        return t;
    }

} // namespace

QString CodeEditionStat(int typeEdition)
{
    const Genre* g = genre(typeEdition);
    return g ? QString::fromLatin1(g->code) : QString();
}

QString TitreStat(int typeEdition)
{
    const Genre* g = genre(typeEdition);
    return g ? QString::fromUtf8(g->titre) : QStringLiteral("Statistiques");
}

int AideStat(int typeEdition)
{
    const Genre* g = genre(typeEdition);
    return g ? g->aide : 0;
}

QString ChoixTypeCompte(int typeEdition)
{
    const Genre* g = genre(typeEdition);
    // For an unknown edition type all four account types are offered.
    return g ? QString::fromUtf8(g->choix) : QStringLiteral("&Clients;&Fournisseurs;C&harges;&Produits");
}

QString SectionsPreferencesStat(int typeEdition)
{
    const Genre* g = genre(typeEdition);
    return g ? QString::fromLatin1(g->sections) : QString();
}

bool EstStatFamille(int typeEdition)
{
    return typeEdition == StatFamille || typeEdition == StatComparativeFamille;
}

// Adds up runs of neighbouring rows, so the rows have to come sorted by family. A 10, A 5, B 2
// gives A 15, B 2; with B between the two A there would be two entries for A, and CumulDeFamille
// would return the first.
QList<CumulFamille> CumulsParFamille(const QList<CumulFamille>& lignes)
{
    QList<CumulFamille> cumuls;
    for (const CumulFamille& l : lignes) {
        if (cumuls.isEmpty() || cumuls.last().famille != l.famille) cumuls.append({ l.famille, 0 });
        cumuls.last().solde += l.solde;
    }
    return cumuls;
}

vb::Variant CumulDeFamille(const QList<CumulFamille>& cumuls, const vb::Variant& famille)
{
    // The family "0" gets a zero total without being looked up, which differs from the empty
    // Variant returned for a family that is not found.
    if (!famille.isEmpty() && !famille.isNull() && vb::CStr(famille) == QLatin1String("0"))
        return vb::Variant(0);
    // An empty or null family is looked up under the empty name, like the rows that carry no
    // family text.
    const QString f = famille.isEmpty() || famille.isNull() ? QString() : vb::CStr(famille);
    for (const CumulFamille& c : cumuls)
        if (c.famille == f) return vb::Variant(c.solde);
    return {};
}

// Gives the account pattern, the family table, the sign and the sort direction of a type. Charges
// and products have no family table. Sign and direction go together: a class with sign -1 is
// sorted DESC on the unsigned sum. An unknown letter gives nothing, and RequeteStat then returns
// an empty text.
std::optional<ClasseComptes> ClasseDeLettre(const QString& lettre)
{
    const QString l = lettre.trimmed().toUpper();
    if (l == QLatin1String("C")) return ClasseComptes { QStringLiteral("41*"), QStringLiteral("FamCli"), QStringLiteral("LFAMCLI"), 1, QStringLiteral(" ASC") };
    if (l == QLatin1String("F")) return ClasseComptes { QStringLiteral("40*"), QStringLiteral("FamFou"), QStringLiteral("LFAMFOU"), -1, QStringLiteral(" DESC") };
    if (l == QLatin1String("H")) return ClasseComptes { QStringLiteral("6*"), QString(), QString(), 1, QStringLiteral(" ASC") };
    if (l == QLatin1String("P")) return ClasseComptes { QStringLiteral("7*"), QString(), QString(), -1, QStringLiteral(" DESC") };
    return std::nullopt;
}

QString RequeteStat(const CriteresStat& c, const vb::Variant& debutExercices, const std::optional<QString>& famille,
    std::optional<int> periode)
{
    const std::optional<ClasseComptes> k = ClasseDeLettre(c.typeCompte);
    if (!k) return {};
    // Period 1 gets no ORDER BY, so its text can stand in front of that of period 2: a union takes
    // a single sort, at its end.
    const bool tri = !periode || *periode == 2;
    QString t;
    int parties = 1;
    // Strict: a period ending on the first day of the open years still reads the current tables.
    const bool archives = avant(c.fin, debutExercices);
    const QString E = archives ? QStringLiteral("HEcritures") : QStringLiteral("Ecritures");
    if (archives) {
        t = partie(c, *k, QStringLiteral("HEcritures"), QStringLiteral("HEcrEnt"), c.debut, c.fin, famille, periode);
    } else if (c.debut.isEmpty() || avant(c.debut, debutExercices)) {
        // The open years from their start, then the archived years up to the day before; the
        // dates are values here, the window's fields keep what the user typed.
        const vb::Variant d0 = vb::Variant(vb::CDate(debutExercices));
        // With open years starting on 01/01/2023 the current part begins that day and the archived
        // part ends on 31/12/2022, so no date is counted twice.
        const vb::Variant veille = vb::Variant(vb::DateVB(vb::CDate(debutExercices).serie - 1));
        t = partie(c, *k, QStringLiteral("Ecritures"), QStringLiteral("EcrEnt"), d0, c.fin, famille, periode);
        // UNION ALL, because a plain UNION would merge two rows of one account with equal balances
        // and lose an amount. An account with lines on both sides comes out as two rows.
        t += QStringLiteral(" UNION ALL ");
        t += partie(c, *k, QStringLiteral("HEcritures"), QStringLiteral("HEcrEnt"), c.debut, veille, famille, periode);
        parties = 2;
    } else {
        t = partie(c, *k, QStringLiteral("Ecritures"), QStringLiteral("EcrEnt"), c.debut, c.fin, famille, periode);
    }
    if (!tri) return t;

    QString ordre;
    if (famille) {
        // A union is sorted by the names of its output columns, hence the alias. The text of a
        // period uses it too, since it may end a union. A single SELECT repeats the expression
        // instead.
        if (parties == 2) ordre += QStringLiteral("Famille, ");
        else if (periode) ordre += QStringLiteral(" Famille, ");
        else ordre += *famille + QStringLiteral(", ");
    }
    const QString cl = c.classement.trimmed();
    if (cl == QLatin1String("O")) {
        ordre += QStringLiteral(" PlanCp.Compte ");
    } else if (cl == QLatin1String("L")) {
        ordre += QStringLiteral(" PlanCp.Nom ");
    } else if (cl == QLatin1String("C")) {
        // This sum lacks the class sign, and triCA makes up for it. Supplier sums of -300 and -100
        // are shown as 300 and 100; DESC puts -100 first, so the figures shown rise as they do for
        // customers. In the other cases Solde already has the sign.
        if (parties == 1 && (c.typeEdition == StatCA || c.typeEdition == StatFamille))
            ordre += QStringLiteral(" Sum(") + core::SqlMontantSigne(E) + QStringLiteral(") ") + k->triCA;
        else
            ordre += QStringLiteral(" Solde ");
    }
    // A sort letter the list does not offer leaves no dangling ORDER BY.
    if (!ordre.trimmed().isEmpty()) t += QStringLiteral(" ORDER BY ") + ordre;
    return t;
}

// Gives the period that ends the day before `debut`, with a start moved back by whole months when
// the length looks like a month, two months, a quarter, a half-year or a year. The ranges do not
// overlap, so the order of the tests is free.
QPair<vb::DateVB, vb::DateVB> PeriodeComparee(const vb::DateVB& debut, const vb::DateVB& fin)
{
    const vb::Variant d(debut);
    const int j = vb::Day(d), m = vb::Month(d), a = vb::Year(d);
    // The difference between the two dates, one less than the days covered: 01/01/2023 to
    // 31/12/2023 gives 364 and is compared with 01/01/2022 to 31/12/2022.
    const long n = long(fin.serie - debut.serie);
    vb::DateVB depart;
    if (n == 364 || n == 365) depart = vb::DateSerial(a - 1, m, j);
    else if (n >= 58 && n <= 62) depart = vb::DateSerial(a, m - 2, j);
    else if (n >= 88 && n <= 92) depart = vb::DateSerial(a, m - 3, j);
    else if (n >= 179 && n <= 183) depart = vb::DateSerial(a, m - 6, j);
    else if (n >= 28 && n <= 31) depart = vb::DateSerial(a, m - 1, j);
    else if (n == 7) depart = vb::DateVB(debut.serie - 7);
    else depart = vb::DateVB(debut.serie - double(n));
    return { depart, vb::DateVB(debut.serie - 1) };
}

QString RequeteDernOpe(const CriteresDernOpe& c)
{
    // Month first, because the engine reads a date between # signs in that order whatever the
    // regional settings.
    const QString d = vb::Format(c.avant, QStringLiteral("mm/dd/yyyy"));
    const QString classe = QStringLiteral(
        " AND (PlanCp.Compte LIKE '41*' OR PlanCP.Compte LIKE '40*' OR PlanCP.Compte LIKE '6*' OR PlanCp.Compte LIKE '7*' )");
    const QString K = critere(c.comptes, QStringLiteral("Compte"));
    // One SELECT over a pair of line and header tables. It ends inside its HAVING clause, so that
    // a further " AND ..." can be appended to it.
    const auto membre = [&](const QString& E, const QString& H) -> QString {
        const QString etats = entry::FiltreEtat(H, c.validees, c.brouillard, c.simulation);
        QString queue = QStringLiteral(" FROM ") + QStringLiteral(" ( PlanCP INNER JOIN ") + E + QStringLiteral(" ON PlanCP.Compte = ") + E
            + QStringLiteral(".Compte ) ");
        if (!etats.isEmpty())
            queue += QStringLiteral(" INNER JOIN ") + H + QStringLiteral(" ON ") + E + QStringLiteral(".Piece = ") + H + QStringLiteral(".Piece WHERE ")
                + etats;
        // The date is tested after grouping: an account is kept when its latest line of the chosen
        // states is before the limit. An account with no such line does not appear, the join being
        // an inner one.
        queue += QStringLiteral(" GROUP BY PlanCP.Compte, PlanCp.Nom HAVING (Max(") + E + QStringLiteral(".Date) < #") + d + QStringLiteral("#) ")
            + classe + (K.isEmpty() ? QString() : QStringLiteral(" AND ") + K);
        return QStringLiteral(" SELECT PlanCP.Compte, PlanCp.Nom, Max(") + E + QStringLiteral(".Date) as DateLimite ") + queue;
    };
    // An account with any line of the chosen states in the open years is the open years' to list
    // or to leave out: the archived years list only the accounts without one.
    const QString etatsCourants = entry::FiltreEtat(QStringLiteral("EcrEnt"), c.validees, c.brouillard, c.simulation);
    // Without this, an account last used in 2021 in the archives and last week in the open years
    // would be listed because of its archived lines.
    const QString courants = QStringLiteral(" AND PlanCp.Compte NOT IN ( SELECT Ecritures.Compte FROM Ecritures")
        + (etatsCourants.isEmpty() ? QString()
                                   : QStringLiteral(" INNER JOIN EcrEnt ON Ecritures.Piece = EcrEnt.Piece WHERE ") + etatsCourants)
        + QStringLiteral(" )");
    // `courants` extends the HAVING of the second SELECT alone, so it has to come last. The ORDER
    // BY added below sorts the whole union.
    QString t = membre(QStringLiteral("Ecritures"), QStringLiteral("EcrEnt")) + QStringLiteral(" UNION ")
        + membre(QStringLiteral("HEcritures"), QStringLiteral("HEcrEnt")) + courants;
    if (c.classement == QLatin1String("C")) t += QStringLiteral(" ORDER BY PlanCp.Compte;");
    else if (c.classement == QLatin1String("L")) t += QStringLiteral(" ORDER BY PlanCp.Nom;");
    else if (c.classement == QLatin1String("D")) t += QStringLiteral(" ORDER BY DateLimite;");
    return t;
}

QString ConditionMarges(const QString& moisDebut, const QString& moisFin, bool validees, bool brouillard, bool simulation)
{
    core::ChampPeriode du { moisDebut, QStringLiteral("MA") };
    core::ChampPeriode au { moisFin, QStringLiteral("MA") };
    QString c = core::FiltreDate(&du, &au, QStringLiteral("Ecritures"), QStringLiteral("Date"));
    const QString etats = entry::FiltreEtat(QStringLiteral("EcrEnt"), validees, brouillard, simulation);
    // A subquery and not a join, so that RequeteMarges can keep Ecritures as its only table.
    if (!etats.isEmpty()) c += QStringLiteral(" AND Ecritures.Piece IN (SELECT EcrEnt.Piece FROM EcrEnt WHERE ") + etats + u')';
    return c;
}

QString RequeteMarges(const QString& condition, int niveau)
{
    // At least one character: with Left(..., 0) all the accounts would fall under one empty root.
    const QString n = QString::number(std::max(1, niveau));
    const QString racine = QStringLiteral("Left(Ecritures.Compte, ") + n + u')';
    const QString classe = QStringLiteral("Left(Ecritures.Compte, 1)");
    QString where = QStringLiteral("(Ecritures.Compte LIKE '6*' OR Ecritures.Compte LIKE '7*') AND Ecritures.FlReport = 0");
    if (!condition.trimmed().isEmpty()) where = condition + QStringLiteral(" AND ") + where;
    // With a level of 2, account 607000 counts under root 60 and class 6. Class 7 is multiplied by
    // -1 and class 6 by 1, their amounts lying on opposite sides. Grouping by class adds no group,
    // the root beginning with it, but the column is selected and must be listed. DESC puts class 7
    // before class 6.
    return QStringLiteral("SELECT ") + racine + QStringLiteral(" AS Racine, ") + classe
        + QStringLiteral(" AS Classe, Sum(IIf(") + classe + QStringLiteral(" = '7', -1, 1) * ")
        + core::SqlMontantSigne(QStringLiteral("Ecritures"))
        + QStringLiteral(") AS Montant FROM Ecritures WHERE ") + where + QStringLiteral(" GROUP BY ") + racine
        + QStringLiteral(", ") + classe + QStringLiteral(" ORDER BY ") + classe + QStringLiteral(" DESC, ")
        + racine;
}

// "03/2023" is read as 01/03/2023 and is before a year starting on 01/04/2023. A blank month, an
// unknown start or a text that makes no date answers false.
bool MoisAvantExercice(const QString& mois, const vb::Variant& debutN)
{
    if (mois.trimmed().isEmpty() || debutN.isEmpty() || debutN.isNull()) return false;
    const vb::Variant premier = core::DateSiecle(vb::Variant(QStringLiteral("01/") + mois.trimmed()));
    return vb::IsDate(premier) && vb::CDate(premier).serie < vb::CDate(debutN).serie;
}

// Takes the long label, else the short one, else the root itself, as in "Racine 60"; the result is
// empty only for a blank root.
QString LibelleRacine(const QString& racine)
{
    const QString r = racine.trimmed();
    if (r.isEmpty()) return {};
    const accounts::LibellesPcg l = accounts::GetLibPCG(r, true);
    const QString libelle = l.long_.isEmpty() ? l.court : l.long_;
    return libelle.isEmpty() ? QStringLiteral("Racine ") + r : libelle;
}

} // namespace consult
