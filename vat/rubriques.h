#pragma once
// The VAT rubrics of the return and their account roots: the roots of one rubric of the CA3 form
// or of its annex CA3A as the roots window shows them (letters) and saves them (one transaction), and the delivered
// rubric set (the content file of the 2008 form) put into a master database that lacks it.

#include <QList>
#include <QString>

#include <optional>

namespace dao {
class Database;
}

namespace vat {

// The return's form and its annex 3310 A.
inline const QString ImprimeCA3 = QStringLiteral("CA3");
inline const QString ImprimeAnnexe = QStringLiteral("CA3A");

// LigneRubriqueTVA has no form code: the roots of a rubric of the return are kept under the
// rubric's code alone (as every older file and the upkeep's statements have them), those of a
// rubric of any other form under its long identifier, the form's code followed by the rubric's
// ("CA3A" and "BN" give "CA3ABN"), which no rubric of the return bears. The two forms share
// codes (CA to CF, HB), so the code alone cannot tell them apart.
QString CleRacines(const QString& imprime, const QString& code);
// The most lines the roots window handles.
inline constexpr int MaxLignesRacines = 100;

// One root of a rubric, as shown: the root, the rate type letter (T, N, R, 1, 2, 3), the
// category letter (T, F, C, D, I, E, and 1 and 2 for the stored "5" and "6"), the direction
// letter (D, C, and L for the older "either" rows) and the cumulation letter (A add, S subtract).
struct LigneRacine
{
    QString racine;
    QString typeTaux;
    QString categorie;
    QString sens;
    QString modeCumul;
    friend bool operator==(const LigneRacine&, const LigneRacine&) = default;
};

// A rubric of a form: its label (empty when the rubric is unknown) and its roots in the order
// the table gives them.
struct RubriqueTVA
{
    bool trouvee = false;
    QString imprime;
    QString code;
    QString libelle;
    QList<LigneRacine> lignes;
};
RubriqueTVA ChargeRubriqueTVA(const QString& code, const QString& imprime = ImprimeCA3);

// Replaces the roots of the rubric by the lines given, in their order, in one workstation
// transaction: a line whose root is blank is dropped, a cumulation letter other than "A" saves a
// subtracting line. False when nothing was written (the user was told).
bool EnregistreRacinesTVA(const QString& code, const QList<LigneRacine>& lignes, const QString& imprime = ImprimeCA3);

// The delivered rubric set, as its content file describes it (the RUBRIQUESTVA format with the
// labels and visibility of the rubrics).
struct RubriqueLivree
{
    QString imprime;
    QString code;
    QString libelle;
    bool visible = true;
    QString type;
    int longueur = 0; // 0: none
    QString condition;
};
struct RacineLivree
{
    QString rubrique; // as CleRacines gives it
    QString racine;
    int typeTaux = 9;
    QString categorie;
    int sens = 1;
    bool soustrait = false;
};
struct DependanceLivree
{
    QString imprime;
    QString rubrique;
    QString imprimeParent;
    QString rubriqueParent;
    int sens = 1;
};
struct ContenuRubriques
{
    QList<RubriqueLivree> rubriques;
    QList<RacineLivree> racines;
    QList<DependanceLivree> dependances;
};

// The content file read; vb::Erreur for a file missing, too large or not XML.
ContenuRubriques LitContenuRubriques(const QString& fichier);
// The largest content file read.
inline constexpr qint64 TailleMaxContenuRubriques = 4 * 1024 * 1024;

// Writes the delivered set into the three rubric tables of `db` when EnteteRubrique is empty;
// a database that has rubrics keeps them (nothing replaced). True when rows were written.
bool CompleteRubriquesMaitre(dao::Database& db, const ContenuRubriques& contenu);
// The same for a database file; the file name of the content beside the program.
bool CompleteRubriquesMaitre(const QString& base, const QString& fichierContenu);
inline const QString FichierRubriquesLivrees = QStringLiteral("rubriques-2008.xml");

// What the delivered rubric set expects of the delivered chart: the VAT kind (TypeTVA) and rate
// type (TvaTypeTaux) of the accounts its roots sort by, and the roots of the accounts that bear a
// VAT account's base (PlanTva), from which the return takes the base of an intra-community
// acquisition, or of a VAT due on its encashment, from the tax. Accounts of nine characters.
struct ValeursTvaLivrees
{
    QString compte;
    QString categorie;
    QString typeTaux;
    // The kind the chart delivered before gave the account ("0" for a VAT account with a rate,
    // empty for the others): a company whose account still holds it gets the delivered kind.
    QString categorieAvant;
};
const QList<ValeursTvaLivrees>& ComptesTvaLivres();
std::optional<ValeursTvaLivrees> ValeursTvaLivreesDe(const QString& compte);
struct RacineTvaLivree
{
    QString compte;
    QString racine;
};
const QList<RacineTvaLivree>& RacinesTvaLivrees();

// The delivered roots brought to a company that has the previous delivery's: each rubric of the
// return whose roots are still exactly those that delivery gave it (the same rows, whatever their
// order) takes the roots `contenu` gives it; a rubric whose roots the user changed keeps them.
// Then the accounts of the delivered chart that still hold the kind it had before get their
// VAT kind and rate type, and a VAT account of the chart without base roots gets the delivered
// ones. The rubric codes whose roots were replaced.
// The exports (DA) and intra-community deliveries (DC) still as a later delivery gave them (every
// class 7 account, sorted by its VAT kind; a master database made then gives them too) take the
// roots of the export and intra-community accounts.
// `depuisLivraisonPrecedente` false: the company already had that later delivery: only those two
// rubrics are brought, nothing else is changed.
QStringList MetAJourRacinesLivrees(
    dao::Database& db, const ContenuRubriques& contenu, bool depuisLivraisonPrecedente = true);

} // namespace vat
