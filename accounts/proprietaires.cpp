#include "accounts/proprietaires.h"

#include "accounts/affichage.h"
#include "accounts/budgets.h"
#include "accounts/pieces.h"
#include "lists/proprietaires.h"

namespace accounts {

void enregistreProprietairesFiches()
{
    lists::EnregistreProprietaire(QStringLiteral("ClsBudget"), [] { return std::make_shared<ClsBudget>(); });
    lists::EnregistreProprietaire(QStringLiteral("ClsAffJournal"), [] { return std::make_shared<ClsAffJournal>(); });
    lists::EnregistreProprietaire(QStringLiteral("ClsAffPosteAna"), [] { return std::make_shared<ClsAffPosteAna>(); });
    lists::EnregistreProprietaire(QStringLiteral("ClsAffCompte"), [] { return std::make_shared<ClsAffCompte>(); });
    lists::EnregistreProprietaire(QStringLiteral("ClsPiece"), [] { return std::make_shared<ClsPiece>(); });
}

} // namespace accounts
