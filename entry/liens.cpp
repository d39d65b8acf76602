/*
 * Opens the lettering, analytic and due-date windows of an entry line through a HoteLiens, and
 * answers whether a linked line may change or a payment reference may stand. The three opening
 * functions work alike: they position the caller's account object, test the account's option, then
 * open the window; that the account lacks the option is said only when the user asked.
 * LiensApresEcriture calls them in automatic mode once a line has a number. The two Controle
 * functions stand apart and return whether the caller may go on.
 */
#include "entry/liens.h"

#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "entry/financier.h"
#include "server/clscompte.h"

namespace entry {

// The default openings do nothing, so a host overrides only the windows it offers.
void HoteLiens::OuvreLettrage(long, bool) { }
void HoteLiens::OuvreAnalytique(long, accounts::ClsPiece*, int, int) { }
void HoteLiens::OuvreEcheancier(long, bool, const QString&, const QString&) { }

namespace {

    const QString kTresorerie = QStringLiteral("T");

    // The account object is shared by successive calls, so it is read again only when it holds
    // another code. An empty code always goes through Init, so that no earlier account's options
    // are used for it.
    void positionne(server::ClsCompte& c, const QString& compte)
    {
        if (c.vCompte() != compte || compte.isEmpty()) c.Init(compte, 0);
    }

} // namespace

void LettrageLigne(HoteLiens& hote, server::ClsCompte& compte, const LigneLiee& l, bool automatique)
{
    positionne(compte, l.compte);
    if (compte.option(server::ClsCompte::CLet)) {
        // On request the account's option is enough; by itself the window opens only in a treasury
        // journal and when the account also has SLet.
        if (!automatique || (l.typeJournal == kTresorerie && compte.option(server::ClsCompte::SLet)))
            hote.OuvreLettrage(l.numero, automatique);
    } else if (!automatique) {
        core::MsgBoite(QStringLiteral("!#Le compte ") + l.compte + QStringLiteral(" n'est pas lettrable."),
            QStringLiteral("Lettrage"));
    }
}

void AnalytiqueLigne(HoteLiens& hote, server::ClsCompte& compte, const LigneLiee& l, bool automatique)
{
    positionne(compte, l.compte);
    if (compte.option(server::ClsCompte::CAna)) {
        if (!automatique)
            hote.OuvreAnalytique(l.numero, nullptr, 0, 0);
        else if (compte.option(server::ClsCompte::SAna))
            hote.OuvreAnalytique(l.numero, l.modele, l.modele ? l.ligneModele : 0, 1);
    } else if (!automatique) {
        core::MsgBoite(QStringLiteral("!#Le compte ") + l.compte + QStringLiteral(" n'est pas un compte analytique."),
            QStringLiteral("Analytique"));
    }
}

// True means that nothing stands in the way, even when no window opens, as for an account without
// due dates. Only a missing reference gives false.
bool EcheancierLigne(HoteLiens& hote, server::ClsCompte& compte, const LigneLiee& l, bool automatique, const QString& argument)
{
    positionne(compte, l.compte);
    if (!compte.option(server::ClsCompte::CEch)) {
        if (!automatique)
            core::MsgBoite(QStringLiteral("!#Le compte ") + l.compte + QStringLiteral(" n'est pas avec un échéancier."),
                QStringLiteral("Echéancier"));
        return true;
    }
    // A treasury line never opens due dates, and no message says so, even on request.
    if ((automatique && !compte.option(server::ClsCompte::SEch)) || l.typeJournal == kTresorerie) return true;
    if (l.reference.isEmpty()) {
        core::MsgBoite(QStringLiteral("!#Vous ne pouvez pas lancer l'échéancier@ avec une écriture sans référence."),
            QStringLiteral("Option échéancier"));
        return false;
    }
    hote.OuvreEcheancier(l.numero, automatique, l.reference, argument);
    return true;
}

void LiensApresEcriture(
    HoteLiens& hote, server::ClsCompte& compte, const LigneLiee& l, const EcritureFaite& e)
{
    if (l.compte.isEmpty() || l.numero == 0) return;
    if (!e.premiereEcriture) {
        if (e.flEch == 0) EcheancierLigne(hote, compte, l, true);
        return;
    }
    if (e.versBouton) return;
    EcheancierLigne(hote, compte, l, true);
    LettrageLigne(hote, compte, l, true);
    AnalytiqueLigne(hote, compte, l, true);
}

bool ControleFinancier(const QString& informations, const QString& quoi, const QString& compte,
    const QString& reference, long numero, double debit, double credit)
{
    if (!informations.contains(u'E')) return true;
    // A negative amount counts on the opposite side: a debit of -50 gives -1, a credit of -50
    // gives 1.
    const int sens = debit > 0 ? 1 : (debit < 0 || credit > 0) ? -1 : 1;
    const QString genre = GenreTiers(compte);
    const bool nuls = debit == 0 && credit == 0;
    const bool avoir = EstAvoir(genre, sens);
    const QString suite = QStringLiteral(" lié à l'écriture référence ") + reference
        + QStringLiteral(" ne peut pas être modifié.@En conséquence vous ne pouvez pas modifier ") + quoi + u'.';
    ModuleFinancier& module = moduleFinancier();
    // With both amounts at 0 the side tells nothing, so both the due dates and the settlement must
    // be open to change.
    if ((!avoir || nuls) && !module.EcheancesModifiables(genre, numero)) {
        core::MsgBoite(QStringLiteral("!#L'échéancier du compte ") + compte + suite, QStringLiteral("Financier"));
        return false;
    }
    if ((avoir || nuls) && !module.ReglementModifiable(genre, numero)) {
        core::MsgBoite(QStringLiteral("!#L'avoir sur le compte ") + compte + suite, QStringLiteral("Financier"));
        return false;
    }
    return true;
}

bool ControleReferenceLettrage(const OptionsSaisie& options, const PaiementReference& p)
{
    if (!options.active(option::E29) || options.active(option::E30) || p.typeJournal != kTresorerie) return true;
    if ((p.attribut & (server::ClsCompte::BitClient | server::ClsCompte::BitFournisseur)) == 0) return true;
    if (p.reference.isEmpty() || !p.lettrage.isEmpty()) return true;
    dao::Recordset rs = core::OuvreRecordsetTable(core::base().DbDossier, QStringLiteral("Ecritures"));
    rs.setIndex(QStringLiteral("CompteRefDate"));
    // Seek lands on the first entry at or after this account and reference. Matching entries
    // follow one another in the index, so the walk can stop at the first one that differs.
    rs.Seek(QStringLiteral(">="), p.compte, p.reference);
    if (!rs.NoMatch()) {
        for (; !rs.Eof(); rs.MoveNext()) {
            if (core::TexteOuVide(rs(QStringLiteral("Compte")).Value()).compare(p.compte, Qt::CaseInsensitive)
                    != 0
                || core::TexteOuVide(rs(QStringLiteral("Reference")).Value())
                        .compare(p.reference, Qt::CaseInsensitive)
                    != 0)
                break;
            // Entries of the voucher being typed do not count, or a payment could match itself.
            if (core::TexteOuVide(rs(QStringLiteral("CarLett")).Value()).isEmpty()
                && static_cast<long>(core::ValNum(rs(QStringLiteral("Piece")).Value())) != p.piece)
                return true;
        }
    }
    return core::MsgBoite(QStringLiteral("!#Aucune écriture non lettrée de référence ") + p.reference
                   + QStringLiteral("  pour le compte ") + p.compte
                   + QStringLiteral("@n'a été trouvée sur les autres pièces comptables.@Confirmez-vous votre saisie ?"),
               QStringLiteral("Contrôle de cohérence"), QStringLiteral("&Oui;+-&Non"))
        == 1;
}

} // namespace entry
