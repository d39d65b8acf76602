// What the entry window's commands decide: the buttons available by focus zone, the information markers, the band's preferences of the
// workstation, the wheel and scroll bar, deleting a voucher against the other workstations'
// work and renumbering the lines after an insertion.

#include "core/ini.h"
#include "platform/vb/nombres.h"
#include "entry/commandes.h"
#include "session/droits.h"
#include "societe_ecritures.h"

#include <gtest/gtest.h>

namespace {

using namespace entry;

// ---------------------------------------------------------------------------------------------
// Buttons by focus zone

struct CasBoutons
{
    // Serves as the test's name, so only letters, digits or underscores, and as its text in
    // failure messages.
    const char* nom;
    ContexteBoutons contexte;
    QList<int> actifs;
};
// Google Test finds this overload by the argument's type and prints the name instead of the raw
// bytes of the structure.
void PrintTo(const CasBoutons& c, std::ostream* os) { *os << c.nom; }

class EtatBoutonsTest : public ::testing::TestWithParam<CasBoutons>
{
};

// Only the available buttons are collected, so a button wrongly enabled fails the test as surely
// as one wrongly disabled.
TEST_P(EtatBoutonsTest, BoutonsDisponibles)
{
    QList<int> actifs;
    for (const auto& [bouton, actif] : DisponibiliteBoutons(GetParam().contexte))
        if (actif) actifs << bouton;
    // QList compares in order, so sorting frees the test from the order in which the buttons are
    // returned. The expected lists must therefore be written in ascending order.
    std::sort(actifs.begin(), actifs.end());
    EXPECT_EQ(actifs, GetParam().actifs);
}

// After the zone come the locked state, a new voucher and a model being run. In the grid, a new
// voucher has button 5 but not 2, a stored one has 2 but not 5, and a running model takes 5 away
// from a new voucher. Locking the band removes 2, 6, 23 and 27.
const CasBoutons kBoutons[] = {
    { "JournalEtMois", { ZoneFocus::Entete, false, true }, { 2 } },
    { "Bande", { ZoneFocus::Bande, false, true }, { 2, 5, 6, 9, 20, 21, 23, 27 } },
    { "BandeVerrouillee", { ZoneFocus::Bande, true, false }, { 5, 9, 20, 21 } },
    { "BandeAvecFinancierEtEncaissement", { ZoneFocus::Bande, false, true, false, true, true },
        { 2, 5, 6, 9, 20, 21, 22, 23, 27, 28 } },
    { "GrilleNouvellePiece", { ZoneFocus::Grille, false, true }, { 1, 3, 5, 9, 11, 12, 20, 21, 23 } },
    { "GrillePieceStockee", { ZoneFocus::Grille, false, false }, { 1, 2, 3, 9, 11, 12, 20, 21, 23 } },
    { "GrillePendantUnModele", { ZoneFocus::Grille, false, true, true }, { 1, 3, 9, 11, 12, 20, 21, 23 } },
    { "ChampsDeLaPiece", { ZoneFocus::Champs, false, true }, { 1, 5, 9 } },
    { "Ailleurs", { ZoneFocus::Autre, false, false }, { 2, 9 } },
};
INSTANTIATE_TEST_SUITE_P(Zones, EtatBoutonsTest, ::testing::ValuesIn(kBoutons),
    [](const auto& i) { return std::string(i.param.nom); });

// ---------------------------------------------------------------------------------------------
// Markers, band lines, wheel, scroll bar

TEST(Marqueurs, CouleursEtLettres)
{
    // The letter passed in is a code and not the letter drawn: G shows an E and C shows a T.
    const auto g = MarqueurInfo(u'G');
    // ASSERT stops the test here, because the lines below dereference the result.
    ASSERT_TRUE(g);
    EXPECT_EQ(g->couleur, vb::RGB(255, 192, 255));
    EXPECT_EQ(g->lettre, u'E');
    EXPECT_EQ(g->couleurLettre, 0);
    const auto c = MarqueurInfo(u'C');
    ASSERT_TRUE(c);
    EXPECT_EQ(c->couleur, vb::RGB(0, 128, 0));
    EXPECT_EQ(c->lettre, u'T');
    EXPECT_EQ(c->couleurLettre, vb::RGB(255, 255, 255));
    // An unknown code or a blank gives no marker at all, rather than a default one.
    EXPECT_FALSE(MarqueurInfo(u'Z'));
    EXPECT_FALSE(MarqueurInfo(u' '));
}

// The marker font is smaller than the band's, and its family changes between 9.5 and 10: "MS Sans
// Serif" at 10, "Small Fonts" at 9.5.
TEST(Marqueurs, PoliceEtBoites)
{
    EXPECT_EQ(PoliceDesMarqueurs(12).taille, 9.75);
    EXPECT_EQ(PoliceDesMarqueurs(10).nom, QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(PoliceDesMarqueurs(10).taille, 8.25);
    EXPECT_EQ(PoliceDesMarqueurs(9.5).nom, QStringLiteral("Small Fonts"));
    EXPECT_EQ(PoliceDesMarqueurs(9.5).taille, 7);
    EXPECT_EQ(PoliceDesMarqueurs(5).taille, 4);
    // A narrow letter: the box is as wide as the cell is high less 6 pixels.
    const BoiteMarqueur etroite = BoiteDeMarqueur(10, 5, 0, 20);
    // 20 - 6 = 14 pixels wide, and 16 - 2 = 14 high, so a narrow letter gets a square box.
    EXPECT_EQ(etroite.droite - etroite.gauche, 14);
    EXPECT_EQ(etroite.haut, 2);
    EXPECT_EQ(etroite.bas, 16);
    const BoiteMarqueur large = BoiteDeMarqueur(10, 20, 0, 20);
    // A letter 20 pixels wide no longer fits in 14, so the box follows the letter instead, with 3
    // pixels more.
    EXPECT_EQ(large.droite - large.gauche, 23);
}

// 13 gives 16 and 14 gives 18, never the odd 17. The 13.6 case gives the same height as 14, so the
// fraction of a font height is not simply dropped.
TEST(Bande, HauteurDeLigneToujoursPaire)
{
    EXPECT_EQ(HauteurLigneBande(14), 18);
    EXPECT_EQ(HauteurLigneBande(13), 16);
    EXPECT_EQ(HauteurLigneBande(13.6), 18);
}

// A turn of less than 120, one wheel notch on Windows, moves nothing in either direction. The
// scroll bar is turned into keystrokes in SendKeys notation from its new position, the current
// line and the last line.
TEST(Bande, MoletteEtBarreDeDefilement)
{
    EXPECT_EQ(DeplacementMolette(119), 0);
    EXPECT_EQ(DeplacementMolette(-119), 0);
    EXPECT_EQ(DeplacementMolette(120), -1);
    EXPECT_EQ(DeplacementMolette(-480), -2);
    // No movement, no key: an empty string.
    EXPECT_EQ(TouchesDefilement(3, 3, 9), QString());
    // Reaching either end of the bar sends a page key whatever the distance. In between, the
    // difference is sent as arrows: from 5 to 2 is three times up, from 5 to 7 twice down.
    EXPECT_EQ(TouchesDefilement(9, 3, 9), QStringLiteral("{PGDN}"));
    EXPECT_EQ(TouchesDefilement(1, 3, 9), QStringLiteral("{PGUP}"));
    EXPECT_EQ(TouchesDefilement(2, 5, 9), QStringLiteral("{UP 3}"));
    EXPECT_EQ(TouchesDefilement(7, 5, 9), QStringLiteral("{DOWN 2}"));
}

TEST(Boutons, NoteEtConsultation)
{
    // Without the flag the number is left out even though 12 is given, and the trailing space
    // stays.
    EXPECT_EQ(TitreNote(12, false), QStringLiteral("Note pièce "));
    EXPECT_EQ(TitreNote(12, true), QStringLiteral("Note pièce N°12"));
    // Joins account and journal with a bar, so that one comparison also shows which of the two was
    // left empty.
    const auto cible = [](const char* e36) -> QString {
        const Consultation c = CibleConsultation(QStringLiteral("411000"), QStringLiteral("VE"), QString::fromUtf8(e36));
        return c.compte + u'|' + c.journal;
    };
    // An empty setting keeps both, "o" keeps the account alone and "J" the journal alone.
    EXPECT_EQ(cible(""), QStringLiteral("411000|VE"));
    EXPECT_EQ(cible("o"), QStringLiteral("411000|"));
    EXPECT_EQ(cible("J"), QStringLiteral("|VE"));
}

// ---------------------------------------------------------------------------------------------
// Preferences of the workstation

class PreferencesBandeTest : public SocieteEcritures
{
};

TEST_F(PreferencesBandeTest, SansPreferenceTexteNoirEtPoliceDeLaBande)
{
    EXPECT_EQ(CouleurBande(), 0);
    EXPECT_TRUE(LitPoliceBande().nom.isEmpty());
    // A stored colour that is not a number must read as black (0), like no colour at all.
    core::EcritIniAux(core::SectionPoste(), QStringLiteral("SaisieForeColor"), QStringLiteral("rouge"));
    EXPECT_EQ(CouleurBande(), 0);
}

// Writes then reads back through the workstation's settings, so both directions must agree on the
// keys and the text form.
TEST_F(PreferencesBandeTest, CouleurEtPoliceRelues)
{
    EcritCouleurBande(vb::RGB(0, 0, 128));
    EXPECT_EQ(CouleurBande(), vb::RGB(0, 0, 128));
    EcritPoliceBande({ QStringLiteral("Arial"), 9.6, true, false });
    const PoliceBande p = LitPoliceBande();
    EXPECT_EQ(p.nom, QStringLiteral("Arial"));
    // The size comes back as a whole number: 9.6 is read as 10.
    EXPECT_EQ(p.taille, 10);
    EXPECT_TRUE(p.gras);
    EXPECT_FALSE(p.italique);
    // Booleans are stored the Visual Basic way, True being -1. The literal section name also pins
    // down where the preference is kept.
    EXPECT_EQ(core::LitIniAux(QStringLiteral("Poste : 01"), QStringLiteral("SaisieFontBold")), QStringLiteral("-1"));
}

// ---------------------------------------------------------------------------------------------
// Deleting a voucher, two workstations

class SuppressionPiece : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, then the second workstation, then the accounts, then the
        // invoice whose deletion is tested.
        SocieteEcritures::SetUp();
        ASSERT_TRUE(autre.InitTache());
        plan();
        piece = facture(vb::Variant(vb::DateSerial(2008, 3, 10))).Piece;
    }
    void TearDown() override
    {
        // The second workstation lets go of its state before the base class takes down the data
        // folder they share.
        autre.reinitialise();
        SocieteEcritures::TearDown();
    }
    // ReserveTache answers with an empty text on success and describes the conflict otherwise. The
    // question is asked by trying: when the answer is false, the other workstation now holds the
    // key, and a test that goes on must release it.
    bool reserveeIci(const QString& cle) { return !autre.ReserveTache(cle, cle).isEmpty(); }
    long lignesDeLaPiece() { return nombre(QStringLiteral("Ecritures WHERE Piece = ") + QString::number(piece)); }
    // Key under which a voucher being deleted is reserved: the task number, an equals sign and the
    // voucher number.
    QString cle26() const { return QStringLiteral("26=") + QString::number(piece); }

