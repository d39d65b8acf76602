#pragma once
// The VAT control edition ("Edition de contrôle TVA"): the movements a return is about to take,
// from the same selections as its data file, in their negative form (collected VAT reads
// positive), without marking. Printed through a model of "EDCONTTVA", which runs the selections
// itself from the named edition variables, or shown as the dynamic screen edition of type
// "CONTTVA" over the work table TempoContTVA.
//
// The wizard owns one EditionControle, sets the period, its choices of page 2 and the earlier
// movements, and hands it the engine's requests:
//
//     vat::EditionControle edition;
//     edition.Selection = vat::SelectionDe(preparation);   // period, reference, the three boxes
//     edition.MouvementsAnterieurs = preparation.MouvementsAnterieurs;
//     edition.Sortie = "D";                                  // or an output letter of the list
//     edition.Modele = numero;                               // the model list's ItemData
//     edition.Lance();                                       // request 11
//
// A window that owns the job itself (so as to follow its progress) sets `ProprietaireTravail` to itself
// and passes every FROMQORIMPR it receives to EditionControle::FROMQORIMPR.

#include "print/parametresedition.h"
#include "print/proprietaire.h"
#include "vat/preparation.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dao {
class Database;
}

namespace vat {

// The edition code of the printed models, the type of the screen edition's views, the title.
inline const QString CodeEditionControle = QStringLiteral("EDCONTTVA");
inline const QString TypeVuesControle = QStringLiteral("CONTTVA");
inline const QString TitreEditionControle = QStringLiteral("Edition de contrôle TVA");
// The output of the dynamic screen edition, first in the output field's choices.
inline const QString SortieDynamique = QStringLiteral("D");
inline const QString LibelleSortieDynamique = QStringLiteral("E&dition dynamique");
inline const QString MessageAucuneEcritureTVA = QStringLiteral(
    "!#Aucune écriture n'a été trouvée sur la période sélectionnée, nous vous conseillons de vérifier la période de "
    "déclaration.");
// The error handler's contexts: building the work table, answering the engine.
inline const QString ContexteErreurTableControle = QStringLiteral("Erreur D_TVA_ATT");
inline const QString ContexteErreurImpressionControle = QStringLiteral("Erreur FAI");

// The named edition variables (request 2) and the numbered ones (request 3, the model's rubrics).
inline const QString VariableEcrituresDebit = QStringLiteral("INITECRITURESDEBIT");
inline const QString VariableEcrituresEncaissement = QStringLiteral("INITECRITURESENCAISSEMENT");
inline const QString VariableRegistres = QStringLiteral("INITREGISTRES");
enum : int {
    RubriqueReferenceDeclaration = 1,
    RubriqueDateDebut = 2,
    RubriqueDateFin = 3,
};
// The request numbers the edition answers (print::CodeProprietaire where the engine has them).
enum : int {
    DemandeVariableNommee = 2,
    DemandeVariableNumerotee = 3,
    DemandeFinEdition = 4,
    DemandeLanceEdition = 11,
    DemandeValeurControle = 12,
    DemandeValeurCalculee = 13,
};

// A field of the work table, as the screen edition titles and formats it.
struct ChampControleTVA
{
    QString nom;
    int type = 0; // dao::dbText...
    int taille = 0;
    QString nomClair; // empty: no display name
    QString format; // empty: no display format
    bool compteur = false;
};
// The fields of TempoContTVA in their order: Compte, idx, MontantTVA, DateTVA, Origine, Numero,
// Reference, Libelle, TypeTVA.
const QList<ChampControleTVA>& ChampsTempoContTVA();
// This workstation's work table: "TempoContTVA" followed by the workstation's letter, so that two
// workstations never fill the same one.
QString TableTempoContTVA();

// The choices of the output field: "E&dition dynamique;" then the usual outputs.
QString FormatSortiesControle();
bool EstSortieDynamique(const QString& sortie);

// The model list of page 2 for an output (InitListeParamContext): the sets of "EDCONTTVA" for a
// printed output (the workstation's default chosen, else the first), the views of "CONTTVA" after
// " 0. <Nouveau contexte>" for "D" (the second entry chosen when there is one).
struct ModelesControle
{
    bool EditionDynamique = false;
    QList<print::EntreeParametrage> entrees;
    int choisie = -1; // an index of entrees; -1 when empty
};
ModelesControle InitListeParamContext(const QString& sortie);

// The window that follows the edition's progress (the wizard): told when it starts, asked at
// each step whether to go on (false: the user stopped it), told when it ends.
class SuiviEditionControle
{
public:
    virtual ~SuiviEditionControle() = default;
    virtual bool SetProgress(long nombre, const QString& texte) = 0;
    virtual bool DoProgress(long nombre, const QString& titre, const QString& texte) = 0;
    virtual void FinProgress() = 0;
    // The chosen parameter set was refused: the window puts the focus on its list.
    virtual void ParametrageRefuse() { }
};

class EditionControle : public print::ProprietaireImpression
{
public:
    // ---- what the wizard sets
    SelectionTVA Selection; // period, reference, the three boxes of page 2
    bool MouvementsAnterieurs = false;
    QString Sortie = SortieDynamique; // the output field's value
    int Modele = 0; // the chosen entry's number (a set of EDCONTTVA, or a CONTTVA view)
    // The window the screen edition is opened for (PrepareEditionEcran's parent).
    QString Parent = QStringLiteral("FrmDeclarationTVA");
    // The job's owner the engine calls back; nullptr: this object.
    print::ProprietaireImpression* ProprietaireTravail = nullptr;
    // Told of the progress from request 11 to the job's end; a step it refuses stops the job (or
    // the work table), which then prints or shows nothing more. nullptr: nobody follows.
    SuiviEditionControle* Suivi = nullptr;

