// Amounts in the entry window: a purchase model with VAT applied from the model list, its lines
// computed from their formulas as the cursor goes through them, as a new user enters an invoice.

#include "core/ini.h"
#include "core/valeurs.h"
#include "entry/colonnes.h"
#include "grid/scroll.h"
#include "lists/fenetres/frmqorliste.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/pilote.h"
#include "session/miseajour.h"
#include "tests/entry/fenetres/societe_fenetres_saisie.h"
#include "tests/support/popup.h"

#include <gtest/gtest.h>

namespace {

class MontantsFenetre : public SocieteSaisieFenetres
{
protected:
    void SetUp() override
    {
        SocieteSaisieFenetres::SetUp();
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('607000', 'Achats de marchandises')"));
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, TxTVA) VALUES ('445660', 'TVA déductible', 20)"));
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('401000', 'Fournisseurs')"));
        execute(QStringLiteral("INSERT INTO PieceE (Code, Nom, Devise) VALUES ('ACH', 'Achat avec TVA', 'E')"));
        const char* lignes[][4] = { { "1", "607000", "1", "" }, { "2", "445660", "1", "TVA(#1)" },
            { "3", "401000", "-1", "SOLDE" } };
        for (const auto& l : lignes)
            execute(QStringLiteral("INSERT INTO PieceL (Code, Lig, Compte, LibManu, Sens, Formule) VALUES ('ACH', %1, "
                                   "'%2', 'Achat', %3, '%4')")
                        .arg(QString::fromLatin1(l[0]), QString::fromLatin1(l[1]), QString::fromLatin1(l[2]),
                            QString::fromLatin1(l[3])));
    }
};

TEST_F(MontantsFenetre, UnModeleDAchatCalculeLaTvaEtLeSoldeDuFournisseur)
{
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    const QString formatReference = f.grille().GetCol(colonne::Ref)->Format;
    f.PieceAuto(QStringLiteral("ACH"));
    forms::DoEvents();
    // While the block lasts, F4 in the reference lists no model.
    EXPECT_EQ(f.grille().GetCol(colonne::Ref)->Format, QStringLiteral("8;M;S"));
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(1, colonne::Compte)), QStringLiteral("607000"));
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(3, colonne::Compte)), QStringLiteral("401000"));
    EXPECT_EQ(f.PanelPieceAuto.Caption(), QStringLiteral("Pièce automatique ACH"));
    tape(f, colonne::Debit, QStringLiteral("1000"));
    for (int i = 0; i < 40 && f.grille().CurLig() < 4; ++i)
        pilote->touche(forms::vbKeyReturn);
    forms::DoEvents();
    image(f, QStringLiteral("saisie-modele-achat.png"));
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 3);
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT Montant FROM Ecritures WHERE Compte = '445660'"))), 200);
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT Montant FROM Ecritures WHERE Compte = '401000'"))), 1200);
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Sens FROM Ecritures WHERE Compte = '401000'"))), -1);
    // Past the block, the model is over.
    EXPECT_EQ(f.cellules().nbLignesModele, 0);
    EXPECT_EQ(f.grille().GetCol(colonne::Ref)->Format, formatReference);
    EXPECT_EQ(formatReference, QStringLiteral("8;M;R;S"));
}

// A line deleted inside the model's block takes its model line with it: the supplier's line that
// moves up keeps its own account, side and formula instead of taking the deleted VAT line's.
TEST_F(MontantsFenetre, UneLigneDuModeleSupprimeeEmporteSaLigneDeModele)
{
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    f.PieceAuto(QStringLiteral("ACH"));
    forms::DoEvents();
    tape(f, colonne::Debit, QStringLiteral("1000"));
    for (int i = 0; i < 40 && f.grille().CurLig() < 2; ++i)
        pilote->touche(forms::vbKeyReturn);
    ASSERT_EQ(f.grille().CurLig(), 2);
    ASSERT_EQ(vb::CStr(f.grille().DonneeL(2, colonne::Compte)), QStringLiteral("445660"));
    pilote->touche(forms::vbKeyF10);
    forms::DoEvents();
    EXPECT_EQ(f.cellules().nbLignesModele, 2);
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(2, colonne::Compte)), QStringLiteral("401000"));
    for (int i = 0; i < 40 && f.grille().CurLig() < 3; ++i)
        pilote->touche(forms::vbKeyReturn);
    forms::DoEvents();
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 2);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Compte = '445660'")), 0);
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT Montant FROM Ecritures WHERE Compte = '401000'"))), 1000);
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Sens FROM Ecritures WHERE Compte = '401000'"))), -1);
}

