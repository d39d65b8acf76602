// The rubric settings file: rubric lines, the keyword file compiled into ParamRub.Dat, the index
// and detail records read back, and the editions the compiler reports instead of dropping.

#include "core/ecranscript.h"
#include "print/paramrub.h"
#include "tests/support/noms.h"

#include <QBuffer>
#include <QtEndian>
#include <gtest/gtest.h>

namespace print {
namespace {

    // Holds one settings line and the fields it has to give. Colons separate the fields; the place
    // between width and source is empty or blank in these cases, hence the "::" in the first one,
    // while semicolons stay inside the source and the masks.
    struct CasLigne
    {
        const char* ligne;
        int numero;
        const char* nom;
        char type;
        const char* largeur;
        const char* source;
        const char* masques;
    };

    // GoogleTest picks this overload by the argument's type and prints a failing case with it
    // instead of dumping the struct's bytes.
    void PrintTo(const CasLigne& c, std::ostream* os) { *os << "Ligne " << c.numero << " " << c.largeur; }

    class LigneRubrique : public ::testing::TestWithParam<CasLigne>
    {
    };

    TEST_P(LigneRubrique, DonneSesChamps)
    {
        const CasLigne c = GetParam();
        const RubriqueEdition r = LitLigneRubrique(c.ligne);
        EXPECT_EQ(r.numero, c.numero);
        EXPECT_EQ(r.nom, QByteArray(c.nom));
        EXPECT_EQ(r.type, c.type);
        EXPECT_EQ(r.largeur, QByteArray(c.largeur));
        EXPECT_EQ(r.source, QByteArray(c.source));
        EXPECT_EQ(r.masques, QByteArray(c.masques));
        // No field of the line carries this value: each of the four cases expects the same 205.
        EXPECT_EQ(r.genre, 205);
    }

    // The second case wraps its fields in blanks and quotes a name that contains a colon; "Date"
    // as a type is cut to 'D'. A number that cannot be read gives 0, and a line that stops early
    // leaves the remaining fields empty. The literal is split after \xE8 because c and e are hex
    // digits the escape would swallow.
    INSTANTIATE_TEST_SUITE_P(Lignes, LigneRubrique,
        ::testing::Values(
            CasLigne { "12:Montant TTC:N:9.2::Ecritures;Montant:#,0.00;-#,0.00", 12, "Montant TTC", 'N', "9.2",
                "Ecritures;Montant", "#,0.00;-#,0.00" },
            CasLigne { " 3 : \"Date : pi\xE8""ce\" : Date : 8 : : EcrEnt", 3, "Date : pi\xE8""ce", 'D', "8", "EcrEnt", "" },
            CasLigne { "7:Logo:I", 7, "Logo", 'I', "", "", "" },
            CasLigne { "abc:Sans num\xE9ro:T:30", 0, "Sans num\xE9ro", 'T', "30", "", "" }),
        vztest::NomLisible());

    // Builds a file of three editions. The caller may replace the last line, which belongs to the
    // third edition and so tests how the file ends.
    QByteArray fichierMotsCles(const QByteArray& fin = "RUBRIQ 2:Tiers:T:20::Tiers;Nom")
    {
        // A line starting with seven blanks continues the keyword above it, as the second menu
        // entry and the extra rubrics do. The accented letters are single bytes, not UTF-8.
        return "' Rubriques des editions\r\n"
               "MENU   Journaux\r\n"
               "       Grand livre\r\n"
               "       \r\n"
               "TYPE   ED_JOURNAL\r\n"
               "NOM    Journal des pi\xE8""ces\r\n"
               " paysag Oui\r\n"
               "LIMIT  abc\r\n"
               "ECRAN  Vrai\r\n"
               "SCRIPT Imprimer HautPage  \r\n"
               "       Imprimer D\xE9tail\r\n"
               "       ' une remarque\r\n"
               "TABLE  Ecritures\r\n"
               "RUBRIQ 12:Montant TTC:N:9.2::Ecritures;Montant:#,0.00;-#,0.00\r\n"
               "       0:Nulle:T:5\r\n"
               "       13:Compte:T:10::PlanCp\r\n"
               "TYPE   ED_SANSNOM\r\n"
               "LIMIT  100\r\n"
               "TYPE   ED_DOUZE_CAR\r\n"
               "NOM    Douze caract\xE8res\r\n"
               "LIMIT  0\r\n"
            + fin + "\r\n";
    }

