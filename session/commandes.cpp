/*
 * Turns a menu entry or a toolbar icon into the window or action it stands for. ExecuteCommande
 * finds the row for a menu array and index, and the row's way of opening decides the path: a
 * window by name, a list, an option run by LanceOption, or a special case of its own. Windows are
 * reached through the core registry of openers, so a name without an opener gets the unavailable
 * message. Options that need the company to themselves reserve it, wait for their window to close
 * and then release it, while the menu path is cleared and may be replayed afterwards.
 */
#include "session/commandes.h"
#include "core/processus.h"
#include "core/registrefenetres.h"

#include "company/liencomptable.h"
#include "company/lienfinancier.h"
#include "company/preferences.h"
#include "core/etat.h"
#include "core/ini.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/valeurs.h"
#include "platform/vb/erreur.h"
#include "session/acces.h"
#include "session/listes.h"
#include "session/miseajour.h"
#include "session/societe.h"

namespace session {

namespace {

// The callers reread settings, release an option or reopen the company right after this call, so
// the window must be gone when it returns.
void attendFermeture(const QString& nom)
{
    core::ecran().AttendFermeture(nom);
}

// The first VAT declaration: a question, asked once per company.
// The VAT return's topic, which the first declaration's advice sends the user to read by F1.
constexpr long AideDeclarationTVA = 6849;

// A stored value other than N, an absent one included, means that the advice has not been given
// yet.
void declarationTVA()
{
    if (core::LitIniAux(QStringLiteral("TVA"), QStringLiteral("PREMIEREFOIS")) == QLatin1String("N")) {
        OuvreFenetreParNom(QStringLiteral("FrmDeclarationTVA"));
        return;
    }
    // Written before the question is put, so cancelling also counts as having seen it, and the
    // next call opens the declaration directly.
    core::EcritIniAux(QStringLiteral("TVA"), QStringLiteral("PREMIEREFOIS"), QStringLiteral("N"));
    const QString texte = QStringLiteral("i#Vous allez réaliser votre première déclaration de TVA.@@")
        + QStringLiteral("Avant toute chose, nous vous conseillons de lire attentivement les préconisations ci-dessous :@@")
        + QStringLiteral(" 1 - Sauvegardez@")
        + QStringLiteral("      Nous vous rappelons que les sauvegardes sont fortement conseillées avant la réalisation "
                         "d'étapes cruciales de votre comptabilité.@@")
        + QStringLiteral(" 2 - Lisez le cahier technique@")
        + QStringLiteral("      Pour consultez le cahier technique relatif à la TVA, consultez la page d'aide en tapant F1.@@")
        + QStringLiteral(" 3 - Initialisez les anciennes déclarations@")
        + QStringLiteral("      Vous devez définir la période à partir de laquelle vous souhaitez gérer votre TVA. Pour "
                         "saisir cette période, choisissez le bouton 'Initialiser'.@@");
    // Answers 1 and 2 are the first two buttons; the third, Annuler, opens nothing.
    const int reponse = core::MsgBoite(texte, QStringLiteral("Première déclaration de TVA"),
        QStringLiteral("&Lancer la déclaration;&Initialiser;-+&Annuler"), AideDeclarationTVA);
    if (reponse == 1) OuvreFenetreParNom(QStringLiteral("FrmDeclarationTVA"));
    else if (reponse == 2) OuvreFenetreParNom(QStringLiteral("FrmInitTVA"));
}

// The company's own preferences; then the threshold and the workstation's financial module.
void preferences()
{
    if (!OuvreFenetreParNom(QStringLiteral("FrmPreference"), { QString(), QString() })) return;
    attendFermeture(QStringLiteral("FrmPreference"));
    try {
        // The loading state holds its own copy of the threshold, which would keep the old value if
        // it were not refreshed here.
        etatChargement().CbSeuil = static_cast<int>(core::ValNum(company::GetPref(QStringLiteral("CBSEUIL"))));
        // The preference says O for yes while the ini file takes Oui; a value other than O is
        // written as Non.
        core::EcritIni(core::SectionPoste(), QStringLiteral("Financier"),
            company::GetPref(QStringLiteral("FINANCE")) == QLatin1String("O") ? QStringLiteral("Oui")
                                                                                : QStringLiteral("Non"));
    } catch (const vb::Erreur&) {
        // The preferences cannot be read without a company: nothing more to write.
    }
}

// The search indexes: one workstation at a time, the path replayed after.
void optimisationRecherches(FenetreCommandes& f)
{
    // The menu row carries option 0, so the reservation is made here, under 109.
    constexpr int optionIndex = 109;
    // Tested before the reservation, so that a window without an opener leaves nothing to release.
    if (!OuvreurEnregistre(QStringLiteral("frmListeIndex"))) {
        core::MsgBoite(MessageNonDisponible);
        return;
    }
    if (!VerifAccesPoste(optionIndex, MotifExclusives + QLatin1Char('\t') + MotifSocieteUtilisee)) return;
    // The path is copied before it is cleared. Only a start from the menu replays it; a start from
    // an icon leaves it cleared.
    const QString garde = f.CheminCommande();
    f.CheminCommande().clear();
    OuvreFenetreParNom(QStringLiteral("frmListeIndex"));
    attendFermeture(QStringLiteral("Frmlisteindex"));
    LibereOption(optionIndex);
    if (!f.LanceeDepuisIcone()) f.OuvreMenu(garde);
}

} // namespace

// The table is built on the first call and kept, so the pointers that CommandeDeMenu hands out
// stay valid. Array and index together are the key. The text in fenetre depends on the way: a
// window name for Chaine, ParNom and Membre, a list code for Liste. An Option row gives its right
// number as first value, and a Principale row is decided in ExecuteCommande or left to the caller.
const QList<CommandeMenu>& CommandesMenus()
{
    using enum Maniere;
    // One row of the table: array, index, option ("x" marks an exclusive one by a negative number),
    // icon, the way and what it opens, its values.
    const auto c = [](const char* tableau, int index, int option, int icone, Maniere maniere,
                       const char* fenetre = "", QVariantList arguments = {}, bool sansChemin = false) {
        CommandeMenu cm;
        cm.tableau = QString::fromLatin1(tableau);
        cm.index = index;
        // The sign carries the exclusive mark: -80 gives option 80 with exclusive true, 126 gives
        // option 126 with exclusive false. Zero has no sign, so a row with option 0 cannot be
        // marked this way.
        cm.option = option < 0 ? -option : option;
        cm.exclusive = option < 0;
        cm.icone = icone;
        cm.maniere = maniere;
        cm.fenetre = QString::fromLatin1(fenetre);
        cm.arguments = std::move(arguments);
        cm.sansChemin = sansChemin;
        return cm;
    };
    // Text values go into the list as QString; numbers and booleans are written as they are.
    const auto S = [](const char* t) { return QString::fromLatin1(t); };
    // A new row needs an array and index pair of its own, because the search stops at the first
    // match. An icon number other than -1 must agree with the row of CommandesIcones that points
    // back here: InitPc 1 has icon 2, and icon 2 names InitPc 1.
    static const QList<CommandeMenu> commandes {
        // General
        c("Dossiers", 0, -3, 0, Chaine, "frmChoixSoc"),
        c("Dossiers", 2, 0, 22, Principale, "", {}, true),
        c("Dossiers", 3, 0, -1, Membre, "frmAbout"),
        c("Dossiers", 4, 0, -1, Membre, "frmAstuce"),
        c("Dossiers", 5, 0, -1, Principale),
        c("Dossiers", 9, 0, -1, Principale, "", {}, true),
        // Init
        c("Init", 0, -7, -1, Chaine, "FrmRensGen"),
        c("Init", 1, -1, -1, Chaine, "frmDroitsEss"),
        c("Init", 3, 8, -1, Principale, "FrmPreference"),
        c("Init", 4, 0, -1, Aucune),
        c("Init", 6, 10, -1, Liste, "LLIBAUTO"),
        c("Init", 7, 0, -1, Aucune),
        c("Init", 8, 24, -1, Liste, "LMODREG"),
        c("Init", 10, 126, -1, Liste, "LJOURN"),
        c("Init", 11, 0, -1, Aucune),
        c("Init", 12, 135, -1, Liste, "LPIECES"),
        c("Init", 14, 13, -1, Chaine, "FrmDevises"),
        c("InitPc", 0, 17, -1, Aucune),
        c("InitPc", 1, 127, 2, Liste, "LPC"),
        c("InitPc", 2, 128, 1, Chaine, "frmPcg"),
        c("InitPc", 4, 0, -1, Aucune),
        c("InitPcOpt", 0, 0, -1, Chaine, "FrmPcPrefOpt"),
        c("InitPcOpt", 1, 0, -1, Chaine, "FrmPcOptions"),
        // Daily
        c("Quot", 0, 25, 3, Membre, "frmEcri"),
        c("Quot", 2, 33, -1, Membre, "FrmEcrAuto", { false }),
        c("Quot", 7, 38, -1, ParNom, "FrmSimubrou", { 1, 1 }),
        c("Quot", 9, 45, -1, Aucune),
        c("Quot", 18, 148, -1, Principale, "FrmDeclarationTVA", {}, true),
        c("QuotD", 0, 27, -1, ParNom, "FrmSaisieSimple", { 0 }),
        c("QuotD", 1, 28, -1, ParNom, "FrmSaisieSimple", { 1 }),
        c("QuotD", 2, 29, -1, Chaine, "FrmSaisieSimpleTres"),
        c("QuotD", 4, 30, -1, Aucune),
        c("QuotD", 5, 31, -1, ParNom, "FrmValideSimple", { 0 }),
        c("QuotD", 6, 32, -1, ParNom, "FrmValideSimple", { 1 }),
        c("QuotDE", 0, 0, -1, ParNom, "FrmEditSimple", { 0 }),
        c("QuotDE", 1, 0, -1, ParNom, "FrmEditSimple", { 1 }),
        c("QuotC", 0, 53, 7, Chaine, "frmConsult"),
        c("QuotC", 1, 54, 8, Chaine, "frmConsMois"),
        c("QuotJ", 0, 56, 9, ParNom, "frmEditjou", { false }),
        c("QuotJ", 1, 57, -1, ParNom, "frmEditjoce", { false }),
        c("QuotB", 0, 60, -1, ParNom, "frmEditBal2", { 0 }),
        c("QuotB", 1, 61, -1, ParNom, "frmEditBal2", { 1 }),
        c("QuotB", 2, 62, -1, ParNom, "frmEditBal2", { 2 }),
        c("QuotB", 3, 63, -1, ParNom, "frmEditBal", { 0 }),
        c("QuotB", 4, 64, 11, ParNom, "frmEditBal2", { 3 }),
        c("QuotB", 6, 65, -1, ParNom, "frmEditBal", { 1 }),
        c("QuotG", 0, 66, -1, ParNom, "FrmEditGdL", { 0 }),
        c("QuotG", 1, 67, -1, ParNom, "FrmEditGdL", { 1 }),
        c("QuotG", 2, 68, -1, ParNom, "FrmEditGdL", { 2 }),
        c("QuotG", 3, 69, -1, ParNom, "FrmEditGdL", { 3 }),
        c("QuotG", 4, 70, 10, ParNom, "FrmEditGdL", { 4 }),
        c("QuotP", 0, 0, -1, ParNom, "FrmReimpute", { 0, 1 }),
        c("QuotP", 1, 0, -1, ParNom, "FrmReimpute", { 0, 0 }),
        c("QuotL", 0, 39, 4, Liste, "LETTRAGE"),
        c("QuotL", 2, 40, -1, ParNom, "frmLettrageAuto", { 2, S("R") }),
        c("QuotL", 3, 41, -1, ParNom, "frmLettrageAuto", { 2, S("V") }),
        c("QuotL", 4, 42, -1, ParNom, "frmLettrageAuto", { 2, S("S") }),
        c("QuotL", 5, 0, -1, ParNom, "frmLettrageAuto", { 2, S("C") }),
        c("QuotL", 7, 0, -1, ParNom, "frmLettrageAuto", { 2, S("Q") }),
        c("QuotL", 9, 134, -1, Chaine, "FrmDelettrage"),
        c("QuotR", 0, 46, 5, ParNom, "frmRapBanque", { true }),
        c("QuotR", 1, 47, 6, ParNom, "frmRapManu", { true }),
        c("QuotR", 3, 48, -1, ParNom, "frmEditRapb", { true }),
        c("QuotR", 4, 49, -1, ParNom, "FrmEditGdL", { 5 }),
        // Main editions
        c("Main", 1006, 113, -1, Aucune),
        c("Edi", 7, 0, -1, ParNom, "frmEditBil", { 2 }),
        c("Edi", 8, 0, -1, ParNom, "frmEditBil", { 1 }),
        c("Edi", 9, 0, -1, ParNom, "frmEditBil", { 7 }),
        c("Edi", 11, 0, -1, ParNom, "frmEditBil", { 4 }),
        c("Edi", 12, 0, -1, ParNom, "frmEditBil", { 5 }),
        c("Edi", 13, 0, -1, ParNom, "frmEditBil", { 6 }),
        c("Edi", 14, 0, -1, Aucune),
        // Closing
        c("Clot", 0, -80, -1, Chaine, "frmClotM"),
        c("Clot", 1, -136, -1, Chaine, "frmArrete"),
        c("Clot", 3, 73, -1, ParNom, "frmEditBil", { 2 }),
        c("Clot", 4, 74, -1, ParNom, "frmEditBil", { 1 }),
        c("Clot", 8, -81, -1, Chaine, "FrmClotBene"),
        c("Clot", 9, -82, -1, Chaine, "FrmAssistantReport"),
        c("Expert", 0, -141, -1, Chaine, "FrmAssistExportBal"),
        c("Expert", 1, -142, -1, Chaine, "FrmAssistantExport"),
        c("Expert", 3, -143, -1, Chaine, "FrmAssistantImport"),
        c("Expert", 4, -144, -1, Chaine, "FrmAssistantImportBal"),
        // Extra-accounting
        c("Extra", 3, 103, -1, Chaine, "FrmEditTva"),
        c("Extra", 4, 104, -1, Aucune),
        c("Extra", 5, 105, -1, Chaine, "FrmEditLibre"),
        c("ExtraA", 0, 0, -1, Liste, "LFAMANA"),
        c("ExtraA", 1, 83, -1, Liste, "LPOSTANA"),
        c("ExtraA", 3, 85, 12, Chaine, "FrmSaisieAna"),
        c("ExtraA", 5, 87, -1, Chaine, "FrmSupprAna"),
        c("ExtraA", 7, 88, -1, ParNom, "frmEditAjg", { 1 }),
        c("ExtraA", 8, 89, -1, Chaine, "frmBalAna"),
        c("ExtraA", 9, 90, -1, ParNom, "frmEditAjg", { 2 }),
        c("ExtraA", 10, 92, -1, ParNom, "frmEditBil", { 3 }),
        c("ExtraA", 11, 91, -1, ParNom, "frmEditAjg", { 3 }),
        c("ExtraB", 0, 93, 13, Liste, "LBUDGET"),
        c("ExtraB", 2, 95, -1, ParNom, "frmEditBudg", { 0 }),
        c("ExtraB", 3, 94, -1, ParNom, "frmEditBudg", { 1 }),
        c("ExtraE", 0, 96, 14, Membre, "ModuleFinancier", { true }),
        c("ExtraE", 1, 0, -1, Aucune),
        c("ExtraE", 3, 98, 15, Chaine, "FrmEditAgee"),
        c("ExtraE", 4, 100, -1, ParNom, "FrmLettre", { 0 }),
        c("ExtraE", 5, 101, -1, ParNom, "FrmLettre", { 1 }),
        c("ExtraE", 6, 99, 16, Chaine, "frmRelanceCli"),
        c("ExtraE", 7, 102, -1, ParNom, "frmMailing", { 0 }),
        c("ExtraS", 0, 0, -1, ParNom, "frmStatCmpt", { 0 }),
        c("ExtraS", 1, 0, -1, ParNom, "frmStatDernOpe", { 0 }),
        c("ExtraS", 2, 0, -1, ParNom, "frmStatCmpt", { 2 }),
        c("ExtraS", 3, 0, -1, Chaine, "frmStatMarge"),
        // Utilities
        c("Util", 0, 106, -1, Chaine, "frmParam"),
        c("Util", 1, 111, -1, Membre, "EditionsArchivees"),
        c("Util", 3, 107, 21, Chaine, "frmImprimante"),
        c("Util", 4, 108, -1, Membre, "frmChoixFax"),
        c("Util", 5, 0, -1, Membre, "ConfigurationTelephonie"),
        c("Util", 6, 0, -1, Membre, "ConfigurationSMS"),
        c("Util", 9, -114, -1, ParNom, "FrmControle", { 0 }),
        c("Util", 11, -119, -1, Aucune),
        c("Util", 13, 121, -1, Chaine, "FrmRecupEcr"),
        c("Util", 14, -120, -1, Chaine, "FrmParamImport"),
        c("Util", 15, -122, -1, Aucune),
        c("Util", 16, -123, -1, Aucune),
        c("Util", 17, -124, -1, Aucune),
        c("Util", 18, -137, -1, Chaine, "FrmPurge"),
        c("Util", 20, 112, -1, Membre, "FrmStatTable", { QStringLiteral("TMP//SYS") }),
        c("Util", 21, 125, -1, Chaine, "frmConsult"),
        c("Util", 23, 0, -1, Membre, "ConsoleDeclencheurs"),
        c("UtilA", 0, 0, -1, Aucune),
        c("UtilA", 1, 0, -1, Principale, "frmListeIndex"),
        c("UtilSauv", 0, -115, 17, Option, "FrmSauveResto2", { 115 }),
        c("UtilSauv", 1, -118, -1, Option, "FrmSauveResto2", { 118 }),
        c("UtilSauv", 3, -116, -1, Chaine, "FrmPlanning"),
        c("UtilSauv", 4, -117, -1, Chaine, "MethodeSauve"),
        c("UtiR", 0, 0, -1, Principale, "FrmControle", { 2 }),
        c("UtiR", 2, 0, -1, Option, "FrmUtiReorg", { 119 }),
        c("UtiR", 3, 0, -1, Principale, "FrmControle", { 1 }),
        c("UtiR", 5, 0, -1, Membre, "FrmUtiReorgTous"),
        c("UtilArchi", 0, -145, -1, Membre, "LanceArchivage"),
        c("UtilArchi", 1, 146, -1, Membre, "HistoriqueArchives"),
        c("UtilE", 0, 0, -1, Option, "FrmExport", { 122 }),
        c("UtilE", 1, 0, -1, Principale, "FrmEdi"),
        c("UtilE", 2, 0, -1, Principale, "Fab_FrmEdi", { 1 }),
        c("UtilE", 3, 0, -1, Chaine, "frmExportXML"),
        c("UtilD", 0, 0, -1, ParNom, "frmCopyData", { 0 }),
        c("UtilD", 1, 0, -1, ParNom, "frmCopyData", { 1 }),
        c("UtiC", 0, 0, -1, ParNom, "frmConso", { 0 }),
        c("UtiC", 1, 0, -1, ParNom, "frmConso", { 1 }),
        // Window
        c("Affi", 0, 0, -1, Principale),
        c("Affi", 2, 0, -1, Principale),
        c("Affi", 3, 0, -1, Principale),
        c("Affi", 4, 0, -1, Principale),
    };
    return commandes;
}

// The array name matches in any case, the index exactly: quot with 18 finds the row of the VAT
// declaration. Null tells that the table has no such entry.
const CommandeMenu* CommandeDeMenu(const QString& tableau, int index)
{
    for (const CommandeMenu& cm : CommandesMenus())
        if (cm.index == index && cm.tableau.compare(tableau, Qt::CaseInsensitive) == 0) return &cm;
    return nullptr;
}

// An icon of the Menu kind has no command of its own, only the array and index of a menu entry:
// icon 3 leads to Quot 0 and so to frmEcri. Calendrier, Calculatrice and Fond have no menu entry,
// while icon 22 has a kind of its own and still names Dossiers 2.
const QList<CommandeIcone>& CommandesIcones()
{
    using G = CommandeIconeGenre;
    // The tags hold accented letters and are read as UTF-8; the array names are plain ASCII, for
    // which Latin-1 is enough.
    auto i = [](int icone, const char* tag, G genre, const char* tableau = "", int index = 0) {
        return CommandeIcone { icone, QString::fromUtf8(tag), genre, QString::fromLatin1(tableau), index };
    };
    static const QList<CommandeIcone> icones {
        i(0, "Choix dossier", G::Menu, "Dossiers", 0),
        i(1, "Plan comptable Général", G::Menu, "InitPc", 2),
        i(2, "Plan comptable société", G::Menu, "InitPc", 1),
        i(3, "Saisie écritures", G::Menu, "Quot", 0),
        i(4, "Lettrage Manuel", G::Menu, "QuotL", 0),
        i(5, "Rapprochement bancaire sur relevé", G::Menu, "QuotR", 0),
        i(6, "", G::Menu, "QuotR", 1),
        i(7, "Consultation", G::Menu, "QuotC", 0),
        i(8, "", G::Menu, "QuotC", 1),
        i(9, "Edition Journaux", G::Menu, "QuotJ", 0),
        i(10, "Grand-livre Global", G::Menu, "QuotG", 4),
        i(11, "Balance Globale", G::Menu, "QuotB", 4),
        i(12, "Analytique - mise à jour", G::Menu, "ExtraA", 3),
        i(13, "Budgétaire - mise à jour", G::Menu, "ExtraB", 0),
        i(14, "Accéder au financier", G::Menu, "ExtraE", 0),
        i(15, "", G::Menu, "ExtraE", 3),
        i(16, "Relances clients sur écritures", G::Menu, "ExtraE", 6),
        i(17, "Sauvegarde", G::Menu, "UtilSauv", 0),
        i(18, "Calendrier", G::Calendrier),
        i(19, "Calculatrice", G::Calculatrice),
        i(20, "Fond", G::Fond),
        i(21, "Définir Imprimantes", G::Menu, "Util", 3),
        i(22, "Aide", G::AideOuBoiteOutil, "Dossiers", 2),
    };
    return icones;
}

// Null for a number outside the table, so the caller must test the result; a pointer found stays
// valid because the list is static.
const CommandeIcone* CommandeDIcone(int icone)
{
    for (const CommandeIcone& ci : CommandesIcones())
        if (ci.icone == icone) return &ci;
    return nullptr;
}

const QStringList& FenetresNonBranchees()
{
    // Each name leaves this list when its subsystem registers its opener.
    static const QStringList liste {
        // exchange and exports
        // print output, fax and mailing
        // common dialogs, saved criteria
    };
    return liste;
}

void EnregistreOuvreur(const QString& nom, Ouvreur ouvreur)
{
    core::EnregistreOuvreurArguments(nom, std::move(ouvreur));
}

void RetireOuvreur(const QString& nom)
{
    core::RetireOuvreurArguments(nom);
}

// Being in the registry is not enough: the entry must also have an opener that takes arguments,
// the kind EnregistreOuvreur puts there. Callers use this to test a window without opening it or
// showing a message.
bool OuvreurEnregistre(const QString& nom)
{
    const core::FenetreEnregistree* f = core::FenetreParNom(nom);
    return f && f->parArguments;
}

// The message has already been shown when this returns false, so a caller only has to give up what
// it meant to do after the window.
bool OuvreFenetreParNom(const QString& nom, const QVariantList& arguments)
{
    if (core::OuvreParNom(nom, arguments)) return true;
    core::MsgBoite(MessageNonDisponible);
    return false;
}

// The calendar's opener gets its values by position: window, field, then index.
bool PopupCalendrier(const QString& fenetre, const QString& champ, int index)
{
    return OuvreFenetreParNom(QStringLiteral("frmCalendrier"), { fenetre, champ, index });
}

bool ServicesCommandes::LienFinancier()
{
    return company::etatFinancier().LienFinancierDefini;
}

void ServicesCommandes::LibereFinancier()
{
    company::LibereFinancier();
}

bool ServicesCommandes::SocieteInutilisable()
{
    return SocieteAMettreAJour();
}

// The order goes from the links to the company itself: the financial link, the accounting file,
// its server, and last the company. LanceOption calls this before a reorganisation and
// RouvreSociete after it.
void ServicesCommandes::FermeSociete()
{
    LibereFinancier();
    company::FermeDossierComptable();
    company::LibereComptable();
    FermeDossier();
}

void ServicesCommandes::RouvreSociete()
{
    OuvreSte();
}

ServicesCommandes& servicesCommandes()
{
    return core::ServiceOuDefaut<ServicesCommandes>();
}

void installeServicesCommandes(ServicesCommandes* services)
{
    core::processus().enregistre(services);
}

// The menu index is already the value FrmEditGdL takes, as the QuotG rows show: entries 0 to 4
// pass 0 to 4. Value 5 belongs to another menu, QuotR 4.
int ValeurGrandLivre(int index)
{
    return index;
}

// The cases share one frame: fax put on standby, window opened and awaited, fax woken, menu path
// replayed. A case left early by break, because the window is missing or access is refused, still
// goes through the waking and the replay.
void LanceOption(FenetreCommandes& f, int numDroit, bool menu)
{
    ServicesCommandes& s = servicesCommandes();
    // Kept to tell at the end whether it was this option that brought the company to state 2.
    const int etatAvant = core::dossier().EtatDossier;
    QString garde;
    // The path is cleared for a start from an icon too, but copied only for a start from the menu,
    // so garde stays empty when there is nothing to replay.
    if (menu) {
        if (!f.LanceeDepuisIcone()) garde = f.CheminCommande();
        f.CheminCommande().clear();
    }
    // The two kinds of conflict travel in one text, separated by a tab.
    const QString conflits = MotifExclusives + QLatin1Char('\t') + MotifSocieteUtilisee;
    // An option whose window is not built yet says so and registers nothing.
    auto branchee = [](const QString& nom) {
        if (OuvreurEnregistre(nom)) return true;
        core::MsgBoite(MessageNonDisponible);
        return false;
    };
    // Paired with ReveilFax, called both after the switch and in the catch.
    s.MiseEnVeilleFax();
    try {
        switch (numDroit) {
        case 115:
        case 118:
            // The opener is tested before the reservation: in the other order, a missing window
            // would leave the option held.
            if (!branchee(QStringLiteral("FrmSauveResto2"))) break;
            if (!VerifAccesPoste(numDroit, conflits)) break;
            // Number 18 is the calendar in CommandesIcones; it is off while the window is open and
            // comes back once it has closed.
            f.DroitGestionIcone(18, false);
            // Only a warning: the backup or the restore goes on after it, and the verb in the
            // message follows the option number.
            if (s.LienFinancier())
                core::MsgBoite(QStringLiteral("!#Attention, votre dossier est actuellement@ lié au module ")
                        + core::programme().NomEditeur
                        + QStringLiteral(" Financier.@Vous devez donc obligatoirement ")
                        + (numDroit == 115 ? QStringLiteral("sauvegarder") : QStringLiteral("restaurer"))
                        + QStringLiteral("@le dossier financier."),
                    QStringLiteral("Sauvegarde Financier"));
            // The window tells its two uses apart by a text: 1 for option 115, the backup, and 2
            // for option 118, the restore.
            OuvreFenetreParNom(QStringLiteral("FrmSauveResto2"),
                { numDroit == 115 ? QStringLiteral("1") : QStringLiteral("2") });
            attendFermeture(QStringLiteral("FrmSauveResto2"));
            f.DroitGestionIcone(18, true);
            LibereOption(numDroit);
            // State 2 is what the last test of this method looks for when no path is replayed.
            if (numDroit == 115 && s.SocieteInutilisable()) core::dossier().EtatDossier = 2;
            break;
        case 119:
            if (!branchee(QStringLiteral("FrmUtiReorg"))) break;
            f.DroitGestionIcone(18, false);
            // The company is closed for the whole life of the reorganisation window, and it must
            // be open again before SocieteInutilisable is asked about it.
            s.FermeSociete();
            OuvreFenetreParNom(QStringLiteral("FrmUtiReorg"));
            attendFermeture(QStringLiteral("FrmUtiReorg"));
            s.RouvreSociete();
            if (s.SocieteInutilisable()) core::dossier().EtatDossier = 2;
            f.DroitGestionIcone(18, true);
            break;
        case 122:
            if (!branchee(QStringLiteral("FrmExport"))) break;
            if (!VerifAccesPoste(122, conflits)) break;
            OuvreFenetreParNom(QStringLiteral("FrmExport"));
            attendFermeture(QStringLiteral("FrmExport"));
            LibereOption(122);
            break;
        // Another number, including the 0 that a row without a value would give, opens nothing.
        default:
            break;
        }
    } catch (const vb::Erreur&) {
        // The fax must be woken before the error goes on, as the call after the switch is then
        // skipped.
        s.ReveilFax();
        throw;
    }
    s.ReveilFax();
    if (!garde.isEmpty()) f.OuvreMenu(garde);
    // A company the option left unusable gets the reduced menus even when no path is replayed.
    else if (core::dossier().EtatDossier == 2 && etatAvant != 2) f.OuvreMenu(std::nullopt);
}

// True means that the caller has nothing more to do, even if no window opened; false leaves the
// command to the caller. With the present table, false comes back for Dossiers 2, 5 and 9 and for
// the Affi entries, the Principale rows that have no case below.
bool ExecuteCommande(FenetreCommandes& f, const QString& tableau, int index)
{
    const CommandeMenu* c = CommandeDeMenu(tableau, index);
    // An entry without a row counts as dealt with, just like a row marked Aucune.
    if (!c) return true;
    switch (c->maniere) {
    case Maniere::Aucune:
        return true;
    case Maniere::Chaine:
    case Maniere::ParNom:
    case Maniere::Membre:
        // In debug mode the database statistics give way to the rubric converter.
        if (core::programme().ModeDebug && c->fenetre == QLatin1String("FrmStatTable"))
            OuvreFenetreParNom(QStringLiteral("ConvRubr"));
        else
            OuvreFenetreParNom(c->fenetre, c->arguments);
        return true;
    case Maniere::Liste: {
        DemandeListe demande;
        // For this way the row's fenetre holds a list code such as LJOURN, not a window name.
        demande.code = c->fenetre;
        demande.proprietaire = QStringLiteral("frmMenu");
        // A list code the list window does not describe yet is not available either.
        DefListe def;
        // PrepareListe is called for its verdict alone: def is dropped afterwards, and OuvreListe
        // works from the request.
        if (!PrepareListe(demande, def)) core::MsgBoite(MessageNonDisponible);
        else OuvreListe(demande);
        return true;
    }
    case Maniere::Option:
        // The row's first value is the right number by which LanceOption chooses its case: UtilE 0
        // gives 122. The last argument makes it clear the menu path and, unless an icon started
        // the command, replay it.
        LanceOption(f, c->arguments.value(0).toInt(), true);
        return true;
    case Maniere::Principale:
        break;
    }
    // Compared in capitals, so the caller's spelling does not matter: UtiR is tested as UTIR and
    // UtilE as UTILE.
    const QString t = tableau.toUpper();
    if (t == QLatin1String("INIT") && index == 3) {
        preferences();
        return true;
    }
    if (t == QLatin1String("QUOT") && index == 18) {
        f.CheminCommande().clear();
        declarationTVA();
        return true;
    }
    if (t == QLatin1String("UTILA") && index == 1) {
        optimisationRecherches(f);
        return true;
    }
    // In version 2 the index chooses the export, entry 1 passing 0 and entry 2 passing 1; the
    // window and values of the table row are not read here.
    if (t == QLatin1String("UTILE") && (index == 1 || index == 2)) {
        // The EDIFACT exports of version 2 are one window, told which export it makes.
        if (etatChargement().EdifactV2) OuvreFenetreParNom(QStringLiteral("Fab_FrmEdi"), { index - 1 });
        else if (index == 1) OuvreFenetreParNom(QStringLiteral("FrmEdi"));
        return true;
    }
    if (t == QLatin1String("UTIR") && (index == 0 || index == 3)) {
        // Tested before the question, so the user is not asked to confirm something that cannot
        // open.
        if (!OuvreurEnregistre(c->fenetre)) {
            core::MsgBoite(MessageNonDisponible);
            return true;
        }
        // Only entry 3 asks first. The path is empty while the message is shown and is put back
        // whatever the answer, so a refusal leaves it as it was.
        if (index == 3) {
            const QString chemin = f.CheminCommande();
            f.CheminCommande().clear();
            const int reponse = core::MsgBoite(
                QStringLiteral("!##Avant d'effectuer la réorganisation des données, il est préférable@d'enregistrer un "
                               "nouveau jeu de sauvegarde !@@ Confirmez-vous la procédure de récupération ?"),
                QStringLiteral("Attention"), QStringLiteral("&Oui;+-&Non"));
            f.CheminCommande() = chemin;
            if (reponse != 1) return true;
        }
        f.DroitGestionIcone(18, false);
        // The table's values tell the two entries apart in the same window: FrmControle gets 2 for
        // entry 0 and 1 for entry 3.
        OuvreFenetreParNom(c->fenetre, c->arguments);
        f.DroitGestionIcone(18, true);
        return true;
    }
    return false;
}

} // namespace session
