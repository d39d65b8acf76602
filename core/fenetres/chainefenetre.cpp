/*
 * Opens windows on top of one another and gives control back to the caller when the child closes.
 * OuvreFenetre takes an entry in a fixed-size table linking caller and child, then greys and
 * disables the caller. FermeFenetre, to be called as a window closes, finds the entry by its
 * child, frees it, and enables, recolours and focuses the caller. The table holds handles, and
 * parallel arrays hold the matching objects under the same index, so both must change together.
 * The Attend functions keep events running until a window hides or goes.
 */
#include "core/fenetres/chainefenetre.h"
#include "core/processus.h"

#include "core/fenetres/couleurs.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "platform/forms/controles.h"
#include "platform/forms/execution.h"
#include "platform/forms/message.h"
#include "platform/qorctl/controles.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <functional>

namespace core {

namespace {
    constexpr long Gris = 0xC0C0C0;
    constexpr long Noir = 0;

    struct EmplacementDuProcessus
    {
        EtatChaine valeur {};
    };
    EtatChaine& etatDuProcessus()
    {
        return core::processus().etat<EmplacementDuProcessus>().valeur;
    }
    // Answers while no service is installed.
    ServicesChaine g_absents;
    ServicesChaine*& crochetServices()
    {
        return core::processus().crochet<ServicesChaine*>();
    }

    bool memeNom(const forms::Form& f, const QString& nom)
    {
        return f.Name().toUpper() == nom.toUpper();
    }

    bool estPrincipale(const forms::Form* f)
    {
        return f && memeNom(*f, QStringLiteral("frmMenu"));
    }

    // The handle of a loaded window; 0 for one that is not loaded (without loading it).
    long handle(forms::Form& f)
    {
        return f.Loaded() ? f.hWnd() : 0;
    }

    // A window object the run time still holds loaded with that handle.
    bool vivante(forms::Form* f, long hwnd)
    {
        return f && hwnd && forms::Forms().contains(f) && f->Loaded() && f->hWnd() == hwnd;
    }

    // Index of the entry where the window is the child, or -1. A loaded window is matched by
    // handle; an unloaded one has none and is matched by its object.
    int entreeFille(forms::Form& f)
    {
        const long h = handle(f);
        for (int i = 0; i < TailleChaine; ++i) {
            const auto& e = etatDuProcessus().chaine[i];
            if (e.hWndAppelant == 0 && e.hWndFille == 0) continue;
            if ((h && e.hWndFille == h) || (!h && etatDuProcessus().filles[i] == &f)) return i;
        }
        return -1;
    }

    // The same search on the caller's side. An entry whose caller is 0 belongs to a window opened
    // by itself and is passed over.
    int entreeAppelant(forms::Form& f)
    {
        const long h = handle(f);
        for (int i = 0; i < TailleChaine; ++i) {
            const auto& e = etatDuProcessus().chaine[i];
            if (e.hWndAppelant == 0) continue;
            if ((h && e.hWndAppelant == h) || (!h && etatDuProcessus().appelants[i] == &f)) return i;
        }
        return -1;
    }

    // The object arrays are cleared with the entry: a pointer left behind could match an unloaded
    // window once the index is taken again.
    void libere(int i)
    {
        etatDuProcessus().chaine[i] = {};
        etatDuProcessus().controles[i] = nullptr;
        etatDuProcessus().appelants[i] = nullptr;
        etatDuProcessus().filles[i] = nullptr;
    }

    // The buttons of a window that waits for its child are grey, black again once it closes.
    void colore(forms::Form& f, long couleur, bool rafraichit)
    {
        if (!f.Loaded()) return;
        for (forms::Control* c : f.Controls()) {
            auto* b = dynamic_cast<qorctl::StdBout*>(c);
            if (!b) continue;
            b->ForeColor(couleur);
            // Buttons set straight in a 3-D panel repaint with it.
            const bool dansPanneau
                = b->Container() && b->Container()->TypeName() == QStringLiteral("SSPanel");
            if (rafraichit && !dansPanneau) b->Refresh();
        }
    }

    // The control must still exist: it may have gone with its window, or as a run-time element.
    void donneFocus(forms::Control* c)
    {
        // The pointer is only compared until a loaded window is found to hold it, so one to a
        // destroyed control is not followed.
        for (forms::Form* f : forms::Forms()) {
            if (f->Loaded() && f->Controls().contains(c)) {
                DonneFocus(*c);
                return;
            }
        }
    }

