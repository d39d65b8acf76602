// Reminder letters to PDF: one letter job per customer account (fax/relances.h, the shipped
// "RELANCLI" model, second level, each job loading it from the company's edition models as the
// program does), against a baseline in the same run printing the same letters as one job: the same
// model's blocks, its script walking every account's lines and starting a new page at each account.
// Both as a re-edition (no level written: that cost is bench_relances'), on 10,000 accounts with 10
// unlettered lines each by default, each side three times in turn, the best processor time of each.
// Prints the times and the ratio (goal 1.5); a run whose jobs did not print every letter, or whose
// one PDF file is not the size of the one job's, says so and prints no ratio.
// Run on demand (offscreen): QT_QPA_PLATFORM=offscreen bench_relances_pdf [accounts] [lines]

#include "bench/echec.h"
#include "bench/fax/comptes_relances.h"
#include "bench/mesure.h"
#include "bench/fax/services_modele.h"
#include "bench/societe_bench.h"
#include "core/ecranscript.h"
#include "core/processus.h"
#include "installation/installation.h"
#include "fax/relances.h"
#include "platform/dao/transaction.h"
#include "platform/vb/horloge.h"
#include "print/fenetres/peripheriques.h"
#include "print/modelesource.h"
#include "session/editions.h"

#include <QApplication>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

using Services = vzbench::ServicesModele;

// The program's print services, the jobs counted.
class ServicesProgramme : public print::ServicesImpressionFenetres
{
public:
    bool PrepareEdition(print::TravailImpression& t, int& numero) override
    {
        ++travaux;
        return print::ServicesImpressionFenetres::PrepareEdition(t, numero);
    }
    long travaux = 0;
};

// The baseline's owner: every account's lines in one query, the second level.
class ProprietaireUnTravail : public print::ProprietaireImpression
{
public:
    vb::Variant Proprietaire(const QString& verbe, QList<vb::Variant>&) override
    {
        if (verbe == QLatin1String("MYSQLRELANCE")) return vb::Variant(sql);
        if (verbe == QLatin1String("NIVEAU")) return vb::Variant(2.0);
        if (verbe == QLatin1String("DATEFIN")) return vb::Variant(QStringLiteral("31/03/08"));
        if (verbe == QLatin1String("RELANCE")) ++lignes;
        return {};
    }
    QString sql;
    long lignes = 0;
};

// The letter model's script over every account at once: a new letter, on a new page, at each
// account, its level's text shown for that letter (a temporary change serves one printing).
const char* ScriptUnTravail = R"(Lig = Requete(Proprietaire("MYSQLRELANCE"))
Si FinSource(Lig) Alors Sortir Script
Niveau = Proprietaire("NIVEAU") : [Date Relance] = Proprietaire("DATEFIN")
Cpt = ""
Pour Chaque Lig
 Si Lig.Compte <> Cpt Alors
  Si Cpt <> "" Alors
   Imprimer TotalRelance
   Imprimer Signature
   NouvellePage
  Fin Si
  Cpt = Lig.Compte
  TotalDu = 0
  Imprimer EnteteLettre
  MODIFBLOC "TexteNiveau" & Niveau, "TEMP,-C"
  Imprimer "TexteNiveau1,TexteNiveau2,TexteNiveau3"
 Fin Si
 TotalDu = TotalDu + Lig.Sens * Lig.Montant
 Imprimer LigneRelance
 Proprietaire "RELANCE", Lig.Numero, Niveau
