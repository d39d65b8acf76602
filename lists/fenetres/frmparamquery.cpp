/*
 * Shows the parameters of a view as a column of labelled fields and carries what is typed back
 * into the logic that holds them. The registered opener loads the window, binds it to the logic,
 * runs it modal and unloads it afterwards; the buttons only hide it. A parameter's position in the
 * logic's list is also the index of its label and text box, and the exchanges rely on that. A
 * value list opened from a field answers through FromQorListe, which writes into the field
 * remembered as active.
 */
#include "lists/fenetres/frmparamquery.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/ecran.h"
#include "core/fenetres/ecranfenetres.h"
#include "core/gereerreur.h"
#include "lists/fenetres/frmqorliste.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"

namespace lists {

namespace {

    bool ouvreParametres(core::LogiqueFenetre& logique, core::ModeOuverture)
    {
        auto* parametres = dynamic_cast<ParametresVue*>(&logique);
        if (!parametres) return false;
        frmParamQuery& f = forms::Nouvelle<frmParamQuery>();
        forms::Load(f);
        f.Lie(*parametres);
        core::CentreFenetre(f);
        forms::Form* active = forms::Screen::ActiveForm();
        if (active && active != &f) core::CentreSur(*active, f);
        core::OuvreFenetre(active, f, nullptr, core::ModeModal);
        if (f.Loaded()) forms::Unload(f);
        return true;
    }

} // namespace

void enregistreParametres()
{
    core::enregistreFenetre(QStringLiteral("frmParamQuery"), ouvreParametres);
}

frmParamQuery::frmParamQuery()
    : forms::Form(QStringLiteral("frmParamQuery"))
{
}

void frmParamQuery::Construit()
{
    Caption(QStringLiteral("Paramètres de la vue"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 6000, 1800);
    Bouton.cree(0).Caption(QStringLiteral("&Annuler;Ech"));
    Bouton.cree(1).Caption(QStringLiteral("&Valider;F2"));
    lbl.cree(0);
    txt.cree(0).Param(QStringLiteral("A255"));
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    txt.lie(&qorctl::StdSais::Recherche, [this](int Index, int) { ListeValeurs(Index); });
    txt.lie(&forms::Control::GotFocus, [this](int Index) { m_actif = Index; });
}

// Lays the fields out in pixels and converts to twips at each Move. Parameters that are not to be
// typed still get their controls, hidden, so that the indexes keep matching, but they take no row:
// y goes 10, 34, 58 over the visible fields only.
void frmParamQuery::Lie(ParametresVue& logique)
{
    m_logique = &logique;
    Caption(logique.Caption);
    const QList<ChampParametre>& champs = logique.champs();
    int y = 10;
    int largeurLibelles = 0;
    for (const ChampParametre& c : champs)
        if (c.aSaisir) largeurLibelles = qMax(largeurLibelles, int(TextWidth(c.libelle) / core::kTwips));
    int largeurChamps = 0;
    for (int i = 0; i < champs.size(); ++i) {
        const ChampParametre& c = champs.at(i);
        if (i > 0) {
            lbl.cree(i);
            txt.cree(i).Param(QStringLiteral("A255"));
        }
        forms::Label& l = lbl(i);
        qorctl::StdSais& t = txt(i);
        QString param = QStringLiteral("A255");
        if (!c.predefini.listeType.isEmpty() || !c.tagLibelle.isEmpty()) param += QStringLiteral(" Rch");
        t.Param(param);
        l.Caption(c.libelle);
        l.Visible(c.aSaisir);
        t.Visible(c.aSaisir);
        t.Text(c.texte);
        if (!c.aSaisir) continue;
        const int largeur = c.largeur > 0 ? c.largeur : 120;
        largeurChamps = qMax(largeurChamps, largeur + 24);
        l.Move(8 * core::kTwips, (y + 3) * core::kTwips, largeurLibelles * core::kTwips, 16 * core::kTwips);
        t.Move((16 + largeurLibelles) * core::kTwips, y * core::kTwips, (largeur + 24) * core::kTwips,
            20 * core::kTwips);
        y += 24;
    }
    // With labels of 100 pixels and a widest box of 144, the window is 32 + 100 + 144 = 276 pixels
    // wide; narrower contents stop at 260, which leaves room for the two buttons of 100.
    const int largeur = qMax(260, 32 + largeurLibelles + largeurChamps);
    Bouton(0).Move(8 * core::kTwips, (y + 8) * core::kTwips, 100 * core::kTwips, 26 * core::kTwips);
    Bouton(1).Move(
        (largeur - 108) * core::kTwips, (y + 8) * core::kTwips, 100 * core::kTwips, 26 * core::kTwips);
    Width((largeur + 6) * core::kTwips);
    Height((y + 8 + 26 + 10 + 25) * core::kTwips);
}

// Copies the typed fields only; the hidden ones keep the text the logic gave them.
void frmParamQuery::litChamps()
{
    if (!m_logique) return;
    QList<ChampParametre>& champs = m_logique->champs();
    for (int i = 0; i < champs.size(); ++i)
        if (txt.existe(i) && champs.at(i).aSaisir) champs[i].texte = txt(i).Text();
}

void frmParamQuery::Bouton_Click(int Index)
{
    try {
        if (Index == 1) {
            litChamps();
            // A refusal leaves the window open with the text as typed, for correction.
            if (!m_logique || !m_logique->Valide()) return;
            // What the linked window set at validation shows too.
            for (int i = 0; i < m_logique->champs().size(); ++i)
                if (txt.existe(i)) txt(i).Text(m_logique->champs().at(i).texte);
        }
        Hide();
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (B)"));
    }
}

void frmParamQuery::ListeValeurs(int i)
{
    if (!m_logique || i < 0 || i >= m_logique->champs().size()) return;
    // FromQorListe receives no field index, so the field is noted before a list opens.
    m_actif = i;
    ChampParametre& c = m_logique->champs()[i];
    // The predefined list comes first, then the parameter known by its id, then the view named in
    // the label's tag.
    if (!c.predefini.listeType.isEmpty()) {
        // The predefined value list, as the parameter describes it: its code, table and query.
        session::DefListe def;
        def.TypeVue = c.predefini.listeType;
        def.Table = c.predefini.listeTable;
        def.SqlDefaut = c.predefini.listeSqlDef;
        def.Boutons = QStringLiteral("1,Quitter,Ech,27;0,Valider,Ent,13");
        def.BoutonsHoriz = true;
        frmQORListe& liste = forms::Nouvelle<frmQORListe>();
        liste.Init(InitDeDescripteur(def, this, Caption()));
        // Over this modal window, the list is modal too.
        core::OuvreFenetre(this, liste, nullptr, core::ModeModal);
        return;
    }
    if (c.id != -1) {
        // The logic then sees the other fields as they stand now. The copy changes texts only and
        // never resizes the list, so the reference c stays valid.
        litChamps();
        m_logique->ParamDef(c.id, c, 1);
        txt(i).Text(c.texte);
        return;
    }
    // A tag such as "ABC;P" gives the code ABC; its ";P" also makes FromQorListe take several rows
    // instead of one.
    const QString code = c.tagLibelle.section(u';', 0, 0).trimmed();
    if (!code.isEmpty()) ChoixDansVue(*this, code, !c.tagLibelle.contains(QLatin1String(";P")));
}

void frmParamQuery::FromQorListe(Liste& liste, const QString& typeListe, int& indexBouton)
{
    (void)typeListe;
    if (indexBouton != 0 || !m_logique || m_actif < 0 || m_actif >= m_logique->champs().size()) return;
    if (liste.RecordCount() == 0) return;
    const vb::Variant id = liste.GetID();
    ChampParametre& c = m_logique->champs()[m_actif];
    m_logique->ParamDef_Recherche(c.id, id);
    QString valeur = id.isNull() ? QString() : vb::CStr(id);
    if (c.tagLibelle.contains(QLatin1String(";P"))) {
        // The marked rows, as one selection text.
        QStringList choisis;
        for (vb::Variant v = liste.MoveFirst(); !liste.EOF_(); v = liste.MoveNext())
            if (!v.isNull()) choisis << vb::CStr(v);
        // Ids 12, 15 and 20 become "12;15;20", which replaces the single id read above.
        valeur = choisis.join(u';');
    }
    c.texte = valeur;
    if (txt.existe(m_actif)) txt(m_actif).Text(valeur);
}

// Enter validates only from the last field, or when the view has a single one; elsewhere the key
// is left as it came. A handled key is set to 0 so that it is not treated a second time.
void frmParamQuery::Form_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode == forms::vbKeyEscape) {
        KeyCode = 0;
        Bouton_Click(0);
    } else if (KeyCode == forms::vbKeyF2) {
        KeyCode = 0;
        Bouton_Click(1);
    } else if (KeyCode == forms::vbKeyReturn && m_logique
        && (m_actif == m_logique->dernierChamp() || m_logique->champs().size() == 1)) {
        KeyCode = 0;
        Bouton_Click(1);
    }
}

void frmParamQuery::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    if (UnloadMode == forms::vbFormCode || !Visible()) return;
    // Closed by the user: hidden, so that the caller reads the fields; Tag stays false.
    Cancel = 1;
    Hide();
}

void frmParamQuery::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // The logic belongs to the caller; once the pointer is cleared, litChamps, ListeValeurs and
    // FromQorListe return at once.
    m_logique = nullptr;
    core::FermeFenetre(*this);
}

} // namespace lists
