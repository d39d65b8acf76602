// The reconciliation statement's criteria window: its checks before a run, the journal refused
// at the field, the setting RAPBJ read at load, and the statement printed to a PDF file with the
// real engine from the model "RAPPROCHE" installed with the program.

#include "core/etat.h"
#include "core/ini.h"
#include "installation/installation.h"
#include "statements/fenetres/frmeditrapb.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "print/etat.h"
#include "print/fenetres/peripheriques.h"
#include "print/impression.h"
#include "session/commandes.h"
#include "session/editions.h"
#include "tests/accounts/fenetres/societe_fenetres.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// One bank journal, BQ on account 512000, one cheque of 120 entered on 5 March 2008 and one
// separate amount of 35. The printed statement's figures come from these: -120 in the books, 35
// added, -85.
class EditionRapprochement : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        core::DossierOuvert& d = core::dossier();
        d.DateDebutN = vb::Variant(vb::DateSerial(2008, 1, 1));
        d.DateFinN = vb::Variant(vb::DateSerial(2008, 12, 31));
        d.DateDebutN1 = vb::Variant(vb::DateSerial(2009, 1, 1));
        d.DateFinN1 = vb::Variant(vb::DateSerial(2009, 12, 31));
        d.DateDebutExercices = d.DateDebutN;
        d.DateFinExercices = d.DateFinN1;
        for (const char* c : { "401000", "512000" })
            execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom) VALUES ('%1', 'Compte %1')").arg(QString::fromLatin1(c)));
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, CmptSold, ModeRapp) VALUES ('BQ', 'Banque', 'T', '512000', 'C')"));
        execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Etat) VALUES (1, 'BQ', #03/05/2008#, 2)"));
        // Sens -1 makes this line count as -120 on 512000. Its counterpart on 401000 balances the
        // voucher and stays out of the account's balance.
        execute(QStringLiteral("INSERT INTO Ecritures (Numero, Piece, Journal, Compte, [Date], Montant, Sens, Reference, LibManu, CarRap) "
                               "VALUES (1, 1, 'BQ', '512000', #03/05/2008#, 120, -1, 'CH1', 'Fournisseur Dupont', '')"));
        execute(QStringLiteral("INSERT INTO Ecritures (Numero, Piece, Journal, Compte, [Date], Montant, Sens, Reference, LibManu, CarRap) "
                               "VALUES (2, 1, 'BQ', '401000', #03/05/2008#, 120, 1, 'CH1', 'Fournisseur Dupont', '')"));
        // An amount kept outside Ecritures, on the same account 512000; it is the 35 that
        // totalMontants returns.
        execute(QStringLiteral("INSERT INTO MontantRap (Montant, Compte, Devise, Libelle, Reference) VALUES (35, '512000', 'E', 'Frais', 'PRLV')"));
        installation::InstalleMaitresEditions(donnees(), QStringLiteral(VZ_PROGRAMME_CONSTRUIT));
        installation::InstalleMaitresEditions(donnees() + QStringLiteral("/SOC1"), QStringLiteral(VZ_PROGRAMME_CONSTRUIT));
        execute(QStringLiteral("INSERT INTO DefSte (Nom) VALUES ('Boulangerie Martin')"));
        session::OuvreParamEdition();
        statements::enregistreFrmEditRapb();
    }
    void TearDown() override
    {
        if (forms::Form* f = pilote->fenetre(QStringLiteral("frmEditRapb"))) forms::Unload(*f);
        // Undoes the registration made in SetUp, once the window is gone.
        session::RetireOuvreur(QStringLiteral("frmEditRapb"));
        core::FermeRecordset(core::base().RsParam);
        core::FermeRecordset(core::base().RsParam2);
        if (!core::base().DbParam.isNothing()) core::base().DbParam.Close();
        SocieteFenetres::TearDown();
    }
    statements::frmEditRapb& ouvre()
    {
        EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmEditRapb"), { 0 }));
        forms::DoEvents();
        auto* f = dynamic_cast<statements::frmEditRapb*>(pilote->fenetre(QStringLiteral("frmEditRapb")));
        // A reference cannot be null, so a window that is missing or of another class ends the
        // test here with an exception.
        if (!f) throw std::runtime_error("window not open");
        return *f;
    }
};

// The real engine around a run.
class MoteurReel
{
public:
    // Clears whatever engine was installed, so that printing takes the real path, then gives the
    // new print state its device factory and window services. The state holds their addresses, so
    // this object must outlive the run.
    MoteurReel()
    {
        print::installeMoteurImpression(nullptr);
        etat.Fabrique = &fabrique;
        etat.Services = &services;
    }
    // Runs before the members are destroyed: a new print state replaces the one that still points
    // to fabrique and services.
    ~MoteurReel() { print::etatNeuf(); }

private:
    // A reference, so what the constructor sets reaches the print module's own state and not a
    // copy.
    print::Etat& etat = print::etatNeuf();
    print::FabriquePeripheriquesQt fabrique;
    print::ServicesImpressionFenetres services;
};

