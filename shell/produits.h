#pragma once
// The products of the range and the client applications linked to a company. The automation
// server identifies and locates its client with these: which product of the range is running,
// where a linked client application is installed (section "AppClientV5" of the company's
// Ste.ini), and its settings (program, database, type) cut out of "COMPATIBILITE.XML" of the
// resource package into one file per client application.

#include "session/produits.h"

#include <QList>
#include <QString>

namespace shell {

// The table of the products lives with the session, where the automation server reads it too.
using session::ColonneProduit;
using session::DefinitProduits;
using session::FamilleProduit;
using session::FichierProduits;
using session::GammeProduit;
using session::LitProduits;
using session::MarqueProduit;
using session::Produit;
using session::ProduitClientActif;
using session::ProgrammeEnCours;
using session::RemplitTableProduits;
using session::TableProduits;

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
