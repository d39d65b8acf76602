// The text source of edition models: any model written as XML and read back is the same model
// (the same stored bytes), a source written again is the same bytes; the editions' content
// compiles into the table Param and back to its own files; damaged or hostile sources are refused
// with their line, and nothing is stored.

#include "impression_support.h"
#include "platform/dao/constantes.h"
#include "platform/dao/dao.h"
#include "print/modelesource.h"
#include "print/paramrub.h"
#include "print/parametrages.h"
#include "tests/support/noms.h"

#include <QDirIterator>

namespace print::test {
namespace {

    // Every stored field, with texts the XML cannot carry as they are, its controls in the order
    // of its blocks (the source then needs no numbers).
    ModeleEdition modeleDifficile()
    {
        ModeleEdition m = modeleComplet();
        m.script = "PageDef \"HautPage...BasPage\"\r\nSi a <> b Alors Imprimer D\xE9tail\r\n";
        m.paysage = -1;
        m.controles = { m.controles[4], m.controles[0], m.controles[3], m.controles[1], m.controles[2], m.controles[5] };
        m.blocs[0].controles = { 0, 1 };
        ControleModele& titre = m.controles[1];
        titre.libelle = "Page [Page] sur [NbPages]\r\n\"Total\" & <fin>\t\x81";
        titre.italique = 255;
        titre.fond = qint32(0x80000005);
        m.controles[3].cadrage = -2;
        m.controles[3].selection = 1;
        ControleModele formule = controleModele(ControleFormule, INT32_MIN + 5, INT32_MAX, 0, -7);
        formule.source = "Solde * 2";
        formule.libelle = QByteArray("\x01\x02", 2);
        m.controles << formule;
        m.blocs[1].controles = { 2, 3, 4, 5, 6 };
        m.blocs[1].bords = "X H  ";
        m.blocs[1].basDePage = 1;
        m.blocs[1].nonImprime = 1;
        m.blocs[1].sansValeurs = 1;
        m.blocs[1].sautApres = 2;
        return m;
    }

    struct CasAllerRetour
    {
        const char* nom;
        std::function<void(ModeleEdition&)> change;
    };
    void PrintTo(const CasAllerRetour& c, std::ostream* os) { *os << c.nom; }

    const CasAllerRetour kAllerRetour[] = {
        { "modele difficile", [](ModeleEdition&) { } },
        { "controles dans un ordre a eux", [](ModeleEdition& m) { m = modeleComplet(); } },
        { "modele vide", [](ModeleEdition& m) { m = ModeleEdition(); } },
        { "sans script", [](ModeleEdition& m) { m.script.clear(); } },
        { "script en fins LF et CR seules", [](ModeleEdition& m) { m.script = "a = 1\nb = 2\rc = 3"; } },
        { "script qui contient la fin d une section CDATA", [](ModeleEdition& m) { m.script = "Ecrire \"]]>\"\r\n"; } },
        { "script de lignes blanches", [](ModeleEdition& m) { m.script = "\r\n\r\n"; } },
        { "bloc sans controle ni bords", [](ModeleEdition& m) { m.blocs[0].controles.clear(), m.blocs[0].bords.clear(); } },
        { "bords plus longs que les controles", [](ModeleEdition& m) { m.blocs[0].bords = "XXXX"; } },
        { "bloc place a sa guise", [](ModeleEdition& m) { m.blocs[1].haut = 500; } },
        { "controle hors bloc", [](ModeleEdition& m) {
             m.controles << controleModele(ControleSupprime, 1, 2, 3, 4);
         } },
        { "controle dans deux blocs et ordre libre", [](ModeleEdition& m) {
             m.blocs[0].controles = { 4, 0 };
             m.blocs[1].controles = { 2, 3, 1, 0 };
             m.blocs[1].bords = "    ";
         } },
        { "genre de donnee sans nom", [](ModeleEdition& m) { m.controles[1].type = 230; } },
    };

    class AllerRetourSource : public ::testing::TestWithParam<CasAllerRetour>
    {
    };

