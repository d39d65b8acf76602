#pragma once
// The formula language of the lines of automatic voucher models: its check and normal form (what
// the model window stores), and its elements, on which the entry window and the subscription
// generator each compute a line's amount in their own way.
//
// A formula holds numbers ("," or "." as separator), line references "#n" (n the line, one or two
// digits, always a line above), VAT groups "TVA(#a+#b...)" ("T(" is the short form typed and
// checked), the operators + - * /, parentheses, or the word SOLDE alone.

#include <QList>
#include <QString>
#include <QStringList>

namespace accounts {

// The application's settings of the language (one instance per process).
struct ReglagesFormules
{
    // The largest numeric constant a formula may hold; its message quotes it.
    double ValeurNumeriqueMax = 999999999999.0;
};
ReglagesFormules& reglagesFormules();
void reinitialiseReglagesFormules();

// The message of every syntax refusal.
QString MessageSyntaxeFormule();

// The check of a formula typed on model line `ligne` (1 to 99): true when acceptable. `formule`
// comes back normalised (stored form, "TVA(" restored), also when refused. The messages the
// user must see, in order, are appended to `messages` (the caller shows them under "Erreur de
// saisie"): one per refusal, two for a number above the maximum or a line out of reach. A formula
// longer than 30 characters in its short form ("T(") is refused and cut to those 30 characters.
bool VerifieFormule(QString& formule, int ligne, QStringList& messages);

// The recursive check and normaliser, on a text whose VAT groups are written "T(".
bool SyntaxeFormuleOk(QString& texte, int ligne, QStringList& messages);

// ---------------------------------------------------------------- elements

struct ElementFormule
{
    enum Genre {
        Nombre, // `texte` as written ("0,196", "12.5")
        Ligne, // `ligne`: the line referred to
        DebutTva, // "TVA(" or "T(": a VAT group, closed by the next Fermante
        Operateur, // `texte`: "+", "-", "*" or "/"
        Ouvrante,
        Fermante,
        Solde,
    };
    Genre genre;
    QString texte;
    int ligne = 0;
    bool operator==(const ElementFormule&) const = default;
};

// The elements of a checked formula, in order. A text the check would refuse gives what can be
// read of it; an unknown character ends the reading.
QList<ElementFormule> DecoupeFormule(const QString& formule);

// The lines a formula refers to, each once, in the order met.
QList<int> LignesReferencees(const QString& formule);

} // namespace accounts
