/*
 * Turns payments of invoices into VAT register lines and stores them. Two computations share
 * lignesTVA, which reads the encashment VAT lines of the pièces concerned: one takes a single
 * pièce and rebuilds its total from the VAT rates, the other takes a lettering code and compares
 * each payment with the total of the customer and supplier lines. Both append to a list owned by
 * the caller and write nothing. EcritLignesRegistre stores that list afterwards and expects the
 * lines of one payment to follow each other.
 */
#include "vat/calculregistre.h"

#include "core/divers.h"
#include "core/etat.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/montantsigne.h"
#include "core/valeurs.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "vat/codes.h"
#include "vat/ecriture.h"
#include "vat/lecture.h"

#include <QHash>
#include <cmath>

namespace vat {

namespace {

    // An encashment VAT line of an invoice: its signed amount, its side, its account's rate.
    struct LigneTVA
    {
        QString reference;
        QString compte;
        QString libelle;
        vb::Variant date;
        double montant = 0; // Sens x Signe x Montant
        int sens = 1; // Sens x Signe
        double taux = 0;
        long piece = 0;
    };

    // The encashment VAT lines of the pièces `pieces` (an SQL set), from the table that holds each.
    QList<LigneTVA> lignesTVA(const QString& conditionPiece)
    {
        // conditionPiece is pasted into both halves of the union, so it must name the entry table
        // by its alias Ecr. The calls here pass either one pièce number or the subquery of
        // piecesLettrees.
        QList<LigneTVA> lignes;
        auto depuis = [&](const QString& table) -> QString {
            return QStringLiteral("SELECT Ecr.Reference, Ecr.[Date], Ecr.LibManu, ")
                + core::SqlMontantSigne(QStringLiteral("Ecr")) + QStringLiteral(" AS MontantTVA, ")
                + core::SqlSensSigne(QStringLiteral("Ecr"))
                + QStringLiteral(" AS SensTVA, PlanCp.Compte, PlanCp.TxTva, Ecr.Piece, Ecr.Numero FROM ")
                + table
                + QStringLiteral(
                    " AS Ecr, PlanCp WHERE Ecr.Compte = PlanCp.Compte AND PlanCp.FlCEnc <> 0 AND ")
                + conditionPiece;
        };
        // Each line read once from the table that holds it: two identical VAT lines of one pièce
        // are two lines.
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(depuis(QStringLiteral("Ecritures"))
                + QStringLiteral(" UNION ALL ") + depuis(QStringLiteral("HEcritures"))
                + QStringLiteral(" ORDER BY 8, 9"),
            dao::dbOpenSnapshot);
        // The union is ordered by column positions: 8 is Piece and 9 is Numero, so a column added
        // to the SELECT before them means changing both numbers.
        while (!rs.Eof()) {
            LigneTVA l;
            l.reference = TexteChamp(rs, QStringLiteral("Reference"));
            l.compte = TexteChamp(rs, QStringLiteral("Compte"));
            l.libelle = TexteChamp(rs, QStringLiteral("LibManu"));
            l.date = core::ValeurChamp(rs, QStringLiteral("Date"));
            l.montant = NombreChamp(rs, QStringLiteral("MontantTVA"));
            l.sens = NombreChamp(rs, QStringLiteral("SensTVA")) < 0 ? -1 : 1;
            l.taux = NombreChamp(rs, QStringLiteral("TxTva"));
            l.piece = vb::CLng(core::ValeurChamp(rs, QStringLiteral("Piece")));
            lignes << l;
            rs.MoveNext();
        }
        core::FermeRecordset(rs);
        return lignes;
    }

