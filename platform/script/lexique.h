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

// The smallest of VB's Integer, Long or Double that holds n.
vb::Variant entierVB(qint64 n);

} // namespace vbscript