    bool EditionDynamique() const { return EstSortieDynamique(Sortie); }
    // From request 11 until the end of the job (request 4).
    bool EnImpression() const { return m_enImpression; }

    // The statement of one selection as the edition runs it: negative form, no marking, the
    // earlier movements as set; register rows numbered 0 for the dynamic screen edition.
    QString SqlDebit() const;
    QString SqlEncaissement() const;
    QString SqlRegistres() const;

    // Drops and makes again the work table `table` (the workstation's by default) from the three
    // selections. A failing insertion goes to the error handler under "Erreur D_TVA_ATT" and
    // drops the table; false when the handler says stop, true otherwise.
    bool PrepareEditionControle(const QString& table = QString());

    // Request 2: the statements of "INITECRITURESDEBIT", "INITECRITURESENCAISSEMENT",
    // "INITREGISTRES" (name compared in upper case); Empty for another name.
    vb::Variant ValeurVariable(const QString& nom) const;
    // Request 3: 1 the reference, 2 the period's first day, 3 its last day; Empty otherwise.
    vb::Variant ValeurNumerotee(int numero) const;

    // Request 11 with the chosen output and model: a printed output goes to the print engine
    // with model `Modele` of "EDCONTTVA"; "D" builds the work table and shows it as the screen
    // edition "CONTTVA" in the view `Modele` names (its default view for "<Nouveau contexte>"),
    // with no row the message and nothing shown. True when printed or shown.
    bool Lance();

    // The engine's requests: 2, 3, 4, 11 (args: optional output, optional model number), 12 and
    // 13 (the common handling of converted controls); the job's start, its pages and its end for
    // the progress (a refused step stops the job). Errors go to the handler under "Erreur FAI".
    vb::Variant FROMQORIMPR(int& code, QList<vb::Variant>& args) override;
    // The script's verbs: the three named variables answer as with request 2.
    vb::Variant Proprietaire(const QString& verbe, QList<vb::Variant>& args) override;

private:
    SelectionTVA selection() const;
    bool imprime();
    bool affiche();
    bool continue_(long etape);
    int modeVue() const;
    bool m_enImpression = false;
    long m_etapes = 0;
};

// The views of the control edition the program ships, as a master's SysContextes holds them.
struct VueControleTVA
{
    int id = 0;
    QString nom;
    bool defaut = false;
    QStringList groupes;
    QStringList masquees;
};
const QList<VueControleTVA>& VuesControleLivrees();
// Puts the shipped views into a master database that has no view of type "CONTTVA"; true when
// it wrote them (one transaction). vb::Erreur on failure.
bool CompleteVuesControleMaitre(dao::Database& db);
// The same for a master file; a missing file is left alone (false).
bool CompleteVuesControleMaitre(const QString& base);

} // namespace vat
