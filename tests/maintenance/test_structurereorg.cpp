/*
 * Runs the structure check, the record copy, the relation copy and the table reading on real
 * database files and judges them by two things: the database opened again afterwards and the text
 * of the report. The base fixture supplies a company database and a model of the same name in the
 * data folder. A test alters one or the other, closes it, then calls the code under test with a
 * context built from the fixture's options and result. The files are the link between these steps,
 * so a change must be on file before the run opens it. Two derived fixtures add a copy of the
 * model to be filled and a table with a damaged page.
 */
#include "core/modbase.h"
#include "maintenance/structurereorg.h"
#include "platform/dao/transaction.h"
#include "tests/maintenance/base_reorganisation.h"

#include <QFile>
#include <QRegularExpression>
#include <sqlite3.h>

using namespace maintenance;

// The structure check of the company's main database against the data folder's master.
class StructureReorg : public BaseReorganisation
{
protected:
    // Must come before `verifie`: the change is made on the model's own file, which is closed here
    // so that the check finds it complete when it opens the model by its path.
    void modele(const std::function<void(dao::Database&)>& change)
    {
        // The model and the company's database share one file name; the folder alone, `donnees` or
        // `societe`, tells them apart.
        dao::Database m = dao::DBEngine().OpenDatabase(donnees(QStringLiteral("VUREZO.mdb")));
        change(m);
        m.Close();
    }
    // The check run on the company's database, then the database open again for the test.
    dao::Database verifie(bool exhaustif = false)
    {
        // The default argument also writes the option, so a plain `verifie()` puts `exhaustif`
        // back to false even when the test had set it directly.
        m_options.exhaustif = exhaustif;
        ContexteReorganisation c { m_options, m_ecran, m_services, etatReorganisation().journal, m_resultat };
        etatReorganisation().journal.Ouvre(societe(QStringLiteral("Analyse.txt")));
        dao::Database db = dao::DBEngine().OpenDatabase(societe(QStringLiteral("VUREZO.mdb")));
        // The model goes in as a path and the company's database as an open object, so the opening
        // of the model is part of what is tested; the damaged-model test relies on it.
        // `RepDossier` is joined to the name with nothing between, so it must end with its own
        // separator.
        VerifieStructure(c, core::dossier().RepDossier + QStringLiteral("VUREZO.mdb"), db, QStringLiteral("base de données principale"));
        // Closed and opened again so that the tests read what the check left on file, not
        // collections loaded before it ran. The caller gets an open database and closes it.
        db.Close();
        return dao::DBEngine().OpenDatabase(societe(QStringLiteral("VUREZO.mdb")));
    }
    static dao::Field champ(dao::TableDef& t, const QString& nom, int type, int taille, int priorite = -1)
    {
        dao::Field f = t.CreateField(nom, type, taille);
        t.fields().Append(f);
        (void)priorite;
        return f;
    }
    // Works on a field looked up in the stored table, so the field must already be appended; a
    // field that is still being built would not be found here.
    static void priorite(const dao::Database& db, const QString& table, const QString& champ, int valeur)
    {
        const dao::Field f = db.tableDefs()(table).fields()(champ);
        core::EcritProprieteChamp(f, QStringLiteral("Priorite"), dao::dbInteger, valeur);
    }
    // GoogleTest builds a new fixture object for each test, so an option set in one test does not
    // reach the next.
    OptionsReorganisation m_options;
    // Passed into the context of the run; the relation test reads its `alertes` to count what a
    // refused copy reported.
    ResultatReorganisation m_resultat;
};

