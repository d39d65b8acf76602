/*
 * Shows the help book in a single modeless window that is reused from one request to the next. A
 * request is first checked against the book, then the window is fetched, attached to the open
 * modal box if there is one, loaded with the page and brought to the front. The window remembers
 * who asked for it and hands the activation back when it hides. Pointers to windows are guarded,
 * because either side may be destroyed first.
 */
#include "platform/aide/visionneur.h"
#include "platform/aide/livre.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace aide {

namespace {
    class FenetreAide : public QDialog
    {
    public:
        explicit FenetreAide(const QString& sommaire)
            : m_livre(sommaire)
        {
            setObjectName(QStringLiteral("frmAide"));
            // Closing destroys the window, so hold it through a QPointer and never on the stack.
            setAttribute(Qt::WA_DeleteOnClose);
            setModal(false);
            resize(820, 640);

            auto* precedent = bouton(QStringLiteral("cmdPrecedent"), QStringLiteral("< &Précédent"));
            auto* suivant = bouton(QStringLiteral("cmdSuivant"), QStringLiteral("&Suivant >"));
            auto* sommaireBouton = bouton(QStringLiteral("cmdSommaire"), QStringLiteral("S&ommaire"));
            m_recherche = new QLineEdit(this);
            m_recherche->setObjectName(QStringLiteral("txtRecherche"));
            m_recherche->setPlaceholderText(QStringLiteral("Rechercher dans l'aide"));
            auto* chercher = bouton(QStringLiteral("cmdRechercher"), QStringLiteral("&Rechercher"));

            m_resultats = new QListWidget(this);
            m_resultats->setObjectName(QStringLiteral("lstResultats"));
            m_resultats->hide();
            m_pages = new QTextBrowser(this);
            m_pages->setObjectName(QStringLiteral("txtPage"));
            m_pages->setOpenExternalLinks(true);

            auto* barre = new QHBoxLayout;
            barre->addWidget(precedent);
            barre->addWidget(suivant);
            barre->addWidget(sommaireBouton);
            barre->addSpacing(16);
            barre->addWidget(m_recherche, 1);
            barre->addWidget(chercher);
            auto* mise = new QVBoxLayout(this);
            mise->addLayout(barre);
            mise->addWidget(m_resultats);
            mise->addWidget(m_pages, 1);

            // The history starts empty; from here on the browser's own signals switch the two
            // buttons.
            precedent->setEnabled(false);
            suivant->setEnabled(false);
            connect(m_pages, &QTextBrowser::backwardAvailable, precedent, &QWidget::setEnabled);
            connect(m_pages, &QTextBrowser::forwardAvailable, suivant, &QWidget::setEnabled);
            connect(precedent, &QPushButton::clicked, m_pages, &QTextBrowser::backward);
            connect(suivant, &QPushButton::clicked, m_pages, &QTextBrowser::forward);
            connect(sommaireBouton, &QPushButton::clicked, this, [this] { montre(m_livre.sommaire()); });
            connect(chercher, &QPushButton::clicked, this, &FenetreAide::cherche);
            connect(m_recherche, &QLineEdit::returnPressed, this, &FenetreAide::cherche);
            connect(m_resultats, &QListWidget::itemActivated, this,
                [this](QListWidgetItem* item) { montre(item->data(Qt::UserRole).toString()); });
            // Links and the history buttons change the page without going through montre, so the
            // title must follow the browser.
            connect(m_pages, &QTextBrowser::sourceChanged, this,
                [this] { setWindowTitle(QStringLiteral("Aide - ") + m_pages->documentTitle()); });
        }

        const LivreAide& livre() const { return m_livre; }

        // The window the help was asked from: it gets the activation back, with its focus, when
        // the help goes (the desktop's window manager may give it to none).
        void retourVers(QWidget* fenetre)
        {
            // The help itself and its own children are refused: they hide along with it and could
            // not take the activation.
            if (fenetre && fenetre != this && !isAncestorOf(fenetre)) m_retour = fenetre;
        }

        void montre(const QString& page)
        {
            // The page must be loaded before its title is read on the next line.
            m_pages->setSource(QUrl::fromLocalFile(page));
            setWindowTitle(QStringLiteral("Aide - ") + m_pages->documentTitle());
        }

    protected:
        void hideEvent(QHideEvent* e) override
        {
            QDialog::hideEvent(e);
            // Taken out and cleared first, so one request returns the activation only once.
            QPointer<QWidget> retour = m_retour;
            m_retour = nullptr;
            // The window may have been deleted, hidden or disabled while the help was open.
            if (!retour || !retour->isVisible() || !retour->isEnabled()) return;
            retour->activateWindow();
            QApplication::setActiveWindow(retour);
        }

    private:
        QPushButton* bouton(const QString& nom, const QString& texte)
        {
            auto* b = new QPushButton(texte, this);
            b->setObjectName(nom);
            // In a dialog, Enter also presses an auto-default button; without this, Enter in the
            // search field could trigger a button such as cmdPrecedent as well as the search.
            b->setAutoDefault(false);
            return b;
        }

