#pragma once
// The row-colour rules of a view as the window "Couleurs des lignes" edits them: five rows of
// field, operator, value and colour, the ten-colour palette, and the rules read back (a row
// counts when its field and its operator are set). The list compiles the rules against its
// recordset (PrepareCriteres) and colours the rows that match; they are stored with the view
// (SysVues.Couleurs, JoinReglesCouleur).

#include "lists/vues.h"
#include "platform/dao/dao.h"

#include <QList>
#include <QString>

namespace lists {

inline constexpr int ReglesCouleurMax = 5;
inline constexpr int CouleursPalette = 10;
// Colour numbers (red in the low byte): button face, grey, green, teal, blue, navy, magenta,
// purple, red, maroon.
inline constexpr long PaletteCouleurs[CouleursPalette]
    = { 12632256, 8421504, 32768, 8421376, 16711680, 8388608, 16711935, 8388736, 255, 128 };
// The palette cell of a colour; -1 when the palette does not have it.
int IndexPalette(long couleur);

struct LigneCouleur
{
    QString reference; // the field as the view's SELECT names it
    QString libelle; // its display name
    QString operateur;
    QString valeur;
    long couleur = 0;
    bool echantillon = false; // the sample shows "Texte"
};

class EditionCouleurs
{
public:
    // The list's database and main table, for the fields' display names.
    void Prepare(const dao::Database& db, const QString& table);
    // Fills the rows from the rules: a rule without a field is skipped, rules past the fifth too.
    void SetValeurs(const QList<RegleCouleur>& regles);
    // The rows whose field and operator are set, in row order.
    QList<RegleCouleur> GetValeurs() const;
    // Delete in a field box: the row is emptied and its colour back to black.
    void Efface(int ligne);
    void ChoisitChamp(int ligne, const QString& reference);
    void ChoisitCouleur(int ligne, int indexPalette);

    LigneCouleur lignes[ReglesCouleurMax];

private:
    dao::Database m_db;
    QString m_table;
};

} // namespace lists
