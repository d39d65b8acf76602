/*
 * Decides whether the open fiscal year N may be closed, through two sequences built on the same
 * small tests. VerifAvantCloture stops at the first check that does not pass and returns a code
 * that tells its caller what to do before calling again. VerifClotureAssistant instead acts on the
 * answers at once, through ActionsAssistant, then tests the state again. The year's dates come
 * from core::dossier(); journals, balances, RegulGestion and the backup date are read again at
 * each call, so a test made after an action sees its effect.
 */
#include "closing/verifications.h"

#include "closing/requetes.h"
#include "company/sauvegarde.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/operations.h"
#include "server/clsjournal.h"

#include <cmath>

namespace closing {

namespace {

    const QString kProgression = QStringLiteral("Clôture de l'exercice");
    const QString kVerification = QStringLiteral("Vérification avant clôture");
    const QString kTitreReport = QStringLiteral("Report à nouveau");

    // A VB date is a number of days with the time as its fraction, so floor keeps the day alone:
    // 45657.75 (31/12/2024 18:00) gives 45657.
    double jourDe(const vb::Variant& v)
    {
        return std::floor(vb::CDate(v).serie);
    }

    // Used for the bounds of the date queries: a lower bound with a time in it would leave out the
    // vouchers dated that same day at midnight. Empty stays Empty, as converting it would give a
    // real day.
    vb::Variant dateSeule(const vb::Variant& v)
    {
        return core::EstVide(v) ? vb::Variant() : vb::Variant(vb::DateVB(jourDe(v)));
    }

    // Months counted from year 0, to compare two dates by year then month.
    int mois(const vb::Variant& v)
    {
        // December 2023 gives 2023 * 12 + 12 = 24288 and January 2024 gives 24289, so following
        // months differ by 1 across a change of year too.
        return vb::Year(v) * 12 + vb::Month(v);
    }

    // The date up to which the result was last computed. It is not kept between calls:
    // VerifClotureAssistant tests it again just after actions.CalculeResultat().
    vb::Variant regulGestion()
    {
        return core::DateSiecle(core::ValeurRequete(QStringLiteral("SELECT RegulGestion FROM DefSte")));
    }

    QString heureSauvegarde(const vb::Variant& d)
    {
        // In VB formats "nn" is the minutes, whatever stands before it; "mm" is normally the
        // month.
        return vb::Format(d, QStringLiteral("DD/MM/YY hh:nn"));
    }

    // Journals in code order: code, name, last closed month.
    struct Journal
    {
        QString code, nom;
        vb::Variant cloture;
    };
    // The rows are copied and the recordset closed before returning, so callers can ask questions
    // or start a computation inside their loop with no recordset left open on Journaux. An Empty
    // `cloture` is kept as it is: JournalCloture reads it as not closed.
    QList<Journal> journaux()
    {
        QList<Journal> l;
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT Code, Nom, DernMoisClot FROM Journaux ORDER BY Code"), dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            // Nom is tested before the conversion, so a journal without a name gets "".
            l << Journal { vb::CStr(rs(QStringLiteral("Code")).Value()),
                core::EstVide(rs(QStringLiteral("Nom")).Value()) ? QString() : vb::CStr(rs(QStringLiteral("Nom")).Value()),
                core::DateSiecle(rs(QStringLiteral("DernMoisClot")).Value()) };
            rs.MoveNext();
        }
        rs.Close();
        return l;
    }

    // The answer is the number of the button, counted from 1. Callers compare it with 1, so the
    // button that accepts must stay first in the list.
    const QString kCalculer = QStringLiteral("&Calculer;+-&Abandonner");

