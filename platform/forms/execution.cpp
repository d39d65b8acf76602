/*
 * Holds the run-time state of the program's windows in one shared Execution object and serves the
 * rest of the program from it. Windows enter through instanceParDefaut or adopte, directly or by
 * registered name, and both list them in possedees, which marks ownership. Unloaded windows wait
 * in aLiberer; purge moves them to quarantaine and deletes the oldest beyond a bound. activeForm
 * keeps the active window and the activation history in step, and formCachee uses that history to
 * choose a successor. Since event procedures can load or unload windows at any moment, loops that
 * call them work on copies and test each window again.
 */
#include "platform/forms/execution.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "platform/forms/interne.h"
#include "platform/forms/mdi.h"
#include "platform/forms/message.h"
#include "platform/win/processus.h"

namespace forms {

Execution& Execution::get()
{
    // Never destroyed: the program ends by exit() from an event procedure, with windows still
    // owned here; destroyed among the static objects, before Qt's, the lists would leave those
    // windows unreachable, and the leak checker of the sanitizer builds would report each.
    static Execution* const e = new Execution;
    return *e;
}

QList<Form*> Forms()
{
    // Returned by value, so a caller can go through the list while windows are loaded or unloaded.
    return Execution::get().charges;
}

int DoEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Counted after the events have run, since they may load or unload windows.
    return static_cast<int>(Execution::get().charges.size());
}

// App --------------------------------------------------------------------------------------------

namespace App {
    QString Title()
    {
        auto& ex = Execution::get();
        // Null means never set, which differs from empty: a title set to "" stays empty.
        // reinitialise stores null strings to bring back these defaults; Path and EXEName follow
        // the same rule.
        if (ex.titre.isNull()) return EXEName();
        return ex.titre;
    }
    void Title(const QString& v)
    {
        Execution::get().titre = v;
    }
    QString Path()
    {
        auto& ex = Execution::get();
        if (ex.chemin.isNull()) return QCoreApplication::applicationDirPath();
        return ex.chemin;
    }
    void Path(const QString& v)
    {
        Execution::get().chemin = v;
    }
    QString EXEName()
    {
        auto& ex = Execution::get();
        // Only the last extension is removed: "prog.v2.exe" gives "prog.v2".
        if (ex.exe.isNull()) return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        return ex.exe;
    }
    void EXEName(const QString& v)
    {
        Execution::get().exe = v;
    }
    int StartMode()
    {
        return Execution::get().startMode;
    }
    void StartMode(int v)
    {
        Execution::get().startMode = v;
    }
    bool PrevInstance()
    {
        return Execution::get().prevInstance;
    }
    void PrevInstance(bool v)
    {
        Execution::get().prevInstance = v;
    }
    QString HelpFile()
    {
        return Execution::get().aide;
    }
    void HelpFile(const QString& v)
    {
        Execution::get().aide = v;
    }
} // namespace App

// Screen -----------------------------------------------------------------------------------------

namespace Screen {
    double Width()
    {
        QScreen* s = QGuiApplication::primaryScreen();
        // Without a primary screen, the size is that of a 1024 by 768 screen, so layout code never
        // gets zero.
        return s ? s->geometry().width() * double(kTwips) : 1024.0 * kTwips;
    }
    double Height()
    {
        QScreen* s = QGuiApplication::primaryScreen();
        return s ? s->geometry().height() * double(kTwips) : 768.0 * kTwips;
    }
    Form* ActiveForm()
    {
        return Execution::get().active;
    }
    Control* ActiveControl()
    {
        QWidget* f = QApplication::focusWidget();
        return f ? controleDe(f) : nullptr;
    }
    int MousePointer()
    {
        return Execution::get().mousePointer;
    }
    void MousePointer(int v)
    {
        auto& ex = Execution::get();
        // Qt stacks override cursors. Removing the previous one before setting the next keeps at
        // most one from here: hourglass then crosshair is set, restore, set, and vbDefault then
        // restores without setting.
        if (ex.mousePointer != vbDefault) QGuiApplication::restoreOverrideCursor();
        ex.mousePointer = v;
        switch (v) {
        case vbDefault:
            break;
        case vbHourglass:
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            break;
        case vbNoDrop:
            QGuiApplication::setOverrideCursor(Qt::ForbiddenCursor);
            break;
        case vbCrosshair:
            QGuiApplication::setOverrideCursor(Qt::CrossCursor);
            break;
        default:
            // Values without a case of their own still set a cursor, so the restore at the next
            // change has its counterpart.
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
            break;
        }
    }
    QStringList Fonts()
    {
        return QFontDatabase::families();
    }
} // namespace Screen

