/*
 * Edits a view's query as a grid of columns, sorts and filters, or as free SQL text when the grid
 * cannot hold it. Sql loads a statement through charge, the editing methods change the grid, and
 * GetSql builds the statement again with the joins its fields need; m_modeSql says whether the
 * grid or texteSql is the source. The table and the key fields must be set before Sql is called,
 * since loading resolves references against the one and adds the missing ones of the other. Valide
 * checks the name and the statement before it sets `valide`. Keyword searches run on a masked copy
 * of the text, so that a word inside a literal or a bracketed name is not taken for SQL.
 */
#include "lists/requeteur.h"

#include "core/modbase.h"
#include "core/msgboite.h"
#include "lists/tri.h"
#include "platform/dao/constantes.h"
#include "platform/jetsql/parser.h"
#include "platform/vb/erreur.h"

#include <QHash>
#include <QMutex>
#include <functional>

namespace lists {

namespace {

    // Calls `dehors` with each stretch of the text that stands outside literals and bracketed
    // names, `dedans` with each literal or bracketed name (delimiters included), in order.
    void parcourt(const QString& texte, const std::function<void(const QString&)>& dehors,
        const std::function<void(const QString&)>& dedans)
    {
        const qsizetype n = texte.size();
        qsizetype debut = 0;
        qsizetype i = 0;
        while (i < n) {
            const QChar c = texte.at(i);
            QChar fin;
            // A quote or "#" closes with the same character, a "[" with "]". For A='x''y' OR B the
            // calls are dehors(A=), dedans('x''y') and dehors( OR B).
            if (c == u'"' || c == u'\'' || c == u'#')
                fin = c;
            else if (c == u'[')
                fin = u']';
            else {
                ++i;
                continue;
            }
            if (i > debut) dehors(texte.mid(debut, i - debut));
            qsizetype j = i + 1;
            while (j < n) {
                if (texte.at(j) == fin) {
                    // A quote doubled inside a text literal is part of it.
                    if (fin != u']' && fin != u'#' && j + 1 < n && texte.at(j + 1) == fin) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // A literal left open runs to the end of the text: `j` is then n and qMin keeps the
            // cut inside the text.
            const qsizetype apres = qMin(j + 1, n);
            dedans(texte.mid(i, apres - i));
            i = debut = apres;
        }
        if (debut < n) dehors(texte.mid(debut));
    }

    // The text with the inside of its literals and bracketed names hidden (same length), for
    // finding keywords and operators.
    QString masque(const QString& texte)
    {
        QString r;
        r.reserve(texte.size());
        parcourt(
            texte, [&](const QString& s) { r += s; },
            [&](const QString& s) {
                // The delimiters stay and each character between them becomes U+E000, a
                // private-use character that no keyword contains. 'a AND b' keeps its 9
                // characters, so a position found in the mask is valid in the original text.
                r += s.at(0);
                if (s.size() > 1) r += QString(s.size() - 2, QChar(0xE000)) + s.back();
            });
        return r;
    }

    // The text with `f` applied outside its literals and bracketed names.
    QString horsLitteraux(const QString& texte, const std::function<QString(QString)>& f)
    {
        // `f` receives each stretch separately, so it cannot match a pattern that spans a literal.
        QString r;
        parcourt(
            texte, [&](const QString& s) { r += f(s); }, [&](const QString& s) { r += s; });
        return r;
    }

    // Removes every bracket, wherever it stands in the name.
    QString sansCrochets(QString nom)
    {
        return nom.remove(u'[').remove(u']').trimmed();
    }

    // Declared ahead because the three overloads call one another: expressions and sources may
    // hold a SELECT, which holds expressions and sources again.
    void tablesDe(const jetsql::ast::Select* s, QStringList& tables, bool& into);

    // Reaches the tables of subqueries, whether the subquery is the expression itself or sits
    // deeper among its arguments.
    void tablesDe(const jetsql::ast::Expr* e, QStringList& tables, bool& into)
    {
        if (!e) return;
        if (e->sel) tablesDe(e->sel.get(), tables, into);
        for (const auto& a : e->args)
            tablesDe(a.get(), tables, into);
    }

    // A join carries its two sides and its ON condition; a plain table adds its name and a derived
    // table is followed through its SELECT. Null branches are allowed and end the descent.
    void tablesDe(const jetsql::ast::Source* s, QStringList& tables, bool& into)
    {
        if (!s) return;
        if (s->genre == jetsql::ast::Source::Table) tables << s->nom;
        if (s->sel) tablesDe(s->sel.get(), tables, into);
        tablesDe(s->gauche.get(), tables, into);
        tablesDe(s->droite.get(), tables, into);
        tablesDe(s->on.get(), tables, into);
    }

    // Visits each clause of each core, so a table named solely in a HAVING or an ORDER BY subquery
    // is collected too. `into` is raised and not lowered here: the caller starts it at false.
    void tablesDe(const jetsql::ast::Select* s, QStringList& tables, bool& into)
    {
        if (!s) return;
        for (const jetsql::ast::Core& c : s->cores) {
            if (!c.into.isEmpty()) into = true;
            for (const auto& item : c.items)
                tablesDe(item.e.get(), tables, into);
            for (const auto& source : c.from)
                tablesDe(source.get(), tables, into);
            tablesDe(c.where.get(), tables, into);
            for (const auto& g : c.groupBy)
                tablesDe(g.get(), tables, into);
            tablesDe(c.having.get(), tables, into);
        }
        for (const auto& t : s->orderBy)
            tablesDe(t.e.get(), tables, into);
    }

    const QString refusSelect = QStringLiteral("!#Seules les requêtes de type SELECT sont acceptées.");

    // The conditions of a WHERE joined by AND outside literals and parentheses; the AND of a
    // BETWEEN stays in its condition.
    QStringList decoupeEt(const QString& where)
    {
        // Splitting is decided on the mask and the pieces are cut from the original, which works
        // because both have the same length.
        const QString m = masque(where).toUpper();
        QStringList r;
        int niveau = 0;
        qsizetype debut = 0;
        for (qsizetype i = 0; i < m.size(); ++i) {
            const QChar c = m.at(i);
            if (c == u'(') ++niveau;
            if (c == u')') --niveau;
            if (niveau != 0 || !QStringView(m).mid(i).startsWith(u" AND ")) continue;
            const QString courante = m.mid(debut, i - debut);
            // If no AND has come since the last BETWEEN of the current piece, this one separates
            // its bounds. In "A BETWEEN 1 AND 2 AND B=3" the first AND is passed over and the
            // second cuts, giving "A BETWEEN 1 AND 2" and "B=3".
            const qsizetype entre = courante.lastIndexOf(QLatin1String(" BETWEEN "));
            if (entre >= 0 && !courante.mid(entre).contains(QLatin1String(" AND "))) continue;
            r << where.mid(debut, i - debut).trimmed();
            // " AND " is 5 characters long; the loop's own ++i adds the last step, so the scan
            // resumes exactly at `debut`.
            debut = i + 5;
            i += 4;
        }
        r << where.mid(debut).trimmed();
        return r;
    }

    // The literal a value shows as, when the grid writes it back as it stands; false otherwise.
    bool valeurRelue(const QString& litteral, int type, QString& affichee)
    {
        // Converts the literal to its typed form and back, and compares. On a Long field "007"
        // comes back as "7", so it is refused and the statement opens as text instead of being
        // rewritten. The parameters noted on the way are thrown away.
        affichee = ValeurAffichee(litteral.trimmed());
        TableauParametres p;
        return ValeurSql(affichee, type, p) == litteral.trimmed();
    }

    // Looks at the relation in both directions, as the join building does. An error reading the
    // relations counts as no relation, which sends the statement to text mode.
    bool relieesParUneRelation(const dao::Database& db, const QString& a, const QString& b)
    {
        try {
            const dao::Relations relations = db.relations();
            for (int i = 0; i < relations.Count(); ++i) {
                const dao::Relation r = relations(i);
                if ((r.Table().compare(a, Qt::CaseInsensitive) == 0
                        && r.ForeignTable().compare(b, Qt::CaseInsensitive) == 0)
                    || (r.Table().compare(b, Qt::CaseInsensitive) == 0
                        && r.ForeignTable().compare(a, Qt::CaseInsensitive) == 0))
                    return true;
            }
        } catch (const vb::Erreur&) {
        }
        return false;
    }

} // namespace

QString ReduitBlancs(const QString& sql)
{
    return horsLitteraux(sql, [](QString s) {
        // One pass halves a run of blanks, so it is repeated until no pair is left: four blanks
        // become two, then one. Blanks inside values and bracketed names are kept.
        while (s.contains(QLatin1String("  ")))
            s.replace(QLatin1String("  "), QLatin1String(" "));
        return s;
    });
}

namespace {

    // An empty answer means no refusal; it is also the answer when the analysis raises an error, a
    // case left to whatever runs the statement.
    QString refusRequete(const QString& sql, const QString& tablePrincipale)
    {
        jetsql::ast::Instruction ins;
        try {
            ins = jetsql::analyse(sql);
        } catch (const vb::Erreur&) {
            return {};
        }
        if (ins.genre != jetsql::ast::Instruction::Select || !ins.select) return refusSelect;
        QStringList tables;
        bool into = false;
        tablesDe(ins.select.get(), tables, into);
        // SELECT ... INTO creates a table, so it gets the same message as a statement that is not
        // a SELECT.
        if (into) return refusSelect;
        const QString principale = sansCrochets(tablePrincipale);
        for (const QString& t : tables) {
            const QString nom = sansCrochets(t);
            const bool systeme = nom.startsWith(QLatin1String("Sys"), Qt::CaseInsensitive)
                || nom.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive);
            // A system table may be read when it is the view's own main table; anywhere else,
            // subqueries included, the first one met gives the refusal.
            if (systeme && nom.compare(principale, Qt::CaseInsensitive) != 0)
                return QStringLiteral("!#Une vue ne peut pas lire la table système \"%1\".").arg(nom);
        }
        return {};
    }

} // namespace

QString RefusRequeteVue(const QString& sql, const QString& tablePrincipale)
{
    // The answer depends on the text alone; a list opened again asks it of the same statement,
    // so the last ones are kept rather than the statement parsed at each opening.
    static QMutex verrou;
    static QHash<QString, QString> reponses;
    // The table is part of the key because the same statement may be refused for one main table
    // and accepted for another.
    const QString cle = tablePrincipale + u'\n' + sql;
    {
        // The lock is held for the lookup alone and not during the analysis. Two threads may then
        // analyse the same statement at once; both reach the same answer and the second insert
        // replaces the first.
        const QMutexLocker garde(&verrou);
        if (const auto i = reponses.constFind(cle); i != reponses.constEnd()) return *i;
    }
    const QString refus = refusRequete(sql, tablePrincipale);
    const QMutexLocker garde(&verrou);
    // The store is emptied whole at 64 answers, which bounds its memory without tracking the age
    // of each entry.
    if (reponses.size() >= 64) reponses.clear();
    reponses.insert(cle, refus);
    return refus;
}

// Brings each key to the form Table.Champ, with m_table for a reference that names no table: "ID"
// in Clients becomes Clients.ID. m_table must therefore be set first.
void EditeurRequete::ChampsID(const QStringList& references)
{
    m_champsID.clear();
    for (const QString& r : references) {
        if (r.trimmed().isEmpty()) continue;
        const qsizetype point = r.indexOf(u'.');
        m_champsID << (point < 0 ? NomComplet(sansCrochets(m_table), sansCrochets(r))
                                 : NomComplet(sansCrochets(r.left(point)), sansCrochets(r.mid(point + 1))));
    }
}

// The name at opening is kept apart from the one being typed. A view that opens under
// NomVueStandard has a fixed name, and NomAccepte lets it keep that name.
void EditeurRequete::NomSQL(const QString& n)
{
    nom = n;
    m_nomInitial = n;
    m_nomModifiable = n.trimmed().compare(NomVueStandard, Qt::CaseInsensitive) != 0;
}

QString EditeurRequete::libelle(const QString& reference) const
{
    const QString l = LibelleChamp(Db, m_table, reference);
    return l.isEmpty() ? reference : l;
}

// The text comparison comes first and also settles references absent from the catalogue. Otherwise
// both are resolved, so that "Code" and "Clients.Code" count as the same field when Clients is the
// main table.
bool EditeurRequete::memeChamp(const QString& a, const QString& b) const
{
    if (sansCrochets(a).compare(sansCrochets(b), Qt::CaseInsensitive) == 0) return true;
    ChampCatalogue ca;
    ChampCatalogue cb;
    return DecoupeChamp(Db, a, ca, sansCrochets(m_table)) && DecoupeChamp(Db, b, cb, sansCrochets(m_table))
        && ca.table.compare(cb.table, Qt::CaseInsensitive) == 0
        && ca.champ.compare(cb.champ, Qt::CaseInsensitive) == 0;
}

bool EditeurRequete::estCle(const QString& reference) const
{
    for (const QString& cle : m_champsID)
        if (memeChamp(cle, reference)) return true;
    return false;
}

bool EditeurRequete::estAffiche(const QString& reference) const
{
    for (const ChampAffiche& c : champs)
        if (memeChamp(c.reference, reference)) return true;
    return false;
}

// Starts from an empty grid so that nothing of a previous statement survives. An empty `sql` is
// not an error: it gives a grid holding the key fields alone.
void EditeurRequete::Sql(const QString& sql)
{
    champs.clear();
    for (TriRequete& t : tris)
        t = {};
    for (FiltreRequete& f : filtres)
        f = {};
    m_modeSql = false;
    texteSql = sql.trimmed();
    if (!texteSql.isEmpty() && !charge(texteSql)) {
        // What the grid cannot show opens as a text: it is never refused.
        m_modeSql = true;
        // charge fills the grid as it reads and may stop halfway, so what it left is wiped here.
        champs.clear();
        for (TriRequete& t : tris)
            t = {};
        for (FiltreRequete& f : filtres)
            f = {};
    }
    // Key fields that the statement does not show are added at the end with the position 0,
    // whereas columns read from a SELECT are numbered from 1.
    for (const QString& cle : m_champsID) {
        ChampCatalogue c;
        if (!estAffiche(cle) && DecoupeChamp(Db, cle, c, sansCrochets(m_table)))
            champs << ChampAffiche { libelle(cle), cle, 0 };
    }
}

// Returns false at the first thing the grid could not write back identically; the grid may then be
// partly filled and the caller clears it. The PARAMETERS clause is not read, since GetSql declares
// again the parameters found in the filter values.
bool EditeurRequete::charge(const QString& sql)
{
    // Keywords and parentheses are set apart outside the literals only: a value never changes.
    QString s = horsLitteraux(sql, [](QString t) {
        RemplaceTout(t, QStringLiteral("SELECT*"), QStringLiteral("SELECT *"));
        RemplaceTout(t, QStringLiteral("*FROM"), QStringLiteral("* FROM"));
        // The blanks make "IN(1,2)" match the search for " IN ", and line breaks turned into
        // blanks do the same for " AND " and the clause names.
        t.replace(u'(', QLatin1String(" ( ")).replace(u')', QLatin1String(" ) "));
        t.replace(u'\r', u' ').replace(u'\n', u' ');
        return t;
    });
    s = s.trimmed();
    if (s.endsWith(u';')) s.chop(1);
    // Clauses the grid does not hold would be lost when it builds the statement again.
    const QString global = u' ' + masque(s).toUpper() + u' ';
    for (const char* mot : { " GROUP BY ", " HAVING ", " UNION ", " INTO ", " TRANSFORM ", " PIVOT ", " WITH " })
        if (global.contains(QLatin1String(mot))) return false;
    const PartiesSql p = DecoupeSql(s);
    if (p.select.isEmpty() || p.from.isEmpty()) return false;
    // The FROM is built again with LEFT JOINs over the relations: another kind of join would
    // change the rows the view shows.
    const QString from = u' ' + masque(p.from).toUpper() + u' ';
    // Every JOIN must be accounted for by a LEFT JOIN or a LEFT OUTER JOIN: one INNER and one LEFT
    // give 2 against 1, and the statement opens as text. A comma means several sources and a
    // SELECT a subquery, neither of which the grid can hold.
    if (from.contains(u',') || from.contains(QLatin1String("SELECT"))
        || from.count(QLatin1String(" JOIN ")) != from.count(QLatin1String(" LEFT JOIN "))
                + from.count(QLatin1String(" LEFT OUTER JOIN ")))
        return false;
    const QString principale = sansCrochets(m_table);
    QStringList tables;

    const QStringList items = p.select.split(u',');
    for (int i = 0; i < items.size(); ++i) {
        const QString ref = items.at(i).trimmed();
        ChampCatalogue c;
        // "*", an alias or a computed column is not a field of the catalogue, so any of them ends
        // the loading here.
        if (!DecoupeChamp(Db, ref, c, principale)) return false;
        champs << ChampAffiche { libelle(ref), ref, i + 1 };
        tables << c.table;
    }

    if (!p.where.isEmpty()) {
        const QStringList conditions = decoupeEt(p.where);
        if (conditions.size() > LignesFiltre) return false;
        // Tried in this order, not by position in the condition: the two-character operators must
        // precede "=", "<" and ">", or "A>=3" would be cut at "=" with "A>" as its field.
        static const QStringList operateurs { QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("<>"),
            QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">"), QStringLiteral(" LIKE "),
            QStringLiteral(" IN "), QStringLiteral(" BETWEEN ") };
        for (int k = 0; k < conditions.size(); ++k) {
            QString cond = conditions.at(k);
            QString m = masque(cond).toUpper();
            // Undoes the parentheses that the WHERE building puts around a BETWEEN; with them left
            // on, the field name would start with "(".
            if (m.contains(QLatin1String(" BETWEEN ")) && m.startsWith(u'(') && m.endsWith(u')')) {
                cond = cond.mid(1, cond.size() - 2).trimmed();
                m = masque(cond).toUpper();
            }
            qsizetype pos = -1;
            qsizetype longueur = 0;
            QString op;
            for (const QString& o : operateurs) {
                pos = m.indexOf(o);
                if (pos >= 0) {
                    op = o.trimmed();
                    longueur = o.size();
                    break;
                }
            }
            if (pos < 0) return false;
            // For "T.Prix >= 10" the operator is at 7 with a length of 2, which leaves "T.Prix"
            // and "10".
            const QString gauche = cond.left(pos).trimmed();
            const QString droite = cond.mid(pos + longueur).trimmed();
            ChampCatalogue c;
            if (!DecoupeChamp(Db, gauche, c, principale)) return false;
            FiltreRequete f { libelle(gauche), gauche, op, {} };
            if (op == QLatin1String("LIKE")) {
                if (!valeurRelue(droite, dao::dbText, f.valeur)) return false;
                // Without a wildcard the grid would cut the value to the field's size or add
                // "*": only a value it writes back as it stands is shown.
                const bool joker = f.valeur.contains(u'*') || f.valeur.contains(u'?') || f.valeur.contains(u']');
                // With a field of size 5, LIKE "ABC" would be written back as "ABC*" and is
                // refused here, while "ABCDE" fills the field and passes.
                if (!joker && c.type != dao::dbDate && c.taille > 0 && f.valeur.size() != c.taille) return false;
                f.operateur = QStringLiteral("Comme");
            } else if (op == QLatin1String("IN")) {
                if (!droite.startsWith(u'(') || !droite.endsWith(u')')) return false;
                QStringList valeurs;
                // Each value must survive the round trip by itself; one that does not refuses the
                // whole statement.
                for (const QString& item : droite.mid(1, droite.size() - 2).split(u',')) {
                    QString v;
                    if (!valeurRelue(item, c.type, v)) return false;
                    valeurs << v;
                }
                f.operateur = QStringLiteral("Dans");
                f.valeur = valeurs.join(QStringLiteral(", "));
            } else if (op == QLatin1String("BETWEEN")) {
                // Searched on the mask, so an AND inside a quoted bound is not taken for the
                // separator.
                const qsizetype et = masque(droite).toUpper().indexOf(QLatin1String(" AND "));
                if (et < 0) return false;
                QString bas;
                QString haut;
                // "Entre" is later split at its first comma, so a lower bound holding one would
                // move the limit between the bounds. The upper bound may hold commas.
                if (!valeurRelue(droite.left(et), c.type, bas) || !valeurRelue(droite.mid(et + 5), c.type, haut)
                    || bas.contains(u','))
                    return false;
                f.operateur = QStringLiteral("Entre");
                f.valeur = bas + QStringLiteral(", ") + haut;
            } else if (!valeurRelue(droite, c.type, f.valeur)) {
                return false;
            }
            // `k` stays within the array because the number of conditions was checked against
            // LignesFiltre above.
            filtres[k] = f;
            tables << c.table;
        }
    }

