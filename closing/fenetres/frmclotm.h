#pragma once
// frmClotM, "Assistant de clôture mensuelle": the wizard that closes months of journals and then
// archives a closed month for the tax authority. Page 0 takes the month, lists the journals
// still to close up to it (each with the month it is to be closed up to) and runs the closing
// inside the printing of its report "CLOTM"; page 1 proposes the archive location and the month
// to archive; page 2 shows the archiving's progress. Opened from the menu "Clôture &Mensuelle",
// and modal from the closing reminder on the month due.

#include "closing/archivage.h"
#include "closing/cloturemensuelle.h"
#include "closing/pagesassistant.h"
#include "dialogs/fenetres/cadreassistant.h"
#include "grid/evenements.h"
#include "grid/scroll.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <memory>

namespace grid {
class EcranForms;
}

namespace closing {

class frmClotM : public forms::Form, public grid::EvenementsScroll, public HoteProgression
{
public:
    static constexpr int ChampMois = 0;
    static constexpr int ChampSortie = 1;
    static constexpr int ChampPeriode = 2;
    static constexpr int ChampUnite = 3;
    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonPrecedent = 1;
    static constexpr int BoutonSuivant = 2;
    static constexpr int BoutonTerminer = 3;
    static constexpr int DernierePage = 1;

    frmClotM();
    ~frmClotM() override;

    forms::PictureBox PictureTitre { this, QStringLiteral("PictureTitre") };
    qorctl::StdLabel TitreForme { this, QStringLiteral("TitreForme") };
    qorctl::StdLabel SousTitreForme { this, QStringLiteral("SousTitreForme") };
    forms::PictureBox PictureLeft { this, QStringLiteral("PictureLeft") };
    forms::ControlArray<qorctl::StdLabel> lblAvancement { this, QStringLiteral("lblAvancement") };
    qorctl::StdLabel imgFlecheAvancement { this, QStringLiteral("imgFlecheAvancement") };
    forms::ControlArray<forms::PictureBox> Page { this, QStringLiteral("Page") };
    forms::ControlArray<qorctl::StdLabel> Titre { this, QStringLiteral("Titre") };
    forms::ControlArray<qorctl::StdLabel> TexteHaut { this, QStringLiteral("TexteHaut") };
    forms::ControlArray<qorctl::StdLabel> TexteBas { this, QStringLiteral("TexteBas") };
    forms::ControlArray<qorctl::StdLabel> TexteGras { this, QStringLiteral("TexteGras") };
    forms::ControlArray<qorctl::StdLabel> lblVert { this, QStringLiteral("lblVert") };
    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdLabel> Label { this, QStringLiteral("Label") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdCoche> CocheSimulation { this, QStringLiteral("CocheSimulation") };
    forms::PictureBox Picture1 { this, QStringLiteral("Picture1") };
    forms::VScrollBar VScroll1 { this, QStringLiteral("VScroll1") };
    qorctl::StdSais Saisie1 { this, QStringLiteral("Saisie1") };
    forms::PictureBox PanelEdition { this, QStringLiteral("PanelEdition") };
    qorctl::StdLabel StdLabel2 { this, QStringLiteral("StdLabel2") };
    forms::ListBox lstParam { this, QStringLiteral("lstParam") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // The month given by the caller ("mm/yy"), before the window loads; "" for the default.
    QString moisDemande;

    // The wizard holds the option of the monthly closing (registered by its opener) and releases it
    // when it unloads.
    void TientOption() { m_optionTenue = true; }

    int PageCourante() const { return m_pages.courante(); }
    bool ClotureEffectuee() const { return m_clotureEffectuee; }
    bool GrilleActive() const { return m_grilleActive; }
    grid::Scroll& grille() const { return *m_grille; }
    const PreparationArchivage& archivage() const { return m_archivage; }

    void Bouton_Click(int Index);
    void AffichePage(int page);
    // The journals not closed through the month of the field, in the grid.
    void ChargeJournauxACloturer();
    // The checks and the question before a closing; true to go on.
    bool ConfirmeCloture();
    // The closing run and its report, on that output.
    void LanceCloture(const QString& sortie);
    // The archive of the month of the period field.
    bool TraiterArchivage();

    // The archive's progress on page 2.
    bool SetProgress(long nombre, const QString& texte) override;
    bool DoProgress(const QString& titre = QString(), const QString& texte = QString()) override;
    void FinProgress() override;

    bool DescriptionColonne(const QString& nomScroll, grid::Colonne& colonne, const QString& identifiant) override;
    void CelluleGotFocus(const QString& nomScroll) override;
    int CelluleLostFocus(const QString& nomScroll) override;
    void LigneGotFocus(const QString& nomScroll) override;
    bool LigneLostFocus(const QString& nomScroll) override;
    void retourentete2(const QString& nomScroll) override;
    QString GetLibelle(const vb::Variant&, const vb::Variant&) override { return QString(); }

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void Saisie_Sortie(int Index);
    void Saisie_Recherche(int Index);
    void lstParam_KeyDown(int& KeyCode, int Shift);
    bool quitteVersQuitter() const;
    bool piege(const QString& suffixe);
    // The lines of the grid, as the run reads them.
    QList<LigneJournal> lignes() const;
    void activeGrille();
    void glissePage(int page, int precedente);
    void InitArchivage();
    // Places a control of a zone (title band, steps, a page, the report's settings) by its
    // position within it.
    void place(forms::Control& c, int zone, double x, double y, double largeur, double hauteur);

    std::unique_ptr<grid::EcranForms> m_ecran;
    std::unique_ptr<grid::Scroll> m_grille;
    QList<LigneJournal> m_journaux; // the lines of the last loading
    PreparationArchivage m_archivage;
    QList<forms::Control*> m_toujoursCaches; // "Exclure simulation:" and its box
    forms::Control* m_dernierControle = nullptr;
    QString m_moisCharge; // the month of the last loading
    QString m_moisPrecedent; // the last month accepted, put back after a refusal
    QString m_valeurCellule;
    closing::PagesAssistant m_pages { DernierePage };
    dialogs::CadreAssistant m_cadre { { *this, PictureTitre, TitreForme, SousTitreForme, PictureLeft,
                                          lblAvancement, imgFlecheAvancement, Page, Bouton },
        3 };
    bool m_clotureEffectuee = false;
    bool m_grilleActive = false;
    bool m_copie = false;
    bool m_optionTenue = false;
    bool m_animationActive = false; // from the loading to the unloading: the pages slide
    bool m_enTraitement = false; // between SetProgress and FinProgress
    bool m_interruption = false; // Escape or "Annuler" seen since the last step
};

void enregistreFrmClotM();

} // namespace closing
