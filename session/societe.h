#pragma once
// Opening and closing a company: OuvreSte opens the company CodeDossier (its two databases, the
// user's login and rights, the company record, the link to the automation server) and leaves
// its outcome in EtatDossier (0 open; 1 abandoned or refused; 2 failed, the user going on to
// reorganise or restore). Around it: the reopening of the workstation's last company at start,
// the transaction probe of the company database, the user action journal and the company close.
//
// What the opening needs of windows and subsystems not built here goes through
// ServicesOuverture; the defaults do what the program can do without them.

#include <QString>
#include <memory>
#include <optional>

namespace dao {
class Recordset;
}

namespace session {

// Who works in the open company.
struct Session
{
    QString UtilisateurCourant;
    QString MotDePasseCourant;
};
Session& session();

class ServicesOuverture
{
public:
    virtual ~ServicesOuverture() = default;
    // The login window; true when a user logged in (session() then names the user and the
    // rights are applied). Without the users' store there is nobody to log in: granted.
    virtual bool GetPassWord() { return true; }
    // The calendar's database.
    virtual void OuvreCalendrier() { }
    virtual void FermeCalendrier() { }
    // The company record into the fiscal dates, decimals and currency.
    virtual void ChargeDefSte() { }
    // The link with the accounting automation server, made by the company record's loader;
    // false when it is missing.
    virtual bool LienComptable() { return true; }
    // The links of the company (financial module, automation server) at its close.
    virtual void FermeLiens() { }
    // The main window's caption, with the company name.
    virtual void Titre() { }
    // The main window's transaction probe: switched on with its period in milliseconds, or off.
    virtual void MinuterieTransaction(bool active, int intervalleMs)
    {
        (void)active;
        (void)intervalleMs;
    }
    // A company preference by code ("" while the preference store is not there).
    virtual QString Preference(const QString& code)
    {
        (void)code;
        return {};
    }
};
ServicesOuverture& servicesOuverture();
// nullptr goes back to the defaults; the caller keeps ownership.
void installeServicesOuverture(ServicesOuverture* services);

// Opens the company CodeDossier. `connexion`: a user logs in (the start-up and the company list
// pass it; then "DerSoc" becomes "#" + code). A user name and code given are checked against
// SysUtil instead of the login window. A refused user closes the company (EtatDossier 1) in the
// program and in the automation server alike.
void OuvreSte(bool connexion = false, const QString& utilisateur = QString(),
    const std::optional<QString>& code = std::nullopt, bool sansFiche = false, bool* resultatConnexion = nullptr);

// The company close: recordsets, databases, calendar, postcodes, caption, links. Nothing but the
// mouse pointer while no company is open; CodeDossier stays.
void FermeDossier();

// The user action journal: one row of HUtil (user, area, action, moment); nothing while nobody
// is logged in. Errors reach the caller.
void JournalUtilisateur(const QString& option, const QString& action);
// The same rows for a batch that writes many: the table opened at the first and kept until the
// object is destroyed.
class JournalUtilisateurLot
{
public:
    JournalUtilisateurLot();
    ~JournalUtilisateurLot();
    JournalUtilisateurLot(const JournalUtilisateurLot&) = delete;
    JournalUtilisateurLot& operator=(const JournalUtilisateurLot&) = delete;
    void ecrit(const QString& option, const QString& action);

private:
    std::unique_ptr<dao::Recordset> m_rs;
};

// The probe's settings (section "TRANSACTIONS" of the data folder's INI file): whether it runs
// and its period. "ACTIVE" missing is written "N"; "O" or "OUI" switches it on when the table
// VerifTransaction exists or can be made; a period above 32 seconds switches it off.
struct ReglageVerifTransaction
{
    bool active = false;
    int intervalleMs = 0;
};
ReglageVerifTransaction ActiveVerifTransaction();
bool CreeTableVerifTransaction();
// One probe: the row of VerifTransaction edited and saved, so that a lock held elsewhere is met.
void VerifieTransaction();

// The range's default background aspect for this workstation, when it has none.
void AspectImageDefaut();

// After a backup, a reorganisation or a check: the open company's structure is older than the
// program's (the version gate, without its question), so that it can no longer be used as it is.
bool SocieteAMettreAJour();

// Whether a text may name a company folder: the company list's rule (1 to LgCodeDossier
// characters, none of them a path or wildcard character, a dot or a blank).
bool CodeDossierValide(const QString& code);

// The company to reopen at start: "/DERSOC:<code>" of the command line, else "DerSoc" of the
// workstation's section (after its marker). `avertir`: the entry says the previous run in that
// company did not end normally ("#").
struct CandidatDerniereSociete
{
    QString code;
    bool avertir = false;
};
CandidatDerniereSociete LitCandidatDerniereSociete();
// The company folder exists and holds VUREZO.mdb.
bool SocietePresente(const QString& code);

// What reopening the last company gave.
enum class ReouvertureSociete {
    Aucune, // no company: the company list follows
    Ouverte, // open (EtatDossier 0 or 3)
    Reduite, // open in state 2: the reduced menus follow
};
// Reopens the workstation's last company: the warning about an abnormal end, the check that no
// other workstation holds an exclusive option, OuvreSte with the login. Not reopened: "DerSoc"
// becomes "-" + code and CodeDossier is emptied.
ReouvertureSociete OuvreDerniereSociete();

// A monthly closing under way on this workstation: each journal it closes with the month it
// closes it through ("mm/yy"). Kept in the workstation's section of VUREZO.ini from the start of
// the run to its end, so that a run killed midway is told at the next start.
struct JournalACloturer
{
    QString code;
    QString mois;
};
void DebuteClotureMensuelle(const QList<JournalACloturer>& journaux);
void TermineClotureMensuelle();
// Once the company of a closing that did not end is open again: which of its journals were closed
// through their month and which were not, so that the user runs the closing again; the mark is
// then removed. Nothing for another company or when no closing was under way.
void SignaleClotureInterrompue();

} // namespace session
