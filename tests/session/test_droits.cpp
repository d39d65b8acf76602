// The rights catalogue and the access checks against the other workstations.

#include "tests/company/fixture.h"

#include "session/acces.h"
#include "session/droits.h"

using namespace session;

namespace {

// Exercises the rights catalogue, the per-user refusals and the reservations that keep
// workstations from clashing. SetUp declares the catalogue, starts from an empty refusal text and
// opens two task registries: the global one plays this workstation, `autre` plays another. A test
// then sets refusals or reserves tasks, runs a check such as VerifDroit, and reads the result in
// two places: the message boxes shown and the number of task rows found by nombre(). Catalogue and
// refusals are shared global state, so TearDown empties them.
class Droits : public CompanyTest
{
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        ChargeCatalogueDroits();
        AppliqueDroitsUtilisateur(QString());
        ASSERT_TRUE(company::registre().InitTache());
        ASSERT_TRUE(autre.InitTache());
    }
    void TearDown() override
    {
        autre.reinitialise();
        VideDroits();
        CompanyTest::TearDown();
    }
    company::RegistreTaches autre; // a second workstation on the same data folder
};

TEST_F(Droits, LeTexteDeDroitsRefuseLesOptionsEntreBarres)
{
    // The bars delimit whole numbers: "/11/" refuses option 11 but must not refuse option 1, whose
    // digit it contains.
    AppliqueDroitsUtilisateur(QStringLiteral("/11/"));
    EXPECT_FALSE(OptionAutorisee(11));
    EXPECT_TRUE(OptionAutorisee(1));
    AppliqueDroitsUtilisateur(QStringLiteral("/1/11/"));
    EXPECT_FALSE(OptionAutorisee(1));
    EXPECT_FALSE(OptionAutorisee(11));
    EXPECT_TRUE(OptionAutorisee(109)) << "an option without menu item is granted like any other";
}

TEST_F(Droits, LeCatalogueDitMenusIconesEtExclusivite)
{
    EXPECT_EQ(droit(1).Menu, QStringLiteral("Init"));
    EXPECT_EQ(droit(1).IndexMenu, 1);
    EXPECT_TRUE(droit(1).Exclusive);
    EXPECT_EQ(droit(25).Icone, 3);
    EXPECT_FALSE(droit(25).Exclusive);
    EXPECT_EQ(droit(113).IndexMenu, 1006);
    EXPECT_TRUE(droit(109).Menu.isEmpty());
    EXPECT_EQ(droit(109).Icone, -1);
    EXPECT_EQ(droit(121).Menu, QStringLiteral("Util"));
    EXPECT_EQ(droit(121).IndexMenu, 13);
    EXPECT_FALSE(droit(121).Exclusive);
    EXPECT_EQ(droit(2).Icone, -1);
    // Window and list names are matched without regard to case: "FRMECRI" finds what is declared
    // for frmEcri, and "lpc" finds the buttons of LPC.
    EXPECT_EQ(OptionsFenetre(QStringLiteral("FRMECRI")), QList<int>({ 25 }));
    EXPECT_EQ(OptionBouton(QStringLiteral("lpc"), 4), 15);
    EXPECT_EQ(OptionBouton(QStringLiteral("frmChoixSoc"), 3), 5);
    QList<int> exclusives;
    // Sweeping the whole catalogue also catches an option that becomes exclusive by mistake, which
    // spot checks on known numbers would miss.
    for (int i = 1; i <= NombreOptions; ++i)
        if (droit(i).Exclusive) exclusives << i;
    EXPECT_EQ(exclusives,
        QList<int>({ 1, 3, 7, 80, 81, 82, 114, 115, 116, 117, 118, 119, 120, 122, 123, 124, 136, 137, 141, 142,
            143, 144, 145 }));
}

// The list window's buttons are declared under its list code: the window's name keys nothing.
TEST_F(Droits, LesBoutonsDUneListeSuiventSonCodeDeListe)
{
    AppliqueDroitsUtilisateur(QStringLiteral("/15/"));
    // A non-empty list code replaces the window name as the key; with an empty one the window name
    // is returned unchanged. Button 4 is therefore refused under LPC, through option 15, but
    // granted under LJOURN in the same window.
    const QString type = TypeFenetreDroits(QStringLiteral("frmQORListe"), QStringLiteral("LPC"));
    EXPECT_EQ(type, QStringLiteral("LPC"));
    EXPECT_FALSE(BoutonAutorise(type, 4)) << "deleting an account needs option 15";
    EXPECT_TRUE(BoutonAutorise(type, 3));
    EXPECT_TRUE(BoutonAutorise(TypeFenetreDroits(QStringLiteral("FRMQORLISTE"), QStringLiteral("LJOURN")), 4));
    EXPECT_EQ(TypeFenetreDroits(QStringLiteral("frmChoixSoc"), QString()), QStringLiteral("frmChoixSoc"));
}

