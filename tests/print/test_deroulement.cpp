// The edition run: block lists, the space check, page definitions, the foot-of-page and delayed
// queues, block attributes, statistics and overflowing texts, against a surface that records
// what is drawn and an owner that marks the end of each page.

#include "impression_support.h"
#include "print/deroulement.h"
#include "print/fichierpages.h"
#include "print/pagesedition.h"
#include "print/rendu.h"
#include "print/rtf.h"
#include "print/script.h"
#include "tests/support/noms.h"

namespace print::test {
namespace {

    // Every text drawn, in order; the owner adds "|" at each page's end.
    class SurfaceJournal : public SurfaceBloc
    {
    public:
        // The journal is held by reference because the owner's callback writes page ends into the
        // same list. It must outlive the surface.
        explicit SurfaceJournal(QStringList& journal)
            : m_journal(journal)
        {
        }
        void selectionne(const DescriptionFonte& f) override { m_hauteur = f.hauteur; }
        // Lines are 12 high; with hauteursFontes, as high as the font selected.
        QSize mesure(const QString& t) const override
        {
            // Font heights may be negative, hence the absolute value. Zero means that no font has
            // been selected, and the fixed height applies.
            const int h = hauteursFontes && m_hauteur != 0 ? std::abs(m_hauteur) : 12;
            // Six units per character make widths easy to work out: "AAAAA" is 30 wide and "AAAAA
            // BBBBB" is 66. An empty text has no height.
            return QSize(int(t.size()) * 6, t.isEmpty() ? 0 : h);
        }
        bool hauteursFontes = false;
        void dessine(int, int y, const QString& t, int, const QRect&) override
        {
            // Blank texts are left out of both lists, so a test need not know about the spaces
            // that a layout draws between words.
            if (t.trimmed().isEmpty()) return;
            m_journal << t.trimmed();
            lignes << y;
        }
        QList<int> lignes; // the top of each text drawn
        void decoupe(const QRect&) override { }
        void peint(const QRect&, long) override { }
        void couleurTexte(long) override { }
        void rectangle(const QRect&, long, int, long, int) override { }
        void ligne(const QPoint&, const QPoint&, long, int) override { }
        // Reports success so that the run goes on as if the picture had been drawn.
        bool image(const QByteArray&, const QRect&) override { return true; }

    private:
        QStringList& m_journal;
        int m_hauteur = 0;
    };

    // A data source of a few rows with bookmarks, as a query gives them.
    class SourceLignes : public script::Source
    {
    public:
        explicit SourceLignes(QList<QPair<QString, double>> lignes)
            : m_lignes(std::move(lignes))
        {
        }
        void LitPremier() override { m_i = m_lignes.isEmpty() ? 0 : 0; }
        // Stops one past the last row, the position that FinSource reports as the end.
        void LitSuivant() override { m_i = std::min<qsizetype>(m_i + 1, m_lignes.size()); }
        // Stops at -1, the position before the first row.
        void LitPrecedent() override { m_i = std::max<qsizetype>(m_i - 1, -1); }
        void LitDernier() override { m_i = m_lignes.size() - 1; }
        // An empty source is at its end and at its start at once, so a loop over it does not run.
        bool FinSource() const override { return m_i >= m_lignes.size() || m_lignes.isEmpty(); }
        bool DebutSource() const override { return m_i < 0 || m_lignes.isEmpty(); }
        int NbEnregistrements() const override { return int(m_lignes.size()); }
        bool Champ(const QString& nom, vb::Variant& valeur) const override
        {
            // Off a record the value is left untouched and the answer is false.
            if (FinSource() || DebutSource()) return false;
            if (nom.compare(QLatin1String("Compte"), Qt::CaseInsensitive) == 0)
                valeur = vb::Variant(m_lignes[m_i].first);
            else if (nom.compare(QLatin1String("Montant"), Qt::CaseInsensitive) == 0)
                valeur = vb::Variant(m_lignes[m_i].second);
            else
                return false;
            return true;
        }
        // The bookmark is the row number as text, "2" for the third row, and it is empty when the
        // source stands on no record.
        QByteArray Signet() const override { return FinSource() || DebutSource() ? QByteArray() : QByteArray::number(m_i); }
        bool VaAuSignet(const QByteArray& s) override
        {
            m_i = s.toInt();
            return true;
        }
        qsizetype position() const { return m_i; }

    private:
        QList<QPair<QString, double>> m_lignes;
        // Before the first record until a reading call moves it, so a test has to position the
        // source first.
        qsizetype m_i = -1;
    };

    // The defaults let a test write a block as a name and a height. The constructor is not
    // explicit, which is what allows the nested braces in the calls to modele.
    struct DefinitionBloc
    {
        DefinitionBloc(const char* n, int h = 20, const char* l = "", int o = 0, int d = 600)
            : nom(n)
            , hauteur(h)
            , libelle(l)
            , options(o)
            , droite(d)
        {
        }
        QByteArray nom;
        int hauteur = 20;
        QByteArray libelle; // the label drawn; the block's name when empty
        int options = 0; // of the label
        int droite = 600; // of the label
    };

    class DeroulementTest : public ImpressionTest
    {
    protected:
        void SetUp() override
        {
            ImpressionTest::SetUp();
            script::InitScript();
            // "I" draws directly on the surface. The preview tests switch to "E", where pages are
            // recorded instead.
            moteur.Travail = travail(QStringLiteral("I"));
            moteur.ImpressionEnCours = true;
            // Other codes sent to the owner are ignored. Since the mark goes into the same journal
            // as the texts, its place shows what was drawn on which page.
            proprietaire.pendant = [this](int code) {
                if (code == PageTerminee) journal << QStringLiteral("|");
            };
        }