// The company's database has no Tiers, so the check has to build it whole: two fields, the unique
// index and the table's property. The property is verified apart because it is not part of the
// table's definition.
TEST_F(StructureReorg, UneTableDuModeleManquanteEstCreeeAvecSesChampsIndexEtNomClair)
{
    modele([](dao::Database& m) {
        dao::TableDef t = m.CreateTableDef(QStringLiteral("Tiers"));
        t.fields().Append(t.CreateField(QStringLiteral("Code"), dao::dbText, 8));
        t.fields().Append(t.CreateField(QStringLiteral("Nom"), dao::dbText, 40));
        dao::Index i = t.CreateIndex(QStringLiteral("Code"));
        i.setFields(QStringLiteral("+Code"));
        i.setUnique(true);
        t.indexes().Append(i);
        // Fields and index are put in the definition first, then the table is appended; the
        // property below is written on the table fetched back from the collection.
        m.tableDefs().Append(t);
        core::EcritProprieteTable(m.tableDefs()(QStringLiteral("Tiers")), QStringLiteral("NomClair"), dao::dbText, vb::Variant(QStringLiteral("Tiers")));
    });
    dao::Database db = verifie();
    // An assertion rather than an expectation, since the lines below look the table up by name and
    // mean nothing without it.
    ASSERT_TRUE(db.tableDefs().contains(QStringLiteral("Tiers")));
    const dao::TableDef t = db.tableDefs()(QStringLiteral("Tiers"));
    EXPECT_EQ(t.fields().Count(), 2);
    EXPECT_EQ(t.fields()(QStringLiteral("Nom")).Size(), 40);
    ASSERT_TRUE(t.indexes().contains(QStringLiteral("Code")));
    EXPECT_TRUE(t.indexes()(QStringLiteral("Code")).Unique());
    EXPECT_EQ(vb::CStr(core::LitPropriete(t.properties(), QStringLiteral("NomClair"))), QStringLiteral("Tiers"));
    db.Close();
    // The text sought stops before the accented letter, so the test does not depend on how the
    // report encodes it. The other searches cut short in mid-word work the same way.
    EXPECT_TRUE(rapport().contains(QStringLiteral("#ALERT# - Table non trouv")));
}

// Both new fields are required while the table already holds three rows, so adding them works only
// if the existing rows receive a value. The priorities show two outcomes: Journal's 5 arrives as
// 5, Niveau's 9 arrives as 7.
TEST_F(StructureReorg, UnChampManquantRecoitSaPrioriteEtSaValeurParDefaut)
{
    modele([](dao::Database& m) {
        dao::TableDef t = m.tableDefs()(QStringLiteral("Ecritures"));
        dao::Field j = t.CreateField(QStringLiteral("Journal"), dao::dbText, 3);
        j.setRequired(true);
        // Without the C++ escapes the default is two double quotes, an empty text literal.
        // `DefautSql` turns it into two single quotes, and the count below looks for rows holding
        // that value.
        j.setDefaultValue(QStringLiteral("\"\""));
        t.fields().Append(j);
        dao::Field n = t.CreateField(QStringLiteral("Niveau"), dao::dbLong);
        n.setRequired(true);
        n.setDefaultValue(QStringLiteral("4"));
        t.fields().Append(n);
        // The priorities are written after both fields are appended, because `priorite` finds the
        // field through the stored table.
        priorite(m, QStringLiteral("Ecritures"), QStringLiteral("Journal"), 5);
        priorite(m, QStringLiteral("Ecritures"), QStringLiteral("Niveau"), 9);
    });
    dao::Database db = verifie();
    const dao::TableDef t = db.tableDefs()(QStringLiteral("Ecritures"));
    EXPECT_EQ(vb::CLng(core::LitPropriete(t.fields()(QStringLiteral("Journal")).properties(), QStringLiteral("Priorite"))), 5);
    EXPECT_EQ(vb::CLng(core::LitPropriete(t.fields()(QStringLiteral("Niveau")).properties(), QStringLiteral("Priorite"))), 7);
    // Both conditions are in one query, so a row counts only if it took both defaults; the three
    // rows of the fixture give 3.
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Ecritures WHERE Journal = '' AND Niveau = 4"));
    EXPECT_EQ(vb::CLng(rs.fields()(0).Value()), 3) << "every row filled by the default";
    rs.Close();
    db.Close();
    EXPECT_TRUE(rapport().contains(QStringLiteral("#ALERT# - Champ 'Journal' non trouv"))) << rapport().toStdString();
}

