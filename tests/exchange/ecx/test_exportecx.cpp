// The ECX writer on a small company: the element tree, the value forms, the options, the financial
// module's due dates and payments, a stopped run that leaves no file, the texts that used to reach
// the statements, and one voucher as ECX text read back element by element. Every file written is
// checked against the schema.

#include "company/lienfinancier.h"
#include "core/devises.h"
#include "entry/piecetexte.h"
#include "exchange/ecr.h"
#include "exchange/exportecx.h"
#include "exchange/formesecx.h"
#include "exchange/importfixe.h"
#include "exchange/lectureecx.h"
#include "exchange/moteurlocal.h"
#include "exchange/progression.h"
#include "platform/codepage/codepage.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "session/societe.h"
#include "tests/entry/societe_ecritures.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace {

using exchange::OptionsExportECX;

// The document as XML: one line per element, its depth, its name and its attributes in order.
QStringList arbre(const QString& fichier)
{
    QFile f(fichier);
    // A missing file gives a single "<absent>" line, so a comparison with an expected tree fails
    // with a readable difference.
    if (!f.open(QIODevice::ReadOnly)) return { QStringLiteral("<absent>") };
    QXmlStreamReader x(&f);
    QStringList l;
    // Starting at -1 puts the document element at depth 0, where it is skipped. Its children are
    // at depth 1 and get no indentation; a PIECE inside a JOURNAL is at depth 2 and gets two
    // spaces.
    int profondeur = -1;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            ++profondeur;
            if (profondeur == 0) continue; // the document element
            QString t = QString(2 * (profondeur - 1), u' ') + x.name().toString();
            for (const QXmlStreamAttribute& a : x.attributes())
                t += QStringLiteral(" %1=\"%2\"").arg(a.name().toString(), a.value().toString());
            l << t;
        } else if (x.isEndElement()) {
            --profondeur;
        }
    }
    // A parse error becomes the last line of the tree, so a truncated document cannot equal an
    // expected one by its first elements alone.
    if (x.hasError()) l << QStringLiteral("<erreur> ") + x.errorString();
    return l;
}

// The lines of the tree that begin (after their indentation) with the element's name.
QStringList elements(const QStringList& a, const QString& nom)
{
    QStringList r;
    // The whole first word is compared, so asking for COMPTE does not bring back COMPTEADRESSE or
    // COMPTERIB. The indentation is lost in the result: tests that care about nesting must use the
    // tree itself.
    for (const QString& l : a)
        if (l.trimmed().section(u' ', 0, 0) == nom) r << l.trimmed();
    return r;
}

// A progress that stops the run once that many lines are done.
class ProgressionArretee : public exchange::ProgressionEcx
{
public:
    explicit ProgressionArretee(long apres)
        : m_apres(apres)
    {
        charge();
    }
    bool IncrementeEcritures(long n) override
    {
        // The limit is tested first, so the call that reaches it answers false without passing
        // through the base class. With a limit of 3, n = 1 and n = 2 are handed on and n = 3 stops
        // the run.
        return n < m_apres && ProgressionEcx::IncrementeEcritures(n);
    }

private:
    long m_apres;
};

// A window that hosts the run and is closed meanwhile: it releases the writer.
class ProgressionFermee : public exchange::ProgressionEcx
{
public:
    ProgressionFermee() { charge(); }
    bool IncrementeEcritures(long n) override
    {
        // The writer is released under the running export, while the answer returned is still that
        // of the base class. This object does not ask for a stop itself: the export has to notice
        // that its writer is gone.
        if (n == 2) exchange::LibereEcrivainXML();
        return ProgressionEcx::IncrementeEcritures(n);
    }
};

// The fixture for the writer's tests: one company, three journals, a fixed date and a registered
// local engine. Tests fill the tables with piece() and ligneDe(), then call exporte(), which runs
// the export, checks the file and returns its tree. The open writer is reached through free
// functions and not held here, so each test must leave it released.
class ExportECXTest : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        // The header carries the creation date and the expected texts quote it as 2008-01-03, so
        // the clock is fixed before anything is exported.
        vb::Horloge::fixe(vb::DateSerial(2008, 1, 3));
        local = std::make_unique<exchange::MoteurLocal>(
            QFileInfo(QStringLiteral(VZ_SCHEMA_ECX)).absolutePath());
        // The process gets a plain pointer while the fixture keeps ownership. The export and the
        // schema checks of the tests therefore go through the same engine.
        processus->enregistre<exchange::MoteurEchange>(local.get());
        session::session().UtilisateurCourant = QStringLiteral("JEAN");
        progression.charge();
        if (nombre(QStringLiteral("DeviseE")) == 0) core::CreeDevisesEuroFranc(6.55957);
        // The header's attributes depend on there being exactly one row in this table. The angle
        // brackets in the name make every export with a header go through the escaping of
        // attribute values.
        execute(QStringLiteral(
            "INSERT INTO DefSte (Nom, DatDebN, DatFinN, [DatDebN+1], [DatFinN+1]) VALUES ('Société <Essai>', "
            "#1/1/2007#, #12/31/2007#, #1/1/2008#, #12/31/2008#)"));
        journal(QStringLiteral("AC"), QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("471000"));
        journal(QStringLiteral("BQ"), QStringLiteral("T"));
        // This account comes out as CMPTASSOCIE of the BQ journal, as 471000, given at the
        // creation of the AC journal, does for that one.
        execute(QStringLiteral("UPDATE Journaux SET CmptSold = '512000' WHERE Code = 'BQ'"));
        journal(QStringLiteral("VE"), QStringLiteral("V"));
    }
    void TearDown() override
    {
        // A test that stops at a failed assertion may leave the writer open or the link flag set.
        // Both are reached outside the fixture, so they are put back here, and the financial
        // database is closed, before the company goes.
        exchange::LibereEcrivainXML();
        company::etatFinancier().LienFinancierDefini = false;
        if (!finance.isNothing()) finance.Close();
        SocieteEcritures::TearDown();
    }

    long piece(const QString& journal, int jour, const QString& autres = {}, const QString& valeurs = {})
    {
        // The extra columns and their values are two parallel lists that must match in number and
        // order. piece("VE", 2, "LibPiece", "'Facture 1'") as the first call inserts voucher 1
        // dated #1/2/2008# with LibPiece added at the end. The values are pasted as SQL, so the
        // caller supplies the quotes of a text.
        const long n = ++m_piece;
        execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Devise, Etat%1) VALUES (%2, "
                               "'%3', #1/%4/2008#, 'E', 2%5)")
                    .arg(autres.isEmpty() ? QString() : u", " + autres)
                    .arg(n)
                    .arg(journal)
                    .arg(jour)
                    .arg(valeurs.isEmpty() ? QString() : u", " + valeurs));
        return n;
    }
    long ligneDe(long piece, const QString& journal, const QString& compte, double montant, int sens,
        const QString& autres = {}, const QString& valeurs = {})
    {
        // The line number runs on across vouchers, and the label "Ligne n" follows it. The date is
        // 2 January whatever the day of the voucher: a test that filters on the lines' dates has
        // to update it. The amount is given without sign, the side being carried by sens, 1 or -1,
        // and it goes into both Montant and devMontant.
        const long n = ++m_ligne;
        execute(QStringLiteral(
            "INSERT INTO Ecritures (Numero, Piece, Ligne, Journal, Compte, [Date], Montant, devMontant, "
            "Sens, "
            "LibManu%1) VALUES (%2, %3, '%4', '%5', '%6', #1/2/2008#, %7, %7, %8, 'Ligne %2'%9)")
                    .arg(autres.isEmpty() ? QString() : u", " + autres)
                    .arg(n)
                    .arg(piece)
                    .arg(QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')))
                    .arg(journal, compte)
                    .arg(montant)
                    .arg(sens)
                    .arg(valeurs.isEmpty() ? QString() : u", " + valeurs));
        return n;
    }

    // The financial module's database, the company linked to it.
    void financier()
    {
        // The database holds just the two tables and the columns these tests fill. Making it does
        // not link the company: the flag set at the end does that, and a test can drop the flag
        // while the database stays open to see that the link decides.
        const QString chemin = donnees() + QStringLiteral("/Finance.mdb");
        finance = dao::DBEngine().CreateDatabase(chemin);
        finance.Execute(QStringLiteral(
            "CREATE TABLE ECHEANCE (COMPTE TEXT(9), NUMGEST TEXT(15), NUMECR LONG, TYPETIERS TEXT(1), "
            "MONTANTDEV CURRENCY, MODEP TEXT(5), LIBELLE TEXT(255), DATEE DATETIME)"));
        finance.Execute(QStringLiteral(
            "CREATE TABLE REGLEMENT (NUMECR LONG, LIBELLE TEXT(255), MODEP TEXT(5), DATEE DATETIME, "
            "REFDOC TEXT(20))"));
        company::etatFinancier().LienFinancierDefini = true;
    }

    // Exports into "export.ecx" and checks the file against the schema; its tree.
    QStringList exporte(const OptionsExportECX& o, const QString& filtre = {})
    {
        QString raison;
        // The financial database is handed over when financier() has made one, and a null pointer
        // otherwise. Each call writes to the same path, so a test that needs an earlier result
        // must keep the returned tree.
        const bool fait = exchange::ExportECX(
            &db(), finance.isNothing() ? nullptr : &finance, fichier(), o, &progression, filtre, &raison);
        EXPECT_TRUE(fait) << raison.toStdString();
        // A handle of 0 means that no writer is open. It is checked before the file is read, since
        // a document not yet closed could be incomplete on disk.
        EXPECT_EQ(exchange::EcrivainExportECX(), 0);
        QString message;
        EXPECT_TRUE(local->VerifyEcxByXSD(fichier(), message)) << message.toStdString();
        return arbre(fichier());
    }
    QString fichier() const { return donnees() + QStringLiteral("/export.ecx"); }

    // Another company of the data folder, made from the declarations, open in place of this one.
    void ouvreSocieteVierge(const QString& code)
    {
        // The current company is closed before another is built and opened in its place. The new
        // base has the declared structure but none of the test's accounts or journals, so the
        // caller creates those again before importing into it.
        fermeSociete();
        core::schema::Registre r;
        structure::declareTout(r);
        QDir(donnees()).mkpath(code);
        core::schema::CreeBase(
            donnees() + u'/' + code + u'/' + core::schema::BaseDossier, *r.base(core::schema::BaseDossier));
        ouvreAutreSociete(code);
    }

    std::unique_ptr<exchange::MoteurLocal> local;
    exchange::ProgressionEcx progression;
    dao::Database finance;

private:
    // Both counters are raised before use, so numbering starts at 1 in each test. Expected texts
    // such as "Ligne 1" rest on the order of the calls.
    long m_piece = 0;
    long m_ligne = 0;
};

