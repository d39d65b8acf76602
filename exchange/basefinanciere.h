#pragma once
// The database of the separate financial module, `Finance.mdb`, whose due dates (ECHEANCE) and
// payments (REGLEMENT) an export writes into the ECX file while the company is linked to the
// module. The module keeps it in the folder of its linked file, under the data folder that its
// own "Projet.ini" names.

#include "platform/dao/dao.h"

#include <QString>

namespace exchange {

// The full name of the linked file's `Finance.mdb`: the link object gives the module's program
// folder (`RepertExe`) and the linked file's code (`Dossier`); the module's data folder is the
// key `UNC` of the section `Chemin` of its "Projet.ini" (the key `Nom` when that folder does not
// exist), the file's folder is that folder and the code. "" without a link object, with an empty
// folder or code, a code that is not a plain folder name, or when the file's folder does not exist.
QString CheminBaseFinanciere();

// That database opened read-only while the company is linked to the module
// (company::etatFinancier().LienFinancierDefini); Nothing without a link, without the file, or
// when it cannot be opened.
dao::Database OuvreBaseFinanciere();

} // namespace exchange
