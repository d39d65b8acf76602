#pragma once
// FrmAssistExportBal, "Export de balance": the wizard that sends the trial balance to the
// accountant (exports/balance.h). Page 0 offers to use, create or delete a definition; page 1
// its name, table, kind and file (with the kind's parameters); page 2 the columns (kinds "P" and
// "F" only); page 3 the period and accounts; page 4 the e-mail and the run; page 5 the result.
// It holds option 141 of the rights catalogue while it is open.

#include "dialogs/ordrepages.h"
#include "exports/definitions.h"
#include "exports/fenetres/filtredefinition.h"
#include "lists/liste.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace exports {

class FrmAssistExportBal : public forms::Form, public lists::ProprietaireListe
{
public:
    // Saisie: name, table, kind, file, header, separator, blanks, destination table, length, format.
    static constexpr int ChampNom = 0;
    static constexpr int ChampTable = 1;
    static constexpr int ChampType = 2;
    static constexpr int ChampFichier = 3;
    static constexpr int ChampEntete = 4;
    static constexpr int ChampSeparateur = 5;
    static constexpr int ChampSuppression = 6;
    static constexpr int ChampTableAccess = 7;
    static constexpr int ChampLongueur = 8;
    static constexpr int ChampFormat = 9;

    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonPrecedent = 1;
    static constexpr int BoutonSuivant = 2;
    static constexpr int BoutonTerminer = 3;
    static constexpr int BoutonApercu = 4;
    static constexpr int BoutonAjouter = 5;
    static constexpr int BoutonSupprimer = 6;
    static constexpr int BoutonMonter = 7;
    static constexpr int BoutonDescendre = 8;
    static constexpr int BoutonFiltre = 9;
    static constexpr int BoutonSupprimerExport = 10;
    static constexpr int BoutonNouvelExport = 11;
    static constexpr int BoutonExportExistant = 12;

    FrmAssistExportBal();

    forms::ControlArray<qorctl::StdCarre> Page { this, QStringLiteral("Page") };
    forms::ControlArray<qorctl::StdLabel> Titre { this, QStringLiteral("Titre") };
    forms::ControlArray<qorctl::StdLabel> Texte0 { this, QStringLiteral("Texte0") };
    forms::ControlArray<qorctl::StdLabel> Texte1 { this, QStringLiteral("Texte1") };
    forms::ControlArray<qorctl::StdLabel> lblVert { this, QStringLiteral("lblVert") };
    forms::ControlArray<qorctl::StdLabel> Libelle { this, QStringLiteral("Libelle") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdSais> SaisieDate { this, QStringLiteral("SaisieDate") };
    forms::ControlArray<qorctl::StdSais> Saisie1 { this, QStringLiteral("Saisie1") };
    forms::ControlArray<qorctl::StdSais> Saisie2 { this, QStringLiteral("Saisie2") };
    forms::ControlArray<qorctl::StdSais> Saisie4 { this, QStringLiteral("Saisie4") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    forms::ControlArray<qorctl::StdCoche> Coche { this, QStringLiteral("Coche") };
    qorctl::StdCoche CocheZIP { this, QStringLiteral("CocheZIP") };
    forms::ControlArray<qorctl::StdLabel> Texte3 { this, QStringLiteral("Texte3") };
    qorctl::StdBout BtCarnetAdresse { this, QStringLiteral("BtCarnetAdresse") };
    qorctl::StdCarre BordParam { this, QStringLiteral("BordParam") };
    qorctl::StdLabel Text1 { this, QStringLiteral("Text1") };
    // "Souhaitez vous :" over the choices of page 0.
    qorctl::StdLabel TexteChoix { this, QStringLiteral("TexteChoix") };
    qorctl::StdLabel lblTypeExport { this, QStringLiteral("lblTypeExport") };
    qorctl::StdLabel LabelLiasse { this, QStringLiteral("LabelLiasse") };
    forms::ListBox ListSource { this, QStringLiteral("ListSource") };
    forms::ListBox ListTarget { this, QStringLiteral("ListTarget") };
    forms::ProgressBar prgBar { this, QStringLiteral("prgBar") };
    qorctl::StdBout btNouveau { this, QStringLiteral("btNouveau") };
    qorctl::StdBout btOuvrir { this, QStringLiteral("btOuvrir") };
    qorctl::StdLabel TexteOuvrir { this, QStringLiteral("TexteOuvrir") };
    qorctl::StdLabel Texte5 { this, QStringLiteral("Texte5") };

    // The older mail method, public as it always was and called by nothing of the program.
    static bool GenereMail_OLD(const QString& sujet, const QString& destinataires, const QString& fichier);
    int PageCourante() const { return m_pages.courante(); }
    bool Modifiee() const { return m_modifiee; }
    void Bouton_Click(int Index);
    // Loads the stored definition of that name (FromQorListe of the list EXPORT does the same).
    void ChargeDefinition(const QString& nom);
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton) override;
    // The filter and sort of the definition ("Plus de filtres"), stored with it.
    FiltreDefinition& filtre() { return m_filtre; }

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void AffichePage(int page);
    void ChangePage(int sens);
    void TextesPages();
    // Opens the list of the definitions and waits until the user closes it.
    void ChoisitDefinition();
    // The recipients' label, field and address book, and the compression, follow "Envoyer par Email".
    void ActiveEnvoi();
    void Carnet();

public:
    // The label of the file field of page 1.
    qorctl::StdLabel& LibelleFichier() { return Libelle(m_libelleFichier); }

private:
    void AdapteTypeExport();
    void NouvelleDefinition();
    void SauveDefinition();
    void ChargeChamps();
    void RazAffichage();
    void LanceExport();
    // The recent files under the field, the last entry opening the save or the open dialog.
    void ChoisitFichier(qorctl::StdSais& champ, bool enregistrer);
    void Apercu();
    void AfficheLongueur();
    void Saisie_Sortie(int Index);
    void Saisie_Recherche(int Index);
    void Colonne_Click(int Index);
    DefinitionExport definition() const;

    // Pages 0 to 5, the last the end of the run; the columns' page skipped for a type without it.
    dialogs::OrdrePages m_pages { 5 };
    bool m_sautePage2 = true;
    bool m_modifiee = false;
    bool m_optionPrise = false;
    int m_zone = -1;
    QString m_tableChargee;
    FiltreDefinition m_filtre;
    QHash<int, int> m_libelleParametre; // the label of each parameter field of the frame
    int m_libelleFichier = -1; // the label of the file field, which names the base for Access
};

// Registers "FrmAssistExportBal" with the shell's openers.
void enregistreFrmAssistExportBal();

} // namespace exports
