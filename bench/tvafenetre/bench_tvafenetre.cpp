// The VAT return window on a busy quarter: from its creation to its first page shown (the rubric
// set built and filled from a data file of 100,000 LIGNE rows, the cells set up and filled, page 1
// shown and painted), against the fill of the same rubric set from the same file alone (the set
// built beforehand, as the fill's own benchmark times it). The 2008 rubric set as the program ships
// it. Processor time, best of five. Prints the times and the ratio (window / fill, goal 1.5).
//   bench_tvafenetre [rows, 100000 by default]

#include "bench/echec.h"
#include "bench/mesure.h"

#include "core/fenetres/ecranfenetres.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "vatreturn/calcultva.h"
#include "vatreturn/fenetres/interfacetva.h"
#include "vatreturn/itemrubrique.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

namespace {

// A quarter's rows on the accounts the 2008 set sums: sales, the VAT collected and deductible.
QByteArray trimestre(int lignes)
{
    QByteArray d
        = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<DONNEESTVA>\n"
          "<PARAMS CREDITTVA=\"150\" DATEDEBUT=\"2008-01-01\" DATEFIN=\"2008-03-31\" DEFINITIVE=\"0\">"
          "<TRESORERIE NOM=\"SIE de Rennes\" REGIME=\"RT\"/><TIERS NOM=\"Menuiserie\" "
          "INTRACOMMUNAUTAIRE=\"FR27123456789\"/>"
          "</PARAMS>\n<DONNEES>\n";
    struct Compte
    {
        const char *numero, *taux, *categorie, *signe;
    };
    static const Compte comptes[]
        = { { "445711", "1", "0", "-" }, { "445712", "2", "0", "-" }, { "445660", "1", "0", "" },
              { "445620", "1", "0", "" }, { "706000000", "1", "4", "-" }, { "607100000", "1", "2", "" } };
    for (int i = 0; i < lignes; ++i) {
        const Compte& c = comptes[i % 6];
        const int centimes = 1000 + (i * 7919) % 100000;
        d += QByteArray("<LIGNE COMPTE=\"") + c.numero + "\" TAUXTVA=\"19.6\" TYPETAUX=\"" + c.taux
            + "\" CATEGORIEAV=\"" + c.categorie + "\" MONTANT=\"" + c.signe
            + QByteArray::number(centimes / 100) + "." + QByteArray::number(10 + centimes % 90) + "\"/>\n";
    }
    return d + "</DONNEES>\n</DONNEESTVA>\n";
}

double processeur()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    core::installeEcranFenetres();
    forms::Pilote pilote; // a report would be answered, never waited for
    const int lignes = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    const QString rubriques = QStringLiteral(VZ_SOURCES "/resources/tva/rubriques-2008.xml");
    const QString donnees = dir.filePath(QStringLiteral("DonneesTVA.xml"));
    const QString resultat = dir.filePath(QStringLiteral("Resultat.xml"));
    {
        QFile f(donnees);
        if (!QFile::exists(rubriques) || !f.open(QIODevice::WriteOnly) || f.write(trimestre(lignes)) < 0)
            return vzbench::echec(
                QStringLiteral("fenêtre / remplissage"), QStringLiteral("fichiers d'entrée absents"));
    }
    std::printf("Jeu de rubriques 2008 ; %d lignes de données (%lld octets)\n", lignes,
        static_cast<long long>(QFile(donnees).size()));

    // The fill alone, each run on a set built anew (the build is not timed).
    double remplissage = 1e300;
    QString totalRemplissage;
    try {
        for (int i = 0; i < 5; ++i) {
            vatreturn::TCalculTVA calcul;
            calcul.m_FichierRubriques = rubriques;
            calcul.m_FichierDonnees = donnees;
            calcul.m_FichierResultat = resultat;
            calcul.CreateRubriques();
            const double debut = processeur();
            calcul.FillRubriques();
            remplissage = std::min(remplissage, processeur() - debut);
            totalRemplissage = calcul.GetRubriqueByIdLong(QStringLiteral("CA3GH"))->GetAsString();
        }
    } catch (const std::exception& e) {
        return vzbench::echec(QStringLiteral("fenêtre / remplissage"), QString::fromUtf8(e.what()));
    }

    // The window from its creation to page 1 shown and painted.
    double fenetre = 1e300;
    QString totalFenetre;
    QString page;
    for (int i = 0; i < 5; ++i) {
        const double debut = processeur();
        auto& f = forms::Nouvelle<vatreturn::TfrmInterfaceTVA>();
        try {
            f.Init(donnees, rubriques, resultat);
        } catch (const std::exception& e) {
            forms::Unload(f);
            return vzbench::echec(QStringLiteral("fenêtre / remplissage"), QString::fromUtf8(e.what()));
        }
        f.Show();
        f.widget()->repaint();
        fenetre = std::min(fenetre, processeur() - debut);
        totalFenetre = f.Cellule(QStringLiteral("SaiCA3GH"))->Text();
        page = f.LabPageActive.Caption();
        forms::Unload(f);
        forms::DoEvents();
    }
    if (totalFenetre.isEmpty() || totalFenetre.toLongLong() != std::llround(totalRemplissage.toDouble())
        || totalFenetre == QLatin1String("0") || !page.startsWith(QLatin1String("1 /")))
        return vzbench::echec(QStringLiteral("fenêtre / remplissage"),
            QStringLiteral("la fenêtre ne montre pas le total du remplissage (%1, %2)")
                .arg(totalFenetre, totalRemplissage));
    std::printf("Total de la TVA brute : %s\n", qPrintable(totalFenetre));
    std::printf("Remplissage seul : %.3f s ; fenêtre jusqu'à la première page : %.3f s (processeur)\n",
        remplissage, fenetre);
    vzbench::mesure("fenêtre jusqu'à la première page / remplissage seul", fenetre / remplissage, 1.5);
    return 0;
}
