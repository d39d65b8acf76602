/*
 * Prepares and runs the exports of entries. FiltreExport and ListePluginsExport give the filter
 * text and the formats from which a DemandeExport can be filled, and ExporteVers carries that
 * request out. Whatever the format, a run first has ExportECX write an ECX file in a temporary
 * folder; that file is then checked against the schema, converted by the engine, or taken as it
 * is. Results reach the destination through remplace, and the temporary folder goes when
 * ExporteVers returns. Relais stands between the writer and the caller's progress target, so that
 * the entry count is known even without a target.
 */
#include "exchange/lanceexport.h"

#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "editions/criteres.h"
#include "exchange/ecr.h"
#include "exchange/moteurechange.h"
#include "exchange/progression.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace exchange {

namespace {

    // Passes everything on to the run's progress target and keeps the entry count.
    class Relais : public ProgressionEchange
    {
    public:
        // The target may be null and is not owned: it must outlive this object.
        explicit Relais(ProgressionEchange* cible)
            : m(cible)
        {
        }
        void vComptesMax(long n) override
        {
            if (m) m->vComptesMax(n);
        }
        void vEcrituresMax(long n) override
        {
            // Kept before the target is looked at, so a run without progress still reports its
            // count. It is the last maximum announced, not a tally of IncrementeEcritures calls.
            ecritures = n;
            if (m) m->vEcrituresMax(n);
        }
        void vTxtEnrComptes(const QString& t) override
        {
            if (m) m->vTxtEnrComptes(t);
        }
        void vTxtEnrEcritures(const QString& t) override
        {
            if (m) m->vTxtEnrEcritures(t);
        }
        void vTxtTempsComptes(const QString& t) override
        {
            if (m) m->vTxtTempsComptes(t);
        }
        void vTxtTempsEcritures(const QString& t) override
        {
            if (m) m->vTxtTempsEcritures(t);
        }
        void vTxtEch(const QString& t) override
        {
            if (m) m->vTxtEch(t);
        }
        QString vTxtEch() const override { return m ? m->vTxtEch() : QString(); }
        void vTxtReg(const QString& t) override
        {
            if (m) m->vTxtReg(t);
        }
        QString vTxtReg() const override { return m ? m->vTxtReg() : QString(); }
        void vFinExport(bool f) override
        {
            if (m) m->vFinExport(f);
        }
        // Without a target the answers are those of a run that goes on: true here, for
        // IncrementeEcritures and for vIsLoad, false for vIsInterrompu.
        bool IncrementeComptes(long n) override { return !m || m->IncrementeComptes(n); }
        bool IncrementeEcritures(long n) override { return !m || m->IncrementeEcritures(n); }
        bool vIsLoad() const override { return !m || m->vIsLoad(); }
        bool vIsInterrompu() const override { return m && m->vIsInterrompu(); }
        void Refresh() override
        {
            if (m) m->Refresh();
        }

        long ecritures = 0;

    private:
        ProgressionEchange* m;
    };

    QString avecSeparateur(const QString& dossier)
    {
        // "C:\sortie" becomes "C:\sortie\", while "C:/sortie/" is left alone: either kind of slash
        // counts as the separator.
        return dossier.endsWith(u'\\') || dossier.endsWith(u'/') ? dossier : dossier + u'\\';
    }

    // Moves a file of the run's private folder over the target (removed first), or copies it
    // when they lie on two file systems: false, the target gone, when it fails.
    // A plug-in's text, up to its first NUL character.
    QString jusquAuNul(const QString& t) { return t.section(QChar(0), 0, 0); }

    bool remplace(const QString& source, const QString& cibleLocale)
    {
        // QFile::rename and QFile::copy both refuse to overwrite an existing file, so the target
        // has to go first. If it cannot be removed, nothing else is tried and it stays in place.
        if (QFileInfo::exists(cibleLocale) && !QFile::remove(cibleLocale)) return false;
        if (QFile::rename(source, cibleLocale) || QFile::copy(source, cibleLocale)) return true;
        // A copy that broke off could leave a truncated file that looks like a finished export.
        QFile::remove(cibleLocale);
        return false;
    }

} // namespace

QString FiltreExport(const QString& conditionDates, const QString& journaux)
{
    // Each part brings its own leading " AND ", so the text can only follow a condition already
    // present in the query. With no dates and no journal criterion it is empty.
    QString filtre;
    if (!conditionDates.isEmpty()) filtre = QStringLiteral(" AND ") + conditionDates;
    editions::CritereSQLOptions o;
    o.longueur = 5;
    const QString journal
        = editions::CritereSQL(journaux.trimmed(), QStringLiteral("PIECE"), QStringLiteral("Journal"), o);
    if (!journal.isEmpty()) filtre += QStringLiteral(" AND ") + journal;
    return filtre;
}

