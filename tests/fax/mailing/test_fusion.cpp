// The word-processor merge: the fields of a main document replaced and escaped, the documents
// refused before anything is merged, and the merged letters printed through a stub "soffice"
// (its arguments, one document per third party, the pages drawn into the print job), the
// engine missing or failing, a ".doc" converted once; the real engine when it is installed.

#include "core/ini.h"
#include "fax/fusion.h"
#include "fax/mailing.h"
#include "platform/win/chemins.h"
#include "print/etat.h"
#include "print/impression.h"
#include "tests/fax/mailing/fusion_support.h"
#include "tests/fax/relances/societe_relances.h"
#include "tests/statements/modeles_installes.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

// An archive of these entries, in memory.
QByteArray archive(const QList<QPair<QByteArray, QByteArray>>& entrees)
{
    // The archive goes through a temporary file, read back whole before the folder is removed. The
    // QFile is declared after the folder, so it is destroyed, and closed, first.
    QTemporaryDir d;
    const QString chemin = d.filePath(QStringLiteral("a.zip"));
    int e = 0;
    zip_t* z = zip_open(QFile::encodeName(chemin).constData(), ZIP_CREATE | ZIP_TRUNCATE, &e);
    for (const auto& [nom, octets] : entrees) {
        // The last argument 0 leaves the bytes with the caller: libzip neither copies nor frees
        // them, and reads them when the archive is closed. The entries must therefore stay alive
        // until zip_close.
        zip_source_t* s = zip_source_buffer(z, octets.constData(), static_cast<zip_uint64_t>(octets.size()), 0);
        zip_file_add(z, nom.constData(), s, 0);
    }
    // The entries are written to disk here, so the file can be read after this call and not
    // before.
    zip_close(z);
    QFile f(chemin);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

const QByteArray Mimetype = "application/vnd.oasis.opendocument.text";
// A well-formed content with a single field, «Nom». It is shared by the refused archives whose
// fault lies elsewhere and by the archive accepted at the end of that test.
const QByteArray Contenu = "<?xml version=\"1.0\"?><office:document-content "
                           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"><office:body>«Nom»</office:body>"
                           "</office:document-content>";

// The content.xml of a merged document. The helper that opens the archive takes a path, so the
// bytes are first written to a temporary file.
QByteArray contenu(const QByteArray& odt)
{
    QTemporaryDir d;
    QFile f(d.filePath(QStringLiteral("x.odt")));
    f.open(QIODevice::WriteOnly);
    f.write(odt);
    // Closing flushes the bytes; the archive is then opened again by name and must be complete on
    // disk.
    f.close();
    return vztest::partieZip(f.fileName(), "content.xml");
}

TEST(FusionDocument, LesChampsSontRemplacesParDesValeursEchappees)
{
    const QByteArray modele = fax::DocumentChamps({ QStringLiteral("Nom"), QStringLiteral("Compte"), QStringLiteral("Inconnu") });
    ASSERT_FALSE(modele.isEmpty());
    // A zip local header has 30 fixed bytes and then the entry's name, so bytes 30 to 37 spell the
    // name of the first entry. Byte 8 is the low byte of the compression method, where 0 means
    // stored.
    EXPECT_EQ(modele.mid(30, 8), QByteArray("mimetype")) << "first entry";
    EXPECT_EQ(modele.at(8), 0) << "stored";
    QString raison;
    // The key "NOM" has to fill the field «Nom», so names match whatever their case. "Inconnu" is
    // given no value on purpose.
    const std::optional<QByteArray> fusionne = fax::FusionneDocument(
        modele, { { QStringLiteral("NOM"), QStringLiteral("<b>&'\"") }, { QStringLiteral("Compte"), QStringLiteral("411A") } }, &raison);
    ASSERT_TRUE(fusionne) << raison.toStdString();
    const QByteArray xml = contenu(*fusionne);
    // The five characters special to XML are each replaced: <b>&'" becomes
    // &lt;b&gt;&amp;&apos;&quot;. The field without a value keeps its guillemets, so it stays
    // visible in the letter.
    EXPECT_TRUE(xml.contains("&lt;b&gt;&amp;&apos;&quot; 411A «Inconnu»")) << xml.toStdString();
    EXPECT_EQ(fusionne->mid(30, 8), QByteArray("mimetype"));
}

TEST(FusionDocument, LesDocumentsRefusesNeSontPasFusionnes)
{
    // Two valid entries plus EntreesMaxFusion others, all with different names: the archive
    // exceeds the limit by two, and its number of entries is its one fault.
    QList<QPair<QByteArray, QByteArray>> beaucoup { { "mimetype", Mimetype }, { "content.xml", Contenu } };
    for (int i = 0; i < fax::EntreesMaxFusion; ++i) beaucoup << qMakePair("p/" + QByteArray::number(i), QByteArray("x"));
    // The first two cases are no archives at all. Each of the others departs from the accepted
    // document in a single part: the type, the content, one entry's name or the number of entries.
    const struct
    {
        const char* nom;
        QByteArray octets;
    } cas[] = {
        { "pas une archive", QByteArray("ceci n'est pas un document") },
        { "vide", QByteArray() },
        { "sans type", archive({ { "content.xml", Contenu } }) },
        { "un autre type", archive({ { "mimetype", "application/vnd.oasis.opendocument.spreadsheet" }, { "content.xml", Contenu } }) },
        { "sans contenu", archive({ { "mimetype", Mimetype } }) },
        { "type de document", archive({ { "mimetype", Mimetype },
                                  { "content.xml", "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>" } }) },
        { "XML mal formé", archive({ { "mimetype", Mimetype }, { "content.xml", "<a><b></a>" } }) },
        { "nom qui remonte", archive({ { "mimetype", Mimetype }, { "content.xml", Contenu }, { "../evade", "x" } }) },
        { "nom absolu", archive({ { "mimetype", Mimetype }, { "content.xml", Contenu }, { "/etc/x", "x" } }) },
        { "trop d'éléments", archive(beaucoup) },
    };
    for (const auto& x : cas) {
        // A new string for each case, so that a reason left by the previous refusal cannot satisfy
        // the check.
        QString raison;
        EXPECT_FALSE(fax::FusionneDocument(x.octets, { { QStringLiteral("Nom"), QStringLiteral("A") } }, &raison)) << x.nom;
        EXPECT_FALSE(raison.isEmpty()) << x.nom;
    }
    // The counterpart of the refusals: the same type and content pass once nothing is wrong with
    // them. It also shows that the values may be empty and the reason left out.
    EXPECT_TRUE(fax::FusionneDocument(archive({ { "mimetype", Mimetype }, { "content.xml", Contenu } }), {}));
}

// ---------------------------------------------------------------- merged letters printed

// An engine that notes each job and the pages its owner gives, as the merged letter's model asks.
class MoteurPages : public print::MoteurImpression
{
public:
    QList<print::TravailImpression> travaux;
    QList<QStringList> pages;
    // Plays the part of the model: asks the job's owner for NBPAGES, then for PAGE with each
    // number from 1 to that count. The files are examined during the job because the letter's
    // folder is deleted once it has been printed.
    bool ImprimeEdition(print::TravailImpression& travail) override
    {
        travaux << travail;
        QList<vb::Variant> aucun;
        const long n = vb::CLng(travail.Proprietaire->Proprietaire(QStringLiteral("NBPAGES"), aucun));
        QStringList p;
        for (long i = 1; i <= n; ++i) {
            QList<vb::Variant> args { vb::Variant(i) };
            const QString page = vb::CStr(travail.Proprietaire->Proprietaire(QStringLiteral("PAGE"), args));
            // The answer to PAGE is a marker followed by a Windows path. The marker's length is
            // cut off, and the rest becomes a Linux path that can be opened here.
            const QString fichier = win::cheminLinux(page.mid(print::etat().Marqueurs.value(1).size()));
            // A missing file has size 0 and gives "absente", as does one too small to hold a drawn
            // page. The test then compares words, not sizes.
            p << (QFileInfo(fichier).size() > 100 ? QStringLiteral("image") : QStringLiteral("absente"));
            chemins << fichier;
        }
        pages << p;
        return true;
    }
    // The paths of all the jobs in one flat list, kept so that a test can check afterwards that
    // their folders are gone.
    QStringList chemins;
};

// Runs the merge with a recording print engine in place of the installed one, on a document with
// the two fields Nom and Compte.
class LettresFusionnees : public SocieteRelances
{
protected:
    void SetUp() override
    {
        SocieteRelances::SetUp();
        core::programme().RepDonnees = donneesWin();
        core::programme().FichierIni = donneesWin() + QStringLiteral("VUREZO.ini");
        // The call returns the engine that was installed. It is put back in TearDown, before the
        // fixture's own engine is destroyed.
        avant = print::installeMoteurImpression(&moteur);
        document = tmp.filePath(QStringLiteral("lettre.odt"));
        ecrit(document, fax::DocumentChamps({ QStringLiteral("Nom"), QStringLiteral("Compte") }));
    }
    void TearDown() override
    {
        print::installeMoteurImpression(avant);
        SocieteRelances::TearDown();
    }
    MoteurPages moteur;
    print::MoteurImpression* avant = nullptr;
    QString document;
};

TEST_F(LettresFusionnees, UneLettreParTiersAvecSesValeursEtSesPages)
{
    // This stub yields two pages per document, hence the two "image" entries expected for each
    // letter.
    fusion_test::SofficeFactice soffice(2);
    fax::MailingTiers mailing;
    mailing.criteres.comptes = QStringLiteral("411A,411C,411D");
    // A name with characters special to XML, set before the run, shows that values read from the
    // database are escaped too. 411C is the second account, so its letter is the stub's call
    // number 1.
    execute(QStringLiteral("UPDATE PlanCP SET Nom = '<b>&' WHERE Compte = '411C'"));
    mailing.document = fax::DocumentTraitementTexte;
    // The path is given in its Windows form here and in its Linux form in other tests; the merge
    // takes both.
    mailing.cheminDocument = win::cheminWindows(document);
    // The merge is a replaceable function of the mailing. The real one is plugged in here, so the
    // run goes from the selection to the print job.
    mailing.fusion = fax::ImprimeLettreFusionnee;
    ASSERT_TRUE(mailing.Imprime(QStringLiteral("I"))) << textesBoites().join(u'|').toStdString();
    ASSERT_EQ(moteur.travaux.size(), 3);
    EXPECT_EQ(moteur.travaux.at(0).TypeEdition, QStringLiteral("SYS_FUSION"));
    EXPECT_EQ(moteur.travaux.at(0).ModeSortie, QStringLiteral("I"));
    for (const QStringList& p : moteur.pages) EXPECT_EQ(p, QStringList({ "image", "image" }));
    EXPECT_TRUE(soffice.contenuRecu(0).contains("Client 411A 411A"));
    EXPECT_TRUE(soffice.contenuRecu(1).contains("&lt;b&gt;&amp; 411C")) << soffice.contenuRecu(1).toStdString();
    EXPECT_TRUE(soffice.contenuRecu(2).contains("Client 411D 411D"));
    const QList<QStringList> appels = soffice.appels();
    ASSERT_EQ(appels.size(), 3);
    const QStringList& a = appels.at(0);
    EXPECT_TRUE(a.contains(QStringLiteral("--headless")));
    // indexOf gives -1 when the option is absent, and the next line would then compare the first
    // argument. The ASSERT stops the test before that.
    ASSERT_GE(a.indexOf(QStringLiteral("--convert-to")), 0);
    EXPECT_EQ(a.at(a.indexOf(QStringLiteral("--convert-to")) + 1), QStringLiteral("pdf"));
    // The engine gets a user profile of its own through this option, given as a file URL.
    EXPECT_TRUE(a.at(3).startsWith(QStringLiteral("-env:UserInstallation=file:///"))) << a.join(u' ').toStdString();
    // The private folder of each letter is gone.
    for (const QString& c : moteur.chemins) EXPECT_FALSE(QFileInfo::exists(QFileInfo(c).path())) << c.toStdString();
    EXPECT_TRUE(textesBoites().isEmpty());
}

TEST_F(LettresFusionnees, SansMoteurOuQuandIlEchoueLaFusionLeDit)
{
    {
        // PATH is pointed at a folder where no soffice is to be found, and put back before
        // anything else looks for a program.
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(tmp.filePath(QStringLiteral("vide"))));
        EXPECT_FALSE(fax::ImprimeLettreFusionnee(document, {}, QStringLiteral("I"), QStringLiteral("Mailing")));
        qputenv("PATH", path);
        // With PATH restored the answer depends on the workstation: 0 without soffice, 8 with it.
        // The expected value is worked out the same way, so the test holds on both.
        EXPECT_EQ(fax::VersionTraitementTexte(), QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty() ? 0 : 8);
    }
    {
        // The stub is there but fails its conversion. The version is still 8, since finding the
        // program is enough for that answer.
        fusion_test::SofficeFactice soffice(1, true);
        EXPECT_EQ(fax::VersionTraitementTexte(), 8);
        EXPECT_FALSE(fax::ImprimeLettreFusionnee(document, {}, QStringLiteral("I"), QStringLiteral("Mailing")));
    }
    EXPECT_TRUE(moteur.travaux.isEmpty());
    // One box for each failed merge: asking for the version shows none.
    ASSERT_EQ(textesBoites().size(), 2);
    EXPECT_EQ(textesBoites().at(0),
        QStringLiteral("Impossible de trouver Microsoft Word sur votre système.\nVotre version de word est peut-être antérieure à la "
                       "version 6 !\nLe moteur de fusion (LibreOffice, paquet libreoffice-writer-nogui) n'est pas installé sur ce "
                       "poste."));
    EXPECT_EQ(textesBoites().at(1), QStringLiteral("La fusion du document a échoué."));
}

