// The ECX import on a small company: the rejects of the check run (which writes nothing), the
// vouchers of the import run and what it creates, a file failing half way that leaves nothing,
// the rejects report, and a round trip through the ECX writer.

#include "consult/controle.h"
#include "entry/voisinsecritures.h"
#include "exchange/exportecx.h"
#include "exchange/importecx.h"
#include "exchange/moteurlocal.h"
#include "exchange/progression.h"
#include "installation/installation.h"
#include "lettering/lettrage.h"
#include "platform/codepage/codepage.h"
#include "server/clscompte.h"
#include "session/analytique.h"
#include "session/rensgen.h"
#include "session/societe.h"
#include "shell/dossiers.h"
#include "tests/entry/financier_memoire.h"
#include "tests/entry/societe_ecritures.h"
#include "tests/support/fichiers.h"
#include "tests/support/processus.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>

namespace {

// Each import test assembles a small ECX text, mostly from ligneECX() fragments wrapped by
// fichier(), then runs Verifie(), Importe() or Importer() and compares the company's tables. The
// report test calls the report writer directly instead.
class ImportECXTest : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        journal(QStringLiteral("VE"));
        // The accounts the company starts with. A valid account outside this list, such as 708000,
        // has to be created by the import, which is what the counts of created accounts rely on.
        for (const char* c : { "411000000", "401000000", "706000000", "445710000", "471000000" })
            compte(QString::fromLatin1(c));
        // The suspense account is given short here; the completion test finds its line on
        // 471000000, the nine-digit form.
        journal(QStringLiteral("BQ"), QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("471000"));
    }

    // An ECX file whose JOURNAL elements are `journaux` (already XML).
    QString fichier(const QByteArray& journaux, const QByteArray& avant = {})
    {
        // The path is fixed, so a second call within a test overwrites the first file. Tests
        // needing two files at once, or a damaged end, write their own.
        const QString chemin = donnees() + QStringLiteral("/regul.ecx");
        vztest::ecrit(chemin,
            "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<ECX><INFORMATION VERSIONECX=\"V3.00\" "
            "EMETTEUR=\"Cabinet\" CODEDOSSIER=\"SOC1\"/>"
                + avant + journaux + "</ECX>\n");
        return chemin;
    }
    // `sens` is 1 for a debit and -1 for a credit, and `montant` is text so that "0", "0.10" or
    // "-50" reach the file exactly as written. A caller giving its own currency amount must start
    // it with a space, as in " MONTANT=", or the test below misses it and the attribute appears
    // twice.
    static QByteArray ligneECX(const char* compte, int sens, const char* montant, const char* autres = "")
    {
        // MONTANT, the amount in the voucher's currency, is the company's unless `autres` gives it.
        const QByteArray devise = QByteArray(autres).contains(" MONTANT=")
            ? QByteArray()
            : QByteArray(" MONTANT=\" ") + montant + "\"";
        // The element ends with its one "/>", which tests replace by a closing bracket, children
        // and an end tag to nest analytic lines, due dates or encashments. `autres` must therefore
        // not contain "/>".
        return QByteArray("<LIGNE COMPTE=\"") + compte + "\" SENS=\"" + QByteArray::number(sens)
            + "\" MONTANTREF=\" " + montant + "\"" + devise + " LIBMANU=\"L " + compte + "\" " + autres
            + "/>";
    }

    // A sales invoice of 120 written by hand in VE, before the import.
    void ecritFacture()
    {
        // Amounts are signed here, positive for debit: 120 - 100 - 20 = 0. The voucher goes
        // through the ordinary entry writer, so lines and totals already exist when the import
        // starts.
        entry::EntetePiece e = entete(QStringLiteral("VE"), vb::DateSerial(2008, 2, 1));
        QList<entry::LigneEcriture> l { ligne(QStringLiteral("411000000"), 120, QStringLiteral("FA1")),
            ligne(QStringLiteral("706000000"), -100, QStringLiteral("FA1")),
            ligne(QStringLiteral("445710000"), -20, QStringLiteral("FA1")) };
        ASSERT_TRUE(entry::EcritPiece(e, l));
    }

    // A new company made as the program makes one, from the masters of a data folder as the
    // installation leaves it (the standard journals among them), open in place of this one
    // with the same fiscal years.
    void ouvreSocieteStandard(const QString& code)
    {
        // The present company is closed before its replacement is made, and db() refers to the new
        // one once ouvreAutreSociete() has run.
        fermeSociete();
        ASSERT_TRUE(programme.isValid());
        installation::InstalleDonnees(donnees(), programme.path());
        // The code of the company just closed is cleared first, so that the creation does not
        // start with a current company.
        core::dossier().CodeDossier.clear();
        // A failed assertion returns from this helper alone, which is why the caller wraps the
        // call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(shell::DossierCreer(code, true));
        ouvreAutreSociete(code);
    }
    // The folder handed over as the program's; it is deleted along with the fixture.
    QTemporaryDir programme;

    // Everything the import may write, to compare before and after.
    QStringList livres()
    {
        // Row counts such as "Ecritures=6" show rows added or removed, not a value changed in
        // place. Tests that care about amounts also compare totauxStockes().
        QStringList l;
        for (const char* t : { "Ecritures", "EcrEnt", "EcrAna", "PlanCP", "Journaux", "PosteAna", "DeviseE",
                 "TVAEncaissement" })
            l << QString::fromLatin1(t) + u'=' + QString::number(nombre(QString::fromLatin1(t)));
        return l;
    }
};

TEST_F(ImportECXTest, VerificationRejetteSansRienEcrire)
{
    // With January 2008 closed for VE, the voucher of 15/01/08 falls in a closed month while those
    // of February stay open.
    clotureJournal(QStringLiteral("VE"), 2008, 1);
    // One fault per voucher or line: an unknown journal, a closed month, a nil amount, an invalid
    // account and a date after the fiscal years. The journal NV is also unknown to the company,
    // but it bears a TYPEJOURNAL and gives no reject.
    const QString f
        = fichier("<JOURNAL CODE=\"VENTES1\"><PIECE DATEECR=\"2008-02-03\">" + ligneECX("411000", 1, "10")
            + "</PIECE></JOURNAL>"
              "<JOURNAL CODE=\"VE\"><PIECE DATEECR=\"2008-01-15\" LIBPIECE=\"Janvier\">"
            + ligneECX("411000", 1, "10", "REFERENCE=\"F1\"")
            + "</PIECE>"
              "<PIECE DATEECR=\"2008-02-15\">"
            + ligneECX("411000", 1, "10") + ligneECX("706000", -1, "0") + ligneECX("70!", -1, "10")
            + ligneECX("706000", -1, "10")
            + "</PIECE>"
              "<PIECE DATEECR=\"2010-02-15\">"
            + ligneECX("411000", 1, "10")
            + "</PIECE></JOURNAL>"
              "<JOURNAL CODE=\"NV\" TYPEJOURNAL=\"A\"><PIECE DATEECR=\"2008-02-15\">"
            + ligneECX("6064", 1, "5") + ligneECX("401000", -1, "5") + "</PIECE></JOURNAL>");
    // Taken after the closing, so the comparison covers the check run alone.
    const QStringList avant = livres();
    exchange::ImportECX import;
    QString raison;
    ASSERT_TRUE(import.Verifie(f, &raison)) << raison.toStdString();
    EXPECT_EQ(livres(), avant); // no journal NV, no account 606400
    // The rejects are expected in file order. Dates change from 2008-02-03 to 03/02/08, amounts
    // get two decimals on their own side, and the nil line leaves both sides blank.
    const struct
    {
        const char* journal;
        const char* cause;
        const char* date;
        const char* debit;
        const char* credit;
    } attendus[] = {
        { "VENTES1", "Le journal 'VENTES1' n'existe pas", "03/02/08", "10.00", "" },
        { "VE", "La date de l'écriture est antérieure à la date de clôture mensuelle du journal VE.",
            "15/01/08", "10.00", "" },
        { "VE", "Le total de la pièce est nul.", "15/02/08", "", "" },
        { "VE", "Compte 70! non valide", "15/02/08", "", "10.00" },
        { "VE", "La date de l'écriture n 'est pas comprise dans l'intervalle de l'exercice en cours.",
            "15/02/10", "10.00", "" },
    };
    // Fatal on purpose: the loop runs over the actual rejects and indexes the table of expected
    // ones, so a longer list would read past its end.
    ASSERT_EQ(import.NbRejets(), long(std::size(attendus)));
    for (int i = 0; i < import.Rejets().size(); ++i) {
        const exchange::RejetECX& r = import.Rejets()[i];
        EXPECT_EQ(r.Journal, QString::fromUtf8(attendus[i].journal)) << i;
        EXPECT_EQ(r.Cause, QString::fromUtf8(attendus[i].cause)) << i;
        EXPECT_EQ(r.Date, QString::fromUtf8(attendus[i].date)) << i;
        EXPECT_EQ(r.Debit, QString::fromUtf8(attendus[i].debit)) << i;
        EXPECT_EQ(r.Credit, QString::fromUtf8(attendus[i].credit)) << i;
    }
    EXPECT_EQ(import.Rejets()[1].Reference, QStringLiteral("F1"));
    // Rejected lines count as processed: 1 in VENTES1, 1 + 4 + 1 in VE and 2 in NV make 9.
    EXPECT_EQ(import.Statut(), QStringLiteral("Import terminé : 9 écritures traitées, 5 rejets."));
}

