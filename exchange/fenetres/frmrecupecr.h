#pragma once
// The import of the files other software leaves for the accounting, "FrmRecupEcr" ("Importation
// Brouillard"): the accounts, ECR, ASIW and BR files and the ECX files of the company folder and
// of Transfert\ATraiter\ listed in a grid with a tick picture each (the bold first line "Tout
// sélectionner" ticks or unticks them all), the ticked ones imported one after the other, and
// each imported file put aside (".OLD", or into Transfert\Traites\ for the ECR and ECX files
// under the history setting). An accounts file is put aside also when the user declines its
// import; an entries file the user stops ("Oui") keeps what was read, is put aside, and the run
// goes on; an entries file left on "&Quitter", a missing journal or an error stays where it was,
// under its name, and the run ends there. Option 121, held for this workstation while the window
// is open.

#include "exchange/recuperation.h"
#include "grid/evenements.h"
#include "grid/scroll.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <memory>

namespace grid {
class EcranForms;
}

namespace exchange {

class FrmRecupEcr : public forms::Form, public grid::EvenementsScroll
{
public:
    static constexpr int Option = 121;
    static constexpr int ChampFichiers = 0;
    static constexpr int ChampComptes = 1;
    static constexpr int ChampRejets = 2;
    static constexpr int ChampEcritures = 3;

    static const QString NomGrille;

    FrmRecupEcr();
    ~FrmRecupEcr() override;

    // Behind the list and behind the counters and buttons.
    forms::PictureBox PanelHaut { this, QStringLiteral("PanelHaut") };
    forms::PictureBox PanelBas { this, QStringLiteral("PanelBas") };
    qorctl::StdLabel Entete { this, QStringLiteral("Entete") };
    forms::PictureBox Picture1 { this, QStringLiteral("Picture1") };
    forms::PictureBox Ressource { this, QStringLiteral("Ressource") };
    qorctl::StdSais Saisie1 { this, QStringLiteral("Saisie1") };
    forms::VScrollBar VScroll1 { this, QStringLiteral("VScroll1") };
    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<forms::TextBox> Saisie { this, QStringLiteral("Saisie") };
    qorctl::StdLabel FicEnCours { this, QStringLiteral("FicEnCours") };
    forms::ProgressBar Progress { this, QStringLiteral("Progress") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // The files listed, in the order of the grid's lines 2 and after.
    const QList<FichierRecuperable>& Fichiers() const { return m_fichiers; }
    grid::Scroll* grille() const { return m_grille.get(); }
    // Ticks (or unticks) the list's line `ligne` (0 the first line, "Tout sélectionner", which
    // ticks every file) as the space bar or a click does.
    void Coche(int ligne);
    bool Cochee(int ligne) const;
    long Compteur(int champ) const { return m_compteurs[champ]; }

    void TientOption() { m_optionTenue = true; }
    // The older look of a box: a 6-pixel frame shaded from the darkened button face to the
    // lightened one, which becomes its back colour; kept drawn (AutoRedraw). Always true.
    bool DegradeXP_OLD(forms::PictureBox& controle);
    void Bouton_Click(int Index);

    // The grid's call-backs.
    bool DescriptionColonne(
        const QString& nomScroll, grid::Colonne& colonne, const QString& identifiant) override;
    void SetFormatLigne(const QString& nomScroll, double ligne) override;

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void initGrille();
    void peintPanneaux();
    void remplitListe();
    void montreFichiers();
    QList<int> coches() const;
    void lance();
    // One file; false when the run ends with it.
    bool importe(const FichierRecuperable& f, const QString& session);
    void montreCompteurs(long comptes, long ecritures, long rejets);
    void metDeCote(const FichierRecuperable& f, bool historique);

    std::unique_ptr<grid::EcranForms> m_ecran;
    std::unique_ptr<grid::Scroll> m_grille;
    QList<FichierRecuperable> m_fichiers;
    long m_compteurs[4] = { 0, 0, 0, 0 };
    bool m_listeRemplie = false, m_enCours = false, m_arret = false, m_optionTenue = false;
};

void enregistreFrmRecupEcr();

} // namespace exchange
