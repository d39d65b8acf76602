#pragma once
// The selection criteria of the edition and export windows: one grammar for every criteria field,
// its check and its SQL condition, the picked identifiers of a list, the filter window attached to
// a criteria window, and the sets of criteria saved by name in SysEditions.
//
// The grammar: "Tout" or an empty text selects everything; items are separated by ","; an item
// "A-C" or "A>C" is a range; "*" (only at the end of an item), "?", "#" and "[" make a pattern.
// Values reach SQL only through the quoting helpers; the condition is Jet text.

#include "core/servicesecran.h"
#include "platform/dao/dao.h"
#include "platform/vb/variant.h"

#include <QList>
#include <QString>
#include <optional>

namespace lists {
class Liste;
}

namespace editions {

inline const QString Tout = QStringLiteral("Tout");
inline const QString NePasRestaurer = QStringLiteral("NOTARESTAURER");
// The filter button's pictures: no filter, a filter set.
inline constexpr int ImageSansFiltre = 18;
inline constexpr int ImageAvecFiltre = 19;

// ---------------------------------------------------------------- the grammar

struct ElementCritere
{
    QString debut; // the value, or the lower bound of a range
    QString fin; // the upper bound of a range, else empty
    bool plage = false;
    bool motif = false; // holds "*", "?", "#" or "["
};
// The items of a criterion; none for "Tout" or an empty text.
QList<ElementCritere> ElementsCritere(const QString& critere);

struct ControleCritereOptions
{
    int longueur = 255; // the most characters of one value
    bool numerique = false; // values are numbers
    bool signe = false; // numbers may be negative (ranges then use ">")
};
// Normalises the criterion (an empty one becomes "Tout", the text is upper-cased) and checks it:
// "" when valid, else the message to show.
QString VerifieCritere(QString& critere, const ControleCritereOptions& options = {});
// The same, showing the message under "Erreur de saisie"; true (VB's -1) when valid.
bool ControleCritere(QString& critere, const ControleCritereOptions& options = {});

struct CritereSQLOptions
{
    bool completion = false; // a code shorter than the length stands for the codes it begins
    bool numerique = false; // values are numbers
    int longueur = 255;
};
// The condition on table.champ: "" for "Tout"; each item "= value", " BetWeen a And b" or
// " Like pattern", joined by " OR " and enclosed in parentheses when there are several.
QString CritereSQL(const QString& critere, const QString& table, const QString& champ, const CritereSQLOptions& options = {});

// ---------------------------------------------------------------- picked identifiers

// A list window as ListeSelection reads it.
class ListeChoix
{
public:
    virtual ~ListeChoix() = default;
    // The identifiers of the marked rows, in list order.
    virtual QList<vb::Variant> identifiantsMarques() = 0;
    // The identifier of the current row; nothing when the list is empty.
    virtual std::optional<vb::Variant> identifiantCourant() = 0;
};
inline constexpr int LongueurSelection = 256;
// The marked identifiers joined by ","; without marks the current row's; "Tout" when the list is
// empty. The text stays below 256 characters: what would reach it is left out, and the message
// "Seules n sélections ont été retenues." says so under "Piochage".
QString ListeSelection(ListeChoix& liste);
// The same over a list window of the browser: its marked rows (the list's own walk visits only
// them), else its current row.
QString ListeSelection(lists::Liste& liste);

// ---------------------------------------------------------------- the windows around the criteria

// The filter window of a criteria window, as the criteria see it (FrmFiltre): its condition, its
// field tags (0 to 3 the filter lines, 4 and 5 the sort fields) and its visibility.
class FiltreCriteres
{
public:
    virtual ~FiltreCriteres() = default;
    virtual bool IsDataInFiltre() = 0;
    virtual QString sqlwhere() = 0;
    virtual QString SqlOrder() { return {}; }
    virtual QString Tag(int i) = 0;
    virtual void Tag(int i, const QString& valeur) = 0;
    virtual bool Visible() = 0;
    // Unloads the window; the record forgets it afterwards.
    virtual void Decharge() = 0;
};

// The criteria window itself, called back by the service.
class FenetreCriteres
{
public:
    virtual ~FenetreCriteres() = default;
    virtual QString Caption() const = 0;
    // Its input fields as "name index=value|" (ValeursFiltre); "rangs" a "/"-delimited list of
    // tab indexes to keep, all when empty.
    virtual QString ValeursFiltre(const QString& rangs = QString()) = 0;
    virtual void RestaureValeursFiltre(const QString& valeurs) = 0;
    // The restored criteria are applied again (fields re-checked, totals recomputed...).
    virtual void AppliqueCriteres() { }
    // The picture of the filter button (18 or 19); nothing when the window has no such button.
    virtual void ImageFiltre(int image) { (void)image; }
};

// The criteria record of a criteria window, owned by the window for its whole life.
struct ParamEdition
{
    FenetreCriteres* FormParent = nullptr;
    QString Titre;
    QString TableEdition;
    QString ClassementNomChamp;
    bool ClassementInvisible = false;
    bool BtFiltre = false; // the window has a filter button
    FiltreCriteres* FrmFiltre = nullptr; // none until it is opened
    QString CleCriteres; // the key of the saved sets: the caption by default; NOTARESTAURER
    QString NomCriteres; // the set in use
    QString RangDateEdition; // the tab index of the edition date field, left out of the saved values
    QString TagsEnAttente; // restored tags waiting for the filter window to be made

