/*
 * Loads, edits, checks, writes and deletes payment terms, on top of the common record class. The
 * lines live in m_lignes: litEnregistrement fills them, the setters change them through
 * modifieLigne, controlesClasse judges them and ecritLignes brings the table into line with them.
 * Reading or writing a row starts with PositionneL, which places the line table on it for the
 * table(1) that follows. Both ways of deleting first ask supprimable whether an account uses the
 * terms, then remove the lines before the header.
 */
#include "accounts/rgl.h"

#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/valeurs.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "session/societe.h"

namespace accounts {

namespace {

    constexpr long AideReglements = 219;
    const QString kLignes = QStringLiteral("ModereglementL");

    DefinitionClasse definitionReglement()
    {
        DefinitionClasse d;
        d.classe = QStringLiteral("ClsRgl");
        d.codeListe = QStringLiteral("LMODREG");
        // The order counts: the lines come second, which makes them table 1 for cherche and table.
        d.tables = { { QStringLiteral("Modereglement"), QStringLiteral("Code") }, { kLignes, QStringLiteral("CodeLig") } };
        d.fenetre = QStringLiteral("frmModReg");
        d.tache = 24;
        d.aide = AideReglements;
        d.nom = QStringLiteral("mode");
        d.prefixeReservation = QStringLiteral("@Le mode de règlement ");
        d.titreReservation = QStringLiteral("Mode de règlement déjà réservé");
        d.prefixeRemplacement = QStringLiteral("Le règlement ");
        d.optionJournal = QStringLiteral("Initialisation");
        d.journalMaj = QStringLiteral("Mise à jour de Modes de règlement");
        d.journalSuppression = QStringLiteral("Suppression de Modes de règlement");
        d.journalEdition = QStringLiteral("Edition de Modes de règlement");
        d.contexteMaj = QStringLiteral("ClsRgl (ClasseMaj)");
        return d;
    }

