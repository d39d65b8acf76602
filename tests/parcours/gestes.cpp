// The gestures the journeys share: a user's ways through the first windows (naming the computer,
// creating the company, a journal, an invoice) and out of the program.

#include "tests/parcours/gestes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace parcours {

// The Escape is sent after the window has announced the end of its work, so it closes a finished
// procedure and does not break into a running one.
void fermeReorganisationDesCumuls(Poste& poste)
{
    const QString f = QStringLiteral("FrmControle");
    ASSERT_TRUE(poste.attends(f)) << poste.etat().toStdString();
    EXPECT_TRUE(poste.attendsTexte(f, QStringLiteral("ErreurLab"), QStringLiteral("Procédure terminée")))
        << poste.etat().toStdString();
    ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste.attendsFermeture(f)) << poste.etat().toStdString();
}

// Answers a message box by clicking the button with the given label. The box returned is the one
// read before the click, so the caller can still check its text and buttons once it has gone.
Boite repond(Poste& poste, const QString& titre, const QString& bouton)
{
    const Boite b = poste.attendsBoite();
    EXPECT_EQ(b.titre, titre) << b.texte.toStdString() << "\n" << poste.etat().toStdString();
    // The position of the label also picks the control to click, so `boutons` and
    // `controlesBoutons` must run in the same order. A missing label is recorded as a failure with
    // the labels found, and nothing is clicked.
    const qsizetype i = b.boutons.indexOf(bouton);
    EXPECT_GE(i, 0) << bouton.toStdString() << " : " << b.boutons.join(u'|').toStdString();
    if (i >= 0) poste.clique(b.fenetre, b.controlesBoutons[i]);
    return b;
}

// Closes a box by the keyboard and, unlike `repond`, checks that it really went. The box is
// returned as it was before the key, for the caller to read its text.
Boite fermeParTouche(Poste& poste, const QString& titre, const QString& touche)
{
    const Boite b = poste.attendsBoite();
    EXPECT_EQ(b.titre, titre) << b.texte.toStdString() << "\n" << poste.etat().toStdString();
    // With no box open the key would land in the window behind, so it is not sent.
    if (!b.existe()) return b;
    EXPECT_TRUE(poste.touches(touche));
    const Boite apres = poste.boite();
    // Window, title and text must match together for the box to count as still open. During a
    // restoration the question and the final notice bear the same title, "Restauration"; their
    // texts differ, so the second is not taken for the first.
    EXPECT_FALSE(apres.fenetre == b.fenetre && apres.titre == b.titre && apres.texte == b.texte)
        << "la boîte « " << titre.toStdString() << " » reste ouverte après " << touche.toStdString() << "\n"
        << poste.etat().toStdString();
    return b;
}

// Takes a month as two digits, a separator and a two-digit year, and gives the first month of its
// quarter. For "11/05", (11 - 1) / 3 * 3 + 1 in whole numbers is 10, which gives "10/05".
QString debutTrimestre(const QString& mois)
{
    const int m = mois.left(2).toInt();
    // The width of 2 with a zero as filler keeps the month on two digits, "04" and not "4". The
    // year is copied from the fourth and fifth characters, whatever the separator was.
    return QStringLiteral("%1/").arg((m - 1) / 3 * 3 + 1, 2, 10, QLatin1Char('0')) + mois.mid(3, 2);
}

// Nothing in the window is altered before F2, so the backup goes out with the settings it
// proposes. The window closes after the final notice has been dismissed, hence the wait at the
// end.
void sauvegardeParLaMethodeProposee(Poste& poste)
{
    const QString f = QStringLiteral("FrmSauveResto2");
    ASSERT_TRUE(poste.menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Utilitaires"), QStringLiteral("Sauvegarde/Restauration"),
            QStringLiteral("Sauvegarde") }));
    ASSERT_TRUE(poste.attendsLegende(f, QStringLiteral("Sauvegarde")));
    ASSERT_TRUE(poste.touches(QStringLiteral("{F2}")));
    const Boite faite = fermeParTouche(poste, QStringLiteral("Sauvegarde"), QStringLiteral("{ENTER}"));
    EXPECT_TRUE(faite.texte.contains(QStringLiteral("La sauvegarde est terminée")))
        << faite.texte.toStdString();
    ASSERT_TRUE(poste.attendsFermeture(f)) << poste.etat().toStdString();
}

// Counterpart of `sauvegardeParLaMethodeProposee`, which must have run before it. The company
// asked about is SOC01, the code `creeDossier` uses by default, so this does not fit a company
// created under another code.
void restaureLaDerniereSauvegarde(Poste& poste)
{
    const QString f = QStringLiteral("FrmSauveResto2");
    ASSERT_TRUE(poste.menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Utilitaires"), QStringLiteral("Sauvegarde/Restauration"),
            QStringLiteral("Restauration") }));
    // Backup and restoration share one window name, so the caption is what shows that the right
    // one has opened.
    ASSERT_TRUE(poste.attendsLegende(f, QStringLiteral("Restauration")));
    ASSERT_TRUE(poste.touches(QStringLiteral("{F2}")));
    // In the notation of these keys % stands for Alt: Alt+O presses "Oui". The next box, with the
    // same title, is the result and is closed by Enter.
    const Boite question = fermeParTouche(poste, QStringLiteral("Restauration"), QStringLiteral("%o"));
    EXPECT_TRUE(question.texte.contains(QStringLiteral("Voulez-vous restaurer le dossier SOC01")))
        << question.texte.toStdString();
    const Boite restauree = fermeParTouche(poste, QStringLiteral("Restauration"), QStringLiteral("{ENTER}"));
    EXPECT_TRUE(restauree.texte.contains(QStringLiteral("La restauration est terminée.")))
        << restauree.texte.toStdString();
    ASSERT_TRUE(poste.attendsFermeture(f)) << poste.etat().toStdString();
}

