// The archiving step of the monthly closing: the months that may be archived (every journal must
// have closed them, from the start of the open fiscal years), the company name and location of the
// archives, and the hand-over to the legal archiving engine.

#include "closing/archivage.h"
#include "closing/archivagelegal.h"
#include "closing/rapportcloture.h"
#include "core/etat.h"
#include "tests/closing/societe_cloture.h"

#include "platform/win/supports.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class Archivage : public SocieteCloture
{
protected:
    void SetUp() override
    {
        SocieteCloture::SetUp();
        closing::CreeTablesArchive();
    }
    void TearDown() override
    {
        closing::installeArchivageLegal(nullptr);
        SocieteCloture::TearDown();
    }
    void clos(const QString& journal, int annee, int mois)
    {
        execute(QStringLiteral("UPDATE Journaux SET DernMoisClot = #%1/%2/%3# WHERE Code = '%4'")
                    .arg(mois)
                    .arg(vb::Day(vb::Variant(vb::DateAdd(QStringLiteral("d"), -1, vb::Variant(vb::DateSerial(annee, mois + 1, 1))))))
                    .arg(annee)
                    .arg(journal));
    }
    void archivee(const QString& dossier, const QString& cle)
    {
        execute(QStringLiteral("INSERT INTO SysArchiveL (Dossier, Session, Type, Realise) VALUES ('%1', '%2', 'M', True)").arg(dossier, cle));
    }
    static QStringList cles(const QList<closing::PeriodeArchive>& periodes)
    {
        QStringList l;
        for (const closing::PeriodeArchive& p : periodes) l << p.Cle;
        return l;
    }
};

TEST_F(Archivage, UnJournalJamaisClosEmpecheToutArchivage)
{
    clos(QStringLiteral("AC"), 2008, 3);
    clos(QStringLiteral("BQ"), 2008, 3);
    EXPECT_TRUE(closing::DefPeriodeArchive(QStringLiteral("DOSS01")).isEmpty());
    const closing::PreparationArchivage p = closing::InitArchivage();
    EXPECT_TRUE(p.cle.isEmpty());
    EXPECT_TRUE(p.libelles.isEmpty());
}

TEST_F(Archivage, LesMoisVontDuDernierClosParTousAuDebutDesExercices)
{
    // Closed through March and May: May and April are not offered.
    clos(QStringLiteral("AC"), 2008, 3);
    clos(QStringLiteral("BQ"), 2008, 5);
    clos(QStringLiteral("VT"), 2008, 5);
    const QList<closing::PeriodeArchive> p = closing::DefPeriodeArchive(QStringLiteral("DOSS01"));
    ASSERT_EQ(p.size(), 15) << "March 2008 back to January 2007";
    EXPECT_EQ(p.first().Cle, QStringLiteral("M200803"));
    EXPECT_EQ(p.last().Cle, QStringLiteral("M200701"));
    EXPECT_EQ(p.first().Debut, vb::DateSerial(2008, 3, 1));
    EXPECT_EQ(p.first().Fin, vb::DateSerial(2008, 3, 31));
    EXPECT_EQ(p.at(1).Fin, vb::DateSerial(2008, 2, 29));
    EXPECT_EQ(p.first().TypePeriode, QStringLiteral("M"));
    EXPECT_TRUE(p.first().Libelle.endsWith(QStringLiteral("2008 (Mensuel)"))) << p.first().Libelle.toStdString();

    // The oldest month is the one proposed; the labels run oldest first.
    const closing::PreparationArchivage prep = closing::InitArchivage();
    EXPECT_EQ(prep.cle, QStringLiteral("M200701"));
    EXPECT_EQ(prep.libelles.first(), p.last().Libelle);
    EXPECT_EQ(prep.libelles.last(), p.first().Libelle);
    ASSERT_NE(prep.periode(p.first().Libelle.toLower()), nullptr);
    EXPECT_EQ(prep.periode(p.first().Libelle.toLower())->Cle, QStringLiteral("M200803"));
}

