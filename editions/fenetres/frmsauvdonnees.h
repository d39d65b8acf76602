#pragma once
// FrmSauvDonnees, "Sauvegarde des Critères": the name under which a criteria window saves its
// selection, and whether the set in use takes the new name (2) or a new set is made (1); 0 when
// left. Enter in the field validates.

#include "editions/criteres.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

namespace editions {

class FrmSauvDonnees : public forms::Form
{
public:
    FrmSauvDonnees();

    forms::ControlArray<forms::Label> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<forms::TextBox> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    int BtValide() const { return m_btValide; }
    QString NomEdition() const { return m_nomEdition; }
    void NomEdition(const QString& v) { m_nomEdition = v; }
    void TypeEdition(const QString& v) { m_typeEdition = v; }
    void Bouton_Click(int Index);
    // The request the answer goes back to when the dialog unloads.
    void Demande(DemandeSauvegarde* d) { m_demande = d; }

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    int m_btValide = 0;
    QString m_nomEdition;
    QString m_typeEdition;
    DemandeSauvegarde* m_demande = nullptr;
};

} // namespace editions
