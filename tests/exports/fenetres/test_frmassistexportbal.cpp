// The balance export wizard driven as a user would: the pages and the columns' page skipped by
// kind, Enter on the destination page, the save of "Quitter" and not of the close box, the run
// refused or done, and a new export from the last page.

#include "core/etat.h"
#include "exports/balance.h"
#include "exports/fenetres/enregistrement.h"
#include "exports/fenetres/frmassistexportbal.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "session/commandes.h"
#include "tests/accounts/fenetres/societe_fenetres.h"

#include <QFile>

namespace {

using exports::FrmAssistExportBal;

class AssistantExportBalance : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        exports::enregistreFenetres();
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('411000', 'Clients')"));
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('706000', 'Ventes')"));
        execute(QStringLiteral("INSERT INTO Ecritures (Numero, Piece, Journal, Compte, [Date], Montant, Sens, LibManu) "
                               "VALUES (1, 1, 'VE', '411000', #01/03/2008#, 120, 1, 'Facture')"));
        execute(QStringLiteral("INSERT INTO Ecritures (Numero, Piece, Journal, Compte, [Date], Montant, Sens, LibManu) "
                               "VALUES (2, 1, 'VE', '706000', #01/03/2008#, 120, -1, 'Facture')"));
    }
    void ouvre(const std::function<void(FrmAssistExportBal&)>& action)
    {
        pilote->quandAffichee(QStringLiteral("FrmAssistExportBal"), [&](forms::Form& f) { action(dynamic_cast<FrmAssistExportBal&>(f)); });
        ASSERT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmAssistExportBal")));
        forms::DoEvents();
    }
    // A new definition of that name and kind, shown on page 1.
    void nouvelle(FrmAssistExportBal& w, const QString& nom, const QString& type)
    {
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonNouvelExport));
        EXPECT_EQ(w.PageCourante(), 1);
        pilote->saisit(w.Saisie(FrmAssistExportBal::ChampNom), nom);
        change(w, FrmAssistExportBal::ChampType, type);
    }
    // A field's value changed as the user does it: entered, changed, left.
    void change(FrmAssistExportBal& w, int champ, const QString& valeur)
    {
        pilote->focus(w.Saisie(champ));
        w.Saisie(champ).Text(valeur);
        pilote->focus(w.Saisie(champ == FrmAssistExportBal::ChampTable ? FrmAssistExportBal::ChampNom : FrmAssistExportBal::ChampTable));
    }
    QStringList textesBoites() const
    {
        QStringList l;
        for (const auto& b : pilote->messages().boites())
            l << b.texte;
        return l;
    }
    QString fichier(const QString& nom) const { return donnees() + QStringLiteral("/SOC1/") + nom; }
};

TEST_F(AssistantExportBalance, LaPageDesColonnesEstSauteeSelonLeTypeDansLesDeuxSens)
{
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("FrmAssistExportBal")));
    ouvre([&](FrmAssistExportBal& w) {
        EXPECT_EQ(w.PageCourante(), 0);
        image(w, QStringLiteral("export-balance-page0.png"));
        nouvelle(w, QStringLiteral("EXPERT"), QStringLiteral("D"));
        EXPECT_EQ(w.Saisie(FrmAssistExportBal::ChampFichier).Text(), core::programme().RepDonnees + core::dossier().CodeDossier + QStringLiteral("\\expbal.txt"));
        image(w, QStringLiteral("export-balance-page1.png"));
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonSuivant));
        EXPECT_EQ(w.PageCourante(), 3);
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonPrecedent));
        EXPECT_EQ(w.PageCourante(), 1);
        change(w, FrmAssistExportBal::ChampType, QStringLiteral("P"));
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonSuivant));
        EXPECT_EQ(w.PageCourante(), 2);
        EXPECT_EQ(w.ListTarget.ListCount(), 4);
        image(w, QStringLiteral("export-balance-page2.png"));
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonSuivant));
        EXPECT_EQ(w.PageCourante(), 3);
        image(w, QStringLiteral("export-balance-page3.png"));
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonPrecedent));
        EXPECT_EQ(w.PageCourante(), 2);
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonSuivant));
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonSuivant));
        EXPECT_EQ(w.PageCourante(), 4);
        image(w, QStringLiteral("export-balance-page4.png"));
        // Enter on the destination page does nothing.
        pilote->focus(w.Coche(4));
        pilote->touche(forms::vbKeyReturn);
        forms::DoEvents();
        EXPECT_EQ(w.PageCourante(), 4);
        EXPECT_TRUE(w.Bouton(FrmAssistExportBal::BoutonTerminer).Enabled());
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonQuitter));
    });
    // "Quitter" saved the modified definition without a question.
    const std::optional<exports::DefinitionExport> d = exports::LitDefinitionBalance(core::base().DbDossier, QStringLiteral("EXPERT"));
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->type, QStringLiteral("P"));
    EXPECT_FALSE(d->fichier.isEmpty());
}

