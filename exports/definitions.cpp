/*
 * Keeps named export definitions as rows of the table Export and handles the zone texts stored in
 * them. Loading, saving and deleting each open the table through ouvreDefinitions, look the name
 * up by key and close it again; litLigne and ecritLigne convert between a row and a
 * DefinitionExport. CreeTableExport has to run first, since the other three count on the table and
 * its index Nom. ListeChamps and ZonesDeListe fold the zone items into one memo and back, while
 * ZonesDisponibles makes fresh items from a table's fields.
 */
#include "exports/definitions.h"

#include "core/modbase.h"
#include "lists/requete.h"
#include "platform/dao/constantes.h"
#include "platform/vb/erreur.h"
#include "platform/vb/variant.h"

namespace exports {

namespace {

    const QString kTable = QStringLiteral("Export");
    // Rows already saved are split on this text: with another separator their zones would come
    // back as one single item.
    const QString kSeparateurZones = QStringLiteral("}{");
    // The engine reads a default value as an expression, so an empty text has to be written as a
    // pair of quotes.
    const QString kVide = QStringLiteral("\"\"");

    // Drives the creation and naming of the fields. litLigne and ecritLigne name the fields on
    // their own, so a new field must be added there too. A size of 0 stands for a type without a
    // text size, Boolean or memo.
    struct ChampExport
    {
        const char* nom;
        int type;
        int taille;
    };
    // The layout, in field order.
    const ChampExport kChamps[] = {
        { "Nom", dao::dbText, 30 },
        { "Table", dao::dbText, 40 },
        { "TypeExport", dao::dbText, 1 },
        { "FichierExporte", dao::dbText, 50 },
        { "EnEntete", dao::dbBoolean, 0 },
        { "Separateur", dao::dbText, 6 },
        { "Suppression", dao::dbBoolean, 0 },
        { "NomAccess", dao::dbText, 40 },
        { "ListeChamps", dao::dbMemo, 0 },
        { "Filtre", dao::dbMemo, 0 },
        { "Tris", dao::dbMemo, 0 },
    };

    // Only builds the definition; the table does not exist in the database until the caller
    // appends the result to tableDefs.
    dao::TableDef definitionTable(dao::Database& db, const QString& nom)
    {
        dao::TableDef def = db.CreateTableDef(nom);
        for (const ChampExport& c : kChamps) {
            dao::Field f = def.CreateField(QString::fromLatin1(c.nom), c.type, c.taille);
            // Null is refused in every field; the empty default below lets a row be saved when a
            // text was not set.
            f.setRequired(true);
            if (c.type != dao::dbBoolean) {
                // Every text but the name may be empty.
                f.setAllowZeroLength(QLatin1String(c.nom) != QLatin1String("Nom"));
                f.setDefaultValue(kVide);
            }
            def.fields().Append(f);
        }
        // ouvreDefinitions asks for this index by name, and the key searches run on it.
        dao::Index index = def.CreateIndex(QStringLiteral("Nom"));
        index.setFields(QStringLiteral("Nom"));
        index.setPrimary(true);
        index.setUnique(true);
        index.setRequired(true);
        def.indexes().Append(index);
        return def;
    }

    // Looks the table up in tableDefs, so it must run after the table has been appended.
    void nommeEnClair(dao::Database& db, const QString& nom)
    {
        dao::TableDef def = db.tableDefs()(nom);
        def.properties().Append(def.CreateProperty(QStringLiteral("NomClair"), dao::dbText, vb::Variant(kTable)));
        for (const ChampExport& c : kChamps) {
            dao::Field f = def.fields()(QString::fromLatin1(c.nom));
            f.properties().Append(
                f.CreateProperty(QStringLiteral("NomClair"), dao::dbText, vb::Variant(QString::fromLatin1(c.nom))));
        }
    }

    // A field the recordset lacks reads as empty, as does Null. This is what lets litLigne read
    // rows of the earlier layout with the same code.
    QString texteChamp(const dao::Recordset& rs, const QString& champ)
    {
        if (!rs.fields().contains(champ)) return {};
        const vb::Variant v = core::ValeurChamp(rs, champ);
        return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v);
    }

