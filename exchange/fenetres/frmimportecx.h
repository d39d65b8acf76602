#pragma once
// The ECX import window "ImportECX" ("Import d'écritures"): one file imported into the open
// company, its progress shown while the runs go (the lines left, the time left, the accounts
// created, the lines written, the rejects), the rejects report shown in the preview before the
// user decides, "&Interrompre;Ech" to stop (the import run then leaves nothing). What it does is
// exchange::ImportECX; the window shows it. The regularisation wizard and the automatic recovery
// of the exchange files call it.

#include "exchange/importecx.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

#include <QElapsedTimer>

namespace exchange {

class FrmImportECX : public forms::Form
{
public:
    static constexpr int ChampComptes = 0;
    static constexpr int ChampEcritures = 1;
    static constexpr int ChampRejets = 2;

    FrmImportECX();

    qorctl::StdLabel lblTitre { this, QStringLiteral("lblTitre") };
    qorctl::StdLabel lblSousTitre { this, QStringLiteral("lblSousTitre") };
    qorctl::StdLabel lVert { this, QStringLiteral("lVert") };
    forms::ProgressBar ProgressBar1 { this, QStringLiteral("ProgressBar1") };
    qorctl::StdLabel lTemps { this, QStringLiteral("lTemps") };
    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<forms::TextBox> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    qorctl::StdBout btNomfichier { this, QStringLiteral("btNomfichier") };
    qorctl::StdLabel lTypeFichier { this, QStringLiteral("lTypeFichier") };

    void InitProgress() { }
    // Imports one file: recognised, counted, checked when asked (the rejects shown in the preview,
    // then the question), imported whole or not at all. `ok` true when the import run wrote.
    void Importer(const QString& chemin, bool verification, const QString& session, bool option, bool& ok);
    bool Importer(const QString& chemin, bool verification, const QString& session, bool option = false)
    {
        bool ok = false;
        Importer(chemin, verification, session, option, ok);
        return ok;
    }
    // The information report of the file into `cible` (hidden window).
    void GetInfosECX(const QString& chemin, const QString& cible);
    // The end: the window unloaded; the counters stay readable.
    void FinImport();

    long GetNbPieces() const { return m_import.NbPieces(); }
    long GetNbLignes() const { return m_import.NbLignes(); }
    long GetNbLignesImportees() const { return m_import.NbLignesImportees(); }
    long GetNbComptesCrees() const { return m_import.NbComptesCrees(); }
    long GetNbRejets() const { return m_import.NbRejets(); }
    // Why the last call imported nothing ("" after a success or the user's refusal).
    const QString& Raison() const { return m_import.Raison(); }

    // Stops the run under way at its next lines (the import run then writes nothing).
    void Interrompt() { m_interrompu = true; }
    bool Interrompu() const { return m_interrompu; }

    void Bouton_Click(int Index);
    void btNomfichier_Click();

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    // The display every 20 lines: lines left, time left, counters; false to stop.
    bool progression(long traitees);
    void montreRejets(const QString& rapport);

    ImportECX m_import;
    QElapsedTimer m_chrono;
    double m_marge = 0;
    bool m_passeImport = false;
    bool m_interrompu = false;
};

void enregistreFrmImportECX();

} // namespace exchange
