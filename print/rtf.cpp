/*
 * Breaks the paragraphs of a rich text into lines and walks them down a rectangle, drawing them or
 * only adding up their heights. FormatRTF hands the part of each paragraph still to be laid to
 * lignesParagraphe, which gathers the words cut by motsParagraphe into lines; in drawing mode
 * dessineLigne then puts each line on the surface. Both modes share this line breaking, so they
 * stop at the same position. The font selected on the surface is shared state: measuring changes
 * it, so drawing selects its own before each text.
 */
#include "print/rtf.h"

#include "print/rendu.h"

#include <cmath>

namespace print {

namespace {

    constexpr double TwipsParPouce = 1440;
    constexpr double PointsTypoParPouce = 72;

    // A piece of a line: characters of one run, at a position of the document.
    struct Morceau
    {
        QString texte;
        // Points into the paragraph's own run: the document must outlive the lines and stay
        // unchanged meanwhile.
        const rtf::Format* format = nullptr;
        int largeur = 0;
        int hauteur = 0;
    };

    struct LigneRtf
    {
        QList<Morceau> morceaux;
        int largeur = 0;
        // Still 0 when nothing was laid; ferme then gives the line a height.
        int hauteur = 0;
        int fin = 0; // the position after its last character
    };

    // Rounded to the nearest unit: 720 twips at 600 units per inch give 300.
    int unites(int twips, double ppp) { return int(std::lround(twips * ppp / TwipsParPouce)); }

    QSize mesureMorceau(SurfaceTexte& s, const rtf::Format& f, const QString& t, double ppp)
    {
        s.selectionne(FonteRTF(f, ppp));
        return s.mesure(t);
    }

    // The words of a paragraph from an offset: each word with the blanks after it, cut at the
    // runs' ends.
    struct Mot
    {
        QString texte;
        const rtf::Format* format;
        bool finDeMot; // the word ends here (a blank follows, or the paragraph ends)
    };

    // The runs "ab cd" and "ef g" give "ab ", "cd", "ef " and "g". "cd" is not marked as ending,
    // since its run stops without a blank, so the caller joins it to "ef ".
    QList<Mot> motsParagraphe(const rtf::Paragraphe& p, int depuis)
    {
        QList<Mot> r;
        int pos = 0;
        for (const rtf::Fragment& f : p.fragments) {
            const int n = int(f.texte.size());
            // Runs wholly before the offset start at or past their end and give nothing.
            int i = std::max(0, depuis - pos);
            while (i < n) {
                int j = i;
                while (j < n && f.texte.at(j) != u' ' && f.texte.at(j) != u'\t')
                    ++j;
                while (j < n && (f.texte.at(j) == u' ' || f.texte.at(j) == u'\t'))
                    ++j;
                const bool fin = j < n || (j > i && (f.texte.at(j - 1) == u' ' || f.texte.at(j - 1) == u'\t'));
                r.append({ f.texte.mid(i, j - i), &f.format, fin });
                i = j;
            }
            pos += n;
        }
        if (!r.isEmpty()) r.last().finDeMot = true;
        return r;
    }

    // The lines of a paragraph from an offset, within the width.
    QList<LigneRtf> lignesParagraphe(const rtf::Paragraphe& p, int depuis, int largeur, SurfaceTexte& s,
        double ppp, int positionParagraphe)
    {
        QList<LigneRtf> r;
        const int retrait = unites(p.retrait, ppp);
        const int premiere = unites(p.retraitPremiereLigne, ppp);
        LigneRtf l;
        int position = positionParagraphe + depuis;
        // The first-line indent counts only at the paragraph's true start. With a width of 1000,
        // an indent of 100 and a first-line indent of 50, the first line has 850 and the others
        // 900.
        auto place = [&]() { return largeur - retrait - (depuis == 0 && r.isEmpty() ? premiere : 0); };
        auto ferme = [&]() {
            // An empty line is as high as a blank in the paragraph's first font, so blank
            // paragraphs keep their space.
            if (l.hauteur == 0)
                l.hauteur
                    = mesureMorceau(s, p.fragments.isEmpty() ? rtf::Format() : p.fragments.first().format,
                        QStringLiteral(" "), ppp)
                          .height();
            l.fin = position;
            r << l;
            l = LigneRtf();
        };
        // Words that run on without a blank (across runs) are kept together.
        QList<Mot> tous = motsParagraphe(p, depuis);
        qsizetype i = 0;
        while (i < tous.size()) {
            qsizetype j = i;
            while (j < tous.size() && !tous[j].finDeMot)
                ++j;
            QList<Morceau> mot;
            int largeurMot = 0;
            for (qsizetype k = i; k <= j && k < tous.size(); ++k) {
                const QSize t = mesureMorceau(s, *tous[k].format, tous[k].texte, ppp);
                mot.append({ tous[k].texte, tous[k].format, t.width(), t.height() });
                largeurMot += t.width();
            }
            // An empty line takes a word of any width: a word too wide is laid whole, and the loop
            // cannot stall on it.
            if (l.morceaux.isEmpty() || l.largeur + largeurMot <= place()) {
                // Blanks at a line's end may pass its width.
                for (const Morceau& m : mot) {
                    l.morceaux << m;
                    l.largeur += m.largeur;
                    l.hauteur = std::max(l.hauteur, m.hauteur);
                    position += int(m.texte.size());
                }
                i = j + 1;
                continue;
            }
            // The index does not move, so the same word is tried again on the new line.
            ferme();
        }
        // Runs even without words, so the result holds at least one line.
        ferme();
        return r;
    }

