#pragma once
// A small return for the tests of the window: definitions holding a rubric for every cell of the
// 2008 form (header texts, amounts), a few dependencies that make totals, and a data file of one
// quarter; or a stored return given back as data.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "vatreturn/fenetres/cellules.h"

namespace vztest {

struct RetourTVA
{
    // Rubrics given as "CODEIMPRIME:CODE" -> the extra XML inside the RUBRIQUE element.
    QMap<QString, QString> enfants;
    // Attributes added to a RUBRIQUE ("CA3:KA" -> CONDITION="POSITIF").
    QMap<QString, QString> attributs;
    // Rubrics left out of the definitions.
    QStringList absentes;
    // Types other than the usual ones ("CA3:AARECETTE" -> "D").
    QMap<QString, QString> types;
    QString intracommunautaire = QStringLiteral("FR12345678901");
    QString definitive = QStringLiteral("0");
    QString lignes;

    QByteArray definitions() const;
    QByteArray donnees() const;
};

struct FichiersTVA
{
    QString donnees;
    QString rubriques;
    QString resultat;
};
// The two input files written into the folder (ecritFichiers); the VALEUR of a rubric in a
// result file, "" when absent (valeurResultat).

namespace detail {

    inline QString type(const QString& imprime, const QString& code)
    {
        Q_UNUSED(imprime);
        if (code == QLatin1String("AADATEDEBUT") || code == QLatin1String("AADATEFIN"))
            return QStringLiteral("D");
        if (code == QLatin1String("AADEFINITIVE")) return QStringLiteral("N");
        if (code.startsWith(QLatin1String("AA"))) return QStringLiteral("T");
        return QStringLiteral("N");
    }

} // namespace detail

inline QByteArray RetourTVA::definitions() const
{
    // Every rubric a cell names, then those the library reads by name, form by form.
    QMap<QString, QStringList> parImprime;
    const auto ajoute = [&](const QString& imprime, const QString& code) {
        if (!parImprime[imprime].contains(code)) parImprime[imprime] << code;
    };
    for (const vatreturn::CelluleTVA& c : vatreturn::cellules2008())
        if (!c.codeRubrique.isEmpty()) ajoute(c.codeImprime, c.codeRubrique);
    for (const char* code :
        { "HD", "AADATEDEBUT", "AADATEFIN", "AADEFINITIVE", "AAINTRACOMMUNAUTAIRE", "KF" })
        ajoute(QStringLiteral("CA3"), QString::fromLatin1(code));
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1252\"?><RUBRIQUESTVA>");
    for (const QString& imprime : { QStringLiteral("CA3"), QStringLiteral("CA3A") }) {
        xml += QStringLiteral("<IMPRIME CODE=\"%1\">").arg(imprime);
        for (const QString& code : parImprime.value(imprime)) {
            const QString cle = imprime + QLatin1Char(':') + code;
            if (absentes.contains(cle)) continue;
            xml += QStringLiteral("<RUBRIQUE CODE=\"%1\" TYPE=\"%2\" %3>")
                       .arg(code, types.value(cle, detail::type(imprime, code)), attributs.value(cle));
            xml += enfants.value(cle);
            xml += QStringLiteral("</RUBRIQUE>");
        }
        xml += QStringLiteral("</IMPRIME>");
    }
    xml += QStringLiteral("</RUBRIQUESTVA>");
    return xml.toLatin1();
}

inline QByteArray RetourTVA::donnees() const
{
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?><DONNEESTVA>"
        "<PARAMS CREDITTVA=\"0\" DATEDEBUT=\"2008-01-01\" DATEFIN=\"2008-03-31\" DEFINITIVE=\"%1\">"
        "<TRESORERIE NOM=\"SIE de Lyon\" REGIME=\"RT\" CDI=\"690\" />"
        "<TIERS NOM=\"Boulangerie Martin\" INTRACOMMUNAUTAIRE=\"%2\" APE=\"1071C\" />"
        "</PARAMS><DONNEES>%3</DONNEES></DONNEESTVA>")
                      .arg(definitive, intracommunautaire, lignes);
    return xml.toLatin1();
}

inline FichiersTVA ecritFichiers(const QDir& dossier, const RetourTVA& retour)
{
    FichiersTVA f { dossier.filePath(QStringLiteral("DonneesTVA.xml")),
        dossier.filePath(QStringLiteral("RubriquesTVA.xml")),
        dossier.filePath(QStringLiteral("Resultat.xml")) };
    const auto ecrit = [](const QString& nom, const QByteArray& octets) {
        QFile fichier(nom);
        if (fichier.open(QIODevice::WriteOnly)) fichier.write(octets);
    };
    ecrit(f.donnees, retour.donnees());
    ecrit(f.rubriques, retour.definitions());
    return f;
}

inline QString valeurResultat(const QByteArray& resultat, const QString& imprime, const QString& code)
{
    const QRegularExpression e(
        QStringLiteral("<RUBRIQUE CODEIMPRIME=\"%1\" CODERUBRIQUE=\"%2\" VALEUR=\"([^\"]*)\"")
            .arg(QRegularExpression::escape(imprime), QRegularExpression::escape(code)));
    const QRegularExpressionMatch m = e.match(QString::fromLatin1(resultat));
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace vztest

// The return the window tests write unqualified.
using vztest::RetourTVA;
