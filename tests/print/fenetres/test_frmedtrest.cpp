// The archived editions window driven as a user does: the tree of parameter sets and editions,
// the buttons that follow the selection, a restore chosen by Enter, a deletion confirmed, the
// library switched by typing its path; and the whole flow from the preview's save button to the
// restored edition previewed again page for page.

#include "core/ini.h"
#include "dialogs/saisie.h"
#include "platform/forms/clavier.h"
#include "platform/win/chemins.h"
#include "print/archivage.h"
#include "print/bibliotheque.h"
#include "print/fenetres/frmedtrest.h"
#include "print/fenetres/frmvisu.h"
#include "print/impression.h"
#include "tests/print/fenetres/apercu_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTreeWidget>

namespace print::test {
namespace {

    // Stands in for the question that asks which library to use. It answers with fichier, and an
    // empty fichier counts as a refusal.
    class ServicesBibliotheque : public ServicesFenetresScript
    {
    public:
        bool DemandeBibliotheque(QString& f, const QString&) override
        {
            // The path is handed over even on a refusal, so the caller has to look at the result
            // and not at f.
            f = fichier;
            return !fichier.isEmpty();
        }
        QString fichier;
    };

    // Sets up a library path, a page file and helpers that archive editions and drive the window.
    // Editions get numbers from 1 in archiving order, and the tree's keys use them: E3 is the
    // third edition archived, P2 the second parameter set.
    class EditionsArchiveesTest : public FenetresImpressionTest
    {
    protected:
        void SetUp() override
        {
            FenetresImpressionTest::SetUp();
            // The base fixture's services are replaced by the ones that know the library; this
            // follows the base SetUp, so that nothing there puts the others back.
            moteur.Services = &services;
            core::dossier().FichierIniSte = core::programme().RepDonnees + QStringLiteral("Ste.ini");
            // Only the path is prepared. The library file does not exist yet, and the first
            // archiving creates it.
            bibliotheque = core::programme().RepDonnees + NomBibliotheque;
            services.fichier = bibliotheque;
            pages = temp.filePath(QStringLiteral("ED1.tmp"));
            QFile f(pages);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // 36 is the whole length, 32 digits and the four letters of "page". The file is closed
            // when f goes out of scope, so its content is on disk before a test archives it.
            f.write(QByteArray("00000000000000330000000000000000page", 36));
        }
        void TearDown() override
        {
            FenetresImpressionTest::TearDown();
            core::dossier().FichierIniSte.clear();
        }
        // Archives `titre` under the parameter set `nom` (number n of type LJOURN).
        int archive(const QString& nom, int n, const QString& titre)
        {
            // Two calls with the same name and number share one parameter set in the library, so
            // the second adds an edition under the existing folder.
            ParametrageArchive p;
            p.type = QStringLiteral("LJOURN");
            p.numero = n;
            p.nom = nom;
            p.version = QStringLiteral("0");
            p.donnees = DonneesModele(modeleLignes());
            EditionArchivee e;
            e.titre = titre;
            // Returns the number given to the edition. It counts through the library, not within a
            // parameter set.
            return ArchiveDansBibliotheque(bibliotheque, p, e, pages);
        }
        // The window on the library, the action done once it shows; the request as it came back.
        DemandeEditionArchivee saisie(std::function<void(frmEdtRest&)> action)
        {
            DemandeEditionArchivee d;
            d.bibliotheque = bibliotheque;
            // Registered before SaisieEdition, which returns only once the window is closed; the
            // action must therefore end by closing it, by a choice or with Escape. The cast to a
            // reference throws if another form shows under that name.
            pilote->quandAffichee(QStringLiteral("frmEdtRest"), [action](forms::Form& f) { action(dynamic_cast<frmEdtRest&>(f)); });
            forms::Nouvelle<frmEdtRest>().SaisieEdition(d);
            return d;
        }
        // Flattens the two levels into a list, editions indented by two spaces. It reads the items
        // and not the display, so the editions of a closed folder are listed too.
        static QStringList arbre(frmEdtRest& f)
        {
            QStringList l;
            QTreeWidget* t = f.OutLine.arbre();
            for (int i = 0; i < t->topLevelItemCount(); ++i) {
                l << t->topLevelItem(i)->text(0);
                // What follows " [" in an edition's label is cut off, so that the expected lists
                // hold titles alone.
                for (int j = 0; j < t->topLevelItem(i)->childCount(); ++j)
                    l << QStringLiteral("  ") + t->topLevelItem(i)->child(j)->text(0).section(QStringLiteral(" ["), 0, 0);
            }
            return l;
        }
        // Gives the message texts only, for checks and for the explanation printed when one fails.
        QStringList boites() const
        {
            QStringList l;
            for (const vb::BoiteMessage& b : ecran.boites()) l << b.texte;
            return l;
        }

