#pragma once
// FrmExport, "Export de données": the user's own exports of the company's tables. One definition
// at a time (exports/definitions.h): its name (F4: the list "EXPORT"), its table (F4: the table
// chooser), its output kind and destination, its zones picked from the table's fields with their
// order, length and format, and its filter and sort (the filter window of the editions); saved,
// loaded, deleted, and run (exports/execution.h). Opened by name ("FrmExport") from the menu's
// option 122, which the menu holds while the window is open.

#include "exports/definitions.h"
#include "exports/fenetres/filtredefinition.h"
#include "lists/liste.h"
#include "platform/dao/dao.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace exports {

class FrmExport : public forms::Form, public lists::ProprietaireListe
{
public:
    static constexpr int ChampNom = 0;
    static constexpr int ChampTable = 1;
    static constexpr int ChampType = 2;
    static constexpr int ChampFichier = 3;
    static constexpr int ChampEntete = 4;
    static constexpr int ChampSeparateur = 5;
    static constexpr int ChampSuppression = 6;
    static constexpr int ChampBase = 7;
    static constexpr int ChampLongueur = 8;
    static constexpr int ChampFormat = 9;

    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonValider = 1;
    static constexpr int BoutonSupprimer = 2;
    static constexpr int BoutonExporter = 3;
    static constexpr int BoutonFiltre = 4;
    static constexpr int BoutonAjouter = 5;
    static constexpr int BoutonRetirer = 6;
    static constexpr int BoutonMonter = 7;
    static constexpr int BoutonDescendre = 8;

    FrmExport();
    ~FrmExport() override;

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    qorctl::StdLabel TexteSource { this, QStringLiteral("TexteSource") };
    qorctl::StdLabel TexteCible { this, QStringLiteral("TexteCible") };
    forms::ListBox ListSource { this, QStringLiteral("ListSource") };
    forms::ListBox ListTarget { this, QStringLiteral("ListTarget") };
    forms::Frame BottomPanel { this, QStringLiteral("BottomPanel") };
    qorctl::StdLabel Progress { this, QStringLiteral("Progress") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    void Bouton_Click(int Index);
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton) override;

    // The definition as the window shows it.
    DefinitionExport definition();
    bool modifiee() const { return m_modifiee; }
    // The filter record of the window (its filter window, its tags).
    editions::ParamEdition& filtre() { return m_filtre.param(); }
    // The progress of a run: shown while it lasts.
    void SetProgress(long maximum, long valeur);
    void DoProgress(long valeur);
    void FinProgress();

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    void Saisie_Sortie(int Index);
    void Saisie_Change(int Index);
    void Saisie_Recherche(int Index);
    // Loads the definition (after the save question when the shown one was modified).
    void charge(const QString& nom);
    bool enregistre();
    void supprime();
    void lance();
    bool verifieFiche();
    void chargeChamps();
    void afficheLongueur();
    void afficheSelonType();
    void activeExporter();
    void nouvelleFiche();
    void listeFocus(forms::ListBox& liste);
    QString type() const;

    dao::Recordset m_definitions;
    FiltreDefinition m_filtre;
    QString m_tableChargee; // the table whose fields ListSource shows
    bool m_modifiee = false;
    int m_zone = -1; // the zone selected when the length or format field got the focus
    long m_maximum = 0;
    int m_pourcent = -1;
};

// Registers "FrmExport" with the shell's openers (through enregistreFenetres, enregistrement.h).
void enregistreFrmExport();

} // namespace exports
