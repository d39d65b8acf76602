// The VAT settings window through the forms test driver: the company's tax-office fields and
// regime shown and saved alone into DefSte (the company information window's fields, changed
// meanwhile, kept), "&Quitter" leaving DefSte as it was, the visible rubrics listed and the roots
// opened only for an amount rubric of the CA3 form, Page Down from tab to tab; pictures of both
// tabs for a person.

#include "core/fenetres/chainefenetre.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "session/commandes.h"
#include "session/rensgen.h"
#include "tests/accounts/fenetres/societe_fenetres.h"
#include "vat/codes.h"
#include "vat/fenetres/frmparamrubtvaracine.h"
#include "vat/fenetres/frmparamtva.h"

namespace {

class FenetreParametresTVA : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        vat::enregistreFenetres();
        execute(QStringLiteral("INSERT INTO DefSte (Nom, FlEnc, NomTresor, AdresseTresor, CptTresor, VilleTresor, "
                               "RecetteTresor, DossierTresor, Regime, CleTresor, CDITresor, InspTresor) VALUES ('Brasserie du "
                               "Port', False, 'SIE de Brest', '4 rue de Siam', '29200', 'BREST', '2900100', '123456', 'ET', "
                               "'12', '29', '001')"));
        for (const char* r : { "CA3|GG|TVA antérieurement déduite à reverser|True|V", "CA3|GH|Total de la TVA brute due|True|N",
                 "CA3|HB|TVA déductible sur autres biens et services|True|V", "CA3|HD|Report du crédit|False|N",
                 "CA3A|HB|Total des taxes assimilées|True|N", "CA3A|FA|Taxe assimilée de la ligne 47|True|N" }) {
            const QStringList c = QString::fromUtf8(r).split(u'|');
            execute(QStringLiteral("INSERT INTO EnteteRubrique (CodeImprime, CodeRubrique, Libelle, Visible, Type) VALUES "
                                   "('%1', '%2', '%3', %4, '%5')")
                        .arg(c.at(0), c.at(1), c.at(2), c.at(3), c.at(4)));
        }
        session::etatSociete().FlEnc = false;
    }
    QString defSte(const QString& champ) { return vb::CStr(valeur(QStringLiteral("SELECT ") + champ + QStringLiteral(" FROM DefSte"))); }
    // Opens the window by its name, modal, and runs `action` on it once shown.
    void ouvre(const std::function<void(vat::frmParamTVA&)>& action)
    {
        bool vue = false;
        pilote->quandAffichee(QStringLiteral("frmParamTVA"), [&](forms::Form& f) {
            vue = true;
            action(static_cast<vat::frmParamTVA&>(f));
            if (f.Loaded()) pilote->clique(static_cast<vat::frmParamTVA&>(f).Bouton(0));
        });
        session::OuvreFenetreParNom(QStringLiteral("frmParamTVA"));
        EXPECT_TRUE(vue);
        EXPECT_FALSE(forms::InstanceParNom(QStringLiteral("frmParamTVA")));
    }
    QStringList entrees(vat::frmParamTVA& f)
    {
        QStringList l;
        for (int i = 0; i < f.ListRub.ListCount(); ++i) l << f.ListRub.List(i);
        return l;
    }
};

TEST_F(FenetreParametresTVA, LesReglagesSAffichentEtSeulsEuxSontEnregistres)
{
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("frmParamTVA")));
    ouvre([&](vat::frmParamTVA& f) {
        EXPECT_EQ(f.Caption(), QStringLiteral("Paramétrage TVA"));
        EXPECT_EQ(f.Onglets.TabCaption(0), QStringLiteral("&Général"));
        EXPECT_EQ(f.Onglets.TabCaption(1), QStringLiteral("&Rubriques"));
        EXPECT_EQ(f.Coche(0).Valeur(), 0);
        EXPECT_EQ(f.saisie(0).Text(), QStringLiteral("SIE de Brest"));
        EXPECT_EQ(f.saisie(4).Text(), QStringLiteral("BREST"));
        EXPECT_EQ(f.saisie(7).Text(), QStringLiteral("T"));
        EXPECT_EQ(f.saisie(10).Text(), QStringLiteral("001"));
        image(f, QStringLiteral("parametres-tva-general.png"));
        f.Onglets.Tab(1);
        image(f, QStringLiteral("parametres-tva-rubriques.png"));
        f.Onglets.Tab(0);
        // Meanwhile the company information window saves the company's name.
        execute(QStringLiteral("UPDATE DefSte SET Nom = 'Brasserie du Port et de la Rade'"));
        pilote->clique(f.Coche(0));
        pilote->saisit(f.saisie(0), QStringLiteral("SIE de Quimper"));
        f.saisie(7).Text(QStringLiteral("M"));
        pilote->touche(forms::vbKeyF2);
    });
    EXPECT_EQ(defSte(QStringLiteral("NomTresor")), QStringLiteral("SIE de Quimper"));
    EXPECT_EQ(defSte(QStringLiteral("Regime")), QStringLiteral("RM"));
    EXPECT_EQ(vat::MoisPeriodeRegime(defSte(QStringLiteral("Regime"))), 1);
    EXPECT_EQ(defSte(QStringLiteral("RecetteTresor")), QStringLiteral("2900100"));
    EXPECT_TRUE(vb::CBool(valeur(QStringLiteral("SELECT FlEnc FROM DefSte"))));
    EXPECT_TRUE(session::etatSociete().FlEnc);
    EXPECT_EQ(defSte(QStringLiteral("Nom")), QStringLiteral("Brasserie du Port et de la Rade"));
}

