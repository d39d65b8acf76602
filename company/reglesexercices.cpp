/*
 * Checks the two open fiscal years and the choice of franc or euro, and hands the outcome back as
 * plain structures holding French message texts. ControleExercices reads the typed dates, settles
 * the length of year N, derives year N+1 from it, then tests vouchers, closed month and currency
 * in that order; the first refusal ends the check. The currency boxes have a separate path in
 * ChangementMonnaie, which compares the start of year N with the same kind of limit date. The
 * functions keep no state between calls, and the date helpers at the top work in whole months.
 */
#include "company/reglesexercices.h"

#include "core/valeurs.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"
#include "platform/vb/variant.h"

namespace company {

namespace {

    const QString kTitreDates = QStringLiteral("Dates incorrectes");
    const QString kTitreExercice = QStringLiteral("Dates exercice et Monnaie de référence");
    const QString kTitreMonnaie = QStringLiteral("Monnaie de référence");
    constexpr int kMoisOuverts = 24;

    // The text goes through DateSiecle before CDate, so the century of a two-digit year is settled
    // before the conversion.
    QDate lisDate(const QString& texte)
    {
        return vb::versQDate(vb::CDate(core::DateSiecle(vb::Variant(texte))));
    }

    QString jjmmaa(const QDate& d)
    {
        return d.toString(QStringLiteral("dd/MM/yy"));
    }

    // An empty string stands for a missing date; ControleExercices relies on this for year N+1
    // when year N takes up the 24 months.
    QString mmaa(const QDate& d)
    {
        return d.isValid() ? d.toString(QStringLiteral("MM/yy")) : QString();
    }

    // "1 janvier 1999": the day the euro becomes legal, month in words.
    QString jourEnLettres(const QDate& d)
    {
        return vb::Format(vb::Variant(vb::depuisQDate(d)), QStringLiteral("dd mmmm yyyy"));
    }

    // `mois` may go past 12, since addMonths carries into the next year: (2001, 14) starts from 1
    // January 2001, moves 13 months to 1 February 2002 and gives 28 February 2002.
    QDate finDeMois(int annee, int mois)
    {
        const QDate premier = QDate(annee, 1, 1).addMonths(mois - 1);
        return premier.addDays(premier.daysInMonth() - 1);
    }

    // Days are ignored and the result is negative when `b` falls in an earlier month. November
    // 2001 to February 2002 gives 12 + 2 - 11 = 3.
    int moisEntre(const QDate& a, const QDate& b)
    {
        return (b.year() - a.year()) * 12 + b.month() - a.month();
    }

    // The same text serves as a refusal for an existing company and as a warning during creation.
    // The dates follow `butoir`: with 31/12/1998 the creation text names 1 January 1999 as the
    // first legal day.
    MessageRegle refusEuroPeriode(const ContexteExercices& c)
    {
        if (!c.creation)
            return { QStringLiteral(
                         "!#La nouvelle période comptable correspond à une période de gestion en Franc.@La "
                         "monnaie de référence ne peut être modifiée.@Saisissez un exercice N antérieur au ")
                    + jjmmaa(c.butoir) + QLatin1Char('.'),
                kTitreExercice };
        return { QStringLiteral(
                     "!#La nouvelle période comptable correspond à une période de gestion en Franc.@@La "
                     "gestion de la monnaie de référence Euro sur ce dossier@ne peut être réalisée, car la "
                     "saisie de la comptabilité en Euro@ne sera légale qu'à partir du ")
                + jourEnLettres(c.butoir.addDays(1))
                + QStringLiteral(
                    ".@@Si vous souhaitez utiliser l'Euro à des fins de tests,@saisissez un exercice N "
                    "postérieur au ")
                + jjmmaa(c.butoir) + QLatin1Char('.'),
            kTitreExercice };
    }

