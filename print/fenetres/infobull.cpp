/*
 * Shows the text of the control under the mouse in one small window placed beside the pointer.
 * Affiche and AfficheOLD first ask autorise whether the active window may have tooltips, then
 * texteAMontrer for the text, then montre to measure, place and raise the window. m_dernier holds
 * the widget the text was shown for, so repeated mouse moves over it change nothing. The timer
 * goes through the same path with no control, which ends in Cache once the mouse is elsewhere.
 */
#include "print/fenetres/infobull.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/infobulle.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/stdsais.h"
#include "print/infobulle.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QWidget>

namespace print {

namespace {
    constexpr int Twips = forms::Screen::TwipsPerPixelX;
    constexpr long FondInfoBulle = 0xE1FFFF; // pale yellow
} // namespace

InfoBull::InfoBull()
    : Form(QStringLiteral("InfoBull"))
{
    // A null control never brings a text: texteAMontrer either returns early, the mouse still
    // being over m_dernier, or hides the window.
    InfoMinuterie.Tick = [this] { Affiche(nullptr); };
}

void InfoBull::Construit()
{
    BorderStyle(forms::vbBSNone);
    ControlBox(false);
    Move(0, 0, 1500, 285);
    BackColor(FondInfoBulle);
    Texte.Move(0, 0, 1500, 285);
    Texte.BackColor(FondInfoBulle);
    InfoMinuterie.Interval(500);
    InfoMinuterie.Enabled(true);
}

void InfoBull::Form_Load()
{
    m_dernier = 0;
    // Taken before montre first resizes the window; HauteurInfoBulle needs the height as designed,
    // not that of the last text.
    m_hauteurDessin = Height();
    SansActivation(true);
}

void InfoBull::MenuhWnd(long hwnd)
{
    m_menu = hwnd;
    if (hwnd == 0) Cache();
}

void InfoBull::Cache()
{
    m_dernier = 0;
    if (!Loaded()) return;
    Texte.Caption(QString());
    Hide();
}

bool InfoBull::autorise() const
{
    forms::Form* actif = forms::Screen::ActiveForm();
    if (!actif) return false;
    if (m_menu) return actif->hWnd() == m_menu;
    forms::Form* principale = core::FenetrePrincipale();
    return principale && actif == principale;
}

long InfoBull::fenetreSousSouris() const
{
    // The widget's address serves as its identity; it is 0 when the pointer is over none of this
    // program's widgets.
    return static_cast<long>(reinterpret_cast<quintptr>(QApplication::widgetAt(QCursor::pos())));
}

std::optional<QString> InfoBull::texteAMontrer(forms::Control* controle, const std::optional<QString>& texte)
{
    const long sous = fenetreSousSouris();
    if (sous != 0 && sous == m_dernier) return std::nullopt; // already shown for that window
    // Hidden before the tests below, so that whichever of them refuses, no text of the previous
    // control stays on screen.
    Cache();
    if (m_desactive) return std::nullopt;
    if (!controle) {
        m_dernier = 0;
        return std::nullopt;
    }
    QWidget* w = controle->widget();
    if (!w || !w->isVisible()) return std::nullopt;
    // The mouse strictly inside the control.
    const QRect zone(w->mapToGlobal(QPoint(0, 0)), w->size());
    const QPoint souris = QCursor::pos();
    // QRect's right is left + width - 1: a control 100 pixels wide at x = 200 accepts 201 to 298.
    if (!(souris.x() > zone.left() && souris.x() < zone.right() && souris.y() > zone.top()
            && souris.y() < zone.bottom()))
        return std::nullopt;
    const QString t = texte.value_or(controle->Tag());
    if (t.isEmpty()) return std::nullopt;
    // Set only once there is a text, so a control refused above is examined again at the next
    // mouse move.
    m_dernier = sous;
    return t;
}

void InfoBull::Affiche(forms::Control* controle, const std::optional<QString>& texte)
{
    try {
        if (!autorise()) return;
        if (auto* champ = dynamic_cast<qorctl::StdSais*>(controle)) {
            if (texte) champ->Tag(*texte);
            // The Tag fills an empty Hint only; a Hint already there is kept.
            if (champ->Hint().isEmpty() && !champ->Tag().isEmpty()) champ->Hint(champ->Tag());
            if (!champ->Hint().isEmpty()) return; // the field shows its own
        }
        if (const std::optional<QString> t = texteAMontrer(controle, texte))
            montre(LignesInfoBulle(*t), false);
    } catch (...) {
        Cache();
    }
}

void InfoBull::AfficheOLD(forms::Control* controle, const std::optional<QString>& texte)
{
    try {
        if (!autorise()) return;
        if (const std::optional<QString> t = texteAMontrer(controle, texte))
            montre({ QLatin1Char(' ') + *t + QStringLiteral("  ") }, true);
    } catch (...) {
        Cache();
    }
}

void InfoBull::montre(const QStringList& lignes, bool ancien)
{
    forms::Load(*this);
    const QFontMetrics m(Texte.widget()->font());
    int largeur = 0;
    for (const QString& l : lignes)
        largeur = std::max(largeur, m.horizontalAdvance(l));
    largeur *= Twips;
    const int lettre = m.height() * Twips;
    const int hauteur = ancien
        ? lettre
        : HauteurInfoBulle(static_cast<int>(lignes.size()), lettre, static_cast<int>(m_hauteurDessin));
    if (m_fixe) {
        Width(largeur);
        if (!ancien) Height(hauteur);
    } else {
        // The pointer comes in pixels while the form is placed in twips, hence the factor.
        const QPoint souris = QCursor::pos() * Twips;
        const QRect r = PlaceInfoBulle(souris, QSize(largeur, hauteur),
            QSize(static_cast<int>(forms::Screen::Width()), static_cast<int>(forms::Screen::Height())),
            16 * Twips);
        Move(r.left(), r.top(), r.width(), ancien ? Height() : r.height());
    }
    Texte.Move(0, 0, Width(), Height());
    Texte.Caption(lignes.join(QLatin1Char('\n')));
    // Shown without taking the activation from the window under the mouse (a Show would).
    if (QWidget* w = widget()) {
        w->show();
        w->raise();
    }
    // FormFixe holds for one display: that one keeps the window where it stands, the next follows
    // the mouse again.
    m_fixe = false;
}

InfoBull& infoBull()
{
    return forms::Instance<InfoBull>();
}

void CacheInfoBull()
{
    // Searches the loaded forms instead of calling infoBull(), which would load the window just to
    // hide it.
    for (forms::Form* f : forms::Forms())
        if (auto* i = dynamic_cast<InfoBull*>(f)) i->Cache();
}

void installeInfoBull()
{
    class Adaptateur : public core::InfoBulle
    {
    public:
        void MenuFenetre(forms::Form* fenetre) override
        {
            infoBull().MenuhWnd(fenetre ? fenetre->hWnd() : 0);
        }
        void Affiche(forms::Control& controle) override { infoBull().Affiche(&controle); }
    };
    // Static because core is given its address, which must outlive this call.
    static Adaptateur adaptateur;
    core::installeInfoBulle(&adaptateur);
}

} // namespace print
