// The VAT return wizard driven as a user drives it: its pages, modes and refusals, the real 2008
// library (libqorTVA08.so, loaded from the program folder) with its return window answered by
// script, the declaration recorded and marked, a failed library step recording nothing, and
// option 148 held against another workstation, in this process and in another one.

#include "company/taches.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/periodes.h"
#include "platform/forms/clavier.h"
#include "platform/forms/dialogue.h"
#include "platform/forms/execution.h"
#include "platform/win/chemins.h"
#include "session/commandes.h"
#include "tests/accounts/fenetres/societe_fenetres.h"
#include "tests/support/processus.h"
#include "tests/vat/fenetres/popup_periode.h"
#include "vat/enregistrement.h"
#include "vat/fenetres/frmdeclarationtva.h"
#include "vat/fenetres/frminittva.h"
#include "vat/rubriques.h"

#include <QFile>
#include <memory>

namespace {

using vat::FrmDeclarationTVA;

// Base of the wizard's tests: a company with one undeclared sale and a program folder that starts
// without the VAT library. The helpers drive the wizard through its own buttons and fields, then
// read the boxes shown and the tables to see what was recorded.
class FenetreDeclarationTVA : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        // The tests open the wizard by its name, so it has to be registered before ouvre() is
        // called.
        vat::enregistreFrmDeclarationTVA();
        vat::enregistreFenetreInitialisation();
        execute(QStringLiteral(
            "INSERT INTO DefSte (Nom, CpVille, Regime, RecetteTresor, NomTresor, VilleTresor) VALUES "
            "('Martin SA', '75001 Paris', 'ET', 'R75', 'SIE Paris Centre', 'Paris')"));
        execute(QStringLiteral(
            "INSERT INTO Journaux (Code, Nom, Type, NumAuto) VALUES ('VE', 'Ventes', 'V', 'M')"));
        for (const char* c : { "411000001", "706000", "445790" })
            execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom, TxTVA) VALUES ('%1', 'Compte %1', 19.6)")
                        .arg(QString::fromLatin1(c)));
        // April 2008: a sale of 1000 with 196 of VAT on debits.
        vente(1, 10, 4);
        // The folder is created empty: a test that wants the library, or a bad file in its place,
        // puts it there itself.
        QDir(donnees()).mkpath(QStringLiteral("programme"));
        core::programme().RepProgramme = win::cheminWindows(donnees() + QStringLiteral("/programme"));
    }
    // Writes one balanced sale: 1196 debited to the customer, 1000 credited to sales and 196 to
    // VAT, which is 19.6 % of 1000. Amounts are stored positive and Sens carries the side, 1 for
    // debit and -1 for credit.
    void vente(long piece, int jour, int mois)
    {
        // Month first, as Jet reads it: vente(1, 10, 4) gives #4/10/2008#, the 10th of April.
        const QString date = QStringLiteral("#%1/%2/2008#").arg(mois).arg(jour);
        // The empty DeclarationTVA means that the voucher belongs to no return yet; a final return
        // writes its reference there.
        execute(QStringLiteral(
            "INSERT INTO EcrEnt (Piece, Journal, [Date], FlReport, DeclarationTVA) VALUES (%1, 'VE', %2, "
            "False, '')")
                    .arg(piece)
                    .arg(date));
        const struct
        {
            const char* compte;
            double montant;
            int sens;
        } lignes[] = { { "411000001", 1196, 1 }, { "706000", 1000, -1 }, { "445790", 196, -1 } };
        // Entry numbers are the voucher number times ten plus the line, so voucher 1 gets 11, 12
        // and 13. Ten lines or more would run into the numbers of the next voucher.
        int n = 0;
        for (const auto& l : lignes)
            execute(QStringLiteral(
                "INSERT INTO Ecritures (Numero, Piece, Journal, [Date], Reference, Compte, Montant, Sens, "
                "Signe, LibManu, FlReport, FlEnc) VALUES (%1, %2, 'VE', %3, 'F%2', '%4', %5, %6, 1, "
                "'Vente', False, False)")
                        .arg(piece * 10 + ++n)
                        .arg(piece)
                        .arg(date, QString::fromLatin1(l.compte))
                        .arg(l.montant)
                        .arg(l.sens));
    }
    // The reference of the return that declared the voucher, or an empty string while it is
    // undeclared.
    QString declaration(long piece)
    {
        return vb::CStr(valeur(
            QStringLiteral("SELECT DeclarationTVA FROM EcrEnt WHERE Piece = ") + QString::number(piece)));
    }
    // The argument follows FROM directly, so it may be a bare table name or a table with its WHERE
    // clause.
    long nombre(const QString& sql)
    {
        return vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM ") + sql));
    }
    // Must run before the wizard reaches its library step, and in a folder without that file:
    // QFile::copy does not overwrite and would fail.
    void bibliothequeReelle()
    {
        ASSERT_TRUE(QFile::copy(
            QStringLiteral(VZ_QORTVA08), donnees() + QStringLiteral("/programme/libqorTVA08.so")));
        vat::CompleteRubriquesMaitre(
            core::base().DbDossier, vat::LitContenuRubriques(QStringLiteral(VZ_RUBRIQUES_LIVREES)));
    }
    // Opening by name answers true even when access is refused, so the window itself is looked
    // for. The helper returns a reference and cannot use a fatal assertion; it throws instead,
    // which ends the test or is caught by ASSERT_NO_THROW.
    FrmDeclarationTVA& ouvre()
    {
        EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmDeclarationTVA")));
        forms::DoEvents();
        auto* f
            = dynamic_cast<FrmDeclarationTVA*>(forms::Pilote::fenetre(QStringLiteral("FrmDeclarationTVA")));
        if (!f) throw std::runtime_error("the wizard did not open");
        return *f;
    }
    // The click may leave work queued, so events are run before the caller looks at the page
    // reached.
    void suivant(FrmDeclarationTVA& f)
    {
        pilote->clique(f.Bouton(FrmDeclarationTVA::BoutonSuivant));
        forms::DoEvents();
    }
    void periode(FrmDeclarationTVA& f, const QString& mois)
    {
        pilote->saisit(f.Saisie(FrmDeclarationTVA::ChampPeriode), mois);
        forms::DoEvents();
    }
    // Texts of the boxes recorded since the last vide(). Tests clear the record before a step when
    // they want to judge that step alone.
    QStringList boites() const
    {
        QStringList t;
        for (const vb::BoiteMessage& b : pilote->messages().boites())
            t << b.texte;
        return t;
    }
    // One "1" or "0" for each button in index order, so a single comparison checks the whole row
    // and a failure prints both patterns.
    QStringList boutonsActifs(FrmDeclarationTVA& f)
    {
        QStringList b;
        for (int i : { 0, 1, 2, 3 })
            b << (f.Bouton(i).Enabled() ? QStringLiteral("1") : QStringLiteral("0"));
        return b;
    }
    // From page 0 of a new declaration to page 3 for April 2008, the control edition's boxes unticked.
    void jusquALaPageTrois(FrmDeclarationTVA& f)
    {
        suivant(f);
        periode(f, QStringLiteral("04/08"));
        suivant(f);
        // A fatal assertion leaves this helper but not the test that called it; the caller's own
        // checks still run afterwards.
        ASSERT_EQ(f.PageCourante(), 2) << boites().join(u'|').toStdString();
        // The register's box, hidden without the register, prints nothing alone.
        for (int i = 0; i < 2; ++i)
            f.Coche(i).Valeur(0);
        // Cleared here so that the check for no box below covers just the step from page 2 to page
        // 3.
        pilote->messages().vide();
        suivant(f);
        ASSERT_EQ(f.PageCourante(), 3);
        EXPECT_TRUE(boites().isEmpty()) << boites().join(u'|').toStdString();
    }
};

