// The readers of the fixed-width files of other programs: the journal from the file name, the
// fields of each layout, the whole entries of the due-date and analytic fields, and the file
// reader's bound on a line.

#include "exchange/fixe.h"
#include "tests/exchange/lignesfixes.h"
#include "tests/support/fichiers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using exchange::DispositionFixe;

// Checks how fixed-width files are read, from the file name down to single fields.
// DispositionDuNom picks the layout from the name and JournalDuNom takes the journal out of the
// same name; LitLigneFixe and LitCompteFixe then cut a line at the positions of its layout. The
// tests build their lines from pairs of position and text, the first field being at 1. LecteurFixe
// supplies lines one by one from a file and stops at one longer than the bound given to ouvre.
TEST(LecturesFixes, LeJournalVientDuNomDuFichier)
{
    // Case and padding of the name do not reach the journal: asiwbq12 gives BQ, and the blanks
    // around VE or before OD are dropped. Layouts that carry no journal give an empty text.
    const struct
    {
        const char* nom;
        DispositionFixe disposition;
        const char* journal;
    } cas[] = {
        { "ASIWVE01.DAT", DispositionFixe::ASIW, "VE" },
        { "asiwbq12.dat", DispositionFixe::ASIW, "BQ" },
        { "BR_VE  .DAT", DispositionFixe::BR, "VE" },
        { "BR_ACHA.DAT", DispositionFixe::BR, "ACHA" },
        { "ECRVENT.DAT", DispositionFixe::ECR, "VENT" },
        { "ECR  OD.DAT", DispositionFixe::ECR, "OD" },
        { "PLANCW01.DAT", DispositionFixe::Plan, "" },
        { "AUTRE.DAT", DispositionFixe::Aucune, "" },
    };
    for (const auto& c : cas) {
        const QString nom = QString::fromLatin1(c.nom);
        EXPECT_EQ(exchange::DispositionDuNom(nom), c.disposition) << c.nom;
        // The journal is asked for with the expected layout, not the one just found, so a fault in
        // recognising the name does not also show up as a wrong journal.
        EXPECT_EQ(exchange::JournalDuNom(c.disposition, nom), QString::fromLatin1(c.journal)) << c.nom;
    }
}

TEST(LecturesFixes, ChampsDesTroisDispositions)
{
    const QByteArray asiw = vztest::ligneASIW("F001", "411000", "150208", "120,50", "",
        { { 72,
              "280208"
              "     60.25"
              "310308"
              "     60.25" },
            { 232,
                "P1"
                "     100.5"
                "P2"
                "      20.0" } });
    const exchange::LigneFixe a = exchange::LitLigneFixe(DispositionFixe::ASIW, QString::fromLatin1(asiw));
    EXPECT_EQ(a.reference, QStringLiteral("F001"));
    EXPECT_EQ(a.compte, QStringLiteral("411000"));
    EXPECT_EQ(a.date, QStringLiteral("150208"));
    EXPECT_DOUBLE_EQ(a.debit, 120.5);
    EXPECT_DOUBLE_EQ(a.credit, 0);
    EXPECT_FALSE(a.echeancesVides);
    // The due dates run from 72 up to 232, which is 160 characters or ten entries of 16: six for
    // the date, ten for the amount.
    ASSERT_EQ(a.echeances.size(), 10); // every whole entry, blank ones included
    EXPECT_EQ(a.echeances.at(1).date, QStringLiteral("310308"));
    EXPECT_DOUBLE_EQ(a.echeances.at(1).montant, 60.25);
    // Unlike the due dates, blank analytic entries are left out: only the two that were filled
    // come back.
    ASSERT_EQ(a.ventilations.size(), 2);
    EXPECT_EQ(a.ventilations.at(1).poste, QStringLiteral("P2"));
    EXPECT_DOUBLE_EQ(a.ventilations.at(0).montant, 100.5);

    // BR: 210 characters hold 13 whole due-date entries, 350 hold 8 analytic ones.
    QByteArray ech, ana;
    // Each entry takes 16 characters, so 13 of them fill 208 of the 210; the amounts run from 1 to
    // 13, which lets the last one be recognised.
    for (int i = 0; i < 13; ++i)
        ech += "010408" + QByteArray::number(i + 1).rightJustified(10);
    // Nine entries of 40 characters make 360. The cut to 350 leaves eight whole ones and 30
    // characters of POSTE8, which must not be returned.
    for (int i = 0; i < 9; ++i)
        ana += QByteArray("POSTE" + QByteArray::number(i)).leftJustified(20)
            + QByteArray::number(i + 1).rightJustified(20);
    const QByteArray br = vztest::ligneFixe(688,
        { { 1, "R1" }, { 9, "401000" }, { 18, "010308" }, { 56, "0" }, { 71, "15" }, { 86, ech },
            { 296, ana.left(350) }, { 646, "1" } });
    const exchange::LigneFixe b = exchange::LitLigneFixe(DispositionFixe::BR, QString::fromLatin1(br));
    EXPECT_DOUBLE_EQ(b.credit, 15);
    ASSERT_EQ(b.echeances.size(), 13);
    EXPECT_DOUBLE_EQ(b.echeances.last().montant, 13);
    ASSERT_EQ(b.ventilations.size(), 8);
    EXPECT_EQ(b.ventilations.last().poste, QStringLiteral("POSTE7"));
    EXPECT_TRUE(b.drapeauEcheance);

    // ECR: the currency, the voucher fields, a negative due amount keeps its sign.
    const QByteArray ecr = vztest::ligneECR("P9", "401000", "010308", "", "50",
        { { 124,
              "300408"
              "-" + QByteArray("50.00").rightJustified(19)
                  + "310508"
                    "0"
                  + QByteArray("10").rightJustified(19) },
            { 784, "USD" }, { 792, "0,75" }, { 812, "Facture 9" }, { 872, "1" }, { 873, "3" }, { 888, "KG" },
            { 923, "Gestion" }, { 1103, "12345" } });
    const exchange::LigneFixe e = exchange::LitLigneFixe(DispositionFixe::ECR, QString::fromLatin1(ecr));
    // An ECR entry has six characters of date, then one for the sign and 19 for the amount. The
    // minus stands apart from its digits, with blanks between, and must still apply; the second
    // entry has 0 in the sign's place and stays positive.
    EXPECT_DOUBLE_EQ(e.echeances.at(0).montant, -50);
    EXPECT_DOUBLE_EQ(e.echeances.at(1).montant, 10);
    EXPECT_EQ(e.devise, QStringLiteral("USD"));
    EXPECT_DOUBLE_EQ(e.valeurDevise, 0.75);
    EXPECT_EQ(e.libPiece, QStringLiteral("Facture 9"));
    EXPECT_TRUE(e.nouvellePiece);
    // The quantity at 873 directly follows the one-character flag at 872; reading both together
    // would give 13.
    EXPECT_DOUBLE_EQ(e.qte, 3);
    EXPECT_EQ(e.unite, QStringLiteral("KG"));
    EXPECT_EQ(e.logiciel, QStringLiteral("Gestion"));
    EXPECT_EQ(e.identDGI, QStringLiteral("12345"));
}

