#pragma once
// The gestures the journeys share: a user's ways through the first windows (naming the computer,
// creating the company, a journal, an invoice) and out of the program. A journey of its own
// topic goes in a file of its own beside test_parcours.cpp, and takes its gestures from here.

#include "tests/parcours/parcours.h"
#include "tests/support/serveurimpression.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace parcours {

// The database of the company the journeys create (the first of the data folder), and the
// windows several journeys wait for, by name.
inline const QString kBase = QStringLiteral("SOC01/Vurezo.mdb");
inline const QString kListe = QStringLiteral("frmQORListe");
inline const QString kVisu = QStringLiteral("frmVisu");
inline const QString kEcri = QStringLiteral("frmEcri");
inline const QString kRensGen = QStringLiteral("FrmRensGen");
inline const QString kParametres = QStringLiteral("frmParamTVA");
inline const QString kProgression = QStringLiteral("progrEcx");
inline const QString kExportEcx = QStringLiteral("frmExportXML");

// The box on the screen, its title checked, answered by a click on the button of that caption
// (the box ignores the keys typed in its first moments, as typed ahead by mistake).
Boite repond(Poste& poste, const QString& titre, const QString& bouton);
// The box on the screen, its title checked, answered by that key ("{ENTER}", "{ESC}", "%o"),
// which closes it.
Boite fermeParTouche(Poste& poste, const QString& titre, const QString& touche);

// First start on a new computer: the computer gets its name, then the company list shows.
void identifie(Poste& poste, const QString& nom);

// After a change of the fiscal dates in "Renseignements généraux": the totals are rebuilt in
// "Réorganisation des données et cumuls", which shows its result until the user closes it.
void fermeReorganisationDesCumuls(Poste& poste);

// From the company list: a new company named "Boulangerie Martin" from the standard data,
// opened in the main window; it keeps the standard journals (AC, VT, BQ, CA, OD, AN).
void creeDossier(Poste& poste);
// The same for a company of that name, which the program numbers `code` ("SOC02").
void creeDossier(Poste& poste, const QString& nom, const QString& code);

// The entry grid's cursor: its column's identifier, then its line.
QStringList curseur(Poste& poste);

// The band of the journal's vouchers: its rows' account, label, debit and credit.
QStringList lignesBandeau(Poste& poste);

// The entry window from the menu, on a sales journal named "Ventes" and the month it proposes:
// the cursor in the first cell of a new voucher.
void ouvreJournal(Poste& poste, const QString& journal);

// Enter carries the cursor along the line to that column, where the value is typed.
void cellule(Poste& poste, const QString& colonne, const QString& valeur);

// A journal created from its card in the journals' list: code, name and the type's first
// letter; saved, the card goes on creating (the next journal, blank) and both windows close.
void creeJournal(Poste& poste, const QString& code, const QString& nom, const QString& type, const QString& libelleType);

// A sales invoice of 1,200 in VT, entered line by line, balanced and ready for F2.
void saisitFacture(Poste& poste);

// Closing from the menu: the reminder of the backup, then the end.
void quitte(Poste& poste);

// A start that reopens the company without a word, then the close.
void rouvreSansUnMot(Poste& poste);

// The invoice typed by saisitFacture saved by F2 (its three lines in the journal's band), then
// the entry window closed.
void enregistreFactureEtFerme(Poste& poste);

// The entry window from the menu on a journal of that name (its label shown once the code is
// typed), Tab past the month it proposes: the cursor in the first cell of a new voucher.
void ouvreJournalNomme(Poste& poste, const QString& journal, const QString& nom);
// The entry window on that journal and month ("mm/yy" typed over the month proposed), the
// cursor in the grid; the month field shows it.
void ouvreJournalAuMois(Poste& poste, const QString& journal, const QString& mois);

// A journal's card from the journals' list: code, name and the type's first letter typed, the
// card left open for the other fields.
void ouvreCarteJournal(Poste& poste, const QString& code, const QString& nom, const QString& type, const QString& libelleType);
// F2 on the journal's card: saved, the card goes on creating (blank) and both windows close.
void enregistreCarteJournal(Poste& poste);

// The cursor of a grid of the rows' kind: its column's identifier, then its line.
QStringList curseurGrille(Poste& poste, const QString& fenetre, const QString& controle);

