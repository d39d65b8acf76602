// The trigger console through the forms driver: loading, the edit frame and the list, the
// condition tested with its variables shown, the action's error naming its line, the immediate
// zone, and nothing written to dclvars.dat.

#include "core/etat.h"
#include "core/processus.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/win/chemins.h"
#include "triggers/declencheurs.h"
#include "triggers/fenetres/frmdclconsole.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace declencheurs::test {
namespace {

class Console : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        QDir(tmp.path()).mkpath(QStringLiteral("donnees"));
        core::programme().RepDonnees = win::cheminWindows(tmp.path() + u"/donnees") + u'\\';
        core::programme().ModeDebug = true;
        enregistreFenetres();
        ecrit(QStringLiteral("donnees/dclvars.dat"), "<DclVariables><Dcl id=\"T1\"><Var name=\"GARDE\" type=\"int\" value=\"1\"/></Dcl></DclVariables>");
    }
    QString ecrit(const QString& nom, const QByteArray& octets)
    {
        const QString chemin = tmp.path() + u'/' + nom;
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
        return chemin;
    }
    QByteArray variables() const
    {
        QFile f(FichierVariables());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Loads a trigger file through "Sélection du fichier".
    void charge(FrmDclConsole& c, const QString& chemin)
    {
        pilote.dialogues().repondsFichier(win::cheminWindows(chemin));
        forms::Pilote::clique(c.btnFichier);
    }
    void ajoute(FrmDclConsole& c, const QString& nom, int type, const QString& valeur)
    {
        c.saisName.Text(nom);
        c.cbxType.ListIndex(type);
        c.saisValue.Text(valeur);
        forms::Pilote::clique(c.btnAjouter);
    }
    static QStringList lignes(const FrmDclConsole& c)
    {
        QStringList l;
        for (const auto& x : c.lignes())
            l << x.nom + u'|' + x.type + u'|' + x.valeur;
        return l;
    }
    // Opens the console, runs `action` in it, and closes it.
    void dansLaConsole(const std::function<void(FrmDclConsole&)>& action)
    {
        pilote.pendantModal([&](forms::Form& f) {
            auto& c = static_cast<FrmDclConsole&>(f);
            action(c);
            forms::Pilote::clique(c.btnFermer);
        });
        OuvreConsoleDeclencheurs();
        EXPECT_EQ(pilote.modalesBloquees(), 0);
    }

    core::Processus processus { core::Processus::Plateforme::Neuve };
    forms::Pilote pilote;
    QTemporaryDir tmp;
};

TEST_F(Console, UnFichierSansIdentifiantLaisseLesCommandesInactives)
{
    const QString sansId = ecrit(QStringLiteral("dcl_sansid.xml"), "<D><Condition>x = 1</Condition><Action>y = 1</Action></D>");
    bool tester = true, ajouter = true;
    QString legende;
    dansLaConsole([&](FrmDclConsole& c) {
        legende = c.Caption();
        charge(c, sansId);
        tester = c.btnTester.Enabled();
        ajouter = c.btnAjouter.Enabled();
    });
    EXPECT_EQ(legende, QStringLiteral("Console des déclencheurs"));
    EXPECT_FALSE(tester);
    EXPECT_FALSE(ajouter);
    ASSERT_EQ(pilote.messages().boites().size(), 1);
    EXPECT_EQ(pilote.messages().boites().at(0).titre, QStringLiteral("Erreur"));
    EXPECT_EQ(pilote.messages().boites().at(0).texte, QStringLiteral("Le déclencheur ne posséde pas d'identifiant"));
    ASSERT_EQ(pilote.dialogues().demandes().size(), 1);
    EXPECT_EQ(pilote.dialogues().demandes().at(0).titre, QStringLiteral("Sélection d'un déclencheur"));
}

