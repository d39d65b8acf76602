#pragma once
// The initialisation of earlier VAT movements: a company that starts using the VAT return in the
// middle of a year marks every movement before its first month as already declared ("INIT"),
// so that no return takes it.

#include "platform/vb/variant.h"

#include <QString>

namespace vat {

// The option of the workstation register that the VAT return and this initialisation hold: one
// declaration at a time.
inline constexpr int OptionDeclarationTVA = 148;

inline const QString TitreInitialisationTVA = QStringLiteral("Initialisation des mouvements antérieurs de TVA");
inline const QString TitreMiseAJourAnterieurs = QStringLiteral("Mise à jour des mouvements antérieurs");
inline const QString MessageInitialisationReussie = QStringLiteral("i#Traitement terminé avec succès !");

// The question asked before the marking, for the first day as typed ("01/03/08").
QString QuestionMouvementsAnterieurs(const QString& premierJour);

// What the marking changed.
struct MouvementsMarques
{
    long pieces = 0; // voucher headers
    long registres = 0; // register rows
};

// Marks with "INIT", in one workstation transaction, the voucher headers dated before `premierJour`
// and the register rows whose VAT date is before it, when not declared yet; a row that already
// carries a reference keeps it. vb::Erreur on failure: then neither update stands.
MouvementsMarques MarqueMouvementsAnterieurs(const vb::DateVB& premierJour);

// The first day of a month typed "MM/YY" (or "MM/YYYY"), its year windowed; Empty when the text
// is no month.
vb::Variant PremierJourMoisSaisi(const QString& mois);

} // namespace vat