TEST_F(ExportECXTest, LeDocumentEntierDansLOrdreDuFormat)
{
    // These columns are read back in one COMPTE element: 100 of debit less 300 of credit gives
    // SOLDE="-200", and the two flags add up to OPTIONS="5". The other account has none of them
    // and shows the default forms.
    compte(QStringLiteral("411000"), QStringLiteral("TypeTva, TxTVA, DebitN, CreditN, FlCLet, FlCEch"),
        QStringLiteral("'F', 19.6, 100, 300, True, True"));
    compte(QStringLiteral("706000"));
    // The address and its second part come out joined by a space, as "1 rue A Bât. B", and the
    // country is cut to five characters: "Francecomté" is written "Franc".
    execute(QStringLiteral(
        "INSERT INTO PlanTiers (Compte, Civilite, Adresse, Suite, CodeP, Ville, Pays, Domi, Banque, Guichet, "
        "CompteBqe, Rib) VALUES ('411000', 'M.', '1 rue A', 'Bât. B', '75001', 'Paris', 'Francecomté', "
        "'Banque X', '30002', '00550', '0000157841Z', '25')"));
    execute(QStringLiteral("INSERT INTO PlanTva (Compte, Racine) VALUES ('411000', '4457')"));
    execute(QStringLiteral("INSERT INTO PosteAna (Code, Nom) VALUES ('P1', 'Atelier')"));
    company::PutPref(QStringLiteral("ANAP"), QStringLiteral("P1"));
    const long p = piece(QStringLiteral("VE"), 2, QStringLiteral("LibPiece"), QStringLiteral("'Facture 1'"));
    const long l1 = ligneDe(p, QStringLiteral("VE"), QStringLiteral("411000"), 120, 1,
        QStringLiteral("Reference, Qte"), QStringLiteral("'F001', 0"));
    const long l2 = ligneDe(p, QStringLiteral("VE"), QStringLiteral("706000"), 120, -1);
    execute(
        QStringLiteral("INSERT INTO EcrAna (NumEcr, Lig, Code, Montant) VALUES (%1, 1, 'P1', 120)").arg(l2));
    (void)l1;
    OptionsExportECX o;
    o.Comptes = o.Adresses = o.RIB = o.Analytique = true;
    const QStringList a = exporte(o);
    const QStringList attendu {
        QStringLiteral("INFORMATION PERIODEDEBUTN=\"2007-01-01\" PERIODEFINN=\"2007-12-31\" "
                       "PERIODEDEBUTN1=\"2008-01-01\" "
                       "PERIODEFINN1=\"2008-12-31\" DOSSIER=\"Société <Essai>\" EMETTEUR=\"Vurezo\" "
                       "VERSIONEMETTEUR=\"%1\" "
                       "VERSIONECX=\"V3.00\" DATECREATION=\"2008-01-03\" UTILISATEURCREATION=\"JEAN\" "
                       "CODEDOSSIER=\"SOC1\"")
            .arg(exchange::VersionEmetteurECX()),
        QStringLiteral("DOSSIER"),
    };
    // The size is asserted first, so that a short tree stops the test here and not in a confusing
    // comparison of slices.
    ASSERT_GE(a.size(), 2);
    EXPECT_EQ(a.mid(0, 2), attendu);
    // The currencies, then the single axis with its posts.
    EXPECT_EQ(elements(a, QStringLiteral("DEVISE")).size(), nombre(QStringLiteral("DeviseE")));
    EXPECT_EQ(elements(a, QStringLiteral("POSTEANA")),
        QStringList { QStringLiteral("POSTEANA CODE=\"P1\" LIBELLE=\"Atelier\" DIVERS=\"1\"") });
    EXPECT_EQ(elements(a, QStringLiteral("AXEANALYTIQUE")),
        QStringList { QStringLiteral("AXEANALYTIQUE LIBELLE=\"STANDARD\"") });
    // The search is for a line equal to "PC" with no indentation, so the chart must stand directly
    // under the document element. The six lines taken from there fix the nesting too: address,
    // bank details and VAT root sit under 411000, before the next account.
    const qsizetype pc = a.indexOf(QStringLiteral("PC"));
    ASSERT_GT(pc, 0);
    EXPECT_EQ(a.mid(pc, 6),
        (QStringList {
            QStringLiteral("PC"),
            QStringLiteral("  COMPTE COMPTE=\"411000\" NOM=\"Compte 411000\" TAUXTVA=\" 19.6\" UNITE=\"\" "
                           "CATEGORIEAV=\"0\" "
                           "SOLDE=\"-200\" OPTIONS=\"5\""),
            QStringLiteral(
                "    COMPTEADRESSE NOM=\"Compte 411000\" CIVILITE=\"M.\" ADR=\"1 rue A Bât. B\" CP=\"75001\" "
                "VILLE=\"Paris\" PAYS=\"Franc\""),
            QStringLiteral("    COMPTERIB DOMICILIATION=\"Banque X\" RIB1=\"30002\" RIB2=\"00550\" "
                           "RIB3=\"0000157841Z\" RIB4=\"25\""),
            QStringLiteral("    COMPTETVA COMPTEAV=\"4457\""),
            QStringLiteral("  COMPTE COMPTE=\"706000\" NOM=\"Compte 706000\" TAUXTVA=\" 0\" UNITE=\"\" "
                           "CATEGORIEAV=\"\" SOLDE=\" 0\" OPTIONS=\"0\""),
        }));
    const qsizetype j = a.indexOf(
        QStringLiteral("JOURNAL CODE=\"VE\" NOM=\"Journal VE\" TYPEJOURNAL=\"V\" CMPTASSOCIE=\"\""));
    // The journals must come after the chart of accounts. The comparison that follows runs to the
    // end of the tree, so any element written after the analytic line of the second entry would
    // fail it.
    ASSERT_GT(j, pc);
    EXPECT_EQ(a.mid(j + 1),
        (QStringList {
            QStringLiteral("  PIECE DATEECR=\"2008-01-02\" LIBPIECE=\"Facture 1\" ETAT=\"0\" DEVISE=\"E\" "
                           "TYPEORIGINE=\"\" "
                           "DGIORIGINE=\"0\" INFOORIGINE=\"\" COURSDEVISE=\"1\""),
            QStringLiteral("    LIGNE DATEECR=\"2008-01-02\" REFERENCE=\"F001\" COMPTE=\"411000\" MONTANT=\" "
                           "120\" SENS=\"1\" "
                           "LIBMANU=\"Ligne 1\" CARLETTRAGE=\"\" TAUXTVA=\" 0\" MONTANTREF=\" 120\" "
                           "QUANTITE=\" 0\" UNITE=\"\""),
            QStringLiteral("    LIGNE DATEECR=\"2008-01-02\" REFERENCE=\"\" COMPTE=\"706000\" MONTANT=\" "
                           "120\" SENS=\"-1\" "
                           "LIBMANU=\"Ligne 2\" CARLETTRAGE=\"\" TAUXTVA=\" 0\" MONTANTREF=\" 120\" "
                           "QUANTITE=\" 0\" UNITE=\"\""),
            QStringLiteral("      VENTILANA POSTE=\"P1\" MONTANT=\" 120\" LIBELLEAXE=\"STANDARD\""),
        }));
    EXPECT_EQ(progression.txtEnrEcritures(), QStringLiteral("2 / 2"));
    EXPECT_EQ(progression.txtTempsEcritures(), QStringLiteral("Traitement terminé."));
    EXPECT_EQ(progression.txtEnrComptes(), QStringLiteral("2 / 2"));
}

