#pragma once
// "Utilitaire de réorganisation de bases de données" (frmUtiReorg): the wizard of the
// reorganisation (maintenance/reorganisation.h) of the open company, or of every company of the
// data folder, and its report. Page 0 introduces it, page 2 holds the options, page 3 the report
// while the run goes and after it; page 1 (the record copy) is never shown. "Lancer" asks for
// confirmation and runs.

#include "dialogs/ordrepages.h"
#include "maintenance/reorganisation.h"

#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace maintenance {

class frmUtiReorg : public forms::Form, private EcranReorganisation
{
public:
    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonPrecedent = 1;
    static constexpr int BoutonDetails = 2;
    static constexpr int BoutonLancer = 3;
    static constexpr int BoutonApercu = 4;
    // The option check boxes of page 2.
    enum { CochePrimaires = 0, CocheReparation, CocheCompactage, CocheSecurise, CocheEtendu, CocheExhaustif };

    frmUtiReorg();

    // The title picture under the title: a double click switches the colour style.
    forms::Image Image1 { this, QStringLiteral("Image1") };
    qorctl::StdLabel LabelLiasse { this, QStringLiteral("LabelLiasse") };
    forms::PictureBox Picture3 { this, QStringLiteral("Picture3") };
    qorctl::StdLabel Label2 { this, QStringLiteral("Label2") };
    forms::ProgressBar FullProgress { this, QStringLiteral("FullProgress") };
    // Page 0.
    qorctl::StdLabel Text1 { this, QStringLiteral("Text1") };
    qorctl::StdCoche chAvancee { this, QStringLiteral("chAvancee") };
    forms::Image imgDecors { this, QStringLiteral("imgDecors") }; // shown in colour style 1
    // Page 1.
    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    qorctl::StdCoche chCopie { this, QStringLiteral("chCopie") };
    qorctl::StdCoche chLigneALigne { this, QStringLiteral("chLigneALigne") };
    qorctl::StdLabel lblLigneALigne { this, QStringLiteral("lblLigneALigne") };
    // Page 2.
    forms::ControlArray<qorctl::StdCoche> Coche { this, QStringLiteral("Coche") };
    forms::ControlArray<qorctl::StdLabel> Texte1 { this, QStringLiteral("Texte1") };
    // Page 3.
    forms::TextBox SaisieAnalyse { this, QStringLiteral("SaisieAnalyse") };
    qorctl::StdLabel TypeAvancement { this, QStringLiteral("TypeAvancement") };
    qorctl::StdLabel Avancement { this, QStringLiteral("Avancement") };
    forms::ProgressBar Progress { this, QStringLiteral("Progress") };
    qorctl::StdBout VisuRapport { this, QStringLiteral("VisuRapport") };
    qorctl::StdBout BoutonNew { this, QStringLiteral("BoutonNew") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Exhaustive processing, set by "Lancer" from "Traitement exhaustif" or by the company upgrade.
    bool L_bFlagVersionAvancee = false;

    // Opens the window for the open company; false when it was not shown (option refused, "Non").
    bool Reorganisation(bool ForceTest = false, bool FlagIcone = false, bool FlagVerifRelation = true);
    // Opens it in all-company mode, without question nor option lock.
    void ReorganisationComplete();
    bool Traite() const;
    int PageCourante() const { return m_pages.courante(); }
    bool ToutesSocietes() const { return m_tous; }
    // The colour style: 0 plain (button face), 1 blue page 0 and white pages under a gradient.
    int StyleCouleurs() const { return m_style; }
    void AppliqueStyle(int style);

    void AffichePage(int page);
    void Bouton_Click(int Index);
    void BoutonNew_Click();
    void VisuRapport_Click();
    // The options of the check boxes.
    OptionsReorganisation Options() const;
    // The description of "Mode sécurisé" with the disk space the copies need.
    QString TexteSecurise() const;

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void Lancer();
    bool LanceUne(); // false when the run could not go on in this context
    void ReorganiseTousDossiers();
    QList<forms::Control*> page(int p);
    void fondDePage(); // the current page's colours under the style
    void AfficheAvancement(const QString& type, const QString& avancement) override;
    void Progression(int maximum, int valeur) override;
    void AfficheStatut(const QString& texte) override;
    void Fin(bool interrompu, bool placeInsuffisante) override;

    dialogs::OrdrePages m_pages { 3 }; // page 1 (the record copy) skipped both ways
    bool m_tous = false;
    bool m_forceTest = false;
    bool m_verifRelation = false;
    bool m_sansTransaction = false;
    bool m_decale = false; // page 3 moved below the loop's progress
    int m_style = 0;
};

// The program's services of the run; a test installs its own (nullptr: the defaults).
void installeServicesReorganisation(ServicesReorganisation* services);

// Registers "FrmUtiReorg" and "FrmUtiReorgTous" with the shell's openers, and the forced run of
// the company upgrade.
void enregistreFenetresReorganisation();

} // namespace maintenance
