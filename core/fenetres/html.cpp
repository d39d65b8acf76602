/*
 * Gathers the program's web and HTML services: the browser version check, opening addresses, HTML
 * on the clipboard, table cells, XSL transforms and printing. Most functions stand alone, but the
 * clipboard ones share a text layout whose header gives character offsets, so writer and reader
 * must change together. Printing reads a file into a QTextDocument and hands it to the installed
 * ImpressionHTML, or to the default one when none is installed.
 */
#include "core/fenetres/html.h"
#include "core/processus.h"

#include "core/fichiers.h"
#include "core/msgboite.h"
#include "core/registre.h"
#include "platform/codepage/codepage.h"
#include "platform/desktop/desktop.h"
#include "platform/forms/controles.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/stdsais.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "platform/win/chemins.h"
#include "platform/win/fichiers.h"
#include "platform/xml/xslt.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringConverter>
#include <QTextDocument>
#include <QUrl>

namespace core {

namespace {

    // Where Qt keeps a clipboard format of Windows by its name, so that the offsets of the
    // "HTML Format" text travel with it.
    const QString kMimeHtmlWindows = QStringLiteral("application/x-qt-windows-mime;value=\"HTML Format\"");
    // Registered formats are numbered from 0xC000 on Windows; the number only has to stay the same.
    constexpr unsigned kFormatHtml = 0xC0B5;
    // Both the size offered to the transform and the fixed length of the text that
    // TransformeXSLTexte returns.
    constexpr int kTailleTampon = 32768;

    // Serves whenever the hook below holds no pointer.
    ImpressionHTML g_impressionDefaut;
    // Returns a reference so that installeImpressionHTML can assign through it.
    ImpressionHTML*& crochetImpression()
    {
        return core::processus().crochet<ImpressionHTML*>();
    }

    QClipboard* pressePapiers()
    {
        // The clipboard needs a QGuiApplication. With a plain QCoreApplication, or before any
        // application object exists, the cast gives null and the callers treat the clipboard as
        // absent.
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                            : nullptr;
    }

    // The number written after a header key of the "HTML Format" text; 0 when absent.
    long decalage(const QString& texte, const QString& cle)
    {
        const qsizetype i = texte.indexOf(cle);
        if (i < 0) return 0;
        bool ok = false;
        // Ten characters are read, the width that dix writes: "0000000105" gives 105. Anything
        // that is not a number counts as absent.
        const long n = texte.mid(i + cle.size(), 10).toLong(&ok);
        return ok ? n : 0;
    }

