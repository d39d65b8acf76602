#pragma once
// What the print engine's tests share: a recording device of fixed metrics, its factory, the
// neighbours answered by script, an owner recording its call-backs, and a fixture giving each case
// its own machine root, data folder and engine state.

#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/processus.h"
#include "platform/win/machine.h"
#include "platform/dao/constantes.h"
#include "platform/dao/dao.h"
#include "print/etat.h"
#include "print/impression.h"
#include "print/modele.h"
#include "print/modelesource.h"
#include "print/page.h"
#include "print/rendu.h"
#include "tests/support/fichiers.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace print::test {

// What every device made did, in order: "document <name>", "page", "texte <text>", "fin page",
// "fin document", "abandon".
struct Journal
{
    QStringList evenements;
    QStringList textes() const
    {
        QStringList t;
        for (const QString& e : evenements)
            if (e.startsWith(QLatin1String("texte "))) t << e.mid(6);
        return t;
    }
    int nombre(const QString& evenement) const { return static_cast<int>(evenements.count(evenement)); }
};

// The blocks a device draws: each text as "texte <text>" in the journal.
class SurfaceEnregistreuse : public SurfaceBloc
{
public:
    explicit SurfaceEnregistreuse(Journal& journal)
        : m_journal(journal)
    {
    }
    void selectionne(const DescriptionFonte&) override { }
    QSize mesure(const QString& t) const override { return QSize(int(t.size()) * 6, t.isEmpty() ? 0 : 12); }
    void dessine(int, int, const QString& t, int, const QRect&) override { m_journal.evenements << QStringLiteral("texte ") + t; }
    void decoupe(const QRect&) override { }
    void peint(const QRect&, long) override { }
    void couleurTexte(long) override { }
    void rectangle(const QRect&, long, int, long, int) override { }
    void ligne(const QPoint&, const QPoint&, long, int) override { }
    bool image(const QByteArray&, const QRect&) override { return true; }

private:
    Journal& m_journal;
};

// What the devices of a factory fail at, as the PDF writers do when their file cannot be
// written: the document's start (a missing folder), its end (a full disk). And the page start
// at which the job is asked to stop (counted over every device; 0: none).
struct Pannes
{
    bool ouverture = false;
    bool fermeture = false;
    int arretALaPage = 0;
    int pages = 0;
};

class PeripheriqueEnregistreur : public Peripherique
{
public:
    PeripheriqueEnregistreur(Journal& journal, MesuresPeripherique mesures, Pannes* pannes = nullptr)
        : m_journal(journal)
        , m_mesures(mesures)
        , m_pannes(pannes ? *pannes : m_sansPanne)
    {
    }
    MesuresPeripherique mesures() const override { return m_mesures; }
    QStringList fontes() const override { return { QStringLiteral("Arial"), QStringLiteral("Courier Imprimante") }; }
    bool debutDocument(const QString& nom, const QString& fichier) override
    {
        m_journal.evenements << QStringLiteral("document ") + nom;
        if (!fichier.isEmpty()) m_journal.evenements << QStringLiteral("fichier ") + fichier;
        return !m_pannes.ouverture;
    }
    bool debutPage() override
    {
        m_journal.evenements << QStringLiteral("page");
        if (++m_pannes.pages == m_pannes.arretALaPage) ArreteImpression();
        return true;
    }
    void finPage() override { m_journal.evenements << QStringLiteral("fin page"); }
    bool finDocument() override
    {
        m_journal.evenements << QStringLiteral("fin document");
        return !m_pannes.fermeture;
    }
    void abandonne() override { m_journal.evenements << QStringLiteral("abandon"); }
    void texte(int, int, const QString& t, const Fonte&) override { m_journal.evenements << QStringLiteral("texte ") + t; }
    int largeurTexte(const QString& t, const Fonte&) const override { return static_cast<int>(t.size()) * 50; }
    SurfaceBloc* surface() override { return &m_surface; }

private:
    Journal& m_journal;
    MesuresPeripherique m_mesures;
    Pannes m_sansPanne;
    Pannes& m_pannes;
    SurfaceEnregistreuse m_surface { m_journal };
};

// A control of a model at that rectangle.
inline ControleModele controleModele(int type, qint32 g, qint32 h, qint32 d, qint32 b)
{
    ControleModele c;
    c.type = type;
    c.gauche = g;
    c.haut = h;
    c.droite = d;
    c.bas = b;
    return c;
}