        ServicesBibliotheque services;
        QString bibliotheque, pages;
    };

    TEST_F(EditionsArchiveesTest, LArbreDesParametragesEtLaRestaurationParEntree)
    {
        ASSERT_EQ(archive(QStringLiteral("Journal général"), 1, QStringLiteral("Mars")), 1);
        ASSERT_EQ(archive(QStringLiteral("Journal détaillé"), 2, QStringLiteral("Avril")), 2);
        // The third edition returns to the first set: it gets number 3 although it is only the
        // second one in its folder.
        ASSERT_EQ(archive(QStringLiteral("Journal général"), 1, QStringLiteral("Mai")), 3);
        QStringList vu;
        // Both start at the opposite of what is expected, so the test fails if the action never
        // runs.
        bool actifsSurParent = true, actifsSurEdition = false;
        const DemandeEditionArchivee d = saisie([&](frmEdtRest& f) {
            vu = arbre(f);
            // Pictures are taken only when VZ_IMAGES names a folder. The selection made here does
            // not affect the rest, since P2 is clicked again just after.
            if (const QString dossier = qEnvironmentVariable("VZ_IMAGES"); !dossier.isEmpty()) {
                f.OutLine.node(QStringLiteral("P1")).Expanded(true);
                f.OutLine.node(QStringLiteral("P2")).Expanded(false);
                pilote->cliqueNoeud(f.OutLine, QStringLiteral("E3"));
                EXPECT_TRUE(pilote->capture(f, dossier + QStringLiteral("/impression/editions-archivees.png")));
            }
            pilote->cliqueNoeud(f.OutLine, QStringLiteral("P2"));
            // Joined by "or", so a single enabled button is enough to fail; for the edition below,
            // "and" requires both.
            actifsSurParent = f.Bouton(2).Enabled() || f.Bouton(3).Enabled();
            pilote->cliqueNoeud(f.OutLine, QStringLiteral("E3"));
            actifsSurEdition = f.Bouton(2).Enabled() && f.Bouton(3).Enabled();
            f.saisSortie.Valeur(vb::Variant(QStringLiteral("I")));
            f.saisExempl.ValeurNum(2);
            pilote->focus(f.OutLine);
            pilote->touche(forms::vbKeyReturn);
        });
        // Sets are listed by name, as the one archived second comes first. Editions keep their
        // archiving order: Mars stands before Mai, which the alphabet would reverse.
        EXPECT_EQ(vu, QStringList({ "Journal détaillé", "  Avril", "Journal général", "  Mars", "  Mai" }));
        EXPECT_FALSE(actifsSurParent) << "a parameter set is not an edition";
        EXPECT_TRUE(actifsSurEdition);
        EXPECT_TRUE(d.valide);
        EXPECT_EQ(d.numero, 3);
        EXPECT_EQ(d.typeSortie, QStringLiteral("I"));
        EXPECT_EQ(d.exemplaires, 2);
        // The starting page was not touched, so it comes back as the first.
        EXPECT_EQ(d.pageDebut, 1);
        EXPECT_EQ(forms::Pilote::fenetre(QStringLiteral("frmEdtRest")), nullptr) << "unloaded after the choice";
    }

