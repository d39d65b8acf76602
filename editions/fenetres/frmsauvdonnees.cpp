/*
 * Asks for the name of a criteria set and answers through the caller's request. The present name
 * has to be given before the form loads, since Form_Load copies it into the field. Bouton_Click
 * settles m_btValide and m_nomEdition, then unloads the form, and Form_Unload writes both into the
 * request, which must therefore outlive the window.
 */
#include "editions/fenetres/frmsauvdonnees.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"

namespace editions {

FrmSauvDonnees::FrmSauvDonnees()
    : Form(QStringLiteral("FrmSauvDonnees"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    // The main window's status text is cleared as the window and its field take the hand.
    Saisie.lie(&forms::TextBox::GotFocus, [](int) { core::AfficheStatut(QString()); });
}

void FrmSauvDonnees::Form_Activate()
{
    core::AfficheStatut(QString());
}

void FrmSauvDonnees::Construit()
{
    Caption(QStringLiteral("Sauvegarde des Critères"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 6000, 1900);
    forms::Label& libelle = Texte.cree(3);
    libelle.Caption(QStringLiteral("Description:"));
    libelle.Move(120, 180, 1200, 255);
    forms::TextBox& saisie = Saisie.cree(0);
    saisie.MaxLength(60);
    saisie.Move(1380, 120, 4440, 315);
    qorctl::StdBout& valider = Bouton.cree(1);
    valider.Caption(QStringLiteral("&Valider;F2"));
    valider.Move(2520, 720, 1560, 420);
    qorctl::StdBout& quitter = Bouton.cree(0);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.Move(4260, 720, 1560, 420);
}

void FrmSauvDonnees::Form_Load()
{
    m_btValide = 0;
    core::CentreFenetre(*this);
    Saisie(0).Text(m_nomEdition);
}

void FrmSauvDonnees::Form_KeyDown(int& KeyCode, int Shift)
{
    // Enter is consumed here before GereTouches can see it, and only from the name field with no
    // modifier key; anywhere else it follows the common key handling.
    if (KeyCode == forms::vbKeyReturn && Shift == 0 && ActiveControl() == &Saisie(0)) {
        KeyCode = 0;
        Bouton_Click(1);
        return;
    }
    core::GereTouches(*this, KeyCode, Shift);
}

void FrmSauvDonnees::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    (void)Cancel;
    if (UnloadMode == forms::vbFormControlMenu) m_btValide = 0;
}

void FrmSauvDonnees::Form_Unload(int&)
{
    if (m_demande) {
        m_demande->BtValide = m_btValide;
        m_demande->NomEdition = m_nomEdition;
    }
    core::FermeFenetre(*this);
}

void FrmSauvDonnees::Bouton_Click(int Index)
{
    try {
        if (Index == 1) {
            const QString nom = Saisie(0).Text();
            if (nom.trimmed().isEmpty()) {
                Saisie(0).SetFocus();
                return;
            }
            // An unchanged name, or a dialog opened without one, leaves nothing to rename, so no
            // question is asked.
            if (nom == m_nomEdition || m_nomEdition.isEmpty()) {
                m_btValide = 1;
            } else {
                // The reply less one is the result: 2 gives 1 (create), 3 gives 2 (rename), 1
                // gives 0 (cancel). A reply of 0 would give -1 and is brought back to 0.
                // Cancelling still reaches the unload below, so it closes the dialog too.
                m_btValide = core::MsgBoite(QStringLiteral("?#Voulez-vous renommer le paramétrage courant,"
                                                           "@ou bien créer une nouvelle sauvegarde intitulée@'")
                                     + nom + QStringLiteral("' ?"),
                                 Caption(), QStringLiteral("+-&Annuler;&Créer;&Renommer"))
                    - 1;
                if (m_btValide < 0) m_btValide = 0;
            }
            // On a cancel the caller's name is kept, and Form_Unload hands it back unchanged.
            if (m_btValide != 0) m_nomEdition = nom.trimmed();
        } else {
            m_btValide = 0;
        }
        forms::Unload(*this);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

} // namespace editions
