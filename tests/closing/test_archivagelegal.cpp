// The legal archive of a closed period: the folder built on the archive unit, the zip encrypted
// with the archive password and readable with it, the descriptor, the session row; a run stopped
// at any step leaves nothing of it and an earlier archive as it was; hostile folders.

#include "closing/archivagelegal.h"
#include "company/societes.h"
#include "core/etat.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "platform/win/chemins.h"
#include "platform/win/renommage.h"
#include "platform/win/systeme.h"
#include "platform/xml/document.h"
#include "session/editionslegales.h"
#include "session/societe.h"
#include "session/versions.h"
#include "tests/closing/societe_cloture.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <cstdlib>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

// The editions print a small PDF file each.
class EditionsFactices : public session::ServicesEditionsArchive
{
public:
    void ImprimeEditionArchive(const session::DemandeEditionArchive& d) override
    {
        QFile f(win::cheminLinux(d.FichierPDF));
        if (f.open(QIODevice::WriteOnly)) f.write("%PDF-1.4 " + d.edition.fichier.toUtf8());
    }
};

// Closing and opening the company as the program does: its database goes and comes back.
class SocieteRouverte : public company::ServicesSociete
{
public:
    QString chemin;
    int fermetures = 0;
    void FermeDossier() override
    {
        ++fermetures;
        core::base().DbDossier.Close();
        core::base().DbDossier = dao::Database();
    }
    void OuvreSte(bool, bool, const QVariant&) override { core::base().DbDossier = dao::DBEngine().OpenDatabase(chemin); }
};

// A progress host that stops at its n-th call (0: never).
class Hote : public closing::HoteProgression
{
public:
    int arretA = 0;
    int appels = 0;
    bool fini = false;
    bool SetProgress(long, const QString&) override { return ++appels != arretA; }
    bool DoProgress(const QString&, const QString&) override { return ++appels != arretA; }
    void FinProgress() override { fini = true; }
};

// The entries of a zip, and one entry's bytes read with a password ("" when refused).
QStringList entrees(const QString& zip)
{
    QStringList l;
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY, &err);
    if (!z) return l;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        l << QString::fromUtf8(zip_get_name(z, static_cast<zip_uint64_t>(i), 0));
        zip_stat_t st;
        zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
        if (st.encryption_method != ZIP_EM_AES_256) l.last() += QStringLiteral(" (en clair)");
    }
    zip_close(z);
    return l;
}

QByteArray lit(const QString& zip, const QString& nom, const char* motDePasse)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY, &err);
    if (!z) return {};
    QByteArray octets;
    zip_file_t* f = motDePasse ? zip_fopen_encrypted(z, nom.toUtf8().constData(), 0, motDePasse)
                               : zip_fopen(z, nom.toUtf8().constData(), 0);
    if (f) {
        char tampon[4096];
        zip_int64_t n = 0;
        while ((n = zip_fread(f, tampon, sizeof tampon)) > 0) octets.append(tampon, static_cast<qsizetype>(n));
        if (n < 0) octets.clear();
        zip_fclose(f);
    }
    zip_close(z);
    return octets;
}

