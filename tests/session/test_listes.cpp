// Lists and record sheets by list code: the descriptor each code gives, the values put into the
// filters as quoted literals, and an unplugged or unknown code that registers nothing.

#include "tests/company/fixture.h"

#include "session/acces.h"
#include "session/droits.h"
#include "session/listes.h"

using namespace session;

namespace {

// Turns list codes into requests and checks what the session makes of them. The first tests stop
// at the descriptor: PrepareListe or RemplitDefListe fills a DefListe, whose table, title, buttons
// and filter are compared. The ListesOuvertes tests go on to OuvreListe and OuvreFicheListe, with
// a recording ListesBranchees plugged in as the window. They compare the calls it received with
// the registrations counted by nombre(). The plugged service is shared state, so it must be
// installed before a list is opened and removed before the fixture goes.
DemandeListe demande(const char* code, bool selection = false, const QString& parametre = QString(), bool avec = false)
{
    DemandeListe d;
    d.code = QString::fromLatin1(code);
    d.proprietaire = QStringLiteral("frmEcri");
    d.selection = selection;
    d.parametre = parametre;
    // A non-empty parameter sets the flag by itself; avec is there for a request that passes an
    // empty parameter on purpose.
    d.avecParametre = avec || !parametre.isEmpty();
    return d;
}

TEST(Listes, PlanComptableEnGestion)
{
    DefListe def;
    ASSERT_TRUE(PrepareListe(demande("LPC"), def));
    EXPECT_EQ(def.Table, QStringLiteral("PlanCp"));
    EXPECT_EQ(def.TitreVue, QStringLiteral("Plan comptable"));
    EXPECT_EQ(def.CodeFiche, QStringLiteral("LPC"));
    EXPECT_EQ(def.Boutons, BoutonsListe::Gestion + QStringLiteral(";") + BoutonsListe::ExtraComptes);
    // split() keeps empty entries, so the 19 expected here include the blanks between two
    // semicolons.
    EXPECT_EQ(def.Boutons.split(u';').size(), 6 + 2 + 1 + 10);
    EXPECT_EQ(def.AideId, 0);
    EXPECT_TRUE(def.MultiSelect);
    EXPECT_FALSE(def.BoutonsHoriz);
    EXPECT_EQ(def.Feuille.classe, QStringLiteral("ClsAffCompte"));
}

// The family lists the statistics, the analytic editions and the menus open by their codes.
TEST(Listes, LesListesDesFamillesSontDefinies)
{
    const struct
    {
        const char* code;
        const char* table;
        const char* titre;
    } cas[] = { { "LFAMANA", "FamAna", "Familles analytiques" }, { "LFAMCLI", "FamCli", "Familles clients" },
        { "LFAMFOU", "FamFou", "Familles fournisseurs" } };
    for (const auto& c : cas) {
        DefListe def;
        // The code is added to each message because a failure inside the loop would not otherwise
        // tell which family it concerns.
        ASSERT_TRUE(PrepareListe(demande(c.code, true), def)) << c.code;
        EXPECT_EQ(def.Table, QString::fromLatin1(c.table)) << c.code;
        EXPECT_EQ(def.TitreVue, QString::fromUtf8(c.titre)) << c.code;
        EXPECT_TRUE(def.ListeSimple) << c.code;
        EXPECT_EQ(def.Feuille.genre, FeuilleListe::Appelant) << c.code;
    }
}

TEST(Listes, PlanComptableEnSelection)
{
    DefListe def;
    // The same code as in management, but the selection flag changes the buttons, the help, the
    // layout and the sheet, and the parameter becomes the filter unchanged.
    ASSERT_TRUE(PrepareListe(demande("LPC", true, QStringLiteral("401")), def));
    EXPECT_EQ(def.Boutons, BoutonsListe::Selection);
    EXPECT_EQ(def.AideId, AideListeSelection);
    EXPECT_EQ(def.Filtre, QStringLiteral("401"));
    EXPECT_TRUE(def.BoutonsHoriz);
    EXPECT_FALSE(def.MultiSelect);
    EXPECT_EQ(def.CodeFiche, QString());
    EXPECT_EQ(def.Feuille.genre, FeuilleListe::Appelant);
}

TEST(Listes, PiecesAutomatiquesDUnTypeEtDUnJournal)
{
    DefListe def;
    // Character 255 separates the two parts of the parameter: "A" is the type and "ACH" the
    // journal. The filter also accepts pieces whose journal is empty.
    ASSERT_TRUE(PrepareListe(demande("LPIECES", true, QStringLiteral("A") + QChar(255) + QStringLiteral("ACH")), def));
    EXPECT_EQ(def.Filtre, QStringLiteral("PieceE.Type = 'A' And (PieceE.journal = 'ACH' or PieceE.Journal=\"\")"));
    EXPECT_TRUE(def.ListeSimple);
    ASSERT_TRUE(PrepareListe(demande("LPIECES", true, QStringLiteral("A' OR 1=1 OR '")), def));
    // Without the separator the whole text is the type. Its two quotes are doubled, and the last
    // one followed by the closing quote gives the three at the end, so the text stays a single
    // literal.
    EXPECT_EQ(def.Filtre, QStringLiteral("PieceE.Type = 'A'' OR 1=1 OR '''"));
    ASSERT_TRUE(PrepareListe(demande("LPIECES"), def));
    EXPECT_TRUE(def.Boutons.endsWith(QStringLiteral("6,&Imprimer,F3,114,3;;10,&Abonnem.,1;11,Ma&nuelles,1")));
}

TEST(Listes, SelectionDeComptesParRacine)
{
    DefListe def;
    ASSERT_TRUE(PrepareListe(demande("STCOMPTE", false, QStringLiteral("6")), def));
    // The upper bound is the root followed by é, which sorts after the digits: 601 falls between
    // '6' and '6é', 7 does not.
    EXPECT_EQ(def.Filtre, QStringLiteral("Compte between '6' AND '6é'"));
    EXPECT_EQ(def.Boutons, BoutonsListe::SelectionComptes);
    ASSERT_TRUE(PrepareListe(demande("STCOMPTE", false, QStringLiteral("6'--")), def));
    // The quote has to be doubled in both bounds, since the root is written twice.
    EXPECT_EQ(def.Filtre, QStringLiteral("Compte between '6''--' AND '6''--é'"));
}

TEST(Listes, PiecesComptablesAvecTitre)
{
    DemandeListe d = demande("LHECRENT", true, QStringLiteral("EcrEnt.Journal = 'VT'"));
    // A title given in the request replaces the one the code would supply.
    d.titre = QStringLiteral("Pièces du journal");
    DefListe def;
    ASSERT_TRUE(PrepareListe(d, def));
    EXPECT_EQ(def.TitreVue, QStringLiteral("Pièces du journal"));
    EXPECT_TRUE(def.MultiSelect);
    EXPECT_TRUE(def.GestionTotaux);
    ASSERT_TRUE(PrepareListe(demande("LECR"), def));
    EXPECT_EQ(def.Boutons, BoutonsListe::GestionEcritures);
}

TEST(Listes, DescripteurDesListesDeLaFenetre)
{
    DefListe def;
    RemplitDefListe(QStringLiteral("STLFAMCLI"), def);
    EXPECT_EQ(def.Table, QStringLiteral("FAMCLI"));
    EXPECT_EQ(def.TitreVue, QStringLiteral("Familles  clients"));
    EXPECT_EQ(def.AideId, AideListeVue);
    DefListe autre;
    // A value set beforehand shows what an unknown code leaves alone: Table stays X, while the
    // filter and the help number are still filled in.
    autre.Table = QStringLiteral("X");
    RemplitDefListe(QStringLiteral("INCONNU"), autre, QStringLiteral("A=1"));
    EXPECT_EQ(autre.Table, QStringLiteral("X"));
    EXPECT_EQ(autre.Filtre, QStringLiteral("A=1"));
    EXPECT_EQ(autre.AideId, AideListeVue);
}

// The list window as a test plugs it in: it records what it was given.
class ListesBranchees : public ServicesListes
{
public:
    // LBUDGET plays the list that is known but not plugged in; the other codes are accepted.
    bool ListeBranchee(const QString& code) override { return code != QLatin1String("LBUDGET"); }
    bool ChargeListe(DefListe& def, const QString& proprietaire) override
    {
        ouvertes << def.TypeVue + u'/' + proprietaire;
        return reussit;
    }
    bool FicheBranchee(const QString&) override { return true; }
    // Answers like a sheet being closed: the code kept, or nothing when the record does not exist.
    // A new record returns the typed code, or J07 when none was typed.
    std::optional<QString> AfficheFiche(const QString& code, const QString& valeur, int mode) override
    {
        fiches << code + u'/' + valeur + u'/' + QString::number(mode);
        // The reservation has to be counted here, during the call, because it is gone once
        // OuvreFicheListe returns. Without a counting function -1 is noted, which cannot pass for
        // a real count.
        if (!valeur.isEmpty()) tenues << (tenue ? tenue(QStringLiteral("18=") + valeur) : -1);
        if (mode == ModeNouveau) return valeur.isEmpty() ? QStringLiteral("J07") : valeur;
        return existants.contains(valeur) ? std::optional<QString>(valeur) : std::nullopt;
    }
    QStringList ouvertes;
    QStringList fiches;
    QList<int> tenues; // the typed code's reservations while its sheet shows it
    std::function<int(const QString&)> tenue;
    // Left empty by these tests, so a typed code is not found and the path to a new record is
    // taken.
    QStringList existants;
    bool reussit = true;
};

class ListesOuvertes : public CompanyTest
{
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        ChargeCatalogueDroits();
        AppliqueDroitsUtilisateur(QString());
        // The task is initialised before any list is opened, because the tests count
        // registrations.
        ASSERT_TRUE(company::registre().InitTache());
        installeServicesListes(&listes);
        listes.tenue = [](const QString& cle) { return nombre(cle); };
    }
    void TearDown() override
    {
        // The session holds a pointer to a member of this fixture, so it is withdrawn before that
        // member is destroyed.
        installeServicesListes(nullptr);
        VideDroits();
        CompanyTest::TearDown();
    }
    ListesBranchees listes;
};

