/*
 * Moves old rows of the fax journal into text files, and loads such a file back into the table
 * Archive. ArchiveJournalFax reads the rows, writes them to a temporary file, gives that file its
 * final name and only then deletes the rows, so an interrupted run leaves them in the journal, in
 * a named file or in both. RestaureArchiveFax goes the other way: LitArchiveFax parses the whole
 * content in memory before the table is touched. Both directions follow the field order of Champs
 * and need the fax database of etatFax() to be open.
 */
#include "fax/archive.h"

#include "core/etat.h"
#include "core/modbase.h"
#include "core/valeurs.h"
#include "fax/fax.h"
#include "platform/codepage/codepage.h"
#include "platform/dao/transaction.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "platform/win/chemins.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace fax {

namespace {
    const QString TableArchive = QStringLiteral("Archive");
    // The fields in file order with their kind and, for texts, their size.
    enum class Sorte { Compteur, Texte, Date, Nombre };
    struct Champ
    {
        const char* nom;
        Sorte sorte;
        int taille;
    };
    // The position in this array is the position of the value in a line, for writing and for
    // reading. Changing the order or inserting a field would make existing archive files load into
    // the wrong columns.
    constexpr Champ Champs[ValeursParLigneArchive] = { { "IdFax", Sorte::Compteur, 0 },
        { "NumFax", Sorte::Texte, 30 }, { "DateHeureCreat", Sorte::Date, 0 },
        { "DateHeureEnv", Sorte::Date, 0 }, { "Concepteur", Sorte::Texte, 30 }, { "Debit", Sorte::Nombre, 0 },
        { "Resultat", Sorte::Texte, 50 }, { "Page", Sorte::Nombre, 0 }, { "Tentative", Sorte::Nombre, 0 },
        { "Duree", Sorte::Nombre, 0 }, { "IdTiers", Sorte::Texte, 8 }, { "NomTiers", Sorte::Texte, 30 },
        { "TitreFax", Sorte::Texte, 50 } };

    QString messageErreur(const vb::Erreur& e)
    {
        return QStringLiteral("!#") + e.description();
    }

    // Gives the written file the first free "Arch<n>.Arc" name, atomically and never over an
    // existing file; the name given, or empty (errno set) on failure.
    QString nommeSansRemplacer(const QString& ecrit)
    {
        const QByteArray source = QFile::encodeName(ecrit);
        for (int n = 0; n < 100000; ++n) {
            const QString nom = QDir(DossierArchiveFax()).filePath(QStringLiteral("Arch%1.Arc").arg(n));
            const QByteArray cible = QFile::encodeName(nom);
            // The test for an existing file and the rename are one step here. If two workstations
            // try Arch5.Arc together, one gets it and the other receives EEXIST and goes on to
            // Arch6.Arc.
            if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, cible.constData(), RENAME_NOREPLACE) == 0)
                return nom;
            if (errno == EEXIST) continue;
            // Another error, such as a denied access, would come back with the next number too, so
            // the search ends and errno is left for the caller's message.
            if (errno != EINVAL && errno != ENOSYS) return {};
            // A file system without that rename: a hard link cannot replace either.
            if (::link(source.constData(), cible.constData()) == 0) {
                ::unlink(source.constData());
                return nom;
            }
            if (errno != EEXIST) return {};
        }
        // Every number was taken; errno is set again because the caller builds its message from
        // it.
        errno = EEXIST;
        return {};
    }
} // namespace

QString ClauseEnvoyesAvant(int jours)
{
    // The day number may fall to zero or below, and DateSerial carries it into the earlier months:
    // 30 days before 10 March 2023 is day -20 of March, which is 8 February 2023.
    const vb::Variant aujourdhui = vb::Variant(vb::Date());
    const vb::Variant limite = core::DateSiecle(vb::Variant(
        vb::DateSerial(vb::Year(aujourdhui), vb::Month(aujourdhui), vb::Day(aujourdhui) - jours)));
    // Date literals between # are read month first whatever the regional settings, hence the fixed
    // order and zero padding. The comparison is strict, so rows sent on the limit day stay, as do
    // rows whose DateHeureEnv is null, since null meets no comparison.
    return QStringLiteral("DateHeureEnv < #%1/%2/%3#")
        .arg(vb::Month(limite), 2, 10, QLatin1Char('0'))
        .arg(vb::Day(limite), 2, 10, QLatin1Char('0'))
        .arg(vb::Year(limite), 4, 10, QLatin1Char('0'));
}

