// The edition script language: preparation, lexer, parser and tree-walking interpreter.

#include "print/script.h"

#include "platform/vb/chaines.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/nombres.h"
#include "platform/vb/numeroserreur.h"
#include "platform/vb/operations.h"
#include "core/divers.h"
#include "core/ini.h"
#include "core/servicesecran.h"
#include "core/msgboite.h"
#include "core/processus.h"
#include "core/valeurs.h"
#include "print/etat.h"
#include "print/formatage.h"
#include "print/moteurscript.h"
#include "print/proprietaire.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <atomic>

namespace print::script {

namespace {

// ---------------------------------------------------------------------------------------------
// Keywords

// The English words of VB accepted for the French keywords.
const QHash<QString, QString>& synonymes()
{
    // Keys and values are written in capitals without accents because CleMotCle has already
    // brought the word to that form when it looks here. The values are the words Analyseur tests
    // for, so a new English synonym needs nothing more than a row in this table.
    static const QHash<QString, QString> table {
        { QStringLiteral("SET"), QStringLiteral("SOIT") },
        { QStringLiteral("IF"), QStringLiteral("SI") },
        { QStringLiteral("THEN"), QStringLiteral("ALORS") },
        { QStringLiteral("ELSE"), QStringLiteral("SINON") },
        { QStringLiteral("ELSEIF"), QStringLiteral("SINONSI") },
        { QStringLiteral("END"), QStringLiteral("FIN") },
        { QStringLiteral("FOR"), QStringLiteral("POUR") },
        { QStringLiteral("EACH"), QStringLiteral("CHAQUE") },
        { QStringLiteral("TO"), QStringLiteral("A") },
        { QStringLiteral("STEP"), QStringLiteral("PAS") },
        { QStringLiteral("NEXT"), QStringLiteral("SUIVANT") },
        { QStringLiteral("LOOP"), QStringLiteral("BOUCLER") },
        { QStringLiteral("WHILE"), QStringLiteral("TANTQUE") },
        { QStringLiteral("SUB"), QStringLiteral("PROCEDURE") },
        { QStringLiteral("CALL"), QStringLiteral("APPELER") },
        { QStringLiteral("EXIT"), QStringLiteral("SORTIR") },
        { QStringLiteral("NOT"), QStringLiteral("NON") },
        { QStringLiteral("AND"), QStringLiteral("ET") },
        { QStringLiteral("OR"), QStringLiteral("OU") },
        { QStringLiteral("LIKE"), QStringLiteral("COMME") },
        { QStringLiteral("IS"), QStringLiteral("EST") },
        { QStringLiteral("TRUE"), QStringLiteral("VRAI") },
        { QStringLiteral("FALSE"), QStringLiteral("FAUX") },
        { QStringLiteral("EMPTY"), QStringLiteral("VIDE") },
        { QStringLiteral("PRINT"), QStringLiteral("IMPRIMER") },
        { QStringLiteral("DIM"), QStringLiteral("LOCAL") },
    };
    return table;
}

} // namespace

// Gives the form in which keywords are compared. "Procédure" loses its accent and becomes
// "PROCEDURE"; "while" becomes "WHILE", then "TANTQUE" through the synonyms. A word with no
// synonym comes back in capitals without accents. Compile hands this function to the lexer, which
// is where a token's key comes from.
QString CleMotCle(const QString& mot)
{
    // Form D splits an accented letter into the letter and a combining mark ("é" becomes "e" and
    // U+0301), so that the next step can drop the mark and leave the letter.
    QString cle = mot.normalized(QString::NormalizationForm_D);
    cle.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    cle = cle.toUpper();
    const auto it = synonymes().constFind(cle);
    return it == synonymes().constEnd() ? cle : *it;
}

namespace {

    // A verb in capitals as it is: scripts name the owner's verbs in capitals on every row, and
    // only another text is converted.
    QString enMajuscules(const QString& texte)
    {
        // One lower-case ASCII letter or one character from 0x80 up is enough to ask for the
        // conversion; otherwise the same string is handed back, which with Qt's shared strings
        // copies no text.
        for (const QChar c : texte)
            if (c.unicode() >= 0x80 || (c >= u'a' && c <= u'z')) return texte.toUpper();
        return texte;
    }

using vbscript::decoupe;
using vbscript::entierVB;
using vbscript::erreurLigne;
using vbscript::Jeton;
using vbscript::LecteurJetons;
using vbscript::TypeJeton;

vbscript::LimitesTexte limitesEdition()
{
    // The same limits go to the preparation of the lines and to the lexer, so a script refused by
    // either one carries the same error number.
    vbscript::LimitesTexte l;
    l.tailleMax = TailleMaxScript;
    l.longueurLigneMax = LongueurMaxLigne;
    l.numeroErreur = InstructionInconnue;
    return l;
}

} // namespace

QList<LigneSource> LignesPreparees(const QString& texte)
{
    return vbscript::LignesPreparees(texte, limitesEdition());
}

QString PrepareScript(const QString& texte)
{
    // The lines are joined by a carriage return alone, with none after the last; a text that
    // leaves no line gives an empty string.
    QStringList textes;
    for (const LigneSource& l : LignesPreparees(texte))
        textes.append(l.texte);
    return textes.join(u'\r');
}

// ---------------------------------------------------------------------------------------------
// Tree

namespace {

// Where a name of the script was last found: valid while no scope of any script state of the
// owner has changed (a variable created, a procedure called or ended, the globals freed), so that
// a walk over many rows looks each name up once. Each owner counts from its own start, far from
// every other's, so that what was found under one owner is never taken under the next.
struct GenerationPortees
{
    // The first owner starts at 1 << 40, the second at 2 << 40, which leaves each about 1.1
    // million million changes before it would reach the next one's range. The + 1 keeps 0 out of
    // use: 0 is the generation of a CacheNom not yet filled, which therefore matches no owner.
    static quint64 depart()
    {
        // Atomic, so that two owners built at the same moment on different threads still receive
        // different starts.
        static std::atomic<quint64> proprietaires { 0 };
        return (proprietaires.fetch_add(1) + 1) << 40;
    }
    quint64 valeur = depart();
};

// The counter hangs on what core::processus() returns, not on one script state. A change in one
// state therefore also makes stale what was found in another state of the same owner, which costs
// a new lookup and nothing else.
quint64& generationPortees()
{
    return core::processus().etat<GenerationPortees>().valeur;
}

// To be called by whatever adds, moves or frees a Valeur: the caches hold plain pointers into the
// scopes' lists, and the generation is the one thing that tells them that such a pointer may no
// longer be followed.
void portees_changees()
{
    ++generationPortees();
}

// The fields are mutable because the tree is const while it runs, yet fills these caches as it
// goes. One compiled programme must therefore not run on two threads at once. The pointer may be
// used when both the generation and the state match; a name that was not found is not remembered.
struct CacheNom
{
    mutable quint64 generation = 0;
    mutable const EtatScript* etat = nullptr;
    mutable Valeur* valeur = nullptr;
};

enum class Op { Imp, Eqv, Xor, Ou, Et, Egal, Diff, Inf, Sup, InfEg, SupEg, Comme, Est, Concat, Plus, Moins, Mod, DivE, Mult, Div, Puiss };

// The analyser's depth, and the height of an expression's tree.
constexpr int kHauteurMax = 8 * ProfondeurMax;

// One node shape serves for every kind. Variable uses nom; Champ uses nom and champ; Appel uses
// nom and args; Binaire uses op and two args; Negation and Non use one arg. A node left as built
// is a constant holding an empty Variant, which is what VIDE means, and atome relies on that.
struct Expr
{
    enum Type { Constante, Variable, Champ, Appel, Binaire, Negation, Non, ListeCourante } type = Constante;
    Op op = Op::Plus;
    vb::Variant valeur;
    QString nom; // upper case: variable, function or source
    QString champ; // a field's name as written
    std::vector<std::unique_ptr<Expr>> args;
    int hauteur = 1; // of the tree under it, which the run and the release walk recursively
    CacheNom cache; // the variable or source `nom`
    mutable const struct DefFonction* fonction = nullptr; // the built-in function `nom`, found on its first call
};
using ExprP = std::unique_ptr<Expr>;

// What a statement tells the block around it. Non goes on to the next statement; another value
// climbs from block to block until something takes it: Boucle is taken by Pour Chaque, Pour by
// Pour, TantQue by Tant Que, Procedure by the call, and Script goes up to Execute. "Sortir Pour"
// inside a Tant Que inside a Pour thus ends both loops.
enum class Sortie { Non, Boucle, Pour, TantQue, Procedure, Script };

struct Instr;
using Bloc = std::vector<std::unique_ptr<Instr>>;

// One shape for all statements, with the fields used according to type. The layout of args is
// fixed by the parser and read by position in Interprete::instruction: for Pour they are start,
// end and, when written, step; for Imprime the block list and, when written, the option.
struct Instr
{
    enum Type {
        Affecte, Si, PourChaque, Pour, TantQue, Appelle, Imprime, DefinitPage, Verbe, Deplace, Sort, Declare,
        Commande, Ecrit,
    } type = Commande;
    int ligne = 0;
    QString nom; // variable, procedure, verb
    QStringList noms; // declared names
    bool globale = false;
    Sortie sortie = Sortie::Non;
    // For Deplace it holds the keyword of the move instead (LITSUIVANT, LITPRECEDENT...), which is
    // compared when the statement runs.
    QString texte; // a block list written as text
    // How IMPRIMER prints a list written as text: 0 when the list ends with SIMPLE, 2 when it ends
    // with DIFFERE, 1 when neither word is there.
    int option = 1;
    QList<vb::Variant> arguments; // the verb's arguments of a block list written as text, made once
    std::vector<ExprP> args; // expressions: value, bounds, verb arguments...
    std::vector<std::pair<ExprP, Bloc>> branches; // Si ... SinonSi ...
    Bloc corps; // loops, Sinon
    bool avecSinon = false;
    CacheNom cache; // the variable or source `nom`
};

struct Procedure
{
    QStringList parametres;
    Bloc corps;
    int ligne = 0;
};

} // namespace

// The result of a compilation, shared as const. A script fills corps and procedures, a formula
// fills expression, and Execute chooses between the two by testing expression.
struct Programme
{
    QList<LigneSource> lignes;
    Bloc corps;
    QHash<QString, std::shared_ptr<const Procedure>> procedures;
    ExprP expression; // when compiled as an expression
};

// ---------------------------------------------------------------------------------------------
// Built-in functions

namespace {

// Several script names may share one value: the names marked Moteur are told apart by the name
// itself, which appel passes on to the engine as the verb.
enum class Fn {
    Len, Left, Right, Mid, UCase, LCase, Trim, LTrim, RTrim, CStr, CDbl, CLng, CInt, CCur, CDate, CBool, IsNull,
    IsEmpty, IsNumeric, IIf, Abs, Int, Fix, InStr, Replace, Space, Format, Val, Str, Chr, Asc, Year, Month, Day,
    DateSerial, Date, Now, Round, Proprietaire, Requete, Table, FinSource, DebutSource, NbEnregistrements,
    Moteur, Arrondi, Variable, FormateValeur, DateSiecle, EstErreur,
};

struct DefFonction
{
    // The two counts are inclusive. A min of 0 also allows the name without parentheses: evalue
    // then takes a bare "Now" for a call, provided no variable has that name.
    Fn fn;
    int min, max;
};

const QHash<QString, DefFonction>& fonctions()
{
    // A new function needs a row here and a case in Interprete::appel. The counts are checked
    // while the script is compiled, and appel indexes its arguments on the strength of them. Nodes
    // keep pointers to these rows, so the table must not change once built. InitScript also copies
    // the names into the reserved words.
    static const QHash<QString, DefFonction> table {
        { QStringLiteral("LEN"), { Fn::Len, 1, 1 } },
        { QStringLiteral("LEFT"), { Fn::Left, 2, 2 } },
        { QStringLiteral("RIGHT"), { Fn::Right, 2, 2 } },
        { QStringLiteral("MID"), { Fn::Mid, 2, 3 } },
        { QStringLiteral("UCASE"), { Fn::UCase, 1, 1 } },
        { QStringLiteral("LCASE"), { Fn::LCase, 1, 1 } },
        { QStringLiteral("TRIM"), { Fn::Trim, 1, 1 } },
        { QStringLiteral("LTRIM"), { Fn::LTrim, 1, 1 } },
        { QStringLiteral("RTRIM"), { Fn::RTrim, 1, 1 } },
        { QStringLiteral("CSTR"), { Fn::CStr, 1, 1 } },
        { QStringLiteral("CDBL"), { Fn::CDbl, 1, 1 } },
        { QStringLiteral("CLNG"), { Fn::CLng, 1, 1 } },
        { QStringLiteral("CINT"), { Fn::CInt, 1, 1 } },
        { QStringLiteral("CCUR"), { Fn::CCur, 1, 1 } },
        { QStringLiteral("CDATE"), { Fn::CDate, 1, 1 } },
        { QStringLiteral("CBOOL"), { Fn::CBool, 1, 1 } },
        { QStringLiteral("ISNULL"), { Fn::IsNull, 1, 1 } },
        { QStringLiteral("ISEMPTY"), { Fn::IsEmpty, 1, 1 } },
        { QStringLiteral("ISNUMERIC"), { Fn::IsNumeric, 1, 1 } },
        { QStringLiteral("IIF"), { Fn::IIf, 3, 3 } },
        { QStringLiteral("ABS"), { Fn::Abs, 1, 1 } },
        { QStringLiteral("INT"), { Fn::Int, 1, 1 } },
        { QStringLiteral("FIX"), { Fn::Fix, 1, 1 } },
        { QStringLiteral("INSTR"), { Fn::InStr, 2, 3 } },
        { QStringLiteral("REPLACE"), { Fn::Replace, 3, 3 } },
        { QStringLiteral("SPACE"), { Fn::Space, 1, 1 } },
        { QStringLiteral("FORMAT"), { Fn::Format, 1, 2 } },
        { QStringLiteral("VAL"), { Fn::Val, 1, 1 } },
        { QStringLiteral("STR"), { Fn::Str, 1, 1 } },
        { QStringLiteral("CHR"), { Fn::Chr, 1, 1 } },
        { QStringLiteral("ASC"), { Fn::Asc, 1, 1 } },
        { QStringLiteral("YEAR"), { Fn::Year, 1, 1 } },
        { QStringLiteral("MONTH"), { Fn::Month, 1, 1 } },
        { QStringLiteral("DAY"), { Fn::Day, 1, 1 } },
        { QStringLiteral("DATESERIAL"), { Fn::DateSerial, 3, 3 } },
        { QStringLiteral("DATE"), { Fn::Date, 0, 0 } },
        { QStringLiteral("NOW"), { Fn::Now, 0, 0 } },
        { QStringLiteral("ROUND"), { Fn::Round, 1, 2 } },
        { QStringLiteral("PROPRIETAIRE"), { Fn::Proprietaire, 1, 6 } },
        { QStringLiteral("REQUETE"), { Fn::Requete, 1, 1 } },
        { QStringLiteral("TABLE"), { Fn::Table, 1, 1 } },
        { QStringLiteral("FINSOURCE"), { Fn::FinSource, 0, 1 } },
        { QStringLiteral("DEBUTSOURCE"), { Fn::DebutSource, 0, 1 } },
        { QStringLiteral("NBENREGISTREMENTS"), { Fn::NbEnregistrements, 0, 1 } },
        { QStringLiteral("ESPACERESTANT"), { Fn::Moteur, 0, 1 } },
        { QStringLiteral("HAUTEURBLOCS"), { Fn::Moteur, 1, 1 } },
        { QStringLiteral("ESPACEINSUFFISANT"), { Fn::Moteur, 1, 1 } },
        { QStringLiteral("BLOCVIDE"), { Fn::Moteur, 1, 1 } },
        { QStringLiteral("NOMBRELIGNESBLOC"), { Fn::Moteur, 1, 1 } },
        { QStringLiteral("NOMBREREPETITIONSBLOC"), { Fn::Moteur, 1, 1 } },
        { QStringLiteral("ATTRIBUTSBLOC"), { Fn::Moteur, 1, 2 } },
        { QStringLiteral("ARRONDI"), { Fn::Arrondi, 1, 2 } },
        { QStringLiteral("VARIABLE"), { Fn::Variable, 1, 1 } },
        { QStringLiteral("FORMATEVALEUR"), { Fn::FormateValeur, 2, 2 } },
        { QStringLiteral("DATESIECLE"), { Fn::DateSiecle, 1, 1 } },
        { QStringLiteral("ESTERREUR"), { Fn::EstErreur, 1, 1 } },
    };
    return table;
}

// Statements that are engine verbs, with the verb they call.
const QHash<QString, QString>& verbesInstruction()
{
    // The left side is compared with the token's key, so without accents; the right side is the
    // verb sent to the engine. EJECTEPAGE and NOUVELLEPAGE share SAUTPAGE and are told apart by a
    // Boolean argument that the parser adds: False for the first, True for the second.
    static const QHash<QString, QString> table {
        { QStringLiteral("EJECTEPAGE"), QStringLiteral("SAUTPAGE") },
        { QStringLiteral("NOUVELLEPAGE"), QStringLiteral("SAUTPAGE") },
        { QStringLiteral("MODIFBLOC"), QStringLiteral("MODIFBLOC") },
        { QStringLiteral("ASSOCIERLIGNETYPE"), QStringLiteral("ASSOCIERLIGNETYPE") },
        { QStringLiteral("IMPRIMERBASDEPAGE"), QStringLiteral("IMPRIMERBASDEPAGE") },
        { QStringLiteral("IMPRIMERDIFFERES"), QStringLiteral("IMPRIMERDIFFERES") },
        { QStringLiteral("COMPTEURPAGE"), QStringLiteral("COMPTEURPAGE") },
        { QStringLiteral("DEFINITIONPAGE"), QStringLiteral("DEFINITIONPAGE") },
        { QStringLiteral("SELECTIONNEIMPRIMANTE"), QStringLiteral("SELECTIONNEIMPRIMANTE") },
        { QStringLiteral("RAZSTATISTIQUE"), QStringLiteral("RAZSTATISTIQUE") },
        { QStringLiteral("FORCEVALEURRUBRIQUE"), QStringLiteral("FORCEVALEURRUBRIQUE") },
    };
    return table;
}

// ---------------------------------------------------------------------------------------------
// Parser

class Analyseur : public LecteurJetons
{
public:
    // The reader and the tree builder hold references, so the lines, the tokens and the programme
    // must outlive the analyser. Compile keeps all three in its own frame.
    Analyseur(const QList<LigneSource>& lignes, const QList<Jeton>& jetons, Programme& p)
        : LecteurJetons(lignes, jetons)
        , m_p(p)
    {
    }

