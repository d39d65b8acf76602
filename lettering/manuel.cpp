/*
 * Works out what a manual lettering needs before anything is written: the query for an account's
 * entry lines, running totals of the lines picked, and the checks on the difference left between
 * them. Selection gathers the totals line by line; RefusValidation then rounds the balance,
 * classes the difference and holds it against the limit read from the preferences. When a
 * difference has to be posted, CompteParDefaut and JournalODDossier propose values and the
 * Controle functions test what is finally entered. Checks answer with an empty string to accept,
 * or with the message to show. The database is read here, never updated.
 */
#include "lettering/manuel.h"

#include "company/preferences.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/montantsigne.h"
#include "core/valeurs.h"
#include "lettering/lettrage.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"
#include "platform/vb/operations.h"

#include <cmath>

namespace lettering {

namespace {

    // Works on the raw integers, so adding a line and later taking it off with signe -1 brings the
    // total back exactly, with no floating-point residue.
    vb::Currency ajoute(vb::Currency a, vb::Currency b, int signe)
    {
        return vb::Currency::fromRaw(a.raw() + signe * b.raw());
    }

    vb::Currency pref(const QString& code)
    {
        return vb::Currency::fromDouble(core::ValNum(company::GetPref(code)));
    }

    QString montantTexte(vb::Currency m)
    {
        return vb::Format(vb::Variant(m.toDouble()), QStringLiteral("0.00"));
    }

