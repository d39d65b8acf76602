#include "platform/res/qorres.h"

#include "platform/win/chemins.h"
#include "platform/win/machine.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace qorres {
namespace {

    const QString kFichierCles = QStringLiteral("cles.txt");
    const QString kFichierDependances = QStringLiteral("dependances.txt");

    QString mo(qint64 octets)
    {
        return QString::number(octets >> 20);
    }

    // A name as a refusal shows it: a long one is cut, so that the reason after it stays in the
    // 255 characters the message box reads.
    QString nomMontre(const QString& nom)
    {
        constexpr qsizetype kMontres = 60;
        return nom.size() <= kMontres ? nom : nom.left(kMontres) + QStringLiteral("…");
    }

    // Sizes past what the format allows (one file, the whole package); empty when within.
    class Tailles
    {
    public:
        QString ajoute(const QString& nom, qint64 taille)
        {
            if (nom.size() > kLongueurMaxNom)
                return QStringLiteral("un nom d'élément de %1 caractères dépasse la limite de %2 (%3)")
                    .arg(nom.size())
                    .arg(kLongueurMaxNom)
                    .arg(nomMontre(nom));
            if (taille > kTailleMaxFichier)
                return QStringLiteral(
                    "un élément annonce %1 octets, au-delà de la limite de %2 Mo par fichier (%3)")
                    .arg(taille)
                    .arg(mo(kTailleMaxFichier))
                    .arg(nomMontre(nom));
            m_total += taille;
            if (m_total > kTailleMaxPaquet)
                return QStringLiteral("ses éléments dépassent ensemble la limite de %1 Mo")
                    .arg(mo(kTailleMaxPaquet));
            return {};
        }

    private:
        qint64 m_total = 0;
    };

    // Where a package's items are: a zip archive, or a folder laid out the same way.
    class Contenu
    {
    public:
        virtual ~Contenu() = default;
        virtual std::optional<QStringList> noms() const = 0;
        // Why the package cannot be read as it stands (sizes beyond the format's limits, sizes that
        // its data cannot hold); empty when it can.
        virtual QString verifie() const = 0;
        virtual std::optional<QByteArray> lit(const QString& nom) const = 0;
        virtual bool ecrit(const QString& nom, const QByteArray& octets) = 0;
    };

    class ContenuDossier : public Contenu
    {
    public:
        explicit ContenuDossier(QString dossier)
            : m_dossier(std::move(dossier))
        {
        }
        std::optional<QStringList> noms() const override
        {
            QStringList liste;
            QDirIterator it(m_dossier, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext())
                liste.append(QDir(m_dossier).relativeFilePath(it.next()));
            return liste;
        }
        QString verifie() const override
        {
            Tailles tailles;
            QDirIterator it(m_dossier, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                it.next();
                const QString refus
                    = tailles.ajoute(QDir(m_dossier).relativeFilePath(it.filePath()), it.fileInfo().size());
                if (!refus.isEmpty()) return refus;
            }
            return {};
        }
        std::optional<QByteArray> lit(const QString& nom) const override
        {
            QFile f(m_dossier + u'/' + nom);
            if (!f.open(QIODevice::ReadOnly) || f.size() > kTailleMaxFichier) return std::nullopt;
            return f.read(kTailleMaxFichier);
        }
        bool ecrit(const QString& nom, const QByteArray& octets) override
        {
            QFile f(m_dossier + u'/' + nom);
            return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(octets) == octets.size();
        }

    private:
        QString m_dossier;
    };

