// The due-date split window: shown on a customer line with its payment terms' due dates, validated
// with "&Valider;F2"; closed at once while the company is not linked to the financial module.

#include "entry/ecrituresmaj.h"
#include "entry/fenetres/frmrepech.h"
#include "grid/scroll.h"
#include "platform/forms/pilote.h"
#include "tests/entry/fenetres/societe_fenetres_saisie.h"
#include "tests/entry/financier_memoire.h"

#include <gtest/gtest.h>

namespace {

class RepartitionFenetre : public SocieteSaisieFenetres
{
protected:
    void SetUp() override
    {
        SocieteSaisieFenetres::SetUp();
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, FlCech) VALUES ('411DUPONT', 'Dupont', True)"));
        execute(QStringLiteral("INSERT INTO Modereglement (Code, Nom) VALUES ('3070', '30 % et 70 %')"));
        execute(QStringLiteral("INSERT INTO ModereglementL (Code, Lig, Pour, Nj, Typep, ModeP) VALUES ('3070', 1, 30, 0, 'C', 'C')"));
        execute(QStringLiteral("INSERT INTO ModereglementL (Code, Lig, Pour, Nj, Typep, ModeP) VALUES ('3070', 2, 70, 30, 'N', 'V')"));
        execute(QStringLiteral("INSERT INTO PlanTiers (Compte, CodeRgl) VALUES ('411DUPONT', '3070')"));
        entry::installeModuleFinancier(&module);
    }
    void TearDown() override
    {
        entry::installeModuleFinancier(nullptr);
        SocieteSaisieFenetres::TearDown();
    }
    long facture()
    {
        entry::EntetePiece e;
        entry::InitEntetePiece(e);
        e.Journal = QStringLiteral("VT");
        e.Date = vb::Variant(vb::DateSerial(2008, 3, 5));
        QList<entry::LigneEcriture> l(2);
        const char* comptes[] = { "411DUPONT", "706000" };
        for (int i = 0; i < 2; ++i) {
            entry::InitLigneEcriture(l[i]);
            l[i].Compte = QString::fromLatin1(comptes[i]);
            l[i].Sens = i == 0 ? 1 : -1;
            l[i].Montant = vb::Currency::fromDouble(1000);
            l[i].Reference = QStringLiteral("FA12");
            l[i].LibManu = QStringLiteral("Facture Dupont");
        }
        EXPECT_TRUE(entry::EcritPiece(e, l));
        return l.at(0).Numero;
    }

    ModuleFinancierMemoire module;
};

TEST_F(RepartitionFenetre, LesEcheancesDesConditionsSAffichentEtSeValident)
{
    const long numero = facture();
    auto& f = forms::Nouvelle<entry::FrmRepEch>();
    ASSERT_TRUE(f.Ouvre(nullptr, numero));
    forms::DoEvents();
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(1, QStringLiteral("MODEP"))), QStringLiteral("C"));
    EXPECT_EQ(vb::CDbl(f.grille().DonneeL(2, QStringLiteral("MT"))), 700);
    EXPECT_EQ(module.echeances.size(), 2);
    image(f, QStringLiteral("repartition-echeances.png"));
    f.Bouton_Click(entry::FrmRepEch::BoutonValider);
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT FlEch FROM Ecritures WHERE Numero = %1").arg(numero))), -1);
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    forms::Unload(f);
}

TEST_F(RepartitionFenetre, SansModuleFinancierLaFenetreSeFermeAussitot)
{
    const long numero = facture();
    entry::installeModuleFinancier(nullptr);
    auto& f = forms::Nouvelle<entry::FrmRepEch>();
    EXPECT_FALSE(f.Ouvre(nullptr, numero, entry::RepartitionEcheances::Automatique));
    EXPECT_FALSE(f.Visible());
    EXPECT_TRUE(textesBoites().isEmpty());
    forms::Unload(f);
}

} // namespace
