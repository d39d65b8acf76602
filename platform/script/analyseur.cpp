// The trigger script parser: tokens of the shared lexer into the tree of arbre.h.

#include "platform/script/arbre.h"

#include <QSet>

namespace vbscript {

namespace {

QString majuscules(const QString& mot)
{
    return mot.toUpper();
}

// The words no script may use: what would reach outside the objects the engine was given.
const QSet<QString>& motsRefuses()
{
    static const QSet<QString> mots { QStringLiteral("CREATEOBJECT"), QStringLiteral("GETOBJECT"),
        QStringLiteral("EXECUTE"), QStringLiteral("EXECUTEGLOBAL"), QStringLiteral("EVAL"), QStringLiteral("GETREF"),
        QStringLiteral("CLASS"), QStringLiteral("WITH"), QStringLiteral("NEW"), QStringLiteral("REGEXP"),
        QStringLiteral("LOADPICTURE") };
    return mots;
}

// The language's words, which name nothing.
const QSet<QString>& motsReserves()
{
    static const QSet<QString> mots { QStringLiteral("AND"), QStringLiteral("OR"), QStringLiteral("NOT"),
        QStringLiteral("XOR"), QStringLiteral("EQV"), QStringLiteral("IMP"), QStringLiteral("MOD"), QStringLiteral("IS"),
        QStringLiteral("IF"), QStringLiteral("THEN"), QStringLiteral("ELSE"), QStringLiteral("ELSEIF"),
        QStringLiteral("END"), QStringLiteral("FOR"), QStringLiteral("EACH"), QStringLiteral("IN"), QStringLiteral("TO"),
        QStringLiteral("STEP"), QStringLiteral("NEXT"), QStringLiteral("DO"), QStringLiteral("LOOP"),
        QStringLiteral("WHILE"), QStringLiteral("WEND"), QStringLiteral("UNTIL"), QStringLiteral("SELECT"),
        QStringLiteral("CASE"), QStringLiteral("DIM"), QStringLiteral("REDIM"), QStringLiteral("PRESERVE"),
        QStringLiteral("CONST"), QStringLiteral("SET"), QStringLiteral("SUB"), QStringLiteral("FUNCTION"),
        QStringLiteral("CALL"), QStringLiteral("EXIT"), QStringLiteral("ON"), QStringLiteral("ERROR"),
        QStringLiteral("RESUME"), QStringLiteral("OPTION"), QStringLiteral("BYVAL"), QStringLiteral("BYREF"),
        QStringLiteral("TRUE"), QStringLiteral("FALSE"), QStringLiteral("EMPTY"), QStringLiteral("NULL"),
        QStringLiteral("NOTHING"), QStringLiteral("PUBLIC"), QStringLiteral("PRIVATE") };
    return mots;
}

class AnalyseurVBScript : public LecteurJetons
{
public:
    AnalyseurVBScript(Programme& p, const QList<LigneSource>& lignes, const QList<Jeton>& jetons)
        : LecteurJetons(lignes, jetons)
        , m_p(p)
    {
    }

    void script()
    {
        sauteLignesVides();
        if (estMot(QStringLiteral("OPTION"))) {
            ++m_i;
            if (!estMot(QStringLiteral("EXPLICIT")))
                erreur(ErrSyntaxe, QStringLiteral("« Explicit » attendu"));
            ++m_i;
            m_p.optionExplicit = true;
            finLigne();
        }
        while (m_i < m_j.size()) {
            if (const QString fin = finDeBloc(); !fin.isEmpty())
                erreur(ErrSyntaxe, QStringLiteral("« %1 » sans bloc ouvert").arg(fin));
            if (debutProcedure()) {
                procedure();
                continue;
            }
            ligne(m_p.corps);
        }
    }

    ExprP expressionSeule()
    {
        sauteLignesVides();
        if (m_i >= m_j.size())
            erreur(ErrExpressionAttendue, QStringLiteral("Expression attendue"));
        ExprP e = expression();
        finLigne();
        sauteLignesVides();
        if (m_i < m_j.size())
            erreur(ErrFinInstructionAttendue, QStringLiteral("Fin d'expression attendue"));
        return e;
    }

private:

