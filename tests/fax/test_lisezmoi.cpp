// The README's section on what Vurezo does not do: one line for each thing, and the messages it
// quotes for the optional programs are the ones the program shows.
#include "fax/fusion.h"
#include "fax/pilote.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QString lisezmoi()
{
    QFile f(QStringLiteral(VZ_SOURCES "/README.md"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The section's text, up to the next title of the same level.
QString section(const QString& texte, const QString& titre)
{
    const qsizetype debut = texte.indexOf(QStringLiteral("\n## ") + titre + u'\n');
    if (debut < 0) return QString();
    const qsizetype fin = texte.indexOf(QStringLiteral("\n## "), debut + 1);
    return texte.mid(debut, fin < 0 ? -1 : fin - debut);
}

// The message without its icon prefix and line breaks, as a reader sees it.
QString enClair(QString message)
{
    message.remove(QRegularExpression(QStringLiteral("^[!i?]#?")));
    return message.replace(u'@', u' ');
}

} // namespace

TEST(LisezMoi, CeQueVurezoNeFaitPasTientUneLigneParChose)
{
    const QString texte = lisezmoi();
    const QString s = section(texte, QStringLiteral("What Vurezo does not do"));
    ASSERT_FALSE(s.isEmpty());
    const QStringList lignes = s.split(u'\n').filter(QRegularExpression(QStringLiteral("^- ")));
    const char* choses[] = { "Windows fax service", "Telephony and SMS", "financial module", "due-date split",
        "Word", "mapping program", "Owner-drawn menus", "toolkit's menus", "Approved VAT forms",
        "approval number", "Scripts in the HTML message pages", "LibreOffice Writer", "efax" };
    for (const char* chose : choses) {
        EXPECT_EQ(lignes.filter(QString::fromUtf8(chose)).size(), 1) << chose;
    }
    // Nothing else in the README speaks of what is missing.
    EXPECT_EQ(texte.count(QStringLiteral("EDITION NON AGRÉÉE")), 1);
}

TEST(LisezMoi, LesMessagesCitesSontCeuxDuProgramme)
{
    const QString s = section(lisezmoi(), QStringLiteral("What Vurezo does not do"));
    const QRegularExpression citation(QStringLiteral("says \"([^\"]+)\"|with \"([^\"]+)\""));
    QStringList citations;
    for (auto it = citation.globalMatch(s); it.hasNext();) {
        const auto m = it.next();
        citations << (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
    }
    ASSERT_EQ(citations.size(), 2);
    EXPECT_TRUE(enClair(fax::MessageMoteurAbsent).contains(citations.at(0))) << citations.at(0).toStdString();
    EXPECT_TRUE(enClair(fax::PiloteEfax().raisonIndisponible()).contains(citations.at(1)))
        << citations.at(1).toStdString();
}
