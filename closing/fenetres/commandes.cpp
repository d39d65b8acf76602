#include "closing/fenetres/commandes.h"

#include "company/reservations.h"
#include "core/servicesecran.h"
#include "session/commandes.h"

namespace closing {

namespace {

    // The main window's part in an option started from here: no icon, no menu path.
    class SansMenu : public session::FenetreCommandes
    {
    public:
        QString& CheminCommande() override { return m_chemin; }
        bool LanceeDepuisIcone() const override { return false; }
        void OuvreMenu(const std::optional<QString>&) override { }
        bool DroitGestionIcone(int, bool) override { return true; }

    private:
        QString m_chemin;
    };

} // namespace

DroitsLeves::DroitsLeves()
    : m_avant(company::controleDroits().SansControleDroits)
{
    company::controleDroits().SansControleDroits = true;
}

DroitsLeves::~DroitsLeves()
{
    company::controleDroits().SansControleDroits = m_avant;
}

bool OuvreEtAttend(const QString& nom, const QVariantList& arguments)
{
    DroitsLeves leves;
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

} // namespace closing