    void sauteLignesVides()
    {
        while (m_i < m_j.size() && courant().type == TypeJeton::FinLigne)
            ++m_i;
    }
    void attendsMot(const QString& cle, const QString& ecrit)
    {
        if (!estMot(cle))
            erreur(ErrSyntaxe, QStringLiteral("« %1 » attendu").arg(ecrit));
        ++m_i;
    }
    void attendsSymbole(const QString& s) { symboleAttendu(s, s == u'=' ? ErrEgalAttendu : ErrSyntaxe); }
    void finLigne() { finLigneAttendue(ErrFinInstructionAttendue, QStringLiteral("Fin d'instruction attendue")); }

    // Each statement and sub-expression counts on the depth, which bounds the parser's stack and
    // the tree's.
    struct Profondeur
    {
        explicit Profondeur(AnalyseurVBScript& a)
            : m_a(a)
        {
            if (++m_a.m_profondeur > 200)
                m_a.erreur(ErrSyntaxe, QStringLiteral("Imbrication trop profonde"));
        }
        ~Profondeur() { --m_a.m_profondeur; }
        AnalyseurVBScript& m_a;
    };

    // The height of a node made of its children, refused past what the run's stack allows.
    void mesure(Expr& e) const
    {
        int h = e.objet ? e.objet->hauteur : 0;
        for (const auto& a : e.args)
            h = std::max(h, a->hauteur);
        e.hauteur = h + 1;
        if (e.hauteur > 100)
            erreur(ErrSyntaxe, QStringLiteral("Expression trop complexe"));
    }

    bool debutProcedure() const
    {
        int n = 0;
        if (estMot(QStringLiteral("PUBLIC")) || estMot(QStringLiteral("PRIVATE")))
            n = 1;
        return estMot(QStringLiteral("SUB"), n) || estMot(QStringLiteral("FUNCTION"), n);
    }

    // The words that close or split a block, as written ("End If", "Next"...), or empty.
    QString finDeBloc() const
    {
        if (courant().type != TypeJeton::Nom)
            return {};
        const QString& c = courant().cle;
        if (c == QLatin1String("END")) {
            static const QHash<QString, QString> fins { { QStringLiteral("IF"), QStringLiteral("End If") },
                { QStringLiteral("SUB"), QStringLiteral("End Sub") },
                { QStringLiteral("FUNCTION"), QStringLiteral("End Function") },
                { QStringLiteral("SELECT"), QStringLiteral("End Select") } };
            return fins.value(suivant().cle, QStringLiteral("End"));
        }
        static const QHash<QString, QString> seuls { { QStringLiteral("ELSE"), QStringLiteral("Else") },
            { QStringLiteral("ELSEIF"), QStringLiteral("ElseIf") }, { QStringLiteral("NEXT"), QStringLiteral("Next") },
            { QStringLiteral("LOOP"), QStringLiteral("Loop") }, { QStringLiteral("WEND"), QStringLiteral("Wend") },
            { QStringLiteral("CASE"), QStringLiteral("Case") } };
        return seuls.value(c);
    }

    void ligne(Bloc& bloc)
    {
        if (courant().type != TypeJeton::FinLigne) {
            instruction(bloc);
            while (estSymbole(QStringLiteral(":"))) {
                ++m_i;
                if (courant().type != TypeJeton::FinLigne && finDeBloc().isEmpty())
                    instruction(bloc);
                else if (courant().type != TypeJeton::FinLigne)
                    return; // "Do : Loop": the closing word ends the line's statements
            }
        }
        finLigne();
    }

    // Statements up to one of the closing words, left unread; the opening line is named when the
    // text ends first.
    QString bloc(Bloc& corps, const QStringList& fins, int ligneOuverture, const QString& nomBloc)
    {
        Profondeur p(*this);
        for (;;) {
            if (m_i >= m_j.size())
                erreurLigne(ErrFinAttendue, QStringLiteral("Bloc « %1 » non fermé").arg(nomBloc), ligneOuverture);
            if (courant().type == TypeJeton::FinLigne) {
                ++m_i;
                continue;
            }
            const QString fin = finDeBloc();
            if (!fin.isEmpty()) {
                if (fins.contains(fin))
                    return fin;
                erreur(ErrSyntaxe, QStringLiteral("« %1 » inattendu dans le bloc « %2 »").arg(fin, nomBloc));
            }
            if (debutProcedure())
                erreur(ErrSyntaxe, QStringLiteral("Procédure dans un bloc"));
            ligne(corps);
        }
    }

