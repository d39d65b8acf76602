#pragma once
// InfoBull, the one tooltip window of the program: a small borderless window that never takes
// the focus and shows a text beside the mouse while it rests on a control. Windows call Affiche
// from the mouse moves of their buttons and fields; its 500 ms timer hides it once the mouse has
// left the control's window.

#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"

#include <optional>

namespace print {

class InfoBull : public forms::Form
{
public:
    InfoBull();

    forms::Label Texte { this, QStringLiteral("Texte") };
    forms::Timer InfoMinuterie { this, QStringLiteral("InfoMinuterie") };

    // The earlier one-line tooltip.
    void AfficheOLD(forms::Control* controle, const std::optional<QString>& texte = std::nullopt);
    // The control's tooltip (its Tag when no text is given); no control hides it once the mouse
    // is over another window than the last one.
    void Affiche(forms::Control* controle, const std::optional<QString>& texte = std::nullopt);
    // The window whose tooltips show (0: the main window); 0 also hides the tooltip.
    void MenuhWnd(long hwnd);
    void LasthWnd(long hwnd) { m_dernier = hwnd; }
    void Desactive(bool v) { m_desactive = v; }
    void FormFixe(bool v) { m_fixe = v; }
    // Clears and hides the tooltip.
    void Cache();

protected:
    void Construit() override;
    void Form_Load() override;

private:
    bool autorise() const;
    long fenetreSousSouris() const;
    // The steps both forms share: the text to draw, or none (the tooltip then stays hidden).
    std::optional<QString> texteAMontrer(forms::Control* controle, const std::optional<QString>& texte);
    void montre(const QStringList& lignes, bool ancien);

    long m_menu = 0;
    long m_dernier = 0;
    bool m_desactive = false;
    bool m_fixe = false;
    double m_hauteurDessin = 0;
};

// The program's tooltip window (loaded on first use).
InfoBull& infoBull();
// For the window chain: forgets the control and hides, when the tooltip is loaded.
void CacheInfoBull();
// Hands the tooltip window to the windows of the layers below (core::infoBulle()).
void installeInfoBull();

} // namespace print
