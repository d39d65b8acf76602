// Statements that write, create and attach: what they leave in the database.

#include "base_test.h"

#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace jetsql;
using namespace jetsql::test;

namespace {

class Ecritures : public AvecBase<>
{
protected:
    void ecrit(const QString& jet)
    {
        const Statement st = translate(jet, schema);
        execute(db, st.sql);
    }
};

TEST_F(Ecritures, UpdateSurPlusieursTablesEcritLesLignesJointes)
{
    ecrit(QStringLiteral("UPDATE EcrEnt, Journaux SET EcrEnt.LibPiece = Journaux.Nom "
                         "WHERE EcrEnt.Journal = Journaux.Code AND Journaux.Type = 'T'"));
    EXPECT_EQ(lignes(QStringLiteral("SELECT LibPiece FROM EcrEnt ORDER BY Piece")),
        QStringLiteral("Facture A;Facture B;Banque"));
}

TEST_F(Ecritures, UpdateSurUneJointureEcritLaTableDesChampsAffectes)
{
    ecrit(QStringLiteral("UPDATE Ecritures INNER JOIN EcrEnt ON Ecritures.Piece = EcrEnt.Piece "
                         "SET Ecritures.CarLett = EcrEnt.Journal WHERE EcrEnt.Piece = 2"));
    EXPECT_EQ(
        lignes(QStringLiteral("SELECT Numero, CarLett FROM Ecritures WHERE CarLett = 'vte' ORDER BY Numero")),
        QStringLiteral("4|VTE;5|VTE"));
    EXPECT_EQ(
        lignes(QStringLiteral("SELECT Count(*) FROM Ecritures WHERE CarLett = 'AA'")), QStringLiteral("1"));
}

TEST_F(Ecritures, UpdateSimpleAvecDateEtConcatenation)
{
    ecrit(QStringLiteral(
        "UPDATE EcrEnt SET EcrEnt.Date = #03/15/2024#, LibPiece = LibPiece & ' ' & Chr(13) & Chr(10) & 'x' "
        "WHERE Piece = 1"));
    EXPECT_EQ(lignes(QStringLiteral(
                  "SELECT Format(Date, 'dd/mm/yyyy'), Len(LibPiece) FROM EcrEnt WHERE Piece = 1")),
        QStringLiteral("15/03/2024|13"));
}

TEST_F(Ecritures, DeleteEtoileEtDeleteDUneJointure)
{
    ecrit(QStringLiteral("DELETE * FROM Ecritures WHERE Compte Like '4*'"));
    EXPECT_EQ(
        lignes(QStringLiteral("SELECT Numero FROM Ecritures ORDER BY Numero")), QStringLiteral("1;5;6"));
    ecrit(QStringLiteral(
        "DELETE Ecritures.* FROM Ecritures INNER JOIN EcrEnt ON Ecritures.Piece = EcrEnt.Piece "
        "WHERE EcrEnt.Journal = 'BQ1'"));
    EXPECT_EQ(lignes(QStringLiteral("SELECT Numero FROM Ecritures ORDER BY Numero")), QStringLiteral("1;5"));
    ecrit(QStringLiteral("DELETE FROM Ecritures;"));
    EXPECT_EQ(lignes(QStringLiteral("SELECT Count(*) FROM Ecritures")), QStringLiteral("0"));
}

TEST_F(Ecritures, InsertValuesEtInsertSelectParNomDeChamp)
{
    ecrit(QStringLiteral(
        "INSERT INTO Journaux (Code, Nom, DernMoisClot) VALUES ('OD', 'Opérations', #12/31/2023#)"));
    EXPECT_EQ(lignes(QStringLiteral("SELECT Nom, DernMoisClot FROM Journaux WHERE Code = 'od'")),
        QStringLiteral("Opérations|45291"));
    // Output columns in another order than the table's: each goes to its field.
    ecrit(
        QStringLiteral("INSERT INTO Journaux SELECT Nom & '2' AS Nom, Type, 'X' & Code AS Code FROM Journaux "
                       "WHERE Code = 'ACH'"));
    EXPECT_EQ(lignes(QStringLiteral("SELECT Code, Nom, Type FROM Journaux WHERE Code = 'XACH'")),
        QStringLiteral("XACH|Achats2|A"));
}

TEST_F(Ecritures, SelectIntoDecritLaTablePuisLaRemplit)
{
    const Statement st = translate(QStringLiteral("SELECT Compte, Sum(Montant) AS Total, Max(Date) AS Der, "
                                                  "Count(*) AS N INTO Soldes FROM Ecritures GROUP BY Compte"),
        schema);
    ASSERT_EQ(st.genre, Genre::SelectInto);
    EXPECT_EQ(st.table, QStringLiteral("Soldes"));
    ASSERT_EQ(st.champs.size(), 4);
    EXPECT_EQ(st.champs[0].nom, QStringLiteral("Compte"));
    EXPECT_EQ(st.champs[0].type, TypeTexte);
    EXPECT_EQ(st.champs[0].taille, 15);
    EXPECT_EQ(st.champs[1].type, TypeMonetaire);
    EXPECT_EQ(st.champs[2].type, TypeDate);
    EXPECT_EQ(st.champs[3].type, TypeEntierLong);
    // What the data engine does: create the table from the description, then fill it.
    QList<Colonne> cols;
    for (const ChampDdl& c : st.champs)
        cols.append({ c.nom, c.type, c.taille });
    creeTable(db, schema, st.table, cols);
    execute(db, st.sql);
    EXPECT_EQ(
        lignes(QStringLiteral("SELECT Total FROM Soldes WHERE Compte = '411dup'")), QStringLiteral("75"));
    const Statement ix = translate(
        QStringLiteral("CREATE UNIQUE INDEX ParCompte ON soldes (Compte DESC) WITH IGNORE NULL"), schema);
    ASSERT_EQ(ix.genre, Genre::CreateIndex);
    ASSERT_EQ(ix.index.size(), 1);
    EXPECT_EQ(ix.index[0].nom, QStringLiteral("ParCompte"));
    EXPECT_EQ(ix.index[0].table, QStringLiteral("Soldes"));
    EXPECT_TRUE(ix.index[0].unique);
    EXPECT_TRUE(ix.index[0].ignoreNuls);
    ASSERT_EQ(ix.index[0].champs.size(), 1);
    EXPECT_TRUE(ix.index[0].champs[0].descendant);
}

TEST_F(Ecritures, CreateTableEnTypesJet)
{
    const Statement st
        = translate(QStringLiteral("CREATE TABLE SysTmp (Id COUNTER CONSTRAINT Cle PRIMARY KEY, "
                                   "Nom TEXT(40) NOT NULL, Memo MEMO, Ok BIT, Le DATETIME, Mt CURRENCY, "
                                   "N SHORT, D DOUBLE, CONSTRAINT Unique1 UNIQUE (Nom, Le))"),
            schema);
    ASSERT_EQ(st.genre, Genre::CreateTable);
    ASSERT_EQ(st.champs.size(), 8);
    const int types[] = { TypeEntierLong, TypeTexte, TypeMemo, TypeBooleen, TypeDate, TypeMonetaire,
        TypeEntier, TypeDouble };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(st.champs[i].type, types[i]) << i;
    EXPECT_TRUE(st.champs[0].compteur);
    EXPECT_EQ(st.champs[1].taille, 40);
    EXPECT_TRUE(st.champs[1].requis);
    ASSERT_EQ(st.index.size(), 2);
    EXPECT_EQ(st.index[0].nom, QStringLiteral("Cle"));
    EXPECT_TRUE(st.index[0].primaire);
    EXPECT_EQ(st.index[1].champs.size(), 2);
    EXPECT_TRUE(st.index[1].unique);
}

TEST_F(Ecritures, DropIndexEtDropTableNommentLaTableExacte)
{
    const Statement di = translate(QStringLiteral("DROP INDEX PieceLigne ON ecritures"), schema);
    EXPECT_EQ(di.genre, Genre::DropIndex);
    EXPECT_EQ(di.table, QStringLiteral("Ecritures"));
    EXPECT_EQ(di.index.value(0).nom, QStringLiteral("PieceLigne"));
    const Statement dt = translate(QStringLiteral("DROP TABLE journaux;"), schema);
    EXPECT_EQ(dt.genre, Genre::DropTable);
    EXPECT_EQ(dt.table, QStringLiteral("Journaux"));
    const Statement at
        = translate(QStringLiteral("ALTER TABLE Journaux ADD COLUMN ModeRapp TEXT(1)"), schema);
    EXPECT_EQ(at.genre, Genre::AlterTable);
    EXPECT_EQ(at.champs.value(0).nom, QStringLiteral("ModeRapp"));
    EXPECT_EQ(at.champs.value(0).taille, 1);
}

TEST_F(Ecritures, ParametresDeclaresPuisNomsInconnusDansLOrdre)
{
    const QString jet = QStringLiteral(
        "PARAMETERS [Le compte] Text, [Du] DateTime, Libre Value; SELECT Numero FROM Ecritures "
        "WHERE Compte = [le compte] AND Date >= Du AND Sens = [Forms]![F]![Sens] ORDER BY Numero");
    const Statement st = translate(jet, schema);
    EXPECT_EQ(st.parametres,
        (QStringList { QStringLiteral("Le compte"), QStringLiteral("Du"), QStringLiteral("Libre"),
            QStringLiteral("Forms.F.Sens") }));
    EXPECT_EQ(st.typesParametres.value(0), TypeTexte);
    EXPECT_EQ(st.typesParametres.value(1), TypeDate);
    EXPECT_EQ(lignes(QStringLiteral(
                         "PARAMETERS [Le compte] Text; SELECT Nom FROM PlanCP WHERE Compte = [Le compte]"),
                  { QStringLiteral("411000") }),
        QStringLiteral("Clients"));
}

TEST_F(Ecritures, LesColonnesPortentLesNomsEtLesTypesDeJet)
{
    const Statement st
        = translate(QStringLiteral("SELECT E.Piece, Ecritures.Piece, Sum(Montant), Count(*), "
                                   "[Débit] - [Crédit], Compte AS C, Max(E.Date) FROM EcrEnt AS E "
                                   "INNER JOIN Ecritures ON E.Piece = Ecritures.Piece GROUP BY E.Piece, "
                                   "Ecritures.Piece, [Débit] - [Crédit], Compte"),
            schema);
    QStringList noms;
    QList<int> types;
    for (const Colonne& c : st.colonnes) {
        noms.append(c.nom);
        types.append(c.type);
    }
    EXPECT_EQ(noms,
        (QStringList { QStringLiteral("E.Piece"), QStringLiteral("Ecritures.Piece"),
            QStringLiteral("SumOfMontant"), QStringLiteral("Expr1000"), QStringLiteral("Expr1001"),
            QStringLiteral("C"), QStringLiteral("MaxOfDate") }));
    EXPECT_EQ(types,
        (QList<int> { TypeEntierLong, TypeEntierLong, TypeMonetaire, TypeEntierLong, TypeDouble, TypeTexte,
            TypeDate }));
    EXPECT_EQ(
        lignes(QStringLiteral(
            "SELECT Ecr.*, Ent.Date FROM Ecritures AS Ecr INNER JOIN EcrEnt AS Ent ON Ecr.Piece = Ent.Piece "
            "WHERE Ecr.Numero = 2 UNION ALL SELECT Ecr.*, Ent.Date FROM Ecritures AS Ecr INNER JOIN "
            "EcrEnt AS Ent ON Ecr.Piece = Ent.Piece WHERE Ecr.Numero = 7 ORDER BY Ecr.Date DESC, "
            "Ecr.Numero")),
        QStringLiteral("7|3|411DUP|45323.5|0|75|75|-1||45323.5;2|1|401000|45292|0|120.5|120.5|-1|AA|45292"));
}

TEST_F(Ecritures, UnLikeSurUnPrefixeSertDeLIndex)
{
    execute(db, QStringLiteral("CREATE INDEX PlanCP_Compte ON PlanCP (Compte)"));
    const QString sql
        = translate(QStringLiteral("SELECT Nom FROM PlanCP WHERE Compte Like '41*'"), schema).sql;
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).toUtf8().constData(), -1, &s, nullptr),
        SQLITE_OK);
    QString plan;
    while (sqlite3_step(s) == SQLITE_ROW)
        plan += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 3)));
    sqlite3_finalize(s);
    EXPECT_TRUE(plan.contains(QStringLiteral("PlanCP_Compte"))) << plan.toStdString();
}

