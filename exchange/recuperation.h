#pragma once
// The files other software leaves for the accounting, as the window "FrmRecupEcr" lists, imports
// and puts aside: the accounts, ECR, ASIW and BR files and the ECX files of the company folder,
// and the ECR and ECX files of its folder Transfert\ATraiter\.
//
// Only names these patterns list are used (matched without regard to case, "?" one character);
// a name holding a separator or ".." is skipped. A file put aside keeps its folder (".OLD") or
// goes into Transfert\Traites\ under a name built from its own base name and the day: nothing is
// ever written outside the company folder, and nothing is deleted before its copy exists.

#include <QDate>
#include <QList>
#include <QString>

namespace exchange {

// The kinds of files, as the list shows them.
inline const QString TypePlanComptable = QStringLiteral("Plan comptable");
inline const QString TypeECR = QStringLiteral("ECR");
inline const QString TypeASIW = QStringLiteral("ASIW");
inline const QString TypeBrouillard = QStringLiteral("Brouillard");
inline const QString TypeECX = QStringLiteral("ECX");
inline const QString TypeECR2 = QStringLiteral("ECR_2");

struct FichierRecuperable
{
    QString nom; // the file's name
    QString dossier; // its folder, Windows form ending with "\"
    QString type;
    QString chemin() const { return dossier + nom; }
};

// The values of the grid column `ATraiter`: a file line is not ticked (0) or ticked (1); the
// first line, "Tout sélectionner", shows none ticked (2) or all ticked (3).
namespace coche {
    constexpr int Non = 0;
    constexpr int Oui = 1;
    constexpr int Aucun = 2;
    constexpr int Tous = 3;
} // namespace coche

// The space bar or a click on line `ligne` of `valeurs` (index 0 the first line): the first line
// switches between 2 and 3 and gives every file line its value less 2; a file line switches
// between 0 and 1. An index outside changes nothing.
void BasculeCoche(QList<int>& valeurs, int ligne);

// The files waiting in the company folder `repDossier` (Windows form ending with "\"), in the
// order of the kinds: accounts, ECR, ASIW, BR, ECX, then ECR and ECX of Transfert\ATraiter\;
// a name listed once per folder.
QList<FichierRecuperable> FichiersRecuperables(const QString& repDossier);

// The year, month and day of a date written one after the other without leading zeros
// (5 March 2008: "200835"); "" for an invalid date.
QString GetDate8Char(const QDate& date);

// Gives the file the extension ".OLD" (its name without its last 4 characters, then ".OLD"), in
// its folder: an older ".OLD" replaced, the file copied then deleted. False with the reason.
bool RenomKill(const QString& chemin, QString& raison);

// Whether processed ECR and ECX files go into Transfert\Traites\: the setting HISTORIQUE of
// [INTEGRATION] in the company's Ste.ini, else in the data folder's VUREZO.ini, "O" or "OUI".
bool HistoriqueFichiersTraites();

// Puts an imported ECR or ECX file aside: into Transfert\Traites\ of `repDossier` under its
// base name, "_", the day (GetDate8Char), "_", a counter from "00" to "99" not yet taken and its
// extension, when the history setting is on; else ".OLD" (RenomKill). False with the reason.
bool DeplaceRenommeFichierTraite(
    const QString& repDossier, const FichierRecuperable& fichier, const QDate& jour, QString& raison);

} // namespace exchange