TEST_F(ExportECXTest, FormesDesValeurs)
{
    // One case is one column of one line: the SQL literal put in the column, then the attribute
    // and the text expected for it.
    struct Cas
    {
        const char* colonne;
        const char* valeur;
        const char* attribut;
        const char* attendu;
    };
    // Amounts take a leading space in place of the plus sign and lose the zero before the point:
    // 0.5 gives " .5" and -0.25 gives "-.25". SENS is written without that space. The text case
    // checks that quotes, ampersand and brackets survive the round trip through XML.
    const Cas cas[] = {
        { "Qte", "0", "QUANTITE", " 0" },
        { "devMontant", "0.5", "MONTANT", " .5" },
        { "TxTVA", "-0.25", "TAUXTVA", "-.25" },
        { "Sens", "-1", "SENS", "-1" },
        { "Reference", "'A&B \"<x>\"'", "REFERENCE", "A&B \"<x>\"" },
    };
    compte(QStringLiteral("411000"), QStringLiteral("TypeTva"), QStringLiteral("'2'"));
    // A debit of 0 less a credit of 200 gives the balance of -200 checked below. This account is
    // created second but comes out first, as its code sorts before 411000.
    compte(QStringLiteral("401000"), QStringLiteral("DebitN, CreditN"), QStringLiteral("0, 200"));
    const long p = piece(QStringLiteral("VE"), 2);
    // Each case gets its own line, in the order of the table, which lets the check below pair line
    // i with case i. The value is pasted unquoted, so the text case brings its own SQL quotes.
    for (const Cas& c : cas) {
        const long l = ligneDe(p, QStringLiteral("VE"), QStringLiteral("411000"), 1, 1);
        execute(QStringLiteral("UPDATE Ecritures SET %1 = %2 WHERE Numero = %3")
                    .arg(QLatin1String(c.colonne), QLatin1String(c.valeur))
                    .arg(l));
    }
    OptionsExportECX o;
    o.Comptes = true;
    const QStringList a = exporte(o);
    const QStringList lignes = elements(a, QStringLiteral("LIGNE"));
    // An equal count is asserted before any indexing: with a line missing, the pairs would shift
    // and the loop would run on wrong cases.
    ASSERT_EQ(lignes.size(), qsizetype(std::size(cas)));
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        const QString attendu = QStringLiteral(" %1=\"%2\"")
                                    .arg(QLatin1String(cas[i].attribut), QString::fromUtf8(cas[i].attendu));
        EXPECT_TRUE(lignes[i].contains(attendu)) << cas[i].colonne << " : " << lignes[i].toStdString();
    }
    const QStringList comptes = elements(a, QStringLiteral("COMPTE"));
    ASSERT_EQ(comptes.size(), 2);
    EXPECT_TRUE(comptes[0].contains(QStringLiteral("SOLDE=\"-200\""))) << comptes[0].toStdString();
    EXPECT_TRUE(comptes[1].contains(QStringLiteral("CATEGORIEAV=\"5\""))) << comptes[1].toStdString();
    EXPECT_TRUE(elements(a, QStringLiteral("PIECE"))[0].contains(QStringLiteral("COURSDEVISE=\"1\"")));
}

TEST_F(ExportECXTest, CoursDeLaDeviseAvecLeSeparateurDuPoste)
{
    compte(QStringLiteral("411000"));
    execute(QStringLiteral(
        "INSERT INTO DeviseE (Code, Nom, DeviseIn, valeuro) VALUES ('USD', 'Dollar', False, 1.5)"));
    const long p = piece(QStringLiteral("VE"), 3);
    // piece() writes every voucher in "E", so the currency is changed afterwards, before the
    // export reads it.
    execute(QStringLiteral("UPDATE EcrEnt SET Devise = 'USD' WHERE Piece = %1").arg(p));
    ligneDe(p, QStringLiteral("VE"), QStringLiteral("411000"), 1, 1);
    // The rate is cut out of the element's text: what follows COURSDEVISE=" less the closing
    // quote. This holds as long as COURSDEVISE is the last attribute of PIECE.
    const QString cours = elements(exporte({}), QStringLiteral("PIECE"))
                              .value(0)
                              .section(QStringLiteral("COURSDEVISE=\""), 1)
                              .chopped(1);
    // The expected text is computed by converting one euro into dollars at the voucher's date with
    // six decimals, then written with a comma. The second check makes sure the rate has a decimal
    // part, without which the separator would not be tested.
    EXPECT_EQ(cours,
        exchange::CoursECX(core::ConvertitMontant(1, vb::Variant(vb::DateSerial(2008, 1, 3)),
                               QStringLiteral("E"), QStringLiteral("USD"), 6)
                               .toDouble(),
            u','));
    EXPECT_TRUE(cours.contains(u',')) << cours.toStdString();
}

TEST_F(ExportECXTest, ChaqueOptionDuCompteSonBit)
{
    compte(QStringLiteral("411000"));
    OptionsExportECX o;
    o.Comptes = true;
    // One export is made for each entry of the table of bits, with that single flag raised. The
    // flag is lowered again at the end of the turn; left up, it would add its value to the next
    // one's and the equality would fail. The check on the end of the text relies on OPTIONS being
    // the last attribute.
    for (const exchange::BitOption& b : exchange::kBitsOptions) {
        execute(QStringLiteral("UPDATE PlanCp SET %1 = True").arg(QLatin1String(b.champ)));
        const QStringList comptes = elements(exporte(o), QStringLiteral("COMPTE"));
        ASSERT_EQ(comptes.size(), 1);
        EXPECT_TRUE(comptes[0].endsWith(QStringLiteral("OPTIONS=\"%1\"").arg(b.valeur)))
            << b.champ << " : " << comptes[0].toStdString();
        execute(QStringLiteral("UPDATE PlanCp SET %1 = False").arg(QLatin1String(b.champ)));
    }
}

TEST_F(ExportECXTest, EnteteSansAttributsSansUneSeuleLigneDeDefSte)
{
    // The header is filled from a single row. With none there is nothing to read and with two
    // there is no telling which applies, so both give INFORMATION with no attributes, which the
    // equality with the bare name shows.
    for (int lignes : { 0, 2 }) {
        execute(QStringLiteral("DELETE FROM DefSte"));
        for (int i = 0; i < lignes; ++i)
            execute(QStringLiteral("INSERT INTO DefSte (Nom) VALUES ('S%1')").arg(i));
        EXPECT_EQ(exporte({}).value(0), QStringLiteral("INFORMATION")) << lignes;
    }
}

