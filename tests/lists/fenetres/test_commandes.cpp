// The list window's own commands driven as a user would: the exports through the file box and
// the clipboard.

#include "lists/fenetres/frmqorliste.h"
#include "platform/codepage/codepage.h"
#include "platform/desktop/desktop.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "tests/lists/base_listes.h"

#include <QDir>
#include <QFile>

using namespace lists;

namespace {

class CommandesListe : public BaseListesTest
{
protected:
    void SetUp() override
    {
        BaseListesTest::SetUp();
        ecran.reset();
        pilote = std::make_unique<forms::Pilote>();
        CreeTablesVues(db());
        Vue v = vueComptes();
        EnregistreVue(db(), v);
    }
    void TearDown() override
    {
        pilote.reset();
        BaseListesTest::TearDown();
    }
    frmQORListe& ouvre()
    {
        frmQORListe& f = forms::Nouvelle<frmQORListe>();
        InitListe i;
        i.TypeVue = QStringLiteral("LPC");
        i.Table = QStringLiteral("PlanCp");
        i.Boutons = QStringLiteral("1,&Fermer,Ech,27");
        i.MultiSelect = true;
        i.Titre = QStringLiteral("Plan comptable");
        f.Init(i);
        f.Show();
        return f;
    }
    std::unique_ptr<forms::Pilote> pilote;
};

TEST_F(CommandesListe, LExportDelimiteEcritLeFichierChoisiDansLaBoite)
{
    frmQORListe& f = ouvre();
    const QString fichier = QDir(dossier()).filePath(QStringLiteral("plan.txt"));
    pilote->dialogues().repondsFichier(fichier);
    f.Exporte(QStringLiteral("ASCIIDEL"));
    QFile lu(fichier);
    ASSERT_TRUE(lu.open(QIODevice::ReadOnly));
    const QString texte = codepage::fromCp1252(lu.readAll());
    EXPECT_TRUE(texte.startsWith(QStringLiteral("\"401000\";\"Fournisseurs\";\"0,00\"\r\n")));
    EXPECT_EQ(texte.count(QStringLiteral("\r\n")), 5);
    EXPECT_EQ(pilote->messages().inattendues(), 0);
}

TEST_F(CommandesListe, LePressePapiersRecoitLesLignesSepareesParDesTabulations)
{
    frmQORListe& f = ouvre();
    f.Exporte(QStringLiteral("CLIPBOARD"));
    EXPECT_TRUE(
        desktop::texte().startsWith(QStringLiteral("401000\tFournisseurs\t0,00\r\n411000\tClients\t")));
}

} // namespace
