/*
 * Turns an export into an e-mail: it packs files into a zip archive, keeps the recipients typed or
 * resolved, and hands a message with its attachments to the mail program. PiecesJointes is the
 * common step that turns a path or a pattern into file names, for the archive as for the message.
 * The recipient functions share one state: ChoixDestinataires fills the table from the address
 * book, and AnalyseDestinataires sorts a typed text against that table. Paths stay in workstation
 * form between functions and are converted with win::cheminLinux before the disk is touched.
 */
#include "exchange/envoi.h"

#include "core/msgboite.h"
#include "core/processus.h"
#include "core/servicesecran.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "print/carnetadresses.h"
#include "print/courriel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <zip.h>

namespace exchange {

namespace {

    const QString kTitreMail = QStringLiteral("Génération automatique du Mail");

    // The archives this process wrote: the only files an archive may replace.
    struct ArchivesFaites
    {
        QSet<QString> chemins;
    };

    qsizetype finDossier(const QString& chemin)
    {
        // Gives -1 when there is no separator, so left(f + 1) is an empty folder and mid(f + 1)
        // the whole text.
        return std::max(chemin.lastIndexOf(u'\\'), chemin.lastIndexOf(u'/'));
    }

    // The items of a recipients text before each ";", untrimmed (the last one needs no ";").
    QStringList elementsBruts(QString texte)
    {
        // "a;b" becomes "a;b;", which splits into "a", "b" and an empty tail; the tail is then
        // removed.
        if (!texte.endsWith(u';')) texte += u';';
        QStringList r = texte.split(u';');
        r.removeLast();
        return r;
    }

    // The name the address book gives for an item: the third party's name, or the address typed.
    QString nomResolu(const QString& element, const QList<print::AdresseCarnet>& carnet)
    {
        const QString e = element.trimmed();
        // An item with an "@" is taken as an address and not looked up; otherwise the first entry
        // whose name or account matches wins, whatever the case.
        if (!e.contains(u'@'))
            for (const print::AdresseCarnet& a : carnet)
                if (a.nom.compare(e, Qt::CaseInsensitive) == 0
                    || a.compte.compare(e, Qt::CaseInsensitive) == 0)
                    return a.nom.isEmpty() ? a.compte : a.nom;
        return e.left(print::LongueurAdresseCarnet);
    }

} // namespace

EtatDestinataires& destinataires()
{
    return core::processus().etat<EtatDestinataires>();
}

QString NomArchive(const QString& fichiers)
{
    const qsizetype f = finDossier(fichiers);
    const QString dossier = fichiers.left(f + 1);
    const QString nom = fichiers.mid(f + 1);
    if (nom.isEmpty() || nom.contains(u'*') || nom.contains(u'?')) return dossier + QStringLiteral("ecr.zip");
    const qsizetype point = nom.indexOf(u'.');
    return dossier + (point < 0 ? nom : nom.left(point)) + QStringLiteral(".zip");
}

bool CompresseFichiers(const QString& fichiers, QString& zip)
{
    core::SablierEcran sablier;
    zip = NomArchive(fichiers);
    const QString cible = QFileInfo(win::cheminLinux(zip)).absoluteFilePath();
    auto echec = [] {
        core::MsgBoite(QStringLiteral("!#Les données n'ont pu être compressées. L'envoi est annulé."),
            QStringLiteral("Erreur"));
        return false;
    };
    QSet<QString>& faites = core::processus().etat<ArchivesFaites>().chemins;
    // Checked before anything is removed: a file of this name that the process did not write is
    // left untouched and the call fails.
    if (QFileInfo::exists(cible) && !faites.contains(cible)) return echec();
    // Listed before the old archive is removed, so an empty selection leaves that archive in
    // place.
    const QStringList pieces = PiecesJointes(fichiers);
    if (pieces.isEmpty()) return echec();
    QFile::remove(cible);
    int erreur = 0;
    zip_t* archive = zip_open(QFile::encodeName(cible).constData(), ZIP_CREATE | ZIP_EXCL, &erreur);
    if (!archive) return echec();
    bool ok = true;
    for (const QString& p : pieces) {
        const QString local = win::cheminLinux(p);
        // The list was made while the old archive still existed, and a pattern such as "*.zip" can
        // include it; the archive must not be added to itself.
        if (QFileInfo(local).absoluteFilePath() == cible) continue;
        zip_source_t* source = zip_source_file(archive, QFile::encodeName(local).constData(), 0, -1);
        if (!source) {
            ok = false;
            break;
        }
        // The file's own name only: no folder entry, no stored path.
        if (zip_file_add(archive, QFileInfo(local).fileName().toUtf8().constData(), source,
                ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8)
            < 0) {
            // libzip takes the source over only when the add succeeds; after a failure it is still
            // ours to free.
            zip_source_free(source);
            ok = false;
            break;
        }
    }
    if (!ok) {
        zip_discard(archive);
        QFile::remove(cible);
        return echec();
    }
    // libzip reads the files and writes the archive here, so an unreadable file or a full disk
    // shows up at this point; after a failed close the handle still has to be discarded.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        QFile::remove(cible);
        return echec();
    }
    faites.insert(cible);
    return true;
}

void RAZDestinataires()
{
    destinataires() = EtatDestinataires {};
}

