// A second workstation for the tests: it logs in to the task registry of a data folder and
// obeys one command per line of its standard input, answering one line each:
//   init                 takes a letter (answers it, or ECHEC)
//   enregistre ID        EnregistrePoste: the workstation logged in under that identifier
//                        (answers OK, or ECHEC)
//   cle CODE             the open company
//   reserve KEY[|PAT..]  ReserveTache, patterns separated by "|" (answers OK or the entry)
//   enleve KEY           EnleveTache (answers OK)
//   debut                DebutTransaction (answers 1 or 0)
//   valide               ValideTransaction (answers its result)
//   libere               LiberePoste (answers OK)
//   dossier DOSSIER      the open company's folder (Windows form, with its "\")
//   poste NN             the workstation number
//   methodes P N         stores the folder methods P0 to PN-1, each to "E:\<its name>" (answers OK or
//                        ECHEC)
//   ecritprefs P N       PutPref of the codes P1 to PN, each with its number (answers OK)
// Arguments: the machine root (Linux) and the data folder (Windows form, with its "\").

#include "company/methodessauvegarde.h"
#include "company/poste.h"
#include "company/preferences.h"
#include "company/taches.h"
#include "company/transaction.h"
#include "core/etat.h"
#include "core/ecranscript.h"
#include "platform/win/machine.h"
#include "tests/support/aide.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    win::definitRacineMachine(QString::fromLocal8Bit(argv[1]));
    core::programme().RepDonnees = QString::fromLocal8Bit(argv[2]);
    core::programme().FichierIni = core::programme().RepDonnees + QStringLiteral("VUREZO.ini");
    core::programme().LgCodeDossier = 8;
    static core::EcranScript ecran;

    using vztest::repond;
    std::string ligne;
    while (std::getline(std::cin, ligne)) {
        const QString l = QString::fromStdString(ligne).trimmed();
        const QString commande = l.section(QLatin1Char(' '), 0, 0);
        const QString argument = l.section(QLatin1Char(' '), 1);
        if (commande == QLatin1String("init")) {
            repond(company::InitTache() ? company::LettrePoste() : QStringLiteral("ECHEC"));
        } else if (commande == QLatin1String("enregistre")) {
            repond(company::EnregistrePoste(argument) ? QStringLiteral("OK") : QStringLiteral("ECHEC"));
        } else if (commande == QLatin1String("cle")) {
            core::dossier().CodeDossier = argument;
            repond(QStringLiteral("OK"));
        } else if (commande == QLatin1String("reserve")) {
            const QString cle = argument.section(QLatin1Char('|'), 0, 0);
            const QString motifs
                = argument.section(QLatin1Char('|'), 1).replace(QLatin1Char('|'), QLatin1Char('\t'));
            const QString r = company::registre().ReserveTache(cle, motifs);
            repond(r.isEmpty() ? QStringLiteral("OK") : r);
        } else if (commande == QLatin1String("enleve")) {
            company::registre().EnleveTache(argument);
            repond(QStringLiteral("OK"));
        } else if (commande == QLatin1String("debut")) {
            repond(company::DebutTransaction() ? QStringLiteral("1") : QStringLiteral("0"));
        } else if (commande == QLatin1String("valide")) {
            repond(company::ValideTransaction() ? QStringLiteral("1") : QStringLiteral("0"));
        } else if (commande == QLatin1String("libere")) {
            company::LiberePoste();
            repond(QStringLiteral("OK"));
        } else if (commande == QLatin1String("dossier")) {
            core::dossier().RepDossier = argument;
            repond(QStringLiteral("OK"));
        } else if (commande == QLatin1String("methodes")) {
            bool ok = true;
            for (int i = 0; i < argument.section(QLatin1Char(' '), 1, 1).toInt(); ++i) {
                company::SaisieMethode m;
                m.nom = argument.section(QLatin1Char(' '), 0, 0) + QString::number(i);
                m.chemin = QStringLiteral("E:\\") + m.nom;
                ok = ok
                    && company::EnregistreMethode(m, true, [] { return true; }).resultat
                        == company::Enregistrement::Enregistree;
            }
            repond(ok ? QStringLiteral("OK") : QStringLiteral("ECHEC"));
        } else if (commande == QLatin1String("poste")) {
            core::programme().NumPoste = argument;
            repond(QStringLiteral("OK"));
        } else if (commande == QLatin1String("ecritprefs")) {
            const QString prefixe = argument.section(QLatin1Char(' '), 0, 0);
            const int n = argument.section(QLatin1Char(' '), 1).toInt();
            for (int i = 1; i <= n; ++i)
                company::PutPref(prefixe + QString::number(i), QString::number(i));
            repond(QStringLiteral("OK"));
        } else {
            repond(QStringLiteral("?"));
        }
    }
    return 0;
}
