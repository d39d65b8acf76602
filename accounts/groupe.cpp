/*
 * Supplies what is particular to the automatic labels: the description that drives the base record
 * class, the filter on the one list code, the entry of a code in a field and the deletion from the
 * list. ClsFiche receives its table, titles and journal texts once, at construction. Deletion
 * depends on UsageLibelle, which searches the dossier's PieceL table for a line still naming the
 * label.
 */
#include "accounts/groupe.h"

#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "session/societe.h"

namespace accounts {

namespace {

    constexpr long AideLibelles = 13;
    const QString kSuppression = QStringLiteral("Suppression");

    DefinitionClasse definitionGroupe()
    {
        DefinitionClasse d;
        d.classe = QStringLiteral("ClsGroupe");
        d.codeListe = ListeLibAuto;
        d.tables = { { QStringLiteral("LibAuto"), QStringLiteral("Code") } };
        d.tablesPartagees = false;
        d.fenetre = QStringLiteral("FrmFiches");
        d.tache = 10;
        d.aide = AideLibelles;
        d.nom = QStringLiteral("libellé");
        d.prefixeReservation = QStringLiteral("@Le libellé ");
        d.titreReservation = QStringLiteral("Libellé déjà réservé");
        d.prefixeRemplacement = QStringLiteral("La fiche ");
        d.optionJournal = QStringLiteral("Initialisation");
        d.journalMaj = QStringLiteral("Mise à jour de Libellés automatiques");
        d.journalSuppression = QStringLiteral("Suppression de Libellés automatiques");
        d.journalEdition = QStringLiteral("Edition de Libellés automatiques");
        d.contexteMaj = QStringLiteral("ClsGroupe (Maj)");
        return d;
    }

} // namespace

ClsGroupe::ClsGroupe()
    : ClsFiche(definitionGroupe())
{
}

bool ClsGroupe::Init(const QString& codeListe, const QString& code, std::optional<int> mode)
{
    // Another list code is turned away before the base Init runs, so it cannot disturb the record
    // the object already holds.
    if (codeListe.compare(ListeLibAuto, Qt::CaseInsensitive) != 0) return false;
    return ClsFiche::Init(code, mode);
}

bool ClsGroupe::InitIdSaisi(const QString& codeListe, QString& code, const QString& parent)
{
    code = code.trimmed();
    if (code.isEmpty()) return false;
    // Each turn tries the code in modification first, which is the one way out with true. Leaving
    // the creation card without saving therefore brings the question back instead of accepting a
    // code that does not exist.
    for (;;) {
        if (Init(codeListe, code, ModeModification)) return true;
        if (core::MsgBoite(QStringLiteral("!#Le code '") + code + QStringLiteral("' n'existe pas.")
                    + QStringLiteral("@Voulez-vous le créer ?"),
                definition().nom, QStringLiteral("&Oui;+-&Non"), definition().aide)
            != 1)
            return false;
        if (!Init(codeListe, code, ModeCreationCode)) return false;
        Affiche(parent);
    }
}

QString ClsGroupe::UsageLibelle(const QString& code)
{
    dao::Database& db = core::base().DbDossier;
    // The query below would fail on a PieceL without the LibAuto column; there no line can name a
    // label, so the empty answer means unused.
    if (!core::ChampExiste(db, QStringLiteral("PieceL"), QStringLiteral("LibAuto"))) return {};
    const vb::Variant piece = core::ValeurRequete(
        QStringLiteral("SELECT TOP 1 Code FROM PieceL WHERE LibAuto = ") + jetsql::sqlTexte(code) + QStringLiteral(" ORDER BY Code"));
    return core::TexteOuVide(piece);
}

void ClsGroupe::supprimeDepuisListe(lists::Liste& liste)
{
    session::JournalUtilisateur(definition().optionJournal, definition().journalSuppression);
    lists::DemandeConfirmation d;
    d.action = QStringLiteral("suppression");
    d.nom = definition().nom;
    d.feminin = definition().feminin;
    d.supprimeMaintenant = false;
    d.aide = definition().aide;
    if (!ConfirmeSurListe(liste, d)) return;
    ParcourtLignesMarquees(liste, [&](const QString& code) {
        const QString piece = UsageLibelle(code);
        if (!piece.isEmpty()) {
            boite(QStringLiteral("!#Le libellé ") + code + QStringLiteral(" est utilisé par la pièce automatique ") + piece
                    + QStringLiteral(".@Vous ne pouvez pas le supprimer."),
                kSuppression);
            // A label in use is kept, and the walk gets the same value as after a successful
            // Delete.
            return true;
        }
        return liste.Delete() == 0;
    });
}

} // namespace accounts
