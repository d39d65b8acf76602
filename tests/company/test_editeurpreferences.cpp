// What the preference window decides: the tree of sections, the lines of a section with their
// conditions and per-workstation flags, a change refused by the program, the default put back,
// the values written, and the rows and values of the printed list.

#include "company/editeurpreferences.h"
#include "core/environnement.h"
#include "fixture.h"

#include <QDir>

using namespace company;

namespace {

// Leads the preference code to the definitions the fixture has written. One key is known,
// "application_prefs"; another gets an empty string.
class Ressources : public core::ServicesDemarrage
{
public:
    QString fichier;
    QString LitCleRessource(const QString& cle) override
    {
        return cle == QLatin1String("application_prefs") ? QStringLiteral("prefs.xml") : QString();
    }
    QString ExtraitFichierRessource(const QString&) override
    {
        // The folder is given in its Windows form and the file name is put right behind it, so
        // dossierWindows must return a path that ends with its separator.
        return vztest::dossierWindows(QFileInfo(fichier).absolutePath()) + QFileInfo(fichier).fileName();
    }
};

// Each entry serves a case below. E21 depends on E20 and is the only one with testervaleur at 1;
// MNUICO is the only one with perso at 1; SAISIE/DIFFEREE is nested in SAISIE; CACHE is hidden
// while its child says it is visible. Adding an entry changes the counts and lists that the tests
// expect.
const char* const kDefinitions = R"(<?xml version="1.0" encoding="UTF-8"?>
<prefs>
  <pref><id></id><section>SAISIE</section><niv>0</niv><nom>Saisie</nom><modifs>0</modifs><perso>0</perso><testervaleur>0</testervaleur>
    <pref><id>E20</id><section>SAISIE</section><niv>1</niv><nom>Équilibrage</nom><vdf>O</vdf><fmts>&amp;Non;&amp;Oui</fmts><types>M</types><modifs>1</modifs><perso>0</perso><testervaleur>0</testervaleur><note>Ligne un&#13;ligne deux&#10;trois</note></pref>
    <pref><id>E21</id><section>SAISIE</section><niv>1</niv><nom>Compte d'équilibrage</nom><vdf>471</vdf><condition>E20=O</condition><modifs>1</modifs><perso>0</perso><testervaleur>1</testervaleur></pref>
    <pref><id>MNUICO</id><section>SAISIE</section><niv>1</niv><nom>Icônes</nom><vdf>O</vdf><modifs>0</modifs><perso>1</perso><testervaleur>0</testervaleur></pref>
    <pref><id></id><section>SAISIE/DIFFEREE</section><niv>1</niv><nom>Saisie différée</nom><modifs>0</modifs><perso>0</perso><testervaleur>0</testervaleur>
      <pref><id>D1</id><section>SAISIE/DIFFEREE</section><niv>2</niv><nom>Journal</nom><vdf>AC</vdf><types>T</types><modifs>1</modifs><perso>0</perso><testervaleur>0</testervaleur></pref>
      <pref><id>D2</id><section>SAISIE/DIFFEREE</section><niv>2</niv><nom>Choix</nom><vdf>B</vdf><fmts>&amp;Aucun;&amp;Brouillard;&amp;Comptabilité#F</fmts><types>M</types><modifs>1</modifs><perso>0</perso><testervaleur>0</testervaleur></pref>
    </pref>
  </pref>
  <pref><id></id><section>CLOT</section><niv>0</niv><nom>Clôture</nom><modifs>0</modifs><perso>0</perso><testervaleur>0</testervaleur>
    <pref><id>C1</id><section>CLOT</section><niv>1</niv><nom>Liste, de valeurs</nom><vdf>a,b</vdf><modifs>1</modifs><perso>0</perso><testervaleur>0</testervaleur></pref>
  </pref>
  <pref><id></id><section>CACHE</section><niv>0</niv><nom>Cachée</nom><visible>0</visible><modifs>0</modifs><perso>0</perso><testervaleur>0</testervaleur>
    <pref><id>H1</id><section>CACHE</section><niv>1</niv><nom>Dedans</nom><visible>1</visible><modifs>1</modifs><perso>0</perso><testervaleur>0</testervaleur></pref>
  </pref>
</prefs>
)";