    // Reads the top level. A procedure is stored in the programme under its name and leaves
    // nothing in the main body, so it may be written after the statements that call it. A closing
    // word met here has no block to close and is refused.
    void script()
    {
        while (m_i < m_j.size()) {
            if (estMot(QStringLiteral("PROCEDURE"))) {
                procedure();
                continue;
            }
            if (const QString fin = finDeBloc(); !fin.isEmpty())
                erreur(InstructionInconnue, QStringLiteral("« %1 » sans bloc ouvert").arg(fin));
            ligne(m_p.corps);
        }
    }

    // Reads a formula: one expression that fills its line, after which further line ends are
    // accepted but no other token.
    ExprP expressionSeule()
    {
        ExprP e = expression();
        if (courant().type != TypeJeton::FinLigne)
            erreur(InstructionInconnue, QStringLiteral("Fin d'expression attendue"));
        ++m_i;
        while (m_i < m_j.size()) {
            if (courant().type != TypeJeton::FinLigne)
                erreur(InstructionInconnue, QStringLiteral("Fin d'expression attendue"));
            ++m_i;
        }
        return e;
    }

private:

    // The comparison is on the key, so "Then" satisfies a wait for ALORS, and "To" a wait for A.
    void attendsMot(const QString& cle)
    {
        if (!estMot(cle))
            erreur(InstructionInconnue, QStringLiteral("« %1 » attendu").arg(cle));
        ++m_i;
    }
    void attendsSymbole(const QString& s) { symboleAttendu(s, InstructionInconnue); }
    void finLigne() { finLigneAttendue(InstructionInconnue, QStringLiteral("Fin de ligne attendue")); }

    // One more level of a count of nesting, refused past its limit. The script's own limits are on
    // the blocks and on the parentheses; every statement and sub-expression also counts on the
    // analyser's depth, which bounds its stack (and the tree's, which the run walks) past any script
    // within those limits.
    struct Profondeur
    {
        // Counts for as long as the object lives, so the counters give the present depth, not a
        // total: two blocks one after the other count as one level, two nested ones as two. The
        // limit itself is still allowed, since the test is made after the increment with "greater
        // than".
        Profondeur(Analyseur& a, int& compteur, int limite)
            : m_a(a)
            , m_compteur(compteur)
        {
            if (++m_compteur > limite)
                m_a.erreur(InstructionInconnue, QStringLiteral("Imbrication trop profonde"));
        }
        explicit Profondeur(Analyseur& a)
            : Profondeur(a, a.m_profondeur, kHauteurMax)
        {
        }
        ~Profondeur() { --m_compteur; }
        Analyseur& m_a;
        int& m_compteur;
    };

    // The words that close a block, as a key ("FIN SI", "SINON"...), or empty.
    QString finDeBloc() const
    {
        // Looks without moving, so the callers skip the words themselves. After FIN, whatever word
        // follows makes the key: "End If" gives "FIN SI" and "End Sub" gives "FIN PROCEDURE". An
        // unknown pair also yields a key, which bloc or script then refuses by name.
        if (estMot(QStringLiteral("FIN"))) {
            // The ways of ending a Tant Que give one key, so that bloc needs a single closing word
            // in its list. How many tokens the ending took is worked out again by the caller.
            if (estMot(QStringLiteral("TANT"), 1))
                return QStringLiteral("FIN TANT QUE");
            if (estMot(QStringLiteral("TANTQUE"), 1))
                return QStringLiteral("FIN TANT QUE");
            return QStringLiteral("FIN ") + suivant(1).cle;
        }
        static const QStringList seuls { QStringLiteral("SINON"), QStringLiteral("SINONSI"), QStringLiteral("SUIVANT"),
            QStringLiteral("BOUCLER"), QStringLiteral("WEND") };
        if (courant().type == TypeJeton::Nom && seuls.contains(courant().cle))
            return courant().cle == QLatin1String("WEND") ? QStringLiteral("FIN TANT QUE") : courant().cle;
        return {};
    }

    // Reads one source line: statements parted by ":", then the line end. An empty line adds
    // nothing, and a ":" left at the end of the line is accepted without a statement after it.
    void ligne(Bloc& bloc)
    {
        if (courant().type != TypeJeton::FinLigne) {
            instruction(bloc);
            while (estSymbole(QStringLiteral(":"))) {
                ++m_i;
                if (courant().type != TypeJeton::FinLigne)
                    instruction(bloc);
            }
        }
        finLigne();
    }

    // Lines up to one of the closing words; the opening line names the block when it is missing.
    QString bloc(Bloc& corps, const QStringList& fins, int ligneOuverture, const QString& nomBloc)
    {
        // The count falls again when the block returns, so it measures nesting. Blocks nest
        // through ligne and instruction, which call this method again for an inner block.
        Profondeur p(*this, m_blocs, ProfondeurMax);
        for (;;) {
            // Out of tokens means that the closing word is missing. The error is placed on the
            // opening line because the reading position is by then past the last line and would
            // tell the writer nothing.
            if (m_i >= m_j.size())
                erreurLigne(BlocNonFerme, QStringLiteral("Bloc « %1 » non fermé").arg(nomBloc), ligneOuverture);
            const QString fin = finDeBloc();
            if (!fin.isEmpty()) {
                // The closing word is left as the current token. The caller must step over it, and
                // Si needs to see which of its closing words was found.
                if (fins.contains(fin))
                    return fin;
                // Catches crossed blocks: a "Fin Si" met while a Pour is the innermost open block
                // ends here, with both names in the message.
                erreur(InstructionInconnue, QStringLiteral("« %1 » inattendu dans le bloc « %2 »").arg(fin, nomBloc));
            }
            if (estMot(QStringLiteral("PROCEDURE")))
                erreur(InstructionInconnue, QStringLiteral("Procédure dans un bloc"));
            ligne(corps);
        }
    }

    void procedure()
    {
        // Taken before the position moves, so that errors found after the body, a duplicate name
        // or a missing end, point to the line where the procedure opens.
        const int ouverture = numero();
        ++m_i;
        const QString nom = nomSimple();
        auto nouvelleProc = std::make_shared<Procedure>();
        Procedure& proc = *nouvelleProc;
        proc.ligne = ouverture;
        if (estSymbole(QStringLiteral("("))) {
            ++m_i;
            if (!estSymbole(QStringLiteral(")"))) {
                proc.parametres.append(nomSimple());
                while (estSymbole(QStringLiteral(","))) {
                    ++m_i;
                    proc.parametres.append(nomSimple());
                }
            }
            attendsSymbole(QStringLiteral(")"));
        }
        finLigne();
        bloc(proc.corps, { QStringLiteral("FIN PROCEDURE") }, ouverture, QStringLiteral("Procedure"));
        // "FIN PROCEDURE" is two tokens, and bloc has left the first of them as the current one.
        m_i += 2;
        finLigne();
        // Tested because insert would silently replace the first definition. The name goes in
        // after the body is read, so a call inside its own body is checked later by verifieAppels
        // like the others.
        if (m_p.procedures.contains(nom))
            erreurLigne(InstructionInconnue, QStringLiteral("Procédure « %1 » déjà définie").arg(nom), ouverture);
        m_p.procedures.insert(nom, std::move(nouvelleProc));
    }

    QString nomSimple()
    {
        // A plain name is taken from the text as written and not from its key, since the key may
        // have been translated: a variable called "Next" stays "NEXT" and does not become
        // "SUIVANT". Accents are kept too, in step with cleNom, which prepares the names given by
        // the engine.
        const Jeton& j = nomLu(InstructionInconnue);
        return j.type == TypeJeton::Nom ? j.texte.toUpper() : j.cle;
    }

    std::unique_ptr<Instr> nouvelle(Instr::Type type) const { return nouvelleInstruction<Instr>(type); }