// Clipboard --------------------------------------------------------------------------------------

namespace Clipboard {
    void Clear()
    {
        QGuiApplication::clipboard()->clear();
    }
    void SetText(const QString& texte)
    {
        QGuiApplication::clipboard()->setText(texte);
    }
    QString GetText()
    {
        return QGuiApplication::clipboard()->text();
    }
} // namespace Clipboard

// Instances --------------------------------------------------------------------------------------

Form& instanceParDefaut(std::type_index type, const std::function<Form*()>& fabrique)
{
    auto& ex = Execution::get();
    // Keyed by class, so opening by name and Instance<T>() reach the same object. The type must be
    // the class the factory creates, because Instance<T>() casts the result without a check.
    auto it = ex.parDefaut.find(type);
    if (it != ex.parDefaut.end()) return *it.value();
    Form* f = fabrique();
    ex.possedees.append(f);
    ex.parDefaut.insert(type, f);
    return *f;
}

void gardeFenetresDechargees(qsizetype combien)
{
    // A negative count is taken as 0. The new bound takes effect at the next purge.
    Execution::get().gardeQuarantaine = std::max<qsizetype>(combien, 0);
}

Form& adopte(Form* f)
{
    // From here the run time deletes the window, so it must come from new and be adopted only
    // once; a second entry in possedees would be deleted twice by reinitialise.
    Execution::get().possedees.append(f);
    return *f;
}

void enregistreFenetre(const QString& name, std::function<Form*()> fabrique, std::type_index type)
{
    auto& ex = Execution::get();
    // The upper-case key makes lookups ignore case, while the entry keeps the name as given.
    // Registering a name again replaces its factory.
    ex.registre.insert(
        name.toUpper(), std::make_shared<const Fabrique>(Fabrique { name, std::move(fabrique), type }));
}

bool fenetreConnue(const QString& name)
{
    return Execution::get().registre.contains(name.toUpper());
}

Form* InstanceParNom(const QString& name)
{
    // The local shared pointer keeps the factory alive while it runs, even if the window being
    // created registers the same name again. An unknown name gives a null pointer.
    const auto fab = Execution::get().registre.value(name.toUpper());
    if (!fab) return nullptr;
    return &instanceParDefaut(fab->type, fab->cree);
}

Form* NouvelleParNom(const QString& name)
{
    const auto fab = Execution::get().registre.value(name.toUpper());
    if (!fab) return nullptr;
    return &adopte(fab->cree());
}

Form* fenetreModale()
{
    auto& ex = Execution::get();
    // Modal windows nest, and the last in the list is the innermost.
    return ex.modales.isEmpty() ? nullptr : ex.modales.last();
}

// Activation -------------------------------------------------------------------------------------

void activeForm(Form* f)
{
    auto& ex = Execution::get();
    // The frame's activation leaves its active child the active window of the program.
    if (auto* cadre = dynamic_cast<MDIForm*>(f); cadre && cadre->Loaded() && cadre->ActiveForm())
        f = cadre->ActiveForm();
    // Stopping when the window is already active keeps Activate from being raised twice.
    if (!f || !f->Loaded() || ex.active == f) return;
    Form* ancienne = ex.active;
    ex.active = f;
    // Each window appears once in the history, the most recent last.
    ex.historique.removeAll(f);
    ex.historique.append(f);
    // The state is already updated when the events run, so their code sees the new active window.
    // Deactivate may itself unload f or activate another window, which is why both are tested
    // again before Activate.
    if (ancienne && ancienne->Loaded()) ancienne->evtDeactivate();
    if (ex.active == f && f->Loaded()) f->evtActivate();
}

