#pragma once
// FrmAssistantReport, "Assistant de clôture annuelle": the year-end closing in seven pages. Page 0
// welcomes, page 1 shows the three checks (monthly closing, result, backup) with their marks and
// details, page 2 opens the legal editions on year N, page 3 archives year N (key "E" + "yyyymm"),
// page 4 takes the new year, the OD journal and the reference of the opening voucher, page 5 runs
// the pre-closing checks and, on "&Terminer", the carry-forward; page 6 tells the end. The checks
// and the run go through a hidden carry-forward window (FrmClotExe), so that they share its new
// year. Option 82, held from loading to unloading; opened from the closing menu.

#include "closing/archivage.h"
#include "closing/fenetres/frmclotexe.h"
#include "closing/verifications.h"
#include "company/droitsleves.h"
#include "dialogs/fenetres/cadreassistant.h"
#include "dialogs/ordrepages.h"
#include "lists/liste.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <QList>
#include <optional>

namespace closing {

class FrmAssistantReport : public forms::Form, public lists::ProprietaireListe, public HoteProgression, public ActionsAssistant
{
public:
    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonPrecedent = 1;
    static constexpr int BoutonSuivant = 2;
    static constexpr int BoutonTerminer = 3;
    static constexpr int ChampDebut = 0;
    static constexpr int ChampFin = 1;
    static constexpr int ChampPeriode = 2;
    static constexpr int ChampUnite = 3;
    static constexpr int ChampJournal = 5;
    static constexpr int ChampReference = 6;
    static constexpr int PageVerifications = 1;
    static constexpr int PageEditions = 2;
    static constexpr int PageArchivage = 3;
    static constexpr int PageExercice = 4;
    static constexpr int PageReport = 5;
    static constexpr int PageFin = 6;
    static constexpr int NombrePages = 7;

    FrmAssistantReport();
    ~FrmAssistantReport() override;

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
    // Page 1: the checks' labels, marks and details buttons.
    forms::ControlArray<qorctl::StdLabel> lblControle { this, QStringLiteral("lblControle") };
    forms::ControlArray<qorctl::StdLabel> lblCoche { this, QStringLiteral("lblCoche") };
    forms::ControlArray<qorctl::StdBout> btDetail { this, QStringLiteral("btDetail") };
    // Page 2: the legal editions.
    forms::ControlArray<qorctl::StdBout> btEdit { this, QStringLiteral("btEdit") };
    // Pages 3 and 4: the fields and their labels.
    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdLabel> info { this, QStringLiteral("info") };
    qorctl::StdLabel LibCheminArchive { this, QStringLiteral("LibCheminArchive") };
    forms::ControlArray<qorctl::StdCoche> Coche { this, QStringLiteral("Coche") };
    qorctl::StdCoche Coche1 { this, QStringLiteral("Coche1") };
    // The progress of the archiving, and the hint of the field with the focus.
    qorctl::StdLabel lblProgression { this, QStringLiteral("lblProgression") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Holds the option 82, registered by its opener, until it unloads.
    void TientOption() { m_optionTenue = true; }

    int PageCourante() const { return m_pages.courante(); }
    const PreparationArchivage& archivage() const { return m_archivage; }
    FrmClotExe* fenetreReport() const { return m_clotExe; }

    void Bouton_Click(int Index);
    void btEdit_Click(int Index);
    void btDetail_Click(int Index);
    void AffichePage(int page);
    // The checks loop of page 5 on the hidden carry-forward window.
    void PassageVerification();
    // The marks of page 1.
    void MajControles() override;
    // The run parameters from page 4.
    void CaptureParametres();
    // The archive of year N; true when it was made.
    bool TraiterArchivage();
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton) override;

    // The progress of the archiving and of the checks, on the window itself.
    bool SetProgress(long nombre, const QString& texte) override;
    bool DoProgress(const QString& titre = QString(), const QString& texte = QString()) override;
    void FinProgress() override;

    // What the checks page does on the answers.
    void CalculeResultat() override;
    void Sauvegarde() override;

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    class Suivi;
    void Saisie_GotFocus(int Index);
    void Saisie_Sortie(int Index);
    void Saisie_Recherche(int Index);
    // The backup with the buttons off; false when the right is missing (told).
    bool sauvegarde();
    void PrepareArchivage();
    void afficheCheminArchive();
    // Whether the page being left lets "&Suivant" go on.
    bool quittePage(int page);
    void lanceReport();
    bool piege(const QString& contexte);
    void place(forms::Control& c, int page, double x, double y, double largeur, double hauteur);
    template <class F> void ouvreEdition(int typeEdition, int champFin);

    FrmClotExe* m_clotExe = nullptr;
    PreparationArchivage m_archivage;
    dialogs::CadreAssistant m_cadre { { *this, PictureTitre, TitreForme, SousTitreForme, PictureLeft,
                                          lblAvancement, imgFlecheAvancement, Page, Bouton },
        NombrePages };
    QList<forms::Control*> m_toujoursCaches;
    dialogs::OrdrePages m_pages { NombrePages - 1 }; // the last one is the end
    bool m_optionTenue = false;
    // The rights check as the window found it, put back when it unloads.
    std::optional<company::DroitsLeves> m_droits;
    bool m_transaction = false;
    bool m_arretDemande = false;
    bool m_enCours = false;
    bool m_passes[3] = { false, false, false };
    // The run parameters captured from page 4.
    QString m_journal;
    bool m_simulation = false;
    vb::Variant m_debut, m_fin;
};

void enregistreFrmAssistantReport();

} // namespace closing
