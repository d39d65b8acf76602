#pragma once
// FrmDevises, "Mise à jour des devises": the company's currencies in a grid, one line a currency
// with its rate and its value of one euro in force at the update date (header field, fixed when
// a caller gives the date). Each line is checked and written as the cursor leaves it
// (accounts/devisesgrille.h decides); F9 inserts a line, F10 deletes the currency after its
// checks. Opened by the menu and by the currency check of the other windows ("FrmDevises").

#include "accounts/devisesgrille.h"
#include "grid/evenements.h"
#include "grid/scroll.h"
#include "lists/liste.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <QDate>
#include <memory>

namespace grid {
class EcranForms;
}

namespace accounts {

// Registers the opener "FrmDevises" (argument: the update date, a QDate, or none for today), and
// opens the window for the currency check of the other windows (accounts/controledevise.h) and
// for the euro conversion's parity check.
void enregistreFenetreDevises();

class FrmDevises : public forms::Form, public grid::EvenementsScroll, public lists::ProprietaireListe
{
public:
    FrmDevises();
    ~FrmDevises() override;

    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::Label Texte0 { this, QStringLiteral("Texte") };
    forms::PictureBox Picture1 { this, QStringLiteral("Picture1") };
    forms::VScrollBar VScroll1 { this, QStringLiteral("VScroll1") };
    qorctl::StdSais Saisie1 { this, QStringLiteral("Saisie1") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // The update date a caller gives before the window loads; it then stays fixed.
    void DateImposee(const QDate& date) { m_dateImposee = date; }
    void Bouton_Click(int Index);
    // The list of value dates (Shift+F4 on the date): the date chosen becomes the update date.
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& action) override;
    // The update date shown, and the list of value dates / the calendar opened on it.
    void ListeDatesValeur();
    void Calendrier();
    grid::Scroll* Grille() const { return m_grille.get(); }
    GrilleDevises* Devises() const { return m_devises.get(); }

    // The grid's call-backs.
    bool DescriptionColonne(const QString& nomScroll, grid::Colonne& colonne, const QString& identifiant) override;
    void CelluleGotFocus(const QString& nomScroll) override;
    int CelluleLostFocus(const QString& nomScroll) override;
    void LigneGotFocus(const QString& nomScroll) override;
    bool LigneLostFocus(const QString& nomScroll) override;

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    void InitScroll();
    void ChargeDevises();
    void DateMaj_LostFocus();
    void DateMaj_GotFocus();
    // The buttons that act on a grid line (insert, delete, note): only while the grid is in use.
    void boutonsLigne(bool actifs);
    void changeDate(const QString& texte);
    // The model's lines from the grid, the current one from the cursor; and back.
    void lisGrille();
    void ecritLigneCourante();
    void appliqueStyles();
    void celluleChange();
    bool passeOutre() const;
    void erreurGrille(const QString& contexte);

    std::unique_ptr<grid::EcranForms> m_ecran;
    std::unique_ptr<grid::Scroll> m_grille;
    std::unique_ptr<GrilleDevises> m_devises;
    QDate m_dateImposee;
    QString m_dateAffichee;
    bool m_charge = false; // from the loading to the unloading
    bool m_premiereActivation = true;
    bool m_chargement = false;
    bool m_garde = false;
};

} // namespace accounts
