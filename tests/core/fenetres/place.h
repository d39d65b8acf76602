#pragma once
// A window that keeps its place: opened, moved and closed, it opens again where it was left on
// this workstation, the place kept in the company database.

#include "core/modbase.h"
#include "core/positionsfiches.h"
#include "core/schema.h"
#include "platform/dao/dao.h"
#include "platform/forms/execution.h"
#include "platform/forms/fenetre.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>

namespace vztest {

// For the fixtures without a company: a company database made of the places' table only, opened
// as the company's.
inline void ouvreBaseDesPlaces(const QString& chemin)
{
    core::schema::Registre registre;
    core::declareStructurePositionsFiches(registre);
    core::schema::CreeBase(chemin, *registre.base(core::schema::BaseDossier));
    core::base().DbDossier = dao::DBEngine().OpenDatabase(chemin);
}

// `ouvre(regard)` opens the window as the user does, runs `regard` on it once it shows, then
// closes it as the user does. The window is moved on its first opening and found there on the
// second.
inline void verifieQueLaFenetreReprendSaPlace(
    const std::function<void(const std::function<void(forms::Form&)>&)>& ouvre)
{
    constexpr int gauche = 1230;
    constexpr int haut = 870;
    int vues = 0;
    for (int fois = 0; fois < 2; ++fois) {
        ouvre([&](forms::Form& f) {
            ++vues;
            if (fois == 0) {
                EXPECT_FALSE(std::abs(f.Left() - gauche) < 30 && std::abs(f.Top() - haut) < 30)
                    << "already there";
                f.Move(gauche, haut);
                forms::DoEvents();
            } else {
                EXPECT_NEAR(f.Left(), gauche, 30) << f.Name().toStdString();
                EXPECT_NEAR(f.Top(), haut, 30) << f.Name().toStdString();
            }
        });
    }
    EXPECT_EQ(vues, 2);
}

} // namespace vztest
