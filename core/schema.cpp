#include "core/schema.h"
#include "core/processus.h"

#include "core/modbase.h"
#include "platform/dao/transaction.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "platform/win/chemins.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QTemporaryDir>

#include <memory>

namespace core::schema {

namespace {

    bool memeNom(const QString& a, const QString& b)
    {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    }

    // Writes the property again when the list has one of that name.
    void ecritPropriete(QList<Propriete>& proprietes, const Propriete& propriete)
    {
        for (Propriete& p : proprietes)
            if (memeNom(p.nom, propriete.nom)) {
                p = propriete;
                return;
            }
        proprietes.append(propriete);
    }

    template <class T> const T* parNom(const QList<T>& liste, const QString& nom)
    {
        for (const T& x : liste)
            if (memeNom(x.nom, nom)) return &x;
        return nullptr;
    }

    bool estTexte(int type)
    {
        return type == dao::dbText || type == dao::dbMemo;
    }

    // The declared field list "+A;-B" in the form the engine gives back ("+A;-B" too, "+" implicit).
    QString normaliseChamps(const QString& liste)
    {
        QStringList r;
        for (QString c : liste.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            c = c.trimmed();
            if (!c.startsWith(QLatin1Char('+')) && !c.startsWith(QLatin1Char('-')))
                c.prepend(QLatin1Char('+'));
            r << c.toLower();
        }
        return r.join(QLatin1Char(';'));
    }

    QString champsIndex(const dao::Index& ix)
    {
        QStringList r;
        const dao::Fields f = ix.fields();
        for (int i = 0; i < f.Count(); ++i) {
            const dao::Field c = f(i);
            r << ((c.Attributes() & dao::dbDescending) ? QStringLiteral("-") : QStringLiteral("+"))
                    + c.Name().toLower();
        }
        return r.join(QLatin1Char(';'));
    }

    bool ecrit(const dao::Field& f, const Propriete& p)
    {
        return EcritProprieteChamp(f, p.nom, p.type, p.valeur);
    }