QByteArray empreinte(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class ArchivageLegal : public SocieteCloture
{
protected:
    void SetUp() override
    {
        SocieteCloture::SetUp();
        QDir(tmp.path()).mkpath(QStringLiteral("unite"));
        uniteLinux = tmp.path() + QStringLiteral("/unite");
        unite = vztest::dossierWindows(uniteLinux);
        societe.chemin = base();
        company::installeServicesSociete(&societe);
        session::installeServicesEditionsArchive(&editions);
        closing::installeMoteurArchivage();
        closing::CreeTablesArchive();
        ASSERT_TRUE(session::EnregistreMotDePasseArchive(QStringLiteral("Secret1")));
        const QString rep = donnees() + QStringLiteral("/SOC1/");
        ecrit(rep + QStringLiteral("Vide.txt"), QByteArray());
        ecrit(rep + QStringLiteral("Un.txt"), QByteArray(1, 'a'));
        ecrit(rep + QStringLiteral("Kilo.txt"), QByteArray(1024, 'b'));
        ecrit(rep + QStringLiteral("Kilo1.txt"), QByteArray(1025, 'c'));
        ecrit(rep + QStringLiteral(".cache"), QByteArray("cache"));
        QDir(rep).mkpath(QStringLiteral("SousDossier"));
        ecrit(rep + QStringLiteral("SousDossier/Dedans.txt"), QByteArray("x"));
    }
    void TearDown() override
    {
        closing::installeArchivageLegal(nullptr);
        session::installeServicesEditionsArchive(nullptr);
        company::installeServicesSociete(nullptr);
        SocieteCloture::TearDown();
    }

    closing::DemandeArchive demande(const QString& type = QStringLiteral("M"))
    {
        closing::DemandeArchive d;
        d.chemin = unite;
        d.dossier = QStringLiteral(" DOSS01 ");
        d.type = type;
        if (type == QLatin1String("M")) {
            d.cle = QStringLiteral("M200803");
            d.libelle = QStringLiteral("mars 2008 (Mensuel)");
            d.debut = vb::DateSerial(2008, 3, 1);
            d.fin = vb::DateSerial(2008, 3, 31);
        } else {
            d.cle = QStringLiteral("A200712");
            d.libelle = QStringLiteral("2007 (Annuel)");
            d.debut = vb::DateSerial(2007, 1, 1);
            d.fin = vb::DateSerial(2007, 12, 31);
        }
        return d;
    }
    QString dossierArchive(const QString& session = QStringLiteral("M200803")) const
    {
        return uniteLinux + QStringLiteral("/") + QFileInfo(tmp.path()).fileName() + QStringLiteral("/ARCHIVES/DOSS01/")
            + session + QStringLiteral("/DONNEES/SOC1");
    }
    QString zip(const QString& session = QStringLiteral("M200803")) const
    {
        return dossierArchive(session) + QStringLiteral("/ARCH_SOC1.zip");
    }
    QString boites()
    {
        QStringList l;
        for (const auto& b : ecran->boites()) l << b.texte;
        return l.join(u'|');
    }
    int lignes() { return vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM SysArchiveL"))); }
    bool archive(const closing::DemandeArchive& d, closing::HoteProgression& hote)
    {
        return closing::archivageLegal().CreeArchivePeriode(d, hote);
    }

    QString unite, uniteLinux;
    SocieteRouverte societe;
    EditionsFactices editions;
};

TEST_F(ArchivageLegal, UneArchiveMensuelleSeRelitAvecLeMotDePasseEtSeDecrit)
{
    Hote hote;
    ASSERT_TRUE(archive(demande(), hote)) << boites().toStdString();
    EXPECT_TRUE(hote.fini);
    EXPECT_EQ(societe.fermetures, 1);
    EXPECT_FALSE(core::base().DbDossier.isNothing()) << "the company is open again";

    // The folder holds the zip alone; every entry is encrypted, without a path.
    EXPECT_EQ(QDir(dossierArchive()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("ARCH_SOC1.zip") });
    QStringList noms = entrees(zip());
    noms.removeIf([](const QString& n) { return n.endsWith(QLatin1String(".ldb")); }); // the lock file, when held
    EXPECT_EQ(noms,
        (QStringList { QStringLiteral("Kilo.txt"), QStringLiteral("Kilo1.txt"), QStringLiteral("Un.txt"),
            QStringLiteral("Vide.txt"), QStringLiteral("Vurezo.mdb"), QStringLiteral("EdJourn.pdf"),
            QStringLiteral("EdJouCen.pdf"), QStringLiteral("EdBalance.pdf"), QStringLiteral("Gdlivre.pdf"),
            QStringLiteral("Archive.xml") }))
        << noms.join(u',').toStdString();
    EXPECT_EQ(lit(zip(), QStringLiteral("Kilo.txt"), "Secret1"), QByteArray(1024, 'b'));
    EXPECT_TRUE(lit(zip(), QStringLiteral("Kilo.txt"), "secret1").isEmpty()) << "letter case counts";
    EXPECT_TRUE(lit(zip(), QStringLiteral("Kilo.txt"), nullptr).isEmpty());

    // The descriptor: eight children in order, the password scrambled, sizes in kilobytes rounded up.
    const QByteArray xml = lit(zip(), QStringLiteral("Archive.xml"), "Secret1");
    ASSERT_FALSE(xml.isEmpty());
    EXPECT_FALSE(xml.contains("Secret1"));
    qorxml::Document doc;
    doc.LoadXml(QString::fromLatin1(xml));
    const qorxml::Element racine = doc.Root();
    EXPECT_EQ(racine.Name(), QStringLiteral("ARCHIVE"));
    QStringList enfants;
    for (const qorxml::Element& e : racine.Children()) enfants << e.Name();
    EXPECT_EQ(enfants,
        (QStringList { QStringLiteral("DATEARCHIVE"), QStringLiteral("PERIODE"), QStringLiteral("DEBPER"),
            QStringLiteral("FINPER"), QStringLiteral("POSTEPHY"), QStringLiteral("UTILDROIT"), QStringLiteral("PASSWD"),
            QStringLiteral("CONTENU") }));
    EXPECT_EQ(racine.GetChildText(QStringLiteral("PASSWD")), session::CrypteTexte(QStringLiteral("Secret1")));
    EXPECT_EQ(racine.GetChildText(QStringLiteral("PERIODE")), QStringLiteral("mars 2008 (Mensuel)"));
    EXPECT_EQ(racine.GetChildText(QStringLiteral("DEBPER")), QStringLiteral("01/03/2008"));
    EXPECT_EQ(racine.GetChildText(QStringLiteral("FINPER")), QStringLiteral("31/03/2008"));
    QStringList tailles;
    for (const qorxml::Element& f : racine.FirstChild(QStringLiteral("CONTENU")).Children())
        tailles << f.GetAttribute(QStringLiteral("NOM")) + u'=' + f.GetAttribute(QStringLiteral("TAILLE"));
    EXPECT_EQ(tailles.mid(0, 4),
        (QStringList { QStringLiteral("Kilo.txt=1"), QStringLiteral("Kilo1.txt=2"), QStringLiteral("Un.txt=1"),
            QStringLiteral("Vide.txt=0") }));
    EXPECT_EQ(tailles.size(), noms.size() + (entrees(zip()).size() - noms.size()) - 1) << "every file but itself";

    // One realised row, the descriptor as its content; the company's password stays, scrambled.
    EXPECT_EQ(lignes(), 1);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Session FROM SysArchiveL WHERE Realise <> 0"))), QStringLiteral("M200803"));
    EXPECT_FALSE(vb::CStr(valeur(QStringLiteral("SELECT Contenu FROM SysArchiveL"))).contains(QStringLiteral("Secret1")));
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Passwd FROM SysArchiveE"))),
        session::CrypteTexte(QStringLiteral("Secret1")));
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Dossier FROM SysArchiveE"))), QStringLiteral("DOSS01"));
    EXPECT_EQ(closing::DerniereSessionArchivee(), QStringLiteral("M200803"));

    // Again: the same row is edited.
    Hote encore;
    ASSERT_TRUE(archive(demande(), encore));
    EXPECT_EQ(lignes(), 1);
}

// The password is the company's: another user, on a workstation that never typed it, archives with it.
TEST_F(ArchivageLegal, UnAutreUtilisateurArchiveAvecLeMotDePasseDeLaSociete)
{
    QFile::remove(session::FichierMotsDePasseArchive());
    session::session().UtilisateurCourant = QStringLiteral("PAUL");
    Hote hote;
    ASSERT_TRUE(archive(demande(), hote)) << boites().toStdString();
    EXPECT_EQ(lit(zip(), QStringLiteral("Kilo.txt"), "Secret1"), QByteArray(1024, 'b'));
}

TEST_F(ArchivageLegal, UneArchiveAnnuelleNAPasDEditions)
{
    Hote hote;
    ASSERT_TRUE(archive(demande(QStringLiteral("A")), hote));
    const QStringList noms = entrees(zip(QStringLiteral("A200712")));
    EXPECT_FALSE(noms.join(u',').contains(QStringLiteral(".pdf"))) << noms.join(u',').toStdString();
    EXPECT_EQ(noms.last(), QStringLiteral("Archive.xml"));
}

TEST_F(ArchivageLegal, SansMotDePasseRienNEstFait)
{
    ASSERT_TRUE(session::EnregistreMotDePasseArchive(QString()));
    Hote hote;
    EXPECT_FALSE(archive(demande(), hote));
    EXPECT_TRUE(boites().contains(closing::MessageSansMotDePasse.mid(2)));
    EXPECT_FALSE(QFileInfo::exists(uniteLinux + QStringLiteral("/") + QFileInfo(tmp.path()).fileName()));
    EXPECT_EQ(lignes(), 0);
    EXPECT_EQ(hote.appels, 0);
}

// A stop at each step of a second run: the earlier archive stays byte for byte, nothing else is
// left in its folder, no row changes and the company is open.
TEST_F(ArchivageLegal, UnArretAChaqueEtapeLaisseLArchivePrecedenteIntacte)
{
    Hote premier;
    ASSERT_TRUE(archive(demande(), premier));
    const QByteArray avant = empreinte(zip());
    const QString contenu = vb::CStr(valeur(QStringLiteral("SELECT Contenu FROM SysArchiveL")));
    for (int etape = 1; etape <= 4; ++etape) {
        ecrit(donnees() + QStringLiteral("/SOC1/Nouveau.txt"), QByteArray("n"));
        Hote hote;
        hote.arretA = etape;
        EXPECT_FALSE(archive(demande(), hote)) << etape;
        EXPECT_TRUE(hote.fini) << etape;
        EXPECT_EQ(empreinte(zip()), avant) << etape;
        EXPECT_EQ(QDir(dossierArchive()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList { QStringLiteral("ARCH_SOC1.zip") })
            << etape;
        EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Contenu FROM SysArchiveL"))), contenu) << etape;
        EXPECT_FALSE(core::base().DbDossier.isNothing()) << etape;
    }
}

TEST_F(ArchivageLegal, UnPremierArretNeLaissePasLeDernierNiveauNiDeLigne)
{
    Hote hote;
    hote.arretA = 3;
    EXPECT_FALSE(archive(demande(), hote));
    EXPECT_FALSE(QFileInfo::exists(dossierArchive()));
    EXPECT_EQ(lignes(), 0);
    // The unit and the name stay recorded.
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Dossier FROM SysArchiveE"))), QStringLiteral("DOSS01"));
}

TEST_F(ArchivageLegal, UnDossierHostileNEstNiLuNiSuivi)
{
    // A link in place of the archive folder: refused, its target untouched.
    QDir(tmp.path()).mkpath(QStringLiteral("ailleurs"));
    QDir().mkpath(QFileInfo(dossierArchive()).path());
    ASSERT_TRUE(QFile::link(tmp.path() + QStringLiteral("/ailleurs"), dossierArchive()));
    Hote hote;
    EXPECT_FALSE(archive(demande(), hote));
    EXPECT_TRUE(QDir(tmp.path() + QStringLiteral("/ailleurs")).isEmpty());
    EXPECT_TRUE(boites().contains(QStringLiteral("lien")));
    EXPECT_EQ(lignes(), 0);

    // A file of the zip's name that is no zip, or a link of that name: replaced whole, never
    // followed.
    QFile::remove(dossierArchive());
    QDir().mkpath(dossierArchive());
    ecrit(tmp.path() + QStringLiteral("/cible.txt"), QByteArray("garde"));
    ASSERT_TRUE(QFile::link(tmp.path() + QStringLiteral("/cible.txt"), zip()));
    Hote deuxieme;
    ASSERT_TRUE(archive(demande(), deuxieme));
    EXPECT_FALSE(QFileInfo(zip()).isSymLink());
    EXPECT_EQ(contenu(tmp.path() + QStringLiteral("/cible.txt")), QByteArray("garde"));
    EXPECT_FALSE(lit(zip(), QStringLiteral("Archive.xml"), "Secret1").isEmpty());
}

TEST_F(ArchivageLegal, LeNomEtLaSessionNeSortentPasDeLeurNiveau)
{
    for (const char* nom : { "..", "A\\..\\..", "A/B", "C:", "" }) {
        closing::DemandeArchive d = demande();
        d.dossier = QString::fromLatin1(nom);
        EXPECT_EQ(closing::RepertoireArchiveSession(unite, d.dossier, d.cle), QString()) << nom;
        Hote hote;
        EXPECT_FALSE(archive(d, hote)) << nom;
    }
    closing::DemandeArchive d = demande();
    d.cle = QStringLiteral("..");
    Hote hote;
    EXPECT_FALSE(archive(d, hote));
    EXPECT_EQ(lignes(), 0);
    // "D:" and "D:\" are one unit; a unit that is no folder is refused.
    EXPECT_EQ(closing::RepertoireArchiveSession(QStringLiteral("D:"), QStringLiteral("DOSS01"), QStringLiteral("M200503")),
        closing::RepertoireArchiveSession(QStringLiteral("D:\\"), QStringLiteral("DOSS01"), QStringLiteral("M200503")));
    EXPECT_TRUE(closing::RepertoireArchiveSession(QStringLiteral("D:"), QStringLiteral("DOSS01"), QStringLiteral("M200503"))
                    .endsWith(QStringLiteral("\\ARCHIVES\\DOSS01\\M200503\\DONNEES\\SOC1\\")));
    EXPECT_FALSE(closing::RefusUnite(unite + QStringLiteral("\\absent")).isEmpty());
    EXPECT_TRUE(closing::RefusUnite(unite + QStringLiteral("\\")).isEmpty());
}

// "\\" + this computer is a unit as it is: its share is made where this computer keeps its
// shares. Another server must be there.
TEST_F(ArchivageLegal, CetOrdinateurEstUneUniteTelleQuelle)
{
    closing::DemandeArchive d = demande();
    d.chemin = QStringLiteral("\\\\") + win::GetComputerName();
    EXPECT_EQ(closing::RefusUnite(d.chemin), QString());
    Hote hote;
    ASSERT_TRUE(archive(d, hote)) << boites().toStdString();
    const QString zip = racine() + QStringLiteral("/reseau/") + win::GetComputerName() + u'/' + QFileInfo(tmp.path()).fileName()
        + QStringLiteral("/ARCHIVES/DOSS01/M200803/DONNEES/SOC1/ARCH_SOC1.zip");
    EXPECT_FALSE(lit(zip, QStringLiteral("Archive.xml"), "Secret1").isEmpty());
    EXPECT_FALSE(closing::RefusUnite(QStringLiteral("\\\\AUTRESERVEUR")).isEmpty());
}

TEST_F(ArchivageLegal, LesCodesDeCompressionEtLeursMessages)
{
    const struct
    {
        int code;
        const char* message;
    } cas[] = {
        { 0, "" },
        { 40, "Certains fichiers n'ont pu être décompressés. L'archivage est annulé." },
        { 100, "Fichier introuvable ou corrompu. L'archivage est annulé." },
        { 110, "Fichier introuvable ou corrompu. L'archivage est annulé." },
        { 150, "Le disque est plein. L'archivage est annulé." },
        { 190, "Procédure interrompue par l'utilisateur. L'archivage est annulé." },
        { 290, "Erreur de lecture. L'archivage est annulé." },
        { 300, "Erreur d'écriture. L'archivage est annulé." },
        { 310, "Impossible de créer le fichier de sauvegarde sur cette unité. L'archivage est annulé." },
        { 400, "Un ou plusieurs fichiers d'archivage sont verrouillés. L'archivage est annulé.@@Fermez les logiciels "
               "ouverts sur votre poste et relancez l'archivage." },
        { 420, "Le disque inséré n'est pas le bon. L'archivage est annulé." },
        { 430, "Opération illegale(multidisk bad call). L'archivage est annulé." },
        { 77, "Erreur: 77. L'archivage est annulé." },
    };
    for (const auto& c : cas) EXPECT_EQ(closing::MessageErreurArchivage(c.code), QString::fromUtf8(c.message)) << c.code;
}

} // namespace

namespace {

TEST_F(ArchivageLegal, LHistoriqueMontreChaqueSessionOuDitQuIlNYEnAPas)
{
    const QString dossier = tmp.path() + QStringLiteral("/travail");
    QDir().mkpath(dossier);
    EXPECT_EQ(closing::EcritHistoriqueArchives(dossier), QString());
    EXPECT_EQ(boites(), closing::MessageAucunHistorique.mid(1));
    EXPECT_FALSE(QFileInfo::exists(dossier + QStringLiteral("/HistoArchi.html")));

    // A workstation name with a quote stays a value.
    core::EcritIni(QStringLiteral("Réseau"), core::programme().NumPoste, QStringLiteral("POSTE D'ACCUEIL"));
    execute(QStringLiteral("INSERT INTO SysArchiveL (Dossier, Session, Type, Realise, DebPer, FinPer, DateArchive, Chemin) "
                           "VALUES ('DOSS01', 'M200803', 'M', True, #3/1/2008#, #3/31/2008#, #4/2/2008#, 'D:\\A\\')"));
    execute(QStringLiteral("INSERT INTO SysArchiveL (Dossier, Session, Type, Realise, DebPer, FinPer, DateArchive, Chemin) "
                           "VALUES ('DOSS01', 'E200709', 'E', False, #10/1/2006#, #9/30/2007#, #4/2/2008#, 'D:\\B\\')"));
    const QString html = closing::EcritHistoriqueArchives(dossier);
    ASSERT_FALSE(html.isEmpty());
    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(page.contains(QStringLiteral("<title>Historique des archivages</title>")));
    EXPECT_EQ(page.count(QStringLiteral("<tr>")), 3 + 1 + 1 + 2) << "title, spacer, header and one row per session";
    EXPECT_LT(page.indexOf(QStringLiteral("Exercice")), page.indexOf(QStringLiteral("Mensuel"))) << "by the end of the period";
    EXPECT_TRUE(page.contains(QStringLiteral("Réalisé")));
    EXPECT_TRUE(page.contains(QStringLiteral("Refusé")));
    EXPECT_TRUE(page.contains(QStringLiteral("01-03-2008/31-03-2008")));
    EXPECT_EQ(page.count(QStringLiteral("POSTE D'ACCUEIL")), 2);
    // The style sheet names the classes the page uses.
    EXPECT_TRUE(page.contains(QStringLiteral("class=\"CelluleNormal\"")));
    EXPECT_TRUE(page.contains(QStringLiteral("<th class=\"CelluleEntete\">Date archive</th>")));
    EXPECT_TRUE(contenu(dossier + QStringLiteral("/HistoArchi.css")).contains(".CelluleNormal"));
    for (const char* image : { "Rapport_Bandeau.bmp", "Rapport_Titre.bmp", "Rapport_Degrade.bmp" })
        EXPECT_TRUE(contenu(dossier + u'/' + QString::fromLatin1(image)).startsWith("BM")) << image;
    // The title's blend, 8 pixels wide (a row of 24 bytes), rows bottom up in blue, green, red: its
    // channels run above 127 and keep their value.
    const QByteArray titre = contenu(dossier + QStringLiteral("/Rapport_Titre.bmp"));
    ASSERT_EQ(titre.size(), 54 + 24 * 40);
    EXPECT_EQ(titre.mid(54, 3), QByteArray("\xFF\xD8\xC8")) << "bottom row";
    EXPECT_EQ(titre.mid(54 + 24 * 20, 3), QByteArray("\xFF\xEC\xE4")) << "a row between";
    EXPECT_EQ(titre.mid(54 + 24 * 39, 3), QByteArray("\xFF\xFF\xFF")) << "top row";
}

} // namespace

namespace {

// An accounting company linked to this one: its realised sessions not known here are offered;
// refused, they are recorded here as refused and offered again by the wizard.
TEST_F(ArchivageLegal, LeModeLieRecoitLesSessionsDeLaComptabilite)
{
    const QString compta = donnees() + QStringLiteral("/Compta.mdb");
    // The accounting company's one settings row.
    execute(QStringLiteral("DELETE FROM SysArchiveE"));
    execute(QStringLiteral("INSERT INTO SysArchiveE (Chemin, Dossier) VALUES ('D:', 'CPT01')"));
    for (const char* s : { "M200801", "M200802" })
        execute(QStringLiteral("INSERT INTO SysArchiveL (Dossier, Session, LibelPeriode, Type, Realise, DebPer, FinPer) "
                               "VALUES ('CPT01', '%1', 'mois', 'M', True, #1/1/2008#, #1/31/2008#)")
                    .arg(QString::fromLatin1(s)));
    execute(QStringLiteral("INSERT INTO SysArchiveL (Dossier, Session, Type, Realise) VALUES ('CPT01', 'M200803', 'M', False)"));
    societe.FermeDossier();
    ASSERT_TRUE(QFile::copy(base(), compta));
    societe.OuvreSte(false, false, {});
    execute(QStringLiteral("DELETE FROM SysArchiveL"));
    execute(QStringLiteral("DELETE FROM SysArchiveE"));
    // This company already archived February under the accounting's name.
    execute(QStringLiteral("INSERT INTO SysArchiveE (Chemin, Dossier) VALUES ('D:', 'CPT01')"));
    execute(QStringLiteral("INSERT INTO SysArchiveL (Dossier, Session, Type, Realise) VALUES ('CPT01', 'M200802', 'M', True)"));

    dao::Database db = dao::DBEngine().OpenDatabase(compta);
    EXPECT_EQ(closing::SessionsEnAttente(db), QStringLiteral("M200801"));

    // "&Plus tard": nothing recorded; "&Non": the session recorded as refused, with the question.
    ecran->reponds(3);
    EXPECT_EQ(closing::ProposeArchivage(compta, QString(), &db), 3);
    EXPECT_EQ(lignes(), 1);
    ecran->reponds(2);
    EXPECT_EQ(closing::ProposeArchivage(compta, QString(), &db), 2);
    EXPECT_EQ(lignes(), 2);
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM SysArchiveL WHERE Session = 'M200801' AND Realise = False "
                                             "AND Avertissement LIKE '*archives réalisées en comptabilité*'"))),
        1);
    EXPECT_TRUE(vb::CStr(valeur(QStringLiteral("SELECT Chemin FROM SysArchiveL WHERE Session = 'M200801'")))
                    .endsWith(QStringLiteral("\\ARCHIVES\\CPT01\\M200801\\DONNEES\\SOC1\\")));
    EXPECT_TRUE(closing::SessionArchiveConnue(QStringLiteral("CPT01"), QStringLiteral("M200801")));
    EXPECT_FALSE(closing::SessionArchiveRealisee(QStringLiteral("CPT01"), QStringLiteral("M200801")));
    EXPECT_EQ(closing::SessionsEnAttente(db), QString());
    db.Close();
    EXPECT_EQ(closing::VerifieSessionsComptabilite(vztest::dossierWindows(compta)), 0) << "nothing pending any more";
    EXPECT_EQ(closing::VerifieSessionsComptabilite(QString()), 0);
}

} // namespace

