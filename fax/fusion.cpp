/*
 * Merges a record's values into an OpenDocument text and prints the letter as page pictures. The
 * archive is read into memory part by part, checked, its «Champ» marks replaced, then written
 * again by the helper that also builds new documents. Printing is a chain: find the engine, obtain
 * the ".odt", merge the bytes, let soffice make a PDF and pdftoppm the pictures, then hand the
 * print engine an owner object that answers its questions about pages. A step that fails ends the
 * chain, so the print engine is not called without at least one picture.
 */
#include "fax/fusion.h"

#include "core/msgboite.h"
#include "core/statut.h"
#include "fax/fax.h"
#include "platform/vb/erreur.h"
#include "platform/vb/operations.h"
#include "platform/win/chemins.h"
#include "platform/win/processus.h"
#include "platform/xml/document.h"
#include "print/etat.h"
#include "print/impression.h"
#include "print/proprietaire.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <zip.h>

#include <memory>

namespace fax {

namespace {

    const QByteArray TypeOdt = QByteArrayLiteral("application/vnd.oasis.opendocument.text");
    // The two parts where fields are looked for: the body, and the styles, which in OpenDocument
    // also hold page headers and footers. Other parts are copied byte for byte.
    const QStringList PartiesFusionnees { QStringLiteral("content.xml"), QStringLiteral("styles.xml") };
    constexpr qint64 TailleMaxPdf = qint64(256) << 20;
    constexpr int PagesMaxLettre = 500;
    // Dots per inch for pdftoppm: an A4 page becomes a picture of about 1240 by 1754 pixels.
    constexpr int ResolutionPages = 150;

    // Ends an archive that was just read: zip_discard frees it without writing, whereas zip_close
    // would commit changes. ecritOdt handles its archive by hand, since there the close is what
    // produces the bytes.
    struct FermeZip
    {
        void operator()(zip_t* z) const
        {
            if (z) zip_discard(z);
        }
    };
    using Zip = std::unique_ptr<zip_t, FermeZip>;

    // A name an archive may hold: relative, inside it, no link of any kind.
    bool nomSur(const QString& nom)
    {
        if (nom.isEmpty() || nom.size() > 1024 || nom.startsWith(u'/') || nom.contains(u'\\') || nom.contains(QChar(0)))
            return false;
        // Refuses a drive prefix such as "C:x", which has no leading slash and so passes the test
        // above.
        if (nom.size() > 1 && nom.at(1) == u':') return false;
        // Compares whole path segments: "a/../b" is refused while "a..b" passes.
        for (const QString& partie : nom.split(u'/'))
            if (partie == QLatin1String("..")) return false;
        return true;
    }

    // An entry read whole, at most `limite` bytes whatever its header says.
    std::optional<QByteArray> litEntree(zip_t* z, zip_uint64_t index, qint64 limite)
    {
        zip_file_t* f = zip_fopen_index(z, index, 0);
        if (!f) return std::nullopt;
        QByteArray octets;
        char tampon[65536];
        for (;;) {
            const zip_int64_t n = zip_fread(f, tampon, sizeof tampon);
            if (n < 0) {
                zip_fclose(f);
                return std::nullopt;
            }
            if (n == 0) break;
            // Counts inflated bytes and tests before appending, so the buffer never grows past
            // limite; a part of exactly limite bytes is accepted.
            if (octets.size() + n > limite) {
                zip_fclose(f);
                return std::nullopt;
            }
            octets.append(tampon, static_cast<qsizetype>(n));
        }
        zip_fclose(f);
        return octets;
    }

    // Well-formed XML with no document type (hence no entity), as the XML library reads it.
    bool xmlSur(const QByteArray& xml)
    {
        // Searched in the raw bytes before the parser runs, so the parser is not given these
        // declarations. The test is textual: the same words inside an XML comment also cause a
        // refusal.
        if (xml.contains("<!DOCTYPE") || xml.contains("<!ENTITY")) return false;
        try {
            qorxml::Document d;
            d.LoadXml(QString::fromUtf8(xml));
            return !d.Root().IsNothing();
        } catch (const vb::Erreur&) {
            return false;
        }
    }

