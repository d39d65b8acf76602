#pragma once
// The edition run: what the statements of an edition script do with the blocks of the loaded
// model. Blocks are printed by index or by lists of names ("Detail,(Total)", "EnTete...Pied"),
// the space left on the page is checked, pages break, the page definitions head every page,
// blocks wait in two queues (the foot of the page; the delayed group footers, printed later on
// the records they were queued on), the statistics of controls are counted once per record, and
// block attributes change for one printing.
//
// Block lists: names separated by ","; a name in parentheses counts only in the space check;
// the names after "..." are queued, not printed. Names compare without regard to case.
//
// Everything here returns at once while the job is stopped (InterruptionImpression).

#include "platform/vb/variant.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>

namespace print {

namespace script {
    class Source;
}

// Options of ImprimeBlocs.
enum : int {
    BlocsSimples = 0, // the head only
    BlocsBasDePage = 1, // the tail waits for the foot of the page; the list becomes a page definition
    BlocsDifferes = 2, // the tail waits for ImprimeBlocsDifferes, with the current records of every source
};

// The kinds of statistic, bits of a control's Options.
enum GenreStatistique : int {
    StatistiqueSomme = 4,
    StatistiqueCumul = 8,
    StatistiqueNombre = 16,
    StatistiqueMoyenne = 32,
    StatistiqueMinimum = 64,
    StatistiqueMaximum = 128,
};

// A block waiting in one of the two queues.
struct EntreeFile
{
    int bloc = -1;
    QString nom;
    QString texte; // the whole block list that queued it
    // The data sources of the script when it was queued and the bookmarks of their current
    // records (empty: no current record). Delayed blocks only.
    QStringList sources;
    QList<QByteArray> signets;
};

struct Statistique
{
    int controle = -1;
    int genre = 0;
    std::shared_ptr<script::Source> source; // found on first use
    QByteArray dernier; // the bookmark of the last record counted
    double somme = 0;
    int nombre = 0;
    // Empty for a Minimum or a Maximum that has not met a value yet, so that neither prints a
    // value no record gave.
    vb::Variant valeur;
};

// A block list cut into its parts: what a script names on every record is cut once.
struct ListeBlocs
{
    bool avecTroisPoints = false;
    QStringList tete; // printed, without the parenthesised names
    QStringList queue; // queued
    QStringList hauteur; // the names the space check counts, parenthesised ones included, in order
    // Their blocks (-1 for a name no block has), found for the model's blocks as they were then.
    QList<int> blocsTete;
    QList<int> blocsQueue;
    QList<int> blocsHauteur;
    quint64 blocsDe = 0; // the loaded model's blocks they were found in (ModeleCharge::generationBlocs)
    qsizetype nombreBlocs = -1;
};

// What the run keeps besides the page (EtatPage): one per job, reset at each copy.
struct EtatDeroulement
{
    QStringList definitionsPage;
    QList<EntreeFile> basDePage; // the first entry is printed first
    QList<EntreeFile> differes;
    QList<Statistique> statistiques;
    bool statistiquesSuspendues = false;
    bool aucunBlocImprime = true;
    // Line types associated with blocks (upper-case block name -> upper-case line type).
    QHash<QString, QString> lignesTypes;
    // The analysis run: (block name, its data sources separated by ",").
    QList<QPair<QString, QString>> analyse;
    // An XML document output breaks pages by space only when marked paginated.
    bool documentPagine = false;
    // The block lists met so far, by their text (bounded: emptied when full).
    QHash<QString, std::shared_ptr<ListeBlocs>> listes;
    // The last list met and its text, held: a script names the same text record after record.
    QString derniereListe;
    std::shared_ptr<ListeBlocs> derniere;
};

// A copy starts: queues, page definitions, statistics, line types and temporary changes empty,
// the page counter at the job's first page (and in the script variable "Page"), no page open.
void DebutExemplaire();

// Prints a block (a number: its index) or a block list (a text) with the options above.
// A name of no block raises the script error 1003.
void ImprimeBlocs(const vb::Variant& blocs, int options = BlocsBasDePage);
void ImprimeBlocs(const QString& liste, int options = BlocsBasDePage);
// Prints one block by index, breaking the page when it does not fit, again while its
// overflowing texts go on.
void ImprimeBloc(int bloc);

// Prints and removes queued foot-of-page blocks: all for "", for the single NUL character those
// queued before the first entry a page definition queued, else those before the first entry that
// list queued.
void ImprimeBasDePage(const QString& texte = QString());
// Prints and removes delayed blocks, each on the records its sources had when it was queued;
// every recordset of the company is put back on its record afterwards. "" all; NUL + list: up to
// and including the first entry that list queued; else those before it.
void ImprimeBlocsDifferes(const QString& texte = QString());

// Height of a block (0 when not printed or breaking the page before it) or of a block list.
int HauteurBlocs(const vb::Variant& blocs);
int HauteurBlocs(const QString& liste);
// The bottom limit less the position on an open page, else the page height.
int EspaceRestant();
// Sets or clears ("-") the attributes named: T (TEMP: until the next printing), C not printed,
// s (SAV) page break before, S (SAP) page break after, B bottom of page, V without values.
void ModifBloc(const vb::Variant& bloc, const QString& attributs);
bool BlocVide(const vb::Variant& bloc);
void EnregistreDefinitionPage(const QString& texte);
void RazStatistique(int indice);
// The value a control's statistic prints, and the reset that follows it (but for a Cumul or
// a suppressed value): false when the control has no statistic.
bool LitStatistique(int controle, vb::Variant& valeur);
// How many heights of its block the longest overflowing text of a block needs (at least 1; 0
// for no block); NombreRepetitionsBloc also counts rich texts and styled blocks.
int NombreLignesBloc(const vb::Variant& bloc);
int NombreRepetitionsBloc(const vb::Variant& bloc);
void AssocieLigneType(const QString& bloc, const QString& typeLigne);
// The line type associated with a block, "" when none.
QString LigneTypeBloc(const QString& bloc);

void FixeCompteurPage(int page);
int DerniereDefinitionPage();
void TronqueDefinitionsPage(int dernier);
void RemplaceDefinitionPage(const QString& texte);
QString DefinitionPage(int indice);
QString PremierBasDePage();
QString PremierDiffere();
bool AucunBlocImprime();

// The verbs of the edition script that the run answers (IMPRIMEBLOCS, MODIFBLOC, HAUTEURBLOCS...);
// false when the verb is not one of them.
bool VerbeDeroulement(const QString& nom, QList<vb::Variant>& args, vb::Variant& resultat);

} // namespace print
