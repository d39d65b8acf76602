#pragma once
// FrmRapportHTML, the HTML report window: a page of the program's reports (the reorganisation,
// the checks of the books) shown under its title, with an optional check box the caller reads
// back. "Veuillez patienter ..." shows while the file loads; a file that cannot be shown gives
// "Aperçu impossible : Fichier introuvable". Local pages only: links to other sites are not
// followed.

#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

#include <optional>

class QTextBrowser;

namespace editions {

class FrmRapportHTML : public forms::Form
{
public:
    FrmRapportHTML();

    forms::Label lblAttente { this, QStringLiteral("lblAttente") };
    qorctl::StdCoche chkCoche { this, QStringLiteral("chkCoche") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Checks the right of the option when given, shows the page as a child of the parent and
    // returns once the window is hidden: the check box's state when it was shown (checked true),
    // else true; false when the right is refused.
    bool Affiche(forms::Form* parent, const QString& titre, const QString& fichier,
        const std::optional<QString>& coche = std::nullopt, int tache = 0, long aide = 0);
    // Loads the page without waiting (what Affiche shows); false when it cannot be shown.
    bool Charge(const QString& fichier);
    QTextBrowser* navigateur() const { return m_navigateur; }
    // The text shown at the window's top ("" once the page is there).
    QString attente() const { return lblAttente.Caption(); }

    void Bouton_Click(int Index);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    QTextBrowser* m_navigateur = nullptr;
};

} // namespace editions
