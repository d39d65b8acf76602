/*
 * Turns list codes into list windows, record sheets and labels, with static tables saying what
 * each code stands for. OuvreListe has PrepareListe build a definition in steps, checks that the
 * list is available and that access is granted, then hands it to the ServicesListes object, which
 * does the display. OuvreFicheListe follows a similar path for one record, but holds a reservation
 * on it while the sheet is open. RemplitDefListe and LibelleListe stand apart, each with its own
 * table of codes, so a code known to one function may be unknown to another.
 */
#include "session/listes.h"
#include "core/processus.h"

#include "company/reservations.h"
#include "core/divers.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "session/acces.h"
#include "session/commandes.h"

#include <QHash>

namespace session {

namespace {

    // What each list code of OuvreListe shows.
    struct DefinitionListe
    {
        QString table;
        QString titre;
        FeuilleListe gestion; // Feuille in management mode
        bool simple = false; // ListeSimple
    };

    // Without a second argument the definition carries no record sheet name.
    FeuilleListe classe(const QString& nom, const QString& fiche = QString())
    {
        return { FeuilleListe::Classe, nom, fiche };
    }

    // Built at the first call and kept until the program ends, so references and iterators into it
    // stay valid. A code has to be here for PrepareListe to accept it; TIERS is present with empty
    // settings, which makes it known but gives it no table or title.
    const QHash<QString, DefinitionListe>& definitions()
    {
        static const QHash<QString, DefinitionListe> t {
            { QStringLiteral("LPIECES"),
                { QStringLiteral("PieceE"), QStringLiteral("Pièces automatiques"),
                    classe(QStringLiteral("ClsPiece")) } },
            { QStringLiteral("LBUDGET"),
                { QStringLiteral("Budget"), QStringLiteral("Budgétaire"),
                    classe(QStringLiteral("ClsBudget")) } },
            { QStringLiteral("EXPORT"), { QStringLiteral("Export"), QStringLiteral("Export"), {} } },
            { QStringLiteral("LMODREG"),
                { QStringLiteral("ModeReglement"), QStringLiteral("Modes de règlement"),
                    classe(QStringLiteral("ClsRgl")), true } },
            { QStringLiteral("LLIBAUTO"),
                { QStringLiteral("Libauto"), QStringLiteral("Libellés automatiques"),
                    classe(QStringLiteral("ClsGroupe")), true } },
            { QStringLiteral("LPOSTANA"),
                { QStringLiteral("PosteAna"), QStringLiteral("Postes analytiques"),
                    classe(QStringLiteral("ClsAffPosteAna"), QStringLiteral("FrmFicheAna")) } },
            { QStringLiteral("LPC"),
                { QStringLiteral("PlanCp"), QStringLiteral("Plan comptable"),
                    classe(QStringLiteral("ClsAffCompte"), QStringLiteral("FrmPlanCp")) } },
            { QStringLiteral("LJOURN"),
                { QStringLiteral("Journaux"), QStringLiteral("Journaux"),
                    classe(QStringLiteral("ClsAffJournal"), QStringLiteral("frmjournal")), true } },
            { QStringLiteral("LECR"),
                { QStringLiteral("Ecritures"), QStringLiteral("Ecritures"),
                    classe(QStringLiteral("frmConsult")) } },
            { QStringLiteral("LECRENT"),
                { QStringLiteral("EcrEnt"), QStringLiteral("Pièces comptables"),
                    { FeuilleListe::Proprietaire, {}, {} } } },
            { QStringLiteral("LHECRENT"),
                { QStringLiteral("HEcrEnt"), QStringLiteral("Pièces comptables (historiques)"),
                    { FeuilleListe::Proprietaire, {}, {} } } },
            { QStringLiteral("PARIMPORT"), { QStringLiteral("SysImport"), QStringLiteral("Imports"), {} } },
            { QStringLiteral("LETTRAGE"),
                { QStringLiteral("PlanCp"), QStringLiteral("Lettrage"),
                    classe(QStringLiteral("frmLettrageAuto")) } },
            { QStringLiteral("STCOMPTE"),
                { QStringLiteral("PlanCp"), QStringLiteral("Sélection de Comptes"),
                    { FeuilleListe::Proprietaire, {}, {} } } },
            { QStringLiteral("LFAMANA"),
                { QStringLiteral("FamAna"), QStringLiteral("Familles analytiques"), {}, true } },
            { QStringLiteral("LFAMCLI"),
                { QStringLiteral("FamCli"), QStringLiteral("Familles clients"), {}, true } },
            { QStringLiteral("LFAMFOU"),
                { QStringLiteral("FamFou"), QStringLiteral("Familles fournisseurs"), {}, true } },
            { QStringLiteral("TIERS"), {} },
        };
        return t;
    }

