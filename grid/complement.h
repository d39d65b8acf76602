#pragma once
// The complement ("Complément"): the fields of the current line that the layout places in the
// complement rather than in the grid, shown one under the other in the window "FrmScrollParam"
// (grid/fenetres/frmscrollparam.h), edited there and given back to the line when the user
// validates. What the window shows and decides is here; the grid opens it for its current line
// (Scroll::ActiveComplement).

#include "core/servicesecran.h"
#include "grid/colonne.h"
#include "platform/vb/variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace grid {

class EvenementsScroll;

// One zone of the window: the title, the entry field and, for a column whose Style has bit 64,
// a description label beside the field.
struct ZoneComplement
{
    QString identifiant;
    QString titre; // the column's long title followed by " :"
    int typeChamp = 0;
    QString format;
    QString param;
    // The field's width in pixels; 0: the width of `echantillon` in the window's font plus
    // `supplement`.
    int largeur = 0;
    QString echantillon;
    int supplement = 0;
    bool saisissable = false;
    bool libelle = false;
    bool monetaire = false;
    vb::Variant valeur;
    // The column shown, and its description when the zone was last configured: a host may
    // change the column for one line (SetFormatCol), the zone is then configured again.
    ColonnePtr colonne;
    QString description;
};

// What configures a zone: the column's input type, format and style ("type//format//style//").
QString DescriptionZone(const Colonne& c);

class Complement : public core::LogiqueFenetre
{
public:
    QString nomFenetre() const override { return QStringLiteral("FrmScrollParam"); }

    // ------------------------------------------------ given by the grid
    EvenementsScroll* hote = nullptr; // the grid's host, called back from the zones
    QString nomScroll;
    QList<ColonnePtr> colonnes; // the grid's own columns: the window changes their placement
    QString champsCompl; // the complement list in force ("A//B//")
    long style = 0;
    bool saisie = false; // entry in force in the grid
    double cours = 0;
    bool tauxInverse = false;
    QString identifiantDemande; // the field to give the focus first, when enabled
    int ligne = 0; // the grid's current line
    // The description labels are asked for by the column's number rather than its identifier.
    bool libelleParNumero = false;
    // The current line's values, by identifier.
    QStringList identifiants;
    QList<vb::Variant> valeurs;

    // ------------------------------------------------ what the window shows
    QList<ZoneComplement> zones;
    int premiereZone = -1; // the zone that gets the focus first, -1 for none
    // Builds the zones of the complement list; false when none is left to show (the message
    // to show is then in `message`).
    bool construit();
    QString message;
    // Only "&Valider;F2" (Style 0x4000).
    bool valideSeul() const;
    // The add and take-out buttons: shown only while the user may personalise the grid.
    bool boutonsVisibles() const;
    bool ajoutPossible() const { return !candidats(false).isEmpty(); }
    // The key the host's GetLibelle receives for zone k.
    vb::Variant cleLibelle(int k) const;
    // Zone k configured again from its column when the column's description changed since;
    // false when nothing changed.
    bool reconfigure(int k);
    // The value of a field in the line's data (zone edits are written there).
    void retiens(const QString& identifiant, const vb::Variant& valeur);
    bool retraitPossible() const { return !candidats(true).isEmpty(); }

    // ------------------------------------------------ fields added or taken out
    // The columns offered: those not in the complement, or those in it.
    QList<ColonnePtr> candidats(bool dansComplement) const;
    // Adds (or takes out) the chosen candidates, rebuilds the complement list and the zones;
    // false when nothing was chosen.
    bool change(bool dansComplement, const QList<int>& choix);
    bool listeChangee = false;

    // ------------------------------------------------ while the window is shown
    // The grid reads and writes the complement's fields of its current line through the zones
    // (the window sets these while it is shown).
    std::function<vb::Variant(const QString&)> lisZone;
    std::function<bool(const QString&, const vb::Variant&)> ecritZone;
    // The field of the zone that has the focus ("" for none); giving the focus to the zone of a
    // field (false when no zone shows it); pressing "&Valider;F2".
    std::function<QString()> zoneCourante;
    std::function<bool(const QString&)> curColonne;
    std::function<void()> valide;

    // ------------------------------------------------ the result
    // Set by the window when the user validated and a value changed: the values by identifier.
    bool modifie = false;
    QList<std::pair<QString, vb::Variant>> donnees;
};

} // namespace grid
