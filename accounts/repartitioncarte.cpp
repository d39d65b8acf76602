/*
 * Keeps a running total of the analytic percentages in step with the account record while the grid
 * is edited. Charge rebuilds the total from the record; entering, leaving or completing a
 * percentage cell then adjusts it without reading the lines again. A percentage proposed by
 * EntreePourcentage or Complete is already counted, so the `ancien` given next to
 * QuittePourcentage must be that proposed value.
 */
#include "accounts/repartitioncarte.h"

#include "accounts/comptecarte.h"
#include "accounts/comptegrilles.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "server/clsana.h"
#include "server/clscompte.h"
#include "session/listes.h"

namespace accounts {

RepartitionCarte::RepartitionCarte(CarteCompte& carte)
    : m_carte(carte)
{
}

server::ClsCompte& RepartitionCarte::compte() const
{
    return m_carte.compte();
}

QList<RepartitionCarte::Ligne> RepartitionCarte::Charge()
{
    QList<Ligne> lignes;
    m_total = 0;
    m_chargee = true;
    QString precedent, nom;
    for (int i = 1; i <= CarteCompte::LignesAnalytiques; ++i) {
        const QString poste = compte().vAposte(i);
        if (poste.isEmpty()) break;
        // The name is looked up again only when the post differs from the line before.
        if (poste != precedent) nom = session::LibelleListe(QStringLiteral("LPOSTANA"), poste);
        precedent = poste;
        lignes.append({ poste, nom, compte().vApourcent(i) });
        m_total += compte().vApourcent(i);
    }
    return lignes;
}

double RepartitionCarte::EntreePourcentage(int ligne, double valeur)
{
    if (valeur != 0 || m_total >= 100) return 0;
    const double propose = PourcentageManquant(m_total);
    m_total += propose;
    compte().setApourcent(ligne, propose);
    return propose;
}

void RepartitionCarte::QuittePourcentage(int ligne, double ancien, double nouveau)
{
    // The total already includes `ancien`: at 100, replacing 40 by 25 leaves 85.
    if (ancien != nouveau) m_total = m_total - ancien + nouveau;
    compte().setApourcent(ligne, nouveau);
}

RepartitionCarte::PosteQuitte RepartitionCarte::QuittePoste(
    int ligne, const QString& ancien, const QString& saisi, const QStringList& postes)
{
    PosteQuitte r;
    QString poste = saisi.trimmed();
    if (poste == ancien.trimmed()) return r;
    if (poste.isEmpty()) {
        compte().setAposte(ligne, QString());
        r.resultat = Poste::Vide;
        return r;
    }
    server::ClsAna ana;
    ana.SetMessage(false);
    // Checked without "n'existe pas.": the list of posts that opens is the answer, where the
    // user picks the post or creates it.
    if (!ana.InitIdSaisi(poste, false)) {
        r.resultat = Poste::Inconnu;
        r.poste = poste;
        return r;
    }
    for (int n = 0; n < postes.size(); ++n) {
        if (n == ligne - 1) continue;
        if (postes.at(n).trimmed().compare(poste, Qt::CaseInsensitive) == 0) {
            core::MsgBoite(QStringLiteral("!# Ce poste analytique est déjà utilisé."));
            r.resultat = Poste::EnDouble;
            return r;
        }
    }
    compte().setAposte(ligne, poste);
    r.resultat = Poste::Accepte;
    r.poste = poste;
    r.nom = ana.vNom();
    return r;
}

std::optional<double> RepartitionCarte::Complete(int ligne, double valeur)
{
    // Compared after rounding, so a total a hair away from 100 through floating point counts as
    // complete.
    if (core::Arrondi(m_total, 2) == 100) return std::nullopt;
    const double pourcent = PourcentageComplement(m_total, valeur);
    compte().setApourcent(ligne, pourcent);
    // The total is whole: leaving the cell finds nothing more to count.
    m_total = 100;
    return pourcent;
}

} // namespace accounts