// The company's table starts as Numero, Compte, Libelle. With Journal put in at 1 and DateEcr at
// 3, Compte goes from position 1 to 2 and Libelle from 2 to 4. The test then makes sure that this
// move cost neither rows, indexes nor properties.
TEST_F(StructureReorg, UnChampAjouteVientALaPlaceDuChampDuModeleAvecLesLignesEtLesIndex)
{
    // The model's Ecritures: Numero, Journal, Compte, Date, Libelle. The company's lacks
    // Journal and Date: each must end at its model position, the fields after it moving up.
    modele([](dao::Database& m) {
        dao::TableDef t = m.tableDefs()(QStringLiteral("Ecritures"));
        dao::Field j = t.CreateField(QStringLiteral("Journal"), dao::dbText, 3);
        j.setDefaultValue(QStringLiteral("\"OD\""));
        j.setRequired(true);
        t.fields().Append(j);
        t.fields().Append(t.CreateField(QStringLiteral("DateEcr"), dao::dbDate));
        // Appending puts Journal and DateEcr after Libelle, so the model is reordered explicitly;
        // without this the model itself would have the new fields last and the test would prove
        // nothing about position.
        t.OrdonneChamps({ QStringLiteral("Numero"), QStringLiteral("Journal"), QStringLiteral("Compte"),
            QStringLiteral("DateEcr"), QStringLiteral("Libelle") });
    });
    dao::Database db = verifie();
    const dao::TableDef t = db.tableDefs()(QStringLiteral("Ecritures"));
    // Name and stated position are joined, so one comparison catches both a wrong order in the
    // collection and an `OrdinalPosition` that disagrees with it.
    QStringList ordre;
    for (int k = 0; k < t.fields().Count(); ++k)
        ordre << t.fields()(k).Name() + u'@' + QString::number(t.fields()(k).OrdinalPosition());
    EXPECT_EQ(ordre.join(u' '), QStringLiteral("Numero@0 Journal@1 Compte@2 DateEcr@3 Libelle@4"));
    QStringList lignes;
    // `SELECT *` returns the columns as the table itself holds them, so this sees a table whose
    // field positions are right in the description alone.
    dao::Recordset rs
        = db.OpenRecordset(QStringLiteral("SELECT * FROM Ecritures ORDER BY Numero"), dao::dbOpenSnapshot);
    EXPECT_EQ(rs.fields()(1).Name(), QStringLiteral("Journal"))
        << "the columns of the file in the model's order";
    for (; !rs.Eof(); rs.MoveNext())
        lignes << QStringLiteral("%1 %2 %3 %4")
                      .arg(vb::CStr(rs(QStringLiteral("Numero")).Value()),
                          vb::CStr(rs(QStringLiteral("Journal")).Value()),
                          vb::CStr(rs(QStringLiteral("Compte")).Value()),
                          vb::CStr(rs(QStringLiteral("Libelle")).Value()));
    rs.Close();
    // Journal reads OD in the old rows: the model's default is the quoted text "OD", stored
    // without its quotes. The other values must come back unchanged and beside the right Numero.
    EXPECT_EQ(lignes,
        (QStringList { QStringLiteral("1 OD 411 Ligne 1"), QStringLiteral("2 OD 411 Ligne 2"),
            QStringLiteral("3 OD 411 Ligne 3") }));
    // The indexes and the clear names belonged to the company's table before the check, so they
    // have to be carried over when the columns change place.
    EXPECT_TRUE(t.indexes().contains(QStringLiteral("PrimaryKey")));
    EXPECT_TRUE(t.indexes()(QStringLiteral("PrimaryKey")).Primary());
    EXPECT_TRUE(t.indexes().contains(QStringLiteral("Compte")));
    EXPECT_EQ(vb::CStr(core::LitPropriete(
                  t.fields()(QStringLiteral("Compte")).properties(), QStringLiteral("NomClair"))),
        QStringLiteral("Compte"));
    EXPECT_EQ(vb::CStr(core::LitPropriete(t.properties(), QStringLiteral("NomClair"))),
        QStringLiteral("Écritures"));
    // Stays 0 if the insertion is accepted, which the comparison with 3022 then reports. Numero 2
    // is already taken by a kept row, and Journal may be left out because it has a default.
    int erreur = 0;
    try {
        db.Execute(
            QStringLiteral("INSERT INTO Ecritures (Numero, Compte) VALUES (2, '401')"), dao::dbFailOnError);
    } catch (const vb::Erreur& e) {
        erreur = e.numero();
    }
    EXPECT_EQ(erreur, 3022) << "the primary key made again";
    db.Close();
    EXPECT_FALSE(rapport().contains(QStringLiteral("#ERR#"))) << rapport().toStdString();
}

