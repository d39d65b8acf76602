// Deleting vouchers whose lines have due dates in the financial module: the module keeps its own
// file, so its due dates go only once the books' deletion is committed. A deletion that stops
// before (a later voucher refused, the program killed) leaves both the voucher and its due dates;
// one killed after leaves the module's deletions owed, which the next opening plays.

#include "entry/piecesdesequilibrees.h"
#include "entry/voisinsecritures.h"
#include "tests/entry/financier_memoire.h"
#include "tests/entry/societe_ecritures.h"
#include "tests/support/processus.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class SuppressionFinancier : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        plan();
    }
    // An unbalanced voucher whose customer line has due dates; its customer line's number.
    long desequilibreeAvecEcheances(const QString& reference)
    {
        const long piece = facture(vb::DateSerial(2008, 3, 4), nullptr, reference).Piece;
        const QString p = QString::number(piece);
        execute(QStringLiteral("UPDATE EcrEnt SET Debit = 130 WHERE Piece = ") + p);
        const long client = vb::CLng(
            valeur(QStringLiteral("SELECT Numero FROM Ecritures WHERE Compte = '411000' AND Piece = ") + p));
        execute(QStringLiteral("UPDATE Ecritures SET FlEch = -1 WHERE Numero = ") + QString::number(client));
        return client;
    }
};

// Refuses the deletion of one line, as a failure on a later voucher would.
class ServicesRefus : public entry::ServicesEcritures
{
public:
    long refusee = 0;
    bool SupprimeTvaEncaissement(long numero, bool afficher) override
    {
        return numero != refusee && entry::ServicesEcritures::SupprimeTvaEncaissement(numero, afficher);
    }
};

TEST_F(SuppressionFinancier, UnePieceSuivanteRefuseeGardeLesEcheancesDesPremieres)
{
    ModuleFinancierMemoire module;
    entry::installeModuleFinancier(&module);
    const long premier = desequilibreeAvecEcheances(QStringLiteral("FA2"));
    const long second = desequilibreeAvecEcheances(QStringLiteral("FA3"));
    for (long numero : { premier, second }) {
        entry::EcheanceFinanciere e;
        e.numEcr = numero;
        ASSERT_TRUE(module.EcritEcheance(e));
    }
    ServicesRefus services;
    services.refusee = second;
    entry::installeServicesEcritures(&services);
    EXPECT_FALSE(entry::SupprimePiecesSansQuestion(entry::PiecesDesequilibrees().Pieces()));
    entry::installeServicesEcritures(nullptr);
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 2);
    EXPECT_EQ(module.echeances.size(), 2) << module.appels.join(u'|').toStdString();
    // Without the refusal both go, the books and the module together.
    ASSERT_TRUE(entry::SupprimePiecesSansQuestion(entry::PiecesDesequilibrees().Pieces()));
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 0);
    EXPECT_TRUE(module.echeances.isEmpty());
}

TEST_F(SuppressionFinancier, DesEcheancesQueLeModuleRefuseDeLacherGardentLaPiece)
{
    ModuleFinancierMemoire module;
    entry::installeModuleFinancier(&module);
    const long client = desequilibreeAvecEcheances(QStringLiteral("FA2"));
    entry::EcheanceFinanciere e;
    e.numEcr = client;
    ASSERT_TRUE(module.EcritEcheance(e));
    module.nonModifiables.insert(client);
    EXPECT_FALSE(entry::SupprimePiecesSansQuestion(entry::PiecesDesequilibrees().Pieces()));
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 1);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 3);
    EXPECT_EQ(module.echeances.size(), 1);
}

// The module's file of due dates, for the helper workstation; the company closed for it.
class SuppressionFinancierPoste : public SuppressionFinancier
{
protected:
    QString echeances() const { return donnees() + QStringLiteral("/echeances.txt"); }
    QString fichier() const
    {
        QFile f(echeances());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<absent>");
    }
    // A voucher with due dates in the module's file; the company closed. Its customer line.
    long prepare()
    {
        const long client = desequilibreeAvecEcheances(QStringLiteral("FA2"));
        QFile f(echeances());
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("C %1").arg(client).toUtf8());
        f.close();
        ferme();
        return client;
    }
    void ferme()
    {
        core::base().DbDossier.Close();
        core::base().DbDossier = dao::Database();
    }
    // A helper workstation that opens the company (playing what is owed) and deletes to the end.
    void supprimeJusquauBout()
    {
        vztest::ProcessusAide poste(QStringLiteral("vz_entry_aide_suppression"),
            QStringList { racine(), donneesWin(), echeances(), QStringLiteral("0") });
        ASSERT_TRUE(poste.attend(QStringLiteral("pret 0")));
        poste.ecrit(QStringLiteral("go"));
        EXPECT_EQ(poste.lit(), QStringLiteral("fini 0")) << poste.erreurs().toStdString();
        poste.fermeEntree();
        EXPECT_EQ(poste.attendFin(), 0);
    }
    // A helper workstation deleting, killed where `arret` stops it.
    void tueDansLaSuppression(const QString& arret)
    {
        vztest::ProcessusAide poste(QStringLiteral("vz_entry_aide_suppression"),
            QStringList { racine(), donneesWin(), echeances(), arret });
        ASSERT_TRUE(poste.attend(QStringLiteral("pret 0")));
        poste.ecrit(QStringLiteral("go"));
        ASSERT_TRUE(poste.attend(QStringLiteral("dedans"))) << poste.erreurs().toStdString();
        poste.tue();
    }
};

