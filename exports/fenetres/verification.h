#pragma once
// The checks both export windows make before writing a file: the states or accounts chosen, the
// file named and its name's rules, something to export, and the missing folder created on request.

#include <QString>

namespace forms {
class Control;
}

namespace exports {

struct SaisieExport
{
    bool balance = false;
    bool validees = false, brouillard = false, simulation = false;
    bool mouvementes = false, nonMouvementes = false, soldes = false, nonSoldes = false;
    QString chemin; // trimmed
};

// Each refusal is told under `titre`; where it is about the name, the focus goes back to the file
// field. True when all pass.
bool VerifieSaisieExport(const SaisieExport& s, const QString& titre, forms::Control& champFichier);

} // namespace exports
