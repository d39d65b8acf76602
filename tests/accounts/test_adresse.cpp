// Postcode and town entry over a small postcode file made by the import of La Poste's file.

#include "accounts/cedex.h"
#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/processus.h"
#include "platform/dao/dao.h"
#include "platform/win/chemins.h"
#include "tests/support/fichiers.h"
#include "tests/support/texte.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace accounts;

namespace {

// An entry field: the text, the text at focus time, the selection start; writing the text raises
// the change as a window's field does.
class Champ : public ChampSaisi
{
public:
    QString Text() const override { return texte; }
    void setText(const QString& t) override
    {
        // The text is stored before the change is raised, so the handler reads the new value.
        // Tests that assign texte directly raise no change.
        texte = t;
        if (change) change();
    }
    QString ValeurGotFocus() const override { return auFocus; }
    void Selectionne(int debut) override { selection = debut; }

    void prendFocus() { auFocus = texte; }

    QString texte;
    QString auFocus;
    // -1 means that no selection was made; 0 is a real one, starting at the first letter.
    int selection = -1;
    std::function<void()> change;
};

class SaisieAdresse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        dao::DBEngine().reinitialise();
        core::reinitialiseBase();
        core::programme().RepDonnees = win::cheminWindows(dir.path()) + QStringLiteral("\\");
        ecran = std::make_unique<core::EcranScript>();
        const QString csv = dir.filePath(QStringLiteral("laposte_hexasmal.csv"));
        // Six data lines give five pairs: the two CESSON SEVIGNE lines differ only in their last
        // column. RENNES counts twice because it has two postcodes.
        vztest::ecrit(csv,
            QStringLiteral("#Code_commune_INSEE;Nom_de_la_commune;Code_postal;Libellé_d_acheminement;Ligne_5\r\n"
                           "75101;PARIS 01;75001;PARIS;\r\n"
                           "35238;RENNES;35000;RENNES;\r\n"
                           "35238;RENNES;35200;RENNES;\r\n"
                           "35047;BRUZ;35170;BRUZ;\r\n"
                           "35051;CESSON SEVIGNE;35510;CESSON SEVIGNE;\r\n"
                           "35051;CESSON SEVIGNE;35510;CESSON SEVIGNE;LE BOURG\r\n")
                .toUtf8());
        // The postcode base is made in the folder that RepDonnees names, which must be set before
        // an Adresse is used.
        lignes = ImporteCodesPostaux(csv, dir.filePath(BaseCedex));
        // Plays the part of the window's change event. The test on adresse lets the town be
        // written while no Adresse exists.
        ville.change = [this] {
            if (adresse) adresse->VilleChange(cp, ville);
        };
    }
    void TearDown() override
    {
        // The Adresse goes first, then the recordset, then the database it was read from. The
        // isNothing tests cover the case where the postcode file was removed and nothing could be
        // opened.
        adresse.reset();
        if (!core::base().RsCedex.isNothing()) core::base().RsCedex.Close();
        if (!core::base().DbCedex.isNothing()) core::base().DbCedex.Close();
        ecran.reset();
        core::reinitialiseBase();
        dao::DBEngine().reinitialise();
    }
    // The user types the town letter by letter.
    void tape(const QString& lettres)
    {
        for (const QChar c : lettres) {
            adresse->PrKeyDown(c.unicode());
            // A typed letter replaces the selected end of the text, as in a real field. With
            // "PARIS" selected from 3, typing "i" gives "PARi"; with no selection the whole text
            // is kept and the letter is appended.
            const int garde = ville.selection < 0 ? ville.texte.size() : ville.selection;
            // The selection is used up before the text changes, because the change may complete
            // the town and set a new one.
            ville.selection = -1;
            ville.setText(ville.texte.left(garde) + c);
        }
    }
    int nombre(const QString& cpCherche, const QString& villeCherchee)
    {
        return vb::CLng(core::base().DbCedex
                            .OpenRecordset(QStringLiteral("SELECT Count(*) FROM Cedex WHERE CP = '%1' AND Ville = '%2'")
                                    .arg(cpCherche, villeCherchee))(0)
                            .Value());
    }

    QTemporaryDir dir;
    std::unique_ptr<core::EcranScript> ecran;
    std::unique_ptr<Adresse> adresse;
    Champ cp;
    Champ ville;
    int lignes = 0;
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
};

} // namespace

TEST_F(SaisieAdresse, LImportGardeUnePaireParCodeEtVille)
{
    EXPECT_EQ(lignes, 5);
}

