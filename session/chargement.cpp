/*
 * Carries out the steps that bring a company up to date when it is loaded, and the questions put
 * to the user at that point. Some steps change the data directly (the ModeRapp field, the edition
 * codes), others look for a condition in the data and open a modal window when they find it. The
 * monthly reminder is split in two: MoisClotureDu works out the month from the date, the journals
 * and the entries, and RappelClotureMensuelle asks the question and stores a postponement in the
 * registry, which MoisClotureDu reads at the next call.
 */
#include "session/chargement.h"

#include "core/etat.h"
#include "core/fichiers.h"
#include "core/gereerreur.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/registre.h"
#include "core/valeurs.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/win/fichiers.h"
#include "session/acces.h"
#include "session/commandes.h"
#include "session/droits.h"
#include "session/editions.h"

#include <algorithm>

namespace session {

namespace {

    const QString kTitreRappel = QStringLiteral("Rappel de Clôture Mensuelle");

    // The company's key of the reminder: the maker's key, the range (upper case, "HAUTE" when
    // none) and the company code.
    QString cleRappel()
    {
        // The date of postponement is read and written under this same key, so changing its form
        // would lose the dates already stored.
        const core::Programme& p = core::programme();
        const QString gamme = p.TypeGamme.trimmed().isEmpty() ? QStringLiteral("HAUTE") : p.TypeGamme.toUpper();
        return QStringLiteral("SOFTWARE\\BRENNAC\\ORVELIA\\") + p.NomEditeur.toUpper() + QLatin1Char('\\') + gamme
            + QLatin1Char('\\') + core::dossier().CodeDossier;
    }

    int joursDuMois(int annee, int mois)
    {
        // Day 0 of the next month is the last day of this one: for February 2008, DateSerial(2008,
        // 3, 0) is 29 February, hence 29. For December, month 13 rolls into January in the same
        // way.
        return vb::Day(vb::Variant(vb::DateSerial(annee, mois + 1, 0)));
    }

    // Day `jour` of that month (months past 12 roll into the next year), lowered to its length.
    vb::DateVB jourDuMois(int annee, int mois, int jour)
    {
        // The first of the month settles the year before the length is taken: month 13 of 2008
        // becomes January 2009. Without the lowering, day 31 of February 2008 would spill into 2
        // March instead of giving the 29th.
        const vb::DateVB premier = vb::DateSerial(annee, mois, 1);
        return vb::DateSerial(vb::Year(premier), vb::Month(premier),
            std::min(jour, joursDuMois(vb::Year(premier), vb::Month(premier))));
    }

    long compteRequete(const QString& sql)
    {
        return static_cast<long>(core::ValNum(core::ValeurRequete(sql)));
    }

    // "mars 2008"
    QString moisAnnee(int annee, int mois)
    {
        return vb::Format(vb::Variant(vb::DateSerial(annee, mois, 1)), QStringLiteral("mmmm")) + u' ' + QString::number(annee);
    }

