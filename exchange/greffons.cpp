#include "exchange/greffons.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <link.h>

namespace exchange {

bool Greffon::accepte(const QString& chemin, const QString& dossier)
{
    const QFileInfo greffon(chemin);
    const QString racine = QFileInfo(dossier).canonicalFilePath();
    if (racine.isEmpty() || !greffon.isFile() || !greffon.fileName().endsWith(QLatin1String(".so"))) return false;
    return QFileInfo(greffon.canonicalFilePath()).absolutePath() == racine;
}

Greffon::Greffon(const QString& chemin, const QString& dossier)
{
    if (!accepte(chemin, dossier)) return;
    const QString vrai = QFileInfo(chemin).canonicalFilePath();
    m_bibliotheque = ::dlopen(QFile::encodeName(vrai).constData(), RTLD_NOW | RTLD_LOCAL);
}

Greffon::~Greffon()
{
    if (m_bibliotheque) ::dlclose(m_bibliotheque);
}

void* Greffon::symbole(const char* nom) const
{
    if (!m_bibliotheque) return nullptr;
    void* s = ::dlsym(m_bibliotheque, nom);
    // dlsym also searches the libraries the plug-in links, the engine among them, whose C entries
    // have the same names and other arguments: an entry the plug-in lacks would be the engine's,
    // called with the wrong arguments. Only the plug-in's own definitions count.
    link_map* greffon = nullptr;
    if (!s || ::dlinfo(m_bibliotheque, RTLD_DI_LINKMAP, &greffon) != 0) return nullptr;
    Dl_info info {};
    void* definition = nullptr;
    if (::dladdr1(s, &info, &definition, RTLD_DL_LINKMAP) == 0) return nullptr;
    return static_cast<link_map*>(definition) == greffon ? s : nullptr;
}

} // namespace exchange
