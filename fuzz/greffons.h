#pragma once
// What the fuzz targets of the converter plug-ins share: the engine and a plug-in of the built
// program folder loaded once, as the engine loads them; a conversion of the input into a target
// of the scratch folder, after which nothing but the input and that target may be there.

#include "commun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace fuzz {

class Greffon
{
public:
    explicit Greffon(const char* nom)
    {
        const QDir dossier(QStringLiteral(VZ_DOSSIER_MOTEUR));
        // The engine first: the plug-in's services are its own.
        static void* moteur = ::dlopen(QFile::encodeName(dossier.filePath(QStringLiteral("libQORECX.so"))).constData(),
            RTLD_NOW | RTLD_GLOBAL);
        m_poignee = moteur
            ? ::dlopen(QFile::encodeName(dossier.filePath(QString::fromLatin1(nom))).constData(), RTLD_NOW | RTLD_LOCAL)
            : nullptr;
        if (!m_poignee) {
            std::fprintf(stderr, "Module %s introuvable : %s\n", nom, ::dlerror());
            std::abort();
        }
    }
    template <class F> F* fonction(const char* nom) const
    {
        auto* f = reinterpret_cast<F*>(::dlsym(m_poignee, nom));
        if (!f) std::abort();
        return f;
    }
    // The input converted by that export into `cible` (a name in the input's folder).
    void convertit(const char* export_, const QString& entree, const char* cible, bool balance = false) const
    {
        const QDir dossier = QFileInfo(entree).absoluteDir();
        const QString sortie = dossier.filePath(QString::fromLatin1(cible));
        QFile::remove(sortie);
        if (balance)
            fonction<void(const char*, const char*)>(export_)(QFile::encodeName(entree).constData(), QFile::encodeName(sortie).constData());
        else
            fonction<void(const char*, const char*, int)>(export_)(
                QFile::encodeName(entree).constData(), QFile::encodeName(sortie).constData(), 0);
        for (const QString& f : dossier.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
            if (f != QFileInfo(entree).fileName() && f != QString::fromLatin1(cible)) {
                std::fprintf(stderr, "Fichier %s laissé hors de la cible\n", qPrintable(f));
                std::abort();
            }
        QFile::remove(sortie);
    }
    void reconnait(const char* export_, const QString& entree) const
    {
        fonction<unsigned char(const char*)>(export_)(QFile::encodeName(entree).constData());
    }

private:
    void* m_poignee = nullptr;
};

} // namespace fuzz
