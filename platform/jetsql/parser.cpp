#include "platform/jetsql/parser.h"

#include "platform/jetsql/erreurs.h"
#include "platform/jetsql/niveau.h"
#include "platform/jetsql/schema.h"
#include "platform/jetsql/tokenizer.h"
#include "platform/vb/dates.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>
#include <utility>

namespace jetsql {

using namespace ast;

namespace {

    // Words that end a select item, a table name or an expression where Jet would not read
    // them as a name.
    bool motReserve(const Jeton& j)
    {
        static const char* const mots[] = { "SELECT", "FROM", "WHERE", "GROUP", "HAVING", "ORDER", "UNION",
            "INTO", "AS", "ON", "INNER", "LEFT", "RIGHT", "JOIN", "AND", "OR", "NOT", "XOR", "EQV", "IMP",
            "MOD", "LIKE", "BETWEEN", "IN", "IS", "BY", "SET", "VALUES", "WITH", "DISTINCT", "DISTINCTROW",
            "TOP", "ASC", "DESC", "OUTER", "ALL", "PERCENT" };
        if (j.type != TypeJeton::Nom) return false;
        for (const char* m : mots)
            if (j.estMot(QLatin1StringView(m))) return true;
        return false;
    }

    // The date serial of a Jet date literal: month first, as Jet reads #...# whatever the
    // regional settings; a time alone is a time of 30/12/1899.
    bool dateLitterale(const QString& texte, double& serie)
    {
        static const QRegularExpression re(QStringLiteral(
            R"(^\s*(?:(\d{1,2})[/-](\d{1,2})[/-](\d{1,4}))?\s*(?:(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*([AaPp][Mm])?)?\s*$)"));
        // #2024-01-31# too: the year first can only be ISO's order.
        static const QRegularExpression iso(QStringLiteral(R"(^\s*(\d{4})[/-](\d{1,2})[/-](\d{1,2})(.*)$)"));
        const auto i = iso.match(texte);
        const auto m = re.match(i.hasMatch()
                ? i.captured(2) + u'/' + i.captured(3) + u'/' + i.captured(1) + i.captured(4)
                : texte);
        if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(4).isEmpty())) return false;
        double jours = 0;
        if (!m.captured(1).isEmpty()) {
            const int mois = m.captured(1).toInt(), jour = m.captured(2).toInt();
            int annee = m.captured(3).toInt();
            // Only a year written with one or two digits is windowed; four digits stand.
            if (m.captured(3).size() <= 2) annee = vb::anneeFenetre(annee);
            if (annee < 100 || mois < 1 || mois > 12 || jour < 1 || jour > 31) return false;
            const vb::DateVB d = vb::DateSerial(annee, mois, 1);
            if (jour > QDate(annee, mois, 1).daysInMonth()) return false;
            jours = d.serie + jour - 1;
        }
        if (!m.captured(4).isEmpty()) {
            int h = m.captured(4).toInt();
            const int mi = m.captured(5).toInt(), se = m.captured(6).toInt();
            const QString ampm = m.captured(7).toUpper();
            if (ampm == u"PM" && h < 12) h += 12;
            if (ampm == u"AM" && h == 12) h = 0;
            if (h > 23 || mi > 59 || se > 59) return false;
            const double fraction = (h * 3600 + mi * 60 + se) / 86400.0;
            jours += jours < 0 ? -fraction : fraction;
        }
        serie = jours;
        return true;
    }

    class Analyseur
    {
    public:
        explicit Analyseur(const QString& texte)
            : m_texte(texte)
            , m_j(decoupe(texte))
        {
        }

        Instruction instruction();
        ExprP expressionSeule();

    private:
        const QString& m_texte;
        QList<Jeton> m_j;
        int m_i = 0;
        int m_erreur = 3000; // the number of the clause being read
        int m_debutExpr = -1; // start of the expression being read, for 3075
        int m_profondeur = 0;
        static constexpr int ProfondeurMax = 200; // nested parentheses, calls, subqueries: 3075
        static constexpr int ChaineMax = 4000; // operators in a chain: 3360

        // Parentheses, function calls, subqueries and nested joins are read by recursion:
        // past Jet's nesting limit the statement is refused rather than the stack overflowing.
        auto niveau()
        {
            return Niveau(m_profondeur, ProfondeurMax, [this] { echec(); });
        }

        const Jeton& cur() const { return m_j[m_i]; }
        const Jeton& suivant(int k = 1) const { return m_j[std::min<int>(m_i + k, m_j.size() - 1)]; }
        bool mot(const char* m) const { return cur().estMot(QLatin1StringView(m)); }
        bool sym(const char* s) const { return cur().estSymbole(QLatin1StringView(s)); }
        bool prendMot(const char* m)
        {
            if (!mot(m)) return false;
            ++m_i;
            return true;
        }
        bool prendSym(const char* s)
        {
            if (!sym(s)) return false;
            ++m_i;
            return true;
        }
        [[noreturn]] void echec()
        {
            if (m_debutExpr >= 0) {
                int fin = cur().position;
                // The whole expression as far as the clause goes, as Jet quotes it.
                int k = m_i;
                while (k < m_j.size() - 1 && !motReserveFinExpr(m_j[k]))
                    ++k;
                fin = k < m_j.size() ? m_j[k].position : m_texte.size();
                erreurJet(
                    3075, m_texte.mid(m_debutExpr, std::max(fin, cur().position + 1) - m_debutExpr), m_texte);
            }
            erreurJet(m_erreur, QString(), m_texte);
        }
        static bool motReserveFinExpr(const Jeton& j)
        {
            static const char* const mots[]
                = { "FROM", "WHERE", "GROUP", "HAVING", "ORDER", "UNION", "INTO", "SET" };
            for (const char* m : mots)
                if (j.estMot(QLatin1StringView(m))) return true;
            return j.estSymbole(QLatin1StringView(";"));
        }
        void attendMot(const char* m)
        {
            if (!prendMot(m)) echec();
        }
        void attendSym(const char* s)
        {
            if (!prendSym(s)) echec();
        }
        bool estNom() const
        {
            return cur().type == TypeJeton::NomCrochet
                || (cur().type == TypeJeton::Nom && !motReserve(cur()));
        }
        QString nom()
        {
            if (!estNom()) echec();
            return m_j[m_i++].texte;
        }
        // A name of a table, possibly prefixed by a bracketed file: [C:\X\Vurezo.mdb].SysTools
        void nomTable(QString& nomT, QString& base)
        {
            nomT = nom();
            if (sym(".") && (suivant().type == TypeJeton::Nom || suivant().type == TypeJeton::NomCrochet)) {
                ++m_i;
                base = nomT;
                nomT = nom();
            }
        }
        void fin();
        void parametres(Instruction& ins);
        SelectP select();
        void core(Core& c);
        SourceP sourceListe();
        SourceP sourceJointe();
        SourceP sourceSimple();
        void suiteTable(Source& s);
        void instructionInsert(Instruction& ins);
        void instructionUpdate(Instruction& ins);
        void instructionDelete(Instruction& ins);
        void instructionCreate(Instruction& ins);
        void instructionDrop(Instruction& ins);
        void instructionAlter(Instruction& ins);
        ChampCree champ();
        Contrainte contrainte();
        int typeChamp(int& taille);

        ExprP expr(); // top level: records the start for 3075
        // Every nested expression (in parentheses, a function's arguments, an IN list) is one level.
        ExprP imbrique()
        {
            const auto garde = niveau();
            return ou(0);
        }
        ExprP ou(int niveau);
        ExprP negation();
        ExprP comparaison();
        ExprP concat() { return arithmetique(0); }
        ExprP arithmetique(int niveau);
        ExprP unaire();
        ExprP puissance();
        ExprP primaire();
        ExprP nouveau(Expr::Genre g, int debut)
        {
            auto e = std::make_unique<Expr>();
            e->genre = g;
            e->debut = debut;
            return e;
        }
        ExprP binaire(QString op, ExprP a, ExprP b)
        {
            auto e = nouveau(Expr::Binaire, a->debut);
            e->op = std::move(op);
            e->fin = b->fin;
            e->hauteur = std::max(a->hauteur, b->hauteur) + 1;
            verifieHauteur(*e);
            e->args.push_back(std::move(a));
            e->args.push_back(std::move(b));
            return e;
        }
        ExprP prefixe(QString op, int debut, ExprP a)
        {
            auto e = nouveau(Expr::Unaire, debut);
            e->op = std::move(op);
            e->fin = a->fin;
            e->hauteur = a->hauteur + 1;
            verifieHauteur(*e);
            e->args.push_back(std::move(a));
            return e;
        }
        // A chain of thousands of operators (A OR B OR ..., - - - ... 1) is walked later:
        // Jet answers "query too complex" long before the stack would.
        void verifieHauteur(const Expr& e) const
        {
            if (e.hauteur > ChaineMax) erreurJet(3360, QString(), m_texte);
        }
        int finPrec() const { return m_i > 0 ? m_j[m_i - 1].position + 1 : 0; }
    };

    void Analyseur::fin()
    {
        // WITH OWNERACCESS OPTION grants rights Jet's security model had; there is none here.
        if (mot("WITH") && suivant().estMot(QLatin1StringView("OWNERACCESS"))) {
            m_i += 2;
            attendMot("OPTION");
        }
        while (prendSym(";")) { }
        if (cur().type != TypeJeton::Fin)
            erreurJet(m_debutExpr >= 0 ? 3075 : 3142, m_texte.mid(cur().position), m_texte);
    }

    void Analyseur::parametres(Instruction& ins)
    {
        if (!prendMot("PARAMETERS")) return;
        m_erreur = 3141;
        do {
            Parametre p;
            p.nom = nom();
            int taille = 0;
            // Value: a parameter of any type.
            if (mot("VALUE"))
                ++m_i;
            else
                p.type = typeChamp(taille);
            ins.parametres.push_back(p);
        } while (prendSym(","));
        attendSym(";");
    }

    Instruction Analyseur::instruction()
    {
        Instruction ins;
        parametres(ins);
        if (mot("SELECT") || sym("(")) {
            ins.genre = Instruction::Select;
            ins.select = select();
        } else if (prendMot("INSERT")) {
            instructionInsert(ins);
        } else if (prendMot("UPDATE")) {
            instructionUpdate(ins);
        } else if (prendMot("DELETE")) {
            instructionDelete(ins);
        } else if (prendMot("CREATE")) {
            instructionCreate(ins);
        } else if (prendMot("DROP")) {
            instructionDrop(ins);
        } else if (prendMot("ALTER")) {
            instructionAlter(ins);
        } else {
            erreurJet(3129, QString(), m_texte);
        }
        m_debutExpr = -1;
        fin();
        return ins;
    }

    ExprP Analyseur::expressionSeule()
    {
        auto e = expr();
        while (prendSym(";")) { }
        if (cur().type != TypeJeton::Fin) echec();
        return e;
    }

    SelectP Analyseur::select()
    {
        m_erreur = 3141;
        const auto garde = niveau();
        auto s = std::make_unique<Select>();
        for (;;) {
            if (prendSym("(")) {
                // A parenthesised member of a UNION.
                auto interieur = select();
                attendSym(")");
                for (auto& c : interieur->cores)
                    s->cores.push_back(std::move(c));
                for (auto& u : interieur->unions)
                    s->unions.append(u);
            } else {
                m_erreur = 3141;
                attendMot("SELECT");
                Core c;
                core(c);
                s->cores.push_back(std::move(c));
            }
            if (!prendMot("UNION")) break;
            s->unions.append(prendMot("ALL") ? QStringLiteral("UNION ALL") : QStringLiteral("UNION"));
        }
        if (mot("ORDER")) {
            ++m_i;
            m_erreur = 3138;
            attendMot("BY");
            do {
                Tri t;
                t.e = expr();
                m_debutExpr = -1;
                if (prendMot("DESC"))
                    t.desc = true;
                else
                    prendMot("ASC");
                s->orderBy.push_back(std::move(t));
            } while (prendSym(","));
        }
        return s;
    }

    void Analyseur::core(Core& c)
    {
        m_erreur = 3141;
        for (;;) {
            if (prendMot("DISTINCT"))
                c.distinct = true;
            else if (prendMot("DISTINCTROW"))
                c.distinctRow = true;
            else if (prendMot("ALL")) {
            } else if (mot("TOP") && suivant().type == TypeJeton::Nombre) {
                c.top = suivant().texte;
                m_i += 2;
                if (prendMot("PERCENT")) c.pourcent = true;
            } else
                break;
        }
        do {
            Item it;
            it.e = expr();
            m_debutExpr = -1;
            if (prendMot("AS")) it.alias = nom();
            c.items.push_back(std::move(it));
        } while (prendSym(","));
        if (prendMot("INTO")) {
            nomTable(c.into, c.intoBase);
            if (prendMot("IN")) {
                if (cur().type != TypeJeton::Texte) echec();
                c.intoBase = m_j[m_i++].texte;
            }
        }
        if (prendMot("FROM")) {
            m_erreur = 3131;
            do
                c.from.push_back(sourceListe());
            while (prendSym(","));
        }
        if (prendMot("WHERE")) {
            c.where = expr();
            m_debutExpr = -1;
        }
        if (mot("GROUP")) {
            ++m_i;
            m_erreur = 3141;
            attendMot("BY");
            do {
                c.groupBy.push_back(expr());
                m_debutExpr = -1;
            } while (prendSym(","));
        }
        if (prendMot("HAVING")) {
            c.having = expr();
            m_debutExpr = -1;
        }
    }

    SourceP Analyseur::sourceListe()
    {
        return sourceJointe();
    }

    SourceP Analyseur::sourceJointe()
    {
        auto g = sourceSimple();
        for (;;) {
            QString genre;
            if (mot("INNER"))
                genre = QStringLiteral("INNER");
            else if (mot("LEFT"))
                genre = QStringLiteral("LEFT");
            else if (mot("RIGHT"))
                genre = QStringLiteral("RIGHT");
            else
                break;
            ++m_i;
            prendMot("OUTER");
            m_erreur = 3131;
            attendMot("JOIN");
            auto j = std::make_unique<Source>();
            j->genre = Source::Jointure;
            j->jointure = genre;
            j->gauche = std::move(g);
            j->droite = sourceSimple();
            attendMot("ON");
            j->on = expr();
            m_debutExpr = -1;
            g = std::move(j);
        }
        return g;
    }

    void Analyseur::suiteTable(Source& s)
    {
        // The file and the alias, in either order: T IN 'f.mdb' AS A, T AS A IN 'f.mdb'.
        for (int fois = 0; fois < 2; ++fois) {
            if (s.base.isEmpty() && prendMot("IN")) {
                if (cur().type != TypeJeton::Texte) echec();
                s.base = m_j[m_i++].texte;
                // IN '' [ODBC;...] names a connect string; only plain files are read here.
                if (cur().type == TypeJeton::NomCrochet) ++m_i;
            } else if (s.alias.isEmpty() && prendMot("AS")) {
                s.alias = nom();
            } else if (s.alias.isEmpty() && estNom()) {
                s.alias = nom();
            }
        }
    }

    SourceP Analyseur::sourceSimple()
    {
        m_erreur = 3131;
        const auto garde = niveau();
        auto s = std::make_unique<Source>();
        if (prendSym("(")) {
            if (mot("SELECT")) {
                s->genre = Source::SousRequete;
                s->sel = select();
                attendSym(")");
                m_erreur = 3131;
                suiteTable(*s);
                return s;
            }
            // Jet's parenthesised join chains: ((A INNER JOIN B ON ...) INNER JOIN C ON ...)
            auto interieur = sourceJointe();
            attendSym(")");
            return interieur;
        }
        s->genre = Source::Table;
        nomTable(s->nom, s->base);
        suiteTable(*s);
        return s;
    }

    void Analyseur::instructionInsert(Instruction& ins)
    {
        ins.genre = Instruction::Insert;
        m_erreur = 3134;
        attendMot("INTO");
        nomTable(ins.table, ins.base);
        auto fichier = [&] {
            if (prendMot("IN")) {
                if (cur().type != TypeJeton::Texte) echec();
                ins.base = m_j[m_i++].texte;
            }
        };
        // The file before or after the list of fields: INSERT INTO T IN 'f' (A, B) ..., or
        // INSERT INTO T (A, B) IN 'f' ...
        fichier();
        if (sym("(") && !suivant().estMot(QLatin1StringView("SELECT"))) {
            ++m_i;
            do {
                QString n = nom();
                // INSERT INTO T (T.Champ) is accepted by Jet.
                if (prendSym(".")) n = nom();
                ins.colonnes.append(n);
            } while (prendSym(","));
            attendSym(")");
            if (ins.base.isEmpty()) fichier();
        }
        if (prendMot("VALUES")) {
            attendSym("(");
            do {
                ins.valeurs.push_back(expr());
                m_debutExpr = -1;
            } while (prendSym(","));
            m_erreur = 3134;
            attendSym(")");
        } else if (mot("SELECT") || sym("(")) {
            ins.select = select();
        } else {
            echec();
        }
    }

    void Analyseur::instructionUpdate(Instruction& ins)
    {
        ins.genre = Instruction::Update;
        m_erreur = 3144;
        do
            ins.sources.push_back(sourceListe());
        while (prendSym(","));
        m_erreur = 3144;
        attendMot("SET");
        do {
            Affectation a;
            a.cible = expr();
            m_debutExpr = -1;
            if (a.cible->genre != Expr::Binaire || a.cible->op != u"=") echec();
            a.valeur = std::move(a.cible->args[1]);
            a.cible = std::move(a.cible->args[0]);
            if (a.cible->genre != Expr::Colonne) echec();
            ins.affectations.push_back(std::move(a));
        } while (prendSym(","));
        if (prendMot("WHERE")) {
            ins.where = expr();
            m_debutExpr = -1;
        }
    }

    void Analyseur::instructionDelete(Instruction& ins)
    {
        ins.genre = Instruction::Delete;
        m_erreur = 3129;
        if (prendSym("*")) {
        } else if (!mot("FROM")) {
            // DELETE T.* FROM T INNER JOIN ..., or DELETE T FROM ...
            ins.cibleSuppression = nom();
            if (prendSym(".")) attendSym("*");
        }
        m_erreur = 3131;
        attendMot("FROM");
        do
            ins.sources.push_back(sourceListe());
        while (prendSym(","));
        if (prendMot("WHERE")) {
            ins.where = expr();
            m_debutExpr = -1;
        }
    }

    int Analyseur::typeChamp(int& taille)
    {
        if (cur().type != TypeJeton::Nom && cur().type != TypeJeton::NomCrochet) echec();
        int tailleDefaut = 0;
        const int type = typeDdl(m_j[m_i].texte, &tailleDefaut);
        if (type == 0) echec();
        ++m_i;
        taille = tailleDefaut;
        if (prendSym("(")) {
            if (cur().type != TypeJeton::Nombre) echec();
            taille = m_j[m_i++].texte.toInt();
            if (prendSym(",")) { // DECIMAL(p, s)
                if (cur().type != TypeJeton::Nombre) echec();
                ++m_i;
            }
            attendSym(")");
        }
        return type;
    }

    ChampCree Analyseur::champ()
    {
        ChampCree c;
        c.nom = nom();
        m_erreur = 3292;
        c.type = typeChamp(c.taille);
        if (c.type == TypeEntierLong
            && m_j[m_i - 1].texte.contains(QLatin1StringView("COUNTER"), Qt::CaseInsensitive))
            c.compteur = true;
        const QString nomType = m_j[m_i - 1].texte;
        if (nomType.compare(QLatin1StringView("COUNTER"), Qt::CaseInsensitive) == 0
            || nomType.compare(QLatin1StringView("AUTOINCREMENT"), Qt::CaseInsensitive) == 0)
            c.compteur = true;
        for (;;) {
            if (mot("NOT") && suivant().estMot(QLatin1StringView("NULL"))) {
                m_i += 2;
                c.requis = true;
            } else if (prendMot("CONSTRAINT")) {
                c.nomContrainte = nom();
            } else if (mot("PRIMARY")) {
                ++m_i;
                attendMot("KEY");
                c.primaire = true;
            } else if (prendMot("UNIQUE")) {
                c.unique = true;
            } else {
                break;
            }
        }
        return c;
    }

    Contrainte Analyseur::contrainte()
    {
        m_erreur = 3289;
        Contrainte c;
        c.nom = nom();
        if (mot("PRIMARY")) {
            ++m_i;
            attendMot("KEY");
            c.primaire = true;
        } else if (prendMot("UNIQUE")) {
            c.unique = true;
        } else {
            echec();
        }
        attendSym("(");
        do {
            c.champs.append(nom());
            c.desc.append(prendMot("DESC"));
            if (!c.desc.last()) prendMot("ASC");
        } while (prendSym(","));
        attendSym(")");
        return c;
    }

    void Analyseur::instructionCreate(Instruction& ins)
    {
        if (prendMot("TABLE")) {
            ins.genre = Instruction::CreateTable;
            m_erreur = 3290;
            ins.table = nom();
            attendSym("(");
            do {
                if (prendMot("CONSTRAINT"))
                    ins.contraintes.push_back(contrainte());
                else
                    ins.champs.push_back(champ());
                m_erreur = 3290;
            } while (prendSym(","));
            attendSym(")");
            return;
        }
        ins.genre = Instruction::CreateIndex;
        m_erreur = 3290;
        ins.indexUnique = prendMot("UNIQUE");
        attendMot("INDEX");
        ins.index = nom();
        attendMot("ON");
        ins.table = nom();
        attendSym("(");
        Contrainte c;
        do {
            c.champs.append(nom());
            c.desc.append(prendMot("DESC"));
            if (!c.desc.last()) prendMot("ASC");
        } while (prendSym(","));
        attendSym(")");
        ins.contraintes.push_back(c);
        if (prendMot("WITH")) {
            do {
                if (prendMot("PRIMARY"))
                    ins.indexPrimaire = true;
                else if (mot("DISALLOW") || mot("IGNORE")) {
                    const bool ignore = mot("IGNORE");
                    ++m_i;
                    attendMot("NULL");
                    (ignore ? ins.ignoreNuls : ins.interditNuls) = true;
                } else
                    echec();
            } while (mot("PRIMARY") || mot("DISALLOW") || mot("IGNORE"));
        }
    }

    void Analyseur::instructionDrop(Instruction& ins)
    {
        m_erreur = 3295;
        if (prendMot("TABLE")) {
            ins.genre = Instruction::DropTable;
            ins.table = nom();
        } else if (prendMot("INDEX")) {
            ins.genre = Instruction::DropIndex;
            ins.index = nom();
            attendMot("ON");
            ins.table = nom();
        } else {
            echec();
        }
    }

    void Analyseur::instructionAlter(Instruction& ins)
    {
        ins.genre = Instruction::AlterTable;
        m_erreur = 3293;
        attendMot("TABLE");
        ins.table = nom();
        if (prendMot("ADD")) {
            if (prendMot("CONSTRAINT")) {
                ins.contraintes.push_back(contrainte());
            } else {
                prendMot("COLUMN");
                do {
                    ins.champs.push_back(champ());
                    m_erreur = 3293;
                } while (prendSym(","));
            }
        } else if (prendMot("DROP")) {
            if (prendMot("CONSTRAINT")) {
                ins.index = nom();
            } else {
                prendMot("COLUMN");
                ins.champsSupprimes.append(nom());
            }
        } else {
            echec();
        }
    }

    // ---- Expressions, by VB's precedence, lowest first: Imp, Eqv, Xor, Or, And, Not,
    // comparisons, &, + -, Mod, \, * /, unary -, ^.

    ExprP Analyseur::expr()
    {
        const bool racine = m_debutExpr < 0;
        if (racine) m_debutExpr = cur().position;
        auto e = imbrique();
        // Two operands in a row ("Code = 'A' B") lack their operator.
        if (racine
            && (cur().type == TypeJeton::NomCrochet || cur().type == TypeJeton::Texte
                || cur().type == TypeJeton::Nombre || cur().type == TypeJeton::Date
                || (cur().type == TypeJeton::Nom && !motReserve(cur()) && !mot("WITH"))))
            echec();
        return e;
    }

    ExprP Analyseur::ou(int niveau)
    {
        static const char* const ops[] = { "IMP", "EQV", "XOR", "OR", "AND" };
        if (niveau == 5) return negation();
        auto g = ou(niveau + 1);
        while (mot(ops[niveau])) {
            ++m_i;
            auto d = ou(niveau + 1);
            g = binaire(QString::fromLatin1(ops[niveau]), std::move(g), std::move(d));
        }
        return g;
    }

    ExprP Analyseur::negation()
    {
        std::vector<int> nots;
        while (mot("NOT")) {
            nots.push_back(cur().position);
            ++m_i;
        }
        auto e = comparaison();
        for (auto debut = nots.rbegin(); debut != nots.rend(); ++debut)
            e = prefixe(QStringLiteral("NOT"), *debut, std::move(e));
        return e;
    }

    ExprP Analyseur::comparaison()
    {
        auto g = concat();
        for (;;) {
            if (cur().type == TypeJeton::Symbole
                && (sym("=") || sym("<>") || sym("<") || sym(">") || sym("<=") || sym(">="))) {
                QString op = m_j[m_i++].texte;
                // Jet reads "=<" and "=>" as well.
                if (op == u"=" && (sym("<") || sym(">"))) op = m_j[m_i++].texte + u'=';
                auto d = concat();
                g = binaire(op, std::move(g), std::move(d));
                continue;
            }
            bool non = false;
            if (mot("NOT")
                && (suivant().estMot(QLatin1StringView("LIKE")) || suivant().estMot(QLatin1StringView("IN"))
                    || suivant().estMot(QLatin1StringView("BETWEEN")))) {
                non = true;
                ++m_i;
            }
            const int debut = g->debut;
            if (prendMot("LIKE")) {
                auto e = nouveau(Expr::Comme, debut);
                e->non = non;
                e->args.push_back(std::move(g));
                e->args.push_back(concat());
                e->fin = e->args[1]->fin;
                g = std::move(e);
            } else if (prendMot("BETWEEN")) {
                auto e = nouveau(Expr::Entre, debut);
                e->non = non;
                e->args.push_back(std::move(g));
                e->args.push_back(concat());
                attendMot("AND");
                e->args.push_back(concat());
                e->fin = e->args[2]->fin;
                g = std::move(e);
            } else if (prendMot("IN")) {
                auto e = nouveau(Expr::Dans, debut);
                e->non = non;
                e->args.push_back(std::move(g));
                attendSym("(");
                if (mot("SELECT")) {
                    e->sel = select();
                } else {
                    do
                        e->args.push_back(imbrique());
                    while (prendSym(","));
                }
                attendSym(")");
                e->fin = finPrec();
                g = std::move(e);
            } else if (!non && prendMot("IS")) {
                auto e = nouveau(Expr::EstNul, debut);
                e->non = prendMot("NOT");
                attendMot("NULL");
                e->args.push_back(std::move(g));
                e->fin = finPrec();
                g = std::move(e);
            } else {
                if (non) echec();
                break;
            }
        }
        return g;
    }

    ExprP Analyseur::arithmetique(int niveau)
    {
        // From & down to * and /, each level binding tighter than the one before.
        static const char* const niveaux[][2]
            = { { "&", nullptr }, { "+", "-" }, { "MOD", nullptr }, { "\\", nullptr }, { "*", "/" } };
        if (niveau == 5) return unaire();
        auto g = arithmetique(niveau + 1);
        for (;;) {
            QString op;
            for (const char* o : niveaux[niveau])
                if (o && (sym(o) || mot(o))) op = QString::fromLatin1(o);
            if (op.isEmpty()) return g;
            ++m_i;
            g = binaire(op, std::move(g), arithmetique(niveau + 1));
        }
    }

    ExprP Analyseur::unaire()
    {
        std::vector<std::pair<QString, int>> signes;
        while (sym("-") || sym("+")) {
            signes.emplace_back(m_j[m_i].texte, m_j[m_i].position);
            ++m_i;
        }
        auto e = puissance();
        for (auto s = signes.rbegin(); s != signes.rend(); ++s)
            e = prefixe(s->first, s->second, std::move(e));
        return e;
    }

    ExprP Analyseur::puissance()
    {
        auto g = primaire();
        while (prendSym("^")) {
            // -2^2 is -4: the exponent's own sign binds tighter.
            ExprP d;
            if (sym("-") || sym("+")) {
                const int debut = cur().position;
                QString op = m_j[m_i++].texte;
                d = prefixe(std::move(op), debut, primaire());
            } else {
                d = primaire();
            }
            g = binaire(QStringLiteral("^"), std::move(g), std::move(d));
        }
        return g;
    }

    ExprP Analyseur::primaire()
    {
        const Jeton j = cur();
        const int debut = j.position;
        switch (j.type) {
        case TypeJeton::Nombre: {
            ++m_i;
            auto e = nouveau(Expr::Nombre, debut);
            if (j.texte.startsWith(u'&')) {
                bool ok = false;
                const qlonglong v = j.texte.mid(2).toLongLong(&ok, 16);
                if (!ok) echec();
                // &HFFFF is an Integer -1 in VB; Jet follows the same rule.
                qlonglong valeur = v;
                if (j.texte.size() - 2 <= 4 && v > 0x7FFF)
                    valeur = v - 0x10000;
                else if (j.texte.size() - 2 <= 8 && v > 0x7FFFFFFF)
                    valeur = v - 0x100000000LL;
                e->texte = QString::number(valeur);
            } else {
                e->texte = j.texte.startsWith(u'.') ? u'0' + j.texte : j.texte;
            }
            e->fin = finPrec();
            return e;
        }
        case TypeJeton::Texte: {
            ++m_i;
            auto e = nouveau(Expr::Texte, debut);
            e->texte = j.texte;
            e->fin = finPrec();
            return e;
        }
        case TypeJeton::Date: {
            ++m_i;
            auto e = nouveau(Expr::Date, debut);
            if (!dateLitterale(j.texte, e->nombre)) echec();
            e->fin = finPrec();
            return e;
        }
        case TypeJeton::Symbole: {
            if (j.texte == u"(") {
                ++m_i;
                if (mot("SELECT")) {
                    auto e = nouveau(Expr::SousRequete, debut);
                    e->sel = select();
                    attendSym(")");
                    e->fin = finPrec();
                    return e;
                }
                auto e = imbrique();
                attendSym(")");
                return e;
            }
            if (j.texte == u"*") { // Count(*)
                ++m_i;
                auto e = nouveau(Expr::Etoile, debut);
                e->fin = finPrec();
                return e;
            }
            echec();
        }
        case TypeJeton::Nom:
        case TypeJeton::NomCrochet: {
            if (j.type == TypeJeton::Nom) {
                if (j.estMot(QLatin1StringView("NULL"))) {
                    ++m_i;
                    auto e = nouveau(Expr::Nul, debut);
                    e->fin = finPrec();
                    return e;
                }
                static const char* const vrais[] = { "TRUE", "YES", "ON" };
                static const char* const faux[] = { "FALSE", "NO", "OFF" };
                for (int k = 0; k < 3; ++k) {
                    if (j.estMot(QLatin1StringView(vrais[k])) || j.estMot(QLatin1StringView(faux[k]))) {
                        ++m_i;
                        auto e = nouveau(Expr::Nombre, debut);
                        e->texte = j.estMot(QLatin1StringView(vrais[k])) ? QStringLiteral("-1")
                                                                         : QStringLiteral("0");
                        e->fin = finPrec();
                        return e;
                    }
                }
                if (j.estMot(QLatin1StringView("EXISTS")) && suivant().estSymbole(QLatin1StringView("("))) {
                    m_i += 2;
                    auto e = nouveau(Expr::Existe, debut);
                    e->sel = select();
                    attendSym(")");
                    e->fin = finPrec();
                    return e;
                }
                // Left, Right and Asc are keywords too; before "(" they are the functions.
                const bool appel = suivant().estSymbole(QLatin1StringView("("))
                    && (!motReserve(j) || j.estMot(QLatin1StringView("LEFT"))
                        || j.estMot(QLatin1StringView("RIGHT")) || j.estMot(QLatin1StringView("ASC")));
                if (motReserve(j) && !appel) echec();
                if (appel) {
                    m_i += 2;
                    auto e = nouveau(Expr::Fonction, debut);
                    e->texte = j.texte;
                    if (!prendSym(")")) {
                        // Count(DISTINCT x) is no Jet; an ALL in front of the argument is.
                        prendMot("ALL");
                        do
                            e->args.push_back(imbrique());
                        while (prendSym(","));
                        attendSym(")");
                    }
                    e->fin = finPrec();
                    return e;
                }
            }
            ++m_i;
            QString qualif, nomC = j.texte;
            bool crochets = j.type == TypeJeton::NomCrochet;
            if ((sym(".") || sym("!"))
                && (suivant().type == TypeJeton::Nom || suivant().type == TypeJeton::NomCrochet
                    || suivant().estSymbole(QLatin1StringView("*")))) {
                ++m_i;
                qualif = nomC;
                if (prendSym("*")) {
                    auto e = nouveau(Expr::Etoile, debut);
                    e->qualif = qualif;
                    e->fin = finPrec();
                    return e;
                }
                crochets = cur().type == TypeJeton::NomCrochet;
                nomC = m_j[m_i++].texte;
                // [Forms]![F]![Champ]: a name Jet cannot resolve, asked for as a parameter.
                while ((sym(".") || sym("!"))
                    && (suivant().type == TypeJeton::Nom || suivant().type == TypeJeton::NomCrochet)) {
                    ++m_i;
                    qualif += u'.' + nomC;
                    nomC = m_j[m_i++].texte;
                }
            }
            auto e = nouveau(Expr::Colonne, debut);
            e->qualif = qualif;
            e->texte = nomC;
            e->entreCrochets = crochets;
            e->fin = finPrec();
            return e;
        }
        case TypeJeton::Fin:
            break;
        }
        echec();
    }

} // namespace