    // Linear search where the first match wins if two names differ in case alone. trouve tells an
    // unknown field from a known one with an empty value: the caller keeps the mark in the first
    // case and erases it in the second.
    QString valeurChamp(const ValeursFusion& valeurs, const QString& nom, bool& trouve)
    {
        for (const auto& [champ, valeur] : valeurs)
            if (champ.compare(nom, Qt::CaseInsensitive) == 0) {
                trouve = true;
                return valeur;
            }
        trouve = false;
        return {};
    }

    // The archive written in memory: "mimetype" first and stored, as the format asks.
    std::optional<QByteArray> ecritOdt(const QList<QPair<QString, QByteArray>>& entrees)
    {
        zip_error_t erreur;
        zip_error_init(&erreur);
        zip_source_t* tampon = zip_source_buffer_create(nullptr, 0, 0, &erreur);
        if (!tampon) return std::nullopt;
        // zip_close releases the archive's reference to the source; the extra one taken here keeps
        // the written bytes readable afterwards, until the last zip_source_free.
        zip_source_keep(tampon);
        zip_t* z = zip_open_from_source(tampon, ZIP_TRUNCATE, &erreur);
        if (!z) {
            zip_source_free(tampon);
            return std::nullopt;
        }
        bool ok = true;
        for (const auto& [nom, octets] : entrees) {
            // The source points into octets without copying, and libzip reads it when zip_close
            // runs, so entrees must stay unchanged until then.
            zip_source_t* s = zip_source_buffer(z, octets.constData(), static_cast<zip_uint64_t>(octets.size()), 0);
            const zip_int64_t i = s ? zip_file_add(z, nom.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8) : -1;
            // zip_file_add takes over the source when it succeeds; after a failure it still
            // belongs to this function. It also fails on a name already present, so a document
            // with two entries of one name is not written.
            if (i < 0) {
                if (s) zip_source_free(s);
                ok = false;
                break;
            }
            if (nom == QLatin1String("mimetype")) zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
        }
        // A failed zip_close leaves the archive open, so it must still be discarded; after a
        // successful one z is gone and must not be touched.
        if (!ok || zip_close(z) != 0) {
            zip_discard(z);
            zip_source_free(tampon);
            return std::nullopt;
        }
        QByteArray resultat;
        if (zip_source_open(tampon) == 0) {
            zip_source_seek(tampon, 0, SEEK_END);
            const zip_int64_t taille = zip_source_tell(tampon);
            zip_source_seek(tampon, 0, SEEK_SET);
            // An empty archive or a short read ends as nullopt below, not as truncated bytes.
            if (taille > 0) {
                resultat.resize(static_cast<qsizetype>(taille));
                if (zip_source_read(tampon, resultat.data(), static_cast<zip_uint64_t>(taille)) != taille) resultat.clear();
            }
            zip_source_close(tampon);
        }
        zip_source_free(tampon);
        if (resultat.isEmpty()) return std::nullopt;
        return resultat;
    }

    // The owner of the merged letter's job: how many pages, and each page's picture.
    class PagesFusion : public print::ProprietaireImpression
    {
    public:
        explicit PagesFusion(QStringList pages)
            : m_pages(std::move(pages))
        {
        }
        vb::Variant Proprietaire(const QString& verbe, QList<vb::Variant>& args) override
        {
            const QString v = verbe.trimmed().toUpper();
            if (v == QLatin1String("NBPAGES")) return vb::Variant(static_cast<long>(m_pages.size()));
            if (v == QLatin1String("PAGE") && !args.isEmpty()) {
                // Pages are numbered from 1: with three pictures, 3 gives m_pages.at(2), while 0
                // and 4 give an empty string.
                const long i = vb::CLng(args.at(0));
                if (i < 1 || i > m_pages.size()) return vb::Variant(QString());
                return vb::Variant(print::etat().Marqueurs.value(1) + win::cheminWindows(m_pages.at(i - 1)));
            }
            return {};
        }

    private:
        QStringList m_pages;
    };

    // Runs a program with its arguments and a time limit; true when it ended well.
    bool execute(const QString& programme, const QStringList& arguments)
    {
        return win::ExecuteProgrammeEtAttend(programme, arguments, DelaiMoteurFusion) == 0;
    }

