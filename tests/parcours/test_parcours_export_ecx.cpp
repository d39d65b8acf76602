// Journey of the entries sent to the accountant as ECX: the export wizard from the closing menu,
// its pages by the keyboard, the file sent compressed by e-mail to the user's mail program (a
// stand-in for xdg-email on the program's path, which keeps the message's arguments and its
// attachment); then the direct ECX export from the utilities, its progress window seen.

#include "tests/parcours/gestes.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

namespace parcours {

namespace {

    const QString kAssistant = QStringLiteral("FrmAssistantExport");
    const QString kFenetre = QStringLiteral("frmExportXML");

    // The names an archive holds, in order.
    QStringList entreesZip(const QString& chemin)
    {
        int erreur = 0;
        zip_t* z = zip_open(QFile::encodeName(chemin).constData(), ZIP_RDONLY, &erreur);
        if (!z) return {};
        QStringList l;
        for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
            l << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
        zip_close(z);
        return l;
    }

} // namespace

// A newcomer with Dupont's invoice opens "Clôture" > "Expert comptable" > "Export d'écritures",
// goes through the pages with Enter (the ECX format proposed first, every date and journal), ticks
// "Envoyer par Email" on the destination page, types the accountant's address, asks for the data
// compressed, and F2 finishes: the end page says the file was sent and where its copy stays; the
// mail program received the archive "qor.zip" holding "qor.ecx" alone. Then "Utilitaires" >
// "Export" > "Export Ecr/Ecx" writes "C:\ENVOI.ecx" from the name typed without its extension,
// and the progress window shows the run ended.
TEST_F(Parcours, UnNouvelUtilisateurEnvoieSesEcrituresEnEcxASonExpertComptable)
{
    const QString messagerie = m_temp->filePath(QStringLiteral("messagerie"));
    ASSERT_FALSE(installeMessagerie(messagerie).isEmpty());
    auto poste = demarre(QStringLiteral("poste1"),
        { QStringLiteral("PATH=") + messagerie + QLatin1Char(':') + qEnvironmentVariable("PATH") });
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_NO_FATAL_FAILURE(enregistreFacture(*poste));

    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Clôture"), QStringLiteral("Expert comptable"),
            QStringLiteral("Export d'écritures") }))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(kAssistant)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(kAssistant), QStringLiteral("Assistant Expert Comptable : Export "));
    photographie(*poste, kAssistant, QStringLiteral("../echange/parcours-assistant-page0"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attends(kAssistant));
    photographie(*poste, kAssistant, QStringLiteral("../echange/parcours-assistant-page1"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attends(kAssistant));
    EXPECT_EQ(poste->texte(kAssistant, QStringLiteral("Saisie4(3)")), QStringLiteral("Tout"));
    photographie(*poste, kAssistant, QStringLiteral("../echange/parcours-assistant-page3"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attends(kAssistant));
    const QString destination = poste->texte(kAssistant, QStringLiteral("Saisie1(4)"));
    EXPECT_TRUE(destination.endsWith(QStringLiteral("/qor.ecx"))) << destination.toStdString();

    // The e-mail, compressed.
    ASSERT_TRUE(poste->clique(kAssistant, QStringLiteral("Coche(4)")));
    ASSERT_TRUE(poste->clique(kAssistant, QStringLiteral("Saisie2(4)")));
    ASSERT_TRUE(poste->tape(QStringLiteral("expert@cabinet-conseil.fr")));
    ASSERT_TRUE(poste->clique(kAssistant, QStringLiteral("CocheZIP")));
    photographie(*poste, kAssistant, QStringLiteral("../echange/parcours-assistant-page4"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const QStringList arguments = messageRecu(*poste, messagerie, kAssistant);
    ASSERT_FALSE(arguments.isEmpty()) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    EXPECT_EQ(arguments.value(arguments.indexOf(QStringLiteral("--subject")) + 1),
        QStringLiteral("Export écritures TALVERE ECX"));
    EXPECT_EQ(arguments.value(arguments.indexOf(QStringLiteral("--to")) + 1),
        QStringLiteral("expert@cabinet-conseil.fr"));
    EXPECT_TRUE(arguments.value(arguments.indexOf(QStringLiteral("--attach")) + 1)
                    .endsWith(QStringLiteral("/qor.zip")))
        << arguments.join(u'|').toStdString();
    EXPECT_EQ(
        entreesZip(messagerie + QStringLiteral("/piece.pdf")), QStringList { QStringLiteral("qor.ecx") });

    // The end page, once the mail program has taken the message.
    QString fin;
    for (int i = 0; i < 100 && !fin.contains(QStringLiteral("envoyé par mail")) && poste->attends(kAssistant);
         ++i)
        fin = poste->texte(kAssistant, QStringLiteral("Texte0(5)"));
    EXPECT_TRUE(fin.startsWith(QStringLiteral("L'export est maintenant réalisé."))) << fin.toStdString();
    EXPECT_TRUE(
        fin.contains(QStringLiteral("Une copie du fichier envoyé a été enregistrée sur ") + destination))
        << fin.toStdString();
    photographie(*poste, kAssistant, QStringLiteral("../echange/parcours-assistant-page5"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kAssistant)) << poste->etat().toStdString();

    // The direct export, from the utilities.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Utilitaires"), QStringLiteral("Export"), QStringLiteral("Export Ecr/Ecx") }))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(kFenetre)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(kFenetre), QStringLiteral("Export Ecr / Ecx"));
    ASSERT_NO_FATAL_FAILURE(
        remplaceChamp(*poste, kFenetre, QStringLiteral("saiCheminFichier"), QStringLiteral("C:\\ENVOI")));
    photographie(*poste, kFenetre, QStringLiteral("../echange/parcours-fenetre-export"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attends(kProgression)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attendsTexte(
        kProgression, QStringLiteral("txtTempsEcritures"), QStringLiteral("Traitement terminé.")))
        << poste->etat().toStdString();
    photographie(*poste, kProgression, QStringLiteral("../echange/parcours-progression-export"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kProgression)) << poste->etat().toStdString();
    // The file as the user reads paths: drive C: of this computer, in its Linux form.
    EXPECT_EQ(poste->texte(kFenetre, QStringLiteral("saiCheminFichier")),
        racineOrdinateur(QStringLiteral("poste1")) + QStringLiteral("/C/ENVOI.ecx"));
    QFile ecx(racineOrdinateur(QStringLiteral("poste1")) + QStringLiteral("/C/ENVOI.ecx"));
    ASSERT_TRUE(ecx.open(QIODevice::ReadOnly));
    const QByteArray contenu = ecx.readAll();
    EXPECT_TRUE(contenu.contains("<ECX")) << contenu.left(200).toStdString();
    EXPECT_TRUE(contenu.contains("CODE=\"VT\""));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kFenetre)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

// The same newcomer sends one month only, and looks before sending: on the period page the
// wizard is given last month's first and last days, and the preview says no entry was found; given
// this month's (the invoice is dated the day it is typed), "Aperçu" shows the export; then Enter
// to the destination page, the e-mail compressed, F2: the archive holds "qor.ecx", whose entries
// are this month's invoice alone.
TEST_F(Parcours, UnNouvelUtilisateurApercoitLeMoisAExporterPuisLEnvoieCompresse)
{
    const QString messagerie = m_temp->filePath(QStringLiteral("messagerie"));
    ASSERT_FALSE(installeMessagerie(messagerie).isEmpty());
    auto poste = demarre(QStringLiteral("poste1"),
        { QStringLiteral("PATH=") + messagerie + QLatin1Char(':') + qEnvironmentVariable("PATH") });
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_NO_FATAL_FAILURE(enregistreFacture(*poste));

    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Clôture"), QStringLiteral("Expert comptable"),
            QStringLiteral("Export d'écritures") }))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(kAssistant)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attends(kAssistant));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attends(kAssistant));

    const QDate premier(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    const QDate dernier = premier.addDays(premier.daysInMonth() - 1);
    const QString apercu = QStringLiteral("FrmApercu_Expert");
    const auto jma = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yy")); };
    // Another month of the company's year, without the invoice: the month before this one, or the
    // next in the year's first month: nothing to export.
    const QDate autre = premier.addMonths(premier > exerciceCourant().first ? -1 : 1);
    ASSERT_NO_FATAL_FAILURE(remplaceChamp(*poste, kAssistant, QStringLiteral("SaisieDate(0)"), jma(autre)));
    ASSERT_NO_FATAL_FAILURE(
        remplaceChamp(*poste, kAssistant, QStringLiteral("SaisieDate(1)"), jma(autre.addDays(autre.daysInMonth() - 1))));
    ASSERT_TRUE(poste->clique(kAssistant, QStringLiteral("Bouton(4)")));
    ASSERT_TRUE(poste->attends(apercu)) << poste->etat().toStdString();
    EXPECT_TRUE(poste->attendsTexte(apercu, QStringLiteral("lblWait"), QStringLiteral("Aucune écriture à exporter n'a été trouvée.")))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(apercu)) << poste->etat().toStdString();

    // This month: the invoice.
    ASSERT_NO_FATAL_FAILURE(remplaceChamp(*poste, kAssistant, QStringLiteral("SaisieDate(0)"), jma(premier)));
    ASSERT_NO_FATAL_FAILURE(remplaceChamp(*poste, kAssistant, QStringLiteral("SaisieDate(1)"), jma(dernier)));
    ASSERT_TRUE(poste->clique(kAssistant, QStringLiteral("Bouton(4)")));
    ASSERT_TRUE(poste->attendsLegende(apercu, QStringLiteral("Aperçu avant export"))) << poste->etat().toStdString();
    EXPECT_NE(poste->texte(apercu, QStringLiteral("lblWait")), QStringLiteral("Aucune écriture à exporter n'a été trouvée."));
    photographie(*poste, apercu, QStringLiteral("../echange/parcours-apercu-export-du-mois"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(apercu)) << poste->etat().toStdString();

    ASSERT_TRUE(poste->clique(kAssistant, QStringLiteral("Bouton(2)")));
    ASSERT_TRUE(poste->attends(kAssistant));
    ASSERT_TRUE(poste->clique(kAssistant, QStringLiteral("Coche(4)")));
    ASSERT_TRUE(poste->clique(kAssistant, QStringLiteral("Saisie2(4)")));
    ASSERT_TRUE(poste->tape(QStringLiteral("expert@cabinet-conseil.fr")));
    ASSERT_TRUE(poste->clique(kAssistant, QStringLiteral("CocheZIP")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const QStringList arguments = messageRecu(*poste, messagerie, kAssistant);
    ASSERT_FALSE(arguments.isEmpty()) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    EXPECT_EQ(arguments.value(arguments.indexOf(QStringLiteral("--to")) + 1),
        QStringLiteral("expert@cabinet-conseil.fr"));
    EXPECT_TRUE(arguments.value(arguments.indexOf(QStringLiteral("--attach")) + 1)
                    .endsWith(QStringLiteral("/qor.zip")))
        << arguments.join(u'|').toStdString();
    const QString archive = messagerie + QStringLiteral("/piece.pdf");
    ASSERT_EQ(entreesZip(archive), QStringList { QStringLiteral("qor.ecx") });
    int erreur = 0;
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &erreur);
    ASSERT_NE(z, nullptr);
    zip_stat_t st;
    zip_stat_init(&st);
    ASSERT_EQ(zip_stat_index(z, 0, 0, &st), 0);
    QByteArray ecx(qsizetype(st.size), '\0');
    zip_file_t* f = zip_fopen_index(z, 0, 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(zip_fread(f, ecx.data(), st.size), zip_int64_t(st.size));
    zip_fclose(f);
    zip_close(z);
    // The invoice's three lines, of this month.
    EXPECT_EQ(ecx.count("<LIGNE "), 3) << ecx.left(2000).toStdString();
    const QByteArray date = "DATEECR=\"" + QDate::currentDate().toString(Qt::ISODate).toLatin1() + '"';
    EXPECT_TRUE(ecx.contains(date))
        << ecx.left(2000).toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kAssistant)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

// A company with a long history: the accountant's file of 50,000 vouchers (100,000 lines, OD,
// dated today) brought in by the regularisation wizard. "Export Ecr/Ecx" to "C:\LONG.ecx", F2:
// the progress window counts the entries; "&Quitter" there, "Oui" to the question, and the run
// stops: the window says the export failed because it was interrupted, and neither "LONG.ecx" nor
// any piece of it is left in the folder.
TEST_F(Parcours, UnLongExportInterrompuNeLaisseAucunFichier)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));

    constexpr int kPieces = 50000; // the export pumps events every 64 lines: a stop lands well inside
    const QString fichier = m_temp->filePath(QStringLiteral("historique.ecx"));
    {
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray jour = QDate::currentDate().toString(Qt::ISODate).toLatin1();
        QByteArray t = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<ECX><INFORMATION VERSIONECX=\"V3.00\" "
                       "EMETTEUR=\"Cabinet Leroy\"/><JOURNAL CODE=\"OD\">";
        for (int i = 0; i < kPieces; ++i) {
            const QByteArray montant = QByteArray::number(10 + i % 900);
            t += "<PIECE DATEECR=\"" + jour + "\" LIBPIECE=\"Stock " + QByteArray::number(i)
                + "\"><LIGNE COMPTE=\"603700\" SENS=\"1\" MONTANTREF=\"" + montant + "\" MONTANT=\"" + montant
                + "\" LIBMANU=\"Variation\"/><LIGNE COMPTE=\"310000\" SENS=\"-1\" MONTANTREF=\"" + montant
                + "\" MONTANT=\"" + montant + "\" LIBMANU=\"Stock\"/></PIECE>";
            if (t.size() > (1 << 20)) {
                ASSERT_EQ(f.write(t), t.size());
                t.clear();
            }
        }
        t += "</JOURNAL></ECX>\n";
        ASSERT_EQ(f.write(t), t.size());
    }
    const QString assistant = QStringLiteral("FrmAssistantImport");
    ASSERT_NO_FATAL_FAILURE(lanceIntegration(*poste, fichier));
    // The import writes every voucher (a few minutes at most).
    const QString fin = QStringLiteral("Import terminé : %1 écritures traitées, 0 rejets.").arg(2 * kPieces);
    ASSERT_TRUE(poste->attendsTexteLongtemps(assistant, QStringLiteral("Texte0(2)"), fin, 40))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(assistant)) << poste->etat().toStdString();

    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Utilitaires"), QStringLiteral("Export"), QStringLiteral("Export Ecr/Ecx") }))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(kFenetre)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(
        remplaceChamp(*poste, kFenetre, QStringLiteral("saiCheminFichier"), QStringLiteral("C:\\LONG.ecx")));
    const QDir dossier(racineOrdinateur(QStringLiteral("poste1")) + QStringLiteral("/C"));
    const QStringList avant = dossier.entryList(QDir::Files | QDir::Hidden);
    // F2 is answered while the run goes on; the progress window's Quit asks, "Oui" stops it.
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attends(kProgression)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(kProgression, QStringLiteral("btQuitter"))) << poste->etat().toStdString();
    const Boite question = repond(*poste, QStringLiteral("Export Ecr / Ecx"), QStringLiteral("Oui"));
    EXPECT_TRUE(question.texte.contains(QStringLiteral("Voulez-vous vraiment interrompre l'export ?")))
        << question.texte.toStdString();
    const Boite echec = poste->attendsBoite();
    EXPECT_TRUE(echec.texte.contains(QStringLiteral("Erreur lors de l'export !"))) << echec.texte.toStdString();
    EXPECT_TRUE(echec.texte.contains(QStringLiteral("Export interrompu"))) << echec.texte.toStdString();
    photographie(*poste, QStringLiteral("frmMessage"), QStringLiteral("../echange/parcours-export-interrompu"));
    repond(*poste, QStringLiteral("Export Ecr / Ecx"), QStringLiteral("Ok"));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmMessage"))) << poste->etat().toStdString();
    EXPECT_EQ(dossier.entryList(QDir::Files | QDir::Hidden), avant) << "nothing half-written";
    EXPECT_FALSE(QFileInfo::exists(dossier.filePath(QStringLiteral("LONG.ecx"))));
    // The stopped run's progress window is gone with it.
    ASSERT_TRUE(poste->attendsFermeture(kProgression)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kFenetre)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
