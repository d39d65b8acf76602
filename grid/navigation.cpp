// Navigation: every change of the current cell goes through Deplacement, which commits the cell
// being left, asks the host whether the cell and the line may be left, changes the line
// (ChangeLigne: up, down, pages, first and last, insertion, deletion, a given line, scrolling) and
// then the column, and tells the host that a cell was entered.

#include "grid/complement.h"
#include "grid/interne.h"
#include "grid/scroll.h"

#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "platform/vb/erreur.h"

#include <algorithm>

namespace grid {

// ---------------------------------------------------------------- enterable columns

bool Scroll::FirstSaisissable(int position) const
{
    // Only the columns before the position are looked at, so position 1 answers true whatever
    // column 1 is.
    for (int i = position - 1; i >= 1; --i)
        if (colonne(i) && colonne(i)->saisissable()) return false;
    return true;
}

// Mirror of FirstSaisissable towards limiteColonnes(); the column at the position itself is not
// tested.
bool Scroll::IsLastSaisissable(int position) const
{
    for (int i = position + 1; i <= limiteColonnes(); ++i)
        if (colonne(i) && colonne(i)->saisissable()) return false;
    return true;
}

// An empty answer means that no column can be entered; callers test it to choose between cell
// entry and a plain line cursor.
QString Scroll::GetFirstSaisissable() const
{
    for (int i = 1; i <= limiteColonnes(); ++i)
        if (colonne(i) && colonne(i)->saisissable()) return colonne(i)->Identifiant;
    return {};
}

bool Scroll::colonneCouranteSaisissable() const
{
    const auto c = colonne(m_numColCourante);
    return c && c->saisissable();
}

// Sets the position and nothing else: the cell is not committed and the host is not called, unlike
// a move through Deplacement.
void Scroll::colonneCourante(int position)
{
    m_numColCourante = position;
}

// ---------------------------------------------------------------- the refusal table

bool Scroll::deplacementRefuse(int code, std::optional<int>& ligne)
{
    // Answers true when the move must not start. Only Deplacement and rechercheAvant consult this
    // table; changeLigne does not, so a new caller of changeLigne has to ask first.
    const bool sansLibre = m_style & style::SansLigneLibre;
    const bool premiereSaisissable = !GetFirstSaisissable().isEmpty() && GetFirstSaisissable() == colonneGrille();
    switch (code) {
    case deplacement::Insertion:
        if (sansLibre && m_curLig == m_curMaxLigne) return true;
        // The limit is on filled lines, not on the current one: insertion is refused from any line
        // once m_maxLigne lines are filled.
        if (m_curMaxLigne == m_maxLigne) {
            core::MsgBoite(QStringLiteral("i#Nombre de ligne maximum atteint !"), QStringLiteral("Attention"));
            return true;
        }
        return false;
    case deplacement::Bas:
        if (sansLibre && m_curLig == m_curMaxLigne) return true;
        if (m_curLig == m_maxLigne) {
            m_ecran->bip();
            return true;
        }
        return false;
    case deplacement::Ligne:
        if (sansLibre && ligne && *ligne > m_curMaxLigne) ligne = m_curMaxLigne;
        return false;
    case deplacement::PremiereSaisissable:
        return m_curLig == 1 && m_ecran->focus() == Ecran::Focus::Saisie && premiereSaisissable;
    case deplacement::PageBas:
    case deplacement::Derniere: return m_curLig == m_curMaxLigne;
    case deplacement::Premiere: return m_curLig == 1;
    case deplacement::Haut:
    case deplacement::PageHaut: return m_curLig == 1 && !(m_style & style::RetourEntete);
    case deplacement::Precedente:
        return m_curLig == 1 && !(m_style & style::RetourEntete) && premiereSaisissable;
    case deplacement::Suivante:
        // Within a line the move goes on freely. It is refused only from the last enterable
        // column, on line m_maxLigne, or on the last filled line when the style has no free line.
        return (sansLibre || m_curLig == m_maxLigne) && (m_curLig == m_curMaxLigne || m_curLig == m_maxLigne)
            && IsLastSaisissable(m_numColCourante);
    default: return false;
    }
}

// ---------------------------------------------------------------- Deplacement

bool Scroll::Deplacement(std::optional<int> touche, std::optional<int> ligne, std::optional<vb::Variant> colonne,
    std::optional<int> ordre)
{
    // Steps in order: refusal table, commit of the cell, host's agreement to leave it, line,
    // column, entry into the new cell. m_ligneQuittee starts true and changeLigne lowers it when
    // the line may not be left. Once m_errScroll is raised by a host call, the method returns at
    // once.
    m_enDeplacement = true;
    m_ligneQuittee = true;
    m_ecritureRefusee = false;
    bool retour = false;
    if (touche) {
        if (deplacementRefuse(*touche, ligne)) {
            m_enDeplacement = false;
            return false;
        }
        m_cause = *touche;
        // Precedente leaves for the header only when no enterable column precedes the current one,
        // or when the grid is not in entry mode; otherwise it is an ordinary step to the left.
        if ((m_style & style::RetourEntete) && m_curLig == 1)
            retour = *touche == deplacement::Haut || *touche == deplacement::PageHaut
                || (*touche == deplacement::Precedente && (!m_saisie || FirstSaisissable(m_numColCourante)));
    }

    // Leaving the cell.
    int causeGardee = m_cause;
    if (m_saisie) {
        if (m_dansScroll) {
            if (const auto c = this->colonne(m_numColCourante)) {
                // In memory mode the table holds the stored value, otherwise the buffer of the
                // current line does. Numbers are compared by value and the rest as text, so a
                // number merely written another way does not mark the line as modified.
                const vb::Variant stockee = memoire() ? cellule(m_curLig, c->Corres) : m_tampon.value(c->Corres);
                const bool differe = c->TypeSaisie() == types::Nombre
                    ? m_ecran->valeurSaisie() != core::ValNum(stockee)
                    : m_ecran->texteSaisie() != texteDe(stockee);
                // This must be worked out before enregistreSaisie, while the stored value can
                // still differ from the entry. The mark is what makes changeLigne write the record
                // when the line is left.
                if (differe && m_cause != cause::Supprime && !(c->Style & stylecol::NonEcrite)) m_ligneModifiee = true;
            }
            enregistreSaisie();
            // Kept here and put back after the cell has been left, so that a cause set by the
            // host's CelluleLostFocus does not replace that of this move.
            causeGardee = m_cause;
            if (!m_modePlacementInitial) dessineCaret(true);
            if ((m_style & style::CelluleLostFocus) && !m_modePlacementInitial && m_celluleEnCours) {
                // Lowered before the call so that a move started by the host from inside it does
                // not announce the same leave again.
                m_celluleEnCours = false;
                // Any answer other than -1 keeps the user in the cell: the flag is raised again
                // and the whole move is dropped before the line or the column changes.
                if (m_hote->CelluleLostFocus(m_nomScroll) != -1) {
                    if (m_errScroll) return false;
                    m_celluleEnCours = true;
                    m_ecran->messageSaisie(MsgSaisieMaintenue);
                    m_enDeplacement = false;
                    m_ligneQuittee = false;
                    return false;
                }
            }
            // The entry control is put away first, then the cell is drawn with its committed
            // value.
            m_ecran->parqueSaisie();
            AffCellule(m_curLig, m_numColCourante);
        }
    } else if (!retour) {
        m_ecran->messageSaisie(MsgSaisieTerminee);
        if (m_ecran->typeChamp() == types::Choix) m_ecran->fermeListeSaisie();
        if (!m_modePlacementInitial) AffCurseur();
        m_curseurMasque = true;
    }
    m_cause = causeGardee;

    // The return to the header ends the move here: neither the line nor the column changes.
    if (retour) {
        m_cause = *touche;
        if (!m_modePlacementInitial) m_hote->retourentete2(m_nomScroll);
        m_ligneQuittee = true;
        m_enDeplacement = false;
        return true;
    }

    // The line.
    const int r = m_numColCourante;
    // In entry mode, Suivante and Precedente walk the columns and change line only when they run
    // out of them; otherwise they are plain line moves.
    if (touche) {
        switch (*touche) {
        case deplacement::Suivante:
            if (m_saisie)
                rechercheAvant(touche);
            else
                changeLigne(deplacement::Bas);
            break;
        case deplacement::Precedente:
            if (m_saisie)
                rechercheArriere();
            else
                changeLigne(deplacement::Haut);
            break;
        case deplacement::Haut:
        case deplacement::Bas:
        case deplacement::PageHaut:
        case deplacement::PageBas:
        case deplacement::Premiere:
        case deplacement::Derniere:
        case deplacement::Insertion:
        case deplacement::Suppression:
        case deplacement::SansMouvement: changeLigne(*touche); break;
        case deplacement::PremiereSaisissable:
            changeLigne(deplacement::PremiereSaisissable);
            colonne = vb::Variant(GetFirstSaisissable());
            break;
        case deplacement::Tri:
            changeLigne(deplacement::Premiere);
            TriScroll(std::nullopt, ordre);
            break;
        default: break;
        }
    }
    if (m_errScroll) return false;

    // The line could not be left: the user is put back on the column held before the move, or on
    // the first enterable one when there was none.
    if (!m_ligneQuittee) {
        m_celluleEnCours = true;
        m_enDeplacement = false;
        if (m_saisie && !GetFirstSaisissable().isEmpty()) {
            m_numColCourante = r != 0 ? r : GetNumCol(GetFirstSaisissable());
            placeSaisie();
        } else {
            m_curseurMasque = false;
            if (!m_modePlacementInitial) AffCurseur();
        }
        return false;
    }

    bool resultat = true;
    // The line is changed before the column because the column search below may itself go on to
    // further lines. A refused write makes the answer false, but the column step still runs.
    if (ligne && *ligne != m_curLig) {
        changeLigne(deplacement::Ligne, *ligne);
        if (m_errScroll) return false;
        if (m_ecritureRefusee) resultat = false;
    }
    // The column comes as an identifier or as a position; an empty identifier asks for no change
    // of column.
    if (m_saisie && colonne && !(colonne->isString() && colonne->texteBrut().isEmpty())) {
        ColonnePtr c;
        if (colonne->isString()) {
            const int n = GetNumCol(colonne->texteBrut());
            c = this->colonne(n);
        } else {
            c = this->colonne(vb::CInt(*colonne));
        }
        if (c) {
            if (c->saisissable()) {
                m_numColCourante = c->Index;
            } else if (c->affichee()) {
                // A column that is shown but not enterable serves as a starting point: the search
                // goes forward from it, onto following lines if needed. If it ends where it began,
                // nothing was found and the former column is taken back.
                const int ligneAvant = m_curLig;
                m_numColCourante = c->Index;
                rechercheAvant(std::nullopt);
                if (m_curLig == ligneAvant && m_numColCourante == c->Index) m_numColCourante = r;
            } else if (c->Largeur != 0) {
                core::MsgBoite(QStringLiteral("i#La colonne '") + c->TitreLong
                        + QStringLiteral("'@n'est pas gérée !@Pour cela veuillez revoir votre paramétrage."),
                    QStringLiteral("Attention"));
            } else {
                core::MsgBoite(QStringLiteral("i#Colonne : non accessible (Largeur 0)!"), QStringLiteral("Attention"));
            }
        }
    }
    if (m_numColCourante == 0) m_numColCourante = 1;
    // While m_niveauAffichage is not 0, or during the initial placement, the position changes but
    // the entry zone is not placed and the host is not told of an entry.
    if (m_niveauAffichage == 0 && !m_modePlacementInitial) {
        regleSaisie();
        if (m_saisie) {
            // The new line may have other enterable columns (its host sets them as the line
            // gets the focus): a move by code looks on that line, backwards when nothing
            // follows, rather than going on to the next one.
            if (!colonneCouranteSaisissable()) rechercheAvant(touche);
            placeSaisie();
            // m_celluleEnCours pairs the two host calls: a cell already announced as entered is
            // not announced again until it has been left.
            if ((m_style & style::CelluleGotFocus) && !m_celluleEnCours) {
                m_celluleEnCours = true;
                m_hote->CelluleGotFocus(m_nomScroll);
                if (m_errScroll) return false;
            }
        } else {
            m_ecran->typeChamp(types::Texte);
            m_ecran->messageSaisie(MsgSaisieMaintenue);
            m_curseurMasque = false;
            AffCurseur();
        }
    }
    m_curseurMasque = false;
    m_enDeplacement = false;
    m_ligneQuittee = true;
    // Called last, with the move flags already reset, so the host may start another move from it.
    if (m_style & style::ForcerSortie) m_hote->ForcerSortie(m_nomScroll);
    return resultat;
}

// ---------------------------------------------------------------- column searches

void Scroll::rechercheAvant(std::optional<int> touche)
{
    const int l = limiteColonnes();
    // Without this test, a grid with no enterable column would go down line after line until the
    // table refuses Bas.
    if (GetFirstSaisissable().isEmpty()) return;
    for (;;) {
        for (int i = m_numColCourante + 1; i <= l; ++i)
            if (colonne(i)->saisissable()) {
                m_numColCourante = i;
                return;
            }
        // Only Suivante, or a move by code without a key, goes on to the next line. Any other key
        // stays on its line and looks backwards instead.
        if (touche && *touche != deplacement::Suivante) {
            rechercheArriere();
            return;
        }
        std::optional<int> aucune;
        // changeLigne does not consult the refusal table, so it is asked here. On refusal the
        // column stays where the search began on this line, which is how Deplacement sees that
        // nothing was found.
        if (deplacementRefuse(deplacement::Bas, aucune)) return;
        changeLigne(deplacement::Bas);
        if (m_errScroll || m_ecritureRefusee) return;
        // The next pass starts at 0 + 1, the first column of the new line.
        m_numColCourante = 0;
    }
}

void Scroll::rechercheArriere()
{
    const int l = limiteColonnes();
    for (;;) {
        for (int i = m_numColCourante - 1; i >= 1; --i)
            if (colonne(i) && colonne(i)->saisissable()) {
                m_numColCourante = i;
                return;
            }
        changeLigne(deplacement::Haut);
        if (m_errScroll || m_ecritureRefusee) return;
        // The line just reached may not allow entry; regleSaisie settles it, and the search stops
        // when entry is off.
        regleSaisie();
        if (!m_saisie) return;
        // One past the last column, so that the last one is tested too: with 6 columns the search
        // restarts at 7 and looks at 6 first.
        m_numColCourante = l + 1;
    }
}

// ---------------------------------------------------------------- ChangeLigne

void Scroll::appelLigneGotFocus()
{
    // The call needs its style, is skipped during the initial placement, and is not made for a
    // line beyond the filled ones.
    if ((m_style & style::LigneGotFocus) && !m_modePlacementInitial && m_curLig <= m_curMaxLigne)
        m_hote->LigneGotFocus(m_nomScroll);
}

// Order matters: the host agrees to leave, the modified record is written, and only then is the
// target worked out, lines inserted or deleted, and the view scrolled. A refusal at either of the
// first two steps leaves m_curLig untouched and m_ligneQuittee false.
void Scroll::changeLigne(int code, int ligne)
{
    bool v = true;
    if ((m_style & style::LigneLostFocus) && !m_modePlacementInitial) {
        v = m_hote->LigneLostFocus(m_nomScroll);
        if (m_errScroll) return;
    }
    if (!v) {
        m_ligneQuittee = false;
        return;
    }
    // A deletion skips the write, since the record is about to go. A grid held in memory has
    // nothing to write here.
    if (recordset() && code != deplacement::Suppression && m_ligneModifiee) {
        // A line that could not be written stays current and modified; the access layer told why.
        if (!EcritLigne()) {
            m_ecritureRefusee = true;
            m_ligneQuittee = false;
            return;
        }
    }
    m_ligneModifiee = false;
    int n = m_curLig;
    switch (code) {
    case deplacement::Haut: n -= 1; break;
    case deplacement::Bas: n += 1; break;
    case deplacement::PageHaut: n = n + 1 - m_nbLigne; break;
    case deplacement::PageBas: n = n + m_nbLigne - 1; break;
    case deplacement::Premiere: n = 1; break;
    case deplacement::Derniere: n = m_curMaxLigne; break;
    case deplacement::Ligne: n = ligne; break;
    // Returns after the host's agreement and the write: this code commits the current line without
    // going anywhere.
    case deplacement::SansMouvement: m_ligneQuittee = true; return;
    default: break;
    }
    const int hauteur = m_hauteurLigne;
    if (code == deplacement::Insertion) {
        const bool refresh = m_refreshUtilisateur;
        m_refreshUtilisateur = true;
        const int rang = m_curLig - m_premiereLigneAff + 1;
        QRect zone;
        if (rang >= 1 && rang <= m_nbLigne && m_colonnesZonesSaisie > 0) {
            zone = QRect(QPoint(0, m_zonesTexte[rang][1].top()), m_zoneLignes.bottomRight());
            decaleLignes(hauteur, zone);
        }
        if (memoire()) {
            std::rotate(m_table.begin() + m_curLig, m_table.begin() + m_curMaxLigne + 1, m_table.begin() + m_curMaxLigne + 2);
            ++m_curMaxLigne;
            std::fill(m_table[m_curLig].begin(), m_table[m_curLig].end(), vb::Variant(QString()));
        } else {
            if (m_errScroll) {
                m_refreshUtilisateur = refresh;
                return;
            }
            ++m_curMaxLigne;
            m_signets.insert(m_curLig - 1, QByteArray());
            chargeTampon();
        }
        AffLigne(m_curLig);
        m_refreshUtilisateur = refresh;
        if (!zone.isNull() && m_majEcran && !m_refreshUtilisateur) m_ecran->copie(Cible::Lignes, zone);
    } else if (code == deplacement::Suppression) {
        ++m_niveauAffichage;
        // Deleting the only line leaves the count at 1: one blank line remains, and
        // m_donneesPresentes tells that it holds no data.
        const bool seule = m_curMaxLigne <= 1;
        m_curMaxLigne = seule ? 1 : m_curMaxLigne - 1;
        if (seule) m_donneesPresentes = false;
        if (memoire()) {
            for (int l = m_curLig; l <= m_curMaxLigne && l + 1 < m_table.size(); ++l) std::swap(m_table[l], m_table[l + 1]);
            if (m_curMaxLigne + 1 < m_table.size())
                std::fill(m_table[m_curMaxLigne + 1].begin(), m_table[m_curMaxLigne + 1].end(), vb::Variant(QString()));
        } else {
            // A line without a bookmark has no record behind it, so only its entry in the list is
            // removed.
            if (aSignet(m_curLig)) {
                positionneSignet(m_curLig);
                if (!m_enregistrementPerdu) core::SupprimeEnregistrement(m_rs);
            }
            if (m_curLig - 1 < m_signets.size()) m_signets.removeAt(m_curLig - 1);
            if (m_signets.isEmpty()) m_signets.append(QByteArray());
        }
        const int rang = m_curLig - m_premiereLigneAff + 1;
        if (rang >= 1 && rang <= m_nbLigne && m_colonnesZonesSaisie > 0)
            decaleLignes(-hauteur, QRect(QPoint(0, m_zonesTexte[rang][1].top()), m_zoneLignes.bottomRight()));
        chargeLigne(std::min(m_curLig, m_curMaxLigne + 1));
        // The shift upwards uncovers the bottom line of the view, which is the one to draw.
        AffLigne(m_premiereLigneAff + m_nbLigne - 1);
        --m_niveauAffichage;
    }
    n = std::max(1, std::min(n, m_maxLigne));
    m_curLig = n;
    if (m_curMaxLigne < m_maxLigne && code != deplacement::Bas && m_curLig > m_curMaxLigne)
        m_curLig = code == deplacement::Ligne && (m_style & style::LigneLibreDirecte) ? m_curMaxLigne + 1 : std::max(1, m_curMaxLigne);
    if (m_curLig > m_curMaxLigne) {
        // Reaching the free line makes it count as filled, with an empty bookmark in a recordset
        // grid; with SansLigneLibre the cursor is brought back to the last filled line instead.
        if (m_style & style::SansLigneLibre) {
            m_curLig = std::max(1, m_curMaxLigne);
        } else {
            if (recordset()) {
                chargeLigne(m_curLig);
                while (m_signets.size() < m_curLig) m_signets.append(QByteArray());
            }
            m_curMaxLigne = m_curLig;
        }
    }
    const int f = m_premiereLigneAff;
    if (m_curLig == f - 1) {
        m_premiereLigneAff = f - 1;
        decaleLignes(hauteur, m_zoneLignes);
        chargeLigne(m_curLig);
        AffLigne(m_curLig);
        appelLigneGotFocus();
    } else if (m_curLig < f - 1) {
        // Paging up from a view starting at 21 with 10 lines puts 12 at the top, so the former top
        // line becomes the bottom one. Other moves put the target line at the top.
        m_premiereLigneAff = std::max(1, code == deplacement::PageHaut ? f - m_nbLigne + 1 : m_curLig);
        redessineLignes();
    } else if (m_curLig < f + m_nbLigne) {
        chargeLigne(m_curLig);
        appelSetFormatLigne();
        appelLigneGotFocus();
    } else if (m_curLig == f + m_nbLigne) {
        m_premiereLigneAff = f + 1;
        decaleLignes(-hauteur, m_zoneLignes);
        chargeLigne(m_curLig);
        AffLigne(m_curLig);
        appelLigneGotFocus();
    } else {
        int premiere = code == deplacement::PageBas ? std::min(m_maxLigne, f + m_nbLigne - 1) : m_curLig - m_nbLigne + 1;
        m_premiereLigneAff = std::max(1, std::min(premiere, m_curMaxLigne));
        redessineLignes();
    }
    if (m_barre) {
        const bool g = m_grilleInitialisee;
        // Lowered while the bar takes its range and value, then restored, so code that tests the
        // flag in between finds the grid not ready.
        m_grilleInitialisee = false;
        m_ecran->maxBarre(std::max(1, m_curMaxLigne));
        m_ecran->valeurBarre(m_curLig);
        m_grilleInitialisee = g;
    }
    m_ligneQuittee = true;
}

// ---------------------------------------------------------------- moves asked by the host

void Scroll::CurLig(int ligne)
{
    if (ligne == m_curLig) return;
    // A grid in entry mode with no current column takes the first enterable one; max turns a
    // negative "not found" into 0.
    if (m_saisie && m_numColCourante == 0) m_numColCourante = std::max(0, GetNumCol(GetFirstSaisissable(), false));
    m_cause = cause::CurLig;
    Deplacement(std::nullopt, ligne);
}

QString Scroll::Curcol() const
{
    // While the complement window is open, the current field is the one being edited there, not
    // the grid's own column.
    if (m_complementActif && m_complementOuvert && m_complementOuvert->zoneCourante) return m_complementOuvert->zoneCourante();
    return colonneGrille();
}

QString Scroll::colonneGrille() const
{
    const auto c = colonne(m_numColCourante);
    return c ? c->Identifiant : QString();
}

void Scroll::Curcol(const QString& identifiant)
{
    if (m_complementActif && m_complementOuvert && m_complementOuvert->curColonne) {
        // While the complement is shown the field is edited there; a field that only the grid
        // shows closes it, validated, with the grid's cursor on that field.
        if (m_complementOuvert->curColonne(identifiant)) return;
        const auto c = colonne(GetNumCol(identifiant, false));
        if (!c || !(c->Localisation & localisation::Grille) || c->Largeur == 0) return;
        // The function is copied before the move and called after it, so the window validates once
        // the grid's cursor is already on the requested field.
        const auto valide = m_complementOuvert->valide;
        m_cause = cause::Curcol;
        Deplacement(std::nullopt, std::nullopt, vb::Variant(identifiant));
        if (valide) valide();
        return;
    }
    if (m_saisie && m_numColCourante == 0) m_numColCourante = std::max(0, GetNumCol(GetFirstSaisissable(), false));
    // A field that lives only in the complement is edited there.
    if (!m_complementActif && identifiant.compare(colonneGrille(), Qt::CaseInsensitive) != 0
        && DansListe(identifiant, m_champsComplCourant)) {
        const auto c = colonne(GetNumCol(identifiant, false));
        if (c && !(c->Localisation & localisation::Grille) && (c->Style & stylecol::Saisissable)) {
            ActiveComplement(identifiant);
            return;
        }
    }
    m_cause = cause::Curcol;
    Deplacement(std::nullopt, std::nullopt, vb::Variant(identifiant));
}

bool Scroll::MoveCellule(int ligne, const QString& identifiant)
{
    m_cause = cause::MoveCellule;
    const bool memeColonne = identifiant.compare(colonneGrille(), Qt::CaseInsensitive) == 0;
    if (ligne == m_curLig && memeColonne) return false;
    // Only what differs is handed to Deplacement, so a move within the same column does not run
    // its column step and one within the same line names no line.
    if (memeColonne)
        Deplacement(std::nullopt, ligne);
    else if (ligne == m_curLig)
        Deplacement(std::nullopt, std::nullopt, vb::Variant(identifiant));
    else
        Deplacement(std::nullopt, ligne, vb::Variant(identifiant));
    return false;
}

bool Scroll::PositDirect(int ligne)
{
    // Moves the position directly: no commit, no host call, no drawing. True only when the
    // recordset really stands on the line's bookmark; m_curLig has changed even when the bookmark
    // fails or the grid is in memory.
    if (ligne > m_curMaxLigne || !m_donneesPresentes) return false;
    bool atteinte = false;
    if (recordset() && aSignet(ligne)) {
        try {
            m_rs.setBookmark(m_signets[ligne - 1]);
            atteinte = true;
        } catch (const vb::Erreur&) {
        }
    }
    m_curLig = ligne;
    return recordset() && atteinte;
}

} // namespace grid
