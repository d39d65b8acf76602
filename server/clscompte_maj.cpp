// ClsCompte: the movement checks, the update with its checks, and the deletion.

#include "company/clespreferences.h"
#include "server/clscompte.h"
#include "server/clsjournal.h"

#include "company/preferences.h"
#include "company/transaction.h"
#include "core/etat.h"
#include "core/formats.h"
#include "core/modbase.h"
#include "core/montantsigne.h"
#include "core/msgboite.h"
#include "core/rib.h"
#include "core/valeurs.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "server/comptage.h"
#include "server/piecedeclaree.h"
#include "server/serveur.h"
#include "session/societe.h"

#include <cmath>

namespace server {
namespace {

    const QString kTitrePlan = QStringLiteral("Plan comptable");
    // Callers compare the answer with 1, the first button of the list, so the accepting label must
    // stay first.
    const QString kOuiNon = QStringLiteral("&Oui;+-&Non");
    constexpr long kAidePlan = 232;

    // TraduitFormat turns the {MONTANT0} mark into a real format string first, since vb::Format
    // could not apply the mark itself.
    QString montantEnTexte(double valeur)
    {
        return vb::Format(valeur, core::TraduitFormat(QStringLiteral("{MONTANT0}")));
    }

    // The movement checks compare and print balances as doubles; the amounts that get stored stay
    // in Currency and do not pass through here.
    double enReel(vb::Currency c)
    {
        return c.toDouble();
    }

    // The root of the list that the account falls under, longest first, with its sense mark
    // ('d' debit only, 'c' credit only, ' ' either); '\0' when none.
    char racineDuCompte(const QString& compte, const QString& racines)
    {
        // The list read with "," separators, then with ", " separators.
        const std::pair<QString, QString> cadres[] = {
            { u',' + racines + u',', QStringLiteral(",") },
            { u',' + racines + QStringLiteral(", "), QStringLiteral(", ") },
        };
        // Shortening the number one character at a time makes the most precise root win. With the
        // list "41,411d", account 411000 tries 411000, 41100 and 4110 without success, then finds
        // ",411d" and returns 'd'; the wider root 41 is not reached. An empty account number skips
        // the loop and ends on '\0'.
        for (int n = compte.size(); n >= 1; --n) {
            const QString p = compte.left(n);
            // Both separators are tried at a given length before the number is shortened;
            // otherwise a short root in one layout could win over a longer one in the other. For
            // the same root, the unmarked form is tested before the 'd' and 'c' forms.
            for (const auto& [cadre, debut] : cadres) {
                if (cadre.contains(debut + p + u',')) return ' ';
                if (cadre.contains(debut + p + u'd')) return 'd';
                if (cadre.contains(debut + p + u'c')) return 'c';
            }
        }
        return '\0';
    }

