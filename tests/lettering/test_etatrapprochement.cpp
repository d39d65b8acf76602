// The bank reconciliation statement: the lines listed and the book balance by mode and layout
// setting, the values the model prints, the statement amounts of the account only, and the
// setting RAPBJ; and the reconciliation mode chosen for each treasury journal.

#include "core/ini.h"
#include "core/modbase.h"
#include "lettering/etatrapprochement.h"
#include "lettering/modesrapprochement.h"
#include "tests/lettering/societe_rapprochement.h"

#include <gtest/gtest.h>

namespace {

using lettering::DispositionEtat;

// The blocks as the statement prints them.
class SortieNotee : public lettering::SortieEtat
{
public:
    // What was printed, in order: page definitions in square brackets, blocks by their bare name,
    // and a slash for each page end. Comparing this list checks the layout without a printer.
    QStringList blocs;
    void definitionPage(const QString& b) override { blocs << QStringLiteral("[") + b + QStringLiteral("]"); }
    void bloc(const QString& nom) override { blocs << nom; }
    void finPage() override { blocs << QStringLiteral("/"); }
    // The rows are not needed here, since only the names of the blocks are noted.
    void source(const QString&, dao::Recordset&) override { }
    // Lets the printing run to its end.
    bool arretee() override { return false; }
};

class EtatRapprochement : public SocieteRapprochement
{
protected:
    // The account stays 512000 whatever the journal, so the modes and settings are compared on the
    // same bank account. The dates and the bank balance are given as typed text, while the start
    // of the year is a real date.
    lettering::CriteresEtat criteres(const QString& journal, Mode mode, DispositionEtat d = DispositionEtat::Simple)
    {
        lettering::CriteresEtat c;
        c.journal = journal;
        c.compte = QStringLiteral("512000");
        c.mode = mode;
        c.debutExercice = vb::Variant(vb::DateSerial(2008, 1, 1));
        c.du = QStringLiteral("01/01/08");
        c.au = QStringLiteral("31/03/08");
        c.disposition = d;
        c.soldeBancaire = QStringLiteral("1 234,50");
        return c;
    }
    // The lines listed: (number, amount as printed).
    static QList<std::pair<long, double>> lignes(lettering::EtatRapprochement& e)
    {
        QList<std::pair<long, double>> l;
        dao::Recordset& rs = e.lignes();
        while (!rs.Eof()) {
            l << std::pair { vb::CLng(core::ValeurChamp(rs, QStringLiteral("Numero"))), vb::CDbl(core::ValeurChamp(rs, QStringLiteral("Montant"))) };
            rs.MoveNext();
        }
        // Goes back to the first line, so that a printing after this reading does not start from
        // the end. An empty recordset has no first line, and moving to it would raise an error.
        if (!l.isEmpty()) rs.MoveFirst();
        return l;
    }
    QString modeDe(const char* code)
    {
        const vb::Variant v = valeur(QStringLiteral("SELECT ModeRapp FROM Journaux WHERE Code = '%1'").arg(QString::fromLatin1(code)));
        // Null and an absent value both read as an empty text, so a test cannot tell them from a
        // mode set to ''.
        return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v);
    }
    static double val(const lettering::EtatRapprochement& e, int n) { return vb::CDbl(e.Valeur(n)); }
};

TEST_F(EtatRapprochement, EnModeCompteLesLignesDuCompteDeTousLesJournaux)
{
    const long bq = mouvement(100); // out of the bank: credit 100 on 512000
    // The sign is turned round: this one enters the bank, a debit of 40 on 512000, through another
    // journal.
    const long bt = mouvement(-40, QStringLiteral("411000"), vb::Variant(vb::DateSerial(2008, 3, 12)), QStringLiteral("BT"));
    const long pointe = mouvement(70);
    // A marked line is already reconciled: it must leave the list but stay in the book balance.
    execute(QStringLiteral("UPDATE Ecritures SET CarRap = '8C3' WHERE Numero = ") + QString::number(pointe));
    lettering::EtatRapprochement e(criteres(QStringLiteral("BQ"), Mode::Compte));
    e.Prepare();
    // In this mode the amounts are listed without a sign, 100 and 40, though one is a credit and
    // the other a debit.
    EXPECT_EQ(lignes(e), (QList<std::pair<long, double>> { { bq, 100 }, { bt, 40 } }));
    // The book balance counts every line of the account, pointed or not.
    EXPECT_DOUBLE_EQ(e.soldeComptable(), -100 + 40 - 70);
    SortieNotee s;
    e.Imprime(s);
    // One body block for each unmarked line, then the page end, then the summary on a page of its
    // own. No statement amount exists, so no block for them appears.
    EXPECT_EQ(s.blocs, (QStringList { QStringLiteral("[HautPage,Ecritures Début Corps...Ecritures Fin Corps]"),
                           QStringLiteral("Ecritures Corps"), QStringLiteral("Ecritures Corps"), QStringLiteral("/"),
                           QStringLiteral("[HautPage]"), QStringLiteral("Récapitulatif") }));
    // Lines total: -100 + 40 = -60, as a credit; seen from the bank, 60.
    EXPECT_DOUBLE_EQ(val(e, 30), 0);
    // Value 30 is the debit side, 31 the credit side and 32 the total seen from the bank.
    EXPECT_DOUBLE_EQ(val(e, 31), 60);
    EXPECT_DOUBLE_EQ(val(e, 32), 60);
    // The typed text "1 234,50" is read as a number, with its blank and its comma.
    EXPECT_DOUBLE_EQ(val(e, 70), 1234.5);
    // The book balance again: -100 + 40 - 70 = -130, with the marked line included.
    EXPECT_DOUBLE_EQ(val(e, 71), -130);
    EXPECT_EQ(vb::CStr(e.Valeur(5)), QStringLiteral("512000"));
    e.Ferme();
}

