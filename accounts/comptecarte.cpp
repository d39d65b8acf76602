#include "accounts/comptecarte.h"

#include "accounts/affichage.h"
#include "company/preferences.h"
#include "company/reservations.h"
#include "core/etat.h"
#include "core/msgboite.h"
#include "core/rib.h"
#include "server/clscompte.h"
#include "shell/acces.h"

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

CarteCompte::Droits CarteCompte::DroitsNature(int attribut, bool cocheAnalytique, bool sansFinancier, bool encaissement)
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
    d.ongletBanque = tiers || (attribut & BitBanque) != 0;
    d.ongletAnalytique = d.analytique && cocheAnalytique;
    d.ribEnGrille = company::GetPref(QStringLiteral("P20")) == QLatin1String("O");
    return d;
}

CarteCompte::Droits CarteCompte::DroitsCourants() const
{
    const server::ClsCompte& c = compte();
    return DroitsNature(c.vAttribut(), c.option(server::ClsCompte::CAna), core::programme().SansFinancier, m_encaissement);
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
    const QString detenteur = company::VerrouEnregistrement(
        OptionCompte, numero, { QString::number(OptionSuppressionCompte) });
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
    shell::LibereOptionContexte(OptionCompte, m_reserve);
    m_reserve.clear();
}

bool CarteCompte::ControleCleRib(QString& banque, QString& guichet, QString& compte, QString& cle)
{
    core::NormaliseRib(banque, guichet, compte, cle);
    if (cle == QLatin1String("00")) return true;
    const QString p19 = company::GetPref(QStringLiteral("P19"));
    return core::VerifCleRib(QString(banque + guichet + compte + cle).toUpper(), p19 == QLatin1String("N"), p19 == QLatin1String("O"));
}

} // namespace accounts
