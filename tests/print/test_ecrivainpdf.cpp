// Our PDF writer read back: by a small reader of its own structure (header, table of objects,
// page tree, deflated page contents), and by poppler's pdftotext when it is installed.

#include "print/ecrivainpdf.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace print::test {
namespace {

    // A PDF file as our writer lays it out, its objects found through its table.
    struct PdfRelu
    {
        explicit PdfRelu(const QString& fichier)
        {
            QFile f(fichier);
            if (f.open(QIODevice::ReadOnly)) octets = f.readAll();
        }
        // The offset startxref gives, -1 when the file does not end as a PDF does.
        qsizetype debutTable() const
        {
            static const QRegularExpression fin(QStringLiteral("startxref\\n(\\d+)\\n%%EOF\\n$"));
            const auto m = fin.match(QString::fromLatin1(octets.right(40)));
            return m.hasMatch() ? m.captured(1).toLongLong() : -1;
        }
        // The offsets of objects 1 to n, from the table.
        QList<qsizetype> positions() const
        {
            QList<qsizetype> p;
            const qsizetype t = debutTable();
            if (t < 0 || !octets.mid(t).startsWith("xref\n0 ")) return p;
            const qsizetype ligne = octets.indexOf('\n', t + 5);
            const int n = octets.mid(t + 7, ligne - t - 7).toInt();
            const qsizetype premiere = ligne + 1 + 20; // object 0, free
            for (int i = 1; i < n; ++i) p << octets.mid(premiere + qsizetype(i - 1) * 20, 10).toLongLong();
            return p;
        }
        QByteArray objet(int numero) const
        {
            const QList<qsizetype> p = positions();
            if (numero < 1 || numero > p.size()) return {};
            const qsizetype debut = p[numero - 1];
            return octets.mid(debut, octets.indexOf("endobj", debut) - debut);
        }
        int nombrePages() const
        {
            static const QRegularExpression compte(QStringLiteral("/Type /Pages /Count (\\d+)"));
            return compte.match(QString::fromLatin1(objet(2))).captured(1).toInt();
        }
        // The inflated content of the page (from 1).
        QByteArray contenuPage(int page) const
        {
            static const QRegularExpression kids(QStringLiteral("(\\d+) 0 R"));
            const QString arbre = QString::fromLatin1(objet(2));
            auto it = kids.globalMatch(arbre.mid(arbre.indexOf(u'[')));
            for (int n = 1; it.hasNext(); ++n) {
                const int numero = it.next().captured(1).toInt();
                if (n != page) continue;
                static const QRegularExpression contenu(QStringLiteral("/Contents (\\d+) 0 R"));
                const QByteArray flux = objet(contenu.match(QString::fromLatin1(objet(numero))).captured(1).toInt());
                const qsizetype debut = flux.indexOf("stream\n") + 7;
                const qsizetype fin = flux.lastIndexOf("\nendstream");
                QByteArray zlib = flux.mid(debut, fin - debut);
                // qUncompress wants the expected size first: an upper bound does.
                zlib.prepend(QByteArray("\x00\x10\x00\x00", 4));
                return qUncompress(zlib);
            }
            return {};
        }
        QByteArray octets;
    };