// A purchase typed without the mouse: 300 to the supplier's credit, 250 to the charge's debit and
// 50 of VAT. It also takes the detour of an account that has to be sought in the list. The voucher
// is left balanced and unsaved.
void saisitAchatAuClavier(Poste& poste)
{
    const QString liste = QStringLiteral("frmQORListe");
    ASSERT_NO_FATAL_FAILURE(ouvreJournalNomme(poste, QStringLiteral("AC"), QStringLiteral("Achats")));
    ASSERT_EQ(curseur(poste), (QStringList { QStringLiteral("COMPTE"), QStringLiteral("1") }))
        << poste.etat().toStdString();
    ASSERT_TRUE(poste.tape(QStringLiteral("401000000")));
    tapeDans(poste, QStringLiteral("LIBMANU"), QStringLiteral("Facture Moulin"));
    tapeDans(poste, QStringLiteral("CREDIT"), QStringLiteral("300"));
    ASSERT_NO_FATAL_FAILURE(ligneSuivante(poste));

    ASSERT_TRUE(poste.tape(QStringLiteral("607000000")));
    // The cell proposes what is missing from the voucher's balance: 300 on the credit side and
    // nothing yet on the debit side. 250 is then typed over it.
    EXPECT_EQ(tapeDans(poste, QStringLiteral("DEBIT"), QStringLiteral("250")), QStringLiteral("300,00"));
    ASSERT_EQ(curseur(poste).value(1), QStringLiteral("2"));
    ASSERT_NO_FATAL_FAILURE(ligneSuivante(poste));

    ASSERT_TRUE(poste.tape(QStringLiteral("445660000")));
    // This account is not accepted as it stands: Enter brings up the list of accounts instead of
    // going to the next cell, and no message box may appear.
    ASSERT_TRUE(poste.touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste.attends(liste)) << poste.etat().toStdString();
    EXPECT_FALSE(poste.boite().existe()) << poste.boite().texte.toStdString();
    // The list opens on the account typed, which its search box shows; emptied, the search takes
    // the characters typed; Enter seeks, Enter chooses.
    ASSERT_TRUE(poste.touches(QStringLiteral("{BS}").repeated(9)));
    ASSERT_TRUE(poste.tape(QStringLiteral("445661")));
    ASSERT_TRUE(poste.touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste.touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste.attendsFermeture(liste)) << poste.etat().toStdString();
    ASSERT_EQ(curseur(poste), (QStringList { QStringLiteral("COMPTE"), QStringLiteral("3") }))
        << poste.etat().toStdString();
    // The six digits typed in the search led to the full nine-digit account, which is now in the
    // cell.
    EXPECT_EQ(poste.texte(QStringLiteral("frmEcri"), QStringLiteral("Saisie1")), QStringLiteral("445661000"));
    // The VAT of the charge above at the account's rate is proposed; 50 typed over it.
    EXPECT_EQ(tapeDans(poste, QStringLiteral("DEBIT"), QStringLiteral("50")), QStringLiteral("49,00"));
    ASSERT_EQ(curseur(poste).value(1), QStringLiteral("3"));
    ASSERT_NO_FATAL_FAILURE(ligneSuivante(poste));
    // The caption "Solde" with no amount after it is how the window shows a balanced voucher.
    EXPECT_EQ(
        poste.texte(QStringLiteral("frmEcri"), QStringLiteral("info(3)")).trimmed(), QStringLiteral("Solde"));
}

// Exports one month and closes both windows behind it. `cible` chooses the way: empty, the form is
// filled by the keys and the path it proposes is compared with `attendue`; given, the fields are
// reached by clicks and that path is typed in. In the second case `attendue` is not looked at.
void exporteMois(
    Poste& poste, const QString& mois, const QString& type, const QString& cible, const QString& attendue)
{
    ASSERT_TRUE(poste.menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Utilitaires"), QStringLiteral("Export"), QStringLiteral("Export Ecr/Ecx") }))
        << poste.etat().toStdString();
    ASSERT_TRUE(poste.attends(kExportEcx)) << poste.etat().toStdString();
    if (cible.isEmpty()) {
        // By the keys: Tab to the type, its letter, Tab to each month typed over.
        ASSERT_NO_FATAL_FAILURE(tabulationJusquA(poste, kExportEcx, QStringLiteral("saiType"), 20));
        ASSERT_TRUE(poste.touches(type));
        // The same month goes into both bounds, so the export covers exactly that month.
        for (const QString& champ : { QStringLiteral("Saisie(0)"), QStringLiteral("Saisie(1)") }) {
            ASSERT_NO_FATAL_FAILURE(tabulationJusquA(poste, kExportEcx, champ, 20));
            // Home, then Shift+End, selects what the field holds, so the typed text takes its
            // place. This pair of keys serves the same purpose throughout these gestures.
            ASSERT_TRUE(poste.touches(QStringLiteral("{HOME}+{END}")));
            ASSERT_TRUE(poste.tape(mois));
        }
        // Leaves the last month first, since the path is read once the field has been validated by
        // the move.
        ASSERT_TRUE(poste.touches(QStringLiteral("{TAB}")));
        EXPECT_EQ(poste.texte(kExportEcx, QStringLiteral("saiCheminFichier")), attendue)
            << poste.etat().toStdString();
    } else {
        ASSERT_TRUE(poste.clique(kExportEcx, QStringLiteral("saiType")));
        ASSERT_TRUE(poste.touches(type));
        ASSERT_NO_FATAL_FAILURE(remplaceChamp(poste, kExportEcx, QStringLiteral("Saisie(0)"), mois));
        ASSERT_NO_FATAL_FAILURE(remplaceChamp(poste, kExportEcx, QStringLiteral("Saisie(1)"), mois));
        ASSERT_NO_FATAL_FAILURE(remplaceChamp(poste, kExportEcx, QStringLiteral("saiCheminFichier"), cible));
    }
    ASSERT_TRUE(poste.touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste.attends(kProgression)) << poste.etat().toStdString();
    // The progress window stays open when the work is done, so the end is known from its text and
    // not from its closing. It is then dismissed before the export window, which lies beneath it.
    ASSERT_TRUE(poste.attendsTexte(
        kProgression, QStringLiteral("txtTempsEcritures"), QStringLiteral("Traitement terminé.")))
        << poste.etat().toStdString();
    EXPECT_FALSE(poste.boite().existe()) << poste.boite().texte.toStdString();
    ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste.attendsFermeture(kProgression)) << poste.etat().toStdString();
    ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste.attendsFermeture(kExportEcx)) << poste.etat().toStdString();
}

// Gives the computer its name in the first window the program shows on a new station. It must come
// before any gesture that needs the main menu.
void identifie(Poste& poste, const QString& nom)
{
    ASSERT_TRUE(poste.attends(QStringLiteral("frmUtilisateurs")));
    EXPECT_EQ(poste.legende(QStringLiteral("frmUtilisateurs")), QStringLiteral("Identification Ordinateur"));
    // The computers already named on the data folder are listed: "Créer" adds one.
    if (!poste.texte(QStringLiteral("frmUtilisateurs"), QStringLiteral("ListUtil")).isEmpty()) {
        // Without this click the name typed would go to the list of known computers and not to a
        // new entry.
        ASSERT_TRUE(poste.clique(QStringLiteral("frmUtilisateurs"), QStringLiteral("Bouton(0)")));
    }
    ASSERT_TRUE(poste.tape(nom));
    ASSERT_TRUE(poste.touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste.touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste.attendsFermeture(QStringLiteral("frmUtilisateurs")));
}

// The standard company of the journeys. Other gestures look for these values: `rouvreSansUnMot`
// and `dossierStandard` wait for "[Boulangerie Martin]" in the caption, and
// `restaureLaDerniereSauvegarde` expects SOC01 in its question.
void creeDossier(Poste& poste)
{
    creeDossier(poste, QStringLiteral("Boulangerie Martin"), QStringLiteral("SOC01"));
}