TEST_F(FenetreDeclarationTVA, SansDeclarationLAssistantPrepareLeMoisPrecedentEtRefuseUnTrimestreNonCivil)
{
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("FrmDeclarationTVA")));
    // EnteteTVA is empty, so the wizard starts in mode "C" and proposes a period itself; with
    // stored returns it starts in mode "R" on the list.
    auto& f = ouvre();
    EXPECT_EQ(f.Caption(), QStringLiteral("Déclaration de TVA"));
    EXPECT_EQ(f.etat().ModeDeclaration, QStringLiteral("C"));
    EXPECT_EQ(f.Saisie(FrmDeclarationTVA::ChampNom).Text(), QStringLiteral("Martin SA"));
    EXPECT_EQ(f.Saisie(FrmDeclarationTVA::ChampPeriode).Text(), QStringLiteral("02/08"));
    EXPECT_EQ(f.Saisie(FrmDeclarationTVA::ChampReference).Text(), QStringLiteral("ET2008/02"));
    EXPECT_EQ(boutonsActifs(f), (QStringList { "1", "0", "1", "0" }));
    // Only the controls of page 0 show; the register's box not at all without the register.
    EXPECT_FALSE(f.Coche(2).Visible());
    EXPECT_FALSE(f.ListeTVA.Visible());
    image(f, QStringLiteral("assistant-tva-page0.png"));

    // No regime: refused on page 0.
    f.Saisie(FrmDeclarationTVA::ChampRegime).Text(QString());
    // The page has to stay at 0 as well as show the box: a message followed by a page change would
    // let an incomplete return through.
    suivant(f);
    EXPECT_EQ(f.PageCourante(), 0);
    EXPECT_EQ(boites(), QStringList { QStringLiteral("Vous devez au moins renseigner la zone 'Régime'.") });
    f.Saisie(FrmDeclarationTVA::ChampRegime).Text(QStringLiteral("T"));
    suivant(f);
    EXPECT_EQ(f.PageCourante(), 1);
    EXPECT_EQ(boutonsActifs(f), (QStringList { "1", "1", "1", "0" }));

    // February does not start a quarter.
    pilote->messages().vide();
    // The proposed period is still 02/08. With regime "T" the start must open a civil quarter, so
    // February is refused where April is accepted below.
    suivant(f);
    EXPECT_EQ(f.PageCourante(), 1);
    EXPECT_EQ(boites(),
        QStringList { QStringLiteral("La période saisie ne correspond pas à un trimestre civil.") });
    // Three months are counted from the start, April to June, hence the end 06/08. The reference
    // takes the year and the first month, ET2008/04.
    periode(f, QStringLiteral("04/08"));
    EXPECT_EQ(f.lblPeriode.Caption(), QStringLiteral("Période du"));
    EXPECT_EQ(f.lblFinPeriode.Caption(), QStringLiteral("au 06/08"));
    EXPECT_TRUE(f.lblFinPeriode.Visible());
    EXPECT_EQ(f.Saisie(FrmDeclarationTVA::ChampReference).Text(), QStringLiteral("ET2008/04"));
    image(f, QStringLiteral("assistant-tva-page1.png"));
    // Back with Page Down, on with Page Up.
    pilote->touche(forms::vbKeyPageDown);
    forms::DoEvents();
    EXPECT_EQ(f.PageCourante(), 0);
    pilote->touche(forms::vbKeyPageUp);
    forms::DoEvents();
    EXPECT_EQ(f.PageCourante(), 1);

    // Leaving asks first.
    pilote->messages().reponds(QStringLiteral("Non"));
    // The answer is queued before the click because the box is answered from the script while the
    // click is being handled. "Non" must leave the window open, "Oui" must close it.
    pilote->clique(f.Bouton(FrmDeclarationTVA::BoutonQuitter));
    EXPECT_TRUE(forms::Pilote::fenetre(QStringLiteral("FrmDeclarationTVA")));
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->clique(f.Bouton(FrmDeclarationTVA::BoutonQuitter));
    forms::DoEvents();
    EXPECT_FALSE(forms::Pilote::fenetre(QStringLiteral("FrmDeclarationTVA")));
}

