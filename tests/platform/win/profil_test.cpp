#include "platform/codepage/codepage.h"
#include "platform/win/chemins.h"
#include "platform/win/profil.h"
#include "racine.h"

#include "tests/support/noms.h"
#include <memory>
#include <vector>

using namespace win;

namespace {

const QByteArray kFichier = "; réglages\r\n"
                            "[Réseau]\r\n"
                            "  01 =  POSTE1  \r\n"
                            "00=COMPTA\r\n"
                            "01=DOUBLON\r\n"
                            "\r\n"
                            "[Poste : 01]\r\n"
                            "DerSoc=\"#SOC1\"\r\n"
                            "Cite='a'\r\n"
                            "Moitie=\"ouvert\r\n"
                            "SansEgal\r\n"
                            "Vide=\r\n"
                            "[réseau]\r\n"
                            "02=CACHE\r\n";

struct CasLecture
{
    const char* section;
    const char* cle;
    const char* defaut;
    int taille;
    const char* attendu;
};

void PrintTo(const CasLecture& c, std::ostream* os)
{
    *os << '[' << c.section << "] " << c.cle << " (" << c.taille << ')';
}

class ProfilLecture : public RacineTemporaire, public ::testing::WithParamInterface<CasLecture>
{
};

} // namespace

TEST_P(ProfilLecture, LitCommeWindows)
{
    const QString fichier = donnees() + u"/VUREZO.ini";
    ecrit(fichier, codepage::toCp1252(QString::fromUtf8(kFichier)));
    const CasLecture& c = GetParam();
    QString retour = QStringLiteral("sale");
    const int n = GetPrivateProfileString(QString::fromUtf8(c.section), QString::fromUtf8(c.cle),
        QString::fromUtf8(c.defaut), retour, c.taille, cheminWindows(fichier));
    const QString attendu = QString::fromUtf8(c.attendu).replace(u'|', QChar(0));
    EXPECT_EQ(retour, attendu);
    EXPECT_EQ(n, attendu.size());
}

INSTANTIATE_TEST_SUITE_P(Cas, ProfilLecture,
    ::testing::Values(CasLecture { "Réseau", "01", "", 500, "POSTE1" }, // blanks trimmed, first wins
        CasLecture { "RÉSEAU", "00", "", 500, "COMPTA" }, // section without regard to case
        CasLecture { "Réseau", "02", "rien", 500, "rien" }, // a second section of that name is hidden
        CasLecture { "poste : 01", "DERSOC", "", 500, "#SOC1" }, // quotes dropped
        CasLecture { "Poste : 01", "Cite", "", 500, "a" },
        CasLecture { "Poste : 01", "Moitie", "", 500, "\"ouvert" }, // unmatched quote kept
        CasLecture { "Poste : 01", "SansEgal", "def", 500, "def" },
        CasLecture { "Poste : 01", "Vide", "def", 500, "" },
        CasLecture { "Poste : 01", "Absente", "défaut   ", 500, "défaut" }, // default loses trailing blanks
        CasLecture { "Réseau", "01", "", 4, "POS" }, // at most taille - 1
        CasLecture { "Réseau", "01", "", 0, "" }, CasLecture { "Réseau", "", "", 500, "01|00|" }, // key names
        CasLecture { "Poste : 01", "", "", 9, "DerSoc|" }, // cut list: taille - 2
        CasLecture { "", "", "", 500, "Réseau|Poste : 01|" }, // section names
        CasLecture { "Absente", "", "", 500, "" }, CasLecture { "Absente", "x", "d", 500, "d" }),
    vztest::NomLisible());

TEST_F(RacineTemporaire, LectureDUnFichierAbsentDonneLeDefaut)
{
    QString retour;
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d"), retour,
                  10, donneesWin() + u"absent.ini"),
        1);
    EXPECT_EQ(retour, QStringLiteral("d"));
}