// A model of plain sides, no formula: once its VAT line is deleted, the supplier's line that moves
// up is credited by hand; the cursor went through its debit cell, which holds 0 and shows nothing.
TEST_F(MontantsFenetre, LaLigneRemonteeApresUneSuppressionNAfficheRienAuDebit)
{
    execute(QStringLiteral(
        "INSERT INTO PieceE (Code, Nom, Devise) VALUES ('MARCH', 'Achat de marchandises', 'E')"));
    const char* lignes[][3] = { { "1", "607000", "1" }, { "2", "445660", "1" }, { "3", "401000", "-1" } };
    for (const auto& l : lignes)
        execute(QStringLiteral(
            "INSERT INTO PieceL (Code, Lig, Compte, Sens, Formule) VALUES ('MARCH', %1, '%2', %3, '')")
                    .arg(QString::fromLatin1(l[0]), QString::fromLatin1(l[1]), QString::fromLatin1(l[2])));
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    f.PieceAuto(QStringLiteral("MARCH"));
    forms::DoEvents();
    tape(f, colonne::Debit, QStringLiteral("250"));
    ligneSuivante(f);
    ASSERT_EQ(f.grille().CurLig(), 2);
    pilote->touche(forms::vbKeyF10);
    forms::DoEvents();
    ASSERT_EQ(vb::CStr(f.grille().DonneeL(2, colonne::Compte)), QStringLiteral("401000"));
    tape(f, colonne::Credit, QStringLiteral("250"));
    ligneSuivante(f);
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    ASSERT_EQ(f.grille().CurLig(), 3);
    EXPECT_EQ(f.grille().TexteAffiche(1, colonne::Credit), QString());
    EXPECT_EQ(f.grille().TexteAffiche(2, colonne::Debit), QString());
    EXPECT_EQ(f.grille().TexteAffiche(2, colonne::Credit), QStringLiteral("250,00"));
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Sens FROM Ecritures WHERE Compte = '401000'"))), -1);
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT Montant FROM Ecritures WHERE Compte = '401000'"))), 250);
}

// Without a model the same: Enter through the empty debit to the credit leaves the debit blank.
TEST_F(MontantsFenetre, UnCreditSaisiALaMainNAfficheRienAuDebit)
{
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    tape(f, colonne::Compte, QStringLiteral("607000"));
    tape(f, colonne::Debit, QStringLiteral("250"));
    ligneSuivante(f);
    tape(f, colonne::Compte, QStringLiteral("401000"));
    tape(f, colonne::Credit, QStringLiteral("250"));
    ligneSuivante(f);
    ASSERT_EQ(f.grille().CurLig(), 3);
    EXPECT_EQ(f.grille().TexteAffiche(2, colonne::Debit), QString());
    EXPECT_EQ(f.grille().TexteAffiche(2, colonne::Credit), QStringLiteral("250,00"));
}

// The model's lines not reached yet show the voucher's date as the line the cursor is on does,
// not the header's day read as a date (the 17th shown as 16/01/00).
TEST_F(MontantsFenetre, LesLignesDuModelePortentLaDateDeLaPiece)
{
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    ASSERT_FALSE(f.Saisie(frmEcri::ChampMois).Text().trimmed().isEmpty());
    f.PieceAuto(QStringLiteral("ACH"));
    forms::DoEvents();
    const QString date = vb::CStr(f.grille().DonneeL(1, colonne::Date));
    EXPECT_EQ(date.size(), 8) << date.toStdString();
    for (int ligne : { 2, 3 })
        EXPECT_EQ(vb::CStr(f.grille().DonneeL(ligne, colonne::Date)), date) << "line " << ligne;
}

// The data folder's [SAISIE] AFFLIBPIECEAUTO: written "N" when missing; "O" prefills the model's
// labels as the model is laid into the grid, "N" leaves them to the cursor.
TEST_F(MontantsFenetre, AfflibpieceautoDitSiLesLibellesDuModeleSontPreRemplis)
{
    for (const char* valeur : { "", "N", "O" }) {
        core::EcritIni(QStringLiteral("SAISIE"), QStringLiteral("AFFLIBPIECEAUTO"), vb::Variant(QString::fromLatin1(valeur)));
        frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
        if (*valeur == 0) EXPECT_EQ(core::LitIni(QStringLiteral("SAISIE"), QStringLiteral("AFFLIBPIECEAUTO")), QStringLiteral("N"));
        f.PieceAuto(QStringLiteral("ACH"));
        forms::DoEvents();
        EXPECT_EQ(vb::CStr(f.grille().DonneeL(3, colonne::LibManu)), *valeur == 'O' ? QStringLiteral("Achat") : QString())
            << "AFFLIBPIECEAUTO=" << valeur;
        forms::Unload(f);
        forms::DoEvents();
    }
}

