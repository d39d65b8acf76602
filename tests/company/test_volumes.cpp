// Sets of volumes: an archive cut onto the disks of a small unit and joined back gives every file
// byte for byte (sets of 1, 2 and 40 volumes); the volumes carry the split format's marks; a
// volume missing, swapped, repeated or cut short, and forged disk numbers, are refused before
// anything is extracted; a larger unit gets one archive and nothing else on it is touched.

#include "fixture.h"
#include "disquettes.h"

#include "company/volumes.h"
#include "platform/win/chemins.h"
#include "tests/support/noms.h"

#include <QDir>
#include <QRandomGenerator>
#include <zip.h>

using namespace company;

namespace {

class Volumes : public CompanyTest
{
protected:
    // An archive of `n` files of random bytes (which no compression shrinks), `taille` in all.
    QMap<QString, QByteArray> archive(int n, qint64 taille)
    {
        QMap<QString, QByteArray> contenus;
        QRandomGenerator alea(97);
        QDir().mkpath(tmp.path() + QStringLiteral("/source"));
        QStringList noms;
        for (int i = 0; i < n; ++i) {
            QByteArray octets(taille / n, '\0');
            for (char& c : octets)
                c = char(alea.bounded(256));
            const QString nom = QStringLiteral("F%1.dat").arg(i);
            ecrit(tmp.path() + QStringLiteral("/source/") + nom, octets);
            contenus.insert(nom, octets);
            noms << nom;
        }
        EXPECT_TRUE(EcritArchiveZip(vztest::dossierWindows(tmp.path() + QStringLiteral("/source")), noms, entier()).ok());
        return contenus;
    }
    QString entier() const { return vztest::dossierWindows(tmp.path()) + QStringLiteral("SOC1.ent"); }

    // Cuts the archive onto blank disks; the number of volumes.
    int coupe(Disquettes& d)
    {
        int volumes = 0;
        const ResultatZip r = EcritVolumes(win::cheminLinux(entier()), QStringLiteral("E:\\"), QStringLiteral("SOC1.zip"),
            [&](int numero) {
                d.metUneVierge(numero);
                return true;
            },
            &volumes);
        EXPECT_TRUE(r.ok()) << r.code << r.message.toStdString();
        d.range();
        return volumes;
    }

    // Joins the set from disk `premier` in the unit, each prompt answered by the disk `donne`
    // gives for the number asked; the files extracted, or the refusal.
    ResultatZip joint(Disquettes& d, int premier, const std::function<int(int)>& donne,
        QMap<QString, QByteArray>* extraits = nullptr, QList<int>* demandes = nullptr)
    {
        d.metLeDisque(premier);
        QString chemin;
        ResultatZip r = JointVolumes(QStringLiteral("E:\\SOC1.zip"), tmp.path() + QStringLiteral("/joint.zip"),
            [&](int numero) {
                if (demandes) demandes->append(numero);
                d.metLeDisque(donne(numero));
                return true;
            },
            chemin);
        if (r.ok()) r = ExtraitArchiveZip(win::cheminWindows(chemin), vztest::dossierWindows(tmp.path() + QStringLiteral("/sortie")));
        if (r.ok() && extraits)
            for (const QFileInfo& f : QDir(tmp.path() + QStringLiteral("/sortie")).entryInfoList(QDir::Files))
                extraits->insert(f.fileName(), contenu(f.filePath()));
        d.range();
        return r;
    }
};

struct CasJeu
{
    const char* nom;
    qint64 taille; // of the medium
    int fichiers;
    qint64 octets;
    int volumes;
    friend void PrintTo(const CasJeu& c, std::ostream* os) { *os << c.nom; }
};

class JeuDeVolumes : public Volumes, public ::testing::WithParamInterface<CasJeu>
{
};

} // namespace

TEST_P(JeuDeVolumes, ChaqueFichierRevientALOctetPres)
{
    Disquettes d(racine(), tmp.path(), GetParam().taille);
    const QMap<QString, QByteArray> avant = archive(GetParam().fichiers, GetParam().octets);
    ASSERT_EQ(coupe(d), GetParam().volumes);
    ASSERT_EQ(d.nombre(), GetParam().volumes);
    for (int k = 1; k <= GetParam().volumes; ++k) {
        const qint64 taille = QFileInfo(d.disque(k) + QStringLiteral("/SOC1.zip")).size();
        EXPECT_LE(taille, GetParam().taille) << k;
        EXPECT_EQ(QDir(d.disque(k)).entryList(QDir::Files), QStringList { QStringLiteral("SOC1.zip") });
    }
    const QByteArray premier = contenu(d.disque(1) + QStringLiteral("/SOC1.zip"));
    EXPECT_EQ(premier.startsWith(QByteArray("PK\x07\x08", 4)), GetParam().volumes > 1);

    // Disk 1 first, as the user inserts it: the last one is asked for, then the others in order.
    QMap<QString, QByteArray> apres;
    QList<int> demandes;
    const ResultatZip r = joint(d, 1, [](int n) { return n; }, &apres, &demandes);
    ASSERT_TRUE(r.ok()) << r.code << r.message.toStdString();
    EXPECT_EQ(apres, avant);
    QList<int> attendues;
    if (GetParam().volumes > 1) attendues << 0;
    for (int k = 1; k < GetParam().volumes; ++k)
        attendues << k;
    EXPECT_EQ(demandes, attendues);
}

