// The EDIFICAS export window driven as a user would: the message choice, the checks of the name,
// the folder created on request, the overwrite question, the entries and the balance written.

#include "core/etat.h"
#include "exports/fenetres/enregistrement.h"
#include "exports/fenetres/frmedi.h"
#include "platform/codepage/codepage.h"
#include "platform/forms/execution.h"
#include "session/commandes.h"
#include "tests/accounts/fenetres/societe_fenetres.h"
#include "tests/dialogs/fenetres/choix_periode.h"

#include <QDir>
#include <QFile>

namespace {

using exports::FrmEdi;

// Shared ground for the EDIFICAS tests: a company with two financial years, one piece of two
// entries and two accounts with their balances. In the steps given to `ouvre`, Bouton(1) runs the
// export and Bouton(0) closes the window. The boxes and the file written are mostly checked once
// it has closed.
class FenetreEdi : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        core::DossierOuvert& d = core::dossier();
        // The two years, 2007 and 2008, are set before the window is opened, since its period
        // starts from them: the first date shown is 01/01/07.
        d.DateDebutExercices = vb::Variant(vb::DateSerial(2007, 1, 1));
        d.DateFinExercices = vb::Variant(vb::DateSerial(2008, 12, 31));
        exports::enregistreFenetres();
        // The accents and small letters matter: the file is expected to begin with this name
        // written SOCIETE TEST.
        execute(QStringLiteral("INSERT INTO DefSte (Nom, Adresse, Siret) VALUES ('Société Test', '1 rue Haute', '123')"));
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type) VALUES ('VE', 'Ventes', 'V')"));
        execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Etat) VALUES (1, 'VE', #01/03/2008#, 2)"));
        int n = 0;
        // One pass per entry, with ++n giving the numbers 1 and 2. The two amounts of 120 have
        // opposite Sens, so the piece balances.
        for (const auto& [compte, sens] : { std::pair { "411000", 1 }, std::pair { "706000", -1 } })
            execute(QStringLiteral("INSERT INTO Ecritures (Numero, Piece, Journal, Compte, [Date], Montant, Sens, LibManu) "
                                   "VALUES (%1, 1, 'VE', '%2', #01/03/2008#, 120, %3, 'Facture')")
                        .arg(++n)
                        .arg(QString::fromLatin1(compte))
                        .arg(sens));
        // The balances are written by hand and agree with the entries above: 120 in debit for
        // 411000, 120 in credit for 706000. A change to one set has to be carried over to the
        // other.
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, DebitN, CreditN) VALUES ('411000', 'Clients', 120, 0)"));
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, DebitN, CreditN) VALUES ('706000', 'Ventes', 0, 120)"));
    }
    // The Windows form is what the window is given and `fichier` the Linux form the test reads.
    // Both must lead to the same file.
    QString fichierWin(const QString& nom) const { return donneesWin() + nom; }
    QString fichier(const QString& nom) const { return donnees() + u'/' + nom; }
    // A file that cannot be opened gives an empty content, the same as an empty file, so the
    // checks look for bytes that must be there.
    static QByteArray contenu(const QString& chemin)
    {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The texts of the boxes in the order they were shown, so that comparing the whole list also
    // proves that no other box came up.
    QStringList textes() const
    {
        QStringList t;
        for (const auto& b : pilote->messages().boites())
            t << b.texte;
        return t;
    }
    // Opens the window from the menu's name and runs `action` on it once it shows.
    void ouvre(const std::function<void(FrmEdi&)>& action)
    {
        // Registered before the opening below, so that the display finds the steps ready.
        pilote->quandAffichee(QStringLiteral("FrmEdi"), [&](forms::Form& f) { action(dynamic_cast<FrmEdi&>(f)); });
        ASSERT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmEdi")));
        forms::DoEvents();
    }
};