    TEST(ParamRub, LeFichierCompileSeRelitParSonIndex)
    {
        ResultatConversion res;
        ASSERT_TRUE(CompileRubriques(fichierMotsCles(), res)) << res.erreur.toStdString();
        // ED_JOURNAL and ED_DOUZE_CAR are counted; ED_SANSNOM has no NOM line and is left out.
        EXPECT_EQ(res.editions, 2);
        const QByteArray& f = res.fichier;
        EXPECT_TRUE(f.startsWith("Journaux\tGrand livre\t   "));
        // File positions count from 1, hence the -1 to get a byte offset. The detail position is a
        // little-endian 32-bit number at byte 40 of the index record.
        EXPECT_EQ(qFromLittleEndian<qint32>(f.constData() + DebutIndexRubriques - 1 + 40), DebutDetailRubriques)
            << "the first index record points to 13001";
        // QBuffer takes a non-const array; opening it read-only keeps the compiled bytes
        // unchanged.
        QBuffer b(const_cast<QByteArray*>(&f));
        b.open(QIODevice::ReadOnly);
        QString nom;
        // Lower case and a trailing blank still find ED_JOURNAL.
        const qint32 pos = LitParamRub(QStringLiteral("ed_journal "), b, nom);
        ASSERT_EQ(pos, DebutDetailRubriques);
        EXPECT_EQ(nom, QStringLiteral("Journal des pièces"));
        EditionRubriques e;
        ASSERT_TRUE(LitDetailRubriques(b, pos, e));
        EXPECT_EQ(e.paysage, -1) << "a keyword from column 2 is still a keyword";
        EXPECT_EQ(e.ecran, -1);
        // "abc" is not a number, so the limit becomes 99, as it does for the 0 of the last
        // edition.
        EXPECT_EQ(e.limite, 99);
        // The blanks ending the first script line are kept, the seven-column indent is removed and
        // the remark line is gone. The replace strips the indent from the expected text too.
        EXPECT_EQ(e.script, QByteArray("Imprimer HautPage  \r\n       Imprimer D\xE9tail").replace("\r\n       ", "\r\n"));
        EXPECT_EQ(e.table, QByteArray("Ecritures"));
        ASSERT_EQ(e.rubriques.size(), 2) << "the rubric numbered 0 is not written";
        EXPECT_EQ(e.rubriques.at(0).numero, 12);
        EXPECT_EQ(e.rubriques.at(1).source, QByteArray("PlanCp"));

        // The edition without a name is reported, the last one (ending on a rubric line) written.
        ASSERT_EQ(res.avertissements.size(), 2);
        // Warnings follow the order of the file: the rubric numbered 0 stands in ED_JOURNAL,
        // before the edition without a name.
        EXPECT_EQ(res.avertissements.at(0).second, QStringLiteral("Pas de numéro de rubrique nul !"));
        EXPECT_EQ(res.avertissements.at(0).first, QStringLiteral("ED_JOURNAL"));
        EXPECT_TRUE(res.avertissements.at(1).second.contains(QStringLiteral("ED_SANSNOM")));
        EXPECT_EQ(LitParamRub(QStringLiteral("ED_SANSNOM"), b, nom), 0);
        EXPECT_EQ(LitParamRub(QStringLiteral("ED_DOUZE_CAR"), b, nom), 0) << "codes are cut to 10";
        const qint32 douze = LitParamRub(QStringLiteral("ED_DOUZE_C"), b, nom);
        ASSERT_GT(douze, pos);
        // The same e is read into again, so finding one rubric below also shows that the two of
        // ED_JOURNAL do not linger.
        ASSERT_TRUE(LitDetailRubriques(b, douze, e));
        EXPECT_EQ(e.limite, 99);
        ASSERT_EQ(e.rubriques.size(), 1);
        EXPECT_EQ(e.rubriques.at(0).nom, QByteArray("Tiers"));
        EXPECT_EQ(LitParamRub(QStringLiteral("ED_AUTRE"), b, nom), 0) << "an unknown code has no settings";
    }

