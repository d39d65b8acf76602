// Every window name the program's code opens has an opener in the one registry of windows, once
// the program has registered its windows as it does at start: a name opened by name (by a window,
// a menu, a guarded opening) has an opener that takes it by name, a name the logic asks through
// the screen has one that takes the logic's object. The names are read from the sources, so a
// new call to a window nobody registers fails here instead of saying "not available" to a user.

#include "apps/vurezo/fenetres.h"
#include "core/registrefenetres.h"
#include "lists/fenetres/ouverture.h"
#include "print/fenetres/peripheriques.h"
#include "session/commandes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

enum class Voie { ParNom, ParLogique, ParMenu };

struct NomOuvert
{
    QString nom;
    QString lieu; // the source file, or the menu item
    Voie voie;
};

// The program's sources: every folder but the tests, benches, fuzz targets and build trees.
QStringList sourcesDuProgramme()
{
    const QDir racine(QStringLiteral(VZ_SOURCES));
    QStringList fichiers;
    QDirIterator it(racine.path(), { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = racine.relativeFilePath(it.next());
        const QString premier = chemin.section(u'/', 0, 0);
        if (premier == QLatin1String("tests") || premier == QLatin1String("bench") || premier == QLatin1String("fuzz")
            || premier.startsWith(QLatin1String("build")) || premier.startsWith(u'.'))
            continue;
        fichiers << chemin;
    }
    return fichiers;
}

QList<NomOuvert> nomsDesSources()
{
    static const QRegularExpression parNom(QString::fromLatin1(R"re(OuvreFenetreParNom\(\s*QStringLiteral\("([^"]+)"\))re"));
    // A guarded opening names its opener last but one.
    static const QRegularExpression gardee(QString::fromLatin1(R"re(OuvertureGardee\(([^;]*)\);)re"));
    static const QRegularExpression litteral(QString::fromLatin1(R"re(QStringLiteral\("([^"]+)"\))re"));
    static const QRegularExpression logique(
        QString::fromLatin1(R"re(nomFenetre\(\)\s*const\s*override\s*\{\s*return\s*QStringLiteral\("([^"]+)"\))re"));
    QList<NomOuvert> noms;
    const QDir racine(QStringLiteral(VZ_SOURCES));
    for (const QString& chemin : sourcesDuProgramme()) {
        QFile f(racine.filePath(chemin));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString texte = QString::fromUtf8(f.readAll());
        for (const auto& m : parNom.globalMatch(texte))
            noms.append({ m.captured(1), chemin, Voie::ParNom });
        for (const auto& m : gardee.globalMatch(texte)) {
            QStringList litteraux;
            for (const auto& l : litteral.globalMatch(m.captured(1)))
                litteraux << l.captured(1);
            if (litteraux.size() >= 3) noms.append({ litteraux.last(), chemin, Voie::ParNom });
        }
        for (const auto& m : logique.globalMatch(texte))
            noms.append({ m.captured(1), chemin, Voie::ParLogique });
    }
    return noms;
}

QList<NomOuvert> nomsDesMenus()
{
    QList<NomOuvert> noms;
    for (const session::CommandeMenu& c : session::CommandesMenus()) {
        if (c.fenetre.isEmpty()) continue;
        if (c.maniere != session::Maniere::Chaine && c.maniere != session::Maniere::ParNom && c.maniere != session::Maniere::Membre)
            continue;
        noms.append({ c.fenetre, c.tableau + u' ' + QString::number(c.index), Voie::ParMenu });
    }
    return noms;
}

QString manque(const NomOuvert& n)
{
    const core::FenetreEnregistree* f = core::FenetreParNom(n.nom);
    switch (n.voie) {
    case Voie::ParNom:
    case Voie::ParMenu:
        if (!f || !f->parArguments) return QStringLiteral("aucun ouvreur par nom");
        return {};
    case Voie::ParLogique:
        // A logic object its own window holds: the window opens itself, nothing asks the screen.
        if (n.nom == QLatin1String("frmListeVues")) return {};
        if (!f || !f->parLogique) return QStringLiteral("aucun ouvreur pour la logique");
        return {};
    }
    return {};
}

TEST(FenetresParNom, ChaqueNomOuvertParLeCodeAUnOuvreur)
{
    vurezo::enregistreFenetresProgramme();
    // As the program's entry point installs them: the list window's dialogs and the print engine's.
    lists::installeListes();
    print::installeImpression();
    QList<NomOuvert> noms = nomsDesSources();
    const int desSources = static_cast<int>(noms.size());
    noms.append(nomsDesMenus());
    // The walk itself must find what it looks for.
    ASSERT_GT(desSources, 50);
    ASSERT_GT(noms.size(), desSources);
    QStringList fautes;
    for (const NomOuvert& n : std::as_const(noms))
        if (const QString m = manque(n); !m.isEmpty()) fautes << n.nom + QStringLiteral(" (") + n.lieu + QStringLiteral("): ") + m;
    fautes.removeDuplicates();
    EXPECT_TRUE(fautes.isEmpty()) << fautes.join(u'\n').toStdString();
}

// The two ways in share one entry: a window registered for the logic is known by name, and a
// name's two openers do not replace each other.
TEST(FenetresParNom, UnNomUneEntreePourLesDeuxVoies)
{
    QStringList appels;
    core::EnregistreOuvreurLogique(QStringLiteral("frmEssai"), [&](core::LogiqueFenetre&, core::ModeOuverture) {
        appels << QStringLiteral("logique");
        return true;
    });
    EXPECT_NE(core::FenetreParNom(QStringLiteral("FRMESSAI")), nullptr);
    EXPECT_FALSE(session::OuvreurEnregistre(QStringLiteral("frmEssai"))) << "by name it needs its logic's object";
    session::EnregistreOuvreur(QStringLiteral("FrmEssai"), [&](const QVariantList&) { appels << QStringLiteral("nom"); });
    struct Essai : core::LogiqueFenetre
    {
        QString nomFenetre() const override { return QStringLiteral("frmEssai"); }
    } essai;
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmessai")));
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmEssai"), { core::ArgumentLogique(essai) }));
    EXPECT_TRUE(core::ecran().OuvreFenetre(essai, core::OuvertureModale));
    EXPECT_EQ(appels, (QStringList { QStringLiteral("nom"), QStringLiteral("logique"), QStringLiteral("logique") }));
    session::RetireOuvreur(QStringLiteral("frmEssai"));
    EXPECT_NE(core::FenetreParNom(QStringLiteral("frmEssai")), nullptr) << "the way in for the logic stays";
}

} // namespace
