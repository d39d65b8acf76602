// The edition script interpreter against the same walk written in C++, in the same run: a
// source of rows, a condition, an assignment and an engine verb per row. Prints both times and
// the ratio (script / C++) with its target. Run on demand: bench_script [rows]

#include "platform/vb/convention.h"
#include "platform/vb/operations.h"
#include "print/etat.h"
#include "print/script.h"

#include <QCoreApplication>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

using vb::Variant;

double cpuMs()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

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
    print::Etat etat;
    print::installeEtat(&etat);
    MoteurCompteur moteur;
    etat.Script.Moteur = &moteur;

    const auto programme = print::script::Compile(QStringLiteral("Total = 0\n"
                                                                 "Pour Chaque Ecr\n"
                                                                 " Si Ecr.Montant > 0 Alors\n"
                                                                 "  Total = Total + Ecr.Montant\n"
                                                                 "  Imprimer Detail\n"
                                                                 " Fin Si\n"
                                                                 "Boucler\n"));
    double script = 1e300, base = 1e300;
    for (int essai = 0; essai < 3; ++essai) {
        print::script::InitScript();
        print::script::AffecteSource(QStringLiteral("Ecr"), std::make_shared<SourceCalculee>(lignes));
        double d = cpuMs();
        print::script::Execute(*programme, etat.Script);
        script = std::min(script, cpuMs() - d);

        // The same walk in C++: same source, same values, same verb.
        SourceCalculee source(lignes);
        d = cpuMs();
        Variant total(0);
        const QString montant = QStringLiteral("Montant");
        for (source.LitPremier(); !source.FinSource(); source.LitSuivant()) {
            Variant v;
            source.Champ(montant, v);
            if (vb::Vrai(vb::Superieur(v, Variant(0)))) {
                source.Champ(montant, v);
                total = total + v;
                QList<Variant> args { Variant(QStringLiteral("Detail")), Variant(static_cast<short>(1)) };
                moteur.Verbe(QStringLiteral("IMPRIMEBLOCS"), args);
            }
        }
        base = std::min(base, cpuMs() - d);
    }
    std::printf("%-40s script %9.2f ms   C++ %9.2f ms   rapport %5.2f (cible <= 1.5)\n", "Pour Chaque, Si, affectation, verbe",
        script, base, script / base);
    print::installeEtat(nullptr);
    return 0;
}
