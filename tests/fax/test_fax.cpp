// The fax module: the settings of QOR.ini, Fax.MDB created, reopened and completed, the global
// state and its sleep, the recipient of the next fax, the fax printer around a job, the next free
// code and the empty-table test.

#include "company/poste.h"
#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "core/processus.h"
#include "fax/capture.h"
#include "fax/fax.h"
#include "platform/vb/dates.h"
#include "platform/vb/horloge.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "platform/win/profil.h"
#include "print/defauts.h"
#include "print/etat.h"
#include "print/fax.h"
#include "print/impression.h"
#include "print/services.h"
#include "session/commandes.h"
#include "session/listes.h"
#include "session/sortieedition.h"
#include "tests/print/impression_support.h"
#include "tests/support/fichiers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace fax::test {
namespace {

// The print engine's fixture: a machine root, a data folder and the engine's state of its own.
class FaxTest : public print::test::ImpressionTest
{
protected:
    // The value goes to the ini file only: etatFax() keeps its old settings until LitReglagesFax
    // or InitFax reads them again. The value is taken as UTF-8, the key as Latin-1.
    void regle(const char* cle, const char* valeur)
    {
        EcritParamFax(SectionFax, QString::fromLatin1(cle), QString::fromUtf8(valeur));
    }
    // The relative name is appended with no separator, so RepDonnees has to end with one; an empty
    // name gives the data folder itself.
    QString donnees(const QString& relatif) const { return win::cheminLinux(core::programme().RepDonnees + relatif); }
    // Looks up six fixed names and returns those found, in the order of the list below and not
    // that of the database, so results compare directly with a literal list. A seventh table would
    // not show.
    QStringList tables(dao::Database& db)
    {
        QStringList t;
        const dao::TableDefs defs = db.tableDefs();
        for (const char* nom : { "Annuaire", "Archive", "Erreur", "Journal", "ListeFax", "ResultatMailing" })
            if (defs.contains(QString::fromLatin1(nom))) t << QString::fromLatin1(nom);
        return t;
    }
    // Opens and closes a recordset of its own, so a recordset the test wants to read with is
    // opened separately. The fax number is the same for each row; only the code, and the name if
    // given, tell rows apart.
    void ajouteAnnuaire(dao::Database& db, const QString& code, const QString& nom = QStringLiteral("Dupont"))
    {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("Annuaire"), dao::dbOpenTable);
        rs.AddNew();
        rs(QStringLiteral("Code")) = vb::Variant(code);
        rs(QStringLiteral("Nom")) = vb::Variant(nom);
        rs(QStringLiteral("NumFax")) = vb::Variant(QStringLiteral("0102030405"));
        rs.Update();
        rs.Close();
    }

};

// ---------------------------------------------------------------- settings

struct CasMode
{
    // Becomes the suffix of the test's name, so it must be unique within the suite and hold only
    // letters, digits or underscores, as GoogleTest requires.
    const char* nom;
    const char* faxmode; // nullptr: no key
    int mode;
};

class ModeFax : public FaxTest, public ::testing::WithParamInterface<CasMode>
{
};

// With a null faxmode the key is never written, which keeps "no key" apart from "key present but
// empty"; both must end in mode 2.
TEST_P(ModeFax, LeModeSuitLaCleFaxmode)
{
    if (GetParam().faxmode) regle("FAXMODE", GetParam().faxmode);
    LitReglagesFax();
    EXPECT_EQ(etatFax().ModeFax, GetParam().mode);
}

// Only 0, 1 and 2 are kept as modes. Numbers outside that range (3, 9, -1) and text that is no
// number fall to 0, whereas a missing or empty value gives 2.
INSTANTIATE_TEST_SUITE_P(Reglages, ModeFax,
    ::testing::Values(CasMode { "absente", nullptr, 2 }, CasMode { "vide", "", 2 }, CasMode { "zero", "0", 0 },
        CasMode { "un", "1", 1 }, CasMode { "deux", "2", 2 }, CasMode { "trois", "3", 0 }, CasMode { "neuf", "9", 0 },
        CasMode { "negatif", "-1", 0 }, CasMode { "lettres", "abc", 0 }),
    [](const auto& i) { return std::string(i.param.nom); });