TEST_F(ExportECXTest, StructureSelonLesOptionsEtLesPieces)
{
    compte(QStringLiteral("411000"));
    execute(QStringLiteral("INSERT INTO PlanTiers (Compte, Adresse) VALUES ('411000', 'Rue')"));
    execute(QStringLiteral("INSERT INTO PlanTva (Compte, Racine) VALUES ('411000', '4457')"));
    // Two vouchers go into VE before one goes into AC, so the order of creation is the reverse of
    // the order of codes expected in the file.
    for (int jour : { 2, 3 }) {
        const long p = piece(QStringLiteral("VE"), jour);
        ligneDe(p, QStringLiteral("VE"), QStringLiteral("411000"), 10, 1);
    }
    ligneDe(piece(QStringLiteral("AC"), 4), QStringLiteral("AC"), QStringLiteral("411000"), 5, -1);
    // No account: no chart; the journals in code order, a voucher each in its own.
    QStringList a = exporte({});
    EXPECT_FALSE(a.contains(QStringLiteral("PC")));
    // The skeleton keeps each element's indentation and name and drops its attributes. The header
    // and the currency lines are left out, the latter because their number depends on the
    // currencies present and not on this test.
    QStringList ossature;
    for (const QString& l : a)
        if (!l.trimmed().startsWith(QLatin1String("DEVISE"))
            && !l.trimmed().startsWith(QLatin1String("LIGNEDEVISE"))
            && !l.trimmed().startsWith(QLatin1String("INFORMATION")))
            ossature << QString(l.size() - l.trimmed().size(), u' ') + l.trimmed().section(u' ', 0, 0);
    EXPECT_EQ(ossature,
        (QStringList { "DOSSIER", "  AXEANALYTIQUE", "JOURNAL", "  PIECE", "    LIGNE", "JOURNAL", "  PIECE",
            "    LIGNE", "  PIECE", "    LIGNE" }));
    EXPECT_EQ(
        elements(a, QStringLiteral("JOURNAL")).value(0).section(u' ', 1, 1), QStringLiteral("CODE=\"AC\""));
    // Accounts without addresses or bank details still carry their VAT roots.
    OptionsExportECX o;
    // Accounts are asked for without addresses or bank details. An address row exists for 411000,
    // so its absence from the file comes from the option and not from missing data.
    o.Comptes = true;
    a = exporte(o);
    EXPECT_EQ(elements(a, QStringLiteral("COMPTETVA")).size(), 1);
    EXPECT_TRUE(elements(a, QStringLiteral("COMPTEADRESSE")).isEmpty());
    EXPECT_TRUE(elements(a, QStringLiteral("COMPTERIB")).isEmpty());
    // A filter that selects nothing: the header and the company only.
    a = exporte({}, QStringLiteral(" AND PIECE.JOURNAL = 'XX' "));
    EXPECT_TRUE(elements(a, QStringLiteral("JOURNAL")).isEmpty());
    EXPECT_EQ(a.value(0).section(u' ', 0, 0), QStringLiteral("INFORMATION"));
    EXPECT_EQ(progression.txtTempsEcritures(), QStringLiteral("Aucune ecriture à exporter."));
    // The gauge's maximum is back to 0 although the same progress object has just served two
    // exports that had lines, so nothing of those runs remains in it.
    EXPECT_EQ(progression.ecritures().maximum, 0.f);
}

// The filter of the export windows: dates on the lines and journals on the vouchers, analytic
// lines following their own lines only.
TEST_F(ExportECXTest, FiltreDesFenetresDExport)
{
    compte(QStringLiteral("411000"));
    execute(QStringLiteral("INSERT INTO PosteAna (Code, Nom) VALUES ('P1', 'Atelier')"));
    for (int jour : { 2, 5 }) {
        const long l = ligneDe(
            piece(QStringLiteral("VE"), jour), QStringLiteral("VE"), QStringLiteral("411000"), jour, 1);
        execute(
            QStringLiteral("UPDATE Ecritures SET [Date] = #1/%1/2008# WHERE Numero = %2").arg(jour).arg(l));
        execute(QStringLiteral("INSERT INTO EcrAna (NumEcr, Lig, Code, Montant) VALUES (%1, 1, 'P1', %2)")
                    .arg(l)
                    .arg(jour));
    }
    ligneDe(piece(QStringLiteral("AC"), 2), QStringLiteral("AC"), QStringLiteral("411000"), 9, 1);
    OptionsExportECX o;
    o.Analytique = true;
    // The filter is a piece of SQL that starts with AND, since it extends a condition already
    // there, and its date is in month/day order: 4 January. The VE line of the 2nd falls out by
    // its date and the AC line by both conditions. The line of 5 remains, and the single analytic
    // element of 5 shows that the other one was not left behind.
    const QStringList a = exporte(o,
        QStringLiteral(
            " AND LIGNE.DATE >= #01/04/2008# AND (PIECE.Journal = 'VE   ' OR PIECE.Journal = 'VE') "));
    EXPECT_EQ(elements(a, QStringLiteral("LIGNE")).size(), 1);
    EXPECT_EQ(elements(a, QStringLiteral("VENTILANA")),
        QStringList { QStringLiteral("VENTILANA POSTE=\"P1\" MONTANT=\" 5\" LIBELLEAXE=\"STANDARD\"") });
}

TEST_F(ExportECXTest, EcheancesEtReglementsDuModuleFinancier)
{
    financier();
    compte(QStringLiteral("411000"));
    compte(QStringLiteral("512000"));
    execute(QStringLiteral("INSERT INTO PosteAna (Code, Nom) VALUES ('P1', 'Atelier')"));
    // A reference that would change a pasted statement is only a value.
    const QString reference = QStringLiteral("R' OR '1'='1");
    // The sales line and the treasury line share the account and the reference. A due date found
    // by that reference could go to either, so its appearing once shows that the treasury line did
    // not take it.
    const long v = ligneDe(piece(QStringLiteral("VE"), 2), QStringLiteral("VE"), QStringLiteral("411000"),
        100, 1, QStringLiteral("Reference"), QStringLiteral("'R'' OR ''1''=''1'"));
    const long t = ligneDe(piece(QStringLiteral("BQ"), 3), QStringLiteral("BQ"), QStringLiteral("411000"),
        100, -1, QStringLiteral("Reference"), QStringLiteral("'R'' OR ''1''=''1'"));
    // Eighty characters show the two limits: the label of a due date is written whole, while that
    // of a payment is cut to fifty.
    const QString long80 = QString(80, u'x');
    // Each due date has the same account, amount and date, so the reference, the line number and
    // the type of third party decide alone whether it is taken. Apostrophes are doubled because
    // the reference is pasted into the statement here.
    auto echeance = [&](const QString& gest, long numecr, const QString& tiers, const QString& libelle) {
        finance.Execute(QStringLiteral(
            "INSERT INTO ECHEANCE (COMPTE, NUMGEST, NUMECR, TYPETIERS, MONTANTDEV, MODEP, LIBELLE, DATEE) "
            "VALUES ('411000', '%1', %2, '%3', 50, 'CHQ', '%4', #2/15/2008#)")
                            .arg(QString(gest).replace(u'\'', QStringLiteral("''")))
                            .arg(numecr)
                            .arg(tiers, libelle));
    };
    echeance(reference, 0, QStringLiteral("C"), long80); // by reference
    echeance(QStringLiteral("AUTRE"), v, QStringLiteral("C"), QStringLiteral("Par numéro")); // by line number
    // This one has neither the line's reference nor its number, and the next has the right
    // reference but the type F instead of C. Both must stay out of the file.
    echeance(QStringLiteral("R"), 0, QStringLiteral("C"), QStringLiteral("Autre référence"));
    echeance(reference, 0, QStringLiteral("F"), QStringLiteral("Fournisseur"));
    finance.Execute(QStringLiteral("INSERT INTO REGLEMENT (NUMECR, LIBELLE, MODEP, DATEE, REFDOC) VALUES "
                                   "(%1, '%2', 'VIR', #2/20/2008#, 'D1')")
                        .arg(v)
                        .arg(long80));
    // This payment is tied to the treasury line. It comes first in the expected list because
    // journal BQ is written before VE, though it was inserted second.
    finance.Execute(QStringLiteral("INSERT INTO REGLEMENT (NUMECR, LIBELLE, MODEP, DATEE, REFDOC) VALUES "
                                   "(%1, 'Banque', 'VIR', #2/20/2008#, 'D2')")
                        .arg(t));
    // An analytic line on a post that is gone is not written.
    execute(QStringLiteral("INSERT INTO EcrAna (NumEcr, Lig, Code, Montant) VALUES (%1, 1, 'PARTI', 100)")
                .arg(v));
    OptionsExportECX o;
    o.Echeances = o.Reglements = o.Analytique = true;
    const QStringList a = exporte(o);
    EXPECT_EQ(elements(a, QStringLiteral("ECHEANCE")),
        (QStringList {
            QStringLiteral(
                "ECHEANCE MONTANT=\" 50\" MODEPAIEMENT=\"CHQ\" LIBELLE=\"%1\" DATEECH=\"2008-02-15\"")
                .arg(long80),
            QStringLiteral("ECHEANCE MONTANT=\" 50\" MODEPAIEMENT=\"CHQ\" LIBELLE=\"Par numéro\" "
                           "DATEECH=\"2008-02-15\"") }));
    // The treasury line has its payment but never a due date.
    EXPECT_EQ(elements(a, QStringLiteral("REGLEMENT")),
        (QStringList { QStringLiteral("REGLEMENT LIBELLE=\"Banque\" MODEPAIEMENT=\"VIR\" "
                                      "DATEENCAISSEMENT=\"2008-02-20\" REFERENCE=\"D2\""),
            QStringLiteral("REGLEMENT LIBELLE=\"%1\" MODEPAIEMENT=\"VIR\" DATEENCAISSEMENT=\"2008-02-20\" "
                           "REFERENCE=\"D1\"")
                .arg(QString(50, u'x')) }));
    EXPECT_TRUE(elements(a, QStringLiteral("VENTILANA")).isEmpty());
    // Both due dates hang on the one sales line and the progress shows 1, while the payments hang
    // on two different lines and it shows 2.
    EXPECT_EQ(progression.vTxtEch(), QStringLiteral("1"));
    EXPECT_EQ(progression.vTxtReg(), QStringLiteral("2"));
    // Without the link, the financial module is not read.
    company::etatFinancier().LienFinancierDefini = false;
    // The financial database is still open and still handed to the export here. The flag alone has
    // changed, so it is what keeps the module from being read.
    const QStringList sans = exporte(o);
    EXPECT_TRUE(elements(sans, QStringLiteral("ECHEANCE")).isEmpty());
    EXPECT_TRUE(elements(sans, QStringLiteral("REGLEMENT")).isEmpty());
}

