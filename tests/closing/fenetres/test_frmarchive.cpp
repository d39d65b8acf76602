// The archiving wizard and the archive password window from their menu names: the password set
// and changed (the new one only after the current one typed exactly), the wizard's periods, its
// two pages and "&Terminer;F2" only once the notice is acknowledged; the history without sessions.

#include "closing/archivagelegal.h"
#include "closing/fenetres/enregistrement.h"
#include "closing/fenetres/frmarchive.h"
#include "editions/fenetres/frmrapporthtml.h"

#include "core/modbase.h"
#include "core/schema.h"
#include "core/valeurs.h"
#include "platform/dao/dao.h"
#include "platform/forms/execution.h"
#include "platform/win/chemins.h"
#include "platform/win/systeme.h"
#include "session/commandes.h"
#include "session/editionslegales.h"
#include "session/exercices.h"
#include "session/versions.h"
#include "tests/accounts/fenetres/societe_fenetres.h"
#include "tools/schema/structure.h"
#include <QTextBrowser>

namespace {

// Notes each request and reports success without archiving anything, so the wizard goes through to
// its closing message while the tests check exactly what it asked for.
class MoteurEnregistre : public closing::ArchivageLegal
{
public:
    // In order of arrival. An empty list proves that the wizard stopped before asking for an
    // archive.
    QList<closing::DemandeArchive> demandes;
    bool CreeArchivePeriode(const closing::DemandeArchive& d, closing::HoteProgression&) override
    {
        demandes << d;
        return true;
    }
};

// Opens the windows by their menu names on a company whose year N is 2008, with the recording
// engine installed. It creates no journal: each test adds those whose closed months it needs, or
// the archive sessions for the linked mode.
class FenetresArchivage : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        execute(QStringLiteral("INSERT INTO DefSte (Nom, DatDebN, DatFinN, [DatDebN+1], [DatFinN+1], NbreDec, Monnaie) "
                               "VALUES ('Société 1', #1/1/2008#, #12/31/2008#, #1/1/2009#, #12/31/2009#, 2, 'E')"));
        session::ChargeDatesDossier();
        closing::enregistreFenetres();
        // The engine is handed over by address and belongs to the fixture, so it has to be
        // uninstalled before the fixture goes.
        closing::installeArchivageLegal(&moteur);
    }
    void TearDown() override
    {
        // Taken out before the base class tears the company down, so that no later test meets a
        // pointer to a destroyed engine.
        closing::installeArchivageLegal(nullptr);
        SocieteFenetres::TearDown();
    }
    // The second argument goes into the SQL without quotes: pass a date literal, month first, such
    // as #3/31/2008#, or Null for a journal never closed.
    void journal(const QString& code, const QString& clos)
    {
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto, DernMoisClot) VALUES ('%1', 'J %1', 'D', 'M', %2)")
                    .arg(code, clos));
    }
    // The texts of the boxes shown since the test began, oldest first. A test that opens several
    // windows has to skip those it has already checked.
    QStringList textes()
    {
        QStringList l;
        for (const auto& b : pilote->messages().boites()) l << b.texte;
        return l;
    }
    // The unit typed, "&Continuer;F2": true when page 2 shows.
    bool passe(closing::frmArchive& w, const QString& unite)
    {
        // The text is set from code, which works even when the input is disabled; the linked mode
        // test relies on this to try a unit the user could not type.
        w.Saisie(closing::frmArchive::ChampUnite).Text(unite);
        pilote->clique(w.Bouton(closing::frmArchive::BoutonContinuer));
        return w.Page(1).Visible();
    }
    // Declared in the fixture rather than in a test, so it outlives every window opened by the
    // test body.
    MoteurEnregistre moteur;
};