    // Tests for non-zero rather than for 1, because the engine stores True as -1.
    bool booleenChamp(const dao::Recordset& rs, const QString& champ)
    {
        if (!rs.fields().contains(champ)) return false;
        const vb::Variant v = core::ValeurChamp(rs, champ);
        return !v.isNull() && !v.isEmpty() && vb::CDbl(v) != 0;
    }

    DefinitionExport litLigne(const dao::Recordset& rs)
    {
        DefinitionExport d;
        d.nom = texteChamp(rs, QStringLiteral("Nom"));
        d.table = texteChamp(rs, QStringLiteral("Table"));
        d.type = texteChamp(rs, QStringLiteral("TypeExport"));
        d.fichier = texteChamp(rs, QStringLiteral("FichierExporte"));
        d.enEntete = booleenChamp(rs, QStringLiteral("EnEntete"));
        d.separateur = texteChamp(rs, QStringLiteral("Separateur"));
        d.suppression = booleenChamp(rs, QStringLiteral("Suppression"));
        d.nomAccess = texteChamp(rs, QStringLiteral("NomAccess"));
        d.zones = ZonesDeListe(texteChamp(rs, QStringLiteral("ListeChamps")));
        d.filtre = texteChamp(rs, QStringLiteral("Filtre"));
        d.tris = texteChamp(rs, QStringLiteral("Tris"));
        return d;
    }

    // The caller must have called AddNew or Edit on the recordset, and must call Update afterwards
    // for the row to be saved.
    void ecritLigne(dao::Recordset& rs, const DefinitionExport& d)
    {
        // The texts are cut to their fields' sizes, as the window's input formats would.
        const auto texte = [&](const char* champ, const QString& valeur) {
            // The size comes from the open table, not from kChamps: a 35-character name is stored
            // as its first 30, while a memo reports 0 and is kept whole.
            const int taille = rs(QString::fromLatin1(champ)).Size();
            rs(QString::fromLatin1(champ)) = vb::Variant(taille > 0 ? valeur.left(taille) : valeur);
        };
        texte("Nom", d.nom);
        texte("Table", d.table);
        texte("TypeExport", d.type);
        texte("FichierExporte", d.fichier);
        rs(QStringLiteral("EnEntete")) = vb::Variant(d.enEntete);
        texte("Separateur", d.separateur);
        rs(QStringLiteral("Suppression")) = vb::Variant(d.suppression);
        texte("NomAccess", d.nomAccess);
        texte("ListeChamps", ListeChamps(d.zones));
        texte("Filtre", d.filtre);
        texte("Tris", d.tris);
    }

    dao::Recordset ouvreDefinitions(dao::Database& db)
    {
        dao::Recordset rs = core::OuvreRecordsetTable(db, kTable, dao::dbOpenTable, QStringLiteral("Nom"));
        // Optimistic locking: the record is locked while Update runs, not from Edit onwards.
        rs.setLockEdits(false);
        return rs;
    }

    // The table of the earlier layout, renamed aside, gives its rows to the new one: every field
    // of the new layout that it has, by name; a row that cannot be carried (no name, a name met
    // twice) is left out.
    void reprendLignes(dao::Database& db, const QString& ancienne)
    {
        dao::Recordset source = db.OpenRecordset(ancienne, dao::dbOpenDynaset);
        dao::Recordset cible = ouvreDefinitions(db);
        const dao::Fields champs = source.fields();
        // The move to the next row sits in the loop header, so that the two skips below still
        // advance.
        for (; !source.Eof(); source.MoveNext()) {
            DefinitionExport d = litLigne(source);
            d.nom = d.nom.trimmed();
            if (d.nom.isEmpty()) continue;
            // The search uses the name as it will be stored, trimmed and cut to 30. " PLAN" and
            // "PLAN" therefore count as the same key and the first one read wins; without the test
            // the second Update would break the primary key.
            if (core::ChercheCle(cible, QStringLiteral("="), { vb::Variant(d.nom.left(30)) })) continue;
            cible.AddNew();
            ecritLigne(cible, d);
            cible.Update();
        }
        source.Close();
        cible.Close();
    }

} // namespace

