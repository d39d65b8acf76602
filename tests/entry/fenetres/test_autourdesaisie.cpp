// The reason dialog of a transferred voucher and the unbalanced vouchers window, driven as a user.

#include "entry/fenetres/ecrraisonmodif.h"
#include "entry/fenetres/frmecrituresbalancees.h"
#include "company/taches.h"
#include "entry/raisonsmodif.h"
#include "session/chargement.h"
#include "tests/entry/fenetres/societe_fenetres_saisie.h"
#include "tests/support/popup.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class AutourDeLaSaisie : public SocieteSaisieFenetres
{
};

TEST_F(AutourDeLaSaisie, LaRaisonTapeeRevientEtPrendLaTeteDeLHistorique)
{
    entry::SetRaisonsModifEcrFichiers(entry::SectionRaisons, QStringLiteral("Erreur de compte"));
    pilote->quandAffichee(QStringLiteral("EcrRaisonModif"), [this](forms::Form& f) {
        auto& d = dynamic_cast<entry::EcrRaisonModif&>(f);
        EXPECT_EQ(d.Caption(), QStringLiteral("Modification d'écritures"));
        image(f, QStringLiteral("raison-modification.png"));
        pilote->focus(d.Saisie(0));
        pilote->saisit(d.Saisie(0), QStringLiteral("Facture en double"));
        pilote->touche(forms::vbKeyReturn);
    });
    entry::DemandeRaison demande;
    ASSERT_TRUE(core::ecran().OuvreFenetre(demande, core::OuvertureModale));
    EXPECT_EQ(demande.raison, QStringLiteral("Facture en double"));
    EXPECT_EQ(entry::RaisonsModifEcr(), (QStringList { "Facture en double", "Erreur de compte" }));
    EXPECT_FALSE(pilote->fenetre(QStringLiteral("EcrRaisonModif")));
}

// F4 in the reason field drops the history down; the reason chosen there (Enter in the list, not
// in the dialog) fills the field and heads the history at once.
TEST_F(AutourDeLaSaisie, UneRaisonDeLHistoriqueSeChoisitParF4)
{
    entry::SetRaisonsModifEcrFichiers(entry::SectionRaisons, QStringLiteral("Erreur de compte"));
    entry::SetRaisonsModifEcrFichiers(entry::SectionRaisons, QStringLiteral("Facture en double"));
    QString champ;
    QStringList historique;
    bool ouverte = false;
    pilote->quandAffichee(QStringLiteral("EcrRaisonModif"), [&](forms::Form& f) {
        auto& d = dynamic_cast<entry::EcrRaisonModif&>(f);
        pilote->focus(d.Saisie(0));
        // The list as it drops down, then the second reason chosen in it.
        QTimer::singleShot(20, [&] {
            if (QWidget* liste = QApplication::activePopupWidget())
                imageAvec(d, *liste, d.Saisie(0).widget()->mapTo(d.widget(), QPoint(0, d.Saisie(0).widget()->height())),
                    QStringLiteral("raison-historique.png"));
            vztest::touchesDansPopup({ Qt::Key_Down, Qt::Key_Return });
        });
        pilote->touche(forms::vbKeyF4);
        champ = d.Saisie(0).Text();
        historique = entry::RaisonsModifEcr();
        ouverte = d.Visible();
        pilote->touche(forms::vbKeyReturn);
    });
    entry::DemandeRaison demande;
    ASSERT_TRUE(core::ecran().OuvreFenetre(demande, core::OuvertureModale));
    EXPECT_TRUE(ouverte) << "Enter in the list chooses; it does not close the dialog";
    EXPECT_EQ(champ, QStringLiteral("Erreur de compte"));
    EXPECT_EQ(historique, (QStringList { "Erreur de compte", "Facture en double" }));
    EXPECT_EQ(demande.raison, QStringLiteral("Erreur de compte"));
}

