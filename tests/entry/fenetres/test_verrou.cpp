// A line of the entry window whose account another workstation letters or reconciles: locked
// when the cursor enters it, with the reason in red in the status line and the account buttons
// disabled; the next line on another account is free again.

#include "company/taches.h"
#include "core/statut.h"
#include "entry/colonnes.h"
#include "grid/colonne.h"
#include "grid/scroll.h"
#include "platform/forms/pilote.h"
#include "tests/entry/fenetres/societe_fenetres_saisie.h"

#include <gtest/gtest.h>

namespace {

// The main window's status label: its last text and whether it was shown as a warning.
class StatutNote : public core::PanneauStatut
{
public:
    QString texte() const override { return m_texte; }
    void montre(const QString& texte) override
    {
        m_texte = texte;
        alerte = false;
    }
    void montreAlerte(const QString& texte) override
    {
        m_texte = texte;
        alerte = true;
    }
    bool alerte = false;

private:
    QString m_texte;
};

class VerrouLigne : public SocieteSaisieFenetres
{
protected:
    void SetUp() override
    {
        SocieteSaisieFenetres::SetUp();
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('512000', 'Banque')"));
        core::installePanneauStatut(&statut);
        ASSERT_TRUE(autre.InitTache());
    }
    void TearDown() override
    {
        core::installePanneauStatut(nullptr);
        autre.reinitialise();
        SocieteSaisieFenetres::TearDown();
    }
    // Bank 100 against sales, the cursor left on the third line.
    frmEcri& piece()
    {
        frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
        tape(f, colonne::Compte, QStringLiteral("512000"));
        tape(f, colonne::Debit, QStringLiteral("100"));
        ligneSuivante(f);
        tape(f, colonne::Compte, QStringLiteral("706000"));
        tape(f, colonne::Credit, QStringLiteral("100"));
        ligneSuivante(f);
        return f;
    }
    bool colonneVerrouillee(frmEcri& f, const QString& id) { return f.grille().GetCol(id)->Style == entry::style::Affichage; }
    // Whether this workstation holds the line key of the account (another one cannot take it).
    bool reserveIci(const QString& compte)
    {
        const QString cle = QStringLiteral("130=") + compte;
        const QString conflit = autre.ReserveTache(cle, cle);
        if (conflit.isEmpty()) autre.EnleveTache(cle);
        return !conflit.isEmpty();
    }

    StatutNote statut;
    company::RegistreTaches autre; // a second workstation on the same data folder
};

TEST_F(VerrouLigne, UnCompteRapprocheAilleursVerrouilleLaLigne)
{
    frmEcri& f = piece();
    ASSERT_EQ(nombre(QStringLiteral("Ecritures")), 2);
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("47=512000"), QString()).isEmpty());

    pilote->touche(forms::vbKeyUp);
    pilote->touche(forms::vbKeyUp);
    ASSERT_EQ(f.grille().CurLig(), 1);
    EXPECT_TRUE(statut.alerte);
    EXPECT_TRUE(statut.texte().endsWith(QStringLiteral(" Aucune modification n'est possible sur cette ligne.")))
        << statut.texte().toStdString();
    EXPECT_FALSE(statut.texte().contains(u'@'));
    for (const QString& id : { colonne::Compte, colonne::Ref, colonne::LibManu, colonne::Debit, colonne::Credit })
        EXPECT_TRUE(colonneVerrouillee(f, id)) << id.toStdString();
    for (int b : { frmEcri::BoutonAnalytique, frmEcri::BoutonLettrage, frmEcri::BoutonConsultation, frmEcri::BoutonEcheances })
        EXPECT_FALSE(f.Bouton(b).Enabled()) << b;
    EXPECT_FALSE(reserveIci(QStringLiteral("512000")));
    image(f, QStringLiteral("saisie-ligne-verrouillee.png"));

    // Typing changes nothing of the stored line.
    pilote->tape(QStringLiteral("999"));
    pilote->touche(forms::vbKeyDown);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Compte FROM Ecritures WHERE Sens = 1"))), QStringLiteral("512000"));
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT Montant FROM Ecritures WHERE Sens = 1"))), 100);

    // The next line, on an account nobody holds, is free again.
    ASSERT_EQ(f.grille().CurLig(), 2);
    EXPECT_FALSE(colonneVerrouillee(f, colonne::Compte));
    // A credit line: its amount cells leave only the credit side open.
    EXPECT_FALSE(colonneVerrouillee(f, colonne::Credit));
    EXPECT_TRUE(colonneVerrouillee(f, colonne::Debit));
    EXPECT_TRUE(f.Bouton(frmEcri::BoutonLettrage).Enabled());
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
}

TEST_F(VerrouLigne, UnCompteDeBanqueLibreEstReserveTantQueLaLigneEstCourante)
{
    frmEcri& f = piece();
    pilote->touche(forms::vbKeyUp);
    pilote->touche(forms::vbKeyUp);
    ASSERT_EQ(f.grille().CurLig(), 1);
    EXPECT_FALSE(statut.alerte);
    EXPECT_FALSE(colonneVerrouillee(f, colonne::Compte));
    EXPECT_TRUE(reserveIci(QStringLiteral("512000")));
    // The sales line reserves nothing and gives the bank account back.
    pilote->touche(forms::vbKeyDown);
    EXPECT_FALSE(reserveIci(QStringLiteral("512000")));
    EXPECT_FALSE(reserveIci(QStringLiteral("706000")));
}

} // namespace
