// The fax journal's archive files: the lines written, the file numbering, the rows moved out of
// the journal (and kept there when the file cannot be written), the files read back with their
// bounds, and a journal archived then restored row by row.

#include "fax/archive.h"
#include "fax/fax.h"
#include "platform/vb/dates.h"
#include "tests/fax/support_fax.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace fax::test {
namespace {

    // Exercises the fax archive functions against a real database and real files. The fixture
    // inserts sent faxes straight into Journal, and the tests then run ArchiveJournalFax, which
    // moves rows into a numbered file, and RestaureArchiveFax, which loads such a file into the
    // Archive table. Comparing rangees("Journal") taken before archiving with rangees("Archive")
    // after restoring checks the whole round trip. Other tests write archive bytes by hand to
    // reach the reader's limits, or check how a typed file name is resolved. The modem played by
    // the base fixture takes no part here.
    class ArchiveJournal : public TelecopieTest
    {
    protected:
        // A sent fax `ilYa` days ago (-1: no sending date).
        void envoye(const QString& titre, int ilYa,
            const QString& resultat = QStringLiteral("Emission du document réalisée"))
        {
            // Goes into the SQL without quotes, so a fax never sent gets a real Null and not the
            // text "Null".
            QString date = QStringLiteral("Null");
            if (ilYa >= 0) {
                // vb::Date() is midnight today and 0.5 is half a day, so the fax is dated at noon:
                // 1 gives yesterday 12:00, 0 gives today 12:00.
                const vb::Variant d(vb::DateVB(vb::Date().serie - ilYa + 0.5));
                // SQL date literals between # are read month first, whatever the display format:
                // #03/01/2026# below is 1 March, which the archive file shows as 01/03/2026.
                date = QStringLiteral("#%1/%2/%3 12:00:00#")
                           .arg(vb::Month(d))
                           .arg(vb::Day(d))
                           .arg(vb::Year(d));
            }
            // The three texts are replaced in a single pass, so a % sign inside a title is not
            // taken for a placeholder. Title and result land between single quotes and must hold
            // no apostrophe. IdFax is not given, which is why rangees leaves it out of
            // comparisons.
            etatFax().BaseFax.Execute(QStringLiteral(
                "Insert into Journal (NumFax, DateHeureCreat, DateHeureEnv, Concepteur, Debit, Resultat, "
                "Page, Tentative, Duree, IdTiers, NomTiers, TitreFax) values ('0102030405', "
                "#03/01/2026#, %1, 'POSTE-A', 14400, '%2', 2, 1, 35, 'DUP', 'Dupont SA', '%3')")
                                          .arg(date, resultat, titre));
        }
        QByteArray contenu(const QString& chemin)
        {
            // A missing file and an empty one both give an empty array; tests that need the
            // difference check existence themselves.
            QFile f(chemin);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }
        QString archive(const QString& nom) { return QDir(DossierArchiveFax()).filePath(nom); }
        // The rows of a table, every field but IdFax, as text.
        QStringList rangees(const QString& table)
        {
            QStringList r;
            // Sorted by title because a restored row need not keep its position; give titles that
            // differ when the order matters.
            dao::Recordset rs = etatFax().BaseFax.OpenRecordset(
                QStringLiteral("Select * from %1 order by TitreFax").arg(table), dao::dbOpenSnapshot);
            for (; !rs.Eof(); rs.MoveNext()) {
                QStringList v;
                // Starts at 1 to skip IdFax, which is field 0 but counts among the values of an
                // archive line: 13 values there, 12 compared here.
                for (int i = 1; i < ValeursParLigneArchive; ++i)
                    v << (vb::IsNull(rs(i).Value()) ? QStringLiteral("<Null>") : vb::CStr(rs(i).Value()));
                r << v.join(QLatin1Char('|'));
            }
            return r;
        }
    };

    // The separator inside a value becomes a comma, and CR and LF each become one space, hence two
    // spaces for one line break. An empty last value still leaves its separator, so the number of
    // values stays readable.
    TEST_F(ArchiveJournal, LesValeursSontSepareesParPointVirguleSansEnDecaler)
    {
        const struct
        {
            QStringList valeurs;
            const char* ligne;
        } cas[] = {
            { { QStringLiteral("1"), QStringLiteral("0102"), QString() }, "1;0102;" },
            { { QStringLiteral("Dupont; fils"), QStringLiteral("x") }, "Dupont, fils;x" },
            { { QStringLiteral("deux\r\nlignes") }, "deux  lignes" },
        };
        for (const auto& c : cas)
            EXPECT_EQ(LigneArchiveFax(c.valeurs), QString::fromUtf8(c.ligne));
    }

