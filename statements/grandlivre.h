#pragma once
// The general ledger in its seven variants (customers, suppliers, third parties, general, global,
// bank book, past year): the query of the older ledger models (CreeRequete), the query of the
// current ones (GetNewRequete: detail lines, totals of the accounts printed as cumulated, blocks
// of a collective account), the balances brought forward from the start of the fiscal year, and
// the owner of the print job, which answers the verbs of the ledger models.
//
// Every value typed by the user reaches the SQL through the criteria service or the quoting
// helpers; the balance of one account is read through a parameter, never pasted.

#include "core/periodes.h"
#include "platform/vb/variant.h"
#include "print/proprietaire.h"

#include <QHash>
#include <QString>
#include <optional>

namespace statements {

enum class VarianteGrandLivre : int {
    Clients = 0,
    Fournisseurs = 1,
    Tiers = 2,
    General = 3,
    Global = 4,
    Banque = 5,
    Historique = 6,
};

// What each variant is: its caption, edition code, help context, printed title, and whether it
// reads the past year's tables.
struct DescriptionGrandLivre
{
    QString caption;
    QString code;
    int aide = 0;
    QString titre;
    bool historique = false;
};
// Variants outside 0 to 6 are the customers' ledger.
const DescriptionGrandLivre& DescriptionVariante(int typeEdition);
// The account range of a variant when no account is chosen, on `table`.Compte ("" for none);
// `planComptable` gives the list restriction written on PlanCp for the account list.
QString PlageComptes(int typeEdition, const QString& table, bool planComptable = false);

// How the accounts printed as cumulated are totalled.
enum class CumulComptes { Mensuel, Journal, Periode };

struct CriteresGrandLivre
{
    int typeEdition = 0;
    core::ChampPeriode du { QString(), QStringLiteral("D JMA RCH") };
    core::ChampPeriode au { QString(), QStringLiteral("D JMA RCH") };
    QString comptes = QStringLiteral("Tout");
    QString classement = QStringLiteral("C"); // "D": by account name
    QString collectif; // a collective account's code; empty: none
    bool cumules = false; // "Comptes cumulés :"
    bool valides = true, brouillards = false, simulations = false;
    bool lettrees = true, nonLettrees = true; // pointed and unpointed for the bank book
    bool reports = true; // "Report à nouveau:"
    QString filtre; // the further filter's condition (sqlwhere)
    QString dateEdition; // "dd/mm/yy"; empty: today
};

// The lines table and the headers table of the variant.
QString TableLignes(int typeEdition);
QString TableEntetes(int typeEdition);

// The first and last day of the period, in order; Empty when the field is empty.
vb::Variant PremierJour(const CriteresGrandLivre& c);
vb::Variant DernierJour(const CriteresGrandLivre& c);

// The query of the older ledger models. `erreur` gets the message of an invalid criterion, and
// nothing is returned then.
std::optional<QString> CreeRequete(CriteresGrandLivre c, QString* erreur = nullptr);

struct OptionsNouvelleRequete
{
    CumulComptes cumul = CumulComptes::Mensuel;
    bool etats = false; // the detail with the voucher states ("S", "B", "V" in Etat)
    bool triReference = false; // by reference within a date
    bool sansTri = false; // the rows in no order: enough to know whether there is any
};
// The query of the current ledger models: one column set (Compte, Nom, DateEcriture, Reference,
// Journal, Libellé, Débit, Crédit, Solde, Numero) for the collective's block, the detail lines of
// the accounts not cumulated and the totals of the cumulated ones.
std::optional<QString> GetNewRequete(CriteresGrandLivre c, const OptionsNouvelleRequete& o = {}, QString* erreur = nullptr);

// The start of the fiscal year holding the day (the row of Exercices whose span holds it);
// Empty when no row holds it.
vb::Variant DebutExercice(const vb::Variant& jour);
// The balances brought forward (Compte, Solde), or "" when there are none: the period starts on
// the fiscal year's first day, or no fiscal year holds that day.
std::optional<QString> RequeteSoldesOuverture(CriteresGrandLivre c, QString* erreur = nullptr);
// The balance of one account from the fiscal year's start to the day before the period.
vb::Currency SoldeOuvertureCompte(const CriteresGrandLivre& c, const QString& compte);

// The owner of a ledger job: builds the queries once per run and answers the verbs of the model.
class GrandLivre : public print::ProprietaireImpression
{
public:
    explicit GrandLivre(CriteresGrandLivre criteres);

    vb::Variant Proprietaire(const QString& verbe, QList<vb::Variant>& args) override;
    // The balance brought forward of the account; 0 without opening balances.
    vb::Currency GetReport(const QString& compte) const;

    // Prepares the run (query and balances brought forward) and hands the job to the engine with
    // the edition code of the variant (or `code` when given), its title, the parameter set and
    // the output; "!#Aucune donnée..." when nothing is selected, a criterion's message when one is
    // invalid. True when the job was handed over and printed.
    bool Imprime(int parametrage, const QString& sortie, const QString& code = QString(),
        const QString& fichierPdf = QString());
    // The same preparation without printing: false with its message when it cannot run.
    bool Prepare(QString* message = nullptr);

    const CriteresGrandLivre& criteres() const { return m_criteres; }
    const QString& requete() const { return m_requete; }
    const QHash<QString, vb::Currency>& soldesOuverture() const { return m_soldes; }

private:
    struct Totaux
    {
        vb::Currency debit, credit;
        void ajoute(vb::Currency d, vb::Currency c);
        void retire(vb::Currency d, vb::Currency c);
    };
    bool compteCumule(const QString& compte);
    QString requeteNouvelle(const QList<vb::Variant>& args);

    CriteresGrandLivre m_criteres;
    QString m_requete;
    bool m_reportsApplicables = false;
    QHash<QString, vb::Currency> m_soldes;
    QHash<QString, bool> m_cumules;
    QString m_compte, m_mois, m_collectif;
    Totaux m_totCompte, m_totMois, m_totCollectif, m_totGeneral;
    bool m_triReference = false;
};

} // namespace statements
