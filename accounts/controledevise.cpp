/*
 * Decides whether a currency code may be used at a given date, asking the user where the answer is
 * open. InitIdSaisi applies the whole check: a code is present, the euro and franc date limits
 * hold, the currency is known and its rate is recent enough. VerifieCoursDevise applies only the
 * rate part. Both hand their check to decide, which runs it again after each visit to the
 * currencies window until it gives a final answer. That window can be replaced by an installed
 * function.
 */
#include "accounts/controledevise.h"
#include "core/processus.h"

#include "company/preferences.h"
#include "core/devises.h"
#include "core/ecran.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"
#include "session/commandes.h"

namespace accounts {

namespace {

    const QString kTitre = QStringLiteral("Devises");
    const QString kOuiNon = QStringLiteral("&Oui;+-&Non");
    const QString kFenetre = QStringLiteral("FrmDevises");

    // Guards the date conversions: a missing date is a normal case here, and each caller decides
    // what it means.
    bool estDate(const vb::Variant& v) { return !v.isEmpty() && !v.isNull(); }

    // A type of its own serves as the key under which the process-wide object keeps this slot.
    struct EmplacementOuverture
    {
        OuvertureDevises ouverture;
    };
    // Returned by reference because installeOuvertureDevises assigns through it.
    OuvertureDevises& ouvertureInstallee()
    {
        return core::processus().crochet<EmplacementOuverture>().ouverture;
    }

    bool ouvreFenetreDevises(const vb::Variant& date)
    {
        // An installed function replaces the window entirely, and its result is taken as the
        // answer: false makes decide refuse.
        if (ouvertureInstallee()) return ouvertureInstallee()(date);
        // The window opens on the document's date (today when none).
        const QVariant jour = estDate(date) ? QVariant(vb::versQDate(vb::CDate(date))) : QVariant();
        if (!session::OuvreFenetreParNom(kFenetre, { jour })) return false;
        // Waiting for the window to close is essential: decide repeats its check on return and
        // must find the rate the user has just typed.
        core::ecran().AttendFermeture(kFenetre);
        return true;
    }

    vb::DateVB dateFixe(int jour, int mois, int annee) { return vb::DateSerial(annee, mois, jour); }

    QString jjmmaa(const vb::Variant& date) { return vb::Format(date, QStringLiteral("dd/mm/yy")); }

    // The franc's last date of the caller.
    vb::DateVB derniereDateFranc(bool periodeFranc)
    {
        // Outside the franc period the limit is fixed and the ini file is not read. Within it, the
        // date comes from DATEBUTOIRFRANC, and a blank entry is filled with 01/07/2002 so that
        // later calls find it there.
        if (!periodeFranc) return dateFixe(1, 1, 2002);
        QString texte = core::LitIni(QStringLiteral("DATE"), QStringLiteral("DATEBUTOIRFRANC"));
        if (texte.trimmed().isEmpty()) {
            texte = QStringLiteral("01/07/2002");
            core::EcritIni(QStringLiteral("DATE"), QStringLiteral("DATEBUTOIRFRANC"), texte);
        }
        const vb::Variant lue = core::DateSiecle(vb::Variant(texte));
        // When the ini text yields no date, 1 July 2002 is used for this call and the entry is
        // left as it stands.
        return estDate(lue) ? vb::CDate(lue) : dateFixe(1, 7, 2002);
    }

    // The notice ahead of the end of the franc: shown when the company asked for it and both dates
    // fall before 2002; true when shown.
    bool avisAnticipe(const vb::Variant& avis, const vb::Variant& date)
    {
        const vb::DateVB an2002 = dateFixe(1, 1, 2002);
        if (!estDate(avis) || !estDate(date)) return false;
        const vb::DateVB a = vb::CDate(avis);
        const vb::DateVB d = vb::CDate(date);
        // The comparisons are strict: with a notice date of 01/10/2001, a document of 15/11/2001
        // shows the notice, but one of 01/10/2001 or of 01/01/2002 does not.
        if (!(a < d && a < an2002 && d < an2002)) return false;
        core::MsgBoite(QStringLiteral("i#La loi n'autorisera plus l'utilisation du franc (ou des monnaies des pays de la "
                                      "zone euro) à compter du 1er janvier 2002."
                                      "@@Selon vos préférences, vous avez choisi d'être alerté @afin de ne plus utiliser "
                                      "ces monnaies."),
            kTitre);
        return true;
    }

