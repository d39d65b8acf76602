// The program's own PDF printer: always in the printer list, the default one of a computer
// without a print queue, and an edition printed on it written into a PDF file the user names,
// proposed under its title and the day's date in the user's documents folder.

#include "print/choiximprimante.h"
#include "print/impression.h"
#include "print/imprimante.h"
#include "tests/print/impression_support.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

namespace print::test {
namespace {

    // One set of system queues with the rows and the choice expected from it. The rows are
    // compared in order, so the place of "PDF" after the queues is checked too.
    struct CasListe
    {
        const char* nom;
        QList<InfoImprimante> files;
        // Empty when the system names no default queue; the first row is then the one chosen.
        const char* parDefaut;
        QStringList lignes; // name and port of each row
        const char* choisie;
    };

    // Joins the engine fixture to the parameter, so that each case starts from a fresh state.
    class ListePdf : public ImpressionTest, public ::testing::WithParamInterface<CasListe>
    {
    };

    // The printers' window and the engine read the same list: "PDF" comes after the queues, and
    // is chosen only when there is none.
    TEST_P(ListePdf, LImprimantePdfEstToujoursOfferte)
    {
        EnregistreImprimantes(GetParam().files, QString::fromLatin1(GetParam().parDefaut));
        moteur.Courante = {};
        // Starts at -1, which no row can have, so the check below proves that the call filled it
        // in. That check also guards lignes.at(choisie), which needs a valid index.
        int choisie = -1;
        const QList<LigneImprimante> lignes = LignesImprimantes(choisie);
        QStringList vues;
        for (const LigneImprimante& l : lignes) vues << l.nom + QLatin1Char(' ') + l.port;
        EXPECT_EQ(vues, GetParam().lignes);
        ASSERT_GE(choisie, 0);
        EXPECT_EQ(lignes.at(choisie).nom, QString::fromLatin1(GetParam().choisie));
        // The engine's default must be the row the window marks, or the user would see one printer
        // chosen and print on another.
        EXPECT_EQ(ImprimanteParDefaut().Nom, QString::fromLatin1(GetParam().choisie));
        EXPECT_EQ(ImprimanteNommee(QStringLiteral("PDF,PDF:")).Pilote, QStringLiteral("Vurezo PDF"));
    }

    // In the last case the system's default is the queue "pdf" itself. It leaves the list, its
    // name being compared without regard to case, and the choice moves on to "Bureau", the first
    // queue left.
    INSTANTIATE_TEST_SUITE_P(Files, ListePdf,
        ::testing::Values(CasListe { "SansFile", {}, "", { "PDF PDF:" }, "PDF" },
            CasListe { "UneFileParDefaut", { { "Bureau", "Laser" } }, "Bureau", { "Bureau Bureau:", "PDF PDF:" }, "Bureau" },
            CasListe { "SansFileParDefautLaPremiere", { { "Bureau", "Laser" }, { "Cuisine", "Laser" } }, "",
                { "Bureau Bureau:", "Cuisine Cuisine:", "PDF PDF:" }, "Bureau" },
            // A queue of the same name (cups-pdf's) gives way to the program's own printer.
            CasListe { "FileDuMemeNom", { { "pdf", "CUPS-PDF" }, { "Bureau", "Laser" } }, "pdf",
                { "Bureau Bureau:", "PDF PDF:" }, "Bureau" }),
        [](const auto& i) { return std::string(i.param.nom); });

