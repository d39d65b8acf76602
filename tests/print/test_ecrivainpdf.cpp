// Our PDF writer read back: by a small reader of its own structure (header, table of objects,
// page tree, deflated page contents), and by poppler's pdftotext when it is installed.

#include "print/ecrivainpdf.h"

#include <QFile>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace print::test {
namespace {

    // A PDF file as our writer lays it out, its objects found through its table.
    struct PdfRelu
    {
        // A file that cannot be opened leaves octets empty. Then debutTable gives -1 and positions
        // an empty list, so the tests fail on their expectations instead of reading out of bounds.
        explicit PdfRelu(const QString& fichier)
        {
            QFile f(fichier);
            if (f.open(QIODevice::ReadOnly)) octets = f.readAll();
        }
        // The offset startxref gives, -1 when the file does not end as a PDF does.
        qsizetype debutTable() const
        {
            static const QRegularExpression fin(QStringLiteral("startxref\\n(\\d+)\\n%%EOF\\n$"));
            // Forty bytes are enough: the fixed words and line ends take 17, which leaves 23 for
            // the digits. Latin-1 maps each byte to one character, so binary data in the tail does
            // no harm.
            const auto m = fin.match(QString::fromLatin1(octets.right(40)));
            return m.hasMatch() ? m.captured(1).toLongLong() : -1;
        }
        // The offsets of objects 1 to n, from the table.
        QList<qsizetype> positions() const
        {
            QList<qsizetype> p;
            const qsizetype t = debutTable();
            // The table must be one section starting at object 0. An empty list means the offset
            // was missing or did not point at such a table.
            if (t < 0 || !octets.mid(t).startsWith("xref\n0 ")) return p;
            // Skips the 5 bytes of "xref" and its line end, to find the end of the line holding "0
            // n".
            const qsizetype ligne = octets.indexOf('\n', t + 5);
            // n counts object 0 too: "0 17" describes objects 1 to 16. The 7 bytes skipped are
            // "xref", its line end and "0 ".
            const int n = octets.mid(t + 7, ligne - t - 7).toInt();
            const qsizetype premiere = ligne + 1 + 20; // object 0, free
            // Each entry is exactly 20 bytes and begins with a 10-digit offset, so entry i is
            // found by arithmetic: object 3 is read 40 bytes after object 1.
            for (int i = 1; i < n; ++i) p << octets.mid(premiere + qsizetype(i - 1) * 20, 10).toLongLong();
            return p;
        }
        // The bytes from the object's own "n 0 obj" line up to its endobj. A number outside the
        // table gives an empty array, which the callers' searches then fail to match.
        QByteArray objet(int numero) const
        {
            const QList<qsizetype> p = positions();
            if (numero < 1 || numero > p.size()) return {};
            const qsizetype debut = p[numero - 1];
            return octets.mid(debut, octets.indexOf("endobj", debut) - debut);
        }
        int nombrePages() const
        {
            // The page tree is looked for in object 2, where the writer puts it. With no match the
            // capture is empty and the count reads as 0.
            static const QRegularExpression compte(QStringLiteral("/Type /Pages /Count (\\d+)"));
            return compte.match(QString::fromLatin1(objet(2))).captured(1).toInt();
        }
        // The inflated content of the page (from 1).
        QByteArray contenuPage(int page) const
        {
            static const QRegularExpression kids(QStringLiteral("(\\d+) 0 R"));
            const QString arbre = QString::fromLatin1(objet(2));
            // Starting at the bracket leaves out references written before the list of pages,
            // which would shift the page numbers.
            auto it = kids.globalMatch(arbre.mid(arbre.indexOf(u'[')));
            // Walks the page references in order until n reaches the page asked; a page past the
            // last one falls through to the empty array.
            for (int n = 1; it.hasNext(); ++n) {
                const int numero = it.next().captured(1).toInt();
                if (n != page) continue;
                static const QRegularExpression contenu(QStringLiteral("/Contents (\\d+) 0 R"));
                // Two steps: the page object names its content object, then that object is read
                // for its stream.
                const QByteArray flux = objet(contenu.match(QString::fromLatin1(objet(numero))).captured(1).toInt());
                const qsizetype debut = flux.indexOf("stream\n") + 7;
                // Searched from the end, because compressed bytes may hold the same sequence by
                // chance.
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

    // The text of the whole file, taken from the program's standard output, which the final "-"
    // asks for. Empty when it cannot start or is not done after 30 seconds.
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
        // Files go into a temporary folder that is removed with the fixture, so each test starts
        // with an empty one.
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
            // An A4 page in points. The writer's coordinates run down from the top of the page,
            // while the file's run up from the bottom.
            e.debutPage(595.28, 841.89);
            e.texte(helvetica, 10, 50, 60, QStringLiteral("Page %1").arg(page), 0);
            if (page == 2) {
                // Chosen for what a PDF string must escape or recode: accents, the euro sign,
                // parentheses and a backslash. Colours hold red in the low byte, so 0x0000FF is
                // red.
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
        // Without this stop the loop below would run zero times and pass.
        ASSERT_FALSE(positions.isEmpty()) << "no table of objects where startxref points";
        // Each offset must land exactly on its object's header: one byte too many or too few in
        // the writer's count fails here.
        for (int n = 1; n <= positions.size(); ++n)
            EXPECT_TRUE(pdf.octets.mid(positions[n - 1]).startsWith(QByteArray(QByteArray::number(n) + " 0 obj\n"))) << "object " << n;
        EXPECT_EQ(pdf.nombrePages(), 3);
        const QByteArray deuxieme = pdf.contenuPage(2);
        // Windows-1252 in the string: é is E9, € is 80; parentheses and backslash escaped.
        EXPECT_TRUE(deuxieme.contains("(Caf\xE9 \xE0 12 \x80 \\(net\\) \\\\ fin)Tj")) << deuxieme.toStdString();
        EXPECT_TRUE(deuxieme.contains("/F5 12 Tf")) << "Times-Bold at 12 points";
        EXPECT_TRUE(pdf.contenuPage(3).contains("(Page 3)Tj"));
        // Object 9 is the font that page 2 calls /F5. The number is written into the test, so a
        // change in the order of the writer's objects shows up here.
        EXPECT_TRUE(pdf.objet(9).contains("/BaseFont /Times-Bold /Encoding /WinAnsiEncoding"));

        // Placed after the structural checks, so those have run and count even where the program
        // is not installed.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is missing: scripts/install-deps installs it";
        // The program ends each page with a form feed; the empty piece after the last one is
        // dropped so that three pages give three strings.
        const QStringList pages = pdftotext(f).split(QChar(u'\f'), Qt::SkipEmptyParts);
        ASSERT_EQ(pages.size(), 3);
        EXPECT_TRUE(pages[1].contains(QStringLiteral("Café à 12 € (net) \\ fin"))) << pages[1].toStdString();
        EXPECT_TRUE(pages[2].contains(QStringLiteral("Page 3")));
    }

    // Opened and closed with no debutPage between, the document must still be readable: one page
    // and a valid table.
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
        // The folder does not exist, so opening fails. The same writer must then be able to open
        // another file, as the next lines do.
        EXPECT_FALSE(e.ouvre(fichier("absent/dossier.pdf"), QString(), QString()));
        const QString f = fichier("abandon.pdf");
        ASSERT_TRUE(e.ouvre(f, QString(), QString()));
        e.debutPage(595.28, 841.89);
        e.texte(0, 10, 10, 10, QStringLiteral("début"), 0);
        // Given up with a page still open: neither finPage nor ferme has been called, and the file
        // must be gone all the same.
        e.abandonne();
        EXPECT_FALSE(QFile::exists(f));
    }

    TEST_F(EcrivainPdfTest, UneImageEcriteUneFoisSeRedessineParSaCle)
    {
        const QString f = fichier("logo.pdf");
        EcrivainPdf e;
        ASSERT_TRUE(e.ouvre(f, QString(), QString()));
        // Four red pixels of three bytes each, 12 bytes for the 2 by 2 image.
        const QByteArray rouge = QByteArray("\xFF\x00\x00", 3).repeated(4);
        for (int page = 0; page < 2; ++page) {
            e.debutPage(595.28, 841.89);
            // On the first page the key is unknown and image writes the pixels. On the second,
            // imageConnue itself draws the image and returns true, so the pixels are not sent
            // again.
            if (!e.imageConnue("logo", 10, 10, 40, 40)) e.image(rouge, 2, 2, 10, 10, 40, 40, "logo");
            e.finPage();
        }
        EXPECT_FALSE(e.imageConnue("logo", 10, 10, 40, 40)) << "no page open";
        ASSERT_TRUE(e.ferme());
        const PdfRelu pdf(f);
        // The pixels are stored once although two pages show them.
        EXPECT_EQ(pdf.octets.count("/Subtype /Image"), 1);
        EXPECT_EQ(pdf.octets.count("/XObject << /I1 16 0 R >>"), 2) << "both pages draw the same object";
        // The lower edge measured from the bottom of the page: 841.89 - 10 - 40 = 791.89. The two
        // 40s scale the unit square of the image to its size.
        EXPECT_TRUE(pdf.contenuPage(2).contains("40 0 0 40 10 791.89 cm /I1 Do Q"));
    }

    // What a clip's Q brings back is said again after it, and only that.
    TEST_F(EcrivainPdfTest, LaCouleurEtLaPoliceSuiventLEtatRestaureParQ)
    {
        const QString f = fichier("etat.pdf");
        EcrivainPdf e;
        ASSERT_TRUE(e.ouvre(f, QString(), QString()));
        e.debutPage(595.28, 841.89);
        // Sets black and Helvetica 10 before the clip, so this is the state that q saves and Q
        // brings back.
        e.texte(0, 10, 10, 20, QStringLiteral("noir"), 0);
        // Narrower than the texts: the clip is written.
        e.decoupe(0, 0, 30, 100);
        e.texte(0, 10, 10, 40, QStringLiteral("rouge"), 0x0000FF);
        e.decoupe(0, 0, 30, 100); // the same zone again: still one clip
        // Changes the face and size inside the clip. Q undoes both in the reader, and the writer's
        // own memory of them must go back as well.
        e.texte(1, 12, 10, 60, QStringLiteral("gras"), 0x0000FF);
        e.retireDecoupe();
        e.texte(0, 10, 10, 80, QStringLiteral("rouge encore"), 0x0000FF);
        e.texte(0, 10, 10, 100, QStringLiteral("noir encore"), 0);
        e.finPage();
        ASSERT_TRUE(e.ferme());
        const QByteArray c = PdfRelu(f).contenuPage(1);
        EXPECT_EQ(c.count("re W n"), 1) << c.toStdString();
        // The first Q of the page, the one closing the clip. Everything after it is what
        // retireDecoupe and the last two texts wrote.
        const qsizetype q = c.indexOf("Q\n");
        ASSERT_GT(q, 0);
        // Q brought back black and Helvetica 10: red is said again, the font is not; the two
        // texts after it share their text object, black said between them.
        EXPECT_TRUE(c.mid(q).startsWith("Q\n1 0 0 rg\nBT\n10 ")) << c.mid(q).toStdString();
        EXPECT_FALSE(c.mid(q).contains("Tf")) << c.mid(q).toStdString();
        // The second text is placed relative to the first: from 80 down to 100 is 20 points lower,
        // written as -20 since the file's heights grow upwards.
        EXPECT_TRUE(c.mid(q).contains("0 0 0 rg\n0 -20 Td(noir encore)Tj")) << c.mid(q).toStdString();
    }

    // A page's content read as a reader does: each text shown with the face, size, colour,
    // place and clip in force, and the operators where they are allowed (nothing but text and
    // colour between BT and ET, no text outside).
    struct TexteDessine
    {
        // The bytes shown, escapes already resolved but still in Windows-1252, so é is the single
        // byte E9.
        QByteArray texte;
        QByteArray face;
        double taille = 0;
        // In the file's own coordinates, from the bottom left corner of the page.
        double x = 0, y = 0;
        // The three operands of rg joined by spaces, compared as text: "1 0 0" is red.
        QByteArray couleur;
        QRectF decoupe; // empty: none
    };

    struct FluxLu
    {
        QList<TexteDessine> textes;
        // Operators found where they are not allowed, and text objects or saved states left open.
        // Empty for a well-formed page.
        QStringList fautes;
    };

    // A small interpreter: numbers, names and strings pile up as operands until an operator uses
    // them, and each Tj records a text with the state in force. It knows just the operators needed
    // to follow text, colour and clips; others only drop their operands.
    FluxLu litFlux(const QByteArray& contenu)
    {
        // What q saves and Q restores. The place of the text is kept outside it, since BT sets
        // that anew.
        struct Etat
        {
            QByteArray face;
            double taille = 0;
            // Black is the colour a page starts with, so a text shown before any rg is black.
            QByteArray couleur = "0 0 0";
            QRectF decoupe;
        };
        FluxLu lu;
        QList<Etat> pile { Etat() };
        QList<QByteArray> operandes;
        bool dansTexte = false;
        double ligneX = 0, ligneY = 0;
        QRectF chemin;
        bool decoupeAttendue = false;
        // Counts from the end: nombre(1) is the last operand. A missing operand reads as 0 instead
        // of going out of range.
        const auto nombre = [&operandes](qsizetype i) { return operandes.value(operandes.size() - i).toDouble(); };
        static const QByteArrayList operateursTexte { "Tf", "Td", "Tj", "rg", "RG", "ET" };
        for (qsizetype i = 0; i < contenu.size();) {
            const char c = contenu.at(i);
            if (c == ' ' || c == '\n' || c == '\r') {
                ++i;
            } else if (c == '(') {
                QByteArray s;
                // Stops at the first unescaped closing parenthesis, so nested bare parentheses are
                // not read; the writer escapes them, as the first test checks.
                for (++i; i < contenu.size() && contenu.at(i) != ')'; ++i) {
                    if (contenu.at(i) != '\\') {
                        s += contenu.at(i);
                    } else if (QChar::fromLatin1(contenu.at(i + 1)).isDigit()) {
                        // Three octal digits make one byte: \351 gives E9. Moving on by 3 here and
                        // by 1 in the loop passes the backslash and its digits.
                        s += char(contenu.mid(i + 1, 3).toInt(nullptr, 8));
                        i += 3;
                    } else {
                        s += contenu.at(++i);
                    }
                }
                ++i;
                operandes << s;
            } else {
                // A word ends at a space, a line end or the start of a string or name, so "Td("
                // splits without a space between.
                qsizetype j = i + 1;
                while (j < contenu.size() && !QByteArray(" \n\r(/").contains(contenu.at(j))) ++j;
                const QByteArray mot = contenu.mid(i, j - i);
                i = j;
                if (c == '/' || c == '-' || c == '.' || QChar::fromLatin1(c).isDigit()) {
                    operandes << mot;
                    // Leaves the operand in the list; only an operator reaches the clear at the
                    // end of the loop.
                    continue;
                }
                if (dansTexte && !operateursTexte.contains(mot)) lu.fautes << QString::fromLatin1(mot + " inside BT");
                if (!dansTexte && (mot == "Tj" || mot == "Td" || mot == "ET")) lu.fautes << QString::fromLatin1(mot + " outside BT");
                Etat& e = pile.last();
                if (mot == "q") {
                    // Copies the state before appending, since growing the list may move the
                    // element e refers to. e is not used again in this turn.
                    pile << Etat(e);
                } else if (mot == "Q") {
                    // The first state stays whatever happens, because the next operator takes the
                    // last element of the list.
                    if (pile.size() > 1) pile.removeLast();
                } else if (mot == "BT") {
                    dansTexte = true;
                    // Each text object starts from the origin, so its first Td gives a place on
                    // the page and the later ones a move from there.
                    ligneX = ligneY = 0;
                } else if (mot == "ET") {
                    dansTexte = false;
                } else if (mot == "Tf") {
                    e.face = operandes.value(operandes.size() - 2);
                    e.taille = nombre(1);
                } else if (mot == "rg") {
                    e.couleur = operandes.mid(operandes.size() - 3).join(' ');
                } else if (mot == "Td") {
                    // Adds up: after "10 761.89 Td", a "0 -20 Td" gives 10 and 741.89.
                    ligneX += nombre(2);
                    ligneY += nombre(1);
                } else if (mot == "Tj") {
                    // Showing a text leaves the start of the line where it was, so the next Td
                    // counts from this text's start and not from its end.
                    lu.textes.append({ operandes.value(operandes.size() - 1), e.face, e.taille, ligneX, ligneY, e.couleur,
                        e.decoupe });
                } else if (mot == "re") {
                    chemin = QRectF(nombre(4), nombre(3), nombre(2), nombre(1));
                } else if (mot == "W") {
                    // W only marks the path as a clip. It takes effect at the operator that ends
                    // the path, n here.
                    decoupeAttendue = true;
                } else if (mot == "n") {
                    // A clip can only shrink the one in force. An empty rectangle stands for no
                    // clip, so the first one is taken as it is.
                    if (decoupeAttendue) e.decoupe = e.decoupe.isEmpty() ? chemin : e.decoupe.intersected(chemin);
                    decoupeAttendue = false;
                }
                operandes.clear();
            }
        }
        if (dansTexte) lu.fautes << QStringLiteral("BT left open");
        // One state must remain, the one the page began with: each q needs its Q before the page
        // ends.
        if (pile.size() != 1) lu.fautes << QStringLiteral("q left open");
        return lu;
    }

    // Texts following one another in one text object, with a face, a colour and clips changing
    // between them, are each shown as they were asked: the first text after a clipped one
    // keeps its own face, and a text cut by its rectangle or passing the clip asked stays cut.
    TEST_F(EcrivainPdfTest, ChaqueTexteGardeSaFaceSaPlaceEtSaDecoupe)
    {
        const QString f = fichier("suite.pdf");
        EcrivainPdf e;
        ASSERT_TRUE(e.ouvre(f, QString(), QString()));
        e.debutPage(595.28, 841.89);
        const int helvetica = FacePdf(FamillePdf::Helvetica, false, false);
        const int timesGras = FacePdf(FamillePdf::Times, true, false);
        e.texte(helvetica, 10, 50, 60, QStringLiteral("Un"), 0);
        // Face, size and colour all change on the same line of the page, with blue in the high
        // byte, read back as "0 0 1".
        e.texte(timesGras, 12, 120.5, 60, QStringLiteral("Deux"), 0xFF0000);
        e.texte(timesGras, 12, 50, 80.25, QStringLiteral("Trois"), 0xFF0000);
        // Cut to the rectangle from 90 to 105 down the page, 20 points wide, too narrow for the
        // text, so a clip has to be written.
        e.texteDecoupe(helvetica, 10, 50, 100, QStringLiteral("Quatre coupé"), 0, 50, 90, 20, 15);
        // As the cut text, not as the state its clip's Q brought back.
        e.texte(helvetica, 10, 50, 120, QStringLiteral("Cinq"), 0);
        e.remplit(10, 125, 100, 2, 0x00FF00);
        e.decoupe(0, 130, 200, 40);
        e.texte(helvetica, 10, 50, 150, QStringLiteral("Six"), 0);
        // Starts at 180 in a zone that ends at 200, so it runs out on the right and must be shown
        // under the clip.
        e.texte(helvetica, 10, 180, 150, QStringLiteral("Sept dépasse"), 0);
        e.texte(helvetica, 10, 50, 165, QStringLiteral("Huit au bord"), 0);
        // Asked while the first zone is in force. It replaces that zone and does not narrow it:
        // the two only touch at 170, and the next text must still show.
        e.decoupe(0, 170, 200, 40);
        // Two clips at once, the zone and the text's own rectangle; the text is shown in their
        // intersection.
        e.texteDecoupe(helvetica, 10, 50, 190, QStringLiteral("Neuf coupé"), 0, 50, 180, 20, 15);
        e.retireDecoupe();
        e.ligne(10, 300, 500, 300, 1, 0);
        e.texte(helvetica, 10, 300, 290, QStringLiteral("Dix hors zone"), 0);
        e.finPage();
        ASSERT_TRUE(e.ferme());

        const FluxLu lu = litFlux(PdfRelu(f).contenuPage(1));
        EXPECT_TRUE(lu.fautes.isEmpty()) << lu.fautes.join(u", ").toStdString();
        const double h = 841.89;
        const QRectF aucune;
        // A rectangle given by its top becomes one given by its bottom: top 130 plus height 40
        // puts the lower edge at h - 170.
        const QRectF zone1(0, h - 170, 200, 40);
        const QRectF quatre(50, h - 105, 20, 15);
        // The rectangle from 180 to 195 lies inside the zone from 170 to 210, so the intersection
        // keeps its 20 by 15.
        const QRectF neuf = QRectF(50, h - 195, 20, 15).intersected(QRectF(0, h - 210, 200, 40));
        // In the order the texts were asked: entry i is compared with the i-th Tj of the page.
        const TexteDessine attendus[] = {
            { "Un", "/F0", 10, 50, h - 60, "0 0 0", aucune },
            { "Deux", "/F5", 12, 120.5, h - 60, "0 0 1", aucune },
            { "Trois", "/F5", 12, 50, h - 80.25, "0 0 1", aucune },
            { "Quatre coup\xE9", "/F0", 10, 50, h - 100, "0 0 0", quatre },
            { "Cinq", "/F0", 10, 50, h - 120, "0 0 0", aucune },
            { "Six", "/F0", 10, 50, h - 150, "0 0 0", QRectF() /* inside: either */ },
            { "Sept d\xE9passe", "/F0", 10, 180, h - 150, "0 0 0", zone1 },
            { "Huit au bord", "/F0", 10, 50, h - 165, "0 0 0", zone1 },
            { "Neuf coup\xE9", "/F0", 10, 50, h - 190, "0 0 0", neuf },
            { "Dix hors zone", "/F0", 10, 300, h - 290, "0 0 0", aucune },
        };
        // Must stop the test when it fails, because the loop indexes attendus with the count of
        // texts read.
        ASSERT_EQ(lu.textes.size(), qsizetype(std::size(attendus)));
        for (qsizetype i = 0; i < lu.textes.size(); ++i) {
            const TexteDessine& a = attendus[i];
            const TexteDessine& t = lu.textes[i];
            EXPECT_EQ(t.texte, a.texte);
            EXPECT_EQ(t.face, a.face) << a.texte.toStdString();
            EXPECT_DOUBLE_EQ(t.taille, a.taille) << a.texte.toStdString();
            EXPECT_NEAR(t.x, a.x, 1e-9) << a.texte.toStdString();
            EXPECT_NEAR(t.y, a.y, 1e-9) << a.texte.toStdString();
            EXPECT_EQ(t.couleur, a.couleur) << a.texte.toStdString();
            if (a.texte == "Six") {
                // Well inside the zone: a clip, if any, leaves it whole.
                EXPECT_TRUE(t.decoupe.isEmpty() || t.decoupe.contains(QRectF(45, h - 155, 30, 20)));
            } else {
                EXPECT_EQ(t.decoupe, a.decoupe) << a.texte.toStdString();
            }
        }
    }

    // The texts of a block that all lie inside it are written without the block's clip; the
    // page reads the same (pdftotext) either way.
    TEST_F(EcrivainPdfTest, UnBlocDontLesTextesTiennentNEcritPasSaDecoupe)
    {
        const QString f = fichier("bloc.pdf");
        EcrivainPdf e;
        ASSERT_TRUE(e.ouvre(f, QString(), QString()));
        e.debutPage(595.28, 841.89);
        for (int ligne = 0; ligne < 3; ++ligne) {
            const double haut = 100 + ligne * 12.12;
            // Each line has its own clip, 12.12 high with the baseline 9.06 below its top. Texts
            // at 8.28 points fit, so the clip can be left out.
            e.decoupe(0, haut, 525, 12.12);
            e.texte(0, 8.28, 32.38, haut + 9.06, QStringLiteral("Ligne %1").arg(ligne), 0);
            e.texte(0, 8.28, 227.01, haut + 9.06, QStringLiteral("Facture"), 0);
            e.retireDecoupe();
        }
        e.finPage();
        ASSERT_TRUE(e.ferme());
        const QByteArray c = PdfRelu(f).contenuPage(1);
        EXPECT_FALSE(c.contains("re W n")) << c.toStdString();
        // With no clip between them, the six texts share one text object and the face is said
        // once.
        EXPECT_EQ(c.count("BT"), 1) << c.toStdString();
        EXPECT_EQ(c.count("Tf"), 1) << c.toStdString();
        const FluxLu lu = litFlux(c);
        EXPECT_TRUE(lu.fautes.isEmpty()) << lu.fautes.join(u", ").toStdString();
        ASSERT_EQ(lu.textes.size(), 6);
        // The last text of the third line: 100 + 24.24 + 9.06 = 133.30 from the top, so 708.59
        // from the bottom.
        EXPECT_NEAR(lu.textes[5].y, 841.89 - (100 + 2 * 12.12 + 9.06), 1e-9);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is missing: scripts/install-deps installs it";
        EXPECT_TRUE(pdftotext(f).contains(QStringLiteral("Ligne 2"))) << pdftotext(f).toStdString();
    }

    // A page far longer than the room its content starts with: every text is there, in place.
    TEST_F(EcrivainPdfTest, UnePageDeMilliersDeTextesSeRelitEntiere)
    {
        const QString f = fichier("longue.pdf");
        EcrivainPdf e;
        ASSERT_TRUE(e.ouvre(f, QString(), QString()));
        e.debutPage(595.28, 841.89);
        constexpr int Textes = 20000;
        // The three remainders vary face, column and height independently, and one text in five is
        // red, so that a text lost or shifted shows in the values read back.
        for (int i = 0; i < Textes; ++i)
            e.texte(i % 3, 8, 10 + (i % 7) * 70, 10 + (i % 800), QStringLiteral("Facture (n\u00b0 %1)").arg(i), (i % 5) ? 0 : 0xFF);
        e.finPage();
        ASSERT_TRUE(e.ferme());
        const QByteArray c = PdfRelu(f).contenuPage(1);
        // Makes sure the page has outgrown 256 KiB, without which the test would not cover a
        // content that has to grow.
        ASSERT_GT(c.size(), 256 * 1024);
        const FluxLu lu = litFlux(c);
        EXPECT_TRUE(lu.fautes.isEmpty()) << lu.fautes.join(u", ").toStdString();
        ASSERT_EQ(lu.textes.size(), Textes);
        // The first two, the last and two in between. For 4999: face 1, x = 10 + 1 * 70 = 80, 209
        // from the top so 632.89 from the bottom, and black.
        for (int i : { 0, 1, 4999, 12345, Textes - 1 }) {
            const TexteDessine& t = lu.textes[i];
            EXPECT_EQ(t.texte, QStringLiteral("Facture (n\u00b0 %1)").arg(i).toLatin1()) << i;
            EXPECT_EQ(t.face, "/F" + QByteArray::number(i % 3)) << i;
            EXPECT_NEAR(t.x, 10 + (i % 7) * 70, 1e-6) << i;
            EXPECT_NEAR(t.y, 841.89 - (10 + (i % 800)), 1e-6) << i;
            EXPECT_EQ(t.couleur, (i % 5) ? "0 0 0" : "1 0 0") << i;
        }
    }

    struct CasLargeur
    {
        FamillePdf famille;
        bool gras;
        const char16_t* texte;
        // In thousandths of the font size, added up over the letters: 5836 at 10 points is 58.36
        // points.
        std::int64_t milliemes;
        QByteArray cp1252; // what is written
    };

    // Measured alone or measured while turned into Windows-1252 for the writer, the same widths.
    TEST(LargeursPdf, LesLargeursSontCellesDesFacesStandard)
    {
        // The widths are written letter by letter so that a wrong one can be traced. Courier gives
        // 600 to each character, the space and the comma included.
        const CasLargeur cas[] = {
            { FamillePdf::Helvetica, false, u"é€", 556 + 556, "\xE9\x80" },
            { FamillePdf::Helvetica, false, u"Total général", 611 + 556 + 278 + 556 + 222 + 278 + 556 + 556 + 556 + 556 + 333 + 556 + 222,
                "Total g\xE9n\xE9ral" },
            { FamillePdf::Helvetica, true, u"W", 944, "W" },
            { FamillePdf::Times, false, u"W", 944, "W" },
            { FamillePdf::Courier, false, u"1 234,56", 8 * 600, "1 234,56" },
            // A letter Windows-1252 lacks is written and measured as '?'.
            { FamillePdf::Helvetica, false, u"ő", 556, "?" },
        };
        for (const CasLargeur& c : cas) {
            const QString texte = QString::fromUtf16(c.texte);
            const int face = FacePdf(c.famille, c.gras, false);
            EXPECT_EQ(LargeurTextePdf(face, texte), c.milliemes) << texte.toStdString();
            // One byte for each UTF-16 unit, which is enough since each of these characters
            // becomes one byte. The call gets only a pointer, so the room must be made beforehand.
            QByteArray octets(texte.size(), '\0');
            // Must return the same total as LargeurTextePdf, or a text would be laid out with one
            // width and written with another.
            EXPECT_EQ(OctetsPdf(face, texte, octets.data()), c.milliemes) << texte.toStdString();
            EXPECT_EQ(octets, c.cp1252) << texte.toStdString();
        }
    }

    TEST(LargeursPdf, LesFacesDesModelesOntUneFaceStandard)
    {
        bool connue = false;
        EXPECT_EQ(FamilleStandard(QStringLiteral("Arial"), &connue), FamillePdf::Helvetica);
        EXPECT_TRUE(connue);
        EXPECT_EQ(FamilleStandard(QStringLiteral("Times New Roman")), FamillePdf::Times);
        // Spaces around the name and lower case do not keep the family from being found.
        EXPECT_EQ(FamilleStandard(QStringLiteral(" courier new ")), FamillePdf::Courier);
        EXPECT_EQ(FamilleStandard(QString()), FamillePdf::Courier) << "a control without a face prints in Courier";
        // connue is still true from the Arial call, as the calls between do not pass it, so the
        // false checked next comes from this one.
        FamilleStandard(QStringLiteral("Wingdings"), &connue);
        EXPECT_FALSE(connue);
    }

} // namespace
} // namespace print::test
