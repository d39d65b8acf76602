#pragma once
// What the read-to-the-end text reader decides: a multi-line text followed with its scroll bar
// through the movement keys and the bar, read once its last line has been reached. The window
// asks IsTexteLu before its next page and shows GetMessageTexteNonLu while it is false.

#include <QString>

namespace core {

class LecteurTexte
{
public:
    // A new text in a box of that height (lines of 13 units).
    void Initialise(const QString& texte, double hauteurBoite);
    void FirstAffiche() { m_lu = !m_premierAffichage; }
    void FirstAff(bool premier) { m_premierAffichage = premier; }

    // A movement key (Windows key code; 0: from the caret's line); `valeurBarre` is the scroll
    // bar's value. The value to give the bar.
    int TexteDeplacement(int touche, int valeurBarre, int ligneCaret);
    // The bar moved to `valeur`.
    void ScrollChange(int valeur);

    bool IsTexteLu() const { return m_lu; }
    static QString GetMessageTexteNonLu();
    int NombreLignes() const { return m_lignes; }
    int LignesParPage() const { return m_parPage; }
    int LigneCourante() const { return m_courante; }
    // The number of CR LF pairs of a text.
    static int Lignes(const QString& texte);

private:
    void marqueLu()
    {
        m_lu = true;
        m_premierAffichage = false;
    }
    int m_lignes = 0;
    int m_parPage = 0;
    int m_courante = 0;
    int m_precedente = 0;
    bool m_premierAffichage = true;
    bool m_lu = false;
};

} // namespace core
