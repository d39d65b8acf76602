/*
 * Checks how a database's structure is described for the statistics screen and for printing.
 * TablesDecrites() picks the tables that have a description and no forbidden prefix;
 * ChampsDecrits() and IndexDeTable() detail one table. LignesStructure() turns the chosen tables
 * into print lines, which RemplitStructure() stores in a table named by the caller. The database
 * tests share the small Ecritures table of the base fixture, whose fields and indexes give the
 * expected values.
 */
#include "maintenance/statistiques.h"
#include "tests/maintenance/base_maintenance.h"

using namespace maintenance;

TEST(Statistiques, NomsDesTypesDeChamps)
{
    // The size shows only for a text field with imprime set: "Texte" becomes "Texte de 50", while
    // a long integer or a memo keeps its plain name. Types without a name of their own give
    // "Inconnu" rather than an error.
    const struct
    {
        int type;
        int taille;
        bool imprime;
        const char* nom;
    } cas[] = {
        { dao::dbBoolean, 0, false, "oui/non" }, { dao::dbByte, 0, false, "Octet" }, { dao::dbInteger, 0, false, "Entier" },
        { dao::dbLong, 0, true, "Entier long" }, { dao::dbCurrency, 0, false, "Réel monétaire" },
        { dao::dbSingle, 0, false, "Réel simple" }, { dao::dbDouble, 0, false, "Réel double" }, { dao::dbDate, 0, false, "Date" },
        { dao::dbText, 50, false, "Texte" }, { dao::dbText, 50, true, "Texte de 50" }, { dao::dbLongBinary, 0, false, "Binaire long" },
        { dao::dbMemo, 0, true, "Mémo" }, { dao::dbGUID, 0, false, "Inconnu" }, { 9, 0, false, "Inconnu" },
    };
    for (const auto& c : cas)
        EXPECT_EQ(NomTypeChamp(c.type, c.taille, c.imprime), QString::fromUtf8(c.nom)) << c.type;
}

TEST(Statistiques, RacinesInterdites)
{
    // The list comes back with a separator after its last prefix as well, but an empty list stays
    // empty.
    const QString r = RacinesInterdites(QStringLiteral("TMP//SYS"));
    EXPECT_EQ(r, QStringLiteral("TMP//SYS//"));
    EXPECT_EQ(RacinesInterdites(QString()), QString());
    // Beware of the result: 0 means that the name starts with a forbidden prefix, whatever its
    // case, and -1 that it is allowed.
    for (const char* nom : { "SysArchiveL", "TmpX", "tmp", "SYSTOOLS" })
        EXPECT_EQ(VerifRacine(r, QString::fromUtf8(nom)), 0) << nom;
    // "XTmp" holds a prefix but not at its start, and "Sy" is shorter than the prefix it
    // resembles; both stay allowed.
    for (const char* nom : { "Ecritures", "XTmp", "Sy" })
        EXPECT_EQ(VerifRacine(r, QString::fromUtf8(nom)), -1) << nom;
}

class StructureDecrite : public BaseMaintenance
{
};

TEST_F(StructureDecrite, SeulsLesObjetsDecritsSontListes)
{
    // Three tables to leave out, each for its own reason: a forbidden prefix, a description made
    // of blanks, which counts as none, and no description. Only the first comes back when no
    // prefix is given.
    table(QStringLiteral("SysArchiveL"), QStringLiteral("Archive"), { { "Code", dao::dbText, "Code" } });
    table(QStringLiteral("Blancs"), QStringLiteral("   "), { { "Code", dao::dbText, "Code" } });
    table(QStringLiteral("Muette"), QString(), { { "Code", dao::dbText, "Code" } });
    m_db.Execute(QStringLiteral("INSERT INTO Ecritures (Numero, Compte) VALUES (1, '411')"));
    m_db.Execute(QStringLiteral("INSERT INTO Ecritures (Numero, Compte) VALUES (2, '512')"));

    const QList<LigneTable> tables = TablesDecrites(m_db, QStringLiteral("TMP//SYS"));
    ASSERT_EQ(tables.size(), 1);
    EXPECT_EQ(tables[0].table, QStringLiteral("Ecritures"));
    EXPECT_EQ(tables[0].nom, QStringLiteral("Écritures"));
    EXPECT_EQ(tables[0].nombre, 2);
    EXPECT_EQ(TablesDecrites(m_db).size(), 2) << "without prefixes the archive is listed";

    const dao::TableDef t = m_db.tableDefs()(QStringLiteral("Ecritures"));
    QStringList champs;
    for (const LigneChamp& c : ChampsDecrits(t))
        champs << c.nom + u':' + c.type;
    // On screen the text fields show no size, unlike the printed lines of the next test.
    EXPECT_EQ(champs, (QStringList { QStringLiteral("Numero:Entier long"), QStringLiteral("Compte:Texte"), QStringLiteral("DateEcr:Date"),
                          QStringLiteral("Libelle:Texte"), QStringLiteral("Notes:Mémo") }));
    const QList<LigneIndex> index = IndexDeTable(t);
    ASSERT_EQ(index.size(), 2);
    EXPECT_TRUE(index[0].primaire && index[0].unique);
    // The sign before the field name gives its sort direction, here ascending.
    EXPECT_EQ(index[1].champs, QStringLiteral("+Compte"));
    EXPECT_FALSE(index[1].unique);
}

