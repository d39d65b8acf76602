// The ECR files of an ECX file: a line the fixed-width layout cannot hold whole is refused.

#include "exchange/ecr.h"
#include "tests/support/fichiers.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

} // namespace
