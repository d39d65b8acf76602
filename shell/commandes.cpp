/*
 * Ties menu entries to windows by name, so that the menus need not know the code that opens them.
 * A fixed table gives, for a menu array and an index, a window name and its arguments; a separate
 * registry, filled at run time, gives the function that opens a name. A caller looks the entry up
 * with CommandeDeMenu, then passes its name and arguments to OuvreFenetreParNom. Openers therefore
 * have to be registered before their entry is chosen, or the user is told that the function is not
 * available.
 */
#include "shell/commandes.h"

#include "core/msgboite.h"

#include <QHash>

namespace shell {

namespace {

// The registry is built on its first use, so a registration made during static initialisation
// finds it ready. Its keys are upper-cased names, and every access below must convert the name in
// the same way, or the entry would not be found.
QHash<QString, Ouvreur>& ouvreurs()
{
    static QHash<QString, Ouvreur> o;
    return o;
}

// Shortens the table's rows. The arguments may be integers, booleans or texts, as each is held in
// a QVariant; a row without any gets an empty list.
CommandeMenu c(const char* tableau, int index, const char* fenetre, QVariantList arguments = {})
{
    return { QString::fromLatin1(tableau), index, QString::fromLatin1(fenetre), std::move(arguments) };
}

} // namespace

// The table is built once and never changed, which is why CommandeDeMenu can return pointers into
// it that stay valid. The index is written in each row, so rows can be moved freely, but an index
// must follow its menu entry when the menu changes. Several rows may name one window and differ by
// their arguments: "QuotB" 0, 1, 2 and 4 open frmEditBal2 with 0, 1, 2 and 3. The arguments are
// positional, so their order is a contract with the opener.
const QList<CommandeMenu>& CommandesMenus()
{
    // Rows with an empty name are known entries without a window. They are still found by the
    // lookup, which sets them apart from an entry that is not in the table.
    static const QList<CommandeMenu> commandes {
        c("Dossiers", 0, "frmChoixSoc"), c("Dossiers", 2, ""), c("Dossiers", 3, "frmAbout"),
        c("Dossiers", 4, "frmAstuce"), c("Dossiers", 5, ""), c("Dossiers", 9, ""),
        c("Init", 0, "FrmRensGen"), c("Init", 1, "frmDroitsEss"), c("Init", 3, "FrmPreference"),
        c("Init", 6, "LLIBAUTO"), c("Init", 8, "LMODREG"), c("Init", 10, "LJOURN"), c("Init", 12, "LPIECES"),
        c("Init", 14, "FrmDevises"), c("InitPc", 1, "LPC"), c("InitPc", 2, "frmPcg"),
        c("InitPcOpt", 0, "FrmPcPrefOpt"), c("InitPcOpt", 1, "FrmPcOptions"),
        c("Quot", 0, "frmEcri"), c("Quot", 2, "FrmEcrAuto"), c("Quot", 7, "FrmSimubrou", { 1, 1 }),
        c("Quot", 18, "FrmDeclarationTVA"), c("QuotD", 0, "FrmSaisieSimple", { 0 }),
        c("QuotD", 1, "FrmSaisieSimple", { 1 }), c("QuotD", 2, "FrmSaisieSimpleTres"),
        c("QuotD", 5, "FrmValideSimple", { 0 }), c("QuotD", 6, "FrmValideSimple", { 1 }),
        c("QuotDE", 0, "FrmEditSimple", { 0 }), c("QuotDE", 1, "FrmEditSimple", { 1 }),
        c("QuotC", 0, "frmConsult"), c("QuotC", 1, "frmConsMois"), c("QuotJ", 0, "frmEditjou", { false }),
        c("QuotJ", 1, "frmEditjoce", { false }), c("QuotB", 0, "frmEditBal2", { 0 }),
        c("QuotB", 1, "frmEditBal2", { 1 }), c("QuotB", 2, "frmEditBal2", { 2 }), c("QuotB", 3, "frmEditBal", { 0 }),
        c("QuotB", 4, "frmEditBal2", { 3 }), c("QuotB", 6, "frmEditBal", { 1 }), c("QuotG", 0, "FrmEditGdL", { 0 }),
        c("QuotG", 1, "FrmEditGdL", { 1 }), c("QuotG", 2, "FrmEditGdL", { 2 }), c("QuotG", 3, "FrmEditGdL", { 3 }),
        c("QuotG", 4, "FrmEditGdL", { 4 }), c("QuotP", 0, "FrmReimpute", { 0, 1 }),
        c("QuotP", 1, "FrmReimpute", { 0, 0 }), c("QuotL", 0, "LETTRAGE"),
        c("QuotL", 2, "frmLettrageAuto", { 2, QStringLiteral("R") }),
        c("QuotL", 3, "frmLettrageAuto", { 2, QStringLiteral("V") }),
        c("QuotL", 4, "frmLettrageAuto", { 2, QStringLiteral("S") }),
        c("QuotL", 5, "frmLettrageAuto", { 2, QStringLiteral("C") }),
        c("QuotL", 7, "frmLettrageAuto", { 2, QStringLiteral("Q") }), c("QuotL", 9, "FrmDelettrage"),
        c("QuotR", 0, "frmRapBanque", { true }), c("QuotR", 1, "frmRapManu", { true }),
        c("QuotR", 3, "frmEditRapb", { true }), c("QuotR", 4, "FrmEditGdL", { 5 }),
        c("Edi", 7, "frmEditBil", { 2 }), c("Edi", 8, "frmEditBil", { 1 }), c("Edi", 9, "frmEditBil", { 7 }),
        c("Edi", 11, "frmEditBil", { 4 }), c("Edi", 12, "frmEditBil", { 5 }), c("Edi", 13, "frmEditBil", { 6 }),
        c("Clot", 0, "frmClotM"), c("Clot", 1, "frmArrete"), c("Clot", 3, "frmEditBil", { 2 }),
        c("Clot", 4, "frmEditBil", { 1 }), c("Clot", 8, "FrmClotBene"), c("Clot", 9, "FrmAssistantReport"),
        c("Expert", 0, "FrmAssistExportBal"), c("Expert", 1, "FrmAssistantExport"),
        c("Expert", 3, "FrmAssistantImport"), c("Expert", 4, "FrmAssistantImportBal"),
        c("Extra", 3, "FrmEditTva"), c("Extra", 5, "FrmEditLibre"), c("ExtraA", 0, "LFAMANA"),
        c("ExtraA", 1, "LPOSTANA"), c("ExtraA", 3, "FrmSaisieAna"), c("ExtraA", 5, "FrmSupprAna"),
        c("ExtraA", 7, "frmEditAjg", { 1 }), c("ExtraA", 8, "frmBalAna"), c("ExtraA", 9, "frmEditAjg", { 2 }),
        c("ExtraA", 10, "frmEditBil", { 3 }), c("ExtraA", 11, "frmEditAjg", { 3 }), c("ExtraB", 0, "LBUDGET"),
        c("ExtraB", 2, "frmEditBudg", { 0 }), c("ExtraB", 3, "frmEditBudg", { 1 }),
        c("ExtraE", 0, "ModuleFinancier"), c("ExtraE", 3, "FrmEditAgee"), c("ExtraE", 4, "FrmLettre", { 0 }),
        c("ExtraE", 5, "FrmLettre", { 1 }), c("ExtraE", 6, "frmRelanceCli"), c("ExtraE", 7, "frmMailing", { 0 }),
        c("ExtraS", 0, "frmStatCmpt", { 0 }), c("ExtraS", 1, "frmStatDernOpe", { 0 }),
        c("ExtraS", 2, "frmStatCmpt", { 2 }), c("ExtraS", 3, "frmStatMarge"), c("Util", 0, "frmParam"),
        c("Util", 1, "EditionsArchivees"), c("Util", 3, "frmImprimante"), c("Util", 4, "frmChoixFax"),
        c("Util", 5, "ConfigurationTelephonie"), c("Util", 6, "ConfigurationSMS"),
        c("Util", 9, "FrmControle", { 0 }), c("Util", 14, "FrmParamImport"), c("Util", 18, "FrmPurge"),
        c("Util", 20, "FrmStatTable"), c("Util", 23, "ConsoleDeclencheurs"), c("UtilA", 1, "frmListeIndex"),
        c("UtilSauv", 0, "FrmSauveResto2", { 115 }), c("UtilSauv", 1, "FrmSauveResto2", { 118 }),
        c("UtilSauv", 3, "FrmPlanning"), c("UtilSauv", 4, "MethodeSauve"), c("UtiR", 0, "FrmControle", { 2 }),
        c("UtiR", 2, "FrmUtiReorg"), c("UtiR", 3, "FrmControle", { 1 }), c("UtiR", 5, "FrmUtiReorgTous"),
        c("UtilArchi", 0, "LanceArchivage"), c("UtilArchi", 1, "HistoriqueArchives"), c("UtilE", 0, "FrmExport"),
        c("UtilE", 1, "FrmEdi"), c("UtilE", 2, "Fab_FrmEdi"), c("UtilE", 3, "frmExportXML"),
        c("UtilD", 0, "frmCopyData", { 0 }), c("UtilD", 1, "frmCopyData", { 1 }), c("UtiC", 0, "frmConso", { 0 }),
        c("UtiC", 1, "frmConso", { 1 }), c("Affi", 0, ""), c("Affi", 2, ""), c("Affi", 3, ""), c("Affi", 4, ""),
    };
    return commandes;
}

// Finds the row of a menu entry, ignoring the case of the array's name: "init" with 3 gives
// FrmPreference. Index 2 of the same array has no row and gives null, so the result must be tested
// before use.
const CommandeMenu* CommandeDeMenu(const QString& tableau, int index)
{
    // The index is compared first because it is cheaper than the text. The search stops at the
    // first match, so a second row with the same array and index would never be reached.
    for (const CommandeMenu& cm : CommandesMenus())
        if (cm.index == index && cm.tableau.compare(tableau, Qt::CaseInsensitive) == 0) return &cm;
    // The pointer belongs to the static table; the caller must not delete it.
    return nullptr;
}

// Names the windows of the table that have no opener yet. The list is constant, so registering an
// opener does not shorten it: the name has to be taken out here by hand. OuvreFenetreParNom does
// not consult it and goes by the registry alone. Names that the table has but this list lacks,
// such as frmChoixSoc or FrmPreference, are thus expected to have an opener. The spelling follows
// the table's, which matters to a comparison that respects case.
const QStringList& FenetresNonBranchees()
{
    // Each name leaves this list when its subsystem registers its opener.
    static const QStringList liste {
        // company files, users and preferences
        QStringLiteral("FrmRensGen"), QStringLiteral("frmCopyData"), QStringLiteral("ModuleFinancier"),
        // the shell's own windows still to come
        QStringLiteral("frmAbout"), QStringLiteral("ConfigurationTelephonie"),
        QStringLiteral("ConfigurationSMS"),
        // lists
        QStringLiteral("LLIBAUTO"), QStringLiteral("LMODREG"), QStringLiteral("LJOURN"), QStringLiteral("LPIECES"),
        QStringLiteral("LPC"), QStringLiteral("LETTRAGE"), QStringLiteral("LFAMANA"), QStringLiteral("LPOSTANA"),
        QStringLiteral("LBUDGET"),
        // chart of accounts and reference data
        QStringLiteral("FrmDevises"), QStringLiteral("frmPcg"), QStringLiteral("FrmPcPrefOpt"),
        QStringLiteral("FrmPcOptions"),
        // entry, deferred entry
        QStringLiteral("frmEcri"), QStringLiteral("FrmEcrAuto"), QStringLiteral("FrmSimubrou"),
        QStringLiteral("FrmSaisieSimple"), QStringLiteral("FrmSaisieSimpleTres"), QStringLiteral("FrmValideSimple"),
        QStringLiteral("FrmEditSimple"), QStringLiteral("FrmReimpute"),
        // statements and editions
        QStringLiteral("frmEditjou"), QStringLiteral("frmEditjoce"), QStringLiteral("frmEditBal2"),
        QStringLiteral("frmEditBal"), QStringLiteral("FrmEditGdL"), QStringLiteral("frmEditBil"),
        QStringLiteral("FrmEditLibre"), QStringLiteral("FrmEditAgee"), QStringLiteral("FrmLettre"),
        // lettering and reconciliation
        QStringLiteral("frmLettrageAuto"), QStringLiteral("FrmDelettrage"), QStringLiteral("frmRapBanque"),
        QStringLiteral("frmRapManu"), QStringLiteral("frmEditRapb"),
        // closing
        QStringLiteral("frmClotM"), QStringLiteral("frmArrete"), QStringLiteral("FrmClotBene"),
        QStringLiteral("FrmAssistantReport"),
        // VAT
        QStringLiteral("FrmDeclarationTVA"), QStringLiteral("FrmEditTva"),
        // exchange and exports
        QStringLiteral("FrmAssistExportBal"), QStringLiteral("FrmAssistantExport"),
        QStringLiteral("FrmAssistantImport"), QStringLiteral("FrmAssistantImportBal"),
        QStringLiteral("FrmParamImport"), QStringLiteral("FrmExport"), QStringLiteral("FrmEdi"),
        QStringLiteral("Fab_FrmEdi"), QStringLiteral("frmExportXML"),
        // analytic and budgets
        QStringLiteral("FrmSaisieAna"), QStringLiteral("FrmSupprAna"), QStringLiteral("frmEditAjg"),
        QStringLiteral("frmBalAna"), QStringLiteral("frmEditBudg"),
        // consultation and statistics
        QStringLiteral("frmConsult"), QStringLiteral("frmConsMois"), QStringLiteral("frmStatCmpt"),
        QStringLiteral("frmStatDernOpe"), QStringLiteral("frmStatMarge"), QStringLiteral("FrmControle"),
        QStringLiteral("FrmPurge"), QStringLiteral("frmConso"),
        // print output, fax and mailing
        QStringLiteral("frmParam"), QStringLiteral("EditionsArchivees"), QStringLiteral("frmImprimante"),
        QStringLiteral("frmChoixFax"), QStringLiteral("frmRelanceCli"), QStringLiteral("frmMailing"),
        // data safety and triggers
        QStringLiteral("FrmStatTable"), QStringLiteral("frmListeIndex"),
        QStringLiteral("FrmPlanning"), QStringLiteral("MethodeSauve"), QStringLiteral("FrmUtiReorg"),
        QStringLiteral("FrmUtiReorgTous"), QStringLiteral("LanceArchivage"), QStringLiteral("HistoriqueArchives"),
        QStringLiteral("ConsoleDeclencheurs"),
    };
    return liste;
}

// A name registered twice keeps the last opener, without a warning. As the case is ignored,
// "FrmPurge" and "FRMPURGE" are the same name.
void EnregistreOuvreur(const QString& nom, Ouvreur ouvreur)
{
    ouvreurs().insert(nom.toUpper(), std::move(ouvreur));
}

// Removing a name that is not registered does nothing. Afterwards, opening that name shows the
// message again.
void RetireOuvreur(const QString& nom)
{
    ouvreurs().remove(nom.toUpper());
}

// Lets a caller test a name without the message that OuvreFenetreParNom would show.
bool OuvreurEnregistre(const QString& nom)
{
    return ouvreurs().contains(nom.toUpper());
}

// True means that an opener was found and called; it says nothing of what the window then did. The
// arguments go through as they are, with no check of their number or types, so the table's row and
// the opener must agree on them.
bool OuvreFenetreParNom(const QString& nom, const QVariantList& arguments)
{
    const auto it = ouvreurs().constFind(nom.toUpper());
    // An unregistered name is an ordinary case, not an error: the user gets a message and the
    // caller gets false.
    if (it == ouvreurs().constEnd()) {
        core::MsgBoite(MessageNonDisponible);
        return false;
    }
    // The opener is copied out of the registry before the call. It may itself register or remove
    // openers while it runs, which could invalidate the iterator or destroy the stored function in
    // the middle of its execution.
    const Ouvreur ouvreur = it.value();
    ouvreur(arguments);
    return true;
}

} // namespace shell
