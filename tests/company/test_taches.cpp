#include "fixture.h"
#include "tests/support/horloge.h"
#include "tests/support/noms.h"

#include "core/identiteposte.h"

using company::registre;
using company::RegistreTaches;

namespace {

class TachesTest : public CompanyTest
{
protected:
    void TearDown() override
    {
        if (m_autresLettres != 0) win::FermeFichier(m_autresLettres);
        CompanyTest::TearDown();
    }
    // Logs this program in as letter A on a fresh file.
    void connecte() { ASSERT_TRUE(registre().InitTache()); }
    // The entries a test writes for letters other than A are those of workstations logged in:
    // every other slot byte held, as their programs hold them.
    void autresPostesConnectes()
    {
        m_autresLettres = win::OuvreFichierPartage(donneesWin() + QStringLiteral("TacheRes.Dat"));
        ASSERT_NE(m_autresLettres, win::INVALID_HANDLE_VALUE);
        ASSERT_EQ(win::VerrouilleOctets(m_autresLettres, 3, 61), win::VerrouOk);
    }

private:
    win::HANDLE m_autresLettres = 0;
};

struct CasConflit
{
    const char* nom;
    QByteArray present; // the entry already in the file
    const char* tache;
    const char* motifs;
    bool ignorePropre;
    const char* ignoree;
    bool conflit;
};

void PrintTo(const CasConflit& c, std::ostream* os)
{
    *os << c.nom;
}

class ConflitsTest : public TachesTest, public ::testing::WithParamInterface<CasConflit>
{
};

} // namespace

TEST_F(TachesTest, UnFichierAbsentDevientUnEnTeteEtUnBlocVides)
{
    connecte();
    const QByteArray f = contenu(fichierTaches());
    ASSERT_EQ(f.size(), 12511);
    EXPECT_EQ(f.left(511), QByteArray(511, '\0'));
    EXPECT_EQ(registre().LettrePoste(), QStringLiteral("A"));
    EXPECT_EQ(registre().ReserveTache(QStringLiteral("14=401000"), QStringLiteral("*")), QString());
    EXPECT_EQ(contenu(fichierTaches()).mid(511, 40),
        entree(QStringLiteral("SOC1"), QStringLiteral("14=401000"), 'A'));
}

TEST_F(TachesTest, UnBlocPleinFaitCroitreLeFichierDUneEntree)
{
    connecte();
    QByteArray f = contenu(fichierTaches());
    for (int i = 0; i < 300; ++i)
        f.replace(511 + 40 * i, 40, entree(QStringLiteral("SOC9"), QString::number(i), 'B'));
    ecrit(fichierTaches(), f);
    EXPECT_EQ(registre().ReserveTache(QStringLiteral("7"), QStringLiteral("7")), QString());
    f = contenu(fichierTaches());
    EXPECT_EQ(f.size(), 12551);
    EXPECT_EQ(f.mid(12511), entree(QStringLiteral("SOC1"), QStringLiteral("7"), 'A'));
    // The partial block is read with blanks after its entry, and its entry found.
    EXPECT_EQ(registre().ReserveTache(QString(), QStringLiteral("7")),
        QString::fromLatin1(entree(QStringLiteral("SOC1"), QStringLiteral("7"), 'A')));
}

TEST_F(TachesTest, UneCleTropLongueEstCoupeeA31Caracteres)
{
    connecte();
    const QString cle = QStringLiteral("123456789012345678901234567890ABCDEF");
    registre().ReserveTache(cle, QString());
    EXPECT_EQ(contenu(fichierTaches()).mid(511, 40), entree(QStringLiteral("SOC1"), cle.left(31), 'A'));
}

TEST_F(TachesTest, SansMotifLaMemeCleSInscritDeuxFoisEtSEnleveUneFoisParAppel)
{
    connecte();
    registre().ReserveTache(QStringLiteral("Abc"), QString());
    registre().ReserveTache(QStringLiteral("Abc"), QString());
    EXPECT_EQ(registre().entrees().size(), 2);
    registre().EnleveTache(QStringLiteral("ABC")); // removal compares exactly
    EXPECT_EQ(registre().entrees().size(), 2);
    registre().EnleveTache(QStringLiteral("Abc"));
    EXPECT_EQ(registre().entrees().size(), 1);
    // A check without a key registers nothing; checks compare in upper case.
    EXPECT_FALSE(registre().ReserveTache(QString(), QStringLiteral("ABC")).isEmpty());
    EXPECT_EQ(registre().entrees().size(), 1);
    registre().EnleveTache(QStringLiteral("Abc"));
    EXPECT_TRUE(registre().entrees().isEmpty());
}