TEST_F(EtatRapprochement, EnModeContrepartieLesLignesSuiventLeReglage)
{
    // In this mode the line listed is not the bank line but its counterpart on 401000, hence the
    // change of number.
    const long c1 = contrepartieDe(mouvement(100, QStringLiteral("401000"), vb::Variant(vb::DateSerial(2008, 3, 10)), QStringLiteral("BT")));
    const long autre = mouvement(30, QStringLiteral("627000"), vb::Variant(vb::DateSerial(2008, 3, 11)), QStringLiteral("BQ"));
    // The same two movements under each setting: 100 through BT, the journal asked for, and 30
    // through BQ, another journal on the same bank account.
    const struct {
        const char* nom;
        DispositionEtat d;
        QList<std::pair<long, double>> attendues;
    } cas[] = {
        { "S: les contreparties du journal seules", DispositionEtat::Journal, { { c1, 100 } } },
        { "N: et les lignes de banque des autres journaux, telles quelles", DispositionEtat::Simple, { { c1, 100 }, { autre, 30 } } },
        { "O: celles des autres journaux de signe contraire", DispositionEtat::Reports, { { c1, 100 }, { autre, -30 } } },
    };
    for (const auto& x : cas) {
        lettering::EtatRapprochement e(criteres(QStringLiteral("BT"), Mode::Contrepartie, x.d));
        e.Prepare();
        EXPECT_EQ(lignes(e), x.attendues) << x.nom;
        SortieNotee s;
        e.Imprime(s);
        // The total printed must follow the setting: the line of the other journal is absent,
        // added or subtracted.
        EXPECT_EQ(vb::CDbl(e.Valeur(32)), e.totalLignes()) << x.nom;
        e.Ferme();
    }
}

TEST_F(EtatRapprochement, LeSoldeComptableSuitLesEtatsDansLesDeuxModes)
{
    mouvement(100, QStringLiteral("401000"), vb::Variant(vb::DateSerial(2008, 3, 10)), QStringLiteral("BT"));
    const long brouillard = mouvement(50, QStringLiteral("401000"), vb::Variant(vb::DateSerial(2008, 3, 11)), QStringLiteral("BT"));
    // The order counts: all the vouchers are first put in state 2, then one alone goes back to
    // state 1. The other way round, the first change would be lost.
    execute(QStringLiteral("UPDATE EcrEnt SET Etat = 2"));
    execute(QStringLiteral("UPDATE EcrEnt SET Etat = 1 WHERE Piece = (SELECT Piece FROM Ecritures WHERE Numero = %1)").arg(brouillard));
    for (Mode mode : { Mode::Compte, Mode::Contrepartie }) {
        lettering::CriteresEtat c = criteres(QStringLiteral("BT"), mode);
        c.brouillard = false;
        lettering::EtatRapprochement e(c);
        e.Prepare();
        // Leaving out state 1 drops the 50, so the balance is -100 and not -150, even in the mode
        // that lists counterparts.
        EXPECT_DOUBLE_EQ(e.soldeComptable(), -100) << (mode == Mode::Compte ? "compte" : "contrepartie");
        for (const auto& [numero, montant] : lignes(e))
            EXPECT_NE(numero, brouillard);
        e.Ferme();
    }
}

TEST_F(EtatRapprochement, UneDateDuPlusTardiveChangeLesLignesPasLeSolde)
{
    mouvement(100, QStringLiteral("401000"), vb::Variant(vb::DateSerial(2008, 1, 10)));
    const long mars = mouvement(30, QStringLiteral("401000"), vb::Variant(vb::DateSerial(2008, 3, 10)));
    lettering::CriteresEtat c = criteres(QStringLiteral("BQ"), Mode::Compte);
    // The start date drops January's 100 from the list, but the balance still adds it: -100 - 30 =
    // -130.
    c.du = QStringLiteral("01/03/08");
    lettering::EtatRapprochement e(c);
    e.Prepare();
    EXPECT_EQ(lignes(e), (QList<std::pair<long, double>> { { mars, 30 } }));
    EXPECT_DOUBLE_EQ(e.soldeComptable(), -130);
    e.Ferme();
}