    // The first account of classes 6 and 7 with a balance over N, as "account name"; "" when they
    // are all balanced. `interrompu` when the progress was stopped.
    QString compteNonSolde(SuiviReport& s, bool& interrompu)
    {
        // Callers must look at `interrompu` as well as the returned text: a stopped scan also
        // returns "", which alone would read as "all balanced". The progress started below is not
        // ended here; that is left to the callers.
        interrompu = false;
        // Compte is compared as text, so accounts with letters, such as 601ABC, are in the range
        // too.
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT Compte, Nom, DebitN, CreditN FROM PlanCP WHERE PlanCP.Compte Between '600000000' AND '79ZZZZZZZ' "
                           "ORDER BY Compte"),
            dao::dbOpenSnapshot);
        long total = 0;
        if (!rs.Eof()) {
            // A DAO snapshot counts only the records already visited, so MoveLast is needed for a
            // true total. It fails on an empty recordset, hence the Eof test around it.
            rs.MoveLast();
            total = rs.RecordCount();
            rs.MoveFirst();
        }
        s.SetProgress(kProgression, total, 0, kVerification, QStringLiteral("Calcul du bénéfice"));
        long compteur = 0;
        QString trouve;
        while (!rs.Eof()) {
            // Debit and credit are doubles, whose difference can keep a tiny remainder: 0.1 + 0.2
            // against 0.3 leaves about 5.6E-17. Rounded to the decimals of the company it is 0;
            // without the rounding, the test below would report a balanced account.
            const double solde = core::Arrondi(core::ValNum(rs(QStringLiteral("DebitN")).Value())
                    - core::ValNum(rs(QStringLiteral("CreditN")).Value()),
                core::dossier().NbDecimalesDossier);
            if (solde != 0) {
                const vb::Variant nom = rs(QStringLiteral("Nom")).Value();
                trouve = vb::CStr(rs(QStringLiteral("Compte")).Value()) + QLatin1Char(' ') + (core::EstVide(nom) ? QString() : vb::CStr(nom));
                break;
            }
            if (!s.DoProgress(++compteur, kVerification, QStringLiteral("Calcul du bénéfice"))) {
                interrompu = true;
                break;
            }
            rs.MoveNext();
        }
        rs.Close();
        return trouve;
    }

    QString questionCompte(const QString& compte)
    {
        return QStringLiteral("?#Attention ! Le compte ") + compte + QStringLiteral("@n'a pas été soldé. Le calcul du résultat de l'exercice doit ")
            + QStringLiteral("@être réalisé, afin de poursuivre la clôture de l'exercice.") + QStringLiteral("@Votre choix : ");
    }

    QString questionJournal(const QString& code)
    {
        return QStringLiteral("?#Le journal ") + code + QStringLiteral(" n'est pas clôturé jusqu'au ")
            + vb::Format(core::dossier().DateFinN, QStringLiteral("dd/mm/yy")) + QStringLiteral(".")
            + QStringLiteral("@Le calcul du bénéfice n'est pas réalisé.") + QStringLiteral("@Souhaitez-vous procéder au calcul du bénéfice ?");
    }

    QString texteAucuneSauvegarde()
    {
        return QStringLiteral("!#Aucune sauvegarde n'a été réalisée !") + QStringLiteral("@La procédure de clôture ne peut se poursuivre.")
            + QStringLiteral("@vous devez obligatoirement réaliser une sauvegarde") + QStringLiteral("@et l'archiver.");
    }

    QString texteSauvegardeAnterieure(const vb::Variant& sauvegarde)
    {
        return QStringLiteral("!#La dernière sauvegarde a été réalisée le ") + heureSauvegarde(sauvegarde)
            + QStringLiteral("@Cette sauvegarde est antérieure aux opérations de calcul du résultat.")
            + QStringLiteral("@Vous devez obligatoirement réaliser une nouvelle sauvegarde que") + QStringLiteral("@vous devrez archiver.");
    }

    // Whether the last backup is older than the result computation of the current year.
    bool sauvegardeAvantResultat(const vb::Variant& sauvegarde)
    {
        // `sauvegarde` must not be Empty: callers test that first. With N starting on 01/01/2024
        // and RegulGestion at 31/12/2024, a backup of 30/12/2024 18:00 gives true and one of
        // 02/01/2025 gives false. A RegulGestion of 31/12/2023 belongs to the year before, so the
        // answer is false whatever the backup.
        const vb::Variant regul = regulGestion();
        const bool regulCompte = !core::EstVide(regul) && jourDe(regul) >= jourDe(core::dossier().DateDebutN);
        return regulCompte && vb::CDate(sauvegarde).serie < jourDe(regul);
    }

    // Returns the number of the button as it is. With the default buttons 1 means back up, but
    // VerifAvantCloture also passes a list where "&Sauvegarder" is the second one.
    int sauvegardeDemandee(const QString& texte, const QString& boutons = QStringLiteral("&Sauvegarder;+-&Abandonner"))
    {
        return core::MsgBoite(texte, kTitreReport, boutons);
    }

} // namespace

