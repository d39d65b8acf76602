// The edition library: archive and restore round trip, one parameter set for many editions, the
// settings' section, the ".Fae" check, and libraries that are damaged or another program's.

#include "core/ini.h"
#include "core/modbase.h"
#include "core/schema.h"
#include "platform/win/chemins.h"
#include "print/bibliotheque.h"
#include "tests/print/impression_support.h"

#include <QFile>

namespace print::test {
namespace {

// Calls the library functions directly, without a print job: a small file of pages and a parameter
// set are archived, read back and compared byte for byte. Archiving creates the library when it is
// absent, so the tests of refusals build a faulty one first, from a changed structure or by SQL.
// They then check the result returned, the single message shown and what is left on disk. Editions
// are numbered from 1 in the order they are archived, and the tests rely on it.
class BibliothequeTest : public ImpressionTest
{
protected:
    void SetUp() override
    {
        ImpressionTest::SetUp();
        core::dossier().FichierIniSte = core::programme().RepDonnees + QStringLiteral("Ste.ini");
        bibliotheque = core::programme().RepDonnees + NomBibliotheque;
        pages = temp.filePath(QStringLiteral("ED1.tmp"));
        // The length is given because the content is binary. The comparisons after a restore
        // repeat this literal and its 42 bytes, so change them together.
        ecritFichier(pages, QByteArray("00000000000000330000000000000000page un\x01\x02", 42));
        parametrage.type = QStringLiteral("LGRANDLIVRE");
        parametrage.numero = 3;
        parametrage.nom = QStringLiteral("Grand livre");
        parametrage.version = QStringLiteral("8");
        // 14 is 6 bytes for "modele", the zero byte and 7 for "binaire". Without the length the
        // array would stop at the zero, and the test could not show that the data are kept whole.
        parametrage.donnees = QByteArray("modele\0binaire", 14);
        edition.titre = QStringLiteral("Grand livre 2026");
        edition.imprNom = QStringLiteral("Bureau");
        edition.imprPort = QStringLiteral("Bureau:");
    }
    // Returns void because ASSERT_TRUE needs it. A failed assertion leaves this function, not the
    // test that called it. WriteOnly empties an existing file first, so an empty array gives a
    // file of zero bytes.
    static void ecritFichier(const QString& chemin, const QByteArray& octets)
    {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
    // Counts on a connection of its own, closed before returning, so that the next library call
    // finds the file free.
    long lignes(const QString& table)
    {
        dao::Database db = core::OuvreBase(bibliotheque);
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Count(*) AS N FROM ") + table);
        const long n = static_cast<long>(vb::CDbl(rs(QStringLiteral("N")).Value()));
        rs.Close();
        db.Close();
        return n;
    }
    QString bibliotheque, pages;
    ParametrageArchive parametrage;
    EditionArchivee edition;
};

// A new library is made of 64 KB pages; one made before, of 4 KB pages, takes archives and gives
// them back the same.
TEST_F(BibliothequeTest, LesBibliothequesDeToutesTaillesDePagesArchiventEtRestaurent)
{
    // Reads the page size from the SQLite header, two bytes at offset 16, high byte first: 10 00
    // is 4096. As 65536 does not fit in two bytes, it is stored as 1. The casts keep a byte of 80
    // or more from turning negative. A file that does not open gives 0, which matches neither
    // expected size.
    const auto taillePage = [](const QString& fichier) {
        QFile f(win::cheminLinux(fichier));
        if (!f.open(QIODevice::ReadOnly)) return 0;
        const QByteArray entete = f.read(18);
        const int valeur = (static_cast<unsigned char>(entete.at(16)) << 8) | static_cast<unsigned char>(entete.at(17));
        return valeur == 1 ? 65536 : valeur;
    };
    const QString ancienne = core::programme().RepDonnees + QStringLiteral("Ancienne.Fae");
    core::schema::Base structure = StructureBibliotheque();
    // Without the creation options the file gets pages of 4096 bytes. The rest of the structure is
    // that of a new library, so the page size is the difference tested.
    structure.optionsCreation = 0;
    core::schema::CreeBase(ancienne, structure);
    // The first file does not exist yet and is created by the archiving; the second was created
    // above. Both are empty of editions, hence number 1 in each.
    for (const auto& [fichier, attendue] : { std::pair { bibliotheque, 65536 }, std::pair { ancienne, 4096 } }) {
        ASSERT_EQ(ArchiveDansBibliotheque(fichier, parametrage, edition, pages), 1);
        EXPECT_EQ(taillePage(fichier), attendue) << fichier.toStdString();
        const QString restauree = temp.filePath(QStringLiteral("ED2.tmp"));
        ParametrageArchive p;
        EditionArchivee e;
        ASSERT_TRUE(RestaureDeBibliotheque(fichier, 1, restauree, p, e));
        QFile f(restauree);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("00000000000000330000000000000000page un\x01\x02", 42));
    }
    EXPECT_TRUE(ecran.boites().isEmpty());
}

TEST_F(BibliothequeTest, DeuxArchivesDuMemeParametrageEtLeurRestauration)
{
    ASSERT_EQ(ArchiveDansBibliotheque(bibliotheque, parametrage, edition, pages), 1);
    ASSERT_EQ(ArchiveDansBibliotheque(bibliotheque, parametrage, edition, pages), 2);
    EXPECT_EQ(lignes(QStringLiteral("ParamEdt")), 1);
    EXPECT_EQ(lignes(QStringLiteral("Editions")), 2);
    EXPECT_EQ(VerifieBibliotheque(bibliotheque), EtatBibliotheque::Ok);
    EXPECT_EQ(EditionsArchivees(bibliotheque).size(), 2);

    const QString restauree = temp.filePath(QStringLiteral("ED2.tmp"));
    ParametrageArchive p;
    EditionArchivee e;
    // Edition 2 is the one that added no parameter set, so this restore goes through the row
    // shared with edition 1.
    ASSERT_TRUE(RestaureDeBibliotheque(bibliotheque, 2, restauree, p, e));
    QFile f(restauree);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("00000000000000330000000000000000page un\x01\x02", 42)) << "the pages as archived";
    EXPECT_EQ(p.donnees, parametrage.donnees);
    EXPECT_EQ(p.type, parametrage.type);
    EXPECT_EQ(e.titre, edition.titre);
    EXPECT_EQ(e.imprPort, QStringLiteral("Bureau:"));
    EXPECT_EQ(core::LitIniAux(SectionSvgEdition, QStringLiteral("DernBaseSauvee")), bibliotheque);
    EXPECT_TRUE(ecran.boites().isEmpty());

