#pragma once
// The company database of the export tests: the chart of accounts of the list tests, the
// table Export made, and the company's folder set.

#include "exports/definitions.h"
#include "tests/lists/base_listes.h"

#include <QFile>

class BaseExportsTest : public BaseListesTest
{
protected:
    void SetUp() override
    {
        BaseListesTest::SetUp();
        exports::CreeTableExport(db());
    }
    QString dossierSociete() const { return core::dossier().RepDossier; }
    static QByteArray lit(const QString& chemin)
    {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The texts of the boxes shown so far.
    QStringList textes() const
    {
        QStringList t;
        for (const vb::BoiteMessage& b : ecran->boites())
            t << b.texte;
        return t;
    }
};
