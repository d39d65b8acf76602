// The journals of a new company: a data folder as the installation makes it, a company created
// from its masters and its general information loaded keeps the standard journals (purchases,
// sales, bank, cash, miscellaneous and opening entries), names "OD" its journal of
// miscellaneous operations and makes no other.

#include "tests/session/societe_complete.h"

#include "installation/installation.h"
#include "session/rensgen.h"
#include "session/societe.h"
#include "shell/dossiers.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class NouvelleSociete : public SocieteComplete
{
protected:
    void SetUp() override
    {
        SocieteComplete::SetUp();
        // The data folder's masters as the installation makes them, not the fixture's.
        QFile::remove(donnees() + QStringLiteral("/Vurezo.mdb"));
        ASSERT_TRUE(programme.isValid());
        installation::InstalleDonnees(donnees(), programme.path());
        core::base().DbDossier.Close();
        core::base().DbDossier = dao::Database();
        core::dossier().CodeDossier.clear();
        session::etatSociete() = {};
    }
    QTemporaryDir programme;
};

struct JournalAttendu
{
    const char* code;
    const char* nom;
    const char* type;
    const char* contrepartie;
};

} // namespace

TEST_F(NouvelleSociete, TientLesSixJournauxStandardEtNommeODSonJournalDOperationsDiverses)
{
    ASSERT_TRUE(shell::DossierCreer(QStringLiteral("NOUVEAU")));
    core::base().DbDossier = dao::DBEngine().OpenDatabase(donnees() + QStringLiteral("/NOUVEAU/Vurezo.mdb"));
    session::ChargeDefSte();

    const QList<JournalAttendu> attendus {
        { "AC", "Achats", "A", "" },
        { "AN", "A nouveaux", "D", "" },
        { "BQ", "Banque", "T", "512000000" },
        { "CA", "Caisse", "T", "530000000" },
        { "OD", "Opérations diverses", "D", "" },
        { "VT", "Ventes", "V", "" },
    };
    QStringList lus;
    dao::Recordset rs = db().OpenRecordset(
        QStringLiteral("SELECT Code, Nom, Type, cmptsold FROM Journaux ORDER BY Code"), dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
        lus << QStringList { vb::CStr(rs(0).Value()), vb::CStr(rs(1).Value()), vb::CStr(rs(2).Value()),
            vb::CStr(rs(3).Value()) }
                   .join(u'|');
    rs.Close();
    QStringList voulus;
    for (const JournalAttendu& j : attendus)
        voulus << QStringList { QString::fromLatin1(j.code), QString::fromUtf8(j.nom),
            QString::fromLatin1(j.type), QString::fromLatin1(j.contrepartie) }
                      .join(u'|');
    EXPECT_EQ(lus, voulus);
    EXPECT_FALSE(lus.join(u'\n').contains(QStringLiteral("90|")));
    // What the content leaves unsaid keeps the declared defaults: no total is Null.
    EXPECT_EQ(
        vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM Journaux WHERE TotDebN = 0 AND TotCredN1 = 0 "
                                       "AND NumPiece = '' AND NumAuto = 'A'"))),
        attendus.size());

    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT JournalOD FROM DefSte"))), QStringLiteral("OD"));
    EXPECT_EQ(session::etatSociete().JournalOD, QStringLiteral("OD"));
    // Loaded again (the next opening), the company still holds six.
    session::ChargeDefSte();
    EXPECT_EQ(nombreLignes(QStringLiteral("Journaux")), attendus.size());
}
