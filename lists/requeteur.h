#pragma once
// What the view query editor frmRequête decides: a view's SELECT taken into a grid (the fields to
// show in their order, two sort keys, four filter rows on the list's table and the tables related
// to it) and built back from it, or kept as a free text (the SQL mode) when the grid cannot show
// it. Also what every view must be: one read-only SELECT that reads no system table of rights
// and users.

#include "core/servicesecran.h"
#include "lists/requete.h"
#include "lists/vues.h"
#include "platform/dao/dao.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lists {

// The text with every run of blanks outside literals ("...", '...', #...#) and bracketed names
// reduced to one blank: the values a view compares with never change.
QString ReduitBlancs(const QString& sql);

// Why a statement cannot be a view ("" when it can): it must be one SELECT that the data engine
// reads (no INTO, nothing after it) and reads no system table ("Sys..." or "MSys...") other than
// the list's own table `tablePrincipale`. A statement the engine cannot read gives "" here: the
// engine's own error says what is wrong when the view is checked or opened.
QString RefusRequeteVue(const QString& sql, const QString& tablePrincipale);

// A displayed field: its display name, its reference, and its 1-based place in the statement
// that was loaded (0 for a field added since).
struct ChampAffiche
{
    QString libelle;
    QString reference;
    int position = 0;
    bool operator==(const ChampAffiche&) const = default;
};

struct TriRequete
{
    QString libelle;
    QString reference;
    bool descendant = false;
};

// A filter row: the field's display name and reference, the operator as the user sees it and
// the value as typed.
struct FiltreRequete
{
    QString libelle;
    QString reference;
    QString operateur;
    QString valeur;
};

class EditeurRequete : public core::LogiqueFenetre
{
public:
    static constexpr int LignesFiltre = 4;
    QString nomFenetre() const override { return QStringLiteral("frmRequête"); }

    // ---- what the caller gives, in this order: Db, Table, ChampsID, NomSQL, Sql, ModeVue
    dao::Database Db;
    void Table(const QString& table) { m_table = table; }
    QString table() const { return m_table; }
    // The key fields, which stay among the displayed fields.
    void ChampsID(const QStringList& references);
    const QStringList& champsID() const { return m_champsID; }
    // The view's name; "Standard" cannot be changed.
    void NomSQL(const QString& nom);
    // Loads a statement into the grid, or into the text when the grid cannot show it.
    void Sql(const QString& sql);
    // 0: the list's current query, not a saved view (no name required).
    int ModeVue = 1;
    // "COLONNES": the displayed fields only; another text: the sorts and filters only; "" both.
    QString ModeAffichage;

    // ---- what the window shows and edits
    QString nom; // TxtNom
    bool nomModifiable() const { return m_nomModifiable; }
    QList<ChampAffiche> champs;
    TriRequete tris[2];
    FiltreRequete filtres[LignesFiltre];
    QString texteSql; // txtSql
    bool ModeSql() const { return m_modeSql; }
    QString Caption() const;
    // The window's Tag: true once validated, false when quit.
    bool valide = false;

    // ---- what the window asks
    // The statement of the view: the text in SQL mode, else the one the grid builds.
    QString GetSql() const;
    // "&SQL": after the user's confirmation, the statement becomes a text to edit. True when set.
    bool ActiveModeSql();
    // A field chosen for a filter row (a blank field empties the row): its operator is proposed.
    void ChoisitFiltre(int ligne, const QString& libelle, const QString& reference);
    void EffaceFiltre(int ligne);
    void ChoisitTri(int rang, const QString& libelle, const QString& reference);
    void EffaceTri(int rang);
    // Adds a displayed field (at the end; once). False when it is there already or unknown.
    bool AjouteChamp(const QString& reference);
    // Removes a displayed field; a key field is refused with its message.
    bool SupprimeChamp(int index);
    // Moves a displayed field one place up (-1) or down (+1); its new index.
    int DeplaceChamp(int index, int sens);
    // The name left for another control than "&Quitter": false (with the message) for "Standard".
    bool NomAccepte();
    // "&Valider": the checks with their messages; true when the editor may close (valide set).
    bool Valide();

private:
    bool charge(const QString& sql);
    bool estCle(const QString& reference) const;
    bool estAffiche(const QString& reference) const;
    // Two references name the same field (brackets and case aside, or the same catalogue field).
    bool memeChamp(const QString& a, const QString& b) const;
    QString libelle(const QString& reference) const;

    QString m_table;
    QString m_nomInitial;
    QStringList m_champsID;
    bool m_nomModifiable = true;
    bool m_modeSql = false;
};

} // namespace lists
