#include "platform/dao/transaction.h"

#include "platform/dao/erreurs.h"
#include "platform/vb/erreur.h"

#include <utility>

namespace dao {

Transaction::Transaction(Workspace espace)
    : m_espace(std::move(espace))
{
    m_espace.BeginTrans();
    m_niveau = m_espace.transactionDepth();
}

Transaction::Transaction(Transaction&& autre) noexcept
    : m_espace(std::move(autre.m_espace))
    , m_niveau(std::exchange(autre.m_niveau, 0))
{
}

Transaction::~Transaction()
{
    try {
        annule();
    } catch (...) {
        // A destructor lets nothing through: the engine ends the level when the workspace closes.
    }
}

bool Transaction::ouverte() const
{
    return m_niveau > 0 && !m_espace.isNothing() && m_espace.transactionDepth() >= m_niveau;
}

void Transaction::valide(int options)
{
    if (!ouverte()) {
        m_niveau = 0;
        leveJet(3034);
    }
    while (m_espace.transactionDepth() >= m_niveau)
        m_espace.CommitTrans(options);
    m_niveau = 0;
}

bool Transaction::annule()
{
    if (!ouverte()) {
        m_niveau = 0;
        return true;
    }
    bool complet = true;
    // A rollback that meets another workstation's lock may have undone the work and still count
    // its level: a further call ends it.
    for (int essais = m_espace.transactionDepth() - m_niveau + 3;
         essais > 0 && m_espace.transactionDepth() >= m_niveau; --essais) {
        try {
            m_espace.Rollback();
        } catch (const vb::Erreur&) {
            complet = false;
        }
    }
    m_niveau = 0;
    return complet;
}

} // namespace dao
