// The fax directory sheet over the manager: the first free code proposed, the required fields,
// the question before replacing an entry, entries created in a row, the moves that save, a sheet
// not changed left unwritten, the list requests it ignores, and the list of a mailing's faxes.

#include "fax/capture.h"
#include "fax/fenetres/frmannuaire.h"
#include "platform/forms/clavier.h"
#include "session/commandes.h"
#include "tests/fax/fenetres/support_fenetres.h"

#include <gtest/gtest.h>

namespace fax::test {
namespace {

// Drives the fax directory sheet through the manager window and checks both what the sheet shows
// and what reaches the Annuaire table. Rows are seeded with direct SQL, the sheet is opened with
// the manager's own buttons or by a list request, and names are read back with a query, so a wrong
// display and a wrong write can be told apart. Message boxes and beeps are collected in the shared
// ecran, which also hands out the answers prepared in advance. Tests that need existing rows
// insert them before the manager opens, and a loop that counts boxes empties ecran at each turn.
class Annuaire : public FenetresFax
{
protected:
    // The three values go into the SQL text as they are, so they must hold no apostrophe. Passing
    // them in a single arg call replaces the markers in one pass, so a value containing %2 would
    // stay as typed.
    void entree(const QString& code, const QString& nom, const QString& numero)
    {
        etatFax().BaseFax.Execute(QStringLiteral("Insert into Annuaire (Code, Nom, NumFax) values ('%1', '%2', '%3')")
                .arg(code, nom, numero));
    }
    // The directory tab is brought to the front before its button is clicked. The click returns
    // nothing, so the sheet it opened is fetched by its type.
    frmAnnuaire& cree(frmFax& g)
    {
        g.Onglet.Tab(frmFax::OngletAnnuaire);
        pilote->clique(g.BtAnnu(0));
        return forms::Instance<frmAnnuaire>();
    }
    // Reads the stored name, which can differ from the one on the sheet until a save.
    QString nom(const QString& code) { return texte(QStringLiteral("Select Nom from Annuaire where Code='%1'").arg(code)); }
};

TEST_F(Annuaire, LaCreationProposeLePremierCodeLibre)
{
    // Each case gives the last code and the one expected next. CLI009 gives CLI010: the number at
    // the end goes up by one and keeps its width. ZZ has no number, so nothing is proposed and
    // nothing is said. The two digits of A99 cannot hold 100, so the zone stays empty and a
    // message explains why.
    const struct
    {
        const char* dernier; // nullptr: empty directory
        const char* propose;
        bool message;
    } cas[] = { { nullptr, "00000001", false }, { "CLI009", "CLI010", false }, { "ZZ", "", false },
        { "A99", "", true } };
    for (const auto& c : cas) {
        // A box or a row left by the previous case would change both the box count and the code
        // proposed.
        ecran.vide();
        etatFax().BaseFax.Execute(QStringLiteral("Delete from Annuaire"));
        if (c.dernier) entree(QString::fromLatin1(c.dernier), QStringLiteral("Leroy"), QStringLiteral("01"));
        frmFax& g = gestionnaire();
        frmAnnuaire& a = cree(g);
        EXPECT_EQ(a.Caption(), QStringLiteral("Annnuaire [Créer]"));
        // The first case streams a null pointer here; gtest prints (null) for it.
        EXPECT_EQ(a.Saisie(frmAnnuaire::ChampCode).Text(), QString::fromLatin1(c.propose)) << c.dernier;
        EXPECT_FALSE(a.PrecSuiv(1).Enabled());
        if (c.message) {
            // ASSERT rather than EXPECT, because the next line reads box 0.
            ASSERT_EQ(ecran.boites().size(), 1);
            EXPECT_EQ(ecran.boites().at(0).texte, QStringLiteral("Impossible de déterminer le premier\ncode qui suit 'A99'."));
        } else {
            EXPECT_TRUE(ecran.boites().isEmpty()) << c.dernier;
        }
        if (!c.dernier) image(a, QStringLiteral("annuaire-creation.png"));
        // Both windows go, so that the next case works out its code from the table as it then
        // stands.
        forms::Unload(a);
        forms::Unload(g);
    }
}

TEST_F(Annuaire, LesZonesVidesSontRefuseesEtLaSaisieReste)
{
    frmFax& g = gestionnaire();
    frmAnnuaire& a = cree(g);
    const struct
    {
        int champ;
        const char* message;
    } cas[] = { { frmAnnuaire::ChampCode, "La zone 'Code' doit être renseignée !" },
        { frmAnnuaire::ChampNom, "La zone 'Nom' doit être renseignée !" },
        { frmAnnuaire::ChampNumero, "La zone 'Télécopie' doit être renseignée !" } };
    for (const auto& c : cas) {
        ecran.vide();
        // All three zones are first given valid text and then one is blanked, so the message can
        // come from that zone alone.
        pilote->saisit(a.Saisie(frmAnnuaire::ChampCode), QStringLiteral("LEROY"));
        pilote->saisit(a.Saisie(frmAnnuaire::ChampNom), QStringLiteral("Cabinet Leroy"));
        pilote->saisit(a.Saisie(frmAnnuaire::ChampNumero), QStringLiteral("0147200000"));
        // Two spaces, not an empty text: a zone holding only blanks counts as empty.
        pilote->saisit(a.Saisie(c.champ), QStringLiteral("  "));
        pilote->clique(a.Bouton(1));
        ASSERT_EQ(ecran.boites().size(), 1) << c.message;
        EXPECT_EQ(ecran.boites().at(0).texte, QString::fromUtf8(c.message));
        EXPECT_TRUE(a.Loaded());
        // Compares addresses: the focus must be on the very zone that was refused, ready to be
        // typed in again.
        EXPECT_EQ(forms::Screen::ActiveControl(), &a.Saisie(c.champ));
    }
    // Counted after the loop, so it covers the three refusals together.
    EXPECT_EQ(lignes(QStringLiteral("Annuaire")), 0);
}

TEST_F(Annuaire, EnCreationLesFichesSeSuiventEtUnCodeExistantDemandeAvantDeRemplacer)
{
    frmFax& g = gestionnaire();
    frmAnnuaire& a = cree(g);
    // Leaves the code zone alone: the entry is saved under the code proposed, or under the one
    // typed just before the call. F2 validates the sheet.
    const auto remplit = [&](const QString& nom) {
        pilote->saisit(a.Saisie(frmAnnuaire::ChampNom), nom);
        pilote->saisit(a.Saisie(frmAnnuaire::ChampNumero), QStringLiteral("0147200000"));
        pilote->touche(forms::vbKeyF2);
    };
    remplit(QStringLiteral("Cabinet Leroy"));
    remplit(QStringLiteral("Garage Martin"));
    // The sheet stays for the next one, which is proposed.
    EXPECT_TRUE(a.Loaded());
    // No code was typed: the two entries took 00000001 and 00000002, so the next one free is
    // 00000003.
    EXPECT_EQ(a.Saisie(frmAnnuaire::ChampCode).Text(), QStringLiteral("00000003"));
    // The manager's list follows each save while the sheet is still open.
    EXPECT_EQ(g.ListAnnu.ListCount(), 2);

    for (const char* reponse : { "Non", "Oui" }) {
        ecran.vide();
        // The answer has to be ready before remplit, whose F2 raises the question.
        ecran.reponds(QString::fromLatin1(reponse));
        pilote->saisit(a.Saisie(frmAnnuaire::ChampCode), QStringLiteral("00000001"));
        remplit(QStringLiteral("Leroy et fils"));
        ASSERT_EQ(ecran.boites().size(), 1);
        EXPECT_EQ(ecran.boites().at(0).texte, QStringLiteral("Ce code correspond à une fiche\nVoulez-vous remplacer cette fiche ?"));
    }
    EXPECT_EQ(nom(QStringLiteral("00000001")), QStringLiteral("Leroy et fils"));
    // Still two rows: the accepted answer replaced the first entry and added none.
    EXPECT_EQ(lignes(QStringLiteral("Annuaire")), 2);
}

TEST_F(Annuaire, LePointVirguleEstRefuseDansLeCode)
{
    frmFax& g = gestionnaire();
    frmAnnuaire& a = cree(g);
    // The sheet opens with a proposed code; it is cleared so that the text compared below holds
    // only the typed characters.
    pilote->saisit(a.Saisie(frmAnnuaire::ChampCode), QString());
    pilote->tape(QStringLiteral("AB;C"));
    EXPECT_EQ(a.Saisie(frmAnnuaire::ChampCode).Text(), QStringLiteral("ABC"));
    // One beep for the one semicolon; A, B and C pass silently.
    EXPECT_EQ(ecran.bips(), 1);
}

TEST_F(Annuaire, EnModificationPageSuivanteEnregistreEtMontreLaFicheSuivante)
{
    entree(QStringLiteral("A1"), QStringLiteral("Cabinet Leroy"), QStringLiteral("01"));
    entree(QStringLiteral("B1"), QStringLiteral("Garage Martin"), QStringLiteral("02"));
    frmFax& g = gestionnaire();
    g.Onglet.Tab(frmFax::OngletAnnuaire);
    // Chooses the first row, A1, which the modify button then opens.
    g.ListAnnu.ListIndex(0);
    pilote->clique(g.BtAnnu(1));
    frmAnnuaire& a = forms::Instance<frmAnnuaire>();
    ASSERT_TRUE(a.Loaded());
    EXPECT_EQ(a.Caption(), QStringLiteral("Annnuaire [Modifier]"));
    EXPECT_EQ(a.Saisie(frmAnnuaire::ChampNom).Text(), QStringLiteral("Cabinet Leroy"));
    // A real change, so that Page Down has something to save before it moves from A1 to B1.
    pilote->saisit(a.Saisie(frmAnnuaire::ChampNom), QStringLiteral("Leroy SA"));
    pilote->touche(forms::vbKeyPageDown);
    EXPECT_TRUE(a.Loaded());
    EXPECT_EQ(nom(QStringLiteral("A1")), QStringLiteral("Leroy SA"));
    EXPECT_EQ(a.Saisie(frmAnnuaire::ChampCode).Text(), QStringLiteral("B1"));
    EXPECT_EQ(a.Saisie(frmAnnuaire::ChampNom).Text(), QStringLiteral("Garage Martin"));

    // Shown but not changed: another workstation's change is not written over, and the sheet closes.
    etatFax().BaseFax.Execute(QStringLiteral("Update Annuaire set Nom='Martin et Cie' where Code='B1'"));
    pilote->clique(a.Bouton(1));
    EXPECT_FALSE(a.Loaded());
    EXPECT_EQ(nom(QStringLiteral("B1")), QStringLiteral("Martin et Cie"));
}

TEST_F(Annuaire, LesDemandesDeListeHorsAnnuaireOuSansFicheNeFontRien)
{
    entree(QStringLiteral("A1"), QStringLiteral("Cabinet Leroy"), QStringLiteral("01"));
    frmFax& g = gestionnaire();
    // Fetching the instance does not load the sheet, so the checks on Loaded show the effect of
    // the requests alone.
    frmAnnuaire& a = forms::Instance<frmAnnuaire>();
    a.FromQorListe(&g, QStringLiteral("CLIENTS"), 1);
    EXPECT_FALSE(a.Loaded());
    // With no row chosen, a request on the right list has no entry to work on.
    g.ListAnnu.ListIndex(-1);
    a.FromQorListe(&g, QStringLiteral("ANNUAIRE"), 2);
    EXPECT_FALSE(a.Loaded());
    g.ListAnnu.ListIndex(0);
    // A yes is kept ready, so the row surviving request 3 cannot be put down to a refused
    // confirmation.
    ecran.reponds(QStringLiteral("Oui"));
    a.FromQorListe(&g, QStringLiteral("ANNUAIRE"), 3);
    EXPECT_EQ(lignes(QStringLiteral("Annuaire")), 1);
    EXPECT_FALSE(a.FROMQORIMPR({}, {}));
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("frmAnnuaire"), Qt::CaseInsensitive));
}

