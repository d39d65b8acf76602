#pragma once
// The saved views of the lists (SysVues) and the list windows' positions (SysPositListes):
// their declared structure, their creation in a company database, and the encodings of the
// views' presentation fields.

#include "core/schema.h"
#include "platform/dao/dao.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lists {

inline const QString TableVues = QStringLiteral("SysVues");
inline const QString TablePositions = QStringLiteral("SysPositListes");
// The name shown for a list's standard view, whose stored name is empty.
inline const QString NomVueStandard = QStringLiteral("Standard");

// SysVues and SysPositListes in the company database.
void declareStructureListes(core::schema::Registre& r);

// Creates SysVues and SysPositListes when missing and adds the fields older databases lack
// (nLigParEnreg, TotalisableCol, ModeSortie). Once per run and database; errors are ignored.
void CreeTablesVues(dao::Database& db);

// The list encoding of Titres, Largeurs, Formats and TotalisableCol: each entry followed by a tab.
QStringList DecoupeListeVue(const QString& texte);
QString JoinListeVue(const QStringList& entrees);

// A row-colour rule as SysVues.Couleurs keeps it.
struct RegleCouleur
{
    QString champ;
    QString operateur;
    QString valeur;
    long couleur = 0;
    bool operator==(const RegleCouleur&) const = default;
};
QList<RegleCouleur> DecoupeReglesCouleur(const QString& texte);
QString JoinReglesCouleur(const QList<RegleCouleur>& regles);

// A view of SysVues as the list window uses it.
struct Vue
{
    long id = 0;
    QString typeVue;
    QString table;
    QString nom;
    QString sql;
    QStringList titres;
    QStringList largeurs;
    QStringList formats;
    QStringList totalisables;
    QList<RegleCouleur> couleurs;
    int colFixe = 0;
    int lignesParEnreg = 1;
    bool modifiable = true;
    bool defaut = false;
    QString paramType;
    int paramNum = 0;
    QString modeSortie;
};

// The views of a list code, the standard view (empty name) first, then by name.
QList<Vue> VuesDuType(const dao::Database& db, const QString& typeVue);
// The view of that ID; else the list code's initial view (Défaut), else its first view; false
// when the list code has none.
bool ChargeVue(const dao::Database& db, const QString& typeVue, long id, Vue& vue);
// Adds the standard view of a list code that has none (empty name, modifiable, initial); the
// view's ID.
long CreeVueStandard(dao::Database& db, const QString& typeVue, const QString& table, const QString& sql);
// Writes a view: a new record when its ID is 0 (the ID is then set), else that record.
void EnregistreVue(dao::Database& db, Vue& vue);

// Reports a failed write of a view: a lock of another workstation ("Attention, un autre poste est
// en modification sur cette vue !") or a view deleted meanwhile; other errors show nothing.
void ErreurMajVue(int numero);

// The position of a list window per list code and calling window, in twips.
struct PositionListe
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
bool LitPositionListe(
    const dao::Database& db, const QString& typeVue, const QString& nomParent, PositionListe& p);
void EcritPositionListe(
    dao::Database& db, const QString& typeVue, const QString& nomParent, const PositionListe& p);

} // namespace lists
