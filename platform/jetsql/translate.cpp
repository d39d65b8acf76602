#include "platform/jetsql/erreurs.h"
#include "platform/jetsql/jetsql.h"
#include "platform/jetsql/niveau.h"
#include "platform/jetsql/parser.h"
#include "platform/jetsql/quote.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <mutex>

namespace jetsql {

using namespace ast;

namespace {

    QString nomSql(const QString& nom)
    {
        QString r = nom;
        r.replace(u'"', QLatin1StringView("\"\""));
        return u'"' + r + u'"';
    }

    QString reelSql(double v)
    {
        QString r = QString::number(v, 'g', 17);
        if (!r.contains(u'.') && !r.contains(u'e') && !r.contains(u'n') && !r.contains(u'i'))
            r += QLatin1StringView(".0");
        return r;
    }

    bool numerique(int type)
    {
        switch (type) {
        case TypeBooleen:
        case TypeOctet:
        case TypeEntier:
        case TypeEntierLong:
        case TypeMonetaire:
        case TypeSimple:
        case TypeDouble:
        case TypeDate:
        case TypeEntierTresLong:
        case TypeDecimal:
            return true;
        }
        return false;
    }

    // The type of a value that is either of two: the same, or a Double for two numbers.
    int typeCommun(int a, int b)
    {
        if (a == b) return a;
        if (numerique(a) && numerique(b) && a != TypeDate && b != TypeDate) return TypeDouble;
        return 0;
    }

    bool estTexte(int type)
    {
        return type == TypeTexte || type == TypeMemo;
    }

    bool estEntier(int type)
    {
        return type == TypeBooleen || type == TypeOctet || type == TypeEntier || type == TypeEntierLong
            || type == TypeEntierTresLong;
    }

    // A translated expression.
    struct Tr
    {
        QString sql;
        int type = 0; // Jet type code, 0 when unknown
        bool predicat = false; // an SQLite truth value (1/0), not Jet's -1/0
        bool colonne = false; // a plain column: its declared collation applies
        bool agregat = false;
        bool nonNul = false; // never Null: a literal, or text joined to one
        int taille = 0; // a field's size, carried to SELECT INTO
        bool chaine = false; // "(x || y ...)": texts joined by &, never Null
    };

    struct Vue
    {
        QString nomRef; // how Jet qualifies its columns: alias, else table name
        QString sqlRef; // the qualifier written in SQLite
        QList<Colonne> colonnes;
        bool connue = false;
        // A subquery or a saved query: its columns may be expressions without the JET collation.
        bool derivee = false;
    };

    struct Portee
    {
        std::vector<Vue> vues;
        const Core* core = nullptr;
        QStringList nomsSortie; // output names of core's items, when computed
        Portee* parent = nullptr;
        QSet<const Expr*> enCours; // aliases being inlined, against cycles
        // Find* over a query: the columns are the query's output, written unqualified.
        bool sortieSeule = false;
    };

    struct Agregat
    {
        const char* jet;
        const char* sqlite;
    };

    const Agregat agregats[] = { { "SUM", "jet_sum" }, { "AVG", "jet_avg" }, { "COUNT", "count" },
        { "MIN", "min" }, { "MAX", "max" }, { "FIRST", "jet_first" }, { "LAST", "jet_last" },
        { "STDEV", "jet_stdev" }, { "STDEVP", "jet_stdevp" }, { "VAR", "jet_var" }, { "VARP", "jet_varp" } };

    const Agregat* agregat(const QString& nom)
    {
        for (const Agregat& a : agregats)
            if (nom.compare(QLatin1StringView(a.jet), Qt::CaseInsensitive) == 0) return &a;
        return nullptr;
    }

    // The scalar functions: Jet name, arguments min/max, result type (0 unknown, -1 the type
    // of the first argument), and whether the translator passes the Jet type of the first
    // argument as an extra last argument (Format and CStr need to know a date from a number).
    struct FonctionTraduite
    {
        const char* nom;
        int min, max;
        int type;
        bool avecType = false;
    };

    const FonctionTraduite fonctions[] = {
        { "LEFT", 2, 2, TypeTexte },
        { "RIGHT", 2, 2, TypeTexte },
        { "MID", 2, 3, TypeTexte },
        { "LEN", 1, 1, TypeEntierLong },
        { "INSTR", 2, 4, TypeEntierLong },
        { "INSTRREV", 2, 4, TypeEntierLong },
        { "TRIM", 1, 1, TypeTexte },
        { "LTRIM", 1, 1, TypeTexte },
        { "RTRIM", 1, 1, TypeTexte },
        { "UCASE", 1, 1, TypeTexte },
        { "LCASE", 1, 1, TypeTexte },
        { "SPACE", 1, 1, TypeTexte },
        { "STRING", 2, 2, TypeTexte },
        { "CHR", 1, 1, TypeTexte },
        { "ASC", 1, 1, TypeEntier },
        { "STR", 1, 1, TypeTexte, true },
        { "VAL", 1, 1, TypeDouble },
        { "CSTR", 1, 1, TypeTexte, true },
        { "CDBL", 1, 1, TypeDouble },
        { "CSNG", 1, 1, TypeSimple },
        { "CLNG", 1, 1, TypeEntierLong },
        { "CINT", 1, 1, TypeEntier },
        { "CBYTE", 1, 1, TypeOctet },
        { "CCUR", 1, 1, TypeMonetaire },
        { "CBOOL", 1, 1, TypeBooleen },
        { "CDATE", 1, 1, TypeDate },
        { "CVDATE", 1, 1, TypeDate },
        { "INT", 1, 1, -1 },
        { "FIX", 1, 1, -1 },
        { "ABS", 1, 1, -1 },
        { "SGN", 1, 1, TypeEntier },
        { "ROUND", 1, 2, -1 },
        { "SQR", 1, 1, TypeDouble },
        { "EXP", 1, 1, TypeDouble },
        { "LOG", 1, 1, TypeDouble },
        { "FORMAT", 1, 2, TypeTexte, true },
        { "YEAR", 1, 1, TypeEntier },
        { "MONTH", 1, 1, TypeEntier },
        { "DAY", 1, 1, TypeEntier },
        { "HOUR", 1, 1, TypeEntier },
        { "MINUTE", 1, 1, TypeEntier },
        { "SECOND", 1, 1, TypeEntier },
        { "WEEKDAY", 1, 2, TypeEntier },
        { "DATESERIAL", 3, 3, TypeDate },
        { "TIMESERIAL", 3, 3, TypeDate },
        { "DATEVALUE", 1, 1, TypeDate },
        { "TIMEVALUE", 1, 1, TypeDate },
        { "DATEADD", 3, 3, TypeDate },
        { "DATEDIFF", 3, 5, TypeEntierLong },
        { "DATEPART", 2, 4, TypeEntier },
        { "NOW", 0, 0, TypeDate },
        { "DATE", 0, 0, TypeDate },
        { "TIME", 0, 0, TypeDate },
        { "REPLACE", 3, 6, TypeTexte },
        { "STRCOMP", 2, 3, TypeEntier },
        { "ISNUMERIC", 1, 1, TypeBooleen },
        { "ISDATE", 1, 1, TypeBooleen },
        { "HEX", 1, 1, TypeTexte },
        { "OCT", 1, 1, TypeTexte },
        { "MONTHNAME", 1, 2, TypeTexte },
        { "WEEKDAYNAME", 1, 3, TypeTexte },
        { "STRREVERSE", 1, 1, TypeTexte },
        { "UCASE$", 1, 1, TypeTexte },
    };

    // `Compte Like '41*'`: the values that match lie between the literal prefix and the next
    // prefix in the JET order, a range the column's index can serve; Like still decides.
    QString bornesPrefixe(const QString& colonne, const QString& motif)
    {
        int n = 0;
        while (n < motif.size() && !QStringLiteral("*?#[").contains(motif[n]))
            ++n;
        if (n == 0 || n == motif.size()) return QString();
        const QString prefixe = motif.left(n);
        const QChar dernier = prefixe.back();
        // The next character in the JET order is the next code only inside 0-8 and a-y.
        const bool suivantSimple = (dernier >= u'0' && dernier <= u'8')
            || (dernier.toLower() >= u'a' && dernier.toLower() <= u'y');
        if (!suivantSimple) return QStringLiteral("%1 >= %2 AND ").arg(colonne, sqlTexte(prefixe));
        const QString borne = prefixe.left(n - 1) + QChar(dernier.unicode() + 1);
        return QStringLiteral("%1 >= %2 AND %1 < %3 AND ").arg(colonne, sqlTexte(prefixe), sqlTexte(borne));
    }

