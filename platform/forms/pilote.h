#pragma once
// The test driver of windows. It runs windows offscreen, finds windows and controls by name,
// types, presses keys and buttons as a user does (through the window system path, so focus,
// validation and accelerators behave as on a screen), answers message boxes from a script,
// acts inside modal displays, waits for windows and saves pictures of them.
//
//   forms::Pilote pilote;                       // installs the scripted message boxes
//   pilote.messages().reponds("Non");
//   pilote.menus().choisis("Supprimer filtre");   // the next pop-up menu chooses that item
//   pilote.pendantModal([&](forms::Form& f) { pilote.clique(pilote.controle(f, "Bouton", 1)); });
//   Instance<frmChoixSoc>().Show(vbModal);
//
// Its destructor unloads every window and puts the screen presenter back.

#include <QList>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>

#include "platform/forms/dialogue.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/menu.h"
#include "platform/forms/message.h"

namespace vb {
class Erreur;
}

namespace forms {

class SSTab;
class TreeView;

class Pilote
{
public:
    Pilote();
    ~Pilote();
    Pilote(const Pilote&) = delete;
    Pilote& operator=(const Pilote&) = delete;

    // Message boxes: the script, and every box shown.
    PresentateurScript& messages() { return *m_messages; }
    // Common dialogs and the folder browser: the script, and every dialog asked for.
    PresentateurDialoguesScript& dialogues() { return *m_dialogues; }
    // Pop-up menus (PopupMenu): the script of items chosen, and every menu shown.
    PresentateurMenusScript& menus() { return *m_menus; }
    // Errors event procedures left untrapped (VB's run-time error box).
    const QList<int>& erreurs() const { return m_erreurs; }
    const QStringList& descriptionsErreurs() const { return m_descriptions; }

    // The last loaded window of that name (without regard to case), or null.
    static Form* fenetre(const QString& name);
    // A control of a window by name and index; fails the test (throws) when missing.
    static Control& controle(Form& f, const QString& name, int index = -1);
    template <class T> static T& controle(Form& f, const QString& name, int index = -1)
    {
        return dynamic_cast<T&>(controle(f, name, index));
    }

    // Mouse, as a user: press and release at a point of the control (its centre by default).
    // The actions below use no script: the program's own driver shares them.
    static void clique(Control& c);
    static void cliqueEn(Control& c, int xPixels, int yPixels, int bouton = Qt::LeftButton);
    static void doubleClique(Control& c);
    // Clicks the tab `onglet` (0-based) of a tabbed dialog where its bar shows it; false when the
    // tab is hidden.
    static bool cliqueOnglet(SSTab& onglets, int onglet);
    // Presses the left button on the control at (x, y) pixels, moves to a point of the screen in
    // `pas` even steps, and releases it there (the pressed control keeps the mouse meanwhile).
    static void glisse(Control& c, int xPixels, int yPixels, QPoint arriveeEcran, int pas = 4);
    // The same on the window itself, from a point of its inner area.
    static void glisseFenetre(Form& f, int xPixels, int yPixels, QPoint arriveeEcran);
    // The window's frame dragged by the user: its inside made that many pixels wide and high
    // (the window's Resize runs, and may set another size).
    static void redimensionne(Form& f, int largeurPixels, int hauteurPixels);
    void cliqueFenetre(Form& f, int xPixels, int yPixels);
    // The mouse wheel over the control's centre: notches away from the user (> 0) or towards (< 0).
    static void molette(Control& c, int crans);
    // A node of a tree, brought into view; `shift` as VB's mask (vbCtrlMask, vbShiftMask).
    void cliqueNoeud(TreeView& t, const QString& cle, int shift = 0);
    void doubleCliqueNoeud(TreeView& t, const QString& cle);
    // A click on the node's picture, at the start of its text.
    void cliqueImageNoeud(TreeView& t, const QString& cle);
    // Chooses a menu item by its path of captions without "&" ("Général", "Dossiers").
    static bool choisitMenu(Form& f, const QStringList& chemin);

    // Keyboard, into the focused control.
    static void focus(Control& c);
    static void tape(const QString& texte);
    // Gives the focus to the control, selects its text and types over it.
    void saisit(Control& c, const QString& texte);
    static void touche(int codeVb, int shift = 0);
    static void envoie(const QString& sendKeys);

    // Closing from the title bar's close button (QueryUnload mode 0).
    void fermeParCaseSysteme(Form& f);

    // Actions run, in order, at the next modal displays (one action per display). The caller's
    // code waits inside Show meanwhile. A modal display with no action left is ended after
    // delaiModal milliseconds and counted in modalesBloquees, so a test never hangs.
    void pendantModal(std::function<void(Form&)> action);
    int delaiModal = 5000;
    int modalesBloquees() const { return m_bloquees; }

    // An action run once, soon after the next display of the window of that name (without
    // regard to case), modal or not: what a user does in a window the code opens and then
    // waits for in a DoEvents loop.
    void quandAffichee(const QString& name, std::function<void(Form&)> action);

    // Lets events run until the condition holds or the delay passes; true when it held.
    bool attend(const std::function<bool()>& condition, int delaiMs = 2000);
    bool attendOuverture(const QString& name, int delaiMs = 2000);
    bool attendFermeture(const QString& name, int delaiMs = 2000);

    // Saves a picture of the window, with a title bar drawn over it, as PNG; true when written.
    static bool capture(Form& f, const QString& chemin);
    // The same for a box of the desktop that is not a window of the program (the file box),
    // drawn with a sizable window's frame and that caption.
    static bool capture(QWidget& boite, const QString& legende, const QString& chemin);

private:
    PresentateurScript* m_messages;
    std::unique_ptr<PresentateurMessages> m_ancien;
    PresentateurDialoguesScript* m_dialogues;
    std::unique_ptr<PresentateurDialogues> m_ancienDialogues;
    PresentateurMenusScript* m_menus;
    std::unique_ptr<PresentateurMenus> m_ancienMenus;
    QList<int> m_erreurs;
    QStringList m_descriptions;
    QList<std::function<void(Form&)>> m_actions;
    int m_observateur = 0;
    int m_observateurAffichage = 0;
    QList<QPair<QString, std::function<void(Form&)>>> m_quandAffichee;
    int m_bloquees = 0;
};

} // namespace forms
