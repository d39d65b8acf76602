// libQORECX.so: the exchange engine. It writes ECX files one element at a time, recognises and
// checks them, and hosts the converter plug-ins of its own folder. Its state (the open writer) is
// its own: its owner of the process's state is made at the first call; nothing of the system
// escapes the C boundary.

#include "exchange/qorecx.h"

#include "apps/qorecx/demarrage.h"

#include "core/processus.h"
#include "core/servicesecran.h"
#include "exchange/moteurlocal.h"
#include "platform/codepage/codepage.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cstring>
#include <dlfcn.h>
#include <exception>
#include <memory>

namespace {

// The engine has no window: a box is answered as Escape would.
class EcranMoteur : public core::ServicesEcran
{
public:
    // Button positions count from 0 and the answer from 1: an Escape button at position 1 returns
    // 2. A negative position means there is none; the default button is then used, and failing
    // that the first.
    int MontreMessage(const core::BoiteMessage& boite) override
    {
        if (boite.echap >= 0) return boite.echap + 1;
        return boite.defaut >= 0 ? boite.defaut + 1 : 1;
    }
    void MessageDeSecours(const QString&, const QString&) override { }
};

core::Processus* g_processus = nullptr;

} // namespace

// The pointer doubles as the mark that the state exists, so calls after the first return at once.
// The screen is static because its address is registered and must stay valid after this function
// ends.
void qorecx::initialise()
{
    if (g_processus) return;
    g_processus = new core::Processus(); // Plateforme::Inchangee: the data engine is the client's
    static EcranMoteur ecran;
    g_processus->enregistre<core::ServicesEcran>(&ecran);
}

