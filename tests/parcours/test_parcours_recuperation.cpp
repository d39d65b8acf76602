// The files other software leaves for the accounting, tried as a new user would on the real
// program installed and started as ./run does: an ECR file dropped into Transfert\ATraiter\ is
// proposed when the company opens, imported by keys alone and put aside.

#include "tests/parcours/gestes.h"

#include <QDate>
#include <QDir>
#include <QFile>

namespace parcours {

namespace {

    // An ECR line (920 characters): reference, account, date, label, debit, credit.
    QByteArray ligneECR(const QByteArray& reference, const QByteArray& compte, const QByteArray& date,
        const QByteArray& libelle, const QByteArray& debit, const QByteArray& credit)
    {
        QByteArray l = reference.leftJustified(8, ' ') + compte.leftJustified(9, ' ') + date
            + libelle.leftJustified(60, ' ') + debit.rightJustified(20, ' ') + credit.rightJustified(20, ' ');
        return l.leftJustified(920, ' ') + "\r\n";
    }

} // namespace

// The cash register program of the bakery leaves its day's takings as an ECR file for the journal
// OD in Transfert\ATraiter\. At the next opening of the company the program asks whether to
// import it; "Oui" shows the list of the waiting files, the space bar on "Tout sélectionner"
// ticks them, F2 imports: one file, two lines. Esc closes; the file now bears ".OLD" and the
// voucher stands in OD.
TEST_F(Parcours, UnFichierDUnAutreLogicielEstProposeALOuvertureEtImporte)
{
    {
        auto poste = demarre();
        ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
        ASSERT_NO_FATAL_FAILURE(quitte(*poste));
    }
    const QString attente = m_donnees + QStringLiteral("/SOC01/Transfert/ATraiter");
    ASSERT_TRUE(QDir().mkpath(attente));
    const QByteArray jour = QDate::currentDate().toString(QStringLiteral("ddMMyy")).toLatin1();
    {
        QFile f(attente + QStringLiteral("/ECR  OD.DAT"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ligneECR("CAISSE1", "530000", jour, "Recette du jour", "480", "")
            + ligneECR("CAISSE1", "707000", jour, "Recette du jour", "", "480"));
    }

    auto poste = demarre();
    const Boite proposition = repond(*poste, QStringLiteral("Récupération ASCII"), QStringLiteral("Oui"));
    EXPECT_TRUE(proposition.texte.contains(
        QStringLiteral("Des fichiers d'exports d'autres logiciels sont présents.")))
        << proposition.texte.toStdString();
    const QString w = QStringLiteral("FrmRecupEcr");
    ASSERT_TRUE(poste->attends(w)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(w), QStringLiteral("Importation Brouillard"));
    photographie(*poste, w, QStringLiteral("../echange/recuperation-fichiers"));
    ASSERT_TRUE(poste->touches(QStringLiteral(" ")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsTexte(w, QStringLiteral("FicEnCours"), QStringLiteral("Procédure terminée")))
        << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(w, QStringLiteral("Saisie(3)")), QStringLiteral("2"));
    photographie(*poste, w, QStringLiteral("../echange/recuperation-terminee"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(w)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));

    EXPECT_TRUE(QFile::exists(attente + QStringLiteral("/ECR  OD.OLD")));
    EXPECT_FALSE(QFile::exists(attente + QStringLiteral("/ECR  OD.DAT")));
    EXPECT_EQ(lignes(QStringLiteral("SOC01/Vurezo.mdb"),
                  QStringLiteral("SELECT Journal, OrigineCreation FROM EcrEnt")),
        QStringList { QStringLiteral("OD\tTransfert comptable") });
    EXPECT_EQ(lignes(QStringLiteral("SOC01/Vurezo.mdb"),
                  QStringLiteral("SELECT Compte, Sens, Montant FROM Ecritures ORDER BY Numero"))
                  .join(u'|')
                  .toStdString(),
        "530000000\t1\t480|707000000\t-1\t480");
}

} // namespace parcours