TEST_F(Archivage, AvecLaSecondeAnneeSeuleOuverteSesMoisSeulsSontProposes)
{
    // Closed through March 2008; the open period starts at the first year open in DefSte.
    for (const char* j : { "AC", "BQ", "VT" })
        clos(QString::fromLatin1(j), 2008, 3);
    const struct
    {
        const char* defSte;
        const char* premier; // the oldest month offered
        int mois;
    } cas[] = {
        { "ExerEnCours = 1, DatDebN = #1/1/2007#, DatFinN = #12/31/2007#, [DatDebN+1] = #1/1/2008#, "
          "[DatFinN+1] = #12/31/2008#",
            "M200801", 3 },
        { "ExerEnCours = 1, DatDebN = #1/1/2007#, DatFinN = #12/31/2007#, [DatDebN+1] = Null, [DatFinN+1] = "
          "Null",
            "M200801", 3 },
        { "ExerEnCours = 2, DatDebN = #1/1/2007#, DatFinN = #12/31/2007#, [DatDebN+1] = #1/1/2008#, "
          "[DatFinN+1] = #12/31/2008#",
            "M200701", 15 },
        { "ExerEnCours = 0, DatDebN = #7/1/2007#, DatFinN = #6/30/2008#, [DatDebN+1] = Null, [DatFinN+1] = "
          "Null",
            "M200707", 9 },
    };
    for (const auto& c : cas) {
        execute(QStringLiteral("UPDATE DefSte SET %1").arg(QString::fromLatin1(c.defSte)));
        const QList<closing::PeriodeArchive> p = closing::DefPeriodeArchive(QStringLiteral("DOSS01"));
        ASSERT_EQ(p.size(), c.mois) << c.defSte;
        EXPECT_EQ(p.first().Cle, QStringLiteral("M200803"));
        EXPECT_EQ(p.last().Cle, QString::fromLatin1(c.premier)) << c.defSte;
    }
}

TEST_F(Archivage, LExercicePrecedentEstCeluiQuiFinitAvantLExerciceNParSesDates)
{
    execute(QStringLiteral("DELETE FROM Exercices"));
    const auto annee = [&](int debut, bool n, bool n1) {
        execute(QStringLiteral("INSERT INTO Exercices (DateDeb, DateFin, ExerciceN, ExerciceN1) VALUES "
                               "(#1/1/%1#, #12/31/%1#, %2, %3)")
                    .arg(debut)
                    .arg(n ? QStringLiteral("True") : QStringLiteral("False"),
                        n1 ? QStringLiteral("True") : QStringLiteral("False")));
    };
    EXPECT_FALSE(closing::ExercicePrecedent()) << "no year marked N";
    // Years 2026 and 2027, then the dates moved back a year: 2026 became N+1, 2027 kept its row
    // (numbered before 2025's) and 2025 is N. No year ends before 2025.
    annee(2026, false, true);
    annee(2027, false, false);
    annee(2025, true, false);
    EXPECT_FALSE(closing::ExercicePrecedent()) << closing::ExercicePrecedent()->Libelle.toStdString();
    // A year before 2025, recorded last: it is the one offered.
    annee(2023, false, false);
    annee(2024, false, false);
    const std::optional<closing::PeriodeArchive> p = closing::ExercicePrecedent();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Cle, QStringLiteral("E202412"));
    EXPECT_EQ(p->Libelle, QStringLiteral("01-2024 à 12-2024 (Exercice)"));
}

TEST_F(Archivage, UnMoisDejaArchivePourCeDossierNEstPlusPropose)
{
    for (const char* j : { "AC", "BQ", "VT" }) clos(QString::fromLatin1(j), 2007, 2);
    archivee(QStringLiteral("DOSS01"), QStringLiteral("M200701"));
    archivee(QStringLiteral("AUTRE"), QStringLiteral("M200702"));
    EXPECT_EQ(cles(closing::DefPeriodeArchive(QStringLiteral("DOSS01"))), QStringList { QStringLiteral("M200702") });
    archivee(QStringLiteral("DOSS01"), QStringLiteral("M200702"));
    EXPECT_TRUE(closing::InitArchivage().cle.isEmpty()) << "every month offered is archived";
}

