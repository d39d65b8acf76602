// An ECX export of 1,000,000 entry lines (100,000 vouchers of 10 lines over ten journals, 10,000
// accounts, an analytic line on a tenth of the lines) against a baseline in the same run doing the
// same reads and the same output with nothing in between: the same rows read raw (SQLite, column
// by column, in the export's order), and the same document written by libxml2's text writer alone
// from its elements already in memory. Prints the processor time of each and the ratio (export /
// baseline; target 2), and the memory the export added (target: flat). Then the import's check run
// on that file against the file read by libxml2's reader alone (target 2, memory flat), and its
// import run against that reading plus the same rows inserted raw in one transaction (target 4).
// And the export wizard's ECR run (ECX written, then converted into ECR files) against the ECX
// export alone (target 2).
// Run on demand:
//   bench_exchange [vouchers, 100000 by default]

#include "bench/echec.h"
#include "bench/mesure.h"
#include "bench/societe_bench.h"
#include "core/ecranscript.h"
#include "core/processus.h"
#include "exchange/ecr.h"
#include "exchange/exportecx.h"
#include "exchange/importecx.h"
#include "exchange/lanceexport.h"
#include "exchange/moteurlocal.h"
#include "exchange/progression.h"
#include "platform/jetsql/jetsql.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <libxml/xmlreader.h>
#include <libxml/xmlwriter.h>
#include <sqlite3.h>
#include <sys/resource.h>

namespace {

// Builds a large company database, then times one export and one import of it against plain SQLite
// and libxml2 code doing the same work. Two things link the steps: the database file filled by
// remplit and the export.ecx file written from it, which the ECX baseline, the check and the
// import all read back. The order matters, because the export time is reused as the divisor of the
// ECR ratio and the plain reading time serves both import ratios. Before a ratio is printed the
// run checks that the expected lines or bytes came out, so a step that did less work ends the run
// instead of looking fast.
constexpr int kJournaux = 10;
// The SQL in remplit and the loops of insereBrut also write 10 and 10000 as plain numbers (i % 10,
// i % 10000), so a change to either constant has to be carried there, or lines would name accounts
// or journals that were not created.
constexpr int kComptes = 10000;

// Runs SQL that returns no rows and reports success as a bool, so that calls can be chained with
// && and stop at the first failure.
bool execute(sqlite3* db, const QString& sql)
{
    char* erreur = nullptr;
    const bool ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &erreur) == SQLITE_OK;
    if (!ok) std::fprintf(stderr, "%s\n", erreur);
    // The message is allocated by SQLite and must go back through sqlite3_free, which accepts the
    // null left when there was no error.
    sqlite3_free(erreur);
    return ok;
}