    // These three codes share the totals setting and, in management mode, have button sets of
    // their own.
    bool estListePieces(const QString& code)
    {
        return code == QLatin1String("LECR") || code == QLatin1String("LECRENT") || code == QLatin1String("LHECRENT");
    }

    // The models of voucher type t, for the journal j or for no journal: the parameter is
    // "t", or "t" + the character of code 255 + "j".
    QString filtrePieces(const QString& parametre)
    {
        // Everything after the first separator is the journal. "A" alone filters on type A; "A",
        // character 255, "VE" asks for type A with journal VE or an empty journal.
        const int sep = parametre.indexOf(QChar(255));
        const QString type = sep < 0 ? parametre : parametre.left(sep);
        QString filtre = QStringLiteral("PieceE.Type = ") + jetsql::sqlTexte(type);
        if (sep >= 0)
            filtre += QStringLiteral(" And (PieceE.journal = ") + jetsql::sqlTexte(parametre.mid(sep + 1))
                + QStringLiteral(" or PieceE.Journal=\"\")");
        return filtre;
    }

    void choisitBoutons(const DemandeListe& d, DefListe& def)
    {
        const QString& code = d.code;
        // These codes keep the default buttons here. LETTRAGE and STCOMPTE receive theirs later in
        // reglagesDuCode, whatever the mode; TIERS gets none there.
        if (code == QLatin1String("LETTRAGE") || code == QLatin1String("STCOMPTE") || code == QLatin1String("TIERS")) return;
        // Management allows several rows to be selected; selection is meant to give one row back,
        // so it turns that off.
        if (!d.selection) {
            if (estListePieces(code))
                def.Boutons = code == QLatin1String("LECR") ? BoutonsListe::GestionEcritures : BoutonsListe::GestionPieces;
            else
                def.Boutons = BoutonsListe::Gestion;
            def.BoutonsHoriz = false;
            def.MultiSelect = true;
        } else {
            def.Boutons = BoutonsListe::Selection;
            if (d.modeChoix) def.ModeChoix = ActionCreerListe;
            def.BoutonsHoriz = true;
            def.MultiSelect = false;
        }
    }

    // The per-code settings beyond the table and the title.
    void reglagesDuCode(const DemandeListe& d, DefListe& def)
    {
        const QString& code = d.code;
        const bool avec = d.avecParametre;
        // Two tests are needed because a parameter can be given and still be empty: some codes
        // filter even then, others ignore it.
        const bool nonVide = avec && !d.parametre.isEmpty();
        if (code == QLatin1String("LPIECES")) {
            // Adds to the buttons that choisitBoutons has set, so the order of the two calls
            // matters.
            if (!d.selection) def.Boutons += u';' + BoutonsListe::ExtraPiecesAuto;
            else def.ListeSimple = true;
            // An empty parameter still filters here, on an empty voucher type.
            if (avec) def.Filtre = filtrePieces(d.parametre);
        } else if (code == QLatin1String("LPC")) {
            if (!d.selection) def.Boutons += u';' + BoutonsListe::ExtraComptes;
            // An empty parameter leaves the filter alone, so the whole chart of accounts is
            // listed.
            if (nonVide) def.Filtre = d.parametre;
        } else if (code == QLatin1String("LJOURN")) {
            if (nonVide) def.Filtre = d.parametre;
        } else if (estListePieces(code)) {
            def.GestionTotaux = true;
            if (code != QLatin1String("LECR")) {
                // Applies in selection mode too, overriding the single selection set by
                // choisitBoutons. LECR is left out and keeps the choice made there.
                def.MultiSelect = true;
                if (!d.titre.isEmpty()) def.TitreVue = d.titre;
            }
            if (avec) def.Filtre = d.parametre;
        } else if (code == QLatin1String("LETTRAGE")) {
            def.Boutons = BoutonsListe::Lettrage;
            def.ListeLettrage = true;
            def.MultiSelect = true;
            // The list has a fixed filter; a parameter in the request is not used for this code.
            def.Filtre = QStringLiteral("PlanCp.FLCLET=TRUE");
        } else if (code == QLatin1String("STCOMPTE")) {
            def.Boutons = BoutonsListe::SelectionComptes;
            def.MultiSelect = true;
            // "é" sorts after the digits and the letters: every account that begins with it.
            def.Filtre = QStringLiteral("Compte between ") + jetsql::sqlTexte(d.parametre) + QStringLiteral(" AND ")
                + jetsql::sqlTexte(d.parametre + QStringLiteral("é"));
        }
    }