TEST_F(SaisieAdresse, LeCodePostalQuitteRemplitLaVille)
{
    adresse = std::make_unique<Adresse>();
    cp.prendFocus();
    cp.texte = QStringLiteral("75001");
    // The value at focus time is empty and the field now holds 75001, so the code counts as
    // changed and the town is looked up.
    adresse->CPLostFocus(cp, ville);
    EXPECT_EQ(ville.texte, QStringLiteral("PARIS"));
    EXPECT_EQ(ville.selection, 0);

    ville.texte = QStringLiteral("Ailleurs");
    cp.prendFocus();
    adresse->CPLostFocus(cp, ville); // unchanged: the town stays
    EXPECT_EQ(ville.texte, QStringLiteral("Ailleurs"));

    // The focus value is still 75001, so this is a change too. A code with no town empties the
    // field rather than leaving "Ailleurs".
    cp.texte = QStringLiteral("99999");
    adresse->CPLostFocus(cp, ville);
    EXPECT_TRUE(ville.texte.isEmpty());
}

TEST_F(SaisieAdresse, TroisLettresCompletentLaVilleDuCode)
{
    adresse = std::make_unique<Adresse>();
    cp.texte = QStringLiteral("75001");
    adresse->CPLostFocus(cp, ville);
    // Clearing the member directly raises no change, so no completion starts before the first
    // letter.
    ville.texte.clear();
    tape(QStringLiteral("pa"));
    EXPECT_EQ(ville.texte, QStringLiteral("pa"));
    // Two letters complete nothing; the third does, whatever its case. "par" becomes "PARIS" with
    // the selection at 3, so the next letter typed would replace "IS".
    tape(QStringLiteral("r"));
    EXPECT_EQ(ville.texte, QStringLiteral("PARIS"));
    EXPECT_EQ(ville.selection, 3);

    // Backspace takes the completion away and is not completed again.
    adresse->PrKeyDown(8);
    ville.setText(QStringLiteral("PAR"));
    EXPECT_EQ(ville.texte, QStringLiteral("PAR"));
}

TEST_F(SaisieAdresse, SansCodeLaVilleSeCompleteParmiToutes)
{
    adresse = std::make_unique<Adresse>();
    // With the postcode empty the search covers every town, and "ces" matches only CESSON SEVIGNE.
    tape(QStringLiteral("ces"));
    EXPECT_EQ(ville.texte, QStringLiteral("CESSON SEVIGNE"));
    EXPECT_EQ(ville.selection, 3);
}

TEST_F(SaisieAdresse, UneVilleSeuleDonneSonCodePostal)
{
    adresse = std::make_unique<Adresse>();
    // BRUZ has a single postcode in the file, so the town alone is enough to find it.
    ville.texte = QStringLiteral("BRUZ");
    adresse->VilleLostFocus(cp, ville);
    EXPECT_EQ(cp.texte, QStringLiteral("35170"));
}

TEST_F(SaisieAdresse, UneNouvellePaireEstDemandeeAjouteeEtRetrouvee)
{
    adresse = std::make_unique<Adresse>();
    cp.texte = QStringLiteral("35000");
    ville.texte = QStringLiteral("RENNES CEDEX");
    // The answer is queued first because the question is asked and answered inside VilleLostFocus.
    ecran->reponds(QStringLiteral("Oui"));
    adresse->VilleLostFocus(cp, ville);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Saisie d'un code postal"));
    EXPECT_EQ(nombre(QStringLiteral("35000"), QStringLiteral("RENNES CEDEX")), 1);

    // The pair was added by the first call, so it is now found and no second box appears.
    adresse->VilleLostFocus(cp, ville);
    EXPECT_EQ(ecran->boites().size(), 1);

    ville.texte = QStringLiteral("AUTRE");
    ecran->reponds(QStringLiteral("Non"));
    adresse->VilleLostFocus(cp, ville);
    EXPECT_EQ(nombre(QStringLiteral("35000"), QStringLiteral("AUTRE")), 0);

    // With messages off the pair is added without a question: the count of boxes stays at 2, yet
    // AUTRE, refused just before, is now in the table.
    adresse->setPrAffMessage(false);
    adresse->VilleLostFocus(cp, ville);
    EXPECT_EQ(ecran->boites().size(), 2);
    EXPECT_EQ(nombre(QStringLiteral("35000"), QStringLiteral("AUTRE")), 1);
}

TEST_F(SaisieAdresse, SansFichierDesCodesRienNeSeComplete)
{
    // The file is removed before the Adresse is built, so that it never finds one. Each entry
    // point must then leave the text as typed and ask nothing.
    QFile::remove(dir.filePath(BaseCedex));
    adresse = std::make_unique<Adresse>();
    cp.texte = QStringLiteral("75001");
    adresse->CPLostFocus(cp, ville);
    tape(QStringLiteral("par"));
    adresse->VilleLostFocus(cp, ville);
    EXPECT_EQ(ville.texte, QStringLiteral("par"));
    EXPECT_TRUE(ecran->boites().isEmpty());
}