    company::RegistreTaches autre; // a second workstation on the same data folder
    long piece = 0;
};

// The refusal shows one message, and the three lines of the invoice stay in place.
TEST_F(SuppressionPiece, SansLeDroitRienNEstSupprime)
{
    session::droit(26).Refusee = true;
    EXPECT_FALSE(SupprimePieceSaisie(piece));
    ASSERT_EQ(textesBoites().size(), 1);
    EXPECT_EQ(textesBoites().at(0), QStringLiteral("Vous n'avez pas les droits nécessaires\n pour supprimer la pièce."));
    EXPECT_EQ(lignesDeLaPiece(), 3);
    session::droit(26).Refusee = false;
}

// Open on another workstation (key 25) or being deleted there (26).
TEST_F(SuppressionPiece, UnePieceOuverteAilleursDemandeDeLaLiberer)
{
    for (const QString& option : { QStringLiteral("25="), QStringLiteral("26=") }) {
        const QString cle = option + QString::number(piece);
        // Clears the boxes of the previous pass, so that the count below concerns this one only.
        ecran->vide();
        ASSERT_TRUE(autre.ReserveTache(cle, cle).isEmpty());
        EXPECT_FALSE(SupprimePieceSaisie(piece));
        ASSERT_EQ(ecran->boites().size(), 1) << cle.toStdString();
        EXPECT_TRUE(ecran->boites().at(0).texte.endsWith(QStringLiteral("\n\nAvant de supprimer cette pièce, il faut\nla libérer.")))
            << ecran->boites().at(0).texte.toStdString();
        EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Suppression ") + QString::number(piece) + QStringLiteral(" refusée"));
        // The other workstation's task comes first: what it does, on which voucher, which workstation.
        const QString texte = ecran->boites().at(0).texte;
        EXPECT_TRUE(texte.startsWith(QStringLiteral("Travail en cours ("))) << texte.toStdString();
        EXPECT_TRUE(texte.contains(QStringLiteral(" : ") + QString::number(piece) + u')')) << texte.toStdString();
        EXPECT_TRUE(texte.contains(QStringLiteral(" poste"))) << texte.toStdString();
        EXPECT_EQ(lignesDeLaPiece(), 3);
        // The other workstation must give up its own key first; in the second pass this is the
        // very key tested on the next line.
        autre.EnleveTache(cle);
        EXPECT_FALSE(reserveeIci(cle26())) << "no reservation is kept";
        // The check above has just reserved this key for the other workstation. It is released
        // here, otherwise the pass with "26=" would start from a key already held.
        autre.EnleveTache(cle26());
    }
}

