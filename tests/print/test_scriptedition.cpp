// The edition script run by the print engine: a copy's script over the company's database
// (queries, tables, the company record), compiled once per job and refused before anything prints,
// the engine's answers without a model, refused verbs, formulas and the number of pages.

#include "print/impression.h"
#include "print/moteurscript.h"
#include "print/script.h"
#include "print/valeurs.h"
#include "tests/core/base_dossier.h"
#include "tests/print/impression_support.h"

#include <tuple>

namespace print::test {
namespace {

using vb::Variant;

class ScriptEdition : public BaseDossierTest
{
protected:
    void SetUp() override
    {
        BaseDossierTest::SetUp();
        win::definitRacineMachine(dossier());
        core::programme().TitreApplication = QStringLiteral("Vurezo");
        moteur.Fabrique = &fabrique;
        moteur.Courante = { QStringLiteral("Bureau"), QStringLiteral("Laser"), QStringLiteral("Bureau:") };
        execute(QStringLiteral("CREATE TABLE DefSte (Nom TEXT(50), Siret TEXT(14))"));
        execute(QStringLiteral("INSERT INTO DefSte (Nom, Siret) VALUES ('Boulangerie Martin', '12345678900011')"));
        execute(QStringLiteral("CREATE TABLE Ecr (Numero LONG, Journal TEXT(3), Libelle TEXT(30), DateEcr DATETIME, "
                               "Montant CURRENCY)"));
        const char* lignes[] = { "1, 'AC', 'Farine', #03/01/2008#, 120.5", "2, 'AC', 'Levure', #03/02/2008#, 14",
            "3, 'VT', 'Pain', #03/03/2008#, 80" };
        for (const char* l : lignes)
            execute(QStringLiteral("INSERT INTO Ecr (Numero, Journal, Libelle, DateEcr, Montant) VALUES (%1)")
                        .arg(QString::fromLatin1(l)));
        // The block verb of the engine's renderer, here one line per block list.
        script::EnregistreVerbe(QStringLiteral("IMPRIMEBLOCS"), [this](QList<Variant>& a) {
            blocs << vb::CStr(a.value(0));
            ImprimeLigne(vb::CStr(a.value(0)) + u' ' + vb::CStr(script::ValeurChampSource(QStringLiteral("Ecr"), QStringLiteral("Libelle"))));
            return Variant();
        });
    }
    void TearDown() override
    {
        etatNeuf();
        win::definitRacineMachine(QString());
        BaseDossierTest::TearDown();
    }
    TravailImpression travail(const QString& script, int exemplaires = 1)
    {
        TravailImpression t;
        t.TypeEdition = QStringLiteral("EDJOU");
        t.Titre = QStringLiteral("Journal");
        t.ModeSortie = QStringLiteral("I");
        t.Exemplaires = exemplaires;
        t.Proprietaire = &proprietaire;
        t.Script = script;
        return t;
    }
    QStringList textesBoites() const
    {
        QStringList t;
        for (const vb::BoiteMessage& b : ecran->boites())
            t << b.titre + u'|' + QString(b.texte).replace(u'\n', u'@').replace(u'\r', u'@');
        return t;
    }

