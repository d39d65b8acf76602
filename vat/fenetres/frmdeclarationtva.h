#pragma once
// FrmDeclarationTVA, "Déclaration de TVA": the wizard of one VAT return of the open company, in
// five pages: the tax office and regime, the choice of a new period or of a declaration already
// made, the control edition, a last warning before the yearly library is called, and the end
// page. Its decisions are vat/assistanttva.h's; the window shows them, asks, and slides its pages.
// Opened from the menu "Déclaration de TVA" under option 148, one declaration at a time.

#include "dialogs/fenetres/cadreassistant.h"
#include "dialogs/ordrepages.h"
#include "editions/editionecran.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"
#include "vat/assistanttva.h"
#include "vat/controletva.h"

namespace vat {

class FrmDeclarationTVA : public forms::Form, public editions::RafraichitContextes, public SuiviEditionControle
{
public:
    // Fields of page 0 (2 is none), of page 1 and the output of page 2.
    static constexpr int ChampNom = 0;
    static constexpr int ChampCpVille = 1;
    static constexpr int ChampRegime = 8;
    static constexpr int ChampPeriode = 15;
    static constexpr int ChampReference = 16;
    static constexpr int ChampSortie = 17;
    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonPrecedent = 1;
    static constexpr int BoutonSuivant = 2;
    static constexpr int BoutonTerminer = 3;
    static constexpr int BoutonCreer = 4;
    static constexpr int BoutonSupprimer = 6;
    static constexpr int BoutonInitialiser = 7;
    static constexpr int NombrePages = 5;

    FrmDeclarationTVA();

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
    forms::ControlArray<qorctl::StdLabel> Informations { this, QStringLiteral("Informations") };
    forms::ControlArray<qorctl::StdLabel> Label { this, QStringLiteral("Label") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ListBox ListeTVA { this, QStringLiteral("ListeTVA") };
    qorctl::StdLabel lblPeriode { this, QStringLiteral("lblPeriode") };
    qorctl::StdLabel lblFinPeriode { this, QStringLiteral("lblFinPeriode") };
    qorctl::StdLabel lblConseil { this, QStringLiteral("lblConseil") };
    forms::ListBox lstParam { this, QStringLiteral("lstParam") };
    forms::ControlArray<qorctl::StdCoche> Coche { this, QStringLiteral("Coche") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    const AssistantTVA& etat() const { return m_etat; }
    int PageCourante() const { return m_pages.courante(); }
    // The library the step calls; the program's unless a caller gives another.
    void Bibliotheque(const BibliothequeTVA& b) { m_bibliotheque = b; }
    // The wizard holds option 148 (registered by its opener) and releases it when it unloads.
    void TientOption() { m_optionTenue = true; }

    void Bouton_Click(int Index);

    // The progress of a long treatment run for the window (the control edition's print).
    void AvanceFleche();
    void InitProgress(long valeur) { m_progression = valeur; }
    bool SetProgress(long nombre, const QString& texte = QString()) override;
    bool DoProgress(long nombre = 0, const QString& titre = QString(), const QString& texte = QString()) override;
    void FinProgress() override;
    void ParametrageRefuse() override;
    // The models of the control edition for the chosen output; the screen edition window calls it
    // when it closes, so that a view saved there shows in the list.
    void InitListeParamContext() override;
    // The print engine's requests for the control edition.
    vb::Variant FROMQORIMPR(int& code, QList<vb::Variant>& args) { return m_edition.FROMQORIMPR(code, args); }
    const EditionControle& edition() const { return m_edition; }

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void chargeSociete();
    void chargeListe();
    void ListeTVA_Click();
    void nouvelleDeclaration();
    void affichePeriode();
    void Saisie_Change(int Index);
    void Saisie_Sortie(int Index);
    void changePage();
    void glisse(int page, int precedente);
    bool quittePeriode();
    void editionControle();
    void etapeBibliotheque();
    void supprime();
    void lisPage0();
    bool piege(const QString& suffixe);

    AssistantTVA m_etat;
    // The last page is the end; a move is confirmed once the checks of changePage() pass.
    dialogs::OrdrePages m_pages { NombrePages - 1 };
    BibliothequeTVA m_bibliotheque;
    EditionControle m_edition;
    dialogs::CadreAssistant m_cadre { { *this, PictureTitre, TitreForme, SousTitreForme, PictureLeft,
                                          lblAvancement, imgFlecheAvancement, Page, Bouton },
        NombrePages };
    QList<forms::Control*> m_caches; // shown by their page's state, not by the page
    QString m_sortie; // the output the model list was filled for
    long m_progression = 0;
    int m_fleche = 1;
    bool m_fenetreActive = false;
    bool m_sansTransaction = false;
    bool m_optionTenue = false;
    bool m_enTraitement = false;
    bool m_interruption = false;
    bool m_chargement = false;
};

void enregistreFrmDeclarationTVA();

} // namespace vat