// Two openings in a row: the first finds no password and takes one, the second finds it and asks
// for it before unlocking the new one. The second half depends on what the first has stored.
TEST_F(FenetresArchivage, LeMotDePasseSeSaisitPuisSeModifieSurLActuelExact)
{
    for (const char* nom : { "LanceArchivage", "HistoriqueArchives" })
        EXPECT_FALSE(session::FenetresNonBranchees().contains(QString::fromLatin1(nom))) << nom;
    // No settings row yet: opening the window makes it, empty.
    ASSERT_TRUE(session::EnregistreMotDePasseArchive(QString()));
    // Empties the table, so that the single row counted inside the callback below can only come
    // from the window's opening.
    core::base().DbDossier.Execute(QStringLiteral("DELETE FROM SysArchiveE"), dao::dbFailOnError);
    // The callback is registered before the window is opened, here and in the other tests: it runs
    // when the window shows and plays the user's part.
    pilote->quandAffichee(QStringLiteral("frmArchivePassWD"), [&](forms::Form& f) {
        auto& w = dynamic_cast<closing::frmArchivePassWD&>(f);
        EXPECT_EQ(vb::CLng(core::ValeurRequete(QStringLiteral("SELECT COUNT(*) FROM SysArchiveE"))), 1);
        EXPECT_EQ(vb::CLng(core::ValeurRequete(QStringLiteral(
                      "SELECT COUNT(*) FROM SysArchiveE WHERE (Passwd IS NULL OR Passwd = '') "
                      "AND (Chemin IS NULL OR Chemin = '') AND (Dossier IS NULL OR Dossier = '')"))),
            1);
        EXPECT_EQ(w.Caption(), QStringLiteral("Mot de passe archivage"));
        EXPECT_EQ(w.Texte(2).Caption(), QStringLiteral("Saisie d'un nouveau mot de passe"));
        EXPECT_FALSE(w.Saisie(0).Visible());
        EXPECT_TRUE(w.Saisie(1).Enabled());
        image(w, QStringLiteral("mot-de-passe-nouveau.png"));
        // Clicked with the new password still empty: the window refuses with a message and stays
        // open, since the lines below go on typing in it.
        pilote->clique(w.Bouton(1));
        w.Saisie(1).Text(QStringLiteral("Cle2008"));
        pilote->clique(w.Bouton(1));
    });
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmArchivePassWD")));
    forms::DoEvents();
    EXPECT_EQ(textes(), QStringList { QStringLiteral("Le mot de passe doit être renseigné.") });
    // The session gives the password back in clear, while the column holds the encrypted text;
    // both are checked, so a password stored as typed would fail on the next statement.
    EXPECT_EQ(session::MotDePasseArchive(), QStringLiteral("Cle2008"));
    EXPECT_EQ(vb::CStr(core::ValeurRequete(QStringLiteral("SELECT Passwd FROM SysArchiveE"))),
        session::CrypteTexte(QStringLiteral("Cle2008")));

    // With a password on record the same window changes role: input 1 stays locked until input 0
    // holds exactly the current password, checked as the text changes and without a click.
    pilote->quandAffichee(QStringLiteral("frmArchivePassWD"), [&](forms::Form& f) {
        auto& w = dynamic_cast<closing::frmArchivePassWD&>(f);
        EXPECT_EQ(w.Texte(2).Caption(), QStringLiteral("Modification d'un mot de passe existant"));
        EXPECT_FALSE(w.Saisie(1).Enabled());
        w.Saisie(0).Text(QStringLiteral("cle2008"));
        EXPECT_FALSE(w.Saisie(1).Enabled()) << "letter case counts";
        w.Saisie(0).Text(QStringLiteral("Cle2008"));
        EXPECT_TRUE(w.Saisie(1).Enabled());
        image(w, QStringLiteral("mot-de-passe-modification.png"));
        w.Saisie(1).Text(QStringLiteral("Neuf"));
        pilote->clique(w.Bouton(1));
    });
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmArchivePassWD")));
    forms::DoEvents();
    EXPECT_EQ(session::MotDePasseArchive(), QStringLiteral("Neuf"));
}

