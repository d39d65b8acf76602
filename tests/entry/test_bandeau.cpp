// The band of vouchers: its moves in each display mode over a small month of a sales journal (a
// carry-forward voucher passed over, vouchers before and after the month and of another journal
// left out), "Aller à", a filter, a validated voucher that stops the walk, a voucher deleted
// meanwhile; the text of its rows; the totals kinds; what refuses opening a voucher.

#include "company/taches.h"
#include "platform/vb/format.h"
#include "entry/bandeau.h"
#include "entry/colonnes.h"
#include "entry/options.h"
#include "tests/entry/societe_ecritures.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace entry;
namespace dpl = entry::deplacement;

namespace {

// Day first, then month, the reverse of DateSerial's order: jour(28, 2) is 28 February 2008.
vb::Variant jour(int j, int m) { return vb::Variant(vb::DateSerial(2008, m, j)); }

// Stands in for the window and only counts the requests, so a test can tell a move that stayed in
// the band from one that handed the focus to the grid.
class AffichageTest : public AffichageBandeau
{
public:
    void MontreBandeau() override { ++montre; }
    void FocusGrille() override { ++focusGrille; }
    int montre = 0;
    int focusGrille = 0;
};

// March 2008 of journal VE: A (05/03), B (10/03, carry-forward), C (12/03), D (20/03), each of three
// lines; F (28/02) and E (02/04) outside the month; X (15/03) in journal AC.
class BandeauTest : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        // Creates journal VE and the three accounts that piece() posts to, so it has to run before
        // the first voucher is written.
        plan();
        journal(QStringLiteral("AC"), QStringLiteral("A"));
        piece(QStringLiteral("F"), jour(28, 2));
        piece(QStringLiteral("A"), jour(5, 3));
        piece(QStringLiteral("B"), jour(10, 3));
        // The carry-forward mark is set by SQL after the write, because piece() makes ordinary
        // vouchers only. B therefore still has its lines and amounts, and counts in the totals
        // though the band passes over it.
        execute(QStringLiteral("UPDATE EcrEnt SET FlReport = 1 WHERE Piece = ") + QString::number(numeros[QStringLiteral("B")]));
        piece(QStringLiteral("C"), jour(12, 3));
        piece(QStringLiteral("D"), jour(20, 3));
        piece(QStringLiteral("E"), jour(2, 4));
        piece(QStringLiteral("X"), jour(15, 3), QStringLiteral("AC"));
    }
    void piece(const QString& nom, const vb::Variant& date, const QString& code = QStringLiteral("VE"))
    {
        EntetePiece e = entete(code, date);
        QList<LigneEcriture> l { ligne(QStringLiteral("411000"), 120, nom), ligne(QStringLiteral("706000"), -100, nom),
            ligne(QStringLiteral("445710"), -20, nom) };
        // A failed assertion leaves only this helper, not the test; the voucher would then be
        // missing from numeros, and looking it up there with [] would give 0.
        ASSERT_TRUE(EcritPiece(e, l));
        // EcritPiece fills in the voucher number and the numbers of the lines, so both are read
        // after the call.
        numeros[nom] = e.Piece;
        noms[e.Piece] = nom;
        for (int i = 0; i < l.size(); ++i)
            noms[l[i].Numero + 100000] = nom + QString::number(i + 1);
    }
    // Another workstation deletes a voucher.
    void supprimeAilleurs(const QString& nom)
    {
        // Goes straight to the tables, lines before header, without telling the band, which keeps
        // showing the rows it has already read. The names stay in the maps, so such rows can still
        // be printed.
        const QString n = QString::number(numeros[nom]);
        execute(QStringLiteral("DELETE FROM Ecritures WHERE Piece = ") + n);
        execute(QStringLiteral("DELETE FROM EcrEnt WHERE Piece = ") + n);
    }
    // Sets up the same member b again at each call, so a test can change mode midway. The method
    // shares its name with the namespace of the modes; before "::" the compiler looks only for
    // namespaces and types, so bandeau::Normal still resolves.
    Bandeau& bandeau(int mode, int rangees = 4)
    {
        b.Configure(QStringLiteral("VE"), jour(1, 3), jour(31, 3), mode);
        b.LignesVisibles(rangees);
        return b;
    }
    // The rows as "A A1 A2 A3", the current one in brackets.
    QString vue() const
    {
        QStringList r;
        // derniere() is the index of the last row, hence the inclusive bound. A row without
        // content prints as "-", and a number unknown to the map as an empty name.
        for (int p = 0; p <= b.derniere(); ++p) {
            const RangeeBandeau& x = b.rangee(p);
            QString n = x.vide() ? QStringLiteral("-")
                : x.genre == RangeeEntete ? noms.value(x.piece)
                                          : noms.value(x.ligne.Numero + 100000);
            r << (p == b.courante() ? u'[' + n + u']' : n);
        }
        return r.join(u' ');
    }
    QString deplace(std::initializer_list<int> codes)
    {
        // The result of each move is ignored; tests that need it call b.Deplace themselves.
        for (int c : codes)
            b.Deplace(c);
        return vue();
    }

    QMap<QString, long> numeros;
    QMap<long, QString> noms;
    AffichageTest affichage;
    // Holds a pointer to affichage, which must stay declared before it so as to be destroyed after
    // it.
    Bandeau b { &affichage };
};

