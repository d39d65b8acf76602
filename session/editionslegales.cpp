#include "session/editionslegales.h"
#include "core/processus.h"

#include "core/etat.h"
#include "core/modbase.h"
#include "core/statut.h"
#include "platform/dao/dao.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/nombres.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "session/versions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace session {

namespace {

    // An empty, Null or zero start: the archive prints from 01/01/1990.
    vb::Variant debutArchive(const vb::Variant& debut)
    {
        bool vide = debut.isEmpty() || debut.isNull();
        if (!vide && debut.isString()) vide = vb::CStr(debut).trimmed().isEmpty();
        if (!vide) {
            try {
                vide = vb::CDbl(debut) == 0;
            } catch (const vb::Erreur&) {
            }
        }
        return vide ? vb::Variant(vb::DateSerial(1990, 1, 1)) : debut;
    }

    // The company's key in the settings: its data folder and code.
    QString cleSociete()
    {
        const QString identite = core::programme().RepDonnees.toUpper() + u'|' + core::dossier().CodeDossier.toUpper();
        return QStringLiteral("Archives/") + QString::fromLatin1(identite.toUtf8().toHex());
    }

    // The password an older company keeps scrambled in SysArchiveE, moved into the setting.
    QString reprendMotDePasseBase()
    {
        dao::Database& db = core::base().DbDossier;
        if (db.isNothing() || !core::ChampExiste(db, QStringLiteral("SysArchiveE"), QStringLiteral("Passwd")))
            return {};
        try {
            QString ancien;
            {
                dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Passwd FROM SysArchiveE"), dao::dbOpenSnapshot);
                if (rs.Eof()) return {};
                ancien = DecrypteTexte(vb::CStr(core::ValeurNonNulle(rs, QStringLiteral("Passwd")))).trimmed();
                rs.Close();
            }
            if (ancien.isEmpty() || !EnregistreMotDePasseArchive(ancien)) return ancien;
            core::ExecuteSQLTransaction(QStringLiteral("UPDATE SysArchiveE SET Passwd = ''"), true);
            return ancien;
        } catch (const vb::Erreur&) {
            return {};
        }
    }

} // namespace

const QList<EditionLegale>& EditionsLegales()
{
    static const QList<EditionLegale> editions {
        { QStringLiteral("frmEditjou"), vb::Variant(false), 1, QStringLiteral("EdJourn.pdf"),
            QStringLiteral("Archivage de l'édition des journaux...") },
        { QStringLiteral("frmEditjoce"), vb::Variant(false), 1, QStringLiteral("EdJouCen.pdf"),
            QStringLiteral("Archivage de l'édition des journaux centralisteurs...") },
        { QStringLiteral("frmEditBal2"), vb::Variant(3), 1, QStringLiteral("EdBalance.pdf"), QString() },
        { QStringLiteral("FrmEditGdL"), vb::Variant(4), 3, QStringLiteral("Gdlivre.pdf"),
            QStringLiteral("Archivage de l'édition du grand livre en cours...") },
    };
    return editions;
}

void ServicesEditionsArchive::ImprimeEditionArchive(const DemandeEditionArchive& demande)
{
    CriteresEditionArchive criteres(demande);
    core::ecran().OuvreFenetre(criteres, core::OuvertureModale);
}

ServicesEditionsArchive& servicesEditionsArchive()
{
    return core::ServiceOuDefaut<ServicesEditionsArchive>();
}

void installeServicesEditionsArchive(ServicesEditionsArchive* services)
{
    core::processus().enregistre(services);
}

qint64 TailleKo(qint64 octets)
{
    return octets / 1024 + (octets % 1024 != 0 ? 1 : 0);
}

void ArchiveEditionsLegales(const QString& dossier, const QString& genre, const vb::Variant& debut,
    const vb::Variant& fin, DescripteurArchive& descripteur)
{
    const QString g = genre.toUpper();
    if (g != QLatin1String("M") && g != QLatin1String("E")) return;
    QString rep = dossier;
    if (!rep.endsWith(u'\\')) rep += u'\\';
    const QString motDePasse = MotDePasseArchive();
    for (const EditionLegale& e : EditionsLegales()) {
        if (!e.statut.isEmpty()) core::AfficheStatut(e.statut);
        DemandeEditionArchive demande;
        demande.edition = e;
        demande.debut = debutArchive(debut);
        demande.fin = fin;
        demande.FichierPDF = rep + e.fichier;
        demande.motDePasse = motDePasse;
        servicesEditionsArchive().ImprimeEditionArchive(demande);
        const QFileInfo fichier(win::cheminLinux(demande.FichierPDF));
        if (!fichier.isFile()) continue;
        descripteur.AjouteFichierArchive(e.fichier, double(TailleKo(fichier.size())), fichier.lastModified());
    }
}

QString FichierMotsDePasseArchive()
{
    return win::racineMachine() + QStringLiteral("/secrets/archives.ini");
}

bool EnregistreMotDePasseArchive(const QString& motDePasse)
{
    const QString chemin = FichierMotsDePasseArchive();
    const QFileInfo info(chemin);
    // The folder is this user's alone, and so is the file.
    if (!QDir().mkpath(info.absolutePath())) return false;
    QFile::setPermissions(info.absolutePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    {
        QSettings reglages(chemin, QSettings::IniFormat);
        if (motDePasse.isEmpty()) reglages.remove(cleSociete());
        else reglages.setValue(cleSociete(), motDePasse);
        reglages.sync();
        if (reglages.status() != QSettings::NoError) return false;
    }
    QFile::setPermissions(chemin, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

QString MotDePasseArchive()
{
    const QString chemin = FichierMotsDePasseArchive();
    if (QFileInfo::exists(chemin)) {
        const QSettings reglages(chemin, QSettings::IniFormat);
        const QString valeur = reglages.value(cleSociete()).toString().trimmed();
        if (!valeur.isEmpty()) return valeur;
    }
    return reprendMotDePasseBase();
}

} // namespace session