    TEST_F(ArchiveJournal, ZeroJourArchiveLaVeilleEtAvantEtGardeLeJourMemeEtLesNonEnvoyes)
    {
        envoye(QStringLiteral("Ancien; relevé"), 40);
        envoye(QStringLiteral("Hier"), 1);
        envoye(QStringLiteral("Ce jour"), 0);
        envoye(QStringLiteral("Jamais"), -1);
        // Must be taken before archiving, since the archived rows leave Journal.
        const QStringList avant = rangees(QStringLiteral("Journal"));
        const ResultatArchiveFax r = ArchiveJournalFax(0);
        ASSERT_TRUE(r.ok) << r.erreur.toStdString();
        EXPECT_EQ(r.fichier, archive(QStringLiteral("Arch0.Arc")));
        EXPECT_EQ(r.lignes, 2);
        // The rows left are the one sent today and the one with no sending date.
        EXPECT_EQ(lignes(QStringLiteral("Journal")), 2);
        const QByteArray texte = contenu(r.fichier);
        EXPECT_TRUE(texte.endsWith("\r\n\r\n"));
        // Two rows, each ended by CR LF, then one empty line that closes the file: three line
        // ends.
        EXPECT_EQ(texte.count("\r\n"), 3);
        // The accented letter is the single byte E9, not the two bytes UTF-8 would use.
        EXPECT_TRUE(texte.contains(";Ancien, relev\xe9"));
        EXPECT_TRUE(texte.contains(";01/03/2026;"));
        EXPECT_TRUE(texte.contains(" 12:00:00;POSTE-A;14400;Emission du document r\xe9"));

        QString erreur;
        int restaurees = 0;
        ASSERT_TRUE(RestaureArchiveFax(r.fichier, erreur, &restaurees)) << erreur.toStdString();
        EXPECT_EQ(restaurees, 2);
        // Row by row as they were, but the ";" the format cannot hold.
        QStringList attendues = avant.filter(QRegularExpression(QStringLiteral("\\|(Ancien; relevé|Hier)$")));
        // The one difference the round trip may show: the title was written with a comma and comes
        // back so.
        attendues.replaceInStrings(QStringLiteral("Ancien; relevé"), QStringLiteral("Ancien, relevé"));
        attendues.sort();
        EXPECT_EQ(rangees(QStringLiteral("Archive")), attendues);
    }

    TEST_F(ArchiveJournal, LesFichiersPrennentLePremierNumeroLibreEtRienAArchiverNEcritRien)
    {
        // With an empty journal the call succeeds, yet creates no file and uses up no number.
        EXPECT_TRUE(ArchiveJournalFax(0).ok);
        EXPECT_FALSE(QFile::exists(archive(QStringLiteral("Arch0.Arc"))));
        envoye(QStringLiteral("A"), 3);
        EXPECT_EQ(ArchiveJournalFax(0).fichier, archive(QStringLiteral("Arch0.Arc")));
        envoye(QStringLiteral("B"), 3);
        EXPECT_EQ(ArchiveJournalFax(0).fichier, archive(QStringLiteral("Arch1.Arc")));
        // Removing the first file opens a gap below Arch1; the next archive must fill it instead
        // of going on to Arch2.
        QFile::remove(archive(QStringLiteral("Arch0.Arc")));
        envoye(QStringLiteral("C"), 3);
        EXPECT_EQ(ArchiveJournalFax(0).fichier, archive(QStringLiteral("Arch0.Arc")));
    }

