#pragma once
// Where an edition goes: the choice list of outputs offered by the company preferences, and the
// check of the parameter set chosen before an edition runs.

#include "core/sortiesedition.h"

#include <QList>
#include <optional>
#include <QString>

namespace session {

// The outputs the print dialogs offer, owned by the core services.
using EtatSortiesEdition = core::SortiesEdition;
using core::ListeSortiesDefaut;
EtatSortiesEdition& etatSortiesEdition();

// The choice list followed by ";#F" (the entry format of a choice field); also updates
// ListeSorties and the EDIT05 flag.
QString MenuSortieEdition(bool avecEcran = true, bool second = false, bool avecDynamique = false);

// An item of a window's list of parameter sets.
struct ElementParametrage
{
    QString texte;
    int numero = 0;
};
inline const QString NouveauContexte = QStringLiteral(" 0. <Nouveau contexte>");
// True when the selected set (-1: none) of the list exists for the edition code (or, with
// `autreDemande` true, for `autreCode`; with it false the set is not looked up). A refusal is
// shown under "Validation" and kept in core::messages().DernierMessage.
bool VerifParametrageEdition(const QString& code, const QList<ElementParametrage>& liste, int selection,
    std::optional<bool> autreDemande = std::nullopt, const QString& autreCode = QString());

} // namespace session
