#pragma once
// Small services every window uses around user input: the main window's status text, the
// context help behind F1 and the "Aide" buttons, and the message explaining why an entry
// field refused its input.

#include <QString>

namespace core {

// The main window's status label; the main window installs it when it loads.
class PanneauStatut
{
public:
    virtual ~PanneauStatut() = default;
    virtual QString texte() const = 0;
    // Normal look (grey background, black, not bold), the text, repainted at once.
    virtual void montre(const QString& texte) = 0;
    // The text in red: what the user must not miss.
    virtual void montreAlerte(const QString& texte) { montre(texte); }
};
void installePanneauStatut(PanneauStatut* panneau);

void AfficheStatut(const QString& texte);
// The status text in red (a line another workstation holds, for example).
void AfficheStatutAlerte(const QString& texte);
QString TexteStatut();

// What opens the help. The default opens the help file through the desktop, or runs the
// help program of the program folder.
class VisionneurAide
{
public:
    virtual ~VisionneurAide() = default;
    // Shows a topic of the help file; false when it cannot.
    virtual bool afficheRubrique(const QString& fichier, long rubrique);
    virtual bool afficheSommaire(const QString& fichier);
    // Runs a program, its window maximised with the focus; false when it cannot start.
    virtual bool lanceProgramme(const QString& programme, const QString& arguments);
};
void installeVisionneurAide(VisionneurAide* visionneur); // nullptr: the default

// Opens the help on the topic given (0: the start topic); "i#Impossible d'ouvrir le fichier
// d'aide." when it cannot. Without `depuisFenetre` only the status text and the pointer move, as
// F1 does with no window (the windows' F1 is core/fenetres/statut.h's AideContexte).
void OuvreAide(bool depuisFenetre, long rubrique);
// The same for a window whose help context is `rubrique` (the message window's "Aide").
void AideRubrique(long rubrique);

// The help context of a shared window's code; 0 for an unknown code.
long ContexteAide(int code);

// Declared types of an entry field, as far as the refusal messages read them.
enum TypeChampSaisie { ChampNombre = 1, ChampDate = 2, ChampCompte = 4, ChampHeure = 5, ChampDuree = 6 };

// The message that explains the refusal of an entry field by its declared type and format;
// empty for the other types.
QString MessageControleSaisie(int typeChamp, const QString& format);

} // namespace core