    // The declared default as a value SQL can write into the rows that lack one.
    QString defautSql(const Champ& c)
    {
        if (!estTexte(c.type)) return c.defaut.isEmpty() ? QStringLiteral("0") : c.defaut;
        QString d = c.defaut;
        if (d.size() >= 2 && d.startsWith(QLatin1Char('"')) && d.endsWith(QLatin1Char('"')))
            d = d.mid(1, d.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return jetsql::sqlTexte(d);
    }

    void comparePropriete(QList<Ecart>& r, const dao::Properties& props, const Propriete& p,
        const QString& table, const QString& objet)
    {
        const vb::Variant v = LitPropriete(props, p.nom);
        const QString nom = objet.isEmpty() ? p.nom : objet + QLatin1Char('.') + p.nom;
        if (v.isEmpty())
            r.append({ Ecart::ProprieteManquante, table, nom });
        else if (vb::CStr(v) != vb::CStr(p.valeur))
            r.append({ Ecart::ProprieteDifferente, table, nom });
    }

} // namespace

// ================================================================ declarations

Champ champ(const QString& nom, int type, int taille)
{
    Champ c;
    c.nom = nom;
    c.type = type;
    c.taille = taille;
    return c;
}

Champ texte(const QString& nom, int taille)
{
    return champ(nom, dao::dbText, taille);
}

Champ compteur(const QString& nom)
{
    Champ c = champ(nom, dao::dbLong);
    c.attributs = dao::dbAutoIncrField;
    return c;
}

Index indexSur(const QString& nom, const QString& champs, bool primaire, bool unique)
{
    Index x;
    x.nom = nom;
    x.champs = champs;
    x.primaire = primaire;
    x.unique = unique;
    return x;
}

const Champ* Table::champ(const QString& n) const
{
    return parNom(champs, n);
}
const Index* Table::indexNomme(const QString& n) const
{
    return parNom(index, n);
}
const Table* Base::table(const QString& n) const
{
    return parNom(tables, n);
}

Base* Registre::trouve(const QString& fichier)
{
    for (Base& b : m_bases)
        if (memeNom(b.fichier, fichier)) return &b;
    return nullptr;
}

void Registre::connais(const QString& fichier)
{
    if (!trouve(fichier)) {
        Base b;
        b.fichier = fichier;
        m_bases.append(b);
    }
}

void Registre::declare(const QString& fichier, const Table& table)
{
    connais(fichier);
    Base* b = trouve(fichier);
    if (b->table(table.nom))
        throw vb::Erreur(
            3010, QStringLiteral("La table '%1' de %2 est déclarée deux fois.").arg(table.nom, fichier));
    b->tables.append(table);
}

void Registre::declare(const QString& fichier, const Relation& relation)
{
    connais(fichier);
    Base* b = trouve(fichier);
    if (parNom(b->relations, relation.nom))
        throw vb::Erreur(3012,
            QStringLiteral("La relation '%1' de %2 est déclarée deux fois.").arg(relation.nom, fichier));
    b->relations.append(relation);
}

Table& Registre::declaree(const QString& fichier, const QString& table)
{
    // Through the list's non-const access: a registry copied from another one gets its own rows.
    if (Base* b = trouve(fichier))
        for (Table& candidate : b->tables)
            if (memeNom(candidate.nom, table)) return candidate;
    throw vb::Erreur(3265, QStringLiteral("La table '%1' de %2 n'est pas déclarée.").arg(table, fichier));
}

void Registre::ajouteLigne(const QString& fichier, const QString& table, const QList<QPair<QString, vb::Variant>>& valeurs)
{
    Table* t = &declaree(fichier, table);
    QList<vb::Variant> ligne(t->champs.size());
    for (const auto& [nom, valeur] : valeurs) {
        const Champ* c = t->champ(nom);
        if (!c) throw vb::Erreur(3265, QStringLiteral("Le champ '%1' de %2 n'est pas déclaré.").arg(nom, table));
        ligne[c - t->champs.constData()] = valeur;
    }
    t->lignes.append(ligne);
}

void Registre::ajoutePropriete(const QString& fichier, const QString& table, const Propriete& propriete)
{
    ecritPropriete(declaree(fichier, table).proprietes, propriete);
}

void Registre::ajouteProprieteChamp(
    const QString& fichier, const QString& table, const QString& champ, const Propriete& propriete)
{
    Table* t = &declaree(fichier, table);
    Champ* c = nullptr;
    for (Champ& candidat : t->champs)
        if (memeNom(candidat.nom, champ)) c = &candidat;
    if (!c) throw vb::Erreur(3265, QStringLiteral("Le champ '%1' de %2 n'est pas déclaré.").arg(champ, table));
    ecritPropriete(c->proprietes, propriete);
}

Registre& registre()
{
    // The declarations are the program's registrations: an owner made under it keeps them.
    return processus().crochet<Registre>();
}

void reinitialiseRegistre()
{
    registre() = Registre();
}

QStringList Registre::fichiers() const
{
    QStringList r;
    for (const Base& b : m_bases)
        r << b.fichier;
    return r;
}

const Base* Registre::base(const QString& fichier) const
{
    return const_cast<Registre*>(this)->trouve(fichier);
}

const Table* Registre::table(const QString& fichier, const QString& table) const
{
    const Base* b = base(fichier);
    return b ? b->table(table) : nullptr;
}

const Champ* Registre::champ(const QString& fichier, const QString& table, const QString& champ) const
{
    const Table* t = this->table(fichier, table);
    return t ? t->champ(champ) : nullptr;
}

// ================================================================ building

namespace {

    dao::Field creeChamp(const dao::TableDef& td, const Champ& c)
    {
        dao::Field f = td.CreateField(c.nom, c.type, c.taille);
        if (c.attributs) f.setAttributes(f.Attributes() | c.attributs);
        f.setRequired(c.requis);
        if (estTexte(c.type)) f.setAllowZeroLength(c.zeroOk);
        if (!c.defaut.isEmpty()) f.setDefaultValue(c.defaut);
        return f;
    }

