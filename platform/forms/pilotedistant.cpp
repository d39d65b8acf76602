/*
 * Serves text commands read from one descriptor and answers on another, driving the program's own
 * windows from inside its event loop. Bytes go through lit, which cuts them into lines, to a queue
 * that suivante empties one command at a time through execute. An action may run a nested loop, so
 * its answer can leave before it returns: its return, an opened window, a pop-up or a delay gives
 * it, whichever comes first. m_occupe holds the next command back until then, and m_generation
 * ties the timers that may answer an action to that action. Waiting commands poll a condition and
 * answer from attend.
 */
#include "platform/forms/pilotedistant.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSocketNotifier>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

#include "platform/forms/communs.h"
#include "platform/forms/controle.h"
#include "platform/forms/controles.h"
#include "platform/forms/dialogue.h"
#include "platform/forms/execution.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/message.h"
#include "platform/forms/pilote.h"
#include "platform/vb/erreur.h"

namespace forms {

namespace {
    // A command line longer than this is refused whole.
    constexpr qsizetype kLigneMax = 64 * 1024;

    // Chooses an item of the pop-up menu shown, by its path of captions without "&", as the
    // keyboard does (the item made current, then Enter); false when no pop-up is shown or an
    // item is missing or grayed.
    bool choisitPopup(const QStringList& chemin)
    {
        // Each caption is looked up in the pop-up that is active at that moment: Enter on an item
        // with a submenu opens it, and the next caption is then sought there.
        for (const QString& legende : chemin) {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return false;
            QAction* trouvee = nullptr;
            // There is no early exit, so of two visible items with the same caption the last one
            // is taken.
            for (QAction* a : menu->actions())
                if (a->isVisible() && !a->isSeparator()
                    && sansAccelerateur(a->text()).compare(legende, Qt::CaseInsensitive) == 0)
                    trouvee = a;
            if (!trouvee || !trouvee->isEnabled()) return false;
            menu->setActiveAction(trouvee);
            QKeyEvent appui(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(menu, &appui);
            QKeyEvent relache(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
            // The key press may already have closed the menu or opened a submenu; the release goes
            // to this menu only while it is still the active pop-up.
            if (QApplication::activePopupWidget() == menu) QCoreApplication::sendEvent(menu, &relache);
            // Lets the events caused by the choice run, so that a submenu is up before the next
            // caption is sought.
            DoEvents();
        }
        return true;
    }

    // The list is created at the first call and shared by all drivers, so a reader can be
    // registered before any PiloteDistant exists.
    QList<PiloteDistant::LecteurGrille>& lecteurs()
    {
        static QList<PiloteDistant::LecteurGrille> l;
        return l;
    }

    // One answer line: tabs separate fields, so the texts' own breaks are escaped.
    QString echappe(const QString& texte)
    {
        // One pass over the source text, so the backslashes added here are not escaped again. The
        // backslash itself is doubled, which keeps a real tab (written \t) distinct from a
        // backslash followed by a t (written \\t).
        QString r;
        r.reserve(texte.size());
        for (QChar c : texte) {
            if (c == QLatin1Char('\\'))
                r += QStringLiteral("\\\\");
            else if (c == QLatin1Char('\n'))
                r += QStringLiteral("\\n");
            else if (c == QLatin1Char('\r'))
                r += QStringLiteral("\\r");
            else if (c == QLatin1Char('\t'))
                r += QStringLiteral("\\t");
            else
                r += c;
        }
        return r;
    }

    // Gives the same notation that controleNomme reads back: an element of an array shows as
    // "cmd(1)", and a negative index means a control outside an array, shown by its bare name.
    QString nomControle(const Control& c)
    {
        return c.Index() >= 0 ? QStringLiteral("%1(%2)").arg(c.Name()).arg(c.Index()) : c.Name();
    }

    // Thrown when a command cannot be carried out. execute catches it and turns the text into an
    // "erreur" answer; the conditions of waits that may raise it catch it themselves.
    struct Erreur
    {
        QString texte;
    };

    // Never returns a missing window: the throw ends the command, so callers use the reference
    // without a test.
    Form& fenetreNommee(const QString& nom)
    {
        Form* f = Pilote::fenetre(nom);
        if (!f) throw Erreur { QStringLiteral("fenêtre non chargée : %1").arg(nom) };
        return *f;
    }

    // "Saisie(3)" or "Liste".
    Control& controleNomme(Form& f, const QString& spec)
    {
        QString nom = spec;
        int index = -1;
        const qsizetype p = spec.indexOf(QLatin1Char('('));
        // With "cmd(12)", p is 3 and the size 7, so mid(4, 2) gives "12" and the name is "cmd". A
        // parenthesis in first place is not taken as an index, and empty parentheses fail in
        // toInt.
        if (p > 0 && spec.endsWith(QLatin1Char(')'))) {
            bool ok = false;
            index = spec.mid(p + 1, spec.size() - p - 2).toInt(&ok);
            if (!ok) throw Erreur { QStringLiteral("indice illisible : %1").arg(spec) };
            nom = spec.left(p);
        }
        // Without parentheses the index stays at -1, the value that stands for no index in
        // nomControle too.
        Control* c = f.controle(nom, index);
        if (!c) throw Erreur { QStringLiteral("contrôle introuvable : %1.%2").arg(f.Name(), spec) };
        return *c;
    }

    // The first word and the rest of a line.
    QPair<QString, QString> coupe(const QString& texte)
    {
        const qsizetype p = texte.indexOf(QLatin1Char(' '));
        // Only one blank is consumed, so further blanks stay at the head of the rest: "tape  x"
        // with two blanks types " x". Without a blank the rest is empty.
        if (p < 0) return { texte, {} };
        return { texte.left(p), texte.mid(p + 1) };
    }

    QString ligne(const QString& texte) { return QStringLiteral("= ") + texte; }

    // The whole numbers of a text separated by blanks; none when a word is no number.
    QList<int> entiers(const QString& texte)
    {
        QList<int> r;
        for (const QString& mot : texte.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int n = mot.toInt(&ok);
            // One bad word empties the whole result, so the callers' test on the count also
            // refuses "10 x" and numbers too large for an int.
            if (!ok) return {};
            r << n;
        }
        return r;
    }

    // The desktop's file or folder box on the screen, or null.
    QFileDialog* boiteFichier()
    {
        // Only the active modal widget counts, and its object name must be one of the two known
        // ones: another QFileDialog of the program is not reported.
        auto* boite = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!boite || !boite->isVisible()) return nullptr;
        const QString nom = boite->objectName();
        return nom == QLatin1String(kNomBoiteFichier) || nom == QLatin1String(kNomBoiteDossier) ? boite
                                                                                                : nullptr;
    }

    // Keys are typed as a user types them, once the box on the screen takes them: a box lets go
    // by the keys of its first moments, typed ahead of it (a bounded wait, the events running).
    void laisseLaBoiteSeMontrer()
    {
        QElapsedTimer duree;
        duree.start();
        // The modal window is fetched again at each turn, because the events run meanwhile may
        // close it or open another one over it. Without a modal window there is no wait at all.
        for (Form* f = fenetreModale(); f && duree.elapsed() < 2000; f = fenetreModale()) {
            const int reste = f->DelaiAvantTouchesMs();
            if (reste <= 0) return;
            QEventLoop boucle;
            // Sleeps at most 50 ms at a time: with 120 ms left the waits are about 50, 50 and 20
            // ms, and the state is looked at again between them.
            QTimer::singleShot(std::min(reste, 50), &boucle, &QEventLoop::quit);
            boucle.exec();
        }
    }

    // A window of the toolkit's own that is no form (the help window), shown, by its object name;
    // null when none is.
    QWidget* fenetreBoiteAOutils(const QString& nom)
    {
        // A form of that name takes precedence; callers then deal with it through Pilote::fenetre.
        if (Pilote::fenetre(nom)) return nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == nom) return w;
        return nullptr;
    }