    class ContenuZip : public Contenu
    {
    public:
        explicit ContenuZip(QString fichier)
            : m_fichier(std::move(fichier))
        {
        }
        std::optional<QStringList> noms() const override
        {
            zip_t* z = ouvre(ZIP_RDONLY);
            if (!z) return std::nullopt;
            QStringList liste;
            const zip_int64_t n = zip_get_num_entries(z, 0);
            for (zip_int64_t i = 0; i < n; ++i) {
                const QString nom = QString::fromUtf8(zip_get_name(z, static_cast<zip_uint64_t>(i), 0));
                if (!nom.endsWith(u'/')) liste.append(nom);
            }
            zip_discard(z);
            return liste;
        }
        QString verifie() const override
        {
            zip_t* z = ouvre(ZIP_RDONLY);
            if (!z) return QStringLiteral("archive illisible");
            QString refus;
            Tailles tailles;
            const zip_int64_t n = zip_get_num_entries(z, 0);
            for (zip_int64_t i = 0; i < n && refus.isEmpty(); ++i) {
                zip_stat_t st;
                if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0
                    || !(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE)) {
                    refus = QStringLiteral("l'élément %1 est illisible").arg(i + 1);
                    break;
                }
                const QString nom = QString::fromUtf8(st.name);
                refus = tailles.ajoute(nom, static_cast<qint64>(std::min<zip_uint64_t>(st.size, INT64_MAX)));
                if (refus.isEmpty() && !tailleCredible(st))
                    refus = QStringLiteral("un élément annonce %1 octets, que ses %2 octets de données ne "
                                           "peuvent pas contenir (%3)")
                                .arg(st.size)
                                .arg(st.comp_size)
                                .arg(nomMontre(nom));
            }
            zip_discard(z);
            return refus;
        }
        // Read as the data comes, never past the size declared: a stream that gives more or less
        // than it announced is refused.
        std::optional<QByteArray> lit(const QString& nom) const override
        {
            zip_t* z = ouvre(ZIP_RDONLY);
            if (!z) return std::nullopt;
            std::optional<QByteArray> resultat;
            zip_stat_t st;
            const QByteArray n = nom.toUtf8();
            if (zip_stat(z, n.constData(), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)
                && st.size <= static_cast<zip_uint64_t>(kTailleMaxFichier)) {
                if (zip_file_t* f = zip_fopen(z, n.constData(), 0)) {
                    QByteArray octets;
                    char tampon[65536];
                    zip_int64_t lus = 0;
                    while ((lus = zip_fread(f, tampon, sizeof tampon)) > 0
                        && static_cast<zip_uint64_t>(octets.size() + lus) <= st.size)
                        octets.append(tampon, static_cast<qsizetype>(lus));
                    if (lus == 0 && static_cast<zip_uint64_t>(octets.size()) == st.size) resultat = octets;
                    zip_fclose(f);
                }
            }
            zip_discard(z);
            return resultat;
        }
        bool ecrit(const QString& nom, const QByteArray& octets) override
        {
            zip_t* z = ouvre(0);
            if (!z) return false;
            zip_source_t* source
                = zip_source_buffer(z, octets.constData(), static_cast<zip_uint64_t>(octets.size()), 0);
            if (!source
                || zip_file_add(z, nom.toUtf8().constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8)
                    < 0) {
                if (source) zip_source_free(source);
                zip_discard(z);
                return false;
            }
            return zip_close(z) == 0;
        }

