// Journey of a final VAT return: a newcomer whose books are those of 2008 (the years the 2008
// return library is approved for) declares the second quarter, prints the return as final on the
// office printer, shows it again from the wizard's list and prints it again. On the real program
// installed and started as ./run does, with the 2008 return library beside it, keys and clicks
// only; the printer is the journey's print server, whose queue keeps what it gets.

#include "tests/parcours/gestes.h"
#include "tests/support/serveurimpression.h"

#include <QDir>
#include <QProcess>
#include <utility>

namespace parcours {

namespace {

    const QString kBase = QStringLiteral("SOC01/Vurezo.mdb");
    const QString kRensGen = QStringLiteral("FrmRensGen");
    const QString kParametres = QStringLiteral("frmParamTVA");
    const QString kAssistant = QStringLiteral("FrmDeclarationTVA");
    const QString kRetour = QStringLiteral("frmInterfaceTVA");
    const QString kDialogue = QStringLiteral("frmImpression");
    const QStringList kMenuTVA { QStringLiteral("Quotidien"), QStringLiteral("Déclaration de T.V.A.") };

    // A page of a PDF as a picture in docs/images/tva/, when VZ_IMAGES is set.
    void photographiePage(const QString& pdf, int page, const QString& nom)
    {
        if (qEnvironmentVariableIsEmpty("VZ_IMAGES")) return;
        const QString dossier = QDir::cleanPath(QStringLiteral(VZ_IMAGES "/../tva"));
        QDir().mkpath(dossier);
        QProcess p;
        p.start(QStringLiteral("pdftoppm"),
            { QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
                QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"), pdf,
                dossier + QLatin1Char('/') + nom });
        EXPECT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
    }

    // The company's books moved to 2008 and its identity completed, from the general information;
    // its tax office and quarterly regime from the VAT settings (F6).
    void societeDe2008(Poste& poste)
    {
        ASSERT_TRUE(poste.menu(QStringLiteral("frmMenu"), { QStringLiteral("Init."), QStringLiteral("Renseignements généraux") }));
        ASSERT_TRUE(poste.attends(kRensGen)) << poste.etat().toStdString();
        for (const auto& [champ, texte] : { std::pair { "saisie(2)", "12 rue de Siam" }, { "saisie(10)", "FR23123456789" } }) {
            ASSERT_TRUE(poste.clique(kRensGen, QString::fromLatin1(champ))) << poste.etat().toStdString();
            ASSERT_TRUE(poste.touches(QStringLiteral("{HOME}+{END}")));
            ASSERT_TRUE(poste.tape(QString::fromUtf8(texte)));
        }
        ASSERT_TRUE(poste.clique(kRensGen, QStringLiteral("saisie(4)")));
        ASSERT_TRUE(poste.touches(QStringLiteral("{HOME}+{END}")));
        ASSERT_TRUE(poste.tape(QStringLiteral("29200 BREST")));
        ASSERT_TRUE(poste.touches(QStringLiteral("{TAB}")));
        if (poste.boite().existe()) repond(poste, poste.boite().titre, QStringLiteral("Non"));

        // The fiscal year: 2008.
        ASSERT_TRUE(poste.touches(QStringLiteral("%e")));
        for (const auto& [champ, texte] : { std::pair { "saisie(20)", "01/08" }, { "saisie(21)", "12/08" } }) {
            ASSERT_TRUE(poste.clique(kRensGen, QString::fromLatin1(champ))) << poste.etat().toStdString();
            ASSERT_TRUE(poste.touches(QStringLiteral("{HOME}+{END}")));
            ASSERT_TRUE(poste.tape(QString::fromLatin1(texte)));
            ASSERT_TRUE(poste.touches(QStringLiteral("{TAB}")));
            ASSERT_FALSE(poste.boite().existe()) << poste.boite().texte.toStdString();
        }
        EXPECT_EQ(poste.texte(kRensGen, QStringLiteral("saisie(22)")), QStringLiteral("01/09"));
        EXPECT_EQ(poste.texte(kRensGen, QStringLiteral("saisie(23)")), QStringLiteral("12/09"));

        // The tax office, as the VAT settings ask for it.
        ASSERT_TRUE(poste.touches(QStringLiteral("{F6}")));
        ASSERT_TRUE(poste.attends(kParametres)) << poste.etat().toStdString();
        const QList<QPair<int, const char*>> champs { { 0, "SIE de Brest" }, { 1, "4 rue de Siam" }, { 3, "29200" },
            { 4, "BREST" }, { 5, "2900100" }, { 6, "123456" }, { 7, "T" }, { 8, "12" }, { 9, "029" }, { 10, "001" } };
        for (const auto& [champ, texte] : champs) {
            ASSERT_TRUE(poste.clique(kParametres, QStringLiteral("saisie(%1)").arg(champ))) << poste.etat().toStdString();
            if (champ == 5) {
                repond(poste, QStringLiteral("Saisie d'un code postal"), QStringLiteral("Non"));
                ASSERT_TRUE(poste.clique(kParametres, QStringLiteral("saisie(5)"))) << poste.etat().toStdString();
            }
            ASSERT_TRUE(poste.tape(QString::fromUtf8(texte)));
        }
        ASSERT_TRUE(poste.clique(kParametres, QStringLiteral("saisie(0)")));
        ASSERT_TRUE(poste.touches(QStringLiteral("{F2}")));
        ASSERT_TRUE(poste.attendsFermeture(kParametres)) << poste.etat().toStdString();

        ASSERT_TRUE(poste.touches(QStringLiteral("{F2}")));
        for (int i = 0; i < 5 && poste.boite().existe(); ++i) {
            const Boite b = poste.boite();
            repond(poste, b.titre, b.boutons.contains(QStringLiteral("Oui")) ? QStringLiteral("Oui") : b.boutons.value(0));
        }
        ASSERT_NO_FATAL_FAILURE(fermeReorganisationDesCumuls(poste));
        ASSERT_TRUE(poste.attendsFermeture(kRensGen)) << poste.etat().toStdString();
    }