TEST_F(FenetreEdi, LesEcrituresSontEcritesEtLaFenetreResteOuverte)
{
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("FrmEdi")));
    bool ouverte = false;
    ouvre([&](FrmEdi& w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Export EDIFICAS"));
        EXPECT_EQ(w.Coche(FrmEdi::CocheEcritures).Value(), 1);
        EXPECT_FALSE(w.Coche(FrmEdi::CocheSimulation).Visible());
        EXPECT_EQ(w.Saisie(FrmEdi::ChampDu).Text(), QStringLiteral("01/01/07"));
        EXPECT_EQ(w.Saisie(FrmEdi::ChampComptes).Text(), QStringLiteral("Tout"));
        w.Saisie(FrmEdi::ChampFichier).Text(fichierWin(QStringLiteral("ENVOI.ECR")));
        image(w, QStringLiteral("frmedi-ecritures.png"));
        pilote->clique(w.Bouton(1));
        // Noted between the export and the closing click, as after that click the window is closed
        // in any case.
        ouverte = w.Loaded();
        pilote->clique(w.Bouton(0));
    });
    EXPECT_TRUE(ouverte);
    // One record for each of the two entries of the fixture, and no other box.
    EXPECT_EQ(textes(), QStringList { QStringLiteral(" 2 enregistrements générés.") });
    const QByteArray b = contenu(fichier(QStringLiteral("ENVOI.ECR")));
    EXPECT_TRUE(b.startsWith("00010UNOC1SOCIETE TEST")) << b.left(40).toStdString();
    EXPECT_TRUE(b.endsWith("\r\n"));
}

// The period-code box follows the pair: the name of a period chosen in the pop-up, emptied by a
// date typed.
TEST_F(FenetreEdi, LaPeriodeChoisieSAfficheEtUneDateTapeeLEfface)
{
    ouvre([&](FrmEdi& w) {
        // The window opens on both years, so the box already names a period before anything is
        // chosen.
        EXPECT_EQ(w.Saisie(FrmEdi::ChampPeriode).Text().trimmed(), QStringLiteral("Exercices N et N+1"));
        // The helper has ASSERTs of its own, which would leave the helper alone; this wrapper also
        // stops the steps here when one of them fails.
        ASSERT_NO_FATAL_FAILURE(choisitMoisEnCours(w.Saisie(FrmEdi::ChampDu)));
        EXPECT_EQ(w.Saisie(FrmEdi::ChampDu).Text(), QStringLiteral("01/03/08"));
        EXPECT_EQ(w.Saisie(FrmEdi::ChampPeriode).Text(), MoisEnCours);
        // With 01/03/08 to 15/03/08 the pair is no longer the whole month, so the name of the
        // month must go.
        pilote->saisit(w.Saisie(FrmEdi::ChampAu), QStringLiteral("15/03/08"));
        EXPECT_EQ(w.Saisie(FrmEdi::ChampPeriode).Text(), QString());
        pilote->clique(w.Bouton(0));
    });
}

TEST_F(FenetreEdi, LaBalanceEtLesEcrituresSExcluent)
{
    ouvre([&](FrmEdi& w) {
        // Ticking one message unticks the other and changes the fields in use: dates and validated
        // entries for the entries, accounts and `CocheSoldes` for the balance. The second click
        // checks the way back.
        pilote->clique(w.Coche(FrmEdi::CocheBalance));
        EXPECT_EQ(w.Coche(FrmEdi::CocheEcritures).Value(), 0);
        EXPECT_FALSE(w.Saisie(FrmEdi::ChampDu).Enabled());
        EXPECT_FALSE(w.Coche(FrmEdi::CocheValidees).Enabled());
        EXPECT_TRUE(w.Saisie(FrmEdi::ChampComptes).Enabled());
        EXPECT_TRUE(w.Coche(FrmEdi::CocheSoldes).Enabled());
        image(w, QStringLiteral("frmedi-balance.png"));
        pilote->clique(w.Coche(FrmEdi::CocheEcritures));
        EXPECT_EQ(w.Coche(FrmEdi::CocheBalance).Value(), 0);
        EXPECT_TRUE(w.Saisie(FrmEdi::ChampDu).Enabled());
        EXPECT_FALSE(w.Saisie(FrmEdi::ChampComptes).Enabled());
        pilote->clique(w.Bouton(0));
    });
}