TEST_F(MontantsFenetre, CtrlMProposeLaTvaDeLaLigneDuDessus)
{
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    tape(f, colonne::Compte, QStringLiteral("607000"));
    tape(f, colonne::Debit, QStringLiteral("1000"));
    ligneSuivante(f);
    tape(f, colonne::Compte, QStringLiteral("445660"));
    for (int i = 0; i < 12 && !entry::colonne::estMontant(f.grille().Curcol()); ++i)
        pilote->touche(forms::vbKeyReturn);
    pilote->touche(forms::vbKeyA + ('M' - 'A'), forms::vbCtrlMask);
    EXPECT_EQ(core::ValNum(f.grille().DonneeL(2, colonne::Debit)), 200);
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
}

// The models a user picks in the entry window: those of the journal's type kept for this journal
// or for no journal. VT (sales) has a model of its own and one shared by every journal; a sales
// model of OD, a purchase model and the untyped ACH are not offered. OD (manual numbering) has one.
class ModelesDuJournal : public MontantsFenetre
{
protected:
    void SetUp() override
    {
        MontantsFenetre::SetUp();
        lists::installeListes();
        const char* modeles[][4] = { { "VTC", "Vente au comptant", "V", "VT" },
            { "VTX", "Vente export", "V", "" }, { "VOD", "Vente passée en OD", "V", "OD" },
            { "AMA", "Achat de matériel", "A", "" }, { "EXT", "Extourne", "D", "OD" } };
        for (const auto& m : modeles) {
            execute(QStringLiteral(
                "INSERT INTO PieceE (Code, Nom, Type, Journal, Devise) VALUES ('%1', '%2', '%3', "
                "'%4', 'E')")
                        .arg(QString::fromLatin1(m[0]), QString::fromUtf8(m[1]), QString::fromLatin1(m[2]),
                            QString::fromLatin1(m[3])));
            execute(QStringLiteral(
                "INSERT INTO PieceL (Code, Lig, Compte, LibManu, Sens, Formule) VALUES ('%1', 1, "
                "'411000', 'Client', 1, '')")
                        .arg(QString::fromLatin1(m[0])));
            execute(QStringLiteral(
                "INSERT INTO PieceL (Code, Lig, Compte, LibManu, Sens, Formule) VALUES ('%1', 2, "
                "'706000', 'Vente', -1, 'SOLDE')")
                        .arg(QString::fromLatin1(m[0])));
        }
    }
    void TearDown() override
    {
        session::etatChargement().CbSeuil = 20;
        session::installeServicesListes(nullptr);
        MontantsFenetre::TearDown();
    }
    // The codes the open list window offers, read with Down from its first row; the cursor is
    // left on `voulu`.
    QStringList codesOfferts(const QString& voulu)
    {
        lists::Liste& liste = lists::ListesOuvertes().first()->liste();
        QStringList codes;
        for (long i = 0; i < liste.RecordCount(); ++i) {
            codes << vb::CStr(liste.GetID());
            pilote->touche(forms::vbKeyDown);
        }
        for (int i = 0; i < 6 && vb::CStr(liste.GetID()) != voulu; ++i)
            pilote->touche(forms::vbKeyUp);
        return codes;
    }
    void modeleApplique(frmEcri& f, const QString& code)
    {
        EXPECT_EQ(vb::CStr(f.grille().DonneeL(1, colonne::Compte)), QStringLiteral("411000"));
        EXPECT_EQ(vb::CStr(f.grille().DonneeL(2, colonne::Compte)), QStringLiteral("706000"));
        EXPECT_EQ(f.cellules().nbLignesModele, 2);
        EXPECT_EQ(f.PanelPieceAuto.Caption(), QStringLiteral("Pièce automatique ") + code);
        EXPECT_EQ(f.etat().codeModele, code);
    }
};

// "&Pièces" opens the models for a choice, not for managing them: Enter on a model applies it
// to the voucher instead of opening its sheet.
TEST_F(ModelesDuJournal, PiecesListeLesModelesDuJournalEtEntreeAppliqueLeChoisi)
{
    session::etatChargement().CbSeuil = 0;
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    pilote->clique(f.Bouton(frmEcri::BoutonPieces));
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
    EXPECT_EQ(
        codesOfferts(QStringLiteral("VTX")), (QStringList { QStringLiteral("VTC"), QStringLiteral("VTX") }));
    pilote->touche(forms::vbKeyReturn);
    EXPECT_TRUE(pilote->attendFermeture(QStringLiteral("frmQORListe")));
    forms::DoEvents();
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    modeleApplique(f, QStringLiteral("VTX"));
}