    // A sale of April 2008 in VT: 1,000 excluding VAT, 196 of VAT at 19.6 %.
    void venteDAvril2008(Poste& poste)
    {
        ASSERT_TRUE(poste.menu(QStringLiteral("frmMenu"), { QStringLiteral("Quotidien"), QStringLiteral("Saisies comptables") }));
        ASSERT_TRUE(poste.attends(QStringLiteral("frmEcri")));
        ASSERT_TRUE(poste.tape(QStringLiteral("VT")));
        ASSERT_TRUE(poste.touches(QStringLiteral("{TAB}")));
        ASSERT_TRUE(poste.touches(QStringLiteral("{HOME}+{END}")));
        ASSERT_TRUE(poste.tape(QStringLiteral("04/08")));
        ASSERT_TRUE(poste.touches(QStringLiteral("{TAB}")));
        EXPECT_EQ(poste.texte(QStringLiteral("frmEcri"), QStringLiteral("Saisie(1)")), QStringLiteral("04/08")) << poste.etat().toStdString();
        ASSERT_TRUE(poste.touches(QStringLiteral("{INSERT}")));
        ASSERT_NO_FATAL_FAILURE(tapeLignesFacture(poste, QStringLiteral("1196"), QStringLiteral("1000"), QStringLiteral("196")));
        EXPECT_EQ(poste.texte(QStringLiteral("frmEcri"), QStringLiteral("info(3)")).trimmed(), QStringLiteral("Solde 0,00"));
        ASSERT_NO_FATAL_FAILURE(enregistreFactureEtFerme(poste));
    }

    // From page 1 of the wizard, Suivant to page 3: the control edition of page 2 shown on the
    // screen and closed, or the box saying there is nothing to control.
    void pageDeuxVersPageTrois(Poste& poste)
    {
        ASSERT_TRUE(poste.attendsTexte(kAssistant, QStringLiteral("Titre(2)"), QStringLiteral("Contrôles des éléments à déclarer")))
            << poste.etat().toStdString();
        ASSERT_TRUE(poste.clique(kAssistant, QStringLiteral("Bouton(2)")));
        const QString ecran = QStringLiteral("FrmEdEcran");
        if (poste.attends(ecran)) {
            ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
            ASSERT_TRUE(poste.attendsFermeture(ecran)) << poste.etat().toStdString();
        } else {
            const Boite rien = poste.attendsBoite();
            repond(poste, rien.titre, QStringLiteral("Ok"));
        }
        ASSERT_TRUE(poste.attendsTexte(kAssistant, QStringLiteral("Titre(3)"), QStringLiteral("Avant de lancer votre déclaration...")))
            << poste.etat().toStdString();
    }

