#pragma once
// The default options of new accounts by root, Prefopt.dat of the company folder, and what the
// window "Initialisation des Options" (FrmPcPrefOpt) decides.
//
// One line a root: the root and the option string, each between double quotes, separated by a
// comma, CR LF, in ascending order of the root. The account object (server::ClsCompte::InitPrefOpt)
// reads thirteen option characters, "1" set and "0" not, in this order:
//
//     FlCEch FlCLet FlCAna FlCCum FlCEnc FlSEch FlSLet FlSAna FlSGelD FlSGelC FlSQte FlRLet FlRPoint
//
// The window shows eleven of them (no freeze options). It writes the thirteen characters in the
// object's order, keeping the freeze options as read ("0" for a new root); a file written by an
// earlier version, eleven characters in the window's order, is read in that order, so existing
// files keep their meaning.

#include <QList>
#include <QString>
#include <array>

namespace accounts {

inline const QString FichierPrefopt = QStringLiteral("Prefopt.dat");
constexpr int NombreCoches = 11; // the window's check boxes
constexpr int NombreOptions = 13; // the characters of the file
constexpr int LignesPrefoptMax = 500;

// The check boxes of the window, in its order (Check(0) to Check(10)).
enum Coche {
    CocheCEch, CocheCLet, CocheCAna, CocheCCum, CocheCEnc, // "Options Générales", "Complément"
    CocheSEch, CocheSLet, CocheSAna, CocheSQte, // "Saisie des Ecritures"
    CocheRLet, CocheRPoint, // "Options Report à nouveau"
};

struct RacinePrefopt
{
    QString racine;
    QString options; // thirteen characters in the object's order
};

// The roots of the file (at most 500, empty roots skipped), options brought to the object's
// order; none for a missing or empty file. With no path, Prefopt.dat of the company folder.
QList<RacinePrefopt> LitPrefopt(const QString& chemin = QString());
// Replaces the file with the roots sorted in ascending order, empty roots left out.
void EcritPrefopt(QList<RacinePrefopt> racines, const QString& chemin = QString());

// An option string of the file as thirteen characters in the object's order.
QString OptionsObjet(const QString& lues);
// The eleven check boxes of an option string (a character other than "1" counts as not set).
std::array<bool, NombreCoches> CochesDe(const QString& options);
// The option string with the check boxes applied; the freeze options stay as they were.
QString OptionsAvecCoches(const QString& options, const std::array<bool, NombreCoches>& coches);

// Whether a check box is offered for a root: the analytic options for 6, 7, 40 and 41; the
// unreconciled entries for 5; VAT on encashment for 4456 and 4457 except 44567; the due dates
// for 40 and 41 and only with the financial module. The other boxes are always offered.
bool OptionPermise(int coche, const QString& racine, bool sansFinancier);

// The check of a root typed in the grid; an empty message when it passes. `autres` are the roots
// of the other lines; `versCoche` tells that the focus goes to a check box.
struct RefusRacine
{
    QString message;
    QString titre;
};
RefusRacine ControleRacinePrefopt(const QString& racine, const QStringList& autres, bool versCoche);

} // namespace accounts
