#pragma once
// What the business logic asks of the screen: the message box, the mouse pointer (the
// hourglass), the events waiting to run, the windows the logic opens through the window chain
// and the few things it reads or changes on them. The logic links no widget: the windows layer
// (core/fenetres/ecranfenetres.h) implements this and the program installs it at start; tests
// of the logic install the scripted one (core/ecranscript.h). With nothing installed, each call
// says on the error output what is missing and does what a program without a screen would:
// no box is shown (answered as Escape), no window opens.

#include "core/langagemessage.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace core {

// A message box as the logic describes it; shown by the windows layer.
using vb::BoiteMessage;

// The mouse pointers the logic sets (VB's MousePointer values).
constexpr int PointeurDefaut = 0;
constexpr int PointeurSablier = 11;

// What a window the logic opens is given: each logic class a window shows derives from it.
// The windows layer finds the window by `nomFenetre()` and binds it to this object.
class LogiqueFenetre
{
public:
    virtual ~LogiqueFenetre() = default;
    virtual QString nomFenetre() const = 0;
};

// How the logic opens a window through the chain.
enum ModeOuverture { OuvertureNonModale = 0, OuvertureModale = 1 };

class ServicesEcran
{
public:
    virtual ~ServicesEcran() = default;

    // Shows the box; the 1-based number of the button pressed, 0 when none was.
    virtual int MontreMessage(const BoiteMessage& boite);
    // When the box itself cannot be shown: a plain warning with this text.
    virtual void MessageDeSecours(const QString& titre, const QString& texte);

    // The mouse pointer over the program's windows.
    virtual int PointeurSouris() { return m_pointeur; }
    virtual void PointeurSouris(int pointeur) { m_pointeur = pointeur; }

    // A short beep (VB's Beep).
    virtual void Bip() { }

    // Lets the events waiting run (VB's DoEvents).
    virtual void DoEvents();
    // Repaints the active window at once (before a long wait).
    virtual void RafraichitFenetreActive() { }

    // Opens, through the window chain, the window that shows `logique`, from the active window;
    // a modal one returns when it has closed, a modeless one once it is shown. False when the
    // window could not be opened (none is known by that name, or the chain refused it).
    virtual bool OuvreFenetre(LogiqueFenetre& logique, ModeOuverture mode);
    // Waits, letting events run, until no window of that name is loaded.
    virtual void AttendFermeture(const QString& nomFenetre) { (void)nomFenetre; }
    // Unloads every loaded window of that name (an owner after a fatal error).
    virtual void DechargeFenetre(const QString& nomFenetre) { (void)nomFenetre; }

    // The captions of the loaded windows (the error journal lists them).
    virtual QStringList LegendesFenetres() { return {}; }
    // The main window's caption; setting it does nothing while there is no main window.
    virtual QString LegendePrincipale() { return {}; }
    virtual void LegendePrincipale(const QString& legende) { (void)legende; }
    // The program's icon file of that folder ("<executable>.ico") becomes the main window's and
    // the program's.
    virtual void IconeProgramme(const QString& dossierProgramme, const QString& nomProgramme = QString())
    {
        (void)dossierProgramme;
        (void)nomProgramme;
    }
    // The program's help file, as the windows' F1 reads it.
    virtual void FichierAide(const QString& fichier) { (void)fichier; }
    // Opens a local file (a Linux path) with the desktop's program for it; false when it cannot.
    virtual bool OuvreFichierBureau(const QString& fichierLocal);
    // Opens an address ("http:", "https:", "mailto:") with the desktop's program for it; false
    // when it cannot.
    virtual bool OuvreAdresse(const QString& adresse);
    // The user chooses a folder under that title; "" when none was chosen (or no screen).
    virtual QString ChoixDossier(const QString& titre);

protected:
    // Says once per kind of call that no screen is installed.
    static void signaleAbsence(const char* appel);

private:
    int m_pointeur = PointeurDefaut;
};

ServicesEcran& ecran();
// nullptr goes back to the absent screen. The caller keeps ownership; returns what it replaces
// (nullptr for the absent one).
ServicesEcran* installeEcran(ServicesEcran* services);

// Sets the hourglass for its lifetime, then puts the pointer back as it was.
class SablierEcran
{
public:
    SablierEcran()
        : m_avant(ecran().PointeurSouris())
    {
        ecran().PointeurSouris(PointeurSablier);
    }
    ~SablierEcran() { ecran().PointeurSouris(m_avant); }
    SablierEcran(const SablierEcran&) = delete;
    SablierEcran& operator=(const SablierEcran&) = delete;

private:
    int m_avant;
};

} // namespace core
