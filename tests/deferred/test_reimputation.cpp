// The re-imputation of entries to another journal, account or analytic post, and of an account's
// analytic lines by a distribution key: the checks before any question, what each run moves and
// leaves, and its result.

#include "deferred/reimputation.h"
#include "tests/deferred/societe_differee.h"

#include <gtest/gtest.h>

namespace {

// Runs re-imputations on a company with a VE and a VF journal and checks their two stages.
// ControleReimputation gives back a refusal with its message and the field at fault;
// LanceReimputation asks, writes and returns the number changed, 0 when nothing matches, -1 when
// refused or declined. The face says what is moved: typeProv 0 is for accounting entries and 1 for
// analytic lines, while typeOpe 0 takes a journal, 1 an account, 2 an analytic post and 3 a
// distribution key. Answers to the questions are queued before the run.
const vb::Variant kMai2007 = vb::DateSerial(2007, 5, 3);

class Reimputation : public SocieteDifferee
{
protected:
    void SetUp() override
    {
        // The base fixture comes first: it sets up the company to which VF, the target of the
        // journal moves, is then added.
        SocieteDifferee::SetUp();
        journal(QStringLiteral("VF"), QStringLiteral("V"));
    }
    static deferred::FaceReimpute face(int typeProv, int typeOpe)
    {
        deferred::FaceReimpute f;
        f.typeProv = typeProv;
        f.typeOpe = typeOpe;
        return f;
    }
    // The options that let lettered or pointed lines move keep their defaults here; a test that
    // needs one sets it on the copy it gets back.
    static deferred::DemandeReimpute demande(const QString& errone, const QString& correct)
    {
        deferred::DemandeReimpute d;
        d.errone = errone;
        d.correct = correct;
        d.du = vb::DateSerial(2007, 5, 31);
        d.au = vb::DateSerial(2007, 5, 1); // given backwards: taken in order
        return d;
    }
    long piece(const QString& reference) { return facture(kMai2007, nullptr, reference).Piece; }
    // Reads the journal of the header. The lines in Ecritures have a Journal column of their own,
    // which the tests check separately.
    QString journalDe(long p)
    {
        return vb::CStr(valeur(QStringLiteral("SELECT Journal FROM EcrEnt WHERE Piece = ") + QString::number(p)));
    }
};

TEST_F(Reimputation, LesRefusPrecedentToutQuestion)
{
    struct Cas
    {
        int typeProv, typeOpe;
        const char* errone;
        const char* correct;
        const char* message;
        int champ;
    };
    // P1 has to exist so that the refusal of the analytic case falls on the replacement P9, field
    // 4, and not on the post to replace.
    execute(QStringLiteral("INSERT INTO PosteAna (Code, Nom) VALUES ('P1', 'Poste 1')"));
    clotureJournal(QStringLiteral("AC"), 2008, 12);
    // Field 3 is the code to replace and field 4 its replacement. The "ve" case shows that two
    // codes differing in case alone are the same journal, and the last one that a closed target is
    // refused even when the source is open.
    const Cas cas[] = {
        { 0, 0, "", "VF", "!#Vous devez renseigner le journal à réimputer.", 3 },
        { 0, 0, "ZZ", "VF", "!#Le journal n'existe pas.", 3 },
        { 0, 0, "VE", "", "!#Vous devez renseigner le journal à utiliser@pour remplacer le journal erroné.", 4 },
        { 0, 0, "VE", "ve", "!#Vous devez saisir un journal différent du journal à réimputer.", 4 },
        { 0, 1, "411000", "411000", "!#Vous devez saisir un compte différent du compte à réimputer.", 4 },
        { 1, 2, "P1", "P9", "!#Le poste n'existe pas.", 4 },
        { 0, 0, "VE", "AC", "!#Le journal AC est clôturé. Vous ne pouvez pas modifier ses écritures.", 4 },
    };
    for (const Cas& c : cas) {
        const auto refus = deferred::ControleReimputation(
            face(c.typeProv, c.typeOpe), demande(QString::fromLatin1(c.errone), QString::fromLatin1(c.correct)));
        // The assertion stops the test before refus is dereferenced, which would be undefined on
        // an empty optional.
        ASSERT_TRUE(refus.has_value()) << c.errone;
        EXPECT_EQ(refus->message, QString::fromUtf8(c.message));
        EXPECT_EQ(refus->champ, c.champ);
    }
    // Through the run: told under "Validation", nothing asked, nothing written.
    piece(QStringLiteral("FA1"));
    // No answer is queued: the refusal comes before the confirmation, so its message is the single
    // box.
    EXPECT_EQ(deferred::LanceReimputation(face(0, 0), demande(QStringLiteral("VE"), QStringLiteral("VE"))), -1);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Validation"));
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt WHERE Journal = 'VE'")), 1);
}

TEST_F(Reimputation, LaPeriodeSuitLaClotureDesJournaux)
{
    // With VE closed up to June 2007, the May dates asked for fall before the first open day, 1
    // July 2007. The message gives the period that remains rather than a plain refusal.
    clotureJournal(QStringLiteral("VE"), 2007, 6);
    const auto refus = deferred::ControleReimputation(face(0, 0), demande(QStringLiteral("VE"), QStringLiteral("VF")));
    ASSERT_TRUE(refus.has_value());
    EXPECT_EQ(refus->message,
        QStringLiteral("!#En fonction des dates de clôture des journaux sélectionnés et de l'exercice en cours,@la "
                       "période de réimputation ne peut être que du 01/07/07 au 31/12/08."));
}

TEST_F(Reimputation, UnJournalSeDeplacePiecesEntieres)
{
    const long libre = piece(QStringLiteral("FA1"));
    const long pointee = piece(QStringLiteral("FA2"));
    // One pointed line is enough to hold the voucher: its other two lines must not move without
    // it.
    execute(QStringLiteral("UPDATE Ecritures SET CarRap = 'R01' WHERE Compte = '411000' AND Piece = ") + QString::number(pointee));
    const long validee = piece(QStringLiteral("FA3"));
    execute(QStringLiteral("UPDATE EcrEnt SET Etat = 2 WHERE Piece = ") + QString::number(validee));
    ecran->reponds(QStringLiteral("Oui"));
    // FA1 alone moves; FA2 is held by its pointed line and FA3 by its validated state.
    EXPECT_EQ(deferred::LanceReimputation(face(0, 0), demande(QStringLiteral("VE"), QStringLiteral("VF"))), 1);
    EXPECT_EQ(journalDe(libre), QStringLiteral("VF"));
    // The three lines must carry the same journal as their header, or the voucher would be torn
    // between two journals.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Journal = 'VF'")), 3);
    EXPECT_EQ(journalDe(pointee), QStringLiteral("VE"));
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Journal = 'VE' AND Piece = ") + QString::number(pointee)), 3);
    EXPECT_EQ(journalDe(validee), QStringLiteral("VE"));
    // The totals of VF now hold the 120 of FA1's debit.
    EXPECT_DOUBLE_EQ(totalJournal(QStringLiteral("TotDebN"), QStringLiteral("VF")), 120);
    EXPECT_EQ(ecran->boites().last().texte, QStringLiteral("Une pièce a été modifiée."));
    EXPECT_EQ(ecran->boites().last().titre, QStringLiteral("Résultat de la réimputation"));

    // "Dépointage Bancaire" ticked lets the pointed voucher go.
    deferred::DemandeReimpute d = demande(QStringLiteral("VE"), QStringLiteral("VF"));
    d.pointees = true;
    ecran->reponds(QStringLiteral("Oui"));
    // One and not two: the option frees FA2, but FA3 is still validated.
    EXPECT_EQ(deferred::LanceReimputation(face(0, 0), d), 1);
    EXPECT_EQ(journalDe(pointee), QStringLiteral("VF"));
}

TEST_F(Reimputation, UnCompteLaisseCeQueSesOptionsNePermettentPas)
{
    // The target account must exist before the run, as an unknown code is refused by the checks.
    compte(QStringLiteral("411100"));
    const long a = piece(QStringLiteral("FA1"));
    const long lettree = piece(QStringLiteral("FA2"));
    execute(QStringLiteral("UPDATE Ecritures SET CarLett = 'AAA' WHERE Compte = '411000' AND Piece = ") + QString::number(lettree));
    const long transferee = piece(QStringLiteral("FA3"));
    // FA3 stands for a transferred voucher and FA4, below, for one already in a VAT declaration;
    // the run leaves both on 411000.
    execute(QStringLiteral("UPDATE EcrEnt SET OrigineCreation = 'Transfert comptable', OrigineIdentDGI = 7 WHERE Piece = ")
        + QString::number(transferee));
    const long declaree = piece(QStringLiteral("FA4"));
    execute(QStringLiteral("UPDATE EcrEnt SET DeclarationTVA = 'T0507' WHERE Piece = ") + QString::number(declaree));
    ecran->reponds(QStringLiteral("Oui"));
    // Here single lines move, not whole vouchers: FA1's customer line goes to 411100 and its other
    // lines keep their accounts.
    EXPECT_EQ(deferred::LanceReimputation(face(0, 1), demande(QStringLiteral("411000"), QStringLiteral("411100"))), 1);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Compte = '411100'")), 1);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Compte = '411100' AND Piece = ") + QString::number(a)), 1);
    EXPECT_DOUBLE_EQ(totalCompte(QStringLiteral("DebitN"), QStringLiteral("411100")), 120);
    // Four invoices of 120 make 480 on the customer side: 120 has moved with FA1 and 360 stays.
    EXPECT_DOUBLE_EQ(totalCompte(QStringLiteral("DebitN"), QStringLiteral("411000")), 360);
    EXPECT_EQ(ecran->boites().at(0).texte,
        QStringLiteral("Confirmez-vous la procédure de réimputation des écritures du compte 411000 sur le compte 411100 ?"));

    // Unlettering allowed: the lettered line moves with an empty lettering code.
    deferred::DemandeReimpute d = demande(QStringLiteral("411000"), QStringLiteral("411100"));
    d.lettrees = true;
    ecran->reponds(QStringLiteral("Oui"));
    // FA2 is the one left to move: FA1 is already on 411100, and the option does nothing for the
    // transferred and declared vouchers.
    EXPECT_EQ(deferred::LanceReimputation(face(0, 1), d), 1);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT CarLett FROM Ecritures WHERE Compte = '411100' AND Piece = ")
                  + QString::number(lettree))),
        QString());
}

