// One entry field's state: its text and value, its check, a choice, an amount at a rate.

#include "platform/saisie/champ.h"

#include "platform/vb/convention.h"
#include "platform/vb/dates.h"
#include "platform/vb/horloge.h"

#include <gtest/gtest.h>

using namespace saisie;

namespace {

class Champ : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vb::reinitialiseConvention();
        vb::Horloge::fixe(vb::DateSerial(2024, 3, 10));
    }
    void TearDown() override { vb::Horloge::libere(); }
};

TEST_F(Champ, UnCompteEstCompleteQuandIlEstAccepte)
{
    ChampSaisie c;
    c.setTypeChamp(TypeCompte);
    c.setFormat(QStringLiteral("R;F"));
    c.setParam(QStringLiteral("A9 Pad=D0 Car=M Fil=[A-Z][0-9] Sel=-1 Rch Obl=N Plg=[0-9][0-9]* "));
    c.setTexteSaisi(QStringLiteral("411"));
    ASSERT_TRUE(c.valideSaisie());
    EXPECT_EQ(c.text(), QStringLiteral("411000000"));
    EXPECT_TRUE(c.messageErreur().isEmpty());
    // A refused input keeps what was typed and says why.
    c.setTexteSaisi(QStringLiteral("A1"));
    EXPECT_FALSE(c.valideSaisie());
    EXPECT_EQ(c.text(), QStringLiteral("A1"));
    EXPECT_FALSE(c.messageErreur().isEmpty());
}

TEST_F(Champ, UnChoixRendSaLettreEtMontreSonLibelle)
{
    ChampSaisie c;
    c.setTypeChamp(TypeChoix);
    c.setFormat(QStringLiteral("&Tout;&Euro;&Franc;#F"));
    c.setText(QStringLiteral("T"));
    EXPECT_EQ(c.texteAffiche(), QStringLiteral("Tout"));
    c.setText(QStringLiteral("Franc"));
    EXPECT_EQ(c.text(), QStringLiteral("F"));
    EXPECT_EQ(c.choisitParTouche(u'e'), 1);
    EXPECT_EQ(c.text(), QStringLiteral("E"));
    EXPECT_EQ(c.choisitParTouche(u'x'), -1);
    EXPECT_EQ(c.text(), QStringLiteral("E"));
    EXPECT_EQ(c.valeur().toString(), QStringLiteral("E"));
    EXPECT_EQ(c.libelles(), (QStringList { "Tout", "Euro", "Franc" }));
}

TEST_F(Champ, UnMontantAUnTauxMontreLaContreValeurEtRendLeMontant)
{
    ChampSaisie c;
    c.setTypeChamp(TypeNombre);
    c.setFormat(QStringLiteral("13.2;B"));
    c.setValeurNum(100);
    EXPECT_EQ(c.text(), QStringLiteral("100,00"));
    c.setTaux(6.55957);
    EXPECT_EQ(c.text(), QStringLiteral("655,96"));
    EXPECT_NEAR(c.valeurNum(), 100, 0.001);
    c.setTauxInverse(true);
    EXPECT_EQ(c.text(), QStringLiteral("15,24"));
    // What is typed at the rate is read back in the company's currency.
    c.setTexteSaisi(QStringLiteral("30,49"));
    EXPECT_NEAR(c.valeurNum(), 200, 0.01);
    c.setTaux(0);
    c.setValeurNum(0);
    EXPECT_EQ(c.text(), QString());
    EXPECT_EQ(c.valeurNum(), 0);
}

TEST_F(Champ, LaDateSaisieEnJourMoisAnnee)
{
    ChampSaisie c;
    c.setTypeChamp(TypeDate);
    c.setFormat(QStringLiteral("JMA;F"));
    c.setText(QStringLiteral("290224"));
    int j = 0, m = 0, a = 0;
    c.dateSaisie(j, m, a);
    EXPECT_EQ(QList<int>({ j, m, a }), QList<int>({ 29, 2, 2024 }));
    c.setText(QStringLiteral("15"));
    c.dateSaisie(j, m, a);
    EXPECT_EQ(QList<int>({ j, m, a }), QList<int>({ 15, 3, 2024 }));
    c.setText(QString());
    c.dateSaisie(j, m, a);
    EXPECT_EQ(QList<int>({ j, m, a }), QList<int>({ 0, 0, 0 }));
    EXPECT_FALSE(c.valeur().isValid());
    c.setValeur(QDate(1999, 12, 31));
    EXPECT_EQ(c.text(), QStringLiteral("31/12/99"));
}

TEST_F(Champ, EntrerRetientLaValeurEtProposeAujourdhui)
{
    ChampSaisie c;
    c.setParam(QStringLiteral("D JMA Auj"));
    c.entre();
    EXPECT_EQ(c.valeurGotFocus(), QString());
    EXPECT_EQ(c.text(), QStringLiteral("10/03/24"));
    c.setText(QStringLiteral("01/01/24"));
    c.entre();
    EXPECT_EQ(c.valeurGotFocus(), QStringLiteral("01/01/24"));
    EXPECT_EQ(c.text(), QStringLiteral("01/01/24"));
}

TEST_F(Champ, ChangerDeFormatChangeLaRegle)
{
    ChampSaisie c;
    c.setTypeChamp(TypeNombre);
    c.setFormat(QStringLiteral("2.0;>1;<31;R"));
    c.setTexteSaisi(QStringLiteral("30"));
    EXPECT_TRUE(c.valideSaisie());
    c.setFormat(QStringLiteral("2.0;>1;<29;R"));
    c.setTexteSaisi(QStringLiteral("30"));
    EXPECT_FALSE(c.valideSaisie());
    EXPECT_EQ(c.messageErreur(), QStringLiteral("Vous devez saisir une valeur@comprise entre 1 et 29"));
}

} // namespace
