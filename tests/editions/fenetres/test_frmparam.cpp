// The edition designer "Paramétrages des éditions": the editions of the rubric settings' menu, the
// parameter sets of the one chosen, copied, renamed and deleted through the buttons, a script
// checked with its line before it is saved, the menu option opening it.

#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/modbase.h"
#include "core/processus.h"
#include "dialogs/saisie.h"
#include "editions/fenetres/frmparam.h"
#include "installation/installation.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/win/machine.h"
#include "print/etat.h"
#include "print/modele.h"
#include "print/modelesource.h"
#include "print/parametrages.h"
#include "session/editions.h"
#include "session/commandes.h"
#include "tests/print/impression_support.h"
#include "tests/support/fichiers.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <QTemporaryDir>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

namespace editions {
namespace {

    // Every test gets its own temporary machine root and data folder, so the sets it copies,
    // renames or imports are gone with it. The window is opened by its name, as the program does,
    // and driven by clicks; results are then read from the lists, from the message boxes collected
    // by the scripted screen, and from the parameter database itself.
    class FrmParamTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(temp.isValid());
            win::definitRacineMachine(temp.path());
            core::reinitialiseChaine();
            // A data folder as the installation leaves it, which is also the company's folder here.
            const QString donnees = temp.filePath(QStringLiteral("donnees"));
            installation::InstalleMaitresEditions(donnees, QStringLiteral(VZ_PROGRAMME_CONSTRUIT));
            core::programme().RepDonnees = vztest::dossierWindows(donnees);
            // Both folders are the same one here, so the masters just installed serve as the
            // company's own files with no copying step.
            core::dossier().RepDossier = core::programme().RepDonnees;
            pilote = std::make_unique<forms::Pilote>();
            enregistreConcepteur();
        }
        void TearDown() override
        {
            // Checked after each test: an error the pilot collected along the way fails the test
            // even when every expectation in its body held.
            EXPECT_TRUE(pilote->erreurs().isEmpty()) << pilote->descriptionsErreurs().join(u'\n').toStdString();
            // A test may have closed the designer itself, and then the lookup gives null.
            // Otherwise it is unloaded here, while the pilot still exists.
            if (auto* f = forms::Pilote::fenetre(QStringLiteral("frmParam"))) forms::Unload(*f);
            // Undoes the registration made in SetUp, which would otherwise stay in the session for
            // the next test.
            session::RetireOuvreur(QStringLiteral("frmParam"));
            pilote.reset();
            core::FermeBasesAux();
            core::reinitialiseChaine();
            win::definitRacineMachine(QString());
        }
        // The cast relies on the name alone, since the lookup returns a general form. The checks
        // are EXPECT because a fatal ASSERT can only be used in a function returning void.
        frmParam& ouvre()
        {
            EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmParam")));
            auto* f = forms::Pilote::fenetre(QStringLiteral("frmParam"));
            EXPECT_NE(f, nullptr);
            return static_cast<frmParam&>(*f);
        }
        QStringList liste(forms::ListBox& l)
        {
            QStringList t;
            for (int i = 0; i < l.ListCount(); ++i)
                t << l.List(i);
            return t;
        }
        // Reads the stored bytes straight from the database, past the window, so a test sees what
        // was really written. It looks at EDJOU sets only, the edition the tests choose, and a
        // number with no row gives an empty array.
        QByteArray data(int numero)
        {
            dao::Recordset rs = core::base().DbParam.OpenRecordset(
                QStringLiteral("SELECT Data FROM Param WHERE TypParam = 'EDJOU' AND NumParam = %1").arg(numero));
            const QByteArray d = rs.Eof() ? QByteArray() : rs(0).Value().octetsBrut();
            rs.Close();
            return d;
        }

