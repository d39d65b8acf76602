/*
 * Settles how a voucher is left: SoldePiece compares its rounded totals, answers at once when they
 * agree, and otherwise picks an account and has a balancing line written. LigneDeSolde builds that
 * line in memory, and the local helpers write a changed header first, then the line, then read the
 * header back into the caller's structure. Treasury journals under E35 take another path, which
 * recomputes the stored treasury lines from the sums of the others. SupprimePieceSansLignes stands
 * apart and works on the stored tables by voucher number. The totals in PieceASolder come from the
 * caller and are not recomputed here.
 */
#include "entry/sortiepiece.h"

#include "company/clespreferences.h"
#include "company/conversioneuro.h"
#include "company/preferences.h"
#include "core/etat.h"
#include "core/formats.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/montantsigne.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "entry/ecrituresmaj.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/operations.h"
#include "server/clscompte.h"
#include "server/comptage.h"

namespace entry {

namespace {

    const QString kTitreSortie = QStringLiteral("Confirmation de sortie");
    const QString kOuiNon = QStringLiteral("&Oui;+-&Non");
    const QString kRegularisation = QStringLiteral("Régularisation");

    // Anything but O counts as no, an unset preference included; case and outer spaces are
    // ignored, so " o" is a yes.
    bool optionOui(const QString& code, const QString& journal)
    {
        return company::GetPref(code, journal).trimmed().toUpper() == QStringLiteral("O");
    }

    vb::Currency arrondi(vb::Currency m)
    {
        return vb::Currency::fromDouble(core::Arrondi(m.toDouble(), core::dossier().NbDecimalesDossier));
    }

    vb::Currency moins(vb::Currency a, vb::Currency b)
    {
        return vb::Currency::fromRaw(a.raw() - b.raw());
    }
    vb::Currency oppose(vb::Currency a)
    {
        return vb::Currency::fromRaw(-a.raw());
    }

    QString texteMontant(vb::Currency m)
    {
        return vb::Format(vb::Variant(m), core::formatsMontant().FormatMontant);
    }

    bool enMonnaieDossier(const PieceASolder& p)
    {
        const QString devise = core::TexteOuVide(p.entete->Devise);
        return devise.isEmpty() || devise.compare(core::dossier().MonnaieDossier, Qt::CaseInsensitive) == 0;
    }

    // The label of a treasury line by option E28.
    QString libelleTresorerie(const PieceASolder& p, const QString& journal)
    {
        // P gives the label last edited in the window, L the treasury account's name in PlanCP, N
        // an empty label; any other value, an unset option included, falls through to the
        // voucher's label.
        const QString mode = company::GetPref(QStringLiteral("E28"), journal).trimmed().toUpper();
        if (mode == QStringLiteral("P")) return p.libelle;
        if (mode == QStringLiteral("L"))
            return core::TexteOuVide(
                core::ValeurRequete(QStringLiteral("SELECT Nom FROM PlanCP WHERE Compte = ")
                    + jetsql::sqlTexte(p.compteTresorerie)));
        if (mode == QStringLiteral("N")) return {};
        return core::TexteOuVide(p.entete->LibPiece);
    }

    // The header written when the window changed it.
    bool ecritEnteteModifie(PieceASolder& p)
    {
        if (!p.enteteModifie) return true;
        OptionsEntete o;
        o.sansControle = true;
        o.cumulsJournal = true;
        o.typeJournal = p.typeJournal;
        if (!EcritEntetePiece(*p.entete, nullptr, nullptr, o)) return false;
        p.enteteModifie = false;
        return true;
    }

    // Brings the caller's header in line with the stored one after lines were written. If the
    // voucher is not found, the header in memory stays as it was.
    void relitEntete(PieceASolder& p)
    {
        dao::Recordset ent
            = core::OuvreRecordsetTable(core::base().DbDossier, QStringLiteral("EcrEnt"), dao::dbOpenTable);
        ent.setIndex(QStringLiteral("Piece"));
        ent.Seek(QStringLiteral("="), static_cast<int>(p.entete->Piece));
        if (!ent.NoMatch()) {
            // Travail is set aside and put back so that the value in memory outlives the read,
            // whatever the record holds.
            const QString travail = p.entete->Travail;
            LitEntetePiece(ent, *p.entete);
            p.entete->Travail = travail;
        }
        ent.Close();
    }

