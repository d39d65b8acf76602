#pragma once
// The copy of reference data into the open company (the window "frmCopyData",
// company/fenetres/frmcopydata.h): from the standard database of the data folder (standard
// mode) or from another company (dossier mode), kind by kind (analytic posts, chart of
// accounts, journals, automatic vouchers and labels, edition settings, data exports and
// imports, users and rights, preferences), each in "Ajouter" mode (records whose key is missing
// are added) or "Remplacer" mode (records found are replaced by the source's too).
//
// The source is only read: it is opened read-only, and another company is opened only once its
// login was accepted (the window "frmPassBaseAux"); its users and rights are copied only when that
// login is its master's. Each kind is written inside one workstation-wide transaction, so a kind
// is copied whole or not at all; the copy cannot run while another workstation has the company
// open (option 123 against the company-in-use marks).

#include "core/servicesecran.h"
#include "platform/dao/dao.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace company {

enum class GenreCopie {
    PostesAnalytiques,
    PlanComptable,
    Journaux,
    PiecesAutomatiques,
    LibellesAutomatiques,
    ParametrageEditions,
    Exports,
    Imports,
    Droits,
    Preferences,
};

struct ElementCopie
{
    GenreCopie genre;
    QString libelle; // as the list shows it
    bool remplacer = false;
    bool verrouille = false; // the open company has entries: stays in "Ajouter"
    bool selectionne = true;
};

inline constexpr int OptionCopieDonnees = 123;
inline constexpr int CopieStandard = 0;
inline constexpr int CopieDossier = 1;

// The login to the source company, as the logic asks it of the window "frmPassBaseAux".
class DemandeConnexionSource : public core::LogiqueFenetre
{
public:
    QString nomFenetre() const override { return QStringLiteral("frmPassBaseAux"); }
    dao::Database base; // the source company's database, open read-only
    bool accepte = false; // set by the window
    bool maitre = false; // the accepted user is the master of that company's users
};

// The progress of the copy: each kind is announced; the copy stops after the kind during which
// the user interrupted it.
class ProgressionCopie
{
public:
    virtual ~ProgressionCopie() = default;
    // The copy begins with that many kinds to copy.
    virtual void Debut(int nombreEtapes) { (void)nombreEtapes; }
    virtual void Etape(const QString& libelle) { (void)libelle; }
    virtual bool Interrompue() { return false; }
    virtual void Fin() { }
};

// What the window "frmCopyData" decides.
class CopieDonnees
{
public:
    // CopieStandard or CopieDossier.
    explicit CopieDonnees(int mode);
    ~CopieDonnees();

    // Registers option 123 (false, after the holder was told, while another workstation has the
    // company open: the window unloads), reads the default mode (preference "COPDON": "A" adds,
    // anything else replaces), whether the company has entries, and makes the items.
    bool Charge();
    // Closes the source and releases option 123.
    void Decharge();

    int mode() const { return m_mode; }
    QString legende() const;
    int aide() const;
    bool avecEcritures() const { return m_avecEcritures; }

    QList<ElementCopie>& elements() { return m_elements; }
    // The item's line: its label padded to the labels' common width, a tab, the mode word.
    QString texteElement(int index) const;
    // Switches an item between "Ajouter" and "Remplacer"; false for an item that cannot be.
    bool bascule(int index);

    // The company code of a company list entry: the text up to its tab, trimmed (codes of two
    // characters are followed by the tab at once).
    static QString CodeDeLEntree(const QString& entree);

    enum class Issue {
        Refusee, // a check or the confirmation stopped it; nothing was copied
        SansSelection, // no item is selected: the item list takes the focus
        Terminee,
        Interrompue,
    };
    // Validation: the checks, the confirmation, the source's opening and login, the copy. The
    // entry of the company list chosen (dossier mode); `listeVide` when the list has no entry.
    Issue Valide(const QString& entreeSource, bool listeVide, ProgressionCopie& progression);

private:
    bool ouvreSource(const QString& code);
    void fermeSource();
    bool copieGenre(ElementCopie& e);

    int m_mode;
    bool m_avecEcritures = false;
    bool m_defautAjouter = false;
    bool m_optionPrise = false;
    QList<ElementCopie> m_elements;
    QString m_source; // the source company's code ("" in standard mode)
    QString m_dossierSource; // its folder (data folder in standard mode), Linux path with "/"
    dao::Database m_base;
    dao::Database m_baseParam;
    bool m_maitre = false;
};

// The label of a kind in the progress window.
QString LibelleProgression(GenreCopie genre);

} // namespace company
