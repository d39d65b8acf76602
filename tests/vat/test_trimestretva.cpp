// A quarter of a company made from the standard chart and the delivered rubric set, declared on
// the debits and on the encashments: every line of the return, as the library computes it from
// the files the preparation writes, against the figures worked out by hand below; and the
// library's checks of the amounts on that return.

#include "company/preferences.h"
#include "platform/jetsql/quote.h"
#include "tests/entry/societe_ecritures.h"
#include "tests/vat/declaration_calculee.h"
#include "tools/schema/standard.h"
#include "vat/calculregistre.h"
#include "vat/codes.h"
#include "vat/declaration.h"
#include "vat/enregistrement.h"
#include "vat/preparation.h"
#include "vat/rubriques.h"
#include "vatreturn/calcultva.h"
#include "vatreturn/controletva.h"
#include "vatreturn/itemrubrique.h"

#include <memory>

namespace {

// The first quarter of 2008, on the standard chart's accounts (six digits written, nine stored):
//
//   VT  10/01  sale of goods at 19.6 %     411000 11960 / 707000 -10000 / 445710 -1960
//   VT  20/01  sale of goods at 5.5 %      411000  2110 / 707100  -2000 / 445712  -110
//   VT  05/02  services at 19.6 %          411000  3588 / 706000  -3000 / 445710  -588
//   VT  12/02  export                      411000  5000 / 707200  -5000
//   VT  15/02  intra-community delivery    411000  4000 / 707300  -4000
//   VT  25/02  sale of a fixed asset       411000  1196 / 775000  -1000 / 445710  -196
//   VT  03/03  credit note on the goods    411000 -1196 / 707000   1000 / 445710   196
//   AC  15/01  purchases at 19.6 %         607000  6000 / 445661   1176 / 401000 -7176
//   AC  16/01  purchases at 5.5 %          601000  1000 / 445662     55 / 401000 -1055
//   AC  20/02  a computer (fixed asset)    218300  2500 / 445620    490 / 404000 -2990
//   AC  10/03  intra-community acquisition 607200  3000 / 401000  -3000 / 445661 588 / 445200 -588
//   AC  12/03  VAT deducted, now repaid    607000    40 / 445750    -40
//   AC  14/03  VAT of an earlier period    445680    25 / 401000    -25
//   BQ  15/03  the goods paid whole        512000 11960 / 411000 -11960
//   BQ  20/03  the services paid half      512000  1794 / 411000  -1794
//
// and a credit of 300 carried from the return of the fourth quarter of 2007 (its line 27).
//
// On the debits, the return takes every sale's base from the products and its VAT when invoiced:
//   01 = 10000 + 2000 + 3000 - 1000 = 14000       02 = 1000 (the fixed asset sold)
//   03 = 588 / 19.6 % = 3000                        04 = 5000     06 = 4000
//   08 base = 10000 + 3000 - 1000 + 1000 + 3000 = 16000, tax = 1960 + 588 + 196 - 196 + 588 = 3136
//   09 base = 2000, tax = 110                       15 = 40
//   16 = 3136 + 110 + 40 = 3286                     17 = 588
//   19 = 490     20 = 1176 + 55 + 588 = 1819     21 = 25     22 = 300
//   23 = 490 + 1819 + 25 + 300 = 2634             25 = 27 = 0
//   28 = 32 = 3286 - 2634 = 652
//
// On the encashments, the collected VAT (445710, 445712) is due when paid: the register gives
// 1960 of the goods and 294 of the services (half of 588), and each brings its base (10000 and
// 1500); the unpaid 5.5 % sale, the fixed asset sold and the credit note, whose VAT waits for its
// encashment, bring nothing yet. The acquisition's VAT and the deductions stay on the debits.
//   01 = 10000 + 1500 = 11500     02 = 0     03 = 3000     04 = 5000     06 = 4000
//   08 base = 11500 + 3000 = 14500, tax = 1960 + 294 + 588 = 2842     09 = 0
//   16 = 2842 + 40 = 2882     23 = 2634     28 = 32 = 2882 - 2634 = 248
struct LigneAttendue
{
    const char* ligne; // of the form
    const char* rubrique;
    double debits;
    double encaissements;
};

const LigneAttendue kAttendu[] = {
    { "01", "CA", 14000, 11500 },
    { "02", "CB", 1000, 0 },
    { "03", "CC", 3000, 3000 },
    { "04", "DA", 5000, 5000 },
    { "05", "DB", 0, 0 },
    { "06", "DC", 4000, 4000 },
    { "08 base", "FL", 16000, 14500 },
    { "08 taxe", "GL", 3136, 2842 },
    { "09 base", "FB", 2000, 0 },
    { "09 taxe", "GB", 110, 0 },
    { "9B base", "FF", 0, 0 },
    { "9B taxe", "GF", 0, 0 },
    { "15", "GG", 40, 40 },
    { "16", "GH", 3286, 2882 },
    { "17", "GJ", 588, 588 },
    { "19", "HA", 490, 490 },
    { "20", "HB", 1819, 1819 },
    { "21", "HC", 25, 25 },
    { "22", "HD", 300, 300 },
    { "23", "HG", 2634, 2634 },
    { "25", "JA", 0, 0 },
    { "26", "JB", 0, 0 },
    { "27", "JC", 0, 0 },
    { "28", "KA", 652, 248 },
    { "32", "KE", 652, 248 },
};

class TrimestreTVA : public SocieteEcritures, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        structure::EcritPlanStandard(db());
        ASSERT_TRUE(vat::CompleteRubriquesMaitre(db(), vat::LitContenuRubriques(QStringLiteral(VZ_RUBRIQUES_LIVREES))));
        journal(QStringLiteral("AC"), QStringLiteral("A"), QStringLiteral("M"));
        journal(QStringLiteral("VT"), QStringLiteral("V"), QStringLiteral("M"));
        journal(QStringLiteral("BQ"), QStringLiteral("T"), QStringLiteral("M"));
        execute(QStringLiteral("INSERT INTO DefSte (Nom) VALUES ('Quincaillerie Bernard')"));
        // The return of the fourth quarter of 2007 left a credit of 300 to carry.
        execute(QStringLiteral("INSERT INTO EnteteTVA (Reference, DateDebut, DateFin, DateTVA, Edition) VALUES "
                               "('ET2007/10', #10/01/2007#, #12/31/2007#, #01/20/2008#, True)"));
        execute(QStringLiteral("INSERT INTO LigneTVA (CodeTVA, CodeImprime, CodeRubrique, ValeurXML, Force) VALUES "
                               "(%1, 'CA3', 'JC', '300', False)")
                    .arg(vat::CodeDeclaration(QStringLiteral("ET2007/10"))));
    }

    static bool encaissements() { return GetParam(); }

    // A voucher of `journal` on the day, lines (account of six digits, amount: debit positive);
    // the Numero of each line, and the pièce.
    struct Piece
    {
        long piece = 0;
        QList<long> lignes;
    };
    Piece piece(const char* journal, int mois, int jour, const QList<QPair<const char*, double>>& lignes,
        const char* reference)
    {
        entry::EntetePiece e = entete(QString::fromLatin1(journal), vb::DateSerial(2008, mois, jour));
        QList<entry::LigneEcriture> l;
        for (const auto& [c, m] : lignes)
            l << ligne(QString(QString::fromLatin1(c) + QStringLiteral("000")).left(9), m, QString::fromLatin1(reference));
        EXPECT_TRUE(entry::EcritPiece(e, l));
        Piece p;
        for (const entry::LigneEcriture& x : l) p.lignes << x.Numero;
        p.piece = vb::CLng(valeur(QStringLiteral("SELECT Piece FROM Ecritures WHERE Numero = ") + QString::number(p.lignes.at(0))));
        return p;
    }

    // The register of a payment line for the invoice it settles, as the lettering computes it.
    void registre(long reglement, long facture, int mois, int jour)
    {
        QList<vat::LigneRegistre> lignes;
        vat::CalculRegistrePiece(reglement, facture, lignes, vb::Variant(vb::DateSerial(2008, mois, jour)));
        ASSERT_FALSE(lignes.isEmpty());
        ASSERT_TRUE(vat::EcritLignesRegistre(lignes));
    }

    void trimestre()
    {
        if (encaissements()) {
            // The company owes its collected VAT on the encashments.
            execute(QStringLiteral("UPDATE DefSte SET FlEnc = True"));
            execute(QStringLiteral("UPDATE PlanCP SET FlCEnc = True WHERE Compte IN ('445710000', '445712000')"));
            company::PutPref(QStringLiteral("TVAREG"), QStringLiteral("O"));
        }
        const Piece marchandises = piece("VT", 1, 10, { { "411000", 11960 }, { "707000", -10000 }, { "445710", -1960 } }, "F1");
        piece("VT", 1, 20, { { "411000", 2110 }, { "707100", -2000 }, { "445712", -110 } }, "F2");
        const Piece services = piece("VT", 2, 5, { { "411000", 3588 }, { "706000", -3000 }, { "445710", -588 } }, "F3");
        piece("VT", 2, 12, { { "411000", 5000 }, { "707200", -5000 } }, "F4");
        piece("VT", 2, 15, { { "411000", 4000 }, { "707300", -4000 } }, "F5");
        piece("VT", 2, 25, { { "411000", 1196 }, { "775000", -1000 }, { "445710", -196 } }, "F6");
        piece("VT", 3, 3, { { "411000", -1196 }, { "707000", 1000 }, { "445710", 196 } }, "AV1");
        piece("AC", 1, 15, { { "607000", 6000 }, { "445661", 1176 }, { "401000", -7176 } }, "A1");
        piece("AC", 1, 16, { { "601000", 1000 }, { "445662", 55 }, { "401000", -1055 } }, "A2");
        piece("AC", 2, 20, { { "218300", 2500 }, { "445620", 490 }, { "404000", -2990 } }, "A3");
        piece("AC", 3, 10, { { "607200", 3000 }, { "401000", -3000 }, { "445661", 588 }, { "445200", -588 } }, "A4");
        piece("AC", 3, 12, { { "607000", 40 }, { "445750", -40 } }, "A5");
        piece("AC", 3, 14, { { "445680", 25 }, { "401000", -25 } }, "A6");
        const Piece reglement1 = piece("BQ", 3, 15, { { "411000", -11960 }, { "512000", 11960 } }, "F1");
        const Piece reglement2 = piece("BQ", 3, 20, { { "411000", -1794 }, { "512000", 1794 } }, "F3");
        if (encaissements()) {
            // The collected VAT lines take the company's VAT on encashments, as the entry gives it.
            execute(QStringLiteral("UPDATE Ecritures SET FlEnc = True WHERE Compte IN ('445710000', '445712000')"));
            registre(reglement1.lignes.at(0), marchandises.piece, 3, 15);
            registre(reglement2.lignes.at(0), services.piece, 3, 20);
        }
    }

    // The return of the quarter starting in `periode` ("MM/YY"), its header written.
    static vat::PreparationTVA preparation(const char* periode)
    {
        vat::PreparationTVA p;
        p.Regime = QStringLiteral("T");
        EXPECT_TRUE(vat::GereEnteteTVA(p.Declaration, vat::ActionEntete::Nouvelle,
            vat::ReferenceDeclaration(p.Regime, vb::Variant(QString::fromLatin1(periode)))));
        return p;
    }
    // The return of the quarter as the library computes it from the files the preparation wrote.
    std::unique_ptr<vatreturn::TCalculTVA> declaration()
    {
        return vztest::declarationCalculee(preparation("01/08"));
    }
    static double montant(const vatreturn::TCalculTVA& calcul, const char* rubrique)
    {
        return vztest::montantCA3(calcul, rubrique);
    }
    static bool controles(vatreturn::TCalculTVA& calcul, QString& message)
    {
        vatreturn::TControleTVA controle(&calcul);
        controle.AvecAnnexe(false);
        return controle.ControleArithmetique(message) && controle.ControleIntercontrol(message);
    }
};