    // The key the saved sets of the window are filed under.
    QString cle() const;
};

// Registers the record (the three names the windows use) and restores the default saved set of
// its key, unless the key is NOTARESTAURER.
void EnregistreParamEdition(ParamEdition& param);
inline void InitParamEdition(ParamEdition& param)
{
    EnregistreParamEdition(param);
}
inline void InitCriteres(ParamEdition& param)
{
    EnregistreParamEdition(param);
}
// The records registered and not emptied yet.
const QList<ParamEdition*>& ParamEditionsEnregistres();
// Unloads the filter window and resets the record (no parent, no filter, sort shown, no sort
// field, no name); the record leaves the service.
void VideFiltre(ParamEdition& param);

// What the windows layer is given to open the filter window (window "FrmFiltre"): it makes the
// window when the record has none, shows it as a child of the criteria window and returns when it
// is hidden or closed.
struct OuvertureFiltre : core::LogiqueFenetre
{
    explicit OuvertureFiltre(ParamEdition& p)
        : param(p)
    {
    }
    QString nomFenetre() const override { return QStringLiteral("FrmFiltre"); }
    ParamEdition& param;
};
// Opens the filter window and waits; then the filter button shows whether a filter is set.
void AfficheFiltre(ParamEdition& param);

// "Tag 0=...|" to "Tag 5=...|": the filter's field tags; "" without a filter window.
QString TagsFiltre(const ParamEdition& param);
void RestaureTagsFiltre(const QString& texte, ParamEdition& param);
// The value of "Tag i=" in such a text, "" when absent.
QString LitTag(const QString& texte, int i);

// ---------------------------------------------------------------- saved sets (SysEditions)

struct SauvegardeCriteres
{
    QString nom;
    bool defaut = false;
    QString valeurs;
    QString tags;
};

// The saved sets of one key, in name order.
QList<SauvegardeCriteres> SauvegardesCriteres(const QString& type);
std::optional<SauvegardeCriteres> LitSauvegarde(const QString& type, const QString& nom);
// Writes the set (made or replaced).
void EcritSauvegarde(const QString& type, const SauvegardeCriteres& sauvegarde);
// Gives the set "ancien" the name "nouveau"; false when another set already has that name.
bool RenommeSauvegarde(const QString& type, const QString& ancien, const QString& nouveau);
void SupprimeSauvegarde(const QString& type, const QString& nom);
// The set becomes the default of its key, the others of the key not.
void MarqueDefaut(const QString& type, const QString& nom);

// The dialog "Sauvegarde des Critères" (FrmSauvDonnees): the name in use in, the answer out.
struct DemandeSauvegarde : core::LogiqueFenetre
{
    QString nomFenetre() const override { return QStringLiteral("FrmSauvDonnees"); }
    QString TypeEdition;
    QString NomEdition;
    int BtValide = 0; // 0 cancelled, 1 create, 2 rename
};
// The dialog "Restaurations des critères" (frmParaMasque).
struct DemandeRestauration : core::LogiqueFenetre
{
    QString nomFenetre() const override { return QStringLiteral("frmParaMasque"); }
    QString TypeEdition;
    QString NomEdition;
    bool BtValide = false;
};

// Asks the name; 1 saves the window's criteria as the set of that name, 2 renames the set in use
// (and saves the criteria into it). The answer.
int SauveDonneesCritere(ParamEdition& param);
// Lets the user pick a saved set; a confirmed one becomes the record's set and its criteria go
// back into the window. True when restored.
bool ParametreMasque(ParamEdition& param);
// Puts the set back into the window and its filter.
void RestaureSauvegarde(ParamEdition& param, const SauvegardeCriteres& sauvegarde);

// ---------------------------------------------------------------- edition queries

// Completes the FROM text with the LEFT JOINs of the tables the text names, through the
// relations of the database (the company's when none is given); a GROUP BY stays last.
void SqlEdition(const QString& texte, QString& from, const dao::Database* db = nullptr);

} // namespace editions
