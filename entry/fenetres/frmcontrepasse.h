#pragma once
// FrmContrePasse, "Contrepassation pièce": the journal, the date and the kind of the reversal of
// one voucher (entry/contrepassation.h), checked as they are typed and again at "&Valider;F2",
// which writes the new voucher and closes the window. The voucher stays reserved for this
// workstation while the window is open. Opened by the consultation through OuvreContrepassation.

#include "entry/ecritures.h"
#include "lists/liste.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace entry {

class FrmContrePasse : public forms::Form, public lists::ProprietaireListe
{
public:
    static constexpr int ChampJournal = 0;
    static constexpr int ChampDate = 1;
    static constexpr int ChampGenre = 2;

    FrmContrePasse();

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<forms::Label> Info { this, QStringLiteral("Info") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Reserves voucher `piece`, opens the window over `appelant` and waits until it closes. False
    // when the voucher does not exist, the user may not reverse or another workstation holds it.
    bool Affiche(forms::Form* appelant, long piece);
    // 0 quit, 1 validate.
    void Bouton_Click(int Index);
    // The number of the voucher written by the last validation (0 when none).
    long NouvellePiece() const { return m_nouvelle; }

    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton) override;

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void Saisie_GotFocus(int Index);
    void Saisie_Sortie(int Index);
    void Saisie_Recherche(int Index);
    void afficheJournal();

    EntetePiece m_entete;
    long m_piece = 0;
    bool m_reservee = false;
    long m_nouvelle = 0;
};

void enregistreFrmContrePasse();

} // namespace entry