// The first three settings are kept as the text written, so "0," retains its comma. The number of
// attempts is read through TentativesEffectives, which raises anything below one to 1.
TEST_F(FaxTest, LesReglagesSontLusDansQorIniEtLesTentativesValentAuMoinsUne)
{
    regle("PORT", "3");
    regle("ENTETE", "O");
    regle("PREFIXE", "0,");
    LitReglagesFax();
    EXPECT_EQ(etatFax().PortFax, QStringLiteral("3"));
    EXPECT_EQ(etatFax().EnteteFax, QStringLiteral("O"));
    EXPECT_EQ(etatFax().PrefixeFax, QStringLiteral("0,"));
    EXPECT_EQ(TentativesEffectives(), 1) << "TENTATIVE missing";
    // Empty, "0" and "x" each give one attempt, and "3" gives three. Each turn overwrites the key
    // and must read the settings again, or the check would see the previous value.
    for (const auto& [valeur, tentatives] : { std::pair { "", 1 }, { "0", 1 }, { "3", 3 }, { "x", 1 } }) {
        regle("TENTATIVE", valeur);
        LitReglagesFax();
        EXPECT_EQ(TentativesEffectives(), tentatives) << valeur;
    }
    // The file really used carries the further extension ".TXT".
    EXPECT_TRUE(QFile::exists(win::cheminLinux(win::GetSystemDirectory() + QStringLiteral("\\QOR.ini.TXT"))));
}

// ---------------------------------------------------------------- the database

TEST_F(FaxTest, UnDossierSansBaseRecoitLesSixTablesVides)
{
    InitFax();
    // Fatal on purpose: the lines after it use the database and could not run on a null one.
    ASSERT_FALSE(etatFax().BaseFax.isNothing());
    EXPECT_EQ(tables(etatFax().BaseFax),
        QStringList({ "Annuaire", "Archive", "Erreur", "Journal", "ListeFax", "ResultatMailing" }));
    dao::Recordset rs = etatFax().BaseFax.OpenRecordset(QStringLiteral("ListeFax"), dao::dbOpenTable);
    EXPECT_TRUE(TableVide(rs));
    rs.Close();
    EXPECT_TRUE(ecran.boites().isEmpty());
    // Nothing is left aside.
    EXPECT_EQ(QDir(donnees(QString())).entryList({ QStringLiteral("*.TMP") }, QDir::Files), QStringList());
}

// The lookup of Fax.MDB must ignore case even where the file system does not; otherwise a second,
// empty database would be created beside the user's file.
TEST_F(FaxTest, UneBaseExistanteEstOuverteTelleQuelleMemeEnMinuscules)
{
    {
        // The block closes the database before the file is renamed, so that InitFax opens it by
        // itself under the new name.
        dao::Database db = print::OuvreBaseFax();
        ajouteAnnuaire(db, QStringLiteral("CLI001"));
        db.Close();
    }
    const QString dossier = temp.filePath(QStringLiteral("donnees"));
    ASSERT_TRUE(QFile::rename(dossier + QStringLiteral("/Fax.MDB"), dossier + QStringLiteral("/fax.mdb")));
    InitFax();
    ASSERT_FALSE(etatFax().BaseFax.isNothing());
    dao::Recordset rs = etatFax().BaseFax.OpenRecordset(QStringLiteral("Annuaire"), dao::dbOpenTable);
    EXPECT_FALSE(TableVide(rs)) << "the row of the file found as fax.mdb";
    rs.Close();
    // Matching case in both listings proves two things: the file kept its lower-case name, and no
    // Fax.MDB appeared next to it.
    EXPECT_EQ(QDir(donnees(QString())).entryList({ QStringLiteral("*.mdb") }, QDir::Files | QDir::CaseSensitive),
        QStringList({ "fax.mdb" }));
    EXPECT_EQ(QDir(donnees(QString())).entryList({ QStringLiteral("*.MDB") }, QDir::Files | QDir::CaseSensitive),
        QStringList());
}

