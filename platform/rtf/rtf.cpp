/*
 * Reads RTF text into paragraphs of formatted fragments, and writes such a document back as RTF or
 * as plain text. Lit checks the prefix and the size, then runs a Lecteur, which walks the text
 * once and keeps a stack of groups: braces push and pop it, control words change its top, and
 * characters go wherever the top group's destination sends them. Ecrit goes the other way,
 * building the body first because the font and colour tables that precede it are filled along the
 * way. Both sides share the same conventions: -1 for no colour, colour index 0 for automatic, and
 * sizes doubled into half points.
 */
#include "platform/rtf/rtf.h"

#include "platform/codepage/codepage.h"

#include <QHash>
#include <QStringList>
#include <cmath>

namespace rtf {

namespace {

    const QString Saut = QStringLiteral("\r\n");

    // Destinations whose text is not the document's.
    const QStringList Ignorees { QStringLiteral("stylesheet"), QStringLiteral("info"), QStringLiteral("pict"),
        QStringLiteral("header"), QStringLiteral("footer"), QStringLiteral("headerl"), QStringLiteral("headerr"),
        QStringLiteral("footerl"), QStringLiteral("footerr"), QStringLiteral("listtable"),
        QStringLiteral("listoverridetable"), QStringLiteral("pntext"), QStringLiteral("pn"), QStringLiteral("object"),
        QStringLiteral("field"), QStringLiteral("generator"), QStringLiteral("xmlnstbl"), QStringLiteral("rsidtbl") };

    // Where the characters of a group go: into the document, nowhere, into a font name, or into
    // the colour table, where only ";" counts.
    enum class Destination { Texte, Ignoree, Fontes, Couleurs };

    // The state that a brace saves and restores. "{" pushes a copy of the top group, so formatting
    // and destination are inherited, and "}" drops whatever was changed inside. Paragraph settings
    // are not kept here: they live in the paragraph and outlast the group.
    struct Groupe
    {
        Format format;
        Destination destination = Destination::Texte;
        int saut = 1; // \uc: characters that stand for a \u
        // Last \f number seen; inside the font table it is the key under which the name is stored.
        int fonte = 0;
    };

    // Red sits in the low byte: rgb(0, 0, 255) gives 16711680. Ecrit takes the bytes apart in the
    // same order.
    long rgb(int r, int g, int b) { return long(r) + 256L * g + 65536L * b; }

    // Serves for one reading: its state starts at the first character and lis moves the document
    // out at the end. It holds the text by reference, so the text must outlive it.
    class Lecteur
    {
    public:
        explicit Lecteur(const QString& t)
            : m_t(t)
        {
        }

        bool lis(Document& d)
        {
            // A bottom group and a first paragraph exist before anything is read, because g() and
            // paragraphes.last() are used without checking for an empty list. The bottom group
            // stays under the document's own braces; one "}" too many removes it and stops the
            // loop.
            m_pile.append(Groupe());
            m_d.paragraphes.append(Paragraphe());
            while (m_i < m_t.size()) {
                const QChar c = m_t.at(m_i);
                if (c == u'{') {
                    // Bounds the memory the stack can take on deeply nested input; the whole
                    // reading then fails.
                    if (m_pile.size() >= ProfondeurMax) return false;
                    m_pile.append(m_pile.last());
                    ++m_i;
                    continue;
                }
                if (c == u'}') {
                    finGroupe();
                    if (m_pile.isEmpty()) break; // the end of the document
                    ++m_i;
                    continue;
                }
                if (c == u'\\') {
                    controle();
                    continue;
                }
                ++m_i;
                // Raw line ends only lay out the RTF source; paragraphs come from control words.
                if (c == u'\r' || c == u'\n') continue;
                caractere(c);
            }
            // The paragraph mark ending the text makes no paragraph of its own.
            if (m_d.paragraphes.size() > 1 && m_d.paragraphes.last().fragments.isEmpty()) m_d.paragraphes.removeLast();
            d = std::move(m_d);
            return true;
        }

    private:
        Groupe& g() { return m_pile.last(); }

        // Also stores a font name that its group closed without a ";". The number comes from the
        // group just removed, since the parent's may differ.
        void finGroupe()
        {
            const Groupe fini = m_pile.takeLast();
            if (fini.destination == Destination::Fontes && !m_nomFonte.trimmed().isEmpty()) {
                QString nom = m_nomFonte.trimmed();
                if (nom.endsWith(u';')) nom.chop(1);
                m_fontes.insert(fini.fonte, nom.trimmed());
                m_nomFonte.clear();
            }
        }

