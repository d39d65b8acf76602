// The block renderer and the pages: monochrome colours, rounded corners, labels side by side,
// frames with hidden edges, values recorded into the page file and replayed to the same texts.

#include "impression_support.h"
#include "core/sortiesedition.h"
#include "print/fichierpages.h"
#include "print/pagesedition.h"
#include "print/rendu.h"
#include "print/deroulement.h"
#include "print/script.h"
#include "platform/vb/erreur.h"
#include "tests/support/noms.h"

#include <QFile>

namespace print::test {
namespace {

    // Records what is drawn, one line per call.
    class SurfaceTrace : public SurfaceBloc
    {
    public:
        // Keeps family and weight, so a bold line shows up as "Liberation Serif 700".
        void selectionne(const DescriptionFonte& f) override { polices << QStringLiteral("%1 %2").arg(f.nom).arg(f.graisse); }
        QSize mesure(const QString& t) const override { return QSize(int(t.size()) * 6, t.isEmpty() ? 0 : 12); }
        // The text goes into two lists: traces for checks of position and order, textes for
        // comparing a direct print with its replay.
        void dessine(int x, int y, const QString& t, int, const QRect&) override
        {
            traces << QStringLiteral("texte %1,%2 %3").arg(x).arg(y).arg(t);
            textes << t;
        }
        // Clipping leaves no trace, so these tests say nothing about it.
        void decoupe(const QRect&) override { }
        void peint(const QRect& r, long c) override
        {
            // QRect::right() is left + width - 1; adding the width writes the edge as the model
            // gives it, 200 and not 199.
            traces << QStringLiteral("peint %1,%2,%3,%4 %5").arg(r.left()).arg(r.top()).arg(r.left() + r.width()).arg(r.top() + r.height()).arg(c);
        }
        void couleurTexte(long c) override { couleurs << c; }
        // After the box come pen colour, pen width, fill and corner diameter: "0 1 -1 10" is a
        // black pen of 1, no fill and corners of 10.
        void rectangle(const QRect& r, long crayon, int largeur, long fond, int diametre) override
        {
            traces << QStringLiteral("cadre %1,%2,%3,%4 %5 %6 %7 %8")
                          .arg(r.left())
                          .arg(r.top())
                          .arg(r.left() + r.width())
                          .arg(r.top() + r.height())
                          .arg(crayon)
                          .arg(largeur)
                          .arg(fond)
                          .arg(diametre);
        }
        void ligne(const QPoint& a, const QPoint& b, long c, int l) override
        {
            traces << QStringLiteral("ligne %1,%2 %3,%4 %5 %6").arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y()).arg(c).arg(l);
        }
        // The bytes are counted, not decoded, so any content can serve as a picture; "GIF89a"
        // gives 6. Returning true reports the picture as drawn.
        bool image(const QByteArray& o, const QRect& r) override
        {
            traces << QStringLiteral("image %1 %2x%3").arg(o.size()).arg(r.width()).arg(r.height());
            return true;
        }
        bool imageMonochrome(const QByteArray& o, const QRect& r) override
        {
            traces << QStringLiteral("image monochrome %1 %2x%3").arg(o.size()).arg(r.width()).arg(r.height());
            return true;
        }
        QStringList traces;
        QStringList textes;
        QStringList polices;
        QList<long> couleurs;
    };

    // A control's fill and colour before and after the conversion; -1 as a fill means transparent.
    struct CasCouleur
    {
        const char* nom;
        int type;
        long fond, couleur;
        long fondAttendu, couleurAttendue;
    };
    void PrintTo(const CasCouleur& c, std::ostream* os) { *os << c.nom; }

    class Monochrome : public ::testing::TestWithParam<CasCouleur>
    {
    };

    TEST_P(Monochrome, ConvertitLesCouleurs)
    {
        const CasCouleur c = GetParam();
        ControleModele ctl;
        ctl.type = c.type;
        ctl.fond = c.fond;
        ctl.couleur = c.couleur;
        // The control is changed in place, so both results are read from ctl.
        CouleursMonochromes(ctl);
        EXPECT_EQ(ctl.fond, c.fondAttendu);
        EXPECT_EQ(ctl.couleur, c.couleurAttendue);
    }

