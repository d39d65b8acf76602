/*
 * Builds the tree of grantable options from the menus, turns it into table rows, reads it back and
 * tracks which leaves are granted. ContenuGroupeDroits feeds a Constructeur with the options the
 * menus start, then those of kHorsMenus, then the numbers still without a leaf;
 * declareGroupeDroits makes the resulting list into rows. LitGroupeDroits reads such rows and puts
 * parents back ahead of their children. ArbreDroits takes a list through charge, which has to come
 * first since grants and walks rest on what it fills; droitsRefuses and appliqueDroits then
 * convert between the granted leaves and the rights text.
 */
#include "session/arbredroits.h"

#include "core/modbase.h"
#include "platform/dao/constantes.h"
#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"
#include "platform/vb/variant.h"
#include "session/droits.h"
#include "session/menus.h"

#include <algorithm>

namespace session {

namespace {

    // The options no menu item starts: the menu array whose branch holds them, and their label.
    struct OptionHorsMenu
    {
        int option;
        const char* tableau;
        const char* libelle;
    };
    // An option listed here should not also come from OptionsDesMenus: feuille appends without
    // looking for an earlier leaf, so the option would appear twice in the tree.
    constexpr OptionHorsMenu kHorsMenus[] = {
        { 2, "Util", "Personnalisation des listes et des grilles" },
        { 4, "Dossiers", "Création de dossiers" },
        { 5, "Dossiers", "Suppression de dossiers" },
        { 14, "InitPc", "Plan comptable : création et modification" },
        { 15, "InitPc", "Plan comptable : suppression" },
        { 16, "InitPc", "Plan comptable : impression" },
        { 18, "Init", "Journaux : création et modification" },
        { 19, "Init", "Journaux : suppression" },
        { 20, "Init", "Journaux : impression" },
        { 21, "Init", "Pièces automatiques : création et modification" },
        { 22, "Init", "Pièces automatiques : suppression" },
        { 23, "Init", "Pièces automatiques : impression" },
        { 109, "UtilA", "Optimisation des recherches" },
        { 131, "Util", "Lien avec le serveur comptable" },
        { 140, "Util", "Boîte à outils" },
    };

    const QString kAutres = QStringLiteral("Autres options");

    QString sansEt(const QString& legende)
    {
        QString t = legende;
        t.remove(QLatin1Char('&'));
        return t.trimmed();
    }

    // Builds the branches on demand, each after its parent, in the order they are met.
    class Constructeur
    {
    public:
        Constructeur()
            : m_menus(ModeleMenus::principal())
        {
        }

        // The branch of a menu array: its title's for an array of the menu bar, else the item
        // that opens it, under the branch of that item's array.
        int branche(const QString& tableau)
        {
            // The key is in upper case, so two spellings of an array name that differ only in case
            // share one branch.
            const QString cle = tableau.toUpper();
            if (const auto it = m_branches.constFind(cle); it != m_branches.constEnd()) return it.value();
            const QList<int> positions = m_menus.positionsTableau(tableau);
            // An array the menu model does not know sends its options to "Autres options", so no
            // leaf is left without a parent.
            if (positions.isEmpty()) return brancheAutres();
            // The first item of the array leads up to the element that opens it, and that element
            // gives the caption. The recursion climbs until the opening element lies in "Main",
            // creating the outer branches first, so a parent gets a lower code and an earlier
            // place than its sub-branch.
            const ElementMenu& ouvrant = m_menus.element(m_menus.element(positions.first()).parent);
            const int parent = ouvrant.tableau.compare(QLatin1String("Main"), Qt::CaseInsensitive) == 0
                ? 0
                : branche(ouvrant.tableau);
            return ajouteBranche(cle, parent, sansEt(ouvrant.legende));
        }

        // Option 113 is the title "&Options" itself.
        int brancheTitre(int index)
        {
            // The prefix and index keep a title's key apart from those of branche, which are bare
            // array names.
            const QString cle = QStringLiteral("MAIN:") + QString::number(index);
            if (const auto it = m_branches.constFind(cle); it != m_branches.constEnd()) return it.value();
            return ajouteBranche(cle, 0, legende(QStringLiteral("Main"), index));
        }

        int brancheAutres()
        {
            const QString cle = QStringLiteral("*");
            if (const auto it = m_branches.constFind(cle); it != m_branches.constEnd()) return it.value();
            return ajouteBranche(cle, 0, kAutres);
        }

        QString legende(const QString& tableau, int index) const
        {
            const int p = m_menus.position(tableau, index);
            // Position 0 stands for an item that was not found; its label is then empty, which the
            // Libelle column accepts.
            return p ? sansEt(m_menus.element(p).legende) : QString();
        }