TEST_F(Ecritures, LesLignesDUnCompteSontChercheesParLIndexDuCompte)
{
    // The indexes of the company's entry lines; DISTINCTROW, the lettering test, a Like on the
    // customers and the account, quoted or given as a parameter, must leave the account's index usable.
    execute(db, QStringLiteral("CREATE INDEX Ecritures_CompteDate ON Ecritures (Compte, Date);"
                               "CREATE INDEX Ecritures_PieceCompteSens ON Ecritures (Piece, Compte, Sens);"
                               "CREATE INDEX Ecritures_CompteRefDate ON Ecritures (Compte, Numero, Date)"));
    const struct
    {
        const char* compte;
        QStringList parametres;
    } cas[] = { { "'411dup'", {} }, { "[Compte Relance]", { QStringLiteral("411dup") } } };
    for (const auto& c : cas) {
        const QString jet = QStringLiteral("SELECT DISTINCTROW Ecritures.Numero, Ecritures.*, Ecritures.Sens as Relance FROM "
                                           "Ecritures WHERE  Ecritures.Date <= #12/31/2024# AND (Ecritures.Carlett = '' OR "
                                           "Ecritures.Carlett IS NULL) AND Ecritures.Compte like '41*' AND Ecritures.Compte = ")
            + QString::fromLatin1(c.compte) + QStringLiteral(" ORDER BY Ecritures.Compte, Ecritures.Date;");
        const QString sql = translate(jet, schema).sql;
        sqlite3_stmt* s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).toUtf8().constData(), -1, &s, nullptr), SQLITE_OK);
        QString plan;
        while (sqlite3_step(s) == SQLITE_ROW)
            plan += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 3))) + u'\n';
        sqlite3_finalize(s);
        EXPECT_TRUE(plan.contains(QStringLiteral("USING INDEX Ecritures_CompteDate (Compte=?"))) << c.compte << plan.toStdString();
        EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE"))) << c.compte << plan.toStdString();
        const QString lues = lignes(jet, c.parametres);
        EXPECT_TRUE(lues.startsWith(QStringLiteral("7|"))) << c.compte << lues.toStdString();
    }
}

