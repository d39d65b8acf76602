/*
 * Computes the amount and the side of a model line from the text of its formula. EvalueLigneModele
 * either balances the lines above through MontantSolde, or rewrites the formula with amounts in
 * place of its references and gives the text to core::EvalueFormule. A VAT group is evaluated
 * first, on its own, and goes back into the text as a single number. Both ways end in
 * ArrondiDossier.
 */
#include "entry/calculmodele.h"

#include "accounts/formules.h"
#include "core/etat.h"
#include "core/formule.h"
#include "core/valeurs.h"

#include <cstdlib>

namespace entry {

MontantCalcule MontantSolde(vb::Currency solde, bool negatifs)
{
    const std::int64_t valeur = std::llabs(solde.raw());
    const bool positif = solde.raw() >= 0;
    if (!negatifs) return { vb::Currency::fromRaw(valeur), positif ? -1 : 1 };
    return { vb::Currency::fromRaw(-valeur), positif ? 1 : -1 };
}

bool MontantTtc(const QString& compte)
{
    return compte.startsWith(u'4') || compte.startsWith(u'5');
}

vb::Currency TvaMontant(vb::Currency montant, double taux, bool ttc)
{
    const double a = montant.toDouble();
    // At 19.6, a tax-included 1196 gives 1196 - 1000 = 196, and 1000 before tax gives the same
    // 196.
    return vb::Currency::fromDouble(ttc ? a - a / (1 + taux / 100.0) : a * taux / 100.0);
}

QString TexteNombreFormule(vb::Currency montant)
{
    const std::int64_t brut = montant.raw();
    // The sign is dropped in unsigned arithmetic, so that the most negative raw value does not
    // overflow as a plain -brut would.
    const std::uint64_t absolu = brut < 0 ? 0 - static_cast<std::uint64_t>(brut) : static_cast<std::uint64_t>(brut);
    QString texte = QString::number(absolu / 10000);
    const std::uint64_t decimales = absolu % 10000;
    if (decimales != 0) {
        // The raw value counts ten-thousandths, hence four digits with their leading zeros: raw
        // 500 gives 0 and "0500", cut to "05", so "0.05".
        QString d = QStringLiteral("%1").arg(decimales, 4, 10, QLatin1Char('0'));
        while (d.endsWith(u'0'))
            d.chop(1);
        texte += u'.' + d;
    }
    return (brut < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + texte;
}

vb::Currency ArrondiDossier(vb::Currency montant)
{
    return vb::Currency::fromDouble(core::Arrondi(montant.toDouble(), core::dossier().NbDecimalesDossier));
}

MontantCalcule EvalueLigneModele(const QString& formule, int sensModele, double tauxCompte,
    const QList<LigneModeleCalculee>& lignesAuDessus)
{
    if (formule.contains(QLatin1String("SOLDE"))) {
        std::int64_t solde = 0;
        bool negatifs = false;
        for (const LigneModeleCalculee& l : lignesAuDessus) {
            // A debit of 1000 and a credit of 196 leave 804, which MontantSolde turns into a
            // credit of 804.
            solde += l.sens * l.montant.raw();
            negatifs = negatifs || l.montant.raw() < 0;
        }
        MontantCalcule m = MontantSolde(vb::Currency::fromRaw(solde), negatifs);
        m.montant = ArrondiDossier(m.montant);
        return m;
    }
    using E = accounts::ElementFormule;
    const auto reference = [&](int ligne) -> const LigneModeleCalculee* {
        // Null for a line outside the list; both callers then write 0.
        return ligne >= 1 && ligne <= lignesAuDessus.size() ? &lignesAuDessus.at(ligne - 1) : nullptr;
    };
    const QList<E> elements = accounts::DecoupeFormule(formule);
    QString texte;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const E& e = elements.at(i);
        switch (e.genre) {
        case E::Ligne: {
            const LigneModeleCalculee* l = reference(e.ligne);
            texte += TexteNombreFormule(l ? l->montant : vb::Currency());
            break;
        }
        case E::DebutTva: {
            // The group up to its closing parenthesis (the rest of the text when it has none),
            // evaluated whole.
            QString groupe;
            bool ttc = false;
            // The index is the outer loop's own: it stops on the closing parenthesis, which the
            // outer ++i then steps over.
            for (++i; i < elements.size() && elements.at(i).genre != E::Fermante; ++i) {
                const E& d = elements.at(i);
                if (d.genre == E::Ligne) {
                    const LigneModeleCalculee* l = reference(d.ligne);
                    groupe += TexteNombreFormule(l ? l->montant : vb::Currency());
                    ttc = ttc || (l && MontantTtc(l->compte));
                } else {
                    groupe += d.texte;
                }
            }
            texte += TexteNombreFormule(TvaMontant(core::EvalueFormule(groupe), tauxCompte, ttc));
            break;
        }
        case E::Solde:
            break;
        default:
            texte += e.texte;
            break;
        }
    }
    return { ArrondiDossier(core::EvalueFormule(texte)), sensModele };
}

} // namespace entry
