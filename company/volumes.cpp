/*
 * Cuts a finished zip archive into volumes and joins such volumes back into one plain archive.
 * Both directions start from the end record found by litFin, which places the central directory;
 * decoupeRepertoire then splits that directory into records whose disk number and header offset
 * are rewritten for the new layout. When cutting, everything passes through Ecrivain, which tracks
 * the current disk, the room left on it and a digest of the volume just written. When joining, the
 * volumes are appended in order to a temporary file, and the offsets are checked against the bytes
 * found there before the new directory is written.
 */
#include "company/volumes.h"

#include "platform/win/chemins.h"
#include "platform/win/fichiers.h"
#include "platform/win/machine.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <algorithm>
#include <optional>

namespace company {

namespace {

    // Record signatures as lit32 returns them, so the low byte is the first one in the file.
    constexpr quint32 kSignatureLocale = 0x04034b50;
    constexpr quint32 kSignatureCentrale = 0x02014b50;
    constexpr quint32 kSignatureFin = 0x06054b50;
    // The end, local and central sizes are the fixed parts only; names, extra fields and comments
    // follow them and are added from the lengths each record carries.
    constexpr qint64 kTailleFin = 22;
    constexpr qint64 kTailleLocale = 30;
    constexpr qint64 kTailleCentrale = 46;
    constexpr qint64 kBloc = 1 << 16;

    // Zip numbers are little-endian: the bytes 50 4B read as 0x4B50. The cast to quint8 keeps a
    // byte above 0x7F from being sign-extended. The caller guarantees that i + 1 lies inside the
    // array.
    quint32 lit16(const QByteArray& b, qint64 i)
    {
        return quint32(quint8(b.at(i))) | (quint32(quint8(b.at(i + 1))) << 8);
    }
    quint32 lit32(const QByteArray& b, qint64 i)
    {
        return lit16(b, i) | (lit16(b, i + 2) << 16);
    }
    // Overwrites bytes in place, so the array must already reach i + 1. Bits above the low 16 are
    // dropped.
    void ecrit16(QByteArray& b, qint64 i, quint32 v)
    {
        b[i] = char(v & 0xFF);
        b[i + 1] = char((v >> 8) & 0xFF);
    }
    void ecrit32(QByteArray& b, qint64 i, quint32 v)
    {
        ecrit16(b, i, v & 0xFFFF);
        ecrit16(b, i + 2, v >> 16);
    }

    ResultatZip refusJeu(const QString& raison)
    {
        return { ZipMauvaisDisque, QStringLiteral("!#Le jeu de disquettes est refusé : ") + raison + u'.' };
    }

    // The end record of an archive or of a set's last volume.
    struct Fin
    {
        qint64 position = 0; // in its file
        quint32 disque = 0; // the disk it is on: the last one
        quint32 disqueRepertoire = 0;
        quint32 entreesDisque = 0;
        quint32 entrees = 0;
        quint32 tailleRepertoire = 0;
        quint32 debutRepertoire = 0;
        QByteArray commentaire;
        // A field filled with ones is the zip64 marker: the real value lies in another record,
        // which this code does not read. Both callers test this before they rely on the disk
        // numbers and offsets.
        bool zip64() const
        {
            return disque == 0xFFFF || disqueRepertoire == 0xFFFF || entrees == 0xFFFF
                || tailleRepertoire == 0xFFFFFFFF || debutRepertoire == 0xFFFFFFFF;
        }
    };