TEST_F(Archivage, LeDossierEtLEmplacementDesArchives)
{
    // None recorded: DOSS01, on the unit proposed by default. The data folder is on Z:, the
    // Linux root, where the archives would land in /<parent>/ARCHIVES: the drive is not proposed.
    closing::PreparationArchivage p = closing::InitArchivage();
    EXPECT_EQ(p.dossier, QStringLiteral("DOSS01"));
    EXPECT_EQ(p.chemin, closing::UniteArchiveParDefaut());
    EXPECT_NE(p.chemin, QStringLiteral("Z:"));
    EXPECT_EQ(p.chemins.last(), closing::AutreChemin);
    EXPECT_FALSE(p.chemins.contains(QStringLiteral("Z:")));

    // Recorded: the company's own name and location.
    execute(QStringLiteral("INSERT INTO SysArchiveE (Chemin, Dossier) VALUES ('  D:\\Archives  ', 'BOULANG')"));
    p = closing::InitArchivage();
    EXPECT_EQ(p.dossier, QStringLiteral("BOULANG"));
    EXPECT_EQ(p.chemin, QStringLiteral("D:\\Archives"));
    EXPECT_TRUE(closing::EstDossierArchive(QStringLiteral("boulang")));
    EXPECT_FALSE(closing::EstDossierArchive(QStringLiteral("DOSS01")));
    EXPECT_EQ(closing::RepertoireArchive(QStringLiteral("D:"), QStringLiteral("BOULANG"), QStringLiteral("M200803")),
        QStringLiteral("D:\\ARCHIVES\\BOULANG\\M200803"));
}

// The user's home folder for one test.
class MaisonTemporaire
{
public:
    explicit MaisonTemporaire(const QString& maison)
        : m_home(qgetenv("HOME"))
        , m_config(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", maison.toLocal8Bit());
        qunsetenv("XDG_CONFIG_HOME");
    }
    ~MaisonTemporaire()
    {
        qputenv("HOME", m_home);
        if (!m_config.isEmpty()) qputenv("XDG_CONFIG_HOME", m_config);
    }

private:
    QByteArray m_home, m_config;
};

// Where the archives go while none is recorded: "Archives Vurezo" of the user's documents, else
// the data folder's drive when archives can live there, else C:; the candidates leave out the
// Linux root and the machine root's drives, which the user never sees.
TEST_F(Archivage, LUniteProposeeEstUnDossierQueLUtilisateurVoit)
{
    QDir(tmp.path()).mkpath(QStringLiteral("maison/Documents"));
    QDir(tmp.path()).mkpath(QStringLiteral("d/DONNEES"));
    QDir(tmp.path()).mkpath(QStringLiteral("e"));
    win::definitRacinesSupports({ tmp.path() + QStringLiteral("/aucun-support") });
    ecrit(racine() + QStringLiteral("/lecteurs.ini"),
        ("[D]\nDossier=" + tmp.path() + "/d\nType=Fixe\n[E]\nDossier=" + tmp.path() + "/e\nType=Reseau\n").toUtf8());
    QString documents = vztest::dossierWindows(tmp.path() + QStringLiteral("/maison/Documents"));
    documents.chop(1); // a unit without its final "\"
    const QString archives = documents + QStringLiteral("\\Archives Vurezo");
    const struct
    {
        const char* donnees;
        const char* maison; // under the test's folder; "/": the root itself
        QString unite;
        QString liste;
    } cas[] = {
        { "", "maison", archives, QStringLiteral("D:;E:;") + archives + QStringLiteral(";Autre chemin...") },
        { "D:\\DONNEES\\", "maison", archives,
            QStringLiteral("D:;E:;") + archives + QStringLiteral(";Autre chemin...") },
        { "\\\\SERVEUR\\Partage\\DONNEES\\", "maison", QStringLiteral("\\\\SERVEUR"),
            QStringLiteral("\\\\SERVEUR;D:;E:;") + archives + QStringLiteral(";Autre chemin...") },
        { "", "/", QStringLiteral("C:"), QStringLiteral("D:;E:;C:;Autre chemin...") },
    };
    const QString donnees = core::programme().RepDonnees;
    for (const auto& c : cas) {
        const QString maison = QString::fromLatin1(c.maison);
        MaisonTemporaire m(maison == QLatin1String("/") ? maison : tmp.path() + u'/' + maison);
        core::programme().RepDonnees = *c.donnees ? QString::fromLatin1(c.donnees) : donnees;
        const closing::PreparationArchivage p = closing::InitArchivage();
        EXPECT_EQ(p.chemin, c.unite) << c.donnees << " " << c.maison;
        EXPECT_EQ(p.chemins.join(u';'), c.liste) << c.donnees << " " << c.maison;
    }
    core::programme().RepDonnees = donnees;
    {
        // The current unit is listed once, whatever its letter case.
        MaisonTemporaire m(QStringLiteral("/"));
        EXPECT_EQ(
            closing::ListeCheminsArchive(QStringLiteral("d:")), QStringLiteral("D:;E:;Autre chemin..."));
    }
    // Proposing the folder makes nothing; going on with it makes it, and only it.
    MaisonTemporaire m(tmp.path() + QStringLiteral("/maison"));
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + QStringLiteral("/maison/Documents/Archives Vurezo")));
    EXPECT_TRUE(closing::RefusUnite(QStringLiteral("D:")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + QStringLiteral("/maison/Documents/Archives Vurezo")));
    EXPECT_TRUE(closing::RefusUnite(archives).isEmpty());
    EXPECT_TRUE(QFileInfo(tmp.path() + QStringLiteral("/maison/Documents/Archives Vurezo")).isDir());
    win::definitRacinesSupports({});
}

