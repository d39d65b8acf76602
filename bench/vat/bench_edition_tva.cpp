// The overall VAT edition ("TVAGLO", its delivered model) of a year printed to PDF, against a
// baseline in the same run that reads the same sums with raw SQL: the débit sums by rate and month,
// their bases, the payments of the year, and per payment the lines of its reference summed as the
// edition shares them. Of N entry lines (1,000,000 by default): N / 5 VAT lines (one per invoice,
// half of them on encashment), 3 % of N payments traced to their invoices, the rest other
// treasury lines. Prints the processor time of each and the ratio (run / baseline; target 3).
// Run on demand (offscreen): QT_QPA_PLATFORM=offscreen bench_edition_tva [lines]

#include "bench/mesure.h"
#include "bench/print/grandlivre.h"
#include "bench/societe_bench.h"
#include "core/valeurs.h"
#include "platform/codepage/codepage.h"
#include "platform/dao/transaction.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "print/modelesource.h"
#include "vat/editiontva.h"

#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <cstdio>

namespace {

// The edition's owner as the window answers the model: named and numbered values.
class ProprietaireTva : public print::ProprietaireImpression
{
public:
    // The verb is trimmed and upper-cased before it reaches the edition, so spacing and case in
    // the model's script do not matter.
    vb::Variant Proprietaire(const QString& verbe, QList<vb::Variant>& args) override
    {
        return edition.Verbe(verbe.trimmed().toUpper(), args);
    }
    // Only the ValeurRubrique code with at least one argument gets an answer. The emptiness test
    // must come before args.at(0), and any other request returns an empty Variant.
    vb::Variant FROMQORIMPR(int& code, QList<vb::Variant>& args) override
    {
        if (code == print::ValeurRubrique && !args.isEmpty()) return edition.ValeurNumerotee(static_cast<int>(core::ValNum(args.at(0))));
        return {};
    }
    // Public because main sets its type and months before printing and reads its table afterwards
    // to check the amounts.
    vat::EditionTva edition;
};

// Counts of vouchers, not of lines: remplit writes four lines per invoice and two for each payment
// or other voucher.
struct Volumes
{
    int factures = 0, reglements = 0, autres = 0;
};

// Writes the journals, accounts and VAT plan first, then all the entry lines through one table
// recordset inside a single transaction.
void remplit(dao::Database& db, const Volumes& v)
{
    // Each string holds a journal code and its type. The type matters: the baseline tells sales
    // ('V') from treasury ('T') by joining on Journaux.Type.
    for (const char* j : { "VE V", "BQ T" }) {
        const QStringList c = QString::fromLatin1(j).split(u' ');
        db.Execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto) VALUES ('%1', '%1', '%2', 'M')").arg(c.at(0), c.at(1)));
    }
    for (const char* c : { "411000", "706000", "707000", "445710", "445711", "445670", "512000", "627000" })
        db.Execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom) VALUES ('%1', '%1')").arg(QString::fromLatin1(c)));
    // Racine links a VAT account to the product accounts that form its base: 445710 goes with
    // accounts starting 706, 445711 with those starting 707. The baseline's second query relies on
    // this link.
    db.Execute(QStringLiteral("INSERT INTO PlanTva (Compte, Racine) VALUES ('445710', '706')"));
    db.Execute(QStringLiteral("INSERT INTO PlanTva (Compte, Racine) VALUES ('445711', '707')"));
    db.Execute(QStringLiteral("INSERT INTO DefSte (Nom) VALUES ('Banc TVA')"));
    dao::Recordset lig = db.OpenRecordset(QStringLiteral("Ecritures"), dao::dbOpenTable);
    dao::Transaction t(dao::DBEngine().Workspaces(0));
    long numero = 0;
    // Takes a signed amount, positive for a debit, and stores it as an absolute Montant plus a
    // Sens of 1 or -1. With Signe fixed at 1, Sens * Signe * Montant gives the signed amount back,
    // which is how the baseline reads it.
    auto ligne = [&](long piece, const char* journal, const char* compte, double montant, const QString& reference,
                     const vb::DateVB& date, bool flEnc = false, double taux = 0) {
        lig.AddNew();
        lig(QStringLiteral("Numero")) = vb::Variant(static_cast<int>(++numero));
        lig(QStringLiteral("Piece")) = vb::Variant(static_cast<int>(piece));
        lig(QStringLiteral("Journal")) = QString::fromLatin1(journal);
        lig(QStringLiteral("Date")) = vb::Variant(date);
        lig(QStringLiteral("Compte")) = QString::fromLatin1(compte);
        lig(QStringLiteral("Reference")) = reference;
        lig(QStringLiteral("Montant")) = vb::Variant(std::abs(montant));
        lig(QStringLiteral("Sens")) = vb::Variant(static_cast<short>(montant < 0 ? -1 : 1));
        lig(QStringLiteral("Signe")) = vb::Variant(static_cast<short>(1));
        lig(QStringLiteral("FlEnc")) = vb::Variant(flEnc);
        lig(QStringLiteral("TxTVA")) = vb::Variant(taux);
        lig.Update();
    };
    long piece = 0;
    // Invoices: customer, two products, VAT; every other one on encashment; two rates.
    for (int i = 0; i < v.factures; ++i) {
        ++piece;
        const bool bas = i % 3 == 0;
        const double taux = bas ? 5.5 : 19.6;
        // Runs from 100 to 999, so the first product line, ht - 10, stays at 90 or more.
        const double ht = 100 + i % 900;
        const double tva = core::Arrondi(ht * taux / 100, 2);
        // Days stop at 28 so that every month, February included, gets a valid date.
        const vb::DateVB date = vb::DateSerial(2008, 1 + i % 12, 1 + i % 28);
        const QString ref = QStringLiteral("F%1").arg(i);
        // The four lines of a voucher balance. For i = 1, ht is 101 and the VAT at 19.6 is 19.80:
        // 120.80 - 91 - 10 - 19.80 = 0.
        ligne(piece, "VE", "411000", ht + tva, ref, date);
        ligne(piece, "VE", bas ? "707000" : "706000", -(ht - 10), ref, date, false, taux);
        ligne(piece, "VE", bas ? "707000" : "706000", -10, ref, date, false, taux);
        // Only the VAT line carries FlEnc, set for odd i. The baseline takes unflagged VAT by
        // invoice month and flagged VAT through the payments, so no VAT amount is counted twice.
        ligne(piece, "VE", bas ? "445711" : "445710", -tva, ref, date, i % 2 == 1, taux);
    }
    // Payments of encashment invoices (odd numbers), half of them in part.
    for (int k = 0; k < v.reglements; ++k) {
        ++piece;
        // Gives odd invoice numbers. With main's volumes 2k + 1 stays below the invoice count (at
        // most 59,999 against 200,000 by default), so the modulo does not wrap and no invoice is
        // paid twice.
        const int i = (2 * k + 1) % std::max(1, v.factures);
        const bool bas = i % 3 == 0;
        // The same amounts as in the invoice loop, computed again from i. Both places must change
        // together, or full payments would no longer equal the invoice total.
        const double ht = 100 + i % 900;
        const double ttc = ht + core::Arrondi(ht * (bas ? 5.5 : 19.6) / 100, 2);
        // Odd k pays in full, even k pays half. For k = 0 the invoice is F1, and 60.40 is paid out
        // of 120.80.
        const double paye = k % 2 ? ttc : core::Arrondi(ttc / 2, 2);
        // The month after the invoice's. A December invoice wraps to January 2008, which keeps
        // every payment inside the edited year.
        const vb::DateVB date = vb::DateSerial(2008, 1 + (i + 1) % 12, 15);
        // The reference on this customer line is what traces the payment to its invoice.
        ligne(piece, "BQ", "411000", -paye, QStringLiteral("F%1").arg(i), date);
        ligne(piece, "BQ", "512000", paye, QStringLiteral("F%1").arg(i), date);
    }
    // Filler without a reference or a customer account, so the baseline's payment query skips
    // these vouchers.
    for (int k = 0; k < v.autres; ++k) {
        ++piece;
        const vb::DateVB date = vb::DateSerial(2008, 1 + k % 12, 20);
        ligne(piece, "BQ", "627000", 12.5, QString(), date);
        ligne(piece, "BQ", "512000", -12.5, QString(), date);
    }
    t.valide();
    lig.Close();
}

