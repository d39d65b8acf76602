#pragma once
// FrmSimubrou: the purge of the draft (TypeProv non-zero) or simulation (0) vouchers of one
// journal and period (TypeOpe 1), or their switch between draft and simulation (any other
// TypeOpe). The purge's options let lettered, pointed, scheduled and analytic entries go, each
// confirmed when asked. The year-end assistant opens it with the journal field in format "5;M"
// and the dates locked: they must then lie in fiscal year N+1.

#include "deferred/purge.h"
#include "deferred/fenetres/dialogue.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace deferred {

class FrmSimubrou : public DialogueDiffere
{
public:
    static constexpr int ChampJournal = 0;
    static constexpr int ChampDu = 1;
    static constexpr int ChampAu = 2;
    static constexpr int ChampPeriode = 3;

    FrmSimubrou();

    forms::Frame SSPanel2 { this, QStringLiteral("SSPanel2") };
    qorctl::StdLabel StdLabel2 { this, QStringLiteral("StdLabel2") };
    forms::Frame SSPanel1 { this, QStringLiteral("SSPanel1") };
    qorctl::StdLabel StdLabel1 { this, QStringLiteral("StdLabel1") };
    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdLabel> Texte1 { this, QStringLiteral("Texte1") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<forms::Label> Info { this, QStringLiteral("Info") };
    forms::ControlArray<qorctl::StdCoche> Coche { this, QStringLiteral("Coche") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Set before the window loads.
    int TypeOpe = 1;
    int TypeProv = 1;
    // The year-end assistant's opening: the journal and the dates of fiscal year N+1.
    void PrepareAssistant(const QString& journal);
    void Bouton_Click(int Index) override;
    FaceSimubrou face() const;

    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton) override;

protected:
    void Construit() override;
    void Form_Load() override;
    bool toucheFenetre(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

private:
    void Saisie_Sortie(int Index);
    void Saisie_GotFocus(int Index);
    void Saisie_Recherche(int Index);
    // The checks of the selection; false (told) when it is not complete or valid.
    bool controleSelection(bool message);
    bool assistant() const;
    // The name its place on the screen is kept under: the window's, its operation and its state.
    QString clePlace() const;
};

void enregistreFrmSimubrou();

} // namespace deferred
