#pragma once
// frmExportXML, "Export Ecr / Ecx": the company's entries of a period and of chosen journals
// exported at once, as one ECX file or as ECR files in a folder (exchange/lanceexport.h), with the
// progress window progrEcx. The type of export decides the target's label, its default and the
// optional contents (the due dates and payments only while the company is linked to the
// financial module, whose database the window opens at its loading); F4 on the target opens the
// folder chooser (ECR) or the save dialog (ECX). Opened from "Export Ecr/Ec&x" under option 122,
// which it holds while it is open.

#include "lists/liste.h"
#include "platform/dao/dao.h"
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

    // 0 closes the window, 1 runs the export.
    void Bouton_Click(int Index);
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton) override;

    // 'R' (ECR files in a folder) or 'X' (one ECX file).
    QChar TypeExport() const;
    // The filter of the criteria shown (months and journals).
    QString FiltreExport();
    // The options the boxes give.
    OptionsExportECX Options() const;

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

private:
    void AppliqueType();
    void Saisie_GotFocus(int Index);
    void Saisie_Sortie(int Index);
    void Saisie_Recherche(int Index);
    void ChercheCible();
    // The target checked (and for ECX completed with ".ecx"); false after its message.
    bool VerifieCibleExport();
    void LanceExport();

    bool m_optionPrise = false;
    // The financial module's database, open while the company is linked to it: the due dates
    // and payments are offered only then.
    dao::Database m_baseFinanciere;
};

// Registers "frmExportXML" with the shell's openers (through enregistreFenetres, enregistrement.h).
void enregistreFrmExportXML();

} // namespace exchange
