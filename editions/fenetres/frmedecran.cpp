/*
 * Shows the rows of one edition in a read-only grid and redraws them whenever its context changes.
 * InitEdEcran comes first: it copies the edition, restores a saved view or the default one, and
 * calls remplit; the other commands rely on that copy. Regroupe, Filtre and RestaureContexte only
 * alter the copy's context, then go back through remplit, which throws the old grid away and
 * builds another. With groups the rows are computed into m_lignes and written cell by cell;
 * without groups m_lignes stays empty and the grid reads the request itself. The first drawing
 * waits for Form_Activate, and the totals wait for a later turn of the event loop.
 */
#include "editions/fenetres/frmedecran.h"

#include "core/etat.h"
#include "core/modbase.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "dialogs/saisie.h"
#include "editions/couleurs.h"
#include "lists/fenetres/frmfiltre.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorcmn/qorpopupmenu.h"
#include "platform/vb/erreur.h"
#include "platform/vb/nombres.h"
#include "session/acces.h"
#include "session/editions.h"

#include "grid/fenetres/ecranforms.h"

#include <QCursor>
#include <QLocale>
#include <QTimer>
#include <algorithm>

namespace editions {

namespace {

    // The colour of the group lines; each deeper level a lighter tint of it.
    const long kCouleurGroupes = vb::RGB(40, 70, 150);
    // The part of the style common to both modes; construitGrille adds Memoire or Recordset to it.
    constexpr long StyleGrille = grid::style::SansLigneLibre;
    constexpr int LargeurMin = 90;
    constexpr int LargeurMax = 260;
    constexpr int PixelsParCaractere = 7;

    // Turns a column's position from 0 into the grid's key, so position 0 gives "C1". Building,
    // filling and reading the grid all go through it, which keeps the three in step.
    QString identifiant(int colonne)
    {
        return QStringLiteral("C%1").arg(colonne + 1);
    }

