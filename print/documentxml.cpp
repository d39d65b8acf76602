/*
 * Turns recordsets, arrays of rows and single values into one XML shape, as a tree in memory or
 * streamed to a file. Both routes share the helpers that describe columns and turn cells into
 * text, so their outputs can agree. A recordset first goes through colonnesRecordset, which fixes
 * the field order and formats, then through cellulesRecordset for each record. When streaming,
 * Flux holds the pending bytes: its constructor writes the head, ligne adds rows, and termine must
 * come last because it puts the file in place. A separate check asks the desktop for a spreadsheet
 * handler.
 */
#include "print/documentxml.h"

#include "core/tableaux.h"
#include "platform/dao/constantes.h"
#include "print/affichage.h"
#include "print/formatage.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"

#include <QProcess>
#include <QSaveFile>
#include <QScopeGuard>

namespace print {

namespace {

    // A COLUMN's attributes, in the order they are written.
    struct DescriptionColonne
    {
        // Sizes are texts so that they can stay empty: colonnesRecordset leaves echelle unset,
        // while colonneValeur gives "0".
        QString nom, type, taille, echelle, libelle;
    };

    // Builds the head only; callers append DATA afterwards, which keeps the order SOURCE, COLUMNS,
    // DATA that Flux writes by hand.
    qorxml::Document nouveauDocument(const QString& source, const QList<DescriptionColonne>& descriptions)
    {
        qorxml::Document d;
        d.LoadXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><DOCUMENT/>"));
        d.Root().AppendChild(QStringLiteral("SOURCE")).SetAttribute(QStringLiteral("TYPE"), source);
        qorxml::Element colonnes = d.Root().AppendChild(QStringLiteral("COLUMNS"));
        for (const DescriptionColonne& x : descriptions) {
            qorxml::Element c = colonnes.AppendChild(QStringLiteral("COLUMN"));
            c.SetAttribute(QStringLiteral("NAME"), x.nom);
            c.SetAttribute(QStringLiteral("TYPE"), x.type);
            c.SetAttribute(QStringLiteral("SIZE"), x.taille);
            c.SetAttribute(QStringLiteral("SCALE"), x.echelle);
            c.SetAttribute(QStringLiteral("LABEL"), x.libelle);
        }
        return d;
    }

    // A cell's text: none when the value is Null, Empty or "".
    QString texteCellule(const vb::Variant& valeur)
    {
        return valeur.isNull() || valeur.isEmpty() ? QString() : vb::CStr(valeur);
    }

    // A cell: a C element, without text when it has none.
    void cellule(qorxml::Element& ligne, const vb::Variant& valeur)
    {
        // Appended even without text, so that a cell's position still matches its column.
        qorxml::Element c = ligne.AppendChild(QStringLiteral("C"));
        const QString texte = texteCellule(valeur);
        if (!texte.isEmpty()) c.SetText(texte);
    }

    // The fields written, in order (all when `champs` is empty), their display formats and columns.
    QList<DescriptionColonne> colonnesRecordset(
        const dao::Fields& f, const QList<int>& champs, QList<int>& ordre, QStringList& formats)
    {
        ordre = champs;
        if (ordre.isEmpty())
            for (int i = 0; i < f.Count(); ++i)
                ordre << i;
        QList<DescriptionColonne> r;
        for (int i : ordre) {
            const dao::Field champ = f(i);
            const QString format = FormatBooleen(FormatChamp(champ));
            // Runs parallel to ordre: formats[k] belongs to field ordre[k], and cellulesRecordset
            // relies on it. The list is not cleared here, so the caller passes an empty one.
            formats << format;
            DescriptionColonne c;
            c.nom = champ.Name();
            DescriptionChampXML(champ, format, c.type, c.taille);
            const QString libelle = core::NomChampClair(champ);
            // The label is given only when it differs from the field's name.
            c.libelle = libelle == champ.Name() ? QString() : libelle;
            r << c;
        }
        return r;
    }

    // The cells of the recordset's current row, as the document writes them.
    void cellulesRecordset(const dao::Fields& f, const QList<int>& ordre, const QStringList& formats,
        QList<vb::Variant>& cellules)
    {
        cellules.clear();
        for (qsizetype k = 0; k < ordre.size(); ++k) {
            const dao::Field champ = f(ordre[k]);
            // Binary content is left out, but its empty cell stays so that the following cells
            // keep their columns.
            cellules << (champ.Type() == dao::dbLongBinary ? vb::Variant() : ValeurAffichee(champ.Value(), formats[k]));
        }
    }

