// The engine, workspaces, databases and the definition objects (tables, fields, indexes,
// relations, properties, query definitions) over the metadata kept by BaseImpl.

#include "platform/dao/erreurs.h"
#include "platform/dao/interne.h"
#include "platform/dao/journal.h"
#include "platform/dao/proprietes.h"
#include "platform/jetsql/jetsql.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "platform/win/renommage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSysInfo>
#include <sqlite3.h>

namespace dao {

using namespace detail;

namespace {

    std::shared_ptr<ProprietesImpl> nouvellesProprietes()
    {
        return std::make_shared<ProprietesImpl>();
    }

    // Builds the key under which a field's properties are stored: table Clients and field Ville
    // give "F|Clients|Ville". Field::setName rebuilds the same key inside its SQL, so the two
    // forms must change together.
    QString objetChamp(const QString& t, const QString& f)
    {
        return QStringLiteral("F|") + t + QLatin1Char('|') + f;
    }

} // namespace

// ================================================================== properties

QList<ProprieteLocale> ProprietesImpl::liste() const
{
    // Built-in properties come first, with type 0 and a value computed on the spot, then the ones
    // users added. A built-in whose getter has no value is left out, so positions in the list can
    // shift with the state of the object.
    QList<ProprieteLocale> r;
    if (integree)
        for (const QString& n : nomsIntegres)
            if (auto v = integree(n)) r.append({ n, 0, *v });
    auto b = base.lock();
    // With no open database behind it, the collection answers from the in-memory list. The link to
    // the database is weak, so properties do not keep a database alive.
    if (!b || !b->db) {
        r += locales;
        return r;
    }
    b->avantLecture();
    r += b->proprietesDe(objet);
    return r;
}

// Built-in names are tried before the stored ones and hide them. When a built-in getter gives no
// value, the search goes on to the added properties instead of stopping there.
std::optional<ProprieteLocale> ProprietesImpl::cherche(const QString& nom) const
{
    if (integree)
        for (const QString& n : nomsIntegres)
            if (n.compare(nom, Qt::CaseInsensitive) == 0)
                if (auto v = integree(n)) return ProprieteLocale { n, 0, *v };
    auto b = base.lock();
    if (!b || !b->db) {
        for (const auto& p : locales)
            if (p.nom.compare(nom, Qt::CaseInsensitive) == 0) return p;
        return std::nullopt;
    }
    b->avantLecture();
    const QString cle = plieAscii(nom); // as the table's NOCASE compares
    for (const auto& p : b->proprietesDe(objet))
        if (plieAscii(p.nom) == cle) return p;
    return std::nullopt;
}

// Serves both creation and update, and the two have opposite preconditions: creating a name that
// exists raises 3367, updating one that does not raises 3270. The checks come before the first
// change, so a refused call leaves the collection as it was.
void ProprietesImpl::ecrit(const ProprieteLocale& p, bool creation)
{
    const bool existe = cherche(p.nom).has_value();
    if (creation && existe) leveJet(3367);
    if (!creation && !existe) leveJet(3270);
    // Built-in names stay reserved even when they have no value at the moment: "Value" on a field
    // without a recordset is not found by cherche, yet creating it is still refused here. An
    // update of a built-in is refused with 3219.
    if (integree && nomsIntegres.contains(p.nom, Qt::CaseInsensitive)) leveJet(creation ? 3367 : 3219);
    // This ChampMeta just carries the type, so that a property value goes through the same
    // conversion as a field's value. Type 0 means no declared type, and the value is kept as
    // given.
    ChampMeta c;
    c.type = p.type;
    const vb::Variant v = p.type ? convertitPourChamp(p.valeur, c) : p.valeur;
    auto b = base.lock();
    // Not attached to a database yet: the property waits in memory until attache writes it. An
    // update replaces the value and keeps the type first given.
    if (!b) {
        for (auto& l : locales)
            if (l.nom.compare(p.nom, Qt::CaseInsensitive) == 0) {
                l.valeur = v;
                return;
            }
        locales.append({ p.nom, p.type, v });
        return;
    }
    // Must come before prepare, because SQLite resolves table names while preparing and the
    // statement names a metadata table.
    b->assureMetadonnees();
    if (creation) {
        // The INSERT names no columns, so the binding order has to follow the table's own: object
        // key, name, type, value.
        Curseur s(b->prepare(QStringLiteral("INSERT INTO MSysVzProprietes VALUES(?1, ?2, ?3, ?4)")));
        lie(s, 1, vb::Variant(objet));
        lie(s, 2, vb::Variant(p.nom));
        lie(s, 3, vb::Variant(p.type));
        lie(s, 4, v);
        b->avantEcriture();
        b->pas(s, p.nom, true);
    } else {
        Curseur s(b->prepare(
            QStringLiteral("UPDATE MSysVzProprietes SET Valeur = ?3 WHERE Objet = ?1 AND Nom = ?2")));
        lie(s, 1, vb::Variant(objet));
        lie(s, 2, vb::Variant(p.nom));
        // The value is converted to the type held in the file, not to the one carried by the
        // caller's copy. The UPDATE leaves the type column alone, so value and type stay in
        // agreement.
        const auto ancienne = cherche(p.nom);
        ChampMeta t;
        t.type = ancienne ? ancienne->type : 0;
        lie(s, 3, t.type ? convertitPourChamp(p.valeur, t) : p.valeur);
        b->avantEcriture();
        b->pas(s, p.nom, true);
    }
    b->apresEcriture(u"MSysVzProprietes");
}

// Raises 3265 for an unknown name before touching anything, since a DELETE that matches no row
// would succeed without a word.
void ProprietesImpl::supprime(const QString& nom)
{
    if (!cherche(nom)) leveJet(3265);
    auto b = base.lock();
    if (!b) {
        // The index steps back after a removal because the next element has slid into the freed
        // place.
        for (int i = 0; i < locales.size(); ++i)
            if (locales[i].nom.compare(nom, Qt::CaseInsensitive) == 0) locales.removeAt(i--);
        return;
    }
    Curseur s(b->prepare(QStringLiteral("DELETE FROM MSysVzProprietes WHERE Objet = ?1 AND Nom = ?2")));
    lie(s, 1, vb::Variant(objet));
    lie(s, 2, vb::Variant(nom));
    b->avantEcriture();
    b->pas(s, nom, true);
    b->apresEcriture(u"MSysVzProprietes");
}

// Moves properties collected in memory into the database once their owner is stored there. The
// target and key are set first, because ecrit chooses between memory and file by looking at them.
// The list is copied and emptied before the loop, and each entry is written as a creation, so a
// name already stored under that key raises 3367.
void ProprietesImpl::attache(const std::shared_ptr<BaseImpl>& b, const QString& o)
{
    base = b;
    objet = o;
    const auto l = locales;
    locales.clear();
    for (const auto& p : l)
        ecrit(p, true);
}

namespace {

