// The declared structure: the registry, databases made from it, and the comparison and completion
// that the company upgrade and the structure check rely on.

#include "core/modbase.h"
#include "core/schema.h"
#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace core;
using namespace core::schema;

namespace {

class Structure : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        dao::DBEngine().reinitialise();
        declareStructureCore(registre);
    }
    void TearDown() override { dao::DBEngine().reinitialise(); }

    QString dossierTemp() const { return m_dir.path(); }
    QString chemin(const QString& nom = BaseDossier) const { return m_dir.filePath(nom); }
    const Base& dossier() const { return *registre.base(BaseDossier); }

    // A small table of another subsystem, with what the declarations can say.
    static Table comptes()
    {
        Table t(QStringLiteral("PlanCP"), QStringLiteral("accounts"));
        t.champs = {
            texte(QStringLiteral("Compte"), 13).obligatoire().nomClair(QStringLiteral("Compte")),
            texte(QStringLiteral("Nom"), 30)
                .videPermis()
                .parDefaut(QStringLiteral("\"\""))
                .nomClair(QStringLiteral("Intitulé")),
            champ(QStringLiteral("Solde"), dao::dbDouble)
                .parDefaut(QStringLiteral("0"))
                .format(QStringLiteral("{MONTANT}"))
                .propriete(QStringLiteral("Priorite"), dao::dbInteger, vb::Variant(short(5)))
                .propriete(QStringLiteral("Monetaire"), dao::dbBoolean, true),
        };
        t.index = { indexSur(QStringLiteral("Compte"), QStringLiteral("Compte"), true, true),
            indexSur(QStringLiteral("Nom"), QStringLiteral("-Nom")) };
        t.proprietes = { { QStringLiteral("NomClair"), dao::dbText, QStringLiteral("Plan comptable") } };
        return t;
    }

    Registre registre;

private:
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(Structure, UneBaseFaiteDesDeclarationsLeurEstConforme)
{
    registre.declare(BaseDossier, comptes());
    CreeBase(chemin(), dossier());
    dao::Database db = dao::DBEngine().OpenDatabase(chemin());
    EXPECT_TRUE(CompareStructure(db, dossier()).isEmpty());

    const dao::TableDef scroll = db.tableDefs()(QStringLiteral("SysScroll"));
    QStringList noms;
    for (int i = 0; i < scroll.fields().Count(); ++i)
        noms << scroll.fields()(i).Name();
    EXPECT_EQ(noms,
        QStringList({ "TypeVue", "Nom", "ID", "Défaut", "Modifiable", "ChampsScroll", "ChampsCompl",
            "Environnement" }));
    const dao::Field nom = scroll.fields()(QStringLiteral("Nom"));
    EXPECT_EQ(nom.Size(), 50);
    EXPECT_TRUE(nom.Required());
    EXPECT_TRUE(nom.AllowZeroLength());
    EXPECT_EQ(nom.DefaultValue(), QStringLiteral("\"\""));
    EXPECT_TRUE(scroll.fields()(QStringLiteral("ID")).Attributes() & dao::dbAutoIncrField);
    EXPECT_TRUE(scroll.indexes()(QStringLiteral("Primaire")).Primary());
    EXPECT_EQ(scroll.indexes()(QStringLiteral("Défaut")).fields().Count(), 2);

    const dao::TableDef plan = db.tableDefs()(QStringLiteral("PlanCP"));
    EXPECT_EQ(vb::CStr(LitPropriete(plan.properties(), QStringLiteral("NomClair"))),
        QStringLiteral("Plan comptable"));
    const dao::Field solde = plan.fields()(QStringLiteral("Solde"));
    EXPECT_EQ(
        vb::CStr(LitPropriete(solde.properties(), QStringLiteral("QORFormat"))), QStringLiteral("{MONTANT}"));
    EXPECT_EQ(vb::CLng(LitPropriete(solde.properties(), QStringLiteral("Priorite"))), 5);
    EXPECT_TRUE(vb::CBool(LitPropriete(solde.properties(), QStringLiteral("Monetaire"))));

    dao::Recordset verif = db.OpenRecordset(QStringLiteral("VerifTransaction"));
    ASSERT_FALSE(verif.Eof());
    EXPECT_EQ(vb::CStr(verif(QStringLiteral("Verif")).Value()), QStringLiteral("Verif"));
    verif.Close();
    db.Close();
}

