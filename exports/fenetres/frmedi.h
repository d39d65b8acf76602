#pragma once
// FrmEdi, "Export EDIFICAS": writes the EDIFICAS file of the open company, the entries of the
// journals (message "ENTREC") or the trial balance (message "BALANC"), to a file the user names
// (exports/edificas.h). It checks the selection and the name, offers to create a missing folder,
// asks before replacing a file, shows the progress and tells how many records it wrote. Opened
// from "&Utilitaires" > "E&xport" > "Export &EDIFICAS".

#include "exports/fenetres/fenetreexport.h"
#include "platform/forms/communs.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace exports {

class FrmEdi : public FenetreExport
{
public:
    static constexpr int ChampFichier = 0;
    static constexpr int ChampDu = 1;
    static constexpr int ChampAu = 2;
    static constexpr int ChampPeriode = 3;
    static constexpr int ChampComptes = 4;

    static constexpr int CocheEcritures = 0;
    static constexpr int CocheBalance = 1;
    static constexpr int CocheSimulation = 2;
    static constexpr int CocheBrouillard = 3;
    static constexpr int CocheValidees = 4;
    static constexpr int CocheReports = 5;
    static constexpr int CocheMouvementes = 6;
    static constexpr int CocheNonMouvementes = 7;
    static constexpr int CocheNonSoldes = 8;
    static constexpr int CocheSoldes = 9;

    FrmEdi();

    forms::ControlArray<qorctl::StdCarre> Cadre { this, QStringLiteral("Cadre") };
    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("saisie") };
    forms::ControlArray<qorctl::StdCoche> Coche { this, QStringLiteral("Coche") };
    forms::ControlArray<qorctl::StdBout> BoutonParcourir { this, QStringLiteral("BoutonParcourir") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // 0 closes the window, 1 runs the export.
    void Bouton_Click(int Index);
    // The checks before the export, with their messages; true when all pass.
    bool VerifieSaisie();

    bool Balance() const { return Coche(CocheBalance).Value() != 0; }

protected:
    qorctl::StdSais& champComptes() override { return Saisie(ChampComptes); }
    qorctl::StdSais& champFichier() override { return Saisie(ChampFichier); }
    void Construit() override;
    void Form_Load() override;

private:
    void Coche_Click(int Index);
    void Saisie_GotFocus(int Index);
    void Saisie_Recherche(int Index);
    void Saisie_KeyPress(int Index, int& KeyAscii);
    void Exporte();
    void ActiveCriteres();
    SelectionEcritures selectionEcritures() const;
    SelectionComptes selectionComptes() const;
};

// Registers "FrmEdi" with the shell's openers.
void enregistreFrmEdi();

} // namespace exports