    // A computer without queues, whose home and settings folders lie in the test's temporary
    // folder. The paths proposed for the PDF file then depend only on what each test creates
    // there, not on the account running it.
    class ImprimantePdf : public ImpressionTest
    {
    protected:
        void SetUp() override
        {
            ImpressionTest::SetUp();
            EnregistreImprimantes({}, QString());
            moteur.Courante = {};
            maison = temp.filePath(QStringLiteral("maison"));
            QDir().mkpath(maison);
            // Both variables are needed: HOME gives the home folder, and XDG_CONFIG_HOME the place
            // where user-dirs.dirs is looked up. The folder "config" is not made here, so by
            // default there is no such setting.
            garde(QByteArrayLiteral("HOME"), maison.toLocal8Bit());
            garde(QByteArrayLiteral("XDG_CONFIG_HOME"), temp.filePath(QStringLiteral("config")).toLocal8Bit());
        }
        void TearDown() override
        {
            // The environment belongs to the whole process, so it is put back for the tests that
            // follow. A null value marks a variable that did not exist, which is removed again
            // instead of being left empty.
            for (const auto& [nom, valeur] : avant) {
                if (valeur.isNull())
                    qunsetenv(nom.constData());
                else
                    qputenv(nom.constData(), valeur);
            }
            ImpressionTest::TearDown();
        }
        void garde(const QByteArray& nom, const QByteArray& valeur)
        {
            // The old value is read before the new one is written. TearDown restores in the order
            // of saving, so a name is to be saved once per test: a second entry would bring back
            // the test's own value.
            avant.append({ nom, qEnvironmentVariableIsSet(nom.constData()) ? qgetenv(nom.constData()) : QByteArray() });
            qputenv(nom.constData(), valeur);
        }
        // The desktop's own documents folder, as the user's settings name it.
        void documentsDuBureau(const QString& ligne)
        {
            QDir().mkpath(temp.filePath(QStringLiteral("config")));
            QFile f(temp.filePath(QStringLiteral("config/user-dirs.dirs")));
            // A fatal assertion leaves only this helper, not the test that called it, so callers
            // wrap the call in ASSERT_NO_FATAL_FAILURE. The file is closed, and so written out,
            // when f goes out of scope.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(ligne.toUtf8() + '\n');
        }
        QString nomDuJour(const QString& titre) const
        {
            // The day is written with dashes, since a slash would cut the file name into folders.
            return titre + QLatin1Char(' ') + QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(".pdf");
        }

        QString maison;
        // The variables changed and their former values, a null value meaning that the variable
        // was not set.
        QList<std::pair<QByteArray, QByteArray>> avant;
    };

    TEST_F(ImprimantePdf, SansFileLImprimanteSoigneeEcritLePdfSousLeNomChoisi)
    {
        // The proposal goes into "Documents" only if the folder exists, so it is made before
        // printing.
        QDir().mkpath(maison + QStringLiteral("/Documents"));
        // The answer the fake file dialog gives. It differs from the proposed name, which shows
        // that the user's choice is the one written.
        services.fichierPdf = temp.filePath(QStringLiteral("journal.pdf"));
        // Careful and quick printing both end in the PDF file here. Mode "R" asks for no control
        // sequences on this printer, unlike on a real queue.
        for (const char* sortie : { "I", "R" }) {
            TravailImpression t = travail(QString::fromLatin1(sortie));
            t.Titre = QStringLiteral("Journal des ventes");
            EXPECT_TRUE(moteurImpression().ImprimeEdition(t)) << sortie;
        }
        EXPECT_TRUE(ecran.boites().isEmpty()) << ecran.boites().value(0).texte.toStdString();
        EXPECT_EQ(services.titresDialogue, QStringList(2, QStringLiteral("Enregistrer l'édition sous")))
            << "each print asks its file";
        // The second proposal is the same as the first: it is built from the title and the day,
        // not from the file chosen before.
        EXPECT_EQ(services.propositionsPdf,
            QStringList(2, maison + QStringLiteral("/Documents/") + nomDuJour(QStringLiteral("Journal des ventes"))));
        EXPECT_EQ(fabrique.journal.nombre(QStringLiteral("fichier ") + services.fichierPdf), 2);
        EXPECT_EQ(services.copies, 2);
        ASSERT_FALSE(fabrique.demandes.isEmpty());
        EXPECT_EQ(fabrique.demandes.last().genre, GenreSortie::Pdf);
        // The PDF state lasts for one job only, or a later print on a real printer would still go
        // to a file.
        EXPECT_FALSE(moteur.SortiePDF);
    }