TEST_F(StructureDecrite, LaStructureImprimeeSuitLesTablesDeLaGrille)
{
    const QList<LigneStructure> lignes = LignesStructure(m_db, TablesDecrites(m_db));
    const auto ligne = [](const char* type, const char* nom, const char* nomClair, const char* complement) {
        return LigneStructure { QStringLiteral("Ecritures"), QStringLiteral("Écritures"), QString::fromUtf8(type), QString::fromUtf8(nom),
            QString::fromUtf8(nomClair), QString::fromUtf8(complement) };
    };
    // Fields, marked "C", come first in table order, then indexes, marked "I". For an index the
    // clear name is replaced by its fields, and the last column stays empty when it is neither
    // primary nor unique.
    const QList<LigneStructure> attendues {
        ligne("C", "Numero", "Numéro", "Entier long"), ligne("C", "Compte", "Compte", "Texte de 30"),
        ligne("C", "DateEcr", "Date", "Date"), ligne("C", "Libelle", "Libellé", "Texte de 30"), ligne("C", "Notes", "Notes", "Mémo"),
        ligne("I", "PrimaryKey", "+Numero", "Primaire et Unique"), ligne("I", "Compte", "+Compte", ""),
    };
    EXPECT_EQ(lignes, attendues);
    EXPECT_TRUE(LignesStructure(m_db, {}).isEmpty());
}

TEST_F(StructureDecrite, DeuxPostesImprimentChacunSaStructure)
{
    const QList<LigneStructure> lignes = LignesStructure(m_db, TablesDecrites(m_db));
    // Reads a print table back as one text per row, with the columns joined by bars, so whole rows
    // compare at once. An empty last column leaves a bar at the end.
    const auto contenu = [&](const QString& table) {
        QStringList t;
        dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT NomTable, Type, Nom, COMPLEMENT FROM ") + table);
        for (; !rs.Eof(); rs.MoveNext())
            t << vb::CStr(rs.fields()(0).Value()) + u'|' + vb::CStr(rs.fields()(1).Value()) + u'|' + vb::CStr(rs.fields()(2).Value())
                    + u'|' + vb::CStr(rs.fields()(3).Value());
        return t;
    };
    // Each workstation fills a table of its own. The second print is deliberately shorter, a
    // single row, so that any mixing of the two would change the counts.
    RemplitStructure(m_db, QStringLiteral("SysStructureTmpA"), lignes);
    RemplitStructure(m_db, QStringLiteral("SysStructureTmpB"), lignes.mid(0, 1));
    EXPECT_EQ(contenu(QStringLiteral("SysStructureTmpA")).size(), lignes.size()) << "the other workstation's print leaves these rows";
    EXPECT_EQ(contenu(QStringLiteral("SysStructureTmpA")).constLast(), QStringLiteral("Ecritures|I|Compte|"));
    EXPECT_EQ(contenu(QStringLiteral("SysStructureTmpB")), QStringList { QStringLiteral("Ecritures|C|Numero|Entier long") });
    // A print again starts from an empty table; an empty grid leaves it empty.
    RemplitStructure(m_db, QStringLiteral("SysStructureTmpA"), {});
    EXPECT_TRUE(contenu(QStringLiteral("SysStructureTmpA")).isEmpty());
    // Emptying the first table must not touch the second, which still has its one row.
    EXPECT_EQ(contenu(QStringLiteral("SysStructureTmpB")).size(), 1);
}