// Creates a company from the choice window to the main window, with the standard data copied in.
// `code` is not typed anywhere: the program assigns it, and the confirmation is compared with it,
// so the caller has to give the code that the program will arrive at.
void creeDossier(Poste& poste, const QString& nom, const QString& code)
{
    ASSERT_TRUE(poste.touches(QStringLiteral("{F9}")));
    const Boite confirmation = repond(poste, QStringLiteral("Création de dossier"), QStringLiteral("Oui"));
    EXPECT_TRUE(confirmation.texte.contains(QStringLiteral("Confirmez-vous la création d'un nouveau dossier ?")))
        << confirmation.texte.toStdString();
    // The whole list is compared, so a button added, removed or moved is noticed too, which
    // `repond` alone would not see.
    EXPECT_EQ(confirmation.boutons, QStringList({ QStringLiteral("Oui"), QStringLiteral("Non") }));

    // Its general information: the name, then the standard data.
    ASSERT_TRUE(poste.attends(QStringLiteral("FrmRensGen"))) << poste.etat().toStdString();
    EXPECT_EQ(poste.legende(QStringLiteral("FrmRensGen")), QStringLiteral("Renseignements généraux"));
    ASSERT_TRUE(poste.clique(QStringLiteral("FrmRensGen"), QStringLiteral("saisie(1)")));
    // The field comes with a sample text in it, which is why its content is selected before the
    // name is typed.
    EXPECT_EQ(poste.texte(QStringLiteral("FrmRensGen"), QStringLiteral("saisie(1)")), QStringLiteral("Votre raison sociale"));
    ASSERT_TRUE(poste.touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste.tape(nom));
    ASSERT_TRUE(poste.touches(QStringLiteral("{F2}")));
    const Boite copie = repond(poste, QStringLiteral("Copie de données"), QStringLiteral("Standard"));
    EXPECT_EQ(copie.boutons, QStringList({ QStringLiteral("Quitter"), QStringLiteral("Standard"), QStringLiteral("Autre Sté") }));
    ASSERT_TRUE(poste.attends(QStringLiteral("frmCopyData")));
    EXPECT_EQ(poste.legende(QStringLiteral("frmCopyData")), QStringLiteral("Copie de données (standard)"));
    ASSERT_TRUE(poste.touches(QStringLiteral("{F2}")));
    const Boite confirmation2 = repond(poste, QStringLiteral("Confirmation"), QStringLiteral("Oui"));
    EXPECT_TRUE(confirmation2.texte.contains(QStringLiteral("sur le dossier courant ") + code + QStringLiteral(" ?")))
        << confirmation2.texte.toStdString();
    // The closing notice bears the same title as the copy window itself. After it the copy window
    // is still open and has to be closed by its own Escape.
    const Boite fin = repond(poste, QStringLiteral("Copie de données (standard)"), QStringLiteral("Ok"));
    EXPECT_EQ(fin.texte, QStringLiteral("Procédure terminée."));
    ASSERT_TRUE(poste.attends(QStringLiteral("frmCopyData")));
    ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
    // Closing the copy window during the creation once took the program down.
    ASSERT_FALSE(poste.attendFinSiPlantage()) << poste.etat().toStdString();

    // The company is open in the main window.
    ASSERT_TRUE(poste.attendsLegende(QStringLiteral("frmMenu"), QStringLiteral("[") + nom + QStringLiteral("]")));
    // The comparison with a list of one name means that neither the creation windows nor the
    // choice window may remain behind.
    EXPECT_EQ(poste.fenetresVisibles(), QStringList { QStringLiteral("frmMenu") });
}

// The cursor of the entry grid as a pair, column name first and line number second; an empty list
// when the grid reports no cursor.
QStringList curseur(Poste& poste) { return curseurGrille(poste, QStringLiteral("frmEcri"), QStringLiteral("Picture1")); }

// The saved lines shown in the upper grid of the entry window, one text per line in the form
// account|label|debit|credit. An empty list means that nothing is listed yet, which is what the
// saving gestures wait on.
QStringList lignesBandeau(Poste& poste)
{
    QStringList r;
    const QList<QStringList> g = poste.grille(QStringLiteral("frmEcri"), QStringLiteral("PictureEnt"));
    if (g.isEmpty()) return r;
    // The first row of the grid holds the column names, so the cells are found by name and a
    // change in the order of the columns does no harm.
    const QStringList ids = g.first();
    for (qsizetype i = 1; i < g.size(); ++i) {
        // A column that is absent gives the position -1, for which `value` returns an empty text,
        // so the line shows an empty part in its place.
        const auto cellule = [&](const char* id) { return g[i].value(ids.indexOf(QString::fromLatin1(id))); };
        if (cellule("COMPTE").isEmpty()) continue; // the voucher's header row
        r << QStringList { cellule("COMPTE"), cellule("LIBMANU"), cellule("DEBIT"), cellule("CREDIT") }.join(u'|');
    }
    return r;
}

// Expects the name "Ventes" whatever code it is given, so it fits the sales journal; another
// journal goes through `ouvreJournalNomme`.
void ouvreJournal(Poste& poste, const QString& journal)
{
    ouvreJournalNomme(poste, journal, QStringLiteral("Ventes"));
}

// Brings the cursor to a column with Enter and replaces the cell's content. The value is not
// confirmed here: it stays in the cell until the next Enter, which the following call or the loop
// in `tapeLignes` sends.
void cellule(Poste& poste, const QString& colonne, const QString& valeur)
{
    // No Enter is sent when the cursor is already there. Twelve is the limit that keeps a missing
    // column from looping for ever; the assertion after the loop then shows the state.
    for (int i = 0; i < 12 && curseur(poste).value(0) != colonne; ++i) {
        ASSERT_TRUE(poste.touches(QStringLiteral("{ENTER}")));
    }
    ASSERT_EQ(curseur(poste).value(0), colonne) << poste.etat().toStdString();
    // What the cell proposes (the voucher's balance in an amount) is typed over.
    ASSERT_TRUE(poste.touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste.tape(valeur));
}

// Opens the card, looks at it and saves it. The split into two gestures leaves room to inspect or
// complete the card in between, as is done here for the type V.
void creeJournal(Poste& poste, const QString& code, const QString& nom, const QString& type, const QString& libelleType)
{
    ASSERT_NO_FATAL_FAILURE(ouvreCarteJournal(poste, code, nom, type, libelleType));
    if (type == QLatin1String("V")) {
        EXPECT_EQ(poste.texte(QStringLiteral("frmjournal"), QStringLiteral("Saisie(22)")), QStringLiteral("Automatique"));
    }
    ASSERT_NO_FATAL_FAILURE(enregistreCarteJournal(poste));
}

// Leaves the invoice typed but not saved; `enregistreFactureEtFerme` does the rest.
void saisitFacture(Poste& poste)
{
    // The invoice, in the entry window: the journal, the month proposed, then the lines.
    ASSERT_NO_FATAL_FAILURE(ouvreJournal(poste, QStringLiteral("VT")));
    // Insert starts a voucher (the empty one the cursor stands in is left).
    ASSERT_TRUE(poste.touches(QStringLiteral("{INSERT}")));
    ASSERT_NO_FATAL_FAILURE(tapeLignesFacture(poste));
}

