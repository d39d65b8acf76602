#pragma once
// SaisieScroll, the read-to-the-end reader on screen: a multi-line text box and a vertical scroll
// bar laid along its right edge. The window forwards the box's movement keys (TexteDeplacement)
// and the bar's changes (ScrollChange); the reader follows them, moves the bar or the caret to
// match, and tells (IsTexteLu) once the last line was reached. What it decides is
// core::LecteurTexte; this class binds it to the controls.
//
// Events only count while the reader's window is the active one, and the bar moves it makes
// itself are not taken for the user's.

#include "core/lecteurtexte.h"

#include <QString>

namespace forms {
class Control;
class Form;
class TextBox;
class VScrollBar;
} // namespace forms

namespace core {

class SaisieScroll
{
public:
    void CtlSaisie(forms::TextBox* texte) { m_texte = texte; }
    void CtlBarreScroll(forms::VScrollBar* barre) { m_barre = barre; }
    void frm(forms::Form* fenetre) { m_fenetre = fenetre; }
    // Kept for the window; the reader does not use it.
    void CtlBouton(forms::Control* bouton) { m_bouton = bouton; }
    forms::Control* CtlBouton() const { return m_bouton; }
    void FirstAff(bool premier) { m_lecteur.FirstAff(premier); }

    // Places the bar on the box's right edge and counts the text's lines; the text is not read.
    void Initialise();
    // A text shown before counts as read.
    void FirstAffiche() { m_lecteur.FirstAffiche(); }
    // A key down in the box (its Windows key code; 0: from the caret's line).
    void TexteDeplacement(int touche);
    // The bar changed.
    void ScrollChange();

    bool IsTexteLu() const { return m_lecteur.IsTexteLu(); }
    static QString GetMessageTexteNonLu() { return LecteurTexte::GetMessageTexteNonLu(); }
    const LecteurTexte& lecteur() const { return m_lecteur; }

private:
    bool actif() const;
    // The line of a caret position: the CR LF pairs before it.
    int ligneDe(int position) const;
    // The caret position after that many CR LF pairs; -1 when the text has fewer.
    int debutDeLigne(int ligne) const;

    LecteurTexte m_lecteur;
    forms::TextBox* m_texte = nullptr;
    forms::VScrollBar* m_barre = nullptr;
    forms::Form* m_fenetre = nullptr;
    forms::Control* m_bouton = nullptr;
    bool m_occupe = false;
};

} // namespace core
