// The purge of draft and simulation vouchers and their switch: which vouchers go or stay, the
// options that let lettered or analytic lines go, the questions, and the result texts.

#include "deferred/purge.h"
#include "tests/deferred/societe_differee.h"

#include <gtest/gtest.h>

namespace {

// Posts invoices into a test company, alters some of them by SQL so that they meet one exclusion,
// and runs LanceSimubrou on the VE vouchers of May 2007. The answers are queued through
// ecran->reponds before the run, in the order in which the boxes will ask. The run returns the
// number of vouchers treated, or -1 when the user declines, and the checks then read the tables
// and the recorded boxes, the last of which holds the result text.
const vb::Variant kMai2007 = vb::DateSerial(2007, 5, 3);

class Purge : public SocieteDifferee
{
protected:
    long piece(const QString& reference)
    {
        return facture(kMai2007, nullptr, reference).Piece;
    }
    // The assignment goes into the SET clause as it stands, so one call can change several columns
    // and text values must bring their own quotes.
    void etat(long p, const QString& affectation)
    {
        execute(QStringLiteral("UPDATE EcrEnt SET ") + affectation + QStringLiteral(" WHERE Piece = ") + QString::number(p));
    }
    deferred::SelectionPieces selection() const
    {
        deferred::SelectionPieces s;
        s.journal = QStringLiteral("VE");
        s.du = vb::DateSerial(2007, 5, 1);
        s.au = vb::DateSerial(2007, 5, 31);
        return s;
    }
    bool existe(long p) { return nombre(QStringLiteral("EcrEnt WHERE Piece = ") + QString::number(p)) == 1; }
};

TEST_F(Purge, SeulsLesBrouillardsOrdinairesPartent)
{
    const long ordinaire = piece(QStringLiteral("FA1"));
    const long transfert = piece(QStringLiteral("FA2"));
    etat(transfert, QStringLiteral("OrigineCreation = 'Transfert comptable'"));
    const long declaree = piece(QStringLiteral("FA3"));
    etat(declaree, QStringLiteral("DeclarationTVA = 'T0507'"));
    const long validee = piece(QStringLiteral("FA4"));
    etat(validee, QStringLiteral("Etat = 2"));
    const long simulation = piece(QStringLiteral("FA5"));
    etat(simulation, QStringLiteral("Etat = 0"));
    const long videNulle = piece(QStringLiteral("FA6"));
    // Null in both columns has to count as not declared and not transferred. In SQL a comparison
    // with Null is neither true nor false, so a plain inequality would leave this voucher behind.
    etat(videNulle, QStringLiteral("DeclarationTVA = Null, OrigineCreation = Null"));
    const long horsPeriode = facture(vb::DateSerial(2007, 6, 3), nullptr, QStringLiteral("FA7")).Piece;
    const long lettree = piece(QStringLiteral("FA8"));
    // Lettering the customer line alone is enough to keep the whole voucher.
    execute(QStringLiteral("UPDATE Ecritures SET CarLett = 'AAA' WHERE Compte = '411000' AND Piece = ") + QString::number(lettree));

    deferred::FaceSimubrou face;
    ecran->reponds(QStringLiteral("Oui"));
    // FA1 and FA6 go. The other six are each held by one thing: transfer, VAT declaration, state
    // 2, state 0, a June date, lettering.
    EXPECT_EQ(deferred::LanceSimubrou(face, selection(), {}), 2);
    EXPECT_FALSE(existe(ordinaire));
    EXPECT_FALSE(existe(videNulle));
    for (const long p : { transfert, declaree, validee, simulation, horsPeriode, lettree })
        EXPECT_TRUE(existe(p)) << p;
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Piece = ") + QString::number(ordinaire)), 0);
    // The journal total must follow the deletion: eight invoices of 120 less two leave 720, the
    // June one included.
    EXPECT_DOUBLE_EQ(totalJournal(QStringLiteral("TotDebN")), 6 * 120);
    const core::BoiteMessage& resultat = ecran->boites().last();
    EXPECT_EQ(resultat.titre, QStringLiteral("Résultat de la suppression"));
    EXPECT_EQ(resultat.texte, QStringLiteral("2 pièces supprimées."));

    // With unlettering allowed the lettered voucher goes too.
    deferred::OptionsPurge o;
    o.lettrees = true;
    ecran->reponds(QStringLiteral("Oui"));
    EXPECT_EQ(deferred::LanceSimubrou(face, selection(), o), 1);
    EXPECT_FALSE(existe(lettree));
    EXPECT_EQ(ecran->boites().last().texte, QStringLiteral("Une pièce supprimée."));
    ecran->reponds(QStringLiteral("Oui"));
    // Finding nothing gives 0 and its own text, which keeps it apart from the -1 of a refused
    // question.
    EXPECT_EQ(deferred::LanceSimubrou(face, selection(), o), 0);
    EXPECT_EQ(ecran->boites().last().texte,
        QStringLiteral("Aucune écriture correspondant à la période sélectionnée n'a été trouvée."));
}

TEST_F(Purge, LaConfirmationParPieceGardeOuQuitte)
{
    const long a = piece(QStringLiteral("FA1"));
    const long b = piece(QStringLiteral("FA2"));
    const long c = piece(QStringLiteral("FA3"));
    // Three lettering codes of their own: deleting one voucher does not unletter the others.
    for (const long p : { a, b, c })
        execute(QStringLiteral("UPDATE Ecritures SET CarLett = 'A%1' WHERE Compte = '411000' AND Piece = %1").arg(p));
    deferred::OptionsPurge o;
    o.lettrees = true;
    o.confirmer = true;
    // The first answer is for the general question. The next three keep FA1, delete FA2 and stop
    // at FA3.
    ecran->reponds(QStringLiteral("Oui"));
    ecran->reponds(QStringLiteral("Pièce suivante"));
    ecran->reponds(QStringLiteral("Supprimer pièce"));
    ecran->reponds(QStringLiteral("Quitter"));
    // Quitting at FA3 does not bring FA2 back: the one deletion already made is counted and told.
    EXPECT_EQ(deferred::LanceSimubrou(deferred::FaceSimubrou(), selection(), o), 1);
    EXPECT_TRUE(existe(a));
    EXPECT_FALSE(existe(b));
    EXPECT_TRUE(existe(c));
    EXPECT_TRUE(ecran->boites().at(1).texte.contains(QStringLiteral("entraîne la suppression de son lettrage,")));
    EXPECT_EQ(ecran->boites().at(1).titre, QStringLiteral("Suppression"));
    // Four questions and the result.
    EXPECT_EQ(ecran->boites().size(), 5);
    EXPECT_EQ(ecran->boites().last().texte, QStringLiteral("Une pièce supprimée."));
}

TEST_F(Purge, LaBasculeChangeLEtatAvecLesMemesExclusions)
{
    const long a = piece(QStringLiteral("FA1"));
    const long declaree = piece(QStringLiteral("FA2"));
    etat(declaree, QStringLiteral("DeclarationTVA = 'T0507'"));
    deferred::FaceSimubrou face;
    face.typeOpe = 2;
    ecran->reponds(QStringLiteral("Non"));
    // "Non" gives -1 and leaves the states alone, so the next run still finds FA1 as a draft.
    EXPECT_EQ(deferred::LanceSimubrou(face, selection(), {}), -1);
    EXPECT_EQ(ecran->boites().at(0).texte,
        QStringLiteral("Confirmez-vous le passage des écritures \nde brouillard en écritures de simulation."));
    ecran->reponds(QStringLiteral("Oui"));
    EXPECT_EQ(deferred::LanceSimubrou(face, selection(), {}), 1);
    // The switch moves Etat from 1 (draft) to 0 (simulation); the declared voucher stays at 1.
    EXPECT_EQ(somme(QStringLiteral("SELECT Etat FROM EcrEnt WHERE Piece = ") + QString::number(a)), 0);
    EXPECT_EQ(somme(QStringLiteral("SELECT Etat FROM EcrEnt WHERE Piece = ") + QString::number(declaree)), 1);
    // And back.
    face.typeProv = 0;
    ecran->reponds(QStringLiteral("Oui"));
    // Again one voucher: FA1 is the one in simulation, and FA2, still a draft, is not picked up
    // from this side.
    EXPECT_EQ(deferred::LanceSimubrou(face, selection(), {}), 1);
    EXPECT_EQ(somme(QStringLiteral("SELECT Etat FROM EcrEnt WHERE Piece = ") + QString::number(a)), 1);
}

TEST_F(Purge, LesQuatreFacesOntLeurLegende)
{
    struct Cas
    {
        int typeOpe, typeProv;
        const char* legende;
        int aide;
    };
    // typeOpe 1 purges, 0 and 2 switch. typeProv tells the state the vouchers start from: 1 for
    // drafts, 0 for simulation.
    const Cas cas[] = {
        { 1, 1, "Purge des écritures en brouillard", 40 },
        { 1, 0, "Purge des écritures de simulation", 38 },
        { 0, 1, "Bascule des écritures en brouillard en simulation", 37 },
        { 2, 0, "Validation des écritures de simulation en brouillard", 36 },
    };
    for (const Cas& c : cas) {
        deferred::FaceSimubrou f;
        f.typeOpe = c.typeOpe;
        f.typeProv = c.typeProv;
        EXPECT_EQ(f.legende(), QString::fromUtf8(c.legende));
        EXPECT_EQ(f.aide(), c.aide);
    }
    EXPECT_EQ(deferred::ResultatPurge(3), QStringLiteral("3 pièces supprimées."));
}

} // namespace
