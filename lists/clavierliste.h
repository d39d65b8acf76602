#pragma once
// What the list window does with the keyboard and the mouse before the list itself sees them:
// which keys belong to the search box while it has the focus, what a typed character does to
// the searched text, Shift or Control pressed and released alone, and the row under the mouse.
// The window holds one ClavierListe, asks it at each key and obeys; the list's own keys go on to
// Liste::ToucheBas.
//
//     ClavierListe clavier;
//     switch (clavier.ToucheBas(KeyCode, Shift, rechercheActive, glisse)) {
//     case ClavierListe::Action::Cherche: ...
//     }
//     const ClavierListe::Frappe f = ClavierListe::Frappe(KeyAscii, rechercheActive, visible, texte);

#include <QString>

#include <optional>

namespace lists {

class ClavierListe
{
public:
    enum class Action {
        Aucune, // the key goes on to the control that has the focus
        AnnuleGlisse, // Escape while a column title is dragged: nothing moves
        ChoisitColonne, // Ctrl+R: the field chooser of the search column
        Cherche, // Enter in the search box: the first match
        ChercheSuivant, // Shift+Enter in the list: the next match
        FocusListe, // Up or Down in the search box: the focus back to the list
        Liste, // the list's own keys (Liste::ToucheBas)
        ActiveRecherche, // Shift+Home or Shift+End: the search box takes the keyboard, its text selected
        ReactiveVue, // F12: the current view is activated again
        Aide, // F1: the help at the window's topic
    };
    // A key pressed (`rechercheActive`: the search box has the focus; `glisse`: a column title is
    // being dragged; `boiteVisible`: the search box is shown). Every action but Aucune,
    // FocusListe and Liste consumes the key.
    Action ToucheBas(int keyCode, int shift, bool rechercheActive, bool glisse, bool boiteVisible = true);
    // A key released: Shift or Control when it was pressed and released with nothing else
    // between (Shift alone opens the rows' menu, Control alone the views manager); 0 otherwise.
    int ToucheHaut(int keyCode);
    // A mouse press on the list forgets the key pressed alone; `surLigne`: it was on a row.
    void Clic(bool surLigne = false)
    {
        m_seule = 0;
        m_surLigne = surLigne;
    }
    // A double click presses the Enter button only after a press on a row, not on the titles.
    bool DoubleClicSurLigne() const { return m_surLigne; }

    // A character typed while the list has the keyboard: Enter and Escape are consumed (their
    // buttons answer the key down); the space marks the current row; a printable character or
    // Backspace edits the searched text (`recherche`, when the search box is shown) without
    // searching. Nothing is done while the search box has the focus.
    struct Frappe
    {
        bool consommee = false;
        bool selectionne = false;
        std::optional<QString> recherche;
    };
    static Frappe Caractere(int keyAscii, bool rechercheActive, bool boiteVisible, const QString& texte);

    // The row of the page (0-based) at `y` pixels, `haut` the top of the first row; -1 over the
    // titles and the auto-filters.
    static int LigneSous(int y, int haut, int hauteurLigne);
    // The tool tip of the filter icon: whether a filter of the filter dialog is applied.
    static QString BulleFiltre(bool filtre);

private:
    int m_seule = 0;
    bool m_surLigne = false;
};

} // namespace lists
