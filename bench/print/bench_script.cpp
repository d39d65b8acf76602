// The edition script interpreter against the same walk written in C++, in the same run: a
// source of rows, a condition, an assignment and an engine verb per row. Measured twice: over
// rows of the data engine (a query on a database of that many rows, the case of the target), and
// over rows computed on the fly (the interpreter's own work alone). Prints both times and the
// ratio (script / C++) with its target. Run on demand: bench_script [rows]

#include "bench/echec.h"
#include "bench/mesure.h"
#include "bench/societe_bench.h"
#include "platform/vb/convention.h"
#include "platform/vb/operations.h"
#include "platform/dao/dao.h"
#include "platform/dao/transaction.h"
#include "print/etat.h"
#include "print/moteurscript.h"
#include "print/script.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

using vb::Variant;

// Rows made on the fly: "Numero" counts, "Montant" alternates sign.
class SourceCalculee : public print::script::Source
{
public:
    explicit SourceCalculee(int lignes)
        : m_lignes(lignes)
    {
    }
    void LitPremier() override { m_pos = 0; }
    void LitSuivant() override { ++m_pos; }
    void LitPrecedent() override { --m_pos; }
    void LitDernier() override { m_pos = m_lignes - 1; }
    bool FinSource() const override { return m_pos >= m_lignes; }
    bool DebutSource() const override { return m_pos < 0; }
    int NbEnregistrements() const override { return m_lignes; }
    bool Champ(const QString& nom, Variant& valeur) const override
    {
        if (nom.compare(QLatin1String("Numero"), Qt::CaseInsensitive) == 0)
            valeur = Variant(m_pos);
        else if (nom.compare(QLatin1String("Montant"), Qt::CaseInsensitive) == 0)
            valeur = Variant((m_pos % 2) ? 1.5 : -1.5);
        else
            return false;
        return true;
    }

private:
    int m_lignes;
    int m_pos = 0;
};

class MoteurCompteur : public print::script::MoteurScript
{
public:
    Variant Verbe(const QString& nom, QList<Variant>& args) override
    {
        (void)nom;
        (void)args;
        ++appels;
        return {};
    }
    long appels = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    vb::reinitialiseConvention();
    const int lignes = argc > 1 ? std::atoi(argv[1]) : 1000000;
    print::Etat& etat = print::etatNeuf();
    MoteurCompteur moteur;
    etat.Script.Moteur = &moteur;

    const auto programme = print::script::Compile(QStringLiteral("Total = 0\n"
                                                                 "Pour Chaque Ecr\n"
                                                                 " Si Ecr.Montant > 0 Alors\n"
                                                                 "  Total = Total + Ecr.Montant\n"
                                                                 "  Imprimer Detail\n"
                                                                 " Fin Si\n"
                                                                 "Boucler\n"));
    // The same walk in C++ over any source: same values, same verb.
    const auto marche = [&](auto&& premier, auto&& fin, auto&& suivant, auto&& champ) {
        Variant total(0);
        for (premier(); !fin(); suivant()) {
            if (vb::Vrai(vb::Superieur(champ(), Variant(0)))) {
                total = total + champ();
                QList<Variant> args { Variant(QStringLiteral("Detail")), Variant(static_cast<short>(1)) };
                moteur.Verbe(QStringLiteral("IMPRIMEBLOCS"), args);
            }
        }
        return total;
    };

    // Rows of the data engine.
    QTemporaryDir dossier;
    dao::Database db = dao::DBEngine().CreateDatabase(dossier.filePath(QStringLiteral("bench.mdb")));
    db.Execute(QStringLiteral("CREATE TABLE Ecr (Numero LONG, Montant DOUBLE)"), dao::dbFailOnError);
    {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("Ecr"), dao::dbOpenTable);
        dao::Transaction t(dao::DBEngine().Workspaces(0));
        for (int i = 0; i < lignes; ++i) {
            rs.AddNew();
            rs(QStringLiteral("Numero")).setValue(Variant(i));
            rs(QStringLiteral("Montant")).setValue(Variant((i % 2) ? 1.5 : -1.5));
            rs.Update();
        }
        t.valide();
        rs.Close();
    }
    const QString sql = QStringLiteral("SELECT Numero, Montant FROM Ecr");
    double script = 1e300, base = 1e300;
    const auto parScript = [&] {
        print::script::InitScript();
        print::script::AffecteSource(QStringLiteral("Ecr"),
            std::make_shared<print::SourceRecordset>(db.OpenRecordset(sql, dao::dbOpenSnapshot, dao::dbReadOnly)));
        const double d = vzbench::cpuMs();
        print::script::Execute(*programme, etat.Script);
        script = std::min(script, vzbench::cpuMs() - d);
        print::script::InitScript(); // its recordset closed, as the C++ walk closes its own
    };
    const auto parCpp = [&] {
        dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot, dao::dbReadOnly);
        const double d = vzbench::cpuMs();
        dao::Field montant = rs(QStringLiteral("Montant"));
        marche([&] { if (!rs.Eof()) rs.MoveFirst(); }, [&] { return rs.Eof(); }, [&] { rs.MoveNext(); },
            [&] { return montant.Value(); });
        base = std::min(base, vzbench::cpuMs() - d);
    };
    // Best of five, each side first in turn, so that the machine's load and caches fall on both alike.
    bool differentes = false;
    for (int essai = 0; essai < 5; ++essai) {
        moteur.appels = 0;
        if (essai % 2) {
            parCpp();
            parScript();
        } else {
            parScript();
            parCpp();
        }
        if (moteur.appels != lignes) { // half the rows, by each walk
            differentes = true;
            std::printf("les deux marches diffèrent : %ld verbes pour %d\n", moteur.appels, lignes);
        }
    }
    if (differentes)
        return vzbench::echec(QStringLiteral("Moteur de donnees : Pour Chaque, Si, affectation, verbe"),
            QStringLiteral("les deux marches diffèrent"));
    std::printf("%-44s script %9.2f ms   C++ %9.2f ms   rapport %5.2f (cible <= 1.5)\n",
        "Moteur de donnees : Pour Chaque, Si, affectation, verbe", script, base, script / base);
    vzbench::mesure("moteur de données", script / base, 1.5);

    // Rows computed on the fly: the interpreter's own work.
    script = 1e300;
    base = 1e300;
    for (int essai = 0; essai < 3; ++essai) {
        print::script::InitScript();
        print::script::AffecteSource(QStringLiteral("Ecr"), std::make_shared<SourceCalculee>(lignes));
        double d = vzbench::cpuMs();
        print::script::Execute(*programme, etat.Script);
        script = std::min(script, vzbench::cpuMs() - d);

        SourceCalculee source(lignes);
        const QString nom = QStringLiteral("Montant");
        d = vzbench::cpuMs();
        marche([&] { source.LitPremier(); }, [&] { return source.FinSource(); }, [&] { source.LitSuivant(); },
            [&] {
                Variant v;
                source.Champ(nom, v);
                return v;
            });
        base = std::min(base, vzbench::cpuMs() - d);
    }
    std::printf("%-44s script %9.2f ms   C++ %9.2f ms   rapport %5.2f (indicatif)\n",
        "Lignes calculees : Pour Chaque, Si, affectation, verbe", script, base, script / base);
    vzbench::mesureIndicative("lignes calculées", script / base);
    print::etatNeuf();
    return 0;
}
