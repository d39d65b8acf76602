#pragma once
// The import of a delimited entries or accounts file by a saved import parameter set,
// "FrmRecupAut" ("Importation Brouillard"), opened by the parameter window with the set's name.
// At its activation it looks in the company folder for the set's two files and offers to import
// them (the accounts file first); each file may also be picked with its browse button, and is
// refused when its name is not the set's. Each file is imported whole or not at all
// (exchange/delimite.h); the rejected lines go to Rejets.Dat of the company folder. An imported
// entries file becomes ".OLD"; the accounts file keeps its name. Opened by name with the set's
// name as its argument: session::OuvreFenetreParNom("FrmRecupAut", { nom }).

#include "exchange/delimite.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/dialogue.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

namespace exchange {

class FrmRecupAut : public forms::Form
{
public:
    static constexpr int ChampFichiers = 0;
    static constexpr int ChampComptes = 1;
    static constexpr int ChampRejets = 2;
    static constexpr int ChampEcritures = 3;
    static constexpr int ChampPlan = 4;
    static constexpr int ChampEcriture = 5;
    static constexpr int ChampDossier = 6;
    static constexpr int BoutonPlan = 2;
    static constexpr int BoutonEcriture = 3;

    FrmRecupAut();

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<forms::TextBox> Saisie { this, QStringLiteral("Saisie") };
    qorctl::StdLabel ErreurLab { this, QStringLiteral("ErreurLab") };
    forms::ProgressBar Progress { this, QStringLiteral("Progress") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    forms::CommonDialog CommonDialog { this, QStringLiteral("CommonDialog") };

    // The parameter set to import, before the window shows.
    void Param(const QString& nom) { m_param = nom; }
    const QString& Param() const { return m_param; }

    // Shows or hides the progress bar, the buttons and the window following it.
    void ArrangeForm(bool montre);
    // Clears the run: the files and the counters.
    void RazVarLoc();
    // The set's files found in the company folder fill their fields.
    void Teste_Rempli_Fic();
    // True when the entries (or accounts) file field names the set's file; else says so.
    bool TesteFichier(bool ecritures);
    long Compteur(int champ) const { return m_compteurs[champ]; }
    void Bouton_Click(int Index);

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
    void parcourt(bool ecritures);
    void valide();
    // One file after the question; true when it was imported.
    bool importe(bool ecritures);
    void montreDossier(const QString& dossier);
    void montreCompteurs(long comptes, long ecritures, long rejets);

    QString m_param;
    long m_compteurs[4] = { 0, 0, 0, 0 };
    bool m_detection = true, m_enCours = false, m_arret = false, m_boite = false;
};

void enregistreFrmRecupAut();

} // namespace exchange
