#pragma once
// A workbook read back for the tests: the first sheet's cells by reference ("A1", "AB3"), each
// with its kind as the file says it ("s" a shared text, "n" a number, "inlineStr"...) and its
// text, and whether any cell holds a formula.

#include "tests/support/zip.h"

#include <QMap>
#include <QStringList>
#include <QXmlStreamReader>

namespace vztest {

struct CelluleLue
{
    QString type;
    QString texte;
};

struct ClasseurLu
{
    QMap<QString, CelluleLue> cellules;
    QString nomFeuille;
    bool formule = false;
    bool lisible = false;

    QString texte(const QString& reference) const { return cellules.value(reference).texte; }
    QString type(const QString& reference) const { return cellules.value(reference).type; }
};

inline ClasseurLu litClasseur(const QString& fichier)
{
    ClasseurLu r;
    const QByteArray feuille = partieZip(fichier, "xl/worksheets/sheet1.xml");
    if (feuille.isEmpty()) return r;
    QStringList partages;
    QXmlStreamReader textes(partieZip(fichier, "xl/sharedStrings.xml"));
    while (!textes.atEnd()) {
        textes.readNext();
        if (textes.isStartElement() && textes.name() == QLatin1String("si")) partages << QString();
        if (textes.isStartElement() && textes.name() == QLatin1String("t") && !partages.isEmpty())
            partages.last() += textes.readElementText();
    }
    QXmlStreamReader classeur(partieZip(fichier, "xl/workbook.xml"));
    while (!classeur.atEnd()) {
        classeur.readNext();
        if (classeur.isStartElement() && classeur.name() == QLatin1String("sheet")) {
            r.nomFeuille = classeur.attributes().value(QLatin1String("name")).toString();
            break;
        }
    }
    QXmlStreamReader x(feuille);
    QString reference;
    CelluleLue cellule;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("c")) {
                reference = x.attributes().value(QLatin1String("r")).toString();
                cellule = CelluleLue { x.attributes().value(QLatin1String("t")).toString(), QString() };
                if (cellule.type.isEmpty()) cellule.type = QStringLiteral("n");
            } else if (x.name() == QLatin1String("f")) {
                r.formule = true;
            } else if (x.name() == QLatin1String("v")) {
                const QString v = x.readElementText();
                cellule.texte = cellule.type == QLatin1String("s") ? partages.value(v.toInt()) : v;
            } else if (x.name() == QLatin1String("t")) {
                cellule.texte += x.readElementText();
            }
        } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
            r.cellules.insert(reference, cellule);
        }
    }
    r.lisible = !x.hasError();
    return r;
}

} // namespace vztest
