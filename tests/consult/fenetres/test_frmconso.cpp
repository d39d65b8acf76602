// The consolidation window on two companies of one data folder, the other company's login stood
// in for.

#include "company/copiedonnees.h"
#include "consult/fenetres/frmconso.h"
#include "consult/fenetres/frmcontrole.h"
#include "consult/fenetres/periode.h"
#include "core/fenetres/ecranfenetres.h"
#include "core/valeurs.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "session/commandes.h"
#include "tests/accounts/fenetres/societe_fenetres.h"
#include "tests/dialogs/fenetres/choix_periode.h"
#include "tests/support/fichiers.h"

namespace {

class FenetreConso : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        consult::enregistreFenetresControle();
        // The open company has two fiscal years, 2007 as N and 2008 as N1, and the overall bounds
        // run from the start of the first to the end of the second. A date in December 2006 is
        // therefore out of range, while the vouchers of March 2008 are in.
        core::DossierOuvert& d = core::dossier();
        d.CodeDossier = QStringLiteral("SOC1");
        d.DateDebutN = d.DateDebutExercices = vb::Variant(vb::DateSerial(2007, 1, 1));
        d.DateFinN = vb::Variant(vb::DateSerial(2007, 12, 31));
        d.DateDebutN1 = vb::Variant(vb::DateSerial(2008, 1, 1));
        d.DateFinN1 = d.DateFinExercices = vb::Variant(vb::DateSerial(2008, 12, 31));
        execute(QStringLiteral("INSERT INTO DefSte (Nom, Monnaie, NbreDec) VALUES ('Société 1', 'E', 2)"));
        // Journal VE exists in both companies under different names, and the two accounts created
        // next are those the subsidiary's lines use.
        execute(QStringLiteral(
            "INSERT INTO Journaux (Code, Nom, Type, NumAuto) VALUES ('VE', 'Ventes', 'V', 'A')"));
        for (const char* c : { "411000", "706000" })
            execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('%1', 'Compte %1')")
                        .arg(QString::fromLatin1(c)));

        // The schema is declared into a local register first, because the subsidiary's base is
        // created from the description looked up in it.
        core::schema::Registre r;
        structure::declareTout(r);
        QDir(donnees()).mkpath(QStringLiteral("FILIALE"));
        vztest::ecrit(donnees() + QStringLiteral("/FILIALE/Ste.Dat"), "Filiale SARL\r\n");
        // The open company gets the same file as the subsidiary, so its absence from the list of
        // companies cannot come from a missing Ste.Dat.
        vztest::ecrit(donnees() + QStringLiteral("/SOC1/Ste.Dat"), "Société 1\r\n");
        const QString base = donnees() + QStringLiteral("/FILIALE/Vurezo.mdb");
        core::schema::CreeBase(base, *r.base(core::schema::BaseDossier));
        dao::Database db = dao::DBEngine().OpenDatabase(base);
        // Voucher 1 is 80 debit on 411000 against 80 credit on 706000, and voucher 2 is the same
        // with 20. `Sens` gives the side, 1 for debit and -1 for credit. The dates between # signs
        // are written month first.
        for (const char* sql : { "INSERT INTO DefSte (Nom, Monnaie, NbreDec) VALUES ('Filiale', 'E', 2)",
                 "INSERT INTO Journaux (Code, Nom, Type, NumAuto) VALUES ('VE', 'Ventes filiale', 'V', 'A')",
                 "INSERT INTO EcrEnt (Piece, Journal, [Date], Etat, Debit, Credit) VALUES (1, 'VE', "
                 "#3/15/2008#, 2, 80, 80)",
                 "INSERT INTO EcrEnt (Piece, Journal, [Date], Etat, Debit, Credit) VALUES (2, 'VE', "
                 "#3/16/2008#, 2, 20, 20)",
                 "INSERT INTO Ecritures (Piece, Ligne, [Date], Journal, Compte, Reference, Montant, Sens, "
                 "Signe) VALUES "
                 "(1, '001', #3/15/2008#, 'VE', '411000', 'F1', 80, 1, 1)",
                 "INSERT INTO Ecritures (Piece, Ligne, [Date], Journal, Compte, Reference, Montant, Sens, "
                 "Signe) VALUES "
                 "(1, '002', #3/15/2008#, 'VE', '706000', 'F1', 80, -1, 1)",
                 "INSERT INTO Ecritures (Piece, Ligne, [Date], Journal, Compte, Reference, Montant, Sens, "
                 "Signe) VALUES "
                 "(2, '001', #3/16/2008#, 'VE', '411000', 'F2', 20, 1, 1)",
                 "INSERT INTO Ecritures (Piece, Ligne, [Date], Journal, Compte, Reference, Montant, Sens, "
                 "Signe) VALUES "
                 "(2, '002', #3/16/2008#, 'VE', '706000', 'F2', 20, -1, 1)" })
            db.Execute(QString::fromUtf8(sql), dao::dbFailOnError);
        // The base is released here, before any test has the window read it.
        db.Close();
        // The other company's login window: its password is right unless told otherwise.
        core::enregistreFenetre(
            QStringLiteral("frmPassBaseAux"), [this](core::LogiqueFenetre& l, core::ModeOuverture) {
                // The logic object doubles as the login request, and the answer goes back through
                // its `accepte` field. An object of another type is turned down without being
                // counted.
                auto* d = dynamic_cast<company::DemandeConnexionSource*>(&l);
                if (!d) return false;
                ++connexions;
                d->accepte = motDePasseJuste;
                return true;
            });
    }
    // Gathers the texts of the boxes in the order they appeared, so `last()` is the outcome of the
    // latest action.
    QStringList textes() const
    {
        QStringList t;
        for (const auto& b : pilote->messages().boites())
            t << b.texte;
        return t;
    }
    // Counts voucher headers, not entry lines: a full copy of the subsidiary gives 2, though it
    // holds four lines.
    long copiees()
    {
        return vb::CLng(
            valeur(QStringLiteral("SELECT Count(*) FROM EcrEnt WHERE OrigineDossier = 'FILIALE'")));
    }

    int connexions = 0;
    // Read when the login window opens, not when it is registered, so a change made in mid-test
    // applies to the next launch.
    bool motDePasseJuste = true;
};

