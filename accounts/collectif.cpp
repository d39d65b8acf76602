/*
 * Adapts the general record class ClsFiche to the table Collectifs: a definition gives it the
 * table, the key and the texts for messages and journal, and the overrides read, write and check
 * the roots. New roots go through a syntax check, then a count check, and replace the old ones
 * only when both pass. The reason for a refusal is kept in m_message as well as passed to boite.
 */
#include "accounts/collectif.h"

#include "accounts/racines.h"
#include "core/valeurs.h"
#include "platform/vb/dates.h"
#include "platform/vb/horloge.h"

namespace accounts {

namespace {

    constexpr long AideCollectifs = 233;

    DefinitionClasse definitionCollectif()
    {
        DefinitionClasse d;
        d.classe = QStringLiteral("ClsCol");
        d.codeListe = QStringLiteral("LCOL");
        d.tables = { { QStringLiteral("Collectifs"), QStringLiteral("Code") } };
        d.tache = 12;
        d.aide = AideCollectifs;
        d.nom = QStringLiteral("collectif");
        d.prefixeReservation = QStringLiteral("@Le collectif ");
        d.titreReservation = QStringLiteral("Collectif déjà réservé");
        d.prefixeRemplacement = QStringLiteral("La fiche ");
        d.optionJournal = QStringLiteral("Initialisation");
        d.journalMaj = QStringLiteral("Mise à jour de collectifs");
        d.journalSuppression = QStringLiteral("Suppression de collectifs");
        d.journalEdition = QStringLiteral("Edition de collectifs");
        d.contexteMaj = QStringLiteral("ClsCol (MAJ)");
        return d;
    }

} // namespace

ClsCol::ClsCol()
    : ClsFiche(definitionCollectif())
{
}

bool ClsCol::InitIdSaisi(QString& code)
{
    code = code.trimmed();
    // A blank code answers false without a call to Init, so the record held is not touched.
    if (code.isEmpty()) return false;
    return Init(code, ModeModification);
}

bool ClsCol::R_TestOccurences(const QString& racines)
{
    // An empty message means that the counts pass; the group serves only to choose the title of
    // the box.
    const RefusOccurrences r = TestOccurrences(racines);
    if (r.message.isEmpty()) return true;
    m_message = r.message;
    boite(QStringLiteral("!#") + r.message, TitreOccurrences(r.groupe), QString(), AideCollectifs);
    return false;
}

bool ClsCol::setRacines(const QString& racines)
{
    if (racines == m_racines) return true;
    // ControleRacines rewrites this copy in normalised form. The counts are tested on that form,
    // and it is also the one stored, so the caller's text is never changed.
    QString normalise = racines;
    const QString refus = ControleRacines(normalise);
    if (!refus.isEmpty()) {
        m_message = refus;
        boite(QStringLiteral("!#") + refus, QStringLiteral("Erreur"), QString(), AideCollectifs);
        return false;
    }
    if (!R_TestOccurences(normalise)) return false;
    change(m_racines, normalise);
    return true;
}

QStringList ClsCol::TableauRacines(const QString& racines)
{
    if (racines.trimmed().isEmpty()) return {};
    return DecoupeRacines(racines);
}

// Roots read from the table are taken as they stand, without the checks of setRacines.
void ClsCol::litEnregistrement(dao::Recordset& principale)
{
    m_racines = core::TexteOuVide(principale(QStringLiteral("Racines")).Value());
}

// Each write also stamps the date of the last change with the current time.
void ClsCol::ecritEntete(dao::Recordset& principale)
{
    principale(QStringLiteral("Racines")) = vb::Variant(m_racines);
    principale(QStringLiteral("DateDerModif")) = vb::Variant(vb::Now());
}

QStringList ClsCol::manquants() const
{
    // What the base class finds missing comes first; roots made only of spaces count as missing
    // too.
    QStringList m = ClsFiche::manquants();
    if (m_racines.trimmed().isEmpty()) m << QStringLiteral("les racines composant le collectif,");
    return m;
}

} // namespace accounts
