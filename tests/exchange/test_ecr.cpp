// The ECR files of an ECX file: a line the fixed-width layout cannot hold whole is refused.

#include "exchange/ecr.h"
#include "tests/support/fichiers.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// An ECX file of one journal "VE" whose second voucher's second line carries `n` children
// `enfant` (ECHEANCE or VENTILANA).
QByteArray fichierAvec(const char* enfant, int n)
{
    QByteArray enfants;
    for (int i = 0; i < n; ++i)
        enfants += QByteArray("<") + enfant + " DATEECH=\"2008-02-01\" POSTE=\"P" + QByteArray::number(i)
            + "\" MONTANT=\" 1\"/>";
    return "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<ECX><JOURNAL CODE=\"VE\">"
           "<PIECE DATEECR=\"2008-01-02\" LIBPIECE=\"Facture 1\"><LIGNE COMPTE=\"411000\" SENS=\"1\" "
           "MONTANT=\" 10\"/>"
           "<LIGNE COMPTE=\"706000\" SENS=\"-1\" MONTANT=\" 10\"/></PIECE>"
           "<PIECE DATEECR=\"2008-01-03\" LIBPIECE=\"Facture 2\"><LIGNE COMPTE=\"411000\" SENS=\"1\" "
           "MONTANT=\" 10\"/>"
           "<LIGNE COMPTE=\"706000\" SENS=\"-1\" MONTANT=\" 10\">"
        + enfants + "</LIGNE></PIECE></JOURNAL></ECX>\n";
}

TEST(FichiersECR, DixEcheancesOuVentilationsPassentOnzeRefusent)
{
    const struct
    {
        const char* enfant;
        int n;
        bool accepte;
        const char* quoi;
    } cas[] = {
        { "ECHEANCE", 10, true, "" },
        { "ECHEANCE", 11, false, "plus de 10 échéances" },
        { "VENTILANA", 10, true, "" },
        { "VENTILANA", 11, false, "plus de 10 lignes analytiques" },
    };
    for (const auto& c : cas) {
        QTemporaryDir tmp;
        const QString ecx = tmp.filePath(QStringLiteral("a.ecx"));
        vztest::ecrit(ecx, fichierAvec(c.enfant, c.n));
        QString raison;
        const bool ok = exchange::EcritFichiersECR(ecx, tmp.path(), &raison);
        EXPECT_EQ(ok, c.accepte) << c.enfant << c.n;
        const QString ecr = tmp.filePath(QStringLiteral("ecr/ecrVE  .dat"));
        if (c.accepte) {
            EXPECT_TRUE(QFile::exists(ecr));
            continue;
        }
        // Nothing half written, and the reason names the voucher and the line.
        EXPECT_FALSE(QFile::exists(ecr)) << c.enfant;
        EXPECT_TRUE(raison.contains(QString::fromUtf8(c.quoi))) << raison.toStdString();
        EXPECT_TRUE(raison.contains(QStringLiteral("La ligne 2 (compte 706000) de la pièce 2 du journal VE "
                                                   "(2008-01-03, « Facture 2 »)")))
            << raison.toStdString();
    }
}

// What the process writes to its error output while `f` runs.
template <typename F>
QByteArray sortieErreur(const QString& fichier, F f)
{
    std::fflush(stderr);
    const int ancienne = dup(STDERR_FILENO);
    FILE* capture = std::fopen(QFile::encodeName(fichier).constData(), "w");
    dup2(fileno(capture), STDERR_FILENO);
    f();
    std::fflush(stderr);
    dup2(ancienne, STDERR_FILENO);
    close(ancienne);
    std::fclose(capture);
    return vztest::contenu(fichier);
}

// A byte Windows-1252 does not define (0x81) on line 3: the refusal gives its line and column,
// and libxml2 writes nothing of its own to the error output.
TEST(FichiersECR, UnOctetHorsWindows1252EstRefuseAvecSaLigneSansRienEcrireSurLErreur)
{
    QTemporaryDir tmp;
    const QString ecx = tmp.filePath(QStringLiteral("a.ecx"));
    vztest::ecrit(ecx, "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<ECX><JOURNAL CODE=\"VE\">\n"
                       "<PIECE DATEECR=\"2008-01-02\" LIBPIECE=\"Facture \x81\"><LIGNE COMPTE=\"411000\" SENS=\"1\"/>"
                       "</PIECE></JOURNAL></ECX>\n");
    QString raison;
    bool ok = true;
    const QByteArray erreurs = sortieErreur(tmp.filePath(QStringLiteral("stderr.txt")),
        [&] { ok = exchange::EcritFichiersECR(ecx, tmp.path(), &raison); });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(raison.contains(QStringLiteral("ligne 3, colonne "))) << raison.toStdString();
    EXPECT_EQ(erreurs, QByteArray()) << raison.toStdString();
    EXPECT_FALSE(QFile::exists(tmp.filePath(QStringLiteral("ecr/ecrVE  .dat"))));
}

