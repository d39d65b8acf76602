#pragma once
// FrmAssistantExport, "Assistant Expert Comptable : Export ": the wizard with which a user exports
// the company's entries for the accountant. Pages 0 (welcome), 1 (format), 3 (period and
// journals), 4 (destination, e-mail) and 5 (end); there is no page 2 on the way. The run writes
// the entries through exchange::ExporteVers (a private temporary folder, the destination written
// only when every step succeeded), reports its progress on page 4's gauge, and may send the
// result by e-mail (exchange/envoi.h). "Ap&erçu" runs the same export into a temporary file and
// opens the preview window "FrmApercu_Expert" by name on it; the arrow of page 4 checks the file
// against the ECX schema. Option 141 is held while the wizard is open.

#include "company/droitsleves.h"
#include "dialogs/ordrepages.h"
#include "exchange/lanceexport.h"
#include "exchange/progression.h"
#include "lists/liste.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <QElapsedTimer>
#include <memory>
#include <optional>

class QTemporaryDir;

namespace exchange {

class FrmAssistantExport : public forms::Form, public lists::ProprietaireListe, public ProgressionEchange
{
public:
    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonPrecedent = 1;
    static constexpr int BoutonSuivant = 2;
    static constexpr int BoutonTerminer = 3;
    static constexpr int BoutonApercu = 4;
    static constexpr int BoutonAide = 5;
    static constexpr int NombrePages = 6;

    FrmAssistantExport();
    ~FrmAssistantExport() override;

    qorctl::StdLabel LabelLiasse { this, QStringLiteral("LabelLiasse") };
    qorctl::StdLabel Text3 { this, QStringLiteral("Text3") };
    forms::ControlArray<forms::PictureBox> Page { this, QStringLiteral("Page") };
    forms::ControlArray<qorctl::StdLabel> Titre { this, QStringLiteral("Titre") };
    forms::ControlArray<qorctl::StdLabel> Text1 { this, QStringLiteral("Text1") };
    forms::ControlArray<qorctl::StdLabel> lblVert { this, QStringLiteral("lblVert") };
    forms::ControlArray<forms::Image> imgFleche { this, QStringLiteral("imgFleche") };
    forms::ListBox ListType { this, QStringLiteral("ListType") };
    forms::ControlArray<qorctl::StdLabel> Texte1 { this, QStringLiteral("Texte1") };
    forms::ControlArray<qorctl::StdSais> SaisieDate { this, QStringLiteral("SaisieDate") };
    forms::ControlArray<qorctl::StdSais> Saisie4 { this, QStringLiteral("Saisie4") };
    forms::ControlArray<qorctl::StdLabel> Texte2 { this, QStringLiteral("Texte2") };
    forms::ControlArray<qorctl::StdSais> Saisie1 { this, QStringLiteral("Saisie1") };
    forms::ControlArray<qorctl::StdCoche> Coche { this, QStringLiteral("Coche") };
    forms::ControlArray<qorctl::StdLabel> Texte3 { this, QStringLiteral("Texte3") };
    forms::ControlArray<qorctl::StdSais> Saisie2 { this, QStringLiteral("Saisie2") };
    qorctl::StdBout BtCarnetAdresse { this, QStringLiteral("BtCarnetAdresse") };
    qorctl::StdCoche CocheZIP { this, QStringLiteral("CocheZIP") };
    forms::ProgressBar prgBar { this, QStringLiteral("prgBar") };
    forms::ControlArray<qorctl::StdLabel> Texte0 { this, QStringLiteral("Texte0") };
    qorctl::StdBout btNouveau { this, QStringLiteral("btNouveau") };
    qorctl::StdLabel lblNouveau { this, QStringLiteral("lblNouveau") };
    qorctl::StdBout btOuvrir { this, QStringLiteral("btOuvrir") };
    qorctl::StdLabel lblOuvrir { this, QStringLiteral("lblOuvrir") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    int PageCourante() const { return m_pages.courante(); }
    // The formats listed, in the list's order.
    const QList<FormatExport>& Formats() const { return m_formats; }
    // The last output: the destination, or the temporary file of a preview.
    const QString& DerniereSortie() const { return m_derniereSortie; }
    // The filter of the criteria of page 3.
    QString FiltreExport();

    void Bouton_Click(int Index);
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton) override;

    // The progress of a run, on page 4.
    void vComptesMax(long) override { }
    void vEcrituresMax(long maximum) override;
    void vTxtEnrComptes(const QString&) override { }
    void vTxtEnrEcritures(const QString&) override { }
    void vTxtTempsComptes(const QString&) override { }
    void vTxtTempsEcritures(const QString& texte) override;
    void vTxtEch(const QString&) override { }
    QString vTxtEch() const override { return {}; }
    void vTxtReg(const QString&) override { }
    QString vTxtReg() const override { return {}; }
    void vFinExport(bool) override { }
    bool IncrementeComptes(long) override { return true; }
    bool IncrementeEcritures(long n) override;
    bool vIsLoad() const override { return true; }
    bool vIsInterrompu() const override { return m_interrompu; }

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void ListePluginsExport();
    void AffichePage();
    void ResetProgression();
    const FormatExport* FormatChoisi() const;
    void Terminer();
    // One run; false when it failed (after its message).
    bool LanceExport(bool apercu, bool testSchema = false);
    void Apercu();
    void TesteSchema();
    void Ouvrir();
    void ChercheDestination();
    void Saisie_Recherche(int Index);
    void Saisie2_KeyDown(int& KeyCode, int Shift);
    void Carnet();
    void Coche_Click();
    void Invalide() { m_valide = false; }

    QList<FormatExport> m_formats;
    dialogs::OrdrePages m_pages { NombrePages - 1 }; // the last one is the run's end
    bool m_valide = false;
    QString m_derniereSortie;
    long m_ecritures = 0;
    bool m_interrompu = false;
    bool m_charge = false;
    bool m_optionPrise = false;
    bool m_sansTransaction = false;
    // The rights check as the window found it, put back when it unloads.
    std::optional<company::DroitsLeves> m_sansControleDroits;
    QString m_raison;
    std::unique_ptr<QTemporaryDir> m_apercu;
    QElapsedTimer m_evenements;
};

void enregistreFrmAssistantExport();

} // namespace exchange
