/*
 * Drives the sheets and lists of journals, analytic posts and accounts through one shared
 * protocol. InitAff readies the record object and fixes the mode and the code, Affiche then runs
 * the sheet, and Maj saves through the object and reloads the list unless the save was refused.
 * The derived controllers supply what differs: the key field, the way to delete and the extra list
 * actions. The controller navigates on the record object's own table cursor, so a position has to
 * be set again before it is relied on. CreeControleurFiche picks the controller from a list code.
 */
#include "accounts/affichage.h"

#include "company/reservations.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "server/clsana.h"
#include "server/clscompte.h"
#include "server/clsjournal.h"
#include "session/acces.h"
#include "session/commandes.h"
#include "session/listes.h"
#include "session/societe.h"

#include <QVariant>
#include <typeinfo>

namespace accounts {

namespace {


    // The reservations of a deletion and of a modification.
    constexpr int OptionJournal = 18;
    // Deletion has an option number of its own. The modification option is passed along as a
    // relative, so a deletion also conflicts with a record being edited elsewhere.
    constexpr int OptionSuppressionJournal = 19;
    constexpr int OptionCompte = 14;
    constexpr int OptionSuppressionCompte = 15;
    // Posts use this one option both for editing and for deleting, which is why their controller
    // has no relatives.
    constexpr int OptionPosteAna = 83;

    // The list's actions beyond its standard buttons.
    constexpr int ActionConsultationMensuelle = 8;
    constexpr int ActionGraphique = 9;
    // Answered by the accounts controller only; the journals controller returns false for it.
    constexpr int ActionEcrituresComptes = 10;

