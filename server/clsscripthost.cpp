#include "server/clsscripthost.h"

#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "server/serveur.h"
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
        QStringLiteral("ALERT") };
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
    if (membre.compare(QLatin1String("Quit"), Qt::CaseInsensitive) == 0) {
        // The server has no main window and its process is the client's, which it must not end:
        // what the program's closing does for its own share, it closes the company file.
        if (!arguments.isEmpty()) vb::leveErreur(vb::ErrNombreArguments);
        FermeDossierServeur();
        return vb::Variant();
    }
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