// A line without REFERENCE (or without any attribute) leaves its fields blank.
TEST(FichiersECR, UneLigneSansReferenceGardeSaZoneEnBlanc)
{
    QTemporaryDir tmp;
    const QString ecx = tmp.filePath(QStringLiteral("a.ecx"));
    vztest::ecrit(ecx, "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<ECX><JOURNAL CODE=\"VE\"><PIECE>"
                       "<LIGNE COMPTE=\"411000\" SENS=\"1\" MONTANT=\" 10\"/><LIGNE/></PIECE></JOURNAL></ECX>\n");
    QString raison;
    ASSERT_TRUE(exchange::EcritFichiersECR(ecx, tmp.path(), &raison)) << raison.toStdString();
    const QList<QByteArray> lignes = vztest::contenu(tmp.filePath(QStringLiteral("ecr/ecrVE  .dat"))).split('\n');
    ASSERT_GE(lignes.size(), 2);
    EXPECT_EQ(lignes[0].left(8), QByteArray(8, ' '));
    EXPECT_EQ(lignes[1].left(17), QByteArray(17, ' '));
}

// Every field of a line at its place: two due dates, an analytic split, the voucher's currency and
// rate, a label longer than its field with accents, then the next line of the same voucher.
TEST(FichiersECR, ChaqueChampALaPlaceQueLImportRelit)
{
    QTemporaryDir tmp;
    const QString ecx = tmp.filePath(QStringLiteral("a.ecx"));
    const QByteArray libelle = "R\xE8glement \xE9t\xE9 " + QByteArray(60, 'x');
    vztest::ecrit(ecx,
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<ECX><JOURNAL CODE=\"ve\">"
        "<PIECE DEVISE=\"USD\" COURSDEVISE=\"1,25\" LIBPIECE=\"Facture d'\xE9t\xE9\" DATEECR=\"2008-02-01\">"
        "<LIGNE REFERENCE=\"F12\" COMPTE=\"411000\" DATEECR=\"2008-02-01\" LIBMANU=\""
            + libelle
            + "\" MONTANT=\" 1234.5\" SENS=\"1\" QUANTITE=\" 3\" UNITE=\"KG\">"
              "<ECHEANCE DATEECH=\"2008-03-01\" MONTANT=\" 1000\"/>"
              "<ECHEANCE DATEECH=\"2008-04-01\" MONTANT=\" 234.5\"/>"
              "<VENTILANA POSTE=\"CENTRE1\" MONTANT=\" -12.25\"/></LIGNE>"
              "<LIGNE COMPTE=\"706000\" MONTANT=\" 1234.5\" SENS=\"-1\"/>"
              "</PIECE></JOURNAL></ECX>\n");
    QString raison;
    ASSERT_TRUE(exchange::EcritFichiersECR(ecx, tmp.path(), &raison)) << raison.toStdString();
    const QByteArray fichier = vztest::contenu(tmp.filePath(QStringLiteral("ecr/ecrVE  .dat")));
    ASSERT_EQ(fichier.size(), 2 * (exchange::kLongueurLigneECR + 2));
    const QByteArray l1 = fichier.left(exchange::kLongueurLigneECR + 2);
    const QByteArray l2 = fichier.mid(exchange::kLongueurLigneECR + 2);
    EXPECT_TRUE(l1.endsWith("\r\n"));
    const struct
    {
        const QByteArray* ligne;
        int debut, longueur;
        QByteArray attendu;
    } cas[] = {
        { &l1, 1, 8, "F12     " },
        { &l1, 9, 9, "411000   " },
        { &l1, 18, 6, "010208" },
        { &l1, 24, 60, libelle.left(60) },
        { &l1, 84, 20, QByteArray("1234,5").rightJustified(20) },
        { &l1, 104, 20, QByteArray(20, ' ') },
        { &l1, 124, 26, "010308 " + QByteArray("1000").rightJustified(19) },
        { &l1, 150, 26, "010408 " + QByteArray("234,5").rightJustified(19) },
        { &l1, 176, 26, QByteArray(26, ' ') },
        { &l1, 384, 40, "CENTRE1" + QByteArray(13, ' ') + QByteArray("-12,25").rightJustified(20) },
        { &l1, 784, 8, "USD     " },
        { &l1, 792, 20, QByteArray("1,25").rightJustified(20) },
        { &l1, 812, 60, QByteArray("Facture d'\xE9t\xE9").leftJustified(60) },
        { &l1, 872, 1, "1" },
        { &l1, 873, 15, QByteArray("3").rightJustified(15) },
        { &l1, 888, 3, "KG " },
        { &l1, 891, 1, "1" },
        { &l2, 9, 9, "706000   " },
        { &l2, 104, 20, QByteArray("1234,5").rightJustified(20) },
        { &l2, 124, 26, QByteArray(26, ' ') },
        { &l2, 872, 1, " " },
        { &l2, 891, 1, " " },
    };
    for (const auto& c : cas)
        EXPECT_EQ(c.ligne->mid(c.debut - 1, c.longueur), c.attendu) << (c.ligne == &l1 ? 1 : 2) << ':' << c.debut;
}

