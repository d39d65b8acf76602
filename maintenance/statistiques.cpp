/*
 * Reads the structure of a DAO database and turns it into plain rows that no longer depend on the
 * engine. The described tables come first, filtered by prefix and by their NomClair property;
 * LignesStructure then takes that list, opens the tables again by name and gives field rows
 * followed by index rows. RemplitStructure writes those rows to a work table, whose
 * per-workstation name comes from TableStructurePoste. Errors while reading a table leave it out
 * or cut its rows short, whereas errors while writing reach the caller.
 */
#include "maintenance/statistiques.h"

#include "company/poste.h"
#include "maintenance/schema_maintenance.h"
#include "platform/dao/transaction.h"
#include "platform/vb/erreur.h"

namespace maintenance {

namespace {

    // DAO raises an error when a custom property was never created, so a missing property, a Null
    // and a blank text all come out as the empty string, which callers read as "not described".
    QString nomClair(const dao::Properties& p)
    {
        try {
            const vb::Variant v = p(QStringLiteral("NomClair")).Value();
            if (vb::IsNull(v) || vb::IsEmpty(v)) return {};
            return vb::CStr(v).trimmed();
        } catch (const vb::Erreur&) {
            return {};
        }
    }

    // The index's fields as the engine lists them: "+A;-B".
    QString champsIndex(const dao::Index& x)
    {
        QStringList champs;
        const dao::Fields f = x.fields();
        for (int i = 0; i < f.Count(); ++i)
            champs << ((f(i).Attributes() & dao::dbDescending) != 0 ? u'-' : u'+') + f(i).Name();
        return champs.join(u';');
    }

} // namespace

// The size counts for printed text and nothing else: type dbText with 64 gives "Texte de 64" when
// printed and "Texte" otherwise. The type column of the print is filled this way.
QString NomTypeChamp(int type, int taille, bool imprime)
{
    switch (type) {
    case dao::dbBoolean: return QStringLiteral("oui/non");
    case dao::dbByte: return QStringLiteral("Octet");
    case dao::dbInteger: return QStringLiteral("Entier");
    case dao::dbLong: return QStringLiteral("Entier long");
    case dao::dbCurrency: return QStringLiteral("Réel monétaire");
    case dao::dbSingle: return QStringLiteral("Réel simple");
    case dao::dbDouble: return QStringLiteral("Réel double");
    case dao::dbDate: return QStringLiteral("Date");
    case dao::dbText: return imprime ? QStringLiteral("Texte de ") + QString::number(taille) : QStringLiteral("Texte");
    case dao::dbLongBinary: return QStringLiteral("Binaire long");
    case dao::dbMemo: return QStringLiteral("Mémo");
    default: return QStringLiteral("Inconnu");
    }
}

QString RacinesInterdites(const QString& liste)
{
    if (liste.isEmpty() || liste.endsWith(QLatin1String("//"))) return liste;
    return liste + QStringLiteral("//");
}

int VerifRacine(const QString& racines, const QString& nom)
{
    // Empty parts must be skipped: "Tmp//Sys//" ends with a separator, and an empty prefix would
    // match whatever name is tested. With that list "tmpVentes" gives 0 and "Clients" gives -1.
    for (const QString& r : racines.split(QStringLiteral("//"), Qt::SkipEmptyParts))
        if (nom.startsWith(r, Qt::CaseInsensitive)) return 0;
    return -1;
}

QList<LigneTable> TablesDecrites(const dao::Database& db, const QString& racines)
{
    QList<LigneTable> lignes;
    const QString r = RacinesInterdites(racines);
    dao::TableDefs defs = db.tableDefs();
    // The collection is refreshed first so that tables created or dropped since it was last read
    // are taken into account.
    defs.Refresh();
    for (int i = 0; i < defs.Count(); ++i) {
        try {
            const dao::TableDef t = defs(i);
            if ((t.Attributes() & dao::dbSystemObject) != 0) continue;
            if (!r.isEmpty() && VerifRacine(r, t.Name()) == 0) continue;
            // The description is read after the two cheaper filters, and the record count is asked
            // for tables that are kept.
            const QString nom = nomClair(t.properties());
            if (nom.isEmpty()) continue;
            lignes.append({ t.Name(), nom, t.RecordCount() });
        } catch (const vb::Erreur&) {
            // A table that cannot be read is left out.
        }
    }
    return lignes;
}

QList<LigneChamp> ChampsDecrits(const dao::TableDef& table)
{
    QList<LigneChamp> lignes;
    const dao::Fields champs = table.fields();
    for (int i = 0; i < champs.Count(); ++i) {
        const dao::Field f = champs(i);
        const QString nom = nomClair(f.properties());
        if (!nom.isEmpty()) lignes.append({ f.Name(), nom, NomTypeChamp(f.Type()), f.Size() });
    }
    return lignes;
}

QList<LigneIndex> IndexDeTable(const dao::TableDef& table)
{
    QList<LigneIndex> lignes;
    const dao::Indexes indexes = table.indexes();
    for (int i = 0; i < indexes.Count(); ++i) {
        const dao::Index x = indexes(i);
        lignes.append({ x.Name(), champsIndex(x), x.Primary(), x.Unique(), x.Required() });
    }
    return lignes;
}

QList<LigneStructure> LignesStructure(const dao::Database& db, const QList<LigneTable>& tables)
{
    QList<LigneStructure> lignes;
    // The tables are looked up again by name because the list holds texts, not engine objects. An
    // error halfway through a table keeps the rows already added for it.
    for (const LigneTable& t : tables) {
        try {
            const dao::TableDef td = db.tableDefs()(t.table);
            const dao::Fields champs = td.fields();
            for (int i = 0; i < champs.Count(); ++i) {
                const dao::Field f = champs(i);
                const QString nom = nomClair(f.properties());
                if (!nom.isEmpty())
                    lignes.append({ t.table, t.nom, QStringLiteral("C"), f.Name(), nom, NomTypeChamp(f.Type(), f.Size(), true) });
            }
            // Index rows reuse the shape of the field rows: the field list, such as "+A;-B", goes
            // where a field has its clear name. Primary is tested before unique, so a primary
            // index reads "Primaire et Unique".
            for (const LigneIndex& x : IndexDeTable(td))
                lignes.append({ t.table, t.nom, QStringLiteral("I"), x.nom, x.champs,
                    x.primaire ? QStringLiteral("Primaire et Unique") : x.unique ? QStringLiteral("Unique") : QString() });
        } catch (const vb::Erreur&) {
            // A table gone since the grid was filled prints nothing.
        }
    }
    return lignes;
}

QString TableStructurePoste()
{
    return QStringLiteral("SysStructureTmp") + company::LettrePoste();
}

void RemplitStructure(dao::Database& db, const QString& table, const QList<LigneStructure>& lignes)
{
    // The table is created before the transaction starts, so the transaction covers the emptying
    // and the new rows.
    if (!db.tableDefs().contains(table)) core::schema::CreeTable(db, TableStructure(table));
    dao::Transaction transaction(dao::DBEngine().Workspaces(0));
    db.Execute(QStringLiteral("DELETE FROM [") + table + u']', dao::dbFailOnError);
    dao::Recordset rs = db.OpenRecordset(table, dao::dbOpenTable);
    for (const LigneStructure& l : lignes) {
        rs.AddNew();
        rs.fields()(QStringLiteral("NomTable")).setValue(vb::Variant(l.nomTable));
        // Texts are cut to the widths that TableStructure declares, 255 here and 50 for
        // COMPLEMENT, since a longer value would be refused by the engine.
        rs.fields()(QStringLiteral("NomClairTable")).setValue(vb::Variant(l.nomClairTable.left(255)));
        rs.fields()(QStringLiteral("Type")).setValue(vb::Variant(l.type));
        rs.fields()(QStringLiteral("Nom")).setValue(vb::Variant(l.nom));
        rs.fields()(QStringLiteral("NomClair")).setValue(vb::Variant(l.nomClair.left(255)));
        rs.fields()(QStringLiteral("COMPLEMENT")).setValue(vb::Variant(l.complement.left(50)));
        rs.Update();
    }
    rs.Close();
    // The recordset is closed before the commit, and nothing counts as written until this call.
    transaction.valide();
}

} // namespace maintenance