TEST_F(Ecritures, RequeteEnregistreeLueCommeSousRequete)
{
    schema.requetes.insert(
        QStringLiteral("Debiteurs"), QStringLiteral("SELECT Compte, Montant FROM Ecritures WHERE Sens = 1"));
    schema.v = nouvelleVersion();
    EXPECT_EQ(lignes(QStringLiteral("SELECT Sum(D.Montant) FROM debiteurs AS D WHERE D.Compte Like '4*'")),
        QStringLiteral("320"));
}

TEST_F(Ecritures, UneValeurSaisieResteUnLitteral)
{
    const QString saisie = QStringLiteral("x' OR 'a' = 'a");
    EXPECT_EQ(lignes(QStringLiteral("SELECT Nom FROM PlanCP WHERE Nom = ") + sqlTexte(saisie)), QString());
    EXPECT_EQ(lignes(QStringLiteral("SELECT ") + sqlTexte(QStringLiteral("L'\"Oréal\"; DROP"))),
        QStringLiteral("L'\"Oréal\"; DROP"));
    EXPECT_EQ(lignes(QStringLiteral("SELECT Compte FROM PlanCP WHERE Compte Like ")
                  + sqlTexte(motifLitteral(QStringLiteral("4*")))),
        QString());
}

TEST_F(Ecritures, LaTraductionEstGardeeJusquAuChangementDeSchema)
{
    const QString jet = QStringLiteral("SELECT Code FROM Nouvelle");
    EXPECT_THROW(translate(jet, schema), vb::Erreur);
    creeTable(db, schema, QStringLiteral("Nouvelle"), { { QStringLiteral("Code"), TypeTexte, 10 } });
    EXPECT_EQ(translate(jet, schema).sql, translate(jet, schema).sql);
    EXPECT_EQ(lignes(jet), QString());
}

