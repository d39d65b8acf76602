/*
 * Prints a fixed list of legal editions as PDF files into an archive folder, and keeps the
 * password those files are given. ArchiveEditionsLegales reads the password once, builds a request
 * for each edition, passes it to the service in force, then looks on disk for the file before
 * telling the descriptor. The password is sought in the company's SysArchiveE row, then in the
 * user's settings file; reading it can therefore also write, since a value found only in the file
 * is moved into the row.
 */
#include "session/editionslegales.h"
#include "core/processus.h"

#include "core/divers.h"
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
            // A number or date equal to 0 counts as no start. A value that CDbl cannot convert
            // raises an error, which leaves vide false, and the value is returned unchanged.
            try {
                vide = vb::CDbl(debut) == 0;
            } catch (const vb::Erreur&) {
            }
        }
        return vide ? vb::Variant(vb::DateSerial(1990, 1, 1)) : debut;
    }

    // The company's key in the per-user settings of earlier versions.
    QString cleSociete()
    {
        // The data folder and company code are put in capitals, so a difference of case still
        // finds the same entry. Hexadecimal leaves only letters and digits, because a slash or
        // backslash in the folder would split the settings key into groups. For example, "A|B"
        // gives "417c42".
        const QString identite = core::programme().RepDonnees.toUpper() + u'|' + core::dossier().CodeDossier.toUpper();
        return QStringLiteral("Archives/") + QString::fromLatin1(identite.toUtf8().toHex());
    }

    // The password as SysArchiveE keeps it, unscrambled; "" with no table or no row.
    QString motDePasseBase()
    {
        dao::Database& db = core::base().DbDossier;
        // Testing the field first lets a company without the table or the column answer "" without
        // running the query.
        if (db.isNothing() || !core::ChampExiste(db, QStringLiteral("SysArchiveE"), QStringLiteral("Passwd")))
            return {};
        try {
            dao::Recordset rs
                = db.OpenRecordset(QStringLiteral("SELECT Passwd FROM SysArchiveE"), dao::dbOpenSnapshot);
            if (rs.Eof()) return {};
            return DecrypteTexte(vb::CStr(core::ValeurNonNulle(rs, QStringLiteral("Passwd")))).trimmed();
        } catch (const vb::Erreur&) {
            return {};
        }
    }

    // Earlier versions kept the password in a file of each workstation's user: read once, then
    // moved into the company's row and removed from that file.
    QString motDePasseUtilisateur()
    {
        const QString chemin = FichierMotsDePasseArchive();
        if (!QFileInfo::exists(chemin)) return {};
        const QSettings reglages(chemin, QSettings::IniFormat);
        return reglages.value(cleSociete()).toString().trimmed();
    }

    void oublieMotDePasseUtilisateur()
    {
        const QString chemin = FichierMotsDePasseArchive();
        // Leaves before a QSettings object is made on a file that does not exist.
        if (!QFileInfo::exists(chemin)) return;
        QSettings reglages(chemin, QSettings::IniFormat);
        if (!reglages.contains(cleSociete())) return;
        reglages.remove(cleSociete());
        reglages.sync();
    }

} // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. The third value is the period input that takes the end date: 3 for the general ledger, 1
// for the others.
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
    // The criteria live on this function's stack, so the window has to be modal: it must have
    // finished with them before the function returns.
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

// 2048 bytes give 2, 2049 give 3, 1 gives 1 and 0 gives 0.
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
    // The folder stays in Windows form for the request; only the disk check further down converts
    // it with cheminLinux.
    if (!rep.endsWith(u'\\')) rep += u'\\';
    const QString motDePasse = MotDePasseArchive();
    for (const EditionLegale& e : EditionsLegales()) {
        // frmEditBal2 has no text of its own, so no new status is sent for it.
        if (!e.statut.isEmpty()) core::AfficheStatut(e.statut);
        DemandeEditionArchive demande;
        demande.edition = e;
        demande.debut = debutArchive(debut);
        demande.fin = fin;
        demande.FichierPDF = rep + e.fichier;
        demande.motDePasse = motDePasse;
        servicesEditionsArchive().ImprimeEditionArchive(demande);
        const QFileInfo fichier(win::cheminLinux(demande.FichierPDF));
        // The print service returns no result, so the file's presence is what decides whether the
        // edition is recorded. A missing one is passed over and the next edition is still printed.
        if (!fichier.isFile()) continue;
        descripteur.AjouteFichierArchive(e.fichier, double(TailleKo(fichier.size())), fichier.lastModified());
    }
}

QString FichierMotsDePasseArchive()
{
    return win::racineMachine() + QStringLiteral("/secrets/archives.ini");
}

void CreeTableEnteteArchive()
{
    if (!core::TableExiste(QStringLiteral("SysArchiveE")))
        core::base().DbDossier.Execute(
            QStringLiteral("CREATE TABLE SysArchiveE (Chemin TEXT(255), Dossier TEXT(20), Passwd TEXT(20))"),
            dao::dbFailOnError);
}

void PrepareEnteteArchive()
{
    CreeTableEnteteArchive();
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(
        QStringLiteral("SELECT * FROM SysArchiveE"), dao::dbOpenDynaset);
    // An existing row is kept with its values. The empty one is added because
    // EnregistreMotDePasseArchive calls Edit, which needs a current record.
    if (!rs.Eof()) return;
    rs.AddNew();
    rs.Update();
}

bool EnregistreMotDePasseArchive(const QString& motDePasse)
{
    try {
        PrepareEnteteArchive();
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT * FROM SysArchiveE"), dao::dbOpenDynaset);
        rs.Edit();
        const QString brouille = CrypteTexte(motDePasse.trimmed());
        // An empty scrambled text is stored as Null, which is how the password is cleared.
        rs(QStringLiteral("Passwd"))
            .setValue(brouille.isEmpty() ? vb::Variant(vb::Null) : vb::Variant(brouille));
        rs.Update();
        rs.Close();
    } catch (const vb::Erreur&) {
        return false;
    }
    // Reached only once the row is written. After a failure the user's copy stays in its file, so
    // the password is not lost.
    oublieMotDePasseUtilisateur();
    return true;
}

QString MotDePasseArchive()
{
    // The company's row wins: when it holds a password, this user's entry is removed without being
    // compared with it.
    const QString commun = motDePasseBase();
    if (!commun.isEmpty()) {
        oublieMotDePasseUtilisateur();
        return commun;
    }
    const QString ancien = motDePasseUtilisateur();
    // The result of the save is not needed here: the password is returned either way, and after a
    // failed save it is still in the user's file, so the next read tries the move again.
    if (!ancien.isEmpty()) EnregistreMotDePasseArchive(ancien);
    return ancien;
}

} // namespace session