QString ChoixTypes()
{
    return QStringLiteral("&ACCESS;ASCII &Délimité;ASCII &Fiscal;ASCII &Pur;&EXCEL");
}

void CreeTableExport(dao::Database& db)
{
    db.tableDefs().Refresh();
    if (db.tableDefs().contains(kTable)) {
        const dao::TableDef existante = db.tableDefs()(kTable);
        // A table without a sized NomUtilise already has the current layout, which makes repeated
        // calls harmless to its rows.
        if (!existante.fields().contains(QStringLiteral("NomUtilise"))
            || existante.fields()(QStringLiteral("NomUtilise")).Size() == 0)
            return;
        // The earlier layout: its rows go into the new table before it is dropped.
        const QString ancienne = QStringLiteral("Export_Ancien");
        // The name must be free, or the rename below would fail.
        if (db.tableDefs().contains(ancienne)) core::SupprimeTable(db, ancienne, true);
        // Until its rows are carried over, the old table stays aside under another name.
        db.tableDefs()(kTable).setName(ancienne);
        // Possible only after the rename, as two tables cannot both be called Export. The old
        // table is deleted last, once reprendLignes has read it.
        db.tableDefs().Append(definitionTable(db, kTable));
        nommeEnClair(db, kTable);
        reprendLignes(db, ancienne);
        db.tableDefs().Delete(ancienne);
        return;
    }
    db.tableDefs().Append(definitionTable(db, kTable));
    nommeEnClair(db, kTable);
}

QString ListeChamps(const QStringList& zones)
{
    return zones.join(kSeparateurZones);
}

QStringList ZonesDeListe(const QString& liste)
{
    // Splitting an empty text would give one empty item instead of no item.
    if (liste.trimmed().isEmpty()) return {};
    return liste.split(kSeparateurZones);
}

// The second TAB is written even without a format: "Compte", 17 gives "Compte", TAB, "(17)", TAB,
// and a date zone ends in "(6)", TAB, "[JJMMAA]".
QString ItemZone(const QString& nomAffiche, int longueur, const QString& format)
{
    QString item = nomAffiche + u'\t' + u'(' + QString::number(longueur) + u')' + u'\t';
    if (!format.trimmed().isEmpty()) item += u'[' + format.trimmed() + u']';
    return item;
}

int LongueurZone(const QString& item)
{
    const qsizetype tab = item.indexOf(u'\t');
    if (tab < 0) return 0;
    // The search starts at the TAB so that brackets in the display name are passed over: "Solde
    // (net)", TAB, "(15)" gives 15.
    const qsizetype ouvre = item.indexOf(u'(', tab);
    const qsizetype ferme = ouvre < 0 ? -1 : item.indexOf(u')', ouvre);
    if (ouvre < 0 || ferme < 0) return 0;
    bool ok = false;
    const int n = item.mid(ouvre + 1, ferme - ouvre - 1).trimmed().toInt(&ok);
    // Zero and negative lengths are reported as 0, like an unreadable one.
    return ok && n > 0 ? n : 0;
}

QString FormatZone(const QString& item)
{
    const qsizetype ouvre = item.indexOf(u'[');
    if (ouvre < 0) return {};
    const qsizetype ferme = item.indexOf(u']', ouvre);
    // When the closing bracket is missing, the rest of the text is taken as the format.
    return item.mid(ouvre + 1, ferme < 0 ? -1 : ferme - ouvre - 1).trimmed();
}

QString NomZone(const QString& item)
{
    return item.section(u'\t', 0, 0).trimmed();
}

QString ChangeLongueur(const QString& item, int longueur)
{
    return ItemZone(item.section(u'\t', 0, 0), longueur, FormatZone(item));
}

QString ChangeFormat(const QString& item, const QString& format)
{
    // The length grows but does not shrink: a zone of 6 given "JJMMAAAA" becomes 8, while a zone
    // of 15 given "JJMMAA" stays 15.
    const int longueur = std::max<int>(LongueurZone(item), int(format.trimmed().size()));
    return ItemZone(item.section(u'\t', 0, 0), longueur, format);
}