// The three rows share the account 411, so a unique index on Compte cannot be built. The check has
// to fall back on an ordinary index under the same name and say so in the report, rather than
// leave the index out.
TEST_F(StructureReorg, UnIndexUniqueEmpecheParDesDoublonsDevientUnIndexSimple)
{
    modele([](dao::Database& m) {
        dao::Index i = m.tableDefs()(QStringLiteral("Ecritures")).CreateIndex(QStringLiteral("CompteUnique"));
        i.setFields(QStringLiteral("+Compte"));
        i.setUnique(true);
        m.tableDefs()(QStringLiteral("Ecritures")).indexes().Append(i);
    });
    dao::Database db = verifie();
    const dao::Indexes index = db.tableDefs()(QStringLiteral("Ecritures")).indexes();
    ASSERT_TRUE(index.contains(QStringLiteral("CompteUnique")));
    EXPECT_FALSE(index(QStringLiteral("CompteUnique")).Unique());
    db.Close();
    const QString texte = rapport();
    EXPECT_TRUE(texte.contains(QStringLiteral("#ERR# i#Caract"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral(":. . Table   : 'Ecritures'"))) << texte.toStdString();
}

// The model's Libelle holds 5 characters against the company's 50. "Ligne 1" has 7, so rows 1 and
// 2 are cut to "Ligne", which makes them alike; the report is where the loss can be seen.
TEST_F(StructureReorg, EnTraitementExhaustifUnChampTropGrandEstReconstruitEtLesTextesCoupesSontSignales)
{
    modele([](dao::Database& m) {
        // The table is deleted and declared again with the shorter Libelle, whose size the check
        // below reads back as 5.
        m.tableDefs().Delete(QStringLiteral("Ecritures"));
        declareEcritures(m, 5);
    });
    {
        // The inner block closes the database before `verifie` opens the same file. Row 3 is set
        // to Null to show that a missing text comes through the rebuild as Null, not as an empty
        // text.
        dao::Database db = dao::DBEngine().OpenDatabase(societe(QStringLiteral("VUREZO.mdb")));
        db.Execute(QStringLiteral("UPDATE Ecritures SET Libelle = Null WHERE Numero = 3"));
        db.Close();
    }
    dao::Database db = verifie(true);
    const dao::TableDef t = db.tableDefs()(QStringLiteral("Ecritures"));
    EXPECT_EQ(t.fields()(QStringLiteral("Libelle")).Size(), 5);
    EXPECT_TRUE(t.indexes().contains(QStringLiteral("PrimaryKey")));
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Numero, Libelle FROM Ecritures ORDER BY Numero"));
    // Null is written as a word in the list, so that it cannot be confused with an empty text in
    // the comparison.
    QStringList valeurs;
    for (; !rs.Eof(); rs.MoveNext())
        valeurs << (rs.fields()(1).Value().isNull() ? QStringLiteral("Null") : vb::CStr(rs.fields()(1).Value()));
    rs.Close();
    db.Close();
    EXPECT_EQ(valeurs, (QStringList { QStringLiteral("Ligne"), QStringLiteral("Ligne"), QStringLiteral("Null") }));
    // One alert for each text cut: rows 1 and 2. The Null of row 3 had nothing to lose and gives
    // none.
    EXPECT_EQ(rapport().count(QStringLiteral("#ALERT# Table Ecritures, champ 'Libelle'")), 2) << rapport().toStdString();
}

// A temporary table is spared when the model has one of the same name. TMPX is in both databases
// and stays; TMPY and tmpZ are in the company's alone and go, the last one showing that the prefix
// is matched without regard to case.
TEST_F(StructureReorg, LaPurgeGardeLesTablesTMPDuMaitre)
{
    modele([](dao::Database& m) {
        dao::TableDef t = m.CreateTableDef(QStringLiteral("TMPX"));
        t.fields().Append(t.CreateField(QStringLiteral("A"), dao::dbLong));
        m.tableDefs().Append(t);
    });
    dao::Database db = dao::DBEngine().OpenDatabase(societe(QStringLiteral("VUREZO.mdb")));
    for (const char* nom : { "TMPX", "TMPY", "tmpZ" }) {
        dao::TableDef t = db.CreateTableDef(QString::fromLatin1(nom));
        t.fields().Append(t.CreateField(QStringLiteral("A"), dao::dbLong));
        db.tableDefs().Append(t);
    }
    ContexteReorganisation c { m_options, m_ecran, m_services, etatReorganisation().journal, m_resultat };
    // The purge gets the company's database and the context but not the model, which it has to
    // find by itself; the model must therefore be written and closed beforehand.
    EffaceTablesTemporaires(c, db);
    // The collection was filled when the tables were appended, so it is read again before the
    // checks.
    db.tableDefs().Refresh();
    EXPECT_TRUE(db.tableDefs().contains(QStringLiteral("TMPX")));
    EXPECT_FALSE(db.tableDefs().contains(QStringLiteral("TMPY")));
    EXPECT_FALSE(db.tableDefs().contains(QStringLiteral("tmpZ")));
    EXPECT_TRUE(db.tableDefs().contains(QStringLiteral("Ecritures")));
    db.Close();
}

// The model's file becomes a short plain text. The check must then report the model and leave the
// company's database as it was: were the unreadable model taken for an empty one, the comparison
// would go wrong table by table.
TEST_F(StructureReorg, UnModeleEndommageEstRefuseSansRienChanger)
{
    // The length given, 23, is that of the text without its closing zero.
    vztest::ecrit(donnees(QStringLiteral("VUREZO.mdb")), QByteArray("ceci n'est pas une base", 23));
    // Run in exhaustive mode, the one which rebuilds fields elsewhere in these tests, so the
    // Libelle still at 50 shows that even this mode touched nothing.
    dao::Database db = verifie(true);
    EXPECT_EQ(db.tableDefs()(QStringLiteral("Ecritures")).fields()(QStringLiteral("Libelle")).Size(), 50);
    db.Close();
    EXPECT_TRUE(rapport().contains(QStringLiteral("#ERR# Base mod"))) << rapport().toStdString();
    // Missing tables and fields are reported with this mark; its absence shows that the check
    // stopped before comparing them.
    EXPECT_FALSE(rapport().contains(QStringLiteral("#ALERT#")));
}

// The model's defaults are written as Access expressions, while SQL wants its own literals. A text
// "EUR" in double quotes becomes 'EUR', a bare X becomes 'X', a text already in single quotes is
// kept, and the number 12 stays 12 without quotes.
TEST_F(StructureReorg, LeDefautSqlDUnChampRequis)
{
    dao::Database db = dao::DBEngine().OpenDatabase(societe(QStringLiteral("VUREZO.mdb")));
    dao::TableDef t = db.CreateTableDef(QStringLiteral("D"));
    const struct
    {
        int type;
        const char* defaut;
        const char* sql;
    } cas[] = { { dao::dbText, "", "''" }, { dao::dbText, "\"\"", "''" }, { dao::dbText, "\"EUR\"", "'EUR'" }, { dao::dbText, "X", "'X'" },
        { dao::dbMemo, "'a'", "'a'" }, { dao::dbLong, "", "0" }, { dao::dbLong, "12", "12" } };
    for (const auto& c : cas) {
        // The field is created but not appended, so the same name serves for each case and
        // `DefautSql` works from the field object alone. The size matters for the text type; the
        // others get 0.
        dao::Field f = t.CreateField(QStringLiteral("F"), c.type, c.type == dao::dbText ? 10 : 0);
        f.setDefaultValue(QString::fromLatin1(c.defaut));
        EXPECT_EQ(DefautSql(f), QString::fromLatin1(c.sql)) << c.defaut;
    }
    db.Close();
}

// The copy of the relations is all or nothing. It is tried first when one of the model's relations
// cannot be made, then again once the table it needs exists, on the same databases and the same
// context.
TEST_F(StructureReorg, LesRelationsSontRemplaceesToutesOuAucune)
{
    // Builds in `db` a table keyed on Compte and a relation from it to Ecritures. The table is
    // appended before the relation that names it. It has no rows while Ecritures uses the account
    // 411, hence a relation that is not enforced.
    const auto relie = [](dao::Database& db, const QString& nom, const QString& table) {
        dao::TableDef t = db.CreateTableDef(table);
        t.fields().Append(t.CreateField(QStringLiteral("Compte"), dao::dbText, 10));
        dao::Index p = t.CreateIndex(QStringLiteral("PrimaryKey"));
        p.setFields(QStringLiteral("+Compte"));
        p.setPrimary(true);
        p.setUnique(true);
        t.indexes().Append(p);
        db.tableDefs().Append(t);
        dao::Relation r = db.CreateRelation(nom, table, QStringLiteral("Ecritures"), dao::dbRelationDontEnforce);
        dao::Field f = r.CreateField(QStringLiteral("Compte"));
        f.setForeignName(QStringLiteral("Compte"));
        r.fields().Append(f);
        db.relations().Append(r);
    };
    dao::Database db = dao::DBEngine().OpenDatabase(societe(QStringLiteral("VUREZO.mdb")));
    relie(db, QStringLiteral("EcrCpt"), QStringLiteral("Comptes"));
    dao::Database modele = dao::DBEngine().OpenDatabase(donnees(QStringLiteral("VUREZO.mdb")));
    relie(modele, QStringLiteral("EcrTiers"), QStringLiteral("Tiers"));
    m_options.verifRelation = true;
    ContexteReorganisation c { m_options, m_ecran, m_services, etatReorganisation().journal, m_resultat };

    // The company lacks the table of the model's relation: the copy fails and the old relation stays.
    EXPECT_FALSE(CopieRelations(c, modele, db));
    // An assertion, because the next line reads the first relation; the count of 1 also excludes a
    // half-made copy in which both old and new would stand.
    ASSERT_EQ(db.relations().Count(), 1);
    EXPECT_EQ(db.relations()(0).Name(), QStringLiteral("EcrCpt"));
    EXPECT_EQ(m_resultat.alertes.size(), 1);

    // With the table, the model's relation replaces the old one.
    dao::TableDef t = db.CreateTableDef(QStringLiteral("Tiers"));
    // The table here gets its field but no primary key, unlike the one `relie` makes, and the copy
    // still succeeds: the relation is not an enforced one.
    t.fields().Append(t.CreateField(QStringLiteral("Compte"), dao::dbText, 10));
    db.tableDefs().Append(t);
    EXPECT_TRUE(CopieRelations(c, modele, db));
    ASSERT_EQ(db.relations().Count(), 1);
    EXPECT_EQ(db.relations()(0).Name(), QStringLiteral("EcrTiers"));
    modele.Close();
    db.Close();
}

// The record copy into a fresh copy of the master: the grouped copy with the fields'
// descriptions, the row-by-row copy when asked or when the grouped copy fails, and its report.
class CopieEnregistrements : public StructureReorg
{
protected:
    // The company's database copied into the master's copy; the copy open again for the test.
    bool copieEn(dao::Database& destination)
    {
        // The context is built when the copy starts, so a test sets its options, such as
        // `ligneALigne`, before calling `copieEn`.
        ContexteReorganisation c { m_options, m_ecran, m_services, etatReorganisation().journal, m_resultat };
        etatReorganisation().journal.Ouvre(societe(QStringLiteral("Analyse.txt")));
        // The copy is taken from the model as it stands now. `QFile::copy` does not overwrite, so
        // this counts on there being no copie.mdb yet, which means one call per test.
        QFile::copy(donnees(QStringLiteral("VUREZO.mdb")), donnees(QStringLiteral("copie.mdb")));
        // The one moment when the copy exists and is not yet open, so a change to the copy alone
        // has to be made from here.
        if (m_change) m_change();
        dao::Database db = dao::DBEngine().OpenDatabase(societe(QStringLiteral("VUREZO.mdb")));
        destination = dao::DBEngine().OpenDatabase(donnees(QStringLiteral("copie.mdb")));
        // True when the grouped copy went through. The tests below get false after a row-by-row
        // copy although its three rows arrived, so the result does not tell whether records were
        // lost. `destination` stays open for the caller to close.
        const bool r = TraitementCopie(c, db, destination);
        db.Close();
        return r;
    }
    static long lignes(dao::Database& db)
    {
        return vb::CLng(
            db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Ecritures")).fields()(0).Value());
    }
    // Left empty, it is skipped; a test that sets it must do so before calling `copieEn`.
    std::function<void()> m_change;
};

// The two properties are written on the company's field and not on the model's, so finding them in
// the copy proves that they travelled with the records.
TEST_F(CopieEnregistrements, LaCopieGroupeeDonneAuxChampsLeursDescriptions)
{
    {
        dao::Database db = dao::DBEngine().OpenDatabase(societe(QStringLiteral("VUREZO.mdb")));
        const dao::Field f = db.tableDefs()(QStringLiteral("Ecritures")).fields()(QStringLiteral("Libelle"));
        core::EcritProprieteChamp(
            f, QStringLiteral("QORFormat"), dao::dbText, vb::Variant(QStringLiteral("A50")));
        core::EcritProprieteChamp(f, QStringLiteral("Supplement"), dao::dbBoolean, vb::Variant(true));
        db.Close();
    }
    dao::Database copie;
    EXPECT_TRUE(copieEn(copie));
    EXPECT_EQ(lignes(copie), 3);
    const dao::Field f = copie.tableDefs()(QStringLiteral("Ecritures")).fields()(QStringLiteral("Libelle"));
    EXPECT_EQ(
        vb::CStr(core::LitPropriete(f.properties(), QStringLiteral("QORFormat"))), QStringLiteral("A50"));
    EXPECT_TRUE(vb::CBool(core::LitPropriete(f.properties(), QStringLiteral("Supplement"))));
    copie.Close();
    const QString texte = rapport();
    EXPECT_TRUE(texte.contains(QStringLiteral("Table : Ecritures Copie de 3/3 enregistrements")))
        << texte.toStdString();
    // The report must not mention the row-by-row attempt, which would mean that the grouped copy
    // had given way to it.
    EXPECT_FALSE(texte.contains(QStringLiteral("tentative de copie s")));
}

// The row-by-row copy is asked for by option, so no grouped copy takes place and its "3/3" line
// must be missing. The false result goes with three copied rows: it marks the route taken.
TEST_F(CopieEnregistrements, LaCopieLigneALigneDemandeeDitSiLaTentativeAReussi)
{
    m_options.ligneALigne = true;
    dao::Database copie;
    EXPECT_FALSE(copieEn(copie));
    EXPECT_EQ(lignes(copie), 3);
    copie.Close();
    const QString texte = rapport();
    EXPECT_TRUE(texte.contains(QStringLiteral("       Table : Ecritures : tentative de copie s")))
        << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("       Tentative r"))) << texte.toStdString();
    EXPECT_FALSE(texte.contains(QStringLiteral("Copie de 3/3")));
}

