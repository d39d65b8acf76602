// A general ledger printed to PDF by the edition run against reading the same rows through the
// data engine, in the same run: the ledger's model (page header, foot with the total carried
// forward, account header, detail with its running balance, account total, grand total) and its
// script walk the entries of 20,000 accounts; the baseline opens the same query and reads the same
// fields of every row. Peak memory is taken after a tenth of the lines and after all of them.
// The same edition is also run into a device that only counts what it is given (its fonts
// measured as fixed-pitch), so that the engine's own work per record is seen apart from the PDF's.
// Run on demand (offscreen): QT_QPA_PLATFORM=offscreen bench_grandlivre [lines] [compte]; with
// "compte" only the run into the counting device and the baseline (to profile the engine alone).

#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "platform/dao/dao.h"
#include "platform/dao/transaction.h"
#include "platform/vb/convention.h"
#include "platform/win/machine.h"
#include "print/deroulement.h"
#include "print/etat.h"
#include "print/fenetres/peripheriques.h"
#include "print/impression.h"
#include "print/peripherique.h"
#include "print/rendu.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

using vb::Variant;

double cpuMs()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

long picKo()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

const QString Script = QStringLiteral(
    "PageDef \"HautPage...BasPage\"\n"
    "Ecr = Requete(Proprietaire(\"INITSQL\")) : Cpt = \"\" : Solde = 0\n"
    "Pour Chaque Ecr\n"
    " Si Proprietaire(\"ESTOK\", Ecr.Numero) Alors\n"
    "  Si Ecr.Compte <> Cpt Alors\n"
    "   ImprimerDifferes\n"
    "   Cpt = Ecr.Compte : Solde = Proprietaire(\"GETREPORT\", Cpt)\n"
    "   Si ESPACEINSUFFISANT(\"EnteteCompte,Detail,Detail\") Alors EJECTEPAGE\n"
    "   Imprimer \"EnteteCompte...TotalCompte\" Différé\n"
    "  Fin Si\n"
    "  Solde = Solde + Ecr.Debit - Ecr.Credit\n"
    "  Imprimer Detail\n"
    " Fin Si\n"
    "Boucler\n"
    "ImprimerDifferes\n"
    "Imprimer TotalGeneral\n");

class Grandlivre : public print::ProprietaireImpression
{
public:
    Variant Proprietaire(const QString& verbe, QList<Variant>&) override
    {
        if (verbe == QLatin1String("INITSQL")) return Variant(sql);
        if (verbe == QLatin1String("ESTOK")) return Variant(true);
        return Variant(0.0);
    }
    QString sql;
};

// An A4 device at the PDF's resolution whose surface only counts the texts and the strokes.
class SurfaceCompteur : public print::SurfaceBloc
{
public:
    void selectionne(const print::DescriptionFonte& fonte) override { m_hauteur = std::max(1, std::abs(fonte.hauteur)); }
    QSize mesure(const QString& texte) const override
    {
        return texte.isEmpty() ? QSize(0, 0) : QSize(int(texte.size()) * m_hauteur / 2, m_hauteur);
    }
    void dessine(int, int, const QString& texte, int, const QRect&) override { caracteres += texte.size(); }
    void decoupe(const QRect&) override { ++traits; }
    void peint(const QRect&, long) override { ++traits; }
    void couleurTexte(long) override { }
    void rectangle(const QRect&, long, int, long, int) override { ++traits; }
    void ligne(const QPoint&, const QPoint&, long, int) override { ++traits; }
    bool image(const QByteArray&, const QRect&) override { return true; }
    qint64 caracteres = 0;
    qint64 traits = 0;

private:
    int m_hauteur = 1;
};

class PeripheriqueCompteur : public print::Peripherique
{
public:
    explicit PeripheriqueCompteur(SurfaceCompteur& surface)
        : m_surface(surface)
    {
    }
    print::MesuresPeripherique mesures() const override
    {
        print::MesuresPeripherique m;
        m.pointsParPouceX = m.pointsParPouceY = 600;
        m.largeurPhysique = m.largeurImprimable = 4961;
        m.hauteurPhysique = m.hauteurImprimable = 7016;
        return m;
    }
    bool debutDocument(const QString&, const QString&) override { return true; }
    bool debutPage() override
    {
        ++pages;
        m_pageOuverte = true;
        return true;
    }
    void finPage() override { m_pageOuverte = false; }
    bool finDocument() override { return true; }
    void abandonne() override { }
    void texte(int, int, const QString& t, const print::Fonte&) override { m_surface.caracteres += t.size(); }
    int largeurTexte(const QString& t, const print::Fonte& f) const override { return int(t.size() * f.taille * 4); }
    print::SurfaceBloc* surface() override { return m_pageOuverte ? &m_surface : nullptr; }
    print::SurfaceBloc* surfaceMesure() override { return &m_surface; }
    int pages = 0;

private:
    SurfaceCompteur& m_surface;
    bool m_pageOuverte = false;
};

