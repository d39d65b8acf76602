#include "dialogs/fenetres/frmwait.h"

#include "core/fenetres/chainefenetre.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/attente.h"

#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace dialogs {

FrmWait::FrmWait()
    : forms::Form(QStringLiteral("FrmWait"))
{
}

QPixmap FrmWait::image(int numero)
{
    // A dial whose hand turns a quarter at each step.
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0, 0, 128), 2));
    g.setBrush(QColor(255, 255, 224));
    g.drawEllipse(QRectF(2, 2, 28, 28));
    g.translate(16, 16);
    g.rotate(90.0 * ((numero - 1) % 4));
    g.setPen(QPen(QColor(128, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(0, 0), QPointF(0, -10));
    return p;
}

void FrmWait::Construit()
{
    Caption(QStringLiteral("Patientez..."));
    BorderStyle(forms::vbFixedDialog);
    ControlBox(false);
    KeyPreview(true);
    Move(0, 0, 6300, 2550);
    IFiche.Move(240, 240, 480, 480);
    forms::Label& tache = Wtache.cree(0);
    tache.Caption(QStringLiteral("Tache"));
    tache.Move(960, 180, 5100, 900);
    forms::Label& message = Wtache.cree(1);
    message.Caption(QStringLiteral("Message"));
    message.Move(960, 1140, 5100, 600);
    qorctl::StdBout& abandon = Bouton.cree(0);
    abandon.Caption(QStringLiteral("&Abandonner;Ech"));
    abandon.Move(4500, 1800, 1560, 360);
    // No click handler: the wait sees the release on the button as it polls.
    Time.Enabled(true);
    Time.Interval(0);
    Time.Tick = [this] {
        m_image = m_image % 4 + 1;
        IFiche.Picture(image(m_image));
        forms::DoEvents();
    };
}

void FrmWait::Form_Load()
{
    m_image = 1;
    m_demarre = false;
    m_lancee = false;
    m_abandon = false;
    if (!m_reservation) m_reservation = &reservationAttendue();
    IFiche.Picture(image(1));
    Move((forms::Screen::Width() - Width()) / 2, (forms::Screen::Height() - Height()) / 2);
}

void FrmWait::Form_Activate()
{
    // Only the first activation waits: one that comes late, once the window has hidden itself,
    // must not register the task a second time.
    if (m_lancee) return;
    m_lancee = true;
    m_demarre = true;
    m_guetteur.surveille(widget(), Bouton(0).widget());
    Time.Interval(1000);
    // The wait runs once the activation is over, inside the display's own event loop.
    QTimer::singleShot(0, widget(), [this] { attente(); });
}

void FrmWait::attente()
{
    const QString argument = Tag();
    const int tab = argument.indexOf(QLatin1Char('\t'));
    const QString tache = tab < 0 ? argument : argument.left(tab);
    const QString conflits = tab < 0 ? QString() : argument.mid(tab + 1);
    Tag(QStringLiteral("True"));
    vb::HorlogeAttente& horloge = vb::HorlogeAttente::courante();
    const double debut = horloge.secondes();
    for (;;) {
        if (m_delaiMaxi > 0 && horloge.secondes() - debut > m_delaiMaxi) break;
        if (m_reservation->ReserveTache(tache, conflits).isEmpty()) {
            ferme();
            return;
        }
        if (m_abandon || m_guetteur.leve()) break;
        forms::DoEvents();
        if (!Loaded() || !m_demarre) return;
        // A short rest, so that the other workstations reach the file between two tries.
        horloge.pause(10);
    }
    Tag(QStringLiteral("False"));
    ferme();
}

void FrmWait::ferme()
{
    m_demarre = false;
    Time.Interval(0);
    Hide();
}

void FrmWait::Form_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode == forms::vbKeyEscape) {
        m_abandon = true;
        KeyCode = 0;
    }
}

void FrmWait::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // Closed by the user while it waits: the same as giving up.
    if (UnloadMode == forms::vbFormControlMenu && m_demarre) {
        Cancel = 1;
        m_abandon = true;
    }
}

void FrmWait::Form_Unload(int& Cancel)
{
    (void)Cancel;
    m_demarre = false;
    core::FermeFenetre(*this);
}

} // namespace dialogs
