// The general ledger (global variant, the current query, 5 % of the accounts printed as cumulated
// by month, balances brought forward) printed to PDF with the shipped model, against a baseline
// that opens the same query and the same balances through the data engine and reads every field
// the model prints, in the same order, in the same run.
// Run on demand (offscreen): QT_QPA_PLATFORM=offscreen bench_statements [lines]

#include "bench/mesure.h"
#include "bench/societe_bench.h"
#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/schema.h"
#include "platform/dao/dao.h"
#include "platform/dao/transaction.h"
#include "platform/vb/convention.h"
#include "platform/vb/dates.h"
#include "platform/vb/horloge.h"
#include "platform/win/machine.h"
#include "print/etat.h"
#include "print/fenetres/peripheriques.h"
#include "print/impression.h"
#include "print/modelesource.h"
#include "print/services.h"
#include "statements/grandlivre.h"
#include "tools/schema/structure.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {

using vb::Variant;

// The accounts run from 401000 to 420999. The closing report prints this constant but spells out
// its "5 %" as text, so a change to the modulus in remplit has to be made there too.
constexpr int Comptes = 20000;

// Writes the entry lines as vouchers of two, so an odd count loses one: 1001 gives 500 vouchers
// and 1000 lines. The company and its fiscal year go in first, before the transaction that takes
// the accounts and the vouchers.
void remplit(dao::Database& db, int lignes)
{
    db.Execute(QStringLiteral("INSERT INTO DefSte (Nom) VALUES ('Banc')"), dao::dbFailOnError);
    db.Execute(QStringLiteral("INSERT INTO Exercices (DateDeb, DateFin, ExerciceN) VALUES (#01/01/2008#, #12/31/2008#, True)"),
        dao::dbFailOnError);
    dao::Transaction t(dao::DBEngine().Workspaces(0));
    {
        dao::Recordset plan = db.OpenRecordset(QStringLiteral("PlanCp"), dao::dbOpenTable);
        for (int i = 0; i < Comptes; ++i) {
            plan.AddNew();
            plan(QStringLiteral("Compte")).setValue(Variant(QString::number(401000 + i)));
            plan(QStringLiteral("Nom")).setValue(Variant(QStringLiteral("Compte %1").arg(i)));
            // One account in twenty carries the flag (401000, 401020 and so on), 1000 of the
            // 20000.
            plan(QStringLiteral("FlCCum")).setValue(Variant(i % 20 == 0));
            plan.Update();
        }
        plan.Close();
    }
    const int pieces = lignes / 2;
    dao::Recordset ent = db.OpenRecordset(QStringLiteral("EcrEnt"), dao::dbOpenTable);
    dao::Recordset ecr = db.OpenRecordset(QStringLiteral("Ecritures"), dao::dbOpenTable);
    for (int p = 1; p <= pieces; ++p) {
        // The day stops at 28 so that it exists in any month. The months cycle with the voucher
        // number: voucher 1 falls on 2 February, voucher 12 on 13 January.
        const Variant date(vb::DateSerial(2008, 1 + (p % 12), 1 + (p % 28)));
        ent.AddNew();
        ent(QStringLiteral("Piece")).setValue(Variant(p));
        ent(QStringLiteral("Journal")).setValue(Variant(QStringLiteral("VE")));
        ent(QStringLiteral("Date")).setValue(date);
        ent(QStringLiteral("Etat")).setValue(Variant(2));
        ent.Update();
        for (int s = 0; s < 2; ++s) {
            ecr.AddNew();
            ecr(QStringLiteral("Piece")).setValue(Variant(p));
            ecr(QStringLiteral("Ligne")).setValue(Variant(QString::number(s + 1)));
            ecr(QStringLiteral("Date")).setValue(date);
            ecr(QStringLiteral("Journal")).setValue(Variant(QStringLiteral("VE")));
            ecr(QStringLiteral("Reference")).setValue(Variant(QStringLiteral("F%1").arg(p)));
            // 7 shares no factor with 20000, so the first lines of 20000 successive vouchers reach
            // each account once before one comes back. Voucher 1 posts to 401007 and 401020.
            ecr(QStringLiteral("Compte")).setValue(Variant(QString::number(401000 + (p * 7 + s * 13) % Comptes)));
            // Both lines of a voucher take the same amount, 101 for voucher 1, and the opposite
            // values of Sens make them cancel out.
            ecr(QStringLiteral("Montant")).setValue(Variant(vb::Currency::fromDouble(100 + p % 97)));
            ecr(QStringLiteral("Sens")).setValue(Variant(s == 0 ? 1 : -1));
            ecr(QStringLiteral("LibManu")).setValue(Variant(QStringLiteral("Facture %1").arg(p)));
            ecr.Update();
        }
    }
    ecr.Close();
    ent.Close();
    t.valide();
}