// Fills the company with `pieces` vouchers of 10 lines, using one INSERT ... SELECT per table over
// a generated series of integers. The values are pure functions of the row number, which is what
// lets insereBrut rebuild the same lines later without reading them.
bool remplit(const QString& chemin, long pieces)
{
    sqlite3* db = nullptr;
    sqlite3_open(chemin.toUtf8().constData(), &db);
    jetsql::registerFunctions(db);
    // Common prefix giving the rows i = 1 to %1. The count is put in with arg() before the rest of
    // the statement is appended, so the modulo signs and printf formats of that rest never pass
    // through arg().
    const QString n
        = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
    const bool ok = execute(db, QStringLiteral("BEGIN"))
        && execute(db,
            n.arg(kJournaux)
                + QStringLiteral("INSERT INTO \"Journaux\" (\"Code\", \"Nom\", \"Type\", \"CmptAtt\") SELECT "
                                 "'J' || (i - 1), "
                                 "'Journal ' || i, 'D', '471000' FROM n"))
        && execute(db,
            n.arg(kComptes)
                + QStringLiteral("INSERT INTO \"PlanCP\" (\"Compte\", \"Nom\", \"TxTVA\", \"TypeTVA\", "
                                 "\"DebitN\", \"CreditN\", "
                                 "\"FlCech\", \"FLCLET\") SELECT printf('4%05d000', i), 'Compte ' || i, 19.6, "
                                 "'F', i * 1.5, i, -1, 0 FROM n"))
        && execute(db,
            n.arg(20)
                + QStringLiteral(
                    "INSERT INTO \"PosteAna\" (\"Code\", \"Nom\") SELECT 'P' || i, 'Poste ' || i FROM n"))
        && execute(db,
            n.arg(pieces)
                + QStringLiteral("INSERT INTO \"EcrEnt\" (\"Piece\", \"Journal\", \"Date\", \"Devise\", "
                                 "\"Etat\", \"LibPiece\") "
                                 "SELECT i, 'J' || (i % 10), 39448 + i % 300, 'E', 2, 'Pièce ' || i FROM n"))
        && execute(db,
            n.arg(pieces * 10)
                + QStringLiteral(
                    "INSERT INTO \"Ecritures\" (\"Numero\", \"Piece\", \"Ligne\", \"Journal\", \"Compte\", "
                    "\"Date\", "
                    "\"Reference\", \"Montant\", \"devMontant\", \"Sens\", \"LibManu\", \"Qte\") "
                    "SELECT i, (i - 1) / 10 + 1, printf('%03d', (i - 1) % 10), 'J' || (((i - 1) / 10 + 1) % "
                    "10), "
                    "printf('4%05d000', 1 + i % 10000), 39448 + ((i - 1) / 10 + 1) % 300, 'R' || i, "
                    "10.25 + i % 1000, 10.25 + i % 1000, CASE WHEN i % 2 THEN 1 ELSE -1 END, "
                    "'Écriture ' || i || ' & <co>', 0 FROM n"))
        && execute(db,
            QStringLiteral("INSERT INTO \"EcrAna\" (\"NumEcr\", \"Lig\", \"Code\", \"Montant\") "
                           "SELECT \"Numero\", 1, 'P' || (1 + \"Numero\" % 20), \"Montant\" FROM "
                           "\"Ecritures\" WHERE \"Numero\" % 10 = 0"))
        && execute(db, QStringLiteral("COMMIT"));
    // After a failed statement COMMIT is not reached, and closing the connection rolls the open
    // transaction back.
    sqlite3_close(db);
    return ok;
}

// The baseline's reads: the same rows, column by column, in the export's order.
long litBrut(const QString& chemin)
{
    // A connection of its own, read-only, so the raw reads go through none of the engine's
    // database objects.
    sqlite3* db = nullptr;
    sqlite3_open_v2(chemin.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    jetsql::registerFunctions(db);
    long lignes = 0;
    qint64 octets = 0;
    // Steps through a query and touches each column of each row, as a real consumer would.
    // `compte` is null for the queries whose rows are not to be counted; only the entry lines are.
    auto lit = [&](const char* sql, long* compte) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return false;
        while (sqlite3_step(s) == SQLITE_ROW) {
            const int n = sqlite3_column_count(s);
            for (int i = 0; i < n; ++i) {
                // The type is asked before the value, since reading a column may convert it. The
                // sum mixes text lengths and truncated numbers (an amount of 11.25 adds 11) and is
                // no size: it only gives the values read a use. A NULL column reads as 0.
                if (sqlite3_column_type(s, i) == SQLITE_TEXT)
                    octets += sqlite3_column_bytes(s, i);
                else
                    octets += qint64(sqlite3_column_double(s, i));
            }
            if (compte) ++*compte;
        }
        sqlite3_finalize(s);
        return true;
    };
    // The columns the export writes, nothing more.
    const bool ok = lit("SELECT \"Compte\", \"Nom\", \"TxTVA\", \"Unite\", \"TypeTVA\", \"DebitN\", "
                        "\"CreditN\", \"FlCech\", "
                        "\"FlSEch\", \"FLCLET\", \"flSlet\", \"FLCana\", \"FlSAna\", \"FlCCum\", "
                        "\"FlSGelD\", \"FlSGelC\", "
                        "\"FlCenc\", \"FlSqte\" FROM \"PlanCP\" ORDER BY \"Compte\"",
                        nullptr)
        && lit(
            "SELECT P.\"Journal\", P.\"Piece\", L.\"Numero\", J.\"Nom\", J.\"Type\", J.\"cmptsold\", "
            "J.\"CmptAtt\", "
            "P.\"Date\", P.\"LibPiece\", P.\"Etat\", P.\"FlReport\", P.\"Devise\", P.\"OrigineTypePiece\", "
            "P.\"OrigineIdentDGI\", P.\"Origineinfo\", L.\"Date\", L.\"Reference\", L.\"Compte\", "
            "L.\"devMontant\", "
            "L.\"Sens\", L.\"LibManu\", L.\"CarLett\", L.\"TxTVA\", L.\"Montant\", L.\"Qte\", L.\"Unite\" "
            "FROM \"EcrEnt\" AS P, \"Ecritures\" AS L, \"Journaux\" AS J WHERE L.\"Piece\" = P.\"Piece\" "
            "AND J.\"Code\" = P.\"Journal\" ORDER BY P.\"Journal\", P.\"Piece\", L.\"Ligne\", L.\"Numero\"",
            &lignes)
        && lit("SELECT L.\"Numero\", A.\"Code\", A.\"Montant\" FROM \"EcrEnt\" AS P, \"Ecritures\" AS L, "
               "\"EcrAna\" AS A, "
               "\"PosteAna\" AS T WHERE L.\"Piece\" = P.\"Piece\" AND A.\"NumEcr\" = L.\"Numero\" AND "
               "T.\"Code\" = A.\"Code\" "
               "ORDER BY P.\"Journal\", P.\"Piece\", L.\"Ligne\", L.\"Numero\", A.\"Lig\"",
            nullptr);
    sqlite3_close(db);
    // -1 cannot be mistaken for a line count, so the caller's comparison with the expected number
    // also covers a query that could not be prepared.
    return ok && octets > 0 ? lignes : -1;
}