    // Runs the query as a snapshot and tells whether it returned a row. The SQL comes in complete,
    // so values must already be quoted by the caller, as the usage tests do with sqlTexte.
    bool existeLigne(const QString& sql)
    {
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(sql, dao::dbOpenSnapshot);
        const bool trouve = !rs.Eof();
        rs.Close();
        return trouve;
    }

} // namespace

// ---------------------------------------------------------------------------------------------
// Movement checks

bool ClsCompte::MvtOk(const QString& id, int sens, const QString& journal,
    const std::optional<QString>& racines, const std::optional<double>& mouvement, double ancien)
{
    // The account is read again only when the object holds another one. For the same number the
    // checks run on the amounts and options in memory, including changes not yet written.
    if (!m_classeInitialisee || m_compte != id) {
        if (!Init(id, ModeLecture)) return false;
    }
    // Slot 2 is the sum of slots 0 (year N) and 1 (year N+1), so the balance covers both years. It
    // is positive when the account is in debit and negative when in credit.
    double solde = enReel(m_debit[2]) - enReel(m_credit[2]);
    QString phrase = QStringLiteral(".");
    if (sens != 0 && mouvement) {
        // The movement takes its sign from sens, but ancien is added as it comes, so the caller
        // must pass it already signed. A debit balance of 500 with a credit movement of 200 (sens
        // -1) and ancien 0 gives 300.
        solde += sens * *mouvement + ancien;
        phrase = QStringLiteral(",@en tenant compte du mouvement de ") + montantEnTexte(sens * *mouvement)
            + u'.';
    }
    // Frozen on both sides, the account is refused even when no sense is given. A freeze on one
    // side is tested further down, once the sense is known.
    if (m_options[SGelD] && m_options[SGelC])
        return refuse(
            QStringLiteral("Le compte '") + id + QStringLiteral("' est gelé.@Il ne peut être utilisé."),
            kTitrePlan, kAidePlan);

    // A list of roots passed by the caller wins over the journal's own, even when it is empty. The
    // journal is then not loaded and the overdraft allowance stays at 0.
    QString liste;
    double decouvert = 0;
    if (racines) {
        liste = *racines;
    } else if (!journal.isEmpty()) {
        ClsJournal j;
        if (j.Init(journal, ModeLecture)) {
            liste = j.vRacines();
            decouvert = enReel(j.vMtDecouvert());
        }
    }
    // An empty list sets no limit and leaves the blank mark. With a list, an account under none of
    // its roots is refused outright, whereas a root of the wrong sense merely leads to a question
    // at the end.
    char restriction = ' ';
    if (!liste.isEmpty()) {
        restriction = racineDuCompte(id, liste);
        if (restriction == '\0')
            return refuse(
                QStringLiteral(
                    "Ce compte ne peut être mouvementé sur le journal .@Les racines autorisées sont :@")
                    + liste,
                kTitrePlan, kAidePlan);
    }
    // Without a debit or credit sense the check stops here: the freeze on both sides and the roots
    // have been tested, but neither ceilings nor overdraft.
    if (sens != 1 && sens != -1) return true;

    const QString confirme = QStringLiteral("@Confirmez-vous votre saisie ?");
    bool resultat = true;
    QString mauvaisSens;
    if (sens == 1) {
        mauvaisSens = QStringLiteral("!#Ce compte doit être mouvementé au crédit ");
        if (m_options[SGelD])
            return refuse(QStringLiteral("Ce compte est gelé au débit.@Vous ne pouvez pas le mouvementer"),
                kTitrePlan, kAidePlan);
        // A ceiling of 0 means that none is set. For a customer, reaching the ceiling is enough to
        // raise the question: with a ceiling of 1000, a debit balance of 1000 asks and 999 does
        // not.
        const double plafond = enReel(m_plafond);
        if ((m_attribut & BitClient) && plafond != 0 && solde > 0 && solde >= plafond) {
            m_erreur = QStringLiteral("Le solde de ce compte est de ") + montantEnTexte(solde) + phrase
                + QStringLiteral("@Son encours autorisé est plafonné à ") + montantEnTexte(plafond);
            // The reason is put in m_erreur before the question, so that a caller told no can
            // still show why.
            resultat = boite(QStringLiteral("?#") + m_erreur + confirme, kTitrePlan, kOuiNon, kAidePlan) == 1;
        }
    } else {
        mauvaisSens = QStringLiteral("!#Ce compte doit être mouvementé au débit ");
        if (m_options[SGelC])
            return refuse(QStringLiteral("Ce compte est gelé au crédit.@Vous ne pouvez pas le mouvementer"),
                kTitrePlan, kAidePlan);
        // The supplier's balance is normally in credit, hence negative, and is compared with its
        // sign turned. Here the ceiling must be exceeded: with a ceiling of 1000, a balance of
        // -1000 passes and -1001 asks.
        const double plafond = enReel(m_plafond);
        if ((m_attribut & BitFournisseur) && plafond != 0 && solde < 0 && -solde > plafond) {
            m_erreur = QStringLiteral("Le solde de ce compte est de ") + montantEnTexte(solde) + phrase
                + QStringLiteral("@Votre encours autorisé est plafonné à ") + montantEnTexte(plafond);
            resultat = boite(QStringLiteral("?#") + m_erreur + confirme, kTitrePlan, kOuiNon, kAidePlan) == 1;
        } else if ((m_attribut & BitTresorerie) && solde + decouvert < 0) {
            // Only treasury accounts: income accounts are normally in credit.
            if (company::GetPref(QStringLiteral("PCAISC")) == QLatin1String("B")
                && id.startsWith(QLatin1String("53")))
                return refuse(QStringLiteral("Le mouvement au crédit est interdit.")
                        + QStringLiteral("@@Le solde de ce compte est créditeur de ") + montantEnTexte(solde)
                        + QStringLiteral("@sur l'ensemble des exercices (n et n+1)") + phrase
                        + QStringLiteral("@Il doit être mouvementé au débit de façon")
                        + QStringLiteral("@à retrouver un solde débiteur."),
                    kTitrePlan, kAidePlan);
            // Reached when the balance plus the journal's allowance is still below zero: -800 with
            // an allowance of 500 leaves -300 and comes here, with an allowance of 1000 it does
            // not. Accounts starting with 53 have already been refused when PCAISC is "B".
            m_erreur = QStringLiteral("Le solde de ce compte est de ") + montantEnTexte(solde);
            if (mouvement)
                m_erreur += QStringLiteral(",@en tenant compte du mouvement de ")
                    + montantEnTexte(sens * *mouvement) + u'.';
            m_erreur += QStringLiteral(
                "@Vous dépassez le réglage de découvert autorisé sur le journal de trésorerie associé.");
            // The overdraft blocks the entry only through this question. With PBANC other than
            // "O", or with messages off, the result stays true although m_erreur is filled, so
            // callers must go by the returned value and not by the text.
            if (company::GetPref(QStringLiteral("PBANC")) == QLatin1String("O") && m_affMessage)
                resultat = core::MsgBoite(
                               QStringLiteral("?#") + m_erreur + confirme, kTitrePlan, kOuiNon, kAidePlan)
                    == 1;
        }
    }
    // Comes last, so that a no to a ceiling or overdraft question is not followed by a second one.
    // A root marked 'd' asks on a credit, one marked 'c' on a debit; with messages off the wrong
    // sense is let through.
    if (resultat && ((restriction == 'd' && sens == -1) || (restriction == 'c' && sens == 1)) && m_affMessage)
        resultat
            = core::MsgBoite(mauvaisSens + confirme, QStringLiteral("Racines autorisées"), kOuiNon, kAidePlan)
            == 1;
    // True when no test objected, or when the user confirmed each question asked.
    return resultat;
}

// Hands the movement check to verifieSaisie as a callback. The code is captured by reference, so
// MvtOk sees the value it holds at the time of the call, including any change verifieSaisie made
// to it. No former amount is taken off here, hence the 0.
bool ClsCompte::InitIdSaisi(QString& code, int sens, const QString& journal,
    const std::optional<QString>& racines, bool nonCreation, const std::optional<double>& mouvement)
{
    return verifieSaisie(
        code, nonCreation, [&] { return MvtOk(code, sens, journal, racines, mouvement, 0); });
}

// ---------------------------------------------------------------------------------------------
// Usage tests

bool ClsCompte::IsDansPieceAut(const QString& id)
{
    return existeLigne(
        QStringLiteral("SELECT TOP 1 Compte FROM PieceL WHERE Compte = ") + jetsql::sqlTexte(id));
}

// An account named only as CompteTVA or CompteHT counts as used too. Testing Compte alone would
// let Supprime remove an account that deferred entries still refer to.
bool ClsCompte::IsDansEcrDiff(const QString& id)
{
    const QString q = jetsql::sqlTexte(id);
    return existeLigne(QStringLiteral("SELECT TOP 1 Compte FROM EcrSimple WHERE Compte = ") + q
        + QStringLiteral(" OR CompteTVA = ") + q + QStringLiteral(" OR CompteHT = ") + q);
}

// The flag picks the table: HEcritures for the history, Ecritures for the current entries.
// Supprime and ControleEcrasement ask both in turn, because their messages and outcomes differ.
bool ClsCompte::aDesLignes(const QString& id, bool historique)
{
    return existeLigne(QStringLiteral("SELECT TOP 1 Compte FROM ")
        + (historique ? QStringLiteral("HEcritures") : QStringLiteral("Ecritures"))
        + QStringLiteral(" WHERE Compte = ") + jetsql::sqlTexte(id));
}

// Returns true when no such account exists or when the user agrees to overwrite it. An account
// frozen on both sides or carrying lines is refused without a question. It moves the shared PlanCp
// recordset, which is why ecrit positions it again before editing.
bool ClsCompte::ControleEcrasement(const QString& id)
{
    try {
        if (!Positionne(id)) return true;
        const dao::Recordset& rs = etat().PlanCp;
        const QString texte = QStringLiteral("Le compte ") + id
            + QStringLiteral(" existe déjà avec la désignation :@") + texteChamp(rs, QStringLiteral("Nom"))
            + QStringLiteral(".@");
        // Both freezes are required; an account frozen on one side can still be overwritten if it
        // has no lines.
        const bool gele = vb::CBool(core::ValeurNonNulle(rs, QStringLiteral("FlSGelD")))
            && vb::CBool(core::ValeurNonNulle(rs, QStringLiteral("FlSGelC")));
        // The first reason found is the one shown, and the chained tests spare the queries on the
        // entry tables once a reason is known. An empty text afterwards means that nothing forbids
        // the overwrite.
        QString etatCompte;
        if (gele)
            etatCompte = QStringLiteral("gélé au débit et au crédit,@");
        else if (aDesLignes(id, false))
            etatCompte = QStringLiteral("mouvementé sur l'exercice,@");
        else if (aDesLignes(id, true))
            etatCompte = QStringLiteral("mouvementé sur l'historique,@");
        if (!etatCompte.isEmpty()) {
            core::MsgBoite(QStringLiteral("!#") + texte + QStringLiteral("@Il est ") + etatCompte
                    + QStringLiteral("Il ne peut être écrasé par votre saisie."),
                QStringLiteral("Création"));
            return false;
        }
        return core::MsgBoite(QStringLiteral("?#") + texte
                       + QStringLiteral("Il va être écrasé par ces nouvelles données.@")
                       + QStringLiteral("@Confirmez-vous la validation ?"),
                   kTitrePlan, kOuiNon)
            == 1;
    } catch (const vb::Erreur&) {
        // An error while checking counts as a refusal, so an account whose state could not be read
        // is not overwritten.
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Update

bool ClsCompte::controleAvantEcriture(bool creation)
{
    // Each missing item is added with a trailing comma and the last comma is cut before the
    // message is shown. With both missing, "le compte,la désignation," loses its final character
    // and both are reported at once.
    QString manque;
    if (m_compte.isEmpty()) manque += QStringLiteral("le compte,");
    if (m_nom.isEmpty()) manque += QStringLiteral("la désignation,");
    if (!manque.isEmpty()) {
        manque.chop(1);
        return refuse(QStringLiteral("Veuillez renseigner ") + manque + u'.', kTitreMaj);
    }
    // The four references point into m_tiers itself, so what NormaliseRib changes below is what
    // ecritTiers will store.
    if (estTiers()) {
        QString& b = m_tiers[Banque];
        QString& g = m_tiers[Guichet];
        QString& c = m_tiers[CompteBqe];
        QString& k = m_tiers[CleRib];
        // Counts the filled parts, from 0 to 4, blanks not counting. With none filled there is
        // nothing to check, 1 to 3 is an incomplete set, and 4 goes on to the key.
        const int remplis = !b.trimmed().isEmpty() + !g.trimmed().isEmpty() + !c.trimmed().isEmpty()
            + !k.trimmed().isEmpty();
        // An incomplete set is a matter of confirmation: with messages off it is accepted, and
        // m_erreur is filled only when the user says no.
        if (remplis > 0 && remplis < 4) {
            const QString texte = QStringLiteral("Les éléments du R.I.B ne sont pas renseignés "
                                                 "correctement,@ désirez-vous valider votre saisie ?");
            if (m_affMessage
                && core::MsgBoite(QStringLiteral("?#") + texte, QStringLiteral("R.I.B. Incorrect"),
                       QStringLiteral("&Oui;&Non"))
                    != 1) {
                m_erreur = texte;
                return false;
            }
        } else if (remplis == 4) {
            // Normalising comes before the check, because the key must be verified on the form
            // that will be stored. It can leave the key empty, in which case the key check is
            // skipped.
            core::NormaliseRib(b, g, c, k);
            if (!k.isEmpty() && !core::VerifCleRib(b + g + c + k, false))
                return refuse(
                    QStringLiteral("Veuillez resaisir les éléments du R.I.B,@ la clef n'est pas correcte !"),
                    kTitreMaj);
        }
    }
    // The split is checked only for an account with the analytic option. Lines are numbered from 1
    // and one without a poste is ignored, as ecritAnalytique ignores it when writing.
    if (m_options[CAna]) {
        double total = 0;
        for (int i = 1; i <= LignesAnalytiques; ++i) {
            if (m_postes[i].isEmpty()) continue;
            if (m_pourcents[i] == 0)
                return refuse(QStringLiteral("Veuillez vérifier que chaque poste analytique@ait bien son "
                                             "pourcentage de répartition."),
                    kTitreMaj);
            total += m_pourcents[i];
        }
        // Rounding to 2 decimals absorbs the noise of adding doubles. Three shares of 33.33 give
        // 99.99, which is 0.01 away and raises the question; 33.33, 33.33 and 33.34 give 100 and
        // pass. The test is made only when the preference is "O".
        if (company::GetPref(company::prefs::AnalytiqueCent) == QLatin1String("O")
            && std::abs(core::Arrondi(total, 2) - 100) > 0.0001) {
            m_erreur = QStringLiteral("La répartition analytique est différente de 100%.@(répartition de ")
                + vb::Format(total, QStringLiteral("##0.00")) + QStringLiteral("%).");
            if (boite(QStringLiteral("?#") + m_erreur + QStringLiteral("@Confirmez-vous votre saisie ?"),
                    QStringLiteral("Analytique"), QStringLiteral("&Oui;-+&Non"))
                != 1)
                return false;
        }
    }
    // The overwrite check concerns a new number only. For an unchanged account the row found would
    // be its own, and each update would ask to overwrite itself.
    const bool autreNumero = creation || m_compte != m_dernierId;
    if (autreNumero && Positionne(m_compte) && !ControleEcrasement(m_compte))
        return refuse(
            QStringLiteral("Ce compte existe déjà vous ne pouvez pas l'écraser par ces données."), kTitreMaj);
    // Kept for last, so the user is not asked to confirm N-1 amounts for data that another check
    // would then refuse.
    return controleN1();
}

// Asks for a confirmation when the N-1 amounts in slot 3 differ from those loaded. An import of
// balances and a silent update pass without a question; a no leaves the reason in m_erreur.
bool ClsCompte::controleN1()
{
    const bool change = m_debit[3] != m_debitCharge[3] || m_credit[3] != m_creditCharge[3];
    if (!change || m_importBalance || !m_affMessage) return true;
    const QString texte = QStringLiteral("!#Vous avez modifié le débit et/ou le crédit de l'exercice n-1.")
        + QStringLiteral("@Assurez-vous que votre compte de résultat N-1 correspond")
        + QStringLiteral("@aux données de votre exercice précédent.")
        + QStringLiteral("@Confirmez-vous la mise à jour des montants de n-1 ?");
    if (core::MsgBoite(texte, kTitreMaj, kOuiNon) == 1) return true;
    m_erreur = QStringLiteral("Vous ne pouvez pas modifier par cette option les montants N-1.");
    return false;
}

// With seulementMontants the work goes to CumulMaj, and neither the checks nor the other fields of
// ecrit are involved. Otherwise it is a full update in a transaction of its own.
int ClsCompte::Maj(bool seulementMontants)
{
    if (seulementMontants) return CumulMaj() != 0 ? MajEcrite : MajRefusee;
    return ecrit(false);
}

// The same update for a caller that handles many accounts. The caller must have opened a
// transaction, which ecrit verifies, and remains the one to validate it.
int ClsCompte::MajDansLot()
{
    return ecrit(true);
}

namespace {

    // The record layer's own brackets left out for a scope, the caller's bracket holding the batch.
    class SansTransactionsEnregistrement
    {
    public:
        // The previous flag is saved in the initialiser list, before the body changes it. When not
        // active, the object touches nothing, which lets ecrit declare it for single updates too.
        explicit SansTransactionsEnregistrement(bool actif)
            : m_actif(actif)
            , m_avant(core::base().SansTransaction)
        {
            if (m_actif) core::base().SansTransaction = true;
        }
        // Being a destructor, it restores the flag on each way out of ecrit's block, early returns
        // and exceptions included. Left set, the flag would deprive later writes of their own
        // transactions.
        ~SansTransactionsEnregistrement()
        {
            if (m_actif) core::base().SansTransaction = m_avant;
        }
        // A copy would restore the flag a second time, possibly after the scope had ended, so
        // copying is forbidden.
        SansTransactionsEnregistrement(const SansTransactionsEnregistrement&) = delete;
        SansTransactionsEnregistrement& operator=(const SansTransactionsEnregistrement&) = delete;

    private:
        bool m_actif;
        // The value found on entry is put back instead of false, so that a scope opened inside
        // another does not end the outer one.
        bool m_avant;
    };

} // namespace

// Shared by Maj and MajDansLot. It checks, opens a transaction unless in a batch, writes the chart
// row, then the tables that depend on it, then the N-1 voucher. After success it brings the
// object's loaded values in line with the table. A refusal after writing has begun relies on the
// transaction, so a batch caller must not validate its own after MajRefusee.
int ClsCompte::ecrit(bool lot)
{
    // An object opened for reading that holds a saved account modifies it; any other state is a
    // creation. This is the intent of the object, while the row found later decides between an
    // edit and an insertion.
    const bool creation = m_modeInit != ModeLecture || m_dernierId.isEmpty();
    if (!controleAvantEcriture(creation)) return MajRefusee;
    // Amounts of N-1 typed (not imported) are carried forward on the closing journal.
    const bool report = (m_debit[3] != m_debitCharge[3] || m_credit[3] != m_creditCharge[3]) && !m_importBalance;
    // The carry-forward is checked, and its question asked, before a single update opens its
    // transaction, so that one is not held open while the user answers.
    if (report && !controleReport()) return MajRefusee;
    // The number under which the row is stored now. It finds the row when the user has changed the
    // number, and stays empty for a creation.
    const QString ancien = creation ? QString() : m_dernierId;
    // The totals as this update writes them (slots 0, 1, 3, 4).
    std::array<vb::Currency, 5> debits {}, credits {};
    try {
        // In a batch the caller's bracket is the only one: no level of the engine per account.
        if (lot && company::etatTransactions().NiveauTransaction == 0) {
            m_erreur = QStringLiteral("Mise à jour hors transaction.");
            return MajRefusee;
        }
        // Optional, so that a batch builds none. It must outlive all the writes below, as the
        // return paths before valide() leave it unvalidated.
        std::optional<TransactionPoste> transaction;
        if (!lot) {
            transaction.emplace();
            if (!transaction->debutee()) return MajRefusee;
        }
        // Active in a batch only. It has to be in place before the first record is edited, since
        // it acts on the record layer used from here on.
        const SansTransactionsEnregistrement sansNiveaux(lot);
        dao::Recordset& rs = etat().PlanCp;
        // A creation over an existing account that the user let overwrite edits that row.
        const bool existe = Positionne(creation ? m_compte : ancien);
        if (existe)
            core::EditeEnregistrementSimple(rs);
        else
            rs.AddNew();
        // The flag passed is whether the row is new, not whether the object is creating.
        // Overwriting an existing account therefore keeps its DateCreation, and a row that has
        // vanished since loading is inserted again with a fresh one.
        ecritLigne(rs, !existe);
        // Read back from the record after ecritLigne has applied the changes: they can include
        // what other workstations added, which the object's own amounts do not. The batch path
        // below takes its totals from here.
        for (int i : { 0, 1, 3, 4 }) {
            debits[i] = montantChamp(rs, champDebit(i));
            credits[i] = montantChamp(rs, champCredit(i));
        }
        if (core::ValideEnregistrement(rs) != core::StatutOk) return MajRefusee;
        // A changed number is carried to the dependent tables before ecritTiers runs. That method
        // looks for its row under the new number; without this step it would find none, add a
        // second one and leave the old details orphaned.
        if (!ancien.isEmpty() && ancien != m_compte) {
            for (const char* table : { "PlanTiers", "PlanAna", "PlanRib" })
                core::ExecuteSQL(QStringLiteral("UPDATE ") + QString::fromLatin1(table)
                    + QStringLiteral(" SET Compte = ") + jetsql::sqlTexte(m_compte)
                    + QStringLiteral(" WHERE Compte = ") + jetsql::sqlTexte(ancien));
        }
        if (estTiers()) ecritTiers();
        // The split is rewritten whole, so it is skipped when nothing in it changed. For a
        // creation it runs anyway, which also clears lines left under that number.
        if (m_anaModifiee || creation) ecritAnalytique();
        // In the same transaction: the account's N-1 amounts never stand without their voucher.
        if (report && !MajReport()) return MajRefusee;
        session::JournalUtilisateur(
            QStringLiteral("Initialisation"), QStringLiteral("Mise à jour de comptes comptables"));
        // The last act of a single update: until it succeeds the object keeps its changes marked
        // as pending and its former number. In a batch there is nothing to validate here.
        if (transaction && !transaction->valide()) return MajRefusee;
    } catch (const vb::Erreur& e) {
        piege(QStringLiteral("MAJ"), e);
        return MajRefusee;
    }
    // After a carry-forward the totals captured above are out of date, since MajReport has added
    // its line to the account since then; even a batch must then read them again.
    if (!lot || report) {
        relitTotaux();
    } else {
        // Inside the caller's bracket no other workstation writes the row: it holds what was
        // just written.
        m_debit = debits;
        m_credit = credits;
        // Slot 2 is not stored but derived from N and N+1, and must follow whenever slot 0 or 1
        // changes.
        m_debit[2] = somme(m_debit[0], m_debit[1]);
        m_credit[2] = somme(m_credit[0], m_credit[1]);
        // Making loaded and current amounts equal brings the differences to zero. Otherwise the
        // next update of the same object would add the same changes to the totals again.
        m_debitCharge = m_debit;
        m_creditCharge = m_credit;
    }
    // Reached only after success. A refused update keeps these marks, so that the split and the
    // details are still seen as changed at the next try.
    m_modifie = false;
    m_anaModifiee = false;
    m_tiersModifies = false;
    // A new account or a changed number gets its own return code, because a displayed list of
    // accounts is then out of date. An ordinary edit returns MajEcrite.
    const bool liste = creation || ancien != m_compte;
    // From here on the object stands for a saved account opened for reading, so another call to
    // Maj edits this row instead of creating one.
    m_dernierId = m_compte;
    m_modeInit = ModeLecture;
    return liste ? MajEcriteListe : MajEcrite;
}

// Fills the record that ecrit has put in edit or in addition, without validating it; ecrit does
// that after reading the totals back.
void ClsCompte::ecritLigne(dao::Recordset& rs, bool creation)
{
    rs(QStringLiteral("Compte")) = m_compte;
    rs(QStringLiteral("Nom")) = m_nom;
    rs(QStringLiteral("NomC")) = vNomc();
    rs(QStringLiteral("CodeFam")) = m_fam;
    rs(QStringLiteral("TxTVA")) = m_tva;
    rs(QStringLiteral("TypeTva")) = TypeTVAStocke(m_typeTva);
    // The column exists only in some tables, and writing to a missing field would fail the whole
    // update.
    if (rs.fields().contains(QStringLiteral("TvaTypeTaux")))
        rs(QStringLiteral("TvaTypeTaux")) = TypeTauxTVAStocke(m_tvaTypeTaux);
    rs(QStringLiteral("Unite")) = m_unite;
    rs(QStringLiteral("Note")) = m_note;
    for (int o = 0; o < NombreOptions; ++o)
        rs(champOption(static_cast<Option>(o))) = m_options[o];
    rs(QStringLiteral("EnSommeil")) = m_enSommeil;
    // The totals move by what this object changed: another workstation's entries stay.
    for (int i : { 0, 1, 3, 4 }) {
        // Suppose the debit was loaded at 100 and is now 150 in the object, while the row has
        // meanwhile moved to 120: the difference of 50 is what counts, giving 170. Writing 150
        // would erase the other workstation's 20.
        ajouteEcart(rs, champDebit(i), creation, m_debit[i], m_debitCharge[i]);
        ajouteEcart(rs, champCredit(i), creation, m_credit[i], m_creditCharge[i]);
    }
    // Taken once, so that a new row carries the same moment in both dates.
    const vb::Variant maintenant = vb::Variant(vb::Now());
    if (creation) rs(QStringLiteral("DateCreation")) = maintenant;
    rs(QStringLiteral("DateDerModif")) = maintenant;
    ecritSupplements(rs);
}

namespace {

    // Whether the stored value is already exactly this text (a Null is not "").
    bool memeTexte(const dao::Recordset& rs, const QString& champ, const QString& texte)
    {
        // The type is tested before the conversion, so a Null counts as different even from an
        // empty text and the row is then rewritten.
        const vb::Variant v = rs(champ).Value();
        return v.isString() && vb::CStr(v) == texte;
    }

} // namespace

bool ClsCompte::tiersDejaEcrits(const dao::Recordset& rs) const
{
    // The number is compared with its case, so a row found under another casing is rewritten with
    // the account's exact spelling.
    if (!memeTexte(rs, QStringLiteral("Compte"), m_compte)) return false;
    for (int t = 0; t < NombreTiers; ++t)
        if (!memeTexte(rs, champTiers(static_cast<Tiers>(t)), m_tiers[t])) return false;
    const vb::Variant plafond = rs(QStringLiteral("Plafond")).Value();
    // Amounts are compared as raw integers, without a detour through double. A Plafond that is
    // Null or of another type counts as different.
    return plafond.kind() == vb::Kind::Currency && vb::Currency::fromRaw(plafond.entierBrut()) == m_plafond;
}

// Adds or edits the third-party row of the account, within the transaction of ecrit. It expects a
// changed number to have been carried to PlanTiers already.
void ClsCompte::ecritTiers()
{
    dao::Recordset& rs = etat().PlanTiers;
    const bool existe = PositionneT(m_compte);
    // A row that already holds every value is left as it is: rewriting it would change nothing.
    if (existe && tiersDejaEcrits(rs)) return;
    if (existe)
        core::EditeEnregistrementSimple(rs);
    else
        rs.AddNew();
    rs(QStringLiteral("Compte")) = m_compte;
    for (int t = 0; t < NombreTiers; ++t)
        rs(champTiers(static_cast<Tiers>(t))) = m_tiers[t];
    rs(QStringLiteral("Plafond")) = m_plafond;
    // The method returns nothing, so an exception is how a failed write reaches ecrit, whose catch
    // turns it into a refusal before anything is validated.
    if (core::ValideEnregistrement(rs) != core::StatutOk) throw vb::Erreur(3197, QStringLiteral("PlanTiers"));
}

// Replaces the split by deleting the stored lines and inserting the current ones, which saves
// matching old lines with new. It needs the transaction of ecrit: stopped between the two steps,
// the account would have no split left.
void ClsCompte::ecritAnalytique()
{
    const QString compte = jetsql::sqlTexte(m_compte);
    core::ExecuteSQL(QStringLiteral("DELETE * FROM PlanAna WHERE Compte = ") + compte);
    // An account that is not analytic stops after the deletion, so a split from the time when it
    // was analytic does not remain.
    if (!(m_attribut & BitAnalytique)) return;
    for (int i = 1; i <= LignesAnalytiques; ++i) {
        if (m_postes[i].isEmpty()) continue;
        core::ExecuteSQL(QStringLiteral("INSERT INTO PlanAna (Compte, Code, Pourcent) VALUES (") + compte
            + QStringLiteral(", ") + jetsql::sqlTexte(m_postes[i]) + QStringLiteral(", ")
            + jetsql::sqlNombre(m_pourcents[i]) + u')');
    }
}

// ---------------------------------------------------------------------------------------------
// Carry-forward of the N-1 balance

namespace {

    // More than a label: MajReport writes it in LibManu and filtreReport finds the lines by it.
    // With another text, the lines already written would no longer be recognised, and a second
    // carry-forward would be added beside them.
    const QString kLibelleReport = QStringLiteral("Report à nouveau");

    // Trimmed, so a preference made of blanks counts as not set. Both callers treat an empty
    // result as a missing journal.
    QString journalReport()
    {
        return company::GetPref(QStringLiteral("CLOTBJOU")).trimmed();
    }

    // The carry-forward voucher is dated the first day of fiscal year N.
    vb::Variant dateReport()
    {
        // Without a known start of year N the voucher takes today's date, since the line and the
        // closing test both need one.
        return core::dossier().DateDebutN.isNull() ? vb::Variant(vb::Date()) : core::dossier().DateDebutN;
    }

    // The fiscal year of a line's date: 0 for N, 1 for N+1.
    int exerciceDe(const vb::Variant& date)
    {
        // A line dated on the first day of N+1 already gives 1. When the line has no date or the
        // start of N+1 is not known, it counts in N. The result is the slot of the totals to
        // adjust.
        const vb::Variant debutN1 = core::dossier().DateDebutN1;
        if (date.isNull() || debutN1.isNull() || debutN1.isEmpty()) return 0;
        return vb::CDate(date) >= vb::CDate(debutN1) ? 1 : 0;
    }

    // The lines of `compte` in the carry-forward vouchers this object wrote on `journal` (the
    // generated ones, marked FlReport, are never touched).
    QString filtreReport(const QString& compte, const QString& journal)
    {
        // Begins at FROM, so that the callers can put SELECT or DELETE in front and work on
        // exactly the same lines. Nz makes a Null FlReport count as 0, that is, as a line this
        // object wrote.
        return QStringLiteral(" FROM Ecritures WHERE Compte = ") + jetsql::sqlTexte(compte)
            + QStringLiteral(" AND Journal = ") + jetsql::sqlTexte(journal)
            + QStringLiteral(" AND LibManu = ") + jetsql::sqlTexte(kLibelleReport)
            + QStringLiteral(" AND Nz(FlReport, 0) = 0");
    }

    // Removes those lines and the vouchers left empty; `retire` receives what they weighed on the
    // totals, negated. A voucher a VAT declaration took stops it before anything is removed: the
    // message, else "".
    QString supprimeReport(const QString& compte, const QString& journal, EcartCumuls& retire)
    {
        // Makes no transaction of its own, as MajReport holds one around it. An empty text
        // returned means success, whether lines were removed or there were none.
        dao::Database& db = core::base().DbDossier;
        const QString filtre = filtreReport(compte, journal);
        const QString refus = RefusPiecesDeclarees(QStringLiteral("SELECT Piece") + filtre);
        if (!refus.isEmpty()) return refus;
        QList<int> pieces;
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT Piece, [Date], Montant, Sens, Signe") + filtre, dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            const int piece = vb::CLng(rs(QStringLiteral("Piece")).Value());
            // Several lines can belong to one voucher; it is listed once, so that its header is
            // examined once.
            if (!pieces.contains(piece)) pieces << piece;
            const vb::Currency m = core::MontantDeSonCote(rs);
            // The weight must be read before the deletion, while the lines still exist. A debit
            // line of 300 in year N is recorded as -300 on the debit of slot 0, which takes it off
            // the totals when the changes are applied.
            retire.ajoute(exerciceDe(rs(QStringLiteral("Date")).Value()),
                vb::CInt(core::ValeurNonNulle(rs, QStringLiteral("Sens"))), vb::Currency::fromRaw(-m.raw()));
        }
        rs.Close();
        if (pieces.isEmpty()) return {};
        executeCompte(QStringLiteral("DELETE *") + filtre);
        // Opened after the deletion, so that the search below meets the remaining lines only.
        dao::Recordset lignes = db.OpenRecordset(QStringLiteral("Ecritures"), dao::dbOpenTable);
        lignes.setIndex(QStringLiteral("PieceLigne"));
        for (int piece : pieces) {
            // Looks for the first line at or after this voucher. If voucher 12 has lost its last
            // line, the search lands on 13 or on nothing, and header 12 goes; if another line of
            // 12 remains, its header stays.
            lignes.Seek(QStringLiteral(">="), piece);
            const bool vide = lignes.NoMatch() || lignes.Eof()
                || vb::CLng(lignes(QStringLiteral("Piece")).Value()) != piece;
            if (vide)
                executeCompte(QStringLiteral("DELETE * FROM EcrEnt WHERE Piece = ") + QString::number(piece));
        }
        lignes.Close();
        return {};
    }

    // Serves fields of different types: a text counts when it is not blank, any other value when
    // it is not zero. A True boolean converts to -1 and so counts as filled.
    bool estRenseigne(const dao::Recordset& rs, const QString& champ)
    {
        const vb::Variant v = rs(champ).Value();
        if (v.isNull() || v.isEmpty()) return false;
        if (v.isString()) return !vb::CStr(v).trimmed().isEmpty();
        return vb::CDbl(v) != 0;
    }

} // namespace

// Shared by controleReport and MajReport, so that the same missing journal gives the same message.
// With no journal name the sentence is built without it.
bool ClsCompte::refuseJournalReport(const QString& journal)
{
    return refuse(QStringLiteral("Le journal des reports à nouveau ") + (journal.isEmpty() ? QString() : journal + u' ')
            + QStringLiteral("n'existe pas :@les écritures de report à nouveau du compte ") + m_compte
            + QStringLiteral(" ne peuvent être créées.@Renseignez-le dans la préférence du journal de "
                             "clôture (Initialisation/Préférence)."),
        kTitreMaj);
}

// Decides whether the carry-forward line may be replaced, without writing anything. The blocking
// cases come first: missing journal, closed journal, generated lines, then a line something hangs
// on. The question to the user comes after them, so nobody confirms a change that would be
// refused.
bool ClsCompte::controleReport()
{
    const QString journal = journalReport();
    const QString j = jetsql::sqlTexte(journal);
    if (journal.isEmpty() || !existeLigne(QStringLiteral("SELECT Code FROM Journaux WHERE Code = ") + j))
        return refuseJournalReport(journal);
    const QString modifie = QStringLiteral("Vous avez modifié le débit et/ou le crédit de l'exercice n-1.");
    const QString debut = modifie + QStringLiteral("@Or les écritures correspondant à ces montants ne peuvent")
        + QStringLiteral("@être modifiées :");
    const QString aucune = QStringLiteral("@Aucune modification de n-1 ne peut être effectuée.");
    const QString date = jetsql::sqlDate(vb::CDate(dateReport()));
    // The journal is closed for this purpose when its last closed month reaches the date of the
    // voucher, since the new line would fall in the closed period.
    if (existeLigne(QStringLiteral("SELECT Code FROM Journaux WHERE Code = ") + j
            + QStringLiteral(" AND DernMoisClot >= ") + date))
        return refuse(debut + QStringLiteral("@Le journal des report à nouveau ") + journal
                + QStringLiteral(" est clôturé ") + aucune,
            kTitreMaj);
    // Lines marked FlReport were produced by the closing itself. One of them on this date already
    // carries the balance, so a manual line beside it would count the amount twice.
    if (existeLigne(QStringLiteral("SELECT TOP 1 Compte FROM Ecritures WHERE Compte = ") + jetsql::sqlTexte(m_compte)
            + QStringLiteral(" AND Journal = ") + j + QStringLiteral(" AND [Date] = ") + date
            + QStringLiteral(" AND Nz(FlReport, 0) <> 0")))
        return refuse(debut + QStringLiteral("@Les écritures de report correspondent à vos documents")
                + QStringLiteral("@comptables de l'exercice précédent.")
                + QStringLiteral("@Elles ont été générées automatiquement par le logiciel.") + aucune,
            kTitreMaj);

    // The line written before may be changed only while nothing hangs on it.
    struct Etat
    {
        // One field to test and the two pieces of sentence it gives: the state of the line, and
        // what must be removed first. The pieces end with a separator because several can follow
        // one another.
        const char* champ;
        const char* etat;
        const char* aSupprimer;
    };
    static const Etat kEtats[] = {
        { "CarLett", "lettrée, ", "le lettrage, " },
        { "CarRap", "rapprochée, ", "le rapprochement bancaire, " },
        { "FlEch", "répartie sur l'échéancier, ", "ses échéances, " },
        { "FlAna", "répartie sur l'analytique, ", "son analytique, " },
    };
    bool existe = false;
    // Runs parallel to kEtats, index for index; a state added to the table needs this size raised
    // too.
    std::array<bool, 4> etats {};
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(
        QStringLiteral("SELECT CarLett, CarRap, FlEch, FlAna") + filtreReport(m_compte, journal), dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        existe = true;
        // A state found on any of the lines is kept, as the lines are replaced together.
        for (std::size_t i = 0; i < etats.size(); ++i)
            etats[i] = etats[i] || estRenseigne(rs, QString::fromLatin1(kEtats[i].champ));
    }
    rs.Close();
    QString lesEtats, aSupprimer;
    for (std::size_t i = 0; i < etats.size(); ++i) {
        if (!etats[i]) continue;
        // The texts hold accents and are read as UTF-8, while the field names are plain ASCII. A
        // line both lettered and reconciled lists the two states in one message.
        lesEtats += QString::fromUtf8(kEtats[i].etat);
        aSupprimer += QString::fromUtf8(kEtats[i].aSupprimer);
    }
    if (!lesEtats.isEmpty())
        return refuse(QStringLiteral("L'écriture de report à nouveau du compte ") + m_compte + QStringLiteral(" est@")
                + lesEtats + QStringLiteral("@Aucune modification de n-1 ne peut être effectuée")
                + QStringLiteral("@sans avoir auparavant supprimé ") + aSupprimer,
            kTitreMaj);

    // A silent update goes ahead at this point: what is left is a confirmation, and the blocking
    // cases have been dealt with.
    if (!m_affMessage) return true;
    const QString confirme = QStringLiteral("@Confirmez-vous votre saisie ?");
    QString texte;
    // Asked even when the new balance is nil, because the existing lines are then removed without
    // a replacement. PAFFN1 is not consulted here: it spares the question for a creation only.
    if (existe) {
        texte = modifie + QStringLiteral("@Les écritures de report à nouveau correspondant à ces ")
            + QStringLiteral("@montants sur le journal ") + journal + QStringLiteral(" vont être modifiées.");
    } else {
        // Nothing to create for a nil balance, nor to ask when the preference says not to.
        if (m_debit[3] == m_credit[3]
            || company::GetPref(QStringLiteral("PAFFN1")).trimmed().compare(QLatin1String("N"), Qt::CaseInsensitive)
                == 0)
            return true;
        texte = QStringLiteral("Vous venez de saisir les montants de l'exercice N-1,")
            + QStringLiteral("@les écritures de report à nouveau correspondant à ces ")
            + QStringLiteral("@montants sur le journal ") + journal + QStringLiteral(" vont être créées")
            + QStringLiteral("@sur le journal des opérations diverses de clôture.")
            + QStringLiteral("@@Nb: Si vous ne souhaitez plus voir ce message,")
            + QStringLiteral("@lors des prochaines saisie de N-1, modifiez la préférence :")
            + QStringLiteral("@'Confirmer la création des mouvements sur n-1' dans l'option@Initialisation/Préférence.")
            + u'@';
    }
    if (core::MsgBoite(QStringLiteral("?#") + texte + confirme, QStringLiteral("Modification N-1"),
            QStringLiteral("&Oui;-+&Non"))
        == 1)
        return true;
    m_erreur = texte;
    return false;
}

// Replaces the account's carry-forward line with one for the new N-1 balance, and adjusts the
// journal's and the account's totals by the difference. ecrit calls it after the chart row is
// validated, so the account exists when its totals are changed.
bool ClsCompte::MajReport()
{
    const QString journal = journalReport();
    try {
        // The journal is looked up again, as this method runs later than controleReport and does
        // not rely on its result.
        if (journal.isEmpty()
            || !existeLigne(QStringLiteral("SELECT Code FROM Journaux WHERE Code = ") + jetsql::sqlTexte(journal)))
            return refuseJournalReport(journal);
        // The balance of N-1, on one line: the amount positive, its side in Sens.
        const std::int64_t solde = ecart(m_debit[3], m_credit[3]).raw();
        // With an N-1 debit of 1200 and a credit of 1500 the balance is -300, giving a line of 300
        // with sens -1, that is, on the credit side.
        const vb::Currency montantLigne = vb::Currency::fromRaw(solde < 0 ? -solde : solde);
        const short sens = solde < 0 ? -1 : 1;
        const vb::Variant date = dateReport();
        const vb::Variant maintenant = vb::Variant(vb::Now());

        TransactionPoste transaction;
        if (!transaction.debutee()) {
            m_erreur = QStringLiteral("Les écritures de report à nouveau n'ont pas pu être écrites.");
            return false;
        }
        // The carry-forward line counts in the N totals of the account and the journal as any
        // entered line does: the line it replaces leaves them, the new one comes in.
        EcartCumuls change;
        // Runs even for a nil balance: the old line has to go although no new one follows.
        const QString refus = supprimeReport(m_compte, journal, change);
        // The first two characters of the message are cut before it is given to refuse, which the
        // other calls also feed with plain text.
        if (!refus.isEmpty()) return refuse(refus.mid(2), kTitreMaj);
        if (solde != 0) {
            // The next voucher number, taken inside the transaction that inserts it.
            dao::Database& db = core::base().DbDossier;
            // Read after the old vouchers were removed, so a freed highest number is taken again:
            // if 57 was the last voucher and has just been deleted, the new one is 57.
            const long piece
                = vb::CLng(core::ValNum(core::ValeurRequete(QStringLiteral("SELECT Max(Piece) FROM EcrEnt")))) + 1;
            dao::Recordset ent = db.OpenRecordset(QStringLiteral("EcrEnt"), dao::dbOpenTable);
            ent.AddNew();
            ent(QStringLiteral("Piece")) = vb::Variant(static_cast<int>(piece));
            ent(QStringLiteral("Journal")) = journal;
            ent(QStringLiteral("Date")) = date;
            ent(QStringLiteral("LibPiece")) = kLibelleReport;
            // The amount goes to one side and the other receives an explicit zero, so the header's
            // debit and credit are both filled.
            ent(QStringLiteral("Debit")) = sens == 1 ? montantLigne : vb::Currency();
            ent(QStringLiteral("Credit")) = sens == -1 ? montantLigne : vb::Currency();
            ent(QStringLiteral("DateCreation")) = maintenant;
            ent(QStringLiteral("DateDerModif")) = maintenant;
            ent.Update();
            ent.Close();
            dao::Recordset lig = db.OpenRecordset(QStringLiteral("Ecritures"), dao::dbOpenTable);
            lig.setIndex(QStringLiteral("PieceLigne"));
            lig.AddNew();
            lig(QStringLiteral("Piece")) = vb::Variant(static_cast<int>(piece));
            // The voucher has this single line, hence the fixed number.
            lig(QStringLiteral("Ligne")) = QStringLiteral("000");
            lig(QStringLiteral("Date")) = date;
            lig(QStringLiteral("Journal")) = journal;
            lig(QStringLiteral("Compte")) = m_compte;
            lig(QStringLiteral("Montant")) = montantLigne;
            lig(QStringLiteral("Sens")) = vb::Variant(sens);
            // The amount is already positive and its side is given by Sens, so the sign stays at
            // 1.
            lig(QStringLiteral("Signe")) = vb::Variant(static_cast<short>(1));
            // This label is what lets the next change of N-1 find the line and replace it.
            lig(QStringLiteral("LibManu")) = kLibelleReport;
            lig(QStringLiteral("DateCreation")) = maintenant;
            lig(QStringLiteral("DateDerModif")) = maintenant;
            lig.Update();
            lig.Close();
            // Added to what supprimeReport took off. If a debit line of 300 gives way to one of
            // 450, the totals move by 150; if the amounts are equal, the change is nil and the
            // totals are not written.
            change.ajoute(exerciceDe(date), sens, montantLigne);
        }
        // Both totals must move together or not at all: a failure on either returns before
        // valide().
        if (!change.nul()
            && (!AjouteCumulsJournal(journal, change) || !AjouteCumulsCompte(m_compte, change))) {
            m_erreur = QStringLiteral("Les écritures de report à nouveau n'ont pas pu être écrites.");
            return false;
        }
        if (!transaction.valide()) {
            m_erreur = QStringLiteral("Les écritures de report à nouveau n'ont pas pu être écrites.");
            return false;
        }
        // The object's totals follow what was stored, loaded and current alike, so that the
        // changes its caller made stay to be written.
        for (int i = 0; i < 2; ++i) {
            // Current and loaded amounts move by the same value. With 500 current, 400 loaded and
            // a change of 50 they become 550 and 450, and the 100 still pending is unchanged. Two
            // slots suffice, as a line falls in N or in N+1.
            m_debit[i] = somme(m_debit[i], vb::Currency::fromRaw(change.debit[i]));
            m_debitCharge[i] = somme(m_debitCharge[i], vb::Currency::fromRaw(change.debit[i]));
            m_credit[i] = somme(m_credit[i], vb::Currency::fromRaw(change.credit[i]));
            m_creditCharge[i] = somme(m_creditCharge[i], vb::Currency::fromRaw(change.credit[i]));
        }
        m_debit[2] = somme(m_debit[0], m_debit[1]);
        m_credit[2] = somme(m_credit[0], m_credit[1]);
        return true;
    } catch (const vb::Erreur& e) {
        piege(QStringLiteral("MajReport"), e);
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Deletion

bool ClsCompte::Supprime(const QString& id, bool depuisListe, QString* sMessage)
{
    (void)depuisListe; // the list deletes its line when this returns true
    const QString titre = QStringLiteral("Suppression du Compte ") + id;
    // Common exit for refusals: it hands m_erreur to the caller that asked for the text, and
    // returns false whatever its argument. A call to refuse passed as that argument runs first, so
    // its message is already set when it is copied.
    const auto reste = [&](bool) {
        if (sMessage) *sMessage = m_erreur;
        return false;
    };
    try {
        // Loading gives the options and amounts tested below; an account that cannot be loaded is
        // not deleted.
        if (!Init(id, ModeLecture)) return reste(false);
        const QString q = jetsql::sqlTexte(id);
        if (aDesLignes(id, false))
            return reste(
                refuse(QStringLiteral(
                           "Vous ne pouvez pas supprimer ce compte@car il est mouvementé sur l'exercice."),
                    titre));
        // Lines in the history rule out deletion. The account may still be barred from entry, and
        // this is offered unless both freezes are already set, when purging the history is the
        // remaining way.
        if (aDesLignes(id, true)) {
            if (m_options[SGelD] && m_options[SGelC])
                return reste(refuse(QStringLiteral("Ce compte est mouvementé sur votre historique,@et est "
                                                   "interdit à la saisie sur N et N+1.")
                        + QStringLiteral("@@Si vous souhaitez le supprimer définitivement,@vous devez "
                                         "effectuer une purge de votre historique."),
                    titre));
            m_erreur = QStringLiteral(
                           "Ce compte est mouvementé sur votre historique !@Vous ne pouvez pas le supprimer,")
                + QStringLiteral("@mais interdire son utilisation sur l'exercice.");
            if (boite(
                    QStringLiteral("?#") + m_erreur + QStringLiteral("@@Confirmer-vous cette interdiction ?"),
                    titre, kOuiNon)
                == 1) {
                // Opened only after the yes, so that the question does not hold it open.
                TransactionPoste transaction;
                if (transaction.debutee()) {
                    core::ExecuteSQL(
                        QStringLiteral("UPDATE PlanCP SET FlSGelD = True, FlSGelC = True, DateDerModif = ")
                        + jetsql::sqlDate(vb::Now()) + QStringLiteral(" WHERE Compte = ") + q);
                    transaction.valide();
                }
            }
            // False even when the freeze was written: the account still exists, and the caller
            // must not remove it from the list.
            return reste(false);
        }
        if (IsDansPieceAut(id))
            return reste(refuse(
                QStringLiteral(
                    "Ce compte est présent dans les pièces automatiques !@Vous ne pouvez pas le supprimer."),
                titre));
        if (IsDansEcrDiff(id))
            return reste(refuse(
                QStringLiteral(
                    "Ce compte est présent dans écritures différées !@Vous ne pouvez pas le supprimer."),
                titre));
        // What matters is the balance, not the amounts: a debit of 800 against a credit of 800
        // loses nothing and asks nothing. Slot 3 is N-1 and slot 4 is N-2.
        const bool n1 = m_debit[3] != m_credit[3];
        const bool n2 = m_debit[4] != m_credit[4];
        if (n1 || n2) {
            m_erreur = QStringLiteral("En supprimant ce compte vous perdrez les renseignements,");
            if (n1) m_erreur += QStringLiteral("@concernant les soldes de l'exercice N-1,");
            if (n2) m_erreur += QStringLiteral("@concernant les soldes de l'exercice N-2,");
            // Silent, the account stays: its balances of earlier years are not lost unasked.
            if (boite(QStringLiteral("?#") + m_erreur + QStringLiteral("@@Confirmez-vous la suppression ?"),
                    titre, kOuiNon)
                != 1)
                return reste(false);
        }
        // Opened once the checks and questions are over. It keeps the four deletions together, so
        // a failure midway does not leave details without their account.
        TransactionPoste transaction;
        if (!transaction.debutee()) return reste(false);
        for (const char* table : { "PlanCP", "PlanTiers", "PlanAna", "PlanRib" })
            core::ExecuteSQL(QStringLiteral("DELETE * FROM ") + QString::fromLatin1(table)
                + QStringLiteral(" WHERE ") + QString::fromLatin1(table) + QStringLiteral(".Compte = ") + q);
        if (!transaction.valide()) return reste(false);
        // The question about earlier balances may have left its text in m_erreur; after a
        // successful deletion it would pass for a failure.
        m_erreur.clear();
        return true;
    } catch (const vb::Erreur& e) {
        piege(QStringLiteral("Supprime"), e);
        // An error ends like any other refusal: the caller receives false and the text held in
        // m_erreur.
        return reste(false);
    }
}

} // namespace server