    // Dark fills turn black and bright yellow turns light grey, while white and transparent stay
    // as they are. White text on a dark fill stays white, but the red pen of a rectangle turns
    // black even when its fill does too.
    INSTANTIATE_TEST_SUITE_P(Fax, Monochrome,
        ::testing::Values(CasCouleur { "TexteBleuFonceSurBlanc", ControleLibelle, 0xFFFFFF, CouleurPalette(1), 0xFFFFFF, 0 },
            CasCouleur { "TexteBlancSurRougeFonce", ControleLibelle, CouleurPalette(4), 0xFFFFFF, 0, 0xFFFFFF },
            CasCouleur { "FondJauneTexteNoir", ControleRectangle, CouleurPalette(14), 0, 0xC0C0C0, 0 },
            CasCouleur { "CadreRougeSurVertFonce", ControleRectangle, CouleurPalette(2), CouleurPalette(12), 0, 0 },
            CasCouleur { "TransparentTexteVert", ControleLibelle, -1, CouleurPalette(10), -1, 0 }),
        vztest::NomLisible());

    // A picture's colours become what a fill of that colour becomes; a colour outside the
    // palette counts as the palette colour nearest to it.
    TEST(Rendu, LesCouleursDUneImageMonochromeSontCellesDUnFond)
    {
        // Red sits in the low byte of a colour, so 0x101088 is a dark red. It and the near whites,
        // greys and blacks lie off the palette and test the search for the nearest colour.
        const struct
        {
            const char* nom;
            long couleur;
            long attendue;
        } cas[] = { { "blanc", 0xFFFFFF, 0xFFFFFF }, { "presque blanc", 0xF8F8FA, 0xFFFFFF }, { "bleu foncé", CouleurPalette(1), 0 },
            { "gris foncé", CouleurPalette(8), 0 }, { "rouge foncé à peu près", 0x101088, 0 },
            { "bleu", CouleurPalette(9), 0xC0C0C0 }, { "jaune", CouleurPalette(14), 0xC0C0C0 },
            { "gris clair", 0xC8C8C8, 0xC0C0C0 }, { "presque noir", 0x141414, 0 } };
        for (const auto& c : cas) EXPECT_EQ(CouleurImageMonochrome(c.couleur), c.attendue) << c.nom;
    }

    TEST(Rendu, CoinsArrondisEtPlacementDesEtiquettes)
    {
        // A frame 40 high gets corners of 10, the larger square gets 20, and a scale of 6.25 turns
        // that 20 into 125.
        EXPECT_EQ(DiametreCoins(200, 40, 1), 10);
        EXPECT_EQ(DiametreCoins(400, 400, 1), 20);
        EXPECT_EQ(DiametreCoins(400, 400, 6.25), 125);
        int x = 0, y = 100;
        // x moves by width plus gap, 300 + 20. From 640 the next place would be 960, where a label
        // of 300 no longer fits in 960, so the row ends: x returns to 0 and y grows by 50 + 10.
        AvanceBloc(x, y, 50, 300, 20, 10, 960, 1600);
        EXPECT_EQ(QPoint(x, y), QPoint(320, 100));
        AvanceBloc(x, y, 50, 300, 20, 10, 960, 1600);
        EXPECT_EQ(QPoint(x, y), QPoint(640, 100));
        AvanceBloc(x, y, 50, 300, 20, 10, 960, 1600);
        EXPECT_EQ(QPoint(x, y), QPoint(0, 160));
        x = 0;
        // y is 160 here. On a page of 900 the third label would run from 640 to 940, so the row
        // ends one label sooner and y goes to 220.
        AvanceBloc(x, y, 50, 300, 20, 10, 900, 1600);
        EXPECT_EQ(x, 320);
        AvanceBloc(x, y, 50, 300, 20, 10, 900, 1600);
        EXPECT_EQ(QPoint(x, y), QPoint(0, 220)) << "two labels across a page of 900";
        // 1590 + 50 would give 1640; the position is held at the limit of 1600.
        y = 1590;
        AvanceBloc(x, y, 50, 960, 0, 0, 960, 1600);
        EXPECT_EQ(y, 1600) << "never below the bottom limit";
    }

