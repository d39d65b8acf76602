// The bounds of the edition script language: how deep blocks and parentheses nest, how much text
// its values hold, and the user's stop reaching a script that does not end.

#include "core/processus.h"
#include "print/script.h"

#include "platform/vb/convention.h"
#include "platform/vb/erreur.h"
#include "print/etat.h"
#include "print/impression.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace print::script {
namespace {


    // The error's description when the text is refused, else empty.
    QString refus(const QString& texte)
    {
        try {
            Compile(texte);
        } catch (const vb::Erreur& e) {
            return e.description();
        }
        return {};
    }

    QString blocsImbriques(int n)
    {
        QString texte;
        for (int i = 0; i < n; ++i) texte += QStringLiteral("Si x = %1 Alors\n").arg(i);
        texte += QStringLiteral("x = 1\n");
        for (int i = 0; i < n; ++i) texte += QStringLiteral("Fin Si\n");
        return texte;
    }

    QString parenthesesImbriquees(int n, const QString& ouvrante)
    {
        return QStringLiteral("x = ") + ouvrante.repeated(n) + u'1' + QString(n, u')') + u'\n';
    }

    TEST(ScriptLimites, SoixanteQuatreBlocsOuParenthesesSImbriquentPasUnDePlus)
    {
        EXPECT_EQ(refus(blocsImbriques(ProfondeurMax)), QString());
        EXPECT_EQ(refus(blocsImbriques(ProfondeurMax + 1)), QStringLiteral("Imbrication trop profonde"));
        for (const QString& ouvrante : { QStringLiteral("("), QStringLiteral("Abs("), QStringLiteral("-(") }) {
            SCOPED_TRACE(ouvrante.toStdString());
            EXPECT_EQ(refus(parenthesesImbriquees(ProfondeurMax, ouvrante)), QString());
            EXPECT_EQ(refus(parenthesesImbriquees(ProfondeurMax + 1, ouvrante)), QStringLiteral("Imbrication trop profonde"));
        }
        // Both at once: the deepest parentheses in the deepest block.
        QString texte = blocsImbriques(ProfondeurMax);
        texte.replace(QStringLiteral("x = 1\n"), parenthesesImbriquees(ProfondeurMax, QStringLiteral("1 + (")));
        EXPECT_EQ(refus(texte), QString());
        // Signs without end are bounded too.
        EXPECT_EQ(refus(QStringLiteral("x = ") + QStringLiteral("- ").repeated(4000) + u'1'), QStringLiteral("Imbrication trop profonde"));
    }

    // Scripts run on a process owner of their own, so a fresh print state.
    class ScriptEnCours : public ::testing::Test
    {
    protected:
        void SetUp() override { InitScript(); }
        core::Processus m_processus { core::Processus::Plateforme::Neuve };
        Etat& m_etat = etat();
    };

    // With small limits on the values' text: a value of 1 MB, 4 MB in all.
    class ScriptTexteBorne : public ScriptEnCours
    {
    protected:
        void SetUp() override
        {
            ScriptEnCours::SetUp();
            m_etat.Script.TexteMaxValeur = 1 << 20;
            m_etat.Script.TexteMaxTotal = 4 << 20;
        }
    };

    TEST_F(ScriptTexteBorne, LeTexteQuiDepasseSaLimiteEstRefuseAvecSaLigne)
    {
        struct Cas {
            const char* nom;
            const char* script;
            int ligne;
        };
        const Cas cas[] = {
            { "doublee sans fin", "s = \"ab\"\nTant Que Vrai\n  s = s & s\nFin Tant Que", 3 },
            { "doublee par plus", "s = \"ab\"\nTant Que Vrai\n  s = s + s\nFin Tant Que", 3 },
            { "remplacement geant", "x = 1\ny = Replace(Space(65536), \" \", Space(65536))", 2 },
            { "procedure qui double", "Appeler P(\"ab\")\nProcedure P(x)\n  Appeler P(x & x)\nFin Procedure", 3 },
            { "ajout en place", "s = Space(60000)\nTant Que Vrai\n  s = s & Space(60000)\nFin Tant Que", 3 },
            // Each value under its limit, the five of them past the limit of all.
            { "toutes les valeurs", "a = Replace(Space(1000), \" \", Space(1000))\nb = a & \"\"\nc = b & \"\"\nd = c & \"\"\ne = d & \"\"", 5 },
        };
        for (const Cas& c : cas) {
            SCOPED_TRACE(c.nom);
            InitScript();
            m_etat.Script.TexteMaxValeur = 1 << 20;
            m_etat.Script.TexteMaxTotal = 4 << 20;
            EvalueScript(QString::fromUtf8(c.script));
            EXPECT_EQ(m_etat.Script.ErreurNumero, 7);
            EXPECT_EQ(m_etat.Script.ErreurTexte, QStringLiteral("Mémoire insuffisante"));
            EXPECT_EQ(m_etat.Script.ErreurLigne, c.ligne);
        }
    }

