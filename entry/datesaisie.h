#pragma once
// The voucher's day or date field of the entry window: what the field looks like in month mode
// ("Jour:") and in date mode ("Date:"), and what a change of the day or date does. A new date is
// checked (open period, the voucher's currency at that date, the order of the sales journal's
// invoice references, the financial module for every line); accepted on a stored voucher, the
// header is written again, which moves the stored lines to the new date and converts their
// amounts, and the grid's lines follow. The window reaches its grid through HoteDateJour.
//
//     QString valeur = Saisie(11).Text();
//     if (!entry::DateJourValide(m_saisie, valeur, hote, m_totaux)) ... refused, nothing changed

#include "entry/lignes.h"
#include "entry/saisie.h"
#include "platform/vb/variant.h"

#include <QString>
#include <memory>

namespace entry {

// How the day or date field is set up: its label, field type (1 number, 2 date), width in
// pixels and input format.
struct ChampJour
{
    QString libelle;
    int type = 2;
    int largeur = 70;
    QString format;
    bool operator==(const ChampJour&) const = default;
};

// The field for a month ("mm/yy", a day field) or none (a date field); `remise`: the narrower
// width the field takes when a refused input resets it.
ChampJour DescriptionChampDate(const QString& mois, bool remise = false);

// What the day or date change needs of the window.
class HoteDateJour
{
public:
    virtual ~HoteDateJour() = default;
    // A forced exit is pending: the change is taken without a check.
    virtual bool sortieForcee() const { return false; }
    // The filled lines of the grid (CurMaxLigne) and the cells of one of them.
    virtual int nombreLignes() const { return 0; }
    virtual std::unique_ptr<CellulesLigne> ligne(int numero) = 0;
    // The separate financial module's word on a line (not linked: true).
    virtual bool ControleFinancier(int ligne, const QString& quoi, const QString& compte, double debit, double credit);
    // The order of references at the new date (the window knows the current line).
    virtual bool ControleAnteriorite(const vb::Variant& date);
    // The field was reset to `champ` holding `valeur`: the DATE column follows.
    virtual void ChampDateRemis(const ChampJour& champ, const QString& valeur);
    // The grid's screen updating off and on again (with a redraw).
    virtual void MajEcran(bool active);
    virtual void AfficheTotaux() { }
    // The stored header is about to be written with the new date (`nouvelle`): the last moment
    // its former state can still be read, for the legal trail.
    virtual void AvantEcritureEntete(const EntetePiece& nouvelle);
    // The voucher moved from `ancienne` to the header's new date: the trail copies and the band
    // follow.
    virtual void DateDeplacee(const vb::Variant& ancienne);
};

// The day or date typed in the field (`valeur`, which the routine may rewrite) as the voucher's
// new date: true when accepted. A refusal has been told and leaves the header and lines as they
// were. `totaux`, the grid's running totals, follow the converted amounts.
bool DateJourValide(SaisieEcritures& saisie, QString& valeur, HoteDateJour& hote, TotauxLignes& totaux);

// The date a day or date typed gives (steps before any check): `remise` when the field must be
// reset (its value rewritten into `valeur`).
vb::Variant DateTapee(const EtatSaisie& e, QString& valeur, bool& remise);

// "" when `date` lies in the journal's open period, else the refusal (title TitreDate).
QString RefusPlageDate(const EtatSaisie& e, const vb::Variant& date);

// The order of invoice references in a sales journal under option E31: a line of reference
// `reference` (not that of the line above it, `referenceDessus`) dated `date` (the header's date
// when empty) after an earlier reference of the journal dated later asks the user. True: go on.
bool ControleAnteriorite(const EtatSaisie& e, const QString& reference, const QString& referenceDessus,
    const vb::Variant& date = {});

inline const QString TitreCoherence = QStringLiteral("Contrôle de cohérence");

} // namespace entry
