// A month of journal VT corrected as a user corrects it in the entry window: a voucher that
// another program of the range transferred is opened from the band, two of its lines are
// changed, and the legal trail keeps one reason and the lines as they were; a voucher moved to
// another day from a line's date.

#include "entry/colonnes.h"
#include "entry/fenetres/ecrraisonmodif.h"
#include "entry/raisonsmodif.h"
#include "platform/forms/pilote.h"
#include "tests/entry/fenetres/societe_fenetres_saisie.h"

#include <gtest/gtest.h>

namespace {

class Parcours : public SocieteSaisieFenetres
{
protected:
    void SetUp() override
    {
        SocieteSaisieFenetres::SetUp();
        ASSERT_TRUE(company::registre().InitTache());
    }
    // A voucher of 05/03/08: 411000 debit 100 and 706000 credit 100, labelled "Facture Dupont",
    // from the origin given.
    long piece(const QString& origine = QString())
    {
        const long p = pieceVT(vb::DateSerial(2008, 3, 5), QStringLiteral("FA0100"));
        execute(QStringLiteral("UPDATE EcrEnt SET LibPiece = 'Facture Dupont', OrigineCreation = '%1' WHERE Piece = %2")
                    .arg(origine)
                    .arg(p));
        execute(QStringLiteral("UPDATE Ecritures SET LibManu = 'Facture Dupont' WHERE Piece = %1").arg(p));
        return p;
    }
    // The window on journal VT, the band's voucher opened on its first line, or on its last one
    // (the band's last row).
    frmEcri& ouvrePiece(bool derniereLigne = false)
    {
        frmEcri& f = ouvreSurBande();
        if (!derniereLigne) pilote->touche(forms::vbKeyPageUp, forms::vbCtrlMask);
        pilote->touche(forms::vbKeyReturn);
        forms::DoEvents();
        return f;
    }
    // The current line's label replaced, then the line left upwards or downwards.
    void corrigeLibelle(frmEcri& f, const QString& libelle, int fleche = forms::vbKeyDown)
    {
        const int ligne = f.grille().CurLig();
        tape(f, colonne::LibManu, libelle);
        pilote->touche(fleche);
        forms::DoEvents();
        EXPECT_EQ(f.grille().CurLig(), fleche == forms::vbKeyDown ? ligne + 1 : ligne - 1);
    }
    // The next display of the reason dialog answered as a user answers it, and counted.
    void repondRaison(const QString& raison)
    {
        pilote->quandAffichee(QStringLiteral("EcrRaisonModif"), [this, raison](forms::Form& d) {
            ++questions;
            auto& r = dynamic_cast<entry::EcrRaisonModif&>(d);
            pilote->focus(r.Saisie(0));
            pilote->saisit(r.Saisie(0), raison);
            pilote->touche(forms::vbKeyReturn);
        });
    }
    int questions = 0;
};

// The second line corrected, then the first, whose label is also the voucher's (no header
// fields): one question, the reason under the tag of the first change, and the trail holding the
// lines and the header as they were before.
TEST_F(Parcours, DeuxLignesDUnePieceTransfereeCorrigeesUneRaisonEtLEtatDAvant)
{
    const long p = piece(entry::OrigineTransfert);
    frmEcri& f = ouvrePiece(true);
    ASSERT_EQ(f.etat().entete.Piece, p);
    ASSERT_EQ(f.grille().CurLig(), 2);
    repondRaison(QStringLiteral("Libellé erroné"));
    repondRaison(QStringLiteral("Seconde question")); // closes a second dialog, should one come
    corrigeLibelle(f, QStringLiteral("Vente Dupont mars"), forms::vbKeyUp);
    forms::DoEvents();
    EXPECT_EQ(questions, 1);
    corrigeLibelle(f, QStringLiteral("Facture Dupont mars"));
    forms::DoEvents();
    EXPECT_EQ(questions, 1) << "one question for the voucher in one session";

    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE LibManu = 'Facture Dupont'")), 0);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT LibPiece FROM EcrEnt"))), QStringLiteral("Facture Dupont mars"));
    ASSERT_EQ(nombre(QStringLiteral("EcrEntModif")), 1);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT LibPiece FROM EcrEntModif"))), QStringLiteral("Facture Dupont"))
        << "the header as it was";
    ASSERT_EQ(nombre(QStringLiteral("EcrituresModif")), 2);
    EXPECT_EQ(nombre(QStringLiteral("EcrituresModif WHERE LibManu = 'Facture Dupont'")), 2)
        << "the lines as they were";
    EXPECT_EQ(nombre(QStringLiteral("EcrEntModif WHERE RaisonModif = '[MODIF_LIGNE]Libellé erroné'")), 1);
    EXPECT_EQ(nombre(QStringLiteral("EcrituresModif WHERE RaisonModif = '[MODIF_LIGNE]Libellé erroné'")), 2);
    EXPECT_EQ(entry::RaisonsModifEcr().value(0), QStringLiteral("Libellé erroné"));
    EXPECT_TRUE(pilote->messages().boites().isEmpty());
}

TEST_F(Parcours, UnePieceSaisieIciSeCorrigeSansQuestionNiTrace)
{
    piece();
    frmEcri& f = ouvrePiece();
    repondRaison(QStringLiteral("Inattendue"));
    corrigeLibelle(f, QStringLiteral("Facture Dupont mars"));
    forms::DoEvents();
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(nombre(QStringLiteral("EcrituresModif")), 0);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE LibManu = 'Facture Dupont mars'")), 1);
}

// Without the header fields the day is typed in a line's DATE cell: the whole stored voucher
// moves to that day, its other line too.
TEST_F(Parcours, UnJourTapeDansUneLigneDeplaceToutLaPiece)
{
    const long p = piece();
    frmEcri& f = ouvrePiece();
    ASSERT_EQ(f.etat().entete.Piece, p);
    tape(f, colonne::Date, QStringLiteral("12/03/08"));
    pilote->touche(forms::vbKeyDown);
    forms::DoEvents();
    EXPECT_TRUE(pilote->messages().boites().isEmpty()) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE [Date] = #03/12/2008#")), 2);
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt WHERE [Date] = #03/12/2008#")), 1);
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(2, colonne::Date)), QStringLiteral("12/03/08"));
}

} // namespace