TEST_F(EditionRapprochement, SansJournalLaValidationLeDemande)
{
    auto& f = ouvre();
    EXPECT_EQ(f.Caption(), QStringLiteral("Edition Rapprochement Bancaire"));
    // The period of its period-code box.
    EXPECT_EQ(f.Saisie(2).Text(), QStringLiteral("Exercices N et N+1"));
    EXPECT_EQ(f.Saisie(0).Text(), QStringLiteral("01/01/2008"));
    EXPECT_EQ(f.Saisie(1).Text(), QStringLiteral("31/12/2009"));
    EXPECT_FALSE(f.Coche(2).Visible());
    // RAPBJ missing: written "N".
    EXPECT_EQ(core::LitIni(QStringLiteral("DIVERS"), QStringLiteral("RAPBJ")), QStringLiteral("N"));
    pilote->clique(f.Bouton(statements::FenetreCriteresEdition::BoutonValider));
    forms::DoEvents();
    ASSERT_FALSE(textesBoites().isEmpty());
    EXPECT_EQ(textesBoites().last(), QStringLiteral("Vous devez renseigner le journal de trésorerie."));
    EXPECT_EQ(pilote->messages().boites().last().titre, QStringLiteral("Validation"));
}

// BQ is the one journal in the table. Leaving the field with XX brings the message at once,
// without a click on the validation button, and the field is emptied.
TEST_F(EditionRapprochement, UnJournalInconnuEstRefuseAuChamp)
{
    auto& f = ouvre();
    pilote->focus(f.Saisie(3));
    pilote->saisit(f.Saisie(3), QStringLiteral("XX"));
    pilote->touche(forms::vbKeyTab);
    forms::DoEvents();
    ASSERT_FALSE(pilote->messages().boites().isEmpty());
    EXPECT_EQ(pilote->messages().boites().last().texte, QStringLiteral("Le journal 'XX' n'existe pas."));
    EXPECT_EQ(pilote->messages().boites().last().titre, QStringLiteral("Journal comptable"));
    EXPECT_EQ(f.Saisie(3).Text(), QString());
}

TEST_F(EditionRapprochement, LEtatEnPDFPorteLesLignesLesMontantsEtLesSoldes)
{
    auto& f = ouvre();
    f.Saisie(3).Text(QStringLiteral("BQ"));
    f.Saisie(1).Text(QStringLiteral("31/03/08"));
    // -85,00 is the book balance of -120 plus the amount of 35, so the balance typed in agrees
    // with the two totals checked below.
    f.Saisie(4).Text(QStringLiteral("-85,00"));
    image(f, QStringLiteral("edition_rapprochement.png"));
    f.FichierPDF = donnees() + QStringLiteral("/rapprochement.pdf");
    {
        // The block bounds the life of the engine: the print state is replaced at the closing
        // brace, before the file is examined.
        MoteurReel moteur;
        // The run is started through the window's call code, with its arguments in a list, so no
        // key or button is involved.
        int code = statements::CodeLanceEdition;
        QList<vb::Variant> args { vb::Variant(QStringLiteral("P")) };
        EXPECT_TRUE(vb::CBool(f.FROMQORIMPR(code, args))) << textesBoites().join(u'\n').toStdString();
    }
    ASSERT_TRUE(f.etat());
    EXPECT_DOUBLE_EQ(f.etat()->soldeComptable(), -120);
    EXPECT_DOUBLE_EQ(f.etat()->totalLignes(), -120);
    EXPECT_DOUBLE_EQ(f.etat()->totalMontants(), 35);
    // QFileInfo gives size 0 for a file that does not exist, so this catches a missing PDF as well
    // as a nearly empty one.
    ASSERT_GT(QFileInfo(f.FichierPDF).size(), 1000);
    // Skipping leaves the test here; the totals and the file size have been checked by then.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext is missing";
    const QString images = qEnvironmentVariable("VZ_IMAGES");
    // The page image is made on request, when VZ_IMAGES names a folder and pdftoppm is found.
    // Nothing is asserted on it.
    if (!images.isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
        QProcess p;
        p.start(QStringLiteral("pdftoppm"), { QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                                QStringLiteral("-singlefile"), f.FichierPDF, QDir(images).filePath(QStringLiteral("etat_rapprochement_page1")) });
        p.waitForFinished(30000);
    }
    QProcess texte;
    // The final - sends the text to standard output, and -layout keeps the columns as placed on
    // the page.
    texte.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), f.FichierPDF, QStringLiteral("-") });
    texte.waitForFinished(30000);
    const QString contenu = QString::fromUtf8(texte.readAllStandardOutput());
    for (const char* attendu : { "Rapprochement bancaire", "Fournisseur Dupont", "Frais", "Solde comptable du compte", "-120,00", "-85,00" })
        EXPECT_TRUE(contenu.contains(QString::fromUtf8(attendu))) << attendu << "\n" << contenu.toStdString();
}

} // namespace