vb::Variant DateDerniereSauvegarde()
{
    try {
        const QString texte = company::LitDateSauvegarde().trimmed();
        // The stored date is a text: a blank or one that is not a date counts as no backup.
        if (texte.isEmpty() || !vb::IsDate(vb::Variant(texte))) return {};
        const vb::Variant d(vb::CDate(vb::Variant(texte)));
        // Serial 0 is the zero date of VB (30/12/1899), which a text holding only "00:00" would
        // give; it counts as no backup too.
        return vb::CDate(d).serie == 0 ? vb::Variant() : d;
    } catch (const vb::Erreur&) {
        // A VB error while reading or converting ends here as "no backup", so the callers ask for
        // one and the checks do not break off.
        return {};
    }
}

bool ValideJournalOD(const QString& journal)
{
    // The type can be tested only once Init has found the journal, hence two steps and two
    // messages. The user has been told when this returns false, so the caller needs no message of
    // its own.
    server::ClsJournal j;
    if (!j.Init(journal, server::ModeLecture)) {
        core::MsgBoite(QStringLiteral("!#Le journal ") + journal + QStringLiteral(" n'existe pas.@Veuillez re-saisir un journal d'OD."),
            QStringLiteral("Validation"));
        return false;
    }
    if (j.vType() != QLatin1String("D")) {
        core::MsgBoite(QStringLiteral("!#Le journal ") + journal + QStringLiteral(" n'est pas un journal d'OD.@Veuillez re-saisir un journal d'OD."),
            QStringLiteral("Validation"));
        return false;
    }
    return true;
}

bool JournalCloture(const vb::Variant& dernMoisClot)
{
    // Only the month counts, not the day. With N ending on 31/12/2024 (month 24300), a journal
    // closed at 01/12/2024 passes, as does one closed at 31/01/2025 (24301), while 30/11/2024
    // (24299) fails. A journal with no closing date is not closed.
    const vb::Variant d = core::DateSiecle(dernMoisClot);
    return !core::EstVide(d) && mois(d) >= mois(core::dossier().DateFinN);
}

bool JournauxClotures()
{
    // With no journal at all the loop finds nothing open and the answer is true.
    for (const Journal& j : journaux())
        if (!JournalCloture(j.cloture)) return false;
    return true;
}

QString DetailJournauxClotures()
{
    QString liste;
    // The same test as JournauxClotures, so this text and the assistant's mark agree. Each open
    // journal takes one line, its code and name separated by a tab.
    for (const Journal& j : journaux())
        if (!JournalCloture(j.cloture)) liste += j.code + QLatin1Char('\t') + j.nom + QStringLiteral("\r\n");
    if (liste.isEmpty())
        return QStringLiteral("Tous les journaux sont clôturés au ") + vb::Format(core::dossier().DateFinN, QStringLiteral("DD/MM/YYYY"));
    return QStringLiteral("Les journaux non clôturés sont : \r\n") + liste;
}

bool ResultatCalcule(const vb::Variant& debutNouveau)
{
    const vb::Variant r = regulGestion();
    const vb::Variant debut = core::DateSiecle(debutNouveau);
    // An unknown date on either side means "not computed", and jourDe below is never given an
    // Empty value.
    if (core::EstVide(r) || core::EstVide(debut)) return false;
    // For a new year starting on 01/01/2025 (serial 45658) the date must be exactly 45657,
    // 31/12/2024. The start is first brought to the 1st of its month, so 15/01/2025 gives the same
    // answer. A result computed for another year does not pass, whether earlier or later.
    return jourDe(r) == vb::DateSerial(vb::Year(debut), vb::Month(debut), 1).serie - 1;
}

