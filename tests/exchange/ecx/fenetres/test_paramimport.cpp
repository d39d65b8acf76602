// The import parameter sets window on a company: the comment column added once, a set typed and
// saved, the positions by their place in the table, the amount layouts moving the credit line,
// the refused sets and file names with their messages, and "&Quitter" clearing then closing.
// Pictures when VZ_IMAGES names a folder.

#include "core/modbase.h"
#include "exchange/fenetres/enregistrement.h"
#include "exchange/fenetres/frmparamimport.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "session/commandes.h"
#include "session/societe.h"
#include "tests/entry/societe_ecritures.h"

#include <QDir>

namespace {

using exchange::FrmParamImport;

// Drives the window through a scripted forms::Pilote, which types, presses keys, clicks and
// records the message boxes, then compares what the form shows with what the SysImport table
// holds. SetUp opens the company before the windows' script is created, and TearDown undoes this
// in reverse. Tests usually go through ouvre(), then choisit() or remplit(), and read the results
// with boites() and ligne(). Since ligne() queries the table directly, a value shown on screen but
// not saved is noticed.
class FenetreParametrageImport : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        ecran.reset(); // the boxes go to the windows' script
        pilote = std::make_unique<forms::Pilote>();
        session::session().UtilisateurCourant = QStringLiteral("JEAN");
        // ouvre() asks for the window by its name, so the exchange windows have to be registered
        // before a test body runs.
        exchange::enregistreFenetres();
    }
    void TearDown() override
    {
        // A test may end with its window open. It is unloaded while the pilote still exists, so
        // errors raised on closing are part of the check that follows.
        if (auto* f = forms::Pilote::fenetre(QStringLiteral("FrmParamImport"))) forms::Unload(*f);
        EXPECT_TRUE(pilote->erreurs().isEmpty())
            << pilote->descriptionsErreurs().join(QLatin1Char('\n')).toStdString();
        pilote.reset();
        SocieteEcritures::TearDown();
    }
    FrmParamImport& ouvre()
    {
        EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmParamImport")));
        auto* f = dynamic_cast<FrmParamImport*>(forms::Pilote::fenetre(QStringLiteral("FrmParamImport")));
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // Types a name in the name field and leaves it: the set is loaded (created when new).
    void choisit(FrmParamImport& f, const QString& nom)
    {
        pilote->saisit(f.Saisie(FrmParamImport::ChampNom), nom);
        // Leaving the name field is what makes the window act on the name, so Return is part of
        // the helper and callers can check the table or the screen at once.
        pilote->touche(forms::vbKeyReturn);
    }
    void image(forms::Form& f, const QString& nom)
    {
        const QByteArray dossier = qgetenv("VZ_IMAGES");
        // Without the variable no picture is taken, and the tests run the same.
        if (dossier.isEmpty()) return;
        const QString d = QString::fromLocal8Bit(dossier) + QStringLiteral("/echange");
        QDir().mkpath(d);
        EXPECT_TRUE(pilote->capture(f, QDir(d).filePath(nom)));
    }
    // Gives each box as "title|text" in the order shown. Boxes pile up during a test, so a test
    // that loops calls messages().vide() before each round.
    QStringList boites() const
    {
        QStringList t;
        for (const auto& b : pilote->messages().boites())
            t << b.titre + u'|' + b.texte;
        return t;
    }
    // Joins the asked columns of one set with "|", a null column giving an empty piece. A set just
    // created gives "ESSAI|" for "Nom, FicEcr". A missing row gives an empty string, and so does a
    // single null column, so a test that must prove the row is absent asks for Nom.
    QString ligne(const QString& nom, const QString& colonnes)
    {
        // The column list goes into the query as written, which is why callers bracket names such
        // as [Plan Compte] or [Date].
        dao::Recordset rs = db().OpenRecordset(
            QStringLiteral("SELECT ") + colonnes + QStringLiteral(" FROM SysImport WHERE Nom = '") + nom + u'\'');
        QStringList v;
        if (!rs.Eof())
            for (int i = 0; i < rs.fields().Count(); ++i)
                v << (rs(i).Value().isNull() ? QString() : vb::CStr(rs(i).Value()));
        rs.Close();
        return v.join(u'|');
    }
    // A set "ESSAI" with its entries file and the four positions every entries set needs.
    void remplit(FrmParamImport& f)
    {
        choisit(f, QStringLiteral("ESSAI"));
        f.Saisie(FrmParamImport::ChampSeparateur).Text(QStringLiteral(";"));
        f.Saisie(FrmParamImport::ChampFicEcr).Text(QStringLiteral("ECR.TXT"));
        // Line i takes position i, from Pièce at 1 to Crédit at 7. Journal therefore holds 4, the
        // value later tests look for in the saved row.
        for (int i = 1; i <= 7; ++i)
            f.DonnePosition(FrmParamImport::GrilleEcriture, i, i);
    }

    std::unique_ptr<forms::Pilote> pilote;
};

