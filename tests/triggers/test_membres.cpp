// The host's member table against the members docs/trigger-script.md lists for script writers:
// a member added to one and not the other fails here, and every member dispatches through the
// table with its own argument count.

#include "platform/script/moteurscript.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "triggers/hote.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace declencheurs::test {
namespace {

    // The member names of the list under "## The program's host", in capitals. What a list item
    // says in parentheses (the context's own members, the keys of GetInfo) or after its first
    // sentence is not a member.
    QSet<QString> membresDocumentes()
    {
        QFile f(QStringLiteral(VZ_DOC_SCRIPTS));
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QString doc = QString::fromUtf8(f.readAll());
        const qsizetype debut = doc.indexOf(QStringLiteral("## The program's host"));
        const qsizetype fin = doc.indexOf(QStringLiteral("What a script may reach:"), debut);
        if (debut < 0 || fin < 0) return {};
        QString liste = doc.mid(debut, fin - debut);
        static const QRegularExpression parentheses(QStringLiteral("\\([^()]*\\)"));
        while (liste.contains(parentheses))
            liste.remove(parentheses);
        // An item names its members in its first sentence; what follows explains them.
        QSet<QString> noms;
        static const QRegularExpression finPhrase(QStringLiteral("\\.\\s"));
        static const QRegularExpression nom(QStringLiteral("`(\\w+)`"));
        for (const QString& item : liste.split(QStringLiteral("\n- "))) {
            for (auto it = nom.globalMatch(item.left(item.indexOf(finPhrase))); it.hasNext();)
                noms.insert(it.next().captured(1).toUpper());
        }
        return noms;
    }

    int erreurDeAppel(DclClsScriptHost& hote, const QString& membre, int nombreArguments)
    {
        QList<vbscript::Valeur> args;
        for (int i = 0; i < nombreArguments; ++i)
            args.append(vbscript::Valeur(vb::Variant(QStringLiteral("x"))));
        try {
            hote.Appelle(membre, args);
        } catch (const vb::Erreur& e) {
            return e.numero();
        }
        return 0;
    }

} // namespace

TEST(MembresHote, LaTableEstLaListeDocumentee)
{
    const QSet<QString> documentes = membresDocumentes();
    ASSERT_FALSE(documentes.isEmpty()) << "the host's list not found in " << VZ_DOC_SCRIPTS;
    QSet<QString> table;
    for (const MembreHote& m : DclClsScriptHost::Membres()) {
        EXPECT_FALSE(table.contains(m.nom)) << m.nom.toStdString() << " twice in the table";
        table.insert(m.nom);
    }
    for (const QString& n : documentes - table)
        ADD_FAILURE() << n.toStdString() << " is documented but not in the table";
    for (const QString& n : table - documentes)
        ADD_FAILURE() << n.toStdString() << " is in the table but not documented";
    EXPECT_EQ(QSet<QString>(MembresHote().cbegin(), MembresHote().cend()), table);
}

// One argument too many is refused by every member before it does anything, so each member can be
// reached through the dispatch without touching files, the registry or the screen.
TEST(MembresHote, ChaqueMembreRefuseUnArgumentDeTrop)
{
    DclClsScriptHost hote;
    for (const MembreHote& m : DclClsScriptHost::Membres()) {
        SCOPED_TRACE(m.nom.toStdString());
        EXPECT_TRUE(hote.APourMembre(m.nom));
        ASSERT_NE(m.appel, nullptr);
        EXPECT_LE(m.minimum, m.maximum);
        EXPECT_EQ(erreurDeAppel(hote, m.nom, m.maximum + 1), vb::ErrNombreArguments);
        if (m.minimum > 0) EXPECT_EQ(erreurDeAppel(hote, m.nom, m.minimum - 1), vb::ErrNombreArguments);
    }
    EXPECT_FALSE(hote.APourMembre(QStringLiteral("GetAbsolutePath")));
    EXPECT_EQ(erreurDeAppel(hote, QStringLiteral("NOSUCHMEMBER"), 0), vb::ErrMethodeNonGeree);
}

} // namespace declencheurs::test
