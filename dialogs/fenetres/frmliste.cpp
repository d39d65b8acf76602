#include "dialogs/fenetres/frmliste.h"
#include "core/processus.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/touches.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"

namespace dialogs {

using namespace forms;

namespace {
    // Read once the window is gone: the run time frees it after its unload.
    struct EmplacementChoix
    {
        QString valeur {};
    };
    QString& etatChoix()
    {
        return core::processus().etat<EmplacementChoix>().valeur;
    }
    struct EmplacementChoisi
    {
        bool valeur = false;
    };
    bool& etatChoisi()
    {
        return core::processus().etat<EmplacementChoisi>().valeur;
    }
} // namespace

frmListe::frmListe()
    : Form(QStringLiteral("frmListe"))
{
}

void frmListe::Construit()
{
    BorderStyle(vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 3900, 4200);
    Liste.Move(120, 120, 3540, 3000);
    Liste.DblClick = [this] { Bouton_Click(1); };
    const char* legendes[] = { "&Quitter;Ech", "&Valider;F2" };
    for (int i : { 1, 0 }) {
        qorctl::StdBout& b = Bouton.cree(i);
        b.Caption(QString::fromUtf8(legendes[i]));
        b.Move(i == 1 ? 480 : 2040, 3240, 1380, 420);
    }
    Bouton.lie(&CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
}

void frmListe::AddListe(const QString& item)
{
    m_items.append(item);
}

bool frmListe::GetChoix(const QString& titre, QString& choix)
{
    const QStringList items = m_items;
    m_items.clear();
    etatChoisi() = false;
    etatChoix().clear();
    Load(*this);
    Caption(titre);
    Liste.Clear();
    for (const QString& i : items)
        Liste.AddItem(i);
    if (Liste.ListCount() > 0) Liste.ListIndex(0);
    core::CentreFenetre(*this);
    core::OuvreFenetre(Screen::ActiveForm(), *this, nullptr, core::ModeModal);
    if (etatChoisi()) choix = etatChoix();
    return etatChoisi();
}

bool frmListe::Choisit(const QStringList& items, const QString& titre, QString& choix)
{
    frmListe& liste = Nouvelle<frmListe>();
    for (const QString& i : items)
        liste.AddListe(i);
    return liste.GetChoix(titre, choix);
}

void frmListe::Form_Activate()
{
    if (Liste.ListCount() > 0) Liste.SetFocus();
}

void frmListe::Bouton_Click(int Index)
{
    if (Index == 1) {
        if (Liste.ListIndex() < 0) return;
        etatChoix() = Liste.List(Liste.ListIndex());
        etatChoisi() = true;
    }
    Unload(*this);
}

void frmListe::Form_KeyDown(int& KeyCode, int Shift)
{
    if (KeyCode == vbKeyReturn && Shift == 0) KeyCode = vbKeyF2;
    if (KeyCode == vbKeyEscape && Shift == 0) {
        KeyCode = 0;
        Unload(*this);
        return;
    }
    core::GereTouches(*this, KeyCode, Shift);
}

void frmListe::Form_Unload(int& Cancel)
{
    (void)Cancel;
    core::FermeFenetre(*this);
}

} // namespace dialogs
