#include "fixture.h"

#include "company/poste.h"
#include "dialogs/frmwait.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"

#include <QElapsedTimer>
#include <QTimer>

using namespace company;
using dialogs::FrmWait;

namespace {

class ReservationsTest : public CompanyTest
{
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        ASSERT_TRUE(registre().InitTache());
        // A second program on the same data folder (the automation server in this process).
        ASSERT_TRUE(autre.InitTache());
        ASSERT_EQ(autre.LettrePoste(), QStringLiteral("B"));
    }
    void TearDown() override
    {
        autre.reinitialise();
        CompanyTest::TearDown();
    }
    // Runs the action once the wait window has shown, after `ms` milliseconds.
    void pendantAttente(int ms, std::function<void(FrmWait&)> action)
    {
        QTimer::singleShot(ms, [this, action] {
            auto* w = dynamic_cast<FrmWait*>(pilote->fenetre(QStringLiteral("FrmWait")));
            ASSERT_NE(w, nullptr);
            action(*w);
        });
    }

    RegistreTaches autre;
};

} // namespace

TEST_F(ReservationsTest, UnEnregistrementReserveDeuxFoisParLeMemePoste)
{
    EXPECT_EQ(VerrouEnregistrement(14, QStringLiteral("401000")), QString());
    const QString refus = VerrouEnregistrement(14, QStringLiteral("401000"));
    EXPECT_TRUE(refus.startsWith(QStringLiteral("!#")));
    EXPECT_TRUE(refus.contains(QStringLiteral("14")));
    EXPECT_TRUE(refus.endsWith(QStringLiteral(" sur votre poste."))) << refus.toStdString();
    EXPECT_EQ(nombre(QStringLiteral("14=401000")), 1);
    // The options of a call are cleared after it.
    EXPECT_TRUE(registre().TacheIgnoree.isEmpty());
}

TEST_F(ReservationsTest, UneOptionLieeEntreAccoladeBloqueToutEnregistrementDeCetteOption)
{
    ecrit(donnees() + QStringLiteral("/LOGUTIL.DAT"), QByteArray(20, ' ') + "COMPTA2             ");
    EXPECT_TRUE(autre.ReserveTache(QStringLiteral("83=ANA1"), QString()).isEmpty());
    const QString refus = VerrouEnregistrement(14, QStringLiteral("401000"), { QStringLiteral("{83") });
    EXPECT_TRUE(refus.contains(QStringLiteral("@par le poste 'COMPTA2'"))) << refus.toStdString();
    EXPECT_EQ(nombre(QStringLiteral("14=401000")), 0);
    // Without "{" only the same record under the related option counts.
    EXPECT_EQ(VerrouEnregistrement(14, QStringLiteral("401000"), { QStringLiteral("83") }), QString());
}

TEST_F(ReservationsTest, SansControleDesDroitsRienNEstInscrit)
{
    controleDroits().SansControleDroits = true;
    EXPECT_EQ(VerrouEnregistrement(14, QStringLiteral("401000")), QString());
    EXPECT_TRUE(registre().entrees().isEmpty());
}

TEST_F(ReservationsTest, OptionExclusiveSurUneSocieteLibrePuisUtilisee)
{
    registre().ReserveTache(QStringLiteral("-1"), QString()); // this workstation's own mark never conflicts
    ASSERT_TRUE(VerifSocieteLibre(4));
    EXPECT_EQ(nombre(QStringLiteral("X 4")), 1);
    LibereOptionExclusive(4);
    EXPECT_EQ(nombre(QStringLiteral("X 4")), 0);

    autre.ReserveTache(QStringLiteral("-1"), QString());
    EXPECT_FALSE(VerifSocieteLibre(5));
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    const forms::BoiteMessage& b = pilote->messages().boites()[0];
    EXPECT_EQ(b.titre, QStringLiteral("Accès refusé"));
    EXPECT_TRUE(b.texte.startsWith(
        QStringLiteral("Vous ne pouvez pas lancer cette option tant que\nla société est utilisée !")));
    EXPECT_TRUE(b.texte.endsWith(QStringLiteral("sur un autre poste."))) << b.texte.toStdString();
    EXPECT_EQ(nombre(QStringLiteral("X 5")), 0);
}

TEST_F(ReservationsTest, AttendreLaFinDUneTacheDUnAutrePoste)
{
    autre.IgnorePostePropre = true;
    autre.ReserveTache(QStringLiteral("MAJECR"), QString());
    QString premiere;
    pendantAttente(300, [&](FrmWait& w) {
        premiere = w.Wtache(0).Caption();
        autre.EnleveTache(QStringLiteral("MAJECR"));
    });
    QElapsedTimer t;
    t.start();
    registre().IgnorePostePropre = true;
    EXPECT_TRUE(AttendFinTache(QStringLiteral("MAJECR"), QStringLiteral("*"),
        QStringLiteral("Une mise à jour des écritures est en cours. Veuillez patienter.")));
    EXPECT_GE(t.elapsed(), 250);
    EXPECT_EQ(nombre(QStringLiteral("MAJECR")), 1);
    // The holder's line breaks become blanks there.
    EXPECT_TRUE(
        premiere.startsWith(QStringLiteral("Traitement non autorisé pour l'instant. Travail en cours")))
        << premiere.toStdString();
    EXPECT_FALSE(premiere.contains(u'\n')) << premiere.toStdString();
    EXPECT_FALSE(premiere.contains(u'@')) << premiere.toStdString();
    EXPECT_EQ(pilote->fenetre(QStringLiteral("FrmWait")), nullptr);
}

