// Journeys a user would tell, on the real program installed and started as ./run does, keys
// and clicks only.

#include "tests/parcours/gestes.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <tuple>
#include <utility>
#include <zip.h>

namespace parcours {

// A newcomer names the computer, creates a company from the standard chart, opens it and adds a
// customer with its address to the chart of accounts; the
// company stays the one reopened at the next start, without any warning about the session.
TEST_F(Parcours, UnNouvelUtilisateurCreeSonDossierEtUnClientPuisLeRetrouveAuDemarrageSuivant)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(identifie(*poste, QStringLiteral("POSTE1")));
    ASSERT_TRUE(poste->attends(QStringLiteral("frmChoixSoc")));
    EXPECT_EQ(poste->legende(QStringLiteral("frmChoixSoc")), QStringLiteral("Liste des dossiers"));

    ASSERT_NO_FATAL_FAILURE(creeDossier(*poste));
    photographie(*poste, QStringLiteral("frmMenu"), QStringLiteral("menu-dossier-ouvert"));

    // The company list shows it.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Général"), QStringLiteral("Dossiers") }));
    ASSERT_TRUE(poste->attends(QStringLiteral("frmChoixSoc")));
    EXPECT_TRUE(poste->texte(QStringLiteral("frmChoixSoc"), QStringLiteral("LstSoc")).contains(QStringLiteral("Boulangerie Martin")));
    photographie(*poste, QStringLiteral("frmChoixSoc"), QStringLiteral("liste-dossiers"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmChoixSoc")));
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("frmMenu"), QStringLiteral("[Boulangerie Martin]")));

    // The chart of accounts, and a new customer with its address.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Init."), QStringLiteral("Plan Comptable"), QStringLiteral("Plan Comptable Dossier") }));
    ASSERT_TRUE(poste->attends(QStringLiteral("frmQORListe")));
    EXPECT_EQ(poste->legende(QStringLiteral("frmQORListe")), QStringLiteral("Plan comptable"));
    ASSERT_TRUE(poste->clique(QStringLiteral("frmQORListe"), QStringLiteral("Bouton(2)"))); // "Créer"
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("FrmPlanCp"), QStringLiteral("Plan comptable [Créer]")));
    ASSERT_TRUE(poste->tape(QStringLiteral("411DUPONT")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    // A new number proposes the designation of its root in the standard chart: typed over.
    EXPECT_EQ(poste->texte(QStringLiteral("FrmPlanCp"), QStringLiteral("Saisie(1)")), QStringLiteral("Clients"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("Dupont SARL")));
    ASSERT_TRUE(poste->touches(QStringLiteral("%t")));
    for (const auto& [champ, texte] : { std::pair { "Saisie(52)", "12 rue des Lilas" }, { "Saisie(54)", "75011" }, { "Saisie(55)", "PARIS" } }) {
        ASSERT_TRUE(poste->clique(QStringLiteral("FrmPlanCp"), QString::fromUtf8(champ)));
        ASSERT_TRUE(poste->tape(QString::fromUtf8(texte)));
    }
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const Boite ville = repond(*poste, QStringLiteral("Saisie d'un code postal"), QStringLiteral("Oui"));
    EXPECT_TRUE(ville.texte.contains(QStringLiteral("PARIS pour le code postal 75011 ?"))) << ville.texte.toStdString();
    // Saved, the card goes on creating: the next account, blank.
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("FrmPlanCp"), QStringLiteral("Plan comptable [Créer]")));
    QString numero = poste->texte(QStringLiteral("FrmPlanCp"), QStringLiteral("Saisie(0)"));
    for (int i = 0; i < 50 && !numero.isEmpty() && poste->attends(QStringLiteral("FrmPlanCp")); ++i)
        numero = poste->texte(QStringLiteral("FrmPlanCp"), QStringLiteral("Saisie(0)"));
    EXPECT_EQ(numero, QString());
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("FrmPlanCp")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmQORListe")));

    // Closing from the menu.
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));

    const QStringList societe = lignes(QStringLiteral("SOC01/Vurezo.mdb"), QStringLiteral("SELECT Nom FROM DefSte"));
    EXPECT_EQ(societe, QStringList { QStringLiteral("Boulangerie Martin") });
    EXPECT_EQ(lignes(QStringLiteral("SOC01/Vurezo.mdb"), QStringLiteral("SELECT Compte, Nom FROM PlanCp WHERE Compte = '411DUPONT'")),
        QStringList { QStringLiteral("411DUPONT\tDupont SARL") });

    // The next start reopens it without a word.
    poste = demarre();
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("frmMenu"), QStringLiteral("[Boulangerie Martin]")))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmSplashScreen")));
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    EXPECT_EQ(poste->fenetresVisibles(), QStringList { QStringLiteral("frmMenu") });
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

