// A workstation archiving the fax journal killed at each step: the archive folder holds only
// whole archive files, every row sent is still in the journal or in one of them, and the next run
// archives what is left.

#include "core/modbase.h"
#include "fax/archive.h"
#include "fax/fax.h"
#include "platform/vb/dates.h"
#include "tests/fax/support_fax.h"
#include "tests/support/processus.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace fax::test {
namespace {

struct CasArret
{
    const char* etape;
    int archivees; // rows in a whole archive file after the kill
    int journal; // rows left in the journal
    friend void PrintTo(const CasArret& c, std::ostream* os) { *os << c.etape; }
};

class ArchiveTuee : public TelecopieTest, public ::testing::WithParamInterface<CasArret>
{
protected:
    // The titles of the journal's rows.
    QStringList journal()
    {
        QStringList t;
        dao::Recordset rs = etatFax().BaseFax.OpenRecordset(QStringLiteral("Select TitreFax from Journal"), dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            t << vb::CStr(rs(0).Value());
        rs.Close();
        return t;
    }
    // The titles of the rows of every archive file, each file read as a restore reads it. (Where
    // the file system has no unnamed files, a write killed midway may leave its temporary file,
    // whose name is not an archive's.)
    QStringList archivees()
    {
        QStringList t;
        const QDir dossier(DossierArchiveFax());
        for (const QString& nom : dossier.entryList({ QStringLiteral("*.Arc") }, QDir::Files | QDir::Hidden)) {
            QFile f(dossier.filePath(nom));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nom.toStdString();
            const LectureArchiveFax lu = LitArchiveFax(f.readAll());
            EXPECT_TRUE(lu.ok) << nom.toStdString() << ' ' << lu.erreur.toStdString();
            for (const QStringList& l : lu.lignes)
                t << l.value(ValeursParLigneArchive - 1);
        }
        return t;
    }
};

TEST_P(ArchiveTuee, ChaqueTelecopieResteAuJournalOuDansUneArchiveEntiere)
{
    const CasArret& cas = GetParam();
    QStringList envoyees;
    for (int i = 0; i < 5; ++i) {
        const QString titre = QStringLiteral("Relevé %1").arg(i);
        envoyees << titre;
        etatFax().BaseFax.Execute(QStringLiteral("Insert into Journal (NumFax, DateHeureEnv, NomTiers, TitreFax, Resultat) "
                                                 "values ('01', #01/%1/2026 10:00:00#, 'Dupont SA', '%2', 'OK')")
                .arg(i + 2)
                .arg(titre));
    }
    etatFax().BaseFax.Execute(QStringLiteral("Insert into Journal (NumFax, NomTiers, TitreFax, Resultat) "
                                             "values ('01', 'Dupont SA', 'Pas envoyé', 'OK')"));
    core::FermeBase(etatFax().BaseFax);
    {
        vztest::ProcessusAide poste(QStringLiteral("vz_fax_aide"),
            { temp.path(), temp.filePath(QStringLiteral("donnees")), QStringLiteral("POSTE-A"), QStringLiteral("archive"),
                QString::fromLatin1(cas.etape) });
        ASSERT_TRUE(poste.attend(QStringLiteral("dedans"))) << poste.erreurs().toStdString();
        poste.tue();
    }
    InitFax();
    ASSERT_FALSE(etatFax().BaseFax.isNothing());
    QStringList apres = journal();
    const QStringList archive = archivees();
    EXPECT_EQ(archive.size(), cas.archivees) << archive.join(u'|').toStdString();
    EXPECT_EQ(apres.size(), cas.journal) << apres.join(u'|').toStdString();
    for (const QString& t : std::as_const(envoyees))
        EXPECT_TRUE(apres.contains(t) || archive.contains(t)) << t.toStdString();
    EXPECT_TRUE(apres.contains(QStringLiteral("Pas envoyé")));

    // The next run archives what the journal still holds, in a file of its own.
    const ResultatArchiveFax r = ArchiveJournalFax(0);
    EXPECT_TRUE(r.ok) << r.erreur.toStdString();
    EXPECT_EQ(journal(), QStringList { QStringLiteral("Pas envoyé") });
    const QStringList toutes = archivees();
    for (const QString& t : std::as_const(envoyees))
        EXPECT_TRUE(toutes.contains(t)) << t.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Etapes, ArchiveTuee,
    ::testing::Values(CasArret { "lu", 0, 6 }, CasArret { "ecrit", 0, 6 }, CasArret { "nomme", 5, 6 },
        CasArret { "supprime", 5, 6 }, CasArret { "valide", 5, 1 }),
    [](const ::testing::TestParamInfo<CasArret>& i) { return std::string(i.param.etape); });

} // namespace
} // namespace fax::test
