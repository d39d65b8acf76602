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
struct ColonneListe;

// The script variable of the rows: the first three letters of each word of the main table's
// name, each with its first letter in upper case ("Plan comptable" gives "PlaCom").
QString NomVariableSource(const QString& table);
// The generated model's script.
QString ScriptModeleListe(const QString& variable);
// The factor that brings the columns (each its width, a frame, 4 and a separator) within 700;
// 1 when they fit. A separator below 0 counts 5.
double FacteurEchelle(const QList<int>& largeurs, int cadre, int separateur);
// The zones of the template "SYS_MODELE" 0, named by their text: a column's frame, title and
// value, the separator after a column, and the right edge that closes the last frame.
inline const QString ZoneCadreColonne = QStringLiteral("SYS_CADRECOL");
inline const QString ZoneTitreColonne = QStringLiteral("SYS_TITRECOL");
inline const QString ZoneValeurColonne = QStringLiteral("SYS_VALEURCOL");
inline const QString ZoneSeparateurColonne = QStringLiteral("SYS_SEPARCOL");
inline const QString ZoneDroiteCadreColonne = QStringLiteral("SYS_DROITECADRECOL");

// Reads the template; false when it is missing (trouve false) or damaged (said).
bool LitGabaritListe(print::ModeleEdition& gabarit, bool* trouve = nullptr);
// The model of the list's current view on the template's pattern: its blocks, its other controls,
// the view's name in the page top, then for each column that has a width, side by side and
// scaled, a copy of each zone in the block where the template has it (frame width: the frame's
// pen; separator: its zone's width, 5 below 0); the right edge after the last column.
print::ModeleEdition ModeleListe(Liste& liste, const print::ModeleEdition& gabarit);
// The same for any columns (the screen edition's): `nomVue` in the page top, the values read from
// the script variable `variable`.
print::ModeleEdition ModeleColonnes(const QList<ColonneListe>& colonnes, const QString& nomVue,
    const QString& variable, const print::ModeleEdition& gabarit);
// The same with the template of the company's edition database.
print::ModeleEdition ModeleListe(Liste& liste);

// Builds and stores the model of the list's current view under the edition type; its number, 0
// when nothing was stored. The view's record then names the type in ParamType.
int GenereModeleListe(Liste& liste, const QString& typeEdition, bool direct);
// Prints the current view of the list; direct: with a generated model, deleted afterwards.
void ImprimeListe(Liste& liste, print::TravailImpression& travail, bool direct = false);
// The job of an owner's print button (a record class's, a display controller's): its list code
// as the edition type, the converted controls at the euro's rate, divided by it when the company
// keeps its books in francs.
print::TravailImpression TravailProprietaireListe(const QString& codeListe);
// The pop-up menu's "Imprimer la liste" (or, with ecran, "Edition Dynamique").
void ImprimeListeCourante(Liste& liste, bool ecran = false);

} // namespace lists
