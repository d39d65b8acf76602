#pragma once
// The frame every criteria window of the editions shares (trial balances, ledgers, journals, the
// closings' editions): what its callers set before it loads (TypeEdition, ModeArchivage,
// LibelParametrageArchivage, CritereSpec), its criteria record, the checks before a run and the
// run itself, with the call-backs of the print engine (numbered codes, FROMQORIMPR) and of the
// edition script (verbs, Proprietaire).
//
// This is the logic; the window base over it is statements::FenetreCriteresEdition
// (statements/fenetres/frmcriteres.h), which owns the common controls. A criteria window derives
// from that base and states only its own edition:
//
//   class frmEditExemple : public statements::FenetreCriteresEdition {
//   public:
//       frmEditExemple() : FenetreCriteresEdition(QStringLiteral("frmEditExemple")) {}
//       QString CodeEdition() const override { return QStringLiteral("EXEMPLE"); }
//       QString TitreEdition() const override { return QStringLiteral("EXEMPLE"); }
//       // The SQL of the edition from the fields as they are now.
//       QString CreeRequete() override;
//       // Its own groups: RefuseCritere(message, first box of the group) and false when refused.
//       bool ControleGroupes() override;
//       // Its verbs; the base answers "INITSQL" and "MYSQL" with the run's query.
//       vb::Variant Verbe(const QString& verbe, QList<vb::Variant>& args) override;
//   protected:
//       void Construit() override { ConstruitCadre(...); ... its own fields ... }
//       void Form_Load() override { ChargeCadre(...); ... }
//   };
//
// Callers that print without showing the window (the legal archive, the year-end closing) set the
// members, load it, set its fields and boxes, then call FROMQORIMPR with 11 and an output kind.

#include "editions/criteres.h"
#include "print/proprietaire.h"
#include "session/sortieedition.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace statements {

inline const QString TitreValidation = QStringLiteral("Validation");
inline const QString MessageEtatsEcritures
    = QStringLiteral("!#Sélectionnez au moins un état d'écriture comptable @Validée et/ou brouillard.");
inline const QString MessageAucuneDonnee
    = QStringLiteral("!#Aucune donnée correspondant aux@critères sélectionnés n'a été trouvée.");
inline const QString StatutPreparation = QStringLiteral("Préparation édition en cours...");
// The set the legal archive selects, and the suffix of the year-end closing's saved criteria.
inline const QString ParametrageArchivage = QStringLiteral("Archivage DGI");
inline const QString CriteresCloture = QStringLiteral("CLOTEXE");

// The key of a window's saved criteria: NOTARESTAURER in archive mode, else the caption followed
// by the caller's suffix.
QString CleCriteres(const QString& caption, bool modeArchivage, const QString& critereSpec);
// The name of an entry of the parameter-set list: the text after its number, the point and the
// blank (" 2. Archivage DGI" gives "Archivage DGI").
QString NomParametrage(const QString& entree);
// The first entry of that name; -1 when none.
int IndexParametrage(const QList<session::ElementParametrage>& liste, const QString& nom);
// The most characters of one element of a selection field by its list code (LJOURN 5, LPC 9,
// LDEVISEENT and LPOSTANA 8, LFAMANA 20); 255 for another code.
int LongueurElement(const QString& codeListe);

// The group "Etat des écritures": Validées (state 2), Brouillard (1), Simulation (0).
struct EtatsEcritures
{
    bool validees = true;
    bool brouillard = true;
    bool simulation = true;
};

// The numbered codes a criteria window answers (print::CodeProprietaire).
enum : int {
    CodeValeurRubrique = 3,
    CodeFormatAuto = 7,
    CodeLanceEdition = 11,
    CodeAvantRubrique = 12,
    CodeValeurCalculee = 13,
};

class EditionCriteres : public print::ProprietaireImpression
{
public:
    ~EditionCriteres() override = default;

    // ---- what the callers set before the window loads
    int TypeEdition = 0;
    bool ModeArchivage = false;
    QString LibelParametrageArchivage;
    QString CritereSpec;
    // A run of kind "P" writes this file (the archive names it); empty: the engine asks.
    QString FichierPDF;

