// The data export window: the fields of each kind, the zones picked with their lengths and
// formats, a definition saved and loaded back, and a run from the window.

#include "editions/fenetres/criteresfenetre.h"
#include "exports/definitions.h"
#include "exports/fenetres/enregistrement.h"
#include "exports/fenetres/frmexport.h"
#include "lists/fenetres/frmfiltre.h"
#include "lists/fenetres/frmlistechamps.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "session/commandes.h"
#include "tests/accounts/fenetres/societe_fenetres.h"

#include <QFile>

namespace {

using exports::FrmExport;

// Drives the export window as a user would, through the scripted keyboard, mouse and message
// answers of pilote. The fixture registers the windows and adds two accounts, ouvre() opens the
// form by name, and prepare() gives it a table and some zones. The tests then look at the form's
// own state, at the definition LitDefinition reads back from DbDossier, and at the file written in
// the SOC1 folder. Answers to questions are set before the click that raises them, and the
// messages are read afterwards from the recorded boxes.
class FenetreExport : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        editions::enregistreFenetres();
        exports::enregistreFenetres();
        // These two accounts set the counts expected below: an unfiltered run gives 2 records, a
        // run filtered on 512000 gives 1.
        execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom) VALUES ('401000', 'Fournisseurs')"));
        execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom) VALUES ('512000', 'Banque')"));
    }
    void TearDown() override
    {
        // A test may end with no window open, so the pointer is tested first. The form goes before
        // its opener is withdrawn and before the base fixture takes down what the form works on.
        if (FrmExport* f = fenetre()) forms::Unload(*f);
        session::RetireOuvreur(QStringLiteral("FrmExport"));
        SocieteFenetres::TearDown();
    }
    // The cast is unchecked: the name alone vouches for the type. A null pointer stays null
    // through it, which TearDown relies on.
    FrmExport* fenetre() { return static_cast<FrmExport*>(forms::Pilote::fenetre(QStringLiteral("FrmExport"))); }
    // Opens through the session by name instead of building the form, so the registration made in
    // SetUp is exercised too.
    FrmExport& ouvre()
    {
        EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmExport")));
        FrmExport* f = fenetre();
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // Types into a field and leaves it by Tab.
    void saisit(FrmExport& f, int champ, const QString& texte)
    {
        pilote->saisit(f.Saisie(champ), texte);
        // Leaving the field is what sets off its work: loading a definition from its name, filling
        // the lists from the table, applying a length or format. Setting Text() directly, as the
        // tests do for the kind, skips this step.
        pilote->touche(forms::vbKeyTab);
        forms::DoEvents();
    }
    // The table typed and the first zones added, the first one selected.
    void prepare(FrmExport& f, int zones)
    {
        // The table comes first, because the source list picked from below is filled from it.
        saisit(f, FrmExport::ChampTable, QStringLiteral("PlanCp"));
        for (int i = 0; i < zones; ++i) {
            // Turn i picks source row i. With two zones on PlanCp the exported row is account then
            // name, 401000;Fournisseurs;.
            f.ListSource.ListIndex(i);
            pilote->clique(f.Bouton(FrmExport::BoutonAjouter));
        }
        f.ListTarget.ListIndex(0);
    }
};

