// The legal archive of a company of 1,000,000 entry lines over a fiscal year, in two measures, each
// against a baseline in the same run:
// - the fiscal year, the four editions faked (a PDF of 1 MB each), against zipping the same files
//   with libzip alone, each entry encrypted with AES-256 under the same password (target 1.3);
// - a month, the four editions printed to PDF for real by their criteria windows through the
//   print engine, against printing the same editions the same way into another folder and zipping
//   the same files with libzip AES-256 alone (target 1.2).
// Prints the processor time of each and the ratios. Run on demand (offscreen):
//   QT_QPA_PLATFORM=offscreen bench_archivage [entry lines, 1000000 by default]

#include "bench/echec.h"
#include "bench/mesure.h"
#include "bench/societe_bench.h"
#include "closing/archivagelegal.h"
#include "company/societes.h"
#include "core/fenetres/ecranfenetres.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "platform/dao/dao.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "dialogs/fenetres/enregistrement.h"
#include "installation/installation.h"
#include "platform/forms/pilote.h"
#include "print/etat.h"
#include "print/fenetres/peripheriques.h"
#include "print/impression.h"
#include "session/editions.h"
#include "session/editionslegales.h"
#include "statements/fenetres/enregistrement.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <zip.h>

namespace {

// Stands in for the print engine in the first measure, so the year's archive is timed without the
// cost of printing. main also calls the same object directly to make the baseline's four files,
// which gives both sides PDFs of identical content.
class EditionsFactices : public session::ServicesEditionsArchive
{
public:
    void ImprimeEditionArchive(const session::DemandeEditionArchive& d) override
    {
        // The request carries a Windows path, as main builds it with cheminWindows, so it has to
        // be turned back before QFile can open it.
        QFile f(win::cheminLinux(d.FichierPDF));
        if (!f.open(QIODevice::WriteOnly)) return;
        QByteArray page("%PDF-1.4\n");
        while (page.size() < (1 << 20)) page += "BT /F1 9 Tf 40 800 Td (Journal 401000 Fournisseur 1234,56) Tj ET\n";
        // The loop stops once the page reaches 1 << 20 = 1,048,576 bytes, so the file overshoots 1
        // MB by less than one appended line.
        f.write(page);
    }
};

// Lets the archiving code close and reopen the company's database through the service interface.
// chemin must be set before OuvreSte is called, since that is the path it opens.
class Societe : public company::ServicesSociete
{
public:
    QString chemin;
    void FermeDossier() override
    {
        // Closing alone would leave the closed object in the shared state, so an empty Database
        // then takes its place until OuvreSte assigns the reopened one.
        core::base().DbDossier.Close();
        core::base().DbDossier = dao::Database();
    }
    // The arguments are ignored because the bench has a single company, whose file is the one in
    // chemin.
    void OuvreSte(bool, bool, const QVariant&) override { core::base().DbDossier = dao::DBEngine().OpenDatabase(chemin); }
};

// The baseline: the same files into one zip, AES-256, nothing else.
bool zipSeul(const QStringList& fichiers, const QString& cible, const char* motDePasse)
{
    int err = 0;
    // ZIP_TRUNCATE empties a zip already present at that path, so the result holds the listed
    // files and nothing left from before.
    zip_t* z = zip_open(QFile::encodeName(cible).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return false;
    for (const QString& f : fichiers) {
        // A start of 0 and a length of -1 take the whole file. libzip reads the source when the
        // zip is closed, so the files must stay in place until zip_close.
        zip_source_t* s = zip_source_file(z, QFile::encodeName(f).constData(), 0, -1);
        // Entries are named by file name without the folder. Two inputs with the same name would
        // make zip_file_add fail, because no overwrite flag is given.
        const zip_int64_t i = s ? zip_file_add(z, QFile::encodeName(QFileInfo(f).fileName()).constData(), s, 0) : -1;
        // The test on i comes first, so a negative index is not cast to unsigned. Encryption is
        // set per entry, which is why it sits inside the loop.
        if (i < 0 || zip_file_set_encryption(z, static_cast<zip_uint64_t>(i), ZIP_EM_AES_256, motDePasse) != 0) {
            zip_discard(z);
            return false;
        }
    }
    // Compression, encryption and writing take place in zip_close, so a caller timing the baseline
    // has to include this call, and an unreadable input shows up here as false.
    return zip_close(z) == 0;
}

// Adds nothing to the base class, whose own behaviour serves for progress. One instance is passed
// to both archives.
class Hote : public closing::HoteProgression
{
};

// Every file directly in a folder, in name order.
QStringList fichiersDe(const QString& dossier)
{
    QStringList l;
    for (const QFileInfo& f : QDir(dossier).entryInfoList(QDir::Files, QDir::Name)) l << f.absoluteFilePath();
    return l;
}

// How many entries of a zip end with ".pdf".
int pdfDans(const QString& zip)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY, &err);
    // A zip that cannot be opened counts as holding no PDF, which main's test against 4 turns into
    // a failure.
    if (!z) return 0;
    int n = 0;
    // No password is needed: AES encryption in a zip covers the contents of the entries, not their
    // names.
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        if (QString::fromUtf8(zip_get_name(z, static_cast<zip_uint64_t>(i), 0)).endsWith(QLatin1String(".pdf"))) ++n;
    zip_close(z);
    return n;
}

