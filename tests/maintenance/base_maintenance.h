/*
 * Gives a test its own database file in a temporary folder, with helpers to add tables and indexes
 * and to read index names back. SetUp resets the shared engine, creates the file, then calls table
 * before index, since an index is appended to a table already saved. The helpers work on m_db, so
 * a derived test can call them as soon as SetUp has run. TearDown closes the database, then resets
 * the engine so that nothing passes to the next test.
 */
#pragma once
// A small company database: Ecritures with described fields and two program indexes, and a few
// other tables to offer or not.

#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class BaseMaintenance : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dao::DBEngine().reinitialise();
        ASSERT_TRUE(m_dir.isValid());
        m_db = dao::DBEngine().CreateDatabase(m_dir.filePath(QStringLiteral("Vurezo.mdb")));
        table(QStringLiteral("Ecritures"), QStringLiteral("Écritures"),
            { { "Numero", dao::dbLong, "Numéro" }, { "Compte", dao::dbText, "Compte" },
                { "DateEcr", dao::dbDate, "Date" }, { "Libelle", dao::dbText, "Libellé" },
                { "Lettre", dao::dbText, "" }, { "Notes", dao::dbMemo, "Notes" } });
        index(QStringLiteral("Ecritures"), QStringLiteral("PrimaryKey"), QStringLiteral("+Numero"), true);
        index(QStringLiteral("Ecritures"), QStringLiteral("Compte"), QStringLiteral("+Compte"));
    }
    void TearDown() override
    {
        m_db.Close();
        dao::DBEngine().reinitialise();
    }

    struct Champ
    {
        const char* nom;
        int type;
        const char* nomClair;
    };
    // Works in two passes: the fields and the table are saved first, then read back to receive
    // their NomClair, because the data engine takes custom properties only on objects already
    // saved.
    void table(const QString& nom, const QString& nomClair, const QList<Champ>& champs, int attributs = 0)
    {
        dao::TableDef td = m_db.CreateTableDef(nom, attributs);
        for (const Champ& c : champs) {
            // Text fields get 30 characters; the other types have no size to give, hence 0.
            dao::Field f = td.CreateField(QString::fromUtf8(c.nom), c.type, c.type == dao::dbText ? 30 : 0);
            td.fields().Append(f);
        }
        m_db.tableDefs().Append(td);
        const dao::TableDef t = m_db.tableDefs()(nom);
        // A null name leaves the table without the property. The fields get theirs even when it is
        // empty, as for "Lettre".
        if (!nomClair.isNull()) propriete(t.properties(), t.CreateProperty(QStringLiteral("NomClair"), dao::dbText, vb::Variant(nomClair)));
        for (const Champ& c : champs) {
            const dao::Field f = t.fields()(QString::fromUtf8(c.nom));
            propriete(f.properties(), f.CreateProperty(QStringLiteral("NomClair"), dao::dbText, vb::Variant(QString::fromUtf8(c.nomClair))));
        }
    }
    void index(const QString& table, const QString& nom, const QString& champs, bool primaire = false, bool supplement = false)
    {
        const dao::TableDef t = m_db.tableDefs()(table);
        dao::Index i = t.CreateIndex(nom);
        i.setFields(champs);
        i.setPrimary(primaire);
        t.indexes().Append(i);
        if (supplement) {
            // The index is fetched again once appended, for the same reason as the tables in
            // table().
            const dao::Index x = t.indexes()(nom);
            propriete(x.properties(), x.CreateProperty(QStringLiteral("Supplement"), dao::dbBoolean, vb::Variant(true)));
        }
    }
    static void propriete(dao::Properties p, const dao::Property& x) { p.Append(x); }

    QStringList nomsIndex(const QString& table) const
    {
        QStringList noms;
        const dao::Indexes x = m_db.tableDefs()(table).indexes();
        for (int i = 0; i < x.Count(); ++i)
            noms << x(i).Name();
        return noms;
    }

    // Declared before m_db and so destroyed after it: the folder must outlast the database handle.
    QTemporaryDir m_dir;
    dao::Database m_db;
};