struct CasConflit
{
    const char* nom;
    const char* cle;
    // End of the expected message, with "@" written for each line break and replaced before the
    // comparison.
    const char* fin;
};
void PrintTo(const CasConflit& c, std::ostream* os) { *os << c.nom; }

// Derives from the deletion fixture to reuse the voucher and the second workstation; only the
// conflicting key changes from case to case.
class ConflitSuppression : public SuppressionPiece, public ::testing::WithParamInterface<CasConflit>
{
};

// Unlike the conflicts on the voucher itself, these concern an account or the journal. The
// deletion gives up, and its own reservation must not outlive the refusal or the voucher would
// stay blocked for other workstations.
TEST_P(ConflitSuppression, UnCompteOuLeJournalEnCoursAilleursEmpeche)
{
    const QString cle = QString::fromUtf8(GetParam().cle);
    ASSERT_TRUE(autre.ReserveTache(cle, cle).isEmpty());
    EXPECT_FALSE(SupprimePieceSaisie(piece));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Suppression impossible"));
    EXPECT_TRUE(ecran->boites().at(0).texte.endsWith(QString::fromUtf8(GetParam().fin).replace(u'@', u'\n')))
        << ecran->boites().at(0).texte.toStdString();
    EXPECT_EQ(lignesDeLaPiece(), 3);
    EXPECT_FALSE(reserveeIci(cle26())) << "the reservation under 26 is released";
}

