// The legal archive, tried as a new user would on the real program installed and started as
// ./run does, keys and clicks only: last month closed, the archive password set from the wizard,
// the month archived, then the history read.

#include "tests/parcours/gestes.h"

#include <QDate>
#include <QDirIterator>

namespace parcours {

namespace {

    // The month closed in every journal from the monthly closing, and the window left.
    void clotLeMois(Poste& poste, const QString& mmaa)
    {
        const QString m = QStringLiteral("frmClotM");
        ASSERT_TRUE(poste.menu(
            QStringLiteral("frmMenu"), { QStringLiteral("Clôture"), QStringLiteral("Clôture Mensuelle") }));
        ASSERT_TRUE(poste.attends(m)) << poste.etat().toStdString();
        ASSERT_TRUE(poste.clique(m, QStringLiteral("Saisie(0)")));
        ASSERT_TRUE(poste.touches(QStringLiteral("{HOME}+{END}")));
        ASSERT_TRUE(poste.tape(mmaa));
        ASSERT_TRUE(poste.touches(QStringLiteral("{TAB}")));
        ASSERT_TRUE(poste.clique(m, QStringLiteral("Saisie(1)")));
        ASSERT_TRUE(poste.touches(QStringLiteral("E")));
        ASSERT_TRUE(poste.clique(m, QStringLiteral("Bouton(2)")));
        repond(poste, QStringLiteral("Clôture mensuelle"), QStringLiteral("Oui"));
        Boite fin = poste.attendsBoite();
        if (!fin.existe() && poste.attends(QStringLiteral("frmVisu"))) {
            ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
            ASSERT_TRUE(poste.attendsFermeture(QStringLiteral("frmVisu")));
            fin = poste.attendsBoite();
        }
        EXPECT_TRUE(fin.texte.contains(QStringLiteral("La clôture mensuelle est terminée.")))
            << fin.texte.toStdString();
        if (fin.existe()) poste.clique(fin.fenetre, fin.controlesBoutons.value(0));
        ASSERT_TRUE(poste.attends(m));
        ASSERT_TRUE(poste.clique(m, QStringLiteral("Bouton(0)")));
        repond(poste, QStringLiteral("Assistant de clôture mensuelle"), QStringLiteral("Oui"));
        ASSERT_TRUE(poste.attendsFermeture(m)) << poste.etat().toStdString();
    }

    // The archive password set from the wizard's button, the first time.
    void donneLeMotDePasse(Poste& poste)
    {
        const QString a = QStringLiteral("frmArchive");
        ASSERT_TRUE(poste.clique(a, QStringLiteral("Bouton(5)")));
        const QString p = QStringLiteral("frmArchivePassWD");
        ASSERT_TRUE(poste.attends(p)) << poste.etat().toStdString();
        EXPECT_EQ(
            poste.texte(p, QStringLiteral("Texte(2)")), QStringLiteral("Saisie d'un nouveau mot de passe"));
        ASSERT_TRUE(poste.clique(p, QStringLiteral("Saisie(1)")));
        ASSERT_TRUE(poste.tape(QStringLiteral("Sesame26")));
        ASSERT_TRUE(poste.clique(p, QStringLiteral("Bouton(1)")));
        ASSERT_TRUE(poste.attendsFermeture(p)) << poste.etat().toStdString();
    }

    // The unit proposed is a folder the user can write, never Z:, the Linux root that holds the data
    // folder. The archive goes on this computer's disk C:.
    void archiveSurLeDisqueC(Poste& poste)
    {
        const QString a = QStringLiteral("frmArchive");
        EXPECT_FALSE(poste.texte(a, QStringLiteral("Saisie(0)")).isEmpty());
        EXPECT_NE(poste.texte(a, QStringLiteral("Saisie(0)")), QStringLiteral("Z:"));
        ASSERT_TRUE(poste.clique(a, QStringLiteral("Saisie(0)")));
        ASSERT_TRUE(poste.touches(QStringLiteral("{HOME}+{END}")));
        ASSERT_TRUE(poste.tape(QStringLiteral("C:")));
        ASSERT_TRUE(poste.touches(QStringLiteral("{TAB}")));
    }