TEST_F(AssistantExportBalance, LaCaseDeFermetureNeSauvePas)
{
    ouvre([&](FrmAssistExportBal& w) {
        nouvelle(w, QStringLiteral("FERME"), QStringLiteral("D"));
        change(w, FrmAssistExportBal::ChampSeparateur, QStringLiteral(";"));
        EXPECT_TRUE(w.Modifiee());
        pilote->fermeParCaseSysteme(w);
    });
    EXPECT_FALSE(exports::LitDefinitionBalance(core::base().DbDossier, QStringLiteral("FERME")).has_value());
}

TEST_F(AssistantExportBalance, NonALaConfirmationFinitSurLErreurSansFichierPuisOuiExporte)
{
    ouvre([&](FrmAssistExportBal& w) {
        nouvelle(w, QStringLiteral("EXPERT"), QStringLiteral("D"));
        w.Saisie(FrmAssistExportBal::ChampFichier).Text(core::dossier().RepDossier + QStringLiteral("EXPBAL.TXT"));
        for (int i = 0; i < 2; ++i)
            pilote->clique(w.Bouton(FrmAssistExportBal::BoutonSuivant));
        ASSERT_EQ(w.PageCourante(), 4);
        pilote->messages().reponds(QStringLiteral("Non"));
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonTerminer));
        EXPECT_EQ(w.PageCourante(), 5);
        EXPECT_TRUE(w.Page(5).Visible());
        EXPECT_EQ(w.Texte0(5).Caption(), QStringLiteral("Une erreur s'est produite lors de l'export. \r\n"));
        EXPECT_FALSE(QFile::exists(fichier(QStringLiteral("EXPBAL.TXT"))));
        EXPECT_TRUE(w.Bouton(FrmAssistExportBal::BoutonQuitter).Enabled());
        EXPECT_FALSE(w.Bouton(FrmAssistExportBal::BoutonTerminer).Enabled());

        // A new export from the last page, then the run confirmed.
        pilote->clique(w.btNouveau);
        EXPECT_EQ(w.PageCourante(), 0);
        EXPECT_TRUE(w.Saisie(FrmAssistExportBal::ChampNom).Text().isEmpty());
        nouvelle(w, QStringLiteral("EXPERT2"), QStringLiteral("D"));
        w.Saisie(FrmAssistExportBal::ChampFichier).Text(core::dossier().RepDossier + QStringLiteral("EXPBAL.TXT"));
        for (int i = 0; i < 2; ++i)
            pilote->clique(w.Bouton(FrmAssistExportBal::BoutonSuivant));
        pilote->messages().reponds(QStringLiteral("Oui"));
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonTerminer));
        EXPECT_EQ(w.PageCourante(), 5);
        EXPECT_EQ(w.Texte0(5).Caption(), QStringLiteral("L'export est maintenant réalisé.\r\nL'export a été généré dans le fichier ")
                + core::dossier().RepDossier + QStringLiteral("EXPBAL.TXT. "))
            << textesBoites().join(u'|').toStdString();
        EXPECT_TRUE(w.btOuvrir.Visible());
        image(w, QStringLiteral("export-balance-page5.png"));
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonQuitter));
    });
    QFile f(fichier(QStringLiteral("EXPBAL.TXT")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("'Compte','Nom','Debit','Credit'\r\n'411000','Clients','120','0'\r\n'706000','Ventes','0','120'\r\n"));
}

} // namespace