QString DetailResultat()
{
    const vb::Variant r = regulGestion();
    // The date is shown whatever its year: after a computation for the year before N only, this
    // text gives that date while ResultatCalcule returns false.
    if (core::EstVide(r)) return QStringLiteral("Le résultat n'a jamais été calculé.");
    return QStringLiteral("Le résultat a été calculé au ") + vb::Format(r, QStringLiteral("DD/MM/YYYY"));
}

bool SauvegardeAJour()
{
    const vb::Variant r = regulGestion();
    const vb::Variant s = DateDerniereSauvegarde();
    if (core::EstVide(r) || core::EstVide(s)) return false;
    // A backup taken on the very day of RegulGestion is accepted, at whatever hour.
    if (vb::CDate(s).serie < jourDe(r)) return false;
    // Every line of Ecritures counts, not only those of N. Unlike the test above, this one keeps
    // the time: a line changed at 14:05 makes a backup of 14:00 the same day out of date. MAX over
    // an empty table gives Null, and then nothing has changed since the backup.
    const vb::Variant modif = core::ValeurRequete(QStringLiteral("SELECT MAX(DateDerModif) AS MaxDate FROM Ecritures"));
    return core::EstVide(modif) || vb::CDate(modif).serie <= vb::CDate(s).serie;
}

QString DetailSauvegarde()
{
    const vb::Variant s = DateDerniereSauvegarde();
    if (core::EstVide(s)) return QStringLiteral("La société n'a jamais été sauvegardée !");
    return QStringLiteral("La dernière sauvegarde a été effectué le ") + vb::Format(s, QStringLiteral("DD/MM/YYYY"))
        + QStringLiteral(" à ") + vb::Format(s, QStringLiteral("hh:nn"));
}

QStringList JournauxNonEdites()
{
    const core::DossierOuvert& d = core::dossier();
    // Both bounds are included, and GROUP BY gives a journal once however many unprinted vouchers
    // it has. The dates go in as typed parameters, so their order of day and month in the SQL text
    // is not an issue.
    Requete q(QStringLiteral("SELECT EcrEnt.Journal FROM EcrEnt WHERE EcrEnt.Edit = 0 AND EcrEnt.[Date] >= pDebut "
                             "AND EcrEnt.[Date] <= pFin GROUP BY EcrEnt.Journal ORDER BY EcrEnt.Journal"),
        { { QStringLiteral("pDebut"), QStringLiteral("DateTime") }, { QStringLiteral("pFin"), QStringLiteral("DateTime") } });
    q.valeur(QStringLiteral("pDebut"), dateSeule(d.DateDebutN)).valeur(QStringLiteral("pFin"), dateSeule(d.DateFinN));
    dao::Recordset rs = q.ouvre();
    QStringList l;
    while (!rs.Eof()) {
        l << vb::CStr(rs(QStringLiteral("Journal")).Value());
        rs.MoveNext();
    }
    rs.Close();
    return l;
}

QString QuestionEditions(const QStringList& journaux)
{
    if (journaux.isEmpty()) return {};
    QString liste;
    for (const QString& j : journaux)
        liste += QStringLiteral("\r\n - ") + j;
    const QString debut = journaux.size() == 1
        ? QStringLiteral("?#Le journal ") + liste + QStringLiteral("\r\n n'a pas été entièrement édité.")
        : QStringLiteral("?#Les journaux ") + liste + QStringLiteral("\r\n n'ont pas été entièrement édités.");
    return debut + QStringLiteral("@Il s'agit d'une obligation légale.")
        + QStringLiteral("@De plus, selon les préférences renseignées dans votre dossier,")
        + QStringLiteral("@ces écritures seront soit conservées en tant qu'historique,")
        + QStringLiteral("@soit supprimées. Souhaitez-vous clôturer ?");
}