TEST_F(ImportECXTest, ImportEcritLesLignesAccepteesEtCreeCeQuiManque)
{
    // The nil 706000 line sits between the two lines of 120, so its rejection must not disturb the
    // balance around it. In the USD voucher 10 dollars at "0,8", with a decimal comma, make the 8
    // of MONTANTREF.
    const QString f
        = fichier("<JOURNAL CODE=\"VE\"><PIECE DATEECR=\"2008-02-15\" LIBPIECE=\"Regul\" ETAT=\"2\">"
                + ligneECX("411000", 1, "120") + ligneECX("706000", -1, "0") + ligneECX("706000", -1, "120")
                + ligneECX("411000", 1, "30") + ligneECX("708000", -1, "30")
                + "</PIECE></JOURNAL>"
                  "<JOURNAL CODE=\"OD\" NOM=\"Opérations\" TYPEJOURNAL=\"D\"><PIECE DATEECR=\"2008-02-16\" "
                  "DEVISE=\"USD\" "
                  "COURSDEVISE=\"0,8\">"
                + ligneECX("411000", 1, "8", " MONTANT=\" 10\"") + ligneECX("706000", -1, "8")
                + "</PIECE></JOURNAL>",
            "<DOSSIER><AXEANALYTIQUE><POSTEANA CODE=\"P1\" LIBELLE=\"Atelier\"/></AXEANALYTIQUE></DOSSIER>");
    exchange::ImportECX import;
    import.Session = QStringLiteral("20080215120000");
    QString raison;
    ASSERT_TRUE(import.Importe(f, &raison)) << raison.toStdString();
    EXPECT_EQ(import.NbRejets(), 1);
    // Four lines in VE and two in OD; the nil line is left out.
    EXPECT_EQ(import.NbLignesImportees(), 6);
    EXPECT_EQ(import.NbComptesCrees(), 1);
    // The file has no PC block describing 708000, so the created account takes a placeholder name;
    // USD, which has no description either, is treated alike.
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Nom FROM PlanCP WHERE Compte = '708000000'"))),
        QStringLiteral("Compte à définir"));
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Nom FROM DeviseE WHERE Code = 'USD'"))),
        QStringLiteral("Nom à définir"));
    EXPECT_EQ(nombre(QStringLiteral("Journaux WHERE Code = 'OD'")), 1);
    EXPECT_EQ(nombre(QStringLiteral("PosteAna WHERE Code = 'P1'")), 1);
    // The balanced lines 120/120 close the first voucher: 30/30 start a second with the same journal,
    // date and label; the state of the file changes nothing.
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt WHERE Journal = 'VE' AND LibPiece = 'Regul' AND Etat = 1 AND "
                                    "OrigineCreation = 'Import' AND SessionCreation = '20080215120000'")),
        2);
    // A foreign voucher keeps the amount of its currency.
    EXPECT_DOUBLE_EQ(
        somme(QStringLiteral("SELECT devMontant FROM Ecritures WHERE Journal = 'OD' AND Sens = 1")), 10);
    // Montant holds the company's own currency, 8, while devMontant above keeps the 10 of the
    // voucher.
    EXPECT_DOUBLE_EQ(
        somme(QStringLiteral("SELECT Montant FROM Ecritures WHERE Journal = 'OD' AND Sens = 1")), 8);
}

TEST_F(ImportECXTest, LeCompteCreeDepuisLePlanPrendSesReglagesEtSonAdresse)
{
    // 411NOUV created with its options (letterable 4, analytic 16, quantities 4096), VAT category
    // 2 and unit, then its address; 411000, which exists, keeps its settings.
    const QString f = fichier("<JOURNAL CODE=\"VE\"><PIECE DATEECR=\"2008-02-15\">"
            + ligneECX("411NOUV", 1, "10") + ligneECX("706000", -1, "10") + "</PIECE></JOURNAL>",
        "<PC><COMPTE COMPTE=\"411nouv\" NOM=\"Client nouveau\" OPTIONS=\"4116\" CATEGORIEAV=\"2\" "
        "UNITE=\"KG\"><COMPTEADRESSE NOM=\"M. Blanc\" CIVILITE=\"M.\" "
        "ADR=\"12 rue des Tanneurs, batiment B, escalier 3\" CP=\"69001\" VILLE=\"Lyon\" PAYS=\"France\"/>"
        "</COMPTE><COMPTE COMPTE=\"411000\" NOM=\"Autre nom\" OPTIONS=\"4095\"/></PC>");
    // The options are a sum of bits: 4116 = 4 + 16 + 4096. The 4095 given for 411000 contains 4
    // and 16 too, so any use of it would show on the existing account.
    exchange::ImportECX import;
    QString raison;
    ASSERT_TRUE(import.Importe(f, &raison)) << raison.toStdString();
    // 411000 is described in the file's plan but exists already, so it is not counted as created.
    EXPECT_EQ(import.NbComptesCrees(), 1);
    server::ClsCompte c;
    // The entry uses 411NOUV and the plan 411nouv: both mean one account, stored in capitals and
    // filled with zeros to nine characters.
    ASSERT_TRUE(c.Init(QStringLiteral("411NOUV00"), server::ModeLecture));
    // The account takes the NOM of COMPTE, not the "M. Blanc" of its COMPTEADRESSE.
    EXPECT_EQ(c.vNom(), QStringLiteral("Client nouveau"));
    EXPECT_TRUE(c.option(server::ClsCompte::CLet));
    EXPECT_TRUE(c.option(server::ClsCompte::CAna));
    EXPECT_FALSE(c.option(server::ClsCompte::CEch));
    EXPECT_EQ(c.vTypeTva(), QStringLiteral("I"));
    EXPECT_EQ(c.vUnit(), QStringLiteral("KG"));
    // The address is cut after 30 characters, in the middle of a phrase and with the trailing
    // space kept; the rest goes on the second address line.
    EXPECT_EQ(c.tiers(server::ClsCompte::Adresse), QStringLiteral("12 rue des Tanneurs, batiment "));
    EXPECT_EQ(c.tiers(server::ClsCompte::Suite), QStringLiteral("B, escalier 3"));
    EXPECT_EQ(c.tiers(server::ClsCompte::Ville), QStringLiteral("Lyon"));
    server::ClsCompte existant;
    ASSERT_TRUE(existant.Init(QStringLiteral("411000000"), server::ModeLecture));
    EXPECT_EQ(existant.vNom(), QStringLiteral("Compte 411000000"));
    // 4095 includes the analytic bit 16, so this stays false only because an existing account is
    // left alone.
    EXPECT_FALSE(existant.option(server::ClsCompte::CAna));
}

