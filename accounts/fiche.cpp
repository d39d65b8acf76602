/*
 * Runs a record sheet over a table, from the list's buttons to the written record. A list action
 * enters through ProprietaireFiche::FromQorListe(), which loads a record, takes its reservation
 * where one is needed, and has the sheet shown; HoteFiche::BoucleFiche() then pumps events until
 * an answer arrives. ClsFiche holds the record: Init() reads it, Maj() checks and writes it, and
 * both open the tables through ClasseInit() when that has not been done. Tables may be shared by
 * the objects of a class, cursor included, so the code seeks again just before it reads, moves or
 * edits.
 */
#include "accounts/fiche.h"

#include "company/reservations.h"
#include "core/codelibre.h"
#include "core/devises.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/langagemessage.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/processus.h"
#include "core/servicesecran.h"
#include "lists/impression.h"
#include "lists/utilitaires.h"
#include "platform/dao/constantes.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "session/acces.h"
#include "session/commandes.h"
#include "session/societe.h"

#include <QHash>
#include <QScopeGuard>
#include <QVariant>

namespace accounts {

namespace {

    const QString kMiseAJour = QStringLiteral("Mise à jour");

    // The tables shared by the objects of each class, by class name; closed with their owner.
    struct TablesFiches
    {
        // Each list follows the order of the class's table definitions: index 0 is the main table,
        // whose Code and Nom are read by Init().
        QHash<QString, QList<dao::Recordset>> partagees;
        dao::Recordset rien; // what table() gives for an index out of range

        TablesFiches() = default;
        // The destructor closes the tables, so the holder cannot be copied: one holder, one
        // closing.
        TablesFiches(const TablesFiches&) = delete;
        TablesFiches& operator=(const TablesFiches&) = delete;
        ~TablesFiches() { ferme(); }
        // Errors are swallowed table by table, so one that refuses to close does not keep the
        // others open. Once the hash is empty, tablesOuvertes() counts 0 tables against the
        // definition's number and the next Init() opens them again.
        void ferme()
        {
            for (QList<dao::Recordset>& tables : partagees) {
                for (dao::Recordset& rs : tables) {
                    try {
                        if (!rs.isNothing()) rs.Close();
                    } catch (const vb::Erreur&) {
                    }
                }
            }
            partagees.clear();
        }
    };
    TablesFiches& tablesFiches()
    {
        return core::processus().etat<TablesFiches>();
    }
    QHash<QString, QList<dao::Recordset>>& tablesPartagees()
    {
        return tablesFiches().partagees;
    }

    // Open is not enough: the recordset must belong to the company database in use now. One left
    // from a database opened earlier fails the comparison, and an error while asking counts as
    // closed, so ClasseInit() reopens the table in both cases.
    bool ouverteSurDossier(const dao::Recordset& rs)
    {
        if (rs.isNothing()) return false;
        try {
            return !core::base().DbDossier.isNothing() && rs.Parent() == core::base().DbDossier;
        } catch (const vb::Erreur&) {
            return false;
        }
    }

    // The list's marks and deletions, for the list's question.
    class ListeAConfirmer : public lists::ListeConfirmable
    {
    public:
        explicit ListeAConfirmer(lists::Liste& l)
            : m_liste(l)
        {
        }
        long NbrSelect() const override { return m_liste.NbrSelect(); }
        long NbrTotal() const override { return m_liste.NbrTotal(); }
        void Delete() override { m_liste.Delete(); }
        void DeleteSelect() override { m_liste.DeleteSelect(); }

    private:
        // A reference, not a copy: the adapter lives only for the call made in ConfirmeSurListe(),
        // and its deletions act on the real list.
        lists::Liste& m_liste;
    };

    // Null and Empty both become an empty text, so callers need a single isEmpty() test for a row
    // or field without a code.
    QString texteCode(const vb::Variant& v)
    {
        return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v);
    }

} // namespace

// ---------------------------------------------------------------------------------------------
// The sheet loop

bool HoteFiche::ouvreFiche(const QString& parent)
{
    const QString nom = nomFenetreFiche();
    if (nom.isEmpty()) return false;
    // The opener creates the window, attaches it to this host, and opens it in the chain.
    session::OuvreFenetreParNom(nom, { QVariant::fromValue(this), parent });
    // The opener reports nothing that is read here: a window that did not attach itself to this
    // host leaves m_fiche null, and that is the failure.
    return m_fiche != nullptr;
}

