#pragma once
// The trial balances: the general and historic balance (frmEditBal, edition "EDBALG") and the
// balances of the customers, suppliers, third parties and the global one (frmEditBal2,
// "EDBALGLO"). Their query is two parts, the accounts moved in the period (debit and credit
// summed per account) and the accounts not moved (0 and 0), chosen by the boxes "Mouvementés:"
// and "Non Mouvementés:"; "Soldés:" and "Non Soldés:" keep the accounts whose period debit equals
// their credit or not. Both parts test the same entry states, so that every account of the chart
// is in exactly one of them.
//
// The run answers the model's verbs: the root totals ("CUMULRACINE", "SETLIBELRACINE",
// "CALCUL"), the chosen collective group ("ESTCOLLECTIF", "IMPRCOLLECTIF", "FINCOLLECTIF") and,
// for frmEditBal2, one account's totals before and after the period ("SQLAVANT", "SQLAPRES").

#include "statements/criteresedition.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace statements {

enum class FenetreBalance {
    Generale, // frmEditBal: every account, the collective group, the filter in WHERE
    Tiers, // frmEditBal2: the variant's class of accounts, the filter in HAVING
};

struct CriteresBalance
{
    FenetreBalance fenetre = FenetreBalance::Generale;
    int typeEdition = 0;
    QString du, au; // the period fields as typed ("dd/mm/yy" or "dd/mm/yyyy")
    QString comptes = editions::Tout; // "Comptes :"
    QString classement = QStringLiteral("C"); // "C" account, "D" name
    bool validees = true, brouillard = false, simulation = false;
    bool reports = true; // "Reports à nouveau:"
    bool mouvementes = true, nonMouvementes = true;
    bool soldes = true, nonSoldes = true;
    QString filtre; // the filter window's condition
};

// The code, the title, the caption, the help topic of each window's variant.
QString CodeBalance(FenetreBalance f);
QString TitreBalance(FenetreBalance f, int typeEdition);
QString CaptionBalance(FenetreBalance f, int typeEdition);
int AideBalance(FenetreBalance f, int typeEdition);
// frmEditBal2's condition on PlanCp.Compte for its variant ("PlanCp.Compte Like '41*'"...).
QString RestrictionClasse(int typeEdition);
// The line and header tables: Ecritures/EcrEnt, HEcritures/HEcrEnt for the historic balance.
QString TableLignes(const CriteresBalance& c);
QString TableEntetes(const CriteresBalance& c);

// The balance query. For frmEditBal2, `compte` and `place` give one account's totals before (2)
// or after (1) the period. The account goes in through the quoting helpers.
QString RequeteBalance(const CriteresBalance& c, const QString& compte = QString(), int place = 0);
// The starting and ending dates of a balance as the query reads them (the fields exchanged when
// the start is after the end); false when a date cannot be read.
bool OrdonnePeriode(QString& du, QString& au);

// The totals by account root of the run: for every root length whose box is checked, the
// accounts in order add their amounts to the root they begin with; a root total closes when the
// next account no longer begins with it.
class TotauxRacines
{
public:
    void Longueurs(const QList<int>& longueurs); // the checked root lengths
    void Vide();
    // Closes the roots the account leaves (all for ""), then adds its amounts to its roots. The
    // number of root totals closed, longest root first.
    int Cumule(const QString& compte, double debit, double credit);
    struct Total
    {
        QString racine;
        double debit = 0;
        double credit = 0;
    };
    // The closed total i (from 1), of the last Cumule.
    const Total* Ferme(int i) const;

private:
    QList<int> m_longueurs;
    QList<Total> m_ouverts; // one per length, racine empty while none is open
    QList<Total> m_fermes;
};

// Whether the account belongs to the collective group of these roots (accounts/racines.h): one of
// its groups includes the account through its last matching root.
bool DansCollectif(const QString& compte, const QString& racines);

// The checks of the balances' own groups ("Etat des comptes", soldés or not): the message and the
// box the focus goes back to; nothing when they pass.
struct RefusCritere
{
    QString message;
    int coche = 0;
};
std::optional<RefusCritere> ControleBalance(const CriteresBalance& c);

// The roots of a collective group (table Collectifs); "" for an empty or unknown code.
QString RacinesCollectif(const QString& code);

// The verbs a balance's run answers besides its query.
class VerbesBalance
{
public:
    // A run starts: the root lengths checked, the roots of the collective group chosen.
    void Debut(const QList<int>& recapitulatifs, const QString& racinesCollectif);
    // The answer to the verb (upper case); Empty for a verb of neither window.
    vb::Variant Verbe(const CriteresBalance& c, const QString& verbe, QList<vb::Variant>& args);

private:
    TotauxRacines m_racines;
    QString m_racinesCollectif;
    bool m_dansCollectif = false; // the last account given was in the collective
};

} // namespace statements