QString DossierArchiveFax()
{
    // The folder name is appended directly, so RepDonnees must already end with a separator.
    return win::cheminLinux(core::programme().RepDonnees + QStringLiteral("Archive"));
}

QString ProchainFichierArchiveFax()
{
    // The name is free only at the moment of the test and is not reserved. The archive run
    // therefore does not rely on it and picks its name in nommeSansRemplacer.
    const QDir dossier(DossierArchiveFax());
    for (int n = 0;; ++n) {
        const QString nom = dossier.filePath(QStringLiteral("Arch%1.Arc").arg(n));
        // exists() follows links and is false for one whose target is gone, so the link itself is
        // tested too; its name is taken all the same.
        if (!QFileInfo(nom).exists() && !QFileInfo(nom).isSymLink()) return nom;
    }
}

QString LigneArchiveFax(const QStringList& valeurs)
{
    QStringList propres;
    propres.reserve(valeurs.size());
    for (QString v : valeurs) {
        // The format has no escaping: a separator inside a value would shift the values after it.
        v.replace(QLatin1Char(';'), QLatin1Char(','));
        // A CR LF inside a value becomes two spaces. These replacements are not undone on reading,
        // so a restored text shows the comma and the spaces.
        v.replace(QLatin1Char('\r'), QLatin1Char(' '));
        v.replace(QLatin1Char('\n'), QLatin1Char(' '));
        propres << v;
    }
    return propres.join(QLatin1Char(';'));
}

ResultatArchiveFax ArchiveJournalFax(int jours, const EtapeArchiveFax& etape)
{
    const auto passe = [&](const char* nom) {
        if (etape) etape(QString::fromLatin1(nom));
    };
    ResultatArchiveFax r;
    dao::Database& base = etatFax().BaseFax;
    if (base.isNothing()) {
        r.erreur = QStringLiteral("!#La base des télécopies n'est pas ouverte.");
        return r;
    }
    // Built once and used for both the reading and the deletion: a run that passes midnight would
    // otherwise delete a day more than it wrote.
    const QString clause = ClauseEnvoyesAvant(jours);
    QByteArray texte;
    try {
        dao::Recordset rs = base.OpenRecordset(
            QStringLiteral("Select * from Journal where ") + clause, dao::dbOpenSnapshot);
        // The fields looked up once by name: each follows the current row.
        QList<dao::Field> champs;
        QList<int> types;
        for (const Champ& c : Champs) {
            champs << rs(QString::fromLatin1(c.nom));
            types << champs.last().Type();
        }
        QStringList valeurs;
        for (; !rs.Eof(); rs.MoveNext()) {
            valeurs.clear();
            for (qsizetype i = 0; i < champs.size(); ++i) {
                vb::Variant v = champs.at(i).Value();
                // A null is first replaced by the default for its field type; what is still null
                // or empty after that is written as an empty value, so the line keeps its 13
                // positions.
                if (v.isNull()) v = core::ValeurPourNull(types.at(i));
                valeurs << (vb::IsNull(v) || vb::IsEmpty(v) ? QString() : vb::CStr(v));
            }
            texte += codepage::toCp1252(LigneArchiveFax(valeurs));
            texte += "\r\n";
            ++r.lignes;
        }
        rs.Close();
    } catch (const vb::Erreur& e) {
        r.erreur = messageErreur(e);
        return r;
    }
    // Having nothing to archive is a success: no folder or file is created, and r.fichier stays
    // empty.
    if (r.lignes == 0) {
        r.ok = true;
        return r;
    }
    // Ends the file with an empty line, which LitArchiveFax drops again.
    texte += "\r\n";
    passe("lu");
    if (!QDir().mkpath(DossierArchiveFax())) {
        r.erreur = QStringLiteral("!#Le dossier des archives ne peut pas être créé.");
        return r;
    }
    // Written aside, then named with the first free number without ever replacing a file: two
    // workstations archiving at once get two files.
    QTemporaryFile sortie(DossierArchiveFax() + QStringLiteral("/~ArchXXXXXX.tmp"));
    // The tests stop at the first failure. The fsync asks for the data to be on disk before the
    // rows are deleted, since the file is then their only copy.
    const bool ecrit = sortie.open() && sortie.write(texte) == texte.size() && sortie.flush()
        && ::fsync(sortie.handle()) == 0;
    if (ecrit) passe("ecrit");
    const QString fichier = ecrit ? nommeSansRemplacer(sortie.fileName()) : QString();
    if (fichier.isEmpty()) {
        // A failure of the writing is described by the file object; if it reports none, the naming
        // failed and errno holds the reason.
        r.erreur = QStringLiteral("!#L'archive n'a pas pu être écrite :@")
            + (sortie.error() != QFileDevice::NoError ? sortie.errorString()
                                                      : QString::fromLocal8Bit(std::strerror(errno)));
        return r;
    }
    // Automatic removal stays on until the file has its final name, so that the failures above
    // leave no temporary file behind.
    sortie.setAutoRemove(false);
    passe("nomme");
    // Only the rows now held by a whole file leave the journal.
    try {
        dao::Transaction transaction(dao::DBEngine().Workspaces(0));
        base.Execute(QStringLiteral("Delete from Journal where ") + clause);
        passe("supprime");
        transaction.valide();
    } catch (const vb::Erreur& e) {
        // The rows stay in the journal when the deletion fails, so the file is removed; otherwise
        // the next run would archive the same rows a second time.
        QFile::remove(fichier);
        r.erreur = messageErreur(e);
        return r;
    }
    passe("valide");
    r.ok = true;
    r.fichier = fichier;
    return r;
}