// A workstation killed inside the deletion, then one that deletes to the end: the voucher and the
// due dates kept by the module's own file stay together, then go together.
TEST_F(SuppressionFinancierPoste, UnPosteTueDansLaSuppressionLaissePieceEtEcheances)
{
    const long client = prepare();
    // Stopped at the voucher's last line, every link of the lines already handled.
    ASSERT_NO_FATAL_FAILURE(tueDansLaSuppression(QStringLiteral("3")));
    ouvreSociete();
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 1);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 3);
    EXPECT_EQ(fichier(), QStringLiteral("C %1").arg(client));
    ferme();
    ASSERT_NO_FATAL_FAILURE(supprimeJusquauBout());
    ouvreSociete();
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 0);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 0);
    EXPECT_EQ(fichier(), QString());
}

// A workstation killed once the books are committed, before the module deleted anything: the
// voucher is gone and its due dates are still in the module's file, owed in the company's list.
// The next opening deletes them and strikes them off.
TEST_F(SuppressionFinancierPoste, UnPosteTueApresLaValidationLaisseLesEcheancesQueLOuvertureSuivanteSupprime)
{
    const long client = prepare();
    ASSERT_NO_FATAL_FAILURE(tueDansLaSuppression(QStringLiteral("-1")));
    ouvreSociete();
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 0);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 0);
    EXPECT_EQ(fichier(), QStringLiteral("C %1").arg(client));
    EXPECT_EQ(nombre(QStringLiteral("FinancierEnAttente WHERE Genre = 'C' AND NumEcr = ") + QString::number(client)), 1);
    ferme();
    ASSERT_NO_FATAL_FAILURE(supprimeJusquauBout());
    EXPECT_EQ(fichier(), QString());
    ouvreSociete();
    EXPECT_EQ(nombre(QStringLiteral("FinancierEnAttente")), 0);
}

// A line owed whose number the books hold again (a new line took it) is struck off without
// touching the new line's due dates; an owed deletion the module refuses stays owed.
TEST_F(SuppressionFinancier, LaRepriseEpargneUneLigneRenumeroteeEtGardeUnRefus)
{
    ModuleFinancierMemoire module;
    entry::installeModuleFinancier(&module);
    const long premier = desequilibreeAvecEcheances(QStringLiteral("FA2"));
    for (long numero : { premier, premier + 1000 }) {
        entry::EcheanceFinanciere e;
        e.numEcr = numero;
        ASSERT_TRUE(module.EcritEcheance(e));
    }
    execute(QStringLiteral("CREATE TABLE FinancierEnAttente (Genre TEXT(5), NumEcr LONG, Avoir BIT)"));
    execute(QStringLiteral("INSERT INTO FinancierEnAttente VALUES ('C', %1, False)").arg(premier));
    execute(QStringLiteral("INSERT INTO FinancierEnAttente VALUES ('C', %1, False)").arg(premier + 1000));
    module.refus = QStringLiteral("Le fichier des échéances est verrouillé.");
    EXPECT_EQ(entry::RejoueSuppressionsFinancieres(), 1);
    EXPECT_EQ(module.echeances.size(), 2);
    EXPECT_EQ(nombre(QStringLiteral("FinancierEnAttente")), 1);
    module.refus.clear();
    EXPECT_EQ(entry::RejoueSuppressionsFinancieres(), 0);
    ASSERT_EQ(module.echeances.size(), 1);
    EXPECT_EQ(module.echeances.first().numEcr, premier);
    EXPECT_EQ(nombre(QStringLiteral("FinancierEnAttente")), 0);
    entry::installeModuleFinancier(nullptr);
}

} // namespace
