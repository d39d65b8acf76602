// Journeys through the common dialogs: the calendar behind F4 on a date, the progress window of a
// long run; on the real program installed and started as ./run does, keys and clicks only.

#include "tests/parcours/gestes.h"

#include <QDate>

namespace parcours {

namespace {

    // A date field's text ("15/12/26" or "15/12/2026").
    QDate dateDe(const QString& texte)
    {
        const QString t = texte.trimmed();
        QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid()) {
            d = QDate::fromString(t, QStringLiteral("dd/MM/yy"));
            if (d.isValid() && d.year() < 2000) d = d.addYears(100);
        }
        return d;
    }

} // namespace

// In the entry window, F4 on the voucher's date opens the calendar on that date; the arrow keys
// move the day, Enter takes it into the cell, and the invoice saved carries that date.
TEST_F(Parcours, F4SurLaDateDUnePieceOuvreLeCalendrierEtLeJourChoisiAuClavierEstEnregistre)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_NO_FATAL_FAILURE(ouvreJournal(*poste, QStringLiteral("VT")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{INSERT}")));
    for (int i = 0; i < 12 && curseur(*poste).value(0) != QLatin1String("DATE"); ++i) {
        ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    }
    ASSERT_EQ(curseur(*poste).value(0), QStringLiteral("DATE")) << poste->etat().toStdString();
    const QDate proposee = dateDe(poste->texte(QStringLiteral("frmEcri"), QStringLiteral("Saisie1")));
    ASSERT_TRUE(proposee.isValid()) << poste->etat().toStdString();

    ASSERT_TRUE(poste->touches(QStringLiteral("{F4}")));
    ASSERT_TRUE(poste->attends(QStringLiteral("frmCalendrier"))) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(QStringLiteral("frmCalendrier")), QStringLiteral("Calendrier"));
    // A day of the same month: the one before, or after on the first.
    const bool avant = proposee.day() > 1;
    ASSERT_TRUE(poste->touches(avant ? QStringLiteral("{LEFT}") : QStringLiteral("{RIGHT}")));
    const QDate choisie = proposee.addDays(avant ? -1 : 1);
    photographie(*poste, QStringLiteral("frmCalendrier"), QStringLiteral("calendrier-date-piece"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmCalendrier"))) << poste->etat().toStdString();
    EXPECT_EQ(dateDe(poste->texte(QStringLiteral("frmEcri"), QStringLiteral("Saisie1"))), choisie) << poste->etat().toStdString();

    ASSERT_NO_FATAL_FAILURE(tapeLignesFacture(*poste));
    ASSERT_NO_FATAL_FAILURE(enregistreFactureEtFerme(*poste));
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Format([Date], 'dd/mm/yyyy') FROM EcrEnt")),
        QStringList { choisie.toString(QStringLiteral("dd/MM/yyyy")) });
}

// A copy of the standard data into the open company shows its progress window over the copy
// window, the kind of data being copied under its title, until the end message.
TEST_F(Parcours, UneCopieDeDonneesMontreSaFenetreDeProgression)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));

    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Utilitaires"), QStringLiteral("Copie Données"), QStringLiteral("Standard") }));
    ASSERT_TRUE(poste->attends(QStringLiteral("frmCopyData"))) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(QStringLiteral("frmCopyData")), QStringLiteral("Copie de données (standard)"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const Boite confirmation = repond(*poste, QStringLiteral("Confirmation"), QStringLiteral("Oui"));
    EXPECT_TRUE(confirmation.texte.contains(QStringLiteral("sur le dossier courant SOC01 ?"))) << confirmation.texte.toStdString();

    // The progress window, while the copy runs.
    ASSERT_TRUE(poste->attends(QStringLiteral("frmProgression"))) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(QStringLiteral("frmProgression")), QStringLiteral("Copie de données (standard)"));
    EXPECT_EQ(poste->texte(QStringLiteral("frmProgression"), QStringLiteral("PanelTitre")), QStringLiteral("Copie de données"));
    EXPECT_FALSE(poste->texte(QStringLiteral("frmProgression"), QStringLiteral("NomFic")).isEmpty()) << poste->etat().toStdString();
    photographie(*poste, QStringLiteral("frmProgression"), QStringLiteral("copie-progression"));

    const Boite fin = repond(*poste, QStringLiteral("Copie de données (standard)"), QStringLiteral("Ok"));
    EXPECT_EQ(fin.texte, QStringLiteral("Procédure terminée."));
    EXPECT_TRUE(poste->attendsFermeture(QStringLiteral("frmProgression"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(QStringLiteral("frmCopyData")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmCopyData")));
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