    TEST(Rendu, LeTexteEnregistreSeRelitEtSArreteSurUnTexteCourt)
    {
        QByteArray t;
        // Values are queued in one byte array and taken back from its head in the same order. The
        // empty one must come back as a value of its own, otherwise those after it would shift by
        // one place.
        AjouteValeurEnregistree(t, QStringLiteral("Dupont"));
        AjouteValeurEnregistree(t, QString());
        AjouteValeurEnregistree(t, QStringLiteral("12,50 €"));
        QString v;
        ASSERT_TRUE(PrendValeurEnregistree(t, v));
        EXPECT_EQ(v, QStringLiteral("Dupont"));
        ASSERT_TRUE(PrendValeurEnregistree(t, v));
        EXPECT_EQ(v, QString());
        ASSERT_TRUE(PrendValeurEnregistree(t, v));
        EXPECT_EQ(v, QStringLiteral("12,50 €"));
        EXPECT_TRUE(t.isEmpty());
        // Announces 50 bytes and supplies three: the read has to fail rather than return a
        // shortened value.
        QByteArray court = EncodeReference(50) + "abc";
        EXPECT_FALSE(PrendValeurEnregistree(court, v));
    }

    // Loads a model of one block with five controls and directs the current page to a recording
    // surface, so that each test starts from the same drawing and an empty trace.
    class RenduTest : public ImpressionTest
    {
    protected:
        void SetUp() override
        {
            ImpressionTest::SetUp();
            // The script engine is initialised before the variable is set, as "[Nom]" in the title
            // takes its value from there.
            script::InitScript();
            script::AffecteVariable(QStringLiteral("Nom"), vb::Variant(QStringLiteral("Dupont")));
            ModeleEdition m;
            ControleModele titre;
            titre.libelle = "Client : [Nom]";
            titre.gauche = 10;
            titre.haut = 5;
            titre.droite = 200;
            titre.bas = 20;
            ControleModele cadre;
            cadre.type = ControleRectangle;
            cadre.gauche = 0;
            cadre.haut = 0;
            cadre.droite = 200;
            cadre.bas = 40;
            cadre.options = OptionCoinsArrondis;
            ControleModele trait;
            trait.type = ControleLigne;
            trait.gauche = trait.droite = 100;
            trait.haut = 0;
            trait.bas = 60; // runs below the block
            trait.largeurStylo = 2;
            ControleModele fixe;
            fixe.libelle = "Total :";
            fixe.gauche = 300;
            fixe.haut = 5;
            fixe.droite = 400;
            fixe.bas = 20;
            fixe.cadrage = 0;
            ControleModele image;
            image.type = ControleImage;
            image.gauche = 400;
            image.droite = 440;
            image.bas = 30;
            image.image = "GIF89a";
            // The block refers to controls by their index in this list: 0 the title, 1 the frame,
            // 2 the line, 3 the fixed label, 4 the picture.
            m.controles = { titre, cadre, trait, fixe, image };
            BlocModele detail;
            detail.nom = "D\xE9tail";
            detail.hauteur = 40;
            // This is the drawing order. The frame comes first so that a filled one does not cover
            // the title, and the picture comes last.
            detail.controles = { 1, 0, 2, 3, 4 };
            // The first letter goes with the first control of the block's own list, the frame, and
            // not with control 0 of the model.
            detail.bords = "X   ";
            m.blocs = { detail };
            m.largeurPage = 700;
            ChargeModeleEdition(m);
            // The page state is replaced before its fields are set; doing it afterwards would drop
            // the size and the surface.
            moteur.PageCourante = EtatPage();
            moteur.PageCourante.hauteurPage = 300;
            moteur.PageCourante.largeurPage = 700;
            moteur.PageCourante.surface = &surface;
        }
        SurfaceTrace surface;
    };