    Etat& moteur = etatNeuf();
    FabriqueEnregistreuse fabrique;
    ProprietaireEnregistreur proprietaire;
    QStringList blocs;
};

TEST_F(ScriptEdition, LaRequeteParcourtLesLignesDeLaBaseDuDossier)
{
    TravailImpression t = travail(QStringLiteral("Ecr = Requete(\"SELECT * FROM Ecr WHERE Journal = 'AC' ORDER BY Numero\")\n"
                                                 "Pour Chaque Ecr\n Imprimer Detail\nBoucler\n"
                                                 "Ecrire Ecr.Libelle & \"|\" & Ecr.DateEcr & \"|\" & Ecr.Montant\n"));
    EXPECT_TRUE(moteurImpression().ImprimeEdition(t));
    EXPECT_EQ(fabrique.journal.textes(), (QStringList { "Detail Farine", "Detail Levure" }));
    EXPECT_EQ(moteur.Script.TexteEcrit, QStringLiteral("|01/01/1980|0\r\n"))
        << "past the last row a field gives the empty value of its type";
    EXPECT_TRUE(ecran->boites().isEmpty());
}

// A value given with the job (a run's letters, one account each) is a parameter of the script's
// queries, kept when the query is read again to count its rows.
TEST_F(ScriptEdition, LesRequetesDuScriptRecoiventLesParametresDuTravail)
{
    const QString script = QStringLiteral("Ecr = Requete(\"SELECT * FROM Ecr WHERE Journal = [Journal Choisi] ORDER BY Numero\")\n"
                                          "Pour Chaque Ecr\n Imprimer Detail\nBoucler\n"
                                          "Ecrire NbEnregistrements(Ecr)\n");
    QStringList ecrits;
    {
        const SerieEditions serie;
        for (const char* journal : { "AC", "VT" }) {
            TravailImpression t = travail(script);
            t.Parametres.insert(QStringLiteral("journal choisi"), Variant(QString::fromLatin1(journal)));
            EXPECT_TRUE(moteurImpression().ImprimeEdition(t)) << journal;
            ecrits << moteur.Script.TexteEcrit;
        }
    }
    EXPECT_EQ(fabrique.journal.textes(), (QStringList { "Detail Farine", "Detail Levure", "Detail Pain" }));
    EXPECT_EQ(ecrits, (QStringList { "2\r\n", "1\r\n" }));
    EXPECT_TRUE(ecran->boites().isEmpty());

    TravailImpression sansValeur = travail(script);
    moteurImpression().ImprimeEdition(sansValeur);
    EXPECT_EQ(textesBoites().size(), 1) << "the query's missing parameter is the script's error";
    EXPECT_TRUE(textesBoites().value(0).contains(QStringLiteral("3061"))) << textesBoites().join(u' ').toStdString();
}

// In a run, a query a job has let go is run again for the next job asking for the same text, with
// that job's parameters; two opened at once by one job read each their own rows, and a design
// changed between two jobs makes the query's fields found again.
TEST_F(ScriptEdition, LesRequetesDUneSerieServentAuxTravauxSuivantsAvecLeursParametres)
{
    const QString script = QStringLiteral("A = Requete(\"SELECT * FROM Ecr WHERE Journal = [Journal Choisi] ORDER BY Libelle\")\n"
                                          "B = Requete(\"SELECT * FROM Ecr WHERE Journal = [Journal Choisi] ORDER BY Libelle\")\n"
                                          "Pour Chaque A\n Ecrire A.Libelle\nBoucler\n"
                                          "Ecrire NbEnregistrements(B) & \" \" & B.Libelle\n");
    QStringList ecrits;
    {
        const SerieEditions serie;
        for (const char* journal : { "AC", "VT", "AC" }) {
            if (ecrits.size() == 2) execute(QStringLiteral("ALTER TABLE Ecr DROP COLUMN Numero"));
            TravailImpression t = travail(script);
            t.Parametres.insert(QStringLiteral("journal choisi"), Variant(QString::fromLatin1(journal)));
            EXPECT_TRUE(moteurImpression().ImprimeEdition(t)) << journal;
            ecrits << moteur.Script.TexteEcrit;
        }
    }
    EXPECT_EQ(ecrits,
        (QStringList { "Farine\r\nLevure\r\n2 Farine\r\n", "Pain\r\n1 Pain\r\n", "Farine\r\nLevure\r\n2 Farine\r\n" }));
    EXPECT_TRUE(ecran->boites().isEmpty()) << textesBoites().join(u' ').toStdString();
    EXPECT_TRUE(moteur.RequetesSerie.empty()) << "the run's end lets its queries go";
}

// The company record is read by a run's first job: a changed name shows from the next run on.
TEST_F(ScriptEdition, UneSerieDeTravauxLitLaFicheDeLaSocieteUneFois)
{
    const QString script = QStringLiteral("Ecrire DefSte.Nom\n");
    QStringList ecrits;
    const auto imprime = [&] {
        TravailImpression t = travail(script);
        EXPECT_TRUE(moteurImpression().ImprimeEdition(t));
        ecrits << moteur.Script.TexteEcrit;
    };
    {
        const SerieEditions serie;
        imprime();
        execute(QStringLiteral("UPDATE DefSte SET Nom = 'Boulangerie Durand'"));
        imprime();
    }
    imprime();
    EXPECT_EQ(ecrits, (QStringList { "Boulangerie Martin\r\n", "Boulangerie Martin\r\n", "Boulangerie Durand\r\n" }));
    EXPECT_TRUE(ecran->boites().isEmpty()) << textesBoites().join(u' ').toStdString();
}

TEST_F(ScriptEdition, LaFicheDeLaSocieteEtLesTablesSontDesSources)
{
    TravailImpression t = travail(QStringLiteral("Ecrire DefSte.Nom\n"
                                                 "T = Table(\"Ecr\") : Ecrire NbEnregistrements(T)\n"));
    EXPECT_TRUE(moteurImpression().ImprimeEdition(t));
    EXPECT_EQ(moteur.Script.TexteEcrit, QStringLiteral("Boulangerie Martin\r\n3\r\n"));
}

struct CasRefus
{
    const char* nom;
    const char* script;
    int numero;
    const char* message; // the start of the box's text after the number
};

class ScriptRefuse : public ScriptEdition, public ::testing::WithParamInterface<CasRefus>
{
};

// Each refusal is said once, under "Script d'édition", with the line; nothing prints and the
// copies after it do not run.
TEST_P(ScriptRefuse, EstDitUneFoisAvecSaLigneEtRienNImprime)
{
    script::EnregistreVerbe(QStringLiteral("IMPRIMEBLOCS"), {}); // the engine as it is without a model
    TravailImpression t = travail(QString::fromUtf8(GetParam().script), 3);
    EXPECT_FALSE(moteurImpression().ImprimeEdition(t));
    const QStringList boites = textesBoites();
    ASSERT_EQ(boites.size(), 1) << boites.join(u'\n').toStdString();
    EXPECT_TRUE(boites[0].startsWith(QStringLiteral("Script d'édition|Erreur %1 dans le script de l'édition EDJOU@%2")
                                         .arg(GetParam().numero)
                                         .arg(QString::fromUtf8(GetParam().message))))
        << boites[0].toStdString();
    EXPECT_EQ(fabrique.journal.nombre(QStringLiteral("page")), 0);
    EXPECT_EQ(proprietaire.codes.count(ExemplaireDebute), 1);
}

INSTANTIATE_TEST_SUITE_P(Refus, ScriptRefuse,
    ::testing::Values(CasRefus { "FinSiManquant", "Si Vrai Alors\n Imprimer Detail\n", 1002, "" },
        CasRefus { "RequeteQuiEcrit", "x = 1\nEcr = Requete(\"DELETE FROM Ecr\")\n", 1006, "" },
        CasRefus { "TableAuNomDouteux", "T = Table(\"Ecr]; DROP TABLE [Ecr\")\n", 1004, "" },
        CasRefus { "BlocSansModele", "Ecr = Requete(\"SELECT * FROM Ecr\")\nImprimer \"Entete,(Total)\"\n", 1003,
            "Bloc « Entete » inconnu" }),
    [](const auto& i) { return std::string(i.param.nom); });

TEST_F(ScriptEdition, UneErreurDeSyntaxeNommeSaLigneDOrigine)
{
    TravailImpression t = travail(QStringLiteral("' Journal\r\nx = 1\r\nSi x = 1 Alors\r\n  Imprimer Detail\r\n"));
    EXPECT_FALSE(moteurImpression().ImprimeEdition(t));
    ASSERT_EQ(textesBoites().size(), 1);
    EXPECT_TRUE(textesBoites()[0].endsWith(QStringLiteral("Ligne 3 : Si x = 1 Alors"))) << textesBoites()[0].toStdString();
    EXPECT_TRUE(fabrique.journal.evenements.isEmpty()) << "refused before the document opens";
}

TEST_F(ScriptEdition, LeScriptEstCompileUneFoisParTravail)
{
    TravailImpression t = travail(QStringLiteral("Ecrire [Exemplaire courant]\n"), 3);
    const script::Programme* premier = nullptr;
    bool memeProgramme = true;
    proprietaire.pendant = [&](int code) {
        if (code != ExemplaireTermine) return;
        if (!premier) premier = moteur.Script.ScriptCompile.get();
        memeProgramme = memeProgramme && moteur.Script.ScriptCompile.get() == premier;
    };
    EXPECT_TRUE(moteurImpression().ImprimeEdition(t));
    EXPECT_TRUE(premier);
    EXPECT_TRUE(memeProgramme);
    EXPECT_EQ(moteur.Script.TexteEcrit, QStringLiteral("3\r\n")) << "each copy starts a new text buffer";
}

TEST_F(ScriptEdition, UnVerbeSansFenetreProprietaireEstRefuse)
{
    TravailImpression t = travail(QStringLiteral("x = 1\nSi Proprietaire(\"ESTOK\", 1) Alors Imprimer Detail\n"));
    t.Proprietaire = nullptr;
    EXPECT_FALSE(moteurImpression().ImprimeEdition(t));
    ASSERT_EQ(textesBoites().size(), 1);
    EXPECT_TRUE(textesBoites()[0].contains(QStringLiteral("Erreur 1007"))) << textesBoites()[0].toStdString();
    EXPECT_TRUE(textesBoites()[0].endsWith(QStringLiteral("Ligne 2 : Si Proprietaire(\"ESTOK\", 1) Alors Imprimer Detail")));
}

// A model may name a field by its display name (NomClair), in a query as in a table; a name that
// is neither a field, a display name nor a rubric still stops the edition with its message.
TEST_F(ScriptEdition, UnChampSeNommeAussiParSonNomClair)
{
    for (const auto& [table, champ, clair] : { std::tuple { "Ecr", "Libelle", "Libellé de l'écriture" },
             std::tuple { "DefSte", "Siret", "N° SIRET" } }) {
        dao::Field f = db().tableDefs()(QString::fromLatin1(table)).fields()(QString::fromLatin1(champ));
        f.properties().Append(f.CreateProperty(QStringLiteral("NomClair"), dao::dbText, QString::fromUtf8(clair)));
    }
    script::InitScript();
    auto ecr = std::make_shared<SourceRequete>(db(), QStringLiteral("SELECT Numero, Libelle FROM Ecr ORDER BY Numero"));
    script::AffecteSource(QStringLiteral("Ecr"), ecr);
    script::AffecteSource(QStringLiteral("DefSte"),
        std::make_shared<SourceRecordset>(db().OpenRecordset(QStringLiteral("DefSte"), dao::dbOpenTable)));
    ecr->LitPremier();
    ecr->LitSuivant();
    const auto valeur = [](const QString& nom) {
        vb::Variant v;
        int genre = ElementAucun;
        int controle = -1;
        QString format;
        ValeurElement(nom, v, genre, controle, true, format);
        return vb::CStr(v);
    };
    EXPECT_EQ(valeur(QStringLiteral("[Ecr].[libellé de l'ÉCRITURE]")), QStringLiteral("Levure"));
    EXPECT_EQ(valeur(QStringLiteral("DefSte.N° SIRET")), QStringLiteral("12345678900011"));
    EXPECT_EQ(valeur(QStringLiteral("DefSte.Siret")), QStringLiteral("12345678900011")) << "its own name still reads it";
    EXPECT_TRUE(ecran->boites().isEmpty()) << textesBoites().join(u' ').toStdString();
    EXPECT_EQ(valeur(QStringLiteral("Ecr.Libellé")), QString());
    EXPECT_EQ(textesBoites(),
        QStringList { "Analyse d'une valeur d'un élément|La  valeur \"Libellé\" ne correspond  ni à un champ,@ni à une "
                      "rubrique de la table \"Ecr\"" });
}

TEST_F(ScriptEdition, SansScriptNiModeleLaCopieImprimeLeTitre)
{
    TravailImpression t = travail(QString());
    EXPECT_TRUE(moteurImpression().ImprimeEdition(t));
    EXPECT_EQ(fabrique.journal.textes(), QStringList { "Journal" });
    script::FixeScriptModele(QStringLiteral("Ecrire \"modèle\""));
    TravailImpression t2 = travail(QString());
    EXPECT_TRUE(moteurImpression().ImprimeEdition(t2));
    EXPECT_EQ(moteur.Script.TexteEcrit, QStringLiteral("modèle\r\n"));
}

TEST_F(ScriptEdition, UneFormuleEstCompileeUneFoisEtSonErreurNommeLeControle)
{
    script::AffecteVariable(QStringLiteral("Solde"), Variant(10));
    EXPECT_EQ(vb::CLng(script::EvalueFormule(QStringLiteral("Solde * 2"), QStringLiteral("TotSolde"), QStringLiteral("GDLIVRE"))), 20);
    script::AffecteVariable(QStringLiteral("Solde"), Variant(4));
    EXPECT_EQ(vb::CLng(script::EvalueFormule(QStringLiteral("Solde * 2"), QStringLiteral("TotSolde"), QStringLiteral("GDLIVRE"))), 8);
    EXPECT_EQ(moteur.Script.Formules.size(), 1);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(script::EvalueFormule(QStringLiteral("Solde / 0"), QStringLiteral("Ratio"), QStringLiteral("GDLIVRE")).isEmpty());
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(script::EvalueFormule(QStringLiteral("Solde +"), QStringLiteral("Reste"), QStringLiteral("GDLIVRE")).isEmpty());
    const QStringList boites = textesBoites();
    ASSERT_EQ(boites.size(), 2) << "each failing formula is said once";
    EXPECT_TRUE(boites[0].startsWith(QStringLiteral("Script d'édition|Erreur 11 dans la formule du contrôle Ratio de l'édition GDLIVRE")))
        << boites[0].toStdString();
    EXPECT_TRUE(boites[1].contains(QStringLiteral("contrôle Reste"))) << boites[1].toStdString();
}

struct CasNbPages
{
    const char* nom;
    char sortie;
    bool marqueur; // the variable holds the marker (else it is empty)
    bool rejoue; // a model naming NbPages records and replays its pages
};

class NbPages : public ScriptEdition, public ::testing::WithParamInterface<CasNbPages>
{
};

TEST_P(NbPages, MarqueurEtRejeuSelonLaSortie)
{
    TravailImpression t = travail({});
    t.ModeSortie = QString(QChar::fromLatin1(GetParam().sortie));
    script::InitVariablesSysteme(t, 1);
    script::Valeur v;
    ASSERT_TRUE(script::ChercheVariable(QStringLiteral("nbpages"), v));
    EXPECT_EQ(vb::CStr(v.v) == script::MarqueurNbPages(), GetParam().marqueur);
    if (!GetParam().marqueur) {
        EXPECT_EQ(vb::CStr(v.v), QString());
    }
    EXPECT_EQ(script::RejouePourNbPages(QChar::fromLatin1(GetParam().sortie), true), GetParam().rejoue);
    EXPECT_FALSE(script::RejouePourNbPages(QChar::fromLatin1(GetParam().sortie), false));
}

INSTANTIATE_TEST_SUITE_P(Sorties, NbPages,
    ::testing::Values(CasNbPages { "Imprimante", 'I', true, true }, CasNbPages { "Telecopie", 'T', true, true },
        CasNbPages { "Pdf", 'P', true, true }, CasNbPages { "Mail", 'M', true, true },
        CasNbPages { "Apercu", 'E', true, false }, CasNbPages { "Brut", 'R', true, true },
        CasNbPages { "Export", 'X', false, false }),
    [](const auto& i) { return std::string(i.param.nom); });

TEST_F(ScriptEdition, LeMarqueurDeNbPagesEstRemplaceQuandLaPageEstTiree)
{
    const QString ligne = QStringLiteral("Page 2 / ") + script::MarqueurNbPages();
    EXPECT_EQ(script::RemplaceNbPages(ligne, 7), QStringLiteral("Page 2 / 7"));
    EXPECT_TRUE(script::NommeNbPages(QStringLiteral("\"Page \" & Page & \" / \" & [NbPages]")));
    EXPECT_TRUE(script::NommeNbPages(QStringLiteral("x = nbpages")));
    EXPECT_FALSE(script::NommeNbPages(QStringLiteral("x = NbPagesLues")));
}

// A journal with its group footers counted, from the company's rows to the printer's page.
class ServicesModele : public ServicesImpression
{
public:
    bool PrepareEdition(TravailImpression&, int&) override
    {
        ChargeModeleEdition(modele);
        return false;
    }
    // A block of one control, 20 high.
    void bloc(const char* nom, ControleModele c)
    {
        c.droite = 500;
        c.bas = 12;
        BlocModele b;
        b.nom = nom;
        b.hauteur = 20;
        b.controles = { qint32(modele.controles.size()) };
        modele.controles << c;
        modele.blocs << b;
    }
    ModeleEdition modele;
};

TEST_F(ScriptEdition, UnJournalSImprimeAvecSesPiedsDeGroupeEtSesDefinitionsDePage)
{
    script::EnregistreVerbe(QStringLiteral("IMPRIMEBLOCS"), {});
    ServicesModele services;
    auto bloc = [&services](const char* nom, const ControleModele& c) { services.bloc(nom, c); };
    auto libelle = [](const char* texte) {
        ControleModele c;
        c.libelle = texte;
        return c;
    };
    auto champ = [](const char* nom, int options = 0) {
        ControleModele c;
        c.type = ControleChamp;
        c.source = "Ecr";
        c.champ = nom;
        c.options = options;
        return c;
    };
    bloc("HautPage", libelle("Journal"));
    bloc("BasPage", libelle("Bas de page"));
    bloc("EnteteJournal", champ("Journal"));
    bloc("Detail", champ("Libelle"));
    bloc("TotalJournal", champ("Numero", StatistiqueNombre));
    moteur.Services = &services;
    TravailImpression t = travail(QStringLiteral(
        "PageDef \"HautPage...BasPage\"\n"
        "Ecr = Requete(\"SELECT * FROM Ecr ORDER BY Numero\") : Jou = \"\"\n"
        "Pour Chaque Ecr\n"
        " Si Ecr.Journal <> Jou Alors\n"
        "  Imprimer \"EnteteJournal...TotalJournal\" Différé\n"
        "  Jou = Ecr.Journal\n"
        " Fin Si\n"
        " Imprimer \"Detail,(TotalJournal)\"\n"
        "Boucler\n"
        "ImprimerDifferes\n"));
    EXPECT_TRUE(moteurImpression().ImprimeEdition(t)) << textesBoites().join(u'\n').toStdString();
    EXPECT_EQ(fabrique.journal.textes(), (QStringList { "Journal", "AC", "Farine", "Levure", "2", "VT", "Pain", "1", "Bas de page" }));
    EXPECT_EQ(fabrique.journal.nombre(QStringLiteral("page")), 1);
    moteur.Services = nullptr;
}

// A group foot still delayed when the walk has passed the last row prints, and leaves the query
// past its end without reading it again: a query read as it goes, reopened to reach its last
// row, would hold every row of the edition in memory.
TEST_F(ScriptEdition, LesPiedsDifferesEnFinDeRequeteNeLaRelisentPas)
{
    script::EnregistreVerbe(QStringLiteral("IMPRIMEBLOCS"), {});
    ServicesModele services;
    for (const char* nom : { "EnteteJournal", "TotalJournal" }) {
        ControleModele c;
        c.libelle = nom;
        services.bloc(nom, c);
    }
    moteur.Services = &services;
    // Asked by the script once its delayed blocks are printed: where its query stands.
    struct Verifie : ProprietaireEnregistreur
    {
        Variant Proprietaire(const QString&, QList<Variant>&) override
        {
            script::Valeur v;
            if (script::ChercheVariable(QStringLiteral("Ecr"), v) && v.source) {
                const auto* requete = dynamic_cast<const SourceRequete*>(v.source.get());
                relue = !requete || requete->enInstantane();
                finie = v.source->FinSource();
            }
            return {};
        }
        bool relue = true;
        bool finie = false;
    } verifie;
    TravailImpression t = travail(QStringLiteral(
        "Ecr = Requete(\"SELECT * FROM Ecr ORDER BY Numero\") : Jou = \"\"\n"
        "Pour Chaque Ecr\n"
        " Si Ecr.Journal <> Jou Alors\n"
        "  ImprimerDifferes\n"
        "  Imprimer \"EnteteJournal...TotalJournal\" Différé\n"
        "  Jou = Ecr.Journal\n"
        " Fin Si\n"
        "Boucler\n"
        "ImprimerDifferes\n"
        "Proprietaire(\"VERIFIE\")\n"));
    t.Proprietaire = &verifie;
    EXPECT_TRUE(moteurImpression().ImprimeEdition(t)) << textesBoites().join(u'\n').toStdString();
    EXPECT_EQ(fabrique.journal.textes(), (QStringList { "EnteteJournal", "TotalJournal", "EnteteJournal", "TotalJournal" }));
    EXPECT_TRUE(verifie.finie) << "the query is back past its end";
    EXPECT_FALSE(verifie.relue) << "without being opened again";
    moteur.Services = nullptr;
}

// Delayed blocks printed after a walk put its query back past its end: a read that got there
// goes back without reading its rows again; one that did not cannot, and stays where it is.
TEST_F(ScriptEdition, UneRequeteLueJusquAuBoutYRevientSansEtreRelue)
{
    const QString sql = QStringLiteral("SELECT * FROM Ecr ORDER BY Numero");
    SourceRequete requete(db(), sql);
    requete.LitPremier();
    Variant premier;
    ASSERT_TRUE(requete.Champ(QStringLiteral("Numero"), premier));
    const QByteArray signet = requete.Signet();
    while (!requete.FinSource())
        requete.LitSuivant();
    ASSERT_TRUE(requete.VaAuSignet(signet));
    EXPECT_FALSE(requete.FinSource());
    EXPECT_TRUE(requete.RevientApresDernier());
    EXPECT_TRUE(requete.FinSource());
    EXPECT_FALSE(requete.enInstantane());

    SourceRequete enCours(db(), sql);
    enCours.LitPremier();
    EXPECT_FALSE(enCours.RevientApresDernier());
    Variant numero;
    ASSERT_TRUE(enCours.Champ(QStringLiteral("Numero"), numero));
    EXPECT_EQ(vb::CStr(numero), vb::CStr(premier));
}

// A query source read as it goes must answer every move as a snapshot of the same query does.
struct CasParcours
{
    const char* nom;
    const char* gestes; // P first, S next, R previous, D last, N count, Gk bookmark into k, Ak back to k
    bool rouvre; // the walk needs the query opened again
};

class ParcoursRequete : public ScriptEdition, public ::testing::WithParamInterface<CasParcours>
{
protected:
    // Four rows more than the fixture's: the query that walks the seven.
    QString requeteSeptLignes()
    {
        for (int n = 4; n <= 7; ++n)
            execute(QStringLiteral("INSERT INTO Ecr (Numero, Journal, Libelle, DateEcr, Montant) VALUES (%1, 'OD', 'L%1', #03/04/2008#, 1)").arg(n));
        return QStringLiteral("SELECT * FROM Ecr ORDER BY Numero");
    }