    // With a null nomColonne the column keeps the name DescriptionValeurXML gives it; otherwise
    // only the name is replaced.
    DescriptionColonne colonneValeur(const vb::Variant& valeur, const QString* nomColonne)
    {
        QString nom, type, libelle;
        int taille = 0, echelle = 0;
        DescriptionValeurXML(valeur, nom, type, taille, echelle, libelle);
        return { nomColonne ? *nomColonne : nom, type, QString::number(taille), QString::number(echelle), libelle };
    }

    // Each column takes its name from the trimmed text of a header cell, and its type and size
    // from that cell's own value: a text "Total" gives NAME "Total", TYPE "string", SIZE "255".
    QList<DescriptionColonne> colonnesNommees(const QList<vb::Variant>& noms)
    {
        QList<DescriptionColonne> r;
        for (const vb::Variant& nom : noms) {
            const QString texte = vb::CStr(nom).trimmed();
            r << colonneValeur(nom, &texte);
        }
        return r;
    }

} // namespace

// The document written as it goes, with the bytes libxml2 gives the same tree: no indentation,
// an element without content closed at once, texts escaped as libxml2 escapes them.
struct DocumentXMLTableauEnFlux::Flux
{
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failure before
    // that leaves the old file intact.
    QSaveFile fichier;
    QByteArray tampon;
    bool lignes = false; // a ROW was written
    // Set once the commit has succeeded; the destructor of DocumentXMLTableauEnFlux cancels the
    // file while it is false.
    bool fini = false;

    Flux(const QString& chemin, const QString& source, const QList<DescriptionColonne>& colonnes)
        : fichier(chemin)
    {
        if (!fichier.open(QIODevice::WriteOnly)) echec();
        tampon.reserve(kTampon + 4096);
        tampon += "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DOCUMENT><SOURCE TYPE=\"";
        echappe(source, true);
        tampon += "\"/>";
        if (colonnes.isEmpty()) tampon += "<COLUMNS/>";
        else {
            tampon += "<COLUMNS>";
            for (const DescriptionColonne& c : colonnes) {
                // Same names and same order as in nouveauDocument: changing one without the other
                // makes the streamed bytes differ from the saved tree.
                const std::pair<const char*, const QString*> attributs[] = { { "NAME", &c.nom },
                    { "TYPE", &c.type }, { "SIZE", &c.taille }, { "SCALE", &c.echelle }, { "LABEL", &c.libelle } };
                tampon += "<COLUMN";
                for (const auto& [nom, valeur] : attributs) {
                    tampon += ' ';
                    tampon += nom;
                    tampon += "=\"";
                    echappe(*valeur, true);
                    tampon += '"';
                }
                tampon += "/>";
            }
            tampon += "</COLUMNS>";
        }
        // The ROWS tag stays open on purpose: the first row closes it with ">", or termine with
        // "/>" when no row came.
        tampon += "<DATA><ROWS";
    }

    // A threshold for flushing, not a limit: it is tested after a whole row, so a long row can
    // take the buffer past it.
    static constexpr qsizetype kTampon = 64 * 1024;

    [[noreturn]] void echec()
    {
        // Read before cancelWriting, which sets an error of its own and would hide the real cause.
        const QString detail = fichier.errorString();
        fichier.cancelWriting();
        vb::leveErreur(vb::ErrAccesFichier,
            QStringLiteral("Impossible d'écrire le fichier %1 (%2)").arg(fichier.fileName(), detail), QStringLiteral("QorXML30"));
    }

    void echappe(const QString& texte, bool attribut)
    {
        // Going byte by byte is enough: in UTF-8 the bytes of a non-ASCII character are all 0x80
        // or above, so none can match a case below.
        for (const char c : qorxml::TexteXmlPermis(texte).toUtf8()) {
            switch (c) {
            case '&':
                tampon += "&amp;";
                break;
            case '<':
                tampon += "&lt;";
                break;
            case '>':
                tampon += "&gt;";
                break;
            case '\r':
                // Escaped in texts and attributes alike, since an XML parser turns a raw carriage
                // return into a line feed.
                tampon += "&#13;";
                break;
            case '"':
                // A raw quote would end the attribute, and a parser would turn a raw line feed or
                // tab there into a space. In element text the three are kept as they are.
                tampon += attribut ? "&quot;" : "\"";
                break;
            case '\n':
                tampon += attribut ? "&#10;" : "\n";
                break;
            case '\t':
                tampon += attribut ? "&#9;" : "\t";
                break;
            default:
                tampon += c;
            }
        }
    }