// The usual invoice, 1 200 debited against 1 000 and 200 credited. The totals are compared here
// because they depend on these amounts, which the overload with parameters cannot know.
void tapeLignesFacture(Poste& poste)
{
    ASSERT_NO_FATAL_FAILURE(tapeLignesFacture(poste, QStringLiteral("1200"), QStringLiteral("1000"), QStringLiteral("200")));
    // Balanced: the totals say so.
    EXPECT_EQ(poste.texte(QStringLiteral("frmEcri"), QStringLiteral("info(1)")).trimmed(), QStringLiteral("Total Débit 1 200,00"));
    EXPECT_EQ(poste.texte(QStringLiteral("frmEcri"), QStringLiteral("info(2)")).trimmed(), QStringLiteral("Total Crédit 1 200,00"));
    EXPECT_EQ(
        poste.texte(QStringLiteral("frmEcri"), QStringLiteral("info(3)")).trimmed(), QStringLiteral("Solde"));
}

// The amounts are typed as given. For a balanced voucher the caller must see to it that `ttc`
// equals `ht` plus `tva`; no total is checked here.
void tapeLignesFacture(Poste& poste, const QString& ttc, const QString& ht, const QString& tva)
{
    ASSERT_NO_FATAL_FAILURE(tapeLignes(poste,
        { { QStringLiteral("411000000"), QStringLiteral("Facture Dupont"), QStringLiteral("DEBIT"), ttc },
            { QStringLiteral("706000000"), QString(), QStringLiteral("CREDIT"), ht },
            { QStringLiteral("445710000"), QString(), QStringLiteral("CREDIT"), tva } }));
}

void tapeLignes(Poste& poste, const QList<LignePiece>& lignes)
{
    for (const LignePiece& l : lignes) {
        ASSERT_NO_FATAL_FAILURE(cellule(poste, QStringLiteral("COMPTE"), l.compte));
        // Without a label the cell is passed over, so what the program put there itself stays.
        if (!l.libelle.isEmpty()) {
            ASSERT_NO_FATAL_FAILURE(cellule(poste, QStringLiteral("LIBMANU"), l.libelle));
        }
        ASSERT_NO_FATAL_FAILURE(cellule(poste, l.colonne, l.montant));
        // The line number is noted once the amount is typed; Enter is then repeated until it
        // changes, which confirms the amount and opens the next line. The last line is treated
        // alike, so the cursor ends on a fresh one.
        const QString ligne = curseur(poste).value(1);
        for (int i = 0; i < 12 && curseur(poste).value(1) == ligne; ++i) {
            ASSERT_TRUE(poste.touches(QStringLiteral("{ENTER}")));
        }
    }
}

// Leaves by the menu and checks the exit code, so a program that crashes while closing fails here
// even though its windows have gone.
void quitte(Poste& poste)
{
    ASSERT_TRUE(poste.menu(QStringLiteral("frmMenu"), { QStringLiteral("Général"), QStringLiteral("Quitter") }));
    const Boite b = repond(poste, QStringLiteral("BRENNAC - Vurezo"), QStringLiteral("Quitter"));
    EXPECT_TRUE(b.texte.contains(QStringLiteral("Confirmez-vous la sortie du logiciel ?"))) << b.texte.toStdString();
    EXPECT_EQ(poste.attendFin(), 0) << poste.etat().toStdString();
}

// For a program started again on the standard company: it must come back to that company by itself
// and show no message. The splash screen is waited out first, then the box is looked for, and the
// program is left.
void rouvreSansUnMot(Poste& poste)
{
    ASSERT_TRUE(poste.attendsLegende(QStringLiteral("frmMenu"), QStringLiteral("[Boulangerie Martin]")))
        << poste.etat().toStdString();
    ASSERT_TRUE(poste.attendsFermeture(QStringLiteral("frmSplashScreen")));
    EXPECT_FALSE(poste.boite().existe()) << poste.boite().texte.toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(poste));
}

void enregistreFactureEtFerme(Poste& poste)
{
    ASSERT_TRUE(poste.touches(QStringLiteral("{F2}")));
    // Up to 50 rounds until the saved lines appear. `attends` in the condition ends the wait early
    // if the entry window has disappeared, and the assertion below tells the two outcomes apart.
    for (int i = 0; i < 50 && lignesBandeau(poste).isEmpty() && poste.attends(QStringLiteral("frmEcri")); ++i) { }
    ASSERT_EQ(lignesBandeau(poste).size(), 3) << poste.etat().toStdString();
    // Two Escapes are needed to get from the saved voucher out of the window.
    ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste.attendsFermeture(QStringLiteral("frmEcri"))) << poste.etat().toStdString();
}

void enregistreFacture(Poste& poste)
{
    ASSERT_NO_FATAL_FAILURE(saisitFacture(poste));
    ASSERT_NO_FATAL_FAILURE(enregistreFactureEtFerme(poste));
}

// Opens the entry window on a journal and accepts the month it proposes, leaving the cursor in the
// grid. The first Tab validates the code, upon which the label shows the journal's name; the
// second passes over the month.
void ouvreJournalNomme(Poste& poste, const QString& journal, const QString& nom)
{
    ASSERT_TRUE(poste.menu(QStringLiteral("frmMenu"), { QStringLiteral("Quotidien"), QStringLiteral("Saisies comptables") }));
    ASSERT_TRUE(poste.attends(QStringLiteral("frmEcri")));
    EXPECT_EQ(poste.legende(QStringLiteral("frmEcri")), QStringLiteral("Saisie des écritures"));
    ASSERT_TRUE(poste.tape(journal));
    ASSERT_TRUE(poste.touches(QStringLiteral("{TAB}")));
    EXPECT_EQ(poste.texte(QStringLiteral("frmEcri"), QStringLiteral("Label(0)")), nom);
    ASSERT_TRUE(poste.touches(QStringLiteral("{TAB}")));
}

// Same route as `ouvreJournalNomme`, but the month is typed over the proposed one. It is read back
// after the Tab, so a month refused or changed by the window is noticed.
void ouvreJournalAuMois(Poste& poste, const QString& journal, const QString& mois)
{
    ASSERT_TRUE(poste.menu(QStringLiteral("frmMenu"), { QStringLiteral("Quotidien"), QStringLiteral("Saisies comptables") }));
    ASSERT_TRUE(poste.attends(QStringLiteral("frmEcri")));
    ASSERT_TRUE(poste.tape(journal));
    ASSERT_TRUE(poste.touches(QStringLiteral("{TAB}")));
    ASSERT_TRUE(poste.touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste.tape(mois));
    ASSERT_TRUE(poste.touches(QStringLiteral("{TAB}")));
    EXPECT_EQ(poste.texte(QStringLiteral("frmEcri"), QStringLiteral("Saisie(1)")), mois) << poste.etat().toStdString();
}