    const FonctionTraduite* fonction(QString nom)
    {
        if (nom.endsWith(u'$')) nom.chop(1);
        for (const FonctionTraduite& f : fonctions)
            if (nom.compare(QLatin1StringView(f.nom), Qt::CaseInsensitive) == 0) return &f;
        return nullptr;
    }

    class Traducteur
    {
    public:
        Traducteur(const QString& texte, const SchemaInfo& schema, Statement& st)
            : m_texte(texte)
            , m_schema(schema)
            , m_st(st)
        {
        }

        void instruction(Instruction& ins);
        QString condition(const Expr& e, Portee& p) { return predicat(e, p); }
        void porteeSource(const QString& source, Portee& p);
        void declareParametres(const std::vector<Parametre>& params);
        void sansParametres() { m_sansParametres = true; }

    private:
        const QString& m_texte;
        const SchemaInfo& m_schema;
        Statement& m_st;
        int m_requetesImbriquees = 0;
        bool m_sansParametres = false;
        int m_profondeur = 0;
        // SQLite refuses an expression deeper than 1000 levels; the translation stops there too,
        // before its own recursion could exhaust the stack.
        static constexpr int ProfondeurMax = 1000;
        // Output aliases are inlined where they are used: a chain of them doubling at each step
        // must not grow the statement without bound.
        static constexpr qsizetype TexteMax = qsizetype(1) << 24;
        static constexpr int AliasMax = 2000;
        int m_aliasDeveloppes = 0;

        auto niveau()
        {
            return Niveau(m_profondeur, ProfondeurMax, [this] { tropComplexe(); });
        }
        [[noreturn]] void tropComplexe() const { erreurJet(3360, QString(), m_texte); }

        [[noreturn]] void erreurExpr(const Expr& e)
        {
            erreurJet(3075, m_texte.mid(e.debut, std::max(1, e.fin - e.debut)), m_texte);
        }

        QString selectSql(const Select& s, Portee* parent, QList<Colonne>* colonnes = nullptr);
        QString coreSql(const Core& c, Portee* parent, QList<Colonne>* colonnes, const std::vector<Tri>* tri);
        QString sourceSql(const Source& s, Portee& p);
        QString fichier(const QString& base, QString* alias);
        void ajouteTable(
            const QString& nom, const QString& base, const QString& alias, Portee& p, QString& sql);
        QStringList nomsSortie(const Core& c);

        Tr expr(const Expr& e, Portee& p, bool enPredicat = false);
        Tr noeud(const Expr& e, Portee& p, bool enPredicat);
        Tr logique(const Expr& e, Portee& p, bool enPredicat);
        Tr concatenation(const Expr& e, Portee& p);
        Tr binaire(const Expr& e, const Tr& a, const Tr& b);
        QString valeur(const Expr& e, Portee& p) { return valeurDe(expr(e, p)); }
        QString predicat(const Expr& e, Portee& p) { return expr(e, p, true).sql; }
        static QString valeurDe(const Tr& t)
        {
            return t.predicat ? QStringLiteral("(-(%1))").arg(t.sql) : t.sql;
        }
        Tr colonne(const Expr& e, Portee& p);
        Tr parametre(const QString& nom);
        Tr appel(const Expr& e, Portee& p, bool enPredicat);
        Tr comparaison(const QString& op, const Tr& a, const Tr& b);
        static QString collation(const Tr& a, const Tr& b)
        {
            if (a.colonne || b.colonne) return QString();
            if ((numerique(a.type) && b.type != TypeTexte && b.type != TypeMemo)
                || (numerique(b.type) && a.type != TypeTexte && a.type != TypeMemo))
                return QString();
            return QStringLiteral(" COLLATE JET");
        }
        QString texteDe(const Tr& t)
        {
            if (estTexte(t.type) || estEntier(t.type)) return t.sql;
            return QStringLiteral("jet_cstr(%1, %2)").arg(valeurDe(t)).arg(t.type);
        }
        const Vue* trouveVue(const QString& nom, Portee& p, Portee** ou = nullptr);

        void insert(Instruction& ins);
        void update(Instruction& ins);
        void suppression(Instruction& ins);
        void ddl(Instruction& ins);
        QString nomTableExistante(const QString& nom);
        bool m_etoileInconnue = false; // a "T.*" whose columns are unknown was met
    };

    void Traducteur::declareParametres(const std::vector<Parametre>& params)
    {
        for (const Parametre& prm : params) {
            m_st.parametres.append(prm.nom);
            m_st.typesParametres.append(prm.type);
        }
    }

    Tr Traducteur::parametre(const QString& nom)
    {
        // A Find* condition has no parameters: Jet does not know the name.
        if (m_sansParametres) erreurJet(3070, nom, m_texte);
        int i = 0;
        for (; i < m_st.parametres.size(); ++i)
            if (m_st.parametres[i].compare(nom, Qt::CaseInsensitive) == 0) break;
        if (i == m_st.parametres.size()) {
            m_st.parametres.append(nom);
            m_st.typesParametres.append(0);
        }
        Tr t;
        t.sql = QStringLiteral("?%1").arg(i + 1);
        t.type = m_st.typesParametres[i];
        return t;
    }

    QString Traducteur::fichier(const QString& base, QString* alias)
    {
        const QString chemin = m_schema.cheminBase(base);
        if (chemin.isEmpty()) erreurJet(3024, base, m_texte);
        if (m_schema.estCetteBase(chemin)) {
            *alias = QStringLiteral("main");
            return {};
        }
        for (const Attache& a : std::as_const(m_st.attaches)) {
            if (a.chemin == chemin) {
                *alias = a.alias;
                return chemin;
            }
        }
        Attache a;
        a.chemin = chemin;
        a.alias = QStringLiteral("vz_base%1").arg(m_st.attaches.size() + 1);
        m_st.attaches.append(a);
        *alias = a.alias;
        return chemin;
    }

    void Traducteur::ajouteTable(
        const QString& nom, const QString& base, const QString& alias, Portee& p, QString& sql)
    {
        Vue v;
        if (!base.isEmpty()) {
            QString schemaAlias;
            const QString chemin = fichier(base, &schemaAlias);
            const SchemaInfo* autre = chemin.isEmpty() ? &m_schema : m_schema.schemaDe(chemin);
            QString exact = nom;
            if (autre) {
                const auto t = autre->table(nom);
                if (!t) erreurJet(3078, nom, m_texte);
                exact = *t;
                v.colonnes = autre->colonnes(exact);
                v.connue = true;
            }
            v.nomRef = alias.isEmpty() ? exact : alias;
            v.sqlRef = nomSql(v.nomRef);
            sql = nomSql(schemaAlias) + u'.' + nomSql(exact) + QLatin1StringView(" AS ") + v.sqlRef;
        } else if (const auto t = m_schema.table(nom)) {
            v.nomRef = alias.isEmpty() ? *t : alias;
            v.sqlRef = nomSql(v.nomRef);
            v.colonnes = m_schema.colonnes(*t);
            v.connue = true;
            sql = nomSql(*t);
            if (!alias.isEmpty()) sql += QLatin1StringView(" AS ") + v.sqlRef;
        } else if (const auto q = m_schema.requete(nom)) {
            // A saved query read as a subquery; one that names itself would never end.
            if (++m_requetesImbriquees > 16) erreurJet(3078, nom, m_texte);
            Instruction ins = analyse(*q);
            if (ins.genre != Instruction::Select) erreurJet(3078, nom, m_texte);
            declareParametres(ins.parametres);
            QList<Colonne> cols;
            const QString sous = selectSql(*ins.select, nullptr, &cols);
            --m_requetesImbriquees;
            v.nomRef = alias.isEmpty() ? nom : alias;
            v.sqlRef = nomSql(v.nomRef);
            v.colonnes = cols;
            v.connue = true;
            v.derivee = true;
            sql = u'(' + sous + QLatin1StringView(") AS ") + v.sqlRef;
        } else {
            erreurJet(3078, nom, m_texte);
        }
        p.vues.push_back(std::move(v));
    }

