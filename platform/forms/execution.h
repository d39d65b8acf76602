#pragma once
// What the forms run time gives every window: the loaded windows (Forms), the screen, the
// application object, DoEvents, default instances and windows created by name.

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>

#include "platform/forms/fenetre.h"

namespace vb {
class Erreur;
}

namespace forms {

// The loaded windows, in the order they were loaded.
QList<Form*> Forms();

// Lets pending events run; returns the number of loaded windows, as VB does.
int DoEvents();

// App: the program itself.
namespace App {
    QString Title();
    void Title(const QString& v);
    // The program's folder, without the final separator.
    QString Path();
    void Path(const QString& v);
    QString EXEName();
    void EXEName(const QString& v);
    // 0 stand-alone, 1 automation server.
    int StartMode();
    void StartMode(int v);
    bool PrevInstance();
    void PrevInstance(bool v);
    QString HelpFile();
    void HelpFile(const QString& v);
} // namespace App

constexpr int vbSModeStandalone = 0;
constexpr int vbSModeAutomation = 1;

// MousePointer values the program uses.
constexpr int vbDefault = 0;
constexpr int vbArrow = 1;
constexpr int vbCrosshair = 2;
constexpr int vbIbeam = 3;
constexpr int vbSizeWE = 9;
constexpr int vbSizeNS = 7;
constexpr int vbHourglass = 11;
constexpr int vbNoDrop = 12;

// Screen: the 96 dpi reference screen, 15 twips per pixel.
namespace Screen {
    constexpr int TwipsPerPixelX = 15;
    constexpr int TwipsPerPixelY = 15;
    // Size of the screen in twips.
    double Width();
    double Height();
    Form* ActiveForm();
    Control* ActiveControl();
    int MousePointer();
    void MousePointer(int v);
    // Fonts the screen offers.
    QStringList Fonts();
} // namespace Screen

// VB's Clipboard object (text only).
namespace Clipboard {
    void Clear();
    void SetText(const QString& texte);
    QString GetText();
} // namespace Clipboard

// Default instances: one shared window object per class, created on first use and gone once
// unloaded (the next use creates a fresh one).
Form& instanceParDefaut(std::type_index type, const std::function<Form*()>& fabrique);
template <class T> T& Instance()
{
    return static_cast<T&>(instanceParDefaut(typeid(T), [] { return new T(); }));
}

// How many unloaded windows the run time keeps before it frees the oldest (64 by default):
// code still holding a window it unloaded reads that window, never freed memory.
void gardeFenetresDechargees(qsizetype combien);

// A further instance (several entry windows at once). The run time owns it; it is freed
// once unloaded.
Form& adopte(Form* f);
template <class T, class... A> T& Nouvelle(A&&... args)
{
    return static_cast<T&>(adopte(new T(std::forward<A>(args)...)));
}

// Windows created by name (without regard to case), for the openers by name.
void enregistreFenetre(const QString& name, std::function<Form*()> fabrique, std::type_index type);
template <class T> void enregistreFenetre(const QString& name)
{
    enregistreFenetre(
        name, [] { return new T(); }, typeid(T));
}
bool fenetreConnue(const QString& name);
// The default instance of the window of that name; null when the name is unknown.
Form* InstanceParNom(const QString& name);
// A new instance of the window of that name; null when the name is unknown.
Form* NouvelleParNom(const QString& name);

// The loaded window that runs the modal loop the code is in, if any.
Form* fenetreModale();

// An error raised by an event procedure that the window's code did not trap: VB shows it and
// stops. The default shows "Erreur d'exécution" through the message box; tests record it.
using GestionnaireErreur = std::function<void(const vb::Erreur&)>;
void gestionnaireErreurs(GestionnaireErreur g);
void signaleErreurNonTraitee(const vb::Erreur& e);

// Called whenever a window starts a modal display, once it is shown (the test driver acts
// there, since the caller's code waits inside Show).
using ObservateurModal = std::function<void(Form&)>;
int observeModal(ObservateurModal o);
void oublieObservateur(int id);

// Called whenever a window is shown (modal or not), once it is on the screen.
int observeAffichage(ObservateurModal o);

// Unloads the loaded windows, the last loaded first, each asked with the given mode
// (vbAppWindows when the session ends, vbAppTaskManager when the task manager closes the
// program); stops at the first refusal and returns false then.
bool DechargeTout(int mode);

// Unloads every window without asking, frees every window object and resets App and Screen:
// for tests.
void reinitialise();

// Frees the window objects unloaded since, once no event procedure of theirs is running.
void purge();

} // namespace forms
