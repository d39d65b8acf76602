#pragma once
// The table and the filter of an export definition. The filter and sort, set in the editions' filter window ("Filtres et
// Tris..."): prepared for the definition's table, stored with the definition (its tags and its
// input values) and put back when the definition is loaded. The filter button of the window shows
// whether a condition is set (picture 19) or not (18).

#include "editions/criteres.h"
#include "editions/fenetres/criteresfenetre.h"
#include "platform/forms/fenetre.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <QString>
#include <memory>

namespace exports {

class FiltreDefinition
{
public:
    // Empties any filter and prepares the one of `table` for the window and its filter button.
    void prepare(forms::Form& fenetre, qorctl::StdBout& bouton, const QString& table);
    // Puts back the texts stored with a definition; the button's picture follows.
    void restaure(const QString& tags, const QString& valeurs);
    // The texts stored with a definition (Filtre, Tris).
    QString tags() const;
    QString valeurs();
    // Shows the filter window and waits until it is closed; the button's picture follows.
    void affiche();
    // Whether a condition is set.
    bool actif() const;
    // Forgets the filter and unloads its window.
    void vide();
    editions::ParamEdition& param() { return m_param; }

private:
    editions::ParamEdition m_param;
    std::unique_ptr<editions::FenetreCriteresForm> m_criteres;
    qorctl::StdBout* m_bouton = nullptr;
};

// F4 on a definition's table field: the company's tables in the table chooser, on the field's
// table; the table chosen comes back into the field in capitals.
void ChoisitTable(qorctl::StdSais& champ);
// Unloads the table chooser a window left open.
void FermeChoixTable();

} // namespace exports
