/*
 * Builds the criteria window of the aged balance on the common frame, reads its controls into a
 * CriteresAgee and prints from that. Construit creates the controls which Form_Load then hides,
 * declares and loads, so it has to come first. Criteres takes a fresh reading of the fields for
 * the query, the print variables and the run alike. The printing itself starts from FROMQORIMPR,
 * and m_run keeps the columns of the last run.
 */
#include "statements/fenetres/frmeditagee.h"

#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "print/proprietaire.h"
#include "session/commandes.h"
#include "statements/fenetres/placement.h"

namespace statements {

FrmEditAgee::FrmEditAgee()
    : FenetreCriteresEdition(QStringLiteral("FrmEditAgee"))
{
}

void FrmEditAgee::Construit()
{
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Caption(QStringLiteral("Balance âgée sur écritures"));
    Move(0, 0, 7400, 7000);
    StdLabel3.Caption(QStringLiteral("Critères principaux"));
    StdLabel3.FontBold(true);
    StdLabel3.Move(120, 120, 3000, 255);
    double y = 420;
    placement::libelle(Texte.cree(0), QStringLiteral("Date de Référence:"), 360, y);
    placement::champ(Saisie, 0, QStringLiteral("D JMA RCH "), placement::Champ, y, 1200);
    y += placement::Ligne;
    placement::libelle(Texte.cree(1), QStringLiteral("Période:"), 360, y);
    // A choice field whose value is the key marked by & in its format: "1" stands for "Mensuel",
    // and Criteres passes that key on, trimmed.
    qorctl::StdSais& periode = Saisie.cree(1);
    periode.TypeChamp(3);
    periode.Format(QStringLiteral("&1 - Mensuel;&2 - 45 jours nets;&3 - 30 jours nets;&4 - 15 jours nets;&5 - 7 jours nets"));
    periode.Text(QStringLiteral("1"));
    periode.Move(placement::Champ, y, 2700, 315);
    y += placement::Ligne;
    placement::libelle(Texte.cree(4), QStringLiteral("Compte comptable:"), 360, y);
    placement::champ(
        Saisie, 4, QStringLiteral("A255 @FILTRE RCH Sel=-1"), placement::Champ, y, 5280, editions::Tout);
    y += placement::Ligne + 120;

    // Keeps the top of the state group so that "Lettrage" can stand beside it, its boxes at etats
    // + 330 and etats + 630, while bas goes on down the left column and decides where "Edition"
    // begins.
    const double etats = y;
    double bas = ConstruitEtats(etats);
    placement::libelle(Texte1.cree(3), QStringLiteral("Report à nouveau:"), 360, bas - 30);
    qorctl::StdCoche& reports = Coche.cree(3);
    reports.Valeur(1);
    reports.Move(1920, bas, 255, 255);
    bas += 300;
    qorctl::StdLabel& titre = Texte1.cree(20);
    titre.Caption(QStringLiteral("Lettrage"));
    titre.FontBold(true);
    titre.Move(3600, etats, 3000, 255);
    placement::coche(*this, 4, QStringLiteral("Lettrées:"), 3840, etats + 330);
    placement::coche(*this, 5, QStringLiteral("Non Lettrées:"), 3840, etats + 630);
    bas += 120;
    bas = ConstruitEdition(bas, 7, 8);
    ConstruitBoutons(bas, QStringLiteral("&Filtre;F6"), QStringLiteral("&Sauvegarder;F7"), QStringLiteral("&Restaurer;F8"));
}

void FrmEditAgee::Form_Load()
{
    try {
        HelpContextID(0);
        // Simulated vouchers never print here; there is no edition date.
        Coche(2).Valeur(0);
        Coche(2).Enabled(false);
        Coche(2).Visible(false);
        Texte1(2).Visible(false);
        // Saisie(7) is the date field ConstruitEdition was told to create, so it exists and has to
        // be hidden.
        Saisie(7).Visible(false);
        Texte1(10).Visible(false);
        DeclareAide(0, QStringLiteral("F4 : Calendrier"));
        // The bounds compare as text: '401000' and '467' are listed, '512' is not.
        DeclareSelection(4, QStringLiteral("LPC"), QString(), QStringLiteral("PlanCp.compte BetWeen '40' AND '49ZZZZZZZ'"));
        ChargeCadre(QStringLiteral("Ecritures"));
        // Comes after ChargeCadre so that a date already put in the field wins; today's date only
        // fills a blank one.
        if (Saisie(0).Text().trimmed().isEmpty())
            Saisie(0).Text(vb::Format(vb::Variant(vb::Date()), QStringLiteral("dd/mm/yy")));
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Balance Agée (FL)"));
        // OuvreCriteres tests Loaded() after the load, so unloading here makes it return false
        // instead of showing a half-loaded window.
        forms::Unload(*this);
    }
}

// Saisie(0) is declared neither as a period nor as a selection, so its search is answered here.
// False leaves any other field to the frame.
bool FrmEditAgee::RechercheFenetre(int Index)
{
    if (Index != 0) return false;
    session::PopupCalendrier(Name(), Saisie(0).Name(), 0);
    return true;
}

// A box counts as checked only at value 1. Coche(2) is hidden and has no part in the criteria.
CriteresAgee FrmEditAgee::Criteres() const
{
    CriteresAgee c;
    c.reference = Saisie(0).Text();
    c.periode = Saisie(1).Text().trimmed();
    c.comptes = Saisie(4).Text();
    c.validees = Coche(0).Valeur() == 1;
    c.brouillard = Coche(1).Valeur() == 1;
    c.reports = Coche(3).Valeur() == 1;
    c.lettrees = Coche(4).Valeur() == 1;
    c.nonLettrees = Coche(5).Valeur() == 1;
    c.filtre = FiltreSupplementaire();
    return c;
}

vb::Variant FrmEditAgee::FROMQORIMPR(int& code, QList<vb::Variant>& args)
{
    // The criteria must be in m_run before Imprime, and they are read again at each start of a
    // copy. Every other code keeps the frame's handling.
    if (code == print::ExemplaireDebute) {
        m_run.criteres = Criteres();
        m_run.Imprime();
        return {};
    }
    return FenetreCriteresEdition::FROMQORIMPR(code, args);
}

void enregistreFenetreAgee()
{
    // The opener ignores its arguments: this window has one variant, opened with TypeEdition 0.
    session::EnregistreOuvreur(QStringLiteral("FrmEditAgee"), [](const QVariantList&) { OuvreCriteres<FrmEditAgee>(0); });
}

} // namespace statements
