#include "base_test.h"

#include "platform/jetsql/fonctions.h"
#include "platform/jetsql/quote.h"

#include <stdexcept>

namespace jetsql::test {

std::optional<QString> SchemaTest::table(const QString& nom) const
{
    for (const TableTest& t : tables)
        if (t.nom.compare(nom, Qt::CaseInsensitive) == 0) return t.nom;
    return std::nullopt;
}

QList<Colonne> SchemaTest::colonnes(const QString& table) const
{
    for (const TableTest& t : tables)
        if (t.nom == table) return t.colonnes;
    return {};
}

std::optional<QString> SchemaTest::requete(const QString& nom) const
{
    for (auto it = requetes.begin(); it != requetes.end(); ++it)
        if (it.key().compare(nom, Qt::CaseInsensitive) == 0) return it.value();
    return std::nullopt;
}

void execute(sqlite3* db, const QString& sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string m = err ? err : "?";
        sqlite3_free(err);
        throw std::runtime_error(m + " in " + sql.toStdString());
    }
}

static QString declare(int type)
{
    switch (type) {
    case TypeTexte:
    case TypeMemo:
        return QStringLiteral("TEXT COLLATE JET");
    case TypeDate:
    case TypeDouble:
    case TypeSimple:
    case TypeMonetaire:
        return QStringLiteral("REAL");
    default:
        return QStringLiteral("INTEGER");
    }
}

void creeTable(sqlite3* db, SchemaTest& schema, const QString& nom, const QList<Colonne>& colonnes)
{
    QStringList defs;
    for (const Colonne& c : colonnes)
        defs.append(u'"' + c.nom + QLatin1StringView("\" ") + declare(c.type));
    execute(db, QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(nom, defs.join(QLatin1StringView(", "))));
    schema.tables.append({ nom, colonnes });
    schema.v = nouvelleVersion();
}

sqlite3* ouvre(const QString& chemin)
{
    sqlite3* db = nullptr;
    sqlite3_open(chemin.toUtf8().constData(), &db);
    registerFunctions(db);
    return db;
}

static QString texteValeur(sqlite3_stmt* s, int i)
{
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_NULL:
        return QStringLiteral("Null");
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(s, i));
    case SQLITE_FLOAT:
        return QString::number(sqlite3_column_double(s, i), 'g', 15);
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)));
    }
}

QString lignes(sqlite3* db, const SchemaInfo& schema, const QString& jet, const QStringList& parametres)
{
    const Statement st = translate(jet, schema);
    for (const Attache& a : st.attaches)
        execute(db, QStringLiteral("ATTACH DATABASE %1 AS \"%2\"").arg(sqlTexte(a.chemin), a.alias));
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, st.sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errmsg(db)) + " in " + st.sql.toStdString());
    for (int i = 0; i < parametres.size(); ++i)
        sqlite3_bind_text(s, i + 1, parametres[i].toUtf8().constData(), -1, SQLITE_TRANSIENT);
    QStringList r;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        QStringList l;
        for (int i = 0; i < sqlite3_column_count(s); ++i)
            l.append(texteValeur(s, i));
        r.append(l.join(u'|'));
    }
    QString resultat = r.join(u';');
    if (rc != SQLITE_DONE) {
        int n = -1;
        QString d;
        erreurDeFonction(QString::fromUtf8(sqlite3_errmsg(db)), n, d);
        resultat = QStringLiteral("ERR %1").arg(n);
    }
    sqlite3_finalize(s);
    for (const Attache& a : st.attaches)
        execute(db, QStringLiteral("DETACH DATABASE \"%1\"").arg(a.alias));
    return resultat;
}

void remplit(sqlite3* db, SchemaTest& schema)
{
    creeTable(db, schema, QStringLiteral("PlanCP"),
        { { QStringLiteral("Compte"), TypeTexte, 15 }, { QStringLiteral("Nom"), TypeTexte, 50 },
            { QStringLiteral("TypeTVA"), TypeTexte, 1 }, { QStringLiteral("Lettrable"), TypeBooleen, 1 } });
    creeTable(db, schema, QStringLiteral("Journaux"),
        { { QStringLiteral("Code"), TypeTexte, 3 }, { QStringLiteral("Nom"), TypeTexte, 30 },
            { QStringLiteral("Type"), TypeTexte, 1 }, { QStringLiteral("DernMoisClot"), TypeDate, 8 } });
    creeTable(db, schema, QStringLiteral("EcrEnt"),
        { { QStringLiteral("Piece"), TypeEntierLong, 4 }, { QStringLiteral("Journal"), TypeTexte, 3 },
            { QStringLiteral("Date"), TypeDate, 8 }, { QStringLiteral("LibPiece"), TypeTexte, 50 },
            { QStringLiteral("Debit"), TypeDouble, 8 }, { QStringLiteral("Credit"), TypeDouble, 8 } });
    creeTable(db, schema, QStringLiteral("Ecritures"),
        { { QStringLiteral("Numero"), TypeEntierLong, 4 }, { QStringLiteral("Piece"), TypeEntierLong, 4 },
            { QStringLiteral("Compte"), TypeTexte, 15 }, { QStringLiteral("Date"), TypeDate, 8 },
            { QStringLiteral("Débit"), TypeDouble, 8 }, { QStringLiteral("Crédit"), TypeDouble, 8 },
            { QStringLiteral("Montant"), TypeMonetaire, 8 }, { QStringLiteral("Sens"), TypeEntier, 2 },
            { QStringLiteral("CarLett"), TypeTexte, 3 } });
    // Dates: 45292 is 01/01/2024, 45323 is 01/02/2024.
    execute(db,
        QStringLiteral(
            "INSERT INTO PlanCP VALUES ('401000','Fournisseurs','0',-1), ('411000','Clients','I',-1),"
            " ('411DUP','Dupont','A',-1), ('4110éric','Éric','E',0), ('4110eric','Eric','E',0), "
            "('4110erica','Erica','E',0),"
            " ('512000','Banque','0',0), ('607000','Achats','1',0), ('707000','Ventes','2',0);"
            "INSERT INTO Journaux VALUES ('ACH','Achats','A',45322), ('VTE','Ventes','V',NULL), "
            "('BQ1','Banque','T',NULL);"
            "INSERT INTO EcrEnt VALUES (1,'ACH',45292,'Facture A',120.5,120.5), (2,'VTE',45323,'Facture "
            "B',300,300),"
            " (3,'BQ1',45323.5,'Règlement',80,75);"
            "INSERT INTO Ecritures VALUES (1,1,'607000',45292,100.5,0,100.5,1,''), "
            "(2,1,'401000',45292,0,120.5,120.5,-1,'AA'),"
            " (3,1,'445660',45292,20,0,20,1,''), (4,2,'411000',45323,300,0,300,1,'AA'), "
            "(5,2,'707000',45323,0,300,300,-1,''),"
            " (6,3,'512000',45323.5,80,0,80,1,NULL), (7,3,'411DUP',45323.5,0,75,75,-1,'')"));
}

} // namespace jetsql::test
