/*
 * Turns each key, character or mouse position into a decision that the window carries out; nothing
 * here touches a control. ToucheBas and ToucheHaut share the lone Shift or Control key as state,
 * so both must see every key for a key pressed alone to be recognised. The static functions depend
 * on their arguments alone.
 */
#include "lists/clavierliste.h"

#include "platform/vb/touches.h"

namespace lists {

namespace {

    using namespace vb::touches;

    // Characters (KeyAscii), not key codes.
    constexpr int kEntree = 13;
    constexpr int kEchap = 27;
    constexpr int kEspace = 32;
    constexpr int kRetourArriere = 8;

} // namespace

ClavierListe::Action ClavierListe::ToucheBas(
    int keyCode, int shift, bool rechercheActive, bool glisse, bool boiteVisible)
{
    m_seule = keyCode == vbKeyShift || keyCode == vbKeyControl ? keyCode : 0;
    if (keyCode == vbKeyEscape && glisse) return Action::AnnuleGlisse;
    const bool ctrlR = keyCode == vbKeyR && shift == vbCtrlMask;
    // Escape skips this block: with no drag under way it ends as Action::Liste, even from the
    // search box.
    if (rechercheActive && keyCode != vbKeyEscape) {
        if (ctrlR) return Action::ChoisitColonne;
        if (keyCode == vbKeyReturn && shift == 0) return Action::Cherche;
        if (keyCode == vbKeyDown || keyCode == vbKeyUp) return Action::FocusListe;
        return Action::Aucune;
    }
    if (ctrlR) return Action::ChoisitColonne;
    if (keyCode == vbKeyReturn && (shift & vbShiftMask)) return Action::ChercheSuivant;
    if ((keyCode == vbKeyHome || keyCode == vbKeyEnd) && shift == vbShiftMask && boiteVisible)
        return Action::ActiveRecherche;
    if (keyCode == vbKeyF1 && shift == 0) return Action::Aide;
    if (keyCode == vbKeyF12 && shift == 0) return Action::ReactiveVue;
    return Action::Liste;
}

int ClavierListe::ToucheHaut(int keyCode)
{
    // Any release clears the key: Shift down, Control down, Shift up, Control up gives 0 both
    // times.
    const int seule = m_seule;
    m_seule = 0;
    return keyCode == seule ? seule : 0;
}

ClavierListe::Frappe ClavierListe::Caractere(
    int keyAscii, bool rechercheActive, bool boiteVisible, const QString& texte)
{
    Frappe f;
    if (keyAscii == kEntree || keyAscii == kEchap) {
        f.consommee = true;
        return f;
    }
    if (rechercheActive) return f;
    if (keyAscii == kEspace) {
        f.consommee = true;
        f.selectionne = true;
        return f;
    }
    if ((keyAscii > kEspace || keyAscii == kRetourArriere) && boiteVisible) {
        // Backspace on an empty text still sets recherche, to an empty string.
        QString t = texte;
        if (keyAscii == kRetourArriere)
            t.chop(1);
        else
            t += QChar(keyAscii);
        f.consommee = true;
        f.recherche = t;
    }
    return f;
}

int ClavierListe::LigneSous(int y, int haut, int hauteurLigne)
{
    if (y < haut) return -1;
    // With haut 40 and rows of 16, y = 75 gives 35 / 16 = row 2; the result is not capped at the
    // last row.
    return (y - haut) / (hauteurLigne > 0 ? hauteurLigne : 1);
}

QString ClavierListe::BulleFiltre(bool filtre)
{
    return filtre ? QStringLiteral("Modifier le filtre actuel de la liste")
                  : QStringLiteral("Appliquer un filtre à la liste");
}

} // namespace lists
