// Deleting vouchers whose lines have due dates in the financial module: the module keeps its own
// file, so its due dates go only once the books' deletion is committed. A deletion that stops
// before (a later voucher refused, the program killed) leaves both the voucher and its due dates.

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

// A workstation killed inside the deletion, then one that deletes to the end: the voucher and the
// due dates kept by the module's own file stay together, then go together.
TEST_F(SuppressionFinancier, UnPosteTueDansLaSuppressionLaissePieceEtEcheances)
{
    const long client = desequilibreeAvecEcheances(QStringLiteral("FA2"));
    const QString echeances = donnees() + QStringLiteral("/echeances.txt");
    const auto fichier = [&] {
        QFile f(echeances);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<absent>");
    };
    {
        QFile f(echeances);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("C %1").arg(client).toUtf8());
    }
    core::base().DbDossier.Close();
    core::base().DbDossier = dao::Database();
    {
        // Stopped at the voucher's last line, every link of the lines already handled.
        vztest::ProcessusAide poste(QStringLiteral("vz_entry_aide_suppression"),
            QStringList { racine(), donneesWin(), echeances, QStringLiteral("3") });
        ASSERT_TRUE(poste.attend(QStringLiteral("pret")));
        poste.ecrit(QStringLiteral("go"));
        ASSERT_TRUE(poste.attend(QStringLiteral("dedans"))) << poste.erreurs().toStdString();
        poste.tue();
    }
    ouvreSociete();
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 1);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 3);
    EXPECT_EQ(fichier(), QStringLiteral("C %1").arg(client));
    core::base().DbDossier.Close();
    core::base().DbDossier = dao::Database();
    {
        vztest::ProcessusAide poste(QStringLiteral("vz_entry_aide_suppression"),
            QStringList { racine(), donneesWin(), echeances, QStringLiteral("0") });
        ASSERT_TRUE(poste.attend(QStringLiteral("pret")));
        poste.ecrit(QStringLiteral("go"));
        EXPECT_EQ(poste.lit(), QStringLiteral("fini 0")) << poste.erreurs().toStdString();
        poste.fermeEntree();
        EXPECT_EQ(poste.attendFin(), 0);
    }
    ouvreSociete();
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 0);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 0);
    EXPECT_EQ(fichier(), QString());
}

} // namespace