    void instruction(Bloc& bloc)
    {
        Profondeur p(*this);
        const Jeton& j = courant();
        // Tested before the keywords, so that a name followed by "=" is an assignment even when
        // the word is also a statement, as in "Imprimer = 1". A name in brackets can begin nothing
        // but an assignment.
        if (j.type == TypeJeton::NomCrochet || (j.type == TypeJeton::Nom && suivant().texte == u'='
                && suivant().type == TypeJeton::Symbole)) {
            affectation(bloc);
            return;
        }
        if (j.type != TypeJeton::Nom)
            erreur(InstructionInconnue, QStringLiteral("Instruction inconnue"));
        const QString& cle = j.cle;
        if (cle == QLatin1String("SOIT")) {
            ++m_i;
            affectation(bloc);
        } else if (cle == QLatin1String("SI")) {
            si(bloc);
        } else if (cle == QLatin1String("POUR") && estMot(QStringLiteral("CHAQUE"), 1)) {
            auto in = nouvelle(Instr::PourChaque);
            m_i += 2;
            // The name is the source to walk, not a variable that receives an element: the loop
            // moves the source's own position and the body reads its fields through that same
            // name.
            in->nom = nomSimple();
            finLigne();
            this->bloc(in->corps, { QStringLiteral("BOUCLER"), QStringLiteral("SUIVANT") }, in->ligne,
                QStringLiteral("Pour Chaque"));
            ++m_i;
            // A name after the closing word is read and dropped here, whereas Pour checks that it
            // is its own variable.
            if (!finInstruction())
                nomSimple();
            bloc.push_back(std::move(in));
        } else if (cle == QLatin1String("POUR")) {
            auto in = nouvelle(Instr::Pour);
            ++m_i;
            in->nom = nomSimple();
            attendsSymbole(QStringLiteral("="));
            // Start, end and optional step are stored in this order, which is how the interpreter
            // reads them; a missing step is seen there from the size of args.
            in->args.push_back(expression());
            attendsMot(QStringLiteral("A"));
            in->args.push_back(expression());
            if (estMot(QStringLiteral("PAS"))) {
                ++m_i;
                in->args.push_back(expression());
            }
            // The opening of a loop must end its line: its body cannot follow on the same line
            // after a ":".
            finLigne();
            this->bloc(in->corps, { QStringLiteral("SUIVANT") }, in->ligne, QStringLiteral("Pour"));
            ++m_i;
            // The name after Suivant is optional, but when written it must be that of this loop,
            // which catches nested loops closed in the wrong order.
            if (!finInstruction() && nomSimple() != in->nom)
                erreur(InstructionInconnue, QStringLiteral("« Suivant » d'une autre variable"));
            bloc.push_back(std::move(in));
        } else if (cle == QLatin1String("TANT") || cle == QLatin1String("TANTQUE")) {
            auto in = nouvelle(Instr::TantQue);
            ++m_i;
            if (cle == QLatin1String("TANT"))
                attendsMot(QStringLiteral("QUE"));
            in->args.push_back(expression());
            finLigne();
            const QString fin = this->bloc(in->corps, { QStringLiteral("FIN TANT QUE") }, in->ligne,
                QStringLiteral("Tant Que"));
            (void)fin;
            // Steps over the ending that finDeBloc brought to one key: one token for WEND, two for
            // "FIN TANTQUE" (and so "End While"), three for "FIN TANT QUE".
            if (estMot(QStringLiteral("WEND")))
                ++m_i;
            else if (estMot(QStringLiteral("TANTQUE"), 1))
                m_i += 2;
            else {
                m_i += 2;
                attendsMot(QStringLiteral("QUE"));
            }
            bloc.push_back(std::move(in));
        } else if (cle == QLatin1String("APPELER")) {
            auto in = nouvelle(Instr::Appelle);
            ++m_i;
            in->nom = nomSimple();
            if (estSymbole(QStringLiteral("("))) {
                ++m_i;
                if (!estSymbole(QStringLiteral(")")))
                    arguments(in->args);
                attendsSymbole(QStringLiteral(")"));
            }
            // The procedure may be defined further down, so its name is noted with the line and
            // looked up by verifieAppels once everything is read. The number of arguments is
            // compared later still, when the call runs.
            m_appels.append({ in->nom, in->ligne });
            bloc.push_back(std::move(in));
        } else if (cle == QLatin1String("IMPRIMER") || cle == QLatin1String("PAGEDEF")) {
            listeBlocs(bloc, cle == QLatin1String("IMPRIMER"));
        } else if (cle == QLatin1String("LITSUIVANT") || cle == QLatin1String("LITPRECEDENT")
            || cle == QLatin1String("LITPREMIER") || cle == QLatin1String("LITDERNIER")) {
            auto in = nouvelle(Instr::Deplace);
            in->texte = cle;
            ++m_i;
            // Without a name the field stays empty, which Interprete::source understands as the
            // main source.
            if (!finInstruction())
                in->nom = nomSimple();
            bloc.push_back(std::move(in));
        } else if (cle == QLatin1String("SORTIR")) {
            auto in = nouvelle(Instr::Sort);
            ++m_i;
            // The keys are the translated ones: "Exit For" arrives as SORTIR POUR, "Exit Sub" as
            // SORTIR PROCEDURE and "Exit Loop" as SORTIR BOUCLER, which is why BOUCLER stands
            // beside BOUCLE.
            static const QHash<QString, Sortie> sorties {
                { QStringLiteral("BOUCLE"), Sortie::Boucle },
                { QStringLiteral("BOUCLER"), Sortie::Boucle },
                { QStringLiteral("POUR"), Sortie::Pour },
                { QStringLiteral("TANTQUE"), Sortie::TantQue },
                { QStringLiteral("PROCEDURE"), Sortie::Procedure },
                { QStringLiteral("SCRIPT"), Sortie::Script },
            };
            const auto it = sorties.constFind(courant().cle);
            if (courant().type != TypeJeton::Nom || it == sorties.constEnd())
                erreur(InstructionInconnue, QStringLiteral("« Sortir » de quoi ?"));
            in->sortie = *it;
            ++m_i;
            bloc.push_back(std::move(in));
        } else if (cle == QLatin1String("LOCAL") || cle == QLatin1String("GLOBAL")) {
            auto in = nouvelle(Instr::Declare);
            in->globale = cle == QLatin1String("GLOBAL");
            ++m_i;
            in->noms.append(nomSimple());
            while (estSymbole(QStringLiteral(","))) {
                ++m_i;
                in->noms.append(nomSimple());
            }
            bloc.push_back(std::move(in));
        } else if (cle == QLatin1String("ECRIRE")) {
            auto in = nouvelle(Instr::Ecrit);
            ++m_i;
            in->args.push_back(expression());
            bloc.push_back(std::move(in));
        } else if (verbesInstruction().contains(cle)) {
            auto in = nouvelle(Instr::Verbe);
            in->nom = verbesInstruction().value(cle);
            ++m_i;
            if (cle == QLatin1String("EJECTEPAGE") || cle == QLatin1String("NOUVELLEPAGE")) {
                // The Boolean is built as a constant node, so that the statement runs through the
                // same path as a verb whose arguments were written in the script.
                auto e = std::make_unique<Expr>();
                e->valeur = vb::Variant(cle == QLatin1String("NOUVELLEPAGE"));
                in->args.push_back(std::move(e));
            } else {
                argumentsCommande(in->args);
            }
            // These two verbs have their number of values checked here, at compile time; the other
            // verbs of the table go to the engine with whatever was written.
            if ((cle == QLatin1String("MODIFBLOC") || cle == QLatin1String("ASSOCIERLIGNETYPE")) && in->args.size() != 2)
                erreur(InstructionInconnue, QStringLiteral("« %1 » attend deux valeurs").arg(j.texte));
            bloc.push_back(std::move(in));
        } else if (fonctions().contains(j.texte.toUpper())) {
            // A function used as a statement: it is compiled as an ordinary call, with the same
            // check of its arguments, and its result is dropped when it runs. The parentheses may
            // be left out in this form.
            auto in = nouvelle(Instr::Commande);
            auto appel = std::make_unique<Expr>();
            appel->type = Expr::Appel;
            appel->nom = j.texte.toUpper();
            ++m_i;
            argumentsCommande(appel->args);
            verifieArite(*appel);
            in->args.push_back(std::move(appel));
            bloc.push_back(std::move(in));
        } else {
            erreur(InstructionInconnue, QStringLiteral("Instruction inconnue « %1 »").arg(j.texte));
        }
    }

    // "(args)" stuck to the word, else the arguments up to the end of the statement.
    void argumentsCommande(std::vector<ExprP>& args)
    {
        // The parenthesis must touch the word to enclose the whole list. In "ModifBloc(a, b)" it
        // does; in "ModifBloc (a) & x, b" it belongs to the first value, and the list runs to the
        // end of the statement.
        if (estSymbole(QStringLiteral("(")) && courant().colle) {
            ++m_i;
            if (!estSymbole(QStringLiteral(")")))
                arguments(args);
            attendsSymbole(QStringLiteral(")"));
        } else if (!finInstruction()) {
            arguments(args);
        }
        if (!finInstruction())
            erreur(InstructionInconnue, QStringLiteral("Fin d'instruction attendue"));
    }

    void affectation(Bloc& bloc)
    {
        auto in = nouvelle(Instr::Affecte);
        in->nom = nomSimple();
        attendsSymbole(QStringLiteral("="));
        in->args.push_back(expression());
        bloc.push_back(std::move(in));
    }

    void si(Bloc& bloc)
    {
        auto in = nouvelle(Instr::Si);
        ++m_i;
        ExprP condition = expression();
        attendsMot(QStringLiteral("ALORS"));
        // The short form has no "Fin Si": in "Si a Alors b = 1 : c = 2" both assignments depend on
        // the condition. It takes no Sinon either, since after these statements the line has to
        // end.
        if (courant().type != TypeJeton::FinLigne) {
            // On one line: the statements up to the end of the line.
            Bloc corps;
            instruction(corps);
            while (estSymbole(QStringLiteral(":"))) {
                ++m_i;
                if (courant().type != TypeJeton::FinLigne)
                    instruction(corps);
            }
            in->branches.emplace_back(std::move(condition), std::move(corps));
            bloc.push_back(std::move(in));
            return;
        }
        finLigne();
        // Each turn reads the block of the condition in hand, stores the pair, and lets the
        // closing word decide: SinonSi brings a new condition and another turn, the others leave
        // the loop. After Sinon the one closing word accepted is "Fin Si", so a SinonSi cannot
        // follow it.
        for (;;) {
            Bloc corps;
            const QString fin = this->bloc(corps,
                { QStringLiteral("SINONSI"), QStringLiteral("SINON"), QStringLiteral("FIN SI") }, in->ligne,
                QStringLiteral("Si"));
            in->branches.emplace_back(std::move(condition), std::move(corps));
            if (fin == QLatin1String("SINONSI")) {
                ++m_i;
                condition = expression();
                attendsMot(QStringLiteral("ALORS"));
                finLigne();
                continue;
            }
            if (fin == QLatin1String("SINON")) {
                ++m_i;
                finLigne();
                in->avecSinon = true;
                this->bloc(in->corps, { QStringLiteral("FIN SI") }, in->ligne, QStringLiteral("Si"));
            }
            m_i += 2; // FIN SI
            break;
        }
        bloc.push_back(std::move(in));
    }

    // IMPRIMER and PAGEDEF: "(expr [, expr])" stuck to the word, else a block list as text.
    void listeBlocs(Bloc& bloc, bool imprimer)
    {
        auto in = nouvelle(imprimer ? Instr::Imprime : Instr::DefinitPage);
        ++m_i;
        // As for the verbs, a parenthesis that touches the word announces expressions evaluated at
        // each run; otherwise the rest of the statement is a list of block names taken as plain
        // text.
        if (estSymbole(QStringLiteral("(")) && courant().colle) {
            ++m_i;
            in->args.push_back(expression());
            if (imprimer && estSymbole(QStringLiteral(","))) {
                ++m_i;
                in->args.push_back(expression());
            }
            attendsSymbole(QStringLiteral(")"));
        } else {
            if (finInstruction())
                erreur(InstructionInconnue, QStringLiteral("Liste de blocs attendue"));
            // The tokens are stepped over merely to find the first and the last of the statement;
            // the text itself is cut from the source line between them, so spaces and punctuation
            // stay as written. "Imprimer Entete, Ligne Differe" gives the text "Entete, Ligne" and
            // option 2.
            const int premier = static_cast<int>(m_i);
            int dernier = premier;
            while (!finInstruction())
                dernier = static_cast<int>(m_i++);
            // The last word is an option when something stands before it. "Imprimer Simple"
            // therefore prints a block called Simple, with the default option.
            if (imprimer && dernier > premier && m_j[dernier].type == TypeJeton::Nom
                && (m_j[dernier].cle == QLatin1String("DIFFERE") || m_j[dernier].cle == QLatin1String("SIMPLE"))) {
                in->option = m_j[dernier].cle == QLatin1String("DIFFERE") ? 2 : 0;
                --dernier;
            }
            // A single quoted string is taken by its content, without the quotes that a cut from
            // the line would keep.
            if (dernier == premier && m_j[premier].type == TypeJeton::Chaine) {
                in->texte = m_j[premier].texte;
            } else {
                const QString& ligne = m_lignes[m_j[premier].ligne].texte;
                in->texte = ligne.mid(m_j[premier].debut, m_j[dernier].fin - m_j[premier].debut).trimmed();
            }
            // The text is fixed, so its arguments are made once here and reused at each run. The
            // option is stored as a short, to be a VB Integer like the one the interpreter
            // supplies by default.
            in->arguments = { vb::Variant(in->texte) };
            if (imprimer) in->arguments.append(vb::Variant(static_cast<short>(in->option)));
        }
        bloc.push_back(std::move(in));
    }