LectureArchiveFax LitArchiveFax(const QByteArray& contenu)
{
    LectureArchiveFax r;
    if (contenu.size() > TailleMaxArchive) {
        r.erreur = QStringLiteral("!#Ce fichier archive est trop volumineux (plus de 10 Mo).");
        return r;
    }
    // One row gives "row CR LF CR LF", which splits into the row, a lone CR and an empty piece;
    // the two removals below leave just the row.
    QList<QByteArray> lignes = contenu.split('\n');
    // The final line break ends the file; a last line without one is kept.
    if (!lignes.isEmpty() && lignes.last().isEmpty()) lignes.removeLast();
    // The empty line the archive run writes last.
    if (!lignes.isEmpty() && (lignes.last() == "\r" || lignes.last().isEmpty())) lignes.removeLast();
    if (lignes.size() > LignesMaxArchive) {
        r.erreur
            = QStringLiteral("!#Ce fichier archive a trop de lignes (plus de %L1).").arg(LignesMaxArchive);
        return r;
    }
    r.lignes.reserve(lignes.size());
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        QByteArray ligne = lignes.at(i);
        if (ligne.endsWith('\r')) ligne.chop(1);
        // Each field takes the text up to the next ";", the last one the whole rest; a short line
        // leaves its last fields unset, as the restore skips empty values.
        QStringList valeurs = codepage::fromCp1252(ligne).split(QLatin1Char(';'));
        // With 15 pieces, the last three are joined again with their ";" to form the 13th value.
        if (valeurs.size() > ValeursParLigneArchive) {
            const QString reste = valeurs.mid(ValeursParLigneArchive - 1).join(QLatin1Char(';'));
            valeurs.resize(ValeursParLigneArchive - 1);
            valeurs << reste;
        }
        while (valeurs.size() < ValeursParLigneArchive)
            valeurs << QString();
        // Cut after decoding, so the size counts characters, and a longer text is shortened to its
        // field size instead of making the insertion fail.
        for (int c = 0; c < ValeursParLigneArchive; ++c)
            if (Champs[c].sorte == Sorte::Texte) valeurs[c] = valeurs[c].left(Champs[c].taille);
        r.lignes << valeurs;
    }
    r.ok = true;
    return r;
}

