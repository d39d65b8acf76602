// The import of a delimited file by a saved parameter set, as a user meets it: the set's files
// found in the company folder and offered at once, imported whole, the refused account in
// Rejets.Dat, the entries file put aside as ".OLD"; with no file there, the user is told and
// browses, and a file of another name is refused. Pictures when VZ_IMAGES names a folder.

#include "exchange/fenetres/enregistrement.h"
#include "exchange/fenetres/frmrecupaut.h"
#include "platform/aide/livre.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "session/commandes.h"
#include "session/societe.h"
#include "tests/entry/societe_ecritures.h"
#include "tests/support/fichiers.h"

#include <QFileInfo>

namespace {

using exchange::FrmRecupAut;

// Runs the import window on files written in the company folder, with the set ESSAI already stored
// in SysImport. SetUp prepares the journal, the accounts and the set. A test then writes its files
// and queues its answers before calling ouvre(), because the detection starts with the opening and
// asks its questions at once. Results are read from the boxes, the window's counters, the tables
// and the files left in the folder.
class FenetreImportParametrage : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        ecran.reset(); // the boxes go to the windows' script
        pilote = std::make_unique<forms::Pilote>();
        session::session().UtilisateurCourant = QStringLiteral("JEAN");
        exchange::enregistreFenetres();
        // The entries of the test files need this journal and these accounts. The files write
        // accounts with six digits, and 411000 stands for the stored 411000000.
        journal(QStringLiteral("VE"));
        for (const char* c : { "411000000", "706000000" })
            compte(QString::fromLatin1(c));
        // The set as the parameter window saves it, through the data engine: pièce;compte;date;
        // journal;libellé;débit;crédit, dates "JJ/MM/AA".
        dao::Recordset rs = db().OpenRecordset(QStringLiteral("SysImport"), dao::dbOpenTable);
        // The new record is kept only by Update; the values set in between would otherwise be
        // dropped.
        rs.AddNew();
        // Each number is the place of the field in a line of the file, counted from 1. The
        // accounts file has its own numbering, so Plan Compte is 1 just as Piece is. Amount type 1
        // reads debit and credit from two separate fields.
        const QList<QPair<const char*, QVariant>> champs = { { "Nom", "ESSAI" }, { "Piece", 1 },
            { "Compte", 2 }, { "Date", 3 }, { "Journal", 4 }, { "LibManu", 5 }, { "Debit", 6 }, { "Credit", 7 },
            { "Plan Compte", 1 }, { "Plan Nom", 2 }, { "Separateur", ";" }, { "ExtDos", false },
            { "FormatDate", "4" }, { "Montant", "1" }, { "FicEcr", "ECR.TXT" }, { "FicPlan", "PLAN.TXT" } };
        for (const auto& [nom, valeur] : champs)
            rs(QString::fromLatin1(nom)).setValue(vb::Variant::fromQVariant(valeur));
        rs.Update();
        rs.Close();
    }
    void TearDown() override
    {
        // Each test closes its window with Bouton(0), so none is unloaded here.
        EXPECT_TRUE(pilote->erreurs().isEmpty())
            << pilote->descriptionsErreurs().join(QLatin1Char('\n')).toStdString();
        pilote.reset();
        SocieteEcritures::TearDown();
    }

    QString soc(const QString& relatif) const { return donnees() + QStringLiteral("/SOC1/") + relatif; }
    FrmRecupAut* ouvre()
    {
        // The set's name is passed as the opening argument, as the parameter window does when it
        // starts an import.
        EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmRecupAut"), { QStringLiteral("ESSAI") }));
        auto* w = dynamic_cast<FrmRecupAut*>(forms::Pilote::fenetre(QStringLiteral("FrmRecupAut")));
        // Lets the waiting events run, so the detection and the import it starts are over when the
        // window is returned.
        forms::DoEvents();
        return w;
    }
    QStringList textes() const
    {
        QStringList t;
        for (const auto& b : pilote->messages().boites())
            t << b.texte;
        return t;
    }
    void image(forms::Form& f, const QString& nom)
    {
        const QByteArray dossier = qgetenv("VZ_IMAGES");
        if (dossier.isEmpty()) return;
        const QString d = QString::fromLocal8Bit(dossier) + QStringLiteral("/echange");
        QDir().mkpath(d);
        EXPECT_TRUE(pilote->capture(f, QDir(d).filePath(nom)));
    }

    std::unique_ptr<forms::Pilote> pilote;
};

