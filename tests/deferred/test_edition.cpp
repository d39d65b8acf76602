// The print query of the deferred entries: credit notes negative in the signed columns, the
// kinds of journals, the period and the journals criterion, and the verbs through which the
// edition script obtains it.

#include "deferred/edition.h"
#include "print/impression.h"
#include "tests/deferred/societe_differee.h"
#include "tests/statements/modeles_installes.h"

#include <gtest/gtest.h>

namespace {

// Stores four deferred documents in the test company, then reads them back through the print
// query, through the verbs a print job's owner answers, and finally as text drawn by the engine.
// The helper lignes runs the query built from a set of criteria and keys the rows by reference, so
// a test varies the criteria and compares the result. EditionImprimee adds the installed models
// and a recording printer to the same rows. The expected amounts and dates are those of the
// documents stored in SetUp.
class Edition : public SocieteDifferee
{
protected:
    void SetUp() override
    {
        SocieteDifferee::SetUp();
        // Dates are written month first: 03/11/2008 is 11 March, which the period cases select and
        // the printout shows as 11/03/08.
        differee(QStringLiteral("VE"), QStringLiteral("FV1"), QStringLiteral("03/11/2008"), QStringLiteral("411000"), 120,
            QStringLiteral("445710"), 20, QStringLiteral("706000"), 100);
        // The credit note is stored with positive amounts, 60, 10 and 50; the trailing "A" sets it
        // apart, and the query derives the minus signs.
        differee(QStringLiteral("VE"), QStringLiteral("AV1"), QStringLiteral("03/12/2008"), QStringLiteral("411000"), 60,
            QStringLiteral("445710"), 10, QStringLiteral("706000"), 50, false, QStringLiteral("A"));
        differee(QStringLiteral("AC"), QStringLiteral("FA1"), QStringLiteral("03/10/2008"), QStringLiteral("401000"), 12,
            QStringLiteral("445660"), 2, QStringLiteral("607000"), 10);
        differee(QStringLiteral("BQ"), QStringLiteral("R1"), QStringLiteral("03/11/2008"), QStringLiteral("411000"), 500);
    }
    // Reference -> (stored amount, signed amount, signed HT, signed VAT) of the rows selected.
    QMap<QString, QList<double>> lignes(const deferred::CriteresEditionSimple& c)
    {
        const std::optional<QString> sql = deferred::RequeteEditionSimple(c);
        EXPECT_TRUE(sql.has_value());
        QMap<QString, QList<double>> m;
        // EXPECT_TRUE does not leave the function, so value_or keeps a refused criterion from
        // throwing on an empty optional here.
        dao::Recordset rs = db().OpenRecordset(sql.value_or(QString()), dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            // A second row with the same reference would replace the first, so this suits
            // documents of one row. The map sorts its keys, which frees the tests from the query's
            // row order.
            m.insert(vb::CStr(rs(QStringLiteral("Reference")).Value()),
                { core::ValNum(rs(QStringLiteral("Montant")).Value()), core::ValNum(rs(QStringLiteral("MontantSigne")).Value()),
                    core::ValNum(rs(QStringLiteral("MontantHTSigne")).Value()),
                    core::ValNum(rs(QStringLiteral("MontantTvaSigne")).Value()) });
            rs.MoveNext();
        }
        rs.Close();
        return m;
    }
};

TEST_F(Edition, LesAvoirsSortentNegatifsSousLeursColonnesSignees)
{
    // Default criteria keep purchases and sales and leave out R1, the bank row.
    deferred::CriteresEditionSimple c;
    const auto m = lignes(c);
    ASSERT_EQ(m.keys(), QStringList({ QStringLiteral("AV1"), QStringLiteral("FA1"), QStringLiteral("FV1") }));
    // The stored amount stays 60 while the signed ones become -60, -50 and -10. HT comes before
    // VAT here, the reverse of the order differee takes them in.
    EXPECT_EQ(m.value(QStringLiteral("AV1")), QList<double>({ 60, -60, -50, -10 }));
    EXPECT_EQ(m.value(QStringLiteral("FV1")), QList<double>({ 120, 120, 100, 20 }));
}

TEST_F(Edition, LaTresorerieNeMontreQueSesJournauxQuelsQueSoientLesCodes)
{
    deferred::CriteresEditionSimple c;
    c.typeEdition = 1;
    // The type of edition prevails over the codes: VE is listed too, yet FV1 and AV1 stay out.
    c.journaux = QStringLiteral("VE,BQ");
    EXPECT_EQ(lignes(c).keys(), QStringList({ QStringLiteral("R1") }));
}

TEST_F(Edition, LaPeriodeEtLesJournauxRestreignent)
{
    struct Cas
    {
        // A bound left empty leaves that side of the period open.
        vb::Variant du, au;
        const char* journaux;
        QStringList attendues;
    };
    // Both bounds are inclusive: FV1 of 11 March is kept by a period starting that day, FA1 of 10
    // March by one ending that day.
    const Cas cas[] = {
        { vb::DateSerial(2008, 3, 11), vb::DateSerial(2008, 3, 31), "Tout", { QStringLiteral("AV1"), QStringLiteral("FV1") } },
        // Bounds given backwards are put in order.
        { vb::DateSerial(2008, 3, 31), vb::DateSerial(2008, 3, 11), "Tout", { QStringLiteral("AV1"), QStringLiteral("FV1") } },
        { {}, vb::DateSerial(2008, 3, 10), "", { QStringLiteral("FA1") } },
        { {}, {}, "AC", { QStringLiteral("FA1") } },
        { {}, {}, "V*", { QStringLiteral("AV1"), QStringLiteral("FV1") } },
    };
    for (const Cas& x : cas) {
        deferred::CriteresEditionSimple c;
        c.du = x.du;
        c.au = x.au;
        c.journaux = QString::fromLatin1(x.journaux);
        EXPECT_EQ(lignes(c).keys(), x.attendues) << x.journaux;
    }
    deferred::CriteresEditionSimple c;
    // A quote in the criterion yields no SQL at all; the reason comes back through erreur.
    c.journaux = QStringLiteral("VE' OR ''='");
    QString erreur;
    EXPECT_FALSE(deferred::RequeteEditionSimple(c, &erreur).has_value());
    EXPECT_FALSE(erreur.isEmpty());
}

class MoteurNote : public print::MoteurImpression
{
public:
    // Keeps a copy of the job, then questions its owner while the job is still running. Each job
    // adds three answers, so indexes 0 to 2 belong to the first.
    bool ImprimeEdition(print::TravailImpression& travail) override
    {
        travaux << travail;
        QList<vb::Variant> args;
        for (const char* verbe : { "INITSQL", "MYSQL", "AUTRE" })
            reponses << travail.Proprietaire->Proprietaire(QString::fromLatin1(verbe), args);
        return true;
    }
    QList<print::TravailImpression> travaux;
    QList<vb::Variant> reponses;
};

TEST_F(Edition, LeScriptObtientLaRequeteParSesVerbes)
{
    MoteurNote moteur;
    print::MoteurImpression* avant = print::installeMoteurImpression(&moteur);
    deferred::CriteresEditionSimple c;
    c.journaux = QStringLiteral("VE");
    deferred::EditionSimple e(c);
    // The edition keeps its own criteria: changing c afterwards leaves the 'VE' condition checked
    // below in place.
    EXPECT_TRUE(e.Imprime(2, QStringLiteral("E")));
    // Nothing to print: told, no job.
    c.journaux = QStringLiteral("XX");
    deferred::EditionSimple vide(c);
    EXPECT_FALSE(vide.Imprime(2, QStringLiteral("E")));
    // Put back before the first ASSERT, which would leave the test on failure with a local engine
    // still installed.
    print::installeMoteurImpression(avant);
    ASSERT_EQ(moteur.travaux.size(), 1);
    const print::TravailImpression& t = moteur.travaux.first();
    EXPECT_EQ(t.TypeEdition, QStringLiteral("EDITSIMP"));
    EXPECT_EQ(t.Titre, QStringLiteral("Editions des saisie différées d'achats/ventes"));
    EXPECT_EQ(t.Parametrage, 2);
    EXPECT_EQ(t.NumEdition, 2) << "the model the engine loads";
    EXPECT_EQ(vb::CStr(moteur.reponses.at(0)), e.requete());
    EXPECT_EQ(vb::CStr(moteur.reponses.at(1)), e.requete());
    // A verb the edition does not know gets an empty Variant, not the query.
    EXPECT_TRUE(moteur.reponses.at(2).isEmpty());
    EXPECT_TRUE(e.requete().contains(QStringLiteral("EcrSimple.Journal = 'VE'")));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).texte,
        QStringLiteral("Aucune donnée correspondant aux\ncritères sélectionnés n'a été trouvée."));
}

