#pragma once
// The columns of the voucher entry grid: which identifiers exist, how each one is described to
// the grid (slot, titles, width, input type and format, style, where it shows), the default
// layouts, and the refresh that makes the columns follow the entry options and the header.
//
// The entry window answers the grid's DescriptionColonne with DescriptionColonne below, giving
// it what the column depends on (ContexteColonnes); after it read the options or changed the
// header, it refreshes the columns concerned with RafraichitColonnes.

#include "entry/options.h"
#include "grid/scroll.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace dao {
class Recordset;
} // namespace dao

namespace grid {
class Colonne;
class Scroll;
} // namespace grid

namespace entry {

// The column identifiers; the slot of each is its line-data index.
namespace colonne {
    inline const QString Compte = QStringLiteral("COMPTE"); // 1
    inline const QString Ref = QStringLiteral("REF");
    inline const QString DesCompte = QStringLiteral("DESCOMPTE");
    inline const QString Date = QStringLiteral("DATE");
    inline const QString Devise = QStringLiteral("DEVISE");
    inline const QString LibManu = QStringLiteral("LIBMANU");
    inline const QString Debit = QStringLiteral("DEBIT");
    inline const QString Credit = QStringLiteral("CREDIT");
    inline const QString DevDeb = QStringLiteral("DEVDEB");
    inline const QString DevCre = QStringLiteral("DEVCRE");
    inline const QString Qte = QStringLiteral("QTE");
    inline const QString Uni = QStringLiteral("UNI");
    inline const QString TxTva = QStringLiteral("TXTVA");
    inline const QString Lett = QStringLiteral("LETT");
    inline const QString Rapp = QStringLiteral("RAPP");
    inline const QString Ana = QStringLiteral("ANA");
    inline const QString Ligne = QStringLiteral("LIGNE");
    inline const QString Numero = QStringLiteral("NUMERO");
    inline const QString Com = QStringLiteral("COM");
    inline const QString DateCreation = QStringLiteral("DATECREATION");
    inline const QString DateModif = QStringLiteral("DATEMODIF");
    inline const QString TypeLett = QStringLiteral("TYPELETT");
    inline const QString TypeRapp = QStringLiteral("TYPERAPP");
    inline const QString DateRapp = QStringLiteral("DATERAPP");
    inline const QString DateLett = QStringLiteral("DATELETT"); // 25
    // Extra field n (from 0): "RUBSUP0", "RUBSUP1"...; its slot is 26 + n.
    QString RubSup(int n);
    constexpr int PremierSlotRubSup = 26;
    // DEBIT, CREDIT, DEVDEB or DEVCRE.
    bool estMontant(const QString& identifiant);
} // namespace colonne

// Column styles of the entry grid.
namespace style {
    constexpr int Saisie = 2; // the cursor stops and the cell may be typed
    constexpr int Affichage = 4; // shown, the cursor passes over it
    constexpr int AvecLibelle = 64; // with Saisie: the complement zone shows a label beside it
    constexpr int DessinHote = 256; // with Affichage: the window draws the cell
} // namespace style

// A field of the window's header as the grid copies it into the DATE and DEVISE columns.
struct ChampEntete
{
    QString libelle; // the caption of its label, "Date:" or "Devise:"
    int type = 0;
    QString format;
    QString param;
    int largeur = 0; // pixels
};

// A user-defined field of the company's line table, as the window's lines recordset has it.
struct RubriqueSupplementaire
{
    QString nomClair; // its title (property NomClair)
    QString formatSaisie; // property FormatSaisie
    int type = 10; // dao field type (dbDouble, dbDate, dbText...)
    int taille = 0;
};

// The extra fields of the lines recordset, in field order (as many as a line record holds).
QList<RubriqueSupplementaire> RubriquesLignes(const dao::Recordset& lignes);
// The input type of an extra field's column: 1 number, 2 date, 3 choice (one character), 0 text.
int TypeSaisieRubrique(const RubriqueSupplementaire& r);
// The number of the extra field a column identifier ("RUBSUP" and n) names; -1 for any other.
int NumeroRubrique(const QString& identifiant);

// What the description of the columns depends on.
struct ContexteColonnes
{
    OptionsSaisie options;
    QChar numerotation; // the journal's numbering mode: "A", "S" or "M"
    ChampEntete date; // the header's date (or day) field
    ChampEntete devise; // the header's currency field
    QString deviseEntete; // the currency the header holds
    bool pieceSeule = false; // the window shows one voucher opened from another window
    QList<RubriqueSupplementaire> rubriques;
    // Width in pixels, in the window's font, of n letters "A" or n digits "0"; unset: 7 and 6
    // pixels a character.
    std::function<int(int n, QChar caractere)> largeurTexte;