    void dessineLigne(const LigneRtf& l, const rtf::Paragraphe& p, bool premiere, const QRect& r, int y,
        SurfaceTexte& s, double ppp)
    {
        int x = r.left() + unites(p.retrait, ppp) + (premiere ? unites(p.retraitPremiereLigne, ppp) : 0);
        const int place = r.right() - x;
        int largeur = l.largeur;
        // The last piece's blanks do not count for alignment: in a place of 900, a line of 620
        // with 20 of blanks moves right by 150 when centred, by 300 when right-aligned.
        if (!l.morceaux.isEmpty())
            largeur -= l.morceaux.last().largeur
                - mesureMorceau(s, *l.morceaux.last().format, l.morceaux.last().texte.trimmed(), ppp).width();
        if (p.alignement == rtf::Centre) x += std::max(0, (place - largeur) / 2);
        if (p.alignement == rtf::Droite) x += std::max(0, place - largeur);
        // Null on a surface that only handles text: the line is then drawn without backgrounds or
        // colours.
        SurfaceBloc* bloc = dynamic_cast<SurfaceBloc*>(&s);
        if (premiere && p.puce) {
            s.selectionne(FonteRTF(l.morceaux.isEmpty() ? rtf::Format() : *l.morceaux.first().format, ppp));
            // The bullet hangs left of the text by its own width and a blank's, so the text does
            // not shift.
            const int puce = s.mesure(QStringLiteral("\u2022 ")).width();
            s.dessine(x - puce, y, QStringLiteral("\u2022"), 0, r);
        }
        for (const Morceau& m : l.morceaux) {
            s.selectionne(FonteRTF(*m.format, ppp));
            if (bloc) {
                // Painted before the text, over the full line height, so that runs of different
                // sizes get an even band.
                if (m.format->fond >= 0) bloc->peint(QRect(x, y, m.largeur, l.hauteur), m.format->fond);
                bloc->couleurTexte(m.format->couleur < 0 ? 0 : m.format->couleur);
            }
            // Pieces share their bottom edge: one 30 high in a line of 40 starts 10 lower.
            s.dessine(x, y + l.hauteur - m.hauteur, m.texte, 0, r);
            x += m.largeur;
        }
    }

} // namespace

DescriptionFonte FonteRTF(const rtf::Format& f, double ppp)
{
    DescriptionFonte d;
    d.nom = f.police;
    // 12 points at 600 units per inch give -100.
    d.hauteur = -int(std::lround(f.taille * ppp / PointsTypoParPouce));
    d.graisse = f.gras ? 700 : 400;
    d.italique = f.italique;
    d.souligne = f.souligne;
    d.barre = f.barre;
    return d;
}

MiseEnPageRTF FormatRTF(const rtf::Document& d, int debut, const QRect& r, SurfaceTexte& s, double ppp, ModeRTF mode,
    bool auMoinsUneLigne)
{
    MiseEnPageRTF m;
    // Both the start and the progress: a start past the end comes back as it is, with no line
    // laid.
    m.suivant = std::max(0, debut);
    m.bas = r.top();
    int y = r.top();
    int position = 0;
    for (qsizetype n = 0; n < d.paragraphes.size(); ++n) {
        const rtf::Paragraphe& p = d.paragraphes[n];
        const int longueur = int(p.texte().size());
        // A paragraph mark counts as two positions, except after the last paragraph: "abc" then
        // "de" cover 0 to 5 and 5 to 7.
        const int finParagraphe = position + longueur + (n + 1 < d.paragraphes.size() ? 2 : 0);
        if (m.suivant >= finParagraphe) {
            position = finParagraphe;
            continue;
        }
        // A start inside the paragraph mark is brought back to the text's end, which gives one
        // empty line.
        const int depuis = std::clamp(m.suivant - position, 0, longueur);
        const QList<LigneRtf> ls = lignesParagraphe(p, depuis, r.width(), s, ppp, position);
        for (qsizetype k = 0; k < ls.size(); ++k) {
            const LigneRtf& l = ls[k];
            // QRect's bottom is top + height - 1, hence the + 1: in a height of 100 from 0, a line
            // ending at 100 still fits. On return, suivant is the start of the line left out.
            if (y + l.hauteur > r.bottom() + 1 && !(auMoinsUneLigne && m.lignes == 0)) return m;
            // A paragraph continued from an earlier slice gets neither its bullet nor its
            // first-line indent again.
            if (mode == ModeRTF::Dessin) dessineLigne(l, p, depuis == 0 && k == 0, r, y, s, ppp);
            y += l.hauteur;
            m.bas = y;
            ++m.lignes;
            // The last line of a paragraph takes its paragraph mark with it.
            m.suivant = k + 1 == ls.size() ? finParagraphe : l.fin;
        }
        position = finParagraphe;
    }
    return m;
}

} // namespace print
