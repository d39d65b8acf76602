#pragma once
// What a window shows cut: each visible control that leaves its parent's client area, and each
// caption, label, frame title or column title wider than the room its control gives it, measured
// with the control's own font. One line a fault: "window: control: what overflows, by how much".

#include "lists/fenetres/frmqorliste.h"
#include "platform/forms/controle.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/message.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

namespace vztest {

inline QString nomControle(const forms::Control& c)
{
    return c.Index() < 0 ? c.Name() : c.Name() + QStringLiteral("(%1)").arg(c.Index());
}

// The width a single line of text takes in that widget's font; the widest line of several.
inline int largeurTexte(const QWidget& w, const QString& texte)
{
    const QFontMetrics fm(w.font());
    int largeur = 0;
    for (const QString& ligne : texte.split(u'\n'))
        largeur = std::max(largeur, fm.horizontalAdvance(ligne));
    return largeur;
}

// The room a button gives its caption: the style's contents area of a push button, the area
// right of the indicator of a check box or an option button.
inline int placeTexteBouton(const QAbstractButton& b)
{
    QStyleOptionButton opt;
    opt.initFrom(&b);
    opt.text = b.text();
    opt.rect = b.rect();
    QStyle::SubElement e = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(&b))
        e = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(&b))
        e = QStyle::SE_RadioButtonContents;
    return b.style()->subElementRect(e, &opt, &b).width();
}

// The window's name, and its caption when one window class serves many (the lists).
inline QString nomFenetre(forms::Form& f)
{
    return f.Name().compare(QLatin1String("frmQORListe"), Qt::CaseInsensitive) == 0
        ? f.Name() + QStringLiteral(" « ") + f.Caption() + QStringLiteral(" »")
        : f.Name();
}

