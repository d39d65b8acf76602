/*
 * Turns the embedded text table of the 2008 cells into a list, derives another edition's table
 * from it, and gives the size and picture of each page. The 2008 table is parsed once, on first
 * request; cellulesEdition then returns it as it is or passes a copy through appliqueEdition and
 * caches the result by edition. Page pictures and sizes take no part in this: they are looked up
 * directly by edition and page number.
 */
#include "vatreturn/fenetres/cellules.h"

#include "vatreturn/edition.h"

#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"

#include <QHash>
#include <QSize>

namespace vatreturn {

// The files the build compiles into the library (embarque.cmake): their bytes and their size.
#define VZ_DONNEE_TVA(nom)                                                                                   \
    extern const unsigned char nom[];                                                                        \
    extern const int nom##Taille;
namespace donnees {
    // Each line declares two symbols, here cellules2008 and cellules2008Taille; both must exist
    // under these exact names when the library is linked.
    VZ_DONNEE_TVA(cellules2008)
    VZ_DONNEE_TVA(page1)
    VZ_DONNEE_TVA(page2)
    VZ_DONNEE_TVA(page3)
    VZ_DONNEE_TVA(page4)
    VZ_DONNEE_TVA(page2007_1)
    VZ_DONNEE_TVA(page2007_2)
    VZ_DONNEE_TVA(page2007_3)
    VZ_DONNEE_TVA(page2007_4)
} // namespace donnees
#undef VZ_DONNEE_TVA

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

    // Never returns: lisCellules relies on this to go on after a failed test without a branch of
    // its own.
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
        // Counted from 1 with blank and comment lines included, so the number in an error message
        // matches the text.
        const int numero = static_cast<int>(i) + 1;
        if (ligne.isEmpty() || ligne.startsWith(QLatin1Char('#'))) continue;
        const QStringList champs = ligne.split(QLatin1Char(';'));
        if (champs.size() != 10) ligneIncorrecte(numero, QStringLiteral("10 champs attendus"));
        CelluleTVA c;
        int nombres[6] = {};
        // Fields 0 and 1 are the page and tab order, 5 to 8 the left, top, width and height. Each
        // must be a whole number from 0 to 5000; an empty field fails too.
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
        // A dash marks a cell tied to no rubric: both codes keep their initial value and field 4
        // is ignored, though it must still be there to make ten.
        if (champs.at(3) != QLatin1String("-")) {
            c.codeImprime = champs.at(3);
            c.codeRubrique = champs.at(4);
        }
        c.place = QRect(nombres[2], nombres[3], nombres[4], nombres[5]);
        // An empty last field means no flags, but its semicolon is still required. An unknown word
        // stops the whole reading.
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
    // The array is read in place, without a copy. If the parsing throws, the static stays
    // uninitialised and the next call tries again.
    static const QList<CelluleTVA> table = lisCellules(QByteArray::fromRawData(
        reinterpret_cast<const char*>(donnees::cellules2008), donnees::cellules2008Taille));
    return table;
}

const QList<CelluleTVA>& cellulesEdition(const Edition& edition)
{
    if (&edition == &Edition2008()) return cellules2008();
    // The key is the record's address, not its content: an edition changed after its first request
    // keeps the table computed then.
    static QHash<const Edition*, QList<CelluleTVA>> tables;
    auto trouvee = tables.constFind(&edition);
    if (trouvee != tables.constEnd()) return *trouvee;
    return *tables.insert(&edition, appliqueEdition(cellules2008(), edition));
}

QList<CelluleTVA> appliqueEdition(QList<CelluleTVA> table, const Edition& edition)
{
    const Edition& reference = Edition2008();
    for (CelluleTVA& c : table) {
        qsizetype i = 0;
        // Looks the cell up by its 2008 name; the index found then selects the edition's own cell,
        // so SaiCA3AJF at 0 becomes SaiCA3AX1 for 2007.
        while (i < reference.cellules.size() && reference.cellules.at(i).nom != c.nom)
            ++i;
        if (i < reference.cellules.size() && i < edition.cellules.size()) {
            const Edition::Cellule& propre = edition.cellules.at(i);
            c.nom = propre.nom;
            // Skips "Sai" and the form's code: with form CA3A, SaiCA3AX1 is cut at 7 and leaves
            // X1.
            c.codeRubrique = propre.nom.mid(3 + c.codeImprime.size());
            // These positions are absolute, so a replaced cell does not get the annex shift as
            // well: JF's top goes from 128 to 124 directly.
            c.place.moveTo(propre.gauche, propre.haut);
            if (propre.largeur > 0) c.place.setWidth(propre.largeur);
        } else if (c.page == kNbPages2008 && !c.codeRubrique.isEmpty()) {
            // With a shift of -4, a top of 200 becomes 196. Cells of this page without a rubric
            // code stay where they are.
            c.place.translate(0, edition.decalageAnnexe);
        }
    }
    return table;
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
    return imagePage(Edition2008(), page);
}

QSize taillePage(const Edition& edition, int page)
{
    const QSize taille = taillePage2008(page);
    // An unknown page gives an empty size; leaving here also keeps the index below within the four
    // heights.
    if (taille.isEmpty()) return taille;
    return { taille.width(), edition.fenetre.hauteursPages[page - 1] };
}

QByteArray imagePage(const Edition& edition, int page)
{
    struct Donnee
    {
        const unsigned char* octets;
        const int* taille;
    };
    static const Donnee pages2008[]
        = { { donnees::page1, &donnees::page1Taille }, { donnees::page2, &donnees::page2Taille },
              { donnees::page3, &donnees::page3Taille }, { donnees::page4, &donnees::page4Taille } };
    static const Donnee pages2007[] = { { donnees::page2007_1, &donnees::page2007_1Taille },
        { donnees::page2007_2, &donnees::page2007_2Taille },
        { donnees::page2007_3, &donnees::page2007_3Taille },
        { donnees::page2007_4, &donnees::page2007_4Taille } };
    if (page < 1 || page > kNbPages2008) return {};
    // The year digits choose the pictures, whereas cellulesEdition compares addresses: a record
    // with any year but "07" gets the 2008 pictures.
    const Donnee& d = (edition.annee == QLatin1String("07") ? pages2007 : pages2008)[page - 1];
    // The result refers to the embedded bytes without copying them.
    return QByteArray::fromRawData(reinterpret_cast<const char*>(d.octets), *d.taille);
}

} // namespace vatreturn
