/*
 * Lets the user type a subscriber number and the free part of a parameter card in a modal window.
 * ActiveForme has CarteEtebac prepare the values, fills the controls, opens the window and closes
 * it once Bouton_Click has hidden it. The typed texts go back to CarteEtebac at that click, so the
 * caller reads the results from there after the window is gone.
 */
#include "server/fenetres/etebaccarteparametre.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/touches.h"
#include "platform/forms/execution.h"

namespace server {
namespace {

    constexpr int kLargeur = 10725;
    constexpr int kHauteur = 1770;
    const QString kCourier = QStringLiteral("Courier New");

} // namespace

EtebacCarteParametre::EtebacCarteParametre()
    : Form(QStringLiteral("EtebacCarteParametre"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
}

void EtebacCarteParametre::Construit()
{
    Caption(QStringLiteral("Parametrage Etebac"));
    // The form receives the keys before the control that has the focus, so that Form_KeyDown sees
    // them wherever the user is typing.
    KeyPreview(true);
    Width(kLargeur);
    Height(kHauteur);
    qorctl::StdLabel& abonne = Texte.cree(0);
    abonne.Caption(QStringLiteral("N° abonné :"));
    abonne.Move(120, 90, 1200, 285);
    forms::TextBox& saisieAbonne = Saisie.cree(0);
    saisieAbonne.MaxLength(CarteEtebac::LongueurAbonne);
    saisieAbonne.Move(1440, 60, 2700, 285);
    qorctl::StdLabel& carte = Texte.cree(1);
    carte.Caption(QStringLiteral("Carte :"));
    carte.Move(120, 390, 1200, 285);
    TextRacine.Caption(QStringLiteral("A   0160"));
    TextRacine.FontName(kCourier);
    TextRacine.Move(1440, 390, 960, 285);
    forms::TextBox& saisieCarte = Saisie.cree(1);
    saisieCarte.MaxLength(CarteEtebac::LongueurVariable);
    saisieCarte.FontName(kCourier);
    // Starts where the root ends, 1440 + 960 = 2400, so that root and typed part read as one
    // continuous card.
    saisieCarte.Move(2400, 360, 8160, 285);
    // Rulers: units and tens under the root and under the typed part. Everything fits the
    // client area that the window's height, title bar included, leaves.
    const QString unites = CarteEtebac::RegleUnites();
    const QString dizaines = CarteEtebac::RegleDizaines();
    // Each ruler is cut after column 8, the length of the root: the first piece lies under the
    // root and the rest under the typed part, at the same left edges and widths as the controls
    // above. The fixed-pitch font is what keeps the columns aligned, so position, width and font
    // must change together.
    const struct
    {
        QString texte;
        int gauche, haut, largeur;
    } regles[] = {
        { unites.left(8), 1440, 660, 960 },
        { unites.mid(8), 2400, 660, 8160 },
        { dizaines.left(8), 1440, 810, 960 },
        { dizaines.mid(8), 2400, 810, 8160 },
    };
    for (int i = 0; i < 4; ++i) {
        qorctl::StdLabel& r = Texte1.cree(i);
        r.FontName(kCourier);
        r.Caption(regles[i].texte);
        r.Move(regles[i].gauche, regles[i].haut, regles[i].largeur, 165);
    }
    qorctl::StdBout& quitter = Bouton.cree(0);
    quitter.Caption(QStringLiteral("&Quitter;Esc"));
    quitter.Move(9120, 990, 1440, 300);
    qorctl::StdBout& valider = Bouton.cree(1);
    valider.Caption(QStringLiteral("&Valider;F2"));
    valider.Move(7560, 990, 1440, 300);
}

// True says that the window was shown, whether the user accepted or left; Bouton_Click records
// which in Tag, "1" or "0". A refused root returns before anything is loaded.
bool EtebacCarteParametre::ActiveForme(forms::Form* appelant, const QString& typeRacine,
    const QString& abonne, const QString& carte, bool affichageMini)
{
    if (!m_carte.Prepare(typeRacine, abonne, carte, affichageMini)) return false;
    forms::Load(*this);
    if (affichageMini) CacheAbonne();
    Saisie(0).Text(m_carte.abonneInitial());
    Saisie(1).Text(m_carte.carteInitiale());
    TextRacine.Caption(m_carte.racine());
    Tag(QStringLiteral("0"));
    core::CentreFenetre(*this);
    // The next line closes the window for good, so this call has to last until a button hides it.
    core::OuvreFenetre(appelant, *this, nullptr, core::ModeModal);
    core::FermeFenetre(*this);
    return true;
}

void EtebacCarteParametre::CacheAbonne()
{
    // The card row and what follows it move up into the subscriber's row.
    const int ecart = Saisie(1).Top() - Saisie(0).Top();
    Texte(0).Visible(false);
    Saisie(0).Visible(false);
    for (forms::Control* c : std::initializer_list<forms::Control*> { &Texte(1), &TextRacine, &Saisie(1),
             &Texte1(0), &Texte1(1), &Texte1(2), &Texte1(3), &Bouton(0), &Bouton(1) })
        c->Top(c->Top() - ecart);
    Height(Height() - ecart);
}

void EtebacCarteParametre::Form_KeyDown(int& KeyCode, int Shift)
{
    core::GereTouches(*this, KeyCode, Shift);
}

void EtebacCarteParametre::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // Other unloads go through untouched. The control box is turned into a click on Quitter
    // instead, so that the window is hidden and ActiveForme does the closing.
    if (UnloadMode != forms::vbFormControlMenu) return;
    // The control box leaves the values as they were given.
    Cancel = 1;
    Bouton_Click(0);
}

void EtebacCarteParametre::Bouton_Click(int Index)
{
    if (Index == 1) {
        // Done before Hide, while the texts are still in their controls.
        m_carte.Valide(Saisie(0).Text(), Saisie(1).Text());
        Tag(QStringLiteral("1"));
    } else {
        m_carte.Quitte();
        Tag(QStringLiteral("0"));
    }
    Hide();
}

} // namespace server
