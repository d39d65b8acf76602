// The loading steps: the journals' reconciliation mode, the unbalanced vouchers reserved only
// while they are repaired, the monthly closing reminder, the offer to import other software's
// files, and the renamed edition codes.

#include "tests/session/societe_complete.h"

#include "core/registre.h"
#include "session/chargement.h"
#include "tests/support/fichiers.h"

using namespace session;

namespace {

// Adds to the company a second task register, which plays another workstation, and helpers that
// insert just the rows the loading steps look at. The steps are judged by the windows and boxes
// that ecran records.
class Chargement : public SocieteComplete
{
protected:
    // A failed assertion here keeps the test body from running, so no test goes on without the
    // second register.
    void SetUp() override
    {
        SocieteComplete::SetUp();
        ASSERT_TRUE(autre.InitTache());
    }
    // Goes in the reverse order of SetUp: the second register is reset before the base fixture
    // takes the company down.
    void TearDown() override
    {
        autre.reinitialise();
        SocieteComplete::TearDown();
    }
    // A null mode and an empty one are different cases: leaving the argument out writes SQL Null,
    // a mode not chosen yet, while QString("") writes an empty text, which counts as filled in.
    void journal(const char* code, const char* type, const QString& mode = QString())
    {
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, ModeRapp) VALUES ('%1', 'J', '%2', %3)")
                    .arg(QString::fromLatin1(code), QString::fromLatin1(type),
                        mode.isNull() ? QStringLiteral("Null") : QStringLiteral("'") + mode + u'\''));
    }
    // Writes the voucher's header only, without lines in Ecritures; the balance is judged on the
    // header's Debit and Credit. The date literal is month first: 10 February 2008.
    void piece(int numero, double debit, double credit)
    {
        execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Debit, Credit) VALUES (%1, 'VT', #02/10/2008#, %2, %3)")
                    .arg(numero)
                    .arg(debit)
                    .arg(credit));
    }
    company::RegistreTaches autre;
};

TEST_F(Chargement, JournauxDejaAJourRienNeSOuvre)
{
    // Type T is a treasury journal and has its mode; the sales journal has an empty but not null
    // one. Neither needs a choice.
    journal("BQ", "T", QStringLiteral("C"));
    journal("VT", "V", QString(""));
    EXPECT_TRUE(MajModeRappJournaux());
    EXPECT_TRUE(ecran->fenetresDemandees().isEmpty());
}

TEST_F(Chargement, UnJournalDeTresorerieSansModeOuvreLeChoix)
{
    journal("BQ", "T");
    // The mode was left out and is Null, so the journal is counted and the window for choosing is
    // requested.
    EXPECT_EQ(NbJournauxSansModeRapp(), 1);
    EXPECT_TRUE(MajModeRappJournaux());
    EXPECT_EQ(ecran->fenetresDemandees(), QStringList { QStringLiteral("frmJournauxChoixModeRapp") });
}

TEST_F(Chargement, LeChampManquantEstAjouteEtVideHorsTresorerie)
{
    // Puts the table in the state of a company that lacks the field. The row below is inserted
    // directly because the journal helper names ModeRapp.
    execute(QStringLiteral("ALTER TABLE Journaux DROP COLUMN ModeRapp"));
    execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type) VALUES ('VT', 'Ventes', 'V')"));
    EXPECT_TRUE(MajModeRappJournaux(false));
    EXPECT_TRUE(core::ChampExiste(db(), QStringLiteral("Journaux"), QStringLiteral("ModeRapp")));
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT ModeRapp FROM Journaux WHERE Code = 'VT'"))), QString());
}

TEST_F(Chargement, SansPieceDesequilibreeRienNeSOuvre)
{
    piece(1, 100, 100);
    ControlePiecesDesequilibrees();
    EXPECT_TRUE(ecran->fenetresDemandees().isEmpty());
}

