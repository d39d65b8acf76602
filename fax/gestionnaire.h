#pragma once
// What the fax manager shows and changes, without its window: the lines of the waiting, sent and
// failed faxes, the computers whose waiting faxes this workstation lists, the purge of the
// journal and the correction of a failed fax's number.

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace fax {

// One line of a list of faxes.
struct LigneFax
{
    int idFax = 0;
    QString titre; // TitreFax as stored
    QString nomTiers;
};

// The computers whose waiting faxes this workstation sends, each between two "/": UTIL when the
// port is set ("//" when UTIL is empty, which no computer matches), else this computer alone.
QString ConcepteursListes();

// The rows of the table ("ListeFax", "Journal", "Archive", "Erreur") latest first; for the
// waiting list only those of the computers given ("/A//B/").
QList<LigneFax> LignesFax(const QString& table, const std::optional<QString>& concepteurs = std::nullopt);

// The text of a line: the title ("Pas de Titre" when empty) shortened to the width given (its
// last characters replaced by "..."), a tab and the third party's name ("Pas de nom" when empty).
// The waiting list cuts the title to 12 characters first.
QString TexteLigneFax(const LigneFax& ligne, const std::function<double(const QString&)>& largeur,
    double largeurMax, bool enAttente);

// Deletes the journal's cancelled sends ("ANNUL") or those sent more than that many days ago.
// False when the style means neither, or the deletion failed.
bool PurgeJournalFax(const QString& style);

// The number of a failed fax corrected before it is sent again; false when the row is gone.
bool ModifieNumeroFaxEnErreur(int idFax, const QString& numero);

} // namespace fax
