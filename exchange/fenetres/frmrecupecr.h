#pragma once
// The import of the files other software leaves for the accounting, "FrmRecupEcr" ("Importation
// Brouillard"): the accounts, ECR, ASIW and BR files and the ECX files of the company folder and
// of Transfert\ATraiter\ listed with a tick each (the first line "Tout sélectionner" ticks or
// unticks them all), the ticked ones imported one after the other, each whole or not at all, and
// each imported file put aside (".OLD", or into Transfert\Traites\ for the ECR and ECX files
// under the history setting). A file whose import stopped stays where it was, under its name,
// and the run ends there. Option 121, held for this workstation while the window is open.

#include "exchange/recuperation.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

namespace exchange {

class FrmRecupEcr : public forms::Form
{
public:
    static constexpr int Option = 121;
    static constexpr int ChampFichiers = 0;
    static constexpr int ChampComptes = 1;
    static constexpr int ChampRejets = 2;
    static constexpr int ChampEcritures = 3;

    FrmRecupEcr();

    qorctl::StdLabel Entete { this, QStringLiteral("Entete") };
    forms::ListBox Liste { this, QStringLiteral("Liste") };
    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<forms::TextBox> Saisie { this, QStringLiteral("Saisie") };
    qorctl::StdLabel FicEnCours { this, QStringLiteral("FicEnCours") };
    forms::ProgressBar Progress { this, QStringLiteral("Progress") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // The files listed, in the order of the list's lines 1 and after.
    const QList<FichierRecuperable>& Fichiers() const { return m_fichiers; }
    // Ticks (or unticks) line `ligne` as the space bar or a click does: line 0 all the files.
    void Coche(int ligne);
    bool Cochee(int ligne) const { return Liste.Selected(ligne); }
    long Compteur(int champ) const { return m_compteurs[champ]; }

    void TientOption() { m_optionTenue = true; }
    void Bouton_Click(int Index);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void remplitListe();
    void listeClic();
    void lance();
    // One file; false when the run ends with it.
    bool importe(const FichierRecuperable& f, const QString& session);
    void montreCompteurs(long comptes, long ecritures, long rejets);
    void metDeCote(const FichierRecuperable& f, bool historique);

    QList<FichierRecuperable> m_fichiers;
    long m_compteurs[4] = { 0, 0, 0, 0 };
    bool m_listeRemplie = false, m_enCours = false, m_arret = false, m_optionTenue = false;
    bool m_selectionTous = false;
};

void enregistreFrmRecupEcr();

} // namespace exchange