TEST_F(FenetreImportParametrage, LeFichierTrouveEstImporteEtLeCompteRefuseVaAuxRejets)
{
    // Found without regard to case, under its own name.
    vztest::ecrit(soc(QStringLiteral("ecr.txt")),
        "Piece;Compte;Date;Journal;Libelle;Debit;Credit\r\n"
        "01;411000;15/02/08;VE;Facture;120;\r\n"
        "01;706000;15/02/08;VE;Facture;;120\r\n"
        "02;7!;16/02/08;VE;Faux;5;\r\n");
    // An older copy already holds the name the imported file must take.
    vztest::ecrit(soc(QStringLiteral("ecr.OLD")), "ancienne copie\r\n");
    pilote->messages().reponds(QStringLiteral("&Oui"));
    FrmRecupAut* w = ouvre();
    ASSERT_NE(w, nullptr);
    const QStringList t = textes();
    // The first box is the detection and the last the rejects. Only these two are checked, so
    // others may come between them.
    ASSERT_GE(t.size(), 2) << t.join(u'\n').toStdString();
    EXPECT_EQ(t.at(0), QStringLiteral("Nous avons trouvé un fichier ecr.txt,\n voulez lancer l'importation ?"))
        << t.at(0).toStdString();
    EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Détection Fichier"));
    EXPECT_EQ(pilote->messages().boites().last().titre, QStringLiteral("Nature des rejets"));
    EXPECT_TRUE(t.last().endsWith(QStringLiteral("Rejets.Dat"))) << t.last().toStdString();
    EXPECT_EQ(w->Caption(), QStringLiteral("Importation Brouillard"));
    // F1 opens the book's page on the exchanges, not its contents.
    EXPECT_EQ(
        QFileInfo(
            aide::LivreAide(QStringLiteral(VZ_SOURCES "/resources/aide/index.html")).page(w->HelpContextID()))
            .fileName(),
        QStringLiteral("echanges.html"));
    EXPECT_EQ(w->ErreurLab.Caption(), QStringLiteral("Traitement terminé."));
    // Of the four lines in the file, the heading is neither imported nor rejected, the two lines
    // of piece 01 balance at 120 and are imported, and the line of piece 02 is refused for its
    // account "7!".
    EXPECT_EQ(w->Compteur(FrmRecupAut::ChampFichiers), 1);
    EXPECT_EQ(w->Compteur(FrmRecupAut::ChampEcritures), 2);
    EXPECT_EQ(w->Compteur(FrmRecupAut::ChampRejets), 1);
    EXPECT_EQ(w->Saisie(FrmRecupAut::ChampRejets).Text(), QStringLiteral("1"));
    EXPECT_FALSE(w->Progress.Visible());
    EXPECT_TRUE(w->Bouton(1).Enabled());
    // The tables must agree with the counters: two entries and one EcrEnt row, for piece 01 alone.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 2);
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 1);
    const QByteArray rejets = vztest::contenu(soc(QStringLiteral("Rejets.Dat")));
    // The file holds é as the single byte E9. The literal is cut after it because the "b" that
    // follows is also a hexadecimal digit and would be read as part of the escape.
    EXPECT_TRUE(rejets.startsWith("Date D\xE9"
                                  "but Exercice : "))
        << rejets.constData();
    // The refused line is written back just as it came, so it can be found again in the source
    // file.
    EXPECT_TRUE(rejets.endsWith("02;7!;16/02/08;VE;Faux;5;\r\n")) << rejets.constData();
    // Put aside over the older copy.
    EXPECT_FALSE(QFile::exists(soc(QStringLiteral("ecr.txt"))));
    // The heading of the new file proves that "ancienne copie" was replaced.
    EXPECT_TRUE(vztest::contenu(soc(QStringLiteral("ecr.OLD"))).startsWith("Piece;Compte"));
    image(*w, QStringLiteral("import-parametrage.png"));
    // The window's own boxes did not start the detection again.
    forms::DoEvents();
    EXPECT_EQ(textes().size(), t.size());
    pilote->clique(w->Bouton(0));
    EXPECT_FALSE(forms::Pilote::fenetre(QStringLiteral("FrmRecupAut")));
}

