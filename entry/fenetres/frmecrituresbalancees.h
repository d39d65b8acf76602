#pragma once
// frmEcrituresBalancees, "Pièces déséquilibrées": unbalanced vouchers were found in the company;
// the user checks their integrity (a recount), prints them with the edition "PIENONEQU" or
// deletes them. What each treatment does is entry::PiecesDesequilibrees; this window binds the
// three options, the parameter set and the output to it.

#include "entry/piecesdesequilibrees.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace entry {

class frmEcrituresBalancees : public forms::Form
{
public:
    static constexpr int OptionVerifier = 0;
    static constexpr int OptionEditer = 1;
    static constexpr int OptionSupprimer = 2;

    frmEcrituresBalancees();

    forms::Label Message { this, QStringLiteral("Message") };
    qorctl::StdCarre Cadre { this, QStringLiteral("Cadre") };
    forms::ControlArray<qorctl::StdCoche> chkOption { this, QStringLiteral("chkOption") };
    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ListBox lstParam { this, QStringLiteral("lstParam") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    void LstEcrituresAEcarter(const QString& liste) { m_pieces.LstEcrituresAEcarter(liste); }
    QString CreeRequete() const { return m_pieces.CreeRequete(); }
    void Bouton_Click(int Index);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    void chkOption_Click(int Index);
    int optionChoisie();
    void montreImpression(bool visible);

    PiecesDesequilibrees m_pieces;
    bool m_choix = false;
};

// Registers "frmEcrituresBalancees" with the shell's openers (argument 0: the vouchers left aside).
void enregistreFenetresDesequilibrees();

} // namespace entry
