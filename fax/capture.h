#pragma once
// The capture of faxes and the small services the fax windows share: the recipient of the next
// fax (FixeParamFax), the fax printer made ready around a fax job or batch, temporary fax files,
// the empty-table test, the next free code, and the openers of the fax mode window and of a list
// of Fax.MDB.

#include "platform/dao/dao.h"
#include "platform/vb/variant.h"

#include <QString>
#include <optional>

namespace print {
struct TravailImpression;
}

namespace fax {

// Records the next fax: the number keeps its digits only; date and time become the planned send
// moment (a time without a date gives " <time>", which the capture takes as now).
void FixeParamFax(const QString& numero, const QString& date, const QString& heure, const QString& nom,
    const QString& titre, const std::optional<QString>& idTiers = std::nullopt);
// The print job takes the recorded fax as its own: number, recipient, title, third party and the
// planned moment (whole in DateEnvoi).
void ReprendParamFax(print::TravailImpression& travail);
// A fax job of a batch (mailings, reminders): its own values recorded by FixeParamFax, without a
// window, then taken back by the job.
void FixeParamFaxDuTravail(print::TravailImpression& travail);

// The printer "Fax" made ready: mode 1 saves the print engine's printer and puts "Fax" in its
// place (its "Marges QOR" at least 2); false when "FIC\" cannot be written. Other modes empty the
// engine's printer and answer true in mode 2, false in mode 0. FinFax puts back what mode 1 saved.
bool PrepareImprimanteFax();
void FinFax();

// A new empty file "fax<hex>.TMP" made in the folder (the data folder when none; created when
// missing); its full name (Windows form), or nothing on failure.
std::optional<QString> FichierTemporaireFax(const QString& dossier = QString());

// True when the recordset has no row; with a title, says so to the user.
bool TableVide(dao::Recordset& rs, const QString& titre = QString());

// The code that follows `code` (the last row's value of the field when none): for a text field
// its trailing number plus one, kept at its width ("" when it has none, or when it would no
// longer fit, said to the user); for a number, plus one, or 0 when it outgrows `largeur` digits.
// An empty recordset starts at 1 ("0...01" over `largeur` characters for a text field).
vb::Variant PremierCodeDisponible(
    dao::Recordset& rs, const QString& champ, int largeur, const std::optional<vb::Variant>& code = std::nullopt);

// The fax mode window, as a child of the main window.
void OuvreChoixFax();
// The list window on a list of Fax.MDB ("ANNUAIRE": the directory); `vue` "Standard" gives it
// the buttons Fermer, Créer, Modifier and Suppr. The filter comes from the program only.
bool OuvreListeFax(const QString& code, const QString& proprietaire, const QString& vue,
    const QString& filtre = QString());

} // namespace fax