const CasJeu kJeux[] = {
    { "UnVolume", 1457664, 3, 300000, 1 },
    { "DeuxVolumes", 1457664, 4, 2000000, 2 },
    { "QuaranteVolumes", 8192, 30, 320000, 40 },
};
INSTANTIATE_TEST_SUITE_P(Cas, JeuDeVolumes, ::testing::ValuesIn(kJeux), vztest::NomLisible());

TEST_F(Volumes, UneDisquetteEcraseSeulementLeJeuPrecedentDeLaMemeArchive)
{
    Disquettes d(racine(), tmp.path(), 1457664);
    ecrit(d.unite() + QStringLiteral("/lettre.doc"), "à garder");
    ecrit(d.unite() + QStringLiteral("/AUTRE.zip"), "une autre société");
    ecrit(d.unite() + QStringLiteral("/soc1.z01"), "une partie d'un ancien jeu");
    ecrit(d.unite() + QStringLiteral("/SOC1.zip"), "l'ancien jeu");
    archive(2, 100000);
    ASSERT_EQ(coupe(d), 1);
    QStringList restes = QDir(d.disque(1)).entryList(QDir::Files);
    restes.sort();
    EXPECT_EQ(restes, (QStringList { QStringLiteral("AUTRE.zip"), QStringLiteral("SOC1.zip"), QStringLiteral("lettre.doc") }));
    EXPECT_EQ(contenu(d.disque(1) + QStringLiteral("/lettre.doc")), QByteArray("à garder"));
}

TEST_F(Volumes, UneDisquetteResteeDansLeLecteurEstRedemandee)
{
    Disquettes d(racine(), tmp.path(), 1457664);
    archive(4, 2000000);
    QList<int> demandes;
    bool premiereFois = true;
    const ResultatZip r = EcritVolumes(win::cheminLinux(entier()), QStringLiteral("E:\\"), QStringLiteral("SOC1.zip"),
        [&](int numero) {
            demandes << numero;
            // The first time the user forgets to swap the disk.
            if (!premiereFois) d.metUneVierge(numero);
            premiereFois = false;
            return true;
        });
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(demandes, (QList<int> { 2, 2 }));
    d.range();
    EXPECT_EQ(d.nombre(), 2);
}

TEST_F(Volumes, AnnulerUneDemandeDeDisquetteArreteLEcriture)
{
    Disquettes d(racine(), tmp.path(), 1457664);
    archive(4, 2000000);
    const ResultatZip r = EcritVolumes(win::cheminLinux(entier()), QStringLiteral("E:\\"), QStringLiteral("SOC1.zip"),
        [](int) { return false; });
    EXPECT_EQ(r.code, ZipInterrompu);
}

namespace {

struct CasHostile
{
    const char* nom;
    // What the hands give for each number asked (the set has 3 volumes).
    int (*donne)(int);
    // A change made to the disks before the join.
    void (*abime)(Disquettes&);
    friend void PrintTo(const CasHostile& c, std::ostream* os) { *os << c.nom; }
};

class JeuHostile : public Volumes, public ::testing::WithParamInterface<CasHostile>
{
};

QString fichier(Disquettes& d, int n)
{
    return d.disque(n) + QStringLiteral("/SOC1.zip");
}

void tronque(Disquettes& d)
{
    QFile f(fichier(d, 2));
    f.resize(f.size() - 1000);
}

// The directory on the last disk given a disk number beyond the set, then inside it but wrong.
void disqueForge(Disquettes& d, quint16 disque)
{
    QByteArray b = vztest::contenu(fichier(d, 3));
    const qsizetype i = b.indexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GE(i, 0);
    b[i + 34] = char(disque & 0xFF);
    b[i + 35] = char(disque >> 8);
    vztest::ecrit(fichier(d, 3), b);
}

} // namespace