// ---------------------------------------------------------------------------------------------
// Moves, as tables: a display mode, the codes in order, the rows afterwards

struct CasDeplacement
{
    // Also becomes the name of the generated test, so it must be unique and hold only ASCII
    // letters, digits or underscores.
    const char* nom;
    int mode;
    int rangees;
    std::vector<int> codes;
    const char* vue;
};
// GoogleTest finds this by argument lookup in the struct's own namespace and then prints the
// case's name instead of its raw bytes.
void PrintTo(const CasDeplacement& c, std::ostream* os) { *os << c.nom; }

class Deplacements : public BandeauTest, public ::testing::WithParamInterface<CasDeplacement>
{
};

TEST_P(Deplacements, DonnentLesRangees)
{
    const CasDeplacement& c = GetParam();
    // Each case starts from a newly configured band, so its list of codes begins with a move that
    // fills it, Debut or Fin.
    bandeau(c.mode, c.rangees);
    for (int code : c.codes)
        b.Deplace(code);
    EXPECT_EQ(vue(), QString::fromUtf8(c.vue));
}

// In Normal mode the rows form the sequence A A1 A2 A3 C C1 C2 C3 D D1 D2 D3, seen through a
// window of four. A page move keeps one row in common and the cursor at its height: from "D D1 D2
// [D3]", page up makes D the last row, "C1 C2 C3 [D]"; from "A [A1] A2 A3", page down makes A3 the
// first, "A3 [C] C1 C2". Simple drops the headers from the sequence, Etendu the lines.
INSTANTIATE_TEST_SUITE_P(Bandeau, Deplacements,
    ::testing::Values(
        // Mode 0: header rows and line rows.
        CasDeplacement { "FinMetLaDernierePieceEnBas", bandeau::Normal, 4, { dpl::Fin }, "D D1 D2 [D3]" },
        CasDeplacement { "FlecheHautDeplaceLeCurseur", bandeau::Normal, 4, { dpl::Fin, dpl::Precedente }, "D D1 [D2] D3" },
        CasDeplacement { "FlecheHautEnHautFaitDefiler", bandeau::Normal, 4,
            { dpl::Fin, dpl::PremiereRangee, dpl::Precedente }, "[C3] D D1 D2" },
        CasDeplacement { "PageHautRecule", bandeau::Normal, 4, { dpl::Fin, dpl::PagePrecedente }, "C1 C2 C3 [D]" },
        CasDeplacement { "PageHautPresDuDebutVaEnPremiereRangee", bandeau::Normal, 4,
            { dpl::Debut, dpl::Suivante, dpl::PagePrecedente }, "[A] A1 A2 A3" },
        CasDeplacement { "DebutSauteLesPiecesHorsDuMois", bandeau::Normal, 4, { dpl::Debut }, "[A] A1 A2 A3" },
        CasDeplacement { "LaDescentePasseLaPieceDeReport", bandeau::Normal, 4,
            { dpl::Debut, dpl::DerniereRangee, dpl::Suivante }, "A1 A2 A3 [C]" },
        CasDeplacement { "PageBasSurUnBandeauPleinRepartDeLaDerniereRangee", bandeau::Normal, 4,
            { dpl::Debut, dpl::Suivante, dpl::PageSuivante }, "A3 [C] C1 C2" },
        CasDeplacement { "CtrlPageNeChangeQueLeCurseur", bandeau::Normal, 4,
            { dpl::Fin, dpl::PremiereRangee }, "[D] D1 D2 D3" },
        CasDeplacement { "LaDescenteSArreteALaFinDuMois", bandeau::Normal, 4, { dpl::Fin, dpl::Suivante }, "D D1 D2 [D3]" },
        CasDeplacement { "RedessineGardeLaPremiereRangee", bandeau::Normal, 4,
            { dpl::Fin, dpl::Precedente, dpl::Redessine }, "D D1 [D2] D3" },
        // Mode 1: line rows only.
        CasDeplacement { "LignesSeulesFin", bandeau::Simple, 4, { dpl::Fin }, "C3 D1 D2 [D3]" },
        CasDeplacement { "LignesSeulesDebut", bandeau::Simple, 4, { dpl::Debut, dpl::DerniereRangee, dpl::Suivante },
            "A2 A3 C1 [C2]" },
        // Mode 2: header rows only.
        CasDeplacement { "EntetesSeulesAvecDeLaPlace", bandeau::Etendu, 4, { dpl::Fin }, "A C [D]" },
        CasDeplacement { "EntetesSeulesRemonter", bandeau::Etendu, 2, { dpl::Fin, dpl::Precedente, dpl::Precedente },
            "[A] C" },
        CasDeplacement { "FinSurUnBandeauQuiADeLaPlaceVaALaDerniereRangee", bandeau::Etendu, 4,
            { dpl::Fin, dpl::PremiereRangee, dpl::Fin }, "A C [D]" }),
    [](const auto& i) { return std::string(i.param.nom); });