TEST_P(ConflitsTest, Motifs)
{
    const CasConflit& c = GetParam();
    connecte();
    autresPostesConnectes();
    QByteArray f = contenu(fichierTaches());
    f.replace(511, 40, c.present);
    ecrit(fichierTaches(), f);
    registre().IgnorePostePropre = c.ignorePropre;
    registre().TacheIgnoree = QString::fromUtf8(c.ignoree);
    const QString r = registre().ReserveTache(QString::fromUtf8(c.tache), QString::fromUtf8(c.motifs));
    EXPECT_EQ(!r.isEmpty(), c.conflit) << c.nom;
    if (c.conflit) {
        EXPECT_EQ(r, QString::fromLatin1(c.present));
    }
}

INSTANTIATE_TEST_SUITE_P(Registre, ConflitsTest,
    ::testing::Values(CasConflit { "etoile: meme cle autre poste", entree("SOC1", "14=401000", 'B'),
                          "14=401000", "*", false, "", true },
        CasConflit {
            "etoile: autre societe", entree("SOC2", "14=401000", 'B'), "14=401000", "*", false, "", false },
        CasConflit { "cle exacte sans regard a la casse", entree("soc1", "14=ABC", 'B'), "x", "14=abc", false,
            "", true },
        CasConflit { "cle exacte: un prefixe ne suffit pas", entree("SOC1", "14=4010001", 'B'), "x",
            "14=401000", false, "", false },
        CasConflit {
            "X couvre toute option exclusive", entree("SOC1", "X 124", 'B'), "-1", "X ", false, "", true },
        CasConflit { "accolade: toute reservation d'une option", entree("SOC1", "83=ANA1", 'B'), "14=1",
            "{83", false, "", true },
        CasConflit { "accolade seule: toute entree de la societe", entree("SOC1", "-1", 'A'), "X 4", "{",
            false, "", true },
        CasConflit { "poste propre ignore", entree("SOC1", "-1", 'A'), "X 4", "{", true, "", false },
        CasConflit { "tache ignoree de ce poste", entree("SOC1", "-1", 'A'), "X 4", "{", false, "-1", false },
        CasConflit { "tache ignoree: seulement celle de ce poste", entree("SOC1", "-1", 'B'), "X 4", "{",
            false, "-1", true },
        CasConflit { "lettre minuscule distincte de la majuscule", entree("SOC1", "-1", 'a'), "X 4", "{",
            true, "", true },
        CasConflit {
            "un slot de zeros n'est jamais en conflit", QByteArray(40, '\0'), "X 4", "{", false, "", false }),
    vztest::NomLisible());

// Several reservations in one pass: each is checked against the file and against those before
// it in the same call, the free slots are taken first and then the file grows; several removals
// in one pass take off one entry per task given.
TEST_F(TachesTest, PlusieursReservationsEnUnPassageSeVoientEntreEllesEtFontCroitreLeFichier)
{
    connecte();
    autresPostesConnectes();
    QByteArray f = contenu(fichierTaches());
    for (int i = 0; i < 299; ++i)
        f.replace(511 + 40 * i, 40, entree(QStringLiteral("SOC9"), QString::number(i), 'B'));
    f.replace(511 + 40 * 5, 40, entree(QStringLiteral("SOC1"), QStringLiteral("25=7"), 'B'));
    ecrit(fichierTaches(), f);
    const QStringList r = registre().ReserveTaches({ { QStringLiteral("25=1"), QStringLiteral("25=1") },
        { QStringLiteral("25=7"), QStringLiteral("25=7") }, { QStringLiteral("25=2"), QStringLiteral("25=2") },
        { QStringLiteral("25=1"), QStringLiteral("25=1") }, { QStringLiteral("25=3"), QStringLiteral("25=3") } });
    ASSERT_EQ(r.size(), 5);
    EXPECT_EQ(r.at(0), QString());
    EXPECT_EQ(r.at(1), QString::fromLatin1(entree(QStringLiteral("SOC1"), QStringLiteral("25=7"), 'B')));
    EXPECT_EQ(r.at(2), QString());
    EXPECT_EQ(r.at(3), QString::fromLatin1(entree(QStringLiteral("SOC1"), QStringLiteral("25=1"), 'A')));
    EXPECT_EQ(r.at(4), QString());
    f = contenu(fichierTaches());
    // The block's last free slot, then the file grows by one entry after the other.
    EXPECT_EQ(f.mid(511 + 40 * 299, 40), entree(QStringLiteral("SOC1"), QStringLiteral("25=1"), 'A'));
    EXPECT_EQ(f.mid(12511), entree(QStringLiteral("SOC1"), QStringLiteral("25=2"), 'A')
            + entree(QStringLiteral("SOC1"), QStringLiteral("25=3"), 'A'));
    registre().EnleveTaches({ QStringLiteral("25=3"), QStringLiteral("25=1"), QStringLiteral("25=7") });
    f = contenu(fichierTaches());
    EXPECT_EQ(f.mid(511 + 40 * 299, 40), QByteArray(40, ' '));
    EXPECT_EQ(f.mid(12551, 40), QByteArray(40, ' '));
    EXPECT_EQ(f.mid(12511, 40), entree(QStringLiteral("SOC1"), QStringLiteral("25=2"), 'A'));
    // Another workstation's entry is not this one's to remove.
    EXPECT_EQ(f.mid(511 + 40 * 5, 40), entree(QStringLiteral("SOC1"), QStringLiteral("25=7"), 'B'));
}