// Completing a database must add what is lacking and leave existing rows alone. The starting point
// is a file with the queue table only, holding one fax.
TEST_F(FaxTest, UneBaseNeTenantQueLaFileRecoitLesCinqAutresTables)
{
    {
        core::schema::Registre complet;
        print::declareStructureFax(complet);
        core::schema::Base file;
        file.fichier = print::BaseFaxNom;
        // ListeFax is copied from the full declared structure rather than written out here, so the
        // partial file has the same definition of that table as a complete one.
        file.tables = { *complet.table(print::BaseFaxNom, QStringLiteral("ListeFax")) };
        core::schema::CreeBase(core::programme().RepDonnees + print::BaseFaxNom, file);
        dao::Database db = core::OuvreBase(core::programme().RepDonnees + print::BaseFaxNom);
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("ListeFax"), dao::dbOpenTable);
        rs.AddNew();
        rs(QStringLiteral("NumFax")) = vb::Variant(QStringLiteral("0102"));
        rs.Update();
        rs.Close();
        db.Close();
    }
    InitFax();
    ASSERT_FALSE(etatFax().BaseFax.isNothing());
    EXPECT_EQ(tables(etatFax().BaseFax),
        QStringList({ "Annuaire", "Archive", "Erreur", "Journal", "ListeFax", "ResultatMailing" }));
    dao::Recordset rs = etatFax().BaseFax.OpenRecordset(QStringLiteral("ListeFax"), dao::dbOpenTable);
    EXPECT_FALSE(TableVide(rs)) << "the queued fax is kept";
    rs.Close();
}

// The copy names NumFax alone, so IdFax in the journal has to come from the journal's own counter
// and not from the queue.
TEST_F(FaxTest, DeuxLignesCopieesDeLaFileAuJournalPrennentLesNumerosDuJournal)
{
    InitFax();
    dao::Database& db = etatFax().BaseFax;
    dao::Recordset file = db.OpenRecordset(QStringLiteral("ListeFax"), dao::dbOpenTable);
    // The five rows are numbered 1 to 5 by the queue, with NumFax "0" to "4". The condition IdFax
    // >= 4 therefore picks two rows, those with NumFax "3" and "4".
    for (int i = 0; i < 5; ++i) {
        file.AddNew();
        file(QStringLiteral("NumFax")) = vb::Variant(QString::number(i));
        file.Update();
    }
    file.Close();
    db.Execute(QStringLiteral("INSERT INTO Journal (NumFax) SELECT NumFax FROM ListeFax WHERE IdFax >= 4"));
    dao::Recordset journal = db.OpenRecordset(QStringLiteral("SELECT IdFax, NumFax FROM Journal ORDER BY IdFax"));
    QList<int> ids;
    while (!journal.Eof()) {
        ids << vb::CLng(journal(QStringLiteral("IdFax")).Value());
        journal.MoveNext();
    }
    journal.Close();
    // Queue rows 4 and 5 become journal rows 1 and 2; carrying the identifiers over would give 4
    // and 5.
    EXPECT_EQ(ids, QList<int>({ 1, 2 }));
}

// ---------------------------------------------------------------- the state

TEST_F(FaxTest, LeModeUnRendLaTelecopieDisponibleEtLeModeDeuxNon)
{
    regle("FAXMODE", "1");
    InitFax();
    EXPECT_TRUE(etatFax().FaxDisponible);
    EXPECT_TRUE(session::etatSortiesEdition().FaxActif);
    // Checked before the two lines that read through the pointer.
    ASSERT_TRUE(etatFax().ObjetFax);
    EXPECT_EQ(etatFax().ObjetFax->repDonnees, core::programme().RepDonnees);
    EXPECT_EQ(etatFax().ObjetFax->fichierIni, core::programme().FichierIni + QStringLiteral(".TXT"));
    EXPECT_TRUE(QFileInfo(donnees(QStringLiteral("FIC"))).isDir());

    // An empty value leads to mode 2. The object made in mode 1 must be gone afterwards, and the
    // flag shared with the session's print outputs must drop together with FaxDisponible.
    regle("FAXMODE", "");
    InitFax();
    EXPECT_EQ(etatFax().ModeFax, 2);
    EXPECT_FALSE(etatFax().FaxDisponible) << "no Windows fax service here";
    EXPECT_FALSE(session::etatSortiesEdition().FaxActif);
    EXPECT_FALSE(etatFax().ObjetFax);
}