    TEST_F(RenduTest, UnBlocSeDessineSurLaSortieGraphique)
    {
        moteur.Travail.ModeSortie = QStringLiteral("I");
        int x = 0, y = 100;
        // x and y are passed by reference and come back as the place for the next block: 100 plus
        // the height of 40.
        ImprBlocDirect(0, x, y);
        EXPECT_EQ(QPoint(x, y), QPoint(0, 140));
        // Model positions are shifted by the block's origin, so the title at 10,5 lands at 10,105.
        // The frame, 100 to 140, is moved out by 10 on both sides. The line, 100 to 160, loses one
        // unit at each end with its pen of 2. The closing colon of "Total :" is drawn apart, at
        // the label's right edge.
        EXPECT_EQ(surface.traces,
            QStringList({ "cadre 0,90,200,150 0 1 -1 10", // "X": both edges pushed out of the block
                "texte 10,105 Client : Dupont", "ligne 100,101 100,159 0 2", "texte 300,105 Total ",
                "texte 400,105 :", "image 6 40x30" }));
    }

    // On a fax, or for a company that prints in black and white, the picture goes monochrome with
    // the fills and texts; in colour otherwise.
    TEST_F(RenduTest, LImageEstMonochromeSurUnFaxEtEnNoirEtBlanc)
    {
        // The three cases separate the two conditions: either the fax output "T" or the black and
        // white setting is enough, and with neither the picture keeps its colours.
        const struct
        {
            const char* sortie;
            bool noirEtBlanc;
            const char* trace;
        } cas[] = { { "T", false, "image monochrome 6 40x30" }, { "I", true, "image monochrome 6 40x30" },
            { "I", false, "image 6 40x30" } };
        for (const auto& c : cas) {
            surface.traces.clear();
            moteur.Travail.ModeSortie = QString::fromLatin1(c.sortie);
            // This setting lives outside the print engine; the last case leaves it at false.
            core::sortiesEdition().Edit05 = c.noirEtBlanc;
            int x = 0, y = 100;
            ImprBlocDirect(0, x, y);
            // The picture is the block's last control, hence the last trace.
            EXPECT_EQ(surface.traces.value(surface.traces.size() - 1), QString::fromLatin1(c.trace)) << c.sortie << c.noirEtBlanc;
        }
    }

    // A rubric the window cannot read: without a current record it prints "???" and the block goes
    // on; a type mismatch (a formula's operands) and any other error are told once, stop the job
    // and abandon the block.
    TEST_F(RenduTest, UneErreurDeValeurDonneDesPointsDInterrogationOuArreteLeTravail)
    {
        // The first two errors stand for a missing value and print question marks; the other two
        // stop the job. An empty trace marks the cases where the block is abandoned.
        const struct
        {
            const char* nom;
            int erreur;
            const char* trace; // the rubric's text, "" when the block is abandoned
            const char* message;
        } cas[] = {
            { "pas d'enregistrement", 3021, "texte 500,105 ???", "" },
            { "element absent", 3265, "texte 500,105 ???", "" },
            { "type incompatible", 13, "",
                "Une erreur est survenue lors de l'exécution d'une formule.\nVérifiez le nom des opérandes utilisées..." },
            { "autre", 5, "", "ImprBlocDirect : 5 (Appel de procédure incorrect)" },
        };
        ModeleEdition m;
        ControleModele rubrique = zoneModele(ControleRubrique, 500, 5, 600, 20);
        rubrique.rubrique = 7;
        m.controles = { rubrique };
        BlocModele detail;
        detail.hauteur = 40;
        detail.controles = { 0 };
        m.blocs = { detail };
        m.largeurPage = 700;
        for (const auto& c : cas) {
            ChargeModeleEdition(m);
            moteur.PageCourante.surface = &surface;
            // A failing case sets this flag, so it is cleared on each turn to keep one case from
            // influencing the next.
            moteur.InterruptionImpression = false;
            moteur.Travail.ModeSortie = QStringLiteral("I");
            moteur.Travail.Proprietaire = &proprietaire;
            // The owner runs this callback during the print, and the error rises from there into
            // the block's drawing. The description given here reappears in the message of the last
            // case.
            proprietaire.pendant = [&](int) { vb::leveErreur(c.erreur, QStringLiteral("Appel de procédure incorrect")); };
            surface.traces.clear();
            // Boxes of the previous case are removed, since exactly one is expected for each error
            // that stops the job.
            ecran.vide();
            int x = 0, y = 100;
            ImprBlocDirect(0, x, y);
            // Tests the first character: an empty string means that no text is expected.
            if (*c.trace) {
                EXPECT_TRUE(surface.traces.contains(QString::fromUtf8(c.trace))) << c.nom << surface.traces.join(u'|').toStdString();
                EXPECT_FALSE(moteur.InterruptionImpression) << c.nom;
                EXPECT_TRUE(ecran.boites().isEmpty()) << c.nom;
                // The block counts as printed despite the question marks, so the position moves on
                // by its height of 40.
                EXPECT_EQ(y, 140) << c.nom;
            } else {
                EXPECT_TRUE(moteur.InterruptionImpression) << c.nom;
                ASSERT_EQ(ecran.boites().size(), 1) << c.nom;
                EXPECT_EQ(ecran.boites().at(0).texte, QString::fromUtf8(c.message)) << c.nom;
                EXPECT_EQ(ecran.boites().at(0).titre, QStringLiteral("Erreur")) << c.nom;
                EXPECT_EQ(y, 100) << c.nom << ": the block is abandoned";
            }
        }
    }

