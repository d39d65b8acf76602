// frmEcri: the links of an entry line (lettering, analytic split, due dates) opened through the
// shell's guarded openings, and the checks of the financial module and of payment references,
// over entry/liens.h.

#include "core/valeurs.h"
#include "entry/colonnes.h"
#include "entry/fenetres/frmecri.h"
#include "entry/liens.h"
#include "grid/scroll.h"
#include "server/clscompte.h"
#include "session/commandes.h"
#include "session/fenetres/ouverturessaisie.h"

namespace entry {

namespace {

    // An automatic opening of the lettering or due dates, while their window is not built, says
    // nothing: only a request is told.
    bool ouvrable(const QString& fenetre, bool automatique)
    {
        return !automatique || session::OuvreurEnregistre(fenetre);
    }

    class HoteLiensFenetre : public HoteLiens
    {
    public:
        explicit HoteLiensFenetre(const QString& parent)
            : m_parent(parent)
        {
        }
        void OuvreLettrage(long numero, bool automatique) override
        {
            if (!ouvrable(QStringLiteral("frmLettrageManuel"), automatique)) return;
            session::OuvreLettrageDepuisSaisie({ m_parent, QVariant::fromValue(numero), automatique ? 1 : 0 });
        }
        void OuvreAnalytique(long numero, accounts::ClsPiece* modele, int ligneModele, int mode) override
        {
            // Automatic too: the account asks for its split after each line (from the model line's
            // within a model block), and the user is told plainly while the window is not there.
            QVariantList valeurs;
            if (modele) valeurs = { QVariant::fromValue(static_cast<void*>(modele)), ligneModele };
            valeurs.append(mode);
            session::OuvreRepartitionAnalytique(m_parent, numero, QVariant(), valeurs);
        }
        void OuvreEcheancier(long numero, bool automatique, const QString& reference, const QString& argument) override
        {
            (void)reference;
            if (!ouvrable(QStringLiteral("FrmRepEch"), automatique)) return;
            // The origin reference goes on only when the caller gives one.
            session::OuvreRepartitionEcheancier(m_parent, numero, automatique ? 1 : 0,
                argument.isEmpty() ? QVariant() : QVariant(0), argument);
        }

    private:
        QVariant m_parent;
    };

} // namespace

bool frmEcri::ControleFinancier(int ligne, const QString& quoi, const QString& compte, double debit, double credit)
{
    if (!m_grille) return true;
    return entry::ControleFinancier(InformationsLigne(ligne), quoi, compte,
        vb::CStr(m_grille->DonneeL(ligne, colonne::Ref)),
        static_cast<long>(core::ValNum(m_grille->DonneeL(ligne, colonne::Numero))), debit, credit);
}

bool frmEcri::ControleReferenceLettrage(int ligne)
{
    if (!m_grille || !m_cellules) return true;
    const EtatSaisie& e = m_saisie.etat();
    PaiementReference p;
    p.compte = vb::CStr(m_grille->DonneeL(ligne, colonne::Compte));
    p.reference = vb::CStr(m_grille->DonneeL(ligne, colonne::Ref));
    p.lettrage = m_grille->GetNumCol(colonne::Lett, false) > 0 ? vb::CStr(m_grille->DonneeL(ligne, colonne::Lett)) : QString();
    p.typeJournal = e.typeJournal;
    p.piece = e.entete.Piece;
    if (!p.compte.isEmpty() && m_cellules->ChargeCompte(p.compte)) p.attribut = m_cellules->compte().vAttribut();
    return entry::ControleReferenceLettrage(e.options, p);
}

void frmEcri::LettrageLigne(const QString& compte, long numero, bool automatique)
{
    if (!m_cellules) return;
    HoteLiensFenetre hote(Name());
    LigneLiee l { compte, numero, {}, m_saisie.etat().typeJournal };
    entry::LettrageLigne(hote, m_cellules->compte(), l, automatique);
}

void frmEcri::AnalytiqueLigne(const QString& compte, long numero, bool automatique)
{
    if (!m_cellules || !m_grille) return;
    HoteLiensFenetre hote(Name());
    LigneLiee l { compte, numero, {}, m_saisie.etat().typeJournal };
    if (accounts::ClsPiece* modele = montants().modele()) {
        l.modele = modele;
        l.ligneModele = m_grille->CurLig() - m_cellules->premiereLigneModele + 1;
    }
    entry::AnalytiqueLigne(hote, m_cellules->compte(), l, automatique);
}

bool frmEcri::EcheancierLigne(const QString& compte, long numero, const QString& reference, bool automatique,
    const QString& argument)
{
    if (!m_cellules) return true;
    HoteLiensFenetre hote(Name());
    LigneLiee l { compte, numero, reference, m_saisie.etat().typeJournal };
    return entry::EcheancierLigne(hote, m_cellules->compte(), l, automatique, argument);
}

void frmEcri::LiensApresEcriture(int ligne, bool premiereEcriture, int vers)
{
    if (!m_cellules) return;
    HoteLiensFenetre hote(Name());
    LigneLiee l { vb::CStr(m_grille->DonneeL(ligne, colonne::Compte)),
        static_cast<long>(core::ValNum(m_grille->DonneeL(ligne, colonne::Numero))),
        vb::CStr(m_grille->DonneeL(ligne, colonne::Ref)), m_saisie.etat().typeJournal };
    if (accounts::ClsPiece* modele = montants().modele()) {
        l.modele = modele;
        l.ligneModele = m_grille->CurLig() - m_cellules->premiereLigneModele + 1;
    }
    EcritureFaite e;
    e.premiereEcriture = premiereEcriture;
    e.versBouton = vers >= 100;
    e.flEch = static_cast<int>(core::ValNum(m_ligne.FlEch));
    entry::LiensApresEcriture(hote, m_cellules->compte(), l, e);
}

} // namespace entry