TEST_F(ExportECXTest, AdresseSansSuiteEtUtilisateurAvecApostrophe)
{
    compte(QStringLiteral("411000"));
    compte(QStringLiteral("411001"));
    // The second part of the address is null for this account and an empty text for the next.
    // Neither may leave the joining space behind, which the closing quote right after the street
    // checks.
    execute(QStringLiteral("INSERT INTO PlanTiers (Compte, Adresse) VALUES ('411000', '2 rue B')"));
    execute(
        QStringLiteral("INSERT INTO PlanTiers (Compte, Adresse, Suite) VALUES ('411001', '3 rue C', '')"));
    session::session().UtilisateurCourant = QStringLiteral("D'ARTAGNAN");
    OptionsExportECX o;
    o.Comptes = o.Adresses = true;
    const QStringList a = exporte(o);
    const QStringList adresses = elements(a, QStringLiteral("COMPTEADRESSE"));
    ASSERT_EQ(adresses.size(), 2);
    EXPECT_TRUE(adresses[0].contains(QStringLiteral("ADR=\"2 rue B\""))) << adresses[0].toStdString();
    EXPECT_TRUE(adresses[1].contains(QStringLiteral("ADR=\"3 rue C\""))) << adresses[1].toStdString();
    EXPECT_TRUE(a.value(0).contains(QStringLiteral("UTILISATEURCREATION=\"D'ARTAGNAN\"")))
        << a.value(0).toStdString();
}

TEST_F(ExportECXTest, ExportInterrompuNeLaissePasDeFichier)
{
    compte(QStringLiteral("411000"));
    const long p = piece(QStringLiteral("VE"), 2);
    // Five lines in one voucher let a stop at the third fall in the middle of a voucher and a
    // journal that are still open.
    for (int i = 0; i < 5; ++i)
        ligneDe(p, QStringLiteral("VE"), QStringLiteral("411000"), 10, 1);
    struct Cas
    {
        const char* nom;
        std::function<void(exchange::ProgressionEcx&)> prepare;
        long arret;
    };
    // The first case stops through the answer of the progress. In the second the limit of 100 is
    // far above the five lines, so the unloading alone can stop the run.
    const Cas cas[] = {
        { "gauge", [](exchange::ProgressionEcx&) {}, 3 },
        { "quitte", [](exchange::ProgressionEcx& p) { p.decharge(); }, 100 },
    };
    for (const Cas& c : cas) {
        ProgressionArretee arretee(c.arret);
        // The constructor loads the progress, so the preparation must come after it for the
        // unloading to hold when the run starts.
        c.prepare(arretee);
        QString raison;
        EXPECT_FALSE(exchange::ExportECX(&db(), nullptr, fichier(), {}, &arretee, {}, &raison)) << c.nom;
        EXPECT_EQ(raison, QStringLiteral("Export interrompu.")) << c.nom;
        EXPECT_FALSE(QFileInfo::exists(fichier())) << c.nom;
        EXPECT_EQ(exchange::EcrivainExportECX(), 0) << c.nom;
    }
    // The hosting window closed during the run: the file it completed is not kept.
    ProgressionFermee fermee;
    QString motif;
    EXPECT_FALSE(exchange::ExportECX(&db(), nullptr, fichier(), {}, &fermee, {}, &motif));
    EXPECT_TRUE(motif.startsWith(QStringLiteral("Export interrompu"))) << motif.toStdString();
    EXPECT_FALSE(QFileInfo::exists(fichier()));
    // A target that cannot be made: said, and nothing written.
    QString raison;
    // The folder does not exist, so the failure comes at the opening of the file. It must be told
    // twice, in a box for the user and in the reason for the caller.
    EXPECT_FALSE(exchange::ExportECX(
        &db(), nullptr, donnees() + QStringLiteral("/absent/x.ecx"), {}, &progression, {}, &raison));
    EXPECT_FALSE(raison.isEmpty());
    EXPECT_TRUE(textesBoites().value(0).contains(QStringLiteral("Erreur à l'ouverture du fichier")))
        << textesBoites().join(u'|').toStdString();
    // A statement that fails: its error shown and returned, no file.
    EXPECT_FALSE(exchange::ExportECX(
        &db(), nullptr, fichier(), {}, &progression, QStringLiteral(" AND COLONNEABSENTE = 1 "), &raison));
    EXPECT_TRUE(raison.startsWith(QStringLiteral("Erreur "))) << raison.toStdString();
    EXPECT_FALSE(QFileInfo::exists(fichier()));
}

TEST_F(ExportECXTest, PieceEnTexteRelueBaliseParBalise)
{
    compte(QStringLiteral("411000"));
    execute(QStringLiteral("INSERT INTO PosteAna (Code, Nom) VALUES ('P1', 'Atelier')"));
    const long p = piece(QStringLiteral("VE"), 2);
    const long l = ligneDe(p, QStringLiteral("VE"), QStringLiteral("411000"), 10, 1);
    // The accent and the ampersand have to be escaped in the text and decoded by the reader, so
    // the label is expected back exactly as it was stored.
    execute(QStringLiteral("UPDATE Ecritures SET LibManu = 'Été & co' WHERE Numero = %1").arg(l));
    execute(
        QStringLiteral("INSERT INTO EcrAna (NumEcr, Lig, Code, Montant) VALUES (%1, 1, 'P1', 10)").arg(l));
    // A second voucher in the same journal must not show up in the text: one voucher was asked
    // for, and a leak would add a second PIECE to the list.
    ligneDe(piece(QStringLiteral("VE"), 3), QStringLiteral("VE"), QStringLiteral("411000"), 20, 1);
    const QString texte = exchange::PieceEnECX(p);
    QString balise;
    entry::AttributsXML attributs;
    // The reader moves this position past each tag it returns, so the same variable is passed back
    // until it answers false. An attribute an element lacks adds nothing to its entry, hence
    // "PIECE:" with nothing after it.
    qsizetype position = 0;
    QStringList lues;
    while (entry::LitBaliseXML(texte, balise, attributs, position))
        lues << balise + u':' + entry::AttributXML(attributs, QStringLiteral("LIBMANU"))
                + entry::AttributXML(attributs, QStringLiteral("POSTE"));
    EXPECT_EQ(lues, (QStringList { "ECX:", "JOURNAL:", "PIECE:", "LIGNE:Été & co", "VENTILANA:P1" }))
        << texte.toStdString();
}

