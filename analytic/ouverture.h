#pragma once
// What the distribution window does when it is asked to open on an entry line, before anything
// is shown: the account must manage analytics (the user is told in mode 0 only); an automatic
// opening (mode 1) on an account whose window opens by itself is left alone unless the company
// asks every distribution to total the line; the distribution is loaded from the stored rows or
// from the key; an automatic opening that passes the check (mode 1 with "ANA100", mode 3) is
// written at once without the window.

#include "analytic/repartition.h"

#include <QList>
#include <QString>
#include <optional>

namespace analytic {

// Who asks: the user (0), the entry window by itself (1), the automatic-voucher generator (3).
enum ModeAppel { AppelUtilisateur = 0, AppelAutomatique = 1, AppelGenerateur = 3 };

struct CompteAnalytique
{
    bool CAna = false; // the account manages analytics
    bool SAna = false; // its distribution window opens by itself
    QList<session::PosteRepartition> Cle;
};

// What the opening needs of the account objects and the preferences; the defaults ask the
// automation server's account object and the preference store.
class ServicesOuverture
{
public:
    virtual ~ServicesOuverture() = default;
    virtual std::optional<CompteAnalytique> Compte(const QString& compte);
    virtual QString Preference(const QString& code);
};
ServicesOuverture& servicesOuverture();
void installeServicesOuverture(ServicesOuverture* services); // nullptr: the defaults

struct Ouverture
{
    enum Suite { Rien, Ecrite, Fenetre } suite = Rien;
    LigneComptable ligne;
    std::optional<Repartition> repartition; // with Fenetre
    Repartition::Controle controle; // a refused automatic check, shown with the window
    bool anaCent = false;
};

// `cleModele`: the automatic-voucher model line's key, when the caller has one.
Ouverture PrepareRepartition(
    long numEcr, int mode, const std::optional<QList<session::PosteRepartition>>& cleModele = std::nullopt);

} // namespace analytic
