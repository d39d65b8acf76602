#pragma once
// What the views manager frmListeVues decides: the saved views of one list code, and creating
// (through the query editor), modifying, copying, deleting, marking as initial and activating
// them. The views live in SysVues of the company database, shared by every workstation: a write
// refused by another workstation's lock says so (ErreurMajVue) and the list is read again.

#include "core/servicesecran.h"
#include "lists/requeteur.h"
#include "lists/vues.h"
#include "platform/dao/dao.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace lists {

// A line of the manager: "> " for the initial view, three blanks for the others, then the name.
struct LigneVue
{
    QString texte;
    long id = 0;
};

class GestionVues : public core::LogiqueFenetre
{
public:
    QString nomFenetre() const override { return QStringLiteral("frmListeVues"); }

    // ---- what the list window gives, in this order: TypeVue (fills the lines), Db, Table,
    // ChampsID, instanceListe
    void TypeVue(const QString& typeVue);
    QString typeVue() const { return m_typeVue; }
    dao::Database Db; // the list's database: the editor's fields, the check of a statement
    QString Table;
    QStringList ChampsID;
    // The list window's SetVue: true when the view is active.
    std::function<bool(long)> instanceListe;
    QString Caption = QStringLiteral("Vues");

    // ---- what the window shows
    const QList<LigneVue>& lignes() const { return m_lignes; }
    int selection() const { return m_selection; }
    // The line of that name ("Standard" for the empty one); -1 when none.
    int LigneDeNom(const QString& nom) const;
    // The selected view: initial, modifiable (its "&Modifier" and "&Supprimer").
    bool defaut() const { return m_vue.defaut; }
    bool modifiable() const { return m_selection >= 0 && m_vue.modifiable; }
    // Without option 2 of the rights, the user can only choose a view and quit.
    bool restreint() const;
    // The editor the manager opens ("&Nouveau", "&Modifier"), kept while it is reopened.
    EditeurRequete& editeur() { return m_editeur; }
    // The manager unloads (a view was activated).
    bool fermer = false;

    // ---- what the window asks
    void AlimenteListe();
    void Selectionne(int ligne);
    // "&Vue initiale" ticked (the only initial view of the code) or unticked (nothing stored).
    void ChangeDefaut(bool coche);
    // The buttons: 0 "&Nouveau", 1 "&Modifier", 2 "&Supprimer", 3 "&Copier", 5 "&Activer la vue".
    void Bouton(int index);
    bool Nouveau();
    bool Modifier();
    bool Supprimer();
    bool Copier();
    bool ActiveVue();
    // Writes `vue` with that name, flag and statement; false only when the statement is refused
    // (with its message). A write refused by a lock says so and gives true.
    bool UpdateVue(Vue& vue, const QString& nomVue, bool flModif, const QString& sql);

private:
    bool edite(bool modification);
    bool lit(long id, Vue& vue) const;
    QString nomSelection() const;

    QString m_typeVue;
    QList<LigneVue> m_lignes;
    int m_selection = -1;
    Vue m_vue;
    EditeurRequete m_editeur;
};

// The presentation entries (titles, formats, widths, totalisable flags) of a view's columns
// after an edit of its columns: `positions` gives, per new column, its 1-based place among the
// old ones or 0 for a column added (which takes `nouvelle`).
QStringList ReporteColonnes(const QStringList& anciennes, const QList<int>& positions, const QString& nouvelle);

// The name of a view's copy: " (Copie)" added when the 50 characters of the name allow it.
QString NomCopieVue(const QString& nom);

} // namespace lists
