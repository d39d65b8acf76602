/*
 * Reads and writes the distribution of an entry line over analytic posts, and keeps the line's
 * `FlAna` in step with the rows stored in EcrAna. EcritRepartition and SupprimeLigne pass their
 * work to dansTransaction, which rereads the line, asks RefusModification whether it may change,
 * then commits rows and flag together or rolls both back. MarqueVentilee makes the same check but
 * touches the flag alone. LitLigne, LitRepartition and Soldes only read, through snapshots.
 */
#include "analytic/lignesana.h"

#include "company/postepropre.h"
#include "company/transaction.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "entry/ecrituresmaj.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/horloge.h"
#include "platform/vb/erreur.h"
#include "session/acces.h"

#include <functional>

namespace analytic {

namespace {

    const QString kTitre = QStringLiteral("Répartition analytique");

    // Null or empty fields take `defaut`, so that a missing `Signe` or `Sens` counts as 1: read as
    // 0, it would cancel the amount it multiplies.
    int entierOu(const vb::Variant& v, int defaut)
    {
        return core::EstVide(v) ? defaut : static_cast<int>(vb::CLng(v));
    }

    // Sets the entry line's FlAna; inside the caller's transaction when it has one.
    bool marque(long numEcr, bool ventilee)
    {
        return entry::MajChampsLigne(nullptr, numEcr, { { QStringLiteral("FlAna"), vb::Variant(ventilee) } });
    }

    // Meant to run after a delete and before the commit, so that the flag follows what is really
    // left. One row is enough to answer, hence TOP 1.
    bool resteDesLignes(long numEcr)
    {
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT TOP 1 Lig FROM EcrAna WHERE NumEcr = ") + QString::number(numEcr),
            dao::dbOpenSnapshot);
        const bool reste = !rs.Eof();
        rs.Close();
        return reste;
    }

    // The refusal for the line numEcr, told to the user; true when the change may go on.
    bool modifiable(long numEcr, LigneComptable& ligne)
    {
        // `ligne` is filled here as a side effect, and callers use it once the answer is true.
        // RefusModification needs its journal, date and voucher, so a line that cannot be read is
        // refused before that call.
        QString refus;
        if (!LignesAna::LitLigne(numEcr, ligne))
            refus = QStringLiteral("!#L'écriture comptable n'existe plus.");
        else
            refus = LignesAna::RefusModification(ligne);
        if (refus.isEmpty()) return true;
        core::MsgBoite(refus, kTitre);
        return false;
    }

    // Runs `ecrit` on the line numEcr, when it may change, in one workstation-wide transaction: an
    // error rolls everything back and tells the user `echec` with its reason.
    bool dansTransaction(
        long numEcr, const QString& echec, const std::function<void(const LigneComptable&)>& ecrit)
    {
        LigneComptable ligne;
        // The check, which may show a message, comes before the transaction begins, so that no
        // transaction stays open while the user reads it.
        if (!modifiable(numEcr, ligne)) return false;
        company::TransactionPoste transaction;
        if (!transaction.debutee()) return false;
        try {
            ecrit(ligne);
        } catch (const vb::Erreur& e) {
            // Rolled back before the message for the same reason: the database is not held while
            // the box waits.
            transaction.annule();
            core::MsgBoite(echec + e.description(), kTitre);
            return false;
        }
        // The work counts as done only if the commit succeeds; callers get its result as their
        // own.
        return transaction.valide();
    }

} // namespace

bool LignesAna::LitLigne(long numEcr, LigneComptable& ligne)
{
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(
        QStringLiteral(
            "SELECT Numero, Piece, Compte, Journal, Reference, LibManu, [Date], Montant, Sens, Signe, FlAna "
            "FROM Ecritures WHERE Numero = ")
            + QString::number(numEcr),
        dao::dbOpenSnapshot);
    if (rs.Eof()) {
        rs.Close();
        return false;
    }
    ligne.Numero = numEcr;
    ligne.Piece = entierOu(rs(QStringLiteral("Piece")).Value(), 0);
    ligne.Compte = core::TexteOuVide(rs(QStringLiteral("Compte")).Value());
    ligne.Journal = core::TexteOuVide(rs(QStringLiteral("Journal")).Value());
    ligne.Reference = core::TexteOuVide(rs(QStringLiteral("Reference")).Value());
    ligne.LibManu = core::TexteOuVide(rs(QStringLiteral("LibManu")).Value());
    ligne.Date = rs(QStringLiteral("Date")).Value();
    ligne.Montant = core::ValNum(rs(QStringLiteral("Montant")).Value());
    ligne.Sens = entierOu(rs(QStringLiteral("Sens")).Value(), 1);
    ligne.Signe = entierOu(rs(QStringLiteral("Signe")).Value(), 1);
    const vb::Variant fl = rs(QStringLiteral("FlAna")).Value();
    // A Null flag reads as False; the empty test comes first because CBool raises an error on
    // Null.
    ligne.FlAna = !core::EstVide(fl) && vb::CBool(fl);
    rs.Close();
    return true;
}