TEST_F(FenetreExport, ChaqueTypeMontreSesChamps)
{
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("FrmExport")));
    FrmExport& f = ouvre();
    EXPECT_EQ(f.Caption(), QStringLiteral("Export de données"));
    EXPECT_FALSE(f.Bouton(FrmExport::BoutonExporter).Enabled()) << "no zone yet";
    // The kind is set without leaving the field, and the label and visible fields are checked at
    // once: they follow the text itself, not the Tab key.
    f.Saisie(FrmExport::ChampType).Text(QStringLiteral("A"));
    EXPECT_EQ(f.Texte(FrmExport::ChampFichier).Caption(), QStringLiteral("Nom de la table:"));
    EXPECT_TRUE(f.Saisie(FrmExport::ChampBase).Visible());
    EXPECT_FALSE(f.Saisie(FrmExport::ChampSeparateur).Visible());
    f.Saisie(FrmExport::ChampType).Text(QStringLiteral("D"));
    EXPECT_EQ(f.Texte(FrmExport::ChampFichier).Caption(), QStringLiteral("Nom du Fichier à générer:"));
    EXPECT_FALSE(f.Saisie(FrmExport::ChampBase).Visible());
    EXPECT_TRUE(f.Saisie(FrmExport::ChampSeparateur).Visible());
    prepare(f, 1);
    // One zone is enough to enable the button; neither a name nor a file has been given yet.
    EXPECT_TRUE(f.Bouton(FrmExport::BoutonExporter).Enabled());
    f.Saisie(FrmExport::ChampType).Text(QStringLiteral("F"));
    pilote->focus(f.ListTarget);
    EXPECT_TRUE(f.Saisie(FrmExport::ChampLongueur).Enabled());
    EXPECT_FALSE(f.Saisie(FrmExport::ChampFormat).Enabled()) << "the fiscal kind has fixed formats";
}

TEST_F(FenetreExport, LongueurEtFormatDeLaZone)
{
    FrmExport& f = ouvre();
    f.Saisie(FrmExport::ChampType).Text(QStringLiteral("P"));
    prepare(f, 2);
    ASSERT_EQ(f.ListTarget.ListCount(), 2);
    pilote->focus(f.ListTarget);
    f.ListTarget.ListIndex(0);
    // The starting length is read from the row's own text, so the test holds whatever width the
    // table gives its first field. If it were 10, the format typed next would have 12 characters
    // and the zone would become 12.
    const int longueur = exports::LongueurZone(f.ListTarget.List(0));
    saisit(f, FrmExport::ChampFormat, QString(longueur + 2, u'X'));
    EXPECT_EQ(exports::LongueurZone(f.ListTarget.List(0)), longueur + 2) << "the zone grows to its format";
    EXPECT_EQ(exports::FormatZone(f.ListTarget.List(0)), QString(longueur + 2, u'X'));
    // The Tab inside saisit moved the focus away, so the list is focused and its first row chosen
    // again before the length is typed.
    pilote->focus(f.ListTarget);
    f.ListTarget.ListIndex(0);
    saisit(f, FrmExport::ChampLongueur, QStringLiteral("0"));
    EXPECT_TRUE(textesBoites().contains(QStringLiteral("Vous devez saisir une longueur non nulle."))) << textesBoites().join(u'|').toStdString();
    // The field's input error, under its title.
    EXPECT_EQ(pilote->messages().boites().last().titre, QStringLiteral("Erreur de saisie"));
    // The typed text stays in the field, which keeps the focus.
    EXPECT_EQ(f.Saisie(FrmExport::ChampLongueur).Text(), QStringLiteral("0"));
    EXPECT_EQ(forms::Screen::ActiveControl(), &f.Saisie(FrmExport::ChampLongueur));
    // The refused 0 never reached the zone, which keeps the length its format gave it.
    EXPECT_EQ(exports::LongueurZone(f.ListTarget.List(0)), longueur + 2);
    // The field cannot be left until the length is mended.
    saisit(f, FrmExport::ChampLongueur, QStringLiteral("14"));
    EXPECT_EQ(exports::LongueurZone(f.ListTarget.List(0)), 14);
    // Another table empties both lists.
    saisit(f, FrmExport::ChampTable, QStringLiteral("Journaux"));
    EXPECT_EQ(f.ListTarget.ListCount(), 0);
    // The source list is filled again with the fields of the new table, so only the target list
    // stays empty.
    EXPECT_NE(f.ListSource.ListCount(), 0);
    EXPECT_FALSE(f.ListSource.List(0).startsWith(QStringLiteral("N°")));
}

