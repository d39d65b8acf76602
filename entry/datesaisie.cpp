/*
 * Turns what is typed in the voucher's day or date field into a date, checks it and carries it to
 * the header, the stored voucher and the grid. DateJourValide runs the sequence: DateTapee reads
 * the input, RefusPlageDate and the host's checks may refuse it, and only then does the header
 * change. A stored voucher is written and read back before the grid's lines follow, and a failed
 * write puts the former date back. ControleAnteriorite stands apart and compares a sales reference
 * with the nearest earlier one in its journal.
 */
#include "entry/datesaisie.h"

#include "accounts/controledevise.h"
#include "core/devises.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "entry/colonnes.h"
#include "entry/ecrituresmaj.h"
#include "entry/options.h"
#include "entry/valeurs.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"

namespace entry {

namespace {

    double serieOuZero(const vb::Variant& v)
    {
        // A value that is not a date counts as 0, so ordinary dates compare as later than a
        // missing one.
        return EstDateSaisie(v) ? SerieDateSaisie(v) : 0;
    }
    QString courte(const vb::Variant& d)
    {
        return vb::Format(d, QStringLiteral("dd/mm/yy"));
    }

    vb::Variant premiereDateOuverte(const EtatSaisie& e)
    {
        // A journal without a first open date falls back on the start of year N.
        return EstDateSaisie(e.premiereDate) ? e.premiereDate : core::dossier().DateDebutN;
    }