    void arguments(std::vector<ExprP>& args)
    {
        args.push_back(expression());
        while (estSymbole(QStringLiteral(","))) {
            ++m_i;
            args.push_back(expression());
        }
    }

    // Precedence climbing, VB's levels from low to high.
    static int niveau(const Jeton& j, Op& op)
    {
        struct Def
        {
            Op op;
            int niveau;
        };
        // A higher number binds tighter. Levels 6 and 13 are missing on purpose: they belong to
        // Non and to the unary minus, which unaire reads. The keys are translated ones, so "And"
        // and "Et" both reach level 5.
        static const QHash<QString, Def> ops {
            { QStringLiteral("IMP"), { Op::Imp, 1 } },
            { QStringLiteral("EQV"), { Op::Eqv, 2 } },
            { QStringLiteral("XOR"), { Op::Xor, 3 } },
            { QStringLiteral("OU"), { Op::Ou, 4 } },
            { QStringLiteral("ET"), { Op::Et, 5 } },
            { QStringLiteral("="), { Op::Egal, 7 } },
            { QStringLiteral("<>"), { Op::Diff, 7 } },
            { QStringLiteral("<"), { Op::Inf, 7 } },
            { QStringLiteral(">"), { Op::Sup, 7 } },
            { QStringLiteral("<="), { Op::InfEg, 7 } },
            { QStringLiteral(">="), { Op::SupEg, 7 } },
            { QStringLiteral("COMME"), { Op::Comme, 7 } },
            { QStringLiteral("EST"), { Op::Est, 7 } },
            { QStringLiteral("&"), { Op::Concat, 8 } },
            { QStringLiteral("+"), { Op::Plus, 9 } },
            { QStringLiteral("-"), { Op::Moins, 9 } },
            { QStringLiteral("MOD"), { Op::Mod, 10 } },
            { QStringLiteral("\\"), { Op::DivE, 11 } },
            { QStringLiteral("*"), { Op::Mult, 12 } },
            { QStringLiteral("/"), { Op::Div, 12 } },
            { QStringLiteral("^"), { Op::Puiss, 14 } },
        };
        // Limits operators to symbols and bare words, so that a string or a bracketed name with
        // the text "Mod" is not taken for the operator.
        if (j.type != TypeJeton::Symbole && j.type != TypeJeton::Nom)
            return 0;
        const auto it = ops.constFind(j.cle);
        if (it == ops.constEnd())
            return 0;
        op = it->op;
        return it->niveau;
    }

    // A chain of operators ("1 + 1 + ...") is read in a loop, so the analyser's depth does not
    // count it, but it builds a tree as deep as it is long; its height is bounded as that depth is.
    void hausse(Expr& e)
    {
        // The children are complete when their parent is built, so one step is enough. A constant
        // has height 1, "1 + 1" has 2 and "1 + 1 + 1" has 3. It must be called after the arguments
        // are attached, or the node would count as a leaf.
        for (const ExprP& a : e.args)
            e.hauteur = std::max(e.hauteur, a->hauteur + 1);
        if (e.hauteur > kHauteurMax)
            erreur(InstructionInconnue, QStringLiteral("Expression trop longue"));
    }

    ExprP expression(int minimum = 1)
    {
        Profondeur p(*this);
        ExprP gauche = unaire(minimum);
        for (;;) {
            Op op;
            const int n = niveau(courant(), op);
            // Stops at an operator weaker than the caller accepts and leaves it to the caller. In
            // "1 + 2 * 3" the right side of "+" (9) is read with a minimum of 10, which lets "*"
            // (12) in, giving 1 + (2 * 3). In "5 - 2 - 1" the second "-" (9) is below 10, so the
            // result is (5 - 2) - 1 = 2.
            if (n == 0 || n < minimum)
                return gauche;
            ++m_i;
            // Left-associative: the right side binds tighter.
            ExprP droite = expression(n + 1);
            auto e = std::make_unique<Expr>();
            e->type = Expr::Binaire;
            e->op = op;
            e->args.push_back(std::move(gauche));
            e->args.push_back(std::move(droite));
            hausse(*e);
            gauche = std::move(e);
        }
    }

    ExprP unaire(int minimum)
    {
        Profondeur p(*this);
        if (estMot(QStringLiteral("NON"))) {
            ++m_i;
            auto e = std::make_unique<Expr>();
            e->type = Expr::Non;
            // With at least level 6, comparisons (7) fall under Non but Et (5) does not: "Non a =
            // b" is Non (a = b), and "Non a Et b" is (Non a) Et b. The larger minimum wins, so
            // that Non in the right side of a tighter operator does not swallow what that operator
            // should stop at.
            e->args.push_back(expression(std::max(minimum, 6)));
            hausse(*e);
            return e;
        }
        if (estSymbole(QStringLiteral("-"))) {
            ++m_i;
            auto e = std::make_unique<Expr>();
            e->type = Expr::Negation;
            // Level 13 lets in the power (14) and nothing weaker: "-2 ^ 2" is -(2 ^ 2) = -4, while
            // "-2 * 3" is (-2) * 3.
            e->args.push_back(expression(std::max(minimum, 13)));
            hausse(*e);
            return e;
        }
        return atome();
    }

    ExprP atome()
    {
        auto e = std::make_unique<Expr>();
        // Numbers, strings and dates are put straight into the node's value, and the node's
        // default type is already Constante. That is why those token types lead to an error when
        // the switch below still meets them.
        if (litterale(e->valeur))
            return e;
        const Jeton& j = courant();
        switch (j.type) {
        case TypeJeton::Symbole:
            if (j.texte == u'(') {
                // Parentheses have their own count and leave no node: "(x)" is the node of x
                // itself. A source put between parentheses is thus still recognised as a source by
                // valeurSource.
                Profondeur p(*this, m_parentheses, ProfondeurMax);
                ++m_i;
                ExprP dedans = expression();
                attendsSymbole(QStringLiteral(")"));
                return dedans;
            }
            erreur(InstructionInconnue, QStringLiteral("Expression attendue"));
        case TypeJeton::FinLigne:
        case TypeJeton::Nombre: // read above
        case TypeJeton::Chaine:
        case TypeJeton::Date:
            erreur(InstructionInconnue, QStringLiteral("Expression attendue"));
        case TypeJeton::Nom:
            if (j.cle == QLatin1String("VRAI") || j.cle == QLatin1String("FAUX")) {
                e->valeur = vb::Variant(j.cle == QLatin1String("VRAI"));
                ++m_i;
                return e;
            }
            if (j.cle == QLatin1String("NULL")) {
                e->valeur = vb::Variant(vb::Null);
                ++m_i;
                return e;
            }
            // The node as built, a constant with an empty Variant, is the value wanted; there is
            // nothing to fill in.
            if (j.cle == QLatin1String("VIDE")) {
                ++m_i;
                return e;
            }
            if (j.cle == QLatin1String("LISTE") && estMot(QStringLiteral("COURANTE"), 1)) {
                m_i += 2;
                e->type = Expr::ListeCourante;
                return e;
            }
            break;
        case TypeJeton::NomCrochet:
            break;
        }
        e->nom = nomSimple();
        e->type = Expr::Variable;
        // A bare name followed by "(" is a call, with or without a space between. A name in
        // brackets remains a variable even when it spells a function, as "[Len]" does.
        if (estSymbole(QStringLiteral("(")) && j.type == TypeJeton::Nom) {
            Profondeur p(*this, m_parentheses, ProfondeurMax);
            ++m_i;
            e->type = Expr::Appel;
            if (!estSymbole(QStringLiteral(")")))
                arguments(e->args);
            attendsSymbole(QStringLiteral(")"));
            // Unknown functions and wrong counts are refused at this point, so a bad call is
            // reported at compile time even if its line would not have run.
            verifieArite(*e);
            hausse(*e);
        }
        if (estSymbole(QStringLiteral(".")) || estSymbole(QStringLiteral("!"))) {
            // A field is read through the name of a variable that holds a source; the result of a
            // call, Table("X").Champ for instance, has no such name and must first be put in a
            // variable.
            if (e->type != Expr::Variable)
                erreur(InstructionInconnue, QStringLiteral("Champ d'une valeur qui n'est pas une source"));
            ++m_i;
            const Jeton& champ = courant();
            if (champ.type != TypeJeton::Nom && champ.type != TypeJeton::NomCrochet)
                erreur(InstructionInconnue, QStringLiteral("Nom de champ attendu"));
            e->type = Expr::Champ;
            // The field keeps the case in which it was written, unlike the source's name, since it
            // is handed to the source as it is.
            e->champ = champ.texte;
            ++m_i;
        }
        return e;
    }

    void verifieArite(const Expr& e)
    {
        const auto it = fonctions().constFind(e.nom);
        if (it == fonctions().constEnd())
            erreur(InstructionInconnue, QStringLiteral("Fonction inconnue « %1 »").arg(e.nom));
        if (static_cast<int>(e.args.size()) < it->min || static_cast<int>(e.args.size()) > it->max)
            erreur(450, QStringLiteral("Nombre d'arguments incorrect pour « %1 »").arg(e.nom));
    }

public:
    // To be called after the whole text is read, when the procedures are known. It reports the
    // first unknown one, at the line of the call.
    void verifieAppels() const
    {
        for (const auto& [nom, ligne] : m_appels)
            if (!m_p.procedures.contains(nom))
                erreurLigne(InstructionInconnue, QStringLiteral("Procédure inconnue « %1 »").arg(nom), ligne);
    }

private:
    Programme& m_p;
    // The three counts are separate: m_profondeur rises with each statement and sub-expression
    // being read and protects the stack, while m_blocs and m_parentheses hold the script to its
    // own smaller limits.
    int m_profondeur = 0;
    int m_blocs = 0;
    int m_parentheses = 0;
    QList<std::pair<QString, int>> m_appels;
};

} // namespace

std::shared_ptr<const Programme> Compile(const QString& texte, bool expression)
{
    // The lines are stored in the programme before the tokens are made and the analyser is built,
    // because tokens refer to lines by position and block lists are cut from their text. An error
    // leaves as a vb::Erreur and the half-built programme goes with it, so a caller receives a
    // complete tree or none.
    auto p = std::make_shared<Programme>();
    p->lignes = LignesPreparees(texte);
    const QList<Jeton> jetons = decoupe(p->lignes, CleMotCle, limitesEdition());
    Analyseur a(p->lignes, jetons, *p);
    if (expression)
        p->expression = a.expressionSeule();
    else
        a.script();
    a.verifieAppels();
    return p;
}

int LigneErreur(const vb::Erreur& e)
{
    return vbscript::ligneErreur(e);
}

// ---------------------------------------------------------------------------------------------
// Variables

namespace {