// The document's elements in memory: per element its depth, name and attributes, NUL-separated.
struct Evenements
{
    // Layout of one element: a depth byte, the name and a NUL, then name NUL value NUL for each
    // attribute, then a byte 1. An element X at depth 2 with a="1" gives 2, X, 0, a, 0, 1 (the
    // character), 0, then the byte 1. That end byte is unambiguous because XML 1.0 allows no such
    // character in a name. The depth has to fit a char, so at most 127 where char is signed.
    QByteArray octets;
    long elements = 0;
};

// Walks the file with libxml2's streaming reader and appends each element below the root to `e`.
// The root is left out because ecritEvenements writes it itself. Text nodes are not kept: the
// format is taken to carry its data in attributes, and the size comparison in main would show a
// difference.
bool chargeEvenements(const QString& fichier, Evenements& e)
{
    xmlTextReaderPtr r = xmlReaderForFile(QFile::encodeName(fichier).constData(), nullptr, XML_PARSE_NONET);
    if (!r) return false;
    int etat = 1;
    while ((etat = xmlTextReaderRead(r)) == 1) {
        if (xmlTextReaderNodeType(r) != XML_READER_TYPE_ELEMENT || xmlTextReaderDepth(r) == 0) continue;
        e.octets += char(xmlTextReaderDepth(r));
        // The strings belong to the reader and may go at its next move, so they are copied into
        // the buffer at once.
        e.octets += reinterpret_cast<const char*>(xmlTextReaderConstName(r));
        e.octets += '\0';
        while (xmlTextReaderMoveToNextAttribute(r) == 1) {
            e.octets += reinterpret_cast<const char*>(xmlTextReaderConstName(r));
            e.octets += '\0';
            e.octets += reinterpret_cast<const char*>(xmlTextReaderConstValue(r));
            e.octets += '\0';
        }
        xmlTextReaderMoveToElement(r);
        e.octets += '\1'; // end of the element's attributes
        ++e.elements;
    }
    xmlFreeTextReader(r);
    // The reader gives 1 for a node, 0 at the end of the document and -1 on an error, so a file
    // cut short or badly formed is refused even though its first elements were loaded.
    return etat == 0;
}