TEST_F(LettresFusionnees, UnDocumentWordEstConvertiUneFoisACoteDeLui)
{
    fusion_test::SofficeFactice soffice;
    const QString doc = tmp.filePath(QStringLiteral("courrier.doc"));
    // The bytes are those of an OpenDocument text; the ".doc" name is what calls for a conversion.
    ecrit(doc, fax::DocumentChamps({ QStringLiteral("Nom") }));
    // The first pass converts courrier.doc and leaves courrier.odt beside it; the second finds
    // that file and uses it.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(fax::ImprimeLettreFusionnee(win::cheminWindows(doc), { { QStringLiteral("Nom"), QStringLiteral("Durand") } },
            QStringLiteral("I"), QStringLiteral("Mailing")));
    EXPECT_TRUE(QFileInfo::exists(tmp.filePath(QStringLiteral("courrier.odt"))));
    int conversions = 0;
    // contains compares whole arguments, so a path ending in ".odt" does not count. The target
    // format "odt" marks a conversion, while printing asks for "pdf". Two letters thus give one
    // conversion and two jobs.
    for (const QStringList& a : soffice.appels()) conversions += a.contains(QStringLiteral("odt")) ? 1 : 0;
    EXPECT_EQ(conversions, 1);
    EXPECT_EQ(moteur.travaux.size(), 2);
}