namespace {

struct CasEcriture
{
    const char* nom;
    const char* avant;
    const char* section;
    const char* cle; // nullptr: Null
    const char* valeur; // nullptr: Null
    const char* apres; // nullptr: no file
};

void PrintTo(const CasEcriture& c, std::ostream* os)
{
    *os << c.nom;
}

class ProfilEcriture : public RacineTemporaire, public ::testing::WithParamInterface<CasEcriture>
{
};

std::optional<QString> texteOuNull(const char* t)
{
    return t ? std::optional(QString::fromUtf8(t)) : std::nullopt;
}

} // namespace

TEST_P(ProfilEcriture, EcritCommeWindows)
{
    const CasEcriture& c = GetParam();
    const QString fichier = donnees() + u"/Ste.ini";
    if (c.avant) ecrit(fichier, codepage::toCp1252(QString::fromUtf8(c.avant)));
    EXPECT_TRUE(WritePrivateProfileString(
        QString::fromUtf8(c.section), texteOuNull(c.cle), texteOuNull(c.valeur), cheminWindows(fichier)));
    if (c.apres) {
        EXPECT_EQ(contenu(fichier), codepage::toCp1252(QString::fromUtf8(c.apres)));
    } else {
        EXPECT_FALSE(QFile::exists(fichier));
    }
}

