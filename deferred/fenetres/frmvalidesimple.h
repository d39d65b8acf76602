#pragma once
// FrmValideSimple: the integration of the deferred entries into vouchers ("Intégration des
// écritures différées", TypeEdition 0) or their deletion ("Suppression des écritures
// différées", 1), for the journals of one criterion. During a run the window shows its progress
// and the vouchers, lines and totals created, and "&Quitter" asks whether to stop between two
// vouchers.

#include "deferred/integration.h"
#include "deferred/fenetres/dialogue.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace deferred {

class FrmValideSimple : public DialogueDiffere, public SuiviIntegration
{
public:
    FrmValideSimple();

    forms::Frame SSPanel1 { this, QStringLiteral("SSPanel1") };
    qorctl::StdLabel StdLabel1 { this, QStringLiteral("StdLabel1") };
    forms::Frame SSPanel2 { this, QStringLiteral("SSPanel2") };
    qorctl::StdLabel StdLabel2 { this, QStringLiteral("StdLabel2") };
    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdSais> Texte1 { this, QStringLiteral("Texte1") };
    forms::ProgressBar Progress { this, QStringLiteral("Progress") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // 0 integration, 1 deletion; set before the window loads.
    int TypeEdition = 0;
    void Bouton_Click(int Index) override;
    bool enCours() const { return m_enCours; }

    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton) override;
    void progression(int faites, int total) override;
    bool arretDemande() override;

protected:
    void Construit() override;
    void Form_Load() override;
    bool toucheFenetre(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

private:
    void Saisie_Sortie(int Index);
    void ArrangeForm(bool progression);
    void montre(const BilanIntegration& b);
    bool m_enCours = false;
    bool m_arret = false;
    int m_hauteurBarre = 300;
};

void enregistreFrmValideSimple();

} // namespace deferred
