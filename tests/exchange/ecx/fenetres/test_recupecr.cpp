// The import of the files other software leaves, as a user meets it: proposed at the company's
// opening, the files listed with the first line ticking them all, imported, counted and put
// aside; a file whose import stops stays where it was and the run ends with it. Pictures when
// VZ_IMAGES names a folder.

#include "core/ini.h"
#include "exchange/fenetres/enregistrement.h"
#include "exchange/fenetres/frmassistantimport.h"
#include "exchange/fenetres/frmrecupecr.h"
#include "exchange/moteurlocal.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "session/chargement.h"
#include "session/societe.h"
#include "tests/entry/societe_ecritures.h"
#include "tests/exchange/lignesfixes.h"
#include "tests/support/fichiers.h"

#include <QFileInfo>

namespace {

using exchange::FrmRecupEcr;
using vztest::ligneASIW;
using vztest::ligneECR;

class FenetreRecuperation : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        ecran.reset(); // the boxes go to the windows' script
        pilote = std::make_unique<forms::Pilote>();
        moteur = std::make_unique<exchange::MoteurLocal>(
            QFileInfo(QStringLiteral(VZ_SCHEMA_ECX)).absolutePath());
        processus->enregistre<exchange::MoteurEchange>(moteur.get());
        session::session().UtilisateurCourant = QStringLiteral("JEAN");
        core::programme().RepDonnees = donneesWin();
        exchange::enregistreFenetresImport();
        exchange::enregistreFenetres();
        journal(QStringLiteral("VE"));
        for (const char* c : { "411000000", "706000000" })
            compte(QString::fromLatin1(c));
    }
    void TearDown() override
    {
        EXPECT_TRUE(pilote->erreurs().isEmpty())
            << pilote->descriptionsErreurs().join(QLatin1Char('\n')).toStdString();
        pilote.reset();
        SocieteEcritures::TearDown();
    }

    QString fichier(const QString& relatif, const QList<QByteArray>& lignes)
    {
        const QString chemin = donnees() + QStringLiteral("/SOC1/") + relatif;
        QDir().mkpath(QFileInfo(chemin).absolutePath());
        vztest::ecrit(chemin, vztest::fichierFixe(lignes));
        return chemin;
    }
    static QList<QByteArray> facture(
        const QByteArray& reference, const QByteArray& date, const QByteArray& montant)
    {
        return { ligneECR(reference, "411000", date, montant, ""),
            ligneECR(reference, "706000", date, "", montant) };
    }
    void image(forms::Form& f, const QString& nom)
    {
        const QByteArray dossier = qgetenv("VZ_IMAGES");
        if (dossier.isEmpty()) return;
        const QString d = QString::fromLocal8Bit(dossier) + QStringLiteral("/echange");
        QDir().mkpath(d);
        EXPECT_TRUE(pilote->capture(f, QDir(d).filePath(nom)));
    }
    QStringList textes() const
    {
        QStringList t;
        for (const auto& b : pilote->messages().boites())
            t << b.texte;
        return t;
    }
    QString soc(const QString& relatif) const { return donnees() + QStringLiteral("/SOC1/") + relatif; }

    std::unique_ptr<forms::Pilote> pilote;
    std::unique_ptr<exchange::MoteurLocal> moteur;
};

TEST_F(FenetreRecuperation, ProposeeALOuvertureElleImporteEtMetDeCote)
{
    core::EcritIniAux(QStringLiteral("INTEGRATION"), QStringLiteral("HISTORIQUE"), QStringLiteral("O"));
    fichier(QStringLiteral("ECR  VE.DAT"), facture("F1", "150208", "100"));
    fichier(QStringLiteral("Transfert/ATraiter/ECR  VE.DAT"), facture("F2", "160208", "50"));
    fichier(QStringLiteral("Transfert/Traites/ECR  VE_2008320_00.DAT"), { "déjà là" });
    fichier(QStringLiteral("ASIWVE01.DAT"),
        { ligneASIW("A1", "411000", "170208", "30", ""), ligneASIW("A1", "706000", "170208", "", "30") });
    QStringList lignes;
    long fichiers = -1, ecritures = -1;
    pilote->messages().reponds(QStringLiteral("&Oui"));
    pilote->pendantModal([&](forms::Form& f) {
        auto& w = dynamic_cast<FrmRecupEcr&>(f);
        EXPECT_EQ(w.Caption(), QStringLiteral("Importation Brouillard"));
        for (int i = 0; i < w.Liste.ListCount(); ++i)
            lignes << w.Liste.List(i);
        image(w, QStringLiteral("recuperation-liste.png"));
        w.Coche(0); // every file
        EXPECT_TRUE(w.Cochee(3));
        pilote->clique(w.Bouton(1));
        fichiers = w.Compteur(FrmRecupEcr::ChampFichiers);
        ecritures = w.Compteur(FrmRecupEcr::ChampEcritures);
        EXPECT_EQ(w.FicEnCours.Caption(), QStringLiteral("Procédure terminée"));
        EXPECT_FALSE(w.Bouton(1).Enabled());
        pilote->clique(w.Bouton(0));
    });
    session::ProposeRecuperation();
    EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Récupération ASCII"));
    EXPECT_EQ(lignes,
        QStringList({ "Tout sélectionner", "ECR  VE.DAT\tECR", "ASIWVE01.DAT\tASIW", "ECR  VE.DAT\tECR_2" }));
    EXPECT_EQ(fichiers, 3) << textes().join(u'\n').toStdString();
    EXPECT_EQ(ecritures, 6);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 6);
    // ECR files into Transfert\Traites\ under the day's name (20 March 2008), the others ".OLD".
    EXPECT_TRUE(QFile::exists(soc(QStringLiteral("Transfert/Traites/ECR  VE_2008320_01.DAT"))));
    EXPECT_TRUE(QFile::exists(soc(QStringLiteral("Transfert/Traites/ECR  VE_2008320_02.DAT"))));
    EXPECT_FALSE(QFile::exists(soc(QStringLiteral("ECR  VE.DAT"))));
    EXPECT_FALSE(QFile::exists(soc(QStringLiteral("Transfert/ATraiter/ECR  VE.DAT"))));
    EXPECT_TRUE(QFile::exists(soc(QStringLiteral("ASIWVE01.OLD"))));
    EXPECT_FALSE(QFile::exists(soc(QStringLiteral("ASIWVE01.DAT"))));
    EXPECT_FALSE(forms::Pilote::fenetre(QStringLiteral("FrmRecupEcr")));
}

