/*
 * Computes the result of year N by writing one voucher that offsets the balances of the class 6
 * and 7 accounts and puts the difference on the profit or loss account. The caller starts from the
 * default parameters, has the date and then the other conditions checked, and runs the calculation
 * only on ModeCalcul::Execute. The calculation repeats none of those checks. The voucher, the
 * legal number it takes and the date of the calculation are written in one transaction, so they
 * stand or fall together.
 */
#include "closing/resultat.h"

#include "closing/cloture.h"
#include "closing/requetes.h"
#include "closing/verifications.h"
#include "company/preferences.h"
#include "company/transaction.h"
#include "core/etat.h"
#include "core/formulaires.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/montantsigne.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "entry/ecritures.h"
#include "entry/ecrituresmaj.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/operations.h"
#include "server/clscompte.h"
#include "server/clsjournal.h"
#include "session/societe.h"

#include <cmath>

namespace closing {

namespace {

    // MsgBoite answers with the position of the button, so 1 means Oui; the callers treat any
    // other answer as a refusal.
    const QString kOuiNon = QStringLiteral("&Oui;+-&Non");

    QString jjmmaa(const vb::Variant& v)
    {
        return vb::Format(v, QStringLiteral("dd/mm/yy"));
    }

    // Drops the time of day so that dates compare as whole days: 45291.75 gives 45291. Dates that
    // may be missing are tested with EstVide before they get here.
    double jourDe(const vb::Variant& v)
    {
        return std::floor(vb::CDate(v).serie);
    }

    // Works on a copy of the code, so the caller's account stays as typed whatever InitIdSaisi
    // does with its argument.
    bool compteValide(const QString& compte, int sens, const QString& journal, const QString& racines)
    {
        server::ClsCompte c;
        QString code = compte;
        return c.InitIdSaisi(code, sens, journal, racines, true);
    }

} // namespace

// The date proposed is the last day of N, the latest one ControleDateResultat accepts. The
// reference is not set here.
ParametresResultat ResultatParDefaut()
{
    ParametresResultat p;
    p.journal = company::GetPref(QStringLiteral("CLOTBJOU"));
    p.compteBenefice = company::GetPref(QStringLiteral("CLOTBBEN"));
    p.comptePerte = company::GetPref(QStringLiteral("CLOTBPER"));
    p.date = core::dossier().DateFinN;
    p.libelle = QStringLiteral("Régularisation de gestion");
    return p;
}

// Returns an empty string when the date is accepted, otherwise the message to show. Both ends of N
// are allowed, and a missing date gets the same message as one outside the year.
QString ControleDateResultat(const vb::Variant& date)
{
    const core::DossierOuvert& d = core::dossier();
    const vb::Variant jour = core::DateSiecle(date);
    if (!core::EstVide(jour) && jourDe(jour) >= jourDe(d.DateDebutN) && jourDe(jour) <= jourDe(d.DateFinN)) return {};
    return QStringLiteral("!#La date des écritures de régularisation doit@appartenir à votre exercice N:@") + QStringLiteral("Du ")
        + jjmmaa(d.DateDebutN) + QStringLiteral(" au ") + jjmmaa(d.DateFinN);
}

// The checks run in order and the first one that fails decides the answer. Reste means an entry
// has to be corrected, Abandon that the user declined, and ClotureMensuelle or Sauvegarde that the
// user chose to do that job first.
ModeCalcul VerifieCalculResultat(const ParametresResultat& p)
{
    const core::DossierOuvert& d = core::dossier();
    server::ClsJournal journal;
    if (!journal.Init(p.journal, server::ModeLecture)) {
        core::MsgBoite(QStringLiteral("!#Le journal ") + p.journal + QStringLiteral(" n'existe pas.@Veuillez ressaisir un journal d'OD."),
            QStringLiteral("Validation"));
        return ModeCalcul::Reste;
    }
    if (journal.vType() != QLatin1String("D")) {
        core::MsgBoite(QStringLiteral("!#Le journal ") + p.journal
                + QStringLiteral(" n'est pas un journal d'OD.@Veuillez ressaisir un journal d'OD."),
            QStringLiteral("Validation"));
        return ModeCalcul::Reste;
    }
    // The directions match the lines CalculeResultat writes: -1 (credit) on the profit account, 1
    // (debit) on the loss account.
    if (!compteValide(p.compteBenefice, -1, p.journal, journal.vRacines())) return ModeCalcul::Reste;
    if (!compteValide(p.comptePerte, 1, p.journal, journal.vRacines())) return ModeCalcul::Reste;

    const vb::Variant regul = core::DateSiecle(core::ValeurRequete(QStringLiteral("SELECT RegulGestion FROM DefSte")));
    // A calculation dated before the start of N belongs to an earlier year and raises no question.
    // With N starting on 1 January 2024, 31/12/2023 passes silently while 31/12/2024 asks.
    if (!core::EstVide(regul) && jourDe(regul) >= jourDe(d.DateDebutN)) {
        if (core::MsgBoite(QStringLiteral("?#Le calcul du bénéfice a déjà été réalisé le ") + jjmmaa(regul)
                    + QStringLiteral("@Souhaitez-vous relancer la procédure de calcul ?"),
                TitreCalculBenefice, kOuiNon)
            != 1)
            return ModeCalcul::Abandon;
    }

    {
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT Code, DernMoisClot FROM Journaux ORDER BY Code"), dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            const vb::Variant clot = core::DateSiecle(rs(QStringLiteral("DernMoisClot")).Value());
            // A journal without a closing date counts as not closed. The first such journal in
            // code order ends the loop, so the user gets one question however many journals are
            // late.
            if (core::EstVide(clot) || jourDe(clot) < jourDe(d.DateFinN)) {
                // The code is read before the recordset is closed, and the recordset is closed
                // before the question waits for the user.
                const QString code = vb::CStr(rs(QStringLiteral("Code")).Value());
                rs.Close();
                return core::MsgBoite(QStringLiteral("?#Le journal ") + code + QStringLiteral(" n'est pas clôturé jusqu'au ")
                               + jjmmaa(d.DateFinN) + QStringLiteral(".") + QStringLiteral("@Souhaitez-vous procéder à la clôture mensuelle ?"),
                           TitreCalculBenefice, kOuiNon)
                        == 1
                    ? ModeCalcul::ClotureMensuelle
                    : ModeCalcul::Abandon;
            }
            rs.MoveNext();
        }
        rs.Close();
    }

