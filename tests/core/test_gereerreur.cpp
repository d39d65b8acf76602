/*
 * Runs GereErreur on errors of several kinds and checks the traces it leaves: the fatal or
 * non-fatal answer, the message box, the lines of STE.JNL, the stopped printing, the cleared
 * status panel and the transactions rolled back. The fixture puts doubles behind the shared hooks
 * and fixes the clock, so that these effects can be read back and the journal stamps are known.
 * The error comes either from the exception being handled or from a number and description given
 * by the caller.
 */
#include "core/etat.h"
#include "core/gereerreur.h"
#include "core/journal.h"
#include "core/processus.h"
#include "core/statut.h"
#include "core/voisins.h"

#include "platform/dao/dao.h"
#include "core/ecranscript.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace core;

namespace {
// Counts the requests to stop printing, so a test can tell one call from none.
class ImpressionEspionne : public ServicesVoisins
{
public:
    void ArreteImpression() override { ++arrets; }
    int arrets = 0;
};

class PanneauMemoire : public PanneauStatut
{
public:
    QString texte() const override { return m_texte; }
    void montre(const QString& t) override { m_texte = t; }
    // Starts with a text so that its clearing by GereErreur can be seen.
    QString m_texte = QStringLiteral("Traitement en cours");
};
} // namespace

class GestionDErreurs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        dossier().RepDossier = temp.path() + QLatin1Char('/');
        // A date is a number of days, so the time is added as a fraction: 9*60+7 = 547 minutes out
        // of 1440. The journal stamps it as 031226:0907, day, month, year, then hour and minute.
        vb::Horloge::fixe(vb::DateVB(vb::DateSerial(2026, 12, 3).serie + (9 * 60 + 7) / 1440.0));
        script = std::make_unique<core::EcranScript>();
        installeVoisins(&impression);
        installePanneauStatut(&panneau);
    }
    // The hooks hold plain pointers to members of this fixture and must be cleared before it is
    // destroyed. The clock is shared too and would stay fixed for the following tests.
    void TearDown() override
    {
        installePanneauStatut(nullptr);
        installeVoisins(nullptr);
        script.reset();
        vb::Horloge::libere();
    }
    QStringList lignesJournal() const
    {
        QFile f(temp.filePath(QStringLiteral("STE.JNL")));
        // No journal reads as no lines, which is what the test without an error expects.
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList lignes = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        // The CR LF after the last line would otherwise count as one more, empty, line.
        lignes.removeAll(QString());
        return lignes;
    }
    QTemporaryDir temp;
    std::unique_ptr<core::EcranScript> script;
    ImpressionEspionne impression;
    PanneauMemoire panneau;
    // As a member it is constructed before SetUp runs, so the folder written there comes after it;
    // each test gets a new one.
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
};

TEST_F(GestionDErreurs, PasDEnregistrementCourantEstJournaliseEtNonFatal)
{
    // Starts at true, so the test also fails if nothing is thrown and the handler is never
    // entered.
    bool fatal = true;
    try {
        vb::leveErreur(3021, QStringLiteral("Aucun enregistrement en cours."));
    } catch (...) {
        // Without a number, GereErreur works on the exception being handled, so it has to be
        // called from inside the catch block.
        fatal = GereErreur(QStringLiteral("Saisie des écritures (BC)"));
    }
    EXPECT_FALSE(fatal);
    const QStringList lignes = lignesJournal();
    ASSERT_EQ(lignes.size(), 5);
    EXPECT_EQ(lignes[0], QStringLiteral("031226:0907 ERREUR 3021(Aucun enregistrement en cours.)"));
    EXPECT_EQ(lignes[1],
        QStringLiteral("031226:0907        Txt:Saisie des ") + QChar(0xe9) + QStringLiteral("critures (BC)"));
    EXPECT_TRUE(lignes[2].startsWith(QStringLiteral("031226:0907        MemPhys:")));
    EXPECT_TRUE(lignes[2].contains(QStringLiteral(" KO, MemDispo:")));
    EXPECT_TRUE(lignes[2].endsWith(QStringLiteral(" KO")));
    EXPECT_EQ(lignes[3], QStringLiteral("031226:0907        Rep:") + dossier().RepDossier);
    EXPECT_TRUE(lignes[4].startsWith(QStringLiteral("031226:0907        Forms:")));
    ASSERT_EQ(script->boites().size(), 1);
    const core::BoiteMessage& boite = script->boites().first();
    EXPECT_EQ(boite.titre, QStringLiteral("Erreur"));
    EXPECT_EQ(boite.icone, core::IconeMessage::Avertissement);
    EXPECT_EQ(boite.bips, 2);
    // The box shows the wording kept for error 3021, not the description that was thrown; that one
    // goes to the journal, in the first line.
    EXPECT_EQ(boite.texte,
        QStringLiteral("Erreur en cours d'exécution :\n\nPas d'enregistrement courant.\n\n"
                       "Référence : 3021 Saisie des écritures (BC)"));
    EXPECT_EQ(impression.arrets, 1);
    EXPECT_EQ(panneau.texte(), QString());
}