// A descriptor that keeps nothing: the baseline prints the editions alone.
class SansDescripteur : public session::DescripteurArchive
{
public:
    void AjouteFichierArchive(const QString&, double, const QDateTime&) override { }
};

// The parameters take the key before the label, while the structure takes the label before the
// key, so keep the swap when editing either. The code DOSS01 is repeated in main, where the
// month's zip is looked up.
closing::DemandeArchive demandeArchive(const QString& unite, const QString& cle, const QString& libelle,
    const QString& type, const vb::DateVB& debut, const vb::DateVB& fin)
{
    return { unite, QStringLiteral("DOSS01"), libelle, cle, type, debut, fin };
}

// The books: 20,000 accounts, journal OD, a voucher header per ten lines, `n` lines over 2007.
void remplit(dao::Database& db, int n)
{
    // dbFailOnError turns a failed statement into an error that main catches, instead of leaving
    // the books partly filled without notice.
    auto execute = [&db](const QString& sql) { db.Execute(sql, dao::dbFailOnError); };
    execute(QStringLiteral("INSERT INTO DefSte (Nom) VALUES ('Banc')"));
    execute(QStringLiteral("INSERT INTO Exercices (DateDeb, DateFin, ExerciceN) VALUES (#01/01/2007#, #12/31/2007#, True)"));
    execute(QStringLiteral("INSERT INTO Exercices (DateDeb, DateFin, ExerciceN1) VALUES (#01/01/2008#, #12/31/2008#, True)"));
    execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto) VALUES ('OD', 'Opérations diverses', 'D', 'A')"));
    dao::Workspace ws = dao::DBEngine().Workspaces(0);
    // One transaction spans the accounts, headers and lines, which spares a commit per record.
    ws.BeginTrans();
    dao::Recordset plan = db.OpenRecordset(QStringLiteral("PlanCp"), dao::dbOpenTable);
    for (int c = 0; c < 20000; ++c) {
        plan.AddNew();
        // The number is padded to eight digits after the 4: c = 123 gives 400000123. The lines
        // below build their account the same way, modulo 20000, so each one exists in the chart.
        plan(QStringLiteral("Compte")).setValue(vb::Variant(QStringLiteral("4%1").arg(c, 8, 10, QLatin1Char('0'))));
        plan(QStringLiteral("Nom")).setValue(vb::Variant(QStringLiteral("Compte %1").arg(c)));
        plan.Update();
    }
    plan.Close();
    dao::Recordset ent = db.OpenRecordset(QStringLiteral("EcrEnt"), dao::dbOpenTable);
    // Rounds up so that a last, incomplete voucher still has its header: 25 lines give (25 + 9) /
    // 10 = 3 headers, matching the voucher numbers 1 to 3 that the lines compute as i / 10 + 1.
    for (int p = 0; p < (n + 9) / 10; ++p) {
        ent.AddNew();
        ent(QStringLiteral("Piece")).setValue(vb::Variant(p + 1));
        ent(QStringLiteral("Journal")).setValue(vb::Variant(QStringLiteral("OD")));
        ent(QStringLiteral("Date")).setValue(vb::Variant(vb::DateSerial(2007, 1 + p % 12, 1)));
        ent(QStringLiteral("Etat")).setValue(vb::Variant(2));
        ent.Update();
    }
    ent.Close();
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("Ecritures"), dao::dbOpenTable);
    for (int i = 0; i < n; ++i) {
        rs.AddNew();
        rs(QStringLiteral("Piece")).setValue(vb::Variant(i / 10 + 1));
        rs(QStringLiteral("Ligne")).setValue(vb::Variant(QString::number(i % 10)));
        // The month comes from the voucher index, as in the header, so the two agree; the day
        // stops at 28 to be valid in February. Line i = 125 belongs to voucher 13, whose header is
        // dated 1 January, and is itself dated 14 January.
        rs(QStringLiteral("Date")).setValue(vb::Variant(vb::DateSerial(2007, 1 + (i / 10) % 12, 1 + i % 28)));
        rs(QStringLiteral("Journal")).setValue(vb::Variant(QStringLiteral("OD")));
        rs(QStringLiteral("Compte")).setValue(vb::Variant(QStringLiteral("4%1").arg(i % 20000, 8, 10, QLatin1Char('0'))));
        rs(QStringLiteral("Montant")).setValue(vb::Variant(double(i % 9973) + 0.37));
        rs(QStringLiteral("Sens")).setValue(vb::Variant(i % 2 ? 1 : -1));
        rs(QStringLiteral("Signe")).setValue(vb::Variant(1));
        rs.Update();
    }
    rs.Close();
    ws.CommitTrans();
}

} // namespace