bool VerificationEditionsLegales(SuiviReport* suivi)
{
    const QStringList l = JournauxNonEdites();
    // `suivi` may be null here, hence the test before each use.
    if (suivi) suivi->SetProgress(kProgression, l.size(), 0, kVerification, QStringLiteral("Edition des écritures"));
    bool suite = true;
    // Unprinted vouchers do not forbid the closing: the user may go on with the first button. With
    // nothing left to print no question is asked.
    if (!l.isEmpty()) suite = core::MsgBoite(QuestionEditions(l), kTitreReport, QStringLiteral("&Oui;-+&Non")) == 1;
    // Reached on both answers. In VerifAvantCloture this also ends the progress that
    // compteNonSolde started.
    if (suivi) suivi->FinProgress();
    return suite;
}

QString JournalSimulationReport()
{
    const core::DossierOuvert& d = core::dossier();
    // Without the dates of N+1 there is no period to search, so no simulation is reported.
    if (core::EstVide(d.DateDebutN1) || core::EstVide(d.DateFinN1)) return {};
    // The simulation's header carries FlReport True and Etat 0.
    Requete q(QStringLiteral("SELECT EcrEnt.Journal FROM EcrEnt WHERE EcrEnt.Etat = 0 AND Nz(EcrEnt.FlReport, 0) <> 0 "
                             "AND EcrEnt.[Date] Between pDebut AND pFin ORDER BY EcrEnt.[Date], EcrEnt.Piece"),
        { { QStringLiteral("pDebut"), QStringLiteral("DateTime") }, { QStringLiteral("pFin"), QStringLiteral("DateTime") } });
    q.valeur(QStringLiteral("pDebut"), dateSeule(d.DateDebutN1)).valeur(QStringLiteral("pFin"), dateSeule(d.DateFinN1));
    dao::Recordset rs = q.ouvre();
    // Only the journal of the earliest simulated voucher is returned. If two journals hold
    // simulations, the second one shows up at the next call, once the first is purged.
    const QString j = rs.Eof() ? QString() : vb::CStr(rs(QStringLiteral("Journal")).Value());
    rs.Close();
    return j;
}

bool VerifClotureAssistant(const vb::Variant& debutNouveau, ActionsAssistant& actions, SuiviReport* suivi)
{
    // A plain SuiviReport stands in for a missing one, so the code below and compteNonSolde need
    // no null test.
    SuiviReport sansSuivi;
    SuiviReport& s = suivi ? *suivi : sansSuivi;
    // Every way out goes through this: it ends the progress, refreshes the marks and works out the
    // answer from the stored state, not from the buttons pressed. A user who refuses a step can
    // still get true if the three tests pass, and one who accepts gets false if the step did not
    // succeed.
    const auto fin = [&] {
        s.FinProgress();
        actions.MajControles();
        return JournauxClotures() && ResultatCalcule(debutNouveau) && SauvegardeAJour();
    };

    // The result: an account of classes 6 or 7 left with a balance, or a result never computed for
    // this year (nothing to balance still needs its computation, which dates it).
    actions.MajControles();
    bool interrompu = false;
    const QString compte = compteNonSolde(s, interrompu);
    if (interrompu) return fin();
    if (!compte.isEmpty() || !ResultatCalcule(debutNouveau)) {
        const QString question = !compte.isEmpty()
            ? questionCompte(compte)
            : QStringLiteral("?#Le calcul du résultat de l'exercice doit ")
                + QStringLiteral("@être réalisé, afin de poursuivre la clôture de l'exercice.") + QStringLiteral("@Votre choix : ");
        if (core::MsgBoite(question, QStringLiteral("Reports à nouveau"), kCalculer) != 1) return fin();
        actions.CalculeResultat();
    }
    actions.MajControles();
    // CalculeResultat returns nothing, so its outcome is read back from RegulGestion. If the date
    // is still not the expected one, the later questions are not asked.
    if (!ResultatCalcule(debutNouveau)) return fin();

    // The monthly closing.
    for (const Journal& j : journaux()) {
        if (JournalCloture(j.cloture)) continue;
        if (core::MsgBoite(questionJournal(j.code), QStringLiteral("Report à nouveaux"), QStringLiteral("&Oui;+-&Non")) != 1) return fin();
        actions.CalculeResultat();
        // One question at most: the first open journal stands for the others, and the test below
        // then looks at all of them again.
        break;
    }
    actions.MajControles();
    if (!JournauxClotures()) return fin();

    // The backup.
    const vb::Variant sauvegarde = DateDerniereSauvegarde();
    // The Empty test must come first, as sauvegardeAvantResultat converts the date. Refusing the
    // backup in either branch is not an early exit: SauvegardeAJour, called by `fin`, decides.
    if (core::EstVide(sauvegarde) || sauvegardeAvantResultat(sauvegarde)) {
        const QString texte = core::EstVide(sauvegarde) ? texteAucuneSauvegarde() : texteSauvegardeAnterieure(sauvegarde);
        if (sauvegardeDemandee(texte) == 1) actions.Sauvegarde();
    } else if (sauvegardeDemandee(QStringLiteral("?#La dernière sauvegarde a été réalisée le ") + heureSauvegarde(sauvegarde)
                   + QStringLiteral("@@Nous vous conseillons de procéder à une nouvelle sauvegarde en cliquant sur 'Sauvegarder'.")
                   + QStringLiteral("@@Si vous êtes certain de ne pas avoir fait de modifications depuis la dernière sauvegarde, ")
                   + QStringLiteral("vous pouvez passer à l'étape suivante sans sauvegarder en cliquant sur le bouton 'Continuer'."),
                   QStringLiteral("&Sauvegarder;+-&Continuer"))
        == 1) {
        actions.Sauvegarde();
    }
    return fin();
}

