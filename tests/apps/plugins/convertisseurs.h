#pragma once
// What the tests of the converter plug-ins share: a program folder of the process's own made by the
// installation from the built program (the engine, its schema and the three plug-ins among its
// files), the engine loaded from there as the program loads it, the plug-ins' own exports reached
// by name, and the elements of an XML file read back in order.

#include "exchange/moteurechange.h"
#include "installation/installation.h"
#include "platform/vb/erreur.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <initializer_list>
#include <map>

namespace plugins {

inline const char* const kGreffons[] = { "QorSage.so", "qorEbpV3.so", "QorEBP.so" };

// The program folder and its engine, once per process (the engine stays loaded, as in the program).
struct Programme
{
    QTemporaryDir tmp;
    QString dossier;
    exchange::MoteurBibliotheque moteur;

    Programme()
    {
        // The program folder as the installation makes it, the test's own plug-in beside.
        dossier = tmp.filePath(QStringLiteral("programme"));
        try {
            installation::InstalleFichiersProgramme(QStringLiteral(VZ_DOSSIER_MOTEUR), dossier);
        } catch (const vb::Erreur& e) {
            ADD_FAILURE() << e.what();
        }
        QFile::copy(QStringLiteral(VZ_SANS_MARQUEUR), QDir(dossier).filePath(QStringLiteral("qorSansMarqueur.so")));
        QString erreur;
        if (!moteur.charge(QDir(dossier).filePath(QStringLiteral("libQORECX.so")), erreur))
            ADD_FAILURE() << erreur.toStdString();
    }
    QString greffon(const char* nom) const { return QDir(dossier).filePath(QString::fromLatin1(nom)); }
};

inline Programme& programme()
{
    static Programme* p = new Programme; // never unloaded
    return *p;
}

// A plug-in of the program folder opened for its own exports.
class Module
{
public:
    explicit Module(const char* nom)
        : m_poignee(::dlopen(QFile::encodeName(programme().greffon(nom)).constData(), RTLD_NOW | RTLD_LOCAL))
    {
        EXPECT_NE(m_poignee, nullptr) << ::dlerror();
    }
    ~Module()
    {
        if (m_poignee) ::dlclose(m_poignee);
    }
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
    template <class F> F* fonction(const char* nom) const
    {
        void* f = m_poignee ? ::dlsym(m_poignee, nom) : nullptr;
        EXPECT_NE(f, nullptr) << nom;
        return reinterpret_cast<F*>(f);
    }
    void convertit(const char* nom, const QString& source, const QString& cible, int longueur = 0) const
    {
        fonction<void(const char*, const char*, int)>(nom)(
            QFile::encodeName(source).constData(), QFile::encodeName(cible).constData(), longueur);
    }
    void convertitBalance(const char* nom, const QString& source, const QString& cible) const
    {
        fonction<void(const char*, const char*)>(nom)(QFile::encodeName(source).constData(), QFile::encodeName(cible).constData());
    }
    bool reconnait(const char* nom, const QString& fichier) const
    {
        return fonction<unsigned char(const char*)>(nom)(QFile::encodeName(fichier).constData()) == 1;
    }

private:
    void* m_poignee;
};

// The elements of an XML file in document order, each as "NAME A=v B=v" (attributes in the
// file's order); the file's bytes taken as Latin-1, which Windows-1252 letters are.
inline QStringList elements(const QString& fichier)
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly)) return { QStringLiteral("(pas de fichier)") };
    QXmlStreamReader r(QString::fromLatin1(f.readAll()));
    QStringList e;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement) continue;
        QString t = r.name().toString();
        for (const QXmlStreamAttribute& a : r.attributes())
            t += u' ' + a.name().toString() + u'=' + a.value().toString();
        e << t;
    }
    if (r.hasError()) e << QStringLiteral("(erreur XML) ") + r.errorString();
    return e;
}

// Those of the elements of that name.
inline QStringList elements(const QString& fichier, const QString& nom)
{
    QStringList e;
    for (const QString& t : elements(fichier))
        if (t == nom || t.startsWith(nom + u' ')) e << t;
    return e;
}

// A Sage record: the tag line, then values 0 to n-1 (those not given empty), CR LF after each.
inline QByteArray enregistrement(const char* balise, int n, std::initializer_list<std::pair<int, const char*>> valeurs)
{
    std::map<int, QByteArray> v;
    for (const auto& [i, t] : valeurs)
        v[i] = t;
    QByteArray r = QByteArray(balise) + "\r\n";
    for (int i = 0; i < n; ++i)
        r += (v.count(i) ? v[i] : QByteArray()) + "\r\n";
    return r;
}

inline bool schemaValide(const QString& fichier, QString* raison = nullptr)
{
    QString message;
    const bool ok = programme().moteur.VerifyEcxByXSD(fichier, message);
    if (raison) *raison = message;
    return ok;
}

} // namespace plugins

// The names the plug-in tests write unqualified.
using plugins::elements;
using plugins::enregistrement;
using plugins::Module;
using plugins::programme;