// PgDn on a band with room left: the cursor to the last row, then the grid.
TEST_F(BandeauTest, PageBasAvecDeLaPlaceVaALaDerniereRangeePuisALaGrille)
{
    // The month has three vouchers to show for four rows, so the band is not full. The first page
    // down only takes the cursor from A to D; the second finds it already on the last row, leaves
    // the rows alone and asks once for the grid's focus.
    bandeau(bandeau::Etendu, 4);
    EXPECT_EQ(deplace({ dpl::Fin, dpl::PremiereRangee, dpl::PageSuivante }), QStringLiteral("A C [D]"));
    EXPECT_EQ(affichage.focusGrille, 0);
    EXPECT_EQ(deplace({ dpl::PageSuivante }), QStringLiteral("A C [D]"));
    EXPECT_EQ(affichage.focusGrille, 1);
}

TEST_F(BandeauTest, UnePieceValideeArreteLaRemontee)
{
    // Etat 2 marks the voucher as validated. A is the oldest of the month, so the walk back from D
    // stops after C and one row fewer is shown.
    execute(QStringLiteral("UPDATE EcrEnt SET Etat = 2 WHERE Piece = ") + QString::number(numeros[QStringLiteral("A")]));
    bandeau(bandeau::Etendu, 4);
    EXPECT_EQ(deplace({ dpl::Fin }), QStringLiteral("C [D]"));
}

// Validated in the middle of the month: the walk back from the end stops at it, and the vouchers
// before it are not reached either.
TEST_F(BandeauTest, UnePieceValideeAuMilieuDuMoisArreteLaRemontee)
{
    execute(QStringLiteral("UPDATE EcrEnt SET Etat = 2 WHERE Piece = ") + QString::number(numeros[QStringLiteral("C")]));
    bandeau(bandeau::Etendu, 4);
    EXPECT_EQ(deplace({ dpl::Fin }), QStringLiteral("[D]"));
    EXPECT_EQ(deplace({ dpl::Precedente }), QStringLiteral("[D]"));
    // Six rows would hold more than D and its three lines, yet nothing is added above them: C
    // stops the walk in this mode too, even though A lies open before it.
    bandeau(bandeau::Normal, 6);
    EXPECT_EQ(deplace({ dpl::Fin, dpl::PremiereRangee, dpl::Precedente }), QStringLiteral("[D] D1 D2 D3"));
}

