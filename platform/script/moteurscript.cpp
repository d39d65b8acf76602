// The trigger script engine: runs the tree of arbre.h over VB's values.

#include "platform/script/moteurscript.h"

#include "platform/script/arbre.h"
#include "platform/vb/chaines.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/nombres.h"
#include "platform/vb/numeroserreur.h"
#include "platform/vb/operations.h"

#include <QElapsedTimer>
#include <algorithm>

namespace vbscript {

// The counter is the engine's running total of live array elements, raised by nouveauTableau. The
// array gives back its own count here, so elementsTotalMax bounds what is alive and not what was
// ever allocated. An array without a counter was never counted and gives nothing back.
Tableau::~Tableau()
{
    if (compteur)
        *compteur -= static_cast<qint64>(elements.size());
}

ObjetScript::~ObjetScript() = default;

QString ObjetScript::Nom() const
{
    return QStringLiteral("Object");
}

// The default answer to a member call is an error, so a host object overrides this for the members
// it has. An empty membre means the object itself is applied to arguments, as in "o(1)". args can
// be changed by an override: appelleObjet writes the values back to the script's variables after
// the call.
Valeur ObjetScript::Appelle(const QString& membre, QList<Valeur>& args)
{
    (void)membre;
    (void)args;
    vb::leveErreur(vb::ErrMethodeNonGeree);
}

// Reached from affecte for "o.membre(args) = valeur", and for "nom(args) = valeur" when nom is a
// member of a global object. Unlike after Appelle, changes made to args here are not given back to
// the script.
void ObjetScript::Affecte(const QString& membre, QList<Valeur>& args, const Valeur& valeur)
{
    (void)membre;
    (void)args;
    (void)valeur;
    vb::leveErreur(vb::ErrMethodeNonGeree);
}

// objetGlobal asks this to find which object answers a name written without an object before it.
// An object added as global that does not override it is therefore reachable by its own name only.
bool ObjetScript::APourMembre(const QString& membre) const
{
    (void)membre;
    return false;
}

// pourChaque takes the whole list before its first turn. An object that does not override this
// makes For Each raise an error, which the script can trap.
QList<Valeur> ObjetScript::Elements()
{
    vb::leveErreur(vb::ErrMethodeNonGeree);
}

namespace {

// An error no On Error Resume Next traps: the run's limits and the program's stop.
struct Arret
{
    // The error number lance reports. No description travels with it, so echec takes the standard
    // text of that number. As the type is not a vb::Erreur, the catch in bloc lets it through up
    // to lance.
    int numero;
};

// The script's Err object: the error its run last trapped.
class ObjetErr : public ObjetScript
{
public:
    explicit ObjetErr(ErreurScript& e)
        : m_e(e)
    {
    }
    QString Nom() const override { return QStringLiteral("ErrObject"); }
    // Member names are compared in upper case, so the caller has to pass them already in that
    // form.
    Valeur Appelle(const QString& membre, QList<Valeur>& args) override
    {
        if (membre == QLatin1String("NUMBER")) return vb::Variant(m_e.Number);
        if (membre == QLatin1String("DESCRIPTION")) return vb::Variant(m_e.Description);
        if (membre == QLatin1String("SOURCE")) return vb::Variant(m_e.Source);
        if (membre == QLatin1String("CLEAR")) {
            m_e.Clear();
            return {};
        }
        if (membre == QLatin1String("RAISE")) {
            // An argument left out between commas arrives with manquant set and counts as absent.
            // The number is required; source and description fall back to empty strings.
            if (args.isEmpty() || args[0].manquant)
                vb::leveErreur(vb::ErrNombreArguments);
            const int n = vb::CLng(args[0].v);
            const QString source = args.size() > 1 && !args[1].manquant ? vb::CStr(args[1].v) : QString();
            const QString texte = args.size() > 2 && !args[2].manquant ? vb::CStr(args[2].v) : QString();
            // Thrown like an error of the run itself, so bloc treats both alike: trapped under On
            // Error Resume Next, otherwise ending the run. An empty source is replaced in bloc by
            // its default wording.
            throw vb::Erreur(n, texte, source);
        }
        vb::leveErreur(vb::ErrMethodeNonGeree);
    }
    void Affecte(const QString& membre, QList<Valeur>& args, const Valeur& valeur) override
    {
        (void)args;
        if (membre == QLatin1String("NUMBER"))
            m_e.Number = vb::CLng(valeur.v);
        else if (membre == QLatin1String("DESCRIPTION"))
            m_e.Description = vb::CStr(valeur.v);
        else if (membre == QLatin1String("SOURCE"))
            m_e.Source = vb::CStr(valeur.v);
        else
            vb::leveErreur(vb::ErrMethodeNonGeree);
    }

private:
    ErreurScript& m_e;
};

// The built-in functions. A new one needs a value here, a row in fonctions() and a case in
// fonction or fonctionValeurs; without the case the call falls to the default branch and gives
// Empty.
enum class Fn {
    Len, Left, Mid, Right, InStr, InStrRev, Replace, Split, Join, UCase, LCase, Trim, LTrim, RTrim, Chr, Asc, Space,
    String, StrComp, CStr, CInt, CLng, CDbl, CSng, CCur, CByte, CBool, CDate, IsEmpty, IsNull, IsNumeric, IsDate,
    IsArray, IsObject, TypeName, VarType, Now, Date, Time, Year, Month, Day, Hour, Minute, Second, Weekday, DateAdd,
    DateDiff, DatePart, DateSerial, TimeSerial, FormatDateTime, FormatNumber, Array, UBound, LBound, Abs, Int, Fix,
    Round, Sgn,
};

struct DefFonction
{
    Fn fn;
    // Both ends are inclusive. fonction checks them before it evaluates an argument, so a call
    // with a wrong count has no side effect.
    int min, max;
};

// Keyed by the upper case name and built once, on the first call. nom looks here only after the
// variables, the script's procedures and Err, so a script that declares one of these names hides
// the built-in.
const QHash<QString, DefFonction>& fonctions()
{
    static const QHash<QString, DefFonction> table {
        { QStringLiteral("LEN"), { Fn::Len, 1, 1 } }, { QStringLiteral("LEFT"), { Fn::Left, 2, 2 } },
        { QStringLiteral("MID"), { Fn::Mid, 2, 3 } }, { QStringLiteral("RIGHT"), { Fn::Right, 2, 2 } },
        { QStringLiteral("INSTR"), { Fn::InStr, 2, 4 } }, { QStringLiteral("INSTRREV"), { Fn::InStrRev, 2, 4 } },
        { QStringLiteral("REPLACE"), { Fn::Replace, 3, 6 } }, { QStringLiteral("SPLIT"), { Fn::Split, 1, 4 } },
        { QStringLiteral("JOIN"), { Fn::Join, 1, 2 } }, { QStringLiteral("UCASE"), { Fn::UCase, 1, 1 } },
        { QStringLiteral("LCASE"), { Fn::LCase, 1, 1 } }, { QStringLiteral("TRIM"), { Fn::Trim, 1, 1 } },
        { QStringLiteral("LTRIM"), { Fn::LTrim, 1, 1 } }, { QStringLiteral("RTRIM"), { Fn::RTrim, 1, 1 } },
        { QStringLiteral("CHR"), { Fn::Chr, 1, 1 } }, { QStringLiteral("ASC"), { Fn::Asc, 1, 1 } },
        { QStringLiteral("SPACE"), { Fn::Space, 1, 1 } }, { QStringLiteral("STRING"), { Fn::String, 2, 2 } },
        { QStringLiteral("STRCOMP"), { Fn::StrComp, 2, 3 } }, { QStringLiteral("CSTR"), { Fn::CStr, 1, 1 } },
        { QStringLiteral("CINT"), { Fn::CInt, 1, 1 } }, { QStringLiteral("CLNG"), { Fn::CLng, 1, 1 } },
        { QStringLiteral("CDBL"), { Fn::CDbl, 1, 1 } }, { QStringLiteral("CSNG"), { Fn::CSng, 1, 1 } },
        { QStringLiteral("CCUR"), { Fn::CCur, 1, 1 } }, { QStringLiteral("CBYTE"), { Fn::CByte, 1, 1 } },
        { QStringLiteral("CBOOL"), { Fn::CBool, 1, 1 } }, { QStringLiteral("CDATE"), { Fn::CDate, 1, 1 } },
        { QStringLiteral("ISEMPTY"), { Fn::IsEmpty, 1, 1 } }, { QStringLiteral("ISNULL"), { Fn::IsNull, 1, 1 } },
        { QStringLiteral("ISNUMERIC"), { Fn::IsNumeric, 1, 1 } }, { QStringLiteral("ISDATE"), { Fn::IsDate, 1, 1 } },
        { QStringLiteral("ISARRAY"), { Fn::IsArray, 1, 1 } }, { QStringLiteral("ISOBJECT"), { Fn::IsObject, 1, 1 } },
        { QStringLiteral("TYPENAME"), { Fn::TypeName, 1, 1 } }, { QStringLiteral("VARTYPE"), { Fn::VarType, 1, 1 } },
        { QStringLiteral("NOW"), { Fn::Now, 0, 0 } }, { QStringLiteral("DATE"), { Fn::Date, 0, 0 } },
        { QStringLiteral("TIME"), { Fn::Time, 0, 0 } }, { QStringLiteral("YEAR"), { Fn::Year, 1, 1 } },
        { QStringLiteral("MONTH"), { Fn::Month, 1, 1 } }, { QStringLiteral("DAY"), { Fn::Day, 1, 1 } },
        { QStringLiteral("HOUR"), { Fn::Hour, 1, 1 } }, { QStringLiteral("MINUTE"), { Fn::Minute, 1, 1 } },
        { QStringLiteral("SECOND"), { Fn::Second, 1, 1 } }, { QStringLiteral("WEEKDAY"), { Fn::Weekday, 1, 2 } },
        { QStringLiteral("DATEADD"), { Fn::DateAdd, 3, 3 } }, { QStringLiteral("DATEDIFF"), { Fn::DateDiff, 3, 5 } },
        { QStringLiteral("DATEPART"), { Fn::DatePart, 2, 4 } }, { QStringLiteral("DATESERIAL"), { Fn::DateSerial, 3, 3 } },
        { QStringLiteral("TIMESERIAL"), { Fn::TimeSerial, 3, 3 } },
        { QStringLiteral("FORMATDATETIME"), { Fn::FormatDateTime, 1, 2 } },
        { QStringLiteral("FORMATNUMBER"), { Fn::FormatNumber, 1, 2 } }, { QStringLiteral("ARRAY"), { Fn::Array, 0, 64 } },
        { QStringLiteral("UBOUND"), { Fn::UBound, 1, 2 } }, { QStringLiteral("LBOUND"), { Fn::LBound, 1, 2 } },
        { QStringLiteral("ABS"), { Fn::Abs, 1, 1 } }, { QStringLiteral("INT"), { Fn::Int, 1, 1 } },
        { QStringLiteral("FIX"), { Fn::Fix, 1, 1 } }, { QStringLiteral("ROUND"), { Fn::Round, 1, 2 } },
        { QStringLiteral("SGN"), { Fn::Sgn, 1, 1 } },
    };
    return table;
}

// Milliseconds since the first call. The value means something only as a difference, as between
// m_debutMs and the reading in pas.
qint64 horloge()
{
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t.elapsed();
}

} // namespace

// One run of a compiled text: its frames (the procedures it is in) and its Err.
class Execution
{
public:
    // m_erreur is declared before m_err, so it exists when ObjetErr takes a reference to it. The
    // frame pushed here is the main text's and stays to the end: m_frames.back() is therefore
    // valid at each step, and a size above 1 means that a procedure is running.
    Execution(MoteurScript& m, const Programme& p)
        : m_textes(p.textes)
        , m_m(m)
        , m_explicit(p.optionExplicit)
        , m_err(std::make_shared<ObjetErr>(m_erreur))
    {
        m_frames.push_back({});
    }

