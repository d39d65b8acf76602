// The window "Renseignements généraux" through the forms test driver: the record shown on its
// pages with the legal euro rate, the refusal of a blank name, the period boxes, a changed start
// of year N confirmed and written, the currency boxes bounded by the legal dates, and pictures
// of each page for a person.

#include "shell/fenetres/frmrensgen.h"

#include "company/lienfinancier.h"
#include "core/devises.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "session/commandes.h"
#include "session/miseajour.h"
#include "session/rensgen.h"
#include "session/societe.h"
#include "tests/session/societe_complete.h"

#include <QApplication>
#include <QDate>
#include <QMenu>
#include <QTimer>

using namespace shell;
using namespace session;

namespace {

// Gives each test a complete company whose DefSte record holds known texts, and a driver that
// stands in for the user. The tests address the window's controls by index: box 1 is the name, 20
// to 23 are the starts and ends of years N and N+1, and check boxes 29 and 30 are the franc and
// the euro.
class RensGenFenetre : public SocieteComplete
{
protected:
    void SetUp() override
    {
        SocieteComplete::SetUp();
        ecran.reset();
        pilote = std::make_unique<forms::Pilote>();
        company::reinitialiseFinancier();
        ChargeDefSte();
        // Written before a test opens the window, so the texts expected on the pages and after a
        // refused or abandoned entry are already in the table.
        execute(QStringLiteral("UPDATE DefSte SET Nom = 'Brasserie du Port', Adresse = '2 quai Nord', "
                               "CpVille = '29200 Brest', Telephone = '02 98 00 00 00', Siret = '12345678900011', "
                               "JournalOD = '90'"));
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the driver goes while the company is still
        // open, and the base fixture closes last.
        pilote.reset();
        company::reinitialiseFinancier();
        SocieteComplete::TearDown();
    }
    // The creation mode is set before Show, so the window already knows it when it appears. Tests
    // that close the window then ask the driver for it by name instead of going on with this
    // reference.
    FrmRensGen& fenetre(bool creation = false)
    {
        FrmRensGen& f = forms::Nouvelle<FrmRensGen>();
        f.OptionCreation(creation);
        f.Show();
        return f;
    }
    // Titles of the boxes shown since the driver was made, in order. Comparing the whole list
    // proves both that the expected box came and that no other did.
    QStringList titres() const
    {
        QStringList t;
        for (const auto& b : pilote->messages().boites())
            t << b.titre;
        return t;
    }
    // The brackets are needed for names such as DatFinN+1, which SQL would otherwise read as an
    // addition. A Null field gives an invalid QDate, which equals no real date.
    QDate date(const QString& champ)
    {
        const vb::Variant v = valeur(QStringLiteral("SELECT [") + champ + QStringLiteral("] FROM DefSte"));
        return v.isNull() ? QDate() : vb::versQDate(vb::CDate(v));
    }
    void valide(FrmRensGen& f) { pilote->clique(f.Bouton(1)); }
    std::unique_ptr<forms::Pilote> pilote;
};

// Periods are shown as month/year, so the two years run from 01/08 to 12/09. The legal rate,
// 6.55957 francs to the euro, appears with a decimal comma in a read-only box, and the euro box is
// ticked while the franc box is not.
TEST_F(RensGenFenetre, LaFicheEstMontreeAvecLeCoursLegal)
{
    FrmRensGen& f = fenetre();
    EXPECT_EQ(f.Caption(), QStringLiteral("Renseignements généraux"));
    EXPECT_EQ(f.saisie(0).Text(), QStringLiteral("SOC1"));
    EXPECT_EQ(f.saisie(1).Text(), QStringLiteral("Brasserie du Port"));
    EXPECT_EQ(f.saisie(4).Text(), QStringLiteral("29200 Brest"));
    EXPECT_EQ(f.saisie(20).Text(), QStringLiteral("01/08"));
    EXPECT_EQ(f.saisie(23).Text(), QStringLiteral("12/09"));
    EXPECT_EQ(f.saisie(31).Text(), QStringLiteral("6,55957"));
    EXPECT_EQ(f.saisie(31).LectureSeule(), 1);
    EXPECT_EQ(f.Coche(30).Valeur(), 1);
    EXPECT_EQ(f.Coche(29).Valeur(), 0);
    EXPECT_EQ(f.Coche(24).Valeur(), 1);
    EXPECT_EQ(f.Onglets.Tabs(), 3);
}

TEST_F(RensGenFenetre, UnNomVideEstRefuseEtLaFenetreReste)
{
    FrmRensGen& f = fenetre();
    f.saisie(1).Text(QString());
    valide(f);
    EXPECT_EQ(titres(), QStringList { QStringLiteral("Raison sociale") });
    // The window is still open and the table still holds the old name, so the refusal came before
    // the write.
    EXPECT_NE(pilote->fenetre(QStringLiteral("FrmRensGen")), nullptr);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Nom FROM DefSte"))), QStringLiteral("Brasserie du Port"));
}

TEST_F(RensGenFenetre, LesPeriodesDeSaisieSontEnregistrees)
{
    FrmRensGen& f = fenetre();
    f.Onglets.Tab(1);
    // Unticking the only ticked box ticks the other.
    pilote->clique(f.Coche(24));
    EXPECT_EQ(f.Coche(24).Valeur(), 0);
    EXPECT_EQ(f.Coche(25).Valeur(), 1);
    valide(f);
    EXPECT_EQ(pilote->fenetre(QStringLiteral("FrmRensGen")), nullptr);
    // The choice is stored as a number: ticking box 25 in place of box 24 writes 1.
    EXPECT_EQ(vb::CInt(valeur(QStringLiteral("SELECT ExerEnCours FROM DefSte"))), 1);
    EXPECT_TRUE(pilote->messages().boites().isEmpty());
}

TEST_F(RensGenFenetre, UnNouveauDebutDExerciceEstConfirmeEtEcrit)
{
    FrmRensGen& f = fenetre();
    f.Onglets.Tab(1);
    // Typed through the driver rather than set with Text, because the dependent boxes are checked
    // once Tab has left the field. With a start of 07/08, year N ends at 12/08 and year N+1 starts
    // the month after, at 01/09.
    pilote->saisit(f.saisie(20), QStringLiteral("07/08"));
    pilote->touche(forms::vbKeyTab);
    // Year N goes on to 12 months, and year N+1 follows it.
    EXPECT_EQ(f.saisie(21).Text(), QStringLiteral("12/08"));
    EXPECT_EQ(f.saisie(22).Text(), QStringLiteral("01/09"));
    // Moving the end of year N shifts the whole of year N+1: an end of 06/09 gives a start of
    // 07/09 and, twelve months on, an end of 06/10.
    pilote->saisit(f.saisie(21), QStringLiteral("06/09"));
    pilote->touche(forms::vbKeyTab);
    EXPECT_EQ(f.saisie(22).Text(), QStringLiteral("07/09"));
    EXPECT_EQ(f.saisie(23).Text(), QStringLiteral("06/10"));
    // The answer has to be ready before the click, since the confirmation opens and is answered
    // while the click is being handled.
    pilote->messages().reponds(QStringLiteral("Oui"));
    valide(f);
    EXPECT_EQ(titres(), QStringList { QStringLiteral("Attention") });
    // The boxes hold only a month and a year; the table gets full dates. A start becomes the first
    // day of its month and an end the last, so 07/08 is written as 1 July 2008 and 06/09 as 30
    // June 2009.
    EXPECT_EQ(date(QStringLiteral("DatDebN")), QDate(2008, 7, 1));
    EXPECT_EQ(date(QStringLiteral("DatFinN")), QDate(2009, 6, 30));
    EXPECT_EQ(date(QStringLiteral("DatFinN+1")), QDate(2010, 6, 30));
}

TEST_F(RensGenFenetre, LEuroNEstPasPermisAvantLaDateLegale)
{
    // Dates between # signs are read month first: #07/01/1998# is 1 July 1998. The books are put
    // in francs here, before the window opens and reads them.
    execute(QStringLiteral("UPDATE DefSte SET Monnaie = 'F', DatDebN = #07/01/1998#, DatFinN = #06/30/1999#, "
                           "[DatDebN+1] = #07/01/1999#, [DatFinN+1] = #06/30/2000#"));
    // The clock stands at 1 September 1998, inside year N but before the euro began on 1 January
    // 1999.
    vb::Horloge::fixe(vb::DateSerial(1998, 9, 1));
    FrmRensGen& f = fenetre();
    f.Onglets.Tab(1);
    EXPECT_EQ(f.Coche(29).Valeur(), 1);
    pilote->clique(f.Coche(30));
    EXPECT_EQ(titres(), QStringList { QStringLiteral("Monnaie de référence") });
    // The refused click leaves no trace: the two boxes keep their state, and the currency held in
    // memory for the open company is still the franc.
    EXPECT_EQ(f.Coche(29).Valeur(), 1);
    EXPECT_EQ(f.Coche(30).Valeur(), 0);
    EXPECT_EQ(core::dossier().MonnaieDossier, QStringLiteral("F"));
}

TEST_F(RensGenFenetre, UneCreationDemandeLaCopieDesDonnees)
{
    FrmRensGen& f = fenetre(true);
    // One answer for each of the two boxes, prepared in the order they appear: "Non" for the
    // creation question, then "Standard" for the copy of data.
    pilote->messages().reponds(QStringLiteral("Non"));
    pilote->messages().reponds(QStringLiteral("Standard"));
    valide(f);
    EXPECT_EQ(titres(), (QStringList { QStringLiteral("Création"), QStringLiteral("Copie de données") }));
    EXPECT_EQ(pilote->fenetre(QStringLiteral("FrmRensGen")), nullptr);
}

TEST_F(RensGenFenetre, QuitterNEcritRien)
{
    FrmRensGen& f = fenetre();
    // The name is really changed on screen before Escape, so finding the old one in the table
    // shows that leaving drops the entry.
    pilote->saisit(f.saisie(1), QStringLiteral("Autre nom"));
    pilote->touche(forms::vbKeyEscape);
    EXPECT_EQ(pilote->fenetre(QStringLiteral("FrmRensGen")), nullptr);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Nom FROM DefSte"))), QStringLiteral("Brasserie du Port"));
}

TEST_F(RensGenFenetre, LeBoutonTVAOuvreLeParametrageTVAParSonNom)
{
    QStringList ouvertes;
    // The button reaches the VAT window by its registered name, so an opener that merely notes the
    // call is enough to test it, without building that window.
    session::EnregistreOuvreur(QStringLiteral("frmParamTVA"), [&](const QVariantList&) { ouvertes << QStringLiteral("frmParamTVA"); });
    FrmRensGen& f = fenetre();
    EXPECT_EQ(f.Bouton(2).Caption(), QStringLiteral("&TVA;F6"));
    pilote->clique(f.Bouton(2));
    EXPECT_EQ(ouvertes, QStringList { QStringLiteral("frmParamTVA") });
    EXPECT_NE(pilote->fenetre(QStringLiteral("FrmRensGen")), nullptr);
}

// The telephone, fax and mobile buttons open the telephone menu on their number; the starts and
// ends of year N open the date picker on their field.
TEST_F(RensGenFenetre, LesBoutonsDesChampsOuvrentLeMenuTelephoneEtLeCalendrier)
{
    FrmRensGen& f = fenetre();
    for (int champ : { 5, 6, 13 }) {
        // Each number ends in its own field index, for example 02 98 00 00 13 for field 13, so a
        // menu built from the wrong field would show the wrong text.
        f.saisie(champ).Text(QStringLiteral("02 98 00 00 %1").arg(champ));
        QStringList textes;
        // Armed before AppelRech because the pop-up holds that call until it closes; the timer
        // fires inside the menu's own event loop, reads the items and closes it. If no menu is up,
        // the list stays empty and the check below fails.
        QTimer::singleShot(20, [&] {
            auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!m) return;
            for (QAction* a : m->actions())
                textes << a->text();
            m->close();
        });
        f.AppelRech(champ);
        EXPECT_EQ(textes.value(0), QStringLiteral("&Composer le numéro 02 98 00 00 %1").arg(champ)) << champ;
    }
    QStringList calendriers;
    // The date picker receives the form's name, the control's name and the index, which is how it
    // knows where to put the date. They are joined as FrmRensGen/saisie/20 to be compared at once.
    session::EnregistreOuvreur(QStringLiteral("frmCalendrier"), [&](const QVariantList& a) {
        calendriers << a.value(0).toString() + u'/' + a.value(1).toString() + u'/' + a.value(2).toString();
    });
    f.AppelRech(20);
    f.AppelRech(21);
    // The opener writes into a local list, so it is withdrawn before that list goes out of scope.
    session::RetireOuvreur(QStringLiteral("frmCalendrier"));
    EXPECT_EQ(calendriers, (QStringList { QStringLiteral("FrmRensGen/saisie/20"), QStringLiteral("FrmRensGen/saisie/21") }));
    EXPECT_TRUE(pilote->messages().boites().isEmpty());
}

