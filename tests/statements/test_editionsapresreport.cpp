// After a real year-end closing (the result computed, the year carried forward and moved to
// history), the trial balance, the general ledger and the aged balance give every account the same
// balance, carry-forward entries in or out: the carry-forward lines (marked 2) are what the box
// leaves out, the result voucher's lines (marked True) stay in all three.

#include "company/preferences.h"
#include "core/montantsigne.h"
#include "statements/balance.h"
#include "statements/balanceagee.h"
#include "statements/grandlivre.h"
#include "tests/closing/societe_exercice.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

using Soldes = QMap<QString, double>;

class EditionsApresCloture : public SocieteExercice
{
protected:
    void SetUp() override
    {
        SocieteExercice::SetUp();
        company::PutPref(QStringLiteral("HECR"), QStringLiteral("O"));
        // 2007: opening capital, a sale paid in part, a purchase left due.
        ecrit(vb::DateSerial(2007, 1, 2), { { "512000000", 300 }, { "101000000", -300 } });
        ecrit(vb::DateSerial(2007, 3, 15), { { "411000001", 1200 }, { "701000000", -1200 } });
        ecrit(vb::DateSerial(2007, 4, 20), { { "601000000", 500 }, { "401000001", -500 } });
        ecrit(vb::DateSerial(2007, 5, 10), { { "512000000", 1000 }, { "411000001", -1000 } });
        ASSERT_TRUE(closing::CalculeResultat(parametresResultat()).fait)
            << textesBoites().join(u'|').toStdString();
        ASSERT_EQ(reporte().issue, closing::IssueReport::Termine) << textesBoites().join(u'|').toStdString();
        // 2008: a sale, the supplier paid, a purchase; then the year's result.
        ecrit(vb::DateSerial(2008, 2, 5), { { "411000001", 600 }, { "701000000", -600 } });
        ecrit(vb::DateSerial(2008, 3, 6), { { "401000001", 500 }, { "512000000", -500 } });
        ecrit(vb::DateSerial(2008, 3, 7), { { "601000000", 100 }, { "401000001", -100 } });
        closing::ParametresResultat p = parametresResultat();
        p.date = vb::Variant(vb::DateSerial(2008, 12, 31));
        ASSERT_TRUE(closing::CalculeResultat(p).fait) << textesBoites().join(u'|').toStdString();
    }

    // The accounts whose balance is not 0, from the rows of a query.
    Soldes soldes(const QString& sql, const std::function<double(const dao::Recordset&)>& solde)
    {
        Soldes s;
        dao::Recordset rs = db().OpenRecordset(sql, dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            s[vb::CStr(rs(QStringLiteral("Compte")).Value())] += solde(rs);
        rs.Close();
        for (auto it = s.begin(); it != s.end();)
            it = qFuzzyIsNull(it.value()) ? s.erase(it) : std::next(it);
        return s;
    }

    Soldes balance(int typeEdition, const QString& du, const QString& au, bool reports)
    {
        statements::CriteresBalance c;
        c.typeEdition = typeEdition;
        c.du = du;
        c.au = au;
        c.brouillard = true;
        c.reports = reports;
        return soldes(statements::RequeteBalance(c), [](const dao::Recordset& rs) {
            return core::ValNum(rs(QStringLiteral("Debit")).Value())
                - core::ValNum(rs(QStringLiteral("Credit")).Value());
        });
    }

    Soldes grandLivre(int typeEdition, const QString& du, const QString& au, bool reports)
    {
        statements::CriteresGrandLivre c;
        c.typeEdition = typeEdition;
        c.du.texte = du;
        c.au.texte = au;
        c.brouillards = true;
        c.reports = reports;
        return soldes(statements::GetNewRequete(c).value_or(QString()), [](const dao::Recordset& rs) {
            return core::ValNum(rs(QStringLiteral("Débit")).Value())
                - core::ValNum(rs(QStringLiteral("Crédit")).Value());
        });
    }

    Soldes agee(bool reports)
    {
        statements::CriteresAgee c;
        c.reference = QStringLiteral("31/12/2008");
        c.reports = reports;
        return soldes(statements::RequeteAgee(c),
            [](const dao::Recordset& rs) { return core::MontantSigne(rs).toDouble(); });
    }

    static Soldes tiers(const Soldes& s)
    {
        Soldes t;
        for (auto it = s.begin(); it != s.end(); ++it)
            if (it.key().startsWith(u'4')) t.insert(it.key(), it.value());
        return t;
    }
};

TEST_F(EditionsApresCloture, LesTroisEditionsDonnentLesMemesSoldesReportsComprisOuNon)
{
    const QString du = QStringLiteral("01/01/2008"), au = QStringLiteral("31/12/2008");
    struct Cas
    {
        bool reports;
        Soldes attendus;
    };
    const Cas cas[] = {
        // The year's movements and its result voucher: 701 and 601 back to 0, the profit on 120.
        { false,
            { { "120000000", -500 }, { "411000001", 600 }, { "401000001", 400 }, { "512000000", -500 } } },
        // With the opening: the 2007 profit, capital, open items and bank carried forward.
        { true,
            { { "101000000", -300 }, { "120000000", -1200 }, { "411000001", 800 }, { "401000001", -100 },
                { "512000000", 800 } } },
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.reports ? "reports compris" : "reports exclus");
        const Soldes b = balance(0, du, au, c.reports);
        EXPECT_EQ(b, c.attendus);
        EXPECT_EQ(grandLivre(int(statements::VarianteGrandLivre::General), du, au, c.reports), b);
        EXPECT_EQ(agee(c.reports), tiers(b));
    }
}

TEST_F(EditionsApresCloture, LAnneeCloseGardeSonResultatDansLaBalanceEtLeGrandLivreHistoriques)
{
    const QString du = QStringLiteral("01/01/2007"), au = QStringLiteral("31/12/2007");
    const Soldes attendus { { "101000000", -300 }, { "120000000", -700 }, { "411000001", 200 },
        { "401000001", -500 }, { "512000000", 1300 } };
    for (bool reports : { false, true }) {
        SCOPED_TRACE(reports);
        const Soldes b = balance(1, du, au, reports);
        EXPECT_EQ(b, attendus);
        EXPECT_EQ(grandLivre(int(statements::VarianteGrandLivre::Historique), du, au, reports), b);
    }
}

} // namespace
