// Whether a currency can be used at a date: the euro, the franc and the euro-zone currencies by
// their dates, other currencies by their rate in force; creating a currency or typing its rate in
// the currencies window, after which the check runs again.

#include "accounts/controledevise.h"
#include "company/preferences.h"
#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/ini.h"
#include "core/msgboite.h"
#include "core/modbase.h"
#include "core/processus.h"
#include "core/schema.h"
#include "platform/dao/dao.h"
#include "platform/vb/dates.h"
#include "platform/win/machine.h"
#include "tests/support/fichiers.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs accounts::InitIdSaisi on a company database built afresh in a temporary folder, and checks
// both its answer and the boxes it shows. SetUp points the shared program, company, preference and
// database state at that folder, and TearDown releases it again. Each test puts its rows with
// devise and cours, queues the answers on ecran before the call that will ask for them, then
// compares the boxes. A function given to installeOuvertureDevises stands for the currencies
// window. Dates are given as day, month, year.
vb::Variant le(int jour, int mois, int annee) { return vb::Variant(vb::DateSerial(annee, mois, jour)); }

class ControleDevise : public ::testing::Test
{
protected:
    // The order matters: the folders exist before paths are set on them, RepDossier is set before
    // FichierIniSte is built from it, and the preferences are reset before this test's own are
    // put.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        QDir(tmp.path()).mkpath(QStringLiteral("machine"));
        QDir(tmp.path()).mkpath(QStringLiteral("donnees/SOC1"));
        win::definitRacineMachine(tmp.path() + QStringLiteral("/machine"));
        const QString donnees = vztest::dossierWindows(tmp.path() + QStringLiteral("/donnees"));
        core::programme().RepDonnees = donnees;
        // The file name is joined with no separator, so donnees has to end with one.
        core::programme().FichierIni = donnees + QStringLiteral("VUREZO.ini");
        core::dossier().CodeDossier = QStringLiteral("SOC1");
        core::dossier().RepDossier = donnees + QStringLiteral("SOC1\\");
        core::dossier().FichierIniSte = core::dossier().RepDossier + QStringLiteral("Ste.ini");
        company::preferences().reinitialise();
        core::schema::Registre registre;
        core::schema::declareStructureCore(registre);
        const QString base = tmp.path() + QStringLiteral("/donnees/SOC1/Vurezo.mdb");
        // The registry must have received the core structure first, because the pointer to its
        // description of the company database is dereferenced here.
        core::schema::CreeBase(base, *registre.base(core::schema::BaseDossier));
        core::base().DbDossier = dao::DBEngine().OpenDatabase(base);
        // The cut-off of the franc entries, as most companies have it.
        core::EcritIni(QStringLiteral("Devise"), QStringLiteral("DateButoir"), QStringLiteral("31/12/98"));
        // Sets the age in days past which a rate is reported as old; the test on old rates relies
        // on this 30.
        company::PutPref(QStringLiteral("DEVISE1"), QStringLiteral("30"));
        company::PutPref(QStringLiteral("DATEAVT"), QString());
        ecran = std::make_unique<core::EcranScript>();
    }
    // Removes the window function first, since a test's lambda may hold references to its own
    // locals. The database is closed before the engine is reset, and the temporary folder goes
    // only later, with the fixture.
    void TearDown() override
    {
        accounts::installeOuvertureDevises({});
        ecran.reset();
        core::base().DbDossier.Close();
        core::reinitialiseBase();
        dao::DBEngine().reinitialise();
        company::preferences().reinitialise();
        win::definitRacineMachine({});
    }

    // Leaves DateIn unset when no entry date is given. The code also serves as the name.
    void devise(const QString& code, bool zoneEuro = false, const vb::Variant& entree = {})
    {
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(QStringLiteral("DeviseE"), dao::dbOpenTable);
        rs.AddNew();
        rs(QStringLiteral("Code")) = code;
        rs(QStringLiteral("Nom")) = code;
        rs(QStringLiteral("DeviseIn")) = zoneEuro;
        if (!entree.isEmpty()) rs(QStringLiteral("DateIn")) = entree;
        rs.Update();
        rs.Close();
    }
    // Adds one dated rate; a valeuro of 0 stands for a rate whose euro value was not typed.
    void cours(const QString& code, const vb::Variant& date, double valeur, double valeuro)
    {
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(QStringLiteral("DeviseL"), dao::dbOpenTable);
        rs.AddNew();
        rs(QStringLiteral("Code")) = code;
        rs(QStringLiteral("Date")) = date;
        rs(QStringLiteral("Valeur")) = valeur;
        rs(QStringLiteral("valeuro")) = valeuro;
        rs.Update();
        rs.Close();
    }
    // The boxes shown, each as the text the logic gave (compared through the box it makes).
    QStringList textes() const
    {
        QStringList t;
        for (const core::BoiteMessage& b : ecran->boites())
            t << b.texte;
        return t;
    }
    // Passes the expected messages through PrepareBoite with the title used by the check, so tests
    // can write them with their marks and still compare them with the text really shown.
    static QStringList boites(const QStringList& messages)
    {
        QStringList t;
        for (const QString& m : messages)
            t << core::PrepareBoite(m, QStringLiteral("Devises"), QString(), 0).texte;
        return t;
    }
    static QString boite(const QString& message) { return boites({ message }).at(0); }

    // Declared first, so destroyed last: the folder outlives the other members.
    QTemporaryDir tmp;
    std::unique_ptr<core::EcranScript> ecran;
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
};