// Leaves the card filled in and unsaved, for the caller to check or complete before
// `enregistreCarteJournal`. `type` is the key pressed in the type field and `libelleType` the text
// the field must then show.
void ouvreCarteJournal(Poste& poste, const QString& code, const QString& nom, const QString& type, const QString& libelleType)
{
    ASSERT_TRUE(poste.menu(QStringLiteral("frmMenu"), { QStringLiteral("Init."), QStringLiteral("Journaux") }));
    ASSERT_TRUE(poste.attends(QStringLiteral("frmQORListe")));
    EXPECT_EQ(poste.legende(QStringLiteral("frmQORListe")), QStringLiteral("Journaux"));
    ASSERT_TRUE(poste.clique(QStringLiteral("frmQORListe"), QStringLiteral("Bouton(2)"))); // "Créer"
    ASSERT_TRUE(poste.attendsLegende(QStringLiteral("frmjournal"), QStringLiteral("Journal [Créer]")));
    ASSERT_TRUE(poste.tape(code));
    ASSERT_TRUE(poste.touches(QStringLiteral("{TAB}")));
    ASSERT_TRUE(poste.tape(nom));
    ASSERT_TRUE(poste.clique(QStringLiteral("frmjournal"), QStringLiteral("Saisie(10)")));
    ASSERT_TRUE(poste.touches(type));
    EXPECT_EQ(poste.texte(QStringLiteral("frmjournal"), QStringLiteral("Saisie(10)")), libelleType);
}

// Saves the card opened by `ouvreCarteJournal`, then closes it and the list from which it was
// opened.
void enregistreCarteJournal(Poste& poste)
{
    ASSERT_TRUE(poste.touches(QStringLiteral("{F2}")));
    QString reste = poste.texte(QStringLiteral("frmjournal"), QStringLiteral("Saisie(0)"));
    // After saving, the card empties itself for another journal, so an empty code is the sign that
    // the saving is done. The wait stops after 50 rounds or when the card is gone, and the
    // leftover text then appears in the failure.
    for (int i = 0; i < 50 && !reste.isEmpty() && poste.attends(QStringLiteral("frmjournal")); ++i)
        reste = poste.texte(QStringLiteral("frmjournal"), QStringLiteral("Saisie(0)"));
    EXPECT_EQ(reste, QString()) << poste.etat().toStdString();
    ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste.attendsFermeture(QStringLiteral("frmjournal")));
    ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste.attendsFermeture(QStringLiteral("frmQORListe")));
}

// The grid's answer ends with a row for the cursor: the word "curseur", the line, then the column.
// The pair is returned the other way round, column first, which is why callers take `value(0)` for
// the column and `value(1)` for the line.
QStringList curseurGrille(Poste& poste, const QString& fenetre, const QString& controle)
{
    const QList<QStringList> g = poste.grille(fenetre, controle);
    // An empty list, with no cursor row, still lets callers use `value`: it gives an empty text,
    // which equals no column name, so loops such as the one in `cellule` run to their limit.
    if (g.isEmpty() || g.last().value(0) != QLatin1String("curseur")) return {};
    return { g.last().value(2), g.last().value(1) };
}

namespace {
    // The first line of the answer to a question about the screen.
    QString premiereReponse(Poste& poste, const QString& question)
    {
        QStringList l;
        // A refused question and an empty answer look the same to the caller, an empty text.
        if (!poste.commande(question, &l)) return {};
        return l.value(0);
    }
} // namespace

// The answer has the form window, tab character, control, which `tabulationJusquA` rebuilds for
// its comparison.
QString focus(Poste& poste)
{
    return premiereReponse(poste, QStringLiteral("focus"));
}

QString menuOuvert(Poste& poste)
{
    return premiereReponse(poste, QStringLiteral("menuouvert"));
}

// Moves as a user of the keyboard would, so it also proves that the control can be reached by Tab.
// `tabulations` is the limit, and no Tab is sent if the focus is already right.
void tabulationJusquA(Poste& poste, const QString& fenetre, const QString& controle, int tabulations)
{
    const QString cible = fenetre + u'\t' + controle;
    for (int i = 0; i < tabulations && focus(poste) != cible; ++i) {
        ASSERT_TRUE(poste.touches(QStringLiteral("{TAB}")));
    }
    ASSERT_EQ(focus(poste), cible) << poste.etat().toStdString();
}

// Chooses the screen as the destination by its initial in the list. The text is read back because
// another entry might answer to the same letter.
void choisitEcran(Poste& poste, const QString& fenetre)
{
    ASSERT_TRUE(poste.clique(fenetre, QStringLiteral("Saisie(8)")));
    ASSERT_TRUE(poste.touches(QStringLiteral("E")));
    EXPECT_EQ(poste.texte(fenetre, QStringLiteral("Saisie(8)")), QStringLiteral("Ecran"));
}

// The preview must open with no message on the way; an empty edition, for instance, would show
// itself here by a box.
void valideVersApercu(Poste& poste)
{
    ASSERT_TRUE(poste.touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste.attends(QStringLiteral("frmVisu"))) << poste.etat().toStdString();
    EXPECT_FALSE(poste.boite().existe()) << poste.boite().texte.toStdString();
}

void fermeApercuEtCriteres(Poste& poste, const QString& fenetre)
{
    ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste.attendsFermeture(QStringLiteral("frmVisu"))) << poste.etat().toStdString();
    // The criteria window must be back before the second Escape, otherwise the key could be lost
    // or reach another window.
    ASSERT_TRUE(poste.attends(fenetre));
    ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste.attendsFermeture(fenetre)) << poste.etat().toStdString();
}

void ouvreConcepteurSurLesJournaux(Poste& poste)
{
    const QString f = QStringLiteral("frmParam");
    ASSERT_TRUE(poste.menu(QStringLiteral("frmMenu"), { QStringLiteral("Utilitaires"), QStringLiteral("Paramétrages des éditions") }));
    ASSERT_TRUE(poste.attends(f)) << poste.etat().toStdString();
    EXPECT_EQ(poste.legende(f), QStringLiteral("Paramétrages des éditions"));
    // The journals are the sixth edition of the menu.
    ASSERT_TRUE(poste.clique(f, QStringLiteral("lstEdition")));
    ASSERT_TRUE(poste.touches(QStringLiteral("{HOME}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}")));
    // The settings listed belong to the selected edition, so this text also confirms that the five
    // Downs stopped on the journals.
    EXPECT_EQ(poste.texte(f, QStringLiteral("lstParam")), QStringLiteral("1. Standard\n2. Archivage DGI")) << poste.etat().toStdString();
}

// Needs the `pdftotext` program on the path. The final "-" sends the text to standard output, and
// `-layout` keeps the columns side by side as on the page. A failure gives an empty text, like a
// PDF without text.
QString texteDuPdf(const QString& fichier)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), fichier, QStringLiteral("-") });
    // The limit is 30 seconds. A file that is still being written may make the program fail, and
    // `exporteApercuEnPdf` counts on the empty answer in order to try again.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the line "Pages:" printed by `pdfinfo`: the six characters of the label are dropped and