    // Returns nothing both for an object that is not set and for a property that does not exist.
    // Unlike a lookup through Properties, a missing name raises no error here.
    template <class Objet> std::optional<vb::Variant> valeurPropriete(const Objet& objet, const QString& nom)
    {
        if (!objet.pimpl() || !objet.pimpl()->props) return std::nullopt;
        const auto p = objet.pimpl()->props->cherche(nom);
        return p ? std::optional(p->valeur) : std::nullopt;
    }

} // namespace

std::optional<vb::Variant> ValeurPropriete(const Field& objet, const QString& nom)
{
    return valeurPropriete(objet, nom);
}

std::optional<vb::Variant> ValeurPropriete(const TableDef& objet, const QString& nom)
{
    return valeurPropriete(objet, nom);
}

QString Property::Name() const
{
    return m_p ? m_p->p.nom : QString();
}

int Property::Type() const
{
    return m_p ? m_p->p.type : 0;
}

// Reads the value again through the collection, so a handle held for a long time shows later
// changes. The copy taken when the handle was made is the fallback, for a property that is
// detached or has since disappeared.
vb::Variant Property::Value() const
{
    if (!m_p) leveJet(3420);
    if (m_p->parent)
        if (auto p = m_p->parent->cherche(m_p->p.nom)) return p->valeur;
    return m_p->p.valeur;
}

// A detached property just changes its own copy. An attached one also writes through its
// collection, which may refuse; Value asks the collection first, so a refused value does not show
// there while the property exists.
void Property::setValue(const vb::Variant& v)
{
    if (!m_p) leveJet(3420);
    m_p->p.valeur = v;
    if (m_p->parent) m_p->parent->ecrit(m_p->p, false);
}

int Properties::Count() const
{
    return m_p->liste().size();
}

// The handle holds the collection as well as a copy of the property, so that later reads and
// writes reach the owner.
Property Properties::operator()(const QString& nom) const
{
    auto p = m_p->cherche(nom);
    if (!p) leveJet(3270);
    Property r;
    r.m_p = std::make_shared<Property::Impl>();
    r.m_p->parent = m_p;
    r.m_p->p = *p;
    return r;
}

// Positions follow liste: built-ins, then added properties. A table definition not yet stored has
// no RecordCount, so its first added property is at 2; once the table is stored it is at 3. The
// list is rebuilt on each call, which makes a loop by index costlier than it looks.
Property Properties::operator()(int i) const
{
    const auto l = m_p->liste();
    if (i < 0 || i >= l.size()) leveJet(3265);
    Property r;
    r.m_p = std::make_shared<Property::Impl>();
    r.m_p->parent = m_p;
    r.m_p->p = l[i];
    return r;
}

void Properties::Append(const Property& p)
{
    if (p.isNothing()) leveJet(3420);
    if (p.m_p->p.nom.isEmpty()) leveJet(3301, { QStringLiteral("Name") });
    m_p->ecrit(p.m_p->p, true);
    // Linked after the write has succeeded. From then on setValue on the caller's own handle
    // updates the stored row; had the write raised, the handle would remain detached and usable
    // for another attempt.
    p.m_p->parent = m_p;
}

void Properties::Delete(const QString& nom)
{
    m_p->supprime(nom);
}

// The result belongs to no collection, and its value is kept as given; conversion to the declared
// type happens when ecrit receives it.
Property Property::cree(const QString& nom, int type, const vb::Variant& valeur)
{
    Property r;
    r.m_p = std::make_shared<Impl>();
    r.m_p->p = { nom, type, valeur };
    return r;
}

// Refusal is the default: a source accepts additions or removals by overriding these. Index and
// relation fields override append alone, so removing one of their fields raises 3219.
void Fields::Source::append(const Field&)
{
    leveJet(3219);
}

void Fields::Source::remove(const QString&)
{
    leveJet(3219);
}

int Fields::Count() const
{
    return m_s->count();
}

Field Fields::operator()(int i) const
{
    if (i < 0 || i >= m_s->count()) leveJet(3265);
    return m_s->item(i);
}

// Linear search through item, which may build a field object at each step. Sources with a faster
// lookup override it. Returns -1 when nothing matches, which operator() turns into 3265 and
// contains into false.
int Fields::Source::indexOf(const QString& nom) const
{
    const int n = count();
    for (int i = 0; i < n; ++i)
        if (item(i).Name().compare(nom, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

Field Fields::operator()(const QString& nom) const
{
    const int i = m_s->indexOf(nom);
    if (i < 0) leveJet(3265);
    return m_s->item(i);
}

bool Fields::contains(const QString& nom) const
{
    return m_s->indexOf(nom) >= 0;
}

void Fields::Append(const Field& f)
{
    if (f.isNothing()) leveJet(3420);
    m_s->append(f);
}

void Fields::Delete(const QString& nom)
{
    m_s->remove(nom);
}

// ================================================================== fields

namespace detail {

// Gives a parameter one key whatever way it is written: "[Date Debut]" and "date debut" both
// become "date debut". Brackets are removed as a pair, so a name with one bracket keeps it.
QString nomParametre(const QString& nom)
{
    QString n = nom;
    if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']'))) n = n.mid(1, n.size() - 2);
    return n.toLower();
}

    // Called by the setters after they have changed meta, it saves the field's whole description
    // at its current position. For a field of a new table, an index, a relation or a recordset it
    // does nothing, as there is no table row to update.
    void FieldImpl::metaModifiee()
    {
        if (!table || !table->ajoutee) return;
        const TableMeta& t = table->meta();
        const int i = t.champ(meta.nom);
        if (i < 0) leveJet(3265);
        table->base->avantEcriture();
        table->base->enregistreChamp(t.nom, meta, i);
        table->base->schemaChange();
    }

    std::shared_ptr<ProprietesImpl> proprietesChamp(const std::shared_ptr<FieldImpl>& f)
    {
        auto p = nouvellesProprietes();
        // The field owns its properties and the properties own the getter below, so a strong
        // pointer here would form a cycle and neither would be freed.
        std::weak_ptr<FieldImpl> w = f;
        static const QStringList noms = { QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Size"),
            QStringLiteral("Attributes"), QStringLiteral("Required"), QStringLiteral("AllowZeroLength"),
            QStringLiteral("DefaultValue"), QStringLiteral("OrdinalPosition"), QStringLiteral("SourceTable"),
            QStringLiteral("SourceField"), QStringLiteral("Value") };
        p->nomsIntegres = noms; // shared: a recordset makes one per field it reads
        p->integree = [w](const QString& n) -> std::optional<vb::Variant> {
            auto f = w.lock();
            if (!f) return std::nullopt;
            // Values come from the public getters, so a property agrees with the method of the
            // same name. Size, for instance, is worked out from the type and not simply read from
            // meta.
            const Field h(f);
            if (n == QLatin1String("Name")) return vb::Variant(h.Name());
            if (n == QLatin1String("Type")) return vb::Variant(static_cast<short>(h.Type()));
            if (n == QLatin1String("Size")) return vb::Variant(h.Size());
            if (n == QLatin1String("Attributes")) return vb::Variant(h.Attributes());
            if (n == QLatin1String("Required")) return vb::Variant(h.Required());
            if (n == QLatin1String("AllowZeroLength")) return vb::Variant(h.AllowZeroLength());
            if (n == QLatin1String("DefaultValue")) return vb::Variant(h.DefaultValue());
            if (n == QLatin1String("OrdinalPosition"))
                return vb::Variant(static_cast<short>(h.OrdinalPosition()));
            if (n == QLatin1String("SourceTable")) return vb::Variant(h.SourceTable());
            if (n == QLatin1String("SourceField")) return vb::Variant(h.SourceField());
            // Has a value just while the field's recordset is alive. For a field of a definition
            // the getter returns nothing, and "Value" is missing from the list.
            if (n == QLatin1String("Value") && !f->rs.expired()) return h.Value();
            return std::nullopt;
        };
        return p;
    }

    // Makes a new handle over one column of a stored table, with its own copy of the description.
    // Two handles on the same column do not share edits: a change through one reaches the file,
    // but the other keeps the copy it was made with.
    std::shared_ptr<FieldImpl> champDeTable(
        const std::shared_ptr<TableDefImpl>& t, const ChampMeta& c, int ordinal)
    {
        auto f = std::make_shared<FieldImpl>();
        f->meta = c;
        f->ordinal = ordinal;
        f->table = t;
        f->tableSource = t->nom;
        f->champSource = c.nom;
        f->props = proprietesChamp(f);
        // The base and key are set directly instead of through attache, because the properties of
        // a stored column are already rows in the file and must not be created again.
        f->props->base = t->base;
        f->props->objet = objetChamp(t->nom, c.nom);
        return f;
    }

} // namespace detail

QString Field::Name() const
{
    return m_p ? m_p->meta.nom : QString();
}

// A stored column is renamed in three places: the SQLite table, the field's metadata row and the
// key of its properties. A recordset's field refuses with 3219. A field still being defined just
// takes the new name in memory.
void Field::setName(const QString& nom)
{
    if (m_p->table && m_p->table->ajoutee) {
        const QString t = m_p->table->nom;
        auto b = m_p->table->base;
        b->exec(QStringLiteral("ALTER TABLE ") + quoteNom(t) + QStringLiteral(" RENAME COLUMN ")
                + quoteNom(m_p->meta.nom) + QStringLiteral(" TO ") + quoteNom(nom),
            true, t);
        // Both statements share their parameters: table, old name, new name. The second one builds
        // the property key in SQL, turning "F|Clients|Ville" into "F|Clients|Cite", and must match
        // what objetChamp produces.
        for (const char* sql : { "UPDATE MSysVzChamps SET Nom = ?3 WHERE Tbl = ?1 AND Nom = ?2",
                 "UPDATE MSysVzProprietes SET Objet = 'F|' || ?1 || '|' || ?3 WHERE Objet = 'F|' || ?1 || "
                 "'|' || ?2" }) {
            Curseur s(b->prepare(QString::fromUtf8(sql)));
            lie(s, 1, vb::Variant(t));
            lie(s, 2, vb::Variant(m_p->meta.nom));
            lie(s, 3, vb::Variant(nom));
            b->pas(s, t, true);
        }
        b->schemaChange();
        m_p->props->objet = objetChamp(t, nom);
    } else if (!m_p->rs.expired()) {
        leveJet(3219);
    }
    // Changed last, because the statements above still need the old name to find the column and
    // its rows.
    m_p->meta.nom = nom;
}

int Field::Type() const
{
    return m_p->meta.type;
}

// Type and size are settled once the column exists in a stored table; changing either then raises
// 3219.
void Field::setType(int type)
{
    if (m_p->table && m_p->table->ajoutee) leveJet(3219);
    m_p->meta.type = type;
}

// Types of fixed width give their size whatever was asked at creation: a dbLong created with size
// 20 still answers 4. Memo and long binary answer 0, and the remaining types, text among them,
// give the declared size.
int Field::Size() const
{
    const int t = m_p->meta.type;
    switch (t) {
    case dbBoolean:
    case dbByte:
        return 1;
    case dbInteger:
        return 2;
    case dbLong:
    case dbSingle:
        return 4;
    case dbCurrency:
    case dbDouble:
    case dbDate:
    case dbBigInt:
        return 8;
    case dbGUID:
        return 16;
    case dbMemo:
    case dbLongBinary:
        return 0;
    default:
        return m_p->meta.taille;
    }
}

void Field::setSize(int taille)
{
    if (m_p->table && m_p->table->ajoutee) leveJet(3219);
    m_p->meta.taille = taille;
}

int Field::Attributes() const
{
    return m_p->meta.attributs;
}

void Field::setAttributes(int a)
{
    // The exclusive-or keeps the bits that differ between old and new, so the call is refused if
    // it would switch auto-increment on or off. Passing the current auto-increment bit along with
    // other changes is accepted.
    if (m_p->table && m_p->table->ajoutee && ((a ^ m_p->meta.attributs) & dbAutoIncrField)) leveJet(3219);
    m_p->meta.attributs = a;
    m_p->metaModifiee();
}

bool Field::Required() const
{
    return m_p->meta.requis;
}

void Field::setRequired(bool r)
{
    m_p->meta.requis = r;
    m_p->metaModifiee();
}

bool Field::AllowZeroLength() const
{
    return m_p->meta.zeroOk;
}

void Field::setAllowZeroLength(bool a)
{
    m_p->meta.zeroOk = a;
    m_p->metaModifiee();
}

QString Field::DefaultValue() const
{
    return m_p->meta.defaut;
}

void Field::setDefaultValue(const QString& expression)
{
    m_p->meta.defaut = expression;
    m_p->metaModifiee();
}

int Field::OrdinalPosition() const
{
    return m_p->ordinal;
}

QString Field::SourceTable() const
{
    return m_p->tableSource;
}

QString Field::SourceField() const
{
    return m_p->champSource;
}

QString Field::ForeignName() const
{
    return m_p->foreignName;
}

// Kept in memory. It matters for a relation's field, where Relations::Append pairs it with the
// field's own name.
void Field::setForeignName(const QString& nom)
{
    m_p->foreignName = nom;
}

Properties Field::properties() const
{
    return Properties(m_p->props);
}

Property Field::CreateProperty(const QString& nom, int type, const vb::Variant& valeur) const
{
    return Property::cree(nom, type, valeur);
}

// ================================================================== field collections

namespace {