        void feuille(int option, int parent, const QString& libelle)
        {
            m_feuilles.append({ option, parent, libelle, true });
        }

        // Branches come before leaves, and ajouteBranche is called only once the parent's code is
        // known, so the joined list has each parent ahead of its children.
        QList<NoeudDroits> noeuds() const { return m_noeudsBranches + m_feuilles; }

    private:
        int ajouteBranche(const QString& cle, int parent, const QString& libelle)
        {
            // Codes follow the order of creation: the first branch is 1000, the second 1001. They
            // stay clear of the leaves as long as option numbers remain below PremierCodeBranche.
            // A branch met earlier shifts the codes of those after it, so they are no lasting
            // identifiers across menu changes.
            const int code = PremierCodeBranche + int(m_noeudsBranches.size());
            m_noeudsBranches.append({ code, parent, libelle, false });
            m_branches.insert(cle, code);
            return code;
        }

        ModeleMenus m_menus;
        // Finds the code of a branch already built, by upper-case array name, by "MAIN:" and
        // index, or by "*" for the other options.
        QHash<QString, int> m_branches;
        QList<NoeudDroits> m_noeudsBranches;
        QList<NoeudDroits> m_feuilles;
    };

} // namespace

QList<NoeudDroits> ContenuGroupeDroits()
{
    Constructeur c;
    QSet<int> places;
    for (const OptionDeMenu& o : OptionsDesMenus()) {
        // An option started directly from the menu bar has no enclosing array to hang from, so its
        // title becomes the branch and the leaf repeats the title's caption.
        if (o.menu.compare(QLatin1String("Main"), Qt::CaseInsensitive) == 0)
            c.feuille(o.option, c.brancheTitre(o.index), c.legende(o.menu, o.index));
        else
            c.feuille(o.option, c.branche(o.menu), c.legende(o.menu, o.index));
        // Remembered so that the last loop adds only the numbers that have no leaf yet.
        places.insert(o.option);
    }
    for (const OptionHorsMenu& o : kHorsMenus) {
        // The labels hold accented letters and are decoded as UTF-8; the array names are plain
        // ASCII, for which Latin-1 is enough.
        c.feuille(o.option, c.branche(QString::fromLatin1(o.tableau)), QString::fromUtf8(o.libelle));
        places.insert(o.option);
    }
    // The numbers the program does not use yet stay grantable, so that rights set now still
    // hold when they come.
    for (int n = 1; n <= NombreOptions; ++n)
        if (!places.contains(n))
            c.feuille(n, c.brancheAutres(), QStringLiteral("Option n° ") + QString::number(n));
    return c.noeuds();
}

void declareGroupeDroits(core::schema::Registre& r)
{
    using namespace core::schema;
    Table t(TableGroupeDroits, QStringLiteral("shell"));
    t.champs = {
        champ(QStringLiteral("Code"), dao::dbLong).obligatoire(),
        champ(QStringLiteral("IdParent"), dao::dbLong).parDefaut(QStringLiteral("0")),
        texte(QStringLiteral("Libelle"), 80).videPermis(),
        champ(QStringLiteral("Feuille"), dao::dbBoolean).parDefaut(QStringLiteral("0")),
    };
    t.index = { indexSur(QStringLiteral("Primaire"), QStringLiteral("Code"), true, true),
        indexSur(QStringLiteral("IdParent"), QStringLiteral("IdParent")) };
    // The values of a row are given by position, so they must keep the order of t.champs: Code,
    // IdParent, Libelle, Feuille.
    for (const NoeudDroits& n : ContenuGroupeDroits())
        t.lignes.append(
            { vb::Variant(n.code), vb::Variant(n.parent), vb::Variant(n.libelle), vb::Variant(n.feuille) });
    r.declare(BaseDossier, t);
}

QList<NoeudDroits> LitGroupeDroits(dao::Database& db)
{
    dao::Recordset rs
        = core::OuvreRecordsetTable(db, TableGroupeDroits, dao::dbOpenTable, QStringLiteral("Primaire"));
    QList<NoeudDroits> lus;
    try {
        for (; !rs.Eof(); rs.MoveNext())
            lus.append({ int(vb::CLng(core::ValeurChamp(rs, QStringLiteral("Code")))),
                int(vb::CLng(core::ValeurChamp(rs, QStringLiteral("IdParent")))),
                vb::CStr(core::ValeurChamp(rs, QStringLiteral("Libelle"))),
                vb::CBool(core::ValeurChamp(rs, QStringLiteral("Feuille"))) });
    } catch (const vb::Erreur&) {
        // The recordset is closed on the error path too before the error goes on to the caller.
        core::FermeRecordset(rs);
        throw;
    }
    core::FermeRecordset(rs);
    // Parents first: a node waits until its parent is placed; one whose parent never comes goes
    // to the root rather than being lost.
    QList<NoeudDroits> ordonnes;
    // Code 0 is the root, which has no row of its own; seeding it lets the top branches be placed
    // in the first pass.
    QSet<int> places { 0 };
    while (!lus.isEmpty()) {
        const qsizetype avant = lus.size();
        // The index advances only when a node stays, because takeAt moves the next one into the
        // same position. Leaf 2 under branch 1000 is read first and waits; 1000 is placed later in
        // that pass, and leaf 2 follows in the next.
        for (qsizetype i = 0; i < lus.size();) {
            if (places.contains(lus[i].parent)) {
                places.insert(lus[i].code);
                ordonnes.append(lus.takeAt(i));
            } else {
                ++i;
            }
        }
        // A pass that places nothing means a missing parent or a cycle. Moving one node to the
        // root guarantees that the next pass places at least that node, and its descendants can
        // follow, so the loop ends.
        if (lus.size() == avant) {
            lus.first().parent = 0;
        }
    }
    return ordonnes;
}

// ---------------------------------------------------------------- ArbreDroits

void ArbreDroits::charge(const QList<NoeudDroits>& noeuds)
{
    m_noeuds = noeuds;
    // Everything derived from the previous tree is dropped, grants and open branches included, so
    // a tree can be loaded again over another.
    m_index.clear();
    m_enfants.clear();
    m_accordes.clear();
    m_ouverts.clear();
    for (qsizetype i = 0; i < m_noeuds.size(); ++i) {
        const NoeudDroits& n = m_noeuds.at(i);
        m_index.insert(n.code, i);
        m_enfants[n.parent].append(n.code);
        if (n.feuille) m_accordes.insert(n.code);
    }
}

bool ArbreDroits::estFeuille(int code) const
{
    const auto it = m_index.constFind(code);
    return it != m_index.constEnd() && m_noeuds.at(it.value()).feuille;
}

void ArbreDroits::accorde(int code, bool v)
{
    // Only leaves ever enter m_accordes; uneAccordee relies on this, since it merely tests whether
    // the set is empty.
    if (!estFeuille(code)) return;
    if (v)
        m_accordes.insert(code);
    else
        m_accordes.remove(code);
}

bool ArbreDroits::bascule(int code)
{
    if (!estFeuille(code)) return false;
    accorde(code, !accorde(code));
    return true;
}

QList<int> ArbreDroits::fixeSous(int branche, bool v)
{
    QList<int> changees;
    // Walks down level by level with a queue instead of recursion. Passing 0 covers the whole
    // tree; a leaf or an unknown code has no children and changes nothing. The parent links must
    // hold no cycle, or the queue would never empty.
    QList<int> aVoir = m_enfants.value(branche);
    while (!aVoir.isEmpty()) {
        const int code = aVoir.takeFirst();
        if (estFeuille(code)) {
            // The old state is compared before it is overwritten, so the list returned holds only
            // leaves that really switched.
            if (accorde(code) != v) changees.append(code);
            accorde(code, v);
        } else {
            aVoir.append(m_enfants.value(code));
        }
    }
    return changees;
}

void ArbreDroits::fixeTout(bool v)
{
    for (const NoeudDroits& n : m_noeuds)
        accorde(n.code, v);
}

void ArbreDroits::ouvert(int code, bool v)
{
    if (v)
        m_ouverts.insert(code);
    else
        m_ouverts.remove(code);
}

QString ArbreDroits::image(int code) const
{
    // The leaf test comes first, because ouvert accepts any code and a leaf recorded as open must
    // still show its grant.
    if (estFeuille(code)) return accorde(code) ? ImageFeuille : ImageNonSelec;
    return ouvert(code) ? ImageOuvert : ImageFerme;
}

QString ArbreDroits::droitsRefuses() const
{
    QList<int> refuses;
    for (const NoeudDroits& n : m_noeuds)
        if (n.feuille && !accorde(n.code)) refuses.append(n.code);
    std::sort(refuses.begin(), refuses.end());
    // With nothing refused the text is empty, not a lone "/".
    if (refuses.isEmpty()) return {};
    // Neighbouring numbers share one slash: refusing 15 and 4 gives "/4/15/".
    QString texte = QStringLiteral("/");
    for (int n : refuses)
        texte += QString::number(n) + QLatin1Char('/');
    return texte;
}

void ArbreDroits::appliqueDroits(const QString& droits)
{
    // The slashes on both sides make the match exact: "/15/" refuses 15 but not 1 or 5. Leaves the
    // text does not name are granted, whatever their state before.
    for (const NoeudDroits& n : m_noeuds)
        if (n.feuille)
            accorde(n.code, !droits.contains(QLatin1Char('/') + QString::number(n.code) + QLatin1Char('/')));
}

} // namespace session
