#pragma once
// The closing report "CLOTM": the monthly closing runs inside the printing of its report. The
// job's owner (this class) runs the closing when the engine starts the copy, prints the journal
// block "DebutJou...FinJou" before the first anomaly of a journal and one "Detail" per voucher
// reported, with the sources "JOU" (the journal's row) and "ECRE" (the voucher's header) and the
// rubrics 100 (kind of anomaly) and 101 (the journal free of anomalies so far).
//
//     closing::ImpressionCloture job(lignes, true);
//     if (job.Lance(parametrage, sortie) && job.bilan().complet() && job.aucunBlocImprime())
//         ... // "La clôture mensuelle est terminée."

#include "closing/cloturemensuelle.h"
#include "print/proprietaire.h"
#include "print/valeurs.h"

namespace closing {

inline const QString EditionCloture = QStringLiteral("CLOTM");
inline constexpr int RubriqueTypeAnomalie = 100;
inline constexpr int RubriqueJournalSansAnomalie = 101;

// What the report asks of the print engine while it prints; the default is the engine itself.
class SortieRapport
{
public:
    virtual ~SortieRapport() = default;
    virtual void definitionPage(const QString& blocs);
    // A block list; `differe`: its tail waits for finBlocs.
    virtual void blocs(const QString& liste, bool differe);
    virtual void finBlocs();
    // The data source of the model named `nom`, on that query's first row.
    virtual void source(const QString& nom, const QString& sql);
    virtual void statut(const QString& texte);
};

// The hooks on a converted control (the engine's codes 12 and 13): the engine's common answer.
using print::MontantConverti;

class ImpressionCloture : public print::ProprietaireImpression, public RapportCloture
{
public:
    ImpressionCloture(QList<LigneJournal> lignes, bool exclureSimulation, SortieRapport* sortie = nullptr,
        SuiviValidation* suivi = nullptr);

    // Runs the job of the parameter set with that output kind; false when the engine refused it
    // or stopped it before it started the copy (then nothing was closed).
    bool Lance(int parametrage, const QString& sortie);
    // The file of a PDF output ("P"); empty: the engine asks for it.
    QString fichierPDF;

    // Whether the run went (the copy started) and what it did.
    bool execute() const { return m_execute; }
    const Bilan& bilan() const { return m_bilan; }
    // Nothing printed: no anomaly.
    bool aucunBlocImprime() const { return m_bilan.anomalies == 0; }

    vb::Variant FROMQORIMPR(int& code, QList<vb::Variant>& args) override;

    void debutJournal(const LigneJournal& journal) override;
    void anomalie(const LigneJournal& journal, long piece, Anomalie type) override;
    void finJournal(const LigneJournal& journal, bool valide) override;

protected:
    // The run inside the copy: the closing of the lines; the intermediate closing runs its own.
    virtual Bilan ExecuteCorps();

private:
    QList<LigneJournal> m_lignes;
    bool m_exclureSimulation;
    SortieRapport m_sortieMoteur;
    SortieRapport* m_sortie;
    SuiviValidation* m_suivi;
    Bilan m_bilan;
    bool m_execute = false;
    int m_typeAnomalie = AucuneAnomalie;
    bool m_journalSansAnomalie = true;
    bool m_blocJournal = false; // the journal block waits for its tail
};

} // namespace closing
