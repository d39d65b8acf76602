#pragma once
// How the consultation's grid presents its lines: the 26 columns it can show and its default
// layout, the colour of a line with whether its voucher may be opened, and whether a line still
// matches the criteria typed since the query ran.

#include "consult/requete.h"
#include "grid/colonne.h"
#include "platform/vb/variant.h"

#include <QChar>
#include <QString>
#include <functional>
#include <optional>

namespace consult {

// The grid's layout key is this followed by the workstation's number on two characters.
inline const QString PrefixeParametrage = QStringLiteral("CONSC");
inline constexpr int MaxLignesGrille = 32760;
// The columns shown at first, in the complement, and offered.
QString ListeColOrigine();
QString ListeComplOrigine();
QString ListeColNonGereOrigine();

// Fills a column for its identifier; false for an identifier the consultation does not know.
// `largeurCompl` measures a text in the window's font (n times the character) for the
// complement's width; `multiDevise` chooses the currency titles.
bool DescriptionColonne(grid::Colonne& c, const QString& identifiant, bool multiDevise,
    const std::function<int(int, QChar)>& largeurCompl = {});

// A line's colour (RGB as r + 256 g + 65536 b) and whether its voucher may be opened and reversed.
struct FormatLigne
{
    long couleur = 0;
    bool modifiable = false;
};
// `etat`: the voucher's state in EcrEnt, none when the voucher is not there.
FormatLigne FormatDeLigne(bool dansCriteres, const vb::Variant& date, const vb::Variant& debutN, std::optional<int> etat,
    bool droitModif);

// Whether a line of the grid still matches the criteria (account, journal, reference and
// lettering; dates and amounts are not tested).
bool LigneDansCriteres(const Criteres& c, const QString& compte, const QString& journal, const QString& reference,
    const QString& carLett);

// The window's caption: "Consultation", then " - " account and its name, " - " journal and its name.
QString TitreConsultation(const QString& compte, const QString& nomCompte, const QString& journal, const QString& nomJournal);

} // namespace consult

namespace consult {

// Where the totals panels go under the grid's DEBIT and CREDIT columns (twips), and the order
// text of their labels.
struct Panneau
{
    int gauche = 0, largeur = 0;
};
struct DispositionTotaux
{
    bool deplaces = false; // the debit and credit panels move under their columns
    Panneau debit, credit, solde;
    int largeurLibelle = 0; // the width of the rows' label panels
    QString ordre; // "Débit/Crédit/Solde", "Solde/Crédit/Débit"...
};
// `gaucheGrille`: the grid area's left in twips; the columns' left and width in pixels (width 0:
// not shown); `debitActuel`, `creditActuel`: where the panels stand; `largeurBas`: the width of
// the panel holding them; `largeurDevise`: the currency picture's.
DispositionTotaux DisposeTotaux(int gaucheGrille, int xDebit, int wDebit, int xCredit, int wCredit, Panneau debitActuel,
    Panneau creditActuel, int largeurBas, int largeurDevise);

} // namespace consult
