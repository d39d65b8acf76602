// A newcomer's backup by a method of their own: the method created in its window, planned for
// Monday, then the company backed up with it and restored from it, plainly then in the secured
// mode; then the company backed up onto a small removable medium as a set of volumes and restored
// from the set. The real program installed and started as ./run does, keys only; the person's
// hands swap the media when asked.

#include "tests/parcours/gestes.h"
#include "tests/support/fichiers.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <zip.h>

namespace parcours {


TEST_F(Parcours, UneMethodeCreeePuisPlanifieeSauvegardeEtRestaureLaSociete)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    const QString base = QStringLiteral("SOC01/Vurezo.mdb");
    const QStringList comptes = lignes(base, QStringLiteral("SELECT Count(*) FROM PlanCp"));
    const QStringList menuSauvegarde { QStringLiteral("Utilitaires"), QStringLiteral("Sauvegarde/Restauration") };

    // The method: a name, Enter to the folder, the folder, F2; Escape closes the window.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), menuSauvegarde + QStringList { QStringLiteral("Méthode de sauvegarde") }));
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("MethodeSauve"), QStringLiteral("Méthode de sauvegarde/restauration")))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->tape(QStringLiteral("Hebdo")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("C:\\SVG")));
    photographie(*poste, QStringLiteral("MethodeSauve"), QStringLiteral("methode-parcours"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsTexte(QStringLiteral("MethodeSauve"), QStringLiteral("Nom"), QString()));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("MethodeSauve"))) << poste->etat().toStdString();

    // Planned for Monday: the name typed in the first day, F2.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), menuSauvegarde + QStringList { QStringLiteral("Planning") }));
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("FrmPlanning"), QStringLiteral("Planning")));
    ASSERT_TRUE(poste->tape(QStringLiteral("Hebdo")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("FrmPlanning"))) << poste->etat().toStdString();
    EXPECT_EQ(lignes(base, QStringLiteral("SELECT Lundi, Mardi FROM SauveGarde")), QStringList { QStringLiteral("Hebdo\t") });

    // The backup with it: the line below the installation's method, which the window proposes, F2.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), menuSauvegarde + QStringList { QStringLiteral("Sauvegarde") }));
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("FrmSauveResto2"), QStringLiteral("Sauvegarde")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{DOWN}{F2}")));
    const Boite faite = repond(*poste, QStringLiteral("Sauvegarde"), QStringLiteral("Ok"));
    EXPECT_TRUE(faite.texte.contains(QStringLiteral("La sauvegarde est terminée"))) << faite.texte.toStdString();
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("FrmSauveResto2"))) << poste->etat().toStdString();
    EXPECT_TRUE(QDir(racineOrdinateur(QStringLiteral("poste1")) + QStringLiteral("/C/SVG/SOC01")).exists());

    // The restore from it: the company back as it was.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), menuSauvegarde + QStringList { QStringLiteral("Restauration") }));
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("FrmSauveResto2"), QStringLiteral("Restauration")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{DOWN}{F2}")));
    const Boite question = repond(*poste, QStringLiteral("Restauration"), QStringLiteral("Oui"));
    EXPECT_TRUE(question.texte.contains(QStringLiteral("restaurer"))) << question.texte.toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("FrmSauveResto2"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("frmMenu"), QStringLiteral("[Boulangerie Martin]")));
    EXPECT_EQ(lignes(base, QStringLiteral("SELECT Count(*) FROM PlanCp")), comptes);

    // The restore again in the secured mode: Tab to "Défaut", Tab to "Mode sécurisé", Space, F2.
    // A safety backup of the company comes first, into the data folder.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), menuSauvegarde + QStringList { QStringLiteral("Restauration") }));
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("FrmSauveResto2"), QStringLiteral("Restauration")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{DOWN}{TAB}{TAB} {F2}")));
    const Boite avertissement = repond(*poste, QStringLiteral("Avertissement avant sauvegarde"), QStringLiteral("Ok"));
    EXPECT_TRUE(avertissement.texte.contains(QStringLiteral("restauration en mode sécurisé"))) << avertissement.texte.toStdString();
    const Boite securite = repond(*poste, QStringLiteral("Sauvegarde"), QStringLiteral("Ok"));
    EXPECT_TRUE(securite.texte.contains(QStringLiteral("La sauvegarde sécurisée est terminée"))) << securite.texte.toStdString();
    EXPECT_TRUE(QFile::exists(m_donnees + QStringLiteral("/_SOC01.zip")));
    const Boite encore = repond(*poste, QStringLiteral("Restauration"), QStringLiteral("Oui"));
    EXPECT_TRUE(encore.texte.contains(QStringLiteral("restaurer"))) << encore.texte.toStdString();
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("FrmSauveResto2"))) << poste->etat().toStdString();
    EXPECT_EQ(lignes(base, QStringLiteral("SELECT Count(*) FROM PlanCp")), comptes);

    // A small medium labelled DISQUETTE is mounted: it holds half the company's archive (the safety
    // backup's size), so that the set takes three. The media taken out wait in a box.
    const qint64 tailleDisquette = QFileInfo(m_donnees + QStringLiteral("/_SOC01.zip")).size() / 2 + 1;
    const QString disquette = supports() + QStringLiteral("/DISQUETTE");
    const QString boite = racineOrdinateur(QStringLiteral("poste1")) + QStringLiteral("/boite/");
    QDir().mkpath(disquette);
    QDir().mkpath(boite);
    vztest::ecrit(racineOrdinateur(QStringLiteral("poste1")) + QStringLiteral("/supports.ini"),
        ("[DISQUETTE]\nTaille=" + QString::number(tailleDisquette) + "\n").toUtf8());
    int dansLeLecteur = 1;
    const auto change = [&](int numero) {
        QDir().rename(disquette, boite + QString::number(dansLeLecteur));
        if (!QDir().rename(boite + QString::number(numero), disquette)) QDir().mkpath(disquette);
        dansLeLecteur = numero;
    };

    // The backup by "Méthode standard" onto the medium, listed by its label: medium 1 first, then
    // each medium asked for.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), menuSauvegarde + QStringList { QStringLiteral("Sauvegarde") }));
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("FrmSauveResto2"), QStringLiteral("Sauvegarde")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}")));
    EXPECT_EQ(poste->texte(QStringLiteral("FrmSauveResto2"), QStringLiteral("Drive1")),
        QStringLiteral("DISQUETTE"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const Boite premiere = repond(*poste, QStringLiteral("Sauvegarde"), QStringLiteral("Ok"));
    EXPECT_TRUE(premiere.texte.contains(
        QStringLiteral("Veuillez insérer la disquette N° 1 dans le lecteur DISQUETTE")))
        << premiere.texte.toStdString();
    int disquettes = 1;
    for (;;) {
        const Boite b = poste->attendsBoite();
        ASSERT_TRUE(b.existe()) << poste->etat().toStdString();
        if (b.titre != QLatin1String("Disquettes")) break;
        ++disquettes;
        EXPECT_TRUE(b.texte.contains(
            QStringLiteral("Veuillez insérer la disquette n°%1 dans le lecteur DISQUETTE").arg(disquettes)))
            << b.texte.toStdString();
        if (disquettes == 2) photographie(*poste, QStringLiteral("FrmSauveResto2"), QStringLiteral("sauvegarde-disquettes"));
        change(disquettes);
        ASSERT_EQ(repond(*poste, QStringLiteral("Disquettes"), QStringLiteral("Ok")).titre, QStringLiteral("Disquettes"));
    }
    const Boite terminee = repond(*poste, QStringLiteral("Sauvegarde"), QStringLiteral("Ok"));
    EXPECT_TRUE(terminee.texte.contains(QStringLiteral("La sauvegarde est terminée"))) << terminee.texte.toStdString();
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("FrmSauveResto2"))) << poste->etat().toStdString();
    EXPECT_EQ(disquettes, 3);

    // The restore from the set: medium 1 mounted; the last one is asked for, then the others.
    change(1);
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), menuSauvegarde + QStringList { QStringLiteral("Restauration") }));
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("FrmSauveResto2"), QStringLiteral("Restauration")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}{F2}")));
    repond(*poste, QStringLiteral("Restauration"), QStringLiteral("Ok"));
    const Boite laquelle = repond(*poste, QStringLiteral("Restauration"), QStringLiteral("Oui"));
    EXPECT_TRUE(laquelle.texte.contains(QStringLiteral("Voulez-vous restaurer le dossier SOC01"))) << laquelle.texte.toStdString();
    Boite derniere = poste->attendsBoite();
    EXPECT_TRUE(derniere.texte.contains(
        QStringLiteral("Veuillez insérer la dernière disquette de ce jeu dans le lecteur DISQUETTE")))
        << derniere.texte.toStdString();
    change(disquettes);
    repond(*poste, QStringLiteral("Disquettes"), QStringLiteral("Ok"));
    for (int n = 1; n < disquettes; ++n) {
        const Boite b = poste->attendsBoite();
        EXPECT_TRUE(b.texte.contains(
            QStringLiteral("Veuillez insérer la disquette n°%1 dans le lecteur DISQUETTE").arg(n)))
            << b.texte.toStdString();
        change(n);
        repond(*poste, QStringLiteral("Disquettes"), QStringLiteral("Ok"));
    }
    const Boite restauree = repond(*poste, QStringLiteral("Restauration"), QStringLiteral("Ok"));
    EXPECT_TRUE(restauree.texte.contains(QStringLiteral("La restauration est terminée."))) << restauree.texte.toStdString();
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("FrmSauveResto2"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("frmMenu"), QStringLiteral("[Boulangerie Martin]")));
    EXPECT_EQ(lignes(base, QStringLiteral("SELECT Count(*) FROM PlanCp")), comptes);
}

} // namespace parcours