        void cherche()
        {
            m_resultats->clear();
            const auto trouvailles = m_livre.cherche(m_recherche->text());
            for (const auto& t : trouvailles) {
                auto* item = new QListWidgetItem(t.titre, m_resultats);
                // The path travels with the item and is read back when the item is activated.
                item->setData(Qt::UserRole, t.page);
            }
            // A search without a match says so, while a blank one leaves the list empty and
            // therefore hidden.
            if (trouvailles.isEmpty() && !m_recherche->text().trimmed().isEmpty())
                new QListWidgetItem(QStringLiteral("Aucune page ne contient ces mots."), m_resultats);
            m_resultats->setVisible(m_resultats->count() > 0);
            // About six rows, then the list scrolls: rows of 17 pixels give 6 * 17 + 4 = 106.
            m_resultats->setMaximumHeight(m_resultats->sizeHintForRow(0) * 6 + 4);
        }

        LivreAide m_livre;
        QPointer<QWidget> m_retour;
        QLineEdit* m_recherche = nullptr;
        QListWidget* m_resultats = nullptr;
        QTextBrowser* m_pages = nullptr;
    };

    // The one help window, shared by all the functions below; the pointer turns null by itself
    // once the window is deleted.
    QPointer<FenetreAide>& fenetre()
    {
        static QPointer<FenetreAide> f;
        return f;
    }

    // The window over that book, made when there is none or it reads another book.
    FenetreAide& fenetreSur(const QString& sommaire)
    {
        const QString chemin = QFileInfo(sommaire).absoluteFilePath();
        if (fenetre() && fenetre()->livre().sommaire() != chemin) fenetre()->close();
        if (!fenetre()) fenetre() = new FenetreAide(chemin);
        return *fenetre();
    }

    // While a modal box is open, the help rides on it: a window of its own above the box, which
    // the box's modality does not block. When the box goes, the help stays on its own.
    class SuitBoite : public QObject
    {
    public:
        SuitBoite(FenetreAide& aide, QWidget& boite)
            : QObject(&boite)
            , m_aide(&aide)
        {
            // The filter sees the box hide, which can come well before its destruction or without
            // it.
            boite.installEventFilter(this);
        }
        // Made before the help becomes the box's child, so deleted before it with the box.
        ~SuitBoite() override { libere(); }

    protected:
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Hide) libere();
            // The event is only observed; the box must still receive it.
            return false;
        }

    private:
        // Detaches the help from the box. It may run twice, on hide and again on destruction, so
        // the parent test makes the second call do nothing, and also leaves alone a help that has
        // since moved to another box.
        void libere()
        {
            if (!m_aide || m_aide->parent() != parent()) return;
            // Changing the parent hides a widget, so its visibility is noted before and restored
            // after.
            const bool visible = m_aide->isVisible();
            m_aide->setParent(nullptr, m_aide->windowFlags());
            if (visible) m_aide->show();
        }

        QPointer<FenetreAide> m_aide;
    };

    void placeAuDessus(FenetreAide& f)
    {
        QWidget* boite = QApplication::activeModalWidget();
        // Nothing to do without a box, or when the help already rides on it, which also avoids a
        // second follower. A box that is the help or lies inside it is refused, as a widget cannot
        // become the child of its own descendant.
        if (!boite || boite == &f || f.parentWidget() == boite || f.isAncestorOf(boite)) return;
        const bool visible = f.isVisible();
        new SuitBoite(f, *boite);
        // Qt::Window keeps the help a separate window; with a parent alone it would be drawn
        // inside the box.
        f.setParent(boite, f.windowFlags() | Qt::Window);
        if (visible) f.show();
    }

    void presente(FenetreAide& f, const QString& page)
    {
        // Read before the help is shown, as it then becomes the active window itself. A help
        // already on screen keeps the window it noted earlier.
        if (!f.isVisible()) f.retourVers(QApplication::activeWindow());
        placeAuDessus(f);
        f.montre(page);
        f.show();
        f.raise();
        f.activateWindow();
    }
} // namespace

// Looks the number up before touching any window: an unknown number, zero or a missing book
// returns false and leaves the screen as it was.
bool afficheRubrique(const QString& sommaire, long rubrique)
{
    const QString page = LivreAide(QFileInfo(sommaire).absoluteFilePath()).page(rubrique);
    if (page.isEmpty()) return false;
    presente(fenetreSur(sommaire), page);
    return true;
}

bool afficheSommaire(const QString& sommaire)
{
    // Tested first, so a book without its default topic opens no window.
    if (!LivreAide(sommaire).valide()) return false;
    FenetreAide& f = fenetreSur(sommaire);
    presente(f, f.livre().sommaire());
    return true;
}

// Null until the help is first shown, and again once the closed window has been deleted; callers
// must test it each time.
QDialog* fenetreAide()
{
    return fenetre().data();
}

} // namespace aide
