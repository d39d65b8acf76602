#pragma once
// Chooses a named period in the real period pop-up of a registered date field, by the keys a user
// presses: F4 on the field, the period's line, Enter. The period "Mois en cours" (the month of
// today) is made in the field's group when the group has none.

#include "core/fenetres/periodes.h"
#include "dialogs/fenetres/frmperiode.h"
#include "dialogs/periodeformule.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"

#include <gtest/gtest.h>

inline const QString MoisEnCours = QStringLiteral("Mois en cours");

inline void choisitMoisEnCours(qorctl::StdSais& champ)
{
    const core::EnregistrementPeriode* e = core::ChampPeriodeEnregistre(champ);
    ASSERT_NE(e, nullptr) << "not a period field";
    if (dialogs::PeriodesDuGroupe(e->parametres).isEmpty())
        dialogs::EnregistrePeriodeNommee(e->parametres, 0, MoisEnCours, QStringLiteral("MOIS,C"));
    dialogs::installePeriodes();
    forms::Pilote::focus(champ);
    forms::Pilote::touche(forms::vbKeyF4);
    forms::DoEvents();
    auto* popup = dynamic_cast<dialogs::FrmPeriode*>(forms::Pilote::fenetre(QStringLiteral("FrmPeriode")));
    ASSERT_NE(popup, nullptr) << "no period pop-up";
    popup->lstParam.ListIndex(1);
    forms::Pilote::touche(forms::vbKeyReturn);
    forms::DoEvents();
    core::installeFenetrePeriode(nullptr);
}
