#pragma once
// The program's own driver, for journeys run from another process: it reads commands, one a
// line, on the standard input and answers each on the standard output with lines starting
// "= " and a last line "ok" or "erreur <texte>". It acts as a user does (keys into the focused
// window, clicks on controls, menu items by caption) and reads what the screen shows; it answers
// no message box itself: the box shows and is answered by keys.
//
//   touches <keys>               keys in SendKeys' notation ("{ENTER}", "%f", "+{TAB}")
//   tape <text>                  types the text into the focused control
//   clique <window> <control>    a click on the control ("cmd(1)" for an array's element)
//   doubleclique <window> <control>
//   cliquedroit <window> <control>  a right click at the control's centre (its pop-up menu shows)
//   cliqueen <window> <control> <x> <y>       a click at that point of the control (pixels)
//   cliquedroiten <window> <control> <x> <y>  the same with the right button
//   cliqueonglet <window> <control> <n>       a click on tab n (from 0) of a tab control
//   glisse <window> <control> <x> <y> <x2> <y2> [<steps>]
//                                the left button pressed at (x, y) of the control, moved in even
//                                steps (4 by default) to (x2, y2), which may lie outside it, released
//   redimensionne <window> <width> <height>   the window's frame dragged: its inside made that
//                                size (pixels); its Resize runs
//   popup <caption>|<caption>...  a click on the item of the pop-up menu shown
//   menu <window> <caption>|<caption>...
//   active                       "= <window name>\t<caption>" of the active window
//   focus                        "= <window name>\t<control>" holding the focus
//   fenetres                     the loaded windows: "= <name>\t<visible 0/1>\t<caption>"
//   modale                       the window of the innermost modal display, then
//                                "= <control>\t<type>\t<text>" for each visible control showing a text
//   controles <window>           "= <control>\t<type>\t<visible>\t<enabled>\t<text>" each
//   texte <window> <control>     "= <text>" (a list box: its lines, one a line)
//   grille <window> <control>    "= <cell>\t<cell>..." for each row of a grid
//   boitefichier                 the desktop's file or folder box shown:
//                                "= <title>\t<folder shown>\t<name proposed>"
//   capture <window> <file.png>  (the window "BoiteFichier" or "BoiteDossier": that box)
//   attends <window>             until the window is loaded and visible (bounded)
//   attendsfermeture <window>    until it is no longer visible (bounded)
//   attendslegende <window> <text> until the window shows a caption holding the text (bounded)
//   attendstexte <window> <control> <text>
//                                until the control shows that text, blanks around it aside (bounded)
//   attendsactif <window> <control> until the control is visible and enabled (bounded): the end of
//                                a run that greyed it
//   attendsmodale <window>       until that window runs the innermost modal display, is the
//                                active one and one of its controls has the focus (bounded)
//   attendsmenu <title>          until the menu of that title ("Quotidien") is dropped (bounded)
//   attendsboitefichier          until the desktop's file or folder box shows (bounded)
//
// Commands are read through a socket notifier, so they are served inside modal displays and
// inside the waiting loops of the program's code. An action's answer comes once the action
// returns, or once it opened a modal display in which it now waits.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QEvent;
class QSocketNotifier;

namespace forms {

class Control;

class PiloteDistant : public QObject
{
public:
    // Reads from the descriptor and writes to the other (the standard ones by default).
    explicit PiloteDistant(int entree = 0, int sortie = 1);
    ~PiloteDistant() override;

    // The rows of the cells a grid control shows, when a reader knows that control.
    using LecteurGrille = std::function<std::optional<QList<QStringList>>(Control&)>;
    static void ajouteLecteurGrille(LecteurGrille lecteur);

    // Runs one command line and returns its answer (the lines, the last "ok" or "erreur ...").
    // A waiting command answers later through the output; it then returns nothing.
    QStringList execute(const QString& ligne);

    // Polls of a waiting command, one every intervalleMs.
    int essaisAttente = 300;
    int intervalleMs = 50;
    // An action that neither returns nor opens a window, a file box or a pop-up menu within this
    // delay is answered anyway (it waits in a loop of its own), so that the next command can be served.
    int delaiActionMs = 3000;

protected:
    // Sees the desktop's file boxes show (they wait in a loop of their own, outside the windows).
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void lit();
    void suivante();
    void ecrit(const QStringList& lignes);
    void termineAction();
    // Answers the action under way once the events already queued are served: what it opened
    // now waits for the user.
    void repondBientot();
    // Answers the action under way once a pop-up menu shows (polled a bounded number of times).
    void attendPopup(int generation, int essai);
    void attend(std::function<bool()> condition, const QString& quoi, int essai);

    int m_entree;
    int m_sortie;
    QSocketNotifier* m_notificateur = nullptr;
    QByteArray m_tampon;
    QStringList m_enAttente;
    bool m_occupe = false;
    bool m_actionEnCours = false;
    int m_generation = 0;
    int m_observateurModal = 0;
    int m_observateurAffichage = 0;
};

} // namespace forms