TEST_F(GestionDErreurs, FichierNonTrouveEstFatal)
{
    // Number and description are given here, so no exception needs to be in flight. The fatal
    // answer goes with an opening sentence saying that the program cannot go on.
    EXPECT_TRUE(GereErreur(QStringLiteral("X (FL)"), 53, QStringLiteral("Fichier introuvable")));
    EXPECT_TRUE(script->boites().first().texte.startsWith(
        QStringLiteral("L'exécution du logiciel ne peut être poursuivie.\n\nFichier non trouvé.")));
}

TEST_F(GestionDErreurs, DebugSurLaLigneDeCommandeRendToutNonFatalSansChangerLeConseil)
{
    programme().LigneCommande = QStringLiteral("/CH:C:\\X /debug");
    // The switch changes the returned value only: the box still opens with the advice of a fatal
    // error.
    EXPECT_FALSE(GereErreur(QStringLiteral("X (FL)"), 53, QString()));
    EXPECT_TRUE(script->boites().first().texte.startsWith(QStringLiteral("L'exécution du logiciel ne peut")));
}

TEST_F(GestionDErreurs, HorsTableSansDescription)
{
    // A number without its own wording and with no description falls back on a general text.
    GereErreur(QStringLiteral("X"), 4242, QString());
    EXPECT_TRUE(
        script->boites().first().texte.contains(QStringLiteral("Problème de fichiers ou de matériel.")));
}

TEST_F(GestionDErreurs, SansErreurCouranteRienNEstFait)
{
    // With no exception in flight, or with number 0, the answer is false and there is no journal
    // line, no box and no stop of the printing.
    EXPECT_FALSE(GereErreur(QStringLiteral("X")));
    EXPECT_FALSE(GereErreur(QStringLiteral("X"), 0, QString()));
    EXPECT_TRUE(lignesJournal().isEmpty());
    EXPECT_TRUE(script->boites().isEmpty());
    EXPECT_EQ(impression.arrets, 0);
}

TEST_F(GestionDErreurs, UneExceptionCppEstUneErreurInterneEtLaMemoireLErreur7)
{
    try {
        // A C++ exception has no number of its own; lack of memory is given 7, the out of memory
        // error of Visual Basic, and is fatal.
        throw std::bad_alloc();
    } catch (...) {
        EXPECT_TRUE(GereErreur(QStringLiteral("X")));
    }
    EXPECT_TRUE(lignesJournal().first().contains(QStringLiteral("ERREUR 7(")));
}

// An error in the middle of a voucher keeps none of it: both levels are rolled back, and the
// journal says so after the five lines of the error.
TEST_F(GestionDErreurs, LesTransactionsEnCoursSontAnnuleesEtJournalisees)
{
    // The engine is shared by the tests; it is reset here and again at the end so that no database
    // or transaction passes from one to another.
    dao::DBEngine().reinitialise();
    dao::Database base = dao::DBEngine().CreateDatabase(temp.filePath(QStringLiteral("t.mdb")));
    base.Execute(QStringLiteral("CREATE TABLE T (N LONG)"));
    base.Execute(QStringLiteral("INSERT INTO T (N) VALUES (0)"));
    dao::Workspace espace = dao::DBEngine().Workspaces(0);
    espace.BeginTrans();
    base.Execute(QStringLiteral("INSERT INTO T (N) VALUES (1)"));
    espace.BeginTrans();
    base.Execute(QStringLiteral("INSERT INTO T (N) VALUES (2)"));
    // Two levels are open, with row 1 in the outer one and row 2 in the inner one. Both must be
    // undone, and the journal gives their number, 2, on a sixth line.
    GereErreur(QStringLiteral("X"), 3021, QString());
    EXPECT_EQ(espace.transactionDepth(), 0);
    const QStringList lignes = lignesJournal();
    ASSERT_EQ(lignes.size(), 6);
    EXPECT_EQ(lignes[5],
        QStringLiteral("031226:0907        Transactions annul") + QChar(0xe9) + QStringLiteral("es:2"));
    base.Close();
    // The file is closed and opened again so that the count comes from what was stored: row 0,
    // inserted before the first BeginTrans, is the one left.
    dao::Database relue = dao::DBEngine().OpenDatabase(temp.filePath(QStringLiteral("t.mdb")));
    EXPECT_EQ(vb::CLng(relue.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM T")).fields()(0).Value()), 1);
    relue.Close();
    dao::DBEngine().reinitialise();
}