TEST_F(TachesTest, LeSlotDeZerosEstReutilise)
{
    connecte();
    registre().ReserveTache(QStringLiteral("1"), QString());
    registre().ReserveTache(QStringLiteral("2"), QString());
    registre().EnleveTache(QStringLiteral("1"));
    registre().ReserveTache(QStringLiteral("3"), QString());
    EXPECT_EQ(
        contenu(fichierTaches()).mid(511, 40), entree(QStringLiteral("SOC1"), QStringLiteral("3"), 'A'));
}

TEST_F(TachesTest, SansSocieteRienNEstVerifieNiInscrit)
{
    connecte();
    core::dossier().CodeDossier.clear();
    EXPECT_EQ(registre().ReserveTache(QStringLiteral("7"), QStringLiteral("{")), QString());
    EXPECT_TRUE(registre().entrees().isEmpty());
}

TEST_F(TachesTest, CleSocieteDUneAutreSocietePuisRetour)
{
    connecte();
    registre().CleSociete(QStringLiteral("NOUV"));
    registre().ReserveTache(QStringLiteral("7"), QString());
    registre().CleSociete(core::dossier().CodeDossier);
    core::dossier().CodeDossier = QStringLiteral("soc2"); // follows the open company, upper-cased
    registre().ReserveTache(QStringLiteral("7"), QString());
    const QStringList e = registre().entrees();
    ASSERT_EQ(e.size(), 2);
    EXPECT_TRUE(e[0].startsWith(QStringLiteral("NOUV    7")));
    EXPECT_TRUE(e[1].startsWith(QStringLiteral("SOC2    7")));
}

TEST_F(TachesTest, DeuxPostesObtiennentDesLettresDifferentesEtSeVoient)
{
    auto b = autrePoste();
    EXPECT_EQ(b->commande(QStringLiteral("init")), QStringLiteral("A"));
    EXPECT_EQ(b->commande(QStringLiteral("cle SOC1")), QStringLiteral("OK"));
    EXPECT_EQ(b->commande(QStringLiteral("reserve 14=401000|14=401000")), QStringLiteral("OK"));
    connecte();
    EXPECT_EQ(registre().LettrePoste(), QStringLiteral("B"));
    // Another workstation was seen: its entry survives this login.
    EXPECT_EQ(registre().ReserveTache(QStringLiteral("14=401000"), QStringLiteral("14=401000")),
        QString::fromLatin1(entree(QStringLiteral("SOC1"), QStringLiteral("14=401000"), 'A')));
    EXPECT_EQ(b->commande(QStringLiteral("reserve 18=VT|18=VT")), QStringLiteral("OK"));
    EXPECT_EQ(
        registre().ReserveTache(QStringLiteral("18=VT"), QStringLiteral("*")).right(1), QStringLiteral("A"));
    // Its logout removes its entries and frees its letter.
    EXPECT_EQ(b->commande(QStringLiteral("libere")), QStringLiteral("OK"));
    EXPECT_EQ(registre().ReserveTache(QStringLiteral("18=VT"), QStringLiteral("*")), QString());
    auto c = autrePoste();
    EXPECT_EQ(c->commande(QStringLiteral("init")), QStringLiteral("A"));
}