    // The text of a grouped line's cell: the group's value, "Total " before it on a sub-total,
    // the sums in the French way.
    QString texteGroupe(const LigneEdEcran& l, const ColonneEdEcran& c, int colonne)
    {
        const vb::Variant& v = l.valeurs.value(colonne);
        // Tested before the null check, so the grand total has its label even when its first
        // column holds no value.
        if (colonne == 0 && l.genre == LigneEdEcran::Total) return QStringLiteral("Total général");
        // A null or empty value leaves the cell blank, except in the first column of a sub-total,
        // which would otherwise have no label at all.
        if (vb::IsNull(v) || vb::IsEmpty(v)) {
            if (colonne == 0 && l.genre == LigneEdEcran::SousTotal) return QStringLiteral("Sous-total");
            return {};
        }
        // A sum of 12.5 shows as "12,50". Other columns keep the plain text of their value.
        QString t = c.totalisable ? QLocale(QLocale::French).toString(vb::CDbl(v), 'f', 2) : vb::CStr(v);
        if (l.genre == LigneEdEcran::SousTotal && !c.totalisable) t = QStringLiteral("Total ") + t;
        return t;
    }

} // namespace

void FrmPopupEdEcran::Prepare(const QList<EditionEcran::ContexteSauve>& contextes)
{
    Cont[0] = QStringLiteral("Enregistrer le contexte...");
    Cont[1] = QStringLiteral("Enregistrer le contexte par défaut...");
    Cont[2] = QStringLiteral("Supprimer le contexte...");
    Cont[3] = QStringLiteral("-");
    // Also hides the items left visible by an earlier preparation.
    for (int i = 0; i < NombreItems; ++i)
        Visible[i] = i < PremierContexte;
    // Deleting, and the separator before the names, only make sense when at least one context is
    // saved.
    Visible[2] = !contextes.isEmpty();
    Visible[3] = !contextes.isEmpty();
    // Context i goes to item 4 + i, and MenuContextes subtracts the same 4 to find it again. With
    // 15 items the first 11 contexts fit; later ones are not shown.
    for (int i = 0; i < contextes.size() && PremierContexte + i < NombreItems; ++i) {
        // The "> " marks the default context and is part of the caption only, so the caption is
        // not a reliable source for the name.
        Cont[PremierContexte + i] = (contextes[i].defaut ? QStringLiteral("> ") : QString()) + contextes[i].nom;
        Visible[PremierContexte + i] = true;
    }
}

void FrmPopupEdEcran::PrepareVues(const QStringList& noms)
{
    // All the items are rewritten, so nothing of an earlier preparation remains. Names after the
    // fifteenth are left out.
    for (int i = 0; i < NombreItems; ++i) {
        Visible[i] = i < noms.size();
        Cont[i] = Visible[i] ? u'&' + QString::number(i + 1) + QStringLiteral(" - ") + noms.at(i) : QString();
    }
}

void FrmPopupEdEcran::Affiche(QWidget* proprietaire)
{
    qorcmn::QorPopupMenu menu;
    // Hidden items are not added, so a position in the menu shown can differ from the index in
    // Cont. The key carries the real index.
    for (int i = 0; i < NombreItems; ++i)
        if (Visible[i]) menu.AddItem(Cont[i], QStringLiteral("Cont%1").arg(i));
    const QPoint pos = QCursor::pos();
    const QString cle = menu.Execute(pos.x(), pos.y(), proprietaire);
    // Skips the four letters of "Cont": "Cont12" gives 12. An empty key means that nothing was
    // chosen and gives -1.
    Mnuindex = cle.isEmpty() ? -1 : cle.mid(4).toInt();
    MnuTitre = Mnuindex < 0 ? QString() : Cont[Mnuindex];
}

vb::Variant FrmFiltreEdEcran::ValeurDeLaLigneChoisie(lists::Liste& liste, int ligne)
{
    // A field the company's database relates to none of the list's (an entry's account chosen in
    // the accounts' list): the row's key, as the filter of the lists gives it.
    vb::Variant valeur = vb::Null;
    // The range is tested first because ligne indexes the filter's rows. When it is out of range,
    // or ValeurChoisie returns false, the base class decides.
    if (ligne >= 0 && ligne < lists::FiltreEdition::LignesFiltre
        && liste.ValeurChoisie(filtre().lignes[ligne].reference, valeur))
        return valeur;
    return lists::FrmFiltre::ValeurDeLaLigneChoisie(liste, ligne);
}

FrmEdEcran::FrmEdEcran()
    : Form(QStringLiteral("FrmEdEcran"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    cboGroupe.Click = [this] {
        // Does nothing while the code itself fills or sets the list, nor before InitEdEcran has
        // stored an edition.
        if (m_remplissage || !m_edition) return;
        const int i = cboGroupe.ListIndex();
        try {
            // Item 0 is "no grouping", so the columns are shifted by one: item 3 is the column at
            // position 2.
            Regroupe(i <= 0 ? QStringList() : QStringList { m_edition->colonnes().value(i - 1).champ });
        } catch (const vb::Erreur&) {
            if (core::GereErreur(Caption() + QStringLiteral(" (RGP)"))) forms::Unload(*this);
        }
    };
}

FrmEdEcran::~FrmEdEcran()
{
    // After a normal unload the grid is already gone and there is nothing to detach. Otherwise the
    // grid is cut off from its screen before the members are destroyed.
    if (m_grille) m_grille->ecran(nullptr);
}

void FrmEdEcran::Construit()
{
    Caption(QStringLiteral("Edition Dynamique"));
    KeyPreview(true);
    Move(0, 0, 12000, 7200);
    // The order here fixes each button's index, and Bouton_Click chooses its action by that index;
    // the two must change together.
    const char* legendes[] = { "&Quitter;Ech", "&Filtre;F3", "&Contextes;F6", "&Imprimer;F5" };
    for (int i = 0; i < 4; ++i) {
        qorctl::StdBout& b = Bouton.cree(i);
        b.Caption(QString::fromUtf8(legendes[i]));
        // A step of 1560 for a width of 1440 leaves 120 between buttons. The fourth ends at 4800 +
        // 1440 = 6240, just before the grouping label at 6480.
        b.Move(120 + i * 1560, 60, 1440, 380);
    }
    lblGroupe.Caption(QStringLiteral("Regrouper par :"));
    lblGroupe.Move(6480, 120, 1320, 255);
    cboGroupe.Move(7800, 60, 3000, 315);
    PictScroll.Move(60, 520, 11580, 5900);
    PictScroll.BackColor(0xFFFFFF);
    ScBarre.Move(11640, 520, 255, 5900);
    lblTotal.Move(120, 6480, 11000, 255);
    // Nothing is typed in the screen edition: the entry field only carries the cursor's keys.
    Cellule.LectureSeule(-1);
}

void FrmEdEcran::Form_Load() { }

void FrmEdEcran::Form_Activate()
{
    // remplit leaves the first drawing to this block. If no grid exists yet the flag stays set, so
    // a later activation can still do it.
    if (m_premiereActivation && m_grille) {
        m_premiereActivation = false;
        m_grille->MajEcran(-1);
        m_grille->Refresh();
        m_grille->GotFocus();
    }
}

void FrmEdEcran::Form_Resize() { }

void FrmEdEcran::InitEdEcran(const EditionEcran& edition)
{
    // The window works on its own copy, so changes of grouping or filter do not reach the caller's
    // edition.
    m_edition = std::make_unique<EditionEcran>(edition);
    dao::Database& db = core::base().DbDossier;
    m_edition->Init(db);
    Caption(m_edition->titre());
    try {
        // A mode from 2 names the saved view the caller chose (1 the first of the type's, by name).
        const int vue = m_edition->param().Mode - 1;
        const QStringList noms = vue >= 1 ? NomsContextes(db, m_edition->param().TypeEdition) : QStringList();
        // The range tests come before noms.at, which needs a valid position. A view that is out of
        // range or cannot be restored falls back to the default context.
        if (vue < 1 || vue > noms.size() || !m_edition->restaureContexte(db, noms.at(vue - 1)))
            m_edition->restaureContexteDefaut(db);
    } catch (const vb::Erreur&) {
        // Without a table of contexts the edition opens as it is.
    }
    const session::ParamEdEcran& p = m_edition->param();
    lblGroupe.Visible(p.ZoneRgpVisible);
    cboGroupe.Visible(p.ZoneRgpVisible);
    lblTotal.Visible(p.ZoneTotVisible);
    // While this is set the Click handler of cboGroupe returns at once, so filling the list and
    // setting its index cannot start a filling before the one at the end.
    m_remplissage = true;
    cboGroupe.Clear();
    cboGroupe.AddItem(QStringLiteral("(aucun regroupement)"));
    for (const ColonneEdEcran& c : m_edition->colonnes())
        cboGroupe.AddItem(c.titre);
    // Only the first grouping column can be shown in the list. With no group the -1 becomes index
    // 0, the "no grouping" item.
    const int groupe = m_edition->contexte.groupes.isEmpty() ? -1 : m_edition->indexColonne(m_edition->contexte.groupes.first());
    cboGroupe.ListIndex(groupe + 1);
    m_remplissage = false;
    remplit();
}

void FrmEdEcran::fermeGrille()
{
    // The grid goes first because it holds a plain pointer to m_ecran.
    m_grille.reset();
    m_ecran.reset();
}

// A grid of its own for each filling: in recordset mode over the request, or in memory with the
// lines of the groups.
void FrmEdEcran::construitGrille(bool groupee)
{
    // The old pair must go before the new screen is assigned; otherwise the old grid would for a
    // moment point to a freed screen.
    fermeGrille();
    m_ecran = std::make_unique<grid::EcranForms>(*this, PictScroll, Cellule, &ScBarre);
    m_grille = std::make_unique<grid::Scroll>();
    m_grille->ecran(m_ecran.get());
    m_grille->Form(this);
    m_grille->DataBase(core::base().DbDossier);
    m_grille->Style(StyleGrille | (groupee ? grid::style::Memoire : grid::style::Recordset));
    // In memory mode the size comes from m_lignes, so remplit has to compute the lines before
    // calling this. An edition without lines still gets one row.
    m_grille->Maxligne(groupee ? std::max<int>(1, int(m_lignes.size())) : grid::LignesMax);
    const QList<ColonneEdEcran>& colonnes = m_edition->colonnes();
    for (int i = 0; i < colonnes.size(); ++i) {
        const ColonneEdEcran& ce = colonnes[i];
        auto c = std::make_shared<grid::Colonne>();
        c->Identifiant = identifiant(i);
        c->TitreLong = ce.titre;
        c->TitreCourt = ce.titre;
        c->Localisation = grid::localisation::Grille;
        c->Style = grid::stylecol::NonEcrite;
        // A hidden column is still added, with a width of 0, so that positions and keys go on
        // matching the edition's columns.
        const bool masquee = m_edition->contexte.masquees.contains(ce.champ, Qt::CaseInsensitive);
        // Texts take room for a label, numbers and dates for their value.
        const int minimum = ce.totalisable || ce.type == dao::dbDate ? LargeurMin : 2 * LargeurMin;
        // A title of 10 characters asks for 12 * 7 = 84, raised to 90 for a number or date and to
        // 180 for a text. One of 40 characters asks for 294 and is cut to 260.
        c->Largeur = masquee ? 0 : std::clamp(int(ce.titre.size() + 2) * PixelsParCaractere, minimum, LargeurMax);
        if (groupee) {
            // The lines of the groups hold their texts as shown.
            c->TypeSaisie(grid::types::Texte);
        } else {
            c->Champ = ce.champ;
            if (ce.totalisable) {
                c->TypeSaisie(grid::types::Nombre);
                c->Format = QStringLiteral("15.2");
            } else if (ce.type == dao::dbDate) {
                c->TypeSaisie(grid::types::Date);
                c->FormatAff = QStringLiteral("dd/mm/yyyy");
            } else {
                c->TypeSaisie(grid::types::Texte);
            }
        }
        c->Cadrage = int(ce.alignement);
        // Individual colours are needed only with groups, since GetStyles changes nothing when
        // m_lignes is empty.
        c->MultiColor = groupee;
        m_grille->AddCol(c);
    }
    m_grille->FinParam();
    m_grille->MajEcran(0);
    grid::relieControles(*m_grille, *m_ecran);
}

void FrmEdEcran::remplit()
{
    core::SablierEcran sablier;
    dao::Database& db = core::base().DbDossier;
    const bool groupee = !m_edition->contexte.groupes.isEmpty();
    // Emptied without grouping, and not just left alone: texteCellule and GetStyles take an empty
    // list as the sign that the grid reads the recordset.
    m_lignes = groupee ? m_edition->lignes(db) : QList<LigneEdEcran>();
    construitGrille(groupee);
    if (groupee) {
        const QList<ColonneEdEcran>& colonnes = m_edition->colonnes();
        // The grid counts its lines from 1, the list from 0.
        for (int l = 0; l < m_lignes.size(); ++l)
            for (int i = 0; i < colonnes.size(); ++i)
                m_grille->DonneeL(l + 1, identifiant(i), texteGroupe(m_lignes[l], colonnes[i], i));
    } else {
        m_grille->JeuEnregistrement(m_edition->sql());
    }
    // Before the first activation Form_Activate does this drawing; after it, each new grid must be
    // drawn here.
    if (!m_premiereActivation) {
        m_grille->MajEcran(-1);
        m_grille->Refresh();
        m_grille->GotFocus();
    }
    // The totals read every row of the edition: they come once the first page is shown.
    lblTotal.Caption(QString());
    // Each filling takes a new number. If filling 5 is followed by filling 6 before its totals
    // have run, the call left by 5 finds 6 and does nothing, so only the latest filling is summed.
    const int generation = ++m_generationTotaux;
    if (lblTotal.Visible())
        QTimer::singleShot(0, &m_contexteTotaux, [this, generation] {
            if (generation == m_generationTotaux) CalculeTotaux();
        });
}

void FrmEdEcran::CalculeTotaux()
{
    // The totals zone: the sums of the columns that add up, over every row of the edition.
    QStringList totaux;
    QStringList sommes;
    // The sums are asked for in column order, and the reading loop below skips the same columns,
    // so field k always belongs to the column being read.
    for (const ColonneEdEcran& c : m_edition->colonnes())
        if (c.totalisable) sommes << QStringLiteral("Sum([") + c.champ + QStringLiteral("])");
    if (!sommes.isEmpty() && lblTotal.Visible()) {
        core::SablierEcran sablier;
        // The edition's own request is the inner query, so the sums cover the same rows as the
        // ungrouped grid.
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT ") + sommes.join(u',') + QStringLiteral(" FROM (") + m_edition->sql() + QStringLiteral(") AS T"),
            dao::dbOpenSnapshot);
        int k = 0;
        for (const ColonneEdEcran& c : m_edition->colonnes()) {
            if (!c.totalisable) continue;
            const vb::Variant v = rs.fields()(k++).Value();
            // A sum over no rows is Null in SQL and is shown as 0,00.
            totaux << c.titre + QStringLiteral(" : ")
                    + QLocale(QLocale::French).toString(vb::IsNull(v) ? 0.0 : vb::CDbl(v), 'f', 2);
        }
        rs.Close();
    }
    lblTotal.Caption(totaux.isEmpty() ? QString() : QStringLiteral("Totaux - ") + totaux.join(QStringLiteral("   ")));
}

QString FrmEdEcran::texteCellule(int ligne, int colonne)
{
    if (!m_grille || colonne < 0 || colonne >= m_edition->colonnes().size()) return {};
    // Grouped cells are rebuilt from the lines in memory, by the function that filled the grid.
    if (!m_lignes.isEmpty()) return texteGroupe(m_lignes.value(ligne - 1), m_edition->colonnes()[colonne], colonne);
    const grid::ColonnePtr c = m_grille->GetCol(identifiant(colonne));
    const vb::Variant v = m_grille->DonneeL(ligne, identifiant(colonne));
    if (vb::IsNull(v) || vb::IsEmpty(v)) return {};
    if (m_edition->colonnes()[colonne].totalisable) return QLocale(QLocale::French).toString(vb::CDbl(v), 'f', 2);
    return vb::CStr(v);
}

void FrmEdEcran::GetStyles(int& ligne, const QString&, QString&, long& couleur, grid::Police& police)
{
    // The ungrouped grid always stops here, because m_lignes is then empty.
    if (ligne < 1 || ligne > m_lignes.size()) return;
    const LigneEdEcran& l = m_lignes[ligne - 1];
    if (l.genre == LigneEdEcran::Detail) return;
    police.gras = true;
    // The middle value starts at 30, grows by 10 a level and stops at 60: level 1 gives 40, and
    // level 3 and all deeper ones share 60. Hue and saturation stay those of the base colour.
    couleur = CouleurTSL(Teinte(kCouleurGroupes), std::min(60.0, 30.0 + 10 * l.niveau), Saturation(kCouleurGroupes));
}

void FrmEdEcran::Regroupe(const QStringList& colonnes)
{
    // Replaces the whole grouping; an empty list takes the grid back to recordset mode.
    m_edition->contexte.groupes = colonnes;
    remplit();
}

void FrmEdEcran::Filtre(const QString& condition)
{
    m_edition->contexte.filtre = condition.trimmed();
    remplit();
}

void FrmEdEcran::SauveContexte(const QString& nom, bool defaut)
{
    m_edition->sauveContexte(core::base().DbDossier, nom, defaut);
}

bool FrmEdEcran::RestaureContexte(const QString& nom)
{
    // When the context cannot be restored, neither the list nor the grid is touched.
    if (!m_edition->restaureContexte(core::base().DbDossier, nom)) return false;
    // Keeps the change of index from starting a filling of its own; the single one below is
    // enough.
    m_remplissage = true;
    const int groupe = m_edition->contexte.groupes.isEmpty() ? -1 : m_edition->indexColonne(m_edition->contexte.groupes.first());
    cboGroupe.ListIndex(groupe + 1);
    m_remplissage = false;
    remplit();
    return true;
}

bool FrmEdEcran::Imprime()
{
    try {
        session::OuvreParamEdition();
    } catch (const vb::Erreur&) {
        // Without the edition database there is no model either.
        dao::Database aucune;
        return m_edition->Imprime(aucune);
    }
    return m_edition->Imprime(core::base().DbParam);
}

void FrmEdEcran::ouvreFiltre()
{
    if (m_edition->tablePrincipale().isEmpty()) {
        core::MsgBoite(QStringLiteral("i#Le filtre n'est offert que sur l'édition d'une table."), Caption());
        return;
    }
    // The filter window is made once and kept until Form_Unload. Its table and options are set
    // before it is loaded.
    if (!m_filtre) {
        m_filtre = &forms::Nouvelle<FrmFiltreEdEcran>();
        m_filtre->TableEdition(m_edition->tablePrincipale());
        m_filtre->ClassementInvisible(true);
        m_filtre->FormParent(this);
        forms::Load(*m_filtre);
    }
    core::OuvreFenetre(this, *m_filtre);
    core::AttendFermeture(*m_filtre);
    // This window may be unloaded during the wait; Form_Unload then unloads the filter window and
    // clears m_filtre. Testing by name first keeps the null pointer from being used.
    if (core::FenetreOuverte(QStringLiteral("FrmFiltreEdEcran"))) Filtre(m_filtre->sqlwhere());
}

void FrmEdEcran::demandeContexte(bool defaut)
{
    dialogs::DemandeSaisie d;
    d.legende = QStringLiteral("Contexte");
    d.libelle = QStringLiteral("Nom du contexte :");
    d.caseVisible = false;
    core::ecran().OuvreFenetre(d, core::OuvertureModale);
    // A cancelled dialog or a name made only of blanks saves nothing.
    if (d.valide && !d.texte.trimmed().isEmpty()) SauveContexte(d.texte.trimmed(), defaut);
}

void FrmEdEcran::MenuContextes()
{
    FrmPopupEdEcran popup;
    // The same list serves to fill the menu and to read the choice back, so the positions agree.
    const QList<EditionEcran::ContexteSauve> contextes = m_edition->contextesSauves(core::base().DbDossier);
    popup.Prepare(contextes);
    popup.Affiche(widget());
    // With nothing chosen the index is -1 and none of the branches below is taken.
    if (popup.Mnuindex == 0 || popup.Mnuindex == 1) {
        demandeContexte(popup.Mnuindex == 1);
    } else if (popup.Mnuindex == 2) {
        dialogs::DemandeSaisie d;
        d.legende = QStringLiteral("Contexte");
        d.libelle = QStringLiteral("Nom du contexte à supprimer :");
        core::ecran().OuvreFenetre(d, core::OuvertureModale);
        if (d.valide) m_edition->supprimeContexte(core::base().DbDossier, d.texte.trimmed());
    } else if (popup.Mnuindex >= FrmPopupEdEcran::PremierContexte) {
        // Item 6 is the context at position 2. The name comes from the list because the caption
        // may begin with "> ".
        RestaureContexte(contextes.value(popup.Mnuindex - FrmPopupEdEcran::PremierContexte).nom);
    }
}

void FrmEdEcran::Bouton_Click(int Index)
{
    try {
        switch (Index) {
        case 0:
            forms::Unload(*this);
            break;
        case 1:
            ouvreFiltre();
            break;
        case 2:
            MenuContextes();
            break;
        case 3:
            Imprime();
            break;
        default:
            break;
        }
    } catch (const vb::Erreur&) {
        // The window is closed only when GereErreur returns true; otherwise it stays open after
        // the error.
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

void FrmEdEcran::Form_KeyDown(int& KeyCode, int Shift)
{
    core::GereTouches(*this, KeyCode, Shift);
}

void FrmEdEcran::Form_Unload(int&)
{
    ++m_generationTotaux; // totals not computed yet are not wanted any more
    // Done while the controls the grid draws on still exist.
    fermeGrille();
    if (m_filtre && core::FenetreOuverte(QStringLiteral("FrmFiltreEdEcran"))) forms::Unload(*m_filtre);
    m_filtre = nullptr;
    // An error in giving the option back is swallowed so that the rest of the closing still takes
    // place.
    try {
        session::LibereOption(session::OptionEditionEcran);
    } catch (const vb::Erreur&) {
    }
    core::FermeFenetre(*this);
    InitListeParamContextPartout();
}

} // namespace editions
