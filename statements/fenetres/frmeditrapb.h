#pragma once
// frmEditRapb ("Edition Rapprochement Bancaire"): the criteria window of the bank reconciliation
// statement "RAPPROCHE" of one treasury journal at a date (lettering/etatrapprochement.h), on the
// frame every criteria window of the editions shares. The window checks the journal, reads the
// layout setting RAPBJ at load, and answers the print engine's copy start (the blocks) and
// values.

#include "lettering/etatrapprochement.h"
#include "statements/fenetres/frmcriteres.h"

#include <optional>

namespace statements {

using lettering::CriteresEtat;
using lettering::DispositionEtat;
using lettering::EditionRapprochement;
using lettering::EtatRapprochement;
using lettering::SortieEtat;
using lettering::TitreRapprochement;

class frmEditRapb : public FenetreCriteresEdition
{
public:
    frmEditRapb();

    QString CodeEdition() const override { return EditionRapprochement; }
    QString TitreEdition() const override { return TitreRapprochement; }
    QString CreeRequete() override;
    vb::Variant FROMQORIMPR(int& code, QList<vb::Variant>& args) override;
    // Closes the statement's two recordsets.
    void Edt_Erase();
    void Edt_Script() { }

    // The journal check: its bank account and mode kept; false (told under "Journal comptable")
    // when no journal has the code.
    bool ControleJournal(const QString& code);
    CriteresEtat Criteres() const;
    DispositionEtat disposition() const { return m_disposition; }
    const EtatRapprochement* etat() const { return m_etat ? &*m_etat : nullptr; }
    // The output of the blocks, the engine unless a test gives its own.
    void sortie(SortieEtat* s) { m_sortie = s ? s : &m_sortieMoteur; }

protected:
    void Construit() override;
    void Form_Load() override;
    bool ControleGroupes() override;
    void DebutEdition() override;
    vb::Variant ValeurRubrique(QList<vb::Variant>& args) override;
    bool RequeteVide(const QString&) override { return false; }
    void SaisieQuittee(int Index) override;
    void DechargeFenetre() override { Edt_Erase(); }

private:
    QString m_compte, m_modeRapp;
    DispositionEtat m_disposition = DispositionEtat::Simple;
    std::optional<EtatRapprochement> m_etat;
    SortieEtat m_sortieMoteur;
    SortieEtat* m_sortie = &m_sortieMoteur;
};

void enregistreFrmEditRapb();

} // namespace statements