// The baseline's output: the same document by libxml2's text writer alone.
bool ecritEvenements(const Evenements& e, const QString& fichier)
{
    xmlTextWriterPtr w = xmlNewTextWriterFilename(QFile::encodeName(fichier).constData(), 0);
    if (!w) return false;
    // The indentation, its tab and the encoding set below have to match those of the export,
    // because the two files are compared by their size in bytes.
    xmlTextWriterSetIndent(w, 1);
    xmlTextWriterSetIndentString(w, reinterpret_cast<const xmlChar*>("\t"));
    xmlTextWriterStartDocument(w, "1.0", "windows-1252", nullptr);
    xmlTextWriterStartElement(w, reinterpret_cast<const xmlChar*>("ECX"));
    // Counts the open elements below ECX, which is not included, so it compares directly with the
    // stored depths, where a child of the root has depth 1.
    int ouverts = 0;
    const char* p = e.octets.constData();
    const char* fin = p + e.octets.size();
    while (p < fin) {
        const int profondeur = *p++;
        // Closes the previous sibling and whatever was deeper before opening the new element. With
        // three open, an element at depth 3 closes one and one at depth 1 closes all three; after
        // an element at depth 2, one at depth 3 closes none and becomes its child.
        for (; ouverts >= profondeur; --ouverts)
            xmlTextWriterEndElement(w);
        xmlTextWriterStartElement(w, reinterpret_cast<const xmlChar*>(p));
        ++ouverts;
        p += qstrlen(p) + 1;
        // At each turn p stands on an attribute name or on the end byte. An element without
        // attributes has the end byte straight after its name, and an empty value is just its NUL,
        // so neither needs a special case.
        while (*p != '\1') {
            const char* nom = p;
            p += qstrlen(p) + 1;
            xmlTextWriterWriteAttribute(
                w, reinterpret_cast<const xmlChar*>(nom), reinterpret_cast<const xmlChar*>(p));
            p += qstrlen(p) + 1;
        }
        ++p;
    }
    // Ending the document also closes the elements still open, the ECX root among them.
    const bool ok = xmlTextWriterEndDocument(w) >= 0;
    xmlFreeTextWriter(w);
    return ok;
}

// The check run's baseline: the file read by libxml2's reader alone, every attribute of every
// element fetched; the lines counted.
long litSeul(const QString& fichier)
{
    // A streaming read keeps no tree in memory. Its time is the divisor of the check's ratio and a
    // part of the import's.
    xmlTextReaderPtr r = xmlReaderForFile(QFile::encodeName(fichier).constData(), nullptr, XML_PARSE_NONET);
    if (!r) return -1;
    long lignes = 0;
    size_t octets = 0;
    int etat = 1;
    while ((etat = xmlTextReaderRead(r)) == 1) {
        if (xmlTextReaderNodeType(r) != XML_READER_TYPE_ELEMENT) continue;
        if (qstrcmp(reinterpret_cast<const char*>(xmlTextReaderConstName(r)), "LIGNE") == 0) ++lignes;
        while (xmlTextReaderMoveToNextAttribute(r) == 1)
            octets += qstrlen(reinterpret_cast<const char*>(xmlTextReaderConstValue(r)));
        xmlTextReaderMoveToElement(r);
    }
    xmlFreeTextReader(r);
    // The summed value lengths are needed here, so the attribute fetches count as used work; a
    // parse error or a file without attribute values gives -1.
    return etat == 0 && octets > 0 ? lignes : -1;
}

