/*
 * Builds a voucher from a stored model and writes it. GenereAbonnement runs the steps: it loads
 * the model, checks the journal and the date, has PrepareModele compute and sum the lines, lets
 * equilibre add a balancing line, then calls ecrit, repartit, echeances and avanceProgramme. The
 * steps share one PieceGeneree, whose lignes and lignesModele grow together, so that index i in
 * both means the same line. repartit and echeances use each line's Numero and therefore come after
 * ecrit. The class keeps no data between calls.
 */
#include "entry/generateur.h"

#include "accounts/controledevise.h"
#include "accounts/pieces.h"
#include "company/clespreferences.h"
#include "company/conversioneuro.h"
#include "company/preferences.h"
#include "core/devises.h"
#include "core/etat.h"
#include "core/formats.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "entry/ecrituresmaj.h"
#include "entry/reference.h"
#include "entry/repartitionmodele.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "server/clscompte.h"
#include "server/clsjournal.h"
#include "server/comptage.h"
#include "session/commandes.h"
#include "session/listes.h"
#include "session/servicessaisie.h"

#include <cmath>
#include <cstdlib>

namespace entry {

namespace {

    const QString kTitre = QStringLiteral("Ecritures automatiques");
    // The analytic split window's mode for a line generated from a model line.
    constexpr int ModeRepartitionGenerateur = 3;

    // Tests only that something is there: a Null, an empty value or blank text is no date, while
    // other text passes without being parsed.
    bool estDate(const vb::Variant& v)
    {
        return !v.isEmpty() && !v.isNull() && !(v.isString() && v.texteBrut().trimmed().isEmpty());
    }

    // A model without a currency counts as kept in the company's own, so its amounts are not
    // converted.
    bool monnaieDossier(const QString& devise)
    {
        return devise.isEmpty() || devise.compare(core::dossier().MonnaieDossier, Qt::CaseInsensitive) == 0;
    }

    // The account of a line, read without messages; false when it does not exist.
    bool litCompte(server::ClsCompte& c, const QString& compte)
    {
        c.SetMessage(false);
        return !compte.isEmpty() && c.Init(compte, server::ModeLecture);
    }

