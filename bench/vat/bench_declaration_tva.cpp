// A quarter's VAT return over N vouchers of 20 lines (4 VAT lines on debits each): the four
// selections walked into the data file with the movements kept (EcritDonneesTVA), against a
// baseline selecting the same VAT rows with raw SQL, writing the same LIGNE elements by hand and
// the same kept rows (one line of each voucher, through one prepared statement) in one
// transaction; then the recording of a final result with the marking of the N vouchers
// (EnregistreDeclaration), against the same update raw in one transaction; then
// the preparation again with the delivered rubric set in the company's tables (the sales of class
// 7 taken as turnover, one data row per line), against a plain grouped sum of the period's lines
// by account in SQLite. Prints the processor time of each and the ratios (run / baseline; target
// 3). Run on demand:
//   bench_declaration_tva [vouchers, 50000 by default: 1,000,000 lines]

#include "bench/echec.h"
#include "bench/mesure.h"
#include "bench/societe_bench.h"
#include "platform/dao/transaction.h"
#include "platform/vb/erreur.h"
#include "vat/enregistrement.h"
#include "vat/preparation.h"
#include "vat/rubriques.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSet>
#include <cstdio>

namespace {

double valeur(dao::Database& db, const QString& sql)
{
    dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    const double v = rs.Eof() ? 0 : vb::CDbl(rs(0).Value().isNull() ? vb::Variant(0) : rs(0).Value());
    rs.Close();
    return v;
}

const QString kPeriode = QStringLiteral("Ecritures.Date BETWEEN #04/01/2008# AND #06/30/2008#");

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int pieces = std::max(1, argc > 1 ? std::atoi(argv[1]) : 50000);
    // The VAT-on-encashment register rows the final declaration took, marked with it: 200,000 at
    // the default size.
    const int registre = std::max(1, argc > 2 ? std::atoi(argv[2]) : 4 * pieces);
    QTemporaryDir dir;
    try {
        if (!vzbench::OuvreSocieteBench(dir)) return 3;
        dao::Database& db = core::base().DbDossier;
        db.Execute(
            QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto) VALUES ('VE', 'VE', 'V', 'M')"));
        db.Execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom) VALUES ('411000001', 'Client')"));
        db.Execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom, TxTVA) VALUES ('445790', 'TVA', 19.6)"));

        // The vouchers, untimed.
        {
            dao::Workspace ws = dao::DBEngine().Workspaces(0);
            dao::Recordset ent = db.OpenRecordset(QStringLiteral("EcrEnt"), dao::dbOpenTable);
            dao::Recordset lig = db.OpenRecordset(QStringLiteral("Ecritures"), dao::dbOpenTable);
            ws.BeginTrans();
            for (int piece = 1; piece <= pieces; ++piece) {
                const vb::Variant date(vb::DateSerial(2008, 4 + piece % 3, 1 + piece % 28));
                ent.AddNew();
                ent(QStringLiteral("Piece")) = vb::Variant(piece);
                ent(QStringLiteral("Journal")) = QStringLiteral("VE");
                ent(QStringLiteral("Date")) = date;
                ent(QStringLiteral("DeclarationTVA")) = QString();
                ent.Update();
                auto ligne = [&](const QString& compte, double montant) {
                    lig.AddNew();
                    lig(QStringLiteral("Piece")) = vb::Variant(piece);
                    lig(QStringLiteral("Journal")) = QStringLiteral("VE");
                    lig(QStringLiteral("Date")) = date;
                    lig(QStringLiteral("Compte")) = compte;
                    lig(QStringLiteral("Reference")) = QStringLiteral("F%1").arg(piece);
                    lig(QStringLiteral("Montant")) = vb::Variant(std::abs(montant));
                    lig(QStringLiteral("Sens")) = vb::Variant(static_cast<short>(montant < 0 ? -1 : 1));
                    lig(QStringLiteral("Signe")) = vb::Variant(static_cast<short>(1));
                    lig(QStringLiteral("FlEnc")) = vb::Variant(false);
                    lig(QStringLiteral("FlReport")) = vb::Variant(false);
                    lig.Update();
                };
                ligne(QStringLiteral("411000001"), 1696);
                for (int k = 0; k < 15; ++k)
                    ligne(QStringLiteral("706000"), -100);
                for (int k = 0; k < 4; ++k)
                    ligne(QStringLiteral("445790"), -49);
            }
            ws.CommitTrans();
            ent.Close();
            lig.Close();
        }

        // Baseline of the preparation: the VAT rows selected plainly, written by hand, kept in
        // one transaction; the two turnover statements and the register run as well.
        double debut = vzbench::cpuMs();
        long lignesBase = 0;
        QSet<long> piecesBase;
        {
            QHash<QString, double> taux;
            dao::Recordset plan
                = db.OpenRecordset(QStringLiteral("SELECT Compte, TxTVA FROM PlanCp"), dao::dbOpenSnapshot);
            for (; !plan.Eof(); plan.MoveNext())
                taux.insert(vb::CStr(plan(0).Value()), vb::CDbl(plan(1).Value()));
            plan.Close();
            QByteArray xml = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<DONNEESTVA><DONNEES>\n";
            dao::Transaction tr(dao::DBEngine().Workspaces(0));
            dao::QueryDef garde = db.CreateQueryDef(QString(),
                QStringLiteral(
                    "PARAMETERS pNumero Long; INSERT INTO MouvementsTVA (Reference, Origine, Numero) "
                    "VALUES ('ET2008/04', 'E', pNumero)"));
            dao::Recordset rs = db.OpenRecordset(
                QStringLiteral(
                    "SELECT Compte, Montant*Sens, Numero, Ecritures.Piece FROM Ecritures, EcrEnt WHERE "
                    "Ecritures.Piece = EcrEnt.Piece AND Compte LIKE '4457*' AND "
                    "EcrEnt.DeclarationTVA = '' AND ")
                    + kPeriode,
                dao::dbOpenSnapshot);
            for (; !rs.Eof(); rs.MoveNext()) {
                const QString compte = vb::CStr(rs(0).Value());
                xml += "<LIGNE COMPTE=\"" + compte.toLatin1() + "\" TAUXTVA=\""
                    + vat::NombreXML(taux.value(compte)).toLatin1()
                    + "\" TYPETAUX=\"1\" CATEGORIEAV=\"\" MONTANT=\""
                    + vat::NombreXML(vb::CDbl(rs(1).Value())).toLatin1() + "\"/>\n";
                ++lignesBase;
                // One line of each voucher, which its marking takes whole.
                const long piece = vb::CLng(rs(3).Value());
                if (piecesBase.contains(piece)) continue;
                piecesBase.insert(piece);
                garde.setParameter(QStringLiteral("pNumero"), rs(2).Value());
                garde.Execute(dao::dbFailOnError);
            }
            rs.Close();
            garde.Close();
            for (const char* sql : { "SELECT Count(*) FROM TVAEncaissement WHERE DeclarationTVA = ''",
                     "SELECT Count(*) FROM Ecritures, LigneRubriqueTVA WHERE Ecritures.Compte LIKE "
                     "LigneRubriqueTVA.Racine & '*' "
                     "AND LigneRubriqueTVA.CategorieAV = '4'",
                     "SELECT Count(*) FROM Ecritures, LigneRubriqueTVA WHERE Ecritures.Compte LIKE "
                     "LigneRubriqueTVA.Racine & '*' "
                     "AND LigneRubriqueTVA.CategorieAV = '2'" })
                valeur(db, QString::fromLatin1(sql));
            xml += "</DONNEES></DONNEESTVA>\n";
            QFile f(dir.filePath(QStringLiteral("base.xml")));
            if (!f.open(QIODevice::WriteOnly) || f.write(xml) != xml.size())
                return vzbench::echec(
                    QStringLiteral("preparation_tva"), QStringLiteral("écriture de la base"));
            f.close();
            tr.valide();
        }
        const double basePreparation = vzbench::cpuMs() - debut;
        db.Execute(QStringLiteral("DELETE * FROM MouvementsTVA"));

        vat::PreparationTVA p;
        p.Regime = QStringLiteral("T");
        if (!vat::GereEnteteTVA(p.Declaration, vat::ActionEntete::Nouvelle, QStringLiteral("ET2008/04")))
            return vzbench::echec(QStringLiteral("preparation_tva"), QStringLiteral("période"));
        debut = vzbench::cpuMs();
        vat::EcritDonneesTVA(p);
        const double runPreparation = vzbench::cpuMs() - debut;
        const double gardees = valeur(db, QStringLiteral("SELECT Count(*) FROM MouvementsTVA"));
        if (gardees != piecesBase.size() || lignesBase != 4L * pieces || piecesBase.size() != pieces)
            return vzbench::echec(QStringLiteral("preparation_tva"),
                QStringLiteral("%1 mouvements gardés, %2 attendus").arg(gardees).arg(piecesBase.size()));
        vzbench::mesure("preparation_tva", runPreparation / basePreparation, 3);
        std::printf(
            "préparation, %d pièces (%ld lignes de TVA) : %.0f ms, base %.0f ms, rapport %.2f (objectif 3)\n",
            pieces, lignesBase, runPreparation, basePreparation, runPreparation / basePreparation);

        // The preparation with the delivered rubric set: the 15 product lines of each voucher are
        // turnover in France now, against the period's lines summed by account (the same lines the
        // preparation reads, VAT and products).
        {
            vat::CompleteRubriquesMaitre(
                db, vat::LitContenuRubriques(QStringLiteral(VZ_SOURCES "/resources/tva/rubriques-2008.xml")));
            db.Execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom, TypeTVA, TvaTypeTaux) VALUES ('706000', "
                                      "'Prestations', '0', '1')"));
            debut = vzbench::cpuMs();
            const double lignesPeriode = valeur(db,
                QStringLiteral("SELECT Count(*) FROM (SELECT Compte, Sum(Montant*Sens) FROM Ecritures WHERE ")
                    + kPeriode + QStringLiteral(" GROUP BY Compte)"));
            const double baseSomme = vzbench::cpuMs() - debut;
            debut = vzbench::cpuMs();
            const QString fichier = vat::EcritDonneesTVA(p);
            const double runJeu = vzbench::cpuMs() - debut;
            QFile f(fichier);
            const qsizetype rangs = f.open(QIODevice::ReadOnly) ? f.readAll().count("<LIGNE ") : 0;
            // The VAT lines one by one, the sales of the one product account summed.
            if (lignesPeriode != 3 || rangs != 4L * pieces + 1)
                return vzbench::echec(QStringLiteral("preparation_tva_jeu_livre"),
                    QStringLiteral("%1 lignes dans le fichier, %2 attendues").arg(rangs).arg(4L * pieces + 1));
            vzbench::mesure("preparation_tva_jeu_livre", runJeu / baseSomme, 3);
            std::printf("préparation avec le jeu de rubriques livré, %d pièces (%lld lignes du fichier) : %.0f ms, "
                        "somme groupée %.0f ms, rapport %.2f (objectif 3)\n",
                pieces, static_cast<long long>(rangs), runJeu, baseSomme, runJeu / baseSomme);
        }

        // The register rows and the movements that say the declaration took them, untimed: one
        // row a payment line, of payment lines that are not entry lines here.
        {
            dao::Transaction tr(dao::DBEngine().Workspaces(0));
            dao::QueryDef ligne = db.CreateQueryDef(QString(),
                QStringLiteral(
                    "PARAMETERS pNumero Long, pDate DateTime, pMontant IEEEDouble; INSERT INTO "
                    "TVAEncaissement (NumeroEcriture, DateTVA, Compte, Montant, DeclarationTVA) VALUES "
                    "(pNumero, pDate, '445710', pMontant, '')"));
            dao::QueryDef prise = db.CreateQueryDef(QString(),
                QStringLiteral("PARAMETERS pNumero Long, pDate DateTime, pMontant IEEEDouble; INSERT INTO "
                               "MouvementsTVA (Reference, Origine, Numero, DateTVA, Compte, Montant) VALUES "
                               "('ET2008/04', 'R', pNumero, pDate, '445710', pMontant)"));
            for (int i = 1; i <= registre; ++i) {
                for (dao::QueryDef* q : { &ligne, &prise }) {
                    q->setParameter(QStringLiteral("pNumero"), vb::Variant(10000000 + i));
                    q->setParameter(
                        QStringLiteral("pDate"), vb::Variant(vb::DateSerial(2008, 4 + i % 3, 1 + i % 28)));
                    q->setParameter(QStringLiteral("pMontant"), vb::Variant(-(i % 500) - 0.5));
                    q->Execute(dao::dbFailOnError);
                }
            }
            ligne.Close();
            prise.Close();
            tr.valide();
        }

        // Baseline of the recording: the same marking raw in one transaction, the register rows
        // found by their payment line alone.
        debut = vzbench::cpuMs();
        {
            dao::Transaction tr(dao::DBEngine().Workspaces(0));
            db.Execute(QStringLiteral(
                "UPDATE EcrEnt SET DeclarationTVA = 'ET2008/04' WHERE DeclarationTVA = '' AND Piece IN "
                "(SELECT Piece FROM Ecritures WHERE Numero IN (SELECT Numero FROM MouvementsTVA WHERE "
                "Origine = 'E'))"));
            db.Execute(QStringLiteral("UPDATE TVAEncaissement SET DeclarationTVA = 'ET2008/04' WHERE "
                                      "DeclarationTVA = '' AND NumeroEcriture "
                                      "IN (SELECT Numero FROM MouvementsTVA WHERE Origine = 'R')"));
            tr.valide();
        }
        const double baseMarquage = vzbench::cpuMs() - debut;
        const double registreBase = valeur(
            db, QStringLiteral("SELECT Count(*) FROM TVAEncaissement WHERE DeclarationTVA = 'ET2008/04'"));
        db.Execute(QStringLiteral("UPDATE EcrEnt SET DeclarationTVA = ''"));
        db.Execute(QStringLiteral("UPDATE TVAEncaissement SET DeclarationTVA = ''"));

        const QString resultat = dir.filePath(QStringLiteral("resultat.xml"));
        {
            QFile f(resultat);
            const QByteArray r
                = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?><RESULTATTVA><RUBRIQUE "
                  "CODEIMPRIME=\"CA3\" "
                  "CODERUBRIQUE=\"AADEFINITIVE\" VALEUR=\"1\" FORCE=\"0\" /><RUBRIQUE CODEIMPRIME=\"CA3\" "
                  "CODERUBRIQUE=\"HD\" VALEUR=\"150\" FORCE=\"0\" /></RESULTATTVA>";
            if (!f.open(QIODevice::WriteOnly) || f.write(r) != r.size())
                return vzbench::echec(QStringLiteral("marquage_tva"), QStringLiteral("résultat"));
        }
        debut = vzbench::cpuMs();
        const bool enregistre = vat::EnregistreDeclaration(p.Declaration, resultat, false);
        const double runMarquage = vzbench::cpuMs() - debut;
        const double marquees
            = valeur(db, QStringLiteral("SELECT Count(*) FROM EcrEnt WHERE DeclarationTVA = 'ET2008/04'"));
        const double registreMarque = valeur(
            db, QStringLiteral("SELECT Count(*) FROM TVAEncaissement WHERE DeclarationTVA = 'ET2008/04'"));
        if (!enregistre || marquees != pieces || registreMarque != registre || registreBase != registre)
            return vzbench::echec(QStringLiteral("marquage_tva"),
                QStringLiteral("%1 pièces marquées sur %2, %3 lignes de registre (base %4) sur %5")
                    .arg(marquees)
                    .arg(pieces)
                    .arg(registreMarque)
                    .arg(registreBase)
                    .arg(registre));
        vzbench::mesure("marquage_tva", runMarquage / baseMarquage, 3);
        std::printf("enregistrement et marquage, %d pièces et %d lignes de registre : %.0f ms, base %.0f ms, "
                    "rapport %.2f (objectif 3)\n",
            pieces, registre, runMarquage, baseMarquage, runMarquage / baseMarquage);
    } catch (const vb::Erreur& e) {
        std::printf("échec : %d %s\n", e.numero(), qPrintable(e.description()));
        return 2;
    }
    return 0;
}