    // Written by the description: the extra-field columns that record who created and who last
    // modified the line ("" when none).
    QString colonneCreateur;
    QString colonneModificateur;
};

// Describes the column of that identifier: every property, or with `rafraichit` only those that
// depend on the options and the header. False for an identifier that is not a column (an extra
// field the company does not have included).
bool DescriptionColonne(grid::Colonne& c, const QString& identifiant, ContexteColonnes& ctx, bool rafraichit = false);

// The columns refreshed after the options were read, in this order.
QStringList ColonnesRafraichies();
// Refreshes the grid's columns of these identifiers (those the grid does not have are passed over).
void RafraichitColonnes(grid::Scroll& grille, ContexteColonnes& ctx, const QStringList& identifiants = ColonnesRafraichies());

// The company's amount formats: input format of amounts, of amounts that may be negative, and the
// display format.
QString FormatMontants();
QString FormatMontantsSignes();
QString FormatAffMontants();
// The display format of the grid's amount cells: the company's, with a zero shown blank (a mask
// that already says how a zero shows is kept).
QString FormatAffCellulesMontants();
// The input format of the amount columns under these options.
QString FormatMontantSaisie(const OptionsSaisie& options);

// The grid's default layouts: shown in the grid (identifier "@" width "//"), in the complement
// zone, and described but shown only when the user adds them.
QString ListeColOrigine();
QString ListeComplOrigine();
QString ListeColNonGereOrigine(int nbRubriques);

// The grid's style: the cell and line call-backs, data in memory, the complement zone and the
// column-geometry call-back.
constexpr long StyleGrilleEcritures = grid::style::CelluleLostFocus | grid::style::CelluleGotFocus
    | grid::style::Memoire | grid::style::LigneGotFocus | grid::style::LigneLostFocus
    | grid::style::RetourEntete | grid::style::PopupColonnes | grid::style::Complement
    | grid::style::ComplementValider | grid::style::ForcerSortie | grid::style::ModificationColonnage;
constexpr long CouleurInverseEcritures = 65535; // yellow
// The largest number of lines: "MAXLIGNE" of section "ECRITURE" when it lies from 1000 to 32000.
int MaxLigneEcritures(const QString& valeurIni);

// Where the totals strip under the grid puts its panels once the columns moved (pixels or twips,
// as given): the debit and credit totals under their columns, the balance right of the further
// one when the strip is wide enough, else left of the debit total.
struct PlacementTotaux
{
    int gaucheDebit = 0, largeurDebit = 0;
    int gaucheCredit = 0, largeurCredit = 0;
    int gaucheSolde = 0;
    // The panel the caption reaches to: 1 the debit total, 3 the balance.
    int panneauReference = 1;
};
PlacementTotaux PlaceTotaux(int gaucheDebit, int largeurDebit, int gaucheCredit, int largeurCredit,
    int largeurBande, int largeurSolde);

// The label the complement zone shows beside a field: the account's name for COMPTE, else "".
QString GetLibelle(const QString& identifiant, const vb::Variant& valeur);

} // namespace entry