int LongueurParDefaut(int type, int taille)
{
    switch (type) {
    case dao::dbBoolean:
        return 2;
    case dao::dbByte:
    case dao::dbInteger:
        return 6;
    case dao::dbLong:
        return 8;
    case dao::dbCurrency:
    case dao::dbSingle:
    case dao::dbDouble:
        return 15;
    // Six characters, to match the JJMMAA of FormatParDefaut; the two must change together.
    case dao::dbDate:
        return 6;
    case dao::dbMemo:
        return 255;
    // Text fields land here and take their declared size.
    default:
        return taille;
    }
}

QString FormatParDefaut(int type)
{
    return type == dao::dbDate ? QStringLiteral("JJMMAA") : QString();
}

bool TableExportable(dao::Database& db, const QString& table)
{
    const QString nom = table.trimmed();
    return !nom.isEmpty() && db.tableDefs().contains(nom);
}

QStringList ZonesDisponibles(dao::Database& db, const QString& table)
{
    QStringList zones;
    if (!TableExportable(db, table)) return zones;
    // Takes the name as the database spells it, because the argument may differ in case or carry
    // blanks and the label lookup is given this name.
    const QString nom = db.tableDefs()(table.trimmed()).Name();
    const dao::Fields champs = db.tableDefs()(nom).fields();
    for (int i = 0; i < champs.Count(); ++i) {
        const dao::Field f = champs(i);
        QString affiche = lists::LibelleChamp(db, nom, nom + u'.' + f.Name());
        // A field without a label shows its own name, which RetourneNom also accepts on the way
        // back.
        if (affiche.trimmed().isEmpty()) affiche = f.Name();
        zones << ItemZone(affiche, LongueurParDefaut(f.Type(), f.Size()), FormatParDefaut(f.Type()));
    }
    return zones;
}

QString RetourneNom(dao::Database& db, const QString& table, const QString& nomAffiche)
{
    const QString cherche = nomAffiche.trimmed();
    if (cherche.isEmpty() || !TableExportable(db, table)) return {};
    const QString nom = db.tableDefs()(table.trimmed()).Name();
    const dao::Fields champs = db.tableDefs()(nom).fields();
    for (int i = 0; i < champs.Count(); ++i) {
        const QString champ = champs(i).Name();
        // The first field in table order that matches by name or by label wins. Unlike the table
        // name, this comparison respects case.
        if (champ == cherche || lists::LibelleChamp(db, nom, nom + u'.' + champ).trimmed() == cherche)
            return champ;
    }
    return {};
}

std::optional<DefinitionExport> LitDefinition(dao::Database& db, const QString& nom)
{
    dao::Recordset rs = ouvreDefinitions(db);
    std::optional<DefinitionExport> d;
    // The result stays empty when the key is not found, which sets a missing definition apart from
    // one whose fields are blank.
    if (core::ChercheCle(rs, QStringLiteral("="), { vb::Variant(nom.trimmed()) })) d = litLigne(rs);
    rs.Close();
    return d;
}

void EcritDefinition(dao::Database& db, const DefinitionExport& definition)
{
    dao::Recordset rs = ouvreDefinitions(db);
    // Searches with the trimmed and cut name because that is the key ecritLigne stores. With the
    // full text, saving a 35-character name twice would miss the first row and AddNew would then
    // collide with it.
    if (core::ChercheCle(rs, QStringLiteral("="), { vb::Variant(definition.nom.trimmed().left(30)) }))
        rs.Edit();
    else
        rs.AddNew();
    DefinitionExport d = definition;
    d.nom = d.nom.trimmed();
    ecritLigne(rs, d);
    rs.Update();
    rs.Close();
}

bool SupprimeDefinition(dao::Database& db, const QString& nom)
{
    // A blank name cannot be a key, so the table is not even opened.
    if (nom.trimmed().isEmpty()) return false;
    dao::Recordset rs = ouvreDefinitions(db);
    const bool trouve = core::ChercheCle(rs, QStringLiteral("="), { vb::Variant(nom.trimmed()) });
    if (trouve) rs.Delete();
    rs.Close();
    return trouve;
}

} // namespace exports