TEST_F(Reimputation, SansLigneCorrespondanteLeResultatLeDitEtRienNeChange)
{
    piece(QStringLiteral("FA1"));
    deferred::DemandeReimpute d = demande(QStringLiteral("VE"), QStringLiteral("VF"));
    // These dates pass the checks but miss the invoice of May 2007, so the question is still asked
    // and the run ends with 0.
    d.du = vb::DateSerial(2008, 1, 1);
    d.au = vb::DateSerial(2008, 2, 1);
    ecran->reponds(QStringLiteral("Oui"));
    EXPECT_EQ(deferred::LanceReimputation(face(0, 0), d), 0);
    EXPECT_EQ(ecran->boites().last().texte,
        QStringLiteral("Aucune écriture correspondant aux critères sélectionnés n'a été trouvée."));
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt WHERE Journal = 'VE'")), 1);
    // "Non" (Escape) to the question writes nothing either.
    ecran->reponds(QStringLiteral("Non"));
    // This time the dates do cover the invoice, so it is the answer alone that keeps it in VE.
    EXPECT_EQ(deferred::LanceReimputation(face(0, 0), demande(QStringLiteral("VE"), QStringLiteral("VF"))), -1);
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt WHERE Journal = 'VE'")), 1);
}

TEST_F(Reimputation, UnPosteAnalytiqueEtLesLignesExtraComptables)
{
    execute(QStringLiteral("INSERT INTO PosteAna (Code, Nom) VALUES ('P1', 'Poste 1')"));
    execute(QStringLiteral("INSERT INTO PosteAna (Code, Nom) VALUES ('P2', 'Poste 2')"));
    const auto ana = [&](int numEcr, int lig, const QString& poste, const QString& journal) {
        // A date between # signs is read month first: #05/03/2007# is 3 May, inside the period
        // that demande() asks for.
        execute(QStringLiteral("INSERT INTO EcrAna (NumEcr, Lig, Code, Montant, Sens, [Date], Journal, Compte) VALUES "
                               "(%1, %2, '%3', 10, 1, #05/03/2007#, '%4', '706000')")
                    .arg(numEcr)
                    .arg(lig)
                    .arg(poste, journal));
    };
    // NumEcr 0 marks a line tied to no accounting entry; 7 and 8 tie the other two to entries of
    // those numbers. All three have rank 1.
    ana(0, 1, QStringLiteral("P1"), QStringLiteral("VE"));
    ana(7, 1, QStringLiteral("P1"), QStringLiteral("VE"));
    ana(8, 1, QStringLiteral("P1"), QStringLiteral("VE"));
    ecran->reponds(QStringLiteral("Oui"));
    // Moving a post takes the linked lines as well as the free one, so all three change.
    EXPECT_EQ(deferred::LanceReimputation(face(1, 2), demande(QStringLiteral("P1"), QStringLiteral("P2"))), 3);
    EXPECT_EQ(nombre(QStringLiteral("EcrAna WHERE Code = 'P2'")), 3);
    EXPECT_EQ(ecran->boites().last().texte, QStringLiteral("3 écritures analytiques ont été modifiées."));
    // A journal of extra-accounting lines only touches the unlinked one.
    ecran->reponds(QStringLiteral("Oui"));
    // With the provenance left at its default, the lines linked to entries 7 and 8 stay in VE.
    EXPECT_EQ(deferred::LanceReimputation(face(1, 0), demande(QStringLiteral("VE"), QStringLiteral("VF"))), 1);
    EXPECT_EQ(nombre(QStringLiteral("EcrAna WHERE Journal = 'VF' AND NumEcr = 0")), 1);
    // All provenances: the linked lines move too and lose their link, each with its own rank.
    deferred::DemandeReimpute d = demande(QStringLiteral("VE"), QStringLiteral("VF"));
    d.provenance = QStringLiteral("T");
    ecran->reponds(QStringLiteral("Oui"));
    // Two are left in VE. Once unlinked they have NumEcr 0 like the first line, so keeping rank 1
    // would give three lines the same NumEcr and Lig.
    EXPECT_EQ(deferred::LanceReimputation(face(1, 0), d), 2);
    EXPECT_EQ(nombre(QStringLiteral("EcrAna WHERE Journal = 'VF' AND NumEcr = 0")), 3);
}

