/*
 * Prints an aged balance in one pass over the entries sorted by account. Imprime asks the loaded
 * model for the last column index, builds the columns with CalculeTranches, sizes the totals to
 * match and runs RequeteAgee. Each entry is added to its account's totals; a change of account
 * prints what has ended, then folds account totals into the group and group totals into the grand
 * total. Printing has to come before folding, because folding clears the figures just printed. The
 * model must be loaded before Imprime is called, since the column count is read from it.
 */
#include "statements/balanceagee.h"

#include "core/modbase.h"
#include "core/montantsigne.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "editions/criteres.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/numeroserreur.h"
#include "platform/vb/operations.h"
#include "print/deroulement.h"
#include "print/impression.h"
#include "print/modele.h"
#include "print/script.h"
#include "print/valeurs.h"
#include "statements/requetes.h"

#include <cmath>
#include <memory>

namespace statements {

int NombreTranchesModele()
{
    const int detail = print::IndexBloc(QStringLiteral("Detail"));
    if (detail < 0) return -1;
    // The larger result wins, so the tables cover the columns of both rubrics: 6 and 4 give 6,
    // hence seven columns, 0 to 6.
    return std::max(print::ChercheControlBloc(detail, RubriqueTrancheDossier),
        print::ChercheControlBloc(detail, RubriqueTrancheDevise));
}

Tranches CalculeTranches(int c, const vb::Variant& reference, const QString& periode)
{
    if (c < 0) vb::leveErreur(vb::ErrIndiceHorsSelection, QStringLiteral("Le modèle de la balance âgée n'a pas de colonne."));
    vb::Variant r = core::DateSiecle(reference);
    // An empty or unreadable reference becomes today's date, so the DateAdd calls below have a
    // real date to start from.
    if (!vb::IsDate(r)) r = vb::Variant(vb::Date());
    QString intervalle = QStringLiteral("d");
    int pas = 30;
    int unite = 30;
    const QString code = periode.trimmed();
    if (code == QLatin1String("2")) pas = unite = 45;
    else if (code == QLatin1String("3")) pas = unite = 30;
    else if (code == QLatin1String("4")) pas = unite = 15;
    else if (code == QLatin1String("5")) pas = unite = 7;
    else {
        // Monthly: the columns start on the first of a month.
        r = vb::Variant(vb::DateSerial(vb::Year(r), vb::Month(r), 1));
        // Months differ in length, so the start dates step by calendar month while the labels keep
        // counting 30 days: two columns after the reference the label is 60, whatever the months.
        intervalle = QStringLiteral("m");
        pas = 1;
    }
    Tranches t;
    t.libelles = QList<vb::Variant>(c + 1);
    t.dates = QList<vb::Variant>(c + 1);
    const int moitie = c / 2;
    // c is the last index, not a count. With c = 6, i runs from -3 to 3 and k from 0 to 6; with c
    // = 5, i runs from -2 to 3 and k from 0 to 5, the odd column falling after the reference.
    for (int i = -moitie; i <= moitie + c % 2; ++i) {
        const int k = moitie + i;
        t.libelles[k] = vb::Variant(unite * i);
        t.dates[k] = vb::Variant(vb::DateAdd(intervalle, double(pas) * i, r));
    }
    // These overwrite numbers the loop has just written, so they must come after it. Emptying date
    // 0 leaves that column without a start, as ColonneTranche expects.
    t.libelles[0] = vb::Variant(QStringLiteral("Avant"));
    t.dates[0] = vb::Variant();
    t.libelles[c] = vb::Variant(QStringLiteral("Après"));
    t.libelles[moitie] = vb::Variant(QStringLiteral("Référence"));
    return t;
}

int ColonneTranche(const Tranches& t, const vb::Variant& date)
{
    if (!vb::IsDate(date)) return 0;
    // The time of day is dropped. Starts rise with k, so scanning down from the last column makes
    // the first hit the latest start: with starts on 1 January, 1 February and 1 March, 15
    // February fails on March and stops on February.
    const double d = std::floor(vb::CDbl(date));
    for (int k = t.nombre() - 1; k >= 1; --k)
        if (vb::IsDate(t.dates.at(k)) && vb::CDbl(t.dates.at(k)) <= d) return k;
    return 0;
}

QString GroupeTiers(const QString& compte)
{
    // The first two characters decide: 401000 gives "40", while 421000 gives "", the same value as
    // a run's initial group.
    const QString g = compte.trimmed().left(2);
    return g == QLatin1String("40") || g == QLatin1String("41") ? g : QString();
}

QString LibelleGroupeTiers(const QString& groupe)
{
    if (groupe == QLatin1String("40")) return QStringLiteral("Fournisseurs");
    if (groupe == QLatin1String("41")) return QStringLiteral("Clients");
    return QStringLiteral("Autres tiers");
}

QString RequeteAgee(const CriteresAgee& c)
{
    QStringList conditions;
    // With both boxes ticked, or neither, no lettering condition is added and both kinds of entry
    // are kept.
    if (c.lettrees && !c.nonLettrees) conditions << QStringLiteral("Ecritures.CarLett <> ''");
    // Null has to be tested apart, because in SQL a Null compared with '' is not true and the row
    // would be lost.
    if (c.nonLettrees && !c.lettrees) conditions << QStringLiteral("(Ecritures.CarLett = '' OR Ecritures.CarLett IS NULL)");
    if (!c.reports) conditions << QStringLiteral("Ecritures.FlReport <= 0");
    conditions << QStringLiteral("(Ecritures.Compte BETWEEN '40' AND '49ZZZZZZZZ')");
    editions::CritereSQLOptions options;
    options.longueur = 9;
    conditions << editions::CritereSQL(c.comptes, QStringLiteral("Ecritures"), QStringLiteral("Compte"), options);
    conditions << ConditionEtats(QStringLiteral("Ecritures"), QStringLiteral("EcrEnt"), c.validees, c.brouillard, false);
    QString erreur;
    const std::optional<QString> filtre = ConditionFiltre(c.filtre, &erreur);
    // A filter that cannot be read stops the job with its message instead of printing a balance
    // wider than asked.
    if (!filtre) vb::leveErreur(3075, erreur);
    conditions << *filtre;
    const QString where = Conjonction(conditions);
    QString from = QStringLiteral("Ecritures");
    // from is handed over as a variable and used again below, so the final text must be assembled
    // after this call.
    editions::SqlEdition(where, from);
    return QStringLiteral("SELECT Ecritures.* FROM ") + from + QStringLiteral(" WHERE ") + where
        + QStringLiteral(" ORDER BY Ecritures.Compte, Ecritures.Date");
}

QList<QPair<QString, QString>> VariablesAgee(const CriteresAgee& c)
{
    const vb::Variant d = core::DateSiecle(vb::Variant(c.reference.trimmed()));
    return { { QStringLiteral("Date Reference"),
        vb::IsDate(d) ? vb::Format(d, QStringLiteral("dd/mm/yy")) : c.reference.trimmed() } };
}

// ---------------------------------------------------------------- totals

void TotauxAgee::Dimensionne(int colonnes)
{
    // Ajoute, FinCompte and FinGroupe index several lists after looking at the size of one, so the
    // six lists must keep one common length. Sizing also zeroes what an earlier run left.
    for (QList<double>* l : { &compte, &compteDevise, &groupe, &groupeDevise, &general, &generalDevise })
        *l = QList<double>(colonnes, 0.0);
}

void TotauxAgee::Ajoute(int colonne, double montant, double devMontant)
{
    if (colonne < 0 || colonne >= compte.size()) return;
    compte[colonne] += montant;
    compteDevise[colonne] += devMontant;
}

void TotauxAgee::FinCompte()
{
    // Clears the account as it adds it to the group, so its "Detail" block must already have been
    // printed.
    for (qsizetype k = 0; k < compte.size(); ++k) {
        groupe[k] += compte[k];
        groupeDevise[k] += compteDevise[k];
        compte[k] = compteDevise[k] = 0;
    }
}

void TotauxAgee::FinGroupe()
{
    // The grand total is never cleared here; it goes back to zero through Dimensionne.
    for (qsizetype k = 0; k < groupe.size(); ++k) {
        general[k] += groupe[k];
        generalDevise[k] += groupeDevise[k];
        groupe[k] = groupeDevise[k] = 0;
    }
}

// ---------------------------------------------------------------- the run

void ImpressionAgee::force(const QList<double>& dossier, const QList<double>& devise)
{
    // Both lists must have the same length, as dossier's size drives the loop. Rounding applies to
    // the value sent to the model, while the totals keep their full precision for later additions.
    for (qsizetype k = 0; k < dossier.size(); ++k) {
        print::ForceValeurRubrique(RubriqueTrancheDossier, vb::Variant(core::Arrondi(dossier[k], 2)), int(k));
        print::ForceValeurRubrique(RubriqueTrancheDevise, vb::Variant(core::Arrondi(devise[k], 2)), int(k));
    }
}

bool ImpressionAgee::Imprime()
{
    const int c = NombreTranchesModele();
    if (c < 0) {
        // Without a column the tables cannot be sized: the job stops before printing.
        core::MsgBoite(MessageModeleSansTranche, QStringLiteral("Script d'édition"));
        print::ArreteImpression();
        return false;
    }
    m_tranches = CalculeTranches(c, vb::Variant(criteres.reference), criteres.periode);
    const int n = m_tranches.nombre();
    m_totaux.Dimensionne(n);
    for (int k = 0; k < n; ++k)
        print::ForceValeurRubrique(RubriqueLibelleTranche, m_tranches.libelles.at(k), k);

    dao::Recordset rs = core::base().DbDossier.OpenRecordset(RequeteAgee(criteres), dao::dbOpenSnapshot);
    if (rs.Eof()) {
        rs.Close();
        return false;
    }
    // The source is registered once and shared; replacing its fields at each new account is what
    // changes the name the blocks print.
    auto tiers = std::make_shared<SourceLigne>();
    print::script::AffecteSource(QStringLiteral("TIERS"), tiers);
    print::EnregistreDefinitionPage(QStringLiteral("HautPage...BasPage"));

    QString compte;
    QString groupe;
    bool groupeOuvert = false;
    // Prints the account that has ended and, on request, its group. It does nothing before the
    // first account. FinCompte must run before the group is printed, or the group total would lack
    // its last account.
    auto ferme = [&](bool finGroupe) {
        if (compte.isEmpty()) return;
        force(m_totaux.compte, m_totaux.compteDevise);
        print::ImprimeBlocs(QStringLiteral("Detail"), print::BlocsSimples);
        m_totaux.FinCompte();
        if (finGroupe && groupeOuvert) {
            force(m_totaux.groupe, m_totaux.groupeDevise);
            print::ImprimeBlocs(QStringLiteral("FinTypeTiers"), print::BlocsSimples);
            m_totaux.FinGroupe();
            groupeOuvert = false;
        }
    };
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString c = vb::CStr(core::SansNull(rs(QStringLiteral("Compte")).Value())).trimmed();
        if (c != compte) {
            const QString g = GroupeTiers(c);
            // Must run before compte and the fields of "TIERS" change, because the "Detail" block
            // still describes the previous account. Going from 401000 to 411000 prints the detail
            // of 401000, the end of group "40", then the start of group "41".
            ferme(g != groupe);
            compte = c;
            const vb::Variant nom = core::ValeurRequete(
                QStringLiteral("SELECT Nom FROM PlanCp WHERE Compte = ") + jetsql::sqlTexte(c));
            const vb::Variant nomC = core::ValeurRequete(
                QStringLiteral("SELECT NomC FROM PlanCp WHERE Compte = ") + jetsql::sqlTexte(c));
            tiers->champs = { { QStringLiteral("Compte"), vb::Variant(c) }, { QStringLiteral("Nom"), core::SansNull(nom) },
                { QStringLiteral("NomC"), core::SansNull(nomC) }, { QStringLiteral("Groupe"), vb::Variant(g) },
                { QStringLiteral("LibelleGroupe"), vb::Variant(LibelleGroupeTiers(g)) } };
            // The flag matters when the first account belongs to the other third parties: its
            // group "" equals the initial value, and the comparison alone would print no group
            // header.
            if (!groupeOuvert || g != groupe) {
                groupe = g;
                groupeOuvert = true;
                print::ImprimeBlocs(QStringLiteral("DebutTypeTiers"), print::BlocsSimples);
            }
        }
        const int k = ColonneTranche(m_tranches, rs(QStringLiteral("Date")).Value());
        m_totaux.Ajoute(k, core::MontantSigne(rs).toDouble(),
            core::MontantSigne(rs, QStringLiteral("devMontant")).toDouble());
        if (print::ImpressionArretee()) break;
    }
    rs.Close();
    // No later row closes the last account, so it is closed here; this also carries the last group
    // into the grand total printed next.
    ferme(true);
    force(m_totaux.general, m_totaux.generalDevise);
    print::ImprimeBlocs(QStringLiteral("TotalGeneral"), print::BlocsSimples);
    return true;
}

} // namespace statements