class FabriqueCompteur : public print::FabriquePeripheriques
{
public:
    std::unique_ptr<print::Peripherique> cree(const print::DemandePeripherique&) override
    {
        return std::make_unique<PeripheriqueCompteur>(surface);
    }
    SurfaceCompteur surface;
};

class Services : public print::ServicesImpressionFenetres
{
public:
    bool PrepareEdition(print::TravailImpression&, int&) override
    {
        print::ChargeModeleEdition(modele);
        return false;
    }
    print::ModeleEdition modele;
};

print::ControleModele texte(int gauche, int droite, int type, const char* libelle, const char* source = "",
    const char* champ = "", int options = 0, const char* format = "")
{
    print::ControleModele c;
    c.type = type;
    c.gauche = gauche;
    c.droite = droite;
    c.haut = 2;
    c.bas = 14;
    c.libelle = libelle;
    c.source = source;
    c.champ = champ;
    c.options = options;
    c.format = format;
    c.cadrage = type == print::ControleLibelle ? 0 : 2;
    return c;
}

print::ModeleEdition modele()
{
    print::ModeleEdition m;
    auto bloc = [&m](const char* nom, int hauteur, const QList<print::ControleModele>& controles) {
        print::BlocModele b;
        b.nom = nom;
        b.hauteur = hauteur;
        for (const print::ControleModele& c : controles) {
            b.controles << qint32(m.controles.size());
            m.controles << c;
        }
        b.bords = QByteArray(controles.size(), ' ');
        m.blocs << b;
    };
    using print::ControleChamp;
    using print::ControleLibelle;
    const char* montant = "#,0.00;-#,0.00";
    bloc("HautPage", 30, { texte(0, 300, ControleLibelle, "Grand livre"), texte(500, 700, ControleLibelle, "Page [Page]") });
    bloc("BasPage", 20,
        { texte(0, 300, ControleLibelle, "A reporter"),
            texte(500, 600, ControleChamp, "", "Ecr", "Debit", print::StatistiqueCumul, montant) });
    bloc("EnteteCompte", 20, { texte(0, 300, ControleChamp, "", "Ecr", "Compte") });
    // The running balance is the script's variable, shown by a label.
    auto solde = texte(620, 700, ControleLibelle, "[Solde]");
    bloc("Detail", 16,
        { texte(0, 80, ControleChamp, "", "Ecr", "Numero"), texte(90, 380, ControleChamp, "", "Ecr", "Libelle"),
            texte(400, 500, ControleChamp, "", "Ecr", "Debit", 0, montant),
            texte(510, 610, ControleChamp, "", "Ecr", "Credit", 0, montant), solde });
    bloc("TotalCompte", 20,
        { texte(0, 300, ControleLibelle, "Total du compte"),
            texte(400, 500, ControleChamp, "", "Ecr", "Debit", print::StatistiqueSomme, montant) });
    bloc("TotalGeneral", 20,
        { texte(0, 300, ControleLibelle, "Total général"),
            texte(400, 500, ControleChamp, "", "Ecr", "Debit", print::StatistiqueCumul, montant) });
    return m;
}

void remplit(dao::Database& db, int lignes, int comptes)
{
    db.Execute(QStringLiteral("CREATE TABLE Ecr (Numero LONG, Compte TEXT(10), Libelle TEXT(30), Debit DOUBLE, Credit DOUBLE)"),
        dao::dbFailOnError);
    db.Execute(QStringLiteral("CREATE INDEX Ordre ON Ecr (Compte, Numero)"), dao::dbFailOnError);
    db.Execute(QStringLiteral("CREATE TABLE DefSte (Nom TEXT(50))"), dao::dbFailOnError);
    db.Execute(QStringLiteral("INSERT INTO DefSte (Nom) VALUES ('Banc')"), dao::dbFailOnError);
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("Ecr"), dao::dbOpenTable);
    dao::Transaction t(dao::DBEngine().Workspaces(0));
    for (int i = 0; i < lignes; ++i) {
        rs.AddNew();
        rs(QStringLiteral("Numero")).setValue(Variant(i));
        rs(QStringLiteral("Compte")).setValue(Variant(QStringLiteral("%1").arg(401000 + i % comptes)));
        rs(QStringLiteral("Libelle")).setValue(Variant(QStringLiteral("Facture %1").arg(i)));
        rs(QStringLiteral("Debit")).setValue(Variant((i % 3) ? 120.5 : 0.0));
        rs(QStringLiteral("Credit")).setValue(Variant((i % 3) ? 0.0 : 80.25));
        rs.Update();
    }
    t.valide();
    rs.Close();
}

