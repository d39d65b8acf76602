// The ECX import's reader and its runs on a company of the scratch folder: any bytes walked
// against the ECX tree and its bounds, counted, and checked line by line against the company's
// journals, months and fiscal years; at worst a refusal, never a crash, a hang or a write (the
// check run writes nothing, which the company's row counts confirm).

#include "commun.h"

#include "core/etat.h"
#include "core/modbase.h"
#include "core/schema.h"
#include "exchange/importecx.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "server/serveur.h"
#include "tools/schema/structure.h"

#include <QDir>
#include <QFileInfo>
#include <cstdlib>

namespace {

// The company SOC1 beside the input, made and opened once: journal VE closed up to January 2008.
void ouvreSociete(const QString& dossier)
{
    static const bool fait = [&] {
        core::schema::Registre r;
        structure::declareTout(r);
        QDir(dossier).mkpath(QStringLiteral("SOC1"));
        const QString base = dossier + QStringLiteral("/SOC1/") + core::schema::BaseDossier;
        core::schema::CreeBase(base, *r.base(core::schema::BaseDossier));
        // Fiscal years 2007 and 2008, books in euro.
        core::DossierOuvert& d = core::dossier();
        d.DateDebutExercices = d.DateDebutN = vb::Variant(vb::DateSerial(2007, 1, 1));
        d.DateFinN = vb::Variant(vb::DateSerial(2007, 12, 31));
        d.DateDebutN1 = vb::Variant(vb::DateSerial(2008, 1, 1));
        d.DateFinExercices = d.DateFinN1 = vb::Variant(vb::DateSerial(2008, 12, 31));
        d.MonnaieDossier = QStringLiteral("E");
        core::base().DbDossier = dao::DBEngine().OpenDatabase(base);
        core::base().DbDossier.Execute(
            QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto, DernMoisClot) "
                           "VALUES ('VE', 'Ventes', 'V', 'A', #1/31/2008#)"),
            dao::dbFailOnError);
        core::base().DbDossier.Execute(
            QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('411000000', 'Clients')"),
            dao::dbFailOnError);
        return true;
    }();
    (void)fait;
}

long lignes()
{
    long n = 0;
    for (const char* t : { "Ecritures", "EcrEnt", "PlanCP", "Journaux", "PosteAna", "DeviseE", "DeviseL" })
        n += vb::CLng(core::ValeurRequete(QStringLiteral("SELECT Count(*) FROM ") + QString::fromLatin1(t)));
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    const QString fichier = fuzz::ecritEntree(data, size, QStringLiteral("entree.ecx"));
    ouvreSociete(QFileInfo(fichier).absolutePath());
    exchange::ImportECX import;
    QString raison;
    import.Compte(fichier, &raison);
    const long avant = lignes();
    try {
        import.Verifie(fichier, &raison);
    } catch (const vb::Erreur&) {
    }
    if (lignes() != avant) std::abort(); // the check run wrote something
    server::FermeTablesGlobales();
    return 0;
}
