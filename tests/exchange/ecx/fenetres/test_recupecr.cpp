// The import of the files other software leaves, as a user meets it: proposed at the company's
// opening, the files listed in the grid with the bold first line ticking them all, imported,
// counted and put aside; a file left on "&Quitter" stays where it was and the run ends with it;
// a file the user stops is put aside with what was read and the run goes on; an accounts file
// declined at its question is put aside. Pictures when VZ_IMAGES names a folder.

#include "core/ini.h"
#include "exchange/fenetres/enregistrement.h"
#include "exchange/fenetres/frmassistantimport.h"
#include "exchange/fenetres/frmrecupecr.h"
#include "exchange/moteurlocal.h"
#include "exchange/recuperation.h"
#include "grid/colonne.h"
#include "platform/aide/livre.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/forms/surface.h"
#include "platform/qorctl/exports.h"
#include "session/chargement.h"
#include "session/commandes.h"
#include "session/societe.h"
#include "tests/entry/societe_ecritures.h"
#include "tests/exchange/lignesfixes.h"
#include "tests/support/fichiers.h"

#include <QColor>
#include <QFileInfo>
#include <cmath>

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
    // The grid's lines as name, type and tick value.
    static QStringList lignes(FrmRecupEcr& w)
    {
        QStringList l;
        grid::Scroll& g = *w.grille();
        for (int i = 1; i <= g.CurMaxLigne(); ++i)
            l << QStringList { texte(g.DonneeL(i, QStringLiteral("NomFichier"))),
                texte(g.DonneeL(i, QStringLiteral("TypeFichier"))),
                texte(g.DonneeL(i, QStringLiteral("ATraiter"))) }
                     .join(u'|');
        return l;
    }
    static long point(forms::PictureBox& p, int x, int y)
    {
        return forms::couleurVb(QColor(p.Dessin().image().pixel(x, y)));
    }
    // Half way from white to a colour, as the banner is half way down.
    static long moitieVersBlanc(long c)
    {
        const auto m = [](int v) { return static_cast<long>(std::nearbyint((255 + v) / 2.0)); };
        return m(c & 0xFF) + 256 * m((c >> 8) & 0xFF) + 65536 * m((c >> 16) & 0xFF);
    }
    static QString texte(const vb::Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v); }
    static FrmRecupEcr* ouvre()
    {
        if (!session::OuvreFenetreParNom(QStringLiteral("FrmRecupEcr"))) return nullptr;
        auto* w = dynamic_cast<FrmRecupEcr*>(forms::Pilote::fenetre(QStringLiteral("FrmRecupEcr")));
        forms::DoEvents();
        return w;
    }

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
    QStringList liste;
    long fichiers = -1, ecritures = -1;
    pilote->messages().reponds(QStringLiteral("&Oui"));
    pilote->pendantModal([&](forms::Form& f) {
        auto& w = dynamic_cast<FrmRecupEcr&>(f);
        EXPECT_EQ(w.Caption(), QStringLiteral("Importation Brouillard"));
        // F1 opens the book's page on the exchanges, not its contents.
        EXPECT_EQ(QFileInfo(aide::LivreAide(QStringLiteral(VZ_SOURCES "/resources/aide/index.html"))
                                .page(w.HelpContextID()))
                      .fileName(),
            QStringLiteral("echanges.html"));
        liste = lignes(w);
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
    EXPECT_EQ(liste,
        QStringList(
            { "Tout sélectionner||2", "ECR  VE.DAT|ECR|0", "ASIWVE01.DAT|ASIW|0", "ECR  VE.DAT|ECR_2|0" }));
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
    forms::Pilote::focus(w->Saisie1);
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

// The ticks of the grid's column: the first line switches all the files, a file line itself.
TEST(CochesRecuperation, LaPremiereLigneCocheToutUneLigneSeCocheSeule)
{
    using namespace exchange::coche;
    const struct
    {
        const char* nom;
        QList<int> avant;
        int ligne;
        QList<int> apres;
    } cas[] = {
        { "tout cocher", { Aucun, Non, Oui, Non }, 0, { Tous, Oui, Oui, Oui } },
        { "tout decocher", { Tous, Oui, Oui, Oui }, 0, { Aucun, Non, Non, Non } },
        { "une ligne cochee", { Aucun, Non, Non }, 2, { Aucun, Non, Oui } },
        { "une ligne decochee apres tout", { Tous, Oui, Oui }, 1, { Tous, Non, Oui } },
        { "hors de la liste", { Aucun, Non }, 2, { Aucun, Non } },
        { "liste vide", {}, 0, {} },
    };
    for (const auto& c : cas) {
        QList<int> v = c.avant;
        exchange::BasculeCoche(v, c.ligne);
        EXPECT_EQ(v, c.apres) << c.nom;
    }
}

// The grid as its layout describes it: the tick column with its four pictures, the file name,
// the columns not in the layout, and the first line drawn in bold.
TEST_F(FenetreRecuperation, LesFichiersSontDansLaGrilleEtLaPremiereLigneEnGras)
{
    fichier(QStringLiteral("ECR  VE.DAT"), facture("F1", "150208", "100"));
    FrmRecupEcr* w = ouvre();
    ASSERT_NE(w, nullptr);
    grid::Scroll& g = *w->grille();
    EXPECT_EQ(g.NomScroll(), FrmRecupEcr::NomGrille);
    const grid::ColonnePtr coche = g.GetCol(QStringLiteral("ATraiter"));
    ASSERT_TRUE(coche);
    EXPECT_EQ(coche->TitreLong, QStringLiteral("Sélectionné"));
    EXPECT_EQ(coche->Largeur, 32);
    EXPECT_EQ(coche->NbreRessource(), 4);
    EXPECT_EQ(coche->Ressource(3), 4);
    const grid::ColonnePtr nom = g.GetCol(QStringLiteral("NomFichier"));
    ASSERT_TRUE(nom);
    EXPECT_EQ(nom->TitreLong, QStringLiteral("Fichier"));
    EXPECT_EQ(nom->Largeur, 190);
    EXPECT_TRUE(g.GetCol(QStringLiteral("CheminFichier")));
    EXPECT_EQ(lignes(*w), QStringList({ "Tout sélectionner||2", "ECR  VE.DAT|ECR|0" }));
    EXPECT_EQ(texte(g.DonneeL(2, QStringLiteral("CheminFichier"))), core::dossier().RepDossier);
    // The status names the folder the list is read from, as the user reads paths.
    EXPECT_EQ(w->FicEnCours.Caption(),
        QStringLiteral("Choisissez les fichiers à intégrer, lus dans le dossier de la société : ") + donnees()
            + QStringLiteral("/SOC1/"));
    w->SetFormatLigne(FrmRecupEcr::NomGrille, 1);
    EXPECT_TRUE(w->Picture1.FontBold());
    w->SetFormatLigne(FrmRecupEcr::NomGrille, 2);
    EXPECT_FALSE(w->Picture1.FontBold());
    // Ticking the first line, then the file line alone.
    w->Coche(0);
    EXPECT_EQ(lignes(*w), QStringList({ "Tout sélectionner||3", "ECR  VE.DAT|ECR|1" }));
    w->Coche(1);
    EXPECT_EQ(lignes(*w), QStringList({ "Tout sélectionner||3", "ECR  VE.DAT|ECR|0" }));
    pilote->clique(w->Bouton(0));
}

// An accounts file declined at its question is put aside all the same, and the entries file
// after it is imported.
TEST_F(FenetreRecuperation, UnPlanRefuseEstMisDeCoteEtLaSuiteImportee)
{
    fichier(QStringLiteral("PLANCW01.DAT"), { QByteArray(200, ' ') });
    fichier(QStringLiteral("ECR  VE.DAT"), facture("F1", "150208", "100"));
    pilote->messages().reponds(QStringLiteral("&Quitter"));
    FrmRecupEcr* w = ouvre();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Fichiers().size(), 2);
    EXPECT_EQ(w->Fichiers().at(0).type, exchange::TypePlanComptable);
    w->Coche(0);
    pilote->clique(w->Bouton(1));
    EXPECT_TRUE(QFile::exists(soc(QStringLiteral("PLANCW01.OLD"))));
    EXPECT_FALSE(QFile::exists(soc(QStringLiteral("PLANCW01.DAT"))));
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 2) << textes().join(u'\n').toStdString();
    EXPECT_EQ(w->Compteur(FrmRecupEcr::ChampFichiers), 1);
    pilote->clique(w->Bouton(0));
}

