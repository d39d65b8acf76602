#pragma once
// FrmSaisRech, "Recherche": the small child window in which the user types the value of a search
// of the entry window (a date range, a voucher label, a reference, an account, a line label, an
// amount with a tolerance and a direction) or of its go-to command (a voucher number or a
// reference). It searches nothing: it fills the DemandeRecherche it was given (entry/recherche.h)
// and unloads; the entry window builds the filter from the results.

#include "entry/recherche.h"
#include "lists/liste.h"
#include "platform/forms/communs.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace entry {

class FrmSaisRech : public forms::Form, public lists::ProprietaireListe
{
public:
    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonValider = 1;
    static constexpr int ChampSens = 2;

    FrmSaisRech();

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::Panel PanelBouton { this, QStringLiteral("PanelBouton") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // The search to fill; set before the window loads (its kind is TypeRech).
    void demande(DemandeRecherche* d) { m_demande = d; }
    int TypeRech() const { return m_demande ? m_demande->TypeRech : 0; }

    void Bouton_Click(int Index);
    // The account list "LPC": its chosen row goes into the last field.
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
    void prepare(const ModeleRecherche& m);
    void dimensionne(const ModeleRecherche& m);
    void piege(const QString& suffixe);

    DemandeRecherche* m_demande = nullptr;
    ModeleRecherche m_modele;
    int m_dernierChamp = -1;
};

// Registers the window the logic opens as "FrmSaisRech".
void enregistreFenetresRecherche();

} // namespace entry