    dao::Index creeIndex(const dao::TableDef& td, const Index& x)
    {
        dao::Index ix = td.CreateIndex(x.nom);
        ix.setFields(x.champs);
        ix.setPrimary(x.primaire);
        ix.setUnique(x.unique || x.primaire);
        ix.setIgnoreNulls(x.ignoreNulls);
        return ix;
    }

} // namespace

dao::TableDef CreeTableDef(const dao::Database& db, const Table& table)
{
    dao::TableDef td = db.CreateTableDef(table.nom);
    for (const Champ& c : table.champs)
        td.fields().Append(creeChamp(td, c));
    for (const Index& x : table.index)
        td.indexes().Append(creeIndex(td, x));
    return td;
}

void AppliqueProprietes(const dao::Database& db, const Table& table)
{
    const dao::TableDef td = db.tableDefs()(table.nom);
    for (const Propriete& p : table.proprietes)
        EcritProprieteTable(td, p.nom, p.type, p.valeur);
    for (const Champ& c : table.champs) {
        if (c.proprietes.isEmpty() || !td.fields().contains(c.nom)) continue;
        const dao::Field f = td.fields()(c.nom);
        for (const Propriete& p : c.proprietes)
            ecrit(f, p);
    }
    for (const Index& x : table.index) {
        if (x.proprietes.isEmpty() || !td.indexes().contains(x.nom)) continue;
        const dao::Index ix = td.indexes()(x.nom);
        for (const Propriete& p : x.proprietes)
            EcritProprieteIndex(ix, p.nom, p.type, p.valeur);
    }
}

void CreeTable(dao::Database& db, const Table& table)
{
    db.tableDefs().Append(CreeTableDef(db, table));
    db.tableDefs().Refresh();
    AppliqueProprietes(db, table);
    if (table.lignes.isEmpty()) return;
    dao::Recordset rs = db.OpenRecordset(table.nom, dao::dbOpenTable);
    for (const QList<vb::Variant>& ligne : table.lignes) {
        rs.AddNew();
        for (int i = 0; i < ligne.size() && i < table.champs.size(); ++i)
            if (!ligne.at(i).isEmpty()) rs(table.champs.at(i).nom) = ligne.at(i);
        rs.Update();
    }
    rs.Close();
}

void CreeRelation(dao::Database& db, const Relation& relation)
{
    dao::Relation r
        = db.CreateRelation(relation.nom, relation.table, relation.tableEtrangere, relation.attributs);
    for (const auto& [champ, etranger] : relation.champs) {
        dao::Field f = r.CreateField(champ);
        f.setForeignName(etranger);
        r.fields().Append(f);
    }
    db.relations().Append(r);
}

namespace {

    // A new database file holding every declared table and relation.
    void creeBaseNeuve(const QString& chemin, const Base& base)
    {
        // In a workspace of its own, the design written in one commit (one flush to the disk, not
        // one per table, field and index), whatever transaction the caller has open.
        dao::Workspace espace = dao::DBEngine().CreateWorkspace(QStringLiteral("CreationBase"));
        // Alone: nobody opens a file whose design is half written, and the rollback journal spares
        // the write-ahead log and its copy into the file at the close.
        dao::Database db = espace.CreateDatabase(chemin, dao::dbLangGeneral, base.optionsCreation | dao::dbCreationSeule);
        try {
            dao::Transaction transaction(espace);
            for (const Table& t : base.tables)
                CreeTable(db, t);
            for (const Relation& r : base.relations)
                CreeRelation(db, r);
            transaction.valide();
        } catch (const vb::Erreur&) {
            db.Close();
            espace.Close();
            throw;
        }
        db.Close();
        espace.Close();
    }