    // Shows the hourglass for its lifetime and puts back the pointer found at construction; an
    // inactive one changes nothing.
    struct Sablier
    {
        explicit Sablier(bool actif)
            : m_avant(forms::Screen::MousePointer())
            , m_actif(actif)
        {
            if (m_actif) forms::Screen::MousePointer(forms::vbHourglass);
        }
        ~Sablier() { efface(); }
        // May be called early, before a message box: the flag then keeps the destructor from
        // setting the pointer a second time.
        void efface()
        {
            if (m_actif) forms::Screen::MousePointer(m_avant);
            m_actif = false;
        }
        int m_avant;
        bool m_actif;
    };

    // Ends a short wait as soon as the window watched hides, closes or goes.
    class FinDeVue : public QObject
    {
    public:
        explicit FinDeVue(QEventLoop& boucle)
            : m_boucle(boucle)
        {
        }
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Hide || e->type() == QEvent::Close) m_boucle.quit();
            // The event is watched, not consumed: the window still handles it.
            return false;
        }

    private:
        QEventLoop& m_boucle;
    };

    // One pass of events, then a short wait for more, so that a waiting loop does not spin.
    // `attendue` gives the window whose close the caller waits for (nullptr once it is closed):
    // the wait ends the moment it hides or goes, so that the caller's next step (releasing the
    // option the window ran under, say) comes before any event that follows the close, such as
    // the user's next command. Within a longer wait, that command would find the option still held.
    void laisseVivre(const std::function<forms::Form*()>& attendue)
    {
        forms::DoEvents();
        // Asked after DoEvents, which may have closed the window.
        forms::Form* f = attendue();
        if (!f) return;
        // Becomes null if the widget is destroyed during the wait, so the filter is not removed
        // from a dead object.
        QPointer<QWidget> vue = f->widgetCree();
        QEventLoop boucle;
        FinDeVue fin(boucle);
        if (vue) {
            vue->installEventFilter(&fin);
            QObject::connect(vue, &QObject::destroyed, &boucle, &QEventLoop::quit);
        }
        // Caps the wait at 10 ms, which also covers a window that has no widget yet.
        QTimer::singleShot(10, &boucle, &QEventLoop::quit);
        boucle.exec();
        if (vue) vue->removeEventFilter(&fin);
    }

    // The loaded and visible window of that name, if any.
    forms::Form* visibleNommee(const QString& nom)
    {
        for (forms::Form* f : forms::Forms()) {
            if (f->Loaded() && memeNom(*f, nom) && f->Visible()) return f;
        }
        return nullptr;
    }
} // namespace

EtatChaine& etatChaine()
{
    return etatDuProcessus();
}

ServicesChaine& servicesChaine()
{
    return crochetServices() ? *crochetServices() : g_absents;
}
void installeServicesChaine(ServicesChaine* services)
{
    // nullptr goes back to the default services.
    crochetServices() = services;
}

bool FenetreOuverte(const QString& nom)
{
    for (forms::Form* f : forms::Forms())
        if (f->Loaded() && f->Name().compare(nom, Qt::CaseInsensitive) == 0) return true;
    return false;
}

void RazSurvolIcones()
{
    servicesChaine().RazSurvolIcones();
}

forms::Form* FenetrePrincipale()
{
    for (forms::Form* f : forms::Forms()) {
        if (f->Loaded() && estPrincipale(f)) return f;
    }
    return nullptr;
}

forms::Form* FenetreParHandle(long hwnd)
{
    // 0 means "no window" in the entries, so it must not match anything.
    if (!hwnd) return nullptr;
    for (forms::Form* f : forms::Forms()) {
        if (f->Loaded() && f->hWnd() == hwnd) return f;
    }
    return nullptr;
}

