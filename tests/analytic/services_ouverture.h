#pragma once
// The account objects and preferences of the distribution's opening, as the tests set them.

#include "analytic/ouverture.h"

#include <QMap>

class ServicesOuvertureTest : public analytic::ServicesOuverture
{
public:
    std::optional<analytic::CompteAnalytique> Compte(const QString& compte) override
    {
        if (!comptes.contains(compte)) return std::nullopt;
        return comptes.value(compte);
    }
    QString Preference(const QString& code) override { return preferences.value(code); }
    QMap<QString, analytic::CompteAnalytique> comptes;
    QMap<QString, QString> preferences;
};