    // Another workstation names "Arch0.Arc" while this one writes its archive: neither file replaces
    // the other.
    TEST_F(ArchiveJournal, UneArchiveNommeeAilleursPendantLEcritureNEstPasRemplacee)
    {
        envoye(QStringLiteral("Ici"), 3);
        // The callback receives the name of each step. Creating Arch0 at "ecrit" takes the name
        // after the lines are written, so the archive has to settle on a number that is still free
        // after that point.
        const ResultatArchiveFax r = ArchiveJournalFax(0, [this](const QString& etape) {
            if (etape != QLatin1String("ecrit")) return;
            QFile autre(archive(QStringLiteral("Arch0.Arc")));
            // ASSERT_TRUE returns from the lambda only, not from the test.
            ASSERT_TRUE(autre.open(QIODevice::WriteOnly));
            autre.write("celle de l'autre poste\r\n");
        });
        ASSERT_TRUE(r.ok) << r.erreur.toStdString();
        EXPECT_EQ(r.fichier, archive(QStringLiteral("Arch1.Arc")));
        EXPECT_EQ(contenu(archive(QStringLiteral("Arch0.Arc"))), QByteArray("celle de l'autre poste\r\n"));
        EXPECT_TRUE(contenu(r.fichier).contains(";Ici"));
        // The exact listing also shows that no working file remains beside the two archives.
        EXPECT_EQ(QDir(DossierArchiveFax()).entryList(QDir::Files),
            QStringList({ QStringLiteral("Arch0.Arc"), QStringLiteral("Arch1.Arc") }));
    }