// Without the library, or with a library call that fails, nothing is recorded and the wizard stays
// on its last page with its buttons usable.
TEST_F(FenetreDeclarationTVA, UneBibliothequeAbsenteOuEnEchecLaisseLAssistantSurLaPageTrois)
{
    auto& f = ouvre();
    jusquALaPageTrois(f);
    image(f, QStringLiteral("assistant-tva-page3.png"));
    pilote->messages().vide();
    // F2 on page 3 reaches the same step as the "Terminer" button, which the second half of this
    // test uses.
    pilote->touche(forms::vbKeyF2);
    forms::DoEvents();
    EXPECT_EQ(boites(),
        QStringList {
            QStringLiteral("Impossible de lancer le module de déclaration de TVA.\nFichier Dll manquant.") });
    EXPECT_EQ(f.PageCourante(), 3);
    // Same pattern as on arrival at page 3: the failure has to give the buttons back, or the user
    // could neither retry nor leave.
    EXPECT_EQ(boutonsActifs(f), (QStringList { "1", "1", "0", "1" }));

    // A library file that does not load: the error handler with its message.
    QFile faux(donnees() + QStringLiteral("/programme/libqorTVA08.so"));
    // The file now exists, so the check for a missing file passes and the failure comes from
    // loading it. This takes another path through the wizard, with another message.
    ASSERT_TRUE(faux.open(QIODevice::WriteOnly));
    faux.write("pas une bibliotheque");
    faux.close();
    pilote->messages().vide();
    pilote->clique(f.Bouton(FrmDeclarationTVA::BoutonTerminer));
    forms::DoEvents();
    // Fatal because at(0) follows: without a box the index would be out of range.
    ASSERT_EQ(boites().size(), 1);
    EXPECT_TRUE(
        boites().at(0).contains(QStringLiteral("Impossible de charger le module de déclaration de TVA")))
        << boites().at(0).toStdString();
    EXPECT_EQ(f.PageCourante(), 3);
    EXPECT_EQ(boutonsActifs(f), (QStringList { "1", "1", "0", "1" }));
    // Neither the heading nor the movements may remain after a failed attempt, otherwise the next
    // opening would list a return that was not computed.
    EXPECT_EQ(nombre(QStringLiteral("EnteteTVA")), 0);
    EXPECT_EQ(nombre(QStringLiteral("MouvementsTVA")), 0);
}

