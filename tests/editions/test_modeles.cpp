// The standard models the program ships, each printed from the content as the build compiles it,
// on a small company with entries, through an owner window that answers the verbs its row of
// docs/editions.md names: every one prints without a message and shows its titles, its lines and
// totals that add up.

#include "company/schema_societe.h"
#include "core/modbase.h"
#include "platform/vb/dates.h"
#include "platform/vb/horloge.h"
#include "print/etat.h"
#include "print/fenetres/peripheriques.h"
#include "print/impression.h"
#include "print/modelesource.h"
#include "print/proprietaire.h"
#include "tests/core/base_dossier.h"
#include "tests/print/impression_support.h"

#include <algorithm>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

using vb::Variant;

// The answers of the owner window of one edition.
struct Modele
{
    const char* code;
    int numero;
    const char* requete; // the lines, answered to "INITSQL", "MYSQL", "MYSQLRELANCE" or as the variable "INITSQL"
    int niveau; // the reminder letter's level ("NIVEAU")
    QStringList attendus; // texts printed, in this order
    QStringList absents; // texts never printed
    QStringList relances; // the lines the reminder letter reports to its owner ("RELANCE")
};

void PrintTo(const Modele& m, std::ostream* os)
{
    *os << m.code << ' ' << m.numero;
}

class ProprietaireModele : public print::ProprietaireImpression
{
public:
    explicit ProprietaireModele(const Modele& m)
        : m_modele(m)
    {
    }
    Variant Proprietaire(const QString& verbe, QList<Variant>& args) override
    {
        verbes << verbe;
        if (verbe == QLatin1String("INITSQL") || verbe == QLatin1String("MYSQL") || verbe == QLatin1String("MYSQLRELANCE"))
            return Variant(QString::fromUtf8(m_modele.requete));
        if (verbe == QLatin1String("ESTOK")) return Variant(true);
        if (verbe == QLatin1String("REGROUP")) return Variant(QStringLiteral("1"));
        if (verbe == QLatin1String("GETREPORT"))
            return Variant(vb::CStr(args.value(0)) == QLatin1String("411000") ? 100.0 : 0.0);
        if (verbe == QLatin1String("NIVEAU")) return Variant(qint32(m_modele.niveau));
        if (verbe == QLatin1String("DATEFIN")) return Variant(QStringLiteral("31/03/2008"));
        if (verbe == QLatin1String("SETLIBELRACINE")) return Variant(QStringLiteral("Racine ") + vb::CStr(args.value(0)));
        if (verbe == QLatin1String("RELANCE")) {
            relances << vb::CStr(args.value(0));
            return {};
        }
        if (verbe == QLatin1String("LITCMPTTMP")) return litRecapitulatif(args);
        return {};
    }
    QStringList verbes;
    QStringList relances;

private:
    // The journal's recapitulation: two accounts of class 4, then the total of their root "4".
    Variant litRecapitulatif(const QList<Variant>& args)
    {
        struct Ligne
        {
            const char* compte;
            const char* racine;
            double debit, credit;
        };
        static const Ligne lignes[] = { { "401000", "", 0, 120.5 }, { "411000", "", 125.25, 0 }, { "", "4", 125.25, 120.5 } };
        if (args.isEmpty()) return Variant(++m_recap <= int(std::size(lignes)));
        const Ligne& l = lignes[std::clamp(m_recap - 1, 0, int(std::size(lignes)) - 1)];
        const QString champ = vb::CStr(args[0]);
        if (champ == QLatin1String("Compte")) return Variant(QString::fromLatin1(l.compte));
        if (champ == QLatin1String("Racine")) return Variant(QString::fromLatin1(l.racine));
        if (champ == QLatin1String("Debit")) return Variant(l.debit);
        return Variant(l.credit);
    }
    const Modele& m_modele;
    int m_recap = 0;
};