TEST_F(Droits, UneRedeclarationGardeRefusEtBlocages)
{
    AppliqueDroitsUtilisateur(QStringLiteral("/25/"));
    // droit() gives access to the stored record itself, so this write changes the catalogue and
    // the blocking count can be compared after the redeclaration.
    droit(25).NbBlocages = 2;
    DroitOption d;
    d.Menu = QStringLiteral("Autre");
    d.IndexMenu = 4;
    // Declaring an option again replaces its menu data but keeps the user's refusal and the
    // blocking count. Windows behave differently: a second declaration is ignored.
    DeclareDroit(25, d);
    EXPECT_EQ(droit(25).Menu, QStringLiteral("Autre"));
    EXPECT_TRUE(droit(25).Refusee);
    EXPECT_EQ(droit(25).NbBlocages, 2);
    DeclareFenetre(QStringLiteral("frmEcri"), { 99 });
    EXPECT_EQ(OptionsFenetre(QStringLiteral("frmEcri")), QList<int>({ 25 })) << "the first declaration stays";
}

TEST_F(Droits, ApresVideDroitsToutEstAccordeSansMenuNiIcone)
{
    AppliqueDroitsUtilisateur(QStringLiteral("/3/"));
    // Emptying the catalogue also drops the refusal of option 3. The icon then reads 0, whereas a
    // catalogued option without an icon reads -1, and a button lookup answers 0 for no option.
    VideDroits();
    EXPECT_TRUE(OptionAutorisee(3));
    EXPECT_TRUE(droit(3).Menu.isEmpty());
    EXPECT_EQ(droit(3).Icone, 0);
    EXPECT_TRUE(OptionsFenetre(QStringLiteral("frmChoixSoc")).isEmpty());
    EXPECT_EQ(OptionBouton(QStringLiteral("LPC"), 4), 0);
}

TEST_F(Droits, UneOptionHorsDuCatalogueEstRefuseeSansArreter)
{
    // Numbers outside the catalogue, here 149 above and 0 below, simply answer false.
    EXPECT_FALSE(OptionDisponible(149));
    EXPECT_FALSE(EstExclusive(0));
}

TEST_F(Droits, OptionRefuseeOuBloqueeDitPourquoi)
{
    AppliqueDroitsUtilisateur(QStringLiteral("/30/"));
    EXPECT_FALSE(VerifDroit(30));
    droit(31).NbBlocages = 1;
    EXPECT_FALSE(VerifDroit(31));
    // Option 30 is now both refused and blocked. The third message is the blocking one, which
    // shows that a block is reported ahead of a refusal.
    droit(30).NbBlocages = 1;
    EXPECT_FALSE(VerifDroit(30));
    EXPECT_EQ(textesBoites(),
        QStringList({ QStringLiteral("L'accès à cette option ne\nvous est pas autorisé."),
            QStringLiteral("L'accès à cette option n'est pas\nautorisé pour l'instant."),
            QStringLiteral("L'accès à cette option n'est pas\nautorisé pour l'instant.") }));
    EXPECT_EQ(ecran->boites().first().titre, QStringLiteral("Droit d'accès"));
    // A check that fails must leave no task row behind, or other workstations would see an option
    // in use that never opened.
    EXPECT_EQ(nombre(QStringLiteral("30")), 0);
}

TEST_F(Droits, LesClesEnregistreesSuiventLExclusivite)
{
    EXPECT_TRUE(VerifDroit(25));
    EXPECT_TRUE(VerifAccesPoste(option::SocieteUtilisee));
    // Exclusive option 119 is granted although this workstation already holds 25 and the company
    // key: its own ordinary tasks do not stand in its way. Exclusive options are registered with
    // an "X " prefix, others under their bare number.
    EXPECT_TRUE(VerifDroit(119));
    EXPECT_FALSE(VerifDroit(27)) << "our own exclusive option holds the company too";
    EXPECT_EQ(nombre(QStringLiteral("X 119")), 1);
    EXPECT_EQ(nombre(QStringLiteral("25")), 1);
    EXPECT_EQ(nombre(QStringLiteral("-1")), 1) << "-1 is no option number, although option 1 is exclusive";
    LibereOption(119);
    EXPECT_EQ(nombre(QStringLiteral("X 119")), 0);
    EXPECT_TRUE(company::registre().TacheIgnoree.isEmpty());
}

