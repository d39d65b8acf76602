#include "platform/qorcmn/qorcmn.h"

#include "platform/forms/controle.h"
#include "platform/qorctl/qormessage.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QWindow>

namespace qorcmn {

namespace {

    struct Resultat
    {
        int index = -1;
        QString valeur;
    };

    Resultat& dernier()
    {
        static Resultat r;
        return r;
    }

    class ListePopup : public QListWidget
    {
    public:
        explicit ListePopup(QWidget* parent)
            : QListWidget(parent)
        {
            setWindowFlags(Qt::Popup);
            setAttribute(Qt::WA_DeleteOnClose);
            connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* i) { termine(row(i)); });
            connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { termine(row(i)); });
        }

        std::function<void(int, const QString&)> fin;

    protected:
        void keyPressEvent(QKeyEvent* e) override
        {
            if (e->key() == Qt::Key_Escape) {
                termine(-1);
                return;
            }
            if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
                termine(currentRow());
                return;
            }
            QListWidget::keyPressEvent(e);
        }

        void hideEvent(QHideEvent* e) override
        {
            QListWidget::hideEvent(e);
            termine(-1); // closed by a click elsewhere
        }

    private:
        void termine(int index)
        {
            if (m_fini) return;
            m_fini = true;
            const QString valeur = index >= 0 && index < count() ? item(index)->text() : QString();
            if (fin) fin(index >= 0 && index < count() ? index : -1, valeur);
            close();
        }

        bool m_fini = false;
    };

} // namespace

QString PopupListBox(
    QWidget* sous, const QStringList& liste, QWidget* destinataire, int index, const QString& texte)
{
    dernier() = Resultat();
    // A window of its own, as the library's list is, not a child of the field: its keys are its
    // own, never the window's KeyPreview or the field's KeyDown (Enter there would close the
    // dialog under the list instead of choosing). It stays over the field's window and goes
    // away with the field.
    auto* popup = new ListePopup(nullptr);
    if (sous) {
        popup->setFont(sous->font());
        popup->winId();
        if (QWindow* fenetre = sous->window()->windowHandle()) popup->windowHandle()->setTransientParent(fenetre);
        QObject::connect(sous, &QObject::destroyed, popup, &QWidget::close);
    }
    popup->addItems(liste);
    int courant = index >= 0 && index < liste.size() ? index : int(liste.indexOf(texte));
    popup->setCurrentRow(std::max(courant, 0));

    // Under the control, as wide as it at least, tall enough for twelve lines.
    const int hauteurLigne
        = popup->sizeHintForRow(0) > 0 ? popup->sizeHintForRow(0) : popup->fontMetrics().height();
    const int lignes = std::clamp(int(liste.size()), 1, 12);
    const int largeur = std::max(sous ? sous->width() : 0, popup->sizeHintForColumn(0) + 24);
    popup->resize(largeur, lignes * hauteurLigne + 2 * popup->frameWidth());
    if (sous) popup->move(sous->mapToGlobal(QPoint(0, sous->height())));

    if (destinataire) {
        QPointer<QWidget> cible = destinataire;
        popup->fin = [cible](int i, const QString& v) {
            dernier() = { i, v };
            if (cible) qorctl::PostMessage(cible.data(), kMessageFinListe, 0, 0);
        };
        popup->show();
        popup->setFocus(Qt::PopupFocusReason);
        return {};
    }

    QEventLoop boucle;
    popup->fin = [&boucle](int i, const QString& v) {
        dernier() = { i, v };
        boucle.quit();
    };
    popup->show();
    popup->setFocus(Qt::PopupFocusReason);
    boucle.exec();
    return dernier().index >= 0 ? dernier().valeur : QString();
}

QString PopupListBox(
    forms::Control& sous, const QStringList& liste, QWidget* destinataire, int index, const QString& texte)
{
    return PopupListBox(sous.widget(), liste, destinataire, index, texte);
}

void GetLastPopupListBoxResult(int& index, QString& valeur)
{
    index = dernier().index;
    valeur = dernier().valeur;
}

QString getFontSizes(int, const QString& police)
{
    QList<int> tailles = QFontDatabase::pointSizes(police);
    if (tailles.isEmpty()) tailles = QFontDatabase::standardSizes();
    QString resultat;
    for (int t : tailles) {
        const QString suivant
            = resultat.isEmpty() ? QString::number(t) : resultat + u';' + QString::number(t);
        if (suivant.size() > 100) break;
        resultat = suivant;
    }
    return resultat.trimmed();
}

int QorMSFAX_IsSupported()
{
    return 0;
}

long QorMSFAX_StartNewFax(const QString&, const QString&, const QString&, const QString&, long& etat)
{
    etat = -1;
    return 0;
}

QString QorMSFAX_DernierMessage()
{
    return QStringLiteral("Aucun service de télécopie n'est disponible sur ce poste.");
}

} // namespace qorcmn