TEST_F(Structure, UneTableDeclareeDeuxFoisEstRefusee)
{
    try {
        declareStructureCore(registre);
        ADD_FAILURE() << "déclaration en double acceptée";
    } catch (const vb::Erreur& e) {
        EXPECT_EQ(e.numero(), 3010);
        EXPECT_TRUE(e.description().contains(QStringLiteral("SysScroll")));
    }
    EXPECT_NE(registre.table(QStringLiteral("vurezo.MDB"), QStringLiteral("sysscroll")), nullptr);
    EXPECT_NE(registre.champ(BaseDossier, QStringLiteral("HUtil"), QStringLiteral("DATEACTION")), nullptr);
    EXPECT_EQ(registre.table(BaseEditions, QStringLiteral("SysScroll")), nullptr);
    EXPECT_EQ(registre.fichiers(), QStringList({ BaseDossier, BaseEditions }));
}

// An older company database lacks a table, a field, an index and a property: completing it from
// the declarations adds them, and fills the new required field of the existing rows.
TEST_F(Structure, CompleterUneBaseAncienneAjouteCeQuiManque)
{
    Table ancienne = comptes();
    ancienne.champs.removeAt(1); // no Nom
    ancienne.index.removeAt(1); // nor its index
    ancienne.champs[1].proprietes.clear(); // Solde without its properties
    Base avant;
    avant.tables = { ancienne };
    CreeBase(chemin(), avant);
    dao::Database db = dao::DBEngine().OpenDatabase(chemin());
    db.Execute(QStringLiteral("INSERT INTO PlanCP (Compte, Solde) VALUES ('401', 12.5)"));

    Table ecritures(QStringLiteral("Ecritures"), QStringLiteral("entry"));
    ecritures.champs = { champ(QStringLiteral("Numero"), dao::dbLong), texte(QStringLiteral("Compte"), 13) };
    CreeTable(db, ecritures);
    registre.declare(BaseDossier, comptes());
    registre.declare(BaseDossier, ecritures);
    registre.declare(BaseDossier,
        Relation { QStringLiteral("PlanCPEcritures"), QStringLiteral("PlanCP"), QStringLiteral("Ecritures"),
            0, { { QStringLiteral("Compte"), QStringLiteral("Compte") } } });
    const QList<Ecart> ecarts = CompareStructure(db, dossier());
    EXPECT_TRUE(ecarts.contains(Ecart { Ecart::TableManquante, QStringLiteral("SysScroll"), QString() }));
    EXPECT_TRUE(
        ecarts.contains(Ecart { Ecart::ChampManquant, QStringLiteral("PlanCP"), QStringLiteral("Nom") }));
    EXPECT_TRUE(
        ecarts.contains(Ecart { Ecart::IndexManquant, QStringLiteral("PlanCP"), QStringLiteral("Nom") }));
    EXPECT_TRUE(ecarts.contains(
        Ecart { Ecart::ProprieteManquante, QStringLiteral("PlanCP"), QStringLiteral("Solde.QORFormat") }));

    EXPECT_TRUE(ecarts.contains(
        Ecart { Ecart::RelationManquante, QStringLiteral("PlanCP"), QStringLiteral("PlanCPEcritures") }));

    EXPECT_TRUE(CompleteStructure(db, dossier()).isEmpty());
    const dao::Relation rel = db.relations()(QStringLiteral("PlanCPEcritures"));
    EXPECT_EQ(rel.ForeignTable(), QStringLiteral("Ecritures"));
    EXPECT_EQ(rel.fields()(0).ForeignName(), QStringLiteral("Compte"));
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Nom, Solde FROM PlanCP"));
    EXPECT_EQ(rs(0).Value().kind(), vb::Kind::String);
    EXPECT_EQ(vb::CDbl(rs(1).Value()), 12.5);
    rs.Close();
    db.Close();
}

