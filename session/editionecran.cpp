/*
 * Turns a caller's optional arguments into one request record and hands it to the screen-edition
 * service in force. PrepareEditionEcran first registers the workstation's pseudo-option, unless
 * rights are suspended, then has RequeteEditionEcran fill the request and passes it to
 * OuvreEdEcran. The registration outlives the call only when that service returns true. Label
 * fields are checked against the open company's database while the request is built, so the same
 * arguments can give a shorter list in another company.
 */
#include "session/editionecran.h"
#include "core/processus.h"

#include "company/reservations.h"
#include "core/etat.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "platform/vb/erreur.h"
#include "session/acces.h"
#include "session/commandes.h"

namespace session {

namespace {
} // namespace

ServicesEditionEcran& servicesEditionEcran()
{
    return core::ServiceOuDefaut<ServicesEditionEcran>();
}

void installeServicesEditionEcran(ServicesEditionEcran* services)
{
    core::processus().enregistre(services);
}

// The false result makes PrepareEditionEcran release the pseudo-option it has just registered.
bool ServicesEditionEcran::OuvreEdEcran(ParamEdEcran&)
{
    core::MsgBoite(MessageNonDisponible);
    return false;
}

void CreeRelation(ParamEdEcran& param, const QString& table, const QString& champs, const QString& tableEtrangere,
    const QString& champsEtrangers)
{
    param.Relations.append({ table, champs, tableEtrangere, champsEtrangers });
}

void MemoriseChampTable(ParamEdEcran& param, const QString& table, const QString& champ)
{
    // Names are compared without regard to case, so "Plancp" and "PlanCp" count as the same table.
    for (const ChampTableEdEcran& c : param.ChampsTables)
        if (c.table.compare(table, Qt::CaseInsensitive) == 0 && c.champ.compare(champ, Qt::CaseInsensitive) == 0)
            return;
    const dao::Database& db = core::base().DbDossier;
    if (db.isNothing() || !core::ChampExiste(db, table, champ)) return;
    param.ChampsTables.append({ table, champ });
}

ParamEdEcran RequeteEditionEcran(const QString& parent, const QString& type, const DemandeEditionEcran& d)
{
    ParamEdEcran p;
    p.parent = parent;
    p.TypeEdition = type;
    p.Mode = d.mode.value_or(0);
    p.Titre = d.titre.value_or(QString());
    // Copied as an optional, without value_or, so that a query not given stays distinct from an
    // empty one.
    p.Sql = d.sql;
    p.Requete = d.requete.value_or(QString());
    p.CleUnique = d.clesUniques.value_or(QString());
    p.EditionTempo = d.temporaire.value_or(false);
    p.Sortie = d.sortie.value_or(QStringLiteral("E"));
    const QString table = d.tableDonnees.value_or(QString());
    const QString t = type.toUpper();
    // For these types the fixed key replaces any clesUniques the caller gave. The relations need
    // the data table's name; without it only the key is set.
    if (t == QLatin1String("ANABAL") || t == QLatin1String("ANAJOUR")) {
        if (!table.isEmpty())
            CreeRelation(p, QStringLiteral("PosteAna"), QStringLiteral("Code"), table, QStringLiteral("Code"));
        p.CleUnique = t == QLatin1String("ANABAL") ? QStringLiteral("Code;Compte") : QStringLiteral("NumEcr;Lig;Code");
    } else if (t == QLatin1String("CONTTVA")) {
        if (!table.isEmpty()) {
            CreeRelation(p, QStringLiteral("PlanCp"), QStringLiteral("Compte"), table, QStringLiteral("Compte"));
            CreeRelation(p, QStringLiteral("Ecritures"), QStringLiteral("Numero"), table, QStringLiteral("Numero"));
        }
        MemoriseChampTable(p, QStringLiteral("Plancp"), QStringLiteral("Nom"));
        p.CleUnique = QStringLiteral("idx");
    }
    MemoriseChampTable(p, QStringLiteral("PosteAna"), QStringLiteral("Nom"));
    return p;
}

bool PrepareEditionEcran(const QString& parent, const QString& type, const DemandeEditionEcran& demande)
{
    const bool controle = !company::controleDroits().SansControleDroits;
    // Set only once the access check has succeeded, so a refusal, an error in the check or
    // suspended rights never release a registration this call did not make.
    bool enregistree = false;
    try {
        if (controle) {
            if (!VerifAccesPoste(OptionEditionEcran)) return false;
            enregistree = true;
        }
        core::SablierEcran sablier;
        ParamEdEcran p = RequeteEditionEcran(parent, type, demande);
        // Success leaves with the task still registered. A false return or a caught vb::Erreur
        // goes on to the release below.
        if (servicesEditionEcran().OuvreEdEcran(p)) return true;
    } catch (const vb::Erreur&) {
        core::GereErreur(core::programme().TitreApplication + QStringLiteral(" (OEE)"));
    }
    // A screen edition that did not open leaves the workstation's task -3 free.
    if (enregistree) LibereOption(OptionEditionEcran);
    return false;
}

} // namespace session
