// The VAT editions' criteria window: the type choosing the model list, the months kept within the
// open fiscal years, and the three editions printed from the models the program installs, through
// a recording device (their lines by rate and month, the credit carried) and, for the pictures,
// to PDF with the real engine.

#include "core/etat.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/jetsql/quote.h"
#include "print/etat.h"
#include "print/fenetres/peripheriques.h"
#include "print/impression.h"
#include "session/commandes.h"
#include "session/editions.h"
#include "tests/accounts/fenetres/societe_fenetres.h"
#include "tests/print/impression_support.h"
#include "tests/statements/modeles_installes.h"
#include "vat/fenetres/frmedittva.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Builds a one-year company with sales, VAT and bank entries, then opens the VAT criteria window
// on it and checks what it prints. SetUp writes the rows, installs the print models and registers
// the window; that registration has to come before ouvre, which opens the window by name and fills
// in period and type. imprime then runs the edition on a recorder and hands back the texts drawn,
// from which ligneImprimee cuts one month's figures. The expected amounts in the tests all derive
// from the entries in SetUp, so changing one there means recomputing them.
class FenetreEditionTVA : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        core::DossierOuvert& d = core::dossier();
        // One open year, 2008, whose start carries the chart's opening figures.
        d.DateDebutN = d.DateDebutExercices = vb::Variant(vb::DateSerial(2008, 1, 1));
        // The N dates and the Exercices dates are the same, so the open range is exactly one year;
        // the refusal test expects these two bounds in its message.
        d.DateFinN = d.DateFinExercices = vb::Variant(vb::DateSerial(2008, 12, 31));
        d.NbDecimalesDossier = 2;
        // Each literal packs a two-letter code and a one-letter type: "VE V" gives left(2) = VE
        // and right(1) = V.
        for (const char* j : { "VE V", "AC A", "BQ T" })
            execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type) VALUES ('%1', 'Journal %1', '%2')")
                        .arg(QString::fromLatin1(j).left(2), QString::fromLatin1(j).right(1)));
        // One arg call fills both %1 markers, so 411000 is named 'Compte 411000'. The accounts
        // must exist before the UPDATE below can touch 445670.
        for (const char* c : { "411000", "706000", "707000", "445710", "445711", "445720", "445670", "512000" })
            execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom) VALUES ('%1', 'Compte %1')").arg(QString::fromLatin1(c)));
        // This opening debit of 300 is the figure the encashment edition must show as the credit
        // carried forward.
        execute(QStringLiteral("UPDATE PlanCp SET DebitP1 = 300 WHERE Compte = '445670'"));
        // Both VAT accounts hang on the same root 706: the sales lines at 19.6 and 5.5 share
        // account 706000 while their VAT goes to 445710 and 445711.
        execute(QStringLiteral("INSERT INTO PlanTva (Compte, Racine) VALUES ('445710', '706')"));
        execute(QStringLiteral("INSERT INTO PlanTva (Compte, Racine) VALUES ('445711', '706')"));
        // On debits: 196 at 19.6 % in February, 55 at 5.5 % in March.
        ligne(1, "VE", "411000", 1196, "F1", vb::DateSerial(2008, 2, 10));
        // Amounts are signed, debit positive and credit negative, and each voucher sums to zero:
        // 1196 - 1000 - 196.
        ligne(1, "VE", "706000", -1000, "F1", vb::DateSerial(2008, 2, 10), false, 19.6);
        ligne(1, "VE", "445710", -196, "F1", vb::DateSerial(2008, 2, 10), false, 19.6);
        ligne(2, "VE", "411000", 1055, "F2", vb::DateSerial(2008, 3, 3));
        ligne(2, "VE", "706000", -1000, "F2", vb::DateSerial(2008, 3, 3), false, 5.5);
        ligne(2, "VE", "445711", -55, "F2", vb::DateSerial(2008, 3, 3), false, 5.5);
        // On encashment: an invoice of 598 paid half in March, 49 due then.
        ligne(3, "VE", "411000", 598, "E1", vb::DateSerial(2008, 2, 12));
        ligne(3, "VE", "707000", -500, "E1", vb::DateSerial(2008, 2, 12), false, 19.6);
        // Only this VAT line carries the encashment flag. Its 98 is 19.6 % of 500, and it falls
        // due as the invoice is paid.
        ligne(3, "VE", "445720", -98, "E1", vb::DateSerial(2008, 2, 12), true, 19.6);
        // The payment repeats the customer account and the reference E1 of the invoice. 299 is
        // half of 598, which makes 49 of the 98 due in March.
        ligne(4, "BQ", "411000", -299, "E1", vb::DateSerial(2008, 3, 5));
        ligne(4, "BQ", "512000", 299, "E1", vb::DateSerial(2008, 3, 5));
        execute(QStringLiteral("INSERT INTO DefSte (Nom) VALUES ('Boulangerie Martin')"));
        // The models get the fixture's own recorder, a member so that it lives until the test
        // ends; the test that clicks the validate button reads its journal.
        modeles_installes::installe(donnees(), print::etatNeuf(), fabrique);
        vat::enregistreFenetreEditionTva();
    }
    void TearDown() override
    {
        // Most tests leave the window open, so it is closed here before its opener, the models and
        // the company go. The PDF test unloads its windows itself, hence the check for null.
        if (forms::Form* f = pilote->fenetre(QStringLiteral("FrmEditTva"))) forms::Unload(*f);
        session::RetireOuvreur(QStringLiteral("FrmEditTva"));
        modeles_installes::libere();
        SocieteFenetres::TearDown();
    }

    // Inserts one entry from a signed amount: the absolute value goes to Montant and the sign to
    // Sens, so -1000 is stored as 1000 with Sens -1. Without the last two arguments the line is
    // not on encashment and has rate 0.
    void ligne(long piece, const char* journal, const char* compte, double montant, const char* reference,
        const vb::DateVB& date, bool flEnc = false, double taux = 0)
    {
        // The increment has to stay first in the chain, because the third arg reuses the new
        // number padded to three digits: the first entry gets Numero 1 and Ligne '001'.
        execute(QStringLiteral("INSERT INTO Ecritures (Numero, Piece, Ligne, Journal, Compte, [Date], Montant, Sens, Signe, "
                               "Reference, FlEnc, TxTVA) VALUES (%1, %2, '%3', '%4', '%5', %6, %7, %8, 1, '%9', %10, %11)")
                    .arg(++m_numero)
                    .arg(piece)
                    .arg(m_numero, 3, 10, QLatin1Char('0'))
                    .arg(QString::fromLatin1(journal), QString::fromLatin1(compte), jetsql::sqlDate(date))
                    .arg(std::abs(montant))
                    .arg(montant < 0 ? -1 : 1)
                    .arg(QString::fromLatin1(reference), flEnc ? QStringLiteral("True") : QStringLiteral("False"))
                    .arg(taux));
    }

    // Months are typed as MM/YY, so the default period runs from January to March 2008 and covers
    // all the entries of SetUp.
    vat::FrmEditTva& ouvre(const QString& type, const QString& du = QStringLiteral("01/08"), const QString& au = QStringLiteral("03/08"))
    {
        EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmEditTva")));
        forms::DoEvents();
        auto* f = dynamic_cast<vat::FrmEditTva*>(pilote->fenetre(QStringLiteral("FrmEditTva")));
        // ASSERT macros cannot be used in a function that returns a value, and EXPECT would go on
        // to dereference null. The exception ends the test and GoogleTest reports it as a failure.
        if (!f) throw std::runtime_error("window not open");
        f->Saisie(vat::FrmEditTva::ChampDu).Text(du);
        f->Saisie(vat::FrmEditTva::ChampAu).Text(au);
        f->Saisie(vat::FrmEditTva::ChampType).Text(type);
        return *f;
    }

    // The edition run on the recording device; the texts drawn.
    QStringList imprime(vat::FrmEditTva& f, bool* imprime = nullptr)
    {
        print::Etat& moteur = print::etatNeuf();
        print::test::FabriqueEnregistreuse enregistreur;
        // The print state keeps the address of a local object, so it must not be used with this
        // device once the function has returned.
        moteur.Fabrique = &enregistreur;
        f.FichierPDF = donnees() + QStringLiteral("/tva.pdf");
        int code = statements::CodeLanceEdition;
        QList<vb::Variant> args { vb::Variant(QStringLiteral("P")) };
        // The edition is started by the call the window answers to, not by a click, and its result
        // tells whether something was printed.
        const bool fait = vb::CBool(f.FROMQORIMPR(code, args));
        if (imprime) *imprime = fait;
        const QStringList t = enregistreur.journal.textes();
        // Takes a new print state so that the pointer to the local recorder is not left behind;
        // the texts have been copied out just before.
        print::etatNeuf();
        return t;
    }

    // The row of a rate and month as printed: the texts after the month.
    static QStringList ligneImprimee(const QStringList& t, const QString& mois, int n)
    {
        // Only the first occurrence of the month is looked at, so a month printed under two rates
        // gives the figures of the rate printed first. A missing month gives an empty list, which
        // fails the comparison instead of reading out of range.
        const qsizetype i = t.indexOf(mois);
        return i < 0 ? QStringList() : t.mid(i + 1, n);
    }

    // Last entry number used. SetUp stops at 11, and lines added by a test carry on from 12, so
    // numbers stay unique.
    long m_numero = 0;
    print::test::FabriqueEnregistreuse fabrique;
};

