// The initialisation window of earlier VAT movements: Oui marks and leaves only Quitter, Non
// changes nothing, another workstation holding the return keeps it closed, and opened from the
// wizard it leaves the wizard's claim alone.

#include "company/taches.h"
#include "core/fenetres/periodes.h"
#include "core/valeurs.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "session/acces.h"
#include "session/commandes.h"
#include "tests/accounts/fenetres/societe_fenetres.h"
#include "tests/vat/fenetres/popup_periode.h"
#include "vat/fenetres/frminittva.h"
#include "vat/initialisation.h"

namespace {

using vat::FrmInitTVA;

// Opens the window that marks earlier VAT movements as declared and checks both the rows it
// changes and the option it reserves while open. SetUp registers the window and lays down rows on
// each side of 1 March 2008, which declarations reads back after a test has answered the
// confirmation. A second task register, autre, plays another workstation: it either holds the
// option before the window opens or is used by optionLibre to find out whether the option can be
// taken. It must be initialised before it reserves anything, which SetUp does.
class FenetreInitialisationTVA : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        vat::enregistreFenetreInitialisation();
        ASSERT_TRUE(autre.InitTache());
        // Two vouchers either side of 1 March 2008, and a register row of 29 February.
        for (const char* p : { "1, #02/29/2008#", "2, #03/01/2008#" })
            execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], FlReport, DeclarationTVA) VALUES (%1, 'VE', "
                                   "%2, False, '')")
                        .arg(QString::fromLatin1(p).section(u',', 0, 0), QString::fromLatin1(p).section(u',', 1).trimmed()));
        // The register row is dated 29 February like voucher 1, so one run must mark rows in two
        // tables.
        execute(QStringLiteral("INSERT INTO TVAEncaissement (NumeroEcriture, Compte, Montant, TypeDoc, DateTVA, DeclarationTVA) "
                               "VALUES (7, '445710', -98, 'F', #02/29/2008#, '')"));
    }
    void TearDown() override
    {
        // The other workstation's register is reset before the base class takes the company down.
        autre.reinitialise();
        session::RetireOuvreur(QStringLiteral("FrmInitTVA"));
        SocieteFenetres::TearDown();
    }
    // Null when the window is not open, which the tests use to check that it closed or never
    // opened.
    FrmInitTVA* fenetre() { return static_cast<FrmInitTVA*>(forms::Pilote::fenetre(QStringLiteral("FrmInitTVA"))); }
    // The arguments go to the window as given; the wizard test passes true, the others nothing.
    FrmInitTVA& ouvre(const QVariantList& arguments = {})
    {
        EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmInitTVA"), arguments));
        FrmInitTVA* f = fenetre();
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // Marks in a fixed order: the voucher of 29 February, the voucher of 1 March, then the
    // register row. An empty text means not declared.
    QStringList declarations()
    {
        QStringList d;
        for (const char* sql : { "SELECT DeclarationTVA FROM EcrEnt WHERE Piece = 1", "SELECT DeclarationTVA FROM EcrEnt WHERE Piece = 2",
                 "SELECT DeclarationTVA FROM TVAEncaissement WHERE NumeroEcriture = 7" })
            d << vb::CStr(valeur(QString::fromLatin1(sql)));
        return d;
    }
    // Whether another workstation may take the return now.
    bool optionLibre()
    {
        // Tries a real reservation from the other register: an empty answer means it was granted.
        // It is given back at once, otherwise the probe itself would keep the option taken.
        const QString cle = session::CleOption(vat::OptionDeclarationTVA);
        if (!autre.ReserveTache(cle, QStringLiteral("*")).isEmpty()) return false;
        autre.EnleveTache(cle);
        return true;
    }

    company::RegistreTaches autre;
};

TEST_F(FenetreInitialisationTVA, OuiMarqueCeQuiPrecedeLeMoisEtNeLaissePlusQueQuitter)
{
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("FrmInitTVA")));
    FrmInitTVA& f = ouvre();
    EXPECT_EQ(f.Caption(), QStringLiteral("Initialisation des mouvements antérieurs de TVA"));
    // The window proposes a month by itself, so this expectation depends on the current date the
    // fixture runs under, in March 2008.
    EXPECT_EQ(f.Saisie.Text(), QStringLiteral("02/08")) << "the month before today";
    EXPECT_TRUE(f.detientOption());
    EXPECT_FALSE(optionLibre());
    f.Saisie.Text(QStringLiteral("03/08"));
    image(f, QStringLiteral("initialisation-tva.png"));
    // The answer is prepared before the click, because the question is asked while the click is
    // being handled.
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->clique(f.Bouton(FrmInitTVA::BoutonValider));
    const QList<vb::BoiteMessage>& boites = pilote->messages().boites();
    // Fatal on purpose: the boxes are read by index below, first the confirmation and then the
    // success message.
    ASSERT_EQ(boites.size(), 2);
    EXPECT_EQ(boites[0].titre, QStringLiteral("Mise à jour des mouvements antérieurs"));
    EXPECT_EQ(boites[0].texte, QStringLiteral("Vous allez considérer tous les mouvements antérieurs au 01/03/08 comme déjà "
                                              "déclarés en TVA.Confirmez vous cette opération ?"));
    EXPECT_EQ(boites[1].texte, QStringLiteral("Traitement terminé avec succès !"));
    // Month 03/08 gives the limit 01/03/08, and the limit is exclusive: 29 February is marked INIT
    // in both tables, while the voucher dated 1 March itself stays empty.
    EXPECT_EQ(declarations(), (QStringList { "INIT", "", "INIT" }));
    EXPECT_FALSE(f.Saisie.Enabled());
    EXPECT_FALSE(f.Bouton(FrmInitTVA::BoutonValider).Enabled());
    pilote->clique(f.Bouton(FrmInitTVA::BoutonQuitter));
    EXPECT_EQ(fenetre(), nullptr);
    EXPECT_TRUE(optionLibre()) << "closing releases the option";
}

