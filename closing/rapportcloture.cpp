/*
 * Runs the monthly closing from inside the print job of its own report. Lance starts the job with
 * this object as owner, and the engine calls back through FROMQORIMPR: the start of the copy runs
 * the closing, whose callbacks for journals and anomalies print blocks as they occur. While a
 * block prints, the engine asks for the two rubrics, answered from members the callbacks set just
 * before. Each callback must therefore set its state and source before it asks for the block.
 */
#include "closing/rapportcloture.h"

#include "core/devises.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/operations.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "print/deroulement.h"
#include "print/impression.h"
#include "print/moteurscript.h"
#include "print/script.h"

#include <memory>

namespace closing {

void SortieRapport::definitionPage(const QString& blocs)
{
    print::EnregistreDefinitionPage(blocs);
}

void SortieRapport::blocs(const QString& liste, bool differe)
{
    print::ImprimeBlocs(liste, differe ? print::BlocsDifferes : print::BlocsSimples);
}

void SortieRapport::finBlocs()
{
    print::ImprimeBlocsDifferes();
}

void SortieRapport::source(const QString& nom, const QString& sql)
{
    print::script::AffecteSource(nom,
        std::make_shared<print::SourceRecordset>(core::base().DbDossier.OpenRecordset(sql, dao::dbOpenSnapshot)));
}

void SortieRapport::statut(const QString& texte)
{
    core::AfficheStatut(texte);
}

// Without a `sortie`, m_sortie points at this object's own m_sortieMoteur, so a copied object
// would still print through the first one. A `sortie` or `suivi` passed in stays the caller's and
// must outlive the job.
ImpressionCloture::ImpressionCloture(
    QList<LigneJournal> lignes, bool exclureSimulation, SortieRapport* sortie, SuiviValidation* suivi)
    : m_lignes(std::move(lignes))
    , m_exclureSimulation(exclureSimulation)
    , m_sortie(sortie ? sortie : &m_sortieMoteur)
    , m_suivi(suivi)
{
}

// m_execute is not reset here: one object serves one run, and a second Lance would close nothing
// yet return true.
bool ImpressionCloture::Lance(int parametrage, const QString& sortie)
{
    print::TravailImpression travail;
    travail.TypeEdition = EditionCloture;
    travail.Titre = TitreRapport;
    travail.Parametrage = parametrage;
    travail.NumEdition = parametrage;
    travail.ModeSortie = sortie;
    travail.FichierPDF = fichierPDF;
    travail.Proprietaire = this;
    travail.Variables = { { QStringLiteral("Date Edition"), vb::Format(vb::Date(), QStringLiteral("dd/mm/yy")) } };
    print::moteurImpression().ImprimeEdition(travail);
    m_sortie->statut(QString());
    return m_execute;
}

vb::Variant ImpressionCloture::FROMQORIMPR(int& code, QList<vb::Variant>& args)
{
    switch (code) {
    case print::ExemplaireDebute:
        // One run per job: a second copy or the preview's replay prints nothing new.
        if (m_execute) return {};
        // Set before the closing runs, so that a copy started meanwhile finds it true and returns
        // at once.
        m_execute = true;
        m_sortie->definitionPage(QStringLiteral("HautPage...BasPage"));
        m_sortie->statut(QStringLiteral("Traitement en cours..."));
        m_bilan = ExecuteCorps();
        return {};
    case print::ValeurRubrique: {
        const int rubrique = args.isEmpty() ? 0 : static_cast<int>(core::ValNum(args.at(0)));
        if (rubrique == RubriqueTypeAnomalie) return vb::Variant(m_typeAnomalie);
        if (rubrique == RubriqueJournalSansAnomalie) return vb::Variant(m_journalSansAnomalie);
        return {};
    }
    case print::ValeurDeControle:
    case print::ValeurCalculee:
        return MontantConverti(args.isEmpty() ? vb::Variant() : args.last());
    default:
        return {};
    }
}

Bilan ImpressionCloture::ExecuteCorps()
{
    return ExecuteCloture(m_lignes, m_exclureSimulation, *this, m_suivi);
}

void ImpressionCloture::debutJournal(const LigneJournal& journal)
{
    m_journalSansAnomalie = true;
    // Remembers that a deferred tail is pending; finJournal prints it once, and prints nothing for
    // a journal whose block was never opened.
    m_blocJournal = true;
    m_sortie->source(QStringLiteral("JOU"),
        QStringLiteral("SELECT * FROM Journaux WHERE Code = ") + jetsql::sqlTexte(journal.code));
    m_sortie->blocs(QStringLiteral("DebutJou...FinJou"), true);
}

void ImpressionCloture::anomalie(const LigneJournal& journal, long piece, Anomalie type)
{
    (void)journal;
    m_typeAnomalie = type;
    m_journalSansAnomalie = false;
    m_sortie->source(QStringLiteral("ECRE"), QStringLiteral("SELECT * FROM EcrEnt WHERE Piece = ") + QString::number(piece));
    m_sortie->blocs(QStringLiteral("Detail"), false);
}

void ImpressionCloture::finJournal(const LigneJournal& journal, bool valide)
{
    (void)journal;
    m_journalSansAnomalie = valide;
    if (!m_blocJournal) return;
    m_blocJournal = false;
    m_sortie->finBlocs();
}

} // namespace closing