TEST_F(CopieEnregistrements, UneCopieGroupeeRefuseeSeFaitLigneALigneEtLeDit)
{
    // A field of the copy the company's table lacks: the grouped copy fails, the row copy fills
    // the fields the two share.
    m_change = [this] {
        // The hook opens and closes the copy itself, since `TraitementCopie` works on it straight
        // afterwards through another opening.
        dao::Database m = dao::DBEngine().OpenDatabase(donnees(QStringLiteral("copie.mdb")));
        dao::TableDef t = m.tableDefs()(QStringLiteral("Ecritures"));
        t.fields().Append(t.CreateField(QStringLiteral("Nouveau"), dao::dbText, 10));
        m.Close();
    };
    dao::Database copie;
    EXPECT_FALSE(copieEn(copie));
    EXPECT_EQ(lignes(copie), 3);
    copie.Close();
    const QString texte = rapport();
    EXPECT_TRUE(texte.contains(QStringLiteral("Table : Ecritures impossible de faire une copie group")))
        << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("       Table : Ecritures : tentative de copie s")));
    EXPECT_TRUE(texte.contains(QStringLiteral("       Tentative r"))) << texte.toStdString();
}

// Fields and indexes are added up, the table itself counting for nothing. The model starts with
// the same 5; Autre brings two fields and one index, hence 8.
TEST_F(StructureReorg, LeNombreDElementsCompteChampsEtIndexDesTablesUtilisateur)
{
    // Ecritures: three fields and two indexes; the system tables do not count.
    EXPECT_EQ(NombreElementsBase(societe(QStringLiteral("VUREZO.mdb"))), 5);
    modele([](dao::Database& m) {
        dao::TableDef t = m.CreateTableDef(QStringLiteral("Autre"));
        t.fields().Append(t.CreateField(QStringLiteral("A"), dao::dbLong));
        t.fields().Append(t.CreateField(QStringLiteral("B"), dao::dbText, 5));
        dao::Index i = t.CreateIndex(QStringLiteral("A"));
        i.setFields(QStringLiteral("+A"));
        t.indexes().Append(i);
        m.tableDefs().Append(t);
    });
    EXPECT_EQ(NombreElementsBase(donnees(QStringLiteral("VUREZO.mdb"))), 8);
    // A file that cannot be opened gives its error, not a count.
    EXPECT_THROW(NombreElementsBase(donnees(QStringLiteral("absente.mdb"))), vb::Erreur);
}

