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
//   sauvegarde N D       backs the company up into the folder D as a zip archive, the process
//                        killed at its N-th step (0: never): a call of the window's services, a
//                        box, a step of a folder swap; answers OK or ECHEC and the steps counted
//   restaure N D         the same for a restore from the archive in D
//   marque CHEMIN        takes the mark of a work at that path (Linux) and holds it (answers OK or
//                        ECHEC)
//   sauvegarde-renommage N D, restaure-renommage N D
//                        the same, the process killed just before its N-th rename of a file or
//                        folder (the platform's rename)
// Arguments: the machine root (Linux) and the data folder (Windows form, with its "\").

#include "tests/support/aide.h"
#include "company/methodessauvegarde.h"
#include "company/poste.h"
#include "company/preferences.h"
#include "company/reservations.h"
#include "company/sauvegarde.h"
#include "company/taches.h"
#include "company/transaction.h"
#include "core/ecranscript.h"
#include "core/etat.h"
#include "platform/win/machine.h"
#include "platform/win/renommage.h"
#include "tests/company/fermeture.h"

#include <QCoreApplication>
#include <QTextStream>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

// Counts the steps of a backup or restore, and kills the process at the one asked for.
int etapes = 0;
int tueA = 0;
// What is counted: the steps, or the renames only.
bool parRenommage = false;
void compte()
{
    if (++etapes == tueA) ::raise(SIGKILL);
}
void pas()
{
    if (!parRenommage) compte();
}

class FenetreTuee : public company::FenetreSauvegarde
{
public:
    void SetProgress(int total, int debut) override
    {
        pas();
        FenetreSauvegarde::SetProgress(total, debut);
    }
    void DoProgress(int nb, const QString& texte) override
    {
        pas();
        FenetreSauvegarde::DoProgress(nb, texte);
    }
    void FinProgress() override
    {
        pas();
        FenetreSauvegarde::FinProgress();
    }
    void HistoSvgRst_Init(bool sauvegarde, const QString& source, const QString& origine) override
    {
        pas();
        FenetreSauvegarde::HistoSvgRst_Init(sauvegarde, source, origine);
        pas();
    }
    void HistoSvgRst_Close(bool sauvegarde, bool ok) override
    {
        pas();
        FenetreSauvegarde::HistoSvgRst_Close(sauvegarde, ok);
        pas();
    }
};

class EcranTue : public core::EcranScript
{
public:
    int MontreMessage(const vb::BoiteMessage& boite) override
    {
        pas();
        return EcranScript::MontreMessage(boite);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    win::definitRacineMachine(QString::fromLocal8Bit(argv[1]));
    core::programme().RepDonnees = QString::fromLocal8Bit(argv[2]);
    core::programme().FichierIni = core::programme().RepDonnees + QStringLiteral("VUREZO.ini");
    core::programme().LgCodeDossier = 8;
    static EcranTue ecran;
    static FermetureImmediate societes;
    company::installeServicesSociete(&societes);
    company::etatSauvegarde().etape = pas;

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
        } else if (commande == QLatin1String("marque")) {
            static std::optional<win::MarqueTravail> marque;
            std::optional<win::MarqueTravail> prise = win::MarqueTravail::prend(argument, false);
            if (prise) marque.emplace(std::move(*prise));
            repond(prise ? QStringLiteral("OK") : QStringLiteral("ECHEC"));
        } else if (commande.startsWith(QLatin1String("sauvegarde"))
            || commande.startsWith(QLatin1String("restaure"))) {
            etapes = 0;
            tueA = argument.section(QLatin1Char(' '), 0, 0).toInt();
            parRenommage = commande.endsWith(QLatin1String("-renommage"));
            win::definitArretRenommage([](const QString&, const QString&) {
                if (parRenommage) compte();
            });
            const QString dossier = argument.section(QLatin1Char(' '), 1);
            company::controleDroits().SansControleDroits = true;
            FenetreTuee fenetre;
            // "Oui" to the question on the archive there; every other box closed.
            ecran.videReponses();
            ecran.reponds(QStringLiteral("Oui"));
            const bool ok = commande.startsWith(QLatin1String("sauvegarde"))
                ? company::SauvegardeStandard(fenetre, dossier, true, false)
                : company::RestaurationStandard(fenetre, dossier, true, false);
            repond((ok ? QStringLiteral("OK ") : QStringLiteral("ECHEC ")) + QString::number(etapes));
        } else {
            repond(QStringLiteral("?"));
        }
    }
    return 0;
}
