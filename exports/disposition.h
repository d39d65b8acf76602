#pragma once
// Fixed-position records declared once as tables: each field its position, its width and its
// kind (a literal, a left-aligned text, a right-aligned number or amount, blanks). A record is
// built by filling its value fields in order; the declaration is checked to tile its stated
// length, so a record can neither overlap nor leave a hole.

#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace exports {

enum class Genre {
    Litteral, // the text given, exactly as wide as the field
    Texte, // left-aligned, padded with blanks, cut to its first characters
    Nombre, // right-aligned, padded with blanks, cut to its last characters
    Montant, // right-aligned like a number; a text wider than the field is refused
    Blancs, // blanks only
};

struct Champ
{
    int position = 1; // from 1
    int largeur = 0;
    Genre genre = Genre::Blancs;
    QString litteral;
};

struct Disposition
{
    QString code; // the record code (its first five characters open the record)
    int longueur = 0;
    QList<Champ> champs;
};

// "" when the fields follow one another from position 1 to the length, their literals as wide as
// their fields and the first field the record code; else what is wrong.
QString DefautDisposition(const Disposition& d);

// An amount too wide for its field: the run stops rather than write a cut amount.
class MontantTropLong : public std::runtime_error
{
public:
    MontantTropLong(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The record's line: its value fields (texts, numbers, amounts) take `valeurs` in order, a missing
// value being empty. `objet` names what the record is about (an account, a journal) in the error
// of an amount too wide.
QString Ligne(const Disposition& d, const QStringList& valeurs, const QString& objet = QString());

// The number forms, with the convention's decimal separator: two decimals ("12,50", "0,00",
// "-12,50"); the plain form, shortest and without trailing zeros ("12,5", "12", "0").
QString DeuxDecimales(double valeur);
QString FormeSimple(double valeur);

} // namespace exports