    if (!p.orderBy.isEmpty()) {
        const QStringList cles = p.orderBy.split(u',');
        // The grid has two sort rows; a third key would be lost on rebuilding.
        if (cles.size() > 2) return false;
        for (int k = 0; k < cles.size(); ++k) {
            bool descendant = false;
            const QString ref = CleSansSens(cles.at(k), &descendant);
            ChampCatalogue c;
            if (!DecoupeChamp(Db, ref, c, principale)) return false;
            tris[k] = { libelle(ref), ref, descendant };
            tables << c.table;
        }
    }

    // Every other table is joined to the main one by a relation when the statement is built.
    for (const QString& t : tables)
        if (t.compare(principale, Qt::CaseInsensitive) != 0 && !relieesParUneRelation(Db, principale, t))
            return false;
    return true;
}

// In text mode the typed statement is returned untouched. Otherwise the columns, the filters and
// the sorts each add to `from` the joins their tables need, and a table already joined is not
// joined again.
QString EditeurRequete::GetSql() const
{
    if (m_modeSql) return texteSql;
    const QString principale = sansCrochets(m_table);
    // The blanks around the name are what the join building relies on to see that a table is
    // already present.
    QString from = m_table.startsWith(u'[') ? m_table : QStringLiteral(" [") + principale + QStringLiteral("] ");
    const auto joint = [&](const QString& reference) {
        ChampCatalogue c;
        if (DecoupeChamp(Db, reference, c, principale) && c.table.compare(principale, Qt::CaseInsensitive) != 0)
            JointTable(Db, from, principale, c.table);
    };
    QStringList items;
    for (const ChampAffiche& c : champs) {
        items << c.reference;
        joint(c.reference);
    }
    // A SELECT needs at least one column: with none chosen, the main table's fields are all
    // listed, or "*" stands in when they cannot be read.
    if (items.isEmpty()) {
        try {
            const dao::Fields f = Db.tableDefs()(principale).fields();
            for (int i = 0; i < f.Count(); ++i)
                items << NomComplet(principale, f(i).Name());
        } catch (const vb::Erreur&) {
            items << QStringLiteral("*");
        }
    }
    QList<LigneFiltre> lignes;
    for (const FiltreRequete& f : filtres)
        if (!f.libelle.trimmed().isEmpty() && !f.reference.trimmed().isEmpty())
            lignes << LigneFiltre { f.reference, f.operateur, f.valeur };
    // Changes `from` as well as returning the condition, so the statement may not be assembled
    // before this call.
    const ResultatFiltre where = ConstruitSql(Db, lignes, from, principale);
    QStringList tri;
    for (const TriRequete& t : tris) {
        if (t.reference.trimmed().isEmpty() || t.libelle.trimmed().isEmpty()) continue;
        tri << t.reference + (t.descendant ? QStringLiteral(" DESC") : QString());
        joint(t.reference);
    }
    QString sql;
    if (!where.parametres.isEmpty()) sql = QStringLiteral("PARAMETERS ") + where.parametres + QStringLiteral(";\r\n");
    // `from` is complete from here on, the sorts having added the last joins.
    sql += QStringLiteral("SELECT ") + items.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + from;
    if (!where.where.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + where.where;
    if (!tri.isEmpty()) sql += QStringLiteral(" ORDER BY ") + tri.join(QStringLiteral(", "));
    return ReduitBlancs(sql).trimmed();
}

QString EditeurRequete::Caption() const
{
    if (ModeAffichage.compare(QLatin1String("COLONNES"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Vue : colonnage");
    if (!ModeAffichage.isEmpty()) return QStringLiteral("Vue : tris et filtres");
    QString clair;
    try {
        clair = vb::CStr(core::LitPropriete(Db.tableDefs()(sansCrochets(m_table)).properties(),
            QStringLiteral("NomClair")))
                    .trimmed();
    } catch (const vb::Erreur&) {
    }
    // The title falls back on the table's name when it has no display name or when reading it
    // fails.
    if (clair.isEmpty()) clair = sansCrochets(m_table);
    if (ModeVue == 0) return clair + QStringLiteral(" : Modification de la requête courante");
    if (m_nomInitial.trimmed().isEmpty()) return clair + QStringLiteral(" : Nouvelle vue");
    // Shows the name at opening, so the title does not follow what is being typed.
    return clair + QStringLiteral(" : Vue \"") + m_nomInitial + u'"';
}

// True when text mode is on at the end, whether it was already or has just been confirmed; any
// answer but the first button leaves the grid in charge.
bool EditeurRequete::ActiveModeSql()
{
    if (m_modeSql) return true;
    const int r = core::MsgBoite(QStringLiteral("i#Le mode \"SQL\" permet d'accéder à un langage de programmation@"
                                                "des requêtes et nécessite un niveau de connaissance avancé.@@"
                                                "Confirmez-vous l'activation de ce mode ?"),
        QStringLiteral("Mode SQL"), QStringLiteral("&Oui;-+&Non"));
    if (r != 1) return false;
    // Must precede the change of mode: once m_modeSql is true, GetSql returns texteSql itself and
    // the grid's statement would not be captured.
    texteSql = GetSql();
    m_modeSql = true;
    return true;
}

// Choosing a blank label empties the row. Otherwise the operator is reset to suit the new field's
// type while the value already typed stays; a field that cannot be resolved gets ">=".
void EditeurRequete::ChoisitFiltre(int ligne, const QString& libelleChoisi, const QString& reference)
{
    if (ligne < 0 || ligne >= LignesFiltre) return;
    if (libelleChoisi.trimmed().isEmpty()) {
        EffaceFiltre(ligne);
        return;
    }
    FiltreRequete& f = filtres[ligne];
    f.libelle = libelleChoisi;
    f.reference = reference;
    ChampCatalogue c;
    f.operateur = DecoupeChamp(Db, reference, c, sansCrochets(m_table)) ? OperateurParDefaut(c.type)
                                                                        : QStringLiteral(">=");
}

void EditeurRequete::EffaceFiltre(int ligne)
{
    if (ligne >= 0 && ligne < LignesFiltre) filtres[ligne] = {};
}

// A new field keeps the direction already set on that row; a blank label clears the row, direction
// included.
void EditeurRequete::ChoisitTri(int rang, const QString& libelleChoisi, const QString& reference)
{
    if (rang < 0 || rang > 1) return;
    if (libelleChoisi.trimmed().isEmpty()) {
        EffaceTri(rang);
        return;
    }
    tris[rang].libelle = libelleChoisi;
    tris[rang].reference = reference;
}

void EditeurRequete::EffaceTri(int rang)
{
    if (rang >= 0 && rang <= 1) tris[rang] = {};
}

// Refuses a blank or unknown field and one already shown, even under another spelling, so a column
// cannot be added twice.
bool EditeurRequete::AjouteChamp(const QString& reference)
{
    ChampCatalogue c;
    if (reference.trimmed().isEmpty() || !DecoupeChamp(Db, reference, c, sansCrochets(m_table))) return false;
    if (estAffiche(reference)) return false;
    champs << ChampAffiche { libelle(reference), reference, 0 };
    return true;
}

bool EditeurRequete::SupprimeChamp(int index)
{
    if (index < 0 || index >= champs.size()) return false;
    // Key fields must stay in the list, so their removal is refused with a message; a bad index is
    // refused silently.
    if (estCle(champs.at(index).reference)) {
        core::MsgBoite(QStringLiteral("!#Ce champ doit figurer obligatoirement dans la liste."),
            QStringLiteral("Attention"));
        return false;
    }
    champs.removeAt(index);
    return true;
}

// Swaps the column with its neighbour and returns its new index. A negative `sens` moves it up,
// anything else down. At an edge nothing moves: with 3 columns, index 2 and sens 1 give the target
// 3, and 2 is returned.
int EditeurRequete::DeplaceChamp(int index, int sens)
{
    const int vers = index + (sens < 0 ? -1 : 1);
    if (index < 0 || index >= champs.size() || vers < 0 || vers >= champs.size()) return index;
    champs.swapItemsAt(index, vers);
    return vers;
}

bool EditeurRequete::NomAccepte()
{
    if (!m_nomModifiable || nom.trimmed().compare(NomVueStandard, Qt::CaseInsensitive) != 0) return true;
    core::MsgBoite(QStringLiteral("!# '") + NomVueStandard
            + QStringLiteral("' est un nom de vue réservé !@Vous devez en choisir un différent."),
        Caption());
    return false;
}

// Stops at the first failed check with its message, and sets `valide` once all have passed. It
// does not put `valide` back to false on a failure.
bool EditeurRequete::Valide()
{
    // With ModeVue at 0 the current query is being changed rather than a named view, so there is
    // no name to check.
    if (ModeVue != 0) {
        if (nom.trimmed().isEmpty()) {
            core::MsgBoite(QStringLiteral("!#Vous devez saisir un nom de vue."), QStringLiteral("Erreur"));
            return false;
        }
        if (!NomAccepte()) return false;
    }
    const QString sql = GetSql();
    // Typed text may lack a SELECT or a FROM, in which case DecoupeSql gives an empty `select`.
    // The grid writes both itself, so it is not tested.
    if (m_modeSql && DecoupeSql(sql).select.isEmpty()) {
        core::MsgBoite(refusSelect, QStringLiteral("Erreur"));
        return false;
    }
    if (const QString refus = RefusRequeteVue(sql, m_table); !refus.isEmpty()) {
        core::MsgBoite(refus, QStringLiteral("Erreur"));
        return false;
    }
    for (const TriRequete& t : tris) {
        ChampCatalogue c;
        if (t.reference.trimmed().isEmpty() || !DecoupeChamp(Db, t.reference, c, sansCrochets(m_table))) continue;
        // Jet cannot sort on a long binary field, so this is reported here rather than when the
        // view is opened.
        if (c.type == dao::dbLongBinary) {
            core::MsgBoite(QStringLiteral("!#Le champ \"") + t.libelle
                    + QStringLiteral("\" ne peut être utilisé comme critère de classement."),
                QStringLiteral("Erreur"));
            return false;
        }
    }
    valide = true;
    return true;
}

} // namespace lists