    // The end record that closes the file exactly (its comment running to the last byte); false
    // when the file holds none: not the last volume of a set.
    bool litFin(QFile& f, Fin& fin)
    {
        const qint64 taille = f.size();
        if (taille < kTailleFin) return false;
        // The comment's length takes 16 bits, so the end record begins at most 22 + 65535 = 65557
        // bytes before the end of the file, and nothing earlier needs reading.
        const qint64 lu = qMin(taille, kTailleFin + 0xFFFF);
        if (!f.seek(taille - lu)) return false;
        const QByteArray queue = f.read(lu);
        if (queue.size() != lu) return false;
        // Goes backwards from the last place where a record without comment would fit. In a file
        // of 1000 bytes with no comment the first try, i = 978, succeeds.
        for (qint64 i = lu - kTailleFin; i >= 0; --i) {
            if (lit32(queue, i) != kSignatureFin) continue;
            const quint32 longueur = lit16(queue, i + 20);
            // The signature may also occur by chance in data or in a comment; only a record whose
            // comment ends exactly at the end of the file is accepted, and the search goes on
            // otherwise.
            if (i + kTailleFin + longueur != lu) continue;
            fin.position = taille - lu + i;
            fin.disque = lit16(queue, i + 4);
            fin.disqueRepertoire = lit16(queue, i + 6);
            fin.entreesDisque = lit16(queue, i + 8);
            fin.entrees = lit16(queue, i + 10);
            fin.tailleRepertoire = lit32(queue, i + 12);
            fin.debutRepertoire = lit32(queue, i + 16);
            fin.commentaire = queue.mid(i + kTailleFin, longueur);
            return true;
        }
        return false;
    }

    // The comment came from litFin, so its size fits the 16-bit length field. The size of the
    // result depends on the comment alone, which lets EcritVolumes measure the record before its
    // numbers are final.
    QByteArray enregistrementFin(const Fin& f)
    {
        QByteArray b(kTailleFin, '\0');
        ecrit32(b, 0, kSignatureFin);
        ecrit16(b, 4, f.disque);
        ecrit16(b, 6, f.disqueRepertoire);
        ecrit16(b, 8, f.entreesDisque);
        ecrit16(b, 10, f.entrees);
        ecrit32(b, 12, f.tailleRepertoire);
        ecrit32(b, 16, f.debutRepertoire);
        ecrit16(b, 20, quint32(f.commentaire.size()));
        return b + f.commentaire;
    }

    // The records of a central directory, each whole; false when one runs past the directory or
    // their count is not the one announced.
    bool decoupeRepertoire(const QByteArray& repertoire, quint32 attendues, QList<QByteArray>& enregistrements)
    {
        qint64 i = 0;
        while (i < repertoire.size()) {
            if (repertoire.size() - i < kTailleCentrale || lit32(repertoire, i) != kSignatureCentrale) return false;
            // The whole record is the fixed part plus name, extra field and comment: 46 + 8 + 0 +
            // 0 = 54 bytes for a name of 8 bytes alone.
            const qint64 longueur
                = kTailleCentrale + lit16(repertoire, i + 28) + lit16(repertoire, i + 30) + lit16(repertoire, i + 32);
            if (longueur > repertoire.size() - i) return false;
            // Tested before the append, so a directory holding more records than announced cannot
            // make the list grow past the announced count.
            if (quint32(enregistrements.size()) >= attendues) return false;
            enregistrements.append(repertoire.mid(i, longueur));
            i += longueur;
        }
        return quint32(enregistrements.size()) == attendues;
    }

    QString linux(const QString& unite, const QString& nom)
    {
        return QDir(win::cheminLinux(unite)).filePath(nom);
    }

    // A unit that answers with a total size of 0 counts as absent. `libre` is changed only on
    // success and is capped at kTailleMaxArchive.
    bool supportPresent(const QString& unite, qint64& libre)
    {
        std::uint64_t l = 0, t = 0;
        if (!win::GetDiskFreeSpaceEx(unite, l, t) || t == 0) return false;
        libre = static_cast<qint64>(qMin<std::uint64_t>(l, std::uint64_t(kTailleMaxArchive)));
        return true;
    }

    // A file that cannot be read gives an empty array, which never equals a SHA-256 digest of 32
    // bytes, so it is not taken for the volume just written.
    QByteArray empreinte(const QString& chemin)
    {
        QFile f(chemin);
        QCryptographicHash h(QCryptographicHash::Sha256);
        if (!f.open(QIODevice::ReadOnly) || !h.addData(&f)) return {};
        return h.result();
    }

    // Writes the volumes one medium after the other: whole records never cut, data cut where the
    // medium is full.
    class Ecrivain
    {
    public:
        Ecrivain(const QString& unite, const QString& nom, const DemandeVolume& demande)
            : m_unite(unite)
            , m_nom(nom)
            , m_demande(demande)
        {
        }

