#pragma once
// A workbook written as an Office Open XML spreadsheet (.xlsx): one sheet whose cells are set
// one by one. A number is a number cell; anything else is a text cell, kept as written: a text
// that begins with "=", "+", "-" or "@" is never read as a formula, and "00123" keeps its zeros.

#include "platform/vb/variant.h"

#include <QMap>
#include <QString>

namespace lists {

class Classeur
{
public:
    explicit Classeur(const QString& nomFeuille = QStringLiteral("Liste"));

    // Row and column count from 1. A Null or Empty value leaves the cell empty.
    void Ecrit(int ligne, int colonne, const vb::Variant& valeur);
    vb::Variant Lit(int ligne, int colonne) const;

    // Writes the workbook (a Linux path), replacing the file; false with the reason otherwise.
    bool Enregistre(const QString& fichier, QString& erreur) const;

    // The sheet's XML, as written into the workbook.
    QByteArray XmlFeuille() const;
    // "A", "B", ..., "Z", "AA"...: the column's letters.
    static QString LettresColonne(int colonne);

private:
    QString m_nomFeuille;
    QMap<int, QMap<int, vb::Variant>> m_cellules;
};

} // namespace lists