        // Loads a model of those blocks (one label each) and starts a copy on a page of that height.
        void modele(const QList<DefinitionBloc>& blocs, int hauteurPage = 100)
        {
            ModeleEdition m;
            for (const DefinitionBloc& d : blocs) {
                ControleModele c;
                c.libelle = d.libelle.isEmpty() ? d.nom : d.libelle;
                c.droite = d.droite;
                // One line of the surface is 12 high, so the label holds exactly one line whatever
                // the height of the block.
                c.bas = 12;
                c.options = d.options;
                BlocModele b;
                b.nom = d.nom;
                b.hauteur = d.hauteur;
                // The index is taken before the control is appended, so it is the position the
                // control is about to get.
                b.controles = { qint32(m.controles.size()) };
                m.controles << c;
                m.blocs << b;
            }
            ChargeModeleEdition(m);
            // The whole page state is replaced, which also clears the surface. Height and surface
            // therefore have to be set after this line and before the copy starts. The journal is
            // not cleared, so texts from successive models follow each other in it.
            moteur.PageCourante = EtatPage();
            moteur.PageCourante.hauteurPage = hauteurPage;
            moteur.PageCourante.surface = &surface;
            DebutExemplaire();
        }
        // Gives a reference into the loaded model, so a test can change an attribute between two
        // prints. The name must exist, and the reference must not be kept across another load.
        BlocModele& bloc(const char* nom) { return moteur.Modele.blocs[IndexBloc(QString::fromLatin1(nom))]; }
        // The parameter hides the method of the same name, hence the explicit this. The models
        // built here have one control per block, so the first is the one.
        ControleModele& controle(const char* bloc) { return moteur.Modele.controles[this->bloc(bloc).controles[0]]; }
        // The run so far, the last page ended.
        QString fin()
        {
            // Ending the page prints what waits for the foot, then adds the mark. The journal is
            // kept, so a second call returns the earlier pages as well.
            FinPage();
            return journal.join(u' ');
        }

        // Must stay declared before the surface: members are initialised in order of declaration,
        // and the surface binds to this list.
        QStringList journal;
        SurfaceJournal surface { journal };
    };

    // --- The space check -------------------------------------------------------------------

    struct CasPlace
    {
        const char* nom;
        int hauteurDetail;
        const char* liste;
        const char* attendu;
    };
    // GoogleTest finds this by the type of its argument and prints the case name instead of the
    // bytes of the structure.
    void PrintTo(const CasPlace& c, std::ostream* os) { *os << c.nom; }

    class Place : public DeroulementTest, public ::testing::WithParamInterface<CasPlace>
    {
    };

    TEST_P(Place, LaListeSImprimeOuCassePage)
    {
        const CasPlace c = GetParam();
        // On a page of 100, Haut takes 60 and leaves 40 for the list under test.
        modele({ { "Haut", 60 }, { "Detail", c.hauteurDetail }, { "Total", 30 } });
        ImprimeBlocs(QStringLiteral("Haut"));
        ImprimeBlocs(QString::fromLatin1(c.liste));
        EXPECT_EQ(fin(), QString::fromLatin1(c.attendu));
    }

    // A height of 40 fits exactly in the 40 left, and 41 breaks the page. A name in parentheses
    // reserves its height without printing: 11 + 30 = 41 breaks, while 10 + 30 = 40 fits. An empty
    // name between commas is skipped, and blanks around a name do not count.
    INSTANTIATE_TEST_SUITE_P(Deroulement, Place,
        ::testing::Values(CasPlace { "HauteurEgaleALaPlaceRestante", 40, "Detail", "Haut Detail |" },
            CasPlace { "UneUniteDePlusCassePage", 41, "Detail", "Haut | Detail |" },
            CasPlace { "TotalEntreParenthesesCompteSansSImprimer", 11, "Detail,(Total)", "Haut | Detail |" },
            CasPlace { "DetailEtTotalTiennent", 10, "Detail,(Total)", "Haut Detail |" },
            CasPlace { "NomVideEntreDeuxVirgulesPasse", 10, "Detail,,Detail", "Haut Detail Detail |" },
            CasPlace { "ListeEntiereImprimee", 10, "Detail , Total", "Haut Detail Total |" }),
        vztest::NomLisible());

    // A block list cut for one model finds its blocks again in the next one, the same names placed
    // elsewhere (the lists met stay from copy to copy).
    TEST_F(DeroulementTest, UneListeRetrouveSesBlocsDansLeModeleSuivant)
    {
        modele({ { "Haut", 10 }, { "Detail", 10 }, { "Total", 10 } });
        ImprimeBlocs(QStringLiteral("Detail,Total"));
        // The blocks change places and carry other labels, so the journal shows which model was
        // used. The printing order remains that of the list.
        modele({ { "Total", 10, "Total B" }, { "Vide", 10 }, { "Detail", 10, "Detail B" } });
        ImprimeBlocs(QStringLiteral("Detail,Total"));
        modele({ { "Detail", 10, "Detail C" } });
        // Total is missing from this model. The list is not checked as a whole first: Detail
        // prints before the error is thrown, which is why "Detail C" is in the expected journal.
        EXPECT_THROW(ImprimeBlocs(QStringLiteral("Detail,Total")), vb::Erreur);
        // There is a single page mark because loading a model does not end the page.
        EXPECT_EQ(fin(), QStringLiteral("Detail Total Detail B Total B Detail C |"));
    }

