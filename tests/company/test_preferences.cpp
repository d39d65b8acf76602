// The preference store StePref.Dat (its four key forms, defaults taken from the definitions, the
// lock shared by two workstations) and the preference definitions with their edition overrides.

#include "company/clespreferences.h"
#include "company/preferences.h"
#include "core/environnement.h"
#include "fixture.h"
#include "platform/vb/erreur.h"

#include <QDir>
#include <QFile>
#include <QSet>

using company::GetPref;
using company::preferences;
using company::PutPref;

namespace {

// A resource package reduced to what the definitions need: two keys and one stored file.
class RessourcesTest : public core::ServicesDemarrage
{
public:
    QString fichierDefinitions; // a Linux path; "" for no definitions
    QString tags;
    int lecturesTags = 0;

    // An empty answer for the definitions key stands for a package without definitions. Otherwise
    // the name returned has only to be non-empty, since the extraction below ignores it and serves
    // fichierDefinitions.
    QString LitCleRessource(const QString& cle) override
    {
        if (cle == QLatin1String("application_prefs"))
            return fichierDefinitions.isEmpty() ? QString() : QStringLiteral("prefs.xml");
        if (cle == QLatin1String("application_spef_tags")) {
            ++lecturesTags;
            return tags;
        }
        return {};
    }
    QString ExtraitFichierRessource(const QString& nom) override
    {
        (void)nom;
        return vztest::dossierWindows(QFileInfo(fichierDefinitions).absolutePath()) + QFileInfo(fichierDefinitions).fileName();
    }
};

// Each entry serves a rule tested below. E20 has a general default and MNUICO a per-workstation
// one (perso 1). SPEF carries edition variants, of which Z is empty. DOUBLE is defined in two
// sections, the second of them hidden. BAD has a level that is not a number and no perso element.
const char* const kDefinitions = R"(<?xml version="1.0" encoding="UTF-8"?>
<prefs>
  <pref><id></id><section>SAISIE</section><niv>0</niv><nom>Saisie</nom><modifs>0</modifs><perso>0</perso><testervaleur>0</testervaleur>
    <pref><id>E20</id><section>SAISIE</section><niv>1</niv><nom>Équilibrage</nom><vdf>O</vdf><types>M</types><modifs>1</modifs><perso>0</perso><testervaleur>0</testervaleur></pref>
    <pref><id>MNUICO</id><section>SAISIE</section><niv>1</niv><nom>Icônes</nom><vdf>O</vdf><modifs>1</modifs><perso>1</perso><testervaleur>0</testervaleur></pref>
    <pref><id>X</id><section>SAISIE</section><niv>1</niv><nom>Sans défaut</nom><vdf>def</vdf><modifs>1</modifs><perso>0</perso><testervaleur>0</testervaleur></pref>
    <pref><id>SPEF</id><section>SAISIE</section><niv>1</niv><nom>Base</nom><vdf>base</vdf><modifs>1</modifs><perso>0</perso><testervaleur>0</testervaleur>
      <spef tag="X"><vdf>x</vdf><nom>Nom X</nom></spef>
      <spef tag="Y"><vdf>y</vdf></spef>
      <spef tag="Z"></spef>
    </pref>
    <pref><id>DOUBLE</id><section>SAISIE</section><niv>1</niv><nom>Premier</nom><vdf>1</vdf><modifs>1</modifs><perso>0</perso><testervaleur>0</testervaleur></pref>
    <pref><id>BAD</id><section>SAISIE</section><niv>un</niv><nom>Mal écrit</nom><vdf>v</vdf><modifs>1</modifs><testervaleur>0</testervaleur></pref>
  </pref>
  <pref><id></id><section>CACHE</section><niv>0</niv><nom>Cachée</nom><visible>0</visible><modifs>0</modifs><perso>0</perso><testervaleur>0</testervaleur>
    <pref><id>DOUBLE</id><section>CACHE</section><niv>1</niv><nom>Second</nom><vdf>2</vdf><visible>1</visible><modifs>1</modifs><perso>0</perso><testervaleur>0</testervaleur></pref>
  </pref>
</prefs>
)";