// The shipped models printed by the engine on a recording printer.
class EditionImprimee : public Edition
{
protected:
    void SetUp() override
    {
        Edition::SetUp();
        core::programme().RepDonnees = donneesWin();
        modeles_installes::installe(donnees(), moteur, fabrique);
        moteur.Courante = { QStringLiteral("Bureau"), QStringLiteral("Laser"), QStringLiteral("Bureau:") };
    }
    void TearDown() override
    {
        modeles_installes::libere();
        Edition::TearDown();
    }
    // The texts drawn right after `libelle`.
    QStringList apres(const QString& libelle, int n) const
    {
        const QStringList t = fabrique.journal.textes();
        const qsizetype i = t.indexOf(libelle);
        // Without this test a missing label, index -1, would return the first n texts of the page
        // as if they followed it.
        return i < 0 ? QStringList() : t.mid(i + 1, n);
    }
    print::Etat& moteur = print::etatNeuf();
    print::test::FabriqueEnregistreuse fabrique;
};

TEST_F(EditionImprimee, LesAvoirsSImprimentNegatifsEtLesTotauxLesDeduisent)
{
    deferred::EditionSimple e { deferred::CriteresEditionSimple() };
    ASSERT_TRUE(e.Imprime(1, QStringLiteral("I"))) << textesBoites().join(u'|').toStdString();
    const QStringList t = fabrique.journal.textes();
    ASSERT_TRUE(t.contains(QStringLiteral("Editions des saisie différées d'achats/ventes"))) << t.join(u'|').toStdString();
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    // Eight texts stop just before the HT amount; the credit note below is read one further, up to
    // its -50,00.
    EXPECT_EQ(apres(QStringLiteral("FV1"), 8), QStringList({ "11/03/08", "F", "Libellé FV1", "411000", "120,00", "445710", "20,00", "706000" }));
    EXPECT_EQ(apres(QStringLiteral("AV1"), 9),
        QStringList({ "12/03/08", "A", "Libellé AV1", "411000", "-60,00", "445710", "-10,00", "706000", "-50,00" }))
        << t.join(u'|').toStdString();
    // Each journal's total, then the whole: the credit note comes off.
    EXPECT_EQ(t.count(QStringLiteral("Total du journal")), 2);
    // The last journal is VE: 120 - 60 = 60, 20 - 10 = 10 and 100 - 50 = 50.
    EXPECT_EQ(t.mid(t.lastIndexOf(QStringLiteral("Total du journal")) + 1, 3), QStringList({ "60,00", "10,00", "50,00" }));
    // Purchases and sales add up: 12 + 60 = 72, 2 + 10 = 12, 10 + 50 = 60.
    EXPECT_EQ(apres(QStringLiteral("Total général"), 3), QStringList({ "72,00", "12,00", "60,00" }));
    EXPECT_FALSE(t.contains(QStringLiteral("R1"))) << "a treasury row";
}

} // namespace