TEST_P(JeuHostile, EstRefuseAvantToutFichierExtrait)
{
    Disquettes d(racine(), tmp.path(), 1457664);
    archive(3, 3500000);
    ASSERT_EQ(coupe(d), 3);
    if (GetParam().abime) GetParam().abime(d);
    const ResultatZip r = joint(d, 1, GetParam().donne);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(QDir(tmp.path() + QStringLiteral("/sortie")).exists());
}

const CasHostile kHostiles[] = {
    { "DisquetteManquante", [](int n) { return n == 2 ? 9 : n; }, nullptr },
    { "DisquettesInversees", [](int n) { return n == 1 ? 2 : n == 2 ? 1 : n; }, nullptr },
    { "DisquetteRepetee", [](int n) { return n == 2 ? 1 : n; }, nullptr },
    { "DerniereAuLieuDUneAutre", [](int n) { return n == 2 ? 3 : n; }, nullptr },
    { "DisquetteTronquee", [](int n) { return n; }, tronque },
    { "NumeroDeDisqueHorsDuJeu", [](int n) { return n; }, [](Disquettes& d) { disqueForge(d, 7); } },
    { "NumeroDeDisqueFaux", [](int n) { return n; }, [](Disquettes& d) { disqueForge(d, 1); } },
};
INSTANTIATE_TEST_SUITE_P(Cas, JeuHostile, ::testing::ValuesIn(kHostiles), vztest::NomLisible());

namespace {

struct CasContenuHostile
{
    const char* nom;
    // Two entries of 3,000,000 random bytes written by hand, the second under `second`.
    const char* second;
    // The uncompressed size the central directory announces for the first, when not 0.
    quint32 tailleAnnoncee;
    int code;
    friend void PrintTo(const CasContenuHostile& c, std::ostream* os) { *os << c.nom; }
};

class ContenuHostile : public Volumes, public ::testing::WithParamInterface<CasContenuHostile>
{
};

} // namespace

// A set whose volumes are sound but whose archive is not: the zip reader refuses it once joined.
TEST_P(ContenuHostile, EstRefuseApresLaJointureSansRienExtraire)
{
    Disquettes d(racine(), tmp.path(), 1457664);
    {
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(win::cheminLinux(entier())).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_NE(z, nullptr);
        static QByteArray octets = [] {
            QByteArray b(3000000, '\0');
            QRandomGenerator alea(58);
            for (char& c : b)
                c = char(alea.bounded(256));
            return b;
        }();
        for (const char* nom : { "VUREZO.mdb", GetParam().second }) {
            const zip_int64_t i = zip_file_add(z, nom, zip_source_buffer(z, octets.constData(), octets.size(), 0), 0);
            zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
        }
        ASSERT_EQ(zip_close(z), 0);
    }
    if (GetParam().tailleAnnoncee) {
        QByteArray b = contenu(win::cheminLinux(entier()));
        const qsizetype i = b.indexOf(QByteArray("PK\x01\x02", 4));
        for (int k = 0; k < 4; ++k)
            b[i + 24 + k] = char((GetParam().tailleAnnoncee >> (8 * k)) & 0xFF);
        ecrit(win::cheminLinux(entier()), b);
    }
    ASSERT_GE(coupe(d), 5);
    const ResultatZip r = joint(d, 1, [](int n) { return n; });
    EXPECT_EQ(r.code, GetParam().code) << r.message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + QStringLiteral("/sortie/VUREZO.mdb")));
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + QStringLiteral("/x")));
}

const CasContenuHostile kContenus[] = {
    { "NomQuiRemonte", "../x", 0, ZipNomRefuse },
    { "NomsQuiNeDifferentQueParLaCasse", "vurezo.MDB", 0, ZipNomRefuse },
    { "EntreePlusGrandeQueAnnoncee", "Ste.Dat", 3000001, ZipFichierCorrompu },
};
INSTANTIATE_TEST_SUITE_P(Cas, ContenuHostile, ::testing::ValuesIn(kContenus), vztest::NomLisible());

// A file that is neither an archive nor a volume, in a folder: refused at once, no floppy asked for.
TEST_F(Volumes, UnFichierQuiNEstPasUneArchiveNeDemandePasDeDisquette)
{
    ecrit(tmp.path() + QStringLiteral("/SOC1.zip"), "Cher client, veuillez trouver ci-joint");
    QString joint;
    int demandes = 0;
    const ResultatZip r = JointVolumes(vztest::dossierWindows(tmp.path()) + QStringLiteral("SOC1.zip"),
        tmp.path() + QStringLiteral("/joint.zip"),
        [&](int) {
            ++demandes;
            return true;
        },
        joint);
    EXPECT_EQ(r.code, ZipFichierCorrompu);
    EXPECT_EQ(demandes, 0);
}