// Plays the program's check of a change. It notes each call as "code:old>new" and refuses until a
// test sets accepte.
class Refus : public ServicesPreferences
{
public:
    bool accepte = false;
    QStringList appels;
    bool ControlePreference(const QString& code, const QString& ancienne, const QString& nouvelle) override
    {
        appels << code + u':' + ancienne + u'>' + nouvelle;
        return accepte;
    }
};

// Installs the two services around each test, with company SOC1 as the current one. Its
// StePref.Dat does not exist until a test or the editor writes it.
class EditeurPrefs : public CompanyTest
{
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        QDir(donnees()).mkpath(QStringLiteral("SOC1"));
        core::dossier().RepDossier = donneesWin() + QStringLiteral("SOC1\\");
        core::programme().NumPoste = QStringLiteral("03");
        ressources.fichier = tmp.path() + QStringLiteral("/prefs.xml");
        ecrit(ressources.fichier, kDefinitions);
        core::installeServicesDemarrage(&ressources);
        // The preferences object is shared by the whole process, so it is reset here, once the
        // definitions are written and their service is installed, and again in TearDown.
        preferences().reinitialise();
        installeServicesPreferences(&refus);
    }
    void TearDown() override
    {
        // Both services are members of the fixture and are installed by address, so they are
        // withdrawn before the fixture is destroyed.
        installeServicesPreferences(nullptr);
        preferences().reinitialise();
        core::installeServicesDemarrage(nullptr);
        CompanyTest::TearDown();
    }
    static QStringList noms(const QList<LignePreference>& lignes)
    {
        QStringList r;
        for (const LignePreference& l : lignes)
            r << l.nom;
        return r;
    }
    QByteArray fichier() const { return contenu(donnees() + QStringLiteral("/SOC1/StePref.Dat")); }

    Ressources ressources;
    Refus refus;
    EditeurPreferences editeur;
};

} // namespace

TEST_F(EditeurPrefs, LArbreMontreLesSectionsVisiblesAvecLeurRetrait)
{
    const QList<ElementArbrePreference> arbre = editeur.ConstruitArbre();
    QStringList t;
    for (const ElementArbrePreference& e : arbre)
        t << QString::number(e.retrait) + u' ' + e.nom + u' ' + e.section
                + (e.sousElements ? QStringLiteral(" +") : QString());
    // The indent is the niv of the definition plus one: 0 gives 1 for "Saisie", 2 gives 3 for
    // "Journal". CACHE is absent and so is its child, although that child has visible at 1: a
    // hidden section hides its branch.
    EXPECT_EQ(t,
        QStringList({ "1 Saisie SAISIE +", "2 Équilibrage SAISIE", "2 Compte d'équilibrage SAISIE",
            "2 Icônes SAISIE", "2 Saisie différée SAISIE/DIFFEREE +", "3 Journal SAISIE/DIFFEREE",
            "3 Choix SAISIE/DIFFEREE", "1 Clôture CLOT +", "2 Liste, de valeurs CLOT" }));
}

TEST_F(EditeurPrefs, UneSectionExclueNApparaitPasTantQueLaPreferenceALaValeur)
{
    editeur.SectionsExclues = QStringLiteral("CLOT;");
    editeur.CodeExclusion = QStringLiteral("E20");
    editeur.ValeurExclusion = QStringLiteral("O");
    // E20 has the exclusion value, so CLOT must be absent from the tree.
    ecrit(donnees() + QStringLiteral("/SOC1/StePref.Dat"), "[E20]O\r\n");
    for (const ElementArbrePreference& e : editeur.ConstruitArbre())
        EXPECT_NE(e.section, QStringLiteral("CLOT"));
    ecrit(donnees() + QStringLiteral("/SOC1/StePref.Dat"), "[E20]N\r\n");
    // The file was rewritten behind the editor's back, and the tree follows: the stored value is
    // read again at each construction. With "N" the nine elements are all there.
    EXPECT_EQ(editeur.ConstruitArbre().size(), 9);
}