TEST_F(ControleDevise, UnCodeVideEstRefuse)
{
    EXPECT_FALSE(accounts::InitIdSaisi(QString(), le(1, 1, 2008)));
    EXPECT_EQ(textes(), boites({ QStringLiteral("!#Vous devez saisir un code devise.") }));
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Devises"));
}

TEST_F(ControleDevise, LEuroAPartirDuLendemainDeLaDateButoirSansCours)
{
    // With the cut-off at 31/12/98, that very day is still refused and 01/01/1999 is the first
    // accepted. The test adds no row for E.
    EXPECT_FALSE(accounts::InitIdSaisi(QStringLiteral("E"), le(31, 12, 1998)));
    EXPECT_EQ(textes(), boites({ QStringLiteral("!#La loi autorise l'utilisation de l'Euro à partir du 01/01/99.@Vous ne pouvez pas "
                                     "créer de document en Euro avant cette date.") }));
    // The boxes pile up from call to call, so they are cleared before checking that the next call
    // shows none.
    ecran->vide();
    EXPECT_TRUE(accounts::InitIdSaisi(QStringLiteral("E"), le(1, 1, 1999)));
    EXPECT_TRUE(textes().isEmpty());
}

// The same date, 15/03/2002, passes or fails by the two last arguments alone: it is before
// 01/07/2002 but after 01/01/2002. The second call comes once the setting is written, which shows
// that it is not used without them.
TEST_F(ControleDevise, LeFrancDependDeLaDerniereDateDeLAppelant)
{
    // The entry window gives the franc period: the last date is the setting, written when missing.
    EXPECT_TRUE(accounts::InitIdSaisi(QStringLiteral("F"), le(15, 3, 2002), true, true));
    EXPECT_EQ(core::LitIni(QStringLiteral("DATE"), QStringLiteral("DATEBUTOIRFRANC")), QStringLiteral("01/07/2002"));
    EXPECT_TRUE(textes().isEmpty());
    // The model window leaves it out: 01/01/2002, and the notice.
    EXPECT_FALSE(accounts::InitIdSaisi(QStringLiteral("F"), le(15, 3, 2002)));
    ASSERT_EQ(textes().size(), 1);
    EXPECT_TRUE(textes().at(0).startsWith(boite(QStringLiteral("i#A compter du 01/01/2002, la création de pièces commerciales@en Francs"))));
    EXPECT_TRUE(textes().at(0).endsWith(QStringLiteral("(sauf Banque de France pendant 10 ans).")));
}

TEST_F(ControleDevise, LAvisAnticipeAccepteLeFrancQuandLaSocieteLADemande)
{
    // The notice date of 01/12/2001 is already past on 20/12/2001, so a box appears but the franc
    // is still accepted. With the preference blank, the same date gives no box.
    company::PutPref(QStringLiteral("DATEAVT"), QStringLiteral("01/12/2001"));
    EXPECT_TRUE(accounts::InitIdSaisi(QStringLiteral("F"), le(20, 12, 2001)));
    ASSERT_EQ(textes().size(), 1);
    EXPECT_TRUE(textes().at(0).startsWith(boite(QStringLiteral("i#La loi n'autorisera plus l'utilisation du franc"))));
    ecran->vide();
    company::PutPref(QStringLiteral("DATEAVT"), QString());
    EXPECT_TRUE(accounts::InitIdSaisi(QStringLiteral("F"), le(20, 12, 2001)));
    EXPECT_TRUE(textes().isEmpty());
}

TEST_F(ControleDevise, OutrePasseMonnaieAccepteLeFrancApresSaDerniereDate)
{
    // This setting lifts the limit altogether: 01/03/2008 is years after either last date, and not
    // even a notice is shown.
    core::EcritIniAux(QStringLiteral("OutrePasseMonnaie"), QStringLiteral("Valeur"), QStringLiteral("O"));
    EXPECT_TRUE(accounts::InitIdSaisi(QStringLiteral("F"), le(1, 3, 2008)));
    EXPECT_TRUE(textes().isEmpty());
}

