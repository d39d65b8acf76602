#pragma once
// What the VAT return wizard (FrmDeclarationTVA) decides between its pages, apart from its window:
// the company and tax office it starts from, the list of the declarations made, the period and its
// label, the skip rule of its page order (a declaration shown again as stored skips the control
// edition), the preparation when the period is left (an existing period, the question of a
// re-edition, the earlier movements), the library step (the exchange files written, the yearly
// library called, the result recorded, the files removed) and the end text.
//
//     vat::AssistantTVA a;                  // the state the window shows
//     a.Regime = QStringLiteral("T"); a.Periode = QStringLiteral("04/08");
//     if (vat::PrepareDeclarationTVA(a, legende) == vat::SuitePreparation::Avance) ...
//     vat::LanceDeclarationTVA(a, vat::BibliothequeTVA::programme());

#include "platform/vb/variant.h"
#include "vat/declaration.h"
#include "vat/initialisation.h"
#include "vat/preparation.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace vat {

// The workstation option of a VAT return (OptionDeclarationTVA, 148): one declaration at a time
// in the company.
inline const QString MotifsDeclarationTVA = QStringLiteral("*\tX ");

inline const QString LegendeAssistantTVA = QStringLiteral("Déclaration de TVA");
inline const QString MessageRegimeVide = QStringLiteral("!#Vous devez au moins renseigner la zone 'Régime'.");
inline const QString MessageTrimestreCivil
    = QStringLiteral("!#La période saisie ne correspond pas à un trimestre civil.");
inline const QString MessageDeclarationExistante
    = QStringLiteral("i#La déclaration de TVA pour cette période est déjà existante.");
inline const QString MessageDllManquante
    = QStringLiteral("!#Impossible de lancer le module de déclaration de TVA.@Fichier Dll manquant.");
inline const QString QuestionQuitterTVA
    = QStringLiteral("?#Etes-vous sûr de vouloir arrêter@la préparation de la déclaration de TVA ?");
// The context under which a failed library step is told.
inline const QString ContexteBibliothequeTVA = QStringLiteral("Module de déclaration de TVA");

// The pages: 0 the tax office, 1 the period, 2 the control edition, 3 the last warning, 4 the end.
inline constexpr int DerniereEtapeTVA = 3;

// The state of the wizard, as its fields and its window hold it.
struct AssistantTVA
{
    QString ModeDeclaration = QStringLiteral("C"); // "C" a new declaration, "R" one chosen in the list
    QString Regime; // the regime letter of page 0: E, M, T, R
    QString Periode; // the period field, "MM/YY"
    QString Reference; // the reference field
    DeclarationCourante Declaration;
    bool Recalcul = false;
    bool MouvementsAnterieurs = false;
    // Page 2's three boxes; the third also decides whether the register enters the return.
    bool Debits = true;
    bool Encaissements = true;
    bool Registre = true;
    TresorerieTVA Tresorerie;
    // The company of page 0 (shown; the data file takes DefSte's).
    QString NomSociete;
    QString CpVilleSociete;
};

// Page 0 and the regime from the company's first DefSte row (Regime as its letter); without a
// regime there, the one of the latest declaration.
void ChargeSocieteTVA(AssistantTVA& a);
// The regime letter of the declaration of latest start (its reference's first two characters);
// empty when there is none.
QString RegimeDerniereDeclarationTVA();

// The declarations made, most recent start first: Reference, a tab, "Définitive" when final.
QStringList LignesDeclarationsTVA();
// The reference of a line of that list (its text up to the tab).
QString ReferenceDeLigneTVA(const QString& ligne);
// The line to choose once line `index` of `nombre` lines (before the deletion) is deleted; -1
// when none is left.
int LigneApresSuppressionTVA(int index, int nombre);

// "MM/YY" of the month before the given day.
QString MoisPrecedentTVA(const vb::DateVB& jour);
// The period field ("MM/YY" or "MM/YYYY") as the first day of its month; false when it is none.
bool DebutPeriodeTVA(const QString& periode, vb::DateVB& debut);

// The label of the period: "Période du" and "au MM/YY" (the period's last month) for a quarterly
// regime and a period that is a date; "Mois" and nothing beside it otherwise.
struct LibellePeriode
{
    QString libelle;
    QString fin;
    bool finVisible = false;
};
LibellePeriode LibellePeriodeTVA(const QString& regime, const QString& periode);

// A new declaration (button "Créer", or an empty list at opening): the previous month, its
// reference, mode "C".
void NouvelleDeclarationTVA(AssistantTVA& a, const vb::DateVB& aujourdhui);
// The period changed: its reference again.
void PeriodeChangeeTVA(AssistantTVA& a);
// A line of the list chosen: its declaration read, mode "R"; false when the reference is unknown.
bool ChoisitDeclarationTVA(AssistantTVA& a, const QString& reference);

// The skip rule of the wizard's page order (dialogs::OrdrePages): a declaration shown again as
// stored (mode "R" without Recalcul) skips the control edition, both ways. Asked once the checks
// on leaving the period have decided the mode.
bool PageSauteeTVA(const AssistantTVA& a, int page);
struct BoutonsTVA
{
    bool initialiser = false, precedent = false, suivant = false, terminer = false;
};
BoutonsTVA BoutonsPageTVA(int page);
// The window's help context of a page.
int AideContexteTVA(int page);

// Leaving page 1 forwards: an existing period switches to mode "R" (told); a re-edition asks
// whether to compute again; a quarterly period must start a calendar quarter (told); the earlier
// movements are asked about. `existante` is set to the reference found when a new period already
// had a declaration (the window chooses it in its list).
enum class SuitePreparation { Avance, ResteSurPeriode };
SuitePreparation PrepareDeclarationTVA(AssistantTVA& a, const QString& legende, QString* existante = nullptr);
// Whether any of the debit, encashment and register selections finds an undeclared movement dated
// before the period.
bool MouvementsAnterieursTrouvesTVA(const AssistantTVA& a);
// The preparation the data file is written from.
PreparationTVA PreparationDe(const AssistantTVA& a);

// The yearly library as the wizard reaches it; the program's is vatreturn's.
struct BibliothequeTVA
{
    std::function<QString(const vb::Variant&)> cherche;
    std::function<bool(const QString&, QString&, QString&, QString&)> appelle;
};

// The library step. DllManquante: no library for the period (or one the program does not know),
// told, nothing called. Echec: the files could not be written, the call failed or its result
// could not be recorded: told through the central error handler, nothing recorded. Enregistree:
// the declaration recorded (and marked when it has just become final), Declaration.Definitive
// from the result; the exchange files removed unless the debug switch is on.
enum class IssueDeclaration { DllManquante, Echec, Enregistree };
IssueDeclaration LanceDeclarationTVA(AssistantTVA& a, const BibliothequeTVA& bibliotheque);

// The end page's text.
QString TexteFinDeclarationTVA(const QString& reference, bool definitive);

// Asks, then deletes the declaration and unmarks its movements; true when it is gone.
bool SupprimeDeclarationTVA(const QString& reference);

} // namespace vat