class ModelesLivres : public BaseDossierTest, public ::testing::WithParamInterface<Modele>
{
protected:
    void SetUp() override
    {
        BaseDossierTest::SetUp();
        vb::Horloge::fixe(vb::DateSerial(2008, 3, 31));
        // The company record as the program declares it: the free edition's example names its
        // tax regime by the field's display name.
        core::schema::Registre r;
        company::schema::declareDefSte(r);
        core::schema::CreeTable(db(), *r.table(r.fichiers().first(), QStringLiteral("DefSte")));
        execute(QStringLiteral("INSERT INTO DefSte (Nom) VALUES ('Boulangerie Martin')"));
        execute(QStringLiteral("CREATE TABLE PlanCp (Compte TEXT(10), Nom TEXT(35))"));
        for (const char* c : { "'401000', 'Fournisseurs'", "'411000', 'Clients'", "'607000', 'Achats'", "'706000', 'Ventes'" })
            execute(QStringLiteral("INSERT INTO PlanCp VALUES (%1)").arg(QString::fromLatin1(c)));
        // The lines every model reads, under the names their rows give: the purchase of flour
        // (balanced), the sale of bread (balanced) and a cake sold without its credit line.
        execute(QStringLiteral(
            "CREATE TABLE Lignes (Numero LONG, Journal TEXT(3), [Date] DATETIME, DateEcriture DATETIME, Piece TEXT(10), "
            "PieceEntete TEXT(10), Reference TEXT(10), Compte TEXT(10), Nom TEXT(35), LibManu TEXT(35), [Libellé] TEXT(35), "
            "[Débit] CURRENCY, [Crédit] CURRENCY, Type TEXT(1), Montant CURRENCY, Sens SHORT, CompteTva TEXT(10), "
            "MontantTva CURRENCY, CompteHT TEXT(10), MontantHT CURRENCY)"));
        const char* lignes[] = {
            "1, 'AC', #03/01/2008#, 'P1', 'F12', '401000', 'Fournisseurs', 'Farine', 0, 120.5, 'A', 120.5, -1, '445660', 20.08, '607000', 100.42",
            "2, 'AC', #03/01/2008#, 'P1', 'F12', '607000', 'Achats', 'Farine', 120.5, 0, 'A', 120.5, 1, '', 0, '', 0",
            "3, 'VT', #03/02/2008#, 'P2', 'V7', '411000', 'Clients', 'Pain', 80, 0, 'V', 80, 1, '445710', 13.11, '706000', 66.89",
            "4, 'VT', #03/02/2008#, 'P2', 'V7', '706000', 'Ventes', 'Pain', 0, 80, 'V', 80, -1, '', 0, '', 0",
            "5, 'VT', #03/03/2008#, 'P3', 'V8', '411000', 'Clients', 'Gâteau', 45.25, 0, 'V', 45.25, 1, '445710', 7.42, '706000', 37.83",
        };
        for (const char* l : lignes) {
            const QStringList v = QString::fromUtf8(l).split(QStringLiteral(", "));
            // Numero, Journal, Date (twice), Piece (twice), Reference, Compte, Nom, LibManu (twice), the rest.
            execute(QStringLiteral("INSERT INTO Lignes VALUES (%1, %2, %3, %3, %4, %4, %5, %6, %7, %8, %8, %9)")
                        .arg(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v.mid(8).join(QStringLiteral(", "))));
        }
        // The signed amounts the deferred entries' models print (no credit note here: as stored).
        for (const char* c : { "MontantSigne", "MontantTvaSigne", "MontantHTSigne" })
            execute(QStringLiteral("ALTER TABLE Lignes ADD COLUMN %1 CURRENCY").arg(QString::fromLatin1(c)));
        execute(QStringLiteral("UPDATE Lignes SET MontantSigne = Montant, MontantTvaSigne = MontantTva, MontantHTSigne = MontantHT"));
        ASSERT_TRUE(modeles.installe(dossier() + QStringLiteral("/PrmEdt.mdb"), QStringLiteral(VZ_CONTENU_EDITIONS)))
            << modeles.erreurs.join(u'\n').toStdString();
    }
    void TearDown() override
    {
        modeles.desinstalle();
        vb::Horloge::libere();
        BaseDossierTest::TearDown();
    }