TEST_F(ListesOuvertes, UneListeOuverteEstEnregistree)
{
    EXPECT_TRUE(OuvreListe(demande("LJOURN")));
    EXPECT_EQ(listes.ouvertes, QStringList { QStringLiteral("LJOURN/frmEcri") });
    // The key "-2" is the one whose count goes up for an open list; the tests of refused lists
    // expect 0 on it.
    EXPECT_EQ(nombre(QStringLiteral("-2")), 1);
}

TEST_F(ListesOuvertes, UnCodeInconnuNEnregistreRien)
{
    EXPECT_FALSE(OuvreListe(demande("XYZ")));
    EXPECT_TRUE(listes.ouvertes.isEmpty());
    EXPECT_EQ(nombre(QStringLiteral("-2")), 0);
    // An unknown code is refused in silence, whereas a known list that is not plugged in shows a
    // message.
    EXPECT_TRUE(ecran->boites().isEmpty());
}

TEST_F(ListesOuvertes, UneListeNonBrancheeLeDitEtNEnregistreRien)
{
    EXPECT_FALSE(OuvreListe(demande("LBUDGET")));
    EXPECT_EQ(nombre(QStringLiteral("-2")), 0);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).texte, QStringLiteral("Cette option n'est pas encore disponible."));
}

TEST_F(ListesOuvertes, UneListeQuiNeSOuvrePasLibereSonEnregistrement)
{
    listes.reussit = false;
    EXPECT_FALSE(OuvreListe(demande("LJOURN")));
    // The window was called and answered false; a count left at 1 would keep a list registered
    // that nobody sees.
    EXPECT_EQ(nombre(QStringLiteral("-2")), 0);
}

