// jetsql: runs statements of the Jet dialect on a database file through the data engine,
// and prints the rows as tab-separated text with the column names on the first line.
//
//   jetsql [--create] [--attach NAME=FILE]... DATABASE [STATEMENT]...
//
// Without a statement, reads one statement per line from standard input. A name given
// with --attach stands for its file where a statement names another database:
// [NAME].Table, IN 'NAME'. An error prints its number and its text on standard error
// and ends with status 1; bad usage ends with status 2.

#include "platform/dao/constantes.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/parser.h"
#include "platform/jetsql/quote.h"
#include "platform/jetsql/tokenizer.h"
#include "platform/vb/erreur.h"
#include "platform/vb/variant.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QTextStream>
#include <cstdio>

namespace {

// Texts go out on one line: tab, line ends and backslash are escaped.
QString cellule(const vb::Variant& v)
{
    if (v.isNull() || v.isEmpty()) return QString();
    if (v.kind() == vb::Kind::Bytes) return QString::fromLatin1(v.octetsBrut().toHex());
    QString s = vb::CStr(v);
    s.replace(u'\\', QLatin1StringView("\\\\"));
    s.replace(u'\t', QLatin1StringView("\\t"));
    s.replace(u'\r', QLatin1StringView("\\r"));
    s.replace(u'\n', QLatin1StringView("\\n"));
    return s;
}

// Puts the files of --attach in place of their names, token by token: only a bracketed
// name before "." and the text after IN are database names.
QString remplaceNoms(const QString& sql, const QHash<QString, QString>& fichiers)
{
    if (fichiers.isEmpty()) return sql;
    const QList<jetsql::Jeton> jetons = jetsql::decoupe(sql);
    QString r;
    int copie = 0;
    for (int i = 0; i + 1 < jetons.size(); ++i) {
        const jetsql::Jeton& j = jetons[i];
        const QString fichier = fichiers.value(j.texte.toLower());
        if (fichier.isEmpty()) continue;
        const bool prefixe
            = j.type == jetsql::TypeJeton::NomCrochet && jetons[i + 1].estSymbole(QLatin1StringView("."));
        const bool apresIn
            = j.type == jetsql::TypeJeton::Texte && i > 0 && jetons[i - 1].estMot(QLatin1StringView("IN"));
        if (!prefixe && !apresIn) continue;
        const int fin = jetons[i + 1].position;
        int finJeton = fin;
        while (finJeton > j.position && sql[finJeton - 1].isSpace())
            --finJeton;
        r += sql.mid(copie, j.position - copie);
        r += prefixe ? u'[' + fichier + u']' : jetsql::sqlTexte(fichier);
        copie = finJeton;
    }
    return r + sql.mid(copie);
}

bool estSelection(const QString& sql)
{
    const jetsql::ast::Instruction ins = jetsql::analyse(sql);
    return ins.genre == jetsql::ast::Instruction::Select && ins.select->cores.front().into.isEmpty();
}

void execute(dao::Database& db, const QString& sql, QTextStream& sortie)
{
    if (!estSelection(sql)) {
        db.Execute(sql, dao::dbFailOnError);
        return;
    }
    dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    const dao::Fields champs = rs.fields();
    QStringList ligne;
    for (int i = 0; i < champs.Count(); ++i)
        ligne.append(champs(i).Name());
    sortie << ligne.join(u'\t') << '\n';
    while (!rs.Eof()) {
        ligne.clear();
        for (int i = 0; i < champs.Count(); ++i)
            ligne.append(cellule(rs(i).Value()));
        sortie << ligne.join(u'\t') << '\n';
        rs.MoveNext();
    }
    rs.Close();
}

int usage()
{
    std::fputs("usage : jetsql [--create] [--attach NOM=FICHIER]... BASE [INSTRUCTION]...\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    bool creation = false;
    QHash<QString, QString> fichiers;
    while (!args.isEmpty() && args.first().startsWith(QLatin1StringView("--"))) {
        const QString option = args.takeFirst();
        if (option == u"--create") {
            creation = true;
        } else if (option == u"--attach" && !args.isEmpty()) {
            const QString valeur = args.takeFirst();
            const qsizetype egal = valeur.indexOf(u'=');
            const QString fichier = QFileInfo(valeur.mid(egal + 1)).absoluteFilePath();
            // A "]" would end the bracketed name the file is put into.
            if (egal <= 0 || fichier.contains(u']')) return usage();
            fichiers.insert(valeur.left(egal).toLower(), fichier);
        } else {
            return usage();
        }
    }
    if (args.isEmpty()) return usage();
    const QString chemin = args.takeFirst();
    QTextStream sortie(stdout);
    QTextStream erreurs(stderr);
    try {
        dao::Database db
            = creation ? dao::DBEngine().CreateDatabase(chemin) : dao::DBEngine().OpenDatabase(chemin);
        if (args.isEmpty()) {
            QTextStream entree(stdin);
            QString ligne;
            while (entree.readLineInto(&ligne))
                if (!ligne.trimmed().isEmpty()) args.append(ligne);
        }
        for (const QString& sql : std::as_const(args)) {
            execute(db, remplaceNoms(sql, fichiers), sortie);
            sortie.flush();
        }
        db.Close();
    } catch (const vb::Erreur& e) {
        sortie.flush();
        erreurs << e.numero() << ' ' << e.description() << '\n';
        return 1;
    }
    return 0;
}
