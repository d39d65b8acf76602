#include "platform/desktop/desktop.h"

#include "platform/win/chemins.h"
#include "platform/win/processus.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>

namespace desktop {
namespace {

    bool estAdresse(const QString& cible)
    {
        for (const char* schema : { "mailto:", "http:", "https:", "ftp:", "file:" }) {
            if (cible.startsWith(QLatin1String(schema), Qt::CaseInsensitive)) return true;
        }
        return false;
    }

    QClipboard* pressePapiers()
    {
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                            : nullptr;
    }

} // namespace

int ShellExecute(const QString& operation, const QString& cible, const QString& parametres,
    const QString& /*dossier*/, int style)
{
    const QString op = operation.trimmed().toLower();
    if (!op.isEmpty() && op != u"open" && op != u"explore") return SE_ERR_NOASSOC;
    const QString t = cible.trimmed();
    if (estAdresse(t)) return QDesktopServices::openUrl(QUrl(t)) ? SE_OK : SE_ERR_NOASSOC;

    const QFileInfo info(win::cheminLinux(t));
    if (!info.exists()) return QFileInfo(info.absolutePath()).isDir() ? SE_ERR_FNF : SE_ERR_PNF;
    if (info.isFile() && info.isExecutable() && !info.isSymLink()) {
        // A program is started, with its parameters as the command line's words.
        QString ligne = u'"' + t + u'"';
        if (!parametres.trimmed().isEmpty()) ligne += u' ' + parametres;
        return win::Shell(ligne, style) > 0 ? SE_OK : SE_ERR_NOASSOC;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())) ? SE_OK : SE_ERR_NOASSOC;
}

void videPressePapiers()
{
    if (auto* p = pressePapiers()) p->clear();
}

void metTexte(const QString& texte)
{
    if (auto* p = pressePapiers()) p->setText(texte);
}

QString texte()
{
    auto* p = pressePapiers();
    return p ? p->text() : QString();
}

void metHtml(const QString& html, const QString& texteBrut)
{
    auto* p = pressePapiers();
    if (!p) return;
    auto* donnees = new QMimeData;
    donnees->setHtml(html);
    donnees->setText(texteBrut);
    p->setMimeData(donnees);
}

QString html()
{
    auto* p = pressePapiers();
    const QMimeData* d = p ? p->mimeData() : nullptr;
    return d && d->hasHtml() ? d->html() : QString();
}

void metImage(const QImage& image)
{
    if (auto* p = pressePapiers()) p->setImage(image);
}

QImage image()
{
    auto* p = pressePapiers();
    return p ? p->image() : QImage();
}

} // namespace desktop
