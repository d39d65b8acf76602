/*
 * Holds the lines that share one amount between analytic posts and keeps percentage, amount and
 * total in step as cells are edited. charge fills the lines, the cell methods change them by index
 * from 0, and recalcule refreshes m_reparti, which reste, pourcentReparti and solde then read. The
 * total and the amount to distribute both come out of arrondi, so they can be compared exactly.
 * controle may itself add or enlarge a line, so parts gives the lines to write only once controle
 * has run.
 */
#include "analytic/repartition.h"

#include "core/valeurs.h"
#include "platform/vb/variant.h"

#include <algorithm>
#include <cmath>

namespace analytic {

Repartition::Repartition(double montantARepartir, int decimales, bool anaCent)
    : m_decimales(decimales)
    , m_anaCent(anaCent)
{
    m_montant = arrondi(montantARepartir);
}

double Repartition::arrondi(double montant) const
{
    // Arrondi rounds half up; a negative amount is rounded as its opposite.
    return montant < 0 ? -core::Arrondi(-montant, m_decimales) : core::Arrondi(montant, m_decimales);
}

// Gives a share of m_montant as a percentage with two decimals: 50 out of 200 gives 25. The sign
// is set aside for the rounding, as in arrondi.
double Repartition::pourcentDe(double montant) const
{
    // With nothing to distribute there is no ratio to compute, and this test avoids the division
    // by zero.
    if (m_montant == 0) return 0;
    const double p = montant / m_montant * 100;
    return p < 0 ? -core::Arrondi(-p, 2) : core::Arrondi(p, 2);
}

void Repartition::recalcule()
{
    double total = 0;
    for (const LigneRepartition& l : std::as_const(m_lignes))
        total += l.Montant;
    m_reparti = arrondi(total);
}

double Repartition::reste() const
{
    return arrondi(m_montant - m_reparti);
}

double Repartition::pourcentReparti() const
{
    return pourcentDe(m_reparti);
}

bool Repartition::depuisLaTable() const
{
    for (const LigneRepartition& l : m_lignes)
        if (l.Lig != 0) return true;
    return false;
}

QString Repartition::texteMontant(double montant) const
{
    return vb::CStr(vb::Variant(montant));
}

// Percentages of stored rows are worked out again from their amounts, while key lines go the other
// way, from percentage to amount. The key is used only when no stored row was loaded.
void Repartition::charge(const QList<LigneAna>& stockees, const QList<session::PosteRepartition>& cle)
{
    m_lignes.clear();
    for (const LigneAna& s : stockees) {
        if (m_lignes.size() == MaxLignesRepartition) break;
        // The row's share of the entry line's signed amount.
        const double montant = arrondi(s.Signe * s.Montant);
        m_lignes.append({ s.Code, pourcentDe(montant), montant, s.Lig });
    }
    if (m_lignes.isEmpty()) {
        for (const session::PosteRepartition& p : cle) {
            // The first blank post ends the key, so entries after it are not read.
            if (p.poste.trimmed().isEmpty() || m_lignes.size() == MaxLignesRepartition) break;
            m_lignes.append({ p.poste.trimmed(), p.pourcent, arrondi(m_montant * p.pourcent / 100), 0 });
        }
    }
    recalcule();
    // Rounding can leave a gap: with two decimals, three key lines of 33.33% on 100 give 99.99, so
    // the last line becomes 33.34. A partial key is completed the same way: a single 60% line on
    // 100 ends at 100.
    if (m_anaCent && !m_lignes.isEmpty() && m_reparti != m_montant) {
        LigneRepartition& d = m_lignes.last();
        d.Montant = arrondi(d.Montant + m_montant - m_reparti);
        d.Pourcent = pourcentDe(d.Montant);
        m_reparti = m_montant;
    }
}

// An n equal to the number of lines adds a line with no amount yet. An index outside the list
// changes nothing and gives the same empty answer as a success.
QString Repartition::changePoste(int n, const QString& poste)
{
    const QString code = poste.trimmed().toUpper();
    if (n < 0 || n > m_lignes.size()) return {};
    if (n == m_lignes.size()) {
        if (code.isEmpty()) return {};
        if (n >= MaxLignesRepartition)
            return QStringLiteral("!#La répartition compte déjà ") + QString::number(MaxLignesRepartition)
                + QStringLiteral(" lignes.");
    } else if (code.isEmpty()) {
        supprime(n);
        return {};
    } else if (m_lignes.at(n).Poste == code) {
        return {};
    }
    for (int i = 0; i < m_lignes.size(); ++i)
        if (i != n && m_lignes.at(i).Poste == code)
            return QStringLiteral("!# Ce poste analytique est déjà utilisé.");
    if (n == m_lignes.size())
        m_lignes.append({ code, 0, 0, 0 });
    else
        m_lignes[n].Poste = code;
    return {};
}

// The rounded percentage gives the amount: 12.5% of 200 is 25. It is not derived back from the
// rounded amount, so the cell keeps what was typed, to two decimals.
void Repartition::changePourcent(int n, double pourcent)
{
    if (n < 0 || n >= m_lignes.size()) return;
    LigneRepartition& l = m_lignes[n];
    l.Pourcent = core::Arrondi(pourcent, 2);
    l.Montant = arrondi(m_montant * l.Pourcent / 100);
    recalcule();
}

// Zero passes whatever the sign, and an amount to distribute of 0 accepts positive entries.
QString Repartition::changeMontant(int n, double montant)
{
    if (n < 0 || n >= m_lignes.size()) return {};
    if ((m_montant < 0 && montant > 0) || (m_montant >= 0 && montant < 0))
        return m_montant < 0 ? QStringLiteral("!#Le montant doit être négatif.")
                             : QStringLiteral("!#Le montant doit être positif.");
    LigneRepartition& l = m_lignes[n];
    l.Montant = arrondi(montant);
    l.Pourcent = pourcentDe(l.Montant);
    recalcule();
    return {};
}

// Takes line n out of the total to find what the others leave: on 100 with lines of 30, 50 and 10,
// the third gets 100 - 80 = 20. This relies on m_reparti being current.
void Repartition::solde(int n)
{
    if (n < 0 || n >= m_lignes.size() || m_lignes.at(n).Poste.isEmpty()) return;
    LigneRepartition& l = m_lignes[n];
    const double autres = arrondi(m_reparti - l.Montant);
    double r = arrondi(m_montant - autres);
    // Nothing left (the others already cover more than the amount): the line gets 0.
    if (std::abs(r) > std::abs(m_montant) || (r != 0 && (r < 0) != (m_montant < 0))) r = 0;
    l.Montant = r;
    l.Pourcent = pourcentDe(r);
    recalcule();
}

void Repartition::supprime(int n)
{
    if (n < 0 || n >= m_lignes.size()) return;
    m_lignes.removeAt(n);
    recalcule();
}

// The blank line adds 0, so the total needs no refresh.
bool Repartition::insere(int n)
{
    if (n < 0 || n > m_lignes.size() || m_lignes.size() >= MaxLignesRepartition) return false;
    m_lignes.insert(n, LigneRepartition());
    return true;
}

// Line errors are reported before any gap in the total, the first one found ending the check. A
// line with neither post nor amount passes both line tests.
Repartition::Controle Repartition::controle(const QString& posteDefaut)
{
    Controle c;
    recalcule();
    for (int i = 0; i < m_lignes.size(); ++i) {
        const LigneRepartition& l = m_lignes.at(i);
        const QString rang = QStringLiteral("(") + QString::number(i + 1) + QStringLiteral(" ième ligne).");
        if (!l.Poste.isEmpty() && l.Montant == 0) {
            c.issue = Controle::Refuse;
            c.message = QStringLiteral("!#Veuillez renseigner le montant de la répartition pour@le poste ")
                + l.Poste + rang;
            return c;
        }
        if (l.Poste.isEmpty() && l.Montant != 0) {
            c.issue = Controle::Refuse;
            c.message = QStringLiteral("!#Veuillez renseigner le poste analytique pour@le montant ")
                + texteMontant(l.Montant) + rang;
            return c;
        }
    }
    if (m_reparti == m_montant) return c;
    if (!m_anaCent) {
        c.issue = Controle::Question;
        c.message = QStringLiteral("?#Le montant réparti ") + texteMontant(m_reparti)
            + QStringLiteral(" n'est pas@égal au montant de l'écriture ") + texteMontant(m_montant)
            + QStringLiteral("@Confirmez-vous votre saisie ?");
        return c;
    }
    // Only a shortfall on the amount's own side can be completed: on 100, a total of 120 or -10 is
    // refused, while 80 goes on.
    if (std::abs(m_reparti) > std::abs(m_montant) || (m_reparti != 0 && (m_reparti < 0) != (m_montant < 0))) {
        c.issue = Controle::Refuse;
        c.message = QStringLiteral("!#Le montant total réparti est différent du montant à répartir,@")
            + QStringLiteral("Modifiez votre saisie.");
        return c;
    }
    const QString defaut = posteDefaut.trimmed().toUpper();
    if (defaut.isEmpty()) {
        c.issue = Controle::Refuse;
        c.message
            = QStringLiteral("!#Vous n'avez pas saisi le poste analytique à utiliser@pour atteindre une "
                             "répartition de 100%.")
            + QStringLiteral("Veuillez saisir une répartition complète du montant comptable ")
            + texteMontant(m_montant) + QLatin1Char('.');
        return c;
    }
    // The shortfall on a new line of the default post; with the ten lines taken, on the default
    // post's line when it has one.
    const double manque = reste();
    // With 80 of 100 distributed, the new line gets 20 and 20%.
    if (m_lignes.size() < MaxLignesRepartition) {
        m_lignes.append({ defaut, pourcentDe(manque), manque, 0 });
    } else {
        auto l = std::find_if(
            m_lignes.begin(), m_lignes.end(), [&](const LigneRepartition& x) { return x.Poste == defaut; });
        if (l == m_lignes.end()) {
            c.issue = Controle::Refuse;
            c.message = QStringLiteral("!#La répartition compte déjà ")
                + QString::number(MaxLignesRepartition)
                + QStringLiteral(" lignes :@le reste ne peut aller sur le poste ") + defaut
                + QLatin1Char('.');
            return c;
        }
        l->Montant = arrondi(l->Montant + manque);
        l->Pourcent = pourcentDe(l->Montant);
    }
    recalcule();
    c.posteDefautAjoute = true;
    return c;
}

QList<PartAna> Repartition::parts() const
{
    QList<PartAna> r;
    for (const LigneRepartition& l : m_lignes)
        r.append({ l.Poste, l.Montant });
    return r;
}

} // namespace analytic
