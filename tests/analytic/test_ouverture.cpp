// The opening of an entry line's distribution by mode: nothing, a message, written without the
// window, or the window with its loaded distribution.

#include "analytic/ouverture.h"
#include "tests/analytic/services_ouverture.h"

#include "tests/entry/societe_ecritures.h"

#include <gtest/gtest.h>

using namespace analytic;

namespace {

// Checks what PrepareRepartition decides for an entry line of 200: do nothing, write the rows at
// once, or hand a loaded distribution to the window. Account settings and preferences come from a
// test service object installed in the set-up, and each test fills it before the call. The
// decision is then compared with the rows found in EcrAna and, in the table of cases, with the
// boxes shown.
class OuvertureRepartition : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        plan();
        journal(QStringLiteral("AC"), QStringLiteral("A"));
        entry::EntetePiece e = entete(QStringLiteral("AC"), vb::Variant(vb::DateSerial(2007, 5, 10)));
        QList<entry::LigneEcriture> l { ligne(QStringLiteral("601000"), 200),
            ligne(QStringLiteral("401000"), -200) };
        compte(QStringLiteral("601000"));
        ASSERT_TRUE(entry::EcritPiece(e, l));
        charge = l.at(0).Numero;
        // The installed pointer refers to a member of the fixture, so it must be withdrawn before
        // the fixture is destroyed.
        installeServicesOuverture(&services);
    }
    void TearDown() override
    {
        // Withdrawn first, so that nothing done in the base tear-down goes through the test
        // services.
        installeServicesOuverture(nullptr);
        SocieteEcritures::TearDown();
    }
    ServicesOuvertureTest services;
    long charge = 0;
};

TEST_F(OuvertureRepartition, SelonLeModeEtLeCompte)
{
    const struct
    {
        const char* nom;
        // The first flag tells whether the account takes a distribution at all, the second is set
        // in the opening-only cases, and the list is the account's key as posts with percentages.
        CompteAnalytique compte;
        // With ANA100 set to O the distribution is completed to the full amount: a key of 60 %
        // gives 120, the last line takes the missing 80, and A is written with 200.
        QString ana100, anap;
        int mode;
        // A model, when given, is used in place of the account's key: 70 % and 30 % of 200 give M
        // 140 and N 60, and the key's post A does not appear.
        std::optional<QList<session::PosteRepartition>> modele;
        Ouverture::Suite suite;
        bool message;
        // Left empty where nothing may reach the table, which includes the cases that open the
        // window: the opening itself stores no row there.
        QStringList stockees; // "code:amount" after
    } cas[] = {
        { "compte sans analytique, mode 0: le message", { false, false, {} }, {}, {}, 0, {}, Ouverture::Rien,
            true, {} },
        { "compte sans analytique, mode 1: rien", { false, false, {} }, {}, {}, 1, {}, Ouverture::Rien, false,
            {} },
        { "compte sans analytique, mode 3: rien", { false, false, {} }, {}, {}, 3, {}, Ouverture::Rien, false,
            {} },
        { "ouverture seule sans ANA100: rien", { true, true, { { QStringLiteral("A"), 60 } } }, {}, {}, 1, {},
            Ouverture::Rien, false, {} },
        { "ouverture seule avec ANA100, clé 60 %: une ligne de 200 sans fenêtre",
            { true, true, { { QStringLiteral("A"), 60 } } }, QStringLiteral("O"), {}, 1, {},
            Ouverture::Ecrite, false, { QStringLiteral("A:200.00") } },
        { "générateur, modèle à 100 %: écrite sans fenêtre", { true, false, { { QStringLiteral("A"), 60 } } },
            {}, {}, 3,
            QList<session::PosteRepartition> { { QStringLiteral("M"), 70 }, { QStringLiteral("N"), 30 } },
            Ouverture::Ecrite, false, { QStringLiteral("M:140.00"), QStringLiteral("N:60.00") } },
        { "générateur, clé de 90 % sans ANA100: la fenêtre", { true, false, { { QStringLiteral("A"), 90 } } },
            {}, {}, 3, {}, Ouverture::Fenetre, false, {} },
        { "demandée par l'utilisateur: la fenêtre", { true, false, { { QStringLiteral("A"), 60 } } }, {}, {},
            0, {}, Ouverture::Fenetre, false, {} },
    };
    for (const auto& c : cas) {
        // The cases share one entry line, and rows written by an earlier case would be loaded in
        // place of the next case's key.
        execute(QStringLiteral("DELETE FROM EcrAna"));
        services.comptes.insert(QStringLiteral("601000"), c.compte);
        // Set on each pass even when empty, so that the O of one case does not carry over to the
        // next.
        services.preferences.insert(QStringLiteral("ANA100"), c.ana100);
        services.preferences.insert(QStringLiteral("ANAP"), c.anap);
        const qsizetype avant = ecran->boites().size();
        const Ouverture o = PrepareRepartition(charge, c.mode, c.modele);
        EXPECT_EQ(o.suite, c.suite) << c.nom;
        EXPECT_EQ(ecran->boites().size(), avant + (c.message ? 1 : 0)) << c.nom;
        if (c.message)
            EXPECT_EQ(ecran->boites().last().texte,
                QStringLiteral("Le compte 601000 n'est pas défini comme un compte gérant l'analytique."))
                << c.nom;
        QStringList stockees;
        for (const LigneAna& l : LignesAna::LitRepartition(charge))
            stockees << QStringLiteral("%1:%2").arg(l.Code).arg(l.Montant, 0, 'f', 2);
        EXPECT_EQ(stockees, c.stockees) << c.nom;
        // The loaded distribution is handed over for the window and for no other outcome.
        EXPECT_EQ(o.repartition.has_value(), c.suite == Ouverture::Fenetre) << c.nom;
    }
}

