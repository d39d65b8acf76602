#pragma once
// The two languages that describe an entry field: the parameter string ("Param", such as
// "A9 Pad=D0 Car=M Fil=[A-Z][0-9] Sel=-1 Rch Obl=N Plg=[0-9][0-9]*") and the shorter input
// format of the forms and grid columns ("Format", such as "15.2;>0;B" or "JMA;F;R"), whose
// meaning depends on the field's kind (TypeChamp). Both are read into one description,
// ParametresSaisie, that the checks and the display work from.

#include <QString>
#include <QStringList>
#include <optional>

namespace saisie {

// TypeChamp: the kind of entry declared by a window or a grid column.
enum TypeChamp : int {
    TypeTexte = 0,
    TypeNombre = 1,
    TypeDate = 2,
    TypeChoix = 3,
    TypeCompte = 4,
    TypeHeure = 5,
    TypeDuree = 6,
};

enum class Genre { Texte, Nombre, Date, Choix };
// What a date field holds: a day ("dd/mm/yy"), a month ("mm/yy"), a time or a duration.
enum class GenreDate { JourMoisAnnee, MoisAnnee, HeureMinute, HeureMinuteSeconde, Duree };
// Defaut and Libre behave alike; Libre is the explicit "Car=m".
enum class Casse { Defaut, Libre, Majuscules };
enum class Cadrage { Defaut, Gauche, Droite, Centre };

struct ParametresSaisie
{
    Genre genre = Genre::Texte;
    // Text: at most this many characters (0: no limit).
    int longueur = 0;
    // Number: integer and decimal digits.
    int entiers = 14;
    int decimales = 0;
    GenreDate genreDate = GenreDate::JourMoisAnnee;
    // Choice: the captions in order, "&" before the accelerator; empty captions keep their place.
    QStringList choix;
    // "#F" closing a choice list.
    bool choixFerme = false;

    Casse casse = Casse::Defaut;
    // "Car=*": each character shows as "*" (passwords).
    bool masque = false;
    // "Pad=D0": completed on the right (D) or left (G) with padCaractere up to longueur.
    bool complete = false;
    bool completeADroite = true;
    QChar padCaractere = u'0';
    // "Fil=": the allowed characters, as bracketed ranges and plain characters; empty: any.
    QString filtre;
    // "Plg=" of a text: the pattern (VB's Like) the whole text must match.
    QString motif;
    // "Plg=" of a number, or the ">" and "<" items of a format.
    std::optional<double> minimum;
    std::optional<double> maximum;
    // "Obl=N" / "Obl=O" / "Obl"; unset: mandatory for dates and times only (an account
    // format without "F" sets it).
    std::optional<bool> obligatoire;
    // "Sel=-1": the whole text is selected when the field is entered.
    bool selectionne = false;
    // "Rch", "RCH" or "RCH=<kind>": the field has a search key (F4) and a search button.
    bool recherche = false;
    QString genreRecherche;
    // "AFF=0:<text>": how a zero shows (usually empty).
    bool zeroRemplace = false;
    QString texteZero;
    // "Mil=N": a number without thousands separator.
    bool sansMilliers = false;
    Cadrage cadrage = Cadrage::Defaut;
    bool code = false; // "@CODE"
    bool filtreMulti = false; // "@FILTRE": a selection criterion (several values, ranges)
    bool aujourdhui = false; // "Auj": an empty date field proposes today
    // Account field (TypeChamp 4): the roots an account must begin with; none: any.
    QStringList racines;

    bool estObligatoire() const;
};

// Reads a parameter string. Keywords are read without regard to case, except the value of
// "Car=" ("M" upper case, "m" free). Unknown words are ignored.
ParametresSaisie lisParam(const QString& param);

// Reads an input format for a field of the given kind. A tab separates a format from a
// parameter string ("MA;R\tD MA RCH"); the parameter string then completes the format.
ParametresSaisie lisFormat(int typeChamp, const QString& format);

// What the control works from: the format read for the kind, then the parameter string
// (when not empty) describing the field in full; the account roots of the format stay.
ParametresSaisie combine(int typeChamp, const QString& format, const QString& param);

// The parameter string equivalent to a format ("5;M;B" of a number gives "N5.0 AFF=0: Mil=N").
QString versParam(const ParametresSaisie& p);

} // namespace saisie
