// The amounts the entry window computes: which amount cells may be typed, the counter-value, the
// formulas of model lines as the window evaluates them, the proposed amount, and a model laid into
// a grid in memory.

#include "core/etat.h"
#include "entry/calculmodele.h"
#include "entry/montants.h"
#include "grille_saisie.h"

#include <QMap>

namespace style = entry::style;

namespace {

// ---------------------------------------------------------------- styles of the amount cells

struct CasStyles
{
    const char* nom;
    bool sansCompte;
    double debit, credit;
    // With e40 on, a voucher in another currency has its company amounts closed and only the
    // currency ones typed. deviseDossier does the reverse and closes the currency cells.
    bool e40, deviseDossier;
    // The order is debit, currency debit, credit, currency credit, so { S, A, S, A } closes both
    // currency cells.
    entry::StylesLigneMontants styles;
};

class StylesMontantsTest : public ::testing::TestWithParam<CasStyles>
{
};

TEST_P(StylesMontantsTest, OuvreLesCellulesPermises)
{
    const CasStyles& c = GetParam();
    EXPECT_EQ(entry::StylesMontantsLigne(c.sansCompte, c.debit, c.credit, c.e40, c.deviseDossier), c.styles);
}

// One-letter names let each row of the table read as a pattern of open (S) and closed (A) cells.
constexpr int S = style::Saisie;
constexpr int A = style::Affichage;

// An amount on one side closes both cells of the other side. The last row has 100 and -100, which
// add up to 0, and the line is then treated like one without an amount: both sides stay open,
// apart from the currency cells that deviseDossier closes.
INSTANTIATE_TEST_SUITE_P(Saisie, StylesMontantsTest,
    ::testing::Values(CasStyles { "SansCompteToutEstFerme", true, 0, 0, false, false, { A, A, A, A } },
        CasStyles { "DeviseSansE40ToutEstOuvert", false, 0, 0, false, false, { S, S, S, S } },
        CasStyles { "DeviseAvecE40LesMontantsSocieteSontCalcules", false, 0, 0, true, false, { A, S, A, S } },
        CasStyles { "DebitTapeFermeLeCredit", false, 100, 0, false, false, { S, S, A, A } },
        CasStyles { "CreditTapeFermeLeDebit", false, 0, 100, false, false, { A, A, S, S } },
        CasStyles { "MonnaieDuDossierFermeLesDevises", false, 0, 0, false, true, { S, A, S, A } },
        CasStyles { "DebitEtCreditQuiSAnnulentRestentOuverts", false, 100, -100, false, true, { S, A, S, A } }),
    [](const ::testing::TestParamInfo<CasStyles>& info) { return std::string(info.param.nom); });

// ---------------------------------------------------------------- formulas

struct CasFormule
{
    const char* nom;
    const char* formule;
    // 1 asks for a debit and -1 for a credit. SOLDE takes its side from the totals instead.
    int sens;
    double taux;
    double totalDebit, totalCredit;
    // Allows negative amounts. It changes a SOLDE result only when the block itself holds a
    // negative amount, as the last SOLDE cases show.
    bool e90;
    const char* texte; // after the references ("" not checked)
    // The flag is true for a debit and false for a credit; the amount follows it.
    entry::MontantFormuleSaisie attendu;
};

// The block starts on grid line 1; lines 1 to 3 as the tests' voucher has them.
struct LignesBloc
{
    QMap<int, entry::LigneFormule> lignes;
    // QMap::value returns a default LigneFormule for a line that is not in the map, so a reference
    // to it reads as no account and zero amounts instead of failing.
    entry::LigneFormule operator()(int g) const { return lignes.value(g); }
};

class FormuleSaisieTest : public ::testing::TestWithParam<std::pair<CasFormule, LignesBloc>>
{
};

TEST_P(FormuleSaisieTest, CalculeLeMontantDeLaLigne)
{
    const auto& [c, bloc] = GetParam();
    entry::ContexteFormuleSaisie ctx;
    ctx.premiere = 1;
    ctx.ligne = 2;
    ctx.tauxTva = c.taux;
    ctx.totalDebit = c.totalDebit;
    ctx.totalCredit = c.totalCredit;
    ctx.negatifsPermis = c.e90;
    // The evaluator asks this callable for the lines it needs, which lets a map stand in for the
    // grid.
    ctx.lireLigne = bloc;
    // The rewritten text is an intermediate step, checked only where the case gives one. Its
    // suffix matters, because the VAT calculation depends on it: H marks a tax-excluded amount and
    // T a tax-included one.
    if (*c.texte) {
        EXPECT_EQ(entry::RemplaceReferencesSaisie(QString::fromUtf8(c.formule), ctx), QString::fromUtf8(c.texte));
    }
    EXPECT_EQ(entry::EvalueFormuleSaisie(QString::fromUtf8(c.formule), c.sens, ctx), c.attendu);
}

// The key is const int because that is the value type of std::map, through which QMap takes the
// list.
LignesBloc bloc(std::initializer_list<std::pair<const int, entry::LigneFormule>> lignes)
{
    return { QMap<int, entry::LigneFormule>(lignes) };
}

// A LigneFormule holds account, debit and credit. The account decides the suffix: 607000 gives H,
// while 411000 and 401000 give T.
const LignesBloc kChargeMille = bloc({ { 1, { "607000", 1000, 0 } } });
const LignesBloc kClient1196 = bloc({ { 1, { "411000", 1196, 0 } } });
// A reference drops the side, so this credit is read as plus 1196.
const LignesBloc kFournisseurAuCredit = bloc({ { 1, { "401000", 0, 1196 } } });
const LignesBloc kDeuxLignes = bloc({ { 1, { "411000", 1196, 0 } }, { 2, {} }, { 3, { "607000", 500, 0 } } });
// The credit of -20 is what lets SOLDE come out negative when e90 is on.
const LignesBloc kNegatif = bloc({ { 1, { "607000", 100, 0 } }, { 2, { "401000", 0, -20 } } });
const LignesBloc kVide;

// VAT is extracted from a T amount, 1196 x 19.6 / 119.6 = 196, and computed on top of an H amount,
// 1000 x 19.6 / 100 = 196. TVA(#1+#3) at 20 works term by term: 199.33 from 1196T plus 100 from
// 500H gives 299.33. SOLDE with totals of 150 and 100 is a credit of 50 although sens is 1. With
// negatives allowed, totals of 100 and -20 give a debit of -120 in place of a credit of 120.
INSTANTIATE_TEST_SUITE_P(Saisie, FormuleSaisieTest,
    ::testing::Values(std::pair { CasFormule { "ReferenceMultipliee", "#1*2", 1, 0, 0, 0, false, " 1000H*2", { true, 2000 } }, kChargeMille },
        std::pair { CasFormule { "TvaDUnMontantTtc", "TVA(#1)", -1, 19.6, 0, 0, false, "TVA( 1196T)", { false, 196 } }, kClient1196 },
        std::pair { CasFormule { "TvaDUnMontantHt", "TVA(#1)", 1, 19.6, 0, 0, false, "TVA( 1000H)", { true, 196 } }, kChargeMille },
        std::pair { CasFormule { "LeCreditSansSonCote", "#1", 1, 0, 0, 0, false, " 1196T", { true, 1196 } }, kFournisseurAuCredit },
        std::pair { CasFormule { "LigneSansCompteVautZero", "#2+#3", 1, 0, 0, 0, false, " 0H+ 500H", { true, 500 } }, kDeuxLignes },
        std::pair { CasFormule { "TvaTermeParTerme", "TVA(#1+#3)", -1, 20, 0, 0, false, "", { false, 299.33 } }, kDeuxLignes },
        std::pair { CasFormule { "FormeCourteDuGroupeTva", "T(#1)", -1, 19.6, 0, 0, false, "TVA( 1196T)", { false, 196 } }, kClient1196 },
        std::pair { CasFormule { "ConstanteAvecVirgule", "1000*0,5", 1, 0, 0, 0, false, "", { true, 500 } }, kVide },
        std::pair { CasFormule { "SoldeAuCredit", "SOLDE", 1, 0, 150, 100, false, "", { false, 50 } }, kVide },
        std::pair { CasFormule { "SoldeAuDebit", "SOLDE", -1, 0, 100, 150, false, "", { true, 50 } }, kVide },
        std::pair { CasFormule { "SoldeDUneFacture", "SOLDE", 1, 0, 1196, 1000, false, "", { false, 196 } }, kVide },
        std::pair { CasFormule { "SoldeNegatifAvecE90", "SOLDE", 1, 0, 100, -20, true, "", { true, -120 } }, kNegatif },
        std::pair { CasFormule { "SoldeNegatifDuCoteDeLExces", "SOLDE", 1, 0, 100, 0, true, "", { true, -100 } }, kNegatif },
        std::pair { CasFormule { "SansNegatifDansLeBlocSoldeOrdinaire", "SOLDE", 1, 0, 100, 0, true, "", { false, 100 } }, kChargeMille },
        std::pair { CasFormule { "FormuleVideNeDonneRien", "", 1, 0, 0, 0, false, "", { true, 0 } }, kVide }),
    [](const ::testing::TestParamInfo<std::pair<CasFormule, LignesBloc>>& info) {
        // GoogleTest wants names that are unique in the suite and made of letters, digits and
        // underscores, so nom has no accents or spaces.
        return std::string(info.param.first.nom);
    });

TEST(FormuleSaisie, LesReferencesSuiventLePremierLigneDuBloc)
{
    entry::ContexteFormuleSaisie ctx;
    ctx.premiere = 4;
    ctx.ligne = 5;
    // Other lines come back empty, so a wrong offset would show up as 0.
    ctx.lireLigne = [](int g) { return g == 4 ? entry::LigneFormule { "607000", 250, 0 } : entry::LigneFormule(); };
    EXPECT_EQ(entry::EvalueFormuleSaisie(QStringLiteral("#1*4"), 1, ctx), (entry::MontantFormuleSaisie { true, 1000 }));
}

// A positive number keeps a blank in the place of its sign, as the table above shows, and a minus
// takes that place. The decimal sign written is a point, although a constant in a formula may use
// a comma.
TEST(FormuleSaisie, UnMontantNegatifSEcritSansBlanc)
{
    entry::ContexteFormuleSaisie ctx;
    // Answers with the same line whatever number is asked, so the test does not depend on where
    // the block starts.
    ctx.lireLigne = [](int) { return entry::LigneFormule { "607000", -50.5, 0 }; };
    EXPECT_EQ(entry::RemplaceReferencesSaisie(QStringLiteral("#1"), ctx), QStringLiteral("-50.5H"));
}

// ---------------------------------------------------------------- proposal

struct CasProposition
{
    const char* nom;
    int ligne;
    double taux;
    // Empty when there is no line above.
    const char* comptePrecedent;
    double montantPrecedent; // debit - credit
    double totalDebit, totalCredit;
    entry::Proposition attendue;
};

class PropositionTest : public ::testing::TestWithParam<CasProposition>
{
};

TEST_P(PropositionTest, ProposeLeMontant)
{
    const CasProposition& c = GetParam();
    entry::ContexteProposition ctx;
    ctx.ligne = c.ligne;
    ctx.tauxTva = c.taux;
    ctx.comptePrecedent = QString::fromUtf8(c.comptePrecedent);
    ctx.montantPrecedent = c.montantPrecedent;
    ctx.totalDebit = c.totalDebit;
    ctx.totalCredit = c.totalCredit;
    EXPECT_EQ(entry::ProposeMontant(ctx), c.attendue);
}

// After 411000 the 1196 includes tax, so the VAT is 1196 x 19.6 / 119.6 = 196; after 607000 the
// 1000 does not, and 1000 x 0.196 gives 196 as well. A VAT account above gives nothing. Without a
// rate the balance is proposed, 1000 - 400 = 600 in credit. Once a total is negative, the amount
// goes to the larger side with a minus sign: 100 and -20 give a debit of -120, -100 and 0 a credit
// of -100.
INSTANTIATE_TEST_SUITE_P(Saisie, PropositionTest,
    ::testing::Values(CasProposition { "TvaContenueApresUnClient", 2, 19.6, "411000", 1196, 1196, 0, { 0, 196, false } },
        CasProposition { "TvaDueApresUneCharge", 2, 19.6, "607000", 1000, 1000, 0, { 196, 0, false } },
        // The line above's side counts: after a sale's credit the collected VAT is credited too
        // (the voucher balances), after a supplier's credit the deductible VAT is debited.
        CasProposition { "TvaCollecteeApresUneVenteAuCredit", 3, 19.6, "706000", -1000, 1200, 1000, { 0, 196, false } },
        CasProposition { "TvaDeductibleApresUnFournisseurAuDebit", 2, 19.6, "401000", -1196, 0, 1196, { 196, 0, false } },
        CasProposition { "TvaApresUnAvoirClientAuDebit", 2, 19.6, "411000", -1196, 0, 1196, { 196, 0, false } },
        CasProposition { "RienApresUneLigneDeTva", 3, 19.6, "445660", 196, 1196, 196, { 0, 0, false } },
        CasProposition { "TauxSurLaPremiereLigneBipEtSolde", 1, 19.6, "", 0, 1000, 400, { 0, 600, true } },
        CasProposition { "SansTauxLeSoldeDesAutresLignes", 3, 0, "607000", 400, 1000, 400, { 0, 600, false } },
        CasProposition { "SansTauxSoldeAuDebit", 2, 0, "706000", 500, 0, 500, { 500, 0, false } },
        CasProposition { "CreditNegatifDonneUnDebitNegatif", 2, 0, "607000", 100, 100, -20, { -120, 0, false } },
        CasProposition { "DebitNegatifDonneUnCreditNegatif", 2, 0, "607000", -100, -100, 0, { 0, -100, false } }),
    [](const ::testing::TestParamInfo<CasProposition>& info) { return std::string(info.param.nom); });

// ---------------------------------------------------------------- in the grid

// The test window forwards the amounts to MontantsSaisie, as frmEcri does.
class HoteMontantsTest : public HoteSaisieTest, public entry::HoteMontants
{
public:
    // The object passes itself twice, once for each host interface. grille and cellules come from
    // the base class and are built before montants, but enteteModele and panneau are declared
    // after it and do not exist yet, so the constructor of montants must not report a model back
    // to this host.
    HoteMontantsTest()
        : montants(grille, cellules, *this, *this)
    {
    }
    void StylesMontants(int ligne) override { montants.StylesMontants(ligne); }
    void CalculeFormule(int ligne) override { montants.CalculeFormule(ligne); }
    void MontantAutomatique(int ligne) override { montants.MontantAutomatique(ligne); }
    bool PropositionMontant(int ligne) override { return montants.PropositionPermise(ligne); }
    std::optional<entry::LigneModele> ligneModele(int ligne) override { return montants.ligneModele(ligne); }
    // The argument is ignored and the line is read from the grid, so CurLig must already give the
    // new line when this is called.
    void LigneGotFocus(const QString&) override { montants.LigneEntree(grille.CurLig()); }

