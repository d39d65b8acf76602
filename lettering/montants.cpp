/*
 * Carries statement amounts between the movements received in Releve, the rows kept in MontantRap
 * and the list edited in the grid. ImportReleve turns new movements into MontantRap rows,
 * ChargeMontants reads an account's rows into a list, and SaveMontant writes the list back, so an
 * import needs a new load to appear in the list. The field compteur ties an entry to its row: 0
 * leads to an insertion, another value to a search for the row. The two refusal checks protect
 * amounts already reconciled.
 */
#include "lettering/montants.h"

#include "company/transaction.h"
#include "core/etat.h"
#include "core/gereerreur.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "core/valeurs.h"
#include "deferred/requete.h"
#include "lettering/rapprochement.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/operations.h"

namespace lettering {

namespace {

    // Gives Null for an empty date, and also when DateSiecle returns an empty one. ChargeMontants
    // represents a missing date by an empty string, which thus goes back to the table as Null.
    vb::Variant dateOuNull(const vb::Variant& d)
    {
        if (core::EstVide(d)) return vb::Variant(vb::Null);
        const vb::Variant s = core::DateSiecle(d);
        return core::EstVide(s) ? vb::Variant(vb::Null) : s;
    }

    // Fills the current record, so the caller must have called AddNew or Edit and must call Update
    // afterwards. The state and the link are not stored, and SaveMontant reads the counter back
    // from the table.
    void ecritChamps(dao::Recordset& rs, const MontantReleve& m)
    {
        rs(QStringLiteral("Montant")) = vb::Variant(m.montant);
        rs(QStringLiteral("Compte")) = m.compte;
        rs(QStringLiteral("Libelle")) = m.libelle;
        rs(QStringLiteral("Reference")) = m.reference;
        rs(QStringLiteral("DateValeur")) = dateOuNull(m.date);
        rs(QStringLiteral("CodeOpe")) = m.codeOpe;
        rs(QStringLiteral("Devise")) = m.devise;
    }