TEST_F(FenetreEditionTVA, LeTypeChoisitLesModelesProposes)
{
    // The menu's "FrmEditTva" is no longer a window not built yet.
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("FrmEditTva")));
    auto& f = ouvre(QStringLiteral("T"));
    EXPECT_EQ(f.Caption(), QStringLiteral("Edition de la TVA"));
    EXPECT_EQ(f.CodeEdition(), QStringLiteral("TVADEBIT"));
    ASSERT_EQ(f.lstParam.ListCount(), 1);
    EXPECT_EQ(f.lstParam.List(0).trimmed(), QStringLiteral("1. Standard"));
    // Changing the type on the open window is enough: code, title and model list follow without
    // reopening it.
    f.Saisie(vat::FrmEditTva::ChampType).Text(QStringLiteral("E"));
    EXPECT_EQ(f.CodeEdition(), QStringLiteral("TVAENC"));
    EXPECT_EQ(f.TitreEdition(), QStringLiteral("Tva encaissement/décaissement"));
    ASSERT_EQ(f.lstParam.ListCount(), 1);
    EXPECT_EQ(f.lstParam.ListIndex(), 0);
    f.Saisie(vat::FrmEditTva::ChampType).Text(QStringLiteral("G"));
    EXPECT_EQ(f.CodeEdition(), QStringLiteral("TVAGLO"));
}

