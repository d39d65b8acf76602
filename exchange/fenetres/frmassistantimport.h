#pragma once
// FrmAssistantImport, "Intégration de régularisations": the regularisation entries the accountant
// sends back, brought into the company in three pages: an introduction, the file (its recognised
// format, an information report, the import through the ECX import window) and the end with the
// result. Option 143, held on this workstation from loading to unloading; opened from the
// exchange menu.

#include "company/droitsleves.h"
#include "dialogs/ordrepages.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <QTemporaryDir>
#include <memory>
#include <optional>

namespace exchange {

class FrmImportECX;

class FrmAssistantImport : public forms::Form
{
public:
    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonPrecedent = 1;
    static constexpr int BoutonSuivant = 2;
    static constexpr int BoutonTerminer = 3;
    static constexpr int BoutonInformations = 4;
    static constexpr int BoutonInterrompre = 5;
    static constexpr int Option = 143;

    FrmAssistantImport();
    ~FrmAssistantImport() override;

    forms::PictureBox PictureTitre { this, QStringLiteral("PictureTitre") };
    qorctl::StdLabel Bandeau { this, QStringLiteral("Bandeau") };
    forms::PictureBox PictureLeft { this, QStringLiteral("PictureLeft") };
    qorctl::StdLabel Text3 { this, QStringLiteral("Text3") };
    forms::ControlArray<forms::PictureBox> Page { this, QStringLiteral("Page") };
    forms::ControlArray<qorctl::StdLabel> Text1 { this, QStringLiteral("Text1") };
    forms::ControlArray<qorctl::StdLabel> Titre { this, QStringLiteral("Titre") };
    forms::ControlArray<qorctl::StdLabel> Texte0 { this, QStringLiteral("Texte0") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdLabel> lbl { this, QStringLiteral("lbl") };
    forms::PictureBox PicProgress { this, QStringLiteral("PicProgress") };
    forms::ProgressBar ProgressBar1 { this, QStringLiteral("ProgressBar1") };
    forms::ControlArray<qorctl::StdLabel> lblVert { this, QStringLiteral("lblVert") };
    forms::ControlArray<qorctl::StdLabel> Texte1 { this, QStringLiteral("Texte1") };
    forms::ControlArray<qorctl::StdLabel> TexteClic { this, QStringLiteral("TexteClic") };
    forms::ControlArray<qorctl::StdLabel> Texte5 { this, QStringLiteral("Texte5") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Holds the option, taken by its opener, until it unloads.
    void TientOption() { m_optionTenue = true; }

    int PageCourante() const { return m_pages.courante(); }
    // The recognised format's label ("" without a file).
    const QString& FormatReconnu() const { return m_format; }
    // The members the exchange runs may ask of the window: the counters of the file page.
    long GetNbPieces_OLD() const { return m_nbPieces; }
    long GetNbLignes_OLD() const { return m_nbLignes; }

    void Bouton_Click(int Index);
    void TexteClic_Click(int Index);
    void AffichePage(int page);
    // The file of the field recognised, shown in lbl(2), and the buttons that need it enabled.
    void Reconnait();
    // The recent files' list under the field, the file dialog at its last entry.
    void ChoisitFichier();

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void terminer();
    void informations();
    void razPage1();
    QString fichier() const;

    std::unique_ptr<QTemporaryDir> m_prive; // the information reports, never beside the file
    FrmImportECX* m_import = nullptr; // during an import only
    QString m_format;
    dialogs::OrdrePages m_pages { 2 }; // the file, its format, the run
    long m_nbPieces = 0, m_nbLignes = 0;
    bool m_annule = false;
    bool m_optionTenue = false;
    bool m_sansTransaction = false;
    // The rights check as the wizard found it, put back when it unloads.
    std::optional<company::DroitsLeves> m_sansControleDroits;
};

// "FrmAssistantImport" for the menu, "ImportECX" and "FrmApercu_Expert" for the windows that call
// them.
void enregistreFenetresImport();

} // namespace exchange
