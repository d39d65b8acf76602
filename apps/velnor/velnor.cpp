// The entry points of the automation server library Velnor: the C interface of
// platform/automation/interface.h over the server's objects. Nothing else leaves the library:
// its copy of the business code and of its state is its own, while the platform layers (data
// engine, forms run time, Windows services, controls) are the process's, shared with the client.

#include "core/environnement.h"
#include "core/processus.h"
#include "core/servicesecran.h"
#include "platform/automation/automation.h"
#include "platform/forms/execution.h"
#include "platform/forms/message.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "server/clsprojet.h"
#include "server/clsscripthost.h"
#include "server/objetsparnom.h"
#include "server/serveur.h"
#include "session/servicesdemarrage.h"

#include <QApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#define VZ_EXPORTE extern "C" __attribute__((visibility("default")))

// One handle given to the client: one reference on a server object.
struct VzObjet
{
    std::shared_ptr<server::ObjetAutomation> objet;
};

namespace {

// The creatable classes, under their ProgIDs and class identifiers: the project object,
const char* const kProgId = "VELNOR.ClsProjet";
const char* const kClsid = "{5E0C7A41-2B6D-4F3A-9C1E-7D2B8A40C131}";
// The trigger scripts' host, a class of the same server.
const char* const kProgIdHote = "VELNOR.DclClsScriptHost";
const char* const kClsidHote = "{5E0C7A41-2B6D-4F3A-9C1E-7D2B8A40C132}";

thread_local QByteArray t_erreur;

server::ObjetAutomation* objetDe(VzObjet* o)
{
    if (!o || !o->objet) throw vb::Erreur(vb::ErrObjetNonDefini);
    return o->objet.get();
}

// The screen of the server's logic: the client's own, through the process's forms run time (its
// message presenter, its pointer, its events). A client without windows gets no box: a question
// counts as answered with its default button.
class EcranServeur : public core::ServicesEcran
{
public:
    int MontreMessage(const core::BoiteMessage& boite) override
    {
        if (!avecFenetres()) return boite.defaut >= 0 ? boite.defaut + 1 : 1;
        return forms::MontreMessage(boite);
    }
    void MessageDeSecours(const QString& titre, const QString& texte) override
    {
        std::fprintf(stderr, "%s : %s\n", qPrintable(titre), qPrintable(texte));
    }
    int PointeurSouris() override { return avecFenetres() ? forms::Screen::MousePointer() : ServicesEcran::PointeurSouris(); }
    void PointeurSouris(int pointeur) override
    {
        if (avecFenetres()) forms::Screen::MousePointer(pointeur);
        else ServicesEcran::PointeurSouris(pointeur);
    }
    void Bip() override
    {
        if (avecFenetres()) QApplication::beep();
    }
    void DoEvents() override
    {
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
    }

private:
    static bool avecFenetres() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }
};

// The library's own state, apart from its client's: its owner is made at the first call and
// kept to the process's end (the client never unloads the library).
void initialise()
{
    static core::Processus* processus = nullptr;
    if (processus) return;
    processus = new core::Processus();
    server::InitialiseBibliotheque();
    server::installeObjetsEnregistrement();
    static EcranServeur ecran;
    processus->enregistre<core::ServicesEcran>(&ecran);
    // The server reads the client program's resource package, as the program does.
    static session::ServicesDemarrageProgramme services;
    processus->enregistre<core::ServicesDemarrage>(&services);
}

// Runs a call, turning its errors into the interface's result.
template<class F> int protege(F&& f)
{
    t_erreur.clear();
    try {
        f();
        return 0;
    } catch (const vb::Erreur& e) {
        t_erreur = e.description().toUtf8();
        return e.numero() != 0 ? e.numero() : vb::ErrAppelIncorrect;
    } catch (const std::exception& e) {
        t_erreur = QByteArray(e.what());
        return 51;
    } catch (...) {
        t_erreur = QByteArrayLiteral("Erreur interne");
        return 51;
    }
}

