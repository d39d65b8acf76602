/*
 * Builds the SQL statements of the analytic editions and of the analytic balance over EcrAna, and
 * keeps the running totals their models print. A model speaks to an execution object: Verbe reads
 * the criteria again, returns a statement or feeds a line to the totals, and Valeur gives back
 * criteria and totals by number. The three edition statements share conditions, the three balance
 * statements share conditionsBalance, and an empty statement means that the further filter was
 * refused. For the statistics StatCumul has to fill the general totals before any share is read;
 * for the balance Calcule has to close a level before Courant. TableDynamique ties a result table
 * to the life of an object.
 */
#include "analytic/editionsana.h"

#include "accounts/pcg.h"
#include "company/poste.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/montantsigne.h"
#include "core/valeurs.h"
#include "editions/criteres.h"
#include "entry/ecritures.h"
#include "print/script.h"
#include "statements/requetes.h"

namespace analytic {

namespace {

    // Looked up at every call instead of being kept, so it follows the company that is open.
    dao::Database& db()
    {
        return core::base().DbDossier;
    }

    vb::Currency monnaie(const vb::Variant& v)
    {
        // A Null or Empty amount becomes a default Currency without going through the conversion.
        if (v.isNull() || v.isEmpty()) return {};
        return vb::Currency::fromDouble(core::ValNum(v));
    }

    // An argument the model left out reads as an empty string, so verbs can be called with fewer
    // arguments.
    QString argument(const QList<vb::Variant>& args, int i)
    {
        return i < args.size() ? core::TexteOuVide(args.at(i)) : QString();
    }

    // The criteria's conditions, each through the criteria service.
    QString critere(const QString& valeur, const QString& table, const QString& champ, int longueur,
        bool completion = false)
    {
        editions::CritereSQLOptions o;
        o.longueur = longueur;
        o.completion = completion;
        return editions::CritereSQL(valeur, table, champ, o);
    }

    // The two bounds are taken by value because FiltreDate wants their addresses: whatever it does
    // to them stays out of the caller's criteria.
    QString dates(core::ChampPeriode du, core::ChampPeriode au, const QString& table)
    {
        return core::FiltreDate(&du, &au, table, QStringLiteral("Date"));
    }

    // Appends the non-empty condition to W, " AND " between two.
    void et(QString& w, const QString& condition)
    {
        if (condition.trimmed().isEmpty()) return;
        if (!w.isEmpty()) w += QStringLiteral(" AND ");
        // No parentheses are added: a condition with OR at its top level must bring its own, as
        // the one on the voucher states does below.
        w += condition;
    }

    // Detail and Mois are filtered alike. Familles applies no voucher state and reads the family
    // level as a minimum.
    enum class Requete { Detail, Mois, Familles };

    // W of the three statements of frmEditAjg; false when the further filter is no condition.
    bool conditions(const CriteresEditionAna& c, Requete r, QString& w, bool& etats)
    {
        w.clear();
        et(w, dates(c.du, c.au, QStringLiteral("Ecrana")));
        etats = false;
        if (r != Requete::Familles) {
            // An empty answer means the states restrict nothing. Otherwise etats tells the caller
            // that the condition names EcrEnt, and that the from-clause must join it.
            const QString e = entry::FiltreEtat(QStringLiteral("EcrEnt"), c.validees, c.brouillard, c.simulation);
            if (!e.isEmpty()) {
                etats = true;
                // A free line has no voucher: the link boxes choose it, never the states. A line
                // of an earlier year carries its history entry's number negated.
                et(w, QStringLiteral("(EcrAna.NumEcr = 0 OR ") + e
                        + QStringLiteral(" OR -EcrAna.NumEcr IN (SELECT HEcritures.Numero FROM HEcritures INNER JOIN "
                                         "HEcrEnt ON HEcrEnt.Piece = HEcritures.Piece WHERE ")
                        + entry::FiltreEtat(QStringLiteral("HEcrEnt"), c.validees, c.brouillard, c.simulation)
                        + QStringLiteral("))"));
            }
        }
        et(w, critere(c.postes, QStringLiteral("Ecrana"), QStringLiteral("Code"), 8));
        et(w, critere(c.comptes, QStringLiteral("Ecrana"), QStringLiteral("Compte"), 9, true));
        et(w, critere(c.familles, QStringLiteral("Posteana"), QStringLiteral("CodeFam"), 20));
        // Level 0 sets no limit. With level 2, Detail and Mois keep the families of level 2 alone,
        // while Familles also keeps the deeper ones.
        if (c.niveauFamille != 0)
            et(w, (r == Requete::Familles ? QStringLiteral("FamAna.Niveau >= ") : QStringLiteral("FamAna.Niveau = "))
                    + QString::number(c.niveauFamille));
        et(w, critere(c.journaux, QStringLiteral("Ecrana"), QStringLiteral("journal"), 5));
        // Linked lines have a NumEcr other than 0. Both boxes checked, or neither, filters
        // nothing.
        if (c.liees && !c.nonLiees) et(w, QStringLiteral("  NumEcr <> 0 "));
        if (c.nonLiees && !c.liees) et(w, QStringLiteral("  NumEcr = 0 "));
        const std::optional<QString> filtre = statements::ConditionFiltre(c.filtre, nullptr);
        // No value means a filter that cannot be used, unlike an empty string, which is simply no
        // filter. w is then half built, and the callers drop it.
        if (!filtre) return false;
        et(w, *filtre);
        return true;
    }