// Can be called with no sheet or with one already unloaded. The pointer is dropped in each case,
// so the next BoucleFiche() opens a new window instead of activating a dead one.
void HoteFiche::FermeFiche()
{
    if (m_fiche && m_fiche->IsLoad()) m_fiche->Decharge();
    m_fiche = nullptr;
}

bool HoteFiche::RafraichitFiche()
{
    if (!m_fiche) return false;
    m_fiche->AfficheDonnees(modeFiche());
    // Displaying may unload or detach the window, so the pointer is tested again after the call. A
    // false result makes BoucleFiche() give up without waiting.
    if (m_fiche && m_fiche->IsLoad()) return true;
    m_fiche = nullptr;
    return false;
}

// Each turn opens or activates the window, displays the record, then waits for m_bouton to change.
// The call returns only when the user has answered, when the sheet could not be opened, or when it
// vanished while being displayed.
void HoteFiche::BoucleFiche(const QString& parent)
{
    for (;;) {
        if (!m_fiche) {
            if (!ouvreFiche(parent)) {
                m_fiche = nullptr;
                return;
            }
        } else if (!m_fiche->EstActive()) {
            m_fiche->Active();
        }
        if (!RafraichitFiche()) return;
        // Reset after the display and before the wait; otherwise the answer of the previous turn
        // would end this one at once.
        m_bouton = BoutonAttente;
        while (m_bouton == BoutonAttente) {
            m_occupe = true;
            core::ecran().DoEvents();
            m_occupe = false;
            // A window gone without a word counts as left.
            if (!m_fiche && m_bouton == BoutonAttente) m_bouton = BoutonQuitte;
        }
        // Creation in a chain: the window stays open, nouvelleFiche() prepares the next record,
        // and the new turn finds m_fiche set and only displays again.
        if (m_bouton == BoutonValide && creationEnChaine() && m_fiche) {
            nouvelleFiche();
            continue;
        }
        // Any other answer ends the wait but leaves the sheet open and attached.
        if (m_bouton == BoutonQuitte || m_bouton == BoutonValide) FermeFiche();
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// Shared tables

void FermeTablesFiches()
{
    tablesFiches().ferme();
}

void ImprimeListe(lists::Liste& liste, const QString& codeListe)
{
    print::TravailImpression travail = lists::TravailProprietaireListe(codeListe);
    lists::ImprimeListe(liste, travail);
}

// Returns how many rows were handed to the action, the one that stopped the run included. With A,
// B and C marked and a false answer on B, the result is 2 and C is not visited. With no mark the
// current row is used and the result is 1 whatever the action answers.
int ParcourtLignesMarquees(lists::Liste& liste, const std::function<bool(const QString& code)>& action)
{
    if (liste.NbrSelect() == 0) {
        const QString code = texteCode(liste.GetID());
        if (code.isEmpty()) return 0;
        action(code);
        return 1;
    }
    // The marked rows are listed first: an action may delete its row (and its mark), or refuse
    // it and leave it marked, without changing which rows come next.
    QList<QPair<QString, QByteArray>> lignes;
    for (vb::Variant id = liste.MoveFirst(); !liste.EOF_() && !id.isNull(); id = liste.MoveNext())
        lignes.append({ texteCode(id), liste.GetRcs().Bookmark() });
    int faits = 0;
    for (const auto& [code, signet] : lignes) {
        if (code.isEmpty()) continue;
        // The list is put back on the row before the action runs, since the collecting loop above
        // left it at the end and an action may read the current row.
        liste.Positionne(0, 4, signet);
        ++faits;
        if (!action(code)) break;
    }
    return faits;
}

bool ConfirmeSurListe(lists::Liste& liste, const lists::DemandeConfirmation& demande)
{
    ListeAConfirmer l(liste);
    return lists::ConfirmeAction(l, demande);
}

// ---------------------------------------------------------------------------------------------
// The list's owner

vb::Variant ProprietaireFiche::FROMQORIMPR(int& msg, QList<vb::Variant>& args)
{
    (void)msg;
    (void)args;
    return vb::Variant(false);
}

QString ProprietaireFiche::cleCourante(lists::Liste& liste)
{
    return texteCode(liste.GetID());
}

// An empty answer from VerrouEnregistrement() means the reservation is ours; otherwise it is the
// text to show. The old reservation is released only after the new one is obtained: holding A and
// refused B, the object still holds A and m_reserve is unchanged.
bool ProprietaireFiche::reserveDepuisListe(const QString& code, const QString& titre)
{
    const QString detenteur = company::VerrouEnregistrement(optionReservation(), code, relativesReservation());
    if (!detenteur.isEmpty()) {
        core::MsgBoite(detenteur, titre);
        return false;
    }
    if (!m_reserve.isEmpty() && m_reserve != code) session::LibereOptionContexte(optionReservation(), m_reserve);
    m_reserve = code;
    return true;
}

// True means the list has taken the move, and deplace() must then not move through the table
// itself.
bool ProprietaireFiche::deplaceListe(bool suivant)
{
    if (!m_liste) return false;
    if (suivant)
        m_liste->MoveNext();
    else
        m_liste->MovePrevious();
    return true;
}

// Re-reading the list can report a changed row. While the flag is up, FromQorListe() ignores that
// report, which would otherwise reload the record just written. The guard lowers the flag even if
// the re-reading raises an error.
void ProprietaireFiche::relitListeApresEcriture()
{
    if (!m_liste) return;
    m_relectureListe = true;
    const auto fin = qScopeGuard([this] { m_relectureListe = false; });
    m_liste->RegenereRcs();
}

void ProprietaireFiche::libereReservation()
{
    if (!m_reserve.isEmpty()) session::LibereOptionContexte(optionReservation(), m_reserve);
    m_reserve.clear();
}

void ProprietaireFiche::FromQorListe(lists::Liste& liste, const QString& typeListe, int& action)
{
    m_liste = &liste;
    if (typeListe != codeListe()) return;
    // A number being chosen in the standard chart would be lost under another record.
    if ((action == 3 || action == lists::ActionLigneChangee) && GetFeuille()
        && GetFeuille()->AttendPlanStandard()) {
        core::ecran().Bip();
        return;
    }
    try {
        switch (action) {
        case 1: // &Fermer
            reinitialiseListe();
            // Without a list, deplaceListe() answers false and previous/next walk the table again.
            m_liste = nullptr;
            return;
        case 2: // &Créer
            // An empty code asks for a new record. The reservation of the former record is dropped
            // only once the new one is loaded and creation is allowed, so a refusal leaves it in
            // place.
            if (charge(QString()) && creationAutorisee()) {
                libereReservation();
                afficheFiche();
            }
            return;
        case 3: // &Modifier
            modifie(liste);
            return;
        case 4: // &Supprim.
            if (prepareSuppression()) supprimeDepuisListe(liste);
            return;
        case 5: { // C&opier
            const QString code = cleCourante(liste);
            // The source of a copy is only read, so it is not reserved; the reservation comes when
            // setCode() receives the new code.
            if (!code.isEmpty() && charge(code, ModeCopie)) {
                libereReservation();
                afficheFiche();
            }
            return;
        }
        case 6: // &Imprimer
            imprimeDepuisListe(liste);
            return;
        case lists::ActionLigneChangee:
            if (!m_relectureListe) ligneChangee(liste);
            return;
        default:
            autreAction(liste, action);
            return;
        }
    } catch (const vb::Erreur& e) {
        piegeListe(e);
    }
}

// The reservation comes before the loading, so a record held elsewhere is not loaded and the
// values shown are read once it is held.
void ProprietaireFiche::modifie(lists::Liste& liste)
{
    const QString code = cleCourante(liste);
    if (code.isEmpty()) return;
    FicheFenetre* f = GetFeuille();
    if (!f) oublieReservation();
    // The record the sheet shows is held already.
    if ((!f || f->CodeAffiche() != code) && !reserveDepuisListe(code)) return;
    if (charge(code)) afficheFiche();
}

// An open sheet follows the list's current row; with no sheet nothing is loaded or opened. If the
// new row is reserved elsewhere, the sheet stays on its record with its reservation.
void ProprietaireFiche::ligneChangee(lists::Liste& liste)
{
    const QString code = cleCourante(liste);
    if (code.isEmpty()) return;
    FicheFenetre* f = GetFeuille();
    if (!f) {
        oublieReservation();
        return;
    }
    if (f->CodeAffiche() != code && !reserveDepuisListe(code)) return;
    if (charge(code)) RafraichitFiche();
}

// ---------------------------------------------------------------------------------------------
// ClsFiche: state, tables, messages

ClsFiche::ClsFiche(DefinitionClasse definition)
    : m_def(std::move(definition))
{
}

// An exception leaving a destructor would end the program, hence the catch of everything. The
// derived part is already destroyed here, so virtual calls reach no further than ClsFiche's own
// versions.
ClsFiche::~ClsFiche()
{
    // A reservation does not outlive the object that holds it.
    try {
        FermeFiche();
        libereReservation();
    } catch (...) {
    }
    RazFiche();
}

// Returns the object to its state before ClasseInit(), messages switched on again. Only the
// object's own tables are closed: shared ones stay open for the other objects of the class.
void ClsFiche::RazFiche()
{
    m_initialise = false;
    m_dernierCode.clear();
    m_mode = ModeModification;
    m_messages = true;
    m_modifie = false;
    m_client = 0;
    for (dao::Recordset& rs : m_propres) {
        try {
            if (!rs.isNothing()) rs.Close();
        } catch (const vb::Erreur&) {
        }
    }
    m_propres.clear();
}

// The number of tables must match as well as their state, so a class whose tables were never
// opened answers false. Reading with value() adds no empty entry to the shared hash.
bool ClsFiche::tablesOuvertes() const
{
    const QList<dao::Recordset>& tables
        = m_def.tablesPartagees ? tablesPartagees().value(m_def.classe) : m_propres;
    if (tables.size() != m_def.tables.size()) return false;
    for (const dao::Recordset& rs : tables)
        if (!ouverteSurDossier(rs)) return false;
    return true;
}

bool ClsFiche::ClasseInit()
{
    RazFiche();
    // Until a caller decides otherwise, a silent write does not replace an existing record: see
    // ConfirmeRemplacement().
    m_reponseDefaut = false;
    QList<dao::Recordset>& tables = m_def.tablesPartagees ? tablesPartagees()[m_def.classe] : m_propres;
    QString erreur;
    int numero = 0;
    if (tables.size() != m_def.tables.size()) tables = QList<dao::Recordset>(m_def.tables.size());
    // A failure does not stop the loop: the remaining tables are still opened, and the first error
    // is the one reported. Shared tables already open on this database are kept as they are.
    for (int i = 0; i < m_def.tables.size(); ++i) {
        if (ouverteSurDossier(tables[i])) continue;
        try {
            // Seek and the choice of an index work only on a table-type recordset, so this type is
            // required by cherche().
            dao::Recordset rs = core::base().DbDossier.OpenRecordset(m_def.tables[i].first, dao::dbOpenTable);
            // Optimistic locking: the data is locked while an update is written, not from Edit()
            // onwards.
            rs.setLockEdits(false);
            rs.setIndex(m_def.tables[i].second);
            tables[i] = rs;
        } catch (const vb::Erreur& e) {
            tables[i] = dao::Recordset();
            if (numero == 0) {
                numero = e.numero();
                erreur = e.description();
            }
        }
    }
    m_initialise = true;
    if (numero != 0) {
        m_message = m_def.classe + QStringLiteral(" (ClasseInit)") + QStringLiteral("\r\r") + QStringLiteral("Erreur :")
            + QString::number(numero) + u'\r' + erreur;
        if (m_messages) core::ecran().MessageDeSecours(core::programme().TitreApplication, m_message);
        m_initialise = false;
    }
    return m_initialise;
}

// The reference is good only while the list is neither rebuilt by ClasseInit() nor cleared by
// ferme(); take it again after such a call.
dao::Recordset& ClsFiche::table(int i)
{
    QList<dao::Recordset>& tables = m_def.tablesPartagees ? tablesPartagees()[m_def.classe] : m_propres;
    if (i < 0 || i >= tables.size()) {
        dao::Recordset& rien = tablesFiches().rien;
        // Emptied at each use, so nothing assigned through an earlier out-of-range reference comes
        // back.
        rien = dao::Recordset();
        return rien;
    }
    return tables[i];
}

// The keys follow the fields of the index chosen in ClasseInit(). False covers a closed table as
// well as a missing record, and with shared tables the seek moves the cursor of every object of
// the class.
bool ClsFiche::cherche(int i, const QList<vb::Variant>& cles)
{
    dao::Recordset& rs = table(i);
    if (rs.isNothing()) return false;
    rs.Seek(QStringLiteral("="), cles);
    return !rs.NoMatch();
}

// Returns false so that a check can end with "return refuse(...)". The text is kept even when
// messages are off, for Meserreur().
bool ClsFiche::refuse(const QString& texte)
{
    m_message = texte;
    if (m_messages) core::MsgBoite(QStringLiteral("!#") + texte, kMiseAJour, QString(), m_def.aide);
    return false;
}

int ClsFiche::boite(const QString& texte, const QString& titre, const QString& boutons, long aide) const
{
    if (!m_messages) return 0;
    return core::MsgBoite(texte, titre, boutons, aide);
}

void ClsFiche::piege(const QString& contexte, const vb::Erreur& e)
{
    m_message = contexte + QStringLiteral("\r\r") + QStringLiteral("Erreur :") + QString::number(e.numero()) + u'\r'
        + e.description();
    if (m_messages) core::ecran().MessageDeSecours(core::programme().TitreApplication, m_message);
}

QString ClsFiche::Meserreur() const
{
    return core::CrVersArobase(m_message);
}

QString ClsFiche::QorListeSql() const
{
    return core::SqlListe(m_def.codeListe);
}

QString ClsFiche::NomTable() const
{
    return m_def.tables.isEmpty() ? QString() : m_def.tables.first().first;
}

// ---------------------------------------------------------------------------------------------
// Loading, navigation, free code

bool ClsFiche::Positionne(const QString& code)
{
    try {
        return cherche(0, { vb::Variant(code) });
    } catch (const vb::Erreur&) {
        return false;
    }
}

// Without a mode, a blank code means creation and any other means modification. A missing record
// is a failure only in modification: Init("X1") gives false, Init("X1", ModeCreationCode) gives
// true, and both leave emptied fields under the code X1.
bool ClsFiche::Init(const QString& codeDonne, std::optional<int> modeDonne)
{
    bool resultat = false;
    try {
        if (!tablesOuvertes() || !m_initialise) {
            // ClasseInit() switches messages on through RazFiche(); putting the caller's choice
            // back keeps a silent object silent.
            const bool messages = m_messages;
            if (!ClasseInit()) return false;
            m_messages = messages;
        }
        QString code = codeDonne;
        const int mode = modeDonne.value_or(code.trimmed().isEmpty() ? ModeCreation : ModeModification);
        m_mode = mode;
        if (mode == ModeCreationCode && code.trimmed().isEmpty()) code = NextFreeCode();
        // The seek and the reading go together: the shared cursor may move under any wait.
        const bool trouve = !code.trimmed().isEmpty() && Positionne(code);
        resultat = mode != ModeModification || trouve;
        if (trouve) {
            m_code = texteCode(table(0)(QStringLiteral("Code")).Value());
            m_nom = texteCode(table(0)(QStringLiteral("Nom")).Value());
            litEnregistrement(table(0));
        } else {
            m_code = code;
            m_nom.clear();
            videEnregistrement();
            nouvelEnregistrement();
        }
        // A copy keeps the values read but must be given its own code. m_dernierCode still
        // receives the source's code, so previous/next start from the source.
        if (mode == ModeCopie) m_code.clear();
        m_modifie = false;
        m_dernierCode = code;
    } catch (const vb::Erreur& e) {
        piege(m_def.classe + QStringLiteral(" (Init)"), e);
        resultat = false;
    }
    return resultat;
}

QString ClsFiche::NextFreeCode(const QString& apres)
{
    if (!m_initialise) return {};
    try {
        dao::Recordset& rs = table(0);
        const vb::Variant depuis = apres.trimmed().isEmpty() ? vb::Variant() : vb::Variant(apres);
        const QString code = texteCode(core::CodeLibreSuivant(rs, QStringLiteral("Code"), 0, depuis, true));
        // cherche() relies on the class's index, so it is put back after the search for a free
        // code.
        rs.setIndex(m_def.tables.first().second);
        return code;
    } catch (const vb::Erreur& e) {
        piege(m_def.classe + QStringLiteral(" (NextFreeCode)"), e);
        return {};
    }
}

void ClsFiche::Precedent()
{
    deplace(false);
}

void ClsFiche::SUIVANT()
{
    deplace(true);
}

// The list has priority, being sorted and filtered as the user sees it; without one, the move
// follows the table's index. The seek on m_dernierCode comes first because another object may have
// moved the cursor; for a code not yet in the table it fails and nothing moves.
void ClsFiche::deplace(bool suivant)
{
    if (!m_initialise) return;
    if (deplaceListe(suivant)) return;
    try {
        if (!Positionne(m_dernierCode)) return;
        dao::Recordset& rs = table(0);
        if (suivant)
            rs.MoveNext();
        else
            rs.MovePrevious();
        // Past either end the cursor returns to the record shown and the sheet does not change:
        // with A, B and C, next on C stays on C.
        if (rs.Eof() || rs.Bof()) {
            Positionne(m_dernierCode);
            return;
        }
        const QString code = texteCode(rs(QStringLiteral("Code")).Value());
        Init(code, ModeModification);
        RafraichitFiche();
    } catch (const vb::Erreur& e) {
        piege(m_def.classe + QStringLiteral(" (Init)"), e);
    }
}

// Messages stay off after the call, until RazFiche() switches them on. A refused check can then be
// read with Meserreur().
bool ClsFiche::Ecrit()
{
    m_messages = false;
    return Maj() != MajNonEcrite;
}

// More than a test: the record found is loaded into the object, and a missing one empties its
// fields.
bool ClsFiche::Existe(const QString& code)
{
    m_messages = false;
    return Init(code, ModeModification);
}

// Unlike Existe(), true does not prove that the record exists: a missing code gives an emptied
// record, and a blank code is replaced by the next free one.
bool ClsFiche::Lit(const QString& code)
{
    m_messages = false;
    return Init(code, ModeCreationCode);
}

// ---------------------------------------------------------------------------------------------
// The code and its reservation

void ClsFiche::setCode(const QString& code)
{
    if (code.trimmed().isEmpty()) {
        // A blank code holds nothing: the sheet's "Quitter" clears the code this way.
        libereReservation();
    } else if (code != m_code) {
        // The code is reserved as soon as it is entered, not at the write, so two stations do not
        // prepare the same new record.
        const QString detenteur = company::VerrouEnregistrement(m_def.tache, code, m_def.tachesRelatives);
        if (!detenteur.isEmpty()) {
            boite(detenteur + m_def.prefixeReservation + code
                    + QStringLiteral(" est en instance de création@ sur le poste indiqué ci-dessus."),
                m_def.titreReservation);
            if (FicheFenetre* f = GetFeuille()) {
                f->RestaureCode();
                core::ecran().DoEvents();
                // Leaving here skips the assignment below: m_code, m_reserve and m_modifie keep
                // their values while the sheet shows the former code again.
                return;
            }
        } else {
            // Released only now that the new code is held, so a refusal never costs the
            // reservation already owned.
            if (!m_reserve.isEmpty() && m_reserve != code) session::LibereOptionContexte(m_def.tache, m_reserve);
            m_reserve = code;
        }
    }
    if (code != m_code) m_modifie = true;
    m_code = code;
}

// ---------------------------------------------------------------------------------------------
// The sheet

void ClsFiche::Affiche(const QString& parent)
{
    if (!m_initialise) return;
    try {
        BoucleFiche(parent);
    } catch (const vb::Erreur& e) {
        piege(m_def.classe + QStringLiteral(" (") + m_def.contexteAffiche + u')', e);
    }
}

// ---------------------------------------------------------------------------------------------
// Checks and write

QStringList ClsFiche::manquants() const
{
    QStringList m;
    if (m_code.trimmed().isEmpty()) m << QStringLiteral("le code,");
    if (m_nom.trimmed().isEmpty()) m << QStringLiteral("la désignation,");
    return m;
}

bool ClsFiche::ControleFiche()
{
    // Each missing item carries its own comma and the last one is cut: with both missing, the text
    // is "Veuillez renseigner le code,la désignation." An item added by a derived class must end
    // with a comma too, or it loses a letter.
    QString elements = manquants().join(QString());
    if (!elements.isEmpty()) {
        elements.chop(1);
        return refuse(QStringLiteral("Veuillez renseigner ") + elements + u'.');
    }
    // The class's own checks run only when the required fields are filled, so they can count on
    // them.
    return controlesClasse();
}

// With messages off nobody can be asked, and m_reponseDefaut decides. Otherwise only the first
// button, "Oui", gives true.
bool ClsFiche::ConfirmeRemplacement(const QString& code)
{
    const QString message = m_def.prefixeRemplacement + code + QStringLiteral(" existe déjà.");
    m_message = message;
    if (!m_messages) return m_reponseDefaut;
    return core::MsgBoite(QStringLiteral("?#") + message + QStringLiteral("@Ces données vont être remplacées par votre saisie")
                   + QStringLiteral("@Confirmez-vous cette mise à jour ?"),
               kMiseAJour, QStringLiteral("&Oui;+-&Non"), m_def.aide)
        == 1;
}

// Returns 0 once the record is written and MajNonEcrite for a refusal or an error. The order
// matters: checks, question about an existing code, header, lines, then the list.
int ClsFiche::Maj()
{
    if (!m_initialise && !ClasseInit()) return MajNonEcrite;
    try {
        // Logged before the checks, so a refused write leaves its entry too.
        session::JournalUtilisateur(m_def.optionJournal, m_def.journalMaj);
        if (!ControleFiche()) return MajNonEcrite;
        // A record being created or copied must not overwrite another of the same code
        // without the user's word.
        const bool nouveau = m_mode != ModeModification;
        if (nouveau && Positionne(m_code) && !ConfirmeRemplacement(m_code)) return MajNonEcrite;
        dao::Recordset& rs = table(0);
        // Seek again: the question above let other objects of the class move the cursor.
        if (Positionne(m_code)) {
            // The presence of the code decides between editing and adding, not m_mode: in
            // modification, a code missing from the table is added.
            rs.Edit();
        } else {
            rs.AddNew();
            rs(QStringLiteral("Code")) = vb::Variant(m_code);
        }
        rs(QStringLiteral("Nom")) = vb::Variant(m_nom);
        // Not every table has this field, and naming a missing one would raise an error.
        if (rs.fields().contains(QStringLiteral("DateDerModif"))) rs(QStringLiteral("DateDerModif")) = vb::Variant(vb::Now());
        // Must come between Edit() or AddNew() and the update below, since it fills the same
        // pending row.
        ecritEntete(rs);
        if (core::MajEnregistrement(rs) != core::StatutOk) return MajNonEcrite;
        // The lines follow the header, so none are written when the header's update fails.
        ecritLignes();
        m_modifie = false;
    } catch (const vb::Erreur& e) {
        piege(m_def.contexteMaj, e);
        try {
            // Drops the pending row, so the recordset, perhaps shared, is not left in edit mode
            // for its next user.
            if (table(0).EditMode() != 0) table(0).CancelUpdate();
        } catch (const vb::Erreur&) {
        }
        return MajNonEcrite;
    }
    // Reached only after a successful write, and outside the try: an error in re-reading the list
    // is not reported as a failed write.
    relitListeApresEcriture();
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The list's call-back

void ClsFiche::reinitialiseListe()
{
    // The sheet goes first, while the object behind it still has its state. Afterwards
    // m_initialise is false, so the next Init() runs ClasseInit() again.
    FermeFiche();
    RazFiche();
}

void ClsFiche::imprimeDepuisListe(lists::Liste& liste)
{
    session::JournalUtilisateur(m_def.optionJournal, m_def.journalEdition);
    ImprimeListe(liste, m_def.codeListe);
}

void ClsFiche::piegeListe(const vb::Erreur& e)
{
    piege(m_def.classe + QStringLiteral(" (FromQorListe)"), e);
}

void ClsFiche::supprimeDepuisListe(lists::Liste& liste)
{
    // Logged before the confirmation, so a deletion the user declines is recorded as well.
    session::JournalUtilisateur(m_def.optionJournal, m_def.journalSuppression);
    lists::DemandeConfirmation d;
    d.action = QStringLiteral("suppression");
    d.nom = m_def.nom;
    d.feminin = m_def.feminin;
    d.supprimeMaintenant = true;
    d.aide = m_def.aide;
    ConfirmeSurListe(liste, d);
}

} // namespace accounts