TEST_F(ControleDevise, UneDeviseDeLaZoneEuroSuitLeFranc)
{
    // No rate is added for DEM, and it still passes in 2001: a euro-zone currency is judged by the
    // dates. After 01/01/2002 it gets the franc's notice, with the line break after "en Francs"
    // instead of before.
    devise(QStringLiteral("DEM"), true, le(1, 1, 1999));
    EXPECT_TRUE(accounts::InitIdSaisi(QStringLiteral("DEM"), le(10, 6, 2001)));
    EXPECT_TRUE(textes().isEmpty());
    EXPECT_FALSE(accounts::InitIdSaisi(QStringLiteral("DEM"), le(10, 6, 2002)));
    ASSERT_EQ(textes().size(), 1);
    EXPECT_TRUE(textes().at(0).startsWith(boite(QStringLiteral("i#A compter du 01/01/2002, la création de pièces commerciales en Francs@"))));
}

TEST_F(ControleDevise, UneDeviseInconnueSeCreeDansLaFenetreDesDevisesPuisPasse)
{
    ecran->reponds(QStringLiteral("Non"));
    EXPECT_FALSE(accounts::InitIdSaisi(QStringLiteral("USD"), le(10, 3, 2008)));
    EXPECT_EQ(textes(), boites({ QStringLiteral("?#La devise USD n'existe pas.@Voulez-vous la créer ?") }));

    ecran->vide();
    QList<vb::Variant> ouvertures;
    // Plays the user who creates the currency and its rate at the date received. Both rows are
    // needed: with the currency alone, the second run of the check would ask for a rate.
    accounts::installeOuvertureDevises([&](const vb::Variant& date) {
        ouvertures << date;
        devise(QStringLiteral("USD"));
        cours(QStringLiteral("USD"), date, 1.1, 1.45);
        return true;
    });
    ecran->reponds(QStringLiteral("Oui"));
    EXPECT_TRUE(accounts::InitIdSaisi(QStringLiteral("USD"), le(10, 3, 2008)));
    EXPECT_EQ(ouvertures.size(), 1);
    // Only the creation question was shown, so the second run found the currency and a rate of the
    // same day and had nothing to ask.
    EXPECT_EQ(textes().size(), 1);
}

TEST_F(ControleDevise, UneDeviseSansCoursOuSansValeurEuroDemandeSaSaisie)
{
    devise(QStringLiteral("USD"));
    ecran->reponds(QStringLiteral("Non"));
    EXPECT_FALSE(accounts::InitIdSaisi(QStringLiteral("USD"), le(10, 3, 2008)));
    EXPECT_EQ(textes(), boites({ QStringLiteral("?#La devise USD n'a pas de valeur.@Voulez-vous la saisir ?") }));
    ecran->vide();
    // The rate is nine days old, within the 30 allowed, so the question can only come from its
    // zero euro value.
    cours(QStringLiteral("USD"), le(1, 3, 2008), 1.1, 0);
    ecran->reponds(QStringLiteral("Non"));
    EXPECT_FALSE(accounts::InitIdSaisi(QStringLiteral("USD"), le(10, 3, 2008)));
    EXPECT_EQ(textes(), boites({ QStringLiteral("?#La devise USD n'a pas de valeur euro.@Voulez-vous la saisir ?") }));
}

TEST_F(ControleDevise, UnCoursTropAncienSeProposeALaMiseAJourEtNonLeGarde)
{
    devise(QStringLiteral("USD"));
    cours(QStringLiteral("USD"), le(1, 1, 2008), 1.1, 1.45);
    // A later rate than the date does not count.
    cours(QStringLiteral("USD"), le(1, 6, 2008), 1.2, 1.55);
    ecran->reponds(QStringLiteral("Non"));
    // From 01/01/2008 to 15/03/2008 is 74 days, over the 30 allowed, so an update is offered.
    // "Non" still returns true, unlike with a missing rate, because the old one remains usable. At
    // 20/01/2008 the rate is 19 days old and nothing is asked.
    EXPECT_TRUE(accounts::InitIdSaisi(QStringLiteral("USD"), le(15, 3, 2008)));
    EXPECT_EQ(textes(), boites({ QStringLiteral("?#Le dernier cours enregistré de la devise USD date@de plus de 30 jours : Cours 1,45  "
                                     "au  01/01/08@Voulez-vous modifier ce cours pour la nouvelle date du 15/03/08") }));
    ecran->vide();
    EXPECT_TRUE(accounts::InitIdSaisi(QStringLiteral("USD"), le(20, 1, 2008)));
    EXPECT_TRUE(textes().isEmpty());
}

TEST_F(ControleDevise, UneFenetreQuiNePeutSOuvrirRefuseSansBoucler)
{
    // False means the window did not open. The check must then stop: the currency would still be
    // missing, and running again would ask the same question.
    accounts::installeOuvertureDevises([](const vb::Variant&) { return false; });
    ecran->reponds(QStringLiteral("Oui"));
    EXPECT_FALSE(accounts::InitIdSaisi(QStringLiteral("USD"), le(10, 3, 2008)));
    EXPECT_EQ(textes().size(), 1);
}

} // namespace