void formCachee(Form* f)
{
    auto& ex = Execution::get();
    if (ex.active != f) return;
    // Cleared before a successor is activated, so the window being hidden receives no Deactivate
    // from activeForm.
    ex.active = nullptr;
    // Goes from the most recent backwards. With history A, B, C, hiding C while B is disabled
    // activates A. If none qualifies, no window is active.
    for (qsizetype i = ex.historique.size() - 1; i >= 0; --i) {
        Form* g = ex.historique[i];
        if (g != f && g->Loaded() && g->Visible() && g->Enabled()) {
            activeForm(g);
            return;
        }
    }
}

// Errors and observers ---------------------------------------------------------------------------

void gestionnaireErreurs(GestionnaireErreur g)
{
    Execution::get().gestionnaire = std::move(g);
}

void signaleErreurNonTraitee(const vb::Erreur& e)
{
    auto& ex = Execution::get();
    if (ex.gestionnaire) {
        ex.gestionnaire(e);
        return;
    }
    BoiteMessage b;
    b.titre = App::Title();
    b.icone = IconeMessage::Critique;
    // The number is put in first and the description last, so a "%1" inside the description stays
    // as text.
    b.texte = QStringLiteral("Erreur d'exécution '%1':\n\n%2").arg(e.numero()).arg(e.description());
    b.boutons = { QStringLiteral("OK") };
    b.defaut = 0;
    b.echap = 0;
    MontreMessage(b);
}

int observeModal(ObservateurModal o)
{
    auto& ex = Execution::get();
    // One counter serves both observer lists, so an id belongs to one observer only and
    // oublieObservateur can remove it from both without knowing its kind.
    const int id = ex.prochainObservateur++;
    ex.observateurs.insert(id, std::move(o));
    return id;
}

int observeAffichage(ObservateurModal o)
{
    auto& ex = Execution::get();
    const int id = ex.prochainObservateur++;
    ex.observateursAffichage.insert(id, std::move(o));
    return id;
}

void oublieObservateur(int id)
{
    Execution::get().observateurs.remove(id);
    Execution::get().observateursAffichage.remove(id);
}

void notifieAffichage(Form& f)
{
    // A copy, so an observer may add or remove observers while it runs; one removed during the
    // round is still called in it.
    const auto observateurs = Execution::get().observateursAffichage;
    for (const auto& o : observateurs) {
        // Tested before each observer, since the one before may have closed or hidden the window.
        if (!f.Loaded() || !f.Visible()) return;
        protege([&] { o(f); });
    }
}

void notifieModal(Form& f)
{
    const auto observateurs = Execution::get().observateurs;
    for (const auto& o : observateurs) {
        if (!f.Loaded() || !f.Visible()) return;
        protege([&] { o(f); });
    }
}

// Freeing ----------------------------------------------------------------------------------------

void prevoitPurge()
{
    auto& ex = Execution::get();
    // One timer at most is pending. Without an application object there is no event loop to run
    // it, and the windows stay in aLiberer.
    if (ex.purgePrevue || !QCoreApplication::instance()) return;
    ex.purgePrevue = true;
    // The delay lets the code that unloaded the window return first. A nested DoEvents can still
    // run the timer earlier, hence the occupe() test in purge.
    QTimer::singleShot(0, QCoreApplication::instance(), [] { purge(); });
}