    // The end of a block's closing words ("End If", "Next i"...): the rest of the statement.
    void finBloc(int mots)
    {
        m_i += mots;
        if (estSymbole(QStringLiteral(":")))
            ++m_i;
        else
            finLigne();
    }

    QString nomSimple()
    {
        const Jeton& j = nomLu(ErrIdentificateurAttendu);
        verifieNom(j);
        return j.cle.toUpper();
    }

    void verifieNom(const Jeton& j) const
    {
        if (j.type != TypeJeton::Nom)
            return;
        if (motsRefuses().contains(j.cle))
            erreur(ErrMotRefuse, QStringLiteral("« %1 » n'est pas permis dans un script").arg(j.texte));
        if (motsReserves().contains(j.cle))
            erreur(ErrIdentificateurAttendu, QStringLiteral("Nom attendu au lieu de « %1 »").arg(j.texte));
    }

    std::unique_ptr<Instr> nouvelle(Instr::Type type) const { return nouvelleInstruction<Instr>(type); }

    void procedure()
    {
        const int ouverture = numero();
        if (estMot(QStringLiteral("PUBLIC")) || estMot(QStringLiteral("PRIVATE")))
            ++m_i;
        auto proc = std::make_shared<Procedure>();
        proc->fonction = estMot(QStringLiteral("FUNCTION"));
        proc->ligne = ouverture;
        ++m_i;
        proc->nom = nomSimple();
        if (estSymbole(QStringLiteral("("))) {
            ++m_i;
            while (!estSymbole(QStringLiteral(")"))) {
                bool parValeur = false;
                if (estMot(QStringLiteral("BYVAL"))) {
                    parValeur = true;
                    ++m_i;
                } else if (estMot(QStringLiteral("BYREF"))) {
                    ++m_i;
                }
                const QString nom = nomSimple();
                if (proc->parametres.contains(nom))
                    erreur(ErrNomRedefini, QStringLiteral("Nom redéfini : « %1 »").arg(nom));
                proc->parametres.append(nom);
                proc->parValeur.push_back(parValeur);
                if (estSymbole(QStringLiteral("(")) && estSymbole(QStringLiteral(")"), 1))
                    m_i += 2;
                if (!estSymbole(QStringLiteral(",")))
                    break;
                ++m_i;
            }
            attendsSymbole(QStringLiteral(")"));
        }
        finLigne();
        const QString fin = proc->fonction ? QStringLiteral("End Function") : QStringLiteral("End Sub");
        m_dansProcedure = proc->fonction ? Sortie::Function : Sortie::Sub;
        bloc(proc->corps, { fin }, ouverture, proc->fonction ? QStringLiteral("Function") : QStringLiteral("Sub"));
        m_dansProcedure = Sortie::Non;
        finBloc(2);
        for (const auto& autre : m_p.procedures)
            if (autre->nom == proc->nom)
                erreurLigne(ErrNomRedefini, QStringLiteral("Nom redéfini : « %1 »").arg(proc->nom), ouverture);
        m_p.procedures.push_back(std::move(proc));
    }