    void execute(const Bloc& corps) { bloc(corps); }
    Valeur evalue(const Expr& e) { return valeur(e); }

    // This is what the script reads and writes through Err. It is distinct from the engine's
    // m_erreur, which tells the host how the whole run ended.
    ErreurScript m_erreur; // the script's Err
    // The line of the statement being run. instruction sets it and a returning procedure puts the
    // caller's back, so it cannot tell where an error arose once the stack has unwound;
    // m_ligneEchec is kept for that.
    int m_ligne = 0;
    // The source lines m_ligne refers to. A procedure may come from a text run earlier, so appelle
    // swaps this along with the line.
    std::shared_ptr<const QStringList> m_textes;
    // True once the innermost block has noted the place of an error still on its way up. The outer
    // blocks then leave the place alone, and trapping the error clears the flag.
    bool m_lieuNote = false;
    int m_ligneEchec = 0;
    std::shared_ptr<const QStringList> m_textesEchec;

private:
    // One procedure call, or the main text when proc is null. The variables are held by shared
    // pointers so that a ByRef parameter can be the very variable of the caller. reprendre is the
    // state of On Error Resume Next: it belongs to the frame, so a called procedure starts with it
    // off.
    struct Frame
    {
        QHash<QString, std::shared_ptr<Valeur>> locales;
        const Procedure* proc = nullptr;
        bool reprendre = false;
    };

    MoteurScript& m_m;
    bool m_explicit = false;
    std::shared_ptr<ObjetErr> m_err;
    std::vector<Frame> m_frames;

    const LimitesScript& limites() const { return m_m.m_limites; }

    // ----- the run's bounds

    void pas()
    {
        // The count lives in the engine, not in this run, so a script started by a host call in
        // the middle of another one uses up the same allowance.
        ++m_m.m_pas;
        if (m_m.m_arret)
            throw Arret { vb::ErrInterruption };
        if (m_m.m_pas > limites().pasMax)
            throw Arret { vb::ErrInterruption };
        // The clock is read on one step in 1024 (1024, 2048 and so on) to keep the check cheap, so
        // a run can pass its time limit by up to 1023 steps before it stops.
        if ((m_m.m_pas & 1023) == 0 && horloge() - m_m.m_debutMs > limites().dureeMaxMs)
            throw Arret { vb::ErrInterruption };
    }

    // Called before the string is built, so that the memory is not taken first. It raises an
    // ordinary error which the script can trap, unlike the limits in pas.
    void verifieChaine(qint64 longueur) const
    {
        if (longueur > limites().chaineMax)
            vb::leveErreur(14, QStringLiteral("Espace de chaîne insuffisant"));
    }

    // bornes holds the upper bound of each dimension, the lower one being 0: bounds (2, 3) give 3
    // * 4 = 12 elements. A bound of -1 gives an array with no element, the state of "Dim a()";
    // anything below is refused.
    std::shared_ptr<Tableau> nouveauTableau(const std::vector<int>& bornes, bool dynamique)
    {
        qint64 n = 1;
        for (int b : bornes) {
            if (b < -1)
                vb::leveErreur(vb::ErrIndiceHorsSelection);
            n *= b + 1;
            // Checked after each dimension, so that the product is stopped as soon as it passes
            // the limit rather than after all the multiplications.
            if (n > limites().elementsTableauMax)
                vb::leveErreur(vb::ErrMemoireInsuffisante);
        }
        // The total covers all the live arrays of the engine, nested ones and copies included, and
        // is checked before anything is allocated.
        if (m_m.m_elementsTableaux + n > limites().elementsTotalMax)
            vb::leveErreur(vb::ErrMemoireInsuffisante);
        auto t = std::make_shared<Tableau>();
        t->bornes = bornes;
        t->elements.resize(static_cast<size_t>(n));
        t->dynamique = dynamique;
        // The counter is attached and raised only once the elements exist, so the destructor gives
        // back exactly what was added here.
        t->compteur = &m_m.m_elementsTableaux;
        m_m.m_elementsTableaux += n;
        return t;
    }

    // An array is a value: assigned, it is copied.
    Valeur copie(const Valeur& v)
    {
        // A value that is not an array is returned as it is; an object stays shared, since only
        // the reference is copied.
        if (!v.tableau)
            return v;
        Valeur r;
        r.tableau = nouveauTableau(v.tableau->bornes, v.tableau->dynamique);
        // Elements can be arrays themselves, hence the recursion. Each nested copy goes through
        // nouveauTableau and counts towards the total.
        for (size_t i = 0; i < v.tableau->elements.size(); ++i)
            r.tableau->elements[i] = copie(v.tableau->elements[i]);
        return r;
    }