TEST_F(BandeauTest, AllerAUnePieceDuMois)
{
    bandeau(bandeau::Normal, 4);
    // The voucher is given by its number, and its header becomes the first row with the cursor on
    // it. The band has not been filled beforehand, so this move needs no earlier one.
    EXPECT_TRUE(b.Deplace(dpl::AllerA, numeros[QStringLiteral("C")]));
    EXPECT_EQ(vue(), QStringLiteral("[C] C1 C2 C3"));
    EXPECT_TRUE(ecran->boites().isEmpty());
}

TEST_F(BandeauTest, AllerAUnePieceHorsDuMoisLeDit)
{
    bandeau(bandeau::Normal, 4);
    b.Deplace(dpl::Fin);
    // Three ways of not being in the band: E is dated after the month, X belongs to another
    // journal, B is a carry-forward voucher.
    for (const QString& nom : { QStringLiteral("E"), QStringLiteral("X"), QStringLiteral("B") }) {
        // The boxes of the previous pass are removed, so that exactly one is expected each time.
        ecran->vide();
        EXPECT_FALSE(b.Deplace(dpl::AllerA, numeros[nom])) << nom.toStdString();
        ASSERT_EQ(ecran->boites().size(), 1);
        EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Aller à"));
        EXPECT_EQ(ecran->boites().at(0).texte,
            QStringLiteral("La piece ") + QString::number(numeros[nom])
                + QStringLiteral(" n'a pas été trouvée sur le journal\nVE pour la période du 01/03/08 au 31/03/08."));
    }
    // The refused moves have left both the rows and the cursor as Fin had put them.
    EXPECT_EQ(vue(), QStringLiteral("D D1 D2 [D3]"));
}

TEST_F(BandeauTest, UnFiltreNeMontreQueSesPieces)
{
    bandeau(bandeau::Etendu, 4);
    // The condition starts with AND because it extends the band's own conditions. It holds for
    // arrows and "Aller à" as well as for Fin, until an empty text removes it.
    b.Filtre(QStringLiteral("AND Piece <> ") + QString::number(numeros[QStringLiteral("C")]));
    EXPECT_EQ(deplace({ dpl::Fin }), QStringLiteral("A [D]"));
    EXPECT_EQ(deplace({ dpl::Precedente, dpl::Suivante }), QStringLiteral("A [D]"));
    EXPECT_TRUE(b.Deplace(dpl::AllerA, numeros[QStringLiteral("A")]));
    EXPECT_EQ(vue(), QStringLiteral("[A] D"));
    b.Filtre(QString());
    EXPECT_EQ(deplace({ dpl::Fin }), QStringLiteral("A C [D]"));
}

// A voucher deleted meanwhile: reaching its row fails, its rows go and the band is filled again.
TEST_F(BandeauTest, UnePieceSupprimeeAilleursDisparaitDuBandeau)
{
    bandeau(bandeau::Etendu, 4);
    b.Deplace(dpl::Fin);
    supprimeAilleurs(QStringLiteral("C"));
    // Row 1 is C in "A C [D]". The band notices the deletion only when it has to reach the record;
    // it then drops the row, and D moves up to index 1, which is why the same call succeeds the
    // second time.
    EXPECT_FALSE(b.PositionneRangee(1));
    EXPECT_EQ(vue(), QStringLiteral("A [D]"));
    EXPECT_TRUE(b.PositionneRangee(1));
    EXPECT_EQ(core::ValNum(b.entetes()(QStringLiteral("Piece")).Value()), numeros[QStringLiteral("D")]);
}

TEST_F(BandeauTest, UnePieceSupprimeeAilleursEnDefilant)
{
    bandeau(bandeau::Normal, 4);
    b.Deplace(dpl::Fin);
    supprimeAilleurs(QStringLiteral("D"));
    // The cursor only goes from D3 to D2, both already in the band, so the deletion goes unnoticed
    // until PositionneRangee looks for the record. All of D's rows then go, and C's fill the four
    // places.
    b.Deplace(dpl::Precedente);
    EXPECT_FALSE(b.PositionneRangee(b.courante()));
    EXPECT_EQ(vue(), QStringLiteral("C C1 C2 [C3]"));
}