    // Here the date is written inside the texts, so they must change together with
    // FinTransitionEuro.
    MessageRegle refusFrancPeriode(const ContexteExercices& c)
    {
        if (!c.creation)
            return { QStringLiteral(
                         "!#La nouvelle période comptable correspond à une période de gestion en Euro.@@La "
                         "monnaie de référence Franc ne peut être modifiée.@La date de l'exercice doit être "
                         "inférieure au 01/01/2002 sur ce dossier."),
                kTitreExercice };
        return {
            QStringLiteral(
                "!#La nouvelle période comptable correspond à une période de gestion en Euro.@La monnaie "
                "de référence ne peut être modifiée.@@Si vous souhaitez utiliser le Franc à des fins de "
                "tests,@saisissez un exercice N antérieur au 01/01/2002."),
            kTitreExercice
        };
    }

} // namespace

// With result -1 the return comes before `debut`, `fin` and `mois` are filled, while the computed
// dates debutN to finN1 are already set. A caller must therefore look at `resultat` before copying
// the texts into its fields.
ExercicesControles ControleExercices(
    const QString& debut, const QString& fin, int declencheur, const ContexteExercices& c)
{
    ExercicesControles r;
    QDate d = lisDate(debut);
    QDate f = lisDate(fin);
    // Both end months count: January to December is 11 + 1 = 12.
    const int mois = moisEntre(d, f) + 1;
    int moisN1 = 0;
    // Year N keeps a length of 1 to 24 months and year N+1 takes the rest: 18 months leave 6. A
    // reversed period or one above 24 months is reset to 12. If the end field was left and the
    // start can change, an end in December 2001 moves the start to 1 January 2001; otherwise a
    // start in April 2001 moves the end to 31 March 2002.
    if (mois >= 1 && mois < kMoisOuverts) {
        moisN1 = kMoisOuverts - mois;
    } else if (mois != kMoisOuverts) {
        // Brought back to 12 months, from the field that was not left.
        if (declencheur == 1 && c.debutModifiable)
            d = QDate(f.year(), f.month(), 1).addMonths(-11);
        else
            f = finDeMois(d.year(), d.month() + 11);
        moisN1 = 12;
    }
    r.debutN = d;
    r.finN = f;
    r.vingtQuatreMois = moisN1 == 0;
    if (moisN1) {
        r.debutN1 = f.addDays(1);
        r.finN1 = finDeMois(r.debutN1.year(), r.debutN1.month() + moisN1 - 1);
    }
    // The last open day is the end of year N+1, or of year N when there is no N+1. Vouchers dated
    // exactly on the first or last open day are accepted.
    const QDate finOuverte = moisN1 ? r.finN1 : f;
    if (c.premiereEcriture && c.derniereEcriture
        && (*c.premiereEcriture < d || *c.derniereEcriture > finOuverte)) {
        r.resultat = -1;
        r.refus = { QStringLiteral(
                        "!# La nouvelle période comptable doit englober  @les dates des écritures déja "
                        "enregistrées du @")
                + jjmmaa(*c.premiereEcriture) + QStringLiteral(" au ") + jjmmaa(*c.derniereEcriture)
                + QLatin1Char('.'),
            kTitreDates };
        return r;
    }
    // The comparison is by month, so year N may end in the last closed month itself.
    if (c.dernierMoisCloture && moisEntre(*c.dernierMoisCloture, f) < 0) {
        r.resultat = -1;
        r.refus = { QStringLiteral(
                        "!# La date de fin de l'exercice N doit être supérieure @ ou égale au dernier mois "
                        "clôturé : ")
                + mmaa(*c.dernierMoisCloture) + QLatin1Char('.'),
            kTitreDates };
        return r;
    }
    // Working copies, because a warning during creation switches the currency and the franc test
    // below must see the new choice.
    bool euro = c.euro;
    bool franc = c.franc;
    // Only the start of year N counts: with the default limit, 31/12/1998 is too early for the
    // euro and 01/01/1999 is accepted.
    if (euro && d <= c.butoir) {
        if (!c.creation) {
            r.resultat = -1;
            r.refus = refusEuroPeriode(c);
            return r;
        }
        r.avertissements.append(refusEuroPeriode(c));
        r.euroDecoche = true;
        euro = false;
        franc = true;
    }
    if (franc && d >= FinTransitionEuro) {
        if (!c.creation) {
            r.resultat = -1;
            r.refus = refusFrancPeriode(c);
            return r;
        }
        r.avertissements.append(refusFrancPeriode(c));
        r.francDecoche = true;
    }
    // With no year N+1 the period boxes have nothing to choose between. They stay enabled only
    // when the focus reached them without Enter, and -2 tells the window so.
    if (r.vingtQuatreMois) {
        r.exerciceN = true;
        r.exerciceN1 = false;
        r.periodesActives = c.focusSurPeriodes && !c.arriveeParEntree;
        if (r.periodesActives) r.resultat = -2;
    }
    r.debut = jjmmaa(d);
    r.fin = jjmmaa(f);
    r.mois = { mmaa(d), mmaa(f), mmaa(r.debutN1), mmaa(r.finN1) };
    return r;
}

DecisionMonnaie ChangementMonnaie(bool euro, bool coche, const QDate& debutN, const QDate& butoir)
{
    DecisionMonnaie r;
    // Ticking "Euro" and unticking "Franc" both ask for the euro; the two other cases ask for the
    // franc.
    r.euroVoulu = euro == coche;
    const QString legal = jourEnLettres(butoir.addDays(1));
    if (r.euroVoulu && debutN <= butoir) {
        r.genre = DecisionMonnaie::Refusee;
        r.texte = { QStringLiteral(
                        "!#. Le choix de la monnaie de référence Euro sur ce dossier@ne peut être réalisé "
                        "car la saisie de la comptabilité en Euro@ne sera légale qu'à partir du ")
                + legal
                + QStringLiteral(
                    ".@@. Si vous souhaitez définir l'Euro comme monnaie de référence@à des fins de "
                    "tests, vous devez définir un exercice n postérieur@ou égal au ")
                + legal
                + QStringLiteral(
                    ".@De plus si vous travaillez en mode multi-devises cela nécessite@que vous "
                    "saisissiez les informations relatives aux devises de@manière adéquate sous peine "
                    "d'obtenir des informations erronées@(Cf Initialisation/devises).@Les conversions "
                    "seront effectuées telles qu'elles devront l'être@après cette date."),
            kTitreMonnaie };
        return r;
    }
    // Past the refusal above, a request for the euro implies a start after `butoir`. The one
    // change accepted without a question is thus to the franc with a start on or before that day.
    if (r.euroVoulu || debutN > butoir) {
        r.genre = DecisionMonnaie::Question;
        r.texte = { QStringLiteral(
                        "!#Ce choix est irréversible.@@Le choix de la monnaie de référence ne peut plus "
                        "être@modifié dès lors que le dossier est créé.@@Cette zone ne sera plus accessible "
                        "après le 01/01/2002 :@Même pour les dossiers en création car l'Euro est alors "
                        "Obligatoire.@@Confirmez-vous votre saisie ?"),
            kTitreMonnaie };
        r.boutons = QStringLiteral("&Oui;+-&Non");
    }
    return r;
}

QString MonnaieDesCases(bool franc)
{
    return franc ? QStringLiteral("F") : QStringLiteral("E");
}

// The box that was just unticked stays so and the other gets the tick, which keeps at least one
// period selected.
void CochePeriodes(bool& exerciceN, bool& exerciceN1, bool changeSurN)
{
    if (exerciceN || exerciceN1) return;
    if (changeSurN)
        exerciceN1 = true;
    else
        exerciceN = true;
}

} // namespace company