double somme(const dao::Recordset& rs, int i)
{
    // A Null sum counts as zero.
    const vb::Variant v = rs(i).Value();
    return v.isNull() ? 0 : vb::CDbl(v);
}

// The baseline: the same sums read with raw SQL. Returns a checksum of the VAT amounts.
double baseline(dao::Database& db)
{
    double total = 0;
    const QString m = QStringLiteral("Ecritures.Sens * Ecritures.Signe * Ecritures.Montant");
    // VAT not on encashment, by rate and month. Sales VAT is a credit, hence the minus that makes
    // it positive; 4456 accounts keep their sign.
    dao::Recordset d = db.OpenRecordset(QStringLiteral("SELECT Ecritures.TxTva, Format(Ecritures.Date, 'yyyy/mm'), "
                                                       "Sum(iif(Ecritures.Compte LIKE '4457*', -%1, 0)), "
                                                       "Sum(iif(Ecritures.Compte LIKE '4456*', %1, 0)) FROM Ecritures INNER JOIN Journaux "
                                                       "ON Ecritures.Journal = Journaux.Code WHERE Ecritures.Compte LIKE '445*' AND "
                                                       "Ecritures.FlEnc = 0 AND Journaux.Type IN ('A', 'V', 'T') "
                                                       "GROUP BY Ecritures.TxTva, Format(Ecritures.Date, 'yyyy/mm')")
                                            .arg(m),
        dao::dbOpenSnapshot);
    for (; !d.Eof(); d.MoveNext()) total += somme(d, 2) + somme(d, 3);
    d.Close();
    // E1 brings in the other lines of the VAT line's voucher, kept when their account starts with
    // the Racine. Both product lines of an invoice therefore add up to its base.
    dao::Recordset b = db.OpenRecordset(QStringLiteral("SELECT Ecritures.TxTva, Sum(E1.Signe * E1.Montant) FROM (Ecritures INNER JOIN "
                                                       "PlanTva ON Ecritures.Compte = PlanTva.Compte) INNER JOIN Ecritures AS E1 ON "
                                                       "E1.Piece = Ecritures.Piece WHERE Ecritures.FlEnc = 0 AND "
                                                       "Left(E1.Compte, Len(PlanTva.Racine)) = PlanTva.Racine GROUP BY Ecritures.TxTva"),
        dao::dbOpenSnapshot);
    // The bases are read for their cost only; they stay out of the checksum.
    for (; !b.Eof(); b.MoveNext()) (void)somme(b, 1);
    b.Close();
    // One row per reference and date. A payment credits the customer, so the sum is negated to
    // give a positive amount paid.
    dao::Recordset p = db.OpenRecordset(QStringLiteral("SELECT Ecritures.Reference, Sum(-%1) FROM Ecritures INNER JOIN Journaux ON "
                                                       "Ecritures.Journal = Journaux.Code WHERE Journaux.Type = 'T' AND "
                                                       "Ecritures.Compte LIKE '41*' AND Ecritures.Reference <> '' "
                                                       "GROUP BY Ecritures.Reference, Ecritures.[Date]")
                                            .arg(m),
        dao::dbOpenSnapshot);
    for (; !p.Eof(); p.MoveNext()) {
        const QString ref = vb::CStr(p(0).Value());
        const double paye = somme(p, 1);
        // One query per payment, as the edition's sharing needs the invoice behind each.
        // Restricting to type 'V' keeps the payment's own lines, which bear the same reference,
        // out of the invoice total.
        dao::Recordset l = db.OpenRecordset(QStringLiteral("SELECT Ecritures.Compte, %1, Ecritures.FlEnc FROM Ecritures INNER JOIN Journaux "
                                                           "ON Ecritures.Journal = Journaux.Code WHERE Journaux.Type = 'V' AND "
                                                           "Ecritures.Reference = '%2'")
                                                .arg(m, ref),
            dao::dbOpenSnapshot);
        double ttc = 0, tva = 0;
        for (; !l.Eof(); l.MoveNext()) {
            const QString c = vb::CStr(l(0).Value());
            if (c.startsWith(QLatin1String("41"))) ttc += somme(l, 1);
            else if (vb::CBool(l(2).Value()) && c.startsWith(QLatin1String("4457"))) tva -= somme(l, 1);
        }
        l.Close();
        // The VAT is taken in proportion to the amount paid, capped at the whole. For F1, 60.40 /
        // 120.80 = 0.5, so 9.90 of the 19.80 counts. A zero invoice total takes the VAT whole
        // rather than dividing by it.
        total += ttc != 0 ? tva * std::min(1.0, std::abs(paye / ttc)) : tva;
    }
    p.Close();
    return total;
}

} // namespace