TEST_F(Structure, UnChampDeTypeDifferentEstSignaleEtLaisseALaReorganisation)
{
    Table ancienne = comptes();
    ancienne.champs[0].taille = 10;
    Base avant;
    avant.tables = { ancienne };
    CreeBase(chemin(), avant);
    dao::Database db = dao::DBEngine().OpenDatabase(chemin());
    registre.declare(BaseDossier, comptes());
    const QList<Ecart> reste = CompleteStructure(db, dossier());
    EXPECT_EQ(reste,
        QList<Ecart>(
            { Ecart { Ecart::ChampDifferent, QStringLiteral("PlanCP"), QStringLiteral("Compte") } }));
    db.Close();
}

TEST_F(Structure, LesBasesMaitresManquantesSontFaitesLesAutresGardees)
{
    EXPECT_EQ(CreeBasesMaitres(dossierTemp(), registre), QStringList({ BaseDossier, BaseEditions }));
    ASSERT_TRUE(QFile::exists(chemin(BaseEditions)));
    QFile::remove(chemin(BaseEditions));
    EXPECT_EQ(CreeBasesMaitres(dossierTemp(), registre), QStringList({ BaseEditions }));
    EXPECT_EQ(CreeBasesMaitres(dossierTemp(), registre), QStringList());
    EXPECT_EQ(CreeBasesMaitres(dossierTemp(), registre, true), QStringList({ BaseDossier, BaseEditions }));
    dao::Database db = dao::DBEngine().OpenDatabase(chemin());
    EXPECT_TRUE(CompareStructure(db, dossier()).isEmpty());
    db.Close();
    EXPECT_EQ(QDir(dossierTemp()).entryList({ QStringLiteral("~*") }), QStringList()) << "no work file left";
}

TEST_F(Structure, LesValeursNullesDUnChampSontRemplies)
{
    Table t(QStringLiteral("Journaux"), QStringLiteral("accounts"));
    t.champs = { texte(QStringLiteral("Code"), 3), texte(QStringLiteral("ModeRapp"), 10) };
    Base b;
    b.tables = { t };
    CreeBase(chemin(), b);
    dao::Database db = dao::DBEngine().OpenDatabase(chemin());
    db.Execute(QStringLiteral("INSERT INTO Journaux (Code) VALUES ('BQ')"));
    db.Execute(QStringLiteral("INSERT INTO Journaux (Code, ModeRapp) VALUES ('CA', 'R')"));
    RemplitValeursNulles(db, QStringLiteral("Journaux"), QStringLiteral("ModeRapp"), QStringLiteral("L'A"));
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT ModeRapp FROM Journaux ORDER BY Code"));
    EXPECT_EQ(vb::CStr(rs(0).Value()), QStringLiteral("L'A"));
    rs.MoveNext();
    EXPECT_EQ(vb::CStr(rs(0).Value()), QStringLiteral("R"));
    rs.Close();
    db.Close();
}

