#pragma once
// The cells of one entry line held in a table, for the logic that reads and writes a grid line.

#include "entry/lignes.h"

#include <QHash>

class CellulesTable : public entry::CellulesLigne
{
public:
    vb::Variant cellule(const QString& identifiant) const override { return m_cellules.value(identifiant); }
    void fixe(const QString& identifiant, const vb::Variant& valeur) override { m_cellules[identifiant] = valeur; }

private:
    QHash<QString, vb::Variant> m_cellules;
};