    void instruction(Bloc& bloc)
    {
        Profondeur p(*this);
        const Jeton& j = courant();
        if (j.type != TypeJeton::Nom && j.type != TypeJeton::NomCrochet)
            erreur(ErrInstructionAttendue, QStringLiteral("Instruction attendue"));
        const QString& c = j.cle;
        if (c == QLatin1String("DIM") || c == QLatin1String("REDIM") || c == QLatin1String("PUBLIC")
            || c == QLatin1String("PRIVATE")) {
            dim(bloc);
        } else if (c == QLatin1String("CONST")) {
            auto in = nouvelle(Instr::Const);
            ++m_i;
            for (;;) {
                Declaration d;
                d.nom = nomSimple();
                attendsSymbole(QStringLiteral("="));
                d.bornes.push_back(expression());
                in->declarations.push_back(std::move(d));
                if (!estSymbole(QStringLiteral(",")))
                    break;
                ++m_i;
            }
            bloc.push_back(std::move(in));
        } else if (c == QLatin1String("SET")) {
            auto in = nouvelle(Instr::Set);
            ++m_i;
            in->cible = reference();
            attendsSymbole(QStringLiteral("="));
            in->valeur = expression();
            bloc.push_back(std::move(in));
        } else if (c == QLatin1String("IF")) {
            si(bloc);
        } else if (c == QLatin1String("SELECT")) {
            selon(bloc);
        } else if (c == QLatin1String("FOR")) {
            pour(bloc);
        } else if (c == QLatin1String("DO")) {
            faire(bloc);
        } else if (c == QLatin1String("WHILE")) {
            auto in = nouvelle(Instr::Faire);
            ++m_i;
            in->valeur = expression();
            finLigne();
            this->bloc(in->corps, { QStringLiteral("Wend") }, in->ligne, QStringLiteral("While"));
            ++m_i;
            bloc.push_back(std::move(in));
        } else if (c == QLatin1String("CALL")) {
            ++m_i;
            auto in = nouvelle(Instr::Appel);
            in->valeur = reference();
            if (in->valeur->type == Expr::Nom)
                in->valeur->type = Expr::Appel;
            bloc.push_back(std::move(in));
        } else if (c == QLatin1String("EXIT")) {
            auto in = nouvelle(Instr::Sort);
            ++m_i;
            static const QHash<QString, Sortie> sorties { { QStringLiteral("DO"), Sortie::Do },
                { QStringLiteral("FOR"), Sortie::For }, { QStringLiteral("SUB"), Sortie::Sub },
                { QStringLiteral("FUNCTION"), Sortie::Function } };
            const auto it = sorties.constFind(courant().cle);
            if (courant().type != TypeJeton::Nom || it == sorties.constEnd())
                erreur(ErrSyntaxe, QStringLiteral("« Exit » de quoi ?"));
            if ((*it == Sortie::Sub || *it == Sortie::Function) && *it != m_dansProcedure)
                erreur(ErrSyntaxe, QStringLiteral("« Exit %1 » hors de sa procédure").arg(courant().texte));
            in->sortie = *it;
            ++m_i;
            bloc.push_back(std::move(in));
        } else if (c == QLatin1String("ON")) {
            ++m_i;
            attendsMot(QStringLiteral("ERROR"), QStringLiteral("Error"));
            if (estMot(QStringLiteral("RESUME"))) {
                auto in = nouvelle(Instr::ReprendreSurErreur);
                ++m_i;
                attendsMot(QStringLiteral("NEXT"), QStringLiteral("Next"));
                bloc.push_back(std::move(in));
            } else {
                auto in = nouvelle(Instr::ErreurZero);
                attendsMot(QStringLiteral("GOTO"), QStringLiteral("GoTo"));
                if (courant().type != TypeJeton::Nombre || vb::CDbl(courant().valeur) != 0)
                    erreur(ErrSyntaxe, QStringLiteral("Seul « On Error GoTo 0 » est permis"));
                ++m_i;
                bloc.push_back(std::move(in));
            }
        } else if (c == QLatin1String("OPTION")) {
            erreur(ErrSyntaxe, QStringLiteral("« Option Explicit » doit ouvrir le script"));
        } else {
            verifieNom(j);
            affectationOuAppel(bloc);
        }
    }

    void dim(Bloc& bloc)
    {
        const bool redim = courant().cle == QLatin1String("REDIM");
        auto in = nouvelle(redim ? Instr::ReDim : Instr::Dim);
        ++m_i;
        if (redim && estMot(QStringLiteral("PRESERVE"))) {
            in->preserve = true;
            ++m_i;
        }
        for (;;) {
            Declaration d;
            d.nom = nomSimple();
            if (estSymbole(QStringLiteral("("))) {
                ++m_i;
                d.tableau = true;
                while (!estSymbole(QStringLiteral(")"))) {
                    d.bornes.push_back(expression());
                    if (d.bornes.size() > 60)
                        erreur(ErrSyntaxe, QStringLiteral("Trop de dimensions"));
                    if (!estSymbole(QStringLiteral(",")))
                        break;
                    ++m_i;
                }
                attendsSymbole(QStringLiteral(")"));
            }
            if (redim && d.bornes.empty())
                erreur(ErrSyntaxe, QStringLiteral("« ReDim » attend les bornes du tableau"));
            in->declarations.push_back(std::move(d));
            if (!estSymbole(QStringLiteral(",")))
                break;
            ++m_i;
        }
        bloc.push_back(std::move(in));
    }