    TEST_F(DeroulementTest, UnNomQuiNEstPasUnBlocEstUneErreurDuScript)
    {
        modele({ { "Detail", 10 } });
        try {
            // The unknown name stands after the dots, in the part meant for the foot of the page,
            // and is refused there too.
            ImprimeBlocs(QStringLiteral("Detail...Inconnu"));
            FAIL() << "no error";
        } catch (const vb::Erreur& e) {
            // The number is compared as well, so that another script error does not pass for this
            // one.
            EXPECT_EQ(e.numero(), int(script::BlocInconnu));
        }
    }

    // --- Page definitions and the foot of the page -------------------------------------------

    TEST_F(DeroulementTest, UneDefinitionDePageEncadreChaquePage)
    {
        modele({ { "EnTete", 20 }, { "Pied", 20 }, { "Detail", 25 } });
        // The part before the dots prints now and returns at the top of later pages; the part
        // after them waits for the foot, with its height reserved.
        ImprimeBlocs(QStringLiteral("EnTete...Pied"));
        EXPECT_EQ(EspaceRestant(), 100 - 20 - 20) << "Pied lowers the bottom limit";
        EXPECT_EQ(DerniereDefinitionPage(), 0);
        EXPECT_EQ(PremierBasDePage(), QStringLiteral("EnTete...Pied"));
        // Of the 60 left, two details take 50. The third needs 25 where 10 remain, so Pied prints,
        // the page ends, and EnTete opens the next page before it.
        for (int i = 0; i < 3; ++i)
            ImprimeBlocs(QStringLiteral("Detail"));
        EXPECT_EQ(fin(), QStringLiteral("EnTete Detail Detail Pied | EnTete Detail Pied |"));
    }

    TEST_F(DeroulementTest, UneDefinitionRedonneeQuiNeTientPasCassePageEtNEnfilePiedQuUneFois)
    {
        modele({ { "EnTete", 20 }, { "Pied", 20 }, { "Detail", 50 } });
        ImprimeBlocs(QStringLiteral("EnTete...Pied"));
        ImprimeBlocs(QStringLiteral("Detail"));
        // After the header and a detail of 50, 10 remain above the reserved foot, too little for a
        // header of 20. The page breaks, and the new page must show the header once, not once for
        // the break and once for the call.
        ImprimeBlocs(QStringLiteral("EnTete...Pied"));
        // The foot must not be queued twice, or its height would be reserved twice and the space
        // left would be 40 instead of 60.
        EXPECT_EQ(moteur.Deroulement.basDePage.size(), 1);
        EXPECT_EQ(EspaceRestant(), 100 - 20 - 20);
        EXPECT_EQ(fin(), QStringLiteral("EnTete Detail Pied | EnTete Pied |"));
    }

    TEST_F(DeroulementTest, LesPiedsEnfilesImprimentDansLOrdreDeLaListe)
    {
        modele({ { "Corps", 10 }, { "A", 10 }, { "B", 10 } });
        // The blocks before the dots print and those after them are queued. The foot later prints
        // A then B, in the order of the list.
        ImprimeBlocs(QStringLiteral("Corps...A,B"), BlocsSimples | BlocsBasDePage);
        // The flag for the foot does not hold back the part before the dots: Corps prints a second
        // time, as the expected journal shows.
        ImprimeBlocs(QStringLiteral("Corps...A"), BlocsBasDePage); // A already waits: not twice
        EXPECT_EQ(moteur.Deroulement.basDePage.size(), 2);
        EXPECT_EQ(fin(), QStringLiteral("Corps Corps A B |"));
    }

    TEST_F(DeroulementTest, UnBlocDeBasDePageImprimeAuMilieuVaAuPiedAvecCeQuiLeSuit)
    {
        modele({ { "Detail", 10 }, { "Signature", 10 } });
        // Marks the block itself as belonging to the foot, without dots in the list that prints
        // it.
        bloc("Signature").basDePage = 1;
        ImprimeBlocs(QStringLiteral("Detail"));
        ImprimeBlocs(QStringLiteral("Signature"));
        ImprimeBlocs(QStringLiteral("Detail"));
        // The second detail fits on the page, yet it is held back, because printing it now would
        // put it above the signature it must follow.
        EXPECT_TRUE(journal == QStringList { QStringLiteral("Detail") }) << "the rest waits for the foot";
        FinPage();
        EXPECT_EQ(journal.join(u' '), QStringLiteral("Detail Signature Detail |"));
    }

    TEST_F(DeroulementTest, UneDefinitionDePagePlusHauteQueLaPageNeBouclePas)
    {
        modele({ { "EnTete", 150 }, { "Detail", 10 } });
        // Registering a definition prints nothing. The header appears when the first detail starts
        // the page.
        EnregistreDefinitionPage(QStringLiteral("EnTete"));
        ImprimeBlocs(QStringLiteral("Detail"));
        ImprimeBlocs(QStringLiteral("Detail"));
        // With a header of 150 on a page of 100, a break cannot make room. The second detail gets
        // one page with the header alone, then prints on the next one although it does not fit, so
        // the number of breaks stays bounded.
        EXPECT_EQ(fin(), QStringLiteral("EnTete Detail | EnTete | EnTete Detail |"));
    }

    // --- Heights and attributes --------------------------------------------------------------

    struct CasHauteur
    {
        const char* nom;
        const char* liste;
        int attendu;
    };
    void PrintTo(const CasHauteur& c, std::ostream* os) { *os << c.nom; }

    class Hauteur : public DeroulementTest, public ::testing::WithParamInterface<CasHauteur>
    {
    };

