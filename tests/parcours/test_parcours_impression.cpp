// Journeys of the print chain: an edition chosen in its criteria window, looked at in the
// preview, the printers' window, and the edition saved as a PDF file from the preview, whose
// text is read back as a reader of the file would, or printed on a printer of the computer (a
// print server of the journey's own, whose queue keeps what it gets).

#include "tests/parcours/gestes.h"
#include "tests/support/serveurimpression.h"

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
// utilities shows the computer's printers (no queue here: the program's own "PDF"); the journal's
// criteria window, with the draft ticked and the screen as output, shows the journal in the
// preview, one page of one; its export saves the journal as a PDF file through the Save-as box,
// and the file holds the invoice's lines and "Page 1 sur 1", the number of pages known on the
// direct output too.
TEST_F(Parcours, UnNouvelUtilisateurEnregistreLeJournalEnPdfDepuisLApercu)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierAvecFacture(*poste));

    // The printers: no queue on this computer, the program's own "PDF" printer alone, chosen.
    const QString imp = QStringLiteral("frmImprimante");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Utilitaires"), QStringLiteral("Paramétrages Imprimantes") }));
    ASSERT_TRUE(poste->attends(imp)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(imp), QStringLiteral("Imprimantes"));
    EXPECT_TRUE(poste->texte(imp, QStringLiteral("lstImprimantes")).startsWith(QStringLiteral("PDF"))) << poste->etat().toStdString();
    imageImpression(*poste, imp, QStringLiteral("parcours-imprimantes"));
    ASSERT_NO_FATAL_FAILURE(choisitImprimante(*poste));
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();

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
    EXPECT_TRUE(texte.contains(QStringLiteral("Facture Dupont"))) << texte.toStdString();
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
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));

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

namespace parcours {

// A newcomer whose computer has one printer, "Bureau": the printers' window lists it, its margins
// are set to ten centimetres at the top and at the bottom, and it is chosen. The general ledger
// with Dupont's invoice, shown on the screen, is laid out for that printer: its short pages make
// two of them. The preview is zoomed to the whole page and back, paged through to the second page,
// which is printed alone; then the whole document is printed. The printer gets two jobs: the
// second page (with the grand total), then both pages.
TEST_F(Parcours, UnNouvelUtilisateurChoisitSonImprimanteEtSesMargesPuisImprimeLeGrandLivreDepuisLApercu)
{
    vztest::ServeurImpression cups(dossierImpression());
    ASSERT_TRUE(cups.demarre(imprimanteBureau()));
    auto poste = demarre();

    // The printer and its margins.
    const QString imp = QStringLiteral("frmImprimante");
    ASSERT_NO_FATAL_FAILURE(dossierAvecFactureEtImprimanteBureau(*poste));
    ASSERT_TRUE(poste->clique(imp, QStringLiteral("Bouton(4)"))); // "Marges"
    const QString marges = QStringLiteral("frmMargesImp");
    ASSERT_TRUE(poste->attends(marges)) << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(marges, QStringLiteral("Saisie(1)")), QStringLiteral("0"));
    ASSERT_TRUE(poste->clique(marges, QStringLiteral("Saisie(1)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("100")));
    ASSERT_TRUE(poste->clique(marges, QStringLiteral("Saisie(3)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("100")));
    imageImpression(*poste, marges, QStringLiteral("parcours-marges-bureau"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(marges)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(imp));
    imageImpression(*poste, imp, QStringLiteral("parcours-imprimante-bureau"));
    ASSERT_NO_FATAL_FAILURE(choisitImprimante(*poste));

    // The general ledger on the screen, laid out for the printer chosen.
    const QString f = QStringLiteral("FrmEditGdL");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Quotidien"), QStringLiteral("Grand-Livre"), QStringLiteral("Général") }));
    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Coche(1)"))); // the draft
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Saisie(8)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("E")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const QString visu = QStringLiteral("frmVisu");
    ASSERT_TRUE(poste->attends(visu)) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    for (int i = 0; i < 100 && poste->texte(visu, QStringLiteral("label(1)")) != QLatin1String("1/2") && poste->attends(visu); ++i) { }
    ASSERT_EQ(poste->texte(visu, QStringLiteral("label(1)")), QStringLiteral("1/2")) << poste->etat().toStdString();

    // Zoomed to the whole page, then back to its size.
    EXPECT_EQ(poste->texte(visu, QStringLiteral("label(0)")), QStringLiteral("100%"));
    ASSERT_TRUE(poste->clique(visu, QStringLiteral("Bouton(9)")));
    const QString pleinePage = poste->texte(visu, QStringLiteral("label(0)"));
    EXPECT_NE(pleinePage, QStringLiteral("100%"));
    imageImpression(*poste, visu, QStringLiteral("parcours-grand-livre-page-entiere"));
    ASSERT_TRUE(poste->clique(visu, QStringLiteral("Bouton(9)")));
    EXPECT_EQ(poste->texte(visu, QStringLiteral("label(0)")), QStringLiteral("100%"));

    // Paged through to the second page, which prints alone.
    ASSERT_TRUE(poste->clique(visu, QStringLiteral("Bouton(2)")));
    EXPECT_EQ(poste->texte(visu, QStringLiteral("label(1)")), QStringLiteral("2/2"));
    imageImpression(*poste, visu, QStringLiteral("parcours-grand-livre-page-2"));
    ASSERT_TRUE(poste->clique(visu, QStringLiteral("Bouton(7)"))); // the page shown
    Boite b = repond(*poste, QStringLiteral("Impression"), QStringLiteral("Oui"));
    EXPECT_TRUE(b.texte.contains(QStringLiteral("Confirmez l'impression de la page courante"))) << b.texte.toStdString();
    QStringList travaux = cups.attendsTravaux(1);
    ASSERT_EQ(travaux.size(), 1);
    EXPECT_EQ(pagesDuPdf(travaux.at(0)), 1);
    const QString page2 = texteDuPdf(travaux.at(0));
    EXPECT_TRUE(page2.contains(QStringLiteral("Total général"))) << page2.toStdString();

    // The whole document: the preview closes and both pages go to the printer.
    ASSERT_TRUE(poste->clique(visu, QStringLiteral("Bouton(10)")));
    b = repond(*poste, QStringLiteral("Impression"), QStringLiteral("Oui"));
    EXPECT_TRUE(b.texte.contains(QStringLiteral("impression du document actuel"))) << b.texte.toStdString();
    ASSERT_TRUE(poste->attendsFermeture(visu)) << poste->etat().toStdString();
    travaux = cups.attendsTravaux(2);
    ASSERT_EQ(travaux.size(), 2);
    EXPECT_EQ(pagesDuPdf(travaux.at(1)), 2);
    const QString document = texteDuPdf(travaux.at(1));
    EXPECT_TRUE(document.contains(QStringLiteral("Grand Livre Général"))) << document.toStdString();
    EXPECT_TRUE(document.contains(QStringLiteral("Facture Dupont"))) << document.toStdString();
    EXPECT_TRUE(document.contains(QStringLiteral("Total général"))) << document.toStdString();
    photographiePdf(travaux.at(1), QStringLiteral("parcours-grand-livre-imprime"));

    ASSERT_TRUE(poste->attends(f));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(f)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
