#pragma once
// The company of the entry grid's tests: SOC1 of the accounts tests (every declared table), with
// the euro, the franc and the US dollar in DeviseE, and no preference set.

#include "company/preferences.h"
#include "entry/colonnes.h"
#include "entry/options.h"
#include "tests/accounts/societe_comptes.h"

// The entry namespaces the grid's tests write unqualified.
namespace colonne = entry::colonne;
namespace option = entry::option;

class SocieteGrille : public SocieteComptes
{
protected:
    void SetUp() override
    {
        SocieteComptes::SetUp();
        execute(QStringLiteral("INSERT INTO DeviseE (Code, Nom, DeviseIn) VALUES ('E', 'Euro', True)"));
        execute(QStringLiteral("INSERT INTO DeviseE (Code, Nom, DeviseIn) VALUES ('F', 'Franc', True)"));
        execute(QStringLiteral("INSERT INTO DeviseE (Code, Nom, DeviseIn) VALUES ('USD', 'Dollar US', False)"));
    }

    // A preference of the company (journal "") or of a journal.
    static void pref(const QString& code, const QString& valeur, const QString& journal = QString())
    {
        company::preferences().Parametre = journal;
        company::PutPref(code, valeur);
        company::preferences().Parametre.clear();
    }
};