    // A value naming a picture file draws that picture in the control's place, monochrome on a
    // fax; a value naming a missing file draws nothing.
    TEST_F(RenduTest, UneValeurImageDessineLeFichierQuElleNomme)
    {
        moteur.Marqueurs.clear();
        // Each code is enclosed in two NUL characters, which ordinary text does not contain. The
        // order matters: the values below use entry 1 as the picture marker.
        for (const char* code : { "CORR", "IMGF", "RTF", "RTFD", "RTFP" })
            moteur.Marqueurs << QChar(0) + QString::fromLatin1(code) + QChar(0);
        QFile logo(temp.filePath(QStringLiteral("logo.png")));
        ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
        // Seven bytes that are no real picture; the surface reports their count, hence the "image
        // 7" expected below.
        logo.write("PNGDATA");
        logo.close();
        // A value becomes a picture when the marker precedes the file's path.
        script::AffecteVariable(QStringLiteral("Photo"), vb::Variant(moteur.Marqueurs[1] + logo.fileName()));
        script::AffecteVariable(QStringLiteral("Absente"),
            vb::Variant(moteur.Marqueurs[1] + temp.filePath(QStringLiteral("absente.png"))));
        ModeleEdition m;
        ControleModele photo = controleModele(ControleLibelle, 10, 0, 60, 20);
        photo.libelle = "[Photo]";
        ControleModele absente = controleModele(ControleLibelle, 100, 0, 150, 20);
        absente.libelle = "[Absente]";
        m.controles = { photo, absente };
        BlocModele b;
        b.hauteur = 40;
        b.controles = { 0, 1 };
        b.bords = "  ";
        m.blocs = { b };
        ChargeModeleEdition(m);
        for (const char* sortie : { "I", "T" }) {
            surface.traces.clear();
            moteur.Travail.ModeSortie = QString::fromLatin1(sortie);
            int x = 0, y = 100;
            ImprBlocDirect(0, x, y);
            // Comparing the whole list also proves that the missing file leaves neither a picture
            // nor its path as text. 50x20 is the box of the first control, 10 to 60 by 0 to 20.
            EXPECT_EQ(surface.traces,
                QStringList(*sortie == 'T' ? QStringLiteral("image monochrome 7 50x20") : QStringLiteral("image 7 50x20")))
                << sortie;
        }
    }

