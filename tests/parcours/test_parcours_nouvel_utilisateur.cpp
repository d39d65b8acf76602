// The whole first day of a new user, on the real program installed and started as ./run does, by
// the keys: the computer named and the company created from the standard data, a sale and a
// purchase typed, the first VAT return (its notice's help read by F1) printed to PDF from the
// books, a backup and its restore, the sales journal's consultation, the month exported to ECX in
// the documents folder and imported into a second company.

#include "tests/parcours/gestes.h"
#include "tests/support/serveurimpression.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace parcours {

namespace {

    const QString kAssistant = QStringLiteral("FrmDeclarationTVA");
    const QString kRetour = QStringLiteral("frmInterfaceTVA");
    const QString kImpression = QStringLiteral("frmImpression");
    const QString kAide = QStringLiteral("frmAide");
    const QString kConsultation = QStringLiteral("frmConsult");

    // The VAT return chosen for the first time: its notice, which says to press F1, opens the help
    // page "Déclaration de TVA" above it; Escape closes the help, Alt+L launches the declaration.
    void aideDeLaPremiereDeclaration(Poste& poste)
    {
        ASSERT_TRUE(poste.menu(QStringLiteral("frmMenu"),
            { QStringLiteral("Quotidien"), QStringLiteral("Déclaration de T.V.A.") }));
        const Boite conseil = poste.attendsBoite();
        ASSERT_EQ(conseil.titre, QStringLiteral("Première déclaration de TVA")) << poste.etat().toStdString();
        EXPECT_TRUE(conseil.texte.contains(QStringLiteral("en tapant F1"))) << conseil.texte.toStdString();
        ASSERT_TRUE(poste.touches(QStringLiteral("{F1}")));
        ASSERT_TRUE(poste.attendsLegende(kAide, QStringLiteral("Aide - Déclaration de TVA")))
            << poste.etat().toStdString();
        ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
        ASSERT_TRUE(poste.attendsFermeture(kAide)) << poste.etat().toStdString();
        EXPECT_EQ(poste.boite().titre, conseil.titre);
        ASSERT_TRUE(poste.touches(QStringLiteral("%l")));
        ASSERT_TRUE(poste.attends(kAssistant)) << poste.etat().toStdString();
    }

    // The wizard by the keys: the quarterly regime typed on page 0, Enter to page 1, the quarter
    // typed there, Enter to page 2 and Enter again to its control edition (Escape closes its
    // screen), on page 3, whose F2 opens the return's window.
    void declarationDuTrimestre(Poste& poste, const QString& trimestre)
    {
        ASSERT_NO_FATAL_FAILURE(tabulationJusquA(poste, kAssistant, QStringLiteral("Saisie(8)"), 20));
        ASSERT_TRUE(poste.touches(QStringLiteral("T")));
        EXPECT_EQ(poste.texte(kAssistant, QStringLiteral("Saisie(8)")),
            QStringLiteral("ET : Régime Réel Trimestriel"));
        ASSERT_TRUE(poste.touches(QStringLiteral("{ENTER}")));
        ASSERT_NO_FATAL_FAILURE(tabulationJusquA(poste, kAssistant, QStringLiteral("Saisie(15)"), 20));
        ASSERT_TRUE(poste.touches(QStringLiteral("{HOME}+{END}")));
        ASSERT_TRUE(poste.tape(trimestre));
        ASSERT_TRUE(poste.touches(QStringLiteral("{TAB}")));
        EXPECT_EQ(poste.texte(kAssistant, QStringLiteral("Saisie(16)")),
            QStringLiteral("ET20") + trimestre.mid(3, 2) + u'/' + trimestre.left(2));
        // Page 2, then its control edition on the screen, which Escape closes.
        ASSERT_TRUE(poste.touches(QStringLiteral("{ENTER}")));
        ASSERT_TRUE(poste.touches(QStringLiteral("{ENTER}")));
        const QString ecran = QStringLiteral("FrmEdEcran");
        ASSERT_TRUE(poste.attends(ecran)) << poste.etat().toStdString();
        ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
        ASSERT_TRUE(poste.attendsFermeture(ecran)) << poste.etat().toStdString();
        ASSERT_TRUE(poste.touches(QStringLiteral("{F2}")));
        ASSERT_TRUE(poste.attends(kRetour)) << poste.etat().toStdString() << poste.erreurs().toStdString();
    }

