#include "vatreturn/fenetres/cellules.h"

#include "vatreturn/edition.h"

#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"

#include <QHash>
#include <QSize>

namespace vatreturn {

namespace donnees {
    extern const unsigned char cellules2008[];
    extern const int cellules2008Taille;
    extern const unsigned char page1[];
    extern const int page1Taille;
    extern const unsigned char page2[];
    extern const int page2Taille;
    extern const unsigned char page3[];
    extern const int page3Taille;
    extern const unsigned char page4[];
    extern const int page4Taille;
} // namespace donnees

namespace {

    const QHash<QString, unsigned>& drapeaux()
    {
        static const QHash<QString, unsigned> d {
            { QStringLiteral("majuscules"), CelluleTVA::Majuscules },
            { QStringLiteral("lecture"), CelluleTVA::LectureSeule },
            { QStringLiteral("inactif"), CelluleTVA::Inactive },
            { QStringLiteral("cache"), CelluleTVA::Cachee },
            { QStringLiteral("sanstab"), CelluleTVA::SansTabulation },
            { QStringLiteral("liste"), CelluleTVA::Liste },
            { QStringLiteral("impression"), CelluleTVA::Impression },
            { QStringLiteral("un"), CelluleTVA::UnCaractere },
            { QStringLiteral("lettres"), CelluleTVA::Lettres },
            { QStringLiteral("chiffres"), CelluleTVA::Chiffres },
            { QStringLiteral("annexe"), CelluleTVA::Annexe },
        };
        return d;
    }

    [[noreturn]] void ligneIncorrecte(int numero, const QString& pourquoi)
    {
        throw vb::Erreur(vb::ErrAppelIncorrect,
            QStringLiteral("Table des cellules, ligne %1 : %2").arg(numero).arg(pourquoi));
    }

} // namespace

QList<CelluleTVA> lisCellules(const QByteArray& texte)
{
    QList<CelluleTVA> cellules;
    const QList<QByteArray> lignes = texte.split('\n');
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        const QString ligne = QString::fromUtf8(lignes.at(i)).trimmed();
        const int numero = static_cast<int>(i) + 1;
        if (ligne.isEmpty() || ligne.startsWith(QLatin1Char('#'))) continue;
        const QStringList champs = ligne.split(QLatin1Char(';'));
        if (champs.size() != 10) ligneIncorrecte(numero, QStringLiteral("10 champs attendus"));
        CelluleTVA c;
        int nombres[6] = {};
        const int positions[6] = { 0, 1, 5, 6, 7, 8 };
        for (int k = 0; k < 6; ++k) {
            bool ok = false;
            nombres[k] = champs.at(positions[k]).toInt(&ok);
            if (!ok || nombres[k] < 0 || nombres[k] > 5000)
                ligneIncorrecte(numero, QStringLiteral("nombre incorrect '%1'").arg(champs.at(positions[k])));
        }
        c.page = nombres[0];
        c.tabulation = nombres[1];
        c.nom = champs.at(2);
        if (c.nom.isEmpty()) ligneIncorrecte(numero, QStringLiteral("nom vide"));
        if (champs.at(3) != QLatin1String("-")) {
            c.codeImprime = champs.at(3);
            c.codeRubrique = champs.at(4);
        }
        c.place = QRect(nombres[2], nombres[3], nombres[4], nombres[5]);
        for (const QString& d : champs.at(9).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const auto it = drapeaux().constFind(d.trimmed());
            if (it == drapeaux().constEnd())
                ligneIncorrecte(numero, QStringLiteral("drapeau inconnu '%1'").arg(d));
            c.drapeaux |= *it;
        }
        cellules.append(c);
    }
    return cellules;
}

const QList<CelluleTVA>& cellules2008()
{
    static const QList<CelluleTVA> table = lisCellules(QByteArray::fromRawData(
        reinterpret_cast<const char*>(donnees::cellules2008), donnees::cellules2008Taille));
    return table;
}

const QList<CelluleTVA>& cellulesEdition(const Edition& edition)
{
    const Edition& reference = Edition2008();
    if (&edition == &reference) return cellules2008();
    static QHash<const Edition*, QList<CelluleTVA>> tables;
    auto trouvee = tables.constFind(&edition);
    if (trouvee != tables.constEnd()) return *trouvee;
    QList<CelluleTVA> table = cellules2008();
    for (CelluleTVA& c : table) {
        qsizetype i = 0;
        while (i < reference.cellules.size() && reference.cellules.at(i).nom != c.nom)
            ++i;
        if (i < reference.cellules.size() && i < edition.cellules.size()) {
            const Edition::Cellule& propre = edition.cellules.at(i);
            c.nom = propre.nom;
            c.codeRubrique = propre.nom.mid(3 + c.codeImprime.size());
            c.place.moveTo(propre.gauche, propre.haut);
        } else if (c.page == kNbPages2008 && !c.codeRubrique.isEmpty()) {
            c.place.translate(0, edition.decalageAnnexe);
        }
    }
    return *tables.insert(&edition, table);
}

QSize taillePage2008(int page)
{
    switch (page) {
    case 1:
        return { 739, 1094 };
    case 2:
        return { 724, 1092 };
    case 3:
        return { 740, 1096 };
    case 4:
        return { 743, 1096 };
    default:
        return {};
    }
}

QByteArray imagePage2008(int page)
{
    const auto brut = [](const unsigned char* d, int n) {
        return QByteArray::fromRawData(reinterpret_cast<const char*>(d), n);
    };
    switch (page) {
    case 1:
        return brut(donnees::page1, donnees::page1Taille);
    case 2:
        return brut(donnees::page2, donnees::page2Taille);
    case 3:
        return brut(donnees::page3, donnees::page3Taille);
    case 4:
        return brut(donnees::page4, donnees::page4Taille);
    default:
        return {};
    }
}

} // namespace vatreturn