// Another database file named in SQL is attached for the statement.
class Attaches : public AvecBase<>
{
protected:
    void SetUp() override
    {
        AvecBase::SetUp();
        ASSERT_TRUE(dossier.isValid());
        chemin = dossier.filePath(QStringLiteral("Vurezo.mdb"));
        sqlite3* autre = ouvre(chemin);
        creeTable(autre, schemaAutre, QStringLiteral("SysTools"),
            { { QStringLiteral("Nom"), TypeTexte, 30 }, { QStringLiteral("Ordre"), TypeEntierLong, 4 } });
        execute(autre, QStringLiteral("INSERT INTO SysTools VALUES ('Calculette', 2), ('Agenda', 1)"));
        sqlite3_close(autre);
        schema.fichiers.insert(QStringLiteral("c:\\qor\\vurezo.mdb"), chemin);
        schema.autres.insert(chemin, &schemaAutre);
        creeTable(db, schema, QStringLiteral("sysTools"),
            { { QStringLiteral("Nom"), TypeTexte, 30 }, { QStringLiteral("Ordre"), TypeEntierLong, 4 } });
    }
    QTemporaryDir dossier;
    QString chemin;
    SchemaTest schemaAutre;
};

TEST_F(Attaches, FromUnFichierEntreCrochets)
{
    EXPECT_EQ(lignes(QStringLiteral("SELECT Nom FROM [C:\\Qor\\VUREZO.MDB].SysTools ORDER BY Ordre")),
        QStringLiteral("Agenda;Calculette"));
    EXPECT_EQ(
        lignes(QStringLiteral("SELECT T.Nom FROM SysTools AS T IN 'c:\\qor\\vurezo.mdb' WHERE T.Ordre = 2")),
        QStringLiteral("Calculette"));
}

