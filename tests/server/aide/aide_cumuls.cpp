// A second workstation for the tests of the cumulated totals: it opens company SOC1 of the data
// folder as the server does and moves the totals of an account and of a journal `fois` times by
// `montant` (CumulInit, the change, CumulMaj), or, with "groupe", as the voucher writers do
// (both changes in one workstation-wide transaction, each one UPDATE by difference).
//
//     vz_server_aide RACINE DONNEES COMPTE JOURNAL FOIS MONTANT [groupe]
//
// Answers "pret" once opened, then "fini <failures>" and waits for its input to close.

#include "company/taches.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "platform/dao/dao.h"
#include "platform/win/machine.h"
#include "server/clscompte.h"
#include "server/clsjournal.h"
#include "server/comptage.h"
#include "tests/support/aide.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 7) return 2;
    const QStringList a = application.arguments();
    win::definitRacineMachine(a.at(1));
    core::programme().RepDonnees = a.at(2);
    core::programme().FichierIni = a.at(2) + QStringLiteral("VUREZO.ini");
    core::dossier().CodeDossier = QStringLiteral("SOC1");
    core::dossier().RepDossier = a.at(2) + QStringLiteral("SOC1\\");
    core::base().DbDossier
        = dao::DBEngine().OpenDatabase(core::dossier().RepDossier + QStringLiteral("Vurezo.mdb"));
    if (!company::registre().InitTache()) return 3;
    const int fois = a.at(5).toInt();
    const vb::Currency montant = vb::Currency::fromDouble(a.at(6).toDouble());
    vztest::repond(QStringLiteral("pret"));
    int echecs = 0;
    if (a.size() > 7 && a.at(7) == QLatin1String("groupe")) {
        for (int i = 0; i < fois; ++i) {
            server::TransactionPoste transaction;
            if (!transaction.debutee()) {
                ++echecs;
                continue;
            }
            server::EcartCumuls compte, journal;
            compte.ajoute(0, 1, montant);
            journal.ajoute(1, -1, montant);
            if (!server::AjouteCumulsCompte(a.at(3), compte)) ++echecs;
            if (!server::AjouteCumulsJournal(a.at(4), journal)) ++echecs;
            if (!transaction.valide()) ++echecs;
        }
    }
    server::ClsCompte compte;
    server::ClsJournal journal;
    compte.SetMessage(false);
    journal.SetMessage(false);
    for (int i = 0; i < fois && !(a.size() > 7); ++i) {
        if (!compte.CumulInit(a.at(3))) ++echecs;
        compte.setDebit(0, vb::Currency::fromRaw(compte.vDebit(0).raw() + montant.raw()));
        if (compte.CumulMaj() == 0) ++echecs;
        if (!journal.CumulInit(a.at(4))) ++echecs;
        journal.setCredit(1, vb::Currency::fromRaw(journal.vCredit(1).raw() + montant.raw()));
        if (journal.CumulMaj() == 0) ++echecs;
    }
    vztest::repond(QStringLiteral("fini ") + QString::number(echecs));
    vztest::attendFinEntree();
    core::base().DbDossier.Close();
    company::registre().reinitialise();
    return 0;
}
