#pragma once
// What each menu item opens, as data: a window by name (with the values it is given) or a list
// by list code. The windows are opened through one registry of openers by name, which each
// subsystem fills as its windows come; the windows not built yet stand in one list, and their
// items say so plainly.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace shell {

inline const QString MessageNonDisponible = QStringLiteral("i#Cette option n'est pas encore disponible.");

struct CommandeMenu
{
    QString tableau;
    int index = 0;
    QString fenetre; // window name or list code; "" for the main window's own commands
    QVariantList arguments;
};

// Every item that opens something; the items the main window runs itself have no window.
const QList<CommandeMenu>& CommandesMenus();
const CommandeMenu* CommandeDeMenu(const QString& tableau, int index);

// The windows (and lists) whose subsystem is not built yet. It shrinks as they come.
const QStringList& FenetresNonBranchees();

using Ouvreur = std::function<void(const QVariantList& arguments)>;
// Registers the opener of a window (name compared without regard to case).
void EnregistreOuvreur(const QString& nom, Ouvreur ouvreur);
void RetireOuvreur(const QString& nom);
bool OuvreurEnregistre(const QString& nom);
// Opens the window by name; a window not built yet, or unknown, says it is not available.
// True when an opener ran.
bool OuvreFenetreParNom(const QString& nom, const QVariantList& arguments = {});

} // namespace shell
