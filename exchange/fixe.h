#pragma once
// The fixed-width files other programs of the range leave in the company folder for the
// accounting: the entries files of the ASIW, BR and ECR layouts and the accounts files
// "PLANCW*.DAT". Lines are Windows-1252 text ended by CR LF; a position counts characters from 1.
//
// These readers work on one line's text and never fail: a field beyond the line's end reads
// empty. The file reader bounds what it takes from outside: a line at most its layout's length
// (ECR lines may carry their origin fields up to 1252 characters), a file at most 2 GB; a longer
// line is an error naming the file and the line.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace exchange {

enum class DispositionFixe { Aucune, ASIW, BR, ECR, Plan };

// The kind of a file by its name (case-blind): "PLANCW" an accounts file, "AS" ASIW, "BR" BR,
// "EC" ECR; Aucune for any other name.
DispositionFixe DispositionDuNom(const QString& nom);
// The journal of a whole entries file, from its name, trimmed and upper-cased: ASIW the 2
// characters before the last 6, BR the 4 before the dot, ECR the 4 before the last 4.
QString JournalDuNom(DispositionFixe disposition, const QString& nom);

// A line's length before CR LF (ASIW 351, BR 688, ECR 920, accounts 308), and the most a line
// may hold (ECR 1252 with its origin fields; the others their length).
int LongueurFixe(DispositionFixe disposition);
int LongueurMaxFixe(DispositionFixe disposition);
inline constexpr qint64 kTailleMaxFixe = 2LL * 1024 * 1024 * 1024;

struct EcheanceFixe
{
    QString date; // JJMMAA as written
    double montant = 0;
};
struct VentilationFixe
{
    QString poste;
    double montant = 0;
};

// One entries line as read.
struct LigneFixe
{
    QString reference, compte, date, libelle;
    double debit = 0, credit = 0;
    bool echeancesVides = true; // the due-date field is blank
    QList<EcheanceFixe> echeances; // every whole entry of the field, blank ones included
    bool ventilationVide = true; // the analytic field is blank
    QList<VentilationFixe> ventilations; // the entries whose post is not blank
    bool drapeauEcheance = false; // the due-date flag is "1"
    // ECR only.
    QString devise;
    double valeurDevise = 0;
    QString libPiece;
    bool nouvellePiece = false;
    double qte = 0;
    QString unite;
    QString logiciel, dossier, typePiece, identDGI, info;
};
LigneFixe LitLigneFixe(DispositionFixe disposition, const QString& ligne);

// One accounts line as read. Options: analytic, due dates, VAT on encashment, lettering,
// cumulation, each "O" for on.
struct CompteFixe
{
    QString compte, nom;
    double tva = 0;
    QString adresse, suite, codePostal, ville, identifiant, civilite, interlocuteur, telephone, fax, pays;
    bool options[5] = { false, false, false, false, false };
};
CompteFixe LitCompteFixe(const QString& ligne);

// A number of these files (ValNum: "," or "." as the decimal separator, blanks around).
double NombreFixe(const QString& texte);

// Reads a file line by line, each line without its end, within the bounds above.
class LecteurFixe
{
public:
    // False with the reason when the file cannot be opened or is over 2 GB. `dos`: the file holds
    // DOS characters (OEM 850), else Windows-1252.
    bool ouvre(const QString& chemin, int longueurMax, QString& raison, bool dos = false);
    // The next line in `ligne`; false at the end of the file, or on a line over the bound (then
    // erreur() says so, naming the file and the line).
    bool suivante(QString& ligne);
    const QString& erreur() const { return m_erreur; }
    int numero() const { return m_numero; }
    qint64 taille() const { return m_taille; }
    // The bytes read so far, line ends included.
    qint64 lus() const { return m_fichier.pos(); }

private:
    QFile m_fichier;
    QString m_chemin, m_erreur;
    QByteArray m_tampon;
    int m_max = 0, m_numero = 0;
    bool m_dos = false;
    qint64 m_taille = 0;
};

} // namespace exchange
