// The file dialogs of the common module, answered by the test driver's script.

#include "core/fenetres/fichiers.h"

#include "platform/forms/dialogue.h"
#include "platform/forms/pilote.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace core;


// Tests the open and save dialogs without a user: a scripted presenter takes the place of the real
// one, gives the prepared answer and records each request. A test first queues its answer, then
// calls the dialog, then compares the result and the recorded title, filter and flags. SetUp keeps
// the former presenter and TearDown puts it back.
class DialoguesFichiers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto s = std::make_unique<forms::PresentateurDialoguesScript>();
        // The plain pointer is taken before the move, which empties s. The installer owns the
        // object from then on, so script is valid only until TearDown.
        script = s.get();
        ancien = forms::installePresentateurDialogues(std::move(s));
    }
    void TearDown() override { forms::installePresentateurDialogues(std::move(ancien)); }
    forms::Pilote pilote;
    forms::PresentateurDialoguesScript* script = nullptr;
    std::unique_ptr<forms::PresentateurDialogues> ancien;
};

TEST_F(DialoguesFichiers, OuvrirRendLeFichierChoisiAvecLesOptionsDeLOuverture)
{
    QTemporaryDir temp;
    const QString existant = temp.filePath(QStringLiteral("export.ecx"));
    QFile f(existant);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    script->repondsFichier(existant);
    QString fichier = QStringLiteral("export.ecx");
    EXPECT_TRUE(DialogueOuvrir(fichier, QStringLiteral("ecx")));
    // The name is both input and output: the request received export.ecx, and the chosen path
    // replaced it.
    EXPECT_EQ(fichier, existant);
    ASSERT_EQ(script->demandes().size(), 1);
    const forms::DemandeDialogue& d = script->demandes().first();
    EXPECT_EQ(d.type, forms::DemandeDialogue::Type::Ouvrir);
    EXPECT_EQ(d.titre, QStringLiteral("Ouvrir..."));
    EXPECT_EQ(d.fichier, QStringLiteral("export.ecx"));
    // The filter is built from the extension, in capitals for the label. Opening also offers all
    // files, while the save dialog below offers the one type.
    EXPECT_EQ(d.filtre, QStringLiteral("Fichiers ECX (*.ecx)|*.ecx|Tous les fichiers (*.*)|*.*"));
    EXPECT_TRUE(d.drapeaux & forms::cdlOFNFileMustExist);
}

TEST_F(DialoguesFichiers, AnnulerRendFauxSansMessageEtGardeLeNom)
{
    script->annule();
    QString fichier = QStringLiteral("avant.pdf");
    // Cancelling is an ordinary outcome: the call returns false, the name stays as it was and no
    // message box appears.
    EXPECT_FALSE(DialogueEnregistrerSous(fichier, QStringLiteral("pdf"), QStringLiteral("Exporter")));
    EXPECT_EQ(fichier, QStringLiteral("avant.pdf"));
    EXPECT_TRUE(pilote.messages().boites().isEmpty());
    ASSERT_EQ(script->demandes().size(), 1);
    const forms::DemandeDialogue& d = script->demandes().first();
    EXPECT_EQ(d.type, forms::DemandeDialogue::Type::Enregistrer);
    EXPECT_EQ(d.titre, QStringLiteral("Exporter"));
    EXPECT_EQ(d.filtre, QStringLiteral("Fichiers PDF (*.pdf)|*.pdf"));
    EXPECT_TRUE(d.drapeaux & forms::cdlOFNOverwritePrompt);
    EXPECT_TRUE(d.drapeaux & forms::cdlOFNPathMustExist);
}
