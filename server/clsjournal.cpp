/*
 * Loads, checks, saves and deletes accounting journals kept in the Journaux table, together with
 * their JournauxEtebac rows, and works out which dates a journal still accepts. charge fills the
 * fields from the row under the shared etat() cursor, the setters change them, and Maj checks them
 * and writes everything in one transaction. CumulInit and CumulMaj form a shorter path for the
 * totals and the piece number. Both paths compare the totals with the figures kept at load time,
 * so a load must come before a save, and a save reads the totals again. The date methods rest on
 * m_moisClot and the dates of the open dossier.
 */
#include "server/clsjournal.h"

#include "company/clespreferences.h"
#include "company/preferences.h"
#include "company/transaction.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/rib.h"
#include "core/valeurs.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "server/comptage.h"
#include "server/serveur.h"
#include "session/societe.h"

namespace server {
namespace {

    const QString kTitreJournaux = QStringLiteral("Journaux");
    constexpr long kAideJournaux = 17;
    // The limit counts a closing "d" or "c" too: "12345678d" is exactly 9 characters long and
    // still accepted.
    constexpr int kLongueurRacine = 9;
    constexpr int kTailleCodeJournal = 5;

    const QString kChiffres = QStringLiteral("0123456789");
    const QString kMajusculesChiffres = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");

    // Same order as m_rib: charge and ecritLigne pair the two by index, and index 3 must stay the
    // key that controleAvantEcriture tests.
    const char* const kChampsBanque[] = { "Banque", "GuiChet", "comptebqe", "Rib" };

    // The comparison is case-sensitive, so "a" is not valid and setType would turn it into "D".
    bool typeValide(const QString& type)
    {
        return type == QLatin1String("A") || type == QLatin1String("V") || type == QLatin1String("D")
            || type == QLatin1String("T");
    }

    // Line breaks typed inside a roots list are separators: a CR LF pair becomes "," unless a
    // comma already stands beside it.
    QString sansSautsDeLigne(QString liste)
    {
        liste.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        liste.replace(u'\r', u'\n');
        QString resultat;
        for (int i = 0; i < liste.size(); ++i) {
            const QChar c = liste.at(i);
            if (c != u'\n') {
                resultat += c;
                continue;
            }
            // The test looks at the text built so far, not at the source, so several breaks in a
            // row give one comma: "20", two line breaks, "21" becomes "20,21".
            const bool virguleAvant = resultat.endsWith(u',');
            const bool virguleApres = i + 1 < liste.size() && liste.at(i + 1) == u',';
            if (!virguleAvant && !virguleApres) resultat += u',';
        }
        return resultat;
    }

    // The first wrong character of a root and its position (1-based), or 0.
    int caractereInterdit(const QString& racine)
    {
        for (int i = 0; i < racine.size(); ++i) {
            const QChar c = racine.at(i);
            const bool dernier = i == racine.size() - 1;
            // The first two characters must be digits; from the third on, capital letters are
            // accepted as well.
            const QString& permis = i < 2 ? kChiffres : kMajusculesChiffres;
            if (permis.contains(c)) continue;
            // A lower-case "c" or "d" passes in last place: "4452d" is accepted, while "44d52"
            // stops at position 3.
            if (dernier && (c == u'c' || c == u'd')) continue;
            return i + 1;
        }
        return 0;
    }

    // Whether the account falls under one of the roots (a root may end with "d" or "c").
    bool compteSousRacines(const QString& compte, const QStringList& racines)
    {
        // Shortens the account one character at a time and looks for each prefix in the list.
        // "445660" fails as a whole, then "44566" matches the root "44566" or "44566d". An empty
        // root matches nothing, because the loop stops at one character.
        for (int n = compte.size(); n >= 1; --n) {
            const QString prefixe = compte.left(n);
            if (racines.contains(prefixe) || racines.contains(prefixe + u'd')
                || racines.contains(prefixe + u'c'))
                return true;
        }
        return false;
    }

    // Dates are compared and moved as serial day numbers, so adding 1 gives the next day. Callers
    // test with estDate first where the date may be absent.
    double serieDate(const vb::Variant& date)
    {
        return vb::CDbl(date);
    }

    vb::Variant dateDeSerie(double serie)
    {
        return vb::Variant(vb::DateVB(serie));
    }