TEST_F(FenetreRecuperation, UnFichierArreteResteEnPlaceEtLaSuiteNEstPasImportee)
{
    clotureJournal(QStringLiteral("VE"), 2008, 2);
    fichier(QStringLiteral("ECR  VE.DAT"), facture("F1", "150208", "100"));
    fichier(QStringLiteral("ASIWVE01.DAT"),
        { ligneASIW("A1", "411000", "170308", "30", ""), ligneASIW("A1", "706000", "170308", "", "30") });
    pilote->messages().reponds(QStringLiteral("&Quitter")); // to the closed month's question
    ASSERT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmRecupEcr")));
    auto* w = dynamic_cast<FrmRecupEcr*>(forms::Pilote::fenetre(QStringLiteral("FrmRecupEcr")));
    ASSERT_NE(w, nullptr);
    forms::DoEvents();
    // Nothing ticked: said, nothing done.
    pilote->clique(w->Bouton(1));
    EXPECT_EQ(textes().last(), QStringLiteral("Vous devez sélectionner au moins un fichier à importer"));
    // The space bar on the first line ticks every file.
    forms::Pilote::focus(w->Liste);
    forms::Pilote::touche(forms::vbKeySpace);
    EXPECT_TRUE(w->Cochee(1));
    EXPECT_TRUE(w->Cochee(2));
    pilote->clique(w->Bouton(1));
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 0);
    EXPECT_TRUE(QFile::exists(soc(QStringLiteral("ECR  VE.DAT"))));
    EXPECT_TRUE(QFile::exists(soc(QStringLiteral("ASIWVE01.DAT"))));
    EXPECT_EQ(w->Compteur(FrmRecupEcr::ChampFichiers), 0);
    pilote->clique(w->Bouton(0));
    EXPECT_FALSE(forms::Pilote::fenetre(QStringLiteral("FrmRecupEcr")));
}

TEST_F(FenetreRecuperation, UnFichierECXPasseParLImportECXEtVaDansLesTraites)
{
    core::EcritIniAux(QStringLiteral("INTEGRATION"), QStringLiteral("HISTORIQUE"), QStringLiteral("OUI"));
    const QString chemin = soc(QStringLiteral("Transfert/ATraiter/cabinet.ecx"));
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    vztest::ecrit(chemin,
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<ECX><INFORMATION VERSIONECX=\"V3.00\" "
        "EMETTEUR=\"Cabinet\"/><JOURNAL CODE=\"VE\"><PIECE DATEECR=\"2008-02-29\" LIBPIECE=\"Regul\">"
        "<LIGNE COMPTE=\"411000\" SENS=\"1\" MONTANTREF=\" 50\" MONTANT=\" 50\" LIBMANU=\"Client\"/>"
        "<LIGNE COMPTE=\"706000\" SENS=\"-1\" MONTANTREF=\" 50\" MONTANT=\" 50\" LIBMANU=\"Produit\"/>"
        "</PIECE></JOURNAL></ECX>\n");
    ASSERT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmRecupEcr")));
    auto* w = dynamic_cast<FrmRecupEcr*>(forms::Pilote::fenetre(QStringLiteral("FrmRecupEcr")));
    ASSERT_NE(w, nullptr);
    forms::DoEvents();
    ASSERT_EQ(w->Fichiers().size(), 1);
    EXPECT_EQ(w->Fichiers().at(0).type, QStringLiteral("ECX"));
    w->Coche(1);
    pilote->clique(w->Bouton(1));
    EXPECT_EQ(w->Compteur(FrmRecupEcr::ChampFichiers), 1) << textes().join(u'\n').toStdString();
    EXPECT_EQ(w->Compteur(FrmRecupEcr::ChampEcritures), 2);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 2);
    EXPECT_FALSE(QFile::exists(chemin));
    EXPECT_TRUE(QFile::exists(soc(QStringLiteral("Transfert/Traites/cabinet_2008320_00.ecx"))));
    pilote->clique(w->Bouton(0));
}

} // namespace
