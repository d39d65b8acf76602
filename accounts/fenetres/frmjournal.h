#pragma once
// frmjournal, "Journal": the card of one accounting journal, shown by the journals' controller
// (ClsAffJournal) from the journal list or a journal field. Three tabs: "&Complément" (type,
// roots, waiting account, numbering, the nine parameterised accounts), "&Trésorerie" (treasury
// journals only: treasury account, cash journal, bank details, overdraft, reconciliation mode)
// and "&Supplément" (the table's supplementary fields). The card hands every value to the
// record object and never writes the database; what it decides lives in CarteJournal.

#include "accounts/fiche.h"
#include "accounts/journalcarte.h"
#include "lists/liste.h"
#include "platform/forms/communs.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <memory>

namespace accounts {

class ClsAffJournal;

class frmjournal : public forms::Form, public FicheFenetre, public lists::ProprietaireListe
{
public:
    frmjournal();
    ~frmjournal() override;

    forms::SSTab Onglet { this, QStringLiteral("Onglet") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdCoche> Coche { this, QStringLiteral("Coche") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    forms::ControlArray<qorctl::StdBout> Precsuiv { this, QStringLiteral("Precsuiv") };
    forms::ControlArray<qorctl::StdSais> RubSup { this, QStringLiteral("RubSup") };
    forms::ControlArray<qorctl::StdLabel> TxtSup { this, QStringLiteral("TxtSup") };

    // Keeps the controller; false, as the other cards.
    bool SetClsAff(ClsAffJournal* controleur);
    // Numbering and waiting account from the preferences, once a code is given.
    void InitPreferences();
    void Bouton_Click(int Index);
    void PRECSUIV_CLICK(int Index);
    // The "&Etebac" button's parameters: nothing yet.
    void EteBacParam() { }

    // The account list opened from an account field (F4): the account chosen, or created from
    // the list, goes into the field that last had the focus.
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& action) override;

    // FicheFenetre
    bool IsLoad() const override { return m_charge; }
    void AfficheDonnees(int mode) override;
    QString CodeAffiche() const override;
    void RestaureCode() override;
    bool EstActive() const override;
    void Active() override;
    void Decharge() override;

    // The allowed roots of the treasury account field ("53;R;F" for a cash journal).
    QString racinesCompteTresorerie() const { return m_racinesTresorerie; }
    // The filter of the last account search of the treasury account (F4).
    QString dernierFiltreRecherche() const { return m_dernierFiltre; }

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    void Saisie_Change(int Index);
    void Saisie_GotFocus(int Index);
    void Saisie_LostFocus(int Index);
    void Saisie_Recherche(int Index);
    void Coche_Click(int Index);
    // The tab control got the focus (a tab chosen with the mouse or its accelerator): once pending
    // events have run, the tab shown hands the focus to its first control and gives its help id.
    void Onglet_GotFocus();
    void ongletChoisi(int onglet);
    void ChangeTypeJournal(const QString& type);
    void AppliqueCaisse(bool caisse);
    void AppliqueNumerotation();
    // The value of a field, then of every field, handed to the record object.
    void prendValeur(int Index);
    void prendValeurs();
    QList<CarteJournal::Supplement> supplements() const;
    static bool estCompte(int index);
    void piege(const QString& suffixe, bool decharge);
    // Gives the focus back to the field that last had it (before the note and preference windows).
    void redonneFocus();

    ClsAffJournal* m_controleur = nullptr;
    std::unique_ptr<CarteJournal> m_carte;
    bool m_charge = false;
    bool m_affichage = false;
    int m_mode = ModeModification;
    QString m_typeApplique;
    int m_dernierChamp = -1;
    bool m_focusOnglet = false; // Onglet_GotFocus runs
    int m_dernierSupplement = -1; // the last supplementary field laid out, -1 when none
    QString m_racinesTresorerie = RacinesBanque;
    QString m_dernierFiltre;
    QString m_note;
    int m_etatConvertisseur = 0; // the converter's state (F8): 0 the company's currency
    QStringList m_tagsSupplements; // the supplementary fields' tags while the converter runs
};

} // namespace accounts