namespace {

// The engine's folder: where the program, the plug-ins and the schema sit.
QString dossierMoteur()
{
    // dladdr finds the module that holds the address of initialise, which is this library, so the
    // folder does not depend on the program that loaded it or on the current directory. When the
    // lookup fails the folder is an empty text.
    Dl_info info {};
    if (::dladdr(reinterpret_cast<void*>(&qorecx::initialise), &info) == 0 || !info.dli_fname) return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

// The engine's state: its work on its folder.
struct EtatMoteur
{
    exchange::MoteurLocal moteur { dossierMoteur() };
};

// Callers in this file reach it from inside appelProtege, which has run initialise beforehand.
// Keep to that order when adding an entry.
exchange::MoteurLocal& moteur() { return core::processus().etat<EtatMoteur>().moteur; }

QString texteCp1252(const char* t)
{
    // A null pointer becomes a null QString, so entries that do not test their arguments pass on
    // an empty text.
    return t ? codepage::fromCp1252(QByteArray(t)) : QString();
}

void copie(const QString& t, char* tampon)
{
    if (!tampon) return;
    // The cut leaves room for the terminator. Windows-1252 has one byte per character, so no
    // character is split. The caller's buffer must hold QORECX_TAMPON bytes.
    const QByteArray b = codepage::toCp1252(t).left(QORECX_TAMPON - 1);
    std::memcpy(tampon, b.constData(), size_t(b.size()));
    tampon[b.size()] = '\0';
}

// Every call starts the engine's state; the system's errors are turned into "no" at the boundary.
template <class F> int appelProtege(F&& f)
{
    try {
        // The start-up sits inside the try, so its own failure also comes out as 0. The result of
        // f is reduced to 1 or 0, which is why larger results have to leave through a captured
        // variable.
        qorecx::initialise();
        return f() ? 1 : 0;
    } catch (const std::exception&) {
        return 0;
    } catch (...) {
        return 0;
    }
}

int texteGreffon(QString (exchange::MoteurLocal::*lecture)(const QString&), const char* greffon, char* tampon)
{
    // The buffer is emptied before the call, so it holds an empty text rather than old contents if
    // the reading throws. An empty answer counts as a failure and returns 0.
    copie(QString(), tampon);
    return appelProtege([&] {
        const QString t = (moteur().*lecture)(texteCp1252(greffon));
        copie(t, tampon);
        return !t.isEmpty();
    });
}

} // namespace

extern "C" {

int Create_XmlWriter(const char* fichier, const char*)
{
    // The handle leaves through this variable because appelProtege would flatten it: a handle of 7
    // comes back from it as 1. If the creation throws, the assignment never happens and 0 is
    // returned. The second argument is ignored.
    int poignee = 0;
    appelProtege([&] { return (poignee = moteur().Create_XmlWriter(texteCp1252(fichier))) != 0; });
    return poignee;
}

int XmlWriter_AddStartTag(int ecrivain, const char* element)
{
    return appelProtege([&] { return moteur().XmlWriter_AddStartTag(ecrivain, texteCp1252(element)); });
}

int XmlWriter_AddAttributeToStartTag(int ecrivain, const char* element, const char* attribut, const char* valeur)
{
    return appelProtege([&] {
        return moteur().XmlWriter_AddAttributeToStartTag(
            ecrivain, texteCp1252(element), texteCp1252(attribut), texteCp1252(valeur));
    });
}

int XmlWriter_AddEndTag(int ecrivain, const char* element)
{
    return appelProtege([&] { return moteur().XmlWriter_AddEndTag(ecrivain, texteCp1252(element)); });
}

int Delete_XmlWriter(int ecrivain)
{
    return appelProtege([&] { return moteur().Delete_XmlWriter(ecrivain); });
}

int IsFileImportByEcx(const char* fichier)
{
    return appelProtege([&] { return fichier && moteur().IsFileImportByEcx(texteCp1252(fichier)); });
}

int IsImportable(const char* greffon)
{
    return appelProtege([&] { return greffon && moteur().IsImportable(texteCp1252(greffon)); });
}

int IsExportable(const char* greffon)
{
    return appelProtege([&] { return greffon && moteur().IsExportable(texteCp1252(greffon)); });
}

int IsFileImportBy(const char* greffon, const char* fichier)
{
    return appelProtege([&] {
        return greffon && fichier && moteur().IsFileImportBy(texteCp1252(greffon), texteCp1252(fichier));
    });
}

int GetNomLongImp(const char* greffon, char* tampon)
{
    return texteGreffon(&exchange::MoteurLocal::GetNomLongImp, greffon, tampon);
}

int GetNomLongExp(const char* greffon, char* tampon)
{
    return texteGreffon(&exchange::MoteurLocal::GetNomLongExp, greffon, tampon);
}

int GetNomFichier(const char* greffon, char* tampon)
{
    return texteGreffon(&exchange::MoteurLocal::GetNomFichier, greffon, tampon);
}

int GetNomFiltre(const char* greffon, char* tampon)
{
    return texteGreffon(&exchange::MoteurLocal::GetNomFiltre, greffon, tampon);
}

int GetObjBalance(const char* greffon, const char* item, char* libelle, char* valeur, char* format)
{
    return appelProtege([&] {
        // All five pointers are required, and with one missing no buffer is written.
        if (!greffon || !item || !libelle || !valeur || !format) return false;
        // The value goes in and comes back through the same buffer. The three texts are copied out
        // even for an unknown item, so the buffers then hold whatever the engine left in them.
        QString l, v = texteCp1252(valeur), f;
        const bool connu = moteur().GetObjBalance(texteCp1252(greffon), texteCp1252(item), l, v, f);
        copie(l, libelle);
        copie(v, valeur);
        copie(f, format);
        return connu;
    });
}

int ConvertFile2Ecx(const char* greffon, const char* source, const char* cible)
{
    return appelProtege([&] {
        return greffon && source && cible
            && moteur().ConvertFile2Ecx(texteCp1252(greffon), texteCp1252(source), texteCp1252(cible));
    });
}

int ConvertEcx2File(const char* greffon, const char* source, const char* cible)
{
    return appelProtege([&] {
        return greffon && source && cible
            && moteur().ConvertEcx2File(texteCp1252(greffon), texteCp1252(source), texteCp1252(cible));
    });
}

int GetErreurConversion(char* tampon)
{
    // A return of 1 means that there is a reason to show, not that a conversion succeeded.
    copie(QString(), tampon);
    return appelProtege([&] {
        const QString t = moteur().ErreurConversion();
        copie(t, tampon);
        return !t.isEmpty();
    });
}

int ConvertEcx2Ecr(const char* fichier, const char* dossier)
{
    return appelProtege([&] {
        return fichier && dossier && moteur().ConvertEcx2Ecr(texteCp1252(fichier), texteCp1252(dossier));
    });
}

int VerifyEcxByXSD(const char* fichier, char* message)
{
    // The message may be null, as copie ignores a null buffer. It is emptied first, so a check
    // that throws returns 0 with an empty message, while one that completes copies out the
    // engine's reason whatever the verdict.
    copie(QString(), message);
    return appelProtege([&] {
        QString raison;
        const bool valide = moteur().VerifyEcxByXSD(texteCp1252(fichier), raison);
        copie(raison, message);
        return valide;
    });
}

} // extern "C"
