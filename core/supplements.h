#pragma once
// The supplementary fields a company adds to its accounts, journals and analytic posts: fields
// of the table carrying the property Supplement, shown on an extra tab of the record sheet as a
// caption (NomClair followed by ":") and an entry field set up from the field (FormatSaisie,
// Monetaire). What the tab shows and how values go to and from the record is decided here; the
// windows lay it out (core/fenetres/supplements.h).

#include "platform/dao/dao.h"
#include "platform/vb/variant.h"

#include <QList>
#include <QString>

namespace core {

struct RubriqueSupplementaire
{
    int champ = 0; // index of the field in the recordset
    QString libelle; // NomClair followed by ":"
    // 0 text, 1 number, 2 date, 3 choice; -1 for a type without entry (caption and tag only).
    int typeChamp = -1;
    QString format;
    // In twips; 0 leaves the field's width. A text field's width is further capped by the
    // windows to the tab control.
    int largeur = 0;
    bool texte = false;
    bool monetaire = false;
    // The entry field's tag: the field's index, followed by "//MS" for an amount.
    QString tag() const;
};

// The supplementary fields of the recordset, in its order; `largeurCaractere` is the width of
// one "0" in twips.
QList<RubriqueSupplementaire> DecritRubSup(const dao::Recordset& rs, int largeurCaractere);
// The indexes of the supplementary fields.
QList<int> ListeChampsSupplement(const dao::Recordset& rs);
// The field index a tag names (its leading number).
int ChampDuTag(const QString& tag);
// The value the entry field shows: a date as "dd/mm/yy", a text as it is, anything else as a
// number.
vb::Variant ValeurRubSup(const dao::Recordset& rs, int champ);
// The typed value into the field of the record being edited: a number, a date from its text, a
// text cut to 100 characters; other types are not written.
void EcritValeurRubSup(dao::Recordset& rs, int champ, const vb::Variant& saisie);
// The field is obligatory: its format carries the obligatory item "O" (a choice's captions
// never make it so).
bool RubSupObligatoire(int typeChamp, const QString& format);

// What the check needs of each entry field shown.
struct EtatRubSup
{
    QString libelle;
    bool visible = true;
    int typeChamp = 0;
    QString format;
    bool vide = false;
};
// True when every obligatory visible field is filled; else the box "Veuillez renseigner le
// champ A,le champ B." under "Mise à jour".
bool VerifRubSupObligatoires(const QList<EtatRubSup>& rubriques);

} // namespace core
