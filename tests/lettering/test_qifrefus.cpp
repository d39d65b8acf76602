// QIF files refused: each refusal names its reason, and the faults of a long file are listed up
// to a bound, the others counted.

#include "lettering/qif.h"
#include "platform/win/chemins.h"
#include "tests/lettering/societe_rapprochement.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString Impossible = QStringLiteral("Importation du fichier QIF impossible, veuillez modifier le paramétrage du fichier.\n");

// So many good movements, then so many more past the limit.
QByteArray mouvements(int n)
{
    QByteArray octets = "!Type:Bank\n";
    for (int i = 0; i < n; ++i) octets += "D15/03/2008\nT-1,50\n^\n";
    return octets;
}

TEST(LectureQif, AuDelaDeCentFautesLesAutresSontComptees)
{
    const lettering::LectureQIF l = lettering::LitQIF(mouvements(lettering::MouvementsMaxQIF + 250));
    EXPECT_EQ(l.mouvements.size(), lettering::MouvementsMaxQIF);
    EXPECT_EQ(l.nombreErreurs, 250);
    ASSERT_EQ(l.erreurs.size(), lettering::ErreursListeesQIF + 1);
    EXPECT_EQ(l.erreurs.first(), QStringLiteral("Ligne %1 : trop de mouvements").arg(3 * lettering::MouvementsMaxQIF + 4));
    EXPECT_EQ(l.erreurs.last(), QStringLiteral("... et 150 autres"));
}

class RefusQif : public SocieteRapprochement
{
protected:
    QString ecrit(const QByteArray& octets)
    {
        const QString chemin = donnees() + QStringLiteral("/releve.qif");
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(octets);
        return win::cheminWindows(chemin);
    }
    // The message shown when the file is refused.
    QString refus(const QByteArray& octets)
    {
        ecran->vide();
        EXPECT_FALSE(lettering::ImportFichierQIF(ecrit(octets), QStringLiteral("BQ")));
        EXPECT_EQ(nombre(QStringLiteral("Releve")), 0);
        return ecran->boites().size() == 1 ? ecran->boites().at(0).texte : QString();
    }
};

TEST_F(RefusQif, ChaqueRefusDitSaRaison)
{
    EXPECT_EQ(refus(QByteArray(lettering::TailleMaxQIF + 1, '\n')),
        Impossible + QStringLiteral("Fichier trop volumineux : 8388609 octets, 8388608 au plus"));
    EXPECT_EQ(refus("!Type:Bank\r\n\r\n"), Impossible + QStringLiteral("Aucun mouvement dans le fichier"));
    EXPECT_EQ(refus("!Type:Bank\nD15/03/2008\n^\n"), Impossible + QStringLiteral("Ligne 3 : mouvement sans montant"));
    // Past the limit: ten faults, then how many more.
    const QStringList lignes = refus(mouvements(lettering::MouvementsMaxQIF + 250)).split(u'\n');
    ASSERT_EQ(lignes.size(), 1 + 10 + 1);
    EXPECT_EQ(lignes.last(), QStringLiteral("... et 240 autres"));
}

} // namespace
