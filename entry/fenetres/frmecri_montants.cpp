// frmEcri: the amounts the window computes (the styles of the amount cells, the counter-value
// panel, the automatic voucher models, their formulas and the proposed amount), over
// entry::MontantsSaisie.

#include "core/etat.h"
#include "core/valeurs.h"
#include "entry/colonnes.h"
#include "entry/fenetres/frmecri.h"
#include "grid/scroll.h"
#include "platform/vb/erreur.h"

namespace entry {

// Lets MontantsSaisie act on the window without knowing its controls: each override turns one
// request into writes to the header fields, the entry state or the voucher panel. It keeps a plain
// reference to the window, so it must not be used after the window is gone.
class frmEcri::HoteMontantsFenetre : public HoteMontants
{
public:
    explicit HoteMontantsFenetre(frmEcri& f)
        : m_f(f)
    {
    }
    // The label and currency go to the header's input fields, the state straight to the entry's
    // state. majEnteteCellules comes last so that it runs with all three values in place.
    void EnteteModele(const QString& libelle, int etat, const QString& devise) override
    {
        m_f.Saisie(ChampLibelle).Text(libelle);
        m_f.m_saisie.etat().entete.Etat = etat;
        m_f.Saisie(ChampDevise).Text(devise);
        m_f.majEnteteCellules();
    }
    void ModeleInconnu() override { m_f.Saisie(ChampLibelle).Text(QString()); }
    // Unlike EnteteModele, this writes the currency to the entry state and leaves the header's
    // input field alone.
    void DeviseEntete(const QString& devise) override
    {
        m_f.m_saisie.etat().entete.Devise = devise;
        m_f.majEnteteCellules();
    }
    void PanneauModele(const QString& texte) override
    {
        forms::Panel& p = m_f.PanelPieceAuto;
        if (texte.isEmpty()) {
            p.Visible(false);
            return;
        }
        // Lays the panel along the bottom edge of PictureEnt: with a top of 600 and a height of
        // 2400, it runs from 2700 to 3000.
        p.Move(m_f.PictureEnt.Left(), m_f.PictureEnt.Top() + m_f.PictureEnt.Height() - 300, 3000, 300);
        p.Caption(texte);
        p.Visible(true);
    }

private:
    frmEcri& m_f;
};

// Built on first use, then kept until m_cellules points to another object, because the calculator
// is constructed on the cells it was given. Both m_grille and m_cellules are dereferenced here, so
// callers must test them first. The host is created once and serves each rebuild.
MontantsSaisie& frmEcri::montants()
{
    if (!m_montants || m_cellulesMontants != m_cellules.get()) {
        if (!m_hoteMontants) m_hoteMontants = std::make_shared<HoteMontantsFenetre>(*this);
        m_montants = std::make_unique<MontantsSaisie>(*m_grille, *m_cellules, *this, *m_hoteMontants);
        m_cellulesMontants = m_cellules.get();
    }
    return *m_montants;
}

void frmEcri::StylesMontants(int ligne)
{
    if (m_grille && m_cellules) montants().StylesMontants(ligne);
}

void frmEcri::StylesMontantsSaisie(const QString& cote, double montant)
{
    if (m_grille && m_cellules) montants().StylesMontants(m_grille->CurLig(), cote, montant);
}

void frmEcri::CalculeFormule(int ligne)
{
    if (m_grille && m_cellules) montants().CalculeFormule(ligne);
}

void frmEcri::MontantAutomatique(int ligne)
{
    if (m_grille && m_cellules) montants().MontantAutomatique(ligne);
}

// Without a grid or cells there is nothing to refuse the proposal, so the answer is true.
bool frmEcri::PropositionMontant(int ligne)
{
    return !m_grille || !m_cellules || montants().PropositionPermise(ligne);
}

std::optional<LigneModele> frmEcri::ligneModele(int ligne)
{
    if (!m_grille || !m_cellules) return std::nullopt;
    return montants().ligneModele(ligne);
}

void frmEcri::PieceAuto(const QString& code)
{
    if (!m_grille || !m_cellules) return;
    // The voucher is the model's from now on: its label stays when a line goes (F10).
    if (montants().PieceAuto(code)) m_saisie.etat().codeModele = montants().dernierModele();
}

// The counter-value panel: every error is passed over, the panel is only a help.
void frmEcri::AfficheContreValeur(int ligne, const QString& c)
{
    if (!m_cellules || !m_cellules->options.active(option::E41)) return;
    if (c != colonne::Debit && c != colonne::Credit) return;
    try {
        PanelEuro.Move(PictureEnt.Left() + PictureEnt.Width() - PanelEuro.Width() - 10,
            PictureEnt.Top() + PictureEnt.Height() - PanelEuro.Height() - 10, std::max(PanelEuro.Width(), 1800.0),
            std::max(PanelEuro.Height(), 300.0));
        PanelEuro.BackColor(0xE0E0E0);
        PanelEuro.ForeColor(0);
        // The amount comes from the entry field, not from the grid cell, so the panel follows what
        // is being typed.
        const double a = core::ValNum(vb::Variant(Saisie1.Text()));
        // A header without a currency falls back on the company's, and TexteContreValeur then
        // receives the same currency twice.
        const QString devise = m_cellules->entete.devise.isEmpty() ? core::dossier().MonnaieDossier
                                                                   : m_cellules->entete.devise;
        const auto texte = TexteContreValeur(a, core::dossier().MonnaieDossier, devise, m_grille->DonneeL(ligne, colonne::Date));
        if (!texte) return;
        PanelEuro.Caption(*texte);
        PanelEuro.Visible(true);
    } catch (const vb::Erreur&) {
    }
}

void frmEcri::CacheContreValeur()
{
    PanelEuro.Visible(false);
}

} // namespace entry
