// frmEcri: the grid's entry field. The grid lays Saisie1 over the current cell; its focus and
// move requests go to the grid, its keys, characters, text changes and search requests to the
// cells' keys (CellulesSaisie::EvenementGrille), and the lists those keys open come back here.

#include "entry/fenetres/frmecri.h"

#include "grid/fenetres/ecranforms.h"
#include "grid/scroll.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/saisie/controle.h"
#include "session/commandes.h"
#include "session/listes.h"

namespace entry {

void frmEcri::relieSaisie1()
{
    // Events of the field while another window is active (a list or a record card opened over
    // this one) do not drive the grid.
    Saisie1.GotFocus = [this] {
        if (!m_grille || !estActive()) return;
        m_foyer = FoyerGrille;
        m_grille->GotFocus();
    };
    Saisie1.Deplacement = [this](int code) {
        if (m_cellules && estActive()) m_cellules->DemandeDeplacement(code);
    };
    Saisie1.KeyDown = [this](int& KeyCode, int Shift) { Saisie1_KeyDown(KeyCode, Shift); };
    Saisie1.KeyPress = [this](int& KeyAscii) { Saisie1_KeyPress(KeyAscii); };
    Saisie1.Change = [this] { Saisie1_Change(); };
    Saisie1.Recherche = [this](int) { Saisie1_Recherche(); };
}

void frmEcri::Saisie1_KeyDown(int& KeyCode, int Shift)
{
    if (!m_cellules || !estActive()) return;
    int etat = Shift;
    m_cellules->EvenementGrille(evenement::ToucheBas, false, KeyCode, etat, Saisie1.Text());
    // A key given back without its shift state (Ctrl+Entrée) goes on as the plain key: the field
    // would still see the Ctrl it was pressed with, so the move is asked here.
    if (KeyCode == forms::vbKeyReturn && etat == 0 && Shift != 0) {
        KeyCode = 0;
        m_cellules->DemandeDeplacement(grid::deplacement::Suivante);
    }
}

void frmEcri::Saisie1_KeyPress(int& KeyAscii)
{
    if (!m_cellules || !estActive()) return;
    int aucun = 0;
    m_cellules->EvenementGrille(evenement::Caractere, false, KeyAscii, aucun, Saisie1.Text());
}

// The text changed: in COMPTE it is the account typed so far; in the other cells the cells see
// the change (an amount typed on one side empties the other). A text that gives no number
// counts as an amount.
void frmEcri::Saisie1_Change()
{
    if (!m_cellules || !m_grille || !estActive()) return;
    const QString texte = Saisie1.Text();
    if (m_grille->Curcol() == colonne::Compte) {
        m_cellules->TexteCompteChange(texte);
        return;
    }
    int a = 0, b = 0;
    m_cellules->EvenementGrille(evenement::Texte, false, a, b, texte, montantSaisi(Saisie1));
}

std::optional<double> frmEcri::montantSaisi(qorctl::StdSais& champ)
{
    const QString texte = champ.Text();
    if (texte.trimmed().isEmpty()) return 0.0;
    if (!saisie::lisNombre(texte)) return std::nullopt;
    return champ.ValeurNum();
}

void frmEcri::SelectionneSaisie()
{
    Saisie1.SelStart(0);
    Saisie1.SelLength(int(Saisie1.texteVisible().size()));
}

void frmEcri::Saisie1_Recherche()
{
    if (!m_cellules || !estActive()) return;
    int a = 0, b = 0;
    m_cellules->EvenementGrille(evenement::Recherche, false, a, b, Saisie1.Text());
}

// The complement zone's window is the active one while its fields raise these events.
void frmEcri::EvenementDansComplement(const QString& nomScroll, int code, const vb::Variant& a, const vb::Variant& b)
{
    (void)nomScroll;
    if (!m_cellules) return;
    const auto entier = [](const vb::Variant& v) { return v.isNull() || v.isEmpty() ? 0 : static_cast<int>(vb::CLng(v)); };
    int valeur1 = entier(a), valeur2 = entier(b);
    auto* champ = dynamic_cast<qorctl::StdSais*>(forms::Screen::ActiveControl());
    const QString texte = champ ? champ->Text() : QString();
    const std::optional<double> montant = champ ? montantSaisi(*champ) : std::optional<double>(0.0);
    m_cellules->EvenementGrille(code, true, valeur1, valeur2, texte, montant);
}

// ---------------------------------------------------------------------------------------------
// What the cells' keys ask of the window

std::optional<QString> frmEcri::OuvreFicheListe(const QString& liste)
{
    const QString code = session::OuvreFicheListe(liste, Saisie1.Text().trimmed());
    if (code.isEmpty()) return std::nullopt;
    return code;
}

void frmEcri::Calendrier()
{
    session::PopupCalendrier(Name(), Saisie1.Name());
}

void frmEcri::OuvreListe(const QString& liste, const QString& parametre, bool creation)
{
    if (parametre.isEmpty()) {
        lists::ChoixDansVue(*this, liste, true, {}, creation);
        // The account list opens on the account typed in the cell.
        if (m_cellules && liste == QLatin1String("LPC"))
            lists::ChercherPremierListe(this, m_cellules->champListe, m_cellules->texteCompte);
        return;
    }
    session::DemandeListe d;
    d.code = liste;
    d.proprietaire = Name();
    d.selection = true;
    d.modeChoix = creation;
    d.parametre = parametre;
    d.avecParametre = true;
    session::OuvreListe(d);
}

// The window's own keys (F9 and F10 of the line buttons) from Ctrl+Inser and Ctrl+Suppr.
void frmEcri::ToucheFenetre(int codeTouche)
{
    Form_KeyDown(codeTouche, 0);
}

void frmEcri::TexteControleActif(const QString& texte)
{
    auto* actif = dynamic_cast<qorctl::StdSais*>(forms::Screen::ActiveControl());
    qorctl::StdSais& s = actif ? *actif : Saisie1;
    s.Text(texte);
    s.SelStart(static_cast<int>(s.Text().size()));
}

QString frmEcri::LibelleCode(const QString& liste, const QString& code)
{
    return session::LibelleListe(liste, code);
}

bool frmEcri::choixListeGrille(const QString& typeListe, const vb::Variant& id)
{
    if (!m_grille || m_foyer != FoyerGrille) return false;
    const int ligne = m_grille->CurLig();
    const QString valeur = vb::CStr(id);
    if (typeListe == QLatin1String("LPC")) {
        m_grille->DonneeL(ligne, colonne::Compte, valeur);
        m_grille->DonneeL(ligne, colonne::DesCompte, session::LibelleListe(QStringLiteral("LPC"), valeur));
        return true;
    }
    if (typeListe == QLatin1String("LLIBAUTO")) {
        m_grille->DonneeL(ligne, colonne::LibManu, QString(session::LibelleListe(QStringLiteral("LLIBAUTO"), valeur) + u' '));
        return true;
    }
    if (typeListe == QLatin1String("LDEVISEENT") && !m_saisie.etat().enteteEtendue()) {
        m_grille->DonneeL(ligne, colonne::Devise, valeur);
        return true;
    }
    return false;
}

} // namespace entry