    void renomme(const QList<std::pair<const char*, const char*>>& paires)
    {
        // The edition base is opened once for the whole list of pairs and closed after the last
        // one.
        OuvreParamEdition();
        for (const auto& [ancien, nouveau] : paires)
            RenommeCodeEdition(QString::fromLatin1(ancien), QString::fromLatin1(nouveau));
        core::FermeBasesAux();
    }

} // namespace

bool MajModeRappJournaux(bool avertir)
{
    dao::Database& db = core::base().DbDossier;
    if (!core::ChampExiste(db, QStringLiteral("Journaux"), QStringLiteral("ModeRapp"))) {
        core::AjouteChamp(db, QStringLiteral("Journaux"), QStringLiteral("ModeRapp"), dao::dbText, 1,
            QStringLiteral("Mode rapprochement"), QStringLiteral("{MODERAPP}"));
        // The field is looked for again because the result of AjouteChamp is not tested; the
        // update below needs it to exist.
        if (!core::ChampExiste(db, QStringLiteral("Journaux"), QStringLiteral("ModeRapp"))) {
            if (avertir)
                core::MsgBoite(QStringLiteral("i#Une erreur est survenue lors de la mise à jour du logiciel.@@Veuillez fermer "
                                              "tous les logiciels et ouvrir uniquement le logiciel de comptabilité."),
                    QStringLiteral("Réorganisation"));
            return false;
        }
        // Journals of a type other than T get an empty mode. The treasury ones are left without a
        // value, which is what NbJournauxSansModeRapp counts next.
        core::ExecuteSQL(QStringLiteral("UPDATE Journaux SET ModeRapp = '' WHERE Type <> 'T'"));
    }
    if (NbJournauxSansModeRapp() > 0) {
        ChoixModeRappJournaux choix;
        core::ecran().OuvreFenetre(choix, core::OuvertureModale);
    }
    // True says that the field exists, even if the user left some journals without a mode.
    return true;
}

int NbJournauxSansModeRapp()
{
    return static_cast<int>(compteRequete(QStringLiteral("SELECT COUNT(CODE) AS NB FROM JOURNAUX WHERE ")
        + QStringLiteral(" Type = 'T' AND ") + QStringLiteral(" (ModeRapp = '' OR ModeRapp IS NULL)")));
}

void RenommeEditionsBilan()
{
    renomme({ { "BILAN", "ED_BILANDETAILECR" }, { "EDCONTTVA", "ED_CONTTVA" } });
}

void RenommeEditionsLegales()
{
    renomme({ { "GDLIVREGEN", "ED_GDLGENREF" }, { "EDBALGLO", "ED_BALGLOBALEDGI" }, { "EDJOCE", "ED_JOURNAUXCENTDGI" },
        { "EDJOU", "ED_JOURNAUXDGI" }, { "GDLIVRE", "ED_GDLDGI" } });
}

void ControlePiecesDesequilibrees()
{
    // Declared outside the try, so that vouchers reserved before an error are still released at
    // the end.
    QStringList reservees;
    try {
        const double n = core::ValDecimale(
            core::ValeurRequete(QStringLiteral("SELECT count(0) as NB FROM EcrEnt WHERE EcrEnt.Debit <> EcrEnt.Credit")));
        if (n == 0) return;
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT DISTINCT Ecrent.Piece FROM EcrEnt WHERE EcrEnt.Debit <> EcrEnt.Credit"), dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            const QString piece = vb::CStr(core::ValeurChamp(rs, QStringLiteral("Piece")));
            // An empty answer means that the voucher is now reserved for this workstation; only
            // those go to the repair window.
            if (VerifAccesPosteContexte(OptionSaisiePieces, piece).isEmpty()) reservees << piece;
            else LibereOptionContexte(OptionSaisiePieces, piece);
            rs.MoveNext();
        }
        rs.Close();
        if (!reservees.isEmpty()) {
            ReparationPieces reparation;
            reparation.pieces = reservees;
            core::ecran().OuvreFenetre(reparation, core::OuvertureModale);
        }
    } catch (const vb::Erreur& e) {
        core::GereErreur(QStringLiteral("Erreur VEB"), e.numero(), e.description());
    }
    // The check is over: the vouchers are free for entry again.
    for (const QString& piece : reservees)
        LibereOptionContexte(OptionSaisiePieces, piece);
}

