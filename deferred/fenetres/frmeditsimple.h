#pragma once
// FrmEditSimple: the print of the deferred entries waiting for integration, "Edition des saisies
// à valider", for the purchase and sales journals (TypeEdition 0, edition "EDITSIMP") or the
// treasury journals (1, "EDITSIMPT"): a period, journals, a filter, a parameter set and an output.

#include "deferred/edition.h"
#include "deferred/fenetres/dialogue.h"
#include "editions/criteres.h"
#include "editions/fenetres/criteresfenetre.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace deferred {

class FrmEditSimple : public DialogueDiffere
{
public:
    static constexpr int ChampDu = 0;
    static constexpr int ChampAu = 1;
    static constexpr int ChampPeriode = 2;
    static constexpr int ChampJournaux = 3;
    static constexpr int ChampSortie = 8;

    FrmEditSimple();

    forms::Frame SSPanel1 { this, QStringLiteral("SSPanel1") };
    qorctl::StdLabel StdLabel1 { this, QStringLiteral("StdLabel1") };
    forms::Frame SSPanel2 { this, QStringLiteral("SSPanel2") };
    qorctl::StdLabel StdLabel2 { this, QStringLiteral("StdLabel2") };
    forms::ControlArray<qorctl::StdLabel> Texte1 { this, QStringLiteral("Texte1") };
    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ListBox lstParam { this, QStringLiteral("lstParam") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // 0 purchases and sales, 1 treasury; set before the window loads.
    int TypeEdition = 0;
    // The criteria as the window holds them.
    CriteresEditionSimple criteres() const;
    // The edition's statement; nothing when the journals criterion is not valid.
    std::optional<QString> CreeRequete() const;
    void Bouton_Click(int Index) override;
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton) override;

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    bool toucheFenetre(int& KeyCode, int Shift) override;

private:
    void Saisie_Sortie(int Index);
    void imprime();
    editions::ParamEdition m_param;
    std::unique_ptr<editions::FenetreCriteresForm> m_criteres;
};

void enregistreFrmEditSimple();

} // namespace deferred