TEST_F(BandeauTest, UnePieceSupprimeeAilleursEnRemontant)
{
    bandeau(bandeau::Normal, 4);
    b.Deplace(dpl::Fin);
    supprimeAilleurs(QStringLiteral("D"));
    // Here the cursor is on the first row, so moving up has to read beyond the band and meets the
    // deletion at once. With D still present the same codes give "[C3] D D1 D2".
    EXPECT_EQ(deplace({ dpl::PremiereRangee, dpl::Precedente }), QStringLiteral("C C1 C2 [C3]"));
}

// A voucher left (mode 1): a band with room shows it after the others; a full band whose rows all
// come before it moves to it.
TEST_F(BandeauTest, UnePieceQuitteeApparaitDansLeBandeau)
{
    bandeau(bandeau::Etendu, 4);
    b.Deplace(dpl::Fin);
    piece(QStringLiteral("G"), jour(25, 3));
    // Only the number and the date are filled in: the two fields of the header this test relies
    // on.
    EntetePiece g;
    g.Piece = numeros[QStringLiteral("G")];
    g.Date = jour(25, 3);
    EXPECT_FALSE(b.ApresSortie(1, g, false, false));
    // G takes the free fourth row and the cursor stays on D. The band is now full, so H, later
    // than all its rows, cannot be added below them; the band restarts with H alone.
    EXPECT_EQ(vue(), QStringLiteral("A C [D] G"));
    piece(QStringLiteral("H"), jour(28, 3));
    g.Piece = numeros[QStringLiteral("H")];
    g.Date = jour(28, 3);
    b.ApresSortie(1, g, false, false);
    EXPECT_EQ(vue(), QStringLiteral("[H]"));
}

// Leaving the band (mode 2) redraws it only when one of its rows has the voucher's date.
TEST_F(BandeauTest, UnePieceQuitteeDuMemeJourRedessineLeBandeau)
{
    bandeau(bandeau::Etendu, 4);
    b.Deplace(dpl::Fin);
    // The label is changed behind the band's back, so the new text can show in the row only if the
    // band was read again.
    execute(QStringLiteral("UPDATE EcrEnt SET LibPiece = 'Corrigée' WHERE Piece = ") + QString::number(numeros[QStringLiteral("C")]));
    EntetePiece c;
    c.Piece = numeros[QStringLiteral("C")];
    c.Date = jour(12, 3);
    EXPECT_TRUE(b.ApresSortie(2, c, false, false));
    EXPECT_EQ(vb::CStr(b.rangee(1).entete.LibPiece), QStringLiteral("Corrigée"));
    // No row is dated 13/03, so the band is left as it is and the result is false, although the
    // voucher number is still that of C.
    c.Date = jour(13, 3);
    EXPECT_FALSE(b.ApresSortie(2, c, false, false));
}

TEST_F(BandeauTest, PositionneRangeePlaceLesDeuxEnsembles)
{
    bandeau(bandeau::Normal, 4);
    b.Deplace(dpl::Fin);
    // The rows are D D1 D2 D3, so row 2 is the line D2: the header set must stand on D and the
    // line set on D2. Valid indexes run from 0 to 3, which is why -1 and 4 are refused at the end.
    ASSERT_TRUE(b.PositionneRangee(2));
    EXPECT_EQ(core::ValNum(b.entetes()(QStringLiteral("Piece")).Value()), numeros[QStringLiteral("D")]);
    EXPECT_EQ(noms.value(static_cast<long>(core::ValNum(b.lignes()(QStringLiteral("Numero")).Value())) + 100000),
        QStringLiteral("D2"));
    EXPECT_FALSE(b.PositionneRangee(-1));
    EXPECT_FALSE(b.PositionneRangee(4));
}

// ---------------------------------------------------------------------------------------------
// Row texts