    QString dix(qsizetype n)
    {
        // Pads with zeros to ten digits: 42 becomes "0000000042". This matches the length of the
        // placeholders, so filling them in does not move the text that follows.
        return QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
    }

} // namespace

int VersionIE()
{
    QString version = LitRegistre(HKEY_LOCAL_MACHINE,
        QStringLiteral("SOFTWARE\\Microsoft\\Internet Explorer"), QStringLiteral("Version"));
    if (version.isEmpty()) version = QStringLiteral("0.0.0.0");
    const qsizetype point = version.indexOf(u'.');
    bool ok = false;
    const int majeure = (point >= 0 ? version.left(point) : version).trimmed().toInt(&ok);
    return ok ? majeure : 0;
}

bool VersionIEValide()
{
    // An absent browser reads as 0 and therefore fails here as well.
    return VersionIE() > 4;
}

QString MessageVersionIE()
{
    return QStringLiteral(
        "!La version d'Internet Explorer sur ce système n'est correcte.@Veuillez procéder à une "
        "actualisation en version 5.00 ou supérieure.");
}

bool ControleVersionIE()
{
    if (VersionIEValide()) return true;
    MsgBoite(MessageVersionIE());
    return false;
}

void OuvreURL(const QString& adresse)
{
    const QString majuscules = adresse.toUpper();
    QString cible = adresse;
    if (!majuscules.contains(QLatin1String("://")) && !majuscules.contains(QLatin1String(":\\\\")))
        cible = QStringLiteral("http://") + adresse;
    // An address opens a page or a document; a program named in a web field is not started.
    const QFileInfo local(win::cheminLinux(cible));
    if (local.isFile() && local.isExecutable()) return;
    desktop::ShellExecute(QStringLiteral("open"), cible);
}

void OuvreAdresseWeb(const qorctl::StdSais& saisie)
{
    OuvreURL(saisie.Text());
}
void OuvreAdresseWeb(const forms::TextBox& saisie)
{
    OuvreURL(saisie.Text());
}

void OuvreMail(const QString& adresse)
{
    // Blanks around the address are trimmed so that they do not end up inside the mailto link.
    desktop::ShellExecute(QStringLiteral("open"), QStringLiteral("mailto:") + adresse.trimmed());
}

void OuvreAdresseMail(const qorctl::StdSais& saisie)
{
    OuvreMail(saisie.Text());
}
void OuvreAdresseMail(const forms::TextBox& saisie)
{
    OuvreMail(saisie.Text());
}

unsigned FormatPressePapiersHTML()
{
    // Doubles as the test for a usable clipboard: 0 means there is none.
    return pressePapiers() ? kFormatHtml : 0;
}

QString TexteHTMLPressePapiers(const QString& fragment, const QString& prefixe, const QString& suffixe)
{
    // Prefix and opening marker are one piece, so the fragment's offset falls just after the
    // marker.
    const QString debut = prefixe + QStringLiteral("<!--StartFragment -->");
    const QString fin = QStringLiteral("<!--EndFragment -->") + suffixe;
    const QString modele = QStringLiteral("Version:1.0\r\n"
                                          "StartHTML:aaaaaaaaaa\r\n"
                                          "EndHTML:bbbbbbbbbb\r\n"
                                          "StartFragment:cccccccccc\r\n"
                                          "EndFragment:dddddddddd\r\n");
    // The header is 105 characters long. With the default prefix and suffix, the fragment "abc"
    // starts at 105 + 33 = 138 and ends at 141, and the whole text ends at 174.
    const qsizetype entete = modele.size();
    QString texte = modele;
    // Placeholders are replaced in the header alone, before the HTML is joined to it, so a
    // fragment that happens to contain the same letters is left intact.
    texte.replace(QLatin1String("aaaaaaaaaa"), dix(entete));
    texte.replace(QLatin1String("bbbbbbbbbb"), dix(entete + debut.size() + fragment.size() + fin.size()));
    texte.replace(QLatin1String("cccccccccc"), dix(entete + debut.size()));
    texte.replace(QLatin1String("dddddddddd"), dix(entete + debut.size() + fragment.size()));
    return texte + debut + fragment + fin;
}

QString FragmentHTMLPressePapiers(const QString& texte)
{
    const long debut = decalage(texte, QStringLiteral("StartFragment:"));
    const long fin = decalage(texte, QStringLiteral("EndFragment:"));
    // The header occupies the start of the text, so a real offset is above 0, and 0 can stand for
    // a missing or unreadable one.
    if (debut <= 0 || fin <= 0) return {};
    // The offsets count from the start of the whole text, header included, so the text must be
    // passed with its header.
    return texte.mid(debut, fin - debut);
}

void CopieHTMLPressePapiers(const QString& fragment, const QString& prefixe, const QString& suffixe)
{
    QClipboard* p = pressePapiers();
    if (!p || FormatPressePapiersHTML() == 0) return;
    // The offsets count the characters of the single-byte text.
    QByteArray octets = codepage::toCp1252(TexteHTMLPressePapiers(fragment, prefixe, suffixe));
    // The text is stored with a closing zero byte, which LitHTMLPressePapiers cuts off again.
    octets.append('\0');
    auto* donnees = new QMimeData;
    donnees->setData(kMimeHtmlWindows, octets);
    // The programs of the desktop read plain HTML.
    donnees->setHtml(prefixe + QStringLiteral("<!--StartFragment -->") + fragment
        + QStringLiteral("<!--EndFragment -->") + suffixe);
    // The clipboard takes ownership of donnees, so it is not deleted here.
    p->setMimeData(donnees);
}

QString LitHTMLPressePapiers()
{
    QClipboard* p = pressePapiers();
    const QMimeData* d = p ? p->mimeData() : nullptr;
    if (!d) return {};
    // The Windows layout is preferred to plain HTML because its offsets delimit the fragment
    // exactly.
    if (d->hasFormat(kMimeHtmlWindows)) {
        QByteArray octets = d->data(kMimeHtmlWindows);
        const qsizetype zero = octets.indexOf('\0');
        // Whatever follows the first zero byte is not part of the text.
        if (zero >= 0) octets.truncate(zero);
        return FragmentHTMLPressePapiers(codepage::fromCp1252(octets));
    }
    if (!d->hasHtml()) return {};
    // HTML from another program: the marked fragment when it marks one, else the whole text.
    const QString html = d->html();
    // The marker is searched without its end, since it may be written with or without a blank
    // before the closing dashes.
    const qsizetype marque = html.indexOf(QLatin1String("<!--StartFragment"));
    const qsizetype finMarque = marque >= 0 ? html.indexOf(QLatin1String("-->"), marque) : -1;
    const qsizetype fin = html.indexOf(QLatin1String("<!--EndFragment"));
    // The 3 skips the closing dashes and bracket. If they begin at 17 and the end marker at 23,
    // the fragment starts at 20 and has 23 - 17 - 3 = 3 characters.
    if (finMarque >= 0 && fin > finMarque) return html.mid(finMarque + 3, fin - finMarque - 3);
    return html;
}

QString DecodeEntitesXML(const QString& texte)
{
    QString t = texte;
    qsizetype i = t.indexOf(QLatin1String("&#"));
    while (i >= 0) {
        bool ok = false;
        const int code = t.mid(i + 2, 3).toInt(&ok);
        // "&#65;" fails because its three characters are "65;", and "&#65" at the end of the text
        // because only two remain. The digit test refuses a sign, which toInt would accept, as in
        // "+65".
        if (!ok || t.mid(i + 2, 3).size() < 3 || !t.at(i + 2).isDigit()) vb::leveErreur(vb::ErrTypeIncompatible);
        // A code has to fit the single byte decoded below, so 256 and above raise an error.
        if (code > 255) vb::leveErreur(vb::ErrAppelIncorrect);
        // Six characters go: the two of the prefix, three digits and the one after them. "&#065;"
        // becomes "A".
        t.replace(i, 6, codepage::fromCp1252(QByteArray(1, static_cast<char>(code))));
        // The search resumes after the decoded character, so an ampersand just produced does not
        // start a new numeric reference with the text behind it.
        i = t.indexOf(QLatin1String("&#"), i + 1);
    }
    // The ampersand is decoded after the first three entities, so "&amp;lt;" ends as "&lt;" and
    // not as "<".
    for (const auto& [entite, caractere] : { std::pair { "&gt;", ">" }, std::pair { "&lt;", "<" },
             std::pair { "&quot;", "\"" }, std::pair { "&amp;", "&" }, std::pair { "&apos;", "'" } }) {
        const QString e = QLatin1String(entite);
        if (t.contains(e)) t = RemplaceTexte(t, e, QLatin1String(caractere));
    }
    return t;
}

QString CelluleHTML(
    QString& texte, int genre, int colonnes, const QString& largeur, const QString& alignement)
{
    struct Style
    {
        const char* texte;
        const char* fond;
        bool entete;
        bool gras;
    };
    // Indexed by genre, so the order of the rows matters: text colour, background, heading cell,
    // bold. Kind 4, for instance, is bold black text on #74B4F3 in an ordinary cell.
    static const Style styles[] = {
        { "#000000", "#FFFFFF", false, false },
        { "#FFFFFF", "#0080C0", true, true },
        { "#FFFFFF", "#74B4F3", true, true },
        { "#FFFFFF", "#0080C0", false, false },
        { "#000000", "#74B4F3", false, true },
        { "#FFFFFF", "#000000", false, true },
    };
    // A kind outside 0 to 5 gives an ordinary cell with empty colours and no bold.
    const Style s = genre >= 0 && genre <= 5 ? styles[genre] : Style { "", "", false, false };
    if (genre == 0 && texte.isEmpty()) texte = QStringLiteral("&nbsp;");
    const QString q = QStringLiteral("\"");
    QString c = s.entete ? QStringLiteral(" <th ") : QStringLiteral(" <td ");
    if (!alignement.isEmpty()) c += QStringLiteral(" align =") + q + alignement + q;
    if (genre == 3)
        c += QStringLiteral(" height = ") + q + QStringLiteral("4 ") + q + QStringLiteral(" ")
            + QStringLiteral(" colspan = ") + q + QStringLiteral("7") + q + QStringLiteral(" ");
    if (!largeur.isEmpty()) c += QStringLiteral(" width =") + q + largeur + QStringLiteral("%") + q;
    if (genre == 2) c += QStringLiteral(" colspan = ") + q + QStringLiteral("7") + q + QStringLiteral(" ");
    // The width is compared as text: exactly "100" marks a cell that spans the whole table, and
    // only then does colonnes have an effect.
    if (largeur == QLatin1String("100"))
        c += QStringLiteral(" colspan = ") + q + QString::number(colonnes) + q + QStringLiteral(" ");
    c += QStringLiteral(" bgcolor =") + q + QLatin1String(s.fond) + q;
    c += QStringLiteral(" ><font");
    c += QStringLiteral(" color=") + q + QLatin1String(s.texte) + q;
    c += QStringLiteral(" size=") + q + QStringLiteral("2") + q;
    c += QStringLiteral(" face=") + q + QStringLiteral("Tahoma") + q;
    c += QStringLiteral(" >");
    if (s.gras) c += QStringLiteral("<strong>");
    // The text is taken as HTML and inserted unchanged, which is what lets the non-breaking space
    // of an empty cell work.
    c += texte;
    if (s.gras) c += QStringLiteral("</strong>");
    c += s.entete ? QStringLiteral(" </font></th>") : QStringLiteral(" </font></td>");
    return c + QStringLiteral("\r\n");
}

bool TransformeXSL(const QString& fichierXml, const QString& fichierXsl, const QString& fichierResultat)
{
    try {
        // Names are converted to Linux paths here, so callers pass the program's Windows names. A
        // vb::Erreur from the transform becomes false and goes no further.
        qorxml::QorXSLTransform(
            win::cheminLinux(fichierXml), win::cheminLinux(fichierXsl), win::cheminLinux(fichierResultat));
        return true;
    } catch (const vb::Erreur&) {
        return false;
    }
}

QString TransformeXSLTexte(const QString& xml, const QString& xsl)
{
    // The buffer gets its full length before the call, as the transform fills it and returns the
    // number of characters.
    QString tampon(kTailleTampon, u' ');
    int longueur = 0;
    try {
        longueur = qorxml::QorXSLTransformStrings(xml, xsl, tampon, kTailleTampon);
    } catch (const vb::Erreur&) {
        return {};
    }
    // A result longer than the buffer is lost: say so as a failure rather than give blanks.
    if (longueur < 0) return {};
    // Keeps the reported length and replaces the rest with blanks: a result of 100 characters is
    // followed by 32668 blanks. Callers that want the bare text must trim it.
    return tampon.left(longueur).leftJustified(kTailleTampon, u' ');
}

bool ImpressionHTML::imprime(QTextDocument& document)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // Checked before a QPrinter is built, so that the user is told why nothing comes out.
    if (info.isNull()) {
        MsgBoite(QStringLiteral(
            "!#Aucune imprimante n'est installée sur ce poste :@le document n'a pas été imprimé."));
        return false;
    }
    QPrinter imprimante(info);
    document.print(&imprimante);
    // The state is read after printing, so an error during the job also gives false.
    return imprimante.printerState() != QPrinter::Error;
}