    // The picture of an item acts as Enter: a folder opens and closes, an edition is restored. A
    // click on the text only selects.
    TEST_F(EditionsArchiveesTest, UnClicSurLImageOuvreLeDossierOuRestaureLEdition)
    {
        ASSERT_EQ(archive(QStringLiteral("Journal général"), 1, QStringLiteral("Mars")), 1);
        ASSERT_EQ(archive(QStringLiteral("Journal général"), 1, QStringLiteral("Mai")), 2);
        QList<bool> ouvert;
        QStringList images;
        const DemandeEditionArchivee d = saisie([&](frmEdtRest& f) {
            // The node is fetched anew at each use, so the state read is that of the tree after
            // the last click.
            const auto dossier = [&f] { return f.OutLine.node(QStringLiteral("P1")); };
            pilote->cliqueNoeud(f.OutLine, QStringLiteral("P1"));
            ouvert << dossier().Expanded();
            pilote->cliqueImageNoeud(f.OutLine, QStringLiteral("P1"));
            ouvert << dossier().Expanded();
            images << dossier().ImageKey();
            pilote->cliqueImageNoeud(f.OutLine, QStringLiteral("P1"));
            ouvert << dossier().Expanded();
            images << dossier().ImageKey();
            // The second picture click has closed the folder. It is opened again because the
            // picture of E2 has to be on display to be clicked.
            dossier().Expanded(true);
            pilote->cliqueImageNoeud(f.OutLine, QStringLiteral("E2"));
        });
        // Closed after the click on the text, open after the first click on the picture, closed
        // after the second.
        EXPECT_EQ(ouvert, QList<bool>({ false, true, false }));
        EXPECT_EQ(images, QStringList({ "ouvert", "ferme" }));
        EXPECT_TRUE(d.valide);
        EXPECT_EQ(d.numero, 2);
    }

    // Down leaves the tree for the output only from its last item, once the key is up.
    TEST_F(EditionsArchiveesTest, BasSurLeDernierElementDonneLeFocusAuTypeDeSortie)
    {
        ASSERT_EQ(archive(QStringLiteral("Journal général"), 1, QStringLiteral("Mars")), 1);
        ASSERT_EQ(archive(QStringLiteral("Journal détaillé"), 2, QStringLiteral("Avril")), 2);
        QStringList focus;
        saisie([&](frmEdtRest& f) {
            const auto actif = [&f] { return f.ActiveControl() ? f.ActiveControl()->Name() : QString(); };
            // P2 is the first row, its name sorting before P1's. With both folders closed the tree
            // shows two rows, so P1 is the last one.
            pilote->cliqueNoeud(f.OutLine, QStringLiteral("P2"));
            pilote->focus(f.OutLine);
            pilote->touche(forms::vbKeyDown);
            // Control and selected key are noted together: the first Down has to move the
            // selection while the focus stays in the tree.
            focus << actif() + u':' + f.OutLine.SelectedItem().Key();
            pilote->touche(forms::vbKeyDown);
            focus << actif();
            pilote->touche(forms::vbKeyEscape);
        });
        EXPECT_EQ(focus, QStringList({ "OutLine:P1", "saisSortie" }));
    }

    TEST_F(EditionsArchiveesTest, EchapLaisseSansChoixEtUnExemplaire)
    {
        ASSERT_EQ(archive(QStringLiteral("Journal général"), 1, QStringLiteral("Mars")), 1);
        const DemandeEditionArchivee d = saisie([&](frmEdtRest& f) {
            // Five copies are entered and then abandoned; the request must come back with 1, so a
            // cancelled entry leaves no trace.
            f.saisExempl.ValeurNum(5);
            pilote->focus(f.OutLine);
            pilote->touche(forms::vbKeyEscape);
        });
        EXPECT_FALSE(d.valide);
        EXPECT_EQ(d.exemplaires, 1);
    }

