/*
 * Tests a database file step by step and returns the reason for the first test that fails, or an
 * empty string. The first 16 bytes are compared before SQLite opens the file read-only, checks its
 * integrity and lists its tables, which must include msysvzinfo and those the caller names.
 */
#include "platform/dao/controle.h"

#include "platform/dao/interne.h"
#include "platform/jetsql/jetsql.h"
#include "platform/win/chemins.h"

#include <QFile>
#include <QUrl>
#include <sqlite3.h>

namespace dao {

QString ControleBase(const QString& chemin, const QStringList& tables)
{
    const QString reel = win::cheminLinux(chemin);
    {
        // Through SQLite's handle: the company may be open in this process (see debutFichierBase).
        const std::optional<QByteArray> entete = detail::debutFichierBase(reel, 16);
        if (!entete) return QStringLiteral("le fichier ne peut pas être lu");
        // The explicit length 16 counts the zero byte that ends the signature after its 15
        // characters.
        if (*entete != QByteArray("SQLite format 3\0", 16)) return QStringLiteral("le fichier n'est pas une base de données");
    }
    sqlite3* db = nullptr;
    // Read-only, and through a URI so that a name holding "?" or "#" is taken as it is.
    const QByteArray uri = "file:" + QUrl::fromLocalFile(reel).toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority)
        + "?mode=ro";
    QString raison;
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        raison = QStringLiteral("la base ne peut pas être ouverte");
    } else {
        // The collation and functions its indexes and views may name.
        jetsql::registerFunctions(db);
        // True only when the statement ran to its end, so an error midway isn't taken for a short
        // list. Rows are lower-cased for the comparisons below.
        const auto lignesDe = [db](const char* sql, QStringList& lignes) {
            sqlite3_stmt* s = nullptr;
            int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
            if (rc == SQLITE_OK)
                while ((rc = sqlite3_step(s)) == SQLITE_ROW)
                    lignes << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))).toLower();
            sqlite3_finalize(s);
            return rc == SQLITE_DONE;
        };
        // A sound file gives the single row "ok"; the argument 1 stops the check at the first
        // problem.
        QStringList integrite, noms;
        if (!lignesDe("PRAGMA integrity_check(1)", integrite) || integrite != QStringList { QStringLiteral("ok") })
            raison = QStringLiteral("la base est endommagée");
        else if (!lignesDe("SELECT name FROM sqlite_master WHERE type='table'", noms))
            raison = QStringLiteral("la base est illisible");
        else if (!noms.contains(QStringLiteral("msysvzinfo")))
            raison = QStringLiteral("le fichier n'est pas une base de ce logiciel");
        else
            for (const QString& t : tables)
                if (!noms.contains(t.toLower())) {
                    // Only the first missing table is reported, spelled as the caller gave it.
                    raison = QStringLiteral("la table %1 manque").arg(t);
                    break;
                }
    }
    // Reached after a failed open too, since SQLite may still have allocated a handle; a null one
    // is ignored.
    sqlite3_close_v2(db);
    return raison;
}

} // namespace dao