// Tasks 41, 46 and 47 are held on an account and 50 on a journal. The last three end with the same
// message.
const CasConflit kConflits[] = {
    { "Lettrage", "41=706000", "@Le poste ci-dessus est en cours@ de lettrage." },
    { "Releve", "46=411000", "@Le poste ci-dessus est en cours@ de rapprochement bancaire." },
    { "RapprochementManuel", "47=445710", "@Le poste ci-dessus est en cours@ de rapprochement bancaire." },
    { "RapprochementDuJournal", "50=VE", "@Le poste ci-dessus est en cours@ de rapprochement bancaire." },
};
INSTANTIATE_TEST_SUITE_P(Taches, ConflitSuppression, ::testing::ValuesIn(kConflits),
    [](const auto& i) { return std::string(i.param.nom); });

TEST_F(SuppressionPiece, ConfirmeeLaPieceEstSupprimeeEtLiberee)
{
    // The answer is prepared before the call, because the question is asked while it runs.
    ecran->reponds(QStringLiteral("Oui"));
    EXPECT_TRUE(SupprimePieceSaisie(piece));
    EXPECT_EQ(lignesDeLaPiece(), 0);
    // The header goes with its lines: nothing may stay in either table.
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt WHERE Piece = ") + QString::number(piece)), 0);
    EXPECT_FALSE(reserveeIci(cle26()));
}

// ---------------------------------------------------------------------------------------------
// Line codes after an insertion

