/*
 * Keeps the table of user rights and answers what an option, a window or a button is governed by.
 * ChargeCatalogueDroits fills the table from the constant lists below, passing through InitDroits
 * and the Declare functions; AppliqueDroitsUtilisateur then marks the options refused to the user.
 * The queries read the same process-wide TableDroits: a window type or a button leads to an option
 * number, and the number leads to its entry. The catalogue and the refusals are independent, since
 * declaring an option leaves its Refusee flag as it was.
 */
#include "session/droits.h"
#include "core/processus.h"

#include "core/etat.h"
#include "core/gereerreur.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"

namespace session {

namespace {

// One menu item governed by an option. The pair menu and index designates the item, so two rows
// may share a menu but not an index within it.
struct OptionMenu
{
    int option;
    const char* menu;
    int index;
    // -1 when no icon runs the command; 0 is a real icon number, as for option 3.
    int icone;
    bool exclusive;
};

// The options started from the main window's menus, in their order of declaration.
constexpr OptionMenu kOptionsMenus[] = {
    { 3, "Dossiers", 0, 0, true },
    { 7, "Init", 0, -1, true },
    { 1, "Init", 1, -1, true },
    { 8, "Init", 3, -1, false },
    { 10, "Init", 6, -1, false },
    { 24, "Init", 8, -1, false },
    { 126, "Init", 10, -1, false },
    { 17, "InitPc", 0, -1, false },
    { 127, "InitPc", 1, 2, false },
    { 128, "InitPc", 2, 1, false },
    { 135, "Init", 12, -1, false },
    { 13, "Init", 14, -1, false },
    { 25, "Quot", 0, 3, false },
    { 27, "QuotD", 0, -1, false },
    { 28, "QuotD", 1, -1, false },
    { 29, "QuotD", 2, -1, false },
    { 30, "QuotD", 4, -1, false },
    { 31, "QuotD", 5, -1, false },
    { 32, "QuotD", 6, -1, false },
    { 33, "Quot", 2, -1, false },
    { 38, "Quot", 7, -1, false },
    { 45, "Quot", 9, -1, false },
    { 53, "QuotC", 0, 7, false },
    { 54, "QuotC", 1, 8, false },
    { 56, "QuotJ", 0, 9, false },
    { 57, "QuotJ", 1, -1, false },
    { 60, "QuotB", 0, -1, false },
    { 61, "QuotB", 1, -1, false },
    { 62, "QuotB", 2, -1, false },
    { 63, "QuotB", 3, -1, false },
    { 64, "QuotB", 4, 11, false },
    { 65, "QuotB", 6, -1, false },
    { 66, "QuotG", 0, -1, false },
    { 67, "QuotG", 1, -1, false },
    { 68, "QuotG", 2, -1, false },
    { 69, "QuotG", 3, -1, false },
    { 70, "QuotG", 4, 10, false },
    { 39, "QuotL", 0, 4, false },
    { 40, "QuotL", 2, -1, false },
    { 41, "QuotL", 3, -1, false },
    { 42, "QuotL", 4, -1, false },
    { 134, "QuotL", 9, -1, false },
    { 46, "QuotR", 0, 5, false },
    { 47, "QuotR", 1, 6, false },
    { 48, "QuotR", 3, -1, false },
    { 49, "QuotR", 4, -1, false },
    { 148, "Quot", 18, -1, false },
    { 80, "Clot", 0, -1, true },
    { 136, "Clot", 1, -1, true },
    { 73, "Clot", 3, -1, false },
    { 74, "Clot", 4, -1, false },
    { 141, "Expert", 0, -1, true },
    { 142, "Expert", 1, -1, true },
    { 143, "Expert", 3, -1, true },
    { 144, "Expert", 4, -1, true },
    { 81, "Clot", 8, -1, true },
    { 82, "Clot", 9, -1, true },
    { 83, "ExtraA", 1, -1, false },
    { 85, "ExtraA", 3, 12, false },
    { 87, "ExtraA", 5, -1, false },
    { 88, "ExtraA", 7, -1, false },
    { 89, "ExtraA", 8, -1, false },
    { 90, "ExtraA", 9, -1, false },
    { 92, "ExtraA", 10, -1, false },
    { 91, "ExtraA", 11, -1, false },
    { 93, "ExtraB", 0, 13, false },
    { 95, "ExtraB", 2, -1, false },
    { 94, "ExtraB", 3, -1, false },
    { 96, "ExtraE", 0, 14, false },
    { 98, "ExtraE", 3, 15, false },
    { 100, "ExtraE", 4, -1, false },
    { 101, "ExtraE", 5, -1, false },
    { 99, "ExtraE", 6, 16, false },
    { 102, "ExtraE", 7, -1, false },
    { 103, "Extra", 3, -1, false },
    { 104, "Extra", 4, -1, false },
    { 105, "Extra", 5, -1, false },
    { 113, "Main", 1006, -1, false },
    { 106, "Util", 0, -1, false },
    { 111, "Util", 1, -1, false },
    { 107, "Util", 3, 21, false },
    { 108, "Util", 4, -1, false },
    { 114, "Util", 9, -1, true },
    { 115, "UtilSauv", 0, 17, true },
    { 118, "UtilSauv", 1, -1, true },
    { 116, "UtilSauv", 3, -1, true },
    { 117, "UtilSauv", 4, -1, true },
    { 119, "Util", 11, -1, true },
    { 145, "UtilArchi", 0, -1, true },
    { 146, "UtilArchi", 1, -1, false },
    { 121, "Util", 13, -1, false },
    { 120, "Util", 14, -1, true },
    { 122, "Util", 15, -1, true },
    { 123, "Util", 16, -1, true },
    { 124, "Util", 17, -1, true },
    { 137, "Util", 18, -1, true },
    { 112, "Util", 20, -1, false },
    { 125, "Util", 21, -1, false },
};

// Ties a window type to the one option that governs it. Several windows may share an option, as
// frmEcri, frmLettragePiece and frmRapEcriture do with 25.
struct FenetreOption
{
    const char* type;
    int option;
};

// The mixed case of the names does not matter, because DeclareFenetre stores them in upper case. A
// name must appear once only, even under another case.
constexpr FenetreOption kFenetres[] = {
    { "frmFiches", 10 }, { "frmModReg", 24 }, { "frmJournal", 18 }, { "frmPlanCP", 14 },
    { "frmPieces", 21 }, { "frmDevises", 13 }, { "frmEcri", 25 }, { "frmLettrageManuel", 39 },
    { "frmLettragePiece", 25 }, { "frmRapEcriture", 25 }, { "frmConsult", 53 }, { "frmConsmois", 54 },
    { "frmFicheAna", 83 }, { "frmbudget", 83 }, { "frmImprimante", 107 }, { "frmDelettrage", 134 },
    { "frmChoixSoc", 3 }, { "frmRensGen", 7 }, { "frmDroits", 1 }, { "FrmRecupEcr", 121 },
    { "frmClotM", 80 }, { "frmArrete", 136 }, { "FrmPurge", 137 }, { "FrmAssistantReport", 82 },
    { "frmClotBene", 81 }, { "frmClotExe", 82 }, { "FrmListeindex", 109 }, { "FrmControle", 114 },
    { "FrmSauveresto2", 115 }, { "FrmPlanning", 116 }, { "MethodeSauve", 117 }, { "FrmUtiReorg", 119 },
    { "FrmParamImport", 120 }, { "FrmExport", 122 }, { "FrmEdi", 122 }, { "FrmCopydata", 123 },
    { "FrmConso", 124 }, { "frmexportxml", 122 }, { "frmDeclarationTVA", 148 },
};

// Gives the same option to several buttons, in the (button, option) order DeclareBoutons expects:
// tous(24, { 1, 2 }) yields (1, 24) and (2, 24).
QList<QPair<int, int>> tous(int option, std::initializer_list<int> boutons)
{
    QList<QPair<int, int>> paires;
    for (int b : boutons)
        paires.append({ b, option });
    return paires;
}

// The type is put in upper case on writing and on reading alike, so lookups ignore case:
// frmChoixSoc with button 2 gives "FRMCHOIXSOC:2".
QString cleBouton(const QString& type, int index)
{
    return type.toUpper() + QLatin1Char(':') + QString::number(index);
}

// Every operation that traps its errors journals them with its own code and goes on.
template <class F> void journalise(const QString& code, F&& f)
{
    try {
        // A vb::Erreur abandons the rest of the body, and what it had already changed stays
        // changed. Other exceptions pass through to the caller.
        f();
    } catch (const vb::Erreur&) {
        core::GereErreur(ContexteDroits(code));
    }
}

} // namespace

TableDroits& tableDroits()
{
    return core::processus().etat<TableDroits>();
}

QString ContexteDroits(const QString& code)
{
    return core::programme().TitreApplication + QStringLiteral(" - Droits (") + code + QLatin1Char(')');
}

// Option numbers start at 1 and index the array directly, leaving entry 0 out of reach. Number 0,
// which OptionBouton returns for an undeclared button, therefore raises an error here.
DroitOption& droit(int option)
{
    if (option < 1 || option > NombreOptions) throw vb::Erreur(vb::ErrIndiceHorsSelection);
    return tableDroits().options[static_cast<std::size_t>(option)];
}

// Must run before the windows are declared again, since DeclareFenetre refuses a type still in the
// table. Of each option only the icon is reset, so the refusals survive.
void InitDroits()
{
    journalise(QStringLiteral("DD"), [] {
        TableDroits& t = tableDroits();
        for (int i = 1; i <= NombreOptions; ++i)
            droit(i).Icone = -1;
        t.OptionsParFenetre.clear();
        t.OptionParBouton.clear();
    });
}

// Copies the catalogue fields one by one rather than the whole entry, which would overwrite
// Refusee. A number out of range raises to the caller, as nothing is trapped here.
void DeclareDroit(int option, const DroitOption& entree)
{
    DroitOption& d = droit(option);
    d.Menu = entree.Menu;
    d.IndexMenu = entree.IndexMenu;
    d.Icone = entree.Icone;
    d.Exclusive = entree.Exclusive;
    d.OptionsLiees = entree.OptionsLiees;
}

// A type declared twice keeps its first options; the second call is journalled and changes
// nothing.
void DeclareFenetre(const QString& type, const QList<int>& options)
{
    journalise(QStringLiteral("PLDF"), [&] {
        QHash<QString, QList<int>>& fenetres = tableDroits().OptionsParFenetre;
        // The collection refuses a key it holds already.
        if (fenetres.contains(type.toUpper())) throw vb::Erreur(vb::ErrCleDejaAssociee);
        fenetres.insert(type.toUpper(), options);
    });
}

// Unlike DeclareFenetre, a button declared again silently takes the new option.
void DeclareBoutons(const QString& type, const QList<QPair<int, int>>& paires)
{
    for (const auto& [bouton, option] : paires)
        tableDroits().OptionParBouton.insert(cleBouton(type, bouton), option);
}

void VideDroits()
{
    TableDroits& t = tableDroits();
    for (DroitOption& d : t.options) {
        d = DroitOption();
        // Entry 0 is included in this loop. The icon ends at 0 here, whereas InitDroits sets it to
        // -1.
        d.Icone = 0;
    }
    t.OptionsParFenetre.clear();
    t.OptionParBouton.clear();
}

// The string lists the refused options between slashes. With "/3/25/", options 3 and 25 are
// refused but not 2 or 5, because the slashes on both sides prevent a partial match. Every option
// is rewritten, so nothing remains of an earlier string, and an empty one refuses nothing.
void AppliqueDroitsUtilisateur(const QString& droits)
{
    journalise(QStringLiteral("ILDM"), [&] {
        for (int n = 1; n <= NombreOptions; ++n)
            droit(n).Refusee
                = droits.contains(QLatin1Char('/') + QString::number(n) + QLatin1Char('/'), Qt::CaseInsensitive);
    });
}

// An option never declared counts as allowed unless the user's string refuses it. An invalid
// number raises an error, where EstExclusive journals it and answers false.
bool OptionAutorisee(int option)
{
    return !droit(option).Refusee;
}

bool EstExclusive(int option)
{
    try {
        return droit(option).Exclusive;
    } catch (const vb::Erreur&) {
        core::GereErreur(ContexteDroits(QStringLiteral("IE")));
        return false;
    }
}

// The list is empty for a type that was not declared.
QList<int> OptionsFenetre(const QString& type)
{
    return tableDroits().OptionsParFenetre.value(type.toUpper());
}

// 0 means that no option governs the button; test for it before calling droit or OptionAutorisee.
int OptionBouton(const QString& type, int index)
{
    return tableDroits().OptionParBouton.value(cleBouton(type, index));
}

// The window frmQORListe takes its rights from the type of list it shows. With typeListe "LPC",
// its button 4 is looked up as "LPC:4" and gives option 15.
QString TypeFenetreDroits(const QString& nomFenetre, const QString& typeListe)
{
    return nomFenetre.compare(QLatin1String("frmQORListe"), Qt::CaseInsensitive) == 0 ? typeListe : nomFenetre;
}

void ChargeCatalogueDroits()
{
    InitDroits();
    DeclareBoutons(QStringLiteral("LMODREG"), tous(24, { 1, 2, 3, 4, 5 }));
    DeclareBoutons(QStringLiteral("LPOSTANA"), tous(83, { 1, 2, 3, 4, 5 }));
    DeclareBoutons(QStringLiteral("LBUDGET"), tous(93, { 1, 2, 3, 4, 5 }));
    // In these lists the buttons do not all share one option: button 4 of LJOURN depends on 19 and
    // button 6 on 20, the others on 18.
    DeclareBoutons(QStringLiteral("LJOURN"), { { 2, 18 }, { 3, 18 }, { 4, 19 }, { 6, 20 }, { 5, 18 } });
    DeclareBoutons(QStringLiteral("LPC"), { { 2, 14 }, { 3, 14 }, { 4, 15 }, { 5, 14 }, { 6, 16 } });
    DeclareBoutons(QStringLiteral("LPIECES"), { { 2, 21 }, { 3, 21 }, { 4, 22 }, { 6, 23 }, { 5, 21 } });
    DeclareBoutons(QStringLiteral("LETTRAGE"), { { 1, 39 }, { 2, 40 }, { 3, 41 }, { 4, 42 } });
    for (const FenetreOption& f : kFenetres)
        DeclareFenetre(QString::fromLatin1(f.type), { f.option });
    // frmChoixSoc is also declared as a window, under option 3. The two tables are separate, so
    // its buttons 2 and 3 keep their own options, 4 and 5.
    DeclareBoutons(QStringLiteral("frmChoixSoc"), { { 2, 4 }, { 3, 5 } });
    for (const OptionMenu& o : kOptionsMenus) {
        // A fresh entry for each row, so OptionsLiees is reset to its default when DeclareDroit
        // copies it.
        DroitOption d;
        d.Menu = QString::fromLatin1(o.menu);
        d.IndexMenu = o.index;
        d.Icone = o.icone;
        d.Exclusive = o.exclusive;
        DeclareDroit(o.option, d);
    }
}

// Reads the constant list and not the table, so the answer is the same before the catalogue is
// loaded and whatever the user is refused.
QList<OptionDeMenu> OptionsDesMenus()
{
    QList<OptionDeMenu> options;
    for (const OptionMenu& o : kOptionsMenus)
        options.append({ o.option, QString::fromLatin1(o.menu), o.index });
    return options;
}

} // namespace session
