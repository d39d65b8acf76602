#include "company/societes.h"

#include "company/reservations.h"
#include "company/taches.h"
#include "core/etat.h"
#include "core/fichiers.h"
#include "core/ini.h"
#include "core/msgboite.h"
#include "platform/codepage/codepage.h"
#include "platform/forms/execution.h"
#include "platform/win/chemins.h"

#include <QDir>
#include <QFile>

namespace company {

namespace {

    ServicesSociete g_defaut;
    ServicesSociete* g_services = nullptr;

    QString premiereLigne(const QString& cheminLinux)
    {
        QFile f(cheminLinux);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QByteArray l = f.readLine();
        while (l.endsWith('\n') || l.endsWith('\r'))
            l.chop(1);
        return codepage::fromCp1252(l);
    }

    // The marker file of a folder, found without regard to case.
    QString fichierDans(const QDir& dossier, const QString& nom)
    {
        for (const QString& f : dossier.entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (f.compare(nom, Qt::CaseInsensitive) == 0) return dossier.filePath(f);
        return {};
    }

} // namespace

QStringList ListeDossiers(bool sansOuverte)
{
    QStringList liste;
    const int pointeur = forms::Screen::MousePointer();
    forms::Screen::MousePointer(forms::vbHourglass);
    const int l = core::programme().LgCodeDossier > 0 ? core::programme().LgCodeDossier : 8;
    const QDir donnees(win::cheminLinux(core::programme().RepDonnees));
    const QString ouverte = core::dossier().CodeDossier;
    for (const QString& nom :
        donnees.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        if (nom.contains(QLatin1Char('.')) || !QFileInfo(donnees.filePath(nom)).isDir()) continue;
        QString code;
        QString marqueur;
        const QDir dossier(donnees.filePath(nom));
        if (l == 2) {
            if (!nom.startsWith(QLatin1String("SOC"), Qt::CaseInsensitive)) continue;
            code = nom.mid(3, 2);
            marqueur = fichierDans(dossier, QStringLiteral("Ste") + code + QStringLiteral(".Dat"));
        } else {
            if (nom.trimmed().size() >= 9) continue;
            code = nom;
            marqueur = fichierDans(dossier, QStringLiteral("Ste.Dat"));
        }
        if (sansOuverte && !ouverte.isEmpty()
            && (l == 2 ? code : nom).compare(ouverte, Qt::CaseInsensitive) == 0)
            continue;
        if (marqueur.isEmpty()) continue;
        const QString raison = premiereLigne(marqueur);
        if (raison.isEmpty()) continue;
        liste << code.leftJustified(l, QLatin1Char(' ')) + QLatin1Char('\t') + raison;
    }
    forms::Screen::MousePointer(pointeur == forms::vbHourglass ? forms::vbDefault : pointeur);
    return liste;
}

bool VerifAccesPoste(int option, const QString& conflits)
{
    if (controleDroits().SansControleDroits) return true;
    RegistreTaches& r = registre();
    r.TacheIgnoree = QStringLiteral("-1");
    const QString conflit = r.ReserveTache(QString::number(option), conflits);
    r.TacheIgnoree.clear();
    if (conflit.isEmpty()) return true;
    core::MsgBoite(QStringLiteral("i#") + DescriptionTache(conflit), QStringLiteral("Accès refusé"));
    return false;
}

void LibereOption(int option)
{
    if (controleDroits().SansControleDroits) return;
    registre().EnleveTache(QString::number(option));
}

void ServicesSociete::FermeDossier() { }

void ServicesSociete::OuvreSte(bool connexion, bool sansFiche, const QVariant& resultatConnexion)
{
    (void)sansFiche;
    (void)resultatConnexion;
    core::Programme& p = core::programme();
    core::DossierOuvert& d = core::dossier();
    d.EtatDossier = 0;
    d.RepDossier = p.RepDonnees + d.CodeDossier + QLatin1Char('\\');
    d.FichierIniSte = d.RepDossier + QStringLiteral("Ste.ini");
    if (!core::FichierExiste(d.RepDossier + QStringLiteral("PrmEdt.mdb")))
        core::CopieFichier(
            p.RepDonnees + QStringLiteral("PrmEdt.mdb"), d.RepDossier + QStringLiteral("PrmEdt.mdb"));
    // Until the data engine opens them, a company's databases open when they can be read.
    QString manquant;
    for (const QString& base : { QStringLiteral("VUREZO.mdb"), QStringLiteral("PrmEdt.mdb") }) {
        QFile f(win::cheminLinux(d.RepDossier + base));
        if (!f.open(QIODevice::ReadOnly)) manquant = base;
    }
    if (!manquant.isEmpty()) {
        d.EtatDossier = 1;
        if (core::MsgBoite(
                QStringLiteral("!#Une Erreur est survenue à l'ouverture de la société.@@Vous pouvez soit "
                               "poursuivre pour réorganiser ou@restaurer, soit abandonner.@"),
                QStringLiteral("ATTENTION"), QStringLiteral("-+&Abandonner;&Poursuivre"))
            == 2)
            d.EtatDossier = 2;
        core::EcritIni(QStringLiteral("Ole"), QStringLiteral("Erreur"),
            QString(QStringLiteral("OuvreSte_1: Le fichier '") + d.RepDossier + manquant
                + QStringLiteral("' est introuvable.")));
        return;
    }
    if (connexion && !p.ServeurAutomation)
        core::EcritIni(QStringLiteral("Poste : ") + p.NumPoste, QStringLiteral("DerSoc"),
            QString(QStringLiteral("#") + d.CodeDossier));
}

ServicesSociete& servicesSociete()
{
    return g_services ? *g_services : g_defaut;
}
void installeServicesSociete(ServicesSociete* services)
{
    g_services = services;
}

} // namespace company
