/*
 * Turns a control's font fields into a logical font for a device, then measures, draws and cuts
 * plain text on a surface. A font name goes through an index built from the state's font list; the
 * resulting description is handed to the surface, which measures and draws with the font last
 * selected, so the selection has to come before any drawing or cutting. The index lives in the
 * state with two further tables, one by stored name and one by control, and all three are emptied
 * together when the font list changes.
 */
#include "print/texte.h"

#include "platform/codepage/codepage.h"
#include "print/etat.h"

#include <cmath>
#include <utility>

namespace print {

namespace {

    constexpr int kLongueurNomFonte = 33;
    const QString kTabulation = QString(12, u' ');
    // CoupeTexte may end a piece just after one of these characters.
    const QString kCoupures = QStringLiteral(" ,.;:!()+-=");

    // A face name as the list compares it: its first characters, blanks after them not counting.
    // A face is known by its first characters, blanks after them and case not counted.
    QString cleFonte(const QString& nom)
    {
        // The cut comes before the trimming, so blanks that the cut leaves at the end go too. Two
        // names that differ only after the 33rd character share one key.
        QStringView v = QStringView(nom).left(kLongueurNomFonte);
        while (!v.isEmpty() && v.back() == u' ') v.chop(1);
        return v.toString().toUpper();
    }

    // The text and the room measured alike: on the surface by lines (a line of no character
    // counts one, for its height), or in characters and lines for raw text.
    QSize mesureTexte(const QString& texte, const SurfaceTexte* surface)
    {
        if (!surface) return QSize(int(texte.size()), int(texte.count(u'\r')) + 1);
        int largeur = 0;
        int hauteur = 0;
        for (const QString& ligne : texte.split(u'\r')) {
            const QSize s = surface->mesure(ligne.isEmpty() ? QStringLiteral(" ") : ligne);
            largeur = std::max(largeur, ligne.isEmpty() ? 0 : s.width());
            hauteur += s.height();
        }
        return QSize(largeur, hauteur);
    }

} // namespace

bool ChercheFonte(int index, DescriptionFonte& d)
{
    const QList<EntreeFonte>& liste = etat().ListeFontes;
    if (index < 0 || index >= liste.size()) return false;
    // Reset only once the index is known to exist: a refused call leaves the caller's description
    // as it was.
    d = DescriptionFonte();
    d.nom = liste[index].nom;
    d.imprimante = liste[index].imprimante;
    return true;
}

namespace {

    IndexFontes& indexFontes(Etat& e)
    {
        IndexFontes& x = e.IndexListeFontes;
        const QList<EntreeFonte>& liste = std::as_const(e.ListeFontes);
        // The index keeps its own shared copy of the list. That copy holds the old buffer, so a
        // write to the state's list moves it to another address, and comparing address and size is
        // enough to see a change without comparing names.
        if (x.liste.constData() != liste.constData() || x.liste.size() != liste.size()) {
            x.liste = liste;
            x.parCle.clear();
            x.parPolice.clear();
            x.parControle.clear();
            for (qsizetype i = 0; i < liste.size(); ++i) {
                const QString cle = cleFonte(liste[i].nom);
                if (!x.parCle.contains(cle)) x.parCle.insert(cle, int(i)); // the first of a key wins
            }
        }
        return x;
    }

} // namespace

int ChercheFonte(const QString& nom)
{
    return indexFontes(etat()).parCle.value(cleFonte(nom), -1);
}

namespace {

    // A control's font name as the model stores it, looked up once in the list.
    QHash<QByteArray, QPair<int, QString>>::const_iterator policeConnue(IndexFontes& x, const QByteArray& police)
    {
        // A name not found is kept too, with -1 and its decoded text, so it is neither decoded nor
        // searched again. The iterator returned holds only until the table next changes.
        auto connu = x.parPolice.constFind(police);
        if (connu == x.parPolice.constEnd()) {
            const QString nom = codepage::fromCp1252(police);
            connu = x.parPolice.insert(police, { ChercheFonte(nom), nom });
        }
        return connu;
    }

