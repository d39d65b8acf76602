// The accountant's regularisation file brought into the company, tried as a new user would on the
// real program installed and started as ./run does: the wizard from the closing menu, the file
// typed and recognised, its information report, the rejects report in the preview, the import
// accepted, and the vouchers then in the entry window.

#include "tests/parcours/gestes.h"

#include <QDate>
#include <QFile>

namespace parcours {

// The accountant sends back an ECX file of two pieces dated today: a regularisation in the
// miscellaneous journal OD whose middle line is nil, and a piece of a journal code no journal can
// have. The newcomer opens "Intégration de régularisations" from the closing menu's "Expert
// comptable", goes to the file page, types the file's path: the format is recognised. "Informations"
// shows its size, its two pieces and four lines. "Terminer" checks the file and shows the two
// rejected lines with their causes; closed, the question comes: "Non" writes nothing. "Cliquez ici",
// F2 on the same file, the rejects again, "Oui" imports the rest: the end page says two lines were
// written and two rejected, and the OD journal shows the regularisation.
TEST_F(Parcours, UnNouvelUtilisateurIntegreLesRegularisationsDeSonExpertComptable)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));

    const QString jour = QDate::currentDate().toString(Qt::ISODate);
    const QString fichier = m_temp->filePath(QStringLiteral("regularisations.ecx"));
    {
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<ECX><INFORMATION VERSIONECX=\"V3.00\" "
            "EMETTEUR=\"Cabinet Leroy\"/>"
            "<JOURNAL CODE=\"OD\"><PIECE DATEECR=\"%1\" LIBPIECE=\"Regularisation stock\">"
            "<LIGNE COMPTE=\"603700\" SENS=\"1\" MONTANTREF=\" 250\" MONTANT=\" 250\" LIBMANU=\"Variation de "
            "stock\"/>"
            "<LIGNE COMPTE=\"603700\" SENS=\"-1\" MONTANTREF=\" 0\" MONTANT=\" 0\" LIBMANU=\"Ligne vide\"/>"
            "<LIGNE COMPTE=\"310000\" SENS=\"-1\" MONTANTREF=\" 250\" MONTANT=\" 250\" LIBMANU=\"Stock de "
            "farine\"/>"
            "</PIECE></JOURNAL>"
            "<JOURNAL CODE=\"CABINET1\"><PIECE DATEECR=\"%1\">"
            "<LIGNE COMPTE=\"471000\" SENS=\"1\" MONTANTREF=\" 12\" MONTANT=\" 12\" LIBMANU=\"A classer\"/>"
            "</PIECE></JOURNAL></ECX>\n")
                    .arg(jour)
                    .toLatin1());
    }

    const QString w = QStringLiteral("FrmAssistantImport");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Clôture"), QStringLiteral("Expert comptable"),
            QStringLiteral("Intégration de régularisations") }));
    ASSERT_TRUE(poste->attends(w)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(w), QStringLiteral("Intégration de régularisations"));
    EXPECT_TRUE(poste->texte(w, QStringLiteral("Text1(0)"))
                    .contains(QStringLiteral("provenant de votre expert comptable")));
    photographie(*poste, w, QStringLiteral("../echange/assistant-import-page1"));

    // The file page: the path typed, Tab leaves the field and the format shows.
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsTexte(
        w, QStringLiteral("Titre(1)"), QStringLiteral("Sélection du fichier à importer")));
    ASSERT_TRUE(poste->tape(fichier));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    EXPECT_EQ(poste->texte(w, QStringLiteral("lbl(2)")),
        QStringLiteral("Ce fichier a été reconnu comme étant de format : Format ECX (VANTELIS, CORDALIS, "
                       "TOLVARIN, ZENTRO)"))
        << poste->etat().toStdString();
    photographie(*poste, w, QStringLiteral("../echange/assistant-import-page2"));

    // Its information report.
    const QString apercu = QStringLiteral("FrmApercu_Expert");
    ASSERT_TRUE(poste->clique(w, QStringLiteral("Bouton(4)")));
    ASSERT_TRUE(poste->attendsLegende(apercu, QStringLiteral("Informations sur le fichier")))
        << poste->etat().toStdString();
    photographie(*poste, apercu, QStringLiteral("../echange/apercu-informations-fichier"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(apercu)) << poste->etat().toStdString();

    // Terminer: the rejects in the preview, then the question, first refused: nothing written.
    ASSERT_TRUE(poste->clique(w, QStringLiteral("Bouton(3)")));
    ASSERT_TRUE(poste->attendsLegende(apercu, QStringLiteral("Ecritures rejetées")))
        << poste->etat().toStdString();
    photographie(*poste, apercu, QStringLiteral("../echange/apercu-rejets-import"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    repond(*poste, QStringLiteral("Import d'écritures"), QStringLiteral("Non"));
    ASSERT_TRUE(poste->attendsTexte(
        w, QStringLiteral("Texte0(2)"), QStringLiteral("Import terminé : 0 écritures traitées, 2 rejets.")))
        << poste->etat().toStdString();
    EXPECT_TRUE(
        lignes(QStringLiteral("SOC01/Vurezo.mdb"), QStringLiteral("SELECT Numero FROM Ecritures")).isEmpty());

    // "Cliquez ici" for a new import of the same file, accepted this time.
    ASSERT_TRUE(poste->clique(w, QStringLiteral("TexteClic(2)")));
    ASSERT_TRUE(poste->attendsTexte(
        w, QStringLiteral("lblVert(1)"), QStringLiteral("Cliquez sur Terminer pour lancer l'import")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsLegende(apercu, QStringLiteral("Ecritures rejetées")))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    const Boite question = repond(*poste, QStringLiteral("Import d'écritures"), QStringLiteral("Oui"));
    EXPECT_TRUE(question.texte.contains(QStringLiteral("Voulez-vous lancer l'intégration ?")))
        << question.texte.toStdString();
    ASSERT_TRUE(poste->attendsTexte(
        w, QStringLiteral("Texte0(2)"), QStringLiteral("Import terminé : 2 écritures traitées, 2 rejets.")))
        << poste->etat().toStdString();
    // On the end page only "Quitter" and the link lead on.
    QStringList controles;
    ASSERT_TRUE(poste->commande(QStringLiteral("controles ") + w, &controles));
    for (const QString& c : controles)
        if (c.contains(QLatin1String("Bouton(")) && !c.contains(QLatin1String("Bouton(0)")))
            EXPECT_EQ(c.section(u'\t', 3, 3), QStringLiteral("0")) << c.toStdString();
    photographie(*poste, w, QStringLiteral("../echange/assistant-import-page3"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(w)) << poste->etat().toStdString();

    // The regularisation in the OD journal.
    ASSERT_NO_FATAL_FAILURE(
        ouvreJournalNomme(*poste, QStringLiteral("OD"), QStringLiteral("Opérations diverses")));
    const QStringList bandeau = lignesBandeau(*poste);
    EXPECT_EQ(bandeau.size(), 2) << bandeau.join(u'\n').toStdString();
    EXPECT_TRUE(bandeau.join(u'\n').contains(QStringLiteral("Variation de stock")))
        << bandeau.join(u'\n').toStdString();
    photographie(*poste, QStringLiteral("frmEcri"), QStringLiteral("../echange/regularisation-importee"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmEcri"))) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));

    EXPECT_EQ(lignes(QStringLiteral("SOC01/Vurezo.mdb"),
                  QStringLiteral("SELECT Journal, LibPiece, OrigineCreation, OrigineLogiciel FROM EcrEnt")),
        QStringList { QStringLiteral("OD\tRegularisation stock\tImport\tCabinet Leroy") });
    EXPECT_EQ(lignes(QStringLiteral("SOC01/Vurezo.mdb"),
                  QStringLiteral("SELECT Compte, Sens, Montant FROM Ecritures ORDER BY Numero"))
                  .join(u'|')
                  .toStdString(),
        "603700000\t1\t250|310000000\t-1\t250");
}

} // namespace parcours
