// The subscription entries window generating a voucher whose sales account keeps analytic
// accounts: the line goes to the distribution window with its model line's key, written at once
// when the key passes the distribution's check, shown with its question or refusal when not.

#include "analytic/fenetres/frmrepana.h"
#include "entry/fenetres/frmecrauto.h"
#include "tests/analytic/services_ouverture.h"
#include "tests/entry/fenetres/societe_fenetres_saisie.h"

#include <gtest/gtest.h>

namespace {

class AbonnementAnalytique : public SocieteSaisieFenetres
{
protected:
    void SetUp() override
    {
        SocieteSaisieFenetres::SetUp();
        analytic::enregistreFenetres();
        analytic::installeServicesOuverture(&services);
        for (const char* p : { "A1 Atelier", "A2 Bureau" }) {
            const QString t = QString::fromUtf8(p);
            execute(QStringLiteral("INSERT INTO PosteAna (Code, Nom) VALUES ('%1', '%2')")
                        .arg(t.section(u' ', 0, 0), t.section(u' ', 1)));
        }
        execute(QStringLiteral("UPDATE PlanCP SET FLCana = True WHERE Compte = '706000'"));
        services.comptes.insert(QStringLiteral("706000"), { true, false, {} });
        // LOYER: one occurrence due, on 15/03/2008; its sales line carries the key.
        execute(QStringLiteral(
            "INSERT INTO PieceE (Code, Nom, Type, Devise, automatique, DebProg, FinProg, DateProg, "
            "jourProg, Intervalle, Journal) VALUES ('LOYER', 'Loyer du local', 'V', 'E', True, "
            "#01/01/2007#, #12/31/2008#, #02/15/2008#, 15, 1, 'VT')"));
        execute(QStringLiteral("INSERT INTO PieceL (Code, Lig, Compte, LibManu, Sens, Formule) VALUES "
                               "('LOYER', 1, '411000', 'Loyer', 1, '1000')"));
        execute(QStringLiteral("INSERT INTO PieceL (Code, Lig, Compte, LibManu, Sens, Formule) VALUES "
                               "('LOYER', 2, '706000', 'IDEM', -1, 'SOLDE')"));
    }
    void TearDown() override
    {
        analytic::installeServicesOuverture(nullptr);
        session::RetireOuvreur(QStringLiteral("FrmRepAna"));
        session::RetireOuvreur(QStringLiteral("FrmEcrAuto"));
        SocieteSaisieFenetres::TearDown();
    }
    void cle(const QList<QPair<QString, double>>& postes)
    {
        int i = 0;
        for (const auto& p : postes)
            execute(QStringLiteral(
                "INSERT INTO PieceA (Code, Lig, LigA, Poste, Pourcent) VALUES ('LOYER', 2, %1, '%2', %3)")
                        .arg(++i)
                        .arg(p.first)
                        .arg(p.second));
    }
    // Nothing generated yet, the model without a key.
    void recommence()
    {
        for (const char* t : { "PieceA", "EcrAna", "Ecritures", "EcrEnt" })
            execute(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        execute(QStringLiteral("UPDATE PieceE SET DateProg = #02/15/2008#"));
    }
    // The subscriptions window validated; `fenetre` runs on the distribution window when it shows.
    void genere(const std::function<void(analytic::FrmRepAna&)>& fenetre)
    {
        pilote->quandAffichee(QStringLiteral("FrmEcrAuto"),
            [&](forms::Form& f) { pilote->clique(dynamic_cast<entry::FrmEcrAuto&>(f).Bouton(1)); });
        pilote->quandAffichee(QStringLiteral("FrmRepAna"), [&](forms::Form& f) {
            vue = true;
            fenetre(static_cast<analytic::FrmRepAna&>(f));
        });
        ASSERT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmEcrAuto"), { false }));
        forms::DoEvents();
    }
    // "code:amount" of the rows of the sales line.
    QStringList rangs()
    {
        QStringList r;
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT EcrAna.Code, EcrAna.Montant FROM EcrAna INNER JOIN Ecritures ON "
                           "EcrAna.NumEcr = Ecritures.Numero "
                           "WHERE Ecritures.Compte = '706000' ORDER BY EcrAna.Lig"));
        while (!rs.Eof()) {
            r << vb::CStr(rs(QStringLiteral("Code")).Value()) + u':'
                    + QString::number(vb::CDbl(rs(QStringLiteral("Montant")).Value()), 'f', 2);
            rs.MoveNext();
        }
        rs.Close();
        return r;
    }
    QStringList textesBoites()
    {
        QStringList t;
        for (const auto& b : pilote->messages().boites())
            t << b.texte;
        return t;
    }
    ServicesOuvertureTest services;
    bool vue = false;
};

