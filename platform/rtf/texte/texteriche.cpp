#include "platform/rtf/texte/texteriche.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <cmath>

#include "platform/forms/execution.h"
#include "platform/forms/interne.h"

namespace rtf {

namespace {
    // The document's units are pixels of the reference screen; the rich text's are twips.
    constexpr double kTwipsParPixel = forms::Screen::TwipsPerPixelX;

    QColor couleurQt(long rgb)
    {
        return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>((rgb >> 16) & 0xFF));
    }

    long couleurRgb(const QColor& c)
    {
        return c.red() + 256L * c.green() + 65536L * c.blue();
    }

    QTextCharFormat formatQt(const Format& f)
    {
        QTextCharFormat q;
        q.setFontFamilies(QStringList { f.police });
        q.setFontPointSize(f.taille);
        q.setFontWeight(f.gras ? QFont::Bold : QFont::Normal);
        q.setFontItalic(f.italique);
        q.setFontUnderline(f.souligne);
        q.setFontStrikeOut(f.barre);
        if (f.couleur >= 0) q.setForeground(couleurQt(f.couleur));
        if (f.fond >= 0) q.setBackground(couleurQt(f.fond));
        return q;
    }

    Format formatRtf(const QTextCharFormat& q, const Format& defaut)
    {
        Format f;
        const QStringList familles = q.fontFamilies().toStringList();
        f.police = familles.isEmpty() ? defaut.police : familles.first();
        f.taille = q.hasProperty(QTextFormat::FontPointSize) ? q.fontPointSize() : defaut.taille;
        f.gras = q.fontWeight() >= QFont::Bold;
        f.italique = q.fontItalic();
        f.souligne = q.fontUnderline();
        f.barre = q.fontStrikeOut();
        if (q.hasProperty(QTextFormat::ForegroundBrush) && q.foreground().style() != Qt::NoBrush)
            f.couleur = couleurRgb(q.foreground().color());
        if (q.hasProperty(QTextFormat::BackgroundBrush) && q.background().style() != Qt::NoBrush)
            f.fond = couleurRgb(q.background().color());
        return f;
    }

    int twips(double pixels)
    {
        return static_cast<int>(std::lround(pixels * kTwipsParPixel));
    }
} // namespace

void VersQTextDocument(const Document& document, QTextDocument& qt)
{
    qt.clear();
    QTextCursor c(&qt);
    QTextList* liste = nullptr;
    bool premier = true;
    const QList<Paragraphe> paragraphes = document.paragraphes.isEmpty() ? QList<Paragraphe> { Paragraphe {} } : document.paragraphes;
    for (const Paragraphe& p : paragraphes) {
        QTextBlockFormat b;
        b.setAlignment(p.alignement == Centre ? Qt::AlignHCenter : p.alignement == Droite ? Qt::AlignRight : Qt::AlignLeft);
        b.setLeftMargin(p.retrait / kTwipsParPixel);
        b.setTextIndent(p.retraitPremiereLigne / kTwipsParPixel);
        const QTextCharFormat formatBloc = formatQt(p.fragments.isEmpty() ? Format {} : p.fragments.first().format);
        if (premier) {
            c.setBlockFormat(b);
            c.setBlockCharFormat(formatBloc);
            premier = false;
        } else {
            c.insertBlock(b, formatBloc);
        }
        if (p.puce) {
            if (liste) {
                liste->add(c.block());
            } else {
                QTextListFormat lf;
                lf.setStyle(QTextListFormat::ListDisc);
                liste = c.createList(lf); // the paragraph keeps its margins
            }
        } else {
            liste = nullptr;
        }
        for (const Fragment& f : p.fragments) {
            QString texte = f.texte;
            texte.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
            c.insertText(texte, formatQt(f.format));
        }
    }
}

Document DepuisQTextDocument(const QTextDocument& qt)
{
    Document d;
    for (QTextBlock bloc = qt.begin(); bloc.isValid(); bloc = bloc.next()) {
        Paragraphe p;
        const QTextBlockFormat b = bloc.blockFormat();
        const Qt::Alignment a = b.alignment() & Qt::AlignHorizontal_Mask;
        p.alignement = a & Qt::AlignHCenter ? Centre : a & Qt::AlignRight ? Droite : Gauche;
        p.retrait = twips(b.leftMargin());
        p.retraitPremiereLigne = twips(b.textIndent());
        p.puce = bloc.textList() != nullptr;
        const Format defaut = formatRtf(bloc.charFormat(), Format {});
        for (auto it = bloc.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.text().isEmpty()) continue;
            const Format f = formatRtf(fragment.charFormat(), defaut);
            QString texte = fragment.text();
            texte.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
            if (!p.fragments.isEmpty() && p.fragments.last().format == f) p.fragments.last().texte += texte;
            else p.fragments.append({ texte, f });
        }
        d.paragraphes.append(p);
    }
    // As read from rich text: no empty paragraph at the end.
    if (d.paragraphes.size() > 1 && d.paragraphes.last().fragments.isEmpty()) d.paragraphes.removeLast();
    return d;
}

QTextEdit* RichTextBox::editeur() const
{
    return static_cast<QTextEdit*>(widget());
}

QWidget* RichTextBox::creeWidget(QWidget* parent)
{
    auto* e = new QTextEdit(parent);
    e->setAcceptRichText(false); // pasted text comes plain: the formats are the bar's
    e->setTabChangesFocus(false);
    return e;
}

void RichTextBox::connecte()
{
    QTextEdit* e = editeur();
    QObject::connect(e, &QTextEdit::textChanged, e, [this, e] {
        if (!e->property("vz_muet").toBool()) forms::protege([this] { declenche(Change); });
    });
    QObject::connect(e, &QTextEdit::selectionChanged, e, [this] { forms::protege([this] { declenche(SelChange); }); });
    QObject::connect(e, &QTextEdit::cursorPositionChanged, e, [this] { forms::protege([this] { declenche(SelChange); }); });
}

QString RichTextBox::TextRTF() const
{
    return Ecrit(DepuisQTextDocument(*editeur()->document()));
}

void RichTextBox::TextRTF(const QString& v)
{
    Document d;
    if (!Lit(v, d)) d = DepuisTexte(v);
    QTextEdit* e = editeur();
    e->setProperty("vz_muet", true);
    VersQTextDocument(d, *e->document());
    e->setProperty("vz_muet", false);
    e->moveCursor(QTextCursor::Start);
    forms::protege([this] { declenche(Change); });
}

QString RichTextBox::Text() const
{
    return DepuisQTextDocument(*editeur()->document()).texte();
}

void RichTextBox::Text(const QString& v)
{
    QTextEdit* e = editeur();
    e->setProperty("vz_muet", true);
    VersQTextDocument(DepuisTexte(v), *e->document());
    e->setProperty("vz_muet", false);
    forms::protege([this] { declenche(Change); });
}

void RichTextBox::Locked(bool v)
{
    m_locked = v;
    editeur()->setReadOnly(v);
}

} // namespace rtf