    // The treasury lines lettered with `code` (of `compte` when given).
    struct Reglement
    {
        long numero = 0;
        double montant = 0; // Sens x Signe x Montant
        // Only its sign is used, by TypeDocumentTVA; the share of the invoice comes from montant.
        double montantNonSigne = 0;
        vb::Variant date;
        QString compte;
    };
    // A treasury line is told by the type of its journal, not by its account. The compte kept is
    // that of the lettered line itself, and calculLettrage takes its nature to choose the document
    // type.
    QList<Reglement> reglements(const QString& code, const QString& compte)
    {
        QList<Reglement> r;
        QString sql = QStringLiteral("SELECT Numero, ") + core::SqlMontantSigne(QStringLiteral("Ecritures"))
            + QStringLiteral(" AS MontantReg, ") + core::SqlMontantDeSonCote(QStringLiteral("Ecritures"))
            + QStringLiteral(" AS MontantNoSign, ")
            + QStringLiteral(
                "Ecritures.[Date], Compte FROM Ecritures, Journaux WHERE Ecritures.Journal = Journaux.Code ")
            + QStringLiteral("AND Journaux.Type = 'T' AND Ecritures.CarLett = ") + jetsql::sqlTexte(code);
        if (!compte.isEmpty()) sql += QStringLiteral(" AND Ecritures.Compte = ") + jetsql::sqlTexte(compte);
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            sql + QStringLiteral(" ORDER BY Numero"), dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            r << Reglement { vb::CLng(core::ValeurChamp(rs, QStringLiteral("Numero"))),
                NombreChamp(rs, QStringLiteral("MontantReg")),
                NombreChamp(rs, QStringLiteral("MontantNoSign")),
                core::ValeurChamp(rs, QStringLiteral("Date")), TexteChamp(rs, QStringLiteral("Compte")) };
            rs.MoveNext();
        }
        core::FermeRecordset(rs);
        return r;
    }

    // The non-treasury pièces holding a line lettered with `code` (of `compte` when given),
    // carry-forward lines apart when `sansReport`.
    QString piecesLettrees(const QString& code, const QString& compte, bool sansReport)
    {
        // The result is a parenthesised subquery to put after IN. Its entry table has the alias
        // Ecr2 because the queries around it already use Ecr.
        QString sql = QStringLiteral("(SELECT Ecr2.Piece FROM Ecritures AS Ecr2, Journaux WHERE Ecr2.Journal = Journaux.Code ")
            + QStringLiteral("AND Journaux.Type <> 'T' AND Ecr2.CarLett = ") + jetsql::sqlTexte(code);
        if (!compte.isEmpty()) sql += QStringLiteral(" AND Ecr2.Compte = ") + jetsql::sqlTexte(compte);
        if (sansReport) sql += QStringLiteral(" AND Ecr2.FlReport = 0");
        return sql + u')';
    }

    // Each VAT line gives VAT x payment / m, times the account's share of the pièce when an
    // account is given. Example: a customer invoice of 1200 with 200 of VAT has 800 on compte; m
    // is -800, a payment of -400 gives q = 0.5, the share is 800 / 1200, and the VAT line of -200
    // yields -66.67. Each payment is crossed with each VAT line, so 2 payments and 3 VAT lines
    // append 6 register lines.
    void calculLettrage(const QString& code, const QString& compte, QList<LigneRegistre>& lignes)
    {
        // The TTC of the lettered invoices, credit positive.
        QString ttc = QStringLiteral("SELECT SUM(-") + core::SqlMontantSigne(QStringLiteral("Ecr"))
            + QStringLiteral(") FROM Ecritures AS Ecr, Journaux ")
            + QStringLiteral("WHERE Ecr.Journal = Journaux.Code AND Journaux.Type <> 'T' AND Ecr.Piece IN ")
            + piecesLettrees(code, compte, false)
            + QStringLiteral(" AND (Left(Ecr.Compte, 2) = '40' OR Left(Ecr.Compte, 2) = '41')");
        // With an account, its lines in these pièces count whether or not they carry the code
        // themselves; without one, only the lines lettered with the code count.
        ttc += compte.isEmpty() ? QStringLiteral(" AND Ecr.CarLett = ") + jetsql::sqlTexte(code)
                                : QStringLiteral(" AND Ecr.Compte = ") + jetsql::sqlTexte(compte);
        const double m = core::ValNum(core::ValeurRequete(ttc));
        // Also the case when no invoice line was found, SUM then giving Null. Leaving here keeps
        // the division by m below defined.
        if (m == 0) return;
        const QList<Reglement> paiements = reglements(code, compte);
        if (paiements.isEmpty()) return;
        // Carry-forward lines are left out when choosing these pièces but were counted in m: they
        // bear their part of the payment without giving a register line. With 1000 of invoices and
        // 1000 carried forward, a payment of 500 settles a quarter of the invoices' VAT.
        const QList<LigneTVA> tva = lignesTVA(QStringLiteral("Ecr.Piece IN ") + piecesLettrees(code, compte, true));
        QHash<long, double> prorata;
        if (!compte.isEmpty())
            for (const LigneTVA& l : tva)
                if (!prorata.contains(l.piece)) prorata.insert(l.piece, ProrataTiersPiece(l.piece, compte));
        for (const Reglement& p : paiements) {
            // Payment and invoice stand on opposite sides of the third-party account, and m had
            // its sign turned, so an ordinary settlement gives a positive q and the register
            // amount keeps the sign of the VAT line.
            const double q = p.montant / m;
            const int nature = core::NatureCompte(p.compte);
            for (const LigneTVA& l : tva) {
                LigneRegistre r;
                r.NumeroEcriture = p.numero;
                r.Reference = l.reference;
                r.Compte = l.compte;
                r.Montant = l.montant * q * (compte.isEmpty() ? 1.0 : prorata.value(l.piece, 1.0));
                r.DateTVA = p.date;
                r.DateDoc = l.date;
                // Bit 4 of the nature turns the sign: with it, a VAT line of side -1 and a
                // positive amount give 1 x -1 x -1 = 1, hence "F".
                r.TypeDoc = TypeDocumentTVA(nature, l.sens, p.montantNonSigne);
                r.Libelle = l.libelle;
                lignes << r;
            }
        }
    }

} // namespace