TEST_F(BandeauTest, LesTextesDesRangees)
{
    execute(QStringLiteral("UPDATE EcrEnt SET Etat = 0, LibPiece = 'Vente' WHERE Piece = ")
        + QString::number(numeros[QStringLiteral("D")]));
    bandeau(bandeau::Normal, 4);
    b.Deplace(dpl::Fin);
    ContexteTexteBandeau ctx;
    ctx.formatMontants = QStringLiteral("0.00");
    ctx.dateComplete = false;
    // Starts at a value no alignment check expects, so that the 1 found after the debit column
    // must have been written by TexteChamp. It is set even when the text returned is empty.
    int alignement = -1;
    const RangeeBandeau& entete = b.rangee(0);
    EXPECT_EQ(TexteChamp(colonne::Ref, entete, ctx, alignement), QString::number(numeros[QStringLiteral("D")]));
    EXPECT_EQ(TexteChamp(colonne::LibManu, entete, ctx, alignement), QStringLiteral("Vente"));
    EXPECT_EQ(TexteChamp(colonne::Debit, entete, ctx, alignement), QString());
    EXPECT_EQ(alignement, 1);
    EXPECT_EQ(TexteChamp(colonne::Compte, entete, ctx, alignement), QString());
    EXPECT_EQ(TexteChamp(colonne::Ana, entete, ctx, alignement), QStringLiteral("S"));
    EXPECT_EQ(TexteChamp(colonne::Date, entete, ctx, alignement), QStringLiteral("20"));
    const RangeeBandeau& ligne = b.rangee(1);
    EXPECT_EQ(TexteChamp(colonne::Compte, ligne, ctx, alignement), QStringLiteral("411000"));
    EXPECT_EQ(TexteChamp(colonne::Debit, ligne, ctx, alignement), QStringLiteral("120,00"));
    EXPECT_EQ(TexteChamp(colonne::Credit, ligne, ctx, alignement), QString());
    EXPECT_EQ(TexteChamp(colonne::Ana, ligne, ctx, alignement), QString());
    // Without header rows the line has to carry the "S" its header would show. Likewise in Etendu,
    // where no line rows exist, the header shows the amount it left blank before.
    ctx.mode = bandeau::Simple;
    EXPECT_EQ(TexteChamp(colonne::Ana, ligne, ctx, alignement), QStringLiteral("S"));
    ctx.mode = bandeau::Etendu;
    EXPECT_EQ(TexteChamp(colonne::Debit, entete, ctx, alignement), QStringLiteral("120,00"));
}

// ---------------------------------------------------------------------------------------------
// Totals

TEST_F(BandeauTest, LeBoutonTotauxFaitTournerLesGenres)
{
    // With no choice stored yet the kind is Journal. Four presses then go through Compte, Pièce
    // and Mois and back to Journal, hence "CPMJ".
    QChar g = GenreTotaux(QStringLiteral("VE"));
    EXPECT_EQ(g, totaux::Journal);
    QString suite;
    for (int i = 0; i < 4; ++i)
        suite += (g = GenreTotauxSuivant(g, true, QStringLiteral("VE")));
    EXPECT_EQ(suite, QStringLiteral("CPMJ"));
    // With false as second argument the month is left out: Pièce goes straight back to Journal.
    EXPECT_EQ(GenreTotauxSuivant(totaux::Piece, false, QStringLiteral("VE")), totaux::Journal);
    // The next window starts on the last kind chosen, for this journal and for the others.
    GenreTotauxSuivant(totaux::Journal, true, QStringLiteral("VE"));
    EXPECT_EQ(GenreTotaux(QStringLiteral("VE")), totaux::Compte);
    EXPECT_EQ(GenreTotaux(QStringLiteral("AC")), totaux::Compte);
}

