// The fax of this system: pages stacked ten per picture, PCX files in "FIC/" read back, the
// queue rows of Fax.MDB, the sending time, the fax modes refused, and pages that cannot be queued.

#include "core/ini.h"
#include "core/modbase.h"
#include "platform/vb/dates.h"
#include "platform/vb/horloge.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "print/defauts.h"
#include "print/fax.h"
#include "print/imprimante.h"
#include "tests/print/impression_support.h"

#include <QFile>

namespace print::test {
namespace {

// Page n: a white page with a black bar n pixels long on its first row.
ImageMono pageNumero(int n)
{
    // The page is 64 pixels wide, so n must not go past 64. The calls here stop at 23.
    ImageMono p = ImageMono::blanche(64, 20);
    for (int x = 0; x < n; ++x) p.fixeNoir(x, 0);
    return p;
}

// One row of the queue table as the tests compare it. The two moments are day numbers whose
// fraction is the time of day.
struct LigneFax
{
    QString numero, fichier, titre, nomTiers;
    double creation = 0, envoi = 0;
};

class FaxTest : public ImpressionTest
{
protected:
    void SetUp() override
    {
        ImpressionTest::SetUp();
        // The clock is held at 12 March 2026, 10:30, as 10.5 / 24 of a day is half past ten.
        // Creation and sending times can then be compared with exact values.
        vb::Horloge::fixe(vb::DateVB(vb::DateSerial(2026, 3, 12).serie + 10.5 / 24));
    }
    void TearDown() override
    {
        // Without this the fixed time would stay in force for the tests that follow.
        vb::Horloge::libere();
        ImpressionTest::TearDown();
    }
    // Writes the fax mode in the settings file. It stays until the next call, so a test sets it
    // before starting the job that depends on it.
    void modeFax(const char* mode)
    {
        core::EcritProfil(QStringLiteral("QORFAX"), QStringLiteral("FAXMODE"), QString::fromLatin1(mode),
            win::GetSystemDirectory() + QStringLiteral("\\QOR.ini"));
    }
    // Opens the database afresh at each call and reads the rows in the order of their IdFax, which
    // the picture test relies on to match rows with pages.
    QList<LigneFax> lignes()
    {
        QList<LigneFax> l;
        dao::Database db = core::OuvreBase(core::programme().RepDonnees + BaseFaxNom);
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM ListeFax ORDER BY IdFax"));
        while (!rs.Eof()) {
            LigneFax f;
            f.numero = vb::CStr(rs(QStringLiteral("NumFax")).Value());
            f.fichier = vb::CStr(rs(QStringLiteral("FichierPCX")).Value());
            f.titre = vb::CStr(rs(QStringLiteral("TitreFax")).Value());
            f.nomTiers = vb::CStr(rs(QStringLiteral("NomTiers")).Value());
            f.creation = vb::CDbl(rs(QStringLiteral("DateHeureCreat")).Value());
            f.envoi = vb::CDbl(rs(QStringLiteral("DateHeureEnv")).Value());
            l << f;
            rs.MoveNext();
        }
        rs.Close();
        db.Close();
        return l;
    }
    // Takes the path as the queue row holds it, relative to the data folder and with backslashes.
    // A file that cannot be read is noted as a failure and gives an image on which the caller's
    // size checks fail as well.
    ImageMono image(const QString& fichierPcx)
    {
        QFile f(win::cheminLinux(core::programme().RepDonnees + fichierPcx));
        ImageMono i;
        QString raison;
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << fichierPcx.toStdString();
        EXPECT_TRUE(LitPcx(f.readAll(), i, &raison)) << raison.toStdString();
        return i;
    }
};

TEST_F(FaxTest, VingtTroisPagesDonnentTroisImagesDeDixDixEtTrois)
{
    ParametresFax p;
    p.numero = QStringLiteral("0102030405");
    p.titre = QStringLiteral("Grand livre");
    FileFax fax(p);
    for (int n = 1; n <= 23; ++n) fax.ajoutePage(pageNumero(n));
    ASSERT_TRUE(fax.termine());
    const QList<LigneFax> l = lignes();
    ASSERT_EQ(l.size(), 3);
    const QList<int> pages { 10, 10, 3 };
    int premiere = 1;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(l[i].fichier.startsWith(QLatin1String("FIC\\fax"))) << l[i].fichier.toStdString();
        EXPECT_TRUE(l[i].fichier.endsWith(QLatin1String(".PCX")));
        EXPECT_EQ(l[i].numero, p.numero);
        EXPECT_EQ(l[i].titre, p.titre);
        const ImageMono img = image(l[i].fichier);
        EXPECT_EQ(img.largeur, 64);
        ASSERT_EQ(img.hauteur, 20 * pages[i]);
        // Each page in its place: the bar of page n is n pixels long.
        for (int k = 0; k < pages[i]; ++k) {
            // In the second picture, where the first page is 11, k = 3 is page 14, starting at row
            // 60. Its bar covers x 0 to 13, so 13 must be black and 14 white. A page out of place
            // or missing would break this.
            const int n = premiere + k;
            EXPECT_TRUE(img.noir(n - 1, 20 * k)) << "page " << n;
            EXPECT_FALSE(img.noir(n, 20 * k)) << "page " << n;
        }
        premiere += pages[i];
    }
}

struct CasEnvoi
{
    const char* nom;
    const char* demande;
    double attendu; // days after the creation; < 0: the creation itself
};

// FaxTest already brings the test base class, so only the parameter interface is added.
// TestWithParam would bring that base a second time.
class EnvoiFax : public FaxTest, public ::testing::WithParamInterface<CasEnvoi>
{
};

TEST_P(EnvoiFax, LeMomentDEnvoiNEstJamaisAvantLeJourDeCreation)
{
    ParametresFax p;
    p.envoi = QString::fromLatin1(GetParam().demande);
    FileFax fax(p);
    fax.ajoutePage(pageNumero(1));
    ASSERT_TRUE(fax.termine());
    const QList<LigneFax> l = lignes();
    ASSERT_EQ(l.size(), 1);
    const double creation = vb::DateSerial(2026, 3, 12).serie + 10.5 / 24;
    EXPECT_NEAR(l[0].creation, creation, 1e-6);
    // The tolerance of 1e-6 day is about a tenth of a second, enough for rounding in stored day
    // numbers.
    EXPECT_NEAR(l[0].envoi, GetParam().attendu < 0 ? creation : creation + GetParam().attendu, 1e-6);
}

// Creation is at 10:30 on the 12th. A request for the day before, or none, gives the creation
// time, while 12:30 the same day is kept as two hours later, 2.0 / 24.
INSTANTIATE_TEST_SUITE_P(Fax, EnvoiFax,
    ::testing::Values(CasEnvoi { "Hier", "11/03/2026 08:00:00", -1 }, CasEnvoi { "Aucun", "", -1 },
        CasEnvoi { "Demain", "13/03/2026 10:30:00", 1 }, CasEnvoi { "PlusTardLeMemeJour", "12/03/2026 12:30:00", 2.0 / 24 }),
    [](const ::testing::TestParamInfo<CasEnvoi>& i) { return std::string(i.param.nom); });

TEST_F(FaxTest, DesPagesQuiNePeuventEtreMisesEnFileSontNommeesEtLeTravailEchoue)
{
    // "FIC" is a file: no picture can be saved there.
    QFile bloque(win::cheminLinux(core::programme().RepDonnees + QStringLiteral("FIC")));
    ASSERT_TRUE(bloque.open(QIODevice::WriteOnly));
    bloque.close();
    modeFax("1");
    moteur.Travail = travail(QStringLiteral("T"));
    ASSERT_TRUE(DebutFax());
    // Twelve pages make one full picture of ten and a second of two. Neither can be saved, yet
    // there is a single message with one joined range, 1-12.
    for (int n = 1; n <= 12; ++n) AjoutePageFax(pageNumero(n));
    EXPECT_FALSE(FinFax(false));
    EXPECT_TRUE(moteur.EchecSortie) << "the owner is told the job failed";
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_TRUE(ecran.boites().at(0).texte.contains(QStringLiteral("pages 1-12"))) << ecran.boites().at(0).texte.toStdString();
}

TEST_F(FaxTest, LeServiceDeTelecopieDeWindowsEstRefuseAvantToutDessin)
{
    for (const char* mode : { "", "2", "0", "7" }) {
        modeFax(mode);
        // Clears the boxes of the previous mode, so that exactly one is expected on each turn. The
        // device requests are not cleared, so the single one found after the loop belongs to mode
        // 1.
        ecran.vide();
        moteur.Travail = travail(QStringLiteral("T"));
        EXPECT_FALSE(InitImprimante()) << mode;
        EXPECT_TRUE(fabrique.demandes.isEmpty()) << "no device is made for mode " << mode;
        ASSERT_EQ(ecran.boites().size(), 1) << mode;
        EXPECT_EQ(ecran.boites().at(0).titre, QStringLiteral("Télécopie"));
    }
    modeFax("1");
    moteur.Travail = travail(QStringLiteral("T"));
    EXPECT_TRUE(InitImprimante());
    ASSERT_EQ(fabrique.demandes.size(), 1);
    EXPECT_EQ(fabrique.demandes.at(0).genre, GenreSortie::Telecopie);
}

// Consecutive numbers are joined by a dash and the runs separated by commas: 1, 2, 3 give 1-3 and
// 7 stays alone. An empty list gives an empty text.
TEST(ListePages, LesSuitesSontRegroupees)
{
    EXPECT_EQ(ListePages({ 1, 2, 3, 7, 9, 10 }), QStringLiteral("1-3, 7, 9-10"));
    EXPECT_EQ(ListePages({}), QString());
}

struct CasPcx
{
    const char* nom;
    QByteArray octets;
};

TEST(Pcx, UneImageRelueEstLaMeme)
{
    // A width of 37 is four full bytes and five bits, so the last byte of a row is only partly
    // used. The pixel at (36, 4) is the last of the image.
    ImageMono i = ImageMono::blanche(37, 5);
    for (int x = 0; x < 37; x += 3) i.fixeNoir(x, x % 5);
    i.fixeNoir(36, 4);
    ImageMono relue;
    ASSERT_TRUE(LitPcx(EcritPcx(i), relue));
    EXPECT_EQ(relue, i);
    // A row of 1728 pixels is 216 bytes. With runs of at most 63 bytes, four runs of two bytes are
    // enough after the 128-byte header.
    const QByteArray blanc = EcritPcx(ImageMono::blanche(1728, 1));
    EXPECT_LT(blanc.size(), 128 + 20) << "a white row is a few runs";
}

class PcxAbime : public ::testing::TestWithParam<CasPcx>
{
};

TEST_P(PcxAbime, EstRefuseAvecSaRaison)
{
    ImageMono i;
    QString raison;
    EXPECT_FALSE(LitPcx(GetParam().octets, i, &raison));
    EXPECT_FALSE(raison.isEmpty());
    EXPECT_TRUE(i.estVide());
}

// Makes a valid picture, then overwrites bytes at `position` without changing the length, and
// drops `tronque` bytes from the end. An empty `valeur` changes nothing, which leaves only the
// cut.
QByteArray pcxModifie(int position, const QByteArray& valeur, int tronque = 0)
{
    QByteArray o = EcritPcx(ImageMono::blanche(64, 4));
    o.replace(position, valeur.size(), valeur);
    return o.left(o.size() - tronque);
}

// The positions are those of the PCX header: 3 is the bits per pixel, 8 the right edge and 66 the
// bytes per row. Two bytes per row hold 16 pixels where 64 are needed. The zero byte is why the
// lengths are given.
INSTANTIATE_TEST_SUITE_P(Pcx, PcxAbime,
    ::testing::Values(CasPcx { "Vide", QByteArray() }, CasPcx { "PasPcx", QByteArray(200, 'x') },
        CasPcx { "Couleurs", pcxModifie(3, QByteArray(1, 8)) },
        CasPcx { "TropLarge", pcxModifie(8, QByteArray("\xff\xff", 2)) },
        CasPcx { "LigneTropCourte", pcxModifie(66, QByteArray("\x02\x00", 2)) },
        CasPcx { "Incomplete", pcxModifie(0, QByteArray(), 3) }),
    [](const ::testing::TestParamInfo<CasPcx>& i) { return std::string(i.param.nom); });

// A fax job of a batch (mailings and reminders) is queued as a mailing's, whose send records its
// result for the results window; a fax job on its own is not.
TEST_F(FaxTest, SeulUnFaxDUnLotEstUnFaxDeMailing)
{
    modeFax("1");
    // The batch is opened before the job starts and closed after it ends. Reading the highest
    // IdFax first returns the row just queued, whatever earlier calls left in the table.
    const auto mailing = [this](bool lot) {
        if (lot) DebutLotFax();
        moteur.Travail = travail(QStringLiteral("T"));
        moteur.Travail.NumeroFax = QStringLiteral("0102030405");
        moteur.Travail.NomTiers = QStringLiteral("411D      Client 43");
        EXPECT_TRUE(DebutFax());
        AjoutePageFax(pageNumero(1));
        EXPECT_TRUE(FinFax(false));
        if (lot) FinLotFax();
        dao::Database db = core::OuvreBase(core::programme().RepDonnees + BaseFaxNom);
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Mailing FROM ListeFax ORDER BY IdFax DESC"));
        const bool oui = !rs.Eof() && vb::CBool(rs(QStringLiteral("Mailing")).Value());
        rs.Close();
        db.Close();
        return oui;
    };
    EXPECT_TRUE(mailing(true));
    // Run after the batch on purpose of order: a batch still open after FinLotFax would mark this
    // fax as a mailing's too.
    EXPECT_FALSE(mailing(false));
}

} // namespace
} // namespace print::test