// The same newcomer keeps the books: in the new company's sales journal "VT", a sales invoice
// entered and balanced, found again among the journal's vouchers; a second workstation
// on the same data folder sees it while the first one still works; a clean restart.
TEST_F(Parcours, UneFactureDeVenteSaisieSurUnJournalCreeSeRetrouveEtUnSecondPosteLaVoit)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));

    ASSERT_NO_FATAL_FAILURE(saisitFacture(*poste));
    // F2 saves it and the grid is ready for the next one.
    photographie(*poste, QStringLiteral("frmEcri"), QStringLiteral("piece-equilibree"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const QStringList facture { QStringLiteral("411000000|Facture Dupont|1 200,00|"),
        QStringLiteral("706000000|Facture Dupont||1 000,00"), QStringLiteral("445710000|Facture Dupont||200,00") };
    QString nouvelle;
    for (int i = 0; i < 50 && nouvelle.isEmpty() && poste->attends(QStringLiteral("frmEcri")); ++i) {
        const QStringList l = poste->grille(QStringLiteral("frmEcri"), QStringLiteral("Picture1")).value(1);
        if (l.value(1).isEmpty()) nouvelle = l.value(0);
    }
    EXPECT_EQ(nouvelle, QStringLiteral("2")) << "the next voucher's number";
    EXPECT_EQ(lignesBandeau(*poste), facture);
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmEcri")));

    // Opened again on the journal, the list of its vouchers shows the invoice.
    ASSERT_NO_FATAL_FAILURE(ouvreJournal(*poste, QStringLiteral("VT")));
    EXPECT_EQ(lignesBandeau(*poste), facture);
    photographie(*poste, QStringLiteral("frmEcri"), QStringLiteral("liste-ecritures"));

    // A second workstation on the same data folder, while the first one is still in the journal.
    ASSERT_TRUE(installe(QStringLiteral("poste2")));
    auto poste2 = demarre(QStringLiteral("poste2"));
    ASSERT_NO_FATAL_FAILURE(identifie(*poste2, QStringLiteral("POSTE2")));
    ASSERT_TRUE(poste2->attends(QStringLiteral("frmChoixSoc")));
    EXPECT_TRUE(poste2->texte(QStringLiteral("frmChoixSoc"), QStringLiteral("LstSoc")).contains(QStringLiteral("Boulangerie Martin")));
    ASSERT_TRUE(poste2->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste2->attendsFermeture(QStringLiteral("frmChoixSoc"))) << poste2->etat().toStdString();
    ASSERT_TRUE(poste2->attendsLegende(QStringLiteral("frmMenu"), QStringLiteral("[Boulangerie Martin]"))) << poste2->etat().toStdString();
    EXPECT_FALSE(poste2->boite().existe()) << poste2->boite().texte.toStdString();
    ASSERT_NO_FATAL_FAILURE(ouvreJournal(*poste2, QStringLiteral("VT")));
    EXPECT_EQ(lignesBandeau(*poste2), facture);
    ASSERT_TRUE(poste2->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste2->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste2->attendsFermeture(QStringLiteral("frmEcri"))) << poste2->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste2));

    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmEcri"))) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));

    // What is stored: the journal, one voucher of three lines, balanced (Sens 1 debit, -1 credit).
    EXPECT_EQ(lignes(QStringLiteral("SOC01/Vurezo.mdb"), QStringLiteral("SELECT Code, Nom, Type FROM Journaux WHERE Code = 'VT'")),
        QStringList { QStringLiteral("VT\tVentes\tV") });
    EXPECT_EQ(lignes(QStringLiteral("SOC01/Vurezo.mdb"), QStringLiteral("SELECT Journal, Piece, LibPiece FROM EcrEnt")),
        QStringList { QStringLiteral("VT\t1\tFacture Dupont") });
    EXPECT_EQ(lignes(QStringLiteral("SOC01/Vurezo.mdb"),
                  QStringLiteral("SELECT Compte, Sens, Montant FROM Ecritures WHERE Journal = 'VT' ORDER BY Numero"))
                  .join(u'|')
                  .toStdString(),
        "411000000\t1\t1200|706000000\t-1\t1000|445710000\t-1\t200");
    // The next start reopens the company without a word.
    ASSERT_NO_FATAL_FAILURE(rouvreSansUnMot(*demarre()));
}

