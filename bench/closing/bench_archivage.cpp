// The legal archive of a fiscal year of a company of 1,000,000 entry lines, the four editions
// faked (a PDF of 1 MB each), against a baseline in the same run zipping the same files with
// libzip alone, each entry encrypted with AES-256 under the same password. Prints the processor
// time of each and the ratio (archive / zip alone; target 1.3). Run on demand:
//   bench_archivage [entry lines, 1000000 by default]

#include "bench/echec.h"
#include "bench/mesure.h"
#include "bench/societe_bench.h"
#include "closing/archivagelegal.h"
#include "company/societes.h"
#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "platform/dao/dao.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "session/editionslegales.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <zip.h>

namespace {

class EditionsFactices : public session::ServicesEditionsArchive
{
public:
    void ImprimeEditionArchive(const session::DemandeEditionArchive& d) override
    {
        QFile f(win::cheminLinux(d.FichierPDF));
        if (!f.open(QIODevice::WriteOnly)) return;
        QByteArray page("%PDF-1.4\n");
        while (page.size() < (1 << 20)) page += "BT /F1 9 Tf 40 800 Td (Journal 401000 Fournisseur 1234,56) Tj ET\n";
        f.write(page);
    }
};

class Societe : public company::ServicesSociete
{
public:
    QString chemin;
    void FermeDossier() override
    {
        core::base().DbDossier.Close();
        core::base().DbDossier = dao::Database();
    }
    void OuvreSte(bool, bool, const QVariant&) override { core::base().DbDossier = dao::DBEngine().OpenDatabase(chemin); }
};

// The baseline: the same files into one zip, AES-256, nothing else.
bool zipSeul(const QStringList& fichiers, const QString& cible, const char* motDePasse)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(cible).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return false;
    for (const QString& f : fichiers) {
        zip_source_t* s = zip_source_file(z, QFile::encodeName(f).constData(), 0, -1);
        const zip_int64_t i = s ? zip_file_add(z, QFile::encodeName(QFileInfo(f).fileName()).constData(), s, 0) : -1;
        if (i < 0 || zip_file_set_encryption(z, static_cast<zip_uint64_t>(i), ZIP_EM_AES_256, motDePasse) != 0) {
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

class Hote : public closing::HoteProgression
{
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QTemporaryDir dir;
    const QString mesure = QStringLiteral("archive d'un exercice de %1 lignes").arg(n);
    try {
        if (!vzbench::OuvreSocieteBench(dir)) return 3;
        core::EcranScript ecran;
        core::installeEcran(&ecran);
        Societe societe;
        societe.chemin = dir.filePath(QStringLiteral("donnees/SOC1/Vurezo.mdb"));
        company::installeServicesSociete(&societe);
        EditionsFactices editions;
        session::installeServicesEditionsArchive(&editions);
        closing::installeMoteurArchivage();
        if (!session::EnregistreMotDePasseArchive(QStringLiteral("Banc2008"))) return vzbench::echec(mesure, QStringLiteral("mot de passe"));
        dao::Database& db = core::base().DbDossier;
        {
            dao::Workspace ws = dao::DBEngine().Workspaces(0);
            ws.BeginTrans();
            dao::Recordset rs = db.OpenRecordset(QStringLiteral("Ecritures"), dao::dbOpenTable);
            for (int i = 0; i < n; ++i) {
                rs.AddNew();
                rs(QStringLiteral("Piece")).setValue(vb::Variant(i / 10 + 1));
                rs(QStringLiteral("Ligne")).setValue(vb::Variant(QString::number(i % 10)));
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
        closing::CreeTablesArchive();
        QDir(dir.path()).mkpath(QStringLiteral("unite"));
        closing::DemandeArchive d;
        d.chemin = win::cheminWindows(dir.filePath(QStringLiteral("unite")));
        d.dossier = QStringLiteral("DOSS01");
        d.cle = QStringLiteral("E200712");
        d.libelle = QStringLiteral("01-2007 à 12-2007 (Exercice)");
        d.type = QStringLiteral("E");
        d.debut = vb::DateSerial(2007, 1, 1);
        d.fin = vb::DateSerial(2007, 12, 31);

        Hote hote;
        const double t0 = vzbench::cpuMs();
        const bool ok = closing::archivageLegal().CreeArchivePeriode(d, hote);
        const double archive = vzbench::cpuMs() - t0;
        if (!ok) return vzbench::echec(mesure, QStringLiteral("l'archive n'a pas été faite"));

        // The baseline zips the same files: the company's, the four editions, the descriptor.
        QStringList fichiers;
        const QString societeDir = dir.filePath(QStringLiteral("donnees/SOC1"));
        for (const QFileInfo& f : QDir(societeDir).entryInfoList(QDir::Files, QDir::Name)) fichiers << f.absoluteFilePath();
        const QString aside = dir.filePath(QStringLiteral("editions"));
        QDir().mkpath(aside);
        for (const char* nom : { "EdJourn.pdf", "EdJouCen.pdf", "EdBalance.pdf", "Gdlivre.pdf" }) {
            session::DemandeEditionArchive e;
            e.FichierPDF = win::cheminWindows(aside + QLatin1Char('/') + QString::fromLatin1(nom));
            editions.ImprimeEditionArchive(e);
            fichiers << aside + QLatin1Char('/') + QString::fromLatin1(nom);
        }
        QFile x(aside + QStringLiteral("/Archive.xml"));
        if (!x.open(QIODevice::WriteOnly)) return vzbench::echec(mesure, QStringLiteral("descripteur"));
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
    } catch (const vb::Erreur& e) {
        return vzbench::echec(mesure, e.description());
    }
    return 0;
}