    QString Traducteur::sourceSql(const Source& s, Portee& p)
    {
        switch (s.genre) {
        case Source::Table: {
            QString sql;
            ajouteTable(s.nom, s.base, s.alias, p, sql);
            return sql;
        }
        case Source::SousRequete: {
            QList<Colonne> cols;
            const QString sous = selectSql(*s.sel, p.parent, &cols);
            Vue v;
            v.nomRef = s.alias.isEmpty() ? QStringLiteral("vz_sous%1").arg(p.vues.size()) : s.alias;
            v.sqlRef = nomSql(v.nomRef);
            v.colonnes = cols;
            v.connue = true;
            v.derivee = true;
            p.vues.push_back(v);
            return u'(' + sous + QLatin1StringView(") AS ") + v.sqlRef;
        }
        case Source::Jointure: {
            const QString g = sourceSql(*s.gauche, p);
            const QString d = sourceSql(*s.droite, p);
            const QString on = predicat(*s.on, p);
            return QStringLiteral("(%1 %2 JOIN %3 ON %4)").arg(g, s.jointure, d, on);
        }
        }
        return QString();
    }

    const Vue* Traducteur::trouveVue(const QString& nom, Portee& p, Portee** ou)
    {
        for (Portee* q = &p; q; q = q->parent) {
            for (const Vue& v : q->vues) {
                if (v.nomRef.compare(nom, Qt::CaseInsensitive) == 0) {
                    if (ou) *ou = q;
                    return &v;
                }
            }
        }
        return nullptr;
    }

    Tr Traducteur::colonne(const Expr& e, Portee& p)
    {
        Tr t;
        t.colonne = true;
        if (!e.qualif.isEmpty()) {
            if (p.sortieSeule) {
                // A Find* condition over a query: "T.Champ" is the query's column Champ.
                for (const Vue& v : p.vues)
                    for (const Colonne& c : v.colonnes)
                        if (c.nom.compare(e.qualif + u'.' + e.texte, Qt::CaseInsensitive) == 0
                            || c.nom.compare(e.texte, Qt::CaseInsensitive) == 0) {
                            t.sql = nomSql(c.nom);
                            t.type = c.type;
                            return t;
                        }
                return parametre(e.qualif + u'.' + e.texte);
            }
            const Vue* v = trouveVue(e.qualif, p);
            if (!v) return parametre(e.qualif + u'.' + e.texte);
            if (!v->connue) {
                t.sql = v->sqlRef + u'.' + nomSql(e.texte);
                return t;
            }
            for (const Colonne& c : v->colonnes) {
                if (c.nom.compare(e.texte, Qt::CaseInsensitive) == 0) {
                    t.sql = v->sqlRef + u'.' + nomSql(c.nom);
                    t.type = c.type;
                    t.taille = c.taille;
                    t.colonne = !v->derivee;
                    return t;
                }
            }
            return parametre(e.qualif + u'.' + e.texte);
        }
        for (Portee* q = &p; q; q = q->parent) {
            const Vue* trouvee = nullptr;
            const Colonne* col = nullptr;
            bool inconnues = false;
            for (const Vue& v : q->vues) {
                if (!v.connue) {
                    inconnues = true;
                    continue;
                }
                for (const Colonne& c : v.colonnes) {
                    if (c.nom.compare(e.texte, Qt::CaseInsensitive) == 0) {
                        if (trouvee && trouvee != &v) erreurJet(3079, e.texte, m_texte);
                        trouvee = &v;
                        col = &c;
                    }
                }
            }
            if (trouvee) {
                t.sql = q->sortieSeule ? nomSql(col->nom) : trouvee->sqlRef + u'.' + nomSql(col->nom);
                t.type = col->type;
                t.taille = col->taille;
                t.colonne = !trouvee->derivee;
                return t;
            }
            // An output alias used elsewhere in the same SELECT: Jet reads its expression.
            if (q->core) {
                for (int i = 0; i < int(q->core->items.size()); ++i) {
                    const Item& it = q->core->items[i];
                    if (!it.alias.isEmpty() && it.alias.compare(e.texte, Qt::CaseInsensitive) == 0
                        && !q->enCours.contains(it.e.get())) {
                        if (++m_aliasDeveloppes > AliasMax) tropComplexe();
                        q->enCours.insert(it.e.get());
                        Tr r = expr(*it.e, *q);
                        q->enCours.remove(it.e.get());
                        r.sql = u'(' + r.sql + u')';
                        r.colonne = false;
                        return r;
                    }
                }
            }
            if (inconnues) {
                t.sql = nomSql(e.texte);
                return t;
            }
        }
        // Date, Now and Time written without parentheses, where no field has the name.
        for (const char* f : { "DATE", "NOW", "TIME" }) {
            if (!e.entreCrochets && e.texte.compare(QLatin1StringView(f), Qt::CaseInsensitive) == 0) {
                t.sql = QStringLiteral("jet_%1()").arg(QString::fromLatin1(f).toLower());
                t.type = TypeDate;
                t.colonne = false;
                return t;
            }
        }
        return parametre(e.texte);
    }

    Tr Traducteur::comparaison(const QString& op, const Tr& a, const Tr& b)
    {
        Tr t;
        t.predicat = true;
        t.sql = u'(' + valeurDe(a) + collation(a, b) + u' ' + op + u' ' + valeurDe(b) + u')';
        t.agregat = a.agregat || b.agregat;
        return t;
    }

    Tr Traducteur::appel(const Expr& e, Portee& p, bool enPredicat)
    {
        Tr t;
        QString nom = e.texte;
        if (nom.endsWith(u'$')) nom.chop(1);
        const int n = int(e.args.size());
        if (const Agregat* ag = agregat(nom)) {
            if (n != 1) erreurExpr(e);
            t.agregat = true;
            if (e.args[0]->genre == Expr::Etoile) {
                if (qstrcmp(ag->jet, "COUNT") != 0) erreurExpr(e);
                t.sql = QStringLiteral("count(*)");
                t.type = TypeEntierLong;
                return t;
            }
            const Tr a = expr(*e.args[0], p);
            t.sql = QStringLiteral("%1(%2)").arg(QLatin1StringView(ag->sqlite), valeurDe(a));
            if (qstrcmp(ag->jet, "COUNT") == 0)
                t.type = TypeEntierLong;
            else if (qstrcmp(ag->jet, "SUM") == 0)
                t.type = a.type == TypeMonetaire ? TypeMonetaire
                                                 : (numerique(a.type) && a.type != TypeDate ? TypeDouble : 0);
            else if (qstrcmp(ag->jet, "MIN") == 0 || qstrcmp(ag->jet, "MAX") == 0
                || qstrcmp(ag->jet, "FIRST") == 0 || qstrcmp(ag->jet, "LAST") == 0)
                t.type = a.type;
            else
                t.type = TypeDouble;
            return t;
        }
        if (nom.compare(QLatin1StringView("IIF"), Qt::CaseInsensitive) == 0) {
            if (n != 3) erreurExpr(e);
            // Only the branch chosen is evaluated, as Jet does; a Null condition is False.
            const QString c = predicat(*e.args[0], p);
            const Tr a = expr(*e.args[1], p, enPredicat);
            const Tr b = expr(*e.args[2], p, enPredicat);
            const bool pred = enPredicat && a.predicat && b.predicat;
            t.sql = QStringLiteral("(CASE WHEN %1 THEN %2 ELSE %3 END)")
                        .arg(c, pred ? a.sql : valeurDe(a), pred ? b.sql : valeurDe(b));
            t.predicat = pred;
            t.type = e.args[1]->genre == Expr::Nul
                ? b.type
                : (e.args[2]->genre == Expr::Nul ? a.type : typeCommun(a.type, b.type));
            return t;
        }
        if (nom.compare(QLatin1StringView("ISNULL"), Qt::CaseInsensitive) == 0) {
            if (n != 1) erreurExpr(e);
            t.sql = QStringLiteral("(%1 IS NULL)").arg(valeur(*e.args[0], p));
            t.predicat = true;
            return t;
        }
        if (nom.compare(QLatin1StringView("NZ"), Qt::CaseInsensitive) == 0) {
            if (n < 1 || n > 2) erreurExpr(e);
            const Tr a = expr(*e.args[0], p);
            if (n == 2) {
                const Tr b = expr(*e.args[1], p);
                t.sql = QStringLiteral("COALESCE(%1, %2)").arg(valeurDe(a), valeurDe(b));
                t.type = typeCommun(a.type, b.type);
            } else {
                // Without a default, Nz gives Empty: 0 for a number, "" otherwise.
                t.sql = QStringLiteral("COALESCE(%1, %2)")
                            .arg(valeurDe(a), numerique(a.type) ? QStringLiteral("0") : QStringLiteral("''"));
                t.type = a.type;
            }
            return t;
        }
        if (nom.compare(QLatin1StringView("SWITCH"), Qt::CaseInsensitive) == 0) {
            if (n < 2 || n % 2) erreurExpr(e);
            t.sql = QStringLiteral("(CASE");
            for (int i = 0; i < n; i += 2)
                t.sql += QStringLiteral(" WHEN %1 THEN %2")
                             .arg(predicat(*e.args[i], p), valeur(*e.args[i + 1], p));
            t.sql += QStringLiteral(" END)");
            return t;
        }
        const FonctionTraduite* f = fonction(nom);
        if (!f) erreurJet(3085, e.texte, m_texte);
        if (n < f->min || n > f->max) erreurExpr(e);
        QStringList args;
        int typePremier = 0;
        for (int i = 0; i < n; ++i) {
            const Tr a = expr(*e.args[i], p);
            if (i == 0) typePremier = a.type;
            t.agregat = t.agregat || a.agregat;
            args.append(valeurDe(a));
        }
        if (f->avecType) {
            while (args.size() < f->max)
                args.append(QStringLiteral("NULL"));
            args.append(QString::number(typePremier));
        }
        t.sql = QStringLiteral("jet_%1(%2)")
                    .arg(QString::fromLatin1(f->nom).toLower(), args.join(QLatin1StringView(", ")));
        t.type = f->type == -1 ? typePremier : f->type;
        return t;
    }

