#pragma once
// FrmFiches, "Fiche": the card of the records that have only a code and a label, the automatic
// labels ("LLIBAUTO") of ClsGroupe. The record class opens a new card for each display and
// drives it (accounts/fiche.h): the card shows the code and the label in the mode given, saves
// through the record class, moves to the previous or next code and offers the first free code
// (F11).

#include "accounts/fenetres/ficheformulaire.h"
#include "accounts/fiche.h"
#include "core/fenetres/outils.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace accounts {

class ClsGroupe;

class FrmFiches : public FicheFormulaire, public core::FichePrecedentSuivant
{
public:
    // The card's code and label fields.
    static constexpr int ChampCode = 0;
    static constexpr int ChampLibelle = 1;

    FrmFiches();

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdBout> Precsuiv { this, QStringLiteral("PrecSuiv") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Keeps the record object and its list code; false, as the card answers.
    bool SetCls(ClsGroupe* objet, const QString& codeListe);

    // The sheet as its record class sees it.
    bool IsLoad() const override { return m_charge; }
    void AfficheDonnees(int mode) override;

    void Bouton_Click(int Index);
    void PRECSUIV_CLICK(int Index) override;

protected:
    qorctl::StdSais& champCode() override { return Saisie(0); }
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    void saisieGotFocus(int Index);
    void saisieSortie(int Index);
    void codeChange();

    ClsGroupe* m_objet = nullptr;
    QString m_codeListe;
    int m_mode = ModeModification;
    bool m_charge = false;
    forms::Control* m_dernier = nullptr;
};

// Registers the card's opener ("FrmFiches") with the shell.
void enregistreFrmFiches();

} // namespace accounts
