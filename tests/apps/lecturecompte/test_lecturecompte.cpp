// The deliverable library LectureCompte loaded as an outside program loads it (dlopen): a company
// opened through its session and an account read; users and passwords checked; codes and account
// numbers that would reach further refused; its state apart from its client's.

#include "core/etat.h"
#include "core/processus.h"
#include "platform/dao/dao.h"
#include "platform/win/machine.h"
#include "session/acces.h"
#include "session/motdepasse.h"

#include <QDir>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

// The library's entry points (apps/lecturecompte/lecturecompte.h), found once by name as an outside
// program finds them.
struct Bibliotheque
{
    using Ouvre = int (*)(const char*, const char*, const char*, const char*);
    using Lit = int (*)(const char*, char*, int);
    using Ferme = void (*)();
    using Erreur = const char* (*)();
    // The four pointers stay null when the library or a name is not found; SetUp checks them
    // before a test calls through them.
    Ouvre ouvre = nullptr;
    Lit lit = nullptr;
    Ferme ferme = nullptr;
    Erreur erreur = nullptr;

    // The static is filled by the first call and shared by all later ones. The handle is never
    // closed, so the pointers stay valid until the process ends.
    static Bibliotheque& charge()
    {
        static Bibliotheque b = [] {
            Bibliotheque r;
            // RTLD_NOW makes an unresolved function fail here rather than at its first call.
            // RTLD_LOCAL keeps the library's symbols from serving libraries loaded later.
            void* h = ::dlopen(VZ_LECTURECOMPTE, RTLD_NOW | RTLD_LOCAL);
            if (!h) return r;
            // dlsym gives an untyped address: the compiler cannot check these signatures against
            // the library, so a change there must be repeated in the aliases above.
            r.ouvre = reinterpret_cast<Ouvre>(::dlsym(h, "vzlcOuvreSociete"));
            r.lit = reinterpret_cast<Lit>(::dlsym(h, "vzlcLitCompte"));
            r.ferme = reinterpret_cast<Ferme>(::dlsym(h, "vzlcFermeSociete"));
            r.erreur = reinterpret_cast<Erreur>(::dlsym(h, "vzlcDerniereErreur"));
            return r;
        }();
        return b;
    }
};

// Each test gets its own temporary data folder with two companies, while the library itself is
// loaded once and shared. Tests go through ouvre and compte, which wrap the C entry points.
class LectureCompte : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT here ends SetUp and the test body is skipped, but TearDown still runs.
        ASSERT_TRUE(tmp.isValid());
        ASSERT_TRUE(b.ouvre && b.lit && b.ferme && b.erreur) << "libLectureCompte.so introuvable : " VZ_LECTURECOMPTE;
        QDir(tmp.path()).mkpath(QStringLiteral("machine"));
        win::definitRacineMachine(tmp.path() + QStringLiteral("/machine"));
        // SOC1 without users, SOC2 whose user JEAN has a password.
        for (const char* code : { "SOC1", "SOC2" }) {
            const QString dossier = donnees() + u'/' + QString::fromLatin1(code);
            QDir().mkpath(dossier);
            dao::DBEngine().CreateDatabase(dossier + QStringLiteral("/PrmEdt.mdb")).Close();
            dao::Database db = dao::DBEngine().CreateDatabase(dossier + QStringLiteral("/VUREZO.mdb"));
            db.Execute(QStringLiteral("CREATE TABLE PlanCP (Compte TEXT(9), Nom TEXT(30))"));
            // The name carries the company's code, so reading 411000 tells which company is open.
            db.Execute(QStringLiteral("INSERT INTO PlanCP VALUES ('411000', 'Clients ") + QString::fromLatin1(code)
                + QStringLiteral("')"));
            db.Execute(QStringLiteral("INSERT INTO PlanCP VALUES ('512000', 'Banque')"));
            db.Close();
        }
        dao::Database db = dao::DBEngine().OpenDatabase(donnees() + QStringLiteral("/SOC2/VUREZO.mdb"));
        db.Execute(QStringLiteral("CREATE TABLE SysUtil (Nom TEXT(50), Codeutil TEXT(100), DROITS TEXT(255))"));
        db.Execute(QStringLiteral("CREATE INDEX Nom ON SysUtil (Nom)"));
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SysUtil"));
        // The user is added through a recordset because EcritChampCrypte writes into the current
        // record. Both fields must be set between AddNew and Update, which saves them.
        rs.AddNew();
        rs(QStringLiteral("Nom")).setValue(QStringLiteral("JEAN"));
        rs(QStringLiteral("Codeutil")).setValue(session::EmpreinteMotDePasse(QStringLiteral("s3cr")));
        session::EcritChampCrypte(rs, QStringLiteral("DROITS"), QStringLiteral("/25/"));
        rs.Update();
        rs.Close();
        db.Close();
    }
    void TearDown() override
    {
        // The pointer may be null if SetUp stopped early. Closing here keeps a company from
        // staying open for the next test and comes before tmp deletes its files.
        if (b.ferme) b.ferme();
        win::definitRacineMachine({});
    }

    QString donnees() const { return tmp.path() + QStringLiteral("/donnees"); }
    int ouvre(const char* societe, const char* utilisateur = "", const char* motDePasse = "")
    {
        // The temporary UTF-8 bytes live until the end of this statement, so the library may read
        // the pointer only during the call.
        return b.ouvre(donnees().toUtf8().constData(), societe, utilisateur, motDePasse);
    }
    // The account's name, or "<n: message>" when the library refuses.
    std::string compte(const char* numero)
    {
        char intitule[64];
        const int r = b.lit(numero, intitule, int(sizeof intitule));
        // The buffer has no initial value, so it is read only when the call returned 0.
        return r == 0 ? std::string(intitule) : "<" + std::to_string(r) + ": " + b.erreur() + ">";
    }

    Bibliotheque& b = Bibliotheque::charge();
    QTemporaryDir tmp;
    // Declared after tmp, so it is destroyed first, while the folder still exists.
    core::Processus processus { core::Processus::Plateforme::Neuve };
};