TEST_F(ImportECXTest, VentilationsCoupeesAuMontantDeLaLigneEtResteSurLePosteANAP)
{
    // Under ANA100 the analytic amounts 70 + 50 of a line of 100 become 70 + 30; a line of 100
    // split 60 leaves 40 on the post of ANAP. Without it they stay as the file gives them.
    const QByteArray lignes = ligneECX("606000", 1, "100")
        .replace("/>", "><VENTILANA POSTE=\"P1\" MONTANT=\"70\"/><VENTILANA POSTE=\"P2\" MONTANT=\"50\"/></LIGNE>")
        + ligneECX("606100", 1, "100").replace("/>", "><VENTILANA POSTE=\"P1\" MONTANT=\"60\"/></LIGNE>")
        + ligneECX("401000", -1, "200");
    // 606000 is distributed beyond its amount (70 + 50 = 120 for 100) and 606100 below it (60 for
    // 100), so one file exercises both the cut and the completion.
    const QString f = fichier("<JOURNAL CODE=\"VE\"><PIECE DATEECR=\"2008-02-15\">" + lignes + "</PIECE></JOURNAL>");
    const struct
    {
        const char* ana100;
        const char* attendu;
    } cas[] = {
        { "N", "606000000 P1 70|606000000 P2 50|606100000 P1 60" },
        { "O", "606000000 P1 70|606000000 P2 30|606100000 DIVERS 40|606100000 P1 60" },
    };
    for (const auto& c : cas) {
        // The import adds rows, so without this the second case would also read the distributions
        // of the first.
        execute(QStringLiteral("DELETE FROM EcrAna"));
        company::preferences().PutPref(QStringLiteral("ANA100"), QString::fromLatin1(c.ana100));
        // Set in both cases: under "N" the post must stay unused although it is named. It is given
        // in small letters and written as DIVERS.
        company::preferences().PutPref(QStringLiteral("ANAP"), QStringLiteral("divers"));
        exchange::ImportECX import;
        QString raison;
        ASSERT_TRUE(import.Importe(f, &raison)) << raison.toStdString();
        QStringList l;
        // Sorting by account then post makes the joined text independent of the order of writing,
        // which is why DIVERS comes before P1.
        dao::Recordset rs = db().OpenRecordset(
            QStringLiteral("SELECT Compte & ' ' & Code & ' ' & Montant FROM EcrAna ORDER BY Compte, Code"),
            dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            l << vb::CStr(rs(0).Value());
        rs.Close();
        EXPECT_EQ(l.join(u'|'), QString::fromLatin1(c.attendu)) << c.ana100;
    }
}

TEST_F(ImportECXTest, LePosteDiversCreeDevientLePosteParDefautDUneSocieteSansPoste)
{
    // The file's default post DIV (DIVERS "1"), created by the import, becomes the company's
    // (ANAP) when it has none, and takes the rest of the run's distributions under ANA100; a
    // default post already named stays, and a check run or a failed import names none.
    const QByteArray postes
        = "<DOSSIER><AXEANALYTIQUE><POSTEANA CODE=\"P1\" LIBELLE=\"Atelier\" DIVERS=\"0\"/>"
          "<POSTEANA CODE=\"DIV\" LIBELLE=\"Divers\" DIVERS=\"1\"/></AXEANALYTIQUE></DOSSIER>";
    // The line of 100 has 60 on P1, so 40 is left for the default post; that amount is what finds
    // the row later.
    const QByteArray piece = "<JOURNAL CODE=\"VE\"><PIECE DATEECR=\"2008-02-15\">"
        + ligneECX("606000", 1, "100").replace("/>", "><VENTILANA POSTE=\"P1\" MONTANT=\"60\"/></LIGNE>")
        + ligneECX("401000", -1, "100") + "</PIECE></JOURNAL>";
    // In the last case the fault follows a whole voucher, so DIV has been met and used before the
    // import fails.
    const struct
    {
        const char* nom;
        const char* anap;
        bool import;
        QByteArray journaux;
        const char* attendu; // ANAP afterwards
        const char* reste; // the post of the 40 left over, "" for none
    } cas[] = {
        { "société sans poste par défaut", "", true, piece, "DIV", "DIV" },
        { "poste par défaut déjà nommé", "Z1", true, piece, "Z1", "Z1" },
        { "vérification seule", "", false, piece, "", "" },
        { "import qui échoue", "", true, piece + "<JOURNAL CODE=\"VE\"><PIECE><LIGNE", "", "" },
    };
    company::preferences().PutPref(QStringLiteral("ANA100"), QStringLiteral("O"));
    for (const auto& c : cas) {
        execute(QStringLiteral("DELETE FROM EcrAna"));
        // Emptied for each case: DIV left by the case before would no longer be a post created by
        // this import.
        execute(QStringLiteral("DELETE FROM PosteAna"));
        company::preferences().PutPref(QStringLiteral("ANAP"), QString::fromLatin1(c.anap));
        exchange::ImportECX import;
        QString raison;
        const QString f = fichier(c.journaux, postes);
        // The comparison goes through QByteArray so that the text is compared and not the
        // pointers; only the case named there is expected to return false.
        EXPECT_EQ(c.import ? import.Importe(f, &raison) : import.Verifie(f, &raison),
            QByteArray(c.nom) != "import qui échoue")
            << c.nom << ": " << raison.toStdString();
        EXPECT_EQ(company::GetPref(QStringLiteral("ANAP")), QString::fromLatin1(c.attendu)) << c.nom;
        // First() without grouping gives one row even when nothing matches, with a Null inside;
        // the Null is turned into "" to compare with the table.
        const vb::Variant reste = valeur(QStringLiteral("SELECT First(Code) FROM EcrAna WHERE Montant = 40"));
        EXPECT_EQ(reste.isNull() ? QString() : vb::CStr(reste), QString::fromLatin1(c.reste)) << c.nom;
    }
}

TEST_F(ImportECXTest, LaLignePrendLeTauxEtLaTVASurLesEncaissementsDeSonCompte)
{
    // The VAT account's rate goes to its line; its VAT on encashment only when the company's VAT
    // is due on encashment. The ENCAISSEMENT of a written line is its row of the encashment
    // register; that of a rejected line is dropped with it.
    execute(QStringLiteral("UPDATE PlanCP SET TxTVA = 19.6, FlCenc = True WHERE Compte = '445710000'"));
    const QByteArray encaissement
        = "><ENCAISSEMENT REFERENCE=\"FA7\" COMPTE=\"411000\" DATETVA=\"2008-03-10\" DATEDOC=\"2008-02-15\" "
          "LIBELLE=\"Facture 7\" MONTANTTVA=\"19.60\" TYPEDOC=\"F\"/></LIGNE>";
    // The voucher balances without its last line: 119.6 = 100 + 19.6. That nil line carries the
    // same ENCAISSEMENT as the valid one, so a second register row per run would mean the rejected
    // line had kept its own.
    const QString f
        = fichier("<JOURNAL CODE=\"VE\"><PIECE DATEECR=\"2008-02-15\">" + ligneECX("411000", 1, "119.6")
            + ligneECX("706000", -1, "100") + ligneECX("445710", -1, "19.6").replace("/>", encaissement)
            + ligneECX("445710", -1, "0").replace("/>", encaissement) + "</PIECE></JOURNAL>");
    // The same file is imported twice, and the lines of the first run stay in the books while the
    // second is checked.
    for (const bool societeEncaissement : { true, false }) {
        session::etatSociete().FlEnc = societeEncaissement;
        exchange::ImportECX import;
        QString raison;
        ASSERT_TRUE(import.Importe(f, &raison)) << raison.toStdString();
        EXPECT_EQ(import.NbRejets(), 1);
        // The highest Numero picks the VAT line of the run just made and not the one left by the
        // previous run.
        const vb::Variant numero
            = valeur(QStringLiteral("SELECT Max(Numero) FROM Ecritures WHERE Compte = '445710000'"));
        const QString ligne = QStringLiteral(" FROM Ecritures WHERE Numero = %1").arg(vb::CLng(numero));
        EXPECT_EQ(vb::CBool(valeur(QStringLiteral("SELECT FlEnc") + ligne)), societeEncaissement);
        EXPECT_DOUBLE_EQ(vb::CDbl(valeur(QStringLiteral("SELECT TxTVA") + ligne)), 19.6);
        // 411000 and 706000 must not take the mark of the VAT account, whatever the company's
        // setting.
        EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE FlEnc = True AND Compte <> '445710000'")), 0);
        // The register row is tied to its entry by NumeroEcriture. Its date is DATETVA and not
        // DATEDOC, and its account keeps the short form of the file, 411000.
        EXPECT_EQ(
            vb::CStr(valeur(QStringLiteral("SELECT Reference & '|' & Compte & '|' & Format(DateTVA, "
                                           "'dd/mm/yyyy') & '|' & Libelle & '|' & Montant & '|' & TypeDoc "
                                           "FROM TVAEncaissement WHERE NumeroEcriture = %1")
                                .arg(vb::CLng(numero)))),
            QStringLiteral("FA7|411000|10/03/2008|Facture 7|19,6|F"));
    }
    // The company state is shared by the process, so it is put back before later tests.
    session::etatSociete().FlEnc = false;
    // One row per run, also for the run where the company's VAT is not due on encashment: that
    // setting governs the mark on the line, not the register.
    EXPECT_EQ(nombre(QStringLiteral("TVAEncaissement")), 2);
}

TEST_F(ImportECXTest, SansVentilationLaRepartitionDuCompteAnalytiqueSApplique)
{
    // 606000 has the analytic option and a distribution 60 / 40: its line of 50 without analytic
    // lines gets 30 and 20; 401000, without the option, gets none.
    {
        // The block ends the life of `c` before the import works on the same account.
        server::ClsCompte c;
        ASSERT_TRUE(c.Init(QStringLiteral("606000000"), server::ModeCreation));
        c.setNom(QStringLiteral("Achats"));
        // The percentages in PlanAna would not be enough for what is tested: the account must also
        // carry the analytic option.
        c.setOption(server::ClsCompte::CAna, true);
        ASSERT_TRUE(c.Ecrit());
    }
    execute(QStringLiteral("INSERT INTO PlanAna (Compte, Code, Pourcent) VALUES ('606000000', 'P1', 60)"));
    execute(QStringLiteral("INSERT INTO PlanAna (Compte, Code, Pourcent) VALUES ('606000000', 'P2', 40)"));
    const QString f = fichier("<JOURNAL CODE=\"VE\"><PIECE DATEECR=\"2008-02-15\">" + ligneECX("606000", 1, "50")
        + ligneECX("401000", -1, "50") + "</PIECE></JOURNAL>");
    exchange::ImportECX import;
    QString raison;
    ASSERT_TRUE(import.Importe(f, &raison)) << raison.toStdString();
    // 60 % of 50 is 30, and the 40 % left gives 20.
    EXPECT_DOUBLE_EQ(somme(QStringLiteral("SELECT Montant FROM EcrAna WHERE Code = 'P1'")), 30);
    EXPECT_DOUBLE_EQ(somme(QStringLiteral("SELECT Montant FROM EcrAna WHERE Code = 'P2'")), 20);
    EXPECT_EQ(nombre(QStringLiteral("EcrAna WHERE Compte = '401000000'")), 0);
    // The line itself must be marked as distributed, not just have its rows in EcrAna.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Compte = '606000000' AND FlAna = True")), 1);
}

TEST_F(ImportECXTest, PieceEnDeviseCompleteeParUnArrondiOuSurSaDerniereLigne)
{
    // A voucher in a currency of the euro zone whose amounts in euros differ by 0.01: a line on
    // the rounding account 471EURO00, created; in another currency the last line takes it, and
    // that currency gets the piece's rate.
    execute(QStringLiteral("INSERT INTO DeviseE (Code, Nom, DeviseIn) VALUES ('DEM', 'Mark', True)"));
    // DeviseIn separates the two treatments: True for DEM leads to a rounding line, False for CHF
    // to a corrected last line.
    execute(QStringLiteral("INSERT INTO DeviseE (Code, Nom, DeviseIn) VALUES ('CHF', 'Franc suisse', False)"));
    // Both vouchers balance in their own currency (19.58 and 30 on each side). Only the euro
    // amounts differ, by 0.01 in the first and 0.02 in the second.
    const QString f = fichier("<JOURNAL CODE=\"VE\"><PIECE DATEECR=\"2008-02-15\" DEVISE=\"DEM\">"
        + ligneECX("411000", 1, "10.01", " MONTANT=\" 19.58\"") + ligneECX("706000", -1, "10", " MONTANT=\" 19.58\"")
        + "</PIECE><PIECE DATEECR=\"2008-02-16\" DEVISE=\"CHF\" COURSDEVISE=\"1,5\">"
        + ligneECX("411000", 1, "20.02", " MONTANT=\" 30\"") + ligneECX("706000", -1, "20", " MONTANT=\" 30\"")
        + "</PIECE></JOURNAL>");
    exchange::ImportECX import;
    QString raison;
    ASSERT_TRUE(import.Importe(f, &raison)) << raison.toStdString();
    EXPECT_EQ(nombre(QStringLiteral("PlanCP WHERE Compte = '471EURO00'")), 1);
    // Debit 10.01 against credit 10 leaves a credit of 0.01. The decimal comma comes from the
    // conversion of the amount to text in the query.
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral(
                  "SELECT Sens & ' ' & Montant & ' ' & LibManu FROM Ecritures WHERE Compte = '471EURO00'"))),
        QStringLiteral("-1 0,01 Ecriture de régularisation"));
    // The credit of 20 is raised to 20.02, the debit side being left as it was. Date literals
    // between # signs put the month first.
    EXPECT_DOUBLE_EQ(somme(QStringLiteral("SELECT Montant FROM Ecritures WHERE [Date] = #2/16/2008# AND Sens = -1")),
        20.02);
    // Still two lines: the difference was absorbed and no rounding line was added.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE [Date] = #2/16/2008#")), 2);
    // The existing currency outside the euro zone gets the piece's rate of that day.
    EXPECT_DOUBLE_EQ(somme(QStringLiteral("SELECT valeuro FROM DeviseL WHERE Code = 'CHF' AND [Date] = #2/16/2008#")), 1.5);
    // DEM was given no COURSDEVISE in the file, and no rate row appears for it.
    EXPECT_EQ(nombre(QStringLiteral("DeviseL WHERE Code = 'DEM'")), 0);
}

TEST_F(ImportECXTest, EcheancesEtReglementsConfiesAuModuleFinancier)
{
    // 411000, a customer, given the due-date option: its debit gives due dates (the file's mode,
    // else P13; a nil one left out), its credit a payment; 401000 without the option nothing.
    {
        // The account exists, so it is read, changed and written back; the block releases it
        // before the import opens it.
        server::ClsCompte c;
        ASSERT_TRUE(c.Init(QStringLiteral("411000000"), server::ModeLecture));
        c.setOption(server::ClsCompte::CEch, true);
        ASSERT_TRUE(c.Ecrit());
    }
    company::preferences().PutPref(QStringLiteral("P13"), QStringLiteral("CB"));
    // The line is taken by value because replace() changes it in place; its "/>" becomes the
    // nested due dates and the end tag.
    auto avecEcheances = [](QByteArray ligne, const char* echeances) {
        return ligne.replace("/>", QByteArray(QByteArray(">") + echeances + "</LIGNE>"));
    };
    // 70 + 50 covers the invoice of 120, and the third due date of 0 must disappear. In the second
    // voucher 411000 and 401000 carry the same ECHEANCE, so only the account option can explain a
    // difference.
    const QString f = fichier("<JOURNAL CODE=\"VE\"><PIECE DATEECR=\"2008-02-15\">"
        + avecEcheances(ligneECX("411000", 1, "120", "REFERENCE=\"FA9\""),
            "<ECHEANCE MONTANTREF=\"70\" DATEECH=\"2008-03-15\" MODEPAIEMENT=\"LCR\"/>"
            "<ECHEANCE MONTANTREF=\"50\" DATEECH=\"2008-04-15\"/><ECHEANCE MONTANTREF=\"0\" DATEECH=\"2008-05-15\"/>")
        + ligneECX("706000", -1, "120") + "</PIECE><PIECE DATEECR=\"2008-02-20\">"
        + avecEcheances(ligneECX("411000", -1, "40", "REFERENCE=\"RG1\""), "<ECHEANCE MONTANTREF=\"40\" DATEECH=\"2008-02-20\"/>")
        + avecEcheances(ligneECX("401000", 1, "40"), "<ECHEANCE MONTANTREF=\"40\" DATEECH=\"2008-02-20\"/>")
        + "</PIECE></JOURNAL>");
    ModuleFinancierMemoire module;
    entry::installeModuleFinancier(&module);
    exchange::ImportECX import;
    QString raison;
    ASSERT_TRUE(import.Importe(f, &raison)) << raison.toStdString();
    // `module` is a local object, so the pointer installed above must not outlive it.
    entry::installeModuleFinancier(nullptr);
    // The nil due date is gone, the first keeps its own LCR, and the second, without a
    // MODEPAIEMENT, takes the CB of P13.
    ASSERT_EQ(module.echeances.size(), 2);
    EXPECT_EQ(module.echeances[0].modeP, QStringLiteral("LCR"));
    EXPECT_DOUBLE_EQ(module.echeances[0].mtDev, 70);
    EXPECT_EQ(module.echeances[1].modeP, QStringLiteral("CB"));
    // The document reference comes from the entry line, since ECHEANCE has none of its own.
    EXPECT_EQ(module.echeances[1].refDoc, QStringLiteral("FA9"));
    EXPECT_EQ(module.echeances[1].genre, entry::GenreClient);
    // Only the credit of 40 on 411000 gives a payment; the line on 401000, without the option,
    // gives none.
    ASSERT_EQ(module.reglements.size(), 1);
    EXPECT_DOUBLE_EQ(module.reglements[0].mtDev, 40);
    EXPECT_EQ(module.reglements[0].refDoc, QStringLiteral("RG1"));
}

