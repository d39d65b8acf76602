#pragma once
// What the entry window's commands decide, apart from the window: which command buttons are
// available where the focus stands, the information markers of a line, the band's display
// preferences of this workstation, the mouse wheel and scroll bar, and the voucher and line
// operations of the buttons (deleting a voucher checked against the other workstations' work,
// new line codes after an insertion). The filter criteria are the search's (entry/recherche.h).
//
//     for (const auto& [bouton, actif] : entry::DisponibiliteBoutons(contexte)) ...

#include "platform/vb/variant.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace dao {
class Recordset;
}

namespace entry {

// Items of the filter menu ("PopupEcriture"), by index.
namespace filtre {
    constexpr int Date = 1;
    constexpr int LibellePiece = 2;
    constexpr int Reference = 3;
    constexpr int Compte = 4;
    constexpr int Libelle = 5;
    constexpr int Montant = 6;
    constexpr int Desequilibree = 8;
    constexpr int Avancee = 9;
    constexpr int Supprimer = 11;
    constexpr int Quitter = 12;
} // namespace filtre

// The zone of the control that has the focus.
enum class ZoneFocus {
    Entete, // the journal or month field
    Bande, // the upper band
    Champs, // the voucher label, day or currency field
    Grille, // inside the entry grid
    Autre,
};
struct ContexteBoutons
{
    ZoneFocus zone = ZoneFocus::Autre;
    bool verrouille = false; // the window's locked display mode
    bool nouvelle = false; // the voucher in the grid is a new one
    bool modeleEnCours = false; // an automatic voucher is being filled
    bool lienFinancier = false; // the company is linked to the financial module
    bool encaissement = false; // the company declares VAT on encashments
};
// The buttons whose availability depends on the focus, each with whether it is available.
QList<QPair<int, bool>> DisponibiliteBoutons(const ContexteBoutons& c);

// An information marker of the "ANA" column: its box colour, the colour and the letter drawn.
struct Marqueur
{
    long couleur; // as RGB(r, g, b): r + 256 g + 65536 b
    long couleurLettre;
    QChar lettre;
};
std::optional<Marqueur> MarqueurInfo(QChar code);
// The smaller font of the marker letters for a band font size.
struct PoliceMarqueurs
{
    QString nom;
    double taille;
};
PoliceMarqueurs PoliceDesMarqueurs(double tailleBande);
// The horizontal extent of a marker box from `x`, with `largeurA` the width of "A" in the
// markers' font, in a cell from `haut` to `bas`: never narrower than the cell less 6 pixels.
struct BoiteMarqueur
{
    int gauche, haut, droite, bas;
};
BoiteMarqueur BoiteDeMarqueur(int x, int largeurA, int haut, int bas);

// A band line: the height of "A" in its font + 3, rounded, made even.
int HauteurLigneBande(double hauteurA);

// The band's display preferences of this workstation (Ste.ini, section "Poste : nn").
struct PoliceBande
{
    QString nom; // empty: the band keeps its own font
    double taille = 0;
    bool gras = false;
    bool italique = false;
};
// The band's text colour, black when missing or unreadable.
long CouleurBande();
void EcritCouleurBande(long couleur);
PoliceBande LitPoliceBande();
void EcritPoliceBande(const PoliceBande& police);

// The mouse wheel over the window: the band move of a rotation, -1 the previous voucher, -2 the
// next one, 0 none.
int DeplacementMolette(int rotation);
// The keystrokes the grid receives when its scroll bar moves to `valeur` from line `courante`
// of `derniere` filled lines ("" when it stays).
QString TouchesDefilement(int valeur, int courante, int derniere);

// The title of the voucher's note dialog.
QString TitreNote(long piece, bool numeroVisible);
// The account consultation of a line: what frmConsult is given (journal's E36: "O" every
// journal, "J" the whole journal).
struct Consultation
{
    QString compte;
    QString journal;
};
Consultation CibleConsultation(const QString& compte, const QString& journal, const QString& e36);

// Deletes a voucher as its button does: the right to delete (option 26), the voucher reserved
// under 26, the accounts and journal of its lines lettered or reconciled on no other
// workstation, then SupprimePiece with its own question. The reservation is released in every
// case. True when the voucher was deleted.
bool SupprimePieceSaisie(long piece, dao::Recordset* rsEntetes = nullptr, dao::Recordset* rsLignes = nullptr);

// Line codes after a line is inserted at `position` (0-based) of a voucher whose lines have
// `codes` in order (the new line not among them): the new line's code first, then the codes
// the following lines take in turn. Empty when the codes run out ("ZZZ").
QStringList CodesApresInsertion(const QStringList& codes, int position);
// A stored line of a voucher and the code it takes.
struct LigneRenumerotee
{
    long numero;
    QString ancien, nouveau;
};
// Gives stored lines (in the voucher's order) their new codes in one transaction, each move made
// when its new code is free (codes going up from the last down, codes going down from the first
// up), so that no two lines of the voucher share a code meanwhile. False, nothing changed, when a
// line could not be written or is gone.
bool RenumeroteLignes(const QList<LigneRenumerotee>& lignes);

} // namespace entry
