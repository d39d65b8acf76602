/*
 * Loads, saves and deletes the rows of PosteAna through one recordset held in the shared state.
 * Positionne searches it, and the reads and edits that follow act on the row found, so no other
 * search may come between. charge fills the fields and remembers the code asked for; Maj compares
 * that memory with the current code to tell a creation, an update and a change of code apart. Both
 * writers work within a TransactionPoste and turn a vb::Erreur into a refusal.
 */
#include "server/clsana.h"

#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "server/comptage.h"
#include "server/serveur.h"
#include "session/societe.h"

namespace server {
namespace {

    constexpr long kAidePostes = 100;
    constexpr int kTailleCode = 10;

} // namespace

ClsAna::ClsAna()
    : ObjetEnregistrement(QStringLiteral("ClsAna"), QStringLiteral("poste"), QStringLiteral("LPOSTANA"), 0)
{
}

ClsAna::~ClsAna() = default;

dao::Recordset ClsAna::vTable() const
{
    return etat().PosteAna;
}

bool ClsAna::piegeClasseInit() const
{
    return !core::programme().ModeDebug;
}

bool ClsAna::curseurOuvert() const
{
    return !etat().PosteAna.isNothing();
}

bool ClsAna::Positionne(const QString& id)
{
    return cherche(etat().PosteAna, id);
}

QString ClsAna::NextFreeCode(const QString& apres)
{
    // Before initialisation the code comes back empty, which charge takes as not found without
    // searching.
    if (!m_classeInitialisee) return {};
    return CodeLibreSuivant(etat().PosteAna, QStringLiteral("Code"), kTailleCode, apres, m_affMessage);
}

bool ClsAna::Lit(QString& id)
{
    silencieux();
    return Init(id, ModeCodeLibre);
}

bool ClsAna::charge(QString& id, int mode)
{
    if (mode == ModeCodeLibre && id.isEmpty()) etape([&] { id = NextFreeCode(); });
    bool trouve = false;
    etape([&] { trouve = !id.isEmpty() && Positionne(id); });
    if (trouve) {
        const dao::Recordset& rs = etat().PosteAna;
        etape([&] { m_code = texteChamp(rs, QStringLiteral("Code")); });
        etape([&] { m_nom = texteChamp(rs, QStringLiteral("Nom")); });
        etape([&] { m_famille = texteChamp(rs, QStringLiteral("CodeFam")); });
    } else {
        m_code = id;
        m_nom.clear();
        m_famille.clear();
    }
    // The copy keeps its name and family but needs a code of its own: Maj refuses an empty one.
    if (mode == ModeDuplication) m_code.clear();
    m_dernierId = id;
    // Only ModeLecture fails on an unknown code; the other modes go on without a row.
    return mode != ModeLecture || trouve;
}

void ClsAna::messageInexistant(const QString& code)
{
    core::MsgBoite(
        QStringLiteral("!#Le poste '") + code + QStringLiteral("' n'existe pas."), QStringLiteral("Poste"));
}

bool ClsAna::InitIdSaisi(QString& code, bool nonCreation)
{
    return verifieSaisie(code, nonCreation, [] { return true; });
}

int ClsAna::Maj(bool)
{
    QString manque;
    if (m_code.isEmpty()) manque += QStringLiteral("le code,");
    if (m_nom.isEmpty()) manque += QStringLiteral("la désignation,");
    if (!manque.isEmpty()) {
        manque.chop(1);
        refuse(QStringLiteral("Veuillez renseigner ") + manque + u'.', kTitreMaj, kAidePostes);
        return MajRefusee;
    }
    // After a duplication m_dernierId still holds the source's code; the mode test makes this a
    // creation, so ancien stays empty.
    const bool creation = m_modeInit != ModeLecture || m_dernierId.isEmpty();
    const QString ancien = creation ? QString() : m_dernierId;
    try {
        // An unchanged code needs no question. In a creation ancien is empty, so a row already
        // holding the code raises it; without messages m_reponseSilencieuse answers.
        if (m_code != ancien && Positionne(m_code)) {
            m_erreur = QStringLiteral("La fiche ") + m_code + QStringLiteral(" existe déjà.");
            const bool oui = m_affMessage
                ? core::MsgBoite(QStringLiteral("?#") + m_erreur
                          + QStringLiteral("@Ces données vont être remplacées par votre saisie")
                          + QStringLiteral("@Confirmez-vous cette mise à jour ?"),
                      kTitreMaj, QStringLiteral("&Oui;+-&Non"), kAidePostes)
                    == 1
                : m_reponseSilencieuse;
            if (!oui) return MajRefusee;
        }
        TransactionPoste transaction;
        if (!transaction.debutee()) return MajRefusee;
        dao::Recordset& rs = etat().PosteAna;
        // The order picks the row to edit. Changing A to B: if B exists, its row is overwritten;
        // if not, the second search stops on A, whose row takes the code B. AddNew is left for
        // when neither is found.
        const bool existe = Positionne(m_code) || (!ancien.isEmpty() && Positionne(ancien));
        if (existe)
            core::EditeEnregistrementSimple(rs);
        else
            rs.AddNew();
        rs(QStringLiteral("Code")) = m_code;
        rs(QStringLiteral("Nom")) = m_nom;
        rs(QStringLiteral("CodeFam")) = m_famille;
        if (core::ValideEnregistrement(rs) != core::StatutOk) return MajRefusee;
        // A post taken over by another code: the old row goes.
        if (!ancien.isEmpty() && ancien != m_code && Positionne(m_code) && Positionne(ancien))
            core::ExecuteSQL(
                QStringLiteral("DELETE * FROM PosteAna WHERE Code = ") + jetsql::sqlTexte(ancien));
        session::JournalUtilisateur(QStringLiteral("Analytique"), QStringLiteral("Mise à jour de postes"));
        if (!transaction.valide()) return MajRefusee;
    } catch (const vb::Erreur& e) {
        piege(QStringLiteral("MAJ"), e);
        return MajRefusee;
    }
    const bool liste = creation || ancien != m_code;
    m_modifie = false;
    // From here the object counts as read under its new code, so a second Maj updates the same row
    // instead of creating one.
    m_dernierId = m_code;
    m_modeInit = ModeLecture;
    return liste ? MajEcriteListe : MajEcrite;
}

bool ClsAna::Supprime(const QString& id, bool)
{
    try {
        TransactionPoste transaction;
        if (!transaction.debutee()) return false;
        const long lignes
            = executeCompte(QStringLiteral("DELETE * FROM PosteAna WHERE Code = ") + jetsql::sqlTexte(id));
        // The transaction is validated whatever the count; a code that matched no row still gives
        // false.
        return transaction.valide() && lignes > 0;
    } catch (const vb::Erreur& e) {
        piege(QStringLiteral("Supprime"), e);
        return false;
    }
}

} // namespace server