// The same newcomer backs the company up by the method the window proposes (into "Sauvegardes
// Vurezo" of their documents), then restores by mistake from that folder while another file sits
// under the company's archive name: the restore says why it refuses, the company stays open and
// whole, and it reopens at the next start.
TEST_F(Parcours, UneRestaurationDUneMauvaiseArchiveEstRefuseeEtLaSocieteResteIntacte)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    const QString base = QStringLiteral("SOC01/Vurezo.mdb");
    const QString compteComptes = QStringLiteral("SELECT Count(*) FROM PlanCp");
    const QStringList comptes = lignes(base, compteComptes);
    ASSERT_EQ(comptes.size(), 1);
    ASSERT_NE(comptes.first(), QStringLiteral("0"));

    // The backup, by the method the window proposes: no medium is mounted, and the unit list says so.
    const QStringList sauvegarde { QStringLiteral("Utilitaires"), QStringLiteral("Sauvegarde/Restauration") };
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), sauvegarde + QStringList { QStringLiteral("Sauvegarde") }));
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("FrmSauveResto2"), QStringLiteral("Sauvegarde")));
    EXPECT_EQ(poste->texte(QStringLiteral("FrmSauveResto2"), QStringLiteral("Drive1")),
        QStringLiteral("Aucun support amovible"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const Boite faite = repond(*poste, QStringLiteral("Sauvegarde"), QStringLiteral("Ok"));
    EXPECT_TRUE(faite.texte.contains(QStringLiteral("La sauvegarde est terminée"))) << faite.texte.toStdString();
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("FrmSauveResto2"))) << poste->etat().toStdString();
    const QStringList archives = sauvegardesDesDocuments();
    ASSERT_EQ(archives.size(), 1);
    const QString archive = archives.first();
    EXPECT_TRUE(QFileInfo(archive).fileName().startsWith(QStringLiteral("SOC01."))) << archive.toStdString();

    // Under the archive's name, a letter instead of the company (a file copied over it by mistake).
    {
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_NE(z, nullptr);
        static const char lettre[] = "Madame, Monsieur,\r\nVeuillez trouver ci-joint notre facture.\r\n";
        zip_file_add(z, "VUREZO.mdb", zip_source_buffer(z, lettre, sizeof lettre - 1, 0), 0);
        ASSERT_EQ(zip_close(z), 0);
    }

    // The restore from that folder.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), sauvegarde + QStringList { QStringLiteral("Restauration") }));
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("FrmSauveResto2"), QStringLiteral("Restauration")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const Boite question = repond(*poste, QStringLiteral("Restauration"), QStringLiteral("Oui"));
    EXPECT_TRUE(question.texte.contains(QStringLiteral("Voulez-vous restaurer le dossier SOC01"))) << question.texte.toStdString();
    const Boite refus = poste->attendsBoite();
    EXPECT_EQ(refus.titre, QStringLiteral("Restauration"));
    EXPECT_TRUE(refus.texte.contains(QStringLiteral("VUREZO.mdb : le fichier n'est pas une base de données")))
        << refus.texte.toStdString();
    EXPECT_TRUE(refus.texte.contains(QStringLiteral("La restauration est annulée."))) << refus.texte.toStdString();
    photographie(*poste, refus.fenetre, QStringLiteral("restauration-refusee"));
    repond(*poste, QStringLiteral("Restauration"), QStringLiteral("Ok"));
    // That box was the last word: no other follows, and the window closes.
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("FrmSauveResto2"))) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();

    // The company is still open, with everything it held.
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("frmMenu"), QStringLiteral("[Boulangerie Martin]")));
    EXPECT_EQ(lignes(base, QStringLiteral("SELECT Nom FROM DefSte")), QStringList { QStringLiteral("Boulangerie Martin") });
    EXPECT_EQ(lignes(base, compteComptes), comptes);
    EXPECT_EQ(poste->fenetresVisibles(), QStringList { QStringLiteral("frmMenu") }) << poste->etat().toStdString();
    // Backed up today, the program ends without the reminder.
    EXPECT_EQ(poste->menuQuiTermine(QStringLiteral("frmMenu"), { QStringLiteral("Général"), QStringLiteral("Quitter") }), 0)
        << poste->erreurs().toStdString();

    // The next start reopens it without a word.
    poste = demarre();
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("frmMenu"), QStringLiteral("[Boulangerie Martin]")))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmSplashScreen")));
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    EXPECT_EQ(poste->menuQuiTermine(QStringLiteral("frmMenu"), { QStringLiteral("Général"), QStringLiteral("Quitter") }), 0);
}