TEST_F(ReservationsTest, AbandonnerLAttente)
{
    autre.ReserveTache(QStringLiteral("MAJECR"), QString());
    pendantAttente(200, [&](FrmWait& w) { pilote->clique(w.Bouton(0)); });
    EXPECT_FALSE(AttendFinTache(QStringLiteral("MAJECR"), QStringLiteral("*"), QStringLiteral("Patientez")));
    EXPECT_EQ(nombre(QStringLiteral("MAJECR")), 1); // the other's entry only
    pendantAttente(200, [&](FrmWait&) { pilote->touche(forms::vbKeyEscape); });
    EXPECT_FALSE(AttendFinTache(QStringLiteral("MAJECR"), QStringLiteral("*"), QStringLiteral("Patientez")));
}

TEST_F(ReservationsTest, LAttenteLaPlusLongueExpire)
{
    autre.ReserveTache(QStringLiteral("MAJECR"), QString());
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(AttendFinTache(
        QStringLiteral("MAJECR"), QStringLiteral("*"), QStringLiteral("Patientez"), nullptr, 1));
    EXPECT_GE(t.elapsed(), 1000);
    EXPECT_LT(t.elapsed(), 4000);
}

TEST_F(ReservationsTest, AttendreUnEnregistrementReserveAilleurs)
{
    autre.ReserveTache(QStringLiteral("25=VT000012"), QString());
    QString premiere, seconde;
    pendantAttente(300, [&](FrmWait& w) {
        premiere = w.Wtache(0).Caption();
        seconde = w.Wtache(1).Caption();
        autre.EnleveTache(QStringLiteral("25=VT000012"));
    });
    const QString legende = QStringLiteral(
        "La pièce (VT000012) est indisponible. Il faut la libérer afin que le traitement continue.");
    EXPECT_TRUE(VerrouEnregistrementAttente(25, QStringLiteral("VT000012"), legende));
    EXPECT_EQ(nombre(QStringLiteral("25=VT000012")), 1);
    EXPECT_TRUE(premiere.contains(u'\n'));
    EXPECT_FALSE(premiere.contains(u'@'));
    EXPECT_EQ(seconde, legende);
}

TEST_F(ReservationsTest, LaDescriptionNommeLaTacheDuCatalogue)
{
    const QString conflit
        = QString::fromLatin1(entree(QStringLiteral("SOC1"), QStringLiteral("14=401000"), 'B'));
    // Without the master database the option goes by its number.
    EXPECT_TRUE(DescriptionTache(conflit).contains(QStringLiteral("Travail en cours (option 14 : 401000)")))
        << DescriptionTache(conflit).toStdString();
    {
        dao::Database db = dao::DBEngine().CreateDatabase(donnees() + QStringLiteral("/VUREZO.mdb"));
        db.Execute(QStringLiteral("CREATE TABLE SysGroupe (Code LONG, IdParent LONG, Libelle TEXT(50))"),
            dao::dbFailOnError);
        db.Execute(QStringLiteral("INSERT INTO SysGroupe VALUES (1, 0, 'Quotidien')"), dao::dbFailOnError);
        db.Execute(
            QStringLiteral("INSERT INTO SysGroupe VALUES (14, 1, 'Plan comptable')"), dao::dbFailOnError);
        db.Close();
    }
    EXPECT_TRUE(
        DescriptionTache(conflit).contains(QStringLiteral("Travail en cours (Plan comptable : 401000)")))
        << DescriptionTache(conflit).toStdString();
    // An option the catalogue does not hold.
    const QString autreOption
        = QString::fromLatin1(entree(QStringLiteral("SOC1"), QStringLiteral("99"), 'B'));
    EXPECT_TRUE(DescriptionTache(autreOption).contains(QStringLiteral("Travail en cours (option 99)")));
}

// The company of another company's entry is named inside the sentence, before its full stop; a
// blank entry names none.
TEST_F(ReservationsTest, LaSocieteDUneAutreTacheEstNommeeAvantLePoint)
{
    ecrit(
        donnees() + QStringLiteral("/LOGUTIL.DAT"), QByteArray(20, ' ') + QByteArray("PC-COMPTA           "));
    const struct
    {
        QByteArray entree;
        bool parPoste;
        const char* fin;
    } cas[] = {
        { entree(QStringLiteral("SOC2"), QStringLiteral("14=1"), 'C'), false,
            "(option 14 : 1) sur un autre poste sur la société SOC2." },
        { entree(QStringLiteral("SOC2"), QStringLiteral("14=1"), 'A'), false,
            "(option 14 : 1) sur votre poste sur la société SOC2." },
        { entree(QStringLiteral("SOC2"), QStringLiteral("14=1"), 'B'), false,
            "(option 14 : 1) sur le poste 'PC-COMPTA' sur la société SOC2" },
        { entree(QStringLiteral("SOC2"), QStringLiteral("14=1"), 'B'), true,
            "(option 14 : 1)@par le poste 'PC-COMPTA' sur la société SOC2" },
        { entree(QStringLiteral("soc1"), QStringLiteral("14=1"), 'C'), false,
            "(option 14 : 1) sur un autre poste." },
        { QByteArray(40, ' '), false, "(option ) sur un autre poste." },
    };
    for (const auto& c : cas) {
        const QString texte = DescriptionTache(QString::fromLatin1(c.entree), c.parPoste);
        EXPECT_TRUE(texte.endsWith(QString::fromUtf8(c.fin))) << texte.toStdString();
    }
}