namespace {

// Another workstation in the company: its files are not read, nothing is left, the company stays
// open here, the user is told of locked files; once it is gone the archive is made.
TEST_F(ArchivageLegal, UnAutrePosteDansLeDossierEmpecheLArchive)
{
    auto b = autrePoste();
    ASSERT_FALSE(b->commande(QStringLiteral("init")).isEmpty());
    ASSERT_EQ(b->commande(QStringLiteral("cle SOC1")), QStringLiteral("OK"));
    ASSERT_EQ(b->commande(QStringLiteral("reserve -1|")), QStringLiteral("OK"));
    Hote hote;
    EXPECT_FALSE(archive(demande(), hote));
    EXPECT_TRUE(hote.fini);
    EXPECT_EQ(societe.fermetures, 0);
    EXPECT_FALSE(QFileInfo::exists(dossierArchive()));
    EXPECT_EQ(lignes(), 0);
    // One box: the locked files, under the run's title.
    ASSERT_EQ(ecran->boites().size(), 1) << boites().toStdString();
    EXPECT_EQ(ecran->boites().at(0).texte, closing::MessageFichiersVerrouilles.mid(1).replace(u'@', u'\n'));
    EXPECT_EQ(ecran->boites().at(0).titre, closing::TitreArchivageImpossible);
    EXPECT_EQ(b->commande(QStringLiteral("libere")), QStringLiteral("OK"));
    Hote encore;
    EXPECT_TRUE(archive(demande(), encore)) << boites().toStdString();
}

} // namespace