// The whole return through the 2008 library: a first run left not final, then the stored return
// shown again (the control edition skipped) and printed as final, which marks the sale.
TEST_F(FenetreDeclarationTVA, BoutEnBoutAvecLaBibliotheque2008)
{
    // The library and its rubrics come first: the wizard needs both when it computes the return.
    bibliothequeReelle();
    {
        auto& f = ouvre();
        jusquALaPageTrois(f);
        QString titre;
        // The script has to be registered before F2, since the key does not return while the
        // return window is modal. It notes the caption, then leaves without printing, so the
        // return stays not final.
        pilote->pendantModal([&](forms::Form& retour) {
            titre = retour.Caption();
            pilote->clique(forms::Pilote::controle(retour, QStringLiteral("BtQuitter")));
        });
        pilote->messages().vide();
        pilote->touche(forms::vbKeyF2);
        forms::DoEvents();
        EXPECT_EQ(titre, QStringLiteral("Déclaration de TVA"));
        EXPECT_EQ(pilote->modalesBloquees(), 0);
        ASSERT_EQ(f.PageCourante(), 4) << boites().join(u'|').toStdString();
        EXPECT_TRUE(f.TexteHaut(4).Caption().endsWith(
            QStringLiteral("Cette déclaration n'est pas définitive. Vous pourrez la rééditer plus tard, ou "
                           "bien la recalculer.")));
        // On the end page just the first button, the one that quits, remains usable: the return is
        // recorded and there is no way back into the pages.
        EXPECT_EQ(boutonsActifs(f), (QStringList { "1", "0", "0", "0" }));
        image(f, QStringLiteral("assistant-tva-page4.png"));
        // Edition is the mark of a final return. It stays false here although the rubric lines are
        // already stored in LigneTVA.
        EXPECT_FALSE(
            vb::CBool(valeur(QStringLiteral("SELECT Edition FROM EnteteTVA WHERE Reference = 'ET2008/04'"))));
        EXPECT_GT(nombre(QStringLiteral("LigneTVA")), 20);
        // The sale is free until the return becomes final, so that the return can still be
        // recomputed.
        EXPECT_EQ(declaration(1), QString());
        // The end page closes without a question.
        pilote->clique(f.Bouton(FrmDeclarationTVA::BoutonQuitter));
        forms::DoEvents();
        EXPECT_FALSE(forms::Pilote::fenetre(QStringLiteral("FrmDeclarationTVA")));
    }
    // Opened again: the declaration made is listed and chosen.
    auto& f = ouvre();
    // The block above has closed the first window and its reference with it; this is a new window,
    // which finds the stored heading and starts in mode "R".
    EXPECT_EQ(f.etat().ModeDeclaration, QStringLiteral("R"));
    // An entry is the reference, a tab and the state. The state is empty here and would read
    // "Définitive" for a final return.
    EXPECT_EQ(f.ListeTVA.List(0), QStringLiteral("ET2008/04\t"));
    suivant(f);
    pilote->messages().vide();
    // Leaving page 1 with a stored return asks what to do with it. "Réafficher" keeps the stored
    // figures, so there are no entries to control and page 2 is passed over.
    pilote->messages().reponds(QStringLiteral("Réafficher"));
    suivant(f);
    ASSERT_EQ(f.PageCourante(), 3) << "the control edition is skipped";
    pilote->clique(f.Bouton(FrmDeclarationTVA::BoutonPrecedent));
    forms::DoEvents();
    EXPECT_EQ(f.PageCourante(), 1) << "and skipped back";
    // The question comes again at each passage from page 1, so a second answer is needed after
    // going back.
    pilote->messages().reponds(QStringLiteral("Réafficher"));
    suivant(f);
    ASSERT_EQ(f.PageCourante(), 3);
    const QString pdf = donnees() + QStringLiteral("/declaration.pdf");
    QStringList imprimantes;
    // Two modal windows are nested here: the return window, then the print dialog it opens. The
    // inner script is registered before the click on BtEdtDoc, which would otherwise block on the
    // dialog.
    pilote->pendantModal([&](forms::Form& retour) {
        // The document printed as final on the PDF printer.
        pilote->pendantModal([&](forms::Form& dialogue) {
            auto& liste = forms::Pilote::controle<forms::ListBox>(dialogue, QStringLiteral("LstPrinters"));
            // The printers depend on the machine, so the PDF one is found by its name. The names
            // seen are kept for the failure messages further down.
            for (int i = 0; i < liste.ListCount(); ++i) {
                imprimantes << liste.List(i);
                if (liste.List(i).contains(QStringLiteral("PDF"))) liste.ListIndex(i);
            }
            // This box separates the final print from a draft: ticked, it leads to Edition being
            // true and the sale being marked.
            forms::Pilote::controle<forms::CheckBox>(dialogue, QStringLiteral("ChkDefinitive")).Value(1);
            pilote->clique(forms::Pilote::controle(dialogue, QStringLiteral("btValider")));
        });
        // The file name and the answers to the boxes are queued before the print starts, because
        // nothing can be answered once it is running.
        pilote->dialogues().repondsFichier(win::cheminWindows(pdf));
        for (int i = 0; i < 4; ++i)
            pilote->messages().reponds(QStringLiteral("OK"));
        pilote->clique(forms::Pilote::controle(retour, QStringLiteral("BtEdtDoc")));
        pilote->clique(forms::Pilote::controle(retour, QStringLiteral("BtQuitter")));
    });
    // The click runs the whole script above before it returns: print dialog, printing, then the
    // return window closed.
    pilote->clique(f.Bouton(FrmDeclarationTVA::BoutonTerminer));
    forms::DoEvents();
    ASSERT_EQ(f.PageCourante(), 4) << boites().join(u'|').toStdString() << " / "
                                   << imprimantes.join(u',').toStdString();
    // The PDF printer asked where to write the document.
    EXPECT_EQ(pilote->dialogues().demandes().size(), 1) << imprimantes.join(u',').toStdString();
    EXPECT_TRUE(f.TexteHaut(4).Caption().contains(QStringLiteral(
        "Cette déclaration est définitive. Vous ne pourrez donc plus la modifier ultérieurement.")));
    EXPECT_TRUE(
        vb::CBool(valeur(QStringLiteral("SELECT Edition FROM EnteteTVA WHERE Reference = 'ET2008/04'"))));
    // The final return writes its reference on the voucher, which keeps the sale out of later
    // returns.
    EXPECT_EQ(declaration(1), QStringLiteral("ET2008/04"));
    // Still one heading: showing the return again updated the stored one and did not add a second.
    EXPECT_EQ(nombre(QStringLiteral("EnteteTVA")), 1);
    pilote->clique(f.Bouton(FrmDeclarationTVA::BoutonQuitter));
    forms::DoEvents();
}

