// A workstation printing a reminder letter, for the test of a process killed in the middle of
// the letter's job:
//
//     vz_relances_aide RACINE BASE RESULTAT
//
// Opens the company database BASE, prints the letters of the result string RESULTAT on an engine
// that asks the model's verbs ("NIVEAU", "MYSQLRELANCE", then "RELANCE" for each line) and, once
// every level is asked, answers "dedans" and waits there to be killed.

#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/processus.h"
#include "fax/relances.h"
#include "platform/vb/dates.h"
#include "platform/vb/horloge.h"
#include "platform/win/machine.h"
#include "print/impression.h"
#include "print/moteurscript.h"
#include "tests/support/aide.h"

#include <QCoreApplication>
#include <cstdlib>

namespace {

class MoteurTue : public print::MoteurImpression
{
public:
    bool ImprimeEdition(print::TravailImpression& travail) override
    {
        QList<vb::Variant> aucun;
        const vb::Variant niveau = travail.Proprietaire->Proprietaire(QStringLiteral("NIVEAU"), aucun);
        dao::Recordset rs = print::OuvreRequeteParametree(core::base().DbDossier,
            vb::CStr(travail.Proprietaire->Proprietaire(QStringLiteral("MYSQLRELANCE"), aucun)), travail.Parametres,
            dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            QList<vb::Variant> args { rs(QStringLiteral("Numero")).Value(), niveau };
            travail.Proprietaire->Proprietaire(QStringLiteral("RELANCE"), args);
        }
        rs.Close();
        vztest::repond(QStringLiteral("dedans"));
        vztest::attendFinEntree();
        std::_Exit(4); // never reached: the test kills it first
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 4) return 2;
    const QStringList a = application.arguments();
    core::Processus processus { core::Processus::Plateforme::Neuve };
    core::EcranScript ecran;
    win::definitRacineMachine(a.at(1));
    vb::Horloge::fixe(vb::DateSerial(2008, 3, 20));
    core::base().DbDossier = dao::DBEngine().OpenDatabase(a.at(2));
    MoteurTue moteur;
    print::installeMoteurImpression(&moteur);
    fax::RelancesClients relances;
    relances.criteres.date = vb::Variant(QStringLiteral("31/03/08"));
    relances.Imprime(a.at(3), QStringLiteral("I"));
    vztest::repond(QStringLiteral("fini"));
    return 0;
}