    // The profile lies in the job's own folder, so this soffice neither meets the lock of an
    // office session the user has open nor hands its work to that session. The option wants a file
    // URL, not a path.
    QStringList argumentsMoteur(const QTemporaryDir& dossier)
    {
        return { QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nolockcheck"),
            QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(dossier.filePath(QStringLiteral("profil"))).toString() };
    }

    void echec(const QString& texte)
    {
        core::MsgBoite(QStringLiteral("!#") + texte, TitreErreurDocument);
    }

} // namespace

// Works in one pass, copying what lies between marks and never scanning an inserted value again,
// so a value containing «X» is printed as it stands. For "Cher «nom»," the match spans 5 to 10:
// five characters are copied, the value is added, and debut moves to 10 for the comma.
QByteArray RemplaceChamps(const QByteArray& xml, const ValeursFusion& valeurs)
{
    // The name has 1 to 64 characters and no angle bracket or ampersand, so a mark cut by a tag,
    // as when the formatting changes inside it, is not matched and stays in the letter.
    static const QRegularExpression champ(QStringLiteral("«([^«»<>&]{1,64})»"));
    const QString texte = QString::fromUtf8(xml);
    QString resultat;
    resultat.reserve(texte.size());
    qsizetype debut = 0;
    for (auto it = champ.globalMatch(texte); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        bool trouve = false;
        const QString valeur = valeurChamp(valeurs, m.captured(1).trimmed(), trouve);
        resultat += QStringView(texte).mid(debut, m.capturedStart() - debut);
        resultat += trouve ? qorxml::TexteXml(valeur).replace(u'\'', QStringLiteral("&apos;")) : m.captured(0);
        debut = m.capturedEnd();
    }
    resultat += QStringView(texte).mid(debut);
    return resultat.toUtf8();
}

// Collects the parts in memory and writes the archive at the end, so one refused part stops the
// merge with no partial output. raison is set on refusal and left untouched on success.
std::optional<QByteArray> FusionneDocument(const QByteArray& odt, const ValeursFusion& valeurs, QString* raison)
{
    const auto refus = [raison](const char* texte) -> std::optional<QByteArray> {
        if (raison) *raison = QString::fromUtf8(texte);
        return std::nullopt;
    };
    if (odt.size() > TailleMaxDocumentMailing) return refus("Le document est trop grand.");
    zip_error_t erreur;
    zip_error_init(&erreur);
    // Reads odt in place, without a copy, so the caller's bytes must live as long as z.
    zip_source_t* source = zip_source_buffer_create(odt.constData(), static_cast<zip_uint64_t>(odt.size()), 0, &erreur);
    if (!source) return refus("Le document ne peut être lu.");
    Zip z(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &erreur));
    if (!z) {
        // A successful open gives the source to z; after a failed one it must be freed here.
        zip_source_free(source);
        return refus("Le document n'est pas un document OpenDocument.");
    }
    const zip_int64_t nombre = zip_get_num_entries(z.get(), 0);
    if (nombre <= 0 || nombre > EntreesMaxFusion) return refus("Le document contient trop d'éléments.");
    QList<QPair<QString, QByteArray>> entrees;
    qint64 total = 0;
    bool mimetype = false;
    bool contenu = false;
    for (zip_int64_t i = 0; i < nombre; ++i) {
        const char* brut = zip_get_name(z.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        const QString nom = brut ? QString::fromUtf8(brut) : QString();
        if (!nomSur(nom)) return refus("Le document contient un nom d'élément refusé.");
        // Folder entries carry no content and are left out of the merged archive.
        if (nom.endsWith(u'/')) continue;
        zip_uint8_t systeme = 0;
        zip_uint32_t attributs = 0;
        // For Unix entries the high 16 bits hold the file mode: 0xA1FF0000 shifted gives octal
        // 0120777, which masked with 0170000 gives 0120000, a symbolic link.
        if (zip_file_get_external_attributes(z.get(), static_cast<zip_uint64_t>(i), 0, &systeme, &attributs) == 0
            && systeme == ZIP_OPSYS_UNIX && ((attributs >> 16) & 0170000) == 0120000)
            return refus("Le document contient un lien.");
        const std::optional<QByteArray> octets = litEntree(z.get(), static_cast<zip_uint64_t>(i), TailleMaxPartieFusion);
        if (!octets) return refus("Un élément du document est illisible ou trop grand.");
        total += octets->size();
        // One part may reach 32 MiB, but together they stop at 128 MiB, counted before the fields
        // are replaced.
        if (total > TailleMaxPartieFusion * 4) return refus("Le document est trop grand.");
        QByteArray partie = *octets;
        if (nom == QLatin1String("mimetype")) {
            // Trimmed for the comparison alone: a trailing newline is accepted and written back as
            // it came.
            if (partie.trimmed() != TypeOdt) return refus("Le document n'est pas un texte OpenDocument.");
            mimetype = true;
        } else if (PartiesFusionnees.contains(nom)) {
            if (!xmlSur(partie)) return refus("Le document contient un XML refusé.");
            partie = RemplaceChamps(partie, valeurs);
            contenu = contenu || nom == QLatin1String("content.xml");
        }
        // The entry may stand anywhere in the archive read; ecritOdt keeps the order it is given,
        // so it is moved to the front here.
        if (nom == QLatin1String("mimetype")) entrees.prepend(qMakePair(nom, partie));
        else entrees.append(qMakePair(nom, partie));
    }
    // styles.xml may be absent, content.xml may not.
    if (!mimetype || !contenu) return refus("Le document n'est pas un texte OpenDocument.");
    std::optional<QByteArray> resultat = ecritOdt(entrees);
    if (!resultat) return refus("Le document fusionné ne peut être écrit.");
    return resultat;
}

// For NOM and VILLE the paragraph reads "«NOM» «VILLE»", with no tag inside a mark, so
// RemplaceChamps can find it whole. An empty list gives an empty paragraph; a failed write gives
// an empty array, which the caller must test.
QByteArray DocumentChamps(const QStringList& champs)
{
    QString paragraphe;
    for (const QString& c : champs) paragraphe += (paragraphe.isEmpty() ? QString() : QStringLiteral(" ")) + u'«' + c + u'»';
    const QByteArray contenu
        = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                            "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">"
                            "<office:body><office:text><text:p>")
        + qorxml::TexteXml(paragraphe).toUtf8() + QByteArrayLiteral("</text:p></office:text></office:body></office:document-content>\n");
    const QByteArray manifeste = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
        "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>\n");
    return ecritOdt({ { QStringLiteral("mimetype"), TypeOdt }, { QStringLiteral("content.xml"), contenu },
                        { QStringLiteral("META-INF/manifest.xml"), manifeste } })
        .value_or(QByteArray());
}

