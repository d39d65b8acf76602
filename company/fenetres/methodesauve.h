#pragma once
// MethodeSauve, "Méthode de sauvegarde/restauration": creates, changes and deletes the backup
// methods of the data folder. A method copies the company folder into a folder (plainly or as a
// zip archive), or runs commands this workstation keeps for it. Typing or choosing a name loads
// that method; Valider stores it (an existing one after a question when changed), Supprimer
// deletes it.

#include "company/methodessauvegarde.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

namespace company {

class MethodeSauve : public forms::Form
{
public:
    MethodeSauve();

    forms::Label Texte2 { this, QStringLiteral("Texte2") };
    forms::ComboBox Nom { this, QStringLiteral("Nom") };
    forms::ControlArray<forms::OptionButton> SSOption { this, QStringLiteral("SSOption") };
    forms::Label Texte1 { this, QStringLiteral("Texte1") };
    forms::TextBox Saisie { this, QStringLiteral("Saisie") };
    forms::CommandButton Parcourir { this, QStringLiteral("Parcourir") };
    forms::CheckBox Compression { this, QStringLiteral("Compression") };
    forms::ControlArray<forms::Label> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<forms::TextBox> Text { this, QStringLiteral("Text") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    bool Modifie = false;

    void Bouton_Click(int Index);
    // Shows section Numero when its name is the text of `Nom`; ends with MajCompression.
    void LireMethode(int Numero);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    void EffaceMethode();
    void InitMethodes();
    void MajCompression();
    void ChargeDepuisNom();
    void ModeDossier(bool dossier);
    void SuitChangements();
    void RetientEntree();
    bool Verifie(const SaisieMethode& s);
    SaisieMethode saisie() const;
    void Valider();
    void Supprimer();

    QString m_cheminEntree;
    int m_compressionEntree = 0;
    bool m_dansChemin = false;
    bool m_dansCompression = false;
};

} // namespace company