    // Presents a table's fields in either of its two states: the pending list while the definition
    // is being built, the database's metadata once it is stored. The flag ajoutee is read on each
    // call, so a collection obtained before the table was appended follows the change.
    struct ChampsTable : Fields::Source
    {
        std::shared_ptr<TableDefImpl> t;
        explicit ChampsTable(std::shared_ptr<TableDefImpl> x)
            : t(std::move(x))
        {
        }
        int count() const override { return t->ajoutee ? t->meta().champs.size() : t->champsNeufs.size(); }
        // A pending field is handed out as the shared object, so edits go straight into the
        // definition. A stored one is a fresh copy whose setters write to the file through
        // metaModifiee.
        Field item(int i) const override
        {
            if (!t->ajoutee) return Field(t->champsNeufs[i]);
            return Field(champDeTable(t, t->meta().champs[i], i));
        }
        // For a stored table the metadata answers directly, which spares building a field object
        // and its property list for each column passed over.
        int indexOf(const QString& nom) const override
        {
            return t->ajoutee ? t->meta().champ(nom) : Fields::Source::indexOf(nom);
        }
        void append(const Field& f) override
        {
            auto fi = f.pimpl();
            if (!t->ajoutee) {
                for (const auto& c : std::as_const(t->champsNeufs))
                    if (c->meta.nom.compare(fi->meta.nom, Qt::CaseInsensitive) == 0)
                        leveJet(3191, { fi->meta.nom });
                // Positions count from zero: the third field appended gets 2. The definition keeps
                // the caller's own object, so changes made to it before the table is created still
                // count.
                fi->ordinal = t->champsNeufs.size();
                t->champsNeufs.append(fi);
                return;
            }
            if (fi->meta.nom.isEmpty()) leveJet(3301, { QStringLiteral("Name") });
            // The column is added to the file before the caller's object is linked to the table,
            // so a failure leaves that object an unattached definition.
            t->base->ajouteChamp(t->nom, fi->meta);
            fi->table = t;
            fi->tableSource = t->nom;
            fi->champSource = fi->meta.nom;
            // Read after the addition, when the count includes the new column: a table that had
            // four columns now has five, and the new one is at 4.
            fi->ordinal = t->meta().champs.size() - 1;
            // Properties set before the append were held in memory; now that the column exists
            // they are written under its key.
            if (fi->props) fi->props->attache(t->base, objetChamp(t->nom, fi->meta.nom));
        }
        void remove(const QString& nom) override
        {
            if (!t->ajoutee) {
                for (int i = 0; i < t->champsNeufs.size(); ++i)
                    if (t->champsNeufs[i]->meta.nom.compare(nom, Qt::CaseInsensitive) == 0) {
                        t->champsNeufs.removeAt(i);
                        return;
                    }
                leveJet(3265);
            }
            const TableMeta& m = t->meta();
            const int i = m.champ(nom);
            if (i < 0) leveJet(3265);
            // Copied out with its stored spelling, so the statements below do not depend on how
            // the caller typed the name or on a reference into the metadata while the table is
            // changing.
            const QString champ = m.champs[i].nom;
            t->base->exec(QStringLiteral("ALTER TABLE ") + quoteNom(t->nom) + QStringLiteral(" DROP COLUMN ")
                    + quoteNom(champ),
                true, t->nom);
            // The column's description lives in a separate table that SQLite knows no link to, so
            // dropping the column does not remove it.
            Curseur s(
                t->base->prepare(QStringLiteral("DELETE FROM MSysVzChamps WHERE Tbl = ?1 AND Nom = ?2")));
            lie(s, 1, vb::Variant(t->nom));
            lie(s, 2, vb::Variant(champ));
            t->base->pas(s, champ, true);
            t->base->schemaChange();
        }
    };

    // An index stores a name and a direction for each field, and the Field objects are built from
    // those on demand. Changing a returned Field therefore does not change the index. Appending is
    // refused once the index belongs to a stored table.
    struct ChampsIndex : Fields::Source
    {
        std::shared_ptr<IndexImpl> x;
        explicit ChampsIndex(std::shared_ptr<IndexImpl> i)
            : x(std::move(i))
        {
        }
        int count() const override { return x->meta.champs.size(); }
        Field item(int i) const override
        {
            auto f = std::make_shared<FieldImpl>();
            f->meta.nom = x->meta.champs[i].nom;
            // Direction travels as the dbDescending attribute: set here for a descending field,
            // and read back from the same bit in append.
            f->meta.attributs = x->meta.champs[i].desc ? dbDescending : 0;
            f->definitionIndex = true;
            f->ordinal = i;
            f->props = proprietesChamp(f);
            return Field(f);
        }
        void append(const Field& f) override
        {
            if (x->table) leveJet(3219);
            x->meta.champs.append({ f.Name(), (f.Attributes() & dbDescending) != 0 });
        }
    };

