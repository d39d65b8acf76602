// The header popup: a click with a button other than the left one on the header offers to add
// columns, move or remove the clicked one, put columns into the complement, choose one of the
// stored layouts of the grid's key, and save, save under a name or delete a layout. A user
// refused the personalisation of grids is offered only the move.

#include "grid/interne.h"
#include "grid/listechamps.h"
#include "grid/scroll.h"

#include "core/etat.h"
#include "core/modbase.h"
#include "core/valeurs.h"
#include "dialogs/saisie.h"
#include "platform/vb/erreur.h"

#include <tuple>

namespace grid {

namespace {

    const QString kAjoutCol = QStringLiteral("SPM_AJOUTCOL");
    const QString kDeplCol = QStringLiteral("SPM_DEPLCOL");
    const QString kSupprCol = QStringLiteral("SPM_SUPPRCOL");
    const QString kAjoutCompl = QStringLiteral("SPM_AJOUTCOMPL");
    const QString kEnreg = QStringLiteral("SPM_VUE_ENREG");
    const QString kEnregSous = QStringLiteral("SPM_VUE_ENREGSOUS");
    const QString kSupprVue = QStringLiteral("SPM_VUE_SUPPR");
    // Followed by the layout's rank, as in "VUE3". The other keys start with "SPM_", so testing
    // for this prefix cannot catch "SPM_VUE_ENREG".
    const QString kVue = QStringLiteral("VUE");
    // Stopping at 9 keeps each layout's shortcut to a single digit, "&1" to "&9".
    constexpr int VuesMax = 9;
    // Making room for an added column does not narrow any column below this width.
    constexpr int LargeurMinimale = 19;
    // Names are cut to this many characters before they are written to the row.
    constexpr int LongueurNom = 50;

    ElementMenu separateur()
    {
        return { QStringLiteral("-"), {}, true, false, 0 };
    }

    QStringList titresDe(const QList<ColonnePtr>& colonnes)
    {
        // Titles keep the order of the columns, because the indices ChoisitChamps returns are used
        // directly on the same list.
        QStringList r;
        for (const auto& c : colonnes) r.append(c->TitreLong);
        return r;
    }