void CalculRegistrePiece(long reglement, long piece, QList<LigneRegistre>& lignes, const vb::Variant& dateReglement)
{
    // Kept at 0 when the payment line is not found. The share is then 0 as long as the rates give
    // a total, and EcritLignesRegistre drops the zero amounts.
    double paiement = 0;
    int sensPaiement = 1;
    dao::Recordset rs = core::OuvreRecordsetTable(
        core::base().DbDossier, QStringLiteral("Ecritures"), std::nullopt, QStringLiteral("Numero"));
    if (core::ChercheCle(rs, QStringLiteral("="), { static_cast<int>(reglement) })) {
        paiement = NombreChamp(rs, QStringLiteral("Montant"));
        // Signing an amount of 1 gives Sens x Signe alone. The payment's size and its side are
        // held apart, since the share uses the first and the document type the second.
        const vb::Currency unite = core::MontantSigne(core::ValeurChamp(rs, QStringLiteral("Sens")),
            core::ValeurChamp(rs, QStringLiteral("Signe")), vb::Variant(1));
        sensPaiement = unite.toDouble() < 0 ? -1 : 1;
    }
    core::FermeRecordset(rs);
    const QList<LigneTVA> tva = lignesTVA(QStringLiteral("Ecr.Piece = ") + QString::number(piece));
    // The TTC the VAT lines rebuild: each line of rate t brings its VAT and the base bearing it;
    // a line of rate 0 brings nothing and takes the share of the others.
    double ttc = 0;
    // VAT of 200 at 20 % gives 200 x (1 + 100 / 20) = 1200, the invoice total. The rate test also
    // avoids a division by 0.
    for (const LigneTVA& l : tva)
        if (l.taux != 0) ttc += l.montant * (1 + 100 / l.taux);
    // Absolute values, because the payment is read without its side while the rebuilt total
    // carries that of the VAT. A payment of 600 on 1200 gives 0.5, one of 1500 gives 1; a total of
    // 0, as with rate-0 lines alone, also gives 1.
    const double part = (ttc == 0 || std::abs(paiement) > std::abs(ttc)) ? 1.0 : std::abs(paiement) / std::abs(ttc);
    for (const LigneTVA& l : tva) {
        LigneRegistre r;
        r.NumeroEcriture = reglement;
        r.Reference = l.reference;
        r.Compte = l.compte;
        r.DateTVA = dateReglement;
        r.DateDoc = l.date;
        r.Libelle = l.libelle;
        r.Montant = l.montant * part;
        r.TypeDoc = sensPaiement * l.sens == -1 ? QStringLiteral("A") : QStringLiteral("F");
        lignes << r;
    }
}

