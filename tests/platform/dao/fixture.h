#pragma once
// A fresh engine and a temporary folder per test, and a small company-like database.

#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#define EXPECT_JET(attendu_, instruction)                                                                    \
    do {                                                                                                     \
        try {                                                                                                \
            instruction;                                                                                     \
            ADD_FAILURE() << "pas d'erreur, " << (attendu_) << " attendue";                                  \
        } catch (const vb::Erreur& e_) {                                                                     \
            EXPECT_EQ(e_.numero(), (attendu_)) << e_.description().toStdString();                            \
        }                                                                                                    \
    } while (0)

class DaoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dao::DBEngine().reinitialise();
        dao::DBEngine().nomOrdinateur = QStringLiteral("POSTE1");
        dao::DBEngine().lockRetry = 2;
        dao::DBEngine().lockDelay = 10;
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override { dao::DBEngine().reinitialise(); }

    QString chemin(const QString& nom = QStringLiteral("Vurezo.mdb")) const { return m_dir.filePath(nom); }

    // Ecritures: Numero (AutoNumber), Piece, Ligne, Compte, Libelle, Debit, Credit, DateEcr, Lettre;
    // indexes Numero (primary), PieceLigne (unique), Compte, CompteDesc (Compte descending).
    dao::Database creeBase(const QString& nom = QStringLiteral("Vurezo.mdb"))
    {
        dao::Database db = dao::DBEngine().CreateDatabase(chemin(nom));
        dao::TableDef td = db.CreateTableDef(QStringLiteral("Ecritures"));
        auto champ = [&](const char* n, int type, int taille = 0) {
            dao::Field f = td.CreateField(QString::fromUtf8(n), type, taille);
            if (type == dao::dbText) f.setAllowZeroLength(true);
            td.fields().Append(f);
            return f;
        };
        dao::Field numero = champ("Numero", dao::dbLong);
        numero.setAttributes(dao::dbAutoIncrField);
        champ("Piece", dao::dbLong);
        champ("Ligne", dao::dbInteger);
        champ("Compte", dao::dbText, 13);
        champ("Libelle", dao::dbText, 30);
        champ("Debit", dao::dbDouble);
        champ("Credit", dao::dbDouble);
        champ("DateEcr", dao::dbDate);
        champ("Lettre", dao::dbBoolean);
        auto index = [&](const char* n, const char* champs, bool primaire, bool unique) {
            dao::Index i = td.CreateIndex(QString::fromUtf8(n));
            i.setFields(QString::fromUtf8(champs));
            i.setPrimary(primaire);
            i.setUnique(unique);
            td.indexes().Append(i);
        };
        index("Numero", "Numero", true, true);
        index("PieceLigne", "Piece;Ligne", false, true);
        index("Compte", "Compte", false, false);
        index("CompteDesc", "-Compte", false, false);
        db.tableDefs().Append(td);
        return db;
    }

    static void ajoute(dao::Recordset& rs, int piece, int ligne, const QString& compte, double debit,
        double credit, const vb::Variant& libelle = vb::Variant(QString()))
    {
        rs.AddNew();
        rs("Piece") = piece;
        rs("Ligne") = static_cast<short>(ligne);
        rs("Compte") = compte;
        rs("Libelle") = libelle;
        rs("Debit") = debit;
        rs("Credit") = credit;
        rs.Update();
    }

    // Six lines over three vouchers; Compte has a Null, mixed case and accents.
    dao::Database creeBaseRemplie(const QString& nom = QStringLiteral("Vurezo.mdb"))
    {
        dao::Database db = creeBase(nom);
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("Ecritures"), dao::dbOpenTable);
        ajoute(rs, 1, 1, QStringLiteral("411000"), 100, 0);
        ajoute(rs, 1, 2, QStringLiteral("706000"), 0, 100);
        ajoute(rs, 2, 1, QStringLiteral("Éric"), 50, 0);
        ajoute(rs, 2, 2, QStringLiteral("eric"), 0, 50);
        ajoute(rs, 3, 1, QStringLiteral("Erica"), 10, 0);
        rs.AddNew();
        rs("Piece") = 3;
        rs("Ligne") = static_cast<short>(2);
        rs("Credit") = 10.0;
        rs.Update();
        rs.Close();
        return db;
    }

    QTemporaryDir m_dir;
};