// Returns 3 when the company cannot be opened, the value of echec when a step fails, and 0
// otherwise. A ratio above its target is printed but does not change the exit code.
int main(int argc, char** argv)
{
    // Has to come before QApplication is built, since Qt picks its platform plugin in that
    // constructor.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QTemporaryDir dir;
    const QString mesure = QStringLiteral("archive d'un exercice de %1 lignes").arg(n);
    const QString mesureMois = QStringLiteral("archive d'un mois, éditions PDF réelles");
    try {
        if (!vzbench::OuvreSocieteBench(dir)) return 3;
        core::installeEcranFenetres();
        forms::Pilote pilote;
        dialogs::enregistreFenetres();
        Societe societe;
        societe.chemin = dir.filePath(QStringLiteral("donnees/SOC1/Vurezo.mdb"));
        // The service is registered by address, so societe must outlive the archive calls, and its
        // path is filled in beforehand. The same lifetime rule holds for editions below.
        company::installeServicesSociete(&societe);
        EditionsFactices editions;
        session::installeServicesEditionsArchive(&editions);
        closing::installeMoteurArchivage();
        // The password must be the one given to zipSeul further down, or the two sides would not
        // encrypt alike.
        if (!session::EnregistreMotDePasseArchive(QStringLiteral("Banc2008"))) return vzbench::echec(mesure, QStringLiteral("mot de passe"));
        remplit(core::base().DbDossier, n);
        closing::CreeTablesArchive();
        QDir(dir.path()).mkpath(QStringLiteral("unite"));
        const QString unite = win::cheminWindows(dir.filePath(QStringLiteral("unite")));

        Hote hote;
        // Filling the books and creating the archive tables are done by now, so the timer covers
        // the archive call and nothing before it.
        const double t0 = vzbench::cpuMs();
        const bool ok = closing::archivageLegal().CreeArchivePeriode(
            demandeArchive(unite, QStringLiteral("E200712"), QStringLiteral("01-2007 à 12-2007 (Exercice)"),
                QStringLiteral("E"), vb::DateSerial(2007, 1, 1), vb::DateSerial(2007, 12, 31)),
            hote);
        const double archive = vzbench::cpuMs() - t0;
        if (!ok) return vzbench::echec(mesure, QStringLiteral("l'archive n'a pas été faite"));

        // The baseline zips the same files: the company's, the four editions, the descriptor.
        const QString societeDir = dir.filePath(QStringLiteral("donnees/SOC1"));
        QStringList fichiers = fichiersDe(societeDir);
        const QString aside = dir.filePath(QStringLiteral("editions"));
        QDir().mkpath(aside);
        for (const char* nom : { "EdJourn.pdf", "EdJouCen.pdf", "EdBalance.pdf", "Gdlivre.pdf" }) {
            session::DemandeEditionArchive e;
            e.FichierPDF = win::cheminWindows(aside + QLatin1Char('/') + QString::fromLatin1(nom));
            // The PDFs and the descriptor are written before t1, so the baseline's time is that of
            // the zip alone.
            editions.ImprimeEditionArchive(e);
            fichiers << aside + QLatin1Char('/') + QString::fromLatin1(nom);
        }
        QFile x(aside + QStringLiteral("/Archive.xml"));
        if (!x.open(QIODevice::WriteOnly)) return vzbench::echec(mesure, QStringLiteral("descripteur"));
        // 4096 spaces take the place of a real descriptor. The month's baseline copies this same
        // file, so it must stay on disk until then.
        x.write(QByteArray(4096, ' '));
        x.close();
        fichiers << x.fileName();
        const double t1 = vzbench::cpuMs();
        const bool base = zipSeul(fichiers, dir.filePath(QStringLiteral("seul.zip")), "Banc2008");
        const double seul = vzbench::cpuMs() - t1;
        if (!base) return vzbench::echec(mesure, QStringLiteral("le zip de référence a échoué"));
        const double ratio = archive / seul;
        std::printf("%-50s archive %9.1f ms   zip seul %9.1f ms   rapport %5.2f  (cible 1.3) %s\n", qPrintable(mesure),
            archive, seul, ratio, ratio <= 1.3 ? "atteint" : "MANQUÉ");
        vzbench::mesure("archivage légal", ratio, 1.3);

        // A month with its real editions: the criteria windows print them through the print engine.
        installation::InstalleMaitresEditions(dir.filePath(QStringLiteral("donnees")), QStringLiteral(VZ_PROGRAMME_CONSTRUIT));
        installation::InstalleMaitresEditions(societeDir, QStringLiteral(VZ_PROGRAMME_CONSTRUIT));
        session::OuvreParamEdition();
        statements::enregistreFenetres();
        // Replaces the fake service with none, so the month's editions no longer come from
        // EditionsFactices.
        session::installeServicesEditionsArchive(nullptr);
        print::installeMoteurImpression(nullptr);
        print::Etat& etat = print::etatNeuf();
        print::FabriquePeripheriquesQt fabrique;
        print::ServicesImpressionFenetres services;
        // The print state keeps addresses of these two locals, so they must stay alive for as long
        // as editions are printed.
        etat.Fabrique = &fabrique;
        etat.Services = &services;
        // With the default million lines, March holds the vouchers whose index p gives p % 12 = 2:
        // 8,334 vouchers, or 83,340 lines.
        const vb::DateVB debut = vb::DateSerial(2007, 3, 1), fin = vb::DateSerial(2007, 3, 31);
        const double t2 = vzbench::cpuMs();
        const bool okMois = closing::archivageLegal().CreeArchivePeriode(
            demandeArchive(unite, QStringLiteral("M200703"), QStringLiteral("mars 2007 (Mensuel)"), QStringLiteral("M"), debut, fin),
            hote);
        const double archiveMois = vzbench::cpuMs() - t2;
        if (!okMois) return vzbench::echec(mesureMois, QStringLiteral("l'archive n'a pas été faite"));
        const QString zipMois = win::cheminLinux(closing::RepertoireArchiveSession(unite, QStringLiteral("DOSS01"),
                                    QStringLiteral("M200703")))
            + QStringLiteral("/ARCH_SOC1.zip");
        // A ratio means nothing if an edition is missing, so the zip is counted even though the
        // call succeeded. On failure, the texts of the message boxes recorded by pilote are added
        // to the error to show what the windows said.
        if (pdfDans(zipMois) != 4) {
            QStringList dits;
            for (const auto& b : pilote.messages().boites()) dits << b.texte;
            return vzbench::echec(mesureMois, QStringLiteral("les quatre éditions PDF n'ont pas été faites ") + dits.join(u'|'));
        }

        // The baseline: the same editions printed the same way, then the same files zipped alone.
        const QString asideMois = dir.filePath(QStringLiteral("editions-mois"));
        QDir().mkpath(asideMois);
        SansDescripteur rien;
        const double t3 = vzbench::cpuMs();
        session::ArchiveEditionsLegales(win::cheminWindows(asideMois), QStringLiteral("M"), vb::Variant(debut), vb::Variant(fin), rien);
        QStringList fichiersMois = fichiersDe(societeDir);
        // Listed before the descriptor is copied in, so that the count of 4 below concerns the
        // editions alone. The second call to fichiersDe then picks up Archive.xml as well.
        const QStringList pdf = fichiersDe(asideMois);
        QFile::copy(x.fileName(), asideMois + QStringLiteral("/Archive.xml"));
        // With a count other than 4 the zip is not attempted and the baseline is reported as
        // failed. The << operator appends to fichiersMois itself before it is passed on.
        const bool baseMois = pdf.size() == 4
            && zipSeul(fichiersMois << fichiersDe(asideMois), dir.filePath(QStringLiteral("seul-mois.zip")), "Banc2008");
        const double seulMois = vzbench::cpuMs() - t3;
        print::etatNeuf();
        if (!baseMois) return vzbench::echec(mesureMois, QStringLiteral("la référence (éditions et zip) a échoué"));
        // Measured after the timer is read; the total is reported in units of 1,024 bytes so that
        // runs can be compared by the amount printed.
        qint64 octetsPdf = 0;
        for (const QString& f : pdf) octetsPdf += QFileInfo(f).size();
        const double ratioMois = archiveMois / seulMois;
        std::printf("%-50s archive %9.1f ms   éditions + zip seul %9.1f ms   rapport %5.2f  (cible 1.2) %s  (PDF %lld Ko)\n",
            qPrintable(mesureMois), archiveMois, seulMois, ratioMois, ratioMois <= 1.2 ? "atteint" : "MANQUÉ",
            static_cast<long long>(octetsPdf / 1024));
        vzbench::mesure("archivage légal, éditions PDF", ratioMois, 1.2);
    } catch (const vb::Erreur& e) {
        return vzbench::echec(mesure, e.description());
    }
    return 0;
}
