/*
 * Gives the entry code its lettering and TVAEncaissement operations through one replaceable
 * services object. Callers go through servicesEcritures(), which hands back the installed object
 * or, when there is none, the default g_defaut. The default methods act directly on the company
 * database with SQL.
 */
#include "entry/voisinsecritures.h"
#include "core/processus.h"

#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "entry/ecritures.h"
#include "entry/ecrituresmaj.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "platform/vb/operations.h"

namespace entry {

namespace {

    ServicesEcritures g_defaut;
    ServicesEcritures*& crochetServices()
    {
        return core::processus().crochet<ServicesEcritures*>();
    }

    // Looking up a missing table raises an error, and that error is the answer no.
    bool tableExiste(const QString& nom)
    {
        try {
            core::base().DbDossier.tableDefs()(nom);
            return true;
        } catch (const vb::Erreur&) {
            return false;
        }
    }

} // namespace

ServicesEcritures& servicesEcritures()
{
    return crochetServices() ? *crochetServices() : g_defaut;
}

// Only the pointer is kept, so the object must outlive its installation; passing null brings the
// default back.
void installeServicesEcritures(ServicesEcritures* services)
{
    crochetServices() = services;
}

bool ServicesEcritures::DelettreCode(const QString& code, const QString& compte)
{
    // A blank code stops here, otherwise the update would reach the account's unlettered lines,
    // whose CarLett is empty.
    if (code.trimmed().isEmpty()) return true;
    core::ExecuteSQL(
        QStringLiteral("UPDATE Ecritures SET CarLett = '', TypeLett = '', DateLett = Null WHERE Compte = ")
        + jetsql::sqlTexte(compte) + QStringLiteral(" AND CarLett = ") + jetsql::sqlTexte(code));
    PieceCourante();
    return true;
}

QString ServicesEcritures::CodeLettrageSuivant(const QString& compte)
{
    const vb::Variant dernier = core::ValeurRequete(
        QStringLiteral("SELECT Max(CarLett) FROM Ecritures WHERE Compte = ") + jetsql::sqlTexte(compte));
    // Null means the account has no code yet, and CodeSuivant then starts from an empty string.
    return CodeSuivant(dernier.isNull() ? QString() : vb::CStr(dernier).toUpper());
}

bool ServicesEcritures::SupprimeTvaEncaissement(long numero, bool afficher)
{
    // Without the table there is nothing to delete, which counts as success.
    if (!tableExiste(QStringLiteral("TVAEncaissement"))) return true;
    try {
        core::ExecuteSQL(QStringLiteral("DELETE * FROM TVAEncaissement WHERE NumeroEcriture = ")
            + QString::number(numero));
        return true;
    } catch (const vb::Erreur& e) {
        if (afficher)
            core::MsgBoite(
                QStringLiteral(
                    "!#La suppression du registre associé à cette écriture n'a pas été effectuée.@")
                + e.description());
        return false;
    }
}

void ServicesEcritures::MajTvaEncaissementLettrage(const QString& compte, const QString& code)
{
    (void)compte;
    (void)code;
}

} // namespace entry
