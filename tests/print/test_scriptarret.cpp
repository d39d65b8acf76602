// A script that runs without end: the stop the print dialog asks for, queued on the event loop,
// reaches it and ends it at its next statement.

#include "print/script.h"

#include "platform/vb/convention.h"
#include "print/etat.h"
#include "print/impression.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace print::script {
namespace {

    class ScriptArret : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            vb::reinitialiseConvention();
            m_ancien = installeEtat(&m_etat);
            InitScript();
        }
        void TearDown() override { installeEtat(m_ancien); }
        Etat m_etat;
        Etat* m_ancien = nullptr;
    };

    TEST_F(ScriptArret, InterrompreArreteUneBoucleSansFin)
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
