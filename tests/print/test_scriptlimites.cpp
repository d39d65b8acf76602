// The bounds of the edition script language: how deep blocks and parentheses nest.

#include "print/script.h"

#include "platform/vb/erreur.h"

#include <gtest/gtest.h>

namespace print::script {
namespace {

    // The error's description when the text is refused, else empty.
    QString refus(const QString& texte)
    {
        try {
            Compile(texte);
        } catch (const vb::Erreur& e) {
            return e.description();
        }
        return {};
    }

    QString blocsImbriques(int n)
    {
        QString texte;
        for (int i = 0; i < n; ++i) texte += QStringLiteral("Si x = %1 Alors\n").arg(i);
        texte += QStringLiteral("x = 1\n");
        for (int i = 0; i < n; ++i) texte += QStringLiteral("Fin Si\n");
        return texte;
    }

    QString parenthesesImbriquees(int n, const QString& ouvrante)
    {
        return QStringLiteral("x = ") + ouvrante.repeated(n) + u'1' + QString(n, u')') + u'\n';
    }

    TEST(ScriptLimites, SoixanteQuatreBlocsOuParenthesesSImbriquentPasUnDePlus)
    {
        EXPECT_EQ(refus(blocsImbriques(ProfondeurMax)), QString());
        EXPECT_EQ(refus(blocsImbriques(ProfondeurMax + 1)), QStringLiteral("Imbrication trop profonde"));
        for (const QString& ouvrante : { QStringLiteral("("), QStringLiteral("Abs("), QStringLiteral("-(") }) {
            SCOPED_TRACE(ouvrante.toStdString());
            EXPECT_EQ(refus(parenthesesImbriquees(ProfondeurMax, ouvrante)), QString());
            EXPECT_EQ(refus(parenthesesImbriquees(ProfondeurMax + 1, ouvrante)), QStringLiteral("Imbrication trop profonde"));
        }
        // Both at once: the deepest parentheses in the deepest block.
        QString texte = blocsImbriques(ProfondeurMax);
        texte.replace(QStringLiteral("x = 1\n"), parenthesesImbriquees(ProfondeurMax, QStringLiteral("1 + (")));
        EXPECT_EQ(refus(texte), QString());
        // Signs without end are bounded too.
        EXPECT_EQ(refus(QStringLiteral("x = ") + QStringLiteral("- ").repeated(4000) + u'1'), QStringLiteral("Imbrication trop profonde"));
    }

} // namespace
} // namespace print::script