    // Continuer, the notice ticked, Terminer, confirmed: the archive is made and the wizard closes.
    void lanceLArchivage(Poste& poste)
    {
        const QString a = QStringLiteral("frmArchive");
        ASSERT_TRUE(poste.clique(a, QStringLiteral("Bouton(2)")));
        ASSERT_TRUE(poste.clique(a, QStringLiteral("ChkAccept")));
        ASSERT_TRUE(poste.clique(a, QStringLiteral("Bouton(6)")));
        repond(poste, QStringLiteral("Archivage des données"), QStringLiteral("Oui"));
        // An edition without a line of the month says so and makes no PDF.
        Boite succes;
        for (int i = 0; i < 6; ++i) {
            succes = poste.attendsBoite();
            if (succes.existe()) poste.clique(succes.fenetre, succes.controlesBoutons.value(0));
            if (!succes.existe() || succes.texte.contains(QStringLiteral("succès"))) break;
            EXPECT_TRUE(succes.texte.contains(QStringLiteral("Aucune donnée"))) << succes.texte.toStdString();
        }
        EXPECT_TRUE(
            succes.texte.contains(QStringLiteral("L'archivage des données s'est terminé avec succès.")))
            << succes.texte.toStdString();
        ASSERT_TRUE(poste.attendsFermeture(a)) << poste.etat().toStdString();
    }

} // namespace

TEST_F(Parcours, UnNouvelUtilisateurClotLeMoisPuisLArchiveEtLitLHistorique)
{
    const QDate mois = QDate::currentDate().addMonths(-1);
    if (mois.year() != QDate::currentDate().year()) GTEST_SKIP() << "last month belongs to the previous year";
    const QString mmaa = mois.toString(QStringLiteral("MM/yy"));
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));

    // Last month closed in every journal.
    ASSERT_NO_FATAL_FAILURE(clotLeMois(*poste, mmaa));

    // The wizard: the month offered; the password set from it.
    const QString a = QStringLiteral("frmArchive");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Utilitaires"), QStringLiteral("Archivage"), QStringLiteral("Lancement") }));
    ASSERT_TRUE(poste->attends(a)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(a), QStringLiteral("Archivage des données"));
    EXPECT_TRUE(poste->texte(a, QStringLiteral("Saisie(1)")).endsWith(mois.toString(QStringLiteral("yyyy")) + QStringLiteral(" (Mensuel)")))
        << poste->texte(a, QStringLiteral("Saisie(1)")).toStdString();
    ASSERT_NO_FATAL_FAILURE(donneLeMotDePasse(*poste));

    ASSERT_NO_FATAL_FAILURE(archiveSurLeDisqueC(*poste));

    // The closed months run oldest first: last month is the last of the list.
    ASSERT_TRUE(poste->clique(a, QStringLiteral("Saisie(1)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F4}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{END}{ENTER}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    EXPECT_TRUE(poste->texte(a, QStringLiteral("LibCheminArchive")).contains(QStringLiteral("\\M") + mois.toString(QStringLiteral("yyyyMM")) + u'\\'))
        << poste->texte(a, QStringLiteral("LibCheminArchive")).toStdString();

    // Continuer, the notice ticked, Terminer, confirmed: the archive is made.
    ASSERT_TRUE(poste->attends(a));
    photographie(*poste, a, QStringLiteral("archivage-assistant"));
    ASSERT_NO_FATAL_FAILURE(lanceLArchivage(*poste));

    // The history shows the month.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Utilitaires"), QStringLiteral("Archivage"), QStringLiteral("Consultation des historiques") }));
    ASSERT_TRUE(poste->attends(QStringLiteral("FrmRapportHTML"))) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(QStringLiteral("FrmRapportHTML")), QStringLiteral("Historique des archives"));
    photographie(*poste, QStringLiteral("FrmRapportHTML"), QStringLiteral("archivage-historique"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));

    const QString session = QStringLiteral("M") + mois.toString(QStringLiteral("yyyyMM"));
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Session FROM SysArchiveL WHERE Realise <> 0")), QStringList { session });
    // The password is the company's, kept scrambled in its one settings row.
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Count(*) FROM SysArchiveE WHERE Passwd <> ''")),
        QStringList { QStringLiteral("1") });
    // The zip on that disk, alone in its folder.
    QStringList zips;
    QDirIterator it(racineOrdinateur(QStringLiteral("poste1")) + QStringLiteral("/C"), { QStringLiteral("ARCH_*") }, QDir::Files,
        QDirIterator::Subdirectories);
    while (it.hasNext()) zips << it.next();
    ASSERT_EQ(zips.size(), 1) << zips.join(u',').toStdString();
    EXPECT_TRUE(zips.first().endsWith(QStringLiteral("/ARCHIVES/DOSS01/") + session + QStringLiteral("/DONNEES/SOC01/ARCH_SOC01.zip")))
        << zips.first().toStdString();
}

