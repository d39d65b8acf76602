/*
 * Collects cells in a sparse map, by row then column, and turns them into a one-sheet .xlsx
 * package. Ecrit fills the map; Enregistre takes the sheet's XML from XmlFeuille, adds the fixed
 * parts held as constants and a workbook part with the sheet's name, and zips them with libzip.
 * The parts refer to one another by name, id or index, so a change to one must be carried to the
 * others.
 */
#include "lists/classeur.h"

#include "platform/xml/document.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <zip.h>

namespace lists {

namespace {

    // The stored kind decides, not the content: a string "12" is not a number here, and every kind
    // outside the list becomes text.
    bool estNombre(const vb::Variant& v)
    {
        switch (v.kind()) {
        case vb::Kind::Byte:
        case vb::Kind::Integer:
        case vb::Kind::Long:
        case vb::Kind::Single:
        case vb::Kind::Double:
        case vb::Kind::Currency:
            return true;
        default:
            return false;
        }
    }

    // The .rels parts get their content type by extension, the workbook, sheet and styles by full
    // name. A part added or renamed in Enregistre must be declared here to match.
    const char kTypes[]
        = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" "
          "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Override PartName=\"/xl/workbook.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
          "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
          "<Override PartName=\"/xl/styles.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
          "</Types>";
    const char kRels[]
        = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
          "Target=\"xl/workbook.xml\"/></Relationships>";
    const char kWorkbookRels[]
        = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
          "Target=\"worksheets/sheet1.xml\"/>"
          "<Relationship Id=\"rId2\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
          "Target=\"styles.xml\"/></Relationships>";
    // Cells pick their format by position in cellXfs, from 0: number cells name none and get the
    // first, text cells carry s="1" and get the second. The order must therefore stay.
    const char kStyles[]
        = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
          "<fonts count=\"1\"><font><sz val=\"10\"/><name val=\"Arial\"/></font></fonts>"
          "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
          "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
          "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
          "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
          "borderId=\"0\"/></cellStyleXfs>"
          "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
          "<xf numFmtId=\"49\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
          "</cellXfs></styleSheet>";

    // Discards an archive still open when Enregistre returns early, which frees the handle without
    // writing the pending parts.
    struct Archive
    {
        zip_t* z = nullptr;
        ~Archive()
        {
            if (z) zip_discard(z);
        }
    };

} // namespace

Classeur::Classeur(const QString& nomFeuille)
    : m_nomFeuille(nomFeuille)
{
}

void Classeur::Ecrit(int ligne, int colonne, const vb::Variant& valeur)
{
    if (ligne < 1 || colonne < 1) return;
    // Clearing goes through operator[], which creates a missing row: a Null written to row 5 of a
    // blank workbook leaves an empty row element in the sheet, without a cell.
    if (valeur.isNull() || valeur.isEmpty()) {
        m_cellules[ligne].remove(colonne);
        return;
    }
    m_cellules[ligne][colonne] = valeur;
}

vb::Variant Classeur::Lit(int ligne, int colonne) const
{
    return m_cellules.value(ligne).value(colonne);
}

QString Classeur::LettresColonne(int colonne)
{
    QString lettres;
    // Base 26 without a zero digit, hence the minus one before both remainder and division. For
    // 28, 27 % 26 = 1 gives B, then 27 / 26 = 1 gives A: "AB". Zero or less gives an empty string.
    for (int n = colonne; n > 0; n = (n - 1) / 26)
        lettres.prepend(QChar(u'A' + (n - 1) % 26));
    return lettres;
}

QByteArray Classeur::XmlFeuille() const
{
    QString x
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                         "<sheetData>");
    // QMap iterates in ascending key order, which the format expects of rows and of cells within a
    // row.
    for (auto l = m_cellules.cbegin(); l != m_cellules.cend(); ++l) {
        x += QStringLiteral("<row r=\"%1\">").arg(l.key());
        for (auto c = l.value().cbegin(); c != l.value().cend(); ++c) {
            const QString ref = LettresColonne(c.key()) + QString::number(l.key());
            const vb::Variant& v = c.value();
            // Numbers get a decimal point whatever the locale, in the shortest form that reads
            // back as the same double. The two-argument arg() fills both places in one pass, so a
            // cell text containing "%1" is not taken for a placeholder.
            if (estNombre(v))
                x += QStringLiteral("<c r=\"%1\"><v>%2</v></c>")
                         .arg(ref, QString::number(vb::CDbl(v), 'g', QLocale::FloatingPointShortest));
            else
                // Style 1 is the text format "@": the cell stays text when the user edits it.
                x += QStringLiteral(
                    "<c r=\"%1\" s=\"1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">%2</t></is></c>")
                         .arg(ref, qorxml::TexteXml(vb::CStr(v)));
        }
        x += QStringLiteral("</row>");
    }
    x += QStringLiteral("</sheetData></worksheet>");
    return x.toUtf8();
}

bool Classeur::Enregistre(const QString& fichier, QString& erreur) const
{
    // Cut to 31 characters, the longest sheet name Excel takes, before the conversion to XML, so
    // that the cut cannot fall inside an entity.
    const QString nom = qorxml::TexteXml(m_nomFeuille.left(31)).replace(u'/', u'_');
    const QByteArray classeur
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                         "<sheets><sheet name=\"%1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>")
              .arg(nom.isEmpty() ? QStringLiteral("Liste") : nom)
              .toUtf8();
    const QByteArray feuille = XmlFeuille();
    // libzip does not copy these buffers: it keeps the pointers and reads them in zip_close. The
    // list must outlive the archive, so it is declared before it.
    const QList<QPair<const char*, QByteArray>> parties = {
        { "[Content_Types].xml", QByteArray(kTypes) },
        { "_rels/.rels", QByteArray(kRels) },
        { "xl/workbook.xml", classeur },
        { "xl/_rels/workbook.xml.rels", QByteArray(kWorkbookRels) },
        { "xl/styles.xml", QByteArray(kStyles) },
        { "xl/worksheets/sheet1.xml", feuille },
    };
    // Written beside, then put in place whole.
    const QString provisoire = fichier + QStringLiteral(".vztmp");
    QFile::remove(provisoire);
    Archive a;
    int code = 0;
    a.z = zip_open(QFile::encodeName(provisoire).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!a.z) {
        erreur = QStringLiteral("Création impossible");
        return false;
    }
    for (const auto& [nomPartie, contenu] : parties) {
        zip_source_t* s = zip_source_buffer(a.z, contenu.constData(), zip_uint64_t(contenu.size()), 0);
        // zip_file_add takes over the source only when it succeeds; after a failure it must be
        // freed here.
        if (!s || zip_file_add(a.z, nomPartie, s, ZIP_FL_ENC_UTF_8) < 0) {
            if (s) zip_source_free(s);
            erreur = QString::fromUtf8(zip_strerror(a.z));
            return false;
        }
    }
    // The parts are read and written to disk only here. After a failure the handle stays valid for
    // its message, and Archive then discards it.
    if (zip_close(a.z) != 0) {
        erreur = QString::fromUtf8(zip_strerror(a.z));
        QFile::remove(provisoire);
        return false;
    }
    // zip_close has freed the handle; left set, the destructor would discard it a second time.
    a.z = nullptr;
    QFile::remove(fichier);
    if (!QFile::rename(provisoire, fichier)) {
        QFile::remove(provisoire);
        erreur = QStringLiteral("Écriture impossible");
        return false;
    }
    return true;
}

} // namespace lists