// The control that has the focus, "<window>\t<control>" (empty when the program does not answer).
QString focus(Poste& poste);
// The title of the menu of the bar dropped open; "" when none is.
QString menuOuvert(Poste& poste);
// Tab until that control of that window has the focus, at most `tabulations` times.
void tabulationJusquA(Poste& poste, const QString& fenetre, const QString& controle, int tabulations);

// In a criteria window of the editions: the screen chosen as the output, by its letter.
void choisitEcran(Poste& poste, const QString& fenetre);
// F2 in the criteria window: the edition in the preview, without a box.
void valideVersApercu(Poste& poste);
// Escape closes the preview, back to the criteria window, which Escape closes in its turn.
void fermeApercuEtCriteres(Poste& poste, const QString& fenetre);

// Dupont's invoice entered in VT (saisitFacture), saved by F2: the band shows its three lines;
// then the entry window is left.
void enregistreFacture(Poste& poste);

// A new company's edition designer from the utilities menu, the journals chosen: their two
// standard sets are listed.
void ouvreConcepteurSurLesJournaux(Poste& poste);

// The three lines of Dupont's invoice of 1,200 (411000000 debit, 706000000 and 445710000 credit),
// typed from the voucher's line the cursor is on, balanced and ready for F2.
void tapeLignesFacture(Poste& poste);
// The same three lines with those amounts (with tax, without, the VAT), not checked balanced.
void tapeLignesFacture(Poste& poste, const QString& ttc, const QString& ht, const QString& tva);

// A line of a voucher as it is typed: its account, its label ("" leaves the one proposed), the
// column of its amount ("DEBIT" or "CREDIT") and the amount.
struct LignePiece
{
    QString compte, libelle, colonne, montant;
};
// Those lines typed from the voucher's line the cursor is on, Enter to the next line after each.
void tapeLignes(Poste& poste, const QList<LignePiece>& lignes);

// The text of a PDF file as pdftotext lays it out; empty while the file is not whole.
QString texteDuPdf(const QString& fichier);
// The number of pages of a PDF as pdfinfo reads it; -1 when it cannot read the file.
int pagesDuPdf(const QString& pdf);

// From the preview: the export's "Fichier PDF" through the real Save-as box, under that path; the
// preview closes and the criteria window `fenetre` comes back. The file's text once it holds
// `attendu` (the file is written while the program goes on), else what it last held.
QString exporteApercuEnPdf(Poste& poste, const QString& fenetre, const QString& pdf, const QString& attendu);

// Enter carries the entry grid's cursor along the line to the column, where the value is typed as
// the cell stands (a proposed amount is selected on arrival). The text the cell showed on arrival.
QString tapeDans(Poste& poste, const QString& colonne, const QString& valeur);
// Enter to the entry grid's next line, its first cell.
void ligneSuivante(Poste& poste);

// Dupont's invoice typed by the keyboard alone in the sales journal "VT": the journal typed,
// Tab keeps the proposed month and lands in the new voucher's first cell; the amounts the cells
// propose (the voucher's balance "1 200,00", the VAT "196,00") are typed over as they stand, no
// Home or Shift+End, no click on a cell. Balanced, ready for F2.
void saisitFactureAuClavier(Poste& poste);

// The purchase of the supplier Moulin in AC by the keyboard alone (300: 250 of charge, 50 of VAT),
// the month proposed: the supplier's credit first, then the charge, whose line stops in the debit
// where the balance is proposed; the VAT account typed as a newcomer remembers it, 445660000, which
// the standard chart lacks: the chart opens on the spot, 445661000 is sought and chosen there.
// Balanced, ready for F2.
void saisitAchatAuClavier(Poste& poste);

// The first month of the calendar quarter of a month "MM/YY".
QString debutTrimestre(const QString& mois);

// "Sauvegarde" from the utilities: F2 backs the company up by the method the window proposes (on a
// new installation, into "Sauvegardes Vurezo" of the documents); the end's box closed by Enter.
void sauvegardeParLaMethodeProposee(Poste& poste);
// "Restauration" from the utilities: F2 restores the latest backup of the method proposed, once
// Alt+O says yes; the end's box closed by Enter.
void restaureLaDerniereSauvegarde(Poste& poste);

