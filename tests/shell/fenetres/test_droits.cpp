// The login windows and the rights window "Gestion des droits" through the forms test driver:
// the login by name or by company password, the user list, the tree's answers to keys and
// clicks, the checks of saving, and pictures for a person.

#include "shell/fenetres/frmdroitsess.h"
#include "shell/fenetres/frmpassword.h"

#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "session/societe.h"
#include "tests/session/societe_complete.h"

using namespace shell;
using namespace session;

namespace {

// Scripts the login windows and the rights window through the forms driver, over the company
// database of the base fixture, and checks what they show and what they store. The login is modal:
// a test queues the answers to message boxes and the script of the next modal window first, then
// calls the login, which returns only once that script has closed the window. The rights window is
// driven directly after it is shown. Both kinds of test read the outcome from the recorded boxes,
// the tree's images, the user store and the global session, which is emptied around each test.
class DroitsFenetres : public SocieteComplete
{
protected:
    void SetUp() override
    {
        // The base comes first because db(), used by the helpers below, is inherited from it;
        // TearDown goes the other way round and ends with the base.
        SocieteComplete::SetUp();
        ecran.reset(); // the windows' screen of the test main answers through the driver
        pilote = std::make_unique<forms::Pilote>();
        // The session is global: a user left by another test would break the checks that
        // UtilisateurCourant is empty.
        session::session() = {};
    }
    void TearDown() override
    {
        pilote.reset();
        session::session() = {};
        SocieteComplete::TearDown();
    }
    // Writes straight to the store, without the rights window. The third argument lists the
    // refused options, not the granted ones: after "/25/", OptionAutorisee(25) is false. Left
    // empty, it refuses nothing, so the user holds option 1 too.
    void utilisateur(const QString& nom, const QString& motDePasse, const QString& droits = QString())
    {
        StockUtilisateurs(db()).ecrit(nom, motDePasse, droits);
    }
    // The index depends on the window. In the login, 0 is the name and 1 the password; in the
    // rights window, 0 is the O/N mode, 1 the user name and 2 the password.
    qorctl::StdSais& saisie(forms::Form& f, int i)
    {
        return pilote->controle<qorctl::StdSais>(f, QStringLiteral("Saisie"), i);
    }
    forms::Control& bouton(forms::Form& f, int i) { return pilote->controle(f, QStringLiteral("Bouton"), i); }
    // Texts of the boxes in the order shown since SetUp. Answered boxes stay in the list, so later
    // counts include earlier ones.
    QStringList textes() const
    {
        QStringList t;
        for (const auto& b : pilote->messages().boites())
            t << b.texte;
        return t;
    }
    frmDroitsEss& droits()
    {
        frmDroitsEss& f = forms::Instance<frmDroitsEss>();
        f.Show();
        return f;
    }
    // Works for leaves and branches alike. The tests expect ImageFeuille on a granted leaf,
    // ImageNonSelec on a refused one and ImageOuvert on an expanded branch.
    QString image(frmDroitsEss& f, int code)
    {
        return f.TreeView1.node(frmDroitsEss::cleNoeud(code)).ImageKey();
    }
    // The root branch that holds option 1.
    int racineDe(const frmDroitsEss& f, int option)
    {
        int code = option;
        // Climbs until a whole pass finds no parent, so the order of the nodes does not matter. If
        // 1 has parent 7 and 7 has parent 0, the first pass sets code to 7 and the second changes
        // nothing. A root, or a code not in the tree, comes back unchanged.
        for (bool monte = true; monte;) {
            monte = false;
            for (const session::NoeudDroits& n : f.arbre().noeuds())
                if (n.code == code && n.parent != 0) {
                    code = n.parent;
                    monte = true;
                }
        }
        return code;
    }
    std::unique_ptr<forms::Pilote> pilote;
};

TEST_F(DroitsFenetres, SansUtilisateurPersonneNeSeConnecte)
{
    // With neither a user nor a company password stored, the login is granted without a window, so
    // no modal script is queued.
    EXPECT_TRUE(frmPassWord::GetPassWord());
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmPassWord")), nullptr);
    EXPECT_TRUE(session::session().UtilisateurCourant.isEmpty());
}

// A wrong password may be typed again; the right one logs the user in with his rights.
TEST_F(DroitsFenetres, LaConnexionParNomEtMotDePasse)
{
    utilisateur(QStringLiteral("MARIE"), QStringLiteral("M1"), QStringLiteral("/25/"));
    // Three answers for the three boxes to come, in order: name missing, unknown user, wrong
    // password. Only "Continuer" on the last one leaves the window open for another try.
    pilote->messages().reponds(1);
    pilote->messages().reponds(1);
    pilote->messages().reponds(QStringLiteral("Continuer"));
    pilote->pendantModal([this](forms::Form& f) {
        EXPECT_EQ(f.Caption(), QStringLiteral("Mot de passe"));
        pilote->clique(bouton(f, 1));
        pilote->saisit(saisie(f, 0), QStringLiteral("paul"));
        // M1 is a valid password, but for MARIE: the refusal must be about the unknown name.
        pilote->saisit(saisie(f, 1), QStringLiteral("M1"));
        pilote->touche(forms::vbKeyF2);
        pilote->saisit(saisie(f, 0), QStringLiteral("marie"));
        pilote->saisit(saisie(f, 1), QStringLiteral("XX"));
        pilote->touche(forms::vbKeyReturn);
        // Only the password is typed again, so the name must survive the refusal. "marie" and "m1"
        // are accepted for MARIE and M1.
        pilote->saisit(saisie(f, 1), QStringLiteral("m1"));
        pilote->touche(forms::vbKeyReturn);
    });
    EXPECT_TRUE(frmPassWord::GetPassWord());
    EXPECT_EQ(textes(),
        (QStringList { QStringLiteral("Vous devez saisir le nom de l'utilisateur."),
            QStringLiteral(
                "Cet utilisateur n'existe pas.\n\nAppuyez sur la touche F4, ou cliquez sur\nl'icône de "
                "recherche pour consulter la liste."),
            QStringLiteral("Ce mot de passe n'est pas correct.") }));
    EXPECT_EQ(session::session().UtilisateurCourant, QStringLiteral("MARIE"));
    EXPECT_FALSE(OptionAutorisee(25));
    EXPECT_EQ(UtilisateurMemorise(), QStringLiteral("MARIE"));
}

TEST_F(DroitsFenetres, AnnulerApresUnMauvaisMotDePasseRefuse)
{
    utilisateur(QStringLiteral("MARIE"), QStringLiteral("M1"));
    // The same box as after any wrong password; this answer ends the login, which returns false
    // and leaves no current user.
    pilote->messages().reponds(QStringLiteral("Annuler"));
    pilote->pendantModal([this](forms::Form& f) {
        pilote->saisit(saisie(f, 0), QStringLiteral("MARIE"));
        pilote->saisit(saisie(f, 1), QStringLiteral("ZZ"));
        pilote->clique(bouton(f, 1));
    });
    EXPECT_FALSE(frmPassWord::GetPassWord());
    EXPECT_TRUE(session::session().UtilisateurCourant.isEmpty());
}

// F4 lists the users; the name chosen is taken and the password asked.
TEST_F(DroitsFenetres, F4ListeLesUtilisateurs)
{
    utilisateur(QStringLiteral("MARIE"), QStringLiteral("M1"));
    utilisateur(QStringLiteral("ALAIN"), QStringLiteral("A1"));
    QStringList proposes;
    pilote->pendantModal([&](forms::Form& f) {
        // Queued before F4 is pressed, because the list opens modally from within that key press.
        pilote->pendantModal([&](forms::Form& liste) {
            EXPECT_EQ(liste.Caption(), QStringLiteral("Utilisateurs"));
            auto& l = pilote->controle<forms::ListBox>(liste, QStringLiteral("Liste"));
            for (int i = 0; i < l.ListCount(); ++i)
                proposes << l.List(i);
            // Row 1 is the second one. MARIE was stored first but is listed after ALAIN, as the
            // list is sorted by name.
            l.ListIndex(1);
            pilote->touche(forms::vbKeyReturn);
        });
        pilote->saisit(saisie(f, 0), QString());
        pilote->focus(saisie(f, 0));
        pilote->touche(forms::vbKeyF4);
        EXPECT_EQ(saisie(f, 0).Text(), QStringLiteral("MARIE"));
        pilote->saisit(saisie(f, 1), QStringLiteral("M1"));
        pilote->touche(forms::vbKeyF2);
    });
    EXPECT_TRUE(frmPassWord::GetPassWord());
    EXPECT_EQ(proposes, (QStringList { QStringLiteral("ALAIN"), QStringLiteral("MARIE") }));
    EXPECT_EQ(session::session().UtilisateurCourant, QStringLiteral("MARIE"));
}

// With the company password the name is not asked: Enter validates the password alone.
TEST_F(DroitsFenetres, LeMotDePasseSocieteSeul)
{
    session::ArbreDroits a;
    a.charge(ContenuGroupeDroits());
    // The company password goes in with false and an empty user name; a loaded tree is passed even
    // though no user is concerned.
    GestionDroits(db()).enregistre(false, QString(), QStringLiteral("SOC"), a);
    pilote->pendantModal([this](forms::Form& f) {
        EXPECT_FALSE(saisie(f, 0).Enabled());
        pilote->saisit(saisie(f, 1), QStringLiteral("soc"));
        pilote->touche(forms::vbKeyReturn);
    });
    EXPECT_TRUE(frmPassWord::GetPassWord());
    EXPECT_TRUE(pilote->messages().boites().isEmpty());
}

// Another company's login says whether its user holds control over everybody's rights.
TEST_F(DroitsFenetres, LaConnexionAUneAutreSocieteDitSiLUtilisateurEstMaitre)
{
    utilisateur(QStringLiteral("JEAN"), QStringLiteral("J1"), QStringLiteral("/1/"));
    pilote->pendantModal([this](forms::Form& f) {
        EXPECT_EQ(f.Name(), QStringLiteral("frmPassBaseAux"));
        pilote->saisit(saisie(f, 0), QStringLiteral("JEAN"));
        pilote->saisit(saisie(f, 1), QStringLiteral("J1"));
        pilote->touche(forms::vbKeyF2);
    });
    // Starts at true, so that the false expected below can only come from Controle. JEAN's "/1/"
    // refuses option 1, the one that makes a user master.
    bool maitre = true;
    EXPECT_TRUE(frmPassBaseAux::Controle(db(), &maitre));
    EXPECT_FALSE(maitre);
}

// Rights off: the name stays disabled, only the company password is asked, the tree does not
// answer.
TEST_F(DroitsFenetres, SansDroitsSelectifsLArbreNeRepondPas)
{
    frmDroitsEss& f = droits();
    EXPECT_EQ(f.Caption(), QStringLiteral("Gestion des droits"));
    EXPECT_EQ(saisie(f, 0).Text(), QStringLiteral("N"));
    EXPECT_FALSE(saisie(f, 1).Enabled());
    EXPECT_TRUE(saisie(f, 2).Enabled());
    EXPECT_FALSE(f.btImg.Enabled());
    const int racine = racineDe(f, 1);
    // Were the tree active, this Ctrl-click would refuse the whole branch; option 1 must keep its
    // granted image and the focus must not move.
    pilote->cliqueNoeud(f.TreeView1, frmDroitsEss::cleNoeud(racine), forms::vbCtrlMask);
    EXPECT_EQ(image(f, 1), ImageFeuille);
    EXPECT_EQ(f.ActiveControl(), &saisie(f, 0));
}

// Ctrl-click on a root branch refuses its leaves, and saving then asks for one option at least;
// Shift-click grants them again, a double click switches one leaf, and the user is saved with a
// hash of his password.
TEST_F(DroitsFenetres, LArbreRepondAuxClicsEtAuxTouches)
{
    frmDroitsEss& f = droits();
    // The mode comes first: under "N" the name field is disabled.
    pilote->saisit(saisie(f, 0), QStringLiteral("O"));
    pilote->saisit(saisie(f, 1), QStringLiteral("MARIE"));
    pilote->saisit(saisie(f, 2), QStringLiteral("M1"));
    EXPECT_TRUE(f.btImg.Enabled());
    // Every root branch refused by Ctrl-click.
    for (const session::NoeudDroits& n : f.arbre().noeuds())
        if (n.parent == 0)
            pilote->cliqueNoeud(f.TreeView1, frmDroitsEss::cleNoeud(n.code), forms::vbCtrlMask);
    // Only roots were clicked; leaf 1 shows that the refusal goes down to the options.
    EXPECT_EQ(image(f, 1), ImageNonSelec);
    EXPECT_FALSE(f.arbre().uneAccordee());
    pilote->touche(forms::vbKeyF2);
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).texte,
        QStringLiteral("Une option au moins doit être sélectionnée !"));
    EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Validation"));
    EXPECT_EQ(f.ActiveControl(), &f.TreeView1);
    // Granting this one branch is enough to satisfy the rule of one option at least; the other
    // roots stay refused.
    pilote->cliqueNoeud(f.TreeView1, frmDroitsEss::cleNoeud(racineDe(f, 1)), forms::vbShiftMask);
    EXPECT_EQ(image(f, 1), ImageFeuille);
    f.TreeView1.node(frmDroitsEss::cleNoeud(racineDe(f, 1))).Expanded(true);
    EXPECT_EQ(image(f, racineDe(f, 1)), ImageOuvert);
    const int feuille = 1;
    // Expands each ancestor of the leaf, so that it shows in the tree before the double click. At
    // the root, parent stays 0 and ends the loop.
    for (int p = feuille; p != 0;) {
        int parent = 0;
        for (const session::NoeudDroits& n : f.arbre().noeuds())
            if (n.code == p) parent = n.parent;
        if (parent) f.TreeView1.node(frmDroitsEss::cleNoeud(parent)).Expanded(true);
        p = parent;
    }
    pilote->doubleCliqueNoeud(f.TreeView1, frmDroitsEss::cleNoeud(feuille));
    EXPECT_EQ(image(f, feuille), ImageNonSelec);
    // Space acts on the node just double-clicked and grants it again, so option 1 is held when the
    // user is saved.
    pilote->touche(forms::vbKeySpace);
    EXPECT_EQ(image(f, feuille), ImageFeuille);
    pilote->clique(bouton(f, 1));
    // Still the single box of the refused save: this one raised none.
    EXPECT_EQ(pilote->messages().boites().size(), 1) << textes().join(u'|').toStdString();
    const std::optional<session::FicheUtilisateur> fiche = StockUtilisateurs(db()).lit(QStringLiteral("MARIE"));
    ASSERT_TRUE(fiche.has_value());
    // Only the prefix naming the scheme, PBKDF2 with SHA-256, is checked, not the digest.
    EXPECT_TRUE(fiche->empreinte.startsWith(QStringLiteral("pbkdf2-sha256$")));
    EXPECT_TRUE(saisie(f, 1).Text().isEmpty()) << "ready for the next user";
}

