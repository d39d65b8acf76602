#pragma once
// frmEcri, "Saisie des écritures": the voucher entry window. At its top the header fields
// (journal, month and, when the journal asks for them, the voucher label, its day or date and
// its currency), under them the band of the journal's vouchers, then the grid of the current
// voucher's lines and the command buttons. The main menu opens a new one at each request; the
// account consultation opens one on a given voucher. What the window decides about its header
// lives in entry::SaisieEcritures; this class binds the fields to it and shows its refusals.

#include "entry/saisie.h"
#include "grid/evenements.h"
#include "lists/liste.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace entry {

class frmEcri : public forms::Form, public grid::EvenementsScroll, public lists::ProprietaireListe
{
public:
    // The header fields (Saisie), by role.
    static constexpr int ChampJournal = 0;
    static constexpr int ChampMois = 1;
    static constexpr int ChampLibelle = 10;
    static constexpr int ChampDate = 11;
    static constexpr int ChampDevise = 12;
    // The buttons.
    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonValider = 1;
    static constexpr int BoutonCreer = 2;
    static constexpr int BoutonAnalytique = 20;
    static constexpr int BoutonConsultation = 23;

    frmEcri();
    ~frmEcri() override;

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<forms::Label> Label { this, QStringLiteral("Label") };
    forms::ListBox Liste { this, QStringLiteral("Liste") };
    forms::PictureBox PictureEnt { this, QStringLiteral("PictureEnt") };
    qorctl::StdBout btnRefresh { this, QStringLiteral("btnRefresh") };
    forms::PictureBox Picture1 { this, QStringLiteral("Picture1") };
    forms::VScrollBar VScroll1 { this, QStringLiteral("VScroll1") };
    qorctl::StdSais Saisie1 { this, QStringLiteral("Saisie1") };
    forms::Panel PanelInfo { this, QStringLiteral("PanelInfo") };
    forms::Panel PanelBtImage { this, QStringLiteral("PanelBtImage") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Opens the window from `appelant`; on a given voucher (and entry), in single-voucher mode.
    // False when the voucher is refused: the window is then not shown.
    bool Affiche(forms::Form* appelant, long piece = 0, long numero = 0);
    // Another window or a record writer changed entries: the grid line showing `numero` is read
    // again; the entries-written mark is set.
    void Courante(long piece = 0, long numero = 0);
    // Reads the current voucher's header again from EcrEnt.
    void MajTypeScroll();

    SaisieEcritures& saisie() { return m_saisie; }
    const EtatSaisie& etat() const { return m_saisie.etat(); }

    // grid::EvenementsScroll
    void retourentete2(const QString& nomScroll) override;

    // lists::ProprietaireListe
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton) override;

protected:
    void Construit() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void Bouton_Click(int Index);
    void Saisie_Change(int Index);
    void Saisie_GotFocus(int Index);
    void Saisie_Sortie(int Index);
    void Saisie_KeyDown(int Index, int& KeyCode, int Shift);
    void Saisie_KeyPress(int Index, int& KeyAscii);
    void Saisie_Recherche(int Index);
    void Liste_Choix();

    void sortieJournal();
    void sortieMois();
    // Puts back the value the field had at its focus and shows the refusal.
    void refuse(int index, QString texte);
    void afficheEntete();
    void configureChampDate();
    void activeComplement();
    void nouvellePiece();
    // The voucher may be left; until the lines come, always.
    bool quittePiece(int mode);
    bool estActive() const;
    bool focusVersQuitter() const;
    void piege(const QString& contexte, bool decharge = false);

    // The zone that had the focus last (a header field's index, the band or the grid): the
    // buttons work on it.
    static constexpr int FoyerBande = -2;
    static constexpr int FoyerGrille = -3;
    int m_foyer = ChampJournal;

    SaisieEcritures m_saisie;
    forms::Form* m_appelant = nullptr;
    bool m_construite = false;
    bool m_redimensionne = false;
    QString m_statut;
};

// Registers "frmEcri" with the shell: each request opens a new entry window from the active one.
void enregistreFenetres();

} // namespace entry
