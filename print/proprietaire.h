#pragma once
// What the print engine calls back outside itself during a job: the job's owner window, its main
// data source, and the begin and end hooks. Each has a default that does nothing, so that a
// window answers only what it cares about.

#include "platform/dao/dao.h"
#include "platform/vb/variant.h"

#include <QList>
#include <QString>

namespace print {

// The codes the engine sends its owner through FROMQORIMPR.
enum CodeProprietaire : int {
    ImpressionDebutee = 0,
    ExemplaireDebute = 1,
    ValeurRubrique = 3,
    ExemplaireTermine = 4,
    ImpressionTerminee = 5,
    PageTerminee = 6,
    FormatRubrique = 7,
    ProduitAutreSortie = 11,
    ValeurDeControle = 12, // a control's value the owner may replace
    ValeurCalculee = 13,
};

// The font a line type gives the blocks associated with it.
struct PoliceLigne
{
    QString nom; // empty: the line type has no style
    double taille = 10; // points
    bool gras = false;
    bool italique = false;
    bool souligne = false;
    bool barre = false;
};

// The window that asked for a job. FROMQORIMPR gets the numbered codes above; Proprietaire the
// verbs of the edition script. A window ignores what it does not know by answering Empty, and
// refuses a verb it will not do in this job by raising vb::Erreur 1007 (the script stops there).
class ProprietaireImpression
{
public:
    virtual ~ProprietaireImpression() = default;
    virtual vb::Variant FROMQORIMPR(int& code, QList<vb::Variant>& args)
    {
        (void)code;
        (void)args;
        return {};
    }
    virtual vb::Variant Proprietaire(const QString& verbe, QList<vb::Variant>& args)
    {
        (void)verbe;
        (void)args;
        return {};
    }
    // The style of a line type (the script's association of a block with it): its font, text
    // and back colours (RGB, -1 none). True when the window styles that type.
    virtual bool AppliqueTypeLigne(const QString& typeLigne, PoliceLigne& police, long& couleurTexte, long& couleurFond)
    {
        (void)typeLigne;
        (void)police;
        (void)couleurTexte;
        (void)couleurFond;
        return false;
    }
};

// The list window a job prints from: it knows while the job runs.
class SourceEdition
{
public:
    virtual ~SourceEdition() = default;
    virtual void FixeEditionEnCours(bool enCours) { (void)enCours; }
    // Its rows, which the script walks as "Liste Courante"; Nothing when it has none.
    virtual dao::Recordset JeuEnregistrements() { return {}; }
};

} // namespace print
