#include "company/preferences.h"
#include "core/etat.h"
#include "lettering/fenetres/frmlettragepiece.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "tests/entry/fenetres/societe_fenetres_saisie.h"

namespace {

// The difference entry window over the entry windows' company (its OD journal closed at the end
// of January 2008) with the difference accounts.
class FenetreEcart : public SocieteSaisieFenetres
{
protected:
    void SetUp() override
    {
        SocieteSaisieFenetres::SetUp();
        execute(QStringLiteral("INSERT INTO DefSte (Nom, JournalOD) VALUES ('Société', 'OD')"));
        for (const char* c : { "658000000", "665000000", "765000000" })
            execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('%1', 'Ecart')").arg(QString::fromLatin1(c)));
        company::preferences().reinitialise();
        company::PutPref(QStringLiteral("L10"), QStringLiteral("Ecart de lettrage"));
    }

    // Opens the window of that kind and side; `pendant` drives it while it is shown.
    std::optional<lettering::Ecart> demande(int typeEcart, int typeCompte, const std::function<void(lettering::frmLettragePiece&)>& pendant)
    {
        pilote->quandAffichee(QStringLiteral("frmLettragePiece"),
            [&](forms::Form& f) { pendant(dynamic_cast<lettering::frmLettragePiece&>(f)); });
        return lettering::frmLettragePiece::Demande(nullptr, typeCompte, typeEcart, QStringLiteral("Ecart de règlement"));
    }
};

struct CasDefaut
{
    const char* nom;
    int typeEcart, typeCompte;
    const char* compte;
};

class ComptePropose : public FenetreEcart, public ::testing::WithParamInterface<CasDefaut>
{
};

TEST_P(ComptePropose, SelonLeGenreEtLeSens)
{
    QString compte, journal, libelle;
    const auto r = demande(GetParam().typeEcart, GetParam().typeCompte, [&](lettering::frmLettragePiece& w) {
        compte = w.Saisie(lettering::frmLettragePiece::ChampCompte).Text();
        journal = w.Saisie(lettering::frmLettragePiece::ChampJournal).Text();
        libelle = w.Saisie(lettering::frmLettragePiece::ChampLibelle).Text();
        pilote->clique(w.Bouton(0));
    });
    EXPECT_FALSE(r.has_value()) << "Quitter gives up";
    EXPECT_EQ(compte, QString::fromLatin1(GetParam().compte));
    EXPECT_EQ(journal, QStringLiteral("OD"));
    EXPECT_EQ(libelle, QStringLiteral("Ecart de lettrage"));
}

INSTANTIATE_TEST_SUITE_P(Genres, ComptePropose,
    ::testing::Values(CasDefaut { "ConversionSansEUROA", 1, 1, "471EURO00" }, CasDefaut { "ChangeCharge", 2, 1, "665000000" },
        CasDefaut { "ChangeProduit", 2, -1, "765000000" }),
    [](const ::testing::TestParamInfo<CasDefaut>& i) { return std::string(i.param.nom); });

TEST_F(FenetreEcart, UnCompteVideEstRefuseEtLaFenetreReste)
{
    bool ouverte = false;
    const auto r = demande(0, 1, [&](lettering::frmLettragePiece& w) {
        w.Saisie(lettering::frmLettragePiece::ChampCompte).Text(QString());
        pilote->messages().reponds(1);
        pilote->clique(w.Bouton(1));
        ouverte = w.Visible();
        pilote->clique(w.Bouton(0));
    });
    EXPECT_TRUE(ouverte);
    EXPECT_FALSE(r.has_value());
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).texte, QStringLiteral("Vous devez renseigner le compte à mouvementer."));
    EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Validation"));
}

TEST_F(FenetreEcart, ValiderRendLesDonneesDeLEcriture)
{
    const auto r = demande(0, 1, [&](lettering::frmLettragePiece& w) {
        w.Saisie(lettering::frmLettragePiece::ChampCompte).Text(QStringLiteral("658000000"));
        w.Saisie(lettering::frmLettragePiece::ChampReference).Text(QStringLiteral("ECART1"));
        w.Saisie(lettering::frmLettragePiece::ChampDate).Text(QStringLiteral("15/03/08"));
        image(w, QStringLiteral("ecart.png"));
        pilote->clique(w.Bouton(1));
    });
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->compte, QStringLiteral("658000000"));
    EXPECT_EQ(r->journal, QStringLiteral("OD"));
    EXPECT_EQ(r->reference, QStringLiteral("ECART1"));
    EXPECT_EQ(vb::CDate(r->date), vb::DateSerial(2008, 3, 15));
    EXPECT_TRUE(pilote->messages().boites().isEmpty());
}

} // namespace