// The reading check on a company database one of whose tables has a page damaged past its first
// rows: the table opens, the walk stops on the damage.
class LectureDesTables : public StructureReorg
{
protected:
    // The base must come first, as it provides the database that gets the extra table. The damage
    // comes last, once the file is closed, because the large table could not be written normally
    // afterwards.
    void SetUp() override
    {
        StructureReorg::SetUp();
        // "Grande", written last, spans many pages; the other tables stay sound.
        dao::Database db = dao::DBEngine().OpenDatabase(societe(QStringLiteral("VUREZO.mdb")));
        db.Execute(QStringLiteral("CREATE TABLE Grande (Numero LONG, Texte TEXT(200))"));
        // One transaction for the 3000 rows, so that they are not committed one at a time; it is
        // validated before the database closes.
        dao::Transaction transaction(dao::DBEngine().Workspaces(0));
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("Grande"), dao::dbOpenTable);
        for (int i = 1; i <= 3000; ++i) {
            rs.AddNew();
            rs(QStringLiteral("Numero")) = i;
            // 3000 texts of 150 characters make 450 000 characters, about seven pages even at
            // SQLite's largest page size of 65 536 bytes, so there is a last but one leaf to
            // damage with sound ones before it.
            rs(QStringLiteral("Texte")) = QString(150, QChar(u'a' + i % 26));
            rs.Update();
        }
        rs.Close();
        transaction.valide();
        db.Close();
        abimeAvantDernierePage(societe(QStringLiteral("VUREZO.mdb")), "Grande");
    }
    // The last but one leaf page of the table gets a header no b-tree page has.
    static void abimeAvantDernierePage(const QString& fichier, const char* table)
    {
        // SQLite is used directly, and read-only, just to learn where the page lies; the bytes are
        // then changed through an ordinary file, which SQLite would not allow.
        sqlite3* brut = nullptr;
        ASSERT_EQ(
            sqlite3_open_v2(QFile::encodeName(fichier).constData(), &brut, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        // `dbstat` lists the pages of a table and needs an SQLite built with it. Leaves sorted by
        // falling page number, with one skipped, give the last but one.
        ASSERT_EQ(sqlite3_prepare_v2(brut,
                      "SELECT pageno, (SELECT page_size FROM pragma_page_size) FROM dbstat WHERE name = ?1 "
                      "AND pagetype = 'leaf' "
                      "ORDER BY pageno DESC LIMIT 1 OFFSET 1",
                      -1, &s, nullptr),
            SQLITE_OK)
            << sqlite3_errmsg(brut);
        sqlite3_bind_text(s, 1, table, -1, SQLITE_STATIC);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        const qint64 page = sqlite3_column_int64(s, 0), taille = sqlite3_column_int64(s, 1);
        sqlite3_finalize(s);
        // The connection is closed before the file is written, so no reader holds the page while
        // it changes.
        sqlite3_close(brut);
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // SQLite numbers its pages from 1, so page 10 of 4096 bytes starts at byte 36 864.
        f.seek((page - 1) * taille);
        // The 64 bytes cover the page's header, 8 or 12 bytes long, and what follows it at once.
        // The first byte gives the kind of page, and 0xA5 is none of the four kinds SQLite knows.
        f.write(QByteArray(64, '\xA5'));
    }
    bool lit(bool verificationsPrimaires)
    {
        m_options.verificationsPrimaires = verificationsPrimaires;
        ContexteReorganisation c { m_options, m_ecran, m_services, etatReorganisation().journal, m_resultat };
        etatReorganisation().journal.Ouvre(societe(QStringLiteral("Analyse.txt")));
        dao::Database db = dao::DBEngine().OpenDatabase(societe(QStringLiteral("VUREZO.mdb")));
        const bool r = LectureTable(c, db);
        db.Close();
        // Closed here, before the test reads the report.
        etatReorganisation().journal.Ferme();
        return r;
    }
};

// The damage must be found by walking the rows, since the table still opens, and must be blamed on
// Grande alone. `LectureTable` answers false for the whole database; the sound tables leave no
// line.
TEST_F(LectureDesTables, UnePageAbimeeArreteLaLectureDeSaTableQuiEstSignaleeSeule)
{
    EXPECT_FALSE(lit(true));
    // The report is split at line ends and reduced to the lines about reading, so their number is
    // the number of tables reported.
    const QStringList lignes = rapport()
                                   .split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)
                                   .filter(QStringLiteral("Lecture de table"));
    ASSERT_EQ(lignes.size(), 1) << rapport().toStdString();
    EXPECT_TRUE(lignes[0].contains(QStringLiteral("Lecture de table Grande 3049 ")))
        << lignes[0].toStdString();
    EXPECT_GT(lignes[0].size(), QStringLiteral("Lecture de table Grande 3049 ").size())
        << "the error's description follows";
    dao::Database db = dao::DBEngine().OpenDatabase(societe(QStringLiteral("VUREZO.mdb")));
    // The result is 0 for a table read to its end and the error's number otherwise. An absent
    // table also gives 0, so 0 alone does not prove that rows were read.
    EXPECT_EQ(LectureEnregMove(db, QStringLiteral("Ecritures")), 0);
    EXPECT_EQ(LectureEnregMove(db, QStringLiteral("Grande")), 3049);
    EXPECT_EQ(LectureEnregMove(db, QStringLiteral("Absente")), 0)
        << "a table that cannot be opened is not read";
    db.Close();
}

// With the option off, the reading is skipped and counts as success, even on this database whose
// damage the previous test finds.
TEST_F(LectureDesTables, SansLesVerificationsPrimairesRienNEstLu)
{
    EXPECT_TRUE(lit(false));
    EXPECT_FALSE(rapport().contains(QStringLiteral("Lecture de table"))) << rapport().toStdString();
}
