/*
 * Takes the current company from a code to an open state and back, with
 * core::dossier().EtatDossier carrying the outcome from step to step. OuvreDerniereSociete finds
 * the code and reserves the workstation's access, OuvreSte opens the databases and calendar,
 * Connexion settles the user, and the transaction probe starts last; FermeDossier closes what was
 * opened. The login fills session(), which the user journal reads to sign its rows. Marks in the
 * INI file outlive the process: "DerSoc" and the monthly closing entry let the next start tell
 * that a run was cut short.
 */
#include "session/societe.h"
#include "core/processus.h"

#include "company/societes.h"
#include "company/taches.h"
#include "core/etat.h"
#include "core/fichiers.h"
#include "core/gereerreur.h"
#include "core/ini.h"
#include "core/journal.h"
#include "core/lignecommande.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "platform/dao/constantes.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "session/acces.h"
#include "session/droits.h"
#include "session/motdepasse.h"
#include "session/ressource.h"
#include "session/versions.h"

namespace session {

namespace {

const QString kTableVerif = QStringLiteral("VerifTransaction");
constexpr int kIntervalleMaxi = 32767; // the timer's interval is a 16-bit number of milliseconds
// The rights option that withdraws the personalisation of lists and grids.
constexpr int OptionPersonnalisation = 2;

// The question of a company that cannot be opened; the answer "Poursuivre" gives state 2.
void signaleEchecOuverture(const QString& prefixe, const QString& description)
{
    core::DossierOuvert& d = core::dossier();
    // State 1 is set before the question, so any answer but the second button leaves the company
    // abandoned.
    d.EtatDossier = 1;
    if (core::MsgBoite(company::QuestionEchecOuverture(), QStringLiteral("ATTENTION"),
            QStringLiteral("-+&Abandonner;&Poursuivre"))
        == 2)
        d.EtatDossier = 2;
    core::EcritIni(QStringLiteral("Ole"), QStringLiteral("Erreur"), QString(prefixe + description));
}

// The user and code checked against SysUtil; a match applies the user's rights. Refused in the
// program and in the automation server alike.
void ControleUtilisateur(const QString& utilisateur, const std::optional<QString>& code)
{
    core::DossierOuvert& d = core::dossier();
    d.PersonnalisationRefusee = 0;
    if (utilisateur.isEmpty()) {
        d.EtatDossier = 0;
        return;
    }
    dao::Recordset rs = core::OuvreRecordsetTable(core::base().DbDossier, QStringLiteral("SysUtil"),
        dao::dbOpenTable, QStringLiteral("Nom"));
    bool accepte = false;
    // The name must be found and a code must have been given; a missing code is refused without
    // any comparison.
    if (core::ChercheCle(rs, QStringLiteral("="), { utilisateur }) && code) {
        const vb::Variant stocke = rs(QStringLiteral("Codeutil")).Value();
        const ControleMotDePasse c = VerifieMotDePasse(stocke.isNull() ? QString() : vb::CStr(stocke), *code);
        accepte = c.accepte;
        if (accepte) {
            session() = { utilisateur, *code };
            // The old scrambled form gives way to the hash at the first successful login.
            if (c.aRemplacer) {
                rs.Edit();
                rs(QStringLiteral("Codeutil")).setValue(EmpreinteMotDePasse(*code));
                core::MajEnregistrement(rs);
            }
            // The order matters: the rights of this user are applied before the personalisation
            // option is asked for.
            AppliqueDroitsUtilisateur(LitChampCrypte(rs, QStringLiteral("DROITS")));
            d.PersonnalisationRefusee = OptionAutorisee(OptionPersonnalisation) ? 0 : 1;
        }
    }
    // Only a refusal touches the state; an accepted user keeps the 0 with which OuvreSte came
    // here.
    if (!accepte) d.EtatDossier = 1;
    core::FermeRecordset(rs);
}

// Step 9 of the opening: the login, the company record, "DerSoc" and the caption.
void Connexion(const QString& utilisateur, const std::optional<QString>& code, bool sansFiche,
    bool* resultatConnexion)
{
    core::DossierOuvert& d = core::dossier();
    const core::Programme& p = core::programme();
    ServicesOuverture& s = servicesOuverture();
    // The automation server goes through the SysUtil check whatever it was given. The program does
    // so only with both a name and a non-empty code, and otherwise shows the login window.
    if (p.ServeurAutomation || (!utilisateur.isEmpty() && code && !code->isEmpty())) {
        ControleUtilisateur(utilisateur, code);
        // In the program a refused name and code still leave the login window as a second chance,
        // and a login there puts the state back to 0. resultatConnexion is only ever set to false
        // in this function, so the caller must give it its starting value.
        if (!p.ServeurAutomation && d.EtatDossier == 1 && s.GetPassWord()) {
            d.EtatDossier = 0;
            if (resultatConnexion) *resultatConnexion = false;
        }
    } else if (!s.GetPassWord()) {
        d.EtatDossier = 1;
        if (resultatConnexion) *resultatConnexion = false;
    }
    // The databases are already open at this point, so a refusal has to close them. The return
    // also leaves "DerSoc" as it was, without the "#" of an open company.
    if (d.EtatDossier == 1) {
        FermeDossier();
        return;
    }
    if (!sansFiche) s.ChargeDefSte();
    if (!p.ServeurAutomation) {
        // For company "ABC" this writes "#ABC". If the "#" is still there at the next start,
        // LitCandidatDerniereSociete asks for the warning about an abnormal end.
        core::EcritIni(core::SectionPoste(), QStringLiteral("DerSoc"), QString(QLatin1Char('#') + d.CodeDossier));
        s.Titre();
    }
}

} // namespace

Session& session()
{
    return core::processus().etat<Session>();
}

ServicesOuverture& servicesOuverture()
{
    return core::ServiceOuDefaut<ServicesOuverture>();
}

void installeServicesOuverture(ServicesOuverture* services)
{
    core::processus().enregistre(services);
}

void OuvreSte(bool connexion, const QString& utilisateur, const std::optional<QString>& code, bool sansFiche,
    bool* resultatConnexion)
{
    core::DossierOuvert& d = core::dossier();
    const core::Programme& p = core::programme();
    ServicesOuverture& s = servicesOuverture();
    // The folder's databases, with the question when they cannot be opened.
    company::ServicesSociete bases;
    // The steps below run only when this call leaves EtatDossier at 0.
    bases.company::ServicesSociete::OuvreSte(false);
    try {
        if (d.EtatDossier == 0) {
            s.OuvreCalendrier();
            if (connexion) {
                Connexion(utilisateur, code, sansFiche, resultatConnexion);
            } else {
                s.ChargeDefSte();
                if (!p.ServeurAutomation) s.Titre();
            }
            // The link is tested after the company record because the record's loader is what
            // makes it. A missing link does not close anything here: the user's answer turns the
            // state into 1 or 2.
            if (d.EtatDossier != 1 && !s.LienComptable())
                signaleEchecOuverture(QStringLiteral("OuvreSte_2: "),
                    QStringLiteral("Le lien avec le serveur comptable n'a pu être établi."));
            // The state is read again since the question above may have changed it; the probe is
            // for a fully open company, not for state 2.
            if (d.EtatDossier == 0) {
                const ReglageVerifTransaction r = ActiveVerifTransaction();
                s.MinuterieTransaction(r.active, r.intervalleMs);
            }
        }
    } catch (const vb::Erreur&) {
        d.EtatDossier = 1;
        core::GereErreur(QStringLiteral("Ouvre société"));
    }
    // The next error goes to the journal of the company just opened.
    core::FermeJournal();
}

void FermeDossier()
{
    ServicesOuverture& s = servicesOuverture();
    // Read before the databases are closed, so that the decision below rests on the state at
    // entry.
    const bool ouverte = !core::dossier().CodeDossier.isEmpty();
    // Databases, postcodes and caption: each close that fails is passed over (not under DEBUG).
    company::ServicesSociete bases;
    bases.company::ServicesSociete::FermeDossier();
    if (!ouverte) return;
    // Each step has its own try, so a calendar that fails to close does not keep the links open or
    // the probe running. In debug mode the error goes up and the remaining steps are skipped.
    auto etape = [](auto&& f) {
        try {
            f();
        } catch (const vb::Erreur&) {
            if (core::programme().ModeDebug) throw;
        }
    };
    etape([&] { s.FermeCalendrier(); });
    etape([&] { s.FermeLiens(); });
    etape([&] { s.MinuterieTransaction(false, 0); });
}

namespace {