TEST_F(FaxTest, LesCommandesEndormentEtReveillentLeModule)
{
    regle("FAXMODE", "1");
    // Connects the fax module to the session's commands, through which the test puts it to sleep
    // and wakes it below.
    installeFax();
    InitFax();
    // Taken after InitFax so that calls made during startup do not count; sleeping and waking must
    // then add two between them.
    const int appels = etatFax().ObjetFax->appels;
    session::servicesCommandes().MiseEnVeilleFax();
    // Sleep has to release the database, and waking has to open it again without another InitFax
    // from the caller.
    EXPECT_TRUE(etatFax().BaseFax.isNothing());
    session::servicesCommandes().ReveilFax();
    EXPECT_FALSE(etatFax().BaseFax.isNothing());
    EXPECT_EQ(etatFax().ObjetFax->appels, appels + 2);
}

TEST_F(FaxTest, LIdentifiantDuPosteAccompagneLesTelecopies)
{
    company::EcritIdentifiant(QStringLiteral("POSTE-A"));
    // Read before installeFax to show that the print engine has no identifier of its own: it is
    // installeFax that supplies the one saved for the workstation.
    EXPECT_TRUE(print::etat().services().IdentifiantOrdinateur().isEmpty());
    installeFax();
    EXPECT_EQ(print::etat().services().IdentifiantOrdinateur(), QStringLiteral("POSTE-A"));
}

// ---------------------------------------------------------------- the next fax

struct CasNumero
{
    const char* nom;
    const char* numero;
    const char* attendu;
};

class NumeroFax : public FaxTest, public ::testing::WithParamInterface<CasNumero>
{
};

// Date, time and third-party code are left out here. The code defaults to empty, while the name
// and title must pass through unchanged whatever the number looks like.
TEST_P(NumeroFax, LeNumeroNeGardeQueSesChiffres)
{
    FixeParamFax(QString::fromUtf8(GetParam().numero), {}, {}, QStringLiteral("Dupont"), QStringLiteral("Balance"));
    EXPECT_EQ(etatFax().Param.NumFax, QString::fromLatin1(GetParam().attendu));
    EXPECT_EQ(etatFax().Param.NomTiers, QStringLiteral("Dupont"));
    EXPECT_EQ(etatFax().Param.TitreFax, QStringLiteral("Balance"));
    EXPECT_TRUE(etatFax().Param.IdTiers.isEmpty());
}

// Filtering is purely by character: "+33 (0)1 23" becomes "330123", so the plus sign is dropped
// without replacement and the bracketed zero stays. A number without digits ends up empty and
// raises no failure here.
INSTANTIATE_TEST_SUITE_P(Parametres, NumeroFax,
    ::testing::Values(CasNumero { "separateurs", "01 23.45-67..89", "0123456789" },
        CasNumero { "lettres", "FAX-MAISON", "" }, CasNumero { "blancs", "   ", "" },
        CasNumero { "plus", "+33 (0)1 23", "330123" }),
    [](const auto& i) { return std::string(i.param.nom); });

// The planned moment as the capture queues it (print/fax.h's rule on the text FixeParamFax made).
struct CasEnvoi
{
    const char* nom;
    const char* date;
    const char* heure;
    bool maintenant; // queued with the moment of capture
    // Ignored when maintenant is true. Otherwise a signed fraction of a day, since VB dates count
    // days: 7.5 / 24 is seven and a half hours later.
    double attendu; // else: days after the capture
};