    // Shares the field objects themselves, unlike the index source. A foreign name set on a field
    // after it was appended here is still picked up when the relation is stored.
    struct ChampsRelation : Fields::Source
    {
        std::shared_ptr<RelationImpl> r;
        explicit ChampsRelation(std::shared_ptr<RelationImpl> x)
            : r(std::move(x))
        {
        }
        int count() const override { return r->champs.size(); }
        Field item(int i) const override { return Field(r->champs[i]); }
        void append(const Field& f) override
        {
            if (r->ajoutee) leveJet(3219);
            r->champs.append(f.pimpl());
        }
    };

} // namespace

// ================================================================== indexes

QString Index::Name() const
{
    return m_p->meta.nom;
}

void Index::setName(const QString& nom)
{
    // A set table pointer marks an index that is already stored. This setter and the others on
    // Index then refuse with 3219; changing such an index means deleting it and appending a new
    // one.
    if (m_p->table) leveJet(3219);
    m_p->meta.nom = nom;
}

bool Index::Primary() const
{
    return m_p->meta.primaire;
}

void Index::setPrimary(bool p)
{
    if (m_p->table) leveJet(3219);
    m_p->meta.primaire = p;
}

// A primary index counts as unique and required even if those flags were not set, so the getters
// can answer true after setUnique(false) or setRequired(false).
bool Index::Unique() const
{
    return m_p->meta.unique || m_p->meta.primaire;
}

void Index::setUnique(bool u)
{
    if (m_p->table) leveJet(3219);
    m_p->meta.unique = u;
}

bool Index::IgnoreNulls() const
{
    return m_p->meta.ignoreNuls;
}

void Index::setIgnoreNulls(bool i)
{
    if (m_p->table) leveJet(3219);
    m_p->meta.ignoreNuls = i;
}

bool Index::Required() const
{
    return m_p->meta.requis || m_p->meta.primaire;
}

void Index::setRequired(bool r)
{
    if (m_p->table) leveJet(3219);
    m_p->meta.requis = r;
}

Fields Index::fields() const
{
    return Fields(std::make_shared<ChampsIndex>(m_p));
}

// Replaces the field list from a text separated by semicolons, where a leading minus means
// descending and a plus or nothing means ascending. "Nom; -Date" gives Nom ascending and Date
// descending; spaces around the name and after the sign are dropped.
void Index::setFields(const QString& liste)
{
    if (m_p->table) leveJet(3219);
    m_p->meta.champs.clear();
    for (QString c : liste.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        c = c.trimmed();
        bool desc = false;
        if (c.startsWith(QLatin1Char('-')) || c.startsWith(QLatin1Char('+'))) {
            desc = c.startsWith(QLatin1Char('-'));
            c = c.mid(1).trimmed();
        }
        m_p->meta.champs.append({ c, desc });
    }
}

Field Index::CreateField(const QString& nom) const
{
    auto f = std::make_shared<FieldImpl>();
    f->meta.nom = nom;
    f->definitionIndex = true;
    f->props = proprietesChamp(f);
    return Field(f);
}

Properties Index::properties() const
{
    return Properties(m_p->props);
}

Property Index::CreateProperty(const QString& nom, int type, const vb::Variant& valeur) const
{
    return Property::cree(nom, type, valeur);
}

namespace {

    std::shared_ptr<IndexImpl> nouvelIndex(const QString& nom)
    {
        auto x = std::make_shared<IndexImpl>();
        x->meta.nom = nom;
        x->props = nouvellesProprietes();
        // Weak for the same reason as in proprietesChamp: the index owns the properties that own
        // this getter.
        std::weak_ptr<IndexImpl> w = x;
        x->props->nomsIntegres = { QStringLiteral("Name"), QStringLiteral("Primary"),
            QStringLiteral("Unique"), QStringLiteral("IgnoreNulls"), QStringLiteral("Required") };
        x->props->integree = [w](const QString& n) -> std::optional<vb::Variant> {
            auto i = w.lock();
            if (!i) return std::nullopt;
            const Index h(i);
            if (n == QLatin1String("Name")) return vb::Variant(h.Name());
            if (n == QLatin1String("Primary")) return vb::Variant(h.Primary());
            if (n == QLatin1String("Unique")) return vb::Variant(h.Unique());
            if (n == QLatin1String("IgnoreNulls")) return vb::Variant(h.IgnoreNulls());
            // The last name needs no test because the getter is asked just for names from
            // nomsIntegres. A name added to that list needs its own line above, or it would answer
            // with Required.
            return vb::Variant(h.Required());
        };
        return x;
    }

    // A handle over an existing index. As for stored fields, the properties are pointed at their
    // rows, under a key such as "I|Clients|ParNom", without being written again.
    std::shared_ptr<IndexImpl> indexDeTable(const std::shared_ptr<TableDefImpl>& t, const IndexMeta& m)
    {
        auto x = nouvelIndex(m.nom);
        x->meta = m;
        x->table = t;
        x->props->base = t->base;
        x->props->objet = QStringLiteral("I|") + t->nom + QLatin1Char('|') + m.nom;
        return x;
    }

} // namespace

int Indexes::Count() const
{
    return m_t->ajoutee ? m_t->meta().index.size() : m_t->indexNeufs.size();
}

Index Indexes::operator()(int i) const
{
    if (i < 0 || i >= Count()) leveJet(3265);
    if (!m_t->ajoutee) return Index(m_t->indexNeufs[i]);
    return Index(indexDeTable(m_t, m_t->meta().index[i]));
}

// Each step builds a new index object when the table is stored, so keep the result rather than
// look the name up repeatedly. Names are compared without regard to case.
Index Indexes::operator()(const QString& nom) const
{
    for (int i = 0; i < Count(); ++i) {
        Index x = (*this)(i);
        if (x.Name().compare(nom, Qt::CaseInsensitive) == 0) return x;
    }
    leveJet(3265);
}

bool Indexes::contains(const QString& nom) const
{
    for (int i = 0; i < Count(); ++i)
        if ((*this)(i).Name().compare(nom, Qt::CaseInsensitive) == 0) return true;
    return false;
}

void Indexes::Append(const Index& i)
{
    auto x = i.pimpl();
    if (!x) leveJet(3420);
    // The table is not stored yet, so the index waits in the pending list and is created together
    // with the table. Duplicate names among the pending ones raise 3367.
    if (!m_t->ajoutee) {
        for (const auto& e : std::as_const(m_t->indexNeufs))
            if (e->meta.nom.compare(x->meta.nom, Qt::CaseInsensitive) == 0) leveJet(3367);
        m_t->indexNeufs.append(x);
        return;
    }
    m_t->base->creeIndex(m_t->nom, x->meta);
    // Takes back the description as the database now holds it. This has to precede attache, whose
    // key is built from the resulting name.
    if (const IndexMeta* m = m_t->meta().indexNomme(x->meta.nom)) x->meta = *m;
    x->table = m_t;
    x->props->attache(m_t->base, QStringLiteral("I|") + m_t->nom + QLatin1Char('|') + x->meta.nom);
}

void Indexes::Delete(const QString& nom)
{
    if (!m_t->ajoutee) {
        for (int i = 0; i < m_t->indexNeufs.size(); ++i)
            if (m_t->indexNeufs[i]->meta.nom.compare(nom, Qt::CaseInsensitive) == 0) {
                m_t->indexNeufs.removeAt(i);
                return;
            }
        leveJet(3265);
    }
    m_t->base->supprimeIndex(m_t->nom, nom);
}

// ================================================================== table definitions

namespace detail {

    // Looks the table up by name on each call, so a handle stays valid when the metadata is
    // reloaded and raises 3265 once the table is gone. The result refers into the database's
    // metadata: do not hold it across a design change.
    const TableMeta& TableDefImpl::meta() const
    {
        if (!ajoutee) return neuve;
        const TableMeta* t = base->tableMeta(nom);
        if (!t) leveJet(3265);
        return *t;
    }

