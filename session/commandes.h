#pragma once
// The main window's commands as data: for every menu item that runs something or that the rights
// catalogue governs, its option, the icon that runs the same command, and what it opens — a
// window through the chain, a window by name with its values, a list by list code, a public
// member of a window, or a command of the main window itself. The icon bar's buttons, with their
// tags and commands, are a second table.
//
// Windows are opened through one registry of openers by window name, which each subsystem fills
// as its windows come; the windows not built yet stand in one list (FenetresNonBranchees), and
// their items say so plainly. The shared commands of the main window (`LanceOption`, the VAT
// declaration, the preferences, the data reorganisation, the search optimisation) are logic here,
// reaching the window through FenetreCommandes and the subsystems not built through
// ServicesCommandes.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

namespace session {

inline const QString MessageNonDisponible = QStringLiteral("i#Cette option n'est pas encore disponible.");

// How a command opens what it opens.
enum class Maniere {
    Aucune, // a sub-menu, or an item that runs nothing
    Chaine, // a window through the chain, the main window as caller
    ParNom, // a window by name, given the values of the table
    Liste, // a list by list code (OuvreListe)
    Membre, // a public member of a window (Affiche, ActiveForm...)
    Option, // `LanceOption` with the option number of the values
    Principale, // a command of the main window itself
};

struct CommandeMenu
{
    QString tableau;
    int index = 0;
    int option = 0; // the rights catalogue's option governing the item; 0 when none
    bool exclusive = false; // the option runs on one workstation at a time
    int icone = -1; // the icon of the bar that runs the same command; -1 when none
    Maniere maniere = Maniere::Aucune;
    QString fenetre; // window name or list code
    QVariantList arguments;
    bool sansChemin = false; // the command leaves no replay path
};

// The whole table, menu by menu.
const QList<CommandeMenu>& CommandesMenus();
const CommandeMenu* CommandeDeMenu(const QString& tableau, int index);

// The icon bar's buttons: the label each carries (its tag; "" for the buttons the layouts do not
// manage) and the menu command it runs, or its own command.
enum class CommandeIconeGenre { Menu, Calendrier, Calculatrice, Fond, AideOuBoiteOutil, Aucune };
struct CommandeIcone
{
    int icone = 0;
    QString tag;
    CommandeIconeGenre genre = CommandeIconeGenre::Aucune;
    QString tableau;
    int index = 0;
};
const QList<CommandeIcone>& CommandesIcones();
const CommandeIcone* CommandeDIcone(int icone);

// The windows whose subsystem is not built yet. It shrinks as they come; a name leaves it when its
// subsystem registers its opener.
const QStringList& FenetresNonBranchees();

using Ouvreur = std::function<void(const QVariantList& arguments)>;
// Registers the opener of a window (name compared without regard to case) in the one registry of
// windows (core/registrefenetres.h), beside the opener the screen uses for the logic's requests.
void EnregistreOuvreur(const QString& nom, Ouvreur ouvreur);
void RetireOuvreur(const QString& nom);
// Whether the window opens by name with arguments (a window registered for its logic only needs
// its object).
bool OuvreurEnregistre(const QString& nom);
// Opens the window by name; a window registered only for the logic opens when the first argument
// is its logic's object (core::ArgumentLogique). A window not built yet, or unknown, says it is
// not available. True when an opener ran.
bool OuvreFenetreParNom(const QString& nom, const QVariantList& arguments = {});
// The date picker (F4 on a date field or cell): the calendar of the common dialogs under the field
// `champ` (`index` in its control array, -1 for none) of window `fenetre`, the date chosen written
// into it. Until the calendar is built it says it is not available, like every window of
// FenetresNonBranchees.
bool PopupCalendrier(const QString& fenetre, const QString& champ, int index = -1);

// What the shared commands ask of the main window.
class FenetreCommandes
{
public:
    virtual ~FenetreCommandes() = default;
    // The pending replay path (`CheminMenu`).
    virtual QString& CheminCommande() = 0;
    // A mouse button went down on an icon: the running command came from the icon bar (`IconeArmee`).
    virtual bool LanceeDepuisIcone() const = 0;
    // Replays the pending path, else the path given (nothing when neither).
    virtual void OuvreMenu(const std::optional<QString>& chemin) = 0;
    // Enables or disables one icon of the bar; the answer means nothing.
    virtual bool DroitGestionIcone(int icone, bool actif) = 0;
};

// What the commands use of the subsystems around the shell; the defaults do without them.
class ServicesCommandes
{
public:
    virtual ~ServicesCommandes() = default;
    // The fax module sleeps while a data-maintenance option runs.
    virtual void MiseEnVeilleFax() { }
    virtual void ReveilFax() { }
    // The company is linked to the separate financial module (company/lienfinancier.h).
    virtual bool LienFinancier();
    virtual void LibereFinancier();
    // The version check after a backup or a reorganisation: the company can no longer be used.
    virtual bool SocieteInutilisable() { return false; }
    // Closes the company and its record tables before the file reorganisation; reopens it after.
    virtual void FermeSociete();
    virtual void RouvreSociete();
    // Whether the pending mailings allow the program to stop.
    virtual bool ConfirmeArretMailing() { return true; }
};
ServicesCommandes& servicesCommandes();
void installeServicesCommandes(ServicesCommandes* services);

// Runs a data-maintenance option: 115 backup, 118 restore, 119 file reorganisation, 122 data
// export. `menu`: a menu item calls it (its path is replayed afterwards unless it came from an icon).
void LanceOption(FenetreCommandes& f, int numDroit, bool menu = false);

// Runs the command of a menu item that the logic knows; false when the item is the main window's
// own (help, welcome, quit, the window menu) or runs nothing, so that the window runs it.
bool ExecuteCommande(FenetreCommandes& f, const QString& tableau, int index);

// The value of a ledger item of the daily menu for the ledger window (the bank book is 5).
int ValeurGrandLivre(int index);

} // namespace session
