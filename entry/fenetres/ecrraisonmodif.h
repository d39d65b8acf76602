#pragma once
// EcrRaisonModif, "Modification d'écritures": asks why a voucher that another program of the
// range transferred is being changed. F4 in the reason field drops the history of reasons down;
// "&Fermer;Ech" (Escape, Enter or F2 in the field) hides the dialog so that its caller reads the
// reason, then unloads it; the reason goes to the head of the history at the unload.

#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace entry {

class DemandeRaison;

class EcrRaisonModif : public forms::Form
{
public:
    EcrRaisonModif();

    forms::Label Label1 { this, QStringLiteral("Label1") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // The request the reason goes back to, when it is closed or unloaded.
    void demande(DemandeRaison* d) { m_demande = d; }
    QString GetRaison() const;
    void Bouton_Click(int Index);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void Saisie_KeyDown(int Index, int& KeyCode, int Shift);
    void Saisie_Recherche(int Index);

    DemandeRaison* m_demande = nullptr;
};

// Registers the dialog the trail opens as "EcrRaisonModif".
void enregistreFenetresRaison();

} // namespace entry