        void caractere(QChar c)
        {
            if (m_aSauter > 0) {
                --m_aSauter;
                return;
            }
            switch (g().destination) {
            case Destination::Texte:
                ajoute(QString(c));
                break;
            case Destination::Fontes:
                m_nomFonte += c;
                if (c == u';') {
                    QString nom = m_nomFonte.trimmed();
                    nom.chop(1);
                    m_fontes.insert(g().fonte, nom.trimmed());
                    m_nomFonte.clear();
                }
                break;
            case Destination::Couleurs:
                if (c == u';') {
                    // A ";" with no component before it is the automatic colour, stored as -1 to
                    // keep later indices in step: ";\red255\green0\blue0;" gives the list -1, 255,
                    // so \cf1 is red.
                    m_couleurs << (m_couleurDefinie ? rgb(m_rouge, m_vert, m_bleu) : -1L);
                    m_rouge = m_vert = m_bleu = 0;
                    m_couleurDefinie = false;
                }
                break;
            case Destination::Ignoree:
                break;
            }
        }

        // Extends the last fragment while the format is unchanged, so text read one character at a
        // time does not become one fragment per character.
        void ajoute(const QString& s)
        {
            Paragraphe& p = m_d.paragraphes.last();
            if (!p.fragments.isEmpty() && p.fragments.last().format == g().format)
                p.fragments.last().texte += s;
            else
                p.fragments.append({ s, g().format });
        }

        // A new paragraph takes over the settings of the one before, as RTF keeps them until
        // \pard. They are copied before the append, which may move the list and leave `avant`
        // dangling.
        void paragraphe()
        {
            const Paragraphe& avant = m_d.paragraphes.last();
            Paragraphe p;
            p.alignement = avant.alignement;
            p.retrait = avant.retrait;
            p.retraitPremiereLigne = avant.retraitPremiereLigne;
            p.puce = avant.puce;
            m_d.paragraphes.append(p);
        }

        // Index 0 and indices outside the table give -1, no colour.
        long couleur(int n) const { return n > 0 && n < m_couleurs.size() ? m_couleurs[n] : -1; }

        // Reads one control symbol or control word, with m_i on the backslash, and leaves m_i
        // after it.
        void controle()
        {
            ++m_i; // the backslash
            if (m_i >= m_t.size()) return;
            const QChar c = m_t.at(m_i);
            if (!c.isLetter()) {
                ++m_i;
                if (c == u'\'') {
                    bool ok = false;
                    // Two hexadecimal digits of a Windows-1252 code: \'e9 is 233, "é".
                    const int code = m_t.mid(m_i, 2).toInt(&ok, 16);
                    m_i += 2;
                    if (ok) caractere(codepage::cp1252Char(code));
                } else if (c == u'*') {
                    // Hides the group by default; a word that follows can still act, as \pn does
                    // in motCle.
                    g().destination = Destination::Ignoree;
                } else if (c == u'~') {
                    caractere(QChar(0xA0));
                } else if (c == u'_') {
                    caractere(u'-');
                } else if (c == u'\\' || c == u'{' || c == u'}') {
                    caractere(c);
                } else if (c == u'\r' || c == u'\n') {
                    // A backslash before a line end counts as \par. With "\r\n", the "\n" left
                    // over is skipped by lis.
                    if (g().destination == Destination::Texte) paragraphe();
                }
                return;
            }
            const qsizetype debut = m_i;
            // Limits the word to 32 letters and, below, the number to 10 characters with its sign.
            // For "\fi-360 " this gives the word "fi" and n = -360.
            while (m_i < m_t.size() && m_t.at(m_i).isLetter() && m_i - debut < 32)
                ++m_i;
            const QString mot = m_t.mid(debut, m_i - debut);
            const qsizetype debutNombre = m_i;
            if (m_i < m_t.size() && m_t.at(m_i) == u'-') ++m_i;
            while (m_i < m_t.size() && m_t.at(m_i).isDigit() && m_i - debutNombre < 10)
                ++m_i;
            const bool aParametre = m_i > debutNombre && m_t.at(m_i - 1).isDigit();
            const int n = aParametre ? m_t.mid(debutNombre, m_i - debutNombre).toInt() : 0;
            // One space after a control word is its delimiter and not text; a second one would be
            // kept.
            if (m_i < m_t.size() && m_t.at(m_i) == u' ') ++m_i;
            motCle(mot, aParametre, n);
        }

