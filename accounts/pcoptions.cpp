/*
 * Applies one set of option changes to many accounts in a run. A criterion typed by the user
 * becomes a SQL condition, the condition yields a list of account numbers, and each account is
 * then reserved, loaded, changed, written and released in turn. The changes are held as
 * three-state options, where Inchangee means the account's own value is kept, plus an optional
 * distribution key. TestOk asks the user and Traitement does the writing; Traitement does not call
 * TestOk, so the caller runs it first.
 */
#include "accounts/pcoptions.h"

#include "company/reservations.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "platform/vb/operations.h"
#include "server/clscompte.h"
#include "session/acces.h"

namespace accounts {

namespace {

    using server::ClsCompte;

    // The account option of each box, in the boxes' order.
    constexpr ClsCompte::Option kOptions[NombreOptionsLot] = { ClsCompte::CEch, ClsCompte::CLet,
        ClsCompte::CAna, ClsCompte::CCum, ClsCompte::CEnc, ClsCompte::SEch, ClsCompte::SLet, ClsCompte::SAna,
        ClsCompte::SQte, ClsCompte::RLet, ClsCompte::RPoint };

    // An account being created or modified, and being deleted, elsewhere.
    constexpr int OptionCompte = 14;
    constexpr int OptionSuppressionCompte = 15;

    const QString kTitre = QStringLiteral("Modification");

    // Only digits and unaccented capitals pass, which is why the criterion is put in capitals
    // before its elements are tested.
    bool caractereCompte(QChar c)
    {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z');
    }

