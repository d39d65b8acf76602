#pragma once
// The spreadsheet the exports write (Office Open XML, through libxlsxwriter): one sheet whose
// cells are set one by one. A text cell is never read as a formula ("=1+1", "+3", "@x" stay
// texts) and keeps its leading zeros ("00123"); a number is written as a number cell only when
// the caller asks for one.

#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <utility>

namespace print {

class Classeur
{
public:
    // A sheet holds at most this many rows and columns, and a cell this many characters.
    static constexpr int LignesMaximum = 1048576;
    static constexpr int ColonnesMaximum = 16384;
    static constexpr int LongueurTexteMaximum = 32767;

    // The sheet takes nomFeuille, made valid for a workbook (see NomFeuilleValide).
    explicit Classeur(const QString& nomFeuille = QString());

    // Rows and columns count from 1; a cell outside the sheet is ignored, an empty text leaves
    // the cell empty, a text longer than a cell holds is cut.
    void EcritTexte(int ligne, int colonne, const QString& texte);
    void EcritNombre(int ligne, int colonne, double nombre);

    // Writes the workbook at chemin (a Linux path), replacing the file; false with the reason
    // otherwise, and no file left behind.
    bool Enregistre(const QString& chemin, QString& erreur) const;

    // A sheet's name as a workbook accepts it: at most 31 characters, none of []:*?/\, not
    // empty ("Feuille1" then) and not starting or ending with an apostrophe.
    static QString NomFeuilleValide(const QString& nom);

private:
    struct Cellule
    {
        bool nombre = false;
        double valeur = 0;
        QString texte;
    };
    QString m_nomFeuille;
    std::map<std::pair<int, int>, Cellule> m_cellules;
};

// Writes the rows into one sheet of a new workbook at chemin (a Linux path), every cell a text;
// an empty text leaves its cell empty. False, with the reason in erreur, when it cannot be written.
bool EcritClasseur(const QString& chemin, const QList<QStringList>& lignes, QString& erreur);

} // namespace print
