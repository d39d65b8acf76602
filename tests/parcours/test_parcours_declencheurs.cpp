// The trigger console as its author meets it: the program started with "/DEBUG", a trigger file
// loaded from the file box, a variable set, the condition tested, an action whose loop fails on
// its third line, and the immediate zone.

#include "tests/parcours/gestes.h"

#include <QFile>
#include <QRegularExpression>

namespace parcours {

namespace {

    // The box shown, answered by its first button.
    Boite fermeBoite(Poste& poste)
    {
        const Boite b = poste.attendsBoite();
        if (!b.controlesBoutons.isEmpty()) poste.clique(b.fenetre, b.controlesBoutons.first());
        return b;
    }

    // The console from the utilities menu (the program started with "/DEBUG"), the trigger file
    // loaded through its file box: its id shows.
    void ouvreConsoleSur(Poste& poste, const QString& fichier, const QString& id)
    {
        const QString console = QStringLiteral("FrmDclConsole");
        ASSERT_TRUE(poste.menu(QStringLiteral("frmMenu"), { QStringLiteral("Utilitaires"), QStringLiteral("Console déclencheurs") }))
            << poste.etat().toStdString();
        ASSERT_TRUE(poste.attends(console)) << poste.etat().toStdString();
        EXPECT_EQ(poste.legende(console), QStringLiteral("Console des déclencheurs"));
        ASSERT_TRUE(poste.clique(console, QStringLiteral("btnFichier")));
        ASSERT_TRUE(poste.commande(QStringLiteral("attendsboitefichier"))) << poste.etat().toStdString();
        ASSERT_TRUE(poste.touches(QStringLiteral("{HOME}+{END}")));
        ASSERT_TRUE(poste.tape(fichier));
        ASSERT_TRUE(poste.touches(QStringLiteral("{ENTER}")));
        ASSERT_TRUE(poste.attendsTexte(console, QStringLiteral("saisDclId"), id)) << poste.etat().toStdString();
    }

} // namespace

// A trigger author starts the program with "/DEBUG" and opens the console from the utilities menu.
// He loads his trigger file through the file box, adds the variable ABC, tests the condition (which
// reads ABC and sets a variable of its own), runs the action, whose
// loop divides by zero on its third line, and reads that line in the message; then "?" followed by
// ResultatCondition and Enter writes the condition's result on the next line.
TEST_F(Parcours, LaConsoleDesDeclencheursTesteUnDeclencheurEtNommeLaLigneDeSonErreur)
{
    const QString fichier = m_temp->path() + QStringLiteral("/dcl_journee.xml");
    {
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<Declencheur id=\"JOURNEE\">\n"
                "<Condition>PropSet \"vu\", 1 : ResultatCondition = (PropGet(\"ABC\") = \"12\")</Condition>\n"
                "<Action label=\"boucle\"><![CDATA[Dim i, total\nFor i = 1 To 3\n  total = total + 10 / (2 - i)\nNext]]></Action>\n"
                "</Declencheur>\n");
    }
    const QString console = QStringLiteral("FrmDclConsole");
    auto poste = demarre(QStringLiteral("poste1"), {}, { QStringLiteral("/DEBUG") });
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_NO_FATAL_FAILURE(ouvreConsoleSur(*poste, fichier, QStringLiteral("JOURNEE")));