QString ControleFinExercice(const vb::Variant& debut, const QString& fin)
{
    const vb::Variant d = core::DateSiecle(debut);
    // The user types only month and year: "12/25" becomes "01/12/25", a full date, which FinDeMois
    // later moves to 31/12/2025.
    const vb::Variant f = core::DateSiecle(QString(QStringLiteral("01/") + fin.trimmed()));
    const vb::Variant finN = core::dossier().DateFinN;
    // The limit is counted from the end of N, which gives 24 months when the new year starts the
    // day after. FinDeMois matters for February: N ending on 28/02/2022 gives 28/02/2024, but the
    // month ends on the 29th, and an end typed as "02/24" would be refused without it.
    const vb::Variant plusTard = core::FinDeMois(vb::Variant(vb::DateAdd(QStringLiteral("m"), 24, finN)));
    if (core::EstVide(f) || core::EstVide(d)) return QStringLiteral("!#Vous devez saisir une date supérieure ou égale")
        + QStringLiteral("@à la date de début de votre nouvel exercice : ") + vb::Format(d, QStringLiteral("mm/yy"));
    // The last day of the month is compared, so a new year may end in the month it starts: "01/25"
    // gives 31/01/2025, which is not before 01/01/2025.
    const double finMois = jourDe(core::FinDeMois(f));
    if (finMois < jourDe(d))
        return QStringLiteral("!#Vous devez saisir une date supérieure ou égale") + QStringLiteral("@à la date de début de votre nouvel exercice : ")
            + vb::Format(d, QStringLiteral("mm/yy"));
    if (finMois > jourDe(plusTard))
        return QStringLiteral("!#La durée de votre nouvel exercice comptable") + QStringLiteral("@ne peut excéder 24 mois.")
            + QStringLiteral("@Vous devez saisir une date de fin d'exercice") + QStringLiteral("@comprise entre le ")
            + vb::Format(d, QStringLiteral("mm/yy")) + QStringLiteral(" et le ") + vb::Format(plusTard, QStringLiteral("mm/yy"))
            + QStringLiteral(".");
    return {};
}

