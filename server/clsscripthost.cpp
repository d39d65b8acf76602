#include "server/clsscripthost.h"

#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "triggers/hote.h"

namespace server {

ClsScriptHost::ClsScriptHost(bool affichage)
    : m_hote(std::make_shared<declencheurs::DclClsScriptHost>())
    , m_affichage(affichage)
{
}

ClsScriptHost::~ClsScriptHost() = default;

bool ClsScriptHost::estMembre(const QString& membre) const
{
    static const QStringList fenetres { QStringLiteral("MSGBOX"), QStringLiteral("INPUTBOX"), QStringLiteral("SHOWMESSAGE"),
        QStringLiteral("ALERT"), QStringLiteral("QUIT") };
    const QString m = membre.toUpper();
    return declencheurs::MembresHote().contains(m) && (m_affichage || !fenetres.contains(m));
}

ResultatMembre ClsScriptHost::lit(const QString& membre)
{
    QList<vb::Variant> aucun;
    return appelle(membre, aucun);
}

ResultatMembre ClsScriptHost::appelle(const QString& membre, QList<vb::Variant>& arguments)
{
    if (!estMembre(membre)) membreInconnu(membre);
    QList<vbscript::Valeur> args;
    for (const vb::Variant& a : arguments)
        args.append(vbscript::Valeur(a));
    const vbscript::Valeur r = m_hote->Appelle(membre.toUpper(), args);
    // The arguments the member changed (SetDatePart's date) go back to the client.
    for (qsizetype i = 0; i < arguments.size() && i < args.size(); ++i)
        if (!args.at(i).estObjet && !args.at(i).tableau) arguments[i] = args.at(i).v;
    // Objects of the scripts (the context, XML documents) are not automation objects.
    if (r.estObjet || r.tableau) vb::leveErreur(vb::ErrTypeIncompatible);
    return r.v;
}

bool AffichagePresent()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace server