    void EnteteModele(const QString& libelle, int etat, const QString& devise) override
    {
        enteteModele << QStringLiteral("%1 %2 %3").arg(libelle).arg(etat).arg(devise);
    }
    void ModeleInconnu() override { enteteModele << QStringLiteral("inconnu"); }
    void PanneauModele(const QString& texte) override { panneau = texte; }

    entry::MontantsSaisie montants;
    // Grows by one entry for each model reported, found or unknown, so comparing the whole list
    // also proves that nothing else was reported. panneau keeps the latest text only.
    QStringList enteteModele;
    QString panneau;
};

class MontantsGrilleTest : public GrilleSaisie
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first because the accounts below are written through it.
        GrilleSaisie::SetUp();
        compte(QStringLiteral("411000"), QStringLiteral("Clients"));
        compte(QStringLiteral("401000"), QStringLiteral("Fournisseurs"));
        compte(QStringLiteral("445660"), QStringLiteral("TVA déductible"));
        auto montants = std::make_unique<HoteMontantsTest>();
        // Taken before the move, which empties the local pointer. hote then owns the object, and m
        // stays valid only as long as hote keeps it.
        m = montants.get();
        hote = std::move(montants);
        m->cellules.entete = EnteteAchats();
        m->cellules.options.lues = true;
        // The tests read and write COMPTE, LIBMANU, DEBIT, CREDIT and TXTVA by name, so these must
        // stay in the list.
        m->prepare(QStringLiteral("REF@70//COMPTE@85//DATE@75//DEVISE@50//LIBMANU@250//DEBIT@100//CREDIT@100//TXTVA@60//"));
        // A purchase: the expense, its VAT from the expense line, the supplier's balance.
        modele(QStringLiteral("ACH"), QStringLiteral("Achat avec TVA"), {
            { 1, QStringLiteral("607000"), QStringLiteral("Marchandises"), 1, QString() },
            { 2, QStringLiteral("445660"), QStringLiteral("TVA"), 1, QStringLiteral("TVA(#1)") },
            { 3, QStringLiteral("401000"), QStringLiteral("Fournisseur"), -1, QStringLiteral("SOLDE") },
        });
    }
    // AC is also the journal whose allowed roots a later test changes. date and dateEcriture give
    // the same day, once as text and once as a value, and have to be changed together.
    static entry::EnteteCellules EnteteAchats()
    {
        entry::EnteteCellules e;
        e.journal = QStringLiteral("AC");
        e.typeJournal = QStringLiteral("A");
        e.numerotation = u'M';
        e.devise = QStringLiteral("E");
        e.date = QStringLiteral("20/03/08");
        e.dateEcriture = vb::Variant(vb::DateSerial(2008, 3, 20));
        return e;
    }
    struct LigneM
    {
        // Counted from 1 within the model, the same number that # uses in a formula. Gaps are
        // allowed.
        int ligne;
        QString compte, libelle;
        int sens;
        // Empty for a line whose amount is not computed.
        QString formule;
    };
    // Stores a model as one PieceE header and one PieceL row per line, which PieceAuto then finds
    // by its code.
    void modele(const QString& code, const QString& nom, const QList<LigneM>& lignes)
    {
        execute(QStringLiteral("INSERT INTO PieceE (Code, Nom, Devise) VALUES ('%1', '%2', 'E')").arg(code, nom));
        // QString::arg fills the lowest numbered marker still left, so the chain of calls has to
        // follow the order of the columns.
        for (const LigneM& l : lignes)
            execute(QStringLiteral("INSERT INTO PieceL (Code, Lig, Compte, LibManu, Sens, Formule) VALUES ('%1', %2, '%3', '%4', %5, '%6')")
                        .arg(code)
                        .arg(l.ligne)
                        .arg(l.compte, l.libelle)
                        .arg(l.sens)
                        .arg(l.formule));
    }

    HoteMontantsTest* m = nullptr; // the fixture's host
};

