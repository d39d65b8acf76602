#pragma once
// Fab_FrmEdi, "Export EDIFACT": a seven-page wizard writing the entries (TypeExport 0) or the
// trial balance (1) as an EDIFACT file (exports/edifact.h): the file and the criteria, the
// interchange settings, the company file, the sender and the receiver as parties, the free texts,
// and a summary before the run. The settings are read from the company's Ste.ini when the window
// opens and written back when an export passes its checks.

#include "dialogs/ordrepages.h"
#include "exports/fenetres/fenetreexport.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace exports {

class FabFrmEdi : public FenetreExport
{
public:
    static constexpr int ChampFichier = 0;
    static constexpr int ChampDu = 1;
    static constexpr int ChampAu = 2;
    static constexpr int ChampPeriode = 3;
    static constexpr int ChampComptes = 4;
    static constexpr int ChampReference = 5;
    static constexpr int ChampBalanceDu = 6;
    static constexpr int ChampBalanceAu = 7;
    static constexpr int ChampBalancePeriode = 8;

    static constexpr int CocheSimulation = 2;
    static constexpr int CocheBrouillard = 3;
    static constexpr int CocheValidees = 4;
    static constexpr int CocheReports = 5;
    static constexpr int CocheMouvementes = 6;
    static constexpr int CocheNonMouvementes = 7;
    static constexpr int CocheNonSoldes = 8;
    static constexpr int CocheSoldes = 9;

    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonPrecedent = 1;
    static constexpr int BoutonSuivant = 2;
    static constexpr int BoutonTerminer = 3;
    // The pages are numbered from 1, as the page frames are; the file's is the first, the
    // summary's the last.
    static constexpr int NombrePages = 7;
    static constexpr int PageFichier = 1;
    static constexpr int PageResume = NombrePages;

    FabFrmEdi();

    // 0 entries, 1 balance; set before the window loads.
    int TypeExport = 0;

    forms::ControlArray<qorctl::StdCarre> Page { this, QStringLiteral("Page") };
    forms::ControlArray<qorctl::StdCarre> Criteres { this, QStringLiteral("Criteres") };
    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("saisie") };
    forms::ControlArray<qorctl::StdCoche> Coche { this, QStringLiteral("Coche") };
    forms::ControlArray<qorctl::StdSais> SaisieIni { this, QStringLiteral("SaisieIni") };
    forms::ControlArray<qorctl::StdCoche> CocheIni { this, QStringLiteral("CocheIni") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    forms::ListBox TexteResume { this, QStringLiteral("TexteResume") };

    int PageCourante() const { return m_pages.courante() + PageFichier; }
    // The control of a setting of Ste.ini ([EDIFACT] key); nullptr for Accuse and Essai.
    qorctl::StdSais* ChampParametre(const QString& cle);

    // 0 closes; 1 one page back; 2 and 3 one page forward (the export on page 7).
    void Bouton_Click(int Index);

protected:
    qorctl::StdSais& champComptes() override { return Saisie(ChampComptes); }
    qorctl::StdSais& champFichier() override { return Saisie(ChampFichier); }
    void Construit() override;
    void Form_Load() override;

private:
    void ChangePage(int sens);
    // Shows the page the order stands on.
    void MontrePage();
    bool VerifieFichier();
    void AfficheResume();
    void LanceTraitement();
    void MetCaption();
    void Saisie_GotFocus(int Index);
    void Saisie_Recherche(int Index);
    void Saisie_KeyPress(int Index, int& KeyAscii);
    void PrendPage(forms::Control& c);

    dialogs::OrdrePages m_pages { NombrePages - PageFichier };
    QHash<QString, int> m_indexParametres;
};

// Registers "Fab_FrmEdi" with the shell's openers: its argument is TypeExport.
void enregistreFabFrmEdi();

} // namespace exports
