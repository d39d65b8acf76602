// Lines typed in the entry window with the keyboard: saved when the cursor leaves them, with the
// voucher's number and reference; the voucher finished when the focus goes back to the journal;
// a stored line emptied and left is deleted, unless the user may not delete lines.

#include "core/modbase.h"
#include "entry/colonnes.h"
#include "grid/scroll.h"
#include "platform/dao/constantes.h"
#include "platform/forms/pilote.h"
#include "session/acces.h"
#include "session/commandes.h"
#include "session/droits.h"
#include "tests/entry/fenetres/societe_fenetres_saisie.h"

#include <gtest/gtest.h>

namespace {

class LignesFenetre : public SocieteSaisieFenetres
{
protected:
    void TearDown() override
    {
        session::droit(26).Refusee = false;
        SocieteSaisieFenetres::TearDown();
    }
};

TEST_F(LignesFenetre, UneFactureSaisieAuClavierEstEnregistreeLigneALigne)
{
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(1, colonne::Ref)), QStringLiteral("FA0100"));
    tape(f, colonne::Compte, QStringLiteral("411000"));
    tape(f, colonne::LibManu, QStringLiteral("Facture Dupont"));
    tape(f, colonne::Debit, QStringLiteral("120"));
    ligneSuivante(f);
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 1);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Reference FROM Ecritures"))), QStringLiteral("FA0100"));
    EXPECT_NE(f.etat().entete.Piece, 0);
    EXPECT_NE(vb::CLng(f.grille().DonneeL(1, colonne::Numero)), 0);

    tape(f, colonne::Compte, QStringLiteral("706000"));
    tape(f, colonne::Credit, QStringLiteral("120"));
    ligneSuivante(f);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 2);
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT Debit FROM EcrEnt"))), 120);
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT Credit FROM EcrEnt"))), 120);
    image(f, QStringLiteral("saisie-piece-soldee.png"));

    // Back to the journal: the voucher is finished, a new one is prepared with the next reference.
    pilote->focus(f.Saisie(frmEcri::ChampJournal));
    forms::DoEvents();
    EXPECT_EQ(f.etat().entete.Piece, 0);
    EXPECT_EQ(f.etat().reference, QStringLiteral("FA0101"));
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT NumPiece FROM Journaux WHERE Code = 'VT'"))), QStringLiteral("FA0100"));
}

TEST_F(LignesFenetre, UneLigneRefuseeGardeLeCurseur)
{
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    tape(f, colonne::Compte, QStringLiteral("411000"));
    pilote->touche(forms::vbKeyDown);
    ASSERT_EQ(textesBoites().size(), 1);
    EXPECT_EQ(textesBoites().at(0), QStringLiteral("Vous devez saisir le montant de l'écriture."));
    EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Validation"));
    EXPECT_EQ(f.grille().CurLig(), 1);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 0);
}

TEST_F(LignesFenetre, UneLigneVideeSansLeDroitDeSupprimerRevient)
{
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    tape(f, colonne::Compte, QStringLiteral("411000"));
    tape(f, colonne::Debit, QStringLiteral("50"));
    ligneSuivante(f);
    ASSERT_EQ(nombre(QStringLiteral("Ecritures")), 1);
    pilote->touche(forms::vbKeyUp);
    session::droit(26).Refusee = true;
    // The user empties the line's account and amount, then leaves it.
    f.grille().DonneeL(1, colonne::Compte, QString());
    f.grille().DonneeL(1, colonne::Debit, QString());
    f.grille().DonneeL(1, colonne::LibManu, QString());
    pilote->touche(forms::vbKeyDown);
    forms::DoEvents();
    ASSERT_EQ(textesBoites().size(), 1);
    EXPECT_EQ(textesBoites().at(0), QStringLiteral("Vous n'avez pas les droits nécessaires\n pour supprimer la ligne."));
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 1);
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(1, colonne::Compte)), QStringLiteral("411000"));
    EXPECT_EQ(f.grille().CurLig(), 1);
}

TEST_F(LignesFenetre, UneLigneVideeEstSupprimeeApresSaQuestion)
{
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    tape(f, colonne::Compte, QStringLiteral("411000"));
    tape(f, colonne::Debit, QStringLiteral("50"));
    ligneSuivante(f);
    pilote->touche(forms::vbKeyUp);
    f.grille().DonneeL(1, colonne::Compte, QString());
    f.grille().DonneeL(1, colonne::Debit, QString());
    f.grille().DonneeL(1, colonne::LibManu, QString());
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->touche(forms::vbKeyDown);
    forms::DoEvents();
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 0);
}

