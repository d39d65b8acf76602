#pragma once
// The subscription entries: the occurrences of the scheduled automatic voucher models (ClsPiece's
// programme) that are due, as the window "Ecritures automatiques" lists them, and the rule of its
// date cell. Each line is generated, skipped for good or kept waiting by the generator
// (entry/generateur.h).
//
//     for (const entry::LigneAbonnement& l : entry::ChargeAbonnements(false)) ...

#include "platform/vb/variant.h"

#include <QList>
#include <QString>

namespace entry {

// Selection codes of a line.
inline const QString SelectionGenerer = QStringLiteral("G");
inline const QString SelectionSupprimer = QStringLiteral("S");
inline const QString SelectionAttente = QStringLiteral("A");

// One listed occurrence.
struct LigneAbonnement
{
    QString code, nom, type, journal, devise; // of the model
    vb::Variant date; // the voucher's date (Empty: nothing to generate)
    vb::Variant dateCalculee; // the due date of the programme
    vb::Variant dateMini; // the first date the journal accepts
    QString selection = SelectionGenerer;
    // Why the occurrence cannot be generated as it stands ("" when it can).
    QString observation;
};

// The occurrences of every scheduled model, model by model in code order, each model's in date
// order: those due by today; with `complet`, also the next future one of each model and the
// models whose programme has ended (no dates, "A"). A model whose journal cannot be read, or
// accepts no date of the open fiscal years, is not listed. An occurrence that falls before the
// journal's first date open for entry (a closed month) ends its model: fully displayed, it is
// proposed at that first date; in the due display it is shown waiting ("A"), with the reason.
QList<LigneAbonnement> ChargeAbonnements(bool complet);

// The date cell left with `date` (Empty when emptied): true when accepted, `ligne` then follows
// (an empty date puts "G" to "A", a date puts "A" to "G"); a date before the line's first date
// open for entry is refused with `message` (shown under "Erreur saisie").
bool ControleDateAbonnement(LigneAbonnement& ligne, const vb::Variant& date, QString& message);

// The observation of an occurrence in a closed month.
QString ObservationMoisClos(const vb::Variant& dateMini);

} // namespace entry