// The panels are painted at the opening: the list's panel with the gradient banner from white
// to the button face, the lower one darkened, its banner ending on that darker colour.
TEST_F(FenetreRecuperation, LesPanneauxSontPeintsALOuverture)
{
    FrmRecupEcr* w = ouvre();
    ASSERT_NE(w, nullptr);
    const long face = forms::couleurVb(forms::couleurQt(forms::couleurs::vbButtonFace));
    const long sombre = qorctl::Assombrir(face);
    EXPECT_EQ(w->PanelBas.BackColor(), qorctl::Assombrir(forms::couleurs::vbButtonFace));
    EXPECT_TRUE(w->PanelHaut.AutoRedraw());
    EXPECT_TRUE(w->PanelBas.AutoRedraw());
    // The banner runs from row 10 to row 40, between columns 10 and the width less 10 pixels.
    EXPECT_EQ(point(w->PanelHaut, 30, 25), moitieVersBlanc(face));
    EXPECT_EQ(point(w->PanelHaut, 30, 40), face);
    EXPECT_EQ(point(w->PanelBas, 30, 25), moitieVersBlanc(sombre));
    EXPECT_EQ(point(w->PanelBas, 30, 40), sombre);
    EXPECT_EQ(point(w->PanelBas, 30, 60), sombre);
    pilote->clique(w->Bouton(0));
}