    QString jjmmaa(const vb::Variant& d)
    {
        return core::EstVide(d) ? QString() : vb::Format(d, QStringLiteral("dd/mm/yy"));
    }

} // namespace

// ================================================================ code filter

QString LettrageTestCaraLet(const QString& valeur)
{
    // The tests are case-sensitive: "l" or "aab" is refused. "***", the carry-forward code, is
    // refused too, since CodeValide wants three capitals.
    const QString v = valeur.trimmed();
    if (v.isEmpty() || v == u"N" || v == u"L" || CodeValide(v)) return {};
    return QStringLiteral("!#Le caractère de lettrage est incorrect, vous devez saisir :@") + QStringLiteral("@  - ")
        + QStringLiteral("\"L\" pour toutes les opérations lettrées,") + QStringLiteral("@  - ")
        + QStringLiteral("\"N\" pour toutes les opérations non lettrées,") + QStringLiteral("@  - ")
        + QStringLiteral("\"  \" pour toutes les opérations,") + QStringLiteral("@  - ")
        + QStringLiteral("trois caractères (de AAA a ZZZ) pour un lettrage particulier.");
}

// An unrecognised filter adds no condition and so shows all lines, just like a blank one;
// LettrageTestCaraLet is what tells the two apart. "L" also brings lines bearing "***", as it only
// asks for a non-empty code.
QString ConditionCode(const QString& filtre)
{
    const QString f = filtre.trimmed();
    if (f == u"L") return QStringLiteral(" AND Ecritures.CarLett <> ''");
    if (f == u"N") return QStringLiteral(" AND Ecritures.CarLett = ''");
    if (CodeValide(f)) return QStringLiteral(" AND Ecritures.CarLett = ") + jetsql::sqlTexte(f);
    return {};
}

// Both dates must be convertible by CDate, and both bounds are included. The inner joins drop a
// line whose voucher has no EcrEnt row or whose currency is not in DeviseE.
QString RequeteManuel(const QString& compte, const vb::Variant& debut, const vb::Variant& fin, const QString& filtre)
{
    QString periode = QStringLiteral("Ecritures.Date BETWEEN ") + jetsql::sqlDate(vb::CDate(debut))
        + QStringLiteral(" AND ") + jetsql::sqlDate(vb::CDate(fin));
    // arg() applies to this literal alone, before the period, account and filter are appended, so
    // a "%" in those values is never taken for a placeholder. Sorting on the absolute amount puts
    // a debit of 120 next to a credit of 120, which makes matching pairs easy to spot.
    return QStringLiteral(
               "SELECT Ecritures.Journal, Ecritures.Reference, Ecritures.Date, Ecritures.LibManu, Ecritures.Piece, "
               "Ecritures.Numero, Ecritures.Carlett, Ecritures.DateLett, Ecritures.TypeLett, "
               "%1 AS Debit, %2 AS Credit, EcrEnt.Devise, DeviseE.DeviseIn, %3 AS DebitDevise, %4 AS CreditDevise, "
               "0 as Pointage  FROM (Ecritures INNER JOIN EcrEnt ON Ecritures.Piece = EcrEnt.Piece ) INNER JOIN "
               "DeviseE ON EcrEnt.Devise = DeviseE.Code  WHERE ")
               .arg(core::SqlDebitSigne(QStringLiteral("Ecritures")), core::SqlCreditSigne(QStringLiteral("Ecritures")),
                   core::SqlDebitSigne(QStringLiteral("Ecritures"), QStringLiteral("DevMontant")),
                   core::SqlCreditSigne(QStringLiteral("Ecritures"), QStringLiteral("DevMontant")))
        + periode + QStringLiteral(" AND Ecritures.Compte = ") + jetsql::sqlTexte(compte) + ConditionCode(filtre)
        + QStringLiteral(" ORDER BY Abs(Ecritures.montant)");
}

// ================================================================ selection

void Selection::compte(const LigneSelection& l, const QString& monnaieDossier, int signe)
{
    // signe is 1 to take a line in and -1 to take it out. A removal must pass the same amounts and
    // currency as the addition, or the totals and counters drift.
    debit = ajoute(debit, l.debit, signe);
    credit = ajoute(credit, l.credit, signe);
    debitDevise = ajoute(debitDevise, l.debitDevise, signe);
    creditDevise = ajoute(creditDevise, l.creditDevise, signe);
    // A line without a currency counts as one in the company's own. The others go to one of two
    // counters according to deviseIn, which ClasseEcart relies on.
    if (!l.devise.isEmpty() && l.devise.compare(monnaieDossier, Qt::CaseInsensitive) != 0)
        (l.deviseIn ? lignesDeviseIn : lignesDevise) += signe;
    nombre += signe;
}

vb::Currency Selection::solde(int decimales) const
{
    // Raw values are ten-thousandths: debit 1000000 and credit 995000 leave 5000, that is 0.50. A
    // positive result is a debit balance.
    return vb::Currency::fromDouble(core::Arrondi((debit.raw() - credit.raw()) / 10000.0, decimales));
}

QString LibelleSolde(vb::Currency solde, int nombre)
{
    if (solde.raw() > 0) return QStringLiteral(" au débit");
    if (solde.raw() < 0) return QStringLiteral(" au crédit");
    // A zero balance reads as settled only if something is selected; an empty selection gets no
    // wording.
    return nombre > 0 ? QStringLiteral(" soldé") : QString();
}

// ================================================================ difference

GenreEcart ClasseEcart(const Selection& s)
{
    // The order matters: a selection holding both kinds of foreign line is classed Change. Unless
    // soldeDevise() holds, the difference is a plain settlement one, whatever the currencies.
    if (s.lignesDevise > 0 && s.soldeDevise()) return GenreEcart::Change;
    if (s.lignesDeviseIn > 0 && s.soldeDevise()) return GenreEcart::Conversion;
    return GenreEcart::Reglement;
}

QString LegendeEcart(GenreEcart g)
{
    switch (g) {
    case GenreEcart::Change:
        return QStringLiteral("Ecart de change");
    case GenreEcart::Conversion:
        return QStringLiteral("Ecart de conversion");
    default:
        return QStringLiteral("Ecart de règlement");
    }
}

ReglesValidation LitReglesValidation()
{
    ReglesValidation r;
    r.maxiReglement = pref(QStringLiteral("L17"));
    r.maxiConversion = pref(QStringLiteral("L20"));
    r.decimales = core::dossier().NbDecimalesDossier;
    return r;
}

QString RefusValidation(const Selection& s, const ReglesValidation& r)
{
    if (s.nombre <= 0) return QStringLiteral("i#Vous n'avez pas sélectionné d'écriture,@Validation impossible.");
    const vb::Currency solde = s.solde(r.decimales);
    // Tested before the limits, so a balanced selection passes even when the limit is 0.
    if (solde.raw() == 0) return {};
    // Exchange differences have no limit of their own and share the settlement one.
    const vb::Currency maxi = ClasseEcart(s) == GenreEcart::Conversion ? r.maxiConversion : r.maxiReglement;
    // The limit itself is accepted: with a maximum of 5.00, a balance of 5.00 on either side
    // passes and 5.01 is refused.
    if (std::llabs(solde.raw()) > maxi.raw())
        return QStringLiteral("!#Le solde est supérieur au montant maximum (") + montantTexte(maxi)
            + QStringLiteral(") de régularisation.@ Validation impossible.");
    return {};
}

// typeCompte 1 selects the class 6 account and any other value the class 7 one, except for type 1,
// which ignores it. Type 0 has no built-in fallback, so its account may come back empty, which
// ControleEcart refuses; an unknown type gives an empty result.
CompteEcart CompteParDefaut(int typeEcart, int typeCompte)
{
    const bool charge = typeCompte == 1;
    const auto ou = [](const QString& code, const QString& defaut) {
        const QString v = company::GetPref(code).trimmed();
        return v.isEmpty() ? defaut : v;
    };
    switch (typeEcart) {
    case 0:
        return charge ? CompteEcart { QStringLiteral("6;R"), company::GetPref(QStringLiteral("L11")).trimmed() }
                      : CompteEcart { QStringLiteral("7;R"), company::GetPref(QStringLiteral("L12")).trimmed() };
    case 1:
        return { QStringLiteral("47;R"), ou(QStringLiteral("EUROA"), QStringLiteral("471EURO00")) };
    case 2:
        return charge ? CompteEcart { QStringLiteral("6;R"), ou(QStringLiteral("L22"), QStringLiteral("665000000")) }
                      : CompteEcart { QStringLiteral("7;R"), ou(QStringLiteral("L23"), QStringLiteral("765000000")) };
    default:
        return {};
    }
}

QString JournalODDossier()
{
    const vb::Variant v = core::ValeurRequete(QStringLiteral("SELECT JournalOD FROM DefSte"));
    return core::EstVide(v) ? QString() : vb::CStr(v).trimmed();
}

// Stops at the first refusal, the account before the date. The journal's existence is not tested
// here but by ControleJournalEcart.
QString ControleEcart(const QString& journal, const QString& compte, const vb::Variant& date)
{
    if (compte.trimmed().isEmpty()) return QStringLiteral("!#Vous devez renseigner le compte à mouvementer.");
    if (QString refus = ControleCompteEcart(compte); !refus.isEmpty()) return refus;
    return ControleDateEcart(journal, date);
}

QString ControleCompteEcart(const QString& compte)
{
    if (core::EstVide(core::ValeurRequete(
            QStringLiteral("SELECT Compte FROM PlanCp WHERE Compte = ") + jetsql::sqlTexte(compte.trimmed()))))
        return QStringLiteral("!#Le compte '") + compte.trimmed() + QStringLiteral("' n'existe pas vous devez le créer.");
    return {};
}

QString ControleJournalEcart(const QString& journal)
{
    if (core::EstVide(core::ValeurRequete(
            QStringLiteral("SELECT Code FROM Journaux WHERE Code = ") + jetsql::sqlTexte(journal.trimmed()))))
        return QStringLiteral("!#Le journal '") + journal.trimmed() + QStringLiteral("' n'existe pas.");
    return {};
}

QString ControleDateEcart(const QString& journal, const vb::Variant& date)
{
    const core::DossierOuvert& d = core::dossier();
    // The emptiness tests come first so that CDate is not called on an empty date.
    const bool dansExercices = !core::EstVide(date) && !core::EstVide(d.DateDebutExercices)
        && vb::CDate(date).serie >= vb::CDate(d.DateDebutExercices).serie
        && vb::CDate(date).serie <= vb::CDate(d.DateFinExercices).serie;
    if (!dansExercices)
        return QStringLiteral("!#La date saisie doit être comprise entre le ") + jjmmaa(d.DateDebutExercices)
            + QStringLiteral(" et le ") + jjmmaa(d.DateFinExercices) + u'.';
    const vb::Variant clot = core::ValeurRequete(
        QStringLiteral("SELECT DernMoisClot FROM Journaux WHERE Code = ") + jetsql::sqlTexte(journal.trimmed()));
    // The closing day itself is closed: with 31/03, an entry of 31/03 is refused and one of 01/04
    // accepted. No closing date means no restriction.
    if (!core::EstVide(clot) && vb::CDate(date).serie <= vb::CDate(clot).serie)
        return QStringLiteral("!#Le journal est clôturé au ") + jjmmaa(clot) + QStringLiteral(".@Vous devez saisir une date postérieure.");
    return {};
}

} // namespace lettering