TEST_F(FenetreEditionTVA, UnMoisAvantLesExercicesOuvertsEstRefuse)
{
    auto& f = ouvre(QStringLiteral("T"));
    pilote->focus(f.Saisie(vat::FrmEditTva::ChampAu));
    pilote->focus(f.Saisie(vat::FrmEditTva::ChampDu));
    // December 2007 is one month before the open year. Tab leaves the field, which sets off the
    // check, and the field goes back to the 01/08 that ouvre had put there.
    pilote->saisit(f.Saisie(vat::FrmEditTva::ChampDu), QStringLiteral("12/07"));
    pilote->touche(forms::vbKeyTab);
    forms::DoEvents();
    ASSERT_FALSE(textesBoites().isEmpty());
    EXPECT_EQ(textesBoites().last(),
        QStringLiteral("Vous devez sélectionner une période\n dans l'exercice en cours ( 01/01/2008 - 31/12/2008)."));
    EXPECT_EQ(f.Saisie(vat::FrmEditTva::ChampDu).Text(), QStringLiteral("01/08"));
}

TEST_F(FenetreEditionTVA, LaTVASurLesDebitsParTauxEtMois)
{
    auto& f = ouvre(QStringLiteral("T"));
    const QStringList t = imprime(f);
    EXPECT_TRUE(t.contains(QStringLiteral("Tva débit"))) << t.join(u'|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Boulangerie Martin")));
    // Rate, month, collected, deductible, fixed assets, base.
    EXPECT_EQ(ligneImprimee(t, QStringLiteral("2008/02"), 4), QStringList({ "196,00", "0,00", "0,00", "1 000,00" }))
        << t.join(u'|').toStdString();
    EXPECT_EQ(ligneImprimee(t, QStringLiteral("2008/03"), 4), QStringList({ "55,00", "0,00", "0,00", "1 000,00" }));
    // The lower rate first, the encashment VAT never.
    EXPECT_LT(t.indexOf(QStringLiteral("5,50")), t.indexOf(QStringLiteral("19,60")));
    // 98,00 is the whole VAT of invoice E1, flagged for encashment; finding it here would mean the
    // debit edition had picked up flagged lines.
    EXPECT_FALSE(t.contains(QStringLiteral("98,00")));
}

TEST_F(FenetreEditionTVA, LaTVASurLesEncaissementsEtLeCreditReporte)
{
    auto& f = ouvre(QStringLiteral("E"));
    const QStringList t = imprime(f);
    EXPECT_TRUE(t.contains(QStringLiteral("Tva encaissement/décaissement"))) << t.join(u'|').toStdString();
    // The period starts the year: the opening figures of 44567.
    const qsizetype credit = t.indexOf(QStringLiteral("Crédit de TVA reporté au début de la période"));
    // Must stop the test when the label is missing, since the amount is read from the text right
    // after it.
    ASSERT_GE(credit, 0) << t.join(u'|').toStdString();
    EXPECT_EQ(t.value(credit + 1), QStringLiteral("300,00"));
    // Half the invoice paid in March: half its VAT then, none in February.
    EXPECT_EQ(ligneImprimee(t, QStringLiteral("2008/03"), 1), QStringList({ "49,00" })) << t.join(u'|').toStdString();
    // Invoice E1 is dated February, but its only payment is in March, so the invoice date alone
    // must not produce a row.
    EXPECT_FALSE(t.contains(QStringLiteral("2008/02")));
}

TEST_F(FenetreEditionTVA, LaTVAGlobaleReunitDebitsEtEncaissements)
{
    // A second half paid in February on the invoice of the 19.6 % débit row's month.
    ligne(5, "BQ", "411000", -299, "E1", vb::DateSerial(2008, 2, 25));
    ligne(5, "BQ", "512000", 299, "E1", vb::DateSerial(2008, 2, 25));
    auto& f = ouvre(QStringLiteral("G"));
    const QStringList t = imprime(f);
    EXPECT_TRUE(t.contains(QStringLiteral("Tva globale"))) << t.join(u'|').toStdString();
    // February at 19.6 % adds both kinds: 196 on debits plus 49 for the half of E1 paid on 25
    // February, 245 in all.
    EXPECT_EQ(ligneImprimee(t, QStringLiteral("2008/02"), 1), QStringList({ "245,00" })) << t.join(u'|').toStdString();
    EXPECT_EQ(t.count(QStringLiteral("2008/03")), 2); // 5.5 % débit, 19.6 % encashment
    // One row per rate and month: 5.5 % March, 19.6 % February and 19.6 % March.
    EXPECT_EQ(f.edition().tableau().size(), 3);
}

TEST_F(FenetreEditionTVA, ValiderNoteLEditionAuJournalDeLUtilisateurEtImprime)
{
    auto& f = ouvre(QStringLiteral("T"));
    f.Saisie(vat::FrmEditTva::ChampSortie).Text(QStringLiteral("P"));
    f.FichierPDF = donnees() + QStringLiteral("/tva.pdf");
    // Goes through the button, so the output lands in the recorder given to the models in SetUp
    // and not in the local one of imprime.
    pilote->clique(f.Bouton(statements::FenetreCriteresEdition::BoutonValider));
    forms::DoEvents();
    EXPECT_TRUE(fabrique.journal.textes().contains(QStringLiteral("Tva débit"))) << textesBoites().join(u'\n').toStdString();
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT action FROM HUtil WHERE Option = 'Edition de la TVA'"))), QStringLiteral("Edition"));
}

TEST_F(FenetreEditionTVA, RienDansLaPeriodeDitAucuneDonneeEtNImprimeRien)
{
    auto& f = ouvre(QStringLiteral("G"), QStringLiteral("06/08"), QStringLiteral("07/08"));
    // Starts as true so that the false expected below can only come from the edition's answer.
    bool fait = true;
    const QStringList t = imprime(f, &fait);
    EXPECT_FALSE(fait);
    EXPECT_TRUE(t.isEmpty());
    ASSERT_FALSE(textesBoites().isEmpty());
    EXPECT_EQ(textesBoites().last(), QStringLiteral("Aucune donnée correspondant aux\ncritères sélectionnés n'a été trouvée."));
}

TEST_F(FenetreEditionTVA, LesTroisEditionsEnPDF)
{
    const QString images = qEnvironmentVariable("VZ_IMAGES");
    const struct
    {
        const char* type;
        const char* image;
        // An amount the PDF text must contain, different for each type: February's 196 on debits,
        // the 49 encashed in March, and the 55 at 5.5 % in the global edition.
        const char* attendu;
    } cas[] = { { "T", "edition-tva-debits", "196,00" }, { "E", "edition-tva-encaissements", "49,00" },
        { "G", "edition-tva-globale", "55,00" } };
    for (const auto& c : cas) {
        auto& f = ouvre(QString::fromLatin1(c.type));
        if (QString::fromLatin1(c.type) == u"T") image(f, QStringLiteral("fenetre-edition-tva.png"));
        f.FichierPDF = donnees() + QStringLiteral("/") + QString::fromLatin1(c.image) + QStringLiteral(".pdf");
        {
            print::installeMoteurImpression(nullptr);
            print::Etat& etat = print::etatNeuf();
            // Hides the fixture's recorder of the same name: in this block pages go through the Qt
            // devices to the PDF file. The block ends by taking a new print state, before these
            // locals are destroyed.
            print::FabriquePeripheriquesQt fabrique;
            print::ServicesImpressionFenetres services;
            etat.Fabrique = &fabrique;
            etat.Services = &services;
            int code = statements::CodeLanceEdition;
            QList<vb::Variant> args { vb::Variant(QStringLiteral("P")) };
            EXPECT_TRUE(vb::CBool(f.FROMQORIMPR(code, args))) << textesBoites().join(u'\n').toStdString();
            print::etatNeuf();
        }
        forms::Unload(f);
        ASSERT_GT(QFileInfo(f.FichierPDF).size(), 1000) << c.type;
        // Skipping returns from the whole test, so without pdftotext it ends in the first pass,
        // with only the debits PDF produced.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext is missing";
        QProcess texte;
        // The final "-" makes pdftotext write to standard output, where the next lines read it.
        texte.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), f.FichierPDF, QStringLiteral("-") });
        texte.waitForFinished(30000);
        EXPECT_TRUE(QString::fromUtf8(texte.readAllStandardOutput()).contains(QString::fromLatin1(c.attendu))) << c.type;
        // Page pictures are made only when VZ_IMAGES names a folder and pdftoppm is installed;
        // they are not checked.
        if (!images.isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
            QProcess p;
            p.start(QStringLiteral("pdftoppm"), { QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-singlefile"),
                                                    f.FichierPDF, QDir(images).filePath(QString::fromLatin1(c.image)) });
            p.waitForFinished(30000);
        }
    }
}

} // namespace