TEST_F(Reimputation, UneRepartitionRefaitLesLignesAnalytiques)
{
    execute(QStringLiteral("UPDATE PlanCP SET FLCana = True WHERE Compte = '706000'"));
    QList<entry::LigneEcriture> l;
    facture(kMai2007, &l, QStringLiteral("FA1"));
    // The second line of the invoice is the one on 706000, and its number is what ties analytic
    // lines to it.
    const QString numero = QString::number(l[1].Numero);
    // One line on P0 carries the whole 100; the run has to replace it, not add to it.
    execute(QStringLiteral("INSERT INTO EcrAna (NumEcr, Lig, Code, Montant, Sens) VALUES (%1, 1, 'P0', 100, -1)").arg(numero));
    const QList<session::PosteRepartition> cle { { QStringLiteral("P1"), 70 }, { QStringLiteral("P2"), 30 } };
    // The replacement code is empty because the key, passed as a third argument, says where the
    // amounts go.
    deferred::DemandeReimpute d = demande(QStringLiteral("706000"), QString());
    ecran->reponds(QStringLiteral("Oui"));
    // The count is of entries redistributed, here one, not of the two analytic lines written for
    // it: 70 on P1 and 30 on P2.
    EXPECT_EQ(deferred::LanceReimputation(face(1, 3), d, cle), 1);
    EXPECT_EQ(nombre(QStringLiteral("EcrAna WHERE NumEcr = ") + numero), 2);
    EXPECT_DOUBLE_EQ(somme(QStringLiteral("SELECT Montant FROM EcrAna WHERE Code = 'P1'")), 70);
    EXPECT_EQ(ecran->boites().last().texte, QStringLiteral("Une répartition analytique a été modifiée."));
    // A key short of 100 % without a "divers" post is refused with the whole warning.
    ecran->vide();
    EXPECT_EQ(deferred::LanceReimputation(face(1, 3), d, { { QStringLiteral("P1"), 70 } }), -1);
    // The earlier boxes were cleared, so a single one here means the warning came without any
    // question.
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_TRUE(ecran->boites().at(0).texte.startsWith(
        QStringLiteral("La répartition analytique doit être de 100%\nLa répartition du compte 706000 est de 70,00 %")))
        << ecran->boites().at(0).texte.toStdString();
    // A validated voucher keeps its analytic lines.
    execute(QStringLiteral("UPDATE EcrEnt SET Etat = 2"));
    ecran->reponds(QStringLiteral("Oui"));
    // A key of 100 % passes the check, so the run does reach the voucher and leaves it for its
    // state: the result is 0, not -1.
    EXPECT_EQ(deferred::LanceReimputation(face(1, 3), d, { { QStringLiteral("P3"), 100 } }), 0);
    EXPECT_EQ(nombre(QStringLiteral("EcrAna WHERE Code = 'P3'")), 0);
}

} // namespace