// The real engine, when this workstation has it: a merged letter becomes pages.
TEST_F(LettresFusionnees, AvecLeVraiMoteurLaLettreDevientDesPages)
{
    // Skipped and not failed without the engine, so the suite can run on any workstation.
    if (fax::ProgrammeFusion().isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed: the real merge is not tried";
    EXPECT_TRUE(fax::ImprimeLettreFusionnee(document, { { QStringLiteral("Nom"), QStringLiteral("Durand") } }, QStringLiteral("I"),
        QStringLiteral("Mailing")))
        << textesBoites().join(u'|').toStdString();
    ASSERT_EQ(moteur.pages.size(), 1);
    EXPECT_EQ(moteur.pages.at(0), QStringList { QStringLiteral("image") });
}

} // namespace

namespace {

// The merged letter's pages through the engine and its model "SYS_FUSION": one page each.
class LettresFusionneesImprimees : public SocieteRelances
{
protected:
    void SetUp() override
    {
        SocieteRelances::SetUp();
        core::programme().RepDonnees = donneesWin();
        modeles_installes::installe(donnees(), moteur, fabrique);
        moteur.Courante = { QStringLiteral("Bureau"), QStringLiteral("Laser"), QStringLiteral("Bureau:") };
    }
    void TearDown() override
    {
        // The models are released before the base fixture is taken down, while the engine and the
        // factory they were given still exist.
        modeles_installes::libere();
        SocieteRelances::TearDown();
    }
    // Bound while the fixture is built, so it is ready when SetUp hands it, with the recording
    // factory, to the installed models.
    print::Etat& moteur = print::etatNeuf();
    print::test::FabriqueEnregistreuse fabrique;
};

TEST_F(LettresFusionneesImprimees, ChaquePageDuDocumentFusionneEstUnePageImprimee)
{
    // Three pages from the stub must give three printed pages. Each is drawn as a picture, so the
    // journal holds no text at all.
    fusion_test::SofficeFactice soffice(3);
    const QString document = tmp.filePath(QStringLiteral("lettre.odt"));
    ecrit(document, fax::DocumentChamps({ QStringLiteral("Nom") }));
    ASSERT_TRUE(fax::ImprimeLettreFusionnee(document, { { QStringLiteral("Nom"), QStringLiteral("Durand") } }, QStringLiteral("I"),
        QStringLiteral("Mailing")))
        << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(fabrique.journal.nombre(QStringLiteral("page")), 3) << fabrique.journal.evenements.join(u'|').toStdString();
    EXPECT_TRUE(fabrique.journal.textes().isEmpty()) << "pictures, no text: " << fabrique.journal.textes().join(u'|').toStdString();
}

} // namespace