TEST_F(FenetreConso, SansSocieteChoisieRienNePartEtUnDeuxiemePassageNAjouteRien)
{
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("frmConso")));
    ASSERT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmConso"), { 0 }));
    auto* f = dynamic_cast<consult::FrmConso*>(pilote->fenetre(QStringLiteral("frmConso")));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), QStringLiteral("Consolidation des écritures"));
    ASSERT_EQ(f->LstSoc.ListCount(), 1); // the open company is not offered
    EXPECT_TRUE(f->LstSoc.List(0).startsWith(QStringLiteral("FILIALE")));
    f->Saisie(consult::FrmConso::ChampDebut).Text(QStringLiteral("01/01/08"));
    f->Saisie(consult::FrmConso::ChampFin).Text(QStringLiteral("31/12/08"));
    image(*f, QStringLiteral("consolidation.png"));

    // Clears the selection, so that the launch is refused for want of a company while the period
    // is valid.
    f->LstSoc.ListIndex(-1);
    pilote->messages().reponds(1);
    pilote->clique(f->Bouton(consult::FrmConso::BoutonValider));
    ASSERT_EQ(textes().size(), 1);
    EXPECT_EQ(textes().first(), QStringLiteral("Sélectionnez une société émétrice"));

    f->LstSoc.ListIndex(0);
    // The same launch is made twice. The first pass creates 2 vouchers; the second must recognise
    // them and create 0, leaving the count at 2 instead of 4.
    for (int passage = 0; passage < 2; ++passage) {
        // Two answers are queued in the order the boxes come: "Oui" to the question, then the
        // button of the closing message.
        pilote->messages().reponds(QStringLiteral("Oui"));
        pilote->messages().reponds(1);
        pilote->clique(f->Bouton(consult::FrmConso::BoutonValider));
        EXPECT_EQ(textes().last(),
            passage == 0 ? QStringLiteral("Traitement terminé. \n2 pièces créées.")
                         : QStringLiteral("Traitement terminé. \n0 pièce créée."))
            << textes().join(u'|').toStdString();
        EXPECT_EQ(copiees(), 2);
    }
    // One login for each of the two passes; the launch refused for want of a company never got
    // that far.
    EXPECT_EQ(connexions, 2);
    EXPECT_TRUE(f->LstSoc.Visible());
    pilote->clique(f->Bouton(consult::FrmConso::BoutonQuitter));
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmConso")), nullptr);
}

TEST_F(FenetreConso, UnePeriodeHorsExerciceEstRefuseeEtUnMauvaisMotDePasseNeCopieRien)
{
    ASSERT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmConso"), { 0 }));
    auto* f = dynamic_cast<consult::FrmConso*>(pilote->fenetre(QStringLiteral("frmConso")));
    ASSERT_NE(f, nullptr);
    // A company is selected, so the period is the one thing left to refuse.
    f->LstSoc.ListIndex(0);
    f->Saisie(consult::FrmConso::ChampDebut).Text(QStringLiteral("01/12/06"));
    f->Saisie(consult::FrmConso::ChampFin).Text(QStringLiteral("31/12/08"));
    pilote->messages().reponds(1);
    pilote->clique(f->Bouton(consult::FrmConso::BoutonValider));
    ASSERT_EQ(textes().size(), 1);
    EXPECT_TRUE(textes().first().startsWith(QStringLiteral("Vous devez choisir une période")))
        << textes().first().toStdString();
    // The period is checked before the login is asked for.
    EXPECT_EQ(connexions, 0);

    motDePasseJuste = false;
    f->Saisie(consult::FrmConso::ChampDebut).Text(QStringLiteral("01/01/08"));
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->messages().reponds(1);
    pilote->clique(f->Bouton(consult::FrmConso::BoutonValider));
    // A refused login does not stop the run with an error: it ends with the usual message and a
    // count of 0.
    EXPECT_EQ(textes().last(), QStringLiteral("Traitement terminé. \n0 pièce créée."));
    EXPECT_EQ(copiees(), 0);
}