    TEST_P(AllerRetourSource, DonneLeMemeModeleEtLesMemesOctets)
    {
        SourceModele s;
        s.type = QStringLiteral("ED_TEST");
        s.numero = 3;
        s.nom = QStringLiteral("Essai & \"été\"");
        s.modele = modeleDifficile();
        GetParam().change(s.modele);
        QList<FichierJoint> joints;
        const QByteArray xml = EcritSourceModele(s, QStringLiteral("3-Essai"), joints);
        const LecteurJoint joint = [&](const QString& nom, QByteArray& octets, QString&) {
            for (const FichierJoint& j : joints)
                if (j.first == nom) octets = j.second;
            return true;
        };
        SourceModele lu;
        QString erreur;
        ASSERT_TRUE(LitSourceModele(xml, joint, lu, erreur)) << erreur.toStdString() << "\n" << xml.toStdString();
        EXPECT_EQ(lu, s);
        EXPECT_EQ(DonneesModele(lu.modele), DonneesModele(s.modele));
        QList<FichierJoint> encore;
        EXPECT_EQ(EcritSourceModele(lu, QStringLiteral("3-Essai"), encore), xml);
        EXPECT_EQ(encore, joints);
    }

    INSTANTIATE_TEST_SUITE_P(Cas, AllerRetourSource, ::testing::ValuesIn(kAllerRetour), vztest::NomLisible());

    TEST(SourceModele, UneSourceSeLitCommeElleSEcrit)
    {
        // What an author writes: attributes in any order, defaults left out, the rectangle
        // relative to the block.
        const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<modele numero=\"1\" type=\"EDJOU\" nom=\"Standard\">\n"
                               "<script><![CDATA[\nPageDef \"HautPage...BasPage\"\nImprimer D\xC3\xA9tail\n]]></script>\n"
                               "<page largeur=\"700\"/>\n"
                               "<bloc nom=\"HautPage\" court=\"HP\" hauteur=\"40\"/>\n"
                               "<bloc nom=\"D\xC3\xA9tail\" court=\"D\" hauteur=\"20\" sautAvant=\"1\">\n"
                               "  <controle rect=\"10 2 110 18\" genre=\"champ\" source=\"Ecr\" champ=\"D\xC3\xA9\x62it\" "
                               "couleur=\"#FF0000\" fond=\"transparent\"/>\n"
                               "</bloc>\n</modele>\n";
        SourceModele s;
        QString erreur;
        ASSERT_TRUE(LitSourceModele(xml, {}, s, erreur)) << erreur.toStdString();
        EXPECT_EQ(s.type, QStringLiteral("EDJOU"));
        EXPECT_EQ(s.modele.script, QByteArray("PageDef \"HautPage...BasPage\"\r\nImprimer D\xE9tail"));
        ASSERT_EQ(s.modele.blocs.size(), 2);
        EXPECT_EQ(s.modele.blocs[1].haut, 40);
        EXPECT_EQ(s.modele.blocs[1].bords, QByteArray(" "));
        ASSERT_EQ(s.modele.controles.size(), 1);
        const ControleModele& c = s.modele.controles[0];
        EXPECT_EQ(c.type, int(ControleChamp));
        EXPECT_EQ((QList<qint32> { c.gauche, c.haut, c.droite, c.bas }), (QList<qint32> { 10, 42, 110, 58 }));
        EXPECT_EQ(c.champ, QByteArray("D\xE9\x62it"));
        EXPECT_EQ(c.couleur, 0x0000FF) << "#RRGGBB is kept as VB keeps colours, blue in the high byte";
        EXPECT_EQ(c.police, QByteArray("Arial"));
        EXPECT_EQ(c.cadrage, 2064);
    }

    struct CasRefus
    {
        const char* nom;
        QByteArray corps; // inside <modele type="X" numero="1" nom="n">
        const char* raison;
    };
    void PrintTo(const CasRefus& c, std::ostream* os) { *os << c.nom; }

    QByteArray tropDeBlocs()
    {
        QByteArray b;
        for (int i = 0; i <= BlocsMaxModele; ++i)
            b += "<bloc nom=\"B\" hauteur=\"1\"/>\n";
        return b;
    }