    // ---- what the window states
    virtual QString CodeEdition() const = 0;
    // The title printed by the model ("[Titre Edition]").
    virtual QString TitreEdition() const = 0;
    // The SQL of the edition from the criteria as they are now.
    virtual QString CreeRequete() = 0;
    // The caption (the saved criteria's key and the error handler's context).
    virtual QString TitreCriteres() const = 0;
    virtual int AideCriteres() const { return 0; }
    // The parameter-set list and the entry selected in it (-1: none).
    virtual QList<session::ElementParametrage> Parametrages() const = 0;
    virtual int ParametrageSelectionne() const = 0;
    // Whether the selected entry must name a set of the edition code; false when the list holds
    // something else read just now (the screen edition's saved contexts).
    virtual bool ParametrageDeLEdition() const { return true; }
    // The edition date as typed ("dd/mm/yy").
    virtual QString DateEdition() const = 0;
    // The state boxes; nothing for a window without them.
    virtual std::optional<EtatsEcritures> Etats() const { return std::nullopt; }
    // The output letter chosen in "Sortie sur :".
    virtual QString SortieChoisie() const = 0;

    // ---- checks
    // The state boxes, the window's own groups, then the parameter set; true when the edition may
    // run. A refusal is shown under "Validation" and kept in MessageValidation.
    bool ControleCriteres();
    QString MessageValidation;
    // The parameter set's check alone, its refusal kept in MessageValidation.
    bool ControleParametrage();

    // ---- the run
    // ControleCriteres, then the run with the chosen output (Valider, F2).
    bool Valide();
    // The selected parameter set is checked first (none: its message and false). Builds the
    // query; none selected: "Aucune donnée..." and false. Else the job goes to the
    // print engine with the edition code, the selected set, the title and the edition date;
    // true when the engine printed.
    virtual bool LanceEdition(const QString& sortie);
    // The query of the run under way (or of the last one).
    const QString& requete() const { return m_requete; }

    // ---- the call-backs of the engine and of the script
    vb::Variant FROMQORIMPR(int& code, QList<vb::Variant>& args) override;
    vb::Variant Proprietaire(const QString& verbe, QList<vb::Variant>& args) override;

    editions::ParamEdition& paramEdition() { return m_param; }
    // Fills the criteria record (the window, its filter button, the main table, the key of the saved
    // criteria, the tab index of the edition date) and registers it with the criteria service.
    void PrepareParamEdition(editions::FenetreCriteres* fenetre, bool boutonFiltre, const QString& table,
        int rangDateEdition);
    // The condition of the filter window; "" without a filter.
    QString FiltreSupplementaire() const;

protected:
    // Before the checks, whatever their result (dates put in order, flags recomputed).
    virtual void AvantControle() { }
    // The window's own checks, after the state boxes: RefuseCritere and false when refused.
    virtual bool ControleGroupes() { return true; }
    // Shows the refusal and puts the focus back on the box (an index of the window's boxes).
    void RefuseCritere(const QString& message, int coche);
    // Where the focus goes after a refusal; the window puts it on its box `coche`.
    virtual void FocusApresRefus(int coche) { (void)coche; }
    // Where the focus goes after the parameter set was refused: the window's list of sets.
    virtual void FocusApresRefusParametrage() { }
    // Reset of the run's accumulators before a job.
    virtual void DebutEdition() { }
    // The status text while the query is built.
    virtual QString StatutRequete() const { return StatutPreparation; }
    // After the job: whether the engine printed, and the output kind.
    virtual void FinEdition(bool imprime, const QString& sortie)
    {
        (void)imprime;
        (void)sortie;
    }
    // Further variables of the job (besides "Date Edition").
    virtual QList<QPair<QString, QString>> VariablesEdition() const { return {}; }
    // The verbs of the window (upper case); Empty for a verb it does not know. "INITSQL" and
    // "MYSQL" left Empty answer the run's query.
    virtual vb::Variant Verbe(const QString& verbe, QList<vb::Variant>& args)
    {
        (void)verbe;
        (void)args;
        return {};
    }
    // Code 3: a rubric the window computes (rubric number, key values).
    virtual vb::Variant ValeurRubrique(QList<vb::Variant>& args)
    {
        (void)args;
        return {};
    }
    // Code 7: the display format of a field printed with "{AUTO}" (the table of the field and
    // its name, as the engine sends them): the field's display format in the company database;
    // Empty for a rubric (no table) or a field it does not hold.
    virtual vb::Variant FormatAuto(const QString& table, const QString& champ);
    // Codes 12 and 13: the value of a control marked for conversion before it prints (args' last
    // value): by default the amount in the other currency of the company's, euro or franc.
    virtual vb::Variant AvantRubrique(int code, QList<vb::Variant>& args);
    // Whether the query selects no row (an empty query selects none).
    virtual bool RequeteVide(const QString& sql);

    editions::ParamEdition m_param;
    QString m_requete;
};

} // namespace statements