namespace {

// A progress host whose workstation dies at its n-th call.
class HoteTue : public closing::HoteProgression
{
public:
    int tueA = 0;
    int appels = 0;
    bool SetProgress(long, const QString&) override { return etape(); }
    bool DoProgress(const QString&, const QString&) override { return etape(); }
    bool etape()
    {
        if (++appels == tueA) ::raise(SIGKILL);
        return true;
    }
};

// A workstation killed at each step of a second run: the earlier archive stays whole under its
// name, no half zip, the session row as it was, the company readable; the next run puts the
// folder in order. Killed once the new zip is in place, the new archive is whole.
TEST_F(ArchivageLegal, UnPosteTueAChaqueEtapeNeLaissePasDArchiveAMoitie)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    Hote premier;
    ASSERT_TRUE(archive(demande(), premier));
    const QByteArray avant = empreinte(zip());
    const QString contenu = vb::CStr(valeur(QStringLiteral("SELECT Contenu FROM SysArchiveL")));
    for (int etape = 1; etape <= 5; ++etape) {
        ecrit(donnees() + QStringLiteral("/SOC1/Nouveau.txt"), QByteArray::number(etape));
        EXPECT_EXIT(
            {
                HoteTue h;
                h.tueA = etape;
                closing::archivageLegal().CreeArchivePeriode(demande(), h);
                std::_Exit(0);
            },
            testing::KilledBySignal(SIGKILL), "")
            << etape;
        if (etape < 5) EXPECT_EQ(empreinte(zip()), avant) << etape;
        EXPECT_FALSE(QFileInfo::exists(zip() + QStringLiteral(".tmp"))) << etape;
        EXPECT_FALSE(lit(zip(), QStringLiteral("Archive.xml"), "Secret1").isEmpty()) << etape;
        EXPECT_EQ(lignes(), 1) << etape;
        EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Contenu FROM SysArchiveL"))), contenu) << etape;
    }
    Hote fin;
    ASSERT_TRUE(archive(demande(), fin));
    EXPECT_EQ(QDir(dossierArchive()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("ARCH_SOC1.zip") });
}

} // namespace