TEST_F(EtatRapprochement, LesMontantsDesAutresComptesNeSontJamaisImprimes)
{
    // Two amounts on the account of the statement and, between them, one on 512100 that must not
    // show.
    for (const auto& [compte, montant] : { std::pair { "512000", 25.0 }, std::pair { "512100", 99.0 }, std::pair { "512000", -10.0 } })
        execute(QStringLiteral("INSERT INTO MontantRap (Montant, Compte, Devise, Libelle) VALUES (%1, '%2', 'E', 'x')")
                    .arg(montant)
                    .arg(QString::fromLatin1(compte)));
    lettering::EtatRapprochement e(criteres(QStringLiteral("BQ"), Mode::Compte));
    e.Prepare();
    // Before the printing, value 50 is the amount of the first row.
    EXPECT_DOUBLE_EQ(val(e, 50), 25);
    SortieNotee s;
    e.Imprime(s);
    EXPECT_EQ(s.blocs.count(QStringLiteral("Montants Corps")), 2);
    EXPECT_TRUE(s.blocs.contains(QStringLiteral("[HautPage,Montants Début Corps...Montants Fin Corps]")));
    // The total is 25 - 10 = 15, without the 99 of the other account. Being positive, it goes to
    // value 60 and leaves 61 at zero.
    EXPECT_DOUBLE_EQ(val(e, 62), 15);
    EXPECT_DOUBLE_EQ(val(e, 60), 15);
    EXPECT_DOUBLE_EQ(val(e, 61), 0);
    // Past the last row.
    EXPECT_DOUBLE_EQ(val(e, 50), 0);
    e.Ferme();
}

TEST_F(EtatRapprochement, LeReglageRapbjManquantEstEcritN)
{
    // This read must come first: it finds no setting, takes N and writes it, which the next line
    // checks.
    EXPECT_EQ(lettering::LitDispositionEtat(), DispositionEtat::Simple);
    EXPECT_EQ(core::LitIni(QStringLiteral("DIVERS"), QStringLiteral("RAPBJ")), QStringLiteral("N"));
    // A small letter is accepted as well as a capital.
    core::EcritIni(QStringLiteral("DIVERS"), QStringLiteral("RAPBJ"), vb::Variant(QStringLiteral("s")));
    EXPECT_EQ(lettering::LitDispositionEtat(), DispositionEtat::Journal);
    core::EcritIni(QStringLiteral("DIVERS"), QStringLiteral("RAPBJ"), vb::Variant(QStringLiteral("O")));
    EXPECT_EQ(lettering::LitDispositionEtat(), DispositionEtat::Reports);
}

TEST_F(EtatRapprochement, LesJournauxSansModeUnParUnEtNonGardeLesContreparties)
{
    // The missing mode is tried both as an empty text and as Null, since the search must find
    // both. AC has none either, but its type keeps it out.
    execute(QStringLiteral("UPDATE Journaux SET ModeRapp = '' WHERE Code = 'BQ'"));
    journal(QStringLiteral("BA"), QStringLiteral("T"));
    execute(QStringLiteral("UPDATE Journaux SET ModeRapp = Null, CmptSold = '512000' WHERE Code = 'BA'"));
    execute(QStringLiteral("UPDATE Journaux SET ModeRapp = '' WHERE Code = 'AC'"));
    std::optional<lettering::JournalSansMode> j = lettering::ProchainJournalSansMode();
    ASSERT_TRUE(j);
    // BA comes before BQ although it was added later.
    EXPECT_EQ(j->code, QStringLiteral("BA"));
    // Answering no records the counterparts, T, so this journal is not offered again.
    EXPECT_TRUE(lettering::EnregistreModeJournal(QStringLiteral("BA"), false));
    EXPECT_EQ(modeDe("BA"), QStringLiteral("T"));
    j = lettering::ProchainJournalSansMode();
    ASSERT_TRUE(j);
    EXPECT_EQ(j->code, QStringLiteral("BQ"));
    // Gives the account mode to the journals still without one, here BQ, and leaves the choice
    // already made for BA.
    lettering::ModeCompteSansMode();
    EXPECT_FALSE(lettering::ProchainJournalSansMode());
    EXPECT_EQ(modeDe("BQ"), QStringLiteral("C"));
    // A journal already on its counterparts keeps them; other types are never written.
    EXPECT_EQ(modeDe("BT"), QStringLiteral("T"));
    EXPECT_EQ(modeDe("BA"), QStringLiteral("T"));
    EXPECT_EQ(modeDe("AC"), QString());
}

} // namespace