    bool chercheVariable(EtatScript& e, const QString& nom, Valeur*& trouve)
    {
        // The scope in use comes first, then the globals. The locals of a calling procedure are
        // not searched, so a procedure sees its own names and the global ones. On failure trouve
        // is left untouched; on success the pointer is good until the next change of a scope.
        Portee& c = e.courante();
        auto it = c.index.constFind(nom);
        if (it != c.index.constEnd()) {
            trouve = &c.valeurs[*it];
            return true;
        }
        if (&c != &e.Globales) {
            it = e.Globales.index.constFind(nom);
            if (it != e.Globales.index.constEnd()) {
                trouve = &e.Globales.valeurs[*it];
                return true;
            }
        }
        return false;
    }

// cherche, remembered by the node that names it.
bool chercheVariable(EtatScript& e, const QString& nom, const CacheNom& cache, Valeur*& trouve)
{
    // Two comparisons replace up to two hash lookups. A miss leaves the cache as it was: creating
    // the variable later raises the generation, and the next search finds it and remembers it.
    if (cache.generation == generationPortees() && cache.etat == &e) {
        trouve = cache.valeur;
        return true;
    }
    if (!chercheVariable(e, nom, trouve)) return false;
    cache.generation = generationPortees();
    cache.etat = &e;
    cache.valeur = trouve;
    return true;
}

// Returns the variable of that name in this one scope and makes it, empty, if it is absent; an
// existing one keeps its value. The index gives a position that serves for both noms and valeurs,
// so the two lists must grow together. The reference holds until something else is created in the
// same scope.
Valeur& cree(Portee& p, const QString& nom)
{
    if (const auto it = p.index.constFind(nom); it != p.index.constEnd())
        return p.valeurs[*it];
    if (p.noms.size() >= VariablesMaxParPortee)
        vb::leveErreur(TropDeVariables, QStringLiteral("Trop de variables"));
    // Appending may move the values already in the list, so the pointers kept by the nodes must be
    // given up whenever a variable is added.
    portees_changees();
    p.index.insert(nom, static_cast<int>(p.noms.size()));
    p.noms.append(nom);
    p.valeurs.append(Valeur {});
    return p.valeurs.back();
}

// Finds the name in the current scope or the globals, else makes it in the current scope. An
// assignment in a procedure therefore changes a global of that name if there is one, and otherwise
// creates a local that goes away with the call.
Valeur& variableNommee(EtatScript& e, const QString& nom)
{
    Valeur* v = nullptr;
    if (chercheVariable(e, nom, v)) return *v;
    return cree(e.courante(), nom);
}

Valeur& variableNommee(EtatScript& e, const QString& nom, const CacheNom& cache)
{
    Valeur* v = nullptr;
    if (chercheVariable(e, nom, cache, v)) return *v;
    return cree(e.courante(), nom);
}

int sourcesOuvertes(const EtatScript& e)
{
    // A set of addresses, so that one source held by several variables, or passed down through
    // several calls, counts once.
    QSet<const Source*> vues;
    auto compte = [&](const Portee& p) {
        for (const Valeur& v : p.valeurs)
            if (v.source)
                vues.insert(v.source.get());
    };
    compte(e.Globales);
    for (const Portee& p : e.Locales)
        compte(p);
    return static_cast<int>(vues.size());
}

// The text the script's variables hold, in characters.
qint64 texteTenu(const Portee& p)
{
    // Counts the characters of string values; numbers, dates and sources add nothing. It walks the
    // whole scope, which is why verifieTexte asks for it for large texts alone.
    qint64 n = 0;
    for (const Valeur& v : p.valeurs)
        if (v.v.isString()) n += v.v.texteBrut().size();
    return n;
}

qint64 texteTenu(const EtatScript& e)
{
    qint64 n = texteTenu(e.Globales);
    for (const Portee& p : e.Locales)
        n += texteTenu(p);
    return n;
}

// Brings a name from the engine to the form that the parser gives to names in scripts: " Titre
// Edition " becomes "TITRE EDITION". Accents are kept. Spaces inside are kept too, and a script
// reaches such a name by writing it in brackets.
QString cleNom(const QString& nom)
{
    // A name given as a key already (the engine's own are written so) is kept as it is.
    bool cle = !nom.isEmpty() && !nom.front().isSpace() && !nom.back().isSpace();
    for (qsizetype i = 0; cle && i < nom.size(); ++i) {
        const char16_t c = nom.at(i).unicode();
        cle = c < 0x80 && !(c >= u'a' && c <= u'z');
    }
    return cle ? nom : nom.trimmed().toUpper();
}

// ---------------------------------------------------------------------------------------------
// Evaluation

class Interprete
{
public:
    Interprete(const Programme& p, EtatScript& e)
        : m_p(p)
        , m_e(e)
    {
    }

    Sortie bloc(const Bloc& corps)
    {
        for (const auto& in : corps) {
            // Noted before the statement runs, so that Execute can attach the line to an error
            // raised at whatever depth inside it.
            m_ligne = in->ligne;
            const Sortie s = instruction(*in);
            if (s != Sortie::Non)
                return s;
        }
        return Sortie::Non;
    }

    vb::Variant evalue(const Expr& x)
    {
        switch (x.type) {
        case Expr::Constante:
            return x.valeur;
        case Expr::Variable: {
            Valeur* v = nullptr;
            // A variable hides a function of the same name. After it comes a function that needs
            // no argument, so "Date" works without parentheses. A name that is neither gives
            // Empty, and reading it does not create it.
            if (chercheVariable(m_e, x.nom, x.cache, v)) {
                if (v->source)
                    vb::leveErreur(vb::ErrTypeIncompatible, QStringLiteral("« %1 » est une source").arg(x.nom));
                return v->v;
            }
            const auto f = fonctions().constFind(x.nom);
            if (f != fonctions().constEnd() && f->min == 0)
                return appel(x);
            return {};
        }
        case Expr::Champ: {
            vb::Variant v;
            if (source(x.nom, x.cache).Champ(x.champ, v))
                return v;
            vb::leveErreur(3265, QStringLiteral("Champ « %1 » inconnu dans « %2 »").arg(x.champ, x.nom));
        }
        case Expr::Appel:
            return appel(x);
        case Expr::Negation:
            return -evalue(*x.args[0]);
        case Expr::Non:
            return vb::Not(evalue(*x.args[0]));
        case Expr::ListeCourante:
            vb::leveErreur(vb::ErrTypeIncompatible, QStringLiteral("« Liste Courante » est une source"));
        case Expr::Binaire:
            return binaire(x);
        }
        return {};
    }

    Sortie appelleProcedure(const QString& nom, const std::vector<ExprP>& args)
    {
        // The lookup cannot fail: verifieAppels refused the script at compile time if a called
        // procedure was missing. The programme owns the procedure and outlives the run, so the
        // reference stays good.
        const Procedure& proc = *m_p.procedures.value(nom);
        if (static_cast<int>(args.size()) != proc.parametres.size())
            vb::leveErreur(vb::ErrNombreArguments, QStringLiteral("Nombre d'arguments incorrect pour « %1 »").arg(nom));
        Portee locale;
        // The new scope is not yet pushed while the arguments are evaluated, so names in them
        // still mean the caller's variables. Values are copied into the parameters, and a change
        // there does not reach the caller; a source is shared, and moving it moves it for both.
        for (int i = 0; i < proc.parametres.size(); ++i) {
            Valeur& v = cree(locale, proc.parametres[i]);
            if (!valeurSource(*args[i], v.source))
                v.v = evalue(*args[i]);
        }
        // The arguments join the text the script holds.
        const qint64 arguments = texteTenu(locale);
        if (arguments > 0 && arguments + texteTenu(m_e) > m_e.TexteMaxTotal)
            vb::leveErreur(vb::ErrMemoireInsuffisante);
        // Bounds recursion in the script, since each call of a procedure also nests calls of this
        // interpreter on the program's own stack.
        if (m_e.Locales.size() >= static_cast<size_t>(ProfondeurMax))
            vb::leveErreur(vb::ErrPileInsuffisante, QStringLiteral("Trop d'appels de procédures imbriqués"));
        m_e.Locales.push_back(std::move(locale));
        portees_changees();
        // Kept and put back after the call, so that what follows in the calling block is not
        // charged to the last line of the procedure.
        const int ligne = m_ligne;
        Sortie s = Sortie::Non;
        {
            // Takes the scope off again on an error as well as on a normal end; otherwise the
            // caller, or a later script, would go on searching the locals of a procedure that is
            // over.
            const auto depile = qScopeGuard([&] {
                m_e.Locales.pop_back();
                portees_changees();
            });
            s = bloc(proc.corps);
        }
        m_ligne = ligne;
        // A procedure is a wall for the exits: "Sortir Procedure" ends here, and so does a loop
        // exit that found no loop inside the procedure, which leaves the caller's loops running.
        // The end of the whole script alone goes through.
        return s == Sortie::Script ? s : Sortie::Non;
    }

    int ligne() const { return m_ligne; }

private:
    bool interrompu()
    {
        // The waiting events run first, so that an interruption they bring is seen by the tests
        // just below and not one turn later.
        laisseTournerEvenements();
        const Etat& e = etat();
        return e.InterruptionImpression || e.ArretUtilisateur || m_e.moteur().Interrompu();
    }

    // Refuses, before it is made, a text of that many characters past the limit of a value; a
    // large one also with the text the script's variables hold (less what it replaces).
    void verifieTexte(qint64 taille, qint64 remplace = 0) const
    {
        if (taille > m_e.TexteMaxValeur)
            vb::leveErreur(vb::ErrMemoireInsuffisante);
        // Below 65,536 characters the sum over all variables is skipped, because walking them for
        // each small concatenation would cost more than the text. For a value that replaces
        // another, the old size is taken off: 100,000 characters growing to 100,010 add 10 to the
        // total.
        constexpr qint64 Grand = 64 * 1024;
        if (taille >= Grand && texteTenu(m_e) - remplace + taille > m_e.TexteMaxTotal)
            vb::leveErreur(vb::ErrMemoireInsuffisante);
    }

    // "s = s & x": x is added to the text the variable holds, which grows in place instead of
    // being copied whole each time. False when the statement is not of that form or the variable
    // holds no text (the general way then runs).
    bool ajouteEnPlace(const Instr& in)
    {
        // The left operand must be the variable itself. "s = s & x" qualifies, as does "s = s & (x
        // & y)"; "s = s & x & y" is read as (s & x) & y, whose left side is another concatenation,
        // and takes the general way.
        const Expr& x = *in.args[0];
        if (x.type != Expr::Binaire || x.op != Op::Concat || x.args[0]->type != Expr::Variable
            || cleNom(x.args[0]->nom) != cleNom(in.nom))
            return false;
        Valeur* cible = nullptr;
        if (!chercheVariable(m_e, in.nom, in.cache, cible) || cible->source || !cible->v.isString())
            return false;
        const vb::Variant b = evalue(*x.args[1]);
        // The right side may have changed the variable (a built-in that sets one): read it again.
        if (!chercheVariable(m_e, in.nom, in.cache, cible) || cible->source || !cible->v.isString())
            return false;
        // Null adds nothing to an existing text, as in the general concatenation, where Null
        // becomes an empty string unless both sides are Null.
        const QString ajout = b.isNull() ? QString() : vb::CStr(b);
        if (ajout.isEmpty())
            return true;
        const qint64 taille = qint64(cible->v.texteBrut().size()) + ajout.size();
        verifieTexte(taille, cible->v.texteBrut().size());
        // The variable's text taken out, alone, so that appending keeps its buffer.
        QString texte = cible->v.texteBrut();
        cible->v = vb::Variant();
        texte.append(ajout);
        cible->v = vb::Variant(std::move(texte));
        return true;
    }

    vb::Variant binaire(const Expr& x)
    {
        if (x.op == Op::Est) {
            std::shared_ptr<Source> a, b;
            // Between sources, Est asks whether both sides are the same object; a source against a
            // plain value gives False. Otherwise it is a test for Null or Vide: "x Est Null" is
            // True when x is Null, while "1 Est 1" is False because the values are neither Null
            // nor Empty.
            const bool sa = valeurSource(*x.args[0], a), sb = valeurSource(*x.args[1], b);
            if (sa || sb) return vb::Variant(sa && sb && a == b);
            const vb::Variant g = evalue(*x.args[0]), d = evalue(*x.args[1]);
            return vb::Variant(g.kind() == d.kind() && (g.isNull() || g.isEmpty()));
        }
        // Both sides are evaluated before the operator is looked at, as in VB: Et and Ou do not
        // stop at the first side. "Si n <> 0 Et 10 / n > 1 Alors" still divides when n is 0, so
        // such a guard needs two nested Si.
        const vb::Variant a = evalue(*x.args[0]);
        const vb::Variant b = evalue(*x.args[1]);
        switch (x.op) {
        case Op::Imp:
            return vb::Or(vb::Not(a), b);
        case Op::Eqv:
            return vb::Not(vb::Xor(a, b));
        case Op::Xor:
            return vb::Xor(a, b);
        case Op::Ou:
            return vb::Or(a, b);
        case Op::Et:
            return vb::And(a, b);
        case Op::Egal:
            return vb::Egal(a, b);
        case Op::Diff:
            return vb::Different(a, b);
        case Op::Inf:
            return vb::Inferieur(a, b);
        case Op::Sup:
            return vb::Superieur(a, b);
        case Op::InfEg:
            return vb::InferieurOuEgal(a, b);
        case Op::SupEg:
            return vb::SuperieurOuEgal(a, b);
        case Op::Comme:
            if (a.isNull() || b.isNull()) return vb::Variant(vb::Null);
            return vb::Variant(vb::Like(vb::CStr(a), vb::CStr(b)));
        case Op::Concat: {
            // One Null counts as an empty text, two give Null: Null & "a" is "a", Null & Null is
            // Null.
            if (a.isNull() && b.isNull()) return vb::Variant(vb::Null);
            const QString g = a.isNull() ? QString() : vb::CStr(a);
            const QString d = b.isNull() ? QString() : vb::CStr(b);
            verifieTexte(qint64(g.size()) + d.size());
            return vb::Variant(g + d);
        }
        case Op::Plus:
            // Between two strings "+" joins them, so it is held to the same limit as "&" before
            // the text is made.
            if (a.isString() && b.isString())
                verifieTexte(qint64(a.texteBrut().size()) + b.texteBrut().size());
            return a + b;
        case Op::Moins:
            return a - b;
        case Op::Mod:
            return vb::Mod(a, b);
        case Op::DivE:
            return vb::IDiv(a, b);
        case Op::Mult:
            return a * b;
        case Op::Div:
            return a / b;
        case Op::Puiss:
            return vb::Pow(a, b);
        case Op::Est:
            break;
        }
        return {};
    }