// "&Suppr.;F10" on a line whose account is lettered by hand, on this very workstation, is
// refused and the line stays; once the lettering is over, the same key deletes it.
TEST_F(LignesFenetre, F10RefuseLaLigneDUnCompteEnLettrageManuel)
{
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    tape(f, colonne::Compte, QStringLiteral("411000"));
    tape(f, colonne::Debit, QStringLiteral("50"));
    ligneSuivante(f);
    ASSERT_EQ(nombre(QStringLiteral("Ecritures")), 1);
    pilote->touche(forms::vbKeyUp);
    ASSERT_EQ(f.grille().CurLig(), 1);
    ASSERT_TRUE(session::VerifAccesPosteContexte(41, QStringLiteral("411000")).isEmpty());
    pilote->touche(forms::vbKeyF10);
    forms::DoEvents();
    ASSERT_EQ(pilote->messages().boites().size(), 1) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Suppression refusée"));
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 1);
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(1, colonne::Compte)), QStringLiteral("411000"));

    session::LibereOptionContexte(41, QStringLiteral("411000"));
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->touche(forms::vbKeyF10);
    forms::DoEvents();
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 0);
}

// A line on an account with the automatic analytic split: its first save opens the split; changed
// again and left for "&Valider;F2", it is written without opening the split a second time.
TEST_F(LignesFenetre, ApresUneModificationValiderNeRouvrePasLaRepartitionAnalytique)
{
    execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, FlCana, FlSAna) VALUES ('706ANA', 'Ventes "
                           "ventilées', True, True)"));
    int repartitions = 0;
    session::EnregistreOuvreur(QStringLiteral("FrmRepAna"), [&](const QVariantList&) { ++repartitions; });
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    tape(f, colonne::Compte, QStringLiteral("706ANA"));
    tape(f, colonne::Credit, QStringLiteral("100"));
    ligneSuivante(f);
    ASSERT_EQ(nombre(QStringLiteral("Ecritures")), 1);
    EXPECT_EQ(repartitions, 1);
    pilote->touche(forms::vbKeyUp);
    ASSERT_EQ(f.grille().CurLig(), 1);
    tape(f, colonne::Credit, QStringLiteral("150"));
    pilote->touche(forms::vbKeyF2);
    forms::DoEvents();
    session::RetireOuvreur(QStringLiteral("FrmRepAna"));
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT Montant FROM Ecritures"))), 150);
    EXPECT_EQ(repartitions, 1);
}

// Leaving a line for "&Suppr.;F10" empties the voucher's label of a voucher typed by hand.
TEST_F(LignesFenetre, F10VideLeLibelleDUnePieceSansModele)
{
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    tape(f, colonne::Compte, QStringLiteral("411000"));
    tape(f, colonne::Debit, QStringLiteral("50"));
    ligneSuivante(f);
    tape(f, colonne::Compte, QStringLiteral("706000"));
    tape(f, colonne::Credit, QStringLiteral("50"));
    ligneSuivante(f);
    ASSERT_EQ(nombre(QStringLiteral("Ecritures")), 2);
    pilote->touche(forms::vbKeyUp);
    pilote->touche(forms::vbKeyUp);
    ASSERT_EQ(f.grille().CurLig(), 1);
    f.Saisie(frmEcri::ChampLibelle).Text(QStringLiteral("Vente comptoir"));
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->touche(forms::vbKeyF10);
    forms::DoEvents();
    EXPECT_TRUE(f.Saisie(frmEcri::ChampLibelle).Text().isEmpty());
}

// A voucher whose lines were all deleted is left through the voucher deletion: its question is
// asked, and a voucher declared for VAT is refused and kept.
class PieceSansLigne : public LignesFenetre
{
protected:
    // The voucher's only line typed, stored, then deleted with F10.
    frmEcri& pieceVidee()
    {
        frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
        tape(f, colonne::Compte, QStringLiteral("411000"));
        tape(f, colonne::Debit, QStringLiteral("50"));
        ligneSuivante(f);
        pilote->touche(forms::vbKeyUp);
        pilote->messages().reponds(QStringLiteral("Oui"));
        pilote->touche(forms::vbKeyF10);
        forms::DoEvents();
        EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 0);
        EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 1);
        return f;
    }
};

TEST_F(PieceSansLigne, EstSupprimeeApresLaQuestionDeLaPiece)
{
    frmEcri& f = pieceVidee();
    const qsizetype avant = pilote->messages().boites().size();
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->focus(f.Saisie(frmEcri::ChampJournal));
    forms::DoEvents();
    ASSERT_EQ(pilote->messages().boites().size(), avant + 1) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(pilote->messages().boites().last().titre, QStringLiteral("Suppression d'une pièce"));
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 0);
}

