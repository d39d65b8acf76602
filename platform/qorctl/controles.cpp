#include "platform/qorctl/controles.h"

#include "platform/qorctl/images.h"

#include <QPainter>
#include <QWidget>

namespace qorctl {

// StdBout ----------------------------------------------------------------------------------------

QString StdBout::texteAffiche(const QString& caption) const
{
    return caption.section(u';', 0, 0);
}

QString StdBout::Touche() const
{
    const QString c = Caption();
    const int i = c.indexOf(u';');
    return i < 0 ? QString() : c.mid(i + 1);
}

QString StdBout::texteVisible() const
{
    return texteAffiche(Caption());
}

void StdBout::Image(int genre)
{
    m_image = genre;
    Picture(imageBouton(genre));
}

void StdBout::copieDe(const forms::Control& modele)
{
    CommandButton::copieDe(modele);
    Image(static_cast<const StdBout&>(modele).m_image);
}

void StdBout::reinitialise()
{
    CommandButton::reinitialise();
    m_image = 0;
}

// QorShape ---------------------------------------------------------------------------------------

class ZoneForme : public QWidget
{
public:
    ZoneForme(QorShape* forme, QWidget* parent)
        : QWidget(parent)
        , m_forme(forme)
    {
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int e = std::max(1, m_forme->m_epaisseur);
        p.setPen(QPen(forms::couleurQt(m_forme->m_bord), e));
        p.setBrush(m_forme->m_fond ? QBrush(forms::couleurQt(m_forme->m_remplissage)) : QBrush(Qt::NoBrush));
        QRectF r = QRectF(rect()).adjusted(e / 2.0, e / 2.0, -e / 2.0, -e / 2.0);
        const int forme = m_forme->m_forme;
        // Square and circle shapes keep their sides equal, centred in the control.
        if (forme == 1 || forme == 3 || forme == 5) {
            const qreal cote = std::min(r.width(), r.height());
            r = QRectF(r.center().x() - cote / 2, r.center().y() - cote / 2, cote, cote);
        }
        const qreal arrondi = std::min(r.width(), r.height()) / 6;
        switch (forme) {
        case 2:
        case 3:
            p.drawEllipse(r);
            break;
        case 4:
        case 5:
            p.drawRoundedRect(r, arrondi, arrondi);
            break;
        default:
            p.drawRect(r);
            break;
        }
    }

private:
    QorShape* m_forme;
};

QWidget* QorShape::creeWidget(QWidget* parent)
{
    return new ZoneForme(this, parent);
}

void QorShape::Shape(int v)
{
    m_forme = v;
    widget()->update();
}

void QorShape::BorderColor(long v)
{
    m_bord = v;
    widget()->update();
}

void QorShape::BorderWidth(int v)
{
    m_epaisseur = v;
    widget()->update();
}

void QorShape::BackStyle(int v)
{
    m_fond = v;
    widget()->update();
}

void QorShape::FillColor(long v)
{
    m_remplissage = v;
    widget()->update();
}

void QorShape::copieDe(const forms::Control& modele)
{
    Control::copieDe(modele);
    const auto& m = static_cast<const QorShape&>(modele);
    m_forme = m.m_forme;
    m_bord = m.m_bord;
    m_epaisseur = m.m_epaisseur;
    m_fond = m.m_fond;
    m_remplissage = m.m_remplissage;
}

void QorShape::reinitialise()
{
    Control::reinitialise();
    m_forme = 0;
    m_bord = forms::couleurs::vbWindowText;
    m_epaisseur = 1;
    m_fond = 0;
    m_remplissage = forms::couleurs::vbWindowBackground;
}

} // namespace qorctl
