#include "print/documentxml.h"

#include "core/tableaux.h"
#include "platform/dao/constantes.h"
#include "print/affichage.h"
#include "print/formatage.h"

#include <QProcess>

namespace print {

namespace {

    qorxml::Document nouveauDocument(const QString& source, qorxml::Element& colonnes)
    {
        qorxml::Document d;
        d.LoadXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><DOCUMENT/>"));
        d.Root().AppendChild(QStringLiteral("SOURCE")).SetAttribute(QStringLiteral("TYPE"), source);
        colonnes = d.Root().AppendChild(QStringLiteral("COLUMNS"));
        return d;
    }

    // A cell: a C element, without text when the value is Null, Empty or "".
    void cellule(qorxml::Element& ligne, const vb::Variant& valeur)
    {
        qorxml::Element c = ligne.AppendChild(QStringLiteral("C"));
        if (valeur.isNull() || valeur.isEmpty()) return;
        const QString texte = vb::CStr(valeur);
        if (!texte.isEmpty()) c.SetText(texte);
    }

} // namespace

void DescriptionChampXML(const dao::Field& champ, const QString& format, QString& type, QString& taille)
{
    taille.clear();
    switch (champ.Type()) {
    case dao::dbText:
    case dao::dbMemo:
        type = QStringLiteral("string");
        taille = QString::number(champ.Size());
        break;
    case dao::dbCurrency:
    case dao::dbSingle:
    case dao::dbDouble:
        type = QStringLiteral("number");
        break;
    case dao::dbBoolean:
    case dao::dbByte:
    case dao::dbInteger:
    case dao::dbLong:
        type = QStringLiteral("integer");
        break;
    case dao::dbDate:
        type = QStringLiteral("date");
        break;
    default:
        type = QStringLiteral("unknown");
    }
    if (format.startsWith(u'\'')) {
        const qsizetype n = format.count(u';') + 1;
        type = QStringLiteral("string");
        taille = QString::number((format.size() - n) / n);
    }
}

qorxml::Document DocumentXMLRecordset(dao::Recordset& rs, const QList<int>& champs)
{
    qorxml::Element colonnes;
    qorxml::Document d = nouveauDocument(QStringLiteral("Recordset"), colonnes);
    const dao::Fields f = rs.fields();
    QList<int> ordre = champs;
    if (ordre.isEmpty())
        for (int i = 0; i < f.Count(); ++i)
            ordre << i;
    QStringList formats;
    for (int i : ordre) {
        const dao::Field champ = f(i);
        const QString format = FormatBooleen(FormatChamp(champ));
        formats << format;
        QString type;
        QString taille;
        DescriptionChampXML(champ, format, type, taille);
        qorxml::Element c = colonnes.AppendChild(QStringLiteral("COLUMN"));
        c.SetAttribute(QStringLiteral("NAME"), champ.Name());
        c.SetAttribute(QStringLiteral("TYPE"), type);
        c.SetAttribute(QStringLiteral("SIZE"), taille);
        c.SetAttribute(QStringLiteral("SCALE"), QString());
        const QString libelle = core::NomChampClair(champ);
        c.SetAttribute(QStringLiteral("LABEL"), libelle == champ.Name() ? QString() : libelle);
    }
    qorxml::Element lignes = d.Root().AppendChild(QStringLiteral("DATA")).AppendChild(QStringLiteral("ROWS"));
    if (!(rs.Bof() && rs.Eof())) rs.MoveFirst();
    while (!rs.Eof()) {
        qorxml::Element ligne = lignes.AppendChild(QStringLiteral("ROW"));
        for (qsizetype k = 0; k < ordre.size(); ++k) {
            const dao::Field champ = f(ordre[k]);
            if (champ.Type() == dao::dbLongBinary) {
                cellule(ligne, vb::Variant());
                continue;
            }
            cellule(ligne, ValeurAffichee(champ.Value(), formats[k]));
        }
        rs.MoveNext();
    }
    return d;
}

void DescriptionValeurXML(const vb::Variant& valeur, QString& nom, QString& type, int& taille, int& echelle, QString& libelle)
{
    nom = QStringLiteral("Value");
    echelle = 0;
    taille = 0;
    libelle.clear();
    switch (valeur.kind()) {
    case vb::Kind::String: {
        type = QStringLiteral("string");
        const qsizetype n = valeur.texteBrut().size();
        taille = n >= 256 ? int(n) : 255;
        break;
    }
    case vb::Kind::Currency:
    case vb::Kind::Single:
    case vb::Kind::Double:
        type = QStringLiteral("number");
        break;
    case vb::Kind::Integer:
    case vb::Kind::Long:
    case vb::Kind::Byte:
    case vb::Kind::Boolean:
        type = QStringLiteral("integer");
        break;
    case vb::Kind::Date:
        type = QStringLiteral("date");
        break;
    default:
        type = QStringLiteral("unknown");
    }
}

bool EstTexteRTF(const QString& texte)
{
    return texte.startsWith(QLatin1String("{\\rtf"));
}

namespace {
    void colonneValeur(qorxml::Element& colonnes, const vb::Variant& valeur, const QString* nomColonne)
    {
        QString nom, type, libelle;
        int taille = 0, echelle = 0;
        DescriptionValeurXML(valeur, nom, type, taille, echelle, libelle);
        qorxml::Element c = colonnes.AppendChild(QStringLiteral("COLUMN"));
        c.SetAttribute(QStringLiteral("NAME"), nomColonne ? *nomColonne : nom);
        c.SetAttribute(QStringLiteral("TYPE"), type);
        c.SetAttribute(QStringLiteral("SIZE"), QString::number(taille));
        c.SetAttribute(QStringLiteral("SCALE"), QString::number(echelle));
        c.SetAttribute(QStringLiteral("LABEL"), libelle);
    }
} // namespace

qorxml::Document DocumentXMLValeur(const vb::Variant& valeur, int& genre)
{
    qorxml::Element colonnes;
    qorxml::Document d = nouveauDocument(QStringLiteral("Values"), colonnes);
    colonneValeur(colonnes, valeur, nullptr);
    qorxml::Element ligne = d.Root().AppendChild(QStringLiteral("DATA")).AppendChild(QStringLiteral("ROWS")).AppendChild(QStringLiteral("ROW"));
    const QString texte = valeur.isNull() || valeur.isEmpty() ? QString() : vb::CStr(valeur);
    ligne.SetAttribute(QStringLiteral("C"), texte);
    genre = EstTexteRTF(texte) ? GenreDocumentTexteRiche : GenreDocumentTableau;
    return d;
}

bool ApplicationInstallee(int code)
{
    if (code != 1) return false;
    // The desktop's handler of the workbooks the export writes.
    QProcess p;
    p.start(QStringLiteral("xdg-mime"),
        { QStringLiteral("query"), QStringLiteral("default"),
            QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet") });
    if (!p.waitForStarted(5000)) return false;
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0
        && !QString::fromLocal8Bit(p.readAllStandardOutput().left(255)).trimmed().isEmpty();
}

qorxml::Document DocumentXMLTableau(const QList<QList<vb::Variant>>& lignes, bool noms)
{
    qorxml::Element colonnes;
    qorxml::Document d = nouveauDocument(QStringLiteral("Values"), colonnes);
    if (noms && !lignes.isEmpty()) {
        for (const vb::Variant& nom : lignes.first()) {
            const QString texte = vb::CStr(nom).trimmed();
            colonneValeur(colonnes, nom, &texte);
        }
    }
    qorxml::Element rows = d.Root().AppendChild(QStringLiteral("DATA")).AppendChild(QStringLiteral("ROWS"));
    for (qsizetype i = noms ? 1 : 0; i < lignes.size(); ++i) {
        qorxml::Element ligne = rows.AppendChild(QStringLiteral("ROW"));
        for (const vb::Variant& v : lignes[i])
            cellule(ligne, v);
    }
    return d;
}

} // namespace print