TEST_P(TrimestreTVA, ChaqueLigneDeLaDeclarationEgaleLeCalculALaMain)
{
    trimestre();
    const auto calcul = declaration();
    for (const LigneAttendue& l : kAttendu)
        EXPECT_EQ(montant(*calcul, l.rubrique), encaissements() ? l.encaissements : l.debits)
            << "ligne " << l.ligne << " (" << l.rubrique << ")";
}

TEST_P(TrimestreTVA, LesControlesDesMontantsPassent)
{
    trimestre();
    const auto calcul = declaration();
    QString message;
    EXPECT_TRUE(controles(*calcul, message)) << message.toStdString();
}

// A sale of goods booked without its VAT: its base reaches line 08 alone, and the checks refuse
// the return.
TEST_P(TrimestreTVA, UneBaseSansSaTaxeEstRefuseeParLesControles)
{
    trimestre();
    piece("VT", 3, 28, { { "411000", 500 }, { "707000", -500 } }, "F7");
    const auto calcul = declaration();
    EXPECT_EQ(montant(*calcul, "FL"), (encaissements() ? 14500 : 16000) + 500);
    QString message;
    EXPECT_FALSE(controles(*calcul, message));
    EXPECT_EQ(message, QStringLiteral("Incohérence arithmétique entre base et taxe due à 19,6%"));
}