TEST_F(ImportECXTest, FichierFautifEnCoursNeLaisseRien)
{
    // The fault comes after two whole vouchers: nothing of them stays.
    const QByteArray bonnes = "<JOURNAL CODE=\"VE\"><PIECE DATEECR=\"2008-02-15\">"
        + ligneECX("411000", 1, "10") + ligneECX("706000", -1, "10") + ligneECX("411000", 1, "20")
        + ligneECX("799000", -1, "20") + "</PIECE>";
    // Every ending continues the journal that `bonnes` leaves open. The first puts a LIGNE outside
    // a PIECE, the second stops inside a tag, and the third has an attribute of 70000 characters,
    // above the limit of 65536.
    const struct
    {
        const char* nom;
        QByteArray fin;
        const char* raison;
    } cas[] = {
        { "élément mal placé", "<LIGNE COMPTE=\"411000\"/></JOURNAL>",
            "ligne 2 : élément LIGNE inattendu dans JOURNAL" },
        { "fichier tronqué", "<PIECE><LIGNE", "Fichier" },
        { "attribut trop long",
            "<PIECE>"
                + ligneECX(
                    "411000", 1, "1", QByteArray("REFERENCE=\"" + QByteArray(70000, 'x') + "\"").constData())
                + "</PIECE></JOURNAL>",
            "REFERENCE de LIGNE dépasse 64 Ko" },
    };
    // 799000 does not exist beforehand, so this list would also show a created account that
    // survived the failure.
    const QStringList avant = livres();
    for (const auto& c : cas) {
        exchange::ImportECX import;
        QString raison;
        EXPECT_FALSE(import.Importe(fichier(bonnes + c.fin), &raison)) << c.nom;
        EXPECT_TRUE(raison.contains(QString::fromUtf8(c.raison))) << c.nom << ": " << raison.toStdString();
        // The reason has to name the file as well as the fault.
        EXPECT_TRUE(raison.contains(QStringLiteral("regul.ecx"))) << raison.toStdString();
        EXPECT_EQ(livres(), avant) << c.nom;
        // The counter is back at zero too, although whole vouchers had been read before the fault.
        EXPECT_EQ(import.NbLignesImportees(), 0);
    }
    // A stop asked during the run: the same.
    exchange::ImportECX import;
    import.Continuer = [](long) { return false;
};
// Continuer refuses at the first question; the 60 lines built here leave the run time to ask it
// before the end.
QByteArray beaucoup = "<JOURNAL CODE=\"VE\"><PIECE DATEECR=\"2008-02-15\">";
for (int i = 0; i < 30; ++i)
    beaucoup += ligneECX("411000", 1, "1") + ligneECX("706000", -1, "1");
QString raison;
EXPECT_FALSE(import.Importe(fichier(beaucoup + "</PIECE></JOURNAL>"), &raison));
EXPECT_EQ(raison, QStringLiteral("L'import a été interrompu."));
// `avant` still stands for the state before the first case, because none of the failed imports
// changed the books.
EXPECT_EQ(livres(), avant);
}

// A file cut short after a whole voucher (an export copied in part): refused at once, before a
// single element is read, by the closing tag it lacks and the line where it ends, not by the
// parser's "Extra content at the end of the document"; nothing is written.
TEST_F(ImportECXTest, UnFichierCoupeEstRefuseParSaBaliseManquanteAvantTouteLecture)
{
    const QString chemin = donnees() + QStringLiteral("/coupe.ecx");
    // Written without fichier(), which would add the closing tag. The text has eight lines, the
    // last being the PIECE end tag, and the final line break does not count as a ninth.
    vztest::ecrit(chemin,
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<ECX>\n<INFORMATION VERSIONECX=\"V3.00\" "
        "EMETTEUR=\"Cabinet\" CODEDOSSIER=\"SOC1\"/>\n<JOURNAL CODE=\"VE\">\n<PIECE DATEECR=\"2008-02-15\">\n"
            + ligneECX("411000", 1, "10") + "\n" + ligneECX("706000", -1, "10") + "\n</PIECE>\n");
    int lus = 0;
    QString raison;
    // The callback would accept an element by returning true, so a count of 0 means that the
    // refusal came before the first call, not that the callback stopped the reading.
    EXPECT_FALSE(exchange::LitElementsECX(
        chemin, [&lus](const QString&, int, const exchange::AttributImportECX&) { return ++lus > 0; },
        raison));
    EXPECT_EQ(lus, 0);
    const QStringList avant = livres();
    exchange::ImportECX import;
    EXPECT_FALSE(import.Importe(chemin, &raison));
    EXPECT_EQ(raison,
        QStringLiteral(
            "Fichier %1, incomplet : la balise de fermeture </ECX> manque, le fichier s'arrête à la ligne 8.")
            .arg(chemin));
    EXPECT_FALSE(raison.contains(QStringLiteral("Extra content")));
    EXPECT_EQ(livres(), avant);
}

TEST_F(ImportECXTest, RapportDesRejets)
{
    const QString f = donnees() + QStringLiteral("/rejetsA.xml");
    // An empty list is not an error: the report is written with a single JOURNAL saying there is
    // no reject.
    ASSERT_TRUE(exchange::EcritRapportRejets({}, f));
    // The comparison is on raw bytes, to fix the encoding and the line ends. The literal is cut
    // after the second \xE9 because "e" is a hexadecimal digit, whereas the "g" after the first is
    // not.
    EXPECT_EQ(vztest::contenu(f),
        QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<RAPPORT><ENTETE><TITRE>Rapport "
                   "d'int\xE9gration : "
                   "Ecritures rejet\xE9"
                   "es</TITRE></ENTETE><JOURNAL><CODE>Aucun rejet</CODE></JOURNAL></RAPPORT>\r\n"));
    // The second entry has a journal but no cause; it must neither be reported nor break the group
    // of VE.
    const QList<exchange::RejetECX> rejets {
        { "VE", "Cause 1", "A", "R<1>", "01/02/08", "L", "10.00", "" },
        { "VE", "", "", "", "", "", "", "" }, // not reported
        { "VE", "Cause 2", "", "", "", "", "", "" },
        { "AC", "Cause 3", "", "", "", "", "", "" },
    };
    ASSERT_TRUE(exchange::EcritRapportRejets(rejets, f));
    const QString t = codepage::fromCp1252(vztest::contenu(f));
    // The rejects of VE share one JOURNAL element and AC has its own; of the four entries three
    // have a cause.
    EXPECT_EQ(t.count(QStringLiteral("<JOURNAL>")), 2);
    EXPECT_EQ(t.count(QStringLiteral("<ECRITURE>")), 3);
    // The reference R<1> must be escaped, or the report would no longer be well-formed XML.
    EXPECT_TRUE(t.contains(
        QStringLiteral("<JOURNAL><CODE>VE</CODE><ECRITURE><ELEMENT><ID>Cause</ID><VALEUR>Cause 1</VALEUR>"
                       "</ELEMENT><ELEMENT><ID>Référence</ID><VALEUR>R&lt;1&gt;</VALEUR></ELEMENT>")))
        << t.toStdString();
    // A field without a value keeps its element, and the next ECRITURE follows inside the same
    // JOURNAL.
    EXPECT_TRUE(t.contains(
        QStringLiteral("<ELEMENT><ID>Crédit</ID><VALEUR></VALEUR></ELEMENT></ECRITURE><ECRITURE>")));
}

TEST_F(ImportECXTest, AllerRetourParLeFichierECX)
{
    // The exchange engine is registered before the export that needs it, with the folder of the
    // ECX schema.
    exchange::MoteurLocal local(QFileInfo(QStringLiteral(VZ_SCHEMA_ECX)).absolutePath());
    processus->enregistre<exchange::MoteurEchange>(&local);
    session::session().UtilisateurCourant = QStringLiteral("JEAN");
    for (int jour : { 3, 4 }) {
        entry::EntetePiece e = entete(QStringLiteral("VE"), vb::DateSerial(2008, 2, jour));
        const QString ref = QStringLiteral("FA%1").arg(jour);
        QList<entry::LigneEcriture> l { SocieteEcritures::ligne(QStringLiteral("411000000"), 120, ref),
            SocieteEcritures::ligne(QStringLiteral("706000000"), -100, ref),
            SocieteEcritures::ligne(QStringLiteral("445710000"), -20, ref) };
        ASSERT_TRUE(entry::EcritPiece(e, l));
    }
    // Sens * Signe * Montant gives one signed figure, so a debit turned into a credit on the way
    // would change the text. The voucher number is left out of the query, so a renumbering is not
    // counted as a difference.
    const QString requete
        = QStringLiteral("SELECT Journal, Format([Date], 'yyyy-mm-dd') & ' ' & Compte & ' ' & Sens * Signe * "
                         "Montant & ' ' & Reference "
                         "& ' ' & LibManu FROM Ecritures ORDER BY Journal, [Date], Compte, Reference");
    auto lignesLues = [&] {
        QStringList l;
        dao::Recordset rs = db().OpenRecordset(requete, dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            l << vb::CStr(rs(0).Value()) + u' ' + vb::CStr(rs(1).Value());
            rs.MoveNext();
        }
        rs.Close();
        return l;
    };
    // Read before the export, as the lines are deleted further down; two vouchers of three lines
    // make the six.
    const QStringList avant = lignesLues();
    ASSERT_EQ(avant.size(), 6);
    const QString f = donnees() + QStringLiteral("/aller.ecx");
    exchange::ProgressionEcx progression;
    progression.charge();
    QString raison;
    ASSERT_TRUE(exchange::ExportECX(&db(), nullptr, f, {}, &progression, {}, &raison))
        << raison.toStdString();
    // A fresh set of books: the vouchers gone.
    execute(QStringLiteral("DELETE FROM Ecritures"));
    // Accounts and journals are kept, so the import finds them as they were and only the vouchers
    // have to come back.
    execute(QStringLiteral("DELETE FROM EcrEnt"));
    exchange::ImportECX import;
    // The counting pass tells the size of the file ahead of the import: 2 vouchers and 6 lines,
    // the figures the run must then write.
    ASSERT_TRUE(import.Compte(f, &raison)) << raison.toStdString();
    EXPECT_EQ(import.NbPieces(), 2);
    EXPECT_EQ(import.NbLignes(), 6);
    ASSERT_TRUE(import.Importe(f, &raison)) << raison.toStdString();
    EXPECT_EQ(import.NbRejets(), 0);
    EXPECT_EQ(lignesLues(), avant);
    // The two invoices stay two vouchers, neither merged nor divided.
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 2);
}