// The older framed look: six shades from the darkened button face at the edge to the
// lightened one, which fills the inside.
TEST_F(FenetreRecuperation, LeCadreDegradeAncienVaDuSombreAuClair)
{
    FrmRecupEcr* w = ouvre();
    ASSERT_NE(w, nullptr);
    const long sombre = qorctl::Melanger(forms::couleurs::vbButtonFace, forms::couleurs::vbBlack, 20);
    const long claire = qorctl::Eclaircir(forms::couleurs::vbButtonFace);
    EXPECT_TRUE(w->DegradeXP_OLD(w->PanelHaut));
    EXPECT_TRUE(w->PanelHaut.AutoRedraw());
    EXPECT_EQ(w->PanelHaut.BackColor(), claire);
    const int largeur = w->PanelHaut.Dessin().image().width();
    const int hauteur = w->PanelHaut.Dessin().image().height();
    ASSERT_GT(largeur, 20);
    ASSERT_GT(hauteur, 20);
    for (int pas = 0; pas < 6; ++pas) {
        const long attendue = qorctl::Melanger(sombre, claire, pas * 20);
        EXPECT_EQ(point(w->PanelHaut, pas, hauteur / 2), attendue) << pas;
        EXPECT_EQ(point(w->PanelHaut, largeur - 1 - pas, hauteur / 2), attendue) << pas;
        EXPECT_EQ(point(w->PanelHaut, largeur / 2, pas), attendue) << pas;
        EXPECT_EQ(point(w->PanelHaut, largeur / 2, hauteur - 1 - pas), attendue) << pas;
    }
    EXPECT_EQ(point(w->PanelHaut, largeur / 2, hauteur / 2), claire);
    pilote->clique(w->Bouton(0));
}

} // namespace