    QString pdftotext(const QString& fichier)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), fichier, QStringLiteral("-") });
        if (!p.waitForFinished(30000)) return {};
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    class EcrivainPdfTest : public ::testing::Test
    {
    protected:
        QString fichier(const char* nom) const { return temp.filePath(QString::fromLatin1(nom)); }
        QTemporaryDir temp;
    };

    TEST_F(EcrivainPdfTest, LeFichierRelutSesObjetsSesPagesEtSesTextes)
    {
        const QString f = fichier("trois.pdf");
        EcrivainPdf e;
        ASSERT_TRUE(e.ouvre(f, QStringLiteral("Grand livre - Société"), QStringLiteral("Grand livre")));
        const int helvetica = FacePdf(FamillePdf::Helvetica, false, false);
        for (int page = 1; page <= 3; ++page) {
            e.debutPage(595.28, 841.89);
            e.texte(helvetica, 10, 50, 60, QStringLiteral("Page %1").arg(page), 0);
            if (page == 2) {
                e.texte(FacePdf(FamillePdf::Times, true, false), 12, 50, 100, QStringLiteral("Café à 12 € (net) \\ fin"), 0x0000FF);
                e.remplit(50, 120, 100, 10, 0x00FFFF);
                e.cadre(50, 140, 100, 40, 1, 0, -1, 5);
                e.ligne(50, 200, 300, 200, 0.5, 0x808080);
            }
            e.finPage();
        }
        ASSERT_TRUE(e.ferme());

        const PdfRelu pdf(f);
        EXPECT_TRUE(pdf.octets.startsWith("%PDF-1.4\n"));
        const QList<qsizetype> positions = pdf.positions();
        ASSERT_FALSE(positions.isEmpty()) << "no table of objects where startxref points";
        for (int n = 1; n <= positions.size(); ++n)
            EXPECT_TRUE(pdf.octets.mid(positions[n - 1]).startsWith(QByteArray(QByteArray::number(n) + " 0 obj\n"))) << "object " << n;
        EXPECT_EQ(pdf.nombrePages(), 3);
        const QByteArray deuxieme = pdf.contenuPage(2);
        // Windows-1252 in the string: é is E9, € is 80; parentheses and backslash escaped.
        EXPECT_TRUE(deuxieme.contains("(Caf\xE9 \xE0 12 \x80 \\(net\\) \\\\ fin)Tj")) << deuxieme.toStdString();
        EXPECT_TRUE(deuxieme.contains("/F5 12 Tf")) << "Times-Bold at 12 points";
        EXPECT_TRUE(pdf.contenuPage(3).contains("(Page 3)Tj"));
        EXPECT_TRUE(pdf.objet(9).contains("/BaseFont /Times-Bold /Encoding /WinAnsiEncoding"));

        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is missing: scripts/install-deps installs it";
        const QStringList pages = pdftotext(f).split(QChar(u'\f'), Qt::SkipEmptyParts);
        ASSERT_EQ(pages.size(), 3);
        EXPECT_TRUE(pages[1].contains(QStringLiteral("Café à 12 € (net) \\ fin"))) << pages[1].toStdString();
        EXPECT_TRUE(pages[2].contains(QStringLiteral("Page 3")));
    }

    TEST_F(EcrivainPdfTest, UnDocumentSansPageEstUnePageBlanche)
    {
        const QString f = fichier("vide.pdf");
        EcrivainPdf e;
        ASSERT_TRUE(e.ouvre(f, QString(), QString()));
        ASSERT_TRUE(e.ferme());
        const PdfRelu pdf(f);
        EXPECT_EQ(pdf.nombrePages(), 1);
        EXPECT_FALSE(pdf.positions().isEmpty());
    }

    TEST_F(EcrivainPdfTest, UnDocumentAbandonneOuImpossibleNeLaissePasDeFichier)
    {
        EcrivainPdf e;
        EXPECT_FALSE(e.ouvre(fichier("absent/dossier.pdf"), QString(), QString()));
        const QString f = fichier("abandon.pdf");
        ASSERT_TRUE(e.ouvre(f, QString(), QString()));
        e.debutPage(595.28, 841.89);
        e.texte(0, 10, 10, 10, QStringLiteral("début"), 0);
        e.abandonne();
        EXPECT_FALSE(QFile::exists(f));
    }

    TEST_F(EcrivainPdfTest, UneImageEcriteUneFoisSeRedessineParSaCle)
    {
        const QString f = fichier("logo.pdf");
        EcrivainPdf e;
        ASSERT_TRUE(e.ouvre(f, QString(), QString()));
        const QByteArray rouge = QByteArray("\xFF\x00\x00", 3).repeated(4);
        for (int page = 0; page < 2; ++page) {
            e.debutPage(595.28, 841.89);
            if (!e.imageConnue("logo", 10, 10, 40, 40)) e.image(rouge, 2, 2, 10, 10, 40, 40, "logo");
            e.finPage();
        }
        EXPECT_FALSE(e.imageConnue("logo", 10, 10, 40, 40)) << "no page open";
        ASSERT_TRUE(e.ferme());
        const PdfRelu pdf(f);
        EXPECT_EQ(pdf.octets.count("/Subtype /Image"), 1);
        EXPECT_EQ(pdf.octets.count("/XObject << /I1 16 0 R >>"), 2) << "both pages draw the same object";
        EXPECT_TRUE(pdf.contenuPage(2).contains("40 0 0 40 10 791.89 cm /I1 Do Q"));
    }

    // What a clip's Q brings back is said again after it, and only that.
    TEST_F(EcrivainPdfTest, LaCouleurEtLaPoliceSuiventLEtatRestaureParQ)
    {
        const QString f = fichier("etat.pdf");
        EcrivainPdf e;
        ASSERT_TRUE(e.ouvre(f, QString(), QString()));
        e.debutPage(595.28, 841.89);
        e.texte(0, 10, 10, 20, QStringLiteral("noir"), 0);
        e.decoupe(0, 0, 100, 100);
        e.texte(0, 10, 10, 40, QStringLiteral("rouge"), 0x0000FF);
        e.decoupe(0, 0, 100, 100); // the same zone again: still one clip
        e.texte(1, 12, 10, 60, QStringLiteral("gras"), 0x0000FF);
        e.retireDecoupe();
        e.texte(0, 10, 10, 80, QStringLiteral("rouge encore"), 0x0000FF);
        e.texte(0, 10, 10, 100, QStringLiteral("noir encore"), 0);
        e.finPage();
        ASSERT_TRUE(e.ferme());
        const QByteArray c = PdfRelu(f).contenuPage(1);
        EXPECT_EQ(c.count("re W n"), 1) << c.toStdString();
        const qsizetype q = c.indexOf("Q\n");
        ASSERT_GT(q, 0);
        // Q brought back black and Helvetica 10: red is said again, the font is not.
        EXPECT_TRUE(c.mid(q).startsWith("Q\n1 0 0 rg\nBT\n10 ")) << c.mid(q).toStdString();
        EXPECT_TRUE(c.mid(q).contains("0 0 0 rg\nBT\n10 ")) << c.mid(q).toStdString();
    }

    struct CasLargeur
    {
        FamillePdf famille;
        bool gras;
        const char16_t* texte;
        std::int64_t milliemes;
    };

    TEST(LargeursPdf, LesLargeursSontCellesDesFacesStandard)
    {
        const CasLargeur cas[] = {
            { FamillePdf::Helvetica, false, u"é€", 556 + 556 },
            { FamillePdf::Helvetica, false, u"Total général", 611 + 556 + 278 + 556 + 222 + 278 + 556 + 556 + 556 + 556 + 333 + 556 + 222 },
            { FamillePdf::Helvetica, true, u"W", 944 },
            { FamillePdf::Times, false, u"W", 944 },
            { FamillePdf::Courier, false, u"1 234,56", 8 * 600 },
            // A letter Windows-1252 lacks is written and measured as '?'.
            { FamillePdf::Helvetica, false, u"ő", 556 },
        };
        for (const CasLargeur& c : cas)
            EXPECT_EQ(LargeurTextePdf(FacePdf(c.famille, c.gras, false), QString::fromUtf16(c.texte)), c.milliemes)
                << QString::fromUtf16(c.texte).toStdString();
    }

    TEST(LargeursPdf, LesFacesDesModelesOntUneFaceStandard)
    {
        bool connue = false;
        EXPECT_EQ(FamilleStandard(QStringLiteral("Arial"), &connue), FamillePdf::Helvetica);
        EXPECT_TRUE(connue);
        EXPECT_EQ(FamilleStandard(QStringLiteral("Times New Roman")), FamillePdf::Times);
        EXPECT_EQ(FamilleStandard(QStringLiteral(" courier new ")), FamillePdf::Courier);
        EXPECT_EQ(FamilleStandard(QString()), FamillePdf::Courier) << "a control without a face prints in Courier";
        FamilleStandard(QStringLiteral("Wingdings"), &connue);
        EXPECT_FALSE(connue);
    }

} // namespace
} // namespace print::test