QString ProgrammeFusion()
{
    return win::TrouveProgramme(QStringLiteral("soffice"));
}

int VersionTraitementTexte()
{
    return ProgrammeFusion().isEmpty() ? 0 : 8;
}

// A name with another suffix is returned as given, without checking that the file exists. Just the
// last suffix is dropped: "lettre.v2.docx" gives "lettre.v2.odt".
std::optional<QString> DocumentOdt(const QString& cheminLinux)
{
    const QFileInfo f(cheminLinux);
    const QString suffixe = f.suffix().toLower();
    if (suffixe != QLatin1String("doc") && suffixe != QLatin1String("docx")) return cheminLinux;
    const QString odt = f.absolutePath() + u'/' + f.completeBaseName() + QStringLiteral(".odt");
    // An ".odt" already there is used without comparing it with its source, which keeps the fields
    // the user placed in it; later changes to the ".doc" do not reach it.
    if (QFileInfo(odt).isFile()) return odt;
    const QString programme = ProgrammeFusion();
    if (programme.isEmpty()) {
        core::MsgBoite(MessageMoteurAbsent);
        return std::nullopt;
    }
    QTemporaryDir dossier;
    if (!dossier.isValid()) return std::nullopt;
    QStringList arguments = argumentsMoteur(dossier);
    arguments << QStringLiteral("--convert-to") << QStringLiteral("odt") << QStringLiteral("--outdir") << dossier.path()
              << f.absoluteFilePath();
    const QString converti = dossier.filePath(f.completeBaseName() + QStringLiteral(".odt"));
    // soffice names its output after the source's base name, hence the path tested. Converting in
    // the temporary folder means a failed run leaves nothing beside the original; QFile::copy does
    // not overwrite an existing file.
    if (!execute(programme, arguments) || !QFileInfo(converti).isFile() || !QFile::copy(converti, odt)) {
        echec(QStringLiteral("Le document ne peut être converti en document OpenDocument."));
        return std::nullopt;
    }
    return odt;
}