    // What makes a base what it is: every table, field, index, property, initial row and relation
    // of the declaration, in order; two declarations of the same fingerprint make the same file.
    class Empreinte
    {
    public:
        QByteArray resultat() const { return m_hash.result(); }
        void entier(qint64 n) { m_hash.addData(QByteArrayView(reinterpret_cast<const char*>(&n), sizeof n)); }
        void texte(const QString& t)
        {
            entier(t.size());
            m_hash.addData(QByteArrayView(reinterpret_cast<const char*>(t.constData()), t.size() * 2));
        }
        void valeur(const vb::Variant& v)
        {
            entier(static_cast<int>(v.kind()));
            entier(v.entierBrut());
            const double r = v.reelBrut();
            m_hash.addData(QByteArrayView(reinterpret_cast<const char*>(&r), sizeof r));
            texte(v.texteBrut());
            entier(v.octetsBrut().size());
            m_hash.addData(v.octetsBrut());
        }
        void proprietes(const QList<Propriete>& liste)
        {
            entier(liste.size());
            for (const Propriete& p : liste) {
                texte(p.nom);
                entier(p.type);
                valeur(p.valeur);
            }
        }
        void base(const Base& b)
        {
            entier(b.optionsCreation);
            entier(b.tables.size());
            for (const Table& t : b.tables) {
                texte(t.nom);
                proprietes(t.proprietes);
                entier(t.champs.size());
                for (const Champ& c : t.champs) {
                    texte(c.nom);
                    entier(c.type);
                    entier(c.taille);
                    entier(c.attributs);
                    texte(c.defaut);
                    entier(c.requis);
                    entier(c.zeroOk);
                    proprietes(c.proprietes);
                }
                entier(t.index.size());
                for (const Index& i : t.index) {
                    texte(i.nom);
                    texte(i.champs);
                    entier(i.primaire);
                    entier(i.unique);
                    entier(i.ignoreNulls);
                    proprietes(i.proprietes);
                }
                entier(t.lignes.size());
                for (const QList<vb::Variant>& ligne : t.lignes) {
                    entier(ligne.size());
                    for (const vb::Variant& v : ligne)
                        valeur(v);
                }
            }
            entier(b.relations.size());
            for (const Relation& r : b.relations) {
                texte(r.nom);
                texte(r.table);
                texte(r.tableEtrangere);
                entier(r.attributs);
                entier(r.champs.size());
                for (const auto& [champ, etranger] : r.champs) {
                    texte(champ);
                    texte(etranger);
                }
            }
        }

    private:
        QCryptographicHash m_hash { QCryptographicHash::Sha256 };
    };

    // The bases a process keeps to copy when its environment holds VZ_MODELES_BASES (the tests:
    // each makes the same few bases hundreds of times): the first of each design, by its
    // fingerprint, in a folder removed when the process ends.
    struct Modeles
    {
        QMutex verrou;
        std::unique_ptr<QTemporaryDir> dossier;
        QHash<QByteArray, QString> fichiers;
    };
    Modeles& modeles()
    {
        static Modeles m;
        return m;
    }

} // namespace

void CreeBase(const QString& chemin, const Base& base)
{
    const QString cible = win::cheminLinux(chemin);
    // Made as always when no copies are kept, or when the file exists (the engine's 3204).
    if (!qEnvironmentVariableIsSet("VZ_MODELES_BASES") || QFileInfo::exists(cible)) {
        creeBaseNeuve(chemin, base);
        return;
    }
    Modeles& m = modeles();
    const QMutexLocker garde(&m.verrou);
    if (!m.dossier) m.dossier = std::make_unique<QTemporaryDir>();
    if (!m.dossier->isValid()) {
        creeBaseNeuve(chemin, base);
        return;
    }
    Empreinte e;
    e.base(base);
    const QByteArray cle = e.resultat();
    QString modele = m.fichiers.value(cle);
    if (modele.isEmpty()) {
        modele = m.dossier->filePath(QStringLiteral("%1.mdb").arg(m.fichiers.size()));
        creeBaseNeuve(modele, base);
        // The lock file the engine leaves beside it is nobody's.
        QFile::remove(m.dossier->filePath(QStringLiteral("%1.ldb").arg(m.fichiers.size())));
        m.fichiers.insert(cle, modele);
    }
    if (!QFile::copy(modele, cible))
        throw vb::Erreur(vb::ErrAccesFichier, QStringLiteral("Impossible de créer le fichier %1.").arg(chemin));
}

QStringList CreeBasesMaitres(const QString& dossier, const Registre& registre, bool remplace)
{
    const QDir d(win::cheminLinux(dossier));
    QStringList faits;
    for (const QString& fichier : registre.fichiers()) {
        const QString cible = d.filePath(fichier);
        if (QFileInfo::exists(cible) && !remplace) continue;
        // Made aside and put in place whole, so that nobody opens a half-made master.
        const QString travail
            = d.filePath(QStringLiteral("~%1-%2").arg(QCoreApplication::applicationPid()).arg(fichier));
        QFile::remove(travail);
        try {
            CreeBase(travail, *registre.base(fichier));
        } catch (const vb::Erreur&) {
            QFile::remove(travail);
            throw;
        }
        // The lock file the engine leaves beside the work file is nobody's any more.
        const QFileInfo fi(travail);
        QFile::remove(fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".ldb")));
        if (remplace) QFile::remove(cible);
        if (!QFile::rename(travail, cible)) {
            QFile::remove(travail);
            if (!QFileInfo::exists(cible))
                throw vb::Erreur(vb::ErrAccesFichier, QStringLiteral("Impossible de créer le fichier %1.").arg(cible));
            continue; // another program made it meanwhile
        }
        faits << fichier;
    }
    return faits;
}