    Tr Traducteur::expr(const Expr& e, Portee& p, bool enPredicat)
    {
        const auto garde = niveau();
        Tr t = noeud(e, p, enPredicat);
        if (t.sql.size() > TexteMax) tropComplexe();
        return t;
    }

    // Terms joined by one associative operator, as a balanced tree: a chain of thousands of
    // OR stays a few levels deep for SQLite.
    QString equilibre(const QStringList& parties, qsizetype debut, qsizetype fin, const QString& op)
    {
        if (fin - debut == 1) return parties[debut];
        const qsizetype milieu = debut + (fin - debut) / 2;
        return u'(' + equilibre(parties, debut, milieu, op) + u' ' + op + u' '
            + equilibre(parties, milieu, fin, op) + u')';
    }

    // A AND B AND C..., read along the chain without recursion. Jet's And and Or are bitwise
    // on numbers: from the left, operands are combined bitwise until a truth value (or a
    // condition context) makes the rest logical. Both forms are associative.
    Tr Traducteur::logique(const Expr& e, Portee& p, bool enPredicat)
    {
        std::vector<const Expr*> operandes;
        const Expr* gauche = &e;
        while (gauche->genre == Expr::Binaire && gauche->op == e.op) {
            operandes.push_back(gauche->args[1].get());
            gauche = gauche->args[0].get();
        }
        operandes.push_back(gauche);
        std::reverse(operandes.begin(), operandes.end());
        Tr t;
        QStringList bits, conditions;
        for (const Expr* o : operandes) {
            const Tr a = expr(*o, p, enPredicat);
            t.agregat = t.agregat || a.agregat;
            if (conditions.isEmpty() && !enPredicat && !a.predicat) {
                bits.append(a.sql);
                continue;
            }
            if (conditions.isEmpty() && !bits.isEmpty())
                conditions.append(equilibre(
                    bits, 0, bits.size(), e.op == u"AND" ? QStringLiteral("&") : QStringLiteral("|")));
            conditions.append(a.sql);
        }
        if (conditions.isEmpty()) {
            t.sql
                = equilibre(bits, 0, bits.size(), e.op == u"AND" ? QStringLiteral("&") : QStringLiteral("|"));
            t.type = TypeEntierLong;
        } else {
            t.sql = equilibre(conditions, 0, conditions.size(), e.op);
            t.predicat = true;
        }
        return t;
    }

    // A chain of "&" is read left to right in a loop, not by recursion: a long chain written by a
    // program stays one level deep whatever its length. Null counts as "" and numbers and dates
    // read as VB writes them; only Null & Null is Null.
    Tr Traducteur::concatenation(const Expr& e, Portee& p)
    {
        std::vector<const Expr*> termes;
        const Expr* x = &e;
        while (x->genre == Expr::Binaire && x->op == u"&") {
            termes.push_back(x->args[1].get());
            x = x->args[0].get();
        }
        termes.push_back(x);
        std::reverse(termes.begin(), termes.end());
        // One flat (x || y || z): SQLite's parser takes a long chain, not deep parentheses.
        const auto cote = [this](const Tr& t) {
            if (t.chaine) return t.sql.mid(1, t.sql.size() - 2);
            return t.nonNul ? texteDe(t) : QStringLiteral("COALESCE(%1, '')").arg(texteDe(t));
        };
        // Past the first term that cannot be Null the chain is flat: its pieces are gathered and
        // joined once, so the text grows in linear time.
        Tr a = expr(*termes.front(), p);
        QStringList morceaux;
        qsizetype taille = 0;
        for (size_t i = 1; i < termes.size(); ++i) {
            const Tr b = expr(*termes[i], p);
            a.agregat = a.agregat || b.agregat;
            if (!morceaux.isEmpty() || a.nonNul || b.nonNul) {
                if (morceaux.isEmpty()) {
                    morceaux << cote(a);
                    taille = morceaux.back().size();
                }
                morceaux << cote(b);
                taille += morceaux.back().size() + 4;
                a.nonNul = true;
            } else {
                a.sql = QStringLiteral("jet_concat(%1, %2)").arg(texteDe(a), texteDe(b));
                a.chaine = false;
                taille = a.sql.size();
            }
            a.type = TypeTexte;
            a.colonne = a.predicat = false;
            a.taille = 0;
            if (taille > TexteMax) tropComplexe();
        }
        if (!morceaux.isEmpty()) {
            a.sql = u'(' + morceaux.join(QStringLiteral(" || ")) + u')';
            a.chaine = true;
            a.type = TypeTexte;
        }
        return a;
    }

    // One binary operator (other than And, Or and &) over its translated operands.
    Tr Traducteur::binaire(const Expr& e, const Tr& a, const Tr& b)
    {
        const QString& op = e.op;
        Tr t;
        t.agregat = a.agregat || b.agregat;
        const QString va = valeurDe(a), vb = valeurDe(b);
        if (op == u"=" || op == u"<>" || op == u"<" || op == u">" || op == u"<=" || op == u">=")
            return comparaison(op, a, b);
        if (op == u"XOR" || op == u"EQV" || op == u"IMP") {
            if (op == u"XOR")
                t.sql = QStringLiteral("((%1 | %2) & ~(%1 & %2))").arg(va, vb);
            else if (op == u"EQV")
                t.sql = QStringLiteral("(~((%1 | %2) & ~(%1 & %2)))").arg(va, vb);
            else
                t.sql = QStringLiteral("((~%1) | %2)").arg(va, vb);
            t.type = TypeEntierLong;
            return t;
        }
        if (op == u"+") {
            if (estTexte(a.type) && estTexte(b.type)) {
                t.sql = QStringLiteral("(%1 || %2)").arg(va, vb);
                t.type = TypeTexte;
            } else if (numerique(a.type) && numerique(b.type)) {
                t.sql = QStringLiteral("(%1 + %2)").arg(va, vb);
                t.type = a.type == TypeDate || b.type == TypeDate
                    ? TypeDate
                    : (a.type == b.type ? a.type : TypeDouble);
            } else {
                // Decided row by row, as VB does: two texts join, otherwise numbers add.
                t.sql = QStringLiteral("jet_plus(%1, %2)").arg(va, vb);
            }
            return t;
        }
        if (op == u"-" || op == u"*") {
            t.sql = QStringLiteral("(%1 %2 %3)").arg(va, op, vb);
            if (op == u"-" && a.type == TypeDate && b.type == TypeDate)
                t.type = TypeDouble;
            else if (op == u"-" && a.type == TypeDate)
                t.type = TypeDate;
            else
                t.type = numerique(a.type) && a.type == b.type
                    ? a.type
                    : (numerique(a.type) && numerique(b.type) ? TypeDouble : 0);
            return t;
        }
        if (op == u"/") {
            const Expr& d = *e.args[1];
            // SQLite divides integers as integers; a division by zero is an error, not Null.
            if (d.genre == Expr::Nombre && d.texte.toDouble() != 0)
                t.sql = QStringLiteral("(%1 / %2)").arg(va, reelSql(d.texte.toDouble()));
            else
                t.sql = QStringLiteral("jet_div(%1, %2)").arg(va, vb);
            t.type = TypeDouble;
            return t;
        }
        if (op == u"\\" || op == u"MOD" || op == u"^") {
            const char* f = op == u"\\" ? "jet_intdiv" : (op == u"MOD" ? "jet_mod" : "jet_pow");
            t.sql = QStringLiteral("%1(%2, %3)").arg(QLatin1StringView(f), va, vb);
            t.type = op == u"^" ? TypeDouble : TypeEntierLong;
            return t;
        }
    erreurExpr(e);
    }