// The timed print and lit both take their criteria from here, so a change reaches the two sides of
// the ratio together.
statements::CriteresGrandLivre criteres()
{
    statements::CriteresGrandLivre c;
    c.typeEdition = int(statements::VarianteGrandLivre::Global);
    // Starting on 1 March leaves January and February, two vouchers in twelve, before the period,
    // which gives the balances brought forward something to sum.
    c.du.texte = QStringLiteral("01/03/2008");
    c.au.texte = QStringLiteral("31/12/2008");
    c.cumules = true;
    return c;
}

// The processor time of the edition, its model and script read from the company's edition
// database as the program reads them; `imprime` false when the engine printed nothing.
double imprime(const QString& pdf, bool& imprime)
{
    print::Etat& etat = print::etatNeuf();
    print::FabriquePeripheriquesQt fabrique;
    print::ServicesImpressionFenetres services;
    etat.Fabrique = &fabrique;
    etat.Services = &services;
    // Built before the clock is read, so the time returned is that of Imprime alone.
    statements::GrandLivre g(criteres());
    const double d = vzbench::cpuMs();
    imprime = g.Imprime(1, QStringLiteral("P"), QStringLiteral("GDLIVRE"), pdf);
    const double duree = vzbench::cpuMs() - d;
    // The print state was given the addresses of two locals of this function, so a fresh state is
    // asked for before they go out of scope.
    print::etatNeuf();
    return duree;
}

// The pages of the PDF as its page tree counts them ("/Count n" of the root "/Pages").
int pagesDuPdf(const QString& fichier)
{
    // A file that cannot be opened counts as 0 pages, which main's threshold then rejects.
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray octets = f.readAll();
    int pages = 0;
    // Inner nodes of a page tree carry counts of their own and the root's is the largest, hence
    // the maximum. The number starts 7 bytes in, after "/Count ", and is cut at a newline, a space
    // or a slash: "/Count 250/Type" gives 250. Text that is no number converts to 0 and changes
    // nothing.
    for (qsizetype i = octets.indexOf("/Count "); i >= 0; i = octets.indexOf("/Count ", i + 1))
        pages = std::max(pages, octets.mid(i + 7, 12).split('\n').first().split(' ').first().split('/').first().toInt());
    return pages;
}