    // What the source shows after each gesture: "<Numero>" on a row, "fin", "debut", or the count;
    // parPosition: the field read by the position found before the walk, as a control reads it.
    static QStringList parcourt(script::Source& s, const QString& gestes, bool parPosition = false)
    {
        const int position = s.PositionChamp(QStringLiteral("numero"));
        QStringList trace;
        QByteArray signets[3];
        for (qsizetype i = 0; i < gestes.size(); ++i) {
            const QChar g = gestes[i];
            if (g == u' ') continue;
            if (g == u'P') s.LitPremier();
            if (g == u'S') s.LitSuivant();
            if (g == u'R') s.LitPrecedent();
            if (g == u'D') s.LitDernier();
            if (g == u'N') {
                trace << QString::number(s.NbEnregistrements());
                continue;
            }
            if (g == u'G') {
                signets[gestes[++i].digitValue()] = s.Signet();
                continue;
            }
            if (g == u'A') {
                trace << (s.VaAuSignet(signets[gestes[++i].digitValue()]) ? QStringLiteral("oui") : QStringLiteral("non"));
            }
            Variant numero;
            if (parPosition)
                s.ChampA(position, numero);
            else
                s.Champ(QStringLiteral("Numero"), numero);
            trace << (s.FinSource() ? QStringLiteral("fin") : s.DebutSource() ? QStringLiteral("debut") : vb::CStr(numero));
        }
        return trace;
    }
};

TEST_P(ParcoursRequete, DonneLesLignesDUnInstantane)
{
    const QString sql = requeteSeptLignes();
    SourceRecordset instantane(db().OpenRecordset(sql, dao::dbOpenSnapshot, dao::dbReadOnly));
    SourceRequete requete(db(), sql);
    const QString gestes = QString::fromLatin1(GetParam().gestes);
    EXPECT_EQ(parcourt(requete, gestes), parcourt(instantane, gestes));
    EXPECT_EQ(requete.enInstantane(), GetParam().rouvre);
}

// Read by its position, a field gives what it gives by its name, on a kept row as on a query
// opened again.
TEST_P(ParcoursRequete, LitSesChampsParPositionCommeParNom)
{
    const QString sql = requeteSeptLignes();
    SourceRecordset instantane(db().OpenRecordset(sql, dao::dbOpenSnapshot, dao::dbReadOnly));
    SourceRequete requete(db(), sql);
    const QString gestes = QString::fromLatin1(GetParam().gestes);
    const QStringList attendu = parcourt(instantane, gestes);
    EXPECT_EQ(parcourt(requete, gestes, true), attendu);
    SourceRecordset instantaneParPosition(db().OpenRecordset(sql, dao::dbOpenSnapshot, dao::dbReadOnly));
    EXPECT_EQ(parcourt(instantaneParPosition, gestes, true), attendu);
    EXPECT_EQ(requete.PositionChamp(QStringLiteral("Absent")), -1);
    Variant v;
    EXPECT_FALSE(requete.ChampA(99, v));
}

INSTANTIATE_TEST_SUITE_P(Gestes, ParcoursRequete,
    ::testing::Values(CasParcours { "JusquALaFin", "P S S S S S S S S", false },
        CasParcours { "RetourAUnSignetGardePuisALaLigneCourante", "P S G0 S S G1 A0 A1 S", false },
        CasParcours { "LeCompteNeDeplacePas", "P S N S", false },
        CasParcours { "SuivantDepuisUnSignetGarde", "P G0 S S S A0 S S", true },
        CasParcours { "PrecedentPuisDernier", "P S S R R R S D S", true },
        CasParcours { "SignetPrisApresUnRetour", "P S S R G0 S S A0 N", true }),
    [](const auto& info) { return std::string(info.param.nom); });

} // namespace
} // namespace print::test