    Tr Traducteur::noeud(const Expr& e, Portee& p, bool enPredicat)
    {
        Tr t;
        switch (e.genre) {
        case Expr::Nombre:
            t.sql = e.texte;
            t.type = e.texte.contains(u'.') || e.texte.contains(u'e', Qt::CaseInsensitive) ? TypeDouble
                                                                                           : TypeEntierLong;
            t.nonNul = true;
            return t;
        case Expr::Texte:
            t.sql = sqlTexte(e.texte);
            t.type = TypeTexte;
            t.nonNul = true;
            return t;
        case Expr::Date:
            t.sql = reelSql(e.nombre);
            t.type = TypeDate;
            t.nonNul = true;
            return t;
        case Expr::Nul:
            t.sql = QStringLiteral("NULL");
            return t;
        case Expr::Colonne:
            return colonne(e, p);
        case Expr::Etoile:
            erreurExpr(e);
        case Expr::Unaire: {
            // A chain of prefix operators (Not Not -x) is walked in a loop, each link counted as a
            // level: a long chain costs one level of the stack.
            std::vector<std::pair<const Expr*, bool>> chaine; // each operator with its enPredicat
            bool predicat = enPredicat;
            const Expr* x = &e;
            for (; x->genre == Expr::Unaire; x = x->args[0].get()) {
                chaine.emplace_back(x, predicat);
                predicat = x->op == u"NOT" && predicat;
            }
            if (m_profondeur + static_cast<qsizetype>(chaine.size()) > ProfondeurMax) tropComplexe();
            Tr a = expr(*x, p, predicat);
            for (auto it = chaine.rbegin(); it != chaine.rend(); ++it) {
                const QString& op = it->first->op;
                Tr u;
                u.agregat = a.agregat;
                if (op == u"NOT") {
                    if (a.predicat || it->second) {
                        u.sql = QStringLiteral("(NOT %1)").arg(a.sql);
                        u.predicat = true;
                    } else {
                        // Jet's Not is bitwise on numbers: Not 0 is -1, Not -1 is 0.
                        u.sql = QStringLiteral("(~%1)").arg(a.sql);
                        u.type = a.type;
                    }
                } else {
                    u.sql = op == u"-" ? QStringLiteral("(-%1)").arg(valeurDe(a)) : valeurDe(a);
                    u.type = a.type;
                }
                if (u.sql.size() > TexteMax) tropComplexe();
                a = std::move(u);
            }
            return a;
        }
        case Expr::Binaire: {
            const QString& op = e.op;
            if (op == u"AND" || op == u"OR") return logique(e, p, enPredicat);
            if (op == u"&") return concatenation(e, p);
            // The left operands of a chain (a + b + c ...) are walked in a loop, each link counted
            // as a level, so that a long chain costs one level of the stack.
            std::vector<const Expr*> chaine;
            for (const Expr* x = &e; x->genre == Expr::Binaire && x->op != u"AND" && x->op != u"OR" && x->op != u"&";
                 x = x->args[0].get())
                chaine.push_back(x);
            if (m_profondeur + static_cast<qsizetype>(chaine.size()) > ProfondeurMax) tropComplexe();
            Tr a = expr(*chaine.back()->args[0], p);
            for (auto it = chaine.rbegin(); it != chaine.rend(); ++it) {
                const Tr b = expr(*(*it)->args[1], p);
                a = binaire(**it, a, b);
                if (a.sql.size() > TexteMax) tropComplexe();
            }
            return a;
        }
        case Expr::Entre: {
            const Tr a = expr(*e.args[0], p);
            const Tr b = expr(*e.args[1], p);
            const Tr c = expr(*e.args[2], p);
            t.sql = QStringLiteral("(%1%2 %3BETWEEN %4 AND %5)")
                        .arg(valeurDe(a), collation(a, b.colonne ? b : c),
                            e.non ? QStringLiteral("NOT ") : QString(), valeurDe(b), valeurDe(c));
            t.predicat = true;
            t.agregat = a.agregat || b.agregat || c.agregat;
            return t;
        }
        case Expr::Dans: {
            const Tr a = expr(*e.args[0], p);
            QString liste;
            if (e.sel) {
                liste = selectSql(*e.sel, &p);
            } else {
                QStringList items;
                for (size_t i = 1; i < e.args.size(); ++i)
                    items.append(valeur(*e.args[i], p));
                liste = items.join(QLatin1StringView(", "));
            }
            Tr premier;
            if (!e.sel && e.args.size() > 1)
                premier = expr(*e.args[1], p);
            else
                premier.colonne = true; // a subquery's column brings its own collation
            t.sql = QStringLiteral("(%1%2 %3IN (%4))")
                        .arg(valeurDe(a), collation(a, premier), e.non ? QStringLiteral("NOT ") : QString(),
                            liste);
            t.predicat = true;
            t.agregat = a.agregat;
            return t;
        }
        case Expr::Comme: {
            const Tr a = expr(*e.args[0], p);
            const Tr b = expr(*e.args[1], p);
            t.sql = QStringLiteral("(%1jet_like(%2, %3))")
                        .arg(e.non ? QStringLiteral("NOT ") : QString(), valeurDe(b), valeurDe(a));
            if (!e.non && a.colonne && estTexte(a.type) && e.args[1]->genre == Expr::Texte)
                t.sql = bornesPrefixe(a.sql, e.args[1]->texte) + t.sql;
            t.predicat = true;
            t.agregat = a.agregat || b.agregat;
            return t;
        }
        case Expr::EstNul: {
            const Tr a = expr(*e.args[0], p);
            t.sql = QStringLiteral("(%1 IS %2NULL)")
                        .arg(valeurDe(a), e.non ? QStringLiteral("NOT ") : QString());
            t.predicat = true;
            t.agregat = a.agregat;
            return t;
        }
        case Expr::Fonction:
            return appel(e, p, enPredicat);
        case Expr::SousRequete: {
            QList<Colonne> cols;
            t.sql = u'(' + selectSql(*e.sel, &p, &cols) + u')';
            if (cols.size() == 1) t.type = cols[0].type;
            return t;
        }
        case Expr::Existe:
            t.sql = QStringLiteral("(%1EXISTS (%2))")
                        .arg(e.non ? QStringLiteral("NOT ") : QString(), selectSql(*e.sel, &p));
            t.predicat = true;
            return t;
        }
        erreurExpr(e);
    }

    QStringList Traducteur::nomsSortie(const Core& c)
    {
        // Jet's names: the alias; the field's name; "SumOfMontant" for an aggregate of one
        // field; "Expr1000", "Expr1001"... for the other expressions.
        QStringList noms;
        int expr = 1000;
        for (const Item& it : c.items) {
            if (!it.alias.isEmpty()) {
                noms.append(it.alias);
            } else if (it.e->genre == Expr::Colonne) {
                noms.append(it.e->texte);
            } else if (it.e->genre == Expr::Fonction && agregat(it.e->texte) && it.e->args.size() == 1
                && it.e->args[0]->genre == Expr::Colonne) {
                QString ag = it.e->texte.toLower();
                ag[0] = ag[0].toUpper();
                if (ag == u"Stdev")
                    ag = QStringLiteral("StDev");
                else if (ag == u"Stdevp")
                    ag = QStringLiteral("StDevP");
                else if (ag == u"Varp")
                    ag = QStringLiteral("VarP");
                noms.append(ag + QLatin1StringView("Of") + it.e->args[0]->texte);
            } else if (it.e->genre == Expr::Etoile) {
                noms.append(QString());
            } else {
                noms.append(QStringLiteral("Expr%1").arg(expr++));
            }
        }
        return noms;
    }