    // The source an expression names, when it names one: a variable holding one, Requete,
    // Table or Liste Courante.
    bool valeurSource(const Expr& x, std::shared_ptr<Source>& source)
    {
        // Answers False without an error when the expression is not a source, and the callers then
        // evaluate it as a value. It must be asked before evalue, which raises an error for a
        // variable that holds a source and for Requete and Table.
        if (x.type == Expr::ListeCourante) {
            source = ouverte(m_e.moteur().ListeCourante(), QStringLiteral("Liste Courante"));
            return true;
        }
        if (x.type == Expr::Variable) {
            Valeur* v = nullptr;
            if (chercheVariable(m_e, x.nom, v) && v->source) {
                source = v->source;
                return true;
            }
            return false;
        }
        if (x.type == Expr::Appel && (x.nom == QLatin1String("REQUETE") || x.nom == QLatin1String("TABLE"))) {
            QString texte = vb::CStr(evalue(*x.args[0]));
            if (x.nom == QLatin1String("REQUETE")) {
                // One SELECT: a final ";" is allowed, a second statement is not.
                texte = texte.trimmed();
                // Removes final semicolons with the spaces around them: "SELECT * FROM T ; ;"
                // becomes "SELECT * FROM T". A semicolon that remains anywhere afterwards, even
                // inside a quoted value, makes the query refused.
                while (texte.endsWith(u';'))
                    texte = texte.chopped(1).trimmed();
                static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\b"),
                    QRegularExpression::CaseInsensitiveOption);
                if (!select.match(texte).hasMatch() || texte.contains(u';'))
                    vb::leveErreur(RequeteRefusee, QStringLiteral("Seules les requêtes SELECT sont permises"));
                source = ouverte(m_e.moteur().OuvreRequete(texte), texte);
            } else {
                source = ouverte(m_e.moteur().OuvreTable(texte), texte);
            }
            return true;
        }
        return false;
    }

    std::shared_ptr<Source> ouverte(std::shared_ptr<Source> s, const QString& quoi)
    {
        // A null pointer is how the engine says that nothing was opened, and it is turned into an
        // error here so that no variable holds a missing source as if it were one.
        if (!s)
            vb::leveErreur(SourceNonOuverte, QStringLiteral("Source « %1 » non ouverte").arg(quoi));
        // The source just opened is not in a variable yet, so it is not in the count; refusing
        // when the limit is already reached keeps the number held by variables from passing it.
        if (sourcesOuvertes(m_e) >= SourcesMaxOuvertes)
            vb::leveErreur(TropDeVariables, QStringLiteral("Trop de sources ouvertes"));
        return s;
    }

    Source& source(const QString& nom, const CacheNom& cache = {})
    {
        // An empty name stands for the main source, which is how "LitSuivant" or "FinSource()"
        // work without naming one. The default cache argument is a blank that matches nothing and
        // is thrown away after the call.
        if (nom.isEmpty()) {
            if (!m_e.SourcePrincipale)
                vb::leveErreur(SourceNonOuverte, QStringLiteral("Pas de source principale"));
            return *m_e.SourcePrincipale;
        }
        Valeur* v = nullptr;
        if (!chercheVariable(m_e, nom, cache, v) || !v->source)
            vb::leveErreur(SourceNonOuverte, QStringLiteral("Source « %1 » non ouverte").arg(nom));
        return *v->source;
    }

    Source& sourceArgument(const Expr& x)
    {
        if (x.args.empty())
            return source({});
        // The argument is taken as a name and is not evaluated, because the evaluation of a
        // variable that holds a source is an error.
        if (x.args[0]->type != Expr::Variable)
            vb::leveErreur(SourceNonOuverte, QStringLiteral("Nom de source attendu"));
        return source(x.args[0]->nom);
    }

    vb::Variant appel(const Expr& x)
    {
        // The row is looked up at the first call and kept in the node, so that a call repeated for
        // each row of a source costs no further search. The table is static and unchanging, so the
        // pointer stays valid as long as the node.
        if (!x.fonction) {
            static const DefFonction aucune {};
            const auto it = fonctions().constFind(x.nom);
            x.fonction = it == fonctions().constEnd() ? &aucune : &*it;
        }
        const DefFonction& f = *x.fonction;
        // These functions take the name of a source, so they must be handled before the general
        // evaluation of the arguments further down, which would refuse it.
        if (f.fn == Fn::FinSource) return vb::Variant(sourceArgument(x).FinSource());
        if (f.fn == Fn::DebutSource) return vb::Variant(sourceArgument(x).DebutSource());
        if (f.fn == Fn::NbEnregistrements) return vb::Variant(sourceArgument(x).NbEnregistrements());
        // Reached when Requete or Table stands where a value is wanted. Where a source is allowed,
        // valeurSource has recognised the call beforehand and it does not come here.
        if (f.fn == Fn::Requete || f.fn == Fn::Table)
            vb::leveErreur(vb::ErrTypeIncompatible, QStringLiteral("Une source se range dans une variable"));
        if (f.fn == Fn::EstErreur) {
            // True when the value cannot be had: the error stops there.
            try {
                evalue(*x.args[0]);
            } catch (const vb::Erreur&) {
                return vb::Variant(true);
            }
            return vb::Variant(false);
        }
        // The conversions of amounts that scripts make on every row take their one value without
        // a list of arguments.
        if (x.args.size() == 1 && (f.fn == Fn::CCur || f.fn == Fn::CDbl)) {
            const vb::Variant v = evalue(*x.args[0]);
            return f.fn == Fn::CCur ? vb::Variant(vb::CCur(v)) : vb::Variant(vb::CDbl(v));
        }
        // All arguments are evaluated before the function is chosen. For IIf this means both
        // results are computed, as in VB: IIf(n = 0, 0, 10 / n) divides by n even when n is 0.
        QList<vb::Variant> a;
        a.reserve(static_cast<qsizetype>(x.args.size()));
        for (const auto& e : x.args)
            a.append(evalue(*e));
        switch (f.fn) {
        case Fn::Len:
            return a[0].isNull() ? vb::Variant(vb::Null) : vb::Variant(vb::Len(vb::CStr(a[0])));
        case Fn::Left:
            return vb::Variant(vb::Left(vb::CStr(a[0]), vb::CLng(a[1])));
        case Fn::Right:
            return vb::Variant(vb::Right(vb::CStr(a[0]), vb::CLng(a[1])));
        case Fn::Mid:
            return vb::Variant(vb::Mid(vb::CStr(a[0]), vb::CLng(a[1]), a.size() > 2 ? vb::CLng(a[2]) : -1));
        case Fn::UCase:
            return vb::Variant(vb::UCase(vb::CStr(a[0])));
        case Fn::LCase:
            return vb::Variant(vb::LCase(vb::CStr(a[0])));
        case Fn::Trim:
            return vb::Variant(vb::Trim(vb::CStr(a[0])));
        case Fn::LTrim:
            return vb::Variant(vb::LTrim(vb::CStr(a[0])));
        case Fn::RTrim:
            return vb::Variant(vb::RTrim(vb::CStr(a[0])));
        case Fn::CStr:
            return vb::Variant(vb::CStr(a[0]));
        case Fn::CDbl:
            return vb::Variant(vb::CDbl(a[0]));
        case Fn::CLng:
            // The casts decide the kind of the resulting Variant, not just its range: int makes a
            // VB Long and short a VB Integer, and the kind takes part in later arithmetic.
            return vb::Variant(static_cast<int>(vb::CLng(a[0])));
        case Fn::CInt:
            return vb::Variant(static_cast<short>(vb::CInt(a[0])));
        case Fn::CCur:
            return vb::Variant(vb::CCur(a[0]));
        case Fn::CDate:
            return vb::Variant(vb::CDate(a[0]));
        case Fn::CBool:
            return vb::Variant(vb::CBool(a[0]));
        case Fn::IsNull:
            return vb::Variant(a[0].isNull());
        case Fn::IsEmpty:
            return vb::Variant(a[0].isEmpty());
        case Fn::IsNumeric:
            return vb::Variant(vb::IsNumeric(a[0]));
        case Fn::IIf:
            return vb::IIf(a[0], a[1], a[2]);
        case Fn::Abs:
            return vb::Abs(a[0]);
        case Fn::Int:
            return vb::Int(a[0]);
        case Fn::Fix:
            return vb::Fix(a[0]);
        case Fn::InStr:
            // With three arguments the first is the starting position, as in VB; with two, the
            // text to search comes first.
            if (a.size() == 3) return vb::Variant(vb::InStr(vb::CLng(a[0]), vb::CStr(a[1]), vb::CStr(a[2])));
            return vb::Variant(vb::InStr(vb::CStr(a[0]), vb::CStr(a[1])));
        case Fn::Replace: {
            // Replacing "aa" by "bbb" in "aaa": two overlapping finds are counted, so 3 + 2 * (3 -
            // 2) = 5 characters are checked, while the result "bbba" has 4. A replacement no
            // longer than what it replaces cannot make the text grow and needs no check.
            const QString texte = vb::CStr(a[0]), cherche = vb::CStr(a[1]), par = vb::CStr(a[2]);
            // The size of the result, at most (overlapping finds counted), before it is made.
            if (!cherche.isEmpty() && par.size() > cherche.size())
                verifieTexte(texte.size() + qint64(texte.count(cherche)) * (par.size() - cherche.size()));
            return vb::Variant(vb::Replace(texte, cherche, par));
        }
        case Fn::Space: {
            const int n = vb::CLng(a[0]);
            // The number comes from the script, so it is bounded before the string is made; a
            // negative one is refused as an incorrect call.
            if (n < 0 || n > LongueurMaxLigne * 8)
                vb::leveErreur(vb::ErrAppelIncorrect);
            return vb::Variant(vb::Space(n));
        }
        case Fn::Format:
            return vb::Variant(vb::Format(a[0], a.size() > 1 ? vb::CStr(a[1]) : QString()));
        case Fn::Val:
            return vb::Variant(vb::Val(vb::CStr(a[0])));
        case Fn::Str:
            return vb::Variant(vb::Str(a[0]));
        case Fn::Chr:
            return vb::Variant(vb::Chr(vb::CLng(a[0])));
        case Fn::Asc:
            return vb::Variant(vb::Asc(vb::CStr(a[0])));
        case Fn::Year:
            return vb::Variant(static_cast<short>(vb::decompose(vb::CDate(a[0])).annee)); // Integer, as VB
        case Fn::Month:
            return vb::Variant(static_cast<short>(vb::decompose(vb::CDate(a[0])).mois));
        case Fn::Day:
            return vb::Variant(static_cast<short>(vb::decompose(vb::CDate(a[0])).jour));
        case Fn::DateSerial:
            return vb::Variant(vb::DateSerial(vb::CLng(a[0]), vb::CLng(a[1]), vb::CLng(a[2])));
        case Fn::Date:
            return vb::Variant(vb::Date());
        case Fn::Now:
            return vb::Variant(vb::Now());
        case Fn::Round:
            if (a[0].isNull())
                return a[0];
            return vb::Round(a[0], a.size() > 1 ? vb::CLng(a[1]) : 0);
        case Fn::Arrondi:
            // The system's rounding: halves go up, not to even.
            if (a[0].isNull())
                return a[0];
            return vb::Variant(core::Arrondi(vb::CDbl(a[0]), a.size() > 1 ? vb::CLng(a[1]) : 0));
        case Fn::FormateValeur:
            // Joining with an empty Variant turns a Null format into an empty text, which CStr can
            // take; a text comes through unchanged.
            return print::FormateValeur(a[0], vb::CStr(a[1] & vb::Variant()));
        case Fn::DateSiecle:
            return core::DateSiecle(a[0]);
        case Fn::Variable: {
            Valeur* v = nullptr;
            // Reads a variable whose name is itself computed. An unknown name or a variable
            // holding a source gives Empty, without an error.
            if (chercheVariable(m_e, cleNom(vb::CStr(a[0])), v) && !v->source) return v->v;
            return {};
        }
        case Fn::Proprietaire: {
            // The form fixed for the edition comes first, then the owner of the job in progress.
            // With neither, the verb is refused with its name in the message.
            ProprietaireImpression* p = m_e.Forme ? m_e.Forme : etat().Travail.Proprietaire;
            const QString verbe = enMajuscules(vb::CStr(a[0]));
            if (!p)
                vb::leveErreur(VerbeRefuse, QStringLiteral("Verbe « %1 » refusé : l'édition n'a pas de fenêtre propriétaire").arg(verbe));
            // The first argument was the verb; what is left is what the owner receives, so its own
            // first argument is the second one written in the script.
            a.removeFirst();
            return p->Proprietaire(verbe, a);
        }
        case Fn::Moteur:
            // The engine's verb has the same name as the function, already in capitals, so a new
            // function of this sort needs a row in the table and a verb in the engine but no case
            // here.
            return m_e.moteur().Verbe(x.nom, a);
        default:
            break;
        }
        return {};
    }

