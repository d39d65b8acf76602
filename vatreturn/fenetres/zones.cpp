/*
 * Builds the Qt widgets behind the scroll box, the page frame and the top bar's separators. The
 * scroll box is a scroll area around one inner widget, which holds the child controls and whose
 * fixed size, set through Plage, gives the scroll ranges. Wheel and resize events are handed to
 * the box's own handlers, and the position methods read or move the scroll bars directly.
 */
#include "vatreturn/fenetres/zones.h"

#include <QApplication>
#include <QFrame>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace vatreturn {

namespace {

    class Zone : public QScrollArea
    {
    public:
        Zone(BoiteDefilement* boite, QWidget* parent)
            : QScrollArea(parent)
            , m_boite(boite)
        {
            setFrameShape(QFrame::NoFrame);
            setWidgetResizable(false);
            auto* interieur = new QWidget;
            interieur->setAutoFillBackground(true);
            setWidget(interieur);
            verticalScrollBar()->setSingleStep(49);
            verticalScrollBar()->setTracking(true);
            horizontalScrollBar()->setTracking(true);
            // A cell reached by Tab, the arrows or a click is brought into view, whatever the
            // window's size: the page is larger than many screens.
            connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* recu) {
                // The new focus is null when focus leaves the application, and widgets outside the
                // scrolled area are ignored.
                if (recu && widget() && widget()->isAncestorOf(recu)) ensureWidgetVisible(recu, 10, 10);
            });
        }

    protected:
        void wheelEvent(QWheelEvent* e) override
        {
            const int delta = e->angleDelta().y();
            // The base handler is not called, so the wheel scrolls only if MouseWheel sets a new
            // position.
            if (m_boite->MouseWheel) m_boite->declenche(m_boite->MouseWheel, delta);
            e->accept();
        }
        void resizeEvent(QResizeEvent* e) override
        {
            // The base class runs first, so the scroll ranges are up to date when the handler
            // reads or moves the position.
            QScrollArea::resizeEvent(e);
            if (m_boite->Resize) m_boite->declenche(m_boite->Resize);
        }

    private:
        BoiteDefilement* m_boite;
    };

    class Cadre : public QWidget
    {
    public:
        using QWidget::QWidget;

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.setPen(Qt::black);
            // A one-pixel pen draws the right and bottom edges at x + width and y + height, so a
            // 100-pixel widget needs a 99-pixel rectangle to show them.
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    };

} // namespace

QWidget* BoiteDefilement::creeWidget(QWidget* parent)
{
    return new Zone(this, parent);
}

QScrollArea* BoiteDefilement::zone() const
{
    // The cast relies on creeWidget having made a Zone.
    return static_cast<QScrollArea*>(widget());
}

QWidget* BoiteDefilement::zoneClient() const
{
    return zone()->widget();
}

void BoiteDefilement::Plage(int largeur, int hauteur)
{
    zone()->widget()->setFixedSize(largeur, hauteur);
}

int BoiteDefilement::PositionVerticale() const
{
    return zone()->verticalScrollBar()->value();
}

void BoiteDefilement::PositionVerticale(int v)
{
    // The scroll bar clamps the value: from 50, a wheel step of 120 asks for -70 and lands on 0.
    zone()->verticalScrollBar()->setValue(v);
}

int BoiteDefilement::PositionHorizontale() const
{
    return zone()->horizontalScrollBar()->value();
}

void BoiteDefilement::PositionHorizontale(int v)
{
    zone()->horizontalScrollBar()->setValue(v);
}

QSize BoiteDefilement::TaillePlage() const
{
    return zone()->widget()->size();
}

int BoiteDefilement::LargeurClient() const
{
    return zone()->viewport()->width();
}

QWidget* CadreLiseret::creeWidget(QWidget* parent)
{
    auto* w = new Cadre(parent);
    // Clicks pass through the frame to the cells it covers.
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->setFocusPolicy(Qt::NoFocus);
    return w;
}

QWidget* Separateur::creeWidget(QWidget* parent)
{
    auto* w = new QFrame(parent);
    w->setFrameShape(QFrame::VLine);
    w->setFrameShadow(QFrame::Sunken);
    w->setFocusPolicy(Qt::NoFocus);
    return w;
}

} // namespace vatreturn
