/*
 * Lets merge code run without an office suite. The constructor fills a temporary folder with a
 * shell script named soffice and a PDF built by hand, then puts the script's folder first on the
 * PATH, so code that starts soffice by name gets the script. Each run leaves its traces in that
 * folder, and the reading methods turn them back into lists and document text. The object must
 * exist before the engine is looked for and outlive the runs, because its end restores the PATH
 * and removes the folder.
 */
#pragma once
// What the tests of the merge share: a stub "soffice" put on the PATH for the test (it notes its
// arguments, keeps each document it is given and writes a known one-page PDF beside it), a small
// PDF, and the parts of a main document.

#include "tests/support/zip.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace fusion_test {

// A PDF of `pages` pages, each showing its number.
inline QByteArray pdf(int pages = 1)
{
    QList<QByteArray> objets;
    QByteArray kids;
    // Objects 1 to 3 are the catalog, the page tree and the font; page i is then object 4 + 2i and
    // its content 5 + 2i. Two pages give "4 0 R 6 0 R ".
    for (int i = 0; i < pages; ++i) kids += QByteArray::number(4 + 2 * i) + " 0 R ";
    objets << "<< /Type /Catalog /Pages 2 0 R >>";
    objets << "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>";
    objets << "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
    // Page and content are appended in pairs, which keeps the list in step with the numbers
    // computed above.
    for (int i = 0; i < pages; ++i) {
        const QByteArray flux = "BT /F1 48 Tf 100 700 Td (Page " + QByteArray::number(i + 1) + ") Tj ET";
        objets << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> /Contents "
                + QByteArray::number(5 + 2 * i) + " 0 R >>";
        objets << "<< /Length " + QByteArray::number(flux.size()) + " >>\nstream\n" + flux + "\nendstream";
    }
    QByteArray fichier = "%PDF-1.4\n";
    QList<qsizetype> positions;
    for (int i = 0; i < objets.size(); ++i) {
        // The offset is noted before the object is written, as the cross-reference table needs the
        // byte where each object begins; the first is at 9, just after the header line.
        positions << fichier.size();
        fichier += QByteArray::number(i + 1) + " 0 obj\n" + objets.at(i) + "\nendobj\n";
    }
    const qsizetype xref = fichier.size();
    // The count includes the free entry 0, so the five objects of a one-page file give 6.
    fichier += "xref\n0 " + QByteArray::number(objets.size() + 1) + "\n0000000000 65535 f \n";
    // Entries have a fixed width: the offset is padded to ten digits, and the space before the
    // line end makes 20 bytes.
    for (qsizetype p : positions) fichier += QByteArray::number(p).rightJustified(10, '0') + " 00000 n \n";
    fichier += "trailer\n<< /Size " + QByteArray::number(objets.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return fichier;
}

// The stub engine, on the PATH while it lives.
class SofficeFactice
{
public:
    // pages sets the length of the PDF handed back; echoue makes every run end with code 3, after
    // its arguments were noted but before any document is kept or written.
    explicit SofficeFactice(int pages = 1, bool echoue = false)
    {
        const QString dossier = m_dir.filePath(QStringLiteral("bin"));
        QDir().mkpath(dossier);
        QDir().mkpath(m_dir.filePath(QStringLiteral("recus")));
        QFile modele(m_dir.filePath(QStringLiteral("connu.pdf")));
        modele.open(QIODevice::WriteOnly);
        modele.write(pdf(pages));
        modele.close();
        QFile f(dossier + QStringLiteral("/soffice"));
        f.open(QIODevice::WriteOnly);
        const QByteArray racine = QFile::encodeName(m_dir.path());
        // The script takes the last argument that is not an option as the input. The number of
        // files already received names the new copy, so they run 0.doc, 1.doc and so on. For pdf
        // it delivers the prepared file; for another format it copies the input unchanged under
        // the new extension.
        f.write("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done >> '" + racine + "/arguments'\necho --- >> '" + racine
            + "/arguments'\n" + (echoue ? QByteArray("exit 3\n") : QByteArray()) + "sortie=.; format=\n"
            + "while [ $# -gt 0 ]; do case \"$1\" in --outdir) shift; sortie=\"$1\";; --convert-to) shift; format=\"$1\";; "
              "-*) ;; *) entree=\"$1\";; esac; shift; done\n"
              "n=$(ls '" + racine + "/recus' | wc -l)\ncp \"$entree\" '" + racine + "/recus/'$n.doc\n"
              "base=$(basename \"$entree\"); base=${base%.*}\n"
              "if [ \"$format\" = pdf ]; then cp '" + racine + "/connu.pdf' \"$sortie/$base.pdf\"; "
              "else cp \"$entree\" \"$sortie/$base.$format\"; fi\nexit 0\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_path = qgetenv("PATH");
        // The old PATH stays behind the new folder, because the script itself needs ls, cp, wc and
        // basename.
        qputenv("PATH", QFile::encodeName(dossier) + ':' + m_path);
    }
    ~SofficeFactice() { qputenv("PATH", m_path); }
    // A copy would restore the PATH when destroyed, while the first object was still in use.
    SofficeFactice(const SofficeFactice&) = delete;
    SofficeFactice& operator=(const SofficeFactice&) = delete;

    // The arguments of each run.
    QList<QStringList> appels() const
    {
        QFile f(m_dir.filePath(QStringLiteral("arguments")));
        QList<QStringList> a;
        // No file means that the engine was never started, which gives an empty list.
        if (!f.open(QIODevice::ReadOnly)) return a;
        QStringList courant;
        // The "---" line closes a run, so a run without arguments still counts as an empty list;
        // an empty argument is skipped.
        for (const QByteArray& l : f.readAll().split('\n')) {
            if (l == "---") {
                a << courant;
                courant.clear();
            } else if (!l.isEmpty()) {
                courant << QString::fromUtf8(l);
            }
        }
        return a;
    }
    // The content of the i-th document it was given.
    QByteArray contenuRecu(int i) const
    {
        return vztest::partieZip(m_dir.filePath(QStringLiteral("recus/%1.doc").arg(i)), "content.xml");
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
};

} // namespace fusion_test