void purge()
{
    auto& ex = Execution::get();
    // Cleared first, so that a new purge can be planned while this one runs and at its end.
    ex.purgePrevue = false;
    const auto liste = ex.aLiberer;
    for (Form* f : liste) {
        // Loaded again since: it leaves the waiting list and lives on.
        if (f->Loaded()) {
            ex.aLiberer.removeAll(f);
            continue;
        }
        // Still in use: it stays in aLiberer for a later purge.
        if (f->occupe()) continue;
        ex.aLiberer.removeAll(f);
        // Removing before appending keeps one entry per window and makes a window unloaded again
        // count as the newest.
        ex.quarantaine.removeAll(f);
        ex.quarantaine.append(f);
    }
    // The oldest go once the bound is passed; one loaded again meanwhile is not freed.
    while (ex.quarantaine.size() > ex.gardeQuarantaine) {
        Form* f = ex.quarantaine.takeFirst();
        // A window skipped here leaves quarantine without being freed. It remains in possedees and
        // can come back through aLiberer.
        if (f->Loaded() || f->occupe() || ex.aLiberer.contains(f)) continue;
        // Must leave the ownership list before the delete, or reinitialise would delete it a
        // second time.
        ex.possedees.removeAll(f);
        delete f;
    }
    if (!ex.aLiberer.isEmpty()) prevoitPurge();
}

bool DechargeTout(int mode)
{
    const auto charges = Execution::get().charges;
    for (auto it = charges.rbegin(); it != charges.rend(); ++it) {
        Form* f = *it;
        // Unloading one window can unload others, so the copied list may be out of date. Presence
        // in the current list is tested before the pointer is used.
        if (!Execution::get().charges.contains(f) || !f->Loaded()) continue;
        // MDI children go with their frame.
        if (f->MDIChild() && MDIForm::cadre() && MDIForm::cadre()->Loaded() && MDIForm::cadre() != f)
            continue;
        // With A, B and C loaded and B refusing, C is already gone and stays so, while A is never
        // asked.
        if (!Unload(*f, mode)) return false;
    }
    return true;
}

// The program's own windows, as the Windows services see them --------------------------------------

namespace {
    class FenetresDuProgramme : public win::FenetresPropres
    {
    public:
        QStringList titres() const override
        {
            QStringList t;
            for (Form* f : Forms())
                if (estDessus(*f)) t << f->Caption();
            return t;
        }
        bool active(const QString& titre) override
        {
            for (Form* f : Forms()) {
                // The whole title must match, without regard to case; with equal titles, the
                // window loaded first is chosen.
                if (!estDessus(*f) || f->Caption().compare(titre, Qt::CaseInsensitive) != 0) continue;
                f->ZOrder(0);
                // A window kept disabled by a modal one comes to the front without taking the focus.
                if (f->Enabled()) f->SetFocus();
                return true;
            }
            return false;
        }

    private:
        // Only shown top-level windows have a title on the desktop; MDI children live inside their frame.
        static bool estDessus(Form& f)
        {
            QWidget* w = f.widgetCree();
            return f.Loaded() && w && w->isWindow() && w->isVisible();
        }
    };
} // namespace

void installeFenetresPropres()
{
    // Static because the service receives its address and may call it long after this function
    // returns. Later calls do nothing.
    static FenetresDuProgramme fenetres;
    static bool installees = false;
    if (installees) return;
    installees = true;
    win::installeFenetresPropres(&fenetres);
}

void reinitialise()
{
    auto& ex = Execution::get();
    const auto charges = ex.charges;
    // Last loaded first, over a copy, since finishing an unload can change the list.
    for (auto it = charges.rbegin(); it != charges.rend(); ++it) {
        if ((*it)->Loaded()) (*it)->termineDechargement();
    }
    // The lists are emptied before the objects are deleted, so a destructor that reaches the run
    // time finds no pointer to a freed window in them.
    const auto possedees = ex.possedees;
    ex.possedees.clear();
    ex.aLiberer.clear();
    ex.quarantaine.clear();
    ex.gardeQuarantaine = 64;
    ex.parDefaut.clear();
    for (Form* f : possedees)
        delete f;
    ex.charges.clear();
    ex.historique.clear();
    ex.modales.clear();
    ex.active = nullptr;
    ex.titre = ex.chemin = ex.exe = ex.aide = QString();
    ex.startMode = 0;
    ex.prevInstance = false;
    // Goes through the setter so that an override cursor still in place is removed too. Registered
    // names and observers are kept.
    Screen::MousePointer(vbDefault);
    ex.gestionnaire = nullptr;
    // Lets a purge already planned run now; it finds empty lists and clears its pending mark.
    QCoreApplication::processEvents();
}

} // namespace forms
