#pragma once
// The spreadsheet the exports write (Office Open XML, through libxlsxwriter): one sheet whose
// cells are set one by one. A text cell is never read as a formula ("=1+1", "+3", "@x" stay
// texts) and keeps its leading zeros ("00123"); a number is written as a number cell only when
// the caller asks for one.

#include <QList>
#include <QString>
#include <QStringList>

#include <QByteArray>

#include <map>
#include <utility>

struct lxw_workbook;
struct lxw_worksheet;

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

// A workbook of one sheet written to its file as its rows come (the writer's constant memory
// mode), for exports of any length: only the row being written stays in memory. Rows come in
// increasing order; a cell of a row before the current one is ignored. Cells follow Classeur's
// rules, except that a text is held in its cell (an inline string) rather than in the workbook's
// table of shared texts. The sheet waits in a temporary file beside the destination (removed at
// once by the system) until Termine assembles the workbook.
class ClasseurEnFlux
{
public:
    ClasseurEnFlux(const QString& chemin, const QString& nomFeuille = QString());
    ~ClasseurEnFlux(); // not finished: no file is written
    ClasseurEnFlux(const ClasseurEnFlux&) = delete;
    ClasseurEnFlux& operator=(const ClasseurEnFlux&) = delete;

    void EcritTexte(int ligne, int colonne, const QString& texte);
    void EcritNombre(int ligne, int colonne, double nombre);
    // Writes the workbook at the path given (a Linux path); false with the reason otherwise,
    // and no file left behind.
    bool Termine(QString& erreur);

private:
    bool accepte(int ligne, int colonne);
    QString m_chemin;
    QByteArray m_dossier; // of the temporary file
    lxw_workbook* m_classeur = nullptr;
    lxw_worksheet* m_feuille = nullptr;
    int m_resultat = 0; // the writer's first error
    int m_ligne = 0; // the row being written
};

// Writes the rows into one sheet of a new workbook at chemin (a Linux path), every cell a text;
// an empty text leaves its cell empty. False, with the reason in erreur, when it cannot be written.
bool EcritClasseur(const QString& chemin, const QList<QStringList>& lignes, QString& erreur);

} // namespace print
