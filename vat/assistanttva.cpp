/*
 * Carries one VAT return from the company's settings to its recorded result, through an
 * AssistantTVA that the functions read and update in turn. The regime is loaded first, since
 * references are built from it; then a new period or a stored declaration sets the mode, period
 * and reference. PrepareDeclarationTVA settles the mode for good, along with Recalcul and the
 * earlier movements. It must have answered Avance before LanceDeclarationTVA, which relies on
 * those answers to send the library either the stored result or newly computed data, then records
 * what comes back.
 */
#include "vat/assistanttva.h"

#include "core/etat.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "vat/codes.h"
#include "vat/enregistrement.h"

#include <QFile>

namespace vat {

namespace {

    // An empty field gives an empty text before vb::CStr is reached, so callers need only test
    // isEmpty.
    QString texteRogne(const dao::Recordset& rs, const char* champ)
    {
        const vb::Variant v = core::ValeurChamp(rs, QString::fromLatin1(champ));
        return core::EstVide(v) ? QString() : vb::CStr(v).trimmed();
    }

    // The year is cut to two digits and both parts are zero-padded: April 2008 gives "04/08". The
    // century is lost, so this form is for the period field and labels, not for sorting.
    QString moisAn(const vb::DateVB& d)
    {
        return QStringLiteral("%1/%2")
            .arg(vb::Month(vb::Variant(d)), 2, 10, QLatin1Char('0'))
            .arg(vb::Year(vb::Variant(d)) % 100, 2, 10, QLatin1Char('0'));
    }

    bool trimestriel(const QString& regime)
    {
        return MoisPeriodeRegime(regime) == 3;
    }

    // True when the stored result is shown again untouched. Both the page skipping and the library
    // step rest on it, so Recalcul must be settled before either is asked.
    bool reedition(const AssistantTVA& a)
    {
        return a.ModeDeclaration == u"R" && !a.Recalcul;
    }

    const QString kQuestionReedition
        = QStringLiteral("?#Cette déclaration n'était pas définitive. Souhaitez-vous la recalculer ou "
                         "afficher la déclaration telle "
                         "qu'elle était la fois précédente ?");
    const QString kQuestionAnterieurs
        = QStringLiteral(
              "?#Des mouvements (écritures ou registres) ont été trouvés sur une période antérieure à la "
              "période de déclaration.@")
        + QStringLiteral("Ces mouvements peuvent être :@") + QStringLiteral("    - non déclarés en TVA@")
        + QStringLiteral("    - déclarés dans une déclaration non définitive")
        + QStringLiteral("Souhaitez-vous prendre en compte ces mouvements dans la déclaration actuelle ?");
    const QString kPeriodeInvalide
        = QStringLiteral("!#La période saisie n'est pas une période de déclaration valide.");

