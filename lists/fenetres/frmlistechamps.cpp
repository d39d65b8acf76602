/*
 * Runs a one-list chooser and hands the picked row to another control. The free functions at the
 * end load the shared window, copy the field list into it, set the target, show the window and
 * block until it closes. Inside, mouse, space, Enter and the button lead to Prend when a row is
 * selected. The target's Tag is the answer passed back, so it is emptied before showing and tested
 * afterwards.
 */
#include "lists/fenetres/frmlistechamps.h"

#include "core/fenetres/chainefenetre.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/stdsais.h"

namespace lists {

frmListeChamps::frmListeChamps()
    : forms::Form(QStringLiteral("frmListeChamps"))
{
}

void frmListeChamps::Construit()
{
    Caption(QStringLiteral("Liste des champs"));
    BorderStyle(forms::vbFixedToolWindow);
    KeyPreview(true);
    Move(0, 0, 3600, 4200);
    lstChamps.Move(60, 60, 3360, 3000);
    Bouton.Caption(QStringLiteral("Ok"));
    Bouton.Move(2400, 3180, 1020, 360);
    // Click also comes when the selection moves by keyboard or by code, so only a Click that
    // follows a mouse press picks.
    lstChamps.MouseDown = [this](int, int, double, double) { m_appui = true; };
    lstChamps.Click = [this] {
        if (m_appui) Prend();
    };
    lstChamps.KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == forms::vbKeySpace) {
            KeyCode = 0;
            Prend();
        }
    };
    Bouton.Click = [this] {
        if (lstChamps.ListIndex() < 0)
            forms::Unload(*this);
        else
            Prend();
    };
}

void frmListeChamps::Remplit()
{
    lstChamps.Clear();
    for (int i = 0; i < champs.lignes().size(); ++i) {
        lstChamps.AddItem(champs.lignes().at(i).libelle);
        // The row carries its index in champs.lignes(), which Prend needs; a change to champs must
        // be followed by Remplit or the indexes no longer match.
        lstChamps.ItemData(lstChamps.NewIndex(), i);
    }
}

void frmListeChamps::SupprChampClair(const QString& reference)
{
    champs.SupprChampClair(reference);
    Remplit();
}

void frmListeChamps::CtlRetour(forms::Control* cible)
{
    m_cible = cible;
    if (auto* liste = dynamic_cast<forms::ListBox*>(cible))
        for (int i = 0; i < liste->ListCount(); ++i)
            liste->Selected(i, false);
}

void frmListeChamps::Prend()
{
    // Cleared first: with a list box target the window stays open, and the next arrow key must not
    // count as a pick.
    m_appui = false;
    const int ligne = lstChamps.ListIndex();
    QString reference;
    QString libelle;
    if (ligne < 0 || !champs.Choix(int(lstChamps.ItemData(ligne)), reference, libelle)) return;
    if (auto* liste = dynamic_cast<forms::ListBox*>(m_cible)) {
        if (liste->ListCount() > 0) liste->Selected(liste->ListCount() - 1, false);
        liste->AddItem(libelle);
        liste->Selected(liste->ListCount() - 1, true);
        ColChamps << reference;
        champs.retire(int(lstChamps.ItemData(ligne)));
        Remplit();
        return;
    }
    if (m_cible) {
        // Tag goes before the text because a Change handler may read it:
        // frmListeFiltre::champChange looks up the reference when the text changes.
        m_cible->Tag(reference);
        const QString texte = libelle.isEmpty() ? reference : libelle;
        if (auto* s = dynamic_cast<qorctl::StdSais*>(m_cible))
            s->Text(texte);
        else if (auto* t = dynamic_cast<forms::TextBox*>(m_cible))
            t->Text(texte);
        else if (auto* l = dynamic_cast<forms::Label*>(m_cible))
            l->Caption(texte);
        else if (auto* c = dynamic_cast<forms::ComboBox*>(m_cible))
            c->Text(texte);
    }
    forms::Unload(*this);
}

void frmListeChamps::Form_Activate()
{
    // Selecting the first row raises Click; with m_appui false it stays a selection and does not
    // pick that field at once.
    if (lstChamps.ListCount() > 0 && lstChamps.ListIndex() < 0) {
        m_appui = false;
        lstChamps.ListIndex(0);
    }
    if (lstChamps.Visible()) lstChamps.SetFocus();
}

void frmListeChamps::Form_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode == forms::vbKeyEscape) {
        KeyCode = 0;
        forms::Unload(*this);
    } else if (KeyCode == forms::vbKeyReturn) {
        KeyCode = 0;
        m_appui = true;
        if (lstChamps.ListIndex() < 0)
            forms::Unload(*this);
        else
            Prend();
    }
}

void frmListeChamps::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // The window is one shared instance, so the target and the fields are dropped here; choisit
    // sets both again after Load.
    m_cible = nullptr;
    champs = ListeChamps();
    core::FermeFenetre(*this);
}

namespace {

    bool choisit(forms::Form* appelant, const ListeChamps& champs, forms::Control& cible, double x, double y,
        bool aGauche)
    {
        const QString avant = cible.Tag();
        frmListeChamps& f = forms::Instance<frmListeChamps>();
        forms::Load(f);
        f.champs = champs;
        f.Remplit();
        f.CtlRetour(&cible);
        f.Move(aGauche ? x - f.Width() : x, y);
        // An empty Tag stands for "nothing picked": a control tagged "A" is emptied, and if the
        // window closes without a pick it gets "A" back and the result is false.
        cible.Tag(QString());
        core::OuvreFenetre(appelant, f);
        core::AttendFermeture(f);
        if (cible.Tag().isEmpty()) {
            cible.Tag(avant);
            return false;
        }
        return true;
    }

} // namespace

bool ChoisitChamp(forms::Form* appelant, const ListeChamps& champs, forms::Control& cible, double x, double y)
{
    return choisit(appelant, champs, cible, x, y, false);
}

bool ChoisitChampPres(forms::Form& appelant, const ListeChamps& champs, forms::Control& cible, bool aGauche)
{
    const double x = appelant.Left() + cible.Left() + cible.Width();
    // 35 pixels up and 19 down at 15 twips each: -525 + 285 puts the window 240 twips above the
    // control's top.
    const double y = appelant.Top() + cible.Top() - 35 * 15 + 19 * 15;
    return choisit(&appelant, champs, cible, x, y, aGauche);
}

} // namespace lists