// True when the window is shown, already shown or brought forward; false when it is refused or
// fails while being prepared. A modal window has closed by the time this returns.
bool OuvreFenetre(
    forms::Form* appelant, forms::Form& fenetre, forms::Control* controle, int mode, bool listesVisibles)
{
    // Kept in the entry and handed back to ModeFleches when the child closes.
    const long modeAvant = ModeFleches(-1);
    servicesChaine().CacheInfoBulle();
    // Read before hWnd(), which loads the window: afterwards the answer would no longer tell.
    const bool dejaChargee = fenetre.Loaded();
    const bool modal = mode & ModeModal;
    // No hourglass for a modal window: Show returns only at its close, and the pointer would stay
    // busy all that time.
    Sablier sablier(!modal);
    // A window opened from the main window or from no caller takes no entry and disables nothing.
    const bool depuisPrincipale = !appelant || estPrincipale(appelant);
    int entree = -1;
    // Decides the result after an error: false while preparing, true once the display has begun.
    bool avantAffichage = true;
    try {
        long hwnd = fenetre.hWnd();

        // The window is already waiting for a child of its own, so another caller is refused.
        if (dejaChargee && entreeAppelant(fenetre) >= 0) {
            if (!depuisPrincipale) {
                sablier.efface();
                MsgBoite(QStringLiteral("!#La fenêtre ") + fenetre.Caption()
                        + QStringLiteral(" est déjà en cours d'utilisation"),
                    QStringLiteral("Accès refusé"));
                return false;
            }
            // Bring the whole chain forward and hand the focus to its deepest window.
            forms::Form* f = &fenetre;
            // With A waiting for B and B for C, A and B are shown and C ends in front with the
            // focus. The limit on turns stops the walk should the entries form a loop.
            for (int tours = 0; tours < TailleChaine; ++tours) {
                const int i = entreeAppelant(*f);
                forms::Form* fille = i >= 0 ? FenetreParHandle(etatDuProcessus().chaine[i].hWndFille) : nullptr;
                if (!fille) break;
                f->Visible(true);
                f = fille;
            }
            f->Visible(true);
            f->ZOrder(0);
            f->SetFocus();
            return true;
        }

        if (!depuisPrincipale) {
            // A window already on show is reloaded to start afresh, unless the mode leaves it as
            // it is; reloading gives it a new handle.
            if (dejaChargee && fenetre.Visible()) {
                if (mode & ModeLaisseAffichee) return true;
                forms::Unload(fenetre);
                forms::Load(fenetre);
                hwnd = fenetre.hWnd();
            }
            for (int i = 0; i < TailleChaine; ++i) {
                if (etatDuProcessus().chaine[i].hWndAppelant == 0 && etatDuProcessus().chaine[i].hWndFille == 0) {
                    entree = i;
                    break;
                }
            }
            if (entree < 0) {
                forms::BoiteMessage boite;
                boite.titre = forms::App::Title();
                boite.texte = QStringLiteral("Nombre maximum de fenêtres atteint...");
                boite.boutons = QStringList { QStringLiteral("OK") };
                boite.defaut = 0;
                boite.echap = 0;
                boite.bips = 1;
                forms::MontreMessage(boite);
                return false;
            }
            auto& e = etatDuProcessus().chaine[entree];
            // A window that is its own caller leaves the caller's handle at 0: nothing is disabled
            // now, and its close frees the entry without looking for anyone to wake.
            if (appelant != &fenetre) {
                e.hWndAppelant = appelant->hWnd();
                etatDuProcessus().appelants[entree] = appelant;
            }
            e.hWndFille = hwnd;
            etatDuProcessus().filles[entree] = &fenetre;

            // Greying is cosmetic enough that an error in it must not prevent the opening.
            try {
                for (forms::Form* f : forms::Forms()) {
                    if (f == &fenetre || !f->Loaded() || (listesVisibles && !f->Visible())) continue;
                    forms::Form* proprietaire = servicesChaine().ProprietaireListe(*f);
                    if (!proprietaire || proprietaire != appelant) continue;
                    // Only a list disabled here is noted, so that the close does not enable one
                    // that was already disabled.
                    if (f->Enabled()) {
                        colore(*f, Gris, false);
                        f->Enabled(false);
                        e.listeAppelant = f;
                    }
                    break;
                }
                if (appelant != &fenetre) colore(*appelant, Gris, false);
            } catch (const vb::Erreur&) {
            }
            e.modeFleches = static_cast<int>(modeAvant);
        }

        avantAffichage = false;
        // Filled in after a successful modeless Show; until then a close finds no control to
        // focus.
        if (entree >= 0) etatDuProcessus().controles[entree] = nullptr;
        if (!fenetre.Visible()) servicesChaine().MajMenusFenetre(fenetre, true);
        bool enModal = modal;
        try {
            fenetre.Show(modal ? forms::vbModal : forms::vbModeless);
        } catch (const vb::Erreur& err) {
            // Under a modal window a modeless Show is refused with this error, and the window is
            // shown modal instead. Other errors go to the outer handler.
            if (err.numero() != vb::ErrNonModaleSousModale || modal) throw;
            enModal = true;
            fenetre.Show(forms::vbModal);
        }
        // A modal window blocks its caller by itself, and its entry may already be freed when Show
        // returns, so it must not be written to. The caller may also have unloaded during Show.
        if (!enModal && entree >= 0 && appelant != &fenetre && appelant->Loaded()) {
            appelant->Enabled(false);
            etatDuProcessus().controles[entree] = controle;
        }
        return true;
    } catch (const vb::Erreur& err) {
        if (err.numero() == vb::ErrObjetDecharge) {
            // The window unloaded itself while loading: its entry, if one was taken, goes too.
            if (entree >= 0 && etatDuProcessus().filles[entree] == &fenetre && !fenetre.Loaded()) libere(entree);
            // The opening is abandoned without a message, and the focus returns to the control it
            // came from.
            if (controle) donneFocus(controle);
            return false;
        }
        // The pointer is restored before the error handler runs, as it may show a box.
        sablier.efface();
        GereErreur(QStringLiteral("PopUp"));
        return !avantAffichage;
    } catch (...) {
        sablier.efface();
        GereErreur(QStringLiteral("PopUp"));
        return !avantAffichage;
    }
}

