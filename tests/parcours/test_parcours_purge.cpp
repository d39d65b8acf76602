// The purge of the history from the utilities menu, as a newcomer tries it: a period of the current
// fiscal year is refused; last year, which no archive holds, offers the archiving first: declined,
// nothing is deleted; accepted, the archiving runs and, once it is over, the purge is back. On the
// real program installed and started as ./run does, keys only.

#include "tests/parcours/gestes.h"

#include <QDate>

namespace parcours {

namespace {

    const QString kPurge = QStringLiteral("FrmPurge");

    // The period typed in the two date fields, then F2.
    void valide(Poste& poste, const QString& debut, const QString& fin)
    {
        ASSERT_TRUE(poste.clique(kPurge, QStringLiteral("Saisie(0)")));
        for (const QString& date : { debut, fin }) {
            ASSERT_TRUE(poste.touches(QStringLiteral("{HOME}+{END}")));
            ASSERT_TRUE(poste.tape(date));
            ASSERT_TRUE(poste.touches(QStringLiteral("{TAB}")));
        }
        ASSERT_TRUE(poste.touches(QStringLiteral("{F2}")));
    }

} // namespace

TEST_F(Parcours, LaPurgeDesHistoriquesRefuseLExerciceEnCoursEtProposeDArchiverDAbord)
{
    const QString base = QStringLiteral("SOC01/Vurezo.mdb");
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    const QDate debutN = QDate::fromString(
        lignes(base, QStringLiteral("SELECT Format(DatDebN, 'dd/mm/yyyy') FROM DefSte")).value(0),
        QStringLiteral("dd/MM/yyyy"));
    ASSERT_TRUE(debutN.isValid());
    const QString jour = QStringLiteral("dd/MM/yyyy");

    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Utilitaires"), QStringLiteral("Purge des historiques") }))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(kPurge)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(kPurge), QStringLiteral("Suppression des écritures historiques"));

    // A month of the current fiscal year.
    ASSERT_NO_FATAL_FAILURE(valide(*poste, debutN.toString(jour), debutN.addMonths(1).addDays(-1).toString(jour)));
    const Boite refus = poste->attendsBoite();
    EXPECT_TRUE(refus.texte.startsWith(QStringLiteral("Veuillez saisir une période antérieure"))) << refus.texte.toStdString();
    photographie(*poste, refus.fenetre, QStringLiteral("../controle/purge-exercice-en-cours"));
    ASSERT_EQ(refus.boutons.size(), 1) << refus.texte.toStdString();
    ASSERT_TRUE(poste->clique(refus.fenetre, refus.controlesBoutons.first()));
    ASSERT_TRUE(poste->attends(kPurge)) << poste->etat().toStdString();

    // Last fiscal year, never archived: the archiving is offered first; declined, nothing is deleted.
    ASSERT_NO_FATAL_FAILURE(
        valide(*poste, debutN.addYears(-1).toString(jour), debutN.addDays(-1).toString(jour)));
    const Boite archivage = repond(*poste, QStringLiteral("Suppression des écritures historiques"), QStringLiteral("Non"));
    EXPECT_TRUE(archivage.texte.contains(QStringLiteral("vous devez d'abord archiver l'exercice concerné")))
        << archivage.texte.toStdString();
    EXPECT_EQ(archivage.boutons, QStringList({ QStringLiteral("Oui"), QStringLiteral("Non") }));
    ASSERT_TRUE(poste->attends(kPurge)) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    EXPECT_EQ(poste->texte(kPurge, QStringLiteral("Info")), QString());

    // Accepted, the archiving runs with the purge out of sight (a new company has no session to
    // archive yet, it says so); once it is over, the purge comes back.
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    repond(*poste, QStringLiteral("Suppression des écritures historiques"), QStringLiteral("Oui"));
    const Boite archive = poste->attendsBoite();
    EXPECT_TRUE(archive.texte.contains(QStringLiteral("Toutes les sessions d'archivage possibles ont été réalisées")))
        << archive.texte.toStdString();
    EXPECT_FALSE(poste->fenetresVisibles().contains(kPurge)) << poste->etat().toStdString();
    ASSERT_FALSE(archive.controlesBoutons.isEmpty());
    ASSERT_TRUE(poste->clique(archive.fenetre, archive.controlesBoutons.first()));
    ASSERT_TRUE(poste->attends(kPurge)) << poste->etat().toStdString();
    EXPECT_TRUE(poste->fenetresVisibles().contains(kPurge)) << poste->etat().toStdString();

    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kPurge)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