TEST_F(ExportECXTest, FichiersECRDuFichierECX)
{
    compte(QStringLiteral("411000"));
    compte(QStringLiteral("706000"));
    execute(QStringLiteral("INSERT INTO PosteAna (Code, Nom) VALUES ('P1', 'Atelier')"));
    // Posted as the entry posts them: the lines of the company's currency keep no currency amount.
    entry::EntetePiece e = entete(QStringLiteral("VE"), vb::DateSerial(2008, 1, 2));
    e.LibPiece = QStringLiteral("Facture été");
    // Here the amount is signed: positive for a debit, negative for a credit. The credit of -120.5
    // ends up as 120,5 in the credit zone of the file.
    QList<entry::LigneEcriture> lv { ligne(QStringLiteral("411000"), 120.5, QStringLiteral("F001")),
        ligne(QStringLiteral("706000"), -120.5) };
    lv[0].LibManu = QStringLiteral("Ligne 1");
    lv[0].Qte = 2.5;
    lv[0].Unite = QStringLiteral("KG");
    ASSERT_TRUE(entry::EcritPiece(e, lv));
    // With the sum of absolute values at 0, no line holds a currency amount. The 120,5 read from
    // the file further down therefore cannot come from devMontant.
    ASSERT_EQ(somme(QStringLiteral("SELECT Sum(Abs(devMontant)) FROM Ecritures")), 0);
    execute(QStringLiteral("INSERT INTO EcrAna (NumEcr, Lig, Code, Montant) VALUES (%1, 1, 'P1', 120.5)")
                .arg(lv[1].Numero));
    entry::EntetePiece a = entete(QStringLiteral("AC"), vb::DateSerial(2008, 1, 3));
    QList<entry::LigneEcriture> la { ligne(QStringLiteral("411000"), -7),
        ligne(QStringLiteral("706000"), 7) };
    ASSERT_TRUE(entry::EcritPiece(a, la));
    OptionsExportECX o;
    o.Analytique = true;
    exporte(o);
    ASSERT_TRUE(exchange::ConvertitEcxEnEcr(fichier())); // beside the ECX file by default
    const QString dossier = donnees() + QStringLiteral("/ecr/");
    // The file's name holds the journal code padded with spaces to four characters: "AC" gives
    // "ecrAC  .dat".
    EXPECT_EQ(QDir(dossier).entryList(QDir::Files), (QStringList { "ecrAC  .dat", "ecrVE  .dat" }));
    const QByteArray ve = vztest::contenu(dossier + QStringLiteral("ecrVE  .dat"));
    // A record is 920 bytes followed by CR LF, so two lines make 1844 bytes and the second starts
    // at offset 922.
    ASSERT_EQ(ve.size(), 2 * 922);
    // Windows-1252 uses one byte for each character, so positions in the decoded text are the byte
    // positions of the record, even after an accent.
    const QString l1 = codepage::fromCp1252(ve.left(920));
    const QString l2 = codepage::fromCp1252(ve.mid(922, 920));
    EXPECT_EQ(ve.mid(920, 2), QByteArray("\r\n"));
    // Zones are counted from 1 and mid() from 0, hence the shift: zone(l1, 84, 20) takes the
    // characters at offsets 83 to 102.
    auto zone = [](const QString& t, int debut, int longueur) { return t.mid(debut - 1, longueur); };
    // The record begins with the reference on 8 characters, the account on 9 and the date as day,
    // month and two-digit year: 8 + 9 + 6 = 23.
    EXPECT_EQ(zone(l1, 1, 23), QStringLiteral("F001    411000   020108"));
    EXPECT_EQ(zone(l1, 24, 7), QStringLiteral("Ligne 1"));
    EXPECT_EQ(zone(l1, 84, 20), QStringLiteral("120,5").rightJustified(20));
    EXPECT_EQ(zone(l1, 104, 20).trimmed(), QString());
    EXPECT_EQ(zone(l1, 784, 28), QStringLiteral("E       ") + QStringLiteral("1").rightJustified(20));
    EXPECT_EQ(zone(l1, 812, 11), QStringLiteral("Facture été"));
    // The quantity of 2.5 is written with a comma on 15 characters, after a "1" and before the
    // unit on 4. On the second line, which has no quantity, the place of that "1" is blank.
    EXPECT_EQ(zone(l1, 872, 20),
        QStringLiteral("1") + QStringLiteral("2,5").rightJustified(15) + QStringLiteral("KG  "));
    EXPECT_EQ(zone(l2, 104, 20), QStringLiteral("120,5").rightJustified(20));
    EXPECT_EQ(zone(l2, 384, 40),
        QStringLiteral("P1").leftJustified(20) + QStringLiteral("120,5").rightJustified(20));
    EXPECT_EQ(zone(l2, 872, 1), QStringLiteral(" "));
    // A journal whose code cannot name a file of four characters: nothing written.
    QFile::remove(dossier + QStringLiteral("ecrAC  .dat"));
    // The files of the first conversion are removed so that the empty folder checked below proves
    // the second one wrote nothing.
    QFile::remove(dossier + QStringLiteral("ecrVE  .dat"));
    // "VENTE" has five characters, one more than the name allows. The AC journal is still
    // acceptable, yet no file is expected for it either: one bad code stops the whole set. The
    // voucher is moved to the new code as well, so that it still finds its journal.
    execute(QStringLiteral("UPDATE Journaux SET Code = 'VENTE' WHERE Code = 'VE'"));
    execute(QStringLiteral("UPDATE EcrEnt SET Journal = 'VENTE' WHERE Journal = 'VE'"));
    exporte(o);
    QString raison;
    EXPECT_FALSE(exchange::EcritFichiersECR(fichier(), donnees(), &raison));
    EXPECT_TRUE(raison.contains(QStringLiteral("VENTE"))) << raison.toStdString();
    EXPECT_TRUE(QDir(dossier).entryList(QDir::Files).isEmpty());
    // "../x" is exactly four characters long, so its length does not exclude it: the code is
    // refused for what it contains, and an empty name is the answer.
    EXPECT_EQ(exchange::NomFichierECR(QStringLiteral("../x")), QString());
}

// The ECR files of a month of sales, purchases and bank, read back by the fixed-width import into
// another company: the same vouchers, lines and amounts.
TEST_F(ExportECXTest, LesFichiersECRRelusDansUneAutreSocieteDonnentLesMemesPieces)
{
    const QStringList comptes { "411000000", "401000000", "706000000", "607000000", "445710000", "445660000",
        "512000000" };
    for (const QString& c : comptes)
        compte(c);
    // The day of the month also makes the reference, R4 for the 4th, so each voucher can be
    // recognised after the import. The amounts of each voucher add up to zero, as 1234.56 -
    // 1032.24 - 202.32 does for the first.
    const auto poste = [this](const QString& journal, int jour, const QString& libelle,
                           const QList<QPair<QString, double>>& lignes) {
        ecritPiece(journal, vb::DateSerial(2008, 2, jour), lignes, QStringLiteral("R%1").arg(jour), libelle);
    };
    poste(QStringLiteral("VE"), 4, QStringLiteral("Facture Dupont"),
        { { "411000000", 1234.56 }, { "706000000", -1032.24 }, { "445710000", -202.32 } });
    poste(QStringLiteral("VE"), 9, QStringLiteral("Facture Martin"),
        { { "411000000", 59.8 }, { "706000000", -50 }, { "445710000", -9.8 } });
    poste(QStringLiteral("AC"), 12, QStringLiteral("Farine"),
        { { "607000000", 410.1 }, { "445660000", 22.56 }, { "401000000", -432.66 } });
    poste(QStringLiteral("BQ"), 20, QStringLiteral("Règlement Dupont"),
        { { "512000000", 1234.56 }, { "411000000", -1234.56 } });
    // Each line becomes one text without its internal numbers, since the other company may number
    // its lines differently. The amount is signed by Sens and Signe. No voucher uses an account
    // twice and no two share a journal and date, so the ordering leaves no ties.
    const QString requete = QStringLiteral(
        "SELECT Journal & ' ' & Format([Date], 'yyyy-mm-dd') & ' ' & Compte & ' ' & Format(Sens * Signe * "
        "Montant, '0.00') & ' ' & Reference & ' ' & LibManu FROM Ecritures ORDER BY Journal, [Date], Compte");
    const QString pieces = QStringLiteral("SELECT Journal & ' ' & Format([Date], 'yyyy-mm-dd') & ' ' & "
                                          "LibPiece FROM EcrEnt ORDER BY Journal, [Date]");
    // Both lists are read now because opening the second company closes this one. The 11 lines are
    // 3 for each of the three invoices and 2 for the bank voucher.
    const QStringList lignesAvant = lignesRequete(requete), piecesAvant = lignesRequete(pieces);
    ASSERT_EQ(lignesAvant.size(), 11);
    exporte({});
    const QString envoi = donnees() + QStringLiteral("/envoi");
    ASSERT_TRUE(QDir().mkpath(envoi));
    ASSERT_TRUE(exchange::ConvertitEcxEnEcr(fichier(), envoi));
    const QStringList fichiers = QDir(envoi + QStringLiteral("/ecr")).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(fichiers, (QStringList { "ecrAC  .dat", "ecrBQ  .dat", "ecrVE  .dat" }));

    ASSERT_NO_FATAL_FAILURE(ouvreSocieteVierge(QStringLiteral("SOC2")));
    ASSERT_EQ(nombre(QStringLiteral("Ecritures")), 0);
    // The new base is empty, so the accounts and journals the files refer to are created before
    // any import.
    for (const QString& c : comptes)
        compte(c);
    journal(QStringLiteral("AC"), QStringLiteral("A"));
    journal(QStringLiteral("BQ"), QStringLiteral("T"));
    journal(QStringLiteral("VE"), QStringLiteral("V"));
    for (const QString& f : fichiers) {
        // A new importer serves each file, so the rejects counted after it are those of that file
        // alone.
        exchange::ImportFixe import;
        import.Session = QStringLiteral("S1");
        ASSERT_EQ(
            import.Traitement(envoi + QStringLiteral("/ecr/") + f), exchange::ImportFixe::Issue::Integre)
            << f.toStdString() << ' ' << import.Raison().toStdString();
        EXPECT_EQ(import.Rejets, 0) << f.toStdString();
    }
    EXPECT_EQ(lignesRequete(requete), lignesAvant);
    EXPECT_EQ(lignesRequete(pieces), piecesAvant);
}