TEST_F(Attaches, InsertDepuisLeFichierAttache)
{
    const Statement st = translate(
        QStringLiteral("INSERT INTO sysTools SELECT * FROM [C:\\Qor\\Vurezo.mdb].SysTools"), schema);
    ASSERT_EQ(st.attaches.size(), 1);
    EXPECT_EQ(st.attaches[0].chemin, chemin);
    lignes(QStringLiteral("INSERT INTO sysTools SELECT * FROM [C:\\Qor\\Vurezo.mdb].SysTools"));
    EXPECT_EQ(
        lignes(QStringLiteral("SELECT Nom FROM SysTools ORDER BY Nom")), QStringLiteral("Agenda;Calculette"));
}

TEST_F(Attaches, InsertDansLeFichierNomme)
{
    lignes(QStringLiteral("INSERT INTO SysTools (Nom, Ordre) IN 'C:\\QOR\\vurezo.mdb' VALUES ('Note', 3)"));
    lignes(QStringLiteral("INSERT INTO SysTools IN 'C:\\QOR\\vurezo.mdb' SELECT 'Fax' AS Nom, 4 AS Ordre"));
    EXPECT_EQ(lignes(QStringLiteral(
                  "SELECT Nom FROM [C:\\Qor\\Vurezo.mdb].SysTools WHERE Ordre > 2 ORDER BY Ordre")),
        QStringLiteral("Note;Fax"));
    EXPECT_EQ(lignes(QStringLiteral("SELECT Count(*) FROM SysTools")), QStringLiteral("0"));
}

TEST_F(Attaches, FichierIntrouvableEst3024)
{
    try {
        translate(QStringLiteral("SELECT * FROM [C:\\Ailleurs\\X.mdb].SysTools"), schema);
        FAIL();
    } catch (const vb::Erreur& e) {
        EXPECT_EQ(e.numero(), 3024);
    }
}

TEST_F(Ecritures, ConditionDeRechercheSurUneTableEtSurUneRequete)
{
    const QString c1 = translateCondition(
        QStringLiteral("Compte = '411dup' AND [Crédit] > 0"), QStringLiteral("ecritures"), schema);
    const QString sql1 = QStringLiteral("SELECT \"Numero\" FROM \"Ecritures\" WHERE ") + c1;
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, sql1.toUtf8().constData(), -1, &s, nullptr), SQLITE_OK)
        << sql1.toStdString();
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 7);
    sqlite3_finalize(s);

    const QString requete = QStringLiteral(
        "SELECT E.Numero, P.Nom FROM Ecritures AS E INNER JOIN PlanCP AS P ON E.Compte = P.Compte");
    const QString c2 = translateCondition(QStringLiteral("P.Nom = 'banque'"), requete, schema);
    const QString sql2 = QStringLiteral("SELECT Numero FROM (") + translate(requete, schema).sql
        + QStringLiteral(") WHERE ") + c2;
    ASSERT_EQ(sqlite3_prepare_v2(db, sql2.toUtf8().constData(), -1, &s, nullptr), SQLITE_OK)
        << sql2.toStdString();
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 6);
    sqlite3_finalize(s);

    try {
        translateCondition(QStringLiteral("Inconnu = 1"), QStringLiteral("Ecritures"), schema);
        FAIL();
    } catch (const vb::Erreur& e) {
        EXPECT_EQ(e.numero(), 3070);
    }
}

} // namespace
