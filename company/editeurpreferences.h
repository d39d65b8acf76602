#pragma once
// What the preference window "Préférences" decides, without its controls: the tree of sections
// built from the definitions, the lines of the grid for the section shown (label, value,
// whether it can be changed, its condition, its input type and format), the conditions that
// follow the pending values of the grid, the default put back, the writing of the values and
// the rows of the printed list.
//
// A condition is a list of "code=value" separated by ";": it holds when every code has that value,
// taken from the pending values of the grid first, else from the store.

#include "company/preferences.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace company {

// The program's acceptance of a changed value, for the definitions marked `testervaleur` (the
// shell installs it: some changes have consequences, others are refused). The default accepts.
class ServicesPreferences
{
public:
    virtual ~ServicesPreferences() = default;
    virtual bool ControlePreference(const QString& code, const QString& ancienne, const QString& nouvelle)
    {
        (void)code;
        (void)ancienne;
        (void)nouvelle;
        return true;
    }
};
ServicesPreferences& servicesPreferences();
// nullptr goes back to the default; the caller keeps ownership.
void installeServicesPreferences(ServicesPreferences* services);

// The list of values of a line that names a view ("code;parameter"), opened as a selection list
// for the window of that name, which receives the row chosen. The shell installs the opener (the
// lists sit above this library); without it no list opens and false is answered.
using OuvreurListePreference = std::function<bool(const QString& vue, const QString& proprietaire)>;
void installeOuvreurListePreference(OuvreurListePreference ouvreur);
bool OuvreListePreference(const QString& vue, const QString& proprietaire);

// How a line's label is drawn: navy for a per-workstation line open to entry, underlined for a
// title line (a line without a code that takes no entry), black otherwise.
struct StyleLignePreference
{
    long couleur = 0;
    bool souligne = false;
};

// One item of the tree: its label, its indent (1 for the first level shown), the section it
// stands for, and whether items follow it one level deeper.
struct ElementArbrePreference
{
    QString nom;
    int retrait = 1;
    QString section;
    bool sousElements = false;
};

// One line of the grid.
struct LignePreference
{
    QString nom;
    QString id; // empty for a title line
    QString condition;
    QString note; // the first 500 characters
    bool testervaleur = false;
    QString valeur;
    bool Modifiable = false;
    bool ConditionRemplie = true;
    QString Format;
    int TypeSaisie = 0;
    QString Vue;
    bool ParPoste = false;
    bool titre() const { return id.isEmpty(); }
    // Entry is offered on the line.
    bool saisissable() const { return Modifiable && ConditionRemplie; }
    StyleLignePreference style() const;
};

// One row of the printed list: `niveau` 0 and 1 are title rows; the others hold the label, the
// printed default and the current value when it differs from the default.
struct LigneImprimee
{
    int niveau = 2;
    QString nom;
    QString defaut;
    QString valeur; // empty when equal to the default
};

class EditeurPreferences
{
public:
    explicit EditeurPreferences(MagasinPreferences& magasin = preferences())
        : m_magasin(magasin)
    {
    }

    // The section shown: "VIDE" shows nothing, "" everything; several sections joined by "@".
    QString Section;
    QString Parametre;
    QString ParametreName;
    // Sections hidden from the tree ("CLOT;ANA;") while the preference `code` has `valeur`.
    QString SectionsExclues;
    QString CodeExclusion;
    QString ValeurExclusion;
    // The user may change only the per-workstation preferences (rights option 2 refused).
    bool PersonnalisationRefusee = false;

    // The definitions are read again at the next need (the window does it when it loads).
    void definitionsOubliees() { m_magasin.definitions().Oublie(); }

    QList<ElementArbrePreference> ConstruitArbre();
    // The lines of the section shown; missing values take their default, which is then stored.
    QList<LignePreference> RemplitGrille();

    bool EvalueCondition(const QString& condition, const QString& enAttente = QString());
    // "code=value;" for every line, the line `premiere` first.
    static QString PairesEnAttente(const QList<LignePreference>& lignes, int premiere);
    // A value changed on line i (from `ancienne`): false when the program refuses the change (the
    // line gets its old value back); otherwise the conditions of the other lines follow it.
    bool ValeurChangee(QList<LignePreference>& lignes, int i, const QString& ancienne);
    // The default of line i put in place of its value; false when the line takes no entry or
    // the program refuses the default.
    bool ValeurDefaut(QList<LignePreference>& lignes, int i);
    // Writes every line's value under Parametre; title lines write nothing.
    void EcritValeurs(const QList<LignePreference>& lignes);

    // The rows of the printed list, every visible definition depth first.
    QList<LigneImprimee> LignesImprimees();
    // A value as the printed list shows it: for a choice ("M") the caption of the option chosen.
    static QString ValeurImprimee(const QString& format, const QString& valeur, const QString& type);
    // The help note with each line break made CR LF.
    static QString TexteNote(const QString& note);
    // A format as the grid takes it: a symbolic format translated, ";#F" kept.
    static QString FormatGrille(const QString& fmts);
    static int TypeSaisieDe(const QString& types);

private:
    void ajouteDefinition(const qorxml::Element& e, QList<LignePreference>& lignes);
    void recalculeConditions(QList<LignePreference>& lignes, int changee);
    void lignesImprimees(const qorxml::Element& e, QList<LigneImprimee>& lignes);
    bool dansSection(const QString& section) const;

    MagasinPreferences& m_magasin;
};

} // namespace company