    // ----- names

    // The variable itself, without sharing it (the hot path of reads and assignments).
    Valeur* trouve(const QString& nom, bool* constante = nullptr)
    {
        // Only the frame on top and the globals are searched: a procedure does not see the local
        // variables of its caller. A local hides the global of the same name.
        Frame& f = m_frames.back();
        if (!f.locales.isEmpty())
            if (auto it = f.locales.constFind(nom); it != f.locales.constEnd())
                return it->get();
        if (auto it = m_m.m_globales.constFind(nom); it != m_m.m_globales.constEnd()) {
            if (constante)
                *constante = it->constante;
            return it->valeur.get();
        }
        return nullptr;
    }

    // The same for a name of the tree, kept in the node while no scope changes.
    Valeur* trouve(const Expr& e, bool* constante = nullptr)
    {
        // The generation rises whenever a name could resolve differently: a variable or constant
        // created, a procedure entered or left, a reset. Code that adds or removes names must
        // raise it too, or the node would go on using a stale pointer. "Not found" is cached as
        // well, as null.
        if (e.generationCache != m_m.m_generation) {
            bool c = false;
            e.cache = trouve(e.nom, &c);
            e.cacheConstante = c;
            e.generationCache = m_m.m_generation;
        }
        if (constante)
            *constante = e.cacheConstante;
        return e.cache;
    }

    // The same search without the cache, returning shared ownership: ByRef parameters need it, and
    // so does code that goes on using the variable while other expressions are evaluated.
    std::shared_ptr<Valeur> variable(const QString& nom, bool* constante = nullptr)
    {
        Frame& f = m_frames.back();
        if (auto it = f.locales.constFind(nom); it != f.locales.constEnd())
            return *it;
        if (auto it = m_m.m_globales.constFind(nom); it != m_m.m_globales.constEnd()) {
            if (constante)
                *constante = it->constante;
            return it->valeur;
        }
        return {};
    }

    // Creates the variable in the running procedure, or among the globals when the main text runs.
    // The generation is raised first because nodes may have cached that this name does not exist,
    // or that it names a global which the new local now hides.
    std::shared_ptr<Valeur> cree(const QString& nom)
    {
        ++m_m.m_generation;
        auto v = std::make_shared<Valeur>();
        if (m_frames.size() > 1)
            m_frames.back().locales.insert(nom, v);
        else
            m_m.m_globales.insert(nom, { v, false });
        return v;
    }

    // Objects are asked in the order they were added, and the first that claims the member wins.
    std::shared_ptr<ObjetScript> objetGlobal(const QString& membre) const
    {
        for (const auto& o : m_m.m_objetsGlobaux)
            if (o->APourMembre(membre))
                return o;
        return {};
    }

    [[noreturn]] void nonDefini(const QString& nom) const
    {
        vb::leveErreur(ErrVariableNonDefinie, QStringLiteral("Variable non définie : « %1 »").arg(nom));
    }

    // ----- expressions

    Valeur valeur(const Expr& e)
    {
        switch (e.type) {
        case Expr::Constante:
            return e.valeur;
        case Expr::Rien:
            // Nothing is a value marked as an object whose pointer is null. Code that calls a
            // member therefore tests both estObjet and objet.
            return Valeur::depuisObjet({});
        case Expr::Manquant: {
            // An argument left out, as in "f(a, , c)". The mark lets the receiver tell it from an
            // Empty value that was really passed.
            Valeur m;
            m.manquant = true;
            return m;
        }
        case Expr::Negation:
            return -scalaire(*e.args[0]);
        case Expr::Non:
            return vb::Not(scalaire(*e.args[0]));
        case Expr::Binaire:
            return binaire(e);
        case Expr::Nom:
        case Expr::Appel:
            return nom(e);
        case Expr::Membre:
            return membre(e);
        }
        return {};
    }

    // The value of an expression where only a plain value will do. An object or an array is a type
    // mismatch: no default member of an object is tried here.
    vb::Variant scalaire(const Expr& e)
    {
        if (e.type == Expr::Constante)
            return e.valeur;
        // Reads a plain variable in place, without building the intermediate Valeur. Names that
        // are not variables, such as a function called without arguments, take the general path
        // below.
        if (e.type == Expr::Nom)
            if (const Valeur* v = trouve(e); v && !v->estObjet && !v->tableau)
                return v->v;
        Valeur v = valeur(e);
        if (v.estObjet || v.tableau)
            vb::leveErreur(vb::ErrTypeIncompatible);
        return v.v;
    }

    Valeur binaire(const Expr& x)
    {
        // Is compares identities, not contents. Both sides must be objects; two Nothing are equal,
        // as both pointers are null.
        if (x.op == Op::Est) {
            const Valeur a = valeur(*x.args[0]), b = valeur(*x.args[1]);
            if (!a.estObjet || !b.estObjet)
                vb::leveErreur(ErrObjetRequis, QStringLiteral("Objet requis"));
            return vb::Variant(a.objet == b.objet);
        }
        // Both operands are evaluated before the operator is looked at, so And and Or do not
        // short-circuit: the right side runs, and may fail, even when the left one settles the
        // result.
        const vb::Variant a = scalaire(*x.args[0]);
        const vb::Variant b = scalaire(*x.args[1]);
        switch (x.op) {
        // "a Imp b" is computed as (Not a) Or b: True Imp False gives False, and False Imp
        // anything gives True.
        case Op::Imp: return vb::Or(vb::Not(a), b);
        case Op::Eqv: return vb::Not(vb::Xor(a, b));
        case Op::Xor: return vb::Xor(a, b);
        case Op::Ou: return vb::Or(a, b);
        case Op::Et: return vb::And(a, b);
        case Op::Egal: return vb::Egal(a, b);
        case Op::Diff: return vb::Different(a, b);
        case Op::Inf: return vb::Inferieur(a, b);
        case Op::Sup: return vb::Superieur(a, b);
        case Op::InfEg: return vb::InferieurOuEgal(a, b);
        case Op::SupEg: return vb::SuperieurOuEgal(a, b);
        case Op::Concat:
            // An operand that is not a string is counted as 64 characters instead of being
            // converted just to be measured: a string of 100 characters joined to a number is
            // checked as 164.
            verifieChaine(qint64(a.isString() ? a.texteBrut().size() : 64) + (b.isString() ? b.texteBrut().size() : 64));
            return a & b;
        case Op::Plus:
            // Only two strings are joined by "+"; with any other pair there is no string length to
            // check beforehand.
            if (a.isString() && b.isString())
                verifieChaine(qint64(a.texteBrut().size()) + b.texteBrut().size());
            return a + b;
        case Op::Moins: return a - b;
        case Op::Mod: return vb::Mod(a, b);
        case Op::DivE: return vb::IDiv(a, b);
        case Op::Mult: return a * b;
        case Op::Div:
            // VBScript divides in Double whatever the operands (VB gives a Single of two Integers).
            if (a.isNull() || b.isNull()) return vb::Variant(vb::Null);
            return vb::Variant(vb::CDbl(a)) / vb::Variant(vb::CDbl(b));
        case Op::Puiss: return vb::Pow(a, b);
        case Op::Est: break;
        }
        return {};
    }

    // Evaluates from left to right. An array is not copied: the value handed to a host member
    // shares its elements with the script's variable.
    QList<Valeur> arguments(const std::vector<ExprP>& args)
    {
        QList<Valeur> r;
        r.reserve(static_cast<qsizetype>(args.size()));
        for (const auto& a : args)
            r.append(valeur(*a));
        return r;
    }

    // Gives back to the script's variables the arguments a host member changed (ByRef).
    void rends(const std::vector<ExprP>& args, const QList<Valeur>& valeurs)
    {
        for (size_t i = 0; i < args.size() && i < size_t(valeurs.size()); ++i) {
            const Expr& a = *args[i];
            // Only a bare variable name can receive a value back. "f x" may change x, while "f
            // (x)" passes an expression and leaves x alone.
            if (a.type != Expr::Nom || a.parentheses)
                continue;
            // A name that is no variable is skipped rather than created, and a variable holding an
            // array keeps it.
            if (auto v = variable(a.nom); v && !v->tableau)
                *v = valeurs[qsizetype(i)];
        }
    }

