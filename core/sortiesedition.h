#pragma once
// Where an edition may go: the outputs the print dialogs offer and the company's black-and-white
// flag. The company's preferences rebuild them (session::MenuSortieEdition); the print dialogs
// and the print engine read them here, from the one owner of the process's state.

#include <QString>

namespace core {

// The captions of the outputs, before any company is open: every kind offered.
inline const QString ListeSortiesDefaut = QStringLiteral(
    "Edition &Dynamique;Ap&erçu avant impression;&Imprimante Soignée;Imprimante &Rapide;Archi&ve;&Télécopie;E-&mail#F");

struct SortiesEdition
{
    // Captions separated by ";", in the print engine's order of output kinds; one not offered
    // stays in its place, empty. Without the ending ";#F" once the preferences built it.
    QString ListeSorties = ListeSortiesDefaut;
    // Preference EDIT05: the company's editions print in black and white.
    bool Edit05 = false;
    // The fax feature is there.
    bool FaxActif = false;
};
SortiesEdition& sortiesEdition();

// The entry format of a print dialog's output field: the captions as a closed choice.
QString FormatSorties();

} // namespace core