// The import run's baseline inserts: the same vouchers and lines as the file's (their accounts,
// references, labels, amounts, dates and journals, so that the indexes take the same keys)
// inserted raw, in one transaction, with prepared statements, numbered after `premier`.
bool insereBrut(const QString& chemin, long pieces, long premier)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(chemin.toUtf8().constData(), &db) != SQLITE_OK) return false;
    jetsql::registerFunctions(db);
    // The engine may hold the same file open on another connection, so a lock is waited for up to
    // 10 seconds instead of failing at once.
    sqlite3_busy_timeout(db, 10000);
    sqlite3_stmt* entete = nullptr;
    sqlite3_stmt* ligne = nullptr;
    // IMMEDIATE takes the write lock at the start, so any wait for it happens here and not in the
    // middle of the inserts.
    bool ok = execute(db, QStringLiteral("BEGIN IMMEDIATE"))
        && sqlite3_prepare_v2(db,
               "INSERT INTO \"EcrEnt\" (\"Piece\", \"Journal\", \"Date\", \"Devise\", \"Etat\", "
               "\"LibPiece\") "
               "VALUES (?, ?, ?, 'E', 1, ?)",
               -1, &entete, nullptr)
            == SQLITE_OK
        && sqlite3_prepare_v2(db,
               "INSERT INTO \"Ecritures\" (\"Numero\", \"Piece\", \"Ligne\", \"Journal\", \"Compte\", "
               "\"Date\", "
               "\"Reference\", \"Montant\", \"Sens\", \"LibManu\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               -1, &ligne, nullptr)
            == SQLITE_OK;
    for (long p = 1; ok && p <= pieces; ++p) {
        const long piece = premier + p;
        const QByteArray journal = "J" + QByteArray::number(p % 10);
        sqlite3_bind_int64(entete, 1, piece);
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the binding does not depend on the
        // local byte array, which ends with the loop turn.
        sqlite3_bind_text(entete, 2, journal.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(entete, 3, 39448 + p % 300);
        const QByteArray libellePiece = "Pièce " + QByteArray::number(p);
        sqlite3_bind_text(entete, 4, libellePiece.constData(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(entete) == SQLITE_DONE;
        // A statement must be reset before it can be bound and run again. The reset keeps the old
        // bindings, which does no harm as all parameters are bound anew each time.
        sqlite3_reset(entete);
        for (int i = 0; ok && i < 10; ++i) {
            const long numero = premier * 10 + (p - 1) * 10 + i + 1;
            // The values of the file's line: those of source line k (remplit above).
            const long k = (p - 1) * 10 + i + 1;
            // Example: voucher p = 2 and i = 0 give k = 11, so line code 000, account 400012000,
            // reference R11, amount 21.25 and direction 1, the same as row 11 of remplit.
            const QByteArray code = QByteArray::number(i).rightJustified(3, '0');
            const QByteArray compte
                = "4" + QByteArray::number(1 + k % kComptes).rightJustified(5, '0') + "000";
            const QByteArray reference = "R" + QByteArray::number(k);
            const QByteArray libelle = "Écriture " + QByteArray::number(k) + " & <co>";
            sqlite3_bind_int64(ligne, 1, numero);
            sqlite3_bind_int64(ligne, 2, piece);
            sqlite3_bind_text(ligne, 3, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ligne, 4, journal.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ligne, 5, compte.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(ligne, 6, 39448 + p % 300);
            sqlite3_bind_text(ligne, 7, reference.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(ligne, 8, 10.25 + k % 1000);
            sqlite3_bind_int(ligne, 9, k % 2 ? 1 : -1);
            sqlite3_bind_text(ligne, 10, libelle.constData(), -1, SQLITE_TRANSIENT);
            ok = sqlite3_step(ligne) == SQLITE_DONE;
            sqlite3_reset(ligne);
        }
    }
    // The message is read before the statements are finalized, since later calls on the connection
    // can replace it.
    if (!ok) std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    // Finalizing a null statement does nothing, so this also serves when a prepare failed. Both
    // are released before the commit and the close.
    sqlite3_finalize(entete);
    sqlite3_finalize(ligne);
    ok = ok && execute(db, QStringLiteral("COMMIT"));
    sqlite3_close(db);
    return ok;
}

// Peak resident memory of the process, in kilobytes on Linux. It never goes down, so the
// difference between two calls is how far a step raised the peak: a step that stays under an
// earlier peak shows 0.
long memoireMaxKo()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

} // namespace

// Runs the steps in sequence on one temporary company and returns at the first failure. A ratio
// over its target changes the word printed, not the value returned at the end.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const long n = argc > 1 ? std::atol(argv[1]) : 100000;
    // Declared outside the try block, so the folder is deleted after the objects inside it that
    // work on its files are gone.
    QTemporaryDir dir;
    const QString mesure = QStringLiteral("export ECX, %1 lignes").arg(10L * n);
    try {
        core::Processus processus { core::Processus::Plateforme::Neuve };
        core::EcranScript ecran;
        exchange::MoteurLocal moteur(QFileInfo(QStringLiteral(VZ_SCHEMA_ECX)).absolutePath());
        // The engine is registered by address; it is a local of the try block and so outlives the
        // exports and imports made below.
        processus.enregistre<exchange::MoteurEchange>(&moteur);
        if (!vzbench::OuvreSocieteBench(dir))
            return vzbench::echec(mesure, QStringLiteral("poste non connecté"));
        // Whatever its extension suggests, this file is opened directly as an SQLite database by
        // the raw functions.
        const QString base = dir.filePath(QStringLiteral("donnees/SOC1/Vurezo.mdb"));
        if (!remplit(base, n)) return vzbench::echec(mesure, QStringLiteral("société non remplie"));

        const QString fichier = dir.filePath(QStringLiteral("export.ecx"));
        exchange::OptionsExportECX o;
        // With these two options the export covers the chart and the analytic lines, which litBrut
        // reads as well; turning one off would leave the two sides doing different work.
        o.Comptes = true;
        o.Analytique = true;
        exchange::ProgressionEcx progression;
        progression.charge();
        QString raison;
        // Taken before chargeEvenements puts the whole document in memory, which would raise the
        // peak and hide what the export itself uses.
        const long memoireAvant = memoireMaxKo();
        double debut = vzbench::cpuMs();
        const bool fait
            = exchange::ExportECX(&core::base().DbDossier, nullptr, fichier, o, &progression, {}, &raison);
        const double tExport = vzbench::cpuMs() - debut;
        const long memoireExport = memoireMaxKo() - memoireAvant;
        if (!fait) return vzbench::echec(mesure, raison);

        // Loaded outside the timed part: the baseline is charged for the raw reads and the
        // writing, not for parsing the export's own file.
        Evenements e;
        if (!chargeEvenements(fichier, e))
            return vzbench::echec(mesure, QStringLiteral("fichier ECX illisible"));
        debut = vzbench::cpuMs();
        const long brutes = litBrut(base);
        const bool ecrit = ecritEvenements(e, dir.filePath(QStringLiteral("brut.ecx")));
        const double tBrut = vzbench::cpuMs() - debut;
        const bool identiques
            = QFileInfo(fichier).size() == QFileInfo(dir.filePath(QStringLiteral("brut.ecx"))).size();
        // Guards the ratio: all lines read, the reference file written with the same size
        // (contents are not compared), and the progress total equal to the line count. The count
        // is compared as a float, exact for whole numbers up to 16,777,216, so for the default
        // million.
        if (brutes != 10L * n || !ecrit || !identiques || progression.ecritures().maximum != float(10L * n))
            return vzbench::echec(mesure,
                QStringLiteral("%1 lignes lues brutes, document %2")
                    .arg(brutes)
                    .arg(identiques ? "identique" : "différent"));
        const double ratio = tExport / tBrut;
        std::printf(
            "%-50s export %9.1f ms   brut %9.1f ms   rapport %5.2f  (cible 2.0) %s   mémoire +%ld Ko\n",
            qPrintable(mesure), tExport, tBrut, ratio, ratio <= 2.0 ? "ok" : "AU-DESSUS", memoireExport);
        vzbench::mesure("export ECX", ratio, 2.0);
        vzbench::mesureIndicative("export ECX, mémoire ajoutée (Mo)", double(memoireExport) / 1024.0);

        // The export wizard's ECR run (the ECX file written, then converted by the engine's
        // ConvertEcx2Ecr and copied into the destination) against the ECX export alone above.
        {
            const QString mesureEcr = QStringLiteral("export ECR de l'assistant, %1 lignes").arg(10L * n);
            exchange::DemandeExport d;
            d.cle = exchange::CleFormatEcr;
            d.sortie = dir.filePath(QStringLiteral("destination")) + u'/';
            QDir().mkpath(d.sortie);
            d.options = o;
            d.progression = &progression;
            debut = vzbench::cpuMs();
            const exchange::ResultatExport r = exchange::ExporteVers(d);
            // This time includes writing the ECX file again, so a ratio of 2 leaves the conversion
            // about as long as the export: 1000 ms for the export and 1800 ms here give 1.8.
            const double tEcr = vzbench::cpuMs() - debut;
            if (!r.reussi) return vzbench::echec(mesureEcr, r.raison);
            qint64 octets = 0;
            for (const QString& f : r.fichiers)
                octets += QFileInfo(win::cheminLinux(f)).size();
            // ECR lines have a fixed length, so the total size over all files proves the line
            // count: each line takes kLongueurLigneECR bytes plus two.
            if (octets != 10L * n * (exchange::kLongueurLigneECR + 2))
                return vzbench::echec(mesureEcr, QStringLiteral("%1 octets de fichiers ECR").arg(octets));
            const double ratioEcr = tEcr / tExport;
            std::printf("%-50s ECR %9.1f ms   export ECX %9.1f ms   rapport %5.2f  (cible 2.0) %s\n",
                qPrintable(mesureEcr), tEcr, tExport, ratioEcr, ratioEcr <= 2.0 ? "ok" : "AU-DESSUS");
            vzbench::mesure("export ECR de l'assistant", ratioEcr, 2.0);
        }

        // The import's check run on that file against the file read by libxml2's reader alone.
        const QString mesureVerif = QStringLiteral("vérification d'import ECX, %1 lignes").arg(10L * n);
        debut = vzbench::cpuMs();
        const long luesSeules = litSeul(fichier);
        const double tLecture = vzbench::cpuMs() - debut;
        // One import object serves both the check and the import that follows.
        exchange::ImportECX import;
        const long memoireAvantVerif = memoireMaxKo();
        debut = vzbench::cpuMs();
        const bool verifie = import.Verifie(fichier, &raison);
        const double tVerif = vzbench::cpuMs() - debut;
        const long memoireVerif = memoireMaxKo() - memoireAvantVerif;
        if (!verifie) return vzbench::echec(mesureVerif, raison);
        if (luesSeules != 10L * n || import.NbLignesTraitees() != 10L * n)
            return vzbench::echec(mesureVerif,
                QStringLiteral("%1 lignes lues seules, %2 vérifiées")
                    .arg(luesSeules)
                    .arg(import.NbLignesTraitees()));
        const double ratioVerif = tVerif / tLecture;
        std::printf("%-50s vérification %9.1f ms   lecture %9.1f ms   rapport %5.2f  (cible 2.0) %s   "
                    "mémoire +%ld Ko\n",
            qPrintable(mesureVerif), tVerif, tLecture, ratioVerif, ratioVerif <= 2.0 ? "ok" : "AU-DESSUS",
            memoireVerif);
        vzbench::mesure("vérification d'import ECX", ratioVerif, 2.0);
        vzbench::mesureIndicative(
            "vérification d'import ECX, mémoire ajoutée (Mo)", double(memoireVerif) / 1024.0);

        // The import run of that file against the same reading plus the same rows inserted raw.
        const QString mesureImport = QStringLiteral("import ECX, %1 lignes").arg(10L * n);
        debut = vzbench::cpuMs();
        // Runs before the import and its rows stay in the database, so the import adds to tables
        // that already hold both the original vouchers and these.
        const bool inseres = insereBrut(base, n, 10L * n);
        const double tInsertion = vzbench::cpuMs() - debut;
        if (!inseres) return vzbench::echec(mesureImport, QStringLiteral("insertion brute refusée"));
        const long memoireAvantImport = memoireMaxKo();
        debut = vzbench::cpuMs();
        const bool importe = import.Importe(fichier, &raison);
        const double tImport = vzbench::cpuMs() - debut;
        const long memoireImport = memoireMaxKo() - memoireAvantImport;
        if (!importe) return vzbench::echec(mesureImport, raison);
        if (import.NbLignesImportees() != 10L * n)
            return vzbench::echec(
                mesureImport, QStringLiteral("%1 lignes importées").arg(import.NbLignesImportees()));
        // The import both reads the file and writes the rows, so its divisor is the sum of the two
        // baselines: 500 ms of reading and 1500 ms of inserting against an import of 6000 ms give
        // 3.0.
        const double ratioImport = tImport / (tLecture + tInsertion);
        std::printf("%-50s import %9.1f ms   lecture et insertion %9.1f ms   rapport %5.2f  (cible 4.0) %s   "
                    "mémoire +%ld Ko\n",
            qPrintable(mesureImport), tImport, tLecture + tInsertion, ratioImport,
            ratioImport <= 4.0 ? "ok" : "AU-DESSUS", memoireImport);
        vzbench::mesure("import ECX", ratioImport, 4.0);
        vzbench::mesureIndicative("import ECX, mémoire ajoutée (Mo)", double(memoireImport) / 1024.0);
        // The database is closed before the registry is reset and while its folder still exists.
        core::base().DbDossier.Close();
        company::registre().reinitialise();
        return 0;
    } catch (const vb::Erreur& e) {
        return vzbench::echec(mesure, QStringLiteral("erreur %1 : %2").arg(e.numero()).arg(e.description()));
    }
}