TEST(CodesLignes, ApresUneInsertion)
{
    const QStringList codes { "000", "001", "002" };
    EXPECT_EQ(CodesApresInsertion(codes, 0), QStringList({ "000", "001", "002", "003" }));
    EXPECT_EQ(CodesApresInsertion(codes, 2), QStringList({ "002", "003" }));
    EXPECT_EQ(CodesApresInsertion(codes, 3), QStringList({ "003" }));
    // Numbering continues from the line before the insertion, 000, so the gap up to 005 is closed.
    EXPECT_EQ(CodesApresInsertion({ "000", "005", "006" }, 1), QStringList({ "001", "002", "003" }));
    // The new line would take ZZZ, leaving no code for the line that has it now, so the whole
    // insertion is refused with an empty list.
    EXPECT_EQ(CodesApresInsertion({ "ZZY", "ZZZ" }, 1), QStringList());
}

class RenumerotationLignes : public SocieteEcritures
{
protected:
    // Sorted by Numero and not by Ligne, so the lines keep their order while their codes change
    // and a code on the wrong line is seen.
    QStringList codes(long piece)
    {
        QStringList c;
        dao::Recordset rs = db().OpenRecordset(
            QStringLiteral("SELECT Ligne FROM Ecritures WHERE Piece = %1 ORDER BY Numero").arg(piece), dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            c << vb::CStr(rs(0).Value());
            rs.MoveNext();
        }
        return c;
    }
    // Same order as codes(), so both lists can be used with the same index.
    QList<long> numeros(long piece)
    {
        QList<long> n;
        dao::Recordset rs = db().OpenRecordset(
            QStringLiteral("SELECT Numero FROM Ecritures WHERE Piece = %1 ORDER BY Numero").arg(piece), dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            n << vb::CLng(rs(0).Value());
            rs.MoveNext();
        }
        return n;
    }
};

TEST_F(RenumerotationLignes, AvantLaPremiereLigneChaqueLigneSuivanteEstRenumerotee)
{
    plan();
    const long piece = facture(vb::Variant(vb::DateSerial(2008, 3, 10))).Piece;
    ASSERT_EQ(codes(piece), QStringList({ "000", "001", "002" }));
    // Entry 0 is for the line about to be inserted, so the stored lines take the entries from 1
    // on.
    const QStringList nouveaux = CodesApresInsertion(codes(piece), 0);
    const QList<long> n = numeros(piece);
    // Each entry gives the line's Numero, the code it should have now and its new code. Taken in
    // this order, 000 would become 001 while the next line still holds 001, so the lines cannot
    // simply be updated from first to last.
    EXPECT_TRUE(RenumeroteLignes({ { n[0], "000", nouveaux[1] }, { n[1], "001", nouveaux[2] }, { n[2], "002", nouveaux[3] } }));
    EXPECT_EQ(codes(piece), QStringList({ "001", "002", "003" }));
}

TEST_F(RenumerotationLignes, DesCodesQuiDescendentPassentSansCollision)
{
    plan();
    const long piece = facture(vb::Variant(vb::DateSerial(2008, 3, 10))).Piece;
    const QList<long> n = numeros(piece);
    // Leaves a gap after 000, so that the codes of the second and third lines go down while the
    // first goes up.
    execute(QStringLiteral("UPDATE Ecritures SET Ligne = '003' WHERE Numero = %1").arg(n[1]));
    execute(QStringLiteral("UPDATE Ecritures SET Ligne = '004' WHERE Numero = %1").arg(n[2]));
    // A line inserted before the first: the stored ones take 001, 002 and 003.
    EXPECT_TRUE(RenumeroteLignes({ { n[0], "000", "001" }, { n[1], "003", "002" }, { n[2], "004", "003" } }));
    EXPECT_EQ(codes(piece), QStringList({ "001", "002", "003" }));
}

TEST_F(RenumerotationLignes, UnEchecNeChangeAucuneLigne)
{
    plan();
    const long piece = facture(vb::Variant(vb::DateSerial(2008, 3, 10))).Piece;
    const QList<long> n = numeros(piece);
    // The first line was deleted meanwhile on another workstation: the second stays as it was.
    execute(QStringLiteral("DELETE FROM Ecritures WHERE Numero = %1").arg(n[0]));
    // One line that can no longer be found makes the whole call fail, although the other two could
    // have been renumbered.
    EXPECT_FALSE(RenumeroteLignes({ { n[0], "000", "001" }, { n[1], "001", "002" }, { n[2], "002", "003" } }));
    EXPECT_EQ(codes(piece), QStringList({ "001", "002" }));
}

} // namespace
