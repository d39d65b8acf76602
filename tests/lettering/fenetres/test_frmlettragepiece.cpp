/*
 * Drives the modal window that collects the data of a lettering difference entry, and checks what
 * it proposes, what it refuses and what it hands back. Control runs inside out: a callback is
 * armed on the pilot, Demande shows the window, the callback fills fields and clicks, and Demande
 * returns once the window closes. Bouton(0) gives an empty result and Bouton(1) validates, so a
 * callback has to end with a click that closes the window. Values needed afterwards are copied
 * into locals while the window still exists.
 */
#include "company/preferences.h"
#include "core/etat.h"
#include "lettering/fenetres/frmlettragepiece.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "session/listes.h"
#include "tests/entry/fenetres/societe_fenetres_saisie.h"

namespace {

// The difference entry window over the entry windows' company (its OD journal closed at the end
// of January 2008) with the difference accounts.
class FenetreEcart : public SocieteSaisieFenetres
{
protected:
    void SetUp() override
    {
        // The base set-up runs first: it provides `pilote` and the company that the inserts below
        // write to.
        SocieteSaisieFenetres::SetUp();
        // JournalOD is where the proposed journal comes from: ComptePropose expects 'OD' in the
        // journal field without typing it.
        execute(QStringLiteral("INSERT INTO DefSte (Nom, JournalOD) VALUES ('Société', 'OD')"));
        for (const char* c : { "658000000", "665000000", "765000000" })
            execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('%1', 'Ecart')").arg(QString::fromLatin1(c)));
        company::preferences().reinitialise();
        // With L10 set, the label field shows this text and not the "Ecart de règlement" that
        // demande passes; ComptePropose checks it.
        company::PutPref(QStringLiteral("L10"), QStringLiteral("Ecart de lettrage"));
    }

    // Opens the window of that kind and side; `pendant` drives it while it is shown.
    std::optional<lettering::Ecart> demande(int typeEcart, int typeCompte, const std::function<void(lettering::frmLettragePiece&)>& pendant)
    {
        // Armed before Demande, which does not return while the window is shown. The cast is to a
        // reference, so a form of another class under this name throws std::bad_cast.
        pilote->quandAffichee(QStringLiteral("frmLettragePiece"),
            [&](forms::Form& f) { pendant(dynamic_cast<lettering::frmLettragePiece&>(f)); });
        // The order differs from this helper's own parameters: Demande takes typeCompte before
        // typeEcart. Both are int, so a swap would compile unnoticed.
        return lettering::frmLettragePiece::Demande(nullptr, typeCompte, typeEcart, QStringLiteral("Ecart de règlement"));
    }
};

// One row of the table: a kind and side of difference, and the account the window should propose
// for them.
struct CasDefaut
{
    // Becomes the suffix of the test's name, so googletest wants it unique and made of letters,
    // digits and underscores.
    const char* nom;
    int typeEcart, typeCompte;
    const char* compte;
};

class ComptePropose : public FenetreEcart, public ::testing::WithParamInterface<CasDefaut>
{
};

// The fields are read as proposed, before anything is typed, then the window is left by Bouton(0),
// so the result must be empty although the fields are filled.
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

// For kind 2 the side picks the account: 1 proposes 665000000, -1 proposes 765000000. Kind 1
// proposes 471EURO00, which is not among the accounts SetUp inserts.
INSTANTIATE_TEST_SUITE_P(Genres, ComptePropose,
    ::testing::Values(CasDefaut { "ConversionSansEUROA", 1, 1, "471EURO00" }, CasDefaut { "ChangeCharge", 2, 1, "665000000" },
        CasDefaut { "ChangeProduit", 2, -1, "765000000" }),
    [](const ::testing::TestParamInfo<CasDefaut>& i) { return std::string(i.param.nom); });

TEST_F(FenetreEcart, UnCompteVideEstRefuseEtLaFenetreReste)
{
    bool ouverte = false;
    const auto r = demande(0, 1, [&](lettering::frmLettragePiece& w) {
        w.Saisie(lettering::frmLettragePiece::ChampCompte).Text(QString());
        // The answer is queued before the click, because the box appears and is answered during
        // it.
        pilote->messages().reponds(1);
        pilote->clique(w.Bouton(1));
        // Read between the two clicks: the refusal must leave the window up, and the Bouton(0)
        // that follows is what lets Demande return.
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
    // The journal is not typed: the 'OD' expected in the result is the proposed one, handed back
    // as it stood.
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
    // Compared as dates, so the check does not depend on the form in which the window returns
    // "15/03/08".
    EXPECT_EQ(vb::CDate(r->date), vb::DateSerial(2008, 3, 15));
    EXPECT_TRUE(pilote->messages().boites().isEmpty());
}

// Leaving a field checks it at once: the journal and the account must exist, the date lie in the
// years; the message keeps the focus on the field.
TEST_F(FenetreEcart, ChaqueChampQuitteEstControleEtGardeLeFocus)
{
    using lettering::frmLettragePiece;
    struct Cas
    {
        int champ;
        const char* texte;
        // Only the start of the message: the date's message goes on with the bounds, which vary
        // with the company's years.
        const char* message;
    };
    const Cas cas[] = {
        { frmLettragePiece::ChampJournal, "ZZ", "Le journal 'ZZ' n'existe pas." },
        { frmLettragePiece::ChampCompte, "658999999",
            "Le compte '658999999' n'existe pas vous devez le créer." },
        { frmLettragePiece::ChampDate, "15/03/11", "La date saisie doit être comprise entre le " },
    };
    // A new window is opened for each row, so a refused value left in one field cannot disturb the
    // next case.
    for (const Cas& c : cas) {
        QString message;
        bool garde = false;
        demande(0, 1, [&](frmLettragePiece& w) {
            pilote->focus(w.Saisie(c.champ));
            w.Saisie(c.champ).Text(QString::fromUtf8(c.texte));
            pilote->messages().reponds(1);
            pilote->touche(forms::vbKeyTab);
            forms::DoEvents();
            const auto boites = pilote->messages().boites();
            // The newest box is the one this row raised; boxes of earlier rows may still be in the
            // list.
            message = boites.isEmpty() ? QString() : boites.constLast().texte;
            garde = forms::Screen::ActiveControl() == &w.Saisie(c.champ);
            pilote->clique(w.Bouton(0));
        });
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.message)))
            << c.texte << ": " << message.toStdString();
        EXPECT_TRUE(garde) << c.texte;
    }
}

