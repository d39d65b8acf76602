/*
 * Builds the main menu bar as one flat list and keeps its items, titles and icons enabled or
 * greyed as windows open and close. The list is laid out depth first: an item that opens a
 * sub-menu is followed at once by that sub-menu's items, and places are numbered from 1 so that 0
 * can mean none. Window events change a block count per option; the resulting changes go through
 * the queue EtatsMenusEnAttente, which is applied to items and icons, then carried up to the
 * titles. Freezing the bar is a separate, nested state.
 */
#include "session/menus.h"

#include "company/reservations.h"
#include "session/droits.h"

#include <QHash>
#include <QSet>

namespace session {

namespace {

// One item of an array as source data; ajouteTableau turns it into an ElementMenu.
struct Declaration
{
    // Place within the array: these numbers decide the order, not the sequence of the entries, and
    // a number skipped below the highest becomes a separator.
    int index;
    const char* legende;
    bool cache = false;
    // Key of the array this item opens, spelled exactly as in declarations(), whose lookup is
    // case-sensitive; null for a plain item.
    const char* sousMenu = nullptr;
    const char* raccourci = nullptr;
};

// A title of the bar with the key of the array that drops from it. Titles go into the array "Main"
// in the order of kTitres; index only identifies them.
struct TitreMenu
{
    int index;
    const char* legende;
    const char* tableau;
    bool cache = false;
};

// The menu bar; the hidden titles are shown by the company's options.
const TitreMenu kTitres[] = {
    { 1000, "&Général", "Dossiers" },
    { 1001, "&Init.", "Init" },
    { 1002, "&Quotidien", "Quot" },
    { 1003, "&Editions principales", "Edi", true },
    { 1004, "&Clôture", "Clot" },
    { 1005, "E&xtra-comptable", "Extra" },
    { 1006, "&Options", "Option", true },
    { 1007, "&Utilitaires", "Util" },
    { 1008, "&Fenêtre", "Affi" },
};

// The items of each array; an index left out is a separator.
const QHash<QString, QList<Declaration>>& declarations()
{
    // Built on the first call and shared by later ones.
    static const QHash<QString, QList<Declaration>> d {
        { QStringLiteral("Dossiers"),
            { { 0, "&Dossiers" }, { 2, "&Aide" }, { 3, "A &propos..." }, { 4, "Astuces du &Jour" },
                { 5, "&Bienvenue chez" }, { 9, "&Quitter", false, nullptr, "Ctrl+Q" } } },
        { QStringLiteral("Init"),
            { { 0, "&Renseignements généraux" }, { 1, "&Droits d'accès" }, { 3, "&Préférences " },
                { 4, "&Zones Supplémentaires", true, "InitSup" }, { 6, "&Libellés automatiques" },
                { 7, "&Familles tiers", true, "InitFam" }, { 8, "&Modes de règlement" }, { 10, "&Journaux" },
                { 11, "Plan &Comptable", false, "InitPc" }, { 12, "Pièces &automatiques" }, { 13, "-", true },
                { 14, "De&vises", true } } },
        { QStringLiteral("InitSup"),
            { { 0, "&Journaux" }, { 1, "&Comptes", true }, { 2, "&Ecritures", true } } },
        { QStringLiteral("InitFam"), { { 0, "&Clients" }, { 1, "&Fournisseurs", true } } },
        { QStringLiteral("InitPc"),
            { { 0, "&Options sur comptes", false, "InitPcOpt" }, { 1, "&Plan Comptable Dossier" },
                { 2, "Plan Comptable &Général " }, { 4, "&Collectifs", true } } },
        { QStringLiteral("InitPcOpt"), { { 0, "&Initialisations" }, { 1, "&Modifications" } } },
        { QStringLiteral("Quot"),
            { { 0, "Saisies &comptables" }, { 1, "Saisies &différées", false, "QuotD" },
                { 2, "&Ecritures d'abonnement" }, { 4, "&Simulation -> Brouillard", true },
                { 5, "&Brouillard -> Simulation", true }, { 6, "Purge des écritures de Si&mulation", true },
                { 7, "Purge des écritures en br&ouillard" }, { 9, "Co&nsultations", false, "QuotC" },
                { 10, "&Journaux", false, "QuotJ" }, { 11, "B&alance", false, "QuotB" },
                { 12, "&Grand-Livre", false, "QuotG" }, { 14, "Réim&putations comptables", false, "QuotP" },
                { 15, "&Lettrage", false, "QuotL" }, { 16, "&Rapprochement bancaire", false, "QuotR" },
                { 18, "Déclaration de &T.V.A." } } },
        { QStringLiteral("QuotD"),
            { { 0, "&Achat" }, { 1, "&Vente" }, { 2, "&Trésorerie" }, { 4, "&Edition", false, "QuotDE" },
                { 5, "I&ntégration " }, { 6, "&Suppression" } } },
        { QStringLiteral("QuotDE"), { { 0, "&Achat/Vente" }, { 1, "&Trésorerie" } } },
        { QStringLiteral("QuotC"), { { 0, "&Comptable" }, { 1, "&Mensuelle" } } },
        { QStringLiteral("QuotJ"), { { 0, "&Exercices" }, { 1, "&Centralisateur" } } },
        { QStringLiteral("QuotB"),
            { { 0, "&Clients" }, { 1, "&Fournisseurs" }, { 2, "&Tiers" }, { 3, "Gé&nérale" },
                { 4, "&Globale" }, { 6, "&Historique" } } },
        { QStringLiteral("QuotG"),
            { { 0, "&Clients" }, { 1, "&Fournisseurs" }, { 2, "&Tiers" }, { 3, "Gé&néral" },
                { 4, "&Global" } } },
        { QStringLiteral("QuotP"), { { 0, "&Compte" }, { 1, "&Journal" } } },
        { QStringLiteral("QuotL"),
            { { 0, "&Manuel" }, { 2, "&Référence identique" }, { 3, "M&ontant identique" },
                { 4, "&Solde nul" }, { 5, "Re&cherche de combinaisons ", true }, { 6, "-", true },
                { 7, "S&uccession de méthodes", true }, { 9, "&Délettrage" } } },
        { QStringLiteral("QuotR"),
            { { 0, "&Relevé bancaire" }, { 1, "&Manuel" }, { 3, "&Edition" }, { 4, "&Livre de banque" } } },
        { QStringLiteral("Edi"),
            { { 0, "&Consultations", false, "EdiC" }, { 2, "&Journaux", false, "EdiJ" },
                { 3, "&Balance", false, "EdiB" }, { 4, "&Grand-Livre", false, "EdiG" },
                { 6, "&Aide à la révision", false, "EdiA" }, { 7, "Compte de &Résultat" }, { 8, "B&ilan" },
                { 9, "Anne&xes du bilan" }, { 11, "&Soldes  Intermédiaires de Gestion (S.I.G)" },
                { 12, "Capacité &d'Autofinancement (C.A.F.)" }, { 13, "Ratios &financiers" },
                { 14, "Aff&ectation du résultat" } } },
        { QStringLiteral("EdiC"), { { 0, "&Comptable" }, { 1, "&Mensuelle" }, { 3, "&Avancée" } } },
        { QStringLiteral("EdiJ"),
            { { 0, "&Exercices" }, { 1, "&Centralisateurs" }, { 3, "&Historique", false, "EdiJH" } } },
        { QStringLiteral("EdiJH"), { { 0, "&Journaux comptables" }, { 1, "Journaux &Centralisateurs" } } },
        { QStringLiteral("EdiB"),
            { { 0, "&Clients" }, { 1, "&Fournisseurs" }, { 2, "&Tiers" }, { 3, "&Générale" },
                { 4, "&Globale" }, { 6, "&Historique" } } },
        { QStringLiteral("EdiG"),
            { { 0, "&Clients" }, { 1, "&Fournisseurs" }, { 2, "&Tiers" }, { 3, "&Général" }, { 4, "&Global" },
                { 6, "&Historique" } } },
        { QStringLiteral("EdiA"),
            { { 0, "C&harges Créditrices" }, { 1, "&Produits débiteurs" }, { 2, "&Clients Créditeurs" },
                { 3, "&Fournisseurs débiteurs" }, { 5, "Comptes non &mouvementés" },
                { 6, "&Ecritures négatives" }, { 7, "Ecritures &transitoires ou d'attente" },
                { 8, "Pièces &déséquilibrées" } } },
        { QStringLiteral("Clot"),
            { { 0, "Clôture &Mensuelle" }, { 1, "&Arrêté intermédiaire (Euro)", true },
                { 3, "C&ompte de Résultat" }, { 4, "B&ilan" }, { 6, "&Expert comptable", false, "Expert" },
                { 8, "&Calcul du résultat" }, { 9, "A&ssistant de clôture annuelle" } } },
        { QStringLiteral("Expert"),
            { { 0, "&Export de balance" }, { 1, "E&xport d'écritures" },
                { 3, "&Intégration de régularisations" }, { 4, "&Import de balance / RAN" } } },
        { QStringLiteral("Extra"),
            { { 0, "&Analytique", false, "ExtraA" }, { 1, "&Budgétaire", false, "ExtraB" },
                { 2, "&Financier", false, "ExtraE" }, { 3, "&TVA" }, { 4, "&Statistiques", false, "ExtraS" },
                { 5, "Editions &Libres" } } },
        { QStringLiteral("ExtraA"),
            { { 0, "&Familles", true }, { 1, "&Postes" }, { 3, "&Saisie " },
                { 4, "&Réimputations", true, "ExtraAR" }, { 5, "S&uppression" }, { 7, "&Journaux" },
                { 8, "&Balance" }, { 9, "&Grand-Livre" }, { 10, "&Compte de résultat" },
                { 11, "S&tatistiques" } } },
        { QStringLiteral("ExtraAR"),
            { { 0, "&Journal" }, { 1, "&Compte" }, { 2, "&Poste" }, { 3, "&Répartition" } } },
        { QStringLiteral("ExtraB"),
            { { 0, "&Saisie" }, { 2, "&Edition des Prévisions" }, { 3, "Editions du &Comparatif" } } },
        { QStringLiteral("ExtraE"),
            { { 0, "&Accéder module Financier" }, { 1, "Lancer au démarrage", true },
                { 3, "&Balance âgée sur écritures" }, { 4, "Lettres &chèques" }, { 5, "Lettres &Traites" },
                { 6, "&Relances clients sur écritures" }, { 7, "&Mailing Clients" } } },
        { QStringLiteral("ExtraS"),
            { { 0, "Chiffre d'&Affaires" }, { 1, "&Dernière Opération" }, { 2, "&Comparatives" },
                { 3, "&Marges" } } },
        { QStringLiteral("Option"), { { 0, "Option1 modèle" } } },
        { QStringLiteral("Util"),
            { { 0, "&Paramétrages des éditions" }, { 1, "&Editions archivées" },
                { 3, "Paramétrages &Imprimantes" }, { 4, "&Gestion télécopie", true },
                { 5, "Con&figuration &téléphonie" }, { 6, "Con&figuration SMS" },
                { 7, "&Configuration avancée", true, "UtilA" }, { 9, "C&ontrôle" },
                { 10, "&Sauvegarde/Restauration", false, "UtilSauv" },
                { 11, "&Réorganisation", false, "UtiR" }, { 12, "&Archivage", false, "UtilArchi" },
                { 13, "Import d'écritures d'autres &logiciels" }, { 14, "I&mport de données" },
                { 15, "E&xport", false, "UtilE" }, { 16, "Copie Do&nnées", false, "UtilD" },
                { 17, "Conso&lidation dossiers", false, "UtiC" }, { 18, "Purge des &historiques" },
                { 20, "S&tatistiques de la base de données" }, { 21, "Cons&ultations des opérations" },
                { 22, "-" }, { 23, "Console déclencheurs" } } },
        { QStringLiteral("UtilA"),
            { { 0, "&Paramétrages option menu", true }, { 1, "&Optimisation des recherches" } } },
        { QStringLiteral("UtilSauv"),
            { { 0, "&Sauvegarde" }, { 1, "&Restauration" }, { 3, "&Planning" },
                { 4, "&Méthode de sauvegarde" } } },
        { QStringLiteral("UtiR"),
            { { 0, "&Complète" }, { 2, "&Fichiers" }, { 3, "&Données et cumuls" },
                { 5, "&Tous les dossiers" } } },
        { QStringLiteral("UtilArchi"), { { 0, "&Lancement" }, { 1, "Consultation des &historiques" } } },
        { QStringLiteral("UtilE"),
            { { 0, "Export de &données" }, { 1, "Export EDIFACT &Ecritures" },
                { 2, "Export EDIFACT &Balance" }, { 3, "Export Ecr/Ec&x" } } },
        { QStringLiteral("UtilD"), { { 0, "&Standard" }, { 1, "&Dossier" } } },
        { QStringLiteral("UtiC"), { { 0, "&Comptable" }, { 1, "&Analytique" } } },
        { QStringLiteral("Affi"),
            { { 0, "&Barre d'icônes" }, { 2, "&Cascade" }, { 3, "Mosaïque &Horizontale" },
                { 4, "Mosaïque &Verticale" } } },
    };
    return d;
}

// Appends the items of one array from index 0 to the highest declared, each followed by its own
// sub-menu through recursion. An unknown key gives an empty list: dernier stays -1 and nothing is
// added.
void ajouteTableau(ModeleMenus& m, const QString& tableau, int parent)
{
    const QList<Declaration>& items = declarations().value(tableau);
    int dernier = -1;
    for (const Declaration& d : items)
        dernier = qMax(dernier, d.index);
    // "Dossiers" declares 0, 2, 3, 4, 5 and 9, so ten elements are appended and 1, 6, 7 and 8
    // become separators.
    for (int i = 0; i <= dernier; ++i) {
        const Declaration* d = nullptr;
        for (const Declaration& x : items)
            if (x.index == i) d = &x;
        ElementMenu e;
        e.tableau = tableau;
        e.index = i;
        e.parent = parent;
        e.legende = d ? QString::fromUtf8(d->legende) : QStringLiteral("-");
        // A gap has no declaration to hide it, so its separator is visible.
        e.visible = !(d && d->cache);
        if (d && d->raccourci) e.raccourci = QString::fromLatin1(d->raccourci);
        m.elements.append(e);
        // After the append, size() is the 1-based position of the item just added, which its
        // sub-items record as their parent.
        if (d && d->sousMenu) ajouteTableau(m, QString::fromLatin1(d->sousMenu), int(m.elements.size()));
    }
}

const QHash<QString, QString>& prefixes()
{
    // Keys are in upper case because PrefixeCheminMenu raises the name it looks up.
    static const QHash<QString, QString> p {
        { QStringLiteral("DOSSIERS"), QStringLiteral("%(G)") }, { QStringLiteral("INIT"), QStringLiteral("%(I)") },
        { QStringLiteral("INITPC"), QStringLiteral("%(IC)") }, { QStringLiteral("INITPCOPT"), QStringLiteral("%(ICO)") },
        { QStringLiteral("QUOT"), QStringLiteral("%(Q)") }, { QStringLiteral("QUOTD"), QStringLiteral("%(QD)") },
        { QStringLiteral("QUOTDE"), QStringLiteral("%(QDE)") }, { QStringLiteral("QUOTC"), QStringLiteral("%(QN)") },
        { QStringLiteral("EXTRA"), QStringLiteral("%(x)") }, { QStringLiteral("AFFI"), QStringLiteral("%(F)") },
        { QStringLiteral("QUOTJ"), QStringLiteral("%(Q){DOWN 1}(J)") }, { QStringLiteral("QUOTB"), QStringLiteral("%(QA)") },
        { QStringLiteral("QUOTG"), QStringLiteral("%(QG)") }, { QStringLiteral("QUOTP"), QStringLiteral("%(QP)") },
        { QStringLiteral("QUOTL"), QStringLiteral("%(QL)") }, { QStringLiteral("QUOTR"), QStringLiteral("%(QR)") },
        { QStringLiteral("EDI"), QStringLiteral("%(E)") }, { QStringLiteral("CLOT"), QStringLiteral("%(C)") },
        { QStringLiteral("EXPERT"), QStringLiteral("%(CE)") }, { QStringLiteral("EXTRAA"), QStringLiteral("%(xA)") },
        { QStringLiteral("EXTRAB"), QStringLiteral("%(xB)") }, { QStringLiteral("EXTRAE"), QStringLiteral("%(xF)") },
        { QStringLiteral("EXTRAS"), QStringLiteral("%(xS)") }, { QStringLiteral("UTIL"), QStringLiteral("%(U)") },
        { QStringLiteral("UTILA"), QStringLiteral("%(UC)") }, { QStringLiteral("UTILSAUV"), QStringLiteral("%(US)") },
        { QStringLiteral("UTIR"), QStringLiteral("%(UR)") }, { QStringLiteral("UTILARCHI"), QStringLiteral("%(U)A") },
        { QStringLiteral("UTILE"), QStringLiteral("%(Ux)") }, { QStringLiteral("UTILD"), QStringLiteral("%(Un)") },
        { QStringLiteral("UTIC"), QStringLiteral("%(Ul)") },
    };
    return p;
}

} // namespace

// Each title is followed by its whole tree before the next title starts: title 1000 is at position
// 1, its ten items at 2 to 11, and title 1001 at 12. Positions are stored as parents, so inserting
// or removing an element later would falsify them.
ModeleMenus ModeleMenus::principal()
{
    ModeleMenus m;
    for (const TitreMenu& t : kTitres) {
        ElementMenu e;
        e.tableau = QStringLiteral("Main");
        e.index = t.index;
        e.legende = QString::fromUtf8(t.legende);
        e.visible = !t.cache;
        // On a title, tag keeps the enabled state as text while the bar is frozen: "-1" for
        // enabled, "0" for greyed.
        e.tag = QStringLiteral("0");
        m.elements.append(e);
        ajouteTableau(m, QString::fromLatin1(t.tableau), int(m.elements.size()));
    }
    for (int i = 0; i < NombreIcones; ++i)
        m.icones.append(BoutonIcone());
    return m;
}

// Linear search returning a 1-based position, or 0 when the array has no such index. Array names
// are compared without regard to case.
int ModeleMenus::position(const QString& tableau, int index) const
{
    for (qsizetype i = 0; i < elements.size(); ++i)
        if (elements.at(i).index == index && elements.at(i).tableau.compare(tableau, Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    return 0;
}

// Null when the item does not exist. The pointer goes into the model's list, so it must not be
// kept across an append.
ElementMenu* ModeleMenus::trouve(const QString& tableau, int index)
{
    const int p = position(tableau, index);
    return p ? &element(p) : nullptr;
}

QList<int> ModeleMenus::positionsTableau(const QString& tableau) const
{
    QList<int> positions;
    for (qsizetype i = 0; i < elements.size(); ++i)
        if (elements.at(i).tableau.compare(tableau, Qt::CaseInsensitive) == 0) positions.append(int(i) + 1);
    return positions;
}

// Relies on the depth-first layout: the first sub-item comes right after its opener and names it
// as parent. The last element can therefore open nothing, and the size test keeps p + 1 within the
// list.
bool ModeleMenus::ouvreSousMenu(int p) const
{
    return p < elements.size() && element(p + 1).parent == p;
}

// Notifies only on a real change, so callers may set the same state repeatedly. p must be a valid
// position; a 0 from position() has to be filtered out before.
void ModeleMenus::actif(int p, bool v)
{
    if (element(p).actif == v) return;
    element(p).actif = v;
    if (elementChange) elementChange(p);
}

// Changes this element alone: the enabled state of the parent, which depends on visible items, is
// not recomputed here.
void ModeleMenus::visible(int p, bool v)
{
    if (element(p).visible == v) return;
    element(p).visible = v;
    if (elementChange) elementChange(p);
}

void ModeleMenus::coche(int p, bool v)
{
    if (element(p).coche == v) return;
    element(p).coche = v;
    if (elementChange) elementChange(p);
}

// An icon number out of range is ignored, so an option without an icon can pass its negative
// number. etatSauve is left alone; callers that need it to follow set it themselves.
void ModeleMenus::iconeActive(int icone, bool v)
{
    if (icone < 0 || icone >= icones.size() || icones[icone].actif == v) return;
    icones[icone].actif = v;
    if (iconeChange) iconeChange(icone);
}

void ModeleMenus::iconeVisible(int icone, bool v)
{
    if (icone < 0 || icone >= icones.size() || icones[icone].visible == v) return;
    icones[icone].visible = v;
    if (iconeChange) iconeChange(icone);
}

// An array without an entry, such as "InitFam", gives an empty string.
QString PrefixeCheminMenu(const QString& tableau)
{
    return prefixes().value(tableau.toUpper());
}

// Key path to an item: the prefix that opens its array, then one step down for each visible item
// before it. In "Clot" as built, index 3 comes after one visible item, a hidden one and a
// separator, so the result is "%(C){DOWN 1}". The path depends on what is visible at the time of
// the call and must not be kept.
QString CheminMenuElement(const ModeleMenus& m, const QString& tableau, int index)
{
    int rang = 0;
    for (int p : m.positionsTableau(tableau)) {
        const ElementMenu& e = m.element(p);
        if (e.index == index) break;
        if (e.visible && !e.estSeparateur()) ++rang;
    }
    const QString prefixe = PrefixeCheminMenu(tableau);
    // The first visible item needs no step down, so the prefix alone is returned.
    return rang == 0 ? prefixe : prefixe + QStringLiteral("{DOWN ") + QString::number(rang) + QLatin1Char('}');
}

// Counts one more or one less block on option j and queues a change only at the edges. With two
// blocking windows the count goes 0, 1, 2, 1, 0: the item is greyed at the first 1 and enabled
// again at the last 0, with nothing queued between.
void EtatMenus::traite(int j, bool ouverture)
{
    DroitOption& d = droit(j);
    if (!ouverture) {
        // Never goes below zero, so a close without a matching open cannot leave a negative count
        // that would swallow a later block.
        if (d.NbBlocages >= 1) --d.NbBlocages;
    } else {
        ++d.NbBlocages;
    }
    // A refused option is still counted above, but its display is not changed by windows: closing
    // the last one must not enable it.
    if (d.Refusee) return;
    if (!((ouverture && d.NbBlocages == 1) || (!ouverture && d.NbBlocages == 0))) return;
    const bool cible = !ouverture;
    // An option may have a menu item, an icon, both or neither; whichever is absent is queued as
    // an empty name or -1, which the application step skips.
    const ElementMenu* e = d.Menu.isEmpty() ? nullptr : m_modele.trouve(d.Menu, d.IndexMenu);
    const bool icone = d.Icone >= 0 && d.Icone < m_modele.icones.size();
    // Nothing is queued when both already show the target state.
    if ((e && e->actif != cible) || (icone && m_modele.icones.at(d.Icone).actif != cible))
        EtatsMenusEnAttente.append({ e ? d.Menu : QString(), d.IndexMenu, icone ? d.Icone : -1, cible });
}

// Called at the opening and at the closing of a window. Both calls must give the same type and the
// same enfant, because the closing undoes exactly the counts, or the freeze, that the opening
// made.
void EtatMenus::MajMenusFenetre(const QString& type, bool enfant, bool ouverture)
{
    if (company::controleDroits().SansControleDroits) return;
    if (!enfant) {
        // A window that is not a child freezes the whole bar and leaves the block counts
        // untouched.
        FigeMenus(ouverture);
        return;
    }
    // Starts from an empty queue, since changes of an earlier call stay in it after being applied.
    EtatsMenusEnAttente.clear();
    bool exclusive = false;
    for (int o : OptionsFenetre(type)) {
        if (o < 1 || o > NombreOptions) continue;
        if (droit(o).Exclusive) {
            // The remaining options need no look, as every option is blocked below. Links handled
            // before this point stay counted, and the closing walks the same path to remove them.
            // An option reached both as a link and by the final loop is counted twice each way,
            // which still comes back to zero.
            exclusive = true;
            break;
        }
        for (int liee : droit(o).OptionsLiees)
            if (liee >= 1 && liee <= NombreOptions) traite(liee, ouverture);
    }
    // Every open window blocks the exclusive options; a window of an exclusive option blocks all.
    for (int j = 1; j <= NombreOptions; ++j)
        if (exclusive || droit(j).Exclusive) traite(j, ouverture);
    AppliqueEtatsMenus();
}

// Works in two passes: first the queued items and icons take their state, then the openers above
// them are recomputed. Mixing the two would compute an opener from siblings that still show their
// old state.
void EtatMenus::AppliqueEtatsMenus()
{
    if (EtatsMenusEnAttente.isEmpty()) return;
    QSet<int> titres;
    QSet<int> icones;
    QSet<int> parcourus;
    for (const EnAttente& a : std::as_const(EtatsMenusEnAttente)) {
        // p is 0 for an option without a menu item or whose item is not in the model; only its
        // icon is then handled.
        if (const int p = a.menu.isEmpty() ? 0 : m_modele.position(a.menu, a.index)) m_modele.actif(p, a.etat);
        if (a.icone >= 0 && a.icone < m_modele.icones.size()) {
            m_modele.iconeActive(a.icone, a.etat);
            // The saved state follows the new one, so that a later thaw restores this value and
            // not an older one.
            m_modele.icones[a.icone].etatSauve = a.etat ? -1 : 0;
            icones.insert(a.icone);
        }
    }
    for (const EnAttente& a : std::as_const(EtatsMenusEnAttente)) {
        const int p = a.menu.isEmpty() ? 0 : m_modele.position(a.menu, a.index);
        if (!p) continue;
        // A parent already walked is walked again only when a sub-menu below it just changed,
        // so that an item greyed late still greys the title walked before it.
        int parent = m_modele.element(p).parent;
        // Several queued items often share an opener; one walk is enough, since all of them
        // already have their final state.
        if (parcourus.contains(parent)) continue;
        while (parent > 0) {
            parcourus.insert(parent);
            // The result steers the climb: a positive value is the next opener to recompute, 0
            // means a title was reached, and -1 means nothing changed, so the levels above are
            // unaffected.
            const int suivant = MajEtatMenuParent(parent);
            if (suivant == 0) titres.insert(parent);
            if (suivant <= 0) break;
            parent = suivant;
        }
    }
    // While the bar is frozen its titles and icons stay disabled: their state waits for the thaw.
    if (ProfondeurGel > 0) return;
    // The walk only wrote the state of each title in its tag; it is shown here, once the bar is
    // known not to be frozen.
    for (int t : titres)
        m_modele.actif(t, m_modele.element(t).tag.toInt() != 0);
    for (int i : icones)
        m_modele.iconeActive(i, m_modele.icones.at(i).etatSauve != 0);
}

// Recomputes the opener at p from its sub-menu: enabled when at least one item is enabled, visible
// and not a separator. Returns the next opener up, 0 when p is a title or 0, and -1 when there is
// nothing further to do. p must open a sub-menu, because the array examined is that of the element
// right after it.
int EtatMenus::MajEtatMenuParent(int p)
{
    if (p == 0) return 0;
    if (p + 1 > m_modele.elements.size()) return -1;
    const QString tableau = m_modele.element(p + 1).tableau;
    bool actif = false;
    for (int q : m_modele.positionsTableau(tableau)) {
        const ElementMenu& e = m_modele.element(q);
        if (!e.estSeparateur() && e.actif && e.visible) {
            actif = true;
            break;
        }
    }
    ElementMenu& e = m_modele.element(p);
    // A title is not changed directly: its state goes into the tag, so that this also works during
    // a freeze. The caller shows it or leaves it for the thaw.
    if (e.parent == 0) {
        e.tag = actif ? QStringLiteral("-1") : QStringLiteral("0");
        return 0;
    }
    // An unchanged opener cannot alter the one above it, so the climb stops.
    if (e.actif == actif) return -1;
    m_modele.actif(p, actif);
    return e.parent;
}

// Recomputes a whole array and the sub-menus inside it, from the bottom up. p comes in as the
// position of the first item and goes out as the position just after the array and its nested
// items, or 0 at the end of the list. The result tells whether the array holds a visible, enabled
// item. Started on the first title, it covers the entire bar.
bool EtatMenus::RecalculeMenus(int& p)
{
    const qsizetype n = m_modele.elements.size();
    if (p < 1 || p > n) {
        p = 0;
        return false;
    }
    const QString tableau = m_modele.element(p).tableau;
    bool actif = false;
    while (p >= 1 && p <= n && m_modele.element(p).tableau.compare(tableau, Qt::CaseInsensitive) == 0) {
        const int q = p;
        if (m_modele.ouvreSousMenu(q)) {
            // The recursion moves p past the nested items, back to the next item of this array,
            // which is what lets the loop test on the array name continue.
            p = q + 1;
            const bool sousMenu = RecalculeMenus(p);
            const ElementMenu& e = m_modele.element(q);
            // A tag of "-1" marks a title whose enabled state is saved; it is left as it stands.
            // Ordinary openers have no such tag and follow their sub-menu.
            if (e.tag.isEmpty() || e.tag == QLatin1String("0")) m_modele.actif(q, sousMenu);
            if (m_modele.element(q).actif && e.visible) actif = true;
            // The nested array ended the list, so there is no next item to read.
            if (p == 0) break;
        } else {
            const ElementMenu& e = m_modele.element(q);
            if (!e.estSeparateur() && e.visible && e.actif) actif = true;
            p = q + 1;
        }
    }
    if (p > n) p = 0;
    return actif;
}

// Freezes or thaws titles and icons; the items under the titles keep their state. Calls nest: only
// the outermost freeze saves, and only the thaw that matches it restores.
void EtatMenus::FigeMenus(bool fige)
{
    QList<int> titres;
    for (int t = PremierTitre; t <= DernierTitre; ++t)
        if (const int p = m_modele.position(QStringLiteral("Main"), t)) titres.append(p);
    if (fige) {
        // A second freeze must not save again: everything is already greyed, and those states
        // would overwrite the real ones.
        if (++ProfondeurGel > 1) return;
        for (int i = 0; i < m_modele.icones.size(); ++i) {
            // Saved before the icon is greyed, otherwise the saved state would be the greyed one.
            m_modele.icones[i].etatSauve = m_modele.icones.at(i).actif ? -1 : 0;
            m_modele.iconeActive(i, false);
        }
        for (int p : titres) {
            m_modele.element(p).tag = m_modele.element(p).actif ? QStringLiteral("-1") : QStringLiteral("0");
            m_modele.actif(p, false);
        }
        return;
    }
    if (--ProfondeurGel > 0) return;
    // Brings the depth back to zero after a thaw without a freeze, where the decrement gives -1;
    // the next freeze then counts from 1 as usual.
    ProfondeurGel = 0;
    // Only enabling is needed, as the freeze greyed everything. Saved states changed while frozen
    // are taken in their latest form.
    for (int i = 0; i < m_modele.icones.size(); ++i)
        if (m_modele.icones.at(i).etatSauve != 0 && !m_modele.icones.at(i).separateur) m_modele.iconeActive(i, true);
    for (int p : titres) {
        if (m_modele.element(p).tag.toInt() != 0) m_modele.actif(p, true);
        // Back to "0" so that RecalculeMenus may again set this title from its sub-menu.
        m_modele.element(p).tag = QStringLiteral("0");
    }
}

// Greys the icons, and the titles too when garder is absent. garder lists the icons to spare as
// characters whose code is the icon number; a present but empty string greys all icons and still
// leaves the titles alone.
void EtatMenus::DesactiveMenus(const std::optional<QString>& garder)
{
    for (int i = 0; i < m_modele.icones.size(); ++i) {
        if (garder && garder->contains(QChar(i))) continue;
        m_modele.iconeActive(i, false);
        // Clears the saved state as well, so that a thaw does not bring the icon back.
        m_modele.icones[i].etatSauve = 0;
    }
    if (garder) return;
    for (int t = PremierTitre; t <= DernierTitre; ++t)
        if (const int p = m_modele.position(QStringLiteral("Main"), t)) m_modele.actif(p, false);
}

// Rebuilds the display from the rights and the block counts instead of from a single event, for
// use when either has changed as a whole.
void EtatMenus::MajBarreIcones()
{
    EtatsMenusEnAttente.clear();
    for (int i = 0; i < m_modele.icones.size(); ++i) {
        if (m_modele.icones.at(i).separateur) continue;
        // Every icon starts enabled, so one that belongs to no option stays so; the options then
        // grey theirs through the queue.
        m_modele.iconeActive(i, true);
        m_modele.icones[i].etatSauve = -1;
    }
    for (int o = 1; o <= NombreOptions; ++o) {
        const DroitOption& d = droit(o);
        if (d.Menu.isEmpty() && d.Icone < 0) continue;
        // Queued without comparing with the current state, unlike in traite: an option is enabled
        // only when it is not refused and no window blocks it.
        EtatsMenusEnAttente.append({ d.Menu, d.IndexMenu, d.Icone, d.NbBlocages <= 0 && !d.Refusee });
    }
    AppliqueEtatsMenus();
    // A sub-menu that is no option of its own (the advanced configuration) follows its items.
    for (int p = 1; p < m_modele.elements.size(); ++p) {
        const ElementMenu& e = m_modele.element(p);
        if (e.parent == 0 || !m_modele.ouvreSousMenu(p)) continue;
        bool option = false;
        for (int o = 1; o <= NombreOptions && !option; ++o)
            option = droit(o).IndexMenu == e.index && droit(o).Menu.compare(e.tableau, Qt::CaseInsensitive) == 0;
        // Titles were excluded above, so this sets the opener's state directly. Openers that are
        // options keep the state given by their own right.
        if (!option) MajEtatMenuParent(p);
    }
    InterfaceVerrouillee = droit(option::AdministrationInterface).Refusee ? 1 : 0;
}

} // namespace session