    TEST_F(EditionsArchiveesTest, LaSuppressionConfirmeeRetireLArchiveEtSonParametrageOrphelin)
    {
        ASSERT_EQ(archive(QStringLiteral("Journal général"), 1, QStringLiteral("Mars")), 1);
        ASSERT_EQ(archive(QStringLiteral("Journal détaillé"), 2, QStringLiteral("Avril")), 2);
        // F3 asks for confirmation while the key is being handled, so the answer is queued before
        // the window opens.
        ecran.reponds(QStringLiteral("Confirmer"));
        QStringList apres;
        saisie([&](frmEdtRest& f) {
            pilote->cliqueNoeud(f.OutLine, QStringLiteral("E2"));
            pilote->focus(f.OutLine);
            pilote->touche(forms::vbKeyF3);
            // Read while the window is still open, to show that the tree itself follows the
            // deletion and not just the library.
            apres = arbre(f);
            pilote->touche(forms::vbKeyEscape);
        });
        ASSERT_EQ(ecran.boites().size(), 1);
        // The first line of the question is skipped; the rest must name the edition about to be
        // deleted.
        EXPECT_EQ(ecran.boites().at(0).texte.section(u'\n', 1).trimmed(), QStringLiteral("Avril ?"));
        // Avril was the only edition of its set, so the folder disappears with it.
        EXPECT_EQ(apres, QStringList({ "Journal général", "  Mars" }));
        EXPECT_EQ(EditionsArchivees(bibliotheque).size(), 1);
    }

    // A parameter set's editions alone, their folder closed then open, and "&Remplacer;F3" taking
    // the chosen archive out of the library.
    TEST_F(EditionsArchiveesTest, LesEditionsDUnParametrageSeRemplacentEtLeDossierSOuvre)
    {
        ASSERT_EQ(archive(QStringLiteral("Journal général"), 1, QStringLiteral("Mars")), 1);
        ASSERT_EQ(archive(QStringLiteral("Journal détaillé"), 2, QStringLiteral("Avril")), 2);
        ASSERT_EQ(archive(QStringLiteral("Journal général"), 1, QStringLiteral("Mai")), 3);
        ecran.reponds(QStringLiteral("Confirmer"));
        QStringList vu, apres;
        QString legende, imageAvant, imageApres;
        // The saisie helper is not used here because the window is entered through SupprimeParam,
        // with a set number in place of a request.
        pilote->quandAffichee(QStringLiteral("frmEdtRest"), [&](forms::Form& fenetre) {
            auto& f = dynamic_cast<frmEdtRest&>(fenetre);
            vu = arbre(f);
            legende = f.Bouton(3).Caption();
            forms::Node dossier = f.OutLine.node(QStringLiteral("P1"));
            // Closed explicitly, so that the space bar has only one possible effect, opening it,
            // whatever state the window started in.
            dossier.Expanded(false);
            pilote->cliqueNoeud(f.OutLine, QStringLiteral("P1"));
            imageAvant = f.OutLine.node(QStringLiteral("P1")).ImageKey();
            pilote->focus(f.OutLine);
            pilote->touche(forms::vbKeySpace);
            imageApres = f.OutLine.node(QStringLiteral("P1")).ImageKey();
            // E3 is Mai, in the set being shown. Its number is still that of the whole library,
            // although only two editions are displayed.
            pilote->cliqueNoeud(f.OutLine, QStringLiteral("E3"));
            pilote->touche(forms::vbKeyF3);
            apres = arbre(f);
            pilote->touche(forms::vbKeyEscape);
        });
        // True although the window is left with Escape: the replacement had already been made by
        // F3.
        EXPECT_TRUE(forms::Nouvelle<frmEdtRest>().SupprimeParam(bibliotheque, 1));
        EXPECT_EQ(vu, QStringList({ "Journal général", "  Mars", "  Mai" })) << "the other set is not shown";
        EXPECT_EQ(legende, QStringLiteral("&Remplacer;F3"));
        EXPECT_EQ(imageAvant, QStringLiteral("ferme"));
        EXPECT_EQ(imageApres, QStringLiteral("ouvert"));
        EXPECT_EQ(apres, QStringList({ "Journal général", "  Mars" }));
        // Three were archived and one was taken out. Avril, which this window did not show, is
        // still counted.
        EXPECT_EQ(EditionsArchivees(bibliotheque).size(), 2);
        EXPECT_EQ(forms::Pilote::fenetre(QStringLiteral("frmEdtRest")), nullptr);
    }