    // Letters printed one job each as a run on the program's PDF printer: the file is asked for
    // the first letter only, and every letter is a page of that one document.
    TEST_F(ImprimantePdf, UneSerieSurLImprimantePdfDemandeLeFichierUneFois)
    {
        QDir().mkpath(maison + QStringLiteral("/Documents"));
        services.fichierPdf = temp.filePath(QStringLiteral("relances.pdf"));
        {
            // The object's lifetime is the run: the document stays open from one job to the next
            // and is ended when the object is destroyed. The counts are therefore read after the
            // closing brace.
            const SerieEditions serie;
            for (int i = 0; i < 3; ++i) {
                TravailImpression t = travail(QStringLiteral("I"));
                t.Titre = QStringLiteral("Relance Clients");
                EXPECT_TRUE(moteurImpression().ImprimeEdition(t));
            }
        }
        // Three jobs give one question, one file, three pages and a single end of document.
        EXPECT_EQ(services.titresDialogue.size(), 1);
        EXPECT_EQ(fabrique.journal.nombre(QStringLiteral("fichier ") + services.fichierPdf), 1);
        EXPECT_EQ(fabrique.journal.nombre(QStringLiteral("page")), 3);
        EXPECT_EQ(fabrique.journal.nombre(QStringLiteral("fin document")), 1);
        EXPECT_TRUE(ecran.boites().isEmpty()) << ecran.boites().value(0).texte.toStdString();
    }

    TEST_F(ImprimantePdf, LaBoiteAnnuleeNImprimeRien)
    {
        // No file is set in services.fichierPdf, and the fake dialog then answers as a cancelled
        // one.
        TravailImpression t = travail(QStringLiteral("I"));
        EXPECT_FALSE(moteurImpression().ImprimeEdition(t));
        EXPECT_EQ(services.titresDialogue.size(), 1);
        EXPECT_EQ(services.copies, 0);
        // The question comes before the document is opened, so a refusal leaves no trace on the
        // device, and no error box either.
        EXPECT_TRUE(fabrique.journal.evenements.isEmpty());
        EXPECT_EQ(proprietaire.codes, QList<int> { ImpressionTerminee }) << "the job still ends";
        EXPECT_EQ(t.ModeSortie, QStringLiteral("I")) << "the caller's job is left as it was";
        EXPECT_TRUE(ecran.boites().isEmpty());
    }

    // The preview lays its pages out as the file will have them.
    TEST_F(ImprimantePdf, LApercuEstMisEnPageCommeLePdf)
    {
        // The fixture registers no queue, so the default is the "PDF" printer itself.
        moteur.Courante = ImprimanteParDefaut();
        moteur.Travail = travail(QStringLiteral("E"));
        ASSERT_TRUE(InitImprimante());
        ASSERT_EQ(fabrique.demandes.size(), 1);
        // A single device is asked for, and it is the PDF one although the job is a preview: page
        // size and margins then come from the same source as in the file.
        EXPECT_EQ(fabrique.demandes.at(0).genre, GenreSortie::Pdf);
        EXPECT_TRUE(moteur.DCImpression);
    }

    // A title and the file name it must give, without the date and the extension, which the test
    // adds itself.
    struct CasNomPropose
    {
        const char* nom;
        const char* titre;
        const char* fichier; // before the date
    };

    class NomPropose : public ImprimantePdf, public ::testing::WithParamInterface<CasNomPropose>
    {
    };

    TEST_P(NomPropose, TitreEtDateSansCaractereInterdit)
    {
        // The date is passed in, so the expected name is fixed: 16 December 2026 gives "
        // 16-12-2026.pdf". No "Documents" folder is made here, so the path is the home folder
        // itself.
        const QString propose = FichierPdfPropose(QString::fromUtf8(GetParam().titre), QDate(2026, 12, 16));
        EXPECT_EQ(propose, maison + QLatin1Char('/') + QString::fromUtf8(GetParam().fichier) + QStringLiteral(" 16-12-2026.pdf"));
    }

    // Each forbidden character becomes one dash, with none merged: "| *?" gives "- --". Tabs and
    // line ends are treated alike. Blanks and dots are dropped at both ends only, and a title with
    // nothing left becomes "Edition".
    INSTANTIATE_TEST_SUITE_P(Titres, NomPropose,
        ::testing::Values(CasNomPropose { "Simple", "Journal des ventes", "Journal des ventes" },
            CasNomPropose { "Accents", "Balance âgée", "Balance âgée" },
            CasNomPropose { "Separateurs", "Journal 01/2026 : ventes\\achats", "Journal 01-2026 - ventes-achats" },
            CasNomPropose { "Jokers", "Bilan <2026> \"final\" | *?", "Bilan -2026- -final- - --" },
            CasNomPropose { "Controles", "Ventes\tdu\nmois", "Ventes-du-mois" },
            CasNomPropose { "PointsEtBlancs", "  ..Grand livre..  ", "Grand livre" },
            CasNomPropose { "Vide", "", "Edition" }, CasNomPropose { "QueDesPoints", "...", "Edition" }),
        [](const auto& i) { return std::string(i.param.nom); });