TEST_F(Chargement, LesPiecesDesequilibreesSontLibereesApresLaReparation)
{
    // Voucher 1 is out by 10, voucher 2 by 50, and voucher 3 balances.
    piece(1, 100, 90);
    piece(2, 50, 0);
    piece(3, 10, 10);
    // The other workstation holds voucher 2. ReserveTache answers with an empty text when it
    // succeeds.
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("25=2"), QStringLiteral("25=2")).isEmpty());
    QStringList montrees;
    // Starts at -1 so that a window that never opens cannot be taken for a count of reservations.
    long pendant = -1;
    // The reservation exists only while the window is open, so it has to be counted from inside
    // this handler. The cast relies on this window name going with ReparationPieces.
    ecran->quandOuverture(QStringLiteral("FenetreReparationPieces"), [&](core::LogiqueFenetre& l, core::ModeOuverture) {
        montrees = static_cast<ReparationPieces&>(l).pieces;
        pendant = nombre(QStringLiteral("25=1"));
        return true;
    });
    ControlePiecesDesequilibrees();
    // Voucher 2 is unbalanced too but held elsewhere, so it is left out of the repair, and its
    // reservation must outlive the release of voucher 1.
    EXPECT_EQ(montrees, QStringList { QStringLiteral("1") });
    EXPECT_EQ(pendant, 1);
    EXPECT_EQ(nombre(QStringLiteral("25=1")), 0);
    EXPECT_EQ(nombre(QStringLiteral("25=2")), 1) << "the other workstation's reservation stays";
}

// Prepares a company for which the reminder is due: a journal with no month closed and one entry
// line in February 2008. The tests then vary the clock, the trigger day, the last closed month or
// the answer.
class Rappel : public Chargement
{
protected:
    void SetUp() override
    {
        Chargement::SetUp();
        // These two names form part of the registry path where the date of a postponed reminder is
        // kept.
        core::programme().NomEditeur = QStringLiteral("BRENNAC");
        core::programme().TypeGamme = QStringLiteral("HAUTE");
        journal("VT", "V", QString(""));
        execute(QStringLiteral("INSERT INTO Ecritures (Piece, Journal, [Date], Compte, Montant, Sens) VALUES (1, 'VT', "
                               "#02/10/2008#, '411', 10, 1)"));
    }
};

TEST_F(Rappel, UnMoisNonClotureEstRappele)
{
    ecran->reponds(QStringLiteral("Non"));
    RappelClotureMensuelle();
    ASSERT_EQ(ecran->boites().size(), 1);
    const core::BoiteMessage& b = ecran->boites().at(0);
    EXPECT_EQ(b.titre, QStringLiteral("Rappel de Clôture Mensuelle"));
    EXPECT_TRUE(b.texte.startsWith(QStringLiteral("La clôture mensuelle pour le mois de février 2008 n'a pas été réalisée.")));
    EXPECT_TRUE(b.texte.contains(QStringLiteral("avant  tout traitement")));
    // The month concerned is named twice: the month to close and the one before declarations.
    EXPECT_TRUE(b.texte.contains(QStringLiteral("les mois précédents le mois de février 2008.")));
    EXPECT_EQ(b.boutons.size(), 3);
    // The test never set the trigger day, yet 18 is in the ini after the reminder has run.
    EXPECT_EQ(core::LitIniAux(QStringLiteral("DECLENCHEMENT"), QStringLiteral("CLOTURE")), QStringLiteral("18"));
}

TEST_F(Rappel, NePlusMeRappelerCeMois)
{
    // Answers by position: the third button is the one that puts the reminder off. The second call
    // must then stay silent.
    ecran->reponds(3);
    RappelClotureMensuelle();
    RappelClotureMensuelle();
    EXPECT_EQ(ecran->boites().size(), 1);
}

TEST_F(Rappel, RienAvantLeJourDeClotureNiMoisClos)
{
    // With 25 as trigger day, 20 March comes too early for February, so the month looked at is
    // January.
    core::EcritIniAux(QStringLiteral("DECLENCHEMENT"), QStringLiteral("CLOTURE"), QStringLiteral("25"));
    RappelClotureMensuelle();
    EXPECT_TRUE(ecran->boites().isEmpty()) << "January has no entry line";
    // Back to 18, so that February is looked at again and the silence below can come only from its
    // being closed.
    core::EcritIniAux(QStringLiteral("DECLENCHEMENT"), QStringLiteral("CLOTURE"), QStringLiteral("18"));
    execute(QStringLiteral("UPDATE Journaux SET DernMoisClot = #02/29/2008#"));
    RappelClotureMensuelle();
    EXPECT_TRUE(ecran->boites().isEmpty());
}