// A journal the company lacks is made from the file with its associated account: the bank or cash
// account of a treasury journal, a cash journal "C" made a treasury journal marked as cash, the
// suspense account of any other.
TEST_F(ImportECXTest, LesJournauxManquantsSontCreesAvecLeCompteAssocieDuFichier)
{
    // This local function hides the fixture's journal() of the same name: it returns the XML of a
    // journal with one balanced voucher and does not touch the company.
    const auto journal = [](const char* code, const char* type, const char* associe) -> QByteArray {
        return QByteArray("<JOURNAL CODE=\"") + code + "\" NOM=\"Journal " + code + "\" TYPEJOURNAL=\"" + type
            + "\" CMPTASSOCIE=\"" + associe + "\"><PIECE DATEECR=\"2008-02-15\">"
            + ligneECX("512100", 1, "40") + ligneECX("411000", -1, "40") + "</PIECE></JOURNAL>";
    };
    // One case per rule. CS gives its account short, 531000, and OV gives none at all.
    const QString f = fichier(journal("BP", "T", "512100000") + journal("CS", "C", "531000")
        + journal("OA", "A", "471000000") + journal("OV", "V", ""));
    exchange::ImportECX import;
    QString raison;
    ASSERT_TRUE(import.Importe(f, &raison)) << raison.toStdString();
    EXPECT_EQ(import.NbRejets(), 0);
    QStringList crees;
    dao::Recordset rs = db().OpenRecordset(
        QStringLiteral(
            "SELECT Code, Nom, Type, cmptsold, Flcaisse, CmptAtt FROM Journaux WHERE Code IN ('BP', "
            "'CS', 'OA', 'OV') ORDER BY Code"),
        dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
        crees << QStringLiteral("%1 %2 %3 [%4] %5 [%6]")
                     .arg(vb::CStr(rs(0).Value()), vb::CStr(rs(1).Value()), vb::CStr(rs(2).Value()),
                         vb::CStr(rs(3).Value()),
                         vb::CBool(rs(4).Value()) ? QStringLiteral("caisse") : QStringLiteral("-"),
                         vb::CStr(rs(5).Value()));
    rs.Close();
    // The first bracket is the account of a treasury journal, the second the suspense account, and
    // one excludes the other here. CS came in as type "C" and is stored as T with the cash mark;
    // its account is filled to 531000000.
    EXPECT_EQ(crees,
        (QStringList { "BP Journal BP T [512100000] - []", "CS Journal CS T [531000000] caisse []",
            "OA Journal OA A [] - [471000000]", "OV Journal OV V [] - []" }));
    // Creating a journal does not cost its voucher: four journals with two lines each.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Journal IN ('BP', 'CS', 'OA', 'OV')")), 8);
}

// A month with a bank and a cash journal exported to ECX, then imported into a new company made
// from the standard data, which has neither: both journals made from the file with their accounts,
// and the same lines.
TEST_F(ImportECXTest, AllerRetourDUnMoisAvecBanqueEtCaisseDansUneSocieteNeuve)
{
    exchange::MoteurLocal local(QFileInfo(QStringLiteral(VZ_SCHEMA_ECX)).absolutePath());
    processus->enregistre<exchange::MoteurEchange>(&local);
    session::session().UtilisateurCourant = QStringLiteral("JEAN");
    // The fixture's SetUp() does not create these, and the bank, cash and purchase lines below use
    // them.
    for (const char* c : { "512100000", "531000000", "606100000", "445660000" })
        compte(QString::fromLatin1(c));
    execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto, cmptsold) VALUES ('BP', 'Banque "
                           "postale', 'T', 'A', '512100000')"));
    execute(
        QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto, cmptsold, Flcaisse) VALUES ('CS', "
                       "'Caisse boutique', 'T', 'A', '531000000', True)"));
    // Amounts are signed and each voucher adds up to zero, as in 35.5 + 7.1 - 42.6.
    const auto poste = [this](const QString& journal, int jour, const QList<QPair<QString, double>>& lignes) {
        ecritPiece(journal, vb::DateSerial(2008, 2, jour), lignes, QStringLiteral("P%1").arg(jour));
    };
    poste(QStringLiteral("VE"), 3, { { "411000000", 120 }, { "706000000", -100 }, { "445710000", -20 } });
    poste(QStringLiteral("BP"), 10, { { "512100000", 120 }, { "411000000", -120 } });
    poste(QStringLiteral("CS"), 12, { { "606100000", 35.5 }, { "445660000", 7.1 }, { "531000000", -42.6 } });
    const QString requete = QStringLiteral(
        "SELECT Journal & ' ' & Format([Date], 'yyyy-mm-dd') & ' ' & Compte & ' ' & Format(Sens * Signe * "
        "Montant, '0.00') & ' ' & Reference FROM Ecritures ORDER BY Journal, [Date], Compte");
    const QStringList avant = lignesRequete(requete);
    // 3 + 2 + 3 lines. Checked first, since two empty lists would also compare as equal at the
    // end.
    ASSERT_EQ(avant.size(), 8);
    const QString f = donnees() + QStringLiteral("/fevrier.ecx");
    exchange::ProgressionEcx progression;
    progression.charge();
    exchange::OptionsExportECX o;
    // The accounts go into the file with the vouchers, for a company that starts from the standard
    // data instead of this one's plan.
    o.Comptes = true;
    QString raison;
    // The filter is a piece of SQL added to the export's own condition. Its dates put the month
    // first, so the range runs from 1 to 29 February 2008, a leap year.
    ASSERT_TRUE(exchange::ExportECX(&db(), nullptr, f, o, &progression,
        QStringLiteral(" AND LIGNE.[DATE] BETWEEN #02/01/2008# AND #02/29/2008# "), &raison))
        << raison.toStdString();

    ASSERT_NO_FATAL_FAILURE(ouvreSocieteStandard(QStringLiteral("NEUVE")));
    // If the standard data already had BP or CS, the test would pass without their creation having
    // taken place.
    ASSERT_EQ(
        lignesRequete(QStringLiteral("SELECT Code FROM Journaux WHERE Code IN ('BP', 'CS')")), QStringList());
    ASSERT_GT(nombre(QStringLiteral("Journaux")), 0) << "the standard journals";
    exchange::ImportECX import;
    ASSERT_TRUE(import.Importe(f, &raison)) << raison.toStdString();
    EXPECT_EQ(import.NbRejets(), 0);
    EXPECT_EQ(lignesRequete(
                  QStringLiteral("SELECT Code & ' ' & Nom & ' ' & Type & ' ' & cmptsold FROM Journaux WHERE "
                                 "Code IN ('BP', 'CS') ORDER BY Code")),
        (QStringList { "BP Banque postale T 512100000", "CS Caisse boutique T 531000000" }));
    // The same query as before the export, now run on the new company.
    EXPECT_EQ(lignesRequete(requete), avant);
}

} // namespace

