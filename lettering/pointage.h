#pragma once
// Pointing the booked lines of a search against the current statement amount A: the space bar on
// a line, the points and unpoints of PointeLignes, the validation SetPointage, the inversion and
// the pointed totals. Single-line pointing (M false) keeps one line for A: pointing another first
// unpoints it. Multi-line pointing (M true) sums the statement values of the pointed lines in T,
// and the amount is linked at validation only when they add up to A; otherwise every line pointed
// is unpointed again.
//
// Marks are written to the entry lines as the user points, each line under the reservation of its
// voucher (option 25, the wait window while another workstation holds it) in a short transaction
// of its own; a line whose voucher is given up keeps its marks and is not counted. The lines are
// those of the entries grid, seen through LignesRap.

#include "lettering/rapprochement.h"

#include <QList>
#include <QString>
#include <optional>

namespace lettering {

// A line of the entries grid as pointing reads it.
struct LigneRap
{
    long numero = 0;
    long piece = 0;
    QString journal, compte, reference;
    QString date, libelle, devise; // as shown
    vb::Currency debit, credit, devDebit, devCredit;
    QString carRap, dateRap, typeRap;
    bool pointee() const { return !carRap.isEmpty(); }
};

// The lines pointing works on (1-based); `marque` shows what was written on line i.
class LignesRap
{
public:
    virtual ~LignesRap() = default;
    virtual int nombre() const = 0;
    virtual LigneRap ligne(int i) const = 0;
    virtual void marque(int i, const QString& carRap, const QString& dateRap, const QString& typeRap) = 0;
};

// Lines held in memory (a search read at once).
class LignesMemoire : public LignesRap
{
public:
    QList<LigneRap> lignes;
    int nombre() const override { return static_cast<int>(lignes.size()); }
    LigneRap ligne(int i) const override { return lignes.value(i - 1); }
    void marque(int i, const QString& carRap, const QString& dateRap, const QString& typeRap) override;
};
// The rows of a search query (RequeteRecherche and its order) as lines.
LignesMemoire LitLignes(const QString& requete);

// The wait text while another workstation holds the voucher.
QString TexteAttentePiece(long piece, const QString& journal, const QString& reference);
// Writes the marks of one entry line (pointed with `m`, or unpointed) under the reservation of
// its voucher; false when the voucher was given up or the write failed (nothing written).
// `attente`: the wait text ("" for TexteAttentePiece).
bool EcritMarques(const LigneRap& l, bool pointer, const Marques& m, Mode mode, const QString& attente = QString());

// The four panels and what remains.
struct Panneaux
{
    vb::Currency ecrituresRapprochees; // debit - credit of the pointed lines
    vb::Currency ecrituresNonRapprochees;
    vb::Currency montantsRapproches;
    vb::Currency montantsNonRapproches;
};

class Pointage
{
public:
    Pointage(Mode mode, const Marques& marques, const QString& monnaieTenue);

    // The current statement amount (a new one starts single-line pointing afresh).
    void montant(vb::Currency a, const QString& devise, const QString& lien, int etat);
    vb::Currency A() const { return m_a; }
    vb::Currency T() const { return m_t; }
    int N() const { return m_n; }
    bool M() const { return m_m; }
    const QString& lien() const { return m_lien; }
    int etat() const { return m_etat; }
    void multiLignes(bool m) { m_m = m; }
    void total(vb::Currency t) { m_t = t; }
    void etat(int e) { m_etat = e; }
    void lien(const QString& l) { m_lien = l; }
    void marques(const Marques& m) { m_marques = m; }
    const Marques& marques() const { return m_marques; }
    Mode mode() const { return m_mode; }

    // The statement value of a line: (debit - credit) x s, in the amount's currency.
    vb::Currency valeur(const LigneRap& l) const;

    // Before a search N is 0; after it, the lines shown. A link of several lines starts
    // multi-line pointing with T = A.
    void avantRecherche() { m_n = 0; }
    void apresRecherche(int lignesTrouvees);

    // The space bar on line i: false when the line has no entry number (two beeps).
    bool espace(LignesRap& lignes, int i);
    // Points or unpoints line i, or every line when none is given; how many lines were written.
    int PointeLignes(LignesRap& lignes, bool pointer, std::optional<int> ligne = std::nullopt);
    // Validates the pointing of A (multi-line only): links the lines when they add up to A,
    // otherwise unpoints them.
    void SetPointage(LignesRap& lignes);
    // Asks, then inverts the pointing of every line shown and tells what was done; nothing when
    // the user does not confirm.
    struct Bilan
    {
        int pointees = 0;
        int depointees = 0;
    };
    std::optional<Bilan> TraitementInversion(LignesRap& lignes);
    static QString TexteBilan(const Bilan& b);

    // The pointed totals moved by the change of T since the last update (unless the totals wait
    // for "&Calculer").
    void MajTotauxEcritures(Panneaux& p, bool calculerActif);

private:
    bool ecrit(LignesRap& lignes, int i, bool pointer);

    Mode m_mode;
    Marques m_marques;
    QString m_monnaieTenue;
    vb::Currency m_a;
    QString m_devise;
    vb::Currency m_t;
    vb::Currency m_t0;
    int m_n = 0;
    bool m_m = false;
    QString m_lien;
    int m_etat = 0;
};

// The line totals of the bank account (InitPanelEcr): debit - credit of the pointed lines and of
// the others, rounded to the company's decimals.
std::pair<vb::Currency, vb::Currency> TotauxLignes(Mode mode, const QString& compte, const QString& journal);
// The statement totals: amounts converted into the keeping currency at `date`; ETAT 0 into the
// amounts not reconciled.
struct MontantReleve;
void CalculTotauxMontants(const QList<MontantReleve>& montants, const QString& monnaieTenue, Panneaux& p);
// What remains: "Reste x à rapprocher." (rapproche false) or "Relevé rapproché.".
struct EcartReleve
{
    QString texte;
    bool rapproche = false;
};
EcartReleve AfficheEcart(Mode mode, vb::Currency ecrituresRapprochees, vb::Currency soldeReleve);

} // namespace lettering