    // One path to type and what must come of it. The strings are UTF-8 literals and are converted
    // with fromUtf8, because the messages hold accents.
    struct CasChemin
    {
        // Becomes the end of the test's name in GoogleTest, so it must be unique and made of
        // letters and digits.
        const char* nom;
        const char* saisi; // relative to the data folder
        const char* message; // empty: accepted
        const char* dossier = ""; // where the other library lives, relative to the data folder
    };

    // The fixture already derives from Test, so the parameter comes in through WithParamInterface;
    // TestWithParam would bring in a second Test base.
    class ChangementBibliotheque : public EditionsArchiveesTest, public ::testing::WithParamInterface<CasChemin>
    {
    };

    TEST_P(ChangementBibliotheque, LeCheminTapeEstVerifieAvantDeRemplacerLaBibliotheque)
    {
        ASSERT_EQ(archive(QStringLiteral("Journal général"), 1, QStringLiteral("Mars")), 1);
        const QString premiere = bibliotheque;
        const QString autre = core::programme().RepDonnees + QString::fromUtf8(GetParam().dossier) + QStringLiteral("Autre.Fae");
        // The folder may not exist yet, as with sauve.2008, and has to be made under its Linux
        // path since the data paths are Windows ones.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(win::cheminLinux(autre)).absolutePath()));
        // The archive helper writes to whatever bibliotheque names, so the member is switched for
        // one call and then put back for the window to open on the first library.
        bibliotheque = autre;
        // Number 1 again: numbering starts afresh in each library.
        ASSERT_EQ(archive(QStringLiteral("Journal détaillé"), 2, QStringLiteral("Avril")), 1);
        bibliotheque = premiere;
        const QString saisi = core::programme().RepDonnees + QString::fromUtf8(GetParam().saisi);
        QString montree;
        QStringList vu;
        saisie([&](frmEdtRest& f) {
            pilote->saisit(f.CheminBase, saisi);
            // The path is checked when the field loses the focus, so moving to the tree is what
            // triggers the switch.
            pilote->focus(f.OutLine);
            montree = f.CheminBase.Text();
            vu = arbre(f);
            pilote->touche(forms::vbKeyEscape);
        });
        const QString message = QString::fromUtf8(GetParam().message);
        if (message.isEmpty()) {
            EXPECT_TRUE(boites().isEmpty()) << boites().join(u'|').toStdString();
            // The field shows the full path in use: typing "Autre" ends as "Autre.Fae".
            EXPECT_EQ(montree, autre);
            EXPECT_EQ(vu, QStringList({ "Journal détaillé", "  Avril" }));
        } else {
            ASSERT_EQ(boites().size(), 1);
            EXPECT_TRUE(boites().at(0).contains(message)) << boites().at(0).toStdString();
            EXPECT_EQ(montree, premiere) << "the previous path comes back";
            // After a refusal the tree must still show the first library, not an empty list or the
            // other one's content.
            EXPECT_EQ(vu, QStringList({ "Journal général", "  Mars" }));
        }
    }

    // The last case guards the search for an extension: in "sauve.2008\Autre" the only dot belongs
    // to the folder, so the name has no extension and ".Fae" must still be added. In the refusal
    // text the line break is part of the message.
    INSTANTIATE_TEST_SUITE_P(EditionsArchivees, ChangementBibliotheque,
        ::testing::Values(CasChemin { "SansExtensionFaeAjoutee", "Autre", "" },
            CasChemin { "AvecExtensionFae", "Autre.Fae", "" },
            CasChemin { "ExtensionMdbRefusee", "Autre.mdb", "doit être\nde format .Fae" },
            CasChemin { "FichierAbsent", "Rien.Fae", "n'existe pas" },
            CasChemin { "PasUneBibliotheque", "ED1.tmp", "doit être\nde format .Fae" },
            CasChemin { "DossierAvecPointSansExtension", "sauve.2008\\Autre", "", "sauve.2008\\" }),
        [](const ::testing::TestParamInfo<CasChemin>& i) { return std::string(i.param.nom); });

