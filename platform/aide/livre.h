#pragma once

#include <QList>
#include <QString>

namespace aide {

// A help book: a folder of HTML pages, one per topic. The default topic (the page the help file
// names) holds the table of contents; every other page says which help context numbers it answers
// in a <meta name="rubriques" content="25 262 268"> line of its head.
class LivreAide
{
public:
    // Pages beyond this size are not read: the book is ours, a larger file is no page of it.
    static constexpr qint64 TailleMaxPage = 1024 * 1024;

    explicit LivreAide(QString sommaire);

    // The default topic's path; valid when that page exists.
    const QString& sommaire() const { return m_sommaire; }
    bool valide() const;

    // The page that answers a help context number; empty when no page of the book does.
    QString page(long rubrique) const;

    struct Trouvaille
    {
        QString page;
        QString titre;
    };
    // The pages whose text holds every word of `mots` (case and accents ignored), the default
    // topic first, then by title.
    QList<Trouvaille> cherche(const QString& mots) const;

    // What a page's head says, read from its text.
    static QList<long> rubriquesDe(const QString& html);
    static QString titreDe(const QString& html);
    // The page's words as plain text, tags and entities gone, folded for comparison.
    static QString texteDe(const QString& html);

private:
    QStringList pages() const;

    QString m_sommaire;
};

} // namespace aide