    TEST_F(ImprimantePdf, UnTitreTresLongEstCoupe)
    {
        // The limit is in bytes, not in letters: 400 é take 800 bytes in UTF-8, and the date and
        // extension add 15 more, so the title itself has to be cut.
        const QString propose = FichierPdfPropose(QString(400, u'é'), QDate(2026, 12, 16));
        EXPECT_LT(QFileInfo(propose).fileName().toUtf8().size(), 255) << "a file name holds at most 255 bytes";
    }

    // What the desktop's settings say, the folders that really exist, and the folder that must be
    // proposed.
    struct CasDocuments
    {
        const char* nom;
        const char* reglage; // the line of user-dirs.dirs; none when empty
        QStringList dossiers; // made under the home folder
        const char* attendu; // under the home folder
    };

    class DossierDocuments : public ImprimantePdf, public ::testing::WithParamInterface<CasDocuments>
    {
    };

    TEST_P(DossierDocuments, LeDossierDuBureauSinonDocumentsSinonLaMaison)
    {
        for (const QString& d : GetParam().dossiers) QDir().mkpath(maison + QLatin1Char('/') + d);
        // An empty setting writes no file at all, which is not the same as a file without the
        // entry.
        if (*GetParam().reglage) ASSERT_NO_FATAL_FAILURE(documentsDuBureau(QString::fromUtf8(GetParam().reglage)));
        // The last case expects ".", the home folder itself; cleanPath turns "maison/." into the
        // plain path that absolutePath returns.
        const QString attendu = QDir::cleanPath(maison + QLatin1Char('/') + QString::fromUtf8(GetParam().attendu));
        EXPECT_EQ(QFileInfo(FichierPdfPropose(QStringLiteral("Bilan"), QDate(2026, 1, 2))).absolutePath(), attendu);
    }

    // The desktop's folder wins over "Documents" when both exist. A folder that is named but not
    // on the disk is passed over, and the home folder is the last resort.
    INSTANTIATE_TEST_SUITE_P(Reglages, DossierDocuments,
        ::testing::Values(
            CasDocuments { "DuBureau", "XDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"", { "Mes documents", "Documents" }, "Mes documents" },
            CasDocuments { "SansReglage", "", { "Documents" }, "Documents" },
            CasDocuments { "ReglageAbsentDuDisque", "XDG_DOCUMENTS_DIR=\"$HOME/Perdu\"", { "Documents" }, "Documents" },
            CasDocuments { "NiReglageNiDocuments", "", {}, "." }),
        [](const auto& i) { return std::string(i.param.nom); });

    // Without any printer at all, the message names only what the user can choose: the preview
    // and the "PDF" printer, which the list then offers.
    TEST_F(ImprimantePdf, LeMessageSansImprimanteNeNommeQueDesChoixQuiExistent)
    {
        // Writing no value removes the entry, so not even a default printer is left to the engine.
        win::WriteProfileString(QStringLiteral("windows"), QStringLiteral("device"), std::nullopt);
        moteur.Travail = travail(QStringLiteral("I"));
        EXPECT_FALSE(InitImprimante());
        ASSERT_EQ(ecran.boites().size(), 1);
        const QString texte = ecran.boites().at(0).texte;
        EXPECT_TRUE(texte.contains(QStringLiteral("choisissez l'aperçu ou l'imprimante \"PDF\"."))) << texte.toStdString();
        EXPECT_FALSE(texte.contains(QStringLiteral("document PDF"))) << texte.toStdString();
        int choisie = -1;
        // The list is read after the refusal to check that the message holds true: "PDF" is indeed
        // its only row.
        const QList<LigneImprimante> lignes = LignesImprimantes(choisie);
        ASSERT_EQ(lignes.size(), 1);
        EXPECT_EQ(lignes.at(0).nom, QStringLiteral("PDF"));
    }

} // namespace
} // namespace print::test
