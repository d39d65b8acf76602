// The voucher search: the results of the search window by kind, and the filter criteria built
// from them, run against a company so that a typed quote or wildcard stays a character.

#include "entry/recherche.h"
#include "tests/entry/societe_ecritures.h"

#include <gtest/gtest.h>

namespace {

using entry::DemandeRecherche;
namespace recherche = entry::recherche;

// Checks the voucher search from typed values to the vouchers found. This helper builds a
// validated request, setting the kind before Valide because the kind decides how the three inputs
// are read. The first tests look at the results, the date order and the window models without any
// data. The fixture then appends the criterion to a statement and runs it on two vouchers whose
// texts differ just enough to show a character wrongly taken as a wildcard. The last test passes
// through the screen, which fills the request in place of the user.
DemandeRecherche demande(int type, const QString& s0, const QString& s1 = {}, const QString& s2 = {})
{
    DemandeRecherche d;
    d.TypeRech = type;
    d.Valide(s0, s1, s2);
    return d;
}

TEST(Recherche, MontantEtToleranceDonnentUnIntervalleQuiNeDescendPasSousZero)
{
    const DemandeRecherche d = demande(recherche::Montant, QStringLiteral("100"), QStringLiteral("150"),
        QStringLiteral("D"));
    // 100 - 150 would give -50, so the lower bound is held at 0, while the upper one is 100 + 150
    // = 250.
    EXPECT_EQ(vb::CDbl(d.Result[0]), 0.0);
    EXPECT_EQ(vb::CDbl(d.Result[1]), 250.0);
    EXPECT_EQ(vb::CStr(d.Result[2]), QStringLiteral("D"));
}

TEST(Recherche, QuitterDonneUnResultatVideQuiNeFiltreRien)
{
    DemandeRecherche d = demande(recherche::Reference, QStringLiteral("FA1"));
    // Called after a valid entry, to show that leaving the window wipes results already there.
    d.Abandonne();
    EXPECT_TRUE(d.vide());
    // An empty criterion can be appended to the statement and leaves it unchanged.
    EXPECT_EQ(entry::CritereRecherche(recherche::Reference, d), QString());
}

TEST(Recherche, LesLibellesNeGardentQueLeTexte)
{
    const DemandeRecherche d = demande(recherche::LibellePiece, QStringLiteral("Loyer"), QStringLiteral("x"));
    EXPECT_EQ(vb::CStr(d.Result[0]), QStringLiteral("Loyer"));
    // The second input is dropped for this kind, although "x" was given.
    EXPECT_EQ(vb::CStr(d.Result[1]), QString());
}

TEST(Recherche, DesDatesALEnversSontEchangees)
{
    QString debut = QStringLiteral("31/12/08"), fin = QStringLiteral("01/01/08");
    // Both strings are changed in place, and the return value tells whether they were exchanged; a
    // second call on ordered dates returns false.
    EXPECT_TRUE(entry::OrdonneDates(debut, fin));
    EXPECT_EQ(debut, QStringLiteral("01/01/08"));
    EXPECT_EQ(fin, QStringLiteral("31/12/08"));
    EXPECT_FALSE(entry::OrdonneDates(debut, fin));
}

TEST(Recherche, LesFenetresDeRechercheParGenre)
{
    EXPECT_EQ(entry::ModeleSaisRech(recherche::AllerPiece).legende, QStringLiteral("Aller à la pièce ..."));
    EXPECT_FALSE(entry::ModeleSaisRech(recherche::AllerReference).second);
    const entry::ModeleRecherche montant = entry::ModeleSaisRech(recherche::Montant);
    EXPECT_TRUE(montant.second && montant.sens);
    EXPECT_TRUE(montant.premier.format.endsWith(QStringLiteral(";B")));
    EXPECT_EQ(entry::ModeleSaisRech(recherche::Compte).statut, QStringLiteral("F4 : Recherche"));
}

// Two vouchers of March 2008: the first carries an apostrophe, a percent sign and an asterisk, the
// second a label close enough to match if "%" acted as a wildcard.
class CriteresRecherche : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        plan();
        m_a = facture(vb::DateSerial(2008, 3, 3), nullptr, QStringLiteral("L'A1")).Piece;
        // The doubled apostrophe is SQL's way of writing one inside a literal; the stored label is
        // "Vente 50% L'Oréal".
        execute(QStringLiteral("UPDATE EcrEnt SET LibPiece = 'Vente 50% L''Oréal' WHERE Piece = ")
            + QString::number(m_a));
        execute(QStringLiteral("UPDATE Ecritures SET LibManu = 'Remise *' WHERE Piece = ") + QString::number(m_a));
        m_b = facture(vb::DateSerial(2008, 3, 15), nullptr, QStringLiteral("FA2")).Piece;
        execute(QStringLiteral("UPDATE EcrEnt SET LibPiece = 'Vente 50 articles' WHERE Piece = ")
            + QString::number(m_b));
    }
    // The vouchers of VE that the filter keeps, as the band's statement runs it.
    QList<long> pieces(int item, const DemandeRecherche& d)
    {
        // The criterion is glued straight after the journal's condition, so a criterion that is
        // not empty has to bring its own leading space and AND.
        const QString sql = QStringLiteral("SELECT EcrEnt.Piece From EcrEnt WHERE Ecrent.journal= 'VE'")
            + entry::CritereRecherche(item, d) + QStringLiteral(" Order By Ecrent.Piece");
        QList<long> r;
        dao::Recordset rs = db().OpenRecordset(sql, dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) r << vb::CLng(rs(QStringLiteral("Piece")).Value());
        rs.Close();
        return r;
    }
    long m_a = 0, m_b = 0;
};