void versResultat(const server::ResultatMembre& r, VzValeur* resultat)
{
    if (!resultat) return;
    if (r.estObjet) {
        std::memset(resultat, 0, sizeof *resultat);
        resultat->type = VZ_OBJET;
        resultat->objet = r.objet ? new VzObjet { r.objet } : nullptr;
        return;
    }
    automation::versValeur(r.valeur, *resultat);
}

} // namespace

VZ_EXPORTE VzObjet* vzCreeObjet(const char* progId)
{
    VzObjet* cree = nullptr;
    protege([&] {
        initialise();
        const QString nom = QString::fromUtf8(progId ? progId : "");
        // The class answers under its own ProgID and under a client's ("<client>.ClsProjet").
        if (nom.endsWith(QStringLiteral(".DclClsScriptHost"), Qt::CaseInsensitive)) {
            cree = new VzObjet { std::make_shared<server::ClsScriptHost>(server::AffichagePresent()) };
            return;
        }
        if (!nom.endsWith(QStringLiteral(".ClsProjet"), Qt::CaseInsensitive))
            throw vb::Erreur(vb::ErrCreationObjet, QStringLiteral("Classe inconnue : ") + nom);
        cree = new VzObjet { std::make_shared<server::ClsProJet>() };
    });
    return cree;
}

VZ_EXPORTE int vzLitPropriete(VzObjet* objet, const char* membre, VzValeur* resultat)
{
    if (resultat) std::memset(resultat, 0, sizeof *resultat);
    return protege([&] { versResultat(objetDe(objet)->lit(QString::fromUtf8(membre)), resultat); });
}

VZ_EXPORTE int vzEcritPropriete(VzObjet* objet, const char* membre, const VzValeur* valeur)
{
    return protege([&] {
        objetDe(objet)->ecrit(QString::fromUtf8(membre), valeur ? automation::depuisValeur(*valeur) : vb::Variant());
    });
}

VZ_EXPORTE int vzAppelle(VzObjet* objet, const char* membre, VzValeur* arguments, int nombre, VzValeur* resultat)
{
    if (resultat) std::memset(resultat, 0, sizeof *resultat);
    return protege([&] {
        QList<vb::Variant> args;
        for (int i = 0; i < nombre; ++i)
            args.append(automation::depuisValeur(arguments[i]));
        const server::ResultatMembre r = objetDe(objet)->appelle(QString::fromUtf8(membre), args);
        // By reference: every argument takes the value the member left in it.
        for (int i = 0; i < nombre && i < args.size(); ++i) {
            automation::videTexte(arguments[i]);
            automation::versValeur(args.at(i), arguments[i]);
        }
        versResultat(r, resultat);
    });
}

VZ_EXPORTE void vzLibere(VzObjet* objet)
{
    protege([&] { delete objet; });
}

VZ_EXPORTE void vzLibereValeur(VzValeur* valeur)
{
    if (!valeur) return;
    if (valeur->type == VZ_OBJET) vzLibere(valeur->objet);
    automation::videTexte(*valeur);
    std::memset(valeur, 0, sizeof *valeur);
}

VZ_EXPORTE int vzTexte(VzValeur* valeur, const char* utf8)
{
    if (!valeur) return 5;
    return protege([&] { automation::versValeur(vb::Variant(QString::fromUtf8(utf8 ? utf8 : "")), *valeur); });
}

VZ_EXPORTE const char* vzDerniereErreur()
{
    return t_erreur.constData();
}

VZ_EXPORTE int vzEnregistreServeur(const char* cheminBibliotheque)
{
    return protege([&] {
        automation::EcritClasse(QString::fromLatin1(kProgId), QString::fromLatin1(kClsid),
            QString::fromLocal8Bit(cheminBibliotheque));
        automation::EcritClasse(QString::fromLatin1(kProgIdHote), QString::fromLatin1(kClsidHote),
            QString::fromLocal8Bit(cheminBibliotheque));
    });
}