// The layers below the company (the grid's sort tables) name this workstation by the letter the
// registry gave it, through the core.
TEST_F(TachesTest, LesCouchesDuDessousLisentLaLettreDuRegistre)
{
    auto b = autrePoste();
    ASSERT_EQ(b->commande(QStringLiteral("init")), QStringLiteral("A"));
    connecte();
    EXPECT_EQ(core::identitePoste().Lettre(), QStringLiteral("B"));
    registre().LiberePoste();
    EXPECT_TRUE(core::identitePoste().Lettre().isEmpty());
}

TEST_F(TachesTest, UnPosteArreteSansSeDeconnecterLaisseSesEntreesJusquAuPosteSeulSuivant)
{
    auto b = autrePoste();
    ASSERT_EQ(b->commande(QStringLiteral("init")), QStringLiteral("A"));
    b->commande(QStringLiteral("cle SOC1"));
    b->commande(QStringLiteral("reserve 14=401000|"));
    ecrit(donnees() + QStringLiteral("/LOGUTIL.DAT"), QByteArray("POSTEB              "));
    b->tue();
    // Alone now: the registry is blanked and LOGUTIL.DAT deleted.
    connecte();
    EXPECT_EQ(registre().LettrePoste(), QStringLiteral("A"));
    EXPECT_TRUE(registre().entrees().isEmpty());
    EXPECT_FALSE(QFile::exists(donnees() + QStringLiteral("/LOGUTIL.DAT")));
}

// A workstation killed while the others work on: its slot lock went with its process, so what it
// had reserved binds nobody any more, and the workstation that next takes its letter starts
// without its entries.
TEST_F(TachesTest, LesEntreesDUnPosteTueNeBloquentPlusEtSaLettreRepartSansElles)
{
    auto b = autrePoste();
    ASSERT_EQ(b->commande(QStringLiteral("init")), QStringLiteral("A"));
    b->commande(QStringLiteral("cle SOC1"));
    ASSERT_EQ(b->commande(QStringLiteral("reserve 148|*")), QStringLiteral("OK"));
    connecte();
    ASSERT_EQ(registre().LettrePoste(), QStringLiteral("B"));
    EXPECT_EQ(registre().ReserveTache(QStringLiteral("148"), QStringLiteral("*")),
        QString::fromLatin1(entree(QStringLiteral("SOC1"), QStringLiteral("148"), 'A')));
    b->tue();
    EXPECT_EQ(registre().ReserveTache(QStringLiteral("148"), QStringLiteral("*")), QString());
    EXPECT_EQ(nombre(QStringLiteral("148")), 2); // the dead one's entry and this one's
    // Not this workstation's own entries, though: its letter's slot is its own.
    EXPECT_EQ(registre().ReserveTache(QString(), QStringLiteral("148")),
        QString::fromLatin1(entree(QStringLiteral("SOC1"), QStringLiteral("148"), 'B')));
    auto c = autrePoste();
    ASSERT_EQ(c->commande(QStringLiteral("init")), QStringLiteral("A"));
    EXPECT_EQ(nombre(QStringLiteral("148")), 1);
    c->commande(QStringLiteral("cle SOC1"));
    EXPECT_EQ(c->commande(QStringLiteral("reserve 148|*")),
        QString::fromLatin1(entree(QStringLiteral("SOC1"), QStringLiteral("148"), 'B')));
}

TEST_F(TachesTest, UnFichierQuiNePeutEtreOuvertEstSignaleEtLesReservationsRefusees)
{
    // The task file's name is taken by a folder.
    QDir(donnees()).mkpath(QStringLiteral("TacheRes.Dat"));
    EXPECT_FALSE(registre().InitTache());
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_TRUE(textesBoites()[0].contains(QStringLiteral("ne peut pas être ouvert")));
    EXPECT_TRUE(registre().indisponible());
    // Refused, and told once only.
    EXPECT_EQ(
        registre().ReserveTache(QStringLiteral("14=1"), QStringLiteral("*")), company::EntreeIndisponible());
    const QString refus = company::VerrouEnregistrement(14, QStringLiteral("1"));
    EXPECT_TRUE(refus.startsWith(QStringLiteral("!#")));
    EXPECT_TRUE(refus.contains(QStringLiteral("inaccessible")));
    EXPECT_FALSE(company::VerifSocieteLibre(4));
    EXPECT_FALSE(company::DebutTransaction());
    EXPECT_EQ(company::etatTransactions().NiveauTransaction, 0);
    EXPECT_EQ(
        ecran->boites().size(), 3); // + the refusal of the exclusive option, + the transaction's
}