// The stages have separate handlers, so a failure in one does not leave the caller disabled by
// skipping the next.
void FermeFenetre(forms::Form& fenetre)
{
    try {
        servicesChaine().MajMenusFenetre(fenetre, false);
    } catch (const vb::Erreur&) {
    }
    try {
        const int i = entreeAppelant(fenetre);
        if (i >= 0) {
            forms::Form* fille = FenetreParHandle(etatDuProcessus().chaine[i].hWndFille);
            // Closing B in a chain A, B, C unloads C first. The test against the window itself
            // avoids unloading it again from its own close.
            if (fille && fille != &fenetre) forms::Unload(*fille);
        }
    } catch (const vb::Erreur&) {
    }
    try {
        const int i = entreeFille(fenetre);
        if (i < 0) {
            // No entry means it was opened from the main window. The closing window is ignored in
            // the count because it may still be visible.
            if (AucuneFenetreOuverte(&fenetre)) servicesChaine().OuvreMenu();
            return;
        }
        // Copied, because freeing the entry wipes it before its values are used.
        TypeChaineFenetre e = etatDuProcessus().chaine[i];
        forms::Control* controle = etatDuProcessus().controles[i];
        forms::Form* appelant = etatDuProcessus().appelants[i];
        // A caller already gone frees the entry all the same: left taken, the chain would fill
        // up for good.
        libere(i);
        // The stored object is used only if the run time still holds it under the same handle;
        // failing that, the handle is searched for.
        if (!vivante(appelant, e.hWndAppelant)) appelant = FenetreParHandle(e.hWndAppelant);
        if (!appelant) return;
        try {
            // Enabled first: a disabled window cannot take the focus.
            appelant->Enabled(true);
            appelant->SetFocus();
        } catch (const vb::Erreur&) {
        }
        try {
            // The list may have been unloaded meanwhile, so its presence is checked before it is
            // touched.
            if (e.listeAppelant && forms::Forms().contains(e.listeAppelant) && e.listeAppelant->Loaded()) {
                e.listeAppelant->Enabled(true);
                colore(*e.listeAppelant, Noir, true);
            }
        } catch (const vb::Erreur&) {
        }
        try {
            colore(*appelant, Noir, true);
        } catch (const vb::Erreur&) {
        }
        ModeFleches(e.modeFleches);
        // Last, because focusing the caller as a whole may have put the focus on another control.
        if (controle) {
            try {
                donneFocus(controle);
            } catch (const vb::Erreur&) {
            }
        }
    } catch (const vb::Erreur&) {
    }
}

bool EstDansChaine(forms::Form& fenetre)
{
    // Only the child's side counts: a window that merely waits as a caller gives false.
    return entreeFille(fenetre) >= 0;
}

bool ChaineOccupee()
{
    for (const auto& e : etatDuProcessus().chaine) {
        if (e.hWndAppelant != 0 || e.hWndFille != 0) return true;
    }
    return false;
}