TEST_F(ListesOuvertes, FicheDUnCodeAbsentOuvreUnNouveau)
{
    EXPECT_EQ(OuvreFicheListe(QStringLiteral("LJOURN"), QStringLiteral("XX")), QStringLiteral("XX"));
    // Two calls for one typed code: mode 0 looks for XX and finds nothing, then mode 3 opens a new
    // record with it.
    EXPECT_EQ(listes.fiches, (QStringList { QStringLiteral("LJOURN/XX/0"), QStringLiteral("LJOURN/XX/3") }));
    EXPECT_EQ(listes.tenues, QList<int>({ 1, 1 })) << "the typed code is held while its sheet shows it";
    EXPECT_EQ(nombre(QStringLiteral("18=XX")), 0) << "and released once the sheet has closed";
    listes.fiches.clear();
    EXPECT_EQ(OuvreFicheListe(QStringLiteral("LJOURN"), QString()), QStringLiteral("J07"));
    // With no typed code there is nothing to look for, so the sheet opens directly in mode 3, and
    // no reservation is noted.
    EXPECT_EQ(listes.fiches, QStringList { QStringLiteral("LJOURN//3") });
}

TEST_F(ListesOuvertes, FicheHorsDesCodesRendLaValeur)
{
    // FicheBranchee accepts every code here, so it is OuvreFicheListe that sets LBUDGET aside and
    // hands the value back without showing a sheet.
    EXPECT_EQ(OuvreFicheListe(QStringLiteral("LBUDGET"), QStringLiteral("B1")), QStringLiteral("B1"));
    EXPECT_TRUE(listes.fiches.isEmpty());
}

} // namespace
