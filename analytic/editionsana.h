#pragma once
// The editions of the analytic lines (table EcrAna): the analytic journal (edition "ANAJOU"), the
// analytic ledger ("ANAGDL") and the analytic statistics ("ANASTA") of frmEditAjg, and the
// analytic balance ("BALANA") of frmBalAna. Here are their statements, built from the criteria in
// the Jet text the data engine reads, and the answers of their runs to the models' verbs and
// value numbers; the windows (analytic/fenetres) only read their fields into the criteria.
//
// Every criterion typed reaches the SQL through the criteria service (values quoted) or as a
// number; the further filter is accepted only as one condition. Amounts follow the sign rule of
// core/montantsigne.h (Sens x Signe x Montant, a missing Signe counting as 1); totals are kept in
// Currency, so that they equal the raw sums.
//
// The dynamic editions (output "D") write their rows into a table of the workstation
// ("TempoAnaAjg" or "TempoAnaBalance" followed by the workstation letter), dropped when the run
// ends whatever happens, and a stale one of this workstation dropped before the next run.

#include "core/periodes.h"
#include "platform/dao/dao.h"
#include "platform/vb/variant.h"

#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace analytic {

// ---------------------------------------------------------------- journal, ledger, statistics

enum TypeEditionAna : int { JournalAna = 1, GrandLivreAna = 2, StatistiquesAna = 3 };

struct DescriptionEditionAna
{
    QString caption, code, titre;
    int aide = 0;
};
// Types outside 1 to 3 are the journal.
const DescriptionEditionAna& DescriptionAna(int typeEdition);
// The screen edition's context code of the three editions.
inline const QString ContexteAjg = QStringLiteral("ANAJOUR");

struct CriteresEditionAna
{
    int typeEdition = JournalAna;
    core::ChampPeriode du { QString(), QStringLiteral("D JMA RCH") };
    core::ChampPeriode au { QString(), QStringLiteral("D JMA RCH") };
    QString periode; // the period code shown beside the dates
    QString postes = QStringLiteral("Tout"), familles = QStringLiteral("Tout");
    QString comptes = QStringLiteral("Tout"), journaux = QStringLiteral("Tout");
    int niveauFamille = 0; // "Niveau Famille:", 0 none
    bool validees = true, brouillard = true, simulation = true;
    bool liees = true, nonLiees = true; // "Liées comptablement:", "Non liées"
    QString filtre; // the further filter's condition
    bool racinesCumulees = false; // preference "ANARAC" = "O"
    QString tableDynamique; // the dynamic edition's table; empty: a printed edition
};

// "TempoAnaAjg" and the workstation letter.
QString TableTempoAjg();

// The family of a post at the level (0: its whole code): with cumulated roots the code up to its
// n-th ".", else its n-th segment alone.
QString GetNiveauFamille(int niveau, bool racinesCumulees);
// The detail lines (journal, ledger, the dynamic table when `tableDynamique` is set): EcrAna.*,
// FamSelection, Débit, Crédit, Solde.
QString CreeRequete(const CriteresEditionAna& c, bool avecFamille);
// The monthly sums of the statistics by journal (and family), post and month.
QString CreeRequete2(const CriteresEditionAna& c, bool avecFamille);
// The detail lines with the post's family (Famille, FamSelection), families of the level and deeper.
QString CreeRequete3(const CriteresEditionAna& c);
// The condition the print engine asks of the analytic lines (alias "Ecrana"): the criteria
// without the states and the links; the further filter alone when nothing else.
QString ConditionSelection(const CriteresEditionAna& c);

// The totals of the statistics: charges (accounts "6..."), products ("7...", a credit counting
// positive) and the other accounts, at level 0 (the edition), 1 (the family), 2 (the post) and 3
// (the account).
class TotauxStatistiques
{
public:
    struct Ligne
    {
        QString famille, code, compte;
        vb::Currency montant; // Sens x Signe x Montant
    };
    void Vide(); // every total, the kept family, post and account
    void DebutCumul(); // level 0 to zero
    void CumulGeneral(const Ligne& l); // adds to level 0
    // Levels 1 to 3 follow the line (a new family, post or account starts its totals again).
    void Detail(const Ligne& l, bool modeFamille);
    // The value of the number (50 to 85); Empty for a share with a divisor of 0 or another number.
    vb::Variant Valeur(int numero) const;

private:
    enum Genre { Charges, Produits, Autres };
    static Genre genre(const QString& compte);
    void ajoute(int niveau, const Ligne& l);
    double total(int niveau) const;
    std::array<std::array<vb::Currency, 3>, 4> m_totaux {};
    QString m_famille, m_code, m_compte;
};

// The run of frmEditAjg as the print engine and the model see it: the criteria as the window
// holds them now, the statements, the verbs, the values.
class ExecutionEditionAna
{
public:
    // The criteria of the window at the time of each call.
    std::function<CriteresEditionAna()> criteres;

