// The code proposed for a new record: the numeric tail of the highest code (or of a typed one)
// incremented at its width, a number incremented, and nothing when no code can follow.

#include "tests/core/base_dossier.h"

#include "core/codelibre.h"

namespace {

class CodeLibre : public BaseDossierTest
{
protected:
    // Makes the table Codes with a key of the given type and opens it as a table, the kind of
    // recordset on which DAO accepts an index. The current index is deliberately not the key's, so
    // that a test can see whether the search puts it back. The codes are SQL literals: text ones
    // bring their own quotes.
    dao::Recordset table(const QString& type, const QStringList& codes)
    {
        execute(QStringLiteral("CREATE TABLE Codes (Code %1, Libelle TEXT(30))").arg(type));
        execute(QStringLiteral("CREATE UNIQUE INDEX Code ON Codes (Code)"));
        execute(QStringLiteral("CREATE INDEX Libelle ON Codes (Libelle)"));
        for (const QString& c : codes)
            execute(QStringLiteral("INSERT INTO Codes (Code, Libelle) VALUES (%1, 'x')").arg(c));
        dao::Recordset rs = db().OpenRecordset(QStringLiteral("Codes"), dao::dbOpenTable);
        rs.setIndex(QStringLiteral("Libelle"));
        return rs;
    }
    // Without apres the search starts from the highest code of the table, and a taille of 0 leaves
    // the width to the field. A refusal comes back as empty text.
    QString suivant(dao::Recordset& rs, const vb::Variant& apres = {}, int taille = 0)
    {
        const vb::Variant v = core::CodeLibreSuivant(rs, QStringLiteral("Code"), taille, apres, true);
        return vb::CStr(v);
    }
    QStringList textes() const
    {
        QStringList t;
        for (const auto& b : ecran->boites()) t << b.texte;
        return t;
    }
};

TEST_F(CodeLibre, UneTableVideCommenceAUnALaLargeurDuChamp)
{
    dao::Recordset rs = table(QStringLiteral("TEXT(8)"), {});
    EXPECT_EQ(suivant(rs), QStringLiteral("00000001"));
    // A given size takes precedence over the field's: one digit here, against eight above for
    // TEXT(8).
    EXPECT_EQ(suivant(rs, {}, 1), QStringLiteral("1"));
    EXPECT_EQ(rs.Index(), QStringLiteral("Libelle")) << "the caller's index is put back";
}

struct CasCode
{
    const char* nom;
    const char* apres; // "" : the highest code of the table
    const char* attendu;
};
class CodeTexte : public CodeLibre, public ::testing::WithParamInterface<CasCode>
{
};
TEST_P(CodeTexte, LaQueueNumeriqueAugmenteDUn)
{
    dao::Recordset rs = table(QStringLiteral("TEXT(8)"), { "'CL001'", "'CL009'", "'AB'" });
    const QString apres = QString::fromUtf8(GetParam().apres);
    EXPECT_EQ(suivant(rs, apres.isEmpty() ? vb::Variant() : vb::Variant(apres)), QString::fromUtf8(GetParam().attendu));
}
// The highest code is CL009, as AB sorts before it, and its tail 009 becomes 010. 0099 gives 0100
// at the same width of four, and the final point of "B4." is dropped before counting.
INSTANTIATE_TEST_SUITE_P(Codes, CodeTexte,
    ::testing::Values(CasCode { "LePlusHautDeLaTable", "", "CL010" }, CasCode { "ApresUnCodeSaisi", "A09", "A10" },
        CasCode { "QueDesChiffres", "0099", "0100" }, CasCode { "UnSeulChiffre", "Z7", "Z8" },
        CasCode { "PointFinalIgnore", "B4.", "B5" }),
    [](const auto& i) { return std::string(i.param.nom); });

TEST_F(CodeLibre, SansCodeSuivantPossibleLeDitEtNeProposeRien)
{
    dao::Recordset rs = table(QStringLiteral("TEXT(8)"), { "'CL999'" });
    // 999 + 1 needs four digits where the tail has three. "ABC." in the next call has no digits to
    // increase. Each refusal shows its own message, in this order.
    EXPECT_EQ(suivant(rs), QString());
    EXPECT_EQ(suivant(rs, QStringLiteral("ABC.")), QString());
    EXPECT_EQ(textes(), QStringList({ "Impossible de déterminer le premier\ncode qui suit 'CL999'.",
                            "Impossible de déterminer le premier\ncode libre." }));
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Premier code disponible"));
}

TEST_F(CodeLibre, UneCleNumeriqueAugmenteDUn)
{
    dao::Recordset rs = table(QStringLiteral("LONG"), { "12", "41" });
    EXPECT_EQ(vb::CLng(core::CodeLibreSuivant(rs, QStringLiteral("Code"))), 42);
    // 99 + 1 = 100 has three digits for a size of 2, so the answer is 0.
    EXPECT_EQ(vb::CLng(core::CodeLibreSuivant(rs, QStringLiteral("Code"), 2, 99)), 0) << "more digits than the size";
}

} // namespace
