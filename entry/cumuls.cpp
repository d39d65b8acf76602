#include "entry/cumuls.h"

#include "core/modbase.h"
#include "core/msgboite.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/operations.h"

namespace entry {

namespace {

    // The trailing digits of a reference and the text before them.
    std::pair<QString, QString> decoupe(const QString& r)
    {
        qsizetype debut = r.size();
        while (debut > 0 && r.at(debut - 1).isDigit())
            --debut;
        return { r.left(debut), r.mid(debut) };
    }

} // namespace

bool ReferenceApres(const QString& nouvelle, const QString& derniere)
{
    if (derniere.isEmpty()) return true;
    const auto [prefixeN, chiffresN] = decoupe(nouvelle);
    const auto [prefixeD, chiffresD] = decoupe(derniere);
    if (chiffresN.isEmpty() || chiffresD.isEmpty() || prefixeN.compare(prefixeD, Qt::CaseInsensitive) != 0)
        return nouvelle.compare(derniere, Qt::CaseInsensitive) != 0;
    return chiffresN.toULongLong() > chiffresD.toULongLong();
}

void Cumuls::ligne(const QString& journal, const QString& ancienJournal, const QString& compte,
    const QString& ancienCompte, vb::Currency montant, vb::Currency ancienMontant, int sens, int ancienSens,
    int exercice, int ancienExercice, bool journaux, bool comptes)
{
    const vb::Currency oppose = vb::Currency::fromRaw(-ancienMontant.raw());
    if (journaux) {
        if (!ancienJournal.isEmpty() && ancienMontant.raw() != 0)
            this->journal(ancienJournal, ancienExercice, ancienSens, oppose);
        if (!journal.isEmpty()) this->journal(journal, exercice, sens, montant);
    }
    if (comptes) {
        if (!ancienCompte.isEmpty() && ancienMontant.raw() != 0)
            this->compte(ancienCompte, ancienExercice, ancienSens, oppose);
        if (!compte.isEmpty()) this->compte(compte, exercice, sens, montant);
    }
}

void Cumuls::journal(const QString& journal, int exercice, int sens, vb::Currency montant)
{
    m_journaux[journal.toUpper()].ecart.ajoute(exercice, sens, montant);
}

void Cumuls::compte(const QString& compte, int exercice, int sens, vb::Currency montant)
{
    m_comptes[compte.toUpper()].ecart.ajoute(exercice, sens, montant);
}

void Cumuls::reference(const QString& journal, const QString& reference)
{
    Mouvement& m = m_journaux[journal.toUpper()];
    if (m.reference.isEmpty() || ReferenceApres(reference, m.reference)) m.reference = reference;
}

void Cumuls::piece(long piece, int sens, vb::Currency montant)
{
    MouvementPiece& m = m_pieces[piece];
    (sens == 1 ? m.debit : m.credit) += montant.raw();
}

bool Cumuls::ecritJournauxComptes()
{
    bool ok = true;
    for (auto it = m_journaux.cbegin(); it != m_journaux.cend(); ++it) {
        const Mouvement& m = it.value();
        QString reference;
        // In every numbering the last reference only moves forward, so that a workstation that
        // proposed an older one does not take the journal back.
        if (!m.reference.isEmpty()) {
            const vb::Variant stockee = core::ValeurRequete(
                QStringLiteral("SELECT NumPiece FROM Journaux WHERE Code = ") + jetsql::sqlTexte(it.key()));
            if (ReferenceApres(m.reference, stockee.isNull() ? QString() : vb::CStr(stockee)))
                reference = m.reference;
        }
        if (m.ecart.nul() && reference.isEmpty()) continue;
        if (!server::AjouteCumulsJournal(it.key(), m.ecart, reference)) ok = false;
    }
    for (auto it = m_comptes.cbegin(); it != m_comptes.cend(); ++it) {
        if (it.value().ecart.nul()) continue;
        if (!server::AjouteCumulsCompte(it.key(), it.value().ecart)) {
            core::MsgBoite(QStringLiteral("!#Le compte ") + it.key()
                    + QStringLiteral(" a été supprimé@ par une autre tache. Veuillez en choisir un autre."),
                QStringLiteral("Compte ") + it.key() + QStringLiteral(" inexistant"));
            ok = false;
        }
    }
    m_journaux.clear();
    m_comptes.clear();
    return ok;
}

} // namespace entry