// The removable media mounted for the user (a folder the platform reports as one) are offered by
// their folders, after the drives.
TEST_F(Archivage, LesSupportsAmoviblesMontesSontProposes)
{
    QDir(tmp.path()).mkpath(QStringLiteral("media/CLE_USB"));
    QDir(tmp.path()).mkpath(QStringLiteral("media/CARTE SD"));
    ecrit(tmp.path() + QStringLiteral("/media/lisezmoi.txt"), "pas un support");
    win::definitRacinesSupports({ tmp.path() + QStringLiteral("/media") });
    MaisonTemporaire m(QStringLiteral("/"));
    const QString media = vztest::dossierWindows(tmp.path() + QStringLiteral("/media"));
    const QStringList liste = closing::ListeCheminsArchive(QString()).split(u';');
    EXPECT_EQ(liste,
        (QStringList {
            media + QStringLiteral("CARTE SD"), media + QStringLiteral("CLE_USB"), closing::AutreChemin }));
    win::definitRacinesSupports({});
}

// Without an accounting link (today 20/03/2008): the months of this year before today, newest
// first, then last calendar year; the realised ones left out.
TEST_F(Archivage, SansLienLesMoisDeLAnneeEtLAnneePrecedente)
{
    EXPECT_EQ(cles(closing::PeriodesSansLien(QStringLiteral("DOSS01"))),
        (QStringList { QStringLiteral("M200802"), QStringLiteral("M200801"), QStringLiteral("A200712") }));
    const closing::PeriodeArchive annee = closing::PeriodeAnnee(2007);
    EXPECT_EQ(annee.Libelle, QStringLiteral("2007 (Annuel)"));
    EXPECT_EQ(annee.Debut, vb::DateSerial(2007, 1, 1));
    EXPECT_EQ(annee.Fin, vb::DateSerial(2007, 12, 31));
    EXPECT_EQ(annee.TypePeriode, QStringLiteral("A"));
    archivee(QStringLiteral("DOSS01"), QStringLiteral("A200712"));
    EXPECT_EQ(cles(closing::PeriodesSansLien(QStringLiteral("DOSS01"))),
        (QStringList { QStringLiteral("M200802"), QStringLiteral("M200801") }));
}

TEST_F(Archivage, LesTablesDArchivesSontCreeesUneFois)
{
    // Made again on a company that has them: nothing changes, nothing fails.
    execute(QStringLiteral("INSERT INTO SysArchiveE (Chemin, Dossier) VALUES ('D:', 'X')"));
    closing::CreeTablesArchive();
    EXPECT_EQ(closing::NomDossierArchive(), QStringLiteral("X"));
}

// The legal archiving engine as a test installs it: it records what it was asked.
class ArchivageEnregistre : public closing::ArchivageLegal
{
public:
    bool reussit = true;
    QList<closing::DemandeArchive> demandes;
    bool CreeArchivePeriode(const closing::DemandeArchive& d, closing::HoteProgression& hote) override
    {
        demandes << d;
        hote.SetProgress(1, QStringLiteral("Archivage"));
        hote.FinProgress();
        return reussit;
    }
};

TEST_F(Archivage, SansMoteurDArchivageLOptionNEstPasDisponible)
{
    for (const char* j : { "AC", "BQ", "VT" }) clos(QString::fromLatin1(j), 2007, 1);
    const closing::PreparationArchivage p = closing::InitArchivage();
    closing::HoteProgression hote;
    EXPECT_FALSE(closing::TraiterArchivage(p, p.libelles.first(), p.chemin, hote, QStringLiteral("Titre")));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).texte, QStringLiteral("Cette option n'est pas encore disponible."));
}

