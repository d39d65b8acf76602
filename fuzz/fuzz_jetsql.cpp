// The Jet SQL dialect: any text is translated (or refused with a VB error), and what translates is
// run on a small database with the dialect's functions, bounded in time.

#include "commun.h"

#include "platform/jetsql/jetsql.h"
#include "platform/vb/erreur.h"

#include <sqlite3.h>

namespace {

// Describes to the translator the two tables that base() creates in SQLite. Names and columns must
// match there, or translated text would fail to prepare and the functions would go unexercised.
class Schema : public jetsql::SchemaInfo
{
public:
    // The match ignores case but answers the declared spelling, so "plancp" comes back as
    // "PlanCP", the form the case-sensitive test in colonnes() expects.
    std::optional<QString> table(const QString& nom) const override
    {
        for (const QString& t : { QStringLiteral("PlanCP"), QStringLiteral("Ecritures") })
            if (t.compare(nom, Qt::CaseInsensitive) == 0) return t;
        return std::nullopt;
    }
    QList<jetsql::Colonne> colonnes(const QString& table) const override
    {
        using namespace jetsql;
        if (table == u"PlanCP")
            return { { QStringLiteral("Compte"), TypeTexte, 13 },
                { QStringLiteral("Intitule"), TypeTexte, 30 }, { QStringLiteral("Solde"), TypeMonetaire } };
        // Any name other than PlanCP gets the columns of Ecritures.
        return { { QStringLiteral("Numero"), TypeEntierLong, 0, true },
            { QStringLiteral("Compte"), TypeTexte, 13 }, { QStringLiteral("DateEcr"), TypeDate },
            { QStringLiteral("Debit"), TypeDouble }, { QStringLiteral("Lettre"), TypeBooleen } };
    }
    std::optional<QString> index(const QString&, const QString&) const override { return std::nullopt; }
    QString cheminBase(const QString&) const override { return {}; }
    quint64 version() const override { return m_version; }

private:
    quint64 m_version = jetsql::nouvelleVersion();
};

sqlite3* base()
{
    static sqlite3* db = [] {
        sqlite3* d = nullptr;
        sqlite3_open(":memory:", &d);
        // Must precede the CREATE TABLE statements, whose columns name the JET collation: SQLite
        // refuses one it does not know.
        jetsql::registerFunctions(d);
        sqlite3_exec(d,
            "CREATE TABLE PlanCP (Compte TEXT COLLATE JET, Intitule TEXT COLLATE JET, Solde REAL);"
            "CREATE TABLE Ecritures (Numero INTEGER PRIMARY KEY AUTOINCREMENT, Compte TEXT COLLATE JET,"
            " DateEcr REAL, Debit REAL, Lettre INTEGER);"
            "INSERT INTO PlanCP VALUES ('401000', 'Fournisseurs', -12.5), ('411000', 'Clients', NULL);"
            "INSERT INTO Ecritures (Compte, DateEcr, Debit, Lettre) VALUES ('401000', 45323.5, 0.1, -1),"
            " ('411000', -700000, 1e300, 0), (NULL, NULL, NULL, NULL);",
            nullptr, nullptr, nullptr);
        return d;
    }();
    return db;
}

// Runs one translated statement on the shared database and undoes its writes, so that each input
// starts from the same rows.
void execute(const jetsql::Statement& st)
{
    if (st.sql.isEmpty() || !st.attaches.isEmpty()) return;
    sqlite3* db = base();
    // A statement that would run for long (the tables joined to themselves many times) is stopped.
    static int pas = 0;
    pas = 0;
    // SQLite calls this about every 1000 virtual machine steps; the 201st call returns 1 and
    // interrupts the statement, after some 201,000 steps. The count is static because a lambda
    // passed as a C callback cannot capture.
    sqlite3_progress_handler(
        db, 1000, [](void*) { return ++pas > 200 ? 1 : 0; }, nullptr);
    sqlite3_exec(db, "SAVEPOINT essai", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    const QByteArray sql = st.sql.toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &s, nullptr) == SQLITE_OK) {
        // Parameters are numbered from 1 and each receives its own number: the second is bound to
        // 2.
        for (int i = 1; i <= sqlite3_bind_parameter_count(s); ++i)
            sqlite3_bind_int(s, i, i);
        for (int lignes = 0; lignes < 1000 && sqlite3_step(s) == SQLITE_ROW; ++lignes) {
            // Asking for text makes SQLite convert every value, NULL and 1e300 included.
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                sqlite3_column_text(s, c);
        }
    }
    // Finalized before the rollback, so no statement is still pending; a failed prepare leaves
    // null, which SQLite accepts here.
    sqlite3_finalize(s);
    // ROLLBACK TO undoes the changes but keeps the savepoint open; RELEASE then removes it.
    sqlite3_exec(db, "ROLLBACK TO essai; RELEASE essai", nullptr, nullptr, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    static const Schema schema;
    const QString texte = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        execute(jetsql::translate(texte, schema));
    } catch (const vb::Erreur&) {
    }
    // A separate try, so text refused as a statement is still tried as a condition. Only
    // vb::Erreur counts as a refusal; another exception ends the run.
    try {
        jetsql::translateCondition(texte, QStringLiteral("Ecritures"), schema);
    } catch (const vb::Erreur&) {
    }
    return 0;
}