    // What the control shows: a list box shows all its lines, not only the selected one.
    // The items of a tree as they show: one a line, indented by two blanks a level, those of a
    // collapsed item left out.
    void itemsMontres(const QTreeWidgetItem* item, int niveau, QStringList& lignes)
    {
        // Only the first column is read. An item at level 2 gets four blanks in front.
        lignes << QString(2 * niveau, u' ') + item->text(0);
        // A collapsed item is listed itself, and the recursion stops below it.
        if (!item->isExpanded()) return;
        for (int i = 0; i < item->childCount(); ++i) itemsMontres(item->child(i), niveau + 1, lignes);
    }

    // The kind of control decides what is read: the expanded part of a tree, the value of a scroll
    // bar, all the lines of a list, and texteVisible for the rest. Lines are joined by real line
    // breaks, which callers must pass through echappe before putting them in an answer.
    QString texteMontre(const Control& c)
    {
        QStringList lignes;
        if (const auto* arbre = dynamic_cast<const TreeView*>(&c)) {
            if (const QTreeWidget* w = arbre->arbre()) {
                for (int i = 0; i < w->topLevelItemCount(); ++i) itemsMontres(w->topLevelItem(i), 0, lignes);
            }
            return lignes.join(u'\n');
        }
        if (const auto* barre = dynamic_cast<const ScrollBar*>(&c)) return QString::number(barre->Value());
        const auto* liste = dynamic_cast<const ListBox*>(&c);
        if (!liste) return c.texteVisible();
        for (int i = 0; i < liste->ListCount(); ++i) lignes << liste->List(i);
        return lignes.join(u'\n');
    }
} // namespace

// Nothing is read here: commands start to arrive once the event loop runs and the notifier fires.
// The notifier is a child of this object and goes away with it.
PiloteDistant::PiloteDistant(int entree, int sortie)
    : m_entree(entree)
    , m_sortie(sortie)
{
    m_notificateur = new QSocketNotifier(m_entree, QSocketNotifier::Read, this);
    connect(m_notificateur, &QSocketNotifier::activated, this, [this] { lit(); });
    // An action that opened a window now waits for the user: it is answered then.
    auto reponse = [this](Form&) { repondBientot(); };
    // The returned numbers are kept because the observers capture this object: the destructor
    // needs them to take both away.
    m_observateurModal = observeModal(reponse);
    m_observateurAffichage = observeAffichage(reponse);
    // Installed on the application, the filter sees the events of all its objects, which is how a
    // file box created elsewhere gets noticed.
    qApp->installEventFilter(this);
}

PiloteDistant::~PiloteDistant()
{
    // The application object may already be destroyed when the driver is, and qApp is then null.
    if (qApp) qApp->removeEventFilter(this);
    oublieObservateur(m_observateurModal);
    oublieObservateur(m_observateurAffichage);
}

// Called while the action is still on the stack, from an observer or the event filter. The zero
// delay timer fires in the loop the new window runs; the generation taken now keeps a late timer
// from answering a later action.
void PiloteDistant::repondBientot()
{
    if (!m_actionEnCours) return;
    const int generation = m_generation;
    QTimer::singleShot(0, this, [this, generation] {
        if (m_actionEnCours && m_generation == generation) termineAction();
    });
}

bool PiloteDistant::eventFilter(QObject* objet, QEvent* evenement)
{
    if (evenement->type() == QEvent::Show && m_actionEnCours) {
        const auto* boite = qobject_cast<QFileDialog*>(objet);
        if (boite
            && (boite->objectName() == QLatin1String(kNomBoiteFichier)
                || boite->objectName() == QLatin1String(kNomBoiteDossier)))
            repondBientot();
    }
    // The event is only watched, never swallowed, so the box shows as usual.
    return QObject::eventFilter(objet, evenement);
}

// Readers are asked in the order they were added and the first one that returns a value wins, so a
// narrower reader must be added before a more general one.
void PiloteDistant::ajouteLecteurGrille(LecteurGrille lecteur)
{
    lecteurs().append(std::move(lecteur));
}

void PiloteDistant::lit()
{
    char tampon[4096];
    // One read for each activation. What exceeds 4096 bytes stays in the descriptor and makes the
    // notifier fire again.
    const ssize_t n = ::read(m_entree, tampon, sizeof tampon);
    // Nothing was read but the channel is still good: the notifier will call again.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
        // The other end is gone: nothing more will come.
        m_notificateur->setEnabled(false);
        // The notifier had to be disabled, since a descriptor at its end stays readable and would
        // fire without pause. Commands already queued are still served.
        return;
    }
    m_tampon.append(tampon, n);
    // A line may arrive in pieces: "act" then "ive\nfoc" queues "active" and leaves "foc" for the
    // next read. Text is decoded only from complete lines, so a UTF-8 character split between two
    // reads stays whole.
    for (qsizetype fin; (fin = m_tampon.indexOf('\n')) >= 0;) {
        QByteArray l = m_tampon.left(fin);
        m_tampon.remove(0, fin + 1);
        if (l.endsWith('\r')) l.chop(1);
        m_enAttente.append(QString::fromUtf8(l));
    }
    // After the loop the buffer holds only an unfinished line, so its size is that of a single
    // command still growing.
    if (m_tampon.size() > kLigneMax) {
        m_tampon.clear();
        // The refusal takes its place in the queue as a marked entry, so that its answer comes
        // after those of the commands received before it.
        m_enAttente.append(QStringLiteral("\x01trop longue"));
    }
    // Deferred so that this slot returns first: a command may stay for long in a loop of its own,
    // where further input must still be read.
    QTimer::singleShot(0, this, [this] { suivante(); });
}

