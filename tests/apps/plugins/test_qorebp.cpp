// The EBP converters: qorEbpV3 (the version 3 entry file and the EBP balance, with its dialogue)
// and QorEBP (the "Interface Expert" EDI file), each to ECX or BAX and back.

#include "convertisseurs.h"

#include "tests/support/fichiers.h"

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstring>

namespace {

// Each test gets a new Ebp object and so an empty folder, deleted with it; a check that a file is
// absent can rely on that. Tests either go through the engine, as importe does, or call one entry
// of a plug-in through Module.
class Ebp : public ::testing::Test
{
protected:
    QString chemin(const char* nom) const { return tmp.filePath(QString::fromLatin1(nom)); }
    // Writes the text and converts it through the engine. The names source.txt and import.ecx are
    // fixed, so a loop reuses the same two files; after false, the reason is read from
    // ErreurConversion.
    bool importe(const char* greffon, const QByteArray& contenu)
    {
        vztest::ecrit(chemin("source.txt"), contenu);
        return programme().moteur.ConvertFile2Ecx(programme().greffon(greffon), chemin("source.txt"), chemin("import.ecx"));
    }
    QTemporaryDir tmp;
};

// ---------------------------------------------------------------- qorEbpV3

TEST_F(Ebp, V3ReconnaitSesDeuxPremieresLignes)
{
    const Module v3("qorEbpV3.so");
    // One valid row is enough, but a second row, when there is one, must be valid too. Day 32 and
    // the sense X are refused, as is a row that stops at the sense with neither a comma nor a line
    // end.
    const struct
    {
        QByteArray contenu;
        bool reconnu;
    } cas[] = {
        { "1,010308,VT,411,,\"Facture\",\"F1\",10.00,D,,,EUR\r\n2,010308,VT,706,,\"Facture\",\"F1\",10.00,C,,,EUR\r\n", true },
        { "1,010308,VT,411,,\"Facture\",\"F1\",10.00,D,,,EUR\r\n", true },
        { "1,010308,VT,411,,\"Facture\",\"F1\",10.00,D,,,EUR\r\nautre chose\r\n", false },
        { "1,320308,VT,411,,\"Facture\",\"F1\",10.00,D,,,EUR\r\n", false },
        { "1,010308,VT,411,,\"Facture\",\"F1\",10.00,X,,,EUR\r\n", false },
        { "1,010308,VT,411,,\"Facture\",\"F1\",10.00,D", false },
        { "", false },
    };
    for (const auto& c : cas) {
        vztest::ecrit(chemin("v3.txt"), c.contenu);
        EXPECT_EQ(v3.reconnait("IsFileImportBy", chemin("v3.txt")), c.reconnu) << c.contenu.constData();
    }
}

TEST_F(Ebp, V3LesDatesSurSixOuHuitChiffres)
{
    // A two-digit year of 30 is read as 2030 and one of 31 as 1931. Seven digits fit neither form
    // and give an empty date without stopping the conversion, unlike a date of the right length
    // that does not exist, such as 019908 in a later test.
    const struct
    {
        const char* date;
        const char* lue;
    } cas[] = { { "010308", "2008-03-01" }, { "01032008", "2008-03-01" }, { "0103200", "" },
        { "010398", "1998-03-01" }, { "010330", "2030-03-01" }, { "010331", "1931-03-01" },
        { "010349", "1949-03-01" } };
    for (const auto& c : cas) {
        ASSERT_TRUE(importe("qorEbpV3.so", QByteArray("1,") + c.date + ",VT,411,,\"A\",\"F1\",10,D,,,EUR\r\n")) << c.date;
        EXPECT_EQ(elements(chemin("import.ecx"), QStringLiteral("PIECE")),
            QStringList(QStringLiteral("PIECE DEVISE=E COURSDEVISE=1 ETAT=0 DATEECR=%1").arg(QLatin1String(c.lue))))
            << c.date;
    }
}

TEST_F(Ebp, V3LesLignesEnECXAvecLePlanEtLesPieces)
{
    // F1, F1 balanced then F2: a new voucher; F1, F1 not balanced then F2: the same voucher.
    const QByteArray v3 = "1,15032008,VT,411,,\"Facture \"\"A\"\", 1\",\"F1\", 12.50 ,D,,,EUR\r\n"
                          "2,15032008,VT,706,,\"Facture\",\"F1\",12.50,C,,,EUR\r\n"
                          "3,15032008,VT,411,,\"Facture\",\"F2\",5,D,,,EUR\r\n"
                          "\r\n"
                          "4,15032008,HA,401,,\"Achat\",\"A1\",7,C,,,EUR\r\n"
                          "5,15032008,HA,601,,\"Achat\",\"A1\",5,D,,,EUR\r\n"
                          "6,15032008,HA,601,,\"Achat\",\"A2\",2,D,,,EUR\r\n";
    ASSERT_TRUE(importe("qorEbpV3.so", v3)) << programme().moteur.ErreurConversion().toStdString();
    const QString ecx = chemin("import.ecx");
    QString raison;
    EXPECT_TRUE(plugins::schemaValide(ecx, &raison)) << raison.toStdString();
    EXPECT_EQ(elements(ecx, QStringLiteral("INFORMATION")),
        QStringList(QStringLiteral("INFORMATION DOSSIER=FICHIER EBP EMETTEUR=FICHIER EBP VERSIONEMETTEUR=V3 DATECREATION=%1 "
                                   "VERSIONECX=V1.10")
                        .arg(QDate::currentDate().toString(Qt::ISODate))));
    // The file has no account records, so the chart is made from the accounts of the rows: each of
    // the four appears once, sorted by number and not in the order met, under the same placeholder
    // name.
    EXPECT_EQ(elements(ecx, QStringLiteral("COMPTE")),
        QStringList({ QStringLiteral("COMPTE COMPTE=401000000 NOM=Nom \u00E0 d\u00E9finir OPTIONS=8193"),
            QStringLiteral("COMPTE COMPTE=411000000 NOM=Nom \u00E0 d\u00E9finir OPTIONS=16385"),
            QStringLiteral("COMPTE COMPTE=601000000 NOM=Nom \u00E0 d\u00E9finir OPTIONS=0"),
            QStringLiteral("COMPTE COMPTE=706000000 NOM=Nom \u00E0 d\u00E9finir OPTIONS=0") }));
    // Joined so that the place of each voucher after its journal is checked too. In VT the first
    // two rows cancel at 12.50, so F2 opens a second voucher; in HA 7 less 5 leaves 2 open, so A2
    // joins A1's voucher and closes it.
    EXPECT_EQ(elements(ecx).filter(QRegularExpression(QStringLiteral("^(JOURNAL|PIECE)"))).join(u'|'),
        QStringLiteral("JOURNAL CODE=VT|PIECE DEVISE=E COURSDEVISE=1 ETAT=0 DATEECR=2008-03-15|"
                       "PIECE DEVISE=E COURSDEVISE=1 ETAT=0 DATEECR=2008-03-15|JOURNAL CODE=HA|"
                       "PIECE DEVISE=E COURSDEVISE=1 ETAT=0 DATEECR=2008-03-15"));
    // The amount is trimmed as the other converters do; a doubled quote is one.
    EXPECT_EQ(elements(ecx, QStringLiteral("LIGNE")).first(),
        QStringLiteral("LIGNE REFERENCE=F1 DATEECR=2008-03-15 COMPTE=411000000 LIBMANU=Facture \"A\", 1 MONTANTREF=12.50 MONTANT=0 SENS=1"));
}

TEST_F(Ebp, V3ExporteEtRelitLesMemesLignes)
{
    // The source is Windows-1252, where é is the byte E9; such an escape ends at the first
    // character that is not a hexadecimal digit, here the t. Spaces surround the account and the
    // label so that the export has something to trim.
    vztest::ecrit(chemin("source.ecx"),
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<ECX><JOURNAL CODE=\"VT\"><PIECE DATEECR=\"2008-03-15\" DEVISE=\"2\">"
        "<LIGNE COMPTE=\" 411 \" DATEECR=\"2008-03-15\" MONTANTREF=\"12.50\" SENS=\"1\" REFERENCE=\"REF&quot;45678901\" "
        "LIBMANU=\" Dit &quot;oui&quot;, \xE9t\xE9 \"/>"
        "<LIGNE COMPTE=\"706\" DATEECR=\"2008-03-15\" MONTANTREF=\"12.50\" SENS=\"-1\" REFERENCE=\"F1\" LIBMANU=\"Vente\"/>"
        "</PIECE></JOURNAL></ECX>");
    exchange::MoteurEchange& m = programme().moteur;
    ASSERT_TRUE(m.ConvertEcx2File(programme().greffon("qorEbpV3.so"), chemin("source.ecx"), chemin("Ecritures.txt")))
        << m.ErreurConversion().toStdString();
    // The reference is cut to ten characters before its quote is doubled: REF"45678901 becomes
    // REF"456789 and is written REF""456789. The voucher's currency code 2 does not reach the
    // file, whose rows end in EUR.
    EXPECT_EQ(vztest::contenu(chemin("Ecritures.txt")),
        QByteArray("1,15032008,VT,411000000,,\"Dit \"\"oui\"\", \xE9t\xE9\",\"REF\"\"456789\",12.50,D,,,EUR\r\n"
                   "2,15032008,VT,706000000,,\"Vente\",\"F1\",12.50,C,,,EUR\r\n"));
    ASSERT_TRUE(m.ConvertFile2Ecx(programme().greffon("qorEbpV3.so"), chemin("Ecritures.txt"), chemin("retour.ecx")));
    EXPECT_EQ(elements(chemin("retour.ecx"), QStringLiteral("LIGNE")).first(),
        QStringLiteral("LIGNE REFERENCE=REF\"456789 DATEECR=2008-03-15 COMPTE=411000000 LIBMANU=Dit \"oui\", \u00E9t\u00E9 "
                       "MONTANTREF=12.50 MONTANT=0 SENS=1"));
}

TEST_F(Ebp, V3UneLigneIncompleteOuUnMontantFauxArreteLaConversion)
{
    // The first row has nine values, but its ninth has no comma after it and counts as missing;
    // the others end with that comma and pass this check. 1O holds the letter O, and 019908 has
    // the shape of a date but the month 99.
    const struct
    {
        QByteArray v3;
        const char* raison;
    } cas[] = {
        { "1,010308,VT,411,,\"A\",\"F1\",10,D\r\n", "n'a pas ses neuf champs" },
        { "1,010308,VT,411,,\"A\",\"F1\",1O,D,\r\n", "le montant \xC2\xAB 1O \xC2\xBB n'est pas un nombre" },
        { "1,019908,VT,411,,\"A\",\"F1\",10,D,\r\n", "n'existe pas" },
    };
    for (const auto& c : cas) {
        EXPECT_FALSE(importe("qorEbpV3.so", c.v3));
        // Holds for each row because the folder starts empty and a stopped conversion leaves no
        // target behind.
        EXPECT_FALSE(QFileInfo::exists(chemin("import.ecx")));
        const QString raison = programme().moteur.ErreurConversion();
        EXPECT_TRUE(raison.contains(QStringLiteral("%1 arr\u00EAt\u00E9e \u00E0 la ligne 1 : ").arg(chemin("source.txt"))))
            << raison.toStdString();
        EXPECT_TRUE(raison.contains(QString::fromUtf8(c.raison))) << raison.toStdString();
    }
}

TEST_F(Ebp, V3LaBalanceEtSonDialogue)
{
    const Module v3("qorEbpV3.so");
    using Objet = int(const char*, char*, char*, char*);
    // GetObjBalance describes a field of the dialogue and takes its value. The journal and the
    // date it accepts are kept in the module and used by a later ConvertBax2Bal, so the order of
    // the calls in this test matters.
    Objet* objet = v3.fonction<Objet>("GetObjBalance");
    // SENS is present on the first line only; the side of each written row follows whichever
    // balance is not zero. 401 has 0.00 in debit and 50.00 in credit and becomes 50.00,C.
    vztest::ecrit(chemin("bal.bax"),
        "<BAX><INFORMATION/><BAL>"
        "<LIGNEBAL COMPTE=\"411\" NOM=\"Client &quot;A&quot;\" SOLDEDEBIT=\"100.00\" SOLDECREDIT=\"0.00\" SENS=\"1\"/>"
        "<LIGNEBAL COMPTE=\"401\" NOM=\"Fournisseur\" SOLDEDEBIT=\"0.00\" SOLDECREDIT=\"50.00\"/>"
        "<LIGNEBAL COMPTE=\"512\" NOM=\"Banque\" SOLDEDEBIT=\"30.00\" SOLDECREDIT=\"0.00\"/>"
        "</BAL></BAX>");
    // Before any dialogue: the empty date (30/12/1899) and no journal.
    v3.convertitBalance("ConvertBax2Bal", chemin("bal.bax"), chemin("Balance.txt"));
    // The empty date is written with two digits for the year, so 30/12/1899 comes out as 301299;
    // the journal and the reference stay empty.
    EXPECT_EQ(vztest::contenu(chemin("Balance.txt")),
        QByteArray("1,301299,,411000000,,\"Client \"\"A\"\"\",\"\",100.00,D\r\n"
                   "2,301299,,401000000,,\"Fournisseur\",\"\",50.00,C\r\n"
                   "3,301299,,512000000,,\"Banque\",\"\",30.00,D\r\n"));
    // The plug-in is given no sizes, so each buffer must be large enough for the longest text it
    // receives.
    char libelle[256] = {}, valeur[256] = {}, format[256] = {};
    EXPECT_EQ(objet("TITRE", libelle, valeur, format), 1);
    EXPECT_STREQ(libelle, "Info EBP");
    EXPECT_EQ(objet("MEMO", libelle, valeur, format), 1);
    EXPECT_STREQ(libelle,
        "Veuillez renseigner les informations suppl\xE9mentaires, requises pour le bon fonctionnement de la balance EBP.\n");
    // The value goes both ways: here it carries the journal into the plug-in, and it shows up
    // later as the third field of the exported rows.
    std::strcpy(valeur, "AN");
    EXPECT_EQ(objet("SAISIE1", libelle, valeur, format), 1);
    EXPECT_STREQ(libelle, "Journal AN");
    EXPECT_STREQ(format, "A8 Car=M Obl");
    // An empty date is answered with today's, put in the same buffer as day/month/year.
    valeur[0] = '\0';
    EXPECT_EQ(objet("SAISIE2", libelle, valeur, format), 1);
    EXPECT_STREQ(format, "D JMA Auj");
    EXPECT_EQ(QString::fromLatin1(valeur), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // An unknown field name returns 0 and must leave the caller's buffer as it was.
    std::strcpy(libelle, "inchang\xE9");
    EXPECT_EQ(objet("SAISIE3", libelle, valeur, format), 0);
    EXPECT_STREQ(libelle, "inchang\xE9");
    // A text that is not a date is refused with 0; the good date that follows is accepted and
    // becomes 311208 in the rows.
    std::strcpy(valeur, "pas une date");
    EXPECT_EQ(objet("SAISIE2", libelle, valeur, format), 0);
    std::strcpy(valeur, "31/12/2008");
    EXPECT_EQ(objet("SAISIE2", libelle, valeur, format), 1);
    v3.convertitBalance("ConvertBax2Bal", chemin("bal.bax"), chemin("Balance.txt"));
    const QByteArray balance = vztest::contenu(chemin("Balance.txt"));
    EXPECT_TRUE(balance.startsWith("1,311208,AN,411000000,,")) << balance.constData();
    // And back to BAX: each account on its side.
    EXPECT_TRUE(v3.reconnait("IsBalImportBy", chemin("Balance.txt")));
    v3.convertitBalance("ConvertBal2Bax", chemin("Balance.txt"), chemin("retour.bax"));
    // A row of the EBP text has one amount and a side, so that amount fills both the movement and
    // the balance on its side, and the other side gets 0.00.
    EXPECT_EQ(elements(chemin("retour.bax"), QStringLiteral("LIGNEBAL")),
        QStringList({ QStringLiteral("LIGNEBAL COMPTE=411000000 NOM=Client \"A\" DEBIT=100.00 CREDIT=0.00 SOLDEDEBIT=100.00 SOLDECREDIT=0.00"),
            QStringLiteral("LIGNEBAL COMPTE=401000000 NOM=Fournisseur DEBIT=0.00 CREDIT=50.00 SOLDEDEBIT=0.00 SOLDECREDIT=50.00"),
            QStringLiteral("LIGNEBAL COMPTE=512000000 NOM=Banque DEBIT=30.00 CREDIT=0.00 SOLDEDEBIT=30.00 SOLDECREDIT=0.00") }));
    EXPECT_EQ(elements(chemin("retour.bax"), QStringLiteral("INFORMATION")).value(0),
        QStringLiteral("INFORMATION DOSSIER= EMETTEUR=EBP VERSIONEMETTEUR= VERSIONBAX=V1.00 DATECREATION=%1")
            .arg(QDate::currentDate().toString(Qt::ISODate)));
}

TEST_F(Ebp, V3UneBalanceSageVersEBPGardeLesSoldesDebiteurs)
{
    const Module sage("QorSage.so");
    const Module v3("qorEbpV3.so");
    // The columns are account, name, debit, credit, debit balance and credit balance.
    vztest::ecrit(chemin("BalSage.txt"), "411000\tClient\t100,00\t0\t100,00\t0\r\n401000\tFournisseur\t0\t20\t0\t20\r\n");
    sage.convertitBalance("ConvertBal2Bax", chemin("BalSage.txt"), chemin("sage.bax"));
    v3.convertitBalance("ConvertBax2Bal", chemin("sage.bax"), chemin("Balance.txt"));
    const QList<QByteArray> lignes = vztest::contenu(chemin("Balance.txt")).split('\n');
    ASSERT_GE(lignes.size(), 2);
    // Splitting at the line feed left the carriage return on the row. An amount keeps the decimals
    // it came with: 100,00 becomes 100.00, but 20 stays 20.
    EXPECT_TRUE(lignes[0].endsWith(",100.00,D\r")) << lignes[0].constData();
    EXPECT_TRUE(lignes[1].endsWith(",20,C\r")) << lignes[1].constData();
}

TEST_F(Ebp, V3UneLigneDeBalanceSansCompteEstSautee)
{
    const Module v3("qorEbpV3.so");
    // The first row has no account, the second is blank, and the third has a comma inside a quoted
    // name and an empty quoted amount, which is read as 0.00.
    vztest::ecrit(chemin("bal.txt"), "1,010108,AN,,,\"Rien\",\"\",10,D\r\n\r\n2,010108,AN,512,,\"Banque, Paris\",\"\",\"\",C\r\n");
    // Recognition and conversion are separate: this text is refused by the first and still
    // converted by the second.
    EXPECT_FALSE(v3.reconnait("IsBalImportBy", chemin("bal.txt")));
    v3.convertitBalance("ConvertBal2Bax", chemin("bal.txt"), chemin("bal.bax"));
    EXPECT_EQ(elements(chemin("bal.bax"), QStringLiteral("LIGNEBAL")),
        QStringList(QStringLiteral("LIGNEBAL COMPTE=512000000 NOM=Banque, Paris DEBIT=0.00 CREDIT=0.00 SOLDEDEBIT=0.00 SOLDECREDIT=0.00")));
}

// ---------------------------------------------------------------- QorEBP (EDI)

const QByteArray kEnteteEdi = "ebp.edi\r\nASCII\r\n01\r\nSOCIETE \xC9T\xC9\r\n01012008\r\n31122008\r\n";

TEST_F(Ebp, EdiReconnaitLesLignesSeptANeuf)
{
    const Module edi("QorEBP.so");
    // The header takes six lines, so these rows start at line seven. One complete row is enough,
    // and each complete row among the three must be of a known kind. A last line with no line end
    // is not judged: as the ninth line it does no harm, but as the only row it leaves nothing to
    // recognise.
    const struct
    {
        QByteArray contenu;
        bool reconnu;
    } cas[] = {
        { kEnteteEdi + "C;411;Client;C\r\nE;411;01012008;VT;F1; ;A;D;1;;\r\nE;706;01012008;VT;F1; ;A;C;1;;\r\n", true },
        { kEnteteEdi + "C;411;Client;C\r\n", true },
        { kEnteteEdi + "C;411;Client;C\r\nX;autre\r\nE;706;01012008;VT;F1; ;A;C;1;;\r\n", false },
        { kEnteteEdi + "C;411;Client;C\r\nE;411;01012008;VT;F1; ;A;D;1;;\r\nX;autre\r\n", false },
        { kEnteteEdi + "C;411;Client;C\r\nE;411;01012008;VT;F1; ;A;D;1;;\r\nX;sans fin de ligne", true },
        { kEnteteEdi + "C;411;Client;C", false },
        { kEnteteEdi, false },
    };
    for (const auto& c : cas) {
        vztest::ecrit(chemin("ebp.edi"), c.contenu);
        EXPECT_EQ(edi.reconnait("IsFileImportBy", chemin("ebp.edi")), c.reconnu) << c.contenu.mid(kEnteteEdi.size()).constData();
    }
}

TEST_F(Ebp, EdiUnSeulPlanAvantLesJournauxEtLesPiecesParReferenceEtDate)
{
    // The account 411 has no name, 706 is declared after entries that use it, and 401 and 601 are
    // used without being declared.
    const QByteArray edi = kEnteteEdi
        + "C;411;;C\r\n"
          "E;411;15012008;VT;F1; ;Facture;D;10,00;;\r\n"
          "E;706;15012008;VT;F1; ;Facture;C;10,00;;\r\n"
          "E;411;15012008;VT;F1; ;Suite;D;4;;\r\n"
          "E;706;16012008;VT;F1; ;Suite;C;4;;\r\n"
          "E;411;17012008;VT;F1; ;Autre jour;D;1;;\r\n"
          "E;706;17012008;VT;F1; ;Autre jour;C;1;;\r\n"
          "C;706;Ventes;G\r\n"
          "E;401;17012008;HA;A1; ;Achat;C;3;;\r\n"
          "E;601;17012008;HA;A1; ;Achat;D;3;;\r\n";
    ASSERT_TRUE(importe("QorEBP.so", edi)) << programme().moteur.ErreurConversion().toStdString();
    const QString ecx = chemin("import.ecx");
    QString raison;
    EXPECT_TRUE(plugins::schemaValide(ecx, &raison)) << raison.toStdString();
    // The chart holds the two declared accounts and comes before the journals, although 706 is
    // declared late; 401 and 601 are not added. An empty name becomes "Libellé" and the completed
    // number. In VT, 10 and 10 cancel, the next F1 of the same day stays and leaves 4 open, the
    // line of the 16th closes it, and the 17th opens a new voucher.
    EXPECT_EQ(elements(ecx).filter(QRegularExpression(QStringLiteral("^(INFORMATION|DOSSIER|DEVISE|PC|COMPTE|JOURNAL|PIECE)"))),
        QStringList({ QStringLiteral("INFORMATION VERSIONECX=V1.10 DOSSIER=SOCIETE \u00C9T\u00C9 EMETTEUR=EBP VERSIONEMETTEUR=EDI "
                                     "DATECREATION=%1 PERIODEDEBUTN=2008-01-01 PERIODEFINN=2008-12-31")
                          .arg(QDate::currentDate().toString(Qt::ISODate)),
            QStringLiteral("DOSSIER"), QStringLiteral("DEVISE CODE=E NOM=Euro VALEURO=1"), QStringLiteral("PC"),
            QStringLiteral("COMPTE COMPTE=411000000 NOM=Libell\u00E9 411000000 OPTIONS=16385"),
            QStringLiteral("COMPTE COMPTE=706000000 NOM=Ventes OPTIONS=0"), QStringLiteral("JOURNAL CODE=VT"),
            QStringLiteral("PIECE DATEECR=2008-01-15 ETAT=0 DEVISE=E COURSDEVISE=1"),
            // Balanced, same reference, same date: the voucher goes on; another date: a new one.
            QStringLiteral("PIECE DATEECR=2008-01-17 ETAT=0 DEVISE=E COURSDEVISE=1"), QStringLiteral("JOURNAL CODE=HA"),
            QStringLiteral("PIECE DATEECR=2008-01-17 ETAT=0 DEVISE=E COURSDEVISE=1") }));
    EXPECT_EQ(elements(ecx, QStringLiteral("LIGNE")).first(),
        QStringLiteral("LIGNE REFERENCE=F1 DATEECR=2008-01-15 COMPTE=411000000 LIBMANU=Facture MONTANTREF=10.00 MONTANT=0 SENS=1"));
}

TEST_F(Ebp, EdiAllerRetourAvecLaDateDeLaPiece)
{
    // The first line is dated 5 February while its voucher is dated the 1st; the export has to use
    // the voucher's date.
    vztest::ecrit(chemin("source.ecx"),
        "<ECX><INFORMATION VERSIONECX=\"V1.10\" DOSSIER=\"SOC\" PERIODEDEBUTN=\"2008-01-01\" PERIODEFINN=\"2008-12-31\"/>"
        "<PC><COMPTE COMPTE=\"401000000\" NOM=\"Fournisseur\"/><COMPTE COMPTE=\"411000000\" NOM=\"Client\"/>"
        "<COMPTE COMPTE=\"601000000\" NOM=\"Achats\"/></PC>"
        "<JOURNAL CODE=\"HA\"><PIECE DATEECR=\"2008-02-01\" ETAT=\"0\" DEVISE=\"E\" COURSDEVISE=\"1\">"
        "<LIGNE COMPTE=\"401000000\" DATEECR=\"2008-02-05\" MONTANTREF=\"3.00\" SENS=\"-1\" REFERENCE=\"A1\" LIBMANU=\"Achat\"/>"
        "<LIGNE COMPTE=\"601000000\" DATEECR=\"2008-02-01\" MONTANTREF=\"3.00\" SENS=\"1\" REFERENCE=\"A1\" LIBMANU=\"Achat\"/>"
        "</PIECE></JOURNAL></ECX>");
    exchange::MoteurEchange& m = programme().moteur;
    ASSERT_TRUE(m.ConvertEcx2File(programme().greffon("QorEBP.so"), chemin("source.ecx"), chemin("ebp.edi")))
        << m.ErreurConversion().toStdString();
    // Each account gets a letter according to its number: 401 gives F, 411 gives C and 601 gives
    // G. SENS -1 becomes C and 1 becomes D.
    EXPECT_EQ(vztest::contenu(chemin("ebp.edi")),
        QByteArray("ebp.edi\r\nASCII\r\n01\r\nSOC\r\n01012008\r\n31122008\r\n"
                   "C;401000000;Fournisseur;F\r\nC;411000000;Client;C\r\nC;601000000;Achats;G\r\n"
                   "E;401000000;01022008;HA;A1; ;Achat;C;3.00;;\r\nE;601000000;01022008;HA;A1; ;Achat;D;3.00;;\r\n"));
    ASSERT_TRUE(m.ConvertFile2Ecx(programme().greffon("QorEBP.so"), chemin("ebp.edi"), chemin("retour.ecx")));
    EXPECT_TRUE(plugins::schemaValide(chemin("retour.ecx")));
    // The date of 5 February has no place in the EDI file, so both lines come back with the
    // voucher's date.
    EXPECT_EQ(elements(chemin("retour.ecx"), QStringLiteral("LIGNE")),
        QStringList({ QStringLiteral("LIGNE REFERENCE=A1 DATEECR=2008-02-01 COMPTE=401000000 LIBMANU=Achat MONTANTREF=3.00 MONTANT=0 SENS=-1"),
            QStringLiteral("LIGNE REFERENCE=A1 DATEECR=2008-02-01 COMPTE=601000000 LIBMANU=Achat MONTANTREF=3.00 MONTANT=0 SENS=1") }));
}

TEST_F(Ebp, EdiUnDossierSansPeriodeSeRelit)
{
    vztest::ecrit(chemin("source.ecx"), "<ECX><INFORMATION VERSIONECX=\"V1.10\" DOSSIER=\"SOC\"/></ECX>");
    exchange::MoteurEchange& m = programme().moteur;
    ASSERT_TRUE(m.ConvertEcx2File(programme().greffon("QorEBP.so"), chemin("source.ecx"), chemin("ebp.edi")));
    // The header is read by position, so the two missing dates still take a line each; without
    // those blank lines anything after them would move up.
    EXPECT_EQ(vztest::contenu(chemin("ebp.edi")), QByteArray("ebp.edi\r\nASCII\r\n01\r\nSOC\r\n\r\n\r\n"));
    ASSERT_TRUE(m.ConvertFile2Ecx(programme().greffon("QorEBP.so"), chemin("ebp.edi"), chemin("retour.ecx")))
        << m.ErreurConversion().toStdString();
    EXPECT_TRUE(elements(chemin("retour.ecx"), QStringLiteral("INFORMATION"))
                    .value(0)
                    .endsWith(QStringLiteral(" PERIODEDEBUTN= PERIODEFINN=")));
}

TEST_F(Ebp, EdiUneLigneIncompleteArreteLaConversion)
{
    EXPECT_FALSE(importe("QorEBP.so", kEnteteEdi + "E;411;15012008;VT;F1; ;Facture;D;10\r\n"));
    EXPECT_FALSE(QFileInfo::exists(chemin("import.ecx")));
    const QString raison = programme().moteur.ErreurConversion();
    EXPECT_TRUE(raison.contains(QStringLiteral("arr\u00EAt\u00E9e \u00E0 la ligne 7 : la ligne \"E;411;15012008;VT;F1; ;Facture;D;10\" "
                                               "n'a pas ses 9 champs")))
        << raison.toStdString();
}

} // namespace