    // The label of model line n: "IDEM" the label of the last line written, else the automatic
    // label's text, a blank and the typed text, else the typed text.
    QString libelleLigne(accounts::ClsPiece& modele, int n, const QString& precedent)
    {
        const QString manuel = modele.vLibM(n);
        if (manuel == QLatin1String("IDEM") && n > 1) return precedent;
        if (modele.vLibA(n).isEmpty()) return manuel;
        const QString automatique = session::LibelleListe(QStringLiteral("LLIBAUTO"), modele.vLibA(n));
        // The blank is added only when the automatic label has text, and the final trim removes it
        // again when the typed text is empty.
        const QString tout = automatique + (automatique.trimmed().isEmpty() ? QString() : QStringLiteral(" ")) + manuel;
        return tout.trimmed();
    }

} // namespace

GenerateurAbonnements::GenerateurAbonnements() = default;
GenerateurAbonnements::~GenerateurAbonnements() = default;

// Lines are computed from the top, and each formula receives the results of the lines above it.
// Lines of amount 0 stay in the list, so that entry n - 1 is model line n; PrepareModele depends
// on this.
QList<LigneModeleCalculee> GenerateurAbonnements::EvalueModele(accounts::ClsPiece& modele)
{
    QList<LigneModeleCalculee> calcul;
    for (int n = 1; n <= accounts::LignesModele && !modele.vCmpt(n).isEmpty(); ++n) {
        server::ClsCompte c;
        // An account that cannot be read gives a rate of 0 and does not stop the evaluation.
        const double taux = litCompte(c, modele.vCmpt(n)) ? c.vTva() : 0.0;
        const MontantCalcule m = EvalueLigneModele(modele.vFormule(n), modele.vSens(n), taux, calcul);
        calcul.append({ modele.vCmpt(n), m.montant, m.sens });
    }
    return calcul;
}

// Computes the whole model first, then copies the lines with an amount into the voucher and sums
// both balances on the way. Nothing is written and no question is asked here, so the result can
// still be dropped.
PieceGeneree GenerateurAbonnements::PrepareModele(
    accounts::ClsPiece& modele, const vb::Variant& date, const QString& reference)
{
    PieceGeneree p;
    InitEntetePiece(p.entete);
    p.entete.Date = core::DateSiecle(date);
    p.entete.Journal = modele.vJournal();
    p.entete.Devise = modele.vDevise();
    p.entete.LibPiece = modele.vNom();
    p.entete.Etat = modele.vSimul() ? EtatSimulation : EtatBrouillard;
    const QString devise = modele.vDevise();
    const bool etrangere = !monnaieDossier(devise);
    const QList<LigneModeleCalculee> calcul = EvalueModele(modele);
    QString libelle;
    // Sums are kept in raw Currency units, which are integers, so the later tests against 0 are
    // exact.
    std::int64_t s = 0, d = 0;
    for (int n = 1; n <= calcul.size(); ++n) {
        const LigneModeleCalculee& m = calcul.at(n - 1);
        // Skipped before the label is worked out, so an "IDEM" further down repeats the last line
        // kept, not this one.
        if (m.montant.raw() == 0) continue;
        LigneEcriture l;
        InitLigneEcriture(l);
        l.Journal = p.entete.Journal;
        l.Date = p.entete.Date;
        l.Reference = reference;
        l.Compte = m.compte;
        server::ClsCompte c;
        if (litCompte(c, m.compte)) {
            l.TxTVA = c.vTva();
            l.FlEnc = c.option(server::ClsCompte::CEnc);
        }
        libelle = libelleLigne(modele, n, libelle);
        l.LibManu = libelle;
        l.Sens = m.sens;
        // The amounts of a foreign-currency model are in that currency: they are kept in
        // devMontant and converted at the voucher's date for Montant. Each line is converted by
        // itself, so lines that balance in the currency may leave a small rest in the company's
        // money.
        if (etrangere) {
            l.devMontant = m.montant;
            l.Montant = core::ConvertitMontant(m.montant.toDouble(), p.entete.Date, devise, core::dossier().MonnaieDossier);
        } else {
            l.Montant = m.montant;
            l.devMontant = vb::Currency();
        }
        // A side of 1 adds and -1 subtracts, so a positive balance means too much debit.
        s += m.sens * MontantDe(l.Montant).raw();
        d += m.sens * MontantDe(l.devMontant).raw();
        p.lignes.append(l);
        p.lignesModele.append(n);
    }
    p.solde = vb::Currency::fromRaw(s);
    p.soldeDevise = vb::Currency::fromRaw(d);
    return p;
}

// Adds one line that brings the voucher to zero, once the user agrees. The caller makes sure that
// p.solde is not 0. On false no line has been added and the caller gives the voucher up.
bool GenerateurAbonnements::equilibre(PieceGeneree& p, const QString& compteAttente)
{
    const QString devise = TexteDe(p.entete.Devise);
    const bool etrangere = !monnaieDossier(devise);
    // A conversion rounding only when the currency amounts balance and the company amounts do
    // not; any other difference goes to the journal's suspense account.
    const bool arrondi = etrangere && p.soldeDevise.raw() == 0 && company::TypeDeviseEuro(devise) == QLatin1String("I");
    QString compte;
    QString question;
    const QString solde = vb::Format(vb::Variant(p.solde), core::formatsMontant().FormatMontant);
    if (arrondi) {
        compte = company::CompteArrondiEuro();
        question = QStringLiteral("?#La pièce n'est pas soldée.@Le compte de régularisation d'arrondis ") + compte
            + QStringLiteral("@ va être mouvementé pour le solde, soit ") + solde
            + QStringLiteral(".@Confirmez-vous la validation de cette pièce ?");
    } else {
        compte = compteAttente.trimmed();
        if (compte.isEmpty()) {
            core::MsgBoite(QStringLiteral("!#Vous n'avez pas défini le compte d'attente de ce journal.")
                    + QStringLiteral("@Veuillez équilibrer votre saisie manuellement."),
                QStringLiteral("Sortie annulée."));
            return false;
        }
        question = QStringLiteral("?#La pièce n'est pas soldée.@Le compte d'attente ") + compte
            + QStringLiteral(" va être mouvementé pour le solde,@ soit ") + solde
            + QStringLiteral(".@Confirmez-vous la validation de cette pièce ?");
    }
    // Only the first button, "Oui", lets the line be added.
    if (core::MsgBoite(question, QStringLiteral("Confirmation de sortie"), QStringLiteral("&Oui;+-&Non")) != 1)
        return false;
    // Done after the user's consent and before ecrit opens its transaction, so that the line does
    // not name a rounding account still to be created.
    if (arrondi) company::CreeCompteArrondi(compte);
    LigneEcriture l;
    InitLigneEcriture(l);
    l.Journal = p.entete.Journal;
    l.Date = p.entete.Date;
    // The balancing line takes the reference of the voucher's first line.
    l.Reference = p.lignes.isEmpty() ? vb::Variant(QString()) : p.lignes.first().Reference;
    l.Compte = compte;
    l.LibManu = QStringLiteral("Régularisation");
    // The line goes to the side opposite the balance, with a positive amount. A balance of 12.00
    // gives side -1 and amount 12.00; a balance of -0.01 gives side 1 and amount 0.01.
    const int signe = p.solde.raw() > 0 ? 1 : -1;
    l.Sens = -signe;
    l.Montant = vb::Currency::fromRaw(std::llabs(p.solde.raw()));
    // The currency amount on the same side cancels the currency difference too.
    l.devMontant = etrangere ? vb::Currency::fromRaw(signe * p.soldeDevise.raw()) : vb::Currency();
    p.lignes.append(l);
    // 0 marks a line without a model line; repartit and echeances pass over it.
    p.lignesModele.append(0);
    return true;
}

// Header and lines are written in one transaction. Each early return leaves before valide(), so a
// voucher that could not be written in full is not committed.
bool GenerateurAbonnements::ecrit(PieceGeneree& p)
{
    server::TransactionPoste transaction;
    if (!transaction.debutee()) return false;
    if (!EcritPiece(p.entete, p.lignes)) return false;
    return transaction.valide();
}

void GenerateurAbonnements::repartit(const PieceGeneree& p, accounts::ClsPiece& modele)
{
    // Each line taken from the model whose account keeps analytic accounts goes to the analytic
    // split window with its model line: that line's posts are written at once when they pass the
    // split's check, and the window shows them with its question or refusal when they do not (a
    // model line without posts included).
    for (int i = 0; i < p.lignes.size(); ++i) {
        const int n = p.lignesModele.at(i);
        if (n == 0) continue;
        server::ClsCompte c;
        if (!litCompte(c, TexteDe(p.lignes.at(i).Compte)) || !c.option(server::ClsCompte::CAna)) continue;
        // The window gets a plain pointer to the model, an object local to GenereAbonnement, which
        // must stay alive while the window uses it.
        session::OuvreFenetreParNom(QStringLiteral("FrmRepAna"),
            { QVariant(), QVariant::fromValue(p.lignes.at(i).Numero), QVariant(),
                QVariant::fromValue(static_cast<void*>(&modele)), n, ModeRepartitionGenerateur });
    }
}

// Runs only when the preference holds "O", and then only for lines whose account both keeps due
// dates and is a customer's or supplier's.
void GenerateurAbonnements::echeances(PieceGeneree& p)
{
    if (company::GetPref(QStringLiteral("PAECH")).trimmed().toUpper() != QLatin1String("O")) return;
    for (int i = 0; i < p.lignes.size(); ++i) {
        if (p.lignesModele.at(i) == 0) continue;
        LigneEcriture& l = p.lignes[i];
        server::ClsCompte c;
        if (!litCompte(c, TexteDe(l.Compte)) || !c.option(server::ClsCompte::CEch)) continue;
        if (!(c.vAttribut() & (server::ClsCompte::BitClient | server::ClsCompte::BitFournisseur))) continue;
        session::LigneFinanciere f;
        f.numero = l.Numero;
        f.compte = TexteDe(l.Compte);
        f.reference = TexteDe(l.Reference);
        f.libelle = TexteDe(l.LibManu);
        f.date = l.Date;
        f.sens = vb::CInt(l.Sens);
        f.montant = MontantDe(l.Montant).toDouble();
        // The mark is set only when the call succeeds and also reports that due dates were
        // created, since success alone does not say so.
        if (session::CreeEcheancesFinancier(f, TexteDe(p.entete.Devise), p.entete.Date, p.entete.Date, f.montant, false)
            && f.echeancesCreees) {
            l.FlEch = true;
            // The line is already stored by now, so the mark is written to its record as well as
            // to the copy in memory.
            MajChampsLigne(nullptr, l.Numero, { { QStringLiteral("FlEch"), vb::Variant(true) } });
        }
    }
}

// A programme already at or past the line's date is left alone and counts as success: with the
// programme at 31/03, a line of 28/02 writes nothing. This keeps an older line from bringing back
// dates already dealt with.
bool GenerateurAbonnements::avanceProgramme(accounts::ClsPiece& modele, const vb::Variant& date)
{
    const vb::Variant jourLigne = core::DateSiecle(date);
    if (estDate(modele.vDateProg()) && JourDe(modele.vDateProg()) >= JourDe(jourLigne)) return true;
    modele.setDateProg(jourLigne);
    return modele.Maj() != accounts::MajNonEcrite;
}

IssueAbonnement GenerateurAbonnements::GenereAbonnement(const LigneAbonnement& ligne)
{
    try {
        if (!estDate(ligne.date) || ligne.selection == SelectionAttente) return IssueAbonnement::Ignore;
        if (ligne.selection != SelectionGenerer && ligne.selection != SelectionSupprimer)
            return IssueAbonnement::Ignore;
        accounts::ClsPiece modele;
        modele.SetMessage(false);
        // Opened for modification because avanceProgramme stores the new date through this same
        // object.
        if (!modele.Init(ligne.code, accounts::ModeModification)) return IssueAbonnement::Ignore;
        // Leaves before the journal is looked at, so a line can be dropped even when its journal
        // is missing or closed.
        if (ligne.selection == SelectionSupprimer)
            return avanceProgramme(modele, ligne.date) ? IssueAbonnement::Supprime : IssueAbonnement::Echec;

        const vb::Variant date = core::DateSiecle(ligne.date);
        const QString code = modele.vJournal();
        server::ClsJournal journal;
        journal.SetMessage(false);
        if (!journal.Init(code, server::ModeLecture)) {
            core::MsgBoite(QStringLiteral("!#Le journal ") + code + QStringLiteral(" du modèle ") + modele.vCode()
                    + QStringLiteral(" n'existe pas.@L'écriture n'est pas générée."),
                kTitre);
            return IssueAbonnement::Echec;
        }
        vb::Variant ouverte = date;
        const vb::Variant saisissable = journal.DateSaisissable(ouverte);
        // The journal must accept this very day. If it proposes another one the line is refused,
        // not moved to that date.
        if (!estDate(saisissable) || JourDe(saisissable) != JourDe(date)) {
            core::MsgBoite(QStringLiteral("!#Le journal ") + code + QStringLiteral(" n'est pas ouvert à la saisie au ")
                    + vb::Format(date, QStringLiteral("dd/mm/yy")) + QStringLiteral(".@L'écriture du modèle ")
                    + modele.vCode() + QStringLiteral(" n'est pas générée."),
                kTitre);
            return IssueAbonnement::Echec;
        }
        // Only the first letter counts, in either case: "S" or "A" takes the reference following
        // the journal's vNumPiece, anything else leaves the reference empty.
        const QString numerotation = journal.vNumauto().left(1).toUpper();
        const QString reference = numerotation == QLatin1String("S") || numerotation == QLatin1String("A")
            ? ReferenceSuivante(journal.vNumPiece())
            : QString();
        PieceGeneree p = PrepareModele(modele, date, reference);
        // When every amount is 0 there is no voucher to write, yet the programme still moves on
        // and the result is Genere.
        if (!p.lignes.isEmpty()) {
            // Asked before the transaction: nothing inside it waits on the user.
            if (!accounts::InitIdSaisi(modele.vDevise(), date, true, true)) return IssueAbonnement::Echec;
            const bool e20 = company::GetPref(company::prefs::SoldeAutomatique, code).trimmed().toUpper()
                == QLatin1String("O");
            // The balancing line is offered only when the preference is "O" for this journal;
            // otherwise the voucher goes to ecrit with the lines it has.
            if (e20 && p.solde.raw() != 0 && !equilibre(p, journal.vCmptAtt())) return IssueAbonnement::Echec;
            if (!ecrit(p)) return IssueAbonnement::Echec;
            repartit(p, modele);
            echeances(p);
        }
        avanceProgramme(modele, date);
        return IssueAbonnement::Genere;
    } catch (const vb::Erreur&) {
        core::GereErreur(kTitre + QStringLiteral(" (GenereAbonnement)"));
        return IssueAbonnement::Echec;
    }
}

} // namespace entry
