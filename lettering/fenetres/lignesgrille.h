#pragma once
// The entry lines of a reconciliation grid (frmRapBanque's entries grid, frmRapManu's grid) as
// pointing reads and marks them, and the filling of such a grid from the lines of a search. The
// grids hold the lines in memory: pointing writes each line itself, then marks it here.

#include "core/valeurs.h"
#include "grid/scroll.h"
#include "lettering/pointage.h"
#include "platform/vb/operations.h"
#include "session/listes.h"

#include <algorithm>

namespace lettering {

inline QString celluleGrille(const vb::Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v); }

// The label of a code of the grid: the journal's name, the account's name; "" for another column.
inline QString LibelleCodeGrille(const vb::Variant& cle, const vb::Variant& valeur)
{
    const QString champ = celluleGrille(cle).toUpper();
    if (champ == QLatin1String("JOURNAL")) return session::LibelleListe(QStringLiteral("LJOURN"), celluleGrille(valeur));
    if (champ == QLatin1String("COMPTE")) return session::LibelleListe(QStringLiteral("LPC"), celluleGrille(valeur));
    return QString();
}

// The converter's step shown in a grid's monetary columns (nothing without a grid).
inline void MontreTauxGrille(grid::Scroll* g, double taux, bool inverse)
{
    if (!g) return;
    g->TauxInverse(inverse ? -1 : 0);
    g->Cours(taux);
    g->Refresh();
}

class LignesGrille : public LignesRap
{
public:
    explicit LignesGrille(grid::Scroll& g)
        : m_g(g)
    {
    }
    int nombre() const override { return m_g.CurMaxLigne(); }
    LigneRap ligne(int i) const override
    {
        LigneRap l;
        l.numero = static_cast<long>(core::ValNum(m_g.DonneeL(i, QStringLiteral("NUMERO"))));
        l.piece = static_cast<long>(core::ValNum(m_g.DonneeL(i, QStringLiteral("PIECE"))));
        l.journal = celluleGrille(m_g.DonneeL(i, QStringLiteral("JOURNAL")));
        l.compte = celluleGrille(m_g.DonneeL(i, QStringLiteral("COMPTE")));
        l.reference = celluleGrille(m_g.DonneeL(i, QStringLiteral("REF")));
        l.debit = VersMontant(m_g.DonneeL(i, QStringLiteral("DEBIT")));
        l.credit = VersMontant(m_g.DonneeL(i, QStringLiteral("CREDIT")));
        l.devDebit = VersMontant(m_g.DonneeL(i, QStringLiteral("DEVDEB")));
        l.devCredit = VersMontant(m_g.DonneeL(i, QStringLiteral("DEVCRE")));
        l.carRap = celluleGrille(m_g.DonneeL(i, QStringLiteral("CARRAP")));
        l.dateRap = celluleGrille(m_g.DonneeL(i, QStringLiteral("DATERAP")));
        l.typeRap = celluleGrille(m_g.DonneeL(i, QStringLiteral("TYPERAP")));
        return l;
    }
    void marque(int i, const QString& carRap, const QString& dateRap, const QString& typeRap) override
    {
        m_g.DonneeL(i, QStringLiteral("CARRAP"), carRap);
        m_g.DonneeL(i, QStringLiteral("DATERAP"), dateRap);
        m_g.DonneeL(i, QStringLiteral("TYPERAP"), typeRap);
        m_g.DonneeL(i, QStringLiteral("POINTAGE"), vb::Variant(carRap.isEmpty() ? 0 : 1));
    }

private:
    grid::Scroll& m_g;
};

// The grid holds the lines (32,000 at the most), its first line current.
inline void RemplitGrille(grid::Scroll& g, const LignesMemoire& lignes)
{
    g.MajEcran(0);
    g.EffaceDonnee(0, std::nullopt, true);
    LignesGrille grille(g);
    for (int i = 1; i <= std::min<int>(lignes.nombre(), 32000); ++i) {
        const LigneRap& l = lignes.lignes.at(i - 1);
        g.DonneeL(i, QStringLiteral("NUMERO"), vb::Variant(static_cast<long long>(l.numero)));
        g.DonneeL(i, QStringLiteral("PIECE"), vb::Variant(static_cast<long long>(l.piece)));
        g.DonneeL(i, QStringLiteral("JOURNAL"), l.journal);
        g.DonneeL(i, QStringLiteral("COMPTE"), l.compte);
        g.DonneeL(i, QStringLiteral("REF"), l.reference);
        g.DonneeL(i, QStringLiteral("DATE"), l.date);
        g.DonneeL(i, QStringLiteral("LIBM"), l.libelle);
        g.DonneeL(i, QStringLiteral("DEBIT"), vb::Variant(l.debit));
        g.DonneeL(i, QStringLiteral("CREDIT"), vb::Variant(l.credit));
        g.DonneeL(i, QStringLiteral("DEVISE"), l.devise);
        g.DonneeL(i, QStringLiteral("DEVDEB"), vb::Variant(l.devDebit));
        g.DonneeL(i, QStringLiteral("DEVCRE"), vb::Variant(l.devCredit));
        grille.marque(i, l.carRap, l.dateRap, l.typeRap);
    }
    g.MajEcran(-1);
    g.CurLig(1);
    g.Refresh();
}

} // namespace lettering