// Deleting from the list: the question, then the next line chosen; the last one gone, a new
// declaration is prepared.
TEST_F(FenetreDeclarationTVA, LaSuppressionChoisitLaLigneSuivantePuisRepasseEnCreation)
{
    // Two stored quarters, the first final and the second not. The list shows the latest first, so
    // ET2008/04 is at index 0 and ET2008/01 at index 1.
    for (const char* d : { "'ET2008/01', #01/01/2008#, #03/31/2008#, #03/20/2008#, True",
             "'ET2008/04', #04/01/2008#, #06/30/2008#, #03/20/2008#, False" })
        execute(QStringLiteral(
            "INSERT INTO EnteteTVA (Reference, DateDebut, DateFin, DateTVA, Edition) VALUES (%1)")
                    .arg(QString::fromLatin1(d)));
    // No WHERE is needed, as the company has a single voucher. It stands as declared by the return
    // that will be deleted.
    execute(QStringLiteral("UPDATE EcrEnt SET DeclarationTVA = 'ET2008/01'"));
    auto& f = ouvre();
    EXPECT_EQ(f.etat().ModeDeclaration, QStringLiteral("R"));
    ASSERT_EQ(f.ListeTVA.ListCount(), 2);
    EXPECT_EQ(f.ListeTVA.List(0), QStringLiteral("ET2008/04\t"));
    EXPECT_EQ(f.ListeTVA.List(1), QStringLiteral("ET2008/01\tDéfinitive"));
    EXPECT_EQ(f.Saisie(FrmDeclarationTVA::ChampReference).Text(), QStringLiteral("ET2008/04"));
    // The period of a stored return cannot be edited; it follows the line chosen in the list.
    EXPECT_FALSE(f.Saisie(FrmDeclarationTVA::ChampPeriode).Enabled());
    suivant(f);
    // The final one, chosen, deleted all the same; its sale undeclared again.
    f.ListeTVA.ListIndex(1);
    EXPECT_EQ(f.Saisie(FrmDeclarationTVA::ChampPeriode).Text(), QStringLiteral("01/08"));
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->clique(f.Bouton(FrmDeclarationTVA::BoutonSupprimer));
    // value(0) gives an empty string when no box was shown, so the comparison fails cleanly where
    // at(0) would go out of range.
    EXPECT_EQ(
        boites().value(0), QStringLiteral("Etes-vous sûr de vouloir supprimer la déclaration ET2008/01 ?"));
    ASSERT_EQ(f.ListeTVA.ListCount(), 1);
    EXPECT_EQ(f.ListeTVA.ListIndex(), 0);
    EXPECT_EQ(f.Saisie(FrmDeclarationTVA::ChampReference).Text(), QStringLiteral("ET2008/04"));
    // Deleting the return has to clear its reference from the voucher, otherwise the sale would
    // stay out of any later return.
    EXPECT_EQ(declaration(1), QString());
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->clique(f.Bouton(FrmDeclarationTVA::BoutonSupprimer));
    EXPECT_EQ(f.ListeTVA.ListCount(), 0);
    // With the list empty the wizard goes back to the state of a first opening: mode "C", the
    // proposed period 02/08, and the field open to typing.
    EXPECT_EQ(f.etat().ModeDeclaration, QStringLiteral("C"));
    EXPECT_EQ(f.Saisie(FrmDeclarationTVA::ChampPeriode).Text(), QStringLiteral("02/08"));
    EXPECT_TRUE(f.Saisie(FrmDeclarationTVA::ChampPeriode).Enabled());
    EXPECT_EQ(nombre(QStringLiteral("EnteteTVA")), 0);
}