    Sortie instruction(const Instr& in)
    {
        switch (in.type) {
        case Instr::Affecte: {
            std::shared_ptr<Source> s;
            // A variable holds either a source or a value: setting one clears the other. Sources
            // are tried first, then the growth in place, then the general way.
            if (valeurSource(*in.args[0], s)) {
                Valeur& v = variableNommee(m_e, in.nom, in.cache);
                v.source = std::move(s);
                v.v = vb::Variant();
            } else if (!ajouteEnPlace(in)) {
                vb::Variant valeur = evalue(*in.args[0]);
                // A large text may come from a field or a function and not have passed through a
                // concatenation, so it is checked again here against the total. The size matches
                // the threshold in verifieTexte, below which the total is not computed.
                if (valeur.isString() && valeur.texteBrut().size() >= 64 * 1024) {
                    Valeur* avant = nullptr;
                    const qint64 remplace
                        = chercheVariable(m_e, in.nom, in.cache, avant) && avant->v.isString()
                        ? avant->v.texteBrut().size()
                        : 0;
                    verifieTexte(valeur.texteBrut().size(), remplace);
                }
                // Looked up after the evaluation and not before: evaluating may create variables,
                // through an owner's or engine's verb, and a reference taken earlier could then
                // point to moved storage.
                Valeur& v = variableNommee(m_e, in.nom, in.cache);
                v.source.reset();
                v.v = std::move(valeur);
            }
            return Sortie::Non;
        }
        case Instr::Si:
            // The first condition that is true decides; those after it are not evaluated.
            for (const auto& [condition, corps] : in.branches)
                if (vb::Vrai(evalue(*condition)))
                    return bloc(corps);
            return in.avecSinon ? bloc(in.corps) : Sortie::Non;
        case Instr::PourChaque: {
            Source& s = source(in.nom, in.cache);
            // The walk restarts from the first row wherever the source stood, and ends with the
            // source past its last row unless the body leaves early. A LitSuivant in the body adds
            // to the one made by the loop, so a row is skipped.
            s.LitPremier();
            while (!s.FinSource()) {
                if (interrompu())
                    return Sortie::Script;
                const Sortie r = bloc(in.corps);
                if (r == Sortie::Boucle)
                    break;
                if (r != Sortie::Non)
                    return r;
                s.LitSuivant();
            }
            return Sortie::Non;
        }
        case Instr::Pour: {
            // The end and the step are evaluated once, before the first turn: changing in the body
            // a variable they were computed from does not alter the loop.
            const vb::Variant debut = evalue(*in.args[0]);
            const vb::Variant fin = evalue(*in.args[1]);
            const vb::Variant pas
                = in.args.size() > 2 ? evalue(*in.args[2]) : vb::Variant(static_cast<short>(1));
            // The sign of the step, tested once, chooses the comparison: going up the loop ends
            // above the end value, going down below it. A step of 0 counts as going up.
            const bool montant = vb::CDbl(pas) >= 0;
            variableNommee(m_e, in.nom, in.cache).v = debut;
            for (;;) {
                // The variable is read again at each turn, since the body may assign it, and it is
                // looked up by name since the body may have created others and moved it. It ends
                // beyond the bound: "Pour i = 1 A 3" runs for 1, 2 and 3 and leaves i at 4.
                const vb::Variant courant = variableNommee(m_e, in.nom, in.cache).v;
                if (montant ? courant > fin : courant < fin)
                    break;
                if (interrompu())
                    return Sortie::Script;
                const Sortie r = bloc(in.corps);
                if (r == Sortie::Pour)
                    break;
                if (r != Sortie::Non)
                    return r;
                Valeur& v = variableNommee(m_e, in.nom, in.cache);
                v.v = v.v + pas;
            }
            return Sortie::Non;
        }
        case Instr::TantQue:
            while (vb::Vrai(evalue(*in.args[0]))) {
                // Asked at each turn, so that a loop whose condition stays true can still be
                // stopped by the user. Stopping ends the whole script, not just the loop.
                if (interrompu())
                    return Sortie::Script;
                const Sortie r = bloc(in.corps);
                if (r == Sortie::TantQue)
                    break;
                if (r != Sortie::Non)
                    return r;
            }
            return Sortie::Non;
        case Instr::Appelle:
            return appelleProcedure(in.nom, in.args);
        case Instr::Imprime: {
            QList<vb::Variant> a;
            // No expression means that the list was written as text, and the arguments prepared by
            // the parser are reused. Otherwise the values are computed at each run, with 1 for the
            // option when it is absent, the same default as for the text form.
            if (in.args.empty()) {
                a = in.arguments;
            } else {
                a.append(evalue(*in.args[0]));
                a.append(in.args.size() > 1 ? evalue(*in.args[1]) : vb::Variant(static_cast<short>(1)));
            }
            return verbe(QStringLiteral("IMPRIMEBLOCS"), a);
        }
        case Instr::DefinitPage: {
            QList<vb::Variant> a
                = in.args.empty() ? in.arguments : QList<vb::Variant> { evalue(*in.args[0]) };
            return verbe(QStringLiteral("ENREGISTREDEFINITIONPAGE"), a);
        }
        case Instr::Verbe: {
            QList<vb::Variant> a;
            for (const auto& e : in.args)
                a.append(evalue(*e));
            return verbe(in.nom, a);
        }
        case Instr::Deplace: {
            Source& s = source(in.nom);
            if (in.texte == QLatin1String("LITSUIVANT"))
                s.LitSuivant();
            else if (in.texte == QLatin1String("LITPRECEDENT"))
                s.LitPrecedent();
            else if (in.texte == QLatin1String("LITPREMIER"))
                s.LitPremier();
            else
                s.LitDernier();
            return Sortie::Non;
        }
        case Instr::Sort:
            return in.sortie;
        case Instr::Declare:
            // cree hands back a variable that already exists in the scope, so a declaration met
            // again, in a loop for instance, keeps the value. Global makes the name in the globals
            // even from inside a procedure.
            for (const QString& nom : in.noms)
                cree(in.globale ? m_e.Globales : m_e.courante(), nom);
            return Sortie::Non;
        case Instr::Commande:
            evalue(*in.args[0]);
            // The call may have run a long verb of the owner, so an interruption is looked for at
            // once and not left to the next loop or verb.
            return interrompu() ? Sortie::Script : Sortie::Non;
        case Instr::Ecrit:
            // The written text gathers over the run, so a loop that writes without end is stopped
            // by its size. A Null is written as an empty line, thanks to the join with an empty
            // Variant.
            if (m_e.TexteEcrit.size() > TailleMaxScript)
                vb::leveErreur(vb::ErrMemoireInsuffisante, QStringLiteral("Texte écrit trop long"));
            m_e.TexteEcrit += vb::CStr(evalue(*in.args[0]) & vb::Variant()) + QStringLiteral("\r\n");
            return Sortie::Non;
        }
        return Sortie::Non;
    }

    Sortie verbe(const QString& nom, QList<vb::Variant>& args)
    {
        // Tested before, so that nothing more is printed once the user has stopped the job, and
        // after, because the interruption may have come while the verb was running.
        if (interrompu())
            return Sortie::Script;
        m_e.moteur().Verbe(nom, args);
        return interrompu() ? Sortie::Script : Sortie::Non;
    }

    // Every turn of a loop and every verb pass here. At most every IntervalleEvenements of the
    // script's time, the events waiting run, so that a window repaints and the print dialog's
    // "Interrompre" reaches the script, which stops at its next statement. The clock is read only
    // every few turns, so that a tight loop hardly pays for it.
    void laisseTournerEvenements()
    {
        constexpr int ToursEntreLectures = 64;
        constexpr qint64 IntervalleEvenements = 100; // ms
        // The first 63 calls return at once and the 64th merely starts the clock, so events run at
        // the 128th call at the soonest, and then if 100 ms have passed. A short script may finish
        // without running them.
        if (++m_tours < ToursEntreLectures)
            return;
        m_tours = 0;
        if (!m_horloge.isValid()) {
            m_horloge.start();
        } else if (m_horloge.elapsed() >= IntervalleEvenements) {
            core::ecran().DoEvents();
            // Restarted after the events have run, so that the time they took is not counted in
            // the next interval.
            m_horloge.start();
        }
    }

    const Programme& m_p;
    EtatScript& m_e;
    int m_tours = 0;
    QElapsedTimer m_horloge;
    // 0 until a block runs its first statement; the evaluation of a formula leaves it at 0, which
    // Execute reads as "no line to report".
    int m_ligne = 0;
};

} // namespace