class EnvoiFax : public FaxTest, public ::testing::WithParamInterface<CasEnvoi>
{
};

// Follows the moment from the text typed by the user, through FixeParamFax and FileFax, to the
// DateHeureEnv column of the queued row.
TEST_P(EnvoiFax, LeMomentDEnvoiQueueEstCeluiAttendu)
{
    // 12 March 2026 at 10:30, since 10.5 / 24 of a day is ten and a half hours.
    const vb::DateVB capture(vb::DateSerial(2026, 3, 12).serie + 10.5 / 24);
    // The clock stays frozen until the fax is queued, so the choice between planned moment and
    // capture moment does not depend on when the test runs.
    vb::Horloge::fixe(capture);
    FixeParamFax(QStringLiteral("0102"), QString::fromLatin1(GetParam().date), QString::fromLatin1(GetParam().heure),
        QString(), QStringLiteral("Grand livre"), QStringLiteral("CLI001"));
    EXPECT_EQ(etatFax().Param.IdTiers, QStringLiteral("CLI001"));
    print::ParametresFax p;
    p.numero = etatFax().Param.NumFax;
    p.envoi = etatFax().Param.DateHeureEnv;
    print::FileFax file(p);
    // A small blank page is enough, as only the queued row is examined and not the picture.
    print::ImageMono page = print::ImageMono::blanche(16, 8);
    file.ajoutePage(page);
    ASSERT_TRUE(file.termine());
    vb::Horloge::libere();
    dao::Database db = print::OuvreBaseFax();
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM ListeFax"));
    ASSERT_FALSE(rs.Eof());
    const double envoi = vb::CDbl(rs(QStringLiteral("DateHeureEnv")).Value());
    rs.Close();
    db.Close();
    const double attendu = GetParam().maintenant ? capture.serie : capture.serie + GetParam().attendu;
    // One second of tolerance (1 / 86400 of a day), because moments held as fractions of a day do
    // not compare exactly.
    EXPECT_NEAR(envoi, attendu, 1.0 / 86400);
}

// Counted from 10:30 on 12 March: 18:00 is +7.5 hours and 08:00 is -2.5 hours, kept although past
// because the date is today. Yesterday's date is replaced by the capture moment, as is a time
// without a date. "13/03/26" without a time means midnight, 1 - 10.5 / 24 = 0.5625 day later.
INSTANTIATE_TEST_SUITE_P(Parametres, EnvoiFax,
    ::testing::Values(CasEnvoi { "hier", "11/03/2026", "", true, 0 }, CasEnvoi { "heureSansDate", "", "18:00", true, 0 },
        CasEnvoi { "plusTardAujourdhui", "12/03/2026", "18:00", false, 7.5 / 24 },
        CasEnvoi { "plusTotAujourdhui", "12/03/2026", "08:00", false, -2.5 / 24 },
        CasEnvoi { "anneeSurDeuxChiffres", "13/03/26", "", false, 1 - 10.5 / 24 }, CasEnvoi { "rien", "", "", true, 0 }),
    [](const auto& i) { return std::string(i.param.nom); });

// ---------------------------------------------------------------- the fax printer

TEST_F(FaxTest, LeModeUnMetLImprimanteFaxPuisRendCelleDuTravail)
{
    regle("FAXMODE", "1");
    regle("PORT", "3");
    LitReglagesFax();
    ASSERT_TRUE(PrepareImprimanteFax());
    EXPECT_EQ(print::etat().Courante.Nom, QStringLiteral("Fax"));
    EXPECT_EQ(print::etat().Courante.Port, QStringLiteral("3"));
    QString marges;
    // Preparing the printer also writes its margins entry to the Windows profile. The call returns
    // the length copied, hence left(n) to compare only that part.
    const int n = win::GetProfileString(QStringLiteral("Fax,"), QStringLiteral("Marges QOR"), QString(), marges, 80);
    EXPECT_EQ(marges.left(n), QStringLiteral("2"));
    FinFax();
    EXPECT_EQ(print::etat().Courante.Nom, QStringLiteral("Bureau"));
    EXPECT_EQ(print::etat().Courante.Port, QStringLiteral("Bureau:"));
}