TEST_F(Droits, DeuxFoisLaMemeOptionNonExclusivePasse)
{
    EXPECT_TRUE(VerifAccesPoste(25));
    // Repeating a non-exclusive option on the same workstation is no conflict, and no message
    // appears.
    EXPECT_TRUE(VerifAccesPoste(25));
    EXPECT_TRUE(ecran->boites().isEmpty());
}

TEST_F(Droits, UneOptionExclusiveDUnAutrePosteRefuseEtDitLeDetenteur)
{
    // ReserveTache takes the key to register and the conflicts to look for; an empty answer means
    // that the reservation was made. The prefix "X " covers whatever exclusive option is held.
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("X 119"), QStringLiteral("X ")).isEmpty());
    EXPECT_FALSE(VerifDroit(25));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().first().titre, QStringLiteral("Accès refusé"));
    EXPECT_EQ(nombre(QStringLiteral("25")), 0);
}

TEST_F(Droits, LaSocieteOuverteAilleursRefuseLesOptionsQuiLaVeulentSeule)
{
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("-1"), QStringLiteral("X ")).isEmpty());
    EXPECT_TRUE(VerifDroit(25));
    // MotifSocieteUtilisee makes the other workstation's -1 key count as a conflict. Option 25,
    // checked without it, passes while that same key is held.
    EXPECT_FALSE(VerifDroit(122, MotifSocieteUtilisee));
    // Our own use of the company does not count against us.
    autre.EnleveTache(QStringLiteral("-1"));
    EXPECT_TRUE(VerifAccesPoste(option::SocieteUtilisee));
    EXPECT_TRUE(VerifDroit(122, MotifSocieteUtilisee));
}

TEST_F(Droits, UnRegistreIllisibleRefuseLOptionExclusive)
{
    // The task file cannot be opened: the check refuses rather than let a restore run beside
    // other workstations.
    company::registre().reinitialise();
    // The registry was reset first so that the next check has to open the file again. A folder
    // bearing the file's name then makes that opening fail.
    QFile::remove(fichierTaches());
    QDir(donnees()).mkpath(QStringLiteral("TacheRes.Dat"));
    EXPECT_FALSE(VerifAccesPoste(118, MotifSocieteUtilisee));
    EXPECT_FALSE(ecran->boites().isEmpty());
}

TEST_F(Droits, SuspendusToutPasseSansRienEnregistrer)
{
    AppliqueDroitsUtilisateur(QStringLiteral("/115/"));
    company::controleDroits().SansControleDroits = true;
    // Option 115 is refused to this user, yet it passes: suspension overrides the refusal as well
    // as the registration.
    EXPECT_TRUE(VerifDroit(115));
    EXPECT_EQ(nombre(QStringLiteral("X 115")), 0);
    EXPECT_TRUE(VerifAccesPosteContexte(14, QStringLiteral("401000")).isEmpty());
    EXPECT_EQ(nombre(QStringLiteral("14=401000")), 0);
}

TEST_F(Droits, UneCleDeContexteSeTestePuisSeLibere)
{
    // A context key joins option and context, as in "14=401000", so the conflict concerns one
    // account and not the whole option. The list { 15 } names the other options to test for that
    // context.
    EXPECT_TRUE(VerifAccesPosteContexte(14, QStringLiteral("401000"), { 15 }).isEmpty());
    EXPECT_EQ(nombre(QStringLiteral("14=401000")), 1);
    // The conflicts are separated by tabs. The other workstation wants 15 on the same account and
    // is turned away by our 14=401000.
    EXPECT_TRUE(autre.ReserveTache(QStringLiteral("15=401000"), QStringLiteral("15=401000\t14=401000")).size() > 0);
    // TacheEnConflit also reports a key held by this very workstation, so the answer becomes empty
    // only once the key is released with the same option and context.
    EXPECT_FALSE(TacheEnConflit({ QStringLiteral("14=401000") }).isEmpty());
    LibereOptionContexte(14, QStringLiteral("401000"));
    EXPECT_EQ(nombre(QStringLiteral("14=401000")), 0);
    EXPECT_TRUE(TacheEnConflit({ QStringLiteral("14=401000") }).isEmpty());
}

TEST_F(Droits, UnBoutonSuitLeDroitDeSonOption)
{
    AppliqueDroitsUtilisateur(QStringLiteral("/15/"));
    EXPECT_FALSE(BoutonAutorise(QStringLiteral("LPC"), 4));
    EXPECT_TRUE(BoutonAutorise(QStringLiteral("LPC"), 2));
    EXPECT_TRUE(BoutonAutorise(QStringLiteral("LPC"), 9));
}

} // namespace