    TEST_F(ArchiveJournal, UnDossierQuiNePeutEtreEcritGardeToutLeJournal)
    {
        envoye(QStringLiteral("A"), 3);
        // "Archive" taken by a file: no folder, no archive.
        QFile bouchon(DossierArchiveFax());
        // Opening for writing creates a plain file where the folder should go, so the folder
        // cannot be made.
        ASSERT_TRUE(bouchon.open(QIODevice::WriteOnly));
        bouchon.close();
        const ResultatArchiveFax r = ArchiveJournalFax(0);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.erreur, QStringLiteral("!#Le dossier des archives ne peut pas être créé."));
        // Rows may leave Journal only once their file exists; deleting them earlier would lose the
        // fax here.
        EXPECT_EQ(lignes(QStringLiteral("Journal")), 1);
    }

    TEST_F(ArchiveJournal, LaLectureBorneLeFichierEtCompleteLesLignesCourtes)
    {
        const QByteArray ligne = "1;0102;01/03/2026;02/03/2026;P;14400;OK;1;1;3;DUP;Dupont;Relev\xe9";
        // The closing empty line is not counted as a row, so LignesMaxArchive + 2 line ends make
        // LignesMaxArchive + 1 rows, one over the limit. Likewise the last case is one byte over
        // TailleMaxArchive. A line of twelve values, one short, is still accepted.
        const struct
        {
            const char* nom;
            QByteArray contenu;
            bool ok;
            int lignes;
            const char* erreur; // start of the message
        } cas[] = {
            { "archive écrite", ligne + "\r\n" + ligne + "\r\n\r\n", true, 2, "" },
            { "la seule ligne vide", "\r\n", true, 0, "" },
            { "dernière ligne sans saut", ligne + "\r\n" + ligne, true, 2, "" },
            { "douze valeurs", ligne + "\r\n1;2;3;4;5;6;7;8;9;10;11;12\r\n\r\n", true, 2, "" },
            { "trop de lignes", QByteArray("\r\n").repeated(LignesMaxArchive + 2), false, 0,
                "!#Ce fichier archive a trop" },
            { "trop gros", QByteArray(TailleMaxArchive + 1, 'x'), false, 0, "!#Ce fichier archive est trop" },
        };
        for (const auto& c : cas) {
            const LectureArchiveFax lu = LitArchiveFax(c.contenu);
            EXPECT_EQ(lu.ok, c.ok) << c.nom;
            // A refused file must return no lines at all, not those read before the limit.
            EXPECT_EQ(lu.lignes.size(), c.lignes) << c.nom;
            const QString debut = QString::fromUtf8(c.erreur);
            // Accepted cases give an empty start, which matches whatever the message is; for them
            // the ok flag and the line count decide.
            EXPECT_EQ(lu.erreur.left(debut.size()), debut) << c.nom;
        }
        // Texts cut to their fields' sizes.
        const LectureArchiveFax long_ = LitArchiveFax("1;2;;;P;0;R;0;0;0;DUPONT-ET-FILS;N;T\r\n\r\n");
        ASSERT_TRUE(long_.ok);
        // Index 10 is IdTiers, counting from IdFax at 0; its 14 characters are cut to 8.
        EXPECT_EQ(long_.lignes.at(0).at(10), QStringLiteral("DUPONT-E"));
    }

    TEST_F(ArchiveJournal, UneArchiveRefuseeLaisseArchiveCommeElleEtait)
    {
        envoye(QStringLiteral("A"), 3);
        const ResultatArchiveFax r = ArchiveJournalFax(0);
        QString erreur;
        // Puts one row in Archive, the state the refused file must leave untouched.
        ASSERT_TRUE(RestaureArchiveFax(r.fichier, erreur));
        const QString mauvais = archive(QStringLiteral("Mauvais.Arc"));
        QFile f(mauvais);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\r\n").repeated(LignesMaxArchive + 2));
        f.close();
        EXPECT_FALSE(RestaureArchiveFax(mauvais, erreur));
        EXPECT_TRUE(erreur.startsWith(QStringLiteral("!#Ce fichier archive a trop"))) << erreur.toStdString();
        // Still one row: the file has to be read and accepted before the old content of Archive is
        // cleared.
        EXPECT_EQ(lignes(QStringLiteral("Archive")), 1);
        // A file of the final empty line only empties Archive.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Reopening with WriteOnly truncates, so this replaces the oversized content under the
        // same name.
        f.write("\r\n");
        f.close();
        EXPECT_TRUE(RestaureArchiveFax(mauvais, erreur));
        EXPECT_EQ(lignes(QStringLiteral("Archive")), 0);
    }

    TEST_F(ArchiveJournal, UneLigneCourteRestaureSesPremiersChampsEtLaisseLesAutres)
    {
        // Fewer values than Archive has fields: the last fields stay unset; more: the title takes the rest.
        ASSERT_TRUE(QDir().mkpath(DossierArchiveFax()));
        const QString fichier = archive(QStringLiteral("Main.Arc"));
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The first line stops after Concepteur, the fifth value. The second has fourteen values,
        // so its last separator belongs to the title, giving "Relevé;mars".
        f.write("7;0102030405;01/03/2026;02/03/2026;POSTE-A\r\n"
                "8;0607;01/03/2026;02/03/2026;P;9600;OK;1;1;3;DUP;Dupont;Relev\xe9;mars\r\n\r\n");
        f.close();
        QString erreur;
        int n = 0;
        ASSERT_TRUE(RestaureArchiveFax(fichier, erreur, &n)) << erreur.toStdString();
        EXPECT_EQ(n, 2);
        // The row without a title comes first because Null sorts ahead of text. The leading 7 and
        // 8 are the IdFax values, which rangees does not show.
        EXPECT_EQ(rangees(QStringLiteral("Archive")),
            QStringList(
                { "0102030405|01/03/2026|02/03/2026|POSTE-A|<Null>|<Null>|<Null>|<Null>|<Null>|<Null>|"
                  "<Null>|<Null>",
                    "0607|01/03/2026|02/03/2026|P|9600|OK|1|1|3|DUP|Dupont|Relevé;mars" }));
    }

    // A typed name is looked up from "Archive\"; a path that leads elsewhere to a file is accepted.
    TEST_F(ArchiveJournal, UnNomTapeSeCherchePartoutOuIlMene)
    {
        QDir().mkpath(DossierArchiveFax());
        QFile f(archive(QStringLiteral("Arch0.Arc")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        const QString dehors = donnees(QStringLiteral("Dehors.Arc"));
        QFile g(dehors);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.close();
        // A link inside the archive folder whose target lies outside it, to show that links are
        // followed.
        QFile::link(dehors, archive(QStringLiteral("Lien.Arc")));
        // Covers a bare name, full Linux paths, a climb out of the folder with "..", and the same
        // outside path in Windows form, with a drive letter and backslashes. Only the existence of
        // the file decides: the files made above are empty and still accepted.
        const struct
        {
            QString tape;
            bool accepte;
        } cas[] = {
            { QStringLiteral("Arch0.Arc"), true },
            { archive(QStringLiteral("Arch0.Arc")), true },
            { QStringLiteral("..\\Dehors.Arc"), true },
            { dehors, true },
            { QStringLiteral("Z:") + QString(dehors).replace(u'/', u'\\'), true },
            { QStringLiteral("Lien.Arc"), true },
            { QStringLiteral("Absent.Arc"), false },
            { donnees(QStringLiteral("Absent.Arc")), false },
        };
        for (const auto& c : cas)
            EXPECT_EQ(!FichierArchiveTape(c.tape).isEmpty(), c.accepte) << c.tape.toStdString();
    }

} // namespace
} // namespace fax::test