TEST_F(FaxTest, LesAutresModesVidentLImprimanteQueFinFaxLaisse)
{
    // Both modes empty the current printer, but only mode 2 reports success; a caller has to go by
    // the returned value, not by the empty name.
    for (const auto& [mode, resultat] : { std::pair { "2", true }, { "0", false } }) {
        regle("FAXMODE", mode);
        LitReglagesFax();
        // Set again on each turn, because the previous turn left the printer empty and the check
        // would then pass without PrepareImprimanteFax doing anything.
        print::etat().Courante = { QStringLiteral("Bureau"), QStringLiteral("Laser"), QStringLiteral("Bureau:") };
        EXPECT_EQ(PrepareImprimanteFax(), resultat) << mode;
        EXPECT_TRUE(print::etat().Courante.Nom.isEmpty()) << mode;
        // FinFax restores a printer in mode 1 only; here it must leave the empty name as it is.
        FinFax();
        EXPECT_TRUE(print::etat().Courante.Nom.isEmpty()) << "FinFax in mode " << mode << " leaves it";
    }
}

// With mode 0 the refusal has to come before any output: one message, no page sent to the printer
// and no row in the queue.
TEST_F(FaxTest, UnTravailDeTelecopieSansModeEstRefuseSansRienMettreEnFile)
{
    regle("FAXMODE", "0");
    installeFax();
    InitFax();
    print::TravailImpression t = travail(QStringLiteral("T"));
    EXPECT_FALSE(print::moteurImpression().ImprimeEdition(t));
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_TRUE(ecran.boites().at(0).texte.contains(QStringLiteral("Aucun mode de télécopie")));
    EXPECT_EQ(fabrique.journal.nombre(QStringLiteral("page")), 0) << "nothing printed";
    dao::Recordset rs = etatFax().BaseFax.OpenRecordset(QStringLiteral("ListeFax"), dao::dbOpenTable);
    EXPECT_TRUE(TableVide(rs));
    rs.Close();
}

TEST_F(FaxTest, UnFichierTemporaireDeTelecopieEstCreeVideDansSonDossier)
{
    // The folder is passed with its trailing separator. The result is optional, so it is tested
    // before being dereferenced.
    const std::optional<QString> nom = FichierTemporaireFax(core::programme().RepDonnees + QStringLiteral("FIC\\"));
    ASSERT_TRUE(nom);
    EXPECT_TRUE(QFileInfo(win::cheminLinux(*nom)).fileName().startsWith(QLatin1String("fax")));
    EXPECT_EQ(QFileInfo(win::cheminLinux(*nom)).size(), 0);
    // Without an argument the function picks a folder itself and must still deliver a file.
    EXPECT_TRUE(FichierTemporaireFax());
}

// ---------------------------------------------------------------- the shared services

TEST_F(FaxTest, TableVideNeParleQuAvecUnTitre)
{
    InitFax();
    dao::Recordset rs = etatFax().BaseFax.OpenRecordset(QStringLiteral("Annuaire"), dao::dbOpenTable);
    EXPECT_TRUE(TableVide(rs));
    EXPECT_TRUE(ecran.boites().isEmpty());
    EXPECT_TRUE(TableVide(rs, QStringLiteral("Annuaire")));
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_EQ(ecran.boites().at(0).texte, QStringLiteral("La table est vide.\nAucun traitement n'est possible"));
    EXPECT_EQ(ecran.boites().at(0).titre, QStringLiteral("Annuaire"));
    rs.Close();
    ajouteAnnuaire(etatFax().BaseFax, QStringLiteral("A"));
    ajouteAnnuaire(etatFax().BaseFax, QStringLiteral("B"));
    rs = etatFax().BaseFax.OpenRecordset(QStringLiteral("Annuaire"), dao::dbOpenTable);
    // The index fixes the order as A then B, so MoveFirst and MoveNext land on B. TableVide may
    // move about to find its answer, but must return to this row.
    rs.setIndex(QStringLiteral("Code"));
    rs.MoveFirst();
    rs.MoveNext();
    EXPECT_FALSE(TableVide(rs, QStringLiteral("Annuaire")));
    EXPECT_EQ(vb::CStr(rs(QStringLiteral("Code")).Value()), QStringLiteral("B")) << "back on its row";
    rs.Close();
}

