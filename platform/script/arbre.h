#pragma once
// The compiled form of a trigger script: expressions and statements, each statement with its line.

#include "platform/script/lexique.h"
#include "platform/script/moteurscript.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace vbscript {

enum class Op { Imp, Eqv, Xor, Ou, Et, Egal, Diff, Inf, Sup, InfEg, SupEg, Est, Concat, Plus, Moins, Mod, DivE, Mult, Div, Puiss };

struct Expr;
using ExprP = std::unique_ptr<Expr>;

struct Expr
{
    // Nom: a bare name; Appel: a name with arguments ("f(1)", or a call statement's); Membre: the
    // member `nom` of `objet`, with or without arguments.
    enum Type { Constante, Nom, Appel, Membre, Binaire, Negation, Non, Rien, Manquant } type = Constante;
    Op op = Op::Plus;
    vb::Variant valeur;
    QString nom; // upper case
    std::vector<ExprP> args;
    ExprP objet;
    bool parentheses = false; // written in parentheses: passed by value
    int hauteur = 1; // of the tree under it, bounded so that walking it cannot exhaust the stack
    // The variable a name was last found to be, valid while the engine's scopes have not changed
    // (its generation).
    mutable Valeur* cache = nullptr;
    mutable bool cacheConstante = false;
    mutable quint64 generationCache = 0;
};

struct Instr;
using Bloc = std::vector<std::unique_ptr<Instr>>;

struct Declaration
{
    QString nom;
    std::vector<ExprP> bornes; // an array's upper bounds
    bool tableau = false; // "a()" or "a(3)"
};

// A Case: its tests, each a value, a range "a To b" or "Is <op> value".
struct TestCas
{
    ExprP valeur, jusqua;
    bool est = false;
    Op op = Op::Egal;
};
struct Cas
{
    std::vector<TestCas> tests; // empty: Case Else
    Bloc corps;
};

enum class Sortie { Non, Do, For, Sub, Function };

struct Instr
{
    enum Type { Dim, ReDim, Const, Affecte, Set, Appel, Si, Selon, Pour, PourChaque, Faire, Sort, ReprendreSurErreur, ErreurZero } type = Appel;
    int ligne = 0;
    ExprP cible, valeur; // Affecte, Set; Pour: cible the counter; Selon: valeur the selector
    std::vector<ExprP> args; // Pour: start, end [, step]
    std::vector<Declaration> declarations; // Dim, ReDim, Const (valeur in bornes[0])
    bool preserve = false;
    std::vector<std::pair<ExprP, Bloc>> branches; // If ... ElseIf ...
    Bloc corps; // Else, loops
    std::vector<Cas> cas;
    // Do: the condition before or after the body, While or Until.
    bool conditionAvant = true;
    bool jusqua = false;
    Sortie sortie = Sortie::Non;
};

struct Procedure
{
    QString nom;
    QStringList parametres; // upper case
    std::vector<bool> parValeur;
    Bloc corps;
    bool fonction = false;
    int ligne = 0;
    std::shared_ptr<const QStringList> textes; // its script's lines
};

struct Programme
{
    std::shared_ptr<const QStringList> textes; // the original lines, for the error's source
    Bloc corps;
    std::vector<std::shared_ptr<Procedure>> procedures;
    bool optionExplicit = false;
    ExprP expression;
};

// Compiles a text; raises vb::Erreur naming its line (ligneErreur).
std::shared_ptr<Programme> compile(const QString& texte, bool expression, const LimitesScript& limites);

} // namespace vbscript