QString FichierArchiveTape(const QString& saisie)
{
    const QString texte = saisie.trimmed();
    if (texte.isEmpty()) return {};
    // A relative name is under "Archive\"; a full path, wherever it leads, is the user's choice.
    const bool complet = (texte.size() >= 2 && texte.at(1) == QLatin1Char(':'))
        || texte.startsWith(QLatin1Char('\\')) || texte.startsWith(QLatin1Char('/'));
    const QString chemin = complet
        ? win::cheminLinux(texte)
        : QDir(DossierArchiveFax()).filePath(QString(texte).replace(QLatin1Char('\\'), QLatin1Char('/')));
    const QFileInfo info(chemin);
    // A folder is not accepted: isFile() is false for it, as for a missing path.
    return info.isFile() ? info.absoluteFilePath() : QString();
}

bool RestaureArchiveFax(const QString& fichier, QString& erreur, int* lignes)
{
    QFile entree(fichier);
    if (!entree.open(QIODevice::ReadOnly)) {
        erreur = QStringLiteral("!#Le fichier archive ne peut pas être lu :@") + entree.errorString();
        return false;
    }
    if (entree.size() > TailleMaxArchive) {
        erreur = QStringLiteral("!#Ce fichier archive est trop volumineux (plus de 10 Mo).");
        return false;
    }
    // One byte more than the limit is requested, so that a file that grew after the size test is
    // still seen as too big and refused by LitArchiveFax.
    const LectureArchiveFax lu = LitArchiveFax(entree.read(TailleMaxArchive + 1));
    entree.close();
    if (!lu.ok) {
        erreur = lu.erreur;
        return false;
    }
    dao::Database& base = etatFax().BaseFax;
    if (base.isNothing()) {
        erreur = QStringLiteral("!#La base des télécopies n'est pas ouverte.");
        return false;
    }
    try {
        // The emptying and the refilling share one transaction, so an error on any row does not
        // leave the table empty or half filled.
        dao::Transaction transaction(dao::DBEngine().Workspaces(0));
        base.Execute(QStringLiteral("Delete from Archive"));
        dao::Recordset rs = base.OpenRecordset(TableArchive, dao::dbOpenTable);
        rs.setLockEdits(false);
        for (const QStringList& valeurs : lu.lignes) {
            rs.AddNew();
            // IdFax is a counter of Archive: the restored rows are numbered again.
            for (int c = 1; c < ValeursParLigneArchive; ++c) {
                const QString& v = valeurs.at(c);
                // A blank value is not assigned, so the field keeps what AddNew gave it.
                if (v.trimmed().isEmpty()) continue;
                const QString nom = QString::fromLatin1(Champs[c].nom);
                switch (Champs[c].sorte) {
                case Sorte::Texte:
                    rs(nom) = vb::Variant(v);
                    break;
                case Sorte::Date: {
                    const vb::Variant d = core::DateSiecle(vb::Variant(v.trimmed()));
                    // A text that yields no date leaves the field unset and the rest of the row is
                    // still restored.
                    if (!vb::IsEmpty(d) && !vb::IsNull(d)) rs(nom) = d;
                    break;
                }
                // Handles the numbers, as the counter at index 0 is outside the loop. Values are
                // held to the 16-bit integer range, so 40000 is stored as 32767 and does not
                // overflow the field.
                default:
                    rs(nom) = vb::Variant(
                        static_cast<int>(std::clamp(core::ValNum(vb::Variant(v)), -32768.0, 32767.0)));
                    break;
                }
            }
            rs.Update();
        }
        rs.Close();
        transaction.valide();
    } catch (const vb::Erreur& e) {
        erreur = messageErreur(e);
        return false;
    }
    // Set only after the commit; on a refusal the caller's variable keeps its earlier value.
    if (lignes) *lignes = static_cast<int>(lu.lignes.size());
    return true;
}

} // namespace fax