void PiloteDistant::suivante()
{
    // Several timers may call this for one command, and calls also come from nested loops; the
    // extra ones end here. Whoever answers a command calls this again, so the queue goes on
    // emptying.
    if (m_occupe || m_enAttente.isEmpty()) return;
    const QString commande = m_enAttente.takeFirst();
    // Set before execute, which can run events and so re-enter this method.
    m_occupe = true;
    QStringList reponse;
    if (commande.startsWith(QLatin1Char('\x01')))
        reponse = { QStringLiteral("erreur ligne de commande trop longue") };
    else
        reponse = execute(commande);
    // Nothing: a wait that answers later, or an action already answered.
    if (reponse.isEmpty()) return;
    // Reached only when execute returned the answer itself. Otherwise m_occupe is left alone:
    // attend or termineAction clears it, and it may by now belong to a later command.
    ecrit(reponse);
    m_occupe = false;
    QTimer::singleShot(0, this, [this] { suivante(); });
}

void PiloteDistant::ecrit(const QStringList& lignes)
{
    // The lines are gathered first, so that an answer goes out as one block.
    QByteArray sortie;
    for (const QString& l : lignes) sortie += l.toUtf8() + '\n';
    qsizetype ecrit = 0;
    // A write may take only part of the block: after 4096 bytes of 6000, the next one starts at
    // offset 4096.
    while (ecrit < sortie.size()) {
        const ssize_t n = ::write(m_sortie, sortie.constData() + ecrit, sortie.size() - ecrit);
        // Interrupted by a signal before anything was written: the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        ecrit += n;
    }
}