TEST_F(EditeurPrefs, UneSectionDonneSesLignesEtLeursValeursParDefautSontStockees)
{
    editeur.Section = QStringLiteral("SAISIE/DIFFEREE");
    const QList<LignePreference> lignes = editeur.RemplitGrille();
    EXPECT_EQ(noms(lignes), QStringList({ "Saisie différée", "Journal", "Choix" }));
    EXPECT_TRUE(lignes.at(0).titre());
    EXPECT_EQ(lignes.at(1).valeur, QStringLiteral("AC"));
    EXPECT_EQ(lignes.at(2).TypeSaisie, 3);
    // Filling the grid writes to the file: neither preference was stored, and both now are, with
    // their defaults. The title line leaves nothing.
    EXPECT_EQ(fichier(), QByteArray("[D1]AC\r\n[D2]B\r\n"));

    editeur.Section = QStringLiteral("VIDE");
    EXPECT_TRUE(editeur.RemplitGrille().isEmpty());
    // The at sign separates several sections. The lines come in the order of the definitions and
    // not of the request, so CLOT, named first, comes last.
    editeur.Section = QStringLiteral("CLOT@SAISIE/DIFFEREE");
    EXPECT_EQ(noms(editeur.RemplitGrille()),
        QStringList({ "Saisie différée", "Journal", "Choix", "Clôture", "Liste, de valeurs" }));
}

TEST_F(EditeurPrefs, LaConditionSuitLaValeurEnAttenteDUneAutreLigne)
{
    ecrit(donnees() + QStringLiteral("/SOC1/StePref.Dat"), "[E20]N\r\n");
    editeur.Section = QStringLiteral("SAISIE");
    QList<LignePreference> lignes = editeur.RemplitGrille();
    ASSERT_EQ(lignes.at(2).id, QStringLiteral("E21"));
    EXPECT_FALSE(lignes.at(2).ConditionRemplie);
    EXPECT_FALSE(editeur.ValeurDefaut(lignes, 2)); // a line whose condition fails takes no default

    // Only the grid is changed; the file still has "N" for E20.
    lignes[1].valeur = QStringLiteral("O");
    EXPECT_TRUE(editeur.ValeurChangee(lignes, 1, QStringLiteral("N")));
    EXPECT_TRUE(lignes.at(2).ConditionRemplie);
    // The second argument holds pending values, which come before the stored ones: E20 is "O"
    // there and "N" in the file. D1 is not pending, so its own value counts, "AC" by default. Each
    // part of the condition must hold.
    EXPECT_TRUE(editeur.EvalueCondition(QStringLiteral("E20=O;D1=AC;"), QStringLiteral("E20=O;")));
    // "XE20=O;" contains "E20=O;" but belongs to another code. The pending value must be matched
    // on the whole code, and E20 falls back to the stored "N".
    EXPECT_FALSE(editeur.EvalueCondition(QStringLiteral("E20=O;D1=AC"), QStringLiteral("XE20=O;")));
    // A condition with nothing between its separators holds.
    EXPECT_TRUE(editeur.EvalueCondition(QStringLiteral(";")));
}

TEST_F(EditeurPrefs, UnChangementRefuseParLeProgrammeRemetLAncienneValeur)
{
    editeur.Section = QStringLiteral("SAISIE");
    QList<LignePreference> lignes = editeur.RemplitGrille();
    lignes[2].valeur = QStringLiteral("512");
    EXPECT_FALSE(editeur.ValeurChangee(lignes, 2, QStringLiteral("471")));
    // The old value passed as third argument is put back into the list itself, so the caller has
    // nothing to restore.
    EXPECT_EQ(lignes.at(2).valeur, QStringLiteral("471"));
    EXPECT_EQ(refus.appels, QStringList { "E21:471>512" });
    refus.accepte = true;
    lignes[2].valeur = QStringLiteral("512");
    EXPECT_TRUE(editeur.ValeurChangee(lignes, 2, QStringLiteral("471")));
    lignes[2].valeur = QStringLiteral("600");
    // The default can be put back because the condition of E21 holds: E20 has its own default,
    // "O". The "600" was set without going through ValeurChangee.
    EXPECT_TRUE(editeur.ValeurDefaut(lignes, 2));
    EXPECT_EQ(lignes.at(2).valeur, QStringLiteral("471"));
}

