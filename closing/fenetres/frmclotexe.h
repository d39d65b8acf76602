#pragma once
// FrmClotExe, "Report à nouveau": the months of the new year, the OD journal and reference of the
// opening voucher. "&Valider" loops on the pre-closing checks (closing/verifications.h), opening
// the result computation, the backup or the purge of a simulated carry-forward in between, then
// runs the carry-forward (closing/report.h). The year-end assistant loads it hidden and calls
// VerifAvantCloture and ReportAnouveau itself.

#include "closing/fenetres/progressionreport.h"
#include "closing/verifications.h"
#include "closing/fenetres/fenetrecloture.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <optional>

namespace closing {

class FrmClotExe : public FenetreCloture
{
public:
    static constexpr int ChampDebut = 0;
    static constexpr int ChampFin = 1;
    static constexpr int CocheSimulation = 2;
    static constexpr int ChampJournal = 5;
    static constexpr int ChampReference = 6;

    FrmClotExe();

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdLabel> info { this, QStringLiteral("info") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdCoche> Coche { this, QStringLiteral("Coche") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    void InitPreferences();
    // 0 closes, 1 checks and carries forward, 8 the preferences.
    void Bouton_Click(int Index);
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton) override;

    // The checks; they keep the new year's dates for the run.
    int VerifAvantCloture(const QString& journal, bool simulation, const vb::Variant& debut, const vb::Variant& fin);
    ResultatReport ReportAnouveau(const QString& journal, bool simulation, const vb::Variant& debut, const vb::Variant& fin,
        const QString& reference, std::optional<int> euro = std::nullopt);
    // The journal the checks found simulated carry-forward vouchers in.
    QString journalAPurger() const { return m_verification.journalAPurger; }
    ProgressionFenetre& L_formprog() { return m_progression; }

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void quitte() override { Bouton_Click(0); }
    void Form_Unload(int& Cancel) override;

private:
    void Saisie_GotFocus(int Index);
    void Saisie_Sortie(int Index);
    void Saisie_Recherche(int Index);
    bool valideChamp(int Index);
    vb::Variant premierJour(int Index);
    int m_dernier = ChampJournal;
    vb::Variant m_debut;
    bool m_transaction = false;
    Verification m_verification;
    ProgressionFenetre m_progression;
};

void enregistreFrmClotExe();

} // namespace closing
