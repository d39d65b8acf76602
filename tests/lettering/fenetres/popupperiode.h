#pragma once
// A stand-in for the period pop-up of the reconciliation windows: a plain window shown for each
// opening, the index of each field it was opened on recorded (the field goes with its window);
// the pop-up maker is removed again when it goes.

#include "core/fenetres/periodes.h"
#include "platform/forms/fenetre.h"

#include <QList>

class PopupPeriodeEspion
{
public:
    PopupPeriodeEspion()
    {
        core::installeFenetrePeriode([this](core::EnregistrementPeriode& e) {
            champs << e.champ->Index();
            popup.Show();
            return &popup;
        });
    }
    ~PopupPeriodeEspion() { core::installeFenetrePeriode(nullptr); }
    PopupPeriodeEspion(const PopupPeriodeEspion&) = delete;
    PopupPeriodeEspion& operator=(const PopupPeriodeEspion&) = delete;

    forms::Form popup { QStringLiteral("FrmPeriode") };
    QList<int> champs;
};