// The export window from the utilities, for the month ("mm/yy" in both month fields), of that type
// ("X" or "R"); to the target typed, or with no target by the keys alone, the file the window
// proposes being `attendue`. F2, the progress window seen to its end and closed, then the window.
void exporteMois(Poste& poste, const QString& mois, const QString& type, const QString& cible,
    const QString& attendue = {});

// "Intégration de régularisations" from the closing menu's "Expert comptable": F2 to the file
// page, the file's path typed, Tab, then F2 runs the check and the import.
void lanceIntegration(Poste& poste, const QString& fichier);

// The printers' window from the utilities ("Paramétrages Imprimantes"), its list's first printer
// selected.
void ouvreImprimantesSurLaPremiere(Poste& poste);

// The one printer of a computer in the journeys that print on paper: "Bureau" ("Imprimante du
// bureau"), the queue the journey's print server starts with, before the program.
QList<vztest::FileImpression> imprimanteBureau();

// Dupont's invoice saved (dossierAvecFacture) on a computer whose printer is "Bureau"
// (imprimanteBureau): the printers' window open, "Bureau" listed and selected.
void dossierAvecFactureEtImprimanteBureau(Poste& poste);

// "Choisir" in the printers' window: the printer selected becomes the computer's, the window closes.
void choisitImprimante(Poste& poste);

// A first start on a new data folder, by keys: the computer named "POSTE1", the company
// "Boulangerie Martin" created from the standard data, whose journals include the sales journal
// "VT". For a journey about the naming or the creation itself.
void dossierAvecJournalVentes(Poste& poste);

// The same company, open in the main window. The journey's first start begins from that company
// prepared once by the same keys (Parcours), and shows it reopened without a word; on another
// start, the keys are typed here (dossierAvecJournalVentes).
void dossierStandard(Poste& poste);

// A first start on a new data folder (dossierStandard), Dupont's invoice saved in its sales
// journal (the entry window left).
void dossierAvecFacture(Poste& poste);

// F2 saves the voucher in the entry window; the band then shows that many lines of the journal.
void enregistrePiece(Poste& poste, qsizetype lignes);
// An amount as the windows show it ("1 700,00", any blank as the thousands' separator).
double montantAffiche(const QString& texte);

// A field's whole text replaced by the keys typed after a click on it, then Tab leaves it.
void remplaceChamp(Poste& poste, const QString& fenetre, const QString& controle, const QString& texte);

// Whether that control of the window is shown.
bool montre(Poste& poste, const QString& fenetre, const QString& controle);

// An item of a control's pop-up menu: a right click on the control, then a click on the item by
// its path of captions without "&" ("Edition Dynamique").
void choisitMenuContextuel(Poste& poste, const QString& fenetre, const QString& controle, const QStringList& chemin);

// The stand-in of the desktop's mail program (xdg-email) in `dossier`: the message's arguments one
// per line in message.txt, its attachment copied to piece.pdf. Its path, "" on a failure.
QString installeMessagerie(const QString& dossier);

// The arguments the stand-in mail program was handed (one a line), waited for while `fenetre` is on
// the screen; empty when no message came.
QStringList messageRecu(Poste& poste, const QString& messagerie, const QString& fenetre);

// Escape closes the fiche, then the list ("frmQORListe") it came from.
void fermeFicheEtListe(Poste& poste, const QString& fiche);

// Analytic posts (code, name) typed in their fiche in creation from "Extra-comptable" >
// "Analytique" > "Postes", F2 after each; the fiche and the list closed.
void creePostesAnalytiques(Poste& poste, const QList<QPair<QString, QString>>& postes);

// From the chart's list, "Créer": the account card in creation, the account and its name typed
// (the focus left in the name).
void ouvreCarteCompteEnCreation(Poste& poste, const QString& compte, const QString& nom);

// An account created from the chart's list, "Analytique:" ticked on its "Complément" page.
void creeCompteAnalytique(Poste& poste, const QString& compte, const QString& nom);

// An efax in `dossier` that adds its arguments, one a line, to `arguments` and answers success,
// or "busy" (its status 1) when it is to call the number `occupe`.
bool installeEfax(const QString& dossier, const QString& arguments, const QByteArray& occupe = "-");

// The modem of the workstation whose own disks are `racine`: a device (here a plain file) its
// administrator names in QOR.ini, which the program reads and has no window for.
bool nommeModem(const QString& racine, const QString& modem);

} // namespace parcours