    // The flag ajoutee decides where the definition lives: false for one being built, described by
    // neuve, and true for a table in the file, found through nom.
    std::shared_ptr<TableDefImpl> tableDef(
        const std::shared_ptr<BaseImpl>& b, const QString& nom, bool ajoutee)
    {
        auto t = std::make_shared<TableDefImpl>();
        t->base = b;
        t->ajoutee = ajoutee;
        t->nom = nom;
        t->neuve.nom = nom;
        t->props = nouvellesProprietes();
        std::weak_ptr<TableDefImpl> w = t;
        t->props->nomsIntegres
            = { QStringLiteral("Name"), QStringLiteral("Attributes"), QStringLiteral("RecordCount") };
        t->props->integree = [w](const QString& n) -> std::optional<vb::Variant> {
            auto x = w.lock();
            if (!x) return std::nullopt;
            const TableDef h(x);
            if (n == QLatin1String("Name")) return vb::Variant(h.Name());
            if (n == QLatin1String("Attributes")) return vb::Variant(h.Attributes());
            // A table that is not stored has no RecordCount property, whereas the method of that
            // name answers 0.
            if (!x->ajoutee) return std::nullopt;
            // Counting happens whenever this property is read, and listing the properties of a
            // stored table reads it too.
            return vb::Variant(static_cast<int>(h.RecordCount()));
        };
        // A new table's properties are left without a base, so they collect in memory until
        // TableDefs::Append attaches them.
        if (ajoutee) {
            t->props->base = b;
            t->props->objet = QStringLiteral("T|") + nom;
        }
        return t;
    }

} // namespace detail

QString TableDef::Name() const
{
    return m_p->ajoutee ? m_p->nom : m_p->neuve.nom;
}

void TableDef::setName(const QString& nom)
{
    if (m_p->ajoutee) {
        // The file is renamed first. The handle finds its metadata by name, so if this raises it
        // must still carry the old one; the property key follows for the same reason.
        m_p->base->renommeTable(m_p->nom, nom);
        m_p->nom = nom;
        m_p->props->objet = QStringLiteral("T|") + nom;
    } else {
        m_p->neuve.nom = nom;
    }
}

void TableDef::OrdonneChamps(const QStringList& noms) const
{
    if (!m_p->ajoutee) leveJet(3219);
    m_p->base->ordonneChamps(m_p->nom, noms);
}

int TableDef::Attributes() const
{
    return m_p->ajoutee ? m_p->meta().attributs : m_p->neuve.attributs;
}

void TableDef::setAttributes(int a)
{
    if (!m_p->ajoutee) {
        m_p->neuve.attributs = a;
        return;
    }
    auto b = m_p->base;
    b->assureMetadonnees();
    // Replacing covers both cases, a table that already has an attributes row and one that has
    // none yet.
    Curseur s(b->prepare(QStringLiteral("INSERT OR REPLACE INTO MSysVzTables VALUES(?1, ?2)")));
    lie(s, 1, vb::Variant(m_p->nom));
    lie(s, 2, vb::Variant(a));
    b->avantEcriture();
    b->pas(s, m_p->nom, true);
    b->schemaChange();
}

// Runs a count over the table on each call, so the cost grows with the number of rows. Keep the
// result when it is needed more than once.
long TableDef::RecordCount() const
{
    if (!m_p->ajoutee) return 0;
    auto b = m_p->base;
    b->avantLecture();
    Curseur s(b->prepare(QStringLiteral("SELECT count(*) FROM ") + quoteNom(m_p->meta().nom)));
    b->pas(s, m_p->nom, false);
    return static_cast<long>(sqlite3_column_int64(s, 0));
}

Fields TableDef::fields() const
{
    return Fields(std::make_shared<ChampsTable>(m_p));
}

Indexes TableDef::indexes() const
{
    return Indexes(m_p);
}

Field TableDef::CreateField(const QString& nom, int type, int taille) const
{
    auto f = std::make_shared<FieldImpl>();
    f->meta.nom = nom;
    f->meta.type = type;
    // Text without a positive size gets 50: asking for 0 gives 50, asking for 20 gives 20. Other
    // types keep the number passed, though Size ignores it for those of fixed width.
    f->meta.taille = type == dbText ? (taille > 0 ? taille : 50) : taille;
    f->meta.attributs = type == dbText ? dbVariableField : dbFixedField;
    f->props = proprietesChamp(f);
    return Field(f);
}

Index TableDef::CreateIndex(const QString& nom) const
{
    return Index(nouvelIndex(nom));
}

Properties TableDef::properties() const
{
    return Properties(m_p->props);
}

Property TableDef::CreateProperty(const QString& nom, int type, const vb::Variant& valeur) const
{
    return Property::cree(nom, type, valeur);
}

Recordset TableDef::OpenRecordset(int type, int options) const
{
    if (!m_p->ajoutee) leveJet(3219);
    // Type 0 means the caller made no choice; a table then opens as dbOpenTable, where a query
    // opens as dbOpenDynaset. A table not yet stored has nothing to open and is refused above.
    return Recordset(ouvreRecordset(m_p->base, m_p->nom, type ? type : dbOpenTable, options, 0, {}));
}

int TableDefs::Count() const
{
    // The schema is checked before the table list is read, here and in both lookups and contains,
    // so the answer is not taken from an outdated list.
    m_b->verifieSchema();
    return m_b->tables.size();
}

TableDef TableDefs::operator()(int i) const
{
    m_b->verifieSchema();
    if (i < 0 || i >= m_b->tables.size()) leveJet(3265);
    return TableDef(tableDef(m_b, m_b->tables[i].nom, true));
}

TableDef TableDefs::operator()(const QString& nom) const
{
    m_b->verifieSchema();
    const TableMeta* t = m_b->tableMeta(nom);
    if (!t) leveJet(3265);
    // Uses the name as stored, not as typed by the caller, because the property key is built from
    // it.
    return TableDef(tableDef(m_b, t->nom, true));
}

bool TableDefs::contains(const QString& nom) const
{
    m_b->verifieSchema();
    return m_b->tableMeta(nom) != nullptr;
}

// Turns a definition built in memory into a stored table. The description is assembled from the
// pending fields and indexes, the table is created, and then the same objects are switched over to
// the stored state, so handles the caller already holds go on working.
void TableDefs::Append(const TableDef& td)
{
    auto t = td.pimpl();
    if (!t) leveJet(3420);
    if (t->ajoutee) leveJet(3367);
    m_b->verifieOuverte();
    TableMeta m = t->neuve;
    m.champs.clear();
    for (const auto& f : std::as_const(t->champsNeufs)) {
        if (f->meta.nom.isEmpty()) leveJet(3301, { QStringLiteral("Name") });
        m.champs.append(f->meta);
    }
    for (const auto& x : std::as_const(t->indexNeufs))
        m.index.append(x->meta);
    // The collection that receives the definition decides the database, whichever one created the
    // definition.
    t->base = m_b;
    m_b->creeTable(m, t->champsNeufs);
    t->ajoutee = true;
    // From here meta() searches the database by this name, so it takes the stored spelling before
    // the property keys below are built from it.
    t->nom = m_b->tableMeta(m.nom)->nom;
    t->props->attache(m_b, QStringLiteral("T|") + t->nom);
    for (const auto& x : std::as_const(t->indexNeufs)) {
        x->table = t;
        x->props->attache(m_b, QStringLiteral("I|") + t->nom + QLatin1Char('|') + x->meta.nom);
    }
    // Once linked, these fields act as stored columns: setType and setSize are refused, and
    // setters such as setRequired write to the file.
    for (const auto& f : std::as_const(t->champsNeufs)) {
        f->table = t;
        f->tableSource = t->nom;
        f->champSource = f->meta.nom;
    }
    // The fields and indexes now own the table, and these lists own them. Emptying the lists
    // breaks that cycle; otherwise none of them would be freed.
    t->champsNeufs.clear();
    t->indexNeufs.clear();
}

void TableDefs::Delete(const QString& nom)
{
    m_b->verifieOuverte();
    m_b->supprimeTable(nom);
}

void TableDefs::Refresh() const
{
    m_b->verifieOuverte();
    m_b->rafraichitSchema();
}

// ================================================================== relations

QString Relation::Name() const
{
    return m_p->meta.nom;
}

QString Relation::Table() const
{
    return m_p->meta.table;
}

QString Relation::ForeignTable() const
{
    return m_p->meta.etrangere;
}

int Relation::Attributes() const
{
    return m_p->meta.attributs;
}

void Relation::setTable(const QString& t)
{
    // A stored relation cannot be altered, and the two setters below refuse in the same way.
    // Delete it and append a new one instead.
    if (m_p->ajoutee) leveJet(3219);
    m_p->meta.table = t;
}

void Relation::setForeignTable(const QString& t)
{
    if (m_p->ajoutee) leveJet(3219);
    m_p->meta.etrangere = t;
}

void Relation::setAttributes(int a)
{
    if (m_p->ajoutee) leveJet(3219);
    m_p->meta.attributs = a;
}

Fields Relation::fields() const
{
    return Fields(std::make_shared<ChampsRelation>(m_p));
}

Field Relation::CreateField(const QString& nom) const
{
    auto f = std::make_shared<FieldImpl>();
    f->meta.nom = nom;
    f->props = proprietesChamp(f);
    return Field(f);
}

namespace {

