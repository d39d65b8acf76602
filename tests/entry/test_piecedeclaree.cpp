// What a VAT declaration locks: the writers refuse, inside their transaction, to add a line to a
// declared voucher, delete one of its lines or change a line's account, amount, side or date;
// the same writes go through on a voucher no declaration took; lettering, pointing and labels stay
// free on a declared one, and rewriting the header keeps its mark.

#include "entry/ecrituresmaj.h"
#include "tests/entry/societe_ecritures.h"

#include <gtest/gtest.h>
#include <functional>
#include <ostream>

namespace {

// Each change to a voucher is a named function that alters the header or lines kept in memory,
// calls one of the writers and returns its answer. The changes a declaration must block run twice.
// On a declared voucher they have to fail and leave the stored state as it was; on an undeclared
// one they have to succeed and alter it, which proves that the refusal comes from the declaration
// and not from a call that could never work. The free changes run on a declared voucher and must
// succeed without touching that state.
const vb::Variant kMai2007 = vb::DateSerial(2007, 5, 3);

// The using declarations make inherited members public because the functions in the tables below,
// which are not members of the class, call several of them.
class PieceDeclaree : public SocieteEcritures
{
public:
    using SocieteEcritures::entete;
    using SocieteEcritures::ligne;
    using SocieteEcritures::lignes;
    using SocieteEcritures::nombre;
    using SocieteEcritures::valeur;
    using CompanyTest::ecran;

protected:
    // The invoice of 120 (voucher 1, lines 411000, 706000, 445710), declared as "D1" when asked,
    // and another one, voucher 2.
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        plan();
        // facture() hands back the header and fills lignesFacture, so the cases start from the
        // voucher as posted and change one thing in it.
        piece = facture(kMai2007, &lignesFacture);
        // The second voucher is never declared; it serves as the destination when a line is moved.
        facture(kMai2007, nullptr, QStringLiteral("FA2"));
    }
    // The mark is written straight to the table, so the header held in piece does not know about
    // it, like a record read before the declaration.
    void declare() { execute(QStringLiteral("UPDATE EcrEnt SET DeclarationTVA = 'D1' WHERE Piece = 1")); }

    // Every line's voucher, account, amount, side and date, the header's totals and the accounts'.
    QString etat()
    {
        // A text picture of what the declaration locks, compared before and after a write.
        // Lettering, pointing, labels and references are left out on purpose: the free changes
        // alter them and must still give an equal text. A new locked field has to be added here to
        // be covered.
        QString s;
        // The order by Numero keeps the lines in the same place in both pictures; without it,
        // equal data could compare as different.
        dao::Recordset rs = db().OpenRecordset(
            QStringLiteral("SELECT Piece, Compte, Montant, Sens, Signe, [Date] FROM Ecritures ORDER BY Numero"),
            dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            for (int i = 0; i < 6; ++i)
                s += vb::CStr(rs(i).Value()) + u'|';
            s += u'\n';
        }
        rs.Close();
        // The totals are part of the picture so that a refused write that left the lines alone but
        // moved a header or account total would still show.
        return s + QString::number(SocieteEcritures::entete(1, QStringLiteral("Debit"))) + u'|'
            + QString::number(SocieteEcritures::entete(1, QStringLiteral("Credit"))) + u'|'
            + QString::number(totalCompte(QStringLiteral("DebitN"), QStringLiteral("411000"))) + u'|'
            + QString::number(totalCompte(QStringLiteral("CreditN"), QStringLiteral("706000")));
    }

    entry::EntetePiece piece;
    QList<entry::LigneEcriture> lignesFacture;
};

struct Ecriture
{
    const char* nom;
    // Returns true when the writer accepted the change. The header and lines come by reference,
    // from the members of the running test.
    std::function<bool(PieceDeclaree&, entry::EntetePiece&, QList<entry::LigneEcriture>&)> ecrit;
};
// GoogleTest finds this function by the type of its argument and prints the case name in its
// messages instead of the raw bytes of the object.
void PrintTo(const Ecriture& e, std::ostream* os) { *os << e.nom; }

