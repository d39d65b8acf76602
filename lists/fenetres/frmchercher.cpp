#include "lists/fenetres/frmchercher.h"

#include "core/fenetres/chainefenetre.h"
#include "lists/fenetres/frmqorliste.h"
#include "lists/recherche.h"
#include "platform/forms/clavier.h"
#include "platform/vb/erreur.h"

namespace lists {

using namespace forms;

frmChercher::frmChercher()
    : Form(QStringLiteral("frmChercher"))
{
}

void frmChercher::Construit()
{
    Caption(QStringLiteral("Chercher"));
    BorderStyle(vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 8400, 1900);
    const char* titres[] = { "Champ", "Relation:", "Valeur:" };
    const int xs[] = { 120, 3360, 4800 };
    for (int i = 0; i < 3; ++i) {
        forms::Label& l = Label.cree(i);
        l.Caption(QString::fromUtf8(titres[i]));
        l.Move(xs[i], 120, 1400, 240);
    }
    Champ.Style(2);
    Champ.Move(120, 420, 3120, 315);
    Combo.Style(2);
    Combo.Move(3360, 420, 1320, 315);
    for (const QString& o : OperateursFiltre())
        Combo.AddItem(o);
    Combo.ListIndex(OperateursFiltre().indexOf(QStringLiteral(">=")));
    Valeur.Move(4800, 420, 3360, 315);
    const char* boutons[] = { "&Fermer;Esc", "&Premier", "Pré&cédent", "&Suivant", "&Dernier", "&Tous" };
    for (int i = 0; i < 6; ++i) {
        qorctl::StdBout& b = Bouton.cree(i);
        b.Caption(QString::fromUtf8(boutons[i]));
        b.Move(120 + i * 1340, 960, 1280, 420);
    }
    Bouton.lie(&CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Champ.Click = [this] { champChange(); };
    Combo.Click = [this] { TestBoutons(); };
    Valeur.Change = [this] { TestBoutons(); };
}

void frmChercher::champChange()
{
    const int i = Champ.ListIndex();
    if (i >= 0 && m_liste) {
        ChampCatalogue c;
        if (DecoupeChamp(m_liste->liste().GetDb(), m_references.value(i), c, m_liste->liste().GetTable()))
            Combo.ListIndex(OperateursFiltre().indexOf(OperateurParDefaut(c.type)));
    }
    TestBoutons();
}

void frmChercher::Prepare(frmQORListe& liste, int colonne, const QString& texte)
{
    m_liste = &liste;
    m_references.clear();
    Champ.Clear();
    Liste& l = liste.liste();
    const QList<ColonneListe>& colonnes = l.colonnes();
    for (int i = 0; i < colonnes.size(); ++i) {
        QString ref;
        try {
            const dao::Field f = l.GetRcs().fields()(i);
            if (!f.SourceTable().isEmpty()) ref = NomComplet(f.SourceTable(), f.SourceField());
        } catch (const vb::Erreur&) {
        }
        m_references << ref;
        Champ.AddItem(colonnes.at(i).titre);
    }
    if (colonne >= 0 && colonne < m_references.size() && !m_references.at(colonne).isEmpty()) {
        Champ.ListIndex(colonne);
        champChange();
        ModeDirect = true;
    }
    Valeur.Text(texte);
    TestBoutons();
}

LigneFiltre frmChercher::condition() const
{
    auto* moi = const_cast<frmChercher*>(this);
    return { m_references.value(moi->Champ.ListIndex()), moi->Combo.Text(), moi->Valeur.Text() };
}

void frmChercher::TestBoutons()
{
    const LigneFiltre c = condition();
    const bool complet = !c.reference.isEmpty() && !c.operateur.isEmpty() && !c.valeur.isEmpty();
    for (int i = 1; i <= 5; ++i)
        Bouton(i).Enabled(complet);
}

void frmChercher::Bouton_Click(int Index)
{
    try {
        if (Index == 0 || !m_liste) {
            Unload(*this);
            return;
        }
        Liste& l = m_liste->liste();
        if (Index == 5) {
            l.TraiteFiltre({ condition() });
            Unload(*this);
            return;
        }
        const bool trouve = ChercheCondition(l, condition(), static_cast<SensRecherche>(Index));
        if (trouve && ModeDirect && Index == 1) {
            Unload(*this);
            return;
        }
        ModeDirect = false;
        if (Loaded()) Valeur.SetFocus();
    } catch (const vb::Erreur&) {
    }
}

void frmChercher::Form_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode == vbKeyEscape) {
        KeyCode = 0;
        Bouton_Click(0);
    } else if (KeyCode == vbKeyReturn) {
        KeyCode = 0;
        if (Bouton(1).Enabled()) Bouton_Click(ModeDirect ? 1 : 3);
    }
}

void frmChercher::Form_Unload(int& Cancel)
{
    (void)Cancel;
    ModeDirect = false;
    core::FermeFenetre(*this);
}

} // namespace lists