    TEST_P(Hauteur, DesBlocsDUneListe)
    {
        // Heights double from block to block, so a sum tells which blocks were counted: 30 can
        // only be A and B, 50 only A and C.
        modele({ { "A", 10 }, { "B", 20 }, { "C", 40 }, { "Cache", 80 }, { "Avant", 160 } });
        bloc("B").sautApres = 1;
        bloc("Cache").nonImprime = 1;
        bloc("Avant").sautAvant = 1;
        EXPECT_EQ(HauteurBlocs(QString::fromLatin1(GetParam().liste)), GetParam().attendu);
    }

    // A break after a block ends the sum once its height is added: 10 + 20, and C is left out. A
    // break before a block ends the sum without it, so Avant leaves 10. Hidden and unknown names
    // add nothing, and here an unknown name is no error, unlike in printing.
    INSTANTIATE_TEST_SUITE_P(Deroulement, Hauteur,
        ::testing::Values(CasHauteur { "SautApresFinitLaSomme", "A,B...C", 30 }, CasHauteur { "ParenthesesComptees", "A,(C)", 50 },
            CasHauteur { "NonImprimeEtInconnuNeComptentPas", "Cache, Inconnu ,C", 40 },
            CasHauteur { "SautAvantFinitSansSaHauteur", "A,Avant,C", 10 }, CasHauteur { "CasseIgnoree", "a,c", 50 }),
        vztest::NomLisible());

    TEST_F(DeroulementTest, HauteurDUnBlocParSonIndice)
    {
        modele({ { "A", 10 }, { "Cache", 80 } });
        bloc("Cache").nonImprime = 1;
        // A number is taken as the index of the block in the model, not as a name.
        EXPECT_EQ(HauteurBlocs(vb::Variant(0)), 10);
        EXPECT_EQ(HauteurBlocs(vb::Variant(1)), 0);
        // An index beyond the last block gives 0 instead of an error.
        EXPECT_EQ(HauteurBlocs(vb::Variant(7)), 0);
    }

    struct CasModif
    {
        const char* nom;
        const char* attributs;
        const char* attendus; // AttributsBloc after the change, from "S"
    };
    void PrintTo(const CasModif& c, std::ostream* os) { *os << c.nom; }

    class Modif : public DeroulementTest, public ::testing::WithParamInterface<CasModif>
    {
    };

    TEST_P(Modif, ChangeLesAttributsNommesSeulement)
    {
        modele({ { "Detail", 10 } });
        // Starting from "S" shows that an attribute not named keeps its state, and gives "-S"
        // something to remove.
        bloc("Detail").sautApres = 1;
        // The name is given in lower case on purpose, as blocks are found without regard to case.
        ModifBloc(vb::Variant(QStringLiteral("detail")), QString::fromLatin1(GetParam().attributs));
        EXPECT_EQ(AttributsBloc(0), QString::fromLatin1(GetParam().attendus));
    }

    // In the result, "s" is the break before and "S" the break after. In the request these are
    // written SAV and SAP, in either case. Setting an attribute twice changes nothing, a minus
    // sign removes it, and several can be given with commas.
    INSTANTIATE_TEST_SUITE_P(Deroulement, Modif,
        ::testing::Values(CasModif { "CacheLeBloc", "C", "SC" }, CasModif { "SapPoseLeSautApres", "SAP", "S" },
            CasModif { "SavPoseLeSautAvant", "sav", "sS" }, CasModif { "MoinsEnleve", "-S", "" },
            CasModif { "BasDePage", "B,C", "SBC" }, CasModif { "SansLettreRienNeChange", "", "S" }),
        vztest::NomLisible());

    TEST_F(DeroulementTest, TempCacheLeBlocPourSaProchaineImpressionSeulement)
    {
        modele({ { "Detail", 10 }, { "Note", 10 } });
        // The temporary hiding is used up by the next printing of the block: the first list skips
        // Note and the call after it prints Note.
        ModifBloc(vb::Variant(QStringLiteral("Note")), QStringLiteral("TEMP,C"));
        ImprimeBlocs(QStringLiteral("Detail,Note"));
        ImprimeBlocs(QStringLiteral("Note"));
        // Without TEMP the hiding lasts until "-C" removes it, so this printing of Note leaves no
        // trace.
        ModifBloc(vb::Variant(QStringLiteral("Note")), QStringLiteral("C"));
        ImprimeBlocs(QStringLiteral("Note"));
        EXPECT_EQ(fin(), QStringLiteral("Detail Note |"));
        ModifBloc(vb::Variant(QStringLiteral("Note")), QStringLiteral("-C"));
        ImprimeBlocs(QStringLiteral("Note"));
        // The first page is still in the journal; the part that follows it is what the restored
        // block added.
        EXPECT_EQ(fin(), QStringLiteral("Detail Note | Note |"));
    }

    TEST_F(DeroulementTest, SautApresFinitLaPageSaufDansLaDefinitionQuiLImprime)
    {
        modele({ { "EnTete", 10 }, { "Fin", 10 }, { "Detail", 10 } });
        // The same block is used in the page definition and by the script. Inside the definition
        // its break is ignored, since otherwise each new page would end as soon as its header had
        // printed.
        bloc("Fin").sautApres = 1;
        EnregistreDefinitionPage(QStringLiteral("EnTete,Fin"));
        ImprimeBlocs(QStringLiteral("Detail"));
        ImprimeBlocs(QStringLiteral("Fin"));
        ImprimeBlocs(QStringLiteral("Detail"));
        // Fin printed by the script ends the first page, and the next detail opens a second one
        // with the whole definition.
        EXPECT_EQ(fin(), QStringLiteral("EnTete Fin Detail Fin | EnTete Fin Detail |"));
    }