    // Rebuilds a relation from its metadata with new field objects. The first name of a pair is
    // the field in the main table, the second its counterpart in the foreign table.
    std::shared_ptr<RelationImpl> relationDe(const std::shared_ptr<BaseImpl>& b, const RelationMeta& m)
    {
        auto r = std::make_shared<RelationImpl>();
        r->base = b;
        r->meta = m;
        r->ajoutee = true;
        for (const auto& c : m.champs) {
            auto f = std::make_shared<FieldImpl>();
            f->meta.nom = c.first;
            f->foreignName = c.second;
            f->props = proprietesChamp(f);
            r->champs.append(f);
        }
        return r;
    }

} // namespace

int Relations::Count() const
{
    m_b->verifieOuverte();
    return m_b->relationsMeta.size();
}

Relation Relations::operator()(int i) const
{
    m_b->verifieOuverte();
    if (i < 0 || i >= m_b->relationsMeta.size()) leveJet(3265);
    return Relation(relationDe(m_b, m_b->relationsMeta[i]));
}

Relation Relations::operator()(const QString& nom) const
{
    m_b->verifieOuverte();
    for (const auto& r : std::as_const(m_b->relationsMeta))
        if (r.nom.compare(nom, Qt::CaseInsensitive) == 0) return Relation(relationDe(m_b, r));
    leveJet(3265);
}

// Checks come first: a free name, two existing tables and at least one field. The row is written
// after that, and the caller's object becomes a stored relation once the write has succeeded.
void Relations::Append(const Relation& rel)
{
    auto r = rel.pimpl();
    if (!r) leveJet(3420);
    m_b->verifieOuverte();
    if (r->ajoutee) leveJet(3367);
    for (const auto& e : std::as_const(m_b->relationsMeta))
        if (e.nom.compare(r->meta.nom, Qt::CaseInsensitive) == 0) leveJet(3012, { r->meta.nom });
    const TableMeta& t = m_b->tableMetaOuErreur(r->meta.table, 3011);
    // The stored spelling is copied out at once, so it no longer depends on the metadata reference
    // when further calls are made on the database.
    const QString table = t.nom;
    const TableMeta& e = m_b->tableMetaOuErreur(r->meta.etrangere, 3011);
    const QString etrangere = e.nom;
    if (r->champs.isEmpty()) leveJet(3264);
    QStringList paires;
    // Rebuilt from the field objects each time, so a second attempt after a failure does not list
    // the pairs twice.
    r->meta.champs.clear();
    for (const auto& f : std::as_const(r->champs)) {
        // Fields are saved as one text: ID matched with IDClient and Pays with Pays gives
        // "ID=IDClient;Pays=Pays".
        paires << f->meta.nom + QLatin1Char('=') + f->foreignName;
        r->meta.champs.append({ f->meta.nom, f->foreignName });
    }
    m_b->assureMetadonnees();
    // The new relation goes last: with an empty table max is null, coalesce makes it 0 and the
    // order is 1; with a highest order of 4 it is 5. Gaps left by deletions in the middle do no
    // harm, as it counts from the highest.
    Curseur s(m_b->prepare(
        QStringLiteral("INSERT INTO MSysVzRelations VALUES("
                       "(SELECT coalesce(max(Ordre), 0) + 1 FROM MSysVzRelations), ?1, ?2, ?3, ?4, ?5)")));
    lie(s, 1, vb::Variant(r->meta.nom));
    lie(s, 2, vb::Variant(table));
    lie(s, 3, vb::Variant(etrangere));
    lie(s, 4, vb::Variant(r->meta.attributs));
    lie(s, 5, vb::Variant(paires.join(QLatin1Char(';'))));
    m_b->avantEcriture();
    m_b->pas(s, r->meta.nom, true);
    // The object is marked as stored after the insert, so a failed append leaves its setters open
    // for correction.
    r->meta.table = table;
    r->meta.etrangere = etrangere;
    r->ajoutee = true;
    r->base = m_b;
    m_b->schemaChange();
}

void Relations::Delete(const QString& nom)
{
    m_b->verifieOuverte();
    // Looked for beforehand because deleting a row that does not exist is no error for SQLite,
    // while callers expect 3265.
    bool trouve = false;
    for (const auto& r : std::as_const(m_b->relationsMeta))
        trouve = trouve || r.nom.compare(nom, Qt::CaseInsensitive) == 0;
    if (!trouve) leveJet(3265);
    Curseur s(m_b->prepare(QStringLiteral("DELETE FROM MSysVzRelations WHERE Nom = ?1")));
    lie(s, 1, vb::Variant(nom));
    m_b->avantEcriture();
    m_b->pas(s, nom, true);
    m_b->schemaChange();
}

// ================================================================== query definitions

QString QueryDef::Name() const
{
    return m_p->nom;
}

QString QueryDef::SQL() const
{
    return m_p->sql;
}

void QueryDef::setSQL(const QString& sql)
{
    m_p->base->verifieOuverte();
    jetsql::translate(sql, *m_p->base); // raises the syntax errors now, as Jet does
    m_p->sql = sql;
    // A query without a name is temporary and has no row to update. For a named one the text was
    // translated above, so SQL with a syntax error does not replace the working version.
    if (!m_p->nom.isEmpty()) {
        Curseur s(m_p->base->prepare(QStringLiteral("UPDATE MSysVzRequetes SET Texte = ?2 WHERE Nom = ?1")));
        lie(s, 1, vb::Variant(m_p->nom));
        lie(s, 2, vb::Variant(sql));
        m_p->base->avantEcriture();
        m_p->base->pas(s, m_p->nom, true);
        m_p->base->schemaChange();
    }
}

void QueryDef::setParameter(const QString& nom, const vb::Variant& valeur)
{
    // The key is normalised, so the value is found whether or not the name was given with
    // brackets, and in any case.
    m_p->parametres.insert(detail::nomParametre(nom), valeur);
}

QStringList QueryDef::parameterNames() const
{
    // Translates the SQL anew on each call, so the list follows the current text and the current
    // tables. It can raise if the text no longer translates.
    return jetsql::translate(m_p->sql, *m_p->base).parametres;
}

Recordset QueryDef::OpenRecordset(int type, int options) const
{
    return Recordset(
        ouvreRecordset(m_p->base, m_p->sql, type ? type : dbOpenDynaset, options, 0, m_p->parametres));
}

void QueryDef::Execute(int options)
{
    // The count is kept here and copied to the database on the next line, so QueryDef and Database
    // both report this run until another one replaces it.
    m_p->base->executeJet(m_p->sql, options, m_p->parametres, &m_p->recordsAffected);
    m_p->base->recordsAffected = m_p->recordsAffected;
}

long QueryDef::RecordsAffected() const
{
    return m_p->recordsAffected;
}

void QueryDef::Close()
{
    // Closing forgets the parameter values and nothing else; the text stays, and the query can be
    // given new values and run again.
    m_p->parametres.clear();
}

// ================================================================== databases

BaseImpl& Database::impl() const
{
    // The gate for methods that need an open database: an unset or closed one raises 3420. Several
    // methods call it just for this check and ignore the result.
    if (!m_p || !m_p->db) leveJet(3420);
    return *m_p;
}

QString Database::Name() const
{
    return m_p ? m_p->chemin : QString();
}

bool Database::Updatable() const
{
    return !impl().lectureSeule;
}

Recordset Database::OpenRecordset(const QString& source, int type, int options, int verrouillage)
{
    impl();
    return Recordset(ouvreRecordset(m_p, source, type, options, verrouillage, {}));
}

void Database::Execute(const QString& sql, int options)
{
    // The call to impl() is evaluated before the arguments, so an unset database raises 3420
    // before m_p is dereferenced for the counter.
    impl().executeJet(sql, options, {}, &m_p->recordsAffected);
}

long Database::RecordsAffected() const
{
    return impl().recordsAffected;
}

TableDefs Database::tableDefs() const
{
    impl();
    return TableDefs(m_p);
}

TableDef Database::CreateTableDef(const QString& nom, int attributs) const
{
    impl();
    // Nothing is written yet: the table exists in the file once this definition is given to
    // TableDefs::Append.
    auto t = tableDef(m_p, nom, false);
    t->neuve.attributs = attributs;
    return TableDef(t);
}

Relations Database::relations() const
{
    impl();
    return Relations(m_p);
}

Relation Database::CreateRelation(
    const QString& nom, const QString& table, const QString& etrangere, int attributs) const
{
    impl();
    auto r = std::make_shared<RelationImpl>();
    r->base = m_p;
    r->meta.nom = nom;
    r->meta.table = table;
    r->meta.etrangere = etrangere;
    r->meta.attributs = attributs;
    return Relation(r);
}

// An empty name makes a temporary query that is not saved. Non-empty SQL is translated first, so a
// syntax error stops the call before a row is written; empty SQL is accepted and can be supplied
// later through setSQL.
QueryDef Database::CreateQueryDef(const QString& nom, const QString& sql)
{
    BaseImpl& b = impl();
    auto q = std::make_shared<QueryDefImpl>();
    q->base = m_p;
    if (!sql.isEmpty()) jetsql::translate(sql, b);
    q->sql = sql;
    if (!nom.isEmpty()) {
        // Queries and tables share one set of names, since either can be used as a source in SQL.
        if (b.requete(nom) || b.tableMeta(nom)) leveJet(3012, { nom });
        b.assureMetadonnees();
        Curseur s(b.prepare(QStringLiteral("INSERT INTO MSysVzRequetes VALUES(?1, ?2)")));
        lie(s, 1, vb::Variant(nom));
        lie(s, 2, vb::Variant(sql));
        b.avantEcriture();
        b.pas(s, nom, true);
        b.schemaChange();
        // Set once the row is in place, because a non-empty name is what makes setSQL update the
        // stored text.
        q->nom = nom;
    }
    return QueryDef(q);
}

QueryDef Database::QueryDefs(const QString& nom) const
{
    BaseImpl& b = impl();
    const auto it = b.requetes.constFind(nom.toLower());
    if (it == b.requetes.constEnd()) leveJet(3265);
    auto q = std::make_shared<QueryDefImpl>();
    q->base = m_p;
    // Each entry holds the name, a line break, then the SQL. The name ends at the first break and
    // the rest is text, so "Ventes", break, "SELECT *", break, "FROM V" keeps its second break in
    // the SQL. A query name must therefore contain no line break.
    q->nom = it.value().section(QLatin1Char('\n'), 0, 0);
    q->sql = it.value().section(QLatin1Char('\n'), 1);
    return QueryDef(q);
}

QStringList Database::queryDefNames() const
{
    QStringList r;
    for (const QString& v : std::as_const(impl().requetes))
        r << v.section(QLatin1Char('\n'), 0, 0);
    r.sort(Qt::CaseInsensitive);
    return r;
}

void Database::deleteQueryDef(const QString& nom)
{
    BaseImpl& b = impl();
    if (!b.requete(nom)) leveJet(3265);
    Curseur s(b.prepare(QStringLiteral("DELETE FROM MSysVzRequetes WHERE Nom = ?1")));
    lie(s, 1, vb::Variant(nom));
    b.avantEcriture();
    b.pas(s, nom, true);
    b.schemaChange();
}

Properties Database::properties() const
{
    impl();
    return Properties(m_p->props);
}

Property Database::CreateProperty(const QString& nom, int type, const vb::Variant& valeur) const
{
    return Property::cree(nom, type, valeur);
}

// The database holds its recordsets weakly, so those already destroyed are skipped, as are those
// closed but still held by a caller.
QList<Recordset> Database::Recordsets() const
{
    QList<Recordset> r;
    if (!m_p) return r;
    for (const auto& w : std::as_const(m_p->recordsets))
        if (auto x = w.lock())
            if (!x->ferme) r.append(Recordset(x));
    return r;
}

void Database::Close()
{
    if (m_p) m_p->ferme();
}

// ================================================================== workspaces

QString Workspace::Name() const
{
    return m_p->nom;
}

namespace {