    // In debug mode the exchange files stay on disk to be looked at. Empty names are passed over.
    void retire(const QStringList& fichiers)
    {
        if (core::programme().ModeDebug) return;
        for (const QString& f : fichiers)
            if (!f.isEmpty()) QFile::remove(f);
    }

} // namespace

void ChargeSocieteTVA(AssistantTVA& a)
{
    dao::Recordset rs
        = core::base().DbDossier.OpenRecordset(QStringLiteral("SELECT * FROM DefSte"), dao::dbOpenSnapshot);
    // Only the first row counts. Without a row the fields keep what they held, and the regime can
    // still come from the latest declaration below.
    if (!rs.Eof()) {
        a.NomSociete = texteRogne(rs, "Nom");
        a.CpVilleSociete = texteRogne(rs, "CpVille");
        TresorerieTVA& t = a.Tresorerie;
        t.Recette = texteRogne(rs, "RecetteTresor");
        t.NumDossier = texteRogne(rs, "DossierTresor");
        t.Cle = texteRogne(rs, "CleTresor");
        t.Cdi = texteRogne(rs, "CDITresor");
        t.CodeService = texteRogne(rs, "InspTresor");
        t.Nom = texteRogne(rs, "NomTresor");
        t.Adresse = texteRogne(rs, "AdresseTresor");
        t.AdresseSuite = texteRogne(rs, "AdresseTresorSuite");
        t.CodePostal = texteRogne(rs, "CptTresor");
        t.Ville = texteRogne(rs, "VilleTresor");
        a.Regime = LettreRegimeTVA(texteRogne(rs, "Regime"));
    }
    core::FermeRecordset(rs);
    // A company whose VAT settings hold no regime files as it filed last time: the regime its
    // latest declaration's reference begins with. What the user picks on page 0 stays unsaved.
    if (a.Regime.isEmpty()) a.Regime = RegimeDerniereDeclarationTVA();
}

QString RegimeDerniereDeclarationTVA()
{
    // Code settles the order of declarations that start on the same day. LignesDeclarationsTVA
    // sorts the same way, so the regime comes from the first line of that list.
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(
        QStringLiteral("SELECT Reference FROM EnteteTVA ORDER BY DateDebut DESC, Code DESC"),
        dao::dbOpenSnapshot);
    const QString reference = rs.Eof() ? QString() : texteRogne(rs, "Reference");
    core::FermeRecordset(rs);
    return reference.isEmpty() ? QString() : LettreRegimeTVA(reference.left(2));
}

QStringList LignesDeclarationsTVA()
{
    QStringList lignes;
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(
        QStringLiteral("SELECT Reference, Edition FROM EnteteTVA ORDER BY DateDebut DESC, Code DESC"),
        dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        // The empty test comes before vb::CBool, so a declaration without an Edition value counts
        // as not final. The tab is written in both cases, and ReferenceDeLigneTVA cuts there.
        const vb::Variant edition = core::ValeurChamp(rs, QStringLiteral("Edition"));
        lignes << texteRogne(rs, "Reference") + u'\t'
                + (!core::EstVide(edition) && vb::CBool(edition) ? QStringLiteral("Définitive") : QString());
    }
    core::FermeRecordset(rs);
    return lignes;
}

QString ReferenceDeLigneTVA(const QString& ligne)
{
    return ligne.section(u'\t', 0, 0).trimmed();
}

int LigneApresSuppressionTVA(int index, int nombre)
{
    // The line that moves up into the gap is chosen, or the new last one: of 5 lines, deleting
    // index 1 gives 1 and deleting index 4 gives 3. An index of -1 gives 0.
    if (nombre <= 1) return -1;
    return qBound(0, index, nombre - 2);
}

QString MoisPrecedentTVA(const vb::DateVB& jour)
{
    const vb::Variant v(jour);
    // DateSerial carries month 0 back to December: 15/01/2008 gives 01/12/2007, hence "12/07". Day
    // 1 exists in every month, so a 31st cannot spill over into the next one.
    return moisAn(vb::DateSerial(vb::Year(v), vb::Month(v) - 1, 1));
}

bool DebutPeriodeTVA(const QString& periode, vb::DateVB& debut)
{
    // The text is made into a reference under a fixed regime letter and that reference read back
    // as dates, which leaves the checking of the period to those two functions. The end date
    // belongs to the fixed letter, not to the caller's regime, and is dropped.
    vb::DateVB fin;
    return PeriodeReference(
        ReferenceDeclaration(QStringLiteral("E"), vb::Variant(periode.trimmed())), debut, fin);
}

LibellePeriode LibellePeriodeTVA(const QString& regime, const QString& periode)
{
    vb::DateVB debut;
    // The regime is tested first, so debut is set by the time it is used. The last month is the
    // start plus two, carried over the year end if need be: "04/08" gives "au 06/08" and "11/08"
    // gives "au 01/09".
    if (!trimestriel(regime) || !DebutPeriodeTVA(periode, debut))
        return { QStringLiteral("Mois"), QString(), false };
    const vb::Variant d(debut);
    return { QStringLiteral("Période du"),
        QStringLiteral("au ") + moisAn(vb::DateSerial(vb::Year(d), vb::Month(d) + 2, 1)), true };
}

// a.Regime must already be set, as the reference is built from it and from the new period.
void NouvelleDeclarationTVA(AssistantTVA& a, const vb::DateVB& aujourdhui)
{
    a.ModeDeclaration = QStringLiteral("C");
    a.Periode = MoisPrecedentTVA(aujourdhui);
    PeriodeChangeeTVA(a);
}

void PeriodeChangeeTVA(AssistantTVA& a)
{
    a.Reference = ReferenceDeclaration(a.Regime, vb::Variant(a.Periode.trimmed()));
}

bool ChoisitDeclarationTVA(AssistantTVA& a, const QString& reference)
{
    // Read into a local, so an unknown reference leaves the wizard's state untouched. The
    // carried-over credit is worked out from the start date just read. a.Regime is not changed
    // here, which is why PreparationDe takes the regime from the reference in mode "R".
    DeclarationCourante d;
    if (!GereEnteteTVA(d, ActionEntete::Cherche, reference)) return false;
    d.CreditTVA = CreditTVAReporte(d.DateDebut);
    a.Declaration = d;
    a.Periode = moisAn(d.DateDebut);
    a.Reference = d.ReferenceDeclaration;
    a.ModeDeclaration = QStringLiteral("R");
    return true;
}

bool PageSauteeTVA(const AssistantTVA& a, int page)
{
    return page == 2 && reedition(a);
}

// Page 0 has initialiser and suivant, pages 1 and 2 precedent and suivant, page 3 precedent and
// terminer. The end page, 4, has none of them.
BoutonsTVA BoutonsPageTVA(int page)
{
    BoutonsTVA b;
    b.initialiser = page == 0;
    b.precedent = page >= 1 && page <= DerniereEtapeTVA;
    b.suivant = page >= 0 && page < DerniereEtapeTVA;
    b.terminer = page == DerniereEtapeTVA;
    return b;
}

int AideContexteTVA(int page)
{
    // Pages 0 to 4 map to 6850 to 6854, the end page included through the + 1; any other number
    // gets 6849.
    return page >= 0 && page <= DerniereEtapeTVA + 1 ? 6850 + page : 6849;
}

PreparationTVA PreparationDe(const AssistantTVA& a)
{
    PreparationTVA p;
    p.Declaration = a.Declaration;
    // A stored declaration computed again keeps the regime of its reference, whatever the first
    // page now says.
    p.Regime = a.ModeDeclaration == u"R" && a.Reference.size() >= 2 ? LettreRegimeTVA(a.Reference.left(2))
                                                                    : a.Regime;
    p.MouvementsAnterieurs = a.MouvementsAnterieurs;
    p.Debits = a.Debits;
    p.Encaissements = a.Encaissements;
    p.Registre = a.Registre;
    p.Tresorerie = a.Tresorerie;
    return p;
}

bool MouvementsAnterieursTrouvesTVA(const AssistantTVA& a)
{
    // The three queries share one selection and run in turn until one returns a row. Each
    // recordset is closed before the answer is given, found or not. Database errors are left to
    // the caller.
    const SelectionTVA s = SelectionDe(PreparationDe(a));
    for (const QString& sql : { SqlEcrituresDebit(s, false, false, true, true),
             SqlEcrituresEncaissement(s, false, false, true, true),
             SqlRegistres(s, false, false, true, true) }) {
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(sql, dao::dbOpenSnapshot);
        const bool trouve = !rs.Eof();
        core::FermeRecordset(rs);
        if (trouve) return true;
    }
    return false;
}

SuitePreparation PrepareDeclarationTVA(AssistantTVA& a, const QString& legende, QString* existante)
{
    // This block may itself change the mode to "R" when the period already has a declaration. The
    // re-edition test below is therefore a separate "if" and not an "else": the user is told, then
    // asked the re-edition question in the same call.
    if (a.ModeDeclaration != u"R") {
        const QString reference = ReferenceDeclaration(a.Regime, vb::Variant(a.Periode.trimmed()));
        if (reference.isEmpty()) {
            core::MsgBoite(kPeriodeInvalide, legende);
            return SuitePreparation::ResteSurPeriode;
        }
        if (CodeDeclaration(reference) != 0) {
            core::MsgBoite(MessageDeclarationExistante, legende);
            if (existante) *existante = reference;
            ChoisitDeclarationTVA(a, reference);
        } else {
            DeclarationCourante d;
            GereEnteteTVA(d, ActionEntete::Nouvelle, reference);
            a.Declaration = d;
            a.Reference = reference;
            a.Recalcul = false;
        }
    }
    if (a.ModeDeclaration == u"R") {
        // Read again even when just chosen, so that Definitive and the credit come from the
        // database and not from an earlier pass through this page.
        ChoisitDeclarationTVA(a, a.Reference);
        // A final declaration can only be shown again, so nothing is asked. Otherwise the first
        // button, answer 1, means compute again.
        if (a.Declaration.Definitive)
            a.Recalcul = false;
        else
            a.Recalcul = core::MsgBoite(kQuestionReedition, QStringLiteral("Réédition"),
                             QStringLiteral("&Recalculer;Ré&afficher"))
                == 1;
        // Showing the stored result needs no selection of movements, so the question about earlier
        // ones is passed over.
        if (!a.Recalcul) return SuitePreparation::Avance;
    }
    // A failed search is told but does not hold the user on the page: MouvementsAnterieurs keeps
    // its value and the preparation goes on.
    try {
        if (MouvementsAnterieursTrouvesTVA(a))
            a.MouvementsAnterieurs
                = core::MsgBoite(kQuestionAnterieurs, QStringLiteral("Mouvements antérieurs"),
                      QStringLiteral("&Oui;-+&Non"))
                == 1;
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Erreur DMA"));
    }
    // A new quarter starts in January, April, July or October: told once the declaration is
    // prepared, its earlier movements asked about.
    if (a.ModeDeclaration != u"R" && trimestriel(a.Regime)) {
        vb::DateVB debut;
        DebutPeriodeTVA(a.Periode, debut);
        // The remainder is 0 only for months 1, 4, 7 and 10: April gives 3 % 3 = 0 and passes, May
        // gives 4 % 3 = 1 and stays on the period.
        if ((vb::Month(vb::Variant(debut)) - 1) % 3 != 0) {
            core::MsgBoite(MessageTrimestreCivil, legende);
            return SuitePreparation::ResteSurPeriode;
        }
    }
    return SuitePreparation::Avance;
}

IssueDeclaration LanceDeclarationTVA(AssistantTVA& a, const BibliothequeTVA& bibliotheque)
{
    vb::DateVB debut;
    // The library is looked for before any file or header is written, so this early return has
    // nothing to undo.
    const QString dll
        = DebutPeriodeTVA(a.Periode, debut) ? bibliotheque.cherche(vb::Variant(debut)) : QString();
    if (dll.isEmpty()) {
        core::MsgBoite(MessageDllManquante, LegendeAssistantTVA);
        return IssueDeclaration::DllManquante;
    }
    a.Declaration.ReferenceDeclaration = a.Reference;
    const QString reference = a.Reference;
    const bool stockee = reedition(a);
    QStringList fichiers;
    // A new return's header is written with its data file: one that does not end recorded takes
    // it away again, with the movements it kept.
    const bool existait = CodeDeclaration(reference) != 0;
    // Undoes only what this run added: a re-edition or a declaration that was there before is left
    // alone. existait has to be read before EcritDonneesTVA, since the header written with the
    // data would make the reference look like an old one and the clean-up would be skipped.
    const auto abandonne = [&] {
        if (!stockee && !existait) {
            DeclarationCourante entete;
            GereEnteteTVA(entete, ActionEntete::Supprime, reference);
            core::ExecuteSQLTransaction(
                QStringLiteral("DELETE FROM MouvementsTVA WHERE Reference = ") + jetsql::sqlTexte(reference));
        }
        return IssueDeclaration::Echec;
    };
    QString donnees, rubriques, resultat;
    try {
        // A re-edition starts from the stored result; any other run writes the data from the
        // wizard's present state. The library call that follows is the same for both.
        donnees = stockee ? EcritResultatReedition(reference) : EcritDonneesTVA(PreparationDe(a));
        fichiers << donnees;
        rubriques = EcritRubriquesTVA();
        fichiers << rubriques;
        resultat = FichierEchangeTVA(QStringLiteral("Res"));
        fichiers << resultat;
    } catch (const vb::Erreur& e) {
        core::GereErreur(ContexteBibliothequeTVA, e.numero(), e.description());
        return abandonne();
    }
    // Kept before recording, because EnregistreDeclaration receives the declaration to update and
    // must still be able to tell one that has just become final from one that already was.
    const bool etaitDefinitive = a.Declaration.Definitive;
    // The library gets Windows paths through non-const references, hence the named copies.
    // resultat keeps the local form, in which it is read back afterwards.
    QString d = win::cheminWindows(donnees), r = win::cheminWindows(rubriques),
            s = win::cheminWindows(resultat);
    bool appelee = false;
    try {
        appelee = bibliotheque.appelle(dll, d, r, s);
    } catch (const vb::Erreur& e) {
        core::GereErreur(ContexteBibliothequeTVA, e.numero(), e.description());
        return abandonne();
    }
    // False without an exception is told as a missing library, not as a failure. The new header is
    // still taken away, but the Echec that abandonne returns is dropped.
    if (!appelee) {
        core::MsgBoite(MessageDllManquante, LegendeAssistantTVA);
        abandonne();
        return IssueDeclaration::DllManquante;
    }
    if (!EnregistreDeclaration(a.Declaration, resultat, etaitDefinitive)) return abandonne();
    // Reached only once the result is recorded; the failing paths leave the exchange files where
    // they are.
    retire(fichiers);
    return IssueDeclaration::Enregistree;
}

QString TexteFinDeclarationTVA(const QString& reference, bool definitive)
{
    return QStringLiteral("Vous venez d'éditer la déclaration TVA  ") + reference + QStringLiteral(". ")
        + QStringLiteral("\r\n\r\n")
        + (definitive
                ? QStringLiteral("Cette déclaration est définitive. Vous ne pourrez donc plus la modifier "
                                 "ultérieurement.")
                    + QStringLiteral(
                        "Cependant, il reste possible de la rééditer, telle que vous venez de l'éditer.")
                : QStringLiteral("Cette déclaration n'est pas définitive. Vous pourrez la rééditer plus "
                                 "tard, ou bien la recalculer."));
}

bool SupprimeDeclarationTVA(const QString& reference)
{
    // Anything but the first button, answer 1, leaves the declaration in place and returns false.
    // After a yes, the answer is that of SupprimeDeclaration, so true means it was deleted and not
    // merely agreed to.
    if (core::MsgBoite(QStringLiteral("?#Etes-vous sûr de vouloir supprimer la déclaration ") + reference
                + QStringLiteral(" ?"),
            QStringLiteral("Suppression de déclaration"), QStringLiteral("&Oui;+-&Non"))
        != 1)
        return false;
    return SupprimeDeclaration(reference);
}

} // namespace vat