// The password window opens again where it was left.
TEST_F(FenetresArchivage, LaFenetreDuMotDePasseReprendSaPlace)
{
    // The first pass moves the window and closes it, the second only looks. The lambda may capture
    // the counter by reference because it runs within its own pass.
    for (int fois = 0; fois < 2; ++fois) {
        pilote->quandAffichee(QStringLiteral("frmArchivePassWD"), [&](forms::Form& f) {
            if (fois == 0) {
                f.Move(1200, 900);
                // Lets the move be processed before the click that closes the window, so that the
                // new place is the one recorded.
                forms::DoEvents();
            } else {
                // A gap of up to 30 is accepted, so Left may come back anywhere from 1170 to 1230:
                // an exact match would be too strict once the position has been through the
                // screen's own units.
                EXPECT_NEAR(f.Left(), 1200, 30);
                EXPECT_NEAR(f.Top(), 900, 30);
            }
            pilote->clique(dynamic_cast<closing::frmArchivePassWD&>(f).Bouton(0));
        });
        EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmArchivePassWD")));
        forms::DoEvents();
    }
    // Two closings leave a single row: the second one must not add another for the same window.
    EXPECT_EQ(vb::CLng(core::ValeurRequete(
                  QStringLiteral("SELECT Count(*) FROM SysPositFiches WHERE Fiche = 'frmArchivePassWD'"))),
        1);
}

// AC is closed through March but VT has no closed month, and one open journal is enough to leave
// nothing to archive.
TEST_F(FenetresArchivage, SansPeriodeLAssistantLeDitEtNeSOuvrePas)
{
    journal(QStringLiteral("AC"), QStringLiteral("#3/31/2008#"));
    journal(QStringLiteral("VT"), QStringLiteral("Null"));
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("LanceArchivage")));
    forms::DoEvents();
    // The constant carries two leading characters that the box doesn't show, and its @ signs come
    // out as line breaks; the expected text is derived the same way in the other tests.
    EXPECT_EQ(textes(), QStringList { closing::MessageRienAArchiver.mid(2).replace(QStringLiteral("@"), QStringLiteral("\n")) });
    EXPECT_TRUE(moteur.demandes.isEmpty());
}

// Follows one archive from the choice of month to the request received by the engine. The journal
// closed the least sets the limit: AC through March and VT through May leave January, February and
// March, hence three labels.
TEST_F(FenetresArchivage, LAssistantArchiveLeMoisChoisiUneFoisLaNoticeLue)
{
    journal(QStringLiteral("AC"), QStringLiteral("#3/31/2008#"));
    journal(QStringLiteral("VT"), QStringLiteral("#5/31/2008#"));
    // The data folder itself serves as the archive unit, as it is sure to exist while the test
    // runs.
    const QString unite = vztest::dossierWindows(donnees());
    pilote->quandAffichee(QStringLiteral("frmArchive"), [&](forms::Form& f) {
        auto& w = dynamic_cast<closing::frmArchive&>(f);
        EXPECT_EQ(w.Caption(), QStringLiteral("Archivage des données"));
        // The closed months, oldest first; the first one proposed.
        ASSERT_EQ(w.preparation().libelles.size(), 3);
        EXPECT_TRUE(w.preparation().libelles.first().contains(QStringLiteral("2008 (Mensuel)")));
        EXPECT_EQ(w.Saisie(1).Text(), w.preparation().libelles.first());
        w.Saisie(0).Text(unite);
        // The second label is February, which gives the M200802 seen in the folder and later in
        // the request's key.
        w.Saisie(1).Text(w.preparation().libelles.at(1));
        pilote->clique(w.Saisie(0));
        pilote->clique(w.Saisie(1)); // leaving an input shows the folder
        EXPECT_TRUE(w.repertoireAffiche().contains(QStringLiteral("\\ARCHIVES\\DOSS01\\M200802\\")))
            << w.repertoireAffiche().toStdString();
        image(w, QStringLiteral("assistant-page1.png"));
        pilote->clique(w.Bouton(closing::frmArchive::BoutonContinuer));
        EXPECT_TRUE(w.Page(1).Visible());
        EXPECT_FALSE(w.Page(0).Visible());
        // Reaching the notice is not enough: the final button stays disabled until the box is
        // ticked.
        EXPECT_FALSE(w.Bouton(closing::frmArchive::BoutonTerminer).Enabled());
        EXPECT_EQ(w.ChkAccept.Caption(), closing::TexteAcceptation);
        pilote->clique(w.ChkAccept);
        EXPECT_TRUE(w.Bouton(closing::frmArchive::BoutonTerminer).Enabled());
        image(w, QStringLiteral("assistant-page2.png"));
        // The answer is queued before the click, because the box comes up while the click is being
        // handled.
        pilote->messages().reponds(1);
        pilote->clique(w.Bouton(closing::frmArchive::BoutonTerminer));
    });
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("LanceArchivage")));
    forms::DoEvents();
    ASSERT_EQ(moteur.demandes.size(), 1);
    EXPECT_EQ(moteur.demandes.first().cle, QStringLiteral("M200802"));
    EXPECT_EQ(moteur.demandes.first().chemin, unite);
    EXPECT_EQ(moteur.demandes.first().dossier, QStringLiteral("DOSS01"));
    // Only the last box is compared, as others may come before it. It reports success because the
    // recording engine returned true.
    EXPECT_EQ(textes().last(), QStringLiteral("L'archivage des données s'est terminé avec succès."));
}

