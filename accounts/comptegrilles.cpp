/*
 * Reads, checks and rewrites the rows behind the account card's grids: bank details in PlanRib and
 * VAT roots in PlanTva, plus the arithmetic of the analytic split. The grids work on plain lists
 * filled by the loading functions, are checked as each line or cell is left, and are handed back
 * whole to be stored. Storing replaces every row of the account rather than updating single ones,
 * so a caller must pass the complete list. The principal bank line is also copied into the account
 * record, which links the grid to the record's single set of bank details.
 */
#include "accounts/comptegrilles.h"

#include "accounts/pcg.h"
#include "company/preferences.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/rib.h"
#include "core/valeurs.h"
#include "platform/dao/dao.h"
#include "platform/dao/transaction.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "platform/vb/operations.h"
#include "server/clscompte.h"

namespace accounts {

namespace {

    const QString kCaracteresRacine = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

    // A line the rewrite keeps: a domiciliation and a bank code.
    bool gardee(const LigneRib& l)
    {
        // Both values are needed: a line with a bank code but a blank domiciliation is neither
        // key-checked nor inserted, so it disappears at the next rewrite.
        return !l.domi.trimmed().isEmpty() && !l.banque.trimmed().isEmpty();
    }

    bool cleJuste(const LigneRib& l)
    {
        // Normalising changes its arguments in place, so it works on copies; the rows written
        // later hold the values as they stand in the grid.
        QString banque = l.banque, guichet = l.guichet, compte = l.compte, cle = l.cle;
        core::NormaliseRib(banque, guichet, compte, cle);
        // With bank, branch and account all empty after normalising there is nothing to verify,
        // and the line counts as having a wrong key.
        if (banque.isEmpty() && guichet.isEmpty() && compte.isEmpty()) return false;
        return core::VerifCleRib(QString(banque + guichet + compte + cle).toUpper(), false, false);
    }

} // namespace

QList<LigneRib> ChargeRib(const QString& compte)
{
    QList<LigneRib> r;
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(
        QStringLiteral("SELECT PlanRib.Compte, PlanRib.Domi, PlanRib.Banque")
            + QStringLiteral(
                ",PlanRib.Guichet, PlanRib.CompteBqe, PlanRib.Rib, PlanRib.Principal FROM PlanRib")
            + QStringLiteral(" WHERE PlanRib.Compte = ") + jetsql::sqlTexte(compte),
        dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        LigneRib l;
        l.domi = core::TexteOuVide(rs(QStringLiteral("Domi")).Value());
        l.banque = core::TexteOuVide(rs(QStringLiteral("Banque")).Value());
        l.guichet = core::TexteOuVide(rs(QStringLiteral("Guichet")).Value());
        l.compte = core::TexteOuVide(rs(QStringLiteral("CompteBqe")).Value());
        l.cle = core::TexteOuVide(rs(QStringLiteral("Rib")).Value());
        const vb::Variant p = rs(QStringLiteral("Principal")).Value();
        // A Null or empty mark reads as not principal; the test comes first because a Null cannot
        // be converted to a Boolean.
        l.principal = !p.isNull() && !p.isEmpty() && vb::CBool(p);
        r << l;
        rs.MoveNext();
    }
    core::FermeRecordset(rs);
    return r;
}

// The index refers to the list as given, blank lines included, so it must be compared with
// positions in that same list and not in a filtered one. When several lines are marked, the lowest
// index wins.
int LignePrincipale(const QList<LigneRib>& lignes)
{
    if (lignes.isEmpty()) return -1;
    for (int i = 0; i < lignes.size(); ++i)
        if (lignes.at(i).principal) return i;
    return 0;
}

// Runs in three stages: all keys are checked, the rows are replaced in a transaction, then the
// record takes the principal line. A false return comes only from the first stage, before any
// change to the table or the record.
bool EnregistreRib(server::ClsCompte& objet, const QList<LigneRib>& lignes)
{
    // Bank details kept in the card's fields: the account keeps no grid rows beside them.
    if (company::GetPref(QStringLiteral("P20")) == QLatin1String("N")) {
        core::base().DbDossier.Execute(
            QStringLiteral("DELETE * FROM PlanRib WHERE PlanRib.Compte = ") + jetsql::sqlTexte(objet.vCompte()), dao::dbFailOnError);
        return true;
    }
    const bool tolerant = company::GetPref(QStringLiteral("P19")) == QLatin1String("O");
    // Every line is checked before anything is written: a refusal leaves the stored rows whole.
    bool accepte = false;
    for (const LigneRib& l : lignes) {
        // Lines that will not be written are skipped, so a half-typed line without a bank code
        // cannot block the save.
        if (!gardee(l) || cleJuste(l)) continue;
        if (!tolerant) {
            core::MsgBoite(
                QStringLiteral("!#Veuillez resaisir les éléments du R.I.B,@ la clef n'est pas correcte !"),
                QStringLiteral("Mise à jour"));
            return false;
        }
        // One "Oui" covers all the wrong keys of this save: with three bad lines the question
        // appears for the first and the other two pass.
        if (accepte) continue;
        if (core::MsgBoite(
                QStringLiteral("?#Un des éléments d'un R.I.B. n'est pas correct.@Désirez vous valider "
                               "votre saisie ?"),
                QStringLiteral("RIB"), QStringLiteral("&Oui;+-&Non"))
            != 1)
            return false;
        accepte = true;
    }
    QList<LigneRib> ecrites;
    for (const LigneRib& l : lignes)
        if (gardee(l)) ecrites << l;
    // The principal line among the grid's lines; it is written only when kept.
    const int principale = LignePrincipale(lignes);
    const QString compte = objet.vCompte();
    dao::Database& db = core::base().DbDossier;
    {
        // The delete and the inserts must stand or fall together. With dbFailOnError a failing
        // statement raises an error, so valide is reached only when every row went in.
        dao::Transaction transaction(dao::DBEngine().Workspaces(0));
        db.Execute(QStringLiteral("DELETE * FROM PlanRib WHERE PlanRib.Compte = ") + jetsql::sqlTexte(compte),
            dao::dbFailOnError);
        for (int i = 0; i < lignes.size(); ++i) {
            const LigneRib& l = lignes.at(i);
            if (!gardee(l)) continue;
            db.Execute(QStringLiteral(
                           "INSERT INTO PlanRib (Compte, Domi, Banque, Guichet, CompteBqe, Rib, Principal) "
                           "VALUES (")
                    + QStringList { jetsql::sqlTexte(compte), jetsql::sqlTexte(l.domi),
                        jetsql::sqlTexte(l.banque), jetsql::sqlTexte(l.guichet), jetsql::sqlTexte(l.compte),
                        jetsql::sqlTexte(l.cle),
                        i == principale ? QStringLiteral("True") : QStringLiteral("False") }
                          .join(QStringLiteral(", "))
                    + u')',
                dao::dbFailOnError);
        }
        transaction.valide();
    }
    // Done after the transaction is validated, so the record does not take values whose rows
    // failed to be written.
    if (principale >= 0) {
        const LigneRib& p = lignes.at(principale);
        objet.setTiers(server::ClsCompte::Domi, p.domi);
        objet.setTrib(1, p.banque);
        objet.setTrib(2, p.guichet);
        objet.setTrib(3, p.compte);
        objet.setTrib(4, p.cle);
    }
    return true;
}

QList<RacineTva> ChargeRacinesTva(const QString& compte)
{
    QList<RacineTva> r;
    dao::Recordset rs
        = core::base().DbDossier.OpenRecordset(QStringLiteral("SELECT Racine FROM PlanTva WHERE Compte = ")
                + jetsql::sqlTexte(compte) + QStringLiteral(" ORDER BY Racine"),
            dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        const QString racine = core::TexteOuVide(rs(QStringLiteral("Racine")).Value()).trimmed();
        if (!racine.isEmpty()) r.append({ racine, GetLibPCG(racine).court });
        rs.MoveNext();
    }
    core::FermeRecordset(rs);
    return r;
}

// Roots are trimmed and blank ones dropped, but overlaps are not tested here; that check belongs
// to QuitteRacine, when the cell is left.
void EnregistreRacinesTva(const QString& compte, const QStringList& racines)
{
    dao::Database& db = core::base().DbDossier;
    const QString cle = jetsql::sqlTexte(compte);
    db.Execute(QStringLiteral("DELETE * FROM PlanTVA Where Compte = ") + cle, dao::dbFailOnError);
    for (const QString& r : racines) {
        const QString racine = r.trimmed();
        if (racine.isEmpty()) continue;
        db.Execute(QStringLiteral("INSERT INTO PlanTva (Compte, Racine) VALUES (") + cle
                + QStringLiteral(", ") + jetsql::sqlTexte(racine) + u')',
            dao::dbFailOnError);
    }
}

bool RacineEnConflit(const QStringList& racines, const QString& texte, int ligne)
{
    const QString t = texte.trimmed();
    if (t.isEmpty()) return false;
    for (int i = 0; i < racines.size(); ++i) {
        if (i == ligne) continue;
        const QString autre = racines.at(i).trimmed();
        if (autre.isEmpty()) continue;
        // Tested both ways because a short root covers the longer ones: "445" conflicts with
        // "4456" whichever of the two was typed first, while "4456" and "4457" can stand together.
        if (autre.startsWith(t, Qt::CaseInsensitive) || t.startsWith(autre, Qt::CaseInsensitive)) return true;
    }
    return false;
}

QString ControleCaracteresRacine(const QString& racine)
{
    const QString r = racine.trimmed().toUpper();
    for (int i = 0; i < r.size(); ++i) {
        const QChar c = r.at(i);
        // The position test comes before the general one, so "4A" gets the message about the first
        // two characters, while "44A" is accepted.
        if (i < 2 && !(c >= u'0' && c <= u'9'))
            return QStringLiteral("!#La racine doit être numérique sur les 2 premiers caractères.");
        if (!kCaracteresRacine.contains(c))
            return QStringLiteral("!#La racine doit être de type comptable.@Les caractères utilisés sont ")
                + kCaracteresRacine;
    }
    return {};
}

double PourcentageManquant(double total)
{
    // A total of 66.67 proposes 33.33; a total of 100 or more proposes 0, never a negative share.
    return total < 100 ? core::Arrondi(100 - total, 2) : 0;
}

double PourcentageComplement(double total, double ligne)
{
    // The line's own share is taken out of the total first: with a total of 80 of which the line
    // holds 30, the others make 50 and the line becomes 50. There is no floor at 0: if the others
    // exceed 100, the result is negative.
    return core::Arrondi(100 - (total - ligne), 2);
}

QList<LigneRib> LignesRibCompte(const server::ClsCompte& objet, bool* reprises)
{
    if (reprises) *reprises = false;
    const QString numero = objet.vCompte();
    if (numero.isEmpty()) return {};
    QList<LigneRib> lignes = ChargeRib(numero);
    // Either a domiciliation or a bank code in the record is enough to build the line. Stored rows
    // take precedence, and the record is consulted only when there are none.
    if (lignes.isEmpty() && !(objet.tiers(server::ClsCompte::Domi).isEmpty() && objet.vTrib(1).isEmpty())) {
        lignes.append({ objet.tiers(server::ClsCompte::Domi), objet.vTrib(1), objet.vTrib(2), objet.vTrib(3),
            objet.vTrib(4), true });
        if (reprises) *reprises = true;
    }
    return lignes;
}

bool LigneRibVide(const LigneRib& l)
{
    // Nothing is trimmed here, so a cell holding only spaces still makes the line non-empty,
    // unlike the test used when writing.
    return l.domi.isEmpty() && l.banque.isEmpty() && l.guichet.isEmpty() && l.compte.isEmpty() && l.cle.isEmpty();
}

bool QuitteLigneRib(const LigneRib& ligne, bool cleAVerifier)
{
    if (!cleAVerifier || ligne.cle.isEmpty()) return true;
    QString banque = ligne.banque, guichet = ligne.guichet, compte = ligne.compte, cle = ligne.cle;
    core::NormaliseRib(banque, guichet, compte, cle);
    const QString p19 = company::GetPref(QStringLiteral("P19"));
    return core::VerifCleRib(QString(banque + guichet + compte + cle).toUpper(), true, p19 == QLatin1String("O"));
}

QList<int> LignesADemarquer(const QList<LigneRib>& lignes, int ligne)
{
    QList<int> r;
    // An unmarked or out-of-range line takes the mark from no other, so the caller can call this
    // after any change of the box, marking or unmarking.
    if (ligne < 0 || ligne >= lignes.size() || !lignes.at(ligne).principal) return r;
    for (int n = 0; n < lignes.size(); ++n)
        if (n != ligne && lignes.at(n).principal) r << n;
    return r;
}

RacineQuittee QuitteRacine(const QStringList& racines, const QString& racine, int ligne)
{
    RacineQuittee r;
    if (racine.isEmpty()) return r;
    // Overlap is tested before the characters, so a root failing both gets only the overlap
    // message. The label is filled in only on acceptance.
    if (RacineEnConflit(racines, racine, ligne)) {
        core::MsgBoite(QStringLiteral("!#Ce code est déjà présent dans la liste !"), QStringLiteral("Attention"));
        r.resultat = RacineQuittee::EnConflit;
        return r;
    }
    const QString refus = ControleCaracteresRacine(racine);
    if (!refus.isEmpty()) {
        core::MsgBoite(refus, QStringLiteral("Erreur saisie"));
        r.resultat = RacineQuittee::Refusee;
        return r;
    }
    r.resultat = RacineQuittee::Acceptee;
    r.libelle = GetLibPCG(racine).court;
    return r;
}

} // namespace accounts