    void affectationOuAppel(Bloc& bloc)
    {
        const int debut = static_cast<int>(m_i);
        ExprP ref = reference();
        if (estSymbole(QStringLiteral("="))) {
            auto in = nouvelle(Instr::Affecte);
            in->ligne = m_lignes[m_j[debut].ligne].numero;
            ++m_i;
            in->cible = std::move(ref);
            in->valeur = expression();
            bloc.push_back(std::move(in));
            return;
        }
        auto in = nouvelle(Instr::Appel);
        if (!finInstruction()) {
            // "f a, b": the arguments without parentheses; "f (a), b" began with a parenthesized one.
            std::vector<ExprP> args;
            if (ref->type == Expr::Appel && ref->args.size() == 1 && estSymbole(QStringLiteral(","))) {
                ref->args[0]->parentheses = true;
                args.push_back(std::move(ref->args[0]));
                ref->args.clear();
                ref->type = Expr::Nom;
                ++m_i;
            }
            if (ref->type != Expr::Nom && ref->type != Expr::Membre)
                erreur(ErrFinInstructionAttendue, QStringLiteral("Fin d'instruction attendue"));
            arguments(args);
            ref->args = std::move(args);
        }
        if (ref->type == Expr::Nom)
            ref->type = Expr::Appel;
        if (ref->type != Expr::Appel && ref->type != Expr::Membre)
            erreur(ErrInstructionAttendue, QStringLiteral("Instruction attendue"));
        in->valeur = std::move(ref);
        bloc.push_back(std::move(in));
    }

    // Arguments separated by commas, any of them left out.
    void arguments(std::vector<ExprP>& args)
    {
        for (;;) {
            if (estSymbole(QStringLiteral(",")) || estSymbole(QStringLiteral(")")) || finInstruction()) {
                auto m = std::make_unique<Expr>();
                m->type = Expr::Manquant;
                args.push_back(std::move(m));
            } else {
                args.push_back(expression());
            }
            if (args.size() > 64)
                erreur(ErrSyntaxe, QStringLiteral("Trop d'arguments"));
            if (!estSymbole(QStringLiteral(",")))
                break;
            ++m_i;
        }
    }

    // A name followed by its arguments and members: "a", "a(1)", "o.m(1).n".
    ExprP reference()
    {
        Profondeur p(*this);
        auto e = std::make_unique<Expr>();
        e->type = Expr::Nom;
        e->nom = nomSimple();
        suffixes(e);
        return e;
    }

    void suffixes(ExprP& e)
    {
        for (;;) {
            if (estSymbole(QStringLiteral("(")) && (e->type == Expr::Nom || e->type == Expr::Membre || e->type == Expr::Appel)) {
                if (e->type == Expr::Appel || (e->type == Expr::Membre && !e->args.empty())) {
                    // "a(1)(2)": the value's own arguments
                    auto autre = std::make_unique<Expr>();
                    autre->type = Expr::Membre;
                    autre->objet = std::move(e);
                    e = std::move(autre);
                }
                ++m_i;
                std::vector<ExprP> args;
                if (!estSymbole(QStringLiteral(")")))
                    arguments(args);
                attendsSymbole(QStringLiteral(")"));
                e->args = std::move(args);
                if (e->args.empty())
                    e->parentheses = true; // "f()": a call all the same
                if (e->type == Expr::Nom)
                    e->type = Expr::Appel;
                mesure(*e);
                continue;
            }
            if (estSymbole(QStringLiteral(".")) && courant().colle) {
                ++m_i;
                const Jeton& j = courant();
                if (j.type != TypeJeton::Nom && j.type != TypeJeton::NomCrochet)
                    erreur(ErrIdentificateurAttendu, QStringLiteral("Nom de membre attendu"));
                ++m_i;
                auto m = std::make_unique<Expr>();
                m->type = Expr::Membre;
                m->nom = j.cle.toUpper();
                m->objet = std::move(e);
                mesure(*m);
                e = std::move(m);
                continue;
            }
            return;
        }
    }