// The closing month is found through its last day, again with day 0. With trigger day 18, 20 March
// 2008 gives 29 February and 10 March gives 31 January; 10 January 2008 goes back over the new
// year to 30 November 2007. A trigger day of 0 or less gives no month at all.
ClotureDue MoisClotureDu(int jourCloture)
{
    if (jourCloture <= 0) return {};
    const vb::DateVB aujourdhui = vb::Date();
    const int annee = vb::Year(aujourdhui);
    const int mois = vb::Month(aujourdhui);
    const int jour = vb::Day(aujourdhui);
    // A trigger day of 31 falls on the 30th in April, so that no month is without one.
    const int declenchement = std::min(jourCloture, joursDuMois(annee, mois));
    // Put off on a day: nothing before the first trigger day after that day.
    const vb::Variant remis = core::DateSiecle(
        core::LitRegistre(core::HKEY_LOCAL_MACHINE, cleRappel(), QStringLiteral("DateMessageCloture")));
    if (!core::EstVide(remis)) {
        const int anneeRemise = vb::Year(remis);
        const int moisRemis = vb::Month(remis);
        // With trigger day 18, a reminder put off on 20 March stays silent until 18 April, as the
        // March trigger has passed; put off on 10 March, it comes back on 18 March.
        const bool apresDeclenchement
            = vb::Day(remis) >= std::min(jourCloture, joursDuMois(anneeRemise, moisRemis));
        if (aujourdhui < jourDuMois(anneeRemise, moisRemis + (apresDeclenchement ? 1 : 0), jourCloture))
            return {};
    }
    if (compteRequete(QStringLiteral("SELECT count(Code) as NB From Journaux")) == 0) return {};
    // From the trigger day on, the previous month is due; before it, the one before.
    vb::DateVB fin = vb::DateSerial(annee, mois - (jour >= declenchement ? 0 : 1), 0);
    const core::DossierOuvert& d = core::dossier();
    const long jamais = compteRequete(
        QStringLiteral("SELECT count(Code) as NB From Journaux Where Journaux.DernMoisClot is null"));
    // Journals never closed count only from the trigger day of the month after the start: 1
    // January 2008 with day 18 lets them count from 18 February. Without a start date they count
    // at once.
    const bool deuxiemeMoisAtteint = core::EstVide(d.DateDebutN)
        || aujourdhui >= jourDuMois(vb::Year(d.DateDebutN), vb::Month(d.DateDebutN) + 1, declenchement);
    // In SQL a comparison with Null is not true, so journals never closed are left out here and
    // weighed by the count above.
    const long enRetard = compteRequete(
        QStringLiteral("SELECT count(DernMoisClot) as NB From Journaux Where Journaux.DernMoisClot < ")
        + jetsql::sqlDate(fin));
    if (!(jamais > 0 && deuxiemeMoisAtteint) && enRetard == 0) return {};
    // The cap comes after the journals were compared with the uncapped date, so it acts on the
    // entry count and on the month returned.
    if (!core::EstVide(d.DateFinExercices) && fin > vb::CDate(d.DateFinExercices)) fin = vb::CDate(d.DateFinExercices);
    if (compteRequete(QStringLiteral("SELECT Count(numero) as nb FROM Ecritures WHERE Ecritures.Date<= ")
            + jetsql::sqlDate(fin))
        == 0)
        return {};
    return { vb::Year(fin), vb::Month(fin) };
}

