#include "lists/proprietaires.h"
#include "core/processus.h"

#include "session/commandes.h"

#include <QHash>

namespace lists {

namespace {

    // Registrations of the program at start, which an owner made under it keeps.
    struct Fabriques
    {
        QHash<QString, FabriqueProprietaire> proprietaires;
        QHash<QString, FabriqueFiche> fiches;
    };
    QHash<QString, FabriqueProprietaire>& fabriques()
    {
        return core::processus().crochet<Fabriques>().proprietaires;
    }

    QHash<QString, FabriqueFiche>& fabriquesFiches()
    {
        return core::processus().crochet<Fabriques>().fiches;
    }

} // namespace

void EnregistreProprietaire(const QString& classe, FabriqueProprietaire fabrique)
{
    fabriques().insert(classe.toUpper(), std::move(fabrique));
}

void RetireProprietaire(const QString& classe)
{
    fabriques().remove(classe.toUpper());
}

std::shared_ptr<ProprietaireListe> CreeProprietaire(const QString& classe)
{
    const auto it = fabriques().constFind(classe.toUpper());
    if (it == fabriques().constEnd() || !it.value()) return nullptr;
    return it.value()();
}

void EnregistreFiche(const QString& codeListe, FabriqueFiche fabrique)
{
    fabriquesFiches().insert(codeListe.toUpper(), std::move(fabrique));
}

void RetireFiche(const QString& codeListe)
{
    fabriquesFiches().remove(codeListe.toUpper());
}

std::unique_ptr<FicheDeListe> CreeFiche(const QString& codeListe)
{
    const auto it = fabriquesFiches().constFind(codeListe.toUpper());
    if (it == fabriquesFiches().constEnd() || !it.value()) return nullptr;
    return it.value()();
}

bool ServicesFiches::FicheBranchee(const QString& code)
{
    const std::unique_ptr<FicheDeListe> fiche = CreeFiche(code);
    if (!fiche) return false;
    const QString fenetre = fiche->FenetreFiche();
    return fenetre.isEmpty() || session::OuvreurEnregistre(fenetre);
}

std::optional<QString> ServicesFiches::AfficheFiche(const QString& code, const QString& valeur, int mode)
{
    const std::unique_ptr<FicheDeListe> fiche = CreeFiche(code);
    if (!fiche || !fiche->ChargeFiche(valeur, mode)) return std::nullopt;
    // Nothing is shown: the caller keeps its value.
    if (fiche->FenetreFiche().isEmpty()) return QString();
    fiche->MontreFiche(fenetreParent());
    return fiche->CodeMontre();
}

} // namespace lists