TEST_F(Rappel, OuiOuvreLAssistantSurLeMoisDuAvantLeDeclenchement)
{
    // Opened on 10 May with March open: before the trigger day, the month before the previous one.
    vb::Horloge::fixe(vb::DateSerial(2008, 5, 10));
    // February is closed, so March is the first month open. The only entry line is dated February:
    // a month is recalled even without a line of its own.
    execute(QStringLiteral("UPDATE Journaux SET DernMoisClot = #02/29/2008#"));
    QString mois;
    ecran->quandOuverture(QStringLiteral("frmClotM"), [&](core::LogiqueFenetre& l, core::ModeOuverture mode) {
        EXPECT_EQ(mode, core::OuvertureModale);
        mois = static_cast<ClotureMensuelle&>(l).mois;
        return true;
    });
    ecran->reponds(QStringLiteral("&Oui"));
    RappelClotureMensuelle();
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_TRUE(ecran->boites().at(0).texte.startsWith(
        QStringLiteral("La clôture mensuelle pour le mois de mars 2008 n'a pas été réalisée.")));
    // The wizard receives the month as MM/YY, the same month as the one named in the box.
    EXPECT_EQ(mois, QStringLiteral("03/08"));
}

TEST_F(Rappel, UnJourDeDeclenchementNulEteintLeRappel)
{
    // Apart from this zero, the company is in the state where the reminder for February does
    // appear.
    core::EcritIniAux(QStringLiteral("DECLENCHEMENT"), QStringLiteral("CLOTURE"), QStringLiteral("0"));
    RappelClotureMensuelle();
    EXPECT_TRUE(ecran->boites().isEmpty());
}

TEST_F(Rappel, RemisAuJourDeDeclenchementDuMoisSuivant)
{
    ecran->reponds(3);
    RappelClotureMensuelle();
    // Put off on 20 March: asked again from 18 April on, not before.
    vb::Horloge::fixe(vb::DateSerial(2008, 4, 17));
    RappelClotureMensuelle();
    // Still the box of March: the call of 17 April added none.
    EXPECT_EQ(ecran->boites().size(), 1);
    vb::Horloge::fixe(vb::DateSerial(2008, 4, 18));
    ecran->reponds(QStringLiteral("&Non"));
    RappelClotureMensuelle();
    EXPECT_EQ(ecran->boites().size(), 2);
}

// "Ne plus me rappeler" keeps the day it was answered, as "DD/MM/YYYY"; the reminder comes back on the
// first trigger day after it.
TEST_F(Rappel, NePlusMeRappelerGardeLaDateDuJour)
{
    struct Cas
    {
        // Day on which the reminder is put off.
        vb::DateVB remis;
        const char* ecrit;
        // Last day on which it must stay silent.
        vb::DateVB veille;
        // First trigger day strictly after the answer, when it must come back.
        vb::DateVB retour;
    };
    // Answered after the trigger day, before it and on it. 20 March leads to 18 April, 10 May to
    // 18 May of the same month, and 18 May to 18 June, since the day of the answer itself does not
    // count.
    const Cas cas[] = {
        { vb::DateSerial(2008, 3, 20), "20/03/2008", vb::DateSerial(2008, 4, 17),
            vb::DateSerial(2008, 4, 18) },
        { vb::DateSerial(2008, 5, 10), "10/05/2008", vb::DateSerial(2008, 5, 17),
            vb::DateSerial(2008, 5, 18) },
        { vb::DateSerial(2008, 5, 18), "18/05/2008", vb::DateSerial(2008, 6, 17),
            vb::DateSerial(2008, 6, 18) },
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ecrit);
        // Clears the boxes only; the stored date passes from one case to the next. The cases must
        // therefore stay in date order, each starting no earlier than the return day of the one
        // before.
        ecran->vide();
        vb::Horloge::fixe(c.remis);
        ecran->reponds(3);
        RappelClotureMensuelle();
        ASSERT_EQ(ecran->boites().size(), 1);
        EXPECT_EQ(
            core::LitRegistre(core::HKEY_LOCAL_MACHINE,
                QStringLiteral("SOFTWARE\\BRENNAC\\ORVELIA\\BRENNAC\\HAUTE\\") + core::dossier().CodeDossier,
                QStringLiteral("DateMessageCloture")),
            QString::fromLatin1(c.ecrit));
        vb::Horloge::fixe(c.veille);
        RappelClotureMensuelle();
        EXPECT_EQ(ecran->boites().size(), 1);
        vb::Horloge::fixe(c.retour);
        // A plain no does not store a date: the third case starts on 18 May, the day the second
        // ends with this answer, and still gets its box.
        ecran->reponds(QStringLiteral("&Non"));
        RappelClotureMensuelle();
        EXPECT_EQ(ecran->boites().size(), 2);
    }
}