    // "Imprimer document" in the return's window: a return passing every check opens the print
    // dialog at once.
    void ouvreDialogueImpression(Poste& poste)
    {
        ASSERT_TRUE(poste.clique(kRetour, QStringLiteral("BtEdtDoc")));
        ASSERT_TRUE(poste.attends(kDialogue)) << poste.boite().texte.toStdString() << poste.etat().toStdString();
    }

    // The print dialog on the default printer (the office's), final when asked, with the stop
    // letter; the success box answered.
    void imprimeSurLImprimanteParDefaut(Poste& poste, bool definitive)
    {
        if (definitive) ASSERT_TRUE(poste.clique(kDialogue, QStringLiteral("ChkDefinitive")));
        ASSERT_TRUE(poste.clique(kDialogue, QStringLiteral("ChkLettreArret")));
        ASSERT_TRUE(poste.clique(kDialogue, QStringLiteral("btValider")));
        const Boite fin = poste.attendsBoite();
        EXPECT_EQ(fin.texte, QStringLiteral("L'impression s'est terminée avec succès")) << poste.etat().toStdString();
        if (fin.existe()) repond(poste, fin.titre, fin.boutons.value(0));
        ASSERT_TRUE(poste.attendsFermeture(kDialogue)) << poste.etat().toStdString();
    }

} // namespace

// The newcomer keeps the books of 2008: the general information moves the fiscal year there and
// completes the company's address and VAT number, the VAT settings take the tax office and the
// quarterly regime. April's sale is entered; the wizard, from the first-declaration advice,
// declares the second quarter; in the return's window the deposit day and month are chosen, the
// VAT number completed with the SIRET's last five digits, the sales' base typed on page 2 (the
// library brings only the VAT collected), and "Imprimer document" prints the
// return and the stop letter as final on the office printer. The return is final, the sale
// marked; the wizard lists it as final, shows it again (page 2 skipped), locked, and prints it
// again.
TEST_F(Parcours, UnNouvelUtilisateurDeclareSaTVADe2008DefinitivementPuisLaReafficheEtLaReimprime)
{
    vztest::ServeurImpression cups(dossierImpression());
    ASSERT_TRUE(cups.demarre(imprimanteBureau()));
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_NO_FATAL_FAILURE(societeDe2008(*poste));
    ASSERT_NO_FATAL_FAILURE(ouvreImprimantesSurLaPremiere(*poste));
    ASSERT_NO_FATAL_FAILURE(choisitImprimante(*poste));
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Format(DatDebN, 'dd/mm/yyyy'), Format(DatFinN, 'dd/mm/yyyy'), Regime FROM DefSte")),
        QStringList { QStringLiteral("01/01/2008\t31/12/2008\tET") });
    ASSERT_NO_FATAL_FAILURE(venteDAvril2008(*poste));