// ================================================================ comparing

QList<Ecart> CompareStructure(const dao::Database& db, const Base& base)
{
    QList<Ecart> r;
    for (const Table& t : base.tables) {
        if (!db.tableDefs().contains(t.nom)) {
            r.append({ Ecart::TableManquante, t.nom, QString() });
            continue;
        }
        const dao::TableDef td = db.tableDefs()(t.nom);
        for (const Propriete& p : t.proprietes)
            comparePropriete(r, td.properties(), p, t.nom, QString());
        for (const Champ& c : t.champs) {
            if (!td.fields().contains(c.nom)) {
                r.append({ Ecart::ChampManquant, t.nom, c.nom });
                continue;
            }
            const dao::Field f = td.fields()(c.nom);
            const bool tailleDiffere = c.type == dao::dbText && f.Size() != (c.taille > 0 ? c.taille : 50);
            if (f.Type() != c.type || tailleDiffere
                || (c.attributs & dao::dbAutoIncrField) != (f.Attributes() & dao::dbAutoIncrField))
                r.append({ Ecart::ChampDifferent, t.nom, c.nom });
            for (const Propriete& p : c.proprietes)
                comparePropriete(r, f.properties(), p, t.nom, c.nom);
        }
        for (const Index& x : t.index) {
            if (!td.indexes().contains(x.nom)) {
                r.append({ Ecart::IndexManquant, t.nom, x.nom });
                continue;
            }
            const dao::Index ix = td.indexes()(x.nom);
            if (champsIndex(ix) != normaliseChamps(x.champs) || ix.Primary() != x.primaire
                || ix.Unique() != (x.unique || x.primaire))
                r.append({ Ecart::IndexDifferent, t.nom, x.nom });
        }
    }
    for (const Relation& rel : base.relations) {
        bool trouvee = false;
        const dao::Relations rels = db.relations();
        for (int i = 0; i < rels.Count() && !trouvee; ++i)
            trouvee = memeNom(rels(i).Name(), rel.nom);
        if (!trouvee) r.append({ Ecart::RelationManquante, rel.table, rel.nom });
    }
    return r;
}

QList<Ecart> CompleteStructure(dao::Database& db, const Base& base)
{
    for (const Ecart& e : CompareStructure(db, base)) {
        const Table* t = base.table(e.table);
        try {
            switch (e.genre) {
            case Ecart::TableManquante:
                CreeTable(db, *t);
                break;
            case Ecart::ChampManquant: {
                const Champ& c = *t->champ(e.objet);
                dao::TableDef td = db.tableDefs()(t->nom);
                td.fields().Append(creeChamp(td, c));
                if (c.requis)
                    db.Execute(QStringLiteral("UPDATE [%1] SET [%2] = %3 WHERE ISNULL([%2])")
                                   .arg(t->nom, c.nom, defautSql(c)),
                        dao::dbFailOnError);
                AppliqueProprietes(db, *t);
                break;
            }
            case Ecart::IndexManquant: {
                dao::TableDef td = db.tableDefs()(t->nom);
                td.indexes().Append(creeIndex(td, *t->indexNomme(e.objet)));
                AppliqueProprietes(db, *t);
                break;
            }
            case Ecart::ProprieteManquante:
            case Ecart::ProprieteDifferente:
                AppliqueProprietes(db, *t);
                break;
            case Ecart::RelationManquante:
                for (const Relation& r : base.relations)
                    if (memeNom(r.nom, e.objet)) CreeRelation(db, r);
                break;
            case Ecart::ChampDifferent:
            case Ecart::IndexDifferent:
                break;
            }
        } catch (const vb::Erreur&) {
            // Reported below: what is still missing after the pass.
        }
    }
    db.tableDefs().Refresh();
    return CompareStructure(db, base);
}