bool ImpressionHTMLPdf::imprime(QTextDocument& document)
{
    // Only the output device differs from the base class. Version is inherited, so this printer
    // passes the version test in ImprimeFichierHTML.
    QPdfWriter pdf(win::cheminLinux(m_fichier));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setCreator(forms::App::Title());
    document.print(&pdf);
    return QFileInfo::exists(win::cheminLinux(m_fichier));
}

void installeImpressionHTML(ImpressionHTML* impression)
{
    // Only the pointer is kept: the object must stay alive until another one, or nullptr, is
    // installed.
    crochetImpression() = impression;
}
ImpressionHTML& impressionHTML()
{
    return crochetImpression() ? *crochetImpression() : g_impressionDefaut;
}

bool ImprimeFichierHTML(const QString& fichier)
{
    ImpressionHTML& impression = impressionHTML();
    // The version asked for is that of the installed printing object, not the registry's, so a
    // replacement can decide whether printing goes ahead.
    if (impression.Version() <= 4) {
        MsgBoite(MessageVersionIE());
        return false;
    }
    // A file that cannot be read prints nothing (a browser would print its error page).
    const std::optional<QByteArray> octets = win::litFichierOctets(fichier);
    // An empty file still has a value and goes on to be printed; only a failed read stops here.
    if (!octets) {
        MsgBoite(QStringLiteral("!#Le fichier ") + fichier
            + QStringLiteral("@est introuvable : rien n'a été imprimé."));
        return false;
    }
    // The program writes its pages in Windows-1252 unless they declare their encoding.
    const std::optional<QStringConverter::Encoding> declare = QStringConverter::encodingForHtml(*octets);
    const QString html = declare ? QStringDecoder(*declare).decode(*octets) : codepage::fromCp1252(*octets);
    QTextDocument document;
    // Set before the HTML so that relative images and style sheets resolve while it is loaded. The
    // final slash matters: without it the last folder would be taken for a file name and dropped
    // from the resolved addresses.
    document.setBaseUrl(QUrl::fromLocalFile(QFileInfo(win::cheminLinux(fichier)).absolutePath() + u'/'));
    document.setHtml(html);
    return impression.imprime(document);
}

} // namespace core