    QString Traducteur::coreSql(
        const Core& c, Portee* parent, QList<Colonne>* colonnes, const std::vector<Tri>* tri)
    {
        Portee p;
        p.parent = parent;
        p.core = &c;
        QStringList from;
        for (const SourceP& s : c.from)
            from.append(sourceSql(*s, p));

        QString sql = QStringLiteral("SELECT ");
        if (c.distinct) sql += QLatin1StringView("DISTINCT ");
        // DISTINCTROW drops rows that repeat whole records of the tables; over the joins the
        // program writes it yields the same rows as without it.
        const QStringList noms = nomsSortie(c);
        struct Sortie
        {
            QString sql, nom, qualif;
            int type = 0;
            bool brute = false; // "T".* of a table whose columns are unknown
            int taille = 0;
        };
        std::vector<Sortie> sorties;
        for (size_t i = 0; i < c.items.size(); ++i) {
            const Item& it = c.items[i];
            if (it.e->genre == Expr::Etoile) {
                bool trouve = false;
                for (const Vue& v : p.vues) {
                    if (!it.e->qualif.isEmpty() && v.nomRef.compare(it.e->qualif, Qt::CaseInsensitive) != 0)
                        continue;
                    trouve = true;
                    if (!v.connue) {
                        m_etoileInconnue = true;
                        sorties.push_back(
                            { v.sqlRef + QLatin1StringView(".*"), QString(), QString(), 0, true });
                        continue;
                    }
                    for (const Colonne& col : v.colonnes)
                        sorties.push_back({ v.sqlRef + u'.' + nomSql(col.nom), col.nom, v.nomRef, col.type,
                            false, col.taille });
                }
                if (!trouve) erreurJet(it.e->qualif.isEmpty() ? 3067 : 3078, it.e->qualif, m_texte);
                continue;
            }
            const Tr t = expr(*it.e, p);
            sorties.push_back({ valeurDe(t), noms[i], it.e->genre == Expr::Colonne ? it.e->qualif : QString(),
                t.type, false, t.taille });
        }
        // A name that two tables give is qualified on each side, as Jet names them: "Ecr.Date".
        QHash<QString, int> occurrences;
        for (const Sortie& s : sorties)
            ++occurrences[s.nom.toLower()];
        QStringList items;
        QList<Colonne> cols;
        for (Sortie& s : sorties) {
            if (s.brute) {
                items.append(s.sql);
                continue;
            }
            if (occurrences.value(s.nom.toLower()) > 1 && !s.qualif.isEmpty())
                s.nom = s.qualif + u'.' + s.nom;
            items.append(s.sql + QLatin1StringView(" AS ") + nomSql(s.nom));
            Colonne col;
            col.nom = s.nom;
            col.type = s.type;
            col.taille = s.taille;
            cols.append(col);
        }
        if (items.isEmpty()) erreurJet(3141, QString(), m_texte);
        const QString debut = sql;
        sql += items.join(QLatin1StringView(", "));
        QString suite; // FROM to HAVING
        if (!from.isEmpty()) suite += QLatin1StringView(" FROM ") + from.join(QLatin1StringView(", "));
        if (c.where) suite += QLatin1StringView(" WHERE ") + predicat(*c.where, p);
        if (!c.groupBy.empty()) {
            QStringList g;
            for (const ExprP& e : c.groupBy) {
                const Tr t = expr(*e, p);
                if (e->genre == Expr::Nombre || e->genre == Expr::Texte || e->genre == Expr::Date) {
                    // SQLite reads GROUP BY 1 as the first column; Jet as the constant 1.
                    g.append(QStringLiteral("CAST(%1 AS NUMERIC)").arg(t.sql));
                    continue;
                }
                g.append(t.colonne || numerique(t.type) ? valeurDe(t)
                                                        : valeurDe(t) + QLatin1StringView(" COLLATE JET"));
            }
            suite += QLatin1StringView(" GROUP BY ") + g.join(QLatin1StringView(", "));
        }
        if (c.having) {
            // HAVING without GROUP BY makes the whole table one group, in both engines.
            suite += QLatin1StringView(" HAVING ") + predicat(*c.having, p);
        }
        sql += suite;
        QStringList o;
        bool ordinal = false;
        if (tri && !tri->empty()) {
            for (const Tri& t : *tri) {
                Tr r;
                if (t.e->genre == Expr::Nombre && !t.e->texte.contains(u'.')) {
                    // ORDER BY 2: the second output column, as in SQLite.
                    r.sql = t.e->texte;
                    r.colonne = true;
                    ordinal = true;
                } else {
                    r = expr(*t.e, p);
                }
                QString s = valeurDe(r);
                if (!r.colonne && !numerique(r.type)) s += QLatin1StringView(" COLLATE JET");
                o.append(s + (t.desc ? QLatin1StringView(" DESC") : QLatin1StringView("")));
            }
            sql += QLatin1StringView(" ORDER BY ") + o.join(QLatin1StringView(", "));
        }
        if (!c.top.isEmpty()) {
            // TOP n PERCENT: the count is only known once the rows are; ask SQLite for it.
            const QString nombre = c.pourcent
                ? QStringLiteral("(SELECT CAST((count(*) * %1 + 99) / 100 AS INTEGER) FROM (%2%3))")
                      .arg(c.top, debut + items.join(QLatin1StringView(", ")), suite)
                : c.top;
            if (!o.isEmpty() && !ordinal && !c.distinct && cols.size() == items.size()) {
                // Over a sort, Jet's TOP n keeps the rows tied with the last one.
                QStringList noms;
                for (const Colonne& col : std::as_const(cols))
                    noms.append(nomSql(col.nom));
                sql = QStringLiteral(
                    "SELECT %1 FROM (%2, RANK() OVER (ORDER BY %3) AS \"vz_rang\"%4) WHERE \"vz_rang\" <= %5 "
                    "ORDER BY \"vz_rang\"")
                          .arg(noms.join(QLatin1StringView(", ")),
                              debut + items.join(QLatin1StringView(", ")), o.join(QLatin1StringView(", ")),
                              suite, nombre);
            } else {
                sql += QLatin1StringView(" LIMIT ") + nombre;
            }
        }
        if (colonnes) *colonnes = cols;
        return sql;
    }

    QString Traducteur::selectSql(const Select& s, Portee* parent, QList<Colonne>* colonnes)
    {
        const auto garde = niveau();
        if (s.cores.size() == 1) return coreSql(s.cores[0], parent, colonnes, &s.orderBy);
        QList<Colonne> premieres;
        QStringList parties;
        for (size_t i = 0; i < s.cores.size(); ++i) {
            QList<Colonne> cols;
            if (!s.cores[i].top.isEmpty())
                parties.append(
                    QStringLiteral("SELECT * FROM (%1)").arg(coreSql(s.cores[i], parent, &cols, nullptr)));
            else
                parties.append(coreSql(s.cores[i], parent, &cols, nullptr));
            if (i == 0)
                premieres = cols;
            else if (cols.size() != premieres.size())
                erreurJet(3307, QString(), m_texte);
        }
        QString sql = parties[0];
        for (int i = 1; i < parties.size(); ++i)
            sql += u' ' + s.unions[i - 1] + u' ' + parties[i];
        if (!s.orderBy.empty()) {
            QStringList o;
            for (const Tri& t : s.orderBy) {
                int rang = -1;
                if (t.e->genre == Expr::Colonne) {
                    // "Ecr.Date" names the output column so called, else the one called "Date".
                    for (int k = 0; k < premieres.size() && rang < 0; ++k)
                        if (premieres[k].nom.compare(t.e->qualif + u'.' + t.e->texte, Qt::CaseInsensitive)
                            == 0)
                            rang = k + 1;
                    for (int k = 0; k < premieres.size() && rang < 0; ++k)
                        if (premieres[k].nom.compare(t.e->texte, Qt::CaseInsensitive) == 0) rang = k + 1;
                } else if (t.e->genre == Expr::Nombre) {
                    rang = t.e->texte.toInt();
                }
                if (rang < 1 || rang > premieres.size()) erreurJet(3319, QString(), m_texte);
                o.append(QString::number(rang)
                    + (numerique(premieres[rang - 1].type) ? QString() : QStringLiteral(" COLLATE JET"))
                    + (t.desc ? QLatin1StringView(" DESC") : QLatin1StringView("")));
            }
            // SQLite refuses a collated sort of a de-duplicating union of grouped members ("no such
            // column"); sorting the union as a whole, from outside, gives the same rows.
            if (s.unions.contains(QStringLiteral("UNION"))) sql = QStringLiteral("SELECT * FROM (") + sql + u')';
            sql += QLatin1StringView(" ORDER BY ") + o.join(QLatin1StringView(", "));
        }
        if (colonnes) *colonnes = premieres;
        return sql;
    }

    QString Traducteur::nomTableExistante(const QString& nom)
    {
        const auto t = m_schema.table(nom);
        if (!t) erreurJet(3078, nom, m_texte);
        return *t;
    }