    const QString kFinFranc = QStringLiteral("@@A compter du 18/02/2002, les règlements en espèces en Francs "
                                             "@(ou en monnaie des pays de la zone Euro) sont interdits."
                                             "@@A compter du 01/07/2002, les remises d'espèces en Francs "
                                             "@(ou en monnaie des pays de la zone Euro) ne sont plus"
                                             "@acceptées par les banques (sauf Banque de France pendant 10 ans).");

    // Refusee and Acceptee are final; OuvrirFenetre asks decide to open the currencies window and
    // check again.
    enum class Verdict { Refusee, Acceptee, OuvrirFenetre };

    // For cases where the currency cannot be used as it stands: declining to type the missing data
    // refuses the currency. The question about an old rate does not go through here, because there
    // declining accepts.
    Verdict question(const QString& texte)
    {
        return core::MsgBoite(texte, kTitre, kOuiNon) == 1 ? Verdict::OuvrirFenetre : Verdict::Refusee;
    }

    // The rate in force at the date of a known currency of its own (not the franc, the euro or a
    // euro-zone currency): missing, without euro value after the cut-off or too old, the user may
    // type it in the currencies window.
    Verdict verdictCours(const QString& code, const vb::Variant& date)
    {
        const bool datee = estDate(date);
        const vb::DateVB jour = datee ? vb::CDate(date) : vb::DateVB();
        const vb::DateVB butoir = core::DateButoirDevise();
        const QString sqlCode = jetsql::sqlTexte(code);
        // The rate in force: the last row dated on or before the date.
        QString sql
            = QStringLiteral("SELECT TOP 1 [Date], Valeur, valeuro FROM DeviseL WHERE Code = ") + sqlCode;
        // Without a date the filter is left out and the most recent row is taken; the cut-off and
        // age tests below are then skipped too.
        if (datee) sql += QStringLiteral(" AND [Date] <= ") + jetsql::sqlDate(jour);
        sql += QStringLiteral(" ORDER BY [Date] DESC");
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(sql, dao::dbOpenSnapshot);
        if (rs.Eof()) {
            core::FermeRecordset(rs);
            return question(QStringLiteral("?#La devise ") + code
                + QStringLiteral(" n'a pas de valeur.@Voulez-vous la saisir ?"));
        }
        const vb::Variant dateCours = core::ValeurChamp(rs, QStringLiteral("Date"));
        const double valeur = vb::CDbl(core::ValeurNonNulle(rs, QStringLiteral("Valeur")));
        const double valeurEuro = vb::CDbl(core::ValeurNonNulle(rs, QStringLiteral("valeuro")));
        core::FermeRecordset(rs);
        // Strictly after the cut-off, the rate that counts is valeuro, and a zero there is treated
        // as missing. On the cut-off day itself Valeur still applies.
        const bool apresButoir = datee && jour > butoir;
        if (apresButoir && valeurEuro == 0)
            return question(QStringLiteral("?#La devise ") + code
                + QStringLiteral(" n'a pas de valeur euro.@Voulez-vous la saisir ?"));
        if (datee && estDate(dateCours)) {
            // Date serials count days, so the difference is the rate's age in days. With DEVISE1
            // at 30, a rate of 01/03 for a document of 10/04 is 40 days old and raises the
            // question; at exactly 30 days it passes.
            const double age = jour.serie - vb::CDate(dateCours).serie;
            const double delai = core::ValNum(vb::Variant(company::GetPref(QStringLiteral("DEVISE1"))));
            if (age > delai) {
                // Quotes the rate on the side of the cut-off where the document falls, so the user
                // sees the value that would be used.
                const double cours = apresButoir ? valeurEuro : valeur;
                const QString texte = QStringLiteral("?#Le dernier cours enregistré de la devise ") + code
                    + QStringLiteral(" date@de plus de ") + vb::CStr(vb::Variant(delai))
                    + QStringLiteral(" jours : ") + QStringLiteral("Cours ") + vb::CStr(vb::Variant(cours))
                    + QStringLiteral("  au  ") + jjmmaa(dateCours)
                    + QStringLiteral("@Voulez-vous modifier ce cours pour la nouvelle date du ")
                    + jjmmaa(date);
                // "Non" keeps the old rate.
                return core::MsgBoite(texte, kTitre, kOuiNon) == 1 ? Verdict::OuvrirFenetre
                                                                   : Verdict::Acceptee;
            }
        }
        return Verdict::Acceptee;
    }

