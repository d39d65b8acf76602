#pragma once
// What the tests of the print windows share: the engine's fixture with the windows' services, a
// model of one block per page line, a script printing the pages asked for (with a hook after each
// page, where a test acts as the user does while pages are produced), and the window driver.

#include "core/fenetres/chainefenetre.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "print/fenetres/peripheriques.h"
#include "print/modele.h"
#include "print/page.h"
#include "print/pagesedition.h"
#include "print/rendu.h"
#include "print/script.h"
#include "tests/print/impression_support.h"

namespace print::test {

// Each copy prints `pages` pages of `lignes` lines through the engine's blocks; kind I prints
// its lines as text instead.
class ServicesFenetresScript : public ServicesImpressionFenetres
{
public:
    int EvalueScript(const QString&) override
    {
        Etat& e = etat();
        for (int n = 1; n <= pages && !e.InterruptionImpression; ++n) {
            const QString& sortie = e.Travail.ModeSortie;
            if (sortie == QLatin1String("E") || sortie == QLatin1String("V") || sortie == QLatin1String("X")) {
                EtatPage& p = e.PageCourante;
                NouvellePage();
                script::AffecteVariable(QStringLiteral("Page"), vb::Variant(n));
                ImprBlocDirect(0, p.colonneX, p.positionY);
                for (int l = 1; l <= lignes; ++l) {
                    script::AffecteVariable(
                        QStringLiteral("Ligne"), vb::Variant(QStringLiteral("%1.%2").arg(n).arg(l)));
                    ImprBlocDirect(1, p.colonneX, p.positionY);
                }
                FinPage();
            } else {
                ImprimeLigne(QStringLiteral("page %1").arg(n));
                FinPageCourante();
            }
            ++produites;
            if (apresPage) apresPage(n);
        }
        return 0;
    }
    // The export file the Save-as dialog gives; empty: cancelled.
    bool DemandeFichierExport(QString& fichier, const QString&, const QString&) override
    {
        fichier = fichierExport;
        return !fichier.isEmpty();
    }
    int pages = 1;
    int lignes = 20;
    QString fichierExport;
    int produites = 0;
    std::function<void(int page)> apresPage;
};

// A title block and a framed line block.
inline ModeleEdition modeleLignes()
{
    ModeleEdition m;
    ControleModele titre = zoneModele(ControleLibelle, 20, 10, 680, 40);
    titre.libelle = "Grand livre - page [Page]";
    titre.taille = 14;
    titre.gras = 1;
    ControleModele cadre = zoneModele(ControleRectangle, 20, 60, 680, 90);
    ControleModele texte = zoneModele(ControleLibelle, 30, 66, 660, 84);
    texte.libelle = "Ecriture [Ligne] ........................ 1 234,56";
    m.controles = { titre, cadre, texte };
    BlocModele haut;
    haut.nom = "HautPage";
    haut.hauteur = 60;
    haut.controles = { 0 };
    haut.bords = " ";
    BlocModele ligne;
    ligne.nom = "Detail";
    ligne.haut = 60;
    ligne.hauteur = 30;
    ligne.controles = { 1, 2 };
    ligne.bords = "  ";
    m.blocs = { haut, ligne };
    return m;
}

class FenetresImpressionTest : public ImpressionTest
{
protected:
    void SetUp() override
    {
        ImpressionTest::SetUp();
        moteur.Services = &fenetres;
        core::reinitialiseChaine();
        script::InitScript();
        ChargeModeleEdition(modeleLignes());
        moteur.PageCourante.hauteurPage = 1000;
        moteur.PageCourante.largeurPage = 700;
        pilote = std::make_unique<forms::Pilote>();
    }
    void TearDown() override
    {
        EXPECT_TRUE(pilote->erreurs().isEmpty()) << pilote->descriptionsErreurs().join(u'\n').toStdString();
        pilote.reset();
        forms::DoEvents();
        core::reinitialiseChaine();
        ImpressionTest::TearDown();
    }
    QString images() const { return qEnvironmentVariable("VZ_IMAGES"); }

    ServicesFenetresScript fenetres;
    std::unique_ptr<forms::Pilote> pilote;
};

} // namespace print::test