// A field rebuilt to its declared type and size keeps its values (cut to the new size), its name
// and the properties the users and the upgrade gave it.
TEST_F(Structure, UnChampReconstruitGardeSesValeursEtSesProprietes)
{
    Table ancienne = comptes();
    ancienne.champs[1].taille = 40;
    ancienne.champs[2].type = dao::dbLong;
    Base avant;
    avant.tables = { ancienne };
    CreeBase(chemin(), avant);
    dao::Database db = dao::DBEngine().OpenDatabase(chemin());
    db.Execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, Solde) VALUES ('401', 'Fournisseurs de la "
                              "maison mère et sœurs', 12)"));
    const dao::Field nom = db.tableDefs()(QStringLiteral("PlanCP")).fields()(QStringLiteral("Nom"));
    EcritProprieteChamp(nom, QStringLiteral("FormatSaisie"), dao::dbText, QStringLiteral("A30"));

    const Table declaree = comptes();
    ReconstruitChamp(db, QStringLiteral("PlanCP"), *declaree.champ(QStringLiteral("Nom")));
    ReconstruitChamp(db, QStringLiteral("PlanCP"), *declaree.champ(QStringLiteral("Solde")));

    const dao::TableDef td = db.tableDefs()(QStringLiteral("PlanCP"));
    EXPECT_FALSE(td.fields().contains(QStringLiteral("Temp_Nom")));
    const dao::Field refait = td.fields()(QStringLiteral("Nom"));
    EXPECT_EQ(refait.Size(), 30);
    EXPECT_EQ(
        vb::CStr(LitPropriete(refait.properties(), QStringLiteral("NomClair"))), QStringLiteral("Intitulé"));
    EXPECT_EQ(
        vb::CStr(LitPropriete(refait.properties(), QStringLiteral("FormatSaisie"))), QStringLiteral("A30"));
    EXPECT_EQ(td.fields()(QStringLiteral("Solde")).Type(), dao::dbDouble);
    EXPECT_TRUE(vb::CBool(
        LitPropriete(td.fields()(QStringLiteral("Solde")).properties(), QStringLiteral("Monetaire"))));
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Nom, Solde FROM PlanCP"));
    EXPECT_EQ(vb::CStr(rs(0).Value()), QStringLiteral("Fournisseurs de la maison mère"));
    EXPECT_EQ(vb::CDbl(rs(1).Value()), 12.0);
    rs.Close();
    registre.declare(BaseDossier, declaree);
    EXPECT_TRUE(CompareStructure(db, Base { BaseDossier, { declaree }, {} }).isEmpty());
    db.Close();
}

// In the tests' environment (VZ_MODELES_BASES) a base of a design already made is a copy of the
// first, the very file a making without copies writes; one field's size changed makes its own
// base, and an existing file is refused as always.
TEST_F(Structure, UneBaseDUnDessinDejaFaitEnEstLaCopieEtUnDessinChangeLaRefait)
{
    const QByteArray avant = qgetenv("VZ_MODELES_BASES");
    const auto retablit = qScopeGuard([&] {
        if (avant.isNull())
            qunsetenv("VZ_MODELES_BASES");
        else
            qputenv("VZ_MODELES_BASES", avant);
    });
    const auto octets = [&](const QString& nom) {
        QFile f(chemin(nom));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    registre.declare(BaseDossier, comptes());
    qunsetenv("VZ_MODELES_BASES");
    CreeBase(chemin(QStringLiteral("neuve.mdb")), dossier());
    qputenv("VZ_MODELES_BASES", "1");
    CreeBase(chemin(QStringLiteral("premiere.mdb")), dossier());
    CreeBase(chemin(QStringLiteral("seconde.mdb")), dossier());
    ASSERT_FALSE(octets(QStringLiteral("neuve.mdb")).isEmpty());
    EXPECT_EQ(octets(QStringLiteral("premiere.mdb")), octets(QStringLiteral("neuve.mdb")));
    EXPECT_EQ(octets(QStringLiteral("seconde.mdb")), octets(QStringLiteral("neuve.mdb")));

    Base changee = dossier();
    changee.tables.last().champs[1].taille = 40;
    CreeBase(chemin(QStringLiteral("changee.mdb")), changee);
    dao::Database db = dao::DBEngine().OpenDatabase(chemin(QStringLiteral("changee.mdb")));
    EXPECT_EQ(db.tableDefs()(QStringLiteral("PlanCP")).fields()(QStringLiteral("Nom")).Size(), 40);
    EXPECT_TRUE(CompareStructure(db, changee).isEmpty());
    db.Close();

    try {
        CreeBase(chemin(QStringLiteral("seconde.mdb")), dossier());
        ADD_FAILURE() << "base existante remplacée";
    } catch (const vb::Erreur& e) {
        EXPECT_EQ(e.numero(), 3204);
    }
}
