/*
 * Registers the makers of list owners and of record sheets with the lists module. Owners are keyed
 * by class name, sheets by list code. Two adapters give record classes and display controllers the
 * same FicheDeListe interface, so the caller loads, shows and reads back a sheet without knowing
 * which kind is behind it. enregistreProprietairesFiches has to run before a list or sheet is
 * looked up.
 */
#include "accounts/proprietaires.h"

#include "accounts/affichage.h"
#include "accounts/budgets.h"
#include "accounts/collectif.h"
#include "accounts/groupe.h"
#include "accounts/pieces.h"
#include "accounts/rgl.h"
#include "lists/proprietaires.h"

#include <memory>

namespace accounts {

namespace {

    // The sheet of a record class.
    template <class Classe> class FicheClasse : public lists::FicheDeListe
    {
    public:
        QString FenetreFiche() const override { return m_objet.nomFenetreFiche(); }
        // Loads the same object that MontreFiche shows and CodeMontre reads, so it comes before
        // them.
        bool ChargeFiche(const QString& code, int mode) override { return m_objet.Init(code, mode); }
        void MontreFiche(const QString& parent) override { m_objet.Affiche(parent); }
        QString CodeMontre() const override { return m_objet.vCode(); }

    private:
        // Held by value, so a class registered this way must be constructible without arguments.
        Classe m_objet;
    };

    // The sheet of a display controller.
    class FicheControleur : public lists::FicheDeListe
    {
    public:
        // Takes ownership of the controller, which must not be null: the methods use it without a
        // test.
        explicit FicheControleur(std::unique_ptr<ClsAffFiche> controleur)
            : m_controleur(std::move(controleur))
        {
        }
        QString FenetreFiche() const override { return m_controleur->nomFenetreFiche(); }
        bool ChargeFiche(const QString& code, int mode) override { return m_controleur->InitAff(code, mode); }
        void MontreFiche(const QString& parent) override { m_controleur->Affiche(parent); }
        QString CodeMontre() const override { return m_controleur->CodeDonnees(); }

    private:
        // Held through the base class because CreeControleurFiche picks the controller from the
        // list code at run time.
        std::unique_ptr<ClsAffFiche> m_controleur;
    };

    // The class is fixed at compile time, so the maker captures nothing and each call gives a
    // sheet with its own record.
    template <class Classe> void enregistreFicheClasse(const QString& codeListe)
    {
        lists::EnregistreFiche(codeListe, [] { return std::make_unique<FicheClasse<Classe>>(); });
    }

    void enregistreFicheControleur(const QString& codeListe)
    {
        // The code is captured by copy because the maker may run after this function has returned,
        // when a reference would dangle.
        lists::EnregistreFiche(codeListe, [codeListe] { return std::make_unique<FicheControleur>(CreeControleurFiche(codeListe)); });
    }

} // namespace

void enregistreProprietairesFiches()
{
    lists::EnregistreProprietaire(QStringLiteral("ClsBudget"), [] { return std::make_shared<ClsBudget>(); });
    lists::EnregistreProprietaire(QStringLiteral("ClsAffJournal"), [] { return std::make_shared<ClsAffJournal>(); });
    lists::EnregistreProprietaire(QStringLiteral("ClsAffPosteAna"), [] { return std::make_shared<ClsAffPosteAna>(); });
    lists::EnregistreProprietaire(QStringLiteral("ClsAffCompte"), [] { return std::make_shared<ClsAffCompte>(); });
    lists::EnregistreProprietaire(QStringLiteral("ClsPiece"), [] { return std::make_shared<ClsPiece>(); });

    // The code is both the registration key and the argument of CreeControleurFiche, so a code
    // added here must be one that function knows.
    enregistreFicheControleur(QStringLiteral("LPC"));
    enregistreFicheControleur(QStringLiteral("LJOURN"));
    enregistreFicheControleur(QStringLiteral("LPOSTANA"));
    enregistreFicheClasse<ClsRgl>(QStringLiteral("LMODREG"));
    enregistreFicheClasse<ClsGroupe>(QStringLiteral("LLIBAUTO"));
    enregistreFicheClasse<ClsCol>(QStringLiteral("LCOL"));
    // ClsPiece is registered twice, as a list owner and as a sheet; the two makers build separate
    // objects.
    enregistreFicheClasse<ClsPiece>(QStringLiteral("LPIECES"));
}

} // namespace accounts