    private:
        // Deflate cannot make more than about 1032 bytes of one; stored data is its own size.
        static bool tailleCredible(const zip_stat_t& st)
        {
            if (!(st.valid & ZIP_STAT_COMP_METHOD)) return true;
            if (st.comp_method == ZIP_CM_STORE) return st.size == st.comp_size;
            if (st.comp_method == ZIP_CM_DEFLATE) return st.size <= st.comp_size * 1032 + 1024;
            return true;
        }
        zip_t* ouvre(int drapeaux) const
        {
            int erreur = 0;
            return zip_open(QFile::encodeName(m_fichier).constData(), drapeaux, &erreur);
        }
        QString m_fichier;
    };

    struct LigneCle
    {
        QString brute;
        QString cle; // empty for a comment or a blank line
        QString valeur;
    };

    LigneCle analyseLigne(const QString& brute)
    {
        LigneCle l { brute, {}, {} };
        const QString t = brute.trimmed();
        if (t.isEmpty() || t.startsWith(u'#') || t.startsWith(u';')) return l;
        const qsizetype egal = t.indexOf(u'=');
        if (egal < 0) return l;
        l.cle = t.left(egal).trimmed();
        l.valeur = t.mid(egal + 1).trimmed();
        return l;
    }

    QList<LigneCle> analyseCles(const QByteArray& octets)
    {
        QList<LigneCle> lignes;
        QString texte = QString::fromUtf8(octets);
        texte.remove(u'\r');
        if (texte.startsWith(QChar(0xFEFF))) texte.remove(0, 1);
        const QStringList brutes = texte.split(u'\n');
        for (qsizetype i = 0; i < brutes.size(); ++i) {
            if (i == brutes.size() - 1 && brutes[i].isEmpty()) break;
            lignes.append(analyseLigne(brutes[i]));
        }
        return lignes;
    }

    // "a;b; c" as a list of names.
    QStringList analyseListe(const QString& texte)
    {
        QStringList noms;
        for (const QString& n : texte.split(u';', Qt::SkipEmptyParts)) {
            if (!n.trimmed().isEmpty()) noms.append(n.trimmed());
        }
        return noms;
    }

    // A stored name that would leave the extraction folder is refused.
    bool nomSur(const QString& nom)
    {
        if (nom.isEmpty() || nom.startsWith(u'/') || nom.contains(u'\\') || nom.contains(u':')) return false;
        for (const QString& partie : nom.split(u'/')) {
            if (partie == u".." || partie.isEmpty()) return false;
        }
        return true;
    }

    struct Paquet
    {
        std::unique_ptr<Contenu> contenu;
        QList<LigneCle> lignes;
        QHash<QString, QString> fichiers; // lower-case name -> stored name
        QHash<QString, QStringList> dependances; // lower-case name -> names
        QString dossierTravail; // Linux path, once made
    };

    struct Etat
    {
        QMap<int, std::shared_ptr<Paquet>> paquets;
        QMap<int, QByteArray> bitmaps;
        int prochainHandle = 1;
        int prochainBitmap = 1;
        QString derniereErreur;
    };

    Etat& etat()
    {
        static Etat e;
        return e;
    }

    template <typename T> T echec(T resultat, const QString& message)
    {
        etat().derniereErreur = message;
        return resultat;
    }

    std::shared_ptr<Paquet> paquet(int handle)
    {
        const auto p = etat().paquets.value(handle);
        if (!p) etat().derniereErreur = QStringLiteral("Handle de ressource invalide (%1).").arg(handle);
        return p;
    }

    const LigneCle* trouveCle(const Paquet& p, const QString& cle)
    {
        const QString cherche = cle.trimmed();
        for (const LigneCle& l : p.lignes) {
            if (!l.cle.isEmpty() && l.cle.compare(cherche, Qt::CaseInsensitive) == 0) return &l;
        }
        return nullptr;
    }

    std::optional<QString> nomStocke(const Paquet& p, const QString& nom)
    {
        const auto it = p.fichiers.constFind(nom.trimmed().toLower());
        if (it == p.fichiers.constEnd()) return std::nullopt;
        return *it;
    }

    QString dossierWindows(const QString& dossierLinux)
    {
        QString d = win::cheminWindows(dossierLinux);
        if (!d.endsWith(u'\\')) d += u'\\';
        return d;
    }

    int rendsTexte(const QString& texte, QString& sortie, int taille)
    {
        sortie = texte.left(std::max(0, taille));
        return static_cast<int>(sortie.size());
    }

    std::optional<QString> dossierTravail(Paquet& p, int handle)
    {
        if (!p.dossierTravail.isEmpty() && QFileInfo(p.dossierTravail).isDir()) return p.dossierTravail;
        const QString d = win::cheminLinux(win::GetTempPath())
            + QStringLiteral("/QorRes%1-%2").arg(::getpid()).arg(handle);
        // The folder is this process's own: made fresh, readable by its user only. What is found
        // there under that name (left by an earlier process of the same number) is removed when it
        // is the user's own folder, and refused otherwise (another user's folder, a link), so that
        // nobody else can put files the program would then read.
        const QByteArray chemin = QFile::encodeName(d);
        struct stat info {};
        if (::lstat(chemin.constData(), &info) == 0) {
            if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid() || !QDir(d).removeRecursively())
                return std::nullopt;
        }
        if (!QDir().mkpath(QFileInfo(d).absolutePath())) return std::nullopt;
        if (::mkdir(chemin.constData(), 0700) != 0) return std::nullopt;
        p.dossierTravail = d;
        return d;
    }

    // Extracts one stored file; the Linux path written, or nothing.
    std::optional<QString> extrait(Paquet& p, int handle, const QString& nom, const QString& dossier)
    {
        const auto stocke = nomStocke(p, nom);
        if (!stocke)
            return echec(std::optional<QString>(),
                QStringLiteral("Fichier introuvable dans la ressource : %1").arg(nom));
        if (!nomSur(*stocke))
            return echec(std::optional<QString>(),
                QStringLiteral("Nom de fichier refusé dans la ressource, il sortirait du dossier "
                               "d'extraction : %1")
                    .arg(nomMontre(*stocke)));
        QString cible;
        if (dossier.trimmed().isEmpty()) {
            const auto d = dossierTravail(p, handle);
            if (!d)
                return echec(std::optional<QString>(),
                    QStringLiteral("Impossible de créer le répertoire temporaire de travail."));
            cible = *d;
        } else {
            cible = win::cheminLinux(dossier.trimmed());
        }
        const auto octets = p.contenu->lit(*stocke);
        if (!octets)
            return echec(std::optional<QString>(),
                QStringLiteral("Lecture impossible dans la ressource : %1").arg(*stocke));
        const QString chemin = cible + u'/' + *stocke;
        QDir().mkpath(QFileInfo(chemin).absolutePath());
        QFile f(chemin);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(*octets) != octets->size())
            return echec(std::optional<QString>(), QStringLiteral("Écriture impossible : %1").arg(chemin));
        return chemin;
    }

} // namespace