// A model using every stored field: labels, a rubric, a field, a picture, frames with hidden
// edges, label settings.
inline ModeleEdition modeleComplet()
{
    ModeleEdition m;
    m.script = "Imprimer HautPage\r\nImprimer D\xE9tail";
    m.largeurPage = 960;
    m.etiquette = 1;
    m.paysage = 1;
    m.largeurEtiquette = 300;
    m.hauteurEtiquette = 120;
    m.ecartHorizontal = 20;
    m.ecartVertical = 10;
    m.nbEtiquettes = 3;
    ControleModele titre = controleModele(ControleLibelle, 10, 10, 310, 29);
    titre.libelle = "Page [Page] sur [NbPages] :";
    titre.police = "Times New Roman";
    titre.gras = 1;
    titre.italique = 1;
    titre.souligne = 1;
    titre.taille = 12;
    titre.couleur = 0x800000;
    ControleModele rubrique = controleModele(ControleRubrique, 10, 40, 200, 59);
    rubrique.rubrique = 255;
    rubrique.parametre = 7;
    rubrique.cadrage = 2066;
    rubrique.format = "#,0.00";
    rubrique.options = OptionDebordement | 4;
    rubrique.codeBarre = "4;1;0";
    rubrique.conversionEuro = 1;
    ControleModele champ = controleModele(ControleChamp, 210, 40, 400, 59);
    champ.champ = "Libell\xE9";
    champ.source = "Ecr";
    champ.format = "{RTF}";
    champ.formatRTF = 1;
    ControleModele cadre = controleModele(ControleRectangle, 5, 35, 405, 64);
    cadre.options = OptionCoinsArrondis;
    cadre.largeurStylo = 2;
    cadre.fond = 0xFFFF00;
    ControleModele image = controleModele(ControleImage, 420, 10, 520, 60);
    image.fichierImage = "C:\\LOGO.BMP";
    image.image = QByteArray("BM\0\x01\x02", 5);
    ControleModele ligne = controleModele(ControleLigne, 5, 64, 405, 64);
    m.controles = { titre, rubrique, champ, cadre, image, ligne };
    BlocModele haut;
    haut.nom = "HautPage";
    haut.nomCourt = "HP";
    haut.hauteur = 35;
    haut.sautAvant = 1;
    haut.controles = { 4, 0 };
    haut.bords = "  ";
    BlocModele detail;
    detail.nom = "D\xE9tail";
    detail.nomCourt = "D";
    detail.haut = 35;
    detail.hauteur = 30;
    detail.controles = { 3, 1, 2, 5 };
    detail.bords = "X   ";
    m.blocs = { haut, detail };
    return m;
}

// An edition database with the table Param of the models and its index.
inline dao::Database creeBaseEditions(const QString& chemin)
{
    dao::Database db = dao::DBEngine().CreateDatabase(chemin);
    db.Execute(QStringLiteral("CREATE TABLE Param (TypParam TEXT(20), NumParam SHORT, NomParam TEXT(50), "
                              "Version TEXT(20), Data LONGBINARY, Modifiable BIT)"),
        dao::dbFailOnError);
    db.Execute(QStringLiteral("CREATE UNIQUE INDEX TypNum ON Param (TypParam, NumParam) WITH PRIMARY"), dao::dbFailOnError);
    return db;
}

// The same, under the name the raw-text, fax and library tests use.
inline ControleModele controleSur(int type, qint32 gauche, qint32 haut, qint32 droite, qint32 bas)
{
    return controleModele(type, gauche, haut, droite, bas);
}

// An A4 page at 600 dpi, the whole of it printable.
inline MesuresPeripherique pageA4()
{
    MesuresPeripherique m;
    m.largeurPhysique = m.largeurImprimable = 4961;
    m.hauteurPhysique = m.hauteurImprimable = 7016;
    return m;
}

class FabriqueEnregistreuse : public FabriquePeripheriques
{
public:
    std::unique_ptr<Peripherique> cree(const DemandePeripherique& d) override
    {
        demandes << d;
        if (d.genre != GenreSortie::Pdf && !files.contains(d.imprimante)) return nullptr;
        return std::make_unique<PeripheriqueEnregistreur>(journal, mesures, &pannes);
    }
    Journal journal;
    Pannes pannes;
    MesuresPeripherique mesures = pageA4();
    QStringList files { QStringLiteral("Bureau") };
    QList<DemandePeripherique> demandes;
};