    // One row of the user log on the open table.
    void ajouteLigneJournal(
        dao::Recordset& rs, const QString& utilisateur, const QString& option, const QString& action)
    {
        rs.AddNew();
        // Texts are cut to 50, 50 and 200 characters; the end of a longer action is lost without
        // an error.
        rs(QStringLiteral("Utilisateur")).setValue(utilisateur.left(50));
        rs(QStringLiteral("Option")).setValue(option.left(50));
        rs(QStringLiteral("action")).setValue(action.left(200));
        rs(QStringLiteral("DateAction")).setValue(vb::Now());
        core::MajEnregistrement(rs);
    }

    dao::Recordset ouvreJournal()
    {
        dao::Recordset rs
            = core::OuvreRecordsetTable(core::base().DbDossier, QStringLiteral("HUtil"), dao::dbOpenTable);
        // With LockEdits false, DAO locks the page only while the row is saved, not from the start
        // of the edit, so workstations logging at the same time hinder each other less.
        rs.setLockEdits(false);
        return rs;
    }

} // namespace

void JournalUtilisateur(const QString& option, const QString& action)
{
    const Session& u = session();
    if (u.UtilisateurCourant.isEmpty()) return;
    dao::Recordset rs = ouvreJournal();
    ajouteLigneJournal(rs, u.UtilisateurCourant, option, action);
    core::FermeRecordset(rs);
}

// Constructor and destructor are defined here because the header only declares dao::Recordset, and
// unique_ptr needs the complete type to destroy it.
JournalUtilisateurLot::JournalUtilisateurLot() = default;

JournalUtilisateurLot::~JournalUtilisateurLot()
{
    if (!m_rs) return;
    // An exception leaving a destructor would end the program, so a failed close is dropped. The
    // pointer is null when no row was written.
    try {
        core::FermeRecordset(*m_rs);
    } catch (const vb::Erreur&) {
    }
}

void JournalUtilisateurLot::ecrit(const QString& option, const QString& action)
{
    const Session& u = session();
    if (u.UtilisateurCourant.isEmpty()) return;
    // Opened after the user test, so a batch run with nobody logged in never opens the table.
    if (!m_rs) m_rs = std::make_unique<dao::Recordset>(ouvreJournal());
    ajouteLigneJournal(*m_rs, u.UtilisateurCourant, option, action);
}

ReglageVerifTransaction ActiveVerifTransaction()
{
    const QString section = QStringLiteral("TRANSACTIONS");
    try {
        const QString active = core::LitIni(section, QStringLiteral("ACTIVE")).trimmed();
        int delai = 0;
        // An unreadable delay counts as 0, which becomes the default of 5 seconds below, rather
        // than switching the probe off.
        try {
            delai = static_cast<int>(core::ValNum(core::LitIni(section, QStringLiteral("DELAI"))));
        } catch (const vb::Erreur&) {
            delai = 0;
        }
        if (active.isEmpty()) {
            // The entry is created with "N" so that it is there in the file to be changed.
            core::EcritIni(section, QStringLiteral("ACTIVE"), QStringLiteral("N"));
            return {};
        }
        const QString a = active.toUpper();
        if (a != QLatin1String("O") && a != QLatin1String("OUI")) return {};
        if (!CreeTableVerifTransaction()) return {};
        // The product is made in 64 bits so that a huge delay cannot overflow before the range
        // test. A delay of 10 gives 10000 ms and 32 gives 32000; 33 gives 33000, above 32767, and
        // the probe stays off, as it does for a negative delay.
        const qint64 intervalle = qint64(delai == 0 ? 5 : delai) * 1000;
        if (intervalle <= 0 || intervalle > kIntervalleMaxi) return {};
        return { true, int(intervalle) };
    } catch (const vb::Erreur&) {
        // Any error means no probe; it does not reach OuvreSte, where it would turn the opening
        // into state 1.
        return {};
    }
}

bool CreeTableVerifTransaction()
{
    try {
        dao::Database& db = core::base().DbDossier;
        if (db.tableDefs().contains(kTableVerif)) return true;
        core::CreeTableChamp(db, kTableVerif, QStringLiteral("Verif"), dao::dbText, 8);
        dao::Recordset rs = core::OuvreRecordsetTable(db, kTableVerif, dao::dbOpenTable);
        rs.setLockEdits(false);
        // VerifieTransaction edits the first row of this table, so the table needs one to work on.
        rs.AddNew();
        rs(QStringLiteral("Verif")).setValue(QStringLiteral("Verif"));
        const int statut = core::MajEnregistrement(rs);
        core::FermeRecordset(rs);
        return statut == core::StatutOk;
    } catch (const vb::Erreur&) {
        return false;
    }
}

void VerifieTransaction()
{
    try {
        dao::Recordset rs = core::OuvreRecordsetTable(core::base().DbDossier, kTableVerif, dao::dbOpenTable);
        // The lock is then sought when the row is saved, so a lock held elsewhere is met in
        // MajEnregistrement.
        rs.setLockEdits(false);
        // The inner try lets the table be closed even when the edit or the save fails; the outer
        // one covers a table that cannot be opened.
        try {
            rs.Edit();
            core::MajEnregistrement(rs, true); // silent: only the check counts
        } catch (const vb::Erreur&) {
        }
        core::FermeRecordset(rs);
    } catch (const vb::Erreur&) {
    }
}

bool SocieteAMettreAJour()
{
    // VerifVersions fills all three variables, but only the structure decides: outdated parameters
    // alone give false.
    bool structureAJour = true;
    bool parametresAJour = true;
    bool reponse = false;
    VerifVersions(core::dossier().CodeDossier, structureAJour, parametresAJour, false, reponse);
    return !structureAJour;
}

void AspectImageDefaut()
{
    const QString defaut
        = LitCleRessource(QStringLiteral("APPLICATIF/APPLICATION_ASPECTIMAGE"), vb::Variant(QString())).trimmed();
    if (defaut.isEmpty()) return;
    // A choice already made on this workstation is kept; otherwise only the first character of the
    // resource is stored.
    if (core::LitIni(core::SectionPoste(), QStringLiteral("AspectImage")).trimmed().isEmpty())
        core::EcritIni(core::SectionPoste(), QStringLiteral("AspectImage"), defaut.left(1));
}

bool CodeDossierValide(const QString& code)
{
    // The code is joined to a path by SocietePresente, so a separator or a dot could lead out of
    // the data folder. "AB.1" is refused for its dot, while "AB1" passes if the length allows it.
    if (code.isEmpty() || code.size() > core::programme().LongueurCodeDossier()) return false;
    static const QString interdits = QStringLiteral("\\/:*?\"<>|. ");
    for (QChar c : code)
        if (interdits.contains(c) || c.category() == QChar::Other_Control) return false;
    return true;
}

bool SocietePresente(const QString& code)
{
    // RepDonnees must end with a separator, since none is added before the code.
    const QString dossier = core::programme().RepDonnees + code + QLatin1Char('\\');
    return core::DossierExiste(dossier) && core::FichierExiste(dossier + QStringLiteral("VUREZO.mdb"));
}

CandidatDerniereSociete LitCandidatDerniereSociete()
{
    const core::LigneCommande ligne(core::programme().LigneCommande);
    // The command line wins over the settings even when its value is empty, and it never asks for
    // the warning.
    if (ligne.contient(u"/DERSOC:")) return { ligne.valeur(u"/DERSOC:").trimmed(), false };
    const QString entree = core::LitIni(core::SectionPoste(), QStringLiteral("DerSoc"));
    // The first character is the marker and is dropped whatever it is: "#ABC" gives "ABC" with the
    // warning, "-ABC" gives "ABC" without it. At most 8 characters of code are read.
    return { entree.mid(1, 8).trimmed(), entree.startsWith(QLatin1Char('#')) };
}

namespace {
    const QString kCleCloture = QStringLiteral("ClotureMensuelle");
} // namespace

void DebuteClotureMensuelle(const QList<JournalACloturer>& journaux)
{
    // Journals VE and AC closed through 03/24 in company ABC are kept as "ABC|VE=03/24;AC=03/24",
    // the form SignaleClotureInterrompue takes apart.
    QStringList parties;
    for (const JournalACloturer& j : journaux)
        parties << j.code + u'=' + j.mois;
    core::EcritIni(
        core::SectionPoste(), kCleCloture, QString(core::dossier().CodeDossier + u'|' + parties.join(u';')));
}

void TermineClotureMensuelle()
{
    // An empty value is enough to end the mark: SignaleClotureInterrompue finds no bar in it and
    // returns.
    core::EcritIni(core::SectionPoste(), kCleCloture, QString());
}

void SignaleClotureInterrompue()
{
    const QString marque = core::LitIni(core::SectionPoste(), kCleCloture);
    const qsizetype barre = marque.indexOf(u'|');
    const QString code = marque.left(barre);
    // A mark belonging to another company is left in place, to be told when that company is opened
    // again. The database must be open because the journals are read below.
    if (barre <= 0 || code != core::dossier().CodeDossier || core::base().DbDossier.isNothing()) return;
    QStringList closes, ouverts;
    for (const QString& partie : marque.mid(barre + 1).split(u';', Qt::SkipEmptyParts)) {
        const QString journal = partie.section(u'=', 0, 0);
        const QString mois = partie.section(u'=', 1);
        const vb::Variant debut = core::DateSiecle(QString(QStringLiteral("01/") + mois));
        vb::Variant clos;
        // A journal whose row cannot be read leaves the value empty and is listed as not closed.
        try {
            clos = core::ValeurRequete(QStringLiteral("SELECT DernMoisClot FROM Journaux WHERE Code = ")
                + jetsql::sqlTexte(journal));
        } catch (const vb::Erreur&) {
        }
        // The last closed month is compared with the first day of the month asked for. For "03/24"
        // the limit is 01/03/24, so a closing dated on or after that day counts as done and one
        // dated in February does not.
        const bool fait
            = !core::EstVide(clos) && !core::EstVide(debut) && vb::CDate(clos) >= vb::CDate(debut);
        (fait ? closes : ouverts) << journal + QStringLiteral(" jusqu'à ") + mois;
    }
    const auto liste = [](const QStringList& l) {
        return l.isEmpty() ? QStringLiteral("aucun") : l.join(QStringLiteral(", "));
    };
    core::MsgBoite(
        QStringLiteral("!#La clôture mensuelle lancée sur ce poste ne s'est pas terminée (société ") + code
            + QStringLiteral(").@@Journaux clôturés : ") + liste(closes)
            + QStringLiteral("@Journaux non clôturés : ") + liste(ouverts)
            + QStringLiteral("@@Relancez la clôture mensuelle pour les journaux non clôturés."),
        QStringLiteral("Clôture mensuelle interrompue"));
    // Removed after the message, so a program stopped while it is displayed tells it again at the
    // next start.
    TermineClotureMensuelle();
}

ReouvertureSociete OuvreDerniereSociete()
{
    core::DossierOuvert& d = core::dossier();
    const CandidatDerniereSociete candidat = LitCandidatDerniereSociete();
    if (candidat.avertir)
        core::MsgBoite(QStringLiteral("!##La précédente session de travail ne s'est@pas terminée normalement (société ")
                + candidat.code
                + QStringLiteral(") !@@Assurez l'intégrité de vos données en lançant l'option@de réorganisation des "
                                 "fichiers (menu UTILITAIRES)."),
            QStringLiteral("Attention !"));
    // Emptied first, so a code that fails the checks skips the opening and ends at the common exit
    // below.
    d.CodeDossier.clear();
    // A name from the command line or the settings names a folder only when it is a company code.
    if (CodeDossierValide(candidat.code) && SocietePresente(candidat.code)) d.CodeDossier = candidat.code;
    if (!d.CodeDossier.isEmpty()) {
        company::registre().CleSociete(d.CodeDossier);
        if (VerifAccesPoste(option::SocieteUtilisee)) {
            OuvreSte(true);
            // The closing is told in state 2 as well, before the state chooses the result.
            if (d.EtatDossier != 1) SignaleClotureInterrompue();
            if (d.EtatDossier == 2) return ReouvertureSociete::Reduite;
            if (d.EtatDossier != 1) return ReouvertureSociete::Ouverte;
            // The opening failed after the access was obtained, so the option is given back for
            // other uses.
            LibereOption(option::SocieteUtilisee);
        }
    }
    // Written before the code is cleared, since it contains it. "-ABC" takes away the warning but
    // still offers ABC at the next start.
    core::EcritIni(core::SectionPoste(), QStringLiteral("DerSoc"), QString(QLatin1Char('-') + d.CodeDossier));
    d.CodeDossier.clear();
    return ReouvertureSociete::Aucune;
}

} // namespace session