// The last user who holds option 1 cannot be deleted; going back to the company password asks
// first and empties the users.
TEST_F(DroitsFenetres, LeDernierMaitreResteEtLeChangementDeModeDemande)
{
    // With no refused option, MARIE holds option 1, and she is the only user. Her presence also
    // makes the window open on "O".
    utilisateur(QStringLiteral("MARIE"), QStringLiteral("M1"));
    frmDroitsEss& f = droits();
    EXPECT_EQ(saisie(f, 0).Text(), QStringLiteral("O"));
    pilote->saisit(saisie(f, 1), QStringLiteral("MARIE"));
    pilote->saisit(saisie(f, 2), QStringLiteral("M1"));
    pilote->touche(forms::vbKeyF10);
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Suppression"));
    EXPECT_TRUE(
        pilote->messages().boites().at(0).texte.startsWith(QStringLiteral("Impossible de supprimer")));
    pilote->messages().reponds(QStringLiteral("Confirmer"));
    pilote->saisit(saisie(f, 0), QStringLiteral("N"));
    // Field 2 serves both modes: a user's password under "O", the company's under "N".
    pilote->saisit(saisie(f, 2), QStringLiteral("SOC"));
    pilote->touche(forms::vbKeyF2);
    ASSERT_EQ(pilote->messages().boites().size(), 2);
    EXPECT_TRUE(pilote->messages().boites().at(1).texte.startsWith(
        QStringLiteral("Des droits d'accès ont déjà été")));
    // A new GestionDroits reads the mode back from the database, not from the window.
    EXPECT_EQ(GestionDroits(db()).protection(), session::Protection::MotDePasseSociete);
    // Saving the company password closes the window, while saving a user leaves it open for the
    // next one.
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmDroitsEss")), nullptr);
}

