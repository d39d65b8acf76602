// Moves, refusals and the order of the host's call-backs, as the entry windows rely on them.

#include "tests/grid/grille_test.h"

namespace grid {
namespace {

// The callbacks these tests observe are opted into through the style. A test that checks their
// order or queues refusals passes this mask to prepareMemoire.
constexpr long Rappels = style::CelluleLostFocus | style::CelluleGotFocus | style::LigneGotFocus | style::LigneLostFocus;

struct CasMouvement
{
    const char* nom;
    long style;
    // 0 leaves the default limit, so moving past the last filled line can open a new one; 5 on
    // five filled lines blocks that.
    int maxLigne;
    int ligneDepart;
    const char* colonneDepart;
    int code;
    // What Deplacement returns, which is not the same as "the cursor moved": going back to the
    // header returns true with the cursor where it was.
    bool resultat;
    int ligne;
    const char* colonne;
    // The host calls in exact order. An empty list means the move was turned down before the host
    // heard of it.
    QStringList appels;
    // Queued answers, 0 being a refusal of the cell; the line's answers below use false. Both
    // default to empty so that rows without a refusal can leave them out.
    QList<int> reponsesCellule = {};
    QList<bool> reponsesLigne = {};
};

class Mouvement : public GrilleTest, public ::testing::WithParamInterface<CasMouvement>
{
};

const QStringList CelluleSeule { "CelluleLostFocus", "CelluleGotFocus" };
// Leaving goes from the cell out to the line, entering from the line in to the cell. A host can
// thus open or close columns in LigneGotFocus before the grid settles on a cell.
const QStringList LigneEtCellule { "CelluleLostFocus", "LigneLostFocus", "LigneGotFocus", "CelluleGotFocus" };

TEST_P(Mouvement, SuitLaTableDesRefusEtLOrdreDesRappels)
{
    const CasMouvement& c = GetParam();
    prepareMemoire(Rappels | c.style, c.maxLigne);
    remplit(5);
    grille.GotFocus();
    grille.MoveCellule(c.ligneDepart, QString::fromUtf8(c.colonneDepart));
    // Checks the starting cell first: a wrong start would make the failures that follow
    // misleading.
    ASSERT_EQ(grille.CurLig(), c.ligneDepart);
    ASSERT_EQ(grille.Curcol(), QString::fromUtf8(c.colonneDepart));
    // Getting to the starting cell already called the host, so the journal is emptied here. The
    // answers are queued after that for the same reason: queued sooner, the set-up moves could use
    // them up.
    hote.efface();
    for (int r : c.reponsesCellule) hote.reponsesCellule.enqueue(r);
    for (bool r : c.reponsesLigne) hote.reponsesLigne.enqueue(r);
    EXPECT_EQ(grille.Deplacement(c.code), c.resultat);
    EXPECT_EQ(grille.CurLig(), c.ligne);
    EXPECT_EQ(grille.Curcol(), QString::fromUtf8(c.colonne));
    EXPECT_EQ(hote.appels(), c.appels);
}

INSTANTIATE_TEST_SUITE_P(Deplacement, Mouvement,
    ::testing::Values(
        CasMouvement { "LigneSuivante", 0, 0, 1, "A", deplacement::Bas, true, 2, "A", LigneEtCellule },
        CasMouvement { "LignePrecedente", 0, 0, 3, "B", deplacement::Haut, true, 2, "B", LigneEtCellule },
        CasMouvement { "CelluleSuivanteSurLaLigne", 0, 0, 1, "A", deplacement::Suivante, true, 1, "B", CelluleSeule },
        CasMouvement { "CelluleSuivanteEnFinDeLigne", 0, 0, 1, "C", deplacement::Suivante, true, 2, "A", LigneEtCellule },
        CasMouvement { "CellulePrecedenteEnDebutDeLigne", 0, 0, 2, "A", deplacement::Precedente, true, 1, "C", LigneEtCellule },
        CasMouvement { "DerniereCelluleCreeUneLigne", 0, 0, 5, "C", deplacement::Suivante, true, 6, "A", LigneEtCellule },
        CasMouvement { "DerniereCelluleSansLigneLibre", style::SansLigneLibre, 0, 5, "C", deplacement::Suivante, false, 5, "C", {} },
        CasMouvement { "BasSurLaDerniereSansLigneLibre", style::SansLigneLibre, 0, 5, "A", deplacement::Bas, false, 5, "A", {} },
        CasMouvement { "BasSurLaLigneMaximum", 0, 5, 5, "A", deplacement::Bas, false, 5, "A", {} },
        CasMouvement { "HautSurLaPremiere", 0, 0, 1, "B", deplacement::Haut, false, 1, "B", {} },
        CasMouvement { "PrecedentePremiereCellule", 0, 0, 1, "A", deplacement::Precedente, false, 1, "A", {} },
        CasMouvement { "PrecedenteVersLEnTete", style::RetourEntete, 0, 1, "A", deplacement::Precedente, true, 1, "A",
            { "CelluleLostFocus", "retourentete2" } },
        CasMouvement { "HautVersLEnTete", style::RetourEntete, 0, 1, "B", deplacement::Haut, true, 1, "B",
            { "CelluleLostFocus", "retourentete2" } },
        CasMouvement { "PremiereLigne", 0, 0, 4, "B", deplacement::Premiere, true, 1, "B", LigneEtCellule },
        CasMouvement { "PremiereLigneDejaLa", 0, 0, 1, "B", deplacement::Premiere, false, 1, "B", {} },
        CasMouvement { "DerniereLigne", 0, 0, 1, "A", deplacement::Derniere, true, 5, "A", LigneEtCellule },
        CasMouvement { "PremiereSaisissable", 0, 0, 3, "C", deplacement::PremiereSaisissable, true, 3, "A", LigneEtCellule },
        CasMouvement { "SansMouvement", 0, 0, 3, "B", deplacement::SansMouvement, true, 3, "B",
            { "CelluleLostFocus", "LigneLostFocus", "CelluleGotFocus" } },
        CasMouvement { "CelluleRefusee", 0, 0, 2, "A", deplacement::Bas, false, 2, "A", { "CelluleLostFocus" }, { 0 } },
        CasMouvement { "LigneRefusee", 0, 0, 2, "B", deplacement::Bas, false, 2, "B", { "CelluleLostFocus", "LigneLostFocus" },
            {}, { false } },
        CasMouvement { "ForcerSortieApresLeMouvement", style::ForcerSortie, 0, 1, "A", deplacement::Bas, true, 2, "A",
            LigneEtCellule + QStringList { "ForcerSortie" } }),
    [](const auto& i) { return std::string(i.param.nom); });

using Navigation = GrilleTest;

TEST_F(Navigation, LesRappelsPortentLeNomDeLaGrilleEtLaCause)
{
    prepareMemoire(Rappels);
    remplit(3);
    grille.NomScroll(QStringLiteral("TVA"));
    grille.GotFocus();
    hote.efface();
    grille.Deplacement(deplacement::Bas);
    for (const auto& a : hote.journal()) {
        EXPECT_EQ(a.nom, QStringLiteral("TVA")) << a.membre.toStdString();
        // The cause a host reads is the code of the move itself, so it can tell a step down from
        // another way of leaving the cell.
        EXPECT_EQ(a.cause, deplacement::Bas) << a.membre.toStdString();
    }
    EXPECT_EQ(hote.journal()[2].ligne, 2); // LigneGotFocus on the new line
}

TEST_F(Navigation, UnRefusDeCelluleGardeLaSaisieSurLaCellule)
{
    prepareMemoire(Rappels);
    remplit(3);
    grille.GotFocus();
    ecran.texteChamp = QStringLiteral("tapé");
    ecran.messages.clear();
    hote.reponsesCellule.enqueue(0);
    EXPECT_FALSE(grille.Deplacement(deplacement::Bas));
    // The value typed is already in the cell, and the field keeps editing it.
    EXPECT_EQ(vb::CStr(grille.DonneeL(1, QStringLiteral("A"))), QStringLiteral("tapé"));
    EXPECT_EQ(ecran.messages.last(), MsgSaisieMaintenue);
    EXPECT_FALSE(ecran.champParque());
}

TEST_F(Navigation, ErrScrollPendantLigneLostFocusArreteLeMouvement)
{
    prepareMemoire(Rappels);
    remplit(3);
    grille.GotFocus();
    hote.efface();
    hote.pendant = [&](const QString& membre) {
        // A host can also stop the move from inside the call by raising the error flag. That works
        // like a false answer: no entering call follows and the line stays 1.
        if (membre == QLatin1String("LigneLostFocus")) grille.ErrScroll(1);
    };
    EXPECT_FALSE(grille.Deplacement(deplacement::Bas));
    EXPECT_EQ(grille.CurLig(), 1);
    EXPECT_EQ(hote.appels(), QStringList({ "CelluleLostFocus", "LigneLostFocus" }));
}

TEST_F(Navigation, UnMouvementParNumeroDeLigneRefuseGardeLaLigneEtReussit)
{
    prepareMemoire(Rappels);
    remplit(5);
    grille.GotFocus();
    hote.reponsesLigne.enqueue(false);
    EXPECT_TRUE(grille.Deplacement(std::nullopt, 4, vb::Variant(QStringLiteral("B"))));
    EXPECT_EQ(grille.CurLig(), 1);
    EXPECT_EQ(grille.Curcol(), QStringLiteral("B"));
}

TEST_F(Navigation, UneColonneNonSaisissableRenvoieALaSuivanteSaisissable)
{
    grille.ecran(&ecran);
    grille.Form(&hote);
    grille.Style(style::Memoire);
    grille.AddCol(nouvelleColonne(QStringLiteral("A")));
    // Style 8 closes B and D to entry, leaving A and C as the stops on each line.
    grille.AddCol(nouvelleColonne(QStringLiteral("B"), 60, types::Texte, 8));
    grille.AddCol(nouvelleColonne(QStringLiteral("C")));
    grille.AddCol(nouvelleColonne(QStringLiteral("D"), 60, types::Texte, 8));
    grille.FinParam();
    remplit(2);
    grille.GotFocus();
    grille.MoveCellule(1, QStringLiteral("B"));
    EXPECT_EQ(grille.Curcol(), QStringLiteral("C"));
    grille.MoveCellule(1, QStringLiteral("D"));
    EXPECT_EQ(grille.CurLig(), 2);
    EXPECT_EQ(grille.Curcol(), QStringLiteral("A"));
    // The cursor is already in that cell, so there is no move to make and the result is false.
    EXPECT_FALSE(grille.MoveCellule(2, QStringLiteral("A")));
}

// A host that opens B and C only on a line with a code in A, as it enters the line: an inserted
// line, or the free line after the last, is entered in A (looking back from the column the
// cursor was in) instead of sending the cursor on to the next line.
TEST_F(Navigation, UneLigneSansColonneSaisissableApresLeCurseurSeSaisitPlusTot)
{
    prepareMemoire(Rappels);
    remplit(3);
    // Installed before GotFocus so that the first line entered goes through the rule as well.
    hote.pendant = [&](const QString& membre) {
        if (membre != QLatin1String("LigneGotFocus")) return;
        // Donnee without a line number reads the current line, which at LigneGotFocus is already
        // the one being entered.
        const bool code = !vb::CStr(grille.Donnee(QStringLiteral("A"))).isEmpty();
        for (const char* id : { "B", "C" })
            grille.GetCol(QString::fromLatin1(id))->Style = code ? stylecol::ParDefaut : stylecol::Popup;
    };
    grille.GotFocus();
    grille.MoveCellule(2, QStringLiteral("B"));
    grille.Insere();
    EXPECT_EQ(grille.CurLig(), 2);
    EXPECT_EQ(grille.CurMaxLigne(), 4);
    EXPECT_EQ(grille.Curcol(), QStringLiteral("A"));
    grille.MoveCellule(4, QStringLiteral("C"));
    grille.Deplacement(deplacement::Bas);
    EXPECT_EQ(grille.CurLig(), 5);
    EXPECT_EQ(grille.Curcol(), QStringLiteral("A"));
    EXPECT_EQ(grille.CurMaxLigne(), 5);
}

TEST_F(Navigation, UneColonneNonAfficheeEstSignalee)
{
    prepareMemoire();
    remplit(2);
    grille.GotFocus();
    grille.colonne(2)->Localisation = 0;
    grille.Curcol(QStringLiteral("B"));
    // Localisation is still 0 at this point, yet the second box speaks of the width: the width is
    // checked first. Both attempts leave the cursor in A.
    grille.colonne(2)->Largeur = 0;
    grille.Curcol(QStringLiteral("B"));
    EXPECT_EQ(textesBoites(), QStringList({ "La colonne 'B'\nn'est pas gérée !\nPour cela veuillez revoir votre paramétrage.",
                                  "Colonne : non accessible (Largeur 0)!" }));
    EXPECT_EQ(grille.Curcol(), QStringLiteral("A"));
}

TEST_F(Navigation, UnDeplacementDUneLigneHorsDeLaVueDecaleLImage)
{
    prepareMemoire();
    remplit(30);
    grille.GotFocus();
    grille.CurLig(grille.NbLigne());
    const int decalages = ecran.decalages;
    grille.Deplacement(deplacement::Bas);
    EXPECT_EQ(grille.PremiereLigneAff(), 2);
    // One step must shift the image once, not repaint it. The texts then show that the shifted
    // part and the newly drawn bottom line agree: a2 at the top, a12 at the bottom.
    EXPECT_EQ(ecran.decalages, decalages + 1);
    EXPECT_EQ(ecran.texteA(grille.zoneTexte(1, grille.NbLigne())), QStringLiteral("a%1").arg(grille.NbLigne() + 1));
    EXPECT_EQ(ecran.texteA(grille.zoneTexte(1, 1)), QStringLiteral("a2"));
    grille.Deplacement(deplacement::PageBas);
    EXPECT_EQ(grille.CurLig(), 2 * grille.NbLigne());
    EXPECT_EQ(ecran.val, grille.CurLig());
}

TEST_F(Navigation, HorsSaisieLeCurseurDeLigneSuitLaLigne)
{
    prepareMemoire();
    remplit(5);
    grille.Saisie(0);
    grille.GotFocus();
    // The list holds a single position before and after the move, which shows that the old line
    // cursor is erased before the new one counts.
    EXPECT_EQ(ecran.curseurs(), QList<int>({ grille.zoneTexte(1, 1).top() }));
    grille.Deplacement(deplacement::Bas);
    EXPECT_EQ(ecran.curseurs(), QList<int>({ grille.zoneTexte(1, 2).top() }));
    EXPECT_TRUE(ecran.champParque());
}

TEST_F(Navigation, LeCurseurDeLigneMasqueNeSeDessinePas)
{
    prepareMemoire();
    remplit(5);
    grille.Saisie(0);
    // -1 is the Visual Basic true value. The set-up is otherwise that of the previous test, so the
    // empty list is due to this call.
    grille.SansBarre(-1);
    grille.GotFocus();
    EXPECT_TRUE(ecran.curseurs().isEmpty());
}

// ---------------------------------------------------------------- the focus

TEST_F(Navigation, SortirDeLaGrillePasseParLaCelluleLaLigneEtSortieScroll)
{
    prepareMemoire(Rappels);
    remplit(2);
    grille.GotFocus();
    EXPECT_TRUE(grille.DansScroll());
    hote.efface();
    // The screen must already report where the focus went, since SaisieLostFocus looks at it to
    // decide whether the grid is really being left.
    ecran.focusActuel = Ecran::Focus::Autre;
    // -1 says the grid was left. SortieScroll comes last, after both the cell and the line have
    // accepted.
    EXPECT_EQ(grille.SaisieLostFocus(), -1);
    EXPECT_EQ(hote.appels(), QStringList({ "CelluleLostFocus", "LigneLostFocus", "SortieScroll" }));
    EXPECT_FALSE(grille.DansScroll());
    EXPECT_EQ(grille.Cause(), cause::Repos);
}

TEST_F(Navigation, UnRefusALaSortieGardeLeFocusDansLaGrille)
{
    prepareMemoire(Rappels);
    remplit(2);
    grille.GotFocus();
    hote.efface();
    hote.reponsesCellule.enqueue(0);
    ecran.focusActuel = Ecran::Focus::Autre;
    // 0 says the focus stays. The refusal by the cell ends the sequence, so neither the line nor
    // SortieScroll is called and the field remains in place.
    EXPECT_EQ(grille.SaisieLostFocus(), 0);
    EXPECT_EQ(hote.appels(), QStringList({ "CelluleLostFocus" }));
    EXPECT_TRUE(grille.DansScroll());
    EXPECT_FALSE(ecran.champParque());
}

TEST_F(Navigation, LeFocusSurLaBarreOuUneAutreFenetreNEstPasUneSortie)
{
    prepareMemoire(Rappels);
    remplit(2);
    grille.GotFocus();
    hote.efface();
    ecran.focusActuel = Ecran::Focus::Barre;
    EXPECT_EQ(grille.SaisieLostFocus(), 0);
    ecran.focusActuel = Ecran::Focus::Autre;
    // The focus is elsewhere again, but this time the window is inactive: switching windows must
    // not validate the cell or tell the host that the grid was left.
    ecran.active = false;
    EXPECT_EQ(grille.SaisieLostFocus(), 0);
    EXPECT_TRUE(hote.appels().isEmpty());
    EXPECT_TRUE(grille.DansScroll());
}

TEST_F(Navigation, GotFocusEnPlacementInitialNeFaitRien)
{
    prepareMemoire(Rappels);
    // While this mode is on, GotFocus returns -1 without entering the grid or calling the host.
    grille.ModePlacementInitial(-1);
    EXPECT_EQ(grille.GotFocus(), -1);
    EXPECT_FALSE(grille.DansScroll());
    EXPECT_TRUE(hote.appels().isEmpty());
}

TEST_F(Navigation, UnNombreEstEditeEtStockeCommeUnDouble)
{
    prepareMemoire();
    grille.GotFocus();
    grille.Curcol(QStringLiteral("C"));
    EXPECT_EQ(ecran.type, types::Nombre);
    // The cell has no value yet, and a number column shows that as 0.
    EXPECT_EQ(ecran.valeur, 0);
    ecran.valeur = 12.5;
    // The move is what writes the field into the cell. Checking the kind as well as the value
    // makes sure that 12.5 is kept as a number and not as text.
    grille.Deplacement(deplacement::Bas);
    const vb::Variant v = grille.DonneeL(1, 3);
    EXPECT_EQ(v.kind(), vb::Kind::Double);
    EXPECT_EQ(v.reelBrut(), 12.5);
}

TEST_F(Navigation, UneDateSaisieEstStockeeParSonJourSonMoisEtSonAnnee)
{
    grille.ecran(&ecran);
    grille.Form(&hote);
    grille.Style(style::Memoire);
    grille.AddCol(nouvelleColonne(QStringLiteral("D"), 60, types::Date));
    grille.FinParam();
    grille.GotFocus();
    // The three parts are put together as day/month/year on two digits each: 5, 3 and 8 become
    // 05/03/08.
    ecran.jour = 5, ecran.mois = 3, ecran.annee = 8;
    grille.Deplacement(deplacement::Bas);
    EXPECT_EQ(vb::CStr(grille.DonneeL(1, 1)), QStringLiteral("05/03/08"));
    ecran.jour = 0;
    grille.Deplacement(deplacement::Haut);
    EXPECT_EQ(vb::CStr(grille.DonneeL(2, 1)), QString());
}

TEST_F(Navigation, UneCelluleEncadreeNeMontrePasLeChampDeSaisie)
{
    grille.ecran(&ecran);
    grille.Form(&hote);
    grille.Style(style::Memoire);
    grille.AddCol(nouvelleColonne(QStringLiteral("A")));
    // An image column can be entered without being typed in: the cursor stops on it, but it is
    // shown by a frame while the field stays parked and read-only.
    grille.AddCol(nouvelleColonne(QStringLiteral("OK"), 30, types::Nombre, stylecol::Image | stylecol::Saisissable));
    grille.FinParam();
    remplit(0);
    grille.GotFocus();
    grille.Curcol(QStringLiteral("OK"));
    EXPECT_TRUE(ecran.champParque());
    EXPECT_TRUE(ecran.lecture);
    // Stops the test here if no frame was drawn, since last() needs a list that is not empty.
    ASSERT_FALSE(ecran.cadres.isEmpty());
    EXPECT_EQ(ecran.cadres.last().second, 0xC0C0C0);
    EXPECT_EQ(ecran.format, QStringLiteral("2.0"));
}

} // namespace
} // namespace grid