int cfg_Init(const QString& chemin)
{
    const QString nom = win::cheminLinux(chemin.trimmed());
    const QFileInfo info(nom);
    std::unique_ptr<Contenu> contenu;
    if (info.isDir())
        contenu = std::make_unique<ContenuDossier>(nom);
    else if (info.isFile())
        contenu = std::make_unique<ContenuZip>(nom);
    else
        return echec(0, QStringLiteral("Fichier de ressource introuvable : %1").arg(chemin.trimmed()));
    const auto noms = contenu->noms();
    if (!noms) return echec(0, QStringLiteral("Fichier de ressource illisible : %1").arg(chemin.trimmed()));
    const QString refus = contenu->verifie();
    if (!refus.isEmpty())
        return echec(
            0, QStringLiteral("Fichier de ressource refusé, %1 : %2.").arg(refus, chemin.trimmed()));

    auto p = std::make_shared<Paquet>();
    for (const QString& n : *noms) {
        if (n.compare(kFichierCles, Qt::CaseInsensitive) == 0
            || n.compare(kFichierDependances, Qt::CaseInsensitive) == 0)
            continue;
        if (!p->fichiers.contains(n.toLower())) p->fichiers.insert(n.toLower(), n);
    }
    p->lignes = analyseCles(contenu->lit(kFichierCles).value_or(QByteArray()));
    for (const LigneCle& l : analyseCles(contenu->lit(kFichierDependances).value_or(QByteArray()))) {
        if (!l.cle.isEmpty()) p->dependances.insert(l.cle.toLower(), analyseListe(l.valeur));
    }
    p->contenu = std::move(contenu);
    auto& e = etat();
    const int handle = e.prochainHandle++;
    e.paquets.insert(handle, p);
    return handle;
}

int cfg_GetStr(int handle, const QString& cle, QString& valeur, int taille)
{
    const auto p = paquet(handle);
    if (!p) return -1;
    const LigneCle* l = trouveCle(*p, cle);
    if (!l) return echec(-1, QStringLiteral("Clé introuvable : %1").arg(cle));
    return rendsTexte(l->valeur, valeur, std::min(taille, kLongueurMaxValeur));
}

int cfg_SetStr(int handle, const QString& cle, const QString& valeur)
{
    const auto p = paquet(handle);
    if (!p) return -1;
    const QString nom = cle.trimmed();
    if (nom.isEmpty() || nom.contains(u'=') || nom.contains(u'\n'))
        return echec(-1, QStringLiteral("Nom de clé invalide : %1").arg(cle));
    if (valeur.size() > kLongueurMaxValeur || valeur.contains(u'\n') || valeur.contains(u'\r'))
        return echec(-1, QStringLiteral("Valeur invalide pour la clé %1.").arg(nom));
    QList<LigneCle> lignes = p->lignes;
    const QString brute = nom + u'=' + valeur;
    bool remplacee = false;
    for (LigneCle& l : lignes) {
        if (!l.cle.isEmpty() && l.cle.compare(nom, Qt::CaseInsensitive) == 0) {
            l = analyseLigne(l.cle + u'=' + valeur);
            remplacee = true;
            break;
        }
    }
    if (!remplacee) lignes.append(analyseLigne(brute));
    QString texte;
    for (const LigneCle& l : lignes)
        texte += l.brute + u'\n';
    if (!p->contenu->ecrit(kFichierCles, texte.toUtf8()))
        return echec(-1, QStringLiteral("Écriture impossible de la clé %1 dans la ressource.").arg(nom));
    p->lignes = lignes;
    return 1;
}

