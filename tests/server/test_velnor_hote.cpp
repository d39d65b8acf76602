// The trigger scripts' host as a class of the automation server Velnor, loaded by its ProgID in
// this process as a client loads it: members by name, by-reference arguments given back, the
// scripts' own objects refused.

#include "platform/automation/automation.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/win/machine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/processus.h"

namespace {

using automation::Objet;
using vb::Variant;

// SetUp prepares a small installation in a temporary folder: the machine root is moved there
// first, then the library is linked and registered. TearDown gives the root back as empty.
class VelnorHote : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        QDir(tmp.path()).mkpath(QStringLiteral("machine"));
        QDir(tmp.path()).mkpath(QStringLiteral("programme"));
        win::definitRacineMachine(tmp.path() + QStringLiteral("/machine"));
        const QString bibliotheque = tmp.path() + QStringLiteral("/programme/libVelnor.so");
        // The link gives the built library a path under the temporary folder, and that path is the
        // one registered.
        ASSERT_TRUE(QFile::link(QStringLiteral(VZ_VELNOR), bibliotheque));
        ASSERT_TRUE(automation::EnregistreServeur(bibliotheque));
    }
    void TearDown() override { win::definitRacineMachine({}); }

    // Members are destroyed in reverse order, so the folder outlives processus.
    QTemporaryDir tmp;
    core::Processus processus { core::Processus::Plateforme::Neuve };
};

TEST_F(VelnorHote, LHoteDesScriptsRepondParNomDeMembre)
{
    Objet o = automation::CreateObject(QStringLiteral("VELNOR.DclClsScriptHost"));
    // One pass over "aaa" would leave "aa"; the expected "a" needs the replacement repeated on its
    // own result.
    QList<Variant> a { Variant("aaa"), Variant("aa"), Variant("a") };
    EXPECT_EQ(vb::CStr(o.appelle(QStringLiteral("replacetext"), a)), QStringLiteral("a"));
    // The third argument goes in as text and must come back in d as a Date; May has a 31st, so the
    // day fits the new month.
    QList<Variant> d { Variant("m"), Variant(5), Variant("31/01/2008") };
    o.appelle(QStringLiteral("SetDatePart"), d);
    EXPECT_EQ(d.at(2).kind(), vb::Kind::Date);
    EXPECT_EQ(vb::Month(d.at(2)), 5);
    QList<Variant> sql { Variant("DELETE FROM Ecritures") };
    // Gives 0 when the call raises nothing, so a member that wrongly succeeds fails the
    // comparison.
    const auto numero = [&](const QString& membre, QList<Variant>& args) {
        try {
            o.appelle(membre, args);
        } catch (const vb::Erreur& e) {
            return e.numero();
        }
        return 0;
    };
    // ExecSQL and Ctx fail with 5 and 13, not with 438, the number for a member the object does
    // not have.
    EXPECT_EQ(numero(QStringLiteral("ExecSQL"), sql), 5);
    QList<Variant> aucun;
    EXPECT_EQ(numero(QStringLiteral("Ctx"), aucun), 13);
    EXPECT_EQ(numero(QStringLiteral("Inconnu"), aucun), 438);
}

} // namespace
