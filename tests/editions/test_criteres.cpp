// The selection criteria: the one grammar checked and turned into SQL with the flags of the call,
// the picked identifiers of a list, the joins of an edition query, and the sets saved by name
// with their default, restored into the window and its filter.

#include "editions/criteres.h"
#include "tests/editions/base_editions.h"

#include <QMap>
#include "tests/support/texte.h"

#include <gtest/gtest.h>

using namespace editions;

namespace {

// One input of the grammar. The field normalise is the text expected in the criterion after the
// check, for refused inputs too; numerique asks that the zones be numbers.
struct CasControle
{
    const char* nom;
    const char* saisie;
    int longueur;
    bool numerique;
    const char* normalise;
    const char* message; // "" when valid
};

class Controle : public ::testing::TestWithParam<CasControle>
{
};

TEST_P(Controle, NormaliseEtRefuseLesAbus)
{
    const CasControle& c = GetParam();
    QString critere = QString::fromUtf8(c.saisie);
    ControleCritereOptions o;
    o.longueur = c.longueur;
    o.numerique = c.numerique;
    // VerifieCritere rewrites the criterion in place and returns the message, so the text can only
    // be compared after this call.
    EXPECT_EQ(VerifieCritere(critere, o), QString::fromUtf8(c.message));
    EXPECT_EQ(critere, QString::fromUtf8(c.normalise));
}

// The maximum length applies to a zone, not to the whole text: "401,411dup" has 10 characters and
// passes with a limit of 9. The bounds of a range are measured separately too, so "401-411" passes
// and the 10 characters of "4110000000" do not. The hyphen inside "[4-5]01" belongs to the pattern
// and does not make a range. With numerique, bounds compare as numbers: "9>12" is in order, while
// as text "9" would come after "12".
INSTANTIATE_TEST_SUITE_P(Cas, Controle,
    ::testing::Values(CasControle { "VideDevientTout", "", 9, false, "Tout", "" },
        CasControle { "ToutSansEgardALaCasse", " tout ", 9, false, "Tout", "" },
        CasControle { "ListeMiseEnMajuscules", "401,411dup", 9, false, "401,411DUP", "" },
        CasControle { "PlageTiret", "401-411", 9, false, "401-411", "" },
        CasControle { "PlageSuperieur", "401>411", 9, false, "401>411", "" },
        CasControle { "EtoileEnFin", "41*", 9, false, "41*", "" },
        CasControle { "MotifsDivers", "4?1,4#1,[4-5]01", 9, false, "4?1,4#1,[4-5]01", "" },
        CasControle { "TropLong", "4010000000", 9, false, "4010000000",
            "!#La longueur maximum d'une zone est de 9 caractères." },
        CasControle { "BorneTropLongue", "401-4110000000", 9, false, "401-4110000000",
            "!#La longueur maximum d'une zone est de 9 caractères." },
        CasControle { "EtoileAuMilieu", "4*1", 9, false, "4*1", "!#Le caractère * n'est permis qu'en fin de zone." },
        CasControle { "PlageSansBorne", "401-", 9, false, "401-",
            "!#La fourchette '401-' doit avoir deux bornes, par exemple 401-411." },
        CasControle { "PlageInversee", "411-401", 9, false, "411-401",
            "!#La borne inférieure de la fourchette '411-401' dépasse la borne supérieure." },
        CasControle { "ZoneVide", "401,,411", 9, false, "401,,411",
            "!#Une zone de la liste est vide.@Séparez les zones par une seule virgule." },
        CasControle { "NombreAttendu", "12,A", 5, true, "12,A", "!#La zone 'A' doit être un nombre." },
        CasControle { "PlageNumerique", "9>12", 5, true, "9>12", "" }),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(ControleCritere, MontreLeMessageSousErreurDeSaisie)
{
    // The scripted screen has to exist before the check, since it records the message boxes that
    // the check opens.
    core::EcranScript ecran;
    QString critere = QStringLiteral("4010000000");
    ControleCritereOptions o;
    o.longueur = 9;
    EXPECT_FALSE(ControleCritere(critere, o));
    // The stop here protects the reads of the first box below.
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_EQ(ecran.boites()[0].titre, QStringLiteral("Erreur de saisie"));
    // The box shows the message without the "!#" that VerifieCritere puts before it.
    EXPECT_EQ(ecran.boites()[0].texte, QStringLiteral("La longueur maximum d'une zone est de 9 caractères."));
    critere = QStringLiteral("401");
    EXPECT_TRUE(ControleCritere(critere, o));
}

// One translation to SQL. An empty attendu means that the criterion adds no condition, as for
// "Tout" or an empty text.
struct CasSQL
{
    const char* nom;
    const char* critere;
    bool completion;
    bool numerique;
    int longueur;
    const char* attendu;
};

class Traduction : public ::testing::TestWithParam<CasSQL>
{
};

TEST_P(Traduction, ConditionSurLeChamp)
{
    const CasSQL& c = GetParam();
    CritereSQLOptions o;
    o.completion = c.completion;
    o.numerique = c.numerique;
    o.longueur = c.longueur;
    // The table and the field are passed apart; the call puts the brackets and the dot between
    // them.
    EXPECT_EQ(CritereSQL(QString::fromUtf8(c.critere), QStringLiteral("PlanCp"), QStringLiteral("Compte"), o),
        QString::fromUtf8(c.attendu));
}

// With completion, a value shorter than the field becomes a prefix search: "41" for a length of 9
// gives Like "41*", but a value that already has 9 characters is compared with equality. A
// completed range is padded to the length instead, 401 with spaces and 411 with the character of
// code 255, written here as its two UTF-8 bytes. Without this padding "411000" would sort after
// "411" and fall outside the range. Several zones are joined by OR inside parentheses, so that the
// condition can be combined with others.
INSTANTIATE_TEST_SUITE_P(Cas, Traduction,
    ::testing::Values(CasSQL { "Tout", "Tout", false, false, 255, "" }, CasSQL { "Vide", "", true, false, 9, "" },
        CasSQL { "Valeur", "401000", false, false, 255, "[PlanCp].[Compte] = \"401000\"" },
        CasSQL { "Liste", "401,411", false, false, 255,
            "([PlanCp].[Compte] = \"401\" OR [PlanCp].[Compte] = \"411\")" },
        CasSQL { "PlageSuperieur", "401>411", false, false, 255, "[PlanCp].[Compte] BetWeen \"401\" And \"411\"" },
        CasSQL { "PlageTiret", "401-411", false, false, 255, "[PlanCp].[Compte] BetWeen \"401\" And \"411\"" },
        CasSQL { "Motif", "41*", false, false, 255, "[PlanCp].[Compte] Like \"41*\"" },
        CasSQL { "CompletionPrefixe", "41", true, false, 9, "[PlanCp].[Compte] Like \"41*\"" },
        CasSQL { "CompletionLongueurAtteinte", "411000000", true, false, 9, "[PlanCp].[Compte] = \"411000000\"" },
        CasSQL { "CompletionPlageBourree", "401-411", true, false, 6,
            "[PlanCp].[Compte] BetWeen \"401   \" And \"411\xC3\xBF\xC3\xBF\xC3\xBF\"" },
        CasSQL { "Numerique", "9>12,20", false, true, 255,
            "([PlanCp].[Compte] BetWeen 9 And 12 OR [PlanCp].[Compte] = 20)" },
        // A quote typed in a criterion stays a character of the value searched.
        CasSQL { "GuillemetsTapes", "A\"B'C", false, false, 255, "[PlanCp].[Compte] = 'A\"B''C'" }),
    [](const auto& info) { return std::string(info.param.nom); });

// A list whose marked rows and current row are set directly by the test; an empty optional means
// that no row is current.
class ListeFactice : public ListeChoix
{
public:
    QList<vb::Variant> marques;
    std::optional<vb::Variant> courant;
    QList<vb::Variant> identifiantsMarques() override { return marques; }
    std::optional<vb::Variant> identifiantCourant() override { return courant; }
};

TEST(ListeSelection, MarquesSinonCourantSinonTout)
{
    core::EcranScript ecran;
    ListeFactice liste;
    // With nothing marked and no current row, the selection is "Tout", which CritereSQL turns into
    // no condition.
    EXPECT_EQ(ListeSelection(liste), QStringLiteral("Tout"));
    liste.courant = vb::Variant(QStringLiteral("411000"));
    EXPECT_EQ(ListeSelection(liste), QStringLiteral("411000"));
    liste.marques = { vb::Variant(QStringLiteral("401000")), vb::Variant(QStringLiteral("512000")) };
    // The current row is still set here, and the marks take its place instead of being added to
    // it.
    EXPECT_EQ(ListeSelection(liste), QStringLiteral("401000,512000"));
    EXPECT_TRUE(ecran.boites().isEmpty());
}

TEST(ListeSelection, ResteSousDeuxCentCinquanteSixCaracteres)
{
    core::EcranScript ecran;
    ListeFactice liste;
    // Forty identifiers of six digits would need 40 * 7 - 1 = 279 characters with their commas.
    for (int i = 0; i < 40; ++i)
        liste.marques.append(vb::Variant(QStringLiteral("%1").arg(100000 + i)));
    const QString texte = ListeSelection(liste);
    // Thirty-six identifiers take 251 characters and a thirty-seventh would bring the text to 258.
    // The list is therefore cut between two identifiers and no partial one is left at the end.
    EXPECT_EQ(texte.size(), 36 * 7 - 1);
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_EQ(ecran.boites()[0].titre, QStringLiteral("Piochage"));
    EXPECT_EQ(ecran.boites()[0].texte, QStringLiteral("Seules 36 sélections ont été retenues."));
}

// A criteria window of two fields and its filter's tags.
class FenetreFactice : public FenetreCriteres, public FiltreCriteres
{
public:
    QMap<QString, QString> champs { { QStringLiteral("txtCompte"), QStringLiteral("Tout") },
        { QStringLiteral("txtJournal"), QStringLiteral("Tout") } };
    // The six filter tags, indexed 0 to 5. IsDataInFiltre looks at the first alone, so a test that
    // needs an active filter must fill tag 0.
    QString tags[6];
    // Counts the calls of AppliqueCriteres, which lets a test see that a restored set was applied
    // and how many times.
    int appliques = 0;
    int image = 0;
    QString Caption() const override { return QStringLiteral("Grand livre"); }
    QString ValeursFiltre(const QString&) override
    {
        // Fields are written as "txtCompte =Tout|txtJournal =Tout|", in the key order of the map.
        // RestaureValeursFiltre reads this same form, so the two must change together.
        QString t;
        for (auto it = champs.cbegin(); it != champs.cend(); ++it)
            t += it.key() + QStringLiteral(" =") + it.value() + u'|';
        return t;
    }
    void RestaureValeursFiltre(const QString& valeurs) override
    {
        // The closing bar leaves an empty part, which is skipped. The name is cut at the first "
        // =" and the rest is kept whole, so a value may itself contain " =".
        for (const QString& v : valeurs.split(u'|', Qt::SkipEmptyParts))
            champs[v.section(QStringLiteral(" ="), 0, 0)] = v.section(QStringLiteral(" ="), 1);
    }
    void AppliqueCriteres() override { ++appliques; }
    void ImageFiltre(int i) override { image = i; }
    bool IsDataInFiltre() override { return !tags[0].isEmpty(); }
    QString sqlwhere() override { return {}; }
    QString Tag(int i) override { return tags[i]; }
    void Tag(int i, const QString& v) override { tags[i] = v; }
    bool Visible() override { return false; }
    void Decharge() override { }
};

// Fixture for the saved sets. One window serves as both parent and filter, so a restore can be
// checked in its fields and its tags.
class Sauvegardes : public BaseEditionsTest
{
protected:
    ParamEdition param()
    {
        ParamEdition p;
        // The parameters keep pointers to the fixture's window, which outlives the local
        // ParamEdition of a test.
        p.FormParent = &fenetre;
        p.FrmFiltre = &fenetre;
        p.BtFiltre = true;
        return p;
    }
    // The dialog's answer when the service opens it.
    void sauvegarde(int r, const QString& n)
    {
        reponse = r;
        nom = n;
        // The handler is installed once and reads the members when the dialog opens, so a later
        // call only has to change the answer.
        if (scripte) return;
        scripte = true;
        ecran->quandOuverture(QStringLiteral("FrmSauvDonnees"), [this](core::LogiqueFenetre& l, core::ModeOuverture) {
            // The cast by reference throws if another kind of window opens under this name.
            auto& d = dynamic_cast<DemandeSauvegarde&>(l);
            d.BtValide = reponse;
            // An answer of 0 stands for a dialog left without validation, so the name is not
            // touched.
            if (reponse) d.NomEdition = nom;
            return true;
        });
    }
    FenetreFactice fenetre;
    // Answer given to the save dialog: the tests use 1 to save a set and 2 to rename the current
    // one, and SauveDonneesCritere returns the same number.
    int reponse = 0;
    QString nom;
    bool scripte = false;
};

TEST_F(Sauvegardes, SauveeRestaureeEtParDefautALOuverture)
{
    ParamEdition p = param();
    EnregistreParamEdition(p);
    // Nothing has been saved for this window yet, so registering it finds no default set to name.
    EXPECT_TRUE(p.NomCriteres.isEmpty());
    fenetre.champs[QStringLiteral("txtCompte")] = QStringLiteral("401-411");
    fenetre.tags[0] = QStringLiteral("PlanCp.Solde");
    sauvegarde(1, QStringLiteral("Fournisseurs"));
    EXPECT_EQ(SauveDonneesCritere(p), 1);
    EXPECT_EQ(p.NomCriteres, QStringLiteral("Fournisseurs"));
    MarqueDefaut(QStringLiteral("Grand livre"), QStringLiteral("Fournisseurs"));

    // The field and the tag are changed after the save; otherwise the checks below would pass
    // without any restore.
    fenetre.champs[QStringLiteral("txtCompte")] = QStringLiteral("Tout");
    fenetre.tags[0].clear();
    ecran->quandOuverture(QStringLiteral("frmParaMasque"), [](core::LogiqueFenetre& l, core::ModeOuverture) {
        auto& d = dynamic_cast<DemandeRestauration&>(l);
        // Sets are filed under the window's caption, which is how the dialog knows which ones to
        // offer.
        EXPECT_EQ(d.TypeEdition, QStringLiteral("Grand livre"));
        d.NomEdition = QStringLiteral("Fournisseurs");
        d.BtValide = true;
        return true;
    });
    EXPECT_TRUE(ParametreMasque(p));
    EXPECT_EQ(fenetre.champs[QStringLiteral("txtCompte")], QStringLiteral("401-411"));
    EXPECT_EQ(fenetre.tags[0], QStringLiteral("PlanCp.Solde"));
    EXPECT_EQ(fenetre.appliques, 1);

    // A new opening of the window restores the default set.
    VideFiltre(p);
    // VideFiltre has to remove the registered parameters first, so that what follows is a true
    // first opening and not the window already known.
    EXPECT_TRUE(ParamEditionsEnregistres().isEmpty());
    fenetre.champs[QStringLiteral("txtCompte")] = QStringLiteral("Tout");
    ParamEdition q = param();
    InitCriteres(q);
    EXPECT_EQ(q.NomCriteres, QStringLiteral("Fournisseurs"));
    EXPECT_EQ(fenetre.champs[QStringLiteral("txtCompte")], QStringLiteral("401-411"));
    // With this key the same opening leaves the window as it is, although a default set exists.
    q.CleCriteres = NePasRestaurer;
    fenetre.champs[QStringLiteral("txtCompte")] = QStringLiteral("Tout");
    InitParamEdition(q);
    EXPECT_EQ(fenetre.champs[QStringLiteral("txtCompte")], QStringLiteral("Tout"));
}

TEST_F(Sauvegardes, RenommerDonneLeNouveauNomAuJeuCourant)
{
    ParamEdition p = param();
    sauvegarde(1, QStringLiteral("Avant"));
    SauveDonneesCritere(p);
    // This changes the scripted answer to a rename; the current set is the one named by
    // p.NomCriteres since the first save.
    sauvegarde(2, QStringLiteral("Après"));
    EXPECT_EQ(SauveDonneesCritere(p), 2);
    QStringList noms;
    for (const SauvegardeCriteres& s : SauvegardesCriteres(QStringLiteral("Grand livre")))
        noms << s.nom;
    // One name remains: the rename replaces the set and does not leave a copy under the old name.
    EXPECT_EQ(noms, QStringList { QStringLiteral("Après") });
    EXPECT_EQ(p.NomCriteres, QStringLiteral("Après"));
}

TEST_F(Sauvegardes, UnSeulDefautParTypeEtSuppression)
{
    for (const char* nom : { "A", "B" }) {
        SauvegardeCriteres s;
        s.nom = QString::fromUtf8(nom);
        EcritSauvegarde(QStringLiteral("T"), s);
    }
    // A set of the same name under another type, already the default there, shows whether marking
    // a default spills over to other types.
    EcritSauvegarde(QStringLiteral("Autre"), SauvegardeCriteres { QStringLiteral("A"), true, {}, {} });
    MarqueDefaut(QStringLiteral("T"), QStringLiteral("A"));
    // Marking B must take the mark away from A, since a type has one default at most.
    MarqueDefaut(QStringLiteral("T"), QStringLiteral("B"));
    const QList<SauvegardeCriteres> l = SauvegardesCriteres(QStringLiteral("T"));
    ASSERT_EQ(l.size(), 2);
    EXPECT_FALSE(l[0].defaut);
    EXPECT_TRUE(l[1].defaut);
    EXPECT_TRUE(LitSauvegarde(QStringLiteral("Autre"), QStringLiteral("A"))->defaut);
    SupprimeSauvegarde(QStringLiteral("T"), QStringLiteral("A"));
    SupprimeSauvegarde(QStringLiteral("T"), QStringLiteral("B"));
    EXPECT_TRUE(SauvegardesCriteres(QStringLiteral("T")).isEmpty());
}

TEST_F(Sauvegardes, AfficheFiltreMetLImageDuBouton)
{
    ParamEdition p = param();
    ecran->quandOuverture(QStringLiteral("FrmFiltre"), [this](core::LogiqueFenetre&, core::ModeOuverture) {
        // The tag is set while the filter window is open, as a user would do, so that
        // AfficheFiltre finds an active filter when it closes.
        fenetre.tags[0] = QStringLiteral("PlanCp.Solde");
        return true;
    });
    AfficheFiltre(p);
    EXPECT_EQ(fenetre.image, ImageAvecFiltre);
    // Empty tags are written as well, which keeps the six positions in the saved text.
    EXPECT_EQ(TagsFiltre(p), QStringLiteral("Tag 0=PlanCp.Solde|Tag 1=|Tag 2=|Tag 3=|Tag 4=|Tag 5=|"));
    // A tag is found by its number and not by its position; the last one is read even without a
    // closing bar.
    EXPECT_EQ(LitTag(QStringLiteral("tag 2=X|Tag 3=Y"), 3), QStringLiteral("Y"));
}

TEST_F(Sauvegardes, SqlEditionJointLesTablesNommees)
{
    QString from = QStringLiteral("[PlanCp]");
    // The FROM clause is changed in place: PlanTiers is named in the condition but is not yet in
    // the clause, so it is joined to it.
    SqlEdition(QStringLiteral("[PlanTiers].[Ville] = 'Paris'"), from);
    EXPECT_EQ(from, QStringLiteral("[PlanCp] LEFT JOIN [PlanTiers] ON [PlanCp].[Compte] = [PlanTiers].[Compte]"));
    // Running the query proves that the database accepts the join, which comparing the text alone
    // would not.
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM ") + from + QStringLiteral(" WHERE [PlanTiers].[Ville] = 'Paris'"))), 1);
}

} // namespace
