#pragma once
// The roots of a collective account (Collectifs.Racines): groups ("regroupements"), one a line,
// each a sequence of roots preceded by a sign, "+" to include the accounts beginning with the
// root, "-" to exclude them; the first root of a group may go without its sign, and of several
// signs in a row the last counts. A root has 1 to 9 characters, the first two digits, the others
// digits or letters A to Z:
//
//     40-401        the class 40 without the accounts 401
//     411
//
// Every account is to be counted once: a root included must stand once among the roots that
// begin it, inclusions less exclusions, and an exclusion belongs to the root included before it.

#include <QString>
#include <QStringList>

namespace accounts {

constexpr int LongueurRacineMax = 9;

// The groups of a roots text: trimmed and upper-cased, one a non-blank line, in order.
QStringList DecoupeRacines(const QString& texte);

// The next root of a group from `position` (1-based; 0 counts as 1): the signs before it set
// `exclue`, the root runs to the next sign or the end, and `position` moves past it. A blank
// root means the group is finished.
QString LitRacine(const QString& groupe, int& position, bool& exclue);

// The syntax of every root (length, characters; a blank inside a line belongs to its root and is
// refused). Normalises `texte` (trimmed, upper case) and gives the refusal, empty when the text
// passes.
QString ControleRacines(QString& texte);

// The count of every root and the place of every exclusion. Empty `message` when the text passes;
// otherwise the refusal and its group (from 1).
struct RefusOccurrences
{
    QString message;
    int groupe = 0;
};
RefusOccurrences TestOccurrences(const QString& texte);
// The title of an occurrence refusal: "Erreur sur le  2° regroupement.".
QString TitreOccurrences(int groupe);

} // namespace accounts
