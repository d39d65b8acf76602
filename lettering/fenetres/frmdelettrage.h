#pragma once
// FrmDelettrage, "Délettrage": takes lettering codes off entry lines in bulk, for one account, a
// list or a criterion of accounts, over a period, for one code or every code
// (lettering/delettrage.h). Opened from the menu "&Lettrage" > "&Délettrage".

#include "lists/liste.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace lettering {

class FrmDelettrage : public forms::Form, public lists::ProprietaireListe
{
public:
    static constexpr int ChampCompte = 0;
    static constexpr int ChampDebut = 1;
    static constexpr int ChampFin = 2;
    static constexpr int ChampCodePeriode = 3;
    static constexpr int ChampCode = 4;
    static constexpr int CocheConfirmer = 6;

    FrmDelettrage();

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdCoche> Coche { this, QStringLiteral("Coche") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // 0 closes, 1 asks and unletters.
    void Bouton_Click(int Index);
    // The unlettering of the fields; the number of pairs taken off.
    int Delettre();
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton) override;

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void Saisie_GotFocus(int Index);
    void Saisie_Sortie(int Index);
    void Saisie_Recherche(int Index);
};

void enregistreFrmDelettrage();

} // namespace lettering