TEST_F(OuvertureRepartition, LeGenerateurAvecUneCleIncompleteMontreLaQuestion)
{
    services.comptes.insert(QStringLiteral("601000"), { true, false, { { QStringLiteral("A"), 90 } } });
    const Ouverture o = PrepareRepartition(charge, AppelGenerateur);
    ASSERT_EQ(o.suite, Ouverture::Fenetre);
    // The check has already run during the opening: 90 % of 200 is 180, which leaves 20, so the
    // window starts with the question to ask.
    EXPECT_EQ(o.controle.issue, Repartition::Controle::Question);
    EXPECT_TRUE(o.controle.message.startsWith(QStringLiteral("?#Le montant réparti ")))
        << qPrintable(o.controle.message);
    // "&Oui": the window writes what it holds.
    ASSERT_TRUE(LignesAna::EcritRepartition(charge, o.repartition->parts()));
    EXPECT_EQ(LignesAna::LitRepartition(charge).size(), 1);
}

// A distribution completed on a default post that does not exist yet creates that post (a key's
// last line takes the difference at the opening: only a line without key is completed).
TEST_F(OuvertureRepartition, LePosteParDefautManquantEstCreeAvantLEcriture)
{
    // No key at all, so the whole 200 is left for the default post named by ANAP.
    services.comptes.insert(QStringLiteral("601000"), { true, false, {} });
    services.preferences.insert(QStringLiteral("ANA100"), QStringLiteral("O"));
    services.preferences.insert(QStringLiteral("ANAP"), QStringLiteral("ZZ"));
    const Ouverture o = PrepareRepartition(charge, AppelGenerateur);
    EXPECT_EQ(o.suite, Ouverture::Ecrite);
    QStringList stockees;
    for (const LigneAna& l : LignesAna::LitRepartition(charge))
        stockees << QStringLiteral("%1:%2").arg(l.Code).arg(l.Montant, 0, 'f', 2);
    EXPECT_EQ(stockees, QStringList { QStringLiteral("ZZ:200.00") });
    // The post is found in PosteAna after the opening, under the name given to a post created this
    // way.
    EXPECT_EQ(vb::CStr(core::ValeurRequete(QStringLiteral("SELECT Nom FROM PosteAna WHERE Code = 'ZZ'"))),
        QStringLiteral("Poste divers"));
}

} // namespace