    // The voucher headers reached from the analytic lines, which drive the join: an entry line
    // without analytic line gives no row, and a line of the history (no row in Ecritures) stays
    // for its own state condition.
    QString jointureEntetes(const QString& from)
    {
        // Access accepts several joins only when they are nested in parentheses, so the clause
        // received is wrapped before each new join.
        return QStringLiteral("( ") + from
            + QStringLiteral(" LEFT JOIN Ecritures ON Ecritures.Numero = EcrAna.NumEcr ) LEFT JOIN EcrEnt ON EcrEnt.Piece = "
                             "Ecritures.Piece ");
    }

    // Gives no WHERE at all for an empty condition, as a bare WHERE would be a syntax error.
    QString ou(const QString& w)
    {
        return w.isEmpty() ? QString() : QStringLiteral(" WHERE ") + w;
    }

    // The table of the dynamic edition, dropped first.
    QString into(const QString& table)
    {
        if (table.isEmpty()) return {};
        // SELECT INTO creates its table and fails if the name is taken. Building the statement
        // therefore already deletes the previous table, even if the statement is never run.
        TableDynamique::Supprime(table);
        return QStringLiteral(" INTO ") + table;
    }

} // namespace

const DescriptionEditionAna& DescriptionAna(int typeEdition)
{
    static const DescriptionEditionAna types[] = {
        { QStringLiteral("Edition des Journaux analytiques"), QStringLiteral("ANAJOU"),
            QStringLiteral("Journal analytique"), 103 },
        { QStringLiteral("Edition du Grand-Livre analytique"), QStringLiteral("ANAGDL"),
            QStringLiteral("Grand-Livre analytique"), 105 },
        { QStringLiteral("Edition des Statistiques analytiques"), QStringLiteral("ANASTA"),
            QStringLiteral("Statistiques analytiques"), 107 },
    };
    // A type outside 1 to 3 falls back on the first entry, so the reference always leads to a real
    // description.
    return types[(typeEdition >= 1 && typeEdition <= 3) ? typeEdition - 1 : 0];
}

QString TableTempoAjg()
{
    // The letter of the workstation keeps the tables of two stations apart.
    return QStringLiteral("TempoAnaAjg") + company::LettrePoste();
}

// Returns an Access expression, not a value: it cuts the family code at its dots. For "A.B.C."
// level 1 gives "A"; level 2 gives "A.B" with cumulated roots and "B" without. The code needs a
// dot after the level asked for, since the length is taken from that dot's position. Level 0 or
// less leaves the code whole.
QString GetNiveauFamille(int niveau, bool racinesCumulees)
{
    const QString p = QStringLiteral("PosteAna.CodeFam");
    if (niveau <= 0) return p;
    if (niveau == 1) return QStringLiteral("left(PosteAna.CodeFam, Instr(") + p + QStringLiteral(", \".\") - 1)");
    QString x = QStringLiteral("Instr(PosteAna.CodeFam, \".\")");
    // Each turn moves the start just past the next dot. For "A.B.C." and level 2 the inner Instr
    // gives 2, the search from there finds that same dot, and adding 1 gives 3, the place of "B".
    for (int i = 1; i < niveau; ++i) x = QStringLiteral("(Instr(") + x + QStringLiteral(", PosteAna.CodeFam, \".\") + 1)");
    if (racinesCumulees)
        return QStringLiteral("Left(PosteAna.CodeFam, Instr(") + x + QStringLiteral(", PosteAna.CodeFam, \".\") - 1 )");
    // The length is the next dot less the start: for "A.B.C." at level 2, 4 - 3 = 1 character.
    return QStringLiteral("Mid(PosteAna.CodeFam, ") + x + QStringLiteral(", Instr(") + x
        + QStringLiteral(", PosteAna.CodeFam, \".\") - ") + x + QStringLiteral(")");
}

QString CreeRequete(const CriteresEditionAna& c, bool avecFamille)
{
    QString w;
    bool etats = false;
    // Left before into is reached, so a refused filter does not delete the existing table.
    if (!conditions(c, Requete::Detail, w, etats)) return {};
    const QString f = GetNiveauFamille(c.niveauFamille, c.racinesCumulees);
    QString sql = QStringLiteral("SELECT EcrAna.*, ") + f + QStringLiteral(" as FamSelection, ")
        + core::SqlDebitSigne(QStringLiteral("EcrAna")) + QStringLiteral(" as Débit, ") + QStringLiteral(" ")
        + core::SqlCreditSigne(QStringLiteral("EcrAna")) + QStringLiteral(" as Crédit, ") + QStringLiteral(" ")
        + core::SqlMontantSigne(QStringLiteral("EcrAna")) + QStringLiteral(" as Solde ");
    // INTO has to stand between the list of columns and FROM.
    sql += into(c.tableDynamique);
    QString from = QStringLiteral(
        "(( EcrAna LEFT JOIN PosteAna ON EcrAna.Code = PosteAna.Code ) LEFT JOIN FamAna ON FamAna.Code = PosteAna.CodeFam )");
    // The headers are joined only when a state condition needs them, which spares two joins
    // otherwise.
    if (etats) from = jointureEntetes(from);
    editions::SqlEdition(w, from);
    sql += QStringLiteral(" FROM ") + from + ou(w);
    // FamSelection is selected in both cases; the argument only decides whether the lines are
    // sorted by it first.
    const QString p = avecFamille ? f + QStringLiteral(",") : QString();
    // The ledger follows the accounts within each post, other editions the journals. The
    // statistics get no order from this statement; CreeRequete3 sorts theirs.
    if (c.typeEdition == GrandLivreAna)
        sql += QStringLiteral(" ORDER BY ") + p + QStringLiteral(" EcrAna.Code, EcrAna.Compte, EcrAna.Date; ");
    else if (c.typeEdition != StatistiquesAna)
        sql += QStringLiteral(" ORDER BY ") + p + QStringLiteral(" EcrAna.Code, EcrAna.Journal, EcrAna.Date; ");
    return sql;
}

QString CreeRequete2(const CriteresEditionAna& c, bool avecFamille)
{
    QString w;
    bool etats = false;
    if (!conditions(c, Requete::Mois, w, etats)) return {};
    // Left empty, the family disappears from the columns and from the grouping together. The two
    // must agree, as Access refuses a selected column that is neither grouped nor summed.
    const QString f = avecFamille ? GetNiveauFamille(c.niveauFamille, c.racinesCumulees) : QString();
    // The whole expression is repeated in GROUP BY and ORDER BY because Access does not know the
    // alias Mois there.
    const QString m = QStringLiteral("Format(EcrAna.Date, \"mm/yyyy\")");
    QString sql = QStringLiteral("SELECT EcrAna.Journal, ") + (f.isEmpty() ? QString() : f + QStringLiteral(" as FamSelection, "))
        + QStringLiteral("EcrAna.Code, ") + m + QStringLiteral(" as Mois, Sum(") + core::SqlDebitSigne(QStringLiteral("EcrAna"))
        + QStringLiteral(") as Débit, ") + QStringLiteral(" Sum(") + core::SqlCreditSigne(QStringLiteral("EcrAna"))
        + QStringLiteral(") as Crédit, ") + QStringLiteral(" Sum(") + core::SqlMontantSigne(QStringLiteral("EcrAna"))
        + QStringLiteral(") as Solde ");
    QString from = QStringLiteral(
        "( ( EcrAna LEFT JOIN PosteAna ON EcrAna.Code = PosteAna.Code ) LEFT JOIN FamAna ON FamAna.Code = PosteAna.CodeFam )");
    if (etats) from = jointureEntetes(from);
    editions::SqlEdition(w, from);
    sql += QStringLiteral(" FROM ") + from + ou(w);
    if (!f.isEmpty())
        sql += QStringLiteral(" GROUP BY EcrAna.Journal, ") + f + QStringLiteral(",EcrAna.Code, ") + m + QStringLiteral(" ")
            + QStringLiteral(" ORDER BY EcrAna.Journal, ") + f + QStringLiteral(", EcrAna.Code, ") + m + QStringLiteral("; ");
    else
        sql += QStringLiteral(" GROUP BY EcrAna.Journal, EcrAna.Code, ") + m + QStringLiteral(" ")
            + QStringLiteral(" ORDER BY EcrAna.Journal, EcrAna.Code, ") + m + QStringLiteral("; ");
    return sql;
}

// The lines behind the family statistics. No state condition is set here, so the state of each
// voucher is left to EstOk, line by line, and the headers are not joined. The dynamic table plays
// no part in this statement.
QString CreeRequete3(const CriteresEditionAna& c)
{
    QString w;
    bool etats = false;
    if (!conditions(c, Requete::Familles, w, etats)) return {};
    const QString f = GetNiveauFamille(c.niveauFamille, c.racinesCumulees);
    QString from = QStringLiteral(
        "( EcrAna LEFT JOIN PosteAna ON PosteAna.Code = EcrAna.Code ) LEFT JOIN FamAna ON FamAna.Code = PosteAna.CodeFam ");
    editions::SqlEdition(w, from);
    QString sql = QStringLiteral("SELECT EcrAna.*, PosteAna.CodeFam as Famille, ") + f + QStringLiteral(" As FamSelection ")
        + QStringLiteral(" FROM ") + from + ou(w);
    // Family, post, account is the order TotauxStatistiques::Detail relies on: it clears a total
    // when its key changes, so a key that came back later would start again from 0.
    if (c.typeEdition == StatistiquesAna)
        sql += QStringLiteral(" ORDER BY ") + f + QStringLiteral(", EcrAna.Code, EcrAna.Compte, EcrAna.Date; ");
    else if (c.typeEdition == GrandLivreAna)
        sql += QStringLiteral(" ORDER BY EcrAna.Code, EcrAna.Compte, EcrAna.Date; ");
    else
        sql += QStringLiteral(" ORDER BY EcrAna.Code, EcrAna.Journal, EcrAna.Date; ");
    return sql;
}

// Expresses the criteria on EcrAna alone, without a join, by putting the tests on posts and
// families into subqueries.
QString ConditionSelection(const CriteresEditionAna& c)
{
    QString s;
    const auto ajoute = [&s](const QString& x) {
        if (!x.isEmpty()) s += QStringLiteral(" AND ") + x;
    };
    ajoute(dates(c.du, c.au, QStringLiteral("Ecrana")));
    ajoute(critere(c.postes, QStringLiteral("Ecrana"), QStringLiteral("Code"), 8));
    ajoute(critere(c.comptes, QStringLiteral("Ecrana"), QStringLiteral("Compte"), 9, true));
    const QString n = QString::number(c.niveauFamille);
    const QString fam = critere(c.familles, QStringLiteral("Posteana"), QStringLiteral("CodeFam"), 20);
    if (!fam.isEmpty()) {
        s += QStringLiteral(" AND ") + QStringLiteral(" Ecrana.code in (Select posteAna.code  ");
        // With families named, the level is a minimum; with a level alone, in the branch below, it
        // must be equal.
        if (c.niveauFamille != 0)
            s += QStringLiteral(" FROM Posteana INNER JOIN FamANa On PosteAna.CodeFam = FamAna.Code ") + QStringLiteral(" WHERE ")
                + fam + QStringLiteral(" And FamAna.Niveau >= ") + n + QStringLiteral(")");
        else
            s += QStringLiteral(" FROM PosteAna WHERE ") + fam + QStringLiteral(")");
    } else if (c.niveauFamille != 0) {
        s += QStringLiteral(" AND EcrAna.Code IN (SELECT PosteAna.Code FROM PosteAna INNER JOIN FamAna ON FamAna.Code = "
                            "PosteAna.CodeFam WHERE FamAna.Niveau = ")
            + n + QStringLiteral(")");
    }
    ajoute(critere(c.journaux, QStringLiteral("Ecrana"), QStringLiteral("journal"), 5));
    // Every piece was added with " AND " in front, and this removes the five characters of the
    // first one: " AND X AND Y" becomes "X AND Y". An empty string stays empty. The filter comes
    // after the cut and so has to bring its own separator.
    s = s.mid(5);
    const std::optional<QString> filtre = statements::ConditionFiltre(c.filtre, nullptr);
    // A filter that cannot be used is left out here, where the statement builders give up and
    // return an empty text.
    if (filtre && !filtre->isEmpty()) s += (s.isEmpty() ? QString() : QStringLiteral(" AND ")) + *filtre;
    return s;
}

// ---------------------------------------------------------------- statistics

void TotauxStatistiques::Vide()
{
    // Level 0 is the general total, 1 the family, 2 the post, 3 the account; each holds one amount
    // per kind. The remembered keys are cleared with them, so that the next line opens new groups.
    m_totaux = {};
    m_famille.clear();
    m_code.clear();
    m_compte.clear();
}

void TotauxStatistiques::DebutCumul()
{
    // Only the general level: StatCumul may run again without touching the groups being printed.
    m_totaux[0] = {};
}

TotauxStatistiques::Genre TotauxStatistiques::genre(const QString& compte)
{
    // The kind comes from the first character alone; an empty account falls under Autres.
    if (compte.startsWith(u'6')) return Charges;
    if (compte.startsWith(u'7')) return Produits;
    return Autres;
}

void TotauxStatistiques::ajoute(int niveau, const Ligne& l)
{
    const Genre g = genre(l.compte);
    vb::Currency& t = m_totaux[niveau][g];
    // Revenue is kept with its sign turned: a signed amount of -500 adds 500 to Produits.
    const qint64 x = g == Produits ? -l.montant.raw() : l.montant.raw();
    // The addition is made on the raw integers, which is exact; the result is then rounded to the
    // company's decimals after each line.
    t = vb::Currency::fromDouble(
        core::Arrondi(vb::Currency::fromRaw(t.raw() + x).toDouble(), core::dossier().NbDecimalesDossier));
}

void TotauxStatistiques::CumulGeneral(const Ligne& l)
{
    ajoute(0, l);
}

void TotauxStatistiques::Detail(const Ligne& l, bool modeFamille)
{
    // A change at one level also clears the levels below. Post A with account 601 followed by post
    // B with account 601 has to start the account again, though its number is the same. Outside
    // family mode a new family clears nothing and level 1 runs on.
    if (modeFamille && l.famille != m_famille) {
        m_totaux[1] = m_totaux[2] = m_totaux[3] = {};
    } else if (l.code != m_code) {
        m_totaux[2] = m_totaux[3] = {};
    } else if (l.compte != m_compte) {
        m_totaux[3] = {};
    }
    m_famille = l.famille;
    m_compte = l.compte;
    m_code = l.code;
    // Comes after the clearing, so the line that opens a group is its first amount. Level 0 is
    // left alone: it was filled beforehand by CumulGeneral.
    for (int n = 1; n <= 3; ++n) ajoute(n, l);
}

double TotauxStatistiques::total(int niveau) const
{
    const auto& t = m_totaux[niveau];
    // Adds the three kinds as they are kept, with revenue already turned: 600 of expenses and 400
    // of revenue make 1000, not a balance of 200.
    return core::Arrondi(vb::Currency::fromRaw(t[0].raw() + t[1].raw() + t[2].raw()).toDouble(),
        core::dossier().NbDecimalesDossier);
}

// Finds the number in a table that says which level, which kind and which calculation it stands
// for; a number not listed gives Empty. The shares divide by level 0, so they have a meaning only
// after StatCumul.
vb::Variant TotauxStatistiques::Valeur(int numero) const
{
    struct Entree
    {
        int numero, niveau, genre;
        enum { Montant, Total, PartGenre, PartTotal } sorte;
    };
    static const Entree table[] = {
        { 50, 0, Charges, Entree::Montant }, { 51, 0, Produits, Entree::Montant }, { 52, 0, Autres, Entree::Montant },
        { 53, 0, 0, Entree::Total }, { 54, 0, Charges, Entree::PartTotal }, { 55, 0, Produits, Entree::PartTotal },
        { 56, 0, Autres, Entree::PartTotal },
        // level 2 (the post)
        { 57, 2, Charges, Entree::Montant }, { 58, 2, Charges, Entree::PartGenre }, { 59, 2, Charges, Entree::PartTotal },
        { 60, 2, Produits, Entree::Montant }, { 61, 2, Produits, Entree::PartGenre },
        { 62, 2, Produits, Entree::PartTotal }, { 63, 2, Autres, Entree::Montant }, { 64, 2, Autres, Entree::PartGenre },
        { 65, 2, Autres, Entree::PartTotal },
        // level 3 (the account)
        { 66, 3, Charges, Entree::Montant }, { 67, 3, Charges, Entree::PartGenre }, { 68, 3, Charges, Entree::PartTotal },
        { 69, 3, Produits, Entree::Montant }, { 70, 3, Produits, Entree::PartGenre },
        { 71, 3, Produits, Entree::PartTotal }, { 72, 3, Autres, Entree::Montant }, { 73, 3, Autres, Entree::PartGenre },
        { 74, 3, Autres, Entree::PartTotal }, { 75, 3, 0, Entree::Total }, { 76, 2, 0, Entree::Total },
        // level 1 (the family)
        { 77, 1, Charges, Entree::Montant }, { 78, 1, Charges, Entree::PartGenre }, { 79, 1, Charges, Entree::PartTotal },
        { 80, 1, Produits, Entree::Montant }, { 81, 1, Produits, Entree::PartGenre },
        { 82, 1, Produits, Entree::PartTotal }, { 83, 1, Autres, Entree::Montant }, { 84, 1, Autres, Entree::PartGenre },
        { 85, 1, Autres, Entree::PartTotal },
    };
    for (const Entree& e : table) {
        if (e.numero != numero) continue;
        // For the Total entries the kind is a mere 0 and this amount is not used.
        const double x = m_totaux[e.niveau][e.genre].toDouble();
        switch (e.sorte) {
        case Entree::Montant:
            return vb::Variant(x);
        case Entree::Total:
            return vb::Variant(total(e.niveau));
        case Entree::PartGenre:
        case Entree::PartTotal: {
            // PartGenre divides by the general amount of the same kind, PartTotal by the general
            // total. A post with 250 of expenses, against 1000 of expenses and 4000 in all, gives
            // 25 for number 58 and 6.25 for 59.
            const double diviseur = e.sorte == Entree::PartTotal ? total(0) : m_totaux[0][e.genre].toDouble();
            // Nothing to divide by gives Empty rather than 0.
            if (diviseur == 0) return {};
            return vb::Variant(core::Arrondi(x / diviseur * 100, 2));
        }
        }
    }
    return {};
}

// ---------------------------------------------------------------- the run of frmEditAjg

void ExecutionEditionAna::DebutExemplaire()
{
    // Each copy is printed from the start, so its totals begin at zero. The remembered statement
    // is kept, as StatCumul can use it again.
    m_totaux.Vide();
    m_modeFamille = false;
}

bool ExecutionEditionAna::EstOk(long numEcr)
{
    // A free line is always printed: the window's criteria are read for the others only.
    if (numEcr == 0) return true;
    const CriteresEditionAna c = criteres();
    // With all three states wanted there is nothing to check, and opening the table for each line
    // is avoided.
    if (c.validees && c.brouillard && c.simulation) return true;
    // A negative number points to the history table, where the entry is found under the positive
    // number.
    const QString table = numEcr < 0 ? QStringLiteral("HEcritures") : QStringLiteral("Ecritures");
    dao::Recordset rs = core::OuvreRecordsetTable(db(), table);
    const bool ok = entry::EtatEcriture(c.validees, c.brouillard, c.simulation, rs, table, numEcr < 0 ? -numEcr : numEcr);
    rs.Close();
    return ok;
}

void ExecutionEditionAna::StatCumul()
{
    // Done first, so that a refused statement leaves zeros and not the totals of an earlier call.
    m_totaux.DebutCumul();
    const CriteresEditionAna c = criteres();
    // Takes the last detail statement when there is one, so that the shares are computed on the
    // same lines as those being printed.
    QString sql = m_requete;
    // The monthly sums carry no line: the lines are those of the detail.
    if (sql.isEmpty() || !sql.contains(QStringLiteral("EcrAna.*"))) sql = CreeRequete3(c);
    if (sql.isEmpty()) return;
    dao::Recordset rs = db().OpenRecordset(sql, dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        const long numEcr = vb::CLng(rs(QStringLiteral("NumEcr")).Value());
        // The same test the model asks for with ESTOK: a line left out of the print must not weigh
        // in the divisors either.
        if (EstOk(numEcr)) {
            TotauxStatistiques::Ligne l;
            l.compte = core::TexteOuVide(rs(QStringLiteral("Compte")).Value());
            l.montant = core::MontantSigne(rs);
            m_totaux.CumulGeneral(l);
        }
        rs.MoveNext();
    }
    rs.Close();
}

vb::Variant ExecutionEditionAna::Verbe(const QString& verbe, QList<vb::Variant>& args)
{
    const QString v = verbe.trimmed().toUpper();
    // Asked of every line: answered before the criteria are read.
    if (v == QLatin1String("ESTOK")) {
        // A line without a number counts as 0, that is as a free line, and is accepted.
        const vb::Variant a = args.isEmpty() ? vb::Variant() : args.at(0);
        return vb::Variant(EstOk((a.isNull() || a.isEmpty()) ? 0 : vb::CLng(a)));
    }
    const CriteresEditionAna c = criteres();
    const bool avecFamille = !argument(args, 0).isEmpty();
    if (v == QLatin1String("INITSQL") || v == QLatin1String("MYSQL")) {
        // Remembered for StatCumul, which reads the lines of this statement again.
        m_requete = CreeRequete(c, avecFamille);
        return vb::Variant(m_requete);
    }
    // Not remembered: the monthly sums would replace the detail that StatCumul needs.
    if (v == QLatin1String("INITSQL2") || v == QLatin1String("MYSQL2")) return vb::Variant(CreeRequete2(c, avecFamille));
    if (v == QLatin1String("INITSQL3") || v == QLatin1String("MYSQL3")) {
        // Stays on until DebutExemplaire clears it, so the model has to ask for this statement
        // after the start of the copy.
        m_modeFamille = true;
        m_requete = CreeRequete3(c);
        return vb::Variant(m_requete);
    }
    if (v == QLatin1String("STATCUMUL")) {
        StatCumul();
        return {};
    }
    if (v == QLatin1String("STATDETAIL")) {
        // a2 names the script's source standing on the line.
        const QString source = argument(args, 0);
        TotauxStatistiques::Ligne l;
        // The line is read from the model's own source, as it stands at that moment: the model
        // must call this once per printed line, in the order of the statement.
        l.famille
            = core::TexteOuVide(print::script::ValeurChampSource(source, QStringLiteral("FamSelection")));
        l.code = core::TexteOuVide(print::script::ValeurChampSource(source, QStringLiteral("Code")));
        l.compte = core::TexteOuVide(print::script::ValeurChampSource(source, QStringLiteral("Compte")));
        l.montant = core::MontantSigne(print::script::ValeurChampSource(source, QStringLiteral("Sens")),
            print::script::ValeurChampSource(source, QStringLiteral("Signe")),
            print::script::ValeurChampSource(source, QStringLiteral("Montant")));
        StatDetail(l);
        return {};
    }
    return {};
}

vb::Variant ExecutionEditionAna::Valeur(int numero) const
{
    const CriteresEditionAna c = criteres();
    switch (numero) {
    case 1:
        return vb::Variant(c.periode);
    case 2:
        return core::DateSiecle(vb::Variant(c.du.texte));
    case 3:
        return core::DateSiecle(vb::Variant(c.au.texte));
    case 4:
        return vb::Variant(c.postes);
    case 5:
        return vb::Variant(c.familles);
    case 6:
        return vb::Variant(c.comptes);
    case 7:
        return vb::Variant(c.journaux);
    default:
        // Every number above 7 belongs to the totals, which answer Empty for those they do not
        // list.
        return m_totaux.Valeur(numero);
    }
}

// ---------------------------------------------------------------- analytic balance

QString TableTempoBalance()
{
    return QStringLiteral("TempoAnaBalance") + company::LettrePoste();
}

QString GetSqlLiee(const QString& origine)
{
    // "C" keeps the lines tied to an entry and "E" the free ones; anything else sets no limit.
    const QString o = origine.trimmed().toUpper();
    if (o == QLatin1String("C")) return QStringLiteral(" EcrAna.NumEcr <> 0 ");
    if (o == QLatin1String("E")) return QStringLiteral(" EcrAna.NumEcr = 0 ");
    return {};
}

namespace {

