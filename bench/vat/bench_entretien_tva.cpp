// The upkeep of the VAT tables at opening over a company whose rubric lines all take both
// directions (Sens 0): N lines, each becoming a pair (MiseAJourRubriquesTVA, every step, each in
// its transaction), against a baseline that runs the same inserts and update raw in one
// transaction on a copy of the same company, in the same run. Prints the processor time of each
// and the ratio (run / baseline; target 3). Run on demand:
//   bench_entretien_tva [lines, 10000 by default]

#include "bench/echec.h"
#include "bench/mesure.h"
#include "bench/societe_bench.h"
#include "platform/dao/transaction.h"
#include "platform/vb/erreur.h"
#include "vat/entretien.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace {

const char* const kMesure = "entretien_tva_lignes_deux_sens";

long compte(dao::Database& db, const QString& sql)
{
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Count(*) FROM ") + sql, dao::dbOpenSnapshot);
    const long n = vb::CLng(rs(0).Value());
    rs.Close();
    return n;
}

// The same inserts and update, raw, in one transaction.
double baseline(const QString& chemin)
{
    dao::Database db = dao::DBEngine().OpenDatabase(chemin);
    const double debut = vzbench::cpuMs();
    {
        dao::Transaction t(dao::DBEngine().Workspaces(0));
        db.Execute(QStringLiteral("INSERT INTO LigneRubriqueTVA (CodeRubrique, Racine, TypeTaux, CategorieAV, Sens, ModeCumul) "
                                  "SELECT CodeRubrique, Racine, TypeTaux, CategorieAV, -1, True FROM LigneRubriqueTVA WHERE Sens = 0"),
            dao::dbFailOnError);
        db.Execute(QStringLiteral("UPDATE LigneRubriqueTVA SET Sens = 1 WHERE Sens = 0"), dao::dbFailOnError);
        t.valide();
    }
    const double duree = vzbench::cpuMs() - debut;
    db.Close();
    return duree;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    QTemporaryDir dir;
    try {
        if (!vzbench::OuvreSocieteBench(dir)) return vzbench::echec(QString::fromLatin1(kMesure), QStringLiteral("poste non inscrit"));
        QFile ste(dir.filePath(QStringLiteral("donnees/SOC1/Ste.Dat")));
        if (!ste.open(QIODevice::WriteOnly)) return vzbench::echec(QString::fromLatin1(kMesure), QStringLiteral("Ste.Dat"));
        ste.write("Bench\r\nStructure : 6.0.0\r\nParam\xe8tres : 6.0.0\r\n");
        ste.close();
        dao::Database& db = core::base().DbDossier;
        // The rubrics and the views in place: the upkeep has only the lines to split.
        db.Execute(QStringLiteral("INSERT INTO EnteteRubrique (CodeImprime, CodeRubrique, Libelle, Visible, Type) VALUES "
                                  "('CA3', 'HB', 'HB', True, 'V')"));
        db.Execute(QStringLiteral("INSERT INTO DependanceRubrique (CodeImprime, CodeRubrique, CodeImprime_Parent, "
                                  "CodeRubrique_Parent, Sens) VALUES ('CA3', 'HB', 'CA3', 'HG', 1)"));
        db.Execute(QStringLiteral("INSERT INTO SysContextes (Type, Id, Nom, Defaut, Contexte) VALUES ('CONTTVA', 1, 'Vue', True, 'x')"));
        {
            dao::Transaction t(dao::DBEngine().Workspaces(0));
            dao::Recordset rs = db.OpenRecordset(QStringLiteral("LigneRubriqueTVA"), dao::dbOpenTable);
            for (int i = 0; i < n; ++i) {
                rs.AddNew();
                rs(QStringLiteral("CodeRubrique")) = QStringLiteral("R%1").arg(i % 500);
                rs(QStringLiteral("Racine")) = QStringLiteral("4457%1").arg(i);
                rs(QStringLiteral("TypeTaux")) = vb::Variant(static_cast<short>(9));
                rs(QStringLiteral("CategorieAV")) = QStringLiteral("9");
                rs(QStringLiteral("Sens")) = vb::Variant(static_cast<short>(0));
                rs(QStringLiteral("ModeCumul")) = vb::Variant(false);
                rs.Update();
            }
            rs.Close();
            t.valide();
        }
        db.Close();
        const QString societe = dir.filePath(QStringLiteral("donnees/SOC1/Vurezo.mdb"));
        double base = 0;
        for (int k = 0; k < 2; ++k) {
            const QString copie = dir.filePath(QStringLiteral("base%1.mdb").arg(k));
            if (!QFile::copy(societe, copie)) return vzbench::echec(QString::fromLatin1(kMesure), QStringLiteral("copie"));
            const double d = baseline(copie);
            base = k == 0 ? d : std::min(base, d);
        }
        db = dao::DBEngine().OpenDatabase(societe);
        const double debut = vzbench::cpuMs();
        const bool fait = vat::MiseAJourRubriquesTVA();
        const double run = vzbench::cpuMs() - debut;
        const long paires = compte(db, QStringLiteral("LigneRubriqueTVA WHERE Sens = -1 AND ModeCumul <> 0 AND Racine <> '44566' AND "
                                                      "Racine <> '44562'"));
        const long restants = compte(db, QStringLiteral("LigneRubriqueTVA WHERE Sens = 0"));
        if (!fait || paires != n || restants != 0)
            return vzbench::echec(QString::fromLatin1(kMesure),
                QStringLiteral("%1 lignes soustractives sur %2, %3 lignes de sens 0 restantes").arg(paires).arg(n).arg(restants));
        vzbench::mesure(kMesure, run / base, 3);
        std::printf("entretien TVA, %d lignes de sens 0 : %.0f ms, base %.0f ms, rapport %.2f (objectif 3)\n", n, run, base, run / base);
        db.Close();
    } catch (const vb::Erreur& e) {
        return vzbench::echec(QString::fromLatin1(kMesure), QStringLiteral("%1 %2").arg(e.numero()).arg(e.description()));
    }
    return 0;
}
