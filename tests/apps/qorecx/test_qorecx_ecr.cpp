// The engine loaded as the program loads it converts an ECX file into its ECR files; a file that is
// not ECX gives no file.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

using Convertit = int (*)(const char*, const char*);

// Looks up ConvertEcx2Ecr in the library on the first call and keeps the result for later ones. A
// library that will not load or a missing symbol gives null, which the test checks before calling.
// The handle is not closed, so the pointer stays valid.
Convertit convertit()
{
    static const Convertit f = [] {
        void* h = ::dlopen(VZ_QORECX, RTLD_NOW | RTLD_LOCAL);
        return h ? reinterpret_cast<Convertit>(::dlsym(h, "ConvertEcx2Ecr")) : nullptr;
    }();
    return f;
}

TEST(MoteurECR, FichiersECRParJournal)
{
    ASSERT_NE(convertit(), nullptr) << "libQORECX.so introuvable : " VZ_QORECX;
    QTemporaryDir tmp;
    QFile ecx(tmp.filePath(QStringLiteral("export.ecx")));
    ASSERT_TRUE(ecx.open(QIODevice::WriteOnly));
    ecx.write(
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<ECX><JOURNAL CODE=\"VE\"><PIECE DEVISE=\"E\" "
        "LIBPIECE=\"F\xE9vrier\">"
        "<LIGNE REFERENCE=\"F1\" COMPTE=\"411000\" DATEECR=\"2008-02-01\" MONTANT=\" 10.5\" SENS=\"-1\"/>"
        "</PIECE></JOURNAL></ECX>\n");
    // Closing flushes the buffered bytes; the engine opens the file by name and must find it
    // whole.
    ecx.close();
    const QByteArray dossier = QFile::encodeName(tmp.path()) + '/';
    ASSERT_EQ(convertit()(QFile::encodeName(ecx.fileName()).constData(), dossier.constData()), 1);
    // The journal code VE is padded with two blanks to four characters in the file name.
    QFile ecr(tmp.filePath(QStringLiteral("ecr/ecrVE  .dat")));
    ASSERT_TRUE(ecr.open(QIODevice::ReadOnly));
    const QByteArray ligne = ecr.readAll();
    ASSERT_EQ(ligne.size(), 922);
    // Fixed columns: F1 padded to 8, 411000 padded to 9, then 2008-02-01 as 010208, 23 bytes in
    // all.
    EXPECT_EQ(ligne.left(23), QByteArray("F1      411000   010208"));
    EXPECT_EQ(ligne.mid(103, 20).trimmed(), QByteArray("10,5"));
    EXPECT_EQ(ligne.mid(811, 7), QByteArray("F\xE9vrier"));
    // Not an ECX file: refused, nothing written.
    EXPECT_EQ(convertit()(QFile::encodeName(tmp.filePath(QStringLiteral("absent.ecx"))).constData(),
                  dossier.constData()),
        0);
    // The one file left is that of the first conversion.
    EXPECT_EQ(QDir(tmp.filePath(QStringLiteral("ecr"))).entryList(QDir::Files).size(), 1);
}

} // namespace
