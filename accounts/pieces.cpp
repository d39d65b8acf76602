/*
 * Holds a voucher model in memory, moves it between its three tables and works out when its next
 * voucher is due. The base class ClsFiche is given a definition of the tables, tasks and texts,
 * and the overrides here supply the reading, writing and checking particular to vouchers. Lines
 * and posts are numbered from 1, in memory as in the tables, and a row is reached by seeking its
 * code and ranks, which moves the recordset shared by the reading and writing code. The schedule
 * is completed with defaults both for a new model and after a read, so GetNextdate normally finds
 * its months filled in.
 */
#include "accounts/pieces.h"

#include "accounts/formules.h"
#include "company/reservations.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "platform/dao/transaction.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "platform/vb/numeroserreur.h"
#include "server/clsjournal.h"
#include "session/acces.h"
#include "session/societe.h"

namespace accounts {

namespace {

    // These values are the positions of the tables in definitionPiece, and are what cherche, table
    // and the Positionne methods go by; the two orders have to stay the same.
    enum TablesPiece { TableEntetes = 0, TableLignes = 1, TablePostes = 2 };

    // The task under which a deletion reserves a model. It differs from the editing task, and each
    // of the two names the other as related, so that editing and deleting the same model exclude
    // each other.
    constexpr int TacheSuppression = 22;

    DefinitionClasse definitionPiece()
    {
        DefinitionClasse d;
        d.classe = QStringLiteral("ClsPiece");
        d.codeListe = QStringLiteral("LPIECES");
        // Each table is paired with the index used to seek it. The number of values given to a
        // seek follows that index: code and line for PieceL; code, line and post rank for PieceA.
        d.tables = { { QStringLiteral("PieceE"), QStringLiteral("Code") },
            { QStringLiteral("PieceL"), QStringLiteral("CodeLig") },
            { QStringLiteral("PieceA"), QStringLiteral("CodeLigLigA") } };
        d.fenetre = QStringLiteral("frmPieces");
        d.tache = 21;
        // A model being edited may not be deleted meanwhile.
        d.tachesRelatives = { QString::number(TacheSuppression) };
        d.aide = 23;
        d.nom = QStringLiteral("pièce");
        d.feminin = true;
        d.prefixeReservation = QStringLiteral("@La pièce ");
        d.titreReservation = QStringLiteral("Pièce déjà réservé");
        d.prefixeRemplacement = QStringLiteral("La pièce ");
        d.optionJournal = QStringLiteral("Initialisation");
        d.journalMaj = QStringLiteral("Mise à jour de pièces automatiques");
        d.journalSuppression = QStringLiteral("Suppression de pièces automatiques");
        d.journalEdition = QStringLiteral("Edition de pièces automatiques");
        d.contexteAffiche = QStringLiteral("ClasseAffiche");
        d.contexteMaj = QStringLiteral("ClsPiece (MAJ)");
        return d;
    }

    // Covers Null, as read from a column, and Empty, as held in memory for no date. An empty
    // string is not covered, so setDateProg tests for it separately.
    bool vide(const vb::Variant& v)
    {
        return v.isNull() || v.isEmpty();
    }

    int entier(const dao::Recordset& rs, const QString& champ)
    {
        const vb::Variant v = rs(champ).Value();
        return vide(v) ? 0 : static_cast<int>(vb::CLng(v));
    }

    // Any non-zero number is true, because Jet stores True as -1; a Null column reads as false.
    bool booleen(const dao::Recordset& rs, const QString& champ)
    {
        const vb::Variant v = rs(champ).Value();
        return !vide(v) && vb::CDbl(v) != 0;
    }

    vb::Variant date(const dao::Recordset& rs, const QString& champ)
    {
        const vb::Variant v = rs(champ).Value();
        return vide(v) ? vb::Variant() : vb::Variant(vb::CDate(v));
    }