int typeDdl(const QString& nomType, int* tailleParDefaut)
{
    struct T
    {
        const char* nom;
        int type;
        int taille;
    };
    static const T types[] = { { "TEXT", TypeTexte, 255 }, { "CHAR", TypeTexte, 255 },
        { "VARCHAR", TypeTexte, 255 }, { "STRING", TypeTexte, 255 }, { "ALPHANUMERIC", TypeTexte, 255 },
        { "CHARACTER", TypeTexte, 255 }, { "NCHAR", TypeTexte, 255 }, { "NVARCHAR", TypeTexte, 255 },
        { "MEMO", TypeMemo, 0 }, { "LONGTEXT", TypeMemo, 0 }, { "LONGCHAR", TypeMemo, 0 },
        { "NOTE", TypeMemo, 0 }, { "NTEXT", TypeMemo, 0 }, { "BYTE", TypeOctet, 1 },
        { "INTEGER1", TypeOctet, 1 }, { "TINYINT", TypeOctet, 1 }, { "SHORT", TypeEntier, 2 },
        { "SMALLINT", TypeEntier, 2 }, { "INTEGER2", TypeEntier, 2 }, { "LONG", TypeEntierLong, 4 },
        { "INT", TypeEntierLong, 4 }, { "INTEGER", TypeEntierLong, 4 }, { "INTEGER4", TypeEntierLong, 4 },
        { "COUNTER", TypeEntierLong, 4 }, { "AUTOINCREMENT", TypeEntierLong, 4 },
        { "IDENTITY", TypeEntierLong, 4 }, { "SINGLE", TypeSimple, 4 }, { "REAL", TypeSimple, 4 },
        { "FLOAT4", TypeSimple, 4 }, { "IEEESINGLE", TypeSimple, 4 }, { "DOUBLE", TypeDouble, 8 },
        { "FLOAT", TypeDouble, 8 }, { "FLOAT8", TypeDouble, 8 }, { "IEEEDOUBLE", TypeDouble, 8 },
        { "NUMBER", TypeDouble, 8 }, { "NUMERIC", TypeDouble, 8 }, { "CURRENCY", TypeMonetaire, 8 },
        { "MONEY", TypeMonetaire, 8 }, { "DATETIME", TypeDate, 8 }, { "DATE", TypeDate, 8 },
        { "TIME", TypeDate, 8 }, { "TIMESTAMP", TypeDate, 8 }, { "BIT", TypeBooleen, 1 },
        { "YESNO", TypeBooleen, 1 }, { "LOGICAL", TypeBooleen, 1 }, { "LOGICAL1", TypeBooleen, 1 },
        { "BOOLEAN", TypeBooleen, 1 }, { "BINARY", TypeBinaire, 255 }, { "VARBINARY", TypeBinaire, 255 },
        { "LONGBINARY", TypeBinaireLong, 0 }, { "OLEOBJECT", TypeBinaireLong, 0 },
        { "GENERAL", TypeBinaireLong, 0 }, { "IMAGE", TypeBinaireLong, 0 }, { "GUID", TypeGuid, 16 },
        { "UNIQUEIDENTIFIER", TypeGuid, 16 }, { "DECIMAL", TypeDecimal, 16 }, { "DEC", TypeDecimal, 16 } };
    for (const T& t : types) {
        if (nomType.compare(QLatin1StringView(t.nom), Qt::CaseInsensitive) == 0) {
            if (tailleParDefaut) *tailleParDefaut = t.taille;
            return t.type;
        }
    }
    return 0;
}

Instruction analyse(const QString& instruction)
{
    if (instruction.trimmed().isEmpty()) erreurJet(3129, QString(), instruction);
    return Analyseur(instruction).instruction();
}

ExprP analyseExpression(const QString& expression)
{
    return Analyseur(expression).expressionSeule();
}

} // namespace jetsql
