/*
 * Checks the help book and the window that shows it, at two levels. The tests on the fixture write
 * a three-page book into a temporary folder, then ask it for topics, search it, and drive the
 * window through its buttons, signals and the Escape key. The other two read the real book and the
 * program's sources under VZ_SOURCES, to hold the help ids in the code and the pages together. The
 * help window is reached through one global accessor, so the fixture removes it after each test.
 * The window tests need a QApplication to exist before they run.
 */
#include "platform/aide/livre.h"
#include "platform/aide/visionneur.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <gtest/gtest.h>

using aide::LivreAide;

namespace {

// ASSERT_TRUE returns from the function it stands in, hence the void return. A failure here ends
// only this helper, and the caller goes on to its next line.
void ecrit(const QString& chemin, const QByteArray& contenu)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu);
}

// The title goes into both the head and an h1, so a search that skips the head can still find a
// page by its title. With no topics the meta tag is left out altogether, as for the contents page.
QByteArray pageHtml(const QString& titre, const QString& rubriques, const QString& corps)
{
    QString tete = QStringLiteral("<meta charset=\"utf-8\">");
    if (!rubriques.isEmpty())
        tete += QStringLiteral("<meta name=\"rubriques\" content=\"%1\">").arg(rubriques);
    // The three values go in through a single arg call, so a percent sign followed by a digit
    // inside one of them is not taken for a place marker.
    return QStringLiteral(
        "<!DOCTYPE html><html><head>%1<title>%2</title></head><body><h1>%2</h1>%3</body></html>")
        .arg(tete, titre, corps)
        .toUtf8();
}

// A book made afresh for each test: a contents page that links to two others, one with three topic
// numbers and one with a single number.
class Livre : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dossier.isValid());
        ecrit(chemin("index.html"),
            pageHtml(QStringLiteral("Sommaire"), QString(),
                QStringLiteral("<a href=\"saisie.html\">Saisie</a> <a href=\"lettrage.html\">Lettrage</a>")));
        // The topics are separated once by a blank and once by a comma with a blank, so both forms
        // must be read. The accent and the apostrophe in "l'échéance" serve the search tests.
        ecrit(chemin("saisie.html"),
            pageHtml(QStringLiteral("Saisie des écritures"), QStringLiteral("25 262, 268"),
                QStringLiteral("<p>F4 : recherche du compte ; l'échéance se répartit.</p>")));
        ecrit(chemin("lettrage.html"),
            pageHtml(QStringLiteral("Lettrage"), QStringLiteral("39"),
                QStringLiteral("<p>Une facture et son règlement reçoivent la même lettre.</p>")));
    }
    void TearDown() override
    {
        // The window outlives the test that opened it. Left there, it would break the next test
        // that expects none, and it would still show a book whose folder is gone.
        if (aide::fenetreAide()) delete aide::fenetreAide();
    }
    QString chemin(const char* nom) const { return dossier.filePath(QString::fromLatin1(nom)); }

    // Removed with its pages when the fixture is destroyed, which comes after TearDown, so the
    // files are still there while the window is being deleted.
    QTemporaryDir dossier;
};

} // namespace

TEST_F(Livre, ChaqueRubriqueTrouveSaPageEtLesAutresAucune)
{
    const LivreAide livre(chemin("index.html"));
    ASSERT_TRUE(livre.valide());
    // A null page means that no page may be found. 26 is the start of 262 and 268, so it catches a
    // lookup that compares text instead of whole numbers; 0 stands for a window without a topic.
    const struct
    {
        long rubrique;
        const char* page;
    } cas[] = { { 25, "saisie.html" }, { 262, "saisie.html" }, { 268, "saisie.html" },
        { 39, "lettrage.html" }, { 9999, nullptr }, { 0, nullptr }, { 26, nullptr } };
    for (const auto& c : cas) {
        const QString attendu = c.page ? QFileInfo(chemin(c.page)).absoluteFilePath() : QString();
        // Both sides are made absolute, so the form of the path does not matter. An empty page
        // gives an empty absolute path, which equals the empty QString expected for unknown
        // topics.
        EXPECT_EQ(QFileInfo(livre.page(c.rubrique)).absoluteFilePath(), attendu) << c.rubrique;
    }
    EXPECT_FALSE(LivreAide(chemin("absent.html")).valide());
    EXPECT_TRUE(LivreAide(chemin("absent.html")).page(25).isEmpty());
}

