#pragma once
// The products of the range and the client applications linked to a company. The automation
// server identifies and locates its client with these: which product of the range is running,
// where a linked client application is installed (section "AppClientV5" of the company's
// Ste.ini), and its settings (program, database, type) cut out of "COMPATIBILITE.XML" of the
// resource package into one file per client application.

#include <QList>
#include <QString>

namespace shell {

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

// The column (0 code, 1 family, 2 brand, 3 range) of the first row whose code is exactly the code.
QString ColonneProduit(const QString& code, int colonne);
QString FamilleProduit(const QString& code);
QString MarqueProduit(const QString& code);
QString GammeProduit(const QString& code);

// Whether a program of that file name runs (compared in upper case, by the process service).
bool ProgrammeEnCours(const QString& fichier);
// The first product of the table whose program runs; "" when none.
QString ProduitClientActif();

// The aliases of the accounting product of each brand and range, as delivered; an alias is only
// ever pointed at the server when this table names it.
struct AliasProduit
{
    QString marque;
    QString gamme; // "HAUTE" or "BASSE"
    QString prefixe; // ProgID prefix
};
void DefinitAliasProduits(const QList<AliasProduit>& alias);
// Points the alias of the brand "company_name" in the package's range at the server's class.
void AligneClsidProduits();

// Client applications recorded in the open company's Ste.ini.
QString RepertoireAppClient(const QString& code, bool parent = false);
QString FichierOleVurezo(const QString& code, bool seulementPresent = true, bool cree = true);
QString ExeAppClient(const QString& code);
QString BaseAppClient(const QString& code);
bool EstTypeAppClient(const QString& code, const QString& type);
QString CheminBaseAppClient(const QString& code, bool parent = false, bool dossierSeul = false);
QString AppClientParType(const QString& type);
void ExtraitCompatibilite(const QString& code);
void ConvertitAppClient();
// Forgets the type kept by EstTypeAppClient (tests, a company change).
void OublieTypeAppClient();

} // namespace shell