    print::test::ModelesDuContenu modeles;
    print::Etat& moteur = modeles.moteur;
    print::test::FabriqueEnregistreuse& fabrique = modeles.fabrique;
};

TEST_P(ModelesLivres, SImprimeSansMessageAvecSesTextes)
{
    const Modele& m = GetParam();
    ProprietaireModele proprietaire(m);
    print::TravailImpression t;
    t.TypeEdition = QString::fromLatin1(m.code);
    t.NumEdition = m.numero;
    t.Titre = QStringLiteral("Titre de l'essai");
    t.ModeSortie = QStringLiteral("I");
    t.Proprietaire = &proprietaire;
    t.Variables = { { QStringLiteral("INITSQL"), QString::fromUtf8(m.requete) } };
    const bool imprime = print::moteurImpression().ImprimeEdition(t);
    const QStringList textes = fabrique.journal.textes();
    const std::string tout = textes.join(u'|').toStdString();
    ASSERT_TRUE(imprime) << tout;
    EXPECT_TRUE(ecran->boites().isEmpty()) << ecran->boites().first().texte.toStdString();
    EXPECT_GE(fabrique.journal.nombre(QStringLiteral("page")), 1);
    qsizetype depuis = -1;
    for (const QString& attendu : m.attendus) {
        const qsizetype i = textes.indexOf(attendu, depuis + 1);
        EXPECT_GT(i, depuis) << '"' << attendu.toStdString() << "\" after text " << depuis << " in " << tout;
        if (i > depuis) depuis = i;
    }
    for (const QString& absent : m.absents)
        EXPECT_FALSE(textes.contains(absent)) << absent.toStdString() << " in " << tout;
    for (const QString& x : textes)
        EXPECT_FALSE(x.contains(u'[') && x.contains(u']')) << "a variable left unexpanded: " << x.toStdString();
    EXPECT_EQ(proprietaire.relances, m.relances);
}

// The first page of the model printed to PDF, as a picture for the notes (docs/images/editions/,
// "<code>-<number>[-niveau<level>].png"): only when VZ_IMAGES asks.
TEST_P(ModelesLivres, SaPremierePageSEnregistreEnImage)
{
    const QString images = qEnvironmentVariable("VZ_IMAGES");
    if (images.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pictures only when VZ_IMAGES asks";
    const Modele& m = GetParam();
    ProprietaireModele proprietaire(m);
    print::FabriquePeripheriquesQt fabriqueQt;
    moteur.Fabrique = &fabriqueQt;
    print::TravailImpression t;
    t.TypeEdition = QString::fromLatin1(m.code);
    t.NumEdition = m.numero;
    t.Titre = QStringLiteral("Titre de l'essai");
    t.ModeSortie = QStringLiteral("P");
    t.FichierPDF = dossier() + QStringLiteral("/modele.pdf");
    t.Proprietaire = &proprietaire;
    t.Variables = { { QStringLiteral("INITSQL"), QString::fromUtf8(m.requete) } };
    const bool imprime = print::moteurImpression().ImprimeEdition(t);
    moteur.Fabrique = &fabrique;
    ASSERT_TRUE(imprime);
    const QString dossierImages = QDir(images).filePath(QStringLiteral("editions"));
    QDir().mkpath(dossierImages);
    const QString nom = QString::fromLatin1(m.code) + u'-' + QString::number(m.numero)
        + (m.niveau ? QStringLiteral("-niveau") + QString::number(m.niveau) : QString());
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), { QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
                                            QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
                                            t.FichierPDF, QDir(dossierImages).filePath(nom) });
    EXPECT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
}

const char* const ParJournal = "SELECT * FROM Lignes ORDER BY Journal, Numero";
const char* const ParCompte = "SELECT * FROM Lignes ORDER BY Compte, Numero";
const char* const ParPiece = "SELECT * FROM Lignes WHERE Piece = 'P3' ORDER BY Numero";
const char* const Relances = "SELECT * FROM Lignes WHERE Compte = '411000' ORDER BY Numero";