// F7 opens the record sheet of the account or journal typed, and the list's create icon a new
// one: the code shown there fills the field.
TEST_F(FenetreEcart, LaFicheOuverteParF7OuDepuisLaListeRemplitLeChamp)
{
    using lettering::frmLettragePiece;
    // Stands in for the record cards: it notes "code:value" for each request and answers with a
    // fixed code, 665000000 for LPC and OD2 for anything else.
    struct Fiches : session::ServicesListes
    {
        bool FicheBranchee(const QString&) override { return true; }
        std::optional<QString> AfficheFiche(const QString& code, const QString& valeur, int) override
        {
            demandes << code + u':' + valeur;
            return code == QLatin1String("LPC") ? QStringLiteral("665000000") : QStringLiteral("OD2");
        }
        QStringList demandes;
    } fiches;
    // The service in place is kept and put back after the window closes, since `fiches` dies with
    // this test.
    session::ServicesListes* avant = &session::servicesListes();
    session::installeServicesListes(&fiches);
    QString compte, journal, creeCompte, creeJournal;
    demande(0, 1, [&](frmLettragePiece& w) {
        w.Saisie(frmLettragePiece::ChampCompte).Text(QStringLiteral("658000000"));
        pilote->focus(w.Saisie(frmLettragePiece::ChampCompte));
        pilote->touche(forms::vbKeyF7);
        compte = w.Saisie(frmLettragePiece::ChampCompte).Text();
        pilote->focus(w.Saisie(frmLettragePiece::ChampJournal));
        pilote->touche(forms::vbKeyF7);
        journal = w.Saisie(frmLettragePiece::ChampJournal).Text();
        lists::Liste liste;
        // Set again before the second call, so both start from the create action whatever the
        // first did to the variable.
        int action = session::ActionCreerListe;
        w.Saisie(frmLettragePiece::ChampCompte).Text(QString());
        w.FromQorListe(liste, QStringLiteral("LPC"), action);
        creeCompte = w.Saisie(frmLettragePiece::ChampCompte).Text();
        action = session::ActionCreerListe;
        // The journal field still holds OD2 here, so the fourth request, "LJOURN:" with nothing
        // after the colon, is what shows that creating ignores the field's text.
        w.FromQorListe(liste, QStringLiteral("LJOURN"), action);
        creeJournal = w.Saisie(frmLettragePiece::ChampJournal).Text();
        pilote->clique(w.Bouton(0));
    });
    session::installeServicesListes(avant);
    EXPECT_EQ(compte, QStringLiteral("665000000"));
    EXPECT_EQ(journal, QStringLiteral("OD2"));
    EXPECT_EQ(creeCompte, QStringLiteral("665000000"));
    EXPECT_EQ(creeJournal, QStringLiteral("OD2"));
    EXPECT_EQ(fiches.demandes,
        (QStringList { QStringLiteral("LPC:658000000"), QStringLiteral("LJOURN:OD"), QStringLiteral("LPC:"),
            QStringLiteral("LJOURN:") }));
}

} // namespace
