/*
 * Holds and edits an analytic distribution key as an ordered list of posts and percentages. charge
 * fills the list, the editing methods change it line by line, controle judges it and paires gives
 * back the form to keep. Between calls the list has at most MaxLignesCle lines, posts are trimmed
 * and in capitals, and percentages are rounded to two decimals; the other methods rely on this.
 * CleDuCompte reads the key of an account into a list of pairs that charge can take.
 */
#include "analytic/cleana.h"

#include "core/valeurs.h"
#include "platform/vb/format.h"
#include "server/clscompte.h"

#include <algorithm>

namespace analytic {

namespace {

    QString format(double valeur, const char* masque)
    {
        return vb::Format(vb::Variant(valeur), QString::fromLatin1(masque));
    }

} // namespace

void CleAna::charge(const QList<PaireCle>& paires)
{
    m_lignes.clear();
    for (const PaireCle& p : paires) {
        // The first blank post ends the key, even if filled pairs follow: A1, a blank and A2 keep
        // only A1.
        if (p.Poste.trimmed().isEmpty() || m_lignes.size() == MaxLignesCle) break;
        m_lignes.append({ p.Poste.trimmed().toUpper(), core::Arrondi(p.Pourcent, 2) });
    }
}

PaireCle CleAna::ligne(int n) const
{
    return n >= 0 && n < m_lignes.size() ? m_lignes.at(n) : PaireCle {};
}

double CleAna::total() const
{
    double t = 0;
    for (const PaireCle& p : m_lignes)
        t += p.Pourcent;
    // Adding doubles leaves a tiny residue; rounding removes it so that controle can compare the
    // total with exactly 100.
    return core::Arrondi(t, 2);
}

QString CleAna::texteTotal() const
{
    return format(total(), "#,##0.00");
}

QString CleAna::texteReste() const
{
    return format(reste(), "#,##0.00");
}

double CleAna::proposition(int n) const
{
    const PaireCle p = ligne(n);
    // The proposal is only returned: the line keeps its 0 until changePourcent or solde stores a
    // value.
    if (!p.Poste.isEmpty() && p.Pourcent == 0 && total() < 100) return core::Arrondi(100 - total(), 2);
    return p.Pourcent;
}

void CleAna::solde(int n)
{
    if (n < 0 || n >= m_lignes.size() || m_lignes.at(n).Poste.isEmpty()) return;
    const double autres = total() - m_lignes.at(n).Pourcent;
    const double reste = core::Arrondi(100 - autres, 2);
    m_lignes[n].Pourcent = reste < 0 || reste > 100 ? 0 : reste;
}

void CleAna::etend(int n)
{
    while (m_lignes.size() <= n)
        m_lignes.append(PaireCle {});
}

QString CleAna::changePoste(int n, const QString& poste)
{
    const QString code = poste.trimmed().toUpper();
    // n may equal the number of lines, which means a new line at the end; further on would leave a
    // gap.
    if (n < 0 || n > m_lignes.size()) return QStringLiteral("!#Cette ligne n'existe pas.");
    if (code.isEmpty()) {
        // Deleting shifts the following lines up, so indexes kept by the caller after n are no
        // longer valid.
        if (n < m_lignes.size()) m_lignes.removeAt(n);
        return {};
    }
    // The line itself is skipped, so typing its own post again is accepted. Both sides are in
    // capitals, so "a1" is found as "A1".
    for (int i = 0; i < m_lignes.size(); ++i)
        if (i != n && m_lignes.at(i).Poste == code) return QStringLiteral("!# Ce poste analytique est déjà utilisé.");
    if (n >= MaxLignesCle)
        return QStringLiteral("!#Une répartition compte au plus %1 postes.").arg(MaxLignesCle);
    etend(n);
    // Only the post changes; an existing line keeps its percentage, and a new one starts at 0.
    m_lignes[n].Poste = code;
    return {};
}

void CleAna::changePourcent(int n, double pourcent)
{
    if (n < 0 || n >= m_lignes.size()) return;
    m_lignes[n].Pourcent = core::Arrondi(pourcent, 2);
}

bool CleAna::insere(int n)
{
    if (m_lignes.size() >= MaxLignesCle) return false;
    // A position outside the list is brought to its nearest end. The new line has no post, so
    // controle does not refuse it and paires leaves it out.
    m_lignes.insert(std::clamp<qsizetype>(n, 0, m_lignes.size()), PaireCle {});
    return true;
}

void CleAna::supprime(int n)
{
    if (n >= 0 && n < m_lignes.size()) m_lignes.removeAt(n);
}

CleAna::Controle CleAna::controle() const
{
    // This comes before the total, since a post at 0 % is refused even when the others reach 100.
    for (const PaireCle& p : m_lignes)
        if (!p.Poste.isEmpty() && p.Pourcent == 0)
            return { Controle::Refuse,
                QStringLiteral(
                    "i#Veuillez vérifier que chaque poste analytique@ait bien son pourcentage de répartition.") };
    const double t = total();
    // A total of 0 passes without a question, which lets an empty key be kept.
    if (t != 100 && t != 0)
        return { Controle::Question,
            QStringLiteral("?#La répartition analytique est différente de 100%.@(répartition de ")
                + format(t, "##0.00") + QStringLiteral("%).@Confirmez-vous votre saisie ?") };
    return {};
}

bool CleAna::complete(int n, int decimales) const
{
    if (n + 1 >= MaxLignesCle) return false;
    if (!ligne(n + 1).Poste.isEmpty()) return false;
    // Rounding to decimales can be looser than controle: with 0 decimals, 99.60 counts as 100
    // here, while controle would still ask.
    return core::Arrondi(total(), decimales) == 100;
}

QList<PaireCle> CleAna::paires() const
{
    QList<PaireCle> p;
    for (const PaireCle& l : m_lignes)
        if (!l.Poste.isEmpty() && l.Pourcent != 0) p.append(l);
    // The result has exactly ten pairs, with the filled ones first and no gap between them, so
    // charge can read it back whole.
    while (p.size() < MaxLignesCle)
        p.append(PaireCle {});
    return p;
}

QString CleDuCompte(const QString& compte, QList<PaireCle>* cle)
{
    const QString numero = compte.trimmed();
    if (numero.isEmpty()) return QStringLiteral("!#Veuillez saisir le compte comptable");
    server::ClsCompte c;
    if (!c.Existe(numero)) return QStringLiteral("!#Le compte comptable ") + numero + QStringLiteral(" n'existe pas.");
    if (!c.option(server::ClsCompte::CAna))
        return QStringLiteral("!#Le compte ") + numero
            + QStringLiteral(" n'est pas défini comme un compte gérant l'analytique.");
    // cle may be null when only the check is wanted. It is left untouched if the account is
    // refused.
    if (cle) {
        cle->clear();
        // The account numbers its pairs from 1, while CleAna numbers its lines from 0. Blank pairs
        // are copied too, and charge stops at the first.
        for (int i = 1; i <= MaxLignesCle; ++i)
            cle->append({ c.vAposte(i).trimmed().toUpper(), c.vApourcent(i) });
    }
    return {};
}

bool CleVide(const QList<PaireCle>& paires)
{
    // A percentage without a post is enough to make the key not empty; an empty list counts as
    // empty.
    for (const PaireCle& p : paires)
        if (!p.Poste.trimmed().isEmpty() || p.Pourcent != 0) return false;
    return true;
}

} // namespace analytic