    const vb::Variant dateSauvegarde = DateDerniereSauvegarde();
    QString texte;
    if (core::EstVide(dateSauvegarde))
        texte = QStringLiteral("!#La sauvegarde n'a pas été réalisée.");
    else if (jourDe(dateSauvegarde) < std::floor(vb::Date().serie))
        texte = QStringLiteral("!#La dernière sauvegarde date du ") + jjmmaa(dateSauvegarde) + QStringLiteral(".");
    if (texte.isEmpty()) return ModeCalcul::Execute;
    switch (core::MsgBoite(texte + QStringLiteral("@Nous vous conseillons vivement de réaliser une sauvegarde et@de l'archiver, "
                                                  "avant de poursuivre la procédure de clôture !"),
        TitreCalculBenefice, QStringLiteral("&Calculer le résultat;&Sauvegarder;+-&Abandonner"))) {
    case 1: return ModeCalcul::Execute;
    case 2: return ModeCalcul::Sauvegarde;
    default: return ModeCalcul::Abandon;
    }
}

QString MessageFinCalcul(const QString& journal)
{
    return QStringLiteral("!#Procédure terminée@@Vérifiez que vous avez édité :") + QStringLiteral("@ - votre journal d'O.D. ") + journal
        + QStringLiteral(",") + QStringLiteral("@ - le journal centralisateur,") + QStringLiteral("@ - la balance de l'exercice,")
        + QStringLiteral("@ - le grand-livre Global,") + QStringLiteral("@ - le bilan.") + QStringLiteral("@@ Puis créez les reports à nouveau. @");
}