    const CasRefus kRefus[] = {
        { "attribut mal ecrit", "<bloc nom=\"D\" hauteur=\"1\" sautavant=\"1\"/>", "Ligne 3 : attribut inconnu sautavant" },
        { "genre inconnu", "<bloc nom=\"D\" hauteur=\"1\">\n<controle genre=\"BOUTON\" rect=\"0 0 1 1\"/></bloc>",
            "Ligne 4 : genre de contrôle inconnu" },
        { "rectangle incomplet", "<bloc nom=\"D\" hauteur=\"1\"><controle genre=\"LABEL\" rect=\"0 0 1\"/></bloc>",
            "pas de rectangle" },
        { "taille hors d un octet", "<bloc nom=\"D\" hauteur=\"1\"><controle genre=\"LABEL\" rect=\"0 0 1 1\" taille=\"300\"/></bloc>",
            "taille vaut \"300\"" },
        { "rubrique au dela de 255", "<bloc nom=\"D\" hauteur=\"1\"><controle genre=\"RUBR\" rect=\"0 0 1 1\" rubrique=\"256\"/></bloc>",
            "rubrique vaut \"256\"" },
        { "bloc sans hauteur", "<bloc nom=\"D\"/>", "pas de hauteur" },
        { "trop de blocs", tropDeBlocs(), "256 blocs au plus" },
        { "texte trop long pour son format", "<bloc nom=\"" + QByteArray(40000, 'a') + "\" hauteur=\"1\"/>", "dépasse 32767" },
        { "image hors de son dossier",
            "<bloc nom=\"D\" hauteur=\"1\"><controle genre=\"IMAGE\" rect=\"0 0 1 1\" image=\"../../etc/passwd\"/></bloc>",
            "doit être un fichier à côté du modèle" },
        { "image introuvable", "<bloc nom=\"D\" hauteur=\"1\"><controle genre=\"IMAGE\" rect=\"0 0 1 1\" image=\"logo.png\"/></bloc>",
            "ne peut pas être lue" },
        { "reference a un controle absent", "<bloc nom=\"D\" hauteur=\"1\"><reference n=\"4\"/></bloc>", "n'existe pas" },
        { "numeros donnes a une partie", "<bloc nom=\"D\" hauteur=\"1\"><controle n=\"0\" genre=\"LABEL\" rect=\"0 0 1 1\"/>"
                                         "<controle genre=\"LABEL\" rect=\"0 0 1 1\"/></bloc>",
            "doivent être donnés à tous" },
        { "texte hors Windows-1252", "<bloc nom=\"\xE2\x82\xAC\xE2\x86\x92\" hauteur=\"1\"/>", "hors Windows-1252" },
        { "element inconnu", "<cadre/>", "élément inconnu <cadre>" },
        { "xml mal forme", "<bloc nom=\"D\" hauteur=\"1\">", "Ligne" },
        { "base 64 illisible", "<bloc nom-base64=\"@@@\" hauteur=\"1\"/>", "n'est pas en base 64" },
    };

    class RefusSource : public ::testing::TestWithParam<CasRefus>
    {
    };

    TEST_P(RefusSource, EstDitAvecSaRaison)
    {
        const QByteArray xml = "<?xml version=\"1.0\"?>\n<modele type=\"X\" numero=\"1\" nom=\"n\">\n" + GetParam().corps + "\n</modele>\n";
        const LecteurJoint joint = [](const QString&, QByteArray&, QString& raison) {
            raison = QStringLiteral("absente");
            return false;
        };
        SourceModele s;
        QString erreur;
        EXPECT_FALSE(LitSourceModele(xml, joint, s, erreur));
        EXPECT_TRUE(erreur.contains(QString::fromUtf8(GetParam().raison))) << erreur.toStdString();
    }

    INSTANTIATE_TEST_SUITE_P(Cas, RefusSource, ::testing::ValuesIn(kRefus), vztest::NomLisible());

