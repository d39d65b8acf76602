// Two workstations queue into one Fax.MDB at once: every row is kept, each under the identifier
// of the computer that captured it, and every picture has a name of its own.

#include "core/etat.h"
#include "fax/fax.h"
#include "platform/vb/variant.h"
#include "print/fax.h"
#include "tests/print/impression_support.h"
#include "tests/support/processus.h"

#include <QDir>
#include <QMap>
#include <QSet>

namespace fax::test {
namespace {

class DeuxPostes : public print::test::ImpressionTest
{
};

// Real concurrency needs separate processes, so two helper programs write while this one only
// prepares the database and counts the result.
TEST_F(DeuxPostes, DeuxPostesMettentEnFileEnMemeTempsSansPerdreDeLigne)
{
    constexpr int kParPoste = 25;
    // Creates the complete database before the helpers start, so that they compete over adding
    // rows and not over creating tables. It is then closed, leaving the file to them.
    InitFax();
    core::FermeBase(etatFax().BaseFax);
    const QString donnees = temp.filePath(QStringLiteral("donnees"));
    std::vector<std::unique_ptr<vztest::ProcessusAide>> postes;
    for (const char* poste : { "POSTE-A", "POSTE-B" }) {
        // Each helper has a root folder of its own but is given the same data folder, which is
        // where they meet.
        const QString racine = temp.filePath(QString::fromLatin1(poste));
        QDir().mkpath(racine);
        postes.push_back(std::make_unique<vztest::ProcessusAide>(QStringLiteral("vz_fax_aide"),
            QStringList { racine, donnees, QString::fromLatin1(poste), QString::number(kParPoste) }));
        ASSERT_TRUE(postes.back()->attend(QStringLiteral("pret"))) << postes.back()->erreurs().toStdString();
    }
    // Sent only after both have answered "pret", so that neither finishes its rows while the other
    // is still starting.
    for (auto& p : postes)
        p->ecrit(QStringLiteral("go"));
    for (auto& p : postes) {
        EXPECT_EQ(p->lit(120000), QStringLiteral("fini %1 0").arg(kParPoste)) << p->erreurs().toStdString();
        p->fermeEntree();
        EXPECT_EQ(p->attendFin(), 0);
    }
    dao::Database db = print::OuvreBaseFax();
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Concepteur, FichierPCX FROM ListeFax"));
    QMap<QString, int> parPoste;
    QSet<QString> images;
    for (; !rs.Eof(); rs.MoveNext()) {
        ++parPoste[vb::CStr(rs(QStringLiteral("Concepteur")).Value())];
        images.insert(vb::CStr(rs(QStringLiteral("FichierPCX")).Value()));
    }
    rs.Close();
    db.Close();
    EXPECT_EQ(parPoste.value(QStringLiteral("POSTE-A")), kParPoste);
    EXPECT_EQ(parPoste.value(QStringLiteral("POSTE-B")), kParPoste);
    // Exactly two identifiers: a row with an empty or mixed-up one would add a third entry.
    EXPECT_EQ(parPoste.size(), 2);
    // The set drops duplicates, so 50 names from 2 x 25 rows means no picture name was used twice.
    EXPECT_EQ(images.size(), 2 * kParPoste);
}

} // namespace
} // namespace fax::test