    // Shared by opening and creating. The property getters are set up first, then the file is
    // opened, and the workspace learns of the database last.
    std::shared_ptr<BaseImpl> ouvreBase(const std::shared_ptr<WorkspaceImpl>& ws, const QString& chemin,
        bool exclusif, bool lecture, bool creation, const QString& locale, int options = 0)
    {
        auto b = std::make_shared<BaseImpl>();
        b->ws = ws;
        b->props = nouvellesProprietes();
        b->props->base = b;
        b->props->objet = QString();
        std::weak_ptr<BaseImpl> w = b;
        b->props->nomsIntegres
            = { QStringLiteral("Name"), QStringLiteral("Updatable"), QStringLiteral("Version") };
        b->props->integree = [w](const QString& n) -> std::optional<vb::Variant> {
            auto x = w.lock();
            if (!x) return std::nullopt;
            if (n == QLatin1String("Name")) return vb::Variant(x->chemin);
            if (n == QLatin1String("Updatable")) return vb::Variant(!x->lectureSeule);
            // What remains is Version, a fixed text; a new built-in name needs its own test above
            // this line.
            return vb::Variant(QStringLiteral("4.0"));
        };
        // The option asks for pages of 64 x 1024 = 65536 bytes; without it the argument is 0.
        b->ouvre(chemin, exclusif, lecture, creation, (options & dbPages64Ko) ? 65536 : 0);
        if (creation) {
            Curseur s(b->prepare(QStringLiteral("INSERT OR REPLACE INTO MSysVzInfo VALUES('Locale', ?1)")));
            lie(s, 1, vb::Variant(locale));
            b->pas(s, chemin, true);
        }
        // Reached only if opening succeeded, so the workspace lists no half-open database. The
        // entry is weak: the database lives as long as its handles do, and transactions skip
        // entries that have gone.
        ws->bases.append(b);
        return b;
    }

} // namespace

Database Workspace::OpenDatabase(
    const QString& chemin, bool exclusif, bool lectureSeule, const QString& connect)
{
    // ";pwd=..." and the like: a plain SQLite file has no password to check.
    Q_UNUSED(connect);
    return Database(ouvreBase(m_p, chemin, exclusif, lectureSeule, false, {}));
}

Database Workspace::CreateDatabase(const QString& chemin, const QString& locale, int options)
{
    // The dbCreationSeule option is what becomes the exclusive flag of the opening.
    return Database(ouvreBase(m_p, chemin, (options & dbCreationSeule) != 0, false, true, locale, options));
}

QList<Database> Workspace::Databases() const
{
    QList<Database> r;
    for (const auto& w : std::as_const(m_p->bases))
        if (auto b = w.lock())
            if (b->db) r.append(Database(b));
    return r;
}

void Workspace::BeginTrans()
{
    // Tested before the increment: the fifth nested level is accepted and a sixth BeginTrans
    // raises 3003.
    if (m_p->profondeur >= 5) leveJet(3003);
    // Each database begins its levels with its first write inside them.
    ++m_p->profondeur;
}

void Workspace::CommitTrans(int options)
{
    Q_UNUSED(options); // every commit goes through to the disk
    if (m_p->profondeur == 0) leveJet(3034);
    // A database takes part if its own depth has reached the workspace's, meaning it wrote inside
    // this level. With the workspace at 2, a database that last wrote at level 1 is left alone
    // until the outer commit.
    for (const auto& w : std::as_const(m_p->bases))
        if (auto b = w.lock())
            if (b->db && b->profondeur == m_p->profondeur) b->valide();
    // Lowered after the databases have committed, so if one of them raises the level is still open
    // and can be rolled back.
    --m_p->profondeur;
}

void Workspace::Rollback()
{
    if (m_p->profondeur == 0) leveJet(3034);
    // Same rule as for a commit: databases that wrote nothing at this level have nothing to undo,
    // and their outer levels are untouched.
    for (const auto& w : std::as_const(m_p->bases))
        if (auto b = w.lock())
            if (b->db && b->profondeur == m_p->profondeur) b->annule();
    --m_p->profondeur;
}

int Workspace::transactionDepth() const
{
    return m_p->profondeur;
}

void Workspace::Close()
{
    // Closes databases even while callers still hold handles to them; such handles then raise 3420
    // where they need an open file. The depth goes back to 0, so the workspace can be used again.
    for (const auto& w : std::as_const(m_p->bases))
        if (auto b = w.lock()) b->ferme();
    m_p->bases.clear();
    m_p->profondeur = 0;
}

// ================================================================== engine

MoteurDao::MoteurDao()
{
    // Construction and reset go through the same routine, so the default settings stand in one
    // place.
    reinitialise();
}

MoteurDao& DBEngine()
{
    // Created at the first call and shared by the whole process; C++ guarantees that this
    // initialisation runs once even with several threads.
    static MoteurDao m;
    return m;
}

// Closes the databases before dropping the workspaces, then restores the defaults. The lock
// settings make 20 tries x 100 = 2000 milliseconds where videJournal multiplies them.
void MoteurDao::reinitialise()
{
    for (const auto& w : std::as_const(m_workspaces))
        Workspace(w).Close();
    m_workspaces.clear();
    lockRetry = 20;
    lockDelay = 100;
    pageTimeout = 5000;
    // Write-ahead logging is on unless the variable holds a non-zero integer: unset, empty or
    // non-numeric text reads as 0 and leaves it on, while "1" turns it off.
    journalWal = qEnvironmentVariableIntValue("VZ_SANS_WAL") == 0;
    nomOrdinateur = QSysInfo::machineHostName().toUpper();
    utilisateur = QStringLiteral("Admin");
}

Workspace MoteurDao::Workspaces(int i)
{
    // The default workspace is made at first use, whatever index is asked for, so index 0 is valid
    // from the start.
    if (m_workspaces.isEmpty()) {
        auto w = std::make_shared<WorkspaceImpl>();
        w->nom = QStringLiteral("#Default Workspace#");
        m_workspaces.append(w);
    }
    if (i < 0 || i >= m_workspaces.size()) leveJet(3265);
    return Workspace(m_workspaces[i]);
}

int MoteurDao::workspaceCount() const
{
    // Counts the default workspace even before it has been created, in agreement with
    // Workspaces(0).
    return std::max<int>(1, m_workspaces.size());
}

Workspace MoteurDao::CreateWorkspace(const QString& nom)
{
    // Forces the default workspace into place 0 before a named one is added; without it the first
    // named workspace would become the default.
    Workspaces(0);
    auto w = std::make_shared<WorkspaceImpl>();
    w->nom = nom;
    m_workspaces.append(w);
    return Workspace(w);
}

void MoteurDao::CompactDatabase(const QString& source, const QString& destination, const QString& locale)
{
    Q_UNUSED(locale);
    const QString dst = win::cheminLinux(destination);
    if (QFileInfo::exists(dst)) leveJet(3204);
    // Compaction needs the file to itself, as Jet does.
    auto b = std::make_shared<BaseImpl>();
    try {
        // Opened exclusively. Error 3051 from the opening is reported as 3356 with the source
        // path; other errors pass unchanged.
        b->ouvre(source, true, false, false);
    } catch (const vb::Erreur& e) {
        if (e.numero() == 3051) leveJet(3356, { source });
        throw;
    }
    if (!QFileInfo(dst).absoluteDir().exists()) leveJet(3044, { QFileInfo(destination).path() });
    // The copy is written aside and takes its name only once whole, so that a failed
    // compaction never leaves a destination that looks usable.
    const QString provisoire = dst + QStringLiteral(".vz-compactage");
    // A copy left by an interrupted run would block this one, as VACUUM INTO refuses a target file
    // that already has content.
    QFile::remove(provisoire);
    {
        // Removes the partial copy if preparing or running the statement raises. It is dismissed
        // once the copy is whole, so the rename below still finds it.
        auto efface = qScopeGuard([&] { QFile::remove(provisoire); });
        // SQLite takes the target as an expression, so the path is bound as a parameter and needs
        // no quoting.
        Curseur s(b->prepare(QStringLiteral("VACUUM INTO ?1")));
        lie(s, 1, vb::Variant(provisoire));
        b->pas(s, destination, true);
        efface.dismiss();
    }
    if (!win::renomme(provisoire, dst)) {
        // The guard above has already been dismissed, so the copy has to be removed by hand here.
        QFile::remove(provisoire);
        leveJet(3204);
    }
}

void MoteurDao::RepairDatabase(const QString& chemin)
{
    auto b = std::make_shared<BaseImpl>();
    try {
        b->ouvre(chemin, true, false, false);
    } catch (const vb::Erreur& e) {
        if (e.numero() == 3051) leveJet(3356, { chemin });
        throw;
    }
    const auto verifie = [&](const QString& pragma) {
        Curseur s(b->prepare(pragma));
        b->pas(s, chemin, false);
        return texteColonne(s, 0) == QLatin1String("ok");
    };
    // The full integrity check, in two parts: the pages and the rows of every table, then the
    // indexes against their tables in a few scans rather than one seek per row and index. A sound
    // file is only read.
    const bool structure = verifie(QStringLiteral("PRAGMA quick_check"));
    if (structure && indexConformes(b->db)) return;
    // Every index rebuilt from its table; a table the rebuild cannot read is a damaged file, a
    // unique index its rows make impossible stays 3022.
    try {
        b->exec(QStringLiteral("REINDEX"));
    } catch (const vb::Erreur&) {
        // The first check tells the two causes apart. If the pages and rows were sound, the
        // failure comes from the data, such as duplicates under a unique index, and the original
        // error is kept; otherwise the file is reported as damaged.
        if (structure) throw;
        leveJet(3049, { chemin });
    }
    // Rebuilding repairs indexes and not tables, so damage elsewhere may remain. The full check
    // decides whether the repair counts as a success.
    if (!verifie(QStringLiteral("PRAGMA integrity_check"))) leveJet(3049, { chemin });
}

// Moves the contents of the write-ahead file into the database and cuts that file to zero length.
// It is a best effort: results are not reported, and a busy or unreadable file leaves things as
// they are. It uses its own plain connection, opened without the flag that would create a missing
// file.
void MoteurDao::videJournal(const QString& chemin)
{
    const QString reel = win::cheminLinux(chemin);
    if (!QFileInfo::exists(cheminJournalWal(reel))) return;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(
            QFile::encodeName(reel).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
        == SQLITE_OK) {
        // Waits up to the product of the two settings, 20 x 100 = 2000 milliseconds by default.
        // The bounds keep it from going negative: a negative retry count means no wait, and a
        // delay below 1 counts as 1.
        sqlite3_busy_timeout(db, std::max(0, lockRetry) * std::max(1, lockDelay));
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    }
    // Also needed when the opening failed, because SQLite usually hands back a handle even then;
    // closing a null one does nothing.
    sqlite3_close_v2(db);
}

void MoteurDao::Idle(int action)
{
    // The actions are bits and are tested separately, so one call can ask for both.
    if (action & dbRefreshCache) ++etat().rafraichissement;
    // Jet's read locks are SQLite's unfinished reads: reading them through frees the file
    // for the other workstations' writes (forward-only ones keep theirs, to stay small).
    if (action & dbFreeLocks)
        for (const auto& w : std::as_const(m_workspaces))
            for (const auto& wb : std::as_const(w->bases))
                if (auto b = wb.lock(); b && b->db) b->videCurseursOuverts();
}

void MoteurDao::SetOption(int option, const vb::Variant& valeur)
{
    // The new values take effect where they are next read; videJournal, for instance, picks up the
    // retry count and delay at its next call.
    switch (option) {
    case dbLockRetry:
        lockRetry = vb::CLng(valeur);
        break;
    case dbLockDelay:
        lockDelay = vb::CLng(valeur);
        break;
    case dbPageTimeout:
        pageTimeout = vb::CLng(valeur);
        break;
    default:
        break; // the other Jet settings have no equivalent here
    }
}

} // namespace dao
