/*
 * Hands the session layer a check of a payment-terms code: ClsRgl looks it up, and an unknown code
 * shows a message and makes the check return false.
 */
#include "accounts/controlespreferences.h"

#include "accounts/rgl.h"
#include "core/msgboite.h"
#include "session/changementpreferences.h"

namespace accounts {

void installeControlesPreferences()
{
    session::installeControleReglement([](const QString& code) {
        ClsRgl reglement;
        QString saisi = code;
        if (reglement.InitIdSaisi(saisi)) return true;
        core::MsgBoite(QStringLiteral("!#Le mode de règlement '") + saisi + QStringLiteral("' n'existe pas."),
            QStringLiteral("Mode de règlement"));
        return false;
    });
}

} // namespace accounts
