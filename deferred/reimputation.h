#pragma once
// The re-imputation of posted entries: entries booked to a wrong journal, account or analytic
// post are moved to the right one over a period and an optional selection, and the analytic lines
// of an account can be rebuilt from a distribution key. Validated vouchers, vouchers transferred
// with a legal number, vouchers declared for VAT and the closed part of a journal are left, in
// every run; lettered, pointed, scheduled and analytic entries only move when their option says
// so. Each voucher (or line) is reserved against the other workstations and written in a
// workstation-wide transaction of its own.

#include "platform/vb/variant.h"
#include "session/analytique.h"

#include <QList>
#include <QString>
#include <optional>

namespace deferred {

// The six faces: accounting (TypeProv 0) or analytic (1) entries; journal (TypeOpe 0), account
// (1), post (2) or distribution key (3).
struct FaceReimpute
{
    int typeProv = 0;
    int typeOpe = 0;
    bool comptable() const { return typeProv == 0; }
    QString legende() const;
    QString libelle() const; // "Journal", "Compte", "Poste"
    QString genre() const; // "journal", "compte", "poste"
    int aide() const;
    QString objet() const; // the automation object of the codes
};

struct DemandeReimpute
{
    QString errone, correct;
    vb::Variant du, au;
    QString selection; // the condition of the selection window, as the criteria service gives it
    bool analytique = false; // Coche(5)
    bool pointees = false; // Coche(6)
    bool echeancier = false; // Coche(7)
    bool lettrees = false; // Coche(8)
    QString provenance = QStringLiteral("E"); // analytic lines: "E" extra-accounting, "C", "T"
};

// The refusal of a check: its message and the field to go back to (3 wrong code, 4 right code,
// 0 first date).
struct RefusReimpute
{
    QString message;
    int champ = 0;
};
// Steps 1 to 4 of the checks, before any question; nothing when they pass.
std::optional<RefusReimpute> ControleReimputation(const FaceReimpute& f, const DemandeReimpute& d,
    const QList<session::PosteRepartition>& cle = {});
// The check of a code field when it is left (3 the wrong code, 4 the right one): its refusal,
// "" when the field may be left. An empty field, a closed journal of accounting entries, an
// account that keeps no analytic lines for an analytic run, an account outside the charges and
// products for a distribution key.
QString ControleSaisieReimputation(const FaceReimpute& f, int champ, const QString& code);
// The confirmation (step 5): true on "Oui".
bool ConfirmeReimputation(const FaceReimpute& f, const DemandeReimpute& d, const QList<session::PosteRepartition>& cle = {});

// The runs; each returns how many lines, vouchers or analytic lines it changed.
int ReimputeCompte(const DemandeReimpute& d);
int ReimputeJournal(const DemandeReimpute& d);
int ReimputeAnalytique(const FaceReimpute& f, const DemandeReimpute& d);
int ReimputeRepartition(const DemandeReimpute& d, const QList<session::PosteRepartition>& cle);

// Checks, asks, journals, runs and tells the result; -1 when refused or not confirmed.
int LanceReimputation(const FaceReimpute& f, const DemandeReimpute& d, const QList<session::PosteRepartition>& cle = {});

} // namespace deferred