    TEST_F(RenduTest, LesPagesEnregistreesSeRejouentAvecLesMemesTextes)
    {
        // Direct, on the printer.
        moteur.Travail.ModeSortie = QStringLiteral("I");
        // Prints pages of three blocks. The page's own position is passed by reference, so each
        // block starts where the previous one ended; three blocks of 40 stay well within the
        // height of 300.
        auto imprime = [&](int pages) {
            for (int p = 0; p < pages; ++p) {
                NouvellePage();
                for (int n = 0; n < 3; ++n) {
                    // A different name for each block makes a lost, repeated or misplaced one
                    // visible in the comparison.
                    script::AffecteVariable(QStringLiteral("Nom"), vb::Variant(QStringLiteral("Client %1-%2").arg(p).arg(n)));
                    ImprBlocDirect(0, moteur.PageCourante.colonneX, moteur.PageCourante.positionY);
                }
                FinPage();
            }
        };
        imprime(3);
        const QStringList direct = surface.textes;
        // Each block draws three texts: the title, "Total " and its separate colon.
        ASSERT_EQ(direct.size(), 3 * 3 * 3);

        // Recorded for the preview, then replayed on the printer.
        surface.textes.clear();
        moteur.Travail.ModeSortie = QStringLiteral("E");
        // The page file has to exist before the first page begins, because in mode "E" the blocks
        // are written to it.
        moteur.Pages = std::make_unique<FichierPages>(temp.filePath(QStringLiteral("pages.tmp")));
        ASSERT_TRUE(moteur.Pages->ouvert());
        imprime(3);
        EXPECT_TRUE(surface.textes.isEmpty()) << "the preview records, it does not draw";
        EXPECT_EQ(moteur.Pages->pages(), 3);
        QFile f(moteur.Pages->chemin());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray contenu = f.readAll();
        EXPECT_TRUE(contenu.startsWith("00000000")) << "the first page has no previous page";
        // Positions in the page file count from 1, which leaves 0 free to mean that there is no
        // further page.
        qint64 suivante = 0, position = 1;
        QRect boite;
        QList<BlocPage> blocs;
        int pages = 0;
        qint64 derniere = 0;
        while (position > 0) {
            ASSERT_TRUE(FichierPages::lisPage(f, position, suivante, boite, blocs));
            EXPECT_EQ(blocs.size(), 3);
            // Remembers where the last page starts, as position is already 0 when the loop ends.
            derniere = position;
            position = suivante;
            ++pages;
        }
        EXPECT_EQ(pages, 3);
        // A header begins with the previous position on 8 digits, so the next one starts 8 bytes
        // further; the -1 turns the position into an offset.
        EXPECT_EQ(contenu.mid(derniere - 1 + 8, 8), QByteArray("00000000")) << "the last page has no next page";
        EXPECT_EQ(boite.left(), 0);

        moteur.Travail.ModeSortie = QStringLiteral("I");
        // The variable still holds "Client 2-2" from the last block. Evaluating the title again
        // would print that name everywhere, so equal texts show that the values come from the
        // file.
        RejoueEdition();
        EXPECT_EQ(surface.textes, direct);
    }

    TEST_F(RenduTest, UnFichierDePagesTronqueFinitSaPage)
    {
        moteur.Travail.ModeSortie = QStringLiteral("E");
        const QString chemin = temp.filePath(QStringLiteral("pages.tmp"));
        moteur.Pages = std::make_unique<FichierPages>(chemin);
        NouvellePage();
        for (int n = 0; n < 2; ++n)
            ImprBlocDirect(0, moteur.PageCourante.colonneX, moteur.PageCourante.positionY);
        FinPage();
        // The writer closes its file first, so that the cut below applies to finished contents.
        moteur.Pages->ferme();
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Three bytes less damage the record of the second block and leave the first one whole.
        ASSERT_TRUE(f.resize(f.size() - 3));
        qint64 suivante = 0;
        QRect boite;
        QList<BlocPage> blocs;
        // The page is still accepted: a damaged record costs the blocks from there on, not those
        // already read.
        ASSERT_TRUE(FichierPages::lisPage(f, 1, suivante, boite, blocs));
        EXPECT_EQ(blocs.size(), 1) << "the record cut short ends the page";
        EXPECT_EQ(suivante, 0);
    }