    Valeur appelleObjet(ObjetScript& o, const QString& membre, const std::vector<ExprP>& args)
    {
        QList<Valeur> valeurs = arguments(args);
        Valeur r = o.Appelle(membre, valeurs);
        // Reached only when the member returned normally; if it raised an error, the variables
        // keep the values they had.
        rends(args, valeurs);
        return r;
    }

    // Turns the indexes into a position in the flat list, the last dimension varying fastest. With
    // bounds (2, 3), the indexes (1, 2) give 1, then 1 * 4 + 2 = 6. The number of indexes must
    // match the number of dimensions, and each runs from 0 to its bound included.
    size_t indice(const Tableau& t, const QList<Valeur>& args) const
    {
        if (size_t(args.size()) != t.bornes.size())
            vb::leveErreur(vb::ErrIndiceHorsSelection);
        size_t n = 0;
        for (size_t d = 0; d < t.bornes.size(); ++d) {
            if (args[qsizetype(d)].estObjet || args[qsizetype(d)].tableau)
                vb::leveErreur(vb::ErrTypeIncompatible);
            const int i = vb::CLng(args[qsizetype(d)].v);
            if (i < 0 || i > t.bornes[d])
                vb::leveErreur(vb::ErrIndiceHorsSelection);
            n = n * size_t(t.bornes[d] + 1) + size_t(i);
        }
        return n;
    }

    // Resolves a name, with or without arguments, in a fixed order: variable, procedure of the
    // script, Err, built-in, named host object, member of a global object. The first match wins,
    // so changing the order changes which names a script can hide.
    Valeur nom(const Expr& e)
    {
        const QString& n = e.nom;
        const bool avecArgs = e.type == Expr::Appel;
        const Procedure* courante = m_frames.back().proc;
        // Inside function F the name F is also a local holding its result. "F(x)" must call the
        // function again, so the variable search is skipped for it; a bare "F" reads the result so
        // far.
        const bool recursion = avecArgs && courante && courante->fonction && courante->nom == n;
        if (!recursion) {
            if (Valeur* v = trouve(e)) {
                if (!avecArgs)
                    return *v;
                // The array or object held before the arguments are evaluated: they may change the variable.
                if (v->tableau) {
                    const std::shared_ptr<Tableau> tableau = v->tableau;
                    const QList<Valeur> args = arguments(e.args);
                    return tableau->elements[indice(*tableau, args)];
                }
                if (v->estObjet && v->objet) {
                    const std::shared_ptr<ObjetScript> objet = v->objet;
                    return appelleObjet(*objet, {}, e.args);
                }
                vb::leveErreur(vb::ErrTypeIncompatible, QStringLiteral("Type incompatible : « %1 »").arg(n));
            }
        }
        if (auto it = m_m.m_procedures.constFind(n); it != m_m.m_procedures.constEnd()) {
            const std::shared_ptr<const Procedure> proc = *it; // alive even if a host call resets the engine
            return appelle(*proc, e.args);
        }
        if (n == QLatin1String("ERR")) {
            if (avecArgs && !e.args.empty())
                vb::leveErreur(vb::ErrNombreArguments);
            return Valeur::depuisObjet(m_err);
        }
        if (auto it = fonctions().constFind(n); it != fonctions().constEnd())
            return fonction(*it, e.args);
        if (auto it = m_m.m_objets.constFind(n); it != m_m.m_objets.constEnd()) {
            if (avecArgs && !e.args.empty())
                vb::leveErreur(vb::ErrNombreArguments);
            return Valeur::depuisObjet(*it);
        }
        if (auto o = objetGlobal(n))
            return appelleObjet(*o, n, e.args);
        if (avecArgs)
            vb::leveErreur(vb::ErrTypeIncompatible, QStringLiteral("Type incompatible : « %1 »").arg(n));
        // A name nothing knows is an error under Option Explicit and otherwise reads as Empty,
        // without creating the variable.
        if (m_explicit)
            nonDefini(n);
        return {};
    }

    Valeur membre(const Expr& e)
    {
        // The object is held by value for the length of the call, so it stays alive even if
        // evaluating the arguments changes the variable it came from.
        const Valeur o = valeur(*e.objet);
        if (e.nom.isEmpty()) { // "a(1)(2)": the value's own arguments
            if (o.tableau)
                return o.tableau->elements[indice(*o.tableau, arguments(e.args))];
            if (o.estObjet && o.objet)
                return appelleObjet(*o.objet, {}, e.args);
            vb::leveErreur(vb::ErrTypeIncompatible);
        }
        if (!o.estObjet || !o.objet)
            vb::leveErreur(ErrObjetRequis, QStringLiteral("Objet requis"));
        return appelleObjet(*o.objet, e.nom, e.args);
    }

    // Calls a procedure of the script. Its arguments are evaluated in the caller's scope, then its
    // frame is pushed, its body run, and the caller's state restored. The caller must keep proc
    // alive meanwhile, as nom does with its shared pointer.
    Valeur appelle(const Procedure& proc, const std::vector<ExprP>& args)
    {
        if (args.size() != size_t(proc.parametres.size()))
            vb::leveErreur(vb::ErrNombreArguments, QStringLiteral("Nombre d'arguments incorrect : « %1 »").arg(proc.nom));
        // Runaway recursion ends the whole run: an Arret is used so that On Error Resume Next
        // cannot swallow it. The main text's frame is included in the size, so profondeurMax is
        // the number of procedures that can be nested.
        if (int(m_frames.size()) > limites().profondeurMax || pileEpuisee())
            throw Arret { vb::ErrPileInsuffisante };
        Frame f;
        f.proc = &proc;
        for (qsizetype i = 0; i < proc.parametres.size(); ++i) {
            const Expr& a = *args[size_t(i)];
            std::shared_ptr<Valeur> v;
            // ByRef: the parameter is the caller's own variable, and an assignment in the body
            // shows there. It needs a bare name; "(x)" or any other expression falls through to a
            // copy, as does a name that is no variable yet.
            if (!proc.parValeur[size_t(i)] && a.type == Expr::Nom && !a.parentheses)
                v = variable(a.nom);
            if (!v)
                v = std::make_shared<Valeur>(copie(valeur(a)));
            f.locales.insert(proc.parametres[i], v);
        }
        std::shared_ptr<Valeur> retour;
        if (proc.fonction) {
            // The result is a local variable named after the function, which the body assigns. It
            // starts as Empty, which is what a function that never assigns it returns.
            retour = std::make_shared<Valeur>();
            f.locales.insert(proc.nom, retour);
        }
        const int ligne = m_ligne;
        auto textes = m_textes;
        m_textes = proc.textes;
        m_frames.push_back(std::move(f));
        // From here the same names may mean the new frame's locals, so what the nodes have cached
        // must be dropped. The destructor below does the same on the way out.
        ++m_m.m_generation;
        // Restores the caller on a normal return and when an error passes through. It runs after
        // the inner bloc has noted the place of the error, and before the caller's bloc looks at
        // m_frames.back(), which is then its own frame again.
        struct Depile
        {
            Execution& x;
            int ligne;
            std::shared_ptr<const QStringList> textes;
            ~Depile()
            {
                x.m_frames.pop_back();
                ++x.m_m.m_generation;
                x.m_ligne = ligne;
                x.m_textes = std::move(textes);
            }
        } depile { *this, ligne, std::move(textes) };
        // The exit kind is dropped: Exit Sub or Exit Function has done its work once the body is
        // left.
        bloc(proc.corps);
        return retour ? *retour : Valeur();
    }

    // Measures the stack used since the outermost lance as the distance between a local there and
    // one here, on a stack that grows downwards. It complements the count of frames, because deep
    // expressions and host calls use stack without adding a frame. The threshold is 3 MiB.
    bool pileEpuisee() const
    {
        char ici = 0;
        const auto utilise = reinterpret_cast<std::uintptr_t>(m_m.m_basePile) - reinterpret_cast<std::uintptr_t>(&ici);
        return utilise > 3u * 1024 * 1024;
    }

    // ----- statements