QList<LigneAna> LignesAna::LitRepartition(long numEcr)
{
    QList<LigneAna> lignes;
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(
        QStringLiteral("SELECT Lig, Code, Montant, Sens, Signe FROM EcrAna WHERE NumEcr = ")
            + QString::number(numEcr) + QStringLiteral(" ORDER BY Lig"),
        dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        LigneAna l;
        l.Lig = entierOu(rs(QStringLiteral("Lig")).Value(), 0);
        // Codes are trimmed on reading as they are on writing, so padding in a stored row does not
        // make it look like a different post.
        l.Code = core::TexteOuVide(rs(QStringLiteral("Code")).Value()).trimmed();
        l.Montant = core::ValNum(rs(QStringLiteral("Montant")).Value());
        l.Sens = entierOu(rs(QStringLiteral("Sens")).Value(), 1);
        l.Signe = entierOu(rs(QStringLiteral("Signe")).Value(), 1);
        lignes.append(l);
        rs.MoveNext();
    }
    rs.Close();
    return lignes;
}

QString LignesAna::RefusModification(const LigneComptable& ligne)
{
    // Closure is tested first: it is final for this change, whoever holds the voucher, and its
    // text is returned as it stands.
    QString refus = entry::RefusCloture(ligne.Journal, ligne.Date, ligne.Piece);
    if (!refus.isEmpty()) return refus;
    // A line without a voucher number (Null reads as 0) cannot be held through one, so the search
    // for a conflicting task is skipped.
    if (ligne.Piece > 0) {
        // Works by its lifetime: it must stay alive until TacheEnConflit has answered, or the
        // window that opened the distribution would block its own save.
        const QString n = QString::number(ligne.Piece);
        // This workstation's own hold (the entry window that opened the distribution) does not count.
        const company::PostePropreIgnore postePropre;
        const QString tenue
            = session::TacheEnConflit({ QString::number(entry::OptionPieceEditee) + QLatin1Char('=') + n,
                QString::number(entry::OptionPieceSupprimee) + QLatin1Char('=') + n });
        if (!tenue.isEmpty())
            return QStringLiteral("!#La pièce ") + n + QStringLiteral(" est en cours de modification :@")
                + tenue + QStringLiteral("@La répartition analytique n'a pas été enregistrée.");
    }
    return {};
}