TEST_F(FenetreImportParametrage, SansFichierOnParcourtEtUnAutreNomEstRefuse)
{
    const QString autre = soc(QStringLiteral("AUTRE.TXT"));
    // These lines would pass with the set: a balanced piece on known accounts and a known journal.
    // Only the file's name can cause the refusal.
    vztest::ecrit(autre, "01;411000;15/02/08;VE;Facture;120;\r\n01;706000;15/02/08;VE;Facture;;120\r\n");
    FrmRecupAut* w = ouvre();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(textes(),
        QStringList({ "Il n'existe pas de fichier dans le dossier en cours.\n Cliquez sur Parcourir pour la "
                      "recherche." }));
    // A long company folder shows as its first 10 characters, "..." and its last 7.
    const QString dossier = core::dossier().RepDossier;
    // The shortened form takes 10 + 3 + 7 = 20 characters, so the test needs a longer folder name
    // for the cut to show.
    ASSERT_GT(dossier.size(), 20);
    EXPECT_EQ(w->Saisie(FrmRecupAut::ChampDossier).Text(), dossier.left(10) + "..." + dossier.right(7));
    EXPECT_EQ(w->Saisie(FrmRecupAut::ChampDossier).ToolTipText(), dossier);

    // The file dialog opens during the click, so its answer is prepared beforehand.
    pilote->dialogues().repondsFichier(autre);
    pilote->clique(w->Bouton(FrmRecupAut::BoutonEcriture));
    ASSERT_EQ(pilote->dialogues().demandes().size(), 1);
    // The dialog's first filter is built from the entries file name saved in the set.
    EXPECT_EQ(pilote->dialogues().demandes().at(0).filtre, QStringLiteral("Fichiers TXT|ECR.TXT;|Tous|*.*"));
    // The field shows the name alone; the full path is kept in the button's tooltip.
    EXPECT_EQ(w->Saisie(FrmRecupAut::ChampEcriture).Text(), QStringLiteral("AUTRE.TXT"));
    EXPECT_EQ(w->Bouton(FrmRecupAut::BoutonEcriture).ToolTipText(), autre);
    pilote->messages().reponds(QStringLiteral("&Oui"));
    pilote->clique(w->Bouton(1));
    EXPECT_EQ(textes().last(), QStringLiteral("Ce fichier ne correspond pas au type fichier du paramétrage."));
    // The refusal comes before anything is written, and the file is not renamed either.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 0);
    EXPECT_TRUE(QFile::exists(autre));
    EXPECT_EQ(w->Compteur(FrmRecupAut::ChampFichiers), 0);
    pilote->clique(w->Bouton(0));
}

TEST_F(FenetreImportParametrage, LePlanDAbordLeFichierArreteGardeSonNom)
{
    // Account 401100 is not among those made by SetUp. It comes from this file, so the accounts
    // have to be imported before the entries that use it.
    vztest::ecrit(soc(QStringLiteral("PLAN.TXT")), "Compte;Nom\r\n401100;fournisseur\r\n");
    // Piece 01 is correct and balanced, while piece 02 names the journal XX, which does not exist.
    // The good piece must not stay behind when the file is stopped.
    vztest::ecrit(soc(QStringLiteral("ECR.TXT")),
        "01;401100;15/02/08;VE;A;10;\r\n01;706000;15/02/08;VE;A;;10\r\n02;411000;15/02/08;XX;B;5;\r\n");
    // Three answers for four boxes: none is prepared for the closing warning.
    for (const char* r : { "&Oui", "&Créer", "&Oui" })
        pilote->messages().reponds(QString::fromUtf8(r));
    FrmRecupAut* w = ouvre();
    ASSERT_NE(w, nullptr);
    const QStringList t = textes();
    ASSERT_EQ(t.size(), 4) << t.join(u'\n').toStdString();
    EXPECT_EQ(t.at(0), QStringLiteral("Nous avons trouvé le fichier PLAN.TXT,\n voulez lancer l'importation ?"));
    EXPECT_EQ(pilote->messages().boites().at(3).titre, QStringLiteral("Avertissement"));
    // The accounts file is imported and keeps its name; the entries file stopped at its missing
    // journal leaves nothing and stays as it was.
    EXPECT_EQ(nombre(QStringLiteral("PlanCP WHERE Compte = '401100000'")), 1);
    // The heading line of the accounts file is not counted, and 401100 is stored filled with zeros
    // to nine digits.
    EXPECT_EQ(w->Compteur(FrmRecupAut::ChampComptes), 1);
    // Only the accounts file counts as imported; the stopped entries file does not.
    EXPECT_EQ(w->Compteur(FrmRecupAut::ChampFichiers), 1);
    EXPECT_EQ(w->Compteur(FrmRecupAut::ChampEcritures), 0);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 0);
    EXPECT_TRUE(QFile::exists(soc(QStringLiteral("PLAN.TXT"))));
    EXPECT_TRUE(QFile::exists(soc(QStringLiteral("ECR.TXT"))));
    // Only an entries file imported to its end is put aside, so a stopped one can be corrected and
    // imported under the same name.
    EXPECT_FALSE(QFile::exists(soc(QStringLiteral("ECR.OLD"))));
    EXPECT_EQ(w->Saisie(FrmRecupAut::ChampEcriture).Text(), QStringLiteral("ECR.TXT"));
    pilote->clique(w->Bouton(0));
}

} // namespace