    // W and the from-clause of the balance; false when the further filter is no condition.
    bool conditionsBalance(const CriteresBalanceAna& c, QString& w, QString& from)
    {
        w.clear();
        et(w, dates(c.du, c.au, QStringLiteral("EcrAna")));
        et(w, critere(c.postes, QStringLiteral("EcrAna"), QStringLiteral("Code"), 8));
        et(w, critere(c.comptes, QStringLiteral("EcrAna"), QStringLiteral("Compte"), 9, true));
        et(w, GetSqlLiee(c.origine));
        const std::optional<QString> filtre = statements::ConditionFiltre(c.filtre, nullptr);
        if (!filtre) return false;
        et(w, *filtre);
        // The balance starts from EcrAna alone. SqlEdition receives the condition and the clause
        // together, before either goes into a statement.
        from = QStringLiteral("EcrAna");
        editions::SqlEdition(w, from);
        return true;
    }

    // The long name of the chart line closest to a root: the longest number the root starts with.
    // A root keeps its trailing zeros ("60" is the purchases, not the charges of "6"), unlike
    // an account number; "" when no line fits or the line is marked.
    QString LibelleRacine(const QString& racine)
    {
        const QList<accounts::LignePcg> lignes = accounts::LitPcg();
        const accounts::LignePcg* retenue = nullptr;
        // With 6, 60 and 607 in the chart, the root "6071" retains 607. The list is a local
        // constant, so the pointer to the retained line stays valid until the return.
        for (const accounts::LignePcg& l : lignes)
            if (!l.numero.isEmpty() && racine.startsWith(l.numero) && (!retenue || l.numero.size() > retenue->numero.size()))
                retenue = &l;
        // A marked line gives no name at all: the search does not fall back on a shorter number.
        if (!retenue || retenue->marquee) return {};
        // The short name stands in when there is no long one.
        const QString libelle = retenue->long_.isEmpty() ? retenue->court : retenue->long_;
        return libelle.left(accounts::LongueurLibelleLong).trimmed();
    }