        // Declared first, so destroyed last: the folder is removed only after the members below it
        // are gone.
        QTemporaryDir temp;
        core::EcranScript ecran;
        std::unique_ptr<forms::Pilote> pilote;
        core::Processus m_processus { core::Processus::Plateforme::Neuve };
    };

    TEST_F(FrmParamTest, CopierLeJournalStandardPuisLeRenommer)
    {
        frmParam& w = ouvre();
        EXPECT_EQ(w.Caption(), QStringLiteral("Paramétrages des éditions"));
        // Only the first two rows are compared, so the list may grow after them. A row holds the
        // edition's code and its title, separated by a tab.
        EXPECT_EQ(liste(w.lstEdition).mid(0, 2),
            (QStringList { QStringLiteral("SYS_MODELE\tModèle des listes"), QStringLiteral("SYS_EDEC\tEdition écran") }));
        ASSERT_TRUE(w.ChoisitEdition(QStringLiteral("EDJOU")));
        EXPECT_EQ(liste(w.lstParam), (QStringList { "1. Standard", "2. Archivage DGI" }));
        EXPECT_EQ(w.Saisie.Text(), QStringLiteral("Standard"));
        EXPECT_TRUE(w.txtScript.Text().contains(QStringLiteral("Imprimer \"EnteteJournal...TotalJournal\" Différé")));

        pilote->clique(w.Bouton(frmParam::BoutonCopier));
        EXPECT_EQ(liste(w.lstParam), (QStringList { "1. Standard", "2. Archivage DGI", "3. Copie de Standard" }));
        // The copy becomes the current set, which the rename and the deletion below depend on:
        // neither selects a row first.
        EXPECT_EQ(w.ParametrageCourant(), 3);
        EXPECT_EQ(data(3), data(1)) << "the copy is the same model, byte for byte";

        // Renaming takes the new name from this field. The set keeps its number, 3, which is row 2
        // of the list because rows count from zero.
        pilote->saisit(w.Saisie, QStringLiteral("Journal de la boulangerie"));
        pilote->clique(w.Bouton(frmParam::BoutonRenommer));
        EXPECT_EQ(w.lstParam.List(2), QStringLiteral("3. Journal de la boulangerie"));

        // The picture is taken only when VZ_IMAGES names a folder; an ordinary run skips it.
        if (const QString dossier = qEnvironmentVariable("VZ_IMAGES"); !dossier.isEmpty()) {
            EXPECT_TRUE(pilote->capture(w, dossier + QStringLiteral("/editions/parametrages-editions.png")));
        }

        // The answer has to be queued before the click, because the confirmation box opens and is
        // answered during it.
        ecran.reponds(QStringLiteral("&Oui"));
        pilote->clique(w.Bouton(frmParam::BoutonSupprimer));
        EXPECT_EQ(liste(w.lstParam), (QStringList { "1. Standard", "2. Archivage DGI" }));
        // One box for the whole test, the confirmation of the deletion: copying and renaming asked
        // nothing.
        EXPECT_EQ(ecran.boites().size(), 1);
        EXPECT_EQ(ecran.inattendues(), 0);
        pilote->clique(w.Bouton(frmParam::BoutonFermer));
        EXPECT_EQ(forms::Pilote::fenetre(QStringLiteral("frmParam")), nullptr);
    }

    TEST_F(FrmParamTest, UnScriptSansFinSiEstRefuseAvecSaLigneSelectionnee)
    {
        frmParam& w = ouvre();
        ASSERT_TRUE(w.ChoisitEdition(QStringLiteral("EDJOU")));
        // Taken before the text is touched, to compare once the save has been refused.
        const QByteArray avant = data(1);
        w.txtScript.Text(QStringLiteral("PageDef \"HautPage...BasPage\"\nSi Vrai Alors\n Imprimer Detail\nImprimer TotalGeneral"));
        pilote->clique(w.Bouton(frmParam::BoutonVerifier));
        ASSERT_EQ(ecran.boites().size(), 1);
        EXPECT_EQ(ecran.boites().at(0).texte, QStringLiteral("Erreur 1002 dans le script, ligne 2 :\nBloc « Si » non fermé"));
        EXPECT_EQ(w.txtScript.SelText(), QStringLiteral("Si Vrai Alors"));
        // Saving runs the check again and shows a second box. The list of boxes is never emptied
        // in this test, so the counts go 1, 2, 3 and the last message is at index 2.
        pilote->clique(w.Bouton(frmParam::BoutonEnregistrer));
        EXPECT_EQ(ecran.boites().size(), 2);
        EXPECT_EQ(data(1), avant) << "a script refused is not saved";

        w.txtScript.Text(w.txtScript.Text() + QStringLiteral("\nFin Si"));
        pilote->clique(w.Bouton(frmParam::BoutonVerifier));
        ASSERT_EQ(ecran.boites().size(), 3);
        EXPECT_EQ(ecran.boites().at(2).texte, QStringLiteral("Le script est correct."));
    }

    // "&Essai;F4" prints the chosen set without its script: every block once, its fields showing
    // sample values instead of data.
    TEST_F(FrmParamTest, LEssaiImprimeChaqueBlocAvecDesValeursDExemple)
    {
        print::Etat& moteur = print::etatNeuf();
        print::test::FabriqueEnregistreuse fabrique;
        moteur.Fabrique = &fabrique;
        moteur.Courante = { QStringLiteral("Bureau"), QStringLiteral("Laser"), QStringLiteral("Bureau:") };
        frmParam& w = ouvre();
        ASSERT_TRUE(w.ChoisitEdition(QStringLiteral("EDJOU")));
        w.SortieEssai = QStringLiteral("I");
        pilote->clique(w.Bouton(frmParam::BoutonEssai));
        // The engine holds a pointer to the local factory, so it is renewed before that factory
        // goes out of scope. The journal belongs to the factory and can still be read afterwards.
        print::etatNeuf();
        const QStringList t = fabrique.journal.textes();
        const std::string tout = t.join(u'|').toStdString();
        // The streamed message is evaluated only when the check fails, that is when there is at
        // least one box, so first() never meets an empty list.
        EXPECT_TRUE(ecran.boites().isEmpty()) << ecran.boites().first().texte.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Essai : Standard"))) << tout;
        bool croix = false, neufs = false;
        for (const QString& x : t) {
            // The text must be made of X alone and be at least three long: "XXXX" counts, "XX" and
            // "XXL" do not.
            croix = croix || (x.size() >= 3 && x.count(u'X') == x.size());
            // Only the two ends are compared, so "99 999,99" matches whatever character separates
            // the thousands.
            neufs = neufs || (x.startsWith(QLatin1String("99")) && x.endsWith(QLatin1String(",99")));
        }
        EXPECT_TRUE(croix) << "a run of X for a text field: " << tout;
        EXPECT_TRUE(neufs) << "99 999,99 for an amount: " << tout;
        // Both count and contains compare whole texts, not parts of them: a text such as "10,00"
        // would not be taken for "0,00" below.
        EXPECT_EQ(t.count(QStringLiteral("Total général")), 1) << "each block once: " << tout;
        // The totals are statistics, which the test print never counts: they show samples too.
        EXPECT_FALSE(t.contains(QStringLiteral("0,00"))) << tout;
    }

    // "E&xporter;F10" writes the chosen set into a library of extension "prm" (the toolbox's
    // library logic); "&Importer;F9" brings it back as a new set of the edition, named anew when
    // its name is taken, under the first free number, the same bytes.
    TEST_F(FrmParamTest, UnParametrageExporteEnBibliothequeRevientSousLePremierNumeroLibre)
    {
        frmParam& w = ouvre();
        ASSERT_TRUE(w.ChoisitEdition(QStringLiteral("EDJOU")));
        const QString prm = temp.filePath(QStringLiteral("journaux.prm"));
        pilote->dialogues().repondsFichier(prm);
        pilote->clique(w.Bouton(frmParam::BoutonExporter));
        ASSERT_EQ(pilote->dialogues().demandes().size(), 1);
        // A copy, kept to examine the request made by the export.
        const forms::DemandeDialogue d = pilote->dialogues().demandes().at(0);
        EXPECT_EQ(d.type, forms::DemandeDialogue::Type::Enregistrer);
        EXPECT_EQ(d.titre, QStringLiteral("Sélection/création de la bibliothèque de paramétrage(s)"));
        EXPECT_EQ(d.fichier, QStringLiteral("PrmExp.prm"));
        EXPECT_TRUE(d.filtre.startsWith(QStringLiteral("Fichiers prm|*.prm|"))) << d.filtre.toStdString();
        ASSERT_EQ(ecran.boites().size(), 1);
        EXPECT_EQ(ecran.boites().at(0).texte, QStringLiteral("Paramétrage exporté avec succès."));

        QStringList proposes;
        // Stands in for the user when the name is asked. The proposed text is noted before being
        // replaced, and the list is captured by reference, so it must outlive the click on
        // Importer.
        ecran.quandOuverture(QStringLiteral("frmInput"), [&](core::LogiqueFenetre& l, core::ModeOuverture) {
            // A cast to a reference throws if the window opened under this name is of another
            // type, instead of going on with a null pointer.
            auto& saisie = dynamic_cast<dialogs::DemandeSaisie&>(l);
            proposes << saisie.texte;
            saisie.texte = QStringLiteral("Journal importé");
            saisie.valide = true;
            return true;
        });
        pilote->dialogues().repondsFichier(prm);
        pilote->clique(w.Bouton(frmParam::BoutonImporter));
        // A list of exactly one entry also shows that the name was asked once. The proposal
        // includes its quotation marks.
        EXPECT_EQ(proposes, QStringList { QStringLiteral("\"Nouveau Paramétrage\"") }) << "the name Standard is taken";
        EXPECT_EQ(liste(w.lstParam), (QStringList { "1. Standard", "2. Archivage DGI", "3. Journal importé" }));
        EXPECT_EQ(w.ParametrageCourant(), 3);
        // Numbers 1 and 2 are taken, hence 3. Equal bytes show that the trip through the library
        // changed nothing in the model.
        EXPECT_EQ(data(3), data(1));
        // The last box, because the export's own success message is still first in the list.
        EXPECT_EQ(ecran.boites().last().texte, QStringLiteral("Paramétrage(s) importé(s) avec succès."));
    }

    // What the designer refuses to import, each with its message, nothing written: a file of
    // another extension, a library whose model cannot be read, one whose script does not compile,
    // one that holds no set of the edition.
    TEST_F(FrmParamTest, UneBibliothequeQuiNePeutEntrerEstRefuseeSansRienEcrire)
    {
        struct Cas
        {
            const char* nom;
            const char* fichier;
            // Damages the library once it has been exported. Null means that no library is made at
            // all.
            std::function<void(dao::Database&)> abime;
            const char* message;
        };
        // Builds the damaging step for given bytes. They are captured by value because the step
        // runs later, in the loop, when the parameter no longer exists. The edit applies to the
        // row the table opens on, the set just exported.
        const auto donnees = [](const QByteArray& octets) {
            return [octets](dao::Database& bib) {
                dao::Recordset rs = bib.OpenRecordset(QStringLiteral("Param"), dao::dbOpenTable);
                rs.Edit();
                rs(QStringLiteral("Data")).setValue(vb::Variant(octets));
                rs.Update();
                rs.Close();
            };
        };
        // A well-formed model whose only defect is the open block, so it gets past the reading and
        // is stopped by the script. The message is the same as for unreadable bytes.
        print::ModeleEdition sansFinSi;
        sansFinSi.script = "Si Vrai Alors\r\nImprimer Detail\r\n";
        // The .txt file is never created, so its extension alone must be enough to refuse it. The
        // last case keeps a good model but files it under another edition, so a search for EDJOU
        // finds nothing.
        const std::vector<Cas> cas {
            { "autre extension", "journaux.txt", nullptr, "La bibliothèque de paramétrage(s) doit être de type\nprm ! Renouveler la sélection ?" },
            { "modèle illisible", "abime.prm", donnees(QByteArray("n'importe quoi")),
                "Ce paramétrage n'est pas un fichier valide !\nImpossible d'effectuer l'import." },
            { "script sans Fin Si", "script.prm", donnees(print::DonneesModele(sansFinSi)),
                "Ce paramétrage n'est pas un fichier valide !\nImpossible d'effectuer l'import." },
            { "autre édition", "autre.prm",
                [](dao::Database& bib) { bib.Execute(QStringLiteral("UPDATE Param SET TypParam = 'GDLIVRE'")); },
                "La base sélectionnée de comprend pas\nde paramétrage(s) à importer !" },
        };
        frmParam& w = ouvre();
        ASSERT_TRUE(w.ChoisitEdition(QStringLiteral("EDJOU")));
        // One window serves all the cases, so a set let in by one of them would also show in the
        // list of the next.
        for (const Cas& c : cas) {
            SCOPED_TRACE(c.nom);
            const QString fichier = temp.filePath(QString::fromUtf8(c.fichier));
            if (c.abime) {
                pilote->dialogues().repondsFichier(fichier);
                pilote->clique(w.Bouton(frmParam::BoutonExporter));
                dao::Database bib = dao::DBEngine().OpenDatabase(fichier);
                c.abime(bib);
                // Closed before the import, so the change is complete when the designer opens the
                // file itself.
                bib.Close();
            }
            // Drops the export's success message, so that the single box counted below is the
            // import's.
            ecran.vide();
            // The message about the extension is a question, whether to select again; Non ends the
            // import there, as only one file has been queued.
            ecran.reponds(QStringLiteral("Non"));
            pilote->dialogues().repondsFichier(fichier);
            pilote->clique(w.Bouton(frmParam::BoutonImporter));
            ASSERT_EQ(ecran.boites().size(), 1);
            EXPECT_EQ(ecran.boites().at(0).texte, QString::fromUtf8(c.message));
            EXPECT_EQ(liste(w.lstParam), (QStringList { "1. Standard", "2. Archivage DGI" }));
        }
    }

    // Given the main window's icon panel, the designer puts its icons there while it is the active
    // window: each presses its button; they go with the designer.
    TEST_F(FrmParamTest, LesIconesDuConcepteurSontDansLaBarreDuMenuPendantQuIlEstActif)
    {
        // The main window, as the chain knows it: the designer opened from it leaves it enabled.
        forms::Form menu(QStringLiteral("frmMenu"));
        forms::Panel panneau(&menu, QStringLiteral("SSPanel1"));
        menu.Show();
        panneau.Move(0, 0, 9000, 480);
        // Cast to the base class first, so the variant carries a Control pointer and not a Panel
        // one.
        ASSERT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmParam"), { QVariant::fromValue(static_cast<forms::Control*>(&panneau)) }));
        auto& w = static_cast<frmParam&>(*forms::Pilote::fenetre(QStringLiteral("frmParam")));
        ASSERT_TRUE(w.ChoisitEdition(QStringLiteral("EDJOU")));
        // One icon for each command, so an icon's index is also its command's place in that list.
        ASSERT_EQ(w.BoutonIco.Count(), frmParam::CommandesIcones().size());
        QWidget* barre = w.BarreOutils.widgetCree();
        ASSERT_NE(barre, nullptr);
        // The bar lives in another window's widget tree, so closing the designer does not remove
        // it merely by destroying its own children; the end of the test checks that it does go.
        EXPECT_EQ(barre->parentWidget(), panneau.zoneClient()) << "in the main window's panel";
        EXPECT_EQ(w.BoutonIco(1).ToolTipText(), QStringLiteral("Copier le paramétrage"));
        // Same effect as the Copier button in the window.
        pilote->clique(w.BoutonIco(1));
        EXPECT_EQ(liste(w.lstParam), (QStringList { "1. Standard", "2. Archivage DGI", "3. Copie de Standard" }));
        EXPECT_TRUE(w.BarreOutils.Visible()) << "a click on the bar keeps it";

        // Another window active, the main window's own icons show again; back to the designer, its icons.
        forms::Form autre(QStringLiteral("frmAutre"));
        autre.Show();
        EXPECT_FALSE(w.BarreOutils.Visible());
        // Focus on a control of the designer is enough to make it the active window again.
        w.lstParam.SetFocus();
        EXPECT_TRUE(w.BarreOutils.Visible());
        forms::Unload(autre);

        forms::Unload(w);
        // Deletions put off with deleteLater normally wait for the event loop, which is not
        // running here. They are carried out now, otherwise the search below could still find the
        // icons.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(panneau.zoneClient()->findChildren<QWidget*>().isEmpty()) << "the icons go with the designer";
        forms::Unload(menu);
    }

    // The contract of docs/editions.md: each edition whose windows are all built has at least one
    // parameter set in the master the installation gives every new company.
    TEST_F(FrmParamTest, ChaqueEditionDUneFenetreConstruiteAAuMoinsUnParametrage)
    {
        QFile doc(QStringLiteral(VZ_DOC_EDITIONS));
        ASSERT_TRUE(doc.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString texte = QString::fromUtf8(doc.readAll());
        // Window names are written between backquotes in the table; the group captures the name
        // without them.
        const QRegularExpression nomFenetre(QStringLiteral("`([A-Za-z][A-Za-z0-9_]*)`"));
        // No designer is opened in this test, so the parameter database is opened directly before
        // being queried.
        session::OuvreParamEdition();
        int verifiees = 0;
        // Set at the header and never cleared: what precedes the table is ignored, and later lines
        // are filtered by their shape.
        bool table = false;
        for (const QString& ligne : texte.split(u'\n')) {
            if (ligne.startsWith(QLatin1String("| Code | Window |"))) table = true;
            if (!table || !ligne.startsWith(QLatin1String("| ")) || ligne.startsWith(QLatin1String("| Code"))) continue;
            // The line starts with a bar, so column 0 is empty: "| A | `b` |" gives "", " A ", "
            // `b` ", "". The codes are at 1 and the windows at 2.
            const QStringList colonnes = ligne.split(u'|');
            if (colonnes.size() < 3) continue;
            QStringList fenetres;
            for (auto it = nomFenetre.globalMatch(colonnes.at(2)); it.hasNext();)
                fenetres << it.next().captured(1);
            // Needed before the next test, since none_of is true on an empty list and a row naming
            // no window would pass as built.
            if (fenetres.isEmpty()) continue;
            // A single window still on the unconnected list is enough to leave out the whole row.
            const bool construites = std::none_of(fenetres.cbegin(), fenetres.cend(), [](const QString& f) {
                return session::FenetresNonBranchees().contains(f, Qt::CaseInsensitive);
            });
            if (!construites) continue;
            // A row may give several codes separated by commas; each must have its own set.
            for (const QString& code : colonnes.at(1).split(u',')) {
                const QString c = code.trimmed();
                EXPECT_FALSE(print::ParametragesEdition(core::base().DbParam, c).Liste().isEmpty())
                    << c.toStdString() << " is printed by " << fenetres.join(u',').toStdString() << " and has no set";
                ++verifiees;
            }
        }
        // Counts codes, not rows. Without this floor, a renamed header or an unreadable table
        // would check nothing and still pass.
        EXPECT_GE(verifiees, 20) << "the table of docs/editions.md was read";
    }

    // Two sides of the same state: the name is off the list of unconnected windows, and an opener
    // answers to it. SetUp registers that opener, so no window needs to be opened here.
    TEST_F(FrmParamTest, LOptionCentSixNEstPlusDansLesFenetresNonBranchees)
    {
        EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("frmParam"), Qt::CaseInsensitive));
        EXPECT_TRUE(session::OuvreurEnregistre(QStringLiteral("frmParam")));
    }

} // namespace
} // namespace editions
