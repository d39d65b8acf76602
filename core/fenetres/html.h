#pragma once
// Small helpers around the web (the module ModInternet): the installed browser's version,
// opening web and mail addresses, HTML on the clipboard in the Windows "HTML Format" layout,
// XML character references, the house style of HTML table cells, and the XSL transforms.

#include <QString>

class QTextDocument;

namespace forms {
class TextBox;
}
namespace qorctl {
class StdSais;
}

namespace core {

// The major version of Internet Explorer named by the registry; 0 when none.
int VersionIE();
bool VersionIEValide();
// VersionIEValide, telling the user what to do when it is false.
bool ControleVersionIE();
QString MessageVersionIE();

// Opens a web address in the browser ("http://" is added when the address names no scheme);
// a mail address in the mail program.
void OuvreURL(const QString& adresse);
void OuvreAdresseWeb(const qorctl::StdSais& saisie);
void OuvreAdresseWeb(const forms::TextBox& saisie);
void OuvreMail(const QString& adresse);
void OuvreAdresseMail(const qorctl::StdSais& saisie);
void OuvreAdresseMail(const forms::TextBox& saisie);

// The clipboard format number of "HTML Format"; 0 when there is no clipboard.
unsigned FormatPressePapiersHTML();
// The clipboard text of an HTML fragment: the header with its four offsets, the prefix, the
// fragment and the suffix.
QString TexteHTMLPressePapiers(const QString& fragment,
    const QString& prefixe = QStringLiteral("<HTML><BODY>"),
    const QString& suffixe = QStringLiteral("</BODY></HTML>"));
// The fragment of such a text; "" when its offsets are missing.
QString FragmentHTMLPressePapiers(const QString& texte);
void CopieHTMLPressePapiers(const QString& fragment, const QString& prefixe = QStringLiteral("<HTML><BODY>"),
    const QString& suffixe = QStringLiteral("</BODY></HTML>"));
QString LitHTMLPressePapiers();

// "&#nnn;" (three digits) and the five named entities decoded; a numeric reference of another
// length raises 13.
QString DecodeEntitesXML(const QString& texte);

// One HTML table cell in the house style, by kind (0 data, 1 and 2 headings, 3 separator,
// 4 highlighted, 5 black); an empty text of kind 0 becomes "&nbsp;" in `texte` too. An empty
// width or alignment is left out.
QString CelluleHTML(QString& texte, int genre, int colonnes = 1, const QString& largeur = QString(),
    const QString& alignement = QString());

// The XSL transforms of the XML library: true, or the result, unless they fail.
bool TransformeXSL(const QString& fichierXml, const QString& fichierXsl, const QString& fichierResultat);
// The result padded with blanks to 32768 characters; "" when the transform fails.
QString TransformeXSLTexte(const QString& xml, const QString& xsl);

// Where HTML is printed. The default prints on the default printer, without a dialog.
class ImpressionHTML
{
public:
    virtual ~ImpressionHTML() = default;
    // The version of the HTML component; printing needs 5 or later.
    virtual int Version() const { return 6; }
    // False when nothing could be printed, after telling the user why.
    virtual bool imprime(QTextDocument& document);
};
// Prints into a PDF file instead of a printer.
class ImpressionHTMLPdf : public ImpressionHTML
{
public:
    explicit ImpressionHTMLPdf(QString fichierPdf)
        : m_fichier(std::move(fichierPdf))
    {
    }
    bool imprime(QTextDocument& document) override;

private:
    QString m_fichier; // a Windows or Linux path
};
// nullptr goes back to the default; the caller keeps ownership.
void installeImpressionHTML(ImpressionHTML* impression);
ImpressionHTML& impressionHTML();
// Lays out an HTML file and prints it without a dialog; false when nothing was printed (a
// component too old, a file that cannot be read, no printer).
bool ImprimeFichierHTML(const QString& fichier);

} // namespace core
