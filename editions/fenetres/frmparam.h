#pragma once
// frmParam, "Paramétrages des éditions" (menu option 106): the edition designer as far as it goes
// today. The editions of the rubric settings' menu on the left; the parameter sets of the chosen
// edition beside them, which the buttons create from the template "SYS_MODELE", copy, rename,
// delete, import from and export to their text source; the script of the chosen set in a text
// editor, checked by the interpreter before it is saved. Blocks and controls are not edited with
// the mouse yet: models come as sources (content/editions, docs/editions.md).

#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/dialogue.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

#include <QList>
#include <QString>

namespace session {
class BibliothequeParametrages;
}

namespace editions {

class frmParam : public forms::Form
{
public:
    frmParam();

    enum : int {
        BoutonFermer = 0,
        BoutonCreer = 1,
        BoutonCopier = 2,
        BoutonRenommer = 3,
        BoutonSupprimer = 4,
        BoutonImporter = 5,
        BoutonExporter = 6,
        BoutonVerifier = 7,
        BoutonEnregistrer = 8,
        BoutonEssai = 9,
    };

    forms::ControlArray<forms::Label> Texte { this, QStringLiteral("Texte") };
    forms::ListBox lstEdition { this, QStringLiteral("lstEdition") };
    forms::ListBox lstParam { this, QStringLiteral("lstParam") };
    forms::TextBox Saisie { this, QStringLiteral("Saisie") }; // "Nom du paramétrage", 50 characters
    forms::TextBox txtScript { this, QStringLiteral("txtScript") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    forms::CommonDialog Dialogue { this, QStringLiteral("Dialogue") };
    // The designer's icons, in the main window's panel (below).
    forms::Panel BarreOutils { this, QStringLiteral("BarreOutils") };
    forms::ControlArray<qorctl::StdBout> BoutonIco { this, QStringLiteral("BoutonIco") };

    // The panel of the main window's icon bar, given before the window loads (none: no icons).
    void BarreIcone(forms::Control* panneau) { m_barreIcone = panneau; }
    forms::Control* BarreIcone() const { return m_barreIcone; }
    // The command of each icon of BoutonIco (a button of Bouton; -1 for a separator).
    static const QList<int>& CommandesIcones();

    void Bouton_Click(int Index);
    // The edition chosen (its code) and the set chosen (its number, 0 when none).
    QString EditionCourante() const;
    int ParametrageCourant() const;
    // Shows the sets of the chosen edition, the one of that number chosen.
    void ChargeParametrages(int numero = 0);
    // Chooses the edition of that code; false when the menu does not have it.
    bool ChoisitEdition(const QString& code);
    // Where "&Essai;F4" prints the chosen set with sample values: the preview.
    QString SortieEssai = QStringLiteral("E");

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

private:
    void afficheParametrage();
    void construitBarre();
    void prepareDialogue(const session::BibliothequeParametrages& bibliotheque, bool exporter);
    void importe();
    void exporte();
    bool m_scriptModifie = false;
    forms::Control* m_barreIcone = nullptr;
};

// Opens the window through the chain, from the active window; the icon bar's panel, when given,
// becomes its BarreIcone.
void OuvreFrmParam(forms::Control* barreIcone = nullptr);
// Registers "frmParam" with the main menu (through editions::enregistreFenetres).
void enregistreConcepteur();

} // namespace editions