TEST_F(FenetreParametrageImport, LaColonneCommentaireEstAjouteeUneFois)
{
    // The table definition is read again at each call, so a column added by opening the window is
    // counted.
    const auto colonnes = [this] { return db().tableDefs()(QStringLiteral("SysImport")).fields().Count(); };
    const int avant = colonnes();
    ASSERT_EQ(avant, 31);
    // Opening alone adds the column, with no set chosen and nothing saved, so the window is
    // unloaded at once.
    forms::Unload(ouvre());
    EXPECT_EQ(colonnes(), 32);
    // Fields are numbered from 0: with 31 columns before, index 31 is the added one.
    EXPECT_EQ(db().tableDefs()(QStringLiteral("SysImport")).fields()(31).Name(), QStringLiteral("Comment"));
    // The second opening meets a table that already has the column and must leave it at 32.
    forms::Unload(ouvre());
    EXPECT_EQ(colonnes(), 32);
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("FrmParamImport")));
}

TEST_F(FenetreParametrageImport, UnNomNouveauCreeSaLigneEtValiderEnregistreLeJeu)
{
    FrmParamImport& f = ouvre();
    EXPECT_EQ(f.Caption(), QStringLiteral("Paramétrage Import de brouillard"));
    choisit(f, QStringLiteral("essai"));
    // The row exists as soon as the name field is left, before anything is saved. The name typed
    // in small letters is stored in capitals, and FicEcr is still empty.
    EXPECT_EQ(ligne(QStringLiteral("ESSAI"), QStringLiteral("Nom, FicEcr")), QStringLiteral("ESSAI|"));
    EXPECT_EQ(f.Libelles(FrmParamImport::GrilleEcriture),
        QStringList({ "Pièce", "Compte", "Date", "Journal", "Libellé", "Débit", "Crédit", "Monnaie", "Monnaie valeur",
            "Quantité", "Unité", "Commentaire" }));
    EXPECT_EQ(f.Libelles(FrmParamImport::GrillePlan).size(), 13);
    f.Saisie(FrmParamImport::ChampSeparateur).Text(QStringLiteral(";"));
    // The screen value and the stored one differ here: "0" is saved as "10" and comes back as "0"
    // when the set is loaded.
    f.Saisie(FrmParamImport::ChampFormatDate).Text(QStringLiteral("0"));
    f.Saisie(FrmParamImport::ChampMontant).Text(QStringLiteral("3"));
    f.Saisie(FrmParamImport::ChampSens).Text(QStringLiteral("C"));
    f.Saisie(FrmParamImport::ChampFicEcr).Text(QStringLiteral("ECR.TXT"));
    f.Saisie(FrmParamImport::ChampFicPlan).Text(QStringLiteral("PLAN.TXT"));
    EXPECT_EQ(f.Libelles(FrmParamImport::GrilleEcriture).mid(5, 2), QStringList({ "Montant", "Sens" }));
    for (int i = 1; i <= 7; ++i)
        f.DonnePosition(FrmParamImport::GrilleEcriture, i, i);
    f.DonnePosition(FrmParamImport::GrilleEcriture, 12, 9);
    f.DonnePosition(FrmParamImport::GrillePlan, 1, 1);
    f.DonnePosition(FrmParamImport::GrillePlan, 2, 2);
    f.DonnePosition(FrmParamImport::GrillePlan, 13, 5);
    EXPECT_TRUE(f.Modifie());
    image(f, QStringLiteral("parametrage-import.png"));
    pilote->clique(f.Bouton(1));
    EXPECT_TRUE(boites().isEmpty()) << boites().join(u'\n').toStdString();
    EXPECT_EQ(ligne(QStringLiteral("ESSAI"),
                  QStringLiteral("Piece, Compte, [Date], Journal, LibManu, Debit, Credit, Devise, Comment, "
                                 "[Plan Compte], [Plan Nom], [Plan Pays], Separateur, FormatDate, Montant, "
                                 "FicEcr, FicPlan")),
        QStringLiteral("1|2|3|4|5|6|7|0|9|1|2|5|;|10|3;C|ECR.TXT|PLAN.TXT"));
    // Saved and cleared; the set comes back whole.
    EXPECT_TRUE(f.Saisie(FrmParamImport::ChampNom).Text().isEmpty());
    // Clearing the fields after the save must not count as a change.
    EXPECT_FALSE(f.Modifie());
    choisit(f, QStringLiteral("ESSAI"));
    EXPECT_EQ(f.Saisie(FrmParamImport::ChampFormatDate).Text(), QStringLiteral("0"));
    EXPECT_EQ(f.Saisie(FrmParamImport::ChampSens).Text(), QStringLiteral("C"));
    EXPECT_TRUE(f.Saisie(FrmParamImport::ChampSens).Enabled());
    // Positions() lists the lines from index 0 and gives 0 for a line without a position, so
    // Commentaire is the twelfth value.
    EXPECT_EQ(f.Positions(FrmParamImport::GrilleEcriture),
        QList<int>({ 1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 9 }));
}

