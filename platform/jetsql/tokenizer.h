#pragma once
// Splits Jet SQL into tokens. Literals and bracketed names are kept whole, so that no
// later step can mistake their content for SQL.

#include <QList>
#include <QString>

namespace jetsql {

enum class TypeJeton {
    Fin,
    Nom, // a plain name or a keyword: Compte, SELECT, Left$
    NomCrochet, // [a name with blanks]: texte is the name without brackets
    Texte, // 'text' or "text": texte is the value, quotes undoubled
    Nombre, // 12, 1.5, .5, 1E3, &H1F (texte: as written)
    Date, // #mm/dd/yyyy [hh:nn:ss]#: texte is what lies between the signs
    Symbole, // ( ) , . ; * + - / \ ^ & = <> < > <= >= !
};

struct Jeton
{
    TypeJeton type = TypeJeton::Fin;
    QString texte;
    int position = 0; // in the statement, for messages

    // A plain name equal to a keyword, without regard to case.
    bool estMot(QLatin1StringView mot) const
    {
        return type == TypeJeton::Nom && texte.compare(mot, Qt::CaseInsensitive) == 0;
    }
    bool estSymbole(QLatin1StringView s) const { return type == TypeJeton::Symbole && texte == s; }
};

// Raises vb::Erreur 3075 on an unterminated literal or name, or a character Jet does not
// read; `instruction` is named in the message.
QList<Jeton> decoupe(const QString& instruction);

} // namespace jetsql