    void Traducteur::insert(Instruction& ins)
    {
        m_st.genre = Genre::Insert;
        QString cible;
        const SchemaInfo* schemaCible = &m_schema;
        QString exact = ins.table;
        if (!ins.base.isEmpty()) {
            QString alias;
            m_st.baseCible = fichier(ins.base, &alias);
            schemaCible = m_st.baseCible.isEmpty() ? &m_schema : m_schema.schemaDe(m_st.baseCible);
            if (schemaCible) {
                const auto t = schemaCible->table(ins.table);
                if (!t) erreurJet(3078, ins.table, m_texte);
                exact = *t;
            }
            cible = nomSql(alias) + u'.' + nomSql(exact);
        } else {
            exact = nomTableExistante(ins.table);
            cible = nomSql(exact);
        }
        QList<Colonne> colsCible;
        if (schemaCible) colsCible = schemaCible->colonnes(exact);
        auto nomColonne = [&](const QString& n) -> QString {
            if (!schemaCible) return n;
            for (const Colonne& c : colsCible)
                if (c.nom.compare(n, Qt::CaseInsensitive) == 0) return c.nom;
            erreurJet(3127, n, m_texte);
        };
        QStringList colonnes;
        for (const QString& c : std::as_const(ins.colonnes))
            colonnes.append(nomSql(nomColonne(c)));
        QString sql = QLatin1StringView("INSERT INTO ") + cible;
        if (ins.select) {
            QList<Colonne> sortie;
            m_etoileInconnue = false;
            const QString sel = selectSql(*ins.select, nullptr, &sortie);
            if (colonnes.isEmpty() && schemaCible) {
                // Without a list of fields, Jet appends each output column to the field of the
                // same name, whatever their order; when the names do not all match, by position.
                QStringList parNom;
                for (const Colonne& s : std::as_const(sortie)) {
                    for (const Colonne& c : std::as_const(colsCible))
                        if (c.nom.compare(s.nom, Qt::CaseInsensitive) == 0) parNom.append(nomSql(c.nom));
                }
                if (parNom.size() == sortie.size() && !sortie.isEmpty()) colonnes = parNom;
            }
            // A count that cannot match is Jet's error, not SQLite's; "T.*" of a file whose
            // columns are unknown here leaves the count to SQLite.
            const bool sortieConnue = !m_etoileInconnue;
            const qsizetype attendues
                = colonnes.isEmpty() && schemaCible ? colsCible.size() : colonnes.size();
            if (sortieConnue && attendues > 0 && sortie.size() != attendues)
                erreurJet(3346, QString(), m_texte);
            if (!colonnes.isEmpty())
                sql += QLatin1StringView(" (") + colonnes.join(QLatin1StringView(", ")) + u')';
            sql += u' ' + sel;
        } else {
            Portee p;
            QStringList valeurs;
            for (const ExprP& v : ins.valeurs)
                valeurs.append(valeur(*v, p));
            if ((colonnes.isEmpty() && !colsCible.isEmpty() && colsCible.size() != valeurs.size())
                || (!colonnes.isEmpty() && colonnes.size() != valeurs.size()))
                erreurJet(3346, QString(), m_texte);
            if (!colonnes.isEmpty()) {
                sql += QLatin1StringView(" (") + colonnes.join(QLatin1StringView(", ")) + u')';
            }
            sql += QLatin1StringView(" VALUES (") + valeurs.join(QLatin1StringView(", ")) + u')';
        }
        m_st.table = exact;
        m_st.sql = sql;
    }

    void Traducteur::update(Instruction& ins)
    {
        m_st.genre = Genre::Update;
        const bool simple = ins.sources.size() == 1 && ins.sources[0]->genre == Source::Table
            && ins.sources[0]->base.isEmpty();
        Portee p;
        QStringList from;
        for (const SourceP& s : ins.sources)
            from.append(sourceSql(*s, p));
        // The table updated: the one whose fields the SET list names.
        const Vue* cible = nullptr;
        QStringList affectations, colonnesAffectees, valeursAffectees;
        for (const Affectation& a : ins.affectations) {
            const Tr c = colonne(*a.cible, p);
            const Vue* v = nullptr;
            if (!a.cible->qualif.isEmpty()) {
                v = trouveVue(a.cible->qualif, p);
            } else {
                for (const Vue& w : p.vues)
                    for (const Colonne& col : w.colonnes)
                        if (col.nom.compare(a.cible->texte, Qt::CaseInsensitive) == 0) v = &w;
                if (!v && p.vues.size() == 1) v = &p.vues[0];
            }
            if (!v || c.sql.startsWith(u'?')) erreurJet(3144, QString(), m_texte);
            if (cible && cible != v) erreurJet(3073, QString(), m_texte);
            cible = v;
            const int point = c.sql.lastIndexOf(QLatin1StringView(".\""));
            colonnesAffectees.append(c.sql.mid(point + 1));
            valeursAffectees.append(valeur(*a.valeur, p));
            affectations.append(
                colonnesAffectees.last() + QLatin1StringView(" = ") + valeursAffectees.last());
        }
        QString where = ins.where ? predicat(*ins.where, p) : QString();
        const QString nomCible = cible->nomRef;
        if (simple) {
            m_st.sql = QLatin1StringView("UPDATE ") + from[0] + QLatin1StringView(" SET ")
                + affectations.join(QLatin1StringView(", "));
            if (!where.isEmpty()) m_st.sql += QLatin1StringView(" WHERE ") + where;
        } else {
            // Over several tables or a join: the rows of the target met by the join are updated,
            // each with the values of its joined row, as Jet does.
            QString physique;
            for (const SourceP& s : ins.sources) {
                std::function<const Source*(const Source&)> cherche = [&](const Source& x) -> const Source* {
                    if (x.genre == Source::Table
                        && (x.alias.isEmpty() ? x.nom : x.alias).compare(nomCible, Qt::CaseInsensitive) == 0)
                        return &x;
                    if (x.genre == Source::Jointure) {
                        if (const Source* r = cherche(*x.gauche)) return r;
                        return cherche(*x.droite);
                    }
                    return nullptr;
                };
                if (const Source* t = cherche(*s)) {
                    if (!t->base.isEmpty()) erreurJet(3073, QString(), m_texte);
                    physique = nomTableExistante(t->nom);
                }
            }
            if (physique.isEmpty()) erreurJet(3073, QString(), m_texte);
            // SQLite's UPDATE ... FROM hides the rowid of its FROM tables: each row of the target
            // met by the join takes the values of its (first) joined row through a subquery.
            const QString filtre = QStringLiteral(" FROM %1 WHERE %2.rowid = \"vz_cible\".rowid%3")
                                       .arg(from.join(QLatin1StringView(", ")), cible->sqlRef,
                                           where.isEmpty() ? QString() : QLatin1StringView(" AND ") + where);
            m_st.sql = QStringLiteral(
                "UPDATE %1 AS \"vz_cible\" SET (%2) = (SELECT %3%4 LIMIT 1) WHERE EXISTS (SELECT 1%4)")
                           .arg(nomSql(physique), colonnesAffectees.join(QLatin1StringView(", ")),
                               valeursAffectees.join(QLatin1StringView(", ")), filtre);
        }
        m_st.table = m_schema.table(cible->nomRef).value_or(cible->nomRef);
    }

    void Traducteur::suppression(Instruction& ins)
    {
        m_st.genre = Genre::Delete;
        Portee p;
        QStringList from;
        for (const SourceP& s : ins.sources)
            from.append(sourceSql(*s, p));
        const QString where = ins.where ? predicat(*ins.where, p) : QString();
        const bool simple = ins.sources.size() == 1 && ins.sources[0]->genre == Source::Table
            && ins.sources[0]->base.isEmpty();
        if (simple) {
            const QString exact = nomTableExistante(ins.sources[0]->nom);
            m_st.table = exact;
            m_st.sql = QLatin1StringView("DELETE FROM ") + from[0];
            if (!where.isEmpty()) m_st.sql += QLatin1StringView(" WHERE ") + where;
            return;
        }
        const Vue* cible = nullptr;
        if (!ins.cibleSuppression.isEmpty()) cible = trouveVue(ins.cibleSuppression, p);
        if (!cible) erreurJet(3128, QString(), m_texte);
        QString physique;
        std::function<void(const Source&)> cherche = [&](const Source& x) {
            if (x.genre == Source::Table
                && (x.alias.isEmpty() ? x.nom : x.alias).compare(cible->nomRef, Qt::CaseInsensitive) == 0
                && x.base.isEmpty())
                physique = nomTableExistante(x.nom);
            else if (x.genre == Source::Jointure) {
                cherche(*x.gauche);
                cherche(*x.droite);
            }
        };
        for (const SourceP& s : ins.sources)
            cherche(*s);
        if (physique.isEmpty()) erreurJet(3086, QString(), m_texte);
        m_st.table = physique;
        m_st.sql = QStringLiteral("DELETE FROM %1 WHERE rowid IN (SELECT %2.rowid FROM %3%4)")
                       .arg(nomSql(physique), cible->sqlRef, from.join(QLatin1StringView(", ")),
                           where.isEmpty() ? QString() : QLatin1StringView(" WHERE ") + where);
    }