TEST_F(FenetreDeclarationTVA, F4SurLaPeriodeOuvreLesPeriodes)
{
    // Declared before the wizard is opened so that F4 finds the installed pop-up, and so that it
    // outlives the wizard's closing.
    PopupPeriode popup;
    auto& f = ouvre();
    suivant(f);
    // The key goes to the control with the focus, so the period field must have it before F4 is
    // sent.
    pilote->focus(f.Saisie(FrmDeclarationTVA::ChampPeriode));
    pilote->touche(forms::vbKeyF4);
    forms::DoEvents();
    EXPECT_TRUE(core::PeriodeOuverte(f));
    EXPECT_EQ(popup.ouvertures, 1);
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->clique(f.Bouton(FrmDeclarationTVA::BoutonQuitter));
    forms::DoEvents();
    // The bare window is a member of the pop-up object, so it can still be asked whether it is
    // loaded after the wizard has gone.
    EXPECT_FALSE(popup.fenetre.Loaded()) << "the pop-up goes with its window";
}

// A long treatment run for the window (the control edition's print) shows its progress on page 2;
// "Annuler" asks, at the next step, whether to stop.
TEST_F(FenetreDeclarationTVA, LaProgressionDUnTraitementSeLaisseInterrompre)
{
    auto& f = ouvre();
    // The progress calls are made directly, without a real treatment, in the order one would use:
    // SetProgress to start, DoProgress at each step, FinProgress to end.
    EXPECT_TRUE(f.SetProgress(10, QStringLiteral("Sélection des écritures")));
    EXPECT_EQ(f.Bouton(FrmDeclarationTVA::BoutonQuitter).Caption(), QStringLiteral("&Annuler;Ech"));
    EXPECT_FALSE(f.Bouton(FrmDeclarationTVA::BoutonTerminer).Enabled());
    EXPECT_EQ(f.TexteHaut(2).Caption(), QStringLiteral("Sélection des écritures ..."));
    EXPECT_TRUE(f.DoProgress(0, QStringLiteral("Edition de contrôle TVA"), QStringLiteral("Registres")));
    EXPECT_EQ(f.Titre(2).Caption(), QStringLiteral("Edition de contrôle TVA"));
    // "Annuler" does not close: the next step asks.
    pilote->clique(f.Bouton(FrmDeclarationTVA::BoutonQuitter));
    // During a treatment the button merely records the request; closing the window at once would
    // take it away from the code still running for it.
    EXPECT_TRUE(forms::Pilote::fenetre(QStringLiteral("FrmDeclarationTVA")));
    pilote->messages().reponds(QStringLiteral("Poursuivre"));
    // True tells the treatment to go on. The request is used up by the answer: the next question
    // comes from the second click, which is why two clicks give two boxes.
    EXPECT_TRUE(f.DoProgress());
    pilote->clique(f.Bouton(FrmDeclarationTVA::BoutonQuitter));
    pilote->messages().reponds(QStringLiteral("Interrompre"));
    // False is the signal to stop, and it is up to the running treatment to test it at each step.
    EXPECT_FALSE(f.DoProgress());
    EXPECT_EQ(boites(),
        (QStringList { QStringLiteral("Confirmez-vous l'interruption ?"),
            QStringLiteral("Confirmez-vous l'interruption ?") }));
    // Gives the button its first role back, so the click below asks the ordinary question about
    // leaving and closes the window.
    f.FinProgress();
    EXPECT_EQ(f.Bouton(FrmDeclarationTVA::BoutonQuitter).Caption(), QStringLiteral("&Quitter;Ech"));
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->clique(f.Bouton(FrmDeclarationTVA::BoutonQuitter));
    forms::DoEvents();
    EXPECT_FALSE(forms::Pilote::fenetre(QStringLiteral("FrmDeclarationTVA")));
}