    TEST(ParamRub, UnFichierAbimeOuTropRempliEstRefuse)
    {
        ResultatConversion res;
        // Index records are 44 bytes long, so this is the position held by the second one: where
        // the first detail record ends.
        ASSERT_TRUE(CompileRubriques(fichierMotsCles(), res));
        // Every cut of the first detail record fails cleanly.
        const qint32 suivant = qFromLittleEndian<qint32>(res.fichier.constData() + DebutIndexRubriques - 1 + 44 + 40);
        // Starts with a file holding no byte of the record and stops with one lacking just its
        // last byte; n = suivant - 1 would be the complete record.
        for (qsizetype n = DebutDetailRubriques - 1; n < suivant - 1; ++n) {
            QByteArray coupe = res.fichier.left(n);
            QBuffer b(&coupe);
            b.open(QIODevice::ReadOnly);
            EditionRubriques e;
            EXPECT_FALSE(LitDetailRubriques(b, DebutDetailRubriques, e)) << n;
        }
        // A text length of 30000 in a short file.
        QByteArray faux = res.fichier;
        // 30000 still fits a signed 16-bit length, so the value itself is positive and it is the
        // end of the file that has to stop the read.
        qToLittleEndian<qint16>(30000, faux.data() + DebutDetailRubriques - 1 + 30);
        QBuffer b(&faux);
        b.open(QIODevice::ReadOnly);
        EditionRubriques e;
        EXPECT_FALSE(LitDetailRubriques(b, DebutDetailRubriques, e));

        QByteArray trop;
        // The <= makes one edition more than the maximum, each with a name so that none is left
        // out for lacking one.
        for (int i = 0; i <= EditionsMaxRubriques; ++i)
            trop += "TYPE   E" + QByteArray::number(i) + "\r\nNOM    x\r\n";
        EXPECT_FALSE(CompileRubriques(trop, res));
        EXPECT_TRUE(res.erreur.startsWith(QStringLiteral("Buf :")));
        EXPECT_TRUE(res.erreur.contains(QStringLiteral("227")));
    }

    TEST(ParamRub, LaGrilleDeCouleursDeLaFenetre)
    {
        int r = 0, v = 0, b = 0;
        // The first distance gives 256, one more than 255 can absorb, so the component stops at 0
        // instead of going to -1.
        CouleurCelluleConversion(0, 0, 0, r, v, b);
        EXPECT_EQ(r, 0); // 16 × √(0 + 256) = 256
        EXPECT_EQ(v, 0); // 16 × √(64 + 256)
        EXPECT_EQ(b, 255);
        CouleurCelluleConversion(8, 8, 8, r, v, b);
        EXPECT_EQ(r, 255);
        EXPECT_EQ(v, 255);
        EXPECT_EQ(b, 255);
        // 16 × √125 is 178.9 and 16 × √5 is 35.8: the expected 179 and 36 require rounding, since
        // truncation would give 178 and 35.
        CouleurCelluleConversion(3, 4, 2, r, v, b);
        EXPECT_EQ(r, 255 - 179); // 16 × √(4 + 121)
        EXPECT_EQ(v, 255 - 179); // 16 × √(25 + 100)
        EXPECT_EQ(b, 255 - 36); // 16 × √(1 + 4)
    }

} // namespace
} // namespace print
