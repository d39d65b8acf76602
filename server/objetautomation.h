#pragma once
// What the automation interface drives by member name: an object of the server answers the
// property reads and writes and the method calls of its members, whose names are compared
// without regard to case, as automation does. An unknown member raises 438; a wrong number of
// arguments 450.

#include "platform/vb/variant.h"

#include <QList>
#include <QString>
#include <memory>

namespace server {

class ObjetAutomation;

// A member's result: a value, or an object (possibly Nothing) for the members that return one.
struct ResultatMembre
{
    vb::Variant valeur;
    bool estObjet = false;
    std::shared_ptr<ObjetAutomation> objet;

    ResultatMembre() = default;
    ResultatMembre(vb::Variant v)
        : valeur(std::move(v))
    {
    }
    static ResultatMembre deObjet(std::shared_ptr<ObjetAutomation> o)
    {
        ResultatMembre r;
        r.estObjet = true;
        r.objet = std::move(o);
        return r;
    }
};

class ObjetAutomation
{
public:
    virtual ~ObjetAutomation() = default;
    virtual ResultatMembre lit(const QString& membre);
    virtual void ecrit(const QString& membre, const vb::Variant& valeur);
    // The arguments are by reference: a member writes back the ones it changes.
    virtual ResultatMembre appelle(const QString& membre, QList<vb::Variant>& arguments);

protected:
    [[noreturn]] static void membreInconnu(const QString& membre);
    // Raises 450 unless min <= n <= max.
    static void verifieArguments(
        const QList<vb::Variant>& arguments, int min, int max, const QString& membre);
};

// Case-blind comparison of member names.
inline bool estMembre(const QString& membre, QLatin1StringView nom)
{
    return membre.compare(nom, Qt::CaseInsensitive) == 0;
}

} // namespace server