TEST_F(FenetreEdi, LesVerificationsDuNomEtDeLaSelection)
{
    // One refused export: the file's name, whether both states of entries are unticked, and the
    // box expected.
    struct Cas
    {
        QString fichier;
        bool sansEtat;
        QString message;
    };
    // Each case is meant to break one rule. ABCDEFGHI.ECR has 12 characters even without its dot,
    // above the 11 allowed; DATA.V1.ECR has 11 with both dots, so the dots are what is refused.
    // JOURNAL1.ECR shows that the reserved word is looked for inside the name. A.ECR is a valid
    // name, which leaves the states as the fault.
    const QList<Cas> cas {
        { QString(), false, QStringLiteral("Vous devez renseigner le nom du fichier.") },
        { fichierWin(QStringLiteral("ABCDEFGHI.ECR")), false, QStringLiteral("Le Fichier ne peut pas contenir plus de 11 caractères.") },
        { fichierWin(QStringLiteral("DATA.V1.ECR")), false, QStringLiteral("Un nom de fichier ne peut pas contenir plusieurs points .") },
        { fichierWin(QStringLiteral("JOURNAL1.ECR")), false, QStringLiteral("Le terme JOURNAL est un mot réservé. Veuillez en choisir un autre ") },
        { fichierWin(QStringLiteral("A.ECR")), true, QStringLiteral("Sélectionnez au moins un état d'écriture comptable \nValidée et/ou brouillard.") },
    };
    ouvre([&](FrmEdi& w) {
        for (const Cas& c : cas) {
            // The boxes add up from one case to the next in the same window. The count taken
            // before the click is thus also the index of the new box, and `avant + 1` proves that
            // exactly one came up.
            const qsizetype avant = pilote->messages().boites().size();
            w.Saisie(FrmEdi::ChampFichier).Text(c.fichier);
            // Set again for each case, so that no case inherits the states of the one before.
            w.Coche(FrmEdi::CocheValidees).Value(c.sansEtat ? 0 : 1);
            w.Coche(FrmEdi::CocheBrouillard).Value(c.sansEtat ? 0 : 1);
            pilote->clique(w.Bouton(1));
            ASSERT_EQ(pilote->messages().boites().size(), avant + 1) << c.fichier.toStdString();
            EXPECT_EQ(pilote->messages().boites().at(avant).texte, c.message) << c.fichier.toStdString();
            EXPECT_EQ(pilote->messages().boites().at(avant).titre, QStringLiteral("Export EDIFICAS"));
        }
        pilote->clique(w.Bouton(0));
    });
    EXPECT_FALSE(QFile::exists(fichier(QStringLiteral("A.ECR"))));
}

TEST_F(FenetreEdi, LeDossierManquantEstCreeSurOui)
{
    ouvre([&](FrmEdi& w) {
        // Two levels are missing, NOUVEAU and SOUS, and a single "Oui" has to create both.
        w.Saisie(FrmEdi::ChampFichier).Text(fichierWin(QStringLiteral("NOUVEAU\\SOUS\\ENTRE.ECR")));
        pilote->messages().reponds(QStringLiteral("Non"));
        pilote->clique(w.Bouton(1));
        EXPECT_FALSE(QDir(fichier(QStringLiteral("NOUVEAU"))).exists());
        pilote->messages().reponds(QStringLiteral("Oui"));
        pilote->clique(w.Bouton(1));
        pilote->clique(w.Bouton(0));
    });
    EXPECT_TRUE(QDir(fichier(QStringLiteral("NOUVEAU/SOUS"))).exists());
    EXPECT_TRUE(QFile::exists(fichier(QStringLiteral("NOUVEAU/SOUS/ENTRE.ECR"))));
    // Three boxes: the question answered "Non", the same question answered "Oui", then the one
    // that ends the export.
    ASSERT_EQ(pilote->messages().boites().size(), 3);
    EXPECT_EQ(pilote->messages().boites().at(0).texte, QStringLiteral("Le repertoire saisi n'existe pas.\nVoulez-vous le créer ?"));
}

