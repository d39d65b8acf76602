#pragma once
// The auto-filters of a list: a row of choices under the column titles, each restricting its
// column to one value, to its ten most frequent values or to its ten largest ones. The
// conditions are kept per column, in the order they were set, and joined into the list's
// FiltreAuto; removing one column's condition never touches another's, whatever its values hold.

#include "platform/vb/variant.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace lists {

class Liste;

inline const QString AutoFiltreTous = QStringLiteral("Tous");
inline const QString AutoFiltrePlusFrequents = QStringLiteral("10 plus fréquents");
inline const QString AutoFiltrePlusGrands = QStringLiteral("10 plus grands");

class AutoFiltres
{
public:
    // The choices of a column: "Tous", "10 plus fréquents", "10 plus grands", then up to 100 of
    // the column's values among the rows the other auto-filters leave, shown in the column's
    // display format (their raw values in `valeurs`, one per value choice). A computed column
    // offers "Tous" alone.
    QStringList Choix(Liste& liste, int colonne, QList<vb::Variant>* valeurs = nullptr) const;
    // Restricts a column to a choice (`valeur`: the raw value of a value choice) and re-reads
    // the list; "Tous" removes the column's restriction.
    void Applique(Liste& liste, int colonne, const QString& choix, const vb::Variant& valeur = {});
    // Removes every auto-filter and re-reads the list.
    void Efface(Liste& liste);
    // The conditions follow their columns as the columns are edited: a column inserted at
    // `colonne`, a column removed (its condition goes with it and the list is read again), a
    // column moved from `de` to its new place `vers`.
    void InsereAutoFiltre(int colonne);
    void SupprimeAutoFiltre(Liste& liste, int colonne);
    void DeplaceAutoFiltre(int de, int vers);
    // The conditions joined with " AND ", in the order they were set.
    QString texte() const;
    // The choice shown for a column ("Tous" when none).
    QString choixColonne(int colonne) const;

private:
    struct Condition
    {
        int colonne;
        QString reference;
        QString condition;
        QString choix;
    };
    QString reference(Liste& liste, int colonne, int* type = nullptr) const;
    QString requeteValeurs(Liste& liste, const QString& reference, const QString& suite) const;
    QList<Condition> m_conditions;
    QString m_dernier; // the text last given to the list
};

} // namespace lists