TEST(LecturesFixes, UneLigneECRDe920CaracteresALesOriginesVides)
{
    const QByteArray ecr = vztest::ligneECR("P1", "411000", "010308", "10", "");
    // The line must end before position 923, where the test above puts the software's name, so
    // that the last fields lie wholly beyond its end.
    ASSERT_EQ(ecr.size(), 920);
    const exchange::LigneFixe e = exchange::LitLigneFixe(DispositionFixe::ECR, QString::fromLatin1(ecr));
    EXPECT_TRUE(e.logiciel.isEmpty());
    EXPECT_TRUE(e.dossier.isEmpty());
    EXPECT_TRUE(e.typePiece.isEmpty());
    EXPECT_TRUE(e.identDGI.isEmpty());
    EXPECT_TRUE(e.info.isEmpty());
    EXPECT_TRUE(e.echeancesVides);
    EXPECT_TRUE(e.ventilationVide);
}

TEST(LecturesFixes, LigneDuPlanEtSesOptions)
{
    const QByteArray l = vztest::ligneFixe(308,
        { { 1, "512000" }, { 10, "banque centrale" }, { 40, "19,6" }, { 45, "1 rue Haute" }, { 105, "75001" },
            { 115, "Paris" }, { 205, "0102030405" }, { 303, "OONOO" } });
    const exchange::CompteFixe c = exchange::LitCompteFixe(QString::fromLatin1(l));
    EXPECT_EQ(c.compte, QStringLiteral("512000"));
    EXPECT_EQ(c.nom, QStringLiteral("banque centrale"));
    EXPECT_DOUBLE_EQ(c.tva, 19.6);
    EXPECT_EQ(c.ville, QStringLiteral("Paris"));
    EXPECT_EQ(c.telephone, QStringLiteral("0102030405"));
    // An O reads as true and an N as false, so OONOO has its only false at index 2.
    const bool attendues[5] = { true, true, false, true, true };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(c.options[i], attendues[i]) << i;
}

TEST(LecturesFixes, UneLigneTropLongueEstUneErreurNommantLaLigne)
{
    QTemporaryDir dir;
    const QString chemin = dir.filePath(QStringLiteral("ASIWVE01.DAT"));
    // The first line has exactly 351 characters and must pass; the added X makes the second 352.
    vztest::ecrit(chemin,
        vztest::fichierFixe({ vztest::ligneASIW("A", "411", "010308", "1", ""),
            vztest::ligneASIW("B", "411", "010308", "1", "") + "X" }));
    exchange::LecteurFixe lecteur;
    QString raison;
    ASSERT_TRUE(lecteur.ouvre(chemin, 351, raison));
    QString ligne;
    EXPECT_TRUE(lecteur.suivante(ligne));
    EXPECT_EQ(ligne.size(), 351);
    EXPECT_FALSE(lecteur.suivante(ligne));
    // The false from suivante carries no reason; the text is in erreur, with lines counted from 1.
    EXPECT_EQ(lecteur.erreur(),
        QStringLiteral("Fichier %1, ligne 2 : la ligne dépasse 351 caractères.").arg(chemin));
}

} // namespace