// The steps of the writer called one by one, as the windows' run calls them, make the same file.
TEST_F(ExportECXTest, LesEtapesUneAUneFontLeMemeFichier)
{
    compte(QStringLiteral("411000"), QStringLiteral("FlCEch"), QStringLiteral("True"));
    compte(QStringLiteral("706000"));
    execute(QStringLiteral("INSERT INTO PosteAna (Code, Nom) VALUES ('P1', 'Atelier')"));
    const long p = piece(QStringLiteral("VE"), 2);
    ligneDe(p, QStringLiteral("VE"), QStringLiteral("411000"), 120, 1);
    const long l = ligneDe(p, QStringLiteral("VE"), QStringLiteral("706000"), 120, -1);
    execute(
        QStringLiteral("INSERT INTO EcrAna (NumEcr, Lig, Code, Montant) VALUES (%1, 1, 'P1', 120)").arg(l));
    ligneDe(piece(QStringLiteral("AC"), 3), QStringLiteral("AC"), QStringLiteral("411000"), 7, -1);
    OptionsExportECX o;
    o.Comptes = o.Analytique = true;
    // The reference tree comes from the complete export with the same options. It is kept in
    // memory because the steps below write over the same file.
    const QStringList entier = exporte(o);

    // Without a writer, no step writes.
    EXPECT_FALSE(exchange::EcritInformationECX(&db()));
    EXPECT_FALSE(exchange::EcritEcrituresECX(&db(), nullptr, o, &progression));
    exchange::CreeEcrivainXML(fichier());
    // A null database is refused without writing. The same writer goes on being used, and the
    // final comparison would show any element left behind by this call.
    EXPECT_FALSE(exchange::EcritDossierECX(nullptr));
    // The order of these calls is the order of the elements in the file: header, company,
    // accounts, entries. Nothing here rearranges them, so a caller that swapped two steps would
    // get a different document.
    EXPECT_TRUE(exchange::EcritInformationECX(&db()));
    EXPECT_TRUE(exchange::EcritDossierECX(&db()));
    EXPECT_TRUE(exchange::EcritComptesECX(&db(), o, &progression));
    EXPECT_TRUE(exchange::EcritEcrituresECX(&db(), nullptr, o, &progression));
    // Releasing the writer completes the document, so it comes before the schema check and the
    // reading.
    exchange::LibereEcrivainXML();
    QString message;
    EXPECT_TRUE(local->VerifyEcxByXSD(fichier(), message)) << message.toStdString();
    EXPECT_EQ(arbre(fichier()), entier);
    EXPECT_EQ(progression.txtEnrEcritures(), QStringLiteral("3 / 3"));
}

TEST_F(ExportECXTest, UneEtapeSansObjetOuEnEchecRepondFaux)
{
    OptionsExportECX o;
    exchange::CreeEcrivainXML(fichier());
    EXPECT_TRUE(exchange::EcritInformationECX(&db()));
    // No account, no line: false, and said.
    EXPECT_FALSE(exchange::EcritComptesECX(&db(), o, &progression));
    EXPECT_EQ(progression.txtTempsComptes(), QStringLiteral("Aucun compte à exporter."));
    EXPECT_FALSE(exchange::EcritEcrituresECX(&db(), nullptr, o, &progression));
    EXPECT_EQ(progression.txtTempsEcritures(), QStringLiteral("Aucune ecriture à exporter."));
    // A statement that fails: its error shown, false, and the document still whole.
    compte(QStringLiteral("411000"));
    ligneDe(piece(QStringLiteral("VE"), 2), QStringLiteral("VE"), QStringLiteral("411000"), 10, 1);
    EXPECT_FALSE(exchange::EcritEcrituresECX(
        &db(), nullptr, o, &progression, QStringLiteral(" AND COLONNEABSENTE = 1 ")));
    EXPECT_TRUE(textesBoites().value(0).startsWith(QStringLiteral("Erreur ")))
        << textesBoites().join(u'|').toStdString();
    // The progress stops the run: false, the voucher and journal closed.
    ProgressionArretee arretee(1);
    EXPECT_FALSE(exchange::EcritEcrituresECX(&db(), nullptr, o, &arretee));
    exchange::LibereEcrivainXML();
    QString message;
    EXPECT_TRUE(local->VerifyEcxByXSD(fichier(), message)) << message.toStdString();
}

TEST_F(ExportECXTest, UnElementParSaCleOuSaCondition)
{
    financier();
    compte(QStringLiteral("411000"), QStringLiteral("FlCEch, FlCLet"), QStringLiteral("True, True"));
    execute(QStringLiteral("INSERT INTO PosteAna (Code, Nom) VALUES ('P1', 'Atelier')"));
    const long l
        = ligneDe(piece(QStringLiteral("VE"), 2), QStringLiteral("VE"), QStringLiteral("411000"), 10, 1);
    // Two analytic rows share the line number used as key, which separates the two modes below:
    // one element for each row, or attributes in a single tag.
    for (int lig : { 1, 2 })
        execute(QStringLiteral("INSERT INTO EcrAna (NumEcr, Lig, Code, Montant) VALUES (%1, %2, 'P1', 5)")
                    .arg(l)
                    .arg(lig));
    finance.Execute(
        QStringLiteral("INSERT INTO ECHEANCE (COMPTE, NUMECR, TYPETIERS, MONTANTDEV, MODEP, LIBELLE, "
                       "DATEE) VALUES ('411000', %1, 'C', 10, 'CHQ', 'Ech', #2/15/2008#)")
            .arg(l));
    const QString ligne = QString::number(l);
    struct Cas
    {
        const char* nom;
        const char* enveloppe; // the start tag the caller writes, or none
        const char* element;
        QString cle;
        // When true, the call writes an element for every row it finds. When false, it writes
        // attributes into the tag the caller has opened, which suits a key that selects a single
        // row.
        bool parLigne;
        const char* condition;
        QStringList attendu;
    };
    // With two rows and no element for each, the caller's VENTILANA stays without attributes, as
    // they could not belong to both. A key holding an apostrophe is compared as a value and finds
    // nothing. With an empty key the condition selects alone, here two journals in one call.
    const Cas cas[] = {
        { "compte dans la balise de l'appelant", "COMPTE", "COMPTE", QStringLiteral("411000"), false, "",
            { "COMPTE COMPTE=\"411000\" NOM=\"Compte 411000\" TAUXTVA=\" 0\" UNITE=\"\" CATEGORIEAV=\"\" "
              "SOLDE=\" 0\" "
              "OPTIONS=\"5\"" } },
        { "journal par ligne", "", "JOURNAL", QStringLiteral("VE"), true, "",
            { "JOURNAL CODE=\"VE\" NOM=\"Journal VE\" TYPEJOURNAL=\"V\" CMPTASSOCIE=\"\"" } },
        { "deux ventilations sans element par ligne", "VENTILANA", "VENTILANA", ligne, false, "",
            { "VENTILANA" } },
        { "deux ventilations par ligne", "", "VENTILANA", ligne, true, "",
            { "VENTILANA POSTE=\"P1\" MONTANT=\" 5\" LIBELLEAXE=\"STANDARD\"",
                "VENTILANA POSTE=\"P1\" MONTANT=\" 5\" LIBELLEAXE=\"STANDARD\"" } },
        { "une cle qui changerait la requete", "", "COMPTE", QStringLiteral("411000' OR '1'='1"), true, "",
            {} },
        { "condition de l'appelant", "", "JOURNAL", QString(), true, "CODE IN ('AC', 'BQ')",
            { "JOURNAL CODE=\"AC\" NOM=\"Journal AC\" TYPEJOURNAL=\"A\" CMPTASSOCIE=\"471000\"",
                "JOURNAL CODE=\"BQ\" NOM=\"Journal BQ\" TYPEJOURNAL=\"T\" CMPTASSOCIE=\"512000\"" } },
        { "element inconnu", "", "INCONNU", QStringLiteral("1"), true, "", {} },
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each case starts a new document over the previous one, so its tree holds what that case
        // wrote and nothing else. The handle is read after the creation, since the envelope's tags
        // must go to this writer.
        exchange::CreeEcrivainXML(fichier());
        const int h = exchange::EcrivainExportECX();
        const QString enveloppe = QString::fromLatin1(c.enveloppe);
        if (!enveloppe.isEmpty()) local->XmlWriter_AddStartTag(h, enveloppe);
        exchange::EcritElementECX(db(), QString::fromLatin1(c.element), c.cle, c.parLigne, nullptr,
            QString::fromLatin1(c.condition));
        if (!enveloppe.isEmpty()) local->XmlWriter_AddEndTag(h, enveloppe);
        exchange::LibereEcrivainXML();
        QStringList lu;
        // The document element is not part of the tree, so a case that writes nothing gives an
        // empty list and not a list with one name.
        for (const QString& x : arbre(fichier()))
            lu << x.trimmed();
        EXPECT_EQ(lu, c.attendu);
    }
    // A due date counts in the progress; a numeric key that is no number is refused.
    exchange::CreeEcrivainXML(fichier());
    exchange::EcritElementECX(finance, QStringLiteral("ECHEANCE"), QString(), true, &progression,
        QStringLiteral("NUMECR = %1").arg(l));
    EXPECT_EQ(progression.vTxtEch(), QStringLiteral("1"));
    try {
        // The key of LIGNE is numeric and is not quoted in the statement, so this text would widen
        // the selection if it were pasted. Error 13, the type mismatch of Visual Basic, is
        // expected instead.
        exchange::EcritElementECX(db(), QStringLiteral("LIGNE"), QStringLiteral("1 OR 1=1"), true);
        ADD_FAILURE() << "une clé numérique qui n'est pas un nombre";
    } catch (const vb::Erreur& e) {
        EXPECT_EQ(e.numero(), 13);
    }
    exchange::LibereEcrivainXML();
    // The due date written before the refused key is still there once the writer is released: the
    // error has not cost the document what it already held.
    EXPECT_EQ(elements(arbre(fichier()), QStringLiteral("ECHEANCE")).size(), 1);
    // Without a writer nothing happens.
    exchange::EcritElementECX(db(), QStringLiteral("JOURNAL"), QStringLiteral("VE"), true);
    EXPECT_EQ(exchange::EcrivainExportECX(), 0);
}