struct CasCode
{
    const char* nom;
    // Must not be null in a case that expects a message, since the expected text quotes it.
    const char* code; // nullptr: the last row's
    const char* attendu;
    bool message;
};

class PremierCode : public FaxTest, public ::testing::WithParamInterface<CasCode>
{
};

// The table holds the single code CLI009. Leaving out the starting code makes
// PremierCodeDisponible begin from the last row in index order, which is why the index is set
// first.
TEST_P(PremierCode, LeCodeSuivantGardeSaLargeur)
{
    InitFax();
    ajouteAnnuaire(etatFax().BaseFax, QStringLiteral("CLI009"));
    dao::Recordset rs = etatFax().BaseFax.OpenRecordset(QStringLiteral("Annuaire"), dao::dbOpenTable);
    rs.setIndex(QStringLiteral("Code"));
    const vb::Variant v = GetParam().code
        ? PremierCodeDisponible(rs, QStringLiteral("Code"), 8, vb::Variant(QString::fromLatin1(GetParam().code)))
        : PremierCodeDisponible(rs, QStringLiteral("Code"), 8);
    rs.Close();
    EXPECT_EQ(vb::CStr(v), QString::fromLatin1(GetParam().attendu));
    // Fatal on a wrong count, since the message is then read at position 0.
    ASSERT_EQ(ecran.boites().size(), GetParam().message ? 1 : 0);
    if (GetParam().message) {
        EXPECT_EQ(ecran.boites().at(0).texte,
            QStringLiteral("Impossible de déterminer le premier\ncode qui suit '") + QString::fromLatin1(GetParam().code)
                + QStringLiteral("'."));
        EXPECT_EQ(ecran.boites().at(0).titre, QStringLiteral("Premier code disponible"));
    }
}

// Only the digits at the end are counted up, within their width: X0099 carries over to X0100. A
// code not ending in a digit (ZZ, A1B) yields an empty result silently. A99 would need a third
// digit, so it yields an empty result with a message.
INSTANTIATE_TEST_SUITE_P(Codes, PremierCode,
    ::testing::Values(CasCode { "derniereLigne", nullptr, "CLI010", false },
        CasCode { "donne", "CLI009", "CLI010", false }, CasCode { "retenue", "X0099", "X0100", false },
        CasCode { "sansChiffre", "ZZ", "", false }, CasCode { "lettreFinale", "A1B", "", false },
        CasCode { "debordement", "A99", "", true }),
    [](const auto& i) { return std::string(i.param.nom); });

TEST_F(FaxTest, PremierCodeSurUneTableVideOuUnChampNumerique)
{
    InitFax();
    dao::Recordset annuaire = etatFax().BaseFax.OpenRecordset(QStringLiteral("Annuaire"), dao::dbOpenTable);
    // With no row to start from, a text field gets number one padded with zeros to the requested
    // length of 8.
    EXPECT_EQ(vb::CStr(PremierCodeDisponible(annuaire, QStringLiteral("Code"), 8)), QStringLiteral("00000001"));
    annuaire.Close();
    dao::Recordset journal = etatFax().BaseFax.OpenRecordset(QStringLiteral("Journal"), dao::dbOpenTable);
    // A numeric field starts at plain 1, without padding. With a length of 2 it can go up to 99: 5
    // is followed by 6, but 99 has no successor and the result reads as 0.
    EXPECT_EQ(vb::CLng(PremierCodeDisponible(journal, QStringLiteral("Page"), 2)), 1);
    journal.AddNew();
    journal(QStringLiteral("Page")) = vb::Variant(5);
    journal.Update();
    EXPECT_EQ(vb::CLng(PremierCodeDisponible(journal, QStringLiteral("Page"), 2)), 6);
    EXPECT_EQ(vb::CLng(PremierCodeDisponible(journal, QStringLiteral("Page"), 2, vb::Variant(99))), 0);
    journal.Close();
}

} // namespace
} // namespace fax::test

