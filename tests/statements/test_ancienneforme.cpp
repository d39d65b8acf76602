// Lines held as older rows hold them (a positive amount on the other side, Signe -1) keep, in the
// debit and credit columns of the journals, the centralising journals, the general ledger and the
// trial balance, the balance they stand for.

#include "core/valeurs.h"
#include "statements/balance.h"
#include "statements/grandlivre.h"
#include "statements/journaux.h"
#include "tests/statements/societe_balance.h"
#include "tests/statements/societe_editions.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

struct Colonnes
{
    const char* nom;
    QString sql;
    QStringList cles;
    QString debit, credit;
};

// Each row of the query: its keys and Débit - Crédit.
QStringList soldes(const Colonnes& c)
{
    QStringList l;
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(c.sql, dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        QString ligne;
        for (const QString& cle : c.cles)
            ligne += vb::CStr(core::SansNull(rs(cle).Value())) + u' ';
        l << ligne + QString::number(core::ValNum(rs(c.debit).Value()) - core::ValNum(rs(c.credit).Value()));
    }
    rs.Close();
    return l;
}

// Every line rewritten by `reecrit` as older rows hold them, each query gives the same balances.
void memesSoldes(const QList<Colonnes>& cas, const std::function<void()>& reecrit)
{
    QList<QStringList> avant;
    for (const Colonnes& c : cas) {
        avant << soldes(c);
        EXPECT_FALSE(avant.last().isEmpty()) << c.nom;
    }
    reecrit();
    for (qsizetype i = 0; i < cas.size(); ++i)
        EXPECT_EQ(soldes(cas[i]), avant[i]) << cas[i].nom;
}

class EditionsAncienneForme : public SocieteEditions
{
};

TEST_F(EditionsAncienneForme, LesJournauxEtLeGrandLivreGardentLeSoldeDesLignesDeLAncienneForme)
{
    statements::CriteresJournaux j;
    j.du.texte = QStringLiteral("01/03/2008");
    j.au.texte = QStringLiteral("31/03/2008");
    statements::CriteresCentralisateur k;
    k.du.texte = QStringLiteral("01/08");
    k.au.texte = QStringLiteral("03/08");
    statements::JournauxCentralisateurs centralisateur(k);
    ASSERT_TRUE(centralisateur.Prepare());
    statements::CriteresGrandLivre g;
    g.du.texte = QStringLiteral("01/03/2008");
    g.au.texte = QStringLiteral("31/03/2008");
    statements::CriteresGrandLivre cumule = g;
    cumule.cumules = true;
    const QString debit = QStringLiteral("Débit"), credit = QStringLiteral("Crédit");
    const QStringList grandLivre { QStringLiteral("Compte"), QStringLiteral("Libellé"), QStringLiteral("Numero") };
    memesSoldes(
        { { "le journal", statements::RequeteJournaux(j).value_or(QString()), { QStringLiteral("Numero") }, debit, credit },
            { "le centralisateur", centralisateur.requete(), { QStringLiteral("Journal"), QStringLiteral("Mois") }, debit, credit },
            { "le grand livre", statements::GetNewRequete(g).value_or(QString()), grandLivre, debit, credit },
            { "le grand livre cumulé", statements::GetNewRequete(cumule).value_or(QString()), grandLivre, debit, credit } },
        [this] { ancienneForme(QStringLiteral("Numero > 0")); });
}

class BalanceAncienneForme : public SocieteBalance
{
};

TEST_F(BalanceAncienneForme, LaBalanceGardeLeSoldeDesComptesDeLAncienneForme)
{
    statements::CriteresBalance c;
    c.du = QStringLiteral("01/03/08");
    c.au = QStringLiteral("31/03/08");
    memesSoldes(
        { { "la balance", statements::RequeteBalance(c), { QStringLiteral("Compte") }, QStringLiteral("Debit"),
            QStringLiteral("Credit") } },
        [this] { ancienneForme(QStringLiteral("Numero > 0")); });
}

} // namespace