bool LignesAna::EcritRepartition(long numEcr, const QList<PartAna>& parts)
{
    const int decimales = core::dossier().NbDecimalesDossier;
    return dansTransaction(numEcr, QStringLiteral("!#La répartition analytique n'a pas été enregistrée :@"),
        [&](const LigneComptable& ligne) {
            // Seek works only on a table-type recordset with a current index, here the one on
            // entry line and rank.
            dao::Recordset rs = core::OuvreRecordsetTable(
                core::base().DbDossier, QStringLiteral("EcrAna"), dao::dbOpenTable);
            rs.setLockEdits(false);
            rs.setIndex(QStringLiteral("NumEcr"));
            int ecrites = 0;
            for (qsizetype i = 0; i < parts.size(); ++i) {
                // The rank is the position in `parts`, not a count of rows written. Parts A 60,
                // blank, B 40 give rows 1 and 3, and a former row 2 is deleted.
                const int lig = static_cast<int>(i + 1);
                // Rounded before the zero test: with 2 decimals, 0.004 becomes 0 and its row is
                // removed rather than stored as an empty share.
                const double montant = core::Arrondi(parts.at(i).Montant, decimales);
                const QString code = parts.at(i).Code.trimmed().toUpper();
                rs.Seek(QStringLiteral("="), static_cast<int>(numEcr), lig);
                const bool existe = !rs.NoMatch();
                if (montant == 0 || code.isEmpty()) {
                    if (existe) rs.Delete();
                    continue;
                }
                if (existe)
                    rs.Edit();
                else
                    rs.AddNew();
                rs(QStringLiteral("NumEcr")) = vb::Variant(static_cast<int>(numEcr));
                rs(QStringLiteral("Lig")) = vb::Variant(lig);
                rs(QStringLiteral("Code")) = vb::Variant(code);
                rs(QStringLiteral("Montant")) = vb::Variant(montant);
                // Journal, account, date, reference and label are copied from the entry line
                // reread at the start, so each save also refreshes them in the rows it keeps.
                rs(QStringLiteral("Journal")) = vb::Variant(ligne.Journal);
                rs(QStringLiteral("Compte")) = vb::Variant(ligne.Compte);
                rs(QStringLiteral("Date")) = ligne.Date;
                rs(QStringLiteral("Reference")) = vb::Variant(ligne.Reference);
                rs(QStringLiteral("LibManu")) = vb::Variant(ligne.LibManu);
                rs(QStringLiteral("Sens")) = vb::Variant(ligne.Sens);
                // The part's amount already carries the line's sign. An entry line with `Signe` -1
                // and `Montant` 100 is shared out as -100; copying its `Signe` too would turn that
                // back into +100.
                rs(QStringLiteral("Signe")) = vb::Variant(1);
                rs(QStringLiteral("DateDerModif")) = vb::Variant(vb::Now());
                rs.Update();
                ++ecrites;
            }
            rs.Close();
            // Rows beyond the grid, and rows another writer left without a rank (the grid showed
            // them as its own lines, so they are now written under their line's rank).
            core::base().DbDossier.Execute(QStringLiteral("DELETE FROM EcrAna WHERE NumEcr = ")
                + QString::number(numEcr) + QStringLiteral(" AND (Lig > ") + QString::number(parts.size())
                + QStringLiteral(" OR Lig < 1 OR Lig IS NULL)"));
            // A flag that cannot be set is raised as an error so that dansTransaction rolls back
            // the rows just written; returning normally would commit them without their flag.
            if (!marque(numEcr, ecrites > 0))
                throw vb::Erreur(3021, QStringLiteral("L'écriture comptable n'existe plus."));
        });
}

bool LignesAna::SupprimeLigne(long numEcr, int lig)
{
    return dansTransaction(
        numEcr, QStringLiteral("!#La ligne analytique n'a pas été supprimée :@"), [&](const LigneComptable&) {
            // The other rows keep their ranks: deleting row 2 of 3 leaves 1 and 3, and the flag
            // stays True.
            core::base().DbDossier.Execute(QStringLiteral("DELETE FROM EcrAna WHERE NumEcr = ")
                + QString::number(numEcr) + QStringLiteral(" AND Lig = ") + QString::number(lig));
            if (!resteDesLignes(numEcr)) marque(numEcr, false);
        });
}

bool LignesAna::MarqueVentilee(long numEcr, bool ventilee)
{
    LigneComptable ligne;
    // Tested before the comparison, so a closed or held line answers false even when its flag
    // already has the wanted value.
    if (!modifiable(numEcr, ligne)) return false;
    if (ligne.FlAna == ventilee) return true;
    return marque(numEcr, ventilee);
}

SoldesPoste LignesAna::Soldes(const QString& code)
{
    SoldesPoste s;
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(
        QStringLiteral("SELECT Sens, Signe, Montant FROM EcrAna WHERE NumEcr >= 0 AND Code = ")
            + jetsql::sqlTexte(code),
        dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        const int sens = entierOu(rs(QStringLiteral("Sens")).Value(), 1);
        // `Signe` changes the amount, never the side: a row with `Sens` -1, `Signe` -1 and
        // `Montant` 50 takes 50 off the credit. A `Sens` other than -1 goes to the debit.
        const double montant = entierOu(rs(QStringLiteral("Signe")).Value(), 1)
            * core::ValNum(rs(QStringLiteral("Montant")).Value());
        (sens == -1 ? s.Credit : s.Debit) += montant;
        rs.MoveNext();
    }
    rs.Close();
    const int decimales = core::dossier().NbDecimalesDossier;
    // Rounded once, after the sum, to drop the binary residue of adding doubles; Solde then
    // subtracts two rounded totals.
    s.Debit = core::Arrondi(s.Debit, decimales);
    s.Credit = core::Arrondi(s.Credit, decimales);
    return s;
}

} // namespace analytic
