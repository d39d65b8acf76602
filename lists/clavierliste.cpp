#include "lists/clavierliste.h"

namespace lists {

namespace {

    constexpr int kEntree = 13;
    constexpr int kShift = 16;
    constexpr int kControl = 17;
    constexpr int kEchap = 27;
    constexpr int kShiftMask = 1;
    constexpr int kCtrlMask = 2;
    constexpr int kToucheR = 82;
    constexpr int kHaut = 38;
    constexpr int kBas = 40;
    constexpr int kEspace = 32;
    constexpr int kRetourArriere = 8;
    constexpr int kFin = 35;
    constexpr int kDebut = 36;
    constexpr int kF1 = 112;
    constexpr int kF12 = 123;

} // namespace

ClavierListe::Action ClavierListe::ToucheBas(
    int keyCode, int shift, bool rechercheActive, bool glisse, bool boiteVisible)
{
    m_seule = keyCode == kShift || keyCode == kControl ? keyCode : 0;
    if (keyCode == kEchap && glisse) return Action::AnnuleGlisse;
    const bool ctrlR = keyCode == kToucheR && shift == kCtrlMask;
    if (rechercheActive && keyCode != kEchap) {
        if (ctrlR) return Action::ChoisitColonne;
        if (keyCode == kEntree && shift == 0) return Action::Cherche;
        if (keyCode == kBas || keyCode == kHaut) return Action::FocusListe;
        return Action::Aucune;
    }
    if (ctrlR) return Action::ChoisitColonne;
    if (keyCode == kEntree && (shift & kShiftMask)) return Action::ChercheSuivant;
    if ((keyCode == kDebut || keyCode == kFin) && shift == kShiftMask && boiteVisible) return Action::ActiveRecherche;
    if (keyCode == kF1 && shift == 0) return Action::Aide;
    if (keyCode == kF12 && shift == 0) return Action::ReactiveVue;
    return Action::Liste;
}

int ClavierListe::ToucheHaut(int keyCode)
{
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
    return (y - haut) / (hauteurLigne > 0 ? hauteurLigne : 1);
}

QString ClavierListe::BulleFiltre(bool filtre)
{
    return filtre ? QStringLiteral("Modifier le filtre actuel de la liste")
                  : QStringLiteral("Appliquer un filtre à la liste");
}

} // namespace lists