        // The order of the tests matters: words that change the destination come first, then
        // colour components and \f, which work outside the text. The remaining words are dropped
        // unless the group holds document text.
        void motCle(const QString& mot, bool aParametre, int n)
        {
            Groupe& gr = g();
            Format& f = gr.format;
            // A switch without a number turns on: \b and \b1 set bold, \b0 clears it.
            const bool actif = !aParametre || n != 0;
            if (mot == u"fonttbl") {
                gr.destination = Destination::Fontes;
            } else if (mot == u"colortbl") {
                gr.destination = Destination::Couleurs;
                m_couleurs.clear();
            } else if (Ignorees.contains(mot)) {
                // Tested ahead of the destination, because \pn usually follows \* in a group
                // already ignored, and the bullet must still reach the paragraph.
                if (mot == u"pn" && !m_d.paragraphes.isEmpty()) m_d.paragraphes.last().puce = true;
                gr.destination = Destination::Ignoree;
            } else if (gr.destination == Destination::Couleurs) {
                if (mot == u"red") m_rouge = n, m_couleurDefinie = true;
                if (mot == u"green") m_vert = n, m_couleurDefinie = true;
                if (mot == u"blue") m_bleu = n, m_couleurDefinie = true;
            } else if (mot == u"f") {
                gr.fonte = n;
                // A number absent from the font table leaves the current font in place.
                if (gr.destination == Destination::Texte && m_fontes.contains(n)) f.police = m_fontes.value(n);
            } else if (gr.destination != Destination::Texte) {
                return;
            } else if (mot == u"par" || mot == u"line") {
                paragraphe();
            } else if (mot == u"pard") {
                Paragraphe& p = m_d.paragraphes.last();
                p.alignement = Gauche;
                p.retrait = p.retraitPremiereLigne = 0;
                p.puce = false;
            } else if (mot == u"plain") {
                f = Format();
            } else if (mot == u"tab") {
                caractere(u'\t');
            } else if (mot == u"b") {
                f.gras = actif;
            } else if (mot == u"i") {
                f.italique = actif;
            } else if (mot == u"ul") {
                f.souligne = actif;
            } else if (mot == u"ulnone") {
                f.souligne = false;
            } else if (mot == u"strike") {
                f.barre = actif;
            } else if (mot == u"fs" && n > 0) {
                // \fs counts half points: \fs21 is 10.5.
                f.taille = n / 2.0;
            } else if (mot == u"cf") {
                f.couleur = couleur(n);
            } else if (mot == u"cb" || mot == u"highlight") {
                f.fond = couleur(n);
            } else if (mot == u"ql" || mot == u"qj") {
                m_d.paragraphes.last().alignement = Gauche;
            } else if (mot == u"qc") {
                m_d.paragraphes.last().alignement = Centre;
            } else if (mot == u"qr") {
                m_d.paragraphes.last().alignement = Droite;
            } else if (mot == u"li") {
                m_d.paragraphes.last().retrait = n;
            } else if (mot == u"fi") {
                m_d.paragraphes.last().retraitPremiereLigne = n;
            } else if (mot == u"uc") {
                gr.saut = std::clamp(n, 0, 8);
            } else if (mot == u"u" && aParametre) {
                caractere(QChar(char16_t(n < 0 ? n + 65536 : n)));
                m_aSauter = gr.saut;
            } else if (mot == u"emdash") {
                caractere(QChar(0x2014));
            } else if (mot == u"endash") {
                caractere(QChar(0x2013));
            } else if (mot == u"bullet") {
                caractere(QChar(0x2022));
            }
        }

        const QString& m_t;
        qsizetype m_i = 0;
        QList<Groupe> m_pile;
        Document m_d;
        QHash<int, QString> m_fontes;
        // The name gathered so far, emptied each time it is stored.
        QString m_nomFonte;
        QList<long> m_couleurs;
        int m_rouge = 0, m_vert = 0, m_bleu = 0;
        bool m_couleurDefinie = false;
        int m_aSauter = 0;
    };

