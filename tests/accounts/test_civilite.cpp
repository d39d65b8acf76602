// The civility field: completion from the known civilities and the creation of a new one.

#include "accounts/civilite.h"
#include "company/civilites.h"
#include "tests/core/base_dossier.h"
#include "tests/support/texte.h"

using namespace accounts;

namespace {

// An in-memory text field that behaves like the real one on the point that matters: assigning its
// text fires the change event, even when ClsCivilite makes the assignment itself.
class Champ : public ChampSaisi
{
public:
    QString Text() const override { return texte; }
    void setText(const QString& t) override
    {
        // The text is stored before the event, because the handler reads it back. The handler may
        // complete it through setText and so re-enter this method.
        texte = t;
        if (change) change();
    }
    QString ValeurGotFocus() const override { return {}; }
    void Selectionne(int debut) override { selection = debut; }
    QString texte;
    // -1 means that no selection has been requested since it was last cleared.
    int selection = -1;
    std::function<void()> change;
};

class SaisieCivilite : public BaseDossierTest
{
protected:
    void declare(core::schema::Registre& r) override
    {
        core::schema::declareStructureCore(r);
        company::schema::declareStructureSociete(r);
    }
    void SetUp() override
    {
        BaseDossierTest::SetUp();
        // The known civilities are shared state that outlives a test, so they are reset before
        // each one.
        reinitialiseCivilites();
        champ.change = [this] { civilite.Change(champ); };
    }
    void tape(const QString& lettres)
    {
        for (const QChar c : lettres) {
            // The key is announced before the text changes, as in a real field; ClsCivilite needs
            // it to tell a typed letter from a deletion.
            civilite.KeyDown(c.toUpper().unicode());
            // A typed letter replaces the selected tail. With "M." completed and selected from 1,
            // typing m keeps "M" and gives "Mm", which Change can complete to "Mme".
            const int garde = champ.selection < 0 ? champ.texte.size() : champ.selection;
            // Cleared before setText, since the completion fired by it may set a new selection.
            champ.selection = -1;
            champ.setText(champ.texte.left(garde) + c);
        }
    }
    ClsCivilite civilite;
    Champ champ;
};

} // namespace

TEST_F(SaisieCivilite, LaListeSuitLIndexDesLibelles)
{
    // Inserted out of order on purpose: the list comes back sorted, with an @ on both sides of
    // each label and a lone @ when the table is empty.
    execute(QStringLiteral("INSERT INTO Civilite (Libelle) VALUES ('Mme')"));
    execute(QStringLiteral("INSERT INTO Civilite (Libelle) VALUES ('M.')"));
    RemplitCivilites();
    EXPECT_EQ(etatCivilites().Liste, QStringLiteral("@M.@Mme@"));
    execute(QStringLiteral("DELETE FROM Civilite"));
    RemplitCivilites();
    EXPECT_EQ(etatCivilites().Liste, QStringLiteral("@"));
}

TEST_F(SaisieCivilite, LaSaisieSeCompleteDansLaCasseConnue)
{
    execute(QStringLiteral("INSERT INTO Civilite (Libelle) VALUES ('M.')"));
    execute(QStringLiteral("INSERT INTO Civilite (Libelle) VALUES ('Mme')"));
    RemplitCivilites();
    tape(QStringLiteral("m"));
    EXPECT_EQ(champ.texte, QStringLiteral("M."));
    EXPECT_EQ(champ.selection, 1);
    tape(QStringLiteral("m"));
    EXPECT_EQ(champ.texte, QStringLiteral("Mme"));
    // Key 8 is Backspace. After it the shortened text is left as it is; otherwise "Mm" would be
    // completed again and could not be erased.
    civilite.KeyDown(8);
    champ.setText(QStringLiteral("Mm"));
    EXPECT_EQ(champ.texte, QStringLiteral("Mm"));
    EXPECT_EQ(civilite.LostFocus(QStringLiteral("mme")), QStringLiteral("Mme"));
    EXPECT_TRUE(ecran->boites().isEmpty());
}

TEST_F(SaisieCivilite, UneCiviliteInconnueEstAjouteeSurOui)
{
    execute(QStringLiteral("INSERT INTO Civilite (Libelle) VALUES ('M.')"));
    RemplitCivilites();
    ecran->reponds(QStringLiteral("Oui"));
    EXPECT_EQ(civilite.LostFocus(QStringLiteral("Dr")), QStringLiteral("Dr"));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Civilité"));
    EXPECT_EQ(etatCivilites().Liste, QStringLiteral("@Dr@M.@"));
    ecran->reponds(QStringLiteral("Non"));
    // A refused civility is still returned to the field but not stored, so the count stays at two:
    // M. and Dr.
    EXPECT_EQ(civilite.LostFocus(QStringLiteral("Pr")), QStringLiteral("Pr"));
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM Civilite"))), 2);
    EXPECT_TRUE(civilite.LostFocus(QString()).isEmpty());
}

TEST_F(SaisieCivilite, SansCiviliteConnueRienNeSeComplete)
{
    RemplitCivilites();
    tape(QStringLiteral("mme"));
    EXPECT_EQ(champ.texte, QStringLiteral("mme"));
    EXPECT_TRUE(ecran->boites().isEmpty());
}