TEST_F(FenetreParametrageImport, LeTypeMontantDeuxRetireLaLigneCreditEtGardeLeCommentaire)
{
    FrmParamImport& f = ouvre();
    remplit(f);
    f.DonnePosition(FrmParamImport::GrilleEcriture, 10, 10); // Qte
    f.DonnePosition(FrmParamImport::GrilleEcriture, 12, 8); // Commentaire
    f.Saisie(FrmParamImport::ChampMontant).Text(QStringLiteral("2"));
    EXPECT_TRUE(f.CreditAbsent());
    const QStringList libelles = f.Libelles(FrmParamImport::GrilleEcriture);
    ASSERT_EQ(libelles.size(), 11);
    EXPECT_EQ(libelles.at(5), QStringLiteral("Montant Signé"));
    EXPECT_EQ(libelles.at(6), QStringLiteral("Monnaie"));
    EXPECT_EQ(f.Positions(FrmParamImport::GrilleEcriture), QList<int>({ 1, 2, 3, 4, 5, 6, 0, 0, 10, 0, 8 }));
    // Back to layout 1: the credit line again at line 7, empty.
    f.Saisie(FrmParamImport::ChampMontant).Text(QStringLiteral("1"));
    EXPECT_EQ(f.Libelles(FrmParamImport::GrilleEcriture).at(6), QStringLiteral("Crédit"));
    // The old credit position 7 is not remembered: the line returns with 0 and the ones below move
    // back down.
    EXPECT_EQ(f.Positions(FrmParamImport::GrilleEcriture), QList<int>({ 1, 2, 3, 4, 5, 6, 0, 0, 0, 10, 0, 8 }));
    f.Saisie(FrmParamImport::ChampMontant).Text(QStringLiteral("2"));
    pilote->clique(f.Bouton(1));
    // Comment receives 8 although its line is now the eleventh, so saving has to allow for the
    // missing credit line. Credit itself is written as 0.
    EXPECT_EQ(ligne(QStringLiteral("ESSAI"), QStringLiteral("Debit, Credit, Qte, Comment, Montant")),
        QStringLiteral("6|0|10|8|2"));
    choisit(f, QStringLiteral("ESSAI"));
    // Loading a type 2 set gives the label without its accent, whereas typing the type gives
    // "Montant Signé".
    EXPECT_EQ(f.Libelles(FrmParamImport::GrilleEcriture).at(5), QStringLiteral("Montant Signe"));
    EXPECT_EQ(f.Positions(FrmParamImport::GrilleEcriture).last(), 8);
}

