// The converter button of a window: its offer on the button, the rate given to the amount inputs.

#include "core/fenetres/convertisseur.h"

#include "core/etat.h"
#include "core/processus.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <gtest/gtest.h>

namespace {

class FenetreMontants : public forms::Form
{
public:
    FenetreMontants()
        : Form(QStringLiteral("FenetreMontants"))
    {
    }
    qorctl::StdSais Montant { this, "Montant" };
    qorctl::StdSais Libelle { this, "Libelle" };
    qorctl::StdLabel Texte { this, "Texte" };
    qorctl::StdSais Devise { this, "Devise" };
    forms::ControlArray<qorctl::StdBout> Bouton { this, "Bouton" };

protected:
    void Construit() override
    {
        Montant.Tag(QStringLiteral("MS"));
        Bouton.cree(13);
    }
};

TEST(Convertisseur, DeuxEtatsSurLaFenetre)
{
    forms::Pilote pilote;
    core::Processus processus { core::Processus::Plateforme::Neuve };
    core::dossier().MonnaieDossier = QStringLiteral("F");
    FenetreMontants& f = forms::Instance<FenetreMontants>();
    forms::Load(f);
    core::MenuConvertisseurFenetre(f, 0);
    EXPECT_EQ(f.Bouton(13).Tag(), QStringLiteral("Convertir en Euro"));
    EXPECT_EQ(f.Bouton(13).Caption(), QStringLiteral("Convertisseur&z;F8"));
    double tauxGrille = -1;
    const int etat = core::PanneauConvertisseurFenetre(f, 0, QString(), [&](double taux, bool) { tauxGrille = taux; });
    EXPECT_EQ(etat, 1);
    EXPECT_DOUBLE_EQ(f.Montant.Taux(), 6.55957);
    EXPECT_TRUE(f.Montant.TauxInverse());
    EXPECT_DOUBLE_EQ(f.Libelle.Taux(), 0) << "only the inputs tagged MS are converted";
    EXPECT_DOUBLE_EQ(tauxGrille, 6.55957);
    EXPECT_EQ(f.Bouton(13).Tag(), QStringLiteral("Convertir en Franc"));
    EXPECT_EQ(core::PanneauConvertisseurFenetre(f, etat), 0);
    EXPECT_DOUBLE_EQ(f.Montant.Taux(), 0);

    core::InitSaisieDevise(f.Devise, &f.Texte);
    EXPECT_EQ(f.Devise.Format(), QStringLiteral("&Franc;&Euro;#F"));
    EXPECT_EQ(f.Texte.Caption(), QStringLiteral("Monnaie:"));
}

} // namespace