    bool ecritLigneDeSolde(PieceASolder& p, LigneEcriture& l, IssueSortie& r)
    {
        if (!ecritEnteteModifie(p)) return false;
        OptionsLigne o;
        o.sansControle = true;
        if (!EcritLigneEcriture(l, nullptr, nullptr, o)) return false;
        r.ligneEcrite = true;
        r.ligne = l;
        relitEntete(p);
        return true;
    }

    // With E35 the voucher's two treasury lines (one a side) take the sums of its other lines, at
    // the latest line date; a treasury line whose amount becomes nil goes.
    bool reconstruitTresorerie(PieceASolder& p, const QString& journal, IssueSortie& r)
    {
        if (!ecritEnteteModifie(p)) return false;
        const QString piece = QString::number(p.entete->Piece);
        const QString compte = jetsql::sqlTexte(p.compteTresorerie);
        const QString ecritures = QStringLiteral("Ecritures"), devMontant = QStringLiteral("DevMontant");
        // The treasury account's own lines are left out of the sums, since they are what is being
        // rebuilt; counting them would feed the old amounts into the new ones.
        dao::Recordset sommes = core::base().DbDossier.OpenRecordset(
            QStringLiteral(
                "SELECT SUM(%1) AS MontantDebit, SUM(%2) AS MontantCredit, "
                "SUM(%3) AS MontantDebitDev, SUM(%4) AS MontantCreditDev "
                "FROM Ecritures WHERE Ecritures.Piece = ")
                    .arg(core::SqlDebitSigne(ecritures), core::SqlCreditSigne(ecritures),
                        core::SqlDebitSigne(ecritures, devMontant), core::SqlCreditSigne(ecritures, devMontant))
                + piece + QStringLiteral(" AND Ecritures.Compte <> ") + compte,
            dao::dbOpenSnapshot);
        // SUM over no rows gives Null, which ValNum turns into 0: a voucher with no other line
        // ends up with both treasury amounts nil.
        const auto somme = [&](const char* champ) {
            return vb::Currency::fromDouble(core::ValNum(sommes(QString::fromLatin1(champ)).Value()));
        };
        const vb::Currency debits = somme("MontantDebit"), credits = somme("MontantCredit");
        const vb::Currency debitsDev = somme("MontantDebitDev"), creditsDev = somme("MontantCreditDev");
        sommes.Close();
        const vb::Variant maxDate = core::ValeurRequete(
            QStringLiteral("SELECT Max(Ecritures.Date) AS MaxDate FROM Ecritures WHERE Ecritures.Piece = ")
            + piece);
        dao::Recordset lig = core::OuvreRecordsetTable(
            core::base().DbDossier, QStringLiteral("Ecritures"), dao::dbOpenTable);
        bool ok = true;
        // The sides cross over: the credit line (-1) takes the debits of the other lines, the
        // debit line (1) their credits. With 300 of debits and 50 of credits elsewhere, the
        // treasury account gets a credit of 300 and a debit of 50.
        for (const int sens : { -1, 1 }) {
            const vb::Currency montant = sens == -1 ? debits : credits;
            const vb::Currency devise = sens == -1 ? debitsDev : creditsDev;
            lig.setIndex(QStringLiteral("PieceCompteSens"));
            lig.Seek(QStringLiteral("="), static_cast<int>(p.entete->Piece), p.compteTresorerie,
                static_cast<short>(sens));
            LigneEcriture l;
            if (!lig.NoMatch()) {
                LitLigneEcriture(lig, l);
                if (montant.raw() == 0) {
                    // The call stands left of && so that the deletion is attempted even when the
                    // other side has already failed.
                    ok = SupprimeLigneSansQuestion(lig, l.Numero) && ok;
                    continue;
                }
            } else {
                if (montant.raw() == 0) continue;
                // Only the voucher fields, account and label matter here; the nil amounts and the
                // side are overwritten just below, as for a line read from the table.
                l = LigneDeSolde(p, p.compteTresorerie, libelleTresorerie(p, journal), {}, {});
            }
            l.Date = maxDate;
            l.Montant = montant;
            l.Signe = 1;
            l.Sens = sens;
            l.devMontant = enMonnaieDossier(p) ? vb::Currency() : devise;
            OptionsLigne o;
            o.sansControle = true;
            if (!EcritLigneEcriture(l, nullptr, &lig, o)) {
                ok = false;
                continue;
            }
            r.ligneEcrite = true;
            r.ligne = l;
        }
        lig.Close();
        relitEntete(p);
        return ok;
    }

} // namespace

LigneEcriture LigneDeSolde(
    const PieceASolder& p, const QString& compte, const QString& libelle, vb::Currency d, vb::Currency dc)
{
    LigneEcriture l;
    InitLigneEcriture(l);
    l.Piece = p.entete->Piece;
    l.Journal = p.entete->Journal;
    l.Date = p.entete->Date;
    l.Reference = p.reference;
    l.Compte = compte;
    l.LibManu = libelle;
    const bool monnaie = enMonnaieDossier(p);
    const bool positif = monnaie ? (p.debit.raw() > 0 || p.credit.raw() > 0)
                                 : (p.debitDevise.raw() > 0 || p.creditDevise.raw() > 0);
    // The company difference decides the side; the currency one counts only when the first is nil.
    // In a foreign currency voucher with a positive total, d = 0 and dc = -5 give a debit line of
    // 5 in currency.
    const bool negatif = d.raw() < 0 || (d.raw() == 0 && dc.raw() < 0);
    // A debit of -D, or a credit of D; without a positive total the amounts keep their sign.
    const bool debit = positif ? negatif : !negatif;
    // With debits 120 and credits 100, d is 20 and the line is a credit of 20; with 100 and 120 it
    // is a debit of 20. With a lone debit of -50 nothing is positive, so the line is a credit of
    // -50, which evens both sides at -50.
    l.Sens = debit ? 1 : -1;
    l.Montant = debit ? oppose(d) : d;
    l.devMontant = monnaie ? vb::Currency() : (debit ? oppose(dc) : dc);
    return l;
}

IssueSortie SoldePiece(PieceASolder& p)
{
    // quitter starts false, so a plain return of r further down keeps the user in the voucher: a
    // movement refused, a question answered no, a suspense account missing.
    IssueSortie r;
    const int decimales = core::dossier().NbDecimalesDossier;
    const auto arrondiTotal
        = [&](vb::Currency m) { return vb::Currency::fromDouble(core::Arrondi(m.toDouble(), decimales)); };
    const vb::Currency debit = arrondiTotal(p.debit), credit = arrondiTotal(p.credit);
    const vb::Currency debitDev = arrondiTotal(p.debitDevise), creditDev = arrondiTotal(p.creditDevise);
    // Both pairs must agree after rounding: with 2 decimals, 100.004 against 100.00 is balanced,
    // but equal company totals with unequal currency totals are not.
    if (debit == credit && debitDev == creditDev) {
        r.quitter = true;
        return r;
    }
    const QString journal = core::TexteOuVide(p.entete->Journal);
    const bool e21 = optionOui(QStringLiteral("E21"), journal);
    if (!optionOui(company::prefs::SoldeAutomatique, journal)) {
        // Without automatic balancing the voucher is left as it stands: at once when E21 is off,
        // otherwise only if the first button, which answers 1, is chosen.
        r.quitter = !e21
            || core::MsgBoite(
                   QStringLiteral(
                       "!#Attention, la pièce n'est pas soldée.@Souhaitez-vous quitter la saisie ?"),
                   QStringLiteral("Pièce déséquilibrée"), QStringLiteral("+&Oui;&Non"))
                == 1;
        return r;
    }
    try {
        const vb::Currency d = arrondi(moins(debit, credit));
        const vb::Currency dc = arrondi(moins(debitDev, creditDev));
        const QString devise = core::TexteOuVide(p.entete->Devise);
        // Catches a pure conversion gap: the currency totals agree and only the company ones
        // differ, say 100 against 100 in currency but 65.60 against 65.59. dc is then nil and the
        // line carries d = 0.01 alone.
        const bool arrondiEuro = company::TypeDeviseEuro(devise) == QStringLiteral("I")
            && debitDev == creditDev && debit != credit && !enMonnaieDossier(p);
        QString compte, libelle = kRegularisation;
        if (arrondiEuro) {
            compte = company::CompteArrondiEuro();
            company::CreeCompteArrondi(compte);
            if (e21
                && core::MsgBoite(
                       QStringLiteral("?#La pièce n'est pas soldée.@Le compte de régularisation d'arrondis ")
                           + compte + QStringLiteral("@ va être mouvementé pour le solde, soit ")
                           + texteMontant(d) + QStringLiteral(".@Souhaitez-vous quitter la saisie ?"),
                       kTitreSortie, kOuiNon)
                    != 1)
                return r;
        } else if (p.typeJournal.compare(QStringLiteral("T"), Qt::CaseInsensitive) == 0
            && !p.compteTresorerie.isEmpty()) {
            // A positive difference means the treasury account is due a credit, so the account is
            // first asked whether it accepts a movement of d on side -1; a debit is not checked
            // here.
            if (d.raw() > 0) {
                server::ClsCompte c;
                if (!c.Init(p.compteTresorerie, server::ModeLecture)
                    || !c.MvtOk(p.compteTresorerie, -1, journal, std::nullopt, d.toDouble()))
                    return r;
            }
            if (optionOui(QStringLiteral("E35"), journal)) {
                r.quitter = reconstruitTresorerie(p, journal, r);
                return r;
            }
            compte = p.compteTresorerie;
            libelle = libelleTresorerie(p, journal);
        } else {
            if (p.compteAttente.trimmed().isEmpty()) {
                core::MsgBoite(QStringLiteral("!#Vous n'avez pas défini le compte d'attente de ce journal.")
                        + QStringLiteral("@Veuillez équilibrer votre saisie manuellement."),
                    QStringLiteral("Sortie annulée."));
                return r;
            }
            compte = p.compteAttente;
            if (e21
                && core::MsgBoite(QStringLiteral("?#La pièce n'est pas soldée.@Le compte d'attente ") + compte
                           + QStringLiteral(" va être mouvementé pour le solde,@ soit ")
                           + texteMontant(d.raw() != 0 ? d : dc) + QLatin1Char(' ') + devise
                           + QStringLiteral(".@Souhaitez-vous quitter la saisie ?"),
                       kTitreSortie, kOuiNon)
                    != 1)
                return r;
        }
        LigneEcriture l = LigneDeSolde(p, compte, libelle, d, dc);
        r.quitter = ecritLigneDeSolde(p, l, r);
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Saisie des écritures (QuittePiece)"));
        // ligneEcrite is left as it was: an error raised while the header is read back comes after
        // the line is stored, and the caller still learns of that line.
        r.quitter = false;
    }
    return r;
}

bool SupprimePieceSansLignes(long piece)
{
    try {
        dao::Recordset lig = core::OuvreRecordsetTable(
            core::base().DbDossier, QStringLiteral("Ecritures"), dao::dbOpenTable);
        const bool lignes = PieceALignes(piece, lig);
        lig.Close();
        if (lignes) return false;
        server::TransactionPoste transaction;
        if (!transaction.debutee()) return false;
        dao::Recordset ent
            = core::OuvreRecordsetTable(core::base().DbDossier, QStringLiteral("EcrEnt"), dao::dbOpenTable);
        ent.setIndex(QStringLiteral("Piece"));
        ent.Seek(QStringLiteral("="), static_cast<int>(piece));
        bool ok = false;
        if (!ent.NoMatch()) {
            // Totals a header still carries without lines leave its journal with it.
            const QString journal = core::TexteOuVide(ent(QStringLiteral("Journal")).Value());
            // Journal, year and totals are read before the deletion because the record can no
            // longer supply them afterwards.
            const int exercice = IndiceExercice(ent(QStringLiteral("Date")).Value());
            const vb::Currency debit
                = vb::Currency::fromDouble(core::ValNum(ent(QStringLiteral("Debit")).Value()));
            const vb::Currency credit
                = vb::Currency::fromDouble(core::ValNum(ent(QStringLiteral("Credit")).Value()));
            ok = core::SupprimeEnregistrement(ent) == core::StatutOk
                && MajCumulJournalPiece(QString(), journal, {}, debit, {}, credit, exercice, exercice);
        }
        ent.Close();
        // valide() is reached only when the header was found, deleted and its totals withdrawn
        // from the journal; otherwise the answer is false and the transaction is not validated.
        return ok && transaction.valide();
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Saisie des écritures (QuittePiece)"));
        return false;
    }
}

} // namespace entry