Verification VerifAvantCloture(
    const QString& journal, bool simulation, const vb::Variant& debut, const vb::Variant& fin, SuiviReport* suivi)
{
    SuiviReport sansSuivi;
    SuiviReport& s = suivi ? *suivi : sansSuivi;
    Verification v;
    // Both dates are set before the first check, so they are filled in whatever the result.
    // `resultat` starts at VerifOk and each check that does not pass replaces it.
    v.debut = core::DateSiecle(debut);
    v.fin = core::FinDeMois(core::DateSiecle(fin));
    v.resultat = VerifOk;

    // 1. The carry-forward journal.
    if (!ValideJournalOD(journal)) {
        v.resultat = VerifSaisie;
        return v;
    }

    // 2. Classes 6 and 7 balanced: the result of N computed.
    {
        bool interrompu = false;
        const QString compte = compteNonSolde(s, interrompu);
        if (interrompu || !compte.isEmpty()) {
            // A stopped scan means abandon and asks nothing, since no account is known to name in
            // the question.
            v.resultat = !interrompu && core::MsgBoite(questionCompte(compte), QStringLiteral("Reports à nouveau"), kCalculer) == 1
                ? VerifResultat
                : VerifAbandon;
            s.FinProgress();
            return v;
        }
    }
    // A simulation needs only the first two checks; it leaves here with the VerifOk set at the
    // start.
    if (simulation) {
        s.FinProgress();
        return v;
    }

    // 3. Every journal closed through the end of N.
    for (const Journal& j : journaux()) {
        // The first open journal ends the function, so the user is asked about one journal only at
        // each call.
        if (JournalCloture(j.cloture)) continue;
        v.resultat = core::MsgBoite(questionJournal(j.code), QStringLiteral("Report à nouveaux"), QStringLiteral("&Oui;+-&Non")) == 1
            ? VerifResultat
            : VerifAbandon;
        s.FinProgress();
        return v;
    }

    // 4. Every voucher of N printed.
    if (!VerificationEditionsLegales(&s)) {
        v.resultat = VerifAbandon;
        return v;
    }

    // 5. No simulated carry-forward left in N+1.
    const QString simule = JournalSimulationReport();
    if (!simule.isEmpty()) {
        if (core::MsgBoite(QStringLiteral("?#Le journal ") + simule + QStringLiteral(" contient des ")
                    + QStringLiteral("écritures de report, simulées@ sur l'exercice N+1.")
                    + QStringLiteral("Si vous voulez clôturer l'exercice, il faut les purger.@")
                    + QStringLiteral("@Souhaitez-vous les purger et continuer la clôture ?"),
                kTitreReport, QStringLiteral("&Oui;-+&Non"))
            == 1) {
            // Nothing is purged here: the caller gets the name of the journal, does the purge and
            // calls again, and the checks then start over from the first.
            v.journalAPurger = simule;
            v.resultat = VerifSimulation;
        } else {
            v.resultat = VerifAbandon;
        }
        return v;
    }

    // 6. A backup, after the result computation.
    const vb::Variant sauvegarde = DateDerniereSauvegarde();
    // Same order as in the assistant: the date must be known to exist before it is compared with
    // RegulGestion.
    if (core::EstVide(sauvegarde)) {
        v.resultat = sauvegardeDemandee(texteAucuneSauvegarde()) == 1 ? VerifSauvegarde : VerifAbandon;
    } else if (sauvegardeAvantResultat(sauvegarde)) {
        v.resultat = sauvegardeDemandee(texteSauvegardeAnterieure(sauvegarde)) == 1 ? VerifSauvegarde : VerifAbandon;
    } else {
        // Even a recent backup has to be confirmed. Outside a simulation, this first button is the
        // only way to VerifOk; any answer other than the first two abandons the closing.
        switch (sauvegardeDemandee(QStringLiteral("?#La dernière sauvegarde a été réalisée le ") + heureSauvegarde(sauvegarde)
                + QStringLiteral("@Si aucun mouvement n'a été enregistré depuis cette date,")
                + QStringLiteral("@archivez cette sauvegarde et confirmez la procédure de clôture.")
                + QStringLiteral("@Sinon abandonnez la procédure de clôture."),
            QStringLiteral("&Confirmer;&Sauvegarder;+-&Abandonner"))) {
        case 1: v.resultat = VerifOk; break;
        case 2: v.resultat = VerifSauvegarde; break;
        default: v.resultat = VerifAbandon; break;
        }
    }
    return v;
}

} // namespace closing