// The amount each line gives the import: the company amount in a voucher of the company's currency
// (whose lines keep no currency amount), the currency amount in a voucher of another currency, where
// a rounding line of the company's currency alone keeps its currency amount of 0.
TEST(FichiersECR, LeMontantDeLaLigneEstCeluiDeLaDeviseDeSaPiece)
{
    QTemporaryDir tmp;
    const QString ecx = tmp.filePath(QStringLiteral("a.ecx"));
    const auto ligne
        = [](const char* compte, int sens, const char* montant, const char* reference) -> QByteArray {
        return QByteArray("<LIGNE COMPTE=\"") + compte + "\" SENS=\"" + QByteArray::number(sens)
            + "\" MONTANT=\" " + montant + "\" MONTANTREF=\" " + reference + "\"/>";
    };
    vztest::ecrit(ecx,
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<ECX><JOURNAL CODE=\"VE\">"
        "<PIECE DEVISE=\"E\" COURSDEVISE=\"1\">"
            + ligne("411000", 1, "0", "120.5") + ligne("706000", -1, "0", "120.5")
            + "</PIECE><PIECE DEVISE=\"USD\" COURSDEVISE=\"1,25\">" + ligne("411000", 1, "100", "80")
            + ligne("706000", -1, "100", "79.99") + ligne("471EURO", -1, "0", "0.01")
            + "</PIECE></JOURNAL></ECX>\n");
    QString raison;
    ASSERT_TRUE(exchange::EcritFichiersECR(ecx, tmp.path(), &raison)) << raison.toStdString();
    const QByteArray ve = vztest::contenu(tmp.filePath(QStringLiteral("ecr/ecrVE  .dat")));
    constexpr int kLigne = exchange::kLongueurLigneECR + 2;
    ASSERT_EQ(ve.size(), 5 * kLigne);
    const struct
    {
        int ligne, debut;
        const char* montant;
    } cas[] = {
        { 0, 84, "120,5" },
        { 1, 104, "120,5" },
        { 2, 84, "100" },
        { 3, 104, "100" },
        { 4, 104, "0" },
    };
    for (const auto& c : cas)
        EXPECT_EQ(ve.mid(c.ligne * kLigne + c.debut - 1, 20).trimmed(), QByteArray(c.montant)) << c.ligne;
}

// A journal that comes back later in the file goes on in its own file, and a large file comes out
// whole, line after line in order.
TEST(FichiersECR, UnJournalQuiRevientContinueSonFichier)
{
    QTemporaryDir tmp;
    const QString ecx = tmp.filePath(QStringLiteral("a.ecx"));
    const auto journal = [](const char* code, int premiere, int n) -> QByteArray {
        QByteArray j = QByteArray("<JOURNAL CODE=\"") + code + "\"><PIECE>";
        for (int i = premiere; i < premiere + n; ++i)
            j += "<LIGNE REFERENCE=\"" + QByteArray::number(i) + "\" COMPTE=\"411000\" MONTANT=\" 1\" SENS=\"1\"/>";
        return j + "</PIECE></JOURNAL>";
    };
    vztest::ecrit(ecx,
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<ECX>" + journal("VE", 0, 1500) + journal("AC", 0, 2)
            + journal("VE", 1500, 1500) + "</ECX>\n");
    QString raison;
    ASSERT_TRUE(exchange::EcritFichiersECR(ecx, tmp.path(), &raison)) << raison.toStdString();
    const QByteArray ve = vztest::contenu(tmp.filePath(QStringLiteral("ecr/ecrVE  .dat")));
    constexpr int kLigne = exchange::kLongueurLigneECR + 2;
    ASSERT_EQ(ve.size(), 3000 * kLigne);
    for (int i : { 0, 1499, 1500, 2999 })
        EXPECT_EQ(ve.mid(i * kLigne, 8).trimmed(), QByteArray::number(i));
    EXPECT_EQ(vztest::contenu(tmp.filePath(QStringLiteral("ecr/ecrAC  .dat"))).size(), 2 * kLigne);
}

} // namespace