TEST_F(Archivage, LeMoteurInstalleRecoitLaPeriodeChoisie)
{
    for (const char* j : { "AC", "BQ", "VT" }) clos(QString::fromLatin1(j), 2007, 2);
    ArchivageEnregistre moteur;
    closing::installeArchivageLegal(&moteur);
    const closing::PreparationArchivage p = closing::InitArchivage();
    closing::HoteProgression hote;
    ASSERT_TRUE(closing::TraiterArchivage(p, p.libelles.last(), QStringLiteral(" E: "), hote, QStringLiteral("Titre")));
    ASSERT_EQ(moteur.demandes.size(), 1);
    const closing::DemandeArchive& d = moteur.demandes.first();
    EXPECT_EQ(d.cle, QStringLiteral("M200702"));
    EXPECT_EQ(d.chemin, QStringLiteral("E:"));
    EXPECT_EQ(d.dossier, QStringLiteral("DOSS01"));
    EXPECT_EQ(d.type, QStringLiteral("M"));
    EXPECT_EQ(d.debut, vb::DateSerial(2007, 2, 1));
    EXPECT_EQ(d.fin, vb::DateSerial(2007, 2, 28));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).texte, QStringLiteral("L'archivage des données s'est terminé avec succès."));
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Titre"));

    // A failure of the engine (it says why) is no success; an unknown label archives nothing.
    moteur.reussit = false;
    EXPECT_FALSE(closing::TraiterArchivage(p, p.libelles.last(), p.chemin, hote, QStringLiteral("Titre")));
    EXPECT_FALSE(closing::TraiterArchivage(p, QStringLiteral("déc. 1999 (Mensuel)"), p.chemin, hote, QStringLiteral("Titre")));
    EXPECT_EQ(moteur.demandes.size(), 2);
    EXPECT_EQ(ecran->boites().size(), 1);
}

TEST_F(Archivage, LExerciceNSArchiveUneFoisSousLaCleEDeSaFin)
{
    execute(QStringLiteral("UPDATE DefSte SET DatDebN = #1/1/2008#, DatFinN = #12/31/2008#"));
    const closing::PreparationArchivage p = closing::InitArchivageExercice();
    ASSERT_EQ(p.periodes.size(), 1);
    EXPECT_EQ(p.cle, QStringLiteral("E200812"));
    EXPECT_EQ(p.libelles, QStringList { QStringLiteral("01-2008 à 12-2008 (Exercice)") });
    EXPECT_EQ(p.periodes.first().TypePeriode, QStringLiteral("E"));
    EXPECT_EQ(p.periodes.first().Debut, vb::DateSerial(2008, 1, 1));
    EXPECT_EQ(p.periodes.first().Fin, vb::DateSerial(2008, 12, 31));
    // The label is found whatever its letter case.
    ASSERT_NE(p.periode(QStringLiteral("01-2008 À 12-2008 (EXERCICE)")), nullptr);

    // Archived for this company name: nothing is left to archive.
    archivee(QStringLiteral("DOSS01"), QStringLiteral("E200812"));
    const closing::PreparationArchivage apres = closing::InitArchivageExercice();
    EXPECT_TRUE(apres.cle.isEmpty());
    EXPECT_TRUE(apres.libelles.isEmpty());
}

// The rubric hooks of the closing report: a converted amount goes to the company's other currency.
struct CasConversion
{
    const char* nom;
    const char* monnaie;
    vb::Variant valeur;
    vb::Variant attendu;
};

class ConversionRubrique : public SocieteCloture, public ::testing::WithParamInterface<CasConversion>
{
};

TEST_P(ConversionRubrique, VersLAutreMonnaieDuDossier)
{
    core::dossier().MonnaieDossier = QString::fromLatin1(GetParam().monnaie);
    const vb::Variant v = closing::MontantConverti(GetParam().valeur);
    if (GetParam().attendu.isEmpty()) {
        EXPECT_TRUE(v.isEmpty());
    } else {
        EXPECT_NEAR(vb::CDbl(v), vb::CDbl(GetParam().attendu), 0.001);
    }
}

INSTANTIATE_TEST_SUITE_P(Cas, ConversionRubrique,
    ::testing::Values(CasConversion { "EurosEnFrancs", "E", vb::Variant(100.0), vb::Variant(655.96) },
        CasConversion { "FrancsEnEuros", "F", vb::Variant(655.957), vb::Variant(100.0) },
        CasConversion { "UnTexteResteTel", "E", vb::Variant(QStringLiteral("VT")), vb::Variant() },
        CasConversion { "RienResteRien", "E", vb::Variant(), vb::Variant() }),
    [](const ::testing::TestParamInfo<CasConversion>& i) { return std::string(i.param.nom); });

} // namespace
