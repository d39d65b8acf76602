#pragma once
// The products of the range: for a product code (its program's name without ".EXE"), the family
// under which a company records it, its brand and its range; and which of them runs. The shell
// and the automation server identify their client with it.

#include <QByteArray>
#include <QList>
#include <QString>

namespace session {

struct Produit
{
    QString code; // the program's file name without ".EXE"
    QString famille; // the client code under which a company records it
    QString marque; // one of the brands "COMPANY_NAME" can hold
    QString gamme; // "HAUTE", "BASSE", "TOUTE" or ""
};

// The products of the range: delivery data, the file "PRODUITS.TXT" the installation puts into
// the program folder, one row a line "code;family;brand;range" ("#" starts a comment). This
// program's own row, from its identity, is added when the file does not name its code. Rows
// given here (tests) stand instead of the file.
void DefinitProduits(const QList<Produit>& produits);
inline const QString FichierProduits = QStringLiteral("PRODUITS.TXT");
// The rows of such a file, in order; a line without its four fields, or with a code or brand
// over 40 characters or a family over one, is left out, and so is what comes after 256 rows.
QList<Produit> LitProduits(const QByteArray& texte);
const QList<Produit>& TableProduits();
void RemplitTableProduits();
// Where the file is read while no program folder is known (the automation server before its
// client's Init: the folder of the server library, beside which its installation puts the file).
void DossierProduitsSansProgramme(const QString& dossier);

// The column (0 code, 1 family, 2 brand, 3 range) of the first row whose code is exactly the code.
QString ColonneProduit(const QString& code, int colonne);
QString FamilleProduit(const QString& code);
QString MarqueProduit(const QString& code);
QString GammeProduit(const QString& code);

// Whether a program of that file name runs (compared in upper case, by the process service).
bool ProgrammeEnCours(const QString& fichier);
// The first product of the table whose program runs; "" when none.
QString ProduitClientActif();

} // namespace session