// Exit codes: 0 on success, 2 for a data engine error, 3 when the company does not open, 4 for an
// unreadable model, 5 when the result check fails.
int main(int argc, char** argv)
{
    // Must run before QApplication is built, since that is when Qt picks its platform. A value
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The floor of 1000 also catches an argument that is not a number, which atoi turns into 0.
    const int lignes = std::max(1000, argc > 1 ? std::atoi(argv[1]) : 1000000);
    Volumes v;
    v.factures = lignes / 5;
    v.reglements = lignes * 3 / 100;
    // What is left, in vouchers of two lines. By default 1,000,000 - 800,000 - 60,000 = 140,000
    // lines, so 70,000 vouchers. An odd remainder loses one line, which is why the final message
    // recomputes the count.
    v.autres = (lignes - 4 * v.factures - 2 * v.reglements) / 2;
    QTemporaryDir dir;
    try {
        if (!vzbench::OuvreSocieteBench(dir)) return 3;
        core::dossier().DateDebutN = vb::Variant(vb::DateSerial(2008, 1, 1));
        core::dossier().DateFinN = vb::Variant(vb::DateSerial(2008, 12, 31));
        dao::Database& db = core::base().DbDossier;
        // Filling the company stays outside both timings.
        remplit(db, v);
        print::SourceModele source;
        QString erreur;
        if (!print::LitFichierSourceModele(QStringLiteral(VZ_CONTENU_EDITIONS "/TVAGLO/1-Standard.xml"), source, erreur)) {
            std::printf("modèle TVAGLO illisible : %s\n", qPrintable(erreur));
            return 4;
        }

        const double debutBase = vzbench::cpuMs();
        const double controle = baseline(db);
        const double base = vzbench::cpuMs() - debutBase;

        print::Etat& etat = print::etatNeuf();
        vzbench::grandlivre::Services services;
        services.modele = source.modele;
        print::FabriquePeripheriquesQt fabrique;
        // The state keeps plain pointers to these locals, so they have to live until
        // ImprimeEdition returns.
        etat.Fabrique = &fabrique;
        etat.Services = &services;
        ProprietaireTva proprietaire;
        // Type and period must be set before printing. The months cover all of 2008, like the
        // baseline, which has no date filter.
        proprietaire.edition.type = vat::TypeEditionTvaDe(QStringLiteral("G"));
        proprietaire.edition.moisDebut = QStringLiteral("01/08");
        proprietaire.edition.moisFin = QStringLiteral("12/08");
        print::TravailImpression t;
        t.TypeEdition = vat::EditionTvaGlobale;
        t.ModeSortie = QStringLiteral("P");
        t.Titre = QStringLiteral("Tva globale");
        t.Proprietaire = &proprietaire;
        // The model's script is held as code page 1252 bytes and needs decoding before use.
        t.Script = codepage::fromCp1252(source.modele.script);
        t.FichierPDF = dir.filePath(QStringLiteral("tvaglo.pdf"));
        // The clock covers the print alone; reading the model and preparing the job are left out.
        const double debut = vzbench::cpuMs();
        print::ImprimeEdition(t);
        const double run = vzbench::cpuMs() - debut;
        print::etatNeuf();
        double imprime = 0;
        for (const vat::LigneTvaMois& l : proprietaire.edition.tableau()) imprime += l.montants[0] + l.montants[1];
        // A fast but wrong run must not give a ratio: the PDF needs at least 1000 bytes, the table
        // some rows, and its VAT total must be within 1 of the SQL checksum, whose payment shares
        // are not rounded.
        if (QFileInfo(t.FichierPDF).size() < 1000 || proprietaire.edition.TableauVide() || std::abs(imprime - controle) > 1) {
            std::printf("édition TVA globale : PDF de %lld octets, TVA %.2f contre %.2f lue en SQL : échec\n",
                static_cast<long long>(QFileInfo(t.FichierPDF).size()), imprime, controle);
            return 5;
        }
        vzbench::mesure("edition_tva_globale", run / base, 3);
        std::printf("édition TVA globale, %d lignes (%d factures, %d règlements) : %.0f ms, base %.0f ms, rapport %.2f (objectif 3)\n",
            4 * v.factures + 2 * v.reglements + 2 * v.autres, v.factures, v.reglements, run, base, run / base);
    } catch (const vb::Erreur& e) {
        std::printf("échec : %d %s\n", e.numero(), qPrintable(e.description()));
        return 2;
    }
    return 0;
}