TEST_F(Chargement, UnFichierEnAttenteEstProposeEtResteSurNon)
{
    QDir(donnees()).mkpath(QStringLiteral("SOC1/Transfert/ATraiter"));
    const QString fichier = donnees() + QStringLiteral("/SOC1/Transfert/ATraiter/ECR01.DAT");
    vztest::ecrit(fichier, "x");
    // Refusing must neither consume the file nor open a window, so the offer can be made again
    // later.
    ecran->reponds(QStringLiteral("Non"));
    ProposeRecuperation();
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Récupération ASCII"));
    EXPECT_TRUE(QFile::exists(fichier));
    EXPECT_TRUE(ecran->fenetresDemandees().isEmpty());
}

TEST_F(Chargement, LImportTenuParUnAutrePosteNEstPasPropose)
{
    vztest::ecrit(donnees() + QStringLiteral("/SOC1/ASIW0001.DAT"), "x");
    // A file is waiting, but task 121 is held by the other register, so not even the question is
    // asked.
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("121"), QStringLiteral("121")).isEmpty());
    ProposeRecuperation();
    EXPECT_TRUE(ecran->boites().isEmpty());
}

TEST_F(Chargement, LesCodesDEditionSontRenommes)
{
    dao::Database prm = dao::DBEngine().OpenDatabase(societe(core::schema::BaseEditions));
    // Only this row is to change. The next has the same code under another name, and the third
    // already bears the new code with number 2, so the renamed row can keep its number 1.
    prm.Execute(QStringLiteral("INSERT INTO Param (TypParam, NumParam, NomParam) VALUES ('BILAN', 1, 'Bilan détaillé')"), dao::dbFailOnError);
    prm.Execute(QStringLiteral("INSERT INTO Param (TypParam, NumParam, NomParam) VALUES ('BILAN', 2, 'Autre')"), dao::dbFailOnError);
    prm.Execute(QStringLiteral("INSERT INTO Param (TypParam, NumParam, NomParam) VALUES ('ED_BILANDETAILECR', 2, 'Déjà là')"), dao::dbFailOnError);
    prm.Close();
    RenommeEditionsBilan();
    // Opened again after the call, to read what was really written to the base.
    prm = dao::DBEngine().OpenDatabase(societe(core::schema::BaseEditions));
    dao::Recordset rs = prm.OpenRecordset(QStringLiteral("SELECT TypParam & ':' & NumParam & ':' & NomParam AS L FROM Param ORDER BY TypParam, NumParam"));
    QStringList lignes;
    while (!rs.Eof()) {
        lignes << vb::CStr(rs("L").Value());
        rs.MoveNext();
    }
    rs.Close();
    prm.Close();
    // The row was picked by its name as well as its code, and only its code changed; the row
    // already there is neither replaced nor duplicated.
    EXPECT_EQ(lignes,
        (QStringList { QStringLiteral("BILAN:2:Autre"), QStringLiteral("ED_BILANDETAILECR:1:Bilan détaillé"),
            QStringLiteral("ED_BILANDETAILECR:2:Déjà là") }));
}

} // namespace