// The first quarter's return made final marks every voucher it took, the export and the
// intra-community delivery, which have no VAT line, as well as the others: the second quarter's
// return, asked to take the earlier movements, declares on lines 04 and 06 its own export only.
TEST_P(TrimestreTVA, UnExportDejaDeclareNeRevientPasAvecLesMouvementsAnterieurs)
{
    trimestre();
    const Piece export1 = piece("VT", 2, 13, { { "411000", 300 }, { "707200", -300 } }, "F4B");
    const vat::PreparationTVA t1 = preparation("01/08");
    EXPECT_EQ(montant(*vztest::declarationCalculee(t1), "DA"), 5300);
    vat::MarqueDeclaration(t1.Declaration.ReferenceDeclaration);
    EXPECT_EQ(vb::CStr(valeur(
                  QStringLiteral("SELECT DeclarationTVA FROM EcrEnt WHERE Piece = %1").arg(export1.piece))),
        QStringLiteral("ET2008/01"));

    piece("VT", 4, 10, { { "411000", 700 }, { "707200", -700 } }, "F8");
    vat::PreparationTVA t2 = preparation("04/08");
    t2.MouvementsAnterieurs = true;
    const auto calcul = vztest::declarationCalculee(t2);
    EXPECT_EQ(montant(*calcul, "DA"), 700);
    EXPECT_EQ(montant(*calcul, "DC"), 0);
}

INSTANTIATE_TEST_SUITE_P(Regimes, TrimestreTVA, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Encaissements" : "Debits"; });

} // namespace