QString FiltreEcritures(int genre, const QString& compte, int attribut, const QString& filtreReference)
{
    // Bit 4 is tested first and wins when both bits are set; with neither, only journals of type D
    // remain. The parenthesis opened here is closed with the type D test, and it keeps the OR
    // apart from the AND conditions added behind.
    QString journal;
    if (attribut & 4)
        journal = QStringLiteral(" (Journaux.Type ='V' ");
    else if (attribut & 8)
        journal = QStringLiteral(" (Journaux.Type ='A' ");
    journal += journal.isEmpty() ? QStringLiteral(" (Journaux.Type ='D') ") : QStringLiteral(" OR Journaux.Type ='D') ");
    // Each condition is a subquery on the pièce because the account, the reference and the VAT
    // account may sit on different lines of it; tests on one joined row would ask a single line to
    // meet them all. The star is added after motifLitteral has treated the text, so it works as a
    // wildcard: 411 also finds 411000.
    const QString partCompte = QStringLiteral("AND EcrEnt.Piece IN (SELECT Piece FROM Ecritures WHERE Ecritures.Compte LIKE ")
        + jetsql::sqlTexte(jetsql::motifLitteral(compte) + u'*') + QStringLiteral(") ");
    const QString partReference = QStringLiteral("AND EcrEnt.Piece IN (SELECT Piece FROM Ecritures WHERE Ecritures.Reference LIKE ")
        + jetsql::sqlTexte(jetsql::motifLitteral(filtreReference) + u'*') + QStringLiteral(") ");
    const QString partTva = QStringLiteral("AND EcrEnt.Piece IN (SELECT Piece FROM Ecritures, PlanCp WHERE Ecritures.Compte = PlanCp.Compte ")
        + QStringLiteral("AND Ecritures.Compte LIKE '445*' AND PlanCp.FlCEnc <> 0)");
    switch (genre) {
    case 1:
        return journal + partCompte;
    case 2:
        return filtreReference.trimmed().isEmpty() ? journal : journal + partReference;
    default:
        return journal + partCompte + partReference + partTva;
    }
}

QList<long> PiecesCalculAuto(const QString& compte, int attribut, const QString& filtreReference)
{
    QList<long> pieces;
    // Ecritures joins in one row per entry line; the GROUP BY brings them back to one row per
    // pièce, so a pièce is not computed twice.
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(
        QStringLiteral("SELECT EcrEnt.Piece FROM EcrEnt, Ecritures, Journaux WHERE ")
            + QStringLiteral("EcrEnt.Piece = Ecritures.Piece AND EcrEnt.Journal = Journaux.Code AND ")
            + FiltreEcritures(0, compte, attribut, filtreReference)
            + QStringLiteral(" GROUP BY EcrEnt.Piece"),
        dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        pieces << vb::CLng(core::ValeurChamp(rs, QStringLiteral("Piece")));
        rs.MoveNext();
    }
    core::FermeRecordset(rs);
    return pieces;
}

QList<LigneRegistre> CalculDepuisPieces(
    long reglement, const QList<long>& pieces, const vb::Variant& dateReglement, QStringList& messages)
{
    QList<LigneRegistre> lignes;
    bool calculee = false;
    for (long piece : pieces) {
        if (EstPieceReport(piece)) {
            messages << MessagePieceReport(piece);
            continue;
        }
        calculee = true;
        CalculRegistrePiece(reglement, piece, lignes, dateReglement);
    }
    if (calculee && lignes.isEmpty()) messages << AucuneLigneGeneree;
    return lignes;
}

bool EstPieceReport(long piece)
{
    dao::Recordset rs = core::OuvreRecordsetTable(
        core::base().DbDossier, QStringLiteral("EcrEnt"), std::nullopt, QStringLiteral("Piece"));
    bool report = false;
    if (core::ChercheCle(rs, QStringLiteral("="), { static_cast<int>(piece) }))
        report = vb::CBool(core::ValeurChamp(rs, QStringLiteral("FlReport")));
    core::FermeRecordset(rs);
    return report;
}