    // Runs a block; Exit leaves it with its kind.
    Sortie bloc(const Bloc& corps)
    {
        for (const auto& in : corps) {
            Sortie s = Sortie::Non;
            // Each statement is tried on its own, so under On Error Resume Next the run goes on
            // with the next statement of this same block. An error in the condition of an If thus
            // skips the whole If.
            try {
                s = instruction(*in);
            } catch (const vb::Erreur& err) {
                // Any procedure the error came through has been popped by now, so this is the
                // frame of the block itself. An error not trapped in a procedure can still be
                // trapped by its caller, whose calling statement is then the one abandoned.
                Frame& f = m_frames.back();
                if (!f.reprendre) {
                    if (!m_lieuNote) {
                        m_lieuNote = true;
                        m_ligneEchec = in->ligne;
                        m_textesEchec = m_textes;
                    }
                    throw;
                }
                // The error is dealt with; clearing the flag lets a later, untrapped error note
                // its own place.
                m_lieuNote = false;
                m_erreur.Number = err.numero();
                m_erreur.Description = err.description();
                m_erreur.Line = in->ligne;
                m_erreur.Source = err.source().isEmpty() ? QStringLiteral("Erreur d'exécution") : err.source();
            }
            if (s != Sortie::Non)
                return s;
        }
        return Sortie::Non;
    }

    // Assigns to a variable, an array element or an object's member. set must agree with the
    // value: an object needs Set, and Set needs an object, Nothing included.
    void affecte(const Expr& cible, const Valeur& v, bool set)
    {
        if (!set && (v.estObjet))
            vb::leveErreur(vb::ErrNombreArguments, QStringLiteral("« Set » attendu pour affecter un objet"));
        if (set && !v.estObjet)
            vb::leveErreur(ErrObjetRequis, QStringLiteral("Objet requis"));
        switch (cible.type) {
        case Expr::Nom: {
            bool constante = false;
            Valeur* var = trouve(cible, &constante);
            if (constante)
                vb::leveErreur(ErrAffectationIllegale, QStringLiteral("Affectation illégale : « %1 »").arg(cible.nom));
            // A bare name is never offered to the global objects: it becomes a new variable, or an
            // error under Option Explicit. Only the form with arguments, below, reaches their
            // Affecte.
            if (!var) {
                if (m_explicit)
                    nonDefini(cible.nom);
                var = cree(cible.nom).get();
            }
            // The common case of one plain value replacing another: only the variant is written,
            // without a copy of the whole Valeur.
            if (!var->tableau && !var->estObjet && !v.tableau && !v.estObjet) {
                var->v = v.v;
                return;
            }
            // An array declared with its size cannot be replaced as a whole, though its elements
            // can be assigned. A dynamic one can.
            if (var->tableau && !var->tableau->dynamique)
                vb::leveErreur(ErrAffectationIllegale, QStringLiteral("Affectation illégale : « %1 »").arg(cible.nom));
            *var = copie(v);
            return;
        }
        case Expr::Appel: {
            if (auto var = variable(cible.nom); var && var->tableau) {
                // Held before the indexes are evaluated, since a function called there may replace
                // the array in the variable.
                const std::shared_ptr<Tableau> tableau = var->tableau;
                const QList<Valeur> args = arguments(cible.args);
                tableau->elements[indice(*tableau, args)] = copie(v);
                return;
            }
            if (auto o = objetGlobal(cible.nom)) {
                QList<Valeur> args = arguments(cible.args);
                o->Affecte(cible.nom, args, v);
                return;
            }
            vb::leveErreur(vb::ErrTypeIncompatible, QStringLiteral("Type incompatible : « %1 »").arg(cible.nom));
        }
        case Expr::Membre: {
            if (cible.nom.isEmpty())
                vb::leveErreur(ErrAffectationIllegale);
            const Valeur o = valeur(*cible.objet);
            if (!o.estObjet || !o.objet)
                vb::leveErreur(ErrObjetRequis, QStringLiteral("Objet requis"));
            QList<Valeur> args = arguments(cible.args);
            o.objet->Affecte(cible.nom, args, v);
            return;
        }
        default:
            vb::leveErreur(ErrAffectationIllegale);
        }
    }

    std::vector<int> bornes(const std::vector<ExprP>& exprs)
    {
        std::vector<int> r;
        for (const auto& e : exprs)
            r.push_back(vb::CLng(scalaire(*e)));
        return r;
    }

    Sortie instruction(const Instr& in)
    {
        // Set before pas, so that a run stopped by a limit reports the statement it was about to
        // run.
        m_ligne = in.ligne;
        pas();
        switch (in.type) {
        case Instr::Dim:
            for (const Declaration& d : in.declarations) {
                // Only the current scope is searched, so a Dim in a procedure creates a local even
                // when a global has that name. A plain variable already there keeps its value when
                // its Dim runs again; an array starts afresh.
                auto v = m_frames.size() > 1 ? m_frames.back().locales.value(d.nom) : m_m.m_globales.value(d.nom).valeur;
                if (!v)
                    v = cree(d.nom);
                // Releases the old array before the new one is made, so that the two need not fit
                // in the element total together.
                if (d.tableau)
                    *v = Valeur();
                // "Dim a()" gives an empty dynamic array, which ReDim can size later; "Dim a(5)"
                // gives a fixed one of 6 elements, 0 to 5.
                if (d.tableau)
                    v->tableau = d.bornes.empty() ? nouveauTableau({ -1 }, true) : nouveauTableau(bornes(d.bornes), false);
            }
            return Sortie::Non;
        case Instr::ReDim:
            for (const Declaration& d : in.declarations) {
                auto v = variable(d.nom);
                if (!v) {
                    if (m_explicit)
                        nonDefini(d.nom);
                    v = cree(d.nom);
                }
                if (v->tableau && !v->tableau->dynamique)
                    vb::leveErreur(vb::ErrDejaCharge + 0 * 10, QStringLiteral("Ce tableau est de taille fixe"));
                // Built apart and stored only at the end: if the bounds are wrong or memory is
                // short, the variable keeps its former array. Until then both arrays count towards
                // the element total.
                auto t = nouveauTableau(bornes(d.bornes), true);
                if (in.preserve && v->tableau) {
                    const auto& ancien = *v->tableau;
                    if (ancien.bornes.size() != t->bornes.size())
                        vb::leveErreur(vb::ErrIndiceHorsSelection);
                    if (t->bornes.size() == 1) {
                        // Copies what the two sizes have in common: a smaller array loses its
                        // tail, a larger one ends with Empty elements.
                        for (size_t i = 0; i < std::min(ancien.elements.size(), t->elements.size()); ++i)
                            t->elements[i] = ancien.elements[i];
                    } else {
                        // only the last dimension may change
                        for (size_t k = 0; k + 1 < t->bornes.size(); ++k)
                            if (t->bornes[k] != ancien.bornes[k])
                                vb::leveErreur(vb::ErrIndiceHorsSelection);
                        // The width of a row changes, so each element has to move. From bounds (1,
                        // 2) to (1, 4) the widths are 3 and 5: the old position 4, row 1 column 1,
                        // goes to 4 / 3 * 5 + 4 % 3 = 6. Columns beyond the new width are dropped.
                        const size_t largeurA = size_t(ancien.bornes.back() + 1), largeurN = size_t(t->bornes.back() + 1);
                        for (size_t i = 0; i < ancien.elements.size(); ++i)
                            if (i % largeurA < largeurN)
                                t->elements[i / largeurA * largeurN + i % largeurA] = ancien.elements[i];
                    }
                }
                v->tableau = std::move(t);
                v->v = {};
                v->estObjet = false;
                v->objet.reset();
            }
            return Sortie::Non;
        case Instr::Const:
            for (const Declaration& d : in.declarations) {
                // A constant's declaration carries its expression as the first of its bounds. An
                // object or an array is refused by scalaire.
                const vb::Variant c = scalaire(*d.bornes[0]);
                ++m_m.m_generation;
                if (m_frames.size() > 1)
                    m_frames.back().locales.insert(d.nom, std::make_shared<Valeur>(c));
                else
                    m_m.m_globales.insert(d.nom, { std::make_shared<Valeur>(c), true });
            }
            return Sortie::Non;
        case Instr::Affecte:
            // The right side is evaluated first, before the indexes or the object of the target.
            affecte(*in.cible, valeur(*in.valeur), false);
            return Sortie::Non;
        case Instr::Set:
            affecte(*in.cible, valeur(*in.valeur), true);
            return Sortie::Non;
        case Instr::Appel:
            valeur(*in.valeur);
            return Sortie::Non;
        case Instr::Si:
            // Conditions are tried in order and those after the first true one are not evaluated.
            // in.corps is the Else part. The block's exit is returned, so that an Exit inside the
            // If reaches the loop or procedure around it.
            for (const auto& [condition, corps] : in.branches)
                if (vb::Vrai(scalaire(*condition)))
                    return bloc(corps);
            return bloc(in.corps);
        case Instr::Selon: {
            const vb::Variant s = scalaire(*in.valeur);
            for (const Cas& c : in.cas) {
                // A Case without tests is Case Else and is taken as soon as it is reached.
                // Otherwise the first test that holds is enough; a "To" range includes both its
                // ends.
                bool pris = c.tests.empty();
                for (const TestCas& t : c.tests) {
                    const vb::Variant a = scalaire(*t.valeur);
                    if (t.jusqua)
                        pris = vb::Vrai(vb::SuperieurOuEgal(s, a)) && vb::Vrai(vb::InferieurOuEgal(s, scalaire(*t.jusqua)));
                    else if (t.est)
                        pris = compare(t.op, s, a);
                    else
                        pris = vb::Vrai(vb::Egal(s, a));
                    if (pris)
                        break;
                }
                if (pris)
                    return bloc(c.corps);
            }
            return Sortie::Non;
        }
        case Instr::Pour:
            return pour(in);
        case Instr::PourChaque:
            return pourChaque(in);
        case Instr::Faire:
            for (;;) {
                // jusqua tells Until from While: the loop ends when the condition equals it, so
                // Until stops on true and While on false. With no condition, only an Exit, an
                // error or the run's limits end the loop.
                if (in.conditionAvant && in.valeur && vb::Vrai(scalaire(*in.valeur)) == in.jusqua)
                    return Sortie::Non;
                if (Sortie s; !tour(in.corps, Sortie::Do, s))
                    return s;
                if (!in.conditionAvant && in.valeur && vb::Vrai(scalaire(*in.valeur)) == in.jusqua)
                    return Sortie::Non;
            }
        case Instr::Sort:
            return in.sortie;
        case Instr::ReprendreSurErreur:
            m_frames.back().reprendre = true;
            return Sortie::Non;
        case Instr::ErreurZero:
            // On Error GoTo 0 does two things here: errors of this frame are no longer trapped,
            // and Err is emptied.
            m_frames.back().reprendre = false;
            m_erreur.Clear();
            return Sortie::Non;
        }
        return Sortie::Non;
    }