// Two workstations: one declaration at a time.
class DeclarationTVADeuxPostes : public FenetreDeclarationTVA
{
protected:
    void SetUp() override
    {
        FenetreDeclarationTVA::SetUp();
        // A second task register in the same process plays the other workstation, and has to be
        // initialised before it can reserve anything.
        ASSERT_TRUE(autre.InitTache());
    }
    void TearDown() override
    {
        // The second workstation lets go of its reservations before the base fixture takes the
        // company down.
        autre.reinitialise();
        FenetreDeclarationTVA::TearDown();
    }
    company::RegistreTaches autre;
};

TEST_F(DeclarationTVADeuxPostes, LAssistantTientLOption148EtUnAutrePosteQuiLaTientLEmpecheDOuvrir)
{
    auto& f = ouvre();
    // ReserveTache returns a text when the reservation is refused and an empty one when it is
    // granted. The text here proves that the open wizard holds option 148.
    EXPECT_FALSE(autre.ReserveTache(QStringLiteral("148"), QStringLiteral("*")).isEmpty());
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->clique(f.Bouton(FrmDeclarationTVA::BoutonQuitter));
    forms::DoEvents();
    // This checks that closing the wizard freed the option, and also takes it for the other
    // workstation, which sets up the refusal that follows.
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("148"), QStringLiteral("*")).isEmpty());
    pilote->messages().vide();
    // True even though the opening is refused, so the absent window and the box titled "Accès
    // refusé" are what prove the refusal.
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmDeclarationTVA")));
    forms::DoEvents();
    EXPECT_FALSE(forms::Pilote::fenetre(QStringLiteral("FrmDeclarationTVA")));
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Accès refusé"));
}

