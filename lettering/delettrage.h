#pragma once
// The unlettering in bulk (FrmDelettrage's `Delettre`): the pairs (account, code) of lettered
// lines over a period, for one account, a list or a criterion of accounts and for one code or
// every code, each taken off its account by the engine (all the lines of the pair's code, not only
// those dated in the period, so that no set is left half lettered).

#include "platform/vb/variant.h"

#include <QList>
#include <QPair>
#include <QString>

namespace lettering {

struct DemandeDelettrage
{
    QString comptes; // one account, accounts separated by commas, a criterion ("Tout" or empty: every account)
    vb::Variant debut, fin; // the period of the lines' dates; Empty: no bound
    QString code; // three capitals, or empty for every code
    bool confirmer = false; // each pair asked first
};

// "" when the request may run, else the message to show.
QString RefusDelettrage(const DemandeDelettrage& d);
// The pairs (account, code) to undo, in account then code order.
QList<QPair<QString, QString>> PairesADelettrer(const DemandeDelettrage& d);
// Takes each pair off (asking first when wanted); the number of pairs taken off.
int Delettre(const DemandeDelettrage& d);
// "!#Traitement terminé@" and the count.
QString MessageFinDelettrage(int nombre);

} // namespace lettering