    // A loop's body run once: true when the loop goes on; otherwise `s` is the exit that leaves
    // the statement holding the loop (none when it was the loop's own).
    bool tour(const Bloc& corps, Sortie mienne, Sortie& s)
    {
        s = bloc(corps);
        // The loop's own Exit stops here and is not passed on. Another kind, such as Exit For
        // inside a Do, leaves this loop and travels outwards.
        if (s == mienne) {
            s = Sortie::Non;
            return false;
        }
        if (s != Sortie::Non)
            return false;
        // Each turn counts as a step of its own; without it a loop with an empty body would never
        // meet the limits checked in pas.
        pas();
        return true;
    }

    static bool compare(Op op, const vb::Variant& a, const vb::Variant& b)
    {
        switch (op) {
        case Op::Diff: return vb::Vrai(vb::Different(a, b));
        case Op::Inf: return vb::Vrai(vb::Inferieur(a, b));
        case Op::Sup: return vb::Vrai(vb::Superieur(a, b));
        case Op::InfEg: return vb::Vrai(vb::InferieurOuEgal(a, b));
        case Op::SupEg: return vb::Vrai(vb::SuperieurOuEgal(a, b));
        default: return vb::Vrai(vb::Egal(a, b));
        }
    }

    // The start, end and step are evaluated once, before the first turn, so a change to them in
    // the body has no effect on the loop.
    Sortie pour(const Instr& in)
    {
        const vb::Variant debut = scalaire(*in.args[0]);
        const vb::Variant fin = scalaire(*in.args[1]);
        const vb::Variant pasBoucle
            = in.args.size() > 2 ? scalaire(*in.args[2]) : vb::Variant(static_cast<short>(1));
        // The sign of the step picks the comparison. A step of 0 counts as upwards, so such a loop
        // repeats until an Exit or the run's limits.
        const bool monte = vb::CDbl(pasBoucle) >= 0;
        affecte(*in.cible, debut, false);
        for (;;) {
            // Looked up again on each turn, as the body may have assigned the variable, and the
            // loop goes by its current value. "For i = 1 To 3" runs with 1, 2 and 3, then stops on
            // 4, which is what i holds afterwards.
            const Valeur* var = trouve(*in.cible);
            const vb::Variant i = var ? var->v : vb::Variant();
            if (monte ? vb::Vrai(vb::Superieur(i, fin)) : vb::Vrai(vb::Inferieur(i, fin)))
                return Sortie::Non;
            if (Sortie s; !tour(in.corps, Sortie::For, s))
                return s;
            var = trouve(*in.cible);
            affecte(*in.cible, (var ? var->v : vb::Variant()) + pasBoucle, false);
        }
    }

    Sortie pourChaque(const Instr& in)
    {
        const Valeur c = valeur(*in.valeur);
        QList<Valeur> elements;
        if (c.tableau) {
            // The loop walks a list made beforehand, so replacing or resizing the array in the
            // body does not disturb it, nor is the change seen by the loop.
            for (const Valeur& v : c.tableau->elements)
                elements.append(v);
        } else if (c.estObjet && c.objet) {
            elements = c.objet->Elements();
        } else {
            vb::leveErreur(vb::ErrPasUnTableau + 0, QStringLiteral("Objet non itérable"));
        }
        for (const Valeur& v : elements) {
            // affecte demands Set for an object and refuses it for anything else, so the flag
            // follows each element.
            affecte(*in.cible, v, v.estObjet);
            if (Sortie s; !tour(in.corps, Sortie::For, s))
                return s;
        }
        return Sortie::Non;
    }

    // ----- built-ins