// the padding trimmed, so "Pages:          3" gives 3. The result is -1 when the program fails or
// prints no such line, so it cannot be confused with a count.
int pagesDuPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), { pdf });
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return -1;
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (l.startsWith(QLatin1String("Pages:"))) return l.mid(6).trimmed().toInt();
    return -1;
}

// Exports the open preview and returns the text of the PDF. The last text read is returned even if
// `attendu` did not turn up, so the caller has to check it. Expectations are used because
// GoogleTest's assertions need a function returning void.
QString exporteApercuEnPdf(Poste& poste, const QString& fenetre, const QString& pdf, const QString& attendu)
{
    const QString visu = QStringLiteral("frmVisu");
    EXPECT_TRUE(poste.clique(visu, QStringLiteral("Bouton(12)")));
    EXPECT_TRUE(poste.touches(QStringLiteral("{DOWN}{ENTER}")));
    EXPECT_TRUE(poste.touches(QStringLiteral("{HOME}+{END}")));
    EXPECT_TRUE(poste.tape(pdf));
    EXPECT_TRUE(poste.touches(QStringLiteral("{ENTER}")));
    EXPECT_TRUE(poste.attendsFermeture(visu)) << poste.etat().toStdString();
    QString texte;
    // The file can exist before it is complete, so its presence is not enough: it is read again
    // until the expected text is there. The wait stops early if the criteria window `fenetre` has
    // gone.
    for (int i = 0; i < 300 && !texte.contains(attendu); ++i) {
        if (QFileInfo::exists(pdf)) texte = texteDuPdf(pdf);
        if (!poste.attends(fenetre)) break;
    }
    return texte;
}

// Goes to a column like `cellule`, but types without selecting first and returns what the cell
// showed on arrival. The caller can thus check the proposed amount, and the typing shows that the
// first character replaces it. The value is left unconfirmed.
QString tapeDans(Poste& poste, const QString& colonne, const QString& valeur)
{
    for (int i = 0; i < 12 && curseur(poste).value(0) != colonne; ++i) {
        EXPECT_TRUE(poste.touches(QStringLiteral("{ENTER}")));
    }
    EXPECT_EQ(curseur(poste).value(0), colonne) << poste.etat().toStdString();
    const QString arrivee = poste.texte(QStringLiteral("frmEcri"), QStringLiteral("Saisie1"));
    EXPECT_TRUE(poste.tape(valeur));
    return arrivee;
}

// Confirms the cell in hand and goes through the rest of the line, until the line number changes
// or twelve Enters have been sent.
void ligneSuivante(Poste& poste)
{
    const QString ligne = curseur(poste).value(1);
    for (int i = 0; i < 12 && curseur(poste).value(1) == ligne; ++i) {
        ASSERT_TRUE(poste.touches(QStringLiteral("{ENTER}")));
    }
}

// The same invoice as `saisitFacture`, but with the cells taken as the cursor reaches them,
// without Insert and without selecting anything. It therefore checks where the focus stands at
// first and what each amount cell proposes.
void saisitFactureAuClavier(Poste& poste)
{
    ASSERT_NO_FATAL_FAILURE(ouvreJournal(poste, QStringLiteral("VT")));
    QStringList focus;
    // The local list bears the name of the `focus` gesture and hides it in this function, so the
    // question is put to the program directly.
    ASSERT_TRUE(poste.commande(QStringLiteral("focus"), &focus));
    EXPECT_EQ(focus.value(0), QStringLiteral("frmEcri\tSaisie1")) << poste.etat().toStdString();
    ASSERT_EQ(curseur(poste), (QStringList { QStringLiteral("COMPTE"), QStringLiteral("1") })) << poste.etat().toStdString();
    ASSERT_TRUE(poste.tape(QStringLiteral("411000000")));
    tapeDans(poste, QStringLiteral("LIBMANU"), QStringLiteral("Facture Dupont"));
    tapeDans(poste, QStringLiteral("DEBIT"), QStringLiteral("1200"));
    ASSERT_NO_FATAL_FAILURE(ligneSuivante(poste));

    // The sale: the cell proposes the balance, 1 000 typed over it.
    ASSERT_TRUE(poste.tape(QStringLiteral("706000000")));
    // 1 200 stands in debit with nothing in credit, so the whole of it is proposed; typing 1000
    // leaves 200 for the VAT line.
    EXPECT_EQ(tapeDans(poste, QStringLiteral("CREDIT"), QStringLiteral("1000")), QStringLiteral("1 200,00"));
    ASSERT_NO_FATAL_FAILURE(ligneSuivante(poste));

    // The VAT: the cell proposes the VAT of the sale at the account's rate (19,6 %), 200 typed
    // over it.
    ASSERT_TRUE(poste.tape(QStringLiteral("445710000")));
    // The proposal is worked out from the sale and not from the balance: 1 000 at 19,6 % gives
    // 196,00, while the balance would have been 200,00.
    EXPECT_EQ(tapeDans(poste, QStringLiteral("CREDIT"), QStringLiteral("200")), QStringLiteral("196,00"));
    ASSERT_NO_FATAL_FAILURE(ligneSuivante(poste));
    EXPECT_EQ(
        poste.texte(QStringLiteral("frmEcri"), QStringLiteral("info(3)")).trimmed(), QStringLiteral("Solde"));
}

// Takes the import assistant as far as launching the file and returns without waiting for the
// outcome, so the caller can expect either a success or a refusal.
void lanceIntegration(Poste& poste, const QString& fichier)
{
    const QString assistant = QStringLiteral("FrmAssistantImport");
    ASSERT_TRUE(poste.menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Clôture"), QStringLiteral("Expert comptable"),
            QStringLiteral("Intégration de régularisations") }));
    ASSERT_TRUE(poste.attends(assistant)) << poste.etat().toStdString();
    ASSERT_TRUE(poste.touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste.attendsTexte(
        assistant, QStringLiteral("Titre(1)"), QStringLiteral("Sélection du fichier à importer")));
    ASSERT_TRUE(poste.tape(fichier));
    // The Tab validates the file name before F2 moves the assistant on.
    ASSERT_TRUE(poste.touches(QStringLiteral("{TAB}")));
    ASSERT_TRUE(poste.touches(QStringLiteral("{F2}")));
}

// Home puts the selection on the first printer, so `choisitImprimante` can follow at once.
void ouvreImprimantesSurLaPremiere(Poste& poste)
{
    const QString imp = QStringLiteral("frmImprimante");
    ASSERT_TRUE(poste.menu(QStringLiteral("frmMenu"), { QStringLiteral("Utilitaires"), QStringLiteral("Paramétrages Imprimantes") }));
    ASSERT_TRUE(poste.attends(imp)) << poste.etat().toStdString();
    ASSERT_TRUE(poste.clique(imp, QStringLiteral("lstImprimantes")));
    ASSERT_TRUE(poste.touches(QStringLiteral("{HOME}")));
}