TEST_F(AutourDeLaSaisie, LesPiecesDesequilibreesUneOptionALaFoisEtRienAImprimer)
{
    ASSERT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmEcrituresBalancees"), { QStringLiteral("12,15") }));
    forms::DoEvents();
    auto* f = dynamic_cast<entry::frmEcrituresBalancees*>(pilote->fenetre(QStringLiteral("frmEcrituresBalancees")));
    ASSERT_TRUE(f);
    EXPECT_NE(f->CreeRequete().indexOf(QStringLiteral("NOT IN (12,15)")), -1);
    EXPECT_FALSE(f->lstParam.Visible());
    pilote->clique(f->chkOption(entry::frmEcrituresBalancees::OptionEditer));
    EXPECT_EQ(f->chkOption(entry::frmEcrituresBalancees::OptionVerifier).Valeur(), 0);
    EXPECT_EQ(f->chkOption(entry::frmEcrituresBalancees::OptionEditer).Valeur(), 1);
    EXPECT_TRUE(f->lstParam.Visible());
    image(*f, QStringLiteral("pieces-desequilibrees.png"));
    pilote->touche(forms::vbKeyF2);
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().first().texte,
        QStringLiteral("Aucune donnée correspondant aux\ncritères sélectionnés n'a été trouvée."));
    pilote->touche(forms::vbKeyEscape);
    EXPECT_FALSE(pilote->fenetre(QStringLiteral("frmEcrituresBalancees")));
}

// "Vérifier l'intégrité des pièces" runs the reorganisation of the totals without its boxes
// (FrmControle of kind 1 with NoMessage), then counts the vouchers again.
TEST_F(AutourDeLaSaisie, LaVerificationDesPiecesDesequilibreesReorganiseLesCumulsSansMessage)
{
    QList<QVariantList> ouvertures;
    session::EnregistreOuvreur(
        QStringLiteral("FrmControle"), [&](const QVariantList& a) { ouvertures << a; });
    const auto retire = qScopeGuard([] { session::RetireOuvreur(QStringLiteral("FrmControle")); });
    ASSERT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmEcrituresBalancees"), { QString() }));
    forms::DoEvents();
    auto* f = dynamic_cast<entry::frmEcrituresBalancees*>(
        pilote->fenetre(QStringLiteral("frmEcrituresBalancees")));
    ASSERT_TRUE(f);
    ASSERT_EQ(f->chkOption(entry::frmEcrituresBalancees::OptionVerifier).Valeur(), 1);
    pilote->touche(forms::vbKeyF2);
    ASSERT_EQ(ouvertures.size(), 1);
    EXPECT_EQ(ouvertures.at(0), (QVariantList { 1, true }));
    pilote->touche(forms::vbKeyEscape);
}

// A company opened with two unbalanced vouchers, one of them open on another workstation: the
// loading shows the unbalanced vouchers window, which leaves that one aside.
TEST_F(AutourDeLaSaisie, ALOuvertureDeLaSocieteLesPiecesDesequilibreesSeMontrent)
{
    ASSERT_TRUE(company::registre().InitTache());
    const long libre = pieceVT(vb::DateSerial(2008, 3, 5), QStringLiteral("FA0100"));
    const long tenue = pieceVT(vb::DateSerial(2008, 3, 6), QStringLiteral("FA0101"));
    execute(QStringLiteral("UPDATE EcrEnt SET Debit = 130"));
    company::RegistreTaches autre;
    ASSERT_TRUE(autre.InitTache());
    const QString cle = QStringLiteral("25=") + QString::number(tenue);
    ASSERT_TRUE(autre.ReserveTache(cle, cle).isEmpty());
    QString requete;
    pilote->quandAffichee(QStringLiteral("frmEcrituresBalancees"), [&](forms::Form& f) {
        requete = dynamic_cast<entry::frmEcrituresBalancees&>(f).CreeRequete();
        pilote->touche(forms::vbKeyEscape);
    });
    session::ControlePiecesDesequilibrees();
    autre.reinitialise();
    EXPECT_TRUE(requete.contains(QStringLiteral("NOT IN (") + QString::number(tenue) + u')')) << requete.toStdString();
    // The voucher left aside is the held one alone (the amounts' own "Nz(Signe, 1)" is no list).
    const QString liste = requete.section(QStringLiteral("NOT IN ("), 1).section(u')', 0, 0);
    EXPECT_FALSE(liste.split(u',').contains(QString::number(libre))) << requete.toStdString();
    EXPECT_FALSE(pilote->fenetre(QStringLiteral("frmEcrituresBalancees")));
}

} // namespace
