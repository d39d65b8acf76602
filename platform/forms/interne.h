#pragma once
// The run time's own state and helpers, shared by its source files only.

#include <QHash>
#include <QList>
#include <QMap>
#include <QWidget>
#include <functional>
#include <memory>
#include <typeindex>

#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"

class QMenuBar;

namespace forms {

struct Fabrique
{
    QString name;
    std::function<Form*()> cree;
    std::type_index type;
};

struct Execution
{
    QList<Form*> charges;
    Form* active = nullptr;
    QList<Form*> historique; // activation order, most recent last
    QList<Form*> modales;
    QHash<std::type_index, Form*> parDefaut;
    QList<Form*> possedees;
    QList<Form*> aLiberer;
    // Unloaded windows kept a while before they are freed: code that still holds the window
    // it unloaded (as VB code may) reads a window object, never freed memory.
    QList<Form*> quarantaine;
    qsizetype gardeQuarantaine = 64;
    QHash<QString, std::shared_ptr<const Fabrique>> registre; // upper-cased names
    long prochainHwnd = 0x1000;
    QString titre, chemin, exe, aide;
    int startMode = 0;
    bool prevInstance = false;
    int mousePointer = 0;
    GestionnaireErreur gestionnaire;
    QMap<int, ObservateurModal> observateurs;
    QMap<int, ObservateurModal> observateursAffichage;
    int prochainObservateur = 1;
    bool filtreInstalle = false;
    bool purgePrevue = false;
    // Show is making its window the system's active window: the window system's activation events
    // are not the run time's then (Show activates the window itself once that dispatch is over).
    bool activationParShow = false;

    static Execution& get();
};

// The window widget: the outer frame with its menu bar and its inner area.
class FenetreWidget : public QWidget
{
public:
    explicit FenetreWidget(Form* form);
    // Null once the window is unloaded: the widget may outlive it until Qt frees it.
    Form* form() const { return m_form; }
    void detache() { m_form = nullptr; }
    QWidget* client() const { return m_client; }
    QMenuBar* barreMenus(bool cree);
    void placeClient();
    // Size of the inner area for an outer size in pixels.
    int hauteurMenus() const;

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

private:
    Form* m_form;
    QWidget* m_client;
    QMenuBar* m_barre = nullptr;
};

// The control whose widget is w or holds w; null outside controls.
Control* controleDe(const QObject* w);
// The window a widget belongs to.
Form* formDe(const QObject* w);
void marqueWidget(QWidget* w, Control* c);

void installeFiltre();
// Lets the Windows services' AppActivate reach the program's top-level windows (once per process).
void installeFenetresPropres();
void activeForm(Form* f);
void formCachee(Form* f);
void prevoitPurge();
void notifieModal(Form& f);
void notifieAffichage(Form& f);

// Event procedures run from the event loop: an untrapped error goes to the error handler
// instead of crossing Qt.
template <class F> void protege(F&& f)
{
    try {
        f();
    } catch (const vb::Erreur& e) {
        signaleErreurNonTraitee(e);
    } catch (const std::exception& e) {
        signaleErreurNonTraitee(vb::Erreur(vb::ErrInterne, QString::fromLocal8Bit(e.what())));
    }
}

constexpr int kTwips = 15;
inline int enPixels(double twips)
{
    return static_cast<int>(twips >= 0 ? twips / kTwips + 0.5 : twips / kTwips - 0.5);
}

// Twips per unit of a ScaleMode other than vbUser.
double twipsParUnite(int mode, bool horizontal);

// Non-client sizes of the reference screen, in pixels.
int bordure(int borderStyle);
int hauteurTitre(int borderStyle);

} // namespace forms