    void si(Bloc& bloc)
    {
        auto in = nouvelle(Instr::Si);
        ++m_i;
        ExprP condition = expression();
        attendsMot(QStringLiteral("THEN"), QStringLiteral("Then"));
        if (courant().type != TypeJeton::FinLigne) {
            // On one line: "If c Then a : b Else d : e"
            Bloc corps;
            instruction(corps);
            while (estSymbole(QStringLiteral(":"))) {
                ++m_i;
                if (!finInstruction() && !estMot(QStringLiteral("ELSE")))
                    instruction(corps);
            }
            in->branches.emplace_back(std::move(condition), std::move(corps));
            if (estMot(QStringLiteral("ELSE"))) {
                ++m_i;
                instruction(in->corps);
                while (estSymbole(QStringLiteral(":"))) {
                    ++m_i;
                    if (!finInstruction())
                        instruction(in->corps);
                }
            }
            if (estMot(QStringLiteral("END")) && estMot(QStringLiteral("IF"), 1))
                m_i += 2;
            bloc.push_back(std::move(in));
            return;
        }
        finLigne();
        const int ouverture = in->ligne;
        for (;;) {
            Bloc corps;
            const QString fin = this->bloc(corps, { QStringLiteral("ElseIf"), QStringLiteral("Else"), QStringLiteral("End If") },
                ouverture, QStringLiteral("If"));
            in->branches.emplace_back(std::move(condition), std::move(corps));
            if (fin == QLatin1String("ElseIf")) {
                ++m_i;
                condition = expression();
                attendsMot(QStringLiteral("THEN"), QStringLiteral("Then"));
                finLigne();
                continue;
            }
            if (fin == QLatin1String("Else")) {
                ++m_i;
                if (courant().type == TypeJeton::FinLigne)
                    ++m_i;
                this->bloc(in->corps, { QStringLiteral("End If") }, ouverture, QStringLiteral("If"));
            }
            m_i += 2;
            break;
        }
        bloc.push_back(std::move(in));
    }

    void selon(Bloc& bloc)
    {
        auto in = nouvelle(Instr::Selon);
        ++m_i;
        attendsMot(QStringLiteral("CASE"), QStringLiteral("Case"));
        in->valeur = expression();
        finLigne();
        const int ouverture = in->ligne;
        QString fin;
        for (;;) {
            if (m_i >= m_j.size())
                erreurLigne(ErrFinAttendue, QStringLiteral("Bloc « Select » non fermé"), ouverture);
            if (courant().type == TypeJeton::FinLigne) {
                ++m_i;
                continue;
            }
            fin = finDeBloc();
            if (fin == QLatin1String("End Select"))
                break;
            if (fin != QLatin1String("Case"))
                erreur(ErrSyntaxe, QStringLiteral("« Case » attendu"));
            ++m_i;
            Cas cas;
            if (estMot(QStringLiteral("ELSE"))) {
                ++m_i;
            } else {
                for (;;) {
                    TestCas t;
                    if (estMot(QStringLiteral("IS"))) {
                        ++m_i;
                        static const QHash<QString, Op> ops { { QStringLiteral("="), Op::Egal },
                            { QStringLiteral("<>"), Op::Diff }, { QStringLiteral("<"), Op::Inf },
                            { QStringLiteral(">"), Op::Sup }, { QStringLiteral("<="), Op::InfEg },
                            { QStringLiteral(">="), Op::SupEg } };
                        if (courant().type != TypeJeton::Symbole || !ops.contains(courant().texte))
                            erreur(ErrSyntaxe, QStringLiteral("Opérateur de comparaison attendu"));
                        t.est = true;
                        t.op = ops.value(courant().texte);
                        ++m_i;
                    }
                    t.valeur = expression();
                    if (!t.est && estMot(QStringLiteral("TO"))) {
                        ++m_i;
                        t.jusqua = expression();
                    }
                    cas.tests.push_back(std::move(t));
                    if (!estSymbole(QStringLiteral(",")))
                        break;
                    ++m_i;
                }
            }
            if (estSymbole(QStringLiteral(":")))
                ++m_i;
            else
                finLigne();
            this->bloc(cas.corps, { QStringLiteral("Case"), QStringLiteral("End Select") }, ouverture, QStringLiteral("Select"));
            in->cas.push_back(std::move(cas));
        }
        m_i += 2;
        bloc.push_back(std::move(in));
    }