    // A deletion through the record object, row by row; each row checked against the other
    // workstations under `option` first and released after.
    void supprimeParObjet(lists::Liste& liste, server::ObjetEnregistrement& objet, int option,
        const QStringList& relatives, const QString& titreRefus,
        const std::function<bool(const QString&, bool)>& supprime)
    {
        // Zero means that no row is marked and the walk applies to the current row. The count is
        // taken once, before any row is removed, so every row of the run is treated alike.
        const long marques = liste.NbrSelect();
        const bool messages = objet.vAffMessage();
        // The object's own messages stay on for a single record and go off from two marked rows
        // up, to avoid one box per row. The former setting is put back at the end because the
        // object outlives this call.
        objet.SetMessage(marques < 2);
        liste.SynchroAff(false);
        ParcourtLignesMarquees(liste, [&](const QString& code) {
            // A row held elsewhere is reported and skipped. The callback still returns true, so
            // the remaining rows are processed.
            const QString detenteur = company::VerrouEnregistrement(option, code, relatives);
            if (!detenteur.isEmpty()) {
                core::MsgBoite(detenteur, titreRefus + code);
                return true;
            }
            // The second argument asks for silence as soon as one row is marked. With exactly one
            // mark the object's messages are therefore on while the deletion itself is called as
            // silent.
            const bool supprime_ = supprime(code, marques > 0);
            // Released whether or not the deletion succeeded, otherwise a refused record would
            // stay blocked for the other workstations.
            session::LibereOptionContexte(option, code);
            // The current row alone stays in the list: its change watch shows it gone.
            if (supprime_ && marques > 0) liste.Delete();
            return true;
        });
        liste.SynchroAff(true);
        objet.SetMessage(messages);
        core::ecran().DoEvents();
    }

} // namespace

// ---------------------------------------------------------------------------------------------
// The common protocol

ClsAffFiche::ClsAffFiche(DefinitionControleur definition, std::shared_ptr<server::ObjetEnregistrement> objet)
    : m_objet(std::move(objet))
    , m_def(std::move(definition))
{
    // Until Affiche or reinitialiseListe turns messages on, errors caught by piege are shown in
    // debug mode only; the caller just sees the false or empty result.
    m_messages = core::programme().ModeDebug;
}

ClsAffFiche::~ClsAffFiche()
{
    // A destructor must not let an exception out, since that would end the program. Closing the
    // sheet and giving back the reservation are therefore attempted, and a failure is dropped.
    try {
        FermeFiche();
        libereReservation();
    } catch (...) {
    }
}

// Replaces the object, the list code and the key field together, as deplace reads the key field
// from the table of this very object. The cursor is taken now only if the object is already
// initialised; otherwise prepareObjet takes it on first use.
void ClsAffFiche::InitClasseDonnees(
    std::shared_ptr<server::ObjetEnregistrement> objet, const QString& codeListe, const QString& champCle)
{
    m_objet = std::move(objet);
    m_def.codeListe = codeListe;
    m_champCle = champCle;
    if (m_objet && m_objet->IsClasseInitialisee()) m_navigation = m_objet->vTable();
}

void ClsAffFiche::piege(const QString& contexte, const vb::Erreur& e)
{
    if (!m_messages) return;
    core::ecran().MessageDeSecours(core::programme().TitreApplication,
        contexte + QStringLiteral("\r\r") + QStringLiteral("Erreur :") + QString::number(e.numero()) + u'\r'
            + e.description());
}

// Initialises the object on first need and takes its table again on each call, so m_navigation
// follows an object that was replaced or initialised since.
bool ClsAffFiche::prepareObjet()
{
    if (!m_objet) return false;
    if (!m_objet->IsClasseInitialisee() && !m_objet->ClasseInit()) return false;
    m_navigation = m_objet->vTable();
    return true;
}

// Without an explicit mode the code decides: InitAff("") creates, InitAff("AC") modifies. A
// database error is reported by piege and gives false, as does an object that cannot be
// initialised, in which case the mode and code already held are left untouched.
bool ClsAffFiche::InitAff(const QString& codeDonne, std::optional<int> mode, bool drapeau)
{
    bool resultat = false;
    try {
        if (!prepareObjet()) return false;
        QString code = codeDonne;
        m_mode = mode.value_or(code.isEmpty() ? ModeCreation : ModeModification);
        m_drapeau = drapeau;
        // Noted before a free code may be filled in below, so that a proposed code is not mistaken
        // for one the caller supplied and reserved.
        m_codeDonne = !code.isEmpty();
        if (m_mode == ModeCreationCode && code.isEmpty()) code = m_objet->NextFreeCode();
        m_objet->Init(code, m_mode);
        // Modification is the one mode that needs an existing record. In the other modes the seek
        // is skipped and the result is true once Init has run.
        resultat = m_mode != ModeModification || m_objet->Positionne(code);
        m_code = code;
    } catch (const vb::Erreur& e) {
        piege(m_def.contexteInit, e);
        resultat = false;
    }
    return resultat;
}

// Describes the table's fields without loading a record, so it may be called before InitAff. An
// uninitialised object, a missing table or an error all give an empty list.
QList<core::RubriqueSupplementaire> ClsAffFiche::RubSupInit(int largeurCaractere)
{
    try {
        if (!prepareObjet() || m_navigation.isNothing()) return {};
        return core::DecritRubSup(m_navigation, largeurCaractere);
    } catch (const vb::Erreur& e) {
        piege(m_def.contexteInit, e);
        return {};
    }
}

void ClsAffFiche::Affiche(const QString& parent)
{
    // From here on the user is in front of the sheet, so errors are shown even outside debug mode.
    // The flag is not lowered again when the sheet ends.
    m_messages = true;
    m_parent = parent;
    try {
        BoucleFiche(parent);
    } catch (const vb::Erreur& e) {
        piege(m_def.contexteAffiche, e);
    }
}

void ClsAffFiche::nouvelleFiche()
{
    // An empty code with the mode unchanged blanks the object for the next record of a series;
    // m_code keeps its value.
    m_objet->Init(QString(), m_mode);
}

// Returns the object's result unchanged, so the caller can tell the outcomes apart. Every outcome
// except MajRefusee reloads the attached list.
int ClsAffFiche::Maj()
{
    const int resultat = m_objet->Maj();
    if (resultat == server::MajRefusee) {
        // A refusal without text, or with the object's messages switched off, stays silent here;
        // the return value is then the only sign of it.
        if (m_objet->vAffMessage() && !m_objet->VErreur().isEmpty())
            core::MsgBoite(QStringLiteral("!#") + m_objet->VErreur(), QStringLiteral("Mise à jour"));
    } else {
        relitListeApresEcriture();
    }
    return resultat;
}

void ClsAffFiche::Precedent()
{
    deplace(false);
}

void ClsAffFiche::SUIVANT()
{
    deplace(true);
}

void ClsAffFiche::deplace(bool suivant)
{
    // An attached list takes precedence, so that the sheet follows the order and filter the user
    // sees. The table's own cursor serves only when the list did not handle the move.
    if (deplaceListe(suivant)) return;
    try {
        if (!m_objet->Positionne(m_code)) return;
        // The record object seeks on the shared cursor; the move starts from there.
        m_navigation = m_objet->vTable();
        if (suivant)
            m_navigation.MoveNext();
        else
            m_navigation.MovePrevious();
        // Past either end there is no record to read. The cursor goes back to the current code and
        // the sheet stays as it is.
        if (m_navigation.Eof() || m_navigation.Bof()) {
            m_objet->Positionne(m_code);
            return;
        }
        // The key is copied out before InitAff, which seeks on the same cursor. Going through
        // InitAff rather than showing the row directly keeps the mode, the code and the object in
        // step.
        const QString cle = vb::CStr(m_navigation(m_champCle).Value());
        if (InitAff(cle, ModeModification)) RafraichitFiche();
    } catch (const vb::Erreur& e) {
        piege(m_def.contexteInit, e);
    }
}

// Brings the controller back to a neutral state for a list: no open sheet, modification mode, no
// code, messages on. The button is set to BoutonQuitte so that no earlier choice is left pending.
void ClsAffFiche::reinitialiseListe()
{
    FermeFiche();
    m_mode = ModeModification;
    m_code.clear();
    m_messages = true;
    m_drapeau = false;
    indexBouton(BoutonQuitte);
}

void ClsAffFiche::imprimeDepuisListe(lists::Liste& liste)
{
    session::JournalUtilisateur(m_def.optionJournal, m_def.journalEdition);
    ImprimeListe(liste, m_def.editionListe);
}

void ClsAffFiche::consultationMensuelle(lists::Liste& liste, const QString& champ)
{
    // An empty key means there is no current row, and the action then does nothing.
    const QString cle = cleCourante(liste);
    if (cle.isEmpty()) return;
    // The monthly view on the account or the journal (account, journal, dates), for the default period.
    session::OuvreFenetreParNom(QStringLiteral("frmConsMois"),
        { champ == QLatin1String("ConsCompte") ? cle : QString(), champ == QLatin1String("Consjou") ? cle : QString(),
            QString(), QString() });
}

void ClsAffFiche::graphique(lists::Liste& liste)
{
    const QString cle = cleCourante(liste);
    if (cle.isEmpty()) return;
    // The list code goes along with the key because the same window serves journals and accounts,
    // and the key alone would not tell which one is meant.
    session::OuvreFenetreParNom(QStringLiteral("FrmGraphique"), { m_def.codeListe, cle });
}

// ---------------------------------------------------------------------------------------------
// Journals

ClsAffJournal::ClsAffJournal()
    : ClsAffFiche(
          DefinitionControleur { QStringLiteral("ClsAffJournal"), QStringLiteral("LJOURN"), QStringLiteral("frmjournal"),
              OptionJournal, { QString::number(OptionSuppressionJournal) }, QStringLiteral("ClsAffJournal (Init)"),
              QStringLiteral("ClsJou (Affiche)"), QStringLiteral("Initialisation"), QStringLiteral("Edition de journaux"),
              QStringLiteral("LJOURN") },
          std::make_shared<server::ClsJournal>())
{
    // The base constructor already holds the object; this call adds the key field, without which
    // deplace could not read the neighbouring record.
    InitClasseDonnees(m_objet, QStringLiteral("LJOURN"), QStringLiteral("code"));
}

QString ClsAffJournal::CodeDonnees() const
{
    // The cast is unchecked and relies on the object being a ClsJournal. The constructor creates
    // one, and CreeControleurFiche substitutes only an object of exactly that type.
    return static_cast<const server::ClsJournal&>(ClsDonnees()).vCode();
}

// True means the action was dealt with, even if no row was current; false leaves it to the caller.
bool ClsAffJournal::autreAction(lists::Liste& liste, int action)
{
    if (action == ActionConsultationMensuelle) {
        consultationMensuelle(liste, QStringLiteral("Consjou"));
        return true;
    }
    if (action == ActionGraphique) {
        graphique(liste);
        return true;
    }
    return false;
}

// Nothing is logged or deleted until the object is ready and the user has confirmed. Deletion goes
// through the journal object, which can refuse a record and then leaves its row in the list.
void ClsAffJournal::SupprimeFromQorListe(lists::Liste& liste)
{
    if (!prepareObjet()) return;
    lists::DemandeConfirmation d;
    d.action = QStringLiteral("suppression");
    d.nom = QStringLiteral("Journal");
    if (!ConfirmeSurListe(liste, d)) return;
    session::JournalUtilisateur(QStringLiteral("Initialisation"), QStringLiteral("Suppression de journaux"));
    auto& journal = static_cast<server::ClsJournal&>(*m_objet);
    supprimeParObjet(liste, journal, OptionSuppressionJournal,
        { QString::number(OptionJournal), QStringLiteral("20") }, QStringLiteral("Accès refusé - Suppression Journal "),
        [&](const QString& code, bool silencieux) { return journal.Supprime(code, silencieux); });
    // The deleted record may be the one on the open sheet. The sheet is therefore loaded again
    // from whatever row is current now, and left alone if the list has none.
    const QString cle = cleCourante(liste);
    if (GetFeuille() && !cle.isEmpty() && InitAff(cle)) RafraichitFiche();
}

// ---------------------------------------------------------------------------------------------
// Analytic posts

ClsAffPosteAna::ClsAffPosteAna()
    : ClsAffFiche(
          DefinitionControleur { QStringLiteral("ClsAffPosteAna"), QStringLiteral("LPOSTANA"),
              QStringLiteral("FrmFicheAna"), OptionPosteAna, {}, QStringLiteral("ClsAffPosteAna (Init)"),
              QStringLiteral("ClsAssPosteAna (Affiche)"), QStringLiteral("Analytique"),
              QStringLiteral("Edition de postes"), QString() },
          std::make_shared<server::ClsAna>())
{
    InitClasseDonnees(m_objet, QStringLiteral("LPOSTANA"), QStringLiteral("code"));
}

QString ClsAffPosteAna::CodeDonnees() const
{
    return static_cast<const server::ClsAna&>(ClsDonnees()).vCode();
}

// Only actions 0 and 3 filter, and only with a list attached. Family "AB" gives the pattern AB*,
// which keeps every family code beginning with AB; an empty family passes an empty condition.
void ClsAffPosteAna::FromFamRech(const QString& codeFam, int action)
{
    if (action != 0 && action != 3) return;
    if (!listeAttachee()) return;
    listeAttachee()->AddWhere(codeFam.isEmpty()
            ? QString()
            : QStringLiteral("CodeFam Like ") + jetsql::sqlTexte(jetsql::motifLitteral(codeFam) + u'*'));
}

// Unlike journals and accounts, posts are removed by the list itself and not by the record object,
// so the check for uses has to be made here before each Delete.
void ClsAffPosteAna::supprimeDepuisListe(lists::Liste& liste)
{
    if (!prepareObjet()) return;
    session::JournalUtilisateur(QStringLiteral("Analytique"), QStringLiteral("Suppression de postes"));
    lists::DemandeConfirmation d;
    d.action = QStringLiteral("suppression");
    d.nom = m_objet->vMot();
    d.feminin = m_objet->vFeminin();
    if (!ConfirmeSurListe(liste, d)) return;
    // Each post is reserved as its card does, and kept when something uses it.
    liste.SynchroAff(false);
    ParcourtLignesMarquees(liste, [&](const QString& code) {
        const QString detenteur = company::VerrouEnregistrement(OptionPosteAna, code);
        if (!detenteur.isEmpty()) {
            core::MsgBoite(detenteur, QStringLiteral("Accès refusé - Suppression Poste ") + code);
            return true;
        }
        // Looked up after the reservation is obtained, so that no other workstation is editing the
        // post while its uses are read.
        const QString usage = UsagePosteAnalytique(code);
        if (!usage.isEmpty()) {
            core::MsgBoite(QStringLiteral("!#Vous ne pouvez pas supprimer ce poste car") + usage,
                QStringLiteral("Suppression du poste ") + code);
        } else {
            liste.Delete();
        }
        // When the sheet of this controller already holds the post, the reservation belongs to the
        // sheet and must survive this loop; any other one was taken here and is given back.
        if (codeReserve() != code) session::LibereOptionContexte(OptionPosteAna, code);
        return true;
    });
    liste.SynchroAff(true);
}

// Runs one query per kind of use and joins the phrases found. A post used by budget B1 alone gives
// "@il est le poste du budget B1." and an unused one gives an empty string, which callers read as
// permission to delete.
QString UsagePosteAnalytique(const QString& code)
{
    // Each use: the table, its condition on the post, and how the refusal names it.
    struct Usage
    {
        QString sql;
        QString texte;
    };
    const QString c = jetsql::sqlTexte(code);
    // Column 0 of each query is what replaces %1 in its phrase, so the selected field and the
    // wording must be changed together. TOP 1 is enough because one example per table justifies
    // the refusal.
    const QList<Usage> usages {
        { QStringLiteral("SELECT TOP 1 NumEcr FROM EcrAna WHERE Code = ") + c,
            QStringLiteral("@il est utilisé dans les répartitions analytiques des écritures,") },
        { QStringLiteral("SELECT TOP 1 Compte FROM PlanAna WHERE Code = ") + c,
            QStringLiteral("@il figure dans la répartition analytique du compte %1,") },
        { QStringLiteral("SELECT TOP 1 Code FROM Budget WHERE PosteAna = ") + c,
            QStringLiteral("@il est le poste du budget %1,") },
        { QStringLiteral("SELECT TOP 1 Code FROM PieceA WHERE Poste = ") + c,
            QStringLiteral("@il figure dans la pièce automatique %1,") },
    };
    QString texte;
    for (const Usage& u : usages) {
        try {
            dao::Recordset rs = core::base().DbDossier.OpenRecordset(u.sql, dao::dbOpenSnapshot);
            // The phrase about entries has no %1 and is added as it stands, without the entry
            // number.
            if (!rs.Eof()) texte += u.texte.contains(QLatin1String("%1")) ? u.texte.arg(vb::CStr(rs(0).Value())) : u.texte;
            rs.Close();
        } catch (const vb::Erreur&) {
            // A table of a subsystem not built yet holds nothing.
        }
    }
    if (texte.isEmpty()) return {};
    // Each phrase ends with a comma; the last one gives way to the full stop.
    texte.chop(1);
    return texte + u'.';
}

// ---------------------------------------------------------------------------------------------
// Accounts

ClsAffCompte::ClsAffCompte()
    : ClsAffFiche(
          DefinitionControleur { QStringLiteral("ClsAffCompte"), QStringLiteral("LPC"), QStringLiteral("FrmPlanCp"),
              OptionCompte, { QString::number(OptionSuppressionCompte) }, QStringLiteral("ClsAffPc (Init)"),
              QStringLiteral("ClsAffCompte (Affiche)"), QStringLiteral("Initialisation"),
              QStringLiteral("Edition de Plan comptable"), QStringLiteral("LPC") },
          std::make_shared<server::ClsCompte>())
{
    // The key field of the accounts table is "compte", not "code" as for journals and posts.
    InitClasseDonnees(m_objet, QStringLiteral("LPC"), QStringLiteral("compte"));
}

QString ClsAffCompte::CodeDonnees() const
{
    return static_cast<const server::ClsCompte&>(ClsDonnees()).vCompte();
}

bool ClsAffCompte::creationAutorisee()
{
    // The check tells a refusal itself; it holds nothing beyond it: the account created is
    // reserved by its number once typed.
    if (!session::VerifDroit(OptionCompte)) return false;
    session::LibereOption(OptionCompte);
    return true;
}

void ClsAffCompte::SupprimeFromQorListe(lists::Liste& liste)
{
    if (!prepareObjet()) return;
    lists::DemandeConfirmation d;
    d.action = QStringLiteral("suppression");
    d.nom = QStringLiteral("compte");
    if (!ConfirmeSurListe(liste, d)) return;
    session::JournalUtilisateur(
        QStringLiteral("Initialisation"), QStringLiteral("Suppression de Comptes comptables"));
    auto& compte = static_cast<server::ClsCompte&>(*m_objet);
    // The account is checked under option 15, with option 14 as its relative, so an account open
    // for modification elsewhere is skipped with a message.
    supprimeParObjet(liste, compte, OptionSuppressionCompte, { QString::number(OptionCompte) },
        QStringLiteral("Accès refusé - Suppression Compte "),
        [&](const QString& code, bool silencieux) { return compte.Supprime(code, silencieux); });
    const QString cle = cleCourante(liste);
    if (GetFeuille() && !cle.isEmpty() && InitAff(cle)) RafraichitFiche();
}

bool ClsAffCompte::autreAction(lists::Liste& liste, int action)
{
    if (action == ActionConsultationMensuelle) {
        consultationMensuelle(liste, QStringLiteral("ConsCompte"));
        return true;
    }
    if (action == ActionGraphique) {
        graphique(liste);
        return true;
    }
    if (action == ActionEcrituresComptes) {
        // The entries of the marked accounts.
        QStringList comptes;
        // Accounts 411000 and 512000 lead to a condition of the form Ecritures.Compte IN
        // ('411000', '512000'). Each code passes through sqlTexte first because it becomes part of
        // the SQL text.
        ParcourtLignesMarquees(liste, [&](const QString& code) {
            comptes << jetsql::sqlTexte(code);
            return true;
        });
        // An empty IN () is not valid SQL, so the list is not opened. The action still counts as
        // handled.
        if (comptes.isEmpty()) return true;
        session::DemandeListe d;
        d.code = QStringLiteral("LECR");
        d.parametre = QStringLiteral("( Ecritures.Compte IN (") + comptes.join(QStringLiteral(", ")) + QStringLiteral("))");
        d.avecParametre = true;
        session::OuvreListe(d);
        return true;
    }
    // Action n belongs to check box n, and its condition sits at index n - 11: box 11 is index 0,
    // box 20 is index 9. Adding a box means extending the range, the table and the loop together.
    if (action >= 11 && action <= 20) {
        // The class filters of the list's check boxes.
        static const QStringList conditions {
            QStringLiteral(" OR PlanCp.Compte LIKE '1*' "),
            QStringLiteral(" OR PlanCp.Compte LIKE '2*' "),
            QStringLiteral(" OR PlanCp.Compte LIKE '3*' "),
            QStringLiteral(" OR PlanCp.Compte LIKE '411*' "),
            QStringLiteral(" OR PlanCp.Compte LIKE '401*' "),
            QStringLiteral(" OR ( PlanCp.Compte LIKE '4*' AND PlanCp.COMPTE NOT LIKE '411*' AND PlanCp.COMPTE NOT LIKE "
                           "'401*' ) "),
            QStringLiteral(" OR PlanCp.Compte LIKE '5*' "),
            QStringLiteral(" OR PlanCp.Compte LIKE '6*' "),
            QStringLiteral(" OR PlanCp.Compte LIKE '7*' "),
            QStringLiteral(" OR PlanCp.Compte LIKE '8*' OR PlanCp.COMPTE LIKE '9*' "),
        };
        // The filter is rebuilt from all the boxes on each click, not only from the one that
        // changed, so unticking a box drops its condition. The conditions for 411, 401 and the
        // rest of class 4 do not overlap.
        QString condition;
        for (int i = 11; i <= 20; ++i)
            if (liste.Coche(i)) condition += conditions.at(i - 11);
        // Each piece starts with " OR" so that they can be joined in any combination; the first
        // three characters are cut from the result. With no box ticked the condition stays empty.
        if (condition.startsWith(QLatin1String(" OR"))) condition = condition.mid(3);
        liste.AddWhere(condition);
        return true;
    }
    return false;
}

std::unique_ptr<ClsAffFiche> CreeControleurFiche(
    const QString& codeListe, std::shared_ptr<server::ObjetEnregistrement> objet)
{
    std::unique_ptr<ClsAffFiche> c;
    // Compared in capitals, so "lpc" and "LPC" give the same controller.
    const QString code = codeListe.toUpper();
    if (code == QLatin1String("LPC")) c = std::make_unique<ClsAffCompte>();
    else if (code == QLatin1String("LJOURN")) c = std::make_unique<ClsAffJournal>();
    else if (code == QLatin1String("LPOSTANA")) c = std::make_unique<ClsAffPosteAna>();
    else return nullptr;
    // The record object must be of the controller's kind; a foreign one is not taken.
    if (objet) {
        const auto& recu = *objet;
        const auto& attendu = c->ClsDonnees();
        // Through references typeid gives the actual class, and the match must be exact: an object
        // of a derived class is ignored too. The binding replaces the object that attendu refers
        // to, so attendu must not be used after it.
        if (typeid(recu) == typeid(attendu))
            c->InitClasseDonnees(std::move(objet), c->definition().codeListe, c->champCle());
    }
    return c;
}

} // namespace accounts
