#pragma once
// The periods' pop-up of a test: installed for its lifetime, it shows a bare window named
// "FrmPeriode" for each opening and counts them.

#include "core/fenetres/periodes.h"
#include "platform/forms/fenetre.h"

class PopupPeriode
{
public:
    PopupPeriode()
    {
        core::installeFenetrePeriode([this](core::EnregistrementPeriode&) {
            ++ouvertures;
            fenetre.Show();
            return &fenetre;
        });
    }
    ~PopupPeriode() { core::installeFenetrePeriode(nullptr); }
    PopupPeriode(const PopupPeriode&) = delete;
    PopupPeriode& operator=(const PopupPeriode&) = delete;

    forms::Form fenetre { QStringLiteral("FrmPeriode") };
    int ouvertures = 0;
};