// The tax office's codes typed whole at the lengths the return's header demands (SIE 7, file 6,
// key 2, CDI 3 characters) are saved whole, so a final print passes its header checks.
TEST_F(FenetreParametresTVA, LesCodesDuServiceDesImpotsSEnregistrentALaLongueurQueDemandeLaDeclaration)
{
    const struct
    {
        int champ;
        const char* colonne;
        const char* code;
    } codes[] = { { 5, "RecetteTresor", "2900200" }, { 6, "DossierTresor", "654321" }, { 8, "CleTresor", "34" },
        { 9, "CDITresor", "171" } };
    ouvre([&](vat::frmParamTVA& f) {
        for (const auto& c : codes) {
            f.saisie(c.champ).Text(QString());
            pilote->saisit(f.saisie(c.champ), QString::fromLatin1(c.code));
        }
        pilote->touche(forms::vbKeyF2);
    });
    for (const auto& c : codes)
        EXPECT_EQ(defSte(QString::fromLatin1(c.colonne)), QString::fromLatin1(c.code)) << c.colonne;
}

TEST_F(FenetreParametresTVA, UnRegimeVideOuInconnuNeMontreRienEtSEnregistreVide)
{
    for (const char* regime : { "", "XX" }) {
        execute(QStringLiteral("UPDATE DefSte SET Regime = '%1'").arg(QString::fromLatin1(regime)));
        ouvre([&](vat::frmParamTVA& f) {
            EXPECT_EQ(f.saisie(7).Text(), QString()) << regime;
            pilote->clique(f.Bouton(1));
        });
        EXPECT_EQ(defSte(QStringLiteral("Regime")), QString()) << regime;
    }
}

TEST_F(FenetreParametresTVA, QuitterApresDesChangementsLaisseDefSteIntact)
{
    ouvre([&](vat::frmParamTVA& f) {
        pilote->clique(f.Coche(0));
        pilote->saisit(f.saisie(0), QStringLiteral("Autre"));
        f.saisie(7).Text(QStringLiteral("E"));
        pilote->touche(forms::vbKeyEscape);
    });
    EXPECT_EQ(defSte(QStringLiteral("NomTresor")), QStringLiteral("SIE de Brest"));
    EXPECT_EQ(defSte(QStringLiteral("Regime")), QStringLiteral("ET"));
    EXPECT_FALSE(vb::CBool(valeur(QStringLiteral("SELECT FlEnc FROM DefSte"))));
    EXPECT_FALSE(session::etatSociete().FlEnc);
}

TEST_F(FenetreParametresTVA, PageSuivanteVaDUnOngletALAutreEtTabulationDUnChampAuSuivant)
{
    ouvre([&](vat::frmParamTVA& f) {
        pilote->focus(f.saisie(0));
        pilote->touche(forms::vbKeyTab);
        EXPECT_EQ(f.ActiveControl(), &f.saisie(1));
        pilote->focus(f.saisie(0));
        pilote->touche(forms::vbKeyPageDown);
        EXPECT_EQ(f.Onglets.Tab(), 1);
        pilote->touche(forms::vbKeyPageDown);
        EXPECT_EQ(f.Onglets.Tab(), 0);
    });
}

TEST_F(FenetreParametresTVA, SeulesLesRubriquesVisiblesSontListeesEtSeulesCellesDeMontantDuCA3SOuvrent)
{
    ouvre([&](vat::frmParamTVA& f) {
        EXPECT_EQ(entrees(f), (QStringList { QStringLiteral("GG - TVA antérieurement déduite à reverser"),
                                  QStringLiteral("GH - Total de la TVA brute due"),
                                  QStringLiteral("HB - TVA déductible sur autres biens et services"),
                                  QStringLiteral("FA - Taxe assimilée de la ligne 47"),
                                  QStringLiteral("HB - Total des taxes assimilées") }));
        f.Onglets.Tab(1);
        // The mouse over the list shows the selected rubric's label.
        f.ListRub.ListIndex(2);
        f.ListRub.MouseMove(0, 0, 300, 300);
        EXPECT_EQ(f.ListRub.ToolTipText(), QStringLiteral(" - TVA déductible sur autres biens et services"));
        pilote->delaiModal = 500;
        // The roots window opens modal over this one: what it shows, then closed.
        QStringList ouvertes;
        const auto attendsRacines = [&] {
            pilote->quandAffichee(QStringLiteral("frmParamRubTVARacine"), [&](forms::Form& r) {
                auto& racines = static_cast<vat::frmParamRubTVARacine&>(r);
                ouvertes << racines.saisie(0).Text();
                pilote->clique(racines.Bouton(0));
            });
        };
        // Nothing selected, then "&Note": nothing.
        f.ListRub.ListIndex(-1);
        pilote->clique(f.Bouton(2));
        // A total (GH) and an annex rubric without a CA3 rubric of its code (FA): nothing.
        for (int entree : { 1, 3 }) {
            f.ListRub.ListIndex(entree);
            pilote->clique(f.Bouton(2));
        }
        EXPECT_EQ(pilote->modalesBloquees(), 0);
        EXPECT_TRUE(ouvertes.isEmpty());
        // GG by a double click; the annex's HB opens the CA3's HB, an amount rubric.
        attendsRacines();
        f.ListRub.ListIndex(0);
        pilote->doubleClique(f.ListRub);
        attendsRacines();
        f.ListRub.ListIndex(4);
        pilote->focus(f.ListRub);
        pilote->touche(forms::vbKeyF12);
        EXPECT_EQ(ouvertes, (QStringList { QStringLiteral("GG"), QStringLiteral("HB") }));
        EXPECT_EQ(pilote->modalesBloquees(), 0);
    });
}

} // namespace
