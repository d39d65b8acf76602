#pragma once
// The payment letters' windows: FrmLettre, the criteria window of the cheque letters
// (TypeEdition 0, "LETCHEQU") and bill-of-exchange letters (1, "LETTRAIT"), and FrmLettre2,
// "Ecritures à éditer", where the user chooses the entries the letters pay. The logic is
// statements/lettres.h: FrmLettre searches (GetEcriture), FrmLettre2 validates and hands the
// printing back to FrmLettre, whose run prints the letters and, after a job that was not stopped,
// books the payments in one transaction (Lettrage).

#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/qorctl/controles.h"
#include "statements/fenetres/frmcriteres.h"
#include "statements/lettres.h"

namespace statements {

class FrmLettre;

class FrmLettre2 : public forms::Form
{
public:
    FrmLettre2();

    forms::ListBox ListeEcr { this, QStringLiteral("ListeEcr") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    forms::Label Entetes { this, QStringLiteral("Entetes") };

    void FormeParent(FrmLettre* parent) { m_parent = parent; }
    // The selection toggle (F9).
    void Selection();
    // 0 hides the window, 1 validates, 2 the toggle.
    void Bouton_Click(int Index);
    // The picture of the toggle: "SELECT" or "DESELECT".
    const QString& ImageSelection() const { return m_image; }
    void ImageSelection(const QString& image, const QString& legende);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    void valide();
    FrmLettre* m_parent = nullptr;
    QString m_image = QStringLiteral("SELECT");
    int m_selectionnees = 0;
};

class FrmLettre : public FenetreCriteresEdition
{
public:
    FrmLettre();
    ~FrmLettre() override;

    qorctl::StdCoche CocheEcr { this, QStringLiteral("CocheEcr") };
    qorctl::StdCoche CocheLet { this, QStringLiteral("CocheLet") };
    qorctl::StdLabel Cadre4 { this, QStringLiteral("Cadre4") }; // "Informations chèque"
    qorctl::StdBout BtPref { this, QStringLiteral("BtPref") };

    QString CodeEdition() const override { return CodeLettres(TypeEdition); }
    QString TitreEdition() const override { return TitreLettres(TypeEdition); }
    // The entries of the selected lines (their numbers), in the order of the letters.
    QString CreeRequete() override;

    // Searches the entries and shows FrmLettre2.
    void GetEcriture();
    // The rows behind FrmLettre2's lines, their selection as the list has it now.
    QList<LigneLettre> TableEcritures() const;
    double GetTotal(const QString& compte) const { return statements::GetTotal(TableEcritures(), compte); }
    long GetNumCheque(const QString& compte) const;
    // The treasury entries, the lettering and FlGenere of the entries printed; false when refused.
    bool Lettrage();
    FrmLettre2& choix() { return *m_choix; }
    // The entries printed by the last run, and whether it booked them.
    bool dernierLettrage() const { return m_lettrageFait; }

    vb::Variant FROMQORIMPR(int& code, QList<vb::Variant>& args) override;
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton) override;

protected:
    void Construit() override;
    void Form_Load() override;
    void ValideFenetre() override;
    bool ControleGroupes() override;
    void SaisieQuittee(int Index) override;
    void DebutEdition() override;
    void FinEdition(bool imprime, const QString& sortie) override;
    vb::Variant Verbe(const QString& verbe, QList<vb::Variant>& args) override { return m_run.Verbe(verbe, args); }
    void DechargeFenetre() override;
    forms::Control* AvantListeParametrages() override { return &Saisie(4); }

private:
    void DispositionTraite();
    void generationChange();
    QString reserveJournal(); // "" when reserved (or nothing to reserve), else why not
    // The cheque number the field holds, as digits: its value, not what it shows ("1 000").
    QString numeroCheque() const;
    void libereJournal();

    FrmLettre2* m_choix = nullptr;
    QList<LigneLettre> m_lignes;
    ImpressionLettres m_run;
    QString m_journalReserve;
    bool m_edtlet = false;
    bool m_jalod = false;
    bool m_lettrageFait = false;
};

// Registers "FrmLettre" with the shell's openers (argument: TypeEdition).
void enregistreFenetresLettres();

} // namespace statements