class Preferences : public CompanyTest
{
protected:
    // The base class comes first because it prepares the data folder. The store is reset last,
    // once the resource services and the definitions file are in place, so that its next read uses
    // them. Number 03 is the one that appears as ";03" in the expected keys.
    void SetUp() override
    {
        CompanyTest::SetUp();
        QDir(donnees()).mkpath(QStringLiteral("SOC1"));
        core::dossier().RepDossier = donneesWin() + QStringLiteral("SOC1\\");
        core::programme().NumPoste = QStringLiteral("03");
        ressources.fichierDefinitions = tmp.path() + QStringLiteral("/prefs.xml");
        ecrit(ressources.fichierDefinitions, kDefinitions);
        core::installeServicesDemarrage(&ressources);
        preferences().reinitialise();
    }
    void TearDown() override
    {
        // The store is reset and the services removed while the ressources member still exists;
        // the fixture object is destroyed only after this method.
        preferences().reinitialise();
        core::installeServicesDemarrage(nullptr);
        CompanyTest::TearDown();
    }
    QString fichier() const { return donnees() + QStringLiteral("/SOC1/StePref.Dat"); }

    RessourcesTest ressources;
};

// ---------------------------------------------------------------------------------------------
// The key forms, as a table: the file before, one call, its result and the file after.

struct CasCle
{
    // Also used as the name of the generated test, so it must be unique and made of letters,
    // digits or underscores.
    const char* nom;
    // Raw content put on disk before the call, so line ends and stray blanks count.
    const char* avant; // nullptr: no file
    bool ecriture;
    const char* code;
    const char* parametre;
    const char* valeur; // written value (writes) or expected result (reads)
    // Whole content expected afterwards, compared byte for byte; a read can change it too, because
    // it stores a default or a copied value.
    const char* apres; // nullptr: no file
};

// A key is [code], [code;03], [code|parameter] or [code|parameter;03]. A read takes the general
// line before the workstation's, whatever their order: "[E20;03]P" then "[E20]N" gives N. A
// parameter without a line of its own copies the code's value under it and keeps the ";03" form. A
// missing or empty value is replaced by the default, if there is one. A write removes the old line
// and appends the new one in the same form; a new code gets ";03" in a file that has lines, but
// the general form when there is no file.
const CasCle kCasCles[] = {
    { "CodeVideSansFichier", nullptr, false, "", "", "", nullptr },
    { "DefautGeneralStockeSansFichier", nullptr, false, "E20", "", "O", "[E20]O\r\n" },
    { "DefautParPosteStockeSansFichier", nullptr, false, "MNUICO", "", "O", "[MNUICO;03]O\r\n" },
    { "ValeurGenerale", "[E20]N\r\n", false, "E20", "", "N", "[E20]N\r\n" },
    { "GeneraleAvantPoste", "[E20;03]P\r\n[E20]N\r\n", false, "E20", "", "N", "[E20;03]P\r\n[E20]N\r\n" },
    { "LignePoste", "[A]1\r\n[E20;03]P\r\n", false, "E20", "", "P", "[A]1\r\n[E20;03]P\r\n" },
    { "LigneParametre", "[E20]N\r\n[E20|VT]P\r\n", false, "E20", "VT", "P", "[E20]N\r\n[E20|VT]P\r\n" },
    { "LigneParametrePoste", "[A]1\r\n[E20|VT;03]Q\r\n", false, "E20", "VT", "Q", "[A]1\r\n[E20|VT;03]Q\r\n" },
    { "GeneraleCopieeSousLeParametre", "[E20]N \r\n", false, "E20", "VT", "N", "[E20]N \r\n[E20|VT]N\r\n" },
    { "PosteCopieeSousLeParametre", "[A]1\r\n[E20;03]P\r\n", false, "E20", "VT", "P",
        "[A]1\r\n[E20;03]P\r\n[E20|VT;03]P\r\n" },
    { "ValeurVideRemplaceeParDefaut", "[E20]\r\n[A]1\r\n", false, "E20", "", "O", "[A]1\r\n[E20]O\r\n" },
    { "SansDefinitionLigneVide", "[A]1\r\n", false, "ZZ", "", "", "[A]1\r\n[ZZ]\r\n" },
    { "LigneVideSansDefautGardeSaPlace", "[ZZ]\r\n[A]1\r\n", false, "ZZ", "", "", "[ZZ]\r\n[A]1\r\n" },
    { "AutrePosteIgnore", "[X;05]A\r\n", false, "X", "", "def", "[X;05]A\r\n[X]def\r\n" },
    { "DerniereLigneSansFin", "[A]1\r\n[E20]N", false, "E20", "", "N", "[A]1\r\n[E20]N" },
    { "CleDansUneValeurIgnoree", "[A]x[E20]N\r\n", false, "E20", "", "O", "[A]x[E20]N\r\n[E20]O\r\n" },
    { "LigneSansCrochetGardee", "note libre\r\n[E20]N\r\n", false, "E20", "", "N", "note libre\r\n[E20]N\r\n" },
    { "EcritureGeneraleAlaFin", "[E20]N\r\n[A]1\r\n", true, "E20", "", "O", "[A]1\r\n[E20]O\r\n" },
    { "EcriturePosteGardeSaForme", "[E20;03]N\r\n[A]1\r\n", true, "E20", "", "O", "[A]1\r\n[E20;03]O\r\n" },
    { "EcritureNouveauCodeFichierNonVide", "[A]1\r\n", true, "E20", "", "O", "[A]1\r\n[E20;03]O\r\n" },
    { "EcritureNouveauCodeSansFichier", nullptr, true, "E20", "", "N", "[E20]N\r\n" },
    { "EcritureParametreGardeLaValeurDemandee", "[E20]N\r\n", true, "E20", "VT", "O", "[E20]N\r\n[E20|VT]O\r\n" },
    { "ParametreAvecSeparateurs", "[E20]N\r\n[E20|A]1\r\n", true, "E20", "A]B;|%", "V",
        "[E20]N\r\n[E20|A]1\r\n[E20|A%5DB%3B%7C%25]V\r\n" },
    { "ValeurSurUneLigne", "[A]1\r\n", true, "A", "", "x\r\n[E20]N", "[A]x [E20]N\r\n" },
};