    void Traducteur::ddl(Instruction& ins)
    {
        auto index = [&](const Contrainte& c, const QString& table) {
            IndexDdl ix;
            ix.nom = c.nom;
            ix.table = table;
            ix.primaire = c.primaire;
            ix.unique = c.unique || c.primaire;
            for (int i = 0; i < c.champs.size(); ++i)
                ix.champs.append(ChampIndex { c.champs[i], c.desc.value(i) });
            return ix;
        };
        auto champ = [](const ChampCree& c) {
            ChampDdl d;
            d.nom = c.nom;
            d.type = c.type;
            d.taille = c.type == TypeTexte ? (c.taille > 0 ? c.taille : 255) : c.taille;
            d.requis = c.requis;
            d.compteur = c.compteur;
            return d;
        };
        switch (ins.genre) {
        case Instruction::CreateTable: {
            m_st.genre = Genre::CreateTable;
            if (m_schema.table(ins.table)) erreurJet(3010, ins.table, m_texte);
            m_st.table = ins.table;
            for (const ChampCree& c : ins.champs) {
                m_st.champs.append(champ(c));
                if (c.primaire || c.unique) {
                    Contrainte k;
                    k.nom = c.nomContrainte.isEmpty() ? (c.primaire ? QStringLiteral("PrimaryKey") : c.nom)
                                                      : c.nomContrainte;
                    k.primaire = c.primaire;
                    k.unique = c.unique;
                    k.champs.append(c.nom);
                    k.desc.append(false);
                    m_st.index.append(index(k, ins.table));
                }
            }
            for (const Contrainte& k : ins.contraintes)
                m_st.index.append(index(k, ins.table));
            return;
        }
        case Instruction::CreateIndex: {
            m_st.genre = Genre::CreateIndex;
            m_st.table = nomTableExistante(ins.table);
            Contrainte k = ins.contraintes.front();
            k.nom = ins.index;
            k.unique = ins.indexUnique;
            k.primaire = ins.indexPrimaire;
            IndexDdl ix = index(k, m_st.table);
            ix.ignoreNuls = ins.ignoreNuls;
            ix.interditNuls = ins.interditNuls;
            m_st.index.append(ix);
            return;
        }
        case Instruction::DropTable: {
            // Jet's own error for dropping a table that is not there.
            m_st.genre = Genre::DropTable;
            const auto t = m_schema.table(ins.table);
            if (!t) erreurJet(3376, ins.table, m_texte);
            m_st.table = *t;
            return;
        }
        case Instruction::DropIndex: {
            m_st.genre = Genre::DropIndex;
            m_st.table = nomTableExistante(ins.table);
            IndexDdl ix;
            ix.nom = ins.index;
            ix.table = m_st.table;
            m_st.index.append(ix);
            return;
        }
        case Instruction::AlterTable: {
            m_st.genre = Genre::AlterTable;
            m_st.table = nomTableExistante(ins.table);
            for (const ChampCree& c : ins.champs)
                m_st.champs.append(champ(c));
            for (const Contrainte& k : ins.contraintes)
                m_st.index.append(index(k, m_st.table));
            if (!ins.index.isEmpty()) {
                IndexDdl ix;
                ix.nom = ins.index;
                ix.table = m_st.table;
                m_st.index.append(ix);
            }
            m_st.champsSupprimes = ins.champsSupprimes;
            return;
        }
        default:
            break;
        }
    }

    void Traducteur::instruction(Instruction& ins)
    {
        declareParametres(ins.parametres);
        switch (ins.genre) {
        case Instruction::Select: {
            const Core& premier = ins.select->cores.front();
            if (!premier.into.isEmpty()) {
                if (ins.select->cores.size() > 1) erreurJet(3319, QString(), m_texte);
                m_st.genre = Genre::SelectInto;
                QList<Colonne> cols;
                const QString sel = selectSql(*ins.select, nullptr, &cols);
                QString cible = nomSql(premier.into);
                if (!premier.intoBase.isEmpty()) {
                    QString alias;
                    m_st.baseCible = fichier(premier.intoBase, &alias);
                    cible = nomSql(alias) + u'.' + cible;
                }
                m_st.table = premier.into;
                QStringList noms;
                for (const Colonne& c : std::as_const(cols)) {
                    ChampDdl d;
                    d.nom = c.nom;
                    d.type = c.type ? c.type : TypeTexte;
                    // A field copied keeps its length; a computed text gets Jet's 255.
                    d.taille = d.type == TypeTexte ? (c.taille > 0 ? c.taille : 255) : c.taille;
                    m_st.champs.append(d);
                    noms.append(nomSql(c.nom));
                }
                m_st.colonnes = cols;
                m_st.sql = QStringLiteral("INSERT INTO %1 (%2) %3")
                               .arg(cible, noms.join(QLatin1StringView(", ")), sel);
                return;
            }
            m_st.genre = Genre::Select;
            m_st.sql = selectSql(*ins.select, nullptr, &m_st.colonnes);
            return;
        }
        case Instruction::Insert:
            insert(ins);
            return;
        case Instruction::Update:
            update(ins);
            return;
        case Instruction::Delete:
            suppression(ins);
            return;
        default:
            ddl(ins);
            return;
        }
    }

    void Traducteur::porteeSource(const QString& source, Portee& p)
    {
        if (const auto t = m_schema.table(source.trimmed())) {
            Vue v;
            v.nomRef = *t;
            v.sqlRef = nomSql(*t);
            v.colonnes = m_schema.colonnes(*t);
            v.connue = true;
            p.vues.push_back(v);
            return;
        }
        Statement st;
        Instruction ins = analyse(source);
        if (ins.genre != Instruction::Select) erreurJet(3078, source, m_texte);
        Traducteur sous(source, m_schema, st);
        sous.instruction(ins);
        Vue v;
        v.colonnes = st.colonnes;
        v.connue = true;
        p.vues.push_back(v);
        p.sortieSeule = true;
    }

    struct Cache
    {
        std::mutex verrou;
        QHash<QString, Statement> traductions;
    };

    Cache& cache()
    {
        static Cache c;
        return c;
    }

} // namespace

namespace {

    std::optional<Statement> traductionEnCache(const QString& cle)
    {
        Cache& c = cache();
        std::lock_guard<std::mutex> garde(c.verrou);
        const auto it = c.traductions.constFind(cle);
        if (it == c.traductions.constEnd()) return std::nullopt;
        return *it;
    }

    void gardeEnCache(const QString& cle, const Statement& st)
    {
        Cache& c = cache();
        std::lock_guard<std::mutex> verrou(c.verrou);
        // Generated statements with their values inside rarely repeat; keep the cache bounded.
        if (c.traductions.size() > 4000) c.traductions.clear();
        c.traductions.insert(cle, st);
    }

} // namespace

Statement translate(const QString& jetText, const SchemaInfo& schema)
{
    const QString cle = jetText + QChar(0) + QString::number(schema.version());
    if (auto st = traductionEnCache(cle)) return *st;
    Statement st;
    st.texteJet = jetText;
    Instruction ins = analyse(jetText);
    Traducteur(jetText, schema, st).instruction(ins);
    gardeEnCache(cle, st);
    return st;
}

QString translateCondition(const QString& jetCondition, const QString& source, const SchemaInfo& schema)
{
    // FindNext in a loop asks for the same condition again and again.
    const QString cle = jetCondition + QChar(1) + source + QChar(0) + QString::number(schema.version());
    if (auto st = traductionEnCache(cle)) return st->sql;
    Statement st;
    st.texteJet = jetCondition;
    Traducteur t(jetCondition, schema, st);
    Portee p;
    t.porteeSource(source, p);
    t.sansParametres();
    const ExprP e = analyseExpression(jetCondition);
    st.sql = t.condition(*e, p);
    gardeEnCache(cle, st);
    return st.sql;
}

} // namespace jetsql