    void supprimeLignes(const QString& code)
    {
        // dbFailOnError turns a failed deletion into an error, which the callers catch; without
        // it, rows that could not be deleted would go unnoticed.
        core::base().DbDossier.Execute(
            QStringLiteral("DELETE FROM ModereglementL WHERE Code = ") + jetsql::sqlTexte(code), dao::dbFailOnError);
    }

} // namespace

ClsRgl::ClsRgl()
    : ClsFiche(definitionReglement())
{
}

bool ClsRgl::InitIdSaisi(QString& code)
{
    // Trimmed before the test, so the caller gets the trimmed code back even when the answer is
    // false.
    code = code.trimmed();
    if (code.isEmpty()) return false;
    return Init(code, ModeModification);
}

bool ClsRgl::PositionneL(const QString& code, int ligne)
{
    return cherche(1, { code, ligne });
}

void ClsRgl::modifieLigne(int n, const std::function<void(LigneReglement&)>& f)
{
    // `n` runs from 1 to 5; at() throws outside that range.
    LigneReglement& l = m_lignes.at(n - 1);
    const LigneReglement avant = l;
    f(l);
    // The whole line is compared because one rule may change several fields. Setting a value
    // already there does not mark the record as modified.
    if (!(l == avant)) marqueModifie();
}

void ClsRgl::setPour(int n, double pour)
{
    // Narrowed to single precision, as litEnregistrement reads it: 33.33 becomes about 33.3300018
    // in both places, so entering the same percentage again is no change.
    modifieLigne(n, [&](LigneReglement& l) { AppliquePour(l, float(pour)); });
}

void ClsRgl::setTypeP(int n, const QString& type)
{
    modifieLigne(n, [&](LigneReglement& l) { AppliqueTypeP(l, type); });
}

void ClsRgl::setModeP(int n, const QString& mode)
{
    modifieLigne(n, [&](LigneReglement& l) { l.modeP = mode; });
}

void ClsRgl::setNj(int n, int nj)
{
    modifieLigne(n, [&](LigneReglement& l) { AppliqueNj(l, nj); });
}

void ClsRgl::setJour(int n, int jour)
{
    modifieLigne(n, [&](LigneReglement& l) { l.jour = jour; });
}

void ClsRgl::setMoisEntier(int n, bool moisEntier)
{
    // The days are not tested here: 45 days in whole months is accepted now and refused by
    // controlesClasse.
    modifieLigne(n, [&](LigneReglement& l) { l.moisEntier = moisEntier; });
}

void ClsRgl::videEnregistrement()
{
    m_note.clear();
    m_lignes = {};
}

void ClsRgl::litEnregistrement(dao::Recordset& principale)
{
    m_note = core::TexteOuVide(principale(QStringLiteral("Note")).Value());
    const QString code = core::TexteOuVide(principale(QStringLiteral("Code")).Value());
    for (int n = 1; n <= LignesReglement; ++n) {
        LigneReglement& l = m_lignes.at(n - 1);
        // Blanked before the seek, so a line without a row does not keep the values of the record
        // loaded before. The fields are then assigned directly, not through the setters: loading
        // neither applies the line rules nor marks the record as modified.
        l = LigneReglement();
        if (!PositionneL(code, n)) continue;
        dao::Recordset& rs = table(1);
        l.pour = vb::CSng(core::ValeurChamp(rs, QStringLiteral("Pour")));
        if (l.pour == 0) continue; // an empty line: its other fields are blank
        l.typeP = core::TexteOuVide(rs(QStringLiteral("Typep")).Value());
        l.modeP = core::TexteOuVide(rs(QStringLiteral("ModeP")).Value());
        l.nj = vb::CInt(core::ValeurChamp(rs, QStringLiteral("Nj")));
        l.jour = vb::CInt(core::ValeurChamp(rs, QStringLiteral("Jour")));
        l.moisEntier = vb::CBool(core::ValeurChamp(rs, QStringLiteral("MoisEntier")));
    }
}

void ClsRgl::ecritEntete(dao::Recordset& principale)
{
    principale(QStringLiteral("Note")) = vb::Variant(m_note);
}

void ClsRgl::ecritLignes()
{
    // An emptied line (percentage 0) loses its row: the terms keep only the lines they use.
    for (int n = 1; n <= LignesReglement; ++n) {
        const LigneReglement& l = m_lignes.at(n - 1);
        const bool existe = PositionneL(vCode(), n);
        dao::Recordset& rs = table(1);
        if (l.pour == 0) {
            if (existe) core::SupprimeEnregistrement(rs);
            continue;
        }
        if (existe) {
            rs.Edit();
        } else {
            // Only a new row receives its key, Code and Lig; an existing one was found by them.
            rs.AddNew();
            rs(QStringLiteral("Code")) = vb::Variant(vCode());
            rs(QStringLiteral("Lig")) = vb::Variant(short(n));
        }
        rs(QStringLiteral("Pour")) = vb::Variant(float(l.pour));
        rs(QStringLiteral("Jour")) = vb::Variant(short(l.jour));
        rs(QStringLiteral("Nj")) = vb::Variant(short(l.nj));
        rs(QStringLiteral("ModeP")) = vb::Variant(l.modeP);
        rs(QStringLiteral("Typep")) = vb::Variant(l.typeP);
        rs(QStringLiteral("MoisEntier")) = vb::Variant(l.moisEntier);
        core::MajEnregistrement(rs);
    }
}

bool ClsRgl::controlesClasse()
{
    const QString refus = ControleLignesReglement(m_lignes);
    return refus.isEmpty() || refuse(refus);
}

QString ClsRgl::UsageReglement(const QString& code)
{
    // The ORDER BY makes TOP 1 the lowest account code, so the refusal names the same account each
    // time.
    return core::TexteOuVide(
        core::ValeurRequete(QStringLiteral("SELECT TOP 1 Compte FROM PlanTiers WHERE CodeRgl = ")
            + jetsql::sqlTexte(code) + QStringLiteral(" ORDER BY Compte")));
}

bool ClsRgl::supprimable(const QString& code, bool montre)
{
    const QString compte = UsageReglement(code);
    if (compte.isEmpty()) return true;
    // The text is kept in m_message even when `montre` is false and no box appears.
    m_message = QStringLiteral("Vous ne pouvez pas supprimer ce mode de règlement car@il est attribué au compte ") + compte
        + u'.';
    if (montre) boite(QStringLiteral("!#") + m_message, QStringLiteral("Suppression le mode de règlement ") + code);
    return false;
}

bool ClsRgl::Supprime(const QString& code, bool plusieurs)
{
    try {
        if (!supprimable(code, !plusieurs)) return false;
        // An error on the lines jumps to the catch, so the header is not deleted after a failure
        // here.
        supprimeLignes(code);
        core::base().DbDossier.Execute(
            QStringLiteral("DELETE FROM Modereglement WHERE Code = ") + jetsql::sqlTexte(code), dao::dbFailOnError);
        return true;
    } catch (const vb::Erreur& e) {
        piege(QStringLiteral("ClsRgl (Supprime)"), e);
        return false;
    }
}

void ClsRgl::supprimeDepuisListe(lists::Liste& liste)
{
    session::JournalUtilisateur(definition().optionJournal, definition().journalSuppression);
    lists::DemandeConfirmation d;
    d.action = QStringLiteral("suppression");
    d.nom = definition().nom;
    d.feminin = definition().feminin;
    d.supprimeMaintenant = false;
    d.aide = definition().aide;
    if (!ConfirmeSurListe(liste, d)) return;
    // Counted before the loop starts deleting rows. A single refusal is shown at once by
    // supprimable; with several rows they are gathered into one message.
    const bool plusieurs = liste.NbrSelect() > 1;
    QStringList refuses;
    liste.SynchroAff(false);
    ParcourtLignesMarquees(liste, [&](const QString& code) {
        try {
            if (!supprimable(code, !plusieurs)) {
                refuses << code + QStringLiteral(" (compte ") + UsageReglement(code) + u')';
                // A row still in use is skipped and the walk goes on to the next one, whereas a
                // database error returns false. That error is caught inside the callback, so
                // SynchroAff(true) is still reached.
                return true;
            }
            supprimeLignes(code);
            // The header is the list's own row: the list deletes it and moves on.
            return liste.Delete() == 0;
        } catch (const vb::Erreur& e) {
            piege(QStringLiteral("ClsRgl (Supprime)"), e);
            return false;
        }
    });
    liste.SynchroAff(true);
    // Several rows: one message for the payment terms kept because accounts use them.
    if (!refuses.isEmpty() && plusieurs)
        boite(QStringLiteral("!#Ces modes de règlement sont attribués à des comptes,@ils n'ont pas été supprimés :@")
                + refuses.join(QStringLiteral("@")),
            QStringLiteral("Suppression"));
    core::ecran().DoEvents();
    // The card may be showing terms just deleted, so it is reloaded from the list's current row,
    // if there is one.
    if (GetFeuille()) {
        const QString courant = core::TexteOuVide(liste.GetID());
        if (!courant.isEmpty() && Init(courant)) RafraichitFiche();
    }
}

} // namespace accounts
