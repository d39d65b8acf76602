// QorSage: the Sage "#TAG" entry file to ECX (its passes, company, currencies, countries, journals,
// chart and vouchers) and back, and the "Etats financiers" balance text to BAX and back.

#include "convertisseurs.h"

#include "tests/support/fichiers.h"

#include <QFileInfo>

namespace {

// A new folder for each test, so that a listing of it after failed conversions shows just what
// this test left.
class QorSage : public ::testing::Test
{
protected:
    QString chemin(const char* nom) const { return tmp.filePath(QString::fromLatin1(nom)); }
    // The Sage file written, converted to ECX through the engine as the program converts it.
    bool importe(const QByteArray& sage)
    {
        vztest::ecrit(chemin("sage.txt"), sage);
        return programme().moteur.ConvertFile2Ecx(programme().greffon("QorSage.so"), chemin("sage.txt"), chemin("sage.ecx"));
    }
    QTemporaryDir tmp;
};

// An entry line: journal, date, piece, account, label, currency number, sense, amount.
QByteArray ecriture(const char* journal, const char* date, const char* piece, const char* compte, const char* libelle,
    const char* sens, const char* montant, const char* devise = "0", const char* enDevise = "")
{
    // The record has 26 values, placed by index from 0. Sense 0 is read as a debit (SENS=1) and 1
    // as a credit (SENS=-1). Index 15 is the currency's rank in the #MDEV list, and 24 holds the
    // amount in that currency. AB at 18 comes out as CARLETTRAGE.
    return enregistrement("#MECG", 26,
        { { 0, journal }, { 1, date }, { 3, piece }, { 6, compte }, { 10, libelle }, { 15, devise }, { 16, sens },
            { 17, montant }, { 18, "AB" }, { 24, enDevise } });
}

const QByteArray kEntete = "#FLG 000\r\n#VER 7\r\n";

TEST_F(QorSage, ReconnaitLEnteteFLGPuisVERExactement)
{
    const Module sage("QorSage.so");
    // Both kinds of line end are accepted, but the tags are compared with their case and in this
    // order.
    const struct
    {
        QByteArray contenu;
        bool reconnu;
    } cas[] = {
        { "#FLG 000\r\n#VER 7\r\n#FIN\r\n", true },
        { "#FLG 000\n#VER 7\n", true },
        { "#flg 000\r\n#VER 7\r\n", false },
        { "#FLG 000\r\n#ver 7\r\n", false },
        { "#FLG 000\r\n", false },
        { "#VER 7\r\n#FLG 000\r\n", false },
        { "#FLG " + QByteArray(3000, 'x') + "\r\n#VER 7\r\n", false }, // a first line over 2001 characters
        { "", false },
    };
    for (const auto& c : cas) {
        vztest::ecrit(chemin("essai.txt"), c.contenu);
        EXPECT_EQ(sage.reconnait("IsFileImportBy", chemin("essai.txt")), c.reconnu) << c.contenu.constData();
    }
    // A missing file is answered with false, like an unknown one.
    EXPECT_FALSE(sage.reconnait("IsFileImportBy", chemin("absent.txt")));
}

TEST_F(QorSage, LeDossierLesDevisesLesPaysLeJournalEtLePlanEnECX)
{
    // Texts are in the OEM code page: 82 is é, 83 is â and 90 is É. One #MDEV record holds several
    // currencies, 18 values apart: the name is at 1 and then at 19, the ISO code at 7 and then at
    // 25.
    const QByteArray sage = kEntete
        + enregistrement("#MDOS", 18, { { 0, "SOCIETE \x90T\x90" }, { 12, "010108" }, { 17, "311208" } })
        + enregistrement("#MDEV", 37,
            { { 1, "Euro" }, { 3, "1" }, { 7, "EUR" }, { 19, "Dollar" }, { 21, "2" }, { 25, "USD" } })
        + enregistrement("#MPAY", 1, { { 0, "France" } }) + enregistrement("#MPAY", 1, { { 0, "Belgique" } })
        + enregistrement("#MCJR", 4, { { 0, "vt" }, { 1, "Ventes" }, { 2, "" }, { 3, "1" } })
        + enregistrement("#MCJR", 4, { { 0, "BQ" }, { 1, "Banque" }, { 2, "512" }, { 3, "2" } })
        + enregistrement("#MPLG", 13, { { 0, "411DUP" }, { 2, "Dupont" }, { 9, "1" }, { 11, "1" }, { 12, "1" } })
        + enregistrement("#MPLG", 13, { { 0, "706" }, { 2, "Ventes" }, { 10, "1" } })
        + enregistrement("#MPCT", 21,
            { { 1, "Dupont SA" }, { 3, "411DUP" }, { 4, "M." }, { 7, "1 rue Haute" }, { 8, "B\x83t A" }, { 9, "75001" },
                { 10, "PARIS" }, { 12, "Belgique" }, { 16, "FR12" }, { 20, "1 200,50" } })
        + enregistrement("#MBQT", 16, { { 1, "Banque du Nord" }, { 2, "30001" }, { 3, "411DUP" }, { 4, "0000" }, { 5, "123" }, { 15, "1" } })
        + enregistrement("#MPCT", 21, { { 1, "Inconnu" }, { 3, "999" } })
        + ecriture("VT", "150308", "F1", "411DUP", "Facture \x82t\x82", "0", "120,00")
        + ecriture("VT", "150308", "F1", "706", "Facture", "1", "120,00") + "#FIN\r\n";
    // The journal declared as vt serves the entries written VT; its empty account becomes
    // 471000000. BQ is declared but has no entries, so it is left out.
    ASSERT_TRUE(importe(sage)) << programme().moteur.ErreurConversion().toStdString();
    const QString ecx = chemin("sage.ecx");
    QString raison;
    EXPECT_TRUE(plugins::schemaValide(ecx, &raison)) << raison.toStdString();
    const QString aujourdhui = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(elements(ecx, QStringLiteral("INFORMATION")),
        QStringList(QStringLiteral("INFORMATION VERSIONECX=V1.10 DOSSIER=SOCIETE \u00C9T\u00C9 EMETTEUR=SAGE VERSIONEMETTEUR=VER7 "
                                   "DATECREATION=%1 PERIODEDEBUTN=2008-01-01 PERIODEFINN=2008-12-31")
                        .arg(aujourdhui)));
    // The euro gets the code E and a value of 1; the other currency has a number as its code and
    // keeps its ISO code.
    EXPECT_EQ(elements(ecx, QStringLiteral("DEVISE")),
        QStringList({ QStringLiteral("DEVISE CODE=E NOM=Euro VALEURO=1"), QStringLiteral("DEVISE CODE=2 NOM=Dollar CODEISO=USD") }));
    // A country's code is its rank in the file from 0, which is how Belgique in the address below
    // becomes PAYS=1.
    EXPECT_EQ(elements(ecx, QStringLiteral("PAYS")),
        QStringList({ QStringLiteral("PAYS CODE=0 NOM=France"), QStringLiteral("PAYS CODE=1 NOM=Belgique") }));
    // Only the journal of the entries, with what its record declared.
    EXPECT_EQ(elements(ecx, QStringLiteral("JOURNAL")),
        QStringList(QStringLiteral("JOURNAL CODE=VT NOM=Ventes CMPTASSOCIE=471000000 TYPEJOURNAL=V")));
    // The #MPCT record for account 999 adds nothing, as no #MPLG declares it. In the balance the
    // space is dropped and the comma becomes a point: 1 200,50 gives 1200.50; 706 has no #MPCT
    // record and gets 0.00. The options are a sum of bits: 20501 is 16384 + 4096 + 16 + 4 + 1.
    EXPECT_EQ(elements(ecx, QStringLiteral("COMPTE")),
        QStringList({ QStringLiteral("COMPTE COMPTE=411DUP000 NOM=Dupont OPTIONS=20501 SOLDE=1200.50 NII=FR12"),
            QStringLiteral("COMPTE COMPTE=706000000 NOM=Ventes OPTIONS=1 SOLDE=0.00 NII=") }));
    // The two address values are joined by a carriage return and a line feed.
    EXPECT_EQ(elements(ecx, QStringLiteral("COMPTEADRESSE")),
        QStringList(QStringLiteral("COMPTEADRESSE CIVILITE=M. NOM=Dupont SA ADR=1 rue Haute\r\nB\u00E2t A CP=75001 VILLE=PARIS PAYS=1")));
    // RIB4 keeps two characters of the value given: 123 becomes 12.
    EXPECT_EQ(elements(ecx, QStringLiteral("COMPTERIB")),
        QStringList(QStringLiteral("COMPTERIB DOMICILIATION=Banque du Nord RIB1=30001 RIB2=411DUP RIB3=0000 RIB4=12 GESTIONIBAN=1")));
    EXPECT_EQ(elements(ecx, QStringLiteral("LIGNE")).first(),
        QStringLiteral("LIGNE COMPTE=411DUP000 DATEECR=2008-03-15 MONTANT=0.00 MONTANTREF=120.00 SENS=1 REFERENCE=F1 "
                       "LIBMANU=Facture \u00E9t\u00E9 CARLETTRAGE=AB"));
    EXPECT_TRUE(elements(ecx, QStringLiteral("AXEANALYTIQUE")).isEmpty());
}

TEST_F(QorSage, LesPiecesSeCoupentALEquilibreEtAuChangementDeMois)
{
    // 100,00 against 100 balances, since amounts are compared as numbers. The 10,5 of 16 March is
    // still open when the April line comes, and the change of month cuts it off anyway. Both HA
    // lines are of one day and form one voucher, so the file gives four.
    const QByteArray sage = kEntete + enregistrement("#MDEV", 18, { { 1, "Euro" }, { 3, "1" }, { 7, "EUR" } })
        + ecriture("VT", "150308", "F1", "411", "A", "0", "100,00") + ecriture("VT", "150308", "F1", "706", "A", "1", "100")
        + ecriture("VT", "160308", "F1", "411", "B", "0", "10,5") // balanced before: a new voucher, same piece
        + ecriture("VT", "010408", "F1", "706", "B", "1", "10,5") // another month: a new voucher
        + ecriture("HA", "010408", "X", "401", "C", "1", "5,00", "0") // a journal no record declared
        + ecriture("HA", "010408", "X", "601", "C", "0", "5,00", "0") + "#FIN\r\n";
    ASSERT_TRUE(importe(sage)) << programme().moteur.ErreurConversion().toStdString();
    const QString ecx = chemin("sage.ecx");
    EXPECT_TRUE(plugins::schemaValide(ecx));
    EXPECT_EQ(elements(ecx, QStringLiteral("PIECE")),
        QStringList({ QStringLiteral("PIECE DATEECR=2008-03-15 ETAT=0 DEVISE=E COURSDEVISE=1"),
            QStringLiteral("PIECE DATEECR=2008-03-16 ETAT=0 DEVISE=E COURSDEVISE=1"),
            QStringLiteral("PIECE DATEECR=2008-04-01 ETAT=0 DEVISE=E COURSDEVISE=1"),
            QStringLiteral("PIECE DATEECR=2008-04-01 ETAT=0 DEVISE=E COURSDEVISE=1") }));
    EXPECT_EQ(elements(ecx, QStringLiteral("JOURNAL")),
        QStringList({ QStringLiteral("JOURNAL CODE=VT"), QStringLiteral("JOURNAL CODE=HA") }));
    // No "#MPLG": one account per account met, to be named.
    EXPECT_EQ(elements(ecx, QStringLiteral("COMPTE")).size(), 4);
    EXPECT_TRUE(elements(ecx, QStringLiteral("COMPTE")).first().contains(QStringLiteral("NOM=Libell\u00E9 \u00E0 d\u00E9finir")));
}

// Journals whose lines are mixed in the file come out one after the other, each with its lines in
// the file's order; the same whether the lines were kept in memory or each journal read the file
// again (a currency number past a voucher's first line is never read, so it does not stop the
// conversion, but it keeps the lines from being held in memory).
TEST_F(QorSage, LesJournauxMelesDansLeFichierSortentChacunAvecSesLignesDansLOrdre)
{
    // The number x stands on V2, the second line of its voucher, so the conversion must succeed
    // with both values. On a first line the same x stops it, as a later test shows.
    for (const char* devise : { "0", "x" }) {
        const QByteArray sage = kEntete + ecriture("VT", "150308", "F1", "411", "V1", "0", "10")
            + ecriture("HA", "150308", "A1", "401", "H1", "1", "7") + ecriture("VT", "150308", "F1", "706", "V2", "1", "10", devise)
            + ecriture("BQ", "160308", "B1", "512", "B1", "0", "3") + ecriture("HA", "150308", "A1", "601", "H2", "0", "7")
            + ecriture("BQ", "160308", "B1", "411", "B2", "1", "3") + "#FIN\r\n";
        ASSERT_TRUE(importe(sage)) << devise << " " << programme().moteur.ErreurConversion().toStdString();
        EXPECT_EQ(elements(chemin("sage.ecx"), QStringLiteral("JOURNAL")),
            QStringList({ QStringLiteral("JOURNAL CODE=VT"), QStringLiteral("JOURNAL CODE=HA"), QStringLiteral("JOURNAL CODE=BQ") }))
            << devise;
        QStringList libelles;
        // Takes what follows LIBMANU= up to the next space, so the labels in this test must be
        // single words.
        for (const QString& ligne : elements(chemin("sage.ecx"), QStringLiteral("LIGNE")))
            libelles << ligne.section(QStringLiteral("LIBMANU="), 1).section(u' ', 0, 0);
        // Journals come in the order of their first line in the file: VT, HA, BQ. H1 and H2 end up
        // side by side although VT and BQ lines stand between them in the file.
        EXPECT_EQ(libelles, QStringList({ "V1", "V2", "H1", "H2", "B1", "B2" })) << devise;
        // Each journal's two lines cancel, so each has one voucher.
        EXPECT_EQ(elements(chemin("sage.ecx"), QStringLiteral("PIECE")).size(), 3) << devise;
    }
}

// Sage writes the settings before the accounts, and they are then read together; a country or a
// journal declared after the accounts or the entries gives the same document all the same.
TEST_F(QorSage, LesParametresDeclaresApresLesComptesDonnentLeMemeDocument)
{
    const QByteArray pays = enregistrement("#MPAY", 1, { { 0, "France" } }) + enregistrement("#MPAY", 1, { { 0, "Belgique" } });
    const QByteArray journal = enregistrement("#MCJR", 4, { { 0, "vt" }, { 1, "Ventes" }, { 2, "" }, { 3, "1" } });
    const QByteArray comptes = enregistrement("#MPLG", 13, { { 0, "411DUP" }, { 2, "Dupont" } })
        + enregistrement("#MPCT", 21, { { 1, "Dupont SA" }, { 3, "411DUP" }, { 12, "Belgique" } })
        + enregistrement("#MPLG", 13, { { 0, "706" }, { 2, "Ventes" } });
    // HA opens and closes the entries, around the two VT lines, so the journals are mixed here
    // too.
    const QByteArray lignes = ecriture("HA", "150308", "A1", "411DUP", "H", "0", "5") + ecriture("VT", "150308", "F1", "411DUP", "V1", "0", "120")
        + ecriture("VT", "150308", "F1", "706", "V2", "1", "120") + ecriture("HA", "150308", "A1", "706", "H", "1", "5");
    // Gathers the elements kind by kind from the file last written. It reads the same path at each
    // call, so the result for the normal order must be kept before the next import. INFORMATION is
    // left out of the comparison.
    const auto document = [this] {
        QStringList d;
        for (const char* e : { "JOURNAL", "COMPTE", "COMPTEADRESSE", "PIECE", "LIGNE" })
            d += elements(chemin("sage.ecx"), QString::fromLatin1(e));
        return d;
    };
    ASSERT_TRUE(importe(kEntete + pays + journal + comptes + lignes + "#FIN\r\n"));
    const QStringList ordonne = document();
    // These two checks prove that the settings were used in the reference itself; the comparisons
    // below would also pass if both documents lacked them.
    EXPECT_TRUE(ordonne.contains(QStringLiteral("JOURNAL CODE=VT NOM=Ventes CMPTASSOCIE=471000000 TYPEJOURNAL=V")));
    EXPECT_TRUE(ordonne.contains(QStringLiteral("COMPTEADRESSE CIVILITE= NOM=Dupont SA ADR=\r\n CP= VILLE= PAYS=1")))
        << ordonne.join(u'\n').toStdString();
    // In turn: both settings after the entries, the journal alone after the entries, and the
    // countries between the accounts and the entries.
    const QByteArray desordres[] = { kEntete + comptes + lignes + pays + journal + "#FIN\r\n",
        kEntete + pays + comptes + lignes + journal + "#FIN\r\n", kEntete + journal + comptes + pays + lignes + "#FIN\r\n" };
    for (const QByteArray& desordre : desordres) {
        ASSERT_TRUE(importe(desordre)) << programme().moteur.ErreurConversion().toStdString();
        EXPECT_EQ(document(), ordonne);
    }
}

TEST_F(QorSage, UneDeviseEtrangereDonneSonNumeroEtLeMontantEnDevise)
{
    // Number 1 is the second currency of the list, the dollar, and 130,00 is the amount in it;
    // number 0 is the euro. The text ends without #FIN and converts all the same.
    const QByteArray sage = kEntete
        + enregistrement("#MDEV", 36, { { 1, "Euro" }, { 3, "1" }, { 7, "EUR" }, { 19, "Dollar" }, { 21, "2" }, { 25, "USD" } })
        + ecriture("VT", "150308", "F1", "411", "A", "0", "100,00", "1", "130,00")
        + ecriture("VT", "150308", "F1", "706", "A", "1", "100,00", "1", "130,00")
        + ecriture("VT", "150308", "F2", "411", "A", "0", "1,00", "0") + ecriture("VT", "150308", "F2", "706", "A", "1", "1,00", "0");
    ASSERT_TRUE(importe(sage)) << programme().moteur.ErreurConversion().toStdString();
    const QStringList pieces = elements(chemin("sage.ecx"), QStringLiteral("PIECE"));
    ASSERT_EQ(pieces.size(), 2);
    // The space after the code belongs to the check: it keeps DEVISE=2 from matching a longer
    // code.
    EXPECT_TRUE(pieces[0].contains(QStringLiteral("DEVISE=2 "))) << pieces[0].toStdString();
    EXPECT_TRUE(pieces[1].contains(QStringLiteral("DEVISE=E "))) << pieces[1].toStdString();
    // MONTANT carries the foreign amount and MONTANTREF the one in euros; for a euro entry MONTANT
    // is 0.00, as the first conversion test shows.
    EXPECT_TRUE(elements(chemin("sage.ecx"), QStringLiteral("LIGNE")).first().contains(QStringLiteral("MONTANT=130.00 MONTANTREF=100.00")));
}

TEST_F(QorSage, LesAnneesSurDeuxChiffresVontDe1931A2030)
{
    // The century changes between 30 and 31: 30 is read as 2030 and 31 as 1931. 29 February is
    // accepted for 00 because 2000 is a leap year.
    const struct
    {
        const char* date;
        const char* lue;
    } cas[] = { { "010130", "2030-01-01" }, { "010131", "1931-01-01" }, { "311249", "1949-12-31" },
        { "010150", "1950-01-01" }, { "290200", "2000-02-29" }, { "311299", "1999-12-31" } };
    for (const auto& c : cas) {
        ASSERT_TRUE(importe(kEntete + ecriture("VT", c.date, "F", "411", "A", "0", "1"))) << c.date;
        EXPECT_EQ(elements(chemin("sage.ecx"), QStringLiteral("PIECE")).value(0),
            QStringLiteral("PIECE DATEECR=%1 ETAT=0 DEVISE=E COURSDEVISE=1").arg(QLatin1String(c.lue)));
    }
}

TEST_F(QorSage, UneValeurQuiNeSeConvertitPasArreteLaConversionEnNommantLaLigne)
{
    // 15O308 holds the letter O and 310208 is the 31st of February. The number x is on a voucher's
    // first line, where it is read. With 17 values the last index is 16, so the amount at 17 is
    // missing from the #MECG record.
    const struct
    {
        QByteArray sage;
        const char* raison;
    } cas[] = {
        { kEntete + ecriture("VT", "15O308", "F", "411", "A", "0", "1"), "la date \xC2\xAB 15O308 \xC2\xBB n'est pas une date JJMMAA" },
        { kEntete + ecriture("VT", "310208", "F", "411", "A", "0", "1"), "n'existe pas" },
        { kEntete + ecriture("VT", "150308", "F", "411", "A", "0", "12a"), "le montant \xC2\xAB 12a \xC2\xBB n'est pas un nombre" },
        { kEntete + ecriture("VT", "150308", "F", "411", "A", "0", "1", "x"), "le num\xC3\xA9ro de devise" },
        { kEntete + enregistrement("#MECG", 17, { { 0, "VT" } }), "l'enregistrement #MECG n'a que 17 valeur(s)" },
        { kEntete + enregistrement("#MCJR", 2, { { 0, "VT" } }), "l'enregistrement #MCJR n'a que 2 valeur(s)" },
    };
    for (const auto& c : cas) {
        EXPECT_FALSE(importe(c.sage));
        EXPECT_FALSE(QFileInfo::exists(chemin("sage.ecx")));
        const QString raison = programme().moteur.ErreurConversion();
        EXPECT_TRUE(raison.startsWith(QStringLiteral("Conversion du fichier %1 arr\u00EAt\u00E9e \u00E0 la ligne ").arg(chemin("sage.txt"))))
            << raison.toStdString();
        EXPECT_TRUE(raison.contains(QString::fromUtf8(c.raison))) << raison.toStdString();
    }
    // After all the failures the folder holds the source alone, so no partial or temporary output
    // stays behind.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList(QStringLiteral("sage.txt")));
}

TEST_F(QorSage, ExporteLesComptesEtLesLignesEnOEMAvecLaVirguleEtRelitLeToutPareil)
{
    // The name and the first label hold the Windows-1252 byte E9. The first reference has 14
    // characters, the amounts come with one decimal or none, and the debit of 12.5 is met by two
    // credits, 12 and 0.5.
    vztest::ecrit(chemin("source.ecx"),
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<ECX><INFORMATION VERSIONECX=\"V1.10\" DOSSIER=\"SOC\"/>"
        "<PC><COMPTE COMPTE=\"411000\" NOM=\"Client \xE9t\xE9\" OPTIONS=\"20485\"/>"
        "<COMPTE COMPTE=\"706000000\" NOM=\"Ventes\" OPTIONS=\"1\"/></PC>"
        "<JOURNAL CODE=\"VT\"><PIECE DATEECR=\"2008-03-15\" ETAT=\"0\" DEVISE=\"E\" COURSDEVISE=\"1\">"
        "<LIGNE COMPTE=\"411000\" DATEECR=\"2008-03-15\" MONTANTREF=\"12.5\" SENS=\"1\" REFERENCE=\"F1234567890123\" "
        "LIBMANU=\"Facture \xE9t\xE9\"/>"
        "<LIGNE COMPTE=\"706000000\" DATEECR=\"2008-03-15\" MONTANTREF=\"12\" SENS=\"-1\" REFERENCE=\"F1\" LIBMANU=\"Vente\"/>"
        "<LIGNE COMPTE=\"706000000\" DATEECR=\"2008-03-15\" MONTANTREF=\"0.5\" SENS=\"-1\" REFERENCE=\"F1\" LIBMANU=\"Vente\"/>"
        "</PIECE></JOURNAL></ECX>");
    exchange::MoteurEchange& m = programme().moteur;
    ASSERT_TRUE(m.ConvertEcx2File(programme().greffon("QorSage.so"), chemin("source.ecx"), chemin("export.txt")))
        << m.ErreurConversion().toStdString();
    const QByteArray sage = vztest::contenu(chemin("export.txt"));
    // The é changes from the byte E9 to the OEM byte 82, and the account is filled with zeros to
    // nine characters.
    EXPECT_TRUE(sage.startsWith("#FLG 000\r\n#VER 7\r\n#MPLG\r\n411000000\r\n0\r\nClient \x82t\x82\r\n")) << sage.left(80).constData();
    EXPECT_TRUE(sage.endsWith("#FIN\r\n"));
    // The values follow the indexes used by ecriture: journal at 0, date at 1, reference at 3,
    // account at 6, with empty lines for those between. The reference is cut from 14 characters to
    // 13.
    EXPECT_TRUE(sage.contains("#MECG\r\nVT\r\n150308\r\n\r\nF123456789012\r\n\r\n\r\n411000000\r\n")) << sage.constData();
    // The sense, 0 for a debit and 1 for a credit, stands just before the amount, which is written
    // with a comma and two decimals: 12.5 becomes 12,50.
    EXPECT_TRUE(sage.contains("\r\n0\r\n12,50\r\n")) << sage.constData();
    EXPECT_TRUE(sage.contains("\r\n1\r\n12,00\r\n"));
    EXPECT_TRUE(sage.contains("\r\n1\r\n0,50\r\n"));
    // Back to ECX: the same lines and the options the Sage record carries.
    ASSERT_TRUE(m.ConvertFile2Ecx(programme().greffon("QorSage.so"), chemin("export.txt"), chemin("retour.ecx")))
        << m.ErreurConversion().toStdString();
    EXPECT_TRUE(plugins::schemaValide(chemin("retour.ecx")));
    // 20485 comes back whole, though the EBP converters give 16385 to an account that starts with
    // 411: the difference of 4100 has to come from the #MPLG record.
    EXPECT_EQ(elements(chemin("retour.ecx"), QStringLiteral("COMPTE")).value(0),
        QStringLiteral("COMPTE COMPTE=411000000 NOM=Client \u00E9t\u00E9 OPTIONS=20485 SOLDE=0.00 NII="));
    const QStringList lignes = elements(chemin("retour.ecx"), QStringLiteral("LIGNE"));
    // The three lines must be there before any is read by its index.
    ASSERT_EQ(lignes.size(), 3);
    EXPECT_EQ(lignes[0],
        QStringLiteral("LIGNE COMPTE=411000000 DATEECR=2008-03-15 MONTANT=0.00 MONTANTREF=12.50 SENS=1 REFERENCE=F123456789012 "
                       "LIBMANU=Facture \u00E9t\u00E9 CARLETTRAGE="));
    EXPECT_TRUE(lignes[2].contains(QStringLiteral("MONTANTREF=0.50 SENS=-1")));
}

// ---------------------------------------------------------------- balances

TEST_F(QorSage, UneBalanceSageDevientBAXEtRevientPareille)
{
    const Module sage("QorSage.so");
    const QByteArray balance = "411000\tClient\t100,00\t0\t100,00\t\r\n"
                               "401000\tFournisseur \xE9t\xE9\t1 000,5\t2 000,00\t\t1000,50\r\n";
    vztest::ecrit(chemin("BalSage.txt"), balance);
    EXPECT_TRUE(sage.reconnait("IsBalImportBy", chemin("BalSage.txt")));
    sage.convertitBalance("ConvertBal2Bax", chemin("BalSage.txt"), chemin("balance.bax"));
    const QString aujourdhui = QDate::currentDate().toString(Qt::ISODate);
    // Amounts are adjusted as text: 1 000,5 becomes 1000.5 and 0 stays 0, while an empty column
    // becomes 0.00.
    EXPECT_EQ(elements(chemin("balance.bax")),
        QStringList({ QStringLiteral("BAX"),
            QStringLiteral("INFORMATION DOSSIER=SAGE EMETTEUR=SAGE ETAT FINANCIER VERSIONEMETTEUR= VERSIONBAX=V1.00 DATECREATION=%1")
                .arg(aujourdhui),
            QStringLiteral("BAL"),
            QStringLiteral("LIGNEBAL COMPTE=411000000 NOM=Client DEBIT=100.00 CREDIT=0 SOLDEDEBIT=100.00 SOLDECREDIT=0.00"),
            QStringLiteral("LIGNEBAL COMPTE=401000000 NOM=Fournisseur \u00E9t\u00E9 DEBIT=1000.5 CREDIT=2000.00 SOLDEDEBIT=0.00 "
                           "SOLDECREDIT=1000.50") }));
    sage.convertitBalance("ConvertBax2Bal", chemin("balance.bax"), chemin("retour.txt"));
    // The numbers come back equal but the text does not: amounts get a comma and two decimals, so
    // 0 and the empty column both become 0,00 and 1 000,5 becomes 1000,50, and accounts stay at
    // nine characters.
    EXPECT_EQ(vztest::contenu(chemin("retour.txt")),
        QByteArray("411000000\tClient\t100,00\t0,00\t100,00\t0,00\r\n"
                   "401000000\tFournisseur \xE9t\xE9\t1000,50\t2000,00\t0,00\t1000,50\r\n"));
}

TEST_F(QorSage, UneBalanceSageSeReconnaitADeuxTabulations)
{
    const Module sage("QorSage.so");
    // Two tabs are the minimum, and the line must end: the same row without its line end is
    // refused.
    const struct
    {
        QByteArray contenu;
        bool reconnue;
    } cas[] = { { "411\tClient\r\n", false }, { "411\tClient\t10\r\n", true }, { "411\tClient\t10", false }, { "", false } };
    for (const auto& c : cas) {
        vztest::ecrit(chemin("bal.txt"), c.contenu);
        EXPECT_EQ(sage.reconnait("IsBalImportBy", chemin("bal.txt")), c.reconnue) << c.contenu.constData();
    }
}

TEST_F(QorSage, UneLigneDeBalanceIncompleteADesChampsVides)
{
    const Module sage("QorSage.so");
    vztest::ecrit(chemin("bal.txt"), "411000\tClient\t5\t6\t7\t8\r\nsans tabulation\r\n512\tBanque\r\n");
    sage.convertitBalance("ConvertBal2Bax", chemin("bal.txt"), chemin("bal.bax"));
    // Unlike in the EBP balance, a row that gives no account is kept, with an account of nine
    // zeros, and its text is not used. Banque, with no tab after it, is not taken as the name.
    EXPECT_EQ(elements(chemin("bal.bax"), QStringLiteral("LIGNEBAL")),
        QStringList({ QStringLiteral("LIGNEBAL COMPTE=411000000 NOM=Client DEBIT=5 CREDIT=6 SOLDEDEBIT=7 SOLDECREDIT=8"),
            QStringLiteral("LIGNEBAL COMPTE=000000000 NOM= DEBIT=0.00 CREDIT=0.00 SOLDEDEBIT=0.00 SOLDECREDIT=0.00"),
            QStringLiteral("LIGNEBAL COMPTE=512000000 NOM= DEBIT=0.00 CREDIT=0.00 SOLDEDEBIT=0.00 SOLDECREDIT=0.00") }));
    // An empty text gives neither INFORMATION nor BAL; a LIGNEBAL without NOM an empty field.
    vztest::ecrit(chemin("vide.txt"), "");
    sage.convertitBalance("ConvertBal2Bax", chemin("vide.txt"), chemin("vide.bax"));
    EXPECT_EQ(elements(chemin("vide.bax")), QStringList(QStringLiteral("BAX")));
    vztest::ecrit(chemin("sansnom.bax"), "<BAX><BAL><LIGNEBAL COMPTE=\"512\" DEBIT=\"1\" CREDIT=\"2\" SOLDEDEBIT=\"3.5\" "
                                         "SOLDECREDIT=\"\"/></BAL></BAX>");
    sage.convertitBalance("ConvertBax2Bal", chemin("sansnom.bax"), chemin("sansnom.txt"));
    // The missing name leaves two tabs in a row, so the amounts keep their columns; 3.5 becomes
    // 3,50 and the empty credit balance 0,00.
    EXPECT_EQ(vztest::contenu(chemin("sansnom.txt")), QByteArray("512000000\t\t1,00\t2,00\t3,50\t0,00\r\n"));
}

} // namespace
