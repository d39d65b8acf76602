#pragma once
// The maker's button, label, check box, frame and shape. They behave as the run time's
// standard controls, with what the windows expect of the maker's ones: a button caption
// "text;key" shows only its text, a button has a picture kind, a check box a Valeur.

#include "platform/forms/controles.h"

namespace qorctl {

// A button. Its caption "&Valider;F2" shows "&Valider"; the key after ";" is pressed by the
// windows' key handling. Its picture is one of the kinds 1 to 26 (images.h), greyed with it.
class StdBout : public forms::CommandButton
{
public:
    using CommandButton::CommandButton;
    QString TypeName() const override { return QStringLiteral("StdBout"); }

    // The key name after ";" ("F2", "Echap"), empty when the caption has none.
    QString Touche() const;
    // The picture kind (0: none).
    int Image() const { return m_image; }
    void Image(int genre);
    QString texteVisible() const override;

protected:
    QString texteAffiche(const QString& caption) const override;
    void copieDe(const forms::Control& modele) override;
    void reinitialise() override;

private:
    int m_image = 0;
};

class StdLabel : public forms::Label
{
public:
    using Label::Label;
    QString TypeName() const override { return QStringLiteral("StdLabel"); }
};

// A check box whose Valeur is 0 unchecked, 1 checked, 2 greyed.
class StdCoche : public forms::CheckBox
{
public:
    using CheckBox::CheckBox;
    QString TypeName() const override { return QStringLiteral("StdCoche"); }
    int Valeur() const { return Value(); }
    void Valeur(int v) { Value(v); }
};

// A frame that holds other controls, with or without a caption.
class StdCarre : public forms::Frame
{
public:
    using Frame::Frame;
    QString TypeName() const override { return QStringLiteral("StdCarre"); }
};

// A drawn shape that may hold other controls: rectangle, square, oval, circle, rounded
// rectangle or rounded square (VB's Shape numbers 0 to 5).
class QorShape : public forms::Control
{
public:
    using Control::Control;
    QString TypeName() const override { return QStringLiteral("QorShape"); }

    int Shape() const { return m_forme; }
    void Shape(int v);
    long BorderColor() const { return m_bord; }
    void BorderColor(long v);
    int BorderWidth() const { return m_epaisseur; }
    void BorderWidth(int v);
    // 0 transparent, 1 opaque (the fill colour).
    int BackStyle() const { return m_fond; }
    void BackStyle(int v);
    long FillColor() const { return m_remplissage; }
    void FillColor(long v);

protected:
    QWidget* creeWidget(QWidget* parent) override;
    void copieDe(const forms::Control& modele) override;
    void reinitialise() override;

private:
    friend class ZoneForme;
    int m_forme = 0;
    long m_bord = forms::couleurs::vbWindowText;
    int m_epaisseur = 1;
    int m_fond = 0;
    long m_remplissage = forms::couleurs::vbWindowBackground;
};

} // namespace qorctl