// The menu's own loop keeps the action from returning but still runs timers, so the polling goes
// on inside it. Checks run from essai 0 to 40, the last about two seconds after the click; after
// that the general delay of the action remains.
void PiloteDistant::attendPopup(int generation, int essai)
{
    QTimer::singleShot(50, this, [this, generation, essai] {
        // Stops the polling once the action was answered another way or a newer one has begun.
        if (!m_actionEnCours || m_generation != generation) return;
        if (QApplication::activePopupWidget())
            termineAction();
        else if (essai < 40)
            attendPopup(generation, essai + 1);
    });
}

// The action may still be on the stack. Clearing m_actionEnCours tells execute, when the action
// finally returns, that the answer has gone; clearing m_occupe lets the next command, such as the
// keys that close the box, run inside the nested loop.
void PiloteDistant::termineAction()
{
    m_actionEnCours = false;
    ecrit({ QStringLiteral("ok") });
    m_occupe = false;
    QTimer::singleShot(0, this, [this] { suivante(); });
}

// The first check is immediate, the next ones come from timers. With the default values the wait
// gives up after 300 intervals of 50 ms, about 15 seconds. m_occupe stays set all that time, so
// later commands queue up. A condition must not let an exception out: the timers call it outside
// the try of execute.
void PiloteDistant::attend(std::function<bool()> condition, const QString& quoi, int essai)
{
    if (condition()) {
        ecrit({ QStringLiteral("ok") });
    } else if (essai >= essaisAttente) {
        ecrit({ QStringLiteral("erreur délai dépassé : %1").arg(quoi) });
    } else {
        QTimer::singleShot(intervalleMs, this,
            [this, condition = std::move(condition), quoi, essai] { attend(condition, quoi, essai + 1); });
        return;
    }
    // Clears the flag itself, since execute returns an empty answer for a wait and suivante then
    // leaves it set.
    m_occupe = false;
    QTimer::singleShot(0, this, [this] { suivante(); });
}

