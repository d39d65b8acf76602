// The yearly VAT return library as the program meets it: the library chosen in the program folder
// for a period, loaded at run time and called with the three exchange files; its window driven
// through the shared forms run time; every failure of the call coming back with its message; and
// a plain C caller that has no application object.

#include "tests/vatreturn/fenetres/retourtva.h"

#include "core/etat.h"
#include "platform/codepage/codepage.h"
#include "platform/forms/clavier.h"
#include "platform/forms/controles.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "vatreturn/appeltva.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using vztest::RetourTVA;

namespace {

// Runs each test in a temporary folder with its own machine root, program folder and exchange
// folder. A test first puts a library in the program folder, real with place() or empty with
// vide(), then registers with the pilot what to do in the modal window, and last makes the call
// through appelle(), which hands back the error text. The program folder reaches the search
// through the shared core state, so SetUp resets that state before filling it in. TearDown fails a
// test whose pilot has recorded errors.
class AppelTVA : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        core::reinitialiseEtat();
        pilote = std::make_unique<forms::Pilote>();
        QDir(tmp.path()).mkpath(QStringLiteral("machine"));
        win::definitRacineMachine(tmp.path() + QStringLiteral("/machine"));
        QDir(tmp.path()).mkpath(QStringLiteral("programme"));
        QDir(tmp.path()).mkpath(QStringLiteral("echange"));
        core::programme().RepProgramme = win::cheminWindows(programme());
    }
    void TearDown() override
    {
        // The errors are read before the reset, which destroys the pilot that holds them.
        EXPECT_TRUE(pilote->erreurs().isEmpty()) << pilote->descriptionsErreurs().join(u'\n').toStdString();
        pilote.reset();
    }
    QString programme() const { return tmp.path() + QStringLiteral("/programme"); }
    void place(const QString& nom) const
    {
        // QFile::copy does not overwrite, so a name can be placed once per test. A failed
        // assertion leaves only this helper; the test itself goes on.
        ASSERT_TRUE(QFile::copy(QStringLiteral(VZ_QORTVA08), programme() + u'/' + nom));
    }
    void vide(const QString& nom) const
    {
        // Opening for writing is enough to create a file of zero bytes. It serves the tests that
        // look at names and never need the library to load.
        QFile f(programme() + u'/' + nom);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The call as the wizard makes it, with the Windows forms of the names.
    QString appelle(QString donnees, QString rubriques, QString resultat)
    {
        try {
            // The search is inside the try too. An empty return means that no error was raised; a
            // False from the call is reported here as a test failure and still returns an empty
            // text.
            EXPECT_TRUE(vatreturn::AppelDeclarationTVA(
                vatreturn::ChercheDllTVA(QStringLiteral("01/03/08")), donnees, rubriques, resultat));
        } catch (const vb::Erreur& e) {
            return e.description();
        }
        return QString();
    }
    QByteArray lis(const QString& chemin) const
    {
        QFile f(chemin);
        // A file that cannot be opened reads as empty, so the content checks fail on a missing
        // result.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir tmp;
    std::unique_ptr<forms::Pilote> pilote;
};

struct CasChoix
{
    // Becomes the suffix of the test's name, so it must be unique in the list and made of letters
    // and digits.
    const char* nom;
    QStringList fichiers;
    // The two-digit year comes last; an empty text stands for no date.
    const char* date;
    // Compared with its case, as the file is named on disk; empty when no library is to be found.
    const char* attendu;
};

// Each case gets a new fixture and so an empty program folder: the files of one case cannot sway
// the choice of the next.
class ChoixBibliotheque : public AppelTVA, public ::testing::WithParamInterface<CasChoix>
{
};

TEST_P(ChoixBibliotheque, SelonLaPeriode)
{
    for (const QString& f : GetParam().fichiers)
        vide(f);
    EXPECT_EQ(vatreturn::ChercheDllTVA(QString::fromLatin1(GetParam().date)),
        QString::fromLatin1(GetParam().attendu));
}

// With 07 and 08 present, 01/06/07 takes 07, while 01/01/09 has no library of its year and falls
// back to 08. A name without exactly two digits, such as libqorTVA8.so, is not a candidate.
INSTANTIATE_TEST_SUITE_P(AppelTVA, ChoixBibliotheque,
    ::testing::Values(CasChoix { "PeriodeDeSonAnnee", { "libqorTVA07.so", "libqorTVA08.so" }, "01/03/08",
                          "libqorTVA08.so" },
        CasChoix { "AnneeSansBibliothequeLaPlusRecente", { "libqorTVA07.so", "libqorTVA08.so" }, "01/01/09",
            "libqorTVA08.so" },
        CasChoix { "AnneePrecedente", { "libqorTVA07.so", "libqorTVA08.so" }, "01/06/07", "libqorTVA07.so" },
        CasChoix { "SansDateLaPlusRecente", { "libqorTVA07.so", "libqorTVA08.so" }, "", "libqorTVA08.so" },
        CasChoix { "NomEnMajuscules", { "LIBQORTVA08.SO" }, "01/03/08", "LIBQORTVA08.SO" },
        CasChoix { "AucuneBibliotheque", { "libqorTVA.so", "libqorTVA8.so" }, "01/03/08", "" },
        CasChoix {
            "HorsDesAnneesConnuesSeulementLaSienne", { "libqorTVA21.so" }, "01/03/21", "libqorTVA21.so" }),
    [](const ::testing::TestParamInfo<CasChoix>& i) { return std::string(i.param.nom); });

TEST_F(AppelTVA, UneBibliothequeInconnueNEstPasAppelee)
{
    // The file is there, and the search would choose it for a 2021 period, yet the call answers
    // False: being found does not make a library callable.
    vide(QStringLiteral("libqorTVA21.so"));
    QString d, r, s;
    EXPECT_FALSE(vatreturn::AppelDeclarationTVA(QStringLiteral("libqorTVA21.so"), d, r, s));
    EXPECT_FALSE(vatreturn::AppelDeclarationTVA(QStringLiteral("autre.so"), d, r, s));
    EXPECT_EQ(vatreturn::NomsDllTVA().size(), 16);
    EXPECT_EQ(vatreturn::NomsDllTVA().first(), QStringLiteral("LIBQORTVA05.SO"));
}

TEST_F(AppelTVA, LaFenetreSaisieEtLeResultatRemplace)
{
    place(QStringLiteral("libqorTVA08.so"));
    const vztest::FichiersTVA f
        = vztest::ecritFichiers(QDir(tmp.path() + QStringLiteral("/echange")), RetourTVA {});
    // An earlier result is replaced at the close.
    QFile ancien(f.resultat);
    ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
    // The startsWith check below fails if these bytes stay at the head of the file.
    ancien.write("ancien");
    ancien.close();
    QString titre;
    // Registered before the call, because the call returns only once the modal window has closed.
    // The caption is copied out here as the form no longer exists afterwards.
    pilote->pendantModal([&](forms::Form& fenetre) {
        titre = fenetre.Caption();
        auto& nom = forms::Pilote::controle<forms::TextBox>(fenetre, QStringLiteral("SaiCA3AATIERSNOM"));
        pilote->saisit(nom, QStringLiteral("Martin & Fils"));
        pilote->clique(forms::Pilote::controle(fenetre, QStringLiteral("BtSuivant")));
        // The window opens on the first of two pages, so one click on the next button reaches the
        // last.
        EXPECT_EQ(forms::Pilote::controle<forms::Label>(fenetre, QStringLiteral("LabPageActive")).Caption(),
            QStringLiteral("2 / 2"));
        pilote->clique(forms::Pilote::controle(fenetre, QStringLiteral("BtQuitter")));
    });
    EXPECT_EQ(appelle(win::cheminWindows(f.donnees), win::cheminWindows(f.rubriques),
                  win::cheminWindows(f.resultat)),
        QString());
    EXPECT_EQ(titre, QStringLiteral("Déclaration de TVA"));
    EXPECT_EQ(pilote->modalesBloquees(), 0);
    const QByteArray resultat = lis(f.resultat);
    EXPECT_TRUE(resultat.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?><RESULTATTVA>"));
    // The value is compared as it stands in the XML, where the typed & is written as an entity.
    EXPECT_EQ(vztest::valeurResultat(resultat, QStringLiteral("CA3"), QStringLiteral("AATIERSNOM")),
        QStringLiteral("Martin &amp; Fils"));
    EXPECT_TRUE(forms::Forms().isEmpty());
}

TEST_F(AppelTVA, UnNomDeResultatVideEcritCResultat)
{
    place(QStringLiteral("libqorTVA08.so"));
    const vztest::FichiersTVA f
        = vztest::ecritFichiers(QDir(tmp.path() + QStringLiteral("/echange")), RetourTVA {});
    pilote->pendantModal([&](forms::Form& fenetre) {
        // Escape closes the window without any entry, and the result is still written.
        forms::Pilote::touche(forms::vbKeyEscape);
        (void)fenetre;
    });
    // Two blanks count as no name at all. The other two names are passed in their Linux form,
    // which the call takes as well as the Windows one.
    EXPECT_EQ(appelle(f.donnees, f.rubriques, QStringLiteral("  ")), QString());
    EXPECT_TRUE(lis(win::cheminLinux(QStringLiteral("C:\\Resultat.xml"))).contains("<RESULTATTVA>"));
}

// Names with blanks around them, as a caller's fixed-width fields hand them over: the files they
// name once trimmed are the ones read.
TEST_F(AppelTVA, DesNomsEntoureDeBlancsOuvrentLeursFichiers)
{
    place(QStringLiteral("libqorTVA08.so"));
    const vztest::FichiersTVA f
        = vztest::ecritFichiers(QDir(tmp.path() + QStringLiteral("/echange")), RetourTVA {});
    pilote->pendantModal([&](forms::Form& fenetre) {
        forms::Pilote::touche(forms::vbKeyEscape);
        (void)fenetre;
    });
    // A tab is trimmed like a blank. The result name has none around it, so the file read back
    // below is exactly the one named.
    EXPECT_EQ(appelle(QStringLiteral("  ") + f.donnees + QStringLiteral(" \t"),
                  QStringLiteral(" ") + f.rubriques + QStringLiteral("  "), f.resultat),
        QString());
    EXPECT_TRUE(lis(f.resultat).contains("<RESULTATTVA>"));
}

TEST_F(AppelTVA, LesEchecsDeLAppelReviennentAvecLeurMessage)
{
    place(QStringLiteral("libqorTVA08.so"));
    const QDir echange(tmp.path() + QStringLiteral("/echange"));
    // The files are valid, so each call below fails through the names it is given and not through
    // their content.
    const vztest::FichiersTVA f = vztest::ecritFichiers(echange, RetourTVA {});
    const QString dossier = win::cheminWindows(echange.path());
    const QString absent = win::cheminWindows(echange.filePath(QStringLiteral("absent.xml")));
    // Both names are blank here, and the message is about the data file: it is checked before the
    // definitions.
    EXPECT_EQ(appelle(QStringLiteral(" \t"), QString(), f.resultat),
        QStringLiteral("Module TVA : Le fichier de données de TVA est inconnu"));
    // A folder exists but is not a file, so it gets the same message as a missing name, quoted in
    // the Windows form it was passed in.
    EXPECT_EQ(appelle(dossier, f.rubriques, f.resultat),
        QStringLiteral("Le fichier '") + dossier + QStringLiteral("' est introuvable"));
    EXPECT_EQ(appelle(absent, f.rubriques, f.resultat),
        QStringLiteral("Le fichier '") + absent + QStringLiteral("' est introuvable"));
    EXPECT_EQ(appelle(f.donnees, QString(), f.resultat),
        QStringLiteral("Module TVA : Le fichier de définition des rubriques est inconnu"));
    // The four failures above come back only as text; none of them shows a message box.
    EXPECT_TRUE(pilote->messages().boites().isEmpty());
    // Definitions the window cannot work with: the reports, then the call fails; nothing shown,
    // nothing written.
    RetourTVA sansNeant;
    sansNeant.absentes << QStringLiteral("CA3:KF");
    const vztest::FichiersTVA g = vztest::ecritFichiers(echange, sansNeant);
    // Clears any result under this name, so that the check at the end speaks for this call alone.
    QFile::remove(g.resultat);
    const QString message = appelle(g.donnees, g.rubriques, g.resultat);
    // The missing definition, given to the writer as CA3:KF, is named without the colon.
    EXPECT_TRUE(message.contains(QStringLiteral("CA3KF"))) << message.toStdString();
    EXPECT_FALSE(pilote->messages().boites().isEmpty());
    EXPECT_EQ(pilote->modalesBloquees(), 0);
    EXPECT_FALSE(QFile::exists(g.resultat));
    EXPECT_TRUE(forms::Forms().isEmpty());
}

TEST_F(AppelTVA, UnAppelantCSansApplicationRecoitLeMessage)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Lets Qt start in the child process on a machine without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    // The data name is empty, so the call stops at its first check and x and y need not exist.
    // They still have to be passed, since the caller exits with 2 when it gets fewer than four
    // arguments.
    p.start(QStringLiteral(VZ_APPELANT),
        { QStringLiteral(VZ_QORTVA08), QString(), QStringLiteral("x"), QStringLiteral("y") });
    ASSERT_TRUE(p.waitForFinished(60000));
    // The exit code is 0 even though the declaration fails, because the caller prints the message
    // and ends normally. A 3 would mean that the library did not load, a 4 that an entry point is
    // missing.
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // The message crosses the C boundary in Windows-1252, one byte for each é; the line break is
    // added by the caller's printf.
    EXPECT_EQ(p.readAllStandardOutput(),
        codepage::toCp1252(QStringLiteral("Module TVA : Le fichier de données de TVA est inconnu\n")));
}

} // namespace