    DescriptionFonte fonteControle(
        Etat& e, const ControleModele& c, int pointsParPouceY, bool surImprimante, bool echelle, bool imprimantePresente)
    {
        DescriptionFonte d;
        IndexFontes& x = indexFontes(e);
        const auto connu = policeConnue(x, c.police);
        // The list entry as ChercheFonte gives it, read from the state in hand.
        const QList<EntreeFonte>& liste = e.ListeFontes;
        if (connu->first >= 0 && connu->first < liste.size()) {
            d.nom = liste[connu->first].nom;
            d.imprimante = liste[connu->first].imprimante;
        } else {
            // An unlisted face goes to the device under its own name; its printer flag stays
            // false, so the replacement made off the printer does not touch it.
            d.nom = connu->second;
        }
        // Points are 1/72 inch: size 10 at 96 dpi gives 13.33, rounded to 13 and stored as -13.
        d.hauteur = -int(std::lround(double(pointsParPouceY) * c.taille / 72.0));
        d.graisse = c.gras ? 700 : 400;
        d.italique = c.italique != 0;
        d.souligne = c.souligne != 0;
        if (!surImprimante) {
            // The height is negative, so floor makes the letters larger, not smaller: -13 at a
            // scale of 0.5 gives -6.5, then -7.
            if (echelle) d.hauteur = int(std::floor(d.hauteur * double(e.EchelleSortieY)));
            // The screen's twips per pixel over 15: 1 on the engine's 96-dpi screen.
            if (d.imprimante) d.nom = imprimantePresente ? QString() : QStringLiteral("Courier");
        }
        return d;
    }

} // namespace

int ChercheFontePolice(const QByteArray& police)
{
    return policeConnue(indexFontes(etat()), police)->first;
}

DescriptionFonte FonteControle(
    const ControleModele& c, int pointsParPouceY, bool surImprimante, bool echelle, bool imprimantePresente)
{
    return fonteControle(etat(), c, pointsParPouceY, surImprimante, echelle, imprimantePresente);
}

void SelectionneFonte(SurfaceTexte& surface, const ControleModele& controle, int pointsParPouceY, bool surImprimante,
    bool echelle)
{
    Etat& e = etat();
    surface.selectionne(fonteControle(e, controle, pointsParPouceY, surImprimante, echelle, e.DCImpression != nullptr));
}

void SelectionneFonteControle(SurfaceTexte& surface, int indice, const ControleModele& c, int pointsParPouceY,
    bool surImprimante, bool echelle)
{
    SelectionneFonteControle(etat(), surface, indice, c, pointsParPouceY, surImprimante, echelle);
}

void SelectionneFonteControle(Etat& e, SurfaceTexte& surface, int indice, const ControleModele& c, int pointsParPouceY,
    bool surImprimante, bool echelle)
{
    // An index outside the model has no slot to keep a font in, so the font is made afresh.
    if (indice < 0 || indice >= e.Modele.controles.size()) {
        SelectionneFonte(surface, c, pointsParPouceY, surImprimante, echelle);
        return;
    }
    // Taken before the slot: a changed font list empties parControle here, and a reference to a
    // slot taken earlier would dangle.
    IndexFontes& x = indexFontes(e);
    if (x.parControle.size() < e.Modele.controles.size()) x.parControle.resize(e.Modele.controles.size());
    IndexFontes::FonteRetenue& r = x.parControle[indice];
    const bool imprimantePresente = e.DCImpression != nullptr;
    // Compared where they stand: the control prints with the same font record after record.
    const IndexFontes::CleFonte& k = r.cle;
    // The key has to cover every input of fonteControle except the font list, whose change empties
    // the slots. An input added there and not here would leave a stale font in use. It also tells
    // apart the controls of two models that share an index.
    const bool meme = r.faite && k.taille == c.taille && k.gras == c.gras && k.italique == c.italique
        && k.souligne == c.souligne && k.pointsParPouceY == pointsParPouceY && k.surImprimante == surImprimante
        && k.echelle == echelle && k.imprimantePresente == imprimantePresente && k.echelleY == e.EchelleSortieY
        && k.police.size() == c.police.size() && (k.police.constData() == c.police.constData() || k.police == c.police);
    if (!meme) {
        r.fonte = fonteControle(e, c, pointsParPouceY, surImprimante, echelle, imprimantePresente);
        r.cle = { c.police, c.taille, c.gras, c.italique, c.souligne, pointsParPouceY, surImprimante, echelle,
            imprimantePresente, e.EchelleSortieY };
        r.faite = true;
    }
    surface.selectionne(r.fonte);
}

void DessineTexte(SurfaceTexte& surface, const QString& texteDonne, int& count, const QRect& r, int flags)
{
    const int alignement = (flags & CadrageDroite) ? 2 : (flags & CadrageCentre) ? 1 : 0;
    // The reference point follows the alignment: for a left of 10 and a width of 100, x is 10, 60
    // or 110.
    const int x = alignement == 2 ? r.left() + r.width() : alignement == 1 ? (2 * r.left() + r.width()) / 2 : r.left();
    // The gap between count and length is kept, as tabs lengthen the text: "A\tB:" with count 3 of
    // 4 becomes 14 of 15, and the label's colon is still recognised.
    const int ecart = count - int(texteDonne.size());
    // One look at the text for what it may hold: most values are a few plain characters, drawn
    // as they are given.
    bool tabulation = false, saut = false;
    qsizetype retour = -1;
    for (qsizetype i = 0; i < texteDonne.size(); ++i) {
        const char16_t c = texteDonne.at(i).unicode();
        if (c > u'\r') continue;
        tabulation = tabulation || c == u'\t';
        saut = saut || c == u'\n';
        if (c == u'\r' && retour < 0) retour = i;
    }
    QString remplace;
    if (tabulation || saut) {
        remplace = texteDonne;
        if (tabulation) remplace.replace(u'\t', kTabulation);
        if (saut) remplace.replace(u'\n', u' ');
        // Only tabs shift the return's place; a line feed is replaced one for one.
        if (tabulation) retour = remplace.indexOf(u'\r');
    }
    const QString& texte = tabulation || saut ? remplace : texteDonne;
    count = std::clamp(int(texte.size()) + ecart, 0, int(texte.size()));

    // A text without a blank or a return is one line, whatever its width: drawn at once.
    if ((flags & CadrageCoupureMots) && retour < 0 && !texte.contains(u' ')) {
        surface.dessine(x, r.top(), texte, alignement, r);
        return;
    }
    if (flags & CadrageCoupureMots) {
        // The added return gives the last line an end like the others.
        QString t = texte + u'\r';
        int y = r.top();
        QSize taille(0, 0);
        while (!t.isEmpty()) {
            qsizetype f = 0;
            bool ligne = false;
            for (qsizetype p = 1; p <= t.size(); ++p) {
                const QChar c = t.at(p - 1);
                if (c != u' ' && c != u'\r') continue;
                const QSize s = surface.mesure(t.left(p - 1));
                // A line that measures nothing keeps the previous size, so an empty line still
                // moves y down.
                if (s.width() != 0 || s.height() != 0) taille = s;
                const bool tient = taille.width() < r.width();
                if (tient && c != u'\r') {
                    f = p;
                    continue;
                }
                // Cut at the return if all fits, else at the last blank that fitted, else after a
                // first word too wide alone. At 10 pixels a character in 60, "AB CD EF" draws "AB
                // CD", then "EF".
                if (tient || f == 0) f = p;
                surface.dessine(x, y, t.left(f - 1), alignement, r);
                t = t.mid(f);
                qsizetype blancs = 0;
                while (blancs < t.size() && t.at(blancs) == u' ')
                    ++blancs;
                t.remove(0, blancs);
                y += taille.height();
                ligne = true;
                break;
            }
            if (!ligne) break; // the carriage return ends every scan
        }
        return;
    }
    // Decided before a return shortens count, which would upset the comparison.
    const bool deuxPoints = int(texte.size()) == count + 1;
    if (retour >= 0 && retour < count) count = int(retour);
    if (count == texte.size())
        surface.dessine(x, r.top(), texte, alignement, r);
    else
        surface.dessine(x, r.top(), texte.left(count), alignement, r);
    if (deuxPoints) surface.dessine(r.left() + r.width(), r.top(), QStringLiteral(":"), 2, r);
}

QString CoupeTexte(QString& texte, const QSize& place, const SurfaceTexte* surface)
{
    // The caller's text itself is changed: line feeds vanish here, where DessineTexte makes them
    // blanks.
    texte.remove(u'\n');
    texte.replace(u'\t', kTabulation);
    const QSize tout = mesureTexte(texte, surface);
    if (tout.width() <= place.width() && tout.height() <= place.height()) {
        const QString morceau = texte;
        texte.clear();
        return morceau;
    }
    qsizetype s = 0, d = 0;
    qsizetype i = 1;
    for (;; ++i) {
        if (i > texte.size()) break;
        const QChar c = texte.at(i - 1);
        // The return ends the piece and is dropped from both the piece and the rest.
        if (c == u'\r') {
            const QString morceau = texte.left(i - 1);
            texte = texte.mid(i);
            return morceau;
        }
        // s is the latest break and d the one before it, kept for the step back below.
        if (kCoupures.contains(c)) {
            d = s;
            s = i;
        }
        if (mesureTexte(texte.left(i), surface).width() >= place.width()) break;
    }
    // When the character reaching the width is a blank or an opening parenthesis, the cut returns
    // to the previous break; other signs stay at the piece's end.
    if (s == i && i <= texte.size() && (texte.at(s - 1) == u' ' || texte.at(s - 1) == u'(')) s = d;
    // In a room of 5 characters "AB CD EF" gives "AB " and leaves "CD EF"; with no break,
    // "ABCDEFGH" gives "ABCD".
    QString morceau = s > 0 ? texte.left(s) : texte.left(i - 1);
    if (morceau.isEmpty()) morceau = texte.left(1);
    QString reste = texte.mid(morceau.size());
    // A rest made only of blanks is left untrimmed, so it still comes out as a piece.
    if (!reste.trimmed().isEmpty()) reste = reste.trimmed();
    texte = reste;
    return morceau;
}

} // namespace print