class ClesPreferences : public Preferences, public ::testing::WithParamInterface<CasCle>
{
};

TEST_P(ClesPreferences, LectureEtEcriture)
{
    const CasCle& c = GetParam();
    if (c.avant) ecrit(fichier(), c.avant);
    if (c.ecriture) {
        // PutPref takes no parameter argument: it reads this shared member, which stays set until
        // cleared and would otherwise apply to later calls. GetPref receives the parameter
        // directly.
        preferences().Parametre = QString::fromUtf8(c.parametre);
        PutPref(QString::fromUtf8(c.code), QString::fromUtf8(c.valeur));
        preferences().Parametre.clear();
    } else {
        EXPECT_EQ(GetPref(QString::fromUtf8(c.code), QString::fromUtf8(c.parametre)), QString::fromUtf8(c.valeur));
    }
    if (c.apres) {
        // The separators inside a parameter are percent-encoded, so "A]B;|%" becomes
        // "A%5DB%3B%7C%25" and cannot end the key early. A line break inside a value becomes one
        // blank, so "x\r\n[E20]N" stays a single line and does not create an E20 key.
        EXPECT_EQ(contenu(fichier()), QByteArray(c.apres));
    } else {
        // Reading an empty code must not create the file.
        EXPECT_FALSE(QFile::exists(fichier()));
    }
}

INSTANTIATE_TEST_SUITE_P(Formes, ClesPreferences, ::testing::ValuesIn(kCasCles),
    [](const ::testing::TestParamInfo<CasCle>& info) { return std::string(info.param.nom); });

// Written as it stands, the key [E20|A]B] would read as parameter "A" with the value "B]P". The
// encoding prevents this: parameter "A" has no line of its own here and falls back to N, the value
// of the code itself.
TEST_F(Preferences, UnParametreAvecSeparateursSeRelitSansToucherLesAutresCles)
{
    preferences().Parametre = QStringLiteral("A]B");
    PutPref(QStringLiteral("E20"), QStringLiteral("P"));
    preferences().Parametre.clear();
    PutPref(QStringLiteral("E20"), QStringLiteral("N"));
    EXPECT_EQ(GetPref(QStringLiteral("E20"), QStringLiteral("A]B")), QStringLiteral("P"));
    EXPECT_EQ(GetPref(QStringLiteral("E20"), QStringLiteral("A")), QStringLiteral("N"));
    EXPECT_EQ(GetPref(QStringLiteral("E20")), QStringLiteral("N"));
}

