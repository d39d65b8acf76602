#include "core/registrefenetres.h"

#include "core/processus.h"

#include <QHash>

namespace core {

namespace {

    // The registrations, which an owner made under the program's keeps.
    struct RegistreFenetres
    {
        QHash<QString, FenetreEnregistree> table;
    };
    QHash<QString, FenetreEnregistree>& registre()
    {
        return processus().crochet<RegistreFenetres>().table;
    }

} // namespace

void EnregistreOuvreurArguments(const QString& nom, OuvreurParArguments ouvreur)
{
    registre()[nom.toUpper()].parArguments = std::move(ouvreur);
}

void EnregistreOuvreurLogique(const QString& nom, OuvreurParLogique ouvreur)
{
    registre()[nom.toUpper()].parLogique = std::move(ouvreur);
}

void RetireOuvreurArguments(const QString& nom)
{
    const auto it = registre().find(nom.toUpper());
    if (it == registre().end()) return;
    it->parArguments = nullptr;
    if (!it->parLogique) registre().erase(it);
}

const FenetreEnregistree* FenetreParNom(const QString& nom)
{
    const auto it = registre().constFind(nom.toUpper());
    return it == registre().constEnd() ? nullptr : &it.value();
}

QStringList NomsFenetresEnregistrees()
{
    return registre().keys();
}

QVariant ArgumentLogique(LogiqueFenetre& logique)
{
    return QVariant::fromValue(&logique);
}

bool OuvreParNom(const QString& nom, const QVariantList& arguments)
{
    const FenetreEnregistree* f = FenetreParNom(nom);
    if (!f) return false;
    LogiqueFenetre* logique = arguments.isEmpty() ? nullptr : arguments.constFirst().value<LogiqueFenetre*>();
    if (logique && f->parLogique && logique->nomFenetre().compare(nom, Qt::CaseInsensitive) == 0) {
        // Copies: an opener may register or retire windows while it runs.
        const OuvreurParLogique ouvreur = f->parLogique;
        return ouvreur(*logique, OuvertureModale);
    }
    if (!f->parArguments) return false;
    const OuvreurParArguments ouvreur = f->parArguments;
    ouvreur(arguments);
    return true;
}

} // namespace core