int cfg_GetBitmap(int handle, const QString& nom)
{
    const auto p = paquet(handle);
    if (!p) return 0;
    const auto stocke = nomStocke(*p, nom);
    if (!stocke) return echec(0, QStringLiteral("Image introuvable dans la ressource : %1").arg(nom));
    const auto octets = p->contenu->lit(*stocke);
    if (!octets || octets->isEmpty()) return echec(0, QStringLiteral("Image illisible : %1").arg(nom));
    auto& e = etat();
    const int bitmap = e.prochainBitmap++;
    e.bitmaps.insert(bitmap, *octets);
    return bitmap;
}

int cfg_ReleaseBitmap(int handle, int bitmap)
{
    if (!paquet(handle)) return 0;
    if (!etat().bitmaps.remove(bitmap)) return echec(0, QStringLiteral("Bitmap inconnu (%1).").arg(bitmap));
    return -1;
}

QByteArray donneesBitmap(int bitmap)
{
    return etat().bitmaps.value(bitmap);
}

int cfg_GetFileSize(int handle, const QString& nom)
{
    const auto p = paquet(handle);
    if (!p) return -1;
    const auto stocke = nomStocke(*p, nom);
    if (!stocke) return echec(-2, QStringLiteral("Fichier introuvable dans la ressource : %1").arg(nom));
    const auto octets = p->contenu->lit(*stocke);
    if (!octets) return echec(-3, QStringLiteral("Lecture impossible dans la ressource : %1").arg(nom));
    return static_cast<int>(octets->size());
}

int cfg_GetBinaryData(int handle, const QString& nom, QByteArray& donnees, int taille)
{
    const auto p = paquet(handle);
    if (!p) return 0;
    const auto stocke = nomStocke(*p, nom);
    if (!stocke) return echec(0, QStringLiteral("Fichier introuvable dans la ressource : %1").arg(nom));
    const auto octets = p->contenu->lit(*stocke);
    if (!octets) return echec(0, QStringLiteral("Lecture impossible dans la ressource : %1").arg(nom));
    if (taille < 1) return echec(0, QStringLiteral("Tampon trop petit pour %1.").arg(nom));
    donnees = octets->left(taille - 1);
    return 1;
}

int cfg_ExtractFile(int handle, const QString& nom, const QString& dossier)
{
    const auto p = paquet(handle);
    if (!p) return 0;
    return extrait(*p, handle, nom, dossier) ? 1 : 0;
}

int cfg_ExtractWithDependencies(
    int handle, const QString& nom, const QString& dossier, QString& chemin, int taille)
{
    const auto p = paquet(handle);
    if (!p) return -1;
    const auto principal = extrait(*p, handle, nom, dossier);
    if (!principal) return -1;
    QStringList aFaire = p->dependances.value(nom.trimmed().toLower());
    QStringList faits { nom.trimmed().toLower() };
    while (!aFaire.isEmpty()) {
        const QString dep = aFaire.takeFirst();
        if (faits.contains(dep.toLower())) continue;
        faits.append(dep.toLower());
        if (!extrait(*p, handle, dep, dossier)) return -1;
        aFaire += p->dependances.value(dep.toLower());
    }
    const int n = rendsTexte(win::cheminWindows(*principal), chemin, taille);
    return n > 0 ? n : 1;
}

int cfg_GetTempWorkingDirectory(int handle, QString& dossier, int taille)
{
    const auto p = paquet(handle);
    if (!p) return -1;
    const auto d = dossierTravail(*p, handle);
    if (!d) return echec(-1, QStringLiteral("Impossible de créer le répertoire temporaire de travail."));
    return rendsTexte(dossierWindows(*d), dossier, taille);
}

int cfg_Close(int handle)
{
    const auto p = paquet(handle);
    if (!p) return 0;
    if (!p->dossierTravail.isEmpty()) QDir(p->dossierTravail).removeRecursively();
    etat().paquets.remove(handle);
    return 1;
}

int cfg_GetLastErrorMessage(QString& message, int taille)
{
    return rendsTexte(etat().derniereErreur, message, taille);
}

