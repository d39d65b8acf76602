/*
 * Opens other windows by name or menu option for the closing windows. Both openers hold a
 * DroitsLeves on the stack, so the rights check comes back at whichever return ends the scope. The
 * two functions that take a title test the right first, then call an opener; a refusal stops them
 * before anything opens.
 */
#include "closing/fenetres/commandes.h"

#include "closing/resultat.h"
#include "company/reservations.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"
#include "session/commandes.h"
#include "session/droits.h"

namespace closing {

namespace {

    // The main window's part in an option started from here: no icon, no menu path.
    class SansMenu : public session::FenetreCommandes
    {
    public:
        // Handed out by reference, so the string must be a member: it lives as long as the object,
        // here one call of LanceSauvegarde.
        QString& CheminCommande() override { return m_chemin; }
        bool LanceeDepuisIcone() const override { return false; }
        void OuvreMenu(const std::optional<QString>&) override { }
        bool DroitGestionIcone(int, bool) override { return true; }

    private:
        QString m_chemin;
    };

} // namespace

bool OuvreEtAttend(const QString& nom, const QVariantList& arguments)
{
    DroitsLeves leves;
    // The opening arguments are passed on unchanged; a failed opening returns at once, since there
    // is no window to wait for.
    if (!session::OuvreFenetreParNom(nom, arguments)) return false;
    core::ecran().AttendFermeture(nom);
    return true;
}

void LanceSauvegarde()
{
    DroitsLeves leves;
    SansMenu f;
    session::LanceOption(f, 115);
}

namespace {

    bool droitOuRefus(int option, const QString& libelle, const QString& titre)
    {
        if (session::OptionAutorisee(option)) return true;
        core::MsgBoite(QStringLiteral("!#La procédure de clôture ne peut être effectuée.@Vous n'avez pas le droit d'accéder@à l'option ")
                + libelle + QStringLiteral("."),
            titre);
        return false;
    }

} // namespace

bool CalculResultatAutorise(const QString& titre)
{
    if (!droitOuRefus(OptionCalculResultat, QStringLiteral("calcul du résultat"), titre)) return false;
    return OuvreEtAttend(QStringLiteral("FrmClotBene"));
}

bool SauvegardeAutorisee(const QString& titre)
{
    if (!droitOuRefus(115, QStringLiteral("sauvegarde"), titre)) return false;
    LanceSauvegarde();
    // True says that the right was held and the option launched; LanceSauvegarde reports no result
    // to pass on.
    return true;
}

void AjouteProprieteNull()
{
    try {
        dao::Database& db = core::base().DbDossier;
        db.properties().Append(db.CreateProperty(QStringLiteral("v1xNullBehavior"), dao::dbInteger, vb::Variant(-1)));
    } catch (const vb::Erreur&) {
        // Already there, or refused: ignored.
    }
}

} // namespace closing
