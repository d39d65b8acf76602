// Users, passwords and rights without windows: the catalogue tree of SysGroupe, the tree's state
// in the rights window, the users' store with its hashes, the login's checks, the rights
// window's checks and saving, and the fax senders' list.

#include "platform/vb/erreur.h"
#include "session/acces.h"
#include "session/arbredroits.h"
#include "session/menus.h"
#include "session/motdepasse.h"
#include "session/societe.h"
#include "session/utilisateurs.h"
#include "tests/session/societe_complete.h"
#include "tests/support/noms.h"

#include <QSet>

using namespace session;

namespace {

// ---------------------------------------------------------------- the catalogue tree

QString sansEt(QString t)
{
    return t.remove(u'&').trimmed();
}

TEST(GroupeDroits, ChaqueOptionEstUneFeuilleUneSeuleFois)
{
    QList<int> feuilles;
    for (const NoeudDroits& n : ContenuGroupeDroits())
        if (n.feuille) feuilles.append(n.code);
    std::sort(feuilles.begin(), feuilles.end());
    QList<int> attendues;
    for (int i = 1; i <= NombreOptions; ++i)
        attendues.append(i);
    EXPECT_EQ(feuilles, attendues);
}

TEST(GroupeDroits, LesParentsSontDesBranchesDeclareesAvant)
{
    QSet<int> branches { 0 };
    for (const NoeudDroits& n : ContenuGroupeDroits()) {
        EXPECT_TRUE(branches.contains(n.parent)) << n.libelle.toStdString();
        EXPECT_FALSE(n.libelle.isEmpty());
        EXPECT_FALSE(n.libelle.contains(u'&')) << n.libelle.toStdString();
        if (!n.feuille) {
            EXPECT_GE(n.code, PremierCodeBranche);
            branches.insert(n.code);
        }
    }
}

// A leaf started from a menu carries the item's caption and sits under the branch of its menu,
// whose own label is the caption of the title or of the item that opens it.
TEST(GroupeDroits, LesFeuillesSuiventLesMenus)
{
    const ModeleMenus menus = ModeleMenus::principal();
    QHash<int, NoeudDroits> parCode;
    for (const NoeudDroits& n : ContenuGroupeDroits())
        parCode.insert(n.code, n);
    for (const OptionDeMenu& o : OptionsDesMenus()) {
        const int p = menus.position(o.menu, o.index);
        ASSERT_GT(p, 0) << o.option;
        const NoeudDroits& feuille = parCode.value(o.option);
        EXPECT_EQ(feuille.libelle, sansEt(menus.element(p).legende)) << o.option;
        if (o.menu == QLatin1String("Main")) continue;
        const ElementMenu& ouvrant = menus.element(menus.element(p).parent);
        EXPECT_EQ(parCode.value(feuille.parent).libelle, sansEt(ouvrant.legende)) << o.option;
    }
    // A few in full: the rights window itself, the deferred purchases, the options title.
    EXPECT_EQ(parCode.value(1).libelle, QStringLiteral("Droits d'accès"));
    EXPECT_EQ(parCode.value(parCode.value(1).parent).libelle, QStringLiteral("Init."));
    EXPECT_EQ(parCode.value(parCode.value(27).parent).libelle, QStringLiteral("Saisies différées"));
    EXPECT_EQ(
        parCode.value(parCode.value(parCode.value(27).parent).parent).libelle, QStringLiteral("Quotidien"));
    EXPECT_EQ(parCode.value(113).libelle, QStringLiteral("Options"));
    EXPECT_EQ(parCode.value(140).libelle, QStringLiteral("Boîte à outils"));
}

// ---------------------------------------------------------------- the tree's state

// Two levels under one root: Racine > (A > 1, 2), 3.
QList<NoeudDroits> petitArbre()
{
    return { { 1000, 0, QStringLiteral("Racine"), false }, { 1001, 1000, QStringLiteral("A"), false },
        { 1, 1001, QStringLiteral("un"), true }, { 2, 1001, QStringLiteral("deux"), true },
        { 3, 1000, QStringLiteral("trois"), true } };
}

TEST(ArbreDroits, LesImagesSuiventLEtat)
{
    ArbreDroits a;
    a.charge(petitArbre());
    EXPECT_EQ(a.image(1000), ImageFerme);
    a.ouvert(1000, true);
    EXPECT_EQ(a.image(1000), ImageOuvert);
    EXPECT_EQ(a.image(1), ImageFeuille);
    EXPECT_TRUE(a.bascule(1));
    EXPECT_EQ(a.image(1), ImageNonSelec);
    EXPECT_FALSE(a.bascule(1001)) << "a branch does not switch";
    EXPECT_EQ(a.droitsRefuses(), QStringLiteral("/1/"));
}

TEST(ArbreDroits, UneBrancheFixeToutesSesFeuillesAToutNiveau)
{
    ArbreDroits a;
    a.charge(petitArbre());
    EXPECT_EQ(a.fixeSous(1000, false).size(), 3);
    EXPECT_FALSE(a.uneAccordee());
    EXPECT_EQ(a.droitsRefuses(), QStringLiteral("/1/2/3/"));
    EXPECT_EQ(a.fixeSous(1001, true), (QList<int> { 1, 2 }));
    EXPECT_EQ(a.droitsRefuses(), QStringLiteral("/3/"));
}

// "/11/" refuses 11 and not 1; the text read back gives the same tree.
TEST(ArbreDroits, LesDroitsSeRelisent)
{
    QList<NoeudDroits> noeuds { { 1000, 0, QStringLiteral("R"), false } };
    for (int n : { 1, 11, 111 })
        noeuds.append({ n, 1000, QString::number(n), true });
    ArbreDroits a;
    a.charge(noeuds);
    a.appliqueDroits(QStringLiteral("/11/"));
    EXPECT_TRUE(a.accorde(1));
    EXPECT_FALSE(a.accorde(11));
    EXPECT_TRUE(a.accorde(111));
    ArbreDroits b;
    b.charge(noeuds);
    b.appliqueDroits(a.droitsRefuses());
    EXPECT_EQ(b.droitsRefuses(), QStringLiteral("/11/"));
}

// ---------------------------------------------------------------- the company's users

class Utilisateurs : public SocieteComplete
{
protected:
    void SetUp() override
    {
        SocieteComplete::SetUp();
        session::session() = {};
    }
    void TearDown() override
    {
        session::session() = {};
        SocieteComplete::TearDown();
    }
    ArbreDroits arbreComplet()
    {
        ArbreDroits a;
        a.charge(ContenuGroupeDroits());
        return a;
    }
    QString stocke(const QString& nom)
    {
        return vb::CStr(valeur(QStringLiteral("SELECT Codeutil FROM SysUtil WHERE Nom = '%1'").arg(nom)));
    }
};

// The master database holds the catalogue tree, and the reading gives it back parents first.
TEST_F(Utilisateurs, LaBaseMaitreContientLArbre)
{
    dao::Database maitre = dao::DBEngine().OpenDatabase(donnees() + QStringLiteral("/VUREZO.MDB"));
    const QList<NoeudDroits> lus = LitGroupeDroits(maitre);
    maitre.Close();
    EXPECT_EQ(lus.size(), ContenuGroupeDroits().size());
    QSet<int> places { 0 };
    for (const NoeudDroits& n : lus) {
        EXPECT_TRUE(places.contains(n.parent)) << n.code;
        places.insert(n.code);
    }
}

// Saved passwords are salted slow hashes: the 4 characters typed never stand in the table, and
// two users with the same password do not share a stored value.
TEST_F(Utilisateurs, LesMotsDePasseSontHachesJamaisEnClair)
{
    GestionDroits g(db());
    ArbreDroits a = arbreComplet();
    g.enregistre(true, QStringLiteral("ALAIN"), QStringLiteral("AB12"), a);
    g.enregistre(true, QStringLiteral("ZOE"), QStringLiteral("AB12"), a);
    EXPECT_TRUE(stocke(QStringLiteral("ALAIN")).startsWith(QStringLiteral("pbkdf2-sha256$")));
    EXPECT_FALSE(stocke(QStringLiteral("ALAIN")).contains(QStringLiteral("AB12")));
    EXPECT_NE(stocke(QStringLiteral("ALAIN")), stocke(QStringLiteral("ZOE")));
    ControleConnexion c(db());
    EXPECT_TRUE(c.verifie(QStringLiteral("alain"), QStringLiteral("AB12")).accepte());
}

struct CasConnexion
{
    const char* nom;
    const char* motDePasse;
    ResultatConnexion::Issue issue;
    const char* message;
};

class ConnexionCas : public Utilisateurs, public ::testing::WithParamInterface<CasConnexion>
{
};

TEST_P(ConnexionCas, LaConnexionDitPourquoiElleRefuse)
{
    GestionDroits g(db());
    ArbreDroits a = arbreComplet();
    a.bascule(25);
    g.enregistre(true, QStringLiteral("MARIE"), QStringLiteral("M1"), a);
    a.fixeTout(false);
    // Nothing granted: stored only through the store, as the window refuses it.
    StockUtilisateurs(db()).ecrit(QStringLiteral("VIDE"), QStringLiteral("V1"), a.droitsRefuses());
    const CasConnexion& cas = GetParam();
    const ResultatConnexion r
        = ControleConnexion(db()).verifie(QString::fromUtf8(cas.nom), QString::fromUtf8(cas.motDePasse));
    EXPECT_EQ(r.issue, cas.issue);
    EXPECT_EQ(r.message, QString::fromUtf8(cas.message));
    if (r.accepte()) {
        EXPECT_TRUE(DroitRefuse(r.droits, 25));
        EXPECT_TRUE(r.maitre);
    }
}

const CasConnexion kCasConnexion[] = {
    { "MARIE", "M1", ResultatConnexion::Acceptee, "" },
    { "", "M1", ResultatConnexion::NomVide, "!#Vous devez saisir le nom de l'utilisateur." },
    { "PAUL", "M1", ResultatConnexion::Inconnu,
        "!#Cet utilisateur n'existe pas.@@Appuyez sur la touche F4, ou cliquez sur@l'icône de recherche pour "
        "consulter la liste." },
    { "MARIE", "m1", ResultatConnexion::MotDePasseFaux, "!#Ce mot de passe n'est pas correct." },
    { "VIDE", "V1", ResultatConnexion::AccesRefuse, "!#L'accès n'est pas autorisé." },
};

void PrintTo(const CasConnexion& c, std::ostream* os)
{
    const char* issues[] = { "Acceptee", "NomVide", "Inconnu", "MotDePasseFaux", "AccesRefuse" };
    *os << issues[c.issue];
}

INSTANTIATE_TEST_SUITE_P(
    Utilisateurs, ConnexionCas, ::testing::ValuesIn(kCasConnexion), vztest::NomLisible());

// A password stored by older versions in the scrambled form is accepted once and replaced.
TEST_F(Utilisateurs, LAncienneFormeEstRemplaceeALaConnexion)
{
    execute(QStringLiteral("INSERT INTO SysUtil (Nom, Codeutil, DROITS) VALUES ('JEAN', '%1', '')")
                .arg(CrypteDroit(QStringLiteral("OLD1"))));
    EXPECT_TRUE(ControleConnexion(db()).verifie(QStringLiteral("JEAN"), QStringLiteral("OLD1")).accepte());
    EXPECT_TRUE(stocke(QStringLiteral("JEAN")).startsWith(QStringLiteral("pbkdf2-sha256$")));
    EXPECT_TRUE(ControleConnexion(db()).verifie(QStringLiteral("JEAN"), QStringLiteral("OLD1")).accepte());
}

// Without selective rights only the company password is asked: any name, the reserved row.
TEST_F(Utilisateurs, LeMotDePasseSocieteSeulSansDroitsSelectifs)
{
    GestionDroits g(db());
    EXPECT_EQ(g.protection(), Protection::Aucune);
    EXPECT_TRUE(ControleConnexion(db()).verifie(QString(), QString()).accepte());
    ArbreDroits a = arbreComplet();
    g.enregistre(false, QString(), QStringLiteral("SOC"), a);
    EXPECT_EQ(g.protection(), Protection::MotDePasseSociete);
    EXPECT_EQ(g.mode(), QStringLiteral("N"));
    EXPECT_TRUE(g.noms().isEmpty()) << "the reserved row is no user";
    EXPECT_TRUE(ControleConnexion(db()).verifie(QString(), QStringLiteral("SOC")).accepte());
    EXPECT_EQ(ControleConnexion(db()).verifie(QString(), QStringLiteral("XXX")).issue,
        ResultatConnexion::MotDePasseFaux);
    // No password: the company is no longer protected.
    g.enregistre(false, QString(), QString(), a);
    EXPECT_EQ(g.protection(), Protection::Aucune);
}

TEST_F(Utilisateurs, LaVerificationAvantEnregistrement)
{
    GestionDroits g(db());
    ArbreDroits a = arbreComplet();
    EXPECT_EQ(g.verifie(QString(), QStringLiteral("A"), a).message, MessageNomObligatoire);
    EXPECT_EQ(g.verifie(QStringLiteral("X"), QString(), a).champ, 2);
    // Ctrl-click on the root branch: nothing granted.
    for (const NoeudDroits& n : a.noeuds())
        if (n.parent == 0) a.fixeSous(n.code, false);
    const GestionDroits::Refus r = g.verifie(QStringLiteral("X"), QStringLiteral("A"), a);
    EXPECT_EQ(r.message, QStringLiteral("i#Une option au moins doit être sélectionnée !"));
    EXPECT_EQ(r.titre, QStringLiteral("Validation"));
    EXPECT_EQ(r.champ, 3);
}

// Somebody must keep option 1: the first user without it is refused, the last one who holds it
// cannot be deleted, nor lose it by a copy.
TEST_F(Utilisateurs, UnMaitreResteToujours)
{
    GestionDroits g(db());
    ArbreDroits sansDroits = arbreComplet();
    sansDroits.bascule(1);
    EXPECT_EQ(g.controleMaitres(true, QStringLiteral("PAUL"), sansDroits).message, MessageMaitreRequis);
    ArbreDroits complet = arbreComplet();
    g.enregistre(true, QStringLiteral("MARIE"), QStringLiteral("M1"), complet);
    EXPECT_TRUE(g.controleMaitres(true, QStringLiteral("PAUL"), sansDroits).valide());
    g.enregistre(true, QStringLiteral("PAUL"), QStringLiteral("P1"), sansDroits);
    EXPECT_EQ(g.controleMaitres(true, QStringLiteral("MARIE"), sansDroits).message, MessageMaitreRequis);
    EXPECT_EQ(g.peutSupprimer(QStringLiteral("MARIE")).message, MessageDernierMaitre);
    EXPECT_TRUE(g.peutSupprimer(QStringLiteral("PAUL")).valide());
    EXPECT_EQ(g.copie(QStringLiteral("MARIE"), sansDroits).message, MessageMaitreRequis);
    // The copy gives PAUL everything and keeps his password.
    EXPECT_TRUE(g.copie(QStringLiteral("PAUL"), complet).valide());
    EXPECT_TRUE(g.peutSupprimer(QStringLiteral("MARIE")).valide());
    EXPECT_TRUE(ControleConnexion(db()).verifie(QStringLiteral("PAUL"), QStringLiteral("P1")).maitre);
    EXPECT_TRUE(g.supprime(QStringLiteral("MARIE")));
    EXPECT_EQ(g.noms(), QStringList { QStringLiteral("PAUL") });
}

// Switching between company password and selective rights empties the table.
TEST_F(Utilisateurs, UnChangementDeModeVideLaTable)
{
    GestionDroits g(db());
    ArbreDroits a = arbreComplet();
    g.enregistre(true, QStringLiteral("MARIE"), QStringLiteral("M1"), a);
    EXPECT_FALSE(g.changeDeMode(true));
    EXPECT_TRUE(g.changeDeMode(false));
    g.enregistre(false, QString(), QStringLiteral("SOC"), a);
    EXPECT_EQ(nombreLignes(QStringLiteral("SysUtil")), 1);
    EXPECT_TRUE(g.changeDeMode(true));
    g.enregistre(true, QStringLiteral("PAUL"), QStringLiteral("P1"), a);
    EXPECT_EQ(g.protection(), Protection::DroitsSelectifs);
    EXPECT_EQ(nombreLignes(QStringLiteral("SysUtil")), 1);
}

// All 148 options refused still fit: the rights text is scrambled into a memo.
TEST_F(Utilisateurs, ToutesLesOptionsRefuseesTiennentDansLaTable)
{
    ArbreDroits a = arbreComplet();
    a.fixeTout(false);
    StockUtilisateurs(db()).ecrit(QStringLiteral("RIEN"), QStringLiteral("R"), a.droitsRefuses());
    ArbreDroits relu = arbreComplet();
    EXPECT_TRUE(GestionDroits(db()).chargeUtilisateur(QStringLiteral("RIEN"), relu));
    EXPECT_FALSE(relu.uneAccordee());
}

// The accepted login gives the session, the rights and the remembered user; forgetting him
// writes "0".
TEST_F(Utilisateurs, LaConnexionAppliqueLesDroitsEtMemoriseLUtilisateur)
{
    ResultatConnexion r;
    r.droits = QStringLiteral("/2/25/");
    AppliqueConnexion(QStringLiteral("MARIE"), QStringLiteral("M1"), r);
    EXPECT_EQ(session::session().UtilisateurCourant, QStringLiteral("MARIE"));
    EXPECT_FALSE(OptionAutorisee(25));
    EXPECT_EQ(core::dossier().PersonnalisationRefusee, 1);
    EXPECT_EQ(UtilisateurMemorise(), QStringLiteral("MARIE"));
    OublieUtilisateur();
    EXPECT_EQ(
        core::LitIniAux(QStringLiteral("Poste : 01"), QStringLiteral("Utilisateur")), QStringLiteral("0"));
    EXPECT_TRUE(UtilisateurMemorise().isEmpty());
}

// In the order of the names, not of the codes, each followed by "/@/".
TEST_F(Utilisateurs, LitTableUtilisateurSuitLesNoms)
{
    EXPECT_TRUE(LitTableUtilisateur(db()).isEmpty());
    execute(QStringLiteral("INSERT INTO Utilisateur (Code, Nom) VALUES ('B', 'Zoé')"));
    execute(QStringLiteral("INSERT INTO Utilisateur (Code, Nom) VALUES ('A', 'Alain')"));
    EXPECT_EQ(LitTableUtilisateur(db()), QStringLiteral("A@@Alain/@/B@@Zoé/@/"));
    execute(QStringLiteral("DROP TABLE Utilisateur"));
    EXPECT_TRUE(LitTableUtilisateur(db()).isEmpty());
    EXPECT_TRUE(ecran->boites().isEmpty()) << "a missing table is no error";
}

} // namespace