TEST_F(TachesTest, SoixantePostesPrennentToutesLesLettresEtUnSoixanteEtUniemeNeDemarrePas)
{
    std::vector<std::unique_ptr<RegistreTaches>> postes;
    QString lettres;
    for (int i = 0; i < 60; ++i) {
        postes.push_back(std::make_unique<RegistreTaches>());
        ASSERT_TRUE(postes.back()->InitTache());
        lettres += postes.back()->LettrePoste();
    }
    EXPECT_TRUE(lettres.startsWith(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abc")));
    EXPECT_TRUE(lettres.endsWith(QStringLiteral("xyz{|")));
    EXPECT_FALSE(registre().InitTache());
    EXPECT_TRUE(registre().LettrePoste().isEmpty());
    // One logs out: its letter is free again.
    postes[6]->LiberePoste();
    ASSERT_TRUE(registre().InitTache());
    EXPECT_EQ(registre().LettrePoste(), QStringLiteral("G"));
}

TEST_F(TachesTest, UnDossierQuiNAQueLAncienFichierLUtiliseAvecSesPositions)
{
    connecte();
    QDir(donnees()).mkpath(QStringLiteral("SOC1"));
    ecrit(donnees() + QStringLiteral("/SOC1/TACHE.DAT"), QByteArray(62 + 40, ' '));
    registre().UtiliseDossierTaches(donneesWin() + QStringLiteral("SOC1"));
    EXPECT_EQ(registre().ReserveTache(QStringLiteral("18=VT"), QStringLiteral("*")), QString());
    registre().UtiliseRegistrePrincipal();
    const QByteArray ancien = contenu(donnees() + QStringLiteral("/SOC1/TACHE.DAT"));
    EXPECT_EQ(ancien.mid(61, 40), entree(QStringLiteral("SOC1"), QStringLiteral("18=VT"), 'A'));
    EXPECT_FALSE(QFile::exists(donnees() + QStringLiteral("/SOC1/TacheRes.Dat")));
    EXPECT_TRUE(registre().entrees().isEmpty()); // the main file is another
}

// A workstation that hangs while holding the edit guard: the others wait a bounded time, then
// give up, say which workstation holds it, and treat the operation as a conflict.
TEST_F(TachesTest, UneGardeTenueTropLongtempsEstAbandonneeEnNommantLePosteQuiLaTient)
{
    RegistreTaches autre;
    ASSERT_TRUE(autre.InitTache());
    connecte();
    ASSERT_EQ(autre.LettrePoste(), QStringLiteral("A"));
    ecrit(donnees() + QStringLiteral("/LOGUTIL.DAT"), QByteArray("PC-COMPTA           "));
    ASSERT_TRUE(autre.SelectionneFichierTaches()); // and never released
    registre().delaiGardeMs = 300;
    const double debut = vztest::horloge().secondes();
    EXPECT_EQ(
        registre().ReserveTache(QStringLiteral("14=1"), QStringLiteral("*")), company::EntreeIndisponible());
    EXPECT_GE(vztest::horloge().secondes() - debut, 0.3);
    EXPECT_LT(vztest::horloge().secondes() - debut, 0.35); // given up after the wait, not later
    EXPECT_EQ(nombre(QStringLiteral("14=1")), 0);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_TRUE(textesBoites()[0].contains(QStringLiteral("par le poste 'PC-COMPTA'")));
    // Once released, the next operation goes through.
    autre.LibereVerrouEdition();
    EXPECT_EQ(registre().ReserveTache(QStringLiteral("14=1"), QStringLiteral("*")), QString());
    EXPECT_EQ(nombre(QStringLiteral("14=1")), 1);
}

// A program that ends with the task registry open closes its handles from the registry's
// destructor at exit: the handle table is still there (under the sanitizers, any read of freed
// memory would end the helper with an error).
TEST_F(TachesTest, UnProgrammeQuiFinitAvecLeRegistreOuvertSortProprement)
{
    auto aide = autrePoste();
    ASSERT_TRUE(aide->demarre());
    EXPECT_EQ(aide->commande(QStringLiteral("init")).size(), 1);
    aide->fermeEntree();
    EXPECT_EQ(aide->attendFin(), 0);
    EXPECT_EQ(aide->erreurs(), QString());
}