void AnalyseDestinataires(const QString& texte)
{
    EtatDestinataires& e = destinataires();
    if (texte.isEmpty()) {
        RAZDestinataires();
        return;
    }
    QString noms, adresses, autres;
    // The last entry is the spare and is not compared; after RAZDestinataires this is 0 and every
    // item goes to the others.
    const qsizetype resolus = e.TableDestinataires.size() - 1;
    for (const QString& element : elementsBruts(texte)) {
        bool trouve = false;
        for (qsizetype i = 0; i < resolus; ++i) {
            const Destinataire& d = e.TableDestinataires.at(i);
            if (d.Nom == element) {
                adresses += d.Adresse + u';';
                noms += d.Nom + u';';
                trouve = true;
                break;
            }
        }
        if (!trouve) autres += element + u';';
    }
    e.NomsDestinataires = noms;
    e.AdressesDestinataires = adresses;
    e.AutresDestinataires = autres;
}

void ChoixDestinataires(const QString& texte)
{
    EtatDestinataires& e = destinataires();
    QList<print::AdresseCarnet> carnet;
    // The book is read before the state is touched: if that fails, the recipients stay as they
    // were.
    try {
        carnet = print::CarnetAdresses();
    } catch (const vb::Erreur& err) {
        core::MsgBoite(print::MessageErreurCarnet(err.description(), err.numero()), kTitreMail);
        return;
    }
    // A copy taken before the addresses are cleared; the empty items this join can produce are
    // skipped below.
    const QString aResoudre = e.AdressesDestinataires + u';' + texte;
    e.AdressesDestinataires.clear();
    QList<Destinataire> table;
    for (const QString& brut : aResoudre.split(u';')) {
        const QString element = brut.trimmed();
        if (element.isEmpty()) continue;
        const std::optional<QString> adresse = print::ResoutDestinataire(element, carnet);
        if (!adresse) continue; // unknown to the book: dropped
        Destinataire d;
        d.Index = int(table.size());
        // Starting from empty names, "Alpha" gets Debut 0 and Fin 5, and "Beta" after it gets 6
        // and 10.
        d.Debut = int(e.NomsDestinataires.size());
        d.Nom = nomResolu(element, carnet);
        d.Adresse = *adresse;
        e.NomsDestinataires += d.Nom + u';';
        d.Fin = int(e.NomsDestinataires.size()) - 1;
        e.AdressesDestinataires += d.Adresse + u';';
        table << d;
    }
    // AnalyseDestinataires leaves out the last entry, so without this spare the last recipient
    // would never match.
    table << Destinataire {};
    e.TableDestinataires = table;
    if (e.NomsDestinataires.endsWith(u';')) e.NomsDestinataires.chop(1);
}

QStringList PiecesJointes(const QString& pieces)
{
    const QString local = win::cheminLinux(pieces);
    const QFileInfo info(local);
    if (info.isFile()) return { pieces };
    const qsizetype f = finDossier(pieces);
    const QString dossier = pieces.left(f + 1);
    const QString motif = pieces.mid(f + 1);
    if (motif.isEmpty()) return {};
    QStringList r;
    const QDir d(win::cheminLinux(dossier.isEmpty() ? QStringLiteral(".") : dossier));
    // QDir matches without regard to case here, so "ECR*.DAT" also finds "ecr1.dat".
    for (const QString& nom : d.entryList({ motif }, QDir::Files, QDir::Name | QDir::IgnoreCase))
        r << dossier + nom;
    return r;
}

bool EnvoiMail(const QString& sujet, const QString& destinatairesTexte, const QString& pieces)
{
    if (pieces.trimmed().isEmpty()) return false;
    print::MessageMail m;
    m.sujet = sujet.left(print::LongueurSujetMail);
    m.corps = QStringLiteral(" \r\n");
    for (const QString& brut : destinatairesTexte.split(u';')) {
        const QString d = brut.trimmed();
        if (!d.isEmpty()) m.destinataires << d;
    }
    const QStringList fichiers = PiecesJointes(pieces);
    if (m.destinataires.isEmpty() || fichiers.isEmpty()) {
        core::MsgBoite(m.destinataires.isEmpty()
                ? QStringLiteral("i#Aucun destinataire n'a été trouvé, choisissez un destinataire.")
                : QStringLiteral("!#Le fichier à envoyer est introuvable."),
            kTitreMail);
        return false;
    }
    // The mail program reads the files later: copies kept in the user's private mail folder.
    print::PurgeMail();
    QTemporaryDir copie(QDir(print::DossierMail()).filePath(QStringLiteral("XXXXXX")));
    // The copies must outlive this function, so the object may not delete its folder when it goes;
    // the failure path below removes it by hand.
    copie.setAutoRemove(false);
    for (const QString& f : fichiers) {
        const QString source = win::cheminLinux(f);
        const QString cible = copie.isValid() ? copie.filePath(QFileInfo(source).fileName()) : QString();
        if (cible.isEmpty() || !QFile::copy(source, cible)) {
            copie.remove();
            core::MsgBoite(
                print::MessageErreurCarnet(QStringLiteral("Le fichier n'a pu être préparé pour l'envoi"), 0),
                kTitreMail);
            return false;
        }
        m.fichiers << cible;
    }
    return print::LanceMail(m, kTitreMail);
}

} // namespace exchange