    void pour(Bloc& bloc)
    {
        ++m_i;
        const bool chaque = estMot(QStringLiteral("EACH"));
        auto in = nouvelle(chaque ? Instr::PourChaque : Instr::Pour);
        if (chaque)
            ++m_i;
        auto compteur = std::make_unique<Expr>();
        compteur->type = Expr::Nom;
        compteur->nom = nomSimple();
        const QString nom = compteur->nom;
        in->cible = std::move(compteur);
        if (chaque) {
            attendsMot(QStringLiteral("IN"), QStringLiteral("In"));
            in->valeur = expression();
        } else {
            attendsSymbole(QStringLiteral("="));
            in->args.push_back(expression());
            attendsMot(QStringLiteral("TO"), QStringLiteral("To"));
            in->args.push_back(expression());
            if (estMot(QStringLiteral("STEP"))) {
                ++m_i;
                in->args.push_back(expression());
            }
        }
        if (estSymbole(QStringLiteral(":")))
            ++m_i;
        else
            finLigne();
        this->bloc(in->corps, { QStringLiteral("Next") }, in->ligne, QStringLiteral("For"));
        ++m_i;
        if (courant().type == TypeJeton::Nom && !finInstruction() && nomSimple() != nom)
            erreur(ErrSyntaxe, QStringLiteral("« Next » d'une autre variable"));
        bloc.push_back(std::move(in));
    }

    void faire(Bloc& bloc)
    {
        auto in = nouvelle(Instr::Faire);
        ++m_i;
        auto condition = [&] {
            if (estMot(QStringLiteral("WHILE")) || estMot(QStringLiteral("UNTIL"))) {
                in->jusqua = estMot(QStringLiteral("UNTIL"));
                ++m_i;
                in->valeur = expression();
                return true;
            }
            return false;
        };
        condition();
        if (estSymbole(QStringLiteral(":")))
            ++m_i;
        else
            finLigne();
        if (!in->valeur && !finInstruction() && finDeBloc() == QLatin1String("Loop")) {
            // "Do : Loop" on one line
        } else {
            this->bloc(in->corps, { QStringLiteral("Loop") }, in->ligne, QStringLiteral("Do"));
        }
        ++m_i;
        if (!in->valeur) {
            if (condition())
                in->conditionAvant = false;
        } else if (estMot(QStringLiteral("WHILE")) || estMot(QStringLiteral("UNTIL"))) {
            erreur(ErrSyntaxe, QStringLiteral("Une seule condition par boucle « Do »"));
        }
        bloc.push_back(std::move(in));
    }

    // Expressions, by VB's precedence: Imp, Eqv, Xor, Or, And, Not, comparisons, &, + -, Mod, \, * /,
    // unary -, ^.
    ExprP expression() { return binaire(0); }

    ExprP binaire(int niveau)
    {
        Profondeur p(*this);
        if (niveau == 5) { // Not
            if (estMot(QStringLiteral("NOT"))) {
                ++m_i;
                auto e = std::make_unique<Expr>();
                e->type = Expr::Non;
                e->args.push_back(binaire(5));
                mesure(*e);
                return e;
            }
            return binaire(6);
        }
        if (niveau == 11) { // unary minus
            if (estSymbole(QStringLiteral("-")) || estSymbole(QStringLiteral("+"))) {
                const bool moins = estSymbole(QStringLiteral("-"));
                ++m_i;
                ExprP operande = binaire(11);
                if (!moins)
                    return operande;
                auto e = std::make_unique<Expr>();
                e->type = Expr::Negation;
                e->args.push_back(std::move(operande));
                mesure(*e);
                return e;
            }
            return binaire(12);
        }
        if (niveau == 13)
            return primaire();
        ExprP g = binaire(niveau + 1);
        for (;;) {
            Op op;
            if (!operateur(niveau, op))
                return g;
            ++m_i;
            auto e = std::make_unique<Expr>();
            e->type = Expr::Binaire;
            e->op = op;
            e->args.push_back(std::move(g));
            // "^" binds tighter than the unary minus on its right: 2 ^ -1
            e->args.push_back(binaire(niveau == 12 ? 11 : niveau + 1));
            mesure(*e);
            g = std::move(e);
        }
    }