// With the company just opened and its "Quotidien" menu dropped, the newcomer clicks the calendar
// of the icon bar, and the calendar shows (the click once only closed the menu). Escape closes it;
// with the menu dropped again, the company list of the bar's first icon shows the same way.
TEST_F(Parcours, LeCalendrierDeLaBarreDIconesSOuvreDesLOuvertureDuDossier)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_TRUE(poste->touches(QStringLiteral("%q")));
    ASSERT_TRUE(poste->attendsMenu(QStringLiteral("Quotidien"))) << poste->etat().toStdString();

    ASSERT_TRUE(poste->clique(QStringLiteral("frmMenu"), QStringLiteral("BoutonIco(18)")));
    ASSERT_TRUE(poste->attends(QStringLiteral("frmCalendrier"))) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(QStringLiteral("frmCalendrier")), QStringLiteral("Calendrier"));
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmCalendrier"))) << poste->etat().toStdString();

    ASSERT_TRUE(poste->touches(QStringLiteral("%q")));
    ASSERT_TRUE(poste->clique(QStringLiteral("frmMenu"), QStringLiteral("BoutonIco(0)")));
    ASSERT_TRUE(poste->attends(QStringLiteral("frmChoixSoc"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmChoixSoc")));
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("frmMenu"), QStringLiteral("[Boulangerie Martin]")));
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

// A newcomer opens the edition designer of a new company, copies the standard journal, names the
// copy after the business and asks for its test print, which says it is not there yet; the copy
// stays in the company's edition database.
TEST_F(Parcours, UnNouvelUtilisateurCopieLeJournalStandardDansLeConcepteurDEditions)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));

    const QString f = QStringLiteral("frmParam");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Utilitaires"), QStringLiteral("Paramétrages des éditions") }));
    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(f), QStringLiteral("Paramétrages des éditions"));
    // The journals are the sixth edition of the menu.
    ASSERT_TRUE(poste->clique(f, QStringLiteral("lstEdition")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}")));
    EXPECT_EQ(poste->texte(f, QStringLiteral("lstParam")), QStringLiteral("1. Standard\n2. Archivage DGI")) << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie")), QStringLiteral("Standard"));

    ASSERT_TRUE(poste->clique(f, QStringLiteral("Bouton(2)"))); // "Copier"
    EXPECT_EQ(poste->texte(f, QStringLiteral("lstParam")), QStringLiteral("1. Standard\n2. Archivage DGI\n3. Copie de Standard"));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Saisie")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("Journal de la boulangerie")));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Bouton(3)"))); // "Renommer"
    EXPECT_EQ(poste->texte(f, QStringLiteral("lstParam")),
        QStringLiteral("1. Standard\n2. Archivage DGI\n3. Journal de la boulangerie"));
    photographie(*poste, f, QStringLiteral("concepteur-editions"));

    // The test print shows the renamed set's blocks on the screen, with sample values.
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Bouton(9)"))); // "Essai"
    ASSERT_TRUE(poste->attends(QStringLiteral("frmVisu"))) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    photographie(*poste, QStringLiteral("frmVisu"), QStringLiteral("concepteur-essai"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmVisu"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(f));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Bouton(0)"))); // "Fermer"
    ASSERT_TRUE(poste->attendsFermeture(f));
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));

    EXPECT_EQ(lignes(QStringLiteral("SOC01/PrmEdt.mdb"),
                  QStringLiteral("SELECT NumParam, NomParam FROM Param WHERE TypParam = 'EDJOU' ORDER BY NumParam")),
        (QStringList { QStringLiteral("1\tStandard"), QStringLiteral("2\tArchivage DGI"), QStringLiteral("3\tJournal de la boulangerie") }));
}

// A newcomer types Dupont's invoice, then shows the general ledger on the screen: the daily
// menu opens its criteria window on the standard set, the draft entries are ticked beside the
// validated ones, the screen is the output chosen by its letter, and F2 shows the ledger's
// pages in the preview, which hold the invoice's three lines and balance; saved as a PDF file,
// the preview's text is read back.
TEST_F(Parcours, UneFactureSaisieApparaitAuGrandLivreGeneralALEcran)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_NO_FATAL_FAILURE(saisitFacture(*poste));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    for (int i = 0; i < 50 && lignesBandeau(*poste).isEmpty() && poste->attends(QStringLiteral("frmEcri")); ++i) { }
    ASSERT_EQ(lignesBandeau(*poste).size(), 3) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmEcri"))) << poste->etat().toStdString();

    const QString f = QStringLiteral("FrmEditGdL");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Quotidien"), QStringLiteral("Grand-Livre"), QStringLiteral("Général") }));
    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    EXPECT_TRUE(poste->texte(f, QStringLiteral("lstParam")).contains(QStringLiteral("Standard"))) << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(4)")), QStringLiteral("Tout"));
    // Only validated entries are proposed: the invoice is still in the draft, which is ticked.
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Coche(1)")));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Saisie(8)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("E")));
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(8)")), QStringLiteral("Ecran"));
    photographie(*poste, f, QStringLiteral("grand-livre-general"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attends(QStringLiteral("frmVisu"))) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    // Every page laid out, then saved as a PDF file.
    for (int i = 0; i < 100 && !poste->texte(QStringLiteral("frmVisu"), QStringLiteral("label(1)")).contains(u'/')
         && poste->attends(QStringLiteral("frmVisu"));
         ++i) { }
    photographie(*poste, QStringLiteral("frmVisu"), QStringLiteral("grand-livre-general-apercu"));
    const QString texte = exporteApercuEnPdf(*poste, f, m_temp->filePath(QStringLiteral("Grand livre.pdf")), QStringLiteral("Total général"));
    // Each line of the invoice under its account, with its amount.
    const QStringList lignesPdf = texte.split(u'\n');
    const auto ligneAvec = [&lignesPdf](const QString& a, const QString& b) {
        for (const QString& l : lignesPdf)
            if (l.contains(a) && l.contains(b)) return true;
        return false;
    };
    EXPECT_TRUE(ligneAvec(QStringLiteral("Facture Dupont"), QStringLiteral("1 200,00"))) << texte.toStdString();
    for (const char* compte : { "411000000", "706000000", "445710000" })
        EXPECT_TRUE(texte.contains(QLatin1String(compte))) << compte << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("1 000,00"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("200,00"))) << texte.toStdString();
    // The ledger balances: its debits and credits total 1 200,00 each.
    const auto total = std::find_if(lignesPdf.cbegin(), lignesPdf.cend(),
        [](const QString& l) { return l.contains(QStringLiteral("Total général")); });
    ASSERT_NE(total, lignesPdf.cend()) << texte.toStdString();
    EXPECT_EQ(total->count(QStringLiteral("1 200,00")), 2) << total->toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_TRUE(poste->attends(f));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(f)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