    // Tests presence, not content: any value that is neither Null nor Empty counts as a date here.
    bool estDate(const vb::Variant& v)
    {
        return !v.isNull() && !v.isEmpty();
    }

} // namespace

ClsJournal::ClsJournal()
    : ObjetEnregistrement(QStringLiteral("ClsJou"), QStringLiteral("journal"), QStringLiteral("LJOURN"), 10)
{
}

ClsJournal::~ClsJournal() = default;

dao::Recordset ClsJournal::vTable() const
{
    return etat().Journaux;
}

bool ClsJournal::curseurOuvert() const
{
    return !etat().Journaux.isNothing();
}

// With the flag down, controleAvantEcriture leaves the roots alone until setType or setRacines
// changes them.
void ClsJournal::reinitialise()
{
    m_racinesModifiees = false;
}

// Types other than "A" and "V" get an empty list, which controleRacines treats as no restriction.
QString ClsJournal::RacinesPreconisees(const QString& type)
{
    if (type == QLatin1String("A"))
        return QStringLiteral("20,21,22,23,24,25,30,31,32,33,34,35,36,37,38,40,4452,44562,44566,45,471,6");
    if (type == QLatin1String("V")) return QStringLiteral("41,4457,471,7");
    return {};
}

bool ClsJournal::Positionne(const QString& id)
{
    return cherche(etat().Journaux, id);
}

bool ClsJournal::PositionneEte(const QString& code)
{
    dao::Recordset& rs = etat().JournauxEtebac;
    // Seek ">=" stops at the first key equal to or after the code, so the row found may belong to
    // another journal: looking for "BQ" can land on "BQ1". The comparison of the code below
    // settles it.
    rs.Seek(QStringLiteral(">="), code);
    return !rs.NoMatch() && !rs.Eof() && texteChamp(rs, QStringLiteral("Code")) == code;
}

QString ClsJournal::NextFreeCode(const QString& apres)
{
    // Without an initialised class the result is empty, and charge then looks up nothing and goes
    // on as for a journal not found.
    if (!m_classeInitialisee) return {};
    return CodeLibreSuivant(etat().Journaux, QStringLiteral("Code"), kTailleCodeJournal, apres, m_affMessage);
}

void ClsJournal::videValeurs()
{
    m_code.clear();
    m_nom.clear();
    m_type.clear();
    m_note.clear();
    m_caisse = false;
    for (QString& c : m_comptes)
        c.clear();
    m_compteAttente.clear();
    m_compteTresorerie.clear();
    m_racines.clear();
    m_numAuto.clear();
    m_numPiece.clear();
    m_domi.clear();
    for (QString& r : m_rib)
        r.clear();
    m_emet.clear();
    m_transpac.clear();
    m_cheque.clear();
    m_moisClot = vb::Null;
    // "C" is the value that stays when the journal is new or the ModeRapp field can't be read.
    m_modeRapp = QStringLiteral("C");
    m_decouvert = {};
    m_debit = {};
    m_credit = {};
    m_debitCharge = {};
    m_creditCharge = {};
    m_numPieceCharge.clear();
    m_eteMvt.clear();
    m_eteCarte.clear();
}

// Fills the object from the journal id, or prepares a blank one when no row matches. id is passed
// by reference: in ModeCodeLibre an empty id receives the next free code, which the caller gets
// back.
bool ClsJournal::charge(QString& id, int mode)
{
    if (mode == ModeCodeLibre && id.isEmpty()) etape([&] { id = NextFreeCode(); });
    bool trouve = false;
    etape([&] { trouve = !id.isEmpty() && Positionne(id); });
    // Clears what an earlier journal left in the object, so that a field not read below stays
    // blank instead of keeping the old journal's value.
    videValeurs();
    if (trouve) {
        const dao::Recordset& rs = etat().Journaux;
        etape([&] { m_code = texteChamp(rs, QStringLiteral("Code")); });
        etape([&] { m_nom = texteChamp(rs, QStringLiteral("Nom")); });
        etape([&] { m_type = texteChamp(rs, QStringLiteral("Type")); });
        etape([&] { m_caisse = vb::CBool(core::ValeurNonNulle(rs, QStringLiteral("Flcaisse"))); });
        for (int i = 0; i < 9; ++i)
            etape([&] { m_comptes[i] = texteChamp(rs, QStringLiteral("cmpt%1").arg(i + 1)); });
        etape([&] { m_compteAttente = texteChamp(rs, QStringLiteral("CmptAtt")); });
        etape([&] { m_racines = texteChamp(rs, QStringLiteral("Racines")); });
        etape([&] { m_note = texteChamp(rs, QStringLiteral("Note")); });
        etape([&] { m_numAuto = texteChamp(rs, QStringLiteral("NumAuto")); });
        etape([&] { m_numPiece = texteChamp(rs, QStringLiteral("NumPiece")); });
        etape([&] { m_domi = texteChamp(rs, QStringLiteral("domi")); });
        for (int i = 0; i < 4; ++i)
            etape([&] { m_rib[i] = texteChamp(rs, QString::fromLatin1(kChampsBanque[i])); });
        etape([&] { m_emet = texteChamp(rs, QStringLiteral("Emet")); });
        etape([&] { m_transpac = texteChamp(rs, QStringLiteral("Transpac")); });
        etape([&] { m_cheque = texteChamp(rs, QStringLiteral("Cheque")); });
        // The treasury account has a meaning for type "T" alone; for the other types it stays
        // empty, and ecritLigne stores it empty as well.
        if (m_type == QLatin1String("T"))
            etape([&] { m_compteTresorerie = texteChamp(rs, QStringLiteral("cmptsold")); });
        try {
            const QString mode = texteChamp(rs, QStringLiteral("ModeRapp"));
            m_modeRapp = mode;
        } catch (const vb::Erreur&) {
            // an older database without the field
        }
        etape([&] { m_moisClot = rs(QStringLiteral("DernMoisClot")).Value(); });
        // A copy starts with no history: its totals keep the zeros set by videValeurs and its
        // closing date is dropped, while accounts, roots and bank details are taken over.
        if (mode != ModeDuplication) {
            etape([&] {
                m_debit = { montantChamp(rs, QStringLiteral("TotDebN")),
                    montantChamp(rs, QStringLiteral("TotDebN1")), {} };
            });
            etape([&] {
                m_credit = { montantChamp(rs, QStringLiteral("TotCredN")),
                    montantChamp(rs, QStringLiteral("TotCredN1")), {} };
            });
        } else {
            m_moisClot = vb::Null;
        }
        // Index 0 is year N, index 1 is year N+1 and index 2 their sum. The sum exists in memory
        // and is not written to the table.
        m_debit[2] = somme(m_debit[0], m_debit[1]);
        m_credit[2] = somme(m_credit[0], m_credit[1]);
        // Keeps the totals as loaded. Saving works on the gap between these and the current ones,
        // so both must be set together.
        m_debitCharge = { m_debit[0], m_debit[1] };
        m_creditCharge = { m_credit[0], m_credit[1] };
        m_numPieceCharge = m_numPiece;
        etape([&] { chargeSupplements(rs); });
        try {
            m_decouvert = montantChamp(rs, QStringLiteral("MtDecouvert"));
        } catch (const vb::Erreur&) {
        }
    } else {
        // The requested code is kept although no row exists, so that a creation starts with it.
        m_code = id;
        videSupplements();
    }
    bool eteTrouve = false;
    // JournauxEtebac is searched with id and not m_code, and for treasury journals only.
    if (trouve && m_type == QLatin1String("T")) etape([&] { eteTrouve = PositionneEte(id); });
    if (eteTrouve) {
        const dao::Recordset& ete = etat().JournauxEtebac;
        etape([&] { m_eteMvt = texteChamp(ete, QStringLiteral("Mouvement")); });
        etape([&] { m_eteCarte = texteChamp(ete, QStringLiteral("Carte")); });
    }
    // Cleared after the reads, so the copy still receives the source's details but must be given a
    // code of its own before controleAvantEcriture lets it through.
    if (mode == ModeDuplication) m_code.clear();
    appliqueDefauts();
    m_dernierId = id;
    // A missing journal is a failure in ModeLecture alone; in the other modes the blank object is
    // the expected result.
    return mode != ModeLecture || trouve;
}

void ClsJournal::appliqueDefauts()
{
    // The type must be settled first, because the two tests below depend on it: an empty type
    // becomes "D", and the automatic numbering is then read from preference "JD1".
    if (m_type.isEmpty()) m_type = QStringLiteral("D");
    if (m_compteAttente.isEmpty()) m_compteAttente = company::GetPref(company::prefs::CompteAttente);
    if (m_type == QLatin1String("T") && m_compteTresorerie.isEmpty())
        m_compteTresorerie = company::GetPref(QStringLiteral("J11"));
    if (m_numAuto.isEmpty()) m_numAuto = company::GetPref(QStringLiteral("J") + m_type + u'1');
}

void ClsJournal::messageInexistant(const QString& code)
{
    core::MsgBoite(QStringLiteral("!#Le journal '") + code + QStringLiteral("' n'existe pas."),
        kTitreJournaux, QString(), kAideJournaux);
}

// Clears the type along with the name, since both describe the journal that was found.
void ClsJournal::videNom()
{
    m_nom.clear();
    m_type.clear();
}

// Accounts are numbered from 1 to 9, as in the cmpt1 to cmpt9 fields; another number is ignored
// without a message.
void ClsJournal::setCmpt(int i, const QString& compte)
{
    if (i >= 1 && i <= 9) change(m_comptes[i - 1], compte);
}

void ClsJournal::setRib(int i, const QString& valeur)
{
    if (i >= 1 && i <= 4) change(m_rib[i - 1], valeur);
}

// Index 0 is year N, 1 is year N+1 and 2 the sum. Saving sends the first two to the table, so a
// change to index 2 alone alters no stored total.
void ClsJournal::setDebit(int i, vb::Currency montant)
{
    if (i >= 0 && i <= 2) change(m_debit[i], montant);
}

void ClsJournal::setCredit(int i, vb::Currency montant)
{
    if (i >= 0 && i <= 2) change(m_credit[i], montant);
}

void ClsJournal::setMoisClot(const vb::Variant& valeur)
{
    const vb::Variant nouveau = core::EstVide(valeur) ? vb::Variant(vb::Null) : core::DateSiecle(valeur);
    const bool avant = estDate(m_moisClot);
    const bool apres = estDate(nouveau);
    // The object counts as modified when a date appears, disappears or changes its day number. The
    // serials are compared only once both dates are known to exist, which keeps Null out of the
    // conversion.
    if (avant != apres || (avant && serieDate(m_moisClot) != serieDate(nouveau))) m_modifie = true;
    m_moisClot = apres ? nouveau : vb::Variant(vb::Null);
}

// An unknown type is replaced by "D" in the caller's variable too. The type changes even if the
// user then keeps the old roots or the recommended ones are refused.
void ClsJournal::setType(QString& type)
{
    if (!typeValide(type)) type = QStringLiteral("D");
    if (type == m_type) return;
    m_type = type;
    m_modifie = true;
    QString preconisees = RacinesPreconisees(type);
    if (preconisees == m_racines) return;
    bool oui = true;
    // The question is put when there are roots to lose or the journal already exists, and messages
    // are allowed. Otherwise the recommended roots are taken without asking: a new journal with no
    // roots set to "V" receives "41,4457,471,7" directly.
    if ((!m_racines.isEmpty() || m_modeInit == ModeLecture) && m_affMessage) {
        oui = core::MsgBoite(QStringLiteral("?#Les racines autorisées ne correspondent pas aux@")
                      + QStringLiteral("racines préconisées pour ce type de journal.@")
                      + QStringLiteral("Souhaitez-vous les réinitialiser ? "),
                  QStringLiteral("Définition des racines pour le type '") + type + u'\'',
                  QStringLiteral("&Oui;+-&Non"), kAideJournaux)
            == 1;
    }
    // The recommended list goes through the same check as a typed one, so accounts already set on
    // the journal can make it fail and the old roots then stay.
    if (oui && controleRacines(preconisees)) {
        m_racines = preconisees;
        m_racinesModifiees = true;
    }
}

// The caller's text is normalised by the check, even when it is refused. The comparison therefore
// uses the cleaned list, and retyping the same roots with line breaks instead of commas changes
// nothing.
bool ClsJournal::setRacines(QString& racines)
{
    if (!controleRacines(racines)) return false;
    if (racines != m_racines) {
        m_racines = racines;
        m_modifie = true;
        m_racinesModifiees = true;
    }
    return true;
}

// Checks the form of each root first, then that the journal's accounts fall under them. liste is
// rewritten with commas in place of line breaks. Only m_erreur and the message report a failure;
// the stored roots are left to the caller.
bool ClsJournal::controleRacines(QString& liste)
{
    liste = sansSautsDeLigne(liste.trimmed());
    QStringList racines;
    for (const QString& brute : liste.split(u',')) {
        const QString racine = brute.trimmed();
        if (racine.size() > kLongueurRacine)
            return refuse(QStringLiteral("Racine incorrecte ") + racine
                    + QStringLiteral(".@Vous devez saisir la racine du compte")
                    + QStringLiteral("@ sur 9 caractères maximum."),
                QStringLiteral("Erreur"), kAideJournaux);
        if (const int position = caractereInterdit(racine)) {
            QString texte = QStringLiteral("Racine incorrecte ") + racine
                + QStringLiteral(".@Caractère non autorisé : '") + racine.at(position - 1) + u'\'';
            // Positions count from 1. "4A1" stops at position 2 and gets this extra explanation,
            // whereas "41a2" stops at position 3 and does not.
            if (position <= 2)
                texte += QStringLiteral("@Les 2 premiers caractères de la@ racine doivent être numériques.");
            return refuse(texte, QStringLiteral("Erreur"), kAideJournaux);
        }
        racines.append(racine);
    }
    // An empty list means that no account is restricted, so the accounts aren't compared with it.
    if (liste.isEmpty()) return true;
    QStringList horsRacines;
    QStringList comptes(m_comptes.begin(), m_comptes.end());
    // The suspense and treasury accounts obey the roots like the nine numbered ones; accounts left
    // empty are skipped below.
    comptes << m_compteAttente << m_compteTresorerie;
    for (const QString& compte : std::as_const(comptes))
        if (!compte.isEmpty() && !compteSousRacines(compte, racines)) horsRacines.append(compte);
    if (horsRacines.isEmpty()) return true;
    const QString liee = horsRacines.join(QStringLiteral(", "));
    QString texte = liee.size() < 10
        ? QStringLiteral("Le compte ") + liee + QStringLiteral(" ne correspond pas")
        : QStringLiteral("Les comptes définis sur ce journal@") + liee
            + QStringLiteral(" ne correspondent pas");
    texte += QStringLiteral(" aux racines autorisées :@") + liste;
    m_erreur = texte;
    boite(QStringLiteral("!#") + texte + QStringLiteral("@Modifiez la liste des racines. "),
        QStringLiteral("Racines autorisées"), QString(), kAideJournaux);
    return false;
}

// Gathers all missing fields into one message, then checks the bank details and, if they changed,
// the roots. The checks run before Maj opens its transaction, so a refusal leaves the tables
// untouched.
bool ClsJournal::controleAvantEcriture()
{
    QString manque;
    if (m_code.isEmpty()) manque += QStringLiteral("le code,");
    if (m_nom.isEmpty()) manque += QStringLiteral("la désignation,");
    if (m_type.isEmpty()) manque += QStringLiteral("le type du journal,");
    if (m_type == QLatin1String("T") && m_compteTresorerie.isEmpty())
        manque += QStringLiteral("le compte de trésorerie associé à ce journal,");
    if (!manque.isEmpty()) {
        // Each item ends with a comma; the last one is removed before the full stop is added.
        manque.chop(1);
        return refuse(QStringLiteral("Veuillez renseigner ") + manque + u'.', kTitreMaj, kAideJournaux);
    }
    // The four parts are put into standard form in place, and it is this form that is checked and
    // later saved. An empty key skips the check.
    core::NormaliseRib(m_rib[0], m_rib[1], m_rib[2], m_rib[3]);
    if (!m_rib[3].isEmpty() && !core::VerifCleRib(m_rib[0] + m_rib[1] + m_rib[2] + m_rib[3], false))
        return refuse(QStringLiteral("Vérifiez les éléments du R.I.B,@ la clef n'est pas correcte !"),
            kTitreMaj, kAideJournaux);
    // The accounts may have changed since the roots were accepted, so they are compared again. The
    // check rewrites its argument, hence the copy.
    if (m_racinesModifiees) {
        QString racines = m_racines;
        if (!controleRacines(racines)) return false;
    }
    return true;
}

// With seulementMontants, the totals and piece number alone are saved and the field checks are
// skipped. Otherwise the whole row is written, and the result MajEcriteListe tells the caller that
// the journal is new or has changed code.
int ClsJournal::Maj(bool seulementMontants)
{
    if (seulementMontants) return CumulMaj() != 0 ? MajEcrite : MajRefusee;
    if (!controleAvantEcriture()) return MajRefusee;
    const bool creation = m_modeInit != ModeLecture || m_dernierId.isEmpty();
    // Empty for a creation, so the test below then looks for a duplicate whatever the code. For an
    // existing journal, a search is needed only if the code was changed.
    const QString ancien = creation ? QString() : m_dernierId;
    try {
        if (m_code != ancien && Positionne(m_code)) {
            QString texte = QStringLiteral("Le journal ") + m_code + QStringLiteral(" existe déjà.");
            if (m_affMessage) texte += QStringLiteral("@Saisissez un autre code.");
            refuse(texte, kTitreMaj, kAideJournaux);
            return MajRefusee;
        }
        TransactionPoste transaction;
        if (!transaction.debutee())
            return refuse(QStringLiteral("Écriture du journal abandonnée."), kTitreMaj), MajRefusee;
        dao::Recordset& rs = etat().Journaux;
        // The duplicate test may have moved the shared cursor, so the journal is sought again
        // under its old code before the edit. If its row is gone, a new one is added.
        const bool existe = !creation && Positionne(ancien);
        if (existe)
            core::EditeEnregistrementSimple(rs);
        else
            rs.AddNew();
        ecritLigne(rs, !existe);
        if (core::ValideEnregistrement(rs) != core::StatutOk) return MajRefusee;
        // After a change of code, the row kept under the old one would belong to no journal.
        // ecritEtebac then writes the details under the new code.
        if (!ancien.isEmpty() && ancien != m_code)
            core::ExecuteSQL(
                QStringLiteral("DELETE * FROM JournauxEtebac WHERE Code = ") + jetsql::sqlTexte(ancien));
        ecritEtebac();
        session::JournalUtilisateur(
            QStringLiteral("Initialisation"), QStringLiteral("Mise à jour de journaux"));
        if (!transaction.valide())
            return refuse(QStringLiteral("Écriture du journal annulée."), kTitreMaj), MajRefusee;
    } catch (const vb::Erreur& e) {
        piege(QStringLiteral("MAJ"), e);
        return MajRefusee;
    }
    // Comes after the commit, so that the new reference figures are those really stored.
    relitTotaux();
    m_modifie = false;
    m_racinesModifiees = false;
    // From here the object stands for an existing journal under its new code: a second Maj edits
    // the row instead of reporting a duplicate.
    m_dernierId = m_code;
    m_modeInit = ModeLecture;
    return creation || ancien != m_code ? MajEcriteListe : MajEcrite;
}

void ClsJournal::ecritLigne(dao::Recordset& rs, bool creation)
{
    rs(QStringLiteral("Code")) = m_code;
    rs(QStringLiteral("Nom")) = m_nom;
    rs(QStringLiteral("Note")) = m_note;
    rs(QStringLiteral("Type")) = m_type;
    rs(QStringLiteral("Flcaisse")) = m_caisse;
    rs(QStringLiteral("Racines")) = m_racines;
    for (int i = 0; i < 9; ++i)
        rs(QStringLiteral("cmpt%1").arg(i + 1)) = m_comptes[i];
    rs(QStringLiteral("CmptAtt")) = m_compteAttente;
    rs(QStringLiteral("NumAuto")) = m_numAuto;
    rs(QStringLiteral("NumPiece")) = m_numPiece;
    rs(QStringLiteral("domi")) = m_domi;
    for (int i = 0; i < 4; ++i)
        rs(QString::fromLatin1(kChampsBanque[i])) = m_rib[i];
    rs(QStringLiteral("Emet")) = m_emet;
    rs(QStringLiteral("Transpac")) = m_transpac;
    rs(QStringLiteral("Cheque")) = m_cheque;
    // A journal that is no longer of type "T" has its stored treasury account emptied here.
    rs(QStringLiteral("cmptsold")) = m_type == QLatin1String("T") ? m_compteTresorerie : QString();
    rs(QStringLiteral("DernMoisClot")) = m_moisClot;
    // The totals move by what this object changed: another workstation's changes stay.
    const char* const debits[] = { "TotDebN", "TotDebN1" };
    const char* const credits[] = { "TotCredN", "TotCredN1" };
    for (int i = 0; i < 2; ++i) {
        // The loaded figure goes along with the current one so that the gap can be worked out:
        // loaded at 1000 and now 1200, the total moves by 200.
        ajouteEcart(rs, QString::fromLatin1(debits[i]), creation, m_debit[i], m_debitCharge[i]);
        ajouteEcart(rs, QString::fromLatin1(credits[i]), creation, m_credit[i], m_creditCharge[i]);
    }
    rs(QStringLiteral("MtDecouvert")) = m_decouvert;
    rs(QStringLiteral("ModeRapp")) = m_modeRapp;
    rs(QStringLiteral("DateDerModif")) = vb::Variant(vb::Now());
    ecritSupplements(rs);
}

// Deletes and reinserts instead of updating, so there is no need to know whether a row existed. A
// journal that leaves type "T", or whose two details are empty, ends up without a row. Maj calls
// it inside its transaction.
void ClsJournal::ecritEtebac()
{
    core::ExecuteSQL(QStringLiteral("DELETE * FROM JournauxEtebac WHERE Code = ") + jetsql::sqlTexte(m_code));
    if (m_type != QLatin1String("T") || (m_eteMvt.isEmpty() && m_eteCarte.isEmpty())) return;
    core::ExecuteSQL(QStringLiteral("INSERT INTO JournauxEtebac (Code, Mouvement, Carte) VALUES (")
        + jetsql::sqlTexte(m_code) + QStringLiteral(", ") + jetsql::sqlTexte(m_eteMvt) + QStringLiteral(", ")
        + jetsql::sqlTexte(m_eteCarte) + u')');
}

// Sets the current totals and their reference figures from the same row, which brings the gap to
// be saved back to zero.
void ClsJournal::chargeTotaux(const dao::Recordset& rs)
{
    m_debit
        = { montantChamp(rs, QStringLiteral("TotDebN")), montantChamp(rs, QStringLiteral("TotDebN1")), {} };
    m_credit
        = { montantChamp(rs, QStringLiteral("TotCredN")), montantChamp(rs, QStringLiteral("TotCredN1")), {} };
    m_debit[2] = somme(m_debit[0], m_debit[1]);
    m_credit[2] = somme(m_credit[0], m_credit[1]);
    m_debitCharge = { m_debit[0], m_debit[1] };
    m_creditCharge = { m_credit[0], m_credit[1] };
    m_numPiece = texteChamp(rs, QStringLiteral("NumPiece"));
    m_numPieceCharge = m_numPiece;
}

void ClsJournal::relitTotaux()
{
    // The seek reads the row as the file now holds it: the update, and what another
    // workstation added to it.
    OublieTablesDUneAutreBase();
    if (!curseurOuvert()) OuvreTablesServeur();
    // Without this reading the old reference would remain, and a second save would count the first
    // change again: loaded at 1000 and saved at 1200, it would add the same 200 once more.
    if (Positionne(m_code)) chargeTotaux(etat().Journaux);
}

// Short load before CumulMaj: reads the code, the totals and the piece number, and leaves out the
// name, accounts, roots and the rest.
bool ClsJournal::CumulInit(const QString& id)
{
    if (!prepare()) return false;
    debuteCharge(QStringLiteral("CumulInit"));
    bool trouve = false;
    etape([&] { trouve = Positionne(id); });
    if (trouve) {
        const dao::Recordset& rs = etat().Journaux;
        etape([&] { m_code = texteChamp(rs, QStringLiteral("Code")); });
        etape([&] { chargeTotaux(rs); });
    }
    m_dernierId = id;
    return trouve;
}

// Returns -1 when the totals are saved and 0 on any failure. A single UPDATE carries the changes,
// without going through the shared cursor.
int ClsJournal::CumulMaj()
{
    try {
        QStringList affectations;
        const char* const debits[] = { "TotDebN", "TotDebN1" };
        const char* const credits[] = { "TotCredN", "TotCredN1" };
        for (int i = 0; i < 2; ++i) {
            ajouteAffectation(affectations, QString::fromLatin1(debits[i]), m_debit[i], m_debitCharge[i]);
            ajouteAffectation(affectations, QString::fromLatin1(credits[i]), m_credit[i], m_creditCharge[i]);
        }
        // The reference moves only when this object gave a new one.
        if (m_numPiece != m_numPieceCharge)
            affectations << QStringLiteral("NumPiece = ") + jetsql::sqlTexte(m_numPiece);
        // Added in every case, so the SET list is not empty even when no total has moved.
        affectations << QStringLiteral("DateDerModif = ") + jetsql::sqlDate(vb::Now());
        TransactionPoste transaction;
        if (!transaction.debutee()) return 0;
        const long lignes
            = executeCompte(QStringLiteral("UPDATE Journaux SET ") + affectations.join(QStringLiteral(", "))
                + QStringLiteral(" WHERE Code = ") + jetsql::sqlTexte(m_code));
        // No row touched means that the journal no longer exists under this code; the method
        // leaves without validating the transaction.
        if (lignes == 0) return 0;
        session::JournalUtilisateur(
            QStringLiteral("Initialisation"), QStringLiteral("Mise à jour de journaux"));
        if (!transaction.valide()) return 0;
        relitTotaux();
        return -1;
    } catch (const vb::Erreur& e) {
        piege(QStringLiteral("CumulMaj"), e);
        return 0;
    }
}

// Tells whether the table holds at least one entry for m_code, so the journal must be loaded
// first. One row is enough for the answer, hence TOP 1.
bool ClsJournal::estMouvemente(const QString& table, const vb::Variant& debut, const vb::Variant& fin)
{
    QString sql = QStringLiteral("SELECT TOP 1 Journal FROM ") + table + QStringLiteral(" WHERE Journal = ")
        + jetsql::sqlTexte(m_code);
    // The period applies when both bounds are present; if one is missing, the whole table is
    // searched.
    if (estDate(debut) && estDate(fin))
        sql += QStringLiteral(" AND [Date] >= ") + jetsql::sqlDate(vb::DateVB(serieDate(debut)))
            + QStringLiteral(" AND [Date] <= ") + jetsql::sqlDate(vb::DateVB(serieDate(fin)));
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(sql, dao::dbOpenSnapshot);
    const bool resultat = !rs.Eof();
    rs.Close();
    return resultat;
}

// Entries in year N or N+1 forbid the deletion, while entries in HEcritures only call for a
// confirmation. Returns true once both tables have been cleared and the transaction validated.
bool ClsJournal::Supprime(const QString& id, bool depuisListe)
{
    (void)depuisListe; // the list deletes its line when this returns true
    const QString titre = QStringLiteral("Suppression du journal ") + id;
    try {
        // Loads the journal first: a failed load ends the deletion, and estMouvemente needs the
        // m_code set by it.
        if (!Init(id, ModeLecture)) return false;
        const core::DossierOuvert& d = core::dossier();
        const bool n = estMouvemente(QStringLiteral("Ecritures"), d.DateDebutN, d.DateFinN);
        // The next year may not be open yet. Without this test its missing dates would make
        // estMouvemente search all entries, whatever their year.
        const bool n1 = estDate(d.DateDebutN1)
            && estMouvemente(QStringLiteral("Ecritures"), d.DateDebutN1, d.DateFinN1);
        if (n || n1) {
            QString texte = QStringLiteral("Vous ne pouvez pas supprimer ce journal car");
            if (n) texte += QStringLiteral("@il est mouvementé sur l'exercice N,");
            if (n1) texte += QStringLiteral("@Il est mouvementé sur l'exercice N+1,");
            texte.chop(1);
            return refuse(texte + u'.', titre);
        }
        if (estMouvemente(QStringLiteral("HEcritures"), vb::Variant(), vb::Variant())) {
            // Set before the question, so that a caller working without messages finds the reason
            // for the refusal.
            m_erreur = QStringLiteral("Ce journal est mouvementé sur l'exercice N-1,");
            // Silent, the journal stays: its history keeps its entries' journal.
            if (boite(QStringLiteral("?#Ce journal est mouvementé ") + QStringLiteral("sur l'exercice N-1,")
                        + QStringLiteral("@Confirmez-vous la suppression ?"),
                    titre, QStringLiteral("&Oui;+-&Non"))
                != 1)
                return false;
        }
        // Both deletions share one transaction, so the journal and its JournauxEtebac row go
        // together.
        TransactionPoste transaction;
        if (!transaction.debutee()) return false;
        core::ExecuteSQL(QStringLiteral("DELETE * FROM Journaux WHERE Code = ") + jetsql::sqlTexte(id));
        core::ExecuteSQL(QStringLiteral("DELETE * FROM JournauxEtebac WHERE Code = ") + jetsql::sqlTexte(id));
        return !transaction.valide() ? false : true;
    } catch (const vb::Erreur& e) {
        piege(QStringLiteral("Supprime"), e);
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Dates open for entry

vb::Variant ClsJournal::DateSaisissable()
{
    vb::Variant d;
    return DateSaisissable(d);
}

// Gives the nearest date open for entry, or an empty value if the journal is closed to the end. An
// empty d is replaced by today's date in the caller's variable; a date already given is left as it
// is and the adjusted one is returned.
vb::Variant ClsJournal::DateSaisissable(vb::Variant& d)
{
    if (d.isEmpty()) d = vb::Variant(vb::Date());
    const core::DossierOuvert& dos = core::dossier();
    double jour = serieDate(core::DateSiecle(d));
    const double debut = serieDate(dos.DateDebutExercices);
    const double fin = serieDate(dos.DateFinExercices);
    // Brought within the open years first, then past the closing date. With years starting on 1
    // January and a closing on 31 January, 15 January becomes 1 February.
    if (jour < debut) jour = debut;
    if (jour > fin) jour = fin;
    if (estDate(m_moisClot)) {
        const double cloture = serieDate(m_moisClot);
        if (jour <= cloture) jour = cloture + 1;
        // A closing on the last open day pushes the date one day beyond it, so no day is left for
        // entry.
        if (jour > fin || jour < debut) return vb::Variant();
    }
    return dateDeSerie(jour);
}

// Both arguments are results: their incoming values are overwritten. A journal closed on 31 March
// is open from 1 April to the end of the open years; one closed to the end gives two empty values.
void ClsJournal::PerSaisissable(vb::Variant& d1, vb::Variant& d2)
{
    const core::DossierOuvert& dos = core::dossier();
    d1 = dos.DateDebutExercices;
    d2 = dos.DateFinExercices;
    if (estDate(m_moisClot) && serieDate(m_moisClot) >= serieDate(d1))
        d1 = dateDeSerie(serieDate(m_moisClot) + 1);
    if (serieDate(d1) > serieDate(dos.DateFinExercices)
        || serieDate(d1) < serieDate(dos.DateDebutExercices)) {
        d1 = vb::Variant();
        d2 = vb::Variant();
    }
}

// Accepts a typed code if the journal has the required type and isn't closed on the entry date. An
// empty typeJournal accepts any type.
bool ClsJournal::InitIdSaisi(
    QString& code, vb::Variant* dateMvt, const QString& typeJournal, bool nonCreation)
{
    return verifieSaisie(code, nonCreation, [&] {
        if (!typeJournal.isEmpty() && typeJournal != m_type) {
            core::MsgBoite(QStringLiteral("!#Le journal doit être de type ") + typeJournal
                    + QStringLiteral("@Vous avez saisi un journal de type ") + m_type,
                kTitreJournaux, QString(), kAideJournaux);
            return false;
        }
        if (!estDate(m_moisClot)) return true;
        // With no entry date, the last open day is used, so the journal is refused only if it is
        // closed to the end. The date retained is also written back through dateMvt when that
        // pointer is given.
        vb::Variant jour = dateMvt && !core::EstVide(*dateMvt) ? *dateMvt : core::dossier().DateFinExercices;
        jour = core::DateSiecle(jour);
        if (dateMvt) *dateMvt = jour;
        // The closing day itself is closed, as in DateSaisissable: with a closing on 31 January,
        // an entry on that day is refused and one on 1 February accepted.
        if (serieDate(m_moisClot) >= serieDate(jour)) {
            core::MsgBoite(QStringLiteral("!#Le journal est clôturé au ")
                    + vb::Format(m_moisClot, QStringLiteral("dd/mm/yy"))
                    + QStringLiteral("@Veuillez saisir un autre journal."),
                kTitreJournaux, QString(), kAideJournaux);
            return false;
        }
        return true;
    });
}

} // namespace server
