#include "platform/qorctl/images.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>

namespace qorctl {

namespace {

    const QColor kVert(40, 150, 60);
    const QColor kRouge(200, 40, 40);
    const QColor kBleu(40, 90, 190);
    const QColor kEncre(60, 60, 60);
    const QColor kPapier(250, 250, 245);
    const QColor kJaune(240, 200, 60);

    void page(QPainter& p, QRectF r)
    {
        p.setPen(QPen(kEncre, 1.5));
        p.setBrush(kPapier);
        p.drawRect(r);
    }

    void lignes(QPainter& p, qreal x1, qreal x2, qreal y, int n, qreal pas = 5)
    {
        p.setPen(QPen(kEncre, 1.5));
        for (int i = 0; i < n; ++i)
            p.drawLine(QPointF(x1, y + i * pas), QPointF(x2, y + i * pas));
    }

    void signe(QPainter& p, QPointF centre, const QColor& couleur, bool plus)
    {
        p.setPen(QPen(couleur, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(centre + QPointF(-6, 0), centre + QPointF(6, 0));
        if (plus) p.drawLine(centre + QPointF(0, -6), centre + QPointF(0, 6));
    }

    void dessineFleche(QPainter& p, bool versLeHaut)
    {
        const qreal s = versLeHaut ? 1 : -1;
        QPolygonF f;
        f << QPointF(16, 16 - 12 * s) << QPointF(27, 16 - s) << QPointF(20, 16 - s)
          << QPointF(20, 16 + 12 * s) << QPointF(12, 16 + 12 * s) << QPointF(12, 16 - s)
          << QPointF(5, 16 - s);
        p.setPen(QPen(kBleu.darker(), 1.5));
        p.setBrush(kBleu);
        p.drawPolygon(f);
    }

    void triangle(QPainter& p, bool versLaDroite)
    {
        const qreal s = versLaDroite ? 1 : -1;
        QPolygonF t;
        t << QPointF(16 - 9 * s, 5) << QPointF(16 + 10 * s, 16) << QPointF(16 - 9 * s, 27);
        p.setPen(QPen(kBleu.darker(), 1.5));
        p.setBrush(kBleu);
        p.drawPolygon(t);
    }

    void entonnoir(QPainter& p, bool plein)
    {
        QPolygonF e;
        e << QPointF(4, 5) << QPointF(28, 5) << QPointF(19, 16) << QPointF(19, 27) << QPointF(13, 24)
          << QPointF(13, 16);
        p.setPen(QPen(kEncre, 1.5));
        p.setBrush(plein ? QBrush(kBleu) : QBrush(kPapier));
        p.drawPolygon(e);
    }

    void cercleLettre(QPainter& p, const QColor& couleur, const QString& lettre)
    {
        p.setPen(Qt::NoPen);
        p.setBrush(couleur);
        p.drawEllipse(QRectF(3, 3, 26, 26));
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(20);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, lettre);
    }

    void dessine(QPainter& p, int genre)
    {
        switch (genre) {
        case 1: { // Valider
            QPainterPath coche;
            coche.moveTo(5, 17);
            coche.lineTo(13, 25);
            coche.lineTo(27, 7);
            p.setPen(QPen(kVert, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(coche);
            break;
        }
        case 2: // QuitterFermer
            p.setPen(QPen(kRouge, 5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(7, 7), QPointF(25, 25));
            p.drawLine(QPointF(25, 7), QPointF(7, 25));
            break;
        case 3: // Imprimer
            page(p, QRectF(9, 3, 14, 10));
            p.setPen(QPen(kEncre, 1.5));
            p.setBrush(QColor(190, 190, 190));
            p.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
            page(p, QRectF(9, 19, 14, 10));
            break;
        case 4: // Informations
            cercleLettre(p, kBleu, QStringLiteral("i"));
            break;
        case 5: // Compléments
            page(p, QRectF(5, 5, 22, 22));
            signe(p, QPointF(16, 16), kBleu, true);
            break;
        case 6: // Supprimer ligne
            lignes(p, 3, 29, 6, 3, 6);
            signe(p, QPointF(21, 24), kRouge, false);
            break;
        case 7: // Insérer ligne
            lignes(p, 3, 29, 6, 3, 6);
            signe(p, QPointF(21, 24), kVert, true);
            break;
        case 8: { // Préférences: a toothed wheel
            p.setPen(QPen(kEncre, 4));
            for (int i = 0; i < 8; ++i) {
                p.save();
                p.translate(16, 16);
                p.rotate(i * 45);
                p.drawLine(QPointF(0, 9), QPointF(0, 13));
                p.restore();
            }
            p.setPen(QPen(kEncre, 1.5));
            p.setBrush(QColor(170, 170, 170));
            p.drawEllipse(QPointF(16, 16), 9, 9);
            p.setBrush(kPapier);
            p.drawEllipse(QPointF(16, 16), 3.5, 3.5);
            break;
        }
        case 9: // Note à prendre
        case 10: // Note prise
            p.setPen(QPen(kEncre, 1.5));
            p.setBrush(kJaune);
            p.drawRect(QRectF(5, 4, 22, 24));
            if (genre == 10) lignes(p, 9, 23, 10, 4);
            break;
        case 11: // Précédent
            triangle(p, false);
            break;
        case 12: // Suivant
            triangle(p, true);
            break;
        case 13: // Créer
            page(p, QRectF(6, 3, 18, 24));
            signe(p, QPointF(22, 23), kVert, true);
            break;
        case 14: { // Modifier: a pencil
            p.save();
            p.translate(16, 16);
            p.rotate(45);
            p.setPen(QPen(kEncre, 1.5));
            p.setBrush(kJaune);
            p.drawRect(QRectF(-4, -14, 8, 20));
            QPolygonF pointe;
            pointe << QPointF(-4, 6) << QPointF(4, 6) << QPointF(0, 13);
            p.setBrush(kPapier);
            p.drawPolygon(pointe);
            p.restore();
            break;
        }
        case 15: // Supprimer
            page(p, QRectF(6, 3, 18, 24));
            p.setPen(QPen(kRouge, 4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(15, 16), QPointF(27, 28));
            p.drawLine(QPointF(27, 16), QPointF(15, 28));
            break;
        case 16: // Copier
            page(p, QRectF(4, 3, 15, 19));
            page(p, QRectF(13, 10, 15, 19));
            break;
        case 17: // Historique: a clock
            p.setPen(QPen(kEncre, 2));
            p.setBrush(kPapier);
            p.drawEllipse(QRectF(3, 3, 26, 26));
            p.drawLine(QPointF(16, 16), QPointF(16, 8));
            p.drawLine(QPointF(16, 16), QPointF(22, 19));
            break;
        case 18: // Filtre
            entonnoir(p, false);
            break;
        case 19: // Filtre plein
            entonnoir(p, true);
            break;
        case 20: // Sauver paramètres: a disk
            p.setPen(QPen(kEncre, 1.5));
            p.setBrush(kBleu);
            p.drawRect(QRectF(4, 4, 24, 24));
            p.setBrush(kPapier);
            p.drawRect(QRectF(9, 4, 14, 9));
            p.drawRect(QRectF(8, 18, 16, 10));
            break;
        case 21: // Charger paramètres: an open folder
            p.setPen(QPen(kEncre, 1.5));
            p.setBrush(kJaune.darker(115));
            p.drawRect(QRectF(3, 8, 24, 18));
            p.setBrush(kJaune);
            p.drawPolygon(QPolygonF { QPointF(3, 26), QPointF(8, 14), QPointF(30, 14), QPointF(27, 26) });
            break;
        case 22: { // Graphique
            const std::array<qreal, 3> hauteurs { 10, 20, 14 };
            const std::array<QColor, 3> couleurs { kRouge, kBleu, kVert };
            p.setPen(QPen(kEncre, 1));
            for (int i = 0; i < 3; ++i) {
                p.setBrush(couleurs[i]);
                p.drawRect(QRectF(5 + i * 8, 28 - hauteurs[i], 6, hauteurs[i]));
            }
            p.drawLine(QPointF(3, 28), QPointF(29, 28));
            break;
        }
        case 23: // Aide
            cercleLettre(p, kBleu, QStringLiteral("?"));
            break;
        case 24: // Flèche haut
            dessineFleche(p, true);
            break;
        case 25: // Flèche bas
            dessineFleche(p, false);
            break;
        case 26: // Séparateur
            p.setPen(QPen(QColor(128, 128, 128), 1));
            p.drawLine(QPointF(15, 2), QPointF(15, 30));
            p.setPen(QPen(Qt::white, 1));
            p.drawLine(QPointF(16, 2), QPointF(16, 30));
            break;
        default:
            break;
        }
    }

} // namespace

QPixmap imageBouton(int genre, int taille)
{
    if (genre < 1 || genre > kNombreImages) return {};
    QPixmap image(taille, taille);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(taille / 32.0, taille / 32.0);
    dessine(p, genre);
    return image;
}

QString nomImageBouton(int genre)
{
    static const char* const noms[kNombreImages] = {
        "Valider",
        "QuitterFermer",
        "Imprimer",
        "Informations",
        "Compléments",
        "Supprimer ligne",
        "Insérer ligne",
        "Préférences",
        "Note à prendre",
        "Note prise",
        "Précédent",
        "Suivant",
        "Créer",
        "Modifier",
        "Supprimer",
        "Copier",
        "Historique",
        "Filtre",
        "Filtre plein",
        "Sauver paramètres",
        "Charger paramètres",
        "Graphique",
        "Aide",
        "Flèche haut",
        "Flèche bas",
        "Séparateur",
    };
    if (genre < 1 || genre > kNombreImages) return QStringLiteral("Aucune");
    return QString::fromUtf8(noms[genre - 1]);
}

} // namespace qorctl