// The edition models of the content folder compiled into a new edition database made the open
// company's (DbParam), and the engine printing to a recording device on the printer "Bureau".
// `desinstalle` (or the end) puts the engine and DbParam back and closes the database.
struct ModelesDuContenu
{
    // False, the compiler's messages in `erreurs`, when a source does not compile.
    bool installe(const QString& chemin, const QString& contenu)
    {
        editions = creeBaseEditions(chemin);
        if (!CompileContenuEditions(contenu, editions, erreurs)) return false;
        core::base().DbParam = editions;
        moteur.Fabrique = &fabrique;
        moteur.Courante = { QStringLiteral("Bureau"), QStringLiteral("Laser"), QStringLiteral("Bureau:") };
        return true;
    }
    void desinstalle()
    {
        etatNeuf();
        core::base().DbParam = dao::Database();
        if (!editions.isNothing()) editions.Close();
        editions = dao::Database();
    }
    ~ModelesDuContenu() { desinstalle(); }

    dao::Database editions;
    Etat& moteur = etatNeuf();
    FabriqueEnregistreuse fabrique;
    QStringList erreurs;
};

// The neighbours: each copy's script is the function given (by default one line "copie n").
class ServicesScript : public ServicesImpression
{
public:
    int EvalueScript(const QString&) override
    {
        ++copies;
        return script ? script(copies) : (ImprimeLigneCopie(copies), 0);
    }
    static void ImprimeLigneCopie(int n);
    bool SaisieAdresseMail(QString& adresses) override
    {
        ++demandesAdresse;
        if (adresse.isEmpty()) return false;
        adresses = adresse;
        return true;
    }
    void EnvoieFichierMail(const QString& fichier, const TravailImpression& t) override
    {
        mails << t.DestinatairesMail;
        fichiersMail << fichier;
    }
    bool DemandeFichierPDF(QString& fichier, const QString& titre) override
    {
        titresDialogue << titre;
        propositionsPdf << fichier;
        if (fichierPdf.isEmpty()) return false;
        fichier = fichierPdf;
        return true;
    }
    std::function<int(int copie)> script;
    int copies = 0;
    QString adresse;
    int demandesAdresse = 0;
    QStringList mails, fichiersMail;
    QString fichierPdf;
    QStringList titresDialogue;
    QStringList propositionsPdf; // the names the file box was opened on
};

inline void ServicesScript::ImprimeLigneCopie(int n)
{
    ImprimeLigne(QStringLiteral("copie %1").arg(n));
}

class ProprietaireEnregistreur : public ProprietaireImpression
{
public:
    vb::Variant FROMQORIMPR(int& code, QList<vb::Variant>&) override
    {
        codes << code;
        if (pendant) pendant(code);
        return {};
    }
    QList<int> codes;
    std::function<void(int)> pendant;
};

// A control of a model at that place (design pixels), 9 points.
inline ControleModele zoneModele(int type, int g, int h, int d, int b)
{
    ControleModele c;
    c.type = type;
    c.gauche = g;
    c.haut = h;
    c.droite = d;
    c.bas = b;
    c.taille = 9;
    return c;
}

class ImpressionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        win::definitRacineMachine(temp.path());
        QDir().mkpath(temp.filePath(QStringLiteral("donnees")));
        core::programme().RepDonnees = vztest::dossierWindows(temp.filePath(QStringLiteral("donnees")));
        core::programme().FichierIni = core::programme().RepDonnees + QStringLiteral("VUREZO.ini");
        core::programme().TitreApplication = QStringLiteral("Vurezo");
        moteur.Fabrique = &fabrique;
        moteur.Services = &services;
        moteur.Courante = { QStringLiteral("Bureau"), QStringLiteral("Laser"), QStringLiteral("Bureau:") };
    }
    void TearDown() override { win::definitRacineMachine(QString()); }
    TravailImpression travail(const QString& sortie, int exemplaires = 1)
    {
        TravailImpression t;
        t.TypeEdition = QStringLiteral("LPIECES");
        t.Titre = QStringLiteral("Pièces");
        t.ModeSortie = sortie;
        t.Exemplaires = exemplaires;
        t.Proprietaire = &proprietaire;
        return t;
    }

    QTemporaryDir temp;
    core::Processus processus { core::Processus::Plateforme::Neuve };
    core::EcranScript ecran;
    Etat& moteur = etat();
    FabriqueEnregistreuse fabrique;
    ServicesScript services;
    ProprietaireEnregistreur proprietaire;
};

} // namespace print::test