// A newcomer looks at the general balance of the company just made: the daily menu opens the
// criteria window on the standard set, the screen is chosen as the output, and F2 shows the
// balance of the standard chart in the preview.
TEST_F(Parcours, UnNouvelUtilisateurAfficheLaBalanceGeneraleALEcran)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));

    const QString f = QStringLiteral("frmEditBal");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Quotidien"), QStringLiteral("Balance"), QStringLiteral("Générale") }));
    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(f), QStringLiteral("Balance Générale"));
    EXPECT_TRUE(poste->texte(f, QStringLiteral("lstParam")).contains(QStringLiteral("1. Standard"))) << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(4)")), QStringLiteral("Tout"));
    // The output: the screen, by its letter.
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Saisie(8)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("E")));
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(8)")), QStringLiteral("Ecran"));
    photographie(*poste, f, QStringLiteral("balance-generale"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attends(QStringLiteral("frmVisu"))) << poste->etat().toStdString();
    photographie(*poste, QStringLiteral("frmVisu"), QStringLiteral("balance-generale-apercu"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmVisu"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(f));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(f)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

// A newcomer looks at an account of the standard chart: from the list of the chart of accounts the
// card opens on the first account, and its "Graphique" shows the account's months in a chart.
TEST_F(Parcours, LeGraphiqueDUnCompteSOuvreDepuisSaFiche)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Init."), QStringLiteral("Plan Comptable"), QStringLiteral("Plan Comptable Dossier") }));
    ASSERT_TRUE(poste->attends(QStringLiteral("frmQORListe")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attends(QStringLiteral("FrmPlanCp"))) << poste->etat().toStdString();
    const QString compte = poste->texte(QStringLiteral("FrmPlanCp"), QStringLiteral("Saisie(0)"));
    ASSERT_FALSE(compte.isEmpty());
    ASSERT_TRUE(poste->clique(QStringLiteral("FrmPlanCp"), QStringLiteral("Bouton(7)"))); // "Graphique"
    ASSERT_TRUE(poste->attends(QStringLiteral("FrmGraphique"))) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(QStringLiteral("FrmGraphique")), QStringLiteral("Mouvements mensuels du compte ") + compte);
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("FrmGraphique"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("FrmPlanCp")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmQORListe")));
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

// A newcomer closes the month of the invoice just entered: the monthly closing wizard from the
// closing menu proposes the month and lists the journals to close; the question answered, the
// closing ends with its message and the wizard goes on to the archive page, whose archiving first
// asks for an archive password; the invoice carries the first legal number and can no longer be changed.
TEST_F(Parcours, UnNouvelUtilisateurClotLeMoisDeSaPremiereFacture)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_NO_FATAL_FAILURE(saisitFacture(*poste));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    QString nouvelle;
    for (int i = 0; i < 50 && nouvelle.isEmpty() && poste->attends(QStringLiteral("frmEcri")); ++i) {
        const QStringList l = poste->grille(QStringLiteral("frmEcri"), QStringLiteral("Picture1")).value(1);
        if (l.value(1).isEmpty()) nouvelle = l.value(0);
    }
    EXPECT_EQ(nouvelle, QStringLiteral("2")) << "the invoice is saved";
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmEcri")));

    // The wizard, on the month of the invoice.
    const QString f = QStringLiteral("frmClotM");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Clôture"), QStringLiteral("Clôture Mensuelle") }));
    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(f), QStringLiteral("Assistant de clôture mensuelle"));
    const QString mois = poste->texte(f, QStringLiteral("Saisie(0)"));
    const QStringList date = lignes(QStringLiteral("SOC01/Vurezo.mdb"), QStringLiteral("SELECT Format([Date], 'mm/yy') FROM EcrEnt"));
    EXPECT_EQ(QStringList { mois }, date);
    const QList<QStringList> g = poste->grille(f, QStringLiteral("Picture1"));
    bool vt = false;
    for (const QStringList& l : g) vt = vt || l.value(0) == QLatin1String("VT");
    EXPECT_TRUE(vt) << poste->etat().toStdString();
    // The report on the screen, by its letter.
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Saisie(1)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("E")));
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(1)")), QStringLiteral("Ecran")) << poste->etat().toStdString();
    photographie(*poste, f, QStringLiteral("cloture-mensuelle"));

    // Suivant: the question, the closing, its end message, then the archive page.
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Bouton(2)")));
    const Boite question = repond(*poste, QStringLiteral("Clôture mensuelle"), QStringLiteral("Oui"));
    EXPECT_TRUE(question.texte.contains(QStringLiteral("Souhaitez-vous clôturer ?"))) << question.texte.toStdString();
    Boite fin = poste->attendsBoite();
    if (!fin.existe() && poste->attends(QStringLiteral("frmVisu"))) {
        // An empty report on the screen: closed at once.
        ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
        ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmVisu")));
        fin = poste->attendsBoite();
    }
    EXPECT_EQ(fin.titre, QStringLiteral("Assistant de clôture mensuelle")) << fin.texte.toStdString() << poste->etat().toStdString();
    EXPECT_TRUE(fin.texte.contains(QStringLiteral("La clôture mensuelle est terminée."))) << fin.texte.toStdString();
    if (fin.existe()) poste->clique(fin.fenetre, fin.controlesBoutons.value(0));
    ASSERT_TRUE(poste->attendsLegende(f, QStringLiteral("Assistant de clôture mensuelle")));
    for (int i = 0; i < 50 && poste->texte(f, QStringLiteral("Saisie(2)")).isEmpty() && poste->attends(f); ++i) { }
    EXPECT_TRUE(poste->texte(f, QStringLiteral("Saisie(2)")).endsWith(QStringLiteral("(Mensuel)"))) << poste->etat().toStdString();
    photographie(*poste, f, QStringLiteral("cloture-archivage"));

    // Terminer: confirmed, the archive needs a password first: the password window opens, left
    // without one, and the wizard stays; Quitter leaves.
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    repond(*poste, QStringLiteral("Assistant de clôture mensuelle"), QStringLiteral("Oui"));
    const Boite sansMotDePasse = repond(*poste, QStringLiteral("Archivage impossible"), QStringLiteral("Ok"));
    EXPECT_TRUE(sansMotDePasse.texte.contains(QStringLiteral("Veuillez saisir un mot de passe pour vos archives.")))
        << sansMotDePasse.texte.toStdString();
    ASSERT_TRUE(poste->attends(QStringLiteral("frmArchivePassWD"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(QStringLiteral("frmArchivePassWD"), QStringLiteral("Bouton(0)")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmArchivePassWD")));
    ASSERT_TRUE(poste->attends(f));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Bouton(0)")));
    repond(*poste, QStringLiteral("Assistant de clôture mensuelle"), QStringLiteral("Oui"));
    ASSERT_TRUE(poste->attendsFermeture(f)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));

    // The invoice is validated with the first legal number; its journal is closed through its month.
    EXPECT_EQ(lignes(QStringLiteral("SOC01/Vurezo.mdb"), QStringLiteral("SELECT Journal, Etat, IdentDGI, Edit FROM EcrEnt")),
        QStringList { QStringLiteral("VT\t2\t1\t0") });
    EXPECT_EQ(lignes(QStringLiteral("SOC01/Vurezo.mdb"),
                  QStringLiteral("SELECT Format(DernMoisClot, 'mm/yy') FROM Journaux WHERE Code = 'VT'")),
        QStringList { mois });
    EXPECT_EQ(lignes(QStringLiteral("SOC01/Vurezo.mdb"), QStringLiteral("SELECT Journal FROM Clotures WHERE Journal = 'VT'")),
        QStringList { QStringLiteral("VT") });
}

// A newcomer types three purchase invoices of flour in the deferred entry, one of them over two
// lines, integrates them and finds the vouchers in the purchase journal.
TEST_F(Parcours, TroisFacturesDAchatSaisiesEnDiffereSontIntegreesEtSeRetrouventAuJournal)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));

    // The deferred purchase entry: the journal typed in its field, then one document a line.
    const QString f = QStringLiteral("FrmSaisieSimple");
    const QStringList differees { QStringLiteral("Quotidien"), QStringLiteral("Saisies différées") };
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), differees + QStringList { QStringLiteral("Achat") }));
    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    // Typed once the journal field has the focus, and seen there before leaving it.
    const auto focus = [&] {
        QStringList l;
        poste->commande(QStringLiteral("focus"), &l);
        return l.value(0);
    };
    const QString champJournal = f + QStringLiteral("\tSaisie(0)");
    for (int i = 0; i < 50 && focus() != champJournal && poste->attends(f); ++i) { }
    ASSERT_EQ(focus(), champJournal) << poste->etat().toStdString();
    ASSERT_TRUE(poste->tape(QStringLiteral("AC")));
    for (int i = 0; i < 50 && poste->texte(f, QStringLiteral("Saisie(0)")) != QLatin1String("AC") && poste->attends(f); ++i) { }
    ASSERT_EQ(poste->texte(f, QStringLiteral("Saisie(0)")), QStringLiteral("AC")) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    const auto curseurDiffere = [&] {
        const QList<QStringList> g = poste->grille(f, QStringLiteral("picture1"));
        if (g.isEmpty() || g.last().value(0) != QLatin1String("curseur")) return QStringList();
        return QStringList { g.last().value(2), g.last().value(1) };
    };
    // The lines take the focus once the journal is loaded.
    const QString lignesDiffere = f + QStringLiteral("\tSaisie1");
    for (int i = 0; i < 50 && focus() != lignesDiffere && poste->attends(f); ++i) { }
    ASSERT_EQ(focus(), lignesDiffere) << poste->etat().toStdString();
    const auto cellule = [&](const QString& colonne, const QString& valeur) {
        for (int i = 0; i < 20 && curseurDiffere().value(0) != colonne; ++i) {
            ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
        }
        ASSERT_EQ(curseurDiffere().value(0), colonne) << poste->etat().toStdString();
        ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
        ASSERT_TRUE(poste->tape(valeur));
    };
    const auto ligneSuivante = [&] {
        const QString ligne = curseurDiffere().value(1);
        for (int i = 0; i < 20 && curseurDiffere().value(1) == ligne; ++i) {
            ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
        }
    };
    struct Facture
    {
        const char* ref;
        const char* ttc;
        const char* tva;
        const char* ht;
    };
    const QString date = QStringLiteral("15/01/") + QString::number(QDate::currentDate().year()).right(2);
    for (const Facture& d : { Facture { "FA1", "119,60", "19,60", "100" }, Facture { "FA2", "239,20", "19,60", "100" },
             Facture { "FA3", "59,80", "9,80", "50" } }) {
        ASSERT_NO_FATAL_FAILURE(cellule(QStringLiteral("REF"), QString::fromLatin1(d.ref)));
        ASSERT_NO_FATAL_FAILURE(cellule(QStringLiteral("DATE"), date));
        ASSERT_NO_FATAL_FAILURE(cellule(QStringLiteral("LIBMANU"), QStringLiteral("Farine ") + QString::fromLatin1(d.ref)));
        ASSERT_NO_FATAL_FAILURE(cellule(QStringLiteral("COMPTE"), QStringLiteral("401000000")));
        ASSERT_NO_FATAL_FAILURE(cellule(QStringLiteral("SOLDE"), QString::fromLatin1(d.ttc)));
        ASSERT_NO_FATAL_FAILURE(cellule(QStringLiteral("CMPTTVA"), QStringLiteral("445661000")));
        ASSERT_NO_FATAL_FAILURE(cellule(QStringLiteral("SOLDETVA"), QString::fromLatin1(d.tva)));
        ASSERT_NO_FATAL_FAILURE(cellule(QStringLiteral("CMPTAV"), QStringLiteral("601000000")));
        ASSERT_NO_FATAL_FAILURE(cellule(QStringLiteral("SOLDEAV"), QString::fromLatin1(d.ht)));
        ASSERT_NO_FATAL_FAILURE(ligneSuivante());
        if (QByteArray(d.ref) == "FA2") {
            // Short of half its amount: the next line goes on with the same invoice.
            ASSERT_NO_FATAL_FAILURE(cellule(QStringLiteral("CMPTTVA"), QStringLiteral("445661000")));
            ASSERT_NO_FATAL_FAILURE(cellule(QStringLiteral("SOLDETVA"), QStringLiteral("19,60")));
            ASSERT_NO_FATAL_FAILURE(cellule(QStringLiteral("CMPTAV"), QStringLiteral("601000000")));
            ASSERT_NO_FATAL_FAILURE(cellule(QStringLiteral("SOLDEAV"), QStringLiteral("100")));
            ASSERT_NO_FATAL_FAILURE(ligneSuivante());
        }
    }
    photographie(*poste, f, QStringLiteral("saisie-differee-achats"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(f)) << poste->etat().toStdString();
    EXPECT_EQ(lignes(QStringLiteral("SOC01/Vurezo.mdb"), QStringLiteral("SELECT Count(*) FROM EcrSimple")),
        QStringList { QStringLiteral("4") });

    // The integration of every journal.
    const QString v = QStringLiteral("FrmValideSimple");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), differees + QStringList { QStringLiteral("Intégration ") }));
    ASSERT_TRUE(poste->attends(v)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const Boite question = poste->attendsBoite();
    ASSERT_TRUE(question.existe()) << poste->etat().toStdString();
    const qsizetype oui = question.boutons.indexOf(QStringLiteral("Oui"));
    ASSERT_GE(oui, 0) << question.texte.toStdString();
    ASSERT_TRUE(poste->clique(question.fenetre, question.controlesBoutons[oui]));
    for (int i = 0; i < 50 && poste->texte(v, QStringLiteral("Texte1(0)")).isEmpty() && poste->attends(v); ++i) { }
    EXPECT_EQ(poste->texte(v, QStringLiteral("Texte1(0)")), QStringLiteral("3")) << poste->etat().toStdString();
    photographie(*poste, v, QStringLiteral("integration-differee"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(v)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));

    // The vouchers of the purchase journal, balanced, and nothing left waiting.
    const QString base = QStringLiteral("SOC01/Vurezo.mdb");
    EXPECT_EQ(lignes(base, QStringLiteral("SELECT Count(*) FROM EcrSimple")), QStringList { QStringLiteral("0") });
    EXPECT_EQ(lignes(base, QStringLiteral("SELECT Journal, Count(*) FROM EcrEnt GROUP BY Journal")), QStringList { QStringLiteral("AC\t3") });
    // One supplier line a voucher, the second invoice's two lines in one voucher.
    EXPECT_EQ(lignes(base, QStringLiteral("SELECT Count(*) FROM Ecritures WHERE Journal = 'AC' AND Compte = '401000000'")),
        QStringList { QStringLiteral("3") });
    EXPECT_EQ(lignes(base, QStringLiteral("SELECT Count(*) FROM Ecritures WHERE Journal = 'AC' AND Compte = '445661000'")),
        QStringList { QStringLiteral("4") });
}

