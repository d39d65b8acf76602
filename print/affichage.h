#pragma once
// Values as they are shown: the display format of a database field (its QORFormat, else the
// default of its type), the display text of a value, and the rows of a recordset in that form.

#include "core/tableaux.h"
#include "platform/dao/dao.h"
#include "platform/vb/variant.h"

#include <QString>

namespace print {

// The field's QORFormat, trimmed; when it has none: "{OUI/NON}" for a boolean, "#,0.00" for
// currency and real numbers, "dd/mm/yy" for a date, else "".
QString FormatChamp(const dao::Field& champ);
// The value through FormateValeur (unchanged when the format fails); a rich text comes back as
// its plain text.
vb::Variant ValeurAffichee(const vb::Variant& valeur, const QString& format);
// The rows of a recordset from its current record to its end, as RecordsetVersTableau gives
// them; in display form the titles are the fields' display names and every value its display
// text in the field's format.
core::TableauVariant RecordsetVersTableauAffiche(dao::Recordset& rs, bool titres, bool affiche = false);

} // namespace print