namespace parcours {

// A newcomer's backup where they find it: on a new installation, Sauvegarde proposes the method
// "Dossier Sauvegardes Vurezo", and Valider writes a dated archive of the company into
// "Sauvegardes Vurezo" of their documents. A second voucher, a second backup beside the first;
// the restore window lists both with their moments, the user picks the first by the keys, and the
// second voucher is gone once it is restored. F1 in the entry window opens the entry's help page;
// Escape closes it.
TEST_F(Parcours, LaSauvegardeVaDansLesDocumentsEtLaRestaurationEnRevient)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_NO_FATAL_FAILURE(saisitFactureAuClavier(*poste));
    ASSERT_NO_FATAL_FAILURE(enregistreFactureEtFerme(*poste));
    const QString base = QStringLiteral("SOC01/Vurezo.mdb");
    const QString pieces = QStringLiteral("SELECT Journal, Piece, LibPiece FROM EcrEnt ORDER BY Piece");
    const QStringList premiere { QStringLiteral("VT\t1\tFacture Dupont") };
    ASSERT_EQ(lignes(base, pieces), premiere);

    // Sauvegarde: the installation's method is proposed, no removable medium being mounted; F2.
    const QStringList menuSauvegarde { QStringLiteral("Utilitaires"),
        QStringLiteral("Sauvegarde/Restauration") };
    const QString f = QStringLiteral("FrmSauveResto2");
    ASSERT_TRUE(poste->menu(
        QStringLiteral("frmMenu"), menuSauvegarde + QStringList { QStringLiteral("Sauvegarde") }));
    ASSERT_TRUE(poste->attendsLegende(f, QStringLiteral("Sauvegarde")));
    EXPECT_EQ(poste->texte(f, QStringLiteral("ListeMethode")).split(u'\n'),
        (QStringList { QStringLiteral("Méthode standard"), QStringLiteral("Dossier Sauvegardes Vurezo") }));
    EXPECT_EQ(poste->texte(f, QStringLiteral("Drive1")), QStringLiteral("Aucun support amovible"));
    // The method proposed is the one whose folder shows, as a user of this computer reads it.
    const QString dossier = documents() + QStringLiteral("/Sauvegardes Vurezo");
    EXPECT_EQ(poste->texte(f, QStringLiteral("comment")), dossier);
    photographie(*poste, f, QStringLiteral("../sauvegarde/sauvegarde-dossier-documents"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const Boite faite = repond(*poste, QStringLiteral("Sauvegarde"), QStringLiteral("Ok"));
    EXPECT_TRUE(faite.texte.contains(QStringLiteral("La sauvegarde est terminée")))
        << faite.texte.toStdString();
    ASSERT_TRUE(poste->attendsFermeture(f)) << poste->etat().toStdString();

    // On disk: a readable zip archive holding the company's databases, named by its moment.
    ASSERT_EQ(sauvegardesDesDocuments().size(), 1);
    const QString archive = sauvegardesDesDocuments().first();
    EXPECT_TRUE(QFileInfo(archive).fileName().startsWith(
        QStringLiteral("SOC01.") + QDate::currentDate().toString(Qt::ISODate)))
        << archive.toStdString();
    {
        int erreur = 0;
        zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &erreur);
        ASSERT_NE(z, nullptr) << erreur;
        QStringList noms;
        for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
            noms << QString::fromUtf8(zip_get_name(z, static_cast<zip_uint64_t>(i), 0)).toLower();
        zip_discard(z);
        EXPECT_TRUE(noms.contains(QStringLiteral("vurezo.mdb"))) << noms.join(u' ').toStdString();
        EXPECT_TRUE(noms.contains(QStringLiteral("prmedt.mdb"))) << noms.join(u' ').toStdString();
    }

    // A second voucher, after the backup.
    ASSERT_NO_FATAL_FAILURE(saisitFactureAuClavier(*poste));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    for (int i = 0; i < 50 && lignes(base, pieces).size() < 2 && poste->attends(QStringLiteral("frmEcri"));
         ++i) { }
    ASSERT_EQ(lignes(base, pieces).size(), 2) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmEcri"))) << poste->etat().toStdString();

    // A second backup, by the same method: a second archive beside the first, which stays.
    ASSERT_NO_FATAL_FAILURE(sauvegardeParLaMethodeProposee(*poste));
    const QStringList archives = sauvegardesDesDocuments();
    ASSERT_EQ(archives.size(), 2);
    EXPECT_EQ(archives.first(), archive);

    // Restauration: the same method, whose folder's backups are listed with their moments, the
    // latest first and proposed; Tab past "Défaut" and "Mode sécurisé" to that list, Down to the
    // first backup, F2, Oui.
    ASSERT_TRUE(poste->menu(
        QStringLiteral("frmMenu"), menuSauvegarde + QStringList { QStringLiteral("Restauration") }));
    ASSERT_TRUE(poste->attendsLegende(f, QStringLiteral("Restauration")));
    EXPECT_EQ(
        poste->texte(f, QStringLiteral("comment")), documents() + QStringLiteral("/Sauvegardes Vurezo"));
    const QStringList listees = poste->texte(f, QStringLiteral("ListeSauvegardes")).split(u'\n');
    ASSERT_EQ(listees.size(), 2) << listees.join(u'|').toStdString();
    for (const QString& l : listees)
        EXPECT_TRUE(l.startsWith(QStringLiteral("SOC01 sauvegardé le ")
            + QDate::currentDate().toString(QStringLiteral("dd/MM/yy"))))
            << l.toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}{TAB}{TAB}{DOWN}")));
    photographie(*poste, f, QStringLiteral("../sauvegarde/restauration-archives-du-dossier"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const Boite question = repond(*poste, QStringLiteral("Restauration"), QStringLiteral("Oui"));
    EXPECT_TRUE(question.texte.contains(QStringLiteral("Voulez-vous restaurer le dossier SOC01")))
        << question.texte.toStdString();
    const Boite restauree = repond(*poste, QStringLiteral("Restauration"), QStringLiteral("Ok"));
    EXPECT_TRUE(restauree.texte.contains(QStringLiteral("La restauration est terminée.")))
        << restauree.texte.toStdString();
    ASSERT_TRUE(poste->attendsFermeture(f)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("frmMenu"), QStringLiteral("[Boulangerie Martin]")));
    EXPECT_EQ(lignes(base, pieces), premiere);
    EXPECT_EQ(sauvegardesDesDocuments(), archives);

    // F1 in the entry window: the entry's help page; Escape closes it, then the entry window.
    ASSERT_NO_FATAL_FAILURE(ouvreJournal(*poste, QStringLiteral("VT")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F1}")));
    ASSERT_TRUE(poste->attends(QStringLiteral("frmAide"))) << poste->etat().toStdString();
    EXPECT_TRUE(
        poste->attendsLegende(QStringLiteral("frmAide"), QStringLiteral("Aide - Saisie des écritures")));
    photographie(*poste, QStringLiteral("frmAide"), QStringLiteral("../aide/aide-saisie"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmAide"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(QStringLiteral("frmEcri")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmEcri"))) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