    TEST_F(DeroulementTest, LesAccesseursDesDefinitionsEtDuCompteur)
    {
        modele({ { "A", 10 } });
        EXPECT_TRUE(AucunBlocImprime());
        EXPECT_EQ(DerniereDefinitionPage(), -1);
        // Fills the list with this one definition, at index 0.
        RemplaceDefinitionPage(QStringLiteral("A"));
        EnregistreDefinitionPage(QStringLiteral("a")); // the same, without regard to case
        // No block B exists in the model, and registering it is still accepted: names are not
        // looked up at this point.
        EnregistreDefinitionPage(QStringLiteral("B"));
        EXPECT_EQ(DerniereDefinitionPage(), 1);
        // An index past the end gives an empty text.
        EXPECT_EQ(DefinitionPage(5), QString());
        // The argument is the last index to keep, not a count: 0 leaves the first definition and
        // -1 removes them all.
        TronqueDefinitionsPage(0);
        EXPECT_EQ(DefinitionPage(0), QStringLiteral("A"));
        TronqueDefinitionsPage(-1);
        EXPECT_EQ(DerniereDefinitionPage(), -1);
        FixeCompteurPage(7);
        // The counter is read back through the script variable, which has to follow a change made
        // outside the script.
        script::Valeur page;
        ASSERT_TRUE(script::ChercheVariable(QStringLiteral("Page"), page));
        EXPECT_EQ(vb::CLng(page.v), 7);
        ImprimeBlocs(QStringLiteral("A"));
        EXPECT_FALSE(AucunBlocImprime());
        // An unknown name is not reported as an empty block and raises no error.
        EXPECT_FALSE(BlocVide(vb::Variant(QStringLiteral("Inconnu"))));
    }

    // --- Delayed blocks and statistics -------------------------------------------------------

    class DifferesTest : public DeroulementTest
    {
    protected:
        void SetUp() override
        {
            DeroulementTest::SetUp();
            // Two records of account 401, with 10 and 20, then one of account 411 with 5: enough
            // for one group break.
            source = std::make_shared<SourceLignes>(QList<QPair<QString, double>> {
                { QStringLiteral("401"), 10 }, { QStringLiteral("401"), 20 }, { QStringLiteral("411"), 5 } });
            // The script shares this object, so moving the source in a test moves what the printed
            // fields read.
            script::AffecteSource(QStringLiteral("Ecr"), source);
        }
        // A block whose one control is a field of "Ecr" with that statistic.
        ControleModele champ(int options, const char* nomChamp = "Montant")
        {
            ControleModele c;
            c.type = ControleChamp;
            c.source = "Ecr";
            c.champ = nomChamp;
            c.droite = 600;
            c.bas = 12;
            c.options = options;
            return c;
        }
        // Like modele, but with whole controls given by the test. The page is 1000 high, so no
        // page break interferes with the order of the texts.
        void modeleStatistiques(const QList<QPair<QByteArray, ControleModele>>& blocs)
        {
            ModeleEdition m;
            for (const auto& [nom, c] : blocs) {
                BlocModele b;
                b.nom = nom;
                b.hauteur = 10;
                b.controles = { qint32(m.controles.size()) };
                m.controles << c;
                m.blocs << b;
            }
            ChargeModeleEdition(m);
            moteur.PageCourante = EtatPage();
            moteur.PageCourante.hauteurPage = 1000;
            moteur.PageCourante.surface = &surface;
            DebutExemplaire();
        }
        std::shared_ptr<SourceLignes> source;
    };

    TEST_F(DifferesTest, UnPiedDeGroupeDiffereSImprimeSurLesEnregistrementsDeSonGroupe)
    {
        modeleStatistiques({ { "Entete", champ(0, "Compte") }, { "Detail", champ(0) }, { "Total", champ(0, "Compte") } });
        QString compte;
        for (source->LitPremier(); !source->FinSource(); source->LitSuivant()) {
            vb::Variant c;
            source->Champ(QStringLiteral("Compte"), c);
            if (vb::CStr(c) != compte) {
                // On a change of account the footers that wait print first, closing the previous
                // group. On the first record nothing waits yet.
                ImprimeBlocsDifferes();
                // The header prints at once, while the footer is queued with the record the source
                // stands on, the first of its group.
                ImprimeBlocs(QStringLiteral("Entete...Total"), BlocsDifferes);
                compte = vb::CStr(c);
            }
            ImprimeBlocs(QStringLiteral("Detail"));
        }
        EXPECT_EQ(PremierDiffere(), QStringLiteral("Entete...Total"));
        source->LitPremier(); // the script's source stands elsewhere when the footers print
        ImprimeBlocsDifferes();
        // The first Total prints 401 although the source had already moved on to 411, and the last
        // one prints 411 although the source had been put back on 401.
        EXPECT_EQ(fin(), QStringLiteral("401 10 20 401 411 5 411 |"));
        EXPECT_EQ(source->position(), 0) << "the source is back on its record";
        EXPECT_TRUE(moteur.Deroulement.differes.isEmpty());
    }

