#pragma once
// The rubric settings file ParamRub.Dat: per edition code, its name, a few layout flags, a
// default script and preview text, its table and its rubrics (the named values the window asking
// for the edition computes). Positions count from 1; integers are 2-byte little-endian, the
// detail position 4 bytes; texts are Windows-1252 bytes.
//
//   1-3000       the menu text (lines each followed by a tab)
//   3001-13000   the index: 44-byte records (code 10, name 30, detail position 4)
//   13001-       the detail records, one per edition, in the order of the index
//
// The file is compiled from a keyword text file (ConvertitRubriques, the window ConvRubr).

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace print {

inline constexpr int TailleMenuRubriques = 3000;
inline constexpr int DebutIndexRubriques = 3001;
inline constexpr int TailleIndexRubriques = 10000;
inline constexpr int DebutDetailRubriques = 13001;
inline constexpr int TailleEntreeIndex = 44;
inline constexpr int EditionsMaxRubriques = TailleIndexRubriques / TailleEntreeIndex; // 227
inline constexpr int RubriquesMaxEdition = 501;
inline constexpr int ChampsMaxLigneRubrique = 11;

struct RubriqueEdition
{
    QByteArray nom;
    int genre = 205; // always RUBR
    int numero = 0;
    QByteArray texte; // written empty
    char type = 'T'; // N numeric, D date, I picture, any other letter text
    QByteArray largeur; // "n.d"
    QByteArray masques; // a mask list separated by ";"
    QByteArray texte5; // the fifth field of the rubric line, as written
    QByteArray source; // the source table, optionally followed by ";" and more

    bool operator==(const RubriqueEdition&) const = default;
};

struct EditionRubriques
{
    QByteArray code;
    QByteArray nom;
    int ecran = 0; // -1: ECRAN began with V
    int limite = 99;
    int etiquettes = 0; // -1: ETIQ began with O
    int paysage = 0; // -1: PAYSAG began with O
    int exec = 0; // -1: EXEC began with M
    QByteArray script;
    QByteArray apercu;
    QByteArray table;
    QList<RubriqueEdition> rubriques;

    bool operator==(const EditionRubriques&) const = default;
};

// The file's name: the one set (trimmed), else "ParamRub.dat"; opened in the data folder.
QString FichierParamRub();
void FixeFichierParamRub(const QString& nom);

// The detail position of the edition of that code (compared on the index's 10 bytes, trimmed,
// without regard to case) and its name; 0 when the code is not in the index, which means the
// edition has no settings.
qint32 LitParamRub(const QString& code, QIODevice& fichier, QString& nom);
// Reads the detail record at that position; false when the record runs past the file's end or
// holds more rubrics than an edition may have.
bool LitDetailRubriques(QIODevice& fichier, qint32 position, EditionRubriques& edition);
// The settings of an edition from the file of the data folder; false when there are none.
bool ChargeRubriques(const QString& code, EditionRubriques& edition);

// One rubric line: "number:name:type:width:text:source:masks" (a field in double quotes may hold ":").
RubriqueEdition LitLigneRubrique(const QByteArray& ligne);

// The keyword file compiled into the bytes of a ParamRub.Dat. Each edition left out says why
// (a rubric numbered 0, an edition without a name) in avertissements, as (title, text); false,
// with the message, when the file cannot be compiled (too many editions, menu too long...).
struct ResultatConversion
{
    QByteArray fichier;
    QList<QPair<QString, QString>> avertissements;
    QString erreur;
    int editions = 0;
};
bool CompileRubriques(const QByteArray& motsCles, ResultatConversion& resultat);
// Compiles one file into the other (Linux paths), showing the warnings and the error as the
// window ConvRubr does; true when the result file was written.
bool ConvertitRubriques(const QString& fichierAscii, const QString& fichierResultat);

// The colours of the picture of ConvRubr: cell (i, j) of the 16 by 16 grid for the scroll
// value v, as red, green and blue.
void CouleurCelluleConversion(int i, int j, int v, int& rouge, int& vert, int& bleu);

} // namespace print
