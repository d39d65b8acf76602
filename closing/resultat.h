#pragma once
// The result of fiscal year N: one voucher of an OD journal that brings every account of classes
// 6 and 7 to a zero balance over N and carries the difference to the profit account (income above
// expenses) or to the loss account. The voucher is written whole with its legal number and
// validation date, and the date of the computation (DefSte.RegulGestion) stored, in one
// workstation-wide transaction: an error leaves nothing. It may go into a journal already closed
// through the end of N (it is the year-end's own write). A second computation books what changed
// since the first: the first voucher's lines are counted.
//
//     closing::ParametresResultat p = closing::ResultatParDefaut();
//     switch (closing::VerifieCalculResultat(p)) { case closing::ModeCalcul::Execute: ... }
//     const closing::ResultatCalcul r = closing::CalculeResultat(p);

#include "platform/vb/variant.h"

#include <QString>

namespace closing {

// The option of the result computation.
inline constexpr int OptionCalculResultat = 81;
inline const QString TitreCalculResultat = QStringLiteral("Calcul du résultat");
inline const QString TitreCalculBenefice = QStringLiteral("Calcul du bénéfice");

struct ParametresResultat
{
    QString journal; // an OD journal
    QString reference;
    vb::Variant date; // a day of N
    QString libelle;
    QString compteBenefice; // class 12
    QString comptePerte;
};
// The journal and accounts of the preferences "CLOTBJOU", "CLOTBBEN", "CLOTBPER", the end of N and
// "Régularisation de gestion".
ParametresResultat ResultatParDefaut();

// What the checks before the run ask.
enum class ModeCalcul {
    Abandon = 0,
    Execute = 1,
    ClotureMensuelle = 2, // a journal is not closed through the end of N
    Sauvegarde = 3, // no backup of the day: the user chose to back up
    Reste = 4, // a field is wrong (told): the window stays
};
// The journal and the two accounts (told by the server objects), an earlier computation, every
// journal closed through the end of N, a backup of the day; the questions asked on the way.
ModeCalcul VerifieCalculResultat(const ParametresResultat& p);

// The field checks: "" when accepted, else the message.
QString ControleDateResultat(const vb::Variant& date);

struct ResultatCalcul
{
    bool fait = false; // committed (nothing to book counts)
    long piece = 0; // 0: no balance to book
    double debit = 0, credit = 0;
    long identDGI = 0;
};
ResultatCalcul CalculeResultat(const ParametresResultat& p);

// The end message after the run.
QString MessageFinCalcul(const QString& journal);

} // namespace closing