    // Code 1 (a copy starts): every total to 0, family mode cleared.
    void DebutExemplaire();
    // The verbs (any case); Empty for a verb of no one here.
    vb::Variant Verbe(const QString& verbe, QList<vb::Variant>& args);
    // Values 1 to 7 (criteria) and 50 to 85 (statistics); Empty for another number.
    vb::Variant Valeur(int numero) const;
    // Whether the line of entry line `numEcr` is printed by its voucher's state (0: a free line).
    bool EstOk(long numEcr);
    // "STATCUMUL": level 0 from every line of the run's statement passing the state test.
    void StatCumul();
    // "STATDETAIL" on one line.
    void StatDetail(const TotauxStatistiques::Ligne& l) { m_totaux.Detail(l, m_modeFamille); }
    const TotauxStatistiques& totaux() const { return m_totaux; }
    // The statement handed to the model last.
    const QString& requete() const { return m_requete; }

private:
    TotauxStatistiques m_totaux;
    bool m_modeFamille = false;
    QString m_requete;
};

// ---------------------------------------------------------------- analytic balance

inline const QString CodeBalanceAna = QStringLiteral("BALANA");
inline const QString ContexteBalanceAna = QStringLiteral("ANABAL");
inline const QString TitreBalanceAna = QStringLiteral("Balance analytique");
inline const QString CaptionBalanceAna = QStringLiteral("Edition de la balance analytique");
inline const QString MessageNiveauRupture = QStringLiteral("!#Il faut au moins un niveau de rupture.");
inline constexpr int NiveauxBalanceAna = 9;

struct CriteresBalanceAna
{
    core::ChampPeriode du { QString(), QStringLiteral("D JMA RCH") };
    core::ChampPeriode au { QString(), QStringLiteral("D JMA RCH") };
    QString periode;
    QString postes = QStringLiteral("Tout"), familles = QStringLiteral("Tout"), comptes = QStringLiteral("Tout");
    QString origine = QStringLiteral("T"); // "E" without entry, "C" linked, "T" all
    std::array<bool, NiveauxBalanceAna> niveaux {}; // "Récapitulatif:" 1 to 9
    QString filtre;
    QString tableDynamique;
};

// "TempoAnaBalance" and the workstation letter.
QString TableTempoBalance();
// The origin's condition: " EcrAna.NumEcr <> 0 " (C), " EcrAna.NumEcr = 0 " (E), "" (T).
QString GetSqlLiee(const QString& origine);
// By post then account (into the dynamic table when set), by account, by account then post.
QString RequeteBalanceAna(const CriteresBalanceAna& c);
QString RequeteBalanceCompte(const CriteresBalanceAna& c);
QString RequeteBalanceInvert(const CriteresBalanceAna& c);

// The totals of the balance's levels: "CUMULRACINE" adds to every level 1 to 9 and to the whole
// (level 0), "CALCUL" makes a level's totals the current amounts and starts it again.
class TotauxBalanceAna
{
public:
    void Vide();
    void Cumule(vb::Currency debit, vb::Currency credit);
    void Calcule(int niveau);
    // 9, 10, 28, 29: the current debit, credit, debit balance, credit balance.
    vb::Variant Courant(int numero) const;

private:
    struct Totaux
    {
        qint64 debit = 0, credit = 0, soldeDebit = 0, soldeCredit = 0; // Currency's raw units
    };
    std::array<Totaux, NiveauxBalanceAna + 1> m_niveaux {};
    Totaux m_courant;
};

class ExecutionBalanceAna
{
public:
    std::function<CriteresBalanceAna()> criteres;

    // Before each run: the totals to zero.
    void Debut() { m_totaux.Vide(); }
    vb::Variant Verbe(const QString& verbe, QList<vb::Variant>& args);
    vb::Variant Valeur(int numero) const;
    const QString& requete() const { return m_requete; }

private:
    TotauxBalanceAna m_totaux;
    QString m_requete;
};

// ---------------------------------------------------------------- dynamic tables

// The workstation's dynamic table: dropped (a stale one) when made, dropped again when it goes,
// whatever the run did in between.
class TableDynamique
{
public:
    explicit TableDynamique(QString nom);
    ~TableDynamique();
    TableDynamique(const TableDynamique&) = delete;
    TableDynamique& operator=(const TableDynamique&) = delete;
    const QString& nom() const { return m_nom; }
    // Runs the SELECT ... INTO, adds the primary index on `champsIndex` ("Code;Compte") and gives
    // the table and its fields their display names; the number of rows, nothing when the
    // statement failed (its message in `erreur`).
    std::optional<long> Remplit(const QString& sql, const QString& champsIndex, const QString& nomClair,
        const QList<QPair<QString, QString>>& nomsChamps, QString* erreur = nullptr);
    static void Supprime(const QString& nom);

private:
    QString m_nom;
};

} // namespace analytic
