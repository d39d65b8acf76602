// The readers the engine lends its converter plug-ins, seen from the engine's side: Sage records
// filtered and read again from the start, the bounds of lines and records with their reasons, a
// target given up after a failed run, the balance file's document element, and the progress lines.

#include "core/processus.h"
#include "exchange/servicesgreffons.h"
#include "tests/support/fichiers.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using exchange::LecteurGreffon;

namespace {

// Runs readers over small files and compares what their callbacks received with what is left at
// the target path. A test makes a reader with LecteurGreffon::cree, registers its callbacks, then
// calls execute, which hands them records, lines or elements; a callback that returns false makes
// the run fail. termine comes last and answers whether the target was kept, so the target is
// looked at after it. The progress-line test needs no file: it gives InsertMemo a display of its
// own and follows the caller's counter.
class LecteursGreffons : public ::testing::Test
{
protected:
    QString fichier(const char* nom, const QByteArray& contenu) const
    {
        const QString f = tmp.filePath(QString::fromLatin1(nom));
        vztest::ecrit(f, contenu);
        return f;
    }
    // Builds the path and creates nothing, which suits the targets and the source that must be
    // missing.
    QString chemin(const char* nom) const { return tmp.filePath(QString::fromLatin1(nom)); }

    core::Processus processus { core::Processus::Plateforme::Neuve };
    // Made anew for each test, so a file name can serve again in another one.
    QTemporaryDir tmp;
};

TEST_F(LecteursGreffons, EnregistrementsSageFiltresDansLOrdreDuFichier)
{
    // "avant" stands before the first tag and belongs to no record; "#FIN" ends the file without a
    // line end and must still come out.
    const QString source = fichier("dossier.txt",
        "avant\r\n#FLG 000\r\n#VER "
        "7\r\n#MCJR\r\nVT\r\nVentes\r\n#MPAY\r\nFrance\r\n#MCJR\r\nAC\r\n\r\nAchats\r\n#FIN");
    QString erreur;
    auto l = LecteurGreffon::cree(LecteurGreffon::Genre::Sage, source, "", chemin("dossier.ecx"), erreur);
    ASSERT_TRUE(l) << erreur.toStdString();
    QList<QByteArray> vus;
    // Joining with '|' makes an empty value visible: the blank line between AC and Achats gives
    // "AC||Achats".
    l->surEnregistrement([&](const QByteArray& balise, const QList<QByteArray>& valeurs) {
        vus.append(balise + "=" + valeurs.join('|'));
        return true;
    });
    // The filter names #MCJR first, yet #FLG comes first in the result: the filter selects and the
    // file gives the order. The "000" on the tag's own line is not among the values.
    l->filtre("#MCJR;#FLG;");
    ASSERT_TRUE(l->execute());
    EXPECT_EQ(vus, (QList<QByteArray> { "#FLG=", "#MCJR=VT|Ventes", "#MCJR=AC||Achats" }));
    // Each run reads again from the start; an empty filter gives every record.
    vus.clear();
    l->filtre("");
    ASSERT_TRUE(l->execute());
    // #FLG, #VER, #MCJR, #MPAY, #MCJR and #FIN make six.
    EXPECT_EQ(vus.size(), 6);
    EXPECT_EQ(vus.last(), QByteArray("#FIN="));
    EXPECT_TRUE(l->termine());
}

// Past a bound, or on a file that cannot be read, the run fails with its reason and leaves no target.
TEST_F(LecteursGreffons, LignesEtEnregistrementsBornes)
{
    const QByteArray longue(exchange::kLigneGreffonMax + 1, 'x');
    QByteArray enregistrement = "#MECG\r\n";
    // Short lines, so the record's bound is reached and not the line's. With the 1048576 named in
    // the expected message, 7 bytes of tag line and 131072 lines of 8 bytes give 1048583.
    while (enregistrement.size() < exchange::kEnregistrementSageMax)
        enregistrement += "valeur\r\n";
    const struct
    {
        const char* nom;
        LecteurGreffon::Genre genre;
        QByteArray contenu;
        const char* raison;
    } cas[] = {
        { "longue.txt", LecteurGreffon::Genre::Fichier, "a\n" + longue + "\nb\n", "Ligne 2 du fichier" },
        { "longue-fin.txt", LecteurGreffon::Genre::Fichier, longue, "plus de 65536 caractères" },
        { "record.sage", LecteurGreffon::Genre::Sage, enregistrement,
            "l'enregistrement #MECG dépasse 1048576 octets" },
        { "absent.txt", LecteurGreffon::Genre::Fichier, QByteArray(), "Impossible de lire le fichier" },
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // A null QByteArray marks the source that is not written; an empty but non-null one would
        // create an empty file.
        const QString source = c.contenu.isNull() ? chemin(c.nom) : fichier(c.nom, c.contenu);
        const QString cible = chemin("cible.ecx");
        QString erreur;
        auto l = LecteurGreffon::cree(c.genre, source, "", cible, erreur);
        // A missing source does not stop cree: the reading error only comes out of execute.
        ASSERT_TRUE(l);
        long lignes = 0;
        l->surLigne([&](const QByteArray&) { return ++lignes, true; });
        EXPECT_FALSE(l->execute());
        EXPECT_TRUE(l->erreur().contains(QString::fromUtf8(c.raison))) << l->erreur().toStdString();
        EXPECT_LE(lignes, 1);
        EXPECT_FALSE(l->termine());
        EXPECT_FALSE(QFileInfo::exists(cible));
    }
    // A line of exactly the bound, with its CR LF, is read.
    QString erreur;
    // The line end does not count towards the bound: this file is two bytes longer than the line
    // the callback gets.
    auto l = LecteurGreffon::cree(LecteurGreffon::Genre::Fichier,
        fichier("juste.txt", QByteArray(exchange::kLigneGreffonMax, 'y') + "\r\n"), "BAX",
        chemin("juste.bax"), erreur);
    ASSERT_TRUE(l) << erreur.toStdString();
    qsizetype taille = 0;
    l->surLigne([&](const QByteArray& ligne) { return taille = ligne.size(), true; });
    EXPECT_TRUE(l->execute());
    EXPECT_EQ(taille, exchange::kLigneGreffonMax);
    // Closes the target before it is read below; the callback wrote nothing, so the element BAX
    // comes out empty.
    EXPECT_TRUE(l->termine());
    // The balance file's document element.
    EXPECT_EQ(vztest::contenu(chemin("juste.bax")),
        QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<BAX/>\n"));
}

// A file of several megabytes, lines of every length up to the bound, LF or CR LF, the last one
// without its end: every line arrives whole, in order, whatever the reading's blocks.
TEST_F(LecteursGreffons, LesLignesDUnGrandFichierArriventEntieresEtDansLOrdre)
{
    QList<QByteArray> attendues;
    QByteArray contenu;
    for (int i = 0; contenu.size() < 3 * 1024 * 1024; ++i) {
        // Every 97th line is cut to exactly the bound: for i = 97 the prefix "97:" and a length of
        // the bound less 2 exceed it by 1 before truncate. The others stay short: i = 1 gives 7919
        // % 300 = 119 letters.
        const qsizetype longueur = i % 97 == 0 ? exchange::kLigneGreffonMax - i % 5 : (i * 7919) % 300;
        QByteArray l = QByteArray::number(i) + ':' + QByteArray(longueur, char('a' + i % 26));
        l.truncate(exchange::kLigneGreffonMax);
        attendues.append(l);
        contenu += l + (i % 3 ? "\r\n" : "\n");
    }
    attendues.append("derniere");
    contenu += "derniere";
    QString erreur;
    auto l = LecteurGreffon::cree(LecteurGreffon::Genre::Fichier, fichier("grand.txt", contenu), "BAX", chemin("grand.bax"), erreur);
    ASSERT_TRUE(l) << erreur.toStdString();
    QList<QByteArray> lues;
    l->surLigne([&](const QByteArray& ligne) { return lues.append(ligne), true; });
    ASSERT_TRUE(l->execute()) << l->erreur().toStdString();
    EXPECT_EQ(lues.size(), attendues.size());
    // Compared outside EXPECT_EQ, so a failure does not print two lists of several megabytes.
    EXPECT_TRUE(lues == attendues);
    EXPECT_TRUE(l->termine());
}

TEST_F(LecteursGreffons, UneFinRefuseeOuUnElementRefuseAbandonneLaCible)
{
    QString erreur;
    auto texte = LecteurGreffon::cree(
        LecteurGreffon::Genre::Fichier, fichier("a.txt", "1\n2\n"), "", chemin("a.ecx"), erreur);
    // Both lines can be read without error; the refusal at the end is enough to fail the run.
    texte->surFin([] { return false; });
    EXPECT_FALSE(texte->execute());
    EXPECT_FALSE(texte->termine());
    EXPECT_FALSE(QFileInfo::exists(chemin("a.ecx")));

    const QString ecx = fichier("b.ecx",
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<ECX><PC><COMPTE COMPTE=\"411\" "
        "NOM=\"\xC9t\xE9\"/><COMPTE COMPTE=\"401\"/></PC></ECX>");
    auto element = LecteurGreffon::cree(LecteurGreffon::Genre::Ecx, ecx, "", chemin("b.txt"), erreur);
    QList<QByteArray> vus;
    // Elements come in document order, parents first, and an attribute that is absent reads as
    // empty, hence "ECX:" and "PC:".
    element->surElement([&](const QByteArray& nom, const LecteurGreffon::Attribut& attribut) {
        vus.append(nom + ":" + attribut("NOM"));
        // The 401 account is written before it is refused, so the target already has content when
        // it is given up.
        return element->ecrit(attribut("COMPTE") + ";") && attribut("COMPTE") != "401";
    });
    EXPECT_FALSE(element->execute());
    EXPECT_EQ(vus, (QList<QByteArray> { "ECX:", "PC:", "COMPTE:\xC9t\xE9", "COMPTE:" }));
    EXPECT_FALSE(element->termine());
    EXPECT_FALSE(QFileInfo::exists(chemin("b.txt")));
    // Unlike a missing source, a target whose folder does not exist is refused at once, with a
    // null reader and the reason in erreur.
    EXPECT_EQ(
        LecteurGreffon::cree(LecteurGreffon::Genre::Ecx, ecx, "", chemin("absent/b.txt"), erreur), nullptr);
    EXPECT_TRUE(erreur.startsWith(QStringLiteral("Impossible de créer le fichier"))) << erreur.toStdString();
}

class MemoEssai : public exchange::MemoConversion
{
public:
    void ajoute(const QString& ligne) override { lignes.append(ligne); }
    // Needs a line already there: last() on an empty list is not allowed.
    void remplaceDerniere(const QString& ligne) override { lignes.last() = ligne; }
    QStringList lignes;
};

TEST_F(LecteursGreffons, LignesDeProgressionEtCompteurQuiAvance)
{
    MemoEssai memo;
    // InsertMemo shows the counter, then adds one: the first call shows 1, the second shows 2 in
    // its place.
    int compteur = 1;
    int autre = 1;
    {
        exchange::MemoEnregistre enregistre(memo);
        const int m = enregistre.poignee();
        ASSERT_NE(m, 0);
        exchange::AjouteLigneMemo(m, "Conversion des param\xE8tres dossier");
        exchange::InsertMemo(m, "Conversion plan comptable - ", &compteur, " compte(s)");
        exchange::InsertMemo(m, "Conversion plan comptable - ", &compteur, " compte(s)");
        // The literals are split after \xE9 because the "c" that follows is a hexadecimal digit
        // and would be taken into the escape.
        exchange::InsertMemo(m,
            "Conversion \xE9"
            "critures - ",
            &autre,
            " \xE9"
            "criture(s)");
        // Same text as two calls before, but another line came in between, so it is added with 3
        // instead of replacing.
        exchange::InsertMemo(m, "Conversion plan comptable - ", &compteur, " compte(s)");
        exchange::InsertMemo(m, "Sans compteur", nullptr, "");
    }
    EXPECT_EQ(memo.lignes,
        QStringList({ QStringLiteral("Conversion des paramètres dossier"),
            QStringLiteral("Conversion plan comptable - 2 compte(s)"),
            QStringLiteral("Conversion écritures - 1 écriture(s)"),
            QStringLiteral("Conversion plan comptable - 3 compte(s)"), QStringLiteral("Sans compteur0") }));
    // No display (0, or one gone): nothing shown, the counter still numbers the reports.
    exchange::InsertMemo(0, "x", &compteur, "");
    // The counter left the block at 4, and these two calls bring it to 6.
    exchange::InsertMemo(1, "x", &compteur, "");
    EXPECT_EQ(compteur, 6);
    EXPECT_EQ(memo.lignes.size(), 5);
}

} // namespace