    // The schedule works in whole months, so its limits are brought to day 1: 31/12/2024 becomes
    // 01/12/2024.
    vb::DateVB premierDuMois(const vb::Variant& d)
    {
        return vb::DateSerial(vb::Year(d), vb::Month(d), 1);
    }

    // Absence is Empty in memory but Null in a column, so it is converted on the way out.
    vb::Variant enBase(const vb::Variant& d)
    {
        return vide(d) ? vb::Variant(vb::Null) : d;
    }

} // namespace

ClsPiece::ClsPiece()
    : ClsFiche(definitionPiece())
{
}

// The side and the percentages do not count: a line with only a side, or a percentage without a
// post, is blank, and ecritLignes removes its rows.
bool ClsPiece::Ligne::vide() const
{
    if (!compte.trimmed().isEmpty() || !libAuto.trimmed().isEmpty() || !libManu.trimmed().isEmpty()
        || !formule.trimmed().isEmpty())
        return false;
    for (const Poste& p : postes)
        if (!p.poste.trimmed().isEmpty()) return false;
    return true;
}

ClsPiece::Ligne& ClsPiece::ligne(int i)
{
    if (i < 1 || i > LignesModele) vb::leveErreur(vb::ErrIndiceHorsSelection);
    return m_lignes[static_cast<size_t>(i - 1)];
}

const ClsPiece::Ligne& ClsPiece::ligne(int i) const
{
    if (i < 1 || i > LignesModele) vb::leveErreur(vb::ErrIndiceHorsSelection);
    return m_lignes[static_cast<size_t>(i - 1)];
}

ClsPiece::Poste& ClsPiece::poste(int i, int j)
{
    // The post's rank is checked here and the line's number by ligne, so either one out of range
    // raises the same error.
    if (j < 1 || j > PostesLigneModele) vb::leveErreur(vb::ErrIndiceHorsSelection);
    return ligne(i).postes[static_cast<size_t>(j - 1)];
}

const ClsPiece::Poste& ClsPiece::poste(int i, int j) const
{
    if (j < 1 || j > PostesLigneModele) vb::leveErreur(vb::ErrIndiceHorsSelection);
    return ligne(i).postes[static_cast<size_t>(j - 1)];
}

// ---------------------------------------------------------------------------------------------
// Values

void ClsPiece::setDevise(const QString& devise)
{
    change(m_devise, devise.trimmed().isEmpty() ? core::dossier().MonnaieDossier : devise);
}

// A text of five characters is taken as "mm/yy" and given a day before conversion: "03/24" becomes
// "01/03/24". A full date such as 17/03/2024 is brought back to 01/03/2024, and a value that gives
// no date becomes Empty.
vb::Variant ClsPiece::mois_(const vb::Variant& valeur)
{
    if (vide(valeur)) return {};
    vb::Variant v = valeur;
    if (v.isString() && vb::CStr(v).trimmed().size() == 5) v = vb::Variant(QStringLiteral("01/") + vb::CStr(v).trimmed());
    const vb::Variant d = core::DateSiecle(v);
    return vide(d) ? vb::Variant() : vb::Variant(premierDuMois(d));
}

// Unlike the first and last months, this date keeps its day. Blank text and a value that gives no
// date both clear it.
void ClsPiece::setDateProg(const vb::Variant& date)
{
    if (vide(date) || (date.isString() && vb::CStr(date).trimmed().isEmpty())) {
        change(m_dateProg, vb::Variant());
        return;
    }
    const vb::Variant d = core::DateSiecle(date);
    change(m_dateProg, vide(d) ? vb::Variant() : d);
}

void ClsPiece::setAposte(int i, int j, const QString& code)
{
    // The flag is raised only when change reports a different value, so setting the same post
    // again leaves it as it was.
    if (change(poste(i, j).poste, code)) m_analytiqueModifie = true;
}

void ClsPiece::setApourcent(int i, int j, double pourcent)
{
    if (change(poste(i, j).pourcent, pourcent)) m_analytiqueModifie = true;
}

// ---------------------------------------------------------------------------------------------
// Loading and writing

bool ClsPiece::PositionneL(const QString& code, int ligne)
{
    // An error during the seek counts as a row not found, so callers have a single false case to
    // handle.
    try {
        return cherche(TableLignes, { vb::Variant(code), vb::Variant(ligne) });
    } catch (const vb::Erreur&) {
        return false;
    }
}

bool ClsPiece::PositionneLA(const QString& code, int ligne, int ligA)
{
    try {
        return cherche(TablePostes, { vb::Variant(code), vb::Variant(ligne), vb::Variant(ligA) });
    } catch (const vb::Erreur&) {
        return false;
    }
}

// Day and interval go to 0, which stands for "not set" and is what completeProgramme looks for
// when it puts in the defaults.
void ClsPiece::videEnregistrement()
{
    m_note.clear();
    m_type.clear();
    m_journal.clear();
    m_devise.clear();
    m_auto = m_simul = false;
    m_jourProg = m_inter = 0;
    m_debProg = m_finProg = m_dateProg = vb::Variant();
    m_lignes.fill(Ligne());
    m_analytiqueModifie = false;
}

void ClsPiece::nouvelEnregistrement()
{
    m_devise = core::dossier().MonnaieDossier;
    completeProgramme();
}

// Fills only what is missing, so values read or set earlier are kept. It runs after the fields are
// loaded; called before, its defaults would be overwritten by the blanks of the record.
void ClsPiece::completeProgramme()
{
    if (vide(m_debProg)) m_debProg = core::dossier().DateDebutExercices;
    if (vide(m_finProg)) m_finProg = core::dossier().DateFinExercices;
    if (m_jourProg == 0) m_jourProg = 1;
    if (m_inter == 0) m_inter = 1;
}

void ClsPiece::litEnregistrement(dao::Recordset& e)
{
    const QString code = core::TexteOuVide(e(QStringLiteral("Code")).Value());
    m_type = core::TexteOuVide(e(QStringLiteral("Type")).Value());
    m_simul = booleen(e, QStringLiteral("SIMUL"));
    m_devise = core::TexteOuVide(e(QStringLiteral("Devise")).Value());
    m_auto = booleen(e, QStringLiteral("automatique"));
    m_debProg = date(e, QStringLiteral("DebProg"));
    m_finProg = date(e, QStringLiteral("FinProg"));
    m_dateProg = date(e, QStringLiteral("DateProg"));
    m_jourProg = entier(e, QStringLiteral("jourProg"));
    m_inter = entier(e, QStringLiteral("Intervalle"));
    m_journal = core::TexteOuVide(e(QStringLiteral("Journal")).Value());
    m_note = core::TexteOuVide(e(QStringLiteral("Note")).Value());
    m_analytiqueModifie = false;
    // PositionneL and PositionneLA move these same recordsets, so the fields read through l and a
    // belong to the row of the latest successful seek.
    dao::Recordset& l = table(TableLignes);
    dao::Recordset& a = table(TablePostes);
    // Each line by its own seek: a gap leaves a blank line and the later ones in place; a
    // line's posts are read up to the first missing rank.
    for (int i = 1; i <= LignesModele; ++i) {
        Ligne& lg = ligne(i);
        // Cleared before the seek, so that a line without a row does not keep the content of the
        // model held before.
        lg = Ligne();
        if (!PositionneL(code, i)) continue;
        lg.compte = core::TexteOuVide(l(QStringLiteral("Compte")).Value());
        lg.libAuto = core::TexteOuVide(l(QStringLiteral("LibAuto")).Value());
        lg.libManu = core::TexteOuVide(l(QStringLiteral("LibManu")).Value());
        lg.sens = entier(l, QStringLiteral("Sens"));
        lg.formule = core::TexteOuVide(l(QStringLiteral("Formule")).Value());
        for (int j = 1; j <= PostesLigneModele; ++j) {
            if (!PositionneLA(code, i, j)) break;
            Poste& p = poste(i, j);
            p.poste = core::TexteOuVide(a(QStringLiteral("Poste")).Value());
            const vb::Variant pc = a(QStringLiteral("Pourcent")).Value();
            p.pourcent = vide(pc) ? 0.0 : vb::CDbl(pc);
        }
    }
    // A model stored without months, day or interval is given the defaults in memory; its row
    // changes only at the next write.
    completeProgramme();
}

void ClsPiece::ecritEntete(dao::Recordset& e)
{
    e(QStringLiteral("Note")) = vb::Variant(m_note);
    e(QStringLiteral("Type")) = vb::Variant(m_type);
    e(QStringLiteral("SIMUL")) = vb::Variant(m_simul);
    e(QStringLiteral("Devise")) = vb::Variant(m_devise);
    e(QStringLiteral("automatique")) = vb::Variant(m_auto);
    // The months are stored as their first day even when the default put in another one: a fiscal
    // year ending on 31/12/2024 is written as 01/12/2024. Nothing is lost, since GetNextdate takes
    // the last month up to its final day.
    e(QStringLiteral("DebProg")) = vide(m_debProg) ? vb::Variant(vb::Null) : vb::Variant(premierDuMois(m_debProg));
    e(QStringLiteral("FinProg")) = vide(m_finProg) ? vb::Variant(vb::Null) : vb::Variant(premierDuMois(m_finProg));
    // The date of the last generation is stored with its real day, unlike the two months above.
    e(QStringLiteral("DateProg")) = enBase(m_dateProg);
    e(QStringLiteral("jourProg")) = vb::Variant(m_jourProg);
    e(QStringLiteral("Intervalle")) = vb::Variant(m_inter);
    e(QStringLiteral("Journal")) = vb::Variant(m_journal);
    e(QStringLiteral("DateDerModif")) = vb::Variant(vb::Now());
}

void ClsPiece::ecritLignes()
{
    // Every line and post held is written; the rows of blank lines, and of posts after a line's
    // last one, are removed so that nothing of an earlier content comes back.
    const QString code = vCode();
    dao::Recordset& l = table(TableLignes);
    dao::Recordset& a = table(TablePostes);
    for (int i = 1; i <= LignesModele; ++i) {
        const Ligne& lg = ligne(i);
        // Decided once for both tables: a blank line loses its PieceL row here and, with dernier
        // left at 0, all its PieceA rows below.
        const bool videL = lg.vide();
        if (videL) {
            if (PositionneL(code, i)) l.Delete();
        } else {
            // The seek makes the row current for Edit. A new row also needs its key, code and line
            // number, without which later seeks would not find it.
            if (PositionneL(code, i)) {
                l.Edit();
            } else {
                l.AddNew();
                l(QStringLiteral("Code")) = vb::Variant(code);
                l(QStringLiteral("Lig")) = vb::Variant(i);
            }
            l(QStringLiteral("Compte")) = vb::Variant(lg.compte);
            l(QStringLiteral("LibAuto")) = vb::Variant(lg.libAuto);
            l(QStringLiteral("LibManu")) = vb::Variant(lg.libManu);
            l(QStringLiteral("Sens")) = vb::Variant(lg.sens);
            l(QStringLiteral("Formule")) = vb::Variant(lg.formule);
            l.Update();
        }
        // The highest rank with a post. Blank ranks below it are still written, because reading
        // stops at the first missing rank: with posts at 1 and 3, rank 2 is written blank and
        // ranks 4 to 10 are removed.
        int dernier = 0;
        if (!videL)
            for (int j = 1; j <= PostesLigneModele; ++j)
                if (!poste(i, j).poste.trimmed().isEmpty()) dernier = j;
        for (int j = 1; j <= PostesLigneModele; ++j) {
            // The seek comes before Delete and Edit because both act on the current row.
            const bool existe = PositionneLA(code, i, j);
            if (j > dernier) {
                if (existe) a.Delete();
                continue;
            }
            if (existe) {
                a.Edit();
            } else {
                a.AddNew();
                a(QStringLiteral("Code")) = vb::Variant(code);
                a(QStringLiteral("Lig")) = vb::Variant(i);
                a(QStringLiteral("LigA")) = vb::Variant(j);
            }
            a(QStringLiteral("Poste")) = vb::Variant(poste(i, j).poste);
            a(QStringLiteral("Pourcent")) = vb::Variant(poste(i, j).pourcent);
            a.Update();
        }
    }
    // Lowered only after all rows are written; an error on the way leaves the flag as it was.
    m_analytiqueModifie = false;
}

// ---------------------------------------------------------------------------------------------
// Checks

QStringList ClsPiece::manquants() const
{
    // The schedule's items only matter to a scheduled model: a blank journal lets a manual model
    // be entered in every journal of its type.
    QStringList m;
    if (vCode().trimmed().isEmpty()) m << QStringLiteral("@le code de la pièce,");
    if (vNom().trimmed().isEmpty()) m << QStringLiteral("@la désignation,");
    if (m_type.trimmed().isEmpty()) m << QStringLiteral("@le type de pièce,");
    if (m_auto) {
        if (vide(m_debProg)) m << QStringLiteral("@le mois de début de programmation,");
        if (vide(m_finProg)) m << QStringLiteral("@le mois de fin de programmation,");
        // Loading turns an interval of 0 into 1, so this is reached when 0 was set afterwards.
        if (m_inter == 0) m << QStringLiteral("l'intervalle mensuel,");
        if (m_journal.trimmed().isEmpty()) m << QStringLiteral("le code du journal,");
    }
    return m;
}

// Stops at the first failure, in the order journal, type, content. A blank journal skips the first
// two checks, which suits a model that is not scheduled.
bool ClsPiece::controlesClasse()
{
    if (!m_journal.trimmed().isEmpty()) {
        server::ClsJournal journal;
        if (!journal.Existe(m_journal))
            return refuse(QStringLiteral("Le journal '") + m_journal + QStringLiteral("' n'existe pas.")
                + QStringLiteral("@Vous devez le créer."));
        // The type is read from the journal object on which Existe has just succeeded, so the two
        // calls must stay in this order.
        if (journal.vType() != m_type)
            return refuse(QStringLiteral("Veuillez modifier le type de la pièce ") + QStringLiteral("@ou le code du journal ")
                + QStringLiteral("@pour que ceux-ci soient du même type."));
    }
    // One line with an account is enough; labels or formulas alone do not make a voucher.
    for (const Ligne& lg : m_lignes)
        if (!lg.compte.trimmed().isEmpty()) return true;
    return refuse(QStringLiteral("Veuillez définir le contenu de cette pièce,@en saisissant au moins une ligne d'écriture."));
}

// The result is the verdict of VerifieFormule, whether or not there are messages. Without any, the
// message held earlier is left as it is.
bool ClsPiece::IsFormuleOk(QString& formule, int ligne)
{
    QStringList messages;
    const bool ok = VerifieFormule(formule, ligne, messages);
    if (messages.isEmpty()) return ok;
    QStringList textes;
    for (const QString& m : messages) {
        // The leading "!#" is meant for the message box, so it is taken off the kept text while
        // the box receives the message whole.
        textes << (m.startsWith(QLatin1String("!#")) ? m.mid(2) : m);
        if (this->messages()) core::MsgBoite(m, QStringLiteral("Erreur de saisie"), QString(), definition().aide);
    }
    m_message = textes.join(u'\r');
    return ok;
}

// ---------------------------------------------------------------------------------------------
// The schedule

vb::Variant ClsPiece::GetNextdate(const vb::Variant& precedente)
{
    // Both limits are required; without one of them there is no due date at all.
    if (vide(m_debProg) || vide(m_finProg)) return {};
    vb::DateVB base;
    // A date given by the caller takes precedence over the last generation held, so a caller can
    // walk through the schedule without changing the model. The month may go past 12, as
    // DateSerial carries it into the next year: 15/11/2024 with an interval of 3 asks for month 14
    // and gives 01/02/2025.
    if (!vide(precedente))
        base = vb::DateSerial(vb::Year(precedente), vb::Month(precedente) + m_inter, 1);
    else if (vide(m_dateProg))
        base = premierDuMois(m_debProg);
    else
        base = vb::DateSerial(vb::Year(m_dateProg), vb::Month(m_dateProg) + m_inter, 1);
    // Year and month are read back from the normalised date, since the sum of month and interval
    // may have passed 12.
    const int annee = vb::Year(vb::Variant(base));
    const int mois = vb::Month(vb::Variant(base));
    int jour = std::max(m_jourProg, 1);
    // DateSerial rolls a day that does not exist into the next month, so the day is lowered until
    // the month holds. Day 31 in February 2024 goes through 31 and 30, which fall in March, and
    // stops at 29. The planned day itself is unchanged, so March gets 31 again.
    while (jour > 1 && vb::Month(vb::Variant(vb::DateSerial(annee, mois, jour))) != mois)
        --jour;
    const vb::DateVB echeance = vb::DateSerial(annee, mois, jour);
    const vb::DateVB debut = premierDuMois(m_debProg);
    // Day 0 of the following month is the last day of the final month, so a due date late in that
    // month is still accepted.
    const vb::DateVB fin = vb::DateSerial(vb::Year(m_finProg), vb::Month(m_finProg) + 1, 0);
    // A date before the first month is refused as well as one after the last, for instance when
    // the schedule was moved forward after a generation.
    if (echeance.serie < debut.serie || echeance.serie > fin.serie) return {};
    return vb::Variant(echeance);
}

// Meant to be called repeatedly with the code it last returned: the strict comparison moves on to
// the next one, and an empty code starts from the beginning. Each success replaces the model held
// in memory.
QString ClsPiece::GetAGenerer(const vb::Variant& date, const QString& code)
{
    (void)date;
    try {
        const vb::Variant suivant = core::ValeurRequete(
            QStringLiteral("SELECT TOP 1 Code FROM PieceE WHERE automatique <> 0 AND Code > ") + jetsql::sqlTexte(code)
            + QStringLiteral(" ORDER BY Code"));
        if (vide(suivant)) return {};
        const QString trouve = vb::CStr(suivant);
        // The message setting is put back after Init, so loading the model does not change what
        // the caller chose.
        const bool afficher = messages();
        const bool lu = Init(trouve, ModeModification);
        SetMessage(afficher);
        return lu ? trouve : QString();
    } catch (const vb::Erreur& e) {
        piege(QStringLiteral("ClsPiece (GetAGenerer)"), e);
        return {};
    }
}

void ClsPiece::EnleveLigneEnMemoire(int n)
{
    try {
        // Called only for its range check: a bad number raises the error before any line has
        // moved, and the handler below deals with it.
        ligne(n);
        for (int i = n; i < LignesModele; ++i)
            ligne(i) = ligne(i + 1);
        ligne(LignesModele) = Ligne();
        marqueModifie();
        // Posts move with their lines, so the analytic content counts as changed even if no post
        // was edited.
        m_analytiqueModifie = true;
    } catch (const vb::Erreur& e) {
        piege(QStringLiteral("ClsPiece (EnleveLigneEnMemoire)"), e);
    }
}

void ClsPiece::InsereLigneEnMemoire(int n)
{
    try {
        ligne(n);
        for (int i = LignesModele; i > n; --i)
            ligne(i) = ligne(i - 1);
        ligne(n) = Ligne();
        marqueModifie();
        m_analytiqueModifie = true;
    } catch (const vb::Erreur& e) {
        piege(QStringLiteral("ClsPiece (InsereLigneEnMemoire)"), e);
    }
}

// ---------------------------------------------------------------------------------------------
// Deletion and the list

bool ClsPiece::Supprime(const QString& code)
{
    // The model goes with its lines and posts, or stays whole: posts left behind would come back
    // under a later model of the same code.
    dao::Database& db = core::base().DbDossier;
    const QString cle = jetsql::sqlTexte(code);
    try {
        // dbFailOnError turns a failed delete into an error, so valide is reached only when all
        // three tables have been treated. An error leaves the block without it and the method
        // returns false.
        dao::Transaction transaction(dao::DBEngine().Workspaces(0));
        for (const QString& t : { QStringLiteral("PieceE"), QStringLiteral("PieceL"), QStringLiteral("PieceA") })
            db.Execute(QStringLiteral("DELETE * FROM ") + t + QStringLiteral(" WHERE ") + t + QStringLiteral(".Code =") + cle,
                dao::dbFailOnError);
        transaction.valide();
        return true;
    } catch (const vb::Erreur& e) {
        piege(QStringLiteral("ClsPiece (Supprime)"), e);
        return false;
    }
}

void ClsPiece::supprimeDepuisListe(lists::Liste& liste)
{
    SupprimePieceAuto(liste);
}

void ClsPiece::SupprimePieceAuto(lists::Liste& liste)
{
    // This entry is made before the question, so it is made even when the user then answers "Non".
    session::JournalUtilisateur(definition().optionJournal, definition().journalSuppression);
    const bool plusieurs = liste.NbrSelect() > 1;
    const QString question = QStringLiteral("!#Voulez-vous vraiment supprimer ")
        + (plusieurs ? QStringLiteral("ces pièces ?") : QStringLiteral("cette pièce ?"));
    if (core::MsgBoite(question, QStringLiteral("Suppression Pièces automatiques"), QStringLiteral("&Oui;&Non")) != 1)
        return;
    int supprimees = 0;
    ParcourtLignesMarquees(liste, [&](const QString& code) {
        // The related tasks include the deletion itself, so two workstations cannot delete the
        // same model at once, as well as the editing task from the definition.
        const QString detenteur = company::VerrouEnregistrement(TacheSuppression, code,
            { QString::number(definition().tache), QStringLiteral("23"), QString::number(TacheSuppression) });
        if (!detenteur.isEmpty()) {
            core::MsgBoite(detenteur, QStringLiteral("Accès refusé - Suppression Pièce automatique ") + code);
            // Returns true here too, as on every path of this function: a model that is held or
            // could not be deleted is treated like the others as far as the walk is concerned.
            return true;
        }
        const bool supprime = Supprime(code);
        // Released whether or not the deletion succeeded. Supprime turns its VB errors into false,
        // so they do not skip this line.
        session::LibereOptionContexte(TacheSuppression, code);
        // The rows are gone from the tables already: the list only lets go of the mark and
        // stands on the next one; it reads its rows again at the end.
        if (!supprime) return true;
        ++supprimees;
        // The count is tested again after Selectionne because letting go of the mark may have
        // removed the last one, leaving no next line to move to.
        if (liste.NbrSelect() > 0) {
            liste.Selectionne(true);
            if (liste.NbrSelect() > 0) liste.MoveNext();
        }
        return true;
    });
    // The rows are read again only when something was deleted, while the display is brought up to
    // date in either case.
    if (supprimees > 0) liste.RegenereRcs();
    liste.SynchroAff(true);
}

QString ClsPiece::ConditionFiltre(bool abonnements, bool manuelles)
{
    // Both buttons ticked, or neither, means no restriction; only a single tick gives a condition.
    if (abonnements == manuelles) return {};
    return abonnements ? QStringLiteral("PieceE.automatique<>0") : QStringLiteral("PieceE.Automatique=0");
}

// Actions 10 and 11 are the two check buttons, under the same numbers Coche uses. Either one
// rebuilds the filter from the state of both; any other action returns false as not handled here.
bool ClsPiece::autreAction(lists::Liste& liste, int action)
{
    if (action != 10 && action != 11) return false;
    liste.AddWhere(ConditionFiltre(liste.Coche(10), liste.Coche(11)));
    return true;
}

} // namespace accounts