    TEST_F(RenduTest, LeNombreDePagesSImprimeConnuOuVide)
    {
        // "[NbPages]" holds the engine's marker until the number is known.
        moteur.Travail.ModeSortie = QStringLiteral("I");
        script::AffecteVariable(QStringLiteral("Nom"), vb::Variant(QStringLiteral("page 2 sur ") + script::MarqueurNbPages()));
        struct Cas {
            int nombrePages;
            const char* attendu;
        };
        // 0 means that the number is not known yet: the marker then prints as nothing, and not as
        // "0".
        for (const Cas& c : { Cas { 0, "texte 10,105 Client : page 2 sur " }, Cas { 7, "texte 10,105 Client : page 2 sur 7" } }) {
            SCOPED_TRACE(c.nombrePages);
            surface.traces.clear();
            moteur.NombrePages = c.nombrePages;
            int x = 0, y = 100;
            ImprBlocDirect(0, x, y);
            // Trace 0 is the frame; the title follows it.
            EXPECT_EQ(surface.traces.value(1), QString::fromUtf8(c.attendu));
        }
        moteur.NombrePages = 0;
    }

    // The window of the job styles the line type "TOTAL": bold Liberation Serif, red on yellow.
    class FenetreStyle : public ProprietaireImpression
    {
    public:
        bool AppliqueTypeLigne(const QString& type, PoliceLigne& police, long& texte, long& fond) override
        {
            // The type is noted before the function fails or declines, so the list counts every
            // request whatever its outcome.
            types << type;
            if (echoue) throw vb::Erreur(5);
            // Declining leaves police, texte and fond untouched.
            if (type != QLatin1String("TOTAL")) return false;
            police.nom = QStringLiteral("Liberation Serif");
            police.taille = 12;
            police.gras = true;
            // With red in the low byte, 0x0000FF is red and 0x00FFFF yellow; the latter appears as
            // 65535 in the traces.
            texte = 0x0000FF;
            fond = 0x00FFFF;
            return true;
        }
        QStringList types;
        bool echoue = false;
    };

    // Adds to the common model a frame that accepts the line's style and a window that supplies
    // it. Mode "I" is set here, so tests draw directly unless they change it.
    class TypeLigneTest : public RenduTest
    {
    protected:
        void SetUp() override
        {
            RenduTest::SetUp();
            // Changes the loaded model, so it has to come after the base SetUp that loads it.
            // Control 1 is the frame.
            moteur.Modele.controles[1].format = "{SYS_CONFIGURABLE}";
            moteur.Travail.Proprietaire = &fenetre;
            moteur.Travail.ModeSortie = QStringLiteral("I");
            // The in-band markers a job sets, which carry a styled value as rich text.
            moteur.Marqueurs.clear();
            for (const char* code : { "CORR", "IMGF", "RTF", "RTFD", "RTFP" })
                moteur.Marqueurs << QChar(0) + QString::fromLatin1(code) + QChar(0);
        }
        void TearDown() override
        {
            // The engine holds a bare pointer to a member of this fixture; it is cleared before
            // the base cleanup and before that member is destroyed.
            moteur.Travail.Proprietaire = nullptr;
            RenduTest::TearDown();
        }
        void imprimeUnBloc()
        {
            int x = 0, y = 100;
            ImprBlocDirect(0, x, y);
        }
        FenetreStyle fenetre;
    };