    TEST_F(EditionsArchiveesTest, DepuisLApercuUneEditionSArchivePuisRevientPageAPage)
    {
        services.pages = 3;
        services.lignes = 4;
        dao::Database db = creeBaseEditions(temp.filePath(QStringLiteral("PrmEdt.mdb")));
        // Stored as number 1 of LPIECES, the number that the job asks for below through
        // NumEdition.
        ASSERT_EQ(EnregistreModele(db, QStringLiteral("LPIECES"), 1, QStringLiteral("Pièces"), modeleLignes()), 1);
        core::base().DbParam = db;
        // Answers the title prompt in place of the user. The text given here must come back as the
        // title of the archived edition.
        ecran.quandOuverture(QStringLiteral("frmInput"), [](core::LogiqueFenetre& l, core::ModeOuverture) {
            auto& d = dynamic_cast<dialogs::DemandeSaisie&>(l);
            d.texte = QStringLiteral("Pièces de mars");
            d.valide = true;
            return true;
        });
        TravailImpression t = travail(QStringLiteral("E"));
        t.NumEdition = 1;
        t.Proprietaire = nullptr;
        ImprimeEdition(t);
        frmVisu* v = ApercuOuvert();
        ASSERT_NE(v, nullptr);
        ASSERT_TRUE(moteur.Pages);
        // The bytes are taken now because archiving closes this preview; they are the reference
        // for the restored edition.
        QByteArray original;
        {
            QFile f(moteur.Pages->chemin());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            original = f.readAll();
        }
        ecran.reponds(QStringLiteral("Oui"));
        pilote->clique(v->Bouton(11));
        // The archiving may end after the click has returned, so the test waits for the library
        // file instead of looking once.
        ASSERT_TRUE(pilote->attend([&] { return QFile::exists(win::cheminLinux(bibliotheque)); }))
            << boites().join(u'|').left(2000).toStdString();
        EXPECT_EQ(EditionsArchivees(bibliotheque).at(0).titre, QStringLiteral("Pièces de mars"));
        EXPECT_EQ(ApercuOuvert(), nullptr);

        // The request for an archived edition comes through the scripted screen. The hook opens
        // the real window on that same request, so the choice made with F2 goes back to the caller
        // in d.
        ecran.quandOuverture(QStringLiteral("frmEdtRest"), [this](core::LogiqueFenetre& l, core::ModeOuverture) {
            auto& d = dynamic_cast<DemandeEditionArchivee&>(l);
            pilote->quandAffichee(QStringLiteral("frmEdtRest"), [this](forms::Form& f) {
                auto& r = dynamic_cast<frmEdtRest&>(f);
                pilote->cliqueNoeud(r.OutLine, QStringLiteral("E1"));
                pilote->focus(r.OutLine);
                pilote->touche(forms::vbKeyF2);
            });
            forms::Nouvelle<frmEdtRest>().SaisieEdition(d);
            return true;
        });
        OuvreEditionsArchivees();
        // Fetched again, since the earlier pointer belonged to a preview that is now closed.
        v = ApercuOuvert();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->label(1).Caption(), QStringLiteral("1/3"));
        ASSERT_TRUE(moteur.Pages);
        QFile f(moteur.Pages->chemin());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Compared byte for byte, so a change in the page file's headers would be caught as well
        // as one in the text.
        EXPECT_EQ(f.readAll(), original) << "the restored edition is recorded as it was produced";
        // The single box is the one answered "Oui" when archiving; the restore must add none.
        EXPECT_TRUE(boites().size() == 1) << boites().join(u'|').toStdString();
        pilote->clique(v->Bouton(6));
        // The shared base lets go of its handle before the database is closed, so nothing is left
        // holding a closed one.
        core::base().DbParam = dao::Database();
        db.Close();
    }

} // namespace
} // namespace print::test