    TEST_F(ScriptTexteBorne, LAjoutEnBoucleGardeLesReglesDuEtCommercial)
    {
        EvalueScript(QStringLiteral("s = \"\"\nn = 0\nTant Que n < 100000\n  s = s & \"0123456789\"\n  n = n + 1\nFin Tant Que\n"
                                    "t = \"a\"\nt = t & Null\nt = t & 12\nt = t & t\nu = Null\nu = u & Null\nv = 5\nv = v & 1"));
        ASSERT_EQ(m_etat.Script.ErreurNumero, 0) << m_etat.Script.ErreurTexte.toStdString();
        Valeur v;
        ASSERT_TRUE(ChercheVariable(QStringLiteral("s"), v));
        EXPECT_EQ(v.v.texteBrut().size(), 1000000);
        EXPECT_TRUE(v.v.texteBrut().endsWith(QStringLiteral("0123456789")));
        ASSERT_TRUE(ChercheVariable(QStringLiteral("t"), v));
        EXPECT_EQ(v.v.texteBrut(), QStringLiteral("a12a12"));
        ASSERT_TRUE(ChercheVariable(QStringLiteral("u"), v));
        EXPECT_TRUE(v.v.isNull());
        ASSERT_TRUE(ChercheVariable(QStringLiteral("v"), v));
        EXPECT_EQ(v.v.texteBrut(), QStringLiteral("51"));
        EXPECT_TRUE(v.v.isString());
    }

    // A script that runs without end: the stop the print dialog asks for, queued on the event
    // loop, reaches it and ends it at its next statement.
    // A long chain of operators is read without recursion but makes a tree as deep as it is long,
    // which the run then walked recursively until the stack gave out.
    TEST_F(ScriptEnCours, UneChaineDeMilliersDeTermesEstRefuseeAvecSaLigne)
    {
        const auto somme = [](int termes) -> QString { return QStringLiteral("1") + QStringLiteral("+1").repeated(termes - 1); };
        EvalueScript(QStringLiteral("y = 2\nx = %1\ny = 3").arg(somme(400)));
        ASSERT_EQ(m_etat.Script.ErreurNumero, 0) << m_etat.Script.ErreurTexte.toStdString();
        Valeur v;
        ASSERT_TRUE(ChercheVariable(QStringLiteral("x"), v));
        EXPECT_EQ(vb::CDbl(v.v), 400);

        const QString lignes[] = { somme(4000), QStringLiteral("1") + QStringLiteral("&1").repeated(2000),
            QStringLiteral("Abs(") + somme(4000) + u')' };
        for (const QString& ligne : lignes) {
            InitScript();
            EvalueScript(QStringLiteral("y = 2\nx = ") + ligne + QStringLiteral("\ny = 3"));
            EXPECT_NE(m_etat.Script.ErreurNumero, 0);
            EXPECT_EQ(m_etat.Script.ErreurTexte, QStringLiteral("Expression trop longue"));
            EXPECT_EQ(m_etat.Script.ErreurLigne, 2);
        }
    }

    TEST_F(ScriptEnCours, InterrompreArreteUneBoucleSansFin)
    {
        struct Cas {
            const char* nom;
            const char* script;
        };
        const Cas cas[] = {
            { "tant que", "n = 0\nTant Que Vrai\n  n = n + 1\nFin Tant Que\nfini = 1" },
            { "pour", "Pour i = 1 A 2\n  i = 1\nSuivant\nfini = 1" },
            { "tant que vide", "Tant Que Vrai\nFin Tant Que\nfini = 1" },
        };
        for (const Cas& c : cas) {
            SCOPED_TRACE(c.nom);
            InitScript();
            m_etat.InterruptionImpression = m_etat.ArretUtilisateur = false;
            // As the print dialog's "Interrompre" does: queued, run when the events get a turn.
            QMetaObject::invokeMethod(QCoreApplication::instance(), [] { ArreteImpression(); }, Qt::QueuedConnection);
            EvalueScript(QString::fromUtf8(c.script));
            EXPECT_EQ(m_etat.Script.ErreurNumero, 0);
            EXPECT_TRUE(m_etat.ArretUtilisateur);
            Valeur v;
            EXPECT_FALSE(ChercheVariable(QStringLiteral("fini"), v)) << "the script stops where it was";
        }
    }

} // namespace
} // namespace print::script