// Handles three families of commands. Actions only fill the variable action and run together
// further down; queries gather lines in r and end with "ok"; waits hand a condition to attend and
// return nothing. The verb is compared in lower case.
QStringList PiloteDistant::execute(const QString& texte)
{
    const auto [commande, reste] = coupe(texte);
    const QString verbe = commande.toLower();
    try {
        // Actions: answered when they return, or once they opened a window.
        std::function<void()> action;
        if (verbe == QLatin1String("touches")) {
            // The initialized capture copies the text: a structured binding cannot be captured by
            // its plain name before C++20.
            action = [reste = reste] {
                laisseLaBoiteSeMontrer();
                Pilote::envoie(reste);
            };
        } else if (verbe == QLatin1String("tape")) {
            action = [reste = reste] {
                laisseLaBoiteSeMontrer();
                Pilote::tape(reste);
            };
        } else if (verbe == QLatin1String("clique") || verbe == QLatin1String("doubleclique")) {
            const auto [nomFenetre, nomControle] = coupe(reste);
            // Names are resolved before the action begins, so a wrong one is answered at once,
            // with no timer armed. The control is then captured by reference, which holds because
            // the action runs within this same call.
            Control& c = controleNomme(fenetreNommee(nomFenetre), nomControle);
            if (!c.Visible() || !c.Enabled())
                throw Erreur { QStringLiteral("contrôle caché ou grisé : %1").arg(nomControle) };
            const bool double_ = verbe == QLatin1String("doubleclique");
            action = [&c, double_] { double_ ? Pilote::doubleClique(c) : Pilote::clique(c); };
        } else if (verbe == QLatin1String("cliquedroit")) {
            const auto [nomFenetre, nomControle] = coupe(reste);
            Control& c = controleNomme(fenetreNommee(nomFenetre), nomControle);
            if (!c.Visible() || !c.Enabled())
                throw Erreur { QStringLiteral("contrôle caché ou grisé : %1").arg(nomControle) };
            // Half the width and height, in the control's own pixels: a 101 by 20 control is
            // clicked at (50, 10).
            action = [&c] { Pilote::cliqueEn(c, c.widget()->width() / 2, c.widget()->height() / 2, Qt::RightButton); };
        } else if (verbe == QLatin1String("cliqueen") || verbe == QLatin1String("cliquedroiten")) {
            // A click at a point of the control, in pixels from its top left corner: a column title
            // of a painted list, which has no control of its own.
            const auto [nomFenetre, suite] = coupe(reste);
            const auto [nomControle, point] = coupe(suite);
            const QList<int> xy = entiers(point);
            // Exactly two whole numbers are accepted. They are not compared with the control's
            // size.
            if (xy.size() != 2) throw Erreur { QStringLiteral("point attendu : %1").arg(point) };
            const int x = xy.at(0);
            const int y = xy.at(1);
            Control& c = controleNomme(fenetreNommee(nomFenetre), nomControle);
            if (!c.Visible() || !c.Enabled())
                throw Erreur { QStringLiteral("contrôle caché ou grisé : %1").arg(nomControle) };
            const int bouton = verbe == QLatin1String("cliqueen") ? Qt::LeftButton : Qt::RightButton;
            action = [&c, x, y, bouton] { Pilote::cliqueEn(c, x, y, bouton); };
        } else if (verbe == QLatin1String("glisse")) {
            // A drag with the left button: pressed at a point of the control, moved in even steps
            // to another point, in pixels from the control's top left corner (it may lie outside
            // the control), released there. A last number gives the steps (4 by default).
            const auto [nomFenetre, suite] = coupe(reste);
            const auto [nomControle, points] = coupe(suite);
            const QList<int> n = entiers(points);
            // Four numbers give the two points; a fifth one is the count of steps.
            if (n.size() != 4 && n.size() != 5)
                throw Erreur { QStringLiteral("deux points attendus : %1").arg(points) };
            Control& c = controleNomme(fenetreNommee(nomFenetre), nomControle);
            if (!c.Visible() || !c.Enabled())
                throw Erreur { QStringLiteral("contrôle caché ou grisé : %1").arg(nomControle) };
            // Steps are kept between 1 and 100: a 0 becomes 1 and a 500 becomes 100.
            const int pas = n.size() == 5 ? qBound(1, n.at(4), 100) : 4;
            action = [&c, n, pas] {
                // The start stays relative to the control while the end is turned into screen
                // coordinates, so it can lie over another control or window.
                Pilote::glisse(c, n.at(0), n.at(1), c.widget()->mapToGlobal(QPoint(n.at(2), n.at(3))), pas);
            };
        } else if (verbe == QLatin1String("redimensionne")) {
            // The window's frame dragged: its inside made that size, in pixels.
            const auto [nomFenetre, taille] = coupe(reste);
            const QList<int> n = entiers(taille);
            // Each side must lie between 1 and 10000 pixels; a missing or unreadable number
            // changes the count and is refused as well.
            if (n.size() != 2 || n.at(0) <= 0 || n.at(1) <= 0 || n.at(0) > 10000 || n.at(1) > 10000)
                throw Erreur { QStringLiteral("largeur et hauteur attendues : %1").arg(taille) };
            Form& f = fenetreNommee(nomFenetre);
            if (!f.Visible()) throw Erreur { QStringLiteral("fenêtre cachée : %1").arg(nomFenetre) };
            action = [&f, n] { Pilote::redimensionne(f, n.at(0), n.at(1)); };
        } else if (verbe == QLatin1String("cliqueonglet")) {
            // A click on a tab of a tab control, by its number from 0 where its bar shows it.
            const auto [nomFenetre, suite] = coupe(reste);
            const auto [nomControle, numero] = coupe(suite);
            bool ok = false;
            const int onglet = numero.trimmed().toInt(&ok);
            if (!ok) throw Erreur { QStringLiteral("numéro d'onglet attendu : %1").arg(numero) };
            // The cast works on the address, so another kind of control gives null and its own
            // message rather than a bad_cast exception.
            auto* onglets = dynamic_cast<SSTab*>(&controleNomme(fenetreNommee(nomFenetre), nomControle));
            if (!onglets) throw Erreur { QStringLiteral("pas un contrôle à onglets : %1").arg(nomControle) };
            if (!onglets->Visible() || !onglets->Enabled())
                throw Erreur { QStringLiteral("contrôle caché ou grisé : %1").arg(nomControle) };
            action = [onglets, onglet, numero = numero] {
                // Thrown while the action runs, so it is caught by the inner try, which knows
                // whether the answer has already gone.
                if (!Pilote::cliqueOnglet(*onglets, onglet))
                    throw Erreur { QStringLiteral("onglet caché : %1").arg(numero) };
            };
        } else if (verbe == QLatin1String("popup")) {
            // One caption for each menu level: "Format|Gras" opens the submenu of the first and
            // chooses the second in it.
            const QStringList legendes = reste.split(QLatin1Char('|'));
            action = [legendes] {
                if (!choisitPopup(legendes))
                    throw Erreur { QStringLiteral("menu contextuel absent, ou élément introuvable ou grisé : %1")
                            .arg(legendes.join(QLatin1Char('|'))) };
            };
        } else if (verbe == QLatin1String("molette")) {
            // Notches of the mouse wheel over the control: away from the user (> 0) or towards (< 0).
            const auto [nomFenetre, suite] = coupe(reste);
            const auto [nomControle, nombre] = coupe(suite);
            bool ok = false;
            const int crans = nombre.trimmed().toInt(&ok);
            if (!ok) throw Erreur { QStringLiteral("nombre de crans attendu : %1").arg(nombre) };
            Control& c = controleNomme(fenetreNommee(nomFenetre), nomControle);
            // Only visibility is required here: unlike the clicks, the wheel is accepted over a
            // grayed control.
            if (!c.Visible()) throw Erreur { QStringLiteral("contrôle caché : %1").arg(nomControle) };
            action = [&c, crans] { Pilote::molette(c, crans); };
        } else if (verbe == QLatin1String("menu")) {
            // Only the first blank separates, so captions may hold blanks: "Frm
            // Fichier|Enregistrer sous" gives the window "Frm" and two captions.
            const auto [nomFenetre, chemin] = coupe(reste);
            Form& f = fenetreNommee(nomFenetre);
            const QStringList legendes = chemin.split(QLatin1Char('|'));
            action = [&f, legendes] {
                if (!Pilote::choisitMenu(f, legendes))
                    throw Erreur { QStringLiteral("menu introuvable ou grisé : %1").arg(legendes.join(QLatin1Char('|'))) };
            };
        }
        if (action) {
            // A new number for each action makes the timers still pending from earlier ones
            // harmless.
            const int generation = ++m_generation;
            m_actionEnCours = true;
            // Last resort, armed before the action because nothing after it runs until it returns.
            // It can fire only if the action runs an event loop.
            QTimer::singleShot(delaiActionMs, this, [this, generation] {
                if (m_actionEnCours && m_generation == generation) termineAction();
            });
            // A click is answered as soon as a pop-up menu it opened shows, which waits in its own loop.
            if (verbe.startsWith(QLatin1String("clique"))) attendPopup(generation, 0);
            QString echec;
            try {
                // Runs to its end here, nested loops included. Other commands may be read,
                // executed and answered inside this call.
                action();
            } catch (const Erreur& e) {
                echec = e.texte;
            } catch (const vb::Erreur& e) {
                echec = e.description();
            } catch (const std::exception& e) {
                echec = QString::fromLocal8Bit(e.what());
            }
            // The answer has already gone, from a timer in a nested loop. A second one would shift
            // all later answers by one command, so a late failure goes to the error output only.
            if (!m_actionEnCours || m_generation != generation) {
                if (!echec.isEmpty()) std::fprintf(stderr, "pilote : %s\n", qPrintable(echec));
                return {};
            }
            // The action returned first: timers that are still armed will find the flag down and
            // do nothing. suivante writes the answer returned here.
            m_actionEnCours = false;
            if (!echec.isEmpty()) return { QStringLiteral("erreur ") + echappe(echec) };
            return { QStringLiteral("ok") };
        }

        QStringList r;
        if (verbe == QLatin1String("active")) {
            // Without an active window the answer is a bare "ok", not an error; the focus and the
            // open menu are treated the same way.
            Form* f = Screen::ActiveForm();
            if (f) r << ligne(f->Name() + QLatin1Char('\t') + echappe(f->Caption()));
        } else if (verbe == QLatin1String("menuouvert")) {
            // The title of the menu dropped, if any.
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                r << ligne(echappe(menu->title().remove(QLatin1Char('&')).trimmed()));
        } else if (verbe == QLatin1String("focus")) {
            Control* c = Screen::ActiveControl();
            if (c) r << ligne(c->Parent().Name() + QLatin1Char('\t') + nomControle(*c));
        } else if (verbe == QLatin1String("fenetres")) {
            for (Form* f : Forms())
                r << ligne(f->Name() + QLatin1Char('\t') + (f->Visible() ? QLatin1Char('1') : QLatin1Char('0'))
                    + QLatin1Char('\t') + echappe(f->Caption()));
        } else if (verbe == QLatin1String("modale")) {
            Form* f = fenetreModale();
            if (f) {
                r << ligne(f->Name() + QLatin1Char('\t') + echappe(f->Caption()));
                for (Control* c : f->Controls()) {
                    // Reads texteVisible and not texteMontre, so hidden controls and those showing
                    // no text are left out, and a list is not spelled out in full.
                    if (c->Visible() && !c->texteVisible().isEmpty())
                        r << ligne(nomControle(*c) + QLatin1Char('\t') + c->TypeName() + QLatin1Char('\t')
                            + echappe(c->texteVisible()));
                }
            }
        } else if (verbe == QLatin1String("controles")) {
            Form& f = fenetreNommee(reste);
            // Hidden and grayed controls are listed too, told apart by their 0 or 1 fields.
            // Escaping keeps each control on one answer line, even a list of many lines.
            for (Control* c : f.Controls())
                r << ligne(QStringList { nomControle(*c), c->TypeName(), c->Visible() ? QStringLiteral("1") : QStringLiteral("0"),
                    c->Enabled() ? QStringLiteral("1") : QStringLiteral("0"), echappe(texteMontre(*c)) }
                        .join(QLatin1Char('\t')));
        } else if (verbe == QLatin1String("texte")) {
            const auto [nomFenetre, nom] = coupe(reste);
            // A list holding "a" and "b" answers one line, with an escaped \n between the two
            // texts.
            r << ligne(echappe(texteMontre(controleNomme(fenetreNommee(nomFenetre), nom))));
        } else if (verbe == QLatin1String("grille")) {
            const auto [nomFenetre, nom] = coupe(reste);
            Control& c = controleNomme(fenetreNommee(nomFenetre), nom);
            std::optional<QList<QStringList>> lignes;
            for (const auto& lecteur : lecteurs()) {
                // An empty optional means that the reader does not know the control, so the next
                // one is asked. A known grid without rows gives an empty list instead, and the
                // answer is then a bare "ok".
                if ((lignes = lecteur(c))) break;
            }
            if (!lignes) throw Erreur { QStringLiteral("pas une grille : %1").arg(nom) };
            for (const QStringList& cellules : *lignes) {
                QStringList e;
                // Cells are escaped one by one before the join, so a tab in the answer is always a
                // cell boundary.
                for (const QString& cellule : cellules) e << echappe(cellule);
                r << ligne(e.join(QLatin1Char('\t')));
            }
        } else if (verbe == QLatin1String("boitefichier")) {
            QFileDialog* boite = boiteFichier();
            if (!boite) throw Erreur { QStringLiteral("aucune boîte de fichier") };
            // The name field is sought by its object name inside the dialog; when there is none,
            // the third field is left empty.
            const auto* nom = boite->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            r << ligne(QStringList { echappe(boite->windowTitle()),
                echappe(boite->directory().absolutePath()), echappe(nom ? nom->text() : QString()) }
                           .join(QLatin1Char('\t')));
        } else if (verbe == QLatin1String("capture")) {
            const auto [nomFenetre, chemin] = coupe(reste);
            // A loaded form of that name comes before the desktop's box, and the box is used only
            // if its object name is the one asked for. Failing both the box and a toolkit window,
            // fenetreNommee throws for an unknown name.
            QFileDialog* boite = Pilote::fenetre(nomFenetre) ? nullptr : boiteFichier();
            QWidget* outil = fenetreBoiteAOutils(nomFenetre);
            if (boite && boite->objectName() == nomFenetre) {
                if (!Pilote::capture(*boite, boite->windowTitle(), chemin))
                    throw Erreur { QStringLiteral("image non écrite : %1").arg(chemin) };
            } else if (outil) {
                if (!Pilote::capture(*outil, outil->windowTitle(), chemin))
                    throw Erreur { QStringLiteral("image non écrite : %1").arg(chemin) };
            } else if (!Pilote::capture(fenetreNommee(nomFenetre), chemin))
                throw Erreur { QStringLiteral("image non écrite : %1").arg(chemin) };
        } else if (verbe == QLatin1String("attendslegende")) {
            const auto [nom, partie] = coupe(reste);
            // The names are captured by value because the condition outlives this call, and the
            // window is looked up at each poll because it may be loaded or unloaded in between.
            // The whole command goes along as the text of the timeout message.
            attend(
                [nom = nom, partie = partie] {
                    Form* f = Pilote::fenetre(nom);
                    // A window that is no form has no Caption, so its title is tested instead. An
                    // empty text is contained in any caption: the wait then ends as soon as the
                    // window shows.
                    if (QWidget* w = fenetreBoiteAOutils(nom)) return w->windowTitle().contains(partie);
                    return f && f->Visible() && f->Caption().contains(partie);
                },
                texte, 0);
            return {};
        } else if (verbe == QLatin1String("attendsboitefichier")) {
            attend([] { return boiteFichier() != nullptr; }, texte, 0);
            return {};
        } else if (verbe == QLatin1String("attendstexte")) {
            const auto [nomFenetre, suite] = coupe(reste);
            const auto [nom, attendu] = coupe(suite);
            attend(
                [nomFenetre = nomFenetre, nom = nom, attendu = attendu] {
                    Form* f = Pilote::fenetre(nomFenetre);
                    try {
                        // Only the shown text is trimmed, so the expected one must have no blanks
                        // at its ends; it may hold some inside, being all that follows the
                        // control's name.
                        return f && texteMontre(controleNomme(*f, nom)).trimmed() == attendu;
                    } catch (const Erreur&) {
                        return false; // not loaded yet
                    }
                },
                texte, 0);
            return {};
        } else if (verbe == QLatin1String("attendsactif")) {
            const auto [nomFenetre, nom] = coupe(reste);
            attend(
                [nomFenetre = nomFenetre, nom = nom] {
                    Form* f = Pilote::fenetre(nomFenetre);
                    try {
                        if (!f) return false;
                        const Control& c = controleNomme(*f, nom);
                        // A control that does not exist yet counts as not ready, so this wait can
                        // start before its window is loaded.
                        return c.Visible() && c.Enabled();
                    } catch (const Erreur&) {
                        return false; // not loaded yet
                    }
                },
                texte, 0);
            return {};
        } else if (verbe == QLatin1String("attendsmenu")) {
            // A menu of the bar dropped, by its title without the accelerator's "&".
            attend(
                [titre = reste] {
                    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                    // The title must match exactly, case included, unlike the captions given to
                    // "popup".
                    return menu && menu->title().remove(QLatin1Char('&')).trimmed() == titre;
                },
                texte, 0);
            return {};
        } else if (verbe == QLatin1String("attends") || verbe == QLatin1String("attendsfermeture")
            || verbe == QLatin1String("attendsmodale")) {
            const QString nom = reste;
            std::function<bool()> condition;
            if (verbe == QLatin1String("attends"))
                condition = [nom] {
                    Form* f = Pilote::fenetre(nom);
                    return (f && f->Visible()) || fenetreBoiteAOutils(nom);
                };
            else if (verbe == QLatin1String("attendsfermeture"))
                condition = [nom] {
                    Form* f = Pilote::fenetre(nom);
                    // A window that was never loaded counts as closed, so the wait then succeeds
                    // at once.
                    return (!f || !f->Visible()) && !fenetreBoiteAOutils(nom);
                };
            else
                condition = [nom] {
                    Form* f = fenetreModale();
                    // Active, and a control of it holding the focus: the keys that answer it go to it.
                    Control* c = Screen::ActiveControl();
                    // The null tests come first and guard what follows them. Both the active
                    // window and the parent of the focused control must be the modal form, since
                    // keys sent earlier could reach another window.
                    return f && f->Name().compare(nom, Qt::CaseInsensitive) == 0 && f->Visible()
                        && Screen::ActiveForm() == f && c && &c->Parent() == f;
                };
            attend(condition, texte, 0);
            return {};
        } else {
            throw Erreur { QStringLiteral("commande inconnue : %1").arg(commande) };
        }
        // Only queries get here: actions and waits have returned above.
        r << QStringLiteral("ok");
        return r;
    } catch (const Erreur& e) {
        // Catches refusals raised before an action started, or by a query; failures of a running
        // action were dealt with in the inner try.
        return { QStringLiteral("erreur ") + echappe(e.texte) };
    } catch (const vb::Erreur& e) {
        return { QStringLiteral("erreur ") + echappe(e.description()) };
    }
}

} // namespace forms
