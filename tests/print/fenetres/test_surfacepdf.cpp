// Our PDF writer under the block renderer: a page of labels in the models' faces, drawn both on
// Qt's PDF engine and on ours, puts every word at the same place (read back with pdftotext's
// word boxes); an edition in those faces goes through our writer, one in another face through
// Qt's.

#include "tests/print/fenetres/texte_pdf.h"
#include "print/fenetres/peripheriques.h"
#include "print/fenetres/surfacepdf.h"
#include "print/fenetres/surfacepeintre.h"
#include "print/pagesedition.h"
#include "print/script.h"
#include "tests/print/impression_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace print::test {
namespace {

    // Draws one page of labels twice, through SurfacePeintre over a QPdfWriter and through
    // SurfacePdf over EcrivainPdf, then compares the two lists of words index by index. The
    // fixture's drawing helper sets up the shared engine state afresh for each surface, so both
    // runs start from the same place. The parameterised test launches this same executable again,
    // filtered to that comparison, because the font configuration has to be in the environment
    // before the process starts. The last test goes through the engine's whole edition path
    // instead and looks at the raw bytes of the PDF to tell which writer made it.
    struct Mot
    {
        QString texte;
        double gauche, haut, droite, bas;
    };

    // The words of the first page with their boxes, in points.
    QList<Mot> motsDuPdf(const QString& fichier)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"), fichier,
                                                  QStringLiteral("-") });
        // A pdftotext that cannot start or runs past 30 seconds gives an empty list, which the
        // caller's minimum word count turns into a failure.
        if (!p.waitForFinished(30000)) return {};
        // The coordinates accept digits and a point only, so a word at a negative position does
        // not match and is missing from the list: the counts then differ.
        static const QRegularExpression mot(QStringLiteral(
            "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
        QList<Mot> mots;
        for (auto it = mot.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
            const auto m = it.next();
            mots.append({ m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                m.captured(4).toDouble() });
        }
        return mots;
    }

    // The four numbers are the left, top, right and bottom edges, not a size. The 9 points
    // zoneModele sets are replaced by the size given here.
    ControleModele libelle(int g, int h, int d, int b, const char* texte, const char* police, int taille, int cadrage)
    {
        ControleModele c = zoneModele(ControleLibelle, g, h, d, b);
        c.libelle = texte;
        c.police = police;
        c.taille = taille;
        c.cadrage = cadrage;
        return c;
    }

    // Labels in each family, left, centred and right, bold and italic, a text broken into lines,
    // amounts against the right edge of their control and a frame.
    ModeleEdition pageDeLibelles()
    {
        ModeleEdition m;
        BlocModele b;
        b.nom = "Corps";
        b.hauteur = 300;
        // Accents are single bytes, with \x80 for the euro sign, which the edition test reads back
        // as "€". The literal is split after \xE9 before "criture" because c is a hexadecimal
        // digit and would be taken into the escape. The order matters: the lines below, and the
        // edition test, reach controls by index.
        m.controles = {
            libelle(20, 10, 680, 40, "Grand livre g\xE9n\xE9ral", "Arial", 16, CadrageCentre),
            libelle(20, 50, 300, 68, "Compte 401000 : Fournisseurs", "Times New Roman", 11, 0),
            libelle(320, 50, 680, 68, "Solde \xE0 reporter 12 345,67 \x80", "Courier New", 10, CadrageDroite),
            libelle(20, 80, 250, 160, "Un libell\xE9 d'\xE9""criture assez long pour tenir sur plusieurs lignes de sa zone",
                "Arial", 9, 0),
            libelle(260, 80, 400, 98, "1 234 567,89", "Arial", 9, CadrageDroite),
            libelle(410, 80, 540, 98, "-98 765,43", "Helvetica", 9, CadrageDroite),
            zoneModele(ControleRectangle, 20, 170, 680, 200),
            libelle(30, 176, 670, 194, "Cumul du compte", "Arial", 10, 0),
        };
        m.controles[1].gras = 1;
        m.controles[2].italique = 1;
        for (int c = 0; c < m.controles.size(); ++c) b.controles << qint32(c);
        // One character of edges for each control, here eight spaces, the same length as the list
        // of indices.
        b.bords = QByteArray(m.controles.size(), ' ');
        m.blocs = { b };
        return m;
    }

    class SurfacePdfTest : public ImpressionTest
    {
    protected:
        void SetUp() override
        {
            ImpressionTest::SetUp();
            // Skipping in SetUp keeps the test body from running. A skipped test still leaves exit
            // code 0, which the test that launches this one as a child process has to allow for.
            if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
                GTEST_SKIP() << "pdftotext (poppler-utils) is missing: scripts/install-deps installs it";
            script::InitScript();
            moteur.Travail.ModeSortie = QStringLiteral("I");
        }
        void imprime(SurfaceBloc* surface)
        {
            ChargeModeleEdition(pageDeLibelles());
            EtatPage& p = moteur.PageCourante;
            // A new page state puts the column and position back to their start; without it the
            // second drawing would carry on from where the first one ended.
            p = EtatPage();
            p.hauteurPage = 1100;
            p.largeurPage = 700;
            p.surface = surface;
            // Design pixels become device units at 600 an inch: at 96 pixels an inch the factor is
            // 6.25, so a right edge at 680 falls at 4250 units.
            moteur.EchelleSortieX = moteur.EchelleSortieY = float(600.0 / PointsParPouceEcran);
            NouvellePage();
            ImprBlocDirect(0, p.colonneX, p.positionY);
            FinPage();
        }
    };

    TEST_F(SurfacePdfTest, LesMotsSontAuxMemesPlacesQueSurLeMoteurDeQt)
    {
        const QString qt = temp.filePath(QStringLiteral("qt.pdf"));
        {
            // The inner scope matters: leaving it destroys the surface, then the painter, then the
            // writer, so the file is complete before pdftotext reads it.
            QPdfWriter pdf(qt);
            pdf.setResolution(600);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            // Without margins the origin is the corner of the sheet, as it is for our writer; a
            // margin would shift each word of this side only.
            pdf.setPageMargins(QMarginsF());
            QPainter peintre(&pdf);
            SurfacePeintre s(peintre, pdf);
            imprime(&s);
        }
        const QString nous = temp.filePath(QStringLiteral("nous.pdf"));
        {
            EcrivainPdf e;
            ASSERT_TRUE(e.ouvre(nous, QString(), QString()));
            e.debutPage(595.28, 841.89);
            // A unit of 1/600 inch is 0.12 point, so the 4250 units of the edge at 680 come to 510
            // points, on an A4 page given in points.
            SurfacePdf s(e, 72.0 / 600);
            imprime(&s);
            e.finPage();
            ASSERT_TRUE(e.ferme());
        }
        const QList<Mot> attendus = motsDuPdf(qt);
        const QList<Mot> mots = motsDuPdf(nous);
        // Two empty lists would have equal sizes and pass the loop unseen. The labels hold 34
        // words separated by spaces, so 20 leaves room for pdftotext to join some of them.
        ASSERT_GE(attendus.size(), 20);
        // Has to stop the test here, since the loop indexes both lists with the same i.
        ASSERT_EQ(mots.size(), attendus.size());
        for (qsizetype i = 0; i < mots.size(); ++i) {
            const Mot& a = attendus[i];
            const Mot& m = mots[i];
            EXPECT_EQ(m.texte, a.texte);
            // Same widths (the faces are metric-compatible), same lines. Qt kerns a few pairs ("To",
            // "AV") where ours, as the printers of Windows, does not: the page's words avoid them.
            EXPECT_NEAR(m.gauche, a.gauche, 1.0) << m.texte.toStdString();
            EXPECT_NEAR(m.droite, a.droite, 1.0) << m.texte.toStdString();
            // Only the bottom of the box is compared vertically, with 2 points of tolerance
            // against 1 for the sides; the top is read but not checked.
            EXPECT_NEAR(m.bas, a.bas, 2.0) << m.texte.toStdString();
        }
        // Nothing runs past the right edge of its control (680 design pixels at 96 an inch).
        for (const Mot& m : mots) EXPECT_LE(m.droite, 680 * 0.75 + 0.5) << m.texte.toStdString();
    }

    // The test above in a process of its own under a fontconfig configuration: fonts-urw-base35
    // simulated (other faces answering "Arial", "Helvetica" and "Times"), or no system fonts
    // at all but DejaVu (the program's faces then come from their files only).
    struct CasPolices
    {
        // Becomes part of the test's name, so it must be unique and made of ASCII letters, digits
        // or underscores, as GoogleTest requires.
        const char* nom;
        const char* configuration; // %1: the folder of the simulated faces
    };

    // Does not derive from ImpressionTest: this process draws nothing, and the child sets up its
    // own engine.
    class PolicesDeLaMachine : public ::testing::TestWithParam<CasPolices>
    {
    };

    TEST_P(PolicesDeLaMachine, LesMotsRestentAuxMemesPlaces)
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is missing: scripts/install-deps installs it";
        QTemporaryDir dossier;
        ASSERT_TRUE(dossier.isValid());
        // The folder name is part of the rule: the configuration matches files whose path contains
        // "urw/DejaVuSans.ttf", so the copies are renamed to other families while the system's own
        // DejaVu files keep theirs.
        const QString faces = dossier.filePath(QStringLiteral("urw"));
        ASSERT_TRUE(QDir().mkpath(faces));
        for (const char* f : { "DejaVuSans.ttf", "DejaVuSerif.ttf" })
            ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/share/fonts/truetype/dejavu/") + QLatin1String(f),
                QDir(faces).filePath(QLatin1String(f))))
                << f << " (fonts-dejavu-core)";
        const QString conf = dossier.filePath(QStringLiteral("fonts.conf"));
        {
            // The scope closes the file, and so flushes it, before the child process reads it.
            QFile f(conf);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QString::fromUtf8(GetParam().configuration).arg(faces, dossier.filePath(QStringLiteral("cache"))).toUtf8());
        }
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FONTCONFIG_FILE"), conf);
        env.insert(QStringLiteral("XDG_CACHE_HOME"), dossier.filePath(QStringLiteral("cache")));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        // The filter repeats the test's full name as text, so renaming that test means changing it
        // here too.
        p.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--gtest_filter=SurfacePdfTest.LesMotsSontAuxMemesPlacesQueSurLeMoteurDeQt") });
        ASSERT_TRUE(p.waitForFinished(120000));
        const QString sortie = QString::fromUtf8(p.readAll());
        EXPECT_EQ(p.exitCode(), 0) << sortie.toStdString();
        // Exit code 0 is not enough: a skipped test, or a filter that matches nothing, also ends
        // with 0 but reports no test passed.
        EXPECT_TRUE(sortie.contains(QStringLiteral("[  PASSED  ] 1 test"))) << sortie.toStdString();
    }

    // The second configuration keeps %1 in an XML comment on purpose: arg with two values gives
    // the first to the lowest marker present, so without %1 the cache folder would become the
    // folder of the faces.
    INSTANTIATE_TEST_SUITE_P(Configurations, PolicesDeLaMachine,
        ::testing::Values(CasPolices { "AutresFacesDesMemesFamilles", R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <dir>%1</dir>
  <cachedir>%2</cachedir>
  <match target="scan">
    <test name="file" compare="contains"><string>urw/DejaVuSans.ttf</string></test>
    <edit name="family" mode="assign" binding="same"><string>Helvetica</string></edit>
  </match>
  <match target="scan">
    <test name="file" compare="contains"><string>urw/DejaVuSerif.ttf</string></test>
    <edit name="family" mode="assign" binding="same"><string>Times</string></edit>
  </match>
  <alias binding="same"><family>Arial</family><prefer><family>Helvetica</family></prefer></alias>
  <alias binding="same"><family>Times New Roman</family><prefer><family>Times</family></prefer></alias>
</fontconfig>
)" },
            CasPolices { "SansLesPolicesDuSysteme", R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>%2</cachedir>
  <!-- %1 -->
</fontconfig>
)" }),
        [](const ::testing::TestParamInfo<CasPolices>& i) { return std::string(i.param.nom); });

    // An edition printed to PDF by its script, as the Print menu does.
    class ServicesLibelles : public ServicesImpressionFenetres
    {
    public:
        // Puts the test's own model in place of a stored one. Returning false lets the job go on,
        // as the pages printed below show.
        bool PrepareEdition(TravailImpression&, int&) override
        {
            ChargeModeleEdition(modele);
            return false;
        }
        ModeleEdition modele;
    };

    TEST_F(SurfacePdfTest, UneEditionAuxFacesStandardPasseParNotreEcrivain)
    {
        FabriquePeripheriquesQt qt;
        moteur.Fabrique = &qt;
        const auto imprime = [this](const char* police, const QString& fichier) {
            ServicesLibelles s;
            s.modele = pageDeLibelles();
            // Control 4 is the amount "1 234 567,89", so a single label out of the eight controls
            // changes face between the two runs.
            s.modele.controles[4].police = police;
            moteur.Services = &s;
            TravailImpression t = travail(QStringLiteral("P"));
            t.FichierPDF = fichier;
            t.Script = QStringLiteral("Pour I = 1 A 5\n Imprimer Corps\nSuivant\n");
            const bool ok = moteurImpression().ImprimeEdition(t);
            // The services object dies with this call, so the engine goes back to the fixture's
            // before returning.
            moteur.Services = &services;
            QFile f(fichier);
            return ok && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QString standard = temp.filePath(QStringLiteral("standard.pdf"));
        const QByteArray notre = imprime("Arial", standard);
        // The space after the name keeps /Helvetica-Bold and the other variants from matching.
        EXPECT_TRUE(notre.contains("/BaseFont /Helvetica ")) << "our writer";
        EXPECT_FALSE(notre.contains("FontFile")) << "no face embedded";
        // pdftotext ends each page with a form feed, so skipping empty parts drops the piece after
        // the last one.
        const QStringList pages = texteDuPdf(standard).split(QChar(u'\f'), Qt::SkipEmptyParts);
        // Five bodies make 3 + 2: three take 900 in height and a fourth would need 1200.
        ASSERT_EQ(pages.size(), 2) << "three bodies of 300 on a page";
        EXPECT_TRUE(pages[0].contains(QStringLiteral("Grand livre général")));
        EXPECT_TRUE(pages[1].contains(QStringLiteral("Solde à reporter 12 345,67 €"))) << pages[1].toStdString();

        const QByteArray autre = imprime("Wingdings", temp.filePath(QStringLiteral("autre.pdf")));
        // Checked first, because a failed print returns no bytes and would satisfy the next line
        // too.
        EXPECT_FALSE(autre.isEmpty());
        EXPECT_FALSE(autre.contains("/BaseFont /Helvetica ")) << "a face the standard ones cannot stand for: Qt's engine";
    }

} // namespace
} // namespace print::test