// "&Précédent" goes back from the notice to the choices (and no further); going on again asks for
// the notice to be acknowledged anew before anything is archived.
TEST_F(FenetresArchivage, PrecedentRevientAuxChoixEtLaNoticeSeRelit)
{
    journal(QStringLiteral("AC"), QStringLiteral("#3/31/2008#"));
    const QString unite = vztest::dossierWindows(donnees());
    pilote->quandAffichee(QStringLiteral("frmArchive"), [&](forms::Form& f) {
        auto& w = dynamic_cast<closing::frmArchive&>(f);
        using A = closing::frmArchive;
        EXPECT_FALSE(w.Bouton(A::BoutonPrecedent).Enabled());
        // A failed ASSERT inside the callback leaves the callback only; the test body then goes on
        // after the opening.
        ASSERT_TRUE(passe(w, unite));
        pilote->clique(w.ChkAccept);
        EXPECT_TRUE(w.Bouton(A::BoutonTerminer).Enabled());
        pilote->clique(w.Bouton(A::BoutonPrecedent));
        EXPECT_TRUE(w.Page(A::PageChoix).Visible());
        EXPECT_FALSE(w.Page(A::PageAvis).Visible());
        EXPECT_TRUE(w.Bouton(A::BoutonContinuer).Visible());
        EXPECT_FALSE(w.Bouton(A::BoutonTerminer).Visible());
        EXPECT_FALSE(w.Bouton(A::BoutonPrecedent).Enabled());
        // Clicks the disabled button on purpose: the page must not change.
        pilote->clique(w.Bouton(A::BoutonPrecedent));
        EXPECT_TRUE(w.Page(A::PageChoix).Visible());
        pilote->clique(w.Bouton(A::BoutonContinuer));
        EXPECT_TRUE(w.Page(A::PageAvis).Visible());
        // The tick given before going back is lost, so the final button is locked again although
        // the user had already accepted once.
        EXPECT_EQ(w.ChkAccept.Valeur(), 0);
        EXPECT_FALSE(w.Bouton(A::BoutonTerminer).Enabled());
        pilote->clique(w.Bouton(A::BoutonQuitter));
    });
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("LanceArchivage")));
    forms::DoEvents();
    EXPECT_TRUE(moteur.demandes.isEmpty());
}

// No archive session is recorded, so the menu name yields one message. This constant has a single
// leading character to drop, not two.
TEST_F(FenetresArchivage, LHistoriqueSansSessionLeDit)
{
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("HistoriqueArchives")));
    forms::DoEvents();
    EXPECT_EQ(textes(), QStringList { closing::MessageAucunHistorique.mid(1) });
}