bool ImprimeLettreFusionnee(const QString& document, const ValeursFusion& valeurs, const QString& sortie, const QString& titre)
{
    const QString programme = ProgrammeFusion();
    if (programme.isEmpty()) {
        core::MsgBoite(MessageMoteurAbsent);
        return false;
    }
    const std::optional<QString> odt = DocumentOdt(win::cheminLinux(document));
    if (!odt) return false;
    QFile f(*odt);
    if (!f.open(QIODevice::ReadOnly) || f.size() > TailleMaxDocumentMailing) {
        echec(QStringLiteral("Impossible de trouver le document à imprimer !@Fermer le logiciel avant de recommencer l'opération."));
        return false;
    }
    QString raison;
    const std::optional<QByteArray> fusionne = FusionneDocument(f.readAll(), valeurs, &raison);
    f.close();
    if (!fusionne) {
        echec(raison);
        return false;
    }
    // Everything of this letter lives in a private folder, removed whatever happens.
    QTemporaryDir dossier;
    if (!dossier.isValid()) return false;
    const QString lettre = dossier.filePath(QStringLiteral("lettre.odt"));
    QFile sortieOdt(lettre);
    if (!sortieOdt.open(QIODevice::WriteOnly) || sortieOdt.write(*fusionne) != fusionne->size()) return false;
    // Closing writes out what is still buffered; soffice opens the file by its path and needs it
    // complete.
    sortieOdt.close();
    core::AfficheStatut(QStringLiteral("Fusion du document en cours..."));
    QStringList arguments = argumentsMoteur(dossier);
    arguments << QStringLiteral("--convert-to") << QStringLiteral("pdf") << QStringLiteral("--outdir") << dossier.path() << lettre;
    const QString pdf = dossier.filePath(QStringLiteral("lettre.pdf"));
    const bool converti = execute(programme, arguments) && QFileInfo(pdf).isFile() && QFileInfo(pdf).size() <= TailleMaxPdf;
    const QString pdftoppm = win::TrouveProgramme(QStringLiteral("pdftoppm"));
    // Writes files such as page-01.png, which the listing below finds by their prefix. Pages after
    // PagesMaxLettre are not drawn.
    const bool images = converti && !pdftoppm.isEmpty()
        && execute(pdftoppm,
            { QStringLiteral("-png"), QStringLiteral("-r"), QString::number(ResolutionPages), QStringLiteral("-l"),
                QString::number(PagesMaxLettre), pdf, dossier.filePath(QStringLiteral("page")) });
    core::AfficheStatut(QString());
    QStringList pages;
    if (images)
        for (const QFileInfo& p : QDir(dossier.path()).entryInfoList({ QStringLiteral("page*.png") }, QDir::Files, QDir::Name))
            pages << p.absoluteFilePath();
    // Gathers the earlier failures: no PDF or one too large, pdftoppm missing or failed, or no
    // picture written.
    if (pages.isEmpty()) {
        echec(QStringLiteral("La fusion du document a échoué."));
        return false;
    }
    // Names sort by their page number, which pdftoppm pads to the same width.
    PagesFusion proprietaire(pages);
    print::TravailImpression travail;
    travail.TypeEdition = EditionFusion;
    travail.NumEdition = 1;
    travail.Parametrage = 1;
    travail.Titre = titre;
    travail.ModeSortie = sortie;
    // The job holds a bare pointer, and the pictures lie in dossier: both locals must still exist
    // while ImprimeEdition runs.
    travail.Proprietaire = &proprietaire;
    if (sortie == QLatin1String("T")) {
        const ParamEnvoiFax& p = etatFax().Param;
        travail.NumeroFax = p.NumFax;
        travail.NomTiers = p.NomTiers;
        travail.IdTiers = p.IdTiers;
    }
    return print::moteurImpression().ImprimeEdition(travail);
}

} // namespace fax
