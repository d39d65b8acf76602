// libQORECX.so: the exchange engine. It writes ECX files one element at a time, recognises and
// checks them, and hosts the converter plug-ins. Its state (the open writer) is its own: its owner
// of the process's state is made at the first call; nothing of the system escapes the C boundary.

#include "exchange/qorecx.h"

#include "core/processus.h"
#include "core/servicesecran.h"
#include "exchange/ecrivainecx.h"
#include "exchange/greffons.h"
#include "exchange/lectureecx.h"
#include "platform/codepage/codepage.h"

#include <QByteArray>
#include <QDir>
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
    int MontreMessage(const core::BoiteMessage& boite) override
    {
        if (boite.echap >= 0) return boite.echap + 1;
        return boite.defaut >= 0 ? boite.defaut + 1 : 1;
    }
    void MessageDeSecours(const QString&, const QString&) override { }
};

// The engine's state: the one document being written and its handle.
struct EtatMoteur
{
    std::unique_ptr<exchange::EcrivainECX> ecrivain;
    int poignee = 0;
    int derniere = 0;
};

core::Processus* g_processus = nullptr;

void initialise()
{
    if (g_processus) return;
    g_processus = new core::Processus(); // Plateforme::Inchangee: the data engine is the client's
    static EcranMoteur ecran;
    g_processus->enregistre<core::ServicesEcran>(&ecran);
}

EtatMoteur& etat() { return core::processus().etat<EtatMoteur>(); }

QString texte(const char* t) { return t ? codepage::fromCp1252(QByteArray(t)) : QString(); }

// The engine's folder: where the program, the plug-ins and the schema sit.
QString dossierMoteur()
{
    Dl_info info {};
    if (::dladdr(reinterpret_cast<void*>(&initialise), &info) == 0 || !info.dli_fname) return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

// Every call starts the engine's state; the system's errors are turned into "no" at the boundary.
template <class F> int protege(F&& f)
{
    try {
        initialise();
        return f();
    } catch (const std::exception&) {
        return 0;
    } catch (...) {
        return 0;
    }
}

exchange::EcrivainECX* ecrivain(int poignee)
{
    EtatMoteur& e = etat();
    return poignee != 0 && poignee == e.poignee ? e.ecrivain.get() : nullptr;
}

void copie(const QString& t, char* tampon)
{
    if (!tampon) return;
    const QByteArray b = codepage::toCp1252(t).left(QORECX_TAMPON - 1);
    std::memcpy(tampon, b.constData(), size_t(b.size()));
    tampon[b.size()] = '\0';
}

int marqueur(const char* greffon, const char* nom)
{
    return protege([&] {
        const exchange::Greffon g(texte(greffon), dossierMoteur());
        return g.symbole(nom) ? 1 : 0;
    });
}

int texteGreffon(const char* greffon, const char* nom, char* tampon)
{
    copie(QString(), tampon);
    return protege([&] {
        const exchange::Greffon g(texte(greffon), dossierMoteur());
        const auto f = reinterpret_cast<QorecxTexte>(g.symbole(nom));
        const char* t = f ? f() : nullptr;
        if (!t) return 0;
        copie(codepage::fromCp1252(QByteArray(t, qsizetype(strnlen(t, QORECX_TAMPON)))), tampon);
        return 1;
    });
}

int convertit(const char* greffon, const char* nom, const char* source, const char* cible)
{
    return protege([&] {
        const exchange::Greffon g(texte(greffon), dossierMoteur());
        const auto f = reinterpret_cast<QorecxConvertit>(g.symbole(nom));
        if (!f || !source || !cible) return 0;
        f(source, cible, 0); // 0: the plug-in's default account length
        return 1;
    });
}

} // namespace

extern "C" {

int Create_XmlWriter(const char* fichier, const char*)
{
    return protege([&] {
        EtatMoteur& e = etat();
        if (e.ecrivain) e.ecrivain->abandonne(); // one document at a time
        e.ecrivain = std::make_unique<exchange::EcrivainECX>();
        e.poignee = 0;
        if (!e.ecrivain->ouvre(texte(fichier))) {
            e.ecrivain.reset();
            return 0;
        }
        e.poignee = ++e.derniere;
        return e.poignee;
    });
}

int XmlWriter_AddStartTag(int poignee, const char* element)
{
    return protege([&] {
        exchange::EcrivainECX* e = ecrivain(poignee);
        return e && e->commence(texte(element)) ? 1 : 0;
    });
}

int XmlWriter_AddAttributeToStartTag(int poignee, const char*, const char* attribut, const char* valeur)
{
    return protege([&] {
        exchange::EcrivainECX* e = ecrivain(poignee);
        return e && e->attribut(texte(attribut), texte(valeur)) ? 1 : 0;
    });
}

int XmlWriter_AddEndTag(int poignee, const char* element)
{
    return protege([&] {
        exchange::EcrivainECX* e = ecrivain(poignee);
        return e && e->termine(texte(element)) ? 1 : 0;
    });
}

int Delete_XmlWriter(int poignee)
{
    return protege([&] {
        exchange::EcrivainECX* e = ecrivain(poignee);
        if (!e) return 0;
        const bool fait = e->ferme();
        etat().ecrivain.reset();
        etat().poignee = 0;
        return fait ? 1 : 0;
    });
}

int IsFileImportByEcx(const char* fichier)
{
    return protege([&] { return exchange::EstFichierECX(texte(fichier)) ? 1 : 0; });
}

int IsImportable(const char* greffon) { return marqueur(greffon, "IsImportQOR"); }

int IsExportable(const char* greffon) { return marqueur(greffon, "IsExportQOR"); }

int IsFileImportBy(const char* greffon, const char* fichier)
{
    return protege([&] {
        const exchange::Greffon g(texte(greffon), dossierMoteur());
        const auto f = reinterpret_cast<QorecxReconnait>(g.symbole("IsFileImportBy"));
        return f && fichier && f(fichier) != 0 ? 1 : 0;
    });
}

int GetNomLongImp(const char* greffon, char* tampon) { return texteGreffon(greffon, "GetNomLongImp", tampon); }

int GetNomLongExp(const char* greffon, char* tampon) { return texteGreffon(greffon, "GetNomLongExp", tampon); }

int GetNomFichier(const char* greffon, char* tampon) { return texteGreffon(greffon, "GetNomFichier", tampon); }

int GetNomFiltre(const char* greffon, char* tampon) { return texteGreffon(greffon, "GetFiltreFichier", tampon); }

int ConvertFile2Ecx(const char* greffon, const char* source, const char* cible)
{
    return convertit(greffon, "ConvertFile2Ecx", source, cible);
}

int ConvertEcx2File(const char* greffon, const char* source, const char* cible)
{
    return convertit(greffon, "ConvertEcx2File", source, cible);
}

int ConvertEcx2Ecr(const char*, const char*)
{
    return 0; // the ECR files are not written yet
}

int VerifyEcxByXSD(const char* fichier, char* message)
{
    copie(QString(), message);
    return protege([&] {
        QString raison;
        const bool valide = exchange::VerifieSchemaECX(
            texte(fichier), QDir(dossierMoteur()).filePath(QStringLiteral("ecx.xsd")), raison);
        copie(raison, message);
        return valide ? 1 : 0;
    });
}

} // extern "C"
