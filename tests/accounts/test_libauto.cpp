// Automatic labels: the check of a typed code with its creation, and the deletion from the list
// refused for a label that a model voucher names.

#include "accounts/groupe.h"
#include "core/modbase.h"
#include "tests/accounts/societe_comptes.h"
#include "tests/support/texte.h"

using namespace accounts;

namespace {

// Two labels, LO and TE, are in the table before each test. A ClsGroupe then goes through the
// paths a user can take: InitIdSaisi for a typed code, with the creation sheet played by a
// FicheScript, and FromQorListe for an action on marked rows.
class LibellesAutomatiques : public SocieteComptes
{
protected:
    void SetUp() override
    {
        SocieteComptes::SetUp();
        execute(QStringLiteral("INSERT INTO LibAuto (Code, Nom) VALUES ('LO', 'Loyer du mois')"));
        execute(QStringLiteral("INSERT INTO LibAuto (Code, Nom) VALUES ('TE', 'Téléphone')"));
    }
};

} // namespace

TEST_F(LibellesAutomatiques, UnCodeConnuEstAccepteSansQuestion)
{
    ClsGroupe g;
    // The trailing blank is deliberate: the label must still be found.
    QString code = QStringLiteral("LO ");
    EXPECT_TRUE(g.InitIdSaisi(ListeLibAuto, code));
    EXPECT_EQ(g.vNom(), QStringLiteral("Loyer du mois"));
    EXPECT_TRUE(ecran->boites().isEmpty());
    EXPECT_TRUE(g.Existe(QStringLiteral("TE")));
    // The code exists, but Init refuses it under a list code that is not its own.
    EXPECT_FALSE(g.Init(QStringLiteral("LAUTRE"), QStringLiteral("LO")));
}

TEST_F(LibellesAutomatiques, UnCodeInconnuSeCreeDansSaFicheSurOui)
{
    ClsGroupe g;
    QString code = QStringLiteral("EA");
    // Answers are queued before the call that asks the question; No leaves the code refused.
    ecran->reponds(QStringLiteral("Non"));
    EXPECT_FALSE(g.InitIdSaisi(ListeLibAuto, code));
    EXPECT_EQ(ecran->boites().at(0).texte, QStringLiteral("Le code 'EA' n'existe pas.\nVoulez-vous le créer ?"));

    FicheScript fiche;
    // The scripted sheet reads its code from g, the same object that InitIdSaisi works on.
    fiche.codeDeHote = [&g] { return g.vCode(); };
    ouvreComme(QStringLiteral("FrmFiches"), fiche);
    ecran->reponds(QStringLiteral("Oui"));
    // This step runs inside the InitIdSaisi call below, while the sheet is open. It names the
    // label, writes it with Maj and only then leaves by Valide, so the caller finds the code in
    // the table.
    ecranFiches->etapes.push_back([&] {
        EXPECT_EQ(fiche.modes, QList<int>({ ModeCreationCode }));
        EXPECT_EQ(g.vCode(), QStringLiteral("EA"));
        g.setNom(QStringLiteral("Eau"));
        ASSERT_NE(g.Maj(), MajNonEcrite);
        g.indexBouton(BoutonValide);
    });
    EXPECT_TRUE(g.InitIdSaisi(ListeLibAuto, code));
    EXPECT_EQ(valeur(QStringLiteral("SELECT Nom FROM LibAuto WHERE Code = 'EA'")), vb::Variant(QStringLiteral("Eau")));
}

TEST_F(LibellesAutomatiques, UnLibelleNommeParUnePieceAutomatiqueNEstPasSupprime)
{
    // The column is added only when the table lacks it, as adding it twice would fail.
    if (!core::ChampExiste(db(), QStringLiteral("PieceL"), QStringLiteral("LibAuto")))
        execute(QStringLiteral("ALTER TABLE PieceL ADD COLUMN LibAuto TEXT(2)"));
    execute(QStringLiteral("INSERT INTO PieceL (Code, Compte, LibAuto) VALUES ('LOYER', '613200', 'LO')"));
    ClsGroupe g;
    auto l = liste(ListeLibAuto, QStringLiteral("LibAuto"), &g);
    marque(*l, { QStringLiteral("LO"), QStringLiteral("TE") });
    ecran->reponds(QStringLiteral("Oui"));
    // A variable is needed because the action is passed by reference; 4 is the deletion here.
    int action = 4;
    g.FromQorListe(*l, ListeLibAuto, action);
    // The refusal concerns one row only: TE is deleted, LO stays because the voucher LOYER names
    // it.
    EXPECT_EQ(textes(QStringLiteral("SELECT Code FROM LibAuto ORDER BY Code")), QStringList({ "LO" }));
    // The first box is the confirmation, the second the refusal.
    ASSERT_EQ(ecran->boites().size(), 2);
    EXPECT_EQ(ecran->boites().at(1).titre, QStringLiteral("Suppression"));
    EXPECT_TRUE(ecran->boites().at(1).texte.contains(QStringLiteral("pièce automatique LOYER")));
}