    QString sommes(const QString& egal)
    {
        // Sens is 1 for a debit and -1 for a credit, so each line puts its amount in one column
        // and 0 in the other. The argument is the comparison sign itself, with or without a space
        // after it.
        return QStringLiteral("Sum(iif(EcrAna.Sens ") + egal + QStringLiteral("1, ")
            + core::SqlMontantDeSonCote(QStringLiteral("EcrAna")) + QStringLiteral(",0)) as Débit, Sum(iif(EcrAna.Sens ")
            + egal + QStringLiteral("-1, ") + core::SqlMontantDeSonCote(QStringLiteral("EcrAna"))
            + QStringLiteral(",0)) as Crédit ");
    }

} // namespace

QString RequeteBalanceAna(const CriteresBalanceAna& c)
{
    QString w, from;
    // Tested before the statement is put together, so into does not drop the dynamic table when
    // the filter is refused.
    if (!conditionsBalance(c, w, from)) return {};
    return QStringLiteral("SELECT EcrAna.Code, EcrAna.Compte, ") + sommes(QStringLiteral("= ")) + into(c.tableDynamique)
        + QStringLiteral(" FROM ") + from + ou(w) + QStringLiteral(" GROUP BY EcrAna.Code, EcrAna.Compte ORDER BY EcrAna.Code;");
}

QString RequeteBalanceCompte(const CriteresBalanceAna& c)
{
    QString w, from;
    if (!conditionsBalance(c, w, from)) return {};
    // The posts are merged: one row per account over all the lines selected.
    return QStringLiteral("SELECT EcrAna.Compte, ") + sommes(QStringLiteral("=")) + into(c.tableDynamique)
        + QStringLiteral(" FROM ") + from + ou(w) + QStringLiteral(" GROUP BY EcrAna.Compte ORDER BY EcrAna.Compte;");
}

// The same sums as RequeteBalanceAna with the account leading, sorted on both columns. It takes no
// dynamic table and so never drops one.
QString RequeteBalanceInvert(const CriteresBalanceAna& c)
{
    QString w, from;
    if (!conditionsBalance(c, w, from)) return {};
    return QStringLiteral("SELECT EcrAna.Compte, EcrAna.Code, ") + sommes(QStringLiteral("=")) + QStringLiteral(" FROM ")
        + from + ou(w) + QStringLiteral(" GROUP BY EcrAna.Compte, EcrAna.Code ORDER BY EcrAna.Compte, EcrAna.Code;");
}

void TotauxBalanceAna::Vide()
{
    m_niveaux = {};
    m_courant = {};
}

void TotauxBalanceAna::Cumule(vb::Currency debit, vb::Currency credit)
{
    if (debit.raw() == 0 && credit.raw() == 0) return;
    const qint64 d = debit.raw() - credit.raw();
    // Every level receives the line at once, so closing one level needs no carrying over to the
    // next. The balances are split call by call: (300, 0) then (0, 100) leave 300 in soldeDebit
    // and 100 in soldeCredit, not a net 200.
    for (Totaux& t : m_niveaux) {
        t.debit += debit.raw();
        t.credit += credit.raw();
        if (d > 0) t.soldeDebit += d;
        else t.soldeCredit -= d;
    }
}

void TotauxBalanceAna::Calcule(int niveau)
{
    // Both ends are accepted, so m_niveaux needs one entry more than NiveauxBalanceAna. A level
    // outside is ignored, and the totals shown stay those of the previous call.
    if (niveau < 0 || niveau > NiveauxBalanceAna) return;
    // The level is copied for printing and restarts from zero at once; the other levels go on
    // adding up. Courant reads this copy alone, so the model has to call CALCUL before it prints a
    // total.
    m_courant = m_niveaux[niveau];
    m_niveaux[niveau] = {};
}

vb::Variant TotauxBalanceAna::Courant(int numero) const
{
    qint64 x = 0;
    switch (numero) {
    case 9:
        x = m_courant.debit;
        break;
    case 10:
        x = m_courant.credit;
        break;
    case 28:
        x = m_courant.soldeDebit;
        break;
    case 29:
        x = m_courant.soldeCredit;
        break;
    default:
        return {};
    }
    return vb::Variant(vb::Currency::fromRaw(x));
}

vb::Variant ExecutionBalanceAna::Verbe(const QString& verbe, QList<vb::Variant>& args)
{
    const QString v = verbe.trimmed().toUpper();
    const CriteresBalanceAna c = criteres();
    if (v.startsWith(QLatin1String("NIV"))) {
        // The last character is the level: "NIV3" reads c.niveaux[2]. A character that is no digit
        // gives 0, which the test below refuses before it indexes. The answer is -1 because that
        // is True in VB.
        const int n = v.right(1).toInt();
        return vb::Variant(static_cast<int>((n >= 1 && n <= NiveauxBalanceAna && c.niveaux[n - 1]) ? -1 : 0));
    }
    if (v == QLatin1String("INITSQL") || v == QLatin1String("MYSQL")) {
        m_requete = RequeteBalanceAna(c);
        return vb::Variant(m_requete);
    }
    if (v == QLatin1String("INITSQLFAMILLE") || v == QLatin1String("MYSQLFAMILLE")) return vb::Variant(QString());
    if (v == QLatin1String("INITSQLCOMPTE") || v == QLatin1String("MYSQLCOMPTE")) {
        m_requete = RequeteBalanceCompte(c);
        return vb::Variant(m_requete);
    }
    if (v == QLatin1String("INITSQLINVERSEE") || v == QLatin1String("MYSQLINVERSEE")) {
        m_requete = RequeteBalanceInvert(c);
        return vb::Variant(m_requete);
    }
    if (v == QLatin1String("CUMULRACINE")) {
        // args.value gives an empty Variant for a missing argument, which monnaie turns into a
        // default amount.
        m_totaux.Cumule(monnaie(args.value(0)), monnaie(args.value(1)));
        return vb::Variant(QString());
    }
    if (v == QLatin1String("SETLIBELRACINE")) {
        const QString racine = argument(args, 0).trimmed();
        if (racine.isEmpty()) return vb::Variant(QString());
        const QString libelle = LibelleRacine(racine);
        // A root that the chart does not name still gets a heading, such as "Racine 60".
        return vb::Variant(libelle.isEmpty() ? QStringLiteral("Racine ") + racine : libelle);
    }
    if (v == QLatin1String("CALCUL")) {
        const QString n = argument(args, 0).trimmed();
        // An empty argument is ignored on purpose of the test: toInt would turn it into 0 and
        // close level 0.
        if (!n.isEmpty()) m_totaux.Calcule(n.toInt());
        return vb::Variant(QString());
    }
    return {};
}

vb::Variant ExecutionBalanceAna::Valeur(int numero) const
{
    const CriteresBalanceAna c = criteres();
    switch (numero) {
    case 1:
        return vb::Variant(c.periode);
    case 2:
        return core::DateSiecle(vb::Variant(c.du.texte));
    case 3:
        return core::DateSiecle(vb::Variant(c.au.texte));
    case 6:
        return vb::Variant(c.comptes);
    case 7:
        return vb::Variant(c.postes);
    case 8:
        return vb::Variant(c.familles);
    case 9:
    case 10:
    case 28:
    case 29:
        // These four come from the last level closed by CALCUL, not from the sums still running.
        return m_totaux.Courant(numero);
    default:
        // An unknown number gives an empty string here, where ExecutionEditionAna lets its totals
        // answer Empty.
        return vb::Variant(QString());
    }
}

// ---------------------------------------------------------------- dynamic tables

TableDynamique::TableDynamique(QString nom)
    : m_nom(std::move(nom))
{
    // A table left by an earlier run is removed before this object uses the name.
    Supprime(m_nom);
}

TableDynamique::~TableDynamique()
{
    Supprime(m_nom);
}

void TableDynamique::Supprime(const QString& nom)
{
    // With no company open there is nothing to drop, which matters when the object outlives the
    // closing of the company.
    if (nom.isEmpty() || db().isNothing()) return;
    try {
        core::SupprimeTable(db(), nom, true);
    } catch (const vb::Erreur&) {
        // No table of that name.
    }
}

std::optional<long> TableDynamique::Remplit(const QString& sql, const QString& champsIndex, const QString& nomClair,
    const QList<QPair<QString, QString>>& nomsChamps, QString* erreur)
{
    try {
        // An empty statement is how the builders report a refused filter. Throwing here sends it
        // through the same failure path as an error from the database.
        if (sql.isEmpty()) throw vb::Erreur(3075, QStringLiteral("!#Le filtre n'est pas une condition valide."));
        // The statement must itself hold INTO with the name given to the constructor; the steps
        // below look the table up under m_nom.
        db().Execute(sql, dao::dbFailOnError);
        // The collection does not see a table made through SQL until it is refreshed, and both the
        // index and the properties need it.
        db().tableDefs().Refresh();
        core::AjouteIndex(db(), m_nom, QStringLiteral("Codes"), champsIndex, true, true);
        db().tableDefs().Refresh();
        dao::TableDef def = db().tableDefs()(m_nom);
        core::EcritProprieteTable(def, QStringLiteral("NomClair"), dao::dbText, vb::Variant(nomClair));
        // Each pair holds the name of a field, then its readable name.
        for (const auto& n : nomsChamps)
            core::EcritProprieteChamp(def.fields()(n.first), QStringLiteral("NomClair"), dao::dbText, vb::Variant(n.second));
        // An empty result is a success that returns 0; failure is the absence of a value, so
        // callers must tell the two apart.
        return static_cast<long>(def.RecordCount());
    } catch (const vb::Erreur& e) {
        if (erreur) *erreur = e.description();
        // A failure halfway, at the index for example, leaves no half-prepared table behind.
        Supprime(m_nom);
        return std::nullopt;
    }
}

} // namespace analytic
