#include "entry/vieligne.h"

#include "core/valeurs.h"
#include "entry/colonnes.h"

namespace entry {

namespace {

    const QString kSansDroitLigne = QStringLiteral("!#Vous n'avez pas les droits nécessaires@ pour supprimer la ligne.");

    DecisionSortie libere()
    {
        DecisionSortie d;
        d.libereCompte = true;
        return d;
    }

    bool solde(double debit, double credit, int decimales) { return core::Arrondi(debit - credit, decimales) == 0; }

} // namespace

const QStringList& VieLigne::ColonnesProposees()
{
    static const QStringList c = { colonne::Ref, colonne::LibManu, colonne::Date, colonne::Devise };
    return c;
}

// A stored line is deleted with the right to delete lines; without it the stored line comes back.
DecisionSortie VieLigne::suppression(const SortieLigne& s) const
{
    DecisionSortie d;
    if (s.droitSuppression && !s.droitSuppression()) {
        d.action = ActionLigne::RefuseSuppression;
        d.message = kSansDroitLigne;
        return d;
    }
    d.action = ActionLigne::Supprime;
    d.effaceModification = true;
    d.libereCompte = true;
    return d;
}

DecisionSortie VieLigne::sortie(const CellulesLigne& c, const SortieLigne& s) const
{
    if (s.modeleEnCours) return {};
    const bool stockee = c.nombre(colonne::Numero) != 0;
    // Leaving for "&Quitter;Ech" from a line without account or amount: a stored line left empty
    // goes, anything else is left as it is.
    if (s.vers == VersLigne::Quitter && c.texte(colonne::Compte).isEmpty()
        && c.nombre(colonne::Debit) + c.nombre(colonne::Credit) == 0) {
        if (stockee && LigneVide(c, m_options)) return suppression(s);
        return libere();
    }
    if (s.vers == VersLigne::Consultation || s.vers == VersLigne::Complement) return {};
    if (s.vers == VersLigne::SupprLigne) {
        // An account being lettered by hand keeps its lines, on this workstation too.
        const QString compte = c.texte(colonne::Compte);
        const QString tenant = compte.isEmpty() || !s.lettrageEnCours ? QString() : s.lettrageEnCours(compte);
        if (!tenant.isEmpty()) {
            DecisionSortie d;
            d.action = ActionLigne::Refuse;
            d.message = QStringLiteral("!#") + tenant;
            d.titre = QStringLiteral("Suppression refusée");
            return d;
        }
        // A voucher of its own loses the label it was given; a model's label stays with it.
        DecisionSortie d = libere();
        d.videLibellePiece = !s.modeleApplique;
        return d;
    }
    if (s.retireeParGrille) return libere();
    if (LigneVide(c, m_options)) {
        if (stockee) return suppression(s);
        DecisionSortie d;
        d.action = ActionLigne::EffacePropositions;
        d.effaceModification = true;
        return d;
    }
    // The buttons that work on the line's account keep it reserved ("Consultation" went above).
    const bool compteGarde = s.vers == VersLigne::LienLigne;
    if (!s.modifiee) {
        DecisionSortie d;
        d.libereCompte = !compteGarde;
        return d;
    }
    DecisionSortie d;
    d.action = ActionLigne::Enregistre;
    d.effaceModification = true;
    d.quittePiece = s.vers == VersLigne::Filtre;
    d.libereCompte = !compteGarde;
    return d;
}

PlanEcriture VieLigne::enregistrement(const CellulesLigne& c, const ContexteLignes& ctx, bool colonnesDeviseVisibles,
    bool multiDevise, bool enteteModifiee, long piece, const QList<RubriqueObligatoire>& obligatoires) const
{
    PlanEcriture p;
    p.refus = ControleLigne(c, ctx, colonnesDeviseVisibles, multiDevise, obligatoires);
    p.ecritEntete = p.refus.isEmpty() && (enteteModifiee || piece == 0);
    return p;
}

bool VieLigne::ReprendReference(LignesGrille& lignes, const QString& tapee, const QString& ecrite)
{
    if (tapee.isEmpty() || ecrite == tapee) return false;
    for (int i = 1; i <= lignes.nombre(); ++i) {
        const std::unique_ptr<CellulesLigne> autre = lignes.ligne(i);
        if (autre->texte(colonne::Ref) == tapee) autre->fixe(colonne::Ref, ecrite);
    }
    return true;
}

std::optional<bool> VieLigne::finAutomatique(const FinAutomatique& f, LignesGrille& lignes) const
{
    const std::optional<bool> inchangee = f.premiereEcriture ? std::optional<bool>(false) : std::nullopt;
    if (!m_options.active(option::E32) || !f.avance) return inchangee;
    if (f.premiereEcriture) {
        if (f.lignesModele != 0 && f.lignesModele != f.ligne) return false;
        const bool zoneEuro = f.deviseZoneEuro && f.deviseZoneEuro();
        return zoneEuro ? solde(f.totaux.devDebit, f.totaux.devCredit, f.decimales)
                        : solde(f.totaux.debit, f.totaux.credit, f.decimales);
    }
    if (!solde(f.totaux.debit, f.totaux.credit, f.decimales)) return std::nullopt;
    const bool suiteStockee = f.ligne < lignes.nombre() && lignes.ligne(f.ligne + 1)->nombre(colonne::Numero) != 0;
    return !suiteStockee;
}

} // namespace entry
