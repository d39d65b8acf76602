#pragma once
// frmEdtRest, "Editions archivées": the archived editions of an edition library as a tree (one
// parent per parameter set, its editions under it), from which the user restores one on the
// screen or the careful printer, deletes archives, or switches to another library file.

#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace print {

class DemandeEditionArchivee;

class frmEdtRest : public forms::Form
{
public:
    frmEdtRest();

    forms::Panel PanFile { this, QStringLiteral("PanFile") };
    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    qorctl::StdSais CheminBase { this, QStringLiteral("CheminBase") };
    forms::Panel panListeParam { this, QStringLiteral("panListeParam") };
    forms::TreeView OutLine { this, QStringLiteral("OutLine") };
    forms::Panel panSortie { this, QStringLiteral("panSortie") };
    qorctl::StdSais saisSortie { this, QStringLiteral("saisSortie") };
    forms::Panel panExempl { this, QStringLiteral("panExempl") };
    qorctl::StdSais SaisDebEdt { this, QStringLiteral("SaisDebEdt") };
    qorctl::StdSais saisExempl { this, QStringLiteral("saisExempl") };
    forms::Panel panBoutons { this, QStringLiteral("panBoutons") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    forms::ImageList Images { this, QStringLiteral("Images") };

    // Shows the library of the request and waits until the window is hidden; the request then
    // holds the choice (and the library, which the user may have switched).
    bool SaisieEdition(DemandeEditionArchivee& demande);
    // The editions of one parameter set of the library, modal: "&Remplacer;F3" takes the chosen
    // archive out of the library (after the same question as a deletion), so that the set's
    // editions can be archived anew. True when at least one archive went.
    bool SupprimeParam(const QString& bibliotheque, int numeroParam);
    // Enables "&Valider" and "&Supprimer" when an edition is selected.
    void TestBoutons();
    // 1 leave, 2 restore the selected edition, 3 delete it (replace it, for one parameter set).
    void Bouton_Click(int Index);
    // The library shown: the file whose editions the tree lists.
    QString Bibliotheque() const { return m_bibliotheque; }
    // Opens another library: checked first, the current one stays when it is refused.
    bool ChangeBibliotheque(const QString& chemin);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyUp(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void remplitArbre();
    void activeNoeud(bool parEntree);
    void sortieChemin();
    void rechercheChemin();
    void termine();
    void imageDossier(forms::Node n);

    DemandeEditionArchivee* m_demande = nullptr;
    QString m_bibliotheque;
    bool m_valide = false;
    int m_numeroParam = 0; // the parameter set whose editions are shown; 0 for every set
    bool m_supprime = false;
    bool m_basSurDernier = false; // Down was pressed on the last item
    bool dernierNoeud() const;
};

// Registers the window with the screen (the request "frmEdtRest" of the library flow).
void enregistreFrmEdtRest();

} // namespace print
