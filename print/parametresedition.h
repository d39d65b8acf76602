#pragma once
// What the print dialog decides: the entries of an edition's list of parameter sets (or, for the
// screen edition "D", of its saved contexts), and the workstation's defaults of an edition kept
// in the company's Ste.ini ("ParamDéfaut_", "SortieDéfaut_", "ChkOptDéfaut_" + the edition code,
// section "Poste : NN").

#include "platform/dao/dao.h"

#include <QList>
#include <QString>

namespace print {

struct EntreeParametrage
{
    QString texte; // " 3. Balance détaillée"
    int numero = 0;
};

// The entries of the edition for that output: with "D" the fixed " 0. <Nouveau contexte>" and
// the saved contexts of the screen edition, else the parameter sets of the edition database.
QList<EntreeParametrage> EntreesParametrage(const QString& edition, const QString& sortie);

// The defaults of an edition on this workstation.
int ParametrageDefautPoste(const QString& edition);
QString SortieDefautPoste(const QString& edition);
int OptionDefautPoste(const QString& edition);
void MemoriseDefautsPoste(const QString& edition, int numero, const QString& sortie);
void MemoriseOptionPoste(const QString& edition, int valeur);
// The same defaults kept in a list view's record (fields ParamNum and ModeSortie); a failure
// to write ModeSortie is passed over.
void MemoriseDefautsVue(dao::Recordset& vue, int numero, const QString& sortie);

} // namespace print