        int disque() const { return m_disque; }
        qint64 ecrit() const { return m_ecrit; }
        qint64 capacite() const { return m_capacite; }

        // The next volume: the medium asked for (the first is in the unit already), erased of an
        // earlier set, open for writing.
        ResultatZip ouvre()
        {
            // Closing first records the size and digest of the volume just written, which the loop
            // below compares with what is found on the unit.
            if (ResultatZip r = ferme(); !r.ok()) return r;
            ++m_disque;
            // Disk numbers take 16 bits and 0xFFFF is the zip64 marker, so 0xFFFE is the last
            // number usable.
            if (m_disque >= 0xFFFF) return { ZipDisquePlein, {} };
            qint64 libre = 0;
            for (;;) {
                // Disks count from 0 but the user is asked from 1: m_disque = 1 asks for volume 2.
                // Cancelling here is the way out of the loop when no suitable medium is at hand.
                if (m_disque > 0 && !m_demande(m_disque + 1)) return { ZipInterrompu, {} };
                if (!supportPresent(m_unite, libre)) {
                    // Nobody is asked for the first medium, so its absence ends the operation; for
                    // later ones the question is put again.
                    if (m_disque == 0) return { ZipCreationImpossible, {} };
                    continue;
                }
                // The medium of the volume just written, not swapped: asked for again.
                const QString chemin = linux(m_unite, m_nom);
                // The size is compared first, so the file is read through for its digest only when
                // the sizes agree. This must come before the erasing below, which would otherwise
                // destroy the volume just written.
                if (m_disque > 0 && QFileInfo(chemin).size() == m_taillePrecedente
                    && empreinte(chemin) == m_empreintePrecedente)
                    continue;
                break;
            }
            if (!EffaceJeuPrecedent(m_unite, m_nom)) return { ZipCreationImpossible, {} };
            // Measured again because erasing the earlier set may have freed room.
            supportPresent(m_unite, libre);
            m_capacite = libre;
            m_ecrit = 0;
            m_empreinte.reset();
            m_fichier.setFileName(linux(m_unite, m_nom));
            if (!m_fichier.open(QIODevice::WriteOnly | QIODevice::Truncate)) return { ZipCreationImpossible, {} };
            if (m_capacite <= 0) return { ZipDisquePlein, {} };
            return {};
        }

        // Does nothing when no volume is open, as on the first call of ouvre. The last volume
        // needs this call too, since a failed flush is reported only here.
        ResultatZip ferme()
        {
            if (!m_fichier.isOpen()) return {};
            const bool ok = m_fichier.flush();
            m_fichier.close();
            m_taillePrecedente = m_ecrit;
            m_empreintePrecedente = m_empreinte.result();
            return ok ? ResultatZip {} : ResultatZip { ZipErreurEcriture, {} };
        }

        // A record that no volume boundary may cut.
        ResultatZip entier(const QByteArray& octets)
        {
            // The record moves whole to the next volume and the room left stays unused: with 980
            // of 1000 bytes written, a record of 54 bytes opens a new volume. One larger than an
            // empty medium can never be placed, hence the second test.
            if (m_ecrit + octets.size() > m_capacite) {
                if (ResultatZip r = ouvre(); !r.ok()) return r;
                if (octets.size() > m_capacite) return { ZipDisquePlein, {} };
            }
            return ecris(octets.constData(), octets.size());
        }

        // Data that runs on from one volume into the next.
        ResultatZip coupable(QFile& source, qint64 debut, qint64 longueur)
        {
            if (!source.seek(debut)) return { ZipErreurLecture, {} };
            QByteArray tampon;
            while (longueur > 0) {
                // The next volume is opened only when bytes remain to be written, so data ending
                // exactly at the capacity does not ask for another medium.
                if (m_ecrit >= m_capacite)
                    if (ResultatZip r = ouvre(); !r.ok()) return r;
                // Bounded by what is left of the data, by the room on this volume and by the block
                // size, so a write never passes the capacity and memory use stays small.
                const qint64 n = std::min({ longueur, m_capacite - m_ecrit, kBloc });
                tampon = source.read(n);
                if (tampon.size() != n) return { ZipErreurLecture, {} };
                if (ResultatZip r = ecris(tampon.constData(), n); !r.ok()) return r;
                longueur -= n;
            }
            return {};
        }