inline QStringList debordements(forms::Form& f)
{
    QStringList fautes;
    auto faute = [&](const forms::Control& c, const QString& quoi) {
        fautes << nomFenetre(f) + QStringLiteral(": ") + nomControle(c) + QStringLiteral(": ") + quoi;
    };
    for (forms::Control* c : f.Controls()) {
        QWidget* w = c->widgetCree();
        if (!w || !w->isVisible() || w->isWindow()) continue;
        QWidget* parent = w->parentWidget();
        // A control in a scrolled area is brought into view by its scroll bars.
        const bool defile
            = parent && parent->parentWidget() && qobject_cast<QAbstractScrollArea*>(parent->parentWidget());
        if (parent && !defile && parent->isVisible()) {
            const QRect zone = parent->contentsRect();
            const QRect g = w->geometry();
            // A control parked wholly out of its parent is out of the user's way on purpose (a
            // focus catcher, a page not shown); only a control partly out is cut.
            if (!g.isEmpty() && zone.intersects(g) && !zone.contains(g)) {
                QStringList cotes;
                if (g.right() > zone.right())
                    cotes << QStringLiteral("%1 px à droite").arg(g.right() - zone.right());
                if (g.bottom() > zone.bottom())
                    cotes << QStringLiteral("%1 px en bas").arg(g.bottom() - zone.bottom());
                if (g.left() < zone.left())
                    cotes << QStringLiteral("%1 px à gauche").arg(zone.left() - g.left());
                if (g.top() < zone.top()) cotes << QStringLiteral("%1 px en haut").arg(zone.top() - g.top());
                faute(*c,
                    QStringLiteral("sort de la zone cliente de son parent (%1)")
                        .arg(cotes.join(QStringLiteral(", "))));
            }
        }
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->text().isEmpty() || !l->pixmap().isNull()) continue;
            const QRect zone = l->contentsRect();
            if (l->wordWrap()) {
                const QRect r = QFontMetrics(l->font()).boundingRect(
                    QRect(0, 0, zone.width(), 100000), Qt::TextWordWrap | int(l->alignment()), l->text());
                if (r.height() > zone.height() + 1 || r.width() > zone.width())
                    faute(*c,
                        QStringLiteral("le texte « %1 » demande %2 × %3 px, le contrôle en a %4 × %5")
                            .arg(l->text())
                            .arg(r.width())
                            .arg(r.height())
                            .arg(zone.width())
                            .arg(zone.height()));
            } else if (const int largeur = largeurTexte(*l, l->text()); largeur > zone.width()) {
                faute(*c,
                    QStringLiteral("le texte « %1 » demande %2 px, le contrôle en a %3")
                        .arg(l->text())
                        .arg(largeur)
                        .arg(zone.width()));
            }
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (b->text().isEmpty()) continue;
            const QString texte = forms::sansAccelerateur(b->text());
            const int largeur = largeurTexte(*b, texte);
            const int place = placeTexteBouton(*b);
            if (largeur > place)
                faute(*c,
                    QStringLiteral("la légende « %1 » demande %2 px, le bouton en a %3")
                        .arg(texte)
                        .arg(largeur)
                        .arg(place));
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            if (g->title().isEmpty()) continue;
            const QString texte = forms::sansAccelerateur(g->title());
            QStyleOptionGroupBox opt;
            opt.initFrom(g);
            opt.text = texte;
            opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            const int largeur = largeurTexte(*g, texte);
            // The title runs over the frame from its left corner, and must end inside it.
            const QRect titre
                = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
            if (titre.left() + largeur > g->width())
                faute(*c,
                    QStringLiteral("le titre « %1 » demande %2 px, le cadre en a %3")
                        .arg(texte)
                        .arg(largeur)
                        .arg(g->width() - titre.left()));
        }
        // The column titles of a list or tree.
        for (QHeaderView* h : w->findChildren<QHeaderView*>()) {
            if (!h->isVisible() || h->orientation() != Qt::Horizontal || !h->model()) continue;
            const QFontMetrics fm(h->font());
            const int marge = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            for (int i = 0; i < h->count(); ++i) {
                if (h->isSectionHidden(i) || h->sectionSize(i) == 0) continue;
                const QString titre = h->model()->headerData(i, Qt::Horizontal).toString();
                const int largeur = fm.horizontalAdvance(titre) + marge;
                if (largeur > h->sectionSize(i))
                    faute(*c,
                        QStringLiteral("le titre de colonne « %1 » demande %2 px, la colonne en a %3")
                            .arg(titre)
                            .arg(largeur)
                            .arg(h->sectionSize(i)));
            }
        }
    }
    return fautes;
}

// The list window draws its own columns: each title and each cell of the page has the column's
// width less 4 pixels a side, in the list's font. A column that runs past the window's right edge
// is brought into view by scrolling and is left out.
inline QStringList debordementsListe(lists::frmQORListe& l)
{
    QStringList fautes = debordements(l);
    const QList<QStringList> page = l.TextesPage();
    if (page.size() < 4) return fautes;
    const QFontMetrics fm(l.pic.widget()->font());
    const int visible = l.pic.widget()->width();
    for (int j = 0; j < page.at(0).size(); ++j) {
        const QStringList bords = page.at(2).at(j).split(u':');
        const int gauche = bords.value(0).toInt();
        const int droite = bords.value(1).toInt();
        if (gauche < 0 || droite >= visible) continue;
        const int place = droite - gauche - 8;
        QStringList textes { page.at(0).at(j) };
        for (int i = 4; i < page.size(); ++i)
            textes << page.at(i).value(j);
        for (const QString& t : std::as_const(textes)) {
            const int largeur = fm.horizontalAdvance(t);
            if (largeur > place) {
                fautes << nomFenetre(l) + QStringLiteral(": colonne « ") + page.at(0).at(j)
                        + QStringLiteral(" »: le texte « %1 » demande %2 px, la colonne en a %3")
                              .arg(t)
                              .arg(largeur)
                              .arg(place);
                break;
            }
        }
    }
    return fautes;
}

} // namespace vztest