// A newcomer asks the aged balance of a company that has no entry yet, told so plainly, then opens
// the cheque letters, asks for the treasury entries without a journal (refused with its message),
// and searches without them: the choice of the entries shows, empty.
TEST_F(Parcours, UnNouvelUtilisateurOuvreLaBalanceAgeeEtLesLettresCheques)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));

    const QString agee = QStringLiteral("FrmEditAgee");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Extra-comptable"), QStringLiteral("Financier"), QStringLiteral("Balance âgée sur écritures") }));
    ASSERT_TRUE(poste->attends(agee)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(agee), QStringLiteral("Balance âgée sur écritures"));
    EXPECT_EQ(poste->texte(agee, QStringLiteral("Saisie(4)")), QStringLiteral("Tout"));
    EXPECT_TRUE(poste->texte(agee, QStringLiteral("lstParam")).contains(QStringLiteral("1. Standard"))) << poste->etat().toStdString();
    photographie(*poste, agee, QStringLiteral("balance-agee"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const Boite vide = repond(*poste, QStringLiteral("Balance âgée sur écritures"), QStringLiteral("Ok"));
    EXPECT_TRUE(vide.texte.contains(QStringLiteral("Aucune donnée"))) << vide.texte.toStdString();
    ASSERT_TRUE(poste->attends(agee));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(agee)) << poste->etat().toStdString();

    const QString lettres = QStringLiteral("FrmLettre");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Extra-comptable"), QStringLiteral("Financier"), QStringLiteral("Lettres chèques") }));
    ASSERT_TRUE(poste->attends(lettres)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(lettres), QStringLiteral("Edition des lettres chèques"));
    ASSERT_TRUE(poste->clique(lettres, QStringLiteral("CocheEcr")));
    photographie(*poste, lettres, QStringLiteral("lettres-cheques"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const Boite journal = repond(*poste, QStringLiteral("Validation"), QStringLiteral("Ok"));
    EXPECT_TRUE(journal.texte.contains(QStringLiteral("Le journal de trésorerie doit être renseigné"))) << journal.texte.toStdString();
    ASSERT_TRUE(poste->attends(lettres));
    ASSERT_TRUE(poste->clique(lettres, QStringLiteral("CocheEcr")));
    ASSERT_TRUE(poste->clique(lettres, QStringLiteral("Bouton(1)")));
    ASSERT_TRUE(poste->attends(QStringLiteral("FrmLettre2"))) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(QStringLiteral("FrmLettre2")), QStringLiteral("Ecritures à éditer"));
    photographie(*poste, QStringLiteral("FrmLettre2"), QStringLiteral("lettres-choix"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("FrmLettre2"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(lettres));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(lettres)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