TEST_F(FenetresArchivage, LHistoriqueMontreUneLigneParSession)
{
    // The company doesn't have the archive tables from the start here; they are created before the
    // rows go in.
    closing::CreeTablesArchive();
    execute(QStringLiteral("INSERT INTO SysArchiveL (Dossier, Session, Type, Realise, DebPer, FinPer, DateArchive, Chemin) "
                           "VALUES ('DOSS01', 'M200802', 'M', True, #2/1/2008#, #2/29/2008#, #3/20/2008#, 'D:\\X\\ARCHIVES\\')"));
    execute(QStringLiteral("INSERT INTO SysArchiveL (Dossier, Session, Type, Realise, DebPer, FinPer, DateArchive, Chemin) "
                           "VALUES ('DOSS01', 'E200712', 'E', True, #1/1/2007#, #12/31/2007#, #3/20/2008#, 'D:\\X\\ARCHIVES\\')"));
    // Writes the report to a file in the given folder and returns its path, empty on failure. The
    // path is turned into its Windows form before the report window takes it.
    const QString html = closing::EcritHistoriqueArchives(donnees());
    ASSERT_FALSE(html.isEmpty());
    editions::FrmRapportHTML& r = forms::Nouvelle<editions::FrmRapportHTML>();
    pilote->quandAffichee(QStringLiteral("FrmRapportHTML"), [this](forms::Form& w) {
        auto& rapport = dynamic_cast<editions::FrmRapportHTML&>(w);
        // The text may not be there yet when the window shows, so the test waits for it before
        // searching; otherwise the three checks below could run on an empty page.
        pilote->attend([&rapport] { return !rapport.navigateur()->toPlainText().isEmpty(); });
        const QString texte = rapport.navigateur()->toPlainText();
        EXPECT_TRUE(texte.contains(QStringLiteral("Historique des archivages")));
        EXPECT_TRUE(texte.contains(QStringLiteral("Exercice")));
        EXPECT_TRUE(texte.contains(QStringLiteral("Mensuel")));
        image(rapport, QStringLiteral("historique.png"));
        pilote->clique(rapport.Bouton(0));
    });
    EXPECT_TRUE(r.Affiche(nullptr, closing::TitreHistorique, win::cheminWindows(html)));
    forms::Unload(r);
}

// An accounting company linked to this one: its database made from the declarations, with its
// archive tables and those rows.
QString comptabilite(const QString& dossier, const QStringList& sql)
{
    // The archive tables are created in whatever database is current, so the new one takes the
    // company's place for a moment and the company's is put back before returning. The file name
    // is fixed: a second call in the same test needs another folder, which must already exist.
    core::schema::Registre r;
    structure::declareTout(r);
    const QString chemin = dossier + QStringLiteral("/COMPTA.mdb");
    core::schema::CreeBase(chemin, *r.base(core::schema::BaseDossier));
    const dao::Database ici = core::base().DbDossier;
    core::base().DbDossier = dao::DBEngine().OpenDatabase(chemin);
    closing::CreeTablesArchive();
    for (const QString& s : sql) core::base().DbDossier.Execute(s, dao::dbFailOnError);
    core::base().DbDossier.Close();
    core::base().DbDossier = ici;
    // The file name is appended directly, as the folder in Windows form already ends with a
    // backslash.
    return vztest::dossierWindows(dossier) + QStringLiteral("COMPTA.mdb");
}

QString insertionSession(const char* dossier, const char* cle, const char* libelle, const char* type,
    bool realise, const char* debut, const char* fin)
{
    // All values are replaced in a single call, so a % inside one is not taken for a marker. They
    // are quoted as they are: no apostrophe in a label, and dates month first. The label alone is
    // read as UTF-8, for accents such as "févr.".
    return QStringLiteral("INSERT INTO SysArchiveL (Dossier, Session, LibelPeriode, Type, Realise, DebPer, FinPer) "
                          "VALUES ('%1', '%2', '%3', '%4', %5, #%6#, #%7#)")
        .arg(QString::fromLatin1(dossier), QString::fromLatin1(cle), QString::fromUtf8(libelle), QString::fromLatin1(type),
            realise ? QStringLiteral("True") : QStringLiteral("False"), QString::fromLatin1(debut), QString::fromLatin1(fin));
}

