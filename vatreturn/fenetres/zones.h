#pragma once
// The controls of the return window that the forms run time has no kind for: the scroll box
// that holds the page panels (fixed scroll ranges, the wheel scrolling by its delta in pixels),
// the one-pixel frame drawn around the page shown, and the sunken separators of the top bar.

#include "platform/forms/controle.h"

class QScrollArea;

namespace vatreturn {

class BoiteDefilement : public forms::Control
{
public:
    using forms::Control::Control;
    QString TypeName() const override { return QStringLiteral("TScrollBox"); }
    QWidget* zoneClient() const override;
    // The scrolled area's size in pixels.
    void Plage(int largeur, int hauteur);
    int PositionVerticale() const;
    void PositionVerticale(int v);
    int PositionHorizontale() const;
    void PositionHorizontale(int v);
    // The scrolled area's size in pixels.
    QSize TaillePlage() const;
    // The client width in pixels (what the viewport shows).
    int LargeurClient() const;

    // The wheel: the delta (120 a notch); the new position is the current one minus it.
    forms::Evenement<int> MouseWheel;
    forms::Evenement<> Resize;

    QScrollArea* zone() const;

protected:
    QWidget* creeWidget(QWidget* parent) override;
};

class CadreLiseret : public forms::Control
{
public:
    using forms::Control::Control;
    QString TypeName() const override { return QStringLiteral("TShape"); }

protected:
    QWidget* creeWidget(QWidget* parent) override;
};

// A sunken vertical line between groups of the top bar's buttons.
class Separateur : public forms::Control
{
public:
    using forms::Control::Control;
    QString TypeName() const override { return QStringLiteral("TBevel"); }

protected:
    QWidget* creeWidget(QWidget* parent) override;
};

} // namespace vatreturn
