/*
 * Decides what happens when the distribution of an entry line is called for: nothing, a direct
 * write, or a window to fill in. PrepareRepartition reads the line, its account and the
 * preferences, builds a Repartition from the stored rows and a key, then either writes it through
 * LignesAna or hands it back for the window. Account and preferences come through a
 * ServicesOuverture object that can be replaced for the whole process.
 */
#include "analytic/ouverture.h"

#include "analytic/postes.h"
#include "company/clespreferences.h"
#include "company/liencomptable.h"
#include "company/preferences.h"
#include "core/etat.h"
#include "core/msgboite.h"
#include "core/processus.h"
#include "core/valeurs.h"
#include "platform/vb/erreur.h"

namespace analytic {

namespace {

    ServicesOuverture g_defaut;
    // Returns a reference to the process's pointer, so the same call serves to read it and to set
    // it; while it is null, g_defaut answers.
    ServicesOuverture*& crochetServices()
    {
        return core::processus().crochet<ServicesOuverture*>();
    }

} // namespace

std::optional<CompteAnalytique> ServicesOuverture::Compte(const QString& compte)
{
    automation::Objet objet = company::ObjetServeurOLE(QStringLiteral("CLSCOMPTE"));
    if (objet.IsNothing()) return std::nullopt;
    QList<vb::Variant> init { vb::Variant(compte), vb::Variant(0) };
    if (!vb::CBool(objet.appelle(QStringLiteral("Init"), init))) return std::nullopt;
    CompteAnalytique c;
    c.CAna = vb::CBool(objet.lit(QStringLiteral("vCAna")));
    c.SAna = vb::CBool(objet.lit(QStringLiteral("vSAna")));
    for (int j = 1; j <= 10; ++j) {
        QList<vb::Variant> index { vb::Variant(j) };
        const QString poste = vb::CStr(objet.appelle(QStringLiteral("vAposte"), index)).trimmed();
        // The key stops at the first blank post: with posts 1, 2 and 4 filled, only 1 and 2 are
        // kept.
        if (poste.isEmpty()) break;
        QList<vb::Variant> index2 { vb::Variant(j) };
        c.Cle.append({ poste, core::ValNum(objet.appelle(QStringLiteral("vApourcent"), index2)) });
    }
    return c;
}

QString ServicesOuverture::Preference(const QString& code)
{
    try {
        return company::GetPref(code).trimmed();
    } catch (const vb::Erreur&) {
        // A preference that cannot be read counts as blank, so its option is off instead of
        // stopping the opening.
        return {};
    }
}

ServicesOuverture& servicesOuverture()
{
    return crochetServices() ? *crochetServices() : g_defaut;
}

void installeServicesOuverture(ServicesOuverture* services)
{
    // Only the pointer is kept, so the object must outlive its use; null brings the default back.
    crochetServices() = services;
}

Ouverture PrepareRepartition(
    long numEcr, int mode, const std::optional<QList<session::PosteRepartition>>& cleModele)
{
    Ouverture o;
    if (!LignesAna::LitLigne(numEcr, o.ligne)) return o;
    ServicesOuverture& s = servicesOuverture();
    o.anaCent = s.Preference(company::prefs::AnalytiqueCent) == QLatin1String("O");
    const std::optional<CompteAnalytique> compte = s.Compte(o.ligne.Compte);
    if (!compte || !compte->CAna) {
        if (mode == AppelUtilisateur)
            core::MsgBoite(QStringLiteral("!#Le compte ") + o.ligne.Compte
                    + QStringLiteral(" n'est pas défini comme un compte gérant l'analytique."),
                QStringLiteral("Analytique"));
        return o;
    }
    // An automatic call gives way here when `SAna` is set without the 100% preference; a call by
    // the user or the generator goes on.
    if (compte->SAna && !o.anaCent && mode == AppelAutomatique) return o;
    Repartition r(o.ligne.MontantARepartir(), core::dossier().NbDecimalesDossier, o.anaCent);
    // A key given by the caller, even an empty one, replaces the account's own.
    r.charge(LignesAna::LitRepartition(numEcr), cleModele ? *cleModele : compte->Cle);
    if ((mode == AppelAutomatique && compte->SAna && o.anaCent) || mode == AppelGenerateur) {
        o.controle = r.controle(s.Preference(company::prefs::PosteAnalytiqueDefaut));
        // The default post that completed the distribution is made sure of first.
        if (o.controle.posteDefautAjoute
            && !AssurePosteDefaut(s.Preference(company::prefs::PosteAnalytiqueDefaut))) {
            // Turning the result into a refusal skips the write below and leads to the window,
            // with no message.
            o.controle.issue = Repartition::Controle::Refuse;
            o.controle.message.clear();
        }
        if (o.controle.issue == Repartition::Controle::Accepte) {
            // A failed write ends in Rien, not in the window.
            o.suite = LignesAna::EcritRepartition(numEcr, r.parts()) ? Ouverture::Ecrite : Ouverture::Rien;
            return o;
        }
    }
    o.repartition = r;
    o.suite = Ouverture::Fenetre;
    return o;
}

} // namespace analytic