// The newcomer keeps the books of two years: last year, not yet closed, and this one, which the
// general information sets as the only open year. Last month closed, the wizard offers this
// year's months only, from January (last year's are not open months any more), and archives
// last month.
TEST_F(Parcours, AvecLaSecondeAnneeOuverteLArchivageNOffreQueSesMois)
{
    const QDate mois = QDate::currentDate().addMonths(-1);
    if (mois.year() != QDate::currentDate().year()) GTEST_SKIP() << "last month belongs to the previous year";
    const int annee = mois.year() - 1;
    const QString aa = QString::number(annee % 100).rightJustified(2, u'0');
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));

    // The general information: year N is last year, then "Exercice N" unticked leaves N+1, this
    // year, the open one.
    const QString rg = QStringLiteral("FrmRensGen");
    ASSERT_TRUE(poste->menu(
        QStringLiteral("frmMenu"), { QStringLiteral("Init."), QStringLiteral("Renseignements généraux") }));
    ASSERT_TRUE(poste->attends(rg)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("%e")));
    ASSERT_NO_FATAL_FAILURE(
        remplaceChamp(*poste, rg, QStringLiteral("saisie(20)"), QStringLiteral("01/") + aa));
    ASSERT_NO_FATAL_FAILURE(
        remplaceChamp(*poste, rg, QStringLiteral("saisie(21)"), QStringLiteral("12/") + aa));
    ASSERT_TRUE(poste->clique(rg, QStringLiteral("Coche(24)"))) << poste->etat().toStdString();
    photographie(*poste, rg, QStringLiteral("archivage-seconde-annee-ouverte"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    repond(*poste, QStringLiteral("Attention"), QStringLiteral("Oui"));
    ASSERT_NO_FATAL_FAILURE(fermeReorganisationDesCumuls(*poste));
    ASSERT_TRUE(poste->attendsFermeture(rg)) << poste->etat().toStdString();
    EXPECT_EQ(lignes(kBase,
                  QStringLiteral("SELECT ExerEnCours, Format(DatDebN, 'dd/mm/yyyy'), Format([DatDebN+1], "
                                 "'dd/mm/yyyy') FROM DefSte")),
        QStringList { QStringLiteral("1\t01/01/%1\t01/01/%2").arg(annee).arg(annee + 1) });

    ASSERT_NO_FATAL_FAILURE(clotLeMois(*poste, mois.toString(QStringLiteral("MM/yy"))));

    // The wizard: the first period offered is this year's January; none of last year.
    const QString a = QStringLiteral("frmArchive");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Utilitaires"), QStringLiteral("Archivage"), QStringLiteral("Lancement") }));
    ASSERT_TRUE(poste->attends(a)) << poste->etat().toStdString();
    const QString premiere = poste->texte(a, QStringLiteral("Saisie(1)"));
    EXPECT_TRUE(premiere.endsWith(QString::number(annee + 1) + QStringLiteral(" (Mensuel)")))
        << premiere.toStdString();
    EXPECT_TRUE(poste->texte(a, QStringLiteral("LibCheminArchive"))
                    .contains(QStringLiteral("\\M") + QString::number(annee + 1) + QStringLiteral("01\\")))
        << poste->texte(a, QStringLiteral("LibCheminArchive")).toStdString();
    ASSERT_NO_FATAL_FAILURE(donneLeMotDePasse(*poste));
    ASSERT_NO_FATAL_FAILURE(archiveSurLeDisqueC(*poste));

    // The list: from January to last month, the last one taken.
    ASSERT_TRUE(poste->clique(a, QStringLiteral("Saisie(1)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F4}")));
    photographie(*poste, a, QStringLiteral("archivage-seconde-annee-assistant"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{END}{ENTER}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    EXPECT_TRUE(poste->texte(a, QStringLiteral("LibCheminArchive"))
                    .contains(QStringLiteral("\\M") + mois.toString(QStringLiteral("yyyyMM")) + u'\\'))
        << poste->texte(a, QStringLiteral("LibCheminArchive")).toStdString();
    ASSERT_NO_FATAL_FAILURE(lanceLArchivage(*poste));
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));

    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Session FROM SysArchiveL WHERE Realise <> 0")),
        QStringList { QStringLiteral("M") + mois.toString(QStringLiteral("yyyyMM")) });
}

} // namespace parcours