Boucler
Imprimer TotalRelance
Imprimer Signature
)";

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const long comptes = argc > 1 ? std::atol(argv[1]) : 10000;
    const int lignes = argc > 2 ? std::atoi(argv[2]) : 10;
    const QString mesure = QStringLiteral("relances : lettres en PDF");
    QTemporaryDir temp;
    if (!temp.isValid()) return vzbench::echec(mesure, QStringLiteral("pas de dossier temporaire"));
    core::Processus processus { core::Processus::Plateforme::Neuve };
    core::EcranScript ecran;
    vb::Horloge::fixe(vb::DateSerial(2008, 3, 20));
    if (!vzbench::OuvreSocieteBench(temp)) return vzbench::echec(mesure, QStringLiteral("société non ouverte"));
    dao::Database& db = core::base().DbDossier;
    vzbench::remplitComptesRelances(db, comptes, lignes, 1);
    // The edition models as the installation leaves them and the company's opening reads them.
    for (const char* dossier : { "donnees", "donnees/SOC1" })
        installation::InstalleMaitresEditions(temp.filePath(QString::fromLatin1(dossier)), QStringLiteral(VZ_PROGRAMME_CONSTRUIT));
    session::OuvreParamEdition();
    print::SourceModele source;
    QString erreur;
    if (!print::LitFichierSourceModele(QStringLiteral(VZ_CONTENU_EDITIONS "/RELANCLI/1-Standard.xml"), source, erreur))
        return vzbench::echec(mesure, QStringLiteral("modèle RELANCLI illisible : ") + erreur);

    fax::RelancesClients relances;
    relances.criteres.date = vb::Variant(QStringLiteral("31/03/08"));
    relances.reedition = true;
    QString resultat;
    for (long i = 0; i < comptes; ++i) resultat += QStringLiteral("411%1").arg(i, 6, 10, QLatin1Char('0')) + u'2';

    print::FabriquePeripheriquesQt fabrique;
    auto prepare = [&](Services& services) {
        print::Etat& etat = print::etatNeuf();
        services.modele = source.modele;
        etat.Fabrique = &fabrique;
        etat.Services = &services;
        return &etat;
    };

    // Each side three times, one after the other, the best time of each: the machine's other work
    // weighs on both alike.
    constexpr int Tours = 3;
    double base = 1e300, run = 1e300;
    qint64 tailleBase = 0;
    bool imprime = true;
    long travaux = 0;
    ProprietaireUnTravail proprietaire;
    for (int tour = 0; tour < Tours; ++tour) {
        // Baseline: the same letters in one job.
        Services unique;
        unique.script = QString::fromLatin1(ScriptUnTravail);
        prepare(unique);
        proprietaire.sql = relances.CreeRequeteRel();
        proprietaire.lignes = 0;
        print::TravailImpression t;
        t.TypeEdition = fax::EditionLettresRelance;
        t.ModeSortie = QStringLiteral("P");
        t.Titre = QStringLiteral("Relance Clients");
        t.Proprietaire = &proprietaire;
        t.FichierPDF = temp.filePath(QStringLiteral("un-travail.pdf"));
        double debut = vzbench::cpuMs();
        print::ImprimeEdition(t);
        base = std::min(base, vzbench::cpuMs() - debut);
        tailleBase = QFileInfo(t.FichierPDF).size();

        // Ours: one job per account.
        ServicesProgramme parCompte;
        print::Etat* etat = &print::etatNeuf();
        etat->Fabrique = &fabrique;
        etat->Services = &parCompte;
        etat->DernierFichierPDF = temp.filePath(QStringLiteral("lettre.pdf"));
        debut = vzbench::cpuMs();
        imprime = relances.Imprime(resultat, QStringLiteral("P")) && imprime;
        run = std::min(run, vzbench::cpuMs() - debut);
        travaux = parCompte.travaux;
        print::etatNeuf();
        if (!imprime || travaux != comptes || proprietaire.lignes != comptes * lignes) break;
    }

    // The run's letters all go into its one file: the same pages as the one job's, the same size
    // but for the document's own lines.
    const qint64 tailleLettres = QFileInfo(temp.filePath(QStringLiteral("lettre.pdf"))).size();
    if (!imprime || travaux != comptes || proprietaire.lignes != comptes * lignes || tailleBase < 1000
        || std::abs(tailleLettres - tailleBase) > tailleBase / 100)
        return vzbench::echec(mesure,
            QStringLiteral("%1 travaux sur %2 comptes, %3 lignes en un travail sur %4, PDF de %5 octets (lettres : %7) ; %6")
                .arg(travaux)
                .arg(comptes)
                .arg(proprietaire.lignes)
                .arg(comptes * lignes)
                .arg(tailleBase)
                .arg(ecran.boites().isEmpty() ? QString() : ecran.boites().constFirst().texte)
                .arg(tailleLettres));
    std::printf("%-50s %8.0f ms  (un seul travail %.0f ms, meilleur de %d chacun)  rapport %.2f (objectif 1.5)\n",
        qPrintable(mesure), run, base, Tours, run / base);
    std::printf("PDF des lettres : %lld octets ; en un travail : %lld octets\n", static_cast<long long>(tailleLettres),
        static_cast<long long>(tailleBase));
    vzbench::mesure("relances_lettres_pdf", run / base, 1.5);
    core::FermeRecordset(core::base().RsParam);
    core::FermeRecordset(core::base().RsParam2);
    core::base().DbParam.Close();
    core::FermeBase(db);
    win::definitRacineMachine(QString());
    return 0;
}