TEST_F(LectureCompte, OuvreUneSocieteSansUtilisateursEtLitSesComptes)
{
    // The folder is SOC1; the code is accepted in lower case.
    ASSERT_EQ(ouvre("soc1"), 0) << b.erreur();
    EXPECT_STREQ(b.erreur(), "");
    EXPECT_EQ(compte("411000"), "Clients SOC1");
    EXPECT_EQ(compte(" 512000 "), "Banque");
    EXPECT_EQ(compte("401000"), "<1: Le compte 401000 n'existe pas.>");
    // A number that would end the statement's text is a number like any other.
    EXPECT_EQ(compte("4' OR '1'='1"), "<1: Le compte 4' OR '1'='1 n'existe pas.>");
}

TEST_F(LectureCompte, UnNomTropLongEstCoupeALaTailleDonnee)
{
    ASSERT_EQ(ouvre("SOC1"), 0) << b.erreur();
    char court[4];
    // Four bytes hold three letters and the closing zero. The cut is not an error: the call still
    // returns 0.
    ASSERT_EQ(b.lit("512000", court, int(sizeof court)), 0);
    EXPECT_STREQ(court, "Ban");
}

TEST_F(LectureCompte, UneSocieteAvecUtilisateursDemandeLeMotDePasse)
{
    EXPECT_EQ(ouvre("SOC2"), 1);
    // A refused opening leaves no company open, so reading fails as well.
    EXPECT_EQ(compte("411000"), "<1: Aucune société n'est ouverte.>");
    EXPECT_EQ(ouvre("SOC2", "JEAN", "faux"), 1);
    // JEAN's password under an unknown name is refused too.
    EXPECT_EQ(ouvre("SOC2", "PAUL", "s3cr"), 1);
    ASSERT_EQ(ouvre("SOC2", "JEAN", "s3cr"), 0) << b.erreur();
    EXPECT_EQ(compte("411000"), "Clients SOC2");
}

TEST_F(LectureCompte, UneSecondeOuvertureFermeLaPremiere)
{
    ASSERT_EQ(ouvre("SOC1"), 0) << b.erreur();
    ASSERT_EQ(ouvre("SOC2", "JEAN", "s3cr"), 0) << b.erreur();
    EXPECT_EQ(compte("411000"), "Clients SOC2");
    b.ferme();
    // Closing SOC2 does not bring SOC1 back.
    EXPECT_EQ(compte("411000"), "<1: Aucune société n'est ouverte.>");
}

TEST_F(LectureCompte, UnCodeQuiNEstPasUnDossierDesDonneesEstRefuse)
{
    struct Cas
    {
        const char* code;
        const char* message;
    };
    // The first code would lead out of the data folder and the empty one to the folder itself, so
    // both are refused as codes. SOC3 is well formed and is refused only because its folder is
    // missing.
    const Cas cas[] = {
        { "../SOC1", "Le code société \"../SOC1\" n'est pas valide." },
        { "", "Le code société \"\" n'est pas valide." },
        { "SOC3", "La société SOC3 n'existe pas dans le dossier de données." },
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(ouvre(c.code), 1) << c.code;
        EXPECT_STREQ(b.erreur(), c.message);
    }
}

// The library keeps its own copy of the business state: what it opened is not its client's.
TEST_F(LectureCompte, SonEtatNEstPasCeluiDuProgrammeQuiLaCharge)
{
    core::dossier().CodeDossier = QStringLiteral("AUTRE");
    ASSERT_EQ(ouvre("SOC1"), 0) << b.erreur();
    EXPECT_EQ(core::dossier().CodeDossier, QStringLiteral("AUTRE"));
    // The library was given a data folder, yet the field of this program's own state is still
    // empty.
    EXPECT_TRUE(core::programme().RepDonnees.isEmpty());
}

} // namespace