// The reminder letter's first and last levels.
const char* const Niveau1 = "Sauf erreur de notre part, les factures ci-dessous restent impayées à ce jour. Nous vous "
                            "remercions de bien vouloir nous en adresser le règlement dans les meilleurs délais.";
const char* const Niveau3 = "Nos relances sont restées sans effet. Faute de règlement des factures ci-dessous sous huit "
                            "jours, nous nous verrons contraints d'engager une procédure de recouvrement.";

// Journals: each journal's total is the sum of its lines, then the grand total and the
// recapitulation. Ledger: the opening balance of 411000 carried into its running balance, the
// account's total, the grand total and the total carried forward. The unbalanced voucher alone.
// Deferred entries with their VAT and net amounts. Reminders: the level's text, the account's
// lines and what remains due. The free edition's chart of accounts.
const QStringList Journal { "Boulangerie Martin", "Titre de l'essai", "AC", "Farine", "Total du journal", "120,50", "120,50",
    "VT", "Gâteau", "Total du journal", "125,25", "80,00", "Total général", "245,75", "200,50", "Récapitulatif des comptes",
    "401000", "411000", "Racine 4", "125,25", "120,50", "Page 1 sur 1" };
const QStringList GrandLivre { "Boulangerie Martin", "Titre de l'essai", "411000", "Clients", "Report", "100,00", "Pain",
    "80,00", "180,00", "Gâteau", "45,25", "225,25", "Total du compte", "125,25", "0,00", "225,25", "Total général", "245,75",
    "200,50", "A reporter", "245,75", "200,50", "Page 1 sur 1" };

INSTANTIATE_TEST_SUITE_P(Contenu, ModelesLivres,
    ::testing::Values(Modele { "EDJOU", 1, ParJournal, 0, Journal, {}, {} },
        Modele { "EDJOU", 2, ParJournal, 0, Journal, {}, {} },
        Modele { "GDLIVRE", 1, ParCompte, 0, GrandLivre, {}, {} },
        Modele { "GDLIVRE", 2, ParCompte, 0, GrandLivre, {}, {} },
        Modele { "PIENONEQU", 1, ParPiece, 0,
            { "Titre de l'essai", "Pièce n°", "P3", "411000", "Gâteau", "45,25", "Total de la pièce", "45,25", "0,00" },
            { "Farine", "Pain" }, {} },
        Modele { "EDITSIMP", 1, ParJournal, 0,
            { "Titre de l'essai", "AC", "Farine", "401000", "120,50", "445660", "20,08", "607000", "100,42", "Total du journal",
                "241,00", "20,08", "100,42", "VT", "Total du journal", "205,25", "20,53", "104,72", "Total général", "446,25",
                "40,61", "205,14" },
            {}, {} },
        Modele { "EDITSIMPT", 1, ParJournal, 0,
            { "Titre de l'essai", "AC", "Farine", "401000", "120,50", "445660", "20,08", "Total du journal", "241,00", "20,08",
                "VT", "Total du journal", "205,25", "20,53", "Total général", "446,25", "40,61" },
            {}, {} },
        Modele { "RELANCLI", 1, Relances, 1,
            { "Boulangerie Martin", "411000", "Le 31/03/2008", Niveau1, "Pain", "80,00", "Gâteau", "45,25", "Total restant dû",
                "125,25" },
            { Niveau3, "Farine" }, { "3", "5" } },
        Modele { "RELANCLI", 1, Relances, 3,
            { "411000", Niveau3, "Pain", "80,00", "Gâteau", "45,25", "Total restant dû", "125,25" }, { Niveau1 }, { "3", "5" } },
        Modele { "LIBRE", 1, "", 0,
            { "Régime fiscal : N", "Titre de l'essai", "Compte", "Intitulé", "401000", "Fournisseurs", "706000", "Ventes", "Nombre de comptes", "4" },
            {}, {} }),
    [](const ::testing::TestParamInfo<Modele>& i) {
        return std::string(i.param.code) + '_' + std::to_string(i.param.numero)
            + (i.param.niveau ? "_Niveau" + std::to_string(i.param.niveau) : std::string());
    });

} // namespace
