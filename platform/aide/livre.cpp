/*
 * Answers help lookups over a folder of HTML pages: which page serves a context number, and which
 * pages contain given words. Both lookups list the folder that holds the default topic, read each
 * page as UTF-8 and pick it apart with the static parsers. Nothing is cached but the path, so an
 * edited page counts at the next call. Search words and page text go through the same folding
 * before they are compared.
 */
#include "platform/aide/livre.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <algorithm>
#include <utility>

namespace aide {

namespace {
    QString litPage(const QString& chemin)
    {
        // A missing, unreadable or oversized page gives an empty string, which holds no number and
        // no word, so the lookups pass over it.
        QFile f(chemin);
        if (f.size() > LivreAide::TailleMaxPage || !f.open(QIODevice::ReadOnly)) return QString();
        return QString::fromUtf8(f.read(LivreAide::TailleMaxPage));
    }

    // Lower case without accents, so that "echeance" finds "Échéance".
    QString plie(const QString& texte)
    {
        QString decompose = texte.toLower().normalized(QString::NormalizationForm_D);
        // The decomposition splits "é" into "e" and a combining accent, and removing the accent
        // leaves "e".
        decompose.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
        return decompose;
    }
} // namespace

LivreAide::LivreAide(QString sommaire)
    : m_sommaire(std::move(sommaire))
{
}

bool LivreAide::valide() const
{
    return QFileInfo(m_sommaire).isFile();
}

// Only files directly in the folder, by name; the default topic is among them.
QStringList LivreAide::pages() const
{
    const QFileInfo sommaire(m_sommaire);
    QStringList resultat;
    const auto fichiers = sommaire.dir().entryInfoList(
        { QStringLiteral("*.html"), QStringLiteral("*.htm") }, QDir::Files, QDir::Name);
    for (const QFileInfo& f : fichiers)
        resultat << f.absoluteFilePath();
    return resultat;
}

QString LivreAide::page(long rubrique) const
{
    if (rubrique == 0 || !valide()) return QString();
    // When two pages claim the same number, the first by file name wins.
    for (const QString& chemin : pages()) {
        if (rubriquesDe(litPage(chemin)).contains(rubrique)) return chemin;
    }
    return QString();
}

QList<LivreAide::Trouvaille> LivreAide::cherche(const QString& mots) const
{
    const QStringList cherches
        = plie(mots).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QList<Trouvaille> resultat;
    // Without this exit a blank search would match every page, since all_of is true on an empty
    // list.
    if (cherches.isEmpty() || !valide()) return resultat;
    const QString sommaire = QFileInfo(m_sommaire).absoluteFilePath();
    for (const QString& chemin : pages()) {
        const QString html = litPage(chemin);
        const QString texte = texteDe(html);
        // Words match as substrings: "fact" finds "facture".
        const bool tous = std::all_of(
            cherches.begin(), cherches.end(), [&](const QString& mot) { return texte.contains(mot); });
        if (tous) resultat.append({ chemin, titreDe(html) });
    }
    // The sort is stable, so pages with equal titles stay in file name order.
    std::stable_sort(resultat.begin(), resultat.end(), [&](const Trouvaille& a, const Trouvaille& b) {
        if ((a.page == sommaire) != (b.page == sommaire)) return a.page == sommaire;
        return QString::localeAwareCompare(a.titre, b.titre) < 0;
    });
    return resultat;
}

QList<long> LivreAide::rubriquesDe(const QString& html)
{
    static const QRegularExpression meta(
        QStringLiteral("<meta\\s+name\\s*=\\s*\"rubriques\"\\s+content\\s*=\\s*\"([^\"]*)\""),
        QRegularExpression::CaseInsensitiveOption);
    QList<long> resultat;
    const auto trouve = meta.match(html);
    if (!trouve.hasMatch()) return resultat;
    const QStringList nombres
        = trouve.captured(1).split(QRegularExpression(QStringLiteral("[\\s,;]+")), Qt::SkipEmptyParts);
    // "25, 262;abc 0" gives 25 and 262.
    for (const QString& n : nombres) {
        bool ok = false;
        const long v = n.toLong(&ok);
        if (ok && v != 0) resultat << v;
    }
    return resultat;
}

QString LivreAide::titreDe(const QString& html)
{
    static const QRegularExpression titre(QStringLiteral("<title>(.*?)</title>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto trouve = titre.match(html);
    if (!trouve.hasMatch()) return QString();
    return QTextDocumentFragment::fromHtml(trouve.captured(1)).toPlainText().simplified();
}

QString LivreAide::texteDe(const QString& html)
{
    static const QRegularExpression tete(QStringLiteral("<head>.*?</head>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QString corps = html;
    // The head goes first, so a word found only in the title is no match.
    corps.remove(tete);
    return plie(QTextDocumentFragment::fromHtml(corps).toPlainText().simplified());
}

} // namespace aide
