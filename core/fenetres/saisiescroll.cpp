/*
 * Keeps the caret of the text box and the value of the bar in step, both counted in lines. ligneDe
 * turns a caret position into a line and debutDeLigne turns a line back into a position, while the
 * LecteurTexte is told of both kinds of move. The controls must be handed over before Initialise,
 * which sets the bar's range. m_occupe marks the bar changes made here, so that ScrollChange
 * ignores them.
 */
#include "core/fenetres/saisiescroll.h"

#include "platform/forms/controles.h"
#include "platform/forms/execution.h"
#include "platform/forms/fenetre.h"

namespace core {

namespace {
    constexpr int kLargeurBarrePixels = 17;
    const QString kFinLigne = QStringLiteral("\r\n");
} // namespace

void SaisieScroll::Initialise()
{
    m_lecteur.FirstAff(true);
    if (!m_texte) return;
    const double pixelX = forms::Screen::TwipsPerPixelX;
    if (m_barre)
        m_barre->Move(m_texte->Left() + m_texte->Width() - 2 * pixelX, m_texte->Top(),
            kLargeurBarrePixels * pixelX, m_texte->Height());
    // Lines of 13 pixels.
    m_lecteur.Initialise(m_texte->Text(), m_texte->Height() / forms::Screen::TwipsPerPixelY);
    if (!m_barre) return;
    m_occupe = true;
    m_barre->Min(0);
    m_barre->Max(m_lecteur.NombreLignes());
    m_barre->Value(0);
    m_occupe = false;
}

bool SaisieScroll::actif() const
{
    return !m_occupe && m_texte && m_barre && m_fenetre && forms::Screen::ActiveForm() == m_fenetre;
}

// The multi-line box counts a line break as one character in its caret positions.
int SaisieScroll::ligneDe(int position) const
{
    const QString texte = m_texte->Text();
    int ligne = 0;
    int caractere = 0;
    for (int i = 0; i < texte.size() && caractere < position; ++i, ++caractere) {
        if (texte.at(i) == u'\r' && texte.mid(i, 2) == kFinLigne) {
            ++ligne;
            ++i;
        }
    }
    return ligne;
}

int SaisieScroll::debutDeLigne(int ligne) const
{
    const QString texte = m_texte->Text();
    int position = 0;
    for (int i = 0; i < ligne; ++i) {
        const int fin = texte.indexOf(kFinLigne, position);
        if (fin < 0) return -1;
        position = fin + kFinLigne.size();
    }
    return position - ligne;
}

void SaisieScroll::TexteDeplacement(int touche)
{
    if (!actif()) return;
    constexpr int kPageHaut = 33;
    // Page up takes the caret back to the start of the text.
    if (touche == kPageHaut) m_texte->SelStart(0);
    const int ligne = m_lecteur.TexteDeplacement(touche, m_barre->Value(), ligneDe(m_texte->SelStart()));
    m_occupe = true;
    m_barre->Value(ligne);
    m_occupe = false;
}

void SaisieScroll::ScrollChange()
{
    if (!actif()) return;
    if (m_texte->Enabled()) m_texte->SetFocus();
    const int valeur = m_barre->Value();
    // A value beyond the last line break gives -1 and leaves the caret alone.
    if (const int debut = debutDeLigne(valeur); debut >= 0) m_texte->SelStart(debut);
    m_lecteur.ScrollChange(valeur);
}

} // namespace core
