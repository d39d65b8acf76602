#pragma once
// FrmEditTva, "Edition de la TVA": the criteria window of the VAT editions by rate and month
// (vat/editiontva.h), on the frame every criteria window of the editions shares. The user picks
// the months, the type ("T" débit, "E" encashment, "G" overall: the model list follows), a model
// and an output, may add filters, save and restore criteria; the model then asks the window for
// its queries and the rows of the working table.

#include "statements/fenetres/frmcriteres.h"
#include "vat/editiontva.h"

namespace vat {

class FrmEditTva : public statements::FenetreCriteresEdition
{
public:
    static constexpr int ChampDu = 0;
    static constexpr int ChampAu = 1;
    static constexpr int ChampPeriode = 2;
    static constexpr int ChampType = 4;
    static constexpr int ChampSortie = 8;

    FrmEditTva();

    QString CodeEdition() const override { return m_edition.type.code; }
    QString TitreEdition() const override { return m_edition.type.titre; }
    // The débit query of the criteria as they are now (its journal condition kept for code 8);
    // the working table emptied.
    QString CreeRequete() override;
    vb::Variant FROMQORIMPR(int& code, QList<vb::Variant>& args) override;

    // The edition's state: criteria, working table, current row.
    EditionTva& edition() { return m_edition; }
    // The criteria of the fields into the edition.
    void LitCriteres();

protected:
    void Construit() override;
    void Form_Load() override;
    bool ControleGroupes() override;
    bool RequeteVide(const QString& sql) override;
    vb::Variant Verbe(const QString& verbe, QList<vb::Variant>& args) override;
    vb::Variant ValeurRubrique(QList<vb::Variant>& args) override;
    void SaisieQuittee(int Index) override;
    // The checks, the action "Edition" in the user's journal, then the run.
    void ValideFenetre() override;
    forms::Control* AvantListeParametrages() override { return &Saisie(ChampSortie); }
    forms::Control* ApresListeParametrages() override { return &Saisie(ChampDu); }
    void DechargeFenetre() override;

private:
    // Field 4 changed: the type, its code, and the model list of that code.
    void ChangeType();

    EditionTva m_edition;
};

// Registers "FrmEditTva" with the shell's openers.
void enregistreFenetreEditionTva();

} // namespace vat
