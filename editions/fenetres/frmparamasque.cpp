/*
 * Lists the saved criteria of an edition, so that one can be restored, deleted or marked as the
 * default. remplit fills the list, and the other methods read the name back from the selected
 * row's text. m_remplissage is raised while code changes the list or the check box, so that
 * chkDefaut.Click does not take it for the user's tick. Bouton_Click settles the outcome before it
 * unloads the window, and Form_Unload passes it to m_demande.
 */
#include "editions/fenetres/frmparamasque.h"

#include "core/fenetres/chainefenetre.h"
#include "core/statut.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "print/impression.h"

namespace editions {

frmParaMasque::frmParaMasque()
    : Form(QStringLiteral("frmParaMasque"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    lstParam.Click = [this] {
        // Setting the box to match the row's ">" can raise its Click; without the flag, merely
        // choosing a row could mark a default.
        m_remplissage = true;
        const int i = lstParam.ListIndex();
        chkDefaut.Valeur(i >= 0 && lstParam.List(i).startsWith(u'>') ? 1 : 0);
        m_remplissage = false;
    };
    lstParam.DblClick = [this] { forms::SimuleClic(Bouton(1)); };
    lstParam.GotFocus = [] {
        core::AfficheStatut(QStringLiteral("La touche 'Entrée' valide le paramétrage, la touche 'Suppr' le supprime"));
    };
    chkDefaut.Click = [this] {
        if (!m_remplissage) cocheDefaut();
    };
}

// The row's text carries both the mark and the name. nomSelectionne drops the first character and
// trims the rest, so "> Mars" and "   Mars" both give back "Mars"; a new prefix must keep to that.
QString frmParaMasque::Entree(const SauvegardeCriteres& s)
{
    return (s.defaut ? QStringLiteral("> ") : QStringLiteral("   ")) + s.nom;
}

void frmParaMasque::Construit()
{
    Caption(QStringLiteral("Restaurations des critères"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 5400, 4200);
    lstParam.Move(120, 120, 5040, 2700);
    chkDefaut.Caption(QStringLiteral("&Paramétrage par défaut"));
    chkDefaut.Move(120, 2940, 3000, 255);
    qorctl::StdBout& valider = Bouton.cree(1);
    valider.Caption(QStringLiteral("&Valider;F2"));
    valider.Move(1920, 3360, 1560, 420);
    qorctl::StdBout& quitter = Bouton.cree(0);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.Move(3600, 3360, 1560, 420);
}

void frmParaMasque::Form_Load()
{
    m_btValide = false;
    core::CentreFenetre(*this);
    remplit();
}

void frmParaMasque::remplit()
{
    m_remplissage = true;
    lstParam.Clear();
    int choisi = -1;
    for (const SauvegardeCriteres& s : SauvegardesCriteres(m_typeEdition)) {
        lstParam.AddItem(Entree(s));
        // NewIndex gives the row of the entry just added. The save named by m_nomEdition is looked
        // for whatever its case, and the first row is chosen if it is not there.
        if (s.nom.compare(m_nomEdition, Qt::CaseInsensitive) == 0) choisi = lstParam.NewIndex();
    }
    m_remplissage = false;
    if (choisi < 0 && lstParam.ListCount() > 0) choisi = 0;
    if (choisi >= 0) lstParam.ListIndex(choisi);
}

QString frmParaMasque::nomSelectionne() const
{
    const int i = lstParam.ListIndex();
    return i < 0 ? QString() : lstParam.List(i).mid(1).trimmed();
}

void frmParaMasque::cocheDefaut()
{
    const int i = lstParam.ListIndex();
    // Only ticking the box acts; clearing it leaves the saves and the rows as they are.
    if (i < 0 || chkDefaut.Valeur() != 1) return;
    const QString nom = nomSelectionne();
    MarqueDefaut(m_typeEdition, nom);
    m_remplissage = true;
    // Rewrites the rows so that row i alone bears the mark, which keeps the selection where a
    // refill would lose it.
    for (int k = 0; k < lstParam.ListCount(); ++k) {
        const QString n = lstParam.List(k).mid(1).trimmed();
        lstParam.List(k, (k == i ? QStringLiteral("> ") : QStringLiteral("   ")) + n);
    }
    m_remplissage = false;
}

void frmParaMasque::supprime()
{
    const int i = lstParam.ListIndex();
    if (i < 0) {
        core::ecran().Bip();
        return;
    }
    const QString nom = nomSelectionne();
    if (core::MsgBoite(QStringLiteral("?#Voulez-vous supprimer '") + nom + QStringLiteral("' ?"), QStringLiteral("Suppression"),
            QStringLiteral("&Oui;-+&Non"))
        != 1)
        return;
    SupprimeSauvegarde(m_typeEdition, nom);
    lstParam.RemoveItem(i);
    // The row that moves up into the gap is chosen, or the new last one: deleting row 2 of rows 0
    // to 2 chooses min(2, 1) = 1.
    if (lstParam.ListCount() > 0) lstParam.ListIndex(std::min(i, lstParam.ListCount() - 1));
}

void frmParaMasque::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        // Enter and Delete act on a save only while the list has the focus and no Shift, Ctrl or
        // Alt is held. KeyCode is set to 0 so that the key is not handled a second time.
        if (ActiveControl() == &lstParam && Shift == 0) {
            if (KeyCode == forms::vbKeyReturn) {
                KeyCode = 0;
                Bouton_Click(1);
                return;
            }
            if (KeyCode == forms::vbKeyDelete) {
                KeyCode = 0;
                supprime();
                return;
            }
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void frmParaMasque::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    (void)Cancel;
    // Closing by other means than Unload in the code counts as giving up, whereas the choice made
    // in Bouton_Click passes through untouched.
    if (UnloadMode != forms::vbFormCode) {
        m_btValide = false;
        print::ArreteImpression();
    }
}

void frmParaMasque::Form_Unload(int&)
{
    // On a refusal only BtValide is written, and the request keeps the NomEdition it had.
    if (m_demande) {
        m_demande->BtValide = m_btValide;
        if (m_btValide) m_demande->NomEdition = m_nomEdition;
    }
    core::FermeFenetre(*this);
}

void frmParaMasque::Bouton_Click(int Index)
{
    try {
        if (Index == 1) {
            // Validating with no row chosen explains what is missing and leaves the window open.
            if (lstParam.ListIndex() < 0) {
                core::MsgBoite(QStringLiteral("i#Vous devez sélectionner dans la liste, la sauvegarde des critères "
                                              "d'édition à restaurer."),
                    QStringLiteral("Validation"));
                if (lstParam.Visible()) lstParam.SetFocus();
                return;
            }
            // The name and the flag must be set before Unload, since Form_Unload reads both.
            m_nomEdition = nomSelectionne();
            m_btValide = true;
        } else {
            m_btValide = false;
        }
        forms::Unload(*this);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

} // namespace editions