// The printer queue to give to the station, its name first and then its description.
// `dossierAvecFactureEtImprimanteBureau` looks for the name "Bureau" in the window, so it needs a
// station started with this list.
QList<vztest::FileImpression> imprimanteBureau()
{
    return { { QStringLiteral("Bureau"), QStringLiteral("Imprimante du bureau") } };
}

// Ends with the printer window open on its first entry, for the test to choose it or look further.
void dossierAvecFactureEtImprimanteBureau(Poste& poste)
{
    ASSERT_NO_FATAL_FAILURE(dossierAvecFacture(poste));
    ASSERT_NO_FATAL_FAILURE(ouvreImprimantesSurLaPremiere(poste));
    EXPECT_TRUE(poste.texte(QStringLiteral("frmImprimante"), QStringLiteral("lstImprimantes")).contains(QStringLiteral("Bureau")))
        << poste.etat().toStdString();
}

void choisitImprimante(Poste& poste)
{
    const QString imp = QStringLiteral("frmImprimante");
    ASSERT_TRUE(poste.clique(imp, QStringLiteral("Bouton(1)"))); // "Choisir"
    ASSERT_TRUE(poste.attendsFermeture(imp)) << poste.etat().toStdString();
}

// The long way from a new station to the standard company. No journal is made here: the sales
// journal VT, which `saisitFacture` opens straight afterwards, is already there once the standard
// data have been copied.
void dossierAvecJournalVentes(Poste& poste)
{
    ASSERT_NO_FATAL_FAILURE(identifie(poste, QStringLiteral("POSTE1")));
    ASSERT_TRUE(poste.attends(QStringLiteral("frmChoixSoc")));
    ASSERT_NO_FATAL_FAILURE(creeDossier(poste));
}

// Leads to the standard company open in the main window, by either of two ways. A prepared company
// is taken when the station offers one, which saves the whole creation; otherwise it is created by
// the windows. Callers can rely on the same end state.
void dossierStandard(Poste& poste)
{
    if (poste.dossierPrepareOffert()) {
        ASSERT_TRUE(poste.prendDossierPrepare());
        // Reopened without a word; the splash screen goes by itself once another window shows.
        ASSERT_TRUE(poste.attendsLegende(QStringLiteral("frmMenu"), QStringLiteral("[Boulangerie Martin]")))
            << poste.etat().toStdString();
        EXPECT_FALSE(poste.boite().existe()) << poste.boite().texte.toStdString();
        return;
    }
    ASSERT_NO_FATAL_FAILURE(dossierAvecJournalVentes(poste));
}

// The usual starting point of the journeys that need entries: the standard company with one saved
// invoice of three lines and the entry window closed again.
void dossierAvecFacture(Poste& poste)
{
    ASSERT_NO_FATAL_FAILURE(dossierStandard(poste));
    ASSERT_NO_FATAL_FAILURE(saisitFacture(poste));
    ASSERT_NO_FATAL_FAILURE(enregistreFactureEtFerme(poste));
}

// Replaces a field's content for good. The explicit deletion makes an empty `texte` clear the
// field, where typing nothing over a selection would leave it, and the Tab makes the window
// validate the new value.
void remplaceChamp(Poste& poste, const QString& fenetre, const QString& controle, const QString& texte)
{
    ASSERT_TRUE(poste.clique(fenetre, controle));
    ASSERT_TRUE(poste.touches(QStringLiteral("{HOME}+{END}{DEL}")));
    ASSERT_TRUE(poste.tape(texte));
    ASSERT_TRUE(poste.touches(QStringLiteral("{TAB}")));
}

// `chemin` gives the captions from the menu down to the entry, joined by a bar, so a caption must
// not contain that sign itself.
void choisitMenuContextuel(Poste& poste, const QString& fenetre, const QString& controle, const QStringList& chemin)
{
    ASSERT_TRUE(poste.commande(QStringLiteral("cliquedroit %1 %2").arg(fenetre, controle))) << poste.etat().toStdString();
    ASSERT_TRUE(poste.commande(QStringLiteral("popup ") + chemin.join(QLatin1Char('|')))) << poste.etat().toStdString();
}

// The stand-in of the desktop's mail program: the message's arguments one per line in
// `dossier`/message.txt, its attachment copied to `dossier`/piece.pdf.
QString installeMessagerie(const QString& dossier)
{
    // The folder is created if needed. The script finds it again from its own path, so the program
    // and its two output files have to stay together there.
    QDir().mkpath(dossier);
    const QString programme = dossier + QStringLiteral("/xdg-email");
    QFile f(programme);
    if (!f.open(QIODevice::WriteOnly)) return {};
    // The message is written under a temporary name and renamed at the very end, after the
    // attachment has been copied. `messageRecu` waits for message.txt to exist, so when it appears
    // both files are complete.
    f.write("#!/bin/sh\n"
            "dossier=$(dirname \"$0\")\n"
            "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$dossier/message.tmp\"\n"
            "while [ $# -gt 0 ]; do\n"
            "  if [ \"$1\" = --attach ]; then cp \"$2\" \"$dossier/piece.pdf\"; fi\n"
            "  shift\n"
            "done\n"
            "mv \"$dossier/message.tmp\" \"$dossier/message.txt\"\n");
    f.close();
    // A file made by `QFile` is not executable, and the program could not be launched without this
    // right.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return programme;
}

// Waits for the message left by the script of `installeMessagerie`, `messagerie` being its folder,
// and returns its arguments. The script ends each one with a line break, so the list has an empty
// last element: two arguments give three. Without a message the list is empty.
QStringList messageRecu(Poste& poste, const QString& messagerie, const QString& fenetre)
{
    const QString message = messagerie + QStringLiteral("/message.txt");
    for (int i = 0; i < 300 && !QFileInfo::exists(message); ++i) {
        if (!poste.attends(fenetre)) break;
    }
    QFile f(message);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(u'\n');
}

// Saves the voucher and leaves the window open, unlike `enregistreFactureEtFerme`. It waits for
// the exact number of lines and not merely for some, which matters when earlier vouchers are
// already listed.
void enregistrePiece(Poste& poste, qsizetype lignes)
{
    ASSERT_TRUE(poste.touches(QStringLiteral("{F2}")));
    for (int i = 0; i < 50 && lignesBandeau(poste).size() != lignes && poste.attends(QStringLiteral("frmEcri")); ++i) { }
    ASSERT_EQ(lignesBandeau(poste).size(), lignes) << poste.etat().toStdString();
}

// Turns a displayed amount into a number: spaces go, including the non-breaking ones used between
// thousands, and the comma becomes a point. "1 200,00" becomes "1200.00", then 1200. A text that
// is not a number gives 0, so a label before the amount must be removed first.
double montantAffiche(const QString& texte)
{
    QString t;
    for (const QChar ch : texte)
        if (!ch.isSpace()) t += ch == u',' ? QChar(u'.') : ch;
    return t.toDouble();
}