TEST_F(MontantsGrilleTest, UnModeleAppliqueRemplitLesComptesEtCalculeLesMontants)
{
    ASSERT_TRUE(m->montants.PieceAuto(QStringLiteral("ACH")));
    EXPECT_EQ(m->enteteModele, QStringList { QStringLiteral("Achat avec TVA 1 E") });
    EXPECT_EQ(m->panneau, QStringLiteral("Pièce automatique ACH"));
    EXPECT_EQ(m->cellules.nbLignesModele, 3);
    EXPECT_EQ(m->cellule(1, colonne::Compte), QStringLiteral("607000"));
    EXPECT_EQ(m->cellule(2, colonne::Compte), QStringLiteral("445660"));
    EXPECT_EQ(m->cellule(3, colonne::Compte), QStringLiteral("401000"));

    // The expense typed, then the VAT from its formula and the supplier's balance.
    m->grille.DonneeL(1, colonne::Debit, 1000.0);
    // Writing the cell directly does not feed the running totals, so the debit total is set by
    // hand to match.
    m->cellules.totaux().debit = 1000;
    m->grille.DonneeL(2, colonne::TxTva, 19.6);
    m->montants.CalculeFormule(2);
    EXPECT_DOUBLE_EQ(core::ValNum(m->grille.DonneeL(2, colonne::Debit)), 196);
    m->montants.CalculeFormule(3);
    EXPECT_DOUBLE_EQ(core::ValNum(m->grille.DonneeL(3, colonne::Credit)), 1196);
    EXPECT_DOUBLE_EQ(m->cellules.totaux().debit, 1196);
    EXPECT_DOUBLE_EQ(m->cellules.totaux().credit, 1196);
    EXPECT_TRUE(m->cellules.ligneModifiee);
}