// An account's totals over the period come from its lines, a negative amount on its own side.
TEST_F(BandeauTest, LesTotauxDUnCompteSurLaPeriode)
{
    EntetePiece avoir = entete(QStringLiteral("VE"), jour(25, 3));
    LigneEcriture negative = ligne(QStringLiteral("411000"), 30);
    // A debit of 30 with Signe -1 is worth -30 on the debit side. The other line, a plain debit of
    // 30, balances it, so the voucher sums to zero.
    negative.Signe = -1;
    QList<LigneEcriture> l { negative, ligne(QStringLiteral("706000"), 30) };
    ASSERT_TRUE(EcritPiece(avoir, l));
    ContexteTotaux ctx;
    ctx.debut = jour(1, 3);
    ctx.fin = jour(31, 3);
    ctx.compte = QStringLiteral("411000");
    ctx.nomCompte = QStringLiteral("Clients");
    const TotauxAffiches t = CalculeTotaux(totaux::Compte, ctx);
    EXPECT_EQ(t.titre, QStringLiteral("Totaux Compte 411000 Clients du 01/03/08 au 31/03/08"));
    // A, B, C, D and X each debit 411000 by 120 in March, and the credit note takes 30 off: 600 -
    // 30 = 570. E and F fall outside the period. The credit stays at 0, since the negative amount
    // is not moved to the other side.
    EXPECT_EQ(t.debit.toDouble(), 5 * 120 - 30); // X of journal AC counts too
    EXPECT_EQ(t.credit.toDouble(), 0);
    ctx.compte.clear();
    const TotauxAffiches sans = CalculeTotaux(totaux::Compte, ctx);
    EXPECT_EQ(sans.titre, QStringLiteral("Totaux compte "));
    // Without an account there is only a title; montants tells the caller that the amounts are not
    // to be shown.
    EXPECT_FALSE(sans.montants);
}

TEST_F(BandeauTest, LesTotauxDuMoisSontLaDifferenceDesSommes)
{
    // Only C's header is changed, not its lines, so the test also shows that the month's totals
    // are summed from the headers. The debit is 480 for A, B, C and D, the credit 360 + 100 = 460,
    // and the balance 20.
    execute(QStringLiteral("UPDATE EcrEnt SET Credit = 100 WHERE Piece = ") + QString::number(numeros[QStringLiteral("C")]));
    ContexteTotaux ctx;
    ctx.journal = QStringLiteral("VE");
    ctx.mois = QStringLiteral("03/08");
    const TotauxAffiches t = CalculeTotaux(totaux::Mois, ctx);
    EXPECT_EQ(t.titre, QStringLiteral(" Totaux Journal VE Mois : 03/08"));
    EXPECT_EQ(t.debit.toDouble(), 4 * 120);
    EXPECT_EQ(t.credit.toDouble(), 3 * 120 + 100);
    EXPECT_EQ(t.solde().toDouble(), 20);
    // A journal code holding a quote stays a literal.
    ctx.journal = QStringLiteral("V'E");
    ctx.compte = QStringLiteral("411000");
    ctx.nomCompte = QStringLiteral("Clients");
    const TotauxAffiches q = CalculeTotaux(totaux::Mois, ctx);
    EXPECT_EQ(q.debit.toDouble(), 0);
    EXPECT_EQ(q.titre, QStringLiteral(" Totaux Journal V'E Mois : 03/08 - (411000 Clients)"));
}

TEST_F(BandeauTest, LesTotauxDuJournalEtDeLaPiece)
{
    ContexteTotaux ctx;
    ctx.journal = QStringLiteral("VE");
    ctx.nomJournal = QStringLiteral("Ventes");
    const TotauxAffiches j = CalculeTotaux(totaux::Journal, ctx);
    EXPECT_EQ(j.titre, QStringLiteral("Totaux Journal VE Ventes"));
    // The journal's totals have no period: F and E count along with A, B, C and D, which makes
    // 720. X is in another journal.
    EXPECT_EQ(j.debit.toDouble(), 6 * 120);
    // The voucher's totals come from the header passed in the context, so no voucher 12 has to
    // exist in the database.
    ctx.entete.Piece = 12;
    ctx.entete.Debit = vb::Currency::fromDouble(50);
    ctx.entete.Credit = vb::Currency::fromDouble(20);
    EXPECT_EQ(CalculeTotaux(totaux::Piece, ctx).titre, QStringLiteral(" Totaux pièce"));
    ctx.numeroPiece = true;
    const TotauxAffiches p = CalculeTotaux(totaux::Piece, ctx);
    EXPECT_EQ(p.titre, QStringLiteral(" Totaux Pièce N° 12"));
    EXPECT_EQ(p.solde().toDouble(), 30);
}