bool AucuneFenetreOuverte(forms::Form* ignoree)
{
    // A minimized main window counts as something open, so FermeFenetre does not bring up the
    // menu.
    if (forms::Form* principale = FenetrePrincipale();
        principale && principale->WindowState() == forms::vbMinimized)
        return false;
    for (forms::Form* f : forms::Forms()) {
        if (!f->Loaded() || !f->Visible() || f == ignoree) continue;
        const QString nom = f->Name().toUpper();
        if (nom == QStringLiteral("FRMMENU") || nom == QStringLiteral("INFOBULL")) continue;
        // This tag lets a window stay visible without counting as open.
        if (f->Tag() == QStringLiteral("NO FOCUS MENU AUTO")) continue;
        return false;
    }
    return true;
}

void AttendFermeture(forms::Form& fenetre)
{
    // Tested first, since asking an unloaded window for its handle would load it.
    if (!fenetre.Loaded()) return;
    AttendFenetre(fenetre.hWnd());
}

void AttendFermetureForm(const QString& nom)
{
    // The name is looked up again at each turn, so a window reopened under the same name prolongs
    // the wait.
    while (visibleNommee(nom))
        laisseVivre([&nom] { return visibleNommee(nom); });
}

// Returns at once if the window is not visible, where AttendFenetre would wait for it to be shown.
void AttendFermetureHwnd(long hwnd)
{
    const auto ouverte = [hwnd]() -> forms::Form* {
        forms::Form* f = FenetreParHandle(hwnd);
        return f && f->Visible() ? f : nullptr;
    };
    while (ouverte())
        laisseVivre(ouverte);
}

void AttendFenetre(long hwnd)
{
    // Shown first, then closed; not yet shown, it is watched all the same (a show ends no wait).
    bool vue = false;
    // Both the loop and laisseVivre call this, and they share `vue` by reference. Hidden before
    // its first show, the window is still awaited; hidden after it, or unloaded, the wait ends.
    const auto attendue = [hwnd, &vue]() -> forms::Form* {
        forms::Form* f = FenetreParHandle(hwnd);
        if (!f) return nullptr;
        if (f->Visible())
            vue = true;
        else if (vue)
            return nullptr;
        return f;
    };
    while (attendue())
        laisseVivre(attendue);
}

void CentreFenetre(forms::Form& fenetre, bool sansIcone)
{
    forms::Form* principale = FenetrePrincipale();
    if (!sansIcone && principale && principale != &fenetre) CopieIcone(*principale, fenetre);
    double largeur = forms::Screen::Width();
    double hauteur = forms::Screen::Height();
    // An MDI child is centred in the main window's inner area, converted to twips to agree with
    // the screen sizes; others are centred on the screen.
    if (fenetre.MDIChild() && principale) {
        largeur = principale->ScaleX(principale->ScaleWidth(), principale->ScaleMode(), forms::vbTwips);
        hauteur = principale->ScaleY(principale->ScaleHeight(), principale->ScaleMode(), forms::vbTwips);
    }
    // A window wider than the area starts at 0: (12000 - 15000) / 2 gives -1500, raised to 0.
    const double gauche = std::max(0.0, (largeur - fenetre.Width()) / 2);
    const double haut = std::max(0.0, (hauteur - fenetre.Height()) / 2);
    fenetre.Move(gauche, haut);
}

void CentreSur(const forms::Form& reference, forms::Form& fenetre)
{
    // A reference at 1000, 9000 wide, puts a window of 6000 at 1000 + 1500 = 2500.
    const double gauche
        = std::max(0.0, reference.Left() + std::round((reference.Width() - fenetre.Width()) / 2));
    double haut = std::max(0.0, reference.Top() + std::round((reference.Height() - fenetre.Height()) / 2));
    // An MDI child's position counts from the main window's inner area, a free window's from the
    // screen, hence a downward shift in this one case.
    if (reference.MDIChild() && !fenetre.MDIChild()) haut += 57 * forms::Screen::TwipsPerPixelY;
    fenetre.Move(gauche, haut);
}

void reinitialiseChaine()
{
    // Forgets the entries without touching the windows: callers disabled at that moment stay
    // disabled.
    etatDuProcessus() = EtatChaine {};
}

} // namespace core