// The clock starts before the two SQL texts are built, so their construction counts in the
// baseline as well as the reading.
double lit(dao::Database& db)
{
    const double d = vzbench::cpuMs();
    const QString sql = statements::GetNewRequete(criteres()).value_or(QString());
    const QString soldes = statements::RequeteSoldesOuverture(criteres()).value_or(QString());
    double total = 0;
    qsizetype longueur = 0;
    dao::Recordset s = db.OpenRecordset(soldes, dao::dbOpenSnapshot, dao::dbReadOnly);
    for (; !s.Eof(); s.MoveNext())
        total += vb::CDbl(s(1).Value());
    s.Close();
    dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot, dao::dbReadOnly);
    // The fields are looked up by name once and then read by index at each row, which keeps name
    // lookups out of the loop. The order of the names fixes the indexes used below: 2 is
    // DateEcriture, 6 Débit, 7 Crédit and 8 Numero.
    QList<dao::Field> f;
    for (const char* c : { "Compte", "Nom", "DateEcriture", "Journal", "Reference", "Libellé", "Débit", "Crédit", "Numero" })
        f << rs(QString::fromUtf8(c));
    while (!rs.Eof()) {
        longueur += vb::CStr(f[0].Value()).size() + vb::CStr(f[1].Value()).size() + vb::CStr(f[3].Value()).size()
            + vb::CStr(f[4].Value()).size() + vb::CStr(f[5].Value()).size();
        total += vb::CDbl(f[6].Value()) - vb::CDbl(f[7].Value()) + vb::CDbl(f[8].Value());
        (void)f[2].Value();
        rs.MoveNext();
    }
    rs.Close();
    // Gives the two sums a visible use, so that the compiler cannot discard their computation as
    // dead code.
    if (total == 42 && longueur == 42) std::printf("\n");
    return vzbench::cpuMs() - d;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // atoi returns 0 for text that is no number, so such an argument runs with the floor of 1000
    // lines.
    const int lignes = argc > 1 ? std::max(1000, atoi(argv[1])) : 1000000;
    QTemporaryDir dossier;
    win::definitRacineMachine(dossier.path());
    vb::reinitialiseConvention();
    // The clock is held at the last day of the fiscal year, so the result does not depend on the
    // day of the run.
    vb::Horloge::fixe(vb::DateSerial(2008, 12, 31));
    core::EcranScript ecran;
    core::schema::Registre r;
    structure::declareTout(r);
    const QString chemin = dossier.filePath(QStringLiteral("Vurezo.mdb"));
    core::schema::CreeBase(chemin, *r.base(core::schema::BaseDossier));
    dao::Database db = dao::DBEngine().OpenDatabase(chemin);
    remplit(db, lignes);
    // imprime is handed no database: the company's and the editions' are set in core::base(),
    // which has to be done before it is called.
    core::base().DbDossier = db;
    // The shipped models, in the company's edition database as the installation puts them.
    const QString param = dossier.filePath(QStringLiteral("PrmEdt.mdb"));
    core::schema::CreeBase(param, *r.base(core::schema::BaseEditions));
    dao::Database editions = dao::DBEngine().OpenDatabase(param);
    QStringList erreurs;
    if (!print::CompileContenuEditions(QStringLiteral(VZ_CONTENU_EDITIONS), editions, erreurs)) {
        std::printf("%s\n", qPrintable(erreurs.join(u'\n')));
        return 1;
    }
    core::base().DbParam = editions;
    const QString pdf = dossier.filePath(QStringLiteral("grandlivre.pdf"));
    bool imprimee = false;
    const double moteur = imprime(pdf, imprimee);
    // A run that printed nothing, or not the ledger's lines, would time nothing: no ratio.
    const int pages = pagesDuPdf(pdf);
    // For 1,000,000 lines the threshold is 10,000 pages, in other words no more than 100 lines a
    // page on average.
    if (!imprimee || pages < lignes / 100) {
        for (const auto& b : ecran.boites())
            std::printf("%s\n", qPrintable(b.texte));
        std::printf("Le grand livre n'a pas été imprimé (%d pages) : aucun rapport.\n", pages);
        return 1;
    }
    const double base = lit(db);
    std::printf("Grand livre global de %d lignes, %d comptes (5 %% cumulés), en PDF (%d pages, %lld octets)   édition %9.0f ms   "
                "lecture des mêmes lignes et reports %9.0f ms   rapport %5.2f (cible <= 3.0)\n",
        lignes, Comptes, pages, QFile(pdf).size(), moteur, base, moteur / base);
    vzbench::mesure("grand livre global, modèle livré (GDLIVRE)", moteur / base, 3.0);
    // core::base() outlives main's locals, so it is given empty databases before the temporary
    // folder that holds the files is removed.
    core::base().DbParam = dao::Database();
    core::base().DbDossier = dao::Database();
    return 0;
}
