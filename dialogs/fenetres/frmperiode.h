#pragma once
// The period pop-up "FrmPeriode", opened beside a pair of date fields (F4 on a registered pair,
// core/fenetres/periodes.h): "Calendrier" and the named periods of the pair's group. Enter or a
// double-click applies the period (its formula, dialogs/periodeformule.h) or opens the calendar;
// Insert, Delete, Ctrl+Up and Ctrl+Down (and the pop-up menu) add, delete and move periods, one
// being edited in "Définition du Filtre" (FrmPeriodeParam).

#include "core/fenetres/periodes.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace dialogs {

class FrmPeriode : public forms::Form
{
public:
    FrmPeriode();

    forms::ListBox lstParam { this, QStringLiteral("lstParam") };

    // Opens the pop-up for the pair of the registered field.
    void Affiche(const core::EnregistrementPeriode& champ);
    // 1 add, 2 modify, 3 delete, 4 up, 5 down, 6 calendar.
    void ExecuteActionPeriode(int action);
    // Applies the selected item (a period, or the calendar).
    void ChoisitPeriode();

protected:
    void Construit() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

private:
    void remplit();
    void place();
    void menu(int x, int y);
    void rendFocus();
    int ordreSelectionne() const;

    qorctl::StdSais* m_du = nullptr; // the start field of the pair (as registered)
    qorctl::StdSais* m_au = nullptr;
    core::ChampCodePeriode m_combo;
    forms::Form* m_proprietaire = nullptr;
    QString m_groupe;
};

class FrmPeriodeParam : public forms::Form
{
public:
    FrmPeriodeParam();

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    void setLocales(const QString& groupe, int ordre);
    // What the last closed window left: whether it saved, and the period saved.
    struct Issue
    {
        bool resultat = false;
        int ordre = 0;
        QString nom;
    };
    static Issue DerniereIssue();
    bool Result() const { return m_resultat; }
    int Ordre() const { return m_ordre; }
    void Bouton_Click(int Index);
    void Sortie();

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    QString m_groupe;
    int m_ordre = 0;
    bool m_resultat = false;
};

// Installs the pop-up as the period fields' (core::installeFenetrePeriode).
void installePeriodes();

} // namespace dialogs
