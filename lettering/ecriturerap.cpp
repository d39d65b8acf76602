/*
 * Checks the entry typed for a statement amount and writes it as a voucher of one bank line and up
 * to five counterparts. The small functions serve the dialog: remaining amount, automatic label,
 * date bounds and final validation. PasseEcriture then builds the lines, points either the bank
 * line or the counterparts according to the journal's mode, and writes voucher and analytic splits
 * in one transaction. It does not repeat the checks of ValideEcriture, which must have passed
 * beforehand.
 */
#include "lettering/ecriturerap.h"

#include "accounts/piecesgrille.h"
#include "company/clespreferences.h"
#include "company/preferences.h"
#include "company/transaction.h"
#include "core/divers.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "entry/ecrituresmaj.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/operations.h"
#include "server/clscompte.h"
#include "session/analytique.h"

namespace lettering {

namespace {

    QString dateCourte(const vb::Variant& d) { return vb::Format(d, QStringLiteral("dd/mm/yy")); }

    // An account that Init cannot read counts as not analytic, so its line is written without a
    // split.
    bool analytique(const QString& compte)
    {
        server::ClsCompte c;
        c.SetMessage(false);
        return c.Init(compte, server::ModeLecture) && c.option(server::ClsCompte::CAna);
    }

    // Journal and date are copied from the header, which must therefore be filled first. `montant`
    // is in the bookkeeping currency, `devMontant` in the currency of the statement amount.
    entry::LigneEcriture ligne(const entry::EntetePiece& e, const QString& compte, vb::Currency montant,
        vb::Currency devMontant, int sens, const QString& reference, const QString& libelle)
    {
        entry::LigneEcriture l;
        entry::InitLigneEcriture(l);
        l.Journal = e.Journal;
        l.Date = e.Date;
        l.Compte = compte;
        l.Montant = montant;
        l.devMontant = devMontant;
        l.Sens = sens;
        l.Reference = reference;
        l.LibManu = libelle;
        return l;
    }