    TEST(SourceModele, UneDeclarationDEntitesEstRefusee)
    {
        const QByteArray xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE m [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>\n"
                               "<modele type=\"X\" numero=\"1\" nom=\"&b;\"/>\n";
        SourceModele s;
        QString erreur;
        EXPECT_FALSE(LitSourceModele(xml, {}, s, erreur));
        EXPECT_TRUE(erreur.contains(QStringLiteral("déclarations de type"))) << erreur.toStdString();
    }

    TEST(SourceModele, LeNomDeFichierNeSortPasDuDossier)
    {
        EXPECT_EQ(NomFichierSourceModele(2, QStringLiteral("Archivage DGI")), QStringLiteral("2-Archivage DGI.xml"));
        EXPECT_EQ(NomFichierSourceModele(1, QStringLiteral("../a/b:c*")), QStringLiteral("1-_._a_b_c_.xml"));
        EXPECT_EQ(NomFichierSourceModele(0, QStringLiteral("Modèle des listes €")), QStringLiteral("0-Modele des listes _.xml"));
    }

    // --- The editions' content ------------------------------------------------------------

    class ContenuEditions : public ImpressionTest
    {
    protected:
        void SetUp() override
        {
            ImpressionTest::SetUp();
            db = creeBaseEditions(temp.filePath(QStringLiteral("PrmEdt.mdb")));
        }
        void TearDown() override
        {
            db.Close();
            ImpressionTest::TearDown();
        }
        // The content copied, so that a case may damage it.
        QString copieContenu()
        {
            const QString cible = temp.filePath(QStringLiteral("contenu"));
            QDirIterator it(QStringLiteral(VZ_CONTENU_EDITIONS), QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString f = it.next();
                const QString rel = QDir(QStringLiteral(VZ_CONTENU_EDITIONS)).relativeFilePath(f);
                QDir().mkpath(QFileInfo(cible + u'/' + rel).path());
                QFile::copy(f, cible + u'/' + rel);
            }
            return cible;
        }
        long nombreModeles() { return vb::CLng(db.OpenRecordset(QStringLiteral("SELECT Count(*) FROM Param"))(0).Value()); }
        dao::Database db;
    };

    TEST_F(ContenuEditions, ChaqueSourceSeCompileEtSeReecritALIdentique)
    {
        QStringList erreurs;
        int nombre = 0;
        ASSERT_TRUE(CompileContenuEditions(QStringLiteral(VZ_CONTENU_EDITIONS), db, erreurs, &nombre)) << erreurs.join(u'\n').toStdString();
        EXPECT_GE(nombre, 10);
        const QString sortie = temp.filePath(QStringLiteral("sortie"));
        ASSERT_TRUE(ExporteContenuEditions(db, sortie, QString(), erreurs)) << erreurs.join(u'\n').toStdString();
        QDirIterator it(QStringLiteral(VZ_CONTENU_EDITIONS), { QStringLiteral("*.xml") }, QDir::Files, QDirIterator::Subdirectories);
        int compares = 0;
        while (it.hasNext()) {
            const QString f = it.next();
            const QString rel = QDir(QStringLiteral(VZ_CONTENU_EDITIONS)).relativeFilePath(f);
            EXPECT_EQ(vztest::contenu(sortie + u'/' + rel), vztest::contenu(f)) << rel.toStdString();
            ++compares;
        }
        EXPECT_EQ(compares, nombre);
        EXPECT_TRUE(ecran.boites().isEmpty());
    }

    TEST_F(ContenuEditions, UnScriptSansFinSiEstRefuseAvecSaLigneEtRienNEstEnregistre)
    {
        const QString contenu = copieContenu();
        const QString f = contenu + QStringLiteral("/EDJOU/1-Standard.xml");
        QByteArray xml = vztest::contenu(f);
        const qsizetype fin = xml.indexOf("  Fin Si\n");
        ASSERT_GT(fin, 0);
        xml.remove(fin, 9);
        vztest::ecrit(f, xml);
        QStringList erreurs;
        EXPECT_FALSE(CompileContenuEditions(contenu, db, erreurs));
        ASSERT_EQ(erreurs.size(), 1);
        // The inner "Si" is closed by the outer one's "Fin Si": the loop's end comes inside a "Si".
        EXPECT_EQ(erreurs[0], QStringLiteral("EDJOU/1-Standard.xml : Erreur 1001 dans le script, ligne 12 : « BOUCLER » "
                                             "inattendu dans le bloc « Si »"));
        EXPECT_EQ(nombreModeles(), 0);
    }

    TEST_F(ContenuEditions, UneSourceQuiSeDitDUnAutreCodeOuNumeroEstRefusee)
    {
        const QString contenu = copieContenu();
        QFile::copy(contenu + QStringLiteral("/EDJOU/1-Standard.xml"), contenu + QStringLiteral("/GDLIVRE/3-Copie.xml"));
        QStringList erreurs;
        EXPECT_FALSE(CompileContenuEditions(contenu, db, erreurs));
        ASSERT_EQ(erreurs.size(), 1);
        EXPECT_EQ(erreurs[0], QStringLiteral("GDLIVRE/3-Copie.xml : le modèle se dit \"EDJOU\" n° 1, son chemin \"GDLIVRE\" n° 3."));
        EXPECT_EQ(nombreModeles(), 0);
    }

} // namespace
} // namespace print::test

namespace print::test {
namespace {

