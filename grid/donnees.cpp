// Cells and lines: the memory table, the recordset window (bookmarks, the current line's buffer),
// reads and writes by data index and by identifier, loading, writing back, inserting, deleting
// and clearing lines.

#include "grid/complement.h"
#include "grid/interne.h"
#include "grid/scroll.h"

#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "platform/vb/operations.h"

#include <QTimer>
#include <algorithm>

namespace grid {

namespace {
    const QString ElementSupprime = QStringLiteral("<Elément supprimé>");
    constexpr int ErreurEnregistrementSupprime = 3167;

    // Whether a write changes a cell: values of kinds that cannot be compared differ.
    bool differe(const vb::Variant& a, const vb::Variant& b)
    {
        // When the kinds differ and one side is empty, two empty values count as equal and an
        // empty one against a filled one as a change, so the comparison below is not needed.
        if (a.kind() != b.kind() && (core::EstVide(a) || core::EstVide(b))) return core::EstVide(a) != core::EstVide(b);
        try {
            const auto r = vb::Compare(a, b);
            return !r || *r != 0;
        } catch (const vb::Erreur&) {
            return true;
        }
    }

} // namespace

// ---------------------------------------------------------------- helpers

vb::Variant& Scroll::cellule(int ligne, int index)
{
    if (ligne < 1 || ligne >= m_table.size() || index < 1 || index >= m_table[ligne].size()) vb::leveErreur(vb::ErrIndiceHorsSelection);
    return m_table[ligne][index];
}

// Corres is the place of a column's value in the line's data, while Index is what drawing uses.
// The first column holding that place is returned, or null.
ColonnePtr Scroll::colonneParIndex(int index) const
{
    for (const auto& c : m_colonnes)
        if (c->Corres == index) return c;
    return nullptr;
}

bool Scroll::aSignet(int ligne) const
{
    // Line n has its bookmark at position n - 1. An empty bookmark stands for a line that exists
    // in the grid but has no record yet.
    return ligne >= 1 && ligne <= m_signets.size() && !m_signets[ligne - 1].isEmpty();
}

bool Scroll::ligneVisible(int ligne) const
{
    const int rang = ligne - m_premiereLigneAff + 1;
    return rang >= 1 && rang <= m_nbLigne;
}

vb::Variant Scroll::valeurVide(const Colonne& c, const vb::Variant& v) const
{
    // Empty cells of a memory grid read as an empty text or 0 according to the column's type.
    // Other types, dates among them, get the empty value back unchanged.
    if (!core::EstVide(v)) return v;
    if (c.TypeSaisie() == types::Texte || c.TypeSaisie() == types::Choix) return QString();
    if (c.TypeSaisie() == types::Nombre) return 0;
    return v;
}

// Puts the recordset on a line's bookmark; a record deleted meanwhile is a lost record.
void Scroll::positionneSignet(int ligne)
{
    // The flag speaks only of the last line positioned, as each call resets it. The line must
    // already have a place in m_signets, since the index is not checked here.
    m_enregistrementPerdu = false;
    try {
        m_rs.setBookmark(m_signets[ligne - 1]);
    } catch (const vb::Erreur&) {
        m_enregistrementPerdu = true;
    }
}

vb::Variant Scroll::champ(const QString& nom)
{
    return core::ValeurChamp(m_rs, nom);
}

// A move onto another line before a read or a write of a recordset grid; false when refused.
bool Scroll::vaALigne(int ligne)
{
    if (ligne == m_curLig) return true;
    Deplacement(std::nullopt, ligne);
    // Deplacement may leave the grid where it was, so success is judged by the line actually
    // reached.
    return m_curLig == ligne;
}

// ---------------------------------------------------------------- reading

vb::Variant Scroll::Donnee(int index)
{
    if (memoire()) return cellule(m_curLig, index);
    if (index < 1 || index >= m_tampon.size()) vb::leveErreur(vb::ErrIndiceHorsSelection);
    return m_tampon[index];
}

vb::Variant Scroll::DonneeL(int ligne, int index)
{
    if (memoire()) return cellule(ligne, index);
    // In a recordset grid, reading another line makes it the current one, because the buffer holds
    // a single line. An empty value is returned if the move is refused.
    if (!vaALigne(ligne)) return {};
    if (index < 1 || index >= m_tampon.size()) vb::leveErreur(vb::ErrIndiceHorsSelection);
    return m_tampon[index];
}

vb::Variant Scroll::Donnee(const QString& identifiant)
{
    return litDonnee(m_curLig, identifiant);
}

vb::Variant Scroll::DonneeL(int ligne, const QString& identifiant)
{
    return litDonnee(ligne, identifiant);
}

bool Scroll::champDuComplement(int ligne, const QString& identifiant) const
{
    // While the complement window is open, the current line's complement fields live in its zones;
    // other lines and other fields still go through the grid.
    return m_complementOuvert && ligne == m_curLig && DansListe(identifiant, m_complementOuvert->champsCompl);
}

vb::Variant Scroll::litDonnee(int ligne, const QString& identifiant)
{
    const int n = GetNumCol(identifiant);
    if (n < 1) return {};
    if (ligne == 0) ligne = m_curLig;
    if (champDuComplement(ligne, identifiant) && m_complementOuvert->lisZone) return m_complementOuvert->lisZone(identifiant);
    const Colonne& c = *m_colonnes[n - 1];
    if (memoire()) return valeurVide(c, cellule(ligne, c.Corres));
    if (!recordset()) return {};
    // A redraw must not go through Deplacement. It puts the recordset on the line, records it in
    // m_curLig so that the line's next cells need no new positioning, and reads the field
    // directly, leaving the buffer alone.
    if (m_cause == cause::Redessin) {
        const bool existe = m_donneesPresentes && ligne <= m_curMaxLigne;
        if (ligne != m_curLig && existe && aSignet(ligne)) {
            positionneSignet(ligne);
            m_curLig = ligne;
        }
        if (!existe || !aSignet(ligne) || c.Champ.isEmpty() || m_enregistrementPerdu) return QString();
        return champ(c.Champ);
    }
    if (!vaALigne(ligne)) return {};
    if (c.Corres < 1 || c.Corres >= m_tampon.size()) return {};
    if (m_donneesPresentes && ligne <= m_curMaxLigne && aSignet(ligne) && !c.Champ.isEmpty()
        && !m_enregistrementPerdu) {
        bool compteur = false;
        // An auto-increment field gets its value from the database, not from the grid, so it is
        // read again even when the buffer already has one.
        if (m_colonneLue[c.Corres]) {
            const dao::Field f = m_rs.fields()(c.Champ);
            compteur = f.Type() == dao::dbLong && (f.Attributes() & dao::dbAutoIncrField);
        }
        // A field is read the first time it is asked for, then served from the buffer. Reading it
        // each time would overwrite a value typed or set since but not yet written to the record.
        if (!m_colonneLue[c.Corres] || compteur) {
            m_tampon[c.Corres] = champ(c.Champ);
            m_colonneLue[c.Corres] = true;
        }
    }
    return m_tampon[c.Corres];
}

// ---------------------------------------------------------------- writing

void Scroll::Donnee(int index, const vb::Variant& valeur)
{
    ecritDonneeIndex(m_curLig, index, valeur);
}

void Scroll::DonneeL(int ligne, int index, const vb::Variant& valeur)
{
    ecritDonneeIndex(ligne, index, valeur);
}

void Scroll::Donnee(const QString& identifiant, const vb::Variant& valeur)
{
    ecritDonneeIdentifiant(m_curLig, identifiant, valeur);
}

void Scroll::DonneeL(int ligne, const QString& identifiant, const vb::Variant& valeur)
{
    ecritDonneeIdentifiant(ligne, identifiant, valeur);
}

void Scroll::donneAuControle(int ligne)
{
    const auto c = colonne(m_numColCourante);
    if (!c) return;
    // The value goes through litDonnee, so a field open in the complement window comes from its
    // zone.
    const vb::Variant v = litDonnee(ligne, c->Identifiant);
    if (m_ecran->typeChamp() == types::Nombre)
        m_ecran->valeurSaisie(core::ValNum(v));
    else
        m_ecran->texteSaisie(texteDe(v));
}

void Scroll::ecritDonneeIndex(int ligne, int index, const vb::Variant& valeur)
{
    m_donneesPresentes = true;
    // Writing past the last line extends a memory grid up to that line, but a recordset grid
    // refuses, since a line there needs its own place among the bookmarks.
    if (ligne > m_curMaxLigne) {
        if (recordset()) {
            core::MsgBoite(QStringLiteral("i#Affectation non autorisée : Ligne inexistante"), QStringLiteral("Attention"));
            return;
        }
        cellule(ligne, index); // a line beyond the table is the caller's error
        m_curMaxLigne = ligne;
        if (m_barre) m_ecran->maxBarre(m_curMaxLigne);
    }
    if (memoire()) {
        cellule(ligne, index) = valeur;
    } else {
        if (!vaALigne(ligne)) return;
        if (index < 1 || index >= m_tampon.size()) vb::leveErreur(vb::ErrIndiceHorsSelection);
        // The comparison must come before the assignment: m_ligneModifiee is raised only by a real
        // change, and is never lowered here.
        if (differe(m_tampon[index], valeur)) m_ligneModifiee = true;
        m_tampon[index] = valeur;
    }
    if (!m_majEcran || !ligneVisible(ligne)) return;
    const auto c = colonneParIndex(index);
    if (!c || c->Index > m_colonnesZonesSaisie) return;
    const QRect zone = zoneSaisie(c->Index, ligne - m_premiereLigneAff + 1);
    // The entry control is recognised by its position: if it lies over this cell, it receives the
    // value and the cell is not drawn.
    if (m_ecran->gaucheSaisie() == zone.x() && m_ecran->hautSaisie() == zone.y()) {
        if (m_ecran->typeChamp() == types::Nombre)
            m_ecran->valeurSaisie(core::ValNum(valeur));
        else
            m_ecran->texteSaisie(texteDe(valeur));
        return;
    }
    // The test is kept in a variable so that the two AffCurseur calls around the drawing are made
    // both or not at all.
    const bool cacher = !m_saisie;
    if (cacher) AffCurseur();
    AffCellule(ligne, c->Index);
    if (cacher) AffCurseur();
}

void Scroll::ecritDonneeIdentifiant(int ligne, const QString& identifiant, const vb::Variant& valeur)
{
    // The zone has the first say. If ecritZone returns false, the write goes on to the line as
    // usual.
    if (champDuComplement(ligne, identifiant) && m_complementOuvert->ecritZone
        && m_complementOuvert->ecritZone(identifiant, valeur))
        return;
    m_donneesPresentes = true;
    const int n = GetNumCol(identifiant);
    if (n < 1) return;
    Colonne& c = *m_colonnes[n - 1];
    if (ligne > m_curMaxLigne) {
        if (recordset()) {
            core::MsgBoite(QStringLiteral("!#Affectation non autorisée : Ligne inexistante"), QStringLiteral("Attention"));
            return;
        }
        // Called only for its range check, before m_curMaxLigne moves: a line outside the table
        // raises the error and leaves the count as it was.
        cellule(ligne, c.Corres);
        m_curMaxLigne = ligne;
        if (m_barre) m_ecran->maxBarre(m_curMaxLigne);
    }
    if (memoire()) {
        cellule(ligne, c.Corres) = valeur;
    } else {
        if (!vaALigne(ligne)) return;
        if (c.Corres < 1 || c.Corres >= m_tampon.size()) return;
        // A column marked NonEcrite takes the value in the buffer but does not make the line
        // modified, in step with copieTamponDansChamps, which does not write it.
        if (!(c.Style & stylecol::NonEcrite)) {
            // A field not read yet is loaded first, so that the new value is compared with the
            // record's and not with whatever the buffer held. Rewriting the same value then leaves
            // the line unmodified.
            if (!m_colonneLue[c.Corres] && aSignet(ligne) && !c.Champ.isEmpty() && !m_enregistrementPerdu)
                m_tampon[c.Corres] = champ(c.Champ);
            if (differe(m_tampon[c.Corres], valeur)) m_ligneModifiee = true;
        }
        m_tampon[c.Corres] = valeur;
        // Marking the column as read protects the new value: litDonnee will not reload the field
        // over it, and copieTamponDansChamps will take it from the buffer.
        m_colonneLue[c.Corres] = true;
    }
    if (!m_majEcran || !ligneVisible(ligne) || n > m_colonnesZonesSaisie) return;
    const QRect zone = zoneSaisie(n, ligne - m_premiereLigneAff + 1);
    // With m_setDonneeLigneCourante set, only a write to the current line may touch the entry
    // control; other lines are just drawn.
    const bool controles = !m_setDonneeLigneCourante || ligne == m_curLig;
    // For a picture column the control gets the text and the cell is drawn as well, hence no
    // return in this branch, unlike the next one.
    if (controles && n == m_numColCourante && (c.Style & stylecol::Image)) {
        m_ecran->texteSaisie(texteDe(valeur));
    } else if (controles && m_ecran->gaucheSaisie() == zone.x() && m_ecran->hautSaisie() == zone.y()) {
        if (m_ecran->typeChamp() == types::Nombre)
            m_ecran->valeurSaisie(core::ValNum(valeur));
        else
            m_ecran->texteSaisie(texteDe(valeur));
        return;
    }
    const bool cacher = m_dansScroll && !m_saisie;
    if (cacher) AffCurseur();
    AffCellule(ligne, n);
    if (cacher) AffCurseur();
}

// ---------------------------------------------------------------- the recordset

void Scroll::chargeTampon(int ligne)
{
    if (ligne == 0) ligne = m_curLig;
    const bool redessin = m_cause == cause::Redessin;
    // The read marks belong to the current line, so a redraw leaves them as they are. Otherwise
    // they start again at false, sized to the buffer.
    if (!redessin) m_colonneLue = QVector<bool>(m_tampon.size(), false);
    // The fields are read from wherever the recordset stands, so the caller must have put it on
    // this line's bookmark first.
    const bool enregistrement = ligne <= m_curMaxLigne && m_donneesPresentes && aSignet(ligne);
    for (const auto& c : m_colonnes) {
        if (c->Corres < 1 || c->Corres >= m_tampon.size()) continue;
        if (enregistrement) {
            if (c->Champ.isEmpty())
                m_tampon[c->Corres] = QString();
            else
                m_tampon[c->Corres] = m_enregistrementPerdu ? vb::Variant(ElementSupprime) : champ(c->Champ);
            if (!redessin) m_colonneLue[c->Corres] = true;
        } else {
            m_tampon[c->Corres] = QString();
            // On a line without a record, the fields count as read although nothing was: the empty
            // buffer is then what gets written when the record is created.
            if (!redessin && !c->Champ.isEmpty()) m_colonneLue[c->Corres] = true;
        }
    }
}

void Scroll::chargeLigne(int ligne)
{
    if (recordset() && ligne <= m_curMaxLigne && m_donneesPresentes && aSignet(ligne)) {
        // The order matters: the bookmark is set before the buffer is filled, and it also sets the
        // lost-record flag that chargeTampon tests.
        positionneSignet(ligne);
        if (m_cause != cause::Redessin) chargeTampon(ligne);
    } else if (recordset() && m_cause != cause::Redessin) {
        chargeTampon(ligne);
    }
    if (m_cause != cause::Redessin && m_numColCourante >= 1 && m_numColCourante <= m_colonnesZonesSaisie) {
        // A value the entry control cannot take does not stop the line from being loaded; the
        // control then keeps what it had.
        try {
            donneAuControle(ligne);
        } catch (const vb::Erreur&) {
        }
    }
}

void Scroll::JeuEnregistrement(const QString& source)
{
    // The bookmark reader is a clone of the previous recordset, so it is stopped before that
    // recordset is closed and replaced.
    arreteLecture();
    core::FermeRecordset(m_rs);
    m_signets.clear();
    m_ecran->parqueSaisie();
    m_rs = m_base.OpenRecordset(source, dao::dbOpenDynaset);
    // Optimistic locking: a record is locked while it is being updated, not from the moment Edit
    // is called.
    m_rs.setLockEdits(false);
    m_curLig = 1;
    m_premiereLigneAff = 1;
    m_curMaxLigne = 0;
    m_donneesPresentes = false;
    if (!m_rs.Eof()) {
        // Every bookmark is read now, so that the count of lines is whole from the start.
        m_signets.append(m_rs.Bookmark());
        m_curMaxLigne = 1;
        m_donneesPresentes = true;
        // Bookmarks are valid across a recordset and its clone, so the clone can run through the
        // rows while m_rs stays in place. A fresh clone has no current record, hence the explicit
        // first bookmark.
        m_rsLecture = m_rs.Clone();
        m_rsLecture.setBookmark(m_signets.first());
        m_lectureEnCours = true;
        litSignets();
    }
    if (m_majEcran && m_grilleInitialisee) {
        // Copying cell by cell is off while the lines are drawn; a single copy of the whole zone
        // follows the loop.
        m_copieParCellule = false;
        bool dessinees = false;
        for (int l = 1; l <= std::min(m_nbLigne, m_curMaxLigne); ++l) {
            // Each line drawn becomes the current one for its turn, because appelLigneGotFocus
            // takes no line number. The real current line is set back to 1 after the loop.
            m_curLig = l;
            positionneSignet(l);
            chargeTampon(l);
            AffLigne(l, true);
            appelLigneGotFocus();
            dessinees = true;
        }
        m_copieParCellule = true;
        if (dessinees && !m_refreshUtilisateur) recopieZone(m_zoneLignes);
    }
    m_curLig = 1;
    m_premiereLigneAff = 1;
    m_numColCourante = 0;
    // The first column with a width becomes the current one; m_numColCourante stays 0 if all are
    // hidden.
    for (const auto& c : m_colonnes)
        if (c->Largeur != 0) {
            m_numColCourante = c->Index;
            break;
        }
    // An empty recordset still shows one line. Its empty bookmark makes aSignet(1) false, so
    // EcritLigne will add a record for it.
    if (m_signets.isEmpty()) m_signets.append(QByteArray());
    if (m_curMaxLigne == 0) m_curMaxLigne = 1;
    if (m_barre) {
        const bool g = m_grilleInitialisee;
        m_grilleInitialisee = false;
        m_ecran->barre(1, m_curMaxLigne, m_curLig);
        m_grilleInitialisee = g;
    }
    if (m_maxLigne < m_curMaxLigne) m_maxLigne = m_curMaxLigne;
    if (aSignet(1)) positionneSignet(1);
    chargeTampon(1);
    appelSetFormatLigne(1);
    appelLigneGotFocus();
    if (const auto c = colonne(m_numColCourante)) {
        m_ecran->typeChamp(c->TypeSaisie());
        m_ecran->formatSaisie(c->Format);
        m_ecran->aideSaisie(c->HelpId);
        m_ecran->texteSaisie(texteDe(m_tampon.value(c->Corres)));
    }
}

void Scroll::litSignets()
{
    if (!m_lectureEnCours) return;
    m_signets.reserve(LignesMax);
    // The first row was counted by the caller, so the loop starts from the second and adds one
    // bookmark per line, keeping m_signets and m_curMaxLigne in step.
    while (m_curMaxLigne < LignesMax) {
        m_rsLecture.MoveNext();
        if (m_rsLecture.Eof()) {
            arreteLecture();
            break;
        }
        m_signets.append(m_rsLecture.Bookmark());
        ++m_curMaxLigne;
    }
    if (m_lectureEnCours) {
        // Reaching the limit does not prove that rows are left, so one more move decides: exactly
        // LignesMax rows end here without a message, one more brings it up.
        m_rsLecture.MoveNext();
        const bool plus = !m_rsLecture.Eof();
        arreteLecture();
        // Signets holds exactly the lines shown, so later inserts and deletes find their lines.
        if (plus)
            core::MsgBoite(QStringLiteral("i#Le nombre maximum de ligne affichable est atteint.@"
                                          "Votre feuille de données ne contiendra pas toutes@"
                                          "les informations en relation aux critères spécifés.@"
                                          "Pour avoir toutes ces informations veuillez affiner vos choix."),
                QStringLiteral("Avertissement"));
    }
}

void Scroll::arreteLecture()
{
    m_lectureEnCours = false;
    core::FermeRecordset(m_rsLecture);
    // The rows beyond the last line kept are not read: the file is free.
    if (!m_rs.isNothing()) m_rs.LaisseLaSuite();
}

// Writes the line's buffer to its record; false when the access layer could not write it (its
// message is the only one): the caller keeps the line current and modified.
bool Scroll::EcritLigne(const QString& identifiant)
{
    if (!recordset() || m_rs.isNothing()) return false;
    // The lack of a bookmark is what tells a line to add from a record to edit.
    const bool nouvelle = !aSignet(m_curLig);
    try {
        if (nouvelle) {
            m_rs.AddNew();
            const dao::Fields champs = m_rs.fields();
            // Every field of a new record except dates and counters gets an empty text or 0, so
            // that fields no column feeds are not left Null. The buffer is copied over these
            // values afterwards.
            for (int i = 0; i < champs.Count(); ++i) {
                dao::Field f = champs(i);
                if (f.Type() == dao::dbDate) continue;
                if (f.Type() == dao::dbLong && (f.Attributes() & dao::dbAutoIncrField)) continue;
                if (f.Type() == dao::dbText || f.Type() == dao::dbMemo)
                    f.setValue(QString());
                else
                    f.setValue(0);
            }
        } else {
            positionneSignet(m_curLig);
            try {
                if (!m_enregistrementPerdu) m_rs.Edit();
            } catch (const vb::Erreur& e) {
                // The bookmark may still be accepted for a record deleted by someone else, the
                // error then coming from Edit. Both cases end in the same message; other errors go
                // to the outer handler.
                if (e.numero() != ErreurEnregistrementSupprime) throw;
                m_enregistrementPerdu = true;
            }
            if (m_enregistrementPerdu) {
                core::MsgBoite(QStringLiteral("!#Les données à mettre à jour@ ont été effacées par une autre tâche."),
                    QStringLiteral("Mise à jour"));
                return false;
            }
        }
        copieTamponDansChamps(identifiant);
    } catch (const vb::Erreur&) {
        // Drops the pending AddNew or Edit so that the recordset can be used again. The cancel may
        // itself fail when neither had begun, and that error is ignored.
        try {
            m_rs.CancelUpdate();
        } catch (const vb::Erreur&) {
        }
        return false;
    }
    if (core::MajEnregistrement(m_rs) != core::StatutOk) {
        try {
            m_rs.CancelUpdate();
        } catch (const vb::Erreur&) {
        }
        return false;
    }
    // After adding a record, the recordset does not stand on it; LastModified is how its bookmark
    // is obtained.
    const QByteArray signet = m_rs.LastModified();
    if (nouvelle) {
        const int position = m_curLig - 1;
        if (position < m_signets.size())
            m_signets[position] = signet;
        else
            m_signets.append(signet);
    }
    // Makes the written record current, so that a counter read next through litDonnee shows the
    // number just assigned.
    m_rs.setBookmark(signet);
    m_donneesPresentes = true;
    return true;
}

void Scroll::copieTamponDansChamps(const QString& identifiant)
{
    for (const auto& c : m_colonnes) {
        // An empty identifier copies all the columns; otherwise only the named one is written,
        // whatever its case.
        if (!identifiant.isEmpty() && c->Identifiant.compare(identifiant, Qt::CaseInsensitive) != 0) continue;
        if (c->Champ.isEmpty() || (c->Style & stylecol::NonEcrite)) continue;
        if (c->Corres < 1 || c->Corres >= m_tampon.size()) continue;
        dao::Field f = m_rs.fields()(c->Champ);
        // A column never read on this line gives the field its own value back, so leftovers in the
        // buffer cannot reach the record.
        vb::Variant v = m_colonneLue[c->Corres] ? m_tampon[c->Corres] : f.Value();
        if (core::EstVide(v)) {
            if (c->TypeSaisie() == types::Nombre) v = 0;
            if (c->TypeSaisie() == types::Date) v = vb::Null;
        }
        const int type = f.Type();
        // An empty text is stored as Null only when the field is neither required nor open to
        // zero-length texts; in the other cases it is stored as an empty text.
        if (type == dao::dbText || type == dao::dbMemo) {
            // Texts stay texts, whether the field is required or not.
            if (v.isNull() || v.isEmpty())
                v = f.Required() || f.AllowZeroLength() ? vb::Variant(QString()) : vb::Variant(vb::Null);
            else
                v = vb::CStr(v);
        } else if (type == dao::dbDate) {
            // A typed date is a text: read it as a date, not as a number.
            if (v.isString() && !v.texteBrut().isEmpty()) v = core::DateSiecle(v);
            // A date field cannot hold an empty text, so whatever is still empty after the
            // conversion becomes Null.
            if (v.isEmpty() || (v.isString() && v.texteBrut().isEmpty())) v = vb::Null;
        } else if (!v.isNull()) {
            v = core::ValNum(v);
        }
        f.setValue(v);
    }
}

// ---------------------------------------------------------------- inserting, deleting, clearing

int Scroll::Insere()
{
    if (!m_dansScroll) GotFocus();
    // The cause is set before the move so that code run by Deplacement can tell an insertion from
    // an ordinary change of line. m_barre is off during the move and then gets its earlier value
    // back.
    m_cause = cause::Insere;
    const bool barre = m_barre;
    m_barre = false;
    Deplacement(deplacement::Insertion);
    m_barre = barre;
    return 0;
}

int Scroll::Supprime()
{
    if (!m_dansScroll) GotFocus();
    // Same sequence as Insere: enter the grid if needed, set the cause, then move with the bar
    // switched off.
    m_cause = cause::Supprime;
    const bool barre = m_barre;
    m_barre = false;
    Deplacement(deplacement::Suppression);
    m_barre = barre;
    return 0;
}

bool Scroll::SupprimeDirect(int ligne)
{
    if (!recordset() || !m_donneesPresentes || ligne > m_curMaxLigne || !aSignet(ligne)) return false;
    positionneSignet(ligne);
    core::SupprimeEnregistrement(m_rs);
    m_signets.removeAt(ligne - 1);
    --m_curMaxLigne;
    return true;
}

void Scroll::videLigne(int ligne)
{
    // The cells are emptied but the row keeps its size, so its indexes stay valid. A line outside
    // the table is ignored.
    if (ligne >= 1 && ligne < m_table.size()) std::fill(m_table[ligne].begin(), m_table[ligne].end(), vb::Variant());
}

void Scroll::EffaceDonnee(int de, std::optional<int> a, bool sansRafraichir)
{
    m_grilleInitialisee = false;
    // Line numbers are about to shift, so the current line is first moved to 1, unless the caller
    // asked for no refresh.
    if (!sansRafraichir && m_curLig != 1) {
        m_cause = cause::CurLig;
        Deplacement(std::nullopt, 1);
    }
    if (de == 0) de = 1;
    int fin = a.value_or(m_maxLigne);
    // An end of 0, or one beyond the last line, means the last line.
    if (fin == 0 || fin > m_curMaxLigne) fin = m_curMaxLigne;
    // Clearing up to the last line reached clears the rows not read yet too.
    if (fin == m_curMaxLigne) arreteLecture();
    const bool complet = de == 1 && fin == m_curMaxLigne;
    if (complet) {
        if (memoire())
            for (auto& ligne : m_table) std::fill(ligne.begin(), ligne.end(), vb::Variant());
        if (recordset()) {
            m_signets.clear();
            std::fill(m_tampon.begin(), m_tampon.end(), vb::Variant());
            std::fill(m_colonneLue.begin(), m_colonneLue.end(), false);
        }
        // A full clear leaves one free line, or none when the style forbids it and only one was
        // there.
        const int avant = m_curMaxLigne;
        m_curMaxLigne = 1;
        m_donneesPresentes = false;
        if ((m_style & style::SansLigneLibre) && avant == 1) m_curMaxLigne = 0;
    } else if (fin >= de) {
        const int c = fin - de + 1;
        if (memoire()) {
            for (int l = fin + 1; l <= m_curMaxLigne; ++l)
                for (int i = 1; i <= NbCol() && i < m_table[l].size(); ++i) m_table[l - c][i] = m_table[l][i];
            for (int l = m_curMaxLigne - c + 1; l <= m_curMaxLigne; ++l) videLigne(l);
        }
        // The same position is removed c times because the following bookmarks slide into it. Only
        // the grid forgets these lines; no record is deleted from the database.
        if (recordset())
            for (int k = 0; k < c && de - 1 < m_signets.size(); ++k) m_signets.removeAt(de - 1);
        m_curMaxLigne -= c;
    }
    if (recordset() && m_signets.isEmpty()) m_signets.append(QByteArray());
    if (!sansRafraichir && (complet || m_curMaxLigne + 1 <= m_nbLigne)) Refresh();
    m_grilleInitialisee = true;
}

} // namespace grid