// A key that passes the check is written at once: a complete key, or, when every distribution
// must total the line, a key whose last post takes what the others leave.
TEST_F(AbonnementAnalytique, UneCleQuiPasseLeControleSEcritSansFenetreNiMessage)
{
    const struct
    {
        const char* nom;
        QList<QPair<QString, double>> cle;
        const char* ana100;
        QStringList rangs;
    } cas[] = {
        { "60/40", { { QStringLiteral("A1"), 60 }, { QStringLiteral("A2"), 40 } }, "N",
            { QStringLiteral("A1:600.00"), QStringLiteral("A2:400.00") } },
        { "90 % sous ANA100", { { QStringLiteral("A1"), 90 } }, "O", { QStringLiteral("A1:1000.00") } },
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        recommence();
        cle(c.cle);
        services.preferences.insert(QStringLiteral("ANA100"), QString::fromLatin1(c.ana100));
        vue = false;
        genere([&](analytic::FrmRepAna& f) { pilote->clique(f.Bouton(analytic::FrmRepAna::BoutonQuitter)); });
        EXPECT_FALSE(vue);
        EXPECT_EQ(rangs(), c.rangs);
        EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
        EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 1);
        EXPECT_TRUE(vb::CBool(valeur(QStringLiteral("SELECT FlAna FROM Ecritures WHERE Compte = '706000'"))));
    }
}

// A key that does not pass the check: the window shows with the check's message, the voucher
// itself written. "&Oui" to the question writes what it shows; a refusal leaves the user the
// window, quitted here without a row.
TEST_F(AbonnementAnalytique, UneCleQuiNePassePasLeControleMontreLaFenetreAvecSonMessage)
{
    const struct
    {
        const char* nom;
        QList<QPair<QString, double>> cle;
        const char* ana100;
        int reponse;
        const char* message;
        QStringList rangs;
    } cas[] = {
        { "90 % sans ANA100", { { QStringLiteral("A1"), 90 } }, "N", 1, "Le montant réparti 900 n'est pas",
            { QStringLiteral("A1:900.00") } },
        { "ligne de modèle sans poste sous ANA100 sans ANAP", {}, "O", 0,
            "Vous n'avez pas saisi le poste analytique à utiliser", {} },
        { "ligne de modèle sans poste", {}, "N", 2, "Le montant réparti 0 n'est pas", {} },
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        recommence();
        cle(c.cle);
        services.preferences.insert(QStringLiteral("ANA100"), QString::fromLatin1(c.ana100));
        pilote->messages().videReponses();
        if (c.reponse) pilote->messages().reponds(c.reponse);
        const qsizetype avant = pilote->messages().boites().size();
        vue = false;
        bool visible = false;
        genere([&](analytic::FrmRepAna& f) {
            visible = f.Visible();
            pilote->clique(f.Bouton(analytic::FrmRepAna::BoutonQuitter));
        });
        EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 1) << "the voucher is written";
        ASSERT_GT(pilote->messages().boites().size(), avant);
        EXPECT_TRUE(pilote->messages().boites().at(avant).texte.startsWith(QString::fromUtf8(c.message)))
            << pilote->messages().boites().at(avant).texte.toStdString();
        EXPECT_EQ(pilote->messages().boites().at(avant).titre, QStringLiteral("Validation"));
        EXPECT_EQ(rangs(), c.rangs);
        EXPECT_EQ(vue, c.reponse != 1);
        EXPECT_EQ(visible, c.reponse != 1);
        EXPECT_FALSE(forms::Pilote::fenetre(QStringLiteral("FrmRepAna")));
    }
}

} // namespace
