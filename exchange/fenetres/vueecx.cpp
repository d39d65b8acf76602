/*
 * Turns an ECX file into HTML table rows in a single pass, without a style sheet.
 * ParcourtElementsECX hands each element to a lambda, which appends to one string according to the
 * element's name. The currency is read on the PIECE and printed on each LIGNE, so it is held
 * between calls and the walk must deliver a voucher before its lines.
 */
#include "exchange/fenetres/vueecx.h"

#include "core/fenetres/html.h"
#include "exchange/formesecx.h"
#include "exchange/lectureecx.h"

namespace exchange {

namespace {

    QString cellule(QString texte, int genre, const QString& largeur = QString(), const QString& alignement = QString())
    {
        return core::CelluleHTML(texte, genre, 1, largeur, alignement);
    }

    QString separateur() { return QStringLiteral("<tr>") + cellule(QString(), 3) + QStringLiteral("</tr>"); }

} // namespace

QString GetECXHTML(const QString& fichier)
{
    QString html;
    QString devise;
    long elements = 0;
    const QString dix = QStringLiteral("10");
    const QString centre = QStringLiteral("center");
    ParcourtElementsECX(fichier, [&](const QString& element, const AttributECX& attribut) {
        if (element == QLatin1String("JOURNAL")) {
            html += separateur();
            html += QStringLiteral("<tr>") + cellule(QStringLiteral("JOURNAL : ") + attribut(QStringLiteral("CODE")), 2, dix, centre)
                + QStringLiteral("</tr>");
        } else if (element == QLatin1String("PIECE")) {
            devise = attribut(QStringLiteral("DEVISE"));
            // The counter covers every element reported, not only vouchers, so a PIECE that
            // follows its JOURNAL also gets a separator.
            if (elements > 0) html += separateur();
        } else if (element == QLatin1String("LIGNE")) {
            const QString montant = attribut(QStringLiteral("MONTANTREF")).trimmed();
            // Only "1" is a debit; any other value, even an empty one, sends the amount to credit.
            // SENS "-1" with MONTANTREF 120.50 gives the cells 0 and 120.50.
            const bool debit = attribut(QStringLiteral("SENS")).trimmed() == QLatin1String("1");
            html += QStringLiteral("<tr>") + cellule(attribut(QStringLiteral("REFERENCE")), 0, dix, centre)
                + cellule(attribut(QStringLiteral("COMPTE")), 0, dix, centre)
                + cellule(attribut(QStringLiteral("DATEECR")), 0, dix, centre) + cellule(devise, 0, dix, centre)
                + cellule(EchappeXML(attribut(QStringLiteral("LIBMANU"))), 0, QStringLiteral("40"))
                + cellule(debit ? montant : QStringLiteral("0"), 0, dix, centre)
                + cellule(debit ? QStringLiteral("0") : montant, 0, dix, centre) + QStringLiteral("</tr>\r\n\r\n");
        }
        ++elements;
    });
    return html;
}

} // namespace exchange