    bool operateur(int niveau, Op& op) const
    {
        const Jeton& j = courant();
        const bool mot = j.type == TypeJeton::Nom, symbole = j.type == TypeJeton::Symbole;
        const QString& c = j.cle;
        switch (niveau) {
        case 0: op = Op::Imp; return mot && c == QLatin1String("IMP");
        case 1: op = Op::Eqv; return mot && c == QLatin1String("EQV");
        case 2: op = Op::Xor; return mot && c == QLatin1String("XOR");
        case 3: op = Op::Ou; return mot && c == QLatin1String("OR");
        case 4: op = Op::Et; return mot && c == QLatin1String("AND");
        case 6: {
            if (mot && c == QLatin1String("IS")) {
                op = Op::Est;
                return true;
            }
            static const QHash<QString, Op> ops { { QStringLiteral("="), Op::Egal }, { QStringLiteral("<>"), Op::Diff },
                { QStringLiteral("<"), Op::Inf }, { QStringLiteral(">"), Op::Sup }, { QStringLiteral("<="), Op::InfEg },
                { QStringLiteral(">="), Op::SupEg } };
            if (!symbole || !ops.contains(j.texte))
                return false;
            op = ops.value(j.texte);
            return true;
        }
        case 7: op = Op::Concat; return symbole && j.texte == u'&';
        case 8:
            if (symbole && (j.texte == u'+' || j.texte == u'-')) {
                op = j.texte == u'+' ? Op::Plus : Op::Moins;
                return true;
            }
            return false;
        case 9: op = Op::Mod; return mot && c == QLatin1String("MOD");
        case 10:
            if (symbole && j.texte == u'\\') {
                op = Op::DivE;
                return true;
            }
            if (symbole && (j.texte == u'*' || j.texte == u'/')) {
                op = j.texte == u'*' ? Op::Mult : Op::Div;
                return true;
            }
            return false;
        case 12: op = Op::Puiss; return symbole && j.texte == u'^';
        default: return false;
        }
    }

    ExprP primaire()
    {
        auto e = std::make_unique<Expr>();
        if (litterale(e->valeur))
            return e;
        const Jeton& j = courant();
        switch (j.type) {
        case TypeJeton::Symbole:
            if (j.texte == u'(') {
                ++m_i;
                e = expression();
                attendsSymbole(QStringLiteral(")"));
                e->parentheses = true;
                if (e->type == Expr::Nom || e->type == Expr::Appel || e->type == Expr::Membre)
                    suffixes(e);
                return e;
            }
            break;
        case TypeJeton::Nom: {
            const QString& c = j.cle;
            if (c == QLatin1String("TRUE") || c == QLatin1String("FALSE")) {
                e->valeur = vb::Variant(c == QLatin1String("TRUE"));
                ++m_i;
                return e;
            }
            if (c == QLatin1String("EMPTY")) {
                ++m_i;
                return e;
            }
            if (c == QLatin1String("NULL")) {
                e->valeur = vb::Variant(vb::Null);
                ++m_i;
                return e;
            }
            if (c == QLatin1String("NOTHING")) {
                e->type = Expr::Rien;
                ++m_i;
                return e;
            }
            return reference();
        }
        case TypeJeton::NomCrochet:
            return reference();
        default:
            break;
        }
        erreur(ErrExpressionAttendue, QStringLiteral("Expression attendue"));
    }

    Programme& m_p;
    int m_profondeur = 0;
    Sortie m_dansProcedure = Sortie::Non;
};

} // namespace

std::shared_ptr<Programme> compile(const QString& texte, bool expression, const LimitesScript& limites)
{
    LimitesTexte lt;
    lt.tailleMax = limites.texteMax;
    lt.lignesMax = limites.lignesMax;
    lt.numeroErreur = ErrSyntaxe;
    const QList<LigneSource> lignes = LignesPreparees(texte, lt);
    auto p = std::make_shared<Programme>();
    QString t = texte;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    auto textes = std::make_shared<const QStringList>(t.split(u'\n'));
    p->textes = textes;
    const QList<Jeton> jetons = decoupe(lignes, majuscules, lt);
    AnalyseurVBScript a(*p, lignes, jetons);
    if (expression)
        p->expression = a.expressionSeule();
    else
        a.script();
    for (const auto& proc : p->procedures)
        proc->textes = textes;
    return p;
}

} // namespace vbscript