TEST_F(MontantsGrilleTest, UnModeleAvecDesLignesVidesFormeUnBlocJusquASaDerniereLigne)
{
    modele(QStringLiteral("TROU"), QStringLiteral("Lignes 1, 2 et 5"), {
        { 1, QStringLiteral("607000"), QString(), 1, QString() },
        { 2, QStringLiteral("445660"), QString(), 1, QString() },
        { 5, QStringLiteral("401000"), QString(), -1, QStringLiteral("SOLDE") },
    });
    ASSERT_TRUE(m->montants.PieceAuto(QStringLiteral("TROU")));
    EXPECT_EQ(m->cellules.nbLignesModele, 5);
    EXPECT_EQ(m->cellule(5, colonne::Compte), QStringLiteral("401000"));
    EXPECT_TRUE(m->cellule(3, colonne::Compte).isEmpty());
}

TEST_F(MontantsGrilleTest, UnModeleNEcrasePasUneLigneTapee)
{
    m->grille.DonneeL(1, colonne::Compte, QStringLiteral("512000"));
    m->grille.DonneeL(1, colonne::LibManu, QStringLiteral("Déjà là"));
    m->grille.CurMaxLigne(1);
    ASSERT_TRUE(m->montants.PieceAuto(QStringLiteral("ACH")));
    EXPECT_EQ(m->cellule(1, colonne::Compte), QStringLiteral("607000"));
    EXPECT_EQ(m->cellule(4, colonne::Compte), QStringLiteral("512000"));
    EXPECT_EQ(m->cellule(4, colonne::LibManu), QStringLiteral("Déjà là"));
}

