// The printer set-up: the printer list, the page without and with a device, margins, the font
// list, the output document and the temporary PDF names.

#include "core/environnement.h"
#include "core/ini.h"
#include "platform/win/profil.h"
#include "print/imprimante.h"
#include "tests/print/impression_support.h"

#include <QFileInfo>

namespace print::test {
namespace {

// Each test fills the engine state (moteur), the fake factory's measures or the profile first,
// then calls initialise and reads the results back from moteur.Format, moteur.ListeFontes or the
// recorded message boxes. The order matters: what is changed after initialise is not in the page
// it worked out.
class ImprimanteTest : public ImpressionTest
{
protected:
    // Sets up the current job's device as DebutImpression does.
    bool initialise(const QString& sortie)
    {
        // InitImprimante takes no argument: it reads the job from the engine, so the job has to be
        // in place before the call. The letter given as sortie picks the output mode.
        moteur.Travail = travail(sortie);
        return InitImprimante();
    }
};

TEST_F(ImprimanteTest, LesFilesDuSystemeFontLaListeDesImprimantes)
{
    // One driver text holds a comma and the other is empty, to cover both repairs made when the
    // queues become entries: the comma turns into a blank, and the empty driver becomes "CUPS".
    EnregistreImprimantes({ { QStringLiteral("Bureau"), QStringLiteral("HP LaserJet 4, hpcups") },
                              { QStringLiteral("Compta"), QString() } },
        QStringLiteral("Compta"));
    // With no current printer left, the answer can only come from the registered list and its
    // default.
    moteur.Courante = {};
    const Imprimante defaut = ImprimanteParDefaut();
    EXPECT_EQ(defaut.Nom, QStringLiteral("Compta"));
    EXPECT_EQ(defaut.Pilote, QStringLiteral("CUPS"));
    EXPECT_EQ(defaut.Port, QStringLiteral("Compta:"));
    // The key is the name and the port joined by a comma, the port being the name plus a colon.
    // That is why a comma inside a driver text cannot be kept: "HP LaserJet 4, hpcups" comes out
    // with two blanks, one for the comma and the one that followed it.
    const Imprimante bureau = ImprimanteNommee(QStringLiteral("Bureau,Bureau:"));
    EXPECT_EQ(bureau.Pilote, QStringLiteral("HP LaserJet 4  hpcups")) << "a comma would split the entry";
    EXPECT_EQ(bureau.Port, QStringLiteral("Bureau:"));

    // Registering an empty list replaces the former one: "Bureau", found just above, now comes
    // back with an empty driver instead of an error.
    EnregistreImprimantes({}, QString());
    EXPECT_EQ(ImprimanteParDefaut().Nom, QStringLiteral("PDF")) << "a machine without queues prints into PDF files";
    EXPECT_TRUE(ImprimanteNommee(QStringLiteral("Bureau,Bureau:")).Pilote.isEmpty());
}

TEST_F(ImprimanteTest, SansPeripheriqueLaPageParDefaut)
{
    // This printer is not among the known ones, so no device can be opened, and the preview falls
    // back on fixed measures: 960 wide less two borders of 30 leaves 900 printable.
    moteur.Courante = { QStringLiteral("Absente"), QStringLiteral("X"), QStringLiteral("Absente:") };
    ASSERT_TRUE(initialise(QStringLiteral("E")));
    const FormatPage& f = moteur.Format;
    EXPECT_EQ(f.LargeurPhysique, 960);
    EXPECT_EQ(f.HauteurPhysique, 1602);
    EXPECT_EQ(f.LargeurImprimable, 960 - 30 - 30);
    EXPECT_EQ(f.DecalageGauche, 30);
    EXPECT_EQ(f.BordBas, 30);
    EXPECT_EQ(f.LargeurEcran, 768);
    EXPECT_EQ(moteur.LargeurSortie, 768);
    EXPECT_FLOAT_EQ(f.RapportX, 1);
}

TEST_F(ImprimanteTest, SansPeripheriqueUneImpressionSoigneeEchoueEtLeDit)
{
    // The same missing printer that the preview accepts stops modes "I" and "T". Each refusal
    // shows its own box, hence two boxes for two calls.
    moteur.Courante = { QStringLiteral("Absente"), QStringLiteral("X"), QStringLiteral("Absente:") };
    EXPECT_FALSE(initialise(QStringLiteral("I")));
    EXPECT_FALSE(initialise(QStringLiteral("T")));
    ASSERT_EQ(ecran.boites().size(), 2);
    EXPECT_EQ(ecran.boites().at(0).texte, QStringLiteral("L'imprimante \"Absente\" n'est pas disponible."));

    // The boxes pile up until they are emptied, so the count starts again from zero for the second
    // case. An engine with no printer at all gets another text than one whose named printer is
    // missing.
    ecran.vide();
    moteur.Courante = {};
    EXPECT_FALSE(initialise(QStringLiteral("I")));
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_TRUE(ecran.boites().at(0).texte.startsWith(QStringLiteral("Aucune imprimante n'est installée")));
}

TEST_F(ImprimanteTest, LesMargesEnMillimetresDeviennentDesPoints)
{
    // The values are read as left, top, right, bottom. At 600 dots per inch, 10 mm are 10 / 25.4 *
    // 600 = 236.2, kept as 236, and 5 mm are 118.1, kept as 118.
    win::WriteProfileString(QStringLiteral("Bureau,Bureau"), QStringLiteral("Marges QOR"), QStringLiteral("10,5,10,5"));
    ASSERT_TRUE(initialise(QStringLiteral("I")));
    const FormatPage& f = moteur.Format;
    EXPECT_EQ(f.MargeGauchePage, 236);
    EXPECT_EQ(f.MargeHautPage, 118);
    EXPECT_EQ(f.MargeDroitePage, 236);
    EXPECT_EQ(f.MargeBasPage, 118);
    EXPECT_EQ(f.LargeurImprimable, 4961 - 2 * 236);
    EXPECT_EQ(f.LargeurEcran, 794) << "4961 pixels at 600 dpi are 794 at 96";
    // The output scale is the device's resolution over the screen's: 600 / 96 = 6.25.
    EXPECT_FLOAT_EQ(moteur.EchelleSortieX, 6.25f);
}

TEST_F(ImprimanteTest, LesDecalagesPhysiquesSontDeduitsDesMarges)
{
    // Only the left and top margins are given; the right one is left out on purpose, to show that
    // it counts as 0.
    win::WriteProfileString(QStringLiteral("Bureau,Bureau"), QStringLiteral("Marges QOR"), QStringLiteral("10,10"));
    // The device cannot print on its own borders, so a margin only adds what the border does not
    // already cover. On the left 236 - 100 leaves 136; at the top 236 - 300 would be negative and
    // is held at 0.
    fabrique.mesures.decalageGauche = 100;
    fabrique.mesures.decalageHaut = 300;
    fabrique.mesures.largeurImprimable = 4961 - 200;
    ASSERT_TRUE(initialise(QStringLiteral("I")));
    EXPECT_EQ(moteur.Format.MargeGauchePage, 136);
    EXPECT_EQ(moteur.Format.MargeHautPage, 0) << "an offset larger than the margin leaves none";
    EXPECT_EQ(moteur.Format.MargeDroitePage, 0) << "a missing margin is 0";
    // The right border is what remains of the sheet: 4961 wide, less 4761 printable, less 100 on
    // the left, gives 100.
    EXPECT_EQ(moteur.Format.BordDroit, 100);
}

TEST_F(ImprimanteTest, LaListeDesFontesCommenceParLEcran)
{
    ASSERT_TRUE(initialise(QStringLiteral("I")));
    // The list must hold something before first() and last() are called, which are not allowed on
    // an empty list; the assertion ends the test instead.
    ASSERT_FALSE(moteur.ListeFontes.isEmpty());
    EXPECT_EQ(moteur.ListeFontes.first().nom, QStringLiteral("Arial"));
    EXPECT_FALSE(moteur.ListeFontes.first().imprimante) << "a face both offer is the screen's";
    // The printer's own faces come after the screen's, so the last entry is one that only the
    // printer has.
    EXPECT_EQ(moteur.ListeFontes.last().nom, QStringLiteral("Courier Imprimante"));
    EXPECT_TRUE(moteur.ListeFontes.last().imprimante);
}

TEST_F(ImprimanteTest, UnSecondDebutDeDocumentNeFaitRien)
{
    ASSERT_TRUE(initialise(QStringLiteral("I")));
    // A positive result means that a document was started, 0 that one was already open. The
    // journal confirms it: two calls leave a single document event.
    EXPECT_GT(DebutDocument(), 0);
    EXPECT_EQ(DebutDocument(), 0);
    EXPECT_EQ(fabrique.journal.evenements.count(QStringLiteral("document Vurezo - Pièces")), 1);
    FermeDocument();
    EXPECT_FALSE(moteur.DocumentOuvert);
}

TEST_F(ImprimanteTest, UneImpressionRapideSansSequencesEstRefusee)
{
    // Points the engine at a sequence file with no section for this printer. Mode "R" needs the
    // printer's control codes, so the set-up fails and the box bears the printer's name.
    core::environnement().FichierSeqTexte = core::programme().RepDonnees + QStringLiteral("SeqTexte.ini");
    EXPECT_FALSE(initialise(QStringLiteral("R")));
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_EQ(ecran.boites().at(0).titre, QStringLiteral("Bureau"));

    ecran.vide();
    // The section is named after the printer. Once the line density and one sequence are there,
    // the same call goes through, with the codes already turned into characters.
    core::EcritProfil(QStringLiteral("Bureau"), QStringLiteral("Lpi"), QStringLiteral("6"), core::environnement().FichierSeqTexte);
    core::EcritProfil(QStringLiteral("Bureau"), QStringLiteral("DEdit"), QStringLiteral("27 40 115 49 50 72"),
        core::environnement().FichierSeqTexte);
    EXPECT_TRUE(initialise(QStringLiteral("R")));
    EXPECT_EQ(moteur.Sequences.Lpi, 6);
    EXPECT_EQ(moteur.Sequences.DEdit, QStringLiteral("\x1b(s12H"));
}

// The script's printer selection goes through the printer list: the name given is a prefix, and
// the first printer that begins so is taken, on its own port.
TEST_F(ImprimanteTest, LaSelectionDuScriptPrendLaPremiereImprimanteQuiCommenceAinsi)
{
    // Two names begin with "Cuis", so the test can tell the first match in list order from a later
    // one such as "Cuisine 2".
    EnregistreImprimantes({ { QStringLiteral("Bureau"), QStringLiteral("Laser") },
                              { QStringLiteral("Cuisine"), QStringLiteral("Laser") },
                              { QStringLiteral("Cuisine 2"), QStringLiteral("Laser") } },
        QStringLiteral("Bureau"));
    fabrique.files << QStringLiteral("Cuisine");
    // The job is set up on "Bureau" first, so that the selection has a current printer to replace.
    ASSERT_TRUE(initialise(QStringLiteral("I")));
    SelectionneImprimante(QStringLiteral("Cuis"));
    EXPECT_TRUE(ecran.boites().isEmpty()) << ecran.boites().value(0).texte.toStdString();
    EXPECT_EQ(moteur.Courante.Nom, QStringLiteral("Cuisine"));
    EXPECT_EQ(moteur.Courante.Port, QStringLiteral("Cuisine:"));
    EXPECT_FALSE(moteur.InterruptionImpression);
}

// A printer the list does not hold is said, and the job goes on on the current printer.
TEST_F(ImprimanteTest, UneImprimanteAbsenteEstSignaleeEtLeTravailContinueSurLaCourante)
{
    EnregistreImprimantes(
        { { QStringLiteral("Bureau"), QStringLiteral("Laser") } }, QStringLiteral("Bureau"));
    ASSERT_TRUE(initialise(QStringLiteral("I")));
    // The text is split at the comma into a name and a port, and the message quotes the two
    // separately.
    ChangeImprimante(QStringLiteral("Absente,Absente:"));
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_EQ(ecran.boites().at(0).titre, QStringLiteral("Erreur"));
    EXPECT_EQ(ecran.boites().at(0).texte,
        QStringLiteral("Imprimante \"Absente\" sur le port \"Absente:\" non trouvée."));
    // The failed change must not stop the job: the interruption flag stays down and the current
    // printer is kept.
    EXPECT_FALSE(moteur.InterruptionImpression);
    EXPECT_EQ(moteur.Courante.Nom, QStringLiteral("Bureau"));
    EXPECT_TRUE(moteur.DocumentOuvert) << "a new document on the current printer";
}

// In fax mode 1 the fax is a printer of the system, which the status text names.
TEST_F(ImprimanteTest, EnModeFaxUnLeStatutNommeLeFax)
{
    // Stands in for the fixture's services and keeps each status text in the order shown, since
    // the text is handed over by a call and would otherwise be lost.
    struct Statuts : ServicesScript
    {
        void MontreStatut(const QString& legende) override { legendes << legende; }
        QStringList legendes;
    } statuts;
    // The engine holds a plain pointer to this local object, so the fixture's own services have to
    // be put back before the object goes out of scope.
    moteur.Services = &statuts;
    // The fax mode is read from QOR.ini in the system folder, so it is written before initialise
    // and not set in the engine.
    core::EcritProfil(QStringLiteral("QORFAX"), QStringLiteral("FAXMODE"), QStringLiteral("1"),
        win::GetSystemDirectory() + QStringLiteral("\\QOR.ini"));
    ASSERT_TRUE(initialise(QStringLiteral("T")));
    EXPECT_GE(DebutDocument(), 0);
    moteur.Services = &services;
    ASSERT_FALSE(statuts.legendes.isEmpty());
    // Only the beginning and the end of the last text are compared; what stands between them is
    // left free.
    EXPECT_TRUE(statuts.legendes.last().startsWith(QStringLiteral("Impression du document")))
        << statuts.legendes.last().toStdString();
    EXPECT_TRUE(statuts.legendes.last().endsWith(QStringLiteral(" sur fax \"Bureau (Bureau:)\"")))
        << statuts.legendes.last().toStdString();
}

TEST_F(ImprimanteTest, LeNomDuPdfTemporaireEstUnFichierCreeEtUnique)
{
    // Two calls in a row, with the first file still there, must give two names. Making the file at
    // once is what reserves its name.
    const QString a = NomFichierPDF();
    const QString b = NomFichierPDF();
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NE(a, b);
    EXPECT_TRUE(QFileInfo::exists(a)) << "the file is made, never only named";
    EXPECT_TRUE(a.endsWith(QLatin1String(".PDF")));
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith(QLatin1String("PDF")));
    // The folder, not only the file, is checked: neither the group nor other users may list it, so
    // the temporary documents stay private to the user.
    const QFileInfo dossier(QFileInfo(a).absolutePath());
    EXPECT_EQ(dossier.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions {});
}

// One printer name and whether it counts as a PDF printer. The nom field only labels the case in
// the test's name.
struct CasNomPdf
{
    const char* nom;
    const char* imprimante;
    bool pdf;
};

class NomPdf : public ImpressionTest, public ::testing::WithParamInterface<CasNomPdf>
{
};

TEST_P(NomPdf, ReconnaitLesImprimantesPdf)
{
    // Only the name is set, neither driver nor port, so the answer rests on the name alone.
    moteur.Courante.Nom = QString::fromLatin1(GetParam().imprimante);
    EXPECT_EQ(ImprimantePDF(), GetParam().pdf);
}

// The word is found in either case and at any place in the name: "cups-pdf" ends with it, "Pilote
// PDF QOR" has it in the middle. An empty name is not a PDF printer.
INSTANTIATE_TEST_SUITE_P(Noms, NomPdf,
    ::testing::Values(CasNomPdf { "Minuscules", "cups-pdf", true }, CasNomPdf { "Amyuni", "Amyuni PDF Converter", true },
        CasNomPdf { "PiloteQor", "Pilote PDF QOR", true }, CasNomPdf { "Laser", "Bureau", false },
        CasNomPdf { "Vide", "", false }),
    [](const auto& i) { return std::string(i.param.nom); });

TEST(Sequences, LesCodesDeviennentDesCaracteres)
{
    EXPECT_EQ(ConvertitSequence(QStringLiteral("27 40 115 49 50 72")), QStringLiteral("\x1b(s12H"));
    // Doubled and trailing blanks give no extra character: "27  69 " is two codes. The literal is
    // cut in two because E is a hexadecimal digit and would be taken into the \x1b escape.
    EXPECT_EQ(ConvertitSequence(QStringLiteral("27  69 ")), QStringLiteral("\x1b" "E"));
    EXPECT_EQ(ConvertitSequence(QString()), QString());
}

TEST(Fontes, LesFacesCourantesOntLeursEquivalentsLibres)
{
    EXPECT_EQ(FaceConnue(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
    // The lower case shows that the face is looked up without regard to case. A face without a
    // known equivalent, such as Garamond, comes back unchanged.
    EXPECT_EQ(FaceConnue(QStringLiteral("times new roman")), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(FaceConnue(QStringLiteral("Courier New")), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(FaceConnue(QStringLiteral("Garamond")), QStringLiteral("Garamond"));
}

} // namespace
} // namespace print::test