TEST_F(FenetreExport, EnregistreeRelueEtExportee)
{
    FrmExport& f = ouvre();
    saisit(f, FrmExport::ChampNom, QStringLiteral("PLAN"));
    f.Saisie(FrmExport::ChampType).Text(QStringLiteral("D"));
    prepare(f, 2);
    saisit(f, FrmExport::ChampFichier, QStringLiteral("PLAN.TXT"));
    // N and O are the no and yes of these fields: read back, the heading flag is false and the
    // suppression flag true.
    f.Saisie(FrmExport::ChampEntete).Text(QStringLiteral("N"));
    f.Saisie(FrmExport::ChampSeparateur).Text(QStringLiteral(";"));
    f.Saisie(FrmExport::ChampSuppression).Text(QStringLiteral("O"));
    pilote->clique(f.Bouton(FrmExport::BoutonValider));
    const std::optional<exports::DefinitionExport> d = exports::LitDefinition(core::base().DbDossier, QStringLiteral("PLAN"));
    ASSERT_TRUE(d.has_value()) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(d->zones.size(), 2);
    EXPECT_FALSE(d->enEntete);
    EXPECT_TRUE(d->suppression);
    EXPECT_TRUE(f.Saisie(FrmExport::ChampNom).Text().isEmpty()) << "a new definition after the save";
    // Typing the name loads it back.
    saisit(f, FrmExport::ChampNom, QStringLiteral("PLAN"));
    // The window was emptied by the save, so these values can only come from the stored
    // definition. The name is compared trimmed and in capitals, so its stored case and padding do
    // not matter.
    EXPECT_EQ(f.Saisie(FrmExport::ChampTable).Text().trimmed().toUpper(), QStringLiteral("PLANCP"));
    EXPECT_EQ(f.Saisie(FrmExport::ChampEntete).Text(), QStringLiteral("N"));
    EXPECT_EQ(f.ListTarget.ListCount(), 2);
    // Loading writes into the same fields as the user does, yet must not count as a change.
    EXPECT_FALSE(f.modifiee());
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->clique(f.Bouton(FrmExport::BoutonExporter));
    // With no company folder the name is empty, the open fails and the assertion stops the test.
    // Otherwise the bare name PLAN.TXT is looked for in the company's folder.
    QFile fichier(core::dossier().RepDossier.isEmpty() ? QString() : donnees() + QStringLiteral("/SOC1/PLAN.TXT"));
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly)) << textesBoites().join(u'|').toStdString();
    // Without a heading the file starts at the first account. The separator also follows the last
    // value, before the CR LF.
    EXPECT_TRUE(fichier.readAll().startsWith("401000;Fournisseurs;\r\n")) ;
    EXPECT_TRUE(textesBoites().contains(QStringLiteral(" 2 enregistrements générés.")));
    image(f, QStringLiteral("export-donnees.png"));
}

} // namespace