TEST_F(Livre, LaRechercheIgnoreCasseEtAccentsEtLesBalises)
{
    const LivreAide livre(chemin("index.html"));
    // Keeps the order in which the results come, because the last check below depends on it.
    const auto titres = [&](const QString& mots) {
        QStringList t;
        for (const auto& trouvaille : livre.cherche(mots))
            t << trouvaille.titre;
        return t;
    };
    EXPECT_EQ(titres(QStringLiteral("ECHEANCE")), QStringList { QStringLiteral("Saisie des écritures") });
    EXPECT_EQ(titres(QStringLiteral("facture règlement")), QStringList { QStringLiteral("Lettrage") });
    // Every word must be on the page; the head (title, meta) is not searched.
    EXPECT_TRUE(titres(QStringLiteral("facture échéance")).isEmpty());
    // These two words are in the files but not in the text a reader sees: "rubriques" is in a meta
    // tag, "href" inside the links of the contents. Blanks alone hold no word and must find
    // nothing, rather than match every page.
    EXPECT_TRUE(titres(QStringLiteral("rubriques")).isEmpty());
    EXPECT_TRUE(titres(QStringLiteral("href")).isEmpty());
    EXPECT_TRUE(titres(QStringLiteral("   ")).isEmpty());
    // The table of contents comes first.
    EXPECT_EQ(titres(QStringLiteral("saisie")),
        (QStringList { QStringLiteral("Sommaire"), QStringLiteral("Saisie des écritures") }));
}

TEST_F(Livre, UneTropGrandePageNestPasLue)
{
    QByteArray grande = pageHtml(QStringLiteral("Grande"), QStringLiteral("77"), QString());
    // The markup already takes some bytes, so TailleMaxPage more blanks put the file over the
    // limit. The topic stays well formed at the front, which leaves the size as the reason to
    // refuse it.
    grande.append(QByteArray(LivreAide::TailleMaxPage, ' '));
    ecrit(chemin("grande.html"), grande);
    EXPECT_TRUE(LivreAide(chemin("index.html")).page(77).isEmpty());
}

