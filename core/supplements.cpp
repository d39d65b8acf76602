/*
 * Describes the supplementary fields of a recordset and carries their values to and from the entry
 * fields. DecritRubSup keeps the fields bearing the property Supplement and derives an entry type,
 * a width and a format from each database type. The tag it leads to starts with the field's index;
 * ChampDuTag gets that index back, and ValeurRubSup and EcritValeurRubSup use such an index to
 * reach the field. The obligatory check works on the state of the entry fields alone, without the
 * recordset.
 */
#include "core/supplements.h"

#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "platform/dao/constantes.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"

#include <algorithm>

namespace core {

namespace {

    constexpr int LargeurChoix = 1700;
    constexpr int LargeurDate = 800;
    constexpr int LargeurTexteMax = 3500;
    constexpr int CaracteresNombre = 17;
    constexpr int LongueurTexteMax = 100;

    bool estSupplement(const dao::Field& champ)
    {
        // The lookup raises an error when the property is absent, so the exception itself is the
        // answer. The property's value is not looked at: its presence is enough.
        try {
            champ.properties()(QStringLiteral("Supplement"));
            return true;
        } catch (const vb::Erreur&) {
            return false;
        }
    }

    QString propriete(const dao::Field& champ, const QString& nom)
    {
        const vb::Variant v = LitPropriete(champ.properties(), nom);
        return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v);
    }

} // namespace

QString RubriqueSupplementaire::tag() const
{
    return QString::number(champ) + (monetaire ? QStringLiteral("//MS") : QString());
}

QList<RubriqueSupplementaire> DecritRubSup(const dao::Recordset& rs, int largeurCaractere)
{
    QList<RubriqueSupplementaire> r;
    const dao::Fields champs = rs.fields();
    for (int i = 0; i < champs.Count(); ++i) {
        // The try is inside the loop, so a field that raises an error is left out and the
        // following ones are still described.
        try {
            const dao::Field champ = champs(i);
            if (!estSupplement(champ)) continue;
            RubriqueSupplementaire rub;
            rub.champ = i;
            rub.libelle = propriete(champ, QStringLiteral("NomClair")) + QLatin1Char(':');
            const QString format = propriete(champ, QStringLiteral("FormatSaisie"));
            switch (champ.Type()) {
            case dao::dbText:
                rub.texte = true;
                // A one-character text whose format has "&" captions becomes a choice. "#F" is
                // added only if missing: "&Oui;&Non" becomes "&Oui;&Non;#F".
                if (format.contains(u'&') && champ.Size() == 1) {
                    rub.typeChamp = 3;
                    rub.largeur = LargeurChoix;
                    rub.format = format.contains(QStringLiteral("#F")) ? format : format + QStringLiteral(";#F");
                } else {
                    rub.typeChamp = 0;
                    // Room for one character more than the field holds, up to the cap: with
                    // characters of 120 twips, size 20 gives 2520, while size 50 would give 6120
                    // and is cut to 3500.
                    rub.largeur = std::min(largeurCaractere * (champ.Size() + 1), LargeurTexteMax);
                    rub.format = format;
                }
                break;
            case dao::dbDouble:
                rub.typeChamp = 1;
                rub.format = format;
                rub.largeur = CaracteresNombre * largeurCaractere;
                // A missing or Null property leaves the field non-monetary; CBool is called only
                // on a real value.
                if (const vb::Variant m = LitPropriete(champ.properties(), QStringLiteral("Monetaire")); !m.isEmpty() && !m.isNull())
                    rub.monetaire = vb::CBool(m);
                break;
            case dao::dbDate:
                rub.typeChamp = 2;
                rub.format = format;
                rub.largeur = LargeurDate;
                break;
            // The field is still added, with typeChamp left at -1, so its caption and tag exist
            // without an entry type.
            default:
                break;
            }
            r.append(rub);
        } catch (const vb::Erreur&) {
        }
    }
    return r;
}

QList<int> ListeChampsSupplement(const dao::Recordset& rs)
{
    QList<int> r;
    const dao::Fields champs = rs.fields();
    for (int i = 0; i < champs.Count(); ++i) {
        try {
            if (estSupplement(champs(i))) r.append(i);
        } catch (const vb::Erreur&) {
        }
    }
    return r;
}

int ChampDuTag(const QString& tag)
{
    // Reads the leading digits only: "12//MS" gives 12. A tag that does not start with a digit
    // gives -1, which callers must test before using it as an index.
    qsizetype n = 0;
    while (n < tag.size() && tag[n].isDigit()) ++n;
    return n > 0 ? tag.left(n).toInt() : -1;
}

vb::Variant ValeurRubSup(const dao::Recordset& rs, int champ)
{
    const vb::Variant v = ValeurChamp(rs, champ);
    const int type = rs.fields()(champ).Type();
    // An empty date is returned as empty text instead of being formatted. Types other than date,
    // text and memo go through ValNum, which gives 0 for what it cannot read.
    if (type == dao::dbDate)
        return v.isNull() || v.isEmpty() ? vb::Variant(QString()) : vb::Variant(vb::Format(v, QStringLiteral("dd/mm/yy")));
    if (type == dao::dbText || type == dao::dbMemo) return v;
    return vb::Variant(ValNum(v));
}

void EcritValeurRubSup(dao::Recordset& rs, int champ, const vb::Variant& saisie)
{
    dao::Field f = rs.fields()(champ);
    switch (f.Type()) {
    case dao::dbDouble:
        f.setValue(ValNum(saisie));
        break;
    case dao::dbDate:
        // DateSiecle returns Empty for a text that is not a date, so that is what the field
        // receives.
        f.setValue(DateSiecle(saisie));
        break;
    case dao::dbText:
        f.setValue((saisie.isNull() || saisie.isEmpty() ? QString() : vb::CStr(saisie)).left(LongueurTexteMax));
        break;
    default:
        break;
    }
}

bool RubSupObligatoire(int typeChamp, const QString& format)
{
    if (typeChamp == 3) return false;
    const QStringList items = format.split(u';');
    // The item must be exactly "O" once trimmed: "##0.00; O" is obligatory, a format holding only
    // "Oui" is not.
    return std::any_of(items.cbegin(), items.cend(), [](const QString& item) { return item.trimmed() == u'O'; });
}

bool VerifRubSupObligatoires(const QList<EtatRubSup>& rubriques)
{
    QStringList manquants;
    for (const EtatRubSup& r : rubriques) {
        // A hidden field never blocks the user, even when it is obligatory and empty.
        if (!r.visible || !r.vide || !RubSupObligatoire(r.typeChamp, r.format)) continue;
        QString libelle = r.libelle;
        // Removes the colon that DecritRubSup puts after the caption, so it does not appear inside
        // the sentence.
        if (libelle.endsWith(u':')) libelle.chop(1);
        manquants << QStringLiteral("le champ ") + libelle;
    }
    if (manquants.isEmpty()) return true;
    MsgBoite(QStringLiteral("!#Veuillez renseigner ") + manquants.join(u',') + u'.', QStringLiteral("Mise à jour"));
    return false;
}

} // namespace core