    // The statement amount of a movement of Releve, which holds a deposit positive.
    vb::Currency montantReleve(const vb::Variant& v) { return Fois(VersMontant(v), -1); }

} // namespace

// An empty result means accepted. On a reconciled amount, leaving the cell at 100 when it held 100
// passes; changing 100 to 120 is refused.
RefusMontant RefusChangementMontant(int etat, vb::Currency avant, vb::Currency apres)
{
    if (etat == EtatNonRapproche || apres == avant) return {};
    return { QStringLiteral("!#Vous ne pouvez modifier ce montant car il est pointé.@ Néanmoins, vous pouvez "
                            "le supprimer, ce qui entrainera@ le dépointage de toutes ses lignes."),
        QStringLiteral("Montant non modifiable") };
}

RefusMontant RefusChangementDevise(int etat, const QString& avant, const QString& apres)
{
    if (etat == EtatNonRapproche || apres.trimmed().compare(avant.trimmed(), Qt::CaseInsensitive) == 0)
        return {};
    return { QStringLiteral("!#Vous ne pouvez modifier cette devise car le montant est pointé."),
        QStringLiteral("Devise non modifiable") };
}

QList<MontantReleve> ChargeMontants(const QString& compte)
{
    QList<MontantReleve> l;
    deferred::Requete r;
    dao::Recordset rs = r.ouvre(QStringLiteral("SELECT Compteur, Montant, Reference, Libelle, CodeOpe, DateValeur, Compte, Devise ")
            + QStringLiteral(" FROM MontantRap ") + QStringLiteral(" WHERE MontantRap.Compte =") + r.texte(compte)
            + QStringLiteral(" ORDER BY Compteur"),
        dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        MontantReleve m;
        m.compteur = vb::CLng(core::ValeurChamp(rs, QStringLiteral("Compteur")));
        m.montant = VersMontant(core::ValeurChamp(rs, QStringLiteral("Montant")));
        m.devise = TexteChamp(rs, QStringLiteral("Devise"));
        m.compte = TexteChamp(rs, QStringLiteral("Compte"));
        m.libelle = TexteChamp(rs, QStringLiteral("Libelle"));
        m.codeOpe = TexteChamp(rs, QStringLiteral("CodeOpe"));
        const vb::Variant d = core::ValeurChamp(rs, QStringLiteral("DateValeur"));
        // The date is held as dd/mm/yy text for the grid; dateOuNull turns it back into a date
        // when the list is saved.
        m.date = core::EstVide(d) ? vb::Variant(QString()) : vb::Variant(vb::Format(d, QStringLiteral("dd/mm/yy")));
        m.reference = TexteChamp(rs, QStringLiteral("Reference"));
        l << m;
        rs.MoveNext();
    }
    rs.Close();
    return l;
}

int ImportReleve(const QString& journal, const QString& compte)
{
    QString reference = core::LitIni(QStringLiteral("ETEBAC"), QStringLiteral("REFERENCE")).trimmed().toUpper();
    if (reference.isEmpty()) {
        reference = QStringLiteral("CHEQUE");
        core::EcritIni(QStringLiteral("ETEBAC"), QStringLiteral("REFERENCE"), vb::Variant(reference));
    }
    const bool banque = reference == QLatin1String("BANQUE");
    int ajoutes = 0;
    try {
        deferred::Requete rj;
        // In VB, CStr of Null raises an error; joining an empty string first turns a Null bank
        // account into empty text.
        const QString numCompte = vb::CStr(rj.premiereValeur(
            QStringLiteral("SELECT CompteBqe FROM Journaux WHERE Code = ") + rj.texte(journal)) & vb::Variant(QString()));
        company::TransactionPoste transaction;
        if (!transaction.debutee()) return -1;
        deferred::Requete r;
        // A dynaset is required because the loop edits Traite in these same rows; a snapshot is
        // read-only.
        dao::Recordset mvt = r.ouvre(QStringLiteral("SELECT Montant, CodeOpe, Libelle, Reference, DateValeur, Traite, NumPiece ")
                + QStringLiteral(" FROM Releve ") + QStringLiteral(" WHERE Releve.Traite = 0 ")
                + QStringLiteral(" AND CodeEnregistrement = ") + QString::number(CodeMouvementReleve)
                + QStringLiteral(" AND NumCompte = ") + r.texte(numCompte) + QStringLiteral(" ORDER BY DateValeur, Compteur"),
            dao::dbOpenDynaset);
        dao::Recordset rap = core::OuvreRecordsetTable(core::base().DbDossier, QStringLiteral("MontantRap"), dao::dbOpenTable);
        while (!mvt.Eof()) {
            MontantReleve m;
            // The sign is reversed here: a deposit of 150 in Releve is kept as -150, and a
            // withdrawal of -40 as 40.
            m.montant = montantReleve(core::ValeurChamp(mvt, QStringLiteral("Montant")));
            m.compte = compte;
            m.libelle = TexteChamp(mvt, QStringLiteral("Libelle"));
            m.codeOpe = TexteChamp(mvt, QStringLiteral("CodeOpe"));
            m.date = core::ValeurChamp(mvt, QStringLiteral("DateValeur"));
            m.reference = TexteChamp(mvt, banque ? QStringLiteral("Reference") : QStringLiteral("NumPiece"));
            m.devise = core::dossier().MonnaieDossier;
            rap.AddNew();
            ecritChamps(rap, m);
            rap.Update();
            // The mark is written in the same transaction as the new row, so a later import does
            // not take this movement a second time.
            mvt.Edit();
            mvt(QStringLiteral("Traite")) = vb::Variant(true);
            mvt.Update();
            ++ajoutes;
            mvt.MoveNext();
        }
        rap.Close();
        mvt.Close();
        if (!transaction.valide()) return -1;
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Rapprochement bancaire (ImportReleve)"));
        return -1;
    }
    return ajoutes;
}

bool SaveMontant(QList<MontantReleve>& montants)
{
    // Receives one entry per amount, in list order, whichever branch below is taken. The counters
    // reach the list only after the transaction is validated, so a failed save leaves the list's
    // counters as they were.
    QList<long> nouveaux;
    try {
        company::TransactionPoste transaction;
        if (!transaction.debutee()) return false;
        dao::Recordset rs = core::OuvreRecordsetTable(core::base().DbDossier, QStringLiteral("MontantRap"), dao::dbOpenTable);
        // DAO's Seek works on a table-type recordset with its index already chosen, so this must
        // come before the loop.
        rs.setIndex(QStringLiteral("Compteur"));
        for (const MontantReleve& m : montants) {
            bool trouve = false;
            if (m.compteur != 0) {
                rs.Seek(QStringLiteral("="), static_cast<long long>(m.compteur));
                trouve = !rs.NoMatch();
            }
            // Tested before the zero amount, so a reconciled amount loses its row whatever its
            // value. Its counter goes back to 0, which stops a later save from looking for the
            // deleted row.
            if (m.etat != EtatNonRapproche) {
                if (trouve) rs.Delete();
                nouveaux << 0;
                continue;
            }
            if (m.montant.raw() == 0) {
                nouveaux << m.compteur;
                continue;
            }
            // An entry whose counter no longer matches a row is added again and receives a new
            // counter.
            if (trouve)
                rs.Edit();
            else
                rs.AddNew();
            ecritChamps(rs, m);
            rs.Update();
            // After AddNew and Update, DAO does not stand on the new record; moving to
            // LastModified makes the next line read the counter of the row just written.
            rs.setBookmark(rs.LastModified());
            nouveaux << vb::CLng(core::ValeurChamp(rs, QStringLiteral("Compteur")));
        }
        rs.Close();
        if (!transaction.valide()) return false;
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Rapprochement bancaire (SaveMontant)"));
        return false;
    }
    for (int i = 0; i < montants.size(); ++i)
        montants[i].compteur = nouveaux.value(i);
    return true;
}

void DeleteMontant(long compteur)
{
    if (compteur == 0) return;
    try {
        deferred::Requete r;
        r.execute(QStringLiteral("DELETE FROM MontantRap WHERE Compteur = ") + r.valeur(vb::Variant(static_cast<long long>(compteur))));
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Rapprochement bancaire (DeleteMontant)"));
    }
}

} // namespace lettering
