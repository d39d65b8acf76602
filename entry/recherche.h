#pragma once
// The voucher search of the entry window: what the search window "FrmSaisRech" asks by kind of
// search (captions, field formats, first values), the results it gives back, and the filter
// criterion and go-to statement the entry window builds from them. Every typed value reaches SQL
// through the quoting helpers, so that a quote or a "*" typed by the user stays a character.

#include "core/servicesecran.h"
#include "platform/vb/variant.h"

#include <QString>

#include <array>

namespace entry {

namespace recherche {
    // The kinds of search (TypeRech); -1 and -2 are the go-to menu's, 1 to 6 the filter menu's.
    constexpr int AllerReference = -2;
    constexpr int AllerPiece = -1;
    constexpr int Dates = 1;
    constexpr int LibellePiece = 2;
    constexpr int Reference = 3;
    constexpr int Compte = 4;
    constexpr int LibelleEcriture = 5;
    constexpr int Montant = 6;
    // The filter menu's item without a window: the unbalanced vouchers.
    constexpr int Desequilibrees = 8;

    // The input kinds of the fields (StdSais TypeChamp).
    constexpr int ChampTexte = 0;
    constexpr int ChampNombre = 1;
    constexpr int ChampDate = 2;
    constexpr int ChampCompte = 4;
} // namespace recherche

// One value field of the search window as a kind of search sets it up.
struct ChampRecherche
{
    QString libelle; // Texte(i)
    QString format;
    int type = recherche::ChampTexte;
    int largeurPixels = 90;
    QString valeur; // the first value ("" most often)
};

// The search window of one kind: caption, first field, second field when any, direction field.
struct ModeleRecherche
{
    QString legende;
    ChampRecherche premier;
    bool second = false;
    ChampRecherche deuxieme;
    bool sens = false; // the direction field "&Débit;&Crédit;&Les deux" (amounts)
    QString statut; // the status text of a focused field ("F4 : Calendrier"...)
};
ModeleRecherche ModeleSaisRech(int typeRech);

// The window's choices of direction, and the width of that field.
inline const QString ChoixSens = QStringLiteral("&Débit;&Crédit;&Les deux");
constexpr int LargeurSens = 80;

// The search as the entry window asks it: the kind given, the three results back once the
// window has closed. Result 0 empty means no search (left with "&Quitter;Ech" or nothing typed).
class DemandeRecherche : public core::LogiqueFenetre
{
public:
    QString nomFenetre() const override { return QStringLiteral("FrmSaisRech"); }

    int TypeRech = recherche::Dates;
    std::array<vb::Variant, 3> Result { QString(), QString(), vb::Variant() };
    bool vide() const;

    // What "&Valider;F2" gives from the fields' texts: for amounts, amount − tolerance (not
    // below 0), amount + tolerance and the direction; for labels the text and ""; else the two
    // fields as typed.
    void Valide(const QString& saisie0, const QString& saisie1, const QString& saisie2);
    // What "&Quitter;Ech" gives: results 0 and 1 empty.
    void Abandonne();
};

// Two dates typed in the wrong order are exchanged (read with the two-digit-year rule); a
// value that is not a date leaves both as they are. True when they were exchanged.
bool OrdonneDates(QString& debut, QString& fin);

// Opens the search window over the active window and waits until it is closed.
DemandeRecherche Recherche(int typeRech);

// The criterion the filter menu adds to the band's statement for its item (1 to 6 and 8), from
// the results of the search: "" when result 0 is empty (no search). Raises error 13 for a date
// of item 1 that cannot be read.
QString CritereRecherche(int item, const DemandeRecherche& recherche);

// The go-to by reference: the first voucher of the journal holding a line with that reference.
QString RequeteAllerReference(const QString& journal, const QString& reference);

} // namespace entry