QString MessagePieceReport(long piece)
{
    return QStringLiteral("i#La pièce '") + QString::number(piece) + QStringLiteral("' est une pièce issue d'un report à nouveau.@")
        + QStringLiteral("Il n'est pas possible de calculer des montants précis sur ce@type de pièce dû au grand nombre de données qu'elle@contient.")
        + QStringLiteral("Veuillez saisir manuellement les registres en rapport à cette@pièce.");
}

double ProrataTiersPiece(long piece, const QString& compte)
{
    const QString signe = core::SqlMontantSigne();
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(QStringLiteral("SELECT SUM(") + signe
            + QStringLiteral(") AS [TTCFacture], SUM(IIF(Compte = ") + jetsql::sqlTexte(compte)
            + QStringLiteral(", ") + signe
            + QStringLiteral(", 0)) AS [TTCClient] FROM Ecritures WHERE Piece = ") + QString::number(piece)
            + QStringLiteral(" AND (Left(Compte, 2) = '40' OR Left(Compte, 2) = '41')"),
        dao::dbOpenSnapshot);
    double part = 1;
    if (!rs.Eof()) {
        const double facture = NombreChamp(rs, QStringLiteral("TTCFacture"));
        const double client = NombreChamp(rs, QStringLiteral("TTCClient"));
        // A share of 0 keeps 1, so that an account absent from the pièce does not wipe out its
        // VAT. With 800 of 1200 on the account the share is 0.667.
        if (facture != 0 && client / facture != 0) part = client / facture;
    }
    core::FermeRecordset(rs);
    return part;
}

void CalculRegistreLettrageCompte(const QString& code, const QString& compte, QList<LigneRegistre>& lignes)
{
    calculLettrage(code, compte, lignes);
}

void CalculRegistreLettrage(const QString& code, QList<LigneRegistre>& lignes)
{
    calculLettrage(code, QString(), lignes);
}

bool EcritLignesRegistre(const QList<LigneRegistre>& lignes)
{
    if (lignes.isEmpty()) return true;
    return EcritEnTransaction(QStringLiteral("Registre de TVA sur encaissements"), [&] {
        dao::Recordset rs = core::OuvreRecordsetTable(core::base().DbDossier,
            QStringLiteral("TVAEncaissement"), std::nullopt, QStringLiteral("NumeroEcriture"));
        // The existence test is made once per run of equal entry numbers. Made on each line, it
        // would find the row just added for a payment's first line and refuse the second; for the
        // same reason a payment's lines must stay together in the list.
        long precedent = -1;
        bool permis = false;
        for (const LigneRegistre& l : lignes) {
            if (l.NumeroEcriture != precedent) {
                precedent = l.NumeroEcriture;
                // Read inside the bracket: a payment that has rows, written by another
                // workstation's lettering or by hand, keeps them.
                permis = !core::ChercheCle(rs, QStringLiteral("="), { static_cast<int>(l.NumeroEcriture) });
            }
            if (!permis || l.Compte.trimmed().isEmpty() || l.Montant == 0) continue;
            rs.AddNew();
            rs(QStringLiteral("NumeroEcriture")) = static_cast<int>(l.NumeroEcriture);
            rs(QStringLiteral("Reference")) = l.Reference.left(20);
            rs(QStringLiteral("Compte")) = l.Compte;
            if (!core::EstVide(l.DateTVA)) rs(QStringLiteral("DateTVA")) = l.DateTVA;
            if (!core::EstVide(l.DateDoc)) rs(QStringLiteral("DateDoc")) = l.DateDoc;
            rs(QStringLiteral("Libelle")) = l.Libelle.left(120);
            rs(QStringLiteral("TypeDoc")) = l.TypeDoc;
            rs(QStringLiteral("Montant")) = l.Montant;
            rs(QStringLiteral("DeclarationTVA")) = NonDeclaree;
            // A refused row stops the loop, and false passes the failure on to EcritEnTransaction.
            if (!StockeLigne(rs)) return false;
        }
        core::FermeRecordset(rs);
        return true;
    });
}

} // namespace vat