// The period-code box follows the pair: the name of a period chosen in the pop-up, emptied by a
// date typed.
TEST_F(FenetreConso, LaPeriodeChoisieSAfficheEtUneDateTapeeLEfface)
{
    using consult::FrmConso;
    ASSERT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmConso"), { 0 }));
    auto* f = dynamic_cast<FrmConso*>(pilote->fenetre(QStringLiteral("frmConso")));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Saisie(FrmConso::ChampPeriode).Text(), QStringLiteral("Exercice N"));
    // A fatal failure inside the helper would only leave the helper; this wrapper makes it stop
    // the test as well.
    ASSERT_NO_FATAL_FAILURE(choisitMoisEnCours(f->Saisie(FrmConso::ChampDebut)));
    EXPECT_EQ(f->Saisie(FrmConso::ChampDebut).Text(), QStringLiteral("01/03/08"));
    EXPECT_EQ(f->Saisie(FrmConso::ChampPeriode).Text(), MoisEnCours);
    // The date is typed through the driver instead of being set with `Text`, as it is the user's
    // typing that must clear the period name.
    pilote->saisit(f->Saisie(FrmConso::ChampDebut), QStringLiteral("02/03/08"));
    EXPECT_EQ(f->Saisie(FrmConso::ChampPeriode).Text(), QString());
    forms::Unload(*f);
}

// The dates are checked as the user leaves them: a first date before the fiscal years is refused
// there with the focus kept; Up from the first date goes back to the list; the last date puts the
// two in order, and Enter on it launches the consolidation.
TEST_F(FenetreConso, LesDatesSeVerifientEnQuittantLeurChampEtEntreeLance)
{
    using consult::FrmConso;
    ASSERT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmConso"), { 0 }));
    auto* f = dynamic_cast<FrmConso*>(pilote->fenetre(QStringLiteral("frmConso")));
    ASSERT_NE(f, nullptr);
    f->LstSoc.ListIndex(0);
    pilote->messages().reponds(1);
    pilote->saisit(f->Saisie(FrmConso::ChampDebut), QStringLiteral("01/12/06"));
    pilote->touche(forms::vbKeyReturn);
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().first().titre, QStringLiteral("Erreur de saisie"));
    EXPECT_TRUE(textes().first().startsWith(QStringLiteral("Vous devez choisir une période")))
        << textes().first().toStdString();
    EXPECT_EQ(forms::Screen::ActiveControl(), &f->Saisie(FrmConso::ChampDebut));

    // This date lies within the fiscal years, so leaving the field upwards raises no second box
    // even though the consolidation has not been launched.
    pilote->saisit(f->Saisie(FrmConso::ChampDebut), QStringLiteral("31/12/08"));
    pilote->touche(forms::vbKeyUp);
    EXPECT_EQ(forms::Screen::ActiveControl(), &f->LstSoc);
    EXPECT_EQ(pilote->messages().boites().size(), 1);

    // Both answers are queued before Enter, which sets off the question and the closing message
    // with no further click.
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->messages().reponds(1);
    // The last date is now earlier than the first, 01/03/08 against 31/12/08. Leaving the field
    // swaps them, and the period from 1 March to 31 December covers both vouchers.
    pilote->saisit(f->Saisie(FrmConso::ChampFin), QStringLiteral("01/03/08"));
    pilote->touche(forms::vbKeyReturn);
    // Waits for the copy, which need not be over when the key press returns. The count is checked
    // again below so that a failure shows the messages.
    pilote->attend([&] { return copiees() == 2; });
    // Compares date serials, so the way the field displays its date does not matter.
    EXPECT_EQ(vb::CDate(consult::DateChamp(f->Saisie(FrmConso::ChampDebut))).serie,
        vb::DateSerial(2008, 3, 1).serie);
    EXPECT_EQ(vb::CDate(consult::DateChamp(f->Saisie(FrmConso::ChampFin))).serie,
        vb::DateSerial(2008, 12, 31).serie);
    EXPECT_EQ(copiees(), 2) << textes().join(u'|').toStdString();
    EXPECT_EQ(textes().last(), QStringLiteral("Traitement terminé. \n2 pièces créées."));
}

} // namespace