void RappelClotureMensuelle()
{
    try {
        const QString section = QStringLiteral("DECLENCHEMENT");
        QString jour = core::LitIniAux(section, QStringLiteral("CLOTURE")).trimmed();
        // A missing day is written back as 18, so that the setting is there to be changed.
        if (jour.isEmpty()) {
            jour = QStringLiteral("18");
            core::EcritIniAux(section, QStringLiteral("CLOTURE"), jour);
        }
        const int declenchement = static_cast<int>(core::ValNum(jour));
        const ClotureDue due = MoisClotureDu(declenchement);
        if (due.mois == 0) return;
        const QString mois = moisAnnee(due.annee, due.mois);
        // Answers follow the order of the buttons: 1 opens the closing, 2 stores nothing, so the
        // question returns while the month is still due, and 3 stores today's date.
        const int reponse = core::MsgBoite(QStringLiteral("?#La clôture mensuelle pour le mois de ") + mois
                + QStringLiteral(" n'a pas été réalisée.@@")
                + QStringLiteral("La Direction Générale des Impôts préconise de réaliser les clôtures mensuelles avant ")
                + QStringLiteral(" tout traitement déclaratif. Si vous réalisez des déclarations de T.V.A. mensuelles,")
                + QStringLiteral(" vous devez donc impérativement clôturer les mois précédents le mois de ") + mois
                + QStringLiteral(".") + QStringLiteral("@@Voulez-vous effectuer la clôture maintenant ?"),
            kTitreRappel, QStringLiteral("&Oui;-+&Non;Ne plus me &rappeler"));
        if (reponse == 1) {
            if (!OptionAutorisee(OptionClotureMensuelle)) {
                core::MsgBoite(QStringLiteral("!#La procédure de cloture Mensuelle ne peut être effectuée.@Vous n'avez pas "
                                              "le droit d'accéder@à l'option clôture mensuelle."),
                    kTitreRappel);
                return;
            }
            // The wizard closes up to that month; the loading waits until it is closed.
            ClotureMensuelle cloture;
            cloture.mois = vb::Format(vb::Variant(vb::DateSerial(due.annee, due.mois, 1)), QStringLiteral("mm/yy"));
            if (!core::ecran().OuvreFenetre(cloture, core::OuvertureModale)) core::MsgBoite(MessageNonDisponible, kTitreRappel);
        } else if (reponse == 3) {
            // MoisClotureDu starts from this date to find the day on which the reminder may come
            // back.
            core::EcritRegistre(core::HKEY_LOCAL_MACHINE, cleRappel(), QStringLiteral("DateMessageCloture"),
                vb::Format(vb::Variant(vb::Date()), QStringLiteral("DD/MM/YYYY")), true);
        }
    } catch (const vb::Erreur& e) {
        core::GereErreur(QStringLiteral("Erreur DMC"), e.numero(), e.description());
    }
}

QString FichierARecuperer()
{
    const QString dossier = core::dossier().RepDossier;
    // The first pattern with a match wins, and the company folder comes before the waiting folder.
    // Dir gives a bare name, so the folder is put back in front; RepDossier must already end with
    // a backslash, as the pattern is joined to it directly.
    for (const char* motif : { "ASIW????.DAT", "PLANCW*.DAT", "BR_?*.DAT", "ECR*?.DAT", "*.ECX" }) {
        const QString trouve = win::Dir(dossier + QString::fromLatin1(motif));
        if (!trouve.isEmpty()) return dossier + trouve;
    }
    const QString attente = dossier + QStringLiteral("Transfert\\ATraiter\\");
    if (!core::DossierExiste(attente)) return {};
    for (const char* motif : { "ECR*?.DAT", "*.ecx" }) {
        const QString trouve = win::Dir(attente + QString::fromLatin1(motif));
        if (!trouve.isEmpty()) return attente + trouve;
    }
    return {};
}

void ProposeRecuperation()
{
    // The question is put only when a yes could be acted on: the option available, no conflicting
    // task, and a file present.
    if (!OptionDisponible(OptionRecuperation)) return;
    if (!TacheEnConflit({ QString::number(OptionRecuperation) }).isEmpty()) return;
    if (FichierARecuperer().isEmpty()) return;
    const int reponse = core::MsgBoite(QStringLiteral("?#Des fichiers d'exports d'autres logiciels sont présents.@Souhaitez-vous "
                                                      "les intégrer maintenant à votre comptabilité ?"),
        QStringLiteral("Récupération ASCII"), QStringLiteral("&Oui;+-&Non"));
    if (reponse != 1) return;
    RecuperationEcritures recuperation;
    if (!core::ecran().OuvreFenetre(recuperation, core::OuvertureModale))
        core::MsgBoite(MessageNonDisponible, QStringLiteral("Récupération ASCII"));
}

} // namespace session
