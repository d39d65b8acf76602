#pragma once
// What the batch change of account options (FrmPcOptions, "Options sur comptes") decides: the
// eleven options, each to switch on, off or leave as it is, an optional analytic distribution
// key, the accounts an account criterion selects, and the run that writes them through the
// account object, account by account, skipping the accounts another workstation holds.
//
//     ModificationOptions m;
//     m.etats[OptionLettrage] = EtatOption::Oui;
//     if (m.TestOk()) m.Traitement(QStringLiteral("401*,411*"));

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <array>

namespace accounts {

// The three states of an option box (its tag and value).
enum class EtatOption { Non = 0, Oui = 1, Inchangee = 2 };
// A click: Non to Oui, Oui to Inchangée, Inchangée to Non.
EtatOption EtatSuivant(EtatOption e);
// The status text of a box of caption `legende` after a click.
QString TexteEtatOption(const QString& legende, EtatOption e);

// The eleven options, in the order of the boxes (and of Prefopt.dat).
inline constexpr int NombreOptionsLot = 11;

// The analytic distribution key: up to ten posts with their percentages.
using RepartitionAnalytique = QList<QPair<QString, double>>;
// True when every pair has a blank post and a percentage of 0.
bool RepartitionVide(const RepartitionAnalytique& cle);

// The SQL condition on PlanCp.Compte of an account criterion: "Tout" (or empty) selects every
// account (""); otherwise elements separated by ",", each a number, a root ending with "*",
// a range "A-C" or a lower bound ending with ">". `erreur` receives the refusal of a misused
// criterion (then the result is empty).
QString ConditionCritereComptes(const QString& critere, QString* erreur = nullptr);

class ModificationOptions
{
public:
    ModificationOptions();

    std::array<EtatOption, NombreOptionsLot> etats;
    RepartitionAnalytique repartition;

    // Something to change: an option not "Inchangée", or a distribution key that is not empty.
    bool AModifier() const;
    // Asks for the confirmation of the run; false, with "Aucune option n'est à modifier.", when
    // there is nothing to change.
    bool TestOk() const;
    // Runs the change over the accounts of the criterion and the further SQL conditions (joined
    // by " AND "); the number of accounts written. No account: "Aucune donnée correspondant aux
    // critères saisis.".
    int Traitement(const QString& critere, const QStringList& conditions = {});
};

} // namespace accounts
