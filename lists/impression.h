#pragma once
// Printing a list: the model generated from the columns of the list's current view (a row of
// type "SYS_MODELE", numbered 1 to 99, made on the pattern of the template "SYS_MODELE" 0),
// handed to the print engine with the list as the source of its rows, and deleted again after
// a direct print. The owners' print buttons print the view's own model.

#include "print/impression.h"
#include "print/modele.h"

#include <QList>
#include <QString>

namespace lists {

class Liste;

// The script variable of the rows: the first three letters of each word of the main table's
// name, each with its first letter in upper case ("Plan comptable" gives "PlaCom").
QString NomVariableSource(const QString& table);
// The generated model's script.
QString ScriptModeleListe(const QString& variable);
// The factor that brings the columns (each its width, a frame, 4 and a separator) within 700;
// 1 when they fit. A separator below 0 counts 5.
double FacteurEchelle(const QList<int>& largeurs, int cadre, int separateur);
// The model of the list's current view: its name in the page top, a title and a value per column
// that has a width, side by side, scaled.
print::ModeleEdition ModeleListe(Liste& liste);

// Builds and stores the model of the list's current view under the edition type; its number, 0
// when nothing was stored. The view's record then names the type in ParamType.
int GenereModeleListe(Liste& liste, const QString& typeEdition, bool direct);
// Prints the current view of the list; direct: with a generated model, deleted afterwards.
void ImprimeListe(Liste& liste, print::TravailImpression& travail, bool direct = false);
// The pop-up menu's "Imprimer la liste" (or, with ecran, "Edition Dynamique").
void ImprimeListeCourante(Liste& liste, bool ecran = false);

} // namespace lists