    // The input window for a layout's name; nothing when it was left.
    std::optional<std::pair<QString, bool>> demandeNom(const QString& legende, const QString& nom, bool defaut)
    {
        dialogs::DemandeSaisie d;
        d.legende = legende;
        d.libelle = QStringLiteral("Nom du paramétrage");
        d.texte = nom;
        d.caseVisible = true;
        d.caseCochee = defaut;
        // A window that could not be opened counts as one that was cancelled. A validated name is
        // trimmed and can still be empty, which the callers have to test.
        if (!core::ecran().OuvreFenetre(d, core::OuvertureModale) || !d.valide) return std::nullopt;
        return std::make_pair(d.texte.trimmed(), d.caseCochee);
    }

} // namespace

// ---------------------------------------------------------------- A. opening

void Scroll::PopupEntete()
{
    // When the grid refuses to leave its current position, no menu is opened.
    if (!Deplacement(deplacement::SansMouvement)) return;
    declareColonnesOrigine();
    QList<ColonnePtr> aAjouter, candidatsCompl;
    int montrees = 0, enComplement = 0;
    for (const auto& c : m_colonnes) {
        // A column of width 0 is neither counted nor offered in any of the lists.
        if (c->Largeur == 0) continue;
        if (c->Localisation & localisation::Grille)
            ++montrees;
        else
            aAjouter.append(c);
        // A column can be in the grid and in the complement at once, so this test is separate from
        // the one above. Image columns cannot go into the complement.
        if ((m_style & style::Complement) && !(c->Style & stylecol::Image)) {
            if (c->Localisation & localisation::Complement)
                ++enComplement;
            else
                candidatsCompl.append(c);
        }
    }
    const auto clic = colonne(m_numColSurvol);
    const bool perso = core::dossier().PersonnalisationRefusee != 1 && (m_style & style::PopupColonnes);
    // Removal needs at least 2 shown columns, so that one remains. A ListeGrille column sets the
    // count to 0, which hides the command for it whatever the number shown.
    const int supprimables = clic && (clic->Localisation & localisation::ListeGrille) ? 0 : montrees;
    const bool fixe = (m_style & style::PremiereColonneFixe) && m_numColSurvol == 1;

    QList<ElementMenu> menu {
        { QStringLiteral("&Ajouter des colonnes"), kAjoutCol, perso && !aAjouter.isEmpty(), false, 0 },
        { QStringLiteral("&Déplacer la colonne"), kDeplCol, !fixe && !(m_style & style::ColonnesFixes) && montrees >= 2, false, 0 },
        { QStringLiteral("&Supprimer la colonne"), kSupprCol, perso && supprimables >= 2, false, 0 },
    };
    // If none of the three column commands is available no menu opens at all, and the layouts are
    // not offered on their own.
    if (!menu[0].visible && !menu[1].visible && !menu[2].visible) {
        GotFocus();
        return;
    }
    if (perso) {
        // Offered just while the complement is empty: one column already in it is enough to hide
        // the command.
        if (!(m_style & style::SansComplementPopup) && !candidatsCompl.isEmpty() && enComplement == 0) {
            menu.append(separateur());
            menu.append({ QStringLiteral("Ajouter dans le &complément"), kAjoutCompl, true, false, 0 });
        }
        menu.append(separateur());
        int vues = 0;
        if (!core::base().DbDossier.isNothing() && !m_typeParametrage.isEmpty()) {
            // A failure while reading the layouts leaves the list short or empty, and the menu
            // still opens with its other commands.
            try {
                dao::Recordset rs = ouvreSysScroll(QStringLiteral("Défaut"));
                // Defaults come first in this index, as True sorts before False, so ">=" on the
                // key with True starts at the default layout and goes on through the others.
                // appartientACle ends the walk at the first row of another key.
                rs.Seek(QStringLiteral(">="), m_typeParametrage, true);
                for (; appartientACle(rs) && vues < VuesMax; rs.MoveNext()) {
                    ++vues;
                    const QString nom = texteDe(rs(QStringLiteral("Nom")).Value());
                    const long id = vb::CLng(rs(QStringLiteral("ID")).Value());
                    // A layout without a name is listed as "&1 - Standard", for instance. The
                    // row's ID travels in the last member, which popupChoisitVue gets back, and
                    // the layout in use is ticked.
                    menu.append({ QStringLiteral("&%1 - %2").arg(vues).arg(nom.isEmpty() ? QStringLiteral("Standard") : nom),
                        kVue + QString::number(vues), true, id == m_idParametrage, id });
                }
                core::FermeRecordset(rs);
            } catch (const vb::Erreur&) {
            }
        }
        menu.append(separateur());
        menu.append({ QStringLiteral("&Enregistrer"), kEnreg, true, false, 0 });
        menu.append({ QStringLiteral("E&nregistrer Sous..."), kEnregSous, true, false, 0 });
        // With a single layout there is nothing to fall back on, so deletion is not offered.
        if (vues >= 2) menu.append({ QStringLiteral("S&upprimer"), kSupprVue, true, false, 0 });
    }
    // The entry control or the line cursor is taken off before the menu opens; finCommandePopup
    // puts back whichever applies afterwards.
    if (m_saisie)
        m_ecran->parqueSaisie();
    else
        AffCurseur();

    const QString cle = m_ecran->menuContextuel(menu);
    // A move goes on with the mouse after the menu has closed, so it leaves without
    // finCommandePopup, which would bring back the entry control or the cursor in the middle of
    // it.
    if (cle == kDeplCol && clic) {
        debutDeplacementColonne();
        return;
    }
    if (cle == kAjoutCol) {
        popupAjoutColonnes(aAjouter);
    } else if (cle == kSupprCol) {
        popupSupprimeColonne();
    } else if (cle == kAjoutCompl) {
        popupAjoutComplement(candidatsCompl);
    } else if (cle.startsWith(kVue)) {
        for (const auto& e : menu)
            if (e.cle == cle) popupChoisitVue(e.donnee);
    } else if (cle == kEnreg) {
        popupEnregistre();
    } else if (cle == kEnregSous) {
        popupEnregistreSous();
    } else if (cle == kSupprVue) {
        popupSupprimeVue();
    }
    // Reached also when the menu was closed without a choice, since the cursor or entry control
    // taken off above has to come back then too.
    finCommandePopup();
}

// ---------------------------------------------------------------- B. adding columns

void Scroll::popupAjoutColonnes(const QList<ColonnePtr>& candidats)
{
    const auto choix = ChoisitChamps(titresDe(candidats));
    if (!choix) return;
    struct Sauvegarde
    {
        ColonnePtr c;
        int largeur, localisation;
    };
    // All the columns are saved, not just the chosen ones, because making room can narrow any of
    // them.
    QList<Sauvegarde> avant;
    for (const auto& c : m_colonnes) avant.append({ c, c->Largeur, c->Localisation });
    // Putting back restores every column, its width and its placement alike.
    auto remet = [&avant] {
        for (const auto& s : avant) {
            s.c->Largeur = s.largeur;
            s.c->Localisation = s.localisation;
        }
    };
    // A column exactly at the minimum has nothing left to give, and one of fixed width may not
    // give anything.
    auto reductible = [](const Colonne& c) {
        return c.Largeur > LargeurMinimale && !(c.Style & stylecol::LargeurFixe);
    };

    int total = 0;
    // Each shown column counts one pixel beyond its width: widths of 100 and 80 take 182.
    for (const auto& c : m_colonnes)
        if (c->Largeur != 0 && (c->Localisation & localisation::Grille)) total += c->Largeur + 1;
    // The width the columns may fill, less the scroll bar when there is one.
    const int utile = m_ecran->scaleWidth(Cible::Lignes) - (m_barre ? m_ecran->largeurBarre() : 0);

    for (int i : *choix) {
        Colonne& ajoutee = *candidats[i];
        ajoutee.Localisation |= localisation::Grille;
        total += ajoutee.Largeur;
        // Room is found in three steps. With 300 usable, 290 taken and a column of 60 added, the
        // excess is 50: the new column first drops to 19 and gives 41, leaving 9. Then the first
        // column wider than 28 gives these 9 by itself, and failing one, several share them.
        int exces = total - utile;
        if (exces <= 0) continue;
        // Width, total and excess change together here; taking pixels from a column any other way
        // would put the next steps out of step.
        auto donne = [&](Colonne& c, int part) {
            c.Largeur -= part;
            total -= part;
            exces -= part;
        };
        if (reductible(ajoutee)) donne(ajoutee, ajoutee.Largeur - LargeurMinimale);
        if (exces > 0)
            for (const auto& c : m_colonnes)
                if ((c->Localisation & localisation::Grille) && reductible(*c) && c->Largeur > exces + LargeurMinimale) {
                    donne(*c, exces);
                    break;
                }
        // No single column could give it all, so each in turn gives what it can down to the
        // minimum, until the excess is gone.
        for (int k = 0; exces > 0 && k < NbCol(); ++k) {
            Colonne& c = *m_colonnes[k];
            if ((c.Localisation & localisation::Grille) && reductible(c))
                donne(c, std::min(exces, c.Largeur - LargeurMinimale));
        }
        // All or nothing: if one chosen column does not fit, those already accepted in this same
        // choice are withdrawn too.
        if (exces > 0) {
            remet();
            return;
        }
    }
    // The new sizes hold only if InitFnctTaille accepts them; otherwise widths and placements go
    // back and nothing is redrawn.
    if (InitFnctTaille(true))
        Refresh();
    else
        remet();
}

// ---------------------------------------------------------------- C. moving, D. removing

void Scroll::debutDeplacementColonne()
{
    // Puts the grid into its moving state and hands over to the mouse; no column changes place
    // here.
    m_ecran->parqueSaisie();
    m_colonneEnDeplacement = true;
    m_curMode = mode::DeplaceSurPlace;
    const Cible cible = m_ecran->aEntete() ? Cible::Entete : Cible::Lignes;
    const int haut = m_ecran->aEntete() ? m_hauteurEntete : m_hauteurTitre;
    // The mouse is brought to the left edge of the clicked column, 2 pixels below the titles,
    // because choosing in the menu has taken it elsewhere.
    m_ecran->placeSouris(cible, QPoint(m_zonesTexte[0][m_numColSurvol].left(), haut + 2));
    m_ecran->pointeur(pointeurs::ColonneDeplacee);
    confineDeplacement(cible, haut);
}

void Scroll::popupSupprimeColonne()
{
    const auto c = colonne(m_numColSurvol);
    if (!c) return;
    const int avant = c->Localisation;
    // Just the placement changes: a complement bit is kept, and the column stays in m_colonnes
    // with its width, so the next menu offers it among those to add.
    c->Localisation = (avant & ~localisation::Grille) | localisation::Nulle;
    if (InitFnctTaille(true))
        Refresh();
    else
        c->Localisation = avant;
}

// ---------------------------------------------------------------- E. into the complement

void Scroll::popupAjoutComplement(const QList<ColonnePtr>& candidats)
{
    const auto choix = ChoisitChamps(titresDe(candidats));
    if (!choix) return;
    // The bit is added to the present placement, so a column shown in the grid stays there as
    // well.
    for (int i : *choix) candidats[i]->Localisation |= localisation::Complement;
    // Comes before the button, whose state depends on the list of complement fields.
    ActualiseZoneComplement();
    m_ecran->activeBoutonComplement(!m_champsComplCourant.isEmpty());
    ComplAReactiver();
}

// ---------------------------------------------------------------- F. to J. the layouts

void Scroll::popupChoisitVue(long id)
{
    if (core::base().DbDossier.isNothing()) return;
    try {
        dao::Recordset rs = ouvreSysScroll(QStringLiteral("Primaire"));
        // A layout deleted in the meantime, or the one already in use, changes nothing.
        if (core::ChercheCle(rs, QStringLiteral("="), { vb::Variant(static_cast<int>(id)) }) && id != m_idParametrage) {
            ComplAReactiver();
            // litParametrage works from the row ChercheCle has just found, so the recordset must
            // stay open and in place until it returns.
            litParametrage(rs);
            InitFnctTaille(true);
            Refresh();
        }
        core::FermeRecordset(rs);
    } catch (const vb::Erreur&) {
    }
}

void Scroll::popupEnregistre()
{
    if (core::base().DbDossier.isNothing()) return;
    dao::Recordset rs = ouvreSysScroll(QStringLiteral("Primaire"));
    const bool existe = core::ChercheCle(rs, QStringLiteral("="), { vb::Variant(static_cast<int>(m_idParametrage)) });
    // These are the values the window opens with. A layout without a name is presented as
    // "Standard", as in the menu, and takes that name for good once written.
    QString nom;
    bool defaut = false;
    if (existe) {
        nom = texteDe(rs(QStringLiteral("Nom")).Value());
        if (nom.isEmpty()) nom = QStringLiteral("Standard");
        defaut = vb::CBool(rs(QStringLiteral("Défaut")).Value());
    }
    if (const auto r = demandeNom(QStringLiteral("Enregistrer..."), nom, defaut)) std::tie(nom, defaut) = *r;
    // The row gone meanwhile has nothing left to rename: the arrangement is stored nowhere.
    if (existe && !nom.isEmpty()) {
        {
            rs.Edit();
            rs(QStringLiteral("Nom")) = nom.left(LongueurNom);
            rs(QStringLiteral("Défaut")) = defaut;
            core::MajEnregistrement(rs);
        }
        core::FermeRecordset(rs);
        StockerParametrage();
        if (defaut) enleveAutresDefauts();
        StockerParametrage();
        return;
    }
    core::FermeRecordset(rs);
    StockerParametrage();
}

void Scroll::enleveAutresDefauts()
{
    try {
        // The rows are listed first and changed afterwards: clearing the mark moves a row within
        // the very index being walked, and the walk could then skip some.
        QList<long> autres;
        dao::Recordset rs = ouvreSysScroll(QStringLiteral("Défaut"));
        rs.Seek(QStringLiteral("="), m_typeParametrage, true);
        for (; appartientACle(rs) && vb::CBool(rs(QStringLiteral("Défaut")).Value()); rs.MoveNext()) {
            const long id = vb::CLng(rs(QStringLiteral("ID")).Value());
            // The layout in use keeps its mark, so m_idParametrage must already name the new
            // default when this is called.
            if (id != m_idParametrage) autres.append(id);
        }
        // One row at a time, each by its identity.
        rs.setIndex(QStringLiteral("Primaire"));
        for (long id : autres) {
            // A row deleted since the list was made is passed over.
            if (!core::ChercheCle(rs, QStringLiteral("="), { vb::Variant(static_cast<int>(id)) })) continue;
            rs.Edit();
            rs(QStringLiteral("Défaut")) = false;
            core::MajEnregistrement(rs);
        }
        core::FermeRecordset(rs);
    } catch (const vb::Erreur&) {
    }
}

void Scroll::popupEnregistreSous()
{
    const auto r = demandeNom(QStringLiteral("Enregistrer sous..."), QString(), false);
    // Cancelling, an empty name, no open database or a grid without a key all end here, before any
    // row is added.
    if (!r || r->first.isEmpty() || core::base().DbDossier.isNothing() || m_typeParametrage.isEmpty()) return;
    dao::Recordset rs = ouvreSysScroll(QString());
    rs.AddNew();
    rs(QStringLiteral("TypeVue")) = m_typeParametrage;
    rs(QStringLiteral("Nom")) = r->first.left(LongueurNom);
    rs(QStringLiteral("Modifiable")) = true;
    rs(QStringLiteral("Environnement")) = QString();
    rs(QStringLiteral("ChampsScroll")) = QString();
    rs(QStringLiteral("ChampsCompl")) = QString();
    rs(QStringLiteral("Défaut")) = r->second;
    // The ID is read while the new row is still being added: after the update the recordset no
    // longer stands on it.
    const long id = vb::CLng(rs(QStringLiteral("ID")).Value());
    // If the write is refused, the grid stays attached to the layout it had.
    const bool ecrit = core::MajEnregistrement(rs) == core::StatutOk;
    core::FermeRecordset(rs);
    if (!ecrit) return;
    // Has to come before the two calls below: enleveAutresDefauts spares the row bearing this ID,
    // and with the old one it would clear the mark just written.
    m_idParametrage = id;
    StockerParametrage();
    if (r->second) enleveAutresDefauts();
}

void Scroll::popupSupprimeVue()
{
    if (core::base().DbDossier.isNothing()) return;
    dao::Recordset rs = ouvreSysScroll(QStringLiteral("Primaire"));
    if (!core::ChercheCle(rs, QStringLiteral("="), { vb::Variant(static_cast<int>(m_idParametrage)) })) {
        core::FermeRecordset(rs);
        return;
    }
    // When the row cannot be deleted, the grid and its layout stay as they are.
    if (core::SupprimeEnregistrement(rs) != core::StatutOk) {
        core::FermeRecordset(rs);
        return;
    }
    rs.setIndex(QStringLiteral("Défaut"));
    // The successor is the layout already marked as default, if one is left for this key.
    rs.Seek(QStringLiteral("="), m_typeParametrage, true);
    bool suivante = appartientACle(rs);
    if (!suivante) {
        rs.setIndex(QStringLiteral("TypeVue"));
        rs.Seek(QStringLiteral(">="), m_typeParametrage, QString());
        if (appartientACle(rs)) {
            // With no default left, the first remaining layout of the key is promoted, so that the
            // key has one again.
            rs.Edit();
            rs(QStringLiteral("Défaut")) = true;
            suivante = core::MajEnregistrement(rs) == core::StatutOk;
            if (suivante) {
                // Looked up again through the default index, which now holds the promoted row, so
                // that litParametrage below reads from a current record.
                rs.setIndex(QStringLiteral("Défaut"));
                rs.Seek(QStringLiteral("="), m_typeParametrage, true);
                suivante = appartientACle(rs);
            }
        }
    }
    // If no layout is left for the key, the grid keeps its present arrangement on screen.
    if (suivante) {
        litParametrage(rs);
        InitFnctTaille(true);
        Refresh();
    }
    core::FermeRecordset(rs);
}

// ---------------------------------------------------------------- K. closing every command

void Scroll::finCommandePopup()
{
    const auto courante = colonne(m_numColCourante);
    // The command may have hidden the current column. The first one open to entry replaces it, and
    // max turns a failed search into 0, meaning no current column.
    if (courante && ((courante->Style & stylecol::Popup) || !courante->affichee()))
        m_numColCourante = std::max(0, GetNumCol(GetFirstSaisissable(), false));
    if (m_numColCourante == 0 && !GetFirstSaisissable().isEmpty())
        m_numColCourante = std::max(0, GetNumCol(GetFirstSaisissable(), false));
    // Settles m_saisie for the new current column, so it must precede the test on it.
    regleSaisie();
    if (!m_saisie) {
        m_ecran->parqueSaisie();
        // Must be cleared before AffCurseur, which draws nothing while the cursor is masked.
        m_curseurMasque = false;
        AffCurseur();
    } else {
        if (m_style & style::CelluleGotFocus) {
            m_hote->CelluleGotFocus(m_nomScroll);
            // An error raised by the host during its call-back ends the command here, without
            // placing the entry control or taking the focus.
            if (m_errScroll) return;
        }
        placeSaisie();
    }
    SetFocus();
}

// ---------------------------------------------------------------- titles

void Scroll::ChangeTitreColonne(Colonne& c, const QString& titreLong, const QString& titreCourt)
{
    c.TitreLong = titreLong;
    c.TitreCourt = titreCourt;
    int position = 0;
    // The column is found by its address, so two columns with the same title are not confused.
    for (int i = 0; i < NbCol(); ++i)
        if (m_colonnes[i].get() == &c) position = i + 1;
    // The new titles are kept even when nothing can be drawn: value(0) gives an empty row if the
    // zones are not yet computed, and any position is then out of range.
    if (position < 1 || position >= m_zonesTexte.value(0).size()) return;
    dessineCelluleTitre(position);
    // The copy starts at x = 0 and not at the column, because dessineCelluleTitre draws its bottom
    // line back to the left edge. The added pixels take in the right and bottom lines.
    const QRect r(0, 0, m_zonesTexte[0][position].right() + 1, (m_ecran->aEntete() ? m_hauteurEntete : m_hauteurTitre) + 1);
    if (m_ecran->aEntete())
        recopieZoneEntete(r);
    else
        recopieZone(r);
}

} // namespace grid
