#pragma once
// The rights window "Gestion des droits": either one company password ("Droits sélectifs" N),
// or users each with a name, a password and the tree of the options granted to him (O). The
// tree shows the catalogue of SysGroupe: a leaf is granted ("feuille") or not ("nonselec"),
// Enter, Space or a double click switch it, Ctrl-click on a branch refuses every leaf below it
// and Shift-click grants them. What the window decides is GestionDroits's and ArbreDroits's.

#include "platform/dao/dao.h"
#include "platform/forms/communs.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"
#include "session/arbredroits.h"
#include "session/utilisateurs.h"

#include <memory>

namespace shell {

// The menu command: option 1 checked and registered, then the window through the chain; the
// window releases the option when it closes.
void OuvreGestionDroits();

class frmDroitsEss : public forms::Form
{
public:
    frmDroitsEss();

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::TreeView TreeView1 { this, QStringLiteral("TreeView1") };
    forms::ImageList ImageList1 { this, QStringLiteral("ImageList1") };
    qorctl::StdBout btImg { this, QStringLiteral("btImg") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // 0 leaves, 1 saves, 2 copies the rights to another user, 3 deletes the user.
    void Bouton_Click(int Index);
    // The remembered user of this workstation becomes "0".
    void SupprimeUtilSte();

    const session::ArbreDroits& arbre() const { return m_arbre; }
    static QString cleNoeud(int code);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

private:
    void construitImages();
    void construitArbre();
    void montreNoeud(int code);
    void montreFeuilles();
    void majChamps(int index);
    void entreeChamp(int index);
    void chargeDroits();
    bool arbreActif();
    int codeNoeud(const forms::Node& n) const;
    void basculeSelection();
    void toutOuRien();
    void clicArbre(int shift, double x, double y);
    void listeUtilisateurs();
    void valide();
    void copie();
    void supprime();
    void refuse(const session::GestionDroits::Refus& r);
    void videUtilisateur();
    bool selectif();
    bool gereErreur(const QString& suffixe);

    session::ArbreDroits m_arbre;
    std::unique_ptr<session::GestionDroits> m_gestion;
    dao::Database m_maitre;
    bool m_maj = false;
};

} // namespace shell