// Each line of the answer describes one control in tab-separated parts: the name comes first, and
// the third is "1" when the control is shown. An unknown control or window gives false, the same
// as a hidden one.
bool montre(Poste& poste, const QString& fenetre, const QString& controle)
{
    QStringList lignes;
    if (!poste.commande(QStringLiteral("controles ") + fenetre, &lignes)) return false;
    for (const QString& l : lignes) {
        const QStringList champs = l.split(u'\t');
        if (champs.value(0) == controle) return champs.value(2) == QLatin1String("1");
    }
    return false;
}

namespace {

    // The field `controle` of `fenetre` once it is empty (the fiche goes on creating, blank).
    QString videApresEnregistrement(Poste& poste, const QString& fenetre, const QString& controle)
    {
        QString reste = poste.texte(fenetre, controle);
        // Same wait as in `enregistreCarteJournal`. What remains in the field is returned instead
        // of a yes or no, so the caller's comparison prints it.
        for (int i = 0; i < 50 && !reste.isEmpty() && poste.attends(fenetre); ++i)
            reste = poste.texte(fenetre, controle);
        return reste;
    }

} // namespace

// Closes from the top down: the card lies over the list, and the second Escape is sent once the
// card is known to be closed.
void fermeFicheEtListe(Poste& poste, const QString& fiche)
{
    ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste.attendsFermeture(fiche)) << poste.etat().toStdString();
    ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste.attendsFermeture(QStringLiteral("frmQORListe"))) << poste.etat().toStdString();
}

// "Créer" is clicked once for the whole list. After each saving the card stays open, blank and in
// creation, so the loop goes straight on to the next entry and the card and list are closed at the
// end.
void creePostesAnalytiques(Poste& poste, const QList<QPair<QString, QString>>& postes)
{
    const QString liste = QStringLiteral("frmQORListe");
    const QString fiche = QStringLiteral("FrmFicheAna");
    ASSERT_TRUE(poste.menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Extra-comptable"), QStringLiteral("Analytique"), QStringLiteral("Postes") }))
        << poste.etat().toStdString();
    ASSERT_TRUE(poste.attends(liste)) << poste.etat().toStdString();
    ASSERT_TRUE(poste.clique(liste, QStringLiteral("Bouton(2)"))); // "Créer"
    for (const auto& [code, nom] : postes) {
        ASSERT_TRUE(poste.attendsLegende(fiche, QStringLiteral("Poste analytique [Créer]"))) << poste.etat().toStdString();
        ASSERT_TRUE(poste.tape(code));
        ASSERT_TRUE(poste.touches(QStringLiteral("{TAB}")));
        ASSERT_TRUE(poste.tape(nom));
        ASSERT_TRUE(poste.touches(QStringLiteral("{F2}")));
        // Waiting for the empty code keeps the next one from being typed into a card that is still
        // being saved.
        EXPECT_EQ(videApresEnregistrement(poste, fiche, QStringLiteral("Saisie(0)")), QString()) << poste.etat().toStdString();
        EXPECT_FALSE(poste.boite().existe()) << poste.boite().texte.toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(fermeFicheEtListe(poste, fiche));
}

// Leaves the card open and unsaved, with the name typed, so that the caller can fill in more
// before F2, as `creeCompteAnalytique` does.
void ouvreCarteCompteEnCreation(Poste& poste, const QString& compte, const QString& nom)
{
    const QString liste = QStringLiteral("frmQORListe");
    const QString carte = QStringLiteral("FrmPlanCp");
    ASSERT_TRUE(poste.menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Init."), QStringLiteral("Plan Comptable"), QStringLiteral("Plan Comptable Dossier") }));
    ASSERT_TRUE(poste.attends(liste)) << poste.etat().toStdString();
    ASSERT_TRUE(poste.clique(liste, QStringLiteral("Bouton(2)"))); // "Créer"
    ASSERT_TRUE(poste.attendsLegende(carte, QStringLiteral("Plan comptable [Créer]")))
        << poste.etat().toStdString();
    ASSERT_TRUE(poste.tape(compte));
    ASSERT_TRUE(poste.touches(QStringLiteral("{TAB}")));
    // The name field may already hold a text after the account is validated, so it is selected and
    // typed over.
    ASSERT_TRUE(poste.touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste.tape(nom));
}

void creeCompteAnalytique(Poste& poste, const QString& compte, const QString& nom)
{
    const QString carte = QStringLiteral("FrmPlanCp");
    ASSERT_NO_FATAL_FAILURE(ouvreCarteCompteEnCreation(poste, compte, nom));
    // Alt+C brings up the page of the card that holds the box ticked next, which has to be visible
    // to be clicked.
    ASSERT_TRUE(poste.touches(QStringLiteral("%c"))); // "&Complément"
    ASSERT_TRUE(poste.clique(carte, QStringLiteral("Coche(32)"))); // "Analytique:"
    ASSERT_TRUE(poste.touches(QStringLiteral("{F2}")));
    EXPECT_EQ(videApresEnregistrement(poste, carte, QStringLiteral("Saisie(0)")), QString()) << poste.etat().toStdString();
    EXPECT_FALSE(poste.boite().existe()) << poste.boite().texte.toStdString();
    ASSERT_NO_FATAL_FAILURE(fermeFicheEtListe(poste, carte));
}

// Puts in `dossier` a script standing for the efax program. It adds its arguments to the file
// `arguments`, one per line, and fails with code 1 when one of them equals `occupe`, as for a busy
// number; otherwise it ends with 0. Returns whether the script was written and made executable.
bool installeEfax(const QString& dossier, const QString& arguments, const QByteArray& occupe)
{
    QDir().mkpath(dossier);
    QFile f(dossier + QStringLiteral("/efax"));
    if (!f.open(QIODevice::WriteOnly)) return false;
    // The arguments are appended, so several calls add up in the same file in the order made. The
    // path and `occupe` stand between single quotes in the script and must not contain one.
    f.write("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done >> '" + QFile::encodeName(arguments) + "'\n"
            "for a in \"$@\"; do [ \"$a\" = '" + occupe + "' ] && exit 1; done\nexit 0\n");
    f.close();
    return f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Prepares the fax settings that the program reads, under the Windows folder kept below `racine`.
// Any earlier QOR.ini.TXT is replaced whole, since opening a file for writing alone empties it. It
// has to be done before the program reads its settings.
bool nommeModem(const QString& racine, const QString& modem)
{
    // Creates an empty file to stand for the modem device; the temporary object closes it at once.
    QFile(modem).open(QIODevice::WriteOnly);
    const QString systeme = racine + QStringLiteral("/C/WINDOWS/SYSTEM32");
    QDir().mkpath(systeme);
    QFile qor(systeme + QStringLiteral("/QOR.ini.TXT"));
    if (!qor.open(QIODevice::WriteOnly)) return false;
    qor.write("[QORFAX]\r\nFAXMODE=0\r\nMODEM=" + QFile::encodeName(modem) + "\r\n");
    return true;
}

} // namespace parcours
