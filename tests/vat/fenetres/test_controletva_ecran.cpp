// The control edition shown as the dynamic screen edition: the work table in FrmEdEcran with its
// column titles, grouped by the shipped default view (VAT type, then account).

#include "editions/fenetres/criteresfenetre.h"
#include "editions/fenetres/frmedecran.h"
#include "platform/forms/execution.h"
#include "tests/vat/fenetres/societe_tva_fenetres.h"
#include "vat/controletva.h"

namespace {

// Prepares, for the test, a company with two vouchers bearing VAT and completes the control views
// in its database. SetUp runs the base fixture first because the inserts need the open company.
class EcranControleTVA : public SocieteTVAFenetres
{
protected:
    void SetUp() override
    {
        SocieteTVAFenetres::SetUp();
        editions::enregistreFenetres();
        journaux({ "VE V", "AC A" });
        for (const char* c : { "411000001 Dupont", "401000001 Meunier", "706000 Ventes", "445790 TVA collectée",
                 "445660 TVA déductible" }) {
            // The text is cut at its first space, so "445790 TVA collectée" gives account 445790
            // and the name "TVA collectée", inner space kept.
            const QString t = QString::fromUtf8(c);
            execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom) VALUES ('%1', '%2')").arg(t.section(u' ', 0, 0), t.section(u' ', 1)));
        }
        // A sale with 200 of collected VAT, a purchase with 50 of deductible VAT, in February 2008.
        const QString fevrier = QStringLiteral("#02/10/2008#");
        // Both vouchers balance to zero (1200 - 1000 - 200). Jet dates put the month first, so
        // #02/10/2008# is 10 February, inside the period edited below.
        piece(1, QStringLiteral("VE"), { { 1, "411000001", 1200 }, { 2, "706000", -1000 }, { 3, "445790", -200 } }, fevrier);
        piece(2, QStringLiteral("AC"), { { 4, "445660", 50 }, { 5, "401000001", -50 } }, fevrier, QStringLiteral("F2"),
            QStringLiteral("Facture Meunier"));
        ASSERT_TRUE(vat::CompleteVuesControleMaitre(core::base().DbDossier));
    }
    void TearDown() override
    {
        // The edition reads its rows through the company database, so its window is unloaded
        // before the base fixture's teardown.
        for (forms::Form* f : forms::Forms())
            forms::Unload(*f);
        SocieteTVAFenetres::TearDown();
    }
};

TEST_F(EcranControleTVA, LaTableDeTravailSAfficheGroupeeParTypeDeTVAEtCompte)
{
    vat::EditionControle edition;
    edition.Selection.DateDebut = vb::DateSerial(2008, 2, 1);
    edition.Selection.DateFin = vb::DateSerial(2008, 2, 29);
    edition.Selection.ReferenceDeclaration = QStringLiteral("EM2008/02");
    edition.Sortie = QStringLiteral("D");
    ASSERT_TRUE(edition.Lance()) << textesBoites().join(u'|').toStdString();
    editions::FrmEdEcran* e = nullptr;
    // Lance answers only whether it succeeded, so the window it showed is looked up among the
    // loaded forms by its type.
    for (forms::Form* f : forms::Forms())
        if (auto* x = dynamic_cast<editions::FrmEdEcran*>(f)) e = x;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Caption(), QStringLiteral("Edition de contrôle TVA"));
    QStringList titres;
    for (const editions::ColonneEdEcran& c : e->edition().colonnes())
        titres << c.titre;
    for (const char* t : { "Compte", "Montant", "Date TVA", "Origine", "Référence", "Libellé", "Type TVA" })
        EXPECT_TRUE(titres.contains(QString::fromUtf8(t))) << t << " in " << titres.join(u'|').toStdString();
    EXPECT_EQ(e->edition().contexte.groupes, (QStringList { "TypeTVA", "Compte" }));
    // Each VAT type's sub-total: collected 200, deductible -50.
    const int montant = e->edition().indexColonne(QStringLiteral("MontantTVA"));
    // The index serves in at() below, so a missing column has to stop the test here.
    ASSERT_GE(montant, 0);
    QList<double> sousTotaux;
    // Level 0 is the outer group, the VAT type; the sub-totals by account, one level down, are
    // left aside.
    for (const editions::LigneEdEcran& l : e->edition().lignes(core::base().DbDossier))
        if (l.genre == editions::LigneEdEcran::SousTotal && l.niveau == 0) sousTotaux << vb::CDbl(l.valeurs.at(montant));
    // The signs are the reverse of the ledger's: the credit of 200 counts as +200, the debit of 50
    // as -50.
    EXPECT_EQ(sousTotaux, (QList<double> { 200, -50 }));
    image(*e, QStringLiteral("controle-tva-ecran.png"));
    pilote->clique(e->Bouton(0));
}

} // namespace