    // The parameter sets of an edition as the designer keeps them, over the editions' content.
    class Parametrages : public ImpressionTest
    {
    protected:
        void SetUp() override
        {
            ImpressionTest::SetUp();
            db = creeBaseEditions(temp.filePath(QStringLiteral("PrmEdt.mdb")));
            QStringList erreurs;
            ASSERT_TRUE(CompileContenuEditions(QStringLiteral(VZ_CONTENU_EDITIONS), db, erreurs)) << erreurs.join(u'\n').toStdString();
            ResultatConversion r;
            ASSERT_TRUE(CompileRubriques(vztest::contenu(QStringLiteral(VZ_CONTENU_EDITIONS "/ParamRub.txt")), r));
            vztest::ecrit(temp.filePath(QStringLiteral("donnees/ParamRub.dat")), r.fichier);
        }
        void TearDown() override
        {
            db.Close();
            ImpressionTest::TearDown();
        }
        QByteArray data(const QString& type, int numero)
        {
            dao::Recordset rs = db.OpenRecordset(
                QStringLiteral("SELECT Data FROM Param WHERE TypParam = '%1' AND NumParam = %2").arg(type).arg(numero));
            const QByteArray d = rs.Eof() ? QByteArray() : rs(0).Value().octetsBrut();
            rs.Close();
            return d;
        }
        QStringList libelles(const ParametragesEdition& p)
        {
            QStringList l;
            for (const Parametrage& x : p.Liste())
                l << x.libelle();
            return l;
        }
        dao::Database db;
    };

    TEST_F(Parametrages, LeMenuDesRubriquesDonneLesEditionsProposees)
    {
        const QStringList codes = EditionsDuMenu();
        EXPECT_EQ(codes.mid(0, 5), (QStringList { "SYS_MODELE", "SYS_EDEC", "PIENONEQU", "EDITSIMP", "EDITSIMPT" }));
        EXPECT_TRUE(codes.contains(QStringLiteral("RELANCLI")));
    }

    TEST_F(Parametrages, LaCopieEstLesMemesOctetsSousLePremierNumeroLibre)
    {
        ParametragesEdition p(db, QStringLiteral("edjou"));
        EXPECT_EQ(libelles(p), (QStringList { "1. Standard", "2. Archivage DGI" }));
        EXPECT_EQ(p.Copie(1, QStringLiteral("Copie de Standard")), 3);
        EXPECT_EQ(data(QStringLiteral("EDJOU"), 3), data(QStringLiteral("EDJOU"), 1));
        ASSERT_TRUE(SupprimeModele(db, QStringLiteral("EDJOU"), 2));
        EXPECT_EQ(p.Copie(3, QStringLiteral("Encore")), 2) << "a number freed is taken again";
        EXPECT_EQ(libelles(p), (QStringList { "1. Standard", "2. Encore", "3. Copie de Standard" }));
        EXPECT_TRUE(ecran.boites().isEmpty());
    }

    struct CasNom
    {
        const char* nom;
        QString saisi;
        const char* message; // empty: accepted
    };
    void PrintTo(const CasNom& c, std::ostream* os) { *os << c.nom; }

    class NomParametrage : public Parametrages, public ::testing::WithParamInterface<CasNom>
    {
    };

    TEST_P(NomParametrage, EstControleAuRenommage)
    {
        ParametragesEdition p(db, QStringLiteral("GDLIVRE"));
        const bool accepte = p.Renomme(1, GetParam().saisi);
        const QString message = QString::fromUtf8(GetParam().message);
        EXPECT_EQ(accepte, message.isEmpty());
        if (message.isEmpty()) {
            EXPECT_EQ(p.Liste().at(0).nom, GetParam().saisi.trimmed());
            EXPECT_TRUE(ecran.boites().isEmpty());
        } else {
            ASSERT_EQ(ecran.boites().size(), 1);
            EXPECT_EQ(ecran.boites().at(0).texte, message);
            EXPECT_EQ(p.Liste().at(0).nom, QStringLiteral("Standard"));
        }
    }

