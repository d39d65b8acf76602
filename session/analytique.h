#pragma once
// The analytic split of an entry line that a process generates (not the entry window): the line
// is split over its account's standard analytic posts in EcrAna, completed to 100 % on the default
// post when the company asks it (preferences "ANA100" and "ANAP"; a key above 100 % gets a
// negative row there), and then saved by the entry lines' writer. A completed split adds up to the
// line: the rounding difference goes on the last row.
// A line whose account is not analytic, or which cannot be completed, is saved without a split.

#include "platform/vb/variant.h"

#include <QList>
#include <QString>
#include <optional>

namespace session {

// The entry line as the split reads it.
struct LigneEcriture
{
    long Numero = 0;
    vb::Variant Date;
    QString Journal;
    QString Reference;
    QString Compte;
    double Montant = 0;
    int Sens = 1;
    QString LibManu;
    bool Ventilee = false; // the line carries its analytic split
};

struct PosteRepartition
{
    QString poste;
    double pourcent = 0;
};

// A distribution key the key window ("FrmRepAnaPiece") edits for a caller that keeps it between
// two openings (arguments: the caller's name, a pointer to it): `compte` is the account whose key
// the window loads (not with `libre`, a key started empty); the window hands back the account the
// pairs came from and the pairs, and `validee` when it was left by "&Valider;F2".
struct CleRepartitionSaisie
{
    QString compte;
    bool libre = false;
    QString compteCle;
    QList<PosteRepartition> postes;
    bool validee = false;
};

// What the split needs of the account objects and of the entry lines' writer.
class ServicesAnalytique
{
public:
    virtual ~ServicesAnalytique() = default;
    // The account's standard split (up to ten posts); nothing when the account does not exist or
    // is not analytic. The default asks the automation server's account object.
    virtual std::optional<QList<PosteRepartition>> RepartitionCompte(const QString& compte);
    // A company preference ("ANA100", "ANAP"); the default reads the preference store.
    virtual QString Preference(const QString& code);
    // Saves the line (the entry lines' writer); the default does nothing.
    virtual void EcritLigne(LigneEcriture& ligne) { (void)ligne; }
};
ServicesAnalytique& servicesAnalytique();
void installeServicesAnalytique(ServicesAnalytique* services);

// The rows of a split of `montant` over the posts, each amount rounded to `decimales`. With
// `complete` (nothing when `defaut` is empty), a row on `defaut` takes what the percentages leave
// to 100 %, negative above 100 %; the percentages are added up as whole numbers (each sum rounded
// half to even), so a key of 99.6 % is whole. The last row takes the rounding difference, so that
// the rows make the whole amount when completed, else the share the percentages cover.
struct PartRepartition
{
    QString poste;
    double pourcent = 0;
    double montant = 0;
};
QList<PartRepartition> MontantsRepartition(double montant, const QList<PosteRepartition>& postes,
    bool complete, const QString& defaut, int decimales);

// Splits the line in EcrAna over its account's standard posts and saves it.
void RepartitionAnalytique(LigneEcriture& ligne);
// The same over the posts given (an automatic voucher model's line, an account read already).
void RepartitionAnalytique(LigneEcriture& ligne, const QList<PosteRepartition>& postes);

} // namespace session
