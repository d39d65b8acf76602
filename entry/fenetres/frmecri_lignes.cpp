// frmEcri, around the lines: the line's account reserved for this workstation when the cursor
// enters the line, the line locked while another workstation letters or reconciles that account,
// and the end of a voucher that a line balances (option E32).

#include "entry/fenetres/frmecri.h"

#include "company/conversioneuro.h"
#include "company/reservations.h"
#include "core/etat.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "entry/cellulesscroll.h"
#include "grid/colonne.h"
#include "platform/forms/clavier.h"
#include "grid/scroll.h"
#include "server/clscompte.h"

namespace entry {

namespace {

    // The registry option of the current line's account, and the options under which another
    // workstation holding the account locks the line (manual lettering, bank reconciliation,
    // bank statement).
    constexpr int OptionCompteLigne = 130;
    const QStringList kOptionsBloquantes = { QStringLiteral("41"), QStringLiteral("47"), QStringLiteral("46") };

    // The columns a locked line cannot change, in the order they are locked.
    const QStringList& colonnesVerrouillables()
    {
        static const QStringList c = { colonne::Compte, colonne::Ref, colonne::Date, colonne::Devise, colonne::LibManu,
            colonne::Com, colonne::Debit, colonne::Credit, colonne::DevDeb, colonne::DevCre, colonne::Uni, colonne::Qte };
        return c;
    }

    // The buttons that act on the line's account: disabled while it is locked.
    constexpr int kBoutonsCompte[] = { frmEcri::BoutonAnalytique, frmEcri::BoutonLettrage, frmEcri::BoutonConsultation,
        frmEcri::BoutonEcheances };

} // namespace

void frmEcri::SetLigneFalse(int verrou)
{
    if (!m_grille) return;
    if (verrou != 0) {
        for (const QString& id : colonnesVerrouillables()) {
            if (m_grille->GetNumCol(id, false) < 1) continue;
            m_grille->GetCol(id)->Style = style::Affichage;
        }
        m_ligneVerrouillee = true;
        return;
    }
    RafraichitColonnes(*m_grille, m_colonnes, colonnesVerrouillables());
    if (m_ligneVerrouillee) {
        for (int b : kBoutonsCompte)
            if (Bouton.existe(b)) Bouton(b).Enabled(true);
    }
    m_ligneVerrouillee = false;
}

// The account of the line entered is reserved for this workstation while it is a bank account
// or letterable; an account held elsewhere for lettering or reconciliation locks the line.
void frmEcri::reserveCompteLigne(const QString& compte)
{
    CellulesSaisie& c = *m_cellules;
    if (compte.isEmpty() || compte == c.compteReserve) return;
    c.ChargeCompte(compte);
    const bool aReserver = compte.startsWith(QStringLiteral("51")) || c.compte().option(server::ClsCompte::CLet);
    if (!aReserver) {
        c.LibereCompteReserve();
        return;
    }
    const QString conflit = company::VerrouEnregistrement(OptionCompteLigne, compte, kOptionsBloquantes);
    if (!conflit.isEmpty()) {
        QString texte = conflit.mid(2) + QStringLiteral(" Aucune modification n'est possible sur cette ligne.");
        texte.replace(u'@', u' ');
        m_statut = texte;
        core::AfficheStatutAlerte(texte);
        SetLigneFalse(-1);
        for (int b : kBoutonsCompte)
            if (Bouton.existe(b)) Bouton(b).Enabled(false);
        return;
    }
    c.LibereCompteReserve();
    c.compteReserve = compte;
}

// Under E32 a saved line that balances the voucher, left forward while the cursor stays in the
// grid, ends the voucher (VieLigne::finAutomatique): the grid then calls ForcerSortie.
void frmEcri::demandeSortieForcee(int ligne, bool premiereEcriture, int vers)
{
    FinAutomatique f;
    f.premiereEcriture = premiereEcriture;
    f.avance = vers == FoyerGrille && m_grille->Cause() == grid::deplacement::Suivante;
    f.ligne = ligne;
    f.lignesModele = m_cellules->nbLignesModele;
    f.deviseZoneEuro = [this] {
        const QString devise = Saisie(ChampDevise).Text();
        return !devise.isEmpty() && devise != core::dossier().MonnaieDossier
            && company::TypeDeviseEuro(devise) == QLatin1String("I");
    };
    f.totaux = m_totaux;
    f.decimales = core::dossier().NbDecimalesDossier;
    LignesScroll lignes(*m_grille);
    if (const std::optional<bool> fin = VieLigne(m_saisie.etat().options).finAutomatique(f, lignes))
        m_sortieForcee = *fin;
}

// Called by the grid after each line change: a pending end of the voucher validates it as F2
// does ("&Valider;F2").
void frmEcri::ForcerSortie(const QString& nomScroll)
{
    (void)nomScroll;
    if (!m_sortieForcee) return;
    int touche = forms::vbKeyF2;
    Form_KeyDown(touche, 0);
    m_sortieForcee = false;
}

} // namespace entry