    // Makes text fit for an RTF body in plain ASCII. The special characters are tested before the
    // ASCII range that contains them, and the tab before the other control characters, which are
    // dropped.
    QString echappe(const QString& texte)
    {
        QString r;
        for (const QChar c : texte) {
            const char16_t u = c.unicode();
            if (c == u'\\' || c == u'{' || c == u'}') {
                r += u'\\';
                r += c;
            } else if (c == u'\t') {
                r += QStringLiteral("\\tab ");
            } else if (u >= 32 && u < 128) {
                r += c;
            } else if (u < 32) {
                continue;
            } else {
                const QByteArray o = codepage::toCp1252(QString(c));
                if (o.size() == 1 && codepage::cp1252Char(quint8(o[0])) == c)
                    r += QStringLiteral("\\'%1").arg(quint8(o[0]), 2, 16, QLatin1Char('0'));
                else
                    r += QStringLiteral("\\u%1?").arg(qint16(u));
            }
        }
        return r;
    }

} // namespace

QString Paragraphe::texte() const
{
    QString t;
    for (const Fragment& f : fragments) t += f.texte;
    return t;
}

QString Document::texte() const
{
    QStringList t;
    for (const Paragraphe& p : paragraphes) t << p.texte();
    return t.join(Saut);
}

// Looks at the prefix alone; leading blanks make it false.
bool EstRTF(const QString& texte)
{
    return texte.startsWith(QLatin1String("{\\rtf"));
}

bool Lit(const QString& texte, Document& document)
{
    // Cleared first, so each failure leaves an empty document and not the caller's old content.
    document = Document();
    if (!EstRTF(texte) || texte.size() > TailleMax) return false;
    Lecteur l(texte);
    if (!l.lis(document)) {
        document = Document();
        return false;
    }
    return true;
}

Document DepuisTexte(const QString& texte, const Format& format, int alignement)
{
    QString t = texte;
    // Pairs are replaced before lone "\r", or each "\r\n" would count as two line ends.
    // "a\r\nb\rc" gives three paragraphs, and an empty text gives one.
    t.replace(Saut, QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    Document d;
    for (const QString& ligne : t.split(u'\n')) {
        Paragraphe p;
        p.alignement = alignement;
        // An empty line stays a paragraph without fragments.
        if (!ligne.isEmpty()) p.fragments.append({ ligne, format });
        d.paragraphes << p;
    }
    return d;
}

QString Ecrit(const Document& document)
{
    // Arial is font 0, the one \deff0 names; others are numbered as they are first met.
    QStringList fontes { QStringLiteral("Arial") };
    QList<long> couleurs;
    auto indiceFonte = [&fontes](const QString& nom) {
        qsizetype i = fontes.indexOf(nom);
        if (i < 0) {
            fontes << nom;
            i = fontes.size() - 1;
        }
        return int(i);
    };
    auto indiceCouleur = [&couleurs](long c) {
        if (c < 0) return 0;
        qsizetype i = couleurs.indexOf(c);
        if (i < 0) {
            couleurs << c;
            i = couleurs.size() - 1;
        }
        // Shifted by one because the table written below opens with the automatic colour: the
        // first colour in the list is \cf1.
        return int(i) + 1;
    };
    QString corps;
    for (qsizetype n = 0; n < document.paragraphes.size(); ++n) {
        const Paragraphe& p = document.paragraphes[n];
        // Clears what the previous paragraph would pass on, so only settings that differ from the
        // defaults are written.
        corps += QStringLiteral("\\pard");
        if (p.alignement == Centre) corps += QStringLiteral("\\qc");
        if (p.alignement == Droite) corps += QStringLiteral("\\qr");
        if (p.retrait != 0) corps += QStringLiteral("\\li%1").arg(p.retrait);
        if (p.retraitPremiereLigne != 0) corps += QStringLiteral("\\fi%1").arg(p.retraitPremiereLigne);
        // Two groups for one bullet: Lecteur skips the first, the bullet as text, and takes `puce`
        // from the \pn of the second.
        if (p.puce) corps += QStringLiteral("{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}");
        if (p.fragments.isEmpty()) corps += u' ';
        for (const Fragment& f : p.fragments) {
            const Format& m = f.format;
            // Each fragment has its own braces, so its bold, colours and the rest end with it and
            // need no switching off. Sizes are rounded to the half point: 10.5 gives \fs21.
            corps += QStringLiteral("{\\f%1\\fs%2").arg(indiceFonte(m.police)).arg(std::lround(m.taille * 2));
            if (m.gras) corps += QStringLiteral("\\b");
            if (m.italique) corps += QStringLiteral("\\i");
            if (m.souligne) corps += QStringLiteral("\\ul");
            if (m.barre) corps += QStringLiteral("\\strike");
            if (m.couleur >= 0) corps += QStringLiteral("\\cf%1").arg(indiceCouleur(m.couleur));
            if (m.fond >= 0) corps += QStringLiteral("\\highlight%1").arg(indiceCouleur(m.fond));
            corps += u' ' + echappe(f.texte) + u'}';
        }
        // \par separates paragraphs and does not follow the last one.
        if (n + 1 < document.paragraphes.size()) corps += QStringLiteral("\\par\r\n");
    }
    QString r = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    for (qsizetype i = 0; i < fontes.size(); ++i)
        r += QStringLiteral("{\\f%1\\fnil %2;}").arg(i).arg(echappe(fontes[i]));
    r += QStringLiteral("}{\\colortbl ;");
    for (long c : couleurs)
        r += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF);
    r += QStringLiteral("}\r\n\\uc1") + corps + QStringLiteral("}");
    return r;
}

// Text that is not RTF, or that Lit refuses, comes back unchanged.
QString TexteBrut(const QString& texte)
{
    Document d;
    return Lit(texte, d) ? d.texte() : texte;
}

} // namespace rtf
