/*
 * Keeps the list of saved views of one list code in step with the database while the user creates,
 * edits, copies, deletes or activates them. TypeVue fills the lines, and Selectionne reads the
 * chosen view afresh into m_vue, which the editing methods start from. Creating, modifying and
 * copying all end in UpdateVue, which checks the statement against the list's own database and
 * then writes the view to the company database. After a write the lines are read again rather than
 * patched, so they show what is stored, including changes made elsewhere.
 */
#include "lists/gestionvues.h"

#include "core/modbase.h"
#include "core/msgboite.h"
#include "platform/vb/erreur.h"
#include "session/droits.h"

namespace lists {

namespace {

    constexpr int TailleNom = 50;

    // The standard view is stored with an empty name; UpdateVue does the reverse conversion when
    // it writes.
    QString nomAffiche(const QString& nom)
    {
        return nom.isEmpty() ? NomVueStandard : nom;
    }

    // The views are the company's, shared by every list of every workstation.
    dao::Database& baseVues()
    {
        return core::base().DbDossier;
    }

} // namespace

// With old entries A and B, the positions 2, 0, 1 give B, `nouvelle`, A. A position past the end
// of a shorter old list gives an empty entry.
QStringList ReporteColonnes(const QStringList& anciennes, const QList<int>& positions, const QString& nouvelle)
{
    QStringList r;
    for (const int p : positions)
        r << (p > 0 ? anciennes.value(p - 1) : nouvelle);
    return r;
}

// The suffix takes 8 characters, so names of up to 42 get it; a longer name is given back
// unchanged and the copy then bears the same name as its source.
QString NomCopieVue(const QString& nom)
{
    const QString copie = nomAffiche(nom) + QStringLiteral(" (Copie)");
    return copie.size() <= TailleNom ? copie : nomAffiche(nom);
}

void GestionVues::TypeVue(const QString& typeVue)
{
    m_typeVue = typeVue;
    AlimenteListe();
}

bool GestionVues::restreint() const
{
    try {
        return !session::OptionAutorisee(2);
    } catch (const vb::Erreur&) {
        return false;
    }
}

void GestionVues::AlimenteListe()
{
    // The id is taken before the lines are cleared, because m_selection is only an index into them
    // and the view may come back on another line.
    const long avant = m_selection >= 0 ? m_lignes.at(m_selection).id : 0;
    m_lignes.clear();
    try {
        for (const Vue& v : VuesDuType(baseVues(), m_typeVue))
            m_lignes << LigneVue { (v.defaut ? QStringLiteral("> ") : QStringLiteral("   ")) + nomAffiche(v.nom), v.id };
    } catch (const vb::Erreur&) {
    }
    // The same view stays selected when it is still there.
    int ligne = -1;
    for (int i = 0; i < m_lignes.size(); ++i)
        if (m_lignes.at(i).id == avant) ligne = i;
    Selectionne(ligne);
}

int GestionVues::LigneDeNom(const QString& nom) const
{
    // Taking one character off and trimming removes either prefix: "> Clients" and "   Clients"
    // both give "Clients". The comparison is case-sensitive, and the first match wins.
    for (int i = 0; i < m_lignes.size(); ++i)
        if (m_lignes.at(i).texte.mid(1).trimmed() == nomAffiche(nom.trimmed())) return i;
    return -1;
}

// `vue` is filled only when true is returned; a view that is gone and a failed read both give
// false.
bool GestionVues::lit(long id, Vue& vue) const
{
    try {
        for (const Vue& v : VuesDuType(baseVues(), m_typeVue)) {
            if (v.id == id) {
                vue = v;
                return true;
            }
        }
    } catch (const vb::Erreur&) {
    }
    return false;
}

void GestionVues::Selectionne(int ligne)
{
    m_selection = ligne >= 0 && ligne < m_lignes.size() ? ligne : -1;
    m_vue = Vue();
    // The line stays selected when its view can no longer be read, but as not modifiable, so
    // Modifier refuses it.
    if (m_selection >= 0 && !lit(m_lignes.at(m_selection).id, m_vue)) {
        m_vue = Vue();
        m_vue.modifiable = false;
    }
}

QString GestionVues::nomSelection() const
{
    return m_selection < 0 ? QString() : m_lignes.at(m_selection).texte.mid(1).trimmed();
}

void GestionVues::ChangeDefaut(bool coche)
{
    if (m_selection < 0) return;
    if (coche) {
        const long choisie = m_lignes.at(m_selection).id;
        for (const LigneVue& l : std::as_const(m_lignes)) {
            Vue v;
            // Only views whose mark must change are written. With A initial and B ticked, A is
            // written as false and B as true, and C is left alone.
            if (!lit(l.id, v) || v.defaut == (l.id == choisie)) continue;
            v.defaut = l.id == choisie;
            try {
                EnregistreVue(baseVues(), v);
            } catch (const vb::Erreur& e) {
                // A refused write is reported and the loop goes on with the other views.
                ErreurMajVue(e.numero());
            }
        }
    }
    // Also done after an unticking, which writes nothing: the lines and m_vue go back to the
    // stored state.
    AlimenteListe();
}

void GestionVues::Bouton(int index)
{
    // Only buttons 0 and 4 work without a selected view; 4 does nothing in this method.
    if (index != 0 && index != 4 && m_selection < 0) {
        core::MsgBoite(QStringLiteral("!#Aucune liste n'est sélectionnée !"), Caption);
        return;
    }
    switch (index) {
    case 0:
        Nouveau();
        break;
    case 1:
        Modifier();
        break;
    case 2:
        Supprimer();
        break;
    case 3:
        Copier();
        break;
    case 5:
        ActiveVue();
        break;
    default:
        break;
    }
}

bool GestionVues::Nouveau()
{
    return edite(false);
}

bool GestionVues::Modifier()
{
    if (m_selection < 0 || !m_vue.modifiable) return false;
    return edite(true);
}

bool GestionVues::edite(bool modification)
{
    // A copy is kept because it stays the base of each attempt in the loop below, whatever the
    // editor returns.
    const Vue origine = m_vue;
    m_editeur = EditeurRequete();
    m_editeur.Db = Db;
    m_editeur.Table(Table);
    m_editeur.ChampsID(ChampsID);
    m_editeur.NomSQL(modification ? nomAffiche(origine.nom) : QString());
    m_editeur.Sql(modification ? origine.sql : QString());
    m_editeur.ModeVue = 1;
    for (;;) {
        // The editor object lives on between two openings, so the mark left by the previous
        // validation must be cleared or a cancel would pass for an acceptance.
        m_editeur.valide = false;
        if (!core::ecran().OuvreFenetre(m_editeur, core::OuvertureModale) || !m_editeur.valide) return false;
        const QString sql = m_editeur.GetSql();
        Vue v;
        if (modification) {
            v = origine;
            if (m_editeur.ModeSql()) {
                // A statement typed by hand: its columns cannot be matched with the old ones.
                if (sql != origine.sql) {
                    v.titres = v.formats = v.largeurs = v.totalisables = QStringList { QString() };
                }
            } else {
                QList<int> positions;
                // Each position is the column's 1-based place in the old view, or 0 for an added
                // one, as ReporteColonnes expects. The four lists must go through the same
                // positions to stay aligned with the columns.
                for (const ChampAffiche& c : std::as_const(m_editeur.champs))
                    positions << c.position;
                v.titres = ReporteColonnes(origine.titres, positions, QString());
                v.formats = ReporteColonnes(origine.formats, positions, QStringLiteral("Défaut"));
                v.largeurs = ReporteColonnes(origine.largeurs, positions, QString());
                v.totalisables = ReporteColonnes(origine.totalisables, positions, QString());
            }
        }
        if (UpdateVue(v, m_editeur.nom.trimmed(), true, sql)) {
            // The lines are rebuilt first, since the view's line number is known only afterwards;
            // the view is then found by its id.
            AlimenteListe();
            for (int i = 0; i < m_lignes.size(); ++i)
                if (m_lignes.at(i).id == v.id) Selectionne(i);
            return true;
        }
        // The statement was refused: the editor opens again with what the user typed.
    }
}

bool GestionVues::Supprimer()
{
    if (m_selection < 0) return false;
    const QString nom = nomSelection();
    if (core::MsgBoite(QStringLiteral("?#Supprimer la vue \"") + nom + QStringLiteral("\" ?"),
            QStringLiteral("Suppression"), QStringLiteral("&Oui;+-&Non"))
        != 1)
        return false;
    bool fait = false;
    try {
        dao::Recordset rs = baseVues().OpenRecordset(
            QStringLiteral("SELECT * FROM SysVues WHERE ID = ") + QString::number(m_lignes.at(m_selection).id),
            dao::dbOpenDynaset);
        // The record may have been deleted since the lines were read; raising the error here sends
        // that case through the same message as a refused deletion.
        if (rs.Eof()) vb::leveErreur(3167);
        rs.Delete();
        rs.Close();
        fait = true;
    } catch (const vb::Erreur& e) {
        ErreurMajVue(e.numero());
    }
    AlimenteListe();
    return fait;
}

bool GestionVues::Copier()
{
    if (m_selection < 0) return false;
    // Built from a fresh Vue instead of a copy of m_vue, so the source's id and initial mark are
    // not carried over.
    Vue copie;
    copie.largeurs = m_vue.largeurs;
    copie.titres = m_vue.titres;
    copie.formats = m_vue.formats;
    copie.colFixe = m_vue.colFixe;
    copie.couleurs = m_vue.couleurs;
    copie.lignesParEnreg = m_vue.lignesParEnreg;
    copie.paramType = m_vue.paramType;
    if (!UpdateVue(copie, NomCopieVue(m_vue.nom), true, m_vue.sql)) return false;
    AlimenteListe();
    return true;
}

bool GestionVues::ActiveVue()
{
    if (m_selection < 0 || !instanceListe) return false;
    try {
        // The manager closes only when the list window has accepted the view; on false or an error
        // it stays open with its selection.
        if (!instanceListe(m_lignes.at(m_selection).id)) return false;
    } catch (const vb::Erreur&) {
        return false;
    }
    fermer = true;
    return true;
}

bool GestionVues::UpdateVue(Vue& vue, const QString& nomVue, bool flModif, const QString& sql)
{
    // The statement must be one the engine reads, and one a view may run.
    try {
        dao::DBEngine().Idle(dao::dbFreeLocks);
        // In DAO a query definition without a name is temporary: the engine parses the statement,
        // and nothing is added to the database.
        Db.CreateQueryDef(QString(), sql);
        dao::DBEngine().Idle(dao::dbFreeLocks);
    } catch (const vb::Erreur& e) {
        core::MsgBoite(QStringLiteral("!#Erreur dans la formulation de la requête.@@Référence ")
                + QString::number(e.numero()) + u'@' + e.description(),
            QStringLiteral("Formulation incorrecte"));
        return false;
    }
    if (const QString refus = RefusRequeteVue(sql, Table); !refus.isEmpty()) {
        core::MsgBoite(refus, QStringLiteral("Formulation incorrecte"));
        return false;
    }
    vue.table = Table;
    vue.typeVue = m_typeVue;
    // The standard name typed in any case, such as "STANDARD", is stored as the empty name.
    vue.nom = nomVue.compare(NomVueStandard, Qt::CaseInsensitive) == 0 ? QString() : nomVue;
    vue.modifiable = flModif;
    vue.sql = sql;
    try {
        EnregistreVue(baseVues(), vue);
    } catch (const vb::Erreur& e) {
        ErreurMajVue(e.numero());
    }
    // True even after a refused write, so that edite leaves its loop and the callers read the list
    // again; only a refused statement reopens the editor.
    return true;
}

} // namespace lists