    ASSERT_TRUE(poste->clique(console, QStringLiteral("saisName")));
    ASSERT_TRUE(poste->tape(QStringLiteral("abc")));
    ASSERT_TRUE(poste->clique(console, QStringLiteral("saisValue")));
    ASSERT_TRUE(poste->tape(QStringLiteral("12")));
    ASSERT_TRUE(poste->clique(console, QStringLiteral("btnAjouter")));
    ASSERT_TRUE(poste->clique(console, QStringLiteral("btnTester")));
    const Boite resultat = fermeBoite(*poste);
    EXPECT_EQ(resultat.texte, QStringLiteral("Résultat : Condition Vrai ")) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(console));

    ASSERT_TRUE(poste->clique(console, QStringLiteral("btnExecuter")));
    const Boite erreur = poste->attendsBoite();
    EXPECT_EQ(erreur.titre, QStringLiteral("Erreur"));
    EXPECT_TRUE(erreur.texte.startsWith(QStringLiteral("Erreur VBScript , Ligne 3 : "))) << erreur.texte.toStdString();
    EXPECT_TRUE(erreur.texte.contains(QStringLiteral("total = total + 10 / (2 - i)"))) << erreur.texte.toStdString();
    photographie(*poste, erreur.fenetre, QStringLiteral("../declencheurs/console-declencheurs-erreur"));
    fermeBoite(*poste);
    ASSERT_TRUE(poste->attends(console));

    ASSERT_TRUE(poste->clique(console, QStringLiteral("saisCode")));
    ASSERT_TRUE(poste->tape(QStringLiteral("?ResultatCondition")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    QString code;
    for (int i = 0; i < 50 && !code.contains(QStringLiteral("Vrai")) && poste->attends(console); ++i)
        code = poste->texte(console, QStringLiteral("saisCode"));
    EXPECT_EQ(code.split(QRegularExpression(QStringLiteral("\r?\n"))), QStringList({ "?ResultatCondition", "Vrai" }))
        << poste->etat().toStdString();
    photographie(*poste, console, QStringLiteral("../declencheurs/console-declencheurs"));

    ASSERT_TRUE(poste->clique(console, QStringLiteral("btnFermer")));
    ASSERT_TRUE(poste->attendsFermeture(console)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

// The author of a greeting trigger tries it from the console on a company with one invoice: its
// action reads the company's name and counts the entry lines through the host's information keys,
// writes them into a file of the data folder, keeps the count in a persistent variable and greets
// the user in a box of two buttons; the first runs the second action, whose alert reads the total
// of the debits by ExecSQL.
TEST_F(Parcours, UnDeclencheurSaluePuisRepondParSonHoteDeScript)
{
    const QString fichier = m_temp->path() + QStringLiteral("/dcl_accueil.xml");
    {
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<Declencheur id=\"ACCUEIL\">\n"
            "<Condition>ResultatCondition = True</Condition>\n"
            "<Action label=\"accueil\"><![CDATA[Dim nom, n\n"
            "nom = GetInfo(\"LOGICIEL/NOMDOSSIER\")\n"
            "n = GetInfo(\"SQL/SELECT COUNT(*) FROM Ecritures\")\n"
            "SetFileContent GetInfo(\"LOGICIEL/DATAPATH\") & \"accueil.txt\", nom & \";\" & n\n"
            "PropSet \"ECRITURES\", n\n"
            "ShowMessage \"Bonjour\", \"Bienvenue dans \" & nom & \" : \" & n & \" lignes d'écritures.\", \"2:Voir les débits;-1:Plus tard\"]]></Action>\n"
            "<Action label=\"debits\"><![CDATA[Alert \"Total des débits : \" & ExecSQL(\"SELECT Sum(Montant) FROM Ecritures WHERE Sens = 1\")]]></Action>\n"
            "</Declencheur>\n").toUtf8());
    }
    const QString console = QStringLiteral("FrmDclConsole");
    auto poste = demarre(QStringLiteral("poste1"), {}, { QStringLiteral("/DEBUG") });
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_NO_FATAL_FAILURE(enregistreFacture(*poste));
    ASSERT_NO_FATAL_FAILURE(ouvreConsoleSur(*poste, fichier, QStringLiteral("ACCUEIL")));
    ASSERT_TRUE(poste->clique(console, QStringLiteral("btnExecuter")));

    const Boite salut = poste->attendsBoite();
    EXPECT_EQ(salut.titre, QStringLiteral("Bonjour")) << poste->etat().toStdString();
    EXPECT_TRUE(salut.texte.startsWith(QStringLiteral("Bienvenue dans Boulangerie Martin : 3 lignes d'écritures.")))
        << salut.texte.toStdString();
    EXPECT_EQ(salut.boutons, (QStringList { QStringLiteral("Voir les débits"), QStringLiteral("Plus tard") }));
    photographie(*poste, salut.fenetre, QStringLiteral("../declencheurs/showmessage"));
    repond(*poste, QStringLiteral("Bonjour"), QStringLiteral("Voir les débits"));

    const Boite alerte = poste->attendsBoite();
    EXPECT_TRUE(alerte.texte.startsWith(QStringLiteral("Total des débits : 1200"))) << alerte.texte.toStdString();
    EXPECT_EQ(alerte.boutons, QStringList { QStringLiteral("OK") });
    photographie(*poste, alerte.fenetre, QStringLiteral("../declencheurs/alert"));
    repond(*poste, alerte.titre, QStringLiteral("OK"));
    ASSERT_TRUE(poste->attends(console)) << poste->etat().toStdString();
    EXPECT_EQ(poste->boite().fenetre, console) << "no box left over the console";

    QFile ecrit(m_donnees + QStringLiteral("/accueil.txt"));
    ASSERT_TRUE(ecrit.open(QIODevice::ReadOnly)) << ecrit.fileName().toStdString();
    EXPECT_EQ(ecrit.readAll(), QByteArray("Boulangerie Martin;3\r\n"));
    EXPECT_TRUE(poste->texte(console, QStringLiteral("Grid1")).contains(QStringLiteral("ECRITURES")))
        << poste->texte(console, QStringLiteral("Grid1")).toStdString();
    ASSERT_TRUE(poste->clique(console, QStringLiteral("btnFermer")));
    ASSERT_TRUE(poste->attendsFermeture(console)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