vb::Variant Execute(const Programme& programme, EtatScript& etat)
{
    // One interpreter per run: the current line and the event clock start afresh, while the
    // variables live in the state and survive it. A formula returns its value, a script returns
    // Empty.
    Interprete i(programme, etat);
    try {
        if (programme.expression)
            return i.evalue(*programme.expression);
        i.bloc(programme.corps);
    } catch (const vb::Erreur& e) {
        // An error that already names its source keeps it, and one raised outside a statement has
        // no line to add; both go on as they are. The others are raised again with the line
        // number, as text, in the source field, for noteErreur to show.
        if (!e.source().isEmpty() || i.ligne() == 0)
            throw;
        throw vb::Erreur(e.numero(), e.description(), QString::number(i.ligne()));
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// Entry points

EtatScript& etatScript()
{
    return etat().Script;
}

EtatScript::EtatScript()
{
    // A new state may be built at the address of an old one. The address alone would then make an
    // old cache look valid, so both the birth and the end of a state change the generation.
    portees_changees();
}

EtatScript::~EtatScript()
{
    portees_changees();
}

MoteurScript& EtatScript::moteur()
{
    // An engine set by the caller takes precedence; otherwise the edition's own is made at the
    // first need and kept for the life of the state.
    if (Moteur)
        return *Moteur;
    if (!MoteurEdition)
        MoteurEdition = creeMoteurScriptEdition();
    return *MoteurEdition;
}

namespace {

// Records a compile or run error for the engine's message: number, text, line and its text.
void noteErreur(EtatScript& e, const vb::Erreur& err, const QString& texte)
{
    // After an error no procedure is running any more, so no local scope may remain to catch the
    // names looked up next.
    e.Locales.clear();
    portees_changees();
    e.ErreurNumero = err.numero();
    e.ErreurTexte = err.description();
    e.ErreurLigne = LigneErreur(err);
    e.ErreurLigneTexte.clear();
    // Lines are counted from 1, and 0 means that no line is known, in which case no line text is
    // recorded.
    if (e.ErreurLigne > 0) {
        // Pairs are reduced first, then lone carriage returns, so "a\r\nb\rc" gives three lines.
        // Without the first step each CR LF would count as two and the text shown would not be
        // that of the line in error.
        const QStringList lignes = QString(texte).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                       .replace(u'\r', u'\n')
                                       .split(u'\n');
        if (e.ErreurLigne <= lignes.size())
            e.ErreurLigneTexte = lignes[e.ErreurLigne - 1].trimmed();
    }
}

const QString TitreErreurScript = QStringLiteral("Script d'édition");

} // namespace

void InitScript(bool garder)
{
    EtatScript& e = etatScript();
    // With garder the globals, the written text and the reserved words stay as the previous run
    // left them; the locals and the last error are cleared in both cases. In analysis mode the
    // written text is kept even without garder.
    if (!garder) {
        e.MotsReserves.clear();
        for (auto it = fonctions().constBegin(); it != fonctions().constEnd(); ++it)
            e.MotsReserves.append(it.key());
        if (!etat().ModeAnalyse)
            e.TexteEcrit.clear();
        LibereVariablesGlobales();
    }
    e.Locales.clear();
    portees_changees();
    // The limits on the values' text, in units of 1,048,576 characters, from the program's INI.
    const auto limite = [](const QString& cle, qint64 defaut) {
        // A missing or unreadable entry converts to 0 and takes the default, as does a figure
        // above 4096. An entry of 16 gives 16 * 1024 * 1024 = 16,777,216 characters.
        const qint64 millions = core::LitIni(QStringLiteral("Editions"), cle).trimmed().toLongLong();
        return millions > 0 && millions <= 4096 ? millions * 1024 * 1024 : defaut;
    };
    if (!e.LimitesLues) {
        e.TexteMaxValeur = limite(QStringLiteral("TexteMaxValeurScript"), TexteMaxValeurDefaut);
        e.TexteMaxTotal = limite(QStringLiteral("TexteMaxScript"), TexteMaxTotalDefaut);
        // Remembered during a run of jobs only, so that the INI file is read once for the run;
        // outside one it is read again at each start. OublieScriptCompile clears the mark.
        e.LimitesLues = SerieEditionsEnCours();
    }
    e.ErreurNumero = 0;
    e.ErreurLigne = 0;
    e.ErreurTexte.clear();
    e.ErreurLigneTexte.clear();
}

vb::Variant EvalueScript(const QString& texte, bool expression)
{
    EtatScript& e = etatScript();
    std::shared_ptr<const Programme> p;
    try {
        // Compiled at each call, with nothing kept. On an error the number itself is returned as
        // the value and the details go into the state, without a message on screen.
        p = Compile(texte, expression);
        return Execute(*p, e);
    } catch (const vb::Erreur& err) {
        noteErreur(e, err, texte);
        return vb::Variant(err.numero());
    }
}

int LanceScriptEdition(const QString& texte, const QString& edition)
{
    EtatScript& e = etatScript();
    try {
        // The same text, printed again for another copy or another job, reuses its tree. The old
        // tree is dropped before compiling and the text is noted after, so a script that fails to
        // compile leaves nothing that could pass for its result.
        if (!e.ScriptCompile || e.TexteCompile != texte) {
            e.ScriptCompile.reset();
            e.ScriptCompile = Compile(texte);
            e.TexteCompile = texte;
        }
        Execute(*e.ScriptCompile, e);
        return 0;
    } catch (const vb::Erreur& err) {
        noteErreur(e, err, texte);
        core::MsgBoite(MessageErreur(e, edition), TitreErreurScript);
        // 0 is kept for success, so an error that carries the number 0 is returned as -1.
        return err.numero() != 0 ? err.numero() : -1;
    }
}

void OublieScriptCompile()
{
    EtatScript& e = etatScript();
    // Releases what was kept for a run of jobs: the tree, the limits and the company source. The
    // compiled formulas stay, with their right to report an error given back; OublieFormules is
    // what drops them.
    e.ScriptCompile.reset();
    e.TexteCompile.clear();
    e.LimitesLues = false;
    e.DefSteSerie.reset();
    OublieSignalements();
}

void OublieSignalements()
{
    for (FormuleCompilee& f : etatScript().Formules)
        f.signalee = false;
}

void OublieFormules()
{
    etatScript().Formules.clear();
}

vb::Variant EvalueFormule(const QString& formule, const QString& controle, const QString& edition)
{
    EtatScript& e = etatScript();
    // Keyed by the exact text of the formula. A formula that does not compile is kept as well,
    // with its error and no programme, so that it is not compiled again for each row printed.
    auto it = e.Formules.find(formule);
    if (it == e.Formules.end()) {
        FormuleCompilee f;
        try {
            f.programme = Compile(formule, true);
        } catch (const vb::Erreur& err) {
            f.erreur = err.numero();
            f.description = err.description();
        }
        it = e.Formules.insert(formule, f);
    }
    int numero = it->erreur;
    QString description = it->description;
    if (it->programme) {
        try {
            return Execute(*it->programme, e);
        } catch (const vb::Erreur& err) {
            numero = err.numero();
            description = err.description();
        }
    }
    // Said once per job and formula; the control prints empty.
    if (!it->signalee) {
        // Set before the message is shown, so that the same formula evaluated meanwhile does not
        // open a second one. The mark belongs to the formula: if two controls share a text, the
        // message names the first that failed.
        it->signalee = true;
        core::MsgBoite(QStringLiteral("!#Erreur %1 dans la formule du contrôle %2 de l'édition %3@%4@%5")
                           .arg(QString::number(numero), controle, edition, description, formule.trimmed()),
            TitreErreurScript);
    }
    return {};
}

void FixeScriptModele(const QString& texte)
{
    etatScript().ScriptModele = texte;
}

void EnregistreVerbe(const QString& nom, VerbeMoteur verbe)
{
    EtatScript& e = etatScript();
    // An empty function withdraws the verb. Names are stored in capitals, so the case used by the
    // caller does not matter.
    if (verbe)
        e.Verbes.insert(nom.toUpper(), std::move(verbe));
    else
        e.Verbes.remove(nom.toUpper());
}

QString MarqueurNbPages()
{
    // Framed by null characters, which ordinary text does not contain, so that the word NBPAGES
    // written by a user is not mistaken for the marker.
    return QString(QChar(0)) + QStringLiteral("NBPAGES") + QChar(0);
}

QString RemplaceNbPages(const QString& texte, int nombrePages)
{
    // A search for one character spares most texts the copy and the replacement. With 12 pages, a
    // text ending in the marker after "1 / " becomes "1 / 12".
    if (!texte.contains(QChar(0)))
        return texte;
    return QString(texte).replace(MarqueurNbPages(), QString::number(nombrePages));
}

bool NommeNbPages(const QString& texte)
{
    // Most texts do not hold the word at all: looked for plainly first.
    if (!texte.contains(QLatin1String("nbpages"), Qt::CaseInsensitive)) return false;
    // The name must stand alone, with or without brackets: "[NbPages]" and "=NbPages+1" match,
    // "NbPagesTotal" and "MaxNbPages" do not.
    static const QRegularExpression nom(QStringLiteral("(^|[^A-Za-z0-9_])\\[?NbPages\\]?($|[^A-Za-z0-9_])"),
        QRegularExpression::CaseInsensitiveOption);
    return nom.match(texte).hasMatch();
}

bool RejouePourNbPages(QChar sortie, bool modeleNommeNbPages)
{
    // Both conditions are needed: the model names the page count, and the output is one of those
    // listed. Apercu and Export are not among them.
    return modeleNommeNbPages
        && (sortie == print::sortie::Imprimante || sortie == print::sortie::Telecopie || sortie == print::sortie::Pdf
            || sortie == print::sortie::Mail || sortie == print::sortie::Rapide);
}

QString MessageErreur(const EtatScript& e, const QString& edition)
{
    // The values are given in a single call to arg, which fills the places in one pass: a "%1"
    // inside the error text or the script's line is then left alone and not filled by the next
    // value.
    return QStringLiteral("!#Erreur %1 dans le script de l'édition %2@%3@Ligne %4 : %5")
        .arg(QString::number(e.ErreurNumero), edition, e.ErreurTexte, QString::number(e.ErreurLigne), e.ErreurLigneTexte);
}

void InitVariablesSysteme(const TravailImpression& travail, int exemplaire)
{
    // The system's variables are set first and the job's own at the very end, so that a job
    // variable with the same name wins.
    AffecteVariable(QStringLiteral("TITRE EDITION"), vb::Variant(travail.Titre));
    AffecteVariable(QStringLiteral("PAGE"), vb::Variant(0));
    AffecteVariable(QStringLiteral("CLASSEMENT"), vb::Variant(QString()));
    AffecteVariable(QStringLiteral("FILTRE"), vb::Variant(QString()));
    AffecteVariable(QStringLiteral("DATE EDITION"),
        vb::Variant(vb::Format(vb::Variant(vb::Date()), QStringLiteral("dd/mm/yy"))));
    AffecteVariable(QStringLiteral("HEURE EDITION"),
        vb::Variant(vb::Format(vb::Variant(vb::Now()), QStringLiteral("hh:nn"))));
    // At least 1, so that a job without a number of copies does not show 0.
    AffecteVariable(QStringLiteral("NOMBRE EXEMPLAIRES"), vb::Variant(std::max(travail.Exemplaires, 1)));
    AffecteVariable(QStringLiteral("EXEMPLAIRE COURANT"), vb::Variant(exemplaire));
    AffecteVariable(QStringLiteral("COURS EURO/FRANC"), vb::Variant(core::TauxEuroDefaut()));
    // The number of pages is known when the pages are drawn; an export has none.
    const QChar genre = travail.ModeSortie.isEmpty() ? print::sortie::Apercu : travail.ModeSortie[0].toUpper();
    // What a script or control prints is the marker, which RemplaceNbPages exchanges for the count
    // later. An export gets an empty text, so that no marker ends up in its output.
    AffecteVariable(QStringLiteral("NBPAGES"),
        vb::Variant(genre == print::sortie::Export ? QString() : MarqueurNbPages()));
    // The company record, on its first row; read once for a run of jobs (SerieEditions).
    EtatScript& e = etatScript();
    std::shared_ptr<Source> defSte = e.DefSteSerie;
    if (!defSte) {
        defSte = e.moteur().OuvreTable(QStringLiteral("DefSte"));
        // Kept only while a run of jobs is in progress; otherwise the source is opened again for
        // the next job.
        if (SerieEditionsEnCours()) e.DefSteSerie = defSte;
    }
    if (defSte) {
        // Needed even for a source already open, because an earlier job of the run may have moved
        // it.
        defSte->LitPremier();
        AffecteSource(QStringLiteral("DEFSTE"), std::move(defSte));
    }
    for (const auto& [nom, valeur] : travail.Variables)
        AffecteVariable(nom, vb::Variant(valeur));
}

void AffecteVariable(const QString& nom, const vb::Variant& valeur)
{
    // Follows the rule of an assignment in a script: a variable found in the current scope or the
    // globals is changed, and a new one is made in the current scope. DefinitVariableEdition
    // differs in going straight to the globals.
    Valeur& v = variableNommee(etatScript(), cleNom(nom));
    v.source.reset();
    v.v = valeur;
}

void AffecteSource(const QString& nom, std::shared_ptr<Source> source)
{
    Valeur& v = variableNommee(etatScript(), cleNom(nom));
    v.source = std::move(source);
    v.v = vb::Variant();
}

bool ChercheVariable(const QString& nom, Valeur& valeur)
{
    Valeur* v = nullptr;
    if (!chercheVariable(etatScript(), cleNom(nom), v)) return false;
    // The caller receives a copy, which stays good when the scopes change, but a source inside it
    // is the same object, with the same position.
    valeur = *v;
    return true;
}

const Valeur* LecteurChamp::variable(const QString& cle)
{
    return variable(etatScript(), cle);
}

int LecteurChamp::lit(const QString& cle, const QString& champ, vb::Variant& valeur, std::shared_ptr<Source>& source)
{
    return lit(etatScript(), cle, champ, valeur, &source);
}

const Valeur* LecteurChamp::variable(EtatScript& e, const QString& cle)
{
    // Remembers the last variable asked for, for a control that asks for the same one on each row.
    // The sizes and then the addresses of the two keys are compared first, so that a caller
    // passing the same string again is spared the comparison of its characters.
    if (m_generation != generationPortees() || m_etat != &e || !m_variable || m_cle.size() != cle.size()
        || (m_cle.constData() != cle.constData() && m_cle != cle)) {
        // Cleared before the search, so that a name not found does not leave the previous variable
        // to be returned at the next call.
        m_variable = nullptr;
        if (!chercheVariable(e, cle, m_variable)) return nullptr;
        m_generation = generationPortees();
        m_etat = &e;
        m_cle = cle;
    }
    return m_variable;
}

// Returns 0 when the value was read, 1 when the name holds no source, 2 when the source has no
// such field and 3 when it stands before its first row or after its last. With an empty field name
// it merely finds the source and returns 0. The source may be null for callers that do not want
// it.
int LecteurChamp::lit(
    EtatScript& e, const QString& cle, const QString& champ, vb::Variant& valeur, std::shared_ptr<Source>* source)
{
    if (!variable(e, cle)) return 1;
    const std::shared_ptr<Source>& s = m_variable->source;
    if (!s) return 1;
    if (source) *source = s;
    if (champ.isEmpty()) return 0;
    if (s->FinSource() || s->DebutSource()) return 3;
    // The same source (its owner compared, so that a new one at the same address is not taken
    // for it) and the same name keep the position found.
    const bool memeSource = !m_source.owner_before(s) && !s.owner_before(m_source) && !m_source.expired();
    if (!memeSource || m_champ.size() != champ.size() || (m_champ.constData() != champ.constData() && m_champ != champ)) {
        m_source = s;
        m_champ = champ;
        // The search by name is made once for a source and a field; the following rows read by
        // position. If the position is negative or the read by position fails, the name is used,
        // and that decides whether the field exists.
        m_position = s->PositionChamp(champ);
    }
    if (m_position >= 0 && s->ChampA(m_position, valeur)) return 0;
    return s->Champ(champ, valeur) ? 0 : 2;
}

namespace {

int litPortee(const Portee& p, int position, QString& nom, Valeur& valeur)
{
    // Lets a caller list a scope by counting up from 0 until -1 comes back. The order is that of
    // creation, and the value is a copy.
    if (position < 0 || position >= p.noms.size())
        return -1;
    nom = p.noms[position];
    valeur = p.valeurs[position];
    return position;
}

} // namespace

int LitVariable(int position, QString& nom, Valeur& valeur)
{
    return litPortee(etatScript().Globales, position, nom, valeur);
}

int LitVariableLocale(int position, QString& nom, Valeur& valeur)
{
    return litPortee(etatScript().courante(), position, nom, valeur);
}

void LibereVariablesGlobales()
{
    // Replacing the scope also lets go of the sources its variables held, which close if nothing
    // else holds them.
    etatScript().Globales = Portee();
    // The nodes and readers may still point into the list just freed; this is what stops them from
    // using it.
    portees_changees();
}

vb::Variant ValeurChampSource(const QString& nomSource, const QString& champ)
{
    Valeur v;
    // Failures are given as plain numbers in the result: 1 when the name holds no source, 2 when
    // the field was not found.
    if (!ChercheVariable(nomSource, v) || !v.source) return vb::Variant(1);
    vb::Variant resultat;
    if (v.source->Champ(champ, resultat))
        return resultat;
    Valeur autre;
    // A second source, named like the first with "_" in front, completes it: a field missing from
    // CLIENT is looked for in _CLIENT, if that one is open.
    if (ChercheVariable(QStringLiteral("_") + nomSource, autre) && autre.source && autre.source->Champ(champ, resultat))
        return resultat;
    return vb::Variant(2);
}

void FixeFormeEdition(ProprietaireImpression* forme)
{
    // Just the pointer is kept, without ownership. Null sends the verbs of Proprietaire to the
    // owner of the current job.
    etatScript().Forme = forme;
}

void FixeSourcePrincipale(std::shared_ptr<Source> source)
{
    etatScript().SourcePrincipale = std::move(source);
}

void DefinitVariableEdition(const QString& nom, const vb::Variant& valeur)
{
    EtatScript& e = etatScript();
    // Made in the globals even while a procedure is running, so that a local of the same name is
    // not touched and the value outlives the call.
    Valeur& v = cree(e.Globales, cleNom(nom));
    v.source.reset();
    v.v = valeur;
}

void DefinitVariableScript(const QString& nom, const vb::Variant& valeur)
{
    DefinitVariableEdition(nom, valeur);
}

} // namespace print::script
