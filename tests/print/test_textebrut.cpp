// The raw text output: the model turned into a grid of box characters and text runs framed by
// the printer's sequences, and the bytes the raw printer (here its file sink) receives.

#include "core/environnement.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "platform/codepage/codepage.h"
#include "print/imprimante.h"
#include "print/deroulement.h"
#include "print/pagesedition.h"
#include "print/script.h"
#include "print/textebrut.h"
#include "tests/print/impression_support.h"

#include <QFile>

namespace print::test {
namespace {

// 6 lines and 10 columns to the inch: on the screen a line is 16 pixels and a column 9.6.
SequencesTexte sequencesEssai(bool semiGraphique)
{
    SequencesTexte s;
    s.SemiGr = semiGraphique;
    s.Lpi = 6;
    s.Cpi1 = 17;
    s.Cpi2 = 10;
    s.Cpi3 = 5;
    s.Font1 = QStringLiteral("<F1>");
    s.Font2 = QStringLiteral("<F2>");
    s.Font3 = QStringLiteral("<F3>");
    s.DGras = QStringLiteral("<G>");
    s.FGras = QStringLiteral("</G>");
    s.DItal = QStringLiteral("<I>");
    s.FItal = QStringLiteral("</I>");
    return s;
}

class TexteBrutTest : public ImpressionTest
{
protected:
    // The controls in one block 48 pixels high (three lines).
    void charge(const QList<ControleModele>& controles, bool semiGraphique = true)
    {
        moteur.Sequences = sequencesEssai(semiGraphique);
        moteur.Modele = {};
        moteur.Modele.controles = controles;
        BlocModele bloc;
        bloc.nom = "Détail";
        bloc.hauteur = 48;
        for (int i = 0; i < controles.size(); ++i) bloc.controles << i;
        moteur.Modele.blocs << bloc;
    }
    // Grid line y as the printer's bytes.
    QList<int> octets(int y) const
    {
        QList<int> l;
        for (const char c : OctetsTexteBrut(moteur.Texte.lignes.value(y))) l << static_cast<unsigned char>(c);
        return l;
    }
};

struct CasCadre
{
    const char* nom;
    bool semiGraphique;
    QList<int> ligne0, ligne1, ligne2;
};

class CadresTexte : public TexteBrutTest, public ::testing::WithParamInterface<CasCadre>
{
};

TEST_P(CadresTexte, UnRectangleDeTroisColonnesSurDeuxLignes)
{
    const CasCadre& cas = GetParam();
    // Columns 0 to 2 (19 pixels make 2 columns), 2 lines (32 pixels).
    charge({ controleSur(ControleRectangle, 0, 0, 20, 32) }, cas.semiGraphique);
    ASSERT_TRUE(PrepareModeTexte());
    EXPECT_EQ(octets(0), cas.ligne0);
    EXPECT_EQ(octets(1), cas.ligne1);
    EXPECT_EQ(octets(2), cas.ligne2);
    EXPECT_EQ(DecodeReference(moteur.Texte.controles.at(0).colonnes), 1) << "a frame keeps its left column + 1";
    EXPECT_EQ(moteur.Texte.controles.at(0).haut, 0);
    EXPECT_EQ(moteur.Texte.controles.at(0).bas, 2);
}

INSTANTIATE_TEST_SUITE_P(Cadres, CadresTexte,
    ::testing::Values(CasCadre { "SemiGraphique", true, { 218, 196, 191 }, { 179, 32, 179 }, { 192, 196, 217 } },
        CasCadre { "Ascii", false, { '-', '-', '-' }, { '|', ' ', '|' }, { '-', '-', '-' } }),
    [](const ::testing::TestParamInfo<CasCadre>& i) { return std::string(i.param.nom); });

TEST_F(TexteBrutTest, DeuxLignesQuiSeCroisentDonnentUneCroix)
{
    // A horizontal line on line 1 from column 0 to 4, a vertical one on column 2 from line 0 to 2.
    charge({ controleSur(ControleLigne, 0, 16, 40, 16), controleSur(ControleLigne, 20, 0, 20, 32) });
    ASSERT_TRUE(PrepareModeTexte());
    EXPECT_EQ(octets(1), (QList<int> { 196, 196, 197, 196, 196 }));
    EXPECT_EQ(octets(0).value(2), 179);
    EXPECT_EQ(octets(2).value(2), 179);
}

TEST(CaractereCadre, ChaqueMasqueJointSesDirections)
{
    const QList<int> oem { 179, 196, 218, 179, 179, 192, 195, 196, 191, 196, 194, 217, 180, 193, 197 };
    for (int m = 1; m <= 15; ++m) {
        const QByteArray b = OctetsTexteBrut(QString(CaractereCadre(m, true)));
        ASSERT_EQ(b.size(), 1);
        EXPECT_EQ(static_cast<unsigned char>(b[0]), oem[m - 1]) << "mask " << m;
        EXPECT_EQ(CaractereCadre(m, false), QLatin1Char("|--||-|-----|--"[m - 1])) << "mask " << m;
    }
    EXPECT_EQ(CaractereCadre(0, true), QLatin1Char(' '));
}

TEST(OctetsTexteBrut, TexteEnWindows1252CadresEnOemSequencesTellesQuelles)
{
    const QString texte = QStringLiteral("é€") + QChar(0x1b) + QChar(0x9b) + QChar(u'┼') + QChar(u'Ж');
    EXPECT_EQ(OctetsTexteBrut(texte), QByteArray("\xe9\x80\x1b\x9b\xc5?", 6));
}

TEST(OctetsTexteBrut, LesCadresAuMilieuDUneLigneGardentLaSuite)
{
    const QString texte = QStringLiteral("a┼b│é") + QString(40, u'x') + QStringLiteral("┘z");
    EXPECT_EQ(OctetsTexteBrut(texte),
        QByteArray("a\xc5"
                   "b\xb3\xe9")
            + QByteArray(40, 'x') + QByteArray("\xd9z"));
    // After whole runs of plain characters.
    const QString apres = QString(35, u'y') + QStringLiteral("é┼") + QString(3, QChar(0x1b));
    EXPECT_EQ(OctetsTexteBrut(apres), QByteArray(35, 'y') + QByteArray("\xe9\xc5\x1b\x1b\x1b"));
}

TEST_F(TexteBrutTest, UnTexteGrasDeDouzePointsPrendLesSequencesDeSaClasse)
{
    // 12 points, bold, columns 0 to 9 (87 pixels make 9 columns); 5 characters in Cpi3 5.
    ControleModele texte = controleSur(ControleLibelle, 0, 0, 88, 20);
    texte.taille = 12;
    texte.gras = 1;
    charge({ texte });
    ASSERT_TRUE(PrepareModeTexte());
    const ControleTexte& t = moteur.Texte.controles.at(0);
    ASSERT_GE(t.haut, 0);
    EXPECT_EQ(moteur.Texte.lignes.at(t.haut), QStringLiteral("<F3><G>     <F2></G>"));
    EXPECT_EQ(t.largeur, 5);
    EXPECT_EQ(DecodeReference(t.colonnes), 8) << "the value starts after the opening sequences";
}

TEST_F(TexteBrutTest, UnTexteDansUnCadreSeLogeEntreSesBords)
{
    // A frame of columns 0 to 9 over 3 lines and a text of the same width on its middle line: the
    // text keeps the cells inside the borders.
    ControleModele texte = controleSur(ControleLibelle, 0, 14, 88, 30);
    texte.taille = 10;
    charge({ controleSur(ControleRectangle, 0, 0, 88, 48), texte }, false);
    ASSERT_TRUE(PrepareModeTexte());
    const ControleTexte& t = moteur.Texte.controles.at(1);
    EXPECT_GT(t.haut, 0) << "a text is never on the frame's top border";
    EXPECT_EQ(t.largeur, 8);
    const QString ligne = moteur.Texte.lignes.at(t.haut);
    EXPECT_EQ(ligne, QStringLiteral("|        |"));
    EXPECT_EQ(DecodeReference(t.colonnes), 2);
}

TEST_F(TexteBrutTest, LesBlocsSeComptentEnLignes)
{
    charge({ controleSur(ControleRectangle, 0, 0, 20, 32) });
    BlocModele pied;
    pied.hauteur = 32;
    moteur.Modele.blocs << pied;
    moteur.Format.LargeurEcran = 768; // the page of the set-up without a device
    moteur.Sequences.LPage = 66;
    ASSERT_TRUE(PrepareModeTexte());
    EXPECT_EQ(moteur.Modele.blocs.at(0).haut, 0);
    EXPECT_EQ(moteur.Modele.blocs.at(0).hauteur, 3);
    EXPECT_EQ(moteur.Modele.blocs.at(1).haut, 4);
    EXPECT_EQ(moteur.Modele.blocs.at(1).hauteur, 2);
    EXPECT_EQ(moteur.Texte.largeurPage, 80) << "768 screen pixels at 9.6 a column";
    EXPECT_EQ(moteur.Texte.hauteurPage, 66) << "100 lines of 16 pixels, limited by LPage";
    EXPECT_EQ(moteur.Format.HauteurImprimable, 1602 / 24) << "the page's pixels in the printer's lines";
}

TEST_F(TexteBrutTest, SansPasDeLigneLaConversionEchoueEtLeDit)
{
    charge({ controleSur(ControleRectangle, 0, 0, 20, 32) });
    moteur.Sequences.Lpi = 0;
    moteur.Travail = travail(QStringLiteral("R"));
    EXPECT_FALSE(PrepareSortieTexte());
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_TRUE(ecran.boites().at(0).texte.contains(QStringLiteral("mode texte")));
}

// A value set in its column of a raw line, by the control's alignment: cut to the column's
// width, or filled with blanks; a label's final colon kept at the column's end.
struct CasPlace
{
    const char* nom;
    int type;
    int cadrage;
    const char* valeur;
    const char* ligne; // a line of 20 dots once the value is set at column 3, 6 wide
};

class PlaceValeur : public TexteBrutTest, public ::testing::WithParamInterface<CasPlace>
{
};

TEST_P(PlaceValeur, LaValeurPrendSaColonne)
{
    const CasPlace& cas = GetParam();
    ControleModele c;
    c.type = cas.type;
    c.cadrage = cas.cadrage;
    ControleTexte positions;
    positions.colonnes = EncodeReference(3);
    positions.haut = 0;
    positions.largeur = 6;
    QStringList lignes { QStringLiteral("....................") };
    PlaceValeurTexte(lignes, 0, c, positions, QString::fromUtf8(cas.valeur));
    EXPECT_EQ(lignes.first(), QString::fromUtf8(cas.ligne));
}

INSTANTIATE_TEST_SUITE_P(Cas, PlaceValeur,
    ::testing::Values(CasPlace { "GaucheCourt", ControleChamp, 0, "abc", "..abc   ............" },
        CasPlace { "GaucheLong", ControleChamp, 0, "abcdefghij", "..abcdef............" },
        CasPlace { "LibelleDeuxPoints", ControleLibelle, 0, "Total:", "..Total:............" },
        CasPlace { "LibelleDeuxPointsCourt", ControleLibelle, 0, "Du:", "..Du   :............" },
        CasPlace { "LibelleDeuxPointsLong", ControleLibelle, 0, "Montant:", "..Monta:............" },
        CasPlace { "DroiteCourt", ControleChamp, CadrageDroite, "12,50", ".. 12,50............" },
        CasPlace { "DroiteLong", ControleChamp, CadrageDroite, "1234567,89", "..567,89............" },
        CasPlace { "CentreCourt", ControleChamp, CadrageCentre, "ab", "..  ab  ............" },
        CasPlace { "CentreImpair", ControleChamp, CadrageCentre, "abc", ".. abc  ............" },
        CasPlace { "CentreLong", ControleChamp, CadrageCentre, "abcdefgh", "..abcdef............" },
        CasPlace { "TelQuel", ControleChamp, 3, "abcdefgh", "..abcdefgh............" }),
    [](const ::testing::TestParamInfo<CasPlace>& i) { return std::string(i.param.nom); });

// A value over a control of two lines: line ends dropped, the whole value on the first line
// placed without the word-break bit, cut piece by piece with it.
struct CasDeuxLignes
{
    const char* nom;
    int cadrage;
    int haut; // the block's first line: a control line above it is not placed
    const char* valeur;
    const char* premiere;
    const char* seconde;
};

class PlaceValeurDeuxLignes : public TexteBrutTest, public ::testing::WithParamInterface<CasDeuxLignes>
{
};

TEST_P(PlaceValeurDeuxLignes, ChaqueLignePrendSaPart)
{
    const CasDeuxLignes& cas = GetParam();
    ControleModele c;
    c.type = ControleChamp;
    c.cadrage = cas.cadrage;
    ControleTexte positions;
    positions.colonnes = EncodeReference(3) + EncodeReference(3);
    positions.haut = 0;
    positions.largeur = 6;
    QStringList lignes { QStringLiteral("...................."), QStringLiteral("....................") };
    PlaceValeurTexte(lignes, cas.haut, c, positions, QString::fromUtf8(cas.valeur));
    EXPECT_EQ(lignes.at(0), QString::fromUtf8(cas.premiere));
    EXPECT_EQ(lignes.at(1), QString::fromUtf8(cas.seconde));
}

INSTANTIATE_TEST_SUITE_P(Cas, PlaceValeurDeuxLignes,
    ::testing::Values(CasDeuxLignes { "SansCoupureToutSurLaPremiere", 0, 0, "ab\r\ncd",
                          "..abcd  ............", "..      ............" },
        CasDeuxLignes { "AvecCoupureMotParMot", CadrageCoupureMots, 0, "abc def", "..abc   ............",
            "..def   ............" },
        CasDeuxLignes { "PremiereHorsDuBlocToutSurLaSuivante", 0, 1, "abc", "..abc   ............",
            "...................." }),
    [](const ::testing::TestParamInfo<CasDeuxLignes>& i) { return std::string(i.param.nom); });

TEST(AligneCadres, UnTexteSurLaLigneDuBordDuCadreDescend)
{
    // The frame's top at pixel 0, the text's at pixel 6: both round to line 0.
    QList<CadreTexte> cadres(2);
    cadres[0].gaucheP = 0;
    cadres[0].droiteP = 90;
    cadres[0].basP = 47;
    cadres[0].hauteur = 3;
    cadres[0].bas = 3;
    cadres[1].gaucheP = 10;
    cadres[1].droiteP = 60;
    cadres[1].hautP = 6;
    cadres[1].basP = 6;
    cadres[1].solidaire = true;
    ASSERT_TRUE(AligneCadres(cadres, 1, 1));
    EXPECT_EQ(cadres[1].haut, 1);
    EXPECT_EQ(cadres[1].bas, 1) << "a text's bottom follows its top";
    EXPECT_EQ(cadres[0].haut, 0);

    // Apart across, nothing moves.
    cadres[1].gaucheP = 100;
    cadres[1].droiteP = 120;
    cadres[1].haut = cadres[1].bas = 0;
    ASSERT_TRUE(AligneCadres(cadres, 1, 1));
    EXPECT_EQ(cadres[1].haut, 0);
}

// A job on the file sink, with the sequences of the printer's SeqTexte.ini section.
class SortieBruteTest : public ImpressionTest
{
protected:
    void SetUp() override
    {
        ImpressionTest::SetUp();
        core::environnement().FichierSeqTexte = core::programme().RepDonnees + QStringLiteral("SeqTexte.ini");
        sortie = temp.filePath(QStringLiteral("imprimante.prn"));
        moteur.Courante = { QStringLiteral("Texte"), QStringLiteral("Generic"), QStringLiteral("fichier:") + sortie };
        for (const auto& [cle, valeur] : { std::pair { "Lpi", "6" }, { "Cpi2", "10" }, { "DEdit", "27 40 115 49 50 72" },
                 { "FEdit", "27 69" }, { "Font2", "18" }, { "Eject", "12" } })
            sequence(cle, valeur);
    }
    void sequence(const char* cle, const char* valeur)
    {
        core::EcritProfil(QStringLiteral("Texte"), QString::fromLatin1(cle), QString::fromLatin1(valeur),
            core::environnement().FichierSeqTexte);
    }
    bool ouvre()
    {
        moteur.Travail = travail(QStringLiteral("R"));
        return InitImprimante() && DebutDocument() > 0;
    }
    // The model stored as "LJOURN" 1 in db printed on the raw printer "Texte"; db is closed.
    bool imprimeJournal(dao::Database& db)
    {
        fabrique.files << QStringLiteral("Texte");
        TravailImpression t = travail(QStringLiteral("R"));
        t.TypeEdition = QStringLiteral("LJOURN");
        t.NumEdition = 1;
        const bool imprime = moteurImpression().ImprimeEdition(t);
        core::base().DbParam = dao::Database();
        db.Close();
        return imprime;
    }
    QByteArray lu() const
    {
        QFile f(sortie);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString sortie;
};

TEST_F(SortieBruteTest, LeDocumentCommenceParDEditEtFont2EtFinitParFEdit)
{
    ASSERT_TRUE(ouvre());
    EXPECT_EQ(EcritImprimante(QStringLiteral("Total été"), true), 11);
    FermeDocument();
    EXPECT_EQ(lu(), QByteArray("\x1b(s12H\x12Total \xe9t\xe9\r\n\x1b" "E"));
}

TEST_F(SortieBruteTest, LaSoixanteSixiemeLigneFinitParEject)
{
    sequence("LPage", "66");
    ASSERT_TRUE(ouvre());
    for (int i = 1; i <= 132; ++i) EcritImprimante(QStringLiteral("L%1").arg(i), true);
    FermeDocument();
    const QByteArray octets = lu();
    EXPECT_TRUE(octets.contains("L65\r\nL66\x0cL67\r\n"));
    EXPECT_TRUE(octets.endsWith("L132\x0c\x1b" "E"));
    EXPECT_EQ(octets.count("\r\n"), 130);
}

TEST_F(SortieBruteTest, UnTravailAbandonnePendantTempoNEcritRien)
{
    sequence("Tempo", "2");
    ASSERT_TRUE(ouvre());
    EXPECT_GT(EcritImprimante(QStringLiteral("avant"), true), 0) << "the test clock lets the wait pass";
    moteur.InterruptionImpression = true;
    EXPECT_EQ(EcritImprimante(QStringLiteral("pendant"), true), 0);
    FermeDocument();
    EXPECT_FALSE(QFile::exists(sortie)) << "an abandoned document is dropped";
}

TEST_F(SortieBruteTest, SansImprimanteBruteLeDocumentNeCommencePas)
{
    moteur.Courante = { QStringLiteral("Texte"), QStringLiteral("Generic"), QStringLiteral("fichier:") };
    moteur.Travail = travail(QStringLiteral("R"));
    ASSERT_TRUE(InitImprimante());
    EXPECT_EQ(DebutDocument(), 0);
    EXPECT_FALSE(moteur.DocumentOuvert);
}

TEST_F(SortieBruteTest, LePortEstEssayeAvantLeNom)
{
    moteur.Courante = { QStringLiteral("fichier:") + sortie, QStringLiteral("Generic"), QStringLiteral("fichier:") };
    core::EcritProfil(moteur.Courante.Nom, QStringLiteral("Lpi"), QStringLiteral("6"), core::environnement().FichierSeqTexte);
    moteur.Travail = travail(QStringLiteral("R"));
    ASSERT_TRUE(InitImprimante());
    EXPECT_GT(DebutDocument(), 0) << "the port names no printer: its name does";
    FermeDocument();
    EXPECT_TRUE(QFile::exists(sortie));
}

TEST_F(SortieBruteTest, UnModeleEnregistreSImprimeEnTexteAvecSesValeursEnPlace)
{
    // A block of two lines: a framed label whose value comes from the run, then the frame's
    // bottom; a right-aligned amount beside it.
    dao::Database db = creeBaseEditions(temp.filePath(QStringLiteral("PrmEdt.mdb")));
    ModeleEdition m;
    m.largeurPage = 700;
    ControleModele cadre = controleSur(ControleRectangle, 0, 0, 240, 46);
    ControleModele libelle = controleSur(ControleLibelle, 10, 14, 120, 32);
    libelle.libelle = "Ligne [N]";
    libelle.taille = 10;
    libelle.cadrage = 0;
    ControleModele montant = controleSur(ControleLibelle, 130, 14, 230, 32);
    montant.libelle = "[M]";
    montant.taille = 10;
    montant.cadrage = 2;
    m.controles = { cadre, libelle, montant };
    BlocModele detail;
    detail.nom = "D\xE9tail";
    detail.hauteur = 48;
    detail.controles = { 0, 1, 2 };
    m.blocs = { detail };
    ASSERT_EQ(EnregistreModele(db, QStringLiteral("LJOURN"), 1, QStringLiteral("Journal"), m), 1);
    core::base().DbParam = db;
    services.script = [](int) {
        for (int n = 1; n <= 2; ++n) {
            script::AffecteVariable(QStringLiteral("N"), vb::Variant(n));
            script::AffecteVariable(QStringLiteral("M"), vb::Variant(QStringLiteral("%1,50").arg(n * 100)));
            ImprimeBlocs(QStringLiteral("D\xE9tail"));
        }
        return 0;
    };
    ASSERT_TRUE(imprimeJournal(db));
    // The frame's box characters in ASCII, the values placed in the columns of their controls
    // (the amount right-aligned against the frame), one block under the other.
    const QByteArray bord("--------------------------\r\n");
    EXPECT_EQ(lu(),
        QByteArray("\x1b(s12H\x12") + bord + "|Ligne 1           100,50|\r\n" + bord + bord + "|Ligne 2           200,50|\r\n"
            + bord + "\x1b" "E");
}

// A model whose foot names the number of pages: each page is written once the copy is known,
// with its number and the count, never the engine's marker.
TEST_F(SortieBruteTest, LeNombreDePagesSEcritSurChaquePage)
{
    dao::Database db = creeBaseEditions(temp.filePath(QStringLiteral("PrmEdt.mdb")));
    ModeleEdition m;
    m.largeurPage = 700;
    ControleModele libelle = controleSur(ControleLibelle, 10, 0, 230, 16);
    libelle.libelle = "Ligne [N]";
    libelle.taille = 10;
    ControleModele pied = controleSur(ControleLibelle, 10, 16, 230, 32);
    pied.libelle = "Page [Page] sur [NbPages]";
    pied.taille = 10;
    m.controles = { libelle, pied };
    BlocModele detail;
    detail.nom = "D\xE9tail";
    detail.hauteur = 16;
    detail.controles = { 0 };
    BlocModele bas;
    bas.nom = "Pied";
    bas.haut = 16;
    bas.hauteur = 16;
    bas.controles = { 1 };
    m.blocs = { detail, bas };
    ASSERT_EQ(EnregistreModele(db, QStringLiteral("LJOURN"), 1, QStringLiteral("Journal"), m), 1);
    core::base().DbParam = db;
    services.script = [](int) {
        for (int n = 1; n <= 3; ++n) {
            script::AffecteVariable(QStringLiteral("N"), vb::Variant(n));
            ImprimeBlocs(QStringLiteral("D\xE9tail"));
            ImprimeBlocs(QStringLiteral("Pied"));
            SautPage();
        }
        return 0;
    };
    ASSERT_TRUE(imprimeJournal(db));
    const QByteArray octets = lu();
    EXPECT_FALSE(octets.contains('\0')) << octets.toStdString();
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(octets.contains(QStringLiteral("Ligne %1").arg(n).toLatin1())) << octets.toStdString();
        EXPECT_TRUE(octets.contains(QStringLiteral("Page %1 sur 3").arg(n).toLatin1())) << octets.toStdString();
    }
    EXPECT_LT(octets.indexOf("Ligne 2"), octets.indexOf("Page 2 sur 3")) << "the pages in their order";
    EXPECT_LT(octets.indexOf("Page 1 sur 3"), octets.indexOf("Ligne 2"));
}

} // namespace
} // namespace print::test
