// What a closed month refuses: the voucher writers check, inside their transaction, the journal's
// last closed month and the validated state of the voucher, so that a window opened before the
// closing cannot slip a line into a closed month.

#include "closing/cloture.h"
#include "entry/ecrituresmaj.h"
#include "tests/closing/societe_cloture.h"

namespace {

class MoisClos : public SocieteCloture
{
protected:
    // A purchase of 100 in AC.
    entry::EntetePiece achat(int jour, int mois, QList<entry::LigneEcriture>* sortie = nullptr)
    {
        entry::EntetePiece e = entete(QStringLiteral("AC"), vb::Variant(vb::DateSerial(2007, mois, jour)));
        QList<entry::LigneEcriture> l { ligne(QStringLiteral("607000"), 100, QStringLiteral("F1")),
            ligne(QStringLiteral("401000"), -100, QStringLiteral("F1")) };
        EXPECT_TRUE(entry::EcritPiece(e, l));
        if (sortie) *sortie = l;
        return e;
    }
    long pieces() { return nombre(QStringLiteral("EcrEnt")); }
    // As an entry window writes a line: its own checks done before.
    static entry::OptionsLigne sansControle()
    {
        entry::OptionsLigne o;
        o.sansControle = true;
        return o;
    }
    long lignesDe(long p) { return nombre(QStringLiteral("Ecritures WHERE Piece = ") + QString::number(p)); }
    bool refusePourCloture() const
    {
        const QStringList t = textesBoites();
        return !t.isEmpty() && (t.last().contains(QStringLiteral("est clôturé jusqu'au")) || t.last().contains(QStringLiteral("est validée")));
    }
};

TEST_F(MoisClos, ANewVoucherCannotBePostedInAClosedMonth)
{
    achat(10, 1);
    ASSERT_EQ(valide(QStringLiteral("AC"), 2007, 1).issue, closing::IssueValidation::Validee);
    const long avant = pieces();
    entry::EntetePiece e = entete(QStringLiteral("AC"), vb::Variant(vb::DateSerial(2007, 1, 20)));
    QList<entry::LigneEcriture> l { ligne(QStringLiteral("607000"), 50), ligne(QStringLiteral("401000"), -50) };
    EXPECT_FALSE(entry::EcritPiece(e, l));
    EXPECT_EQ(pieces(), avant);
    // A line typed without the window's check, as a window opened before the closing has it.
    entry::LigneEcriture seule = ligne(QStringLiteral("607000"), 10);
    seule.Journal = QStringLiteral("AC");
    seule.Date = vb::Variant(vb::DateSerial(2007, 1, 25));
    EXPECT_FALSE(entry::EcritLigneEcriture(seule, nullptr, nullptr, sansControle()));
    EXPECT_TRUE(refusePourCloture());
    EXPECT_EQ(pieces(), avant);
    // The next month stays open.
    achat(1, 2);
    EXPECT_EQ(pieces(), avant + 1);
}

TEST_F(MoisClos, AValidatedVoucherCannotBeChangedNorDeleted)
{
    QList<entry::LigneEcriture> saisies;
    entry::EntetePiece e = achat(10, 1, &saisies);
    ASSERT_EQ(valide(QStringLiteral("AC"), 2007, 1).issue, closing::IssueValidation::Validee);
    const QStringList avant = entetes();

    // A line added to it, a line changed, its header moved to an open month.
    entry::LigneEcriture ajout = ligne(QStringLiteral("607000"), 5);
    ajout.Piece = e.Piece;
    ajout.Journal = QStringLiteral("AC");
    ajout.Date = e.Date;
    EXPECT_FALSE(entry::EcritLigneEcriture(ajout, nullptr, nullptr, sansControle()));
    entry::LigneEcriture changee = saisies.first();
    changee.Montant = vb::Currency::fromDouble(90);
    EXPECT_FALSE(entry::EcritLigneEcriture(changee, nullptr, nullptr, sansControle()));
    entry::EntetePiece deplacee = e;
    deplacee.Date = vb::Variant(vb::DateSerial(2007, 2, 10));
    entry::OptionsEntete sansControleEntete;
    sansControleEntete.sansControle = true;
    EXPECT_FALSE(entry::EcritEntetePiece(deplacee, nullptr, nullptr, sansControleEntete));
    EXPECT_EQ(lignesDe(e.Piece), 2);
    EXPECT_EQ(somme(QStringLiteral("SELECT Sum(Montant) FROM Ecritures WHERE Piece = ") + QString::number(e.Piece)), 200);

    // Deleted, the user saying yes to every question.
    ecran->reponds(QStringLiteral("&Oui"));
    ecran->reponds(QStringLiteral("&Oui"));
    EXPECT_FALSE(entry::SupprimePiece(e.Piece));
    EXPECT_FALSE(entry::SupprimePiecesSansQuestion({ e.Piece }));
    ecran->reponds(QStringLiteral("&Oui"));
    EXPECT_FALSE(entry::SupprimeLigne(lignes(), e.Piece, vb::CStr(saisies.first().Ligne)));
    EXPECT_TRUE(refusePourCloture());
    EXPECT_EQ(lignesDe(e.Piece), 2);
    EXPECT_EQ(entetes(), avant);
}

TEST_F(MoisClos, TheYearEndWritersPassByRule)
{
    achat(10, 1);
    ASSERT_EQ(valide(QStringLiteral("AC"), 2007, 1).issue, closing::IssueValidation::Validee);
    const long avant = pieces();
    {
        entry::PassageCloture passage;
        entry::LigneEcriture report = ligne(QStringLiteral("607000"), 10);
        report.Journal = QStringLiteral("AC");
        report.Date = vb::Variant(vb::DateSerial(2007, 1, 31));
        EXPECT_TRUE(entry::EcritLigneEcriture(report, nullptr, nullptr, sansControle()));
    }
    EXPECT_EQ(pieces(), avant + 1);
    EXPECT_FALSE(entry::RefusCloture(QStringLiteral("AC"), vb::Variant(vb::DateSerial(2007, 1, 31))).isEmpty());
}

} // namespace