    void pointe(entry::LigneEcriture& l, const Marques& m, Mode mode)
    {
        l.CarRap = m.caractere;
        l.DateRap = core::DateSiecle(vb::Variant(m.date));
        l.TypeRap = TypePointe(mode);
    }

} // namespace

// Amounts on rows without an account are ignored. For 100 to reconcile, rows of 60 and 40 pass,
// while 60 and 30 are refused, as is 60 with a 40 that has no account.
QString ValideEcriture(const SaisieEcritureRap& s, vb::Currency montant, const vb::Variant& dateMin,
    const vb::Variant& dateMax)
{
    vb::Currency total;
    bool unCompte = false;
    for (int i = 0; i < LignesEcritureRap; ++i) {
        if (s.comptes[i].trimmed().isEmpty()) continue;
        unCompte = true;
        total = Plus(total, s.montants[i]);
    }
    if (!unCompte) return QStringLiteral("!#Vous devez renseigner au moins un compte à mouvementer en contrepartie.");
    if (total != montant) return QStringLiteral("!#Le total des écritures de pointage est différent du montant à rapprocher.");
    const vb::Variant date = core::DateSiecle(s.date);
    // RefusDateEcriture lets an empty date through, so it has to be refused here.
    if (core::EstVide(date)) return QStringLiteral("!#La date de l'écriture n'est pas valide.");
    const QString refus = RefusDateEcriture(date, dateMin, dateMax);
    return refus.isEmpty() ? refus : refus + u'.';
}

QString RefusDateEcriture(const vb::Variant& date, const vb::Variant& dateMin, const vb::Variant& dateMax)
{
    if (core::EstVide(date)) return QString();
    if (!core::EstVide(dateMin) && vb::Vrai(vb::Inferieur(date, dateMin)))
        return QStringLiteral("!#La date de l'écriture doit être supérieure ou égale au ")
            + dateCourte(dateMin);
    if (!core::EstVide(dateMax) && vb::Vrai(vb::Superieur(date, dateMax)))
        return QStringLiteral("!#La date de l'écriture doit être inférieure ou égale au ")
            + dateCourte(dateMax);
    return QString();
}

// The two empty outcomes differ: no value leaves the typed blank alone, whereas an empty string
// means an unknown code and clears the cell.
std::optional<QString> LibelleAutoEcriture(const QString& saisi)
{
    const QString code = saisi.trimmed();
    if (code.isEmpty() || code.size() > 2) return std::nullopt;
    QString nom;
    if (!accounts::LibelleAutomatique(code, nom)) return QString();
    return nom + u' ';
}

// Takes off the five rows, even those without an account, unlike the total in ValideEcriture. The
// result turns negative when too much is typed: 100 less 60 and 50 leaves -10.
vb::Currency ResteEcriture(const std::array<vb::Currency, LignesEcritureRap>& montants, vb::Currency montant)
{
    vb::Currency reste = montant;
    for (const vb::Currency m : montants)
        reste = Moins(reste, m);
    return reste;
}

// `premier` tells whether `libelle` already comes from a row with an account. If row 0 has none,
// its label is replaced by that of the first filled row without being compared.
QString LibelleBanque(const SaisieEcritureRap& s)
{
    const QString regroupement = QStringLiteral("Ecr. de regroupement (Réf: ") + s.reference + u')';
    QString libelle = s.libelles[0];
    bool premier = !s.comptes[0].trimmed().isEmpty();
    for (int i = 1; i < LignesEcritureRap; ++i) {
        if (s.comptes[i].trimmed().isEmpty()) continue;
        if (premier && s.libelles[i] != libelle) return regroupement;
        libelle = s.libelles[i];
        premier = true;
    }
    return libelle;
}

// `ecrite` stays false on each early return, so the caller must test it before using `piece` or
// `lien`.
EcritureGeneree PasseEcriture(const SaisieEcritureRap& s, const MontantReleve& m, const QString& modeRapp,
    const QString& compteBanque, const Marques& marques, const QString& monnaieTenue)
{
    EcritureGeneree g;
    const Mode mode = ModeDuJournal(modeRapp);
    if (s.abandon || m.montant.raw() == 0) return g;
    const int signe = Signe(m.montant);
    const QString devise = m.devise.isEmpty() ? monnaieTenue : m.devise;
    entry::EntetePiece e;
    entry::InitEntetePiece(e);
    e.Journal = s.journal;
    e.Date = core::DateSiecle(s.date);
    e.Devise = devise;
    // Converts at the voucher's date; an amount already in the bookkeeping currency is kept
    // unchanged.
    const auto tenue = [&](vb::Currency v) {
        return devise == monnaieTenue ? v : core::ConvertitMontantSaisie(v.toDouble(), e.Date, devise, monnaieTenue);
    };

    // With the preference at "O" but no default analytic post, splits are dropped for the whole
    // voucher, and the user is warned once at the first analytic account.
    const bool sansRepartition
        = company::GetPref(company::prefs::AnalytiqueCent).trimmed() == QLatin1String("O")
        && company::GetPref(company::prefs::PosteAnalytiqueDefaut).trimmed().isEmpty();
    // Index 0 is held for the bank line, which needs the totals of the counterparts; this is why
    // later loops start at 1.
    QList<entry::LigneEcriture> lignes;
    lignes << entry::LigneEcriture();
    vb::Currency totalTenue, totalDevise;
    bool averti = false;
    for (int i = 0; i < LignesEcritureRap; ++i) {
        const QString compte = s.comptes[i].trimmed();
        if (compte.isEmpty()) continue;
        entry::LigneEcriture l
            = ligne(e, compte, tenue(s.montants[i]), s.montants[i], signe, s.reference, s.libelles[i]);
        const bool ana = analytique(compte);
        if (ana && sansRepartition && !averti) {
            core::MsgBoite(QStringLiteral("!#Attention, il n'y a pas de poste analytique@ par défaut dans les préférences. Aucune@ écriture analytique ne sera générée.@"));
            averti = true;
        }
        l.FlAna = ana && !sansRepartition;
        if (mode == Mode::Contrepartie) pointe(l, marques, mode);
        totalTenue = Plus(totalTenue, vb::CCur(l.Montant));
        totalDevise = Plus(totalDevise, s.montants[i]);
        lignes << l;
    }
    // The bank line carries the sum of its counterparts, so that the voucher balances whatever
    // the conversion's roundings.
    lignes[0] = ligne(e, compteBanque, totalTenue, totalDevise, -signe, s.reference, LibelleBanque(s));
    // One side only is pointed: the bank line here, or the counterparts in the loop above.
    if (mode == Mode::Compte) pointe(lignes[0], marques, mode);

    try {
        company::TransactionPoste transaction;
        if (!transaction.debutee()) return g;
        // This method sets neither the line numbers nor the piece number itself, so the splits and
        // the link that read them must come after this call.
        if (!entry::EcritPiece(e, lignes)) return g;
        for (int i = 1; i < lignes.size(); ++i) {
            const entry::LigneEcriture& l = lignes.at(i);
            if (core::ValNum(l.FlAna) == 0) continue;
            session::LigneEcriture a;
            a.Numero = l.Numero;
            a.Date = l.Date;
            a.Journal = vb::CStr(l.Journal);
            a.Reference = vb::CStr(l.Reference);
            a.Compte = vb::CStr(l.Compte);
            a.Montant = vb::CCur(l.Montant).toDouble();
            a.Sens = vb::CInt(l.Sens);
            a.LibManu = vb::CStr(l.LibManu);
            a.Ventilee = true;
            session::RepartitionAnalytique(a);
        }
        if (!transaction.valide()) return g;
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Rapprochement bancaire (PasseEcriture)"));
        return g;
    }
    // Set only once the transaction is validated, so a reported voucher is one that was kept.
    g.ecrite = true;
    g.piece = e.Piece;
    // Only the counterpart mode "T" links the counterparts; with an empty mode they are pointed
    // but the amount keeps no link.
    if (mode == Mode::Compte)
        g.lien = QString::number(lignes.at(0).Numero);
    else if (modeRapp.trimmed() == QLatin1String("T"))
        for (int i = 1; i < lignes.size(); ++i)
            g.lien = AjouteAuLien(g.lien, lignes.at(i).Numero);
    return g;
}

} // namespace lettering
