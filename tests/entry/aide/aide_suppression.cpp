// A workstation deleting the unbalanced vouchers of company SOC1 of the data folder, with a
// financial module that keeps its due dates in a file of its own (one "<genre> <entry number>" a
// line), for the test of a deletion ended by a crash.
//
//     vz_entry_aide_suppression RACINE DONNEES ECHEANCES ARRET
//
// Opens as the program does, the module's deletions left owed by a stopped deletion played first,
// and answers "pret <owed left>"; once told "go", deletes. With ARRET n > 0 it stops inside the
// books' transaction, at the n-th deleted line, answers "dedans" and waits there to be killed;
// with ARRET -1 it stops the same way once the books are committed, at the module's first
// deletion; otherwise it answers "fini <failures>" and waits for its input to close.

#include "core/ecranscript.h"
#include "entry/ecrituresmaj.h"
#include "entry/financier.h"
#include "entry/piecesdesequilibrees.h"
#include "entry/voisinsecritures.h"
#include "tests/entry/aide/ouverture.h"
#include "tests/support/aide.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdlib>

namespace {

// Says where it stopped and waits there to be killed.
[[noreturn]] void attendLaFin()
{
    vztest::repond(QStringLiteral("dedans"));
    vztest::attendFinEntree();
    std::_Exit(4); // never reached: the test kills it first
}

class ModuleFichier : public entry::ModuleFinancier
{
public:
    explicit ModuleFichier(const QString& chemin)
        : m_chemin(chemin)
    {
    }
    bool arret = false; // stops at its first deletion
    bool Lie() override { return true; }
    bool SupprimeEcheances(const QString& genre, long numEcr) override
    {
        if (arret) attendLaFin();
        QFile f(m_chemin);
        if (!f.open(QIODevice::ReadOnly)) return false;
        QStringList gardees;
        const QString supprimee = genre + u' ' + QString::number(numEcr);
        for (const QString& l : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts))
            if (l != supprimee) gardees << l;
        f.close();
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        f.write(gardees.join(u'\n').toUtf8());
        return f.flush();
    }

private:
    QString m_chemin;
};

// Stops at the n-th line deleted, once its links are gone and before the row itself.
class ServicesArret : public entry::ServicesEcritures
{
public:
    explicit ServicesArret(int arret)
        : m_arret(arret)
    {
    }
    bool SupprimeTvaEncaissement(long numero, bool afficher) override
    {
        if (++m_lignes == m_arret) attendLaFin();
        return entry::ServicesEcritures::SupprimeTvaEncaissement(numero, afficher);
    }

private:
    int m_arret = 0;
    int m_lignes = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 5) return 2;
    const QStringList a = application.arguments();
    const int arret = a.at(4).toInt();
    core::EcranScript ecran;
    ModuleFichier module(a.at(3));
    entry::installeModuleFinancier(&module);
    if (!ouvreSoc1(a.at(1), a.at(2))) return 3;
    const int restantes = entry::RejoueSuppressionsFinancieres();
    module.arret = arret < 0;
    ServicesArret services(arret);
    entry::installeServicesEcritures(&services);
    vztest::repond(QStringLiteral("pret ") + QString::number(restantes));
    char c;
    while (::read(0, &c, 1) > 0 && c != '\n') { }
    const bool ok = entry::SupprimePiecesSansQuestion(entry::PiecesDesequilibrees().Pieces());
    vztest::repond(QStringLiteral("fini ") + QString::number((ok ? 0 : 1) + ecran.boites().size()));
    vztest::attendFinEntree();
    entry::installeServicesEcritures(nullptr);
    entry::installeModuleFinancier(nullptr);
    fermeSoc1();
    return 0;
}
