/*
 * These tests follow a workstation from its identifier to its two-digit number and its login
 * record. The identifier leads to a number through the "Réseau" section of the ini file, and
 * InitTache, called before each login, gives the slot letter whose twenty-byte record in
 * LOGUTIL.DAT receives the name. When the stored identifier is unknown or already in use,
 * ConnectePoste goes through the installed ServicesPoste, which a scripted window replaces here.
 * The tests then compare the raw bytes of the log, blanks included.
 */
#include "fixture.h"

#include "company/identification.h"
#include "company/poste.h"
#include "core/ini.h"

using namespace company;

namespace {

// The identification window, as a user who types an identifier and validates it.
class IdentificationScriptee : public ServicesPoste
{
public:
    explicit IdentificationScriptee(QString saisie)
        : m_saisie(std::move(saisie))
    {
    }
    // The list is loaded before the typed name is added, and the name is then validated by its
    // position in that list. A name that did not get into the list gives indexOf -1, so the
    // outcome is left to valide.
    bool InitUtil() override
    {
        ++ouvertures;
        IdentificationOrdinateur id;
        id.charge();
        if (!m_saisie.isEmpty()) id.ajoute(m_saisie);
        return id.valide(static_cast<int>(id.identifiants().indexOf(m_saisie))).valide();
    }
    int ouvertures = 0;

private:
    QString m_saisie;
};

class PosteTest : public CompanyTest
{
protected:
    // The scripted windows are locals of the test bodies and are gone by now, so the installed
    // pointer is taken out before the base class cleans up.
    void TearDown() override
    {
        installeServicesPoste(nullptr);
        CompanyTest::TearDown();
    }
    QString fichierIdentifiant() const { return racine() + QStringLiteral("/"); }
    void ecritIdentifiantSysteme(const QByteArray& ligne) { EcritIdentifiant(QString::fromLatin1(ligne)); }
    QByteArray logUtil() const { return contenu(donnees() + QStringLiteral("/LOGUTIL.DAT")); }
};

} // namespace

TEST_F(PosteTest, PremierOrdinateurDUnDossierNeuf)
{
    IdentificationScriptee fenetre(QStringLiteral("POSTE1"));
    installeServicesPoste(&fenetre);
    ASSERT_TRUE(InitTache());
    // With false the window may not open, so a machine without an identifier fails to log in and
    // keeps number "00". The count of 1 after the second call confirms that this first call opened
    // nothing.
    EXPECT_FALSE(ConnectePoste(false));
    EXPECT_EQ(core::programme().NumPoste, QStringLiteral("00"));
    ASSERT_TRUE(ConnectePoste());
    EXPECT_EQ(fenetre.ouvertures, 1);
    EXPECT_EQ(core::programme().NumPoste, QStringLiteral("00"));
    EXPECT_EQ(logUtil(), QByteArray("POSTE1              "));
    QString id;
    EXPECT_TRUE(LitIdentifiant(id));
    EXPECT_EQ(id, QStringLiteral("POSTE1"));
    EXPECT_EQ(core::LitIni(QStringLiteral("Réseau"), QStringLiteral("00")), QStringLiteral("POSTE1"));
    // The logout blanks the record.
    EffaceLogUtil();
    // The record is blanked while the slot letter is still held; once LiberePoste has run,
    // LettrePoste is empty.
    LiberePoste();
    EXPECT_EQ(logUtil(), QByteArray(20, ' '));
    EXPECT_TRUE(LettrePoste().isEmpty());
}

TEST_F(PosteTest, LeSwitchUTRemplaceUneLigneVide)
{
    EcritIdentifiant(QString());
    // The value is cut at the next blank and put in capitals: "/UT:poste2 /DEBUG" gives "POSTE2".
    // A stored identifier wins over the switch and keeps its own case.
    core::programme().LigneCommande = QStringLiteral(" /ch:x /UT:poste2 /DEBUG ");
    QString id;
    EXPECT_TRUE(LitIdentifiant(id));
    EXPECT_EQ(id, QStringLiteral("POSTE2"));
    EcritIdentifiant(QStringLiteral("Compta"));
    EXPECT_EQ(IdentifiantOrdinateur(), QStringLiteral("Compta"));
}