TEST_F(Preferences, LeMoteurSeLimiteAuxLignesDemandees)
{
    ecrit(fichier(), "[E20]N\r\n[E20;03]P\r\n");
    // The flag is passed by reference and checked after the call. True limits the search to the
    // workstation's line, so P is returned although a general line exists and would win in a plain
    // GetPref.
    std::optional<bool> parPoste = true;
    EXPECT_EQ(preferences().MoteurPreference(QStringLiteral("E20"), parPoste), QStringLiteral("P"));
    EXPECT_EQ(parPoste, true);
    parPoste = false;
    ecrit(fichier(), "[E20;03]P\r\n");
    // With false the workstation's line does not count as found. The default given in the call, D,
    // is returned and stored as a new general line, and the ";03" line stays untouched.
    EXPECT_EQ(preferences().MoteurPreference(QStringLiteral("E20"), parPoste, std::nullopt, QStringLiteral("D")),
        QStringLiteral("D"));
    EXPECT_EQ(parPoste, false);
    EXPECT_EQ(contenu(fichier()), QByteArray("[E20;03]P\r\n[E20]D\r\n"));
}

TEST_F(Preferences, LeFichierEstEnWindows1252)
{
    PutPref(QStringLiteral("A"), QStringLiteral("Créé"));
    // Each accented letter takes one byte, E9, where UTF-8 would write two.
    EXPECT_EQ(contenu(fichier()), QByteArray("[A]Cr\xe9\xe9\r\n"));
    EXPECT_EQ(GetPref(QStringLiteral("A")), QStringLiteral("Créé"));
}

TEST_F(Preferences, UnDossierAbsentLeveUneErreur)
{
    // The folder SOC1 was created in SetUp but ABSENT was not, so the file cannot be created
    // there. The write must raise the error, since the caller would otherwise believe the value
    // was kept.
    core::dossier().RepDossier = donneesWin() + QStringLiteral("ABSENT\\");
    EXPECT_THROW(PutPref(QStringLiteral("E20"), QStringLiteral("O")), vb::Erreur);
}

TEST_F(Preferences, SansDossierOuvertRienNEstEcrit)
{
    // With no company folder there is nowhere to store the default: the read still answers O from
    // the definitions, but creates no file.
    core::dossier().RepDossier.clear();
    EXPECT_EQ(GetPref(QStringLiteral("E20")), QStringLiteral("O"));
    EXPECT_FALSE(QFile::exists(fichier()));
}

TEST_F(Preferences, OuverturesCompteesDuFichier)
{
    ecrit(fichier(), "[E20]N\r\n");
    // Opens are counted: two opens need two closes before the file is really closed. The surplus
    // close further down must not take the count to -1, or the next open would only bring it back
    // to 0.
    preferences().Preference_OpenFichier();
    preferences().Preference_OpenFichier();
    EXPECT_TRUE(preferences().fichierOuvert());
    preferences().Preference_CloseFichier();
    EXPECT_TRUE(preferences().fichierOuvert());
    preferences().Preference_CloseFichier();
    EXPECT_FALSE(preferences().fichierOuvert());
    preferences().Preference_CloseFichier(); // without an open: stays closed, count at 0
    preferences().Preference_OpenFichier();
    EXPECT_TRUE(preferences().fichierOuvert());
    preferences().Preference_CloseFichier();
    EXPECT_FALSE(preferences().fichierOuvert());
}

