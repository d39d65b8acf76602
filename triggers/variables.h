#pragma once
// The persistent variables of the triggers: named values kept per trigger id, in memory during an
// evaluation and from one start to the next in "dclvars.dat" of the data folder; their names, type
// words and text forms; the file read (bounded) and written.

#include "platform/vb/variant.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

namespace declencheurs {

// The number the triggers' own messages carry (the automation error base).
inline constexpr int ErrDeclencheur = -2147221504; // 0x80040000

// A text value kept at most this long; the file at most this big.
inline constexpr qsizetype LongueurMaxValeur = 65535;
inline constexpr qint64 TailleMaxFichierVariables = 4 * 1024 * 1024;

// An error collected instead of thrown: the console shows it, the start-up evaluation ignores it.
struct ErreurDeclencheur
{
    int numero = 0;
    QString description;
    bool presente() const { return numero != 0; }
};

// A trigger's variables in order, names as stored (normalised when a script sets them).
using ListeVariables = QList<std::pair<QString, vb::Variant>>;

struct GroupeVariables
{
    QString id;
    ListeVariables variables;
};

// The groups in the order they were first met; a trigger's variables are its first group's.
struct MagasinVariables
{
    QList<GroupeVariables> groupes;
    // The first group with that id, or nullptr.
    ListeVariables* variables(const QString& id);
};

// The name in capitals; raises ErrDeclencheur when it is empty or holds anything but A to Z, "_"
// and, after the first character, 0 to 9.
QString NormaliseNomVariable(const QString& nom);
// "null", "int", "dbl", "date", "bool" or "str".
QString TypeVariable(const vb::Variant& valeur);
// The text form of the file and the console ("1.5", "31/01/2008 09:30:00", "1"...).
QString ValeurTexte(const vb::Variant& valeur);
// A text of a type word back to a value. A text that does not convert sets `erreur` (13 with the
// message) and gives what was formed: Empty for "int", 0 for "dbl", the date formed for "date".
vb::Variant ConvertitValeur(const QString& type, const QString& texte, ErreurDeclencheur* erreur = nullptr);
// 1-based position of a name (compared exactly), -1 when absent.
int PositionVariable(const ListeVariables& liste, const QString& nom);

// The file read. `complete` is false when some of it could not be read (too big, not XML, another
// root, a group or variable missing an attribute, a value too long): what could be read is there,
// and the file must then not be written over from it.
struct LectureVariables
{
    MagasinVariables magasin;
    bool complete = true;
    QString probleme; // what went wrong first, for the journal
};
LectureVariables LitVariables(const QByteArray& octets);

// The file's bytes: no declaration, Windows-1252 (other characters as references), groups without
// variables left out.
QByteArray EcritVariables(const MagasinVariables& magasin);

} // namespace declencheurs