TEST(TitreTotaux, UnTitreTropLongEstCoupe)
{
    // One unit per character makes the widths easy to count. The first title has 17 and fits in
    // 20. The second has 24 for a width of 14, so ten characters are kept and " ..." takes the
    // other four.
    const auto largeur = [](const QString& t) { return static_cast<double>(t.size()); };
    EXPECT_EQ(TitreTotaux(QStringLiteral("Totaux Journal VE"), 20, largeur), QStringLiteral("Totaux Journal VE"));
    EXPECT_EQ(TitreTotaux(QStringLiteral("Totaux Journal VE Ventes"), 14, largeur), QStringLiteral("Totaux Jou ..."));
}

// ---------------------------------------------------------------------------------------------
// Opening

class OuvertureTest : public BandeauTest
{
protected:
    void SetUp() override
    {
        BandeauTest::SetUp();
        // A second task registry on the same company plays the other workstation; what it reserves
        // is seen as held by someone else.
        ASSERT_TRUE(autre.InitTache());
    }
    void TearDown() override
    {
        // Reset while the company is still open, before the base class closes the database.
        autre.reinitialise();
        BandeauTest::TearDown();
    }
    company::RegistreTaches autre;
};

TEST_F(OuvertureTest, UneReservationPriseLibereLaPrecedente)
{
    long tenue = 0;
    const long a = numeros[QStringLiteral("A")], c = numeros[QStringLiteral("C")];
    // An empty text means the reservation was granted. tenue goes both ways: it names the voucher
    // held so far and receives the new one.
    EXPECT_EQ(ReservePiece(a, tenue), QString());
    EXPECT_EQ(tenue, a);
    const QString cleA = QStringLiteral("25=") + QString::number(a);
    EXPECT_FALSE(autre.ReserveTache(cleA, cleA).isEmpty());
    EXPECT_EQ(ReservePiece(c, tenue), QString());
    EXPECT_EQ(tenue, c);
    // Taking C has released A, so the other workstation now gets the key it was refused above.
    EXPECT_TRUE(autre.ReserveTache(cleA, cleA).isEmpty());
}

TEST_F(OuvertureTest, UnePieceOuverteSurUnAutrePosteEstRefusee)
{
    const long a = numeros[QStringLiteral("A")], c = numeros[QStringLiteral("C")];
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("25=") + QString::number(c), QStringLiteral("25=") + QString::number(c))
                    .isEmpty());
    long tenue = 0;
    ASSERT_EQ(ReservePiece(a, tenue), QString());
    EXPECT_FALSE(ReservePiece(c, tenue).isEmpty());
    // The refusal does not touch tenue, which still names A: the caller keeps track of the voucher
    // it held before the attempt.
    EXPECT_EQ(tenue, a);
}

TEST_F(OuvertureTest, UnJournalEnRapprochementSurUnAutrePosteRefuseLOuverture)
{
    EXPECT_FALSE(RefusRapprochement(QStringLiteral("VE")).refuse());
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("51=VE"), QStringLiteral("51=VE")).isEmpty());
    const RefusOuverture r = RefusRapprochement(QStringLiteral("VE"));
    EXPECT_EQ(r.titre, QStringLiteral("Modification impossible"));
    // Only the two ends of the message are compared; what the registry puts between them is left
    // out of the check.
    EXPECT_TRUE(r.texte.startsWith(QStringLiteral("!#")));
    EXPECT_TRUE(r.texte.endsWith(QStringLiteral("@Vous ne pouvez modifier cette pièce car@ le poste ci-dessus est en "
                                                "rapprochement@ bancaire sur ce journal.")));
    EXPECT_FALSE(RefusRapprochement(QStringLiteral("AC")).refuse());
}

TEST_F(OuvertureTest, UnePieceDeclareeALaTvaEstRefusee)
{
    EntetePiece e;
    // The header exists in memory only: the refusal depends on its DeclarationTVA field, and the
    // voucher number merely appears in the title.
    InitEntetePiece(e);
    e.Piece = 7;
    EXPECT_FALSE(RefusDeclaration(e).refuse());
    e.DeclarationTVA = QStringLiteral("T1-2008");
    const RefusOuverture r = RefusDeclaration(e);
    EXPECT_EQ(r.titre, QStringLiteral("Accès pièce 7 refusé"));
    EXPECT_EQ(r.texte,
        QStringLiteral("!#Cette pièce n'est pas modifiable, car elle se trouve dans la déclaration de TVA : T1-2008."));
}

} // namespace
