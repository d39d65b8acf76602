#pragma once
// frmExportXML, "Export Ecr / Ecx": the company's entries of a period and of chosen journals
// exported at once, as one ECX file or as ECR files in a folder (exchange/lanceexport.h), with the
// progress window progrEcx. The type of export decides the target's label, its default and the
// optional contents (the due dates and payments only while the company is linked to the
// financial module, whose database the window opens at its loading); F4 on the target opens the
// folder panel over the window (ECR: the computer's drives and a folder list, every folder
// reached copied into the target) or the save dialog (ECX). Opened from "Export Ecr/Ec&x" under
// option 122, which it holds while it is open.

#include "lists/liste.h"
#include "platform/dao/dao.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace exchange {

struct OptionsExportECX;

class frmExportXML : public forms::Form, public lists::ProprietaireListe
{
public:
    static constexpr int ChampDu = 0;
    static constexpr int ChampAu = 1;
    static constexpr int ChampPeriode = 2;
    static constexpr int ChampJournaux = 3;
    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonExporter = 1;
    // The folder panel's buttons.
    static constexpr int BoutonQuitterDossier = 4;
    static constexpr int BoutonValiderDossier = 5;

    frmExportXML();

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    qorctl::StdSais saiType { this, QStringLiteral("saiType") };
    qorctl::StdSais saiCheminFichier { this, QStringLiteral("saiCheminFichier") };
    qorctl::StdCoche chPlanCp { this, QStringLiteral("chPlanCp") };
    qorctl::StdCoche chAdresses { this, QStringLiteral("chAdresses") };
    qorctl::StdCoche chRIB { this, QStringLiteral("chRIB") };
    qorctl::StdCoche chAna { this, QStringLiteral("chAna") };
    qorctl::StdCoche chEch { this, QStringLiteral("chEch") };
    qorctl::StdCoche chReglement { this, QStringLiteral("chReglement") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    // The folder panel, shown over the criteria: the drives, the folders of the one shown.
    forms::PictureBox PanelSeekFile { this, QStringLiteral("PanelSeekFile") };
    forms::ComboBox Drives { this, QStringLiteral("Drives") };
    forms::ListBox Chemin { this, QStringLiteral("Chemin") };

    // 0 closes the window, 1 runs the export; 4 and 5 close the folder panel, 5 taking its folder.
    void Bouton_Click(int Index);
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton) override;

    // 'R' (ECR files in a folder) or 'X' (one ECX file).
    QChar TypeExport() const;
    // The filter of the criteria shown (months and journals).
    QString FiltreExport();
    // The options the boxes give.
    OptionsExportECX Options() const;
    // The folder the folder list shows (Windows form), and the folder of each of its lines.
    QString DossierPanneau() const { return m_dossierPanneau; }
    QStringList DossiersListes() const { return m_dossiersListes; }

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

private:
    void AppliqueType();
    // The target shown in its field as the user reads paths (Linux form), and read back as the
    // program names it.
    void montreCible(const QString& chemin);
    QString cible() const;
    void Saisie_GotFocus(int Index);
    void Saisie_Sortie(int Index);
    void Saisie_Recherche(int Index);
    void ChercheCible();
    // The target checked (and for ECX completed with ".ecx"); false after its message.
    bool VerifieCibleExport();
    void LanceExport();
    // The folder panel.
    void OuvrePanneau();
    void FermePanneau(bool prendDossier);
    void ActiveControles(bool actifs);
    void MontreDossier(const QString& dossier);
    void Drives_Change();
    void Chemin_KeyDown(int& KeyCode, int Shift);

    bool m_optionPrise = false;
    QString m_dossierPanneau;
    QStringList m_dossiersListes;
    QList<QChar> m_lettresLecteurs; // the drive of each line of the drive list
    int m_lecteurRetenu = -1; // the drive shown when the drive list got the focus
    bool m_changeLecteur = false;
    // The financial module's database, open while the company is linked to it: the due dates
    // and payments are offered only then.
    dao::Database m_baseFinanciere;
};

// Registers "frmExportXML" with the shell's openers (through enregistreFenetres, enregistrement.h).
void enregistreFrmExportXML();

} // namespace exchange