    // "Imprimer document" ("D", a button of the mouse: Tab goes from cell to cell in the return's
    // window) on the program's PDF printer: the warnings of a return that is not approved
    // answered by Enter, F2 in the print dialog, Enter takes the file its box proposes in the
    // documents folder; the success box closed by Enter. The file written.
    QString imprimeEnPdf(Poste& poste, const QString& documents)
    {
        EXPECT_TRUE(poste.clique(kRetour, QStringLiteral("BtEdtDoc")));
        while (poste.boite().existe() && poste.boite().fenetre != kImpression)
            fermeParTouche(poste, poste.boite().titre, QStringLiteral("{ENTER}"));
        EXPECT_TRUE(poste.attends(kImpression)) << poste.etat().toStdString();
        EXPECT_EQ(poste.texte(kImpression, QStringLiteral("LstPrinters")), QStringLiteral("PDF"));
        EXPECT_TRUE(poste.touches(QStringLiteral("{F2}")));
        EXPECT_TRUE(poste.commande(QStringLiteral("attendsboitefichier"))) << poste.etat().toStdString();
        EXPECT_TRUE(poste.touches(QStringLiteral("{ENTER}")));
        const Boite fin = fermeParTouche(
            poste, QStringLiteral("Impression de la déclaration de TVA"), QStringLiteral("{ENTER}"));
        EXPECT_EQ(fin.texte, QStringLiteral("L'impression s'est terminée avec succès"))
            << poste.etat().toStdString();
        EXPECT_TRUE(poste.attendsFermeture(kImpression)) << poste.etat().toStdString();
        return QDir(documents).filePath(
            QStringLiteral("Déclaration de TVA %1.pdf")
                .arg(QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"))));
    }

} // namespace

// A newcomer's first day, by the keys. The computer is named and "Boulangerie Martin" created
// from the standard data; Dupont's sale (1 200) and Moulin's purchase (300) are typed in VT and
// AC. The first VAT return: F1 on its notice opens "Déclaration de TVA"; the quarter's return,
// from the books, is printed to PDF into the documents folder, its success box closed by Enter.
// The company is backed up into the documents and restored from there, as it was. The sales
// journal's consultation, after Page Down, shows each line's running balance (the debits less the
// credits down to it, 0 at the last) and whole dates. The month is exported to ECX in the documents folder,
// which the window proposes, and imported into a second company, "Boulangerie Martin Nord", line for line.
TEST_F(Parcours, UnNouvelUtilisateurTientSaPremiereJourneeAuClavier)
{
    vztest::ServeurImpression cups(dossierImpression());
    ASSERT_TRUE(cups.demarre({}));
    auto poste = demarre();
    // Named and created by the keys, not taken prepared.
    ASSERT_NO_FATAL_FAILURE(dossierAvecJournalVentes(*poste));
    ASSERT_NO_FATAL_FAILURE(saisitFactureAuClavier(*poste));
    ASSERT_NO_FATAL_FAILURE(enregistreFactureEtFerme(*poste));
    ASSERT_NO_FATAL_FAILURE(saisitAchatAuClavier(*poste));
    ASSERT_NO_FATAL_FAILURE(enregistreFactureEtFerme(*poste));
    const QString lignesPieces = QStringLiteral(
        "SELECT Journal, Format([Date], 'yyyy-mm-dd'), Compte, Format(Sens * Signe * Montant, '0.00') FROM "
        "Ecritures ORDER BY Journal, [Date], Compte, Sens * Signe * Montant");
    const QStringList pieces = lignes(kBase, lignesPieces);
    ASSERT_EQ(pieces.size(), 6) << pieces.join(u'\n').toStdString();
    const QString mois
        = lignes(kBase, QStringLiteral("SELECT Format(Max([Date]), 'mm/yy') FROM EcrEnt")).value(0);
    ASSERT_EQ(mois.size(), 5) << mois.toStdString();

    // The first VAT return, to PDF.
    ASSERT_NO_FATAL_FAILURE(aideDeLaPremiereDeclaration(*poste));
    ASSERT_NO_FATAL_FAILURE(declarationDuTrimestre(*poste, debutTrimestre(mois)));
    EXPECT_EQ(poste->texte(kRetour, QStringLiteral("SaiCA3GL")).trimmed(), QStringLiteral("200"));
    const QString pdf = imprimeEnPdf(*poste, documents());
    ASSERT_TRUE(QFileInfo::exists(pdf)) << QDir(documents()).entryList().join(u' ').toStdString();
    EXPECT_TRUE(texteDuPdf(pdf).contains(QStringLiteral("Boulangerie Martin")))
        << texteDuPdf(pdf).toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kRetour)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kAssistant)) << poste->etat().toStdString();

    // The backup into the documents, then its restore.
    ASSERT_NO_FATAL_FAILURE(sauvegardeParLaMethodeProposee(*poste));
    ASSERT_EQ(sauvegardesDesDocuments().size(), 1);
    ASSERT_NO_FATAL_FAILURE(restaureLaDerniereSauvegarde(*poste));
    EXPECT_EQ(lignes(kBase, lignesPieces), pieces);

    // The sales journal's consultation, read after Page Down.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Quotidien"), QStringLiteral("Consultations"), QStringLiteral("Comptable") }));
    ASSERT_TRUE(poste->attends(kConsultation)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(tabulationJusquA(*poste, kConsultation, QStringLiteral("Saisie(3)"), 30));
    ASSERT_TRUE(poste->tape(QStringLiteral("VT")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{PGDN}")));
    ASSERT_TRUE(
        poste->attendsTexte(kConsultation, QStringLiteral("Totaux"), QStringLiteral("Nbre Lignes: 3")))
        << poste->etat().toStdString();
    const QList<QStringList> grille = poste->grille(kConsultation, QStringLiteral("Picture1"));
    ASSERT_GE(grille.size(), 4) << poste->etat().toStdString();
    const QStringList ids = grille.first();
    const qsizetype solde = ids.indexOf(QStringLiteral("SOLDECUM")),
                    date = ids.indexOf(QStringLiteral("DATE"));
    const qsizetype debit = ids.indexOf(QStringLiteral("DEBIT")),
                    credit = ids.indexOf(QStringLiteral("CREDIT"));
    ASSERT_TRUE(solde >= 0 && debit >= 0 && credit >= 0) << ids.join(u'|').toStdString();
    // Each line's running balance: the debits less the credits of the lines down to it.
    static const QRegularExpression dateEntiere(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d(\\d\\d)?$"));
    double cumul = 0;
    int vues = 0;
    for (qsizetype i = 1; i < grille.size() && grille[i].value(0) != QLatin1String("curseur"); ++i) {
        if (grille[i].value(solde).trimmed().isEmpty()) continue;
        ++vues;
        cumul += montantAffiche(grille[i].value(debit)) - montantAffiche(grille[i].value(credit));
        EXPECT_EQ(montantAffiche(grille[i].value(solde)), cumul) << grille[i].join(u'|').toStdString();
        if (date >= 0)
            EXPECT_TRUE(dateEntiere.match(grille[i].value(date).trimmed()).hasMatch())
                << grille[i].join(u'|').toStdString();
    }
    EXPECT_EQ(vues, 3) << poste->etat().toStdString();
    EXPECT_EQ(cumul, 0);
    for (const QString& champ : { QStringLiteral("Saisie(0)"), QStringLiteral("Saisie(1)") })
        EXPECT_TRUE(dateEntiere.match(poste->texte(kConsultation, champ).trimmed()).hasMatch())
            << poste->texte(kConsultation, champ).toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kConsultation)) << poste->etat().toStdString();

    // The month to ECX, in the documents folder as the window proposes.
    const QString ecx = documents() + QStringLiteral("/export.ecx");
    ASSERT_NO_FATAL_FAILURE(exporteMois(*poste, mois, QStringLiteral("X"), QString(), ecx));
    ASSERT_TRUE(QFileInfo::exists(ecx)) << QDir(documents()).entryList().join(u' ').toStdString();

    // Imported into a second company from the standard data.
    ASSERT_TRUE(
        poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Général"), QStringLiteral("Dossiers") }));
    ASSERT_TRUE(poste->attends(QStringLiteral("frmChoixSoc"))) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(
        creeDossier(*poste, QStringLiteral("Boulangerie Martin Nord"), QStringLiteral("SOC02")));
    const QString assistant = QStringLiteral("FrmAssistantImport");
    ASSERT_NO_FATAL_FAILURE(lanceIntegration(*poste, ecx));
    ASSERT_TRUE(poste->attendsTexte(assistant, QStringLiteral("Texte0(2)"),
        QStringLiteral("Import terminé : 6 écritures traitées, 0 rejets.")))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(assistant)) << poste->etat().toStdString();
    EXPECT_EQ(lignes(QStringLiteral("SOC02/Vurezo.mdb"), lignesPieces), pieces);
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