TEST_F(FenetreInitialisationTVA, F4SurLeMoisOuvreLesPeriodes)
{
    // Declared before the window so that it is in place when F4 asks for the periods; it counts
    // how often it is opened.
    PopupPeriode popup;
    FrmInitTVA& f = ouvre();
    pilote->focus(f.Saisie);
    pilote->touche(forms::vbKeyF4);
    forms::DoEvents();
    EXPECT_TRUE(core::PeriodeOuverte(f));
    EXPECT_EQ(popup.ouvertures, 1);
    pilote->clique(f.Bouton(FrmInitTVA::BoutonQuitter));
    EXPECT_FALSE(popup.fenetre.Loaded()) << "the pop-up goes with its window";
}

TEST_F(FenetreInitialisationTVA, NonNeChangeRienEtLaFenetreResteOuverte)
{
    FrmInitTVA& f = ouvre();
    f.Saisie.Text(QStringLiteral("03/08"));
    pilote->messages().reponds(QStringLiteral("Non"));
    pilote->clique(f.Bouton(FrmInitTVA::BoutonValider));
    // Just the confirmation: refusing adds no second message.
    EXPECT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(declarations(), (QStringList { "", "", "" }));
    ASSERT_EQ(fenetre(), &f);
    EXPECT_TRUE(f.Bouton(FrmInitTVA::BoutonValider).Enabled());
    pilote->clique(f.Bouton(FrmInitTVA::BoutonQuitter));
}

TEST_F(FenetreInitialisationTVA, UnEchecNeLaisseAucuneMiseAJourNiMessageDeSucces)
{
    FrmInitTVA& f = ouvre();
    f.Saisie.Text(QStringLiteral("03/08"));
    // Dropped after the window is open, so that the failure happens during the update itself.
    execute(QStringLiteral("DROP TABLE TVAEncaissement"));
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->clique(f.Bouton(FrmInitTVA::BoutonValider));
    // Voucher 1 precedes the limit and would read INIT if its update had been kept, so the two
    // tables are changed together or not at all.
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT DeclarationTVA FROM EcrEnt WHERE Piece = 1"))), QString());
    for (const vb::BoiteMessage& b : pilote->messages().boites())
        EXPECT_NE(b.texte, QStringLiteral("Traitement terminé avec succès !"));
    // The test accepts either outcome, window closed or still open, and quits it in the second
    // case.
    if (FrmInitTVA* ouverte = fenetre()) pilote->clique(ouverte->Bouton(FrmInitTVA::BoutonQuitter));
}

TEST_F(FenetreInitialisationTVA, UnAutrePosteQuiDeclareGardeLaFenetreFermee)
{
    // The reservation is made under the same key the window uses, so opening must be refused with
    // a message and leave no window.
    ASSERT_TRUE(autre.ReserveTache(session::CleOption(vat::OptionDeclarationTVA), QStringLiteral("*")).isEmpty());
    session::OuvreFenetreParNom(QStringLiteral("FrmInitTVA"));
    EXPECT_EQ(fenetre(), nullptr);
    ASSERT_FALSE(pilote->messages().boites().isEmpty());
    EXPECT_EQ(pilote->messages().boites().first().titre, QStringLiteral("Accès refusé"));
}

TEST_F(FenetreInitialisationTVA, OuverteParLAssistantElleLuiLaisseSaReservation)
{
    // The wizard holds the option on this workstation.
    ASSERT_TRUE(session::VerifAccesPoste(vat::OptionDeclarationTVA, QStringLiteral("*\tX ")));
    // Opened with true, the window takes no reservation of its own and raises no refusal, although
    // the option is already held.
    FrmInitTVA& f = ouvre({ true });
    EXPECT_FALSE(f.detientOption());
    EXPECT_TRUE(pilote->messages().boites().isEmpty());
    pilote->clique(f.Bouton(FrmInitTVA::BoutonQuitter));
    EXPECT_EQ(fenetre(), nullptr);
    EXPECT_FALSE(optionLibre()) << "the wizard still holds it";
    // The test releases the wizard's claim itself, since closing the window left it in place; only
    // then can the other workstation take the option.
    session::LibereOption(vat::OptionDeclarationTVA);
    EXPECT_TRUE(optionLibre());
}

} // namespace