    void vide()
    {
        // A short write counts as a failure, so echec raises the error before the buffer is
        // dropped.
        if (fichier.write(tampon) != tampon.size()) echec();
        tampon.clear();
    }

    void ligne(const QList<vb::Variant>& cellules)
    {
        if (!lignes) tampon += '>';
        lignes = true;
        if (cellules.isEmpty()) tampon += "<ROW/>";
        else {
            tampon += "<ROW>";
            for (const vb::Variant& v : cellules) {
                const QString texte = texteCellule(v);
                if (texte.isEmpty())
                    tampon += "<C/>";
                else {
                    tampon += "<C>";
                    echappe(texte, false);
                    tampon += "</C>";
                }
            }
            tampon += "</ROW>";
        }
        if (tampon.size() >= kTampon) vide();
    }

    // Ends the document in a fixed order: closing tags, last flush, commit, then fini. If a step
    // fails, echec raises the error and fini stays false.
    void termine()
    {
        tampon += lignes ? "</ROWS></DATA></DOCUMENT>" : "/></DATA></DOCUMENT>";
        vide();
        if (!fichier.commit()) echec();
        fini = true;
    }
};

DocumentXMLTableauEnFlux::DocumentXMLTableauEnFlux(const QString& chemin, const QList<vb::Variant>& noms)
    : m_flux(std::make_unique<Flux>(chemin, QStringLiteral("Values"), colonnesNommees(noms)))
{
}

// Defined here because unique_ptr needs the complete Flux to delete it. It also runs when an
// exception ends the export before Termine.
DocumentXMLTableauEnFlux::~DocumentXMLTableauEnFlux()
{
    if (m_flux && !m_flux->fini) m_flux->fichier.cancelWriting();
}

// The number of cells is not compared with the number of columns: the caller keeps them aligned.
void DocumentXMLTableauEnFlux::AjouteLigne(const QList<vb::Variant>& cellules)
{
    m_flux->ligne(cellules);
}

void DocumentXMLTableauEnFlux::Termine()
{
    m_flux->termine();
}

long EcritDocumentXMLRecordset(dao::Recordset& rs, const QString& chemin, const QList<int>& champs)
{
    const dao::Fields f = rs.fields();
    QList<int> ordre;
    QStringList formats;
    // Building this argument also fills ordre and formats, which the loop below needs.
    DocumentXMLTableauEnFlux::Flux flux(chemin, QStringLiteral("Recordset"), colonnesRecordset(f, champs, ordre, formats));
    // Both ends at once mean an empty recordset, with no first record to move to.
    if (!(rs.Bof() && rs.Eof())) rs.MoveFirst();
    QList<vb::Variant> cellules;
    long n = 0;
    // A read stopped half-way leaves no file.
    auto abandon = qScopeGuard([&] { flux.fichier.cancelWriting(); });
    for (; !rs.Eof(); rs.MoveNext(), ++n) {
        cellulesRecordset(f, ordre, formats, cellules);
        flux.ligne(cellules);
    }
    flux.termine();
    // Only after termine has returned; an exception before this point still cancels the file.
    abandon.dismiss();
    return n;
}

// The size stays empty except for text fields and value lists.
void DescriptionChampXML(const dao::Field& champ, const QString& format, QString& type, QString& taille)
{
    taille.clear();
    switch (champ.Type()) {
    case dao::dbText:
    case dao::dbMemo:
        type = QStringLiteral("string");
        taille = QString::number(champ.Size());
        break;
    case dao::dbCurrency:
    case dao::dbSingle:
    case dao::dbDouble:
        type = QStringLiteral("number");
        break;
    case dao::dbBoolean:
    case dao::dbByte:
    case dao::dbInteger:
    case dao::dbLong:
        type = QStringLiteral("integer");
        break;
    case dao::dbDate:
        type = QStringLiteral("date");
        break;
    default:
        type = QStringLiteral("unknown");
    }
    // A format that begins with an apostrophe is a value list and overrides the field's own type.
    // The size is the average entry length, rounded down, without the apostrophes and separators:
    // 'Oui;'Non has 9 characters and n = 2, so (9 - 2) / 2 = 3.
    if (format.startsWith(u'\'')) {
        const qsizetype n = format.count(u';') + 1;
        type = QStringLiteral("string");
        taille = QString::number((format.size() - n) / n);
    }
}

qorxml::Document DocumentXMLRecordset(dao::Recordset& rs, const QList<int>& champs)
{
    const dao::Fields f = rs.fields();
    QList<int> ordre;
    QStringList formats;
    // As in the streamed version, this call fills ordre and formats before the rows are read.
    qorxml::Document d = nouveauDocument(QStringLiteral("Recordset"), colonnesRecordset(f, champs, ordre, formats));
    qorxml::Element lignes = d.Root().AppendChild(QStringLiteral("DATA")).AppendChild(QStringLiteral("ROWS"));
    if (!(rs.Bof() && rs.Eof())) rs.MoveFirst();
    QList<vb::Variant> cellules;
    while (!rs.Eof()) {
        qorxml::Element ligne = lignes.AppendChild(QStringLiteral("ROW"));
        cellulesRecordset(f, ordre, formats, cellules);
        for (const vb::Variant& v : cellules)
            cellule(ligne, v);
        rs.MoveNext();
    }
    return d;
}

void DescriptionValeurXML(const vb::Variant& valeur, QString& nom, QString& type, int& taille, int& echelle, QString& libelle)
{
    nom = QStringLiteral("Value");
    echelle = 0;
    taille = 0;
    libelle.clear();
    switch (valeur.kind()) {
    case vb::Kind::String: {
        type = QStringLiteral("string");
        const qsizetype n = valeur.texteBrut().size();
        // 10 characters give 255, and 300 give 300.
        taille = n >= 256 ? int(n) : 255;
        break;
    }
    case vb::Kind::Currency:
    case vb::Kind::Single:
    case vb::Kind::Double:
        type = QStringLiteral("number");
        break;
    case vb::Kind::Integer:
    case vb::Kind::Long:
    case vb::Kind::Byte:
    case vb::Kind::Boolean:
        type = QStringLiteral("integer");
        break;
    case vb::Kind::Date:
        type = QStringLiteral("date");
        break;
    default:
        type = QStringLiteral("unknown");
    }
}

bool EstTexteRTF(const QString& texte)
{
    return texte.startsWith(QLatin1String("{\\rtf"));
}


qorxml::Document DocumentXMLValeur(const vb::Variant& valeur, int& genre)
{
    qorxml::Document d = nouveauDocument(QStringLiteral("Values"), { colonneValeur(valeur, nullptr) });
    qorxml::Element ligne = d.Root().AppendChild(QStringLiteral("DATA")).AppendChild(QStringLiteral("ROWS")).AppendChild(QStringLiteral("ROW"));
    const QString texte = valeur.isNull() || valeur.isEmpty() ? QString() : vb::CStr(valeur);
    // Here C is an attribute of ROW, not a child element as in the table documents.
    ligne.SetAttribute(QStringLiteral("C"), texte);
    // A Null or Empty value has an empty text and so counts as a table.
    genre = EstTexteRTF(texte) ? GenreDocumentTexteRiche : GenreDocumentTableau;
    return d;
}

bool ApplicationInstallee(int code)
{
    if (code != 1) return false;
    // The desktop's handler of the workbooks the export writes.
    QProcess p;
    // Prints the handler's desktop entry, or nothing when none is set, hence the test on the
    // output below as well as on the exit code.
    p.start(QStringLiteral("xdg-mime"),
        { QStringLiteral("query"), QStringLiteral("default"),
            QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet") });
    // The waits are in milliseconds and block the caller, for up to 5 seconds here and 10 for the
    // answer.
    if (!p.waitForStarted(5000)) return false;
    if (!p.waitForFinished(10000)) {
        p.kill();
        // Lets the killed process end before its QProcess is destroyed.
        p.waitForFinished(1000);
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0
        && !QString::fromLocal8Bit(p.readAllStandardOutput().left(255)).trimmed().isEmpty();
}

qorxml::Document DocumentXMLTableau(const QList<QList<vb::Variant>>& lignes, bool noms)
{
    // The emptiness test protects first(). Without names, COLUMNS stays empty.
    qorxml::Document d = nouveauDocument(
        QStringLiteral("Values"), noms && !lignes.isEmpty() ? colonnesNommees(lignes.first()) : QList<DescriptionColonne>());
    qorxml::Element rows = d.Root().AppendChild(QStringLiteral("DATA")).AppendChild(QStringLiteral("ROWS"));
    // Skips the header row already used for the columns; with names and no rows at all, 1 < 0 is
    // false and nothing is read.
    for (qsizetype i = noms ? 1 : 0; i < lignes.size(); ++i) {
        qorxml::Element ligne = rows.AppendChild(QStringLiteral("ROW"));
        for (const vb::Variant& v : lignes[i])
            cellule(ligne, v);
    }
    return d;
}

} // namespace print