namespace {

TEST_F(FenetreExport, LeFiltreEnregistreRevientAvecLaDefinitionEtRestreintLExport)
{
    FrmExport& f = ouvre();
    saisit(f, FrmExport::ChampNom, QStringLiteral("BANQUE"));
    f.Saisie(FrmExport::ChampType).Text(QStringLiteral("P"));
    prepare(f, 1);
    saisit(f, FrmExport::ChampFichier, QStringLiteral("BANQUE.TXT"));
    lists::FrmFiltre* filtre = editions::FenetreFiltre(f.filtre());
    ASSERT_NE(filtre, nullptr);
    // What the filter button shows, filled as the user would.
    filtre->Show();
    // The handler is set before ChoisitChampLigne, because the field chooser is shown during that
    // call and has to be answered from inside it.
    pilote->quandAffichee(QStringLiteral("frmListeChamps"), [this](forms::Form& choix) {
        auto& c = dynamic_cast<lists::frmListeChamps&>(choix);
        // The row is found by its ending, so neither the table prefix nor its place in the list
        // matters.
        for (int i = 0; i < c.lstChamps.ListCount(); ++i)
            if (c.lstChamps.List(i).endsWith(QStringLiteral(".Compte"))) c.lstChamps.ListIndex(i);
        pilote->touche(forms::vbKeyReturn);
    });
    filtre->ChoisitChampLigne(0);
    filtre->Combo(0).ListIndex(lists::OperateursFiltre().indexOf(QStringLiteral("=")));
    pilote->saisit(filtre->txtFiltre(4), QStringLiteral("512000"));
    pilote->touche(forms::vbKeyTab);
    ASSERT_TRUE(filtre->IsDataInFiltre()) << filtre->sqlwhere().toStdString();
    // Hidden and not unloaded, since the save that follows still has to take the criteria from it.
    filtre->Hide();
    pilote->clique(f.Bouton(FrmExport::BoutonValider));
    ASSERT_TRUE(exports::LitDefinition(core::base().DbDossier, QStringLiteral("BANQUE")).has_value());
    // Loaded again, the filter comes back with its value.
    saisit(f, FrmExport::ChampNom, QStringLiteral("BANQUE"));
    // Asked of the form again, as the save and the reload may have replaced the earlier filter
    // window.
    lists::FrmFiltre* relu = editions::FenetreFiltre(f.filtre());
    ASSERT_NE(relu, nullptr);
    EXPECT_EQ(relu->txtFiltre(4).Text(), QStringLiteral("512000"));
    EXPECT_EQ(f.Bouton(FrmExport::BoutonFiltre).Image(), 19);
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->clique(f.Bouton(FrmExport::BoutonExporter));
    QFile fichier(donnees() + QStringLiteral("/SOC1/BANQUE.TXT"));
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly)) << textesBoites().join(u'|').toStdString();
    // This kind pads with blanks instead of using a separator: six digits, then two blanks of the
    // zone. It also shows that 401000 was left out.
    EXPECT_EQ(fichier.readAll().left(8), QByteArray("512000  "));
    EXPECT_TRUE(textesBoites().contains(QStringLiteral(" 1 enregistrement généré."))) << textesBoites().join(u'|').toStdString();
}

} // namespace

namespace {

TEST_F(FenetreExport, SupprimeeApresConfirmationEtFenetreVidee)
{
    exports::DefinitionExport d;
    d.nom = QStringLiteral("ANCIEN");
    d.table = QStringLiteral("PlanCp");
    d.type = QStringLiteral("P");
    d.fichier = QStringLiteral("A.TXT");
    // The definition is written straight to the database, so its table has to be made first.
    exports::CreeTableExport(core::base().DbDossier);
    exports::EcritDefinition(core::base().DbDossier, d);
    FrmExport& f = ouvre();
    saisit(f, FrmExport::ChampNom, QStringLiteral("ANCIEN"));
    ASSERT_EQ(f.Saisie(FrmExport::ChampFichier).Text(), QStringLiteral("A.TXT"));
    // Refusing comes first: the record must survive and stay loaded, so that the second click asks
    // about ANCIEN again.
    pilote->messages().reponds(QStringLiteral("Non"));
    pilote->clique(f.Bouton(FrmExport::BoutonSupprimer));
    EXPECT_TRUE(exports::LitDefinition(core::base().DbDossier, QStringLiteral("ANCIEN")).has_value());
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->clique(f.Bouton(FrmExport::BoutonSupprimer));
    EXPECT_EQ(pilote->messages().boites().last().texte, QStringLiteral("Confirmez-vous la suppression de la fiche d'export ANCIEN?"));
    EXPECT_FALSE(exports::LitDefinition(core::base().DbDossier, QStringLiteral("ANCIEN")).has_value());
    EXPECT_TRUE(f.Saisie(FrmExport::ChampNom).Text().isEmpty());
    EXPECT_TRUE(f.Saisie(FrmExport::ChampFichier).Text().isEmpty());
    EXPECT_EQ(f.ListSource.ListCount(), 0);
}

} // namespace