    TEST_F(DifferesTest, LesDifferesChoisisParLeurTexte)
    {
        modeleStatistiques({ { "A", champ(0, "Compte") }, { "B", champ(0, "Compte") }, { "C", champ(0, "Compte") } });
        source->LitPremier();
        // With nothing before the dots the call prints nothing and only queues the block.
        ImprimeBlocs(QStringLiteral("...A"), BlocsDifferes);
        ImprimeBlocs(QStringLiteral("...B"), BlocsDifferes);
        ImprimeBlocs(QStringLiteral("...C"), BlocsDifferes);
        // The latest call comes first: C, B, A.
        ImprimeBlocsDifferes(QStringLiteral("...A")); // those before it
        EXPECT_EQ(journal.join(u' '), QStringLiteral("401 401"));
        EXPECT_EQ(PremierDiffere(), QStringLiteral("...A"));
        // A text that matches no entry must leave the queue alone rather than print it to the end.
        ImprimeBlocsDifferes(QStringLiteral("...Z"));
        EXPECT_EQ(moteur.Deroulement.differes.size(), 1) << "no entry of that text: nothing";
        // The null character in front includes the named entry itself; without it, printing stops
        // just before that entry.
        ImprimeBlocsDifferes(QChar(0) + QStringLiteral("...A"));
        EXPECT_TRUE(moteur.Deroulement.differes.isEmpty());
    }

    struct CasStatistique
    {
        const char* nom;
        int genre;
        QList<double> montants;
        const char* attendu;
    };
    void PrintTo(const CasStatistique& c, std::ostream* os) { *os << c.nom; }

    class Statistiques : public DifferesTest, public ::testing::WithParamInterface<CasStatistique>
    {
    };

    TEST_P(Statistiques, ComptentChaqueEnregistrementUneFois)
    {
        const CasStatistique c = GetParam();
        QList<QPair<QString, double>> lignes;
        for (double m : c.montants)
            lignes.append({ QStringLiteral("401"), m });
        // The script still holds the source made in SetUp, so the new one has to be given to it
        // under the same name.
        source = std::make_shared<SourceLignes>(lignes);
        script::AffecteSource(QStringLiteral("Ecr"), source);
        modeleStatistiques({ { "Detail", champ(0, "Compte") }, { "Autre", champ(0, "Compte") }, { "Total", champ(c.genre) } });
        // Total is not printed in the loop, yet its statistic gathers the records as the other
        // blocks print. Two blocks per record must still count it once: 10 + 20 + 5 gives 35, not
        // 70.
        for (source->LitPremier(); !source->FinSource(); source->LitSuivant())
            ImprimeBlocs(QStringLiteral("Detail,Autre")); // two blocks, one record
        // The loop leaves the source past its end, so it is put back on a record before the total
        // prints.
        source->LitDernier();
        journal.clear();
        ImprimeBlocs(QStringLiteral("Total"));
        EXPECT_EQ(journal.join(u' '), QString::fromLatin1(c.attendu));
    }

    // The mean is 60 / 3 = 20. The maximum of -10, -2 and -5 is -2, which a search starting from
    // zero would miss. With no record at all, minimum and maximum print nothing rather than 0.
    INSTANTIATE_TEST_SUITE_P(Deroulement, Statistiques,
        ::testing::Values(CasStatistique { "Somme", StatistiqueSomme, { 10, 20, 5 }, "35" },
            CasStatistique { "Nombre", StatistiqueNombre, { 10, 20, 5 }, "3" },
            CasStatistique { "Moyenne", StatistiqueMoyenne, { 10, 20, 30 }, "20" },
            CasStatistique { "Minimum", StatistiqueMinimum, { 10, -20, 5 }, "-20" },
            CasStatistique { "MaximumDeNegatifs", StatistiqueMaximum, { -10, -2, -5 }, "-2" },
            CasStatistique { "MinimumSansEnregistrementVide", StatistiqueMinimum, {}, "" },
            CasStatistique { "MaximumSansEnregistrementVide", StatistiqueMaximum, {}, "" }),
        vztest::NomLisible());

    TEST_F(DifferesTest, UneSommeRepartDeZeroApresSonImpressionUnCumulNon)
    {
        modeleStatistiques({ { "Detail", champ(0, "Compte") }, { "Somme", champ(StatistiqueSomme) },
            { "Cumul", champ(StatistiqueCumul) } });
        source->LitPremier();
        ImprimeBlocs(QStringLiteral("Detail"));
        source->LitSuivant();
        ImprimeBlocs(QStringLiteral("Detail"));
        ImprimeBlocs(QStringLiteral("Somme,Cumul"));
        source->LitSuivant();
        ImprimeBlocs(QStringLiteral("Detail"));
        ImprimeBlocs(QStringLiteral("Somme,Cumul"));
        // Both show 30 after 10 and 20. Printing resets the sum, so the record of 5 gives 5 there,
        // while the running total reaches 35.
        EXPECT_EQ(fin(), QStringLiteral("401 401 30 30 411 5 35 |"));
    }

    // Statistics of one field read it once per record; those of another field read their own.
    TEST_F(DifferesTest, DesStatistiquesDeChampsDifferentsLisentChacuneLeSien)
    {
        // Plus takes the maximum of another field and stands between two statistics on Montant, so
        // a value read for one field and reused for the next would show: the expected results are
        // 35, 411 and 35.
        modeleStatistiques({ { "Detail", champ(0, "Compte") }, { "Somme", champ(StatistiqueSomme) },
            { "Plus", champ(StatistiqueMaximum, "Compte") }, { "Cumul", champ(StatistiqueCumul) } });
        for (source->LitPremier(); !source->FinSource(); source->LitSuivant())
            ImprimeBlocs(QStringLiteral("Detail"));
        source->LitDernier();
        journal.clear();
        ImprimeBlocs(QStringLiteral("Somme,Plus,Cumul"));
        EXPECT_EQ(journal.join(u' '), QStringLiteral("35 411 35"));
    }