TEST_F(Livre, LaFenetreMontreLaRubriqueNavigueEtSeFermeParEchap)
{
    // An unknown topic must return false without creating a window, so that the caller can choose
    // something else to show.
    EXPECT_FALSE(aide::afficheRubrique(chemin("index.html"), 9999));
    EXPECT_EQ(aide::fenetreAide(), nullptr);

    ASSERT_TRUE(aide::afficheRubrique(chemin("index.html"), 25));
    QDialog* f = aide::fenetreAide();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Aide - Saisie des écritures"));

    auto* sommaire = f->findChild<QPushButton*>(QStringLiteral("cmdSommaire"));
    auto* precedent = f->findChild<QPushButton*>(QStringLiteral("cmdPrecedent"));
    auto* suivant = f->findChild<QPushButton*>(QStringLiteral("cmdSuivant"));
    ASSERT_TRUE(sommaire && precedent && suivant);
    // The first page shown has nothing before it. The clicks then go Saisie, Sommaire, back to
    // Saisie, forward to Sommaire, with the window title telling which page is current.
    EXPECT_FALSE(precedent->isEnabled());
    sommaire->click();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Aide - Sommaire"));
    ASSERT_TRUE(precedent->isEnabled());
    precedent->click();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Aide - Saisie des écritures"));
    ASSERT_TRUE(suivant->isEnabled());
    suivant->click();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Aide - Sommaire"));

    // A second topic reuses the same window.
    ASSERT_TRUE(aide::afficheRubrique(chemin("index.html"), 39));
    EXPECT_EQ(aide::fenetreAide(), f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Aide - Lettrage"));

    // The search lists the pages; choosing one shows it.
    auto* recherche = f->findChild<QLineEdit*>(QStringLiteral("txtRecherche"));
    auto* resultats = f->findChild<QListWidget*>(QStringLiteral("lstResultats"));
    ASSERT_TRUE(recherche && resultats);
    recherche->setText(QStringLiteral("echeance"));
    // Emitting the signal by hand runs the connected slots at once, with no need for real keys or
    // for keyboard focus.
    Q_EMIT recherche->returnPressed();
    ASSERT_EQ(resultats->count(), 1);
    Q_EMIT resultats->itemActivated(resultats->item(0));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Aide - Saisie des écritures"));
    recherche->setText(QStringLiteral("introuvable"));
    Q_EMIT recherche->returnPressed();
    // A count of one does not prove a hit: a search without result also fills one row, with a
    // message. Hence the check on its text.
    ASSERT_EQ(resultats->count(), 1);
    EXPECT_EQ(resultats->item(0)->text(), QStringLiteral("Aucune page ne contient ces mots."));

    QKeyEvent echap(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(f, &echap);
    // Closing only schedules the deletion, and no event loop runs here to carry it out. Without
    // this call the accessor would still give the window; after it, f must not be used.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(aide::fenetreAide(), nullptr);

    EXPECT_FALSE(aide::afficheSommaire(chemin("absent.html")));
    ASSERT_TRUE(aide::afficheSommaire(chemin("index.html")));
    EXPECT_EQ(aide::fenetreAide()->windowTitle(), QStringLiteral("Aide - Sommaire"));
}

// The book the program ships: the help file the resource package names, and a page for the
// windows of the main road, by the help context numbers they pass.
TEST(LivreDuProgramme, LePaquetNommeLeSommaireEtLesFenetresPrincipalesOntLeurPage)
{
    const QString sources = QStringLiteral(VZ_SOURCES);
    QFile cles(sources + QStringLiteral("/resources/config/cles.txt"));
    ASSERT_TRUE(cles.open(QIODevice::ReadOnly));
    // The multiline option makes the anchors work on each line of the file. A carriage return at
    // the end of a line would be captured too, which is why the value is trimmed.
    const QRegularExpression ligne(QStringLiteral("^APPLICATION_HELPFILE=(.+)$"),
        QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    const auto trouve = ligne.match(QString::fromUtf8(cles.readAll()));
    ASSERT_TRUE(trouve.hasMatch());
    // The key may be written with backslashes: "aide\index.html" becomes "aide/index.html", the
    // form needed for the prefix check and for the path under resources.
    const QString fichier = trouve.captured(1).trimmed().replace(QLatin1Char('\\'), QLatin1Char('/'));
    ASSERT_TRUE(fichier.startsWith(QStringLiteral("aide/"))) << fichier.toStdString();
    const LivreAide livre(sources + QStringLiteral("/resources/") + fichier);
    ASSERT_TRUE(livre.valide());

    const struct
    {
        long rubrique;
        const char* titre;
    } cas[] = {
        { 25, "Saisie des écritures" },
        { 284, "Plan comptable" },
        { 17, "Journaux" },
        { 271, "Saisie différée (brouillard)" },
        { 275, "Saisie différée (brouillard)" },
        { 6066, "Impression et fichiers PDF" },
        { 39, "Lettrage" },
        { 50, "Rapprochement bancaire" },
        { 6206, "Clôture mensuelle" },
        { 6220, "Clôture de l'exercice" },
        { 6850, "Déclaration de TVA" },
        { 6072, "Sauvegarde et restauration" },
        { 6073, "Sauvegarde et restauration" },
        { 6002, "Listes, recherche et filtres" },
        { 6098, "Listes, recherche et filtres" },
        { 6100, "Listes, recherche et filtres" },
    };
    for (const auto& c : cas) {
        const QString page = livre.page(c.rubrique);
        ASSERT_FALSE(page.isEmpty()) << c.rubrique;
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(LivreAide::titreDe(QString::fromUtf8(f.readAll())), QString::fromUtf8(c.titre))
            << c.rubrique;
    }
    // Every page of the book is in its table of contents.
    QFile sommaire(livre.sommaire());
    ASSERT_TRUE(sommaire.open(QIODevice::ReadOnly));
    const QString contenu = QString::fromUtf8(sommaire.readAll());
    const auto pages = QFileInfo(livre.sommaire()).dir().entryList({ QStringLiteral("*.html") }, QDir::Files);
    // The closing quote is part of the text looked for, so a page linked only with an anchor, as
    // in "page.html#partie", does not count as listed.
    for (const QString& p : pages) {
        if (p != QFileInfo(livre.sommaire()).fileName())
            EXPECT_TRUE(contenu.contains(QStringLiteral("href=\"%1\"").arg(p))) << p.toStdString();
    }
}

// The help ids the program's code sets, read from its sources: the numbers a window gives
// HelpContextID, the last argument of a message box, the named help constants, and what the
// functions that choose a help id return. Comparisons ("TypeEdition == 1 ? 115 : 114") are no ids.
static QMap<long, QStringList> rubriquesDuCode(const QString& racine)
{
    // Excluding semicolons and braces keeps the match within a single statement. The whole
    // argument is captured, since it may be a choice between several ids, and is sorted out by the
    // pattern for values below.
    static const QRegularExpression appel(QStringLiteral(R"(HelpContextID\(([^;{}]*?)\);)"));
    static const QRegularExpression boite(QStringLiteral(R"(MsgBoite\(([^;]*?),\s*(\d+)\s*\);)"));
    static const QRegularExpression constante(
        QStringLiteral(R"((?:constexpr|const)\s+(?:int|long)\s+(k?Aide\w*)\s*=\s*(\d+))"));
    // A table of ids, one a tab or a page ("kAides[] = { 172, 174, 176, 0, 6208 }").
    static const QRegularExpression table(
        QStringLiteral(R"((?:constexpr|const)\s+(?:int|long)\s+k?Aides?\w*\[\d*\]\s*=\s*\{([^}]*)\})"));
    // Relies on the layout of the sources: return type at the start of a line, the opening brace
    // alone on the next, and the body ending at the first closing brace in the first column.
    static const QRegularExpression fonction(
        QStringLiteral(R"(^(?:int|long) (?:\w+::)*\w*Aide\w*\([^)]*\)\n\{(.*?)\n\})"),
        QRegularExpression::MultilineOption | QRegularExpression::DotMatchesEverythingOption);
    // A number that is a value, not the right side of a comparison.
    static const QRegularExpression valeur(QStringLiteral(R"((?:^|\(|\?|return|[^:]:)\s*(\d+)\b)"));
    QMap<long, QStringList> ids;
    const auto ajoute = [&](const QString& nombre, const QString& lieu) {
        const long id = nombre.toLong();
        // Zero is tested first because ids[id] creates the entry it looks up. Zero means no help,
        // as in the tables, and is also what toLong gives for text that is not a number. Each file
        // is noted once per id.
        if (id != 0 && !ids[id].contains(lieu)) ids[id] << lieu;
    };
    const QDir dossier(racine);
    QDirIterator it(racine, { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = dossier.relativeFilePath(it.next());
        // Only the first folder below the root decides, so where the sources are checked out has
        // no effect, and a folder named "tests" deeper down is still read.
        const QString premier = chemin.section(u'/', 0, 0);
        if (premier == QLatin1String("tests") || premier == QLatin1String("bench")
            || premier == QLatin1String("fuzz") || premier.startsWith(QLatin1String("build"))
            || premier.startsWith(u'.'))
            continue;
        QFile f(dossier.filePath(chemin));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString texte = QString::fromUtf8(f.readAll());
        for (const auto& m : appel.globalMatch(texte))
            for (const auto& v : valeur.globalMatch(m.captured(1)))
                ajoute(v.captured(1), chemin);
        for (const auto& m : boite.globalMatch(texte))
            ajoute(m.captured(2), chemin);
        // A shared window's code, which ContexteAide turns into a help id, is no help id itself.
        for (const auto& m : constante.globalMatch(texte))
            if (!texte.contains(QStringLiteral("ContexteAide(") + m.captured(1)))
                ajoute(m.captured(2), chemin);
        for (const auto& m : table.globalMatch(texte))
            for (const QString& n : m.captured(1).split(u',', Qt::SkipEmptyParts))
                ajoute(n.trimmed(), chemin);
        for (const auto& m : fonction.globalMatch(texte))
            for (const auto& v : valeur.globalMatch(m.captured(1)))
                ajoute(v.captured(1), chemin);
    }
    return ids;
}

// Every help id the code sets opens a page of the book: F1 never falls back on the contents
// for a window that names its topic.
TEST(LivreDuProgramme, ChaqueRubriqueQueLeCodeDonneAUnePage)
{
    const QString sources = QStringLiteral(VZ_SOURCES);
    const LivreAide livre(sources + QStringLiteral("/resources/aide/index.html"));
    ASSERT_TRUE(livre.valide());
    const QMap<long, QStringList> ids = rubriquesDuCode(sources);
    // The walk itself must find what it looks for: a window's literal, a constant, a function.
    ASSERT_GT(ids.size(), 60);
    ASSERT_TRUE(ids.contains(25) && ids.contains(6072) && ids.contains(6849));
    ASSERT_TRUE(ids.contains(6208)) << "the account card's tabs";
    // Gathered rather than asserted one by one, so a single run names each id without a page
    // together with the files that set it.
    QStringList manquantes;
    for (auto it = ids.cbegin(); it != ids.cend(); ++it)
        if (livre.page(it.key()).isEmpty())
            manquantes << QString::number(it.key()) + QStringLiteral(" (")
                    + it.value().join(QStringLiteral(", ")) + u')';
    EXPECT_TRUE(manquantes.isEmpty()) << manquantes.join(u'\n').toStdString();
}

// Opened from a modal box, the help comes above the box and answers while the box is open; it
// stays open once the box is gone.
// Closed by Escape, the help gives the activation back to the window it was asked from, whose
// field has the focus again: the user goes on typing there.
TEST_F(Livre, LAideFermeeRendLaMainALaFenetreQuiLaDemandee)
{
    QWidget fenetre;
    auto* champ = new QLineEdit(&fenetre);
    fenetre.show();
    fenetre.activateWindow();
    // activateWindow only makes a request to the window system. Setting the active window in Qt as
    // well lets the field take the focus at once, which the next check needs.
    QApplication::setActiveWindow(&fenetre);
    champ->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), champ);
    ASSERT_TRUE(aide::afficheRubrique(chemin("index.html"), 25));
    QDialog* f = aide::fenetreAide();
    ASSERT_NE(f, nullptr);
    // Lets the activation of the help window take effect, so that closing it really has something
    // to give back.
    QCoreApplication::processEvents();
    QKeyEvent echap(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(f, &echap);
    // The window is hidden at once but deleted later, so f can still be questioned here, before
    // events are processed again.
    ASSERT_FALSE(f->isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &fenetre);
    EXPECT_EQ(QApplication::focusWidget(), champ);
}

// A modal box blocks input to windows that are not its descendants, so the help has to become a
// child of the box to be usable while the box is open.
TEST_F(Livre, LAideOuverteDepuisUneBoiteModaleVientAuDessus)
{
    // On the heap, because the test deletes the box while the help is still open.
    auto* boite = new QDialog;
    boite->setModal(true);
    boite->show();
    ASSERT_EQ(QApplication::activeModalWidget(), boite);
    ASSERT_TRUE(aide::afficheRubrique(chemin("index.html"), 25));
    // A QPointer turns null when its object is destroyed, which lets the checks after the deletion
    // see whether the help survived.
    QPointer<QDialog> f = aide::fenetreAide();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->parentWidget(), boite) << "a window of the box, above it and not blocked by it";
    // A widget with a parent may be drawn inside it; this makes sure the help is still a window of
    // its own.
    EXPECT_TRUE(f->isWindow());
    EXPECT_TRUE(f->isVisible());
    // Deleting a widget deletes its children too, so the help must have been detached from the box
    // before its children are destroyed, and must stay visible through the change.
    delete boite;
    ASSERT_TRUE(f) << "the help outlives the box";
    EXPECT_EQ(f->parentWidget(), nullptr);
    EXPECT_TRUE(f->isVisible());
    f->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