// With few models they drop down under the grid's cell, as every short list does; Enter on one
// applies it.
TEST_F(ModelesDuJournal, PiecesDeroulantAppliqueLeModeleChoisi)
{
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    vztest::touchesDansPopup({ Qt::Key_Down, Qt::Key_Return });
    pilote->clique(f.Bouton(frmEcri::BoutonPieces));
    forms::DoEvents();
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    modeleApplique(f, QStringLiteral("VTX"));
}

// In a journal of manual numbering the reference is typed, and F4 there lists the journal's
// models the same way.
TEST_F(ModelesDuJournal, F4DansLaReferenceListeLesModelesDuJournal)
{
    session::etatChargement().CbSeuil = 0;
    frmEcri& f = ouvreSurJournal(QStringLiteral("OD"));
    for (int i = 0; i < 12 && f.grille().Curcol() != colonne::Ref; ++i)
        pilote->touche(forms::vbKeyTab, forms::vbShiftMask);
    ASSERT_EQ(f.grille().Curcol(), colonne::Ref);
    pilote->touche(forms::vbKeyF4);
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
    EXPECT_EQ(codesOfferts(QStringLiteral("EXT")), QStringList { QStringLiteral("EXT") });
    pilote->touche(forms::vbKeyReturn);
    EXPECT_TRUE(pilote->attendFermeture(QStringLiteral("frmQORListe")));
    forms::DoEvents();
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    modeleApplique(f, QStringLiteral("EXT"));
}

} // namespace

namespace {

// A voucher handed over by another program sets the model-label switch for the window's life:
// a model applied afterwards has its labels prefilled although AFFLIBPIECEAUTO is "N".
TEST_F(MontantsFenetre, UnePieceVenueDUnAutreProgrammePreRemplitEnsuiteLesLibellesDesModeles)
{
    core::EcritIni(
        QStringLiteral("SAISIE"), QStringLiteral("AFFLIBPIECEAUTO"), vb::Variant(QStringLiteral("N")));
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    pilote->focus(f.Saisie(frmEcri::ChampJournal));
    ASSERT_TRUE(f.SaisiePieceTexte(QStringLiteral(
        "<JOURNAL CODE=\"VT\"/><PIECE DATE=\"14\" DEVISE=\"E\" ETAT=\"0\"/>"
        "<LIGNE COMPTE=\"411000\" LIBMANU=\"Facture Durand\" SENS=\"1\" MONTANTREF=\"240\"/>"
        "<LIGNE COMPTE=\"706000\" LIBMANU=\"Facture Durand\" SENS=\"-1\" MONTANTREF=\"240\"/>")));
    forms::DoEvents();
    pilote->focus(f.Saisie1);
    forms::DoEvents();
    f.PieceAuto(QStringLiteral("ACH"));
    forms::DoEvents();
    const int premiere = f.cellules().premiereLigneModele;
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(premiere + 2, colonne::LibManu)), QStringLiteral("Achat"));
}

} // namespace

namespace {

// A company whose open years end on 15/03/2002: a new voucher is dated that day, when the franc
// may still be used (the data folder's last date, 01/07/2002 by default).
class ModeleEnFrancs : public MontantsFenetre
{
protected:
    void SetUp() override
    {
        MontantsFenetre::SetUp();
        exercices(vb::DateSerial(2000, 3, 16), vb::DateSerial(2001, 3, 15), vb::DateSerial(2002, 3, 15));
        execute(QStringLiteral("INSERT INTO DeviseE (Code, Nom, DeviseIn) VALUES ('F', 'Franc', True)"));
        execute(
            QStringLiteral("INSERT INTO PieceE (Code, Nom, Devise) VALUES ('FRF', 'Achat en francs', 'F')"));
        execute(
            QStringLiteral("INSERT INTO PieceL (Code, Lig, Compte, LibManu, Sens, Formule) VALUES ('FRF', 1, "
                           "'607000', 'Achat', 1, '')"));
    }
};

// Applying a franc model on 15/03/2002 passes the currency check as the header and the cell do.
TEST_F(ModeleEnFrancs, UnModeleEnFrancsSAppliqueAvantLaDerniereDateDuFranc)
{
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    ASSERT_EQ(vb::Day(f.etat().entete.Date), 15);
    ASSERT_EQ(vb::Year(f.etat().entete.Date), 2002);
    f.PieceAuto(QStringLiteral("FRF"));
    forms::DoEvents();
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(f.cellules().nbLignesModele, 1);
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(f.cellules().premiereLigneModele, colonne::Compte)),
        QStringLiteral("607000"));
}

} // namespace