    TEST_F(DifferesTest, UnPiedDiffereNAjouteRienAuxStatistiques)
    {
        modeleStatistiques({ { "Detail", champ(0, "Compte") }, { "Total", champ(StatistiqueCumul) } });
        source->LitPremier();
        ImprimeBlocs(QStringLiteral("Detail...Total"), BlocsDifferes);
        source->LitSuivant();
        ImprimeBlocs(QStringLiteral("Detail"));
        // Printing the footer moves the source back to the record of 10. Counting it again would
        // give 40 instead of 30.
        ImprimeBlocsDifferes(); // on the first record, which was counted already
        EXPECT_EQ(fin(), QStringLiteral("401 401 30 |"));
    }

    // --- Overflow ------------------------------------------------------------------------------

    TEST_F(DeroulementTest, UnTexteTroisFoisTropLongSImprimeEnTroisOccurrences)
    {
        // The label is 40 wide. One word takes 30 and two take 66, so a line holds one word, and
        // the height of 12 holds one line: three occurrences of the block.
        modele({ { "Memo", 20, "AAAAA BBBBB CCCCC", OptionDebordement, 40 } });
        EXPECT_EQ(NombreLignesBloc(vb::Variant(QStringLiteral("Memo"))), 3);
        ImprimeBlocs(QStringLiteral("Memo"));
        EXPECT_EQ(journal, QStringList({ "AAAAA", "BBBBB", "CCCCC" }));
        // This holds what remains to be printed of control 0; it must be empty at the end, or the
        // next printing would resume in the middle.
        EXPECT_EQ(moteur.Modele.debordements[0], QString()) << "the third leaves nothing";
        EXPECT_FALSE(moteur.PageCourante.blocContinue);
    }

    TEST_F(DeroulementTest, UnTexteQuiDebordeContinueSurLaPageSuivante)
    {
        // Haut leaves 30, room for one occurrence of 20. The rest goes to the next page without
        // another call from the script.
        modele({ { "Haut", 70 }, { "Memo", 20, "AAAAA BBBBB CCCCC", OptionDebordement, 40 } });
        ImprimeBlocs(QStringLiteral("Haut"));
        ImprimeBlocs(QStringLiteral("Memo"));
        EXPECT_EQ(fin(), QStringLiteral("Haut AAAAA | BBBBB CCCCC |"));
    }

    TEST_F(DeroulementTest, UnDebordementEnBasDeBlocAttendQueToutTienne)
    {
        ModeleEdition m;
        ControleModele memo;
        memo.libelle = "AAAAA BBBBB";
        memo.droite = 40;
        memo.bas = 12;
        memo.options = OptionDebordement;
        // Copied from the memo so that both share the same vertical position; it is then moved to
        // the right to avoid covering the text.
        ControleModele pied = memo;
        pied.libelle = "Pied";
        pied.gauche = 100;
        pied.droite = 200;
        // This option makes the control wait until the overflowing neighbour has finished, so
        // "Pied" appears once, after the last piece.
        pied.options = OptionDebordementBasBloc;
        BlocModele b;
        b.nom = "Memo";
        b.hauteur = 20;
        b.controles = { 0, 1 };
        m.controles = { memo, pied };
        m.blocs = { b };
        ChargeModeleEdition(m);
        moteur.PageCourante = EtatPage();
        moteur.PageCourante.hauteurPage = 100;
        moteur.PageCourante.surface = &surface;
        DebutExemplaire();
        ImprimeBlocs(QStringLiteral("Memo"));
        EXPECT_EQ(journal, QStringList({ "AAAAA", "BBBBB", "Pied" }));
    }

    TEST_F(DeroulementTest, UnDocumentXmlNonPagineRecoitLesValeursEntieres)
    {
        moteur.Travail.ModeSortie = QStringLiteral("X");
        modele({ { "Memo", 20, "AAAAA BBBBB CCCCC", OptionDebordement, 40 } });
        ImprimeBlocs(QStringLiteral("Memo"));
        // The same text takes three occurrences, 60 in height, when it is paginated. Here the
        // block advances once by its own 20, and nothing is left over.
        EXPECT_EQ(moteur.PageCourante.positionY, 20) << "one occurrence";
        EXPECT_EQ(moteur.Modele.debordements[0], QString());
    }

    // --- Rich text ---------------------------------------------------------------------------

    const QString Riche = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs18 L1\\par L2\\par {\\b L3}\\par L4\\par L5\\par}");

    TEST_F(DeroulementTest, LaMiseEnPageRicheRendLaPositionSuivanteEtLeBas)
    {
        rtf::Document d;
        ASSERT_TRUE(rtf::Lit(Riche, d));
        // The rectangle is 24 high, two lines of 12, so the bottom is 10 + 24 = 34. A paragraph is
        // its two letters plus CR LF, hence the next position 8.
        const MiseEnPageRTF m = FormatRTF(d, 0, QRect(0, 10, 100, 24), surface, 96, ModeRTF::Mesure);
        EXPECT_EQ(m.lignes, 2);
        EXPECT_EQ(m.suivant, 8) << "L1, CR LF, L2, CR LF";
        EXPECT_EQ(m.bas, 34);
        EXPECT_TRUE(journal.isEmpty()) << "the measure draws nothing";
        // Starts again at the position returned by the measure, which is how a text is carried
        // over several blocks.
        const MiseEnPageRTF suite = FormatRTF(d, m.suivant, QRect(0, 0, 100, 100), surface, 96, ModeRTF::Dessin);
        EXPECT_EQ(suite.suivant, int(d.texte().size()));
        EXPECT_EQ(journal, QStringList({ "L3", "L4", "L5" }));
        // A height of 5 cannot hold a line of 12, so the position does not move. A caller that
        // loops until the end needs the forced line below to make progress.
        const MiseEnPageRTF rien = FormatRTF(d, 0, QRect(0, 0, 100, 5), surface, 96, ModeRTF::Mesure);
        EXPECT_EQ(rien.lignes, 0);
        EXPECT_EQ(rien.suivant, 0);
        EXPECT_EQ(FormatRTF(d, 0, QRect(0, 0, 100, 5), surface, 96, ModeRTF::Mesure, true).suivant, 4) << "one line forced";
    }