TEST_F(ExportECXTest, OptionsDUnCompte)
{
    compte(QStringLiteral("411000"), QStringLiteral("FlCEch, FlCLet, FlSQte"),
        QStringLiteral("True, True, True"));
    compte(QStringLiteral("706000"));
    // 4101 is 4096 + 4 + 1. The two flags that give 5 in other tests account for the 4 and the 1,
    // so FlSQte is worth 4096. An unknown account, an empty code and a code with an apostrophe
    // answer 0, just like a known account without options: 0 does not prove that the account
    // exists.
    const struct
    {
        const char* compte;
        int options;
    } cas[] = { { "411000", 4101 }, { "706000", 0 }, { "999999", 0 }, { "", 0 }, { "411000' OR '1'='1", 0 } };
    for (const auto& c : cas)
        EXPECT_EQ(exchange::OptionsCompte(QString::fromLatin1(c.compte)), c.options) << c.compte;
}

TEST_F(ExportECXTest, CritereDUneCleSelonLeTypeDuChamp)
{
    compte(QStringLiteral("411000"));
    execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('411001', 'L''Oréal')"));
    ligneDe(piece(QStringLiteral("VE"), 2), QStringLiteral("VE"), QStringLiteral("411000"), 12.5, 1);
    const struct
    {
        const char* valeur;
        const char* champ;
        const char* table;
        QString critere;
        // A negative value stands for an expected error, with its number negated: -13 for a type
        // mismatch, -3265 for a field the table does not have. A count of rows cannot be negative,
        // so the two meanings do not meet.
        long lignes; // the rows it selects
    } cas[] = {
        { "411000", "COMPTE", "PLANCP", QStringLiteral(" WHERE COMPTE = '411000' "), 1 },
        { "L'Oréal", "NOM", "PlanCp", QStringLiteral(" WHERE NOM = 'L''Oréal' "), 1 },
        { "x' OR '1'='1", "COMPTE", "PLANCP", QStringLiteral(" WHERE COMPTE = 'x'' OR ''1''=''1' "), 0 },
        { " 12.5 ", "MONTANT", "ECRITURES", QStringLiteral(" WHERE MONTANT = 12.5"), 1 },
        { "", "NUMERO", "ECRITURES", QString(), -13 },
        { "1 OR 1=1", "NUMERO", "ECRITURES", QString(), -13 },
        { "1", "ABSENT", "PLANCP", QString(), -3265 },
    };
    // A text field gets quotes with inner apostrophes doubled, and a numeric field gets the
    // trimmed number bare. If the empty key of NUMERO returned an empty criterion instead of
    // raising, the first check would pass, but the count of rows could not equal -13 and the case
    // would still fail.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.valeur);
        try {
            const QString critere = exchange::CritereCle(db(), QString::fromUtf8(c.valeur),
                QString::fromLatin1(c.champ), QString::fromLatin1(c.table));
            EXPECT_EQ(critere, c.critere);
            // The criterion is put straight after the table's name and run, which is why it begins
            // with a space. This checks that the database accepts the text as well as that it
            // reads as expected.
            EXPECT_EQ(nombre(QString::fromLatin1(c.table) + critere), c.lignes);
        } catch (const vb::Erreur& e) {
            // Reached by mistake in a case that should succeed, this still fails, since the
            // negated number cannot equal a count of 0 or 1.
            EXPECT_EQ(-e.numero(), c.lignes);
        }
    }
}

TEST_F(ExportECXTest, FichierTemporaireNeufEtVide)
{
    const QString a = exchange::FichierTemporaire(QStringLiteral("ecxport"));
    const QString b = exchange::FichierTemporaire(QStringLiteral("ecx"));
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NE(a, b);
    for (const QString& f : { a, b }) {
        // The name comes back as a Windows path and has to be converted before the file system is
        // asked. The file must already exist and be empty: the call creates it and does not merely
        // propose a name.
        const QFileInfo i(win::cheminLinux(f));
        EXPECT_TRUE(i.isFile()) << f.toStdString();
        EXPECT_EQ(i.size(), 0);
        // Three letters are checked for both files although the first prefix is longer, as Windows
        // keeps at most three characters of the prefix of a temporary name.
        EXPECT_TRUE(i.fileName().startsWith(QLatin1String("ecx"), Qt::CaseInsensitive)) << f.toStdString();
        QFile::remove(i.filePath());
    }
}

TEST_F(ExportECXTest, UnePieceEnTableau)
{
    compte(QStringLiteral("411000"));
    compte(QStringLiteral("706000"));
    const long p = piece(QStringLiteral("VE"), 2);
    ligneDe(p, QStringLiteral("VE"), QStringLiteral("411000"), 120.5, 1, QStringLiteral("Reference"),
        QStringLiteral("'F1'"));
    const long l = ligneDe(p, QStringLiteral("VE"), QStringLiteral("706000"), 120.5, -1);
    execute(QStringLiteral("UPDATE Ecritures SET LibManu = 'Vente <A> & été' WHERE Numero = %1").arg(l));
    // Every cell is followed by a tab, the last one included, so a row has seven tabs and then CR
    // LF. The direction of the line chooses the column: 120,5 goes under DEBIT for the first and
    // under CREDIT for the second, with 0 opposite. The second line has no reference and so begins
    // with a tab, and its label returns unescaped.
    EXPECT_EQ(exchange::ECXEnTableau(exchange::PieceEnECX(p)),
        QStringLiteral("REFERENCE\tCOMPTE\tDATE\tDEVISE\tLIBELLE\tDEBIT\tCREDIT\t\r\n"
                       "F1\t411000\t2008-01-02\tE\tLigne 1\t120,5\t0\t\r\n"
                       "\t706000\t2008-01-02\tE\tVente <A> & été\t0\t120,5\t\r\n"));
}

// The element reader of the voucher entry on the format's own example: an empty element followed
// by CR LF gives its name, its attributes in order and the position just after its ">".
TEST(LitBaliseXMLECX, ElementVideSuiviDeCRLF)
{
    const QString texte = QStringLiteral("<LIGNE COMPTE=\"411\" SENS=\"1\" />\r\n<PIECE/>");
    QString balise;
    entry::AttributsXML attributs;
    qsizetype position = 0;
    ASSERT_TRUE(entry::LitBaliseXML(texte, balise, attributs, position));
    EXPECT_EQ(balise, QStringLiteral("LIGNE"));
    EXPECT_EQ(attributs, (entry::AttributsXML { { "COMPTE", "411" }, { "SENS", "1" } }));
    // The position is the index after the first ">", before the CR LF. A reader that also
    // swallowed the line end would still find PIECE next, but would fail here.
    EXPECT_EQ(position, texte.indexOf(u'>') + 1);
    // The markup characters become named entities and the accented letter a numeric one, 233 being
    // the code of "é", so the escaped text stays within ASCII.
    EXPECT_EQ(exchange::EchappeXML(QStringLiteral("a<b & é")), QStringLiteral("a&lt;b &amp; &#233;"));
}

} // namespace
