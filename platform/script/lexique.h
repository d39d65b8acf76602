#pragma once
// The core the program's two script languages share (the edition scripts and the trigger scripts):
// the preparation of a text into numbered lines and the lexer. A text is cut into lines (CR LF, LF
// or CR), its tabs widened, its lines ending in " _" joined to the next (the joined lines stay,
// empty, so that every line keeps its number), its comments ("'" and "Rem") removed; the lexer
// then cuts each line into tokens. Errors are vb::Erreur whose source is the line's number
// (LigneErreur reads it back).

#include "platform/vb/erreur.h"
#include "platform/vb/variant.h"

#include <QList>
#include <algorithm>
#include <memory>
#include <QString>

namespace vbscript {

// A line of a prepared text with its number in the original text.
struct LigneSource
{
    int numero = 0;
    QString texte;
};

// What a text may not exceed (it comes from files the user or a peer gives).
struct LimitesTexte
{
    qsizetype tailleMax = 1 << 20; // characters
    int longueurLigneMax = 8192; // characters of a line, its continuations joined
    int lignesMax = 0; // 0: no limit beyond the size
    int numeroErreur = 1001; // the error a malformed line raises
};

// Raises the error `numero` with `texte`, naming the line `ligne`.
[[noreturn]] void erreurLigne(int numero, const QString& texte, int ligne);
// The line an error raised by erreurLigne names, 0 when none.
int ligneErreur(const vb::Erreur& e);

QList<LigneSource> LignesPreparees(const QString& texte, const LimitesTexte& limites = {});

enum class TypeJeton { FinLigne, Nombre, Chaine, Date, Nom, NomCrochet, Symbole };

struct Jeton
{
    TypeJeton type = TypeJeton::FinLigne;
    QString texte; // a name as written, a symbol, a string's content
    QString cle; // names: the language's key (cleMot); symbols: the symbol
    vb::Variant valeur;
    int ligne = 0; // index in the prepared lines
    int debut = 0, fin = 0; // columns in the line
    bool colle = false; // no blank before
};

// The key a language gives a name (its keywords compare on it).
using CleMot = QString (*)(const QString&);

// The tokens of the prepared lines, each line ended by a FinLigne token. Numbers are VB's Integer,
// Long or Double; "&H" and "&O" as VB; "#m/d/y [h:n[:s]]#" a date; "[...]" a name.
QList<Jeton> decoupe(const QList<LigneSource>& lignes, CleMot cleMot, const LimitesTexte& limites = {});

// The reading of a token list both script parsers share: the current token, the ones after it, and
// errors naming the current line.
class LecteurJetons
{
public:
    LecteurJetons(const QList<LigneSource>& lignes, const QList<Jeton>& jetons)
        : m_lignes(lignes)
        , m_j(jetons)
    {
    }

protected:
    const Jeton& courant() const { return m_j[std::min<qsizetype>(m_i, m_j.size() - 1)]; }
    const Jeton& suivant(int n = 1) const { return m_j[std::min<qsizetype>(m_i + n, m_j.size() - 1)]; }
    int numero() const { return m_lignes[courant().ligne].numero; }
    [[noreturn]] void erreur(int n, const QString& texte) const { erreurLigne(n, texte, numero()); }
    bool estMot(const QString& cle, int n = 0) const
    {
        const Jeton& j = suivant(n);
        return j.type == TypeJeton::Nom && j.cle == cle;
    }
    bool estSymbole(const QString& s, int n = 0) const
    {
        const Jeton& j = suivant(n);
        return j.type == TypeJeton::Symbole && j.texte == s;
    }
    bool finInstruction() const { return courant().type == TypeJeton::FinLigne || estSymbole(QStringLiteral(":")); }
    // The symbol `s`, read; the error `numeroErreur` when it is not there.
    void symboleAttendu(const QString& s, int numeroErreur)
    {
        if (!estSymbole(s))
            erreur(numeroErreur, QStringLiteral("« %1 » attendu").arg(s));
        ++m_i;
    }
    // The end of the line, read; the error `numeroErreur` with `texte` when the line goes on.
    void finLigneAttendue(int numeroErreur, const QString& texte)
    {
        if (courant().type != TypeJeton::FinLigne)
            erreur(numeroErreur, texte);
        ++m_i;
    }
    // The name token in hand, read; the error `numeroErreur` when there is none.
    const Jeton& nomLu(int numeroErreur)
    {
        const Jeton& j = courant();
        if (j.type != TypeJeton::Nom && j.type != TypeJeton::NomCrochet)
            erreur(numeroErreur, QStringLiteral("Nom attendu"));
        ++m_i;
        return j;
    }
    // A number, string or date written in the text: read into `valeur`; false when the token in
    // hand is none.
    bool litterale(vb::Variant& valeur)
    {
        const Jeton& j = courant();
        if (j.type != TypeJeton::Nombre && j.type != TypeJeton::Chaine && j.type != TypeJeton::Date)
            return false;
        valeur = j.valeur;
        ++m_i;
        return true;
    }
    // A statement of the parser's tree, of that type, on the current line.
    template<class Instruction>
    std::unique_ptr<Instruction> nouvelleInstruction(typename Instruction::Type type) const
    {
        auto in = std::make_unique<Instruction>();
        in->type = type;
        in->ligne = numero();
        return in;
    }

    const QList<LigneSource>& m_lignes;
    const QList<Jeton>& m_j;
    qsizetype m_i = 0;
};

// The smallest of VB's Integer, Long or Double that holds n.
vb::Variant entierVB(qint64 n);

} // namespace vbscript
