/*
 * Writes files into zip archives with libzip, lists and extracts archives, and gives the French
 * texts for result codes and skip reasons. A write takes a mark beside the target, clears old
 * leftovers, builds "<archive>.tmp" and renames it over the target, so a failed write leaves the
 * earlier archive as it was. Listing and extraction both go through ouvreEtVerifie, which checks
 * names, links and declared sizes of the entries before the first byte is extracted. The names it
 * collects stand in entry order, and extraction uses a name's position as the entry's index in the
 * archive.
 */
#include "company/archivezip.h"

#include "platform/win/chemins.h"
#include "platform/win/renommage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <zip.h>

namespace company {

namespace {

    // Closes an archive left open on an early return, dropping what was not committed.
    struct Archive
    {
        zip_t* z = nullptr;
        // zip_discard frees the handle without writing anything. A handle that zip_close has freed
        // must therefore be set to null first, while one whose zip_close failed is still open and
        // is released here.
        ~Archive()
        {
            if (z) zip_discard(z);
        }
    };

    const QString kProvisoire = QStringLiteral(".tmp");
    const QString kMarque = QStringLiteral(".tmp.encours");

    // The temporary archive of `cible` (Linux), and the files the zip library writes beside it
    // ("<temporary>.XXXXXX") before it renames one over it.
    void retireRestesArchive(const QString& cible)
    {
        const QFileInfo info(cible);
        QDir dossier = info.absoluteDir();
        const QString provisoire = info.fileName() + kProvisoire;
        // For "X.zip" the patterns are "X.zip.tmp" and "X.zip.tmp.*". The second also matches
        // "X.zip.tmp.encours", the mark held by the caller during this cleaning, so that name is
        // left out of the removal.
        for (const QString& nom : dossier.entryList({ provisoire, provisoire + QStringLiteral(".*") },
                 QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
            if (nom != info.fileName() + kMarque) dossier.remove(nom);
    }

    // An entry name that stays inside the folder it is extracted into: relative, without "..",
    // without a drive, written with "/" or "\".
    bool nomSur(const QString& nom)
    {
        if (nom.isEmpty() || nom.startsWith(u'/') || nom.startsWith(u'\\')) return false;
        // A second character ":" is read as a drive, so "C:notes.txt" is refused although it has
        // no leading separator.
        if (nom.size() >= 2 && nom.at(1) == u':') return false;
        // Splitting after turning "\" into "/" catches both spellings: "a\..\b" gives "a", "..",
        // "b" and is refused, while "a..b" is a single part and passes. Empty parts are dropped,
        // so a folder entry such as "docs/" passes too.
        const QStringList parties = QString(nom).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
        if (parties.isEmpty()) return false;
        for (const QString& p : parties)
            if (p == QLatin1String("..") || p == QLatin1String(".")) return false;
        // A NUL inside the name would cut it short wherever it is handed on as a C string.
        return !nom.contains(QChar(0));
    }

    bool estLien(zip_t* z, zip_uint64_t i)
    {
        zip_uint8_t systeme = 0;
        zip_uint32_t attributs = 0;
        if (zip_file_get_external_attributes(z, i, 0, &systeme, &attributs) != 0) return false;
        // Entries made on Unix keep their file mode in the upper 16 bits of the external
        // attributes. A link with mode 0120777 gives 0xA1FF there, and masking with S_IFMT leaves
        // 0xA000, which is S_IFLNK. For another system these bits are not read as a mode.
        return systeme == ZIP_OPSYS_UNIX && ((attributs >> 16) & S_IFMT) == S_IFLNK;
    }

    ResultatZip resultatRefus(const QString& nom)
    {
        return { ZipNomRefuse, QStringLiteral("!#L'archive contient un nom de fichier refusé : ") + nom };
    }

    // Adds the final full stop itself, so `raison` is passed without one.
    ResultatZip refusTaille(const QString& raison)
    {
        return { ZipFichierCorrompu, QStringLiteral("!#L'archive est refusée : ") + raison + u'.' };
    }

    // Deflate cannot make more than about 1032 bytes of one; stored data is its own size.
    bool tailleCredible(const zip_stat_t& st)
    {
        // Without both sizes nothing can be compared, so the entry is refused rather than
        // believed.
        if (!(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE)) return false;
        if (!(st.valid & ZIP_STAT_COMP_METHOD)) return true;
        if (st.comp_method == ZIP_CM_STORE) return st.size == st.comp_size;
        // 1000 compressed bytes may announce at most 1000 * 1032 + 1024 = 1,033,024 bytes. The
        // added 1024 leaves some slack for very small entries.
        if (st.comp_method == ZIP_CM_DEFLATE) return st.size <= st.comp_size * 1032 + 1024;
        // No ratio is applied to other methods; their sizes still count towards the total limit in
        // ouvreEtVerifie.
        return true;
    }

    // Opens for reading and checks every entry; `noms` gets the names.
    ResultatZip ouvreEtVerifie(const QString& archive, Archive& a, QStringList& noms)
    {
        const QString chemin = win::cheminLinux(archive);
        if (!QFileInfo(chemin).isFile()) return { ZipFichierIntrouvable, {} };
        int erreur = 0;
        // ZIP_CHECKCONS makes libzip run stricter consistency checks while opening, so an archive
        // whose records disagree fails here and is reported as corrupt, not as a read error.
        a.z = zip_open(QFile::encodeName(chemin).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &erreur);
        if (!a.z)
            return { erreur == ZIP_ER_READ || erreur == ZIP_ER_OPEN ? ZipErreurLecture : ZipFichierCorrompu,
                {} };
        const zip_int64_t n = zip_get_num_entries(a.z, 0);
        // Tested before the loop, so that a huge entry count costs neither time nor memory.
        // Exactly 10000 entries are still accepted.
        if (n > kEntreesMaxArchive)
            return refusTaille(QStringLiteral("elle contient %1 fichiers, au-delà de %2").arg(n).arg(kEntreesMaxArchive));
        QSet<QString> vus;
        qint64 total = 0;
        for (zip_int64_t i = 0; i < n; ++i) {
            // With ZIP_FL_ENC_GUESS libzip returns the name as UTF-8, converting it when it was
            // stored in another encoding. A null name becomes an empty string, which nomSur
            // refuses.
            const char* brut = zip_get_name(a.z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
            const QString nom = brut ? QString::fromUtf8(brut) : QString();
            if (!nomSur(nom) || estLien(a.z, static_cast<zip_uint64_t>(i))) return resultatRefus(nom);
            // Two names that differ only by case are one file where the company is read.
            const QString cle = QString(nom).replace(u'\\', u'/').toLower();
            // The key also unifies the separators: "Data\A.txt" and "data/a.TXT" both become
            // "data/a.txt", and the second one is refused. Otherwise one would overwrite the other
            // on a disk that ignores case.
            if (vus.contains(cle))
                return { ZipNomRefuse,
                    QStringLiteral("!#L'archive contient deux fois le fichier %1 (noms qui ne diffèrent que par la casse).")
                        .arg(nom) };
            vus.insert(cle);
            zip_stat_t st;
            if (zip_stat_index(a.z, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !tailleCredible(st))
                return refusTaille(QStringLiteral("le fichier %1 annonce une taille que ses données ne peuvent pas contenir")
                        .arg(nom));
            // Compared with what is left of the limit instead of adding first, because a declared
            // size near the 64-bit maximum would overflow the sum. With 15 GiB counted out of 16,
            // an entry of 2 GiB exceeds the 1 GiB left. `total` stays within the limit, so the
            // difference is not negative.
            if (st.size > static_cast<zip_uint64_t>(kTailleMaxArchive - total))
                return refusTaille(QStringLiteral("ses fichiers dépassent ensemble la limite de %1 Go")
                        .arg(kTailleMaxArchive >> 30));
            total += static_cast<qint64>(st.size);
            // One name is added per entry, in index order, and ExtraitArchiveZip relies on that
            // position. The list is not cleared here, and after a refusal it holds the names
            // accepted so far.
            noms.append(nom);
        }
        return {};
    }

    // Why libzip could not give an entry's data.
    int raisonLecture(int erreur)
    {
        switch (erreur) {
        case ZIP_ER_CRC:
            return IgnoreMauvaisCrc;
        case ZIP_ER_NOPASSWD:
        case ZIP_ER_WRONGPASSWD:
        case ZIP_ER_ENCRNOTSUPP:
            return IgnoreMotDePasse;
        case ZIP_ER_COMPNOTSUPP:
            return IgnoreMethodeInconnue;
        default:
            return IgnoreCorrompu;
        }
    }

    // The entry's data, never past the size it declares: a stream that gives more or less than
    // announced is refused. -1 when whole, else the reason it was not.
    int copieEntree(zip_t* z, zip_uint64_t i, const QString& cible)
    {
        zip_stat_t st;
        if (zip_stat_index(z, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return IgnoreCorrompu;
        // Reading is given no password, so an encrypted entry is reported as such before its
        // target file is touched.
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) return IgnoreMotDePasse;
        if ((st.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(st.comp_method, 0))
            return IgnoreMethodeInconnue;
        // The entry is opened before the target: if libzip cannot open it, an existing file of
        // that name has not been truncated yet.
        zip_file_t* f = zip_fopen_index(z, i, 0);
        if (!f) return raisonLecture(zip_error_code_zip(zip_get_error(z)));
        QFile sortie(cible);
        if (!sortie.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            zip_fclose(f);
            return IgnoreOuverture;
        }
        char tampon[1 << 16];
        zip_uint64_t reste = st.size;
        int raison = -1;
        for (;;) {
            // Reading goes on until zip_fread returns 0 instead of stopping once the declared size
            // is reached, because libzip compares the CRC at the end of the data and reports a
            // mismatch as a failed read.
            const zip_int64_t lu = zip_fread(f, tampon, sizeof tampon);
            if (lu < 0) {
                raison = raisonLecture(zip_error_code_zip(zip_file_get_error(f)));
                break;
            }
            // Tested before the write, so the block that goes too far is not stored. If 100 bytes
            // were announced and 120 arrive, the copy stops with IgnoreCorrompu. It also keeps the
            // subtraction below from wrapping round.
            if (static_cast<zip_uint64_t>(lu) > reste) raison = IgnoreCorrompu;
            if (raison >= 0 || lu == 0) break;
            reste -= static_cast<zip_uint64_t>(lu);
            if (sortie.write(tampon, lu) != lu) {
                raison = IgnoreOuverture;
                break;
            }
        }
        zip_fclose(f);
        // A remainder means the stream ended early. The flush pushes out what QFile still buffers,
        // so that a late write failure is seen here and not lost in the destructor.
        if (raison < 0 && (reste != 0 || !sortie.flush())) raison = IgnoreCorrompu;
        return raison;
    }

} // namespace

ResultatZip EcritArchiveZip(const QString& dossier, const QStringList& fichiers, const QString& archive,
    const ProgressionZip& progression, const FichierIgnoreZip& ignore)
{
    const QString source = win::cheminLinux(dossier);
    QList<FichierZip> liste;
    for (const QString& nom : fichiers) liste.append({ QDir(source).filePath(nom), nom });
    // The empty password means that the entries are not encrypted. The names in `fichiers` serve
    // unchanged as entry names.
    return EcritArchiveZipChiffree(liste, archive, QString(), progression, ignore);
}

ResultatZip EcritArchiveZipChiffree(const QList<FichierZip>& fichiers, const QString& archive,
    const QString& motDePasse, const ProgressionZip& progression, const FichierIgnoreZip& ignore)
{
    const QString cible = win::cheminLinux(archive);
    const QString provisoire = cible + kProvisoire;
    // Whatever an earlier writer of this archive killed on the way left goes; another one still
    // writing it is waited for.
    const std::optional<win::MarqueTravail> marque = win::MarqueTravail::prend(cible + kMarque, true);
    if (!marque) return { ZipCreationImpossible, {} };
    // Done only once the mark is held; without it, these files could belong to a writer still at
    // work.
    retireRestesArchive(cible);
    int erreur = 0;
    // Declared after `marque`, therefore destroyed before it: on an early return the archive is
    // discarded while the mark is still held.
    Archive a;
    a.z = zip_open(QFile::encodeName(provisoire).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erreur);
    if (!a.z) return { ZipCreationImpossible, {} };
    const QByteArray secret = motDePasse.toUtf8();
    QStringList noms;
    for (const FichierZip& f : fichiers) {
        noms.append(f.nom);
        // A file gone or that cannot be read is told, and the archive is not made.
        if (QFile lecture(f.chemin); !QFileInfo(f.chemin).isFile() || !lecture.open(QIODevice::ReadOnly)) {
            // A path that exists but is not a regular file, or cannot be opened, gives
            // IgnoreOuverture; one that does not exist gives IgnoreIntrouvable.
            if (ignore) ignore(f.nom, QFileInfo::exists(f.chemin) ? IgnoreOuverture : IgnoreIntrouvable);
            return { ZipErreurLecture, {} };
        }
        // This only records the path, from offset 0 to the end of the file. The data is read
        // during zip_close, so the source files must stay in place until then.
        zip_source_t* s = zip_source_file(a.z, QFile::encodeName(f.chemin).constData(), 0, -1);
        if (!s) return { ZipErreurLecture, f.nom };
        const zip_int64_t i = zip_file_add(a.z, f.nom.toUtf8().constData(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (i < 0) {
            // zip_file_add takes over the source only when it succeeds; after a failure it still
            // belongs to this function.
            zip_source_free(s);
            return { ZipErreurEcriture, f.nom };
        }
        if (!secret.isEmpty()
            && zip_file_set_encryption(a.z, static_cast<zip_uint64_t>(i), ZIP_EM_AES_256, secret.constData()) != 0)
            return { ZipErreurEcriture, f.nom };
    }
    // The callback is a C function pointer, so its lambda cannot capture and gets this structure
    // through `etat`. It must live until zip_close has returned, since the progress calls come
    // from there.
    struct Suivi
    {
        const ProgressionZip* p;
        const QStringList* fichiers;
    } suivi { &progression, &noms };
    if (progression) {
        // 0.01 asks for a call about once per percent. The callback returns nothing to libzip, so
        // a false from `progression` does not stop the writing.
        zip_register_progress_callback_with_state(
            a.z, 0.01,
            [](zip_t*, double part, void* etat) {
                auto* s = static_cast<Suivi*>(etat);
                const int n = static_cast<int>(s->fichiers->size());
                // The name shown is estimated from the share done: with 4 files, 0.5 gives index
                // 2, and 1.0 gives 4, which is brought back to 3. With no files the index stays 0
                // and an empty name is passed.
                const int i = qBound(0, static_cast<int>(part * n), qMax(0, n - 1));
                (*s->p)(n ? s->fichiers->at(i) : QString(), static_cast<int>(part * 100 + 0.5));
            },
            nullptr, &suivi);
    }
    // Compression, encryption and writing happen in this call, so a full disk or a source that has
    // become unreadable shows up here and not in the loop above.
    if (zip_close(a.z) != 0) {
        zip_error_t* e = zip_get_error(a.z);
        const int systeme = zip_error_code_system(e);
        // The system code is an errno value only when the error type says so. A quota reached or a
        // file size limit counts as a full disk, like ENOSPC.
        const bool plein = zip_error_system_type(e) == ZIP_ET_SYS
            && (systeme == ENOSPC || systeme == EFBIG || systeme == EDQUOT);
        const int code = plein ? ZipDisquePlein
            : zip_error_code_zip(e) == ZIP_ER_READ ? ZipErreurLecture
                                                   : ZipErreurEcriture;
        QFile::remove(provisoire);
        return { code, {} };
    }
    // A successful zip_close has freed the handle; left in place, the destructor would discard it
    // a second time.
    a.z = nullptr;
    // One step: an earlier archive of that name stays whole until the new one replaces it (a link
    // of that name is replaced, never followed).
    if (!win::renomme(provisoire, cible)) {
        QFile::remove(provisoire);
        return { ZipCreationImpossible, {} };
    }
    return {};
}

ResultatZip ListeArchiveZip(const QString& archive, QStringList& noms)
{
    Archive a;
    return ouvreEtVerifie(archive, a, noms);
}

ResultatZip ExtraitArchiveZip(const QString& archive, const QString& dossier,
    const ProgressionZip& progression, const FichierIgnoreZip& ignore)
{
    Archive a;
    QStringList noms;
    // `noms` is empty on entry, so position i in it is entry i of the archive.
    if (ResultatZip r = ouvreEtVerifie(archive, a, noms); !r.ok()) return r;
    const QString racine = win::cheminLinux(dossier);
    if (!QDir().mkpath(racine)) return { ZipErreurEcriture, {} };
    qint64 total = 0;
    for (int i = 0; i < noms.size(); ++i) {
        zip_stat_t st;
        if (zip_stat_index(a.z, static_cast<zip_uint64_t>(i), 0, &st) == 0) total += static_cast<qint64>(st.size);
    }
    // The root folder is created before this because QStorageInfo needs an existing path to find
    // the volume. The sum ignores space that replaced files would free: 3 GiB to extract with 2
    // GiB available is refused before a file is written.
    const QStorageInfo disque(racine);
    if (disque.isValid() && disque.bytesAvailable() >= 0 && total > disque.bytesAvailable())
        return { ZipDisquePlein, {} };
    for (int i = 0; i < noms.size(); ++i) {
        const QString nom = QString(noms.at(i)).replace(u'\\', u'/');
        // Asked before the entry is handled, so 4 entries report 0, 25, 50 and 75. Stopping leaves
        // the files already extracted in place.
        if (progression && !progression(nom, noms.size() ? i * 100 / noms.size() : 100))
            return { ZipInterrompu, {} };
        const QString cible = QDir(racine).filePath(nom);
        if (nom.endsWith(u'/')) {
            if (!QDir().mkpath(cible)) return { ZipErreurEcriture, nom };
            continue;
        }
        // An archive may hold "a/b.txt" without an entry for "a/", so the parent folders are made
        // for the file itself.
        if (!QDir().mkpath(QFileInfo(cible).absolutePath())) return { ZipErreurEcriture, nom };
        if (const int raison = copieEntree(a.z, static_cast<zip_uint64_t>(i), cible); raison >= 0) {
            // The first entry that fails ends the extraction, so `ignore` is told of one file at
            // most.
            if (ignore) ignore(nom, raison);
            return { ZipFichiersNonDecompresses, {} };
        }
    }
    return {};
}

QString TexteFichierIgnore(const QString& fichier, int raison)
{
    const QString f = u'\'' + fichier + u'\'';
    switch (raison) {
    case IgnoreIntrouvable:
        return QStringLiteral("Fichier non trouvé: ") + f;
    case IgnoreMethodeInconnue:
        return QStringLiteral("Fichier non traité: ") + f + QStringLiteral(", méthode de compression inconnue.");
    case IgnoreMauvaisCrc:
        return QStringLiteral("Fichier non traité: ") + f + QStringLiteral(", posséde un mauvais CRC.");
    case IgnoreAJour:
        return QStringLiteral("Le Fichier ") + f + QStringLiteral(" est déjà à jour.");
    case IgnoreOuverture:
        return QStringLiteral("Impossible d'ouvrir le fichier ") + f + QStringLiteral(". Fichier non traité.");
    case IgnoreMotDePasse:
        return QStringLiteral("Mot de passe invalide ou manquant pour le fichier encrypté ") + f
            + QStringLiteral(". Fichier non traité.");
    case IgnoreCorrompu:
        return QStringLiteral("Fichier ") + f + QStringLiteral(" corrompu.");
    default:
        return {};
    }
}

int RetireRestesArchives(const QString& dossier)
{
    const QDir d(win::cheminLinux(dossier));
    // A set, because one archive can leave several files: "X.zip.tmp", "X.zip.tmp.encours" and
    // "X.zip.tmp.Ab12" all reduce to "X.zip", which is cleaned and counted once.
    QSet<QString> archives;
    // Archives, and the whole archive a set of volumes is cut from.
    for (const QString& nom : d.entryList(
             { QStringLiteral("*.zip") + kProvisoire + u'*', QStringLiteral("*.vol") + kProvisoire + u'*' },
             QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
        archives.insert(nom.left(nom.lastIndexOf(kProvisoire)));
    int n = 0;
    for (const QString& archive : std::as_const(archives)) {
        const QString cible = d.filePath(archive);
        // False means not waiting, unlike the writer: an archive whose mark is held elsewhere is
        // skipped and not counted.
        const std::optional<win::MarqueTravail> marque = win::MarqueTravail::prend(cible + kMarque, false);
        if (!marque) continue;
        retireRestesArchive(cible);
        ++n;
    }
    return n;
}

QString TexteErreurZip(int code)
{
    switch (code) {
    case 0:
        return {};
    case ZipFichiersNonDecompresses:
        return QStringLiteral("!#Certains fichiers n'ont pu être décompressés");
    case ZipFichierIntrouvable:
    case ZipFichierCorrompu:
        return QStringLiteral("!#Fichier introuvable ou corrompu");
    case ZipDisquePlein:
        return QStringLiteral("Le disque est plein");
    case ZipInterrompu:
        return QStringLiteral("!#Procédure interrompue par l'utilisateur");
    case ZipErreurLecture:
        return QStringLiteral("!#Erreur de lecture");
    case ZipErreurEcriture:
        return QStringLiteral("!#Erreur d'écriture");
    case ZipCreationImpossible:
        return QStringLiteral("!#Impossible de créer le fichier de sauvegarde sur cette unité");
    case ZipMauvaisDisque:
        return QStringLiteral("!#Le disque inséré n'est pas le bon");
    case 430:
        return QStringLiteral("!#Opértation illegale(multidisk bad call)");
    // ZipNomRefuse also ends here and shows only its number; the cause is in ResultatZip::message.
    default:
        return QStringLiteral("!#Erreur: ") + QString::number(code);
    }
}

} // namespace company