namespace fax::test {
namespace {

    // The list window as OuvreListeFax hands it the descriptor.
    class ListesEnregistrees : public session::ServicesListes
    {
    public:
        // Records its arguments instead of opening a window. The error is thrown first, so a
        // failed opening leaves recue and proprietaire as they were.
        bool ChargeListe(session::DefListe& def, const QString& proprietaire) override
        {
            if (echec) throw vb::Erreur(echec, QStringLiteral("Liste impossible"));
            recue = def;
            // The parameter hides the member of the same name, hence this->.
            this->proprietaire = proprietaire;
            return true;
        }
        session::DefListe recue;
        QString proprietaire;
        // Zero means success; any other value is thrown as the VB error number.
        int echec = 0;
    };

    // An error opening the list is reported, and a fatal one unloads the owner window.
    TEST_F(FaxTest, UneErreurFataleALOuvertureDeLaListeDechargeLaFenetreProprietaire)
    {
        ListesEnregistrees listes;
        listes.echec = 31999;
        // The services are installed by pointer to a local object, so they must be taken out again
        // before the test ends, or the session would keep a dangling pointer.
        session::installeServicesListes(&listes);
        // The error must not leave OuvreListeFax: it becomes a false result, one message carrying
        // the error's text, and the unloading of the window named as owner.
        EXPECT_FALSE(OuvreListeFax(QStringLiteral("ANNUAIRE"), QStringLiteral("frmAnnuaire"),
            QStringLiteral("Standard"), QString()));
        session::installeServicesListes(nullptr);
        ASSERT_EQ(ecran.boites().size(), 1);
        EXPECT_TRUE(ecran.boites().at(0).texte.contains(QStringLiteral("Liste impossible")))
            << ecran.boites().at(0).texte.toStdString();
        EXPECT_EQ(ecran.fenetresDechargees(), QStringList { QStringLiteral("frmAnnuaire") });
    }

    // Checks the descriptor built for the view name ANNUAIRE: the caller gives only the view,
    // owner, style and filter, while database, table, query and buttons are filled in by
    // OuvreListeFax.
    TEST_F(FaxTest, LaListeDeLAnnuaireVisLaBaseDesTelecopies)
    {
        ListesEnregistrees listes;
        session::installeServicesListes(&listes);
        EXPECT_TRUE(OuvreListeFax(QStringLiteral("ANNUAIRE"), QStringLiteral("frmAnnuaire"), QStringLiteral("Standard"),
            QStringLiteral("Code <> ''")));
        session::installeServicesListes(nullptr);
        EXPECT_EQ(listes.proprietaire, QStringLiteral("frmAnnuaire"));
        EXPECT_EQ(listes.recue.TypeVue, QStringLiteral("ANNUAIRE"));
        EXPECT_EQ(listes.recue.NomDb, core::programme().RepDonnees + QStringLiteral("Fax.MDB"));
        EXPECT_EQ(listes.recue.Table, QStringLiteral("Annuaire"));
        EXPECT_EQ(listes.recue.SqlDefaut, QStringLiteral("Select Annuaire.* from Annuaire order by Code"));
        EXPECT_EQ(listes.recue.Boutons, QStringLiteral("0,&Fermer,Ech,27;1,&Créer,Ins,45;2,&Modifier,Ent,13;3,&Suppr.,Sup,46"));
        // The filter travels in its own field and is not merged into SqlDefaut, which stays the
        // plain ordered query.
        EXPECT_EQ(listes.recue.Filtre, QStringLiteral("Code <> ''"));
    }

} // namespace
} // namespace fax::test
