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
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Utilitaires"), QStringLiteral("Console déclencheurs") }))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(console)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(console), QStringLiteral("Console des déclencheurs"));

    ASSERT_TRUE(poste->clique(console, QStringLiteral("btnFichier")));
    ASSERT_TRUE(poste->commande(QStringLiteral("attendsboitefichier"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(fichier));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attendsTexte(console, QStringLiteral("saisDclId"), QStringLiteral("JOURNEE"))) << poste->etat().toStdString();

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

} // namespace parcours