// An unknown code is reported twice, to the user in a message box and to the window through
// ModeleInconnu, and no block is opened.
TEST_F(MontantsGrilleTest, UnCodeInconnuLeDitEtVideLeLibelle)
{
    EXPECT_FALSE(m->montants.PieceAuto(QStringLiteral("NONE")));
    EXPECT_EQ(textesBoites(), QStringList { QStringLiteral("La pièce NONE n'existe pas.") });
    EXPECT_EQ(titresBoites(), QStringList { QStringLiteral("Pièces automatiques") });
    EXPECT_EQ(m->enteteModele, QStringList { QStringLiteral("inconnu") });
    EXPECT_EQ(m->cellules.nbLignesModele, 0);
}

TEST_F(MontantsGrilleTest, UnCodeVideRepeteLeDernierModele)
{
    // No model has been used yet, so an empty code has nothing to repeat and the call fails.
    EXPECT_FALSE(m->montants.PieceAuto(QString()));
    ASSERT_TRUE(m->montants.PieceAuto(QStringLiteral("ACH")));
    // Ending the block must keep the code of the last model, or the next call would fail like the
    // first one.
    m->montants.FinBloc();
    EXPECT_TRUE(m->montants.PieceAuto(QString()));
    EXPECT_EQ(m->montants.dernierModele(), QStringLiteral("ACH"));
}

TEST_F(MontantsGrilleTest, UnCompteHorsDesRacinesDuJournalArreteLeModele)
{
    // An account is allowed when it starts with one of these roots: 607000 matches 6, 445660
    // matches 445 and 401000 matches 401. 512000 matches none.
    execute(QStringLiteral("UPDATE Journaux SET Racines = '6,445,401c' WHERE Code = 'AC'"));
    modele(QStringLiteral("BANQUE"), QStringLiteral("Par la banque"), {
        { 1, QStringLiteral("607000"), QString(), 1, QString() },
        { 2, QStringLiteral("512000"), QString(), -1, QStringLiteral("SOLDE") },
    });
    EXPECT_FALSE(m->montants.PieceAuto(QStringLiteral("BANQUE")));
    ASSERT_EQ(textesBoites().size(), 1);
    EXPECT_TRUE(textesBoites().at(0).contains(QStringLiteral("Racines non autorisés")));
    // 607000 is allowed, yet it is not in the grid either: one refused account keeps the whole
    // model out.
    EXPECT_TRUE(m->cellule(1, colonne::Compte).isEmpty());
    EXPECT_TRUE(m->montants.PieceAuto(QStringLiteral("ACH"))); // 607000, 445660, 401000 (with "c")
}

TEST_F(MontantsGrilleTest, LeBlocFinitQuandLeCurseurLeDepasse)
{
    ASSERT_TRUE(m->montants.PieceAuto(QStringLiteral("ACH")));
    // A value other than 0 makes the reset visible when the block ends.
    m->cellules.modeLigne = 2;
    m->montants.LigneEntree(3);
    EXPECT_EQ(m->cellules.nbLignesModele, 3);
    m->montants.LigneEntree(4);
    EXPECT_EQ(m->cellules.nbLignesModele, 0);
    EXPECT_EQ(m->cellules.modeLigne, 0);
    EXPECT_TRUE(m->panneau.isEmpty());
}

TEST_F(MontantsGrilleTest, LaPropositionMetLaTvaEtNeRevientQuApresUneEntreeDeLigne)
{
    m->grille.DonneeL(1, colonne::Compte, QStringLiteral("411MARTIN"));
    m->grille.DonneeL(1, colonne::Debit, 1196.0);
    m->cellules.totaux().debit = 1196;
    m->grille.DonneeL(2, colonne::Compte, QStringLiteral("706000"));
    m->grille.DonneeL(2, colonne::TxTva, 19.6);
    m->grille.CurMaxLigne(2);
    m->montants.MontantAutomatique(2);
    EXPECT_DOUBLE_EQ(core::ValNum(m->grille.DonneeL(2, colonne::Credit)), 196);
    EXPECT_EQ(core::ValNum(m->grille.DonneeL(2, colonne::Debit)), 0);
    EXPECT_DOUBLE_EQ(m->cellules.totaux().credit, 196);
    // After a proposal the line gets no other one until LigneEntree runs for it again, as the end
    // of the test shows.
    EXPECT_FALSE(m->montants.PropositionPermise(2));
    // Ctrl+M again: the line's own amount leaves the totals first.
    m->montants.MontantAutomatique(2);
    // 196 - 196 + 196 = 196; if the first amount stayed in, the total would be 392.
    EXPECT_DOUBLE_EQ(m->cellules.totaux().credit, 196);
    m->montants.LigneEntree(2);
    EXPECT_TRUE(m->montants.PropositionPermise(2));
}

TEST_F(MontantsGrilleTest, UnMouvementRefuseParLeCompteLaisseLesCellulesVides)
{
    // 622000 refuses debits (FlSGelD).
    m->grille.DonneeL(1, colonne::Compte, QStringLiteral("706000"));
    m->grille.DonneeL(1, colonne::Credit, 500.0);
    m->cellules.totaux().credit = 500;
    m->grille.DonneeL(2, colonne::Compte, QStringLiteral("622000"));
    m->grille.CurMaxLigne(2);
    m->montants.MontantAutomatique(2);
    EXPECT_EQ(core::ValNum(m->grille.DonneeL(2, colonne::Debit)), 0);
    EXPECT_EQ(core::ValNum(m->grille.DonneeL(2, colonne::Credit)), 0);
    // The totals follow the cells: a refused movement adds nothing to them.
    EXPECT_DOUBLE_EQ(m->cellules.totaux().debit, 0);
}

TEST_F(MontantsGrilleTest, LesStylesSuiventLaLigne)
{
    m->grille.DonneeL(1, colonne::Compte, QStringLiteral("607000"));
    // This form receives the column and the amount directly, without the cell holding it: a debit
    // of 100 is enough to close the credit.
    m->montants.StylesMontants(1, colonne::Debit, 100);
    EXPECT_EQ(m->grille.GetCol(colonne::Debit)->Style, style::Saisie);
    EXPECT_EQ(m->grille.GetCol(colonne::Credit)->Style, style::Affichage);
    m->montants.StylesMontants(2);
    EXPECT_EQ(m->grille.GetCol(colonne::Debit)->Style, style::Affichage);
    EXPECT_EQ(m->grille.GetCol(colonne::Credit)->Style, style::Affichage);
}

class ContreValeurTest : public SocieteGrille
{
};

// The rate is the fixed 6.55957 francs for one euro: 655.96 / 6.55957 rounds to 100,00 and 100 x
// 6.55957 to 655,96. A zero amount gives an empty text, while the USD case gives no value at all,
// and callers have to tell the two apart.
TEST_F(ContreValeurTest, EurosDUnMontantEnFrancsEtFrancsDUnMontantEnEuros)
{
    const vb::Variant date(vb::DateSerial(2001, 6, 1));
    EXPECT_EQ(entry::TexteContreValeur(655.96, QStringLiteral("F"), QStringLiteral("F"), date), QStringLiteral("100,00 EUR"));
    EXPECT_EQ(entry::TexteContreValeur(100, QStringLiteral("E"), QStringLiteral("E"), date), QStringLiteral("655,96 FRF"));
    EXPECT_EQ(entry::TexteContreValeur(0, QStringLiteral("E"), QStringLiteral("E"), date), QString());
    EXPECT_EQ(entry::TexteContreValeur(100, QStringLiteral("E"), QStringLiteral("USD"), date), std::nullopt);
}

// ---------------------------------------------------------------- both evaluators

// The entry window and the subscription generator evaluate the same formulas; they agree on
// references and on a VAT group of one kind of amount, and differ on purpose on a VAT group that
// mixes tax-included and tax-excluded amounts (term by term in the window, whole in the generator).
struct CasDeuxEvaluateurs
{
    const char* nom;
    const char* formule;
    // Amounts expected from the window's evaluator and from the generator's.
    double saisie, generateur;
};

class DeuxEvaluateursTest : public ::testing::TestWithParam<CasDeuxEvaluateurs>
{
};

TEST_P(DeuxEvaluateursTest, MemeFormuleMemesLignes)
{
    const CasDeuxEvaluateurs& c = GetParam();
    // Line 1: a customer 1196 debit; line 2: an expense 1000 debit; line 3 is computed at 19,6 %.
    entry::ContexteFormuleSaisie ctx;
    ctx.premiere = 1;
    ctx.ligne = 3;
    ctx.tauxTva = 19.6;
    ctx.lireLigne = [](int g) {
        return g == 1 ? entry::LigneFormule { "411000", 1196, 0 }
            : g == 2  ? entry::LigneFormule { "607000", 1000, 0 }
                      : entry::LigneFormule();
    };
    // The same two lines in the generator's form, an amount with a side instead of a debit and a
    // credit. They must be changed together with the lambda above, or the comparison loses its
    // meaning.
    const QList<entry::LigneModeleCalculee> dessus { { QStringLiteral("411000"), vb::Currency::fromDouble(1196), 1 },
        { QStringLiteral("607000"), vb::Currency::fromDouble(1000), 1 } };
    const QString formule = QString::fromUtf8(c.formule);
    // The amounts are compared here, not the sides.
    EXPECT_DOUBLE_EQ(entry::EvalueFormuleSaisie(formule, 1, ctx).montant, c.saisie);
    // The generator's amount is rounded before the comparison, while the window's is compared as
    // returned.
    EXPECT_DOUBLE_EQ(entry::ArrondiDossier(entry::EvalueLigneModele(formule, 1, 19.6, dessus).montant).toDouble(),
        c.generateur);
}

// In the mixed row the window adds 196 taken from 1196 and 196 computed on 1000, which makes 392.
// The generator treats the whole sum as tax-included: 2196 x 19.6 / 119.6 = 359.88.
INSTANTIATE_TEST_SUITE_P(Formules, DeuxEvaluateursTest,
    ::testing::Values(CasDeuxEvaluateurs { "Reference", "#2*2", 2000, 2000 },
        CasDeuxEvaluateurs { "TvaDUnMontantTtc", "TVA(#1)", 196, 196 },
        CasDeuxEvaluateurs { "TvaDUnMontantHt", "TVA(#2)", 196, 196 },
        CasDeuxEvaluateurs { "TvaMixteParTermeOuEnBloc", "TVA(#1+#2)", 392, 359.88 },
        CasDeuxEvaluateurs { "Constante", "1000*0,5", 500, 500 }),
    [](const ::testing::TestParamInfo<CasDeuxEvaluateurs>& info) { return std::string(info.param.nom); });

} // namespace