TEST_F(CriteresRecherche, UneApostropheOuUnJokerTapesRestentDesCaracteres)
{
    EXPECT_EQ(pieces(recherche::LibellePiece, demande(recherche::LibellePiece, QStringLiteral("L'Oréal"))),
        QList<long> { m_a });
    // As a wildcard, "50%" would also find "Vente 50 articles"; as plain characters it fits the
    // first voucher alone.
    EXPECT_EQ(pieces(recherche::LibellePiece, demande(recherche::LibellePiece, QStringLiteral("50%"))),
        QList<long> { m_a });
    EXPECT_EQ(pieces(recherche::LibelleEcriture, demande(recherche::LibelleEcriture, QStringLiteral("*"))),
        QList<long> { m_a });
    EXPECT_EQ(pieces(recherche::Reference, demande(recherche::Reference, QStringLiteral("L'A1"))),
        QList<long> { m_a });
    // The quotes stay inside the value compared, so the text is just a reference that no voucher
    // bears.
    EXPECT_EQ(pieces(recherche::Reference, demande(recherche::Reference, QStringLiteral("' OR 1=1 OR '"))),
        QList<long> {});
}

TEST_F(CriteresRecherche, ParDatesCompteEtMontant)
{
    // The range from 10 to 31 March leaves out the voucher of the 3rd and keeps that of the 15th.
    EXPECT_EQ(pieces(recherche::Dates, demande(recherche::Dates, QStringLiteral("10/03/08"), QStringLiteral("31/03/08"))),
        QList<long> { m_b });
    // The account is held by the entry lines while the statement selects headers, so both vouchers
    // with a line on 445710 come back once each.
    EXPECT_EQ(pieces(recherche::Compte, demande(recherche::Compte, QStringLiteral("445710"))), (QList<long> { m_a, m_b }));
    // 20 of VAT on the credit side, within 100 ± 85.
    EXPECT_EQ(pieces(recherche::Montant, demande(recherche::Montant, QStringLiteral("100"), QStringLiteral("85"), QStringLiteral("C"))),
        (QList<long> { m_a, m_b }));
    EXPECT_EQ(pieces(recherche::Montant, demande(recherche::Montant, QStringLiteral("100"), QStringLiteral("85"), QStringLiteral("D"))),
        (QList<long> { m_a, m_b })); // 120 on the debit side
    // 100 ± 10 gives 90 to 110, and the debit of 120 falls outside.
    EXPECT_EQ(pieces(recherche::Montant, demande(recherche::Montant, QStringLiteral("100"), QStringLiteral("10"), QStringLiteral("D"))),
        QList<long> {});
}

TEST_F(CriteresRecherche, AllerALaReferenceTapee)
{
    // The query's first column is the voucher number, here for a reference holding an apostrophe.
    EXPECT_EQ(vb::CLng(valeur(entry::RequeteAllerReference(QStringLiteral("VE"), QStringLiteral("L'A1")))), m_a);
}

TEST_F(CriteresRecherche, LaFenetreEstOuverteParLEcranEtRendSesResultats)
{
    // The handler must be in place before Recherche opens the window, as it plays the user who
    // types and validates.
    ecran->quandOuverture(QStringLiteral("FrmSaisRech"), [](core::LogiqueFenetre& l, core::ModeOuverture) {
        auto& d = dynamic_cast<DemandeRecherche&>(l);
        EXPECT_EQ(d.TypeRech, recherche::Compte);
        d.Valide(QStringLiteral("411000"), QString(), QString());
        return true;
    });
    // What the handler set on the request is what the caller gets back.
    const DemandeRecherche d = entry::Recherche(recherche::Compte);
    EXPECT_EQ(vb::CStr(d.Result[0]), QStringLiteral("411000"));
    EXPECT_EQ(ecran->fenetresDemandees(), QStringList { QStringLiteral("FrmSaisRech") });
}

} // namespace