// Each return below ends the hourglass first, and a new return must do the same. Once the
// transaction has begun, a failure returns a fresh result, because the local one may already hold
// a legal number that was not kept.
ResultatCalcul CalculeResultat(const ParametresResultat& p)
{
    ResultatCalcul resultat;
    const core::DossierOuvert& d = core::dossier();
    const vb::Variant date = core::DateSiecle(p.date);
    core::SablierDebut(QStringLiteral("Calcul du résultat en cours..."));
    session::JournalUtilisateur(QStringLiteral("Clôture"), QStringLiteral("Calcul du résultat"));
    bool echec = false;
    try {
        // Declared before the transaction, so it is destroyed after it and covers its whole life.
        entry::PassageCloture passage;
        company::TransactionPoste transaction;
        if (!transaction.debutee()) {
            core::SablierFin();
            return resultat;
        }
        // Every balance of classes 6 and 7 over N, the earlier result lines included.
        Requete q(QStringLiteral("SELECT Ecritures.Compte, Sum(")
                + core::SqlMontantSigne(QStringLiteral("Ecritures"))
                + QStringLiteral(") AS Montant FROM Ecritures WHERE (Ecritures.Compte Between '600000000' "
                                 "AND '79ZZZZZZZ') "
                                 "AND (Ecritures.[Date] Between pDebut AND pFin) GROUP BY Ecritures.Compte "
                                 "ORDER BY Ecritures.Compte"),
            { { QStringLiteral("pDebut"), QStringLiteral("DateTime") },
                { QStringLiteral("pFin"), QStringLiteral("DateTime") } });
        // Between includes both bounds, so the first and last days of N are counted.
        q.valeur(QStringLiteral("pDebut"), vb::Variant(vb::DateVB(jourDe(d.DateDebutN))))
            .valeur(QStringLiteral("pFin"), vb::Variant(vb::DateVB(jourDe(d.DateFinN))));
        QList<entry::LigneEcriture> lignes;
        double debit = 0, credit = 0;
        // The sign of the amount chooses the side, and the line stores the absolute value: -100
        // gives Sens -1, Montant 100, and adds 100 to the credit total.
        const auto ligne = [&](const QString& compte, double montant) {
            entry::LigneEcriture l;
            entry::InitLigneEcriture(l);
            l.Date = date;
            l.Journal = p.journal;
            l.Reference = p.reference;
            l.LibManu = p.libelle;
            l.Compte = compte;
            // -1 is the VB value of True.
            l.FlReport = vb::Variant(static_cast<short>(-1));
            l.Sens = vb::Variant(static_cast<short>(montant > 0 ? 1 : -1));
            l.Montant = vb::Variant(vb::Currency::fromDouble(std::abs(montant)));
            (montant > 0 ? debit : credit) += std::abs(montant);
            lignes << l;
        };
        dao::Recordset rs = q.ouvre();
        while (!rs.Eof()) {
            // The sign is reversed so that the line offsets the balance. Going through Currency
            // keeps four decimals, which removes floating-point residue and makes the test against
            // zero reliable. Since earlier result lines are in the sum, a second run only writes
            // what has changed.
            const double m = -vb::Currency::fromDouble(core::ValNum(rs(QStringLiteral("Montant")).Value())).toDouble();
            if (m != 0) ligne(vb::CStr(rs(QStringLiteral("Compte")).Value()), m);
            rs.MoveNext();
        }
        rs.Close();
        // Rounding keeps residue from creating a balancing line: debits of 0.1 and 0.2 against a
        // credit of 0.3 differ by about 5E-17 as doubles.
        const double r = core::Arrondi(credit - debit, d.NbDecimalesDossier);
        // This line balances the voucher. Credits of 1000 against debits of 800 give r = 200, a
        // debit of 200 on the loss account; the reverse gives -200, a credit on the profit
        // account.
        if (r != 0) ligne(r > 0 ? p.comptePerte : p.compteBenefice, r);
        // With nothing to offset, no voucher is written and no legal number is used, but the run
        // still counts as done.
        if (!lignes.isEmpty()) {
            entry::EntetePiece e;
            entry::InitEntetePiece(e);
            e.Journal = p.journal;
            e.Date = date;
            e.LibPiece = p.libelle;
            e.Etat = vb::Variant(static_cast<short>(entry::EtatValide));
            e.FlReport = vb::Variant(true);
            // Validated at once: it takes the next legal number.
            resultat.identDGI = DernierIdentDGI() + 1;
            e.IdentDGI = vb::Variant(static_cast<int>(resultat.identDGI));
            e.DateValid = vb::Variant(vb::Now());
            if (!entry::EcritPiece(e, lignes)) {
                transaction.annule();
                core::SablierFin();
                return {};
            }
            // The counter moves in the same transaction as the voucher, so a rollback gives the
            // number back and leaves no gap.
            core::base().DbDossier.Execute(
                QStringLiteral("UPDATE DefSte SET DernIdentDGI = ") + QString::number(resultat.identDGI), dao::dbFailOnError);
            resultat.piece = e.Piece;
            resultat.debit = core::ValNum(e.Debit);
            resultat.credit = core::ValNum(e.Credit);
        }
        // VerifieCalculResultat reads this date to warn that the calculation has already been
        // made.
        Requete(QStringLiteral("UPDATE DefSte SET RegulGestion = pDate"), { { QStringLiteral("pDate"), QStringLiteral("DateTime") } })
            .valeur(QStringLiteral("pDate"), date)
            .execute();
        if (!transaction.valide()) {
            core::SablierFin();
            return {};
        }
        // Set only after the commit has succeeded.
        resultat.fait = true;
    } catch (const vb::Erreur& e) {
        // Leaving the try block has already destroyed the recordset, the passage and the
        // transaction. The flag holds back the final message until the hourglass has ended.
        core::GereErreur(QStringLiteral("Calcul du résultat (Traitement)"), e.numero(), e.description());
        echec = true;
    }
    core::SablierFin();
    if (echec) {
        core::MsgBoite(QStringLiteral("!## Une erreur est survenue pendant votre opération de clôture !")
                + QStringLiteral("@Vous devez IMPERATIVEMENT faire appel à votre dernière")
                + QStringLiteral("@sauvegarde avant de recommencer le calcul du bénéfice."),
            QStringLiteral("ERREUR"));
        return {};
    }
    // Reached only after a commit, including when no line was needed.
    core::MsgBoite(MessageFinCalcul(p.journal), TitreCalculBenefice);
    return resultat;
}

} // namespace closing
