#include "entry/cumuls.h"

#include "core/msgboite.h"
#include "server/clscompte.h"
#include "server/clsjournal.h"

namespace entry {

namespace {

    void ajoute(Cumuls::Mouvement& m, int exercice, int sens, vb::Currency montant)
    {
        const int i = exercice == 0 ? 0 : 1;
        (sens == 1 ? m.debit : m.credit)[i] += montant.raw();
    }

    vb::Currency plus(vb::Currency a, qint64 b)
    {
        return vb::Currency::fromRaw(a.raw() + b);
    }

    // The trailing digits of a reference and the text before them.
    std::pair<QString, QString> decoupe(const QString& r)
    {
        qsizetype debut = r.size();
        while (debut > 0 && r.at(debut - 1).isDigit())
            --debut;
        return { r.left(debut), r.mid(debut) };
    }

    // One journal and one account object for every write of the process: preparing an object
    // reads the table's design, loading its totals does not.
    struct Objets
    {
        server::ClsJournal journal;
        server::ClsCompte compte;
    };
    Objets& objets()
    {
        // Never destroyed: the data engine they use goes first at the end of the process.
        static Objets* o = [] {
            auto* n = new Objets;
            n->journal.SetMessage(false);
            n->compte.SetMessage(false);
            return n;
        }();
        return *o;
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
    ajoute(m_journaux[journal.toUpper()], exercice, sens, montant);
}

void Cumuls::compte(const QString& compte, int exercice, int sens, vb::Currency montant)
{
    ajoute(m_comptes[compte.toUpper()], exercice, sens, montant);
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
        if (!m.change() && m.reference.isEmpty()) continue;
        server::ClsJournal& j = objets().journal;
        if (!j.CumulInit(it.key())) {
            ok = false;
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            j.setDebit(i, plus(j.vDebit(i), m.debit[i]));
            j.setCredit(i, plus(j.vCredit(i), m.credit[i]));
        }
        // In every numbering the last reference only moves forward, so that a workstation that
        // proposed an older one does not take the journal back.
        if (!m.reference.isEmpty() && ReferenceApres(m.reference, j.vNumPiece())) j.setNumPiece(m.reference);
        if (j.CumulMaj() == 0) ok = false;
    }
    for (auto it = m_comptes.cbegin(); it != m_comptes.cend(); ++it) {
        const Mouvement& m = it.value();
        if (!m.change()) continue;
        server::ClsCompte& c = objets().compte;
        if (!c.CumulInit(it.key())) {
            core::MsgBoite(QStringLiteral("!#Le compte ") + it.key()
                    + QStringLiteral(" a été supprimé@ par une autre tache. Veuillez en choisir un autre."),
                QStringLiteral("Compte ") + it.key() + QStringLiteral(" inexistant"));
            ok = false;
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            c.setDebit(i, plus(c.vDebit(i), m.debit[i]));
            c.setCredit(i, plus(c.vCredit(i), m.credit[i]));
        }
        if (c.CumulMaj() == 0) ok = false;
    }
    m_journaux.clear();
    m_comptes.clear();
    return ok;
}

} // namespace entry