// A change of tax regime keeps the balance sheet's and income statement's rubric sets of the old
// regime under its letter and puts those of the new one in their place; the closing menu's
// intermediate closing in euro is offered again by the books' currency.
TEST_F(RensGenFenetre, LeChangementDeRegimeEchangeLesRubriquesDuBilan)
{
    // Keeps every value it is called with, so the last check covers the number of calls as well as
    // the value.
    struct Menus : session::ServicesChargement
    {
        void MontreArreteEuro(bool visible) override { arreteEuro << visible; }
        QList<bool> arreteEuro;
    } menus;
    // Only the address is handed over; null is put back after the validation, while this local
    // object still exists.
    session::installeServicesChargement(&menus);
    execute(QStringLiteral("UPDATE DefSte SET RegFiscal = 'N'"));
    {
        // Seeds the rubric sets and closes the database again before the window opens. BILAN and
        // RESCOMPT are the sets in use, here those of regime N; BILANS and RESCOMPTS are the ones
        // waiting under the letter S.
        dao::Database prm = dao::DBEngine().OpenDatabase(societe(core::schema::BaseEditions));
        for (const char* ligne : { "'BILAN', 1, 'Bilan réel normal'", "'BILANS', 1, 'Bilan simplifié'",
                 "'RESCOMPT', 1, 'Résultat réel normal'", "'RESCOMPTS', 1, 'Résultat simplifié'" })
            prm.Execute(QStringLiteral("INSERT INTO Param (TypParam, NumParam, NomParam) VALUES (%1)").arg(QString::fromUtf8(ligne)),
                dao::dbFailOnError);
        prm.Close();
    }
    FrmRensGen& f = fenetre();
    f.saisie(11).Text(QStringLiteral("S"));
    valide(f);
    session::installeServicesChargement(nullptr);
    EXPECT_EQ(pilote->fenetre(QStringLiteral("FrmRensGen")), nullptr);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT RegFiscal FROM DefSte"))), QStringLiteral("S"));
    dao::Database prm = dao::DBEngine().OpenDatabase(societe(core::schema::BaseEditions));
    // Reads the first name stored under a type, or an empty string when the type has no row, so a
    // set that was not moved shows up as a failed comparison.
    auto nom = [&](const char* type) {
        dao::Recordset rs = prm.OpenRecordset(
            QStringLiteral("SELECT NomParam FROM Param WHERE TypParam = '%1'").arg(QString::fromLatin1(type)), dao::dbOpenSnapshot);
        const QString n = rs.Eof() ? QString() : vb::CStr(rs.fields()(0).Value());
        rs.Close();
        return n;
    };
    // Going from N to S, the old BILAN is now BILANN and the old BILANS has become BILAN; the
    // income statement's sets move the same way.
    EXPECT_EQ(nom("BILAN"), QStringLiteral("Bilan simplifié"));
    EXPECT_EQ(nom("BILANN"), QStringLiteral("Bilan réel normal"));
    EXPECT_EQ(nom("RESCOMPT"), QStringLiteral("Résultat simplifié"));
    EXPECT_EQ(nom("RESCOMPTN"), QStringLiteral("Résultat réel normal"));
    prm.Close();
    EXPECT_EQ(menus.arreteEuro, QList<bool> { false }) << "books in euro";
}

TEST_F(RensGenFenetre, Images)
{
    const QByteArray dossier = qgetenv("VZ_IMAGES");
    // Skipped unless a folder is given, as the pictures are meant to be looked at and only their
    // capture is checked.
    if (dossier.isEmpty()) GTEST_SKIP() << "VZ_IMAGES names the folder of the pictures";
    FrmRensGen& f = fenetre();
    const char* noms[] = { "renseignements-generaux-societe.png", "renseignements-generaux-exercices.png",
        "renseignements-generaux-financier.png" };
    for (int i = 0; i < 3; ++i) {
        f.Onglets.Tab(i);
        EXPECT_TRUE(pilote->capture(f, QString::fromLocal8Bit(dossier) + u'/' + QString::fromLatin1(noms[i])));
    }
}

} // namespace