// The other workstation is a process of its own, on the same data folder: while one workstation
// has the wizard open, the other cannot reach the library step that makes a return final.
class DeclarationTVAAutreProcessus : public FenetreDeclarationTVA
{
protected:
    // Starts the helper on this test's data folder and waits for "pret", sent once it has the
    // company open; commands sent afterwards find it listening.
    std::unique_ptr<vztest::ProcessusAide> autrePoste()
    {
        auto p = std::make_unique<vztest::ProcessusAide>(QStringLiteral(VZ_VAT_AIDE), QStringList { racine(), donneesWin() });
        EXPECT_TRUE(p->attend(QStringLiteral("pret")));
        return p;
    }
    // Closes a wizard that is on a page which asks before leaving. On the end page no question is
    // put, and the queued "Oui" would be left for a later box.
    void quitte(FrmDeclarationTVA& f)
    {
        pilote->messages().reponds(QStringLiteral("Oui"));
        pilote->clique(f.Bouton(FrmDeclarationTVA::BoutonQuitter));
        forms::DoEvents();
        ASSERT_FALSE(forms::Pilote::fenetre(QStringLiteral("FrmDeclarationTVA")));
    }
};

TEST_F(DeclarationTVAAutreProcessus, LAssistantOuvertIciEmpecheLAutrePosteDeRendreUneDeclarationDefinitive)
{
    // The order decides who holds the option: the wizard opens here before the helper tries, so
    // the helper is the one refused.
    auto& f = ouvre();
    auto poste = autrePoste();
    EXPECT_EQ(poste->commande(QStringLiteral("assistant")), QStringLiteral("assistant refuse Accès refusé"));
    // Still refused with this workstation's return at its last page, before the library step.
    jusquALaPageTrois(f);
    EXPECT_EQ(poste->commande(QStringLiteral("assistant")), QStringLiteral("assistant refuse Accès refusé"));
    quitte(f);
    // Closed here, the wizard opens there.
    EXPECT_EQ(poste->commande(QStringLiteral("assistant")), QStringLiteral("assistant ouvert"));
    // The helper keeps the option until it receives this command, which frees it.
    EXPECT_EQ(poste->commande(QStringLiteral("quitte")), QStringLiteral("quitte"));
    // Closing the helper's input ends its reading loop; it then closes the company and exits with
    // 0, which the next line checks.
    poste->fermeEntree();
    EXPECT_EQ(poste->attendFin(), 0) << poste->erreurs().toStdString();
}

TEST_F(DeclarationTVAAutreProcessus, LAssistantOuvertSurLAutrePosteNOuvrePasIciEtSeLibereQuandIlSeFerme)
{
    // Roles reversed: the helper takes the option first, so the refusal must come on this side.
    auto poste = autrePoste();
    ASSERT_EQ(poste->commande(QStringLiteral("assistant")), QStringLiteral("assistant ouvert"));
    pilote->messages().vide();
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmDeclarationTVA")));
    forms::DoEvents();
    EXPECT_FALSE(forms::Pilote::fenetre(QStringLiteral("FrmDeclarationTVA")));
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Accès refusé"));
    // Nothing of the return was written by the refused opening.
    EXPECT_EQ(nombre(QStringLiteral("EnteteTVA")), 0);
    EXPECT_EQ(declaration(1), QString());

    // Closed there, it opens here.
    EXPECT_EQ(poste->commande(QStringLiteral("quitte")), QStringLiteral("quitte"));
    pilote->messages().vide();
    // ouvre() throws if the window is missing, so one assertion covers both the opening and the
    // closing, and prints the boxes shown if access was still refused.
    ASSERT_NO_THROW(quitte(ouvre())) << boites().join(u'|').toStdString();
    poste->fermeEntree();
    EXPECT_EQ(poste->attendFin(), 0) << poste->erreurs().toStdString();
}

// The other workstation killed with its wizard open: its process gone, its slot lock went with it,
// so the option it held is free here at once, without waiting for every workstation to log out.
TEST_F(DeclarationTVAAutreProcessus, LAssistantDUnPosteTueNeBloquePlusCeluiDIci)
{
    auto poste = autrePoste();
    ASSERT_EQ(poste->commande(QStringLiteral("assistant")), QStringLiteral("assistant ouvert"));
    // Killed, the helper cannot run the release that its "quitte" command makes, so the option can
    // only come free through the loss of its lock.
    poste->tue();
    // The process must really be over before the wizard is tried, since its lock lasts as long as
    // it does.
    ASSERT_EQ(poste->processus().state(), QProcess::NotRunning);
    pilote->messages().vide();
    // One attempt, without waiting or retrying: a stale reservation still counted as held would
    // make it fail.
    ASSERT_NO_THROW(quitte(ouvre())) << boites().join(u'|').toStdString();
}

} // namespace