bool ligneChangee(QList<entry::LigneEcriture>& l, const std::function<void(entry::LigneEcriture&)>& change)
{
    // Index 1 is the sales line, 706000. The change is made in memory first, and the writer then
    // receives the whole line.
    change(l[1]);
    return entry::EcritLigneEcriture(l[1]);
}

const Ecriture kChangementsVerrouilles[] = {
    { "CompteDUneLigne", [](PieceDeclaree&, entry::EntetePiece&, QList<entry::LigneEcriture>& l) {
         return ligneChangee(l, [](entry::LigneEcriture& x) { x.Compte = QStringLiteral("471000"); });
     } },
    { "MontantDUneLigne", [](PieceDeclaree&, entry::EntetePiece&, QList<entry::LigneEcriture>& l) {
         return ligneChangee(l, [](entry::LigneEcriture& x) { x.Montant = vb::Currency::fromDouble(90); });
     } },
    { "SensDUneLigne", [](PieceDeclaree&, entry::EntetePiece&, QList<entry::LigneEcriture>& l) {
         // The sales line is a credit, Sens -1, so 1 moves it to the other side with the amount
         // unchanged.
         return ligneChangee(l, [](entry::LigneEcriture& x) { x.Sens = 1; });
     } },
    { "DateDUneLigne", [](PieceDeclaree&, entry::EntetePiece&, QList<entry::LigneEcriture>& l) {
         return ligneChangee(l, [](entry::LigneEcriture& x) { x.Date = vb::DateSerial(2007, 5, 4); });
     } },
    { "LigneAjoutee", [](PieceDeclaree&, entry::EntetePiece&, QList<entry::LigneEcriture>&) {
         // ligne() is given only the account and the amount; voucher, journal and date have to be
         // set before the line can be written on its own.
         entry::LigneEcriture n = PieceDeclaree::ligne(QStringLiteral("471000"), 5);
         n.Piece = 1;
         n.Journal = QStringLiteral("VE");
         n.Date = kMai2007;
         return entry::EcritLigneEcriture(n);
     } },
    { "LigneAjouteeAvecLaPiece", [](PieceDeclaree&, entry::EntetePiece& e, QList<entry::LigneEcriture>& l) {
         // The two added lines, 5 and -5, cancel out, so a refusal cannot be put down to an
         // unbalanced voucher.
         l << PieceDeclaree::ligne(QStringLiteral("471000"), 5) << PieceDeclaree::ligne(QStringLiteral("471000"), -5);
         return entry::EcritPiece(e, l);
     } },
    { "LigneDeplaceeVersUneAutrePiece", [](PieceDeclaree&, entry::EntetePiece&, QList<entry::LigneEcriture>& l) {
         // Voucher 2 is not declared. The refusal therefore depends on the voucher the line
         // leaves, not only on the one it is sent to.
         l[1].Piece = 2;
         return entry::EcritLigneEcriture(l[1]);
     } },
    { "DateDeLEnteteQueSuiventLesLignes", [](PieceDeclaree&, entry::EntetePiece& e, QList<entry::LigneEcriture>&) {
         // Only the header's date is changed, yet the picture holds line dates and no header date:
         // it differs on the undeclared voucher because the lines follow the header.
         e.Date = vb::DateSerial(2007, 6, 1);
         return entry::EcritEntetePiece(e, nullptr, nullptr, { true, true, false, QString() });
     } },
    { "LigneSupprimee", [](PieceDeclaree& f, entry::EntetePiece&, QList<entry::LigneEcriture>&) {
         // The answer must be ready before the call, which asks its question while it runs.
         f.ecran->reponds(QStringLiteral("&Oui"));
         return entry::SupprimeLigne(f.lignes(), 1, QStringLiteral("001"));
     } },
    { "PieceSupprimeeSansQuestion", [](PieceDeclaree&, entry::EntetePiece&, QList<entry::LigneEcriture>&) {
         return entry::SupprimePiecesSansQuestion({ 1 });
     } },
};