namespace {

TEST_F(ImportECXTest, ImporterMontreLesRejetsEtDemande)
{
    // Importer() goes through the registered exchange engine to recognise the file, so the engine
    // must be in place first.
    exchange::MoteurLocal local(QFileInfo(QStringLiteral(VZ_SCHEMA_ECX)).absolutePath());
    processus->enregistre<exchange::MoteurEchange>(&local);
    // A piece of three lines whose second is nil: shown, then the answer decides.
    const QString f
        = fichier("<JOURNAL CODE=\"VE\"><PIECE DATEECR=\"2008-02-15\">" + ligneECX("411000", 1, "10")
            + ligneECX("706000", -1, "0") + ligneECX("706000", -1, "10") + "</PIECE></JOURNAL>");
    const QStringList avant = livres();
    QStringList montres;
    // One whole run for a given answer. The answer is queued before Importer() starts, because the
    // question comes up during the call.
    auto importe = [&](const char* reponse) {
        exchange::ImportECX import;
        import.MontreRejets = [&](const QString& rapport) {
            montres << codepage::fromCp1252(vztest::contenu(rapport));
        EXPECT_NE(QFileInfo(rapport).absolutePath(), QFileInfo(f).absolutePath()); // never beside the source
    };
    ecran->reponds(QString::fromLatin1(reponse));
    const bool ok = import.Importer(f, true);
    EXPECT_EQ(
        import.TypeFichier(), QStringLiteral("Ce fichier a été reconnu comme étant de format : Format ECX"));
    // The nil line is rejected whatever the answer; the answer decides only whether the other two
    // are written.
    EXPECT_EQ(import.NbRejets(), 1);
    return ok;
};
EXPECT_FALSE(importe("Non"));
EXPECT_EQ(livres(), avant);
// Fatal, because the next check reads the first report shown.
ASSERT_EQ(montres.size(), 1);
// The report shown has the accented letter as a character reference, whereas EcritRapportRejets()
// writes it as a plain windows-1252 byte.
EXPECT_TRUE(montres[0].contains(QStringLiteral("<VALEUR>Le total de la pi&#232;ce est nul.</VALEUR>")));
EXPECT_TRUE(importe("Oui"));
// The two accepted lines balance at 10; the nil one stays out.
EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Journal = 'VE'")), 2);
EXPECT_EQ(textesBoites().last(),
    QStringLiteral("Les écritures rejetées ne seront pas intégrées.\nVoulez-vous lancer l'intégration ?"));
// No reject: no report shown, no question.
ecran->vide();
montres.clear();
exchange::ImportECX sansRejet;
sansRejet.MontreRejets = [&](const QString& r) { montres << r; };
// Two valid lines, so the import goes from check to writing without an answer queued; a question
// would leave its text among the boxes checked below.
EXPECT_TRUE(
    sansRejet.Importer(fichier("<JOURNAL CODE=\"VE\"><PIECE DATEECR=\"2008-02-16\">"
                           + ligneECX("411000", 1, "5") + ligneECX("706000", -1, "5") + "</PIECE></JOURNAL>"),
        true));
EXPECT_TRUE(montres.isEmpty());
EXPECT_TRUE(textesBoites().isEmpty());
EXPECT_EQ(sansRejet.Statut(), QStringLiteral("Import terminé : 2 écritures traitées, 0 rejets."));
// A file neither ECX nor known to a plug-in is refused, not read as ECX.
const QString texte = donnees() + QStringLiteral("/ecritures.txt");
vztest::ecrit(texte, "VE;411000;10\n");
exchange::ImportECX inconnu;
// A false return alone could also mean a refusal by the user, so the reason is checked as well.
EXPECT_FALSE(inconnu.Importer(texte, true));
EXPECT_EQ(inconnu.Raison(),
    QStringLiteral("Ce fichier n'a pas été reconnu, vous ne pouvez pas l'intégrer par ce module."));
}

TEST_F(ImportECXTest, LaRepartitionDuCompteSePartageCommeLaRepartitionAnalytique)
{
    // A line without analytic lines of the file takes its account's key as the analytic split
    // of a process shares it out (session::MontantsRepartition): the last post takes the
    // rounding. Under ANA100 a negative line is cut and completed in its own direction.
    {
        // The account gets the analytic option once; the keys themselves change from case to case
        // in PlanAna.
        server::ClsCompte c;
        ASSERT_TRUE(c.Init(QStringLiteral("606000000"), server::ModeCreation));
        c.setNom(QStringLiteral("Achats"));
        c.setOption(server::ClsCompte::CAna, true);
        ASSERT_TRUE(c.Ecrit());
    }
    company::preferences().PutPref(QStringLiteral("ANAP"), QStringLiteral("divers"));
    const struct
    {
        // Kept as text because it goes into the XML as it stands; it is turned into a number just
        // for the comparison at the end.
        const char* montant;
        QList<session::PosteRepartition> cle;
        const char* ana100;
        // 0.05 shared in halves gives 0.025, rounded to 0.03, and the last post takes the 0.02
        // left. For 10 at 33.33 % the first two get 3.33 and the last 3.34. A key of 70 + 20 is
        // not stretched to 100: 3.33 of the 33.33 stays undistributed under "N".
        const char* attendu; // post and amount of each row, in the order written
    } cas[] = {
        { "10", { { "P1", 100 } }, "N", "P1 10" },
        { "10", { { "P1", 33.33 }, { "P2", 33.33 }, { "P3", 33.34 } }, "N", "P1 3.33|P2 3.33|P3 3.34" },
        { "0.05", { { "P1", 50 }, { "P2", 50 } }, "N", "P1 0.03|P2 0.02" },
        { "0.10", { { "P1", 12.5 }, { "P2", 87.5 } }, "N", "P1 0.01|P2 0.09" },
        { "33.33", { { "P1", 70 }, { "P2", 20 } }, "N", "P1 23.33|P2 6.67" },
        { "-50", { { "P1", 60 }, { "P2", 40 } }, "N", "P1 -30|P2 -20" },
        { "-50", { { "P1", 60 } }, "O", "P1 -30|DIVERS -20" },
        { "50", { { "P1", 60 } }, "O", "P1 30|DIVERS 20" },
    };
    for (const auto& c : cas) {
        // PlanAna is emptied too, or the posts of the previous key would join the present one.
        for (const char* t : { "Ecritures", "EcrEnt", "EcrAna", "PlanAna" })
            execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        company::preferences().PutPref(QStringLiteral("ANA100"), QString::fromLatin1(c.ana100));
        for (const session::PosteRepartition& p : c.cle)
            execute(
                QStringLiteral("INSERT INTO PlanAna (Compte, Code, Pourcent) VALUES ('606000000', '%1', %2)")
                    .arg(p.poste)
                    .arg(p.pourcent));
        // A case of "-50" is a debit line with a negative amount, not a credit: `sens` stays 1.
        const QString f = fichier("<JOURNAL CODE=\"VE\"><PIECE DATEECR=\"2008-02-15\">"
            + ligneECX("606000", 1, c.montant) + ligneECX("401000", -1, c.montant) + "</PIECE></JOURNAL>");
        exchange::ImportECX import;
        QString raison;
        ASSERT_TRUE(import.Importe(f, &raison)) << raison.toStdString();
        QStringList lignes;
        // Ordered by Lig and not by post, because which post comes last decides who takes the
        // rounding.
        dao::Recordset rs = db().OpenRecordset(
            QStringLiteral("SELECT Code, Montant FROM EcrAna ORDER BY Lig"), dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            lignes << vb::CStr(rs(0).Value()) + u' ' + QString::number(vb::CDbl(rs(1).Value()));
        rs.Close();
        EXPECT_EQ(lignes.join(u'|'), QString::fromLatin1(c.attendu)) << c.montant;
        // Limited to "N": under ANA100 the import adds a row on the default post that this call,
        // made without a post, is not asked for.
        if (c.ana100[0] == 'N') {
            // The same as the analytic split gives on its own.
            QStringList parts;
            // Nil parts are skipped so that the list can match the rows read from EcrAna.
            for (const session::PartRepartition& p :
                session::MontantsRepartition(QByteArray(c.montant).toDouble(), c.cle, false, QString(), 2))
                if (p.montant != 0) parts << p.poste + u' ' + QString::number(p.montant);
            EXPECT_EQ(lignes, parts) << c.montant;
        }
    }
}

} // namespace

namespace {

TEST_F(ImportECXTest, LettrageALImportSelonLeTypeDuJournal)
{
    // The account must be open to lettering; the two preferences below then switch it on for
    // imports and choose matching by reference.
    execute(QStringLiteral("UPDATE PlanCP SET FlCLet = True WHERE Compte = '411000000'"));
    company::preferences().PutPref(QStringLiteral("IMPLET01"), QStringLiteral("O"));
    company::preferences().PutPref(QStringLiteral("IMPLET02"), QStringLiteral("R"));
    // Both cases import into the existing journal BQ, so the TYPEJOURNAL of the file is what makes
    // the difference. The references differ because the books are not emptied between cases.
    const struct
    {
        const char* type;
        const char* reference;
        bool lettre;
    } cas[] = { { "C", "F9", true }, { "A", "F8", false } };
    for (const auto& c : cas) {
        const QString ref = QString::fromLatin1(c.reference);
        // An invoice of 120 waits on the customer, and the file brings a credit of 120 with the
        // same reference: the two settle exactly.
        entry::EntetePiece e = entete(QStringLiteral("VE"), vb::DateSerial(2008, 2, 1));
        QList<entry::LigneEcriture> l { SocieteEcritures::ligne(QStringLiteral("411000000"), 120, ref),
            SocieteEcritures::ligne(QStringLiteral("706000000"), -120, ref) };
        ASSERT_TRUE(entry::EcritPiece(e, l));
        const QByteArray reference = QByteArray("REFERENCE=\"") + c.reference + "\"";
        exchange::ImportECX import;
        QString raison;
        ASSERT_TRUE(import.Importe(
            fichier(QByteArray("<JOURNAL CODE=\"BQ\" TYPEJOURNAL=\"") + c.type
                + "\"><PIECE DATEECR=\"2008-02-20\">" + ligneECX("512000", 1, "120", reference.constData())
                + ligneECX("411000", -1, "120", reference.constData()) + "</PIECE></JOURNAL>"),
            &raison))
            << raison.toStdString();
        // Two when lettered, because the code goes on the old invoice as well as on the imported
        // line.
        EXPECT_EQ(nombre(QStringLiteral(
                      "Ecritures WHERE Compte = '411000000' AND Reference = '%1' AND CarLett <> ''")
                             .arg(ref)),
            c.lettre ? 2 : 0)
            << c.type;
    }
}

} // namespace

namespace {

// The lettering subsystem behind the voucher writers' services, as the program installs it.
struct LettrageInstalle
{
    LettrageInstalle() { lettering::installeLettrage(); }
    // Done in the destructor so that the services are removed even when a fatal assertion leaves
    // the test early.
    ~LettrageInstalle() { entry::installeServicesEcritures(nullptr); }
};

TEST_F(ImportECXTest, LesCodesDeLettrageDuFichierSuiventLaSuiteDuLettrage)
{
    // Each new code of the file takes the lettering's next code (mtCalLettre: after AAZ comes ABA,
    // after ZZZ AAA), skipping a code the account already bears; a code met again gives the same.
    LettrageInstalle lettrage;
    execute(QStringLiteral("UPDATE PlanCP SET FlCLet = True WHERE Compte = '411000000'"));
    // X1 comes twice, in two vouchers, and must keep one code across them; X2 and X3 appear once
    // and each take a new one.
    const QByteArray lignes = "<JOURNAL CODE=\"VE\"><PIECE DATEECR=\"2008-02-15\">"
        + ligneECX("411000", 1, "10", "CARLETTRAGE=\"X1\"")
        + ligneECX("411000", 1, "20", "CARLETTRAGE=\"X2\"") + ligneECX("706000", -1, "30")
        + "</PIECE><PIECE DATEECR=\"2008-02-16\">" + ligneECX("411000", -1, "10", "CARLETTRAGE=\"X1\"")
        + ligneECX("411000", -1, "20", "CARLETTRAGE=\"X3\"") + ligneECX("706000", 1, "30")
        + "</PIECE></JOURNAL>";
    const QString f = fichier(lignes);
    // From AAX, X1 takes AAY, X2 takes AAZ, the second X1 gives AAY again and X3 takes ABA. From
    // ABB with ABD in use, X1 takes ABC, X2 skips to ABE and X3 takes ABF.
    const struct
    {
        const char* dernier; // DefSte.DernCarLett before the import
        const char* porte; // a code the account bears already ("" none)
        const char* attendu; // the codes of the file's lines on 411000000, in their order
        const char* dernierApres;
    } cas[] = {
        { "AAX", "", "AAY|AAZ|AAY|ABA", "ABA" },
        { "AZY", "", "AZZ|BAA|AZZ|BAB", "BAB" },
        { "ZZY", "", "ZZZ|AAA|ZZZ|AAB", "AAB" },
        { "ABB", "ABD", "ABC|ABE|ABC|ABF", "ABF" },
    };
    for (const auto& c : cas) {
        execute(QStringLiteral("DELETE FROM Ecritures"));
        // The table is refilled with one row, because the sequence goes on from the last code
        // stored there.
        execute(QStringLiteral("DELETE FROM DefSte"));
        execute(QStringLiteral("INSERT INTO DefSte (Nom, DernCarLett) VALUES ('Société', '%1')")
                    .arg(QString::fromLatin1(c.dernier)));
        if (*c.porte) {
            entry::EntetePiece e = entete(QStringLiteral("VE"), vb::DateSerial(2008, 2, 1));
            QList<entry::LigneEcriture> l { ligne(QStringLiteral("411000000"), 50, QStringLiteral("FA1")),
                ligne(QStringLiteral("411000000"), -50, QStringLiteral("FA1")) };
            ASSERT_TRUE(entry::EcritPiece(e, l));
            // The code is put straight on both lines of 50, which cancel out, so it is in use on
            // the account without the stored last code having moved.
            execute(QStringLiteral("UPDATE Ecritures SET CarLett = '%1' WHERE Compte = '411000000'")
                        .arg(QString::fromLatin1(c.porte)));
        }
        exchange::ImportECX import;
        QString raison;
        ASSERT_TRUE(import.Importe(f, &raison)) << raison.toStdString();
        QStringList codes;
        // TypeLett 'I' marks the lines lettered from the file and keeps the earlier lines bearing
        // ABD out of the result.
        dao::Recordset rs = db().OpenRecordset(
            QStringLiteral(
                "SELECT CarLett, TypeLett FROM Ecritures WHERE Compte = '411000000' AND TypeLett = 'I' "
                "ORDER BY Numero"),
            dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            codes << vb::CStr(rs(0).Value());
        rs.Close();
        EXPECT_EQ(codes.join(u'|'), QString::fromLatin1(c.attendu)) << c.dernier;
        for (const QString& code : codes)
            EXPECT_TRUE(lettering::CodeValide(code)) << code.toStdString();
        // The last code given is stored, so the next lettering goes on after it; for a sequence
        // that passes ZZZ it is AAB and not the highest code.
        EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT DernCarLett FROM DefSte"))),
            QString::fromLatin1(c.dernierApres))
            << c.dernier;
    }
}

TEST_F(ImportECXTest, LettrageALImportDansChaqueMode)
{
    // The imported bank line of 411000000 (REF1, credit 60) against what the account holds: an
    // invoice of REF1 and an unlettered line of 5 (by reference balances, the unlettered lines do
    // not), or an invoice of another reference (the reverse). Its TypeLett after the import.
    LettrageInstalle lettrage;
    execute(QStringLiteral("UPDATE PlanCP SET FlCLet = True WHERE Compte = '411000000'"));
    execute(QStringLiteral("DELETE FROM DefSte"));
    // The sequence starts from an empty last code; what matters here is the kind of match, not the
    // codes.
    execute(QStringLiteral("INSERT INTO DefSte (Nom, DernCarLett) VALUES ('Société', '')"));
    company::preferences().PutPref(QStringLiteral("IMPLET01"), QStringLiteral("O"));
    const QString f = fichier("<JOURNAL CODE=\"BQ\" TYPEJOURNAL=\"T\"><PIECE DATEECR=\"2008-02-20\">"
        + ligneECX("512000", 1, "60", "REFERENCE=\"REF1\"")
        + ligneECX("411000", -1, "60", "REFERENCE=\"REF1\"") + "</PIECE></JOURNAL>");
    // With REF1 present, 60 - 60 = 0 by reference but 65 - 60 = 5 over the unlettered lines. With
    // REF0, no reference matches but the unlettered lines come to 60 - 60 = 0. "R" accepts the
    // first match, "S" the second, "F" and "D" either, and "X" neither.
    const struct
    {
        const char* mode;
        bool parReference; // the account holds REF1's invoice and a line of 5
        const char* typeLett;
    } cas[] = {
        { "R", true, "R" },
        { "S", true, "" },
        { "F", true, "R" },
        { "D", true, "R" },
        { "R", false, "" },
        { "S", false, "S" },
        { "F", false, "S" },
        { "D", false, "S" },
        { "X", true, "" },
    };
    for (const auto& c : cas) {
        company::preferences().PutPref(QStringLiteral("IMPLET02"), QString::fromLatin1(c.mode));
        execute(QStringLiteral("DELETE FROM Ecritures"));
        entry::EntetePiece e = entete(QStringLiteral("VE"), vb::DateSerial(2008, 2, 1));
        QList<entry::LigneEcriture> l { ligne(QStringLiteral("411000000"), 60,
                                            c.parReference ? QStringLiteral("REF1") : QStringLiteral("REF0")),
            ligne(QStringLiteral("706000000"), -60, QStringLiteral("FA")) };
        // The extra 5 upsets the balance of the unlettered lines and leaves that of REF1 intact.
        if (c.parReference) {
            l << ligne(QStringLiteral("411000000"), 5, QStringLiteral("AUTRE"))
              << ligne(QStringLiteral("706000000"), -5, QStringLiteral("FA"));
        }
        ASSERT_TRUE(entry::EcritPiece(e, l));
        exchange::ImportECX import;
        QString raison;
        ASSERT_TRUE(import.Importe(f, &raison)) << raison.toStdString();
        const vb::Variant type = valeur(
            QStringLiteral("SELECT TypeLett FROM Ecritures WHERE Compte = '411000000' AND Journal = 'BQ'"));
        // An unlettered line may have no TypeLett at all, so an empty value is read as "".
        EXPECT_EQ(core::EstVide(type) ? QString() : vb::CStr(type), QString::fromLatin1(c.typeLett))
            << c.mode << (c.parReference ? " par référence" : " non lettrées");
        // The count is made over a subquery that lists the codes whose lines do not cancel out;
        // whichever way the match was made, a code must stand for a nil balance.
        EXPECT_EQ(nombre(QStringLiteral(
                      "(SELECT CarLett FROM Ecritures WHERE Compte = '411000000' AND CarLett <> '' "
                      "GROUP BY CarLett HAVING Sum(Montant * Sens) <> 0)")),
            0)
            << c.mode;
    }
}

TEST_F(ImportECXTest, PieceDesequilibreeCompleteeSurLeCompteDAttente)
{
    // The last voucher of the file too; without E20 it stays as the file gives it.
    for (const char* e20 : { "O", "N" }) {
        company::preferences().PutPref(QStringLiteral("E20"), QString::fromLatin1(e20));
        // Otherwise the completion line of the "O" run would still be counted in the "N" run.
        execute(QStringLiteral("DELETE FROM Ecritures"));
        exchange::ImportECX import;
        QString raison;
        ASSERT_TRUE(import.Importe(
            fichier("<JOURNAL CODE=\"BQ\"><PIECE DATEECR=\"2008-02-20\">" + ligneECX("512000", 1, "100")
                + ligneECX("411000", -1, "90") + "</PIECE></JOURNAL>"),
            &raison))
            << raison.toStdString();
        // Debit 100 against credit 90 leaves 10 to credit on the suspense account of BQ.
        const long regul
            = nombre(QStringLiteral("Ecritures WHERE Compte = '471000000' AND Sens = -1 AND Montant = 10 "
                                    "AND LibManu = 'Ecriture de régularisation'"));
        EXPECT_EQ(regul, e20[0] == 'O' ? 1 : 0) << e20;
    }
}

} // namespace

namespace {

TEST_F(ImportECXTest, LigneDuMoisClosRejeteeLaSuiteDeLaPieceEcrite)
{
    clotureJournal(QStringLiteral("VE"), 2008, 1);
    exchange::ImportECX import;
    QString raison;
    // The first line has its own DATEECR, 31 January, which takes precedence over the 10 February
    // of its voucher and puts it in the closed month. The two lines of 10 balance without it.
    ASSERT_TRUE(import.Importe(
        fichier("<JOURNAL CODE=\"VE\"><PIECE DATEECR=\"2008-02-10\">"
            + ligneECX("411000", 1, "7", "DATEECR=\"2008-01-31\"") + ligneECX("411000", 1, "10")
            + ligneECX("706000", -1, "10") + "</PIECE></JOURNAL>"),
        &raison))
        << raison.toStdString();
    ASSERT_EQ(import.NbRejets(), 1);
    EXPECT_EQ(import.Rejets()[0].Cause,
        QStringLiteral("La date de l'écriture est antérieure à la date de clôture mensuelle du journal VE."));
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Journal = 'VE' AND [Date] = #2/10/2008#")), 2);
    // The rejected line must not have been moved to the voucher's date either: the count of two
    // above would then be three.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE [Date] <= #1/31/2008#")), 0);
}

} // namespace

namespace {

// The stored totals of every account and journal, and the journals' last reference.
QStringList totauxStockes(dao::Database& db)
{
    QStringList t;
    // Nz() reads an empty total as 0, so an account without movement compares as equal whether its
    // total is Null or 0. The fixed order lets two readings be compared as plain lists, and a
    // created account or journal shows as an extra row.
    for (const char* sql :
        { "SELECT Compte & ' ' & Nz(DebitN, 0) & ' ' & Nz(CreditN, 0) & ' ' & Nz(Debitn1, 0) & ' ' & "
          "Nz(Creditn1, 0) FROM PlanCP ORDER BY Compte",
            "SELECT Code & ' ' & Nz(TotDebN, 0) & ' ' & Nz(TotCredN, 0) & ' ' & Nz(TotDebN1, 0) & ' ' & "
            "Nz(TotCredN1, 0) & ' ' & Nz(NumPiece, '') FROM Journaux ORDER BY Code" }) {
        dao::Recordset rs = db.OpenRecordset(QString::fromLatin1(sql), dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            t << vb::CStr(rs(0).Value());
        rs.Close();
    }
    return t;
}

TEST_F(ImportECXTest, TotauxApresImportEgauxALaReconstruction)
{
    // Vouchers already there, then an import over both fiscal years, several journals, a created
    // account and journal, a completed voucher: the totals the import leaves are those a rebuild
    // from the lines gives.
    company::preferences().PutPref(QStringLiteral("E20"), QStringLiteral("O"));
    ecritFacture();
    // The journals and dates are spread so that both pairs of totals move: 2007 with VE and OD,
    // 2008 with VE and BQ. The BQ voucher lacks 10 and will be completed.
    const QString f = fichier("<JOURNAL CODE=\"VE\"><PIECE DATEECR=\"2007-06-15\">"
        + ligneECX("411000", 1, "120.50") + ligneECX("706000", -1, "100.50") + ligneECX("445710", -1, "20")
        + "</PIECE><PIECE DATEECR=\"2008-02-16\">" + ligneECX("411000", 1, "30")
        + ligneECX("708000", -1, "30")
        + "</PIECE></JOURNAL><JOURNAL CODE=\"BQ\" TYPEJOURNAL=\"T\"><PIECE DATEECR=\"2008-02-20\">"
        + ligneECX("512000", 1, "100") + ligneECX("411000", -1, "90")
        + "</PIECE></JOURNAL><JOURNAL CODE=\"OD\" TYPEJOURNAL=\"D\"><PIECE DATEECR=\"2007-12-31\">"
        + ligneECX("471000", 1, "5") + ligneECX("401000", -1, "5") + "</PIECE></JOURNAL>");
    exchange::ImportECX import;
    QString raison;
    ASSERT_TRUE(import.Importe(f, &raison)) << raison.toStdString();
    // The file has 3 + 2 + 2 + 2 = 9 lines; the tenth is the completion line of 10 on the suspense
    // account.
    ASSERT_EQ(import.NbLignesImportees(), 10);
    const QStringList importes = totauxStockes(db());
    // The debit of 100 is in the second pair of totals, the one for 2008, on an account this
    // import created.
    EXPECT_TRUE(importes.contains(QStringLiteral("512000000 0 0 100 0")))
        << importes.join(u'\n').toStdString();
    // The rebuild rewrites the stored totals in place, so those left by the import had to be read
    // before it.
    ASSERT_EQ(consult::ReorganiseCumuls(nullptr, true).fin, consult::FinReorg::Terminee);
    EXPECT_EQ(importes, totauxStockes(db()));
}

TEST_F(ImportECXTest, ImportEchoueLaisseLesTotauxCommeAvant)
{
    // Whole vouchers written, then the file fails or the user stops: not one total moved.
    ecritFacture();
    const QStringList avant = totauxStockes(db());
    const QByteArray bonnes = "<JOURNAL CODE=\"VE\"><PIECE DATEECR=\"2008-02-15\" >"
        + ligneECX("411000", 1, "10", "REFERENCE=\"FA7\"") + ligneECX("706000", -1, "10")
        + ligneECX("411000", 1, "20") + ligneECX("799000", -1, "20") + "</PIECE>";
    // 30 more lines after the 4 of `bonnes`, enough to pass the stop set at 20.
    QByteArray beaucoup = "<PIECE DATEECR=\"2008-02-16\">";
    for (int i = 0; i < 15; ++i)
        beaucoup += ligneECX("411000", 1, "1") + ligneECX("706000", -1, "1");
    const struct
    {
        const char* nom;
        QByteArray fin;
        bool arret;
    } cas[] = {
        { "fichier tronqué", "<PIECE><LIGNE", false },
        { "arrêt demandé", beaucoup + "</PIECE></JOURNAL>", true },
    };
    for (const auto& c : cas) {
        exchange::ImportECX import;
        // The stop comes once 20 lines are done, well after the vouchers of `bonnes`, so there is
        // something to undo.
        if (c.arret) import.Continuer = [](long traitees) { return traitees < 20;
    };
    QString raison;
    EXPECT_FALSE(import.Importe(fichier(bonnes + c.fin), &raison)) << c.nom;
    // 799000 would appear here as an added row if its creation had survived.
    EXPECT_EQ(totauxStockes(db()), avant) << c.nom;
}
// The next import starts from the stored totals, nothing of the failed ones held over.
exchange::ImportECX import;
QString raison;
// The same lines as in the failed runs: amounts kept from those runs would come on top and break
// the equality with the rebuild.
ASSERT_TRUE(import.Importe(fichier(bonnes + "</JOURNAL>"), &raison)) << raison.toStdString();
const QStringList importes = totauxStockes(db());
ASSERT_EQ(consult::ReorganiseCumuls(nullptr, true).fin, consult::FinReorg::Terminee);
EXPECT_EQ(importes, totauxStockes(db()));
}

TEST_F(ImportECXTest, UnPosteTueEnPleinImportLaisseLesLivresCommeAvant)
{
    // The process ends in the middle of the import run, vouchers, a journal, an account, a post
    // and a currency already written in its transaction: after it, the books are as before, and
    // the same file then goes in whole.
    GTEST_FLAG_SET(death_test_style, "fast");
    // Gives the books some content before the interruption, so that the comparison is not between
    // empty tables.
    ecritFacture();
    // 60 vouchers of two lines, each naming the currency USD and the post P9, neither of which
    // this test has created.
    QByteArray pieces;
    for (int i = 0; i < 60; ++i)
        pieces += "<PIECE DATEECR=\"2008-02-16\" DEVISE=\"USD\" COURSDEVISE=\"0,8\">"
            + ligneECX("411000", 1, "8")
            + ligneECX("708000", -1, "8").replace("/>", "><VENTILANA POSTE=\"P9\" MONTANT=\"8\"/></LIGNE>")
            + "</PIECE>";
    const QString f
        = fichier("<JOURNAL CODE=\"NV\" NOM=\"Nouveau\" TYPEJOURNAL=\"D\">" + pieces + "</JOURNAL>",
            "<DOSSIER><AXEANALYTIQUE><POSTEANA CODE=\"DIV\" LIBELLE=\"Divers\" "
            "DIVERS=\"1\"/></AXEANALYTIQUE></DOSSIER>");
    // Row counts and stored totals together, so that a total moved without a new row is noticed
    // too.
    const QStringList avant = livres() + totauxStockes(db());
    // With the "fast" style the statement runs in a forked child, which opens its import on the
    // books as they stand. SIGKILL cannot be caught, so no destructor or rollback code runs there.
    // An import that finished unharmed would end with exit code 0 and fail the expectation.
    EXPECT_EXIT(
        {
        exchange::ImportECX import;
        import.Continuer = [](long traitees) { if (traitees >= 60)::raise(SIGKILL);
        // The run goes on until 60 of the 120 lines are processed.
        return true;
            };
            import.Importe(f);
            std::_Exit(0);
},
        testing::KilledBySignal(SIGKILL), "");
EXPECT_EQ(livres() + totauxStockes(db()), avant);
// DIV, the default post of the file, must not have become that of the company.
EXPECT_EQ(company::GetPref(QStringLiteral("ANAP")), QString());
exchange::ImportECX import;
QString raison;
// The import succeeds after the kill, so the dead process left nothing behind that blocks it.
ASSERT_TRUE(import.Importe(f, &raison)) << raison.toStdString();
EXPECT_EQ(import.NbLignesImportees(), 120);
EXPECT_EQ(nombre(QStringLiteral("EcrEnt WHERE Journal = 'NV'")), 60);
}

TEST_F(ImportECXTest, DeuxPostesImportentDansLeMemeJournal)
{
    // Two workstations import a file each into VE at the same time: each import goes in whole,
    // one after the other, every voucher with its own lines, and the totals equal the lines.
    constexpr int kPieces = 40;
    // One voucher entered by hand beforehand, the 1 in the count of headers below.
    ecritFacture();
    QStringList fichiers;
    for (const char* poste : { "A", "B" }) {
        QByteArray pieces;
        for (int i = 1; i <= kPieces; ++i) {
            const QByteArray ref = "REFERENCE=\"" + QByteArray(poste) + QByteArray::number(i) + "\"";
            // 10 + i % 19 gives days from 10 to 28, all valid in February. The label is the letter
            // of the workstation, which is also the first letter of the references A1 to A40 and
            // B1 to B40.
            pieces += "<PIECE DATEECR=\"2008-02-" + QByteArray::number(10 + i % 19) + "\" LIBPIECE=\"" + poste
                + "\">" + ligneECX("411000", 1, "12", ref.constData())
                + ligneECX("706000", -1, "10", ref.constData()) + ligneECX("445710", -1, "2", ref.constData())
                + "</PIECE>";
        }
        const QString f = donnees() + QStringLiteral("/poste%1.ecx").arg(QString::fromLatin1(poste));
        // Written here because fichier() has one fixed path and the second workstation would
        // overwrite the first one's file.
        vztest::ecrit(f,
            "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<ECX><INFORMATION VERSIONECX=\"V3.00\"/>"
            "<JOURNAL CODE=\"VE\">"
                + pieces + "</JOURNAL></ECX>\n");
        fichiers << f;
    }
    // The workstations open the company themselves.
    core::base().DbDossier.Close();
    // An empty object replaces the closed database, so this process holds no access to it while
    // the helpers work.
    core::base().DbDossier = dao::Database();
    std::vector<std::unique_ptr<vztest::ProcessusAide>> postes;
    for (const QString& f : fichiers) {
        postes.push_back(std::make_unique<vztest::ProcessusAide>(
            QStringLiteral("vz_import_aide"), QStringList { racine(), donneesWin(), f }));
        // Both helpers must be ready before either is told to go; otherwise the first could be
        // done before the second had even started.
        ASSERT_TRUE(postes.back()->attend(QStringLiteral("pret")));
    }
    for (auto& p : postes)
        p->ecrit(QStringLiteral("go"));
    // The expected answer ends with 3 x 40 = 120 lines. The two-minute limit has to cover the wait
    // of one import for the other as well.
    for (auto& p : postes)
        EXPECT_EQ(p->lit(120000), QStringLiteral("fini 1 %1").arg(3 * kPieces)) << p->erreurs().toStdString();
    for (auto& p : postes) {
        // The helper's input is closed first, then its end is awaited.
        p->fermeEntree();
        EXPECT_EQ(p->attendFin(), 0);
    }
    // The database closed above is opened again before the tables are read.
    ouvreSociete();
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt WHERE Journal = 'VE'")), 1 + 2 * kPieces);
    // Every voucher holds the three lines of one PIECE of one file, and its header sums them.
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt WHERE Piece NOT IN (SELECT Piece FROM Ecritures GROUP BY Piece "
                                    "HAVING Count(*) = 3 AND Min(Reference) = Max(Reference))")),
        0);
    // The label A or B must match the first letter of the references, so a header cannot belong to
    // the other workstation's lines. Vouchers without a label are left out.
    EXPECT_EQ(
        nombre(QStringLiteral("EcrEnt WHERE LibPiece <> Left((SELECT Min(Reference) FROM Ecritures WHERE "
                              "Ecritures.Piece = EcrEnt.Piece), 1) AND LibPiece <> ''")),
        0);
    // The header's debit must equal the sum of its debit lines and its credit the same figure, 12
    // for the imported vouchers.
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt WHERE Debit <> (SELECT Sum(Montant) FROM Ecritures WHERE "
                                    "Ecritures.Piece = EcrEnt.Piece AND Sens = 1) OR Credit <> Debit")),
        0);
    // The stored totals are those the lines give.
    const QStringList importes = totauxStockes(db());
    // Totals updated by two processes could lose one of the two additions; the rebuild from the
    // lines would then differ.
    ASSERT_EQ(consult::ReorganiseCumuls(nullptr, true).fin, consult::FinReorg::Terminee);
    EXPECT_EQ(importes, totauxStockes(db()));
}

