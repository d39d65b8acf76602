// The trigger scripts' host object (hote.h).

#include "triggers/hote.h"

#include "core/etat.h"
#include "core/langagemessage.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "dialogs/saisie.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "triggers/declencheurs.h"
#include "triggers/variables.h"

namespace declencheurs {

using vbscript::Valeur;

DclClsScriptHost::DclClsScriptHost()
    : m_contexte(std::make_shared<DclClsContext>())
{
}

DclClsScriptHost::~DclClsScriptHost() = default;

namespace {

    const QStringList& membres()
    {
        static const QStringList liste { QStringLiteral("CTX"), QStringLiteral("NBOPEN"), QStringLiteral("PROPGET"),
            QStringLiteral("PROPSET"), QStringLiteral("PROPREMOVE"), QStringLiteral("PROPCLEAR"), QStringLiteral("PROPEXISTS"),
            QStringLiteral("MSGBOX"), QStringLiteral("INPUTBOX") };
        return liste;
    }

    QString texteArgument(const QList<Valeur>& args, int i, const QString& defaut = {})
    {
        if (i >= args.size() || args.at(i).manquant) return defaut;
        if (args.at(i).estObjet) vb::leveErreur(vb::ErrTypeIncompatible);
        return vb::IsNull(args.at(i).v) ? QString() : vb::CStr(args.at(i).v);
    }

    void nombre(const QList<Valeur>& args, int minimum, int maximum)
    {
        if (args.size() < minimum || args.size() > maximum) vb::leveErreur(vb::ErrNombreArguments);
    }

} // namespace

bool DclClsScriptHost::APourMembre(const QString& membre) const
{
    return membres().contains(membre);
}

Valeur DclClsScriptHost::Appelle(const QString& membre, QList<Valeur>& args)
{
    if (membre == QLatin1String("CTX")) {
        nombre(args, 0, 0);
        return Valeur::depuisObjet(m_contexte);
    }
    if (membre == QLatin1String("NBOPEN")) {
        nombre(args, 0, 0);
        return vb::Variant(static_cast<qint16>(NombreOuvertures()));
    }
    if (membre == QLatin1String("PROPGET")) {
        nombre(args, 1, 1);
        return LitVariablePersistante(vb::Variant(NormaliseNomVariable(texteArgument(args, 0))));
    }
    if (membre == QLatin1String("PROPSET")) {
        nombre(args, 2, 2);
        const QString nom = NormaliseNomVariable(texteArgument(args, 0));
        if (args.at(1).estObjet || args.at(1).tableau) vb::leveErreur(vb::ErrTypeIncompatible);
        const vb::Variant& valeur = args.at(1).v;
        if (valeur.isString() && valeur.texteBrut().size() > LongueurMaxValeur)
            vb::leveErreur(14, QStringLiteral("Une variable persistente ne peut dépasser %1 caractères").arg(LongueurMaxValeur));
        EcritVariablePersistante(nom, valeur);
        return {};
    }
    if (membre == QLatin1String("PROPREMOVE")) {
        nombre(args, 1, 1);
        EcritVariablePersistante(NormaliseNomVariable(texteArgument(args, 0)), {});
        return {};
    }
    if (membre == QLatin1String("PROPCLEAR")) {
        nombre(args, 0, 0);
        ViderVariablesPersistantes();
        return {};
    }
    if (membre == QLatin1String("PROPEXISTS")) {
        nombre(args, 1, 1);
        return vb::Variant(ExisteVariablePersistante(NormaliseNomVariable(texteArgument(args, 0))));
    }
    if (membre == QLatin1String("MSGBOX")) {
        nombre(args, 1, 3);
        const int boutons = args.size() > 1 && !args.at(1).manquant ? vb::CInt(args.at(1).v) : 0;
        return vb::Variant(static_cast<qint16>(MsgBoxScript(texteArgument(args, 0), boutons, texteArgument(args, 2))));
    }
    if (membre == QLatin1String("INPUTBOX")) {
        nombre(args, 1, 3);
        return vb::Variant(InputBoxScript(texteArgument(args, 0), texteArgument(args, 1), texteArgument(args, 2)));
    }
    vb::leveErreur(vb::ErrMethodeNonGeree);
}

int MsgBoxScript(const QString& message, int boutons, const QString& titre)
{
    // VBScript's sets of buttons and the answer each button gives.
    struct Jeu
    {
        QStringList legendes;
        QList<int> reponses;
    };
    static const Jeu jeux[] = {
        { { QStringLiteral("OK") }, { 1 } },
        { { QStringLiteral("OK"), QStringLiteral("Annuler") }, { 1, 2 } },
        { { QStringLiteral("&Abandonner"), QStringLiteral("&Réessayer"), QStringLiteral("&Ignorer") }, { 3, 4, 5 } },
        { { QStringLiteral("&Oui"), QStringLiteral("&Non"), QStringLiteral("Annuler") }, { 6, 7, 2 } },
        { { QStringLiteral("&Oui"), QStringLiteral("&Non") }, { 6, 7 } },
        { { QStringLiteral("&Réessayer"), QStringLiteral("Annuler") }, { 4, 2 } },
    };
    const int n = boutons & 7;
    const Jeu& jeu = jeux[n <= 5 ? n : 0];
    core::BoiteMessage boite;
    boite.titre = titre.isEmpty() ? core::programme().TitreApplication : titre;
    boite.texte = message;
    boite.boutons = jeu.legendes;
    boite.defaut = std::min<int>((boutons >> 8) & 3, static_cast<int>(jeu.legendes.size()) - 1);
    // Escape answers Cancel where there is one, OK when it is alone.
    boite.echap = static_cast<int>(jeu.reponses.indexOf(2));
    if (boite.echap < 0 && jeu.legendes.size() == 1) boite.echap = 0;
    switch (boutons & 0x70) {
    case 16:
        boite.icone = core::IconeMessage::Critique;
        break;
    case 32:
        boite.icone = core::IconeMessage::Question;
        break;
    case 48:
        boite.icone = core::IconeMessage::Avertissement;
        break;
    case 64:
        boite.icone = core::IconeMessage::Information;
        break;
    default:
        break;
    }
    const int presse = core::MsgBoite(boite);
    return presse >= 1 && presse <= jeu.reponses.size() ? jeu.reponses.at(presse - 1) : (boite.echap >= 0 ? jeu.reponses.at(boite.echap) : 1);
}

QString InputBoxScript(const QString& message, const QString& titre, const QString& defaut)
{
    dialogs::DemandeSaisie demande;
    demande.legende = titre.isEmpty() ? core::programme().TitreApplication : titre;
    demande.libelle = message;
    demande.texte = defaut;
    demande.videPermis = true;
    if (!core::ecran().OuvreFenetre(demande, core::OuvertureModale) || !demande.valide) return {};
    return demande.texte;
}

} // namespace declencheurs
