#pragma once
// A small company-like database on a plain SQLite connection, with a schema fake that
// answers the translator as the data engine does.

#include "platform/jetsql/jetsql.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QStringList>
#include <sqlite3.h>

namespace jetsql::test {

struct TableTest
{
    QString nom;
    QList<Colonne> colonnes;
};

class SchemaTest : public SchemaInfo
{
public:
    QList<TableTest> tables;
    QHash<QString, QString> requetes; // saved queries by name
    QHash<QString, QString> fichiers; // names in SQL (lowercase) -> paths
    QHash<QString, const SchemaInfo*> autres; // path -> its schema
    quint64 v = nouvelleVersion();

    std::optional<QString> table(const QString& nom) const override;
    QList<Colonne> colonnes(const QString& table) const override;
    std::optional<QString> index(const QString&, const QString&) const override { return std::nullopt; }
    std::optional<QString> requete(const QString& nom) const override;
    QString cheminBase(const QString& nom) const override { return fichiers.value(nom.toLower()); }
    const SchemaInfo* schemaDe(const QString& chemin) const override { return autres.value(chemin); }
    quint64 version() const override { return v; }
};

// Declares a table on the connection as the data engine stores it, and in the schema.
void creeTable(sqlite3* db, SchemaTest& schema, const QString& nom, const QList<Colonne>& colonnes);
void execute(sqlite3* db, const QString& sql);

// The rows of a translated statement as "a|b;c|d" (Null as "Null", reals with up to 15
// digits); parameters bound in order. Raises vb::Erreur on a translation error, and
// returns "ERR <n>" when SQLite fails (n the VB number of a function's error, else -1).
QString lignes(sqlite3* db, const SchemaInfo& schema, const QString& jet, const QStringList& parametres = {});

// The fixture: PlanCP, Journaux, EcrEnt, Ecritures, Tiers with a few rows.
void remplit(sqlite3* db, SchemaTest& schema);

sqlite3* ouvre(const QString& chemin = QStringLiteral(":memory:"));

// A test over the fixture, on a fresh connection.
template <class Parametre = int> class AvecBase : public ::testing::TestWithParam<Parametre>
{
protected:
    void SetUp() override
    {
        db = ouvre();
        remplit(db, schema);
    }
    void TearDown() override { sqlite3_close(db); }
    QString lignes(const QString& jet, const QStringList& parametres = {})
    {
        return test::lignes(db, schema, jet, parametres);
    }
    sqlite3* db = nullptr;
    SchemaTest schema;
};

} // namespace jetsql::test

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE
