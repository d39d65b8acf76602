// The life of an entry line without a window: what leaving a line does (write, delete, refuse,
// empty what was proposed, release the reserved account, leave the voucher), when the header is
// written first, the reference another workstation took proposed again, and the voucher ended
// by a balancing save under E32.

#include "entry/colonnes.h"
#include "entry/vieligne.h"
#include "tests/entry/cellules_table.h"
#include "tests/support/noms.h"

#include <gtest/gtest.h>
#include <vector>

using namespace entry;

namespace {

// One grid line as the cursor leaves it.
struct CasSortie
{
    // Printed by PrintTo, so a failing case is known by its name.
    const char* nom;
    // The cells: NUMERO (0 never stored), COMPTE, DEBIT, LIBMANU.
    int numero;
    const char* compte;
    // A 0 here leaves the debit cell unset rather than holding a zero.
    double debit;
    const char* libelle;
    // What the window tells.
    VersLigne vers;
    // Not needed for a deletion when quitting: a stored line found empty is deleted then even if
    // unmodified.
    bool modifiee;
    // The grid has already taken the line away: nothing is written or deleted, only the account is
    // released.
    bool retiree;
    bool modele;
    // What the droitSuppression callback answers when the rule asks for it.
    bool droit;
    // The answer.
    ActionLigne action;
    bool effaceModification;
    bool quittePiece;
    bool libereCompte;
};
// GoogleTest finds this overload by argument lookup, so it must stay in the namespace of
// CasSortie; otherwise failures would show the raw bytes of the structure.
void PrintTo(const CasSortie& c, std::ostream* os) { *os << c.nom; }

// Empty on purpose of form: GoogleTest needs a class carrying the parameter type to tie the test
// body to its table.
class SortieLigneTest : public ::testing::TestWithParam<CasSortie>
{
};

// The row is turned into cells and a SortieLigne, and the whole decision is compared. A filled new
// line going to another grid line is written and its account released, while going to the
// lettering it is written but keeps its account. A stored line emptied is deleted if the right is
// given; if refused, nothing is cleared or released.
TEST_P(SortieLigneTest, LaLigneQuitteeEstEcriteSupprimeeOuLaisseeSelonSaRegle)
{
    const CasSortie& c = GetParam();
    CellulesTable cellules;
    // Set even when 0, which is how a line that was never stored is told from a stored one such as
    // 12.
    cellules.fixe(colonne::Numero, c.numero);
    cellules.fixe(colonne::Compte, QString::fromUtf8(c.compte));
    if (c.debit != 0) cellules.fixe(colonne::Debit, c.debit);
    cellules.fixe(colonne::LibManu, QString::fromUtf8(c.libelle));
    OptionsSaisie options;
    options.modeLibelle = u'P';
    SortieLigne s;
    s.vers = c.vers;
    s.modifiee = c.modifiee;
    s.retireeParGrille = c.retiree;
    s.modeleEnCours = c.modele;
    // Counts the calls to the right's callback, because asking needlessly is a failure just as a
    // wrong answer is.
    int demandes = 0;
    s.droitSuppression = [&] {
        ++demandes;
        return c.droit;
    };

    const DecisionSortie d = VieLigne(options).sortie(cellules, s);

    EXPECT_EQ(d.action, c.action);
    EXPECT_EQ(d.effaceModification, c.effaceModification);
    EXPECT_EQ(d.quittePiece, c.quittePiece);
    EXPECT_EQ(d.libereCompte, c.libereCompte);
    // The right is asked only where a stored line is to go.
    const bool suppression = c.action == ActionLigne::Supprime || c.action == ActionLigne::RefuseSuppression;
    EXPECT_EQ(demandes, suppression ? 1 : 0);
    // A message goes with the refusal alone; the other actions must stay silent.
    EXPECT_EQ(d.message.isEmpty(), c.action != ActionLigne::RefuseSuppression);
}

using A = ActionLigne;
using V = VersLigne;
// nom, numero, compte, debit, libelle, vers, modifiee, retiree, modele, droit -> action, efface, quitte, libere
const CasSortie kCasSortie[] = {
    { "NouvelleLigneEcrite", 0, "411000", 100, "", V::Grille, true, false, false, true, A::Enregistre, true, false,
        true },
    { "LigneStockeeChangeeEcrite", 12, "411000", 150, "", V::Grille, true, false, false, true, A::Enregistre, true,
        false, true },
    { "LigneStockeeVideeSupprimee", 12, "", 0, "", V::Grille, true, false, false, true, A::Supprime, true, false,
        true },
    { "LigneStockeeVideeSansLeDroitRevient", 12, "", 0, "", V::Grille, true, false, false, false,
        A::RefuseSuppression, false, false, false },
    { "LigneJamaisStockeeVidePerdSesPropositions", 0, "", 0, "Facture", V::Grille, true, false, false, true,
        A::EffacePropositions, true, false, false },
    { "LigneInchangeeLibereSonCompte", 12, "512000", 100, "", V::Grille, false, false, false, true, A::Aucune, false,
        false, true },
    { "LigneInchangeeVersLettrageGardeSonCompte", 12, "411000", 100, "", V::LienLigne, false, false, false, true,
        A::Aucune, false, false, false },
    { "LigneChangeeVersLettrageEcriteGardeSonCompte", 12, "411000", 100, "", V::LienLigne, true, false, false, true,
        A::Enregistre, true, false, false },
    { "LigneChangeeVersFiltreEcritePuisPieceQuittee", 0, "411000", 100, "", V::Filtre, true, false, false, true,
        A::Enregistre, true, true, true },
    { "LigneInchangeeVersFiltreLibereSeulement", 12, "411000", 100, "", V::Filtre, false, false, false, true,
        A::Aucune, false, false, true },
    { "LigneChangeeVersLEnteteEcrite", 0, "411000", 100, "", V::Ailleurs, true, false, false, true, A::Enregistre,
        true, false, true },
    { "VersConsultationRienNestFait", 0, "411000", 100, "", V::Consultation, true, false, false, true, A::Aucune,
        false, false, false },
    { "VersComplementRienNestFait", 12, "", 0, "", V::Complement, true, false, false, true, A::Aucune, false, false,
        false },
    { "VersSupprimerLaLigneLibereSeulement", 0, "411000", 100, "", V::SupprLigne, true, false, false, true,
        A::Aucune, false, false, true },
    { "LigneRetireeParLaGrilleLibereSeulement", 12, "", 0, "", V::Grille, true, true, false, true, A::Aucune, false,
        false, true },
    { "PendantUnModeleRienNestFait", 0, "411000", 100, "", V::Grille, true, false, true, true, A::Aucune, false,
        false, false },
    { "QuitterDUneLigneStockeeVideLaSupprime", 12, "", 0, "", V::Quitter, false, false, false, true, A::Supprime,
        true, false, true },
    { "QuitterDUneLigneNonStockeeSansCompteNiMontantLibere", 0, "", 0, "Facture", V::Quitter, true, false, false,
        true, A::Aucune, false, false, true },
    { "QuitterDUneLigneAvecCompteLEcrit", 0, "411000", 100, "", V::Quitter, true, false, false, true, A::Enregistre,
        true, false, true },
};

// Gives the test body its cases, one test per row of the table; the last argument supplies their
// names.
INSTANTIATE_TEST_SUITE_P(Cas, SortieLigneTest, ::testing::ValuesIn(kCasSortie), vztest::NomLisible());

// Leaving for "&Suppr.;F10": the voucher's label goes, unless the voucher was made from a model;
// elsewhere the label stays.
TEST(SortieVersSupprimerTest, LeLibelleDeLaPieceSeVideSaufSurUnePieceDeModele)
{
    CellulesTable c;
    // A stored, filled and modified line, the same in the four cases, so that only the destination
    // and the model can change the answer.
    c.fixe(colonne::Numero, 12);
    c.fixe(colonne::Compte, QStringLiteral("411000"));
    c.fixe(colonne::Debit, 100.0);
    OptionsSaisie options;
    const struct
    {
        VersLigne vers;
        bool modele;
        bool vide;
    } cas[] = { { VersLigne::SupprLigne, false, true }, { VersLigne::SupprLigne, true, false },
        { VersLigne::Grille, false, false }, { VersLigne::Consultation, false, false } };
    for (const auto& k : cas) {
        // Built anew on each turn so that nothing set for one case carries into the next.
        SortieLigne s;
        s.vers = k.vers;
        s.modifiee = true;
        s.modeleApplique = k.modele;
        // The same answer whatever the account, so the lettering does not vary between the cases.
        s.lettrageEnCours = [](const QString&) { return QString(); };
        EXPECT_EQ(VieLigne(options).sortie(c, s).videLibellePiece, k.vide)
            << static_cast<int>(k.vers) << ' ' << k.modele;
    }
}

// The header is needed first in two ways: the voucher has no number yet (piece 0), even with an
// unmodified header, or the header has changed (piece 7, modified). Voucher 7 with an unchanged
// header writes only its line.
TEST(EnregistrementLigneTest, LEnteteEstEcritDabordPourUnePieceSansNumeroOuChangee)
{
    CellulesTable c;
    c.fixe(colonne::Compte, QStringLiteral("411000"));
    c.fixe(colonne::Debit, 100.0);
    OptionsSaisie options;
    const VieLigne vie(options);
    const ContexteLignes ctx;
    struct Cas
    {
        bool enteteModifiee;
        long piece;
        bool ecritEntete;
    };
    for (const Cas& cas : { Cas { false, 0, true }, Cas { true, 7, true }, Cas { false, 7, false } }) {
        const PlanEcriture p = vie.enregistrement(c, ctx, true, false, cas.enteteModifiee, cas.piece);
        EXPECT_TRUE(p.refus.isEmpty());
        EXPECT_EQ(p.ecritEntete, cas.ecritEntete) << cas.enteteModifiee << " " << cas.piece;
    }

    // A refused line writes nothing, not even the header of a new voucher.
    c.fixe(colonne::Compte, QString());
    // A changed header and a voucher without a number would each call for the header; the missing
    // account must win over both.
    const PlanEcriture refusee = vie.enregistrement(c, ctx, true, false, true, 0);
    EXPECT_EQ(refusee.refus, QStringLiteral("!#Vous devez saisir le compte comptable."));
    EXPECT_FALSE(refusee.ecritEntete);
}

// The lines of a grid held in tables.
class LignesTable : public LignesGrille
{
public:
    // Lines are numbered from 1 and this vector from 0. A view returned by ligne refers to an
    // element here, so adding lines while one is in use could leave it dangling.
    std::vector<CellulesTable> lignes;

    int nombre() const override { return static_cast<int>(lignes.size()); }
    std::unique_ptr<CellulesLigne> ligne(int numero) override
    {
        return std::make_unique<Vue>(lignes.at(static_cast<size_t>(numero - 1)));
    }

private:
    // Forwards to the table by reference, so that what the tested code writes is still there when
    // the view is gone.
    class Vue : public CellulesLigne
    {
    public:
        explicit Vue(CellulesTable& t)
            : m_t(t)
        {
        }
        vb::Variant cellule(const QString& id) const override { return m_t.cellule(id); }
        void fixe(const QString& id, const vb::Variant& v) override { m_t.fixe(id, v); }

    private:
        // Not owned: valid as long as the vector does not move its elements.
        CellulesTable& m_t;
    };
};

// One line per reference, in order, with no other cell set, so the replacement can depend on the
// reference alone.
LignesTable grilleDeReferences(const QStringList& references)
{
    LignesTable g;
    for (const QString& r : references) {
        g.lignes.emplace_back();
        g.lignes.back().fixe(colonne::Ref, r);
    }
    return g;
}

// Reads the references back in line order, empty ones included, to compare the whole grid at once.
QStringList references(const LignesTable& g)
{
    QStringList r;
    for (const CellulesTable& l : g.lignes)
        r << l.texte(colonne::Ref);
    return r;
}

TEST(ReprendReferenceTest, UneReferencePriseParUnAutrePosteEstRemplaceeParLaSuivante)
{
    LignesTable g = grilleDeReferences({ "A12", "A12", "B3" });
    // The arguments are the reference proposed and the one to use now. Both lines bearing A12 take
    // A13, B3 stays, and true tells that a replacement was made.
    EXPECT_TRUE(VieLigne::ReprendReference(g, QStringLiteral("A12"), QStringLiteral("A13")));
    EXPECT_EQ(references(g), QStringList({ "A13", "A13", "B3" }));
}

TEST(ReprendReferenceTest, UneReferenceConfirmeeOuNonTapeeNeChangeRien)
{
    LignesTable g = grilleDeReferences({ "A12", "" });
    EXPECT_FALSE(VieLigne::ReprendReference(g, QStringLiteral("A12"), QStringLiteral("A12")));
    // An empty former reference must not match the second line's empty cell, which would otherwise
    // receive A13.
    EXPECT_FALSE(VieLigne::ReprendReference(g, QString(), QStringLiteral("A13")));
    EXPECT_EQ(references(g), QStringList({ "A12", "" }));
}

// A save under E32 and what it leaves of the forced exit pending flag ("garde": unchanged).
struct CasFin
{
    const char* nom;
    // Without it a first save clears the flag and a rewrite leaves it alone, balanced or not.
    bool e32;
    // A first save settles the flag one way or the other; a rewrite that does not balance leaves
    // it as it was.
    bool premiere;
    // A balanced first save that does not move on still gives "non".
    bool avance;
    int ligne;
    int lignesModele;
    // Makes the currency totals decide: 100 against 99 with 50 against 50 in currency counts as
    // balanced.
    bool zoneEuro;
    double debit, credit, devDebit, devCredit;
    int numeroSuivant; // NUMERO of the grid line after the one written (-1: none)
    const char* attendu; // "oui", "non", "garde"
};
// Same need as for CasSortie: it must stay beside its type to be found.
void PrintTo(const CasFin& c, std::ostream* os) { *os << c.nom; }

class FinAutomatiqueTest : public ::testing::TestWithParam<CasFin>
{
};

// The answer has three states: true or false to set the flag, an empty optional to leave it. An
// unbalanced rewrite must therefore give no value at all, since false would cancel an exit already
// pending.
TEST_P(FinAutomatiqueTest, UneEcritureQuiEquilibreLaPieceLaTermine)
{
    const CasFin& c = GetParam();
    OptionsSaisie options;
    options.fixe(option::E32, c.e32);
    FinAutomatique f;
    f.premiereEcriture = c.premiere;
    f.avance = c.avance;
    f.ligne = c.ligne;
    f.lignesModele = c.lignesModele;
    f.deviseZoneEuro = [&] { return c.zoneEuro; };
    f.totaux.debit = c.debit;
    f.totaux.credit = c.credit;
    f.totaux.devDebit = c.devDebit;
    f.totaux.devCredit = c.devCredit;
    // Balance is judged at this precision: 100 against 100.001 is equal at two decimals.
    f.decimales = 2;
    LignesTable g;
    // The grid stops at the line just written, which is the last one unless the case adds another.
    g.lignes.resize(static_cast<size_t>(c.ligne));
    // -1 adds nothing, 0 adds a line never stored and 31 a stored one. Only the stored line
    // prevents a balanced rewrite from ending the voucher.
    if (c.numeroSuivant >= 0) {
        g.lignes.emplace_back();
        g.lignes.back().fixe(colonne::Numero, c.numeroSuivant);
    }

    const std::optional<bool> fin = VieLigne(options).finAutomatique(f, g);

    const QString attendu = QString::fromUtf8(c.attendu);
    if (attendu == QLatin1String("garde")) {
        EXPECT_FALSE(fin.has_value());
    }
    else {
        // Must stop the test here, as the next line reads the value.
        ASSERT_TRUE(fin.has_value());
        EXPECT_EQ(*fin, attendu == QLatin1String("oui"));
    }
}

// nom, e32, premiere, avance, ligne, modele, zoneEuro, debit, credit, devDebit, devCredit, suivant -> attendu
const CasFin kCasFin[] = {
    { "SansE32UnePremiereEcritureEfface", false, true, true, 2, 0, false, 100, 100, 0, 0, -1, "non" },
    { "SansE32UneReecritureGarde", false, false, true, 2, 0, false, 100, 100, 0, 0, -1, "garde" },
    { "PremiereEcritureEquilibree", true, true, true, 2, 0, false, 100, 100.001, 0, 0, -1, "oui" },
    { "PremiereEcritureDesequilibree", true, true, true, 2, 0, false, 100, 60, 0, 0, -1, "non" },
    { "PremiereEcritureSansAvancer", true, true, false, 2, 0, false, 100, 100, 0, 0, -1, "non" },
    { "PremiereEcritureAuMilieuDUnModele", true, true, true, 2, 3, false, 100, 100, 0, 0, -1, "non" },
    { "PremiereEcritureALaFinDUnModele", true, true, true, 3, 3, false, 100, 100, 0, 0, -1, "oui" },
    { "PremiereEcritureEnDeviseDeLaZoneEuroSurSesMontantsDevise", true, true, true, 2, 0, true, 100, 99, 50, 50, -1,
        "oui" },
    { "ReecritureEquilibreeEnDerniereLigne", true, false, true, 2, 0, false, 100, 100, 0, 0, -1, "oui" },
    { "ReecritureEquilibreeAvantUneLigneStockee", true, false, true, 2, 0, false, 100, 100, 0, 0, 31, "non" },
    { "ReecritureEquilibreeAvantUneLigneNouvelle", true, false, true, 2, 0, false, 100, 100, 0, 0, 0, "oui" },
    { "ReecritureDesequilibreeGarde", true, false, true, 2, 0, false, 100, 60, 0, 0, -1, "garde" },
};

// Runs the body above on each row of kCasFin, in the same way as for the line exits.
INSTANTIATE_TEST_SUITE_P(Cas, FinAutomatiqueTest, ::testing::ValuesIn(kCasFin), vztest::NomLisible());

} // namespace