QStringList listeContenu(int handle)
{
    QStringList liste;
    const auto p = paquet(handle);
    if (!p) return liste;
    for (const LigneCle& l : p->lignes) {
        if (!l.cle.isEmpty()) liste.append(l.cle + u'=' + l.valeur);
    }
    QStringList fichiers = p->fichiers.values();
    fichiers.sort(Qt::CaseInsensitive);
    return liste + fichiers;
}

bool construitPaquet(const QString& dossierSource, const QString& paquet, QStringList& erreurs)
{
    erreurs.clear();
    const QDir source(dossierSource);
    if (!source.exists()) {
        erreurs.append(QStringLiteral("Dossier source introuvable : %1").arg(dossierSource));
        return false;
    }
    ContenuDossier dossier(source.absolutePath());
    const QStringList noms = dossier.noms().value_or(QStringList());
    QHash<QString, QString> presents;
    const QString refus = dossier.verifie();
    if (!refus.isEmpty()) erreurs.append(QStringLiteral("Paquet refusé : %1").arg(refus));
    for (const QString& n : noms) {
        if (!nomSur(n)) erreurs.append(QStringLiteral("Nom de fichier refusé : %1").arg(n));
        if (presents.contains(n.toLower()))
            erreurs.append(QStringLiteral("Deux fichiers ne diffèrent que par la casse : %1 et %2")
                               .arg(presents.value(n.toLower()), n));
        presents.insert(n.toLower(), n);
    }

    QHash<QString, int> vues;
    const QList<LigneCle> lignes = analyseCles(dossier.lit(kFichierCles).value_or(QByteArray()));
    for (int i = 0; i < lignes.size(); ++i) {
        const LigneCle& l = lignes[i];
        const QString t = l.brute.trimmed();
        const QString ou = QStringLiteral("%1, ligne %2").arg(kFichierCles).arg(i + 1);
        if (l.cle.isEmpty()) {
            if (!t.isEmpty() && !t.startsWith(u'#') && !t.startsWith(u';'))
                erreurs.append(ou + QStringLiteral(" : clé sans valeur ou sans nom"));
            continue;
        }
        if (l.valeur.size() > kLongueurMaxValeur)
            erreurs.append(ou + QStringLiteral(" : valeur de plus de %1 caractères").arg(kLongueurMaxValeur));
        if (vues.contains(l.cle.toLower()))
            erreurs.append(ou
                + QStringLiteral(" : clé %1 déjà donnée ligne %2")
                      .arg(l.cle)
                      .arg(vues.value(l.cle.toLower())));
        else
            vues.insert(l.cle.toLower(), i + 1);
    }
    for (const LigneCle& l : analyseCles(dossier.lit(kFichierDependances).value_or(QByteArray()))) {
        if (l.cle.isEmpty()) continue;
        for (const QString& n : QStringList { l.cle } + analyseListe(l.valeur)) {
            if (!presents.contains(n.toLower()))
                erreurs.append(
                    QStringLiteral("%1 : fichier absent du dossier : %2").arg(kFichierDependances, n));
        }
    }
    if (!erreurs.isEmpty()) return false;

    const QString temporaire = paquet + QStringLiteral(".~");
    QFile::remove(temporaire);
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(temporaire).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z) {
        erreurs.append(QStringLiteral("Création impossible : %1").arg(paquet));
        return false;
    }
    QStringList tries = noms;
    tries.sort();
    for (const QString& n : std::as_const(tries)) {
        zip_source_t* s
            = zip_source_file(z, QFile::encodeName(source.absoluteFilePath(n)).constData(), 0, -1);
        if (!s || zip_file_add(z, n.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8) < 0) {
            if (s) zip_source_free(s);
            erreurs.append(QStringLiteral("Ajout impossible : %1").arg(n));
        }
    }
    if (!erreurs.isEmpty()) {
        zip_discard(z);
        return false;
    }
    if (zip_close(z) != 0) {
        erreurs.append(QStringLiteral("Écriture impossible : %1").arg(paquet));
        zip_discard(z);
        return false;
    }
    QFile::remove(paquet);
    if (!QFile::rename(temporaire, paquet)) {
        erreurs.append(QStringLiteral("Écriture impossible : %1").arg(paquet));
        return false;
    }
    return true;
}

} // namespace qorres