TEST_F(ImportECXTest, ReferenceDuJournalSuitLesPiecesDeLImport)
{
    // BQ numbers its vouchers ("A"): a reference another voucher of the run already took goes on
    // from the journal's last reference as the run's vouchers left it.
    const QString f = fichier("<JOURNAL CODE=\"BQ\" TYPEJOURNAL=\"T\">"
                              "<PIECE DATEECR=\"2008-02-20\">"
        + ligneECX("512000", 1, "10", "REFERENCE=\"B1\"") + ligneECX("411000", -1, "10", "REFERENCE=\"B1\"")
        + "</PIECE><PIECE DATEECR=\"2008-02-21\">" + ligneECX("512000", 1, "20", "REFERENCE=\"B5\"")
        + ligneECX("411000", -1, "20", "REFERENCE=\"B5\"") + "</PIECE><PIECE DATEECR=\"2008-02-22\">"
        + ligneECX("512000", 1, "30", "REFERENCE=\"B1\"") + ligneECX("411000", -1, "30", "REFERENCE=\"B1\"")
        + "</PIECE></JOURNAL>");
    exchange::ImportECX import;
    QString raison;
    ASSERT_TRUE(import.Importe(f, &raison)) << raison.toStdString();
    // B1 is taken, so the voucher of 30 gets the reference after B5, on both of its lines;
    // counting on from B1 would have given B2.
    EXPECT_EQ(
        nombre(QStringLiteral("Ecritures WHERE Journal = 'BQ' AND Reference = 'B6' AND Montant = 30")), 2);
    // The new reference is stored as the journal's last one, from which the next voucher goes on.
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT NumPiece FROM Journaux WHERE Code = 'BQ'"))),
        QStringLiteral("B6"));
}

} // namespace