TEST_F(PieceSansLigne, DeclareeEnTvaResteEtLeDit)
{
    frmEcri& f = pieceVidee();
    execute(QStringLiteral("UPDATE EcrEnt SET DeclarationTVA = 'T0308'"));
    const qsizetype avant = pilote->messages().boites().size();
    pilote->focus(f.Saisie(frmEcri::ChampJournal));
    forms::DoEvents();
    ASSERT_EQ(pilote->messages().boites().size(), avant + 1) << textesBoites().join(u'|').toStdString();
    EXPECT_TRUE(textesBoites().last().contains(QStringLiteral("déclarée en TVA"))) << textesBoites().last().toStdString();
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 1);
}

} // namespace

namespace {

// Another window changed a stored entry: the grid line that shows it is read again; an entry no
// line shows rereads nothing; either way the entries-written mark is set.
TEST_F(LignesFenetre, CouranteRelitLaLigneDeLEcritureChangee)
{
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    tape(f, colonne::Compte, QStringLiteral("411000"));
    tape(f, colonne::LibManu, QStringLiteral("Facture Dupont"));
    tape(f, colonne::Debit, QStringLiteral("120"));
    ligneSuivante(f);
    const long numero = vb::CLng(f.grille().DonneeL(1, colonne::Numero));
    ASSERT_NE(numero, 0);
    execute(QStringLiteral("UPDATE Ecritures SET LibManu = 'Facture Dupont et fils' WHERE Numero = %1").arg(numero));
    f.Courante(vb::Variant(), vb::Variant(static_cast<int>(numero + 100)));
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(1, colonne::LibManu)), QStringLiteral("Facture Dupont"));
    EXPECT_TRUE(f.etat().ecrituresEcrites);
    f.Courante(vb::Variant(), vb::Variant(static_cast<int>(numero)));
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(1, colonne::LibManu)), QStringLiteral("Facture Dupont et fils"));
    EXPECT_EQ(vb::CDbl(f.grille().DonneeL(1, colonne::Debit)), 120);
}

} // namespace

namespace {

// The company added to its lines a field of its own, declared mandatory or not by its input
// format: a changed line whose mandatory field is empty is refused with the field's title and
// nothing is written; filled, the line is written with it.
class RubriquesLignes : public LignesFenetre
{
protected:
    void ajouteRubrique(const QString& format)
    {
        execute(QStringLiteral("ALTER TABLE Ecritures ADD COLUMN Chantier TEXT(20)"));
        const dao::Field champ = core::base()
                                     .DbDossier.tableDefs()(QStringLiteral("Ecritures"))
                                     .fields()(QStringLiteral("Chantier"));
        core::EcritProprieteChamp(champ, QStringLiteral("Supplement"), dao::dbBoolean, true);
        core::EcritProprieteChamp(champ, QStringLiteral("NomClair"), dao::dbText, QStringLiteral("Chantier"));
        core::EcritProprieteChamp(champ, QStringLiteral("FormatSaisie"), dao::dbText, format);
    }
    // The window on VT with the field of that format, a first line typed and left with Down.
    frmEcri& premiereLigne(const QString& format)
    {
        ajouteRubrique(format);
        frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
        tape(f, colonne::Compte, QStringLiteral("411000"));
        tape(f, colonne::Debit, QStringLiteral("120"));
        pilote->touche(forms::vbKeyDown);
        forms::DoEvents();
        return f;
    }
};

TEST_F(RubriquesLignes, UnChampObligatoireLaisseVideRefuseLaLigneAvecSonTitre)
{
    frmEcri& f = premiereLigne(QStringLiteral("20;O"));
    ASSERT_EQ(textesBoites().size(), 1) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(textesBoites().at(0), QStringLiteral("Vous devez renseigner le champ Chantier"));
    EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Validation"));
    EXPECT_EQ(f.grille().CurLig(), 1);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 0);

    f.grille().DonneeL(1, colonne::RubSup(0), QStringLiteral("CH12"));
    pilote->touche(forms::vbKeyDown);
    forms::DoEvents();
    EXPECT_EQ(textesBoites().size(), 1) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Chantier FROM Ecritures"))), QStringLiteral("CH12"));
}

TEST_F(RubriquesLignes, UnChampFacultatifVideNEmpechePasLaLigneEtRempliIlEstEcrit)
{
    frmEcri& f = premiereLigne(QStringLiteral("20"));
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    ASSERT_GT(f.grille().CurLig(), 1);
    tape(f, colonne::Compte, QStringLiteral("706000"));
    f.grille().DonneeL(f.grille().CurLig(), colonne::RubSup(0), QStringLiteral("CH7"));
    tape(f, colonne::Credit, QStringLiteral("120"));
    pilote->touche(forms::vbKeyDown);
    forms::DoEvents();
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 2);
    EXPECT_EQ(
        core::TexteOuVide(valeur(QStringLiteral("SELECT Chantier FROM Ecritures WHERE Compte = '706000'"))),
        QStringLiteral("CH7"));
    EXPECT_TRUE(valeur(QStringLiteral("SELECT Chantier FROM Ecritures WHERE Compte = '411000'")).isNull());
}

} // namespace
