#pragma once
// What the three grids of the account card decide, apart from the grids themselves: the several
// bank details of a third party (table PlanRib, one line principal), the VAT roots of an account
// (table PlanTva) and the running total of its analytic split.
//
//     QList<LigneRib> lignes = ChargeRib(QStringLiteral("411000"));
//     lignes[1].principal = true;
//     if (!EnregistreRib(compte, lignes)) ...      // refused: the stored rows are as they were
//     if (RacineEnConflit(racines, QStringLiteral("445"), 2)) ...  // "Ce code est déjà présent..."

#include <QList>
#include <QString>
#include <QStringList>

namespace server {
class ClsCompte;
}

namespace accounts {

// One bank-details line of an account.
struct LigneRib
{
    QString domi, banque, guichet, compte, cle;
    bool principal = false; // the "Select" mark: "O"
    bool operator==(const LigneRib&) const = default;
};

// The account's bank details as stored, in the table's order.
QList<LigneRib> ChargeRib(const QString& compte);

// Rewrites the bank details of the account of `objet` from the grid's lines: only the lines with
// a domiciliation and a bank code are kept; the principal one is the first marked, else the first
// kept line. Every kept line's key is checked first (silently); a wrong key is refused with
// "Veuillez resaisir les éléments du R.I.B,@ la clef n'est pas correcte !" ("Mise à jour"), or,
// under P19 "O", after the question "Un des éléments d'un R.I.B. n'est pas correct..." ("RIB")
// asked once, kept on "Oui". A refusal writes nothing: the stored rows stay whole. Otherwise the
// rows are replaced in one transaction and the record's single bank details take the principal
// line. Under P20 "N" nothing is written. True when written (or nothing to write).
bool EnregistreRib(server::ClsCompte& objet, const QList<LigneRib>& lignes);

// The lines the bank-details grid starts with for the account of `objet`: its stored rows, else
// the single bank details kept before the several ones as the first, principal line (`reprises`
// then true: they are written with the account).
QList<LigneRib> LignesRibCompte(const server::ClsCompte& objet, bool* reprises = nullptr);
// True when a line has neither domiciliation, bank, branch, account nor key: it loses its mark.
bool LigneRibVide(const LigneRib& ligne);
// A bank-details line left: when a bank value was typed since (`cleAVerifier`) and the key is
// not empty, the key of the normalised values is checked with its messages, a wrong key accepted
// under P19 "O". False keeps the user on the line.
bool QuitteLigneRib(const LigneRib& ligne, bool cleAVerifier);
// The lines (0-based) that lose their principal mark when line `ligne` is marked: one principal.
QList<int> LignesADemarquer(const QList<LigneRib>& lignes, int ligne);

// The line of `lignes` (0-based) that is principal: the first marked, else 0; -1 for no line.
int LignePrincipale(const QList<LigneRib>& lignes);

// One VAT root line.
struct RacineTva
{
    QString racine, libelle;
};
// The account's VAT roots as stored, each with its standard-chart label.
QList<RacineTva> ChargeRacinesTva(const QString& compte);
// Replaces the account's VAT roots by the non-blank ones given.
void EnregistreRacinesTva(const QString& compte, const QStringList& racines);
// True when another line than `ligne` (0-based) has a non-blank root equal to `texte`, beginning
// with it, or that it begins with.
bool RacineEnConflit(const QStringList& racines, const QString& texte, int ligne);
// The refusal of the characters of a root ("" when it is a valid root): the first two must be
// digits, the others digits or letters (either case).
QString ControleCaracteresRacine(const QString& racine);

// A VAT root cell left with `racine` on line `ligne` (0-based) among `racines`: empty, the
// label is emptied; covering another line, "!#Ce code est déjà présent dans la liste !"
// ("Attention") is shown and the cell takes its former value back and keeps the cursor; wrong
// characters, their refusal is shown ("Erreur saisie") and the former value comes back; a valid
// root takes its standard-chart label.
struct RacineQuittee
{
    enum Resultat { Vide, EnConflit, Refusee, Acceptee } resultat = Vide;
    QString libelle;
};
RacineQuittee QuitteRacine(const QStringList& racines, const QString& racine, int ligne);

// The analytic split: what a new percentage cell proposes (the rest of 100 %, 0 when reached)
// and what Ctrl+M sets on a line of percentage `ligne` (the rest of 100 % with it).
double PourcentageManquant(double total);
double PourcentageComplement(double total, double ligne);

} // namespace accounts