// Linked: the sessions the accounting realised and this company did not, oldest end first, under
// the accounting's archive name and unit (which the user cannot change); a unit it records that
// this computer cannot reach is said twice, at the start and at "&Continuer;F2".
TEST_F(FenetresArchivage, LeModeLieOffreLesSessionsDeLaComptabiliteSousSonNomEtSonUnite)
{
    closing::CreeTablesArchive();
    // This company has already done February. Of the accounting's four sessions, M200802 is
    // therefore left out, and M200803 too because it was not realised; E200712, ending 31/12/2007,
    // comes before M200801, ending 31/01/2008.
    execute(insertionSession("CPT01", "M200802", "févr. 2008 (Mensuel)", "M", true, "2/1/2008", "2/29/2008"));
    const QString unite = vztest::dossierWindows(donnees());
    const QString compta = comptabilite(donnees(),
        { QStringLiteral("INSERT INTO SysArchiveE (Chemin, Dossier) VALUES ('%1', 'CPT01')").arg(unite),
            insertionSession("CPT01", "M200801", "janv. 2008 (Mensuel)", "M", true, "1/1/2008", "1/31/2008"),
            insertionSession("CPT01", "M200802", "févr. 2008 (Mensuel)", "M", true, "2/1/2008", "2/29/2008"),
            insertionSession(
                "CPT01", "E200712", "01-2007 à 12-2007 (Exercice)", "E", true, "1/1/2007", "12/31/2007"),
            insertionSession(
                "CPT01", "M200803", "mars 2008 (Mensuel)", "M", false, "3/1/2008", "3/31/2008") });
    pilote->quandAffichee(QStringLiteral("frmArchive"), [&](forms::Form& f) {
        auto& w = dynamic_cast<closing::frmArchive&>(f);
        // The name comes from the accounting's SysArchiveE row, not from this company, which
        // archives as DOSS01 when it is not linked.
        EXPECT_EQ(w.preparation().dossier, QStringLiteral("CPT01"));
        EXPECT_EQ(w.preparation().libelles,
            (QStringList { QStringLiteral("01-2007 à 12-2007 (Exercice)"), QStringLiteral("janv. 2008 (Mensuel)") }));
        EXPECT_EQ(w.Saisie(1).Text(), QStringLiteral("01-2007 à 12-2007 (Exercice)"));
        EXPECT_EQ(w.Saisie(0).Text(), unite.trimmed());
        EXPECT_FALSE(w.Saisie(0).Enabled());
        EXPECT_TRUE(w.repertoireAffiche().contains(QStringLiteral("\\ARCHIVES\\CPT01\\E200712\\")))
            << w.repertoireAffiche().toStdString();
        pilote->clique(w.Bouton(closing::frmArchive::BoutonContinuer));
        pilote->clique(w.ChkAccept);
        pilote->messages().reponds(1);
        pilote->clique(w.Bouton(closing::frmArchive::BoutonTerminer));
    });
    // The path of the accounting database, given as argument, is what puts the wizard in linked
    // mode.
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("LanceArchivage"), { compta }));
    forms::DoEvents();
    ASSERT_EQ(moteur.demandes.size(), 1) << textes().join(u'|').toStdString();
    EXPECT_EQ(moteur.demandes.first().cle, QStringLiteral("E200712"));
    EXPECT_EQ(moteur.demandes.first().dossier, QStringLiteral("CPT01"));
    EXPECT_EQ(moteur.demandes.first().type, QStringLiteral("E"));
    EXPECT_EQ(moteur.demandes.first().debut, vb::DateSerial(2007, 1, 1));

    // The accounting's unit is out of reach from here.
    const qsizetype avant = textes().size();
    // A second accounting database, in the SOC1 folder so as not to collide with the first. Its
    // only session is January, still pending here, so the wizard opens and the unit can be tested.
    const QString loin = comptabilite(donnees() + QStringLiteral("/SOC1"),
        { QStringLiteral("INSERT INTO SysArchiveE (Chemin, Dossier) VALUES ('Q:\\Loin', 'CPT01')"),
            insertionSession(
                "CPT01", "M200801", "janv. 2008 (Mensuel)", "M", true, "1/1/2008", "1/31/2008") });
    pilote->quandAffichee(QStringLiteral("frmArchive"), [&](forms::Form& f) {
        auto& w = dynamic_cast<closing::frmArchive&>(f);
        // The default unit is shown in place of the unreachable one, yet the input stays locked as
        // in any linked opening.
        EXPECT_EQ(w.Saisie(0).Text(), closing::UniteArchiveParDefaut());
        EXPECT_FALSE(w.Saisie(0).Enabled());
        EXPECT_FALSE(passe(w, QStringLiteral("Q:\\Loin")));
        pilote->clique(w.Bouton(closing::frmArchive::BoutonQuitter));
    });
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("LanceArchivage"), { loin }));
    forms::DoEvents();
    // Drops the boxes of the first part. The two left are the one raised at the opening and the
    // one raised by the refused "&Continuer;F2".
    const QStringList dits = textes().mid(avant);
    ASSERT_EQ(dits.size(), 2) << dits.join(u'|').toStdString();
    EXPECT_EQ(dits.at(0), closing::MessageUniteAbsente(QStringLiteral("Q:\\Loin")).mid(2).replace(u'@', u'\n'));
    EXPECT_TRUE(dits.at(1).startsWith(QStringLiteral("L'unité d'archivage n'est pas accessible."))) << dits.at(1).toStdString();
    // Still the single request of the first part: the refused unit added none.
    EXPECT_EQ(moteur.demandes.size(), 1);
}