// The base is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ChangementVerrouille : public PieceDeclaree, public ::testing::WithParamInterface<Ecriture>
{
};

TEST_P(ChangementVerrouille, EstRefuseSurUnePieceDeclareeSansRienEcrire)
{
    declare();
    const QString avant = etat();
    EXPECT_FALSE(GetParam().ecrit(*this, piece, lignesFacture));
    EXPECT_EQ(etat(), avant);
    // This has to be an ASSERT: constLast() on an empty list is undefined, so the test must stop
    // here when no message was shown.
    ASSERT_FALSE(ecran->boites().isEmpty());
    EXPECT_EQ(ecran->boites().constLast().texte,
        QStringLiteral("La pièce 1 a été déclarée en TVA (Déclaration D1).\nSes écritures ne peuvent plus être "
                       "ajoutées, supprimées, ni changées de compte, de montant, de sens ou de date."));
    // The picture does not contain the mark, which is why it is read separately.
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT DeclarationTVA FROM EcrEnt WHERE Piece = 1"))), QStringLiteral("D1"));
}

TEST_P(ChangementVerrouille, PasseSurUnePieceNonDeclaree)
{
    const QString avant = etat();
    EXPECT_TRUE(GetParam().ecrit(*this, piece, lignesFacture));
    EXPECT_NE(etat(), avant);
}

INSTANTIATE_TEST_SUITE_P(Ecrivains, ChangementVerrouille, ::testing::ValuesIn(kChangementsVerrouilles),
    [](const ::testing::TestParamInfo<Ecriture>& i) { return std::string(i.param.nom); });

const Ecriture kChangementsLibres[] = {
    { "LettrageEtPointageParLEcrivain", [](PieceDeclaree&, entry::EntetePiece&, QList<entry::LigneEcriture>& l) {
         return ligneChangee(l, [](entry::LigneEcriture& x) {
             x.CarLett = QStringLiteral("AAA");
             x.CarRap = QStringLiteral("R");
             x.DateRap = vb::DateSerial(2007, 5, 31);
         });
     } },
    { "LibelleEtReference", [](PieceDeclaree&, entry::EntetePiece&, QList<entry::LigneEcriture>& l) {
         return ligneChangee(l, [](entry::LigneEcriture& x) {
             x.LibManu = QStringLiteral("Vente corrigée");
             x.Reference = QStringLiteral("FA1B");
         });
     } },
    { "LibelleDeLEntete", [](PieceDeclaree& f, entry::EntetePiece& e, QList<entry::LigneEcriture>&) {
         // A record read before the marking: its empty reference does not wipe the mark.
         e.LibPiece = QStringLiteral("Facture corrigée");
         // The database is read only if the writer accepted the header, and the case counts as
         // passed only when "D1" is still stored.
         e.DeclarationTVA = QString();
         return entry::EcritEntetePiece(e, nullptr, nullptr, { true, true, false, QString() })
             && vb::CStr(f.valeur(QStringLiteral("SELECT DeclarationTVA FROM EcrEnt WHERE Piece = 1"))) == QStringLiteral("D1");
     } },
};

class ChangementLibre : public PieceDeclaree, public ::testing::WithParamInterface<Ecriture>
{
};

TEST_P(ChangementLibre, PasseSurUnePieceDeclaree)
{
    declare();
    const QString avant = etat();
    EXPECT_TRUE(GetParam().ecrit(*this, piece, lignesFacture));
    EXPECT_EQ(etat(), avant);
    EXPECT_EQ(ecran->inattendues(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ecrivains, ChangementLibre, ::testing::ValuesIn(kChangementsLibres),
    [](const ::testing::TestParamInfo<Ecriture>& i) { return std::string(i.param.nom); });

} // namespace
