/*
 * Gives each journey its own data folder, program folder and computers under a temporary folder,
 * and starts the program there. The costly starting states are made once and then copied: a
 * prepared folder is looked for, looked for again under a file lock, built under a temporary name
 * beside its final place and renamed. SetUp copies the prepared installation and installs "poste1"
 * over it; demarre may then offer the prepared company, which replaces both before the program
 * runs. The path helpers and environnementDans share one folder layout per computer (machine,
 * session, media), so they must change together.
 */
#include "tests/parcours/parcours.h"

#include "tests/parcours/gestes.h"
#include "tests/support/fichiers.h"
#include "tests/support/processus.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace parcours {

namespace {

    // Held while a journey prepares what the others copy: the others wait in the system until it
    // lets go (or ends, whatever way).
    class Verrou
    {
    public:
        // O_CREAT lets whichever journey comes first make the lock file. O_CLOEXEC matters because
        // programs are launched while the lock is held: a child that inherited the descriptor
        // would keep the lock after this object closed its own.
        explicit Verrou(const QString& fichier)
            : m_fd(::open(QFile::encodeName(fichier).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
        {
            if (m_fd >= 0) ::flock(m_fd, LOCK_EX);
        }
        ~Verrou()
        {
            // Closing the only descriptor of this open file releases the flock, so no explicit
            // unlock is needed.
            if (m_fd >= 0) ::close(m_fd);
        }
        // A copy would close the same descriptor a second time and let the lock go while the other
        // object still counts on it.
        Verrou(const Verrou&) = delete;
        Verrou& operator=(const Verrou&) = delete;

    private:
        int m_fd;
    };

    // A copy of the folder `source` as `cible`, which must not exist yet.
    bool copieDossier(const QString& source, const QString& cible)
    {
        // mkpath also succeeds on an existing folder; it is QFile::copy below, which never
        // overwrites, that makes the copy fail when a file is already there.
        if (!QDir().mkpath(cible)) return false;
        const QDir s(source);
        QDirIterator it(source, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo f = it.nextFileInfo();
            // The path below `source` is kept: with source /a/donnees and cible /b, the file
            // /a/donnees/SOC01/Vurezo.mdb goes to /b/SOC01/Vurezo.mdb.
            const QString copie = cible + QLatin1Char('/') + s.relativeFilePath(f.filePath());
            // The first failure stops the copy and leaves what was already copied; clearing it is
            // up to the caller.
            if (f.isDir() ? !QDir().mkpath(copie) : !QFile::copy(f.filePath(), copie)) return false;
        }
        return true;
    }

    // What a rebuilt program, installation or journey changes: their files' sizes and dates.
    void ajouteFichier(QCryptographicHash& h, const QFileInfo& f)
    {
        // The contents are not read: path, size and modification time in milliseconds are enough
        // to give a rebuilt file another digest.
        h.addData(QFile::encodeName(f.absoluteFilePath()));
        h.addData(QByteArray::number(f.size()));
        h.addData(QByteArray::number(f.lastModified().toMSecsSinceEpoch()));
    }

    // Renames the finished folder into its place, where the others find it whole.
    bool metEnPlace(QTemporaryDir& travail, const QString& dossier)
    {
        // `travail` was made beside `dossier`, on the same file system, so the rename is a single
        // step and nobody can see a half-filled folder. On failure automatic removal stays on, and
        // the work folder goes with its object.
        if (::rename(QFile::encodeName(travail.path()).constData(), QFile::encodeName(dossier).constData()) != 0)
            return false;
        // The folder now lives under its final name, so the temporary path is no longer this
        // object's to remove.
        travail.setAutoRemove(false);
        return true;
    }

} // namespace

// The order counts: m_impression must exist before any installation, because environnementDans
// puts its path into CUPS_SERVER, and m_programme and m_donnees must be set before installe uses
// them. A failed ASSERT leaves SetUp at once, and the journey's body is then not run.
void Parcours::SetUp()
{
    QDir().mkpath(QStringLiteral(VZ_PARCOURS_TEMP));
    m_temp = std::make_unique<QTemporaryDir>(QStringLiteral(VZ_PARCOURS_TEMP "/XXXXXX"));
    ASSERT_TRUE(m_temp->isValid());
    // A local socket's path is short: the print server lives in the system's temporary folder.
    m_impression = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vzimp-XXXXXX"));
    ASSERT_TRUE(m_impression->isValid());
    m_programme = m_temp->filePath(QStringLiteral("programme"));
    m_donnees = m_temp->filePath(QStringLiteral("donnees"));
    // The data folder the installation prepared once, copied; then the computer's own part.
    const QString installation = installationPreparee();
    ASSERT_FALSE(installation.isEmpty());
    ASSERT_TRUE(copieDossier(installation + QStringLiteral("/donnees"), m_donnees));
    ASSERT_TRUE(installe(QStringLiteral("poste1")));
}

// Names the folder by a digest of the installer, this test program, the files lying beside the
// program and today's date. A change in one of them leads to a new folder, so stale preparations
// are not reused and need no explicit invalidation.
QString Parcours::dossierPrepare() const
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const QString& f : { QStringLiteral(VZ_INSTALLE), QCoreApplication::applicationFilePath() })
        ajouteFichier(h, QFileInfo(f));
    // Sorting by name gives each process the same order, hence the same key; files in subfolders
    // do not count.
    for (const QFileInfo& f : QDir(QFileInfo(QStringLiteral(VZ_PROGRAMME)).absolutePath()).entryInfoList(QDir::Files, QDir::Name))
        ajouteFichier(h, f);
    // A company is created in the year of its day.
    h.addData(QDate::currentDate().toString(Qt::ISODate).toLatin1());
    const QString racine = QStringLiteral(VZ_PARCOURS_TEMP "/prepare");
    // Sixteen hexadecimal digits keep the first 64 bits of the digest, which keeps the paths
    // short.
    const QString cle = QString::fromLatin1(h.result().toHex().left(16));
    if (!QFileInfo::exists(racine + QLatin1Char('/') + cle)) {
        // What an earlier build prepared, left a while ago, goes.
        const QDateTime avant = QDateTime::currentDateTime().addSecs(-3 * 3600);
        // Runs only while the current key has no folder yet. A folder's date moves when an entry
        // is added or renamed in it: at 14:00 one last changed at 10:30 goes, while one changed at
        // 11:30 stays, since journeys of another build may still be copying from it.
        for (const QFileInfo& f : QDir(racine).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (f.fileName() != cle && f.lastModified() < avant) QDir(f.filePath()).removeRecursively();
    }
    // The folder must exist before a Verrou can create its file in it; several journeys may do
    // this at once without harm.
    QDir().mkpath(racine + QLatin1Char('/') + cle);
    return racine + QLatin1Char('/') + cle;
}

// The first look needs no lock, because the folder only appears by a rename once it is complete.
// Only its "donnees" is copied by the callers; the computer and the program folder are there
// because the installation needs them.
QString Parcours::installationPreparee()
{
    const QString racine = dossierPrepare();
    const QString dossier = racine + QStringLiteral("/installation");
    if (QFileInfo::exists(dossier)) return dossier;
    const Verrou verrou(racine + QStringLiteral("/verrou"));
    // Another journey may have finished the work while this one waited for the lock.
    if (QFileInfo::exists(dossier)) return dossier;
    // Declared after the lock, so an unfinished folder is removed before the lock is released.
    QTemporaryDir travail(racine + QStringLiteral("/installation-XXXXXX"));
    if (!travail.isValid()
        || !installeDans(travail.filePath(QStringLiteral("poste1")), travail.filePath(QStringLiteral("programme")),
            travail.filePath(QStringLiteral("donnees")))
        || !metEnPlace(travail, dossier)) {
        ADD_FAILURE() << "installation préparée : " << dossier.toStdString();
        return {};
    }
    return dossier;
}

QString Parcours::societePreparee()
{
    const QString racine = dossierPrepare();
    const QString dossier = racine + QStringLiteral("/societe");
    if (QFileInfo::exists(dossier)) return dossier;
    // This must come before the lock below: installationPreparee may lock the same file through a
    // descriptor of its own, and flock would then make this process wait for itself forever.
    const QString installation = installationPreparee();
    if (installation.isEmpty()) return {};
    const Verrou verrou(racine + QStringLiteral("/verrou"));
    if (QFileInfo::exists(dossier)) return dossier;
    QTemporaryDir travail(racine + QStringLiteral("/societe-XXXXXX"));
    // The conditions run left to right: prepareSociete works on the data just copied, and the
    // rename happens only if all before it succeeded.
    if (!travail.isValid() || !copieDossier(installation + QStringLiteral("/donnees"), travail.filePath(QStringLiteral("donnees")))
        || !prepareSociete(travail.path()) || !metEnPlace(travail, dossier)) {
        ADD_FAILURE() << "société préparée : " << dossier.toStdString();
        return {};
    }
    return dossier;
}

// Installs a computer on the data in `dossier`, then names the workstation, creates the company
// and quits through the program itself. What remains on success is "donnees" and "poste1".
bool Parcours::prepareSociete(const QString& dossier)
{
    SCOPED_TRACE("la société préparée pour les parcours, créée au clavier");
    const QString programme = dossier + QStringLiteral("/programme");
    const QString donnees = dossier + QStringLiteral("/donnees");
    const QString ordinateur = dossier + QStringLiteral("/poste1");
    if (!installeDans(ordinateur, programme, donnees)) return false;
    {
        QString chemin = vztest::dossierWindows(donnees);
        chemin.chop(1);
        // Built directly and not by demarre, so no prepared company is offered to it: making that
        // company must not ask for it. The enclosing block destroys the Poste before the data are
        // checked and the program folder is removed.
        Poste poste(programme + QStringLiteral("/vurezo"), { QStringLiteral("/CH:") + chemin }, environnementDans(ordinateur));
        identifie(poste, QStringLiteral("POSTE1"));
        // A fatal assertion inside identifie or creeDossier only leaves that function, so the
        // failure has to be looked for here before going on.
        if (HasFatalFailure() || !poste.attends(QStringLiteral("frmChoixSoc"))) return false;
        creeDossier(poste);
        if (HasFatalFailure()) return false;
        quitte(poste);
        if (HasFailure()) return false;
    }
    // Quitted cleanly, the workstation no longer counts as running: a copy must not carry its name.
    QFile logutil(donnees + QStringLiteral("/LOGUTIL.DAT"));
    if (logutil.open(QIODevice::ReadOnly)) {
        QByteArray noms = logutil.readAll();
        // Spaces and NUL bytes count as blank: a file made only of them passes, while "POSTE1"
        // followed by padding leaves "POSTE1" and is refused.
        noms.removeIf([](char c) { return c == ' ' || c == '\0'; });
        if (!noms.isEmpty()) {
            ADD_FAILURE() << "LOGUTIL.DAT garde un poste après l'arrêt : " << noms.toStdString();
            return false;
        }
    }
    // The journeys have their own program folder, which their installation names again.
    return QDir(programme).removeRecursively();
}

bool Parcours::prendSocietePreparee()
{
    const QString societe = societePreparee();
    if (societe.isEmpty()) return false;
    const QString ordinateur = m_temp->filePath(QStringLiteral("poste1"));
    // The old folders go first because copieDossier does not overwrite files. The program must not
    // be running on them yet, which Poste ensures by dropping the offer once it creates its
    // process.
    if (!QDir(m_donnees).removeRecursively() || !QDir(ordinateur).removeRecursively()
        || !copieDossier(societe + QStringLiteral("/donnees"), m_donnees)
        || !copieDossier(societe + QStringLiteral("/poste1"), ordinateur)) {
        ADD_FAILURE() << "copie de la société préparée " << societe.toStdString();
        return false;
    }
    // The computer names this journey's program folder again.
    return installe(QStringLiteral("poste1"));
}

QString Parcours::racineOrdinateur(const QString& ordinateur) const
{
    return m_temp->filePath(ordinateur) + QStringLiteral("/machine");
}

QString Parcours::documents(const QString& ordinateur) const
{
    return racineOrdinateur(ordinateur) + QStringLiteral("/C/Users/utilisateur/Documents");
}

// Sorting by name is also sorting by moment, as the names carry it. A missing folder gives an
// empty list.
QStringList Parcours::sauvegardesDesDocuments(const QString& ordinateur) const
{
    const QDir dossier(documents(ordinateur) + QStringLiteral("/Sauvegardes Vurezo"));
    QStringList r;
    for (const QString& nom : dossier.entryList({ QStringLiteral("*.zip") }, QDir::Files, QDir::Name))
        r << dossier.filePath(nom);
    return r;
}

QString Parcours::supports(const QString& ordinateur) const
{
    return m_temp->filePath(ordinateur) + QStringLiteral("/media");
}

QStringList Parcours::environnement(const QString& ordinateur) const
{
    return environnementDans(m_temp->filePath(ordinateur));
}

// Creates the folders it names as well as returning the variables, so they exist before an
// installation or a start uses them; repeated calls are harmless.
QStringList Parcours::environnementDans(const QString& racine) const
{
    QDir().mkpath(racine + QStringLiteral("/session"));
    // The user's home and documents, and their removable media, are the computer's own, never
    // those of whoever runs the tests.
    const QString maison = racine + QStringLiteral("/machine/C/Users/utilisateur");
    QDir().mkpath(maison + QStringLiteral("/Documents"));
    QDir().mkpath(racine + QStringLiteral("/media"));
    // The computer's printers are the queues of the journey's own print server (none until a
    // journey starts it), never the machine's.
    return { QStringLiteral("VZ_MACHINE=") + racine + QStringLiteral("/machine"),
        QStringLiteral("VZ_SESSION=") + racine + QStringLiteral("/session"),
        QStringLiteral("QT_QPA_PLATFORM=offscreen"), QStringLiteral("VZ_PILOTE=1"),
        QStringLiteral("CUPS_SERVER=") + dossierImpression() + QStringLiteral("/cups.sock"),
        QStringLiteral("HOME=") + maison,
        QStringLiteral("XDG_CONFIG_HOME=") + maison + QStringLiteral("/.config"),
        QStringLiteral("VZ_SUPPORTS=") + racine + QStringLiteral("/media") };
}

QString Parcours::dossierImpression() const
{
    return m_impression->path();
}

// Each computer of a journey gets its own folder but the same program and data folders, so that
// several workstations work on the same data.
bool Parcours::installe(const QString& ordinateur)
{
    return installeDans(m_temp->filePath(ordinateur), m_programme, m_donnees);
}

bool Parcours::installeDans(const QString& racine, const QString& programme, const QString& donnees)
{
    vztest::OptionsOutil options;
    options.environnement = environnementDans(racine);
    const vztest::ResultatOutil r = vztest::lanceOutil(
        QStringLiteral(VZ_INSTALLE), { QStringLiteral("--programme"), programme, donnees }, options);
    // EXPECT records the tool's output without stopping, and the returned value lets the caller
    // give up.
    EXPECT_EQ(r.statut, 0) << "installation : " << r.sortie.toStdString() << r.erreur.toStdString();
    return r.statut == 0;
}

std::unique_ptr<Poste> Parcours::demarre(
    const QString& ordinateur, const QStringList& environnementEnPlus, const QStringList& argumentsEnPlus)
{
    // As ./run: the data folder through drive Z:, without its last "\".
    QString dossier = vztest::dossierWindows(m_donnees);
    dossier.chop(1);
    // Poste only stores these values; its process is created on first use, which leaves time to
    // accept the offer made below.
    auto poste = std::make_unique<Poste>(m_programme + QStringLiteral("/vurezo"),
        argumentsEnPlus + QStringList { QStringLiteral("/CH:") + dossier }, environnement(ordinateur) + environnementEnPlus);
    // Taking the offer deletes the data folder and "poste1", so it is made only while no
    // workstation has been started. A first start on another computer also ends the chance, since
    // m_demarre is then set.
    if (!m_demarre && ordinateur == QLatin1String("poste1"))
        poste->offreDossierPrepare([this] { return prendSocietePreparee(); });
    m_demarre = true;
    return poste;
}

QStringList Parcours::lignes(const QString& base, const QString& sql) const
{
    const vztest::ResultatOutil r
        = vztest::lanceOutil(QStringLiteral(VZ_JETSQL), { m_donnees + QLatin1Char('/') + base, sql });
    EXPECT_EQ(r.statut, 0) << sql.toStdString() << " : " << r.erreur.toStdString();
    QStringList l = r.sortie.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The first line holds the column names. Empty lines were skipped by the split, so the final
    // line break adds no row.
    if (!l.isEmpty()) l.removeFirst();
    return l;
}

QPair<QDate, QDate> Parcours::exerciceCourant(const QString& base) const
{
    const QStringList l
        = lignes(base, QStringLiteral("SELECT Format(DatDebN, 'yyyy-mm-dd'), Format(DatFinN, 'yyyy-mm-dd') FROM DefSte"));
    const QStringList dates = l.value(0).split(u'\t');
    const QPair<QDate, QDate> exercice { QDate::fromString(dates.value(0), Qt::ISODate), QDate::fromString(dates.value(1), Qt::ISODate) };
    // A missing row or cell yields an invalid date, which fails here; the pair is returned all the
    // same.
    EXPECT_TRUE(exercice.first.isValid() && exercice.second > exercice.first) << l.join(u'\n').toStdString();
    return exercice;
}

void Parcours::photographie(Poste& poste, const QString& fenetre, const QString& nom)
{
    // Only when asked: a run of the tests leaves the pictures kept with the notes as they are.
    if (qEnvironmentVariableIsEmpty("VZ_IMAGES")) return;
    QDir().mkpath(QStringLiteral(VZ_IMAGES));
    EXPECT_TRUE(poste.capture(fenetre, QStringLiteral(VZ_IMAGES "/") + nom + QStringLiteral(".png")));
}

} // namespace parcours