    // An element has 1 to 9 characters, not counting a closing "*" or ">", which the caller chops
    // off first. Since "-" is not accepted, a range can be split on its dash without ambiguity.
    bool elementValide(const QString& e)
    {
        if (e.isEmpty() || e.size() > 9) return false;
        for (QChar c : e)
            if (!caractereCompte(c)) return false;
        return true;
    }

} // namespace

// Three clicks come back to the starting state. The default branch takes Inchangee, and would send
// a value outside the enumeration to Non as well.
EtatOption EtatSuivant(EtatOption e)
{
    switch (e) {
    case EtatOption::Non:
        return EtatOption::Oui;
    case EtatOption::Oui:
        return EtatOption::Inchangee;
    default:
        return EtatOption::Non;
    }
}

// The one-click and two-click results are written out in each text rather than computed, so a
// change to the cycle in EtatSuivant has to be made here too.
QString TexteEtatOption(const QString& legende, EtatOption e)
{
    const QString debut = QStringLiteral("Option ") + legende;
    switch (e) {
    case EtatOption::Oui:
        return debut + QStringLiteral(" Oui, un click =Inchangée, deux click = non");
    case EtatOption::Inchangee:
        return debut + QStringLiteral(" Inchangée, un click =Non, deux click = Oui");
    default:
        return debut + QStringLiteral(" Non, un click =Oui, deux click = inchangée");
    }
}

bool RepartitionVide(const RepartitionAnalytique& cle)
{
    // Either half is enough to make the key count: a percentage with a blank post, or a post at 0,
    // is not empty.
    for (const auto& [poste, pourcent] : cle)
        if (!poste.trimmed().isEmpty() || pourcent != 0) return false;
    return true;
}

QString ConditionCritereComptes(const QString& critere, QString* erreur)
{
    const QString texte = critere.trimmed().toUpper();
    if (texte.isEmpty() || texte == QLatin1String("TOUT")) return {};
    const QString champ = QStringLiteral("PlanCp.Compte");
    QStringList conditions;
    // An empty element is refused like any other bad one, so "401,,411" is not valid.
    for (const QString& brut : texte.split(u',')) {
        const QString e = brut.trimmed();
        QString condition;
        // The suffix forms are tried before the range. "4-5*" fails here because "4-5" contains a
        // dash, then fails as a range because "5*" is not a valid element, and ends up refused.
        if (e.endsWith(u'*') && elementValide(e.chopped(1))) {
            condition = champ + QStringLiteral(" LIKE ") + jetsql::sqlTexte(e.chopped(1) + u'*');
        } else if (e.endsWith(u'>') && elementValide(e.chopped(1))) {
            condition = champ + QStringLiteral(" >= ") + jetsql::sqlTexte(e.chopped(1));
        } else if (e.count(u'-') == 1) {
            // The bounds are compared as text, not as numbers: "401-411" is accepted, while "5-41"
            // is refused because "5" sorts after "4". The upper bound is exact, so account 4111,
            // which sorts after 411, is outside "401-411".
            const QString de = e.section(u'-', 0, 0).trimmed(), a = e.section(u'-', 1, 1).trimmed();
            if (elementValide(de) && elementValide(a) && de <= a)
                condition = QStringLiteral("(") + champ + QStringLiteral(" >= ") + jetsql::sqlTexte(de)
                    + QStringLiteral(" AND ") + champ + QStringLiteral(" <= ") + jetsql::sqlTexte(a)
                    + QStringLiteral(")");
        } else if (elementValide(e)) {
            condition = champ + QStringLiteral(" = ") + jetsql::sqlTexte(e);
        }
        // One bad element refuses the whole criterion; the conditions already built from the
        // earlier elements are dropped.
        if (condition.isEmpty()) {
            if (erreur)
                *erreur = QStringLiteral("!#Le critère \"") + e
                    + QStringLiteral(
                        "\" n'est pas valide.@Utilisez des comptes séparés par \",\", des intervalles "
                        "\"A-C\", \">\" ou \"*\" en fin de zone.");
            return {};
        }
        conditions << condition;
    }
    if (erreur) erreur->clear();
    // Several elements are put in parentheses because Traitement joins this condition to others
    // with AND, which binds tighter than OR. "401*,512" gives one LIKE and one equality, joined by
    // OR inside the parentheses.
    return conditions.size() == 1 ? conditions.first()
                                  : QStringLiteral("(") + conditions.join(QStringLiteral(" OR ")) + u')';
}

// Starting from Inchangee means that an option the caller never sets is left alone on every
// account.
ModificationOptions::ModificationOptions()
{
    etats.fill(EtatOption::Inchangee);
}

bool ModificationOptions::AModifier() const
{
    for (EtatOption e : etats)
        if (e != EtatOption::Inchangee) return true;
    return !RepartitionVide(repartition);
}

bool ModificationOptions::TestOk() const
{
    if (!AModifier()) {
        core::MsgBoite(QStringLiteral("!Aucune option n'est à modifier.")
                + QStringLiteral("@Indiquez les nouveaux états des options."),
            kTitre);
        return false;
    }
    // Only the first button, "Oui", gives 1; another answer makes the result false.
    return core::MsgBoite(QStringLiteral("!Les options sur les comptes sélectionnés vont être modifiées.")
                   + QStringLiteral("@Confirmez-vous votre choix ?"),
               kTitre, QStringLiteral("&Oui;+-&Non"))
        == 1;
}

int ModificationOptions::Traitement(const QString& critere, const QStringList& conditions)
{
    QStringList toutes = conditions;
    const QString condition = ConditionCritereComptes(critere);
    if (!condition.isEmpty()) toutes.prepend(condition);
    QString sql
        = QStringLiteral("Select Plancp.Compte ") + QStringLiteral(" FROM ") + QStringLiteral(" PlanCp ");
    if (!toutes.isEmpty()) sql += QStringLiteral(" WHERE ") + toutes.join(QStringLiteral(" AND "));
    QStringList comptes;
    {
        // The numbers are copied into a list and the recordset is closed by the end of this block,
        // before the first account is written. Their order makes the run go through the accounts
        // by number.
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            sql + QStringLiteral(" ORDER BY PlanCp.Compte"), dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            comptes << vb::CStr(rs(0).Value());
            rs.MoveNext();
        }
    }
    if (comptes.isEmpty()) {
        core::MsgBoite(QStringLiteral("!#Aucune donnée correspondant aux critères saisis."));
        return 0;
    }
    // Decided once for the run: with an empty key, the analytic lines of the accounts are not
    // touched at all.
    const bool cle = !RepartitionVide(repartition);
    int traites = 0;
    {
        const core::SablierEcran sablier;
        core::AfficheStatut(QStringLiteral("Mise à jour des options"));
        for (const QString& numero : comptes) {
            // A non-empty result means the account is held elsewhere. It is then reported and
            // skipped without a release, since no reservation was obtained for it here.
            const QString detenteur = company::VerrouEnregistrement(
                OptionCompte, numero, { QString::number(OptionSuppressionCompte) });
            if (!detenteur.isEmpty()) {
                core::MsgBoite(QStringLiteral("Le compte ") + numero
                        + QStringLiteral(
                            " est indisponible. Il faut le libérer afin que le traitement s'effectue."),
                    QStringLiteral("Modification des options"));
                continue;
            }
            ClsCompte compte;
            compte.SetMessage(false);
            try {
                // An account that cannot be loaded is neither changed nor counted, but its
                // reservation is still released below.
                if (compte.Init(numero, 0)) {
                    for (int i = 0; i < NombreOptionsLot; ++i)
                        if (etats[i] != EtatOption::Inchangee)
                            compte.setOption(kOptions[i], etats[i] == EtatOption::Oui);
                    if (cle) {
                        int ligne = 0;
                        for (const auto& [poste, pourcent] : repartition) {
                            if (poste.trimmed().isEmpty() && pourcent == 0) continue;
                            ++ligne;
                            compte.setAposte(ligne, poste.trimmed());
                            compte.setApourcent(ligne, pourcent);
                        }
                        for (int i = ligne + 1;
                             i <= ClsCompte::LignesAnalytiques && !compte.vAposte(i).isEmpty(); ++i) {
                            compte.setAposte(i, QString());
                            compte.setApourcent(i, 0);
                        }
                    }
                    // Every result other than MajRefusee counts as an account treated.
                    if (compte.Maj() != server::MajRefusee) ++traites;
                }
            } catch (const vb::Erreur&) {
                // The reservation and the status text are undone before the error goes on to the
                // caller, otherwise the account would stay held. The remaining accounts are not
                // treated, and this method does not undo those already written.
                session::LibereOptionContexte(OptionCompte, numero);
                core::AfficheStatut(QString());
                throw;
            }
            session::LibereOptionContexte(OptionCompte, numero);
        }
        core::AfficheStatut(QString());
    }
    core::MsgBoite(QStringLiteral("i#Mise à jour terminée.@")
        + (traites == 1 ? QStringLiteral("Un compte")
                        : QString::number(traites) + QStringLiteral("  comptes traités.")));
    return traites;
}

} // namespace accounts