QList<FormatExport> ListePluginsExport(const QString& dossierGreffons)
{
    const QString dossier = core::programme().RepDonnees + core::dossier().CodeDossier + u'\\';
    // Starts with "|" because it is appended to a filter that already holds a description and its
    // pattern, which makes two pairs in the dialogue.
    const QString tous = QStringLiteral("|Tous les fichiers(*.*)|*.*");
    QList<FormatExport> l;
    FormatExport ecx;
    ecx.libelle = QStringLiteral("Export écritures TALVERE ECX");
    ecx.cle = CleFormatEcx;
    ecx.destination = dossier + QStringLiteral("qor.ecx");
    ecx.filtre = QStringLiteral("Export écritures TALVERE ECX (*.ecx)|*.ecx");
    ecx.filtreDialogue = ecx.filtre + tous;
    l << ecx;
    FormatExport ecr;
    ecr.libelle = QStringLiteral("Export écritures TALVERE ECR");
    ecr.cle = CleFormatEcr;
    // A folder and not a file: an ECR run may write several files, under names set by the
    // conversion.
    ecr.destination = dossier;
    ecr.filtre = QStringLiteral("Export écritures TALVERE ECR(ecr*.dat)|ecr*.dat");
    ecr.filtreDialogue = ecr.filtre + tous;
    l << ecr;
    if (dossierGreffons.isEmpty()) return l;
    // The plug-ins are those beside the program, never those of the data folder: every workstation
    // shares that folder and may write there, and a library found in it would run on each of them.
    const QDir greffons(dossierGreffons);
    try {
        MoteurEchange& m = moteur();
        for (const QString& nom : greffons.entryList({ QStringLiteral("qor*.so") }, QDir::Files, QDir::Name)) {
            const QString chemin = greffons.filePath(nom);
            if (!m.IsExportable(chemin)) continue;
            FormatExport f;
            f.libelle = jusquAuNul(m.GetNomLongExp(chemin));
            f.cle = chemin;
            f.destination = dossier + jusquAuNul(m.GetNomFichier(chemin));
            f.filtre = jusquAuNul(m.GetNomFiltre(chemin));
            f.filtreDialogue = f.filtre + tous;
            // Added only once every question to the plug-in has been answered, so an error part
            // way leaves no half-filled format in the list. The same error ends the loop, and the
            // plug-ins after it in name order are not asked.
            l << f;
        }
    } catch (const vb::Erreur& e) {
        core::MsgBoite(QStringLiteral("Erreur %1@@%2").arg(e.numero()).arg(e.description()));
    }
    return l;
}

QString DossierECR(const QString& destination)
{
    return avecSeparateur(destination) + DossierFichiersECR + u'\\';
}

ResultatExport ExporteVers(const DemandeExport& d)
{
    ResultatExport r;
    QTemporaryDir prive;
    if (!prive.isValid()) {
        r.raison = QStringLiteral("Impossible de créer le dossier temporaire de l'export.");
        return r;
    }
    // Must stay inside prive: the conversions read it from there, and it is deleted with the
    // folder on every return path.
    const QString ecx = prive.filePath(QStringLiteral("ecx%1.tmp").arg(core::programme().NumPoste));
    Relais relais(d.progression);
    if (!ExportECX(&core::base().DbDossier, d.finance, ecx, d.options, &relais, d.filtre, &r.raison)) {
        // The count is handed back on failure too, so the caller can tell how many entries had
        // been announced.
        r.ecritures = relais.ecritures;
        return r;
    }
    r.ecritures = relais.ecritures;
    if (d.testSchema) {
        r.schemaCorrect = moteur().VerifyEcxByXSD(ecx, r.messageSchema);
        // Here success means that the check was carried out; whether the file conforms is in
        // schemaCorrect, with the explanation in messageSchema.
        r.reussi = true;
        return r;
    }
    const QString echec = QStringLiteral("La conversion du fichier exporté a échoué.");
    if (d.cle == CleFormatEcr) {
        // Converted in the private folder, then the journals' files copied into the destination.
        if (!moteur().ConvertEcx2Ecr(ecx, prive.path() + u'/')) {
            r.raison = echec;
            return r;
        }
        const QDir source(prive.filePath(DossierFichiersECR));
        const QString dossier = DossierECR(d.sortie);
        // File calls use this converted path, while the messages and r.fichiers keep the form of
        // the path the caller gave.
        const QString local = win::cheminLinux(dossier);
        if (!QDir().mkpath(local)) {
            r.raison = QStringLiteral("Le dossier %1 n'a pas pu être créé.").arg(dossier);
            return r;
        }
        for (const QString& nom : source.entryList(QDir::Files, QDir::Name)) {
            if (!remplace(source.filePath(nom), QDir(local).filePath(nom))) {
                // A failure part way takes away the files this run had already placed, so that no
                // partial set of journals is left to be taken for a whole export. The list is
                // emptied to match.
                for (const QString& f : std::as_const(r.fichiers))
                    QFile::remove(win::cheminLinux(f));
                r.fichiers.clear();
                r.raison = QStringLiteral("Le fichier %1 n'a pas pu être écrit.").arg(dossier + nom);
                return r;
            }
            r.fichiers << dossier + nom;
        }
        r.reussi = true;
        return r;
    }
    // For the ECX format the file just written is the result itself; any other key reaching this
    // point is a plug-in's path, passed to ConvertEcx2File.
    QString resultat = ecx;
    if (d.cle != CleFormatEcx) {
        resultat = prive.filePath(QStringLiteral("sortie"));
        // The engine's answer is not enough: the output must also exist as a regular file before
        // the destination is touched, since remplace begins by deleting the old one.
        if (!moteur().ConvertEcx2File(d.cle, ecx, resultat) || !QFileInfo(resultat).isFile()) {
            r.raison = echec;
            const QString pourquoi = moteur().ErreurConversion();
            if (!pourquoi.isEmpty()) r.raison += u'\n' + pourquoi;
            return r;
        }
    }
    if (!remplace(resultat, win::cheminLinux(d.sortie))) {
        r.raison = QStringLiteral("Le fichier %1 n'a pas pu être écrit.").arg(d.sortie);
        return r;
    }
    r.fichiers << d.sortie;
    r.reussi = true;
    return r;
}

std::unique_ptr<QTemporaryDir> DossierApercu()
{
    // The caller owns the folder and must hold the pointer as long as its files are shown.
    // QTemporaryDir gives an object even when creation fails, so isValid() tells whether it can be
    // used.
    return std::make_unique<QTemporaryDir>();
}

} // namespace exchange