    // The cases are taken in order: empty code, euro, franc, then any other currency, which must
    // exist before its euro-zone membership is read. Only a currency that passes all of these
    // reaches the rate check.
    Verdict verifie(const QString& code, const vb::Variant& date, bool avertissement, vb::DateVB derniere,
        const vb::Variant& avis)
    {
        const bool datee = estDate(date);
        const vb::DateVB jour = datee ? vb::CDate(date) : vb::DateVB();
        if (code.isEmpty()) {
            core::MsgBoite(QStringLiteral("!#Vous devez saisir un code devise."), kTitre);
            return Verdict::Refusee;
        }
        const vb::DateVB butoir = core::DateButoirDevise();
        if (code == core::CodeEuro) {
            // The cut-off day itself is refused, and the message names the day after it: a cut-off
            // of 31/12/1998 would give 01/01/99. A document without a date is accepted.
            if (datee && jour <= butoir) {
                core::MsgBoite(QStringLiteral("!#La loi autorise l'utilisation de l'Euro à partir du ")
                        + jjmmaa(vb::Variant(vb::DateAdd(QStringLiteral("d"), 1, vb::Variant(butoir))))
                        + QStringLiteral(".@Vous ne pouvez pas créer de document en Euro avant cette date."),
                    kTitre);
                return Verdict::Refusee;
            }
            return Verdict::Acceptee;
        }
        if (code == core::CodeFranc) {
            const bool outrepasse
                = core::LitIniAux(QStringLiteral("OutrePasseMonnaie"), QStringLiteral("Valeur")).trimmed()
                == QLatin1String("O");
            // Both sides are weighed: the notice shows whenever it is due.
            const bool avisMontre = avisAnticipe(avis, date);
            // Amounts to accepting when the ini override is "O", or when the caller passed
            // avertissement and the notice was shown. It comes before the limit date, so either
            // case also lets through a date that the next test would refuse.
            if ((avertissement || outrepasse) && (avisMontre || outrepasse)) return Verdict::Acceptee;
            // The limit day is already refused: with a limit of 01/01/2002, 31/12/2001 passes and
            // 01/01/2002 does not. A missing date passes.
            if (datee && jour >= derniere) {
                core::MsgBoite(QStringLiteral("i#A compter du 01/01/2002, la création de pièces commerciales"
                                              "@en Francs (ou en monnaie des pays de la zone Euro) est interdite ;"
                                              "@les règlements sont soumis à la même interdiction, excepté pour les "
                                              "espèces.")
                        + kFinFranc,
                    kTitre);
                return Verdict::Refusee;
            }
            return Verdict::Acceptee;
        }

        // Any other currency: it must be known.
        const QString sqlCode = jetsql::sqlTexte(code);
        const vb::Variant connue
            = core::ValeurRequete(QStringLiteral("SELECT Code FROM DeviseE WHERE Code = ") + sqlCode);
        // Answering "Oui" opens the currencies window, after which the whole check restarts. A
        // newly created currency therefore still has to pass the rate check.
        if (connue.isNull() || connue.isEmpty())
            return question(QStringLiteral("?#La devise ") + code + QStringLiteral(" n'existe pas.@Voulez-vous la créer ?"));
        const bool zoneEuro = vb::CBool(
            core::ValeurRequete(QStringLiteral("SELECT DeviseIn FROM DeviseE WHERE Code = ") + sqlCode));
        const vb::Variant entree
            = core::ValeurRequete(QStringLiteral("SELECT DateIn FROM DeviseE WHERE Code = ") + sqlCode);
        // From its entry date on, a euro-zone currency follows the franc's limit date and needs no
        // recent rate. Before that date, or when the document has no date, it is checked like any
        // other currency.
        if (zoneEuro && estDate(entree) && datee && vb::CDate(entree) <= jour) {
            const bool avisMontre = avisAnticipe(avis, date);
            // Only the notice can accept ahead of the limit here; the ini override read for the
            // franc is not consulted.
            if (avertissement && avisMontre) return Verdict::Acceptee;
            if (jour >= derniere) {
                core::MsgBoite(QStringLiteral("i#A compter du 01/01/2002, la création de pièces commerciales en Francs"
                                              "@(ou en monnaie des pays de la zone Euro) est interdite ; les"
                                              "@règlements sont soumis à la même interdiction excepté pour les "
                                              "espèces.")
                        + kFinFranc,
                    kTitre);
                return Verdict::Refusee;
            }
            return Verdict::Acceptee;
        }

        return verdictCours(code, date);
    }

