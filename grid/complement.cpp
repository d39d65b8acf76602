/*
 * Builds and maintains what the complement window shows for one grid line. construit walks the
 * list in champsCompl, finds the column behind each identifier, and has zoneDe turn it into a zone
 * holding the line's value. The columns are shared with the grid, so change edits their placement
 * bits directly and then rewrites champsCompl from them, the list construit reads. DescriptionZone
 * takes a fingerprint of a column when its zone is built; reconfigure compares it later to notice
 * that the host altered the column.
 */
#include "grid/complement.h"

#include "core/etat.h"
#include "grid/interne.h"
#include "grid/scroll.h"

namespace grid {

namespace {

    constexpr int StyleLibelle = 64;
    const QString kSep = QStringLiteral("//");

    // The zone of a column: its input type, format or parameters, and its width (C.2 to C.4).
    ZoneComplement zoneDe(const Colonne& c, bool saisie)
    {
        ZoneComplement z;
        z.identifiant = c.Identifiant;
        z.titre = c.TitreLong + QStringLiteral(" :");
        z.typeChamp = c.TypeSaisie();
        if (!c.Param.isEmpty())
            z.param = c.Param;
        else
            z.format = c.Format;
        // The search marker is looked for in the parameters only. A column whose Param is empty
        // passes its Format instead, and that is not tested.
        const bool recherche = z.param.contains(QStringLiteral("RCH"), Qt::CaseInsensitive);
        switch (z.typeChamp) {
        case types::Date: z.supplement = 8; break;
        case types::Choix:
        case types::Code: z.supplement = 14; break;
        default: z.supplement = recherche ? 14 : 0; break;
        }
        // A width set on the column wins over the sample text, and the supplement is added at
        // once: 100 on a date column gives 108. Otherwise largeur stays 0 and the sample decides,
        // except for a choice, fixed at 19 without its supplement.
        if (c.LargeurDansCompl != 0) {
            z.largeur = c.LargeurDansCompl + z.supplement;
        } else {
            switch (z.typeChamp) {
            case types::Date: z.echantillon = QStringLiteral("99/99/99999   "); break;
            case types::Nombre: z.echantillon = QStringLiteral("999999.99"); break;
            case types::Code: z.echantillon = QString(12, QLatin1Char('A')); break;
            case types::Choix: z.largeur = 19; break;
            default: z.echantillon = QString(40, QLatin1Char('A')); break;
            }
        }
        z.saisissable = saisie && (c.Style & stylecol::Saisissable);
        z.libelle = c.Style & StyleLibelle;
        z.monetaire = c.Monetaire;
        z.description = DescriptionZone(c);
        return z;
    }

    QStringList entrees(const QString& liste)
    {
        // "A//B//" splits into "A", "B" and "", and dropping the last leaves the two identifiers.
        // An entry not closed by "//" is therefore ignored: "A//B" gives only "A".
        QStringList r = liste.trimmed().split(kSep);
        if (!r.isEmpty()) r.removeLast(); // the text after the last "//"
        return r;
    }

} // namespace

bool Complement::construit()
{
    zones.clear();
    premiereZone = -1;
    message.clear();
    if (champsCompl.trimmed().isEmpty()) {
        message = QStringLiteral("i#Aucune zone n'a été paramétrée !");
        return false;
    }
    for (const QString& id : entrees(champsCompl)) {
        for (const auto& c : colonnes) {
            // Identifiers match whatever their case, and picture columns never become zones. An
            // entry that finds no column is passed over without a message.
            if (c->Identifiant.compare(id, Qt::CaseInsensitive) != 0 || (c->Style & stylecol::Image)) continue;
            ZoneComplement z = zoneDe(*c, saisie);
            z.colonne = c;
            // The value is looked up by the column's own spelling, not the list's, because indexOf
            // is case-sensitive. An identifier without a value leaves the zone's value empty.
            const int i = identifiants.indexOf(c->Identifiant);
            if (i >= 0 && i < valeurs.size()) z.valeur = valeurs[i];
            zones.append(z);
            break;
        }
    }
    // The first enterable zone is the fallback, and the requested field replaces it only if it is
    // enterable too. With zones 1 and 2 enterable and zone 2 requested, premiereZone goes from 1
    // to 2.
    for (int k = 0; k < zones.size(); ++k) {
        if (!zones[k].saisissable) continue;
        if (premiereZone < 0) premiereZone = k;
        if (zones[k].identifiant.compare(identifiantDemande, Qt::CaseInsensitive) == 0) {
            premiereZone = k;
            break;
        }
    }
    if (zones.isEmpty()) {
        message = QStringLiteral("i#Aucune zone n'est à afficher.@Veuillez vérifier votre paramétrage !");
        return false;
    }
    return true;
}

QString DescriptionZone(const Colonne& c)
{
    return QString::number(c.TypeSaisie()) + kSep + c.Format + kSep + QString::number(c.Style) + kSep;
}

vb::Variant Complement::cleLibelle(int k) const
{
    const ZoneComplement& z = zones.at(k);
    if (libelleParNumero && z.colonne) return vb::Variant(z.colonne->Numero);
    return vb::Variant(z.identifiant);
}

bool Complement::reconfigure(int k)
{
    ZoneComplement& z = zones[k];
    if (!z.colonne || DescriptionZone(*z.colonne) == z.description) return false;
    // Only the type, format, parameters, entry right and fingerprint are taken over. Title, width
    // and the value being edited stay as they were.
    const ZoneComplement neuve = zoneDe(*z.colonne, saisie);
    z.typeChamp = neuve.typeChamp;
    z.format = neuve.format;
    z.param = neuve.param;
    z.saisissable = neuve.saisissable;
    z.description = neuve.description;
    return true;
}

void Complement::retiens(const QString& identifiant, const vb::Variant& valeur)
{
    // identifiants and valeurs run in parallel, so both lists must have the same length before and
    // after the call.
    const int i = identifiants.indexOf(identifiant);
    if (i >= 0) {
        valeurs[i] = valeur;
        return;
    }
    identifiants.append(identifiant);
    valeurs.append(valeur);
}

bool Complement::valideSeul() const
{
    return style & style::ComplementValider;
}

bool Complement::boutonsVisibles() const
{
    return core::dossier().PersonnalisationRefusee != 1 && !(style & style::SansComplementPopup)
        && (style & style::PopupColonnes);
}

QList<ColonnePtr> Complement::candidats(bool dansComplement) const
{
    QList<ColonnePtr> r;
    for (const auto& c : colonnes)
        if (c->Largeur != 0 && !(c->Style & stylecol::Image)
            && ((c->Localisation & localisation::Complement) != 0) == dansComplement)
            r.append(c);
    return r;
}

bool Complement::change(bool dansComplement, const QList<int>& choix)
{
    // The indexes in choix refer to this list, taken before any bit changes; calling candidats
    // again inside the loop would shift them.
    const QList<ColonnePtr> offerts = candidats(dansComplement);
    for (int i : choix) {
        if (i < 0 || i >= offerts.size()) continue;
        if (dansComplement)
            offerts[i]->Localisation &= ~localisation::Complement;
        else
            offerts[i]->Localisation |= localisation::Complement;
    }
    if (choix.isEmpty()) return false;
    QString liste;
    // The list follows the order of the columns, not of the choices: adding A to "B//C//" when A
    // is the first column gives "A//B//C//".
    for (const auto& c : colonnes)
        if (c->Largeur != 0 && (c->Localisation & localisation::Complement) && !(c->Style & stylecol::Image))
            liste += c->Identifiant + kSep;
    champsCompl = liste;
    listeChangee = true;
    return true;
}

} // namespace grid