// The folder is asked for before the name is judged, and an empty table before its reserved words.
TEST_F(FenetreEdi, LeDossierPuisLeNomPuisLaTablePuisLesMotsReserves)
{
    ouvre([&](FrmEdi& w) {
        // This name breaks two things at once, a missing folder and a reserved word, to show which
        // is dealt with first.
        w.Saisie(FrmEdi::ChampFichier).Text(fichierWin(QStringLiteral("NOUVEAU\\JOURNAL1.ECR")));
        pilote->messages().reponds(QStringLiteral("Oui"));
        pilote->clique(w.Bouton(1));
        // The entries are removed between the two clicks. On the second the folder exists, so no
        // question is asked, and the empty table is reported although the name is still a reserved
        // one.
        execute(QStringLiteral("DELETE FROM Ecritures"));
        pilote->clique(w.Bouton(1));
        pilote->clique(w.Bouton(0));
    });
    // The folder stays created even though the export was then refused for its name.
    EXPECT_TRUE(QDir(fichier(QStringLiteral("NOUVEAU"))).exists());
    EXPECT_EQ(textes(),
        (QStringList { QStringLiteral("Le repertoire saisi n'existe pas.\nVoulez-vous le créer ?"),
            QStringLiteral("Le terme JOURNAL est un mot réservé. Veuillez en choisir un autre "),
            QStringLiteral("Aucune écriture n'a été trouvée . L'export est annulé.") }));
}

TEST_F(FenetreEdi, NonALEcrasementNEcritRien)
{
    {
        // The inner block closes the file, and so writes it out, before the window looks for it.
        QFile f(fichier(QStringLiteral("ENVOI.ECR")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ancien");
    }
    bool ouverte = false;
    ouvre([&](FrmEdi& w) {
        w.Saisie(FrmEdi::ChampFichier).Text(fichierWin(QStringLiteral("ENVOI.ECR")));
        pilote->messages().reponds(QStringLiteral("Non"));
        pilote->clique(w.Bouton(1));
        ouverte = w.Loaded();
        pilote->clique(w.Bouton(0));
    });
    EXPECT_TRUE(ouverte);
    EXPECT_EQ(textes(), QStringList { QStringLiteral("Le fichier existe déjà . Voulez-vous l'écraser ?") });
    EXPECT_EQ(contenu(fichier(QStringLiteral("ENVOI.ECR"))), QByteArray("ancien"));
}

TEST_F(FenetreEdi, LaBalanceEstEcriteEtLaFenetreSeFerme)
{
    // Starts at true so that the test fails if the steps do not run. There is no closing click
    // here: unlike the entries, the balance closes the window by itself.
    bool ouverte = true;
    ouvre([&](FrmEdi& w) {
        pilote->clique(w.Coche(FrmEdi::CocheBalance));
        w.Saisie(FrmEdi::ChampFichier).Text(fichierWin(QStringLiteral("COMPTES.BAL")));
        pilote->clique(w.Bouton(1));
        ouverte = w.Loaded();
    });
    EXPECT_FALSE(ouverte);
    EXPECT_EQ(textes(), QStringList { QStringLiteral(" 2 enregistrements générés.") });
    const QByteArray b = contenu(fichier(QStringLiteral("COMPTES.BAL")));
    // The CR LF in front ties the search to the start of a line, so the code is not counted
    // elsewhere. Two lines are expected, one per account.
    EXPECT_EQ(b.count("\r\n01200"), 2);
    EXPECT_TRUE(b.contains("\r\n01480"));
}

} // namespace

namespace {

// Nothing to count: the bar stays empty and the window open until the end.
TEST_F(FenetreEdi, UnTotalNulLaisseLaJaugeVideEtLaFenetreOuverte)
{
    bool ouverte = false;
    // Starts at a value other than the 0 expected, so that 0 has to come from the bar itself.
    double valeur = -1;
    ouvre([&](FrmEdi& w) {
        // With a total of 0 there is no share to work out for the 3 steps that follow, and the bar
        // must stay at 0.
        w.SetProgress(0, 0);
        w.DoProgress(3);
        ouverte = w.Loaded();
        valeur = w.Progress.Value();
        EXPECT_TRUE(w.Progress.Visible());
        // The same window then takes a real total: 1 step out of 4 gives 25, so the zero total has
        // left nothing behind.
        w.SetProgress(4, 0);
        w.DoProgress(1);
        EXPECT_EQ(w.Progress.Value(), 25);
        w.FinProgress();
        EXPECT_FALSE(w.Progress.Visible());
        pilote->clique(w.Bouton(0));
    });
    EXPECT_TRUE(ouverte);
    EXPECT_EQ(valeur, 0);
}

} // namespace
