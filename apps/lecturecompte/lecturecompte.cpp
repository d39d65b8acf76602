// libLectureCompte.so: opens a company through the session, as the program does, and reads an
// account of it. Its copy of the business code and of its state is its own (its owner of the
// process's state, made at the first call); the platform layers are the process's.

#include "apps/lecturecompte/lecturecompte.h"

#include "core/etat.h"
#include "core/modbase.h"
#include "core/processus.h"
#include "core/servicesecran.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "platform/win/chemins.h"
#include "session/societe.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>

namespace {

thread_local QByteArray t_erreur;

// The library has no window: a box is kept as the call's message and answered as Escape would
// (an opening that fails is abandoned), else with its default button.
class EcranLecture : public core::ServicesEcran
{
public:
    int MontreMessage(const core::BoiteMessage& boite) override
    {
        dernier = boite.texte;
        if (boite.echap >= 0) return boite.echap + 1;
        return boite.defaut >= 0 ? boite.defaut + 1 : 1;
    }
    void MessageDeSecours(const QString& titre, const QString& texte) override
    {
        dernier = titre + QStringLiteral(" : ") + texte;
    }
    QString dernier;
};

EcranLecture* g_ecran = nullptr;

// The library's own state, apart from its client's: its owner is made at the first call and kept
// to the process's end, its hooks registered on it before any business call.
void initialise()
{
    static core::Processus* processus = nullptr;
    if (processus) return;
    processus = new core::Processus(); // Plateforme::Inchangee: the data engine is the client's
    static EcranLecture ecran;
    g_ecran = &ecran;
    processus->enregistre<core::ServicesEcran>(&ecran);
    core::Programme& p = core::programme();
    p.LgCodeDossier = 8;
    p.ServeurAutomation = true; // a library: no caption, no last company written for the workstation
}

// A refusal: result 1 with its message.
struct Refus
{
    QString message;
};

template <class F> int protege(F&& f)
{
    t_erreur.clear();
    try {
        initialise();
        f();
        return 0;
    } catch (const Refus& r) {
        t_erreur = r.message.toUtf8();
        return 1;
    } catch (const vb::Erreur& e) {
        t_erreur = e.description().toUtf8();
        return e.numero() != 0 ? e.numero() : vb::ErrAppelIncorrect;
    } catch (const std::exception& e) {
        t_erreur = QByteArray(e.what());
        return 51;
    }
}

QString texte(const char* c)
{
    return QString::fromUtf8(c ? c : "");
}

// Whether the open company has users (its SysUtil holds a row).
bool avecUtilisateurs()
{
    try {
        return vb::CLng(core::ValeurRequete(QStringLiteral("SELECT Count(*) FROM SysUtil"))) > 0;
    } catch (const vb::Erreur&) {
        return false; // no users' store
    }
}

} // namespace

int vzlcOuvreSociete(const char* dossierDonnees, const char* societe, const char* utilisateur, const char* motDePasse)
{
    return protege([&] {
        core::DossierOuvert& d = core::dossier();
        if (!d.CodeDossier.isEmpty()) session::FermeDossier();
        d.CodeDossier.clear();
        const QString code = texte(societe).trimmed().toUpper();
        // A code is a folder name of the data folder: nothing else may reach the disk.
        if (!session::CodeDossierValide(code))
            throw Refus { QStringLiteral("Le code société \"%1\" n'est pas valide.").arg(code) };
        core::Programme& p = core::programme();
        p.RepDonnees = win::cheminWindows(texte(dossierDonnees));
        if (!p.RepDonnees.endsWith(u'\\')) p.RepDonnees += u'\\';
        p.FichierIni = p.RepDonnees + QStringLiteral("VUREZO.ini");
        if (!session::SocietePresente(code))
            throw Refus { QStringLiteral("La société %1 n'existe pas dans le dossier de données.").arg(code) };
        d.CodeDossier = code;
        g_ecran->dernier.clear();
        const QString nom = texte(utilisateur).trimmed();
        session::OuvreSte(true, nom, nom.isEmpty() ? std::nullopt : std::optional<QString>(texte(motDePasse)));
        // Without a name the login lets a library in; a company that has users does not.
        if (d.EtatDossier == 0 && nom.isEmpty() && avecUtilisateurs()) {
            session::FermeDossier();
            d.EtatDossier = 1;
        }
        if (d.EtatDossier != 0) {
            const QString pourquoi = g_ecran->dernier;
            d.CodeDossier.clear();
            throw Refus { pourquoi.isEmpty() ? QStringLiteral("La société %1 n'a pas pu être ouverte : utilisateur ou "
                                                              "mot de passe refusé.")
                                                   .arg(code)
                                             : pourquoi };
        }
    });
}

int vzlcLitCompte(const char* compte, char* intitule, int taille)
{
    return protege([&] {
        if (intitule && taille > 0) intitule[0] = '\0';
        if (core::dossier().CodeDossier.isEmpty() || core::base().DbDossier.isNothing())
            throw Refus { QStringLiteral("Aucune société n'est ouverte.") };
        const QString numero = texte(compte).trimmed();
        const QString condition = QStringLiteral(" FROM PlanCP WHERE Compte = ") + jetsql::sqlTexte(numero);
        if (vb::CLng(core::ValeurRequete(QStringLiteral("SELECT Count(*)") + condition)) == 0)
            throw Refus { QStringLiteral("Le compte %1 n'existe pas.").arg(numero) };
        const vb::Variant nom = core::ValeurRequete(QStringLiteral("SELECT Nom") + condition);
        const QByteArray octets = nom.isNull() ? QByteArray() : vb::CStr(nom).toUtf8();
        if (!intitule || taille <= 0) return;
        const int n = std::min<int>(taille - 1, int(octets.size()));
        std::memcpy(intitule, octets.constData(), size_t(n));
        intitule[n] = '\0';
    });
}

void vzlcFermeSociete(void)
{
    protege([] {
        if (core::dossier().CodeDossier.isEmpty()) return;
        session::FermeDossier();
        core::dossier().CodeDossier.clear();
    });
}

const char* vzlcDerniereErreur(void)
{
    return t_erreur.constData();
}