namespace {

// A progress host that acts once the compression is under way: `avantCompression` at its step,
// and the workstation dies when the zip written reaches `tueA` percent.
class HoteCompression : public closing::HoteProgression
{
public:
    std::function<void()> avantCompression;
    int tueA = -1;
    bool DoProgress(const QString&, const QString& texte) override
    {
        if (texte == QLatin1String("Compression des fichiers") && avantCompression) avantCompression();
        return true;
    }
    void AvanceCompression(int pourcentage) override
    {
        if (tueA >= 0 && pourcentage >= tueA && pourcentage < 100) ::raise(SIGKILL);
    }
};

class ArchivageInterrompu : public ArchivageLegal
{
protected:
    void SetUp() override
    {
        ArchivageLegal::SetUp();
        // Data that does not compress, so that the zip is written in many steps.
        QByteArray bruit(2 << 20, '\0');
        QRandomGenerator graine(99);
        graine.fillRange(reinterpret_cast<quint32*>(bruit.data()), bruit.size() / 4);
        ecrit(donnees() + QStringLiteral("/SOC1/Pieces.bin"), bruit);
        Hote premier;
        ASSERT_TRUE(archive(demande(), premier)) << boites().toStdString();
        avant = empreinte(zip());
        contenuAvant = vb::CStr(valeur(QStringLiteral("SELECT Contenu FROM SysArchiveL")));
        ecrit(donnees() + QStringLiteral("/SOC1/Nouveau.txt"), QByteArray("n"));
    }
    // The earlier archive whole under its name, its row as it was, the company opened again.
    void resteCommeAvant()
    {
        EXPECT_EQ(empreinte(zip()), avant);
        EXPECT_FALSE(lit(zip(), QStringLiteral("Archive.xml"), "Secret1").isEmpty());
        EXPECT_EQ(lignes(), 1);
        EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Contenu FROM SysArchiveL"))), contenuAvant);
        societe.FermeDossier();
        societe.OuvreSte(false, false, {});
        EXPECT_EQ(lignes(), 1) << "the company opens again";
    }
    QStringList dossier() const
    {
        return QDir(dossierArchive()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QByteArray avant;
    QString contenuAvant;
};

// The unit fills up while the zip is written (a file size limit in a workstation of its own): the
// disk-full message, nothing of the run left, the earlier archive as it was.
TEST_F(ArchivageInterrompu, UnDisquePleinPendantLaCompressionLaisseLArchivePrecedente)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    const rlim_t limite = static_cast<rlim_t>(QFileInfo(base()).size() + (256 << 10));
    EXPECT_EXIT(
        {
            HoteCompression h;
            h.avantCompression = [limite] {
                std::signal(SIGXFSZ, SIG_IGN);
                rlimit r;
                r.rlim_cur = r.rlim_max = limite;
                ::setrlimit(RLIMIT_FSIZE, &r);
            };
            const bool fait = archive(demande(), h);
            const bool dit = boites().contains(QStringLiteral("Le disque est plein. L'archivage est annulé."));
            std::_Exit(!fait && dit ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    resteCommeAvant();
    EXPECT_EQ(dossier(), QStringList { QStringLiteral("ARCH_SOC1.zip") });
}

// A workstation killed halfway through the zip: its half-written file is never under the archive's
// name, and the next run clears it away.
TEST_F(ArchivageInterrompu, UnPosteTueAuMilieuDeLaCompressionNeLaissePasDArchiveAMoitie)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            HoteCompression h;
            h.tueA = 40;
            archive(demande(), h);
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGKILL), "");
    resteCommeAvant();
    EXPECT_GT(dossier().size(), 1) << "killed while writing: its file is left beside the archive";
    Hote suite;
    ASSERT_TRUE(archive(demande(), suite)) << boites().toStdString();
    EXPECT_EQ(dossier(), QStringList { QStringLiteral("ARCH_SOC1.zip") });
    EXPECT_NE(empreinte(zip()), avant);
}

// A workstation killed halfway through the zip, or just before the zip takes the archive's name:
// the next start of the program clears what the run left on the archive unit, and the earlier
// archive stays as it was.
TEST_F(ArchivageInterrompu, CeQueLaisseUnPosteTueEstRetireAuDemarrageSuivant)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    for (const bool auRenommage : { false, true }) {
        EXPECT_EXIT(
            {
                HoteCompression h;
                if (auRenommage)
                    win::definitArretRenommage([](const QString&, const QString& vers) {
                        if (vers.endsWith(QLatin1String("ARCH_SOC1.zip"))) ::raise(SIGKILL);
                    });
                else
                    h.tueA = 40;
                archive(demande(), h);
                std::_Exit(0);
            },
            testing::KilledBySignal(SIGKILL), "")
            << auRenommage;
        EXPECT_GT(dossier().size(), 1) << auRenommage;
        EXPECT_EQ(closing::RepriseArchivages(core::programme().RepDonnees), 1) << auRenommage;
        EXPECT_EQ(dossier(), QStringList { QStringLiteral("ARCH_SOC1.zip") }) << auRenommage;
        EXPECT_EQ(QDir(donnees()).entryList({ QStringLiteral("*.encours") }, QDir::Files | QDir::Hidden),
            QStringList())
            << auRenommage;
        resteCommeAvant();
        EXPECT_EQ(closing::RepriseArchivages(core::programme().RepDonnees), 0) << auRenommage;
    }
}

} // namespace
