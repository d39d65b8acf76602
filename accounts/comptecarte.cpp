#include "accounts/comptecarte.h"

#include "accounts/affichage.h"
#include "accounts/pcg.h"
#include "accounts/rgl.h"
#include "company/preferences.h"
#include "company/reservations.h"
#include "core/etat.h"
#include "core/formats.h"
#include "core/msgboite.h"
#include "core/rib.h"
#include "core/valeurs.h"
#include "platform/vb/format.h"
#include "server/clscompte.h"
#include "session/acces.h"
#include "session/rensgen.h"

#include <QStringList>

namespace accounts {

namespace {

    // Account numbers being created, and being deleted: one workstation at a time.
    constexpr int OptionCompte = 14;
    constexpr int OptionSuppressionCompte = 15;

    constexpr int BitTresorerie = server::ClsCompte::BitTresorerie;
    constexpr int BitAnalytique = server::ClsCompte::BitAnalytique;
    constexpr int BitTiers = server::ClsCompte::BitClient | server::ClsCompte::BitFournisseur;
    constexpr int BitBanque = server::ClsCompte::BitAutreTiers;
    constexpr int BitTva = server::ClsCompte::BitTva;

} // namespace

CarteCompte::CarteCompte(ClsAffCompte& controleur)
    : m_controleur(controleur)
{
}

server::ClsCompte& CarteCompte::compte() const
{
    return static_cast<server::ClsCompte&>(m_controleur.ClsDonnees());
}

CarteCompte::Droits CarteCompte::DroitsNature(
    int attribut, bool cocheAnalytique, bool sansFinancier, bool encaissement)
{
    Droits d;
    const bool tiers = (attribut & BitTiers) != 0;
    d.rapprochement = (attribut & BitTresorerie) != 0;
    d.analytique = (attribut & BitAnalytique) != 0;
    // Due dates are kept by the financial module: without it, no account has them.
    d.echeancier = tiers && !sansFinancier;
    d.tauxTva = (attribut & BitTva) != 0;
    d.tvaEncaissement = d.tauxTva && encaissement;
    d.ongletTiers = tiers;
    d.ongletTva = tiers || d.tauxTva;
    d.ongletBanque = tiers || (attribut & BitBanque) != 0;
    d.ongletAnalytique = d.analytique && cocheAnalytique;
    d.ribEnGrille = company::GetPref(QStringLiteral("P20")) == QLatin1String("O");
    return d;
}

bool CarteCompte::TvaEncaissementSociete()
{
    return session::etatSociete().FlEnc;
}

CarteCompte::Droits CarteCompte::DroitsCourants() const
{
    const server::ClsCompte& c = compte();
    return DroitsNature(
        c.vAttribut(), c.option(server::ClsCompte::CAna), core::programme().SansFinancier, TvaEncaissementSociete());
}

CarteCompte::Droits CarteCompte::ChangeCompte(const QString& numero, int mode, bool* applique)
{
    const bool nouveau = !m_dernier || *m_dernier != numero;
    if (applique) *applique = nouveau;
    if (nouveau) {
        m_dernier = numero;
        server::ClsCompte& c = compte();
        c.setCompte(numero);
        if (mode == ModeCreation || mode == ModeCreationCode) c.InitPrefOpt(numero);
    }
    return DroitsCourants();
}

bool CarteCompte::ReserveNumero(const QString& numero)
{
    if (numero.isEmpty()) {
        LibereNumero();
        return true;
    }
    if (numero == m_reserve || numero == compte().vCompte()) return true;
    const QString detenteur
        = company::VerrouEnregistrement(OptionCompte, numero, { QString::number(OptionSuppressionCompte) });
    if (!detenteur.isEmpty()) {
        // The number held before stays reserved: the card shows it again.
        core::MsgBoite(detenteur + QStringLiteral("@Le compte ") + numero
                + QStringLiteral(" est en instance de création@ sur le poste indiqué ci-dessus."),
            QStringLiteral("Compte déjà réservé"));
        return false;
    }
    LibereNumero();
    m_reserve = numero;
    return true;
}

void CarteCompte::LibereNumero()
{
    if (m_reserve.isEmpty()) return;
    session::LibereOptionContexte(OptionCompte, m_reserve);
    m_reserve.clear();
}

bool CarteCompte::ControleCleRib(QString& banque, QString& guichet, QString& compte, QString& cle)
{
    core::NormaliseRib(banque, guichet, compte, cle);
    if (cle == QLatin1String("00")) return true;
    const QString p19 = company::GetPref(QStringLiteral("P19"));
    return core::VerifCleRib(QString(banque + guichet + compte + cle).toUpper(), p19 == QLatin1String("N"),
        p19 == QLatin1String("O"));
}

QString CarteCompte::Titre(int mode)
{
    const QString base = QStringLiteral("Plan comptable");
    if (mode == ModeCreation || mode == ModeCreationCode) return base + QStringLiteral(" [Créer]");
    if (mode == ModeCopie) return base + QStringLiteral(" [Copier]");
    return base + QStringLiteral(" [Modifier]");
}

QString CarteCompte::AideOption(int coche)
{
    switch (coche) {
    case 30:
        return QStringLiteral("Cochez cette option, si vous désirez gérer l'échéancier sur ce compte.");
    case 31:
        return QStringLiteral("Cochez cette option, si vous désirez pouvoir lettrer ce compte.");
    case 32:
        return QStringLiteral("Cochez cette option, si vous désirez gérer l'analytique sur ce compte.");
    case 34:
        return QStringLiteral("Cochez cette option, si vous souhaitez pouvoir cumuler en édition ce compte.");
    case 35:
        return QStringLiteral(
            "Cette option permet l'ouverture automatique de l'échéancier lors de la saisie comptable.");
    case 36:
        return QStringLiteral("Cette option permet l'ouverture automatique de la fenêtre du lettrage manuel "
                              "lors de la saisie comptable.");
    case 37:
        return QStringLiteral(
            "Cette option permet l'ouverture automatique de la fenêtre de répartition analytique lors "
            "de la saisie comptable.");
    case 40:
        return QStringLiteral(
            "Pour renseigner une notion de quantité lors de la saisie des écritures, cochez cette option.");
    case 41:
        return QStringLiteral(
            "Cochez cette option, si vous désirez que les écritures non lettrées soient reprises en "
            "détail lors de la génération du report à nouveau.");
    case 42:
        return QStringLiteral(
            "Cochez cette option, si vous désirez que les écritures non rapprochées soient reprises "
            "en détail lors de la génération du report à nouveau.");
    default:
        return {};
    }
}

void CarteCompte::AssureReglementsParDefaut()
{
    for (const QString& pref : { QStringLiteral("P13"), QStringLiteral("P14") }) {
        const QString code = company::GetPref(pref).trimmed();
        if (code.isEmpty()) continue;
        ClsRgl rgl;
        rgl.SetMessage(false);
        if (rgl.Init(code, ModeModification)) continue;
        if (!rgl.Init(code, ModeCreationCode)) continue;
        rgl.setNom(QStringLiteral("Règlement à définir"));
        rgl.setPour(1, 100);
        rgl.setTypeP(1, QStringLiteral("C"));
        rgl.Maj();
    }
}

QString CarteCompte::LibellePcg(const QString& numero)
{
    return GetLibPCG(numero).court;
}

bool CarteCompte::ControleReglement(QString& code, QString& nom)
{
    nom.clear();
    if (code.trimmed().isEmpty()) {
        code.clear();
        return true;
    }
    ClsRgl rgl;
    rgl.SetMessage(false);
    if (!rgl.InitIdSaisi(code)) return false;
    nom = rgl.vNom();
    return true;
}

QString CarteCompte::NomReglement(const QString& code)
{
    QString c = code;
    QString nom;
    ControleReglement(c, nom);
    return nom;
}

QString CarteCompte::Encours() const
{
    const server::ClsCompte& c = compte();
    const double solde
        = core::Arrondi(c.vCredit(2).toDouble() - c.vDebit(2).toDouble(), core::dossier().NbDecimalesDossier);
    return vb::Format(solde, core::formatsMontant().FormatMontant);
}

QString CarteCompte::DateCourte(const vb::Variant& date)
{
    if (date.isNull() || date.isEmpty()) return {};
    return vb::Format(date, QStringLiteral("dd/mm/yy"));
}

} // namespace accounts
