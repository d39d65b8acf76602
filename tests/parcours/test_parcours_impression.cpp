// Journeys of the print chain: an edition chosen in its criteria window, looked at in the
// preview, the printers' window, and the edition saved as a PDF file from the preview, whose
// text is read back as a reader of the file would.

#include "tests/parcours/gestes.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace parcours {

namespace {

    // The pictures of the print chain's notes, in docs/images/impression/, when VZ_IMAGES is set.
    QString dossierImages()
    {
        if (qEnvironmentVariableIsEmpty("VZ_IMAGES")) return {};
        const QString dossier = QDir::cleanPath(QStringLiteral(VZ_IMAGES "/../impression"));
        QDir().mkpath(dossier);
        return dossier;
    }

    void imageImpression(Poste& poste, const QString& fenetre, const QString& nom)
    {
        const QString dossier = dossierImages();
        if (!dossier.isEmpty()) {
            EXPECT_TRUE(poste.capture(fenetre, dossier + QLatin1Char('/') + nom + QStringLiteral(".png")));
        }
    }

    // The first page of a PDF as a picture.
    void photographiePdf(const QString& pdf, const QString& nom)
    {
        const QString dossier = dossierImages();
        if (dossier.isEmpty()) return;
        QProcess p;
        p.start(QStringLiteral("pdftoppm"), { QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
            QStringLiteral("-singlefile"), pdf, dossier + QLatin1Char('/') + nom });
        EXPECT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
    }

} // namespace

// A newcomer types Dupont's invoice and prints the sales journal: the printers' window from the
// utilities shows the computer's printers (none here) and says what to do first; the journal's
// criteria window, with the draft ticked and the screen as output, shows the journal in the
// preview, one page of one; its export saves the journal as a PDF file through the Save-as box,
// and the file holds the invoice's lines and "Page 1 sur 1", the number of pages known on the
// direct output too.
TEST_F(Parcours, UnNouvelUtilisateurEnregistreLeJournalEnPdfDepuisLApercu)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierAvecFacture(*poste));

    // The printers: none on this computer; choosing asks for a printer first.
    const QString imp = QStringLiteral("frmImprimante");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Utilitaires"), QStringLiteral("Paramétrages Imprimantes") }));
    ASSERT_TRUE(poste->attends(imp)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(imp), QStringLiteral("Imprimantes"));
    imageImpression(*poste, imp, QStringLiteral("parcours-imprimantes"));
    ASSERT_TRUE(poste->clique(imp, QStringLiteral("Bouton(1)"))); // "Choisir"
    const Boite b = repond(*poste, QStringLiteral("Erreur"), QStringLiteral("Ok"));
    EXPECT_TRUE(b.texte.contains(QStringLiteral("Sélectionnez d'abord une imprimante"))) << b.texte.toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(imp)) << poste->etat().toStdString();

    // The sales journal on the screen.
    const QString f = QStringLiteral("frmEditjou");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Quotidien"), QStringLiteral("Journaux"), QStringLiteral("Exercices") }));
    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    EXPECT_TRUE(poste->texte(f, QStringLiteral("lstParam")).contains(QStringLiteral("Standard"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Coche(1)"))); // the draft
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Saisie(8)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("E")));
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(8)")), QStringLiteral("Ecran"));
    imageImpression(*poste, f, QStringLiteral("parcours-journal-criteres"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const QString visu = QStringLiteral("frmVisu");
    ASSERT_TRUE(poste->attends(visu)) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    for (int i = 0; i < 100 && poste->texte(visu, QStringLiteral("label(1)")) != QLatin1String("1/1") && poste->attends(visu); ++i) { }
    EXPECT_EQ(poste->texte(visu, QStringLiteral("label(1)")), QStringLiteral("1/1"));
    imageImpression(*poste, visu, QStringLiteral("parcours-journal-apercu"));

    // Saved as a PDF file: the export's first item, then the Save-as box.
    const QString pdf = m_temp->filePath(QStringLiteral("Journal des ventes.pdf"));
    const QString texte = exporteApercuEnPdf(*poste, f, pdf, QStringLiteral("Page 1 sur 1"));
    EXPECT_TRUE(texte.contains(QLatin1String("Page 1 sur 1"))) << texte.toStdString() << poste->etat().toStdString();
    EXPECT_TRUE(texte.contains(QLatin1String("Facture Dupont"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QLatin1String("411000000"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QLatin1String("1 200,00"))) << texte.toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    photographiePdf(pdf, QStringLiteral("parcours-journal-pdf"));

    ASSERT_TRUE(poste->attends(f));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(f)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

// A newcomer writes an edition's script in the designer and forgets its "Fin Si": checking it,
// then saving it, each says which error on which line before anything is stored.
TEST_F(Parcours, UnScriptDEditionSansSonFinSiEstRefuseAvecSaLigne)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(identifie(*poste, QStringLiteral("POSTE1")));
    ASSERT_TRUE(poste->attends(QStringLiteral("frmChoixSoc")));
    ASSERT_NO_FATAL_FAILURE(creeDossier(*poste));

    const QString f = QStringLiteral("frmParam");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Utilitaires"), QStringLiteral("Paramétrages des éditions") }));
    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    // The journals are the sixth edition of the menu; their standard set is selected.
    ASSERT_TRUE(poste->clique(f, QStringLiteral("lstEdition")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}")));
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie")), QStringLiteral("Standard"));
    const QString avant = poste->texte(f, QStringLiteral("txtScript"));
    EXPECT_TRUE(avant.contains(QStringLiteral("PageDef"))) << avant.toStdString();

    ASSERT_TRUE(poste->clique(f, QStringLiteral("txtScript")));
    ASSERT_TRUE(poste->touches(QStringLiteral("^a{DELETE}")));
    for (const char* ligne : { "Ecr = Requete(Proprietaire(\"MYSQL\"))", "Pour Chaque Ecr", " Si Ecr.Journal <> \"\" Alors",
             "  Imprimer Detail", "Boucler" }) {
        ASSERT_TRUE(poste->tape(QString::fromUtf8(ligne)));
        ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    }
    const QString ecrit = poste->texte(f, QStringLiteral("txtScript"));
    EXPECT_EQ(ecrit.count(u'\n'), 5) << ecrit.toStdString();

    for (const char* touche : { "{F3}", "{F2}" }) {
        ASSERT_TRUE(poste->touches(QString::fromUtf8(touche)));
        const Boite b = poste->attendsBoite();
        // "Boucler" on line 5 closes a "Si" still open.
        EXPECT_TRUE(b.texte.contains(QStringLiteral("dans le script, ligne 5"))) << touche << " : " << b.texte.toStdString();
        EXPECT_TRUE(b.texte.contains(QStringLiteral("« Si »"))) << b.texte.toStdString();
        imageImpression(*poste, b.fenetre, QStringLiteral("parcours-script-refuse"));
        ASSERT_FALSE(b.controlesBoutons.isEmpty()) << b.texte.toStdString();
        ASSERT_TRUE(poste->clique(b.fenetre, b.controlesBoutons.first()));
        ASSERT_TRUE(poste->attends(f));
    }
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Bouton(0)"))); // "Fermer"
    ASSERT_TRUE(poste->attendsFermeture(f));
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