TEST_F(FenetreParametrageImport, UnJeuIncompletEstRefuseAvecSonMessage)
{
    // One way of spoiling a set that remplit() has made complete, with the single box expected
    // when it is saved.
    struct Cas
    {
        const char* nom;
        std::function<void(FrmParamImport&)> prepare;
        const char* titre;
        const char* message; // as shown, without its kind
    };
    // A plan file name is asked for only once a plan line has a position: remplit() gives neither,
    // and such a set is saved in other tests. In the last case both the separator and the sign are
    // missing, yet the only box shown is the one about the sign.
    const Cas cas[] = {
        { "journal sans position", [](FrmParamImport& f) { f.DonnePosition(FrmParamImport::GrilleEcriture, 4, 0); },
            "Position obligatoire", "La position du Journal est obligatoire." },
        { "fichier plan absent", [](FrmParamImport& f) { f.DonnePosition(FrmParamImport::GrillePlan, 1, 1); },
            "Erreur de saisie", "Le nom du fichier Plan est obligatoire." },
        { "séparateur et sens absents",
            [](FrmParamImport& f) {
                f.Saisie(FrmParamImport::ChampSeparateur).Text(QString());
                f.Saisie(FrmParamImport::ChampMontant).Text(QStringLiteral("3"));
            },
            "Importation", "Vous devez renseigner le sens." },
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        FrmParamImport& f = ouvre();
        remplit(f);
        c.prepare(f);
        pilote->messages().vide();
        pilote->clique(f.Bouton(1));
        // Comparing the whole list also proves that the checks stop at the first refusal instead
        // of showing several boxes.
        EXPECT_EQ(boites(), QStringList { QString::fromUtf8(c.titre) + u'|' + QString::fromUtf8(c.message) });
        // Nothing written, the set still on screen.
        EXPECT_EQ(ligne(QStringLiteral("ESSAI"), QStringLiteral("FicEcr")), QString());
        EXPECT_EQ(f.Saisie(FrmParamImport::ChampNom).Text(), QStringLiteral("ESSAI"));
        // The name typed by remplit() has already created a row. It is deleted once the window is
        // closed, so the next case starts with a new set again.
        forms::Unload(f);
        execute(QStringLiteral("DELETE FROM SysImport"));
    }
}

TEST_F(FenetreParametrageImport, UnNomDeFichierInvalideEstRefuseEtLAncienRevient)
{
    FrmParamImport& f = ouvre();
    choisit(f, QStringLiteral("ESSAI"));
    qorctl::StdSais& fichier = f.Saisie(FrmParamImport::ChampFicEcr);
    // Three refused forms: the extension OLD, an extension of two characters, and a name without a
    // dot.
    for (const char* nom : { "ECR.OLD", "ECR.TX", "ECRTXT" }) {
        SCOPED_TRACE(nom);
        pilote->messages().vide();
        pilote->saisit(fichier, QString::fromLatin1(nom));
        pilote->touche(forms::vbKeyTab);
        ASSERT_EQ(pilote->messages().boites().size(), 1);
        EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Nom de fichier invalide"));
        EXPECT_TRUE(pilote->messages().boites().at(0).texte.startsWith(
            QStringLiteral("Le nom du fichier n'est pas valide.")));
        // The set is new, so the former value that comes back is an empty name.
        EXPECT_TRUE(fichier.Text().isEmpty());
    }
    pilote->messages().vide();
    // An extension with digits is accepted as long as it has three characters.
    pilote->saisit(fichier, QStringLiteral("QORECR.T01"));
    pilote->touche(forms::vbKeyTab);
    EXPECT_TRUE(boites().isEmpty());
    EXPECT_EQ(fichier.Text(), QStringLiteral("QORECR.T01"));
    EXPECT_TRUE(f.Saisie1.Enabled());
}

TEST_F(FenetreParametrageImport, QuitterVideLaFenetrePuisLaFerme)
{
    FrmParamImport& f = ouvre();
    remplit(f);
    // Unsaved changes: the question, "Oui" saves them.
    pilote->messages().reponds(QStringLiteral("&Oui"));
    // With a modified set, the first click saves and clears but leaves the window open.
    pilote->clique(f.Bouton(0));
    EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Modification Paramétrage"));
    EXPECT_EQ(ligne(QStringLiteral("ESSAI"), QStringLiteral("Journal, FicEcr")), QStringLiteral("4|ECR.TXT"));
    EXPECT_TRUE(f.Saisie(FrmParamImport::ChampNom).Text().isEmpty());
    choisit(f, QStringLiteral("ESSAI"));
    // The set just loaded is unmodified, so this click only clears it.
    pilote->clique(f.Bouton(0));
    EXPECT_TRUE(f.Saisie(FrmParamImport::ChampNom).Text().isEmpty());
    EXPECT_TRUE(forms::Pilote::fenetre(QStringLiteral("FrmParamImport")));
    // With no set on screen, the same button closes the window.
    pilote->clique(f.Bouton(0));
    EXPECT_FALSE(forms::Pilote::fenetre(QStringLiteral("FrmParamImport")));
}