    TEST_F(DeroulementTest, LesMotsRichesPassentALaLigneDansLeRectangle)
    {
        rtf::Document d;
        ASSERT_TRUE(rtf::Lit(QStringLiteral("{\\rtf1 un deux {\\i trois} quatre}"), d));
        FormatRTF(d, 0, QRect(0, 0, 60, 100), surface, 96, ModeRTF::Dessin);
        EXPECT_EQ(journal, QStringList({ "un", "deux", "trois", "quatre" }));
        // 60 units hold 10 characters. "un deux" takes 7; adding "trois" would make 13, so it goes
        // to 12, and "trois quatre" makes 12 characters, so the last word goes to 24.
        EXPECT_EQ(surface.lignes, QList<int>({ 0, 0, 12, 24 })) << "10 characters a line";
        // Clears the positions alone; the words of the first drawing stay in the journal, which is
        // not checked again.
        surface.lignes.clear();
        FormatRTF(d, 0, QRect(0, 0, 100, 100), surface, 96, ModeRTF::Dessin);
        // 100 units hold 16 characters: "un deux trois" takes 13 and stays on one line, and
        // "quatre" moves to the next.
        EXPECT_EQ(surface.lignes, QList<int>({ 0, 0, 0, 12 }));
    }

    class RicheTest : public DeroulementTest
    {
    protected:
        void SetUp() override
        {
            DeroulementTest::SetUp();
            // A marker is a code between two null characters. The list has to hold them before a
            // label that starts with one is printed.
            for (const char* code : { "CORR", "IMGF", "RTF", "RTFD", "RTFP" })
                moteur.Marqueurs << QChar(0) + QString::fromLatin1(code) + QChar(0);
        }
        void memo(const QString& riche, int hauteur)
        {
            // The length is given because the literal begins with a null character and would
            // otherwise be read as empty.
            const QByteArray libelle = QByteArray("\0RTF\0", 5) + riche.toLatin1();
            modele({ { "Memo", hauteur, "", OptionDebordement } });
            // Set after loading, as the definition takes a C string that would stop at the first
            // null. The control is also made as high as the block, so the full height is available
            // to the text.
            controle("Memo").libelle = libelle;
            controle("Memo").bas = hauteur;
        }
    };

    TEST_F(RicheTest, UnTexteRicheGranditSurLesOccurrencesDuBlocPuisSImprimeEntier)
    {
        memo(Riche, 24);
        ImprimeBlocs(QStringLiteral("Memo"));
        EXPECT_EQ(journal, QStringList({ "L1", "L2", "L3", "L4", "L5" }));
        // A block of 24 holds two lines, so five lines take three occurrences, the last one half
        // filled: 3 x 24 = 72.
        EXPECT_EQ(moteur.PageCourante.positionY, 72) << "three occurrences";
        EXPECT_EQ(moteur.Modele.debordements[0], QString());
    }

    TEST_F(RicheTest, UnePremiereLignePlusHauteQueLaPageProgresseQuandMeme)
    {
        // Line heights now follow the font, so the first line, 100 points as RTF counts sizes in
        // half-points, is far higher than its block of 20.
        surface.hauteursFontes = true;
        memo(QStringLiteral("{\\rtf1\\fs200 Grand\\par\\fs9 petit}"), 20);
        ImprimeBlocs(QStringLiteral("Memo"));
        // The large line is printed anyway and the rest continues on the next page; waiting for
        // enough room would not end.
        EXPECT_EQ(fin(), QStringLiteral("Grand | petit |"));
    }

    TEST_F(RicheTest, SurLApercuLaTrancheEnregistreeSeRejoueALIdentique)
    {
        // Seven lines at two per occurrence make four occurrences, 96 in height, so the text stays
        // on one page of 100.
        memo(QStringLiteral("{\\rtf1\\fs9 L1\\par L2\\par L3\\par L4\\par L5\\par L6\\par L7}"), 24);
        ImprimeBlocs(QStringLiteral("Memo"));
        const QString direct = fin();
        EXPECT_EQ(direct, QStringLiteral("L1 L2 L3 L4 L5 L6 L7 |"));
        journal.clear();
        // Starts a new copy on the model already loaded, so that the second run prints the same
        // blocks from the beginning.
        DebutExemplaire();
        moteur.Travail.ModeSortie = QStringLiteral("E");
        // Receives the recorded pages and has to exist before the block prints in preview mode.
        moteur.Pages = std::make_unique<FichierPages>(temp.filePath(QStringLiteral("pages.tmp")));
        ImprimeBlocs(QStringLiteral("Memo"));
        FinPage();
        EXPECT_EQ(journal, QStringList({ "|" })) << "the preview records";
        journal.clear();
        // Back to direct printing, so that the replay draws the recorded pages on the surface.
        moteur.Travail.ModeSortie = QStringLiteral("I");
        RejoueEdition();
        // The replay must give the same pieces of text in the same order, page end included, as
        // the direct run kept above.
        EXPECT_EQ(journal.join(u' '), direct);
    }

} // namespace
} // namespace print::test