TEST_F(EditeurPrefs, SansDroitDePersonnaliserSeulesLesPreferencesDuPosteSeModifient)
{
    editeur.Section = QStringLiteral("SAISIE");
    // Set before the grid is filled, since Modifiable is read from the lines that RemplitGrille
    // returns.
    editeur.PersonnalisationRefusee = true;
    const QList<LignePreference> lignes = editeur.RemplitGrille();
    // MNUICO stays open although its modifs is 0, because its perso is 1. The title, which has no
    // id, must be closed like the others.
    for (const LignePreference& l : lignes)
        EXPECT_EQ(l.Modifiable, l.id == QLatin1String("MNUICO")) << l.id.toStdString();
}

TEST_F(EditeurPrefs, ValiderEcritChaqueLigneSousLeParametreEtPasLesTitres)
{
    editeur.Section = QStringLiteral("SAISIE/DIFFEREE");
    editeur.Parametre = QStringLiteral("VT");
    QList<LignePreference> lignes = editeur.RemplitGrille();
    lignes[1].valeur = QStringLiteral("VE");
    editeur.EcritValeurs(lignes);
    // The parameter becomes part of the key, after the bar. D2 was not touched and is written all
    // the same with its default "B": each line with an id is stored, not just the changed ones.
    EXPECT_EQ(fichier(), QByteArray("[D1|VT]VE\r\n[D2|VT]B\r\n"));
    // The parameter must not stay on the shared object, or later reads and writes would still use
    // it.
    EXPECT_TRUE(preferences().Parametre.isEmpty());
}

TEST_F(EditeurPrefs, LaListeImprimeeMontreLeChoixEtLaValeurQuandElleDiffere)
{
    ecrit(donnees() + QStringLiteral("/SOC1/StePref.Dat"), "[D2]C\r\n");
    QStringList t;
    for (const LigneImprimee& l : editeur.LignesImprimees())
        t << QString::number(l.niveau) + u'|' + l.nom + u'|' + l.defaut + u'|' + l.valeur;
    // For D2 the stored "C" is matched with the choice that begins with that letter and printed in
    // capitals, without its "#F" ending. D1 has its default as value, so only the default column
    // is filled.
    EXPECT_EQ(t,
        QStringList({ "0|Saisie||", "1|Équilibrage||", "1|Compte d'équilibrage||", "1|Icônes||",
            "1|Saisie différée||", "2|Journal|AC|", "2|Choix|BROUILLARD|COMPTABILITÉ", "0|Clôture||",
            "1|Liste, de valeurs||" }));
}

TEST_F(EditeurPrefs, ValeurImprimeeEtNote)
{
    // The value is matched with the letter after the ampersand whatever its case: "t" finds
    // "&Trois".
    EXPECT_EQ(EditeurPreferences::ValeurImprimee(
                  QStringLiteral("&Un;&Deux;&Trois"), QStringLiteral("t"), QStringLiteral("M")),
        QStringLiteral("TROIS"));
    // A value that fits none of the choices is printed as it is.
    EXPECT_EQ(EditeurPreferences::ValeurImprimee(
                  QStringLiteral("&Un;&Deux"), QStringLiteral("X"), QStringLiteral("M")),
        QStringLiteral("X"));
    // Outside a list of choices, a comma gets a space after it.
    EXPECT_EQ(EditeurPreferences::ValeurImprimee(QString(), QStringLiteral("a,b"), QStringLiteral("T")),
        QStringLiteral("a, b"));
    // A lone CR, a lone LF and a CR LF pair each give one CR LF; the pair must not be doubled.
    EXPECT_EQ(
        EditeurPreferences::TexteNote(QStringLiteral("a\rb\nc\r\nd")), QStringLiteral("a\r\nb\r\nc\r\nd"));
    EXPECT_EQ(EditeurPreferences::TypeSaisieDe(QStringLiteral("H")), 5);
}