TEST_F(FenetreParametrageImport, UnAutreNomEnregistreDAbordLeJeuModifieSousSonNom)
{
    FrmParamImport& f = ouvre();
    remplit(f);
    // The new name is typed over a modified set. ESSAI must be written from the screen before
    // AUTRE replaces it there, otherwise its positions would be lost.
    choisit(f, QStringLiteral("AUTRE"));
    EXPECT_TRUE(boites().isEmpty()) << boites().join(u'\n').toStdString();
    EXPECT_EQ(ligne(QStringLiteral("ESSAI"), QStringLiteral("Journal, Separateur, FicEcr")), QStringLiteral("4|;|ECR.TXT"));
    EXPECT_EQ(ligne(QStringLiteral("AUTRE"), QStringLiteral("Nom, Journal")), QStringLiteral("AUTRE|"));
    EXPECT_EQ(f.Saisie(FrmParamImport::ChampNom).Text(), QStringLiteral("AUTRE"));
    // The parentheses build a list of twelve zeros; braces would build a list of the two values 12
    // and 0.
    EXPECT_EQ(f.Positions(FrmParamImport::GrilleEcriture), QList<int>(12, 0));
    EXPECT_FALSE(f.Modifie());

    // A set its checks refuse stays on screen under its name.
    f.DonnePosition(FrmParamImport::GrilleEcriture, 1, 3);
    f.Saisie(FrmParamImport::ChampFicEcr).Text(QStringLiteral("A.TXT"));
    choisit(f, QStringLiteral("TROISIEME"));
    EXPECT_EQ(boites().value(0), QStringLiteral("Position obligatoire|La position du Compte est obligatoire."));
    EXPECT_EQ(f.Saisie(FrmParamImport::ChampNom).Text(), QStringLiteral("AUTRE"));
    EXPECT_EQ(f.Positions(FrmParamImport::GrilleEcriture).at(0), 3);
    // The refused save comes before the new set is created, so TROISIEME leaves no row.
    EXPECT_EQ(ligne(QStringLiteral("TROISIEME"), QStringLiteral("Nom")), QString());
}

TEST_F(FenetreParametrageImport, ImporterEnregistreLeJeuEtPasseSonNomALImport)
{
    QVariantList recus;
    // This opener takes the place of the import window and only notes the arguments it is given,
    // so no import runs.
    session::EnregistreOuvreur(QStringLiteral("FrmRecupAut"), [&](const QVariantList& a) { recus = a; });
    FrmParamImport& f = ouvre();
    remplit(f);
    pilote->clique(f.Bouton(3));
    // The opener refers to the local list recus, so it is removed before the test ends.
    session::RetireOuvreur(QStringLiteral("FrmRecupAut"));
    EXPECT_EQ(recus, QVariantList { QStringLiteral("ESSAI") });
    EXPECT_EQ(ligne(QStringLiteral("ESSAI"), QStringLiteral("Journal, FicEcr")), QStringLiteral("4|ECR.TXT"));
    // The window keeps the set it hands on.
    EXPECT_EQ(f.Saisie(FrmParamImport::ChampFicEcr).Text(), QStringLiteral("ECR.TXT"));
    EXPECT_EQ(f.Positions(FrmParamImport::GrilleEcriture).at(3), 4);
    EXPECT_FALSE(f.Modifie());
}

TEST_F(FenetreParametrageImport, SupprimerEffaceLeJeuApresConfirmation)
{
    FrmParamImport& f = ouvre();
    remplit(f);
    // The set is saved, then loaded again, so that the deletion acts on a stored and unmodified
    // set and its confirmation is the only box.
    pilote->clique(f.Bouton(1));
    choisit(f, QStringLiteral("ESSAI"));
    pilote->messages().reponds(QStringLiteral("&Oui"));
    pilote->clique(f.Bouton(2));
    EXPECT_EQ(boites(), QStringList { QStringLiteral("Suppression|Confirmez-vous la suppression des valeurs de ESSAI?") });
    EXPECT_EQ(ligne(QStringLiteral("ESSAI"), QStringLiteral("Nom")), QString());
    EXPECT_TRUE(f.Saisie(FrmParamImport::ChampNom).Text().isEmpty());
}

} // namespace
