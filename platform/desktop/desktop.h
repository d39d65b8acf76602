#pragma once
// Desktop services: the shell's "open" of a file, a folder, a mailto: or a web address, and the
// clipboard (text, HTML, picture). They need a running QGuiApplication.

#include <QString>

class QImage;

namespace desktop {

// ShellExecute's results: above 32 when the target was handed over.
enum : int {
    SE_ERR_FNF = 2, // file not found
    SE_ERR_PNF = 3, // path not found
    SE_ERR_NOASSOC = 31, // nothing to open it with
    SE_OK = 42,
};

// Opens the target as the desktop does: an address ("mailto:", "http:", "https:", "ftp:",
// "file:") with the program that handles it, a folder in the file manager, a document with its
// program; an executable program (with the parameters) is started. The operation may be
// "open", "explore" or empty; the window style is accepted and ignored.
int ShellExecute(const QString& operation, const QString& cible, const QString& parametres = {},
    const QString& dossier = {}, int style = 1);

// The clipboard.
void videPressePapiers();
void metTexte(const QString& texte);
QString texte();
// HTML with its plain-text form for the programs that do not take HTML.
void metHtml(const QString& html, const QString& texteBrut);
QString html();
void metImage(const QImage& image);
QImage image();

} // namespace desktop