    Valeur fonction(const DefFonction& f, const std::vector<ExprP>& exprs)
    {
        if (int(exprs.size()) < f.min || int(exprs.size()) > f.max)
            vb::leveErreur(vb::ErrNombreArguments);
        // These functions must see the value as a whole, arrays and objects included, which the
        // scalar path below would refuse.
        if (f.fn == Fn::IsArray || f.fn == Fn::IsObject || f.fn == Fn::TypeName || f.fn == Fn::VarType
            || f.fn == Fn::UBound || f.fn == Fn::LBound || f.fn == Fn::Join || f.fn == Fn::Array)
            return fonctionValeurs(f, arguments(exprs));
        QList<vb::Variant> a;
        for (const auto& e : exprs) {
            // An omitted argument becomes Empty, which entier takes as "use the default": in
            // InStrRev(s, t, , 1) the start is -1 and the comparison is textual.
            if (e->type == Expr::Manquant)
                a.append(vb::Variant());
            else
                a.append(scalaire(*e));
        }
        auto entier = [&](int i, int defaut) { return i < a.size() && !a[i].isEmpty() ? int(vb::CLng(a[i])) : defaut; };
        auto mode = [&](int i) { return entier(i, 0) == 1 ? vb::vbTextCompare : vb::vbBinaryCompare; };
        auto texte = [&](int i) { return vb::CStr(a[i]); };
        switch (f.fn) {
        case Fn::Len:
            // Null in, Null out: tested before the conversion to text, here and in the other text
            // and date functions that look at a[0] this way.
            return a[0].isNull() ? vb::Variant(vb::Null) : vb::Variant(vb::Len(texte(0)));
        case Fn::Left:
            return a[0].isNull() ? a[0] : vb::Variant(vb::Left(texte(0), vb::CLng(a[1])));
        case Fn::Right:
            return a[0].isNull() ? a[0] : vb::Variant(vb::Right(texte(0), vb::CLng(a[1])));
        case Fn::Mid:
            return a[0].isNull() ? a[0] : vb::Variant(vb::Mid(texte(0), vb::CLng(a[1]), entier(2, -1)));
        case Fn::InStr:
            // The optional start comes first in InStr: with three arguments or more they are
            // start, text, searched text and mode; with two, the text and the searched text.
            if (a.size() >= 3) return vb::Variant(vb::InStr(vb::CLng(a[0]), texte(1), texte(2), mode(3)));
            return vb::Variant(vb::InStr(texte(0), texte(1)));
        case Fn::InStrRev:
            return vb::Variant(vb::InStrRev(texte(0), texte(1), entier(2, -1), mode(3)));
        case Fn::Replace: {
            const QString s = texte(0), cherche = texte(1), par = texte(2);
            // The result can grow well beyond its inputs, so its length is worked out first: 100
            // characters with 10 matches of one character replaced by 5 give 100 + 10 * 4 = 140. A
            // replacement that is not longer needs no check.
            if (!cherche.isEmpty() && par.size() > cherche.size())
                verifieChaine(s.size() + qint64(s.count(cherche)) * (par.size() - cherche.size()));
            return vb::Variant(vb::Replace(s, cherche, par, entier(3, 1), entier(4, -1), mode(5)));
        }
        case Fn::Split: {
            const QStringList parties = vb::Split(texte(0), a.size() > 1 && !a[1].isEmpty() ? texte(1) : QStringLiteral(" "),
                entier(2, -1), mode(3));
            Valeur r;
            // The bound is the number of parts less one: three parts give 0 to 2, and no part
            // gives -1, an empty array. It is dynamic, so the script may resize it.
            r.tableau = nouveauTableau({ int(parties.size()) - 1 }, true);
            for (qsizetype i = 0; i < parties.size(); ++i)
                r.tableau->elements[size_t(i)] = vb::Variant(parties[i]);
            return r;
        }
        case Fn::UCase:
            return a[0].isNull() ? a[0] : vb::Variant(vb::UCase(texte(0)));
        case Fn::LCase:
            return a[0].isNull() ? a[0] : vb::Variant(vb::LCase(texte(0)));
        case Fn::Trim:
            return a[0].isNull() ? a[0] : vb::Variant(vb::Trim(texte(0)));
        case Fn::LTrim:
            return a[0].isNull() ? a[0] : vb::Variant(vb::LTrim(texte(0)));
        case Fn::RTrim:
            return a[0].isNull() ? a[0] : vb::Variant(vb::RTrim(texte(0)));
        case Fn::Chr:
            return vb::Variant(vb::Chr(vb::CLng(a[0])));
        case Fn::Asc:
            return vb::Variant(static_cast<short>(vb::Asc(texte(0))));
        case Fn::Space: {
            const int n = vb::CLng(a[0]);
            if (n < 0)
                vb::leveErreur(vb::ErrAppelIncorrect);
            verifieChaine(n);
            return vb::Variant(vb::Space(n));
        }
        case Fn::String: {
            const int n = vb::CLng(a[0]);
            if (n < 0)
                vb::leveErreur(vb::ErrAppelIncorrect);
            verifieChaine(n);
            // The second argument is either a string or a character code, as in VB.
            if (a[1].isString()) return vb::Variant(vb::String(n, a[1].texteBrut()));
            return vb::Variant(vb::String(n, int(vb::CLng(a[1]))));
        }
        case Fn::StrComp:
            return vb::Variant(static_cast<short>(vb::StrComp(texte(0), texte(1), mode(2))));
        case Fn::CStr:
            return vb::Variant(vb::CStr(a[0]));
        case Fn::CInt:
            return vb::Variant(static_cast<short>(vb::CInt(a[0])));
        case Fn::CLng:
            return vb::Variant(static_cast<int>(vb::CLng(a[0])));
        case Fn::CDbl:
            return vb::Variant(vb::CDbl(a[0]));
        case Fn::CSng:
            return vb::Variant(vb::CSng(a[0]));
        case Fn::CCur:
            return vb::Variant(vb::CCur(a[0]));
        case Fn::CByte:
            return vb::Variant(static_cast<unsigned char>(vb::CByte(a[0])));
        case Fn::CBool:
            return vb::Variant(vb::CBool(a[0]));
        case Fn::CDate:
            return vb::Variant(vb::CDate(a[0]));
        case Fn::IsEmpty:
            return vb::Variant(a[0].isEmpty());
        case Fn::IsNull:
            return vb::Variant(a[0].isNull());
        case Fn::IsNumeric:
            return vb::Variant(vb::IsNumeric(a[0]));
        case Fn::IsDate:
            return vb::Variant(vb::IsDate(a[0]));
        case Fn::Now:
            return vb::Variant(vb::Now());
        case Fn::Date:
            return vb::Variant(vb::Date());
        case Fn::Time:
            return vb::Variant(vb::Time());
        case Fn::Year:
            return a[0].isNull() ? a[0] : vb::Variant(static_cast<short>(vb::Year(a[0])));
        case Fn::Month:
            return a[0].isNull() ? a[0] : vb::Variant(static_cast<short>(vb::Month(a[0])));
        case Fn::Day:
            return a[0].isNull() ? a[0] : vb::Variant(static_cast<short>(vb::Day(a[0])));
        case Fn::Hour:
            return a[0].isNull() ? a[0] : vb::Variant(static_cast<short>(vb::Hour(a[0])));
        case Fn::Minute:
            return a[0].isNull() ? a[0] : vb::Variant(static_cast<short>(vb::Minute(a[0])));
        case Fn::Second:
            return a[0].isNull() ? a[0] : vb::Variant(static_cast<short>(vb::Second(a[0])));
        case Fn::Weekday:
            return a[0].isNull() ? a[0] : vb::Variant(static_cast<short>(vb::Weekday(a[0], entier(1, 1))));
        case Fn::DateAdd:
            return vb::Variant(vb::DateAdd(texte(0), vb::CDbl(a[1]), a[2]));
        case Fn::DateDiff:
            return vb::Variant(
                static_cast<double>(vb::DateDiff(texte(0), a[1], a[2], entier(3, 1), entier(4, 1))));
        case Fn::DatePart:
            return vb::Variant(static_cast<int>(vb::DatePart(texte(0), a[1], entier(2, 1), entier(3, 1))));
        case Fn::DateSerial:
            return vb::Variant(vb::DateSerial(vb::CLng(a[0]), vb::CLng(a[1]), vb::CLng(a[2])));
        case Fn::TimeSerial:
            return vb::Variant(vb::TimeSerial(vb::CLng(a[0]), vb::CLng(a[1]), vb::CLng(a[2])));
        case Fn::FormatDateTime: {
            static const QStringList formats { QStringLiteral("General Date"), QStringLiteral("Long Date"),
                QStringLiteral("Short Date"), QStringLiteral("Long Time"), QStringLiteral("Short Time") };
            const int n = entier(1, 0);
            // n is used as an index into the five formats above, so it has to be checked first.
            if (n < 0 || n > 4)
                vb::leveErreur(vb::ErrAppelIncorrect);
            return vb::Variant(vb::Format(a[0], formats[n]));
        }
        case Fn::FormatNumber: {
            const int n = entier(1, 2);
            if (n < 0 || n > 15)
                vb::leveErreur(vb::ErrAppelIncorrect);
            // Builds the picture from the number of decimals: 2 gives "#,##0.00", and 0 takes the
            // form without a decimal point.
            return vb::Variant(vb::Format(
                a[0], n == 0 ? QStringLiteral("#,##0") : QStringLiteral("#,##0.") + QString(n, u'0')));
        }
        case Fn::Abs: return vb::Abs(a[0]);
        case Fn::Int: return vb::Int(a[0]);
        case Fn::Fix: return vb::Fix(a[0]);
        case Fn::Round: return a[0].isNull() ? a[0] : vb::Round(a[0], entier(1, 0));
        case Fn::Sgn:
            return vb::Variant(static_cast<short>(vb::Sgn(a[0])));
        default: break;
        }
        return {};
    }

