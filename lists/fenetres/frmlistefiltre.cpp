#include "lists/fenetres/frmlistefiltre.h"

#include "core/fenetres/chainefenetre.h"
#include "platform/forms/clavier.h"
#include "platform/vb/erreur.h"

namespace lists {

using namespace forms;

frmListeFiltre::frmListeFiltre()
    : Form(QStringLiteral("frmListeFiltre"))
{
}

void frmListeFiltre::Construit()
{
    Caption(QStringLiteral("Filtres réalisés"));
    BorderStyle(vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 8400, 2700);
    const char* titres[] = { "Relation", "Valeur:", "Champ:" };
    const int xs[] = { 3360, 4800, 120 };
    for (int i = 0; i < 3; ++i) {
        forms::Label& l = Label.cree(i);
        l.Caption(QString::fromUtf8(titres[i]));
        l.Move(xs[i], 120, 1400, 240);
    }
    for (int i = 0; i < Lignes; ++i) {
        const double y = 420 + i * 420;
        ComboBox& champ = TxtFiltre.cree(i);
        champ.Style(2);
        champ.Move(120, y, 3120, 315);
        ComboBox& op = Combo.cree(i);
        op.Style(2);
        op.Move(3360, y, 1320, 315);
        for (const QString& o : OperateursFiltre())
            op.AddItem(o);
        Valeur.cree(i).Move(4800, y, 3360, 315);
    }
    Bouton.cree(0).Caption(QStringLiteral("&Valider;F2"));
    Bouton(0).Move(6240, 1800, 1920, 420);
    Bouton.cree(1).Caption(QStringLiteral("&Supprimer les filtres actifs"));
    Bouton(1).Move(120, 1800, 3120, 420);
    Bouton(1).Enabled(false);
    Bouton.lie(&CommandButton::Click, [this](int Index) {
        if (Index == 1) RAZFiltre();
        Hide();
    });
    TxtFiltre.lie(&ComboBox::Click, [this](int Index) { champChange(Index); });
}

void frmListeFiltre::Prepare(const dao::Database& db, const dao::Recordset& rs, const QString& table)
{
    m_db = db;
    m_table = table;
    m_references.clear();
    QStringList noms { QString() };
    try {
        const dao::Fields champs = rs.fields();
        for (int i = 0; i < champs.Count(); ++i) {
            const dao::Field f = champs(i);
            if (f.SourceTable().isEmpty()) continue;
            const QString ref = NomComplet(f.SourceTable(), f.SourceField());
            QString nom = LibelleChamp(db, table, ref);
            if (nom.isEmpty()) nom = f.Name();
            m_references << ref;
            noms << nom;
        }
    } catch (const vb::Erreur&) {
    }
    for (int i = 0; i < Lignes; ++i) {
        TxtFiltre(i).Clear();
        for (const QString& n : noms)
            TxtFiltre(i).AddItem(n);
    }
}

QString frmListeFiltre::reference(int ligne) const
{
    const int i = const_cast<frmListeFiltre*>(this)->TxtFiltre(ligne).ListIndex();
    return i > 0 && i <= m_references.size() ? m_references.at(i - 1) : QString();
}

void frmListeFiltre::champChange(int ligne)
{
    const QString ref = reference(ligne);
    if (ref.isEmpty()) {
        Combo(ligne).ListIndex(-1);
        Valeur(ligne).Text(QString());
        return;
    }
    ChampCatalogue c;
    const QString op
        = DecoupeChamp(m_db, ref, c, m_table) ? OperateurParDefaut(c.type) : QStringLiteral(">=");
    Combo(ligne).ListIndex(OperateursFiltre().indexOf(op));
}

void frmListeFiltre::RAZFiltre()
{
    for (int i = 0; i < Lignes; ++i) {
        TxtFiltre(i).ListIndex(0);
        Combo(i).ListIndex(-1);
        Valeur(i).Text(QString());
    }
}

void frmListeFiltre::SetValeurs(const QList<LigneFiltre>& conditions)
{
    int ligne = 0;
    for (const LigneFiltre& c : conditions) {
        if (ligne >= Lignes) break;
        if (c.reference.isEmpty()) continue;
        const int i = m_references.indexOf(c.reference);
        if (i < 0) continue;
        TxtFiltre(ligne).ListIndex(i + 1);
        Combo(ligne).ListIndex(OperateursFiltre().indexOf(c.operateur));
        Valeur(ligne).Text(c.valeur);
        Bouton(1).Enabled(true);
        ++ligne;
    }
}

void frmListeFiltre::GetValeurs(QList<LigneFiltre>& conditions) const
{
    if (m_sortie) return;
    conditions.clear();
    auto* moi = const_cast<frmListeFiltre*>(this);
    for (int i = 0; i < Lignes; ++i) {
        const QString ref = reference(i);
        const QString op = moi->Combo(i).Text();
        if (!ref.isEmpty() && !op.isEmpty()) conditions.append({ ref, op, moi->Valeur(i).Text() });
    }
}

void frmListeFiltre::Form_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode == vbKeyEscape) {
        KeyCode = 0;
        m_sortie = true;
        Hide();
    } else if (KeyCode == vbKeyF2) {
        KeyCode = 0;
        Hide();
    }
}

void frmListeFiltre::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    if (UnloadMode == vbFormCode) return;
    m_sortie = true;
    Cancel = 1;
    Hide();
}

void frmListeFiltre::Form_Unload(int& Cancel)
{
    (void)Cancel;
    core::FermeFenetre(*this);
}

} // namespace lists