// January is realised on both sides, so nothing is pending; the message differs from the one an
// unlinked company gets when it has no closed period.
TEST_F(FenetresArchivage, LeModeLieSansSessionEnAttenteLeDit)
{
    closing::CreeTablesArchive();
    execute(insertionSession("CPT01", "M200801", "janv. 2008 (Mensuel)", "M", true, "1/1/2008", "1/31/2008"));
    const QString compta = comptabilite(donnees(),
        { QStringLiteral("INSERT INTO SysArchiveE (Dossier) VALUES ('CPT01')"),
            insertionSession(
                "CPT01", "M200801", "janv. 2008 (Mensuel)", "M", true, "1/1/2008", "1/31/2008") });
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("LanceArchivage"), { compta }));
    forms::DoEvents();
    EXPECT_EQ(textes(), QStringList { closing::MessageRienDemandeParLaComptabilite.mid(2).replace(u'@', u'\n') });
    EXPECT_TRUE(moteur.demandes.isEmpty());
}

// A unit recorded that no longer exists is said and replaced by the default; "\\" + this
// computer passes "&Continuer;F2" as it is, another server's name only when it is a folder.
TEST_F(FenetresArchivage, UneUniteQuiNExistePlusEstDiteEtCetOrdinateurPasseTelQuel)
{
    // One closed journal is enough for the wizard to have periods to offer and therefore to open.
    journal(QStringLiteral("AC"), QStringLiteral("#2/29/2008#"));
    closing::CreeTablesArchive();
    execute(QStringLiteral("INSERT INTO SysArchiveE (Chemin, Dossier) VALUES ('Q:\\Disparu', 'DOSS01')"));
    const QString ici = QStringLiteral("\\\\") + win::GetComputerName();
    pilote->quandAffichee(QStringLiteral("frmArchive"), [&](forms::Form& f) {
        auto& w = dynamic_cast<closing::frmArchive&>(f);
        EXPECT_EQ(w.Saisie(0).Text(), closing::UniteArchiveParDefaut());
        // Unlike the linked mode, the user may correct the unit that replaced the missing one.
        EXPECT_TRUE(w.Saisie(0).Enabled());
        // The refused name comes first, while page 1 is still showing; once a unit has passed, the
        // wizard is on the notice and the helper could no longer prove a refusal.
        EXPECT_FALSE(passe(w, QStringLiteral("\\\\AUTRESERVEUR")));
        EXPECT_TRUE(passe(w, ici));
        pilote->clique(w.Bouton(closing::frmArchive::BoutonQuitter));
    });
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("LanceArchivage")));
    forms::DoEvents();
    // The whole list is compared: one box at the opening, one for the other server. This
    // computer's name must therefore pass without any message.
    EXPECT_EQ(textes(),
        (QStringList { closing::MessageUniteAbsente(QStringLiteral("Q:\\Disparu")).mid(2).replace(u'@', u'\n'),
            QStringLiteral("L'unité d'archivage n'existe pas.\n\nL'unité d'archivage renseignée n'existe pas ou plus, "
                           "veuillez\nrecréer celle-ci afin de pouvoir lancer l'archivage souhaité.") }));
}

} // namespace