    // The built-ins that work on whole values. The number of arguments has already been checked by
    // fonction, so a[0] exists for all of them but Array, which accepts none.
    Valeur fonctionValeurs(const DefFonction& f, const QList<Valeur>& a)
    {
        switch (f.fn) {
        case Fn::IsArray:
            return vb::Variant(bool(a[0].tableau));
        case Fn::IsObject:
            return vb::Variant(a[0].estObjet);
        case Fn::TypeName:
            if (a[0].tableau) return vb::Variant(QStringLiteral("Variant()"));
            if (a[0].estObjet) return vb::Variant(a[0].objet ? a[0].objet->Nom() : QStringLiteral("Nothing"));
            return vb::Variant(vb::TypeName(a[0].v));
        case Fn::VarType:
            if (a[0].tableau) return vb::Variant(static_cast<short>(8204));
            if (a[0].estObjet) return vb::Variant(static_cast<short>(9));
            return vb::Variant(static_cast<short>(vb::VarType(a[0].v)));
        case Fn::UBound:
        case Fn::LBound: {
            if (!a[0].tableau)
                vb::leveErreur(vb::ErrTypeIncompatible);
            // Dimensions are counted from 1: after "Dim a(2, 3)", UBound(a, 2) is 3. The lower
            // bound is 0 for any valid dimension.
            const int d = a.size() > 1 ? int(vb::CLng(a[1].v)) : 1;
            if (d < 1 || size_t(d) > a[0].tableau->bornes.size())
                vb::leveErreur(vb::ErrIndiceHorsSelection);
            return f.fn == Fn::LBound ? vb::Variant(static_cast<int>(0))
                                      : vb::Variant(a[0].tableau->bornes[size_t(d - 1)]);
        }
        case Fn::Join: {
            if (!a[0].tableau || a[0].tableau->bornes.size() != 1)
                vb::leveErreur(vb::ErrTypeIncompatible);
            QStringList parties;
            qint64 taille = 0;
            for (const Valeur& v : a[0].tableau->elements) {
                if (v.estObjet || v.tableau)
                    vb::leveErreur(vb::ErrTypeIncompatible);
                // A Null element joins as an empty string; nested arrays and objects have been
                // refused just above.
                parties.append(v.v.isNull() ? QString() : vb::CStr(v.v));
                taille += parties.back().size() + 1;
            }
            verifieChaine(taille);
            return vb::Variant(vb::Join(parties, a.size() > 1 ? vb::CStr(a[1].v) : QStringLiteral(" ")));
        }
        case Fn::Array: {
            Valeur r;
            // Array() without arguments gives a bound of -1. Elements that are arrays are copied,
            // so later changes to the originals do not show in the new one.
            r.tableau = nouveauTableau({ int(a.size()) - 1 }, true);
            for (qsizetype i = 0; i < a.size(); ++i)
                r.tableau->elements[size_t(i)] = copie(a[i]);
            return r;
        }
        default: break;
        }
        return {};
    }
};

// ---------------------------------------------------------------------------------------------

MoteurScript::MoteurScript() = default;

// The arrays held by the globals write to the engine's element counter when destroyed, so they are
// released here, while all its members still exist.
MoteurScript::~MoteurScript()
{
    m_globales.clear();
}

// Returns the engine to an empty state and lifts a requested stop. The compiled texts are kept,
// and since their nodes may hold pointers to the variables cleared here, the generation must be
// raised.
void MoteurScript::Reset()
{
    ++m_generation;
    m_globales.clear();
    m_procedures.clear();
    m_objets.clear();
    m_objetsGlobaux.clear();
    m_programmes.clear();
    m_erreur.Clear();
    m_arret = false;
}

void MoteurScript::AddObject(const QString& nom, std::shared_ptr<ObjetScript> objet, bool global)
{
    // A global object's members can be used without naming it. The list takes its copy before the
    // pointer is moved into the table below, where the upper case name matches the form scripts
    // are compared in.
    if (global)
        m_objetsGlobaux.append(objet);
    m_objets.insert(nom.toUpper(), std::move(objet));
}

// Compiles without running and without the cache of programme. Nothing is caught here, so an error
// in the text reaches the caller as an exception, unlike with ExecuteStatement and Eval.
std::shared_ptr<const Programme> MoteurScript::Compile(const QString& texte, bool expression) const
{
    return compile(texte, expression, m_limites);
}

bool MoteurScript::ExecuteStatement(const QString& texte)
{
    return lance(texte, false, nullptr);
}

// resultat is written only on success; when this returns false it keeps its former value and
// m_erreur holds the reason.
bool MoteurScript::Eval(const QString& texte, Valeur& resultat)
{
    return lance(texte, true, &resultat);
}

namespace {

    // How many compiled texts an engine keeps, and the longest text kept.
    constexpr size_t kCompilationsMax = 16;
    constexpr qsizetype kTexteCompilationMax = 64 * 1024;

} // namespace

// Gives the compiled form of a text, from the cache when possible. The limits are part of the key,
// since a text accepted under one set might be refused under another. A text that fails to compile
// throws and is not remembered.
std::shared_ptr<Programme> MoteurScript::programme(const QString& texte, bool expression)
{
    for (Compilation& c : m_compilations)
        if (c.expression == expression && c.texteMax == m_limites.texteMax && c.lignesMax == m_limites.lignesMax
            && c.texte == texte) {
            c.usage = ++m_usages;
            return c.programme;
        }
    std::shared_ptr<Programme> p = compile(texte, expression, m_limites);
    if (texte.size() <= kTexteCompilationMax) {
        // When the cache is full, the entry used longest ago leaves. Programs are shared pointers,
        // so one still running survives its eviction.
        if (m_compilations.size() >= kCompilationsMax)
            m_compilations.erase(std::min_element(m_compilations.begin(), m_compilations.end(),
                [](const Compilation& a, const Compilation& b) { return a.usage < b.usage; }));
        m_compilations.push_back({ texte, expression, m_limites.texteMax, m_limites.lignesMax, p, ++m_usages });
    }
    return p;
}

bool MoteurScript::lance(const QString& texte, bool expression, Valeur* resultat)
{
    std::shared_ptr<Programme> p;
    try {
        p = programme(texte, expression);
    } catch (const vb::Erreur& e) {
        m_erreur.Number = e.numero();
        m_erreur.Description = e.description();
        m_erreur.Line = ligneErreur(e);
        // CR LF is reduced before lone CRs, or each such ending would count as two lines and the
        // number would point at the wrong one.
        const QStringList lignes = QString(texte).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n').split(u'\n');
        m_erreur.Source = m_erreur.Line >= 1 && m_erreur.Line <= lignes.size() ? lignes[m_erreur.Line - 1] : QString();
        return false;
    }
    // Registered before the run starts, so the text can call procedures it declares further down.
    // One of the same name from an earlier text is replaced, and they stay available to later runs
    // even if this one fails.
    for (const auto& proc : p->procedures)
        m_procedures.insert(proc->nom, proc);
    if (!p->procedures.empty() && std::find(m_programmes.begin(), m_programmes.end(), p) == m_programmes.end())
        m_programmes.push_back(p);
    char base = 0;
    // Only the outermost run resets the bounds. A host member that runs another script during a
    // run leaves the steps, the start time and the stack base as they are, so nesting cannot renew
    // the allowance.
    if (m_runs == 0) {
        m_pas = 0;
        m_debutMs = horloge();
        m_basePile = &base;
    }
    ++m_runs;
    // Lowers the count on each way out, exceptions included; otherwise the next run would pass for
    // a nested one and inherit old bounds.
    struct Compte
    {
        int& n;
        ~Compte() { --n; }
    } compte { m_runs };
    Execution x(*this, *p);
    auto echec = [&](int numero, const QString& description) {
        m_erreur.Number = numero;
        m_erreur.Description = description.isEmpty() ? vb::Erreur::descriptionStandard(numero) : description;
        // The place noted in bloc is preferred, as m_ligne is back to the outermost statement
        // after the unwinding. An Arret is not noted there, so a limit reached in a procedure
        // reports the line of the call in the main text.
        m_erreur.Line = x.m_lieuNote ? x.m_ligneEchec : x.m_ligne;
        const auto textes = x.m_lieuNote ? x.m_textesEchec : x.m_textes;
        m_erreur.Source = textes && m_erreur.Line >= 1 && m_erreur.Line <= textes->size() ? textes->at(m_erreur.Line - 1) : QString();
        return false;
    };
    try {
        if (expression) {
            Valeur v = x.evalue(*p->expression);
            if (resultat)
                *resultat = std::move(v);
        } else {
            x.execute(p->corps);
        }
    } catch (const vb::Erreur& e) {
        return echec(e.numero(), e.description());
    } catch (const Arret& a) {
        return echec(a.numero, {});
    } catch (const std::bad_alloc&) {
        return echec(vb::ErrMemoireInsuffisante, {});
    }
    // Cleared only on success, so m_erreur always describes the latest run, even after an earlier
    // failure.
    m_erreur.Clear();
    return true;
}

} // namespace vbscript
