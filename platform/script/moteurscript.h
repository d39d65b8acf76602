#pragma once
// The trigger script engine: a bounded subset of VBScript over VB's values (docs/trigger-script.md).
// A MoteurScript holds its global scope (variables, procedures, the objects it was given) until
// Reset; ExecuteStatement runs a text, Eval evaluates one expression. Errors land in Erreur()
// (number, description, 1-based line, that line's text) and the calls answer false. A script
// reaches nothing but the objects given to AddObject: it cannot create objects, run text it builds,
// nor reach files or programs. Every run is bounded in text, steps, clock, depth and memory.

#include "platform/vb/variant.h"

#include <QHash>
#include <QList>
#include <QString>
#include <atomic>
#include <memory>
#include <vector>

namespace vbscript {

class ObjetScript;
struct Tableau;

// A script's value: a VB value, an object (or Nothing), or an array. `manquant` marks an
// argument left out of a call ("f 1, , 3"), told apart from an Empty one.
struct Valeur
{
    vb::Variant v;
    std::shared_ptr<ObjetScript> objet;
    std::shared_ptr<Tableau> tableau;
    bool estObjet = false; // an object, or Nothing when objet is null
    bool manquant = false;

    Valeur() = default;
    Valeur(vb::Variant valeur)
        : v(std::move(valeur))
    {
    }
    static Valeur depuisObjet(std::shared_ptr<ObjetScript> o)
    {
        Valeur r;
        r.objet = std::move(o);
        r.estObjet = true;
        return r;
    }
};

// An array's elements, row-major over its dimensions (each 0 to its upper bound).
struct Tableau
{
    std::vector<int> bornes; // upper bounds
    std::vector<Valeur> elements;
    bool dynamique = false;
    std::atomic<qint64>* compteur = nullptr; // the engine's count of live elements
    ~Tableau();
};

// A C++ object a script reaches: its members by name without regard to case. `membre` arrives in
// upper case. A member the object lacks raises 438; a wrong count of arguments 450; a read-only
// property written 5 or 383. Arguments the object changes are given back to the script's variables
// that were passed (ByRef); a left-out argument has `manquant` set.
class ObjetScript
{
public:
    virtual ~ObjetScript();
    virtual QString Nom() const; // what TypeName answers
    // A method called or a property read.
    virtual Valeur Appelle(const QString& membre, QList<Valeur>& args);
    // A property written.
    virtual void Affecte(const QString& membre, QList<Valeur>& args, const Valeur& valeur);
    // Whether a bare name of the script is this object's member (for a global object).
    virtual bool APourMembre(const QString& membre) const;
    // The elements For Each walks; 438 when the object is no collection.
    virtual QList<Valeur> Elements();
};

// The error of the last run.
struct ErreurScript
{
    int Number = 0;
    QString Description;
    int Line = 0; // 1-based in the text given, 0 when none
    QString Source; // that line's text
    void Clear() { *this = {}; }
};

struct LimitesScript
{
    qsizetype texteMax = 1 << 20;
    int lignesMax = 100000;
    qint64 pasMax = 50000000; // statements and loop turns of a top-level run
    qint64 dureeMaxMs = 30000;
    int profondeurMax = 256; // procedure calls
    qsizetype chaineMax = 16 * 1024 * 1024; // characters of a string
    qint64 elementsTableauMax = 1000000; // of one array
    qint64 elementsTotalMax = 4000000; // of all the live arrays (about 256 MB)
};

// The engine's own error numbers, beside VB's and VBScript's.
inline constexpr int ErrSyntaxe = 1002;
inline constexpr int ErrIdentificateurAttendu = 1010;
inline constexpr int ErrEgalAttendu = 1011;
inline constexpr int ErrFinAttendue = 1014; // a block not closed
inline constexpr int ErrExpressionAttendue = 1023;
inline constexpr int ErrInstructionAttendue = 1024;
inline constexpr int ErrFinInstructionAttendue = 1025;
inline constexpr int ErrChaineNonFermee = 1033;
inline constexpr int ErrNomRedefini = 1041;
inline constexpr int ErrMotRefuse = 1052; // a word the engine refuses (CreateObject, Execute...)
inline constexpr int ErrVariableNonDefinie = 500;
inline constexpr int ErrAffectationIllegale = 501;
inline constexpr int ErrObjetRequis = 424;

struct Programme;
class Execution;

class MoteurScript
{
public:
    MoteurScript();
    ~MoteurScript();
    MoteurScript(const MoteurScript&) = delete;
    MoteurScript& operator=(const MoteurScript&) = delete;

    // Forgets the globals, procedures and objects; the limits stay.
    void Reset();
    // Gives the scripts an object by name; with global, its members are also bare names.
    void AddObject(const QString& nom, std::shared_ptr<ObjetScript> objet, bool global = false);
    // Compiles and runs; false with Erreur() set when the text is refused or its run fails.
    bool ExecuteStatement(const QString& texte);
    // Evaluates one expression; false with Erreur() set.
    bool Eval(const QString& texte, Valeur& resultat);
    const ErreurScript& Erreur() const { return m_erreur; }
    ErreurScript& Erreur() { return m_erreur; }

    LimitesScript& Limites() { return m_limites; }
    // A stop asked by the program (its closing): the runs end at their next step with error 18.
    void DemandeArret() { m_arret = true; }

    // Compiles without running (the checks of a trigger's text); raises vb::Erreur with the line.
    std::shared_ptr<const Programme> Compile(const QString& texte, bool expression = false) const;

private:
    friend class Execution;
    struct Globale
    {
        std::shared_ptr<Valeur> valeur;
        bool constante = false;
    };
    bool lance(const QString& texte, bool expression, Valeur* resultat);
    // The text compiled, or taken from the texts compiled lately under the same limits: a trigger's
    // action runs again and again. The tree is shared by its runs as it is by a recursion's calls.
    std::shared_ptr<Programme> programme(const QString& texte, bool expression);

    LimitesScript m_limites;
    ErreurScript m_erreur;
    QHash<QString, Globale> m_globales;
    QHash<QString, std::shared_ptr<const struct Procedure>> m_procedures;
    QHash<QString, std::shared_ptr<ObjetScript>> m_objets;
    QList<std::shared_ptr<ObjetScript>> m_objetsGlobaux;
    std::vector<std::shared_ptr<const Programme>> m_programmes; // kept while their procedures live
    struct Compilation
    {
        QString texte;
        bool expression = false;
        qsizetype texteMax = 0;
        int lignesMax = 0;
        std::shared_ptr<Programme> programme;
        quint64 usage = 0; // the last one, for dropping the least used
    };
    // Texts that compiled, kept across Reset (what they hold is their text's, not the run's).
    std::vector<Compilation> m_compilations;
    quint64 m_usages = 0;
    std::atomic<qint64> m_elementsTableaux { 0 };
    std::atomic<bool> m_arret { false };
    // The top-level run's budget, shared by the nested runs it waits on.
    int m_runs = 0;
    qint64 m_pas = 0;
    qint64 m_debutMs = 0;
    const char* m_basePile = nullptr;
    // Counts every change of a scope (a variable made, a call begun or ended, Reset), so that a
    // name found once is not looked up again until one.
    quint64 m_generation = 1;
};

} // namespace vbscript
