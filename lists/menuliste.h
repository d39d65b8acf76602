#pragma once
// The list window's own commands: the items of its rows' pop-up menu and how they are prepared
// for a list, the list font kept per workstation, the lines per record, the installed Excel's
// version and the statistics period.

#include "platform/vb/variant.h"

#include <QList>
#include <QString>

namespace lists {

struct ElementMenuListe
{
    QString id;
    QString legende; // "-": a separator
    QString parent;
    bool visible = true;
    bool coche = false;
};

// The items of the rows' menu, in order, as loaded.
QList<ElementMenuListe> ElementsMenuListe();

// What the menu is prepared for: the list and the column under the mouse.
struct ContexteMenuListe
{
    bool multiSelect = false;
    bool aDesVues = true;
    int versionExcel = 0;
    bool externe = false; // the descriptor's ShowExternMenu
    int colonne = -1;
    QString titreColonne;
    QString formatColonne;
    bool colonneNumerique = false;
    bool colonneFixe = false; // the column is among the fixed ones
    bool surCellule = false;
    QString valeurCellule;
};
// Hides what does not apply: the marking items without multiple selection, "Gestion des vues"
// without views, "Format" on a rich text, "Totalisable" on a column that is not a number, the
// column items without a column, the Excel items without Excel; ticks "Colonne fixe" on a fixed
// column; adds "Filtrer sur ..." over a cell.
void PrepareMenuListe(QList<ElementMenuListe>& elements, const ContexteMenuListe& contexte);
// "Filtrer sur <title> = '<value>'", a long value cut and ended by "...'".
QString LegendeFiltreSur(const QString& titre, const QString& valeur);
// The commands of the menu whose windows are not built yet, and what they say meanwhile.
QString CommandeNonDisponible(const QString& id);

// The installed Excel's version from the registry's "Excel.Application\CurVer" value
// ("Excel.Application.12" gives 12; blank 0; not a number 0).
int VersionExcelDe(const QString& versionCourante);
// The version that decides whether the Excel items show: the registry's when Excel is installed,
// else that of the workbook the list writes itself (12, the Office Open XML workbook).
int VersionExcel();

// The list font, one per workstation for every list window.
struct PoliceListe
{
    QString nom = QStringLiteral("Arial");
    double taille = 8;
    bool gras = false;
    bool italique = false;
};
// Read when a list window loads; a workstation that never chose one gets the default.
PoliceListe LitPoliceListe();
void EcritPoliceListe(const PoliceListe& police);

// "Hauteur de ligne": the number typed when it lies between 1 and 20, else 0.
int LignesParEnregistrementSaisies(const QString& saisie);

// The statistics period of a list opened in statistics mode.
struct PeriodeStat
{
    vb::Variant debut;
    vb::Variant fin;
    QString libelle() const;
};

} // namespace lists
