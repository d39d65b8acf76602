// A mailing of the edition model to PDF (fax/mailing.h, the shipped "MAILCLI" model) to 10,000
// customers by default, against a baseline in the same run printing the same pages as one job of
// the same model over a plain query of the same third parties. Both are one print job of the same
// pages, so their ratio is shown for information only, without a goal; a run that did not print
// every letter says so and prints no ratio.
// Run on demand (offscreen): QT_QPA_PLATFORM=offscreen bench_mailing_pdf [third parties]

#include "bench/echec.h"
#include "bench/mesure.h"
#include "bench/fax/services_modele.h"
#include "bench/societe_bench.h"
#include "core/ecranscript.h"
#include "core/processus.h"
#include "fax/mailing.h"
#include "platform/codepage/codepage.h"
#include "platform/dao/transaction.h"
#include "platform/vb/horloge.h"
#include "print/fenetres/peripheriques.h"
#include "print/modelesource.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdio>

namespace {

using Services = vzbench::ServicesModele;

// The baseline's owner: the third parties through a plain query.
class ProprietaireSimple : public print::ProprietaireImpression
{
public:
    vb::Variant Proprietaire(const QString& verbe, QList<vb::Variant>&) override
    {
        if (verbe == QLatin1String("INITSQL")) return vb::Variant(sql);
        return {};
    }
    QString sql;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const long tiers = argc > 1 ? std::atol(argv[1]) : 10000;
    const QString mesure = QStringLiteral("mailing : lettres en PDF");
    QTemporaryDir temp;
    if (!temp.isValid()) return vzbench::echec(mesure, QStringLiteral("pas de dossier temporaire"));
    core::Processus processus { core::Processus::Plateforme::Neuve };
    core::EcranScript ecran;
    vb::Horloge::fixe(vb::DateSerial(2008, 3, 20));
    if (!vzbench::OuvreSocieteBench(temp)) return vzbench::echec(mesure, QStringLiteral("société non ouverte"));
    dao::Database& db = core::base().DbDossier;
    {
        dao::Transaction t(dao::DBEngine().Workspaces(0));
        for (long i = 0; i < tiers; ++i) {
            const QString compte = QStringLiteral("411%1").arg(i, 6, 10, QLatin1Char('0'));
            db.Execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom) VALUES ('%1', 'Client %1')").arg(compte));
            db.Execute(QStringLiteral("INSERT INTO PlanTiers (Compte, Adresse, CodeP, Ville) VALUES ('%1', '%2 rue des Lilas', "
                                      "'75011', 'PARIS')")
                           .arg(compte)
                           .arg(i % 100 + 1));
        }
        t.valide();
    }
    print::SourceModele source;
    QString erreur;
    if (!print::LitFichierSourceModele(QStringLiteral(VZ_CONTENU_EDITIONS "/MAILCLI/1-Standard.xml"), source, erreur))
        return vzbench::echec(mesure, QStringLiteral("modèle MAILCLI illisible : ") + erreur);

    print::FabriquePeripheriquesQt fabrique;
    auto prepare = [&](Services& services) {
        print::Etat& etat = print::etatNeuf();
        services.modele = source.modele;
        services.script = codepage::fromCp1252(source.modele.script);
        etat.Fabrique = &fabrique;
        etat.Services = &services;
        return &etat;
    };

    // Baseline: the same pages in one job over a plain query.
    Services simple;
    prepare(simple);
    ProprietaireSimple proprietaire;
    proprietaire.sql = QStringLiteral("SELECT PlanTiers.*, PlanCp.Nom FROM PlanTiers INNER JOIN PlanCp ON PlanTiers.Compte = "
                                      "PlanCp.Compte ORDER BY PlanTiers.Compte;");
    print::TravailImpression t;
    t.TypeEdition = fax::EditionMailing;
    t.ModeSortie = QStringLiteral("P");
    t.Titre = QStringLiteral("Mailing Fax Client");
    t.Proprietaire = &proprietaire;
    t.FichierPDF = temp.filePath(QStringLiteral("un-travail.pdf"));
    double debut = vzbench::cpuMs();
    print::ImprimeEdition(t);
    const double base = vzbench::cpuMs() - debut;
    const qint64 tailleBase = QFileInfo(t.FichierPDF).size();
    const int pagesBase = print::etat().Page;

    // Ours: the mailing.
    Services mailing;
    print::Etat* etat = prepare(mailing);
    etat->DernierFichierPDF = temp.filePath(QStringLiteral("mailing.pdf"));
    fax::MailingTiers m;
    debut = vzbench::cpuMs();
    const bool imprime = m.Imprime(QStringLiteral("P"));
    const double run = vzbench::cpuMs() - debut;
    const int pages = etat->Page;
    print::etatNeuf();

    if (!imprime || mailing.travaux != 1 || tailleBase < 1000 || pages < tiers || pages != pagesBase
        || QFileInfo(temp.filePath(QStringLiteral("mailing.pdf"))).size() < 1000)
        return vzbench::echec(mesure,
            QStringLiteral("%1 travaux, %2 pages sur %3 tiers (%4 en un travail), PDF de %5 octets ; %6")
                .arg(mailing.travaux)
                .arg(pages)
                .arg(tiers)
                .arg(pagesBase)
                .arg(tailleBase)
                .arg(ecran.boites().isEmpty() ? QString() : ecran.boites().constFirst().texte));
    std::printf("%-50s %8.0f ms  (un seul travail %.0f ms)  rapport %.2f (indicatif)\n", qPrintable(mesure),
        run, base, run / base);
    vzbench::mesureIndicative("mailing_lettres_pdf", run / base);
    core::FermeBase(db);
    win::definitRacineMachine(QString());
    return 0;
}
