#pragma once
// The parsed form of a Jet statement, between the parser and the rewriter.

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace jetsql::ast {

struct Select;
struct Expr;
using ExprP = std::unique_ptr<Expr>;
using SelectP = std::unique_ptr<Select>;

struct Expr
{
    enum Genre {
        Nombre, // texte: the number in SQL form
        Texte, // texte: the value
        Date, // nombre: the date serial
        Nul,
        Colonne, // qualif.texte; qualif may be empty
        Etoile, // qualif.* or *
        Unaire, // op: "-", "+", "NOT"
        Binaire, // op: "+", "-", "*", "/", "\\", "MOD", "^", "&", "=", "<>", "<", ">", "<=", ">=",
                 //     "AND", "OR", "XOR", "EQV", "IMP"
        Entre, // args: value, low, high; non: NOT BETWEEN
        Dans, // args: value, items...; or sel; non: NOT IN
        Comme, // args: value, pattern; non: NOT LIKE
        EstNul, // args: value; non: IS NOT NULL
        Fonction, // texte: name as written; args
        SousRequete,
        Existe, // sel; non: NOT EXISTS
    };
    Genre genre = Nul;
    QString op;
    QString texte;
    QString qualif;
    double nombre = 0;
    bool non = false;
    bool entreCrochets = false; // a [bracketed] name: never a keyword, literal or function
    std::vector<ExprP> args;
    SelectP sel;
    int debut = 0, fin = 0; // in the statement text, for messages
    int hauteur = 1; // of the operator chain under it, bounded by the parser

    Expr() = default;
    Expr(const Expr&) = delete;
    Expr& operator=(const Expr&) = delete;
    // A chain of thousands of operators is freed without recursion.
    ~Expr()
    {
        std::vector<ExprP> pile;
        const auto detache = [&pile](Expr& e) {
            for (ExprP& a : e.args)
                if (a) pile.push_back(std::move(a));
            e.args.clear();
        };
        detache(*this);
        while (!pile.empty()) {
            ExprP e = std::move(pile.back());
            pile.pop_back();
            detache(*e);
        }
    }
};

struct Source
{
    enum Genre { Table, SousRequete, Jointure };
    Genre genre = Table;
    QString nom; // table or query name
    QString base; // [<file>].T or T IN '<file>'
    QString alias;
    SelectP sel;
    std::unique_ptr<Source> gauche, droite;
    QString jointure; // "INNER", "LEFT", "RIGHT"
    ExprP on;
};
using SourceP = std::unique_ptr<Source>;

struct Item
{
    ExprP e;
    QString alias;
};

struct Tri
{
    ExprP e;
    bool desc = false;
};

struct Core
{
    bool distinct = false;
    bool distinctRow = false;
    QString top; // the number as written
    bool pourcent = false;
    std::vector<Item> items;
    std::vector<SourceP> from;
    ExprP where;
    std::vector<ExprP> groupBy;
    ExprP having;
    QString into, intoBase;
};

struct Select
{
    std::vector<Core> cores;
    QStringList unions; // between cores: "UNION" or "UNION ALL"
    std::vector<Tri> orderBy;
};

struct Parametre
{
    QString nom;
    int type = 0;
};

struct Affectation
{
    ExprP cible; // a column
    ExprP valeur;
};

struct ChampCree
{
    QString nom;
    int type = 0;
    int taille = 0;
    bool requis = false;
    bool compteur = false;
    bool primaire = false, unique = false; // column constraints
    QString nomContrainte;
};

struct Contrainte
{
    QString nom;
    bool primaire = false, unique = false;
    QStringList champs;
    QList<bool> desc;
};

struct Instruction
{
    enum Genre { Select, Insert, Update, Delete, CreateTable, CreateIndex, DropTable, DropIndex, AlterTable };
    Genre genre = Select;
    std::vector<Parametre> parametres;
    SelectP select; // Select; Insert ... SELECT
    // Insert
    QString table, base;
    QStringList colonnes;
    std::vector<ExprP> valeurs;
    // Update, Delete
    std::vector<SourceP> sources;
    std::vector<Affectation> affectations;
    ExprP where;
    QString cibleSuppression; // DELETE T.* FROM ...
    // DDL
    std::vector<ChampCree> champs;
    std::vector<Contrainte> contraintes;
    QString index;
    bool indexUnique = false, indexPrimaire = false, ignoreNuls = false, interditNuls = false;
    QStringList champsSupprimes;
};

} // namespace jetsql::ast