TEST_F(Annuaire, EnMailingLaListeMontreLesFaxPrepares)
{
    // Set before PrepareImprimanteFax, after which the sheet is expected to be open already in its
    // list form.
    etatFax().MailingEnCours = true;
    ASSERT_TRUE(PrepareImprimanteFax());
    frmAnnuaire& a = forms::Instance<frmAnnuaire>();
    ASSERT_TRUE(a.Loaded());
    EXPECT_TRUE(a.ListEnvoi.Visible());
    EXPECT_FALSE(a.Saisie(frmAnnuaire::ChampCode).Visible());
    EXPECT_EQ(a.Texte(0).Caption(), QStringLiteral("Liste des fax prêts à l'envoi"));
    // Each call announces the fax now in progress and moves the previous one to the list, so three
    // calls give two rows and leave the third in the caption. Spaces inside the number go, 01 11
    // being listed as 0111, and so do those around a name.
    FixeParamFax(QStringLiteral("01 11"), {}, {}, QStringLiteral("Leroy"), {});
    FixeParamFax(QStringLiteral("0222"), {}, {}, QString(), {});
    FixeParamFax(QStringLiteral("0333"), {}, {}, QStringLiteral(" Martin "), {});
    EXPECT_EQ(a.Caption(), QStringLiteral("Fax en cours : 0333 (Martin) "));
    ASSERT_EQ(a.ListEnvoi.ListCount(), 2);
    EXPECT_EQ(a.ListEnvoi.List(0), QStringLiteral("0111\tLeroy"));
    // A fax without a name keeps its tab, so the columns stay in place.
    EXPECT_EQ(a.ListEnvoi.List(1), QStringLiteral("0222\t"));
    image(a, QStringLiteral("annuaire-mailing.png"));
    // The end of the fax job closes the list without stopping the mailing; the user's closing asks it.
    FinFax();
    EXPECT_FALSE(a.Loaded());
    EXPECT_FALSE(etatFax().InterruptionMailingDemandee);
    // FinFax closed the list, so the job is prepared again to try the user's own way of closing
    // it.
    ASSERT_TRUE(PrepareImprimanteFax());
    frmAnnuaire& b = forms::Instance<frmAnnuaire>();
    ASSERT_TRUE(b.Loaded());
    pilote->clique(b.Bouton(0));
    EXPECT_FALSE(b.Loaded());
    EXPECT_TRUE(etatFax().InterruptionMailingDemandee);
    // The mailing flag is dropped before the job ends, so neither outlives the test.
    etatFax().MailingEnCours = false;
    FinFax();
}

} // namespace
} // namespace fax::test
