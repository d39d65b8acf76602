/*
 * Turns an edition model into an XML text with its pictures as joined files, reads that form back,
 * and moves whole folders of such sources into and out of the table Param. On the way out, the
 * writer leaves out most values equal to their defaults and places each control relative to its
 * block. On the way in, one pass over the XML fills the blocks and a list of controls in reading
 * order, and a second step turns numbers and references into the final indices. Writer and reader
 * share the kind names, the defaults of the model structures and the rule for a block's natural
 * top, so a change on one side needs the same change on the other. The folder functions build on
 * the file functions, and an import stores nothing until every source has been read and checked.
 */
#include "print/modelesource.h"

#include "platform/codepage/codepage.h"
#include "platform/dao/constantes.h"
#include "platform/vb/erreur.h"
#include "platform/vb/variant.h"
#include "print/script.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <optional>

namespace print {

namespace {

    // --- Texts -------------------------------------------------------------------------------

    bool caractereXml(char16_t c) { return c >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r'; }

    // The text of stored bytes when the XML carries it as it is and it encodes back to the same
    // bytes; nothing otherwise (written in base 64).
    std::optional<QString> texteSur(const QByteArray& octets)
    {
        // Both tests are needed: the loop refuses characters XML 1.0 cannot hold (a zero byte, for
        // instance), and the comparison refuses bytes the code page would not give back unchanged.
        // A refused text is still kept exactly, through base 64.
        const QString t = codepage::fromCp1252(octets);
        for (QChar c : t)
            if (!caractereXml(c.unicode()) || c.isSurrogate() || c.unicode() >= 0xFFFE) return std::nullopt;
        if (codepage::toCp1252(t) != octets) return std::nullopt;
        return t;
    }

    // Tab and line ends become character references because an XML parser turns raw ones inside an
    // attribute into spaces. Written as "&#13;&#10;", a CR LF in a label comes back as the same
    // two characters.
    QString echappe(const QString& t)
    {
        QString r;
        r.reserve(t.size() + 8);
        for (QChar c : t) {
            switch (c.unicode()) {
            case u'&': r += QLatin1String("&amp;"); break;
            case u'<': r += QLatin1String("&lt;"); break;
            case u'>': r += QLatin1String("&gt;"); break;
            case u'"': r += QLatin1String("&quot;"); break;
            case u'\t': r += QLatin1String("&#9;"); break;
            case u'\n': r += QLatin1String("&#10;"); break;
            case u'\r': r += QLatin1String("&#13;"); break;
            default: r += c;
            }
        }
        return r;
    }

    // The kinds of control by their names in the source.
    const QList<QPair<int, QString>>& genres()
    {
        // Used in both directions: nomGenre writes the names and litControle looks them up.
        // Renaming an entry makes the sources already written with the old name unreadable.
        static const QList<QPair<int, QString>> g = { { ControleImage, QStringLiteral("IMAGE") },
            { ControleRectangle, QStringLiteral("SHAPE") }, { ControleLigne, QStringLiteral("LINE") },
            { ControleLibelle, QStringLiteral("LABEL") }, { ControleRubrique, QStringLiteral("RUBR") },
            { ControleFormule, QStringLiteral("FORMULE") }, { ControleChamp, QStringLiteral("CHAMP") },
            { ControleSupprime, QStringLiteral("SUPPRIME") } };
        return g;
    }

    // A kind without a name is written as its number, which litControle accepts from 0 to 255: 7
    // gives "7" and is read as 7.
    QString nomGenre(int type)
    {
        for (const auto& [code, nom] : genres())
            if (code == type) return nom;
        return QString::number(type);
    }

    // Colours as VB keeps them (&HBBGGRR): "#RRGGBB", "transparent" for -1, else the number.
    QString couleurEnTexte(qint32 v)
    {
        // The low byte is red, so the bytes are written in reverse order: 0x0000FF gives "#FF0000"
        // and 0x123456 gives "#563412". Values outside 0 to 0xFFFFFF other than -1 stay decimal,
        // so that no bit is lost; Lecture::couleur undoes the three forms.
        if (v == -1) return QStringLiteral("transparent");
        if (v < 0 || v > 0xFFFFFF) return QString::number(v);
        return QStringLiteral("#%1%2%3")
            .arg(v & 0xFF, 2, 16, QLatin1Char('0'))
            .arg((v >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
            .arg((v >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
            .toUpper();
    }

    // --- Writing -----------------------------------------------------------------------------

    class Ecriture
    {
    public:
        // Two blanks per level. The indentation is harmless to the reader, which skips white space
        // between elements.
        void ligne(int niveau, const QString& t) { m_t += QString(niveau * 2, u' ') + t + u'\n'; }
        QString m_t;
    };

    // Builds one opening tag piece by piece: the name, then the attributes in the order of the
    // calls, then the end chosen by ferme. Values are escaped in attribut, so callers pass them
    // raw; names are written as they stand.
    class Balise
    {
    public:
        explicit Balise(const QString& nom)
            : m_t(u'<' + nom)
        {
        }
        // A value equal to defaut is left out and the reader then keeps its own default, so both
        // must agree. For the font the default is "Arial": an empty font name differs from it and
        // is written as an empty attribute. A text XML cannot carry goes under the name with
        // "-base64" added, which Lecture::texte looks for first.
        void texte(const char* nom, const QByteArray& v, const QByteArray& defaut = {})
        {
            if (v == defaut) return;
            if (const auto t = texteSur(v))
                attribut(nom, *t);
            else
                attribut(QLatin1String(nom) + QLatin1String("-base64"), QString::fromLatin1(v.toBase64()));
        }
        // Takes 64 bits so that every integer field of the model fits without conversion loss.
        // Passing a default the value cannot have forces the attribute to be written, as done for
        // "n" with -1.
        void nombre(const char* nom, qint64 v, qint64 defaut)
        {
            if (v != defaut) attribut(QLatin1String(nom), QString::number(v));
        }
        void attribut(const QString& nom, const QString& valeur) { m_t += u' ' + nom + QLatin1String("=\"") + echappe(valeur) + u'"'; }
        // With vide the element is complete ("/>"); without it the caller must write the closing
        // tag itself.
        QString ferme(bool vide) const { return m_t + (vide ? QLatin1String("/>") : QLatin1String(">")); }

    private:
        QString m_t;
    };

    QString balise(const char* nom) { return QLatin1String(nom); }

    // Writes one control as an empty element, and adds its picture to joints when it is a picture
    // control. haut is the top of the block the control is written in, or 0 outside blocks;
    // litControle must be given the same value to find the page coordinates again.
    void ecritControle(Ecriture& e, int niveau, const ControleModele& c, int haut, int index, bool numerote,
        const QString& base, QList<FichierJoint>& joints)
    {
        // A fresh record gives the defaults to compare with, the same ones litControle starts
        // from. Changing a default in ControleModele therefore changes what existing sources mean
        // wherever the attribute was left out.
        const ControleModele d;
        Balise b(balise("controle"));
        if (numerote) b.nombre("n", index, -1);
        b.attribut(QStringLiteral("genre"), nomGenre(c.type));
        // Top and bottom are relative to the block: a control at 130 to 150 in a block at 100 is
        // written 30 to 50, so moving the block in the source moves its controls along. The
        // subtraction is done in 64 bits because the difference of two 32-bit values may not fit
        // in 32.
        b.attribut(QStringLiteral("rect"),
            QStringLiteral("%1 %2 %3 %4").arg(c.gauche).arg(qint64(c.haut) - haut).arg(c.droite).arg(qint64(c.bas) - haut));
        b.texte("libelle", c.libelle);
        b.texte("police", c.police, d.police);
        b.nombre("taille", c.taille, d.taille);
        b.nombre("gras", c.gras, d.gras);
        b.nombre("italique", c.italique, d.italique);
        b.nombre("souligne", c.souligne, d.souligne);
        if (c.couleur != d.couleur) b.attribut(QStringLiteral("couleur"), couleurEnTexte(c.couleur));
        if (c.fond != d.fond) b.attribut(QStringLiteral("fond"), couleurEnTexte(c.fond));
        b.texte("format", c.format);
        b.texte("source", c.source);
        b.texte("champ", c.champ);
        b.nombre("rubrique", c.rubrique, d.rubrique);
        b.nombre("parametre", c.parametre, d.parametre);
        b.nombre("cadrage", c.cadrage, d.cadrage);
        b.nombre("stylo", c.largeurStylo, d.largeurStylo);
        b.nombre("options", c.options, d.options);
        b.nombre("selection", c.selection, d.selection);
        b.texte("codeBarre", c.codeBarre);
        b.nombre("euro", c.conversionEuro, d.conversionEuro);
        b.nombre("rtf", c.formatRTF, d.formatRTF);
        b.texte("fichierImage", c.fichierImage);
        // The bytes go to a file beside the XML, named from the base name and the control's index,
        // so that two controls of one model do not share a name: base "3-Facture" and index 5 give
        // "3-Facture.5.img". The file is joined even when the picture is empty. Other kinds write
        // no image attribute, and litControle refuses one on them.
        if (c.type == ControleImage) {
            const QString nom = QStringLiteral("%1.%2.img").arg(base).arg(index);
            b.attribut(QStringLiteral("image"), nom);
            joints << FichierJoint(nom, c.image);
        }
        e.ligne(niveau, b.ferme(true));
    }

    // Whether the controls are exactly the blocks' references one after the other, each once:
    // then the source needs no control numbers.
    bool numerotationNaturelle(const ModeleEdition& m)
    {
        // suivant is the index expected next. Blocks holding {0, 1} and {2} with three controls
        // pass; {1, 0}, an index used twice, or a fourth control outside the blocks do not, and
        // the numbers are then written.
        qint32 suivant = 0;
        for (const BlocModele& b : m.blocs)
            for (qint32 c : b.controles)
                if (c != suivant++) return false;
        return suivant == m.controles.size();
    }

    // The top a block has when the blocks are stacked without gaps: 0 for the first, then the end
    // of the one before. A block of height 120 at 0 puts the next at 120, which is then not
    // written. LitSourceModele computes the same value in hautSuivant.
    int hautNaturel(const QList<BlocModele>& blocs, qsizetype i)
    {
        return i == 0 ? 0 : blocs[i - 1].haut + blocs[i - 1].hauteur;
    }

    // --- Reading -----------------------------------------------------------------------------

    class Lecture
    {
    public:
        // Keeps references to the parser and the message, so both must outlive it. The methods
        // read the attributes of the element the parser stands on and must be called before it
        // moves on.
        Lecture(QXmlStreamReader& x, QString& erreur)
            : m_x(x)
            , m_erreur(erreur)
        {
        }

        // Returns false so that callers can refuse and leave in one statement. The first message
        // is kept, since it is nearest the cause, and carries the line the parser has reached.
        bool refuse(const QString& raison)
        {
            if (m_erreur.isEmpty())
                m_erreur = QStringLiteral("Ligne %1 : %2").arg(m_x.lineNumber()).arg(raison);
            return false;
        }

        // A text attribute, as it is or in base 64; absent gives the default.
        bool texte(const char* nom, QByteArray& v)
        {
            const QXmlStreamAttributes a = m_x.attributes();
            const QString n = QLatin1String(nom);
            const QString n64 = n + QLatin1String("-base64");
            if (a.hasAttribute(n64)) {
                // The strict option makes a stray character an error; by default Qt skips it and
                // would give other bytes without a word.
                const auto r = QByteArray::fromBase64Encoding(a.value(n64).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
                if (!r) return refuse(QStringLiteral("l'attribut %1 n'est pas en base 64.").arg(n64));
                v = *r;
            } else if (a.hasAttribute(n)) {
                const QString t = a.value(n).toString();
                v = codepage::toCp1252(t);
                // Converting back shows whether each character exists in Windows-1252. Without
                // this test a character typed outside that set would be replaced or lost in the
                // stored model.
                if (codepage::fromCp1252(v) != t)
                    return refuse(QStringLiteral("l'attribut %1 contient des caractères hors Windows-1252.").arg(n));
            } else {
                return true;
            }
            // The limit is on the decoded bytes, whichever form the attribute had, not on its
            // length in the XML.
            if (v.size() > LongueurMaxTexteModele)
                return refuse(QStringLiteral("l'attribut %1 dépasse %2 caractères.").arg(n).arg(LongueurMaxTexteModele));
            return true;
        }

        // The bounds are inclusive. An empty text is refused too, since it does not convert. v is
        // overwritten even on refusal, so callers pass a working variable.
        bool entier(const QString& t, const QString& nom, qint64 min, qint64 max, qint64& v)
        {
            bool ok = false;
            v = t.trimmed().toLongLong(&ok);
            if (!ok || v < min || v > max)
                return refuse(QStringLiteral("%1 vaut \"%2\" : un nombre de %3 à %4 est attendu.").arg(nom, t).arg(min).arg(max));
            return true;
        }

        // An absent attribute is a success and leaves v at the default it already holds. Narrowing
        // to T comes after the range check, so min and max must fit in T.
        template <typename T> bool nombre(const char* nom, T& v, qint64 min, qint64 max)
        {
            const QString n = QLatin1String(nom);
            if (!m_x.attributes().hasAttribute(n)) return true;
            qint64 x = 0;
            if (!entier(m_x.attributes().value(n).toString(), n, min, max, x)) return false;
            v = T(x);
            return true;
        }

        bool couleur(const char* nom, qint32& v)
        {
            const QString n = QLatin1String(nom);
            if (!m_x.attributes().hasAttribute(n)) return true;
            const QString t = m_x.attributes().value(n).toString().trimmed();
            if (t.compare(QLatin1String("transparent"), Qt::CaseInsensitive) == 0) {
                v = -1;
                return true;
            }
            // Six hexadecimal digits after the sign, red first; red and blue change places to give
            // the stored order, so "#FF0000" becomes 0x0000FF. Any other text goes on as a decimal
            // number, the form couleurEnTexte uses for the remaining values.
            if (t.startsWith(u'#') && t.size() == 7) {
                bool ok = false;
                const uint rgb = t.mid(1).toUInt(&ok, 16);
                if (!ok) return refuse(QStringLiteral("la couleur %1 \"%2\" n'est pas lisible.").arg(n, t));
                v = qint32(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
                return true;
            }
            qint64 x = 0;
            if (!entier(t, n, INT32_MIN, INT32_MAX, x)) return false;
            v = qint32(x);
            return true;
        }

        // Attributes the element may carry; any other is refused (a misspelt name would be lost).
        bool attributsConnus(std::initializer_list<const char*> noms)
        {
            // The suffix is removed before the comparison, so "libelle-base64" is checked as
            // "libelle". A new attribute in the writer must be added to the list passed here, or
            // its own output is refused.
            for (const QXmlStreamAttribute& a : m_x.attributes()) {
                QString n = a.name().toString();
                if (n.endsWith(QLatin1String("-base64"))) n.chop(7);
                bool connu = false;
                for (const char* c : noms)
                    connu = connu || n == QLatin1String(c);
                if (!connu)
                    return refuse(QStringLiteral("attribut inconnu %1 dans <%2>.").arg(a.name().toString(), m_x.name().toString()));
            }
            return true;
        }

        QXmlStreamReader& m_x;
        QString& m_erreur;
    };

    // A control as read, before its final place is known. The index stays -1 when "n" is absent,
    // which tells the numbered sources from the others at the end of LitSourceModele.
    struct ControleLu
    {
        int index = -1; // given by "n", else -1
        ControleModele controle;
    };

    // Reads the element the parser stands on. Absent attributes leave the defaults of
    // ControleModele; genre and rect are required. hautBloc is added back to top and bottom, and
    // joint supplies the bytes of a named picture.
    bool litControle(Lecture& l, int hautBloc, const LecteurJoint& joint, ControleLu& lu)
    {
        QXmlStreamReader& x = l.m_x;
        if (!l.attributsConnus({ "n", "genre", "rect", "libelle", "police", "taille", "gras", "italique", "souligne",
                "couleur", "fond", "format", "source", "champ", "rubrique", "parametre", "cadrage", "stylo", "options",
                "selection", "codeBarre", "euro", "rtf", "fichierImage", "image" }))
            return false;
        ControleModele& c = lu.controle;
        const QXmlStreamAttributes a = x.attributes();
        if (!l.nombre("n", lu.index, 0, ControlesMaxSource - 1)) return false;
        const QString genre = a.value(QLatin1String("genre")).toString().trimmed();
        bool trouve = false;
        for (const auto& [code, nom] : genres())
            if (genre.compare(nom, Qt::CaseInsensitive) == 0) {
                c.type = code;
                trouve = true;
            }
        if (!trouve) {
            qint64 v = 0;
            // Only a text starting with a digit may be a numeric kind; this gives a misspelt name
            // its own message rather than one about a number.
            if (genre.isEmpty() || !genre.at(0).isDigit())
                return l.refuse(QStringLiteral("genre de contrôle inconnu \"%1\".").arg(genre));
            if (!l.entier(genre, QStringLiteral("genre"), 0, 255, v)) return false;
            c.type = int(v);
        }
        const QStringList rect = a.value(QLatin1String("rect")).toString().split(u' ', Qt::SkipEmptyParts);
        if (rect.size() != 4) return l.refuse(QStringLiteral("le contrôle n'a pas de rectangle \"gauche haut droite bas\"."));
        qint64 r[4] = {};
        for (int i = 0; i < 4; ++i) {
            // Entries 1 and 3 are top and bottom. The accepted range is moved by the block's top,
            // so that the sum fits in 32 bits: with a block at 100 the largest value accepted is
            // INT32_MAX - 100. Left and right keep the full range.
            const qint64 decalage = i % 2 == 1 ? hautBloc : 0;
            if (!l.entier(rect[i], QStringLiteral("rect"), qint64(INT32_MIN) - decalage, qint64(INT32_MAX) - decalage, r[i]))
                return false;
            r[i] += decalage;
        }
        c.gauche = qint32(r[0]);
        c.haut = qint32(r[1]);
        c.droite = qint32(r[2]);
        c.bas = qint32(r[3]);
        // The ranges follow the stored record: 0 to 255 for what is held in one byte, -32768 to
        // 32767 for a signed 16-bit word. The chain stops at the first refusal, whose message is
        // the one reported.
        if (!l.texte("libelle", c.libelle) || !l.texte("police", c.police) || !l.nombre("taille", c.taille, 0, 255)
            || !l.nombre("gras", c.gras, 0, 255) || !l.nombre("italique", c.italique, 0, 255)
            || !l.nombre("souligne", c.souligne, 0, 255) || !l.couleur("couleur", c.couleur) || !l.couleur("fond", c.fond)
            || !l.texte("format", c.format) || !l.texte("source", c.source) || !l.texte("champ", c.champ)
            || !l.nombre("rubrique", c.rubrique, 0, RubriqueMaxModele) || !l.nombre("parametre", c.parametre, 0, 255)
            || !l.nombre("cadrage", c.cadrage, -32768, 32767) || !l.nombre("stylo", c.largeurStylo, 0, 255)
            || !l.nombre("options", c.options, -32768, 32767) || !l.nombre("selection", c.selection, 0, 255)
            || !l.texte("codeBarre", c.codeBarre) || !l.nombre("euro", c.conversionEuro, 0, 255)
            || !l.nombre("rtf", c.formatRTF, 0, 255) || !l.texte("fichierImage", c.fichierImage))
            return false;
        const QString image = a.value(QLatin1String("image")).toString();
        if (c.type == ControleImage && !image.isEmpty()) {
            // The name must be that of a file beside the model: no separator, no leading dot
            // (which excludes ".."), no null character. The file reader joins it to the model's
            // folder without looking at it again.
            if (image.contains(u'/') || image.contains(u'\\') || image.startsWith(u'.') || image.contains(u'\0'))
                return l.refuse(QStringLiteral("l'image \"%1\" doit être un fichier à côté du modèle.").arg(image));
            QString raison;
            // A caller may pass no picture reader; a model that names a picture is then refused
            // rather than loaded without it.
            if (!joint || !joint(image, c.image, raison))
                return l.refuse(QStringLiteral("l'image \"%1\" ne peut pas être lue%2").arg(image, raison.isEmpty() ? QStringLiteral(".") : QStringLiteral(" : ") + raison));
            // Checked here as well as in the file reader because joint comes from the caller and
            // may have no limit of its own.
            if (c.image.size() > TailleMaxImageSource)
                return l.refuse(QStringLiteral("l'image \"%1\" dépasse %2 octets.").arg(image).arg(TailleMaxImageSource));
        } else if (!image.isEmpty()) {
            return l.refuse(QStringLiteral("seul un contrôle IMAGE a une image."));
        }
        return true;
    }

    // The script in the XML: CR LF as line ends, written as one line per line.
    bool scriptEnLignes(const QByteArray& script)
    {
        // Each CR must be followed by LF and each LF preceded by CR. "A\r\nB" passes; "A\nB" does
        // not, because the XML form keeps plain LF and the reader makes every one a CR LF, which
        // would change the bytes.
        for (qsizetype i = 0; i < script.size(); ++i) {
            const char c = script[i];
            if (c == '\r' && (i + 1 >= script.size() || script[i + 1] != '\n')) return false;
            if (c == '\n' && (i == 0 || script[i - 1] != '\r')) return false;
        }
        return true;
    }

} // namespace

// The number comes first because CompileContenuEditions reads it back from the text before the
// first hyphen. Number 3 with the name "Été: a/b" gives "3-Ete_ a_b.xml". The name part is cut at
// 60 characters and may differ from the real name, which is kept in the XML.
QString NomFichierSourceModele(int numero, const QString& nom)
{
    // Letters without their accents, so that the file travels everywhere under the same name.
    QString n;
    // Decomposition splits an accented letter into the letter and its mark, and the mark is then
    // dropped. What still lies outside printable ASCII, or is reserved in Windows file names,
    // becomes an underscore.
    for (QChar c : nom.trimmed().normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing) continue;
        n += c.unicode() < 0x20 || c.unicode() > 0x7E || QStringLiteral("/\\:*?\"<>|").contains(c) ? QChar(u'_') : c;
    }
    if (n.startsWith(u'.')) n[0] = u'_';
    return QStringLiteral("%1-%2.xml").arg(numero).arg(n.left(60));
}

// Returns the XML in UTF-8 and adds to joints one entry per picture control; it writes no file.
// base is the start of the picture names and should be the XML file's name without its extension,
// as EcritFichierSourceModele passes it.
QByteArray EcritSourceModele(const SourceModele& s, const QString& base, QList<FichierJoint>& joints)
{
    const ModeleEdition& m = s.modele;
    const ModeleEdition d;
    Ecriture e;
    e.m_t = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    {
        Balise b(balise("modele"));
        b.attribut(QStringLiteral("type"), s.type);
        b.attribut(QStringLiteral("numero"), QString::number(s.numero));
        b.attribut(QStringLiteral("nom"), s.nom);
        e.ligne(0, b.ferme(false));
    }
    if (!m.script.isEmpty()) {
        const auto texte = texteSur(m.script);
        // Plain text is possible under three conditions: the code page gives the same bytes back,
        // the line ends are CR LF, and the text does not hold "]]>", which would close the CDATA
        // section early. Otherwise the script goes in base 64.
        if (texte && scriptEnLignes(m.script) && !texte->contains(QLatin1String("]]>"))) {
            QString t = *texte;
            t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            // The line end after the opening and the one before the close are added here for
            // legibility. The reader removes exactly one at each end, so blank lines belonging to
            // the script survive.
            e.m_t += QStringLiteral("  <script><![CDATA[\n") + t + QStringLiteral("\n]]></script>\n");
        } else {
            e.ligne(1, QStringLiteral("<script codage=\"base64\">") + QString::fromLatin1(m.script.toBase64()) + QStringLiteral("</script>"));
        }
    }
    {
        Balise b(balise("page"));
        b.attribut(QStringLiteral("largeur"), QString::number(m.largeurPage));
        b.nombre("paysage", m.paysage, d.paysage);
        b.nombre("etiquette", m.etiquette, d.etiquette);
        b.nombre("largeurEtiquette", m.largeurEtiquette, d.largeurEtiquette);
        b.nombre("hauteurEtiquette", m.hauteurEtiquette, d.hauteurEtiquette);
        b.nombre("ecartHorizontal", m.ecartHorizontal, d.ecartHorizontal);
        b.nombre("ecartVertical", m.ecartVertical, d.ecartVertical);
        b.nombre("nbEtiquettes", m.nbEtiquettes, d.nbEtiquettes);
        e.ligne(1, b.ferme(true));
    }
    // The choice holds for the whole model, since the reader refuses a mix of numbered and
    // unnumbered controls.
    const bool numerote = !numerotationNaturelle(m);
    // Marks the controls already written in full. A control has one full element; a further
    // mention becomes a reference by number.
    QList<bool> ecrit(m.controles.size(), false);
    for (qsizetype i = 0; i < m.blocs.size(); ++i) {
        const BlocModele& bl = m.blocs[i];
        Balise b(balise("bloc"));
        b.texte("nom", bl.nom);
        b.texte("court", bl.nomCourt);
        b.nombre("haut", bl.haut, hautNaturel(m.blocs, i));
        b.attribut(QStringLiteral("hauteur"), QString::number(bl.hauteur));
        b.nombre("basDePage", bl.basDePage, 0);
        b.nombre("sautAvant", bl.sautAvant, 0);
        b.nombre("sautApres", bl.sautApres, 0);
        b.nombre("nonImprime", bl.nonImprime, 0);
        b.nombre("sansValeurs", bl.sansValeurs, 0);
        // Three cases: one blank per control is left out and rebuilt by the reader; an empty value
        // with controls present must be written explicitly, because texte would skip it as its
        // default; anything else goes through texte. For two controls, "  " is omitted and "H " is
        // written.
        if (bl.bords != QByteArray(bl.controles.size(), ' ')) {
            // The usual "no hidden edge" is one blank per control; anything else is said.
            if (bl.bords.isEmpty())
                b.attribut(QStringLiteral("bords"), QString());
            else
                b.texte("bords", bl.bords);
        }
        e.ligne(1, b.ferme(bl.controles.isEmpty()));
        // The tag was already closed by "/>" on the line above, so no closing tag may follow.
        if (bl.controles.isEmpty()) continue;
        for (qint32 c : bl.controles) {
            if (c >= 0 && c < m.controles.size() && !ecrit[c]) {
                ecrit[c] = true;
                ecritControle(e, 2, m.controles[c], bl.haut, c, numerote, base, joints);
            } else {
                e.ligne(2, QStringLiteral("<reference n=\"%1\"/>").arg(c));
            }
        }
        e.ligne(1, QStringLiteral("</bloc>"));
    }
    // Controls no block refers to are kept, so that the indices of the others do not shift. They
    // carry their number and page coordinates (top 0); the enclosing element is opened at the
    // first one found.
    bool horsBlocs = false;
    for (qsizetype c = 0; c < m.controles.size(); ++c) {
        if (ecrit[c]) continue;
        if (!horsBlocs) e.ligne(1, QStringLiteral("<horsBlocs>"));
        horsBlocs = true;
        ecritControle(e, 2, m.controles[c], 0, int(c), true, base, joints);
    }
    if (horsBlocs) e.ligne(1, QStringLiteral("</horsBlocs>"));
    e.ligne(0, QStringLiteral("</modele>"));
    return e.m_t.toUtf8();
}

// Fills s from the XML, or returns false with the first reason in erreur. s is cleared at the
// start and filled along the way, so after a failure it may hold part of a model and must not be
// used.
bool LitSourceModele(const QByteArray& xml, const LecteurJoint& joint, SourceModele& s, QString& erreur)
{
    erreur.clear();
    s = SourceModele();
    if (xml.size() > TailleMaxSourceModele) {
        erreur = QStringLiteral("Le modèle dépasse %1 octets.").arg(TailleMaxSourceModele);
        return false;
    }
    QXmlStreamReader x(xml);
    Lecture l(x, erreur);
    ModeleEdition& m = s.modele;
    QList<ControleLu> controles;
    // Per block, its entries: a control read (index into controles) or a reference (-1 - n).
    QList<QList<qint32>> entrees;
    QList<bool> bordsDits; // per block: its Bords said, else one blank per control
    bool racine = false, fini = false, page = false, script = false;
    int niveauBloc = 0; // 1 inside <bloc>, 2 inside <horsBlocs>
    qint64 octetsImages = 0;
    int hautSuivant = 0;
    while (!x.atEnd()) {
        const QXmlStreamReader::TokenType t = x.readNext();
        // Without a document type no entity can be declared, so what remains are XML's predefined
        // entities and the character references the writer uses.
        if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference)
            return l.refuse(QStringLiteral("les déclarations de type de document ne sont pas admises."));
        // Script text does not reach this test, as readElementText consumes it with its closing
        // tag. Elsewhere, text other than white space is a mistake in the source.
        if (t == QXmlStreamReader::Characters && !x.isWhitespace())
            return l.refuse(QStringLiteral("texte inattendu \"%1\".").arg(x.text().left(40).toString()));
        if (t == QXmlStreamReader::EndElement) {
            // The parser reports an end for a self-closed element too, so a block without controls
            // also returns to level 0.
            if (x.name() == QLatin1String("bloc") || x.name() == QLatin1String("horsBlocs")) niveauBloc = 0;
            if (x.name() == QLatin1String("modele")) fini = true;
            continue;
        }
        // Comments, white space and the XML declaration are passed over.
        if (t != QXmlStreamReader::StartElement) continue;
        const QStringView nom = x.name();
        if (!racine) {
            if (nom != QLatin1String("modele")) return l.refuse(QStringLiteral("l'élément <modele> est attendu."));
            racine = true;
            if (!l.attributsConnus({ "type", "numero", "nom" })) return false;
            s.type = x.attributes().value(QLatin1String("type")).toString().trimmed();
            s.nom = x.attributes().value(QLatin1String("nom")).toString();
            if (s.type.isEmpty() || s.type.size() > 20) return l.refuse(QStringLiteral("le type du modèle (1 à 20 caractères) manque."));
            qint64 n = 0;
            if (!l.entier(x.attributes().value(QLatin1String("numero")).toString(), QStringLiteral("numero"), 0, 32767, n))
                return false;
            s.numero = int(n);
            if (s.nom.size() > 50) return l.refuse(QStringLiteral("le nom du paramétrage dépasse 50 caractères."));
            continue;
        }
        if (fini) return l.refuse(QStringLiteral("élément après </modele>."));
        if (nom == QLatin1String("script")) {
            if (script || niveauBloc) return l.refuse(QStringLiteral("<script> est en double ou mal placé."));
            script = true;
            if (!l.attributsConnus({ "codage" })) return false;
            const bool base64 = x.attributes().value(QLatin1String("codage")) == QLatin1String("base64");
            const QString texte = x.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            // Leaves the loop instead of returning, so that the parser's own message is reported
            // after it, with its line.
            if (x.hasError()) break;
            if (base64) {
                const auto r = QByteArray::fromBase64Encoding(texte.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
                if (!r) return l.refuse(QStringLiteral("le script n'est pas en base 64."));
                m.script = *r;
            } else {
                QString t2 = texte;
                // Undoes the writer's layout: one line end removed at each end, then LF to CR LF.
                // The parser has already reduced CR LF in the file to LF, so a source saved with
                // Windows line ends gives the same script.
                if (t2.startsWith(u'\n')) t2.remove(0, 1);
                if (t2.endsWith(u'\n')) t2.chop(1);
                t2.replace(u'\n', QLatin1String("\r\n"));
                m.script = codepage::toCp1252(t2);
                if (codepage::fromCp1252(m.script) != t2)
                    return l.refuse(QStringLiteral("le script contient des caractères hors Windows-1252."));
            }
            if (m.script.size() > 1024 * 1024) return l.refuse(QStringLiteral("le script dépasse 1 Mo."));
            continue;
        }
        if (nom == QLatin1String("page")) {
            if (page || niveauBloc) return l.refuse(QStringLiteral("<page> est en double ou mal placé."));
            page = true;
            if (!l.attributsConnus({ "largeur", "paysage", "etiquette", "largeurEtiquette", "hauteurEtiquette",
                    "ecartHorizontal", "ecartVertical", "nbEtiquettes" }))
                return false;
            // Absent attributes keep the defaults of ModeleEdition, such as a width of 700. The
            // range is that of a signed 16-bit word, although the fields are int.
            if (!l.nombre("largeur", m.largeurPage, -32768, 32767) || !l.nombre("paysage", m.paysage, -32768, 32767)
                || !l.nombre("etiquette", m.etiquette, -32768, 32767)
                || !l.nombre("largeurEtiquette", m.largeurEtiquette, -32768, 32767)
                || !l.nombre("hauteurEtiquette", m.hauteurEtiquette, -32768, 32767)
                || !l.nombre("ecartHorizontal", m.ecartHorizontal, -32768, 32767)
                || !l.nombre("ecartVertical", m.ecartVertical, -32768, 32767)
                || !l.nombre("nbEtiquettes", m.nbEtiquettes, -32768, 32767))
                return false;
            continue;
        }
        if (nom == QLatin1String("bloc")) {
            if (niveauBloc) return l.refuse(QStringLiteral("<bloc> dans un bloc."));
            if (m.blocs.size() >= BlocsMaxModele)
                return l.refuse(QStringLiteral("un modèle compte %1 blocs au plus.").arg(BlocsMaxModele));
            if (!l.attributsConnus({ "nom", "court", "haut", "hauteur", "basDePage", "sautAvant", "sautApres", "nonImprime",
                    "sansValeurs", "bords" }))
                return false;
            BlocModele b;
            // Set before the attributes are read, so that an absent "haut" leaves the block right
            // under the one before.
            b.haut = hautSuivant;
            // Remembered apart because an empty value that was written and an absent one look the
            // same in the block afterwards.
            bordsDits << (x.attributes().hasAttribute(QLatin1String("bords"))
                || x.attributes().hasAttribute(QLatin1String("bords-base64")));
            if (!l.texte("nom", b.nom) || !l.texte("court", b.nomCourt) || !l.nombre("haut", b.haut, -32768, 32767)
                || !l.nombre("hauteur", b.hauteur, -32768, 32767) || !l.nombre("basDePage", b.basDePage, -32768, 32767)
                || !l.nombre("sautAvant", b.sautAvant, -32768, 32767) || !l.nombre("sautApres", b.sautApres, -32768, 32767)
                || !l.nombre("nonImprime", b.nonImprime, -32768, 32767)
                || !l.nombre("sansValeurs", b.sansValeurs, -32768, 32767) || !l.texte("bords", b.bords))
                return false;
            // Required, since the default top of the next block is computed from it.
            if (!x.attributes().hasAttribute(QLatin1String("hauteur")))
                return l.refuse(QStringLiteral("le bloc n'a pas de hauteur."));
            hautSuivant = b.haut + b.hauteur;
            m.blocs << b;
            entrees << QList<qint32>();
            niveauBloc = 1;
            continue;
        }
        if (nom == QLatin1String("horsBlocs")) {
            if (niveauBloc) return l.refuse(QStringLiteral("<horsBlocs> dans un bloc."));
            niveauBloc = 2;
            continue;
        }
        if (nom == QLatin1String("controle") || nom == QLatin1String("reference")) {
            if (!niveauBloc) return l.refuse(QStringLiteral("<%1> hors d'un bloc.").arg(nom.toString()));
            // Checked before the kind of entry is known, so references and full controls count
            // together towards the block's limit. Controls outside blocks fall under the model's
            // limit alone.
            if (niveauBloc == 1 && entrees.last().size() >= ReferencesMaxBloc)
                return l.refuse(QStringLiteral("un bloc compte %1 contrôles au plus.").arg(ReferencesMaxBloc));
            if (nom == QLatin1String("reference")) {
                if (niveauBloc != 1) return l.refuse(QStringLiteral("<reference> hors d'un bloc."));
                if (!l.attributsConnus({ "n" })) return false;
                qint64 n = 0;
                if (!l.entier(x.attributes().value(QLatin1String("n")).toString(), QStringLiteral("n"), 0, ControlesMaxSource - 1, n))
                    return false;
                entrees.last() << qint32(-1 - n);
                continue;
            }
            if (controles.size() >= ControlesMaxSource)
                return l.refuse(QStringLiteral("un modèle compte %1 contrôles au plus.").arg(ControlesMaxSource));
            ControleLu c;
            // The block's top is already known here, because its attributes were read at its
            // opening tag. A control outside blocks is in page coordinates, hence 0.
            if (!litControle(l, niveauBloc == 1 ? m.blocs.last().haut : 0, joint, c)) return false;
            // The total matters as well as each size: many pictures, each within its own limit,
            // could together pass the size a stored model may have.
            octetsImages += c.controle.image.size();
            if (octetsImages > TailleMaxModele) return l.refuse(QStringLiteral("les images du modèle sont trop grandes."));
            if (niveauBloc == 2 && c.index < 0) return l.refuse(QStringLiteral("un contrôle hors bloc porte son numéro (n)."));
            // Must come before the control is appended: the size is then the position it is about
            // to take.
            if (niveauBloc == 1) entrees.last() << qint32(controles.size());
            controles << c;
            continue;
        }
        return l.refuse(QStringLiteral("élément inconnu <%1>.").arg(nom.toString()));
    }
    if (x.hasError()) return l.refuse(x.errorString());
    if (!racine || !fini) return l.refuse(QStringLiteral("le modèle est incomplet."));

    // The controls' numbers: all given, or none (then in the order read).
    const bool numerotes = !controles.isEmpty() && controles.first().index >= 0;
    // Maps the reading position of a control to its final number, for the block entries resolved
    // below.
    QList<qint32> index(controles.size());
    m.controles.resize(controles.size());
    QList<bool> pris(controles.size(), false);
    for (qsizetype i = 0; i < controles.size(); ++i) {
        const int n = numerotes ? controles[i].index : int(i);
        // The first control decides whether numbers are expected, and the others must do the same.
        // As many distinct numbers as controls, each below their count, fill 0 to count - 1
        // without a gap: 2, 0, 1 is accepted; 0, 1, 1 and 0, 1, 3 are not.
        if ((controles[i].index >= 0) != numerotes || n >= controles.size() || pris[n]) {
            erreur = QStringLiteral("Les numéros des contrôles (n) doivent être donnés à tous, de 0 à %1, une fois chacun.")
                         .arg(controles.size() - 1);
            return false;
        }
        pris[n] = true;
        index[i] = n;
        m.controles[n] = controles[i].controle;
    }
    for (qsizetype b = 0; b < m.blocs.size(); ++b) {
        for (qint32 e : entrees[b]) {
            // An entry read in place goes through the number map; a reference already holds a
            // final number. Neither can be negative, so the upper bound is the one left to check.
            const qint32 c = e >= 0 ? index[e] : -1 - e;
            if (c >= m.controles.size()) {
                erreur = QStringLiteral("Le bloc %1 renvoie au contrôle %2, qui n'existe pas.")
                             .arg(codepage::fromCp1252(m.blocs[b].nom))
                             .arg(c);
                return false;
            }
            m.blocs[b].controles << c;
        }
        // Done once the block's entries are complete, since the text has one blank for each of
        // them, references included.
        if (!bordsDits[b]) m.blocs[b].bords = QByteArray(m.blocs[b].controles.size(), ' ');
    }
    return true;
}

// Reads the XML, then the pictures by name from the same folder. Messages from the parser are
// prefixed with the file name, giving for example "3-Facture.xml, Ligne 12 : ...".
bool LitFichierSourceModele(const QString& chemin, SourceModele& s, QString& erreur)
{
    const QFileInfo fi(chemin);
    auto lit = [](const QString& fichier, qsizetype plafond, QByteArray& octets, QString& raison) {
        QFile f(fichier);
        if (!f.open(QIODevice::ReadOnly)) {
            raison = f.errorString();
            return false;
        }
        if (f.size() > plafond) {
            raison = QStringLiteral("le fichier dépasse %1 octets").arg(plafond);
            return false;
        }
        // Reads one byte beyond the limit: the size asked above may be out of date or unknown for
        // some files, and the extra byte shows an overrun without reading the rest.
        octets = f.read(plafond + 1);
        if (octets.size() > plafond) {
            raison = QStringLiteral("le fichier dépasse %1 octets").arg(plafond);
            return false;
        }
        return true;
    };
    QByteArray xml;
    QString raison;
    if (!lit(chemin, TailleMaxSourceModele, xml, raison)) {
        erreur = QStringLiteral("%1 : %2.").arg(chemin, raison);
        return false;
    }
    const QDir dossier = fi.absoluteDir();
    const LecteurJoint joint = [&](const QString& nom, QByteArray& octets, QString& r) {
        return lit(dossier.filePath(nom), TailleMaxImageSource, octets, r);
    };
    if (LitSourceModele(xml, joint, s, erreur)) return true;
    erreur = fi.fileName() + QStringLiteral(", ") + erreur;
    return false;
}

// Creates the folder when needed and writes the XML first, then each picture. chemin is set only
// on success.
bool EcritFichierSourceModele(const QString& dossier, const SourceModele& s, QString& chemin, QString& erreur)
{
    const QString nom = NomFichierSourceModele(s.numero, s.nom);
    QList<FichierJoint> joints;
    // Removing the four characters of ".xml" gives the base of the picture names, so a model's
    // files sort together.
    const QByteArray xml = EcritSourceModele(s, nom.chopped(4), joints);
    joints.prepend(FichierJoint(nom, xml));
    const QDir d(dossier);
    if (!QDir().mkpath(dossier)) {
        erreur = QStringLiteral("Impossible de créer le dossier %1.").arg(dossier);
        return false;
    }
    for (const FichierJoint& j : joints) {
        // QSaveFile writes to a temporary file and replaces the target at commit, so a failed
        // write leaves the previous version of that file in place.
        QSaveFile f(d.filePath(j.first));
        if (!f.open(QIODevice::WriteOnly) || f.write(j.second) != j.second.size() || !f.commit()) {
            erreur = QStringLiteral("Impossible d'écrire le fichier %1 : %2.").arg(d.filePath(j.first), f.errorString());
            return false;
        }
    }
    chemin = d.filePath(nom);
    return true;
}

} // namespace print

namespace print {

// Compiles the model's script and the expression of each formula control, for their errors alone;
// nothing is run and the results are dropped. It stops at the first error and returns its text.
bool VerifieScriptsModele(const ModeleEdition& m, QString& erreur)
{
    try {
        script::Compile(codepage::fromCp1252(m.script));
    } catch (const vb::Erreur& e) {
        // The line is reported when the error carries one above 0; otherwise the message goes
        // without it.
        const int ligne = script::LigneErreur(e);
        erreur = ligne > 0 ? QStringLiteral("Erreur %1 dans le script, ligne %2 : %3").arg(e.numero()).arg(ligne).arg(e.description())
                           : QStringLiteral("Erreur %1 dans le script : %2").arg(e.numero()).arg(e.description());
        return false;
    }
    for (const ControleModele& c : m.controles) {
        // In the other kinds source names a data source and is not an expression to compile.
        if (c.type != ControleFormule) continue;
        try {
            script::Compile(codepage::fromCp1252(c.source), true);
        } catch (const vb::Erreur& e) {
            erreur = QStringLiteral("Erreur %1 dans la formule \"%2\" : %3")
                         .arg(e.numero())
                         .arg(codepage::fromCp1252(c.libelle), e.description());
            return false;
        }
    }
    return true;
}

// Imports folder/CODE/number-name.xml in two passes: the first reads and checks every file and
// gathers the errors, the second stores the models. One bad file stops the whole import before
// anything is written, and the list shows all that was refused. nombre is left untouched in that
// case.
bool CompileContenuEditions(const QString& dossier, dao::Database& db, QStringList& erreurs, int* nombre)
{
    erreurs.clear();
    const QDir racine(dossier);
    if (!racine.exists()) {
        erreurs << QStringLiteral("Le dossier %1 n'existe pas.").arg(dossier);
        return false;
    }
    QList<SourceModele> sources;
    QHash<QString, QString> vus; // "CODE|number" -> file
    for (const QString& code : racine.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir d(racine.filePath(code));
        for (const QString& fichier : d.entryList({ QStringLiteral("*.xml") }, QDir::Files, QDir::Name)) {
            const QString chemin = code + u'/' + fichier;
            SourceModele s;
            QString erreur;
            if (!LitFichierSourceModele(d.filePath(fichier), s, erreur)) {
                erreurs << code + u'/' + erreur;
                continue;
            }
            bool ok = false;
            // The number before the first hyphen, 12 for "12-Facture.xml". Path and content must
            // agree, so that a file copied or renamed without editing its header cannot replace
            // another model.
            const int numero = fichier.section(u'-', 0, 0).toInt(&ok);
            if (s.type != code || !ok || numero != s.numero) {
                erreurs << QStringLiteral("%1 : le modèle se dit \"%2\" n° %3, son chemin \"%4\" n° %5.")
                               .arg(chemin, s.type)
                               .arg(s.numero)
                               .arg(code, fichier.section(u'-', 0, 0));
                continue;
            }
            // The code is put in upper case, so folders differing only by case count as one type.
            // Two files such as "3-A.xml" and "3-B.xml" collide as well, where the second would
            // otherwise overwrite the first.
            const QString cle = code.toUpper() + u'|' + QString::number(numero);
            if (vus.contains(cle)) {
                erreurs << QStringLiteral("%1 : le numéro %2 est déjà celui de %3.").arg(chemin).arg(numero).arg(vus[cle]);
                continue;
            }
            // Recorded before the scripts are checked, so that a duplicate is reported even when
            // the first file has a script error.
            vus.insert(cle, chemin);
            if (!VerifieScriptsModele(s.modele, erreur)) {
                erreurs << chemin + QStringLiteral(" : ") + erreur;
                continue;
            }
            sources << s;
        }
    }
    if (!erreurs.isEmpty()) return false;
    // EnregistreModele returns the number it used, and 0 when it refuses the model, so any other
    // number than the one asked for is an error. A failure here does not undo the models stored
    // before it.
    for (const SourceModele& s : sources)
        if (EnregistreModele(db, s.type, s.numero, s.nom, s.modele) != s.numero)
            erreurs << QStringLiteral("%1 n° %2 : le modèle n'a pas pu être enregistré.").arg(s.type).arg(s.numero);
    if (nombre) *nombre = int(sources.size());
    return erreurs.isEmpty();
}

// Writes each model, or those of one type when type is not empty (compared without case), into a
// folder named after its type, the layout CompileContenuEditions reads. A damaged model or a
// failed write is noted and the export goes on; nombre counts the models written.
bool ExporteContenuEditions(dao::Database& db, const QString& dossier, const QString& type, QStringList& erreurs, int* nombre)
{
    erreurs.clear();
    const QString sql = QStringLiteral("SELECT TypParam, NumParam, NomParam FROM Param ORDER BY TypParam, NumParam");
    QList<SourceModele> liste;
    {
        // The list of types, numbers and names is read to the end and the recordset closed before
        // LitModele goes back to the same table for each model's content.
        dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            SourceModele s;
            s.type = vb::CStr(rs(0).Value()).trimmed();
            s.numero = int(vb::CLng(rs(1).Value()));
            s.nom = vb::CStr(rs(2).Value());
            if (type.isEmpty() || s.type.compare(type, Qt::CaseInsensitive) == 0) liste << s;
        }
        rs.Close();
    }
    int faits = 0;
    for (SourceModele& s : liste) {
        if (!LitModele(db, s.type, s.numero, s.modele)) {
            erreurs << QStringLiteral("%1 n° %2 : le modèle est endommagé.").arg(s.type).arg(s.numero);
            continue;
        }
        QString chemin, erreur;
        if (!EcritFichierSourceModele(QDir(dossier).filePath(s.type), s, chemin, erreur))
            erreurs << erreur;
        else
            ++faits;
    }
    if (nombre) *nombre = faits;
    return erreurs.isEmpty();
}

} // namespace print