    // What OuvreFicheListe needs to reserve a record: the option number under which it is held,
    // and the related options handed to the lock check with it.
    struct FicheParCode
    {
        int option;
        QStringList relatives;
    };
    // Being in this table is what makes a code open a sheet. It is independent of definitions():
    // LCOL has a sheet here but no entry there.
    const QHash<QString, FicheParCode>& fiches()
    {
        static const QHash<QString, FicheParCode> t {
            { QStringLiteral("LLIBAUTO"), { 10, {} } },
            { QStringLiteral("LPOSTANA"), { 83, {} } },
            { QStringLiteral("LCOL"), { 12, {} } },
            { QStringLiteral("LMODREG"), { 24, {} } },
            { QStringLiteral("LPC"), { 14, { QStringLiteral("15") } } },
            { QStringLiteral("LJOURN"), { 18, { QStringLiteral("19") } } },
            { QStringLiteral("LPIECES"), { 21, { QStringLiteral("22") } } },
        };
        return t;
    }

    // Where LibelleListe finds a label: the table and its key column. The label itself is read
    // from the column Nom in each case.
    struct SourceLibelle
    {
        QString table;
        QString cle;
    };
    const QHash<QString, SourceLibelle>& sourcesLibelles()
    {
        static const QHash<QString, SourceLibelle> t {
            { QStringLiteral("LLIBAUTO"), { QStringLiteral("Libauto"), QStringLiteral("Code") } },
            { QStringLiteral("LMODREG"), { QStringLiteral("ModeReglement"), QStringLiteral("Code") } },
            { QStringLiteral("LCOL"), { QStringLiteral("Collectifs"), QStringLiteral("Code") } },
            { QStringLiteral("LPOSTANA"), { QStringLiteral("PosteAna"), QStringLiteral("Code") } },
            { QStringLiteral("LPC"), { QStringLiteral("PlanCP"), QStringLiteral("Compte") } },
            { QStringLiteral("LJOURN"), { QStringLiteral("Journaux"), QStringLiteral("Code") } },
        };
        return t;
    }

} // namespace

ServicesListes& servicesListes()
{
    return core::ServiceOuDefaut<ServicesListes>();
}

void installeServicesListes(ServicesListes* services)
{
    core::processus().enregistre(services);
}

// Fills the definition from general to specific: buttons by mode, then table, title and sheet,
// then the settings of the code. An unknown code returns false before the caller's definition is
// touched.
bool PrepareListe(const DemandeListe& d, DefListe& def)
{
    const auto it = definitions().constFind(d.code);
    if (it == definitions().constEnd()) return false;
    // Starts from a blank definition, so nothing from an earlier use of the same object survives.
    def = DefListe {};
    def.TypeVue = d.code;
    // The sheet code is set only in management mode.
    if (!d.selection) def.CodeFiche = d.code;
    def.SqlDefaut = core::SqlListe(d.code);
    choisitBoutons(d, def);
    def.Table = it->table;
    def.TitreVue = it->titre;
    def.ListeSimple = it->simple;
    // In selection mode the sheet is the caller's; in management it is the one in the table.
    if (d.selection) def.Feuille = { FeuilleListe::Appelant, {}, {} };
    else def.Feuille = it->gestion;
    // LETTRAGE keeps its own class even when the request asks for selection mode.
    if (d.code == QLatin1String("LETTRAGE")) def.Feuille = it->gestion;
    // Likewise STCOMPTE stays with its owner in both modes.
    if (d.code == QLatin1String("STCOMPTE")) def.Feuille = { FeuilleListe::Proprietaire, {}, {} };
    // Has to come after the assignments above, because it extends Boutons and may replace
    // ListeSimple, MultiSelect and TitreVue; run earlier, the title given for LECRENT, for one,
    // would be overwritten by the table's.
    reglagesDuCode(d, def);
    def.AideId = d.selection ? AideListeSelection : 0;
    def.ResVueIco = 0;
    return true;
}

bool OuvreListe(const DemandeListe& demande)
{
    DefListe def;
    // An unknown code opens nothing and, unlike a refused check, leaves nothing registered.
    if (!PrepareListe(demande, def)) return false;
    ServicesListes& s = servicesListes();
    // Asked before the access check, so this refusal has no option to release.
    if (!s.ListeBranchee(demande.code)) {
        core::MsgBoite(MessageNonDisponible, def.TitreVue.isEmpty() ? QString() : def.TitreVue);
        return false;
    }
    if (!VerifAccesPoste(OptionListeOuverte)) return false;
    if (s.ChargeListe(def, demande.proprietaire)) return true;
    // Only a failed load gives the option back here. After a successful one the function returns
    // with it still held, as the list is open.
    LibereOption(OptionListeOuverte);
    return false;
}

bool OuvreListeParam(const QString& codeParametre, const QString& proprietaire)
{
    DemandeListe d;
    // Only the first semicolon separates: "LPC;x;y" gives the code LPC and the parameter "x;y".
    const int sep = codeParametre.indexOf(u';');
    d.code = sep < 0 ? codeParametre : codeParametre.left(sep);
    d.parametre = sep < 0 ? QString() : codeParametre.mid(sep + 1);
    // Set even when there is no semicolon. "LPIECES" alone therefore counts as having an empty
    // parameter and is filtered on an empty voucher type, whereas "LPC" alone is not filtered.
    d.avecParametre = true;
    d.selection = true;
    d.proprietaire = proprietaire;
    return OuvreListe(d);
}

// Unlike PrepareListe, completes the definition it receives: fields not assigned here keep the
// caller's values.
void RemplitDefListe(const QString& code, DefListe& def, const QString& filtre)
{
    static const QHash<QString, std::pair<QString, QString>> t {
        { QStringLiteral("LBUDGET"), { QStringLiteral("BUDGET"), QStringLiteral("Budgets") } },
        { QStringLiteral("LCOL"), { QStringLiteral("Collectifs"), QStringLiteral("Collectifs") } },
        { QStringLiteral("LDEVISEENT"), { QStringLiteral("Devisee"), QStringLiteral("Devises") } },
        { QStringLiteral("LECR"), { QStringLiteral("Ecritures"), QStringLiteral("Ecritures") } },
        { QStringLiteral("LECRENT"), { QStringLiteral("EcrEnt"), QStringLiteral("Pièces comptables") } },
        { QStringLiteral("LHECRENT"), { QStringLiteral("HEcrEnt"), QStringLiteral("Pièces comptables (histotiques)") } },
        { QStringLiteral("EXPORT"), { QStringLiteral("EXPORT"), QStringLiteral("Exports") } },
        { QStringLiteral("LFAMANA"), { QStringLiteral("FAMANA"), QStringLiteral("Familles analytiques") } },
        { QStringLiteral("LFAMCLI"), { QStringLiteral("FAMCLI"), QStringLiteral("Familles  clients") } },
        { QStringLiteral("STLFAMCLI"), { QStringLiteral("FAMCLI"), QStringLiteral("Familles  clients") } },
        { QStringLiteral("LFAMFOU"), { QStringLiteral("FAMFOU"), QStringLiteral("Familles fournisseurs") } },
        { QStringLiteral("STLFAMFOU"), { QStringLiteral("FAMFOU"), QStringLiteral("Familles fournisseurs") } },
        { QStringLiteral("LJOURN"), { QStringLiteral("JOURNAUX"), QStringLiteral("Journaux") } },
        { QStringLiteral("LLIBAUTO"), { QStringLiteral("Libauto"), QStringLiteral("Libellés automatiques") } },
        { QStringLiteral("LMODREG"), { QStringLiteral("ModeReglement"), QStringLiteral("Modes de Règlement") } },
        { QStringLiteral("LPIECES"), { QStringLiteral("PieceE"), QStringLiteral("Pieces automatiques") } },
        { QStringLiteral("LPC"), { QStringLiteral("PLANCP"), QStringLiteral("Plan comptable") } },
        { QStringLiteral("STCOMPTE"), { QStringLiteral("PLANCP"), QStringLiteral("Plan comptable") } },
        { QStringLiteral("LETTRAGE"), { QStringLiteral("PLANCP"), QStringLiteral("Plan comptable") } },
        { QStringLiteral("TIERS"), { QStringLiteral("PLANTIERS"), QStringLiteral("Tiers") } },
        { QStringLiteral("LPOSTANA"), { QStringLiteral("POSTEANA"), QStringLiteral("Postes analytiques") } },
        { QStringLiteral("PARIMPORT"), { QStringLiteral("SYSIMPORT"), QStringLiteral("Imports") } },
    };
    def.TypeVue = code;
    // An empty argument keeps the filter already in the definition.
    if (!filtre.isEmpty()) def.Filtre = filtre;
    def.SqlDefaut = core::SqlListe(code);
    def.AideId = AideListeVue;
    const auto it = t.constFind(code);
    // An unknown code still has its view type, default SQL and help number set; only the table and
    // the title stay as the caller left them.
    if (it == t.constEnd()) return;
    def.Table = it->first;
    def.TitreVue = it->second;
}

bool EstCodeFiche(const QString& code)
{
    return fiches().contains(code);
}

// Returns the code the calling field should hold: the one the sheet ended on, or the value
// received when the sheet is refused, not shown or gives no code.
QString OuvreFicheListe(const QString& code, const QString& valeur)
{
    const auto it = fiches().constFind(code);
    if (it == fiches().constEnd()) return valeur;
    ServicesListes& s = servicesListes();
    // Checked before the reservation, so leaving here has nothing to undo.
    if (!s.FicheBranchee(code)) {
        core::MsgBoite(MessageNonDisponible);
        return valeur;
    }
    // An empty value asks for a blank new record, with nothing to load or reserve.
    const int mode = valeur.isEmpty() ? ModeNouveau : ModeCharge;
    if (!valeur.isEmpty()) {
        // Reserves the record before its sheet opens. An empty answer means it was obtained;
        // otherwise the answer is the message to show, and no release follows because nothing was
        // taken.
        const QString refus = company::VerrouEnregistrement(it->option, valeur, it->relatives);
        if (!refus.isEmpty()) {
            core::MsgBoite(refus, QStringLiteral("ouverture impossible"));
            return valeur;
        }
    }
    // Tells two results apart: no value means the sheet was not shown, an empty string that it was
    // shown but gave no code. Only the first leads to the second attempt, as a new record.
    std::optional<QString> montre;
    try {
        montre = s.AfficheFiche(code, valeur, mode);
        // A code that does not exist yet opens a new record with that code.
        if (!montre && mode != ModeNouveau) montre = s.AfficheFiche(code, valeur, ModeNouveau);
    } catch (const vb::Erreur&) {
        // Without this release an error in the sheet would leave the record reserved. The error
        // then goes on to the caller.
        if (!valeur.isEmpty()) LibereOptionContexte(it->option, valeur);
        throw;
    }
    // The sheet has closed (or never opened): the value's reservation ends with it, whatever code
    // the sheet went on to.
    if (!valeur.isEmpty()) LibereOptionContexte(it->option, valeur);
    if (montre && !montre->isEmpty()) return *montre;
    return valeur;
}

QString LibelleListe(const QString& code, const QString& valeur)
{
    // An empty value has no label, and the database is not queried for it.
    if (valeur.isEmpty()) return {};
    const auto it = sourcesLibelles().constFind(code);
    if (it == sourcesLibelles().constEnd()) return {};
    try {
        // The table and column names come from the fixed map; only the value comes from the
        // caller, and it goes through sqlTexte to be quoted.
        const vb::Variant nom = core::ValeurRequete(QStringLiteral("SELECT Nom FROM ") + it->table + QStringLiteral(" WHERE ")
            + it->cle + QStringLiteral(" = ") + jetsql::sqlTexte(valeur));
        // A null result gives an empty label instead of reaching CStr.
        return nom.isNull() ? QString() : vb::CStr(nom);
    } catch (const vb::Erreur&) {
        // A company without that table has no such record.
        return {};
    }
}

} // namespace session