void ReconstruitChamp(dao::Database& db, const QString& table, const Champ& champ)
{
    const QString temp = QStringLiteral("Temp_") + champ.nom;
    dao::TableDef td = db.tableDefs()(table);
    if (td.fields().contains(temp)) td.fields().Delete(temp);
    Champ provisoire = champ;
    provisoire.nom = temp;
    provisoire.requis = false; // the rows get their values after the field exists
    td.fields().Append(creeChamp(td, provisoire));
    try {
        const QString source = QStringLiteral("[") + champ.nom + QLatin1Char(']');
        const QString valeur = champ.type == dao::dbText && champ.taille > 0
            ? QStringLiteral("Left(%1, %2)").arg(source).arg(champ.taille)
            : source;
        db.Execute(QStringLiteral("UPDATE [%1] SET [%2] = %3").arg(table, temp, valeur), dao::dbFailOnError);
        const dao::Field ancien = td.fields()(champ.nom);
        const dao::Field nouveau = td.fields()(temp);
        // Every custom property: the built-in ones the new field already has.
        const dao::Properties anciennes = ancien.properties();
        for (int i = 0; i < anciennes.Count(); ++i) {
            const dao::Property p = anciennes(i);
            if (LitPropriete(nouveau.properties(), p.Name()).isEmpty())
                EcritProprieteChamp(nouveau, p.Name(), p.Type(), p.Value());
        }
    } catch (const vb::Erreur&) {
        td.fields().Delete(temp);
        throw;
    }
    // The engine deletes no field an index uses: those indexes are made again afterwards.
    QList<Index> indexes;
    for (int i = td.indexes().Count() - 1; i >= 0; --i) {
        const dao::Index ix = td.indexes()(i);
        Index x { ix.Name(), QString(), ix.Primary(), ix.Unique(), ix.IgnoreNulls(), {} };
        bool utilise = false;
        QStringList champs;
        for (int j = 0; j < ix.fields().Count(); ++j) {
            const dao::Field f = ix.fields()(j);
            utilise = utilise || memeNom(f.Name(), champ.nom);
            champs << ((f.Attributes() & dao::dbDescending) ? QStringLiteral("-") : QString()) + f.Name();
        }
        if (!utilise) continue;
        x.champs = champs.join(QLatin1Char(';'));
        indexes.prepend(x);
        td.indexes().Delete(x.nom);
    }
    // Its custom properties go with it, so that the new field's can take their place.
    dao::Properties proprietes = td.fields()(champ.nom).properties();
    for (int i = proprietes.Count() - 1; i >= 0; --i) {
        try {
            proprietes.Delete(proprietes(i).Name());
        } catch (const vb::Erreur&) {
            // a built-in property
        }
    }
    td.fields().Delete(champ.nom);
    td.fields()(temp).setName(champ.nom);
    for (const Index& x : std::as_const(indexes))
        td.indexes().Append(creeIndex(td, x));
    if (champ.requis) {
        db.Execute(QStringLiteral("UPDATE [%1] SET [%2] = %3 WHERE ISNULL([%2])")
                       .arg(table, champ.nom, defautSql(champ)),
            dao::dbFailOnError);
        db.tableDefs()(table).fields()(champ.nom).setRequired(true);
    }
    db.tableDefs().Refresh();
}

void RemplitValeursNulles(
    dao::Database& db, const QString& table, const QString& champ, const vb::Variant& valeur)
{
    db.Execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET [") + champ + QStringLiteral("] = ")
            + jetsql::sqlValeur(valeur) + QStringLiteral(" WHERE ISNULL([") + champ + QStringLiteral("])"),
        dao::dbFailOnError);
}

} // namespace core::schema