INSTANTIATE_TEST_SUITE_P(Cas, ProfilEcriture,
    ::testing::Values(
        CasEcriture { "CreeLeFichier", nullptr, "Méthode 3", "Nom", "Zip", "[Méthode 3]\r\nNom=Zip\r\n" },
        CasEcriture {
            "RemplaceLaPremiereCle", "[S]\r\nA = 1\r\na=2\r\n", "s", "a", "x", "[S]\r\nA=x\r\na=2\r\n" },
        CasEcriture { "AjouteEnFinDeSection", "[S]\nA=1\n\n[T]\nB=2\n", "S", "C", "3",
            "[S]\r\nA=1\r\nC=3\r\n\r\n[T]\r\nB=2\r\n" },
        CasEcriture { "AjouteLaSectionEnFin", "[S]\r\nA=1", "Poste : 02", "DerSoc", "-SOC",
            "[S]\r\nA=1\r\n\r\n[Poste : 02]\r\nDerSoc=-SOC\r\n" },
        CasEcriture {
            "ValeurNullSupprimeLaCle", "[S]\r\nA=1\r\nB=2\r\n", "S", "A", nullptr, "[S]\r\nB=2\r\n" },
        CasEcriture { "CleNullSupprimeLaSection", "[S]\r\nA=1\r\n[T]\r\nB=2\r\n", "s", nullptr, nullptr,
            "[T]\r\nB=2\r\n" },
        CasEcriture { "SuppressionSurFichierAbsent", nullptr, "S", "A", nullptr, nullptr },
        CasEcriture { "LesAutresLignesRestentTelles", "; note\r\n[S]\r\n  A  =  1  \r\nB=2\r\n", "S", "B",
            "é", "; note\r\n[S]\r\n  A  =  1  \r\nB=é\r\n" },
        CasEcriture { "UnRetourALaLigneNAjoutePasDeCle", "[S]\r\n", "S", "A", "1\r\n[X]\r\nB=2",
            "[S]\r\nA=1  [X]  B=2\r\n" }),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(RacineTemporaire, EcritureSansSectionEchoue)
{
    EXPECT_FALSE(WritePrivateProfileString(
        QString(), QStringLiteral("A"), QStringLiteral("1"), donneesWin() + u"x.ini"));
    EXPECT_FALSE(WritePrivateProfileString(
        QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("1"), donneesWin() + u"absent\\x.ini"));
}

TEST_F(RacineTemporaire, UnNomSansDossierDesigneLeDossierWindows)
{
    EXPECT_TRUE(WritePrivateProfileString(
        QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("QOR.ini")));
    EXPECT_TRUE(QFile::exists(racine() + u"/C/WINDOWS/QOR.ini"));
    QString retour;
    EXPECT_EQ(
        GetProfileString(QStringLiteral("intl"), QStringLiteral("sDecimal"), QString(), retour, 1024), 1);
    EXPECT_EQ(retour, QStringLiteral(","));
    EXPECT_TRUE(WriteProfileString(
        QStringLiteral("windows"), QStringLiteral("device"), QStringLiteral("PDF,winspool,Ne00:")));
    EXPECT_EQ(
        GetProfileString(QStringLiteral("Windows"), QStringLiteral("Device"), QString(), retour, 1024), 18);
}

TEST_F(RacineTemporaire, DeuxProcessusEcriventLeMemeFichierSansPerte)
{
    const QString fichier = donnees() + u"/VUREZO.ini";
    std::vector<std::unique_ptr<vztest::ProcessusAide>> processus;
    for (const char* poste : { "P1", "P2", "P3" })
        processus.push_back(std::make_unique<vztest::ProcessusAide>(aide(),
            QStringList {
                QStringLiteral("ini"), fichier, QString::fromLatin1(poste), QStringLiteral("40") }));
    for (auto& p : processus)
        EXPECT_EQ(p->attendFin(60000), 0) << p->erreurs().toStdString();
    QString cles;
    for (const char* poste : { "P1", "P2", "P3" }) {
        EXPECT_EQ(
            GetPrivateProfileString(QString::fromLatin1(poste), QString(), QString(), cles, 32767, fichier),
            40 * 3 - 10)
            << poste;
    }
}

TEST_F(RacineTemporaire, UnChangementDePlusieursClesEstEntierOuNul)
{
    const QString fichier = donneesWin() + u"x.ini";
    const QString linux = donnees() + u"/x.ini";
    vztest::ecrit(linux, "[S]\r\nA=1\r\n");
    // Refused: the file stays byte for byte.
    EXPECT_TRUE(ChangeProfil(fichier, [](ChangementProfil& p) {
        p.ecrit(QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("2"));
        return false;
    }));
    EXPECT_EQ(vztest::contenu(linux), QByteArray("[S]\r\nA=1\r\n"));
    // Accepted: every write, each read seeing the writes before it.
    EXPECT_TRUE(ChangeProfil(fichier, [](ChangementProfil& p) {
        p.ecrit(QStringLiteral("T"), QStringLiteral("B"), p.lit(QStringLiteral("s"), QStringLiteral("a")));
        p.ecrit(QStringLiteral("S"), std::nullopt, std::nullopt);
        p.ecrit(QStringLiteral("T"), QStringLiteral("C"), p.lit(QStringLiteral("T"), QStringLiteral("B")) + u'!');
        return true;
    }));
    EXPECT_EQ(vztest::contenu(linux), QByteArray("[T]\r\nB=1\r\nC=1!\r\n"));
}

TEST_F(RacineTemporaire, DeuxProcessusQuiLisentPuisEcriventNePerdentAucunChangement)
{
    const QString fichier = donnees() + u"/compte.ini";
    std::vector<std::unique_ptr<vztest::ProcessusAide>> processus;
    for (int i = 0; i < 3; ++i)
        processus.push_back(std::make_unique<vztest::ProcessusAide>(
            aide(), QStringList { QStringLiteral("compte"), fichier, QStringLiteral("40") }));
    for (auto& p : processus)
        EXPECT_EQ(p->attendFin(60000), 0) << p->erreurs().toStdString();
    QString n;
    GetPrivateProfileString(QStringLiteral("C"), QStringLiteral("N"), QString(), n, 16, fichier);
    EXPECT_EQ(n, QStringLiteral("120"));
    GetPrivateProfileString(QStringLiteral("D"), QStringLiteral("N"), QString(), n, 16, fichier);
    EXPECT_EQ(n, QStringLiteral("120"));
}