TEST_F(PosteTest, LeNumeroSeTrouveSansRegardALaCasseNiAuxBlancs)
{
    core::EcritIni(QStringLiteral("Réseau"), QStringLiteral("00"), QStringLiteral("AUTRE"));
    core::EcritIni(QStringLiteral("Réseau"), QStringLiteral("03"), QStringLiteral(" Compta "));
    EXPECT_EQ(NumeroPosteIdentifiant(QStringLiteral("COMPTA")), QStringLiteral("03"));
    EXPECT_EQ(NumeroPosteIdentifiant(QStringLiteral("inconnu")), QString());
    // Numbers 00 and 03 are taken, so the search returns the first gap, 01, and not the number
    // after the highest.
    EXPECT_EQ(PremierNumeroLibre(), QStringLiteral("01"));
    EcritIdentifiant(QStringLiteral("compta"));
    ASSERT_TRUE(InitTache());
    EXPECT_TRUE(ConnectePoste(false));
    EXPECT_EQ(core::programme().NumPoste, QStringLiteral("03"));
}

TEST_F(PosteTest, SoixanteEtUnNumerosPrisRefusentUnNouvelIdentifiant)
{
    // Keys are padded to two digits but names are not, so key "07" holds "P7". Once 00 to 60 are
    // taken a new name is refused, while "p7" still finds its old number.
    for (int n = 0; n <= 60; ++n)
        core::EcritIni(QStringLiteral("Réseau"), QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')),
            QStringLiteral("P%1").arg(n));
    EXPECT_EQ(PremierNumeroLibre(), QString());
    ASSERT_TRUE(InitTache());
    EXPECT_FALSE(EnregistrePoste(QStringLiteral("NOUVEAU")));
    EXPECT_TRUE(EnregistrePoste(QStringLiteral("p7")));
    EXPECT_EQ(core::programme().NumPoste, QStringLiteral("07"));
}

TEST_F(PosteTest, UnIdentifiantDejaConnecteEstSignalePuisLaFenetreOuverte)
{
    IdentificationScriptee fenetre(QStringLiteral("NOUVEAU"));
    installeServicesPoste(&fenetre);
    EcritIdentifiant(QStringLiteral("COMPTA"));
    // Another workstation holds slot A under that identifier, so the log is kept at login.
    auto b = autrePoste();
    ASSERT_EQ(b->commande(QStringLiteral("init")), QStringLiteral("A"));
    ecrit(donnees() + QStringLiteral("/LOGUTIL.DAT"), QByteArray("COMPTA              "));
    ASSERT_TRUE(InitTache());
    ASSERT_TRUE(ConnectePoste());
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites()[0].texte,
        QStringLiteral("L'identifiant \"COMPTA\" est déjà\nutilisé sur un autre poste."));
    EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("Identification Ordinateur"));
    EXPECT_EQ(fenetre.ouvertures, 1);
    EXPECT_EQ(IdentifiantOrdinateur(), QStringLiteral("NOUVEAU"));
    // This process gets slot B, so its name fills bytes 20 to 39 and the record of slot A stays as
    // it was.
    EXPECT_EQ(logUtil(), QByteArray("COMPTA              NOUVEAU             "));
}

TEST_F(PosteTest, LogUtilSeCompareAvecLaCasseExacte)
{
    // The file has 41 bytes: slot A is "Compta", slot B is blank and slot C holds a single
    // character. Slot D would start at byte 60, past the end, and reads as empty.
    ecrit(donnees() + QStringLiteral("/LOGUTIL.DAT"),
        QByteArray("Compta              ") + QByteArray(20, ' ') + "Z");
    EXPECT_TRUE(IdentifiantConnecte(QStringLiteral(" Compta")));
    EXPECT_FALSE(IdentifiantConnecte(QStringLiteral("COMPTA")));
    EXPECT_EQ(LitLogUtil(QStringLiteral("A")), QStringLiteral("Compta"));
    EXPECT_EQ(LitLogUtil(QStringLiteral("B")), QString());
    EXPECT_EQ(LitLogUtil(QStringLiteral("D")), QString()); // past the end of the file
}
