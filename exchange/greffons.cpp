#include "exchange/greffons.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>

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
    return m_bibliotheque ? ::dlsym(m_bibliotheque, nom) : nullptr;
}

} // namespace exchange
