#pragma once
// A small return for the tests of the window: definitions holding a rubric for every cell of the
// 2008 form (header texts, amounts), a few dependencies that make totals, and a data file of one
// quarter; or a stored return given back as data.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

namespace vztest {

struct RetourTVA
{
    // Rubrics given as "CODEIMPRIME:CODE" -> the extra XML inside the RUBRIQUE element.
    QMap<QString, QString> enfants;
    // Attributes added to a RUBRIQUE ("CA3:KA" -> CONDITION="POSITIF").
    QMap<QString, QString> attributs;
    // Rubrics left out of the definitions.
    QStringList absentes;
    QString intracommunautaire = QStringLiteral("FR12345678901");
    QString definitive = QStringLiteral("0");
    QString lignes;

    QByteArray definitions() const;
    QByteArray donnees() const;
};

// Writes the two input files into the folder; the names are returned.
struct FichiersTVA
{
    QString donnees;
    QString rubriques;
    QString resultat;
};
FichiersTVA ecritFichiers(const QDir& dossier, const RetourTVA& retour);

// The VALEUR of a rubric in a result file ("" when absent).
QString valeurResultat(const QByteArray& resultat, const QString& imprime, const QString& code);

} // namespace vztest