    const CasNom kNoms[] = {
        { "nom ordinaire", QStringLiteral("  Grand livre détaillé "), "" },
        { "cinquante caracteres", QString(50, u'é'), "" },
        { "vide", QStringLiteral("   "), "Le nom du paramétrage doit être renseigné." },
        { "cinquante et un caracteres", QString(51, u'a'), "Le nom du paramétrage ne peut dépasser 50 caractères." },
    };
    INSTANTIATE_TEST_SUITE_P(Cas, NomParametrage, ::testing::ValuesIn(kNoms), vztest::NomLisible());

    TEST_F(Parametrages, UnNouveauParametragePartDuModeleStandardAvecLeScriptEtLOrientationDeLEdition)
    {
        // EDITSIMP prints in landscape, as its rubric settings say.
        ParametragesEdition p(db, QStringLiteral("EDITSIMP"));
        const int n = p.Cree(QStringLiteral("Mon paramétrage"));
        ASSERT_EQ(n, 2);
        ModeleEdition cree, gabarit;
        ASSERT_TRUE(LitModele(db, QStringLiteral("EDITSIMP"), 2, cree));
        ASSERT_TRUE(LitModele(db, QStringLiteral("SYS_MODELE"), 0, gabarit));
        EXPECT_EQ(cree.blocs, gabarit.blocs);
        EXPECT_EQ(cree.paysage, -1);
    }

    TEST_F(Parametrages, UnScriptFauxNEstPasEnregistreEtSaLigneEstDite)
    {
        ParametragesEdition p(db, QStringLiteral("RELANCLI"));
        const QByteArray avant = data(QStringLiteral("RELANCLI"), 1);
        int ligne = 0;
        const QString faux = QStringLiteral("Si Vrai Alors\n Imprimer Entete\n");
        EXPECT_EQ(ParametragesEdition::VerifieScript(faux, &ligne),
            QStringLiteral("Erreur 1002 dans le script, ligne 1 :@Bloc « Si » non fermé"));
        EXPECT_EQ(ligne, 1);
        EXPECT_FALSE(p.EnregistreScript(1, faux));
        EXPECT_EQ(data(QStringLiteral("RELANCLI"), 1), avant);
        ASSERT_TRUE(p.EnregistreScript(1, QStringLiteral("Imprimer EnteteLettre\nImprimer Signature")));
        EXPECT_EQ(p.Script(1), QStringLiteral("Imprimer EnteteLettre\r\nImprimer Signature"));
    }

    TEST_F(Parametrages, UnParametrageExporteSeReimporteSousUnNouveauNumero)
    {
        ParametragesEdition p(db, QStringLiteral("PIENONEQU"));
        QString chemin;
        ASSERT_TRUE(p.Exporte(1, temp.filePath(QStringLiteral("export")), chemin));
        EXPECT_TRUE(chemin.endsWith(QStringLiteral("/1-Standard.xml")));
        EXPECT_EQ(p.Importe(chemin), 2);
        EXPECT_EQ(data(QStringLiteral("PIENONEQU"), 2), data(QStringLiteral("PIENONEQU"), 1));
        ParametragesEdition autre(db, QStringLiteral("EDJOU"));
        EXPECT_EQ(autre.Importe(chemin), 0);
        ASSERT_EQ(ecran.boites().size(), 1);
        EXPECT_EQ(ecran.boites().at(0).texte, QStringLiteral("Ce paramétrage est celui de l'édition PIENONEQU,\npas de l'édition EDJOU."));
    }

    TEST_F(Parametrages, LaSuppressionDemandeConfirmation)
    {
        ParametragesEdition p(db, QStringLiteral("EDJOU"));
        ecran.reponds(QStringLiteral("&Non"));
        EXPECT_FALSE(p.Supprime(2));
        ecran.reponds(QStringLiteral("&Oui"));
        EXPECT_TRUE(p.Supprime(2));
        EXPECT_EQ(libelles(p), QStringList { "1. Standard" });
        ASSERT_EQ(ecran.boites().size(), 2);
        EXPECT_EQ(ecran.boites().at(0).texte, QStringLiteral("Supprimer le paramétrage n° 2 de l'édition EDJOU ?"));
    }

} // namespace
} // namespace print::test