    TEST_F(TypeLigneTest, LeBlocAssocieAUnTypeDeLignePrendLeStyleDeLaFenetre)
    {
        // The block is named "Détail" in the model. Case and outer blanks are ignored in both
        // names, and the window receives the type as "TOTAL".
        AssocieLigneType(QStringLiteral(" d\u00e9tail"), QStringLiteral("total "));
        imprimeUnBloc();
        EXPECT_EQ(fenetre.types, QStringList({ "TOTAL" }));
        EXPECT_EQ(surface.traces.value(0), QStringLiteral("cadre 0,90,200,150 65535 1 65535 10"))
            << "a configurable frame takes the line's back colour for its pen and fill";
        EXPECT_TRUE(surface.polices.contains(QStringLiteral("Liberation Serif 700"))) << surface.polices.join(u'|').toStdString();
        EXPECT_TRUE(surface.couleurs.contains(0x0000FF));
        // The texts are joined first, so the check does not depend on how many pieces a styled
        // value is drawn in.
        EXPECT_TRUE(surface.textes.join(QString()).contains(QStringLiteral("Dupont")));
    }

    TEST_F(TypeLigneTest, SansTypeDeLigneOuSurUnEchecLeBlocGardeSonStyle)
    {
        struct Cas {
            const char* nom;
            const char* type; // associated with the block, or none
            bool echoue;
            int appels;
        };
        // With no type the window is not asked at all. In the other two cases it is asked once,
        // and then either declines or throws; the block must print in its own style all the same.
        for (const Cas& c : { Cas { "aucun type associé", nullptr, false, 0 }, Cas { "type sans style", "SOUS-TOTAL", false, 1 },
                 Cas { "la fenêtre échoue", "TOTAL", true, 1 } }) {
            SCOPED_TRACE(c.nom);
            fenetre.types.clear();
            fenetre.echoue = c.echoue;
            surface.traces.clear();
            surface.polices.clear();
            // Associations stay in the engine from one case to the next, so the previous one is
            // removed before the optional new one.
            moteur.Deroulement.lignesTypes.clear();
            if (c.type) AssocieLigneType(QStringLiteral("D\u00c9TAIL"), QString::fromLatin1(c.type));
            imprimeUnBloc();
            EXPECT_EQ(fenetre.types.size(), c.appels);
            // The plain frame: black pen and no fill, where the styled one has 65535 for both.
            EXPECT_EQ(surface.traces.value(0), QStringLiteral("cadre 0,90,200,150 0 1 -1 10"));
            EXPECT_FALSE(surface.polices.contains(QStringLiteral("Liberation Serif 700")));
            EXPECT_TRUE(surface.traces.contains(QStringLiteral("texte 10,105 Client : Dupont")));
        }
    }

    TEST_F(TypeLigneTest, LeStyleEnregistrePourLApercuSeRejoueALIdentique)
    {
        AssocieLigneType(QStringLiteral("D\u00c9TAIL"), QStringLiteral("TOTAL"));
        NouvellePage();
        ImprBlocDirect(0, moteur.PageCourante.colonneX, moteur.PageCourante.positionY);
        FinPage();
        // The direct print serves as the reference; these copies survive the clearing of the
        // surface's lists.
        const QStringList direct = surface.textes;
        const QStringList polices = surface.polices;

        surface.textes.clear();
        surface.polices.clear();
        moteur.Travail.ModeSortie = QStringLiteral("E");
        moteur.Pages = std::make_unique<FichierPages>(temp.filePath(QStringLiteral("pages.tmp")));
        ASSERT_TRUE(moteur.Pages->ouvert());
        NouvellePage();
        ImprBlocDirect(0, moteur.PageCourante.colonneX, moteur.PageCourante.positionY);
        FinPage();
        // If the replay asked for the style again, the window would throw and the bold font would
        // be lost, failing the check below.
        fenetre.echoue = true; // the replay asks the window nothing
        moteur.Travail.ModeSortie = QStringLiteral("I");
        surface.textes.clear();
        // Discards any font selected while recording, which could otherwise satisfy the check in
        // place of the replay.
        surface.polices.clear();
        RejoueEdition();
        EXPECT_EQ(surface.textes, direct);
        EXPECT_TRUE(surface.polices.contains(QStringLiteral("Liberation Serif 700")));
        EXPECT_EQ(surface.polices.contains(QStringLiteral("Liberation Serif 700")), polices.contains(QStringLiteral("Liberation Serif 700")));
    }

} // namespace
} // namespace print::test