    // The check again each time the user was sent to the currencies window: its answer reflects
    // what was typed there; a window that cannot open refuses.
    bool decide(const std::function<Verdict()>& verdict, const vb::Variant& date)
    {
        // The verdict is a callable so that each pass queries the tables again. The loop has no
        // limit on its passes: it goes on as long as the user keeps choosing to open the window
        // and the window opens.
        for (;;) {
            switch (verdict()) {
            case Verdict::Acceptee:
                return true;
            case Verdict::Refusee:
                return false;
            case Verdict::OuvrirFenetre:
                if (!ouvreFenetreDevises(date)) return false;
                break;
            }
        }
    }

} // namespace

bool VerifieCoursDevise(const QString& code, const vb::Variant& date)
{
    if (code == core::CodeEuro || code == core::CodeFranc) return true;
    const QString sqlCode = jetsql::sqlTexte(code);
    const vb::Variant in
        = core::ValeurRequete(QStringLiteral("SELECT DeviseIn FROM DeviseE WHERE Code = ") + sqlCode);
    // The code has not been looked up before this point, so an unknown currency may give no value;
    // it then counts as outside the euro zone and goes on to the rate check.
    const bool zoneEuro = !in.isNull() && !in.isEmpty() && vb::CBool(in);
    const vb::Variant entree
        = core::ValeurRequete(QStringLiteral("SELECT DateIn FROM DeviseE WHERE Code = ") + sqlCode);
    // A euro-zone currency keeps its fixed value from its entry into the euro.
    if (zoneEuro && estDate(entree) && (!estDate(date) || vb::CDate(entree) <= vb::CDate(date))) return true;
    return decide([&] { return verdictCours(code, date); }, date);
}

void installeOuvertureDevises(OuvertureDevises ouverture)
{
    // The function stays in place for later checks until another is installed; installing an empty
    // one brings the normal window back.
    ouvertureInstallee() = std::move(ouverture);
}

bool InitIdSaisi(const QString& code, const vb::Variant& date, bool avertissement, bool periodeFranc)
{
    // The limit and notice dates are read once, ahead of the loop, so every pass judges by the
    // same dates. The lambda may capture them by reference because decide calls it only before
    // returning.
    const vb::DateVB derniere = derniereDateFranc(periodeFranc);
    const vb::Variant avis = core::DateSiecle(vb::Variant(company::GetPref(QStringLiteral("DATEAVT"))));
    return decide([&] { return verifie(code, date, avertissement, derniere, avis); }, date);
}

} // namespace accounts