    // A parameter set lives as long as an edition refers to it: the first deletion leaves it in
    // place, the second takes it away with the last edition.
    ASSERT_TRUE(SupprimeEditionArchivee(bibliotheque, 1));
    EXPECT_EQ(lignes(QStringLiteral("ParamEdt")), 1) << "still used by the other edition";
    ASSERT_TRUE(SupprimeEditionArchivee(bibliotheque, 2));
    EXPECT_EQ(lignes(QStringLiteral("ParamEdt")), 0);
}

TEST_F(BibliothequeTest, UneEditionVideNEstPasArchivee)
{
    ecritFichier(pages, QByteArray());
    EXPECT_EQ(ArchiveDansBibliotheque(bibliotheque, parametrage, edition, pages), 0);
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_TRUE(ecran.boites().at(0).texte.startsWith(QStringLiteral("L'édition est vide")));
    // The pages are checked before the library is created, so a refusal leaves no empty file
    // behind.
    EXPECT_FALSE(QFile::exists(win::cheminLinux(bibliotheque)));
}

TEST_F(BibliothequeTest, LesReglagesDeLAncienneSectionSontReprisUneFois)
{
    // The old section's name ends with a space and the new one's does not; that space is the whole
    // difference, so keep it. Reading the setting moves the value: afterwards the new section
    // holds it and the old one is empty.
    core::EcritIniAux(QStringLiteral("SvgEdition "), QStringLiteral("CheminSvgDefaut"), vb::Variant(QStringLiteral("C:\\Archives\\")));
    EXPECT_EQ(LitReglageBibliotheque(QStringLiteral("CheminSvgDefaut")), QStringLiteral("C:\\Archives\\"));
    EXPECT_EQ(core::LitIniAux(QStringLiteral("SvgEdition"), QStringLiteral("CheminSvgDefaut")), QStringLiteral("C:\\Archives\\"));
    EXPECT_TRUE(core::LitIniAux(QStringLiteral("SvgEdition "), QStringLiteral("CheminSvgDefaut")).isEmpty());
    EcritReglageBibliotheque(QStringLiteral("CheminSvgDefaut"), QStringLiteral("D:\\"));
    EXPECT_EQ(LitReglageBibliotheque(QStringLiteral("CheminSvgDefaut")), QStringLiteral("D:\\")) << "one section";
}

TEST_F(BibliothequeTest, UnFichierQuiNEstPasUnFaeFaitRedemander)
{
    // The comparison ignores case: .FAE is accepted like .Fae.
    EXPECT_TRUE(ExtensionFae(QStringLiteral("C:\\Archives\\SauveEdt.FAE")));
    EXPECT_FALSE(ExtensionFae(QStringLiteral("C:\\Archives\\Vurezo.mdb")));
    // The answer is queued before the call, since the box is shown and answered inside it.
    ecran.reponds(QStringLiteral("Oui"));
    EXPECT_TRUE(RedemandeBibliotheque());
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_EQ(ecran.boites().at(0).texte,
        QStringLiteral("La bibliothèque d'archivage/restauration d'édition(s)\ndoit être de type Fae ! Renouveler la sélection ?"));
}

struct CasAbimee
{
    const char* nom;
    // Receives the library's path in its Windows form and leaves the faulty file there, so a case
    // that writes with QFile must convert the path itself.
    std::function<void(const QString& chemin)> prepare;
    EtatBibliotheque attendu;
    const char* message;
};

class BibliothequeRefusee : public BibliothequeTest, public ::testing::WithParamInterface<CasAbimee>
{
};

// The state and the restore are checked on the same file: VerifieBibliotheque names the fault, and
// RestaureDeBibliotheque has to refuse it with the matching message and without leaving a pages
// file.
TEST_P(BibliothequeRefusee, ALaRestaurationAvecSonMessage)
{
    GetParam().prepare(bibliotheque);
    EXPECT_EQ(VerifieBibliotheque(bibliotheque), GetParam().attendu);
    ParametrageArchive p;
    EditionArchivee e;
    // Drops any box shown so far, so that the count of one below belongs to the restore.
    ecran.vide();
    EXPECT_FALSE(RestaureDeBibliotheque(bibliotheque, 1, temp.filePath(QStringLiteral("ED9.tmp")), p, e));
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_EQ(ecran.boites().at(0).titre, QStringLiteral("Restauration d'édition(s)"));
    EXPECT_TRUE(ecran.boites().at(0).texte.contains(QString::fromUtf8(GetParam().message)))
        << ecran.boites().at(0).texte.toStdString();
    EXPECT_FALSE(QFile::exists(temp.filePath(QStringLiteral("ED9.tmp"))));
}

// Closes the database before returning, so that the function under test opens a file no one else
// holds.
void executeSur(const QString& chemin, const QString& sql)
{
    dao::Database db = core::OuvreBase(chemin);
    db.Execute(sql);
    db.Close();
}

// From SansInitialisation on, the cases follow the order of the checks: no row in InitEdt, then a
// row with another program's name, then an accepted name but no edition. Each passes the check
// before it, so its state can only come from the next.
INSTANTIATE_TEST_SUITE_P(Bibliotheque, BibliothequeRefusee,
    ::testing::Values(
        CasAbimee { "PasUneBase",
            [](const QString& c) {
                QFile f(win::cheminLinux(c));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                // The file has the size of a database page but no valid header, so it exists and
                // still cannot be opened as a base.
                f.write(QByteArray(4096, '\x5a'));
            },
            EtatBibliotheque::Endommagee, "endommagée" },
        CasAbimee { "SansColonneFichier",
            [](const QString& c) {
                core::schema::Base b = StructureBibliotheque();
                // Index 2 is the Editions table and its last field is Fichier, as the message
                // expected below shows. A table inserted before it or a field added after it would
                // make this case remove something else. The reference is needed for the removal to
                // reach b.
                core::schema::Table& t = b.tables[2];
                t.champs.removeLast();
                core::schema::CreeBase(c, b);
            },
            EtatBibliotheque::Endommagee, "Editions.Fichier" },
        CasAbimee { "SansInitialisation", [](const QString& c) { core::schema::CreeBase(c, StructureBibliotheque()); },
            EtatBibliotheque::SansInit, "initialisation sont absentes" },
        CasAbimee { "AutreLogiciel",
            [](const QString& c) {
                core::schema::CreeBase(c, StructureBibliotheque());
                executeSur(c, QStringLiteral("INSERT INTO InitEdt (Version, Logiciel) VALUES ('1', 'Autre')"));
            },
            EtatBibliotheque::Logiciel, "pas été archivées par ce logiciel" },
        CasAbimee { "SansEdition",
            [](const QString& c) {
                core::schema::CreeBase(c, StructureBibliotheque());
                executeSur(c, QStringLiteral("INSERT INTO InitEdt (Version, Logiciel) VALUES ('1', 'Vurezo')"));
            },
            EtatBibliotheque::SansEdition, "d'édition à restaurer" }),
    [](const ::testing::TestParamInfo<CasAbimee>& i) { return std::string(i.param.nom); });

TEST_F(BibliothequeTest, UneBibliothequeDUnAutreLogicielEstRefuseeALArchivage)
{
    // The library is created by hand so that InitEdt can name another program before the first
    // archive.
    core::schema::CreeBase(bibliotheque, StructureBibliotheque());
    executeSur(bibliotheque, QStringLiteral("INSERT INTO InitEdt (Version, Logiciel) VALUES ('1', 'Autre')"));
    EXPECT_EQ(ArchiveDansBibliotheque(bibliotheque, parametrage, edition, pages), 0);
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_TRUE(ecran.boites().at(0).texte.contains(QStringLiteral("d'un autre logiciel")));
    // The refusal comes before the insertion, so the library is left without a row.
    EXPECT_EQ(lignes(QStringLiteral("Editions")), 0);
}

// An edition the library no longer holds, or whose parameter set is gone, is refused with the
// message that names which.
TEST_F(BibliothequeTest, UneEditionSupprimeeOuSansParametrageNeSeRestaurePas)
{
    ASSERT_EQ(ArchiveDansBibliotheque(bibliotheque, parametrage, edition, pages), 1);
    ASSERT_EQ(ArchiveDansBibliotheque(bibliotheque, parametrage, edition, pages), 2);
    // 99 is the number of no parameter set, which leaves edition 2 present but without its set.
    // Edition 1 is untouched.
    executeSur(bibliotheque, QStringLiteral("UPDATE Editions SET NumeroParam = 99 WHERE Numero = 2"));
    const struct
    {
        int numero;
        const char* message;
    } cas[] = {
        { 7, "Impossible de restaurer cette édition.\nElle a été supprimée !" },
        { 2, "Impossible de retrouver le paramétrage associé\nà cette édition !" },
    };
    for (const auto& c : cas) {
        // Emptied on each pass, otherwise the second case would find the first one's message at
        // index 0.
        ecran.vide();
        ParametrageArchive p;
        EditionArchivee e;
        EXPECT_FALSE(RestaureDeBibliotheque(bibliotheque, c.numero, temp.filePath(QStringLiteral("ED9.tmp")), p, e));
        ASSERT_EQ(ecran.boites().size(), 1) << c.numero;
        EXPECT_EQ(ecran.boites().at(0).texte, QString::fromUtf8(c.message));
        EXPECT_EQ(ecran.boites().at(0).titre, QStringLiteral("Restauration d'édition(s)"));
    }
}

} // namespace
} // namespace print::test