QString requete(int lignes)
{
    return QStringLiteral("SELECT * FROM Ecr WHERE Numero < %1 ORDER BY Compte, Numero").arg(lignes);
}

double imprime(const QString& fichier, int lignes, print::FabriquePeripheriques* compteur = nullptr)
{
    print::Etat etat;
    print::installeEtat(&etat);
    print::FabriquePeripheriquesQt pdf;
    print::FabriquePeripheriques& fabrique = compteur ? *compteur : pdf;
    Services services;
    services.modele = modele();
    Grandlivre proprietaire;
    proprietaire.sql = requete(lignes);
    etat.Fabrique = &fabrique;
    etat.Services = &services;
    print::TravailImpression t;
    t.TypeEdition = QStringLiteral("GDLIVRE");
    t.ModeSortie = QStringLiteral("P");
    t.FichierPDF = fichier;
    t.Titre = QStringLiteral("Grand livre");
    t.Script = Script;
    t.Proprietaire = &proprietaire;
    const double d = cpuMs();
    print::ImprimeEdition(t);
    const double duree = cpuMs() - d;
    print::installeEtat(nullptr);
    return duree;
}

double lit(dao::Database& db, int lignes)
{
    const double d = cpuMs();
    dao::Recordset rs = db.OpenRecordset(requete(lignes), dao::dbOpenSnapshot, dao::dbReadOnly);
    double total = 0;
    qsizetype longueur = 0;
    const QStringList champs { QStringLiteral("Numero"), QStringLiteral("Compte"), QStringLiteral("Libelle"),
        QStringLiteral("Debit"), QStringLiteral("Credit") };
    QList<dao::Field> f;
    for (const QString& c : champs) f << rs(c);
    while (!rs.Eof()) {
        total += vb::CDbl(f[0].Value()) + vb::CDbl(f[3].Value()) - vb::CDbl(f[4].Value());
        longueur += vb::CStr(f[1].Value()).size() + vb::CStr(f[2].Value()).size();
        rs.MoveNext();
    }
    rs.Close();
    if (total == 42 && longueur == 42) std::printf("\n");
    return cpuMs() - d;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int lignes = argc > 1 ? std::max(1000, atoi(argv[1])) : 1000000;
    QTemporaryDir dossier;
    win::definitRacineMachine(dossier.path());
    vb::reinitialiseConvention();
    core::EcranScript ecran;
    dao::Database db = dao::DBEngine().CreateDatabase(dossier.filePath(QStringLiteral("bench.mdb")));
    remplit(db, lignes, 20000);
    core::base().DbDossier = db;
    const QString pdf = dossier.filePath(QStringLiteral("grandlivre.pdf"));

    // The baseline is read twice after the editions (so that it leaves the peak of memory alone),
    // the faster counting: what the caches keep of an earlier read counts for neither side.
    const bool compteSeul = argc > 2 && QByteArray(argv[2]) == "compte";
    const auto litReference = [&db, lignes] { return std::min(lit(db, lignes), lit(db, lignes)); };
    FabriqueCompteur compteur;
    if (compteSeul) {
        const double sansPdf = imprime(pdf, lignes, &compteur);
        const double lecture = litReference();
        std::printf("Grand livre de %d lignes vers un périphérique qui compte   moteur %9.0f ms   lecture des lignes %9.0f ms   "
                    "rapport %5.2f\n",
            lignes, sansPdf, lecture, sansPdf / lecture);
        core::base().DbDossier = dao::Database();
        return 0;
    }
    const double moteurDixieme = imprime(pdf, lignes / 10);
    const long picDixieme = picKo();
    const double moteur = imprime(pdf, lignes);
    const long pic = picKo();
    const double sansPdf = imprime(pdf + QStringLiteral(".compte"), lignes, &compteur);
    const double lecture = litReference();
    std::printf("Grand livre de %d lignes en PDF (%lld octets)   moteur %9.0f ms   lecture des lignes %9.0f ms   "
                "rapport %5.2f (cible <= 3.0)\n",
        lignes, QFile(pdf).size(), moteur, lecture, moteur / lecture);
    std::printf("Le même vers un périphérique qui compte (%lld caractères)    moteur %9.0f ms   lecture des lignes %9.0f ms   "
                "rapport %5.2f\n",
        compteur.surface.caracteres, sansPdf, lecture, sansPdf / lecture);
    std::printf("Mémoire de crête : %d lignes %ld Ko (moteur %.0f ms), %d lignes %ld Ko   rapport %4.2f (cible <= 1.2)\n",
        lignes / 10, picDixieme, moteurDixieme, lignes, pic, double(pic) / double(picDixieme));
    core::base().DbDossier = dao::Database();
    return 0;
}