TEST_F(Console, AjouterRemplaceUnNomDejaPresentEtRefuseUneDateMalEcrite)
{
    const QString dcl = ecrit(QStringLiteral("dcl_t.xml"),
        "<D id=\"T1\"><Condition>ResultatCondition = True</Condition><Action>x = 1</Action></D>");
    QStringList apres;
    dansLaConsole([&](FrmDclConsole& c) {
        charge(c, dcl);
        ajoute(c, QStringLiteral("abc"), 1, QStringLiteral("12"));
        apres << lignes(c).join(u';');
        ajoute(c, QStringLiteral("ABC"), 1, QStringLiteral("13"));
        apres << lignes(c).join(u';');
        ajoute(c, QStringLiteral("jour"), 4, QStringLiteral("31/01/2008"));
        apres << lignes(c).join(u';');
        ajoute(c, QStringLiteral("autre"), 4, QStringLiteral("2008-01-31"));
        apres << lignes(c).join(u';');
        ajoute(c, QStringLiteral("1A"), 0, QStringLiteral("x"));
        apres << lignes(c).join(u';');
    });
    EXPECT_EQ(apres,
        QStringList({ "ABC|int|12", "ABC|int|13", "ABC|int|13;JOUR|date|31/01/2008 00:00:00",
            "ABC|int|13;JOUR|date|31/01/2008 00:00:00", "ABC|int|13;JOUR|date|31/01/2008 00:00:00" }));
    ASSERT_EQ(pilote.messages().boites().size(), 2);
    EXPECT_EQ(pilote.messages().boites().at(0).texte, QStringLiteral("Type de variable incompatible : date attendue (jj/mm/yyyy hh:mm:ss)"));
    EXPECT_EQ(pilote.messages().boites().at(1).texte, QStringLiteral("Nom de variable persistente incorrecte : '1A'"));
}

TEST_F(Console, LaConditionEtLActionSeTestentSansToucherAuFichier)
{
    const QString dcl = ecrit(QStringLiteral("dcl_t.xml"),
        "<D id=\"T1\"><Condition>PropSet \"vu\", PropGet(\"abc\") + 1 : ResultatCondition = PropExists(\"VU\")</Condition>"
        "<Action><![CDATA[Dim i\nFor i = 1 To 3\n  PropSet \"n\" & i, 10 / (2 - i)\nNext]]></Action></D>");
    const QByteArray avant = variables();
    QStringList apresTest, apresAction;
    QString immediat;
    dansLaConsole([&](FrmDclConsole& c) {
        charge(c, dcl);
        ajoute(c, QStringLiteral("abc"), 1, QStringLiteral("12"));
        forms::Pilote::clique(c.btnTester);
        apresTest = lignes(c);
        forms::Pilote::clique(c.btnExecuter);
        apresAction = lignes(c);
        c.saisCode.Text(QStringLiteral("  ?1+1"));
        c.saisCode.SelStart(6);
        forms::Pilote::focus(c.saisCode);
        forms::Pilote::touche(forms::vbKeyReturn);
        c.saisCode.SelText(QStringLiteral("\n?ResultatCondition & i"));
        forms::Pilote::touche(forms::vbKeyReturn);
        immediat = c.saisCode.Text();
    });
    // the variables last first
    EXPECT_EQ(apresTest, QStringList({ "VU|int|13", "ABC|int|12" }));
    // the action failed on its line 3: the list stays as the test left it
    EXPECT_EQ(apresAction, apresTest);
    ASSERT_GE(pilote.messages().boites().size(), 2);
    EXPECT_EQ(pilote.messages().boites().at(0).texte, QStringLiteral("Résultat : Condition Vrai "));
    const QString erreur = pilote.messages().boites().at(1).texte;
    EXPECT_TRUE(erreur.startsWith(QStringLiteral("Erreur VBScript , Ligne 3 : \rDivision par zéro"))) << erreur.toStdString();
    EXPECT_EQ(pilote.messages().boites().at(1).titre, QStringLiteral("Erreur"));
    EXPECT_EQ(immediat.split(QStringLiteral("\r\n")), QStringList({ "  ?1+1", "2", "?ResultatCondition & i", "Vrai2" }));

    // Opened again: the list is empty and dclvars.dat never changed.
    int lignesReouverture = -1;
    dansLaConsole([&](FrmDclConsole& c) { lignesReouverture = static_cast<int>(c.lignes().size()); });
    EXPECT_EQ(lignesReouverture, 0);
    EXPECT_EQ(variables(), avant);
    EXPECT_FALSE(etatDeclencheurs().ModeConsole);
}

// The file chosen shows by its Linux path.
TEST_F(Console, LeFichierChoisiSeMontreSousSonCheminLinux)
{
    const QString dcl = ecrit(QStringLiteral("dcl_chemin.xml"),
        "<D id=\"T1\"><Condition>ResultatCondition = True</Condition><Action>x = 1</Action></D>");
    QString montre;
    dansLaConsole([&](FrmDclConsole& c) {
        charge(c, dcl);
        montre = c.saisFile.Text();
    });
    EXPECT_EQ(montre, dcl);
}

} // namespace
} // namespace declencheurs::test