    // The advice of a first declaration, then the wizard.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), kMenuTVA));
    repond(*poste, QStringLiteral("Première déclaration de TVA"), QStringLiteral("Lancer la déclaration"));
    ASSERT_TRUE(poste->attends(kAssistant)) << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(kAssistant, QStringLiteral("Saisie(8)")), QStringLiteral("ET : Régime Réel Trimestriel"));
    ASSERT_TRUE(poste->clique(kAssistant, QStringLiteral("Bouton(2)")));
    ASSERT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_TRUE(poste->clique(kAssistant, QStringLiteral("Saisie(15)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("04/08")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    EXPECT_EQ(poste->texte(kAssistant, QStringLiteral("Saisie(16)")), QStringLiteral("ET2008/04"));
    ASSERT_TRUE(poste->clique(kAssistant, QStringLiteral("Bouton(2)")));
    ASSERT_NO_FATAL_FAILURE(pageDeuxVersPageTrois(*poste));

    // The library's window: the deposit's day and month, the SIRET's last five digits.
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attends(kRetour)) << poste->etat().toStdString() << poste->erreurs().toStdString();
    for (const auto& [liste, choix] : { std::pair { "SaiCA3AADEPOTJOUR", "19" }, { "SaiCA3AADEPOTMOIS", "JUIL" } }) {
        // The list drops down on the click; its line typed, Enter takes it.
        ASSERT_TRUE(poste->clique(kRetour, QString::fromLatin1(liste))) << poste->etat().toStdString();
        ASSERT_TRUE(poste->tape(QString::fromLatin1(choix)));
        ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
        EXPECT_EQ(poste->texte(kRetour, QString::fromLatin1(liste)), QString::fromLatin1(choix)) << poste->etat().toStdString();
    }
    // The empty boxes hold a blank, typed over; each figure moves to the next box.
    ASSERT_TRUE(poste->clique(kRetour, QStringLiteral("SaiCA3AAINTRACOMMUNAUTAIRE14"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("00012")));
    EXPECT_EQ(poste->texte(kRetour, QStringLiteral("SaiCA3AAINTRACOMMUNAUTAIRE18")), QStringLiteral("2"));
    photographie(*poste, kRetour, QStringLiteral("../tva/declaration-2008-avant-impression"));
    // Page 2: the library brings the VAT collected (GL) but not the sales' base, which the user
    // types (line 01 and line 08 at 19.6 %); the bakery sells in France, so its exports (DA) and
    // intra-community deliveries (DC) stay empty.
    ASSERT_TRUE(poste->clique(kRetour, QStringLiteral("BtSuivant")));
    EXPECT_EQ(poste->texte(kRetour, QStringLiteral("SaiCA3GL")).trimmed(), QStringLiteral("196"));
    for (const char* cellule : { "SaiCA3DA", "SaiCA3DC" }) {
        const QString montant = poste->texte(kRetour, QString::fromLatin1(cellule)).trimmed();
        EXPECT_TRUE(montant.isEmpty() || montant == QLatin1String("0")) << cellule << " " << montant.toStdString();
    }
    for (const auto& [cellule, montant] : { std::pair { "SaiCA3CA", "1000" }, { "SaiCA3FL", "1000" } }) {
        ASSERT_TRUE(poste->clique(kRetour, QString::fromLatin1(cellule))) << poste->etat().toStdString();
        ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
        ASSERT_TRUE(poste->tape(QString::fromLatin1(montant)));
        ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    }
    EXPECT_EQ(poste->texte(kRetour, QStringLiteral("SaiCA3FL")).trimmed(), QStringLiteral("1000"));
    photographie(*poste, kRetour, QStringLiteral("../tva/declaration-2008-page2"));
    ASSERT_NO_FATAL_FAILURE(ouvreDialogueImpression(*poste));
    // The computer's printers, the office's chosen as its default, and the program's PDF.
    EXPECT_EQ(poste->texte(kDialogue, QStringLiteral("LstPrinters")).split(u'\n'), (QStringList { QStringLiteral("Bureau"), QStringLiteral("PDF") }));
    photographie(*poste, kDialogue, QStringLiteral("../tva/parcours-dialogue-impression-definitive"));
    ASSERT_NO_FATAL_FAILURE(imprimeSurLImprimanteParDefaut(*poste, true));
    QStringList travaux = cups.attendsTravaux(1);
    ASSERT_EQ(travaux.size(), 1);
    EXPECT_EQ(pagesDuPdf(travaux.at(0)), 3) << "the return's two pages and the stop letter";
    const QString imprime = texteDuPdf(travaux.at(0));
    for (const QString& attendu : { QStringLiteral("SIE de Brest"), QStringLiteral("Boulangerie Martin"), QStringLiteral("196") })
        EXPECT_TRUE(imprime.contains(attendu)) << attendu.toStdString() << "\n" << imprime.toStdString();
    photographiePage(travaux.at(0), 1, QStringLiteral("declaration-2008-imprimee-page1"));
    photographiePage(travaux.at(0), 3, QStringLiteral("declaration-2008-lettre-arret"));
    photographie(*poste, kRetour, QStringLiteral("../tva/declaration-2008-definitive"));
    ASSERT_TRUE(poste->clique(kRetour, QStringLiteral("BtQuitter")));
    ASSERT_TRUE(poste->attendsFermeture(kRetour)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attendsTexte(kAssistant, QStringLiteral("Titre(4)"), QStringLiteral("Déclaration terminée")));
    EXPECT_TRUE(poste->texte(kAssistant, QStringLiteral("TexteHaut(4)"))
                    .contains(QStringLiteral("Cette déclaration est définitive. Vous ne pourrez donc plus la modifier ultérieurement.")))
        << poste->texte(kAssistant, QStringLiteral("TexteHaut(4)")).toStdString();
    ASSERT_TRUE(poste->clique(kAssistant, QStringLiteral("Bouton(0)")));
    ASSERT_TRUE(poste->attendsFermeture(kAssistant)) << poste->etat().toStdString();
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Reference, IIF(Edition, 'definitive', 'non') FROM EnteteTVA")),
        QStringList { QStringLiteral("ET2008/04\tdefinitive") });
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT DeclarationTVA FROM EcrEnt")), QStringList { QStringLiteral("ET2008/04") });

    // Opened again: the list shows the return final; Suivant shows it again, page 2 skipped.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), kMenuTVA));
    ASSERT_TRUE(poste->attends(kAssistant)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(kAssistant, QStringLiteral("Bouton(2)")));
    EXPECT_EQ(poste->texte(kAssistant, QStringLiteral("Saisie(16)")), QStringLiteral("ET2008/04"));
    EXPECT_TRUE(poste->texte(kAssistant, QStringLiteral("ListeTVA")).contains(QStringLiteral("Définitive")))
        << poste->texte(kAssistant, QStringLiteral("ListeTVA")).toStdString();
    photographie(*poste, kAssistant, QStringLiteral("../tva/assistant-tva-liste-definitive"));
    ASSERT_TRUE(poste->clique(kAssistant, QStringLiteral("Bouton(2)")));
    ASSERT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_TRUE(poste->attendsTexte(kAssistant, QStringLiteral("Titre(3)"), QStringLiteral("Avant de lancer votre déclaration...")))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attends(kRetour)) << poste->etat().toStdString() << poste->erreurs().toStdString();
    EXPECT_EQ(poste->texte(kRetour, QStringLiteral("LabDefinitive")), QStringLiteral("TVA définitive non modifiable"));
    photographie(*poste, kRetour, QStringLiteral("../tva/declaration-2008-reaffichee"));
    ASSERT_NO_FATAL_FAILURE(ouvreDialogueImpression(*poste));
    ASSERT_NO_FATAL_FAILURE(imprimeSurLImprimanteParDefaut(*poste, false));
    travaux = cups.attendsTravaux(2);
    ASSERT_EQ(travaux.size(), 2);
    const QString reimprime = texteDuPdf(travaux.at(1));
    EXPECT_TRUE(reimprime.contains(QStringLiteral("SIE de Brest"))) << reimprime.toStdString();
    ASSERT_TRUE(poste->clique(kRetour, QStringLiteral("BtQuitter")));
    ASSERT_TRUE(poste->attendsFermeture(kRetour)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attendsTexte(kAssistant, QStringLiteral("Titre(4)"), QStringLiteral("Déclaration terminée")));
    ASSERT_TRUE(poste->clique(kAssistant, QStringLiteral("Bouton(0)")));
    ASSERT_TRUE(poste->attendsFermeture(kAssistant)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));

    // Still one final return, its sale marked.
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Reference, IIF(Edition, 'definitive', 'non') FROM EnteteTVA")),
        QStringList { QStringLiteral("ET2008/04\tdefinitive") });
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT DeclarationTVA FROM EcrEnt")), QStringList { QStringLiteral("ET2008/04") });
}

} // namespace parcours