    private:
        ResultatZip ecris(const char* octets, qint64 n)
        {
            if (m_fichier.write(octets, n) != n) return { ZipErreurEcriture, {} };
            // The digest follows the bytes as they are written, so the finished volume need not be
            // read back to know it.
            m_empreinte.addData(QByteArrayView(octets, n));
            m_ecrit += n;
            return {};
        }

        QString m_unite;
        QString m_nom;
        // Held by reference: the caller's function must outlive this object.
        const DemandeVolume& m_demande;
        // Starts at -1 so that the first call of ouvre makes it disk 0.
        int m_disque = -1;
        qint64 m_capacite = 0;
        qint64 m_ecrit = 0;
        QFile m_fichier;
        QCryptographicHash m_empreinte { QCryptographicHash::Sha256 };
        qint64 m_taillePrecedente = -1;
        QByteArray m_empreintePrecedente;
    };

    // Copies a whole file's bytes from `debut` onto the end of `sortie`.
    bool ajouteFichier(QFile& source, qint64 debut, QFile& sortie)
    {
        if (!source.seek(debut)) return false;
        while (!source.atEnd()) {
            const QByteArray bloc = source.read(kBloc);
            // An empty read before the end of the source is a failure; without this test the loop
            // would not end.
            if (bloc.isEmpty() || sortie.write(bloc) != bloc.size()) return false;
        }
        return true;
    }

} // namespace

bool EffaceJeuPrecedent(const QString& unite, const QString& nom)
{
    const QString dossier = win::cheminLinux(unite);
    const QString base = QFileInfo(nom).completeBaseName();
    bool ok = true;
    // Hidden and system files are not listed by default, so they are asked for explicitly. One
    // file that resists does not stop the others from being erased.
    for (const QFileInfo& f : QDir(dossier).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString n = f.fileName();
        bool partie = n.compare(nom, Qt::CaseInsensitive) == 0;
        // The split parts of the same archive: "<code>.z01" to "<code>.z99".
        if (!partie && n.size() == base.size() + 4 && n.startsWith(base + QStringLiteral(".z"), Qt::CaseInsensitive))
            partie = n.at(n.size() - 2).isDigit() && n.at(n.size() - 1).isDigit();
        if (partie && !QFile::remove(f.filePath())) ok = false;
    }
    return ok;
}

ResultatZip EcritVolumes(const QString& archive, const QString& unite, const QString& nom,
    const DemandeVolume& demande, int* volumes)
{
    QFile source(archive);
    if (!source.open(QIODevice::ReadOnly)) return { ZipErreurLecture, {} };
    const qint64 total = source.size();
    Fin fin;
    // Only a plain single-disk archive can be cut, since every offset read below is taken from the
    // start of this one file.
    if (!litFin(source, fin) || fin.disque != 0 || fin.zip64())
        return { ZipErreurEcriture, QStringLiteral("!#L'archive ne peut pas être écrite sur plusieurs disquettes.") };
    // The directory must touch the end record. For example a directory at 900 of 78 bytes requires
    // the end record at 978.
    if (qint64(fin.debutRepertoire) + fin.tailleRepertoire != fin.position) return { ZipFichierCorrompu, {} };
    source.seek(fin.debutRepertoire);
    QList<QByteArray> repertoire;
    if (!decoupeRepertoire(source.read(fin.tailleRepertoire), fin.entrees, repertoire))
        return { ZipFichierCorrompu, {} };
    // Each entry's local header, in the order of the file.
    struct Entree
    {
        qint64 debut;
        qint64 longueur;
        int index;
    };
    QList<Entree> entrees;
    for (int i = 0; i < repertoire.size(); ++i) {
        // The local header has its own name and extra lengths, and its extra field may differ from
        // the central one, so its size is read from the header itself.
        const qint64 debut = lit32(repertoire.at(i), 42);
        source.seek(debut);
        const QByteArray tete = source.read(kTailleLocale);
        if (tete.size() != kTailleLocale || lit32(tete, 0) != kSignatureLocale) return { ZipFichierCorrompu, {} };
        entrees.append({ debut, kTailleLocale + lit16(tete, 26) + lit16(tete, 28), i });
    }
    // The directory may list entries in another order than the file stores them. Copying follows
    // the file, while `index` keeps the link to the directory record.
    std::sort(entrees.begin(), entrees.end(), [](const Entree& a, const Entree& b) { return a.debut < b.debut; });

    Ecrivain e(unite, nom, demande);
    if (ResultatZip r = e.ouvre(); !r.ok()) return r;
    // Tested before the set's signature is written, so a set of one keeps its offsets unchanged.
    if (total <= e.capacite()) {
        // A set of one: the archive as it is.
        if (ResultatZip r = e.coupable(source, 0, total); !r.ok()) return r;
        if (volumes) *volumes = 1;
        return e.ferme();
    }
    QByteArray signature(4, '\0');
    ecrit32(signature, 0, kSignatureJeu);
    if (ResultatZip r = e.entier(signature); !r.ok()) return r;
    QList<QPair<int, qint64>> places(repertoire.size());
    qint64 lu = 0;
    for (const Entree& en : std::as_const(entrees)) {
        // A header beginning inside the previous one, or two entries sharing a header, would give
        // a negative stretch of data to copy.
        if (en.debut < lu) return { ZipFichierCorrompu, {} };
        // Everything between two headers is copied as data that may be cut: the content of the
        // previous entry and whatever follows it.
        if (ResultatZip r = e.coupable(source, lu, en.debut - lu); !r.ok()) return r;
        source.seek(en.debut);
        const QByteArray tete = source.read(en.longueur);
        if (tete.size() != en.longueur) return { ZipErreurLecture, {} };
        if (ResultatZip r = e.entier(tete); !r.ok()) return r;
        // Taken after the write, because entier may have moved the header to a new volume. On the
        // first volume the signature counts: a header at 0 in the archive is placed at 4.
        places[en.index] = { e.disque(), e.ecrit() - en.longueur };
        lu = en.debut + en.longueur;
    }
    if (ResultatZip r = e.coupable(source, lu, fin.debutRepertoire - lu); !r.ok()) return r;
    Fin nouvelle = fin;
    quint32 surDisque = 0;
    for (int i = 0; i < repertoire.size(); ++i) {
        QByteArray enr = repertoire.at(i);
        ecrit16(enr, 34, quint32(places.at(i).first));
        ecrit32(enr, 42, quint32(places.at(i).second));
        const int avant = e.disque();
        if (ResultatZip r = e.entier(enr); !r.ok()) return r;
        // The end record needs the number of directory records on its own disk, so the count
        // starts afresh whenever a record has opened a new volume.
        if (i == 0 || e.disque() != avant) surDisque = 0;
        // The directory starts where its first record actually landed, which may be a volume later
        // than the last file data.
        if (i == 0) {
            nouvelle.disqueRepertoire = quint32(e.disque());
            nouvelle.debutRepertoire = quint32(e.ecrit() - enr.size());
        }
        ++surDisque;
    }
    const QByteArray essai = enregistrementFin(nouvelle);
    // When the end record does not fit here it goes alone to the next volume, where no directory
    // record precedes it. With 985 of 1000 bytes written, its 22 bytes go to the next disk and the
    // count becomes 0.
    if (e.ecrit() + essai.size() > e.capacite()) surDisque = 0;
    if (repertoire.isEmpty()) {
        nouvelle.disqueRepertoire = quint32(e.disque());
        nouvelle.debutRepertoire = quint32(e.ecrit());
    }
    nouvelle.entreesDisque = surDisque;
    // The last disk is the one the end record lands on.
    const int disqueFin = e.ecrit() + essai.size() > e.capacite() ? e.disque() + 1 : e.disque();
    nouvelle.disque = quint32(disqueFin);
    if (ResultatZip r = e.entier(enregistrementFin(nouvelle)); !r.ok()) return r;
    if (volumes) *volumes = e.disque() + 1;
    return e.ferme();
}

ResultatZip JointVolumes(const QString& fichier, const QString& provisoire, const DemandeVolume& demande,
    QString& joint)
{
    const QString chemin = win::cheminLinux(fichier);
    if (!QFileInfo(chemin).isFile()) return { ZipFichierIntrouvable, {} };
    Fin fin;
    {
        QFile f(chemin);
        if (!f.open(QIODevice::ReadOnly)) return { ZipErreurLecture, {} };
        if (!litFin(f, fin)) {
            // Not the last volume: that one is asked for, when the file is the first volume of a
            // set or lies on a removable unit (another volume); anything else is no archive.
            f.seek(0);
            const QByteArray tete = f.read(4);
            const std::optional<win::Lecteur> l
                = fichier.size() > 1 && fichier.at(1) == u':' ? win::lecteur(fichier.at(0)) : std::nullopt;
            const bool volume = (tete.size() == 4 && lit32(tete, 0) == kSignatureJeu) || (l && l->type == win::DRIVE_REMOVABLE);
            if (!volume) return { ZipFichierCorrompu, {} };
            // Closed before the question, so that no open file holds the medium while it is
            // swapped. The same path is then opened again and must hold the last volume.
            f.close();
            if (!demande(0)) return { ZipInterrompu, {} };
            if (!f.open(QIODevice::ReadOnly) || !litFin(f, fin)) return { ZipMauvaisDisque, {} };
        }
    }
    // A set of one, or an archive too large for a set, is its own archive.
    if (fin.disque == 0 || fin.zip64()) {
        joint = chemin;
        return {};
    }
    const int n = int(fin.disque) + 1;
    if (n > kVolumesMax) return refusJeu(QStringLiteral("il annonce %1 disquettes").arg(n));
    // Checked before any volume is asked for. The first test also keeps the directory's disk
    // number a valid index into `debuts` and `tailles` below.
    if (fin.disqueRepertoire > fin.disque || fin.tailleRepertoire > kRepertoireMax
        || fin.entrees > kEntreesMaxArchive || fin.entreesDisque > fin.entrees)
        return refusJeu(QStringLiteral("son répertoire est invalide"));

    // The last volume aside, since the medium is about to change.
    const QString dernier = provisoire + QStringLiteral(".der");
    // Removes the copy of the last volume on every way out, refusals and cancellations included.
    struct Nettoyage
    {
        QString chemin;
        ~Nettoyage() { QFile::remove(chemin); }
    } nettoyage { dernier };
    {
        QFile::remove(dernier);
        if (!QFile::copy(chemin, dernier)) return { ZipErreurLecture, {} };
    }
    QFile sortie(provisoire);
    if (!sortie.open(QIODevice::ReadWrite | QIODevice::Truncate)) return { ZipErreurEcriture, {} };
    // Where each volume begins in the set (the split signature counted), and its size.
    QList<qint64> debuts, tailles;
    qint64 cumul = 0;
    for (int k = 0; k < n; ++k) {
        const bool estDernier = k == n - 1;
        // The last volume was copied aside already, so a set of three asks only for volumes 1 and
        // 2 here.
        if (!estDernier && !demande(k + 1)) return { ZipInterrompu, {} };
        QFile v(estDernier ? dernier : chemin);
        if (!v.open(QIODevice::ReadOnly)) return { ZipMauvaisDisque, {} };
        const qint64 taille = v.size();
        // Written as a subtraction so that the sum cannot overflow, and tested before the volume
        // is copied.
        if (taille > kTailleMaxArchive - cumul)
            return refusJeu(QStringLiteral("ses disquettes dépassent ensemble la limite de %1 Go").arg(kTailleMaxArchive >> 30));
        if (!estDernier) {
            // The last volume inserted again in place of another.
            Fin autre;
            if (litFin(v, autre) && autre.disque == fin.disque) return { ZipMauvaisDisque, {} };
        }
        qint64 saut = 0;
        // A set has at least two volumes at this point, so volume 0 is never the last one. Its
        // signature is checked, then left out of the joined file.
        if (k == 0) {
            v.seek(0);
            const QByteArray tete = v.read(4);
            if (tete.size() != 4 || lit32(tete, 0) != kSignatureJeu) return { ZipMauvaisDisque, {} };
            saut = 4;
        }
        if (!ajouteFichier(v, saut, sortie)) return { ZipErreurLecture, {} };
        debuts.append(cumul);
        tailles.append(taille);
        cumul += taille;
    }
    // The directory ends where the end record begins, on the last volume.
    const qint64 repertoire = debuts.at(int(fin.disqueRepertoire)) + fin.debutRepertoire;
    // An offset equal to the volume's size is allowed: it is the same position in the set as the
    // start of the next volume. The second test requires the directory to run without a gap up to
    // the end record.
    if (fin.debutRepertoire > tailles.at(int(fin.disqueRepertoire))
        || repertoire + fin.tailleRepertoire != debuts.last() + fin.position)
        return refusJeu(QStringLiteral("son répertoire n'est pas à sa place"));
    // The plain archive's offsets take 32 bits.
    if (repertoire - 4 > 0xFFFFFFFE) return refusJeu(QStringLiteral("il dépasse 4 Go"));
    if (!sortie.seek(repertoire - 4)) return { ZipErreurLecture, {} };
    QList<QByteArray> enregistrements;
    if (!decoupeRepertoire(sortie.read(fin.tailleRepertoire), fin.entrees, enregistrements))
        return refusJeu(QStringLiteral("son répertoire est invalide"));
    QByteArray nouveau;
    for (QByteArray enr : enregistrements) {
        const quint32 disque = lit16(enr, 34);
        const qint64 decalage = lit32(enr, 42);
        const QByteArray nom = enr.mid(kTailleCentrale, lit16(enr, 28));
        const QString affiche = QString::fromUtf8(nom);
        // The disk number is tested first because it then serves as an index. On disk 0 an offset
        // below 4 would point into the signature and give a negative position.
        if (disque >= quint32(n) || decalage >= tailles.at(int(disque)) || (disque == 0 && decalage < 4))
            return refusJeu(QStringLiteral("le fichier %1 est annoncé hors du jeu").arg(affiche));
        // With a first volume of 1000 bytes, offset 200 on disk 1 becomes 1000 + 200 - 4 = 1196,
        // and offset 4 on disk 0 becomes 0.
        const qint64 absolu = debuts.at(int(disque)) + decalage - 4;
        if (absolu + kTailleLocale + nom.size() > repertoire - 4 || absolu > 0xFFFFFFFE)
            return refusJeu(QStringLiteral("le fichier %1 est annoncé hors du jeu").arg(affiche));
        sortie.seek(absolu);
        const QByteArray tete = sortie.read(kTailleLocale + nom.size());
        // Signature, name length and name must all match the directory record. A wrong volume
        // shifts or replaces the bytes at this position, which shows up here.
        if (tete.size() != kTailleLocale + nom.size() || lit32(tete, 0) != kSignatureLocale
            || lit16(tete, 26) != quint32(nom.size()) || tete.mid(kTailleLocale) != nom)
            return refusJeu(QStringLiteral("le fichier %1 n'est pas à sa place : une disquette manque ou n'est pas la bonne").arg(affiche));
        ecrit16(enr, 34, 0);
        ecrit32(enr, 42, quint32(absolu));
        nouveau += enr;
    }
    // Entry count, directory size and comment are kept: the records were changed in place and
    // their lengths are the same.
    Fin plate = fin;
    plate.disque = 0;
    plate.disqueRepertoire = 0;
    plate.entreesDisque = fin.entrees;
    plate.debutRepertoire = quint32(repertoire - 4);
    // Cuts off the old directory and end record that came with the volumes, then writes the new
    // ones in their place.
    if (!sortie.resize(repertoire - 4) || !sortie.seek(repertoire - 4)
        || sortie.write(nouveau + enregistrementFin(plate)) != nouveau.size() + kTailleFin + plate.commentaire.size()
        || !sortie.flush())
        return { ZipErreurEcriture, {} };
    // Set only once the plain archive is complete; on a refusal `joint` keeps the caller's value.
    joint = provisoire;
    return {};
}

} // namespace company