    // The lines of a stored voucher take the new date in the grid; those of a foreign currency
    // get their company amounts converted at that date, the running totals following.
    void suitLignes(HoteDateJour& hote, const vb::Variant& date, TotauxLignes& totaux)
    {
        const QString monnaie = core::dossier().MonnaieDossier;
        for (int i = 1; i <= hote.nombreLignes(); ++i) {
            std::unique_ptr<CellulesLigne> c = hote.ligne(i);
            // Every line takes the date, but only those in a foreign currency go on to the
            // conversion: an amount in the company's currency does not depend on the date.
            c->fixe(colonne::Date, CelluleDate(date, QString()));
            const QString devise = c->texte(colonne::Devise);
            if (devise.isEmpty() || devise.compare(monnaie, Qt::CaseInsensitive) == 0) continue;
            const auto convertit = [&](const QString& montant, const QString& enDevise, double& total) {
                const double avant = c->nombre(montant);
                const double apres = vb::CDbl(
                    vb::Variant(core::ConvertitMontant(c->nombre(enDevise), date, devise, monnaie)));
                // The unused side of a line is left as it is instead of being filled with a zero.
                if (avant == 0 && c->nombre(enDevise) == 0) return;
                c->fixe(montant, vb::Variant(apres));
                // Only the difference goes to the running total: an amount going from 100 to 110
                // adds 10, with no need to sum the grid again.
                total += apres - avant;
            };
            convertit(colonne::Debit, colonne::DevDeb, totaux.debit);
            convertit(colonne::Credit, colonne::DevCre, totaux.credit);
        }
    }

} // namespace

// The defaults accept every line and date and ignore the notifications, so a host overrides only
// what it needs.
bool HoteDateJour::ControleFinancier(int, const QString&, const QString&, double, double) { return true; }
bool HoteDateJour::ControleAnteriorite(const vb::Variant&) { return true; }
void HoteDateJour::ChampDateRemis(const ChampJour&, const QString&) { }
void HoteDateJour::MajEcran(bool) { }
void HoteDateJour::DateDeplacee(const vb::Variant&) { }
void HoteDateJour::AvantEcritureEntete(const EntetePiece&) { }

ChampJour DescriptionChampDate(const QString& mois, bool remise)
{
    // A month made only of spaces counts as none and gives the date field. In both modes a reset
    // field is 5 pixels narrower.
    if (mois.trimmed().isEmpty())
        return { QStringLiteral("Date:"), 2, remise ? 65 : 70, QStringLiteral("JMA;R") };
    return { QStringLiteral("Jour:"), 1, remise ? 30 : 35, FormatJourSaisie(vb::Variant(mois.trimmed())) };
}

vb::Variant DateTapee(const EtatSaisie& e, QString& valeur, bool& remise)
{
    const QString mois = e.moisMemorise.trimmed();
    if (!mois.isEmpty()) {
        // In month mode only the day is typed: "5" with the month "03/24" is read as "5/03/24".
        // More than two characters are cut, "1503" becoming "15", and the field must then show the
        // shortened value. The result is not checked here.
        remise = valeur.isEmpty() || valeur.size() > 2;
        if (remise) valeur = valeur.left(2);
        return core::DateSiecle(vb::Variant(QString(valeur.trimmed() + u'/' + mois)));
    }
    // In date mode an empty or two-character input stands for today, and the field is rewritten
    // with that date; any other input goes to the conversion unchanged.
    remise = valeur.isEmpty() || valeur.size() == 2;
    if (!remise) return core::DateSiecle(vb::Variant(valeur));
    const vb::Variant aujourdhui(vb::Date());
    valeur = courte(aujourdhui);
    return aujourdhui;
}

// The open period runs from the journal's first open date to the end of the open fiscal years:
// a date of year N+1 is enterable as soon as that year is open.
QString RefusPlageDate(const EtatSaisie& e, const vb::Variant& date)
{
    const vb::Variant debut = premiereDateOuverte(e);
    const vb::Variant fin = core::dossier().DateFinExercices;
    // Both bounds are included. An input that is not a date gets the same refusal as one outside
    // the period.
    if (EstDateSaisie(date) && serieOuZero(date) >= serieOuZero(debut)
        && serieOuZero(date) <= serieOuZero(fin))
        return {};
    return QStringLiteral("!#Vous devez saisir une date comprise@entre le ") + courte(debut)
        + QStringLiteral(" et le ") + courte(fin) + u'.';
}

bool DateJourValide(SaisieEcritures& saisie, QString& valeur, HoteDateJour& hote, TotauxLignes& totaux)
{
    EtatSaisie& e = saisie.etat();
    const vb::Variant ancienne = e.entete.Date;
    // Leaves before the input is even read, so the header keeps the date it had.
    if (hote.sortieForcee()) return true;
    bool remise = false;
    const vb::Variant date = DateTapee(e, valeur, remise);
    if (remise) hote.ChampDateRemis(DescriptionChampDate(e.moisMemorise, true), valeur);
    // The same day typed again is accepted without checks or writing; the field has already been
    // reset above if it needed to be.
    if (EstDateSaisie(date) && EstDateSaisie(ancienne) && serieOuZero(date) == serieOuZero(ancienne))
        return true;

    // All the checks come before the first change to the header, so each refusal can return
    // without undoing anything.
    const QString refus = RefusPlageDate(e, date);
    if (!refus.isEmpty()) {
        core::MsgBoite(refus, TitreDate);
        return false;
    }
    // A voucher without a currency of its own is checked in the company's currency.
    const QString devise = e.devisePiece().isEmpty() ? core::dossier().MonnaieDossier : e.devisePiece();
    if (!accounts::InitIdSaisi(devise, date, true, true)) return false;
    if (!hote.ControleAnteriorite(date)) return false;
    for (int i = 1; i <= hote.nombreLignes(); ++i) {
        std::unique_ptr<CellulesLigne> c = hote.ligne(i);
        if (!hote.ControleFinancier(i, QStringLiteral("la date"), c->texte(colonne::Compte), c->nombre(colonne::Debit),
                c->nombre(colonne::Credit)))
            return false;
    }

    if (e.releveBancaire()) {
        // The lines carry their own dates: the header only keeps the earliest.
        if (serieOuZero(date) < serieOuZero(ancienne)) {
            e.entete.Date = date;
            if (e.entete.Piece != 0) {
                OptionsEntete o;
                o.sansControle = true;
                o.cumulsJournal = true;
                o.typeJournal = e.typeJournal;
                hote.AvantEcritureEntete(e.entete);
                if (!EcritEntetePiece(e.entete, nullptr, nullptr, o)) {
                    // The header in memory took the date before the write; it must return to the
                    // stored one when the write fails.
                    e.entete.Date = ancienne;
                    return false;
                }
                saisie.LitEntete(e.entete.Piece);
            } else {
                e.enteteModifiee = true;
            }
        }
        hote.DateDeplacee(ancienne);
        return true;
    }

    e.entete.Date = date;
    // Voucher number 0 means nothing is stored yet: the header is only marked as modified, and no
    // write takes place.
    if (e.entete.Piece == 0) {
        e.enteteModifiee = true;
        hote.AfficheTotaux();
        hote.DateDeplacee(ancienne);
        return true;
    }
    // The writer moves the stored lines, their analytic lines and due dates, converts their
    // amounts and keeps the header's and the journal's totals equal to the stored lines.
    OptionsEntete o;
    o.sansControle = true;
    o.cumulsJournal = true;
    hote.AvantEcritureEntete(e.entete);
    if (!EcritEntetePiece(e.entete, nullptr, nullptr, o)) {
        e.entete.Date = ancienne;
        return false;
    }
    // The grid follows only after a successful write, so a failure leaves its lines untouched. The
    // totals are shown after suitLignes, which corrects them, and the screen is switched back on
    // last so that the lines appear changed all at once.
    saisie.LitEntete(e.entete.Piece);
    hote.MajEcran(false);
    suitLignes(hote, date, totaux);
    hote.AfficheTotaux();
    hote.MajEcran(true);
    hote.DateDeplacee(ancienne);
    return true;
}

bool ControleAnteriorite(const EtatSaisie& e, const QString& reference, const QString& referenceDessus,
    const vb::Variant& date)
{
    // The order is checked only in sales journals (type "V") and with option E31 active;
    // everything else passes.
    if (!e.options.active(option::E31) || e.typeJournal.compare(QStringLiteral("V"), Qt::CaseInsensitive) != 0)
        return true;
    // A line repeating the reference above it belongs to the same invoice, so the question is not
    // asked again for it.
    if (reference.isEmpty() || reference == referenceDessus) return true;
    const vb::Variant jour = EstDateSaisie(date) ? date : e.entete.Date;
    if (!EstDateSaisie(jour)) return true;
    dao::Recordset rs = core::OuvreRecordsetTable(core::base().DbDossier, QStringLiteral("Ecritures"));
    rs.setIndex(QStringLiteral("ReferenceCompte"));
    // Lands on the nearest record whose reference sorts before this one, in any journal; the loop
    // then goes back until it meets one of this journal. For "FA0012", an "FA0011" of another
    // journal is passed over and "FA0010" of this one is kept.
    rs.Seek(QStringLiteral("<"), reference);
    QString precedente;
    vb::Variant datePrecedente;
    while (!rs.NoMatch() && !rs.Bof()) {
        precedente = core::TexteOuVide(rs(QStringLiteral("Reference")).Value());
        // References sort before every other: past them there is no earlier invoice.
        if (precedente.isEmpty()) break;
        if (core::TexteOuVide(rs(QStringLiteral("Journal")).Value()).compare(e.journal, Qt::CaseInsensitive)
            == 0) {
            datePrecedente = rs(QStringLiteral("Date")).Value();
            break;
        }
        rs.MovePrevious();
    }
    rs.Close();
    // Finding no earlier reference leaves the date empty and passes, as does an equal date.
    // "FA0010" dated 12/03 before "FA0011" dated 10/03 brings the question.
    if (!EstDateSaisie(datePrecedente) || serieOuZero(datePrecedente) <= serieOuZero(jour)) return true;
    const QString question = QStringLiteral("?#L'écriture de référence ") + precedente + QStringLiteral(" est datée du ")
        + courte(datePrecedente) + u'.' + QStringLiteral("@alors que l'écriture en cours de référence ") + reference
        + QStringLiteral(" est datée du ") + courte(jour) + u'.'
        + QStringLiteral("@Le principe d'antériorité des références dans le temps n'est pas respecté.")
        + QStringLiteral("@La référence ") + reference + QStringLiteral(" devrait être postérieure à la référence ")
        + precedente + u'.' + QStringLiteral("@Confirmez-vous votre saisie ?");
    // Only the first button, "Oui", lets the entry go on.
    return core::MsgBoite(question, TitreCoherence, QStringLiteral("&Oui;+-&Non")) == 1;
}

} // namespace entry