// Pictures for a person: the login window and the rights window with its tree.
TEST_F(DroitsFenetres, Images)
{
    const QByteArray dossier = qgetenv("VZ_IMAGES");
    if (dossier.isEmpty()) GTEST_SKIP() << "VZ_IMAGES names the folder of the pictures";
    utilisateur(QStringLiteral("MARIE"), QStringLiteral("M1"));
    pilote->pendantModal([&](forms::Form& f) {
        pilote->saisit(saisie(f, 0), QStringLiteral("MARIE"));
        pilote->saisit(saisie(f, 1), QStringLiteral("M1"));
        // Taken inside the modal script, while the window is still up; the F2 that follows closes
        // it.
        EXPECT_TRUE(
            pilote->capture(f, QString::fromLocal8Bit(dossier) + QStringLiteral("/mot-de-passe.png")));
        pilote->touche(forms::vbKeyF2);
    });
    EXPECT_TRUE(frmPassWord::GetPassWord());
    frmDroitsEss& f = droits();
    pilote->saisit(saisie(f, 1), QStringLiteral("MARIE"));
    pilote->saisit(saisie(f, 2), QStringLiteral("M1"));
    for (const session::NoeudDroits& n : f.arbre().noeuds())
        if (n.parent == 0 && n.libelle == QStringLiteral("Init."))
            f.TreeView1.node(frmDroitsEss::cleNoeud(n.code)).Expanded(true);
    for (const session::NoeudDroits& n : f.arbre().noeuds())
        if (n.parent == 0 && n.libelle == QStringLiteral("Quotidien")) {
            f.TreeView1.node(frmDroitsEss::cleNoeud(n.code)).Expanded(true);
        }
    // MARIE starts with everything granted; switching option 25 off puts a refused leaf in the
    // picture. Nothing is saved.
    pilote->doubleCliqueNoeud(f.TreeView1, frmDroitsEss::cleNoeud(25));
    EXPECT_TRUE(
        pilote->capture(f, QString::fromLocal8Bit(dossier) + QStringLiteral("/gestion-des-droits.png")));
}

} // namespace
