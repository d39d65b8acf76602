#pragma once
// What the company list decides, without the window: the caption of its leave button, the line
// of the open company, the code read from a line, and the steps of opening, creating, deleting
// and leaving (the option checks of the task registry, the closing of the company open so far,
// the release when an opening fails). The window frmChoixSoc binds its list and buttons to it.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace company {

class ChoixSociete
{
public:
    // "&Quitter;Echap" while no company is open, else "&Annuler;Echap".
    static QString LegendeQuitter();
    // A line of the list: the code padded to the code length, a TAB, the company name.
    static QString Entree(const QString& code, const QString& nom);
    // The company code a line of the list holds.
    static QString CodeDeLigne(const QString& ligne);
    // The line of the company open now, else the first line; -1 for an empty list.
    static int LigneInitiale(const QStringList& lignes);

    // Closes the company open so far and reads the chosen one's code from the selected line;
    // false (after telling the user what to do) when no company was chosen.
    bool choisit(const QString& ligneChoisie, int nombreLignes);

    // "Confirmez-vous la création d'un nouveau dossier ?"
    bool confirmeCreation();
    struct Creation
    {
        QString entreeProvisoire; // the line added for the new folder; "" when none was made
        QString entreeFinale; // its line once its general information was entered; "" when not opened
    };
    // Closes the open company, creates a folder under the exclusive option 7, opens it for its
    // general information and closes it again; then the window validates it (valide).
    Creation cree();

    // Asks and deletes the company of the line; true when it is gone.
    bool supprime(const QString& ligne);

    // Leaving the list: true when no company is open, the workstation being released then (the
    // rights, the user log, the workstation's letter); the window closes, then termine() ends
    // the program.
    bool quitteSansDossier();
    void termine();

    // Opens the company CodeDossier for this workstation ("-1" in the registry, then the
    // opening); `premier` keeps the list open. True when the list must close: then the window
    // unloads and calls charge(). Otherwise CodeDossier is emptied and the option released.
    bool valide(bool premier = false, const QVariant& second = {});
    // After the list closed on an opened company: records it as the last one and loads it.
    void charge();

    // The hourglass and the status text around the long steps.
    static void debutAttente(const QString& texte);
    static void finAttente();
};

} // namespace company
