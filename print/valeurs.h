#pragma once
// The values of the controls of the loaded model: a field of a data source of the edition
// script, a script variable, a rubric (a value the owner window computes on request), or the
// control itself (a label with bracketed names, a script expression); adjusted by the owner or
// converted when the control asks, formatted, and marked for the renderer (pictures, rich text,
// digits kept free at the right). A test print shows samples shaped by the rubric's width.

#include "platform/vb/variant.h"
#include "print/modele.h"
#include "print/paramrub.h"

#include <QString>
#include <memory>

namespace print {

struct Etat;

namespace script {
    class Source;
}

enum GenreElement : int {
    ElementAucun = 0,
    ElementLibelle = 204,
    ElementRubrique = 205,
    ElementFormule = 206,
    ElementChamp = 207,
};

// The value of a field read on a source that has no current record.
inline const QString ValeurSansEnregistrement = QStringLiteral("???");

// "[Table].[Champ]", "Table.Champ", "Champ", "[Champ]": the source and field parts (a blank or
// nothing after the first "." makes the whole text the field).
void DecoupeNomElement(const QString& nom, QString& source, QString& champ);

// The rubric of that name (without regard to case): its number, -1 when none.
int IndexRubrique(const QString& nom);
// Its position in the edition's rubric table, -1 when none.
int PositionRubrique(int numero);
// The sample a test print shows for a rubric: "< IMAGE >", the largest number of its width,
// today's date, or as many "X" as its width.
vb::Variant ValeurEchantillon(const RubriqueEdition& rubrique);
// The same for a field control in the designer's test print: 99999.99 under a number's format or
// a statistic, a run of "X" as wide as the control otherwise.
vb::Variant ValeurEchantillonChamp(const ControleModele& controle);

// The value of an element. genre and controle are in and out (ElementAucun and -1 when unknown);
// with formater, the value is formatted with format (which may come back changed) and marked.
void ValeurElement(const QString& nom, vb::Variant& valeur, int& genre, int& controle, bool formater,
    QString& format);
// The value of a control of the loaded model.
// A control with a statistic gives its statistic, unless sansStatistique.
vb::Variant ValeurControle(int controle, bool sansStatistique = false);
// The same on the engine's state in hand.
vb::Variant ValeurControle(Etat& etat, int controle, bool sansStatistique = false);
// The value a statistic counts: the control's value before any format.
vb::Variant ValeurControleBrute(int controle);
// The value as the owner window or the job's conversion rate adjusts it.
void ValeurProprietaire(int controle, int genre, std::shared_ptr<script::Source>& source, vb::Variant& valeur);
// The common answer of an owner to the codes 12 and 13 (a converted control, asked when the job
// carries no rate of its own): the amount in the other currency of the company's, euro or franc;
// Empty for what is not an amount, so that the value prints as it is.
vb::Variant MontantConverti(const vb::Variant& valeur);
// Presets the value of every rubric control of that number (and sub-index, unless -1); with the
// flag 1 the owner is asked again when it is printed.
void ForceValeurRubrique(int numero, const vb::Variant& valeur, int sousIndex = -1, int drapeau = 0);
// Empties the value cache (each copy starts without values).
void VideCacheValeurs();

} // namespace print
