#include "lists/proprietaires.h"

#include <QHash>

namespace lists {

namespace {

    QHash<QString, FabriqueProprietaire>& fabriques()
    {
        static QHash<QString, FabriqueProprietaire> f;
        return f;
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

} // namespace lists
