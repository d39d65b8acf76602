#include "print/affichage.h"

#include "core/valeurs.h"
#include "platform/dao/constantes.h"
#include "platform/dao/proprietes.h"
#include "platform/vb/erreur.h"
#include "print/formatage.h"

namespace print {

QString FormatChamp(const dao::Field& champ)
{
    try {
        if (const auto v = dao::ValeurPropriete(champ, QStringLiteral("QORFormat"))) {
            const QString propre = vb::CStr(*v).trimmed();
            if (!propre.isEmpty()) return propre;
        }
    } catch (const vb::Erreur&) {
    }
    try {
        switch (champ.Type()) {
        case dao::dbBoolean:
            return QStringLiteral("{OUI/NON}");
        case dao::dbCurrency:
        case dao::dbSingle:
        case dao::dbDouble:
            return QStringLiteral("#,0.00");
        case dao::dbDate:
            return QStringLiteral("dd/mm/yy");
        default:
            return {};
        }
    } catch (const vb::Erreur&) {
        return {};
    }
}

vb::Variant ValeurAffichee(const vb::Variant& valeur, const QString& format)
{
    vb::Variant r = valeur;
    try {
        r = FormateValeur(valeur, format);
    } catch (const vb::Erreur&) {
    }
    if ((r.kind() == vb::Kind::String || format.compare(QStringLiteral("{RTF}"), Qt::CaseInsensitive) == 0)
        && !r.isNull() && !r.isEmpty()) {
        const QString texte = vb::CStr(r);
        if (core::EstRTF(texte)) return vb::Variant(core::TexteRTF(texte));
    }
    return r;
}

core::TableauVariant RecordsetVersTableauAffiche(dao::Recordset& rs, bool titres, bool affiche)
{
    if (!affiche) return core::RecordsetVersTableau(rs, titres);
    core::TableauVariant t;
    const dao::Fields champs = rs.fields();
    QStringList formats;
    for (int i = 0; i < champs.Count(); ++i) formats << FormatChamp(champs(i));
    if (titres) {
        QList<vb::Variant> ligne;
        for (int i = 0; i < champs.Count(); ++i) ligne.append(vb::Variant(core::NomChampClair(champs(i))));
        t.append(ligne);
    }
    while (!rs.Eof()) {
        QList<vb::Variant> ligne;
        for (int i = 0; i < champs.Count(); ++i) {
            const vb::Variant v = ValeurAffichee(champs(i).Value(), formats[i]);
            ligne.append(v.isNull() ? vb::Variant(QString()) : v);
        }
        t.append(ligne);
        rs.MoveNext();
    }
    return t;
}

} // namespace print