// Two workstations write 1,000 different codes each at the same time: every value is kept.
TEST_F(Preferences, DeuxPostesEcriventSansRienPerdre)
{
    const QString dossier = core::dossier().RepDossier;
    auto a = autrePoste();
    auto b = autrePoste();
    ASSERT_EQ(a->commande(QStringLiteral("dossier ") + dossier), QStringLiteral("OK"));
    ASSERT_EQ(b->commande(QStringLiteral("dossier ") + dossier), QStringLiteral("OK"));
    // Both processes take the number this fixture uses. Codes new to a file that has lines are
    // stored with ";03", and the reads at the end, made under number 03, must find them.
    ASSERT_EQ(a->commande(QStringLiteral("poste 03")), QStringLiteral("OK"));
    ASSERT_EQ(b->commande(QStringLiteral("poste 03")), QStringLiteral("OK"));
    // Both commands are sent before either answer is read, so the two series of writes overlap.
    // Waiting for the first answer before starting the second would leave the shared lock
    // untested.
    a->ecrit(QStringLiteral("ecritprefs A 1000"));
    b->ecrit(QStringLiteral("ecritprefs B 1000"));
    EXPECT_EQ(a->lit(240000), QStringLiteral("OK")) << qPrintable(a->erreurs());
    EXPECT_EQ(b->lit(240000), QStringLiteral("OK")) << qPrintable(b->erreurs());
    // Two times 1,000 lines plus the empty last piece make 2,001. A workstation that rewrote the
    // file from an outdated copy would drop lines of the other and lower this count.
    const QList<QByteArray> lignes = contenu(fichier()).split('\n');
    EXPECT_EQ(lignes.size(), 2001); // the last split is the empty text after the last CR LF
    for (const char* prefixe : { "A", "B" }) {
        for (int i = 1; i <= 1000; ++i) {
            const QString code = QString::fromLatin1(prefixe) + QString::number(i);
            ASSERT_EQ(GetPref(code), QString::number(i)) << qPrintable(code);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Definitions

TEST_F(Preferences, DefautEtParPosteDUnCode)
{
    QString vdf;
    // Starts at true, and both variables keep the MNUICO results before the unknown code is asked
    // for. The empty text and false that follow show that the call overwrites both outputs even
    // when it finds nothing.
    bool perso = true;
    preferences().definitions().DefautPreference(QStringLiteral("MNUICO"), vdf, perso);
    EXPECT_EQ(vdf, QStringLiteral("O"));
    EXPECT_TRUE(perso);
    preferences().definitions().DefautPreference(QStringLiteral("INCONNU"), vdf, perso);
    EXPECT_EQ(vdf, QString());
    EXPECT_FALSE(perso);
    // A definition that cannot be read whole still gives its default; a missing perso is false.
    preferences().definitions().DefautPreference(QStringLiteral("BAD"), vdf, perso);
    EXPECT_EQ(vdf, QStringLiteral("v"));
    EXPECT_FALSE(perso);
    // The default is read on its own, but loading the whole record also converts the level, and
    // "un" is not a number, hence the error.
    EXPECT_THROW(preferences().definitions().ChargeDefPreferences(
                     preferences().definitions().TrouveDefinition(QStringLiteral("BAD"))),
        vb::Erreur);
}

TEST_F(Preferences, SansDefinitionsLesDefautsSontVides)
{
    ressources.fichierDefinitions.clear();
    // SetUp has already reset the store with definitions present, so it is reset again after the
    // change. The "?" and true set below must both be overwritten.
    preferences().reinitialise();
    QString vdf = QStringLiteral("?");
    bool perso = true;
    preferences().definitions().DefautPreference(QStringLiteral("E20"), vdf, perso);
    EXPECT_EQ(vdf, QString());
    EXPECT_FALSE(perso);
    EXPECT_EQ(GetPref(QStringLiteral("E20")), QString());
    // An empty default is stored too, as a line with a key and no value.
    EXPECT_EQ(contenu(fichier()), QByteArray("[E20]\r\n"));
}

struct CasTags
{
    const char* nom;
    const char* tags;
    const char* vdf;
};
class TagsPreferences : public Preferences, public ::testing::WithParamInterface<CasTags>
{
};
TEST_P(TagsPreferences, VariantesDEdition)
{
    // Set before the first use of the definitions in this test, because the tags decide which
    // variant applies.
    ressources.tags = QString::fromUtf8(GetParam().tags);
    QString vdf;
    bool perso = false;
    preferences().definitions().DefautPreference(QStringLiteral("SPEF"), vdf, perso);
    EXPECT_EQ(vdf, QString::fromUtf8(GetParam().vdf));
}
// The order of the tags does not matter: "X;Y" and "Y;X" both give y, the variant that comes last
// in the definition of SPEF. Tags are compared as whole items between semicolons, so "XY" matches
// neither X nor Y. Variant Z has no child elements and leaves the base value in place.
INSTANTIATE_TEST_SUITE_P(Tags, TagsPreferences,
    ::testing::Values(CasTags { "Aucun", "", "base" }, CasTags { "X", "X", "x" }, CasTags { "XEtY", "X;Y", "y" },
        CasTags { "YEtX", "Y;X", "y" }, CasTags { "ElementEntier", "XY", "base" },
        CasTags { "SpefSansEnfantIgnore", "Z", "base" }),
    [](const ::testing::TestParamInfo<CasTags>& info) { return std::string(info.param.nom); });

TEST_F(Preferences, UnCodeDefiniDeuxFoisRepondParLePremier)
{
    const auto d = preferences().definitions().ChargeDefPreferences(
        preferences().definitions().TrouveDefinition(QStringLiteral("DOUBLE")));
    EXPECT_EQ(d.nom, QStringLiteral("Premier"));
    EXPECT_EQ(d.vdf, QStringLiteral("1"));
    EXPECT_TRUE(d.modifs);
    // This first entry has no visible element, and its section has none either; absence counts as
    // visible.
    EXPECT_TRUE(d.visible);
}

TEST_F(Preferences, ParcoursDeLArbre)
{
    // With tag X active, the walk must show SPEF under the name of its variant, "Nom X", so
    // variants replace names as well as defaults.
    ressources.tags = QStringLiteral("X");
    qorxml::Element courant;
    company::TypeDefPreference d;
    QStringList vus;
    auto& definitions = preferences().definitions();
    // BAD cannot be read: the walk stops there, as the window's tree reports and skips it.
    while (true) {
        try {
            // An empty element starts the walk at the first definition, and each call moves
            // courant forward. It has already moved on to BAD when the error is raised, so the
            // loop can continue after it instead of meeting it again.
            if (!definitions.DefinitionSuivante(courant, d)) break;
        } catch (const vb::Erreur& e) {
            // Number 13 is Visual Basic's type mismatch, raised by the level "un".
            EXPECT_EQ(e.numero(), 13);
            vus << QStringLiteral("(BAD)");
            continue;
        }
        vus << d.id + QLatin1Char(':') + d.nom + (d.visible ? QString() : QStringLiteral(" cache"));
    }
    // Section entries have no identifier and so begin with a colon. The hidden section is listed
    // itself, but the DOUBLE inside it is not.
    EXPECT_EQ(vus.join(QLatin1Char(',')),
        QStringLiteral(":Saisie,E20:Équilibrage,MNUICO:Icônes,X:Sans défaut,SPEF:Nom X,DOUBLE:Premier,(BAD),"
                       ":Cachée cache"));
}

TEST_F(Preferences, UneDefinitionVisibleDansUneSectionCacheeEstCachee)
{
    // The second DOUBLE is reached through its section.
    qorxml::Element section = preferences().definitions().TrouveDefinition(QStringLiteral("E20")).Parent().NextSibling(
        QStringLiteral("pref"));
    ASSERT_TRUE(section);
    const auto d = preferences().definitions().ChargeDefPreferences(section.FirstChild(QStringLiteral("pref")));
    EXPECT_EQ(d.nom, QStringLiteral("Second"));
    // The entry says visible 1 but its section says 0: the section wins.
    EXPECT_FALSE(d.visible);
}

// The definitions shipped in the resource package: every one reads into a record, codes are unique,
// and a fresh company gets E20's default.
TEST_F(Preferences, DefinitionsLivrees)
{
    ressources.fichierDefinitions = QStringLiteral(VZ_DOSSIER_SOURCES "/resources/config/preferences.xml");
    preferences().reinitialise();
    qorxml::Element courant;
    company::TypeDefPreference d;
    QSet<QString> codes;
    int n = 0;
    // No error is caught here, so a shipped definition that cannot be read fails the test at once.
    while (preferences().definitions().DefinitionSuivante(courant, d)) {
        // Sections have no code; they would all collide in the uniqueness check.
        if (d.id.isEmpty()) continue;
        EXPECT_FALSE(codes.contains(d.id)) << qPrintable(d.id);
        codes.insert(d.id);
        EXPECT_FALSE(d.nom.isEmpty()) << qPrintable(d.id);
        ++n;
    }
    // Guards against a walk that ends early, which would let the checks inside the loop pass on
    // little or nothing.
    EXPECT_GT(n, 100);
    for (const char* code : { "E20", "MNUICO", "EUROA", "L22", "L23", "CBSEUIL", "ANA100", "TVAREG", "J10" })
        EXPECT_TRUE(codes.contains(QString::fromLatin1(code))) << code;
    // The codes the modules share by name are codes the definitions know.
    for (const QString& code : { company::prefs::AnalytiqueCent, company::prefs::PosteAnalytiqueDefaut,
             company::prefs::CompteAttente, company::prefs::SoldeAutomatique })
        EXPECT_TRUE(codes.contains(code)) << qPrintable(code);
    EXPECT_EQ(GetPref(QStringLiteral("E20")), QStringLiteral("O"));
    EXPECT_EQ(contenu(fichier()), QByteArray("[E20]O\r\n"));
}

} // namespace
