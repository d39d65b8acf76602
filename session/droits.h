#pragma once
// The rights catalogue: every option a user may be refused has a number from 1 to 148. Each
// entry says which item of the main window's menus and which icon-bar button start the option,
// whether it needs the company for itself (exclusive), whether the current user is refused it,
// and how many open windows block it for the moment. Two lookups tie window types and window
// buttons to option numbers. The numbers -1, -2 and -3 name registry entries only (company in
// use, list window open, screen edition open) and have no entry.
//
// The main window builds the catalogue once while it loads (ChargeCatalogueDroits); the company
// opening marks the refused options from the user's rights text, "/3/17/25/" refusing 3, 17, 25.

#include <QHash>
#include <QList>
#include <QString>
#include <array>

namespace session {

constexpr int NombreOptions = 148;

// Option numbers the code names.
namespace option {
constexpr int DroitsAcces = 1;
constexpr int AdministrationInterface = 2;
constexpr int Dossiers = 3;
constexpr int SaisiesComptables = 25;
constexpr int Sauvegarde = 115;
constexpr int Restauration = 118;
constexpr int Reorganisation = 119;
constexpr int ImportEcritures = 121;
constexpr int ExportDonnees = 122;
constexpr int BoiteOutils = 140;
constexpr int Archivage = 145;
// Registry entries only.
constexpr int SocieteUtilisee = -1;
constexpr int ListeOuverte = -2;
constexpr int EditionEcran = -3;
} // namespace option

struct DroitOption
{
    QString Menu; // the main window's menu array holding the item; "" when none
    int IndexMenu = 0;
    int Icone = -1; // index in BoutonIco; -1 when none
    bool Exclusive = false;
    bool Refusee = false;
    int NbBlocages = 0; // open windows that block the option now; never below 0
    QList<int> OptionsLiees; // options that an open window of this option blocks (0 skipped)
};

struct TableDroits
{
    std::array<DroitOption, NombreOptions + 1> options {}; // [0] unused
    // Window type (form name or list code, in capitals) -> the options its windows belong to.
    QHash<QString, QList<int>> OptionsParFenetre;
    // "<window type>:<button index>" in capitals -> the option the button requires.
    QHash<QString, int> OptionParBouton;
};
TableDroits& tableDroits();

// The entry of an option; error 9 outside 1..148.
DroitOption& droit(int option);

void InitDroits();
void DeclareDroit(int option, const DroitOption& entree);
// A type declared twice is journaled (" - Droits (PLDF)") and keeps its first declaration.
void DeclareFenetre(const QString& type, const QList<int>& options);
// Pairs of (button index, option).
void DeclareBoutons(const QString& type, const QList<QPair<int, int>>& paires);
void VideDroits();
void AppliqueDroitsUtilisateur(const QString& droits);
bool OptionAutorisee(int option);
bool EstExclusive(int option);
// The options a window type belongs to (empty when none is declared).
QList<int> OptionsFenetre(const QString& type);
// The option a window button requires, 0 when none.
int OptionBouton(const QString& type, int index);
// The type under which a window's options and buttons are declared: a list window's list code
// (its buttons are declared as "LPC:4"), any other window's name.
QString TypeFenetreDroits(const QString& nomFenetre, const QString& typeListe);
void ChargeCatalogueDroits();

// The options started from a menu item of the main window: the item's control array and index,
// in the catalogue's order of declaration.
struct OptionDeMenu
{
    int option = 0;
    QString menu;
    int index = 0;
};
QList<OptionDeMenu> OptionsDesMenus();

// The context of the rights module's journal lines: the application title, " - Droits (" code ")".
QString ContexteDroits(const QString& code);

} // namespace session
